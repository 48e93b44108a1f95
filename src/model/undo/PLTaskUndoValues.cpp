/*
 * Builds the map of old values that the undo of a single field edit needs, keyed by field
 * identifiers and by separate keys for whole-state records. The edited identifier is first turned
 * into an UndoKind, which then selects the helper lambdas that fill the map, each adding one
 * record or a group of them. The map has to be built before the write, since everything in it is
 * read from the live task. Snapshots of the manual successors go in whatever the kind, because an
 * edit may move those tasks too.
 */
#include "model/fields/PLTaskFieldValues.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLNull.h"

#include <QHash>
#include <QVariantMap>

// What a field edit by column identifier keeps for its undo: the old value of a plain field, or the records
// that put back a whole state for the edits whose consequences reach dates, work, links or assignments.

namespace {

/// How the undo values of an identifier are made.
enum class UndoKind {
    // Also the answer for an identifier that the table below does not list.
    Plain,
    // Snapshot, distribution, assignments and both link lists; Generic leaves out the links.
    GenericWithLinks,
    Start,
    ActualStart,
    Generic,
    Finish,
    ConstraintType,
    ConstraintDate,
    Calendar,
    Predecessors,
    Successors,
    ResourceNames,
    Progress,
    WBSCode,
    TaskType,
    KanbanColumn,
};

// The match is exact and case-sensitive. A field whose edit changes more of the task than its own
// value needs an entry here, or the map would hold only that one value beside the manual
// successors.
UndoKind undoKindForColumn(const QString& column)
{
    // Filled on the first call and only read afterwards; the language makes the initialization of
    // a local static thread-safe.
    static const QHash<QString, UndoKind> kinds = [] {
        QHash<QString, UndoKind> kinds;
        auto add = [&kinds](std::initializer_list<const char*> identifiers, UndoKind kind) {
            for (const char* identifier : identifiers)
                kinds.insert(QLatin1String(identifier), kind);
        };
        add({ "PLTaskAutoScheduled", "PLTaskMode" }, UndoKind::GenericWithLinks);
        add({ "PLTaskStart" }, UndoKind::Start);
        add({ "PLTaskActualStart" }, UndoKind::ActualStart);
        add({ "PLTaskActualFinish" }, UndoKind::Generic);
        add({ "PLTaskFinish" }, UndoKind::Finish);
        add({ "PLTaskConstraintType" }, UndoKind::ConstraintType);
        add({ "PLTaskConstraintDate" }, UndoKind::ConstraintDate);
        add({ "PLTaskCalendar", "PLTaskInspectorCalendar" }, UndoKind::Calendar);
        add({ "PLTaskPredecessors" }, UndoKind::Predecessors);
        add({ "PLTaskSuccessors" }, UndoKind::Successors);
        add({ "PLTaskResourceNames" }, UndoKind::ResourceNames);
        // Duration, work and progress identifiers share one kind, so that undo puts these values
        // back together from one snapshot.
        add({ "PLTaskDuration", "PLTaskActualDuration", "PLTaskRemainingDuration", "PLTaskDurationString",
                "PLTaskActualDurationString", "PLTaskRemainingDurationString", "PLTaskPercentComplete",
                "PLTaskPercentWorkComplete", "PLTaskWork", "PLTaskActualWork", "PLTaskRemainingWork", "PLTaskStop",
                "PLTaskResume", "PLTaskCompleteTrough", "PLTaskDurationEnumerated" },
            UndoKind::Progress);
        add({ "PLTaskWBSCode" }, UndoKind::WBSCode);
        add({ "PLTaskType" }, UndoKind::TaskType);
        add({ "PLTaskKanbanColumnName" }, UndoKind::KanbanColumn);
        return kinds;
    }();
    return kinds.value(column, UndoKind::Plain);
}

} // namespace

