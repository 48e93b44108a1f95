/*
 * Keeps the project's two ordered task lists in step with their caches: m_tasks holds the outline
 * in order with the project summary task at index 0, and m_visibleTasks holds the rows of the
 * view. Parents are not looked up through pointers here but derived from outline levels and list
 * order. A method that changes a list must also tell m_lookups: additions or removals at the end
 * adjust the caches, while other changes invalidate them. Selections travel from rows to task IDs
 * and then to indexes, which works as long as the IDs have been renumbered after a change of the
 * list.
 */
#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskOutlineWalk.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QSet>

#include <algorithm>

namespace {

/// By start, then by ID.
QList<std::shared_ptr<PLTask>> sortedByStartDate(QList<std::shared_ptr<PLTask>> tasks)
{
    // The list came in by value, so the project's own order is not touched. Tasks equal in both
    // start and ID keep their order from the list, as the sort is stable.
    std::stable_sort(tasks.begin(), tasks.end(), [](const auto& a, const auto& b) {
        if (a->start() != b->start())
            return a->start() < b->start();
        return a->taskId() < b->taskId();
    });
    return tasks;
}

/// Inserts the tasks as one block at the index (cut to the list), marking each; answers where the block
/// starts.
template <class Mark>
qsizetype insertBlock(
    QList<std::shared_ptr<PLTask>>& list, const QList<std::shared_ptr<PLTask>>& tasks, int64_t index, Mark mark)
{
    // An index of -1 becomes 0, and 12 in a list of 10 becomes 10. Callers need this cut position,
    // not the index they passed, to extend their caches.
    const qsizetype position = std::clamp<int64_t>(index, 0, list.size());
    // The gap is opened once with null entries and then filled, so the tail moves a single time:
    // [A, B, C] with X and Y at 1 becomes [A, null, null, B, C] and then [A, X, Y, B, C]. The
    // tasks themselves must not be null, as each one is dereferenced for its mark.
    list.insert(position, tasks.size(), nullptr);
    for (qsizetype offset = 0; offset < tasks.size(); ++offset) {
        list[position + offset] = tasks[offset];
        mark(*tasks[offset]);
    }
    return position;
}

/// The element at the position, null outside the list.
std::shared_ptr<PLTask> elementAt(const QList<std::shared_ptr<PLTask>>& list, int64_t position)
{
    return position >= 0 && position < list.size() ? list[position] : nullptr;
}

} // namespace

// Task list

std::shared_ptr<PLTask> PLProject::projectTask() const
{
    // Null while the list is empty. The methods below that fall back to the project summary task
    // can therefore answer null as well.
    return m_tasks.isEmpty() ? nullptr : m_tasks.first();
}

std::shared_ptr<PLTask> PLProject::taskAtIndex(int64_t index) const
{
    return elementAt(m_tasks, index);
}

uint64_t PLProject::indexOfTask(const PLTask* task) const
{
    // A negative position means that the task is not in the list. Callers have to compare with
    // PLNotFound before they use the result as an index.
    const qsizetype index = m_lookups->taskPositions.find(m_tasks, task);
    return index < 0 ? PLNotFound : uint64_t(index);
}

std::shared_ptr<PLTask> PLProject::taskWithGuid(const QString& guid) const
{
    return m_lookups->tasks.withGuid(m_tasks, guid);
}

std::shared_ptr<PLTask> PLProject::taskWithUID(uint64_t uid) const
{
    return m_lookups->tasks.withUid(m_tasks, int64_t(uid));
}

std::shared_ptr<PLTask> PLProject::taskWithID(int64_t taskId) const
{
    // After every rebuild the ID is the index; the walk covers lists that were changed since.
    if (const auto candidate = taskAtIndex(taskId); candidate && candidate->ID() == taskId)
        return candidate;
    // If a task with ID 5 has moved to index 7, the task at index 5 no longer matches and this
    // walk finds the right one. Among duplicate IDs the first in list order wins, unless the
    // direct hit above already answered.
    const auto found
        = std::find_if(m_tasks.begin(), m_tasks.end(), [taskId](const auto& task) { return task->ID() == taskId; });
    return found != m_tasks.end() ? *found : nullptr;
}

