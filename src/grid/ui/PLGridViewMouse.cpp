// Mouse handling of the grid: clicks, double clicks, the row-edge resize and the row strip's press, each a
// press/move/release state machine (no tracking loop of its own).

#include "controls/ui/PLTextView.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLClipView.h"
#include "grid/ui/PLColumnPropsController.h"
#include "grid/ui/PLGridView.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

// Clicks in cells

bool PLGridView::mouseDownInClipView(PLClipView* clipView, QMouseEvent* event)
{
    // A false answer tells the caller that the press was not taken, so any other button is left to
    // the clip view's side.
    if (event->button() != Qt::LeftButton)
        return false;
    // The event's position is relative to the clip view, while mouseDown works in document
    // coordinates: the scroll origin is added first.
    const QPointF point = clipView->boundsOrigin() + event->position();
    mouseDown(point, 1, PLKeys::modifiersFromQt(event->modifiers()));
    return true;
}

void PLGridView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        PLContentClientView::mousePressEvent(event);
        return;
    }
    // A press counts as one click. Qt sends a double click as press, release, then its own event,
    // so mouseDown runs with 1 before it runs with 2 for the same cell.
    mouseDown(documentPointFromWidget(event->position()), 1, PLKeys::modifiersFromQt(event->modifiers()));
}

void PLGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        PLContentClientView::mouseDoubleClickEvent(event);
        return;
    }
    mouseDown(documentPointFromWidget(event->position()), 2, PLKeys::modifiersFromQt(event->modifiers()));
}

// True means the command may go on: nothing is edited, the command belongs to the text editor
// itself, or the edit could be ended.
bool PLGridView::endEditingForCommand(PLCommandId command)
{
    // As a click elsewhere does: the text is stored, or refused with its message and the editor stays.
    return !isEditing() || PLCommands::isTextEditingCommand(command) || endEditingForClick();
}

// Returns false only when the typed text is refused; the editor then stays open and callers must
// drop the press before they change the selection or the focus.
bool PLGridView::endEditingForClick()
{
    if (m_currentTextCell && m_textObject) {
        QVariant value;
        QString error;
        if (!isEntryAcceptable(
                m_textObject->toPlainText(), &value, &error, uint64_t(m_focusedCell.y), uint64_t(m_focusedCell.x))) {
            beep();
            return false;
        }
        // The text is stored while the editor still holds it; abortEditing then closes the editor,
        // which is also the whole path when no text is being edited.
        validateEditing();
    }
    abortEditing();
    return true;
}

// Counts from one row height above the end of the content. With h 20, content 100 and y 130, (130
// - 80) / 20 is 2.5, so 3 rows. In a clip view 200 high, a y of 5000 is first cut to 300 and gives
// 11.
uint64_t PLGridView::rowsToAppendForDoubleClickAt(double y) const
{
    // Never divide by a row of no height, and never append more rows than the part of the visible area
    // below the last row holds: a click far below cannot ask for any number of rows.
    const double h = std::max<double>(1.0, double(scaledDefaultRowHeight()) - double(horizontalLineWidth()));
    const double content = double(rowsHeight());
    // The grid's widget covers only its rows; the area below them is its clip view's.
    const auto* clip = dynamic_cast<const PLClipView*>(parentWidget());
    const double visibleHeight = double(clip ? clip->height() : height());
    const double clampedY = std::min(std::floor(y), content + std::max(visibleHeight, h));
    const double rows = std::ceil((clampedY - (content - h)) / h);
    // The floor of 1 also keeps a negative quotient, from a y inside the rows, away from the
    // unsigned conversion, where it would be undefined.
    return uint64_t(std::max(1.0, rows));
}

