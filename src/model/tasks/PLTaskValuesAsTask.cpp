#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

// A summary's own fields hold what it rolls up from its children, and its assignments span it. What the task
// and its assignments held before it became a summary is kept aside, and it takes that back when its last
// child leaves: the children's work and progress never stay behind as its own or its assignments'.

void PLTask::keepValuesAsTask()
{
    // A summary read from a file holds its children's sums already; it has nothing of its own to keep.
    if (const PLProject* owner = project(); owner && owner->inFileLoad()) {
        m_valuesAsTask.reset();
        return;
    }
    PLTaskValuesAsTask& kept = m_valuesAsTask.emplace();
    kept.taskMode = taskMode();
    kept.type = m_type;
    kept.durationFormat = m_durationFormat;
    kept.constraintType = m_constraintType;
    kept.constraintDate = m_constraintDate;
    kept.milestone = m_milestone;
    kept.duration = m_duration;
    kept.manualStart = m_manualStart;
    kept.manualFinish = m_manualFinish;
    kept.manualDuration = m_manualDuration;
    kept.manualStartText = m_manualStartText;
    kept.manualFinishText = m_manualFinishText;
    kept.manualDurationText = m_manualDurationText;
    kept.work = m_work;
    kept.actualWork = m_actualWork;
    kept.overtimeWork = m_overtimeWork;
    kept.actualOvertimeWork = m_actualOvertimeWork;
    kept.cost = m_cost;
    kept.actualCost = m_actualCost;
    kept.overtimeCost = m_overtimeCost;
    kept.actualOvertimeCost = m_actualOvertimeCost;
    kept.actualDuration = m_actualDuration;
    kept.percentComplete = m_percentComplete;
    kept.percentWorkComplete = m_percentWorkComplete;
    kept.actualStart = m_actualStart;
    kept.actualFinish = m_actualFinish;
    kept.start = m_start;
    kept.finish = m_finish;
    kept.completeThrough = m_completeThrough;
    kept.resume = m_resume;
    kept.realLateStart = m_realLateStart;
    kept.realLateFinish = m_realLateFinish;
    kept.calendar = m_calendar;
    kept.splitDuration = m_splitDuration;
    kept.drawRollup = m_drawRollup;
    kept.hideBar = m_hideBar;
    kept.timephasedData = m_timephasedData->copy();
    kept.assignments = assignmentsScheduleUndoRecords();
}

void PLTask::takeBackValuesAsTask()
{
    if (!m_valuesAsTask) {
        // Nothing kept (a summary from a file): a new task's duration, no work and no progress.
        clearRolledUpSums();
        m_percentComplete = 0;
        m_percentWorkComplete = 0;
        m_actualStart = PLNoDate;
        m_actualFinish = PLNoDate;
        m_completeThrough = m_start;
        m_resume = m_start;
        storedDatesDidChange();
        return;
    }
    const PLTaskValuesAsTask& kept = *m_valuesAsTask;
    // First what the task is: its mode, type, formats (whether its duration is estimated too), constraint and
    // calendar.
    PLEntry::setTaskMode(kept.taskMode);
    m_type = kept.type;
    const bool elapsedBefore = durationEnumerated();
    m_durationFormat = kept.durationFormat;
    m_oldDurationFormat = kept.durationFormat;
    if (durationEnumerated() != elapsedBefore)
        rebuildCalcCalendar();
    m_constraintType = kept.constraintType;
    m_constraintDate = kept.constraintDate;
    m_drawRollup = kept.drawRollup;
    m_hideBar = kept.hideBar;
    // A calendar removed meanwhile is no longer the task's to take back.
    const PLProject* owner = project();
    if (kept.calendar && owner && owner->indexOfCalendarObject(kept.calendar.get()) != PLNotFound)
        setCalendar(kept.calendar);
    // Then its assignments as they were, and the sums the task takes from them.
    setAssignmentsUndoDictionaries(kept.assignments);
    // Last its own dates, durations, work, progress and distribution, which were those of these assignments:
    // nothing is handed on from the task to them (which would spread its duration over assignments of a
    // shorter span, or tell of a duration decreased). The calculation then moves the task as its links ask.
    m_milestone = kept.milestone;
    m_start = kept.start;
    m_finish = kept.finish;
    m_duration = kept.duration;
    m_splitDuration = kept.splitDuration;
    m_manualStart = kept.manualStart;
    m_manualFinish = kept.manualFinish;
    m_manualDuration = kept.manualDuration;
    m_manualStartText = kept.manualStartText;
    m_manualFinishText = kept.manualFinishText;
    m_manualDurationText = kept.manualDurationText;
    m_work = kept.work;
    m_actualWork = kept.actualWork;
    m_overtimeWork = kept.overtimeWork;
    m_actualOvertimeWork = kept.actualOvertimeWork;
    m_cost = kept.cost;
    m_actualCost = kept.actualCost;
    m_overtimeCost = kept.overtimeCost;
    m_actualOvertimeCost = kept.actualOvertimeCost;
    m_actualDuration = kept.actualDuration;
    m_percentComplete = kept.percentComplete;
    m_percentWorkComplete = kept.percentWorkComplete;
    m_actualStart = kept.actualStart;
    m_actualFinish = kept.actualFinish;
    m_completeThrough = kept.completeThrough;
    m_resume = kept.resume;
    m_realLateStart = kept.realLateStart;
    m_realLateFinish = kept.realLateFinish;
    m_summaryDuration = 0;
    m_summaryActualDuration = 0;
    m_summaryWork = 0;
    if (kept.timephasedData)
        m_timephasedData->updateValues(kept.timephasedData.get());
    rebuildSections();
}