std::shared_ptr<PLTask> PLProject::taskWithOutlineNumber(const QString& outlineNumber) const
{
    // A linear search over whole strings, so "1.2" does not match "1.2.1". The first match in list
    // order is taken, null if there is none.
    const auto found = std::find_if(m_tasks.begin(), m_tasks.end(),
        [&outlineNumber](const auto& task) { return task->outlineNumber() == outlineNumber; });
    return found != m_tasks.end() ? *found : nullptr;
}

std::shared_ptr<PLTask> PLProject::firstTaskWithOutlineLevel(int64_t level) const
{
    const auto found = std::find_if(
        m_tasks.begin(), m_tasks.end(), [level](const auto& task) { return task->outlineLevel() == level; });
    return found != m_tasks.end() ? *found : nullptr;
}

std::shared_ptr<PLTask> PLProject::lastTaskWithOutlineLevel(int64_t level) const
{
    // Levels below 1 mean the project summary task without any search. For other levels a miss
    // answers null, unlike lastSummaryWithOutlineLevel, which falls back to the project summary
    // task.
    if (level < 1)
        return projectTask();
    const auto found = std::find_if(
        m_tasks.rbegin(), m_tasks.rend(), [level](const auto& task) { return task->outlineLevel() == level; });
    return found != m_tasks.rend() ? *found : nullptr;
}

std::shared_ptr<PLTask> PLProject::lastSummaryWithOutlineLevel(int64_t level) const
{
    if (level > 0) {
        const auto found = std::find_if(m_tasks.rbegin(), m_tasks.rend(),
            [level](const auto& task) { return task->outlineLevel() == level && task->summary(); });
        if (found != m_tasks.rend())
            return *found;
    }
    return projectTask();
}

std::shared_ptr<PLTask> PLProject::summaryForTaskAtIndex(int64_t index) const
{
    // The project summary task and indexes outside the list have no parent to search for, so index
    // 0 answers itself.
    if (index < 1 || index >= m_tasks.size())
        return projectTask();
    const int64_t level = std::max<int64_t>(m_tasks[index]->outlineLevel(), 1);
    // Walks back to the nearest earlier task exactly one level up. With the levels 0, 1, 2, 2 and
    // index 3, position 2 fails (2 + 1 is not 2) and position 1 matches (1 + 1 is 2). Position 0
    // need not be tested, as the fallback answers it.
    for (int64_t position = index - 1; position >= 1; --position) {
        if (m_tasks[position]->outlineLevel() + 1 == level)
            return m_tasks[position];
    }
    return projectTask();
}

std::shared_ptr<PLTask> PLProject::summaryForTask(const PLTask* task) const
{
    const uint64_t index = indexOfTask(task);
    return index == PLNotFound ? projectTask() : summaryForTaskAtIndex(int64_t(index));
}

int64_t PLProject::levelForTaskAtIndex(int64_t index) const
{
    const auto task = taskAtIndex(index);
    // A missing index gives 0 too, so the result cannot tell it from a task on level 0.
    return task ? task->outlineLevel() : 0;
}

int64_t PLProject::numberOfSummarysWithLevel(int64_t level) const
{
    return std::count_if(m_tasks.begin(), m_tasks.end(),
        [level](const auto& task) { return task->summary() && task->outlineLevel() == level; });
}

QList<std::shared_ptr<PLTask>> PLProject::tasksSortedByStartDate() const
{
    return sortedByStartDate(m_tasks);
}

