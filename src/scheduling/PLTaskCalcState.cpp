#include "foundation/PLDateData.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"
#include "model/timephased/PLTimephasedData.h"

// A task's calculated values put into a known state outside the passes: after an exchange file was read,
// around an interactive bar change, as a blank row, and without progress.

namespace {

QList<std::shared_ptr<PLTaskSection>> deepCopy(const QList<std::shared_ptr<PLTaskSection>>& sections)
{
    QList<std::shared_ptr<PLTaskSection>> copies;
    copies.reserve(sections.size());
    for (const auto& section : sections) {
        if (section)
            copies.append(section->copy());
    }
    return copies;
}

} // namespace

void PLTask::calculateAllValuesAfterLoad()
{
    PLOutlineEdit::dropChildlessSummaryMark(*this);
    if (m_constraintType == PLConstraintType::AsSoonAsPossible
        || m_constraintType == PLConstraintType::AsLateAsPossible)
        m_constraintDate = PLNoDate;
    updateWorkAssignmentsCount();
    rebuildCalcCalendar();
    if (!m_assignments.isEmpty()) {
        calculateAllValuesFromAssignments();
        return;
    }
    const bool finishedMilestone = m_duration == 0 && m_percentComplete == 100;
    // Work done in full means the duration is done in full.
    if (m_actualWork > 0 && m_actualWork == m_work)
        m_actualDuration = m_duration;
    clearCalcValues();
    if (!m_summary && m_duration > 0) {
        // A file may end a task at the start of the next working time (08:00 of the next day), the calculation
        // ends it at the end of the working time before (17:00): the same moment of work in the calculation's
        // form, which the first command that moves the task would give it anyway.
        PLDateData dates;
        getScheduledDates(dates);
        calculateFinish(dates);
        if (dates.finish != m_finish && !isNoDate(dates.finish)
            && validateFinishForDate(m_finish, false) == dates.finish)
            m_finish = dates.finish;
        calculateProgress();
        calculateFixedCosts();
    } else if (m_duration == 0) {
        if (finishedMilestone)
            m_percentComplete = 100;
        m_finish = m_start;
        m_completeThrough = m_start;
        m_actualDuration = 0;
        m_splitDuration = 0;
        if (m_percentComplete == 100) {
            m_actualStart = m_start;
            m_actualFinish = m_start;
        }
        calculateFixedCosts();
    }
    if (!m_hadMppTimephasedWork)
        m_timephasedData->removeAllItems();
    rebuildSections();
}

void PLTask::saveTaskState()
{
    m_savedState.isNull = m_isNull;
    m_savedState.start = m_start;
    m_savedState.finish = m_finish;
    m_savedState.manualStart = m_manualStart;
    m_savedState.manualFinish = m_manualFinish;
    m_savedState.completeThrough = m_completeThrough;
    m_savedState.duration = m_duration;
    m_savedState.manualDuration = m_manualDuration;
    m_savedState.actualDuration = m_actualDuration;
    m_savedState.percentComplete = m_percentComplete;
    m_savedState.sections = deepCopy(m_taskSections);
    m_savedState.hasSections = true;
}

void PLTask::restoreTaskState()
{
    m_isNull = m_savedState.isNull;
    m_start = m_savedState.start;
    m_finish = m_savedState.finish;
    m_manualStart = m_savedState.manualStart;
    m_manualFinish = m_savedState.manualFinish;
    m_completeThrough = m_savedState.completeThrough;
    m_duration = m_savedState.duration;
    m_manualDuration = m_savedState.manualDuration;
    m_actualDuration = m_savedState.actualDuration;
    m_percentComplete = m_savedState.percentComplete;
    // A copy again, so that a second restore of the same drag finds the saved sections untouched.
    m_taskSections = deepCopy(m_savedState.sections);
}

void PLTask::clear()
{
    PLProject* project = this->project();
    m_isNull = true;
    m_calendar = nullptr;
    m_calendarIndex = 0;
    m_name = QString();
    m_contact = QString();
    m_milestone = false;
    if (project) {
        m_durationFormat = withEstimated(project->durationFormat(), project->newTasksEstimated());
        m_type = project->newTaskType();
        m_start = project->defaultTaskStartDate();
        m_duration = project->minutesPerDay();
    }
    m_splitDuration = 0;
    m_levelingDelay = 0;
    m_deadline = PLNoDate;
    PLDateData dates;
    getDates(dates);
    calculateFinish(dates);
    m_finish = dates.finish;
    if (project && project->newTasksStartDate() != 0) {
        m_constraintType
            = project->scheduleFromStart() ? PLConstraintType::StartNoEarlierThan : PLConstraintType::StartNoLaterThan;
        m_constraintDate = m_start;
    } else {
        m_constraintType = project ? project->defaultConstraintType() : PLConstraintType::AsSoonAsPossible;
        m_constraintDate = PLNoDate;
    }
    m_predecessorLinks.clear();
    m_successorLinks.clear();
    m_assignments.clear();
    m_childTasks.clear();
    m_workAssignmentsCount = 0;
    m_assignmentsUnits = 0;
    rebuildCalcCalendar();
    calculateDuration();
    m_effortDriven = project && project->newTaskEffortDriven();
    m_critical = true;
    m_earlyStart = m_start;
    m_lateStart = m_start;
    m_earlyFinish = m_finish;
    m_lateFinish = m_finish;
    m_actualDuration = 0;
    m_splitDuration = 0;
    m_actualStart = PLNoDate;
    m_actualFinish = PLNoDate;
    m_completeThrough = m_start;
    m_resume = m_start;
    m_percentComplete = 0;
    m_percentWorkComplete = 0;
    m_priority = 500;
    m_work = 0;
    m_actualWork = 0;
    m_summaryWork = 0;
    m_overtimeWork = 0;
    m_actualOvertimeWork = 0;
    m_cost = 0;
    m_actualCost = 0;
    m_overtimeCost = 0;
    m_actualOvertimeCost = 0;
    m_fixedCost = 0;
    if (project)
        m_fixedCostAccrual = project->defaultFixedCostAccrual();
    m_taskSections.clear();
    m_timephasedData->removeAllItems();
    clearAllBaselines();
    m_tags.clear();
    setCustomColumnValues({});
    setBarStyles({});
    setBoxStyles({});
    setCellStyles({});
    setCustomStyles({});
    setRowHeights({});
}

void PLTask::clearProgress()
{
    const int64_t oldActualWork = m_actualWork;
    const PLDuration oldActualDuration = m_actualDuration;
    m_percentComplete = 0;
    m_actualDuration = 0;
    m_actualWork = 0;
    m_actualOvertimeWork = 0;
    m_actualStart = PLNoDate;
    m_actualFinish = PLNoDate;
    m_completeThrough = m_start;
    for (const auto& section : std::as_const(m_taskSections)) {
        section->setActualDuration(0);
        section->setCompleteThrough(PLNoDate);
    }
    if (m_actualWork != oldActualWork) {
        m_oldActualWork = oldActualWork;
        actualWorkDidChange();
    } else if (oldActualDuration != 0 && m_assignments.isEmpty()) {
        // Without work the progress lives only in the task's own distribution, which the next calculation
        // reads the actual duration back from: it has to forget it too.
        m_timephasedData->entryDidChangeActualDuration();
    }
}
