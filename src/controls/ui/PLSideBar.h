#pragma once

#include "controls/PLSideBarButtonCell.h"
#include "controls/ui/PLSideBarDelegate.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPropertyAnimation;

/// A dark vertical bar of large toggle buttons stacked from the top, each an icon above a short title, exactly
/// one of them on; a light triangle at the right edge points at the selected one and can glide to a new
/// selection. The delegate hears the user's choices.
class PLSideBar : public QWidget
{
public:
    explicit PLSideBar(QWidget* parent = nullptr);
    ~PLSideBar() override;

    PLSideBarButtonCell& addButton();
    PLSideBarButtonCell& addButtonWithTitle(const QString& title);
    PLSideBarButtonCell& addButtonWithTitle(const QString& title, const QImage& image);
    PLSideBarButtonCell& addButtonWithTitle(const QString& title, const QImage& image, const QImage& alternateImage);
    void removeAllButtons();
    int buttonCount() const { return int(m_buttons.size()); }
    QAbstractButton* buttonAtRow(int row) const;

    /// Turns on the button of a row (the first one for a row beyond the buttons); the delegate is not told.
    void selectButtonAtRow(int row);
    /// The next button, told to the delegate; nothing on the last.
    void selectNext();
    /// The button above, told to the delegate; nothing on the first.
    void selectPrev();
    /// The selected row; -1 for none.
    int selectedIndex() const;

    PLSideBarDelegate* sidebarDelegate() const { return m_delegate; }
    void setSidebarDelegate(PLSideBarDelegate* delegate) { m_delegate = delegate; }
    bool animateSelection() const { return m_animateSelection; }
    void setAnimateSelection(bool animate) { m_animateSelection = animate; }
    double animationDuration() const { return m_animationDuration; }
    double buttonHeight() const { return m_buttonHeight; }
    double noiseAlpha() const { return m_noiseAlpha; }
    void setNoiseAlpha(double alpha);
    /// Where the triangle stands (its final place while it glides).
    QRectF selectionImageFrame() const;
    QWidget* selectionImageView() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buttonClicked();
    void resizeMatrix();
    void moveSelectionImage();

    std::vector<QAbstractButton*> m_buttons;
    QButtonGroup* m_group;
    QLabel* m_selectorImageView;
    QPointer<QPropertyAnimation> m_animation;
    PLSideBarDelegate* m_delegate = nullptr;
    double m_animationDuration = 0.15;
    bool m_animateSelection = false;
    double m_buttonHeight = PLSideBarGeometry::kButtonHeight;
    double m_noiseAlpha = 0.04;
};