void PLProject::insertTaskAtIndex(const std::shared_ptr<PLTask>& task, int64_t index)
{
    if (!task)
        return;
    // Decided before the insertion, because the size grows with it: index 10 in a list of 10 is an
    // append, but compared with the new size of 11 it would no longer look like one.
    const bool append = index >= m_tasks.size();
    m_tasks.insert(std::clamp<int64_t>(index, 0, m_tasks.size()), task);
    // This mark follows membership in m_tasks: insertions set it, removals and the replacement in
    // setTasks clear it.
    task->setIndexedByProject(true);
    if (append) {
        // An append moves no other task, so the caches can be extended. An insertion further up
        // shifts the positions behind it, and the caches are dropped. Task IDs are not adjusted
        // here; renumberTasksFromIndex does that.
        m_lookups->tasks.appended(m_tasks);
        m_lookups->taskPositions.appended(m_tasks);
    } else {
        m_lookups->tasks.invalidate();
        m_lookups->taskPositions.invalidate();
    }
}

// Puts removed tasks back in one pass. The indexes date from before the removal, so each is
// compared with the size of the merged list, which is the index the next element will get. With
// [P, A, D] present and B and C to return to 2 and 3, the result is [P, A, B, C, D].
void PLProject::mergeTasksAtPreDeleteIndexes(const QList<std::shared_ptr<PLTask>>& tasks)
{
    if (tasks.isEmpty())
        return;
    QList<std::shared_ptr<PLTask>> incoming = tasks;
    // Nothing goes before the project summary task.
    const auto place = [](const std::shared_ptr<PLTask>& task) {
        return std::max<int64_t>(int64_t(task->preDeleteIndexForUndo()), 1);
    };
    // The merge looks at just the next incoming task, so they must be in ascending order. Tasks
    // with equal places keep the order they were passed in.
    std::stable_sort(
        incoming.begin(), incoming.end(), [&place](const auto& a, const auto& b) { return place(a) < place(b); });
    QList<std::shared_ptr<PLTask>> merged;
    merged.reserve(m_tasks.size() + incoming.size());
    qsizetype present = 0;
    qsizetype next = 0;
    while (present < m_tasks.size() || next < incoming.size()) {
        // The first present element goes ahead of the incoming ones. The test is "at most" rather
        // than "equal", so that of two tasks placed at 2 the second still enters at 3. Once the
        // present tasks run out, the rest is appended, however large its index.
        const bool takeIncoming = next < incoming.size()
            && (present >= m_tasks.size() || (present > 0 && place(incoming[next]) <= merged.size()));
        if (takeIncoming) {
            incoming[next]->setIndexedByProject(true);
            merged.append(incoming[next++]);
        } else {
            merged.append(m_tasks[present++]);
        }
    }
    m_tasks = std::move(merged);
    m_lookups->tasks.invalidate();
    m_lookups->taskPositions.invalidate();
}

void PLProject::insertTasksAtIndex(const QList<std::shared_ptr<PLTask>>& tasks, int64_t index)
{
    if (tasks.isEmpty())
        return;
    // One task takes the simpler path, which also accepts null. In a longer list no element may be
    // null.
    if (tasks.size() == 1) {
        insertTaskAtIndex(tasks.first(), index);
        return;
    }
    const bool append = index >= m_tasks.size();
    const qsizetype position = insertBlock(m_tasks, tasks, index, [](PLTask& task) { task.setIndexedByProject(true); });
    if (append) {
        // Only the tasks from the start of the block are new to the caches.
        m_lookups->tasks.appendedFrom(m_tasks, position);
        m_lookups->taskPositions.appendedFrom(m_tasks, position);
    } else {
        m_lookups->tasks.invalidate();
        m_lookups->taskPositions.invalidate();
    }
}

