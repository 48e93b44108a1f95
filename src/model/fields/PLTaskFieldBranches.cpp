#include "foundation/PLDurationFormat.h"
#include "foundation/PLImage.h"
#include "foundation/PLStoredEnum.h"
#include "model/assignments/PLAssignment.h"
#include "model/fields/PLTaskFieldValues.h"
#include "model/fields/PLTaskFields.h"
#include "model/fields/PLTaskQuantityWrites.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/undo/PLAssignmentChangeMark.h"
#include "model/undo/PLAssignmentUndoRecords.h"
#include "platform/PLNull.h"
#include "platform/PLScopedSwitches.h"

#include <QDateTime>
#include <QVariantMap>

// The branches of the field setter for the fields a task keeps without asking the user: the descriptive
// fields, the display and scheduling flags, the deadline and the usage-row holders, and the restores of
// whole states that undo hands back as dictionaries.

namespace {

using F = PLTaskField;

constexpr PLTask::FieldEditResult unchanged { false, false };
constexpr PLTask::FieldEditResult appliedNoRecalc { true, false };
constexpr PLTask::FieldEditResult appliedRecalc { true, true };

bool isMap(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QVariantMap>();
}

/// Nothing, or a text that is empty once white space and line breaks are trimmed.
bool isBlankText(const QVariant& value)
{
    return !value.isValid() || value.toString().trimmed().isEmpty();
}

/// The duration format of a written value: minutes to months, elapsed or not, and their estimated forms.
std::optional<PLDurationFormat> writableDurationFormat(const QVariant& value)
{
    const std::optional<PLDurationFormat> format = durationFormatFromStored(value.toLongLong());
    if (!format || !durationUnitOf(*format))
        return std::nullopt;
    return format;
}

/// Hooks the assignments of the task's saved copy back into the project and takes out those it did not
/// have, so that the project's, the task's and the resources' lists agree again when the copy's values
/// are put back.
void restoreAssignmentList(PLTask& task, const PLTask& saved)
{
    PLProject* project = task.project();
    if (!project)
        return;
    const QList<std::shared_ptr<PLAssignment>> present = task.assignments();
    const QList<std::shared_ptr<PLAssignment>>& wanted = saved.assignments();
    PLMultipleEntriesScope batch(project, PLMultipleEntries::Assignments);
    for (const auto& assignment : present) {
        if (!wanted.contains(assignment))
            project->removeAssignment(assignment);
    }
    for (const auto& assignment : wanted) {
        if (assignment && !present.contains(assignment))
            project->addAssignment(assignment);
    }
}

} // namespace

