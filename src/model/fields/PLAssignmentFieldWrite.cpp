/*
 * Carries an edit from setValue() to one of three ends: applied, refused or handed over.
 * setValue() takes the undo value while the old state is still in place, then applyFieldValue()
 * handles simple fields and passes the rest down to the value, work, resource name or dialog
 * edits. Applied edits end in finishFieldEdit(); handed-over ones leave completion to whoever took
 * them. Custom columns go a shorter way of their own. Undo steps call setValueForUndo(), which
 * re-enters setValue() with m_isUndo raised and registers the opposite step on the way.
 */
#include "foundation/PLCollectionExtensions.h"
#include "foundation/PLImage.h"
#include "foundation/PLStoredEnum.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/fields/PLAssignmentFields.h"
#include "model/fields/PLTaskFieldValues.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/undo/PLAssignmentUndoRecords.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"
#include "platform/PLUndoManager.h"

#include <QDateTime>
#include <QVariantMap>

#include <cmath>

// The one road of an assignment field edit by column identifier: validation, the undo value, the field's
// edit (or its hand-over to a checked edit, the task or the resource), the inverse on the undo manager, the
// project, the caller's handler and the notification. Undo and redo replay the same road with the record.

struct PLAssignment::FieldEdit
{
    PLAssignmentField field;
    /// The assignment's own identifier of the field.
    QString column;
    /// What restores the field (none when the edit registers no undo).
    QVariant undoValue;
    // Separate from registerUndo because the two differ during a replay: setValueForUndo() wants
    // the opposite step registered but posts the notification itself.
    bool notify = false;
    bool registerUndo = false;
    PLCompletion handler;
};

struct PLAssignment::FieldEditOutcome
{
    enum Kind {
        /// The value is in; the completion step follows.
        Applied,
        /// Nothing changed; the handler gets false.
        Refused,
        /// A checked edit, the task or the resource took the edit over and calls the handler.
        HandedOver,
    };
    Kind kind;
    bool needsRecalc = false;
    // Read only for HandedOver, where it becomes the return value of setValue(). For the checked
    // edits true means that the edit was taken over; the final result reaches the caller through
    // the handler.
    bool answer = false;

    static FieldEditOutcome applied(bool needsRecalc) { return { Applied, needsRecalc, true }; }
    static FieldEditOutcome refused() { return { Refused, false, false }; }
    static FieldEditOutcome handedOver(bool answer) { return { HandedOver, false, answer }; }
};

