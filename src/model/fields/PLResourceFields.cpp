/*
 * Maps column identifiers to resource fields and uses the resulting key to read a value for
 * display, compare it with a given value, or order two resources. A column name goes through the
 * hash; names it does not hold may still be custom columns, which are read and compared by name.
 * Reading returns an invalid QVariant where a field does not apply to the resource's type, and
 * comparing returns 1 there. Sorting takes raw figures from the other resource and tells the
 * comparison so, because several fields read as formatted text. A field added here needs matching
 * treatment in the table, the reading, the comparison and the sort value.
 */
#include "model/fields/PLResourceFields.h"

#include "foundation/PLComparisons.h"
#include "foundation/PLImage.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "model/fields/PLTaskFieldValues.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLNull.h"

#include <QDateTime>
#include <QHash>

#include <limits>

// Reading a resource field by column identifier, and comparing it, for the resource sheet, filters, sorting
// and export. The identifier is resolved with one hash look-up; reading and comparison share the key.

namespace {

using R = PLResourceField;

// Several identifiers may share one key, as PLResourceId and EntryId do. PLResourceNotes and
// EntryNotes keep separate keys because they read alike but compare differently.
QHash<QString, PLResourceField> buildResourceFieldKeys()
{
    QHash<QString, PLResourceField> keys;
    // Room for more than the entries below, so filling the hash does not rehash it.
    keys.reserve(80);
    const std::pair<const char*, R> identifiers[] = {
        { "PLResourceGuid", R::Guid },
        { "PLResourceId", R::Id },
        { "EntryId", R::Id },
        { "PLResourceUid", R::Uid },
        { "PLResourceInfo", R::Info },
        { "PLResourceAccrueAt", R::AccrueAt },
        { "PLResourceActualCost", R::ActualCost },
        { "PLResourceActualOvertimeCost", R::ActualOvertimeCost },
        { "PLResourceActualOvertimeWork", R::ActualOvertimeWork },
        { "PLResourceActualWork", R::ActualWork },
        { "PLResourceBaseCost", R::BaseCost },
        { "PLResourceBaseWork", R::BaseWork },
        { "PLResourceCalendar", R::Calendar },
        { "PLResourceCode", R::Code },
        { "PLResourceGroup", R::Group },
        { "PLResourceEmailAddress", R::EmailAddress },
        { "PLResourceInitials", R::Initials },
        { "PLResourceMaterialLabel", R::MaterialLabel },
        { "PLResourceCost", R::Cost },
        { "PLResourceCostVariance", R::CostVariance },
        { "PLResourceCostBudget", R::CostBudget },
        { "PLResourceBaseCostBudget", R::BaseCostBudget },
        { "PLResourceCostPerUse", R::CostPerUse },
        { "PLResourceStart", R::Start },
        { "PLResourceFinish", R::Finish },
        { "PLResourceMaxUnits", R::MaxUnits },
        { "PLResourcePeakUnits", R::PeakUnits },
        { "PLResourceName", R::Name },
        { "PLResourceTaskName", R::TaskName },
        { "PLResourceResourceName", R::ResourceName },
        { "PLResourceOverAllocated", R::OverAllocated },
        { "PLResourceBudget", R::Budget },
        { "PLResourceGeneric", R::Generic },
        { "PLResourceOvertimeCost", R::OvertimeCost },
        { "PLResourceRemainingOvertimeCost", R::RemainingOvertimeCost },
        { "PLResourceOvertimeWork", R::OvertimeWork },
        { "PLResourceRemainingOvertimeWork", R::RemainingOvertimeWork },
        { "PLResourceRegularWork", R::RegularWork },
        { "PLResourceRemainingWork", R::RemainingWork },
        { "PLResourceWork", R::Work },
        { "PLResourceWorkVariance", R::WorkVariance },
        { "PLResourceWorkBudget", R::WorkBudget },
        { "PLResourceBaseWorkBudget", R::BaseWorkBudget },
        { "PLResourceOvertimeRate", R::OvertimeRate },
        { "PLResourceStandardRate", R::StandardRate },
        { "PLResourcePercentWorkComplete", R::PercentWorkComplete },
        { "PLResourceRemainingCost", R::RemainingCost },
        { "PLResourceType", R::Type },
        { "PLResourceTags", R::Tags },
        { "PLResourceNotes", R::Notes },
        { "EntryNotes", R::EntryNotes },
        { "PLResourceImage", R::Image },
        { "EntryImage", R::Image },
        { "PLResourceCountry", R::Country },
        { "PLResourceState", R::State },
        { "PLResourceCity", R::City },
        { "PLResourceZip", R::Zip },
        { "PLResourceStreet", R::Street },
        { "PLResourcePhone", R::Phone },
        { "PLResourceACWP", R::ACWP },
        { "PLResourceBCWP", R::BCWP },
        { "PLResourceBCWS", R::BCWS },
        { "PLResourceCV", R::CV },
        { "PLResourceSV", R::SV },
        { "PLResourceVAC", R::VAC },
    };
    // Inserting an identifier twice would silently replace the first mapping, so each identifier
    // in the table must be unique.
    for (const auto& [identifier, field] : identifiers)
        keys.insert(QLatin1String(identifier), field);
    return keys;
}

// Keeps null and empty apart: a null string becomes an invalid QVariant, while an empty string
// that is not null stays a valid value.
QVariant resourceTextValue(const QString& text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

// The no-date marker becomes an invalid QVariant, so it cannot show up as a real date.
QVariant resourceDateValue(PLDateTime date)
{
    return isNoDate(date) ? QVariant() : QVariant(nsDateFromDateTime(date));
}

// Naming qlonglong fixes the stored type as LongLong on each platform, even where int64_t is long.
// isResourceNumber tests for LongLong but not for Long.
QVariant resourceInteger(int64_t value)
{
    return QVariant::fromValue<qlonglong>(value);
}

/// How a field compares with a given value.
enum class ResourceComparison {
    // Start value in compareField; if it is still set at the comparison, the result is 1.
    None,
    Integer,
    Double,
    Date,
    // A numeric value is taken as minutes of work; anything else is parsed as work text.
    WorkNumberOrText,
    // A value is parsed as work text even if it is numeric, unless it is a stored figure from
    // sortValue.
    WorkText,
    Bool,
    // Differs from Name and Notes in its handling of a resource text that is empty but not null:
    // here it is compared, there it gives 1 at once.
    TextIgnoringCase,
    TextMatchingCase,
    Name,
    Notes,
};

// Goes by the type held, not by whether the content could be converted: a string "480" is not a
// number here and takes the text route. Bool counts as a number.
bool isResourceNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

// Returns nullptr for an unknown identifier; the match is case-sensitive. The pointer leads into a
// static hash that is not changed after its first use, so callers may hold it without owning it.
const PLResourceField* resourceFieldForColumn(const QString& column)
{
    static const QHash<QString, PLResourceField> keys = buildResourceFieldKeys();
    const auto it = keys.constFind(column);
    return it == keys.constEnd() ? nullptr : &it.value();
}

// The prefix is fetched on the first call and kept, so a later change to it would go unnoticed.
bool isResourceCustomColumn(const QString& column)
{
    static const QString prefix = PLGridResourceColumns::gridClass().customColumnPrefix();
    // Every string starts with an empty string, so without the first test an empty prefix would
    // turn each unknown column into a custom one.
    return !prefix.isEmpty() && column.startsWith(prefix);
}

// Lets comparison and sorting accept assignment columns: "PLAssignmentWork" becomes
// "PLResourceWork". The result need not be a known field, so callers still have to look it up.
// Other names pass unchanged.
QString resourceColumnForIdentifier(const QString& column)
{
    static const QString assignmentPrefix = QStringLiteral("PLAssignment");
    if (column.startsWith(assignmentPrefix))
        return QStringLiteral("PLResource") + column.mid(assignmentPrefix.size());
    return column;
}

// Finds the assignment that carries the budget figures, which is the first one of a budget
// resource. A cost resource answers only for costBudget true and the other types only for false,
// so a work resource asked for its cost budget gives nullptr. Callers must test the result.
std::shared_ptr<PLAssignment> PLResource::budgetAssignment(bool costBudget) const
{
    if (!m_budget || m_assignments.isEmpty() || (m_type == PLResourceType::Cost) != costBudget)
        return nullptr;
    return m_assignments.first();
}

// Takes resource identifiers as they stand; assignment names are not translated here, unlike in
// compareValue. A null resource yields nothing for custom columns but still goes to fieldValue,
// which can answer its identity fields.
QVariant PLResource::valueForColumn(const QString& column) const
{
    const PLResourceField* field = resourceFieldForColumn(column);
    if (!field) {
        if (m_isNull || !isResourceCustomColumn(column))
            return {};
        return customColumnValueForKey(column);
    }
    return fieldValue(*field);
}

// Works in two steps: the identity fields first, for any resource, then the rest unless the
// resource is null. asStored lifts that null test and changes nothing else. Figures for work and
// rates come back as formatted text, so they suit display and not arithmetic; sortValue supplies
// the raw ones.
QVariant PLResource::fieldValue(PLResourceField field, bool asStored) const
{
    switch (field) {
    case R::Guid:
        return resourceTextValue(guid());
    case R::Id:
        // Shown one higher than stored, so 0 reads as 1. compareField adds the same 1, which keeps
        // a displayed id usable as a filter value.
        return resourceInteger(resourceId() + 1);
    case R::Uid:
        return resourceInteger(uid());
    default:
        break;
    }
    if (m_isNull && !asStored)
        return {};
    const PLProject* project = this->project();
    const bool workResource = m_type == PLResourceType::Work;
    const bool costResource = m_type == PLResourceType::Cost;
    // Formatting takes the project and this resource along, so equal minutes may give different
    // texts. A null text becomes an invalid value.
    const auto work = [this, project](double minutes) {
        return resourceTextValue(workStringValueWithWork(minutes, project, this));
    };
    switch (field) {
    case R::Info:
        return QVariant::fromValue(entryStateInfos());
    case R::AccrueAt:
        // Shifted down by one, so an enum value of 1 reads as 0. compareField must use the same
        // shift.
        return resourceInteger(int64_t(m_accrueAt) - 1);
    case R::ActualCost:
        return m_actualCost;
    case R::ActualOvertimeCost:
        return workResource ? QVariant(m_actualOvertimeCost) : QVariant();
    case R::ActualOvertimeWork:
        return workResource ? work(m_actualOvertimeWork) : QVariant();
    case R::ActualWork:
        return costResource ? QVariant() : work(m_actualWork);
    case R::BaseCost:
        return baseCost();
    case R::BaseWork:
        return costResource ? QVariant() : work(baseWork());
    case R::Calendar: {
        if (!workResource)
            return {};
        const int64_t index = baseCalendarIndex();
        // A negative index, such as -1, reads as the largest int64_t, which keeps it apart from
        // real positions in the calendar list.
        return resourceInteger(index < 0 ? std::numeric_limits<int64_t>::max() : index);
    }
    case R::Code:
        return resourceTextValue(m_code);
    case R::Group:
        return resourceTextValue(m_group);
    case R::EmailAddress:
        return resourceTextValue(m_emailAddress);
    case R::Initials:
        return resourceTextValue(m_initials);
    case R::MaterialLabel:
        // The label may still be stored after the type has changed, so the type decides whether it
        // is returned.
        return m_type == PLResourceType::Material ? resourceTextValue(m_materialLabel) : QVariant();
    case R::Cost:
        return m_cost;
    case R::CostVariance:
        return costVariance();
    case R::CostBudget: {
        const auto assignment = budgetAssignment(true);
        // With no matching budget assignment the cell stays empty and does not show a zero.
        return assignment ? QVariant(assignment->costBudget()) : QVariant();
    }
    case R::BaseCostBudget: {
        const auto assignment = budgetAssignment(true);
        return assignment ? QVariant(PLBaseline::valuesOf(assignment->madeBaselineAtIndex(0)).costBudget())
                          : QVariant();
    }
    case R::CostPerUse:
        return costResource ? QVariant() : QVariant(m_costPerUse);
    case R::Start:
        return resourceDateValue(m_start);
    case R::Finish:
        return resourceDateValue(m_finish);
    case R::MaxUnits:
        return workResource ? QVariant(m_maxUnits) : QVariant();
    case R::PeakUnits:
        return workResource ? QVariant(peakUnits()) : QVariant();
    case R::Name:
        return resourceTextValue(m_name);
    case R::TaskName:
        // The name is put behind a fixed prefix: "Ann" reads as "PLN1000Ann", and an empty name
        // still gives "PLN1000".
        return QStringLiteral("PLN%1").arg(1000) + m_name;
    case R::ResourceName:
        return {};
    case R::OverAllocated:
        return m_overAllocated;
    case R::Budget:
        return m_budget;
    case R::Generic:
        return m_generic;
    case R::OvertimeCost:
        return workResource ? QVariant(m_overtimeCost) : QVariant();
    case R::RemainingOvertimeCost:
        return workResource ? QVariant(remainingOvertimeCost()) : QVariant();
    case R::OvertimeWork:
        return workResource ? work(m_overtimeWork) : QVariant();
    case R::RemainingOvertimeWork:
        return workResource ? work(remainingOvertimeWork()) : QVariant();
    case R::RegularWork:
        return costResource ? QVariant() : work(regularWork());
    case R::RemainingWork:
        return costResource ? QVariant() : work(remainingWork());
    case R::Work:
        return costResource ? QVariant() : work(m_work);
    case R::WorkVariance:
        return costResource ? QVariant() : work(workVariance());
    case R::WorkBudget: {
        const auto assignment = budgetAssignment(false);
        return assignment ? work(assignment->workBudget()) : QVariant();
    }
    case R::BaseWorkBudget: {
        const auto assignment = budgetAssignment(false);
        return assignment ? work(PLBaseline::valuesOf(assignment->madeBaselineAtIndex(0)).workBudget()) : QVariant();
    }
    case R::OvertimeRate:
        return workResource
            ? resourceTextValue(rateStringValueWithRate(m_overtimeRate, m_overtimeRateFormat, m_type, project))
            : QVariant();
    case R::StandardRate:
        return costResource
            ? QVariant()
            : resourceTextValue(rateStringValueWithRate(m_standardRate, m_standardRateFormat, m_type, project));
    case R::PercentWorkComplete:
        // Stored as whole percents and read as a fraction: 45 gives 0.45. The cast makes this a
        // floating-point division; an integer one would give 0 for anything below 100.
        return double(m_percentWorkComplete) / 100.0;
    case R::RemainingCost:
        return remainingCost();
    case R::Type:
        return resourceInteger(int64_t(m_type));
    case R::Tags:
        return QVariant::fromValue(m_tags);
    case R::Notes:
    case R::EntryNotes:
        return resourceTextValue(notes());
    case R::Image:
        // An absent image gives an invalid QVariant, where wrapping the null pointer would give a
        // valid one.
        return image() ? QVariant::fromValue(image()) : QVariant();
    case R::Country:
        return resourceTextValue(m_country);
    case R::State:
        return resourceTextValue(m_state);
    case R::City:
        return resourceTextValue(m_city);
    case R::Zip:
        return resourceTextValue(m_zip);
    case R::Street:
        return resourceTextValue(m_street);
    case R::Phone:
        return resourceTextValue(m_phone);
    case R::ACWP:
        return acwp();
    case R::BCWP:
        return bcwp();
    case R::BCWS:
        return bcws();
    case R::CV:
        return cv();
    case R::SV:
        return sv();
    case R::VAC:
        return vac();
    default:
        return {};
    }
}

// Compares this resource with a value from outside, such as a filter's, so known fields are
// compared with storedValue false. Custom columns are compared as doubles if both sides are
// numbers, otherwise by PLEntry. The result is 1 when there is nothing to compare, so a caller
// cannot tell that case from "greater".
int PLResource::compareValue(const QVariant& value, const QString& column) const
{
    const QString identifier = resourceColumnForIdentifier(column);
    if (const PLResourceField* field = resourceFieldForColumn(identifier))
        return compareField(*field, value, false);
    if (m_isNull || !isResourceCustomColumn(identifier))
        return 1;
    const QVariant own = customColumnValueForKey(identifier);
    if (!own.isValid() || !value.isValid() || PLNull::isNull(value))
        return 1;
    // Text and duration columns go to PLEntry even when both sides hold numbers. For other columns
    // one non-numeric side is enough: 3 against the string "3" goes there too.
    const bool textKind = identifier.contains(QLatin1String("Text")) || identifier.contains(QLatin1String("Duration"));
    if (textKind || !(isResourceNumber(own) && isResourceNumber(value)))
        return PLEntry::compareValue(value, identifier);
    return compareDoubleValues(own.toDouble(), value.toDouble());
}

// The first switch picks the resource's own figure, date, flag or text and the way to compare it;
// the second converts the given value to match. storedValue says that the value comes from
// sortValue, which changes how percentages and numeric work values are understood. The own side is
// the left operand, so a smaller own value should give a negative result.
int PLResource::compareField(PLResourceField field, const QVariant& value, bool storedValue) const
{
    if (field == R::Guid)
        return compareIntegerValues(guid().compare(value.toString()), 0);
    if (field == R::Id)
        return compareLongValues(resourceId() + 1, value.toLongLong());
    if (field == R::Uid)
        return compareLongValues(uid(), value.toLongLong());
    // Placed after the identity fields, as in fieldValue, so that null resources can still be
    // found by guid, id or uid.
    if (m_isNull)
        return 1;
    const bool workResource = m_type == PLResourceType::Work;
    const bool costResource = m_type == PLResourceType::Cost;
    ResourceComparison way = ResourceComparison::None;
    double number = 0;
    int64_t integer = 0;
    PLDateTime date = PLNoDate;
    bool flag = false;
    QString text;
    // Cleared when the resource's type does not have the field. It is tested once after the
    // switch, so a leftover figure of another type is not compared.
    bool applies = true;
    switch (field) {
    case R::AccrueAt:
        way = ResourceComparison::Integer;
        integer = int64_t(m_accrueAt) - 1;
        break;
    case R::Type:
        way = ResourceComparison::Integer;
        integer = int64_t(m_type);
        break;
    case R::PercentWorkComplete:
        way = ResourceComparison::Integer;
        // Kept in whole percents: a given value of 45 means 45 %, while reading the field returns
        // 0.45.
        integer = m_percentWorkComplete;
        break;
    case R::ActualCost:
    case R::BaseCost:
    case R::Cost:
    case R::CostVariance:
    case R::RemainingCost:
    case R::CostBudget:
        way = ResourceComparison::Double;
        number = field == R::ActualCost ? m_actualCost
            : field == R::BaseCost      ? baseCost()
            : field == R::Cost          ? m_cost
            : field == R::CostVariance  ? costVariance()
            : field == R::CostBudget    ? costBudget()
                                        : remainingCost();
        break;
    case R::CostPerUse:
        way = ResourceComparison::Double;
        number = m_costPerUse;
        applies = !costResource;
        break;
    case R::ActualOvertimeCost:
    case R::OvertimeCost:
    case R::RemainingOvertimeCost:
        way = ResourceComparison::Double;
        number = field == R::ActualOvertimeCost ? m_actualOvertimeCost
            : field == R::OvertimeCost          ? m_overtimeCost
                                                : remainingOvertimeCost();
        applies = workResource;
        break;
    case R::ActualOvertimeWork:
        way = ResourceComparison::WorkNumberOrText;
        number = m_actualOvertimeWork;
        applies = workResource;
        break;
    case R::ActualWork:
    case R::BaseWork:
        // Numbers given for these two fields and for ActualOvertimeWork count as minutes; the work
        // fields further down expect text.
        way = ResourceComparison::WorkNumberOrText;
        number = field == R::ActualWork ? m_actualWork : baseWork();
        applies = !costResource;
        break;
    case R::OvertimeWork:
    case R::RemainingOvertimeWork:
        way = ResourceComparison::WorkText;
        number = field == R::OvertimeWork ? m_overtimeWork : remainingOvertimeWork();
        applies = workResource;
        break;
    case R::RegularWork:
    case R::RemainingWork:
    case R::Work:
    case R::WorkVariance:
    case R::WorkBudget:
        way = ResourceComparison::WorkText;
        number = field == R::RegularWork ? regularWork()
            : field == R::RemainingWork  ? remainingWork()
            : field == R::Work           ? m_work
            : field == R::WorkVariance   ? workVariance()
                                         : workBudget();
        applies = !costResource;
        break;
    case R::Start:
    case R::Finish:
        way = ResourceComparison::Date;
        date = field == R::Start ? m_start : m_finish;
        break;
    case R::OverAllocated:
    case R::Budget:
    case R::Generic:
        way = ResourceComparison::Bool;
        flag = field == R::OverAllocated ? m_overAllocated : field == R::Budget ? m_budget : m_generic;
        break;
    case R::Code:
    case R::Group:
    case R::EmailAddress:
    case R::Initials:
        way = ResourceComparison::TextIgnoringCase;
        text = field == R::Code        ? m_code
            : field == R::Group        ? m_group
            : field == R::EmailAddress ? m_emailAddress
                                       : m_initials;
        break;
    case R::MaterialLabel:
        way = ResourceComparison::TextIgnoringCase;
        text = m_materialLabel;
        applies = m_type == PLResourceType::Material;
        break;
    case R::Name:
    case R::TaskName:
    case R::ResourceName:
        way = ResourceComparison::Name;
        text = m_name;
        break;
    case R::Notes:
        way = ResourceComparison::Notes;
        text = notes();
        break;
    // Fields without a case, Image and EntryNotes among them, give 1 whatever the value is.
    default:
        return 1;
    }
    if (!applies)
        return 1;

    switch (way) {
    // Rounding matters for the stored fraction: 29 % arrives as 0.29, and 0.29 * 100.0 is slightly
    // below 29 in binary floating point, so plain truncation would make it 28.
    case ResourceComparison::Integer:
        // A stored percentage of the other resource is its fraction; compare whole percents.
        if (storedValue && field == R::PercentWorkComplete)
            return compareLongValues(integer, int64_t(std::llround(value.toDouble() * 100.0)));
        return compareLongValues(integer, value.toLongLong());
    case ResourceComparison::Double:
        return compareDoubleValues(number, value.toDouble());
    case ResourceComparison::Date:
        // Turns the value back into a PLDateTime, the reverse of resourceDateValue, so both sides
        // are compared as integers.
        return compareIntegerValues(date, dateTimeFromNSDate(value));
    case ResourceComparison::WorkNumberOrText:
    case ResourceComparison::WorkText: {
        // With 480 given from outside, ActualWork compares against 480 minutes, but Work passes
        // the text "480" to the parser, which applies its own reading of units. With storedValue
        // set, both take 480 as minutes. Text is parsed in every case.
        const bool minutes = isResourceNumber(value) && (storedValue || way == ResourceComparison::WorkNumberOrText);
        const double other = minutes ? value.toDouble() : workFromStringValue(value.toString(), project(), this);
        return compareDoubleValues(number, other);
    }
    case ResourceComparison::Bool:
        // Both flags are reduced to 0 or 1, so false orders before true.
        return compareLongValues(flag ? 1 : 0, value.toBool() ? 1 : 0);
    case ResourceComparison::TextIgnoringCase:
        if (text.isNull())
            return 0;
        return compareIntegerValues(text.compare(value.toString(), Qt::CaseInsensitive), 0);
    case ResourceComparison::Name:
    case ResourceComparison::Notes:
        if (text.isEmpty())
            return 1;
        return compareIntegerValues(text.compare(value.toString(), Qt::CaseInsensitive), 0);
    case ResourceComparison::TextMatchingCase:
    case ResourceComparison::None:
        break;
    }
    return 1;
}

// Supplies the right-hand side for compareField with storedValue true, so each value must have the
// form expected there. The work and budget figures are returned without looking at the type or at
// a null resource; compareField makes those tests for the left-hand resource.
QVariant PLResource::sortValue(PLResourceField field) const
{
    // The stored figures, so that sorting compares figures and never parses texts back.
    switch (field) {
    // The fraction is paired with the rounding to whole percents in compareField; change the two
    // together.
    case R::PercentWorkComplete:
        return double(m_percentWorkComplete) / 100.0;
    case R::ActualOvertimeWork:
        return m_actualOvertimeWork;
    case R::ActualWork:
        return m_actualWork;
    case R::BaseWork:
        return baseWork();
    case R::OvertimeWork:
        return m_overtimeWork;
    case R::RemainingOvertimeWork:
        return remainingOvertimeWork();
    case R::RegularWork:
        return regularWork();
    case R::RemainingWork:
        return remainingWork();
    case R::Work:
        return m_work;
    case R::WorkVariance:
        return workVariance();
    case R::WorkBudget:
        return workBudget();
    case R::CostBudget:
        return costBudget();
    // None of these has a case in compareField, which returns 1 without looking at the value. A
    // field that gains a case there must leave this list, or it would be compared with an invalid
    // value.
    case R::Info:
    case R::Calendar:
    case R::BaseCostBudget:
    case R::BaseWorkBudget:
    case R::MaxUnits:
    case R::PeakUnits:
    case R::OvertimeRate:
    case R::StandardRate:
    case R::Tags:
    case R::EntryNotes:
    case R::Image:
        // Not compared: nothing to read or format.
        return {};
    // Dates, plain costs, flags and texts already read in a form that compareField accepts.
    default:
        return fieldValue(field);
    }
}

// Each key is a column with an optional direction, as in "PLResourceCost|desc". Keys are tried in
// order and the first difference decides; 0 means a tie on all keys used. With "PLResourceGroup"
// and then "PLResourceCost|desc", two resources of the same group costing 100 and 250 compare as
// -1 on cost, which is turned into 1, so the dearer one comes first.
int PLResource::compareColumnNames(const QStringList& sortKeys, const PLResource& other) const
{
    constexpr qsizetype MaximumSortKeys = 3;
    // Keys after the third are ignored. The constant is a qsizetype because std::min needs both
    // arguments to have the same type.
    for (qsizetype index = 0; index < std::min(sortKeys.size(), MaximumSortKeys); ++index) {
        const QStringList parts = sortKeys[index].split(QLatin1Char('|'));
        // split returns at least one part even for an empty key, so first() is valid.
        const QString column = resourceColumnForIdentifier(parts.first());
        const QString direction = parts.size() >= 2 ? parts.last() : QStringLiteral("asc");
        int result = 0;
        // Known fields are compared by stored figures; other names, such as custom columns, go
        // through their read value and compareValue.
        if (const PLResourceField* field = resourceFieldForColumn(column))
            result = compareField(*field, other.sortValue(*field), true);
        else
            result = compareValue(other.valueForColumn(column), column);
        if (result == 0)
            continue;
        // Only the exact text "desc" reverses the order. The test relies on "less" being exactly
        // -1; any other nonzero result, including the 1 for a field that does not apply, becomes
        // -1.
        if (direction == QLatin1String("desc"))
            return result == -1 ? 1 : -1;
        return result;
    }
    return 0;
}
