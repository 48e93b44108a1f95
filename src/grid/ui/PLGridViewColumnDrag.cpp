// Resizing columns by their header edges and moving selected columns by dragging their headers, each a
// press/move/release state machine; the move itself is the platform's drag, the one nested loop the
// toolkit imposes.

#include "foundation/PLUndoSupport.h"
#include "grid/cells/PLHeaderGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLUndoManager.h"

#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <iterator>

// Unsetting the cursor lets the widget fall back to the one it inherits, where setting an arrow
// would override it. A null view is accepted, as header and strip need not exist.
void PLGridView::showCompanionCursor(QWidget* view, PLColumnDrag::ResizeCursor kind)
{
    if (!view)
        return;
    if (kind == PLColumnDrag::ResizeCursor::None)
        view->unsetCursor();
    else
        view->setCursor(PLColumnDrag::cursorForResize(kind));
}

// Resizing

void PLGridView::resizeCol(uint64_t column)
{
    beginColResize(column);
}

// The alternative held by m_drag is the drag state itself, so a column resize and a column move
// cannot be under way at the same time.
bool PLGridView::isResizingCol() const
{
    return std::holds_alternative<PLGridDrag::ColumnSizing>(m_drag);
}

PLColumnDrag::ResizeCursor PLGridView::colResizeCursor() const
{
    const auto* drag = std::get_if<PLGridDrag::ColumnSizing>(&m_drag);
    return drag ? drag->cursor : PLColumnDrag::ResizeCursor::None;
}

// Starts a resize by recording the limits in document coordinates. An index past the last column
// is ignored and leaves a running drag untouched.
void PLGridView::beginColResize(uint64_t column)
{
    if (column >= columnCount())
        return;
    // Must come before the width is read: cancelling puts the old width back, and oldWidth would
    // otherwise record a half-finished resize as the value to return to.
    cancelColResize();
    cancelRowResize();
    const QRectF rect = rectForColumn(column);
    PLGridDrag::ColumnSizing drag;
    drag.column = column;
    drag.oldWidth = getColWidth(column);
    drag.left = rect.x();
    // Both limits are positions of the column's right edge, not widths, so the pointer's x can be
    // compared with them directly.
    drag.minX = rect.x() + double(getMinimunColWidth(column));
    drag.maxX = rect.x() + double(getMaximumColWidth(column));
    drag.cursor = PLColumnDrag::ResizeCursor::Both;
    // Stored before the next call, because updateColAutoscrollEdges reads and writes the drag
    // inside m_drag.
    m_drag = drag;
    updateColAutoscrollEdges();
    startAutoscrollTimer();
    showCompanionCursor(plHeaderView(), drag.cursor);
}

// The margins are document positions derived from what is visible, so they go stale with every
// scroll and are worked out again after each autoscroll step.
void PLGridView::updateColAutoscrollEdges()
{
    auto* drag = std::get_if<PLGridDrag::ColumnSizing>(&m_drag);
    if (!drag)
        return;
    const QRectF visible = visibleDocumentRect();
    drag->leftMargin = visible.x() + AutoscrollInset;
    drag->rightMargin = visible.x() + visible.width() - AutoscrollInset;
}

