/*
 * Lays out a row of small buttons, separators and other widgets, hides those that do not fit, and
 * shows a status text or progress indicator among them. m_items holds the order, and
 * updateVisibleItems turns it into positions and visibility; it reads each widget's present width,
 * so items must be sized before they are added. The search field's entry in the list marks it as
 * shown, but it is placed apart from the row. Two editing notifications disable the visible
 * buttons while text is edited in the active window and restore them afterwards.
 */
#include "controls/ui/PLMiniToolbarView.h"

#include "controls/PLToolbarGeometry.h"
#include "controls/ui/PLSpinningProgressIndicator.h"
#include "controls/ui/PLTextEditingMonitor.h"
#include "document/PLProcessValues.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QSvgRenderer>
#include <QTimer>

#include <cmath>

namespace Toolbar = PLToolbarGeometry;

namespace {
// Gives the colour for separators and borders. It is looked up at each paint, and the palette's
// Mid colour steps in while the process value is invalid.
QColor toolbarSeparatorColor()
{
    const QColor color = processValues()->separatorLineColor;
    return color.isValid() ? color : QApplication::palette().color(QPalette::Mid);
}
} // namespace

// ---- button ----

PLMiniToolbarButton::PLMiniToolbarButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFixedHeight(int(Toolbar::kButtonHeight));
    setIconSize(QSize(16, 16));
    // The lambda reads m_action at the time of the click, so setAction can replace it without a
    // new connection; with an empty function the click does nothing more.
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void PLMiniToolbarButton::setPopupMenu(QMenu* menu)
{
    // QToolButton does not take ownership of the menu, so the caller must keep it alive. Null
    // removes the menu and the arrow.
    setMenu(menu);
    setShowDownArrow(menu != nullptr);
    updatePopupMode();
}

void PLMiniToolbarButton::setAction(std::function<void()> action)
{
    // Both setters recompute the popup mode, so menu and action may be set in either order.
    m_action = std::move(action);
    updatePopupMode();
}

