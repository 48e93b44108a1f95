#include "model/tasks/PLOutlineEdit.h"

#include "model/entries/PLWBSMask.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineDepth.h"
#include "model/tasks/PLTask.h"

#include <QMap>

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace {

std::shared_ptr<PLTask> sharedOutlineEditTask(PLTask* task)
{
    return task ? std::static_pointer_cast<PLTask>(task->shared_from_this()) : nullptr;
}

bool beforeInTaskOrder(const std::shared_ptr<PLTask>& a, const std::shared_ptr<PLTask>& b)
{
    return a->compareTaskId(*b) < 0;
}

} // namespace

namespace {

uint64_t nextOutlineEditMark()
{
    static uint64_t marks = 0;
    return ++marks;
}

} // namespace

PLOutlineEdit::PLOutlineEdit(PLProject& project, PLTaskUndoDictionary& record)
    : m_project(project)
    , m_record(record)
    , m_mark(nextOutlineEditMark())
{
    m_record.childListsKept = true;
}

PLOutlineEdit::~PLOutlineEdit()
{
    finish();
}

bool PLOutlineEdit::changed() const
{
    return m_moved || !m_record.tasks.isEmpty() || !m_record.places.isEmpty();
}

PLOutlineEdit::Children& PLOutlineEdit::childrenRecord(PLTask& summary)
{
    const auto found = m_children.find(&summary);
    if (found != m_children.end())
        return found->second;
    // Its child list is about to change.
    recordPlace(summary);
    Children children;
    for (const auto& child : std::as_const(summary.m_childTasks)) {
        ++children.live;
        if (!child->isNull())
            ++children.numbered;
    }
    children.sorted = std::is_sorted(summary.m_childTasks.cbegin(), summary.m_childTasks.cend(), beforeInTaskOrder);
    return m_children.emplace(&summary, std::move(children)).first->second;
}

void PLOutlineEdit::settle(PLTask& summary, Children& children)
{
    if (children.hasLeft) {
        summary.m_childTasks.removeIf(
            [&summary](const std::shared_ptr<PLTask>& child) { return child->m_summaryTask != &summary; });
        children.hasLeft = false;
    }
    // A summary keeps the children it receives in task-ID order; one that only lost children keeps its order.
    if (children.received && !children.sorted) {
        std::stable_sort(summary.m_childTasks.begin(), summary.m_childTasks.end(), beforeInTaskOrder);
        children.sorted = true;
    }
}

void PLOutlineEdit::settleChildList(PLTask& task)
{
    const auto found = m_children.find(&task);
    if (found != m_children.end())
        settle(task, found->second);
}

void PLOutlineEdit::recordPlace(const std::shared_ptr<PLTask>& task)
{
    if (task->m_outlineEditMark == m_mark || m_record.taskUids.contains(task->uid()))
        return;
    task->m_outlineEditMark = m_mark;
    task->m_outlineEditPlace = m_record.places.size();
    m_record.places.append(task->outlinePlace());
    m_record.places.last().task = task;
}

void PLOutlineEdit::recordPlace(PLTask& task)
{
    if (task.m_outlineEditMark != m_mark)
        recordPlace(sharedOutlineEditTask(&task));
}

void PLOutlineEdit::snapshot(PLTask* task)
{
    if (!task || (task->m_outlineEditMark == m_mark && task->m_outlineEditPlace < 0)
        || m_record.taskUids.contains(task->uid()))
        return;
    // The copy reads the task's children, which must be the ones it has, each with its level.
    bringUpToDate(*task);
    settleChildList(*task);
    m_project.addTaskToUndoDictionary(sharedOutlineEditTask(task), m_record, true);
    if (task->m_outlineEditMark == m_mark && !m_record.tasks.isEmpty()) {
        // The copy holds the place the task had before the command; the place is no longer needed.
        PLTaskOutlinePlace& kept = m_record.places[task->m_outlineEditPlace];
        m_record.tasks.last()->restoreOutlinePlace(kept);
        kept = PLTaskOutlinePlace();
    }
    task->m_outlineEditMark = m_mark;
    task->m_outlineEditPlace = -1;
}

