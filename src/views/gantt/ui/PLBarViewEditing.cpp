// PLBarView: editing bars with the mouse (hover, clicks, the move, resize, progress and link drags).

#include "grid/ui/PLGridView.h"
#include "inspectors/ui/PLLinkPropsViewController2.h"
#include "inspectors/ui/PLLinkPropsViewController3.h"
#include "inspectors/ui/PLTaskPropsViewController.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLKeys.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/PLBarEditingInfo.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLDraggingInfoViewController.h"
#include "views/gantt/ui/PLLinkInfoViewController.h"
#include "views/gantt/ui/PLTrackingInfoViewController.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace {

// Draws the SVG at 24 by 24; the hot spot counts in that size, so 12, 12 is the middle of the
// picture.
QCursor imageCursor(const QString& name, int hotX, int hotY)
{
    return QCursor(QIcon(QStringLiteral(":/images/%1.svg").arg(name)).pixmap(QSize(24, 24)), hotX, hotY);
}

QCursor cursorFor(PLBarCursor cursor)
{
    switch (cursor) {
    case PLBarCursor::Arrow:
        return Qt::ArrowCursor;
    case PLBarCursor::Move:
        return imageCursor(QStringLiteral("PLMoveCursor"), 12, 12);
    case PLBarCursor::Link:
        return imageCursor(QStringLiteral("PLLinkCursor"), 3, 12);
    case PLBarCursor::TrackLeft:
        return imageCursor(QStringLiteral("PLTrackLeftCursor"), 12, 12);
    case PLBarCursor::TrackRight:
        return imageCursor(QStringLiteral("PLTrackRightCursor"), 12, 12);
    case PLBarCursor::TrackLeftRight:
        return imageCursor(QStringLiteral("PLTrackLeftRightCursor"), 12, 12);
    case PLBarCursor::ResizeLeftRight:
        return Qt::SizeHorCursor;
    case PLBarCursor::ResizeRight:
        return imageCursor(QStringLiteral("PLResizeRightCursor"), 6, 12);
    case PLBarCursor::ResizeUpDown:
        return Qt::SizeVerCursor;
    }
    // The switch has no default, so a compiler can warn when a new cursor lacks its case; this
    // return covers values outside the enumeration.
    return Qt::ArrowCursor;
}

// ShortcutOverride is included because Qt sends it ahead of a shortcut: a key accepted at that
// stage is delivered as a plain key press instead of triggering the shortcut.
bool isKeyEvent(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

} // namespace

// Hover

void PLBarView::setBarCursor(PLBarCursor cursor)
{
    // Hovering and dragging call this on nearly every mouse move; without the test the cursor's
    // picture would be rendered anew each time.
    if (cursor == m_barCursor)
        return;
    m_barCursor = cursor;
    // Arrow removes the view's own cursor, which lets the parent widget's cursor apply again.
    if (cursor == PLBarCursor::Arrow)
        unsetCursor();
    else
        setCursor(cursorFor(cursor));
}

// Gives the row's layout, computing it when m_layout does not hold it yet. Null means that the row
// has no task or that the layout pass produced nothing for it, so callers have to test the result.
const PLBarLayout* PLBarView::rowLayout(uint64_t row)
{
    if (!m_rows.taskAtRow(row))
        return nullptr;
    if (const PLBarLayout* layout = m_layout.layoutForRow(row))
        return layout;
    m_layout.setViewSpan(0, documentSize().width());
    const double top = m_rows.rowOriginY(row);
    // The span begins and ends at the row's top, which keeps the layout pass to this spot instead
    // of the whole chart.
    m_layout.layoutRowsInSpan(top, top);
    return m_layout.layoutForRow(row);
}

// Only the row's height and bar style matter for a drag; the rectangle starts at 0 and has no
// width, to match layouts that know nothing of the row's place in the document.
PLBarDrag::Place PLBarView::placeForRow(uint64_t row)
{
    // The chart keeps its layouts relative to the row's top.
    return { &m_layout.bars(), QRectF(0, 0, 0, m_rows.rowHeight(row)), m_rows.barStyleAtRow(row) };
}

// Forgets the hovered bar and its tracking rectangle, so that pressAt finds no bar to drag until
// hoverAt sets them again. With redisplay false the old bar is not redrawn.
void PLBarView::clearHover(bool redisplay)
{
    if (m_hoverRow == PLNotFound)
        return;
    if (redisplay) {
        // The margins of 20 and 6 are the same as in hoverAt, so what was redrawn when the hover
        // began is redrawn when it ends.
        if (const PLBarLayout* layout = m_layout.layoutForRow(m_hoverRow))
            updateDocumentRect(
                layout->displayRect.translated(0, m_rows.rowOriginY(m_hoverRow)).adjusted(-20, -6, 20, 6));
    }
    m_hoverRow = PLNotFound;
    m_currentTrackingRect = QRectF();
}

