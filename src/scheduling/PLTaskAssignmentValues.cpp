#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

// A task with assignments takes its span, work, costs and progress from them: the assignments spread
// their resources' work over time, the task sums what they did.

namespace {

/// Working minutes on a task's axis (from its start) that one or more assignments leave out. Splits of
/// different assignments may overlap; a minute left out by several counts once.
class SplitMinutes
{
public:
    void add(PLDuration from, PLDuration length)
    {
        if (length > 0)
            m_ranges.emplace_back(from, saturatingAdd(from, length));
    }

    /// The minutes covered by the union of the ranges.
    PLDuration count()
    {
        std::sort(m_ranges.begin(), m_ranges.end());
        PLDuration total = 0;
        PLDuration coveredUntil = std::numeric_limits<PLDuration>::min();
        for (const auto& [from, to] : m_ranges) {
            const PLDuration begin = std::max(from, coveredUntil);
            if (to > begin)
                total = saturatingAdd(total, to - begin);
            coveredUntil = std::max(coveredUntil, to);
        }
        return total;
    }

private:
    std::vector<std::pair<PLDuration, PLDuration>> m_ranges;
};

/// A whole number of work minutes after adding an assignment's share: each addition is cut to whole minutes.
int64_t addedWholeMinutes(int64_t minutes, double addition)
{
    return truncatedWorkMinutes(double(minutes) + addition);
}

bool isBudgetResource(const PLAssignment& assignment)
{
    return assignment.resource() && assignment.resource()->budget();
}

/// Whether a work assignment's units place its task: it has regular work.
bool unitsPlaceTask(const PLAssignment& assignment)
{
    return assignment.work() - assignment.overtimeWork() > 0;
}

/// The done working time of the work assignments that the task's calendar no longer has where it was
/// done (a day with done work made a day off since): it still counts in the task's duration and actual
/// duration, so that a change of calendar leaves the task's progress as it was recorded.
PLDuration doneTimeOutsideCalendar(
    const QList<std::shared_ptr<PLAssignment>>& assignments, PLCalendar* calendar, bool elapsed)
{
    PLDuration result = 0;
    for (const auto& assignment : assignments) {
        const PLTimephasedData* data = assignment->timephasedData();
        if (assignment->resourceType() == PLResourceType::Work && data && assignment->actualWork() > 0)
            result = std::max(result, data->doneMinutesOutsideCalendar(calendar, elapsed));
    }
    return result;
}

/// Lets each material and cost assignment of the task take the span its work assignments give; answers whether
/// one moved.
bool nonWorkAssignmentsFollowSpan(const PLTask& task)
{
    bool moved = false;
    for (const auto& assignment : task.assignments())
        moved = assignment->followTaskSpan() || moved;
    return moved;
}

} // namespace

void PLTask::resetAssignmentTotals()
{
    m_assignmentsWork = 0;
    m_assignmentsActualWork = 0;
    m_assignmentsOvertimeWork = 0;
    m_assignmentsActualOvertimeWork = 0;
    m_assignmentsCost = 0;
    m_assignmentsActualCost = 0;
    m_assignmentsOvertimeCost = 0;
    m_assignmentsActualOvertimeCost = 0;
}

void PLTask::resetAssignmentSums()
{
    m_assignmentsUnits = 0;
    resetAssignmentTotals();
    m_costBudget = 0;
    m_workBudget = 0;
}

void PLTask::takeAssignmentsUnits()
{
    m_assignmentsUnits = 0;
    for (const auto& assignment : std::as_const(m_assignments)) {
        if (assignment->resourceType() == PLResourceType::Work && unitsPlaceTask(*assignment))
            m_assignmentsUnits += assignment->units();
    }
}

void PLTask::takeAssignmentTotals()
{
    resetAssignmentTotals();
    for (const auto& assignment : std::as_const(m_assignments)) {
        if (assignment->resourceType() == PLResourceType::Work)
            addWorkAssignmentToTotals(*assignment);
    }
}

void PLTask::addWorkAssignmentToSums(const PLAssignment& assignment)
{
    if (unitsPlaceTask(assignment))
        m_assignmentsUnits += assignment.units();
    addWorkAssignmentToTotals(assignment);
    if (isBudgetResource(assignment) && isProjectTask())
        m_workBudget += assignment.workBudget();
}