// Each branch returns once it has used the press, so the order decides: the open editor first,
// then the area outside the cells, the double click, Shift, Command, a click on the cell that
// already has the focus, and last the plain move of the focus.
void PLGridView::mouseDown(const QPointF& point, int clickCount, const PLKeys::Modifiers& modifiers)
{
    // A press in the grid closes the column popover opened from its header.
    PLColumnPropsController::closeTransientPopover();
    if (isEditing()) {
        // A coordinate of -1 would turn into a huge index when cast to unsigned; the empty
        // rectangle contains no point, so such a press goes on to end the edit.
        const QRectF focused = m_focusedCell.x >= 0 && m_focusedCell.y >= 0
            ? rectForCellAtRow(uint64_t(m_focusedCell.y), uint64_t(m_focusedCell.x))
            : QRectF();
        // A press inside the edited cell belongs to that cell, and the editor stays open whether
        // or not the cell goes on tracking the mouse.
        if (m_currentTextCell && focused.contains(point)) {
            m_currentTextCell->setClickCount(clickCount);
            if (m_currentTextCell->trackMouse(point, focused))
                noteCellTrackingMouse(m_currentTextCell.get());
            return;
        }
        if (!endEditingForClick())
            return;
    } else {
        setFocus(Qt::MouseFocusReason);
    }

    const uint64_t row = rowIndexAtPoint(point);
    uint64_t column = columnIndexAtPoint(point);
    // Right of the last column, a row still takes the press: it goes to the current cell's column,
    // or to the last column when there is none. Without columns it stays PLNotFound and falls into
    // the next branch.
    if (point.x() > boundsWidth() && row != PLNotFound)
        column = m_currentCell.x >= 0 ? uint64_t(m_currentCell.x) : (columnCount() ? columnCount() - 1 : PLNotFound);

    if (row == PLNotFound || column == PLNotFound) {
        unselectAll();
        // Only a double click below the last row makes new rows. A row without a column, or a
        // single click, has done its work by clearing the selection.
        if (row != PLNotFound || clickCount != 2)
            return;
        // The count is read again after the insertion, and must not be zero: the last row's index
        // is taken as the count minus one.
        if (!addEntries(rowsToAppendForDoubleClickAt(point.y()), rowCount()) || rowCount() == 0)
            return;
        selectCellAtRow(int64_t(rowCount()) - 1, 0, false);
        if (selectFirstEditableCellOfFocusedRow())
            editColumn(m_focusedCell.x, m_focusedCell.y, nullptr, true);
        return;
    }

    const int64_t r = int64_t(row);
    const int64_t c = int64_t(column);
    if (clickCount == 2) {
        // A cell that is already the only one selected is just prepared again. Otherwise the focus
        // has to move first, and a refused move ends the double click before anything is edited or
        // added.
        if (m_focusedCell == PLGridCoord { c, r } && !m_selection.hasSeveralCells())
            initFocusedCell();
        else if (!moveFocusedCellToRow(r, c, false))
            return;
        PLTextGridCell* cell = dataCellAtIndex(uint64_t(m_focusedCell.x));
        const QRectF rect = rectForCellAtRow(uint64_t(m_focusedCell.y), uint64_t(m_focusedCell.x));
        if (cell)
            cell->setClickCount(clickCount);
        // noteCellTrackingMouse is called in both cases, with null when the cell did not take the
        // press. A true answer leaves the rest to the cell, so no editor opens.
        if (!cell || noteCellTrackingMouse(cell->trackMouse(point, rect) ? cell : nullptr) || !cell->isEditable())
            return;
        const PLRowInfo* info = rowInfoForRow(uint64_t(m_focusedCell.y));
        const bool made = !info || !info->entry;
        if (made) {
            const uint64_t entries = entryCount();
            // Rows are filled without a gap up to the clicked one: with 5 entries and a double
            // click on row 7, 7 - 5 + 1 = 3 entries are added from index 5. A row before the end
            // that has no entry gets none, and the test also keeps the subtraction from wrapping.
            if (uint64_t(m_focusedCell.y) < entries || !addEntries(uint64_t(m_focusedCell.y) - entries + 1, entries))
                return;
        }
        // An entry made for this edit shows its default value (a new resource's name) selected: what is
        // typed replaces it.
        if (shouldEditCellAtRow(uint64_t(m_focusedCell.y), uint64_t(m_focusedCell.x)))
            editColumn(m_focusedCell.x, m_focusedCell.y, nullptr, made);
        return;
    }

    // Shift is asked before Command, so it wins when both are held. With nothing selected there is
    // nothing to extend, and the press acts as a plain click.
    if (m_options.allowsMultipleSelection && modifiers.shift) {
        if (!m_selection.isEmpty())
            m_selection.shiftClickedCellAtRow(r, c);
        else
            moveFocusedCellToRow(r, c, false);
        return;
    }
    if (m_options.allowsMultipleSelection && modifiers.command) {
        m_selection.commandClickedCellAtRow(r, c);
        return;
    }
    // A second single click on the one selected cell opens it for editing; the first only brought
    // the focus. Any further selected cell, row or column makes the click a plain selection again.
    if (m_focusedCell == PLGridCoord { c, r } && m_selectedCells.count() <= 1 && m_selectedRows.isEmpty()
        && m_selectedCols.isEmpty()) {
        initFocusedCell();
        PLTextGridCell* cell = dataCellAtIndex(uint64_t(c));
        const QRectF rect = rectForCellAtRow(row, column);
        if (cell)
            cell->setClickCount(clickCount);
        if (!cell || noteCellTrackingMouse(cell->trackMouse(point, rect) ? cell : nullptr) || !cell->isEditable())
            return;
        // A click on an empty row does not edit: only a double click makes its entries.
        const PLRowInfo* info = rowInfoForRow(row);
        if (info && info->entry && shouldEditCellAtRow(row, column))
            editColumn(c, r, nullptr, false);
        return;
    }
    moveFocusedCellToRow(r, c, false);
}

