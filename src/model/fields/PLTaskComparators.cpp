/*
 * Puts tasks in order for sorting and decides which dragged resources a task takes. The fixed
 * comparisons weigh one to three values in turn, and the first difference decides. Sorts by column
 * name go through sortKeysFromNames, which splits the names into columns and directions, and then
 * compareSortKeys, which applies them in order. compareColumnNames does both steps on each call,
 * so a caller comparing many pairs can parse once and pass the keys itself.
 */
#include "foundation/PLComparisons.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLException.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLNull.h"
#include "platform/PLNumber.h"

#include <QDateTime>

// The orderings of tasks used by the sorts of the project, the outline, the importers and the views, and the
// test of resources dragged onto a task.

int PLTask::compareTaskId(const PLTask& other) const
{
    if (const int byId = compareIntegerValues(int64_t(taskId()), int64_t(other.taskId())))
        return byId;
    return compareIntegerValues(uid(), other.uid());
}

int PLTask::compareStartDate(const PLTask& other) const
{
    if (const int byStart = compareIntegerValues(start(), other.start()))
        return byStart;
    // Tasks that start together fall back to their task id, so their order does not hang on how
    // the sort treats ties.
    return compareIntegerValues(int64_t(taskId()), int64_t(other.taskId()));
}

int PLTask::compareStartDateAndDuration(const PLTask& other) const
{
    if (const int byStart = compareIntegerValues(start(), other.start()))
        return byStart;
    // The longer task first.
    if (const int byDuration = compareIntegerValues(other.duration(), m_duration))
        return byDuration;
    return compareIntegerValues(int64_t(taskId()), int64_t(other.taskId()));
}

int PLTask::compareFinishDate(const PLTask& other) const
{
    return compareIntegerValues(finish(), other.finish());
}

int PLTask::compareFinishDateDesc(const PLTask& other) const
{
    return compareIntegerValues(other.finish(), finish());
}

int PLTask::compareNativeTaskId(const PLTask& other) const
{
    return compareIntegerValues(m_loadedId, other.m_loadedId);
}

int PLTask::compareTaskUID(const PLTask& other) const
{
    return compareIntegerValues(uid(), other.uid());
}

int PLTask::compareOutlineLevelAndId(const PLTask& other) const
{
    // Lower outline levels come first, and the loaded id, not the current task id, orders tasks
    // within a level.
    if (const int byLevel = compareIntegerValues(m_outlineLevel, other.m_outlineLevel))
        return byLevel;
    return compareIntegerValues(m_loadedId, other.m_loadedId);
}

int PLTask::compareForNetworkDiagram(const PLTask& other) const
{
    return compareIntegerValues(int64_t(taskId()), int64_t(other.taskId()));
}

int PLTask::compareColumnNames(const QStringList& sortKeys, const PLTask& other) const
{
    return compareSortKeys(sortKeysFromNames(sortKeys), other);
}

QList<PLTask::SortKey> PLTask::sortKeysFromNames(const QStringList& sortKeys)
{
    // Names past the third are dropped without notice.
    constexpr qsizetype MaximumSortKeys = 3;
    QList<SortKey> keys;
    for (qsizetype index = 0; index < std::min(sortKeys.size(), MaximumSortKeys); ++index) {
        const QStringList parts = sortKeys[index].split(QLatin1Char('|'));
        SortKey key;
        key.column = parts.first();
        if (key.column == QLatin1String("PLTaskNameForDisclosure"))
            key.column = QStringLiteral("PLTaskName");
        // "PLTaskCost|desc" gives column PLTaskCost, descending. The size check matters because
        // without a bar the last part is the column name itself.
        key.descending = parts.size() >= 2 && parts.last() == QLatin1String("desc");
        keys.append(key);
    }
    return keys;
}

int PLTask::compareSortKeys(const QList<SortKey>& sortKeys, const PLTask& other) const
{
    if (isProjectTask())
        return 1;
    for (const SortKey& key : sortKeys) {
        const int result = compareColumnWithTask(key.column, other);
        if (result == 0)
            continue;
        // The flip takes -1 as less and any other nonzero result as greater, so it relies on
        // compareColumnWithTask answering exactly -1 for less.
        if (key.descending)
            return result == -1 ? 1 : -1;
        return result;
    }
    return 0;
}

bool PLTask::acceptResourceDrop(const QList<std::shared_ptr<PLResource>>& draggedResources,
    QList<std::shared_ptr<PLResource>>* resourcesToAdd) const
{
    // The project summary task is stored as a null task but is no blank row: budget resources go there.
    const bool projectTask = isProjectTask();
    // A blank row refuses the drop before the caller's list is cleared, so that list keeps its old
    // contents here.
    if (m_isNull && !projectTask)
        return false;
    if (resourcesToAdd)
        resourcesToAdd->clear();
    bool accepted = false;
    // One fitting resource is enough for true. Of three dragged with one already assigned, the
    // other two are listed.
    for (const auto& resource : draggedResources) {
        // Budget resources belong to the project summary task only, every other resource to the others.
        if (!resource || resource->budget() != projectTask || hasAssignmentWithResource(resource.get()))
            continue;
        accepted = true;
        if (resourcesToAdd)
            resourcesToAdd->append(resource);
    }
    return accepted;
}