void PLTask::addWorkAssignmentToTotals(const PLAssignment& assignment)
{
    m_assignmentsWork += assignment.work();
    m_assignmentsActualWork += assignment.actualWork();
    m_assignmentsOvertimeWork += assignment.overtimeWork();
    m_assignmentsActualOvertimeWork += assignment.actualOvertimeWork();
    m_assignmentsCost += assignment.cost();
    m_assignmentsActualCost += assignment.actualCost();
    m_assignmentsOvertimeCost += assignment.overtimeCost();
    m_assignmentsActualOvertimeCost += assignment.actualOvertimeCost();
}

void PLTask::calculateAllValuesFromAssignments()
{
    // Without assignments there is nothing to take: the task keeps its own work and costs.
    if (m_assignments.isEmpty())
        return;
    m_oldStart = m_start;
    m_oldFinish = m_finish;
    m_oldDuration = m_duration;
    m_oldPercentComplete = m_percentComplete;

    resetAssignmentSums();
    m_assignmentActualDuration = 0;
    if (!m_summary) {
        m_cost = m_actualCost = m_overtimeCost = m_actualOvertimeCost = 0;
        m_work = m_actualWork = m_overtimeWork = m_actualOvertimeWork = 0;
    }
    m_splitDuration = 0;
    m_timephasedData->clearUsageDetailValues();

    PLDateTime start = PLDistantFutureDateTime;
    PLDateTime finish = PLNoDate;
    PLDateTime actualStart = PLDistantFutureDateTime;
    m_workAssignmentsFinish = PLNoDate;
    m_completeThrough = PLNoDate;
    SplitMinutes splitMinutes;

    for (const auto& assignmentObject : std::as_const(m_assignments)) {
        const PLAssignment& assignment = *assignmentObject;
        // Dates that stand for no date (a damaged assignment) leave the span alone.
        auto takeSpan = [&] {
            if (!isNoDate(assignment.taskStart()))
                start = std::min(start, assignment.taskStart());
            if (!isNoDate(assignment.finish()))
                finish = std::max(finish, assignment.finish());
            if (!isNoDate(assignment.actualStart()))
                actualStart = std::min(actualStart, assignment.actualStart());
        };
        auto takeProgress = [&] {
            if (assignment.actualWork() > 0 && !isNoDate(assignment.completeThrough())
                && (m_completeThrough == PLNoDate || assignment.completeThrough() > m_completeThrough))
                m_completeThrough = assignment.completeThrough();
        };
        // A summary's costs come from its roll-up, which adds the sums of its own assignments.
        auto addCosts = [&] {
            if (m_summary)
                return;
            m_cost += assignment.cost();
            m_actualCost += assignment.actualCost();
        };
        switch (assignment.resourceType()) {
        case PLResourceType::Work:
            takeSpan();
            m_workAssignmentsFinish = finish;
            takeProgress();
            m_assignmentActualDuration = saturatingAdd(m_assignmentActualDuration, assignment.actualDuration());
            addWorkAssignmentToSums(assignment);
            if (!m_summary) {
                m_work = addedWholeMinutes(m_work, assignment.work());
                m_actualWork = addedWholeMinutes(m_actualWork, assignment.actualWork());
                m_overtimeWork = addedWholeMinutes(m_overtimeWork, assignment.overtimeWork());
                m_actualOvertimeWork = addedWholeMinutes(m_actualOvertimeWork, assignment.actualOvertimeWork());
                m_cost += assignment.cost();
                m_actualCost += assignment.actualCost();
                m_overtimeCost += assignment.overtimeCost();
                m_actualOvertimeCost += assignment.actualOvertimeCost();
            }
            break;
        // Material and cost are used while the task works: with work assignments the work resources alone
        // say when that is.
        case PLResourceType::Cost:
            if (m_workAssignmentsCount == 0)
                takeSpan();
            takeProgress();
            if (m_workAssignmentsCount == 0)
                m_assignmentActualDuration = saturatingAdd(m_assignmentActualDuration, assignment.actualDuration());
            addCosts();
            if (m_summary && isProjectTask() && isBudgetResource(assignment))
                m_costBudget += assignment.costBudget();
            break;
        case PLResourceType::Material:
            if (m_workAssignmentsCount == 0)
                takeSpan();
            // Material progress counts only while no work resource reports its own: a task whose work resources
            // did no work has not begun, whatever of its material is used.
            if (m_workAssignmentsCount == 0) {
                takeProgress();
                m_assignmentActualDuration = saturatingAdd(m_assignmentActualDuration, assignment.actualDuration());
            }
            addCosts();
            break;
        }
        const PLTimephasedData* data = assignment.timephasedData();
        if (!m_summary && data && data->splitDuration() != 0) {
            for (const PLTimePhasedDataItem& period : data->data()) {
                if (period.isSplit())
                    splitMinutes.add(saturatingAdd(period.offset(), assignment.delay()), period.duration());
            }
        }
    }
    // Where no assignment gave a date the task keeps the one it shows: for a manually scheduled task its
    // manual date, not the scheduled one the last calculation left, which would then become its manual date.
    const PLDateTime shownStart = this->start();
    const PLDateTime shownFinish = this->finish();
    m_start = start != PLDistantFutureDateTime ? start : shownStart;
    m_finish = finish != PLNoDate ? finish : shownFinish;
    m_actualStart = actualStart;

    if (m_summary) {
        // A summary spans its children; its own assignments only add to its sums.
        m_start = m_oldStart;
        m_finish = m_oldFinish;
        calculateDuration();
        if (m_completeThrough == PLNoDate)
            m_completeThrough = m_start;
        m_resume = m_timephasedData->calculateNextStartDateForDate(m_completeThrough, m_calcCalendar.get());
        if (m_actualStart == PLDistantFutureDateTime)
            m_actualStart = PLNoDate;
        return;
    }
    applyConstraintToAssignmentSpan();
    // Assignments that report no progress leave the task none: its own distribution, laid again below from the
    // task's done time where its assignments did no work, must not take the done time it had before (a task done
    // in part without assignments, given its first), which the progress taken afterwards drops.
    if (m_completeThrough == PLNoDate && m_assignmentActualDuration == 0)
        m_actualDuration = 0;
    takeDurationAndSplitsFromAssignments(splitMinutes.count());
    takeProgressFromAssignments();
    calculateProgress();
    calculateFixedCosts();
    rebuildSections();
    if (m_percentComplete != m_oldPercentComplete)
        moveToKanbanColumnOfProject();
    // Materials and costs are used while the task works: when its work resources time it anew (one came or went,
    // a calendar or their work changed) they take its new span, and the sums follow what they hold then. They
    // span it once followed, so the second pass moves none.
    if (taskMode() != PLTaskMode::Automatic || m_workAssignmentsCount == 0 || !nonWorkAssignmentsFollowSpan(*this))
        return;
    // The values before stay those before the first pass.
    const PLDateTime oldStart = m_oldStart;
    const PLDateTime oldFinish = m_oldFinish;
    const PLDuration oldDuration = m_oldDuration;
    const int64_t oldPercentComplete = m_oldPercentComplete;
    calculateAllValuesFromAssignments();
    m_oldStart = oldStart;
    m_oldFinish = oldFinish;
    m_oldDuration = oldDuration;
    m_oldPercentComplete = oldPercentComplete;
}

