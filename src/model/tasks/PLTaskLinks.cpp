#include "foundation/PLBitMixing.h"
#include "foundation/PLCollectionExtensions.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"

#include <QSet>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// A task's predecessor and successor links, the derived lists the scheduler walks, and the relation tests
// of the link rules. Every walk keeps a visited set: files may hold cycles, and a lattice of links that
// meet again must be walked once per task, not once per path.

namespace {

using LinkList = QList<std::shared_ptr<PLLink>>;

void sortByPredecessor(LinkList& links)
{
    std::stable_sort(
        links.begin(), links.end(), [](const auto& a, const auto& b) { return a->comparePredecessorTaskId(*b) < 0; });
}

void sortBySuccessor(LinkList& links)
{
    std::stable_sort(
        links.begin(), links.end(), [](const auto& a, const auto& b) { return a->compareSuccessorTaskId(*b) < 0; });
}

/// The tasks a walk has met, by address in open addressing: a command that links many rows checks each new
/// link with a walk that may meet tens of thousands of tasks, where a node set's allocations and rehashes
/// cost more than the walk.
class VisitedTasks
{
public:
    /// Adds the task; answers whether it was not there yet.
    bool insert(const PLTask* task)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        return place(task);
    }

private:
    static size_t slotOf(const PLTask* task) { return size_t(mixBits(uint64_t(reinterpret_cast<uintptr_t>(task)))); }

    bool place(const PLTask* task)
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t index = slotOf(task) & mask;; index = (index + 1) & mask) {
            if (!m_slots[index]) {
                m_slots[index] = task;
                ++m_count;
                return true;
            }
            if (m_slots[index] == task)
                return false;
        }
    }

    void grow()
    {
        const std::vector<const PLTask*> old = std::exchange(m_slots, {});
        m_slots.assign(std::max<size_t>(16, old.size() * 2), nullptr);
        m_count = 0;
        for (const PLTask* task : old) {
            if (task)
                place(task);
        }
    }

    std::vector<const PLTask*> m_slots;
    size_t m_count = 0;
};

/// The tasks reached from a start along one direction of the links, one task's links at a time.
class LinkWalk
{
public:
    LinkWalk(const PLTask* start, bool forward)
        : m_forward(forward)
    {
        m_visited.insert(start);
        m_pending.push_back(start);
    }

    bool exhausted() const { return m_pending.empty(); }

    /// Follows the links of the next task met; answers whether one leads to goal.
    bool step(const PLTask* goal)
    {
        const PLTask* task = m_pending.back();
        m_pending.pop_back();
        for (const auto& link : m_forward ? task->successorLinks() : task->predecessorLinks()) {
            const PLTask* next = m_forward ? link->successor() : link->predecessor();
            if (!next)
                continue;
            if (next == goal)
                return true;
            if (m_visited.insert(next))
                m_pending.push_back(next);
        }
        return false;
    }

private:
    bool m_forward;
    VisitedTasks m_visited;
    std::vector<const PLTask*> m_pending;
};

/// Whether a chain of links leads from the task to the target: along successor links (forward) or along
/// predecessor links. Searched from both ends in turn (from the task one way, from the target the other):
/// a chain is there as soon as either side meets its goal, and none once either side runs out, so the
/// cost is that of the shorter side. Linking many rows checks each new link, and the chains on one side of
/// it grow with every link made.
bool reaches(const PLTask* from, const PLTask* target, bool forward)
{
    if (!from || !target)
        return false;
    LinkWalk there(from, forward);
    LinkWalk back(target, !forward);
    for (;;) {
        if (there.exhausted())
            return false;
        if (there.step(target))
            return true;
        if (back.exhausted())
            return false;
        if (back.step(from))
            return true;
    }
}