// Resizing a row by its lower edge

void PLGridView::beginRowResize(uint64_t row)
{
    if (row >= rowCount())
        return;
    // A drag still running is undone before m_drag is overwritten, since its old height is kept
    // only there; otherwise its row would stay at the half-dragged height.
    cancelRowResize();
    cancelColResize();
    PLGridDrag::RowSizing resize;
    resize.row = row;
    // Kept in scaled units, like everything getRowHeight returns, so that the end and the cancel
    // can compare and restore it directly.
    resize.oldHeight = getRowHeight(row);
    resize.top = rectForRow(row).y();
    // The limits are places of the lower edge in the document, not heights: a top of 100 with
    // heights from 20 to 400 lets the edge move from 120 to 500.
    resize.minY = resize.top + double(getMinimunRowHeight(row));
    resize.maxY = resize.top + double(getMaximumRowHeight(row));
    m_drag = resize;
    // Has to follow the assignment to m_drag, because it writes the edges into the resize held
    // there.
    updateAutoscrollEdges();
    showCompanionCursor(indikatorView(), PLColumnDrag::ResizeCursor::UpDown);
    startAutoscrollTimer();
}

void PLGridView::startAutoscrollTimer()
{
    // The timer is made on first use and then kept, with the grid as its parent; stopping a resize
    // only stops it.
    if (!m_autoscrollTimer) {
        m_autoscrollTimer = new QTimer(this);
        m_autoscrollTimer->setInterval(AutoscrollInterval);
        // One resize runs at a time; each step answers only for its own.
        m_autoscrollTimer->callOnTimeout([this] {
            autoscrollRowResize();
            autoscrollColResize();
        });
    }
    m_autoscrollTimer->start();
}