// Starts from a clean hover state: whatever bar or popover remained from the pointer's last stay
// is dropped, and the next move finds the bar afresh.
void PLBarView::enterEvent(QEnterEvent* event)
{
    clearHover(false);
    hideTaskInfo();
    showLinkInfo(nullptr, {});
    PLContentClientView::enterEvent(event);
}

void PLBarView::leaveEvent(QEvent* event)
{
    // A drag may leave the view while the mouse is grabbed; its cursor and state then belong to
    // the drag and stay as they are.
    if (m_mouse.stage == MouseDragStage::None) {
        clearHover(true);
        setBarCursor(PLBarCursor::Arrow);
        m_linkHoverTimer->stop();
        hideTaskInfo();
        showLinkInfo(nullptr, {});
    }
    PLContentClientView::leaveEvent(event);
}

// Looks for a link under a resting pointer. It does nothing while a drag runs or a link is already
// highlighted; hoverAt lets go of the old link before another can be found.
void PLBarView::highlightLinkAtPoint(const QPointF& point)
{
    m_linkHoverTimer->stop();
    if (m_mouse.stage != MouseDragStage::None || m_state.highlightedLink)
        return;
    PLLink* link = m_layout.linkAtPoint(point);
    if (!link)
        return;
    m_state.highlightedLink = link;
    // A link without an extent in the layout has no area to redraw, but its information is shown
    // all the same.
    if (const PLLinkExtent* extent = m_layout.extentForLink(link))
        updateDocumentRect(m_layout.linkFrame(*extent).adjusted(-2, -2, 2, 2));
    hideTaskInfo();
    showLinkInfo(link, point);
}

// Follows the pointer when no drag runs. The highlighted link is settled first, then the tests
// narrow down from the timescale range to the visible area, the row, its task and finally the bar;
// the first that fails clears the hover. Row and tracking rectangle found here are what pressAt
// later starts a drag from.
void PLBarView::hoverAt(const QPointF& point)
{
    // Stopped on each move and started again below, so the timer runs out only when the pointer
    // rests.
    m_linkHoverTimer->stop();
    // Another window of the program is in front: its pointer is not ours to follow.
    if (QApplication::activeWindow() && window() && !window()->isActiveWindow())
        return;

    // The highlighted link lets go when the pointer leaves its path; else the pointer's rest may find one.
    if (const PLLink* highlighted = m_state.highlightedLink) {
        // The extent is missing when the layout no longer knows the link; the highlight is then
        // dropped without a redraw.
        const PLLinkExtent* extent = m_layout.extentForLink(highlighted);
        if (!extent || m_layout.linkAtPoint(point) != highlighted) {
            m_state.highlightedLink = nullptr;
            if (extent)
                updateDocumentRect(m_layout.linkFrame(*extent).adjusted(-2, -2, 2, 2));
            showLinkInfo(nullptr, {});
        }
    } else {
        m_linkHoverPoint = point;
        m_linkHoverTimer->start();
    }

    // For places outside the chart's live area. The cursor goes back to the arrow only when a bar
    // was hovered.
    const auto offBars = [this] {
        if (m_hoverRow != PLNotFound)
            setBarCursor(PLBarCursor::Arrow);
        clearHover(true);
        hideTaskInfo();
    };
    if (m_displayConfig && m_displayConfig->useCustomTimelineRange()) {
        const double x0 = m_timelineView->posForDate(m_displayConfig->customTimelineStartDateForCurrentUnit());
        const double x1 = m_timelineView->posForDate(m_displayConfig->customTimelineFinishDateForCurrentUnit());
        // With a custom timeline range, bars react only between its start and finish positions,
        // both edges included.
        if (point.x() < x0 || point.x() > x1) {
            offBars();
            return;
        }
    }
    if (!visibleDocumentRect().contains(point) || !m_tableView) {
        offBars();
        return;
    }
    const uint64_t row = m_tableView->rowIndexAtY(point.y());
    if (row == PLNotFound) {
        clearHover(true);
        setBarCursor(PLBarCursor::Arrow);
        hideTaskInfo();
        return;
    }
    PLTask* task = m_rows.taskAtRow(row);
    // Each of these means that the row shows no bar, so it is treated like empty ground.
    if (!task || task->isNull() || task->hideBar() || !task->shouldShowBar()) {
        clearHover(true);
        setBarCursor(PLBarCursor::Arrow);
        hideTaskInfo();
        return;
    }
    const PLBarLayout* layout = rowLayout(row);
    if (!layout)
        return;
    const double origin = m_rows.rowOriginY(row);
    // Layouts count from the row's top: a point at y 130 in a row that starts at 120 becomes y 10.
    const QPointF local = point - QPointF(0, origin);
    const QRectF hoverArea = barHoverArea(*layout);
    if (!hoverArea.contains(local)) {
        clearHover(true);
        setBarCursor(PLBarCursor::Arrow);
        hideTaskInfo();
        return;
    }
    if (row != m_hoverRow) {
        // The old bar has to be cleared first, because clearHover finds the area to redraw through
        // the old m_hoverRow.
        clearHover(true);
        m_hoverRow = row;
        // Kept in document coordinates, since pressAt compares it with the point of the press
        // before it knows any row offset.
        m_currentTrackingRect = hoverArea.translated(0, origin);
        updateDocumentRect(layout->displayRect.translated(0, origin).adjusted(-20, -6, 20, 6));
        // Onto another bar: its information shows after the rest, or moves there at once when shown.
        if (!m_state.highlightedLink)
            showLinkInfo(nullptr, {});
        showTaskInfoForRow(row);
    }
    // Set on each move within the bar too, as the cursor depends on which part of the bar lies
    // under the pointer.
    setBarCursor(barHoverCursor(*layout, *task, local));
}