/// Whether a summary task above the task has links from predecessors; without one no summary relation of
/// the link rules holds. A loop in damaged data ends after as many steps as the project has tasks.
bool anAncestorHasPredecessors(const PLTask& task)
{
    const qsizetype bound = task.project() ? task.project()->tasks().size() + 1 : qsizetype(1) << 20;
    qsizetype steps = 0;
    for (const PLTask* ancestor = task.summaryTask(); ancestor && steps < bound;
         ancestor = ancestor->summaryTask(), ++steps) {
        if (!ancestor->predecessorLinks().isEmpty())
            return true;
    }
    return false;
}

/// The task's summary task and its ancestors, nearest first; a loop in damaged data ends the list.
QList<const PLTask*> ancestorsOf(const PLTask& task)
{
    QList<const PLTask*> ancestors;
    QSet<const PLTask*> visited { &task };
    for (const PLTask* ancestor = task.summaryTask(); ancestor && !visited.contains(ancestor);
         ancestor = ancestor->summaryTask()) {
        visited.insert(ancestor);
        ancestors.append(ancestor);
    }
    return ancestors;
}

} // namespace

// Link lists

void PLTask::setPredecessorLinks(const LinkList& links)
{
    m_predecessorLinks.clear();
    for (const auto& link : links) {
        if (link && !containsObjectIdenticalTo(m_predecessorLinks, link.get()))
            m_predecessorLinks.append(link);
    }
    sortPredecessorLinks();
}

void PLTask::setSuccessorLinks(const LinkList& links)
{
    m_successorLinks.clear();
    for (const auto& link : links) {
        if (link && !containsObjectIdenticalTo(m_successorLinks, link.get()))
            m_successorLinks.append(link);
    }
    sortSuccessorLinks();
}

void PLTask::addPredecessorLink(const std::shared_ptr<PLLink>& link)
{
    if (!link || containsObjectIdenticalTo(m_predecessorLinks, link.get()))
        return;
    m_predecessorLinks.append(link);
    // While a file is read links come in file order; the next addition afterwards sorts the whole list.
    if (project() && project()->inFileLoad())
        return;
    sortPredecessorLinks();
    if (taskMode() == PLTaskMode::Manual && project() && project()->updateDatesOfManualTasks()) {
        m_manualStartText = QString();
        m_manualFinishText = QString();
        m_manualDurationText = QString();
    }
}

void PLTask::addSuccessorLink(const std::shared_ptr<PLLink>& link)
{
    if (!link || containsObjectIdenticalTo(m_successorLinks, link.get()))
        return;
    m_successorLinks.append(link);
    if (project() && project()->inFileLoad())
        return;
    sortSuccessorLinks();
}

void PLTask::removePredecessorLink(const PLLink* link)
{
    removeObjectIdenticalTo(m_predecessorLinks, link);
}

void PLTask::removeSuccessorLink(const PLLink* link)
{
    removeObjectIdenticalTo(m_successorLinks, link);
}

void PLTask::removeAllLinks()
{
    m_predecessorLinks.clear();
    m_successorLinks.clear();
}

void PLTask::sortPredecessorLinks()
{
    sortByPredecessor(m_predecessorLinks);
}

void PLTask::sortSuccessorLinks()
{
    sortBySuccessor(m_successorLinks);
}

LinkList PLTask::allLinks() const
{
    return m_predecessorLinks + m_successorLinks;
}

// Links for the calculation

const LinkList& PLTask::predecessorLinksForCalc()
{
    return linksForCalc(true);
}

const LinkList& PLTask::successorLinksForCalc()
{
    return linksForCalc(false);
}