PLTask::FieldEditResult PLTask::applyFieldValue(const QVariant& value, const QString& column)
{
    if (isMap(value))
        return restoreFieldState(value.toMap(), column);
    if (isTaskCustomColumn(column)) {
        const QVariant old = customColumnValueForKey(column);
        if ((!old.isValid() && !value.isValid()) || old == value)
            return unchanged;
        setCustomColumnValue(value, column);
        m_isNull = false;
        return appliedNoRecalc;
    }
    const PLTaskFieldKey* key = taskFieldKeyForColumn(column);
    if (!key)
        return unchanged;
    // Flags that change only when the value differs; the blank state clears unless said otherwise.
    const auto setFlag = [&](bool current, auto setter, bool clears, bool recalc) -> FieldEditResult {
        const bool flag = value.toBool();
        if (flag == current)
            return unchanged;
        (this->*setter)(flag);
        if (clears)
            m_isNull = false;
        return { true, recalc };
    };
    const bool automatic = taskMode() == PLTaskMode::Automatic;

    switch (key->field) {
    case F::Name: {
        const QString name = value.toString();
        if (name == m_name && name.isNull() == m_name.isNull())
            return unchanged;
        setName(name);
        if (!name.isEmpty())
            m_isNull = false;
        if (isProjectTask() && project())
            project()->setTitle(name);
        return appliedNoRecalc;
    }
    case F::Notes: {
        QString notes = value.toString();
        if (notes == this->notes())
            return unchanged;
        // The notes editor's placeholder is no text of the task.
        if (notes == QLatin1String("Empty") || notes.isEmpty())
            notes = QString();
        setNotes(notes);
        m_isNull = false;
        return appliedNoRecalc;
    }
    case F::Image: {
        const auto newImage = value.value<std::shared_ptr<PLImage>>();
        if (newImage == image())
            return unchanged;
        setImage(newImage);
        m_isNull = false;
        return appliedNoRecalc;
    }
    case F::Tags:
        setTags(value.value<PLTagList>());
        return appliedNoRecalc;
    case F::Contact: {
        const QString contact = value.toString();
        if (contact == m_contact)
            return unchanged;
        setContact(contact);
        m_isNull = false;
        return appliedNoRecalc;
    }
    case F::Priority: {
        const int64_t priority = value.toLongLong();
        if (priority == m_priority)
            return unchanged;
        setPriority(priority);
        m_isNull = false;
        return appliedNoRecalc;
    }
    case F::KanbanColumnName: {
        // A card dropped on a column; a column that stands for a percentage gives it to the task.
        PLProject* project = this->project();
        const auto column = project ? project->kanbanColumnWithIdentifier(value.toString()) : nullptr;
        setKanbanColumn(column.get());
        if (column && column->percentComplete() > 0 && column->percentComplete() != m_percentComplete)
            return { true, setPercentCompleteInternal(column->percentComplete()) };
        return appliedNoRecalc;
    }
    case F::HideBar:
        return setFlag(m_hideBar, &PLTask::setHideBar, false, false);
    case F::DrawRollup:
        return setFlag(m_drawRollup, &PLTask::setDrawRollup, false, false);
    case F::Inactive:
        return setFlag(m_inactive, &PLTask::setInactive, true, true);
    case F::Milestone:
        return setFlag(m_milestone, &PLTask::setMilestone, true, false);
    case F::EffortDriven:
        if (!automatic)
            return unchanged;
        return setFlag(m_effortDriven, &PLTask::setEffortDriven, true, false);
    case F::IgnoreResourceCalendar: {
        const FieldEditResult result
            = setFlag(m_ignoreResourceCalendar, &PLTask::setIgnoreResourceCalendar, true, true);
        // The calculation calendars of the task and of its assignments unite the resources' calendars only
        // while they are heeded: all of them are rebuilt and the dates follow.
        if (result.applied)
            calendarDidChange();
        return result;
    }
    case F::Type: {
        // A number outside the task types (a pasted or imported cell) changes nothing.
        const std::optional<PLTaskType> type = enumFromStored<PLTaskType>(value.toLongLong());
        if (!type || *type == m_type || !automatic)
            return unchanged;
        setTaskType(*type);
        m_isNull = false;
        return appliedRecalc;
    }
    case F::DurationFormat: {
        const std::optional<PLDurationFormat> format = writableDurationFormat(value);
        if (!format || *format == m_durationFormat)
            return unchanged;
        setDurationFormat(*format);
        setBaseDurationFormat(*format);
        return appliedNoRecalc;
    }
    case F::Estimated:
        return setFlag(estimated(), &PLTask::setEstimated, true, true);
    case F::DurationEnumerated: {
        const FieldEditResult result = setFlag(durationEnumerated(), &PLTask::setDurationEnumerated, true, true);
        // Elapsed minutes run through nights and weekends: the dates follow.
        if (result.applied)
            durationDidChange();
        return result;
    }
    case F::Cost:
        // The fixed cost takes up the difference to the typed total.
        setFixedCost(value.toDouble() - (m_cost - m_fixedCost));
        costValuesDidChange();
        m_isNull = false;
        return appliedRecalc;
    case F::FixedCost:
        setFixedCost(value.toDouble());
        costValuesDidChange();
        m_isNull = false;
        return appliedRecalc;
    case F::FixedCostAccrual: {
        const std::optional<PLCostAccrual> accrual = enumFromStored<PLCostAccrual>(value.toLongLong() + 1);
        if (!accrual)
            return unchanged;
        setFixedCostAccrual(*accrual);
        costValuesDidChange();
        m_isNull = false;
        return appliedRecalc;
    }
    case F::AutoScheduled: {
        const bool automaticWanted = value.toBool();
        const PLTaskMode mode = taskMode();
        if ((mode == PLTaskMode::Automatic && automaticWanted) || (mode == PLTaskMode::Manual && !automaticWanted))
            return unchanged;
        setTaskMode(automaticWanted ? PLTaskMode::Automatic : PLTaskMode::Manual);
        return appliedRecalc;
    }
    case F::Mode: {
        const std::optional<PLTaskMode> mode = enumFromStored<PLTaskMode>(value.toLongLong());
        if (!mode || *mode == taskMode())
            return unchanged;
        setTaskMode(*mode);
        return appliedRecalc;
    }
    case F::ActualFinish: {
        const PLDateTime actualFinish = dateTimeFromNSDate(value);
        if (actualFinish == m_actualFinish)
            return unchanged;
        setActualFinish(actualFinish);
        actualFinishDidChange();
        m_isNull = false;
        return appliedRecalc;
    }
    case F::Deadline: {
        const PLDateTime deadline = dateTimeFromNSDate(value);
        if (deadline == m_deadline)
            return unchanged;
        setDeadline(deadline);
        calculateSlacks();
        return appliedRecalc;
    }
    case F::CompleteThrough:
        return applyTaskCompleteThrough(*this, value);
    case F::Duration:
    case F::DurationString:
    case F::ActualDuration:
    case F::ActualDurationString:
    case F::RemainingDuration:
    case F::RemainingDurationString:
    case F::Work:
    case F::ActualWork:
    case F::RemainingWork:
    case F::PercentComplete:
    case F::PercentWorkComplete:
        return applyTaskQuantity(*this, value, key->field);
    case F::Predecessors:
        // Reached only for a typed list equal to the present links (other lists go to the project).
        return appliedRecalc;
    case F::ResourceNames: {
        const QString text = value.toString();
        QList<std::shared_ptr<PLAssignment>> assignments;
        PLProject* project = this->project();
        if (text == resourceNames() || !parseResourceNamesString(text, &assignments, nullptr) || !project
            || !project->updateAssignmentsOfTask(*this, assignments, nullptr))
            return unchanged;
        markAssignmentChange(project);
        return appliedRecalc;
    }
    case F::EditedStart:
        editedValues().start = isBlankText(value) ? QDateTime() : value.toDateTime();
        return appliedNoRecalc;
    case F::EditedFinish:
        editedValues().finish = isBlankText(value) ? QDateTime() : value.toDateTime();
        return appliedNoRecalc;
    case F::EditedCost:
        editedValues().cost = isBlankText(value) ? QVariant() : value;
        return appliedNoRecalc;
    case F::EditedWork:
        editedValues().work = normalizedWorkText(value);
        return appliedNoRecalc;
    case F::EditedOvertimeWork:
        editedValues().overtimeWork = normalizedWorkText(value);
        return appliedNoRecalc;
    case F::EditedRemainingWork:
        editedValues().remainingWork = normalizedWorkText(value);
        return appliedNoRecalc;
    case F::EditedUnits:
        editedValues().units = QString();
        return appliedNoRecalc;
    case F::EditedDurationString:
        editedValues().durationString = value.toString();
        return appliedNoRecalc;
    default:
        return unchanged;
    }
}