// The edges are document coordinates and so hold for one scroll position only. They are read again
// when a resize begins and after each autoscroll step.
void PLGridView::updateAutoscrollEdges()
{
    auto* resize = std::get_if<PLGridDrag::RowSizing>(&m_drag);
    if (!resize)
        return;
    const QRectF visible = visibleDocumentRect();
    resize->upper = visible.y() + AutoscrollInset;
    resize->lower = visible.y() + visible.height() - AutoscrollInset;
}

// Both the mouse moves and the timer come through here. Past a limit the edge stays at it, and the
// cursor shows the one direction still open.
void PLGridView::applyRowResizeAt(double y)
{
    auto* resize = std::get_if<PLGridDrag::RowSizing>(&m_drag);
    if (!resize)
        return;
    double bottom = y;
    if (y < resize->minY) {
        bottom = resize->minY;
        resize->cursor = RowResizeCursor::DownOnly;
    } else if (y > resize->maxY) {
        bottom = resize->maxY;
        resize->cursor = RowResizeCursor::UpOnly;
    } else {
        resize->cursor = RowResizeCursor::UpDown;
    }
    // Copied out so that nothing below reads through the pointer: it points into m_drag and is
    // void as soon as the variant takes another state.
    const uint64_t row = resize->row;
    const double top = resize->top;
    const RowResizeCursor cursor = resize->cursor;
    showCompanionCursor(indikatorView(),
        cursor == RowResizeCursor::DownOnly     ? PLColumnDrag::ResizeCursor::DownOnly
            : cursor == RowResizeCursor::UpOnly ? PLColumnDrag::ResizeCursor::UpOnly
                                                : PLColumnDrag::ResizeCursor::UpDown);
    // The height is the edge less the row's top, rounded to a whole number: a top of 100 and an
    // edge at 137.6 give 38.
    const double height = std::clamp(bottom - top, double(getMinimunRowHeight(row)), double(getMaximumRowHeight(row)));
    setScaledCustomRowHeight(uint64_t(std::llround(height)), row, false);
}

void PLGridView::moveRowResize(const QPointF& gridWidgetPoint)
{
    auto* resize = std::get_if<PLGridDrag::RowSizing>(&m_drag);
    if (!resize)
        return;
    // Kept in widget coordinates, because a pointer at rest keeps its place in the widget while
    // the document scrolls under it.
    resize->lastWidgetY = gridWidgetPoint.y();
    const double y = documentPointFromWidget(gridWidgetPoint).y();
    applyRowResizeAt(y);
    // The state is looked up again rather than reused, since applying the height may have ended
    // the resize. Armed means that the pointer is outside the edges, and only then does the timer
    // scroll.
    if (auto* after = std::get_if<PLGridDrag::RowSizing>(&m_drag))
        after->armed = y < after->upper || y > after->lower;
}

void PLGridView::autoscrollRowResize()
{
    const auto* resize = std::get_if<PLGridDrag::RowSizing>(&m_drag);
    if (!resize || !resize->armed)
        return;
    // The view may have scrolled since the last move: the pointer's place in the document is read again.
    const double y = documentPointFromWidget(QPointF(0, resize->lastWidgetY)).y();
    QRectF visible = visibleDocumentRect();
    // Each step scrolls by half the distance past the edge, so it runs faster the further out the
    // pointer is: 40 beyond the lower edge moves the view by 20.
    if (y > resize->lower)
        visible.translate(0, (y - resize->lower) * 0.5);
    else if (y < resize->upper)
        visible.translate(0, (y - resize->upper) * 0.5);
    applyRowResizeAt(std::clamp(y, resize->minY, resize->maxY));
    setDocumentOrigin(QPointF(visible.x(), std::max(0.0, visible.y())));
    updateAutoscrollEdges();
}

PLGridView::RowResizeCursor PLGridView::rowResizeCursor() const
{
    const auto* resize = std::get_if<PLGridDrag::RowSizing>(&m_drag);
    return resize ? resize->cursor : RowResizeCursor::None;
}

