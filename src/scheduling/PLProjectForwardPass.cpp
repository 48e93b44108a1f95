#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

// The first walk over the calculation chain: early dates when the project is scheduled from its start
// (late dates from its finish), every summary task rolled up as soon as its last descendant is done, and
// the project's open end taken from the project summary task.

void PLProject::doForwardPass()
{
    PLTask* head = projectTask().get();
    if (!head)
        return;
    head->clearSummaryValues();
    // Each summary counts its finished children afresh in every walk: the walk resets the others as it
    // reaches them, but starts after the head. A count left from the last walk would pass the number of
    // children and roll the head up again for every task below it.
    head->setChildrenCalculated(0);
    bool headRolledUp = false;
    // A chain damaged into a loop still ends: no walk takes more steps than there are tasks.
    int64_t steps = numberOfTasks();
    for (PLTask* task = head->nextTask(); task && steps-- > 0; task = task->nextTask()) {
        task->setOldPercentComplete(task->percentComplete());
        if (task->summary())
            task->setChildrenCalculated(0);
        if (!task->isNull()) {
            if (task->summary() && !task->childTasks().isEmpty()) {
                // A summary's own dates come from its roll-up; here it only sets the bound of its children.
                if (!task->earliestDatesValid())
                    task->clearSummaryValues();
                if (m_scheduleFromStart)
                    task->initSummaryEarlyConstraintDate();
                else
                    task->initSummaryLateConstraintDate();
            } else if (m_scheduleFromStart) {
                task->calculateEarliestDates();
            } else {
                task->calculateLatestDates();
            }
        }
        if (task->summary())
            continue;
        // A summary is done for its own summary once all its descendants are, and is rolled up once.
        PLTask* parent = task->summaryTask();
        if (parent)
            parent->setChildrenCalculated(parent->childrenCalculated() + 1);
        for (int64_t depth = numberOfTasks(); parent && depth > 0; --depth) {
            if (parent->childrenCalculated() < uint64_t(parent->childTasks().size()))
                break;
            parent->calculateSummaryValues(false);
            if (parent == head)
                headRolledUp = true;
            parent = parent->summaryTask();
            if (parent)
                parent->setChildrenCalculated(parent->childrenCalculated() + 1);
        }
    }
    if (!headRolledUp)
        head->calculateSummaryValues(false);

    if (m_scheduleFromStart) {
        if (isNoDate(head->calcFinish()))
            head->setFinish(m_finishDate);
        else
            m_finishDate = head->calcFinish();
    } else {
        if (isNoDate(head->calcStart()))
            head->setStart(m_startDate);
        else
            m_startDate = head->calcStart();
    }
}
