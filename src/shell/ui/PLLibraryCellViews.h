#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;

/// The options button of a group header: it takes clicks always but draws itself only while asked to.
class PLLibraryHeaderOptionsButton : public QToolButton
{
public:
    explicit PLLibraryHeaderOptionsButton(QWidget* parent = nullptr);
    bool drawsButton() const { return m_drawsButton; }
    void setDrawsButton(bool draws);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_drawsButton = true;
};

/// The header cell of a group of a library list: an optional image that pops up the cell's menu, the title
/// and an options button. It draws no background of its own.
class PLLibraryHeaderCellView : public QWidget
{
public:
    /// The title's leading distance with and without the image.
    static constexpr int captionLeadingWithImage = 33;
    static constexpr int captionLeadingWithoutImage = 5;

    explicit PLLibraryHeaderCellView(QWidget* parent = nullptr);

    QLabel* lblTaskName() const { return m_lblTaskName; }
    QLabel* imageView() const { return m_imageView; }
    PLLibraryHeaderOptionsButton* btnOptions() const { return m_btnOptions; }
    /// Puts another options button (a subclass that draws more) in place of the cell's own.
    void setBtnOptions(PLLibraryHeaderOptionsButton* button);
    /// The leading distance of the title.
    int captionLeading() const { return m_captionLeading; }

    bool isImageVisible() const;
    void setImageVisible(bool visible);
    /// The menu the image pops up (not owned); null for none.
    QMenu* menu() const { return m_menu; }
    void setMenu(QMenu* menu) { m_menu = menu; }

    void onImageClicked();
    /// Pops the menu up at the image's origin, 2 points higher; nothing without a menu.
    void popupMenu();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutCell();

    QLabel* m_imageView;
    QLabel* m_lblTaskName;
    PLLibraryHeaderOptionsButton* m_btnOptions;
    QPointer<QMenu> m_menu;
    int m_captionLeading = captionLeadingWithImage;
};

/// A cell of a library list with a units field (the units of a resource row).
class PLLibraryCellView : public QWidget
{
public:
    explicit PLLibraryCellView(QWidget* parent = nullptr);
    QLineEdit* edtUnits() const { return m_edtUnits; }
    void setEdtUnits(QLineEdit* field) { m_edtUnits = field; }

private:
    QPointer<QLineEdit> m_edtUnits;
};

/// The scroll area of a library list: it offers no find bar, so the find commands do nothing.
class PLLibraryScrollView : public QScrollArea
{
public:
    explicit PLLibraryScrollView(QWidget* parent = nullptr);
    void performTextFinderAction() { }
};
