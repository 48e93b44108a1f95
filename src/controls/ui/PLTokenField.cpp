/*
 * Builds one token per object, flows the tokens into rows and turns mouse, key and drop events
 * into calls on the delegate. For a layout, the width comes from the scroll area's viewport,
 * flowTokens gives each token its rectangle, and applyNeededHeight turns the resulting height into
 * the field's size or the owner's constraint. The selection is a set of indexes into m_items, so
 * setObjectValue drops it together with the tokens. A plain press on a token is only recorded; the
 * release, or a move past the drag distance, settles whether it was a click or a drag.
 */
#include "controls/ui/PLTokenField.h"

#include "controls/PLTokenFieldLayout.h"
#include "controls/PLTokenItemRepresentedObject.h"
#include "platform/PLFontManager.h"
#include "platform/PLKeys.h"

#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {

constexpr double kDragDistance = 5.0;
constexpr int kDropNoticeDelayMs = 100;

} // namespace

PLTokenField::PLTokenField(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held, and the highlight under the
    // pointer would not follow it.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, false);
    // Gives the size hints a value before the first layout has run.
    m_neededSize = size();
}

PLTokenField::~PLTokenField()
{
    // The QPointer is null when the viewport died first, so the filter is taken off a live
    // viewport only.
    if (m_watchedViewport)
        m_watchedViewport->removeEventFilter(this);
}

QScrollArea* PLTokenField::enclosingScrollArea() const
{
    // QScrollArea makes its widget a child of the viewport, so the area is two parents up. In any
    // other parent the answer is null and the field uses its own width.
    QWidget* viewport = parentWidget();
    return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

void PLTokenField::watchScrollArea()
{
    QScrollArea* area = enclosingScrollArea();
    QWidget* viewport = area ? area->viewport() : nullptr;
    // Called at each setObjectValue, since the field may have been moved into another scroll area
    // after construction. The same viewport keeps its one filter.
    if (viewport == m_watchedViewport)
        return;
    if (m_watchedViewport)
        m_watchedViewport->removeEventFilter(this);
    m_watchedViewport = viewport;
    if (viewport)
        viewport->installEventFilter(this);
}

bool PLTokenField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedViewport && event->type() == QEvent::Resize)
        scrollViewFrameDidChange();
    // The event is passed on rather than swallowed, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

double PLTokenField::availableWidth() const
{
    if (QScrollArea* area = enclosingScrollArea())
        return area->viewport()->width();
    return width();
}

double PLTokenField::rowHeight() const
{
    return m_controlSize == 0 ? PLTokenFieldLayout::kRegularRowHeight : PLTokenFieldLayout::kSmallRowHeight;
}

void PLTokenField::setControlSize(int size)
{
    m_controlSize = size;
    for (auto& item : m_items)
        item->setControlSize(size);
    update();
}

void PLTokenField::setPlaceholderString(const QString& text)
{
    m_placeholderString = text;
    update();
}

void PLTokenField::setAcceptedPBoardType(const QString& type)
{
    m_acceptedPBoardType = type;
    setAcceptDrops(!type.isEmpty());
}

double PLTokenField::flowTokens(double width)
{
    // Sizes, rectangles and m_items share one order: the rectangle at position i belongs to token
    // i. The needed height is only returned; storing it is up to applyNeededHeight.
    QList<QSizeF> sizes;
    sizes.reserve(qsizetype(m_items.size()));
    for (const auto& item : m_items)
        sizes.append(item->cellSize());
    const auto flow = PLTokenFieldLayout::flowLayout(sizes, width, rowHeight());
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->setItemRect(flow.rects[qsizetype(i)]);
    return flow.neededHeight;
}

void PLTokenField::applyNeededHeight(double width, double neededHeight, bool limitToMaxHeight)
{
    QScrollArea* area = enclosingScrollArea();
    if (m_scrollViewHeightConstraint) {
        // Stored before the callback: if the callback resizes the viewport, eventFilter runs the
        // layout again and replaces m_neededSize, which the resize below then reads.
        m_neededSize = QSizeF(width, neededHeight);
        double constant = neededHeight + 2.0;
        // A maximum of 0 means no limit. A needed height of 60 gives a constant of 62, or 50 when
        // the maximum is 50 and the limit applies; m_neededSize keeps the full 60, so the rest can
        // be scrolled to.
        if (limitToMaxHeight && m_maxHeight > 0.0)
            constant = std::min(constant, m_maxHeight);
        m_scrollViewHeightConstraint(constant);
    } else {
        // With no constraint to adjust the area, the field is made at least as tall as the
        // viewport, so that clicks and drops below the last row still reach it.
        if (area)
            neededHeight = std::max(neededHeight, double(area->viewport()->height()));
        m_neededSize = QSizeF(width, neededHeight);
    }
    // A resizable scroll area sizes its widget itself from the hints; otherwise the field has to
    // take its new size here.
    if (area && !area->widgetResizable())
        resize(QSizeF(width, m_neededSize.height()).toSize());
    updateGeometry();
    update();
}