// Turns a pointer position into a width. With left at 100 and limits of 20 and 300, minX is 120
// and maxX 400; an x of 90 is held at 120, gives width 20 and selects the cursor that points right
// only. The autoscroll passes false for setCursor and leaves the cursor as the last move set it.
void PLGridView::applyColResizeAt(double x, bool setCursor)
{
    auto* drag = std::get_if<PLGridDrag::ColumnSizing>(&m_drag);
    if (!drag)
        return;
    double right = x;
    PLColumnDrag::ResizeCursor cursor = PLColumnDrag::ResizeCursor::Both;
    if (x < drag->minX) {
        right = drag->minX;
        cursor = PLColumnDrag::ResizeCursor::RightOnly;
    } else if (x > drag->maxX) {
        right = drag->maxX;
        cursor = PLColumnDrag::ResizeCursor::LeftOnly;
    }
    // What is needed from the drag is copied or written before setColWidth is called, and the
    // pointer is not used after it, so nothing here depends on m_drag staying unchanged during
    // that call.
    const uint64_t column = drag->column;
    const bool cursorChanged = setCursor && cursor != drag->cursor;
    if (cursorChanged)
        drag->cursor = cursor;
    // The width is clamped once more against the column's current limits, since minX and maxX date
    // from the start of the drag.
    const double width
        = std::clamp(right - drag->left, double(getMinimunColWidth(column)), double(getMaximumColWidth(column)));
    setColWidth(uint64_t(std::llround(width)), column);
    if (cursorChanged)
        showCompanionCursor(plHeaderView(), cursor);
}

void PLGridView::moveColResize(const QPointF& gridWidgetPoint)
{
    auto* drag = std::get_if<PLGridDrag::ColumnSizing>(&m_drag);
    if (!drag)
        return;
    // The widget position is kept, not the document one: when the view scrolls under a resting
    // pointer, only the former stays true.
    drag->lastWidgetX = gridWidgetPoint.x();
    const double x = documentPointFromWidget(gridWidgetPoint).x();
    applyColResizeAt(x, true);
    // The drag is looked up again because setting the width may have ended it. Autoscroll is armed
    // only while the pointer is outside the margins.
    if (auto* after = std::get_if<PLGridDrag::ColumnSizing>(&m_drag))
        after->armed = x < after->leftMargin || x > after->rightMargin;
}

// Does one scroll step and does nothing unless the last move armed it.
void PLGridView::autoscrollColResize()
{
    const auto* drag = std::get_if<PLGridDrag::ColumnSizing>(&m_drag);
    if (!drag || !drag->armed)
        return;
    // The view may have scrolled since the last move: the pointer's place in the document is read again.
    const double x = documentPointFromWidget(QPointF(drag->lastWidgetX, 0)).x();
    QRectF visible = visibleDocumentRect();
    // Each step covers half the distance beyond the margin, so the speed grows as the pointer
    // moves out: with the margin at 500 and x at 540 the view moves by 20.
    if (x > drag->rightMargin)
        visible.translate((x - drag->rightMargin) * 0.5, 0);
    else if (x < drag->leftMargin)
        visible.translate((x - drag->leftMargin) * 0.5, 0);
    // The width is set before the scroll, so a column that grows at the right end has already
    // widened the table when the new origin is applied.
    applyColResizeAt(std::clamp(x, drag->minX, drag->maxX), false);
    setDocumentOrigin(QPointF(std::max(0.0, visible.x()), visible.y()));
    updateColAutoscrollEdges();
}

// The common end of finishing and cancelling. It returns the drag that was stopped, or nothing if
// there was none, which makes both callers harmless to call at any time.
std::optional<PLGridDrag::ColumnSizing> PLGridView::stopColResize()
{
    const auto* drag = std::get_if<PLGridDrag::ColumnSizing>(&m_drag);
    if (!drag)
        return std::nullopt;
    // A copy is needed, as setting m_drag to Idle destroys the object that drag points to.
    const PLGridDrag::ColumnSizing stopped = *drag;
    if (m_autoscrollTimer)
        m_autoscrollTimer->stop();
    m_drag = PLGridDrag::Idle {};
    showCompanionCursor(plHeaderView(), PLColumnDrag::ResizeCursor::None);
    return stopped;
}

