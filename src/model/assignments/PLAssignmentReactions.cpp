/*
 * Recalculates the rest of an assignment once a caller has written one of its values. The
 * reactions share the assignment's fields and its distribution over time, m_timephasedData. A
 * typical reaction adjusts the fields that follow from the edit, tells the distribution through an
 * entryDidChange call, and reads back what it worked out. It then refreshes progress and costs and
 * notifies the task last. The order matters: values read back before the entryDidChange call would
 * still describe the state before the edit.
 */
#include "foundation/PLCalendar.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <algorithm>

// How an assignment brings its other values in line after one of its own values was set. Which of
// units, work and duration is kept depends on the task type and the resource type.

namespace {

/// Whole minutes, halves away from zero.
double roundedMinutes(double minutes)
{
    return roundWorkMinutes(finiteOrZero(minutes));
}

} // namespace

void PLAssignment::clampWork()
{
    // Overtime has to be capped before actual overtime, which is measured against it. With work
    // cut to 300, overtime 360 and actual overtime 330, overtime drops to 300 first and so actual
    // overtime ends at 300 too; in the reverse order it would stay at 330.
    m_actualWork = std::min(m_actualWork, m_work);
    m_overtimeWork = std::min(m_overtimeWork, m_work);
    m_actualOvertimeWork = std::min(m_actualOvertimeWork, m_overtimeWork);
}

void PLAssignment::replaceAtTask()
{
    // Only the two start values move here, and without a task they stay as they are. The finish
    // and the distribution still hold the former place afterwards, so callers bring those in line
    // themselves.
    if (!m_task)
        return;
    // A summary's own assignment spans the summary, which its children place: it goes back to the summary's
    // start as a move of the summary puts it (taskStartDidChange), not to an earliest start the summary never
    // takes.
    m_taskStart = m_task->summary() ? startForDate(workedTaskStart(m_task->start()), 0)
                                    : taskStartForDate(m_task->calculateEarliestStart(), 0);
    // The start is derived from the task start just set, with m_delay passed on, so a delay
    // survives the reset.
    m_start = startForDate(m_taskStart, m_delay);
}

void PLAssignment::notifyTask(bool notify)
{
    if (notify && m_task)
        m_task->assignmentsDidChange(false);
}

double PLAssignment::materialWorkForDuration(PLDuration duration) const
{
    // Material quantities are kept in the work fields as quantity times 60. With an accrual the
    // units are a rate: 2 units per period of 480 minutes over 960 minutes make a quantity of 4,
    // stored as 240. Without one the duration plays no part, and 2 units are stored as 120.
    const double quantity = m_unitAccrual != 0 ? m_units * double(duration) / double(accrualPeriodMinutes()) : m_units;
    return quantity * 60.0;
}

void PLAssignment::emptyWork(bool keepUnits)
{
    // Expects m_work to be 0 already and does not set it. Callers return right after this method,
    // skipping their own progress, cost and notification steps.
    if (!keepUnits)
        m_calcUnits = 0;
    m_actualWork = m_overtimeWork = m_actualOvertimeWork = 0;
    m_duration = m_splitDuration = 0;
    m_finish = m_start;
    m_timephasedData->removeAllItems();
    timephasedDataDidChange(true);
}

void PLAssignment::durationFromRegularWork()
{
    // Duration follows from regular work alone, so overtime adds no length. The split goes in with
    // its present value and may come back changed.
    PLDuration split = m_splitDuration;
    m_duration = m_timephasedData->durationInMinutesForRegularWork(m_work - m_overtimeWork, &split);
    m_splitDuration = split;
    m_finish = m_timephasedData->calculateFinishForDuration(m_duration, m_start, m_calcCalendar.get());
    m_timephasedData->entryDidChangeFinish();
    // The rate is regular work per minute of duration: 960 of work with 120 overtime over 1680
    // minutes gives 0.5. A duration below one minute gives 0 rather than a division by zero.
    m_calcUnits = m_duration < 1 ? 0.0 : (m_work - m_overtimeWork) / double(m_duration);
}

