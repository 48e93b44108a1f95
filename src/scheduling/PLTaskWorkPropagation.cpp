/*
 * Carries a change of a task down to its assignments and the outcome back up. A task without
 * assignments works on its own distribution and reads its dates and work back from it, while one
 * with assignments hands the change to them and is then recalculated from what they hold.
 * m_oldWork, the task work from before a change, is the scale for sharing out the new work, so it
 * has to be set before workDidChange runs. The state before a work change goes into an undo
 * dictionary; the two option methods restore such a dictionary and lay the change out again by
 * another rule.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLTimescale.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/undo/PLAssignmentChangeMark.h"
#include "model/undo/PLAssignmentUndoRecords.h"
#include "scheduling/PLTaskPropagationSteps.h"

#include <algorithm>
#include <cstdint>

// How a task follows a new total work, work typed into one period, a new calendar, new cost values, an
// edited distribution and a changed set of assignments; and the user's later choice of how a duration or
// work change reaches the assignments.

using namespace PLTaskPropagation;

namespace {

bool isWorkAssignment(const PLAssignment& assignment)
{
    return assignment.resourceType() == PLResourceType::Work;
}

/// Hands the task's new work to its work assignments in list order, each the share its present work
/// scales to; rounded shares never add up to more than the task work. The previous task work is the
/// scale; without one (0) the assignments' own work is, and without that the work is shared equally.
template <typename Give> void shareWork(const PLTask& task, double work, double oldWork, Give give)
{
    QList<PLAssignment*> workAssignments;
    double assignmentsWork = 0;
    for (const auto& assignment : task.assignments()) {
        if (!isWorkAssignment(*assignment))
            continue;
        workAssignments.append(assignment.get());
        assignmentsWork += assignment->work();
    }
    if (workAssignments.isEmpty())
        return;
    // The ratio of new to old work applies to the assignments alike. With 600 before and 900 now,
    // an assignment of 240 gets 240 * 1.5 = 360. The sum of the assignments' work stands in when
    // the old task work is 0.
    const double scale = oldWork > 0 ? oldWork : assignmentsWork;
    // What is still to be given out. For a work of 5 and two assignments whose shares were both
    // rounded up to 3, the second would get min(3, 2) = 2, so the total stays at 5.
    double remainder = work;
    for (PLAssignment* assignment : std::as_const(workAssignments)) {
        const double share = scale > 0 ? roundWorkMinutes(assignment->work() * (work / scale))
                                       : roundWorkMinutes(work / double(workAssignments.size()));
        give(*assignment, std::min(share, remainder));
        remainder = std::max(remainder - share, 0.0);
    }
}

/// The kinds of work a period edit can set, with the task value that shares it out when the old value of
/// the period was 0, and the assignment's set and insert operations.
enum class PeriodWork { Work, Regular, Actual };

double taskValueOf(const PLTask& task, PeriodWork kind)
{
    switch (kind) {
    case PeriodWork::Regular:
        return task.regularWork();
    case PeriodWork::Actual:
        return task.actualWork();
    case PeriodWork::Work:
        // Work leaves the switch for the return below, which also gives a value to a kind outside
        // the enumeration.
        break;
    }
    return task.work();
}

void setPeriodWork(PLTimephasedData& data, PeriodWork kind, double value, PLDateTime from, PLDateTime to,
    PLTimelineUnitType unitType, PLCalendar* calendar)
{
    switch (kind) {
    case PeriodWork::Work:
        data.setWork(value, from, to, unitType, calendar);
        break;
    case PeriodWork::Regular:
        data.setRegularWork(value, from, to, unitType, calendar);
        break;
    case PeriodWork::Actual:
        data.setActualWork(value, from, to, unitType, calendar);
        break;
    }
}

// Takes no unit type, unlike setPeriodWork. It serves assignments that start at or after the end
// of the period and so have nothing there to replace.
void insertPeriodWork(
    PLTimephasedData& data, PeriodWork kind, double value, PLDateTime from, PLDateTime to, PLCalendar* calendar)
{
    switch (kind) {
    case PeriodWork::Work:
        data.insertWork(value, from, to, calendar);
        break;
    case PeriodWork::Regular:
        data.insertRegularWork(value, from, to, calendar);
        break;
    case PeriodWork::Actual:
        data.insertActualWork(value, from, to, calendar);
        break;
    }
}

/// Shares the value typed into one period over the work assignments: by their total work when the
/// period held nothing, else by their work in the period.
bool periodWorkDidChange(PLTask& task, PeriodWork kind, double work, double oldWork, PLDateTime from, PLDateTime to,
    PLTimelineUnitType unitType)
{
    // Assignments of other resource types get no share of the work, but they follow the task's
    // finish if the edit moves it.
    QList<PLAssignment*> others;
    const PLDateTime finishBefore = task.finish();
    // Has to be read before an assignment changes, as the recalculation below takes the task's
    // values from the assignments.
    task.setOldWork(task.work());
    const double taskValue = taskValueOf(task, kind);
    // For a period that was empty. With a task work of 600 and 120 typed in, an assignment of 240
    // takes 240 / 600 = 0.4 of it, or 48. If the task value is 0 the typed value is the divisor,
    // and if that is 0 too the part becomes 0 instead of a division by zero.
    const double divisor = taskValue != 0 ? taskValue : work;
    double remainder = work;
    int changed = 0;
    // A copy of the list, whose shared pointers keep the assignments alive while the calls below
    // change them.
    const QList<std::shared_ptr<PLAssignment>> assignments = task.assignments();
    for (const auto& assignment : assignments) {
        if (!isWorkAssignment(*assignment)) {
            others.append(assignment.get());
            continue;
        }
        // An assignment that ends by the start of the period is left as it is. Those that pass
        // reach past the start, which the choice between setting and inserting below relies on.
        if (assignment->finish() <= from)
            continue;
        PLTimephasedData& data = *assignment->timephasedData();
        double part = 0;
        // For a period that already held work the split inside it is kept: if it held 300, 100 of
        // them from this assignment, then a typed 150 gives it a third, or 50.
        if (oldWork == 0)
            part = divisor != 0 ? assignment->work() / divisor : 0;
        else
            part = data.usageDetailValueFromDate(from, to).work / oldWork;
        const double value = roundWorkMinutes(part * work);
        // The same cap as in shareWork: later assignments get what the earlier ones left, so
        // rounding can't give out more than was typed.
        const double given = std::min(value, remainder);
        remainder = value > remainder ? 0 : remainder - value;
        // The assignment's own calendar decides where the work falls. The task's calendar steps in
        // where the assignment has none.
        PLCalendar* calendar = assignment->calcCalendar() ? assignment->calcCalendar() : task.calcCalendar();
        // An assignment that overlaps the period has its value there replaced. One that starts at
        // or after the end holds nothing in it, so the work is inserted ahead of its present
        // start.
        if (assignment->start() < to)
            setPeriodWork(data, kind, given, from, to, unitType, calendar);
        else
            insertPeriodWork(data, kind, given, from, to, calendar);
        ++changed;
        assignment->timephasedDataDidChange(false);
    }
    // This brings the task's finish up to date, which the comparison below needs.
    task.calculateAllValuesFromAssignments();
    // The other assignments are told after the task has its new finish. Their own change then
    // calls for a second calculation, since the first one ran on their earlier state.
    if (task.finish() != finishBefore) {
        for (PLAssignment* assignment : std::as_const(others))
            assignment->taskFinishDidChange();
        task.calculateAllValuesFromAssignments();
        return true;
    }
    // True as soon as one work assignment was given a value, even a value of 0.
    return changed > 0;
}

} // namespace

// Truncates as the other assignments to the task's work fields do, so that old and new work can be
// compared directly.
void PLTask::setOldWork(double work)
{
    m_oldWork = truncatedWorkMinutes(work);
}

// Undo records of a change that reaches the distribution and the assignments

PLTaskTimephasedUndoRecord PLTask::timephasedUndoRecord() const
{
    PLTaskTimephasedUndoRecord record;
    record.task = undoObject();
    // A copy, so that later edits of the task's distribution leave the record as it was.
    record.timephasedData = m_timephasedData->copy();
    record.hasAssignments = !m_assignments.isEmpty();
    if (record.hasAssignments)
        record.assignments = assignmentsUndoDictionaries();
    return record;
}

// The dictionary form of the state, read back by setTimephasedUndoDictionary. The assignments key
// is left out for a task without assignments, and the restore then touches none.
QVariantMap PLTask::timephasedUndoDictionary() const
{
    QVariantMap undoDict;
    undoDict.insert(PLAssignmentUndoTaskKey, QVariant::fromValue(undoObject()));
    undoDict.insert(PLTaskUndoTimephasedDataKey, QVariant::fromValue(m_timephasedData->copy()));
    if (!m_assignments.isEmpty())
        undoDict.insert(PLAssignmentUndoAssignmentsKey, QVariant::fromValue(assignmentsScheduleUndoRecords()));
    return undoDict;
}

// Restores in the order task fields, distribution, assignments, and skips a part that is absent or
// of another type. The task fields are overwritten, so a caller that wants to keep a new work or
// duration has to save it first, as the two option methods do.
void PLTask::setTimephasedUndoDictionary(const QVariantMap& undoDict)
{
    const QVariant task = undoDict.value(PLAssignmentUndoTaskKey);
    if (task.canConvert<PLTaskUndoObject>())
        setUndoObject(task.value<PLTaskUndoObject>());
    const auto data = undoDict.value(PLTaskUndoTimephasedDataKey).value<std::shared_ptr<PLTimephasedData>>();
    // The values are copied into the present distribution object, so the task goes on using the
    // same one.
    if (data)
        m_timephasedData->updateValues(data.get());
    const QVariant assignments = undoDict.value(PLAssignmentUndoAssignmentsKey);
    if (assignments.canConvert<QList<PLAssignmentUndoRecord>>())
        setAssignmentsUndoDictionaries(assignments.value<QList<PLAssignmentUndoRecord>>());
}

// Work

void PLTask::workDidChange()
{
    if (m_assignments.isEmpty()) {
        PLTimephasedData& data = *m_timephasedData;
        // The distribution is laid out for the new work first and the task then reads work and
        // actual work back from it, so the two agree. A work of 0 empties the distribution
        // instead, and no actual work can remain.
        if (m_work != 0) {
            data.entryDidChangeWork();
            m_work = truncatedWorkMinutes(data.work());
            m_actualWork = truncatedWorkMinutes(data.actualWork());
        } else {
            m_actualWork = 0;
            data.removeAllItems();
        }
        takeDatesFromDistribution(*this);
        // Costs are reset before the fixed costs are calculated, the same order as in
        // costValuesDidChange and timephasedDataDidChange.
        resetCosts(*this);
        calculateProgress();
        calculateFixedCosts();
        return;
    }
    // With materials or costs alone there is no assignment to carry the work. The task keeps its
    // figure, but nothing can have been done on it.
    if (m_workAssignmentsCount == 0) {
        m_actualWork = 0;
        return;
    }
    // Without work the task shrinks to a milestone at its start. Its own fields are set before the
    // assignments are told, so they find a task of zero length.
    if (m_work == 0) {
        m_finish = m_start;
        m_duration = 0;
        m_milestone = true;
        clearCalcValues();
        const QList<std::shared_ptr<PLAssignment>> assignments = m_assignments;
        // Goes from last to first over a copy, so a change to the task's own list during the calls
        // doesn't disturb the loop.
        for (auto it = assignments.crbegin(); it != assignments.crend(); ++it)
            (*it)->taskWorkDidChange(0);
        calculateAllValuesFromAssignments();
        return;
    }
    // Has to be taken before shareWork, which changes the assignments. Taken later, it would hold
    // shares already scaled, and another option chosen afterwards would scale them a second time.
    const QVariantMap undoDict = timephasedUndoDictionary();
    shareWork(*this, double(m_work), double(m_oldWork),
        [](PLAssignment& assignment, double share) { assignment.taskWorkDidChange(share); });
    // Without a project the shares are still given out, but nothing is registered for a later
    // choice.
    if (PLProject* project = this->project()) {
        markAssignmentChange(project);
        // Tasks in other modes mark the change without registering it. The code is 6 when the work
        // grew and 7 when it shrank or stayed equal.
        if (taskMode() == PLTaskMode::Automatic)
            project->registerLastAssignmentChange(m_oldWork < m_work ? 6 : 7, weak_from_this().lock(), undoDict);
    }
    calculateAllValuesFromAssignments();
}

// The calendar argument has no influence: periodWorkDidChange takes the calendar of the
// assignment, or else of the task. The result is true if a work assignment took a value or the
// task's finish moved.
bool PLTask::timephasedWorkDidChange(double work, double oldWork, PLDateTime fromDate, PLDateTime toDate,
    PLTimelineUnitType unitType, PLCalendar* calendar)
{
    (void)calendar;
    return periodWorkDidChange(*this, PeriodWork::Work, work, oldWork, fromDate, toDate, unitType);
}

bool PLTask::timephasedRegularWorkDidChange(double work, double oldWork, PLDateTime fromDate, PLDateTime toDate,
    PLTimelineUnitType unitType, PLCalendar* calendar)
{
    (void)calendar;
    return periodWorkDidChange(*this, PeriodWork::Regular, work, oldWork, fromDate, toDate, unitType);
}

bool PLTask::timephasedActualWorkDidChange(double work, double oldWork, PLDateTime fromDate, PLDateTime toDate,
    PLTimelineUnitType unitType, PLCalendar* calendar)
{
    (void)calendar;
    return periodWorkDidChange(*this, PeriodWork::Actual, work, oldWork, fromDate, toDate, unitType);
}

// The distribution

void PLTask::timephasedDataDidChange()
{
    // Kept before the fields are overwritten, since the end of the method compares against them to
    // decide whether the assignments have to follow.
    const PLDuration previousDuration = m_duration;
    const PLDuration previousSplitDuration = m_splitDuration;
    PLTimephasedData& data = *m_timephasedData;
    const bool manual = taskMode() == PLTaskMode::Manual;
    // A distribution without a start leaves the manual and the scheduled dates alone. Otherwise
    // the manual fields follow it in all modes, and the scheduled ones are copied too unless the
    // task is manual.
    if (!isNoDate(data.start())) {
        m_manualStart = data.start();
        m_manualFinish = data.finish();
        m_manualDuration = data.duration();
        if (!manual) {
            m_start = data.start();
            m_finish = data.finish();
            m_duration = data.duration();
        } else if (m_duration != m_manualDuration || data.splitDuration() != previousSplitDuration) {
            // The scheduled finish counts the gaps as the manual one does.
            m_duration = m_manualDuration;
            // The scheduled start of a manual task stays where it is, and the finish is counted
            // from it with the new duration and split.
            m_finish = calcCalendarFinish(
                dateRecord(m_start, PLNoDate, m_duration, data.splitDuration(), durationEnumerated()));
        }
    }
    m_completeThrough = data.completeThrough();
    m_resume = data.resume();
    m_actualDuration = data.actualDuration();
    m_splitDuration = data.splitDuration();
    // The old work acts as a switch: a task that had none before the edit stays at 0 whatever the
    // distribution holds. It therefore has to be set before this method is called.
    if (m_oldWork > 0) {
        m_work = truncatedWorkMinutes(data.work());
        m_actualWork = truncatedWorkMinutes(data.actualWork());
    } else {
        m_work = 0;
        m_actualWork = 0;
    }
    resetCosts(*this);
    const PLDuration duration = manual ? m_manualDuration : m_duration;
    // A length of zero turns the task into a milestone: finish falls onto start, and distribution
    // and sections are emptied. The assignments are told without a comparison, and progress and
    // fixed costs aren't calculated on this path.
    if (duration == 0) {
        if (manual)
            m_manualFinish = m_manualStart;
        else
            m_finish = m_start;
        data.removeAllItems();
        m_taskSections.clear();
        m_milestone = true;
        clearCalcValues();
        const QList<std::shared_ptr<PLAssignment>> assignments = m_assignments;
        for (const auto& assignment : assignments)
            assignment->taskDurationDidChange();
        return;
    }
    calculateProgress();
    calculateFixedCosts();
    rebuildSections();
    // An edit that moves work about within the same length and split doesn't concern the
    // assignments, so they are told only if one of the two changed.
    if (m_duration != previousDuration || m_splitDuration != previousSplitDuration) {
        const QList<std::shared_ptr<PLAssignment>> assignments = m_assignments;
        for (const auto& assignment : assignments)
            assignment->taskDurationDidChange();
    }
}

// Calendars and costs

void PLTask::calendarDidChange()
{
    if (!m_assignments.isEmpty()) {
        const QList<std::shared_ptr<PLAssignment>> assignments = m_assignments;
        for (const auto& assignment : assignments)
            assignment->taskCalendarDidChange();
        return;
    }
    // The calendar is rebuilt first because the dates below are counted on it.
    rebuildCalcCalendar();
    // The order differs between the branches. With work done, the distribution adapts itself and
    // the task takes its finish from it, keeping the start. Without any, the task's start and
    // finish are worked out first and the distribution is told afterwards, so it meets the new
    // dates.
    if (m_timephasedData->holdsDoneWork()) {
        m_timephasedData->entryDidChangeCalendar();
        m_finish = m_timephasedData->finish();
    } else {
        m_start = validateStartForDate(m_start, true);
        m_finish = calcCalendarFinish(dateRecord(m_start, PLNoDate, m_duration, m_splitDuration, durationEnumerated()));
        m_timephasedData->entryDidChangeCalendar();
    }
    // A manual task's finish is its manual finish, which the next calculation takes: it moves on the new calendar
    // with the manual start and duration (the work done stays where it was done), or the calendar would be lost.
    if (taskMode() == PLTaskMode::Manual && m_manualStart != PLNoDate && m_manualFinish != PLNoDate
        && m_manualDuration > 0) {
        m_manualFinish = m_timephasedData->holdsDoneWork()
            ? m_timephasedData->finish()
            : calcCalendarFinish(
                dateRecord(m_manualStart, PLNoDate, m_manualDuration, m_splitDuration, durationEnumerated()));
    }
    m_completeThrough = m_timephasedData->completeThrough();
    m_resume = m_timephasedData->resume();
    updateSectionDates();
}

void PLTask::projectCalendarsDidChange()
{
    // Unlike calendarDidChange, this doesn't pass the change on: a task with assignments is left
    // untouched here.
    if (!m_assignments.isEmpty())
        return;
    rebuildCalcCalendar();
    PLTimephasedData& data = *m_timephasedData;
    // A hammock is kept out even with work done, because its two dates are given and its duration
    // is what follows from them.
    if (taskMode() != PLTaskMode::Hammock && data.holdsDoneWork()) {
        data.entryDidChangeCalendar();
        setFinish(data.finish());
        if (taskMode() == PLTaskMode::Manual) {
            // Takes over dates, completion, resume date and sections from the distribution, so the
            // steps after it would be repeated work.
            timephasedDataDidChange();
            return;
        }
        m_completeThrough = data.completeThrough();
        m_resume = data.resume();
        updateSectionDates();
        return;
    }
    // The mode decides which value gives way. Suppose Wednesday becomes a day off in a Monday to
    // Friday week: an automatic task of five days from Monday now ends on the next Monday, while a
    // hammock from Monday to Friday keeps both dates and its duration drops to four days.
    switch (taskMode()) {
    case PLTaskMode::Manual:
        setFinish(calcCalendarFinish(dateRecord(start(), PLNoDate, duration(), m_splitDuration, false)));
        data.entryDidChangeCalendar();
        timephasedDataDidChange();
        return;
    case PLTaskMode::Automatic:
        m_start = validateStartForDate(m_start, true);
        m_finish = calcCalendarFinish(dateRecord(m_start, PLNoDate, m_duration, m_splitDuration, false));
        break;
    case PLTaskMode::Hammock:
        m_start = validateStartForDate(m_start, true);
        m_finish = validateFinishForDate(m_finish, true);
        m_duration = calcCalendarDuration(dateRecord(m_start, m_finish, 0, m_splitDuration, false));
        break;
    }
    // Told after the switch, when start, finish and duration already fit the new calendar.
    // Completion and resume dates are read after that.
    data.entryDidChangeCalendar();
    m_completeThrough = data.completeThrough();
    m_resume = data.resume();
    updateSectionDates();
}

void PLTask::costValuesDidChange()
{
    if (!m_assignments.isEmpty()) {
        calculateAllValuesFromAssignments();
        return;
    }
    resetCosts(*this);
    calculateFixedCosts();
}

// Assignments

void PLTask::assignmentsDidChange(bool realign)
{
    // The count and the calendar are refreshed for summaries too, and the test for work
    // assignments further down depends on the new count.
    updateWorkAssignmentsCount();
    rebuildCalcCalendar();
    if (m_summary)
        return;
    // A hammock takes its assignments' costs, not their work: its end tasks fix its dates.
    if (taskMode() == PLTaskMode::Hammock) {
        // Cleared so that the fixed costs and the assignments' sums build up from zero, not from
        // the totals of the last call.
        m_cost = m_actualCost = m_overtimeCost = m_actualOvertimeCost = 0;
        calculateFixedCosts();
        calculateSummaryValuesFromAssignments();
        addAssignmentCostSums();
        return;
    }
    // With the last assignment gone, overtime, units and the distribution lose their source and
    // are cleared. The task's dates aren't set here.
    if (m_assignments.isEmpty()) {
        m_overtimeWork = 0;
        m_actualOvertimeWork = 0;
        resetCosts(*this);
        m_assignmentsUnits = 0;
        m_timephasedData->removeAllItems();
        calculateFixedCosts();
        rebuildSections();
        return;
    }
    if (realign && m_workAssignmentsCount > 0) {
        // Opposite extremes, so that the first assignment with dates replaces both. If no usable
        // date comes out, the task's own dates are used below.
        PLDateTime earliest = PLDistantFutureDateTime;
        PLDateTime latest = PLNoDate;
        QList<PLAssignment*> others;
        for (const auto& assignment : std::as_const(m_assignments)) {
            if (!isWorkAssignment(*assignment)) {
                others.append(assignment.get());
                continue;
            }
            if (assignment->start() < earliest)
                earliest = assignment->taskStart();
            latest = std::max(latest, assignment->finish());
        }
        if (isNoDate(earliest))
            earliest = m_start;
        if (isNoDate(latest))
            latest = m_finish;
        const PLDateTime newStart = startForDate(earliest, 0);
        const PLDateTime newFinish = finishForDate(latest, 0);
        // The new span isn't stored here. It serves to move the other assignments before the task
        // is calculated from all of them.
        if (m_start != newStart || m_finish != newFinish) {
            for (PLAssignment* assignment : std::as_const(others)) {
                // The calculation below lays those of an automatically scheduled task over its new span.
                if (assignment->timedByTaskWork())
                    continue;
                const PLDateTime candidate = assignment->finishForDate(newFinish, 0);
                // A later finish is followed in any case, an earlier one only if the assignment
                // has no finish of its own. With a finish on day 10, a candidate of day 12 is
                // taken, but one of day 8 is refused when day 10 was set as a custom finish.
                const bool later = candidate > assignment->finish();
                const bool earlier = candidate < assignment->finish() && !assignment->haveCustomFinish();
                if (!later && !earlier)
                    continue;
                assignment->setFinish(candidate);
                // A manual task keeps its dates, and nothing lays its materials and costs out again after: their
                // periods stretch or shrink to the new finish here, with the working minutes it gives them.
                if (taskMode() == PLTaskMode::Manual && assignment->calcCalendar() && candidate > assignment->start())
                    assignment->setDuration(std::max<PLDuration>(
                        assignment->calendarDuration(assignment->start(), candidate, assignment->splitDuration()), 0));
                // Comes after the finish and, for a manual task, the duration are set, as the
                // distribution adjusts to them.
                assignment->timephasedData()->entryDidChangeFinish();
            }
        }
    }
    calculateAllValuesFromAssignments();
}

// The user's choice for the last assignment change

void PLTask::applyLastAssignmentChangeOptionForDurationChange(uint64_t option, const QVariantMap& undoDict)
{
    // The restore below overwrites the task's fields, so the new duration is carried across it and
    // put back before the assignments are told to follow.
    const PLDuration duration = m_duration;
    m_oldDuration = duration;
    setTimephasedUndoDictionary(undoDict);
    m_duration = duration;
    const QList<std::shared_ptr<PLAssignment>> assignments = m_assignments;
    // Option 1 keeps the units and any other value keeps the work. Other resource types have no
    // such choice and follow the duration in their usual way.
    for (const auto& assignment : assignments) {
        if (!isWorkAssignment(*assignment))
            assignment->taskDurationDidChange();
        else
            assignment->taskDurationDidChange(
                option == 1 ? PLAssignmentDurationChange::KeepUnits : PLAssignmentDurationChange::KeepWork);
    }
    calculateAllValuesFromAssignments();
    // The project reacts before the notification goes out, so observers read the task after that
    // reaction.
    if (PLProject* project = this->project())
        project->taskDidChange(this, true);
    postEntryNotification(PLTaskDidChange);
}

void PLTask::applyLastAssignmentChangeOptionForWorkChange(uint64_t option, const QVariantMap& undoDict)
{
    // Carried across the restore for the same reason as the duration in the method above.
    const int64_t work = m_work;
    m_oldWork = work;
    setTimephasedUndoDictionary(undoDict);
    // The shares scale the restored assignments from the task work they had then to the new work.
    const double restoredWork = double(m_work);
    m_work = work;
    // Option 1 keeps the units, and any other value keeps the duration.
    const PLAssignmentWorkChange change
        = option == 1 ? PLAssignmentWorkChange::KeepUnits : PLAssignmentWorkChange::KeepDuration;
    // With 480 restored and 720 as the new work, a restored assignment of 240 gets 360. Without
    // the restore it might already stand at 360 and would grow to 540.
    shareWork(*this, double(work), restoredWork,
        [change](PLAssignment& assignment, double share) { assignment.taskWorkDidChange(share, change); });
    calculateAllValuesFromAssignments();
    if (PLProject* project = this->project())
        project->taskDidChange(this, true);
    postEntryNotification(PLTaskDidChange);
}