void PLGridView::endColResize()
{
    const std::optional<PLGridDrag::ColumnSizing> stopped = stopColResize();
    if (!stopped)
        return;
    const uint64_t column = stopped->column;
    // The column may have gone during the drag, and a width that ended where it began must not
    // leave an undo step.
    if (column >= columnCount() || getColWidth(column) == stopped->oldWidth)
        return;
    PLTextGridCell* header = m_headerCells[column].get();
    // Header cell and column cell are separate objects with the same index; the resized width is
    // carried over so that both agree.
    m_columnCells[column]->setWidth(header->width());
    const std::shared_ptr<PLColumnDescription>& description = header->columnDescription();
    if (!description)
        return;
    // The description keeps the new width; undo gives it back its old one through its own operation,
    // which posts the change and registers the redo.
    const int64_t oldWidth = description->width();
    description->setWidth(int64_t(header->width()));
    // The undo step holds the description weakly, so it does not keep a removed column alive and
    // does nothing once the description is gone.
    const std::weak_ptr<PLColumnDescription> weak = description;
    PLDocumentInterface* doc = document();
    registerUndoAction(
        undoManager(), description.get(),
        [weak, doc, oldWidth] {
            if (const auto described = weak.lock())
                described->undoValues(doc, { { PLColumnWidthKey, QVariant::fromValue<qint64>(oldWidth) } });
        },
        QStringLiteral("PLUndoActionColumnWidthChange"));
}

void PLGridView::cancelColResize()
{
    const std::optional<PLGridDrag::ColumnSizing> stopped = stopColResize();
    if (!stopped)
        return;
    // The old width is put back through setColWidth alone. The description has not been changed
    // during the drag, so there is nothing to undo.
    if (getColWidth(stopped->column) != stopped->oldWidth)
        setColWidth(stopped->oldWidth, stopped->column);
}

// The pointer over the header and the strip

void PLGridView::clearHeaderButton()
{
    // The remembered index can be older than the present columns, so it is checked against their
    // number before use. The header is repainted only if a cell really showed its button as
    // hovered.
    if (m_currentHeaderBtnIndex >= 0 && uint64_t(m_currentHeaderBtnIndex) < columnCount()) {
        if (auto* cell = dynamic_cast<PLHeaderGridCell*>(m_headerCells[uint64_t(m_currentHeaderBtnIndex)].get());
            cell && cell->mouseInButton()) {
            cell->setMouseInButton(false);
            if (QWidget* header = plHeaderView())
                header->update();
        }
    }
    m_currentHeaderBtnRect = QRectF();
    m_currentHeaderBtnIndex = -1;
}

void PLGridView::mouseMovedInHeader(const QPointF& point)
{
    if (isResizingCol() || isMovingColumns() || columnCount() == 0)
        return;
    // The old hover state is cleared before any of the early returns below, so a pointer that
    // leaves the active area or the columns leaves no highlighted button behind.
    clearHeaderButton();
    QRectF active = visibleDocumentRect();
    active.setHeight(scaledHeaderHeight());
    active.setY(0);
    active.setWidth(std::max(0.0, active.width() - 3));
    if (!active.contains(point))
        return;
    QWidget* header = plHeaderView();
    const uint64_t column = columnIndexAtPoint(point);
    if (column == PLNotFound) {
        showCompanionCursor(header, PLColumnDrag::ResizeCursor::None);
        return;
    }
    const QRectF rect = rectForColumn(column);
    const double h = scaledHeaderHeight();
    // The resize zones are 2 points wide and straddle the column's edges. For a column at 100 with
    // a width of 80 they span 99 to 101 and 179 to 181.
    const QRectF leftZone(rect.x() - 1, 0, 2, h);
    const QRectF rightZone(rect.x() + rect.width() - 1, 0, 2, h);
    // An 11 point square at the right edge, 2 points above the header's bottom: with the same
    // column and a header height of 24 it covers 169 to 180 across and 11 to 22 down.
    const QRectF button(rect.x() + rect.width() - 11, h - 13, 11, 11);
    const bool inZone = m_options.allowsColSizing && (leftZone.contains(point) || rightZone.contains(point));
    showCompanionCursor(header, inZone ? PLColumnDrag::ResizeCursor::Both : PLColumnDrag::ResizeCursor::None);
    if (showsColumnMenuButton() && button.contains(point)) {
        if (auto* cell = dynamic_cast<PLHeaderGridCell*>(m_headerCells[column].get()))
            cell->setMouseInButton(true);
        m_currentHeaderBtnRect = button;
        m_currentHeaderBtnIndex = int64_t(column);
        if (header)
            header->update();
    }
}