namespace {

using A = PLAssignmentField;

// An empty completion is allowed, as in the undo replay, and calling an empty function object
// would throw.
void callAssignmentHandler(const PLCompletion& handler, bool applied)
{
    if (handler)
        handler(applied);
}

// Undo values of whole states are told from typed values by their exact variant type, so a string
// or number is never taken for a record.
bool isTaskAndAssignmentsRecord(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QVariantMap>();
}

// A resource change has a record type of its own, because its undo covers assignments rather than
// a single value.
bool isResourceChangeRecord(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<std::shared_ptr<PLAssignmentsUndoRecord>>();
}

/// A number a value stands for; nothing for a value that is no finite number, which no field may keep.
std::optional<double> finiteNumber(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A NaN would compare unequal to the stored number and so slip past the "nothing changed"
    // tests below.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

/// Halves away from zero, as every percentage of the model.
int64_t roundedPercent(double fraction)
{
    // 0.125 gives 12.5 and becomes 13; -0.125 becomes -13.
    return int64_t(std::round(fraction * 100.0));
}

bool isBlankText(const QVariant& value)
{
    return !value.isValid() || value.toString().trimmed().isEmpty();
}

} // namespace

// Text is parsed with the project and the resource type, since the same digits can read
// differently with them. Any other variant is taken as a number already in the model's unit, and
// one that cannot be converted, an invalid one included, counts as 0.
double PLAssignment::workOfValue(const QVariant& value) const
{
    if (value.metaType() == QMetaType::fromType<QString>())
        return workFromStringValue(value.toString(), project(), resourceType());
    return value.toDouble();
}

// Returns true when the edit was applied or accepted by another object. On refusal the handler, if
// there is one, gets false before the return, so a waiting caller is not left without an answer.
bool PLAssignment::setValue(
    const QVariant& rawValue, const QString& forColumn, bool notify, bool registerUndo, PLCompletion completionHandler)
{
    // Callers may pass a null object for "no value"; from here on only an invalid QVariant means
    // that.
    const QVariant value = PLNull::isNull(rawValue) ? QVariant() : rawValue;
    if (isAssignmentCustomColumn(forColumn))
        return setCustomFieldValue(value, forColumn, notify, registerUndo, completionHandler);
    // A replayed record skips validation, and the beep with it: it may be a map of a whole state
    // rather than something a user could type. Custom columns have already left by this point.
    if (!m_isUndo && !isValidValue(value, forColumn, nullptr)) {
        schedulingBeep();
        callAssignmentHandler(completionHandler, false);
        return false;
    }
    const PLAssignmentFieldKey* key = assignmentFieldKeyForColumn(forColumn);
    if (!key) {
        callAssignmentHandler(completionHandler, false);
        return false;
    }
    FieldEdit edit { key->field, key->column, QVariant(), notify, registerUndo, completionHandler };
    // Must be taken before applyFieldValue() changes anything, or undo would bring back the new
    // value.
    if (registerUndo)
        edit.undoValue = undoValuesForColumn(key->column);
    const FieldEditOutcome outcome = applyFieldValue(value, edit);
    switch (outcome.kind) {
    case FieldEditOutcome::Refused:
        callAssignmentHandler(completionHandler, false);
        return false;
    // The handler has been passed on with the edit, so calling it or finishFieldEdit() here would
    // complete the edit twice.
    case FieldEditOutcome::HandedOver:
        return outcome.answer;
    case FieldEditOutcome::Applied:
        break;
    }
    finishFieldEdit(edit, outcome.needsRecalc);
    return true;
}

// Custom columns have no field key and no effect on the schedule, so the value is stored directly
// and the project is told that no recalculation is needed. The handler is called last here, after
// the notification, whereas finishFieldEdit() calls it before.
bool PLAssignment::setCustomFieldValue(
    const QVariant& value, const QString& column, bool notify, bool registerUndo, const PLCompletion& handler)
{
    if (areObjectsEqual(customColumnValueForKey(column), value)) {
        // Nothing changes; a caller waiting for the handler still hears of it.
        callAssignmentHandler(handler, false);
        return false;
    }
    const QVariant undoValue = registerUndo ? undoValuesForColumn(column) : QVariant();
    setCustomColumnValue(value, column);
    if (registerUndo)
        registerFieldUndo(column, undoValue);
    if (PLProject* owner = project())
        owner->assignmentDidChange(this, false);
    if (notify)
        postEntryNotification(PLAssignmentDidChange);
    callAssignmentHandler(handler, true);
    return true;
}

// The undo step goes on first, before the project is told and possibly recalculates. The handler
// then runs ahead of the notification, so observers see whatever the handler has still changed.
void PLAssignment::finishFieldEdit(const FieldEdit& edit, bool needsRecalc)
{
    if (edit.registerUndo)
        registerFieldUndo(edit.column, edit.undoValue);
    if (PLProject* owner = project())
        owner->assignmentDidChange(this, needsRecalc);
    callAssignmentHandler(edit.handler, true);
    if (edit.notify)
        postEntryNotification(PLAssignmentDidChange);
}

// Builds the map that setValueForUndo() reads back: the column, the old value and the caller's
// additional entries. The step is registered even without a project; only the action name needs
// one.
void PLAssignment::registerFieldUndo(const QString& column, const QVariant& undoValue, const QVariantMap& extraEntries)
{
    QVariantMap record = extraEntries;
    // An invalid old value is left out; on replay the missing key reads as an invalid QVariant,
    // which restores "no value".
    if (undoValue.isValid())
        record.insert(PLValueKey, undoValue);
    record.insert(PLValueIdentifierKey, column);
    // The record is captured by value, so the step does not depend on this call's variables. The
    // downcast holds because the step is registered on this assignment.
    registerUndoStep([record](PLEntry& entry) { static_cast<PLAssignment&>(entry).setValueForUndo(record); });
    PLUndoManager* manager = undoManager();
    const PLProject* owner = project();
    if (manager && owner) {
        const QString format = PLLocalizedString(
            QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionAssignmentValueChange"));
        manager->setActionName(format.arg(owner->localizedNameForColumnWithName(column)));
    }
}

// Unpacks a record and sends it back through setValue(). Undo is on in that call, so undoing
// registers the redo and redoing registers the undo again.
void PLAssignment::setValueForUndo(const QVariantMap& record)
{
    const QVariant recorded = record.value(PLValueKey);
    const QString column = record.value(PLValueIdentifierKey).toString();
    // A single value comes as {identifier: value}; the records of whole states come as they are.
    QVariant value = recorded;
    // A map with one entry is a wrapped single value: {column: "old text"} is replayed as "old
    // text". A larger map passes unopened and is recognised later by applyValueEdit().
    if (isTaskAndAssignmentsRecord(recorded)) {
        const QVariantMap map = recorded.toMap();
        if (map.size() == 1)
            value = map.value(column);
    }
    if (PLNull::isNull(value))
        value = QVariant();
    // The flag covers only the synchronous call below, in which it lets the recorded value past
    // validation.
    m_isUndo = true;
    // Notification is off here and posted once below, so the replay announces itself even if
    // setValue() refuses the value.
    setValue(value, column, false, true, {});
    m_isUndo = false;
    postEntryNotification(PLAssignmentDidChange);
}

// Combines a value edit and a row height change, typically from a cell that grew with its text.
// The height, the undo step and the notification all wait in the handler of the value edit, so a
// refused value leaves the row as it was.
void PLAssignment::setValueRowHeight(const QVariant& rawValue, int64_t rowHeight, const QString& forColumn,
    const QString& ofTable, const QString& inView, bool notify, bool registerUndo)
{
    const QVariant value = PLNull::isNull(rawValue) ? QVariant() : rawValue;
    // Read before the edit, because the handler overwrites the height and the undo entries need
    // the old one.
    const int64_t oldHeight = rowHeightForTable(ofTable, inView);
    const PLProject* owner = project();
    const PLAssignmentFieldKey* key = assignmentFieldKeyForColumn(forColumn);
    const QString column = key ? key->column : forColumn;
    QString columnName;
    if (key && key->field == A::Name)
        columnName = owner ? owner->localizedNameForColumnWithName(QStringLiteral("PLTaskName")) : QString();
    else if (key && key->field == A::NameForDisclosure)
        columnName = owner ? owner->localizedNameForColumnWithName(QStringLiteral("PLResourceName")) : QString();
    else if (owner)
        columnName = owner->localizedNameForColumnWithName(forColumn);
    // Without a project, or when the project knows no name for the column, the general table of
    // column names supplies the one shown in the undo menu.
    if (columnName.isEmpty())
        columnName = PLLocalizedString(QStringLiteral("PLColumnNamesStrings"), column);
    const QVariant undoValue = undoValuesForColumn(column);
    // A checked edit may call the handler after this method has returned; the weak pointer keeps
    // the closure from extending the assignment's life or touching a deleted one.
    std::weak_ptr<PLEntry> weak = weak_from_this();
    // Undo and notification are switched off for the inner call since the handler does both, once,
    // with the row height added to the undo record.
    setValue(value, column, false, false,
        [weak, rowHeight, oldHeight, column, columnName, ofTable, inView, undoValue, notify, registerUndo](
            bool applied) {
            const auto self = std::static_pointer_cast<PLAssignment>(weak.lock());
            if (!applied || !self)
                return;
            self->setRowHeight(rowHeight, ofTable, inView, false, false);
            if (registerUndo) {
                const QVariantMap entries { { PLColumnNameKey, column }, { PLTableNameKey, ofTable },
                    { PLViewNameKey, inView }, { PLRowHeightKey, QVariant::fromValue<qlonglong>(oldHeight) } };
                self->registerFieldUndo(column, undoValue, entries);
                // Replaces the action name set by registerFieldUndo(), so that the name and
                // resource columns appear under the task's or resource's column title.
                if (PLUndoManager* manager = self->undoManager()) {
                    const QString format = PLLocalizedString(
                        QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionAssignmentValueChange"));
                    manager->setActionName(format.arg(columnName));
                }
            }
            if (notify)
                self->postEntryNotification(PLAssignmentDidChange);
        });
}

// Handles the fields that need no schedule logic of their own and routes the others. Each branch
// first compares with the present value, where a comparison applies, so that an edit without
// effect leaves no undo step or recalculation.
PLAssignment::FieldEditOutcome PLAssignment::applyFieldValue(const QVariant& value, const FieldEdit& edit)
{
    PLProject* owner = project();
    switch (edit.field) {
    case A::Name: {
        if (!m_task || m_task->name() == value.toString())
            return FieldEditOutcome::refused();
        // The name belongs to the task, so the task makes the edit, with its own undo and
        // notification, and calls the handler. The resource name below works the same way.
        return FieldEditOutcome::handedOver(
            m_task->setValue(value, QStringLiteral("PLTaskName"), true, true, edit.handler));
    }
    case A::NameForDisclosure: {
        if (!m_resource || m_resource->name() == value.toString())
            return FieldEditOutcome::refused();
        return FieldEditOutcome::handedOver(
            m_resource->setValue(value, QStringLiteral("PLResourceName"), true, true, edit.handler));
    }
    case A::ResourceName:
        return applyResourceNameEdit(value, edit);
    case A::Notes: {
        const QString text = value.toString();
        if (text == notes())
            return FieldEditOutcome::refused();
        // The literal word "Empty" is treated like an empty text: both clear the notes.
        setNotes(text.isEmpty() || text == QLatin1String("Empty") ? QString() : text);
        return FieldEditOutcome::applied(false);
    }
    case A::Image: {
        const std::shared_ptr<PLImage> newImage = value.value<std::shared_ptr<PLImage>>();
        const std::shared_ptr<PLImage>& present = image();
        // Two wrappers around equal pictures count as the same image, so putting the same picture
        // in again changes nothing.
        if (newImage == present || (newImage && present && newImage->image() == present->image()))
            return FieldEditOutcome::refused();
        setImage(newImage);
        return FieldEditOutcome::applied(false);
    }
    case A::Tags:
        setTags(value.toStringList());
        return FieldEditOutcome::applied(false);
    case A::CostRateTable: {
        bool ok = false;
        const qlonglong table = value.toLongLong(&ok);
        // Five tables, A to E: another number names none.
        if (resourceType() == PLResourceType::Cost || !ok || table < 0 || table > 4
            || uint64_t(table) == m_costRateTable)
            return FieldEditOutcome::refused();
        // saveValues() comes before the setter and the matching DidChange call after it; the
        // schedule edits further down keep this order as well, so that the values saved are those
        // from before the edit.
        saveValues();
        setCostRateTable(uint64_t(table));
        costRateTableDidChange(true);
        return FieldEditOutcome::applied(true);
    }
    case A::WorkBudget: {
        const double budget = workOfValue(value);
        // Budgets exist only on the project task, split by type: work budgets for all but cost
        // resources, cost budgets for cost resources alone. isOnProjectTask() is also what stands
        // before the use of m_task below.
        if (!isOnProjectTask() || resourceType() == PLResourceType::Cost || !std::isfinite(budget)
            || budget == m_workBudget)
            return FieldEditOutcome::refused();
        setWorkBudget(budget);
        m_task->assignmentsDidChange(false);
        return FieldEditOutcome::applied(true);
    }
    case A::CostBudget: {
        const std::optional<double> budget = finiteNumber(value);
        if (!isOnProjectTask() || resourceType() != PLResourceType::Cost || !budget || *budget == m_costBudget)
            return FieldEditOutcome::refused();
        setCostBudget(*budget);
        m_task->assignmentsDidChange(false);
        return FieldEditOutcome::applied(true);
    }
    case A::EditedResourceName:
    case A::EditedStart:
    case A::EditedFinish:
    case A::EditedWork:
    case A::EditedOvertimeWork:
    case A::EditedRemainingWork:
    case A::EditedUnits:
    case A::EditedCost:
        return applyDialogEdit(value, edit);
    default:
        break;
    }
    (void)owner;
    return applyValueEdit(value, edit);
}

// Deals with dates, percent, units, costs and contour, and leaves amounts of work to
// applyWorkEdit(). A map is treated as a recorded state, never as a typed value, so it must be
// tested before any conversion.
PLAssignment::FieldEditOutcome PLAssignment::applyValueEdit(const QVariant& value, const FieldEdit& edit)
{
    // The fields whose edit reaches the other assignments and the task: an undo or redo brings the record
    // of the whole state back.
    if (isTaskAndAssignmentsRecord(value)) {
        switch (edit.field) {
        case A::Start:
        case A::Finish:
        case A::ActualStart:
        case A::ActualFinish:
        case A::Work:
        case A::ActualWork:
        case A::RegularWork:
        case A::RemainingWork:
        case A::PercentWorkComplete:
        case A::OvertimeWork:
        case A::ActualOvertimeWork:
        case A::RemainingOvertimeWork:
        case A::Units:
        case A::Cost:
        case A::ActualCost:
        case A::WorkContour:
            setUndoDictionaryWithTaskAndAssignments(value.toMap());
            return FieldEditOutcome::applied(true);
        default:
            return FieldEditOutcome::refused();
        }
    }
    switch (edit.field) {
    case A::Start: {
        const PLDateTime date = dateTimeFromNSDate(value);
        if (m_actualWork > 0) {
            // Work has been done: the start that moves is the actual start.
            if (date == m_actualStart)
                return FieldEditOutcome::refused();
            saveValues();
            setActualStart(date);
            actualStartDidChange(true);
            return FieldEditOutcome::applied(true);
        }
        // Before any work is done the start may not lie ahead of the task's own start, and an
        // assignment without a task has nothing to be checked against.
        if (date == m_start || !m_task || date < m_task->start())
            return FieldEditOutcome::refused();
        // From here the checked edit owns completion, which is why it gets the undo value, the
        // notify flag and the handler; an invalid undo value is all it sees of an edit without
        // undo.
        setStartWithCheck(date, edit.undoValue, edit.notify, edit.handler);
        return FieldEditOutcome::handedOver(true);
    }
    case A::Finish: {
        const PLDateTime date = dateTimeFromNSDate(value);
        if (m_actualWork > 0 && m_actualWork == m_work) {
            // A complete assignment: the finish that moves is the actual finish.
            if (date == m_actualFinish)
                return FieldEditOutcome::refused();
            saveValues();
            setActualFinish(date);
            actualFinishDidChange(true);
            return FieldEditOutcome::applied(true);
        }
        // A finish equal to the start is accepted; only an earlier one is refused.
        if (date == m_finish || date < m_start)
            return FieldEditOutcome::refused();
        setFinishWithCheck(date, edit.undoValue, edit.notify, edit.handler);
        return FieldEditOutcome::handedOver(true);
    }
    case A::ActualStart:
    case A::ActualFinish: {
        const PLDateTime date = dateTimeFromNSDate(value);
        const bool start = edit.field == A::ActualStart;
        if (date == (start ? m_actualStart : m_actualFinish))
            return FieldEditOutcome::refused();
        saveValues();
        if (start) {
            setActualStart(date);
            actualStartDidChange(true);
        } else {
            setActualFinish(date);
            actualFinishDidChange(true);
        }
        return FieldEditOutcome::applied(true);
    }
    case A::PercentWorkComplete: {
        const std::optional<double> fraction = finiteNumber(value);
        if (!fraction)
            return FieldEditOutcome::refused();
        // The value arrives as a fraction: 0.5 becomes 50, while a plain 50 would become 5000 and
        // fail the range test. Since the test follows the rounding, 1.004 is still accepted as
        // 100.
        const int64_t percent = roundedPercent(*fraction);
        if (percent == m_percentWorkComplete || percent < 0 || percent > 100)
            return FieldEditOutcome::refused();
        saveValues();
        setPercentWorkComplete(percent);
        percentWorkCompleteDidChange(true);
        return FieldEditOutcome::applied(true);
    }
    case A::Units: {
        // Starts from the present accrual so that a plain number changes the units alone; only a
        // typed text can carry a new accrual with it.
        int32_t accrual = m_unitAccrual;
        double units = 0;
        if (value.metaType() == QMetaType::fromType<QString>()) {
            units = unitFromStringValue(value.toString(), &accrual, m_resource ? m_resource->type() : resourceType(),
                m_resource ? m_resource->materialLabel() : QString());
        } else {
            units = value.toDouble();
        }
        // Equal units are still an edit if the accrual differs, so both must match for a refusal.
        if (!std::isfinite(units) || (units == m_units && accrual == m_unitAccrual))
            return FieldEditOutcome::refused();
        saveValues();
        setUnits(units);
        setUnitAccrual(accrual);
        unitsDidChange(true);
        return FieldEditOutcome::applied(true);
    }
    case A::Cost:
    case A::ActualCost: {
        const std::optional<double> amount = finiteNumber(value);
        const bool total = edit.field == A::Cost;
        // Cost can be entered directly only for cost resources; for other types both cost fields
        // are refused.
        if (resourceType() != PLResourceType::Cost || !amount || *amount == (total ? m_cost : m_actualCost))
            return FieldEditOutcome::refused();
        saveValues();
        if (total) {
            setCost(*amount);
            costDidChange(true);
        } else {
            setActualCost(*amount);
            actualCostDidChange(true);
        }
        return FieldEditOutcome::applied(true);
    }
    case A::WorkContour: {
        bool ok = false;
        // A stored number outside the known contours comes back as no value and is refused, so no
        // invalid enum value reaches the scheduler.
        const std::optional<PLWorkContour> contour = enumFromStored<PLWorkContour>(value.toLongLong(&ok));
        if (resourceType() == PLResourceType::Cost || !ok || !contour || *contour == workContour())
            return FieldEditOutcome::refused();
        saveValues();
        setWorkContour(*contour);
        workContourDidChange(*contour, true);
        return FieldEditOutcome::applied(true);
    }
    default:
        return applyWorkEdit(value, edit);
    }
}

// All values here are amounts of work. Regular and remaining amounts are not set themselves but
// translated into total or actual work, which then triggers the usual recalculation.
PLAssignment::FieldEditOutcome PLAssignment::applyWorkEdit(const QVariant& value, const FieldEdit& edit)
{
    const double work = workOfValue(value);
    // Runs before the switch, so no branch can store a negative or non-finite amount. An invalid
    // value has become 0 in workOfValue() and passes.
    if (!std::isfinite(work) || work < 0)
        return FieldEditOutcome::refused();
    const bool workResource = isWorkResourceRow();
    switch (edit.field) {
    case A::Work:
        if (work == m_work)
            return FieldEditOutcome::refused();
        setWorkWithCheck(work, edit.undoValue, edit.notify, edit.handler);
        return FieldEditOutcome::handedOver(true);
    case A::ActualWork:
        if (work == m_actualWork)
            return FieldEditOutcome::refused();
        saveValues();
        setActualWork(work);
        actualWorkDidChange(true);
        return FieldEditOutcome::applied(true);
    case A::RegularWork:
        if (work == regularWork())
            return FieldEditOutcome::refused();
        saveValues();
        // Regular work is what is left after overtime, so with 120 of overtime an entry of 480
        // makes the total 600.
        setWork(m_overtimeWork + work);
        workDidChange(true);
        return FieldEditOutcome::applied(true);
    case A::RemainingWork:
        if (work == remainingWork())
            return FieldEditOutcome::refused();
        saveValues();
        // More remaining work than the work left: the work grows; less: more of it counts as done.
        if (m_actualWork + work > m_work) {
            setWork(m_actualWork + work);
            workDidChange(true);
        } else {
            setActualWork(m_work - work);
            actualWorkDidChange(true);
        }
        return FieldEditOutcome::applied(true);
    case A::OvertimeWork:
    case A::ActualOvertimeWork: {
        const bool total = edit.field == A::OvertimeWork;
        if (!workResource || work == (total ? m_overtimeWork : m_actualOvertimeWork))
            return FieldEditOutcome::refused();
        saveValues();
        if (total) {
            setOvertimeWork(work);
            overtimeWorkDidChange(true);
        } else {
            setActualOvertimeWork(work);
            actualOvertimeWorkDidChange(true);
        }
        return FieldEditOutcome::applied(true);
    }
    case A::RemainingOvertimeWork:
        if (!workResource || work == remainingOvertimeWork())
            return FieldEditOutcome::refused();
        saveValues();
        // Same rule as for remaining work, within overtime: with 120 overtime and 30 done,
        // entering 100 raises overtime to 130, while entering 60 sets the overtime done to 60.
        if (m_actualOvertimeWork + work > m_overtimeWork) {
            setOvertimeWork(m_actualOvertimeWork + work);
            overtimeWorkDidChange(true);
        } else {
            setActualOvertimeWork(m_overtimeWork - work);
            actualOvertimeWorkDidChange(true);
        }
        return FieldEditOutcome::applied(true);
    default:
        // The type and every identifier without an edit of its own.
        return FieldEditOutcome::refused();
    }
}

// Moves the assignment to another existing resource, found by name; no resource is created or
// renamed. An undo or redo arrives as a record instead of a name and takes the first branch.
PLAssignment::FieldEditOutcome PLAssignment::applyResourceNameEdit(const QVariant& value, const FieldEdit& edit)
{
    PLProject* owner = project();
    if (isResourceChangeRecord(value)) {
        const auto record = value.value<std::shared_ptr<PLAssignmentsUndoRecord>>();
        // Replaying one record needs a second one to hold the way back. It is the object inside
        // the edit's undo value if there is one, otherwise a temporary that is dropped afterwards.
        auto inverse = isResourceChangeRecord(edit.undoValue)
            ? edit.undoValue.value<std::shared_ptr<PLAssignmentsUndoRecord>>()
            : std::make_shared<PLAssignmentsUndoRecord>();
        if (record && inverse)
            setUndoDictionaryForResourceChange(*record, *inverse);
        return FieldEditOutcome::applied(true);
    }
    const QString name = value.toString();
    // Case is ignored, so typing "anna" over "Anna" is no change of resource.
    if (!owner || !m_task || (m_resource && m_resource->name().compare(name, Qt::CaseInsensitive) == 0))
        return FieldEditOutcome::refused();
    const std::shared_ptr<PLResource> resource = owner->resourceWithName(name);
    const bool onProjectTask = isOnProjectTask();
    // Budget resources belong on the project task and ordinary ones on the other tasks, so a
    // mismatch is refused, as is a resource the task already has.
    if (!resource || resource->budget() != onProjectTask || m_task->hasAssignmentWithResource(resource.get()))
        return FieldEditOutcome::refused();
    std::shared_ptr<PLAssignmentsUndoRecord> record = isResourceChangeRecord(edit.undoValue)
        ? edit.undoValue.value<std::shared_ptr<PLAssignmentsUndoRecord>>()
        : undoDictionaryForResourceChange();
    // The record is shared with edit.undoValue, so this copy also lands in the undo step that
    // finishFieldEdit() registers. It must be made before the resource is switched, or it would
    // hold the new one.
    record->assignmentsToUpdate.append(copy());
    saveValues();
    // The previous resource has to be noted before setResource() replaces it.
    setOldResource(m_resource);
    setResource(resource.get());
    resourceDidChange(true, *record);
    return FieldEditOutcome::applied(true);
}

// Values typed in the editing dialog are collected in m_dialogValues without touching the
// schedule, hence no recalculation at the end. The resource name is the exception and acts on the
// resource at once.
PLAssignment::FieldEditOutcome PLAssignment::applyDialogEdit(const QVariant& value, const FieldEdit& edit)
{
    PLProject* owner = project();
    const PLResourceType defaultType
        = enumFromStored<PLResourceType>(m_dialogValues.defaultResourceType, PLResourceType::Work);
    const QString label = m_resource ? m_resource->materialLabel() : QString();
    // A typed work text is kept as the work it reads as, written back in the work unit.
    const auto workTextOf = [&](const QVariant& typed) {
        // A cleared field stays empty instead of turning into a zero amount; a text that reads as
        // no finite number becomes 0.
        if (isBlankText(typed))
            return QString();
        const double work = workFromStringValue(typed.toString(), owner, defaultType);
        return workStringValue(std::isfinite(work) ? work : 0.0, owner, defaultType, label);
    };
    switch (edit.field) {
    case A::EditedResourceName: {
        const QString name = value.toString();
        if (m_resource && m_resource->name() == name)
            return FieldEditOutcome::refused();
        if (m_resource) {
            // The resource itself takes the new name; the handler is this edit's, called once below.
            if (!m_resource->setValue(value, QStringLiteral("PLResourceName"), true, false, {}))
                return FieldEditOutcome::refused();
        } else if (const std::shared_ptr<PLResource> named = owner ? owner->resourceWithName(name) : nullptr) {
            setResource(named.get());
        }
        break;
    }
    case A::EditedStart:
        m_dialogValues.editedStart = dateTimeFromNSDate(value);
        break;
    case A::EditedFinish:
        m_dialogValues.editedFinish = dateTimeFromNSDate(value);
        break;
    case A::EditedWork:
        m_dialogValues.editedWork = workTextOf(value);
        break;
    case A::EditedOvertimeWork:
        m_dialogValues.editedOvertimeWork = workTextOf(value);
        break;
    case A::EditedRemainingWork:
        m_dialogValues.editedRemainingWork = workTextOf(value);
        break;
    case A::EditedUnits:
        if (isBlankText(value)) {
            m_dialogValues.editedUnits = QString();
        } else {
            // Reading the text and writing it back gives the units one uniform form, with the
            // accrual found while parsing carried into the new text.
            int32_t accrual = 0;
            const double units = unitFromStringValue(value.toString(), &accrual, resourceType(), label);
            m_dialogValues.editedUnits
                = unitStringValue(std::isfinite(units) ? units : 0.0, accrual, resourceType(), label, owner);
        }
        break;
    case A::EditedCost:
        // A cost is kept as typed; a number that is none is not kept.
        if (value.metaType() == QMetaType::fromType<double>() && !std::isfinite(value.toDouble()))
            return FieldEditOutcome::refused();
        m_dialogValues.editedCost = value;
        break;
    default:
        return FieldEditOutcome::refused();
    }
    // The delegate hears of the column after the dialog value is stored, so it can read the new
    // one; refused edits return earlier and do not reach it.
    if (m_editingDelegate)
        m_editingDelegate->assignment(*this, edit.column);
    return FieldEditOutcome::applied(false);
}