void PLTokenField::setObjectValue(const QList<PLTokenItemRepresentedObject*>& objects)
{
    watchScrollArea();
    // Clearing the list destroys the tokens, so the hover pointer, the selected indexes and the
    // tracked press must go with them or they would refer to tokens that no longer exist.
    m_items.clear();
    m_selectedIndexes.clear();
    m_currentItemUnderMouse = nullptr;
    m_trackedIndex = -1;
    m_objectValue = objects;
    const double width = availableWidth();
    m_items.reserve(size_t(objects.size()));
    for (PLTokenItemRepresentedObject* object : objects) {
        auto item = std::make_unique<PLTokenItem>();
        item->setRepresentedObject(object);
        // A null object still gets a token, without title, image or menu, so token indexes stay
        // equal to the object indexes.
        if (object) {
            item->setTitle(object->tokenTitle());
            item->setImage(object->tokenImage());
        }
        item->setControlSize(m_controlSize);
        if (m_delegate && object && m_delegate->tokenFieldHasMenuForRepresentedObject(this, object))
            item->setHasMenu(true);
        m_items.push_back(std::move(item));
    }
    // The minimum keeps an empty or very short list from collapsing the field. The height limit is
    // not applied here, only when the viewport is resized.
    const double needed = std::max(flowTokens(width), PLTokenFieldLayout::kMinimumNeededHeight);
    applyNeededHeight(width, needed, false);
}

void PLTokenField::scrollViewFrameDidChange()
{
    const double width = availableWidth();
    applyNeededHeight(width, flowTokens(width), true);
}

QSize PLTokenField::sizeHint() const
{
    return m_neededSize.toSize();
}

QSize PLTokenField::minimumSizeHint() const
{
    // A minimum width of 0 lets a layout narrow the field, and the tokens then wrap into more
    // rows.
    return QSize(0, int(m_neededSize.height()));
}

QList<PLTokenItem*> PLTokenField::selectedItems() const
{
    QList<PLTokenItem*> items;
    // The set iterates in ascending order, so the result follows the token order and not the order
    // of the clicks.
    for (const qsizetype index : m_selectedIndexes) {
        if (index >= 0 && size_t(index) < m_items.size())
            items.append(m_items[size_t(index)].get());
    }
    return items;
}

QList<PLTokenItemRepresentedObject*> PLTokenField::selectedRepresentedObjects() const
{
    QList<PLTokenItemRepresentedObject*> objects;
    for (PLTokenItem* item : selectedItems())
        objects.append(item->representedObject());
    return objects;
}

PLTokenItem* PLTokenField::itemAtPoint(const QPointF& point) const
{
    for (const auto& item : m_items) {
        if (item->itemRect().contains(point))
            return item.get();
    }
    return nullptr;
}

void PLTokenField::scrollRepresentedObjectIntoView(PLTokenItemRepresentedObject* object)
{
    // Searches from the end and compares pointers, so an equal but distinct object does not match.
    // The token's top is in field coordinates, which is also the scroll bar's scale; the bar
    // clamps it to its range.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if ((*it)->representedObject() != object)
            continue;
        if (QScrollArea* area = enclosingScrollArea())
            area->verticalScrollBar()->setValue(int((*it)->itemRect().top()));
        return;
    }
}

void PLTokenField::selectionDidChange()
{
    if (m_delegate)
        m_delegate->tokenFieldSelectionDidChange(this);
}

void PLTokenField::shiftClickedTokenAtIndex(qsizetype index)
{
    // Changes the index set in place and tells the delegate; the repaint is left to the caller, as
    // in commandClickedTokenAtIndex.
    PLTokenFieldLayout::shiftClick(m_selectedIndexes, index);
    selectionDidChange();
}

void PLTokenField::commandClickedTokenAtIndex(qsizetype index)
{
    PLTokenFieldLayout::commandClick(m_selectedIndexes, index);
    selectionDidChange();
}