void PLGridView::mouseExitedFromHeader()
{
    // During a move the drag marks own the header. During a resize the cursor is kept, as the
    // pointer may leave the header while the edge still follows it.
    if (isMovingColumns())
        return;
    clearHeaderButton();
    if (!isResizingCol())
        showCompanionCursor(plHeaderView(), PLColumnDrag::ResizeCursor::None);
}

void PLGridView::mouseMovedInIndikator(const QPointF& point)
{
    if (isResizingRow() || rowCount() == 0)
        return;
    QWidget* strip = indikatorView();
    const uint64_t row = rowIndexAtY(point.y());
    const PLRowInfo* info = row == PLNotFound ? nullptr : rowInfoForRow(row);
    // Rows without an entry cannot be resized from the strip, so they get the normal cursor.
    if (!info || !info->entry) {
        showCompanionCursor(strip, PLColumnDrag::ResizeCursor::None);
        return;
    }
    const QRectF rect = rectForRow(row);
    const double w = scaledIndikatorWidth();
    // For a row at 100 with a height of 20 the zones cover 99 to 101 and 118 to 121, both leaving
    // out the strip's first 3 points on the left.
    const QRectF upper(3, rect.y() - 1, w - 3, 2);
    const QRectF lower(3, rect.y() + rect.height() - 2, w - 3, 3);
    const bool inZone = m_options.allowsRowSizing && (upper.contains(point) || lower.contains(point));
    showCompanionCursor(strip, inZone ? PLColumnDrag::ResizeCursor::UpDown : PLColumnDrag::ResizeCursor::None);
}

void PLGridView::mouseExitedFromIndikator()
{
    if (!isResizingRow())
        showCompanionCursor(indikatorView(), PLColumnDrag::ResizeCursor::None);
}

// Selecting columns and starting a move

void PLGridView::selectColAndTrackMouse(uint64_t column, const PLKeys::Modifiers& modifiers, const QPointF& point)
{
    if (!shouldSelectCol(column))
        return;
    m_selectedRows.clear();
    m_selectedCells.clear();
    // Kept here because commit below sets the focused row to -1.
    m_oldFocusedRow = m_focusedRow;
    // A column selection has no focused or current cell. These are reset before selectionMoved, so
    // that whatever reacts to it sees the final state.
    auto commit = [this] {
        m_focusedCell = PLGridCoord {};
        m_currentCell = PLGridCoord {};
        m_focusedRow = -1;
        selectionMoved();
    };
    bool collapse = false;
    if (m_options.allowsMultipleSelection && (modifiers.shift || modifiers.command)) {
        if (modifiers.shift && !m_selectedCols.isEmpty()) {
            // Shift extends from the lowest selected column: with 2 as the lowest, a click on 5
            // adds 2 to 5 and a click on 0 adds 0 to 2.
            const uint64_t first = m_selectedCols.firstIndex();
            const uint64_t from = std::min(first, column);
            m_selectedCols.addRange(from, std::max(first, column) - from + 1);
        } else if (modifiers.command && m_selectedCols.contains(column)) {
            m_selectedCols.remove(column);
        } else {
            m_selectedCols.add(column);
        }
        commit();
    } else if (m_selectedCols.contains(column)) {
        // A plain press on a selected column may be the start of dragging the whole selection, so
        // reducing it to this one column waits for the release.
        collapse = true;
    } else {
        m_selectedCols.clear();
        m_selectedCols.add(column);
        commit();
    }
    if (pressedColumnMove())
        m_drag = PLGridDrag::Idle {};
    // True for one unbroken run: columns 2, 3 and 4 give 4 - 2 + 1 = 3, equal to the count, while
    // 2 and 4 give 3 against a count of 2.
    const bool oneRun = !m_selectedCols.isEmpty()
        && m_selectedCols.lastIndex() - m_selectedCols.firstIndex() + 1 == m_selectedCols.count();
    // The contains test matters after a command click that has just deselected the column; no move
    // may start from it.
    if (m_selectedCols.contains(column) && oneRun && m_options.allowsColReordering) {
        m_drag = PLGridDrag::ColumnMove { PLGridDrag::MovePhase::Pressed, collapse, column, point };
        return;
    }
    // No move can begin, so there is no release to wait for and the selection is reduced at once.
    if (collapse) {
        m_selectedCols.clear();
        m_selectedCols.add(column);
        commit();
    }
}

