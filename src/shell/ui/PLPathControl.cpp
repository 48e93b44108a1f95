/*
 * Implements one button-like control that holds two pop-up menus behind a single drawn title. The
 * owner gives each part a menu and selects an item in it, then calls viewOrTableDidChange, which
 * rebuilds the title and asks for a new layout and repaint. Sizes come from the selected titles,
 * and a click is matched against rectangles computed from those same sizes, so measuring and hit
 * testing must stay in step. The parts hold menu and selection as guarded pointers, which read as
 * null once the object is deleted.
 */
#include "shell/ui/PLPathControl.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

/// The inset a text cell keeps on each side of its text.
constexpr double pathTextInset = 2;
/// The family whose private separator glyph, where installed, replaces the bar between the parts.
const QString pathSeparatorFamily = QStringLiteral("SF Pro Display");
// Lies above U+FFFF, so it needs a char32_t here and becomes two UTF-16 units in a QString.
constexpr char32_t pathSeparatorGlyph = 0x100193;

QString pathMenuFirstItemTitle(const QMenu* menu)
{
    if (!menu)
        return {};
    for (const QAction* item : menu->actions()) {
        if (!item->isSeparator())
            return item->text();
    }
    return {};
}

} // namespace

// PLPathPartCell

PLPathPartCell::PLPathPartCell(QWidget* control)
    : m_control(control)
{ }

// The cell is a member of the control, so this runs before QWidget deletes its children; deleting
// the menu here also takes it off the control's child list.
PLPathPartCell::~PLPathPartCell()
{
    delete m_menu;
}

void PLPathPartCell::setMenu(QMenu* menu)
{
    // Setting the same menu again keeps its selection, which the lines below would clear.
    if (menu == m_menu)
        return;
    if (m_menu)
        m_menu->deleteLater();
    m_menu = menu;
    m_selectedItem = nullptr;
    // The flags are passed on because setParent without them would turn the pop-up into a plain
    // child widget inside the control.
    if (menu && m_control)
        menu->setParent(m_control, menu->windowFlags());
}

void PLPathPartCell::selectItem(QAction* item)
{
    // The old item loses its check first, so at most one item selected through this part stays
    // checked.
    if (m_selectedItem && m_selectedItem != item && m_selectedItem->isCheckable())
        m_selectedItem->setChecked(false);
    m_selectedItem = item;
    if (item) {
        // A menu shows a check mark only for a checkable action.
        item->setCheckable(true);
        item->setChecked(true);
    }
}

bool PLPathPartCell::selectItemWithTitle(const QString& title)
{
    if (m_menu) {
        for (QAction* item : m_menu->actions()) {
            if (!item->isSeparator() && item->text() == title) {
                selectItem(item);
                return true;
            }
        }
    }
    // With no match the earlier selection is dropped too, so a stale title can't remain.
    selectItem(nullptr);
    return false;
}

QString PLPathPartCell::titleOfSelectedItem() const
{
    return m_selectedItem ? m_selectedItem->text() : QString();
}

// The fallback gives a part a sensible width before anything is selected. With no menu, or only
// separators, the title is empty and the part is 0 + 4 + 20 = 24 wide.
QString PLPathPartCell::titleForMeasuring() const
{
    return m_selectedItem ? m_selectedItem->text() : pathMenuFirstItemTitle(m_menu);
}

bool PLPathPartCell::trackMouse(const QRectF& rect, QWidget* view)
{
    if (!m_menu || !view)
        return false;
    // Never a nested loop: the menu runs its item's own action when one is chosen.
    m_menu->popup(view->mapToGlobal(rect.topLeft().toPoint()), m_selectedItem);
    // True means the menu was opened, not that an item was chosen; popup returns at once.
    return true;
}

// PLPathCell

PLPathCell::PLPathCell(QWidget* control)
    : m_viewCell(control)
    , m_tableCell(control)
    , m_font(control ? control->font() : QApplication::font())
    , m_haveSFFont(QFontDatabase::hasFamily(pathSeparatorFamily))
{ }

// Changes the flag and the arrow only. The title keeps its old text until viewOrTableDidChange
// runs.
void PLPathCell::setTableCellVisible(bool visible)
{
    m_tableCellVisible = visible;
    m_viewCell.setArrowPosition(
        visible ? PLPathPartCell::ArrowPosition::ArrowAtCenter : PLPathPartCell::ArrowPosition::NoArrow);
}

QSizeF PLPathCell::textCellSize(const QString& title) const
{
    const QFontMetricsF metrics(m_font);
    // Rounded up so that a fractional advance isn't cut off: 41.3 becomes 42, plus 4 for the
    // insets gives 46.
    return { std::ceil(metrics.horizontalAdvance(title)) + 2 * pathTextInset, std::ceil(metrics.height()) };
}

double PLPathCell::textWidthWithin(const QString& title, double width) const
{
    // The limit includes the insets, and a negative width counts as 0.
    return std::min(textCellSize(title).width(), std::max(0.0, width));
}