// Clicks

void PLBarView::mousePressEvent(QMouseEvent* event)
{
    // A second button during a drag takes its ground away.
    if (m_mouse.stage != MouseDragStage::None) {
        cancelCurrentTracking();
        event->accept();
        return;
    }
    // Other buttons are left to the base class and touch neither the selection nor a drag.
    if (event->button() != Qt::LeftButton) {
        PLContentClientView::mousePressEvent(event);
        return;
    }
    pressAt(documentPointFromWidget(event->position()), event->modifiers());
    event->accept();
}

// A press first acts on the sheet's selection and then, without Shift or Command, may start a drag
// on the hovered bar. The modifiers change the selection and return early when the row has an
// entry; a press on an empty row counts as a plain one.
void PLBarView::pressAt(const QPointF& point, Qt::KeyboardModifiers qtModifiers)
{
    PLGridView* sheet = m_tableView;
    if (!sheet)
        return;
    const uint64_t row = sheet->rowIndexAtY(point.y());
    // The focused column is kept so that a press in the chart changes only the row; a negative
    // column becomes 0.
    const int64_t column = std::max<int64_t>(sheet->focusedCell().x, 0);
    sheet->setFocus(Qt::MouseFocusReason);
    if (row == PLNotFound) {
        sheet->unselectAll();
        return;
    }
    const PLKeys::Modifiers modifiers = PLKeys::modifiersFromQt(qtModifiers);
    PLGridSelection& selection = sheet->selection();
    const bool hasEntry = sheet->entryAtIndex(row) != nullptr;
    if (hasEntry && modifiers.shift) {
        if (selection.rows.isEmpty() && selection.cells.isEmpty()) {
            selection.selectRow(row, false);
            return;
        }
        // Selected cells are first turned into a row selection at the focused cell's row, which
        // then serves as the start of the range.
        if (!selection.cells.isEmpty())
            selection.selectRow(uint64_t(std::max<int64_t>(sheet->focusedCell().y, 0)), false);
        // The range is counted from the first selected row in either direction: with row 4
        // selected, a press on row 7 adds rows 4 to 7, and a press on row 2 adds rows 2 to 4.
        const uint64_t first = selection.rows.isEmpty() ? row : selection.rows.firstIndex();
        for (uint64_t r = std::min(first, row); r <= std::max(first, row); ++r)
            selection.selectRow(r, true);
        return;
    }
    if (hasEntry && modifiers.command) {
        // Command toggles: a selected row is taken out, another one is added to those already
        // selected.
        if (selection.rows.contains(row)) {
            selection.unselectRow(row);
            return;
        }
        if (!selection.cells.isEmpty())
            selection.selectRow(uint64_t(std::max<int64_t>(sheet->focusedCell().y, 0)), false);
        selection.selectRow(row, true);
        return;
    }
    sheet->moveFocusedCellToRow(int64_t(row), column, false);
    // A drag can start only from a bar that hoverAt has found, and only inside its hover area.
    // Elsewhere the press has done its work by moving the focused cell.
    if (m_hoverRow == PLNotFound || !m_currentTrackingRect.contains(point))
        return;
    PLTask* task = m_rows.taskAtRow(m_hoverRow);
    const PLBarLayout* layout = task ? rowLayout(m_hoverRow) : nullptr;
    if (!layout)
        return;
    // A fresh record clears the target, the dirty area and the autoscroll flag of the last drag.
    // Row and task are stored in it because clearHover below resets m_hoverRow.
    m_mouse = MouseDrag();
    m_mouse.row = m_hoverRow;
    m_mouse.task = task;
    m_mouse.press = m_mouse.last = point;
    const QPointF local = point - QPointF(0, m_rows.rowOriginY(m_hoverRow));
    // Progress and duration have one meaning and begin at once. On the middle of the bar a press
    // can become a move or a link, so the decision waits for the pointer's first steps.
    switch (barHitAreaForPoint(*layout, *task, local)) {
    case PLBarHitArea::Progress:
        clearHover(true);
        startBarDrag(PLBarDrag::Kind::Progress);
        break;
    case PLBarHitArea::MoveOrLink:
        m_mouse.stage = MouseDragStage::Deciding;
        // Tracking already runs while the drag is undecided, so Escape, a lost window or a change
        // of the model can end it at this stage too.
        beginTracking();
        break;
    case PLBarHitArea::Duration:
        clearHover(true);
        startBarDrag(PLBarDrag::Kind::Resize);
        break;
    case PLBarHitArea::None:
        break;
    }
}

