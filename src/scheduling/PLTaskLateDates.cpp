#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "scheduling/PLPassHelpers.h"

#include <algorithm>
#include <limits>

// The late side of a task: the finish its successors, summary tasks, deadline, constraint and the project
// finish allow; then its slacks and critical flag.

namespace {

bool schedulesFromStart(const PLTask& task)
{
    return !task.project() || task.project()->scheduleFromStart();
}

bool constraintHonoured(const PLTask& task)
{
    if (!task.project() || task.project()->honorConstraints())
        return true;
    const auto& links = task.predecessorLinks();
    return std::none_of(links.begin(), links.end(), [](const auto& link) { return linkDrivesSuccessor(*link); });
}

/// Where a successor's start stands for the backward pass: a successor with progress goes on from its
/// resume date, not from the start it has already passed.
PLDateTime successorStartForLateDates(const PLTask& successor)
{
    return successor.percentComplete() > 0 ? successor.resume() : successor.lateStart();
}

} // namespace

PLDateTime PLTask::calculateFinishWithSuccessors(const QList<std::shared_ptr<PLLink>>& links) const
{
    PLDateTime result = PLDistantFutureDateTime;
    for (const auto& link : links) {
        const PLTask* successor = link->successor();
        if (!successor || !linkDrivesPredecessor(*link))
            continue;
        PLDateData dates;
        getScheduledDates(dates);
        const auto asStart = [successor](PLDateTime date, int64_t lag) { return successor->startForDate(date, lag); };
        const auto asFinish = [successor](PLDateTime date, int64_t lag) { return successor->finishForDate(date, lag); };
        PLDateTime candidate = dates.finish;
        switch (link->type()) {
        case PLLinkType::FinishToFinish:
            candidate = validateFinishForDate(shiftedByLag(*link, successor->lateFinish(), true, asFinish), false);
            break;
        case PLLinkType::FinishToStart:
            candidate = validateFinishForDate(
                shiftedByLag(*link, successorStartForLateDates(*successor), true, asStart), false);
            break;
        case PLLinkType::StartToFinish:
            // The shifted date is a finish (the end of a working range): as a start it stands for the next
            // range, so it is kept as a finish rather than snapped back to the start of its own range.
            dates.start = validateFinishForDate(shiftedByLag(*link, successor->lateFinish(), true, asFinish), false);
            calculateFinish(dates);
            candidate = dates.finish;
            break;
        case PLLinkType::StartToStart:
            dates.start = validateStartForDate(
                shiftedByLag(*link, successorStartForLateDates(*successor), true, asStart), false);
            calculateFinish(dates);
            candidate = dates.finish;
            break;
        }
        result = std::min(result, candidate);
    }
    return result;
}

PLDateTime PLTask::calculateLatestStart() const
{
    const PLProject* owner = project();
    PLDateData dates;
    getScheduledDates(dates);

    PLDateTime summaryBound = PLDistantFutureDateTime;
    if (m_summaryTask && !m_summaryTask->isProjectTask()
        && m_summaryTask->summaryLateConstraintDate() != PLDistantFutureDateTime)
        summaryBound = validateFinishForDate(m_summaryTask->summaryLateConstraintDate(), false);
    const PLDateTime successorBound = calculateFinishWithSuccessors(m_successorLinks);
    PLDateTime late = summaryBound;
    if (successorBound != PLDistantFutureDateTime) {
        // With several critical paths every chain ends at its own finish, so the summary does not pull it.
        const bool multiplePaths = owner && owner->multipleCriticalPaths();
        late = multiplePaths ? successorBound : std::min(successorBound, summaryBound);
    }
    if (owner) {
        const PLDateTime projectFinish = finishForDate(owner->finishDate(), 0);
        if (isNoDate(late) || late > owner->finishDate())
            late = projectFinish;
    }
    if (!isNoDate(m_deadline) && m_deadline < late)
        late = m_deadline;
    if (late != dates.finish) {
        dates.finish = late;
        calculateStart(dates);
    }
    // The own constraint always bounds the late dates: a constraint the links overrule shows as negative
    // slack instead of disappearing.
    if (taskMode() == PLTaskMode::Automatic)
        applyConstraints(dates, true, constraintHonoured(*this));
    return dates.start;
}

