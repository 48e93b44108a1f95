#include "model/entries/PLModelNotifications.h"
#include "model/entries/PLWBSMask.h"
#include "model/fields/PLTaskFieldValues.h"
#include "model/fields/PLTaskFields.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/undo/PLTaskWriteSnapshot.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"
#include "platform/PLUndoManager.h"

#include <QSet>
#include <QVariantMap>

// The one road of a task field edit by column identifier: validation, undo values, the field's branch, a
// blank row becoming a task, the inverse on the undo manager, the project's recalculation, the caller's
// handler and the notification. Undo and redo replay the same road with the recorded values.

namespace {

const QString nameColumn = QStringLiteral("PLTaskName");

QString mappedColumn(const QString& column)
{
    return column == QLatin1String("PLTaskNameForDisclosure") ? nameColumn : column;
}

bool isMap(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QVariantMap>();
}

void callHandler(const PLCompletion& handler, bool applied)
{
    if (handler)
        handler(applied);
}

const QString blankRowWbsLevelKey = QStringLiteral("PLTaskWBSLevelNumber");

/// What a blank row's first edit changes beyond the field: its dates and flags, and the WBS code it may take.
QVariant blankRowState(const PLTask& task)
{
    return QVariantMap { { PLTaskUndoTaskKey, QVariant::fromValue(task.undoObject()) },
        { QStringLiteral("PLTaskWBSCode"), task.wbsCode() }, { PLTaskWBSLevelKey, task.wbsLevelString() },
        { blankRowWbsLevelKey, QVariant::fromValue<qlonglong>(task.wbsLevel()) } };
}

/// Whether the write's undo copies of the distribution and assignments may serve the assignment-change
/// record too: a duration typed into a scheduled task changes only the task's own fields before the new
/// duration reaches the assignments, which is where that record is taken.
bool sharesUndoCopiesWithAssignmentChange(
    const PLTask& task, const QString& column, const QVariant& value, const QVariant& undoValues)
{
    if (!undoValues.isValid() || isMap(value) || task.isUndo() || task.taskMode() != PLTaskMode::Automatic
        || task.assignments().isEmpty())
        return false;
    const PLTaskFieldKey* key = taskFieldKeyForColumn(column);
    return key && (key->field == PLTaskField::Duration || key->field == PLTaskField::DurationString);
}

} // namespace

bool PLTask::setValue(
    const QVariant& rawValue, const QString& forColumn, bool notify, bool registerUndo, PLCompletion completionHandler)
{
    const QVariant value = PLNull::isNull(rawValue) ? QVariant() : rawValue;
    if (!m_isUndo && !isValidValue(value, forColumn, nullptr)) {
        schedulingBeep();
        callHandler(completionHandler, false);
        return false;
    }
    const bool wasNull = m_isNull;
    const QString column = mappedColumn(forColumn);
    QVariant undoValues;
    if (registerUndo) {
        undoValues = undoValuesForColumn(column);
        setIsNull(wasNull);
    }
    // The undo of a blank row's first edit puts its dates back too, not only the field.
    const QVariant blankRowSnapshot = registerUndo && wasNull && !m_isUndo ? blankRowState(*this) : QVariant();
    if (!isMap(value)) {
        const CheckedEdit edit { undoValues, notify, completionHandler, QString(), blankRowSnapshot };
        if (const std::optional<bool> taken = startCheckedFieldEdit(value, column, edit))
            return *taken;
    }
    const FieldEditResult result = [&] {
        if (!sharesUndoCopiesWithAssignmentChange(*this, column, value, undoValues))
            return applyFieldValue(value, column);
        const PLTaskWriteSnapshotScope copies(*this, undoValues);
        return applyFieldValue(value, column);
    }();
    if (!result.applied) {
        callHandler(completionHandler, false);
        return false;
    }
    finishAppliedFieldEdit(
        FieldEdit { column, undoValues, wasNull, registerUndo, notify, blankRowSnapshot }, result.needsRecalc);
    callHandler(completionHandler, true);
    if (notify)
        postEntryNotification(PLTaskDidChange);
    return true;
}