// Tries the link under the pointer first, then the row's entry. Unlike Qt's default it does not
// pass on to mousePressEvent, so the second press starts no drag. The event is accepted in every
// case and does not travel to the parent.
void PLBarView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_tableView || m_mouse.stage != MouseDragStage::None) {
        event->accept();
        return;
    }
    const QPointF point = documentPointFromWidget(event->position());
    if (editLinkAtPoint(point)) {
        event->accept();
        return;
    }
    const uint64_t row = m_tableView->rowIndexAtY(point.y());
    if (row != PLNotFound && m_tableView->entryAtIndex(row)) {
        // The cell moves before the inspector opens, so that the row that was clicked is the
        // selected one by then.
        m_tableView->moveFocusedCellToRow(int64_t(row), std::max<int64_t>(m_tableView->focusedCell().x, 0), false);
        if (PLContentViewInterface* content = contentView())
            content->showInspectorForEntryType(QStringLiteral("PLTask"));
    }
    event->accept();
}

// The drags

void PLBarView::beginTracking()
{
    // Numbers the drags. A cancel put off by drag 7 finds 8 in this counter if a new drag has
    // begun meanwhile, and does nothing.
    ++m_dragGeneration;
    grabMouse();
    // The filter sits on the application because pressAt gave the focus to the sheet: key events
    // during the drag go there and not to this view.
    qApp->installEventFilter(this);
    m_autoscrollTimer->start();
    m_linkHoverTimer->stop();
    // A change of the model while a drag runs would meet the temporary state: the drag gives up. The end of
    // the document or a new project takes the chart away (setDocument, viewWillHide) and ends it there.
    if (PLDocumentInterface* document = this->document()) {
        for (const QString& name : { PLTaskDidChange, PLNumberOfTasksDidChange, PLLinksDidChange, CalendarsDidChange,
                 PLProjectInfoDidChange, PLAssignmentDidChange, PLNumberOfAssignmentsDidChange }) {
            m_dragObservers.push_back(PLNotificationCenter::defaultCenter().observe(
                name, document, [this, generation = m_dragGeneration](const PLNotification&) {
                    // Later, outside the model's delivery; only this drag, not one begun since.
                    QTimer::singleShot(0, this, [this, generation] {
                        if (generation == m_dragGeneration)
                            cancelCurrentTracking();
                    });
                }));
        }
    }
}

// Takes back what beginTracking set up. The stage is not touched, so each caller has to set it to
// None itself.
void PLBarView::endTracking()
{
    m_dragObservers.clear();
    m_autoscrollTimer->stop();
    qApp->removeEventFilter(this);
    releaseMouse();
}

// Begins a move, resize or progress drag, either straight from the press or out of the Deciding
// stage. If the task, the project or the drag itself refuses, everything returns to the state
// without a drag.
void PLBarView::startBarDrag(PLBarDrag::Kind kind)
{
    PLTask* task = m_mouse.task;
    // Read before the stage changes: it tells whether beginTracking has already run, so that the
    // failure path ends only what was started and tracking is not begun twice.
    const bool wasTracking = m_mouse.stage == MouseDragStage::Deciding;
    if (!task || !m_project
        || !m_mouse.bar.begin(kind, *task, placeForRow(m_mouse.row), m_timelineView->timeline(), m_mouse.press.x(),
            m_project->startDate())) {
        if (wasTracking)
            endTracking();
        m_mouse.stage = MouseDragStage::None;
        setBarCursor(PLBarCursor::Arrow);
        return;
    }
    m_mouse.stage = MouseDragStage::Bar;
    // The bar's information would cover the drag's own popover and tell the values from before the drag.
    closeTaskInfoAtOnce();
    if (!wasTracking)
        beginTracking();
    setBarCursor(m_mouse.bar.cursor());
    if (kind == PLBarDrag::Kind::Progress)
        PLTrackingInfoViewController::sharedController()->showRelativeToTaskInRow(m_mouse.row, this);
    else
        PLDraggingInfoViewController::sharedController()->showRelativeToTaskInRow(
            m_mouse.row, this, m_mouse.bar.proposal());
    redisplayDragRow();
}