void PLAssignment::startDidChange(bool notify)
{
    // The delay is measured from m_taskStart, so a caller that moves both starts must set
    // m_taskStart first. Delay and finish are refreshed even when the start turns out equal to
    // m_oldStart; the distribution and the task are then left alone.
    m_delay = calendarDuration(m_taskStart, m_start, 0);
    m_finish = calendarFinish(m_start, m_duration, m_splitDuration);
    if (m_start == m_oldStart)
        return;
    m_timephasedData->entryDidChangeStart();
    m_completeThrough = m_timephasedData->completeThrough();
    m_resume = m_timephasedData->resume();
    notifyTask(notify);
}

void PLAssignment::finishDidChange(bool notify)
{
    m_haveCustomFinish = true;
    // The distribution takes the new finish first, then supplies split and duration.
    // durationDidChange decides from those whether work or the rate gives way.
    m_timephasedData->entryDidChangeFinish();
    m_splitDuration = m_timephasedData->splitDuration();
    m_duration = m_timephasedData->duration();
    durationDidChange(notify);
}

void PLAssignment::actualStartDidChange(bool notify)
{
    if (m_actualStart == PLNoDate) {
        replaceAtTask();
        clearActualsAtStart();
    } else {
        m_start = m_actualStart;
        // The task start is held at or before the actual start, so that the delay startDidChange
        // measures between them does not run backwards.
        m_taskStart = std::min(taskStartForDate(m_actualStart, 0), m_start);
    }
    if (m_task) {
        // The task's other assignments hear of the new actual start as well; this one is skipped
        // because it is handled below.
        for (const auto& other : m_task->assignments()) {
            if (other && other.get() != this)
                other->assignmentDidChangeActualStart(m_actualStart);
        }
    }
    startDidChange(notify);
}

void PLAssignment::actualFinishDidChange(bool notify)
{
    if (m_actualFinish == PLNoDate) {
        // Without an actual finish the assignment cannot stay complete, and 99 is the highest
        // percentage below the complete branch. Work of 480 then counts 475.2 as done.
        m_percentWorkComplete = 99;
        percentWorkCompleteDidChange(notify);
        return;
    }
    m_finish = m_actualFinish;
    // A finished assignment has all its planned work done, so the actuals are raised before the
    // distribution is told of the finish and its values are taken back.
    m_actualWork = m_work;
    m_actualOvertimeWork = m_overtimeWork;
    m_haveCustomFinish = true;
    m_timephasedData->entryDidChangeActualFinish();
    takeValuesFromTimephasedData();
    durationDidChange(notify);
}

void PLAssignment::durationDidChange(bool notify, bool workFromPeriods)
{
    // A cost resource derives work from cost whatever the duration. For a work resource, fixed
    // work keeps the work and changes the rate, while other task types keep the rate and change
    // the work.
    switch (resourceType()) {
    case PLResourceType::Cost:
        m_work = m_cost * m_units;
        m_actualWork = m_actualCost * m_units;
        m_overtimeWork = m_actualOvertimeWork = 0;
        break;
    case PLResourceType::Work:
        if (taskType() == PLTaskType::FixedWork) {
            if (m_duration > 0)
                m_calcUnits = (m_work - m_overtimeWork) / double(m_duration);
            // The distribution kept its old rate over the new length: it takes the kept work again.
            m_timephasedData->entryDidChangeWork();
        } else if (workFromPeriods) {
            // The units alone over the new length would miss the shape of a contour.
            m_work = m_timephasedData->work();
            if (m_duration > 0)
                m_calcUnits = (m_work - m_overtimeWork) / double(m_duration);
        } else {
            // m_calcUnits covers regular work only, so overtime is added back afterwards: 960
            // minutes at 0.5 with 60 overtime make 540.
            m_work = roundedMinutes(double(m_duration) * m_calcUnits) + m_overtimeWork;
        }
        break;
    case PLResourceType::Material:
        // A material without units (a quantity of 0) keeps them: its work stays none over any duration.
        m_work = materialWorkForDuration(m_duration);
        m_overtimeWork = m_actualOvertimeWork = 0;
        m_timephasedData->entryDidChangeWork();
        break;
    }
    // A shorter duration may have brought work below the actual or overtime work, so the caps are
    // applied again before progress and costs are calculated.
    clampWork();
    takeActualsAtActualFinish();
    calculateProgress();
    calculateCosts();
    notifyTask(notify);
}