bool PLTask::placeBlankRowAfterEdit(bool wasNull, bool editGaveDates)
{
    PLProject* project = this->project();
    // The redo of a blank row's first edit, which made the row real again, places it the same way.
    if (wasNull && (!m_isUndo || !m_isNull)) {
        m_isNull = false;
        if (project && project->indexOfTask(this) > 0 && m_summaryTask) {
            if (m_summaryTask->taskId() != 0 && !editGaveDates) {
                setStart(m_summaryTask->calculateEarliestStart());
                PLDateData dates;
                getDates(dates);
                calculateFinish(dates);
                setFinish(dates.finish);
            }
            m_summaryTask->rebuildOutlineNumbers();
            if (project->wbsMask() && project->wbsMask()->generateCodes())
                updateWbsCode();
        }
        return true;
    }
    if (m_isUndo && m_undoWasNull) {
        m_isNull = true;
        if (m_summaryTask)
            m_summaryTask->rebuildOutlineNumbers();
    }
    return false;
}

void PLTask::finishAppliedFieldEdit(const FieldEdit& edit, bool needsRecalc)
{
    // The redo of a checked date edit brings its own dates back.
    const PLTaskFieldKey* key = taskFieldKeyForColumn(edit.column);
    const bool keepsDates = m_isUndo && key
        && (key->field == PLTaskField::Start || key->field == PLTaskField::Finish
            || key->field == PLTaskField::ActualStart || key->field == PLTaskField::ConstraintType
            || key->field == PLTaskField::ConstraintDate);
    if (placeBlankRowAfterEdit(edit.wasNull, keepsDates))
        needsRecalc = true;
    if (edit.registerUndo) {
        QVariantMap entries;
        if (edit.blankRowSnapshot.isValid())
            entries.insert(PLTaskBlankRowKey, edit.blankRowSnapshot);
        registerFieldUndo(edit.column, edit.undoValues, edit.wasNull, entries);
    }
    if (PLProject* project = this->project())
        project->taskDidChange(this, needsRecalc);
}

void PLTask::registerFieldUndo(
    const QString& column, const QVariant& undoValues, bool wasNull, const QVariantMap& rowHeightEntries)
{
    QVariantMap record = rowHeightEntries;
    if (undoValues.isValid())
        record.insert(PLValueKey, undoValues);
    record.insert(PLValueIdentifierKey, column);
    record.insert(PLTaskIsNullKey, wasNull);
    registerUndoStep([record](PLEntry& entry) { static_cast<PLTask&>(entry).setValueForUndo(record); });
    PLUndoManager* manager = undoManager();
    const PLProject* project = this->project();
    if (manager && project) {
        const QString format
            = PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionTaskValueChange"));
        manager->setActionName(format.arg(project->localizedNameForColumnWithName(column)));
    }
}

void PLTask::setValueForUndo(const QVariantMap& record)
{
    if (record.contains(PLRowHeightKey)) {
        undoFieldValueWithRowHeight(record);
        return;
    }
    const QString column = mappedColumn(record.value(PLValueIdentifierKey).toString());
    const QVariant undoValues = record.value(PLValueKey);
    m_undoWasNull = record.value(PLTaskIsNullKey).toBool();
    m_isUndo = true;
    setValue(recordedValue(undoValues, column), column, false, true, {});
    restoreBlankRow(record);
    restoreManualTasks(undoValues);
    m_isUndo = false;
    postEntryNotification(PLTaskDidChange);
}

void PLTask::restoreBlankRow(const QVariantMap& record)
{
    const QVariantMap state = record.value(PLTaskBlankRowKey).toMap();
    const QVariant snapshot = state.value(PLTaskUndoTaskKey);
    if (!m_undoWasNull || !m_isNull || !snapshot.canConvert<PLTaskUndoObject>())
        return;
    setUndoObject(snapshot.value<PLTaskUndoObject>());
    // The calculation passes over blank rows: the real late dates it gave the task while it was one stay
    // behind unless they follow the restored late dates, as after reading a file.
    m_realLateStart = m_lateStart;
    m_realLateFinish = m_lateFinish;
    PLOutlineEdit::giveWbsCode(*this, state.value(QStringLiteral("PLTaskWBSCode")).toString());
    setWbsLevelString(state.value(PLTaskWBSLevelKey).toString());
    setWbsLevel(state.value(blankRowWbsLevelKey).toLongLong());
}