// Reached from the Deciding stage, where tracking already runs; hence it calls no beginTracking,
// but has to end tracking when it refuses. A hammock task cannot be the source of a link.
void PLBarView::startLinkDrag()
{
    PLTask* task = m_mouse.task;
    if (!task || task->taskMode() == PLTaskMode::Hammock) {
        endTracking();
        m_mouse.stage = MouseDragStage::None;
        setBarCursor(PLBarCursor::Arrow);
        return;
    }
    m_mouse.stage = MouseDragStage::Link;
    closeTaskInfoAtOnce();
    const PLBarLayout* layout = rowLayout(m_mouse.row);
    // The tracking rectangle in document coordinates, as the link's type and the area to redraw
    // are later worked out from it. Without a layout it stays empty.
    m_mouse.sourceRect = layout ? layout->trackingRect.translated(0, m_rows.rowOriginY(m_mouse.row)) : QRectF();
    setBarCursor(PLBarCursor::Link);
    m_state.isLinking = true;
    m_state.linkStartLocation = m_state.linkMouseLocation = m_mouse.press;
    PLLinkInfoViewController::sharedController()->showRelativeToTaskInRow(m_mouse.row, this, m_mouse.press);
}

// Without a drag a move only hovers; with one, the same point drives the drag.
void PLBarView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = documentPointFromWidget(event->position());
    if (m_mouse.stage == MouseDragStage::None) {
        hoverAt(point);
        return;
    }
    dragTo(point);
    event->accept();
}

void PLBarView::dragTo(const QPointF& point)
{
    // Stored in each stage, because the autoscroll timer continues from this point when no further
    // mouse event comes.
    m_mouse.last = point;
    switch (m_mouse.stage) {
    case MouseDragStage::None:
        return;
    case MouseDragStage::Deciding: {
        const bool summary = m_mouse.task && m_mouse.task->summary();
        // Undecided keeps waiting for the next move. The other answers leave this stage: a link or
        // a move begins, or the press comes to nothing.
        switch (barPressDecision(m_mouse.press, point, summary, false)) {
        case PLBarPressDecision::Undecided:
            return;
        case PLBarPressDecision::Link:
            clearHover(true);
            startLinkDrag();
            break;
        case PLBarPressDecision::Move:
            clearHover(true);
            startBarDrag(PLBarDrag::Kind::Move);
            break;
        case PLBarPressDecision::Nothing:
            endTracking();
            m_mouse.stage = MouseDragStage::None;
            setBarCursor(PLBarCursor::Arrow);
            return;
        }
        // The stage is read again because the start may have refused and set it to None. If the
        // drag did begin, the same point is used for its first step, so the way already covered is
        // not lost.
        if (m_mouse.stage == MouseDragStage::Bar)
            stepBarDrag();
        else if (m_mouse.stage == MouseDragStage::Link)
            stepLinkDrag();
        return;
    }
    case MouseDragStage::Bar:
        stepBarDrag();
        return;
    case MouseDragStage::Link:
        stepLinkDrag();
        return;
    }
}

// Redraws the row over the whole visible width, as the dragged bar may have been anywhere along
// it, with one unit more above and below for lines on the row's edge.
void PLBarView::redisplayDragRow()
{
    const QRectF row = m_layout.rowRect(m_mouse.row);
    const QRectF dirty(visibleDocumentRect().x(), row.y() - 1, visibleDocumentRect().width(), row.height() + 2);
    m_lastDragDirty = dirty;
    updateDocumentRect(dirty);
}

// Tells the open popover about the drag. Progress sends only the row; move and resize also send
// the proposed start, finish and duration, which the model does not have before the commit.
void PLBarView::postBarDragInfo()
{
    QVariantMap info { { QStringLiteral("RowInfo"), QVariant::fromValue<qulonglong>(m_mouse.row) } };
    if (m_mouse.bar.kind() == PLBarDrag::Kind::Progress) {
        PLNotificationCenter::defaultCenter().post(PLTrackingInfoDidChange, this, info);
        return;
    }
    const PLDateData& proposal = m_mouse.bar.proposal();
    info.insert(QStringLiteral("StartDate"), QVariant::fromValue<qlonglong>(proposal.start));
    info.insert(QStringLiteral("FinishDate"), QVariant::fromValue<qlonglong>(proposal.finish));
    info.insert(QStringLiteral("Duration"), QVariant::fromValue<qlonglong>(proposal.duration));
    PLNotificationCenter::defaultCenter().post(PLDraggingInfoDidChange, this, info);
}