void PLAssignment::workDidChange(bool notify)
{
    if (m_work == 0) {
        emptyWork(false);
        return;
    }
    // Kept because clampWork lowers m_actualWork to m_work, after which the test below could no
    // longer tell that work fell under what was already done.
    const double actualWorkBefore = m_actualWork;
    clampWork();
    switch (resourceType()) {
    case PLResourceType::Material:
        // The units below come from a division by the duration, so a material without one first
        // gets a project day, or 480 minutes when there is no project.
        if (m_duration == 0) {
            m_duration = project() ? project()->minutesPerDay() : 480;
            m_finish = calendarFinish(m_start, m_duration, 0);
            m_timephasedData->removeAllItems();
        }
        // Reverses materialWorkForDuration: stored work of 240 over 960 minutes with a period of
        // 480 gives 240 / 2 / 60 = 2 units.
        m_units = (m_unitAccrual != 0 ? finiteOrZero(m_work / (double(m_duration) / double(accrualPeriodMinutes())))
                                      : m_work)
            / 60.0;
        m_timephasedData->entryDidChangeWork();
        break;
    case PLResourceType::Work:
        registerAssignmentChange(m_work > m_oldWork ? 10 : 9, QStringLiteral("PLAssignmentWork"));
        // A fixed duration is kept by changing the rate, unless the new work is less than the work
        // already done; then the duration is recalculated as for the other task types.
        if (taskType() == PLTaskType::FixedDuration && !(actualWorkBefore > m_work)) {
            m_calcUnits = m_duration < 1 ? 0.0 : (m_work - m_overtimeWork) / double(m_duration);
            m_timephasedData->entryDidChangeWork();
        } else {
            durationFromRegularWork();
        }
        break;
    case PLResourceType::Cost:
        break;
    }
    calculateProgress();
    calculateCosts();
    notifyTask(notify);
}

void PLAssignment::registerAssignmentChange(uint64_t kind, const QString& column)
{
    PLProject* owner = project();
    if (!owner)
        return;
    // Only automatically scheduled tasks record the change with its undo values, but the document
    // is flagged in either mode. shared_from_this requires the assignment to be owned by a shared
    // pointer.
    if (m_task && m_task->taskMode() == PLTaskMode::Automatic)
        owner->registerLastAssignmentChange(kind, shared_from_this(), undoValuesForColumn(column).toMap());
    if (PLDocumentInterface* document = owner->document())
        document->setIsAssignmentChange(true);
}

void PLAssignment::workDidChangeKeepUnits(bool notify)
{
    if (m_work == 0) {
        emptyWork(false);
        return;
    }
    // Unlike workDidChange, this consults neither task type nor resource type: the duration gives
    // way in each case.
    clampWork();
    durationFromRegularWork();
    calculateProgress();
    calculateCosts();
    notifyTask(notify);
}

void PLAssignment::workDidChangeKeepDuration(bool notify)
{
    if (m_work == 0) {
        emptyWork(false);
        return;
    }
    const double actualWorkBefore = m_actualWork;
    clampWork();
    // Work below what was already done cannot keep the duration, so it is recalculated. The
    // comparison needs the actual work from before clampWork.
    if (m_work < actualWorkBefore) {
        durationFromRegularWork();
    } else {
        m_calcUnits = m_duration < 1 ? 0.0 : (m_work - m_overtimeWork) / double(m_duration);
        // The assigned units follow the new rate only while no work is done. Work of 480 over 960
        // minutes sets both to 0.5; once work has begun, m_units stays and only m_calcUnits
        // changes.
        if (m_actualWork == 0)
            m_units = m_calcUnits;
        m_timephasedData->entryDidChangeWork();
    }
    calculateProgress();
    calculateCosts();
    notifyTask(notify);
}

void PLAssignment::takeProgressValuesAfterUnits()
{
    // Meant to run right after entryDidChangeUnits. Work, duration and finish are taken together
    // from the distribution, so that they agree with each other.
    const PLTimephasedData& data = *m_timephasedData;
    m_finish = data.finish();
    m_completeThrough = data.completeThrough();
    m_splitDuration = data.splitDuration();
    m_duration = data.duration();
    m_actualDuration = data.actualDuration();
    m_work = data.work();
    m_actualWork = data.actualWork();
    m_overtimeWork = data.overtimeWork();
    m_actualOvertimeWork = data.actualOvertimeWork();
}