void PLProject::removeTaskFromLists(const PLTask* task)
{
    const auto matches = [task](const auto& element) { return element.get() == task; };
    if (!m_tasks.isEmpty() && m_tasks.constLast().get() == task) {
        // Taking off the last task (the undo of an append) moves no other task: the maps stay.
        const std::shared_ptr<PLTask> last = m_tasks.takeLast();
        // The local pointer keeps the task alive here even if the list held the last reference to
        // it.
        last->setIndexedByProject(false);
        m_lookups->tasks.removedLast(m_tasks, *last);
        m_lookups->taskPositions.removedLast(m_tasks, *last);
    } else if (m_tasks.removeIf(matches) > 0) {
        // The list has already given up its reference at this point, so the caller must hold its
        // own, as removeOneTask does.
        const_cast<PLTask*>(task)->setIndexedByProject(false);
        m_lookups->tasks.invalidate();
        m_lookups->taskPositions.invalidate();
    }
    if (m_visibleTasks.removeIf(matches) > 0)
        m_lookups->rowPositions.invalidate();
}

void PLProject::removeTasksFromLists(const QSet<const PLTask*>& tasks)
{
    if (tasks.isEmpty())
        return;
    // A single pass tests each element against the set, instead of one pass for each removed task.
    const auto matches = [&tasks](const auto& element) { return tasks.contains(element.get()); };
    if (m_tasks.removeIf(matches) > 0) {
        m_lookups->tasks.invalidate();
        m_lookups->taskPositions.invalidate();
    }
    // The mark is cleared for each task passed in, found in the list or not. The caller has to
    // keep the tasks alive, since the list's references are already gone.
    for (const PLTask* task : tasks)
        const_cast<PLTask*>(task)->setIndexedByProject(false);
    if (m_visibleTasks.removeIf(matches) > 0)
        m_lookups->rowPositions.invalidate();
}

void PLProject::setTasks(const QList<std::shared_ptr<PLTask>>& tasks)
{
    // The old tasks are unmarked before the new ones are marked; the other way round, a task in
    // both lists would end up unmarked. The rows in m_visibleTasks are left as they are.
    for (const auto& task : std::as_const(m_tasks))
        task->setIndexedByProject(false);
    m_tasks = tasks;
    for (const auto& task : std::as_const(m_tasks))
        task->setIndexedByProject(true);
    m_lookups->tasks.invalidate();
    m_lookups->taskPositions.invalidate();
}

void PLProject::renumberTasksFromIndex(int64_t index)
{
    // After an insertion at 4, starting from 4 is enough, as the tasks before it have kept their
    // positions. This restores the rule that the ID is the index.
    for (int64_t position = std::max<int64_t>(index, 0); position < m_tasks.size(); ++position)
        m_tasks[position]->setTaskId(uint64_t(position));
}

void PLProject::entryIdentityDidChange()
{
    m_lookups->invalidateIdentities();
}

// Rows

std::shared_ptr<PLTask> PLProject::taskAtRow(int64_t row) const
{
    return elementAt(m_visibleTasks, row);
}

uint64_t PLProject::rowForTask(const PLTask* task) const
{
    const qsizetype row = m_lookups->rowPositions.find(m_visibleTasks, task);
    return row < 0 ? PLNotFound : uint64_t(row);
}

int64_t PLProject::levelForTaskAtRow(int64_t row) const
{
    const auto task = taskAtRow(row);
    const int64_t level = task ? task->outlineLevel() : 0;
    // Without the project summary task as a row, the outline moves one level to the left: level 1
    // is shown as 0. A missing row then gives -1.
    return isIsProjectTaskVisible() ? level : level - 1;
}

bool PLProject::isSummaryTaskAtRow(int64_t row) const
{
    const auto task = taskAtRow(row);
    return task && task->summary();
}

QList<std::shared_ptr<PLTask>> PLProject::visibleTasksSortedByStartDate() const
{
    return sortedByStartDate(m_visibleTasks);
}