void PLTask::applyConstraintToAssignmentSpan()
{
    if (taskMode() == PLTaskMode::Manual) {
        m_manualStart = m_start;
        m_manualFinish = m_finish;
        return;
    }
    if (taskMode() != PLTaskMode::Automatic || m_constraintDate == PLNoDate)
        return;
    // Only the end the constraint names moves; the other stays where the assignments put it.
    const PLDateTime date = m_constraintDate;
    switch (m_constraintType) {
    case PLConstraintType::MustStartOn:
        m_start = date;
        break;
    case PLConstraintType::MustFinishOn:
        m_finish = date;
        break;
    case PLConstraintType::StartNoEarlierThan:
        if (m_start < date)
            m_start = validateStartForDate(date, true);
        break;
    case PLConstraintType::StartNoLaterThan:
        if (m_start > date)
            m_start = date;
        break;
    case PLConstraintType::FinishNoEarlierThan:
        if (m_finish < date)
            m_finish = validateFinishForDate(date, true);
        break;
    case PLConstraintType::FinishNoLaterThan:
        if (m_finish > date)
            m_finish = date;
        break;
    case PLConstraintType::AsSoonAsPossible:
    case PLConstraintType::AsLateAsPossible:
        break;
    }
}

void PLTask::takeDurationAndSplitsFromAssignments(PLDuration assignmentSplitMinutes)
{
    if (m_workAssignmentsFinish == PLNoDate)
        m_workAssignmentsFinish = m_finish;
    calculateDuration();
    m_duration = std::max<PLDuration>(m_duration - assignmentSplitMinutes, 0);

    // The task's own distribution shows the gaps its assignments were given by hand.
    m_timephasedData->removeAllItems();
    for (const auto& assignment : std::as_const(m_assignments)) {
        const PLTimephasedData* data = assignment->timephasedData();
        if (!data || data->splitDuration() == 0)
            continue;
        for (const PLTimePhasedDataItem& period : data->data()) {
            if (period.work() == 0 && period.modified())
                m_timephasedData->addSplitFromDate(period.start(), period.finish(), m_calcCalendar.get());
        }
    }
    if (m_type != PLTaskType::FixedDuration) {
        m_splitDuration = m_timephasedData->splitDuration();
        calculateDuration();
    }

    if (taskMode() == PLTaskMode::Manual) {
        m_start = calculateEarliestStart();
        m_finish = calcCalendarFinish(m_start, m_duration, m_splitDuration);
    }
    m_duration
        = saturatingAdd(m_duration, doneTimeOutsideCalendar(m_assignments, m_calcCalendar.get(), durationEnumerated()));
}

