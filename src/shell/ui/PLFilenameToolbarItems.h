#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

class PLDocument;
class QLabel;
class QToolButton;
class QVariantAnimation;

/// A toolbar item's view with a document's name and icon, and a button that shows while the pointer is over
/// the item. The button would open the window's document title menu; windows here have none, so it only
/// logs the window's file.
class PLFilenameToolbarItemViewController : public QWidget
{
public:
    explicit PLFilenameToolbarItemViewController(QWidget* parent = nullptr);

    PLDocument* document() const { return m_document; }
    /// Shows the document's name and the icon of its file.
    void setDocument(PLDocument* document);
    void onButtonClicked();

    QLabel* imageView() const { return m_imageView; }
    QLabel* textField() const { return m_textField; }
    QToolButton* button() const { return m_button; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    PLDocument* m_document = nullptr;
    QLabel* m_imageView;
    QLabel* m_textField;
    QToolButton* m_button;
};

/// A toolbar item's view with a file's name and icon whose label widens its margins while the pointer is
/// over it. Clicks do nothing.
class PLToolbarFilenameViewController : public QWidget
{
public:
    /// The margins each side of the label while the pointer is over the view.
    static constexpr int hoverMargin = 22;

    explicit PLToolbarFilenameViewController(QWidget* parent = nullptr);

    QString fileName() const;
    void setFileName(const QString& name);
    QIcon fileIcon() const { return m_fileIcon; }
    void setFileIcon(const QIcon& icon);

    int labelLeftMargin() const;
    int labelRightMargin() const;
    /// Whether the margins move in an animation (else at once).
    void setAnimates(bool animates) { m_animates = animates; }

    QLabel* label() const { return m_label; }
    QLabel* imageView() const { return m_imageView; }
    QLabel* downArrow() const { return m_downArrow; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void animateMarginsTo(int margin);
    void setLabelMargins(int margin);

    QLabel* m_imageView;
    QLabel* m_downArrow;
    QLabel* m_label;
    QIcon m_fileIcon;
    QPointer<QVariantAnimation> m_animation;
    bool m_animates = true;
};