QVariant PLTask::valueForUndoDictionaryAndColumn(const QString& column) const
{
    // Undo values are those of a real task, also for a blank row about to become one.
    const QVariant value = fieldValueForColumn(column, false);
    // An explicit null lets a reader tell a field that had no value from a key that was not saved.
    return value.isValid() ? value : PLNull::variant();
}

QVariant PLTask::undoValuesForColumn(const QString& column) const
{
    QVariantMap values;
    // This key is present for each kind, with an empty list when the walk reaches no manual task.
    values.insert(PLManualTasksKey, QVariant::fromValue(undoObjectsForManualSuccessorTasks()));
    const auto addValue = [&](const char* identifier) {
        const QString key = QLatin1String(identifier);
        values.insert(key, valueForUndoDictionaryAndColumn(key));
    };
    // undoObject() leaves out the distribution and the assignments, so kinds that need those add
    // their records separately.
    const auto addSnapshot = [&] { values.insert(PLTaskUndoTaskKey, QVariant::fromValue(undoObject())); };
    // The key is set even for a task without a distribution, then with a null pointer.
    const auto addTimephasedData = [&] {
        values.insert(
            PLTaskTimephasedDataKey, QVariant::fromValue(m_timephasedData ? m_timephasedData->copy() : nullptr));
    };
    const auto addAssignments
        = [&] { values.insert(PLTaskAssignmentsKey, QVariant::fromValue(assignmentsUndoDictionaries())); };
    // Pairs the links with their places in the project's list, position by position: links at
    // places 4 and 9 give the indexes 4 and 9. The record shares ownership of the link objects, so
    // a link the edit removes stays alive for undo. Without a project each index is -1.
    const auto linkList = [project = project()](const QList<std::shared_ptr<PLLink>>& links) {
        PLProjectLinksUndoRecord record { links, {} };
        for (const auto& link : links)
            record.indexes.append(project ? project->indexOfLink(link.get()) : -1);
        return QVariant::fromValue(record);
    };
    const auto addPredecessorLinks = [&] { values.insert(PLTaskPredecessorLinksKey, linkList(m_predecessorLinks)); };
    const auto addSuccessorLinks = [&] { values.insert(PLTaskSuccessorLinksKey, linkList(m_successorLinks)); };
    const auto addGeneric = [&] {
        addSnapshot();
        addTimephasedData();
        addAssignments();
    };
    const auto addGenericWithLinks = [&] {
        addSnapshot();
        addTimephasedData();
        addPredecessorLinks();
        addSuccessorLinks();
        addAssignments();
    };
    const auto addStartAndConstraint = [&] {
        addValue("PLTaskStart");
        addValue("PLTaskConstraintType");
        addValue("PLTaskConstraintDate");
    };
    // Adds the summary task's constraint to the task's own. A task without a summary task stores
    // nulls, so both keys exist either way.
    const auto addConstraint = [&] {
        addStartAndConstraint();
        const PLTask* summary = m_summaryTask;
        values.insert(PLTaskSummaryConstraintTypeKey,
            summary ? summary->valueForUndoDictionaryAndColumn(QStringLiteral("PLTaskConstraintType"))
                    : PLNull::variant());
        values.insert(PLTaskSummaryConstraintDateKey,
            summary ? summary->valueForUndoDictionaryAndColumn(QStringLiteral("PLTaskConstraintDate"))
                    : PLNull::variant());
    };
    const bool manual = taskMode() == PLTaskMode::Manual;

    // There is no default branch: a new kind needs its own case, or the map would hold nothing but
    // the manual successors.
    switch (undoKindForColumn(column)) {
    case UndoKind::GenericWithLinks:
        addGenericWithLinks();
        break;
    case UndoKind::Start:
        if (manual) {
            // The manual date also puts the constraint back to the default.
            addGenericWithLinks();
            addValue("PLTaskConstraintType");
            addValue("PLTaskConstraintDate");
            break;
        }
        // A task that is not manual gets single values instead of a snapshot: its start together
        // with its constraint, and the links that lead into it.
        addStartAndConstraint();
        addPredecessorLinks();
        // A started task's new start moves its actual start too.
        if (m_actualStart != PLNoDate)
            addValue("PLTaskActualStart");
        break;
    case UndoKind::ActualStart:
        // The whole task, also when scheduled automatically: the new actual start moves its distribution.
        addGeneric();
        if (manual)
            break;
        // Both dates are in the snapshot already; for a task that is not manual they are also kept
        // under their own identifiers.
        addValue("PLTaskActualStart");
        addValue("PLTaskStart");
        break;
    case UndoKind::Generic:
        addGeneric();
        break;
    case UndoKind::Finish:
        if (manual) {
            addGenericWithLinks();
            addValue("PLTaskConstraintType");
            addValue("PLTaskConstraintDate");
            break;
        }
        // As for the start, but with the old finish as well; the actual start is not kept here.
        addValue("PLTaskFinish");
        addStartAndConstraint();
        addPredecessorLinks();
        break;
    case UndoKind::ConstraintType:
        // A change of type keeps the incoming links too, which a change of the constraint date
        // alone does not.
        addConstraint();
        addPredecessorLinks();
        break;
    case UndoKind::ConstraintDate:
        addConstraint();
        break;
    case UndoKind::Calendar:
        // Kept under the table calendar's identifier also for the inspector's.
        addValue("PLTaskCalendar");
        // Saved along with the calendar, so that one undo can put back all three fields.
        addValue("PLTaskIgnoreResourceCalendar");
        addValue("PLTaskDurationFormat");
        break;
    case UndoKind::Predecessors:
        addValue("PLTaskPredecessors");
        addPredecessorLinks();
        break;
    case UndoKind::Successors:
        addValue("PLTaskSuccessors");
        addSuccessorLinks();
        break;
    case UndoKind::ResourceNames:
        addValue("PLTaskResourceNames");
        // Here the key holds a copy of the task itself, not the PLTaskUndoObject that
        // addSnapshot() stores under it, so a reader has to tell the two types apart.
        values.insert(PLTaskUndoTaskKey, QVariant::fromValue(copy()));
        addAssignments();
        break;
    case UndoKind::Progress:
        // Unlike addAssignments(), this case leaves out the assignments key when the task has no
        // assignments, so a reader must allow for its absence.
        addSnapshot();
        addTimephasedData();
        // These writes change only the scheduling values of the assignments.
        if (!m_assignments.isEmpty())
            values.insert(PLTaskAssignmentsKey, QVariant::fromValue(assignmentsScheduleUndoRecords()));
        break;
    case UndoKind::WBSCode:
        // An empty code is left out while the level string is saved in either case, so a missing
        // code key means that the task had no code.
        if (!m_wbsCode.isEmpty())
            values.insert(QStringLiteral("PLTaskWBSCode"), m_wbsCode);
        values.insert(PLTaskWBSLevelKey, m_wbsLevelString);
        break;
    case UndoKind::TaskType:
        // Stored as a plain integer, which a reader has to turn back into the enum. The
        // effort-driven flag is kept beside it, so that both can be restored together.
        values.insert(QStringLiteral("PLTaskType"), int32_t(m_type));
        values.insert(QStringLiteral("PLTaskEffortDriven"), m_effortDriven);
        break;
    case UndoKind::KanbanColumn:
        // A column with a percentage also sets the progress: the distribution and assignments go back too.
        addSnapshot();
        addTimephasedData();
        addAssignments();
        // The name is kept in addition to the column object that the snapshot already holds.
        addValue("PLTaskKanbanColumnName");
        break;
    case UndoKind::Plain:
        // The edited identifier itself is the key, with null for a field that had no value.
        values.insert(column, valueForUndoDictionaryAndColumn(column));
        break;
    }
    return values;
}