void PLTask::calculateLatestDates()
{
    const PLProject* owner = project();
    const bool fromStart = schedulesFromStart(*this);
    if (m_latestDatesValid) {
        if (!fromStart)
            m_updateManualDates = false;
        return;
    }
    if (taskMode() == PLTaskMode::Hammock) {
        if (!fromStart) {
            calculateHammockDates();
        } else if (m_hammockTaskStart && m_hammockTaskFinish) {
            m_realLateStart = m_hammockTaskStart->realLateStart();
            m_lateStart = m_hammockTaskStart->lateStart();
            m_realLateFinish = m_hammockTaskFinish->realLateFinish();
            m_lateFinish = m_hammockTaskFinish->lateFinish();
            m_critical = false;
            m_latestDatesValid = true;
        }
        return;
    }
    if (m_actualStart == PLNoDate) {
        PLDateData dates;
        getScheduledDates(dates);
        dates.start = calculateLatestStart();
        calculateFinish(dates);
        if (!fromStart) {
            if (dates.start != m_start) {
                setStart(dates.start);
                startDidChange();
            }
            if (taskMode() == PLTaskMode::Manual && m_manualStart != dates.start && m_updateManualDates) {
                m_manualStart = dates.start;
                manualStartDidChange();
            }
        }
        m_realLateStart = dates.start;
        m_realLateFinish = dates.finish;
        if (owner && owner->multipleCriticalPaths() && !haveSuccessors() && canLateFinishOn(m_earlyFinish)) {
            // The end of a chain is shown on its early dates, so that every chain ends in a critical task.
            m_lateStart = m_earlyStart;
            m_realLateStart = m_earlyStart;
            if (isNoDate(m_actualFinish)) {
                m_lateFinish = m_earlyFinish;
                m_realLateFinish = m_earlyFinish;
            }
        } else {
            m_lateStart = m_realLateStart;
            m_lateFinish = m_realLateFinish;
        }
        if (!isNoDate(m_actualFinish))
            m_lateFinish = finish();
    } else {
        m_lateStart = m_start;
        m_lateFinish = isNoDate(m_actualFinish) ? m_realLateFinish : finish();
    }
    if (!m_summary)
        m_latestDatesValid = true;
    m_callCount = 0;
    if (fromStart) {
        calculateSlacks();
        calculateCritical();
    }
}

bool PLTask::canLateFinishOn(PLDateTime date) const
{
    switch (m_constraintType) {
    case PLConstraintType::MustStartOn:
    case PLConstraintType::MustFinishOn:
        return false;
    case PLConstraintType::FinishNoLaterThan:
        return !(m_constraintDate < date);
    default:
        return true;
    }
}

void PLTask::initSummaryLateConstraintDate()
{
    computeSummaryBoundsFromTop(
        *this, [](const PLTask& task) { return task.summaryLateConstraintOk(); },
        [](PLTask& task) { task.computeSummaryLateConstraintDate(); });
}

void PLTask::computeSummaryLateConstraintDate()
{
    if (!m_summary || m_summaryLateConstraintOk)
        return;
    PLDateTime date = PLDistantFutureDateTime;
    for (const auto& link : std::as_const(m_successorLinks)) {
        const PLTask* successor = link->successor();
        if (!successor || !linkDrivesPredecessor(*link)
            || (link->type() != PLLinkType::FinishToStart && link->type() != PLLinkType::StartToStart))
            continue;
        const auto asStart = [successor](PLDateTime base, int64_t lag) { return successor->startForDate(base, lag); };
        const PLDateTime shifted = shiftedByLag(*link, successorStartForLateDates(*successor), true, asStart);
        if (link->type() == PLLinkType::FinishToStart) {
            date = std::min(date, shifted);
        } else {
            // A start-to-start successor bounds the start of the summary; its children need the finish.
            PLDateData dates;
            getScheduledDates(dates);
            dates.start = validateStartForDate(shifted, false);
            calculateFinish(dates);
            date = std::min(date, dates.finish);
        }
    }
    if (m_summaryTask && !m_summaryTask->isProjectTask())
        date = std::min(date, m_summaryTask->summaryLateConstraintDate());
    const PLProject* owner = project();
    const PLConstraintType defaultType = owner ? owner->defaultConstraintType() : PLConstraintType::AsSoonAsPossible;
    if (m_constraintType != defaultType && !m_ignoreSummaryConstraint
        && m_constraintType == PLConstraintType::StartNoLaterThan && !isNoDate(m_constraintDate)
        && constraintHonoured(*this))
        date = std::min(date, m_constraintDate);
    if (taskMode() == PLTaskMode::Manual && !schedulesFromStart(*this)) {
        // The mirror of the early side: a manual summary moves to end by the latest finish allowed to it,
        // or, left alone, keeps its children from finishing after its own manual finish.
        if (m_updateManualDates && !isNoDate(date)) {
            PLDateData dates;
            dates.finish = validateFinishForDate(date, false);
            dates.duration = m_manualDuration;
            dates.splitDuration = m_splitDuration;
            dates.durationEnumerated = durationEnumerated();
            if (m_calcCalendar)
                walked(m_calcCalendar->calculateStart(dates));
            else
                dates.start = subtractMinutesFromDate(dates.finish, dates.duration);
            m_manualStart = dates.start;
            m_manualFinish = dates.finish;
            m_updateManualDates = false;
        } else if (!isNoDate(m_manualFinish) && m_manualFinish != date) {
            date = m_manualFinish;
        }
    }
    m_summaryLateConstraintDate = date;
    m_summaryLateConstraintOk = true;
}

