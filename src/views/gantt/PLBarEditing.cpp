/*
 * Decides what the mouse does to a task's bar and carries out the drag. The free functions map
 * points to hit areas, cursors, scroll steps and link types without changing anything. PLBarDrag
 * changes the task itself while the mouse moves, so the bar shows the result live: begin saves the
 * task's state, dragTo applies each position and lays the bar out again, and cancel or commit ends
 * the drag. commit first restores the saved state and then makes the change as an ordinary model
 * edit, so a drag must not be left without one of the two.
 */
#include "views/gantt/PLBarEditing.h"

#include "foundation/PLCalendar.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"
#include "views/gantt/PLGanttBarLayout.h"
#include "views/gantt/PLTimelineGeometry.h"

#include <cmath>

namespace {

bool isHammock(const PLTask& task)
{
    return task.taskMode() == PLTaskMode::Hammock;
}

// Prefers the calculation calendar and falls back to the task's own. The result may be null;
// callers then count every minute as working time.
PLCalendar* dragCalendar(const PLTask& task)
{
    return task.calcCalendar() ? task.calcCalendar() : task.calendar();
}

// Fills in dates.finish and also returns it. Without a calendar the split time is simply added:
// start 600, duration 120 and splits of 30 give 750.
PLDateTime calendarFinish(const PLTask& task, PLDateData& dates)
{
    if (PLCalendar* calendar = dragCalendar(task))
        return calendar->calculateFinish(dates);
    dates.finish = addMinutesToDate(dates.start, dates.duration + dates.splitDuration);
    return dates.finish;
}

// The reverse of calendarFinish, leaving its result in dates.duration. Without a calendar, 750 -
// 600 - 30 gives 120 again, and a finish before the start gives 0.
void calendarDuration(const PLTask& task, PLDateData& dates)
{
    if (PLCalendar* calendar = dragCalendar(task))
        calendar->calculateDuration(dates);
    else
        dates.duration = std::max<PLDuration>(0, dates.finish - dates.start - dates.splitDuration);
}

} // namespace

QRectF barHoverArea(const PLBarLayout& layout)
{
    return layout.trackingRect.adjusted(0, 0, barHoverExtension, 0);
}

// The areas may overlap, so their order decides: progress wins over moving, moving over resizing.
// A task of zero duration has neither progress nor length to drag, so its whole hover area counts
// as MoveOrLink.
PLBarHitArea barHitAreaForPoint(const PLBarLayout& layout, const PLTask& task, const QPointF& point)
{
    if (!barHoverArea(layout).contains(point))
        return PLBarHitArea::None;
    if (layout.progressTrackingRect.contains(point) && task.duration() > 0)
        return PLBarHitArea::Progress;
    if (layout.moveAndLinkTrackingRect.contains(point) || task.duration() == 0)
        return PLBarHitArea::MoveOrLink;
    if (layout.durationTrackingRect.contains(point))
        return PLBarHitArea::Duration;
    return PLBarHitArea::None;
}

// The cursor points where progress can still go: only left from 100 percent, only right from 0,
// both ways in between.
PLBarCursor progressCursorForPercent(int64_t percent)
{
    if (percent >= 100)
        return PLBarCursor::TrackLeft;
    if (percent <= 0)
        return PLBarCursor::TrackRight;
    return PLBarCursor::TrackLeftRight;
}

PLBarCursor barHoverCursor(const PLBarLayout& layout, const PLTask& task, const QPointF& point)
{
    if (layout.progressTrackingRect.contains(point))
        return progressCursorForPercent(task.percentComplete());
    if (layout.moveAndLinkTrackingRect.contains(point)) {
        if (isHammock(task))
            return PLBarCursor::Arrow;
        // A summary shows the vertical cursor because barPressDecision gives it no horizontal
        // move, only the link started by dragging up or down.
        return task.summary() ? PLBarCursor::ResizeUpDown : PLBarCursor::Move;
    }
    if (layout.durationTrackingRect.contains(point))
        return isHammock(task) ? PLBarCursor::Arrow : PLBarCursor::ResizeLeftRight;
    return PLBarCursor::Arrow;
}

