/*
 * Answers what a task shows for one period and takes edits back into the task's distribution.
 * Reads first test that the task's or its baseline's span meets the period, then take sums through
 * periodSums, and last pick a line from the sums or leave the cell blank. Blank is an invalid
 * QVariant and differs from a zero. Whole-day reads rely on the per-day arrays, so
 * updateUsageDetailValues must have run since the last change, while hours and minutes are summed
 * from the distributions on request. Writes take an undo record first, change the assignments or
 * the task's own data, then tell the project and, if asked, the listeners.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLTimescale.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "model/timephased/PLUsageDetailSums.h"

#include <QStringList>

// The cells of a task's usage rows: the sums of one period, the value of one line in it, which cells may
// be edited, and the writing of typed work into a period (shared over the work assignments).

namespace {

// Shared by typed edits and by the removal of edits, so both are registered under the same undo
// action.
const QString UndoActionWorkContourChange = QStringLiteral("PLUndoActionTaskWorkContourChange");

/// The sums of a distribution over the period: day by day from the per-day values for whole-day units,
/// the exact range for hours and minutes (answered by exact), nothing for unknown units.
template <typename Exact>
PLUsageDetailValue periodSums(
    const PLTimephasedData* data, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType, Exact exact)
{
    PLUsageDetailValue value;
    if (!isTimescaleUnit(unitType))
        return value;
    // Relies on the order of the enum: Hour and the units declared after it take the exact path. A
    // new unit must be placed on the right side of Hour. The callable runs only here, so whole-day
    // reads never pay for a walk over the outline.
    if (unitType >= PLTimelineUnitType::Hour)
        value = exact();
    else if (data)
        value = data->usageDetailValueOfDays(fromDate, toDate);
    settleHasValue(value);
    return value;
}

// The lines that stay blank on a task with neither work nor work assignments. Cost lines are not
// listed, since a task can have cost without work.
bool isWorkDetail(const QString& detail)
{
    return detail == PLUsageDetailWork || detail == PLUsageDetailRegularWork || detail == PLUsageDetailOvertimeWork
        || detail == PLUsageDetailActualWork || detail == PLUsageDetailActualOvertimeWork
        || detail == PLUsageDetailWorkVariance || detail == PLUsageDetailBaseWork;
}

// Only these three lines can be typed into. The check for editability, the validation and the
// write share this list, and the write treats whatever is neither work nor regular work as actual
// work, so a fourth entry here needs its own branch there.
bool isEditableDetail(const QString& detail)
{
    return detail == PLUsageDetailWork || detail == PLUsageDetailRegularWork || detail == PLUsageDetailActualWork;
}

} // namespace

PLUsageDetailValue PLTask::usageDetailValuesFromDate(
    PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    if (!spanMeetsPeriod(start(), finish(), fromDate, toDate, unitType))
        return {};
    // A summary needs the walk over the tasks below it only for hours and minutes. For whole days
    // its own array is enough, because the rebuild hands the children's days into it.
    return periodSums(m_timephasedData.get(), fromDate, toDate, unitType, [&] {
        return m_summary ? summaryUsageDetailValueFromDate(fromDate, toDate)
                         : usageDetailValueFromDate(fromDate, toDate);
    });
}

// Gives the figures of baseline 0, or a value without hasValue when there is no such baseline, it
// has no start or it lies outside the period. For hours this reads the baseline's own distribution
// even on a summary, whereas baseUsageDetailValueForDetail sums the tasks below.
PLUsageDetailValue PLTask::baseUsageDetailValuesFromDate(
    PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    const PLBaseline* baseline = madeBaselineAtIndex(0);
    if (!baseline || isNoDate(baseline->start())
        || !spanMeetsPeriod(baseline->start(), baseline->finish(), fromDate, toDate, unitType))
        return {};
    const PLTimephasedData* data = baseline->timephasedData();
    return baselineFigures(periodSums(data, fromDate, toDate, unitType,
        [&] { return data ? data->usageDetailValueFromDate(fromDate, toDate) : PLUsageDetailValue {}; }));
}

QVariant PLTask::baseUsageDetailValueForDetail(
    const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) const
{
    const PLBaseline* baseline = madeBaselineAtIndex(0);
    if (!baseline || isNoDate(baseline->start())
        || !spanMeetsPeriod(baseline->start(), baseline->finish(), fromDate, toDate, unitType))
        return {};
    const PLUsageDetailValue value
        = baselineFigures(periodSums(baseline->timephasedData(), fromDate, toDate, unitType, [&] {
              return m_summary ? baseSummaryUsageDetailValueFromDate(fromDate, toDate)
                               : baseUsageDetailValueFromDate(fromDate, toDate);
          }));
    // A period without baseline work, cost or duration stays blank instead of showing zeros.
    if (!(value.work > 0) && !(value.cost > 0) && value.duration == 0)
        return {};
    if (detail == PLUsageDetailBaseWork)
        return workStringValue(value.work, project());
    if (detail == PLUsageDetailBaseCost)
        return value.cost;
    return {};
}

QVariant PLTask::usageDetailValueForDetail(
    const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    if (detail == PLUsageDetailBaseWork || detail == PLUsageDetailBaseCost)
        return baseUsageDetailValueForDetail(detail, fromDate, toDate, unitType);
    // A variance depends on the baseline's span and not on the task's. A task moved out of the
    // period still answers: with 8 of baseline work and none now, the work variance is 0 - 8 = -8.
    const bool variance = detail == PLUsageDetailWorkVariance || detail == PLUsageDetailCostVariance;
    PLUsageDetailValue base;
    if (variance) {
        base = baseUsageDetailValuesFromDate(fromDate, toDate, unitType);
        if (!base.hasValue)
            return {};
    } else if (!spanMeetsPeriod(start(), finish(), fromDate, toDate, unitType)) {
        return {};
    }
    const PLUsageDetailValue value = periodSums(m_timephasedData.get(), fromDate, toDate, unitType, [&] {
        return m_summary ? summaryUsageDetailValueFromDate(fromDate, toDate)
                         : usageDetailValueFromDate(fromDate, toDate);
    });
    // The work done up to the period's start: a running total of 24 with 8 inside the period
    // leaves 16 before it. The actual cost below is measured against this.
    const double cumulativeBefore = value.cumulativeWork - value.work;
    // The baseline counts as a value only for variance lines, so that a period holding nothing but
    // baseline figures is not taken for an empty one.
    const bool hasValues = value.work > 0 || value.cost > 0 || value.duration != 0 || (variance && base.hasValue);
    const bool withWorkAssignments = !m_assignments.isEmpty() && m_workAssignmentsCount > 0;
    bool workDetails = false;
    if (hasValues) {
        workDetails = m_work > 0 || withWorkAssignments;
    } else {
        // An empty period shows the zero of a task without work where the task starts.
        if (m_work != 0 || !(start() >= fromDate && start() <= toDate))
            return {};
        workDetails = withWorkAssignments;
    }
    if (isWorkDetail(detail)) {
        if (!workDetails)
            return {};
        const PLProject* project = this->project();
        if (detail == PLUsageDetailWork)
            return workStringValue(value.work, project);
        if (detail == PLUsageDetailRegularWork)
            return workStringValue(value.work - value.overtimeWork, project);
        if (detail == PLUsageDetailOvertimeWork)
            return workStringValue(value.overtimeWork, project);
        // Actual lines are filled only in periods that begin before m_completeThrough. Later ones
        // are blank, which keeps "not reached yet" apart from a reached period with zero actual
        // work.
        if (detail == PLUsageDetailActualWork)
            return fromDate < m_completeThrough ? QVariant(workStringValue(value.actualWork, project)) : QVariant();
        if (detail == PLUsageDetailActualOvertimeWork)
            return fromDate < m_completeThrough ? QVariant(workStringValue(value.actualOvertimeWork, project))
                                                : QVariant();
        if (detail == PLUsageDetailWorkVariance)
            return workStringValue(value.work - base.work, project);
        return {};
    }
    if (detail == PLUsageDetailCost)
        return value.cost;
    // Progress must at least reach the period's start. With 16 of actual work, a period with 16
    // before it shows its actual cost, and one with 24 before it stays blank.
    if (detail == PLUsageDetailActualCost)
        return m_actualWork > 0 && double(m_actualWork) >= cumulativeBefore ? QVariant(value.actualCost) : QVariant();
    if (detail == PLUsageDetailCostVariance)
        return value.cost - base.cost;
    return {};
}

// Answers several lines from one reading of the sums, where the single-line method would sum again
// for each. A line without a value has no key in the map, and the overallocated key is present as
// false even when the method returns early.
QVariantMap PLTask::usageDetailValuesForDetails(
    const QStringList& details, bool needsBaseline, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    QVariantMap result { { PLUsageDetailOverallocated, false } };
    PLUsageDetailValue base;
    // With a baseline wanted, the task's own span is not tested, since a variance or baseline line
    // may have figures where the task no longer lies. The test on the sums below then ends the
    // call if neither side has any.
    if (needsBaseline)
        base = baseUsageDetailValuesFromDate(fromDate, toDate, unitType);
    else if (!spanMeetsPeriod(start(), finish(), fromDate, toDate, unitType))
        return result;
    const PLUsageDetailValue value = periodSums(m_timephasedData.get(), fromDate, toDate, unitType, [&] {
        return m_summary ? summaryUsageDetailValueFromDate(fromDate, toDate)
                         : usageDetailValueFromDate(fromDate, toDate);
    });
    if (!(value.work > 0) && !(value.cost > 0) && value.duration == 0 && !base.hasValue)
        return result;
    const double cumulativeBefore = value.cumulativeWork - value.work;
    const PLProject* project = this->project();
    // Work lines here need at least 1 of work on the task. Work assignments alone do not open
    // them, unlike in usageDetailValueForDetail.
    const bool withWork = m_work >= 1;
    for (const QString& detail : details) {
        QVariant answer;
        // Actual lines here go by the amount of actual work, not by m_completeThrough. With 16
        // actual and 16 before the period, the strict test for work fails and the line appears
        // only if the period itself has actual work, while the actual cost, tested with >=, does
        // appear.
        if (detail == PLUsageDetailWork && withWork)
            answer = workStringValue(value.work, project);
        else if (detail == PLUsageDetailRegularWork && withWork)
            answer = workStringValue(value.work - value.overtimeWork, project);
        else if (detail == PLUsageDetailOvertimeWork && withWork)
            answer = workStringValue(value.overtimeWork, project);
        else if (detail == PLUsageDetailActualWork && withWork
            && (double(m_actualWork) > cumulativeBefore || value.actualWork > 0))
            answer = workStringValue(value.actualWork, project);
        else if (detail == PLUsageDetailActualOvertimeWork && withWork
            && (double(m_actualWork) > cumulativeBefore || value.actualOvertimeWork > 0))
            answer = workStringValue(value.actualOvertimeWork, project);
        else if (detail == PLUsageDetailBaseWork && withWork && base.hasValue)
            answer = workStringValue(base.work, project);
        else if (detail == PLUsageDetailWorkVariance && withWork && base.hasValue)
            answer = workStringValue(value.work - base.work, project);
        else if (detail == PLUsageDetailCost)
            answer = value.cost;
        else if (detail == PLUsageDetailActualCost
            && ((m_actualWork > 0 && double(m_actualWork) >= cumulativeBefore) || value.actualCost > 0))
            answer = value.actualCost;
        else if (detail == PLUsageDetailCostVariance && base.hasValue)
            answer = value.cost - base.cost;
        else if (detail == PLUsageDetailBaseCost && base.hasValue)
            answer = base.cost;
        // An unmatched or withheld line leaves the answer invalid, and leaving it out lets the
        // caller tell it from a zero.
        if (answer.isValid())
            result.insert(detail, answer);
    }
    return result;
}

bool PLTask::isUsageDetailEditable(
    const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    (void)unitType;
    // A summary's figures come from the tasks below it, so it takes no typed work. The calendar is
    // tested here because the steps below dereference it.
    if (m_summary || !isEditableDetail(detail) || !m_calcCalendar)
        return false;
    PLDateData dates;
    dates.durationEnumerated = durationEnumerated();
    dates.start = fromDate;
    dates.finish = m_calcCalendar->finishForDate(toDate, 0, false, false);
    m_calcCalendar->calculateDuration(dates);
    // A period without working time has nowhere to put work, such as a weekend on a calendar that
    // has no weekend hours.
    if (dates.duration == 0)
        return false;
    // Compares with the finish as the calendar adjusted it, not with toDate as passed in.
    if (dates.finish < start() || finish() < fromDate)
        return false;
    // A task without assignments holds work in its own distribution. One whose assignments include
    // none for work has no place to share typed work over, so it is refused.
    return m_assignments.isEmpty() || m_workAssignmentsCount > 0;
}

bool PLTask::isValidUsageDetailValue(const QVariant& value, const QString& forDetail, QString* errorDescription)
{
    if (!isEditableDetail(forDetail))
        return false;
    // Clearing a cell is valid, and setUsageDetailValue writes it as zero work.
    if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return true;
    // The project judges typed work for every kind of row, with its message.
    const PLProject* project = this->project();
    return project && project->isValidWorkValue(value, errorDescription);
}

bool PLTask::setUsageDetailValue(const QVariant& value, const QString& forDetail, PLDateTime fromDate,
    PLDateTime toDate, PLTimelineUnitType unitType, bool notify, bool registerUndo)
{
    // Taken before anything changes, because undo returns the task to this record.
    const PLTaskTimephasedUndoRecord record = timephasedUndoRecord();
    saveValues();
    PLProject* project = this->project();
    const QString text = value.toString();
    const double work = !value.isValid() || text.isEmpty()
        ? 0
        : PLAssignment::workFromStringValue(text, project, PLResourceType::Work);
    // Both sides are compared as formatted text, so a different spelling of the amount already
    // shown is no change and ends before any data, undo step or notification.
    const QVariant shown = usageDetailValueForDetail(forDetail, fromDate, toDate, unitType);
    if (workStringValue(work, project) == shown.toString())
        return false;
    // A task without work enters the change with an old work of 1, not 0.
    if (m_work == 0)
        m_oldWork = 1;
    // Read back from the cell's text, so the change is measured from the amount that was on
    // display, with whatever rounding the text has.
    const double oldPeriodWork = workFromStringValue(shown.toString(), project);
    PLCalendar* calendar = m_calcCalendar.get();
    if (isEditableDetail(forDetail)) {
        if (m_workAssignmentsCount > 0) {
            bool changed = false;
            if (forDetail == PLUsageDetailWork)
                changed = timephasedWorkDidChange(work, oldPeriodWork, fromDate, toDate, unitType, calendar);
            else if (forDetail == PLUsageDetailRegularWork)
                changed = timephasedRegularWorkDidChange(work, oldPeriodWork, fromDate, toDate, unitType, calendar);
            else
                changed = timephasedActualWorkDidChange(work, oldPeriodWork, fromDate, toDate, unitType, calendar);
            // If the assignments took nothing, there is no undo step and no notification either.
            if (!changed)
                return false;
        } else {
            // Without work assignments the task's own distribution is edited directly, and
            // timephasedDataDidChange must follow to let the task act on it.
            PLTimephasedData& data = *m_timephasedData;
            if (forDetail == PLUsageDetailWork)
                data.setWork(work, fromDate, toDate, unitType, calendar);
            else if (forDetail == PLUsageDetailRegularWork)
                data.setRegularWork(work, fromDate, toDate, unitType, calendar);
            else
                data.setActualWork(work, fromDate, toDate, unitType, calendar);
            timephasedDataDidChange();
        }
    }
    // The step holds its own copy of the record and gets the entry as an argument, so it captures
    // no pointer to this task.
    if (registerUndo) {
        registerUndoStep([record](PLEntry& entry) { static_cast<PLTask&>(entry).undoTimephasedDataChange(record); },
            UndoActionWorkContourChange);
    }
    // The project is told first, so listeners to the notification find it already informed.
    if (project)
        project->taskDidChange(this, true);
    if (notify)
        postEntryNotification(PLTaskDidChange);
    return true;
}

bool PLTask::removeAllUsageDetailValuesAndNotify(bool notify, bool registerUndo)
{
    const PLTaskTimephasedUndoRecord record = timephasedUndoRecord();
    saveValues();
    if (!m_assignments.isEmpty()) {
        QList<PLAssignment*> others;
        // This copy keeps each assignment alive until the method ends, which the plain pointers in
        // others depend on, and the loop is not disturbed if a call alters m_assignments.
        const QList<std::shared_ptr<PLAssignment>> assignments = m_assignments;
        for (const auto& assignment : assignments) {
            // An assignment's edited periods go: its work is spread flat again.
            assignment->timephasedData()->removeAllItems();
            assignment->timephasedDataDidChange(false);
            if (assignment->resourceType() != PLResourceType::Work)
                others.append(assignment.get());
        }
        // Runs after the loop, so the task's totals are drawn from assignments that have all lost
        // their edits.
        calculateAllValuesFromAssignments();
        // Spreading the work flat can move the finish. The assignments that are not for work are
        // then told of it, and the task is calculated a second time to take in what they changed.
        if (m_finish != m_oldFinish) {
            for (PLAssignment* assignment : std::as_const(others))
                assignment->taskFinishDidChange();
            calculateAllValuesFromAssignments();
        }
    } else {
        // Cleared before timephasedDataDidChange, so that call already sees a task without a
        // split.
        m_splitDuration = 0;
        m_timephasedData->removeAllItems();
        timephasedDataDidChange();
    }
    if (registerUndo) {
        registerUndoStep([record](PLEntry& entry) { static_cast<PLTask&>(entry).undoTimephasedDataChange(record); },
            UndoActionWorkContourChange);
    }
    if (PLProject* project = this->project())
        project->taskDidChange(this, true);
    if (notify)
        postEntryNotification(PLTaskDidChange);
    return true;
}

// Adds one day's figures to the baseline's own distribution. If the baseline or that distribution
// does not exist, the value is dropped and nothing is created for it.
void PLTask::addBaselineUsageDetailValue(
    PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType, int64_t baselineIndex)
{
    const std::shared_ptr<PLBaseline> baseline = baselineAtIndex(baselineIndex);
    if (baseline && baseline->ownTimephasedData())
        baseline->ownTimephasedData()->addUsageDetailValue(value, forDate, resourceType);
}