void PLGridView::mouseDraggedInHeader(const QPointF& point)
{
    if (isResizingCol()) {
        // moveColResize works with widget positions, as it stores one for autoscrolling, so the
        // document point is converted back.
        moveColResize(widgetPointFromDocument(point));
        return;
    }
    const PLGridDrag::ColumnMove* press = pressedColumnMove();
    if (!press)
        return;
    // Only horizontal travel counts; moving up or down within the header does not start a drag.
    if (std::abs(point.x() - press->start.x()) > DragThreshold) {
        // The press is ended first because the move runs a nested event loop, in which a release
        // must not find it still pending. press points into m_drag and is invalid from here on.
        m_drag = PLGridDrag::Idle {};
        moveColWithEvent(point);
    }
}

void PLGridView::mouseUpInHeader()
{
    if (isResizingCol()) {
        endColResize();
        return;
    }
    const PLGridDrag::ColumnMove* press = pressedColumnMove();
    if (!press)
        return;
    // Both values are copied before m_drag is overwritten, since press points into it.
    const bool collapse = press->collapseOnRelease;
    const uint64_t column = press->column;
    m_drag = PLGridDrag::Idle {};
    // The pointer was released without a drag, so the reduction put off by selectColAndTrackMouse
    // happens now.
    if (collapse) {
        m_selectedCols.clear();
        m_selectedCols.add(column);
        m_focusedCell = PLGridCoord {};
        m_currentCell = PLGridCoord {};
        m_focusedRow = -1;
        selectionMoved();
    }
}

QPixmap PLGridView::dragImageForSelectedColumns()
{
    std::vector<double> widths;
    for (uint64_t column : m_selectedCols.indexes()) {
        // Indexes are taken to be ascending, so the first one past the last column ends the list.
        if (column >= columnCount())
            break;
        widths.push_back(double(getColWidth(column)));
    }
    if (widths.empty())
        return {};
    // The rows shown below the header, and the clip view's empty space below a short table.
    double rowsHeight = visibleDocumentRect().height();
    if (const auto* clip = dynamic_cast<const PLClipView*>(parentWidget()); clip && clip->height() > height())
        rowsHeight += clip->height() - height();
    const double imageHeight = scaledHeaderHeight() + rowsHeight;
    const double startX = rectForColumn(m_selectedCols.firstIndex()).x();
    const std::vector<QRectF> frames = PLColumnDrag::dragImageFrames(widths, startX, imageHeight);
    double totalWidth = 0;
    for (const QRectF& frame : frames)
        totalWidth += frame.width();
    // The pixmap is sized in device pixels and told its ratio, so all painting below can use
    // logical points and stays sharp on dense screens.
    const qreal ratio = devicePixelRatioF();
    QPixmap image(QSize(int(std::ceil(totalWidth * ratio)), int(std::ceil(imageHeight * ratio))));
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // The columns are rendered by the widgets themselves, which would paint the selection into the
    // picture. The flag must be reset on every way out after this point; the return for an empty
    // list comes before it.
    m_options.hideSelection = true;
    QPainter painter(&image);
    QWidget* header = plHeaderView();
    const QRectF visible = visibleDocumentRect();
    for (const QRectF& frame : frames) {
        if (frame.isNull())
            continue;
        // Positions in the image count from the first selected column, whereas columnX and headerX
        // are widget positions used to choose what gets rendered.
        const double x = frame.x() - startX;
        // Each image is the column as the header and the grid draw it, outlined in the grid colour.
        const int columnX = int(std::lround(frame.x() - visible.x()));
        if (header) {
            const auto* client = dynamic_cast<const PLContentClientView*>(header);
            const int headerX
                = client ? int(std::lround(client->widgetPointFromDocument(frame.topLeft()).x())) : columnX;
            header->render(
                &painter, QPoint(int(x), 0), QRegion(headerX, 0, int(frame.width()), int(scaledHeaderHeight())));
        }
        render(&painter, QPoint(int(x), int(scaledHeaderHeight())),
            QRegion(columnX, 0, int(frame.width()), int(visible.height())));
        const PLColorPtr gridColor = m_displayConfig ? m_displayConfig->gridColor() : nullptr;
        painter.setPen(QPen(gridColor ? gridColor->color() : QColor(Qt::lightGray), 1));
        // The half point inset centres the 1 point pen on whole pixels and keeps the outline
        // inside the image.
        painter.drawRect(QRectF(x + 0.5, 0.5, frame.width() - 1, imageHeight - 1));
    }
    painter.end();
    m_options.hideSelection = false;
    return image;
}