// Tells a link from a move by the direction in which the pointer first leaves the threshold. The
// vertical distance is tested first, so a diagonal drag beyond both limits becomes a link. Below
// the threshold the press stays undecided until the button is released, and then it means nothing.
PLBarPressDecision barPressDecision(const QPointF& press, const QPointF& now, bool isSummary, bool released)
{
    const double dx = std::abs(now.x() - press.x());
    const double dy = std::abs(now.y() - press.y());
    if (dy > barDragThreshold)
        return PLBarPressDecision::Link;
    if (dx > barDragThreshold)
        return isSummary ? PLBarPressDecision::Nothing : PLBarPressDecision::Move;
    return released ? PLBarPressDecision::Nothing : PLBarPressDecision::Undecided;
}

// Snaps a drag to full hours unless the timeline shows minutes: 125 minutes becomes 120, and -125
// becomes -120. PLNoDate is returned untouched, since rounding could turn the marker into an
// ordinary date.
PLDateTime barDragDateForX(const PLTimelineGeometry& timeline, double x)
{
    const PLDateTime date = timeline.dateTimeForPos(x);
    if (date == PLNoDate || timeline.bottomUnit() == PLTimelineUnitType::Minute)
        return date;
    // Integer division: dates before 1 January 2001 (negative minutes) round toward it, as the stored
    // dates do everywhere else.
    return date / 60 * 60;
}

// Scrolls by half the distance beyond the visible edge, so the view speeds up as the pointer moves
// away: with the right edge at 800, x = 820 gives 10, and positions left of the view give negative
// steps. Beyond the right bound it asks for one more column if widening is allowed; beyond the
// left bound nothing scrolls.
PLBarAutoscrollStep barAutoscrollStep(double x, double visibleLeft, double visibleRight, double boundsLeft,
    double boundsRight, bool mayWiden, double columnWidth)
{
    if (x > boundsRight)
        return mayWiden ? PLBarAutoscrollStep { columnWidth, true } : PLBarAutoscrollStep {};
    if (x > visibleRight)
        return { (x - visibleRight) / 2, false };
    if (x < visibleLeft && x >= boundsLeft)
        return { (x - visibleLeft) / 2, false };
    return {};
}

QPointF linkAutoscrollStep(const QPointF& point, const QRectF& visible, const QRectF& bounds)
{
    // Works on one axis at a time. An overshoot of 40 scrolls 20 while the pointer is within the
    // bounds, but only 5 outside them; between the visible edges the result is 0.
    const auto axis = [](double p, double low, double high, double boundLow, double boundHigh) {
        double overshoot = 0;
        if (p > high)
            overshoot = p - high;
        else if (p < low)
            overshoot = p - low;
        const bool inside = p >= boundLow && p <= boundHigh;
        return overshoot * (inside ? 0.5 : 0.125);
    };
    return { axis(point.x(), visible.left(), visible.right(), bounds.left(), bounds.right()),
        axis(point.y(), visible.top(), visible.bottom(), bounds.top(), bounds.bottom()) };
}

// The half of a bar in which the point lies picks that end of the link; the exact middle counts as
// the finish. Without a target yet, the link is taken to lead to a start.
PLLinkType linkTypeForDrag(const QPointF& sourcePoint, const QRectF& sourceRect, bool hasTarget,
    const QPointF& targetPoint, const QRectF& targetRect)
{
    const bool fromStart = sourcePoint.x() < sourceRect.x() + sourceRect.width() / 2;
    if (!hasTarget)
        return fromStart ? PLLinkType::StartToStart : PLLinkType::FinishToStart;
    const bool toStart = targetPoint.x() < targetRect.x() + targetRect.width() / 2;
    if (fromStart)
        return toStart ? PLLinkType::StartToStart : PLLinkType::StartToFinish;
    return toStart ? PLLinkType::FinishToStart : PLLinkType::FinishToFinish;
}

bool acceptsLinkTarget(const PLTask* task, const QRectF& trackingRect, const QPointF& point)
{
    if (!task || task->isNull() || task->hideBar() || !task->shouldShowBar())
        return false;
    if (task->entryTypeString() == QLatin1String("PLTaskTypeProjectSummary"))
        return false;
    return trackingRect.contains(point);
}