QSizeF PLPathCell::viewCellSize() const
{
    const QSizeF text = textCellSize(m_viewCell.titleForMeasuring());
    // The pop-up's height: the text and its bezel.
    return { text.width() + partPadding, std::max(22.0, text.height() + 6) };
}

QSizeF PLPathCell::tableCellSize() const
{
    const QSizeF text = textCellSize(m_tableCell.titleForMeasuring());
    return { text.width() + partPadding, std::max(22.0, text.height() + 6) };
}

QSizeF PLPathCell::cellSize() const
{
    const QSizeF view = viewCellSize();
    const double width = view.width() + (m_tableCellVisible ? tableCellSize().width() : 0);
    // Both parts use the same font and the height doesn't depend on the title, so the view part's
    // height fits both.
    return { width, view.height() };
}

QSizeF PLPathCell::cellSizeForBounds(const QRectF& bounds) const
{
    // Each title is limited by itself and the padding comes on top: for a title 80 wide in bounds
    // of 50 the part takes 50 + 20 = 70.
    double width = textWidthWithin(m_viewCell.titleForMeasuring(), bounds.width()) + partPadding;
    if (m_tableCellVisible)
        width += textWidthWithin(m_tableCell.titleForMeasuring(), bounds.width()) + partPadding;
    return { width, viewCellSize().height() };
}

void PLPathCell::viewOrTableDidChange()
{
    if (!m_tableCellVisible) {
        m_title = m_viewCell.titleOfSelectedItem();
        return;
    }
    const QString bar = m_haveSFFont ? QString::fromUcs4(&pathSeparatorGlyph, 1) : QStringLiteral("|");
    // The three-argument arg replaces all places in one pass, so a "%2" inside a view's name stays
    // as it is.
    m_title = QStringLiteral("%1 %2 %3").arg(m_viewCell.titleOfSelectedItem(), bar, m_tableCell.titleOfSelectedItem());
}

QRectF PLPathCell::viewPartRect(const QRectF& cellFrame) const
{
    QRectF rect = cellFrame;
    rect.setWidth(viewCellSize().width());
    return rect;
}

QRectF PLPathCell::tablePartRect(const QRectF& cellFrame) const
{
    QRectF rect = cellFrame;
    // The left edge counts from 0, where the control's rect() starts: a view part 84 wide puts the
    // table part at 94, and x from 84 up to 94 hits neither.
    rect.moveLeft(viewCellSize().width() + tablePartOffset);
    rect.setWidth(tableCellSize().width());
    return rect;
}

PLPathCell::Part PLPathCell::partAtPoint(const QPointF& point, const QRectF& cellFrame) const
{
    // Half-open rectangles: the point on a part's right edge belongs to the gap.
    const auto inside = [&point](const QRectF& rect) {
        return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top()
            && point.y() < rect.bottom();
    };
    if (inside(viewPartRect(cellFrame)))
        return Part::View;
    if (m_tableCellVisible && inside(tablePartRect(cellFrame)))
        return Part::Table;
    return Part::None;
}

bool PLPathCell::trackMouse(const QPointF& point, const QRectF& cellFrame, QWidget* view, bool enabled)
{
    if (!enabled)
        return false;
    switch (partAtPoint(point, cellFrame)) {
    case Part::View:
        return m_viewCell.trackMouse(viewPartRect(cellFrame), view);
    case Part::Table:
        return m_tableCell.trackMouse(tablePartRect(cellFrame), view);
    case Part::None:
        break;
    }
    return false;
}

// PLPathControl

PLPathControl::PLPathControl(QWidget* parent)
    : QWidget(parent)
    , m_cell(this)
{
    // Layouts then keep the control at exactly its sizeHint, which follows the titles.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PLPathControl::setTableCellVisible(bool visible)
{
    m_cell.setTableCellVisible(visible);
    update();
}

void PLPathControl::viewOrTableDidChange()
{
    m_cell.viewOrTableDidChange();
    updateGeometry();
    update();
}

QSize PLPathControl::sizeHint() const
{
    const QSizeF size = m_cell.cellSize();
    return { int(std::ceil(size.width())), int(std::ceil(size.height())) };
}

void PLPathControl::changeEvent(QEvent* event)
{
    // The cell measures with its own copy of the font, so the copy must be renewed before the new
    // size is asked for.
    if (event->type() == QEvent::FontChange) {
        m_cell.setFont(font());
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void PLPathControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_cell.trackMouse(event->position(), QRectF(rect()), this, isEnabled());
    // Accepted even when no part was hit, so a left click in the gap doesn't travel on to the
    // parent widget.
    event->accept();
}

void PLPathControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a unit so that the 1-wide outline lies wholly inside the widget instead of
    // being clipped at its edge.
    const QRectF bezel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(bezel, 5, 5);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.fillPath(path, palette().color(group, QPalette::Button));
    painter.setPen(QPen(palette().color(group, QPalette::Mid), 1));
    painter.drawPath(path);
    painter.setFont(m_cell.font());
    painter.setPen(palette().color(group, QPalette::ButtonText));
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, m_cell.title());
}