QVariant PLTask::recordedValue(const QVariant& undoValues, const QString& column)
{
    if (!undoValues.isValid())
        return {};
    // Two entries are the manual successors and the old value; more restore a whole state.
    const QVariantMap values = undoValues.toMap();
    const QVariant value = values.size() == 2 ? values.value(column) : undoValues;
    return PLNull::isNull(value) ? QVariant() : value;
}

void PLTask::restoreManualTasks(const QVariant& undoValues)
{
    if (!isMap(undoValues))
        return;
    const auto snapshots = undoValues.toMap().value(PLManualTasksKey).value<PLTaskUndoObjectList>();
    for (const PLTaskUndoObject& snapshot : snapshots) {
        const std::shared_ptr<PLTask> task = snapshot.task.lock();
        if (task && task.get() != this)
            task->setUndoObject(snapshot);
    }
}

void PLTask::setValueRowHeight(const QVariant& rawValue, int64_t rowHeight, const QString& forColumn,
    const QString& ofTable, const QString& inView, bool notify, bool registerUndo)
{
    const QVariant value = PLNull::isNull(rawValue) ? QVariant() : rawValue;
    const int64_t oldHeight = rowHeightForTable(ofTable, inView);
    static const QSet<QString> nameColumns { QStringLiteral("PLTaskNameForDisclosure"),
        QStringLiteral("PLTaskTaskName"), QStringLiteral("PLTaskResourceName") };
    const QString column = nameColumns.contains(forColumn) ? nameColumn : forColumn;
    const bool wasNull = m_isNull;
    const QVariant undoValues = undoValuesForColumn(column);
    setIsNull(wasNull);
    const QVariant blankRowSnapshot = wasNull && !m_isUndo ? blankRowState(*this) : QVariant();
    std::weak_ptr<PLEntry> weak = weak_from_this();
    setValue(value, column, false, false,
        [weak, rowHeight, oldHeight, column, ofTable, inView, undoValues, wasNull, blankRowSnapshot, notify,
            registerUndo](bool applied) {
            const auto self = std::static_pointer_cast<PLTask>(weak.lock());
            if (!applied || !self)
                return;
            self->setRowHeight(rowHeight, ofTable, inView, false, false);
            if (registerUndo) {
                QVariantMap entries { { PLColumnNameKey, column }, { PLTableNameKey, ofTable },
                    { PLViewNameKey, inView }, { PLRowHeightKey, QVariant::fromValue<qlonglong>(oldHeight) } };
                if (blankRowSnapshot.isValid())
                    entries.insert(PLTaskBlankRowKey, blankRowSnapshot);
                self->registerFieldUndo(column, undoValues, wasNull, entries);
            }
            if (notify)
                self->postEntryNotification(PLTaskDidChange);
        });
}

void PLTask::undoFieldValueWithRowHeight(const QVariantMap& record)
{
    // The grid's record also puts the row height back; its redo is the grid's entry again.
    const QString column = record.value(PLColumnNameKey).toString();
    const QString table = record.value(PLTableNameKey).toString();
    const QString view = record.value(PLViewNameKey).toString();
    const QVariant undoValues = record.value(PLValueKey);
    m_undoWasNull = record.value(PLTaskIsNullKey).toBool();
    m_isUndo = true;
    setValueRowHeight(
        recordedValue(undoValues, column), record.value(PLRowHeightKey).toLongLong(), column, table, view, false, true);
    restoreBlankRow(record);
    restoreManualTasks(undoValues);
    m_isUndo = false;
    postEntryNotification(PLTaskDidChange);
}
