/*
 * Keeps an assignment in step when its task's dates, duration, work or progress change. The
 * reactions write new values into the members, let the distribution m_timephasedData follow, then
 * have progress and costs recomputed, often through durationDidChange or actualWorkDidChange.
 * Finish, split time, complete-through and resume may be read back from the distribution, so the
 * order of these steps matters. m_taskStart is where the assignment would start without its delay,
 * and m_start is reached from it by adding m_delay.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <algorithm>

// How an assignment follows the changes of its task. None of these posts or registers undo: the task
// that sends them does.

void PLAssignment::moveStartTo(PLDateTime start)
{
    m_start = start;
    // The gaps of a split take up calendar time too, so they are added: a duration of 960 minutes
    // with a split of 480 asks for the finish 1440 minutes on.
    m_finish = calendarFinish(start, m_duration + m_splitDuration, 0);
    m_timephasedData->entryDidChangeStart();
    // Read back only after the distribution has been told of the new start, since these dates have
    // to belong to the new position.
    m_completeThrough = m_timephasedData->completeThrough();
    m_resume = m_timephasedData->resume();
    if (m_actualStart != PLNoDate)
        m_actualStart = m_start;
    if (m_percentWorkComplete == 100)
        m_actualFinish = m_finish;
}

void PLAssignment::takeTaskStart()
{
    // The caller must have checked m_task. The delay is not applied here, because callers count
    // m_delay from m_taskStart themselves.
    const PLDateTime taskStart = workedTaskStart(m_task->start());
    // On a task without length (a summary over milestones) the assignment has none either, whatever it had: it
    // starts where a milestone does, not at the next working minute.
    m_taskStart = m_task->duration() < 1 && m_calcCalendar && !durationEnumerated()
        ? m_calcCalendar->startForDate(taskStart, 0, true, false)
        : startForDate(taskStart, 0);
}

void PLAssignment::taskStartDidChange()
{
    if (!m_task)
        return;
    takeTaskStart();
    const PLDateTime start = startForDate(m_taskStart, m_delay);
    // m_taskStart has been renewed by now, even if the delayed start stays where it was.
    if (start == m_start)
        return;
    moveStartTo(start);
}

void PLAssignment::assignmentDidChangeActualStart(PLDateTime date)
{
    // Recorded actual work holds the assignment in place, and clearing the date moves nothing.
    if (m_actualWork > 0 || date == PLNoDate)
        return;
    m_taskStart = startForDate(date, 0);
    moveStartTo(startForDate(m_taskStart, m_delay));
}

void PLAssignment::taskFinishDidChange(bool endedWithTask)
{
    if (!m_task)
        return;
    const PLDateTime finish = finishForDate(m_task->finish(), 0);
    // The task must still hold its former finish in oldFinish. If it ended on Friday and the
    // assignment on Wednesday, m_finish lies before previous and stays, unless endedWithTask
    // overrules the test.
    const PLDateTime previous = finishForDate(m_task->oldFinish(), 0);
    // An assignment that ended before its task keeps its finish.
    if (!endedWithTask && ((m_haveCustomFinish && m_finish < finish) || m_finish < previous))
        return;
    m_finish = finish;
    m_haveCustomFinish = false;
    m_timephasedData->entryDidChangeFinish();
    // The distribution's duration includes the gaps, m_duration does not: 1440 with a split of 480
    // leaves 960.
    m_duration = m_timephasedData->duration() - m_timephasedData->splitDuration();
    // The periods followed the finish at their own rates (the time added takes the last period's rate).
    durationDidChange(false, true);
}

bool PLAssignment::spansItsDatesOnSummary() const
{
    return m_task && m_task->summary() && (resourceType() == PLResourceType::Cost || isBudgetAssignment());
}

// Tells whether an assignment of a resource that does no work takes its span from the task. The
// task must be automatic, have both dates and have at least one work assignment; a custom finish
// on this assignment rules it out.
bool PLAssignment::timedByTaskWork() const
{
    // Split periods are the split editing's to move.
    return m_task && resourceType() != PLResourceType::Work && !m_haveCustomFinish && m_splitDuration == 0
        && m_task->taskMode() == PLTaskMode::Automatic && !m_task->summary() && m_task->workAssignmentsCount() > 0
        && !isNoDate(m_task->start()) && !isNoDate(m_task->finish());
}

// Returns true if start, finish or duration changed. m_taskStart may be renewed even when the
// answer is false.
bool PLAssignment::followTaskSpan()
{
    if (!timedByTaskWork())
        return false;
    takeTaskStart();
    const PLDateTime start = startForDate(m_taskStart, m_delay);
    const PLDateTime finish = finishForDate(m_task->finish(), 0);
    // A delay past the task's end is for the task's duration reaction to settle.
    if (finish <= start)
        return false;
    const PLDuration duration = std::max<PLDuration>(calendarDuration(start, finish, m_splitDuration), 0);
    if (start == m_start && finish == m_finish && duration == m_duration)
        return false;
    // Has to come before the new finish and duration are written: moveStartTo derives m_finish
    // from the old duration and would overwrite the new one.
    if (start != m_start)
        moveStartTo(start);
    // The periods of a quantity take their new length from their owner.
    m_finish = finish;
    m_duration = duration;
    m_timephasedData->entryDidChangeFinish();
    durationDidChange(false);
    return true;
}

// Expects m_start and m_duration to be set already. The split time is read back last, once the
// distribution has followed the new finish.
void PLAssignment::finishFromTimephasedData()
{
    m_finish = m_timephasedData->calculateFinishForDuration(m_duration, m_start, m_calcCalendar.get());
    m_timephasedData->entryDidChangeFinish();
    m_splitDuration = m_timephasedData->splitDuration();
}

void PLAssignment::emptyWorkValues()
{
    m_work = m_actualWork = m_overtimeWork = m_actualOvertimeWork = 0;
    m_percentWorkComplete = 0;
    m_calcUnits = 0;
}

void PLAssignment::takeActualsAtActualFinish()
{
    if (m_actualFinish != PLNoDate && m_actualFinish == m_finish) {
        m_actualWork = m_work;
        m_actualOvertimeWork = m_overtimeWork;
    }
}

// A task without length empties the assignment; a delay shorter than the task leaves it the rest,
// so 2400 minutes with a delay of 480 give 1920; a delay that reaches or passes the task's end
// collapses it. Only the first and last case go on to resetToFlatDistribution.
void PLAssignment::taskDurationDidChange(PLAssignmentDurationChange change)
{
    if (!m_task)
        return;
    refreshCalcUnits();
    const PLDuration taskDuration = m_task->duration();
    const PLResourceType type = resourceType();
    if (taskDuration < 1) {
        m_duration = m_splitDuration = m_delay = 0;
        m_start = m_finish
            = m_calcCalendar ? m_calcCalendar->startForDate(m_taskStart, 0, true, durationEnumerated()) : m_taskStart;
        if (type != PLResourceType::Cost)
            emptyWorkValues();
    } else if (m_delay < taskDuration) {
        m_duration = taskDuration - m_delay;
        finishFromTimephasedData();
        m_haveCustomFinish = false;
        switch (change) {
        // Here durationDidChange settles what gives way. The other two modes decide between work
        // and units themselves and therefore run the remaining steps below.
        case PLAssignmentDurationChange::ByTaskType:
            durationDidChange(false);
            return;
        case PLAssignmentDurationChange::KeepUnits:
            // Overtime is outside the units' rate and is added on top: 1920 minutes at 0.5 units
            // give 960, and 60 of overtime make 1020.
            m_work = roundWorkMinutes(finiteOrZero(double(m_duration) * m_calcUnits)) + m_overtimeWork;
            break;
        case PLAssignmentDurationChange::KeepWork:
            if (m_duration >= 1) {
                // The same sum backwards: 1020 less 60 of overtime over 1920 minutes gives 0.5.
                // The assigned units follow only while there is no actual work.
                m_calcUnits = (m_work - m_overtimeWork) / double(m_duration);
                if (m_actualWork == 0)
                    m_units = m_calcUnits;
            }
            break;
        }
        m_timephasedData->entryDidChangeWork();
        clampWork();
        takeActualsAtActualFinish();
        calculateProgress();
        calculateCosts();
        return;
    } else {
        // The task became shorter than the delay: the assignment collapses at the task's new end.
        m_start = startForDate(m_start, taskDuration - m_delay);
        // The start above still needed the old delay, so the delay is cut only now. With a delay
        // of 960 and a task of 480 minutes the start moves by -480, the delay becomes 480, and
        // m_taskStart is found by going that far back.
        m_delay = taskDuration;
        m_taskStart = startForDate(m_start, -m_delay);
        m_duration = 0;
        m_finish = m_start;
        emptyWorkValues();
    }
    resetToFlatDistribution();
}

void PLAssignment::taskWorkDidChange(double work, PLAssignmentWorkChange change)
{
    if (resourceType() != PLResourceType::Work)
        return;
    refreshCalcUnits();
    m_work = work;
    clampWork();
    // Written as a negation so that a NaN counts as no work too. It tests the value that clampWork
    // left.
    if (!(m_work > 0)) {
        m_duration = m_splitDuration = 0;
        m_finish = m_completeThrough = m_start;
        m_timephasedData->entryDidChangeOvertimeWork();
        m_timephasedData->entryDidChangeFinish();
        durationDidChange(false);
        return;
    }
    m_timephasedData->entryDidChangeOvertimeWork();
    const bool keepDuration = change == PLAssignmentWorkChange::KeepDuration
        || (change == PLAssignmentWorkChange::ByTaskType && taskType() == PLTaskType::FixedDuration);
    if (keepDuration) {
        if (m_duration > 0)
            m_calcUnits = (m_work - m_overtimeWork) / double(m_duration);
        calculateProgress();
        calculateCosts();
        return;
    }
    // Work of 1020 with 60 of overtime at 0.5 units lasts 1920 minutes. Without units there is no
    // rate to divide by, and the duration becomes 0.
    m_duration
        = m_calcUnits > 0 ? PLDuration(roundWorkMinutes(finiteOrZero((m_work - m_overtimeWork) / m_calcUnits))) : 0;
    finishFromTimephasedData();
    m_haveCustomFinish = false;
    durationDidChange(false);
}

void PLAssignment::taskActualWorkDidChange(double actualWork)
{
    m_actualWork = actualWork;
    actualWorkDidChange(false);
}

void PLAssignment::taskPercentCompleteDidChange()
{
    if (!m_task)
        return;
    m_percentWorkComplete = m_task->percentComplete();
    percentWorkCompleteDidChange(false);
}

void PLAssignment::taskDurationEnumeratedDidChange()
{
    if (!m_task)
        return;
    const PLDuration taskDuration = m_task->duration();
    m_taskStart = startForDate(m_task->start(), 0);
    // A task without length comes in here whatever the delay is and reaches the zeroing below, so
    // the else branch only sees a delay at or past the end of a task that has length.
    if (taskDuration < 1 || m_delay < taskDuration) {
        const PLDateTime start = startForDate(m_taskStart, m_delay);
        if (start != m_start) {
            m_start = start;
            // Provisional if the task has length: finishFromTimephasedData then replaces it for
            // the new duration.
            m_finish = calendarFinish(start, m_duration + m_splitDuration, 0);
            m_timephasedData->entryDidChangeStart();
        }
        if (taskDuration > 0) {
            m_duration = taskDuration - m_delay;
            finishFromTimephasedData();
            m_haveCustomFinish = false;
            durationDidChange(false);
            return;
        }
        m_duration = m_splitDuration = m_delay = 0;
        m_finish = m_start;
        const PLResourceType type = resourceType();
        if (type != PLResourceType::Cost)
            emptyWorkValues();
        if (type == PLResourceType::Material)
            m_units = 0;
    } else {
        // The delay reaches past the task's new end: the assignment shrinks to nothing there.
        m_delay = taskDuration;
        m_start = m_finish = startForDate(m_taskStart, taskDuration);
        m_duration = 0;
        emptyWorkValues();
    }
    resetToFlatDistribution();
}

// Used once an assignment has no duration left. The items go before complete-through is read back,
// and costs come last so that they are computed on the emptied distribution.
void PLAssignment::resetToFlatDistribution()
{
    m_haveCustomFinish = false;
    m_timephasedData->setWorkContour(PLWorkContour::Flat);
    m_timephasedData->removeAllItems();
    m_completeThrough = m_timephasedData->completeThrough();
    calculateCosts();
}

// Turns the task's actual duration into a date on the task's calendar, then counts the minutes up
// to that date on the assignment's own calendar, where the same stretch can hold more or less
// working time. done stays 0 if the task has no actual duration or no distribution, which reads as
// not started.
void PLAssignment::taskActualDurationDidChange()
{
    if (!m_task)
        return;
    const PLDuration taskActual = m_task->actualDuration();
    PLDuration done = 0;
    if (taskActual >= 1 && m_task->timephasedData()) {
        PLDateData dates;
        dates.start = m_task->start();
        dates.duration = taskActual;
        dates.durationEnumerated = durationEnumerated();
        m_task->timephasedData()->calculateFinish(&dates, m_task->calcCalendar());
        // The task done throughout (finished, its actual duration the whole) is done up to its finish, not only
        // to the end of its calendar's working time that its duration reaches: a summary ends with its last
        // child, which may work on past that (on another calendar, into the night), and so may the assignment's
        // calendar.
        if (m_task->percentComplete() >= 100 && taskActual >= m_task->duration())
            dates.finish = std::max(dates.finish, m_task->finish());
        done = m_timephasedData->durationInMinutesFromDate(m_task->start(), dates.finish, m_calcCalendar.get());
    }
    if (taskActual < 1 || done < 1) {
        m_completeThrough = m_resume = m_start;
        m_actualWork = 0;
    } else if (done < m_duration) {
        // With 480 of 960 minutes done, complete-through is where those 480 end and resume is the
        // next start after it. Actual work is summed from the distribution up to there, so uneven
        // periods need not give half the work.
        m_completeThrough = m_timephasedData->calculateFinishForDuration(done, m_start, m_calcCalendar.get());
        m_resume = m_timephasedData->calculateNextStartDateForDate(m_completeThrough, m_calcCalendar.get());
        m_actualWork = m_timephasedData->workingTimeInMinutesFromDate(m_start, m_completeThrough, m_calcCalendar.get());
    } else {
        m_completeThrough = m_resume = m_finish;
        m_actualWork = m_work;
    }
    actualWorkDidChange(false);
}

// Call it when m_start is final, because complete-through and resume are set to it.
void PLAssignment::clearActualsAtStart()
{
    m_actualStart = m_actualFinish = PLNoDate;
    m_actualWork = m_actualOvertimeWork = 0;
    m_actualDuration = 0;
    m_percentWorkComplete = 0;
    m_completeThrough = m_resume = m_start;
}

void PLAssignment::taskActualStartDidChange()
{
    if (!m_task)
        return;
    if (m_task->actualStart() == PLNoDate) {
        replaceAtTask();
        m_finish = calendarFinish(m_start, m_duration, m_splitDuration);
        clearActualsAtStart();
    } else {
        // The delay is counted from the task's actual start, and the assignment gets an actual
        // start of its own only if it has actual work.
        m_taskStart = m_task->actualStart();
        m_start = startForDate(m_taskStart, m_delay);
        m_finish = calendarFinish(m_start, m_duration, m_splitDuration);
        if (m_actualWork > 0)
            m_actualStart = m_start;
    }
    m_timephasedData->entryDidChangeStart();
    timephasedDataDidChange(false);
}

void PLAssignment::taskActualFinishDidChange()
{
    if (!m_task)
        return;
    // A cleared date (PLNoDate) is taken over as well, which removes the assignment's actual
    // finish.
    m_actualFinish = m_task->actualFinish();
    actualFinishDidChange(false);
}

void PLAssignment::taskDidChange()
{
    if (m_resource)
        taskCalendarDidChange();
}