QImage PLTokenField::dragImage() const
{
    const QList<PLTokenItem*> selected = selectedItems();
    if (selected.isEmpty())
        return {};
    QRectF bounds;
    for (PLTokenItem* item : selected)
        bounds = bounds.united(item->itemRect());
    // At least one pixel each way, since a painter cannot open on an empty image.
    QImage image(bounds.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const double left = selected.first()->itemRect().x();
    for (PLTokenItem* item : selected) {
        // Drawn as a plain token, moved left by the first one's x; the rows keep their heights.
        PLTokenItem copy = *item;
        // Set on the copy, so the token in the field keeps its own drawing mode.
        copy.setDrawingMode(PLTokenItem::Normal);
        copy.drawWithFrame(painter, item->itemRect().translated(-left, 0.0), palette());
    }
    return image;
}

void PLTokenField::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    if (m_items.empty()) {
        if (m_placeholderString.isEmpty())
            return;
        // The shift of -2 and the inset of 4 below start the text at x = 2; the regular size also
        // moves it 2 points down.
        QRectF area = QRectF(rect()).translated(-2.0, m_controlSize == 0 ? 2.0 : 0.0);
        QFont font = systemFontOfSize(m_controlSize == 0 ? 13.0 : 11.0);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(area.adjusted(4.0, 0.0, 0.0, 0.0), Qt::AlignLeft | Qt::AlignTop, m_placeholderString);
        return;
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        PLTokenItem& item = *m_items[i];
        if (!item.itemRect().intersects(event->rect()))
            continue;
        // The mode is recomputed at each paint, and selection wins over the pointer highlight.
        if (m_selectedIndexes.count(qsizetype(i)))
            item.setDrawingMode(PLTokenItem::Selected);
        else if (&item == m_currentItemUnderMouse)
            item.setDrawingMode(PLTokenItem::UnderMouse);
        else
            item.setDrawingMode(PLTokenItem::Normal);
        item.drawWithFrame(painter, item.itemRect(), palette());
    }
}

void PLTokenField::press(QMouseEvent* event, bool doubleClick)
{
    setFocus(Qt::MouseFocusReason);
    // Forgets an earlier press first: the branches below that return early leave nothing tracked,
    // so the release that follows them does nothing.
    m_trackedIndex = -1;
    const QPointF point = event->position();
    PLTokenItem* item = itemAtPoint(point);
    if (!item) {
        m_selectedIndexes.clear();
        update();
        selectionDidChange();
        return;
    }
    // The loop ends without a bounds check because itemAtPoint returned a token out of m_items.
    qsizetype index = 0;
    while (m_items[size_t(index)].get() != item)
        ++index;
    if (doubleClick) {
        m_selectedIndexes = { index };
        // When the delegate declines, the double click goes on below, modifiers included, and can
        // end as a plain click at the release.
        if (m_delegate && m_delegate->tokenFieldDidDblClickItem(this, item->representedObject())) {
            update();
            return;
        }
    }
    const PLKeys::Modifiers modifiers = PLKeys::modifiersFromQt(event->modifiers());
    if (modifiers.shift) {
        shiftClickedTokenAtIndex(index);
        update();
        return;
    }
    if (modifiers.command) {
        commandClickedTokenAtIndex(index);
        update();
        return;
    }
    // A plain click is decided at the release, or becomes a drag after 5 points.
    m_trackedIndex = index;
    m_pressPosition = point;
    // Qt's event lives only as long as its handler, so a copy is kept to hand to the delegate if a
    // drag starts later.
    m_pressEvent.reset(event->clone());
}

void PLTokenField::finishClick(const QPointF& point)
{
    // Tracking ends before anything else, so when a refused drag has already finished the click,
    // the later release does not select and notify a second time.
    const qsizetype index = std::exchange(m_trackedIndex, -1);
    m_pressEvent.reset();
    if (index < 0 || size_t(index) >= m_items.size())
        return;
    m_selectedIndexes = { index };
    selectionDidChange();
    update();
    PLTokenItem& item = *m_items[size_t(index)];
    if (!item.hasMenu() || !m_delegate)
        return;
    // The chevron's hit area is 2 points larger on each side than the drawn button. A click
    // elsewhere on the token only selects it.
    const QRectF button = item.buttonRectForBounds(item.itemRect()).adjusted(-2.0, -2.0, 2.0, 2.0);
    if (!button.contains(point))
        return;
    if (QMenu* menu = m_delegate->tokenFieldMenuForRepresentedObject(this, item.representedObject())) {
        // The menu deletes itself on closing and popup() returns at once, so the delegate must
        // hand over a new menu for each click.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(mapToGlobal(point.toPoint()));
    }
}