void PLGridView::moveColWithEvent(const QPointF& point)
{
    if (m_selectedCols.isEmpty())
        return;
    const QPixmap image = dragImageForSelectedColumns();
    const double startX = rectForColumn(m_selectedCols.firstIndex()).x();
    // The hot spot is the pointer's distance from the first column's left edge, so the picture
    // stays under the pointer where it was grabbed.
    execColumnDrag(PLColumnDrag::mimeDataForColumns(m_selectedCols), image,
        QPointF(point.x() - startX, std::max(0.0, point.y())).toPoint());
}

void PLGridView::execColumnDrag(std::unique_ptr<QMimeData> data, const QPixmap& image, const QPoint& hotSpot)
{
    QWidget* header = plHeaderView();
    if (!header)
        return;
    // QDrag has to live on the heap; Qt disposes of it after the drag. It also takes ownership of
    // the mime data, hence the release().
    auto* drag = new QDrag(header);
    drag->setMimeData(data.release());
    if (!image.isNull()) {
        drag->setPixmap(image);
        drag->setHotSpot(hotSpot);
    }
    // Returns only when the drag is over. Drop handlers of this same grid can run in the meantime
    // and reorder its columns, so no column state from before the call may be relied on
    // afterwards.
    drag->exec(Qt::MoveAction);
}

// The header as drop target