void PLBarView::stepBarDrag()
{
    // The drag takes the new position even when the pointer is outside the visible area; only the
    // redraw and the message are skipped then.
    const bool changed = m_mouse.bar.dragTo(m_mouse.last.x());
    const QRectF visible = visibleDocumentRect();
    // From here on autoscrollTick scrolls, redraws and posts, until a move brings the pointer back
    // between the edges.
    m_mouse.autoscrolling = m_mouse.last.x() < visible.left() || m_mouse.last.x() > visible.right();
    if (m_mouse.autoscrolling)
        return;
    setBarCursor(m_mouse.bar.cursor());
    if (!changed)
        return;
    redisplayDragRow();
    postBarDragInfo();
}

void PLBarView::stepLinkDrag()
{
    const QPointF point = m_mouse.last;
    // The area only grows during the drag, so each redraw also wipes the places where the rubber
    // band was before.
    m_mouse.dirty = m_mouse.dirty.united(m_mouse.sourceRect.united(QRectF(point, QSizeF(1, 1))));
    if (!visibleDocumentRect().contains(point)) {
        m_mouse.autoscrolling = true;
        return;
    }
    m_mouse.autoscrolling = false;
    setBarCursor(PLBarCursor::Link);
    const uint64_t row = m_tableView ? m_tableView->rowIndexAtY(point.y()) : PLNotFound;
    if (row != PLNotFound && row != m_mouse.row) {
        PLTask* task = m_rows.taskAtRow(row);
        const PLBarLayout* layout = task ? rowLayout(row) : nullptr;
        // Emptied before the row is tested, so a row without a bar, or one that does not accept
        // the link, does not keep the target found earlier.
        m_mouse.target = nullptr;
        if (layout) {
            m_mouse.targetRect = layout->trackingRect.translated(0, m_rows.rowOriginY(row));
            if (acceptsLinkTarget(task, m_mouse.targetRect, point)) {
                m_mouse.target = task;
                m_mouse.dirty = m_mouse.dirty.united(m_mouse.targetRect);
            }
        }
    }
    QVariantMap info { { QStringLiteral("SourcePoint"), m_mouse.press }, { QStringLiteral("TargetPoint"), point },
        { QStringLiteral("SourceRect"), m_mouse.sourceRect }, { QStringLiteral("TargetRect"), m_mouse.targetRect },
        { QStringLiteral("Predecessor"), QVariant::fromValue<void*>(m_mouse.task) } };
    // The key is present only when a task has accepted the link; the other entries are sent with
    // each step.
    if (m_mouse.target)
        info.insert(QStringLiteral("Successor"), QVariant::fromValue<void*>(m_mouse.target));
    PLNotificationCenter::defaultCenter().post(PLLinkingInfoDidChange, this, info);
    m_state.linkMouseLocation = point;
    // The rubber band's pen and the target's outline reach a little past the rectangles.
    m_lastDragDirty = m_mouse.dirty.adjusted(-3, -3, 3, 3);
    updateDocumentRect(m_lastDragDirty);
}

// Scrolls chart and header together and keeps the origin inside the document. With a document 2000
// wide and 800 visible the limit is 1200, so from 1190 a step of 30 arrives at 1200.
void PLBarView::scrollByDuringDrag(const QPointF& delta)
{
    const QPointF before = documentOrigin();
    // std::clamp needs a lower bound that is not above the upper one; the 0 holds that for a
    // document smaller than the visible area.
    const double widest = std::max(0.0, documentSize().width() - visibleDocumentRect().width());
    const double highest = std::max(0.0, documentSize().height() - visibleDocumentRect().height());
    setDocumentOrigin(
        QPointF(std::clamp(before.x() + delta.x(), 0.0, widest), std::clamp(before.y() + delta.y(), 0.0, highest)));
    m_timelineView->setDocumentOrigin(QPointF(documentOrigin().x(), 0));
    // The pointer stays where it is on the screen: in the document it moved with the scroll.
    m_mouse.last += documentOrigin() - before;
}