void PLProject::insertVisibleTask(const std::shared_ptr<PLTask>& task, int64_t row)
{
    // Works like insertTaskAtIndex, including the append test before the insertion, but the task
    // must not be null.
    const bool append = row >= m_visibleTasks.size();
    m_visibleTasks.insert(std::clamp<int64_t>(row, 0, m_visibleTasks.size()), task);
    task->setIsVisible(true);
    if (append)
        m_lookups->rowPositions.appended(m_visibleTasks);
    else
        m_lookups->rowPositions.invalidate();
}

void PLProject::insertVisibleTasks(const QList<std::shared_ptr<PLTask>>& tasks, int64_t row)
{
    if (tasks.size() == 1) {
        insertVisibleTask(tasks.first(), row);
        return;
    }
    const bool append = row >= m_visibleTasks.size();
    const qsizetype position = insertBlock(m_visibleTasks, tasks, row, [](PLTask& task) { task.setIsVisible(true); });
    if (append)
        m_lookups->rowPositions.appendedFrom(m_visibleTasks, position);
    else
        m_lookups->rowPositions.invalidate();
}

bool PLProject::isIsProjectTaskVisible() const
{
    // The current view decides; without one (a project still being set up) the project's own setting does.
    if (const PLContentViewDisplayConfig* config = currentConfig())
        return config->showsProjectSummary();
    return m_isProjectTaskVisible;
}

// Selection

PLIndexSet PLProject::taskIdsForSelectedRows(const PLIndexSet& rows) const
{
    // The loop runs over the original rows while the copy shrinks. With rows 2, 3 and 4, where 2
    // is the summary of the others, row 2 takes out 3 and 4, and these are then passed over.
    PLIndexSet selection = rows;
    for (uint64_t row : rows.indexes()) {
        if (!selection.contains(row))
            continue;
        const auto task = taskAtRow(int64_t(row));
        if (task && task->summary())
            removeChildRowsFromSelection(*task, selection);
    }
    PLIndexSet ids;
    for (uint64_t row : selection.indexes()) {
        const auto task = taskAtRow(int64_t(row));
        if (!task)
            continue;
        ids.add(task->taskId());
        // Brings in the descendants through the outline, so those without a row of their own are
        // included too.
        if (task->summary())
            addChildRowsToSelection(*task, ids);
    }
    return ids;
}

void PLProject::removeChildRowsFromSelection(const PLTask& summary, PLIndexSet& rows) const
{
    walkOutlineBelow(summary, [&](const std::shared_ptr<PLTask>& child) {
        // A descendant without a row cannot be part of the selection, so there is nothing to take
        // out.
        const uint64_t row = rowForTask(child.get());
        if (row != PLNotFound)
            rows.remove(row);
        return child->summary();
    });
}

void PLProject::addChildRowsToSelection(const PLTask& summary, PLIndexSet& ids) const
{
    walkOutlineBelow(summary, [&](const std::shared_ptr<PLTask>& child) {
        // The set collects task IDs, not rows; the two differ as soon as a task has no row.
        ids.add(child->taskId());
        return child->summary();
    });
}

QList<std::shared_ptr<PLTask>> PLProject::tasksForDraggedTasks(const QList<std::shared_ptr<PLTask>>& tasks) const
{
    if (tasks.isEmpty())
        return {};
    // Rows and indexes have meaning only within the project that owns the tasks, so that project
    // answers. The first task speaks for all of them, so the list must not mix projects.
    if (PLProject* other = tasks.first()->project(); other && other != this)
        return other->tasksForDraggedTasks(tasks);
    PLIndexSet rows;
    for (const auto& task : tasks) {
        const uint64_t row = rowForTask(task.get());
        if (row != PLNotFound)
            rows.add(row);
    }
    QList<std::shared_ptr<PLTask>> dragged;
    // The IDs are used as indexes here, which requires that the tasks were renumbered since the
    // last change of the list.
    for (uint64_t index : taskIdsForSelectedRows(rows).indexes()) {
        if (const auto task = taskAtIndex(int64_t(index)))
            dragged.append(task);
    }
    return dragged;
}