void PLOutlineEdit::markStale(PLTask& task, bool codes)
{
    if (task.m_childTasks.isEmpty())
        return;
    bool& waiting = m_stale[&task];
    if (!waiting || codes)
        ++m_marks;
    waiting = waiting || codes;
    if (m_finishing)
        m_handedDown.append(&task);
}

void PLOutlineEdit::bringUpToDate(PLTask& task)
{
    if (m_stale.isEmpty())
        return;
    // Nothing has waited anew since the task was last found up to date: it still is.
    const auto known = m_upToDateSince.constFind(&task);
    if (known != m_upToDateSince.cend() && known.value() == m_marks)
        return;
    // The tasks above it, up to the highest one that waits; a loop of a damaged outline ends after as many
    // steps as the project has tasks.
    m_path.clear();
    qsizetype highest = -1;
    const qsizetype bound = m_project.tasks().size() + 1;
    for (PLTask* above = &task; above && m_path.size() <= bound; above = above->m_summaryTask) {
        if (m_stale.contains(above))
            highest = m_path.size();
        m_path.append(above);
    }
    for (qsizetype position = highest; position >= 0; --position) {
        if (m_stale.contains(m_path[position]))
            handDown(*m_path[position]);
    }
    m_upToDateSince.insert(&task, m_marks);
}

void PLOutlineEdit::handDown(PLTask& task)
{
    const auto waiting = m_stale.find(&task);
    if (waiting == m_stale.end())
        return;
    const PLWBSMask* mask = m_project.wbsMask().get();
    const bool codes = waiting.value() && mask;
    m_stale.erase(waiting);
    // The positions count the children in the order of the list.
    settleChildList(task);
    const int64_t level = task.m_outlineLevel + 1;
    const QString separator = codes ? task.childWbsSeparator() : QString();
    int64_t position = 1;
    for (const auto& child : std::as_const(task.m_childTasks)) {
        if (child->m_summaryTask != &task)
            continue;
        recordPlace(child);
        child->m_outlineLevel = level;
        child->m_highestChildWbsLevel = -1;
        if (codes) {
            if (child->isNull()) {
                child->m_wbsCode = QString();
                child->m_wbsLevelString = QString();
                child->m_wbsLevel = 0;
            } else {
                child->m_wbsLevel = position;
                child->m_wbsLevelString = mask->wbsCodeForLevel(level, position, child->m_wbsLevelString);
                child->m_wbsCode = joinedWbsCode(task.m_wbsCode, separator, child->m_wbsLevelString);
                ++position;
            }
        }
        // Below a blank row the codes stay as they are; the levels follow all the same.
        markStale(*child, codes && !child->isNull());
    }
    if (codes)
        task.m_highestChildWbsLevel = -1;
}