bool taskCanBeSplit(const PLTask* task)
{
    return task && !task->summary() && task->duration() > 3;
}

bool taskHasSplits(const PLTask* task)
{
    return task && !task->summary() && task->splitDuration() > 0;
}

// Rounds to whole percent, halves upward: 125 of 200 is 62.5 and gives 63. Testing the duration
// first avoids a division by zero. The result is not capped, so an actual duration above the
// duration gives more than 100.
int64_t percentCompleteForDurations(PLDuration actual, PLDuration duration)
{
    if (actual <= 0 || duration <= 0)
        return 0;
    return int64_t(std::llround(double(actual) / double(duration) * 100.0));
}

// The drag

bool PLBarDrag::begin(Kind kind, PLTask& task, const Place& place, const PLTimelineGeometry& timeline, double pressX,
    PLDateTime projectStart)
{
    // m_task marks a running drag. It stays null on the refusals below, which makes dragTo, cancel
    // and commit do nothing afterwards.
    m_task = nullptr;
    if (!place.bars)
        return false;
    const PLBarLayout* layout = place.bars->layoutForTask(&task);
    // A task without a laid-out bar cannot be dragged, and a hammock accepts progress drags only.
    if (!layout || (kind != Kind::Progress && isHammock(task)))
        return false;
    m_kind = kind;
    m_place = place;
    m_timeline = &timeline;
    m_proposal = PLDateData();
    m_sectionIndex = -1;
    m_moved = false;
    m_lastProgressDate = PLNoDate;
    // Has to come before any change to the task, including the temporary split below: this is the
    // state that cancel and commit go back to.
    task.saveTaskState();
    m_task = &task;

    switch (kind) {
    case Kind::Move:
        m_cursor = PLBarCursor::ResizeLeftRight;
        // With no work done the whole task moves, and m_sectionIndex keeps its -1. applyMove and
        // commit take that value to mean the task rather than one section.
        if (task.actualDuration() < 1) {
            m_proposal.start = task.start();
            m_proposal.finish = task.finish();
            m_proposal.duration = task.duration();
            m_proposal.splitDuration = task.splitDuration();
            m_proposal.durationEnumerated = task.durationEnumerated();
            m_lowerLimit = projectStart;
            // Keeps the grabbed spot under the pointer: a press at 130 on a bar starting at 100
            // gives 30, so a pointer at 160 later asks for the date at 130.
            m_grabOffset = pressX - layout->trackingRect.x();
            break;
        }
        // Work has begun: only the remaining part moves, behind a split at the complete-through date.
        if (task.taskSections().size() == 1) {
            // The split starts and finishes at the same date, so it takes no time yet; applyMove
            // lengthens it as the rest moves away. The bar is laid out again and its layout
            // fetched anew, because the section rectangles are needed below.
            task.addTemporarySplitFromDate(task.completeThrough(), task.completeThrough());
            relayout();
            layout = place.bars->layoutForTask(&task);
        }
        // m_sectionIndex is used for both the sections and their rectangles, so the two lists must
        // be equally long, with at least a part before the dragged one. Otherwise cancel takes
        // back the temporary split as well.
        if (task.taskSections().size() < 2 || !layout
            || size_t(task.taskSections().size()) != layout->sectionRects.size()) {
            cancel();
            return false;
        }
        // The last section is the one that moves, and the one before it is the split: with three
        // sections, index 2 moves and may not start before section 1 does.
        m_sectionIndex = int64_t(task.taskSections().size()) - 1;
        m_lowerLimit = task.taskSections().at(qsizetype(m_sectionIndex - 1))->start();
        m_grabOffset = pressX - layout->sectionRects[size_t(m_sectionIndex)].x();
        break;
    case Kind::Resize:
        m_cursor = PLBarCursor::ResizeLeftRight;
        m_proposal.start = task.start();
        m_proposal.finish = task.finish();
        m_proposal.duration = task.duration();
        // Kept apart from the proposal's duration: this is the value commit writes, while the
        // proposal holds the duration shown. The two can differ when work assignments determine
        // the finish.
        m_resizeDuration = task.duration();
        m_grabOffset = pressX - layout->trackingRect.right();
        break;
    case Kind::Progress:
        m_cursor = progressCursorForPercent(task.percentComplete());
        // The span is remembered at the press, so the limits of the progress drag stay fixed while
        // the task is being changed.
        m_progressStart = task.start();
        m_progressFinish = task.finish();
        m_grabOffset = pressX - layout->progressTrackingRect.right();
        break;
    }
    return true;
}

