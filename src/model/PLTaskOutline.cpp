/*
 * Maintains the task's ties to other objects: children, hammocks, links and assignments, with the
 * values that depend on them. Adding a child takes it from its old summary, sets level and number,
 * and can turn this task into a summary, which resets its dates and mode. Rollup lists are rebuilt
 * upward from the changed task. List entries are matched by address, so a child, link or
 * assignment is not listed twice. Assignment changes take two steps: edit the list, then call
 * assignmentsDidChange to renew the count and calendar. The undo methods copy assignment values
 * and put them back by guid.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/PLAssignment.h"
#include "model/PLLink.h"
#include "model/PLProject.h"
#include "model/PLResource.h"
#include "model/PLTask.h"
#include "model/PLTimephasedData.h"

#include <QSet>

#include <algorithm>

namespace {

template <class T> bool containsObject(const QList<std::shared_ptr<T>>& list, const T* object)
{
    return std::any_of(list.begin(), list.end(), [object](const auto& element) { return element.get() == object; });
}

template <class T> void removeObject(QList<std::shared_ptr<T>>& list, const T* object)
{
    list.removeIf([object](const auto& element) { return element.get() == object; });
}

} // namespace

// Outline

int64_t PLTask::nextOutlineNumber() const
{
    return 1
        + std::count_if(m_childTasks.begin(), m_childTasks.end(), [](const auto& child) { return !child->isNull(); });
}

void PLTask::addChildTask(const std::shared_ptr<PLTask>& child)
{
    if (!child || child.get() == this)
        return;
    if (!containsObject(m_childTasks, child.get())) {
        // Taken before the append, or the child would count itself: with two numbered children the
        // new one gets 3, not 4.
        const int64_t number = nextOutlineNumber();
        m_childTasks.append(child);
        // The old summary drops the child and may stop being a summary itself. Excluding this task
        // matters because its removal would take out the entry just appended.
        if (PLTask* previous = child->summaryTask(); previous && previous != this)
            previous->removeChildTask(child.get());
        child->setSummaryTask(this);
        child->setOutlineLevel(m_outlineLevel + 1);
        if (child->isNull()) {
            child->setOutlineNumber(QString());
            child->setWbsCode(QString());
            child->setWbsLevelString(QString());
        } else {
            // Under a level 0 parent the number stands alone, as "3"; under "2.1" it becomes
            // "2.1.3".
            child->setOutlineNumber(
                m_outlineLevel < 1 ? QString::number(number) : m_outlineNumber + QStringLiteral(".%1").arg(number));
            // Codes come from the project's WBS mask; without one that generates codes a child has none.
            if (!project() || !project()->inFileLoad()) {
                child->setWbsCode(QString());
                child->setWbsLevelString(QString());
            }
        }
        // Follows the append because the switch to a summary reads the children to set its
        // estimated flag.
        if (!m_summary)
            setSummary(true);
    }
    if (m_summary && child->drawRollup() && !containsObject(m_rollupTasks, child.get())) {
        // A leaf enters itself, a summary passes on the leaves it has collected, and a recurring
        // summary adds nothing.
        if (!child->summary())
            m_rollupTasks.append(child);
        else if (!child->recurringSummary())
            m_rollupTasks.append(child->rollupTasks());
        if (m_summaryTask)
            m_summaryTask->rollupTasksDidChange();
    }
}

// The child keeps its summary pointer and the remaining children keep their numbers; addChildTask
// sets the pointer anew, and rebuildOutlineNumbersOfChildTasks closes the gap in the numbers.
void PLTask::removeChildTask(const PLTask* child)
{
    removeObject(m_childTasks, child);
    removeObject(m_rollupTasks, child);
    if (m_summaryTask)
        m_summaryTask->rollupTasksDidChange();
    // The project task stays a summary even with its last child gone.
    const bool isProjectTask = uid() == 0 && m_outlineLevel == 0;
    setSummary(isProjectTask || !m_childTasks.isEmpty());
}

bool PLTask::isChildOfSummary(const PLTask* summary) const
{
    if (!summary)
        return false;
    QSet<const PLTask*> visited;
    for (const PLTask* ancestor = m_summaryTask; ancestor && !visited.contains(ancestor);
         ancestor = ancestor->summaryTask()) {
        if (ancestor == summary)
            return true;
        visited.insert(ancestor);
    }
    return false;
}

void PLTask::setOutlineLevel(int64_t level)
{
    // The subtree is walked with an explicit stack: a damaged outline must not exhaust the stack or loop.
    QSet<const PLTask*> visited;
    QList<std::pair<PLTask*, int64_t>> pending { { this, level } };
    while (!pending.isEmpty()) {
        const auto [task, taskLevel] = pending.takeLast();
        // The first level a task is given stands. In a sound outline, level 2 here gives children
        // 3 and grandchildren 4.
        if (visited.contains(task))
            continue;
        visited.insert(task);
        task->m_outlineLevel = taskLevel;
        for (const auto& child : task->m_childTasks)
            pending.append({ child.get(), taskLevel + 1 });
    }
}

// Blank rows take no number and leave no gap: task, blank, task gives 1, none, 2.
void PLTask::rebuildOutlineNumbersOfChildTasks()
{
    int64_t counter = 1;
    for (const auto& child : m_childTasks) {
        if (child->isNull()) {
            child->setOutlineNumber(QString());
            continue;
        }
        child->setOutlineNumber(
            m_outlineLevel < 1 ? QString::number(counter) : m_outlineNumber + QStringLiteral(".%1").arg(counter));
        ++counter;
    }
}

void PLTask::sortChildTasks()
{
    std::stable_sort(m_childTasks.begin(), m_childTasks.end(),
        [](const auto& a, const auto& b) { return a->taskId() < b->taskId(); });
    // Numbers follow the list order, so they can be given only after the sort.
    rebuildOutlineNumbersOfChildTasks();
}

void PLTask::rollupTasksDidChange()
{
    // Climbs to the top; the visited set ends a damaged outline whose summary pointers form a loop.
    QSet<const PLTask*> visited;
    // Going from the bottom up matters, since each summary copies the list its child summary has
    // just rebuilt.
    for (PLTask* task = this; task && !visited.contains(task); task = task->m_summaryTask) {
        visited.insert(task);
        task->m_rollupTasks.clear();
        for (const auto& child : task->m_childTasks) {
            if (child->summary()) {
                if (!child->recurringSummary())
                    task->m_rollupTasks.append(child->rollupTasks());
            } else if (child->drawRollup()) {
                task->m_rollupTasks.append(child);
            }
        }
    }
}

void PLTask::setSummary(bool summary)
{
    // removeChildTask calls this each time, so without the early exit each removal would reset the
    // start, duration and mode of a task that stays a summary.
    if (summary == m_summary)
        return;
    m_summary = summary;
    resetSummaryValues(summary);
}

void PLTask::resetSummaryValues(bool becomingSummary)
{
    PLProject* project = this->project();
    // Used before m_duration is replaced below, so the zero test sees the old duration. Without a
    // calculation calendar the date is taken as it is.
    auto startOnWorkingTime = [this](PLDateTime date) {
        return m_calcCalendar ? m_calcCalendar->startForDate(date, 0, m_duration == 0, durationEnumerated()) : date;
    };
    if (becomingSummary) {
        if (project)
            m_durationFormat = project->durationFormat();
        setDurationEnumerated(false);
        m_calendar.reset();
        m_constraintType = PLConstraintType::AsSoonAsPossible;
        m_constraintDate = PLNoDate;
        setTaskMode(PLTaskMode::Automatic);
        m_milestone = false;
        m_splitDuration = 0;
        m_type = PLTaskType::FixedDuration;
        if (project) {
            m_start = startOnWorkingTime(project->startDate());
            m_duration = project->minutesPerDay();
        }
        m_drawRollup = true;
        m_hideBar = false;
        m_hammockTaskStart = nullptr;
        m_hammockTaskFinish = nullptr;
    } else {
        m_isExpanded = false;
        m_drawRollup = false;
        m_splitDuration = 0;
        if (project) {
            m_start = startOnWorkingTime(project->startDate());
            m_duration = project->minutesPerDay();
            m_durationFormat = project->durationFormat();
        }
        m_hideBar = false;
        m_rectsNeedRecalc = true;
    }
    // Sections and timephased values belong to the old dates; the finish is then worked out from
    // the start and duration set above, so it has to come after both branches.
    m_taskSections.clear();
    m_baseSections.clear();
    m_timephasedData->removeAllItems();
    _PLDateData dates;
    dates.start = m_start;
    dates.duration = m_duration;
    dates.durationEnumerated = durationEnumerated();
    calculateFinish(dates);
    m_finish = dates.finish;
    if (becomingSummary) {
        m_isExpanded = true;
        // One estimated child is enough; with no children the result is false.
        setEstimated(std::any_of(
            m_childTasks.begin(), m_childTasks.end(), [](const auto& child) { return child->estimated(); }));
    } else if (project) {
        setEstimated(project->newTasksEstimated());
        m_type = project->newTaskType();
    }
}

// Hammock ends

void PLTask::addHammockChildTaskStart(const std::shared_ptr<PLTask>& hammock)
{
    if (!hammock || hammock.get() == this || containsObject(m_hammockChildTasksStart, hammock.get()))
        return;
    m_hammockChildTasksStart.append(hammock);
    // A hammock has one start task, so the former one lets go of it first.
    // removeHammockChildTaskStart edits the list alone, and the pointer is set below.
    if (PLTask* previous = hammock->hammockTaskStart(); previous && previous != this)
        previous->removeHammockChildTaskStart(hammock.get());
    hammock->setHammockTaskStart(this);
}

void PLTask::removeHammockChildTaskStart(const PLTask* hammock)
{
    removeObject(m_hammockChildTasksStart, hammock);
}

void PLTask::addHammockChildTaskFinish(const std::shared_ptr<PLTask>& hammock)
{
    if (!hammock || hammock.get() == this || containsObject(m_hammockChildTasksFinish, hammock.get()))
        return;
    m_hammockChildTasksFinish.append(hammock);
    if (PLTask* previous = hammock->hammockTaskFinish(); previous && previous != this)
        previous->removeHammockChildTaskFinish(hammock.get());
    hammock->setHammockTaskFinish(this);
}

void PLTask::removeHammockChildTaskFinish(const PLTask* hammock)
{
    removeObject(m_hammockChildTasksFinish, hammock);
}

// Links: each list is kept in the order of the tasks at the other end, except while a file is read.

void PLTask::addPredecessorLink(const std::shared_ptr<PLLink>& link)
{
    if (!link || containsObject(m_predecessorLinks, link.get()))
        return;
    m_predecessorLinks.append(link);
    // While loading, the links stay in reading order and the manual texts below are kept.
    if (project() && project()->inFileLoad())
        return;
    std::stable_sort(m_predecessorLinks.begin(), m_predecessorLinks.end(), [](const auto& a, const auto& b) {
        // A link without a predecessor counts as task id 0 and goes to the front.
        const uint64_t left = a->predecessor() ? a->predecessor()->taskId() : 0;
        const uint64_t right = b->predecessor() ? b->predecessor()->taskId() : 0;
        return left < right;
    });
    // Only a new predecessor clears these texts; addSuccessorLink leaves them.
    if (taskMode() == PLTaskMode::Manual && project() && project()->updateDatesOfManualTasks()) {
        m_manualStartText = QString();
        m_manualFinishText = QString();
        m_manualDurationText = QString();
    }
}

void PLTask::addSuccessorLink(const std::shared_ptr<PLLink>& link)
{
    if (!link || containsObject(m_successorLinks, link.get()))
        return;
    m_successorLinks.append(link);
    if (project() && project()->inFileLoad())
        return;
    std::stable_sort(m_successorLinks.begin(), m_successorLinks.end(), [](const auto& a, const auto& b) {
        const uint64_t left = a->successor() ? a->successor()->taskId() : 0;
        const uint64_t right = b->successor() ? b->successor()->taskId() : 0;
        return left < right;
    });
}

void PLTask::removePredecessorLink(const PLLink* link)
{
    removeObject(m_predecessorLinks, link);
}

void PLTask::removeSuccessorLink(const PLLink* link)
{
    removeObject(m_successorLinks, link);
}

// Assignments

void PLTask::addAssignment(const std::shared_ptr<PLAssignment>& assignment)
{
    if (!assignment || containsObject(m_assignments, assignment.get()))
        return;
    m_assignments.append(assignment);
}

void PLTask::removeAssignment(const PLAssignment* assignment)
{
    removeObject(m_assignments, assignment);
}

void PLTask::removeAllAssignments()
{
    m_assignments.clear();
    // Set directly, whereas removeAssignment leaves the count to updateWorkAssignmentsCount.
    m_workAssignmentsCount = 0;
}

void PLTask::updateWorkAssignmentsCount()
{
    m_workAssignmentsCount = std::count_if(m_assignments.begin(), m_assignments.end(),
        [](const auto& assignment) { return assignment->resourceType() == PLResourceType::Work; });
}

void PLTask::assignmentsDidChange(bool notify)
{
    (void)notify;
    updateWorkAssignmentsCount();
    rebuildCalcCalendar();
    // Summaries, hammocks and tasks that still have assignments keep their totals here; the rest
    // is for a task whose last assignment has gone.
    if (m_summary || taskMode() == PLTaskMode::Hammock || !m_assignments.isEmpty())
        return;
    m_assignmentsUnits = 0;
    m_assignmentsWork = 0;
    m_assignmentsActualWork = 0;
    m_assignmentsOvertimeWork = 0;
    m_assignmentsActualOvertimeWork = 0;
    m_assignmentsCost = 0;
    m_assignmentsActualCost = 0;
    m_assignmentsOvertimeCost = 0;
    m_assignmentsActualOvertimeCost = 0;
    m_timephasedData->removeAllItems();
    rebuildSections();
}

QList<PLAssignmentUndoRecord> PLTask::assignmentsUndoDictionaries() const
{
    QList<PLAssignmentUndoRecord> records;
    records.reserve(m_assignments.size());
    for (const auto& assignment : m_assignments) {
        // Both parts are copies, so later changes to the assignment leave the record as it was.
        records.append(PLAssignmentUndoRecord {
            assignment->guid(), assignment->copy(), assignment->timephasedDataObject()->copy() });
    }
    return records;
}

// Writes into the assignments that exist, matched by guid; a record without a match is skipped and
// an assignment without a record keeps its values, so none is added or removed.
void PLTask::setAssignmentsUndoDictionaries(const QList<PLAssignmentUndoRecord>& records)
{
    for (const PLAssignmentUndoRecord& record : records) {
        for (const auto& assignment : m_assignments) {
            if (assignment->guid() != record.guid)
                continue;
            if (record.undoObject)
                assignment->updateValues(*record.undoObject);
            if (record.timephasedData)
                assignment->timephasedDataObject()->updateValues(record.timephasedData.get());
            break;
        }
    }
    // The count tested is the one from before the restore, and only with work assignments are the
    // count and calculation calendar renewed.
    if (m_workAssignmentsCount > 0)
        assignmentsDidChange(false);
    else
        rebuildSections();
}
