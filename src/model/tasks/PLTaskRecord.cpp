#include "foundation/PLCalendar.h"
#include "foundation/PLImage.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"
#include "model/timephased/PLTimephasedData.h"

#include <algorithm>

std::shared_ptr<PLTask> PLTask::copy() const
{
    auto task = std::make_shared<PLTask>();
    task->setProject(project());
    task->setGuid(guid());
    task->updateValues(*this);
    return task;
}

void PLTask::updateValues(const PLTask& other)
{
    // Texts and references
    setName(other.m_name);
    setContact(other.m_contact);
    setOutlineNumber(other.m_outlineNumber);
    setWbsCode(other.m_wbsCode);
    setWbsLevelString(other.m_wbsLevelString);
    m_wbsLevel = other.m_wbsLevel;
    setNotes(other.notes());
    setImage(other.image() ? other.image()->copy() : nullptr);
    setTags(other.m_tags);
    setLinkData(other.m_linkData);

    // Calendars and distribution: calculation calendars are never edited (tasks share them through the
    // project's cache), so a copy shares it too; the distribution is the receiver's own.
    m_calendar = other.m_calendar;
    m_calcCalendar = other.m_calcCalendar;
    m_timephasedData = other.m_timephasedData->copy();
    m_timephasedData->setParent(this);

    // Values
    m_summaryTask = other.m_summaryTask;
    forgetSiblingsWbsLevel();
    m_hammockTaskStart = other.m_hammockTaskStart;
    m_hammockTaskFinish = other.m_hammockTaskFinish;
    m_type = other.m_type;
    PLEntry::setTaskMode(other.taskMode());
    setIsNull(other.m_isNull);
    m_createDate = other.m_createDate;
    m_outlineLevel = other.m_outlineLevel;
    m_priority = other.m_priority;
    m_start = other.m_start;
    m_actualStart = other.m_actualStart;
    m_oldStart = other.m_oldStart;
    m_manualStart = other.m_manualStart;
    m_finish = other.m_finish;
    m_actualFinish = other.m_actualFinish;
    m_oldFinish = other.m_oldFinish;
    m_manualFinish = other.m_manualFinish;
    m_lastUsageDetailAddDate = other.m_lastUsageDetailAddDate;
    m_levelingDelay = other.m_levelingDelay;
    m_splitDuration = other.m_splitDuration;
    m_duration = other.m_duration;
    m_actualDuration = other.m_actualDuration;
    m_summaryDuration = other.m_summaryDuration;
    m_summaryActualDuration = other.m_summaryActualDuration;
    m_manualDuration = other.m_manualDuration;
    m_oldDuration = other.m_oldDuration;
    m_oldActualDuration = other.m_oldActualDuration;
    m_durationFormat = other.m_durationFormat;
    m_levelingDelayFormat = other.m_levelingDelayFormat;
    setManualStartText(other.m_manualStartText);
    setManualFinishText(other.m_manualFinishText);
    setManualDurationText(other.m_manualDurationText);
    m_work = other.m_work;
    m_actualWork = other.m_actualWork;
    m_summaryWork = other.m_summaryWork;
    m_oldWork = other.m_oldWork;
    m_oldActualWork = other.m_oldActualWork;
    m_overtimeWork = other.m_overtimeWork;
    m_actualOvertimeWork = other.m_actualOvertimeWork;
    m_assignmentsUnits = other.m_assignmentsUnits;
    m_assignmentsWork = other.m_assignmentsWork;
    m_assignmentsActualWork = other.m_assignmentsActualWork;
    m_assignmentsOvertimeWork = other.m_assignmentsOvertimeWork;
    m_assignmentsActualOvertimeWork = other.m_assignmentsActualOvertimeWork;
    m_assignmentsCost = other.m_assignmentsCost;
    m_assignmentsActualCost = other.m_assignmentsActualCost;
    m_assignmentsOvertimeCost = other.m_assignmentsOvertimeCost;
    m_assignmentsActualOvertimeCost = other.m_assignmentsActualOvertimeCost;
    m_cost = other.m_cost;
    m_actualCost = other.m_actualCost;
    m_overtimeCost = other.m_overtimeCost;
    m_actualOvertimeCost = other.m_actualOvertimeCost;
    m_fixedCost = other.m_fixedCost;
    m_fixedCostAccrual = other.m_fixedCostAccrual;
    m_workBudget = other.m_workBudget;
    m_costBudget = other.m_costBudget;
    m_resumeValid = other.m_resumeValid;
    m_effortDriven = other.m_effortDriven;
    m_overAllocated = other.m_overAllocated;
    m_milestone = other.m_milestone;
    m_summary = other.m_summary;
    m_valuesAsTask = other.m_valuesAsTask;
    m_ownAssignmentsFitted = other.m_ownAssignmentsFitted;
    m_critical = other.m_critical;
    m_status = other.m_status;
    m_isExpanded = other.m_isExpanded;
    m_isSplitTask = other.m_isSplitTask;
    m_isVisible = other.m_isVisible;
    m_earlyStart = other.m_earlyStart;
    m_earlyFinish = other.m_earlyFinish;
    m_lateStart = other.m_lateStart;
    m_lateFinish = other.m_lateFinish;
    m_realEarlyStart = other.m_realEarlyStart;
    m_realEarlyFinish = other.m_realEarlyFinish;
    m_realLateStart = other.m_realLateStart;
    m_realLateFinish = other.m_realLateFinish;
    m_completeThrough = other.m_completeThrough;
    m_resume = other.m_resume;
    m_startSlack = other.m_startSlack;
    m_finishSlack = other.m_finishSlack;
    m_totalSlack = other.m_totalSlack;
    m_freeSlack = other.m_freeSlack;
    m_oldPercentComplete = other.m_oldPercentComplete;
    m_percentComplete = other.m_percentComplete;
    m_percentWorkComplete = other.m_percentWorkComplete;
    m_constraintType = other.m_constraintType;
    m_constraintDate = other.m_constraintDate;
    m_deadline = other.m_deadline;
    m_calendarIndex = other.m_calendarIndex;
    m_workAssignmentsCount = other.m_workAssignmentsCount;
    m_ignoreResourceCalendar = other.m_ignoreResourceCalendar;
    m_hideBar = other.m_hideBar;
    m_drawRollup = other.m_drawRollup;
    m_isSubProject = other.m_isSubProject;
    m_isExternal = other.m_isExternal;
    m_inactive = other.m_inactive;
    setUid(other.uid());
    setID(other.ID());
    m_loadedId = other.m_loadedId;
    m_summaryTaskUID = other.m_summaryTaskUID;
    m_visited = other.m_visited;
    m_needsTaskValuesCalculation = other.m_needsTaskValuesCalculation;
    m_isSALAPBroken = other.m_isSALAPBroken;
    m_calendarUID = other.m_calendarUID;

    // Lists: the same elements in new lists
    m_rollupTasks = other.m_rollupTasks;
    m_childTasks = other.m_childTasks;
    m_numberedChildCount = -1;
    m_highestChildWbsLevel = -1;
    m_hammockChildTasksStart = other.m_hammockChildTasksStart;
    m_hammockChildTasksFinish = other.m_hammockChildTasksFinish;
    m_assignments = other.m_assignments;
    m_predecessorLinks = other.m_predecessorLinks;
    m_successorLinks = other.m_successorLinks;
    PLOutlineEdit(project()).levelChildren(*this);
    m_recurring = other.m_recurring;
    m_recurringSummary = other.m_recurringSummary;
    m_recurringTaskData = other.m_recurringTaskData;

    takeBaselineValues(other);

    rebuildSections();

    setCustomColumnValues(other.customColumnValues());
    setCustomStyles(other.customStyles());
    setRowHeights(other.rowHeights());
    setICalIdentifiers(other.iCalIdentifiers());

    // A snapshot's column may have left the board since it was taken, and a copy from another project
    // finds none of its columns here: the rule then places the task by the progress just taken over. The
    // column the board shows the card in is the board's own: a snapshot put back must not claim the card
    // stands where it stood, or the board would not move it.
    setKanbanColumn(kanbanColumnOnBoard(project(), *this, other.m_kanbanColumn));
    setCurrentKanbanColumn(kanbanColumnOnBoard(project(), *this, m_currentKanbanColumn));
}