// Applies one pointer position to the task. It returns false when nothing changed: no drag is
// running, the position has no date, or the progress date is the same as before. Otherwise it
// notes that the bar has moved, which commit requires, and updates the section dates before the
// layout that draws from the task.
bool PLBarDrag::dragTo(double x)
{
    if (!m_task)
        return false;
    const PLDateTime date = barDragDateForX(*m_timeline, x - m_grabOffset);
    if (date == PLNoDate)
        return false;
    switch (m_kind) {
    case Kind::Move:
        applyMove(date);
        break;
    case Kind::Resize:
        applyResize(date);
        break;
    case Kind::Progress:
        if (!applyProgress(date))
            return false;
        break;
    }
    m_moved = true;
    m_task->updateSectionDates();
    relayout();
    return true;
}

// Works out start and finish in a local record first and writes them to the task afterwards. A
// drag of the whole task carries its duration and splits along; a drag of the last section carries
// that section's duration alone and then adjusts the split before it.
void PLBarDrag::applyMove(PLDateTime date)
{
    PLTask& task = *m_task;
    const bool enumerated = task.durationEnumerated();
    PLCalendar* calendar = dragCalendar(task);
    PLDateData dates;
    dates.durationEnumerated = enumerated;
    dates.start = calendar ? PLDateTime(calendar->startForDate(date, 0, false, enumerated)) : date;
    std::shared_ptr<PLTaskSection> section;
    std::shared_ptr<PLTaskSection> split;
    if (m_sectionIndex < 0) {
        dates.duration = task.duration();
        dates.splitDuration = task.splitDuration();
    } else {
        section = task.taskSections().at(qsizetype(m_sectionIndex));
        split = task.taskSections().at(qsizetype(m_sectionIndex - 1));
        dates.duration = PLDuration(section->duration());
    }
    calendarFinish(task, dates);
    m_cursor = PLBarCursor::ResizeLeftRight;
    // At or before the limit the start is held there and the finish is calculated again, as it
    // belonged to the earlier start. The cursor then shows that only the way right is open.
    if (m_lowerLimit != PLNoDate && dates.start <= m_lowerLimit) {
        dates.start = m_lowerLimit;
        calendarFinish(task, dates);
        m_cursor = PLBarCursor::ResizeRight;
    }
    if (!section && task.durationEditFollowsWorkAssignments()) {
        // The start edit of the drop puts the task where its work resources can start: the drag shows that start,
        // the finish their work then reaches and the duration the task then has.
        dates.start = task.startAfterStartEdit(dates.start);
        task.calculateFinish(dates);
        calendarDuration(task, dates);
    }
    m_proposal.start = dates.start;
    m_proposal.finish = dates.finish;
    m_proposal.duration = dates.duration;
    m_proposal.splitDuration = dates.splitDuration;

    const bool manual = task.taskMode() == PLTaskMode::Manual;
    if (!section) {
        // Manually scheduled tasks keep their dates in fields of their own, so the values go there
        // and the calculated start and finish stay untouched.
        if (manual) {
            task.setManualStart(dates.start);
            task.setManualFinish(dates.finish);
        } else {
            task.setStart(dates.start);
            task.setFinish(dates.finish);
        }
        if (task.actualDuration() > 0)
            task.setCompleteThrough(task.finishForDate(dates.start, task.actualDuration()));
        return;
    }
    section->setStart(dates.start);
    section->setFinish(dates.finish);
    if (manual)
        task.setManualFinish(dates.finish);
    else
        task.setFinish(dates.finish);
    // The section's offset counts working time from the task's start; the split before it takes up the gap.
    PLDateData offset;
    offset.start = task.start();
    offset.finish = dates.start;
    offset.durationEnumerated = dates.durationEnumerated;
    calendarDuration(task, offset);
    section->setOffset(uint64_t(std::max<PLDuration>(offset.duration, 0)));
    // The split lasts from its own offset to that of the dragged section: offsets 480 and 900 give
    // 420. The difference is taken in signed numbers and held at 0, since the stored values are
    // unsigned and would wrap.
    const int64_t gap = int64_t(section->offset()) - int64_t(split->offset());
    split->setDuration(uint64_t(std::max<int64_t>(gap, 0)));
    PLDateData splitDates;
    splitDates.start = split->start();
    splitDates.duration = PLDuration(split->duration());
    splitDates.durationEnumerated = dates.durationEnumerated;
    split->setFinish(calendarFinish(task, splitDates));
}