QString PLTask::normalizedWorkText(const QVariant& value) const
{
    if (isBlankText(value))
        return QString();
    return workStringValue(workFromStringValue(value.toString(), project()), project());
}

PLTask::FieldEditResult PLTask::restoreFieldState(const QVariantMap& values, const QString& column)
{
    const PLTaskFieldKey* key = taskFieldKeyForColumn(column);
    if (!key)
        return unchanged;
    switch (key->field) {
    case F::Type:
        setTaskType(enumFromStored<PLTaskType>(values.value(QStringLiteral("PLTaskType")).toLongLong(), m_type));
        setEffortDriven(values.value(QStringLiteral("PLTaskEffortDriven")).toBool());
        return appliedRecalc;
    case F::Calendar:
    case F::InspectorCalendar: {
        // Both identifiers keep the table calendar's 1-based position.
        setIgnoreResourceCalendar(values.value(QStringLiteral("PLTaskIgnoreResourceCalendar")).toBool());
        m_durationFormat = durationFormatFromStored(
            values.value(QStringLiteral("PLTaskDurationFormat"), storedValue(m_durationFormat)).toLongLong(),
            m_durationFormat);
        const int64_t position = values.value(QStringLiteral("PLTaskCalendar")).toLongLong();
        PLProject* project = this->project();
        setCalendar(project && position >= 1 ? project->calendarAtIndex(position - 1) : nullptr);
        calendarDidChange();
        // The calendar's reaction schedules a manual task and its assignments anew on it, and the calculation
        // leaves them where they are: the task's own snapshot gives back where they were scheduled before.
        for (const PLTaskUndoObject& snapshot : values.value(PLManualTasksKey).value<PLTaskUndoObjectList>()) {
            if (snapshot.task.lock().get() == this) {
                setUndoObject(snapshot);
                break;
            }
        }
        return appliedRecalc;
    }
    case F::Predecessors:
    case F::Successors:
        // Undo puts the very links back (or, on redo, takes them out again) without asking.
        restoreLinkLists(values);
        rebuildSections();
        return appliedRecalc;
    case F::Start:
    case F::Finish:
    case F::ActualStart:
    case F::ConstraintType:
    case F::ConstraintDate:
        return restoreScheduleState(values, key->field);
    case F::WBSCode:
        PLOutlineEdit::giveWbsCode(*this, values.value(QStringLiteral("PLTaskWBSCode")).toString());
        setWbsLevelString(values.value(PLTaskWBSLevelKey).toString());
        if (m_summary)
            rebuildWbsCodes();
        return appliedNoRecalc;
    case F::ResourceNames: {
        const auto saved = values.value(PLTaskUndoTaskKey).value<std::shared_ptr<PLTask>>();
        if (saved) {
            restoreAssignmentList(*this, *saved);
            updateValues(*saved);
        }
        setAssignmentsUndoDictionaries(values.value(PLTaskAssignmentsKey).value<QList<PLAssignmentUndoRecord>>());
        return appliedRecalc;
    }
    default:
        break;
    }
    // The records of edits that reach dates, work, links or assignments put the whole state back.
    if (!values.contains(PLTaskUndoTaskKey))
        return unchanged;
    restoreWholeState(values);
    return appliedRecalc;
}