void PLTask::saveValues()
{
    m_oldStart = m_start;
    m_oldFinish = m_finish;
    m_oldDuration = m_duration;
    m_oldWork = m_work;
    m_oldActualWork = m_actualWork;
}

const PLTaskEditedValues& PLTask::editedValues() const
{
    static const PLTaskEditedValues none;
    return m_editedValues ? *m_editedValues : none;
}

PLTaskEditedValues& PLTask::editedValues()
{
    if (!m_editedValues)
        m_editedValues = std::make_unique<PLTaskEditedValues>();
    return *m_editedValues;
}

void PLTask::loadComplete()
{
    PLOutlineEdit::dropChildlessSummaryMark(*this);
    registerWithHammockBounds();
    updateWorkAssignmentsCount();
    // The units of the work assignments are no part of the file, yet they decide whether the task is placed by
    // its assignments' working time: taken again, the first calculation after opening places the task as the
    // last one before saving did.
    takeAssignmentsUnits();
    rebuildCalcCalendar();
    takeCompleteThroughFromLoadedAssignments();
    rebuildSections();
    calculateStatus();
}

void PLTask::takeCompleteThroughFromLoadedAssignments()
{
    // A task's own distribution does not follow the progress of its assignments: the date it was read with
    // is older than the one the task showed when it was saved, which is the latest its assignments report.
    if (m_summary || m_assignments.isEmpty())
        return;
    PLDateTime latest = PLNoDate;
    for (const auto& assignment : std::as_const(m_assignments)) {
        // Material progress counts only while no work resource reports its own.
        if (assignment->resourceType() == PLResourceType::Material && m_workAssignmentsCount > 0)
            continue;
        if (assignment->actualWork() > 0 && !isNoDate(assignment->completeThrough()))
            latest = std::max(latest, assignment->completeThrough());
    }
    if (latest == PLNoDate || latest < m_start)
        return;
    m_completeThrough = latest;
    m_resume = m_timephasedData->calculateNextStartDateForDate(m_completeThrough, m_calcCalendar.get());
}