// Holds the start and moves the finish. A finish dragged before the start collapses the task to
// zero duration at its start.
void PLBarDrag::applyResize(PLDateTime date)
{
    PLTask& task = *m_task;
    const bool enumerated = task.durationEnumerated();
    PLCalendar* calendar = dragCalendar(task);
    PLDateData dates;
    dates.durationEnumerated = enumerated;
    dates.start = task.start();
    dates.finish = calendar ? PLDateTime(calendar->finishForDate(date, 0, false, enumerated)) : date;
    dates.splitDuration = task.splitDuration();
    m_cursor = PLBarCursor::ResizeLeftRight;
    if (dates.finish < dates.start) {
        dates.finish = dates.start;
        dates.duration = 0;
        m_cursor = PLBarCursor::ResizeRight;
    } else if (task.durationEditFollowsWorkAssignments()) {
        // The duration edit of the drop reaches the finish through the work assignments' own hours: the drag
        // shows where that edit ends the task and the duration it then has.
        m_resizeDuration = task.durationToFinishAt(dates.finish);
        // The task is asked twice: first for the duration that reaches the dragged date, then for
        // the finish that this duration really gives, which is the one shown.
        dates.finish = task.finishAfterDurationEdit(m_resizeDuration);
        calendarDuration(task, dates);
        dates.duration = std::max<PLDuration>(dates.duration, 0);
    } else {
        calendarDuration(task, dates);
        dates.duration = std::max<PLDuration>(dates.duration, 0);
        m_resizeDuration = dates.duration;
    }
    if (dates.duration == 0)
        m_resizeDuration = 0;
    m_proposal.start = dates.start;
    m_proposal.finish = dates.finish;
    m_proposal.duration = dates.duration;
    m_proposal.splitDuration = dates.splitDuration;
    if (task.taskMode() == PLTaskMode::Manual) {
        task.setManualStart(dates.start);
        task.setManualFinish(dates.finish);
        task.setManualDuration(dates.duration);
    } else {
        task.setStart(dates.start);
        task.setFinish(dates.finish);
        task.setDuration(dates.duration);
    }
}

// Keeps the date within the span remembered by begin and sets complete-through, actual duration
// and percentage together. Returns false when the date equals the last one, which happens often
// because drag dates are rounded to hours, and so spares a new layout.
bool PLBarDrag::applyProgress(PLDateTime date)
{
    PLTask& task = *m_task;
    m_cursor = PLBarCursor::TrackLeftRight;
    if (date <= m_progressStart) {
        date = m_progressStart;
        m_cursor = PLBarCursor::TrackRight;
    } else if (date > m_progressFinish) {
        date = m_progressFinish;
        m_cursor = PLBarCursor::TrackLeft;
    }
    if (date == m_lastProgressDate)
        return false;
    m_lastProgressDate = date;
    // The start is tested before the finish, so a span whose ends coincide counts as 0 percent and
    // not as 100.
    if (date == m_progressStart) {
        task.setCompleteThrough(m_progressStart);
        task.setActualDuration(0);
        task.setPercentComplete(0);
    } else if (date == m_progressFinish) {
        // Done through its finish is done, whatever working time the calendar gives the span now: a finished
        // task whose resource has a new calendar keeps the duration it was done in.
        task.setCompleteThrough(m_progressFinish);
        task.setActualDuration(task.duration());
        task.setPercentComplete(100);
    } else {
        // The percentage comes last because it is taken from the actual duration just calculated:
        // 240 of 480 gives 50.
        task.setCompleteThrough(task.finishForDate(date, 0));
        task.calculateActualDuration();
        task.setPercentComplete(percentCompleteForDurations(task.actualDuration(), task.duration()));
    }
    return true;
}