void PLOutlineEdit::moveUnder(PLTask& summary, const std::shared_ptr<PLTask>& task)
{
    if (!task || task.get() == &summary)
        return;
    PLTask* previous = task->m_summaryTask;
    if (previous == &summary)
        return;
    m_moved = true;
    // Both child lists change now: nothing below the two summaries may wait for its level any more.
    bringUpToDate(summary);
    if (previous)
        bringUpToDate(*previous);
    recordPlace(task);
    Children& joined = childrenRecord(summary);
    Children* left = previous ? &childrenRecord(*previous) : nullptr;

    // A child that left the list earlier in the command still stands in it, in its place.
    if (!(joined.hasLeft && stillListed(summary, joined, *task))) {
        if (joined.sorted && !summary.m_childTasks.isEmpty() && !beforeInTaskOrder(summary.m_childTasks.last(), task))
            joined.sorted = false;
        summary.m_childTasks.append(task);
    }
    joined.received = true;
    ++joined.live;
    if (!task->isNull())
        ++joined.numbered;
    summary.m_numberedChildCount = -1;
    if (left) {
        --left->live;
        if (!task->isNull())
            --left->numbered;
        left->hasLeft = true;
        previous->m_numberedChildCount = -1;
        previous->m_highestChildWbsLevel = -1;
    }
    task->m_summaryTask = &summary;
    task->m_outlineLevel = summary.m_outlineLevel + 1;
    task->m_highestChildWbsLevel = -1;
    // A summary task without children is a task again; the project summary task stays a summary.
    if (left && left->live == 0 && previous->m_summary && !(previous->uid() == 0 && previous->m_outlineLevel == 0)) {
        snapshot(previous);
        previous->setSummary(false);
    }

    bool codesBelow = false;
    if (task->isNull() || summary.m_outlineLevel >= PLMaximumOutlineLevel) {
        task->m_outlineNumber = QString();
        task->m_wbsCode = QString();
        task->m_wbsLevelString = QString();
        summary.m_highestChildWbsLevel = -1;
    } else if (m_project.inFileLoad()) {
        summary.m_highestChildWbsLevel = -1;
    } else {
        // Appended to a list in order, the task comes last.
        const bool comesLast = joined.sorted;
        // The highest position among the children, when it must be counted again, is counted without the
        // children that left.
        if (summary.m_highestChildWbsLevel < 0 || summary.m_childTasks.last() != task)
            settle(summary, joined);
        if (joined.separatorLevel != summary.m_outlineLevel) {
            joined.separator = summary.childWbsSeparator();
            joined.separatorLevel = summary.m_outlineLevel;
        }
        codesBelow = summary.takeChildWbsCode(
            *task, true, joined.separator, comesLast ? 0 : positionAfterPreviousSibling(summary, *task));
    }
    markStale(*task, codesBelow);
    if (!summary.m_summary) {
        // Becoming a summary, it reads its children.
        settle(summary, joined);
        snapshot(&summary);
        summary.setSummary(true);
    }
    m_rollupsStale.insert(&summary);
    if (previous)
        m_rollupsStale.insert(previous);
}

int64_t PLOutlineEdit::positionAfterPreviousSibling(const PLTask& summary, const PLTask& task) const
{
    const PLWBSMask* mask = m_project.wbsMask().get();
    if (!mask)
        return 0;
    const auto isSibling = [&summary, &task](const std::shared_ptr<PLTask>& child) {
        return child.get() != &task && child->m_summaryTask == &summary && !child->isNull();
    };
    const PLTask* previous = nullptr;
    bool later = false;
    for (const auto& child : summary.m_childTasks) {
        if (!isSibling(child))
            continue;
        if (child->compareTaskId(task) > 0)
            later = true;
        else if (!previous || previous->compareTaskId(*child) < 0)
            previous = child.get();
    }
    // A task that comes last takes the position after the highest, as a new one does.
    if (!later)
        return 0;
    const int64_t position = previous ? summary.childWbsLevel(*previous) + 1 : 1;
    const QString text = mask->wbsCodeForLevel(summary.m_outlineLevel + 1, position, task.wbsLevelString());
    const bool taken = std::any_of(summary.m_childTasks.cbegin(), summary.m_childTasks.cend(),
        [&](const std::shared_ptr<PLTask>& child) { return isSibling(child) && child->wbsLevelString() == text; });
    return taken ? 0 : position;
}

bool PLOutlineEdit::stillListed(const PLTask& summary, const Children& children, const PLTask& task)
{
    const QList<std::shared_ptr<PLTask>>& list = summary.m_childTasks;
    if (!children.sorted)
        return std::any_of(list.cbegin(), list.cend(), [&task](const auto& child) { return child.get() == &task; });
    const auto place = std::lower_bound(list.cbegin(), list.cend(), task,
        [](const std::shared_ptr<PLTask>& child, const PLTask& wanted) { return child->compareTaskId(wanted) < 0; });
    return place != list.cend() && place->get() == &task;
}

