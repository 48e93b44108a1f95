#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"

#include <QSet>
#include <queue>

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

/// The dates a task's dependents read from it.
struct DependedDates
{
    PLDateTime start, finish, earlyStart, earlyFinish, lateStart, lateFinish, realEarlyStart, realEarlyFinish;
    explicit DependedDates(const PLTask& task)
        : start(task.calcStart())
        , finish(task.calcFinish())
        , earlyStart(task.earlyStart())
        , earlyFinish(task.earlyFinish())
        , lateStart(task.lateStart())
        , lateFinish(task.lateFinish())
        , realEarlyStart(task.realEarlyStart())
        , realEarlyFinish(task.realEarlyFinish())
    { }
    bool operator==(const DependedDates&) const = default;
};

/// Recomputes the early dates of the tasks reached from the sources along successor (or predecessor) links:
/// each once however many paths lead to it, in chain order so that a task comes after the tasks it depends
/// on. A task whose dates come out as they were passes nothing on, so the walk stops there: without that,
/// every moved task of a long chain recomputed the whole rest of the chain. Summaries that are not
/// themselves reverse-scheduled end the walk: the final roll-up does them.
void reprocessDependents(
    const PLProject& project, const QList<PLTask*>& sources, bool successors, const std::vector<int64_t>& positions)
{
    auto position = [&positions](const PLTask* task) {
        const int64_t id = task->ID();
        return id >= 0 && size_t(id) < positions.size() ? positions[size_t(id)] : std::numeric_limits<int64_t>::max();
    };
    // Scheduled from the finish the chain puts successors first: predecessors then come from its end. Ties
    // (tasks outside the chain) go in the order they were reached.
    const bool forward = project.scheduleFromStart();
    using Entry = std::pair<int64_t, uint64_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    std::vector<PLTask*> reached;
    QSet<const PLTask*> seen(sources.begin(), sources.end());
    const auto reach = [&](const PLTask* task) {
        const auto& links = successors ? task->successorLinks() : task->predecessorLinks();
        for (const auto& link : links) {
            PLTask* other = successors ? link->successor() : link->predecessor();
            if (!other || seen.contains(other))
                continue;
            seen.insert(other);
            if (other->summary() && !other->isReverseScheduled())
                continue;
            queue.emplace(forward ? position(other) : -position(other), uint64_t(reached.size()));
            reached.push_back(other);
        }
    };
    for (const PLTask* source : sources)
        reach(source);
    while (!queue.empty()) {
        PLTask* task = reached[size_t(queue.top().second)];
        queue.pop();
        const DependedDates before(*task);
        task->setEarliestDatesValid(false);
        task->calculateEarliestDates();
        if (!(DependedDates(*task) == before))
            reach(task);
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