// Carries a drag on while the pointer rests outside the visible area, where no mouse events come.
// The flag is set by stepBarDrag and stepLinkDrag; without it the tick does nothing.
void PLBarView::autoscrollTick()
{
    if (!m_mouse.autoscrolling)
        return;
    const QRectF visible = visibleDocumentRect();
    const QRectF bounds(QPointF(0, 0), documentSize());
    if (m_mouse.stage == MouseDragStage::Bar) {
        // Dates may move past the end of the timescale, so move and resize may add columns; a
        // progress drag may not.
        const bool mayWiden = m_mouse.bar.kind() != PLBarDrag::Kind::Progress;
        const PLBarAutoscrollStep step = barAutoscrollStep(m_mouse.last.x(), visible.left(), visible.right(),
            bounds.left(), bounds.right(), mayWiden, m_timelineView->columnWidth());
        // The timescale gains a column and the chart follows it, so that the header draws the new column too.
        if (step.widen)
            m_timelineView->addColumnAtEnd();
        // Widening comes first: scrollByDuringDrag asks for the document's size anew and can then
        // scroll into the added column.
        if (step.dx != 0)
            scrollByDuringDrag(QPointF(step.dx, 0));
        // After the scroll, since that has shifted m_mouse.last; the bar follows the pointer's new
        // place in the document.
        m_mouse.bar.dragTo(m_mouse.last.x());
        redisplayDragRow();
        postBarDragInfo();
        return;
    }
    if (m_mouse.stage == MouseDragStage::Link) {
        scrollByDuringDrag(linkAutoscrollStep(m_mouse.last, visible, bounds));
        // Scrolling shifts the whole picture, so the chart is redrawn completely instead of by the
        // collected area.
        update();
    }
}

void PLBarView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_mouse.stage == MouseDragStage::None) {
        PLContentClientView::mouseReleaseEvent(event);
        return;
    }
    // Released before a direction was clear: it was a plain click, and the selection made in
    // pressAt is its whole effect.
    if (m_mouse.stage == MouseDragStage::Deciding) {
        endTracking();
        m_mouse.stage = MouseDragStage::None;
        setBarCursor(PLBarCursor::Arrow);
    } else {
        endMouseDrag(false);
    }
    event->accept();
}

// Can be called in any stage and does nothing without a drag, which lets hideEvent, the event
// filter and the delayed model notice call it without a test of their own.
void PLBarView::cancelCurrentTracking()
{
    switch (m_mouse.stage) {
    case MouseDragStage::None:
        return;
    case MouseDragStage::Deciding:
        endTracking();
        m_mouse.stage = MouseDragStage::None;
        setBarCursor(PLBarCursor::Arrow);
        return;
    case MouseDragStage::Bar:
    case MouseDragStage::Link:
        endMouseDrag(true);
        return;
    }
}

void PLBarView::endMouseDrag(bool cancelled)
{
    // The stage is None before anything else happens, so a cancel that arrives while the popover
    // closes or the model changes finds no drag and returns.
    const MouseDragStage stage = std::exchange(m_mouse.stage, MouseDragStage::None);
    // The observers go before the commit; otherwise the change of the task made by the commit
    // would be taken for a foreign one.
    endTracking();
    setBarCursor(PLBarCursor::Arrow);
    if (stage == MouseDragStage::Bar) {
        if (m_mouse.bar.kind() == PLBarDrag::Kind::Progress)
            PLTrackingInfoViewController::sharedController()->close();
        else
            PLDraggingInfoViewController::sharedController()->close();
        if (cancelled) {
            m_mouse.bar.cancel();
            redisplayDragRow();
            return;
        }
        const uint64_t row = m_mouse.row;
        // The rectangle is taken before the commit, from the layout as it stood at the end of the
        // drag.
        if (const PLBarLayout* layout = m_layout.layoutForRow(row))
            m_rectForPopover = layout->barRect.translated(0, m_rows.rowOriginY(row));
        std::weak_ptr<bool> alive = m_alive;
        PLTask* task = m_mouse.task;
        // The answer may come later, even after the view has gone. The callback therefore holds a
        // weak pointer and touches the view only while that is alive.
        m_mouse.bar.commit([this, alive, task, row](bool) {
            if (alive.expired())
                return;
            // The model's answer, whatever it was, is what the row shows now.
            m_layout.invalidateTask(task);
            const QRectF rowRect = m_layout.rowRect(row);
            // Redrawn over the document's full width, because the bar may now stand far from where
            // the drag left it.
            updateDocumentRect(QRectF(0, rowRect.y() - 1, documentSize().width(), rowRect.height() + 2));
        });
        return;
    }
    if (stage != MouseDragStage::Link)
        return;
    PLLinkInfoViewController* info = PLLinkInfoViewController::sharedController();
    // Asked before close(), as it decides below whether the type comes from the popover.
    const bool shown = info->isShown();
    info->close();
    m_state.isLinking = false;
    update();
    // Without a target the release just ends the rubber band; the project is not touched.
    if (cancelled || !m_mouse.target || !m_project)
        return;
    // The type shown in the popover is used when it was open. Otherwise it is worked out from
    // where the press and the release lie on the two bars.
    const PLLinkType type = shown
        ? info->linkType()
        : linkTypeForDrag(m_mouse.press, m_mouse.sourceRect, true, m_mouse.last, m_mouse.targetRect);
    if (PLContentViewInterface* content = contentView())
        content->setActiveView(this);
    m_rectForPopover = m_layout.barRectForRow(m_rows.rowForTask(m_mouse.target));
    // The task pressed first is the predecessor and the target the successor, as in the messages
    // of stepLinkDrag.
    m_project->linkTask(m_mouse.task, m_mouse.target, type);
}