void PLMiniToolbarButton::updatePopupMode()
{
    // A menu without an action opens at once; with an action it opens after the style's hold delay (0.6 s).
    setPopupMode(menu() && !m_action ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
}

void PLMiniToolbarButton::setShowDownArrow(bool show)
{
    if (m_showDownArrow == show)
        return;
    m_showDownArrow = show;
    update();
}

QSize PLMiniToolbarButton::sizeHint() const
{
    if (text().isEmpty())
        return { int(m_showDownArrow ? Toolbar::kMenuButtonWidth : Toolbar::kButtonWidth),
            int(Toolbar::kButtonHeight) };
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // A 40 wide text with a 16 wide icon and an arrow gives 16 + 4 + 40 + 12 + 20 = 92. The 12
    // includes the 6 that paintEvent leaves before the content.
    const int width = (icon().isNull() ? 0 : iconSize().width() + 4) + textWidth + 12 + (m_showDownArrow ? 20 : 0);
    return { width, int(Toolbar::kButtonHeight) };
}

QRectF PLMiniToolbarButton::downArrowRect(const QRectF& r)
{
    // The arrow cell (x + w - 11, y + (h + 11) / 2, 11, 11), drawn 7.5 higher and smaller.
    const QRectF cell(r.x() + r.width() - 11, r.y() + (r.height() + 11) / 2, 11, 11);
    // For a 30 x 22 button at the origin the cell is (19, 16.5, 11, 11) and the result (19, 9, 10,
    // 7).
    return { cell.x(), cell.y() - 7.5, cell.width() - 1, cell.height() - 4 };
}

void PLMiniToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRectF r = rect();
    if (isDown() || isChecked()) {
        QColor pressed = palette().color(QPalette::WindowText);
        pressed.setAlphaF(0.12f);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pressed);
        painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
    }
    // Taking 7 off the width moves the content away from the arrow: in a 30 wide button the centre
    // goes from 15 to 11.5.
    if (m_showDownArrow)
        r.setWidth(r.width() - 7);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QSize iconSz = iconSize();
    if (text().isEmpty()) {
        const QRect iconRect(int(r.center().x() - iconSz.width() / 2.0), int(r.center().y() - iconSz.height() / 2.0),
            iconSz.width(), iconSz.height());
        icon().paint(&painter, iconRect, Qt::AlignCenter, mode);
    } else {
        // Content starts 6 from the left edge; after a 16 wide icon the text begins at 6 + 16 + 4
        // = 26. This must agree with the widths in sizeHint.
        double x = r.x() + 6;
        if (!icon().isNull()) {
            icon().paint(&painter,
                QRect(int(x), int(r.center().y() - iconSz.height() / 2.0), iconSz.width(), iconSz.height()),
                Qt::AlignCenter, mode);
            x += iconSz.width() + 4;
        }
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(QRectF(x, r.y(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
    if (m_showDownArrow) {
        // A window colour of less than half lightness counts as dark and takes the white chevron.
        const bool dark = palette().color(QPalette::Window).lightnessF() < 0.5;
        const QImage chevron = dark ? processValues()->disclosureDownWhiteImage : processValues()->disclosureDownImage;
        // Uses the full rect() again, because r has been narrowed by now and would shift the arrow
        // left.
        const QRectF arrow = downArrowRect(rect());
        painter.setOpacity(0.4);
        if (!chevron.isNull()) {
            painter.drawImage(arrow, chevron);
        } else {
            // No start-up images (tests, early start): a plain chevron in the text colour.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
            painter.drawPolyline(QPolygonF({ QPointF(arrow.left() + 1, arrow.top() + 1),
                QPointF(arrow.center().x(), arrow.bottom() - 1), QPointF(arrow.right() - 1, arrow.top() + 1) }));
        }
    }
}

// ---- separator ----

PLMiniToolbarSeparator::PLMiniToolbarSeparator(QWidget* parent)
    : QWidget(parent)
{
    resize(5, 13);
}

void PLMiniToolbarSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Rounding down keeps the line on whole pixels: a width of 5 gives x = 2, where 2.5 would
    // smear it over two columns.
    painter.fillRect(QRectF(std::floor(width() / 2.0), 0, 1, QWidget::height()), toolbarSeparatorColor());
}

// ---- toolbar ----

PLMiniToolbarView::PLMiniToolbarView(QWidget* parent)
    : QWidget(parent)
    , m_progressIndicator(new PLSpinningProgressIndicator(this))
    , m_statusLabel(new QLabel(this))
    , m_searchField(new QLineEdit(this))
{
    resize(300, standardHeight());
    m_progressIndicator->resize(16, 16);
    m_progressIndicator->setDrawsBackground(false);
    m_progressIndicator->hide();
    m_progressIndicator->setParent(nullptr);
    m_progressIndicator->setParent(this);
    m_progressIndicator->hide();
    m_statusLabel->resize(59, 16);
    m_statusLabel->hide();
    m_searchField->setClearButtonEnabled(true);
    m_searchField->hide();
    m_backgroundColor = processValues()->toolbarBackgroundColor;
    auto& center = PLNotificationCenter::defaultCenter();
    // Both callbacks capture this, so the observations must not outlive the toolbar; they are held
    // in members for that reason.
    m_beginObserver = center.observe(
        PLTextDidBeginEditingNotification, nullptr, [this](const PLNotification&) { textDidBeginEditing(); });
    m_endObserver = center.observe(
        PLTextDidEndEditingNotification, nullptr, [this](const PLNotification&) { textDidEndEditing(); });
}

PLMiniToolbarView::~PLMiniToolbarView() = default;

QRect PLMiniToolbarView::buttonAreaRect() const
{
    return Toolbar::buttonArea(QRectF(rect()), showsSearchField()).toRect();
}

bool PLMiniToolbarView::showsSearchField() const
{
    // Membership in m_items is the record of whether the field is shown, so there is no second
    // flag to keep in step.
    return m_items.contains(QPointer<QWidget>(m_searchField));
}

void PLMiniToolbarView::placeItem(QWidget* item, double x)
{
    item->move(int(x), int(Toolbar::itemTop(item->height(), QWidget::height())));
}

void PLMiniToolbarView::appendItem(QWidget* item)
{
    // The toolbar becomes the parent and so deletes the item with itself. The item is hidden until
    // the layout has found out whether it fits.
    item->setParent(this);
    item->hide();
    m_items.append(item);
    updateVisibleItems();
}

PLMiniToolbarButton* PLMiniToolbarView::addButton(const QImage& image, const QString& toolTip, QMenu* menu)
{
    auto* button = new PLMiniToolbarButton(this);
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    button->setToolTip(toolTip);
    button->setToolbarView(this);
    button->setPopupMenu(menu);
    // The size must be set before appendItem, which lays out at once from the item's width.
    button->resize(int(menu ? Toolbar::kMenuButtonWidth : Toolbar::kButtonWidth), int(Toolbar::kButtonHeight));
    appendItem(button);
    return button;
}

PLMiniToolbarButton* PLMiniToolbarView::addButton(
    const QImage& image, const QString& title, const QString& toolTip, QMenu* menu)
{
    auto* button = new PLMiniToolbarButton(this);
    if (!image.isNull())
        button->setIcon(QIcon(QPixmap::fromImage(image)));
    button->setText(title);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setToolTip(toolTip);
    button->setToolbarView(this);
    button->setPopupMenu(menu);
    // The width comes from sizeHint, so text, icon and menu have to be set before this line;
    // changing them later does not resize the button here.
    button->resize(button->sizeHint());
    appendItem(button);
    return button;
}

PLMiniToolbarSeparator* PLMiniToolbarView::addSeparator()
{
    auto* separator = new PLMiniToolbarSeparator(this);
    appendItem(separator);
    return separator;
}

PLMiniToolbarSeparator* PLMiniToolbarView::insertSeparatorAt(int index)
{
    auto* separator = new PLMiniToolbarSeparator(this);
    insertItem(separator, index);
    return separator;
}

void PLMiniToolbarView::insertItem(QWidget* view, int index)
{
    if (!view)
        return;
    view->setParent(this);
    view->hide();
    // With 3 entries, 0 to 2 insert before that entry, while -1 or 3 appends. The index counts
    // every entry of m_items, the search field and status widgets included.
    if (index >= 0 && index < m_items.size())
        m_items.insert(index, view);
    else
        m_items.append(view);
    updateVisibleItems();
}

void PLMiniToolbarView::removeItem(QWidget* view)
{
    const qsizetype index = m_items.indexOf(QPointer<QWidget>(view));
    if (index < 0)
        return;
    m_items.removeAt(index);
    view->hide();
    // Without a parent the widget is no longer deleted by the toolbar; its lifetime passes to the
    // caller. A widget that is not an item was left untouched above.
    view->setParent(nullptr);
    updateVisibleItems();
}

void PLMiniToolbarView::updateVisibleItems()
{
    // A QPointer becomes null when its widget is deleted. Such entries must go first, because the
    // loops below use the pointers unchecked.
    m_items.removeAll(QPointer<QWidget>());
    const QRect area = buttonAreaRect();
    if (showsSearchField()) {
        m_searchField->setGeometry(Toolbar::searchFieldFrame(QRectF(rect())).toRect());
        m_searchField->show();
    }
    QList<QWidget*> laidOut;
    QList<double> widths;
    for (const QPointer<QWidget>& item : std::as_const(m_items)) {
        // The field has its own frame, set above, and must not take up width in the row.
        if (item == m_searchField)
            continue;
        laidOut.append(item);
        widths.append(item->width());
    }
    // laidOut, widths and placements share one index, so an item left out of one list must be left
    // out of the others.
    const QList<Toolbar::ItemPlacement> placements = Toolbar::layOutItems(widths, area.width());
    for (qsizetype i = 0; i < laidOut.size(); ++i) {
        QWidget* item = laidOut[i];
        placeItem(item, placements[i].x);
        // Items out of the area leave the view; they stay items and come back when it widens.
        item->setVisible(placements[i].inside && m_buttonsVisible);
        // Remembers whether the item fits, apart from m_buttonsVisible, so that setButtonsVisible
        // can tell which items to show again.
        item->setProperty("plToolbarItemInView", placements[i].inside);
    }
}

void PLMiniToolbarView::setShowsSearchField(bool shows)
{
    // Ending here when nothing changes also keeps the field from being appended twice.
    if (shows == showsSearchField())
        return;
    if (shows) {
        m_items.append(m_searchField);
    } else {
        m_items.removeAll(QPointer<QWidget>(m_searchField));
        m_searchField->hide();
    }
    updateVisibleItems();
}

void PLMiniToolbarView::setButtonsVisible(bool visible)
{
    m_buttonsVisible = visible;
    for (const QPointer<QWidget>& item : std::as_const(m_items)) {
        if (item)
            item->setVisible(visible && item->property("plToolbarItemInView").toBool());
    }
    // The loop hides the search field even when visible is true, since the layout does not set the
    // property on it; this call shows it again.
    if (visible)
        updateVisibleItems();
    update();
}

void PLMiniToolbarView::setDrawTopBorder(bool draw)
{
    m_drawTopBorder = draw;
    update();
}

void PLMiniToolbarView::setDrawBottomBorder(bool draw)
{
    m_drawBottomBorder = draw;
    update();
}

void PLMiniToolbarView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void PLMiniToolbarView::showStatusString(const QString& text)
{
    // This also takes the label out of m_items, so the append below cannot enter it twice.
    hideProgress();
    m_statusLabel->setText(text);
    m_statusLabel->adjustSize();
    m_statusLabel->resize(m_statusLabel->width(), 16);
    m_items.append(m_statusLabel);
    updateVisibleItems();
    // With this as the context object, the pending call is dropped if the toolbar is destroyed
    // first.
    QTimer::singleShot(statusHideDelayMs, this, [this] { hideStatusString(); });
}

void PLMiniToolbarView::hideStatusString()
{
    // A running step's text stays until the next status: a plain text's pending hide leaves it alone.
    if (m_items.contains(QPointer<QWidget>(m_progressIndicator)))
        return;
    m_statusLabel->clear();
    m_items.removeAll(QPointer<QWidget>(m_statusLabel));
    m_statusLabel->hide();
}

void PLMiniToolbarView::showProgressWithStatus(const QString& text)
{
    m_statusLabel->setText(text);
    m_statusLabel->adjustSize();
    m_statusLabel->resize(m_statusLabel->width(), 16);
    // Removing both before appending keeps one entry each when steps follow one another, and puts
    // the indicator directly before its text at the end of the row.
    m_items.removeAll(QPointer<QWidget>(m_progressIndicator));
    m_items.removeAll(QPointer<QWidget>(m_statusLabel));
    m_items.append(m_progressIndicator);
    m_items.append(m_statusLabel);
    m_progressIndicator->startAnimation();
    updateVisibleItems();
}

void PLMiniToolbarView::hideProgress()
{
    m_statusLabel->clear();
    m_progressIndicator->stopAnimation();
    m_items.removeAll(QPointer<QWidget>(m_progressIndicator));
    m_items.removeAll(QPointer<QWidget>(m_statusLabel));
    // Once out of m_items the two widgets are no longer reached by updateVisibleItems, so they are
    // hidden by hand.
    m_progressIndicator->hide();
    m_statusLabel->hide();
}

bool PLMiniToolbarView::windowIsMain() const
{
    // The active window counts as the main one, which limits the editing lock to the toolbars of
    // that window.
    return window() && window()->isActiveWindow();
}

void PLMiniToolbarView::textDidBeginEditing()
{
    // A second begin before the end must do nothing: the buttons are already disabled, so
    // wasEnabled would be overwritten with false and they would stay disabled afterwards.
    if (!windowIsMain() || m_hadBegin)
        return;
    m_hadBegin = true;
    for (PLMiniToolbarButton* button : findChildren<PLMiniToolbarButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!button->isVisible())
            continue;
        button->wasEnabled = button->isEnabled();
        // Marks the button as locked here, so that the end restores this one and leaves buttons
        // that were skipped alone.
        button->setProperty("plLockedByEditing", true);
        button->setEnabled(false);
    }
}

void PLMiniToolbarView::textDidEndEditing()
{
    if (!windowIsMain() || !m_hadBegin)
        return;
    m_hadBegin = false;
    for (PLMiniToolbarButton* button : findChildren<PLMiniToolbarButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!button->property("plLockedByEditing").toBool())
            continue;
        button->setProperty("plLockedByEditing", false);
        // A button that was disabled before editing stays disabled; a change of its state made
        // during the lock is overwritten.
        button->setEnabled(button->wasEnabled);
    }
}

void PLMiniToolbarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(toolbarSeparatorColor(), 1));
    const double w = width();
    // A 1 wide line centred on 0.5 fills exactly one pixel row; at a height of 24 the bottom line
    // lies at 23.5.
    if (m_drawTopBorder)
        painter.drawLine(QPointF(0, 0.5), QPointF(w, 0.5));
    if (m_drawBottomBorder)
        painter.drawLine(QPointF(0, QWidget::height() - 0.5), QPointF(w, QWidget::height() - 0.5));
    drawInterior(painter, rect());
}

void PLMiniToolbarView::drawInterior(QPainter&, const QRect&)
{ }

void PLMiniToolbarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width can push items out of the area or let hidden ones back in.
    updateVisibleItems();
}

void PLMiniToolbarView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        update();
}

QImage PLMiniToolbarView::templateImage(const QString& name, const QColor& color)
{
    const int side = 16;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before drawing.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(name));
    QPainter painter(&image);
    renderer.render(&painter);
    // SourceAtop keeps the alpha already drawn and replaces only the colour: the shape and its
    // soft edges stay, and empty pixels remain transparent. If the SVG cannot be loaded, the whole
    // image stays transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(image.rect(), color);
    return image;
}
