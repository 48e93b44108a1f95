/*
 * Orders tasks by three-way comparison, negative when this task comes first, and decides which
 * dragged resources a task takes. The fixed orderings chain integer comparisons, some of them
 * ending on the task id so that equal dates still give a settled order. The ordering by columns
 * goes from compareColumnNames through valueForColumn and compareValue, key by key, until one
 * differs. acceptResourceDrop stands apart and changes nothing in the task.
 */
#include "foundation/PLComparisons.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLException.h"
#include "model/PLProject.h"
#include "model/PLResource.h"
#include "model/PLTask.h"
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

int PLTask::compareNativTaskId(const PLTask& other) const
{
    return compareIntegerValues(m_loadedId, other.m_loadedId);
}

int PLTask::compareTaskUID(const PLTask& other) const
{
    return compareIntegerValues(uid(), other.uid());
}

int PLTask::compareOutlineLevelAndId(const PLTask& other) const
{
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
    // The project task answers 1 before a sort key is looked at, so neither column nor direction
    // moves it.
    if (isProjectTask())
        return 1;
    constexpr qsizetype MaximumSortKeys = 3;
    // Keys past the third are ignored. A key is a column with an optional direction, so
    // "PLTaskName|desc" sorts descending and plain "PLTaskName" ascending.
    for (qsizetype index = 0; index < std::min(sortKeys.size(), MaximumSortKeys); ++index) {
        const QStringList parts = sortKeys[index].split(QLatin1Char('|'));
        QString column = parts.first();
        if (column == QLatin1String("PLTaskNameForDisclosure"))
            column = QStringLiteral("PLTaskName");
        const QString direction = parts.size() >= 2 ? parts.last() : QStringLiteral("asc");
        const int result = compareValue(other.valueForColumn(column), column);
        if (result == 0)
            continue;
        // Only an exact -1 is turned to 1 here, and other non-zero results become -1, so
        // compareValue has to return -1, 0 or 1.
        if (direction == QLatin1String("desc"))
            return result == -1 ? 1 : -1;
        return result;
    }
    return 0;
}

int PLTask::compareValue(const QVariant& value, const QString& column) const
{
    // Ids are compared before the blank-row test, so blank rows sort by their numbers in these
    // columns.
    if (column == QLatin1String("PLTaskId") || column == QLatin1String("EntryId"))
        return compareIntegerValues(int64_t(taskId()), value.toLongLong());
    if (column == QLatin1String("PLTaskUid"))
        return compareIntegerValues(uid(), value.toLongLong());
    // A blank row orders after every task.
    if (m_isNull)
        return 1;
    // QString::compare can return a number such as -5; comparing it with 0 leaves just the sign,
    // which the reversal in compareColumnNames relies on. A null name gives 1 like a blank row.
    if (column == QLatin1String("PLTaskName"))
        return m_name.isNull() ? 1 : compareIntegerValues(m_name.compare(value.toString(), Qt::CaseInsensitive), 0);
    return PLEntry::compareValue(value, column);
}

bool PLTask::acceptResourceDrop(const QList<std::shared_ptr<PLResource>>& draggedResources,
    QList<std::shared_ptr<PLResource>>* resourcesToAdd) const
{
    // The project summary task is stored as a null task but is no blank row: budget resources go there.
    const bool projectTask = isProjectTask();
    if (m_isNull && !projectTask)
        return false;
    // The output list is optional and is left untouched when a blank row refuses the drop above.
    if (resourcesToAdd)
        resourcesToAdd->clear();
    bool accepted = false;
    for (const auto& resource : draggedResources) {
        // Budget resources belong to the project summary task only, every other resource to the others.
        if (!resource || resource->budget() != projectTask || hasAssignmentWithResource(resource.get()))
            continue;
        accepted = true;
        if (resourcesToAdd)
            resourcesToAdd->append(resource);
    }
    // One acceptable resource is enough for true; the rest of the drag is passed over.
    return accepted;
}