Qt::DropAction PLGridView::columnDragOver(
    PLColumnDrag::DropKind kind, const QPointF& point, bool fromThisHeader, const QString& reference, bool entering)
{
    using PLColumnDrag::DropKind;
    // A move is accepted only from this grid's own header, because the drop acts on m_selectedCols
    // and not on the data carried. An insert needs a reference that is accepted for this project
    // and configuration.
    const QString projectGuid = document() && document()->project() ? document()->project()->guid() : QString();
    if (kind == DropKind::None || (kind == DropKind::Move && !fromThisHeader)
        || (kind == DropKind::Insert
            && PLColumnDrag::acceptedColumnReference(reference, projectGuid, m_displayConfig).isEmpty()))
        return Qt::IgnoreAction;
    const Qt::DropAction answer = kind == DropKind::Move ? Qt::MoveAction : Qt::CopyAction;
    QWidget* header = plHeaderView();
    // Repaints the mark where m_draggingRect is at the time of the call. It runs once before the
    // rectangle changes, to erase the old mark, and once after, to show the new one.
    auto redrawMark = [this, header] {
        const QRectF mark = m_draggingRect.adjusted(-2, -2, 2, 2);
        if (mark.isEmpty())
            return;
        update(QRectF(widgetPointFromDocument(mark.topLeft()), mark.size()).toAlignedRect());
        if (header)
            header->update();
    };
    setMovingColumns(true);
    if (!entering) {
        // Near either end of the visible columns the header scrolls, faster the further the pointer is in.
        const QRectF visible = visibleDocumentRect();
        const double space = double(columnEndSpace());
        double left = visible.x();
        // The scroll is twice the distance into the end zone. With 0 to 400 visible and a zone of
        // 30, a pointer at 390 is 20 in and moves the view by 40, limited by the table's width.
        if (point.x() > visible.right() - space)
            left = std::min(visible.x() + 2 * (point.x() - (visible.right() - space)),
                std::max(0.0, boundsWidth() - visible.width()));
        else if (point.x() < visible.x() + space)
            left = std::max(0.0, visible.x() - 2 * (visible.x() + space - point.x()));
        if (left != visible.x())
            setDocumentOrigin(QPointF(left, visible.y()));
    }
    redrawMark();
    const uint64_t column = columnIndexAtPoint(QPointF(point.x(), std::max(0.0, visibleDocumentRect().y())));
    if (column == PLNotFound)
        return answer;
    m_draggedColIndex = int64_t(column);
    // Dropping the run on itself would move nothing, so the mark is cleared and the drop refused
    // while the pointer is over it.
    if (kind == DropKind::Move && !m_selectedCols.isEmpty() && column >= m_selectedCols.firstIndex()
        && column <= m_selectedCols.lastIndex()) {
        m_draggingRect = QRectF();
        return Qt::IgnoreAction;
    }
    const QRectF rect = rectForColumn(column);
    // The mark shows where the columns will land. A move to the left goes before the column under
    // the pointer and a move to the right behind it; an insert goes to whichever edge is nearer.
    double x;
    if (kind == DropKind::Move)
        x = !m_selectedCols.isEmpty() && column < m_selectedCols.firstIndex() ? rect.x() - 2
                                                                              : rect.x() + rect.width() - 1;
    else
        x = point.x() > rect.center().x() ? rect.x() + rect.width() - 1 : rect.x() - 2;
    const QRectF visible = visibleDocumentRect();
    // The max keeps the mark visible at the first column, where x would be -2.
    m_draggingRect = QRectF(std::max(0.0, x), visible.y(), 2, visible.height());
    redrawMark();
    return answer;
}

void PLGridView::columnDragExited()
{
    m_options.hideSelection = false;
    setMovingColumns(false);
    const QRectF mark = m_draggingRect.adjusted(-2, -2, 2, 2);
    if (!mark.isEmpty())
        update(QRectF(widgetPointFromDocument(mark.topLeft()), mark.size()).toAlignedRect());
    if (QWidget* header = plHeaderView())
        header->update();
}