void PLBarDrag::relayout()
{
    if (m_task && m_place.bars)
        m_place.bars->updateRectsForTask(*m_task, m_place.rowRect, m_place.style);
}

// Ends the drag without touching the task or its bar. relayout needs m_task, so it has to run
// before this.
void PLBarDrag::finish()
{
    m_task = nullptr;
    m_moved = false;
}

// Puts the saved state back, lays the bar out from it and ends the drag. Without a running drag it
// does nothing, so it may be called twice.
void PLBarDrag::cancel()
{
    if (!m_task)
        return;
    m_task->restoreTaskState();
    relayout();
    finish();
}

// Turns the previewed drag into a real edit and reports through the handler whether it was
// applied. A press that never moved the bar is reported as false.
void PLBarDrag::commit(const std::function<void(bool)>& handler)
{
    if (!m_task)
        return;
    PLTask* task = m_task;
    const Place place = m_place;
    const bool moved = m_moved;
    const Kind kind = m_kind;
    const int64_t sectionIndex = m_sectionIndex;
    const PLDateData proposal = m_proposal;
    const PLDuration resizeDuration = m_resizeDuration;
    // The drag ends before the model is edited, so code run by the edit or the handler finds no
    // drag in progress. What is still needed was copied above, and the lambdas below capture those
    // copies instead of this object.
    finish();
    const auto relayout = [task, place] {
        if (place.bars)
            place.bars->updateRectsForTask(*task, place.rowRect, place.style);
    };
    // The common way out of a failed edit: the task goes back to its saved state, the bar is laid
    // out again and the handler, if given, gets false.
    const auto refused = [task, relayout, handler] {
        task->restoreTaskState();
        relayout();
        if (handler)
            handler(false);
    };
    if (!moved) {
        refused();
        return;
    }
    switch (kind) {
    case Kind::Move:
        if (sectionIndex >= 0) {
            // The model compares the edited sections with the saved ones and takes its undo record from the
            // task as it is: the task's own values go back first, so that undo returns to the state before the
            // drag, and only the edited sections stay. The model counts positions from 1: the split before
            // the dragged section is the edited one.
            const QList<std::shared_ptr<PLTaskSection>> edited = task->taskSections();
            // The copied list shares ownership of the edited sections, so they survive the restore
            // and can be put back into the task.
            task->restoreTaskState();
            task->taskSections() = edited;
            if (!task->didChangeSectionAtIndex(uint64_t(sectionIndex), true, true)) {
                refused();
                return;
            }
            relayout();
            if (handler)
                handler(true);
            return;
        }
        // The previewed dates are taken back first, so the edit starts from the values before the
        // drag and not from values that already match the new ones.
        task->restoreTaskState();
        // A start edit reports its outcome through the callback, unlike the duration and
        // percentage edits below, whose return value is used. The layout and the handler therefore
        // wait for that answer.
        task->setValue(nsDateFromDateTime(proposal.start), QStringLiteral("PLTaskStart"), true, true,
            [refused, relayout, handler](bool applied) {
                if (!applied) {
                    refused();
                    return;
                }
                relayout();
                if (handler)
                    handler(true);
            });
        return;
    case Kind::Resize: {
        task->restoreTaskState();
        // Writes the duration noted for the edit, not the proposal's, so that the task ends where
        // the preview showed it.
        const bool applied = task->setValue(QVariant::fromValue<qlonglong>(qlonglong(resizeDuration)),
            QStringLiteral("PLTaskDuration"), true, true, {});
        if (!applied) {
            refused();
            return;
        }
        relayout();
        if (handler)
            handler(true);
        return;
    }
    case Kind::Progress: {
        // Read before the restore, which brings back the old percentage. The model takes a
        // fraction, so 50 is passed as 0.5.
        const int64_t percent = task->percentComplete();
        task->restoreTaskState();
        const bool applied
            = task->setValue(double(percent) / 100.0, QStringLiteral("PLTaskPercentComplete"), true, true, {});
        if (!applied) {
            refused();
            return;
        }
        relayout();
        if (handler)
            handler(true);
        return;
    }
    }
}
