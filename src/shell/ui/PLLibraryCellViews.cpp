/*
 * Builds the parts of a library list, above all the group header, which places its children by
 * hand. Showing or hiding the header's image also sets the title's indent and whether the options
 * button paints, then lays the cell out again. A left press on the image arrives through an event
 * filter and opens the menu.
 */
#include "shell/ui/PLLibraryCellViews.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int libraryHeaderImageSize = 20;
constexpr int libraryHeaderImageLeading = 7;
constexpr int libraryHeaderButtonSize = 20;

} // namespace

// PLLibraryHeaderOptionsButton

PLLibraryHeaderOptionsButton::PLLibraryHeaderOptionsButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

void PLLibraryHeaderOptionsButton::setDrawsButton(bool draws)
{
    m_drawsButton = draws;
    update();
}

void PLLibraryHeaderOptionsButton::paintEvent(QPaintEvent* event)
{
    // Only the painting is skipped; the button stays a shown widget and still gets clicks.
    if (m_drawsButton)
        QToolButton::paintEvent(event);
}

// PLLibraryHeaderCellView

PLLibraryHeaderCellView::PLLibraryHeaderCellView(QWidget* parent)
    : QWidget(parent)
    , m_imageView(new QLabel(this))
    , m_lblTaskName(new QLabel(this))
    , m_btnOptions(new PLLibraryHeaderOptionsButton(this))
{
    // The header shows the list's background.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    // A QLabel has no click signal, so the cell watches its events.
    m_imageView->installEventFilter(this);
    setImageVisible(true);
}

bool PLLibraryHeaderCellView::isImageVisible() const
{
    // Asks for the image's own hidden flag, because isVisible would be false while the cell itself
    // is not on screen.
    return !m_imageView->isHidden();
}

void PLLibraryHeaderCellView::setImageVisible(bool visible)
{
    m_imageView->setHidden(!visible);
    m_captionLeading = visible ? captionLeadingWithImage : captionLeadingWithoutImage;
    m_btnOptions->setDrawsButton(visible);
    layoutCell();
}

void PLLibraryHeaderCellView::setBtnOptions(PLLibraryHeaderOptionsButton* button)
{
    // Passing the present button again must change nothing, since the next step deletes that
    // button. Pointers obtained earlier from btnOptions() are invalid after a replacement.
    if (!button || button == m_btnOptions)
        return;
    delete m_btnOptions;
    m_btnOptions = button;
    button->setParent(this);
    button->setDrawsButton(isImageVisible());
    // Changing a widget's parent hides it, so it has to be shown again.
    button->show();
    layoutCell();
}

void PLLibraryHeaderCellView::onImageClicked()
{
    if (isImageVisible())
        popupMenu();
}

void PLLibraryHeaderCellView::popupMenu()
{
    if (!m_menu)
        return;
    m_menu->popup(mapToGlobal(m_imageView->pos() + QPoint(0, -2)));
}

void PLLibraryHeaderCellView::layoutCell()
{
    const int h = height();
    m_imageView->setGeometry(
        libraryHeaderImageLeading, (h - libraryHeaderImageSize) / 2, libraryHeaderImageSize, libraryHeaderImageSize);
    const int buttonLeft = width() - libraryHeaderButtonSize - 4;
    m_btnOptions->setGeometry(
        buttonLeft, (h - libraryHeaderButtonSize) / 2, libraryHeaderButtonSize, libraryHeaderButtonSize);
    // The title takes the space up to the button: in a cell 200 wide the button starts at 176,
    // leaving 143 with the image and 171 without. In a very narrow cell the width stops at 0.
    m_lblTaskName->setGeometry(m_captionLeading, 0, std::max(0, buttonLeft - m_captionLeading), h);
}

void PLLibraryHeaderCellView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCell();
}

bool PLLibraryHeaderCellView::eventFilter(QObject* watched, QEvent* event)
{
    // Only a shown image takes clicks; a hidden one gets none.
    if (watched == m_imageView && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        onImageClicked();
        // The press is consumed here and goes no further to the label.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// PLLibraryCellView

PLLibraryCellView::PLLibraryCellView(QWidget* parent)
    : QWidget(parent)
{ }

// PLLibraryScrollView

PLLibraryScrollView::PLLibraryScrollView(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
}
