/*
 * Finds how early a task may start and carries the result into its dates. calculateEarliestDates
 * drives this: an unstarted task gets its start from calculateEarliestStart, which takes the later
 * of the link and summary bounds, falls back to a project-based start when there is neither, adds
 * the leveling delay and then lets constraints shift the result. Summary tasks pass a bound down
 * through m_summaryEarlyConstraintDate, which has to be settled before their children read it.
 * Validity flags stop repeated work, so code that changes an input must clear them first, as
 * followPredecessors and settleSummaryBound do.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "scheduling/PLPassHelpers.h"

#include <algorithm>

// The early side of a task: the start its predecessors, summary tasks, constraint and the project start
// allow, and the bound a summary task sets for its children.

namespace {

// A task without a project counts as scheduled from the start.
bool schedulesFromStart(const PLTask& task)
{
    return !task.project() || task.project()->scheduleFromStart();
}

/// A constraint counts against the links only when the project honours constraints; without links that
/// drive the task it always counts.
bool constraintHonoured(const PLTask& task)
{
    if (!task.project() || task.project()->honorConstraints())
        return true;
    const auto& links = task.predecessorLinks();
    // With no links at all none_of is true, so an unlinked task keeps its constraint even in a
    // project that does not honour them.
    return std::none_of(links.begin(), links.end(), [](const auto& link) { return linkDrivesSuccessor(*link); });
}

} // namespace

// The latest start demanded by a driving link, or PLNoDate when no link drives the task. The
// running maximum relies on PLNoDate sorting before real dates.
PLDateTime PLTask::calculateStartWithPredecessors(const QList<std::shared_ptr<PLLink>>& links) const
{
    PLDateTime result = PLNoDate;
    for (const auto& link : links) {
        const PLTask* predecessor = link->predecessor();
        if (!predecessor || !linkDrivesSuccessor(*link))
            continue;
        // Fetched anew for each link, because calculateStart overwrites the record and one link's
        // result must not leak into the next.
        PLDateData dates;
        getScheduledDates(dates);
        const auto asStart = [this](PLDateTime date, int64_t lag) { return startForDate(date, lag); };
        const auto asFinish = [this](PLDateTime date, int64_t lag) { return finishForDate(date, lag); };
        PLDateTime candidate = dates.start;
        switch (link->type()) {
        // Links that bind the finish fix the finish first and work the start back from it, so that
        // candidates of all link types can be compared as starts.
        case PLLinkType::FinishToFinish:
            dates.finish = validateFinishForDate(shiftedByLag(*link, predecessor->finish(), false, asFinish), false);
            calculateStart(dates);
            candidate = dates.start;
            break;
        case PLLinkType::FinishToStart:
            candidate = validateStartForDate(shiftedByLag(*link, predecessor->finish(), false, asStart), true);
            break;
        case PLLinkType::StartToFinish:
            dates.finish = validateFinishForDate(shiftedByLag(*link, predecessor->start(), false, asStart), false);
            calculateStart(dates);
            candidate = dates.start;
            break;
        case PLLinkType::StartToStart:
            candidate = validateStartForDate(shiftedByLag(*link, predecessor->start(), false, asStart), true);
            break;
        }
        result = std::max(result, candidate);
    }
    return result;
}

// Adjusts `dates` in place, the task's own constraint first and the summary's after it. Finish
// constraints also work the start back, since the start is what calculateEarliestStart returns.
void PLTask::applyConstraints(PLDateData& dates, bool ownApplies, bool parentApplies) const
{
    const PLDateTime date = m_constraintDate;
    if (ownApplies && !isNoDate(date)) {
        switch (m_constraintType) {
        case PLConstraintType::MustStartOn:
            dates.start = date;
            break;
        case PLConstraintType::MustFinishOn:
            if (dates.finish != date) {
                dates.finish = date;
                calculateStart(dates);
            }
            break;
        case PLConstraintType::StartNoEarlierThan:
            if (dates.start < date)
                dates.start = validateStartForDate(date, true);
            break;
        case PLConstraintType::StartNoLaterThan:
            if (dates.start > date)
                dates.start = date;
            break;
        case PLConstraintType::FinishNoEarlierThan:
            if (dates.finish < date) {
                dates.finish = validateFinishForDate(date, true);
                calculateStart(dates);
            }
            break;
        case PLConstraintType::FinishNoLaterThan:
            if (dates.finish > date) {
                dates.finish = date;
                calculateStart(dates);
            }
            break;
        case PLConstraintType::AsSoonAsPossible:
        case PLConstraintType::AsLateAsPossible:
            break;
        }
    }
    // Coming last, the summary's constraint wins: with an own MustFinishOn on the 20th and a
    // summary FinishNoLaterThan on the 18th, the finish is brought back to the 18th and the start
    // recalculated from it. Summary constraint types other than the two tested below have no
    // effect here.
    const PLTask* parent = m_summaryTask;
    if (!parentApplies || !parent || m_ignoreSummaryConstraint || isNoDate(parent->constraintDate()))
        return;
    const PLDateTime parentDate = parent->constraintDate();
    if (parent->constraintType() == PLConstraintType::FinishNoLaterThan && dates.finish > parentDate) {
        dates.finish = validateFinishForDate(parentDate, false);
        calculateStart(dates);
    } else if (parent->constraintType() == PLConstraintType::StartNoEarlierThan && dates.start < parentDate) {
        dates.start = validateStartForDate(parentDate, true);
    }
}

PLDateTime PLTask::calculateEarliestStart()
{
    PLProject* project = this->project();
    PLDateData dates;
    getScheduledDates(dates);

    PLDateTime summaryBound = PLNoDate;
    if (m_summaryTask && !m_summaryTask->isProjectTask() && !isNoDate(m_summaryTask->summaryEarlyConstraintDate()))
        summaryBound = validateStartForDate(m_summaryTask->summaryEarlyConstraintDate(), true);
    PLDateTime early = std::max(summaryBound, calculateStartWithPredecessors(m_predecessorLinks));
    if (early == PLNoDate) {
        // Neither links nor a summary bound the task. An automatic task may then begin before the
        // project: with a project start on the 10th and a constraint date on the 3rd, the base is
        // the 3rd; a constraint date on the 12th leaves it at the 10th.
        PLDateTime base = project ? project->startDate() : dates.start;
        if (taskMode() == PLTaskMode::Automatic && !isNoDate(m_constraintDate) && project
            && m_constraintDate < project->startDate())
            base = m_constraintDate;
        early = startForDate(base, 0);
    }
    if (m_levelingDelay > 0)
        early = addMinutesToDate(early, m_levelingDelay);
    // The finish has to belong to the new start before the finish constraints are compared with
    // it.
    if (early != dates.start) {
        dates.start = early;
        calculateFinish(dates);
    }
    // Manual tasks skip constraints. One answer serves both sides, so a task whose links override
    // its own constraint ignores its summary's as well.
    if (taskMode() == PLTaskMode::Automatic) {
        const bool honoured = constraintHonoured(*this);
        applyConstraints(dates, honoured, honoured);
    }
    // The exemption lasts for one calculation; the next call applies the summary's constraint
    // again unless the flag is set anew.
    m_ignoreSummaryConstraint = false;
    return dates.start;
}

// Returns at once while m_earliestDatesValid is set. Otherwise a hammock takes its dates from the
// tasks it spans, an unstarted task from calculateEarliestStart, and a started one from its actual
// start.
void PLTask::calculateEarliestDates()
{
    const bool fromStart = schedulesFromStart(*this);
    if (m_earliestDatesValid) {
        if (fromStart)
            m_updateManualDates = false;
        return;
    }
    if (taskMode() == PLTaskMode::Hammock) {
        if (fromStart) {
            calculateHammockDates();
        } else if (m_hammockTaskStart && m_hammockTaskFinish) {
            // Scheduled from the finish the hammock already spans its tasks; it takes their early span.
            m_realEarlyStart = m_hammockTaskStart->realEarlyStart();
            m_earlyStart = m_hammockTaskStart->earlyStart();
            m_realEarlyFinish = m_hammockTaskFinish->realEarlyFinish();
            m_earlyFinish = m_hammockTaskFinish->earlyFinish();
            m_critical = false;
            m_latestDatesValid = true;
        }
        m_callCount = 0;
        m_updateManualDates = false;
        return;
    }
    if (m_actualStart == PLNoDate) {
        PLDateData dates;
        getScheduledDates(dates);
        dates.start = calculateEarliestStart();
        calculateFinish(dates);
        // Set before the start is written, because the reactions below reach assignments and
        // successors; a call that comes back here while the flag stands returns early instead of
        // calculating again.
        m_earliestDatesValid = true;
        // Scheduled from the finish, the early dates are stored but the task's own start stays
        // untouched.
        if (fromStart) {
            if (dates.start != m_start) {
                setStart(dates.start);
                startDidChange();
            }
            // The manual start follows only on request, through m_updateManualDates, or while
            // m_manualStartText holds a text. Otherwise a manual task keeps its manual dates
            // although m_start has moved.
            if (taskMode() == PLTaskMode::Manual && m_manualStart != dates.start
                && (m_updateManualDates || !m_manualStartText.isEmpty())) {
                m_manualStart = dates.start;
                manualStartDidChange();
            }
        }
        m_earlyStart = dates.start;
        m_earlyFinish = dates.finish;
        if (fromStart)
            m_lateStart = dates.start;
    } else {
        // A started task stays where it started; its finish follows its progress, not the passes.
        m_start = m_actualStart;
        m_earlyStart = m_actualStart;
        m_lateStart = m_actualStart;
        m_earlyFinish = finish();
        m_earliestDatesValid = true;
    }
    m_callCount = 0;
    m_updateManualDates = false;
    if (!fromStart) {
        calculateSlacks();
        calculateCritical();
    }
}

// A summary's bound includes that of the summary above it, so outer summaries have to be settled
// before inner ones.
void PLTask::initSummaryEarlyConstraintDate()
{
    computeSummaryBoundsFromTop(
        *this, [](const PLTask& task) { return task.summaryEarlyConstraintOk(); },
        [](PLTask& task) { task.computeSummaryEarlyConstraintDate(); });
}

// Stores PLNoDate when nothing binds the children. The bound need not lie in working time:
// calculateEarliestStart validates it with the child's own calendar rules.
void PLTask::computeSummaryEarlyConstraintDate()
{
    if (!m_summary || m_summaryEarlyConstraintOk)
        return;
    PLDateTime date = PLNoDate;
    const auto asStart = [this](PLDateTime base, int64_t lag) { return startForDate(base, lag); };
    const auto asFinish = [this](PLDateTime base, int64_t lag) { return finishForDate(base, lag); };
    for (const auto& link : std::as_const(m_predecessorLinks)) {
        const PLTask* predecessor = link->predecessor();
        if (!predecessor || !linkDrivesSuccessor(*link))
            continue;
        // Only links that hold back the start of the summary bind its children; finish links do not.
        if (link->type() == PLLinkType::FinishToStart)
            date = std::max(date, shiftedByLag(*link, predecessor->finish(), false, asFinish));
        else if (link->type() == PLLinkType::StartToStart)
            date = std::max(date, shiftedByLag(*link, predecessor->start(), false, asStart));
    }
    if (m_summaryTask && !m_summaryTask->isProjectTask())
        date = std::max(date, m_summaryTask->summaryEarlyConstraintDate());
    PLProject* owner = project();
    const PLConstraintType defaultType = owner ? owner->defaultConstraintType() : PLConstraintType::AsSoonAsPossible;
    // A StartNoEarlierThan that is also the project's default type does not count as a bound.
    if (m_constraintType != defaultType && !m_ignoreSummaryConstraint
        && m_constraintType == PLConstraintType::StartNoEarlierThan && !isNoDate(m_constraintDate)
        && constraintHonoured(*this))
        date = std::max(date, m_constraintDate);
    // Say the links give the 12th and the manual start is the 10th. With an update requested, the
    // manual start moves to the 12th, validated, and the finish follows from the manual duration;
    // the request is then used up. Without one, the 10th replaces the 12th as the children's
    // bound.
    if (taskMode() == PLTaskMode::Manual && schedulesFromStart(*this)) {
        if (m_updateManualDates && !isNoDate(date)) {
            m_manualStart = validateStartForDate(date, true);
            m_manualFinish = calendarFinishForStart(m_manualStart, m_manualDuration);
            m_updateManualDates = false;
        } else if (!isNoDate(m_manualStart) && m_manualStart != date) {
            // Children of a manual summary never start before it.
            date = m_manualStart;
        }
    }
    m_summaryEarlyConstraintDate = date;
    m_summaryEarlyConstraintOk = true;
}
