#include "model/PLProject.h"
#include "model/PLTask.h"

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
                task->calculateEarlyestDates();
        }
        task->calculateStatus();
        // The first walk remembered the percent complete: a task whose progress moved follows it on the board.
        if (!task->summary() && task->percentComplete() != task->oldPercentComplete())
            task->moveToKanbanColumnOfProject();
    }
}