// The one way out of a row resize, shared by the end and the cancel. Without a resize it returns
// nothing and leaves the timer alone, which a column resize may be using.
std::optional<PLGridDrag::RowSizing> PLGridView::stopRowResize()
{
    const auto* resize = std::get_if<PLGridDrag::RowSizing>(&m_drag);
    if (!resize)
        return std::nullopt;
    // A copy, because setting m_drag to Idle destroys the resize the pointer refers to. Callers
    // change heights only after that, so a nested call finds no resize to stop again.
    const PLGridDrag::RowSizing stopped = *resize;
    if (m_autoscrollTimer)
        m_autoscrollTimer->stop();
    m_drag = PLGridDrag::Idle {};
    showCompanionCursor(indikatorView(), PLColumnDrag::ResizeCursor::None);
    return stopped;
}

// The moves have already given the row its new height; what remains is to store it in the entry,
// and a drag that ends where it began stores nothing.
void PLGridView::endRowResize()
{
    const std::optional<PLGridDrag::RowSizing> stopped = stopRowResize();
    if (!stopped)
        return;
    const uint64_t height = getRowHeight(stopped->row);
    if (height != stopped->oldHeight)
        rowHeightChanged(height, stopped->oldHeight, stopped->row);
}

void PLGridView::cancelRowResize()
{
    const std::optional<PLGridDrag::RowSizing> stopped = stopRowResize();
    if (!stopped)
        return;
    // Back to where the drag began, without an undo step.
    if (getRowHeight(stopped->row) != stopped->oldHeight)
        setScaledCustomRowHeight(stopped->oldHeight, stopped->row, false);
}

// The two heights only tell whether anything changed. What is stored is the row's customRowHeight,
// which is unscaled, so the zoom never reaches the entry. A row without an entry has nowhere to
// keep it.
void PLGridView::rowHeightChanged(uint64_t newHeight, uint64_t oldHeight, uint64_t row)
{
    PLRowInfo* info = rowInfoForRow(row);
    if (!info || !info->entry || newHeight == oldHeight)
        return;
    const QString view = m_displayConfig ? m_displayConfig->name() : QString();
    info->entry->setCustomRowHeight(int64_t(info->customRowHeight), m_currentTableName, view, true, true);
}

void PLGridView::focusOutEvent(QFocusEvent* event)
{
    cancelRowResize();
    cancelColResize();
    // A pressed row is let go without collapsing the selection, which only a release does.
    if (pressedRowMove())
        m_drag = PLGridDrag::Idle {};
    PLContentClientView::focusOutEvent(event);
}

// The header and the row strip

void PLGridView::mouseDownInHeader(const QPointF& point, const PLKeys::Modifiers& modifiers, const QPoint& globalPos)
{
    // A press in the grid closes the column popover opened from its header.
    PLColumnPropsController::closeTransientPopover();
    if (isEditing() && !endEditingForClick())
        return;
    setFocus(Qt::MouseFocusReason);
    if (columnCount() == 0)
        return;
    uint64_t column = columnIndexAtPoint(point);
    if (column == PLNotFound) {
        // Just right of the last column is still its resize zone.
        column = columnCount() - 1;
        const QRectF last = rectForColumn(column);
        // This zone is 3 wide: with the last column ending at 180, an x from 180 up to but not
        // including 183 still counts as that column.
        if (point.x() < last.x() + last.width() || point.x() >= last.x() + last.width() + 3)
            return;
    }
    const QRectF rect = rectForColumn(column);
    if (m_options.allowsColSizing) {
        // A column's right edge resizes it, and its left edge resizes the one before. For a column
        // from 100 to 180, an x of 178 or more takes this column and one of 101 or less the
        // previous. This comes before the menu button and the selection, which would otherwise
        // take the press.
        if (point.x() >= rect.x() + rect.width() - 2) {
            resizeCol(column);
            return;
        }
        if (point.x() <= rect.x() + 1 && column > 0) {
            resizeCol(column - 1);
            return;
        }
    }
    if (m_currentHeaderBtnRect.contains(point)) {
        popUpColumnMenu(column, globalPos);
        return;
    }
    // A row of -1 marks a click on the header; the row strip marks its clicks with a column of -1
    // in the same way.
    m_clickedCell = PLGridCoord { int64_t(column), -1 };
    if (m_options.allowsColSelection)
        selectColAndTrackMouse(column, modifiers, point);
}