// Keys and lost ground during a drag

bool PLBarView::eventFilter(QObject* watched, QEvent* event)
{
    // Installed only while tracking runs, but the stage can already be None while the drag is
    // being wound up; events then pass on as usual.
    if (m_mouse.stage == MouseDragStage::None)
        return PLContentClientView::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (isKeyEvent(type)) {
        // Only Escape acts: a menu key or undo must not reach the temporary state.
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            cancelCurrentTracking();
        event->accept();
        // True stops the event here, so keys other than Escape are swallowed as well and the drag
        // goes on.
        return true;
    }
    if (type == QEvent::WindowDeactivate && watched == window()) {
        cancelCurrentTracking();
        // The window still has to receive its own deactivation, so the drag is cancelled and the
        // event let through.
        return false;
    }
    if (type == QEvent::ApplicationDeactivate) {
        cancelCurrentTracking();
        return false;
    }
    return PLContentClientView::eventFilter(watched, event);
}

// A hidden view can neither follow the mouse nor keep a popover at its bar, so both end here, the
// popover without animation and only if it belongs to this view.
void PLBarView::hideEvent(QHideEvent* event)
{
    cancelCurrentTracking();
    if (PLTaskPropsViewController::sharedController()->currentDisplayView() == this)
        PLTaskPropsViewController::sharedController()->hideAnimated(false);
    PLContentClientView::hideEvent(event);
}

// The information popovers and the link editor

QRectF PLBarView::taskInfoRectForRow(uint64_t row)
{
    const PLBarLayout* layout = rowLayout(row);
    // An empty rectangle tells showTaskInfoForRow that there is no bar to point at, and it hides
    // the popover instead.
    if (!layout || layout->barRect.isNull())
        return {};
    const QRectF bar = layout->barRect.translated(0, m_rows.rowOriginY(row));
    // Only the corner is converted: the document is scrolled in the widget, not scaled, so the
    // size stays the same.
    return QRectF(widgetPointFromDocument(bar.topLeft()), bar.size());
}

void PLBarView::showTaskInfoForRow(uint64_t row)
{
    PLTask* task = m_rows.taskAtRow(row);
    const QRectF rect = task ? taskInfoRectForRow(row) : QRectF();
    if (rect.isNull()) {
        hideTaskInfo();
        return;
    }
    PLTaskPropsViewController::sharedController()->showForTask(task, this, rect);
}

void PLBarView::hideTaskInfo()
{
    PLTaskPropsViewController* info = PLTaskPropsViewController::sharedController();
    // Another chart's popover is not this chart's to hide.
    if (info->currentDisplayView() == this)
        info->showForTask(nullptr, this, {});
}

// Shows the link's information at the point, given in document coordinates; a null link hides it,
// but only where this view is the one displaying it.
void PLBarView::showLinkInfo(PLLink* link, const QPointF& point)
{
    PLLinkPropsViewController3* info = PLLinkPropsViewController3::sharedController();
    if (link)
        info->showForLink(link, widgetPointFromDocument(point), this);
    else if (info->currentDisplayView() == this)
        info->showForLink(nullptr, {}, this);
}

// Returns whether a link was found, so that mouseDoubleClickEvent goes on to the row only when
// there was none.
bool PLBarView::editLinkAtPoint(const QPointF& point)
{
    PLLink* link = m_layout.linkAtPoint(point);
    if (!link)
        return false;
    // The hover information closes first, so that it does not stand beside the editor for the same
    // link.
    showLinkInfo(nullptr, {});
    PLLinkPropsViewController2::sharedController()->editLink(
        link->shared_from_this(), widgetPointFromDocument(point), this);
    return true;
}

void PLBarView::documentOriginDidMove(const QPointF& delta)
{
    (void)delta;
    // The popover was placed at a widget position worked out before the scroll and would now point
    // beside its bar, so it is closed rather than moved.
    if (PLTaskPropsViewController::sharedController()->currentDisplayView() == this)
        PLTaskPropsViewController::sharedController()->hideAnimated(false);
}
