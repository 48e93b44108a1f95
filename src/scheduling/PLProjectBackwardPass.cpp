#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

// The second walk over the calculation chain, from its tail back to the project summary task: late dates,
// slacks and critical flags when the project is scheduled from its start (early dates from its finish),
// every task's status and its Kanban column.

void PLProject::doBackwardPass()
{
    PLTask* head = projectTask().get();
    if (!head)
        return;
    int64_t steps = numberOfTasks();
    for (PLTask* task = m_lastTask; task && steps-- > 0; task = task == head ? nullptr : task->priorTask()) {
        if (task->isNull())
            continue;
        // Children come before their summary on this walk: the first of them computes the summary's bound.
        PLTask* parent = task->summaryTask();
        if (parent && !parent->isProjectTask()) {
            if (m_scheduleFromStart && !parent->summaryLateConstraintOk())
                parent->initSummaryLateConstraintDate();
            else if (!m_scheduleFromStart && !parent->summaryEarlyConstraintOk())
                parent->initSummaryEarlyConstraintDate();
        }
        if (m_scheduleFromStart) {
            if (task->summary())
                task->calculateSummaryLateValues(false);
            else
                task->calculateLatestDates();
        } else {
            if (task->summary())
                task->calculateSummaryEarlyValues(false);
            else
                task->calculateEarliestDates();
        }
        task->calculateStatus();
        // The first walk remembered the percent complete: a task whose progress moved follows it on the board.
        if (!task->summary() && task->percentComplete() != task->oldPercentComplete())
            task->moveToKanbanColumnOfProject();
    }
    // A hammock comes after its end tasks in the chain, so this walk reaches it before them: it takes their
    // dates of this walk once all are set, in chain order so that a hammock over hammocks finds theirs. The
    // roll-up after this pass takes them into the summaries.
    steps = numberOfTasks();
    for (PLTask* task = head; task && steps-- > 0; task = task->nextTask()) {
        if (!task->isNull() && task->taskMode() == PLTaskMode::Hammock)
            task->takeHammockSpan(!m_scheduleFromStart);
    }
    // Scheduled from the finish the chain puts successors first, so this walk reaches a task before the
    // successors whose early starts its free slack is measured against: the slacks are taken again once
    // all early dates are set (the others come out the same, only the free slack changes).
    if (!m_scheduleFromStart) {
        steps = numberOfTasks();
        for (PLTask* task = head; task && steps-- > 0; task = task->nextTask()) {
            if (!task->isNull() && task->taskMode() != PLTaskMode::Hammock)
                task->calculateSlacks();
        }
    }
}