void PLGridView::mouseDownInIndikator(const QPointF& point, int clickCount, const PLKeys::Modifiers& modifiers)
{
    // A press in the grid closes the column popover opened from its header.
    PLColumnPropsController::closeTransientPopover();
    if (isEditing() && !endEditingForClick())
        return;
    setFocus(Qt::MouseFocusReason);
    const uint64_t row = rowIndexAtY(point.y());
    if (row == PLNotFound) {
        unselectAll();
        return;
    }
    const PLRowInfo* info = rowInfoForRow(row);
    // The empty rows take no click.
    if (!info || !info->entry)
        return;
    // What the row shows in the strip is asked first; only a press it does not take can resize or
    // select.
    if (mouseDownInIndikatorRow(row, point))
        return;
    const QRectF rect = rectForRow(row);
    if (m_options.allowsRowSizing) {
        // The lower edge resizes this row and the upper edge the row above. For a row from 40 to
        // 60, a y of 58 or more takes this row and one of 41 or less the previous; the first row
        // has none above it.
        if (point.y() >= rect.y() + rect.height() - 2) {
            beginRowResize(row);
            return;
        }
        if (point.y() <= rect.y() + 1 && row > 0) {
            beginRowResize(row - 1);
            return;
        }
    }
    m_clickedCell = PLGridCoord { -1, int64_t(row) };
    selectRowAndTrackMouse(row, clickCount, modifiers, point);
}

// Clears only the rows, the focus and the current cell. Selected columns and cells must be gone
// already, as selectRowAndTrackMouse sees to. selectionMoved comes last, when the whole state fits
// together.
void PLGridView::makeOnlySelectedRow(uint64_t row)
{
    m_selectedRows.clear();
    m_selectedRows.add(row);
    m_focusedCell = PLGridCoord {};
    m_currentCell = PLGridCoord {};
    m_focusedRow = -1;
    selectionMoved();
}

void PLGridView::selectRowAndTrackMouse(
    uint64_t row, int clickCount, const PLKeys::Modifiers& modifiers, const QPointF& point)
{
    if (!shouldSelectRow(row))
        return;
    m_oldFocusedRow = m_focusedRow;
    m_selectedCols.clear();
    m_selectedCells.clear();
    bool collapse = false;
    if (clickCount == 1 && m_options.allowsMultipleSelection && !m_selectedRows.isEmpty()
        && (modifiers.shift || modifiers.command)) {
        if (modifiers.shift) {
            // The range runs from the lowest selected row, not from the last one clicked, and adds
            // to what is selected. With row 3 lowest, a click on 6 adds 4 rows from 3, and a click
            // on 1 adds 3 rows from 1.
            const uint64_t first = m_selectedRows.firstIndex();
            const uint64_t from = std::min(first, row);
            m_selectedRows.addRange(from, std::max(first, row) - from + 1);
        } else if (m_selectedRows.contains(row)) {
            m_selectedRows.remove(row);
        } else {
            m_selectedRows.add(row);
        }
        m_focusedCell = PLGridCoord {};
        m_currentCell = PLGridCoord {};
        m_focusedRow = -1;
        selectionMoved();
    } else if (m_selectedRows.contains(row)) {
        // Kept for now, so that a multi-row selection can be dragged; a release collapses it.
        collapse = true;
    } else {
        makeOnlySelectedRow(row);
    }
    // Asked again because a Command click may just have taken the row out of the selection. The
    // pending collapse travels in m_drag until the release.
    if (clickCount == 1 && m_selectedRows.contains(row) && m_options.allowsRowMoving) {
        m_drag = PLGridDrag::RowMove { PLGridDrag::MovePhase::Pressed, collapse, row, point };
        return;
    }
    // No drag can start from here, so there is no release to wait for and the selection collapses
    // at once.
    if (collapse)
        makeOnlySelectedRow(row);
    if (clickCount == 2)
        doubleClickedRow(row);
}