void PLOutlineEdit::forEachChildAfter(
    PLTask& summary, const PLTask& task, const std::function<bool(const std::shared_ptr<PLTask>&)>& visit)
{
    Children& children = childrenRecord(summary);
    if (children.received)
        settle(summary, children);
    const auto isHere = [&summary](const std::shared_ptr<PLTask>& child) { return child->m_summaryTask == &summary; };
    const int64_t id = int64_t(task.taskId());
    if (!children.sorted) {
        // A list out of order, as only a damaged file leaves one: walked through a sorted copy.
        QList<std::shared_ptr<PLTask>> later;
        for (const auto& child : std::as_const(summary.m_childTasks)) {
            if (isHere(child) && int64_t(child->taskId()) > id)
                later.append(child);
        }
        std::stable_sort(later.begin(), later.end(), beforeInTaskOrder);
        for (const auto& child : std::as_const(later)) {
            if (isHere(child) && !visit(child))
                return;
        }
        return;
    }
    // The next child is found again after each visit, which may take children out of the list.
    std::pair<int64_t, int64_t> after { id, std::numeric_limits<int64_t>::max() };
    const auto keyBefore = [](const std::pair<int64_t, int64_t>& key, const std::shared_ptr<PLTask>& child) {
        const int64_t childId = int64_t(child->taskId());
        return key.first < childId || (key.first == childId && key.second < child->uid());
    };
    for (;;) {
        const QList<std::shared_ptr<PLTask>>& list = summary.m_childTasks;
        auto next = std::upper_bound(list.cbegin(), list.cend(), after, keyBefore);
        while (next != list.cend() && !isHere(*next))
            ++next;
        if (next == list.cend())
            return;
        const std::shared_ptr<PLTask> child = *next;
        after = { int64_t(child->taskId()), child->uid() };
        if (!visit(child))
            return;
    }
}

QList<std::shared_ptr<PLTask>> PLOutlineEdit::childrenOf(PLTask& summary)
{
    Children& children = childrenRecord(summary);
    settle(summary, children);
    QList<std::shared_ptr<PLTask>> list = summary.m_childTasks;
    if (!children.sorted)
        std::stable_sort(list.begin(), list.end(), beforeInTaskOrder);
    return list;
}

bool PLOutlineEdit::hasOnlyBlankChildren(PLTask& summary)
{
    const Children& children = childrenRecord(summary);
    return children.live > 0 && children.numbered == 0;
}

void PLOutlineEdit::expand(PLTask& task)
{
    if (task.m_isExpanded)
        return;
    recordPlace(task);
    task.m_isExpanded = true;
}

void PLOutlineEdit::makeMilestone(PLTask& task)
{
    if (task.milestone())
        return;
    snapshot(&task);
    task.setMilestone(true);
}

void PLOutlineEdit::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // The levels and codes below the moved tasks: each subtree from its top, every task handed down to once.
    m_finishing = true;
    const QList<PLTask*> waiting = m_stale.keys();
    for (PLTask* task : waiting) {
        if (!m_stale.contains(task))
            continue;
        bringUpToDate(*task);
        while (!m_handedDown.isEmpty()) {
            PLTask* next = m_handedDown.takeLast();
            if (m_stale.contains(next) && !m_handedDownOnce.contains(next)) {
                m_handedDownOnce.insert(next);
                handDown(*next);
            }
        }
    }
    m_stale.clear();
    m_finishing = false;

    QList<PLTask*> changedLists;
    changedLists.reserve(qsizetype(m_children.size()));
    for (auto& [summary, children] : m_children) {
        settle(*summary, children);
        summary->m_numberedChildCount = -1;
        changedLists.append(summary);
    }
    PLTask::rebuildOutlineNumbersBelow(changedLists);

    // The roll-ups, from the deepest summary changed up: a summary's list follows from its children's lists, so
    // above one that stays the same nothing changes.
    QMap<int64_t, QList<PLTask*>> byLevel;
    QSet<PLTask*> queued;
    const auto enqueue = [&byLevel, &queued](PLTask* task) {
        if (!task || queued.contains(task))
            return;
        queued.insert(task);
        byLevel[task->m_outlineLevel].append(task);
    };
    // A summary task that changed also changes what its own summary task draws of it.
    for (PLTask* task : std::as_const(m_rollupsStale)) {
        enqueue(task);
        enqueue(task->m_summaryTask);
    }
    while (!byLevel.isEmpty()) {
        const auto deepest = std::prev(byLevel.end());
        const QList<PLTask*> tasks = deepest.value();
        byLevel.erase(deepest);
        for (PLTask* task : tasks) {
            QList<std::shared_ptr<PLTask>> rollups = task->rollupsFromChildren();
            if (rollups == task->m_rollupTasks)
                continue;
            recordPlace(*task);
            task->m_rollupTasks = std::move(rollups);
            enqueue(task->m_summaryTask);
        }
    }
}

