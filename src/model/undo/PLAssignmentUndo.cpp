/*
 * Takes the state an assignment edit may change and puts it back later, either to reverse the edit
 * or to run it again under another rule. The column decides how much undoValuesForColumn keeps:
 * the task with its assignments, a record for a resource change, or a single value. The menu
 * choices hold the edited figure aside, restore the kept record, write the figure again and
 * recalculate from there. Both end in didApplyAssignmentChangeOption, which tells the project and
 * then the observers.
 */
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/undo/PLAssignmentUndoRecords.h"
#include "platform/PLNull.h"

#include <QSet>

// The records an assignment edit keeps of the task and its assignments, and the choices of the
// assignment-change menu, which put that state back and apply the edit again under another rule.

namespace {

/// The columns whose edit reaches the other assignments of the task and the task itself.
const QSet<QString>& columnsKeepingTaskAndAssignments()
{
    static const QSet<QString> columns {
        QStringLiteral("PLAssignmentWorkContour"),
        QStringLiteral("PLAssignmentWork"),
        QStringLiteral("PLAssignmentRegularWork"),
        QStringLiteral("PLAssignmentOvertimeWork"),
        QStringLiteral("PLAssignmentActualWork"),
        QStringLiteral("PLAssignmentActualOvertimeWork"),
        QStringLiteral("PLAssignmentStart"),
        QStringLiteral("PLAssignmentFinish"),
        QStringLiteral("PLAssignmentActualStart"),
        QStringLiteral("PLAssignmentActualFinish"),
        QStringLiteral("PLAssignmentPercentWorkComplete"),
        QStringLiteral("PLAssignmentCost"),
        QStringLiteral("PLAssignmentActualCost"),
        QStringLiteral("PLAssignmentStop"),
        QStringLiteral("PLAssignmentResume"),
        QStringLiteral("PLAssignmentRemainingWork"),
        QStringLiteral("PLAssignmentRemainingOvertimeWork"),
        QStringLiteral("PLAssignmentUnits"),
        QStringLiteral("PLAssignmentUnitAccrual"),
    };
    return columns;
}

} // namespace

// An assignment without a task answers an empty map, which setUndoDictionaryWithTaskAndAssignments
// then treats as nothing to restore.
QVariantMap PLAssignment::undoDictionaryWithTaskAndAssignments() const
{
    QVariantMap record;
    if (!m_task)
        return record;
    record.insert(PLAssignmentUndoTaskKey, QVariant::fromValue(m_task->undoObject()));
    record.insert(PLAssignmentUndoAssignmentsKey, QVariant::fromValue(m_task->assignmentsUndoDictionaries()));
    // The task's distribution sums its assignments' work and progress: it comes back with them.
    if (m_task->timephasedData())
        record.insert(PLTaskUndoTimephasedDataKey, QVariant::fromValue(m_task->timephasedData()->copy()));
    return record;
}

QVariantMap PLAssignment::undoDictionaryWithTaskAssignmentsAndResource() const
{
    QVariantMap record = undoDictionaryWithTaskAndAssignments();
    if (m_resource)
        record.insert(PLAssignmentUndoResourceKey, QVariant::fromValue(m_resource->copy()));
    return record;
}

// Without a project the answer is an empty record, not a null pointer.
std::shared_ptr<PLAssignmentsUndoRecord> PLAssignment::undoDictionaryForResourceChange() const
{
    PLProject* owner = project();
    return owner ? owner->assignmentUndoDictionaryWithTask(m_task) : std::make_shared<PLAssignmentsUndoRecord>();
}

// Each part is written only when the record holds it, so a partial record leaves the rest of the
// task as it is. The task's own snapshot follows the assignments', and its distribution comes
// last.
void PLAssignment::setUndoDictionaryWithTaskAndAssignments(const QVariantMap& undoDict)
{
    if (!m_task)
        return;
    const QVariant assignments = undoDict.value(PLAssignmentUndoAssignmentsKey);
    if (assignments.canConvert<QList<PLAssignmentUndoRecord>>())
        m_task->setAssignmentsUndoDictionaries(assignments.value<QList<PLAssignmentUndoRecord>>());
    const QVariant task = undoDict.value(PLAssignmentUndoTaskKey);
    if (task.canConvert<PLTaskUndoObject>())
        m_task->setUndoObject(task.value<PLTaskUndoObject>());
    // A missing key gives a null pointer here, so a record made while the task had no distribution
    // skips this step.
    const auto distribution = undoDict.value(PLTaskUndoTimephasedDataKey).value<std::shared_ptr<PLTimephasedData>>();
    if (distribution && m_task->timephasedData())
        m_task->timephasedData()->updateValues(distribution.get());
}

QVariant PLAssignment::valueForUndoDictionaryAndColumn(const QString& column) const
{
    // An invalid value is kept as PLNull, so the record still says that the column was empty.
    const QVariant value = valueForColumn(column);
    return value.isValid() ? value : PLNull::variant();
}

QVariant PLAssignment::undoValuesForColumn(const QString& column) const
{
    if (columnsKeepingTaskAndAssignments().contains(column))
        return undoDictionaryWithTaskAndAssignments();
    if (column == QLatin1String("PLAssignmentResourceName"))
        return QVariant::fromValue(undoDictionaryForResourceChange());
    return QVariantMap { { column, valueForUndoDictionaryAndColumn(column) } };
}

// Replays record and fills newRecord with what reverses the replay. Nothing more happens when
// there is no project or the replay yields no task.
void PLAssignment::setUndoDictionaryForResourceChange(
    const PLAssignmentsUndoRecord& record, PLAssignmentsUndoRecord& newRecord)
{
    PLProject* owner = project();
    if (!owner)
        return;
    newRecord.task = record.task;
    PLTask* task = owner->replayAssignmentLists(record, newRecord);
    if (!task)
        return;
    // This copy has to be taken before the two calls below alter the task, or newRecord would hold
    // the restored values instead of those being replaced.
    if (record.oldTaskValues)
        newRecord.oldTaskValues = task->copy();
    // The old values are written after this call, so they replace whatever it derives from the
    // changed list.
    task->assignmentsDidChange(true);
    if (record.oldTaskValues)
        task->updateValues(*record.oldTaskValues);
}

// Option 1 keeps the units; every other value keeps the duration.
void PLAssignment::applyLastAssignmentChangeOptionForWorkChange(uint64_t option, const QVariantMap& undoDict)
{
    // The restore overwrites the assignment's figures, so the edit survives only in this local.
    // With 480 in the record and 960 entered, the work goes back to 480 and is then set to 960
    // before the recalculation.
    const double work = m_work;
    m_oldWork = work;
    setUndoDictionaryWithTaskAndAssignments(undoDict);
    m_work = work;
    if (option == 1)
        workDidChangeKeepUnits(true);
    else
        workDidChangeKeepDuration(true);
    didApplyAssignmentChangeOption();
}

void PLAssignment::applyLastAssignmentChangeOptionForUnitsChange(uint64_t option, const QVariantMap& undoDict)
{
    const double units = m_units;
    m_oldUnits = units;
    // Task, assignments and distribution return to the kept state first, so the second rule does
    // not build on the results of the first.
    setUndoDictionaryWithTaskAndAssignments(undoDict);
    m_units = units;
    if (option == 1)
        unitsDidChangeKeepWork(true);
    else
        unitsDidChangeKeepDuration(true);
    didApplyAssignmentChangeOption();
}

void PLAssignment::didApplyAssignmentChangeOption()
{
    if (PLProject* owner = project())
        owner->assignmentDidChange(this, true);
    postEntryNotification(PLAssignmentDidChange);
}