void PLGridView::mouseDraggedInIndikator(const QPointF& point)
{
    if (isResizingRow()) {
        moveRowResize(widgetPointFromDocument(point));
        return;
    }
    const PLGridDrag::RowMove* press = pressedRowMove();
    if (!press)
        return;
    if (std::abs(point.x() - press->start.x()) > DragThreshold
        || std::abs(point.y() - press->start.y()) > DragThreshold) {
        // Going idle first means that the release after a drag finds no press and leaves a
        // selection of several rows as it is. The press pointer must not be used after this.
        m_drag = PLGridDrag::Idle {};
        moveRowWithEvent(point);
    }
}

void PLGridView::mouseUpInIndikator()
{
    if (isResizingRow()) {
        endRowResize();
        return;
    }
    const PLGridDrag::RowMove* press = pressedRowMove();
    if (!press)
        return;
    // Both values are read before m_drag is replaced, which ends the life of the press they belong
    // to.
    const bool collapse = press->collapseOnRelease;
    const uint64_t row = press->row;
    m_drag = PLGridDrag::Idle {};
    if (collapse)
        makeOnlySelectedRow(row);
}

void PLGridView::moveRowWithEvent(const QPointF&)
{
    // The drag of entries between rows and views builds on this answer; the plain grid refuses.
    if (m_selectedRows.isEmpty() || !shouldStartDraggingOfRowAtIndex(m_selectedRows.firstIndex()))
        return;
}

// The press and drag state

const PLGridDrag::RowMove* PLGridView::pressedRowMove() const
{
    // Null also while rows are already moving over the grid, so a release in that phase cannot
    // collapse the selection.
    const auto* move = std::get_if<PLGridDrag::RowMove>(&m_drag);
    return move && move->phase == PLGridDrag::MovePhase::Pressed ? move : nullptr;
}

const PLGridDrag::ColumnMove* PLGridView::pressedColumnMove() const
{
    const auto* move = std::get_if<PLGridDrag::ColumnMove>(&m_drag);
    return move && move->phase == PLGridDrag::MovePhase::Pressed ? move : nullptr;
}

bool PLGridView::isMovingRows() const
{
    const auto* move = std::get_if<PLGridDrag::RowMove>(&m_drag);
    return move && move->phase == PLGridDrag::MovePhase::OverGrid;
}

bool PLGridView::isMovingColumns() const
{
    const auto* move = std::get_if<PLGridDrag::ColumnMove>(&m_drag);
    return move && move->phase == PLGridDrag::MovePhase::OverGrid;
}

// Turning it off resets m_drag only if rows are moving, so a resize or a column move is left
// alone. Turning it on replaces whatever state was there.
void PLGridView::setMovingRows(bool moving)
{
    if (moving == isMovingRows())
        return;
    if (moving)
        m_drag = PLGridDrag::RowMove { PLGridDrag::MovePhase::OverGrid, false, 0, {} };
    else
        m_drag = PLGridDrag::Idle {};
}

void PLGridView::setMovingColumns(bool moving)
{
    if (moving == isMovingColumns())
        return;
    // The column and the start point stay empty: pressedColumnMove hands out only the Pressed
    // phase, so they are not read as a press.
    if (moving)
        m_drag = PLGridDrag::ColumnMove { PLGridDrag::MovePhase::OverGrid, false, 0, {} };
    else
        m_drag = PLGridDrag::Idle {};
}