// Slack and the critical flag

void PLTask::calculateSlacks()
{
    m_startSlack = 0;
    m_finishSlack = 0;
    m_totalSlack = 0;
    m_freeSlack = 0;
    if (m_isNull)
        return;
    const bool started = !isNoDate(m_actualStart);
    const bool finished = !isNoDate(m_actualFinish);
    const bool hasDeadline = !isNoDate(m_deadline);
    if (!started || !hasDeadline) {
        if (!isNoDate(m_earlyStart) && !isNoDate(m_lateStart))
            m_startSlack = workingMinutesBetween(m_earlyStart, m_lateStart, false);
        if (!isNoDate(m_earlyFinish) && !isNoDate(m_lateFinish))
            m_finishSlack = workingMinutesBetween(m_earlyFinish, m_lateFinish, false);
    }
    // A started task is measured against its deadline when it has one.
    if (started && hasDeadline && !isNoDate(m_earlyFinish))
        m_finishSlack = workingMinutesBetween(m_earlyFinish, m_deadline, false);
    if (finished)
        m_totalSlack = 0;
    else if (started)
        m_totalSlack = m_finishSlack;
    else
        m_totalSlack = std::min(m_startSlack, m_finishSlack);

    // Successors that drive nothing do not hold this task back either.
    bool hasSuccessors = false;
    PLDateTime earliestSuccessorStart = PLDistantFutureDateTime;
    for (const auto& link : std::as_const(m_successorLinks)) {
        if (link->successor() && !linkDrivesPredecessor(*link))
            continue;
        hasSuccessors = true;
        earliestSuccessorStart = std::min(earliestSuccessorStart, link->successorEarlyStartForSlacks());
    }
    if (!hasSuccessors)
        m_freeSlack = m_totalSlack;
    else if (isNoDate(m_actualFinish) && !isNoDate(earliestSuccessorStart) && !isNoDate(m_earlyFinish))
        m_freeSlack = workingMinutesBetween(m_earlyFinish, earliestSuccessorStart, false);
    m_freeSlack = std::max<PLDuration>(m_freeSlack, 0);
}

void PLTask::calculateCritical()
{
    const PLProject* owner = project();
    // A finished task, an inactive one and a placeholder have no schedule left to be critical about.
    if (m_percentComplete > 99 || !drivesOtherTasks(*this)) {
        m_critical = false;
        return;
    }
    // The limit option counts days; slack counts minutes. A limit read from a file may be out of range.
    int64_t limit = 0;
    if (owner && __builtin_mul_overflow(owner->criticalSlackLimit(), owner->minutesPerDay(), &limit))
        limit = owner->criticalSlackLimit() > 0 ? std::numeric_limits<int64_t>::max()
                                                : std::numeric_limits<int64_t>::min();
    if (m_totalSlack <= limit || m_summary) {
        m_critical = m_totalSlack <= limit;
        return;
    }
    const bool fromStart = schedulesFromStart(*this);
    switch (m_constraintType) {
    case PLConstraintType::MustStartOn:
    case PLConstraintType::MustFinishOn:
        m_critical = true;
        return;
    case PLConstraintType::AsLateAsPossible:
    case PLConstraintType::AsSoonAsPossible:
        // A task scheduled against the project's direction has no room to move.
        if ((m_constraintType == PLConstraintType::AsLateAsPossible) == fromStart) {
            m_critical = true;
            return;
        }
        break;
    default:
        break;
    }
    m_critical = !isNoDate(m_deadline) && finish() >= m_deadline;
}