void PLTask::takeProgressFromAssignments()
{
    if (m_completeThrough == PLNoDate) {
        if (m_actualDuration > 0 && m_assignmentActualDuration > 0) {
            m_completeThrough = calcCalendarFinish(start(), m_actualDuration, 0);
        } else {
            m_completeThrough = start();
            m_actualDuration = 0;
        }
    } else {
        m_actualDuration = saturatingAdd(
            m_timephasedData->durationInMinutesFromDate(start(), m_completeThrough, m_calcCalendar.get()),
            doneTimeOutsideCalendar(m_assignments, m_calcCalendar.get(), durationEnumerated()));
    }
    m_resume = m_timephasedData->calculateNextStartDateForDate(m_completeThrough, m_calcCalendar.get());
    if (m_actualStart == PLDistantFutureDateTime)
        m_actualStart = PLNoDate;
}

PLDateTime PLTask::calcCalendarFinish(PLDateTime start, PLDuration duration, PLDuration splitDuration) const
{
    PLDateData dates;
    dates.start = start;
    dates.duration = duration;
    dates.splitDuration = splitDuration;
    dates.durationEnumerated = durationEnumerated();
    if (!m_calcCalendar)
        return addMinutesToDate(start, saturatingAdd(duration, splitDuration));
    walked(m_calcCalendar->calculateFinish(dates));
    return dates.finish;
}

void PLTask::calculateSummaryValuesFromAssignments()
{
    resetAssignmentSums();
    for (const auto& assignmentObject : std::as_const(m_assignments)) {
        const PLAssignment& assignment = *assignmentObject;
        switch (assignment.resourceType()) {
        case PLResourceType::Work:
            addWorkAssignmentToSums(assignment);
            break;
        case PLResourceType::Cost:
            m_assignmentsCost += assignment.cost();
            m_assignmentsActualCost += assignment.actualCost();
            if (m_summary && isProjectTask() && isBudgetResource(assignment))
                m_costBudget += assignment.costBudget();
            break;
        case PLResourceType::Material:
            m_assignmentsCost += assignment.cost();
            m_assignmentsActualCost += assignment.actualCost();
            break;
        }
    }
}

void PLTask::calculateCostValuesFromAssignments()
{
    m_cost = m_actualCost = m_overtimeCost = m_actualOvertimeCost = 0;
    for (const auto& assignment : std::as_const(m_assignments)) {
        m_cost += assignment->cost();
        m_actualCost += assignment->actualCost();
        m_overtimeCost += assignment->overtimeCost();
        m_actualOvertimeCost += assignment->actualOvertimeCost();
    }
    calculateFixedCosts();
}