const LinkList& PLTask::linksForCalc(bool predecessors)
{
    auto valid = [predecessors](PLTask& task) -> bool& {
        return predecessors ? task.m_predecessorLinksForCalcValid : task.m_successorLinksForCalcValid;
    };
    auto list = [predecessors](PLTask& task) -> LinkList& {
        return predecessors ? task.m_predecessorLinksForCalc : task.m_successorLinksForCalc;
    };
    if (valid(*this))
        return list(*this);

    // The task's own links (links to summary tasks expanded into links to their children) and, while none
    // of them comes from a sibling, those of its summary task: the climb goes on until an ancestor has a
    // sibling link, reaches the project summary task or finds a list that is still valid. The lists are then
    // completed from the top down.
    struct Step
    {
        PLTask* task;
        bool inherits;
    };
    QList<Step> chain;
    const LinkList* parentList = nullptr;
    QSet<const PLTask*> visited;
    for (PLTask* task = this; task;) {
        visited.insert(task);
        bool linkFromSibling = false;
        LinkList own;
        for (const auto& link : predecessors ? task->m_predecessorLinks : task->m_successorLinks) {
            PLTask* other = predecessors ? link->predecessor() : link->successor();
            if (other && other->summary())
                own.append(predecessors ? link->predecessorLinksForSummaryChildren()
                                        : link->successorLinksForSummaryChildren());
            else
                own.append(link);
            if (other && other->m_summaryTask == task->m_summaryTask)
                linkFromSibling = true;
        }
        list(*task) = own;
        PLTask* parent = task->m_summaryTask;
        const bool inherits = !linkFromSibling && parent && !parent->isProjectTask() && !visited.contains(parent);
        chain.append({ task, inherits });
        if (!inherits)
            break;
        if (valid(*parent)) {
            parentList = &list(*parent);
            break;
        }
        task = parent;
    }
    const LinkList* above = parentList;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it->inherits && above)
            list(*it->task).append(*above);
        valid(*it->task) = true;
        above = &list(*it->task);
    }
    return list(*this);
}

// Relation tests

bool PLTask::isPredecessorOfTask(const PLTask* other) const
{
    if (!other || other->m_predecessorLinks.isEmpty())
        return false;
    return reaches(this, other, true);
}

bool PLTask::isSuccessorOfTask(const PLTask* other) const
{
    if (!other || other->m_successorLinks.isEmpty())
        return false;
    return reaches(this, other, false);
}

bool PLTask::summaryIsSuccessorOfSummary(const PLTask* other) const
{
    if (!other || !m_summaryTask || !anAncestorHasPredecessors(*this))
        return false;
    QList<const PLTask*> others { other };
    others.append(ancestorsOf(*other));
    const QList<const PLTask*> ancestors = ancestorsOf(*this);
    for (const PLTask* candidate : others) {
        for (const PLTask* ancestor : ancestors) {
            const auto& links = ancestor->m_predecessorLinks;
            if (std::any_of(links.begin(), links.end(),
                    [candidate](const auto& link) { return link->predecessor() == candidate; }))
                return true;
        }
    }
    return false;
}

bool PLTask::summaryIsSuccessorOfTask(const PLTask* other) const
{
    if (!other || !m_summaryTask || other->m_successorLinks.isEmpty() || !anAncestorHasPredecessors(*this))
        return false;
    const QList<const PLTask*> ancestors = ancestorsOf(*this);
    return std::any_of(other->m_successorLinks.begin(), other->m_successorLinks.end(),
        [&ancestors](const auto& link) { return ancestors.contains(link->successor()); });
}

bool PLTask::anyPredecessorIsDirectChildOfSummary(const PLTask* summary) const
{
    if (!summary)
        return false;
    return std::any_of(m_predecessorLinks.begin(), m_predecessorLinks.end(), [summary](const auto& link) {
        return link->predecessor() && containsObjectIdenticalTo(summary->childTasks(), link->predecessor());
    });
}

bool PLTask::haveSuccessors() const
{
    if (!m_successorLinks.isEmpty())
        return true;
    for (const PLTask* ancestor : ancestorsOf(*this)) {
        if (ancestor->isProjectTask())
            break;
        if (!ancestor->m_successorLinks.isEmpty())
            return true;
    }
    return false;
}
