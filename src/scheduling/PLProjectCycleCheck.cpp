#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLog.h"

#include <QSet>

#include <algorithm>
#include <unordered_map>
#include <vector>

// The dependency cycle check. A depth-first walk along the successor links from each task that starts a
// chain (no predecessors, some successors) reports every link that leads back onto the walk's path and
// steps over it, which finds the same links as starting the walk afresh after each one, in one pass. Tasks
// that have been walked through completely are not walked again from another start: nothing below them
// can close a cycle any more. Cycles that no start task leads into are then found from the remaining
// tasks, so that no cycle reaches the calculation.

namespace {

class CycleSearch
{
public:
    explicit CycleSearch(const QList<std::shared_ptr<PLTask>>& tasks)
        : m_tasks(tasks)
        , m_listState(size_t(tasks.size()), State::Unseen)
    { }

    /// Walks from the task (unless an earlier walk passed it); the circular links are appended to found in
    /// the order met, the links from a task to its own summary task to toOwnSummary.
    void searchFrom(PLTask* start, QList<std::shared_ptr<PLLink>>& found, QList<std::shared_ptr<PLLink>>& toOwnSummary);

private:
    enum class State : uint8_t { Unseen, OnPath, Finished };
    struct Frame
    {
        PLTask* task;
        qsizetype next;
    };
    /// The state of a task: kept by position for the tasks of the list (their IDs are their positions after
    /// every calculation), by address for any other a damaged file links to.
    State& state(const PLTask* task)
    {
        const int64_t id = task->ID();
        if (id >= 0 && id < m_tasks.size() && m_tasks[id].get() == task)
            return m_listState[size_t(id)];
        return m_otherState.try_emplace(task, State::Unseen).first->second;
    }

    const QList<std::shared_ptr<PLTask>>& m_tasks;
    std::vector<State> m_listState;
    std::unordered_map<const PLTask*, State> m_otherState;
    std::vector<Frame> m_path;
};

void CycleSearch::searchFrom(
    PLTask* start, QList<std::shared_ptr<PLLink>>& found, QList<std::shared_ptr<PLLink>>& toOwnSummary)
{
    if (state(start) != State::Unseen)
        return;
    state(start) = State::OnPath;
    m_path.push_back({ start, 0 });
    while (!m_path.empty()) {
        Frame& frame = m_path.back();
        PLTask* task = frame.task;
        const QList<std::shared_ptr<PLLink>>& links = task->successorLinks();
        if (frame.next >= links.size()) {
            state(task) = State::Finished;
            m_path.pop_back();
            continue;
        }
        const std::shared_ptr<PLLink>& link = links[frame.next++];
        PLTask* successor = link->successor();
        if (!successor)
            continue;
        if (successor == task->summaryTask()) {
            toOwnSummary.append(link);
            continue;
        }
        State& successorState = state(successor);
        if (successorState == State::Unseen) {
            successorState = State::OnPath;
            m_path.push_back({ successor, 0 });
        } else if (successorState == State::OnPath) {
            found.append(link);
            PLLog("CircularReference between: %s and %s", qPrintable(task->description()),
                qPrintable(successor->description()));
        }
    }
}

/// The tasks below the summary that start a chain of links, in outline order; nothing below a summary
/// that has predecessors itself. The outline of a damaged file may loop: each summary is entered once.
QList<PLTask*> cycleStartTasks(PLTask* projectTask)
{
    QList<PLTask*> starts;
    QSet<const PLTask*> entered;
    struct Frame
    {
        PLTask* summary;
        qsizetype next;
    };
    std::vector<Frame> stack;
    auto enter = [&](PLTask* summary) {
        if (!summary->predecessorLinks().isEmpty() || entered.contains(summary))
            return false;
        entered.insert(summary);
        stack.push_back({ summary, 0 });
        return true;
    };
    enter(projectTask);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const auto& children = frame.summary->childTasks();
        if (frame.next > 0) {
            // The child whose subtree has just been collected comes after it.
            PLTask* child = children.value(frame.next - 1).get();
            if (child && child->predecessorLinks().isEmpty() && !child->successorLinks().isEmpty())
                starts.append(child);
        }
        if (frame.next >= children.size()) {
            stack.pop_back();
            continue;
        }
        PLTask* child = children[frame.next++].get();
        if (child && child->summary())
            enter(child);
    }
    return starts;
}

/// Takes the links out of the project's list in one pass.
void removeLinksFromList(QList<std::shared_ptr<PLLink>>& list, const QList<std::shared_ptr<PLLink>>& links)
{
    QSet<const PLLink*> set;
    for (const auto& link : links)
        set.insert(link.get());
    list.removeIf([&set](const auto& link) { return set.contains(link.get()); });
}

} // namespace

void PLProject::checkTasksForCircularReferences()
{
    QList<std::shared_ptr<PLLink>> found;
    QList<std::shared_ptr<PLLink>> toOwnSummary;
    CycleSearch search(m_tasks);
    if (const auto projectTask = this->projectTask()) {
        const QList<PLTask*> starts = cycleStartTasks(projectTask.get());
        for (qsizetype index = starts.size(); index > 0; --index)
            search.searchFrom(starts[index - 1], found, toOwnSummary);
    }
    for (const auto& task : std::as_const(m_tasks))
        search.searchFrom(task.get(), found, toOwnSummary);

    // A link from a task to its own summary task means nothing to the schedule: it goes for good.
    for (const auto& link : std::as_const(toOwnSummary)) {
        if (PLTask* summary = link->successor())
            summary->removePredecessorLink(link.get());
        if (PLTask* task = link->predecessor())
            task->removeSuccessorLink(link.get());
    }
    removeLinksFromList(m_links, toOwnSummary);

    // The circular links stay with their tasks; the project lists them last.
    m_circularReferences = found;
    m_haveCircularReference = !found.isEmpty();
    removeLinksFromList(m_links, found);
    m_links.append(found);
    m_lookups->linkPositions.invalidate();
}
