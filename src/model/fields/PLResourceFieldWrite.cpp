/*
 * Carries one edit of a resource field from validation to notification, and plays it back for undo
 * and redo. setValue captures the undo values before applyFieldValue changes anything, then
 * registers the step, informs the project, runs the handler and notifies. Undo values are a map
 * keyed by column: a single entry is unwrapped and applied like a new value, a larger map goes to
 * applyRecordedState. Two members tie the calls together: m_isUndo turns validation off during
 * playback, and m_isNull marks a blank row, so it must be captured before an edit and put back
 * after its undo. setValueRowHeight joins a value and a row height in one step.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLImage.h"
#include "foundation/PLStoredEnum.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/fields/PLResourceFields.h"
#include "model/fields/PLTaskFieldValues.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"
#include "platform/PLUndoManager.h"

#include <QVariantMap>

#include <cmath>

// A resource field edit by column identifier: editability, validation, the field's branch with its change
// hook, a blank row becoming a resource, the inverse on the undo manager, the project's recalculation, the
// caller's handler and the notification. Undo and redo replay the same road with the recorded values.
//
// Some edits change more than their field: a new name replaces the initials, a new type clears the fields the
// type has no use for and resets the resource calendar, a rate text may change the rate's unit. Their undo
// values hold what puts all of that back, so that an undo followed by a redo gives the exact state.

namespace {

using RF = PLResourceField;

// This key lies in the undo record itself, beside PLValueKey. The initials, rate, base calendar
// and type state keys below belong to the undo values inside it, and the calendar content lies one
// level deeper, in the type state.
const QString resourceIsNullKey = QStringLiteral("PLResourceIsNull");
const QString resourceInitialsKey = QStringLiteral("PLResourceInitials");
const QString resourceRateKey = QStringLiteral("PLResourceRatePerMinute");
const QString resourceRateFormatKey = QStringLiteral("PLResourceRateFormat");
const QString resourceBaseCalendarKey = QStringLiteral("PLResourceBaseCalendar");
const QString resourceTypeStateKey = QStringLiteral("PLResourceTypeState");
const QString resourceCalendarContentKey = QStringLiteral("PLResourceCalendarContent");

QString resourceErrorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
}

// The pointer may be null, as in setValue, which wants only the verdict and not the message.
void setResourceMessage(QString* errorDescription, const QString& message)
{
    if (errorDescription)
        *errorDescription = message;
}

// Recognizes recorded undo state by its exact type. Edits from outside carry plain values, so a
// map here means that applyRecordedState has to read it.
bool isResourceValueMap(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QVariantMap>();
}

// Counts both an invalid variant and a PLNull as missing, because validation can be called with
// values that setValue hasn't normalized.
bool isMissingResourceValue(const QVariant& value)
{
    return !value.isValid() || PLNull::isNull(value);
}

// The undo path passes an empty handler, which must not be called.
void callResourceHandler(const PLCompletion& handler, bool applied)
{
    if (handler)
        handler(applied);
}

} // namespace

// The answer depends on the resource's present type, budget flag and assignments, so it can change
// after another edit. Columns without a field, custom ones included, count as editable.
bool PLResource::isFieldEditable(const QString& column) const
{
    const PLResourceField* field = resourceFieldForColumn(column);
    if (!field)
        return true;
    const bool workResource = m_type == PLResourceType::Work;
    switch (*field) {
    case RF::Type:
        // The type is locked as soon as one assignment exists.
        return m_assignments.isEmpty();
    case RF::Calendar:
        return workResource;
    case RF::MaxUnits:
    case RF::OvertimeRate:
        // Budget resources are refused here and for the cost per use and standard rate below,
        // whatever their type allows.
        return workResource && !m_budget;
    case RF::MaterialLabel:
        return m_type == PLResourceType::Material;
    case RF::CostPerUse:
    case RF::StandardRate:
        return m_type != PLResourceType::Cost && !m_budget;
    case RF::CostBudget:
    case RF::WorkBudget:
    case RF::PercentWorkComplete:
    case RF::ActualWork:
    case RF::Work:
    case RF::RegularWork:
    case RF::ActualOvertimeWork:
    case RF::OvertimeWork:
    case RF::RemainingWork:
    case RF::RemainingOvertimeWork:
        // These work and budget columns can't be edited on any type of resource, though
        // setStringValue still reads some of them on import.
        return false;
    default:
        return true;
    }
}

// Checks the value alone, without looking at the resource, its editability or other names. The
// message is emptied first, so after a success no text of an earlier check remains.
bool PLResource::isValidValue(
    const QVariant& value, const QString& forColumn, QString* errorDescription, const PLProject* project)
{
    (void)project;
    setResourceMessage(errorDescription, QString());
    const PLResourceField* field = resourceFieldForColumn(forColumn);
    if (!field)
        return true;
    const bool missing = isMissingResourceValue(value);
    switch (*field) {
    case RF::AccrueAt:
    case RF::CostPerUse:
    case RF::OvertimeRate:
    case RF::StandardRate:
        // Only a missing value is refused; zero is a valid rate or cost, and the number itself is
        // examined when it is applied.
        if (missing) {
            setResourceMessage(errorDescription, resourceErrorText("ValueNotEmpty"));
            return false;
        }
        return true;
    case RF::Name: {
        const QString name = missing ? QString() : value.toString();
        if (name.isEmpty()) {
            setResourceMessage(errorDescription, resourceErrorText("ValueNotEmpty"));
            return false;
        }
        // A name such as "Anna " is refused rather than trimmed, so the stored name is exactly
        // what was entered.
        if (name.trimmed() != name) {
            setResourceMessage(errorDescription, resourceErrorText("ResourceNameStartsOrEndsWithWhitespace"));
            return false;
        }
        if (name.contains(QLatin1Char('(')) || name.contains(QLatin1Char(')'))) {
            setResourceMessage(errorDescription, resourceErrorText("ResourceContainsBrackets"));
            return false;
        }
        return true;
    }
    case RF::MaxUnits:
        if (missing) {
            setResourceMessage(errorDescription, resourceErrorText("ValueNotEmpty"));
            return false;
        }
        // A negative factor is refused and 0 passes. NaN isn't below zero either; applyFieldValue
        // turns it away with its test for finite numbers.
        if (value.toDouble() * 100.0 < 0) {
            setResourceMessage(errorDescription, resourceErrorText("ValueGreaterOrEqualThanZero"));
            return false;
        }
        return true;
    default:
        return true;
    }
}

// Adds what depends on this resource: whether the column is editable now and whether a name is
// already taken. A column that isn't editable gives false with an empty message.
bool PLResource::isValidValue(const QVariant& value, const QString& forColumn, QString* errorDescription) const
{
    setResourceMessage(errorDescription, QString());
    if (!isFieldEditable(forColumn))
        return false;
    const PLProject* project = this->project();
    if (!isValidValue(value, forColumn, errorDescription, project))
        return false;
    const PLResourceField* field = resourceFieldForColumn(forColumn);
    if (!field || *field != RF::Name || !project)
        return true;
    const QString name = value.toString();
    for (const auto& other : project->resources()) {
        // Names are compared without regard to case, so "anna" collides with another resource's
        // "Anna". The resource itself is skipped, which lets it change the case of its own name.
        if (other.get() != this && other->name().compare(name, Qt::CaseInsensitive) == 0) {
            setResourceMessage(errorDescription, resourceErrorText("ResourceNameAlreadyExists"));
            return false;
        }
    }
    return true;
}

QVariant PLResource::valueForUndoDictionaryAndColumn(const QString& column) const
{
    QVariant value;
    if (const PLResourceField* field = resourceFieldForColumn(column))
        value = fieldValue(*field, true);
    else if (isResourceCustomColumn(column))
        value = customColumnValueForKey(column);
    // An absent value is recorded as PLNull, so the map still has an entry for the column.
    // recordedResourceValue turns it back into an invalid variant.
    return value.isValid() ? value : PLNull::variant();
}

// Must be called before the edit, since it reads the present members. Fields without a case below
// give a map with one entry, which recordedResourceValue later unwraps; each extra entry sends the
// whole map to applyRecordedState.
QVariant PLResource::undoValuesForColumn(const QString& column) const
{
    QVariantMap values { { column, valueForUndoDictionaryAndColumn(column) } };
    const PLResourceField* field = resourceFieldForColumn(column);
    if (!field)
        return values;
    switch (*field) {
    case RF::Name:
        // A new name replaces the initials.
        values.insert(resourceInitialsKey, m_initials);
        break;
    case RF::Calendar:
        // A base calendar outside the project's list has no position to go back to.
        values.insert(resourceBaseCalendarKey, QVariant::fromValue(baseCalendar()));
        break;
    case RF::StandardRate:
    case RF::OvertimeRate: {
        // The rate text is rounded to the currency; the rate itself goes back exactly.
        const bool standard = *field == RF::StandardRate;
        // The format goes along with the rate because an edit such as a text with another unit can
        // change both.
        values.insert(resourceRateKey, standard ? m_standardRate : m_overtimeRate);
        values.insert(resourceRateFormatKey, int(standard ? m_standardRateFormat : m_overtimeRateFormat));
        break;
    }
    // The calendar is recorded through copy() and not as m_calendar itself: the restore writes
    // into m_calendar, and copying an object onto itself would bring nothing back.
    case RF::Type:
        // What the new type clears.
        values.insert(resourceTypeStateKey,
            QVariantMap { { QStringLiteral("PLResourceEmailAddress"), m_emailAddress },
                { QStringLiteral("PLResourceMaterialLabel"), m_materialLabel },
                { QStringLiteral("PLResourceMaxUnits"), m_maxUnits },
                { QStringLiteral("PLResourceStandardRate"), m_standardRate },
                { QStringLiteral("PLResourceStandardRateFormat"), int(m_standardRateFormat) },
                { QStringLiteral("PLResourceOvertimeRate"), m_overtimeRate },
                { QStringLiteral("PLResourceOvertimeRateFormat"), int(m_overtimeRateFormat) },
                { resourceCalendarContentKey, QVariant::fromValue(m_calendar->copy()) } });
        break;
    default:
        break;
    }
    return values;
}

// Returns false, and tells the handler so, when the value is refused or changes nothing; then
// there is no undo step, recalculation or notification. Only a failed validation beeps.
bool PLResource::setValue(
    const QVariant& rawValue, const QString& forColumn, bool notify, bool registerUndo, PLCompletion completionHandler)
{
    // PLNull becomes an invalid variant, so the code below has one form of "no value" to deal
    // with.
    const QVariant value = PLNull::isNull(rawValue) ? QVariant() : rawValue;
    // Playback has to get past validation: undoing the first name of a blank row writes an empty
    // name, which isValidValue would refuse. The type may also be locked or the field no longer
    // editable by then.
    if (!m_isUndo && !isValidValue(value, forColumn, nullptr)) {
        schedulingBeep();
        callResourceHandler(completionHandler, false);
        return false;
    }
    // Read before applyFieldValue, whose branches clear the flag.
    const bool wasNull = m_isNull;
    const QVariant undoValues = registerUndo ? undoValuesForColumn(forColumn) : QVariant();
    const FieldEditResult result = applyFieldValue(value, forColumn);
    if (!result.applied) {
        callResourceHandler(completionHandler, false);
        return false;
    }
    if (registerUndo)
        registerFieldUndo(forColumn, undoValues, wasNull, {});
    // The project hears of the change before the handler runs and before listeners are notified,
    // and the flag tells it whether the edit calls for a recalculation.
    if (PLProject* project = this->project())
        project->resourceDidChange(this, result.needsRecalc);
    callResourceHandler(completionHandler, true);
    if (notify)
        postEntryNotification(PLResourceDidChange);
    return true;
}

// An empty result means refused or unchanged, and setValue then stops. The type and budget tests
// in the branches also hold during undo, when isValidValue is skipped. Branches that alter the
// calculation store the value first and then call the field's change hook, so the hook sees the
// new state.
PLResource::FieldEditResult PLResource::applyFieldValue(const QVariant& value, const QString& column)
{
    constexpr FieldEditResult appliedNoRecalc { true, false };
    constexpr FieldEditResult appliedRecalc { true, true };
    const PLResourceField* field = resourceFieldForColumn(column);
    if (!field) {
        // The style has no field: the edit is only recorded and announced.
        if (column == QLatin1String("PLResourceStyle"))
            return appliedNoRecalc;
        if (!isResourceCustomColumn(column))
            return {};
        const QVariant old = customColumnValueForKey(column);
        // Clearing an empty cell or entering the same value again is no edit and leaves no undo
        // step.
        if ((!old.isValid() && !value.isValid()) || old == value)
            return {};
        setCustomColumnValue(value, column);
        m_isNull = false;
        return appliedNoRecalc;
    }
    // Has to come before the switch, whose branches would read a map as an empty text or as zero.
    if (isResourceValueMap(value))
        return applyRecordedState(value.toMap(), *field);
    const bool workResource = m_type == PLResourceType::Work;
    // Shared by the plain text fields, which differ only in their setter. An invalid value is
    // stored as a null string, and the edit counts as applied without a comparison with the old
    // text.
    const auto setText = [&](void (PLResource::*setter)(const QString&)) {
        (this->*setter)(value.isValid() ? value.toString() : QString());
        m_isNull = false;
        return appliedNoRecalc;
    };

    switch (*field) {
    case RF::AccrueAt: {
        // The value is a position counted from 0 and the stored enumeration starts at 1: position
        // 2 becomes 3. A number outside the enumeration gives no accrual, and the edit is refused.
        const auto accrual = enumFromStored<PLCostAccrual>(value.toLongLong() + 1);
        if (!accrual || *accrual == m_accrueAt)
            return {};
        setAccrueAt(*accrual);
        costAccrualDidChange(true);
        m_isNull = false;
        return appliedRecalc;
    }
    case RF::Budget: {
        const bool budget = value.toBool();
        // As with the type, the budget flag is fixed once the resource has assignments.
        if (budget == m_budget || !m_assignments.isEmpty())
            return {};
        setBudget(budget);
        m_isNull = false;
        return appliedNoRecalc;
    }
    case RF::Calendar: {
        if (!workResource)
            return {};
        const PLProject* project = this->project();
        // The value is a position in the project's calendar list, so without a project no calendar
        // can be chosen.
        const std::shared_ptr<PLCalendar> calendar = project ? project->calendarAtIndex(value.toLongLong()) : nullptr;
        // A position that names no calendar would leave the resource without a base.
        if (!calendar)
            return {};
        // Choosing the present calendar counts as applied, so the handler hears true, but nothing
        // is recalculated.
        if (calendar == baseCalendar())
            return appliedNoRecalc;
        setBaseCalendar(calendar);
        calendarDidChange(true);
        m_isNull = false;
        return appliedRecalc;
    }
    case RF::Code:
        return setText(&PLResource::setCode);
    case RF::Group:
        return setText(&PLResource::setGroup);
    case RF::EmailAddress:
        return setText(&PLResource::setEmailAddress);
    case RF::Initials:
        return setText(&PLResource::setInitials);
    case RF::MaterialLabel:
        return setText(&PLResource::setMaterialLabel);
    case RF::Phone:
        return setText(&PLResource::setPhone);
    case RF::State:
        return setText(&PLResource::setState);
    case RF::Country:
        return setText(&PLResource::setCountry);
    case RF::Zip:
        return setText(&PLResource::setZip);
    case RF::City:
        return setText(&PLResource::setCity);
    case RF::Street:
        return setText(&PLResource::setStreet);
    case RF::CostPerUse: {
        const double cost = value.toDouble();
        if (!std::isfinite(cost) || cost == m_costPerUse || m_budget)
            return {};
        setCostPerUse(cost);
        costPerUseDidChange(true);
        m_isNull = false;
        return appliedRecalc;
    }
    case RF::MaxUnits: {
        // The value is a factor, 1.5 for 150 percent, unlike the percentage that setStringValue
        // reads.
        const double units = value.toDouble();
        if (!workResource || m_budget || !std::isfinite(units) || units == m_maxUnits)
            return {};
        setMaxUnits(units);
        maxUnitsDidChange(true);
        m_isNull = false;
        return appliedRecalc;
    }
    case RF::Name: {
        const QString name = value.toString();
        // Qt treats a null and an empty string as equal, so nullness is compared separately.
        // Without this, undo couldn't take an empty name back to a null one.
        if (name == m_name && name.isNull() == m_name.isNull())
            return {};
        setName(name);
        m_isNull = name.isEmpty();
        return appliedNoRecalc;
    }
    case RF::OvertimeRate:
        if (m_type == PLResourceType::Material || m_budget)
            return {};
        return applyRate(value, false);
    // Cost resources aren't stopped here; for ordinary edits isFieldEditable has already refused
    // them.
    case RF::StandardRate:
        if (m_budget)
            return {};
        return applyRate(value, true);
    case RF::Tags:
        setTags(value.value<PLTagList>());
        return appliedNoRecalc;
    case RF::Type: {
        const auto type = enumFromStored<PLResourceType>(value.toLongLong());
        if (!type || *type == m_type)
            return {};
        setType(*type);
        // Runs after setType, so the hook works with the new type. What it clears was recorded
        // beforehand by undoValuesForColumn.
        typeDidChange(true);
        m_isNull = false;
        return appliedRecalc;
    }
    case RF::Notes:
    case RF::EntryNotes: {
        QString notes = value.toString();
        // Compared with the text as entered, before the placeholder is turned into a null string.
        if (notes == this->notes())
            return {};
        // The notes editor's placeholder is no text of the resource.
        if (notes == QLatin1String("Empty") || notes.isEmpty())
            notes = QString();
        setNotes(notes);
        m_isNull = false;
        return appliedNoRecalc;
    }
    case RF::Image: {
        const auto newImage = value.value<std::shared_ptr<PLImage>>();
        // Compares the pointers, not the pictures: another image object with the same content is a
        // change.
        if (newImage == image())
            return {};
        setImage(newImage);
        m_isNull = false;
        return appliedNoRecalc;
    }
    default:
        break;
    }
    return {};
}

// Takes either a text, whose unit may replace the rate's format, or a number, which is understood
// in the present format and converted. Type and budget have been checked by the caller.
PLResource::FieldEditResult PLResource::applyRate(const QVariant& value, bool standard)
{
    const PLProject* project = this->project();
    PLRateFormat format = standard ? m_standardRateFormat : m_overtimeRateFormat;
    double rate = 0;
    if (value.typeId() == QMetaType::QString) {
        rate = rateFromStringValue(value.toString(), &format, m_type, project);
    } else {
        const double amount = value.toDouble();
        // Stops NaN and infinity before they are converted and reach the stored rate.
        if (!std::isfinite(amount))
            return {};
        rate = convertRate(amount, format, project);
    }
    double& storedRate = standard ? m_standardRate : m_overtimeRate;
    const PLRateFormat storedFormat = standard ? m_standardRateFormat : m_overtimeRateFormat;
    // The format counts too: the same rate entered in another unit is a change and gets its own
    // undo step.
    if (rate == storedRate && format == storedFormat)
        return {};
    // Rate and format are both set before the hook runs, so it never sees the new number with the
    // old unit.
    if (standard) {
        setStandardRate(rate);
        setStandardRateFormat(format);
        standardRateDidChange(true);
    } else {
        setOvertimeRate(rate);
        setOvertimeRateFormat(format);
        overtimeRateDidChange(true);
    }
    m_isNull = false;
    return { true, true };
}

// Handles the five fields for which undoValuesForColumn records extra entries; a map for any other
// field is refused. As in applyFieldValue, a state equal to the present one gives an empty result.
PLResource::FieldEditResult PLResource::applyRecordedState(const QVariantMap& state, PLResourceField field)
{
    // Undo values that hold more than the field's own value: the state the edit changed.
    switch (field) {
    case RF::Name: {
        const QVariant recorded = state.value(QStringLiteral("PLResourceName"));
        const QString name = PLNull::isNull(recorded) ? QString() : recorded.toString();
        const QString initials = state.value(resourceInitialsKey).toString();
        if (name == m_name && name.isNull() == m_name.isNull() && initials == m_initials)
            return {};
        // The initials must be written after setName, because a new name replaces them.
        setName(name);
        m_initials = initials;
        m_isNull = name.isEmpty();
        return { true, false };
    }
    case RF::Calendar: {
        // The calendar object itself is used instead of its position, so this works even when the
        // project's list doesn't contain it.
        const auto calendar = state.value(resourceBaseCalendarKey).value<std::shared_ptr<PLCalendar>>();
        if (m_type != PLResourceType::Work || !calendar)
            return {};
        if (calendar == baseCalendar())
            return { true, false };
        setBaseCalendar(calendar);
        calendarDidChange(true);
        m_isNull = false;
        return { true, true };
    }
    case RF::StandardRate:
    case RF::OvertimeRate: {
        const bool standard = field == RF::StandardRate;
        const double rate = state.value(resourceRateKey).toDouble();
        const auto format = enumFromStored<PLRateFormat>(state.value(resourceRateFormatKey).toLongLong());
        double& storedRate = standard ? m_standardRate : m_overtimeRate;
        PLRateFormat& storedFormat = standard ? m_standardRateFormat : m_overtimeRateFormat;
        // An unknown format refuses the whole record, so the rate is never restored without its
        // unit.
        if (!format || (rate == storedRate && *format == storedFormat))
            return {};
        // Written directly, without the parsing or conversion of applyRate, so no rounding can
        // creep in between undo and redo.
        storedRate = rate;
        storedFormat = *format;
        if (standard)
            standardRateDidChange(true);
        else
            overtimeRateDidChange(true);
        m_isNull = false;
        return { true, true };
    }
    case RF::Type: {
        const auto type = enumFromStored<PLResourceType>(state.value(QStringLiteral("PLResourceType")).toLongLong());
        if (!type || *type == m_type)
            return {};
        // typeDidChange isn't called here; the fields it would adapt are filled from the record
        // instead. The type comes first and the recorded values after it, so they have the last
        // word.
        setType(*type);
        const QVariantMap fields = state.value(resourceTypeStateKey).toMap();
        m_emailAddress = fields.value(QStringLiteral("PLResourceEmailAddress")).toString();
        m_materialLabel = fields.value(QStringLiteral("PLResourceMaterialLabel")).toString();
        m_maxUnits = fields.value(QStringLiteral("PLResourceMaxUnits")).toDouble();
        m_standardRate = fields.value(QStringLiteral("PLResourceStandardRate")).toDouble();
        // A format number that names no known format falls back to the hourly one instead of
        // dropping the record.
        m_standardRateFormat = enumFromStored<PLRateFormat>(
            fields.value(QStringLiteral("PLResourceStandardRateFormat")).toLongLong(), PLRateFormat::PerHour);
        m_overtimeRate = fields.value(QStringLiteral("PLResourceOvertimeRate")).toDouble();
        m_overtimeRateFormat = enumFromStored<PLRateFormat>(
            fields.value(QStringLiteral("PLResourceOvertimeRateFormat")).toLongLong(), PLRateFormat::PerHour);
        // The content is copied into the existing m_calendar, which stays the same object for
        // whoever holds it.
        if (const auto content = fields.value(resourceCalendarContentKey).value<std::shared_ptr<PLCalendar>>())
            m_calendar->copyCalendar(*content);
        m_isNull = false;
        return { true, true };
    }
    default:
        return {};
    }
}

// Completes the record it is given: setValue passes an empty one, setValueRowHeight one that
// already holds the table, view and old height. The value is left out when there are no undo
// values.
void PLResource::registerFieldUndo(const QString& column, const QVariant& undoValues, bool wasNull, QVariantMap record)
{
    if (undoValues.isValid())
        record.insert(PLValueKey, undoValues);
    record.insert(PLValueIdentifierKey, column);
    record.insert(resourceIsNullKey, wasNull);
    // The step holds its own copy of the record, so it doesn't depend on the caller's variables.
    // The cast relies on the step being run with the entry that registered it.
    registerUndoStep([record](PLEntry& entry) { static_cast<PLResource&>(entry).setValueForUndo(record); });
    PLUndoManager* manager = undoManager();
    const PLProject* project = this->project();
    // Only the menu text needs a manager and a project; the step above is registered regardless.
    if (manager && project) {
        const QString format = PLLocalizedString(
            QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionResourceValueChange"));
        manager->setActionName(format.arg(project->localizedNameForColumnWithName(column)));
    }
}

namespace {

/// The value an undo record writes: the single entry of its undo values, the whole map when it holds more,
/// nothing when it holds none.
QVariant recordedResourceValue(const QVariant& undoValues, const QString& column)
{
    if (!undoValues.isValid() || PLNull::isNull(undoValues))
        return {};
    // After an edit of the code from "A1" the map has one entry and gives "A1". After a name edit
    // it holds name and initials and is passed on whole, for applyRecordedState.
    const QVariantMap values = undoValues.toMap();
    const QVariant value = values.size() == 1 ? values.value(column) : undoValues;
    return PLNull::isNull(value) ? QVariant() : value;
}

} // namespace

// Serves undo and redo alike: setValue runs with registerUndo on, so playing back one step records
// the state it replaces as the opposite step. The notification waits until the blank flag is
// restored, so listeners don't see a half-restored row.
void PLResource::setValueForUndo(const QVariantMap& record)
{
    // Only records from setValueRowHeight hold a row height, and they need the height put back
    // together with the value.
    if (record.contains(PLRowHeightKey)) {
        undoFieldValueWithRowHeight(record);
        return;
    }
    const QString column = record.value(PLValueIdentifierKey).toString();
    m_isUndo = true;
    // The blank flag must be restored after this call, not before: setValue records the present
    // flag for the opposite step, and applying the value usually clears it.
    setValue(recordedResourceValue(record.value(PLValueKey), column), column, false, true, {});
    // A blank row's first edit made it a resource; its undo makes it blank again.
    if (record.contains(resourceIsNullKey))
        m_isNull = record.value(resourceIsNullKey).toBool();
    m_isUndo = false;
    postEntryNotification(PLResourceDidChange);
}

// Makes value and row height one undo step. setValue is told neither to register nor to notify;
// its handler does both once the height is set. If the value is refused or unchanged, the height
// stays as it was too.
void PLResource::setValueRowHeight(const QVariant& rawValue, int64_t rowHeight, const QString& forColumn,
    const QString& ofTable, const QString& inView, bool notify, bool registerUndo)
{
    const QVariant value = PLNull::isNull(rawValue) ? QVariant() : rawValue;
    // Old height, undo values and blank flag are all read before setValue changes the resource.
    const int64_t oldHeight = rowHeightForTable(ofTable, inView);
    const QVariant undoValues = undoValuesForColumn(forColumn);
    const bool wasNull = m_isNull;
    // A weak pointer keeps the handler from prolonging the resource's life; if the resource is
    // gone, the handler does nothing.
    std::weak_ptr<PLEntry> weak = weak_from_this();
    setValue(value, forColumn, false, false,
        [weak, rowHeight, oldHeight, forColumn, ofTable, inView, undoValues, wasNull, notify, registerUndo](
            bool applied) {
            const auto self = std::static_pointer_cast<PLResource>(weak.lock());
            if (!applied || !self)
                return;
            self->setRowHeight(rowHeight, ofTable, inView, false, false);
            if (registerUndo) {
                // The row height key in this record is what makes setValueForUndo choose
                // undoFieldValueWithRowHeight.
                self->registerFieldUndo(forColumn, undoValues, wasNull,
                    { { PLColumnNameKey, forColumn }, { PLTableNameKey, ofTable }, { PLViewNameKey, inView },
                        { PLRowHeightKey, QVariant::fromValue<qlonglong>(oldHeight) } });
            }
            if (notify)
                self->postEntryNotification(PLResourceDidChange);
        });
}

// Runs the recorded value and height through setValueRowHeight, which registers the opposite step.
// If an edit raised the row from 20 to 40, the undo sets 20 and records 40 for the redo.
void PLResource::undoFieldValueWithRowHeight(const QVariantMap& record)
{
    // The record also puts the row height back; its redo is the grid's entry again.
    const QString column = record.value(PLColumnNameKey).toString();
    m_isUndo = true;
    setValueRowHeight(recordedResourceValue(record.value(PLValueKey), column),
        record.value(PLRowHeightKey).toLongLong(), column, record.value(PLTableNameKey).toString(),
        record.value(PLViewNameKey).toString(), false, true);
    // As in setValueForUndo, the flag is put back after the value, and the one notification
    // follows at the end.
    if (record.contains(resourceIsNullKey))
        m_isNull = record.value(resourceIsNullKey).toBool();
    m_isUndo = false;
    postEntryNotification(PLResourceDidChange);
}
