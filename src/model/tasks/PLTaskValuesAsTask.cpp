#include "foundation/PLDateData.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

// A summary's own fields hold what it rolls up from its children. What the task held before it became a
// summary is kept aside, and it takes that back when its last child leaves: the children's work and
// progress never stay behind as its own.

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
    kept.actualDuration = m_actualDuration;
    kept.percentComplete = m_percentComplete;
    kept.percentWorkComplete = m_percentWorkComplete;
    kept.actualStart = m_actualStart;
    kept.actualFinish = m_actualFinish;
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
    PLEntry::setTaskMode(kept.taskMode);
    m_type = kept.type;
    const bool elapsedBefore = durationEnumerated();
    m_durationFormat = kept.durationFormat;
    m_oldDurationFormat = kept.durationFormat;
    if (durationEnumerated() != elapsedBefore)
        rebuildCalcCalendar();
    m_constraintType = kept.constraintType;
    m_constraintDate = kept.constraintDate;
    m_milestone = kept.milestone;
    m_duration = kept.duration;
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
    m_actualDuration = kept.actualDuration;
    m_percentComplete = kept.percentComplete;
    m_percentWorkComplete = kept.percentWorkComplete;
    m_actualStart = kept.actualStart;
    m_actualFinish = kept.actualFinish;
    // A started task stays where it started; the passes do not move it.
    if (!isNoDate(m_actualStart))
        m_start = m_actualStart;
    PLDateData dates;
    getScheduledDates(dates);
    calculateFinish(dates);
    m_finish = dates.finish;
    m_completeThrough = m_start;
    m_resume = m_start;
    storedDatesDidChange();
}