bool PLOutlineEdit::linkKnownOffCycles(const PLLink* link)
{
    if (m_linksOffCycles.contains(link))
        return true;
    const PLTask* predecessor = link ? link->predecessor() : nullptr;
    const PLTask* successor = link ? link->successor() : nullptr;
    if (!predecessor || !successor)
        return false;
    if (!m_linkComponentsKnown) {
        m_linkComponentsKnown = true;
        findLinkComponents();
    }
    const qsizetype part = m_linkComponents.value(predecessor, -1);
    const qsizetype otherPart = m_linkComponents.value(successor, -1);
    return part >= 0 && otherPart >= 0 && part != otherPart;
}

void PLOutlineEdit::findLinkComponents()
{
    // The links as the walks of the link rules follow them: from a task along its successor links, and to a
    // task along its predecessor links (the two lists agree but in damaged data). Tasks outside the project's
    // list are not numbered, and their links are then left to the walks.
    QHash<const PLTask*, QList<const PLTask*>> next;
    QSet<const PLTask*> known;
    for (const auto& task : m_project.tasks()) {
        if (task)
            known.insert(task.get());
    }
    for (const auto& task : m_project.tasks()) {
        if (!task)
            continue;
        for (const auto& link : task->successorLinks()) {
            if (const PLTask* successor = link ? link->successor() : nullptr) {
                if (!known.contains(successor))
                    return;
                next[task.get()].append(successor);
            }
        }
        for (const auto& link : task->predecessorLinks()) {
            if (const PLTask* predecessor = link ? link->predecessor() : nullptr) {
                if (!known.contains(predecessor))
                    return;
                next[predecessor].append(task.get());
            }
        }
    }
    // Tarjan's walk with an explicit stack, as chains of links may be long: per task its index and the lowest
    // index it reaches.
    QHash<const PLTask*, std::pair<qsizetype, qsizetype>> order;
    QList<const PLTask*> open;
    QSet<const PLTask*> onOpen;
    qsizetype count = 0;
    qsizetype parts = 0;
    struct Frame
    {
        const PLTask* task;
        qsizetype edge;
    };
    QList<Frame> frames;
    const auto enter = [&](const PLTask* task) {
        order.insert(task, { count, count });
        ++count;
        open.append(task);
        onOpen.insert(task);
        frames.append({ task, 0 });
    };
    const QList<const PLTask*> none;
    for (const PLTask* root : std::as_const(known)) {
        if (order.contains(root))
            continue;
        enter(root);
        while (!frames.isEmpty()) {
            Frame& frame = frames.last();
            const auto edges = next.constFind(frame.task);
            const QList<const PLTask*>& targets = edges == next.cend() ? none : edges.value();
            if (frame.edge < targets.size()) {
                const PLTask* target = targets[frame.edge++];
                const auto found = order.constFind(target);
                if (found == order.cend()) {
                    enter(target);
                } else if (onOpen.contains(target)) {
                    auto& low = order[frame.task].second;
                    low = std::min(low, found.value().first);
                }
                continue;
            }
            const PLTask* task = frame.task;
            const auto [index, low] = order.value(task);
            frames.removeLast();
            if (!frames.isEmpty()) {
                auto& parentLow = order[frames.last().task].second;
                parentLow = std::min(parentLow, low);
            }
            if (index != low)
                continue;
            for (;;) {
                const PLTask* member = open.takeLast();
                onOpen.remove(member);
                m_linkComponents.insert(member, parts);
                if (member == task)
                    break;
            }
            ++parts;
        }
    }
}