void PLTask::restoreWholeState(const QVariantMap& values)
{
    const QVariant snapshot = values.value(PLTaskUndoTaskKey);
    if (snapshot.canConvert<PLTaskUndoObject>())
        setUndoObject(snapshot.value<PLTaskUndoObject>());
    const auto timephasedData = values.value(PLTaskTimephasedDataKey).value<std::shared_ptr<PLTimephasedData>>();
    if (timephasedData && m_timephasedData)
        m_timephasedData->updateValues(timephasedData.get());
    setAssignmentsUndoDictionaries(values.value(PLTaskAssignmentsKey).value<QList<PLAssignmentUndoRecord>>());
}

PLTask::FieldEditResult PLTask::restoreScheduleState(const QVariantMap& values, PLTaskField field)
{
    const auto dateOf = [&values](const char* key) { return dateTimeFromNSDate(values.value(QLatin1String(key))); };
    const auto restoreConstraint = [&] {
        const QVariant type = values.value(QStringLiteral("PLTaskConstraintType"));
        setConstraintType(PLNull::isNull(type) ? PLConstraintType::AsSoonAsPossible
                                               : enumFromStored<PLConstraintType>(type.toLongLong(), m_constraintType));
        setConstraintDate(dateOf("PLTaskConstraintDate"));
    };
    // The task is real again (the redo of a blank row's first edit).
    m_isNull = false;
    // Manually scheduled tasks and the actual start of one keep the whole task.
    if (values.contains(PLTaskUndoTaskKey)) {
        restoreWholeState(values);
        if (values.contains(QStringLiteral("PLTaskConstraintType")))
            restoreConstraint();
        restoreLinkLists(values);
        if (field == F::Start)
            manualStartDidChange();
        else if (field == F::Finish)
            manualFinishDidChange();
        return appliedRecalc;
    }
    switch (field) {
    case F::ActualStart:
        m_actualStart = dateOf("PLTaskActualStart");
        setStart(dateOf("PLTaskStart"));
        actualStartDidChange();
        return appliedRecalc;
    case F::Start:
        setStart(dateOf("PLTaskStart"));
        restoreConstraint();
        restoreLinkLists(values);
        // A start edit of a started task moved its actual start too.
        if (values.contains(QStringLiteral("PLTaskActualStart"))) {
            m_actualStart = dateOf("PLTaskActualStart");
            actualStartDidChange();
        } else {
            startDidChange();
        }
        return appliedRecalc;
    case F::Finish: {
        setFinish(dateOf("PLTaskFinish"));
        restoreConstraint();
        const PLDateTime start = dateOf("PLTaskStart");
        if (start == m_start) {
            finishDidChange();
        } else {
            setStart(start);
            restoreLinkLists(values);
            startDidChange();
        }
        return appliedRecalc;
    }
    default: {
        setStart(dateOf("PLTaskStart"));
        restoreConstraint();
        // The parent's constraint, when the edit reset it.
        if (PLTask* parent = m_summaryTask; parent && values.contains(PLTaskSummaryConstraintTypeKey)) {
            const QVariant type = values.value(PLTaskSummaryConstraintTypeKey);
            const auto parentType = PLNull::isNull(type)
                ? parent->constraintType()
                : enumFromStored<PLConstraintType>(type.toLongLong(), parent->constraintType());
            if (parentType != parent->constraintType()) {
                parent->setConstraintType(parentType);
                parent->setConstraintDate(dateTimeFromNSDate(values.value(PLTaskSummaryConstraintDateKey)));
            }
        }
        restoreLinkLists(values);
        startDidChange();
        if (field == F::ConstraintDate)
            rebuildSections();
        return appliedRecalc;
    }
    }
}