bool PLAssignment::unitsDidChangeCommon()
{
    // False tells the caller to stop, either because task or resource is absent or because zero
    // units have already emptied the work.
    m_calcUnits = m_units;
    if (!m_task || !m_resource)
        return false;
    if (m_units == 0) {
        m_work = 0;
        emptyWork(true);
        return false;
    }
    return true;
}

void PLAssignment::unitsDidChange(bool notify)
{
    if (!unitsDidChangeCommon())
        return;
    switch (resourceType()) {
    case PLResourceType::Material:
        // With an accrual only the remaining part takes the new rate: 480 minutes left, a period
        // of 480, 3 units and 60 already done give 180 + 60 = 240.
        m_work = m_unitAccrual != 0
            ? double(remainingDuration()) / double(accrualPeriodMinutes()) * m_units * 60.0 + m_actualWork
            : m_units * 60.0;
        m_overtimeWork = m_actualOvertimeWork = 0;
        m_timephasedData->entryDidChangeWork();
        break;
    case PLResourceType::Work: {
        registerAssignmentChange(8, QStringLiteral("PLAssignmentUnits"));
        const bool automatic = m_task->taskMode() == PLTaskMode::Automatic;
        // Here the distribution works out the new length from the units. With a fixed duration or
        // a manually scheduled task the remaining duration stays and work follows: 480 minutes
        // left at 0.5 plus 240 done make 480.
        if (automatic && taskType() != PLTaskType::FixedDuration) {
            m_timephasedData->entryDidChangeUnits();
            takeProgressValuesAfterUnits();
        } else {
            m_work = roundedMinutes(double(remainingDuration()) * m_units) + m_actualWork;
            clampWork();
            m_timephasedData->entryDidChangeWork();
        }
        break;
    }
    case PLResourceType::Cost:
        return;
    }
    calculateProgress();
    calculateCosts();
    notifyTask(notify);
}

void PLAssignment::unitsDidChangeKeepWork(bool notify)
{
    if (!unitsDidChangeCommon())
        return;
    m_timephasedData->entryDidChangeUnits();
    takeProgressValuesAfterUnits();
    calculateProgress();
    calculateCosts();
    notifyTask(notify);
}

void PLAssignment::unitsDidChangeKeepDuration(bool notify)
{
    if (!unitsDidChangeCommon())
        return;
    m_work = roundedMinutes(double(remainingDuration()) * m_units) + m_actualWork;
    clampWork();
    m_timephasedData->entryDidChangeWork();
    calculateProgress();
    calculateCosts();
    notifyTask(notify);
}

void PLAssignment::percentWorkCompleteDidChange(bool notify)
{
    // Without work there is nothing to be a percentage of, so a value such as 50 also ends at 0.
    // The actual dates are cleared and the assignment returns to its task's start.
    if (m_work == 0 || m_percentWorkComplete <= 0) {
        m_percentWorkComplete = std::max<int64_t>(m_percentWorkComplete, 0);
        replaceAtTask();
        m_actualStart = m_actualFinish = PLNoDate;
        m_actualWork = m_actualOvertimeWork = 0;
        if (m_work == 0) {
            m_actualDuration = 0;
            m_percentWorkComplete = 0;
        }
        m_completeThrough = m_resume = m_start;
    } else if (m_percentWorkComplete >= 100) {
        m_percentWorkComplete = 100;
        m_actualWork = m_work;
        m_actualOvertimeWork = m_overtimeWork;
    } else {
        m_actualWork = double(m_percentWorkComplete) * m_work / 100.0;
    }
    m_timephasedData->entryDidChangeActualWork();
    // Placing the actual work can change split and duration, so they are read back. For a partial
    // percentage this is also where actual overtime gets its value.
    m_splitDuration = m_timephasedData->splitDuration();
    m_duration = m_timephasedData->duration();
    m_actualOvertimeWork = m_timephasedData->actualOvertimeWork();
    calculateProgress();
    calculateCosts();
    notifyTask(notify);
}

