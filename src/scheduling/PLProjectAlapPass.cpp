#include "model/PLLink.h"
#include "model/PLProject.h"
#include "model/PLTask.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

// Tasks that run against the direction of scheduling (as late as possible when the project is scheduled
// from its start, as soon as possible from its finish) move to their late (or early) dates once both passes
// are done, and the tasks that depend on them follow.

namespace {

/// The place of every task in the calculation chain, by task ID; tasks outside the chain come last.
std::vector<int64_t> chainPositions(const PLProject& project)
{
    const int64_t count = project.numberOfTasks();
    std::vector<int64_t> positions(size_t(std::max<int64_t>(count, 0)), std::numeric_limits<int64_t>::max());
    int64_t position = 0;
    // The chain holds every task once; the bound stops a damaged chain that loops.
    for (const PLTask* task = project.projectTask().get(); task && position <= count; task = task->nextTask()) {
        const int64_t id = task->ID();
        if (id >= 0 && id < count)
            positions[size_t(id)] = position;
        ++position;
    }
    return positions;
}

/// Recomputes the early dates of every task reached from the sources along successor (or predecessor)
/// links: each once however many paths lead to it, in chain order so that a task comes after the tasks it
/// depends on. Summaries that are not themselves reverse-scheduled end the walk: the final roll-up does them.
void reprocessDependents(
    const PLProject& project, const QList<PLTask*>& sources, bool successors, const std::vector<int64_t>& positions)
{
    QSet<const PLTask*> seen(sources.begin(), sources.end());
    QList<PLTask*> reached;
    QList<const PLTask*> stack(sources.begin(), sources.end());
    while (!stack.isEmpty()) {
        const PLTask* task = stack.takeLast();
        const auto& links = successors ? task->successorLinks() : task->predecessorLinks();
        for (const auto& link : links) {
            PLTask* other = successors ? link->successor() : link->predecessor();
            if (!other || seen.contains(other))
                continue;
            seen.insert(other);
            if (other->summary() && !other->isReverseScheduled())
                continue;
            reached.append(other);
            stack.append(other);
        }
    }
    auto position = [&positions](const PLTask* task) {
        const int64_t id = task->ID();
        return id >= 0 && size_t(id) < positions.size() ? positions[size_t(id)] : std::numeric_limits<int64_t>::max();
    };
    // Scheduled from the finish the chain puts successors first: predecessors then come from its end.
    const bool forward = project.scheduleFromStart();
    std::stable_sort(reached.begin(), reached.end(), [&](const PLTask* left, const PLTask* right) {
        return forward ? position(left) < position(right) : position(left) > position(right);
    });
    for (PLTask* task : std::as_const(reached)) {
        task->setEarliestDatesValid(false);
        task->calculateEarliestDates();
    }
}

} // namespace

void PLProject::doAlapPass()
{
    if (m_tasksWithAlapOrAsap.count() == 0)
        return;
    // Only the visited marks: the task status the backward pass computed stays.
    for (const auto& task : std::as_const(m_tasks))
        task->setVisited(false);
    const std::vector<int64_t> positions = chainPositions(*this);
    for (uint64_t index = 0; index < m_tasksWithAlapOrAsap.count(); ++index) {
        PLTask* task = m_tasksWithAlapOrAsap.objectAtIndex(index);
        if (!task)
            continue;
        const PLDateTime target = m_scheduleFromStart ? task->lateStart() : task->earlyStart();
        if (task->calcStart() == target)
            continue;
        task->setStart(target);
        task->setFinish(m_scheduleFromStart ? task->lateFinish() : task->earlyFinish());
        task->setVisited(true);
        task->rebuildSections();
        QList<PLTask*> sources { task };
        PLTask* parent = task->summaryTask();
        if (parent && !(m_scheduleFromStart ? parent->successorLinks() : parent->predecessorLinks()).isEmpty())
            sources.append(parent);
        reprocessDependents(*this, sources, m_scheduleFromStart, positions);
    }
    if (const auto projectTask = this->projectTask())
        projectTask->calculateSummaryValues(true);
}

void PLProject::processAlapSuccessorsOfTask(PLTask& task)
{
    reprocessDependents(*this, { &task }, true, chainPositions(*this));
}

void PLProject::processAlapPredecessorsOfTask(PLTask& task)
{
    reprocessDependents(*this, { &task }, false, chainPositions(*this));
}