void PLTokenField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    press(event, false);
}

void PLTokenField::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    press(event, true);
}

void PLTokenField::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    if (m_trackedIndex >= 0 && (event->buttons() & Qt::LeftButton)) {
        // Each axis is tested by itself and must exceed the distance: from (100, 100), a move to
        // (105, 105) is still a click, while (106, 100) starts a drag.
        if (std::abs(point.x() - m_pressPosition.x()) > kDragDistance
            || std::abs(point.y() - m_pressPosition.y()) > kDragDistance) {
            if (m_delegate && m_delegate->tokenFieldBeginDragWithEvent(this, m_pressEvent.get(), point)) {
                m_trackedIndex = -1;
                m_pressEvent.reset();
                return;
            }
            finishClick(point);
        }
        // While a press is tracked the highlight stays as it is; hovering resumes once tracking
        // has ended.
        return;
    }
    PLTokenItem* item = itemAtPoint(point);
    // Repaints only when the token under the pointer changes, not for each move inside the same
    // one.
    if (item != m_currentItemUnderMouse) {
        m_currentItemUnderMouse = item;
        update();
    }
}

void PLTokenField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_trackedIndex >= 0)
        finishClick(event->position());
}

void PLTokenField::enterEvent(QEnterEvent* event)
{
    m_currentItemUnderMouse = nullptr;
    update();
    QWidget::enterEvent(event);
}

void PLTokenField::leaveEvent(QEvent* event)
{
    m_currentItemUnderMouse = nullptr;
    update();
    QWidget::leaveEvent(event);
}

void PLTokenField::keyPressEvent(QKeyEvent* event)
{
    const QString characters = PLKeys::charactersForKey(event->key(), event->text());
    // Command combinations and keys without characters go to QWidget, which ignores them so that a
    // parent can handle them.
    if (PLKeys::modifiersFromQt(event->modifiers()).command || characters.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (PLTokenFieldLayout::keyAction(characters)) {
    case PLTokenFieldLayout::KeyAction::Consume:
        event->accept();
        return;
    case PLTokenFieldLayout::KeyAction::DeleteSelection:
        // The key is accepted even with nothing selected, so a parent does not act on it.
        if (!m_selectedIndexes.empty() && m_delegate)
            m_delegate->tokenFieldDeleteRepresentedObjects(this, selectedRepresentedObjects());
        event->accept();
        return;
    case PLTokenFieldLayout::KeyAction::AddToken:
        if (m_delegate)
            m_delegate->tokenFieldAddNewToken(this);
        event->accept();
        return;
    case PLTokenFieldLayout::KeyAction::Standard:
        QWidget::keyPressEvent(event);
        return;
    }
}

void PLTokenField::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = m_delegate ? m_delegate->tokenFieldMenuForEvent(this, event) : nullptr;
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void PLTokenField::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    // The format is tested before the delegate is asked, so the delegate only sees drags that
    // carry the accepted type.
    if (m_acceptedPBoardType.isEmpty() || !data || !data->hasFormat(m_acceptedPBoardType)) {
        event->ignore();
        return;
    }
    if (m_delegate && !m_delegate->tokenFieldAcceptDragOperation(this, data)) {
        event->ignore();
        return;
    }
    // Set before accepting, so the source is told of a copy whatever action it proposed, and does
    // not remove its own data as after a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PLTokenField::dragMoveEvent(QDragMoveEvent* event)
{
    const QMimeData* data = event->mimeData();
    // Only the format is tested again on each move; the delegate's answer was taken when the drag
    // entered.
    if (m_acceptedPBoardType.isEmpty() || !data || !data->hasFormat(m_acceptedPBoardType)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PLTokenField::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (m_acceptedPBoardType.isEmpty() || !data || !data->hasFormat(m_acceptedPBoardType)) {
        event->ignore();
        return;
    }
    // Read out now, because the event's MIME data belongs to the drag and may be gone when the
    // timer fires.
    m_draggedData = data->data(m_acceptedPBoardType);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The drop's data outlives the event until the delegate hears of it.
    auto kept = std::make_shared<QMimeData>();
    kept->setData(m_acceptedPBoardType, m_draggedData);
    QPointer<PLTokenField> self(this);
    // The guarded pointer covers a field destroyed during the delay, and the delegate is looked up
    // when the timer fires, so one set in the meantime gets the notice.
    QTimer::singleShot(kDropNoticeDelayMs, this, [self, kept] {
        if (self && self->m_delegate)
            self->m_delegate->tokenFieldDidPerformDragOperation(self, kept.get());
    });
}