void PLAssignment::actualWorkDidChange(bool notify)
{
    if (m_actualWork > m_work) {
        m_work = m_actualWork;
        // Passing false holds back the notification from here until the distribution has taken the
        // actual work too.
        workDidChange(false);
        m_timephasedData->entryDidChangeActualWork();
        notifyTask(notify);
        return;
    }
    if (m_actualWork == 0) {
        replaceAtTask();
        // The start may just have moved, so the finish is worked out again from the unchanged
        // duration.
        m_finish = m_timephasedData->calculateFinishForDuration(m_duration, m_start, m_calcCalendar.get());
        m_actualOvertimeWork = 0;
        m_actualStart = m_actualFinish = PLNoDate;
        m_completeThrough = m_resume = m_start;
        m_timephasedData->entryDidChangeStart();
        m_timephasedData->entryDidChangeActualWork();
        timephasedDataDidChange(notify);
        return;
    }
    m_actualOvertimeWork = 0;
    m_timephasedData->entryDidChangeActualWork();
    timephasedDataDidChange(notify);
}

void PLAssignment::overtimeWorkDidChange(bool notify)
{
    // An assignment with neither length nor actual work has no place of its own yet, so it is put
    // at the task's start before the distribution receives the overtime.
    if (m_duration == 0 && m_actualWork == 0) {
        replaceAtTask();
        m_timephasedData->entryDidChangeStart();
        m_finish = m_timephasedData->finish();
    }
    m_timephasedData->entryDidChangeOvertimeWork();
    timephasedDataDidChange(notify);
}

void PLAssignment::actualOvertimeWorkDidChange(bool notify)
{
    // The old start is stored before replaceAtTask so that the distribution is told of a start
    // change only if there was one.
    m_oldStart = m_start;
    m_oldFinish = m_finish;
    m_oldDuration = m_duration;
    if (m_duration == 0 && m_actualWork == 0) {
        replaceAtTask();
        if (m_start != m_oldStart)
            m_timephasedData->entryDidChangeStart();
        m_finish = m_timephasedData->finish();
    }
    m_timephasedData->entryDidChangeActualOvertimeWork();
    timephasedDataDidChange(notify);
}

void PLAssignment::costDidChange(bool notify)
{
    if (resourceType() != PLResourceType::Cost)
        return;
    // Lowering the cost pulls the actual cost down with it, and work mirrors cost times units: a
    // cost of 200 at 0.5 units is stored as work of 100.
    m_actualCost = std::min(m_actualCost, m_cost);
    m_remainingCost = m_cost - m_actualCost;
    m_work = m_cost * m_units;
    m_actualWork = m_actualCost * m_units;
    m_timephasedData->entryDidChangeWork();
    calculateProgress();
    notifyTask(notify);
}

void PLAssignment::actualCostDidChange(bool notify)
{
    if (resourceType() != PLResourceType::Cost)
        return;
    // The opposite of costDidChange: an actual cost above the planned one raises the plan, so the
    // remaining cost does not turn negative.
    if (m_cost < m_actualCost) {
        m_cost = m_actualCost;
        m_timephasedData->entryDidChangeWork();
    }
    m_remainingCost = m_cost - m_actualCost;
    m_work = m_cost * m_units;
    m_actualWork = m_actualCost * m_units;
    m_timephasedData->entryDidChangeActualWork();
    calculateProgress();
    notifyTask(notify);
}

void PLAssignment::costRateTableDidChange(bool notify)
{
    if (resourceType() == PLResourceType::Cost)
        return;
    // Rates affect neither work nor dates, so the costs alone are recalculated.
    calculateCosts();
    notifyTask(notify);
}

void PLAssignment::workContourDidChange(PLWorkContour contour, bool notify)
{
    if (resourceType() == PLResourceType::Cost)
        return;
    m_timephasedData->setWorkContour(contour);
    timephasedDataDidChange(notify);
}

void PLAssignment::timephasedStartDidChange(PLDateTime date)
{
    (void)date;
    // The date is not used, as the values are refreshed from the distribution itself.
    timephasedDataDidChange(true);
}

void PLAssignment::timephasedFinishDidChange(PLDateTime date)
{
    (void)date;
    timephasedDataDidChange(true);
}