// Returns false before changing anything if the selection is empty, outdated or broken, or if the
// target lies within it. On success the moved columns end up selected at their new place.
bool PLGridView::performColumnMove()
{
    if (m_selectedCols.isEmpty() || m_selectedCols.lastIndex() >= columnCount())
        return false;
    const int64_t first = int64_t(m_selectedCols.firstIndex());
    const int64_t last = int64_t(m_selectedCols.lastIndex());
    const int64_t count = int64_t(m_selectedCols.count());
    // Only one unbroken run moves; the header starts no other drag.
    if (last - first + 1 != count)
        return false;
    const int64_t target = std::clamp<int64_t>(m_draggedColIndex, 0, int64_t(columnCount()) - 1);
    if (target >= first && target <= last)
        return false;
    // The destination counts positions in the list after the run has been taken out, which is how
    // moveRun below uses it.
    const int64_t destination = PLColumnDrag::moveDestination(target, last, count);
    QStringList gridOrder;
    for (const auto& header : m_headerCells)
        gridOrder.append(header->identifier());
    const QStringList moved = gridOrder.mid(qsizetype(first), qsizetype(count));
    const QStringList gridAfter = PLColumnDrag::orderAfterMove(gridOrder, first, count, destination);
    if (m_displayConfig) {
        // The configuration's table follows the grid. Its list may hold the columns elsewhere than the
        // grid does, so the moves are planned on it by identifier, before the first one is made: each move
        // makes the grid rebuild its columns from the table.
        const QString table = m_displayConfig->currentTableName();
        QStringList tableOrder;
        for (const auto& description : m_displayConfig->columnsForTableWithName(table))
            tableOrder.append(description ? description->identifier() : QString());
        QStringList tableAfter = tableOrder;
        for (const QString& identifier : moved)
            tableAfter.removeAll(identifier);
        // The table is matched to the grid by the column that follows the run. With grid A B C D
        // and table A X B C D, moving B behind C makes D the follower, so the table becomes A X C
        // B D and X keeps its place. Without a follower the run goes to the end.
        const qsizetype following = gridAfter.indexOf(moved.last()) + 1;
        qsizetype at = following < gridAfter.size() ? tableAfter.indexOf(gridAfter.at(following)) : -1;
        if (at < 0)
            at = tableAfter.size();
        for (qsizetype i = 0; i < moved.size(); ++i)
            tableAfter.insert(at + i, moved.at(i));
        // One drag is one step for the user, however many columns it moved.
        PLUndoManager* undo = undoManager();
        if (undo)
            undo->beginUndoGrouping();
        for (const auto& [from, to] : PLColumnDrag::planColumnMoves(tableOrder, tableAfter, moved))
            m_displayConfig->moveColumnAtIndex(from, to, table);
        if (undo)
            undo->endUndoGrouping();
    } else {
        // Without a configuration the grid's own columns are all there is to move.
        auto moveRun = [&](std::vector<std::unique_ptr<PLTextGridCell>>& cells) {
            // The pointers are moved out first, which leaves empty slots that are then erased.
            // Header and column cells go through the same steps, as one index must address the
            // same column in both.
            std::vector<std::unique_ptr<PLTextGridCell>> run;
            for (int64_t i = 0; i < count; ++i)
                run.push_back(std::move(cells[size_t(first + i)]));
            cells.erase(cells.begin() + first, cells.begin() + first + count);
            cells.insert(
                cells.begin() + destination, std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
        };
        moveRun(m_headerCells);
        moveRun(m_columnCells);
    }
    m_selectedCols.clear();
    // The run is found again by identifier, because the configuration may have made the grid
    // rebuild its columns; the computed destination is used only if that fails.
    const uint64_t start = uint64_t(indexOfColumnWithIdentifier(moved.first()));
    m_selectedCols.addRange(start == PLNotFound ? uint64_t(destination) : start, uint64_t(count));
    updateColumns();
    update();
    if (QWidget* header = plHeaderView())
        header->update();
    if (QWidget* strip = indikatorView())
        strip->update();
    selectionMoved();
    return true;
}

bool PLGridView::performColumnInsert(const QPointF& point, const QString& reference)
{
    // The reference is checked again at the drop with the same test as in columnDragOver, and
    // nothing is inserted if it no longer passes.
    const QString projectGuid = document() && document()->project() ? document()->project()->guid() : QString();
    const QString identifier = PLColumnDrag::acceptedColumnReference(reference, projectGuid, m_displayConfig);
    if (identifier.isEmpty())
        return false;
    const PLColumnDescriptionPtr description = m_displayConfig->columnDescriptionForColumnWithName(identifier);
    if (!description)
        return false;
    // An empty grid takes the column at 0, and a pointer beyond the columns counts as being over
    // the last one. Right of a column's centre means behind it: over column 3 spanning 200 to 300,
    // an x of 260 gives index 4.
    uint64_t index = 0;
    if (columnCount() > 0) {
        uint64_t column = columnIndexAtPoint(QPointF(point.x(), std::max(0.0, visibleDocumentRect().y())));
        if (column == PLNotFound)
            column = columnCount() - 1;
        index = point.x() > rectForColumn(column).center().x() ? column + 1 : column;
    }
    addColumn(description, index);
    return true;
}
