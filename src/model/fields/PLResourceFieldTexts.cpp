/*
 * Turns one column of a resource into text and reads such text back, each direction through a
 * switch over the resource's fields. Both resolve the column identifier first and send columns
 * without a field to the custom columns, whose text depends on the cell type in the project's
 * column description. Reading goes straight to members and setters, with no editability check,
 * undo step or notification. The order of reading matters: a change to a non-work type resets the
 * e-mail address, units and rate settings read before it, and rates are parsed by the type in
 * force at that moment.
 */
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLValueScanners.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "model/fields/PLResourceFields.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumberFormatter.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

// A resource field as text and read from text: the delimited-text export and import of resources and the
// text of resource cells. Reading stores silently; the import recalculates once at the end.

namespace {

using R = PLResourceField;

QString resourceYesNo(bool flag)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), flag ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// Tells a work text with a unit from a bare number: "8h" has a letter, "480" has none. One letter
// anywhere is enough.
bool resourceTextHasLetters(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

// Guards the work and rate readers, so a text such as "abc" is refused before it reaches their
// parsers. QChar::isDigit also accepts decimal digits of other scripts.
bool resourceTextHasDigits(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace

// Gives a null string for an unknown column, a missing date or a field without text, so callers
// can't tell these apart. The options have no effect on the result.
QString PLResource::stringValueForColumn(const QString& forColumn, uint64_t options) const
{
    (void)options;
    const QString column = resourceColumnForIdentifier(forColumn);
    const PLProject* project = this->project();
    // A resource outside a project has no shared formatter, so a default currency formatter is
    // built for the call.
    const auto currency = [project](double amount) {
        return project ? project->sharedCurrencyFormatter().stringFromNumber(amount)
                       : PLNumberFormatter(PLNumberFormatter::Style::Currency).stringFromNumber(amount);
    };
    const auto work = [this, project](double minutes) { return workStringValueWithWork(minutes, project, this); };
    // The no-date value is caught here, before formatting, so an unset start or finish shows as
    // empty text.
    const auto longDate = [project](PLDateTime date) {
        if (isNoDate(date))
            return QString();
        return project ? project->longDateString(date) : stringFromDateTime(date);
    };
    // This column and the next are answered before the field lookup, so they give text whether or
    // not the field table knows them.
    if (column == QLatin1String("PLResourceProjectGuid"))
        return project ? project->guid() : QString();
    if (column == QLatin1String("PLResourceIsNull"))
        return resourceYesNo(m_isNull);
    const PLResourceField* field = resourceFieldForColumn(column);
    if (!field) {
        if (!isResourceCustomColumn(column))
            return {};
        const QVariant value = customColumnValueForKey(column);
        const PLGridResourceColumns* columns = project ? project->resourceColumns().get() : nullptr;
        const PLColumnDescriptionPtr description = columns ? columns->columnWithIdentifier(column) : nullptr;
        // The cell type is known only from the project's column description. A resource without a
        // project therefore gives empty text for custom columns, even when a value is stored.
        if (!value.isValid() || !description)
            return {};
        switch (description->cellType()) {
        case PLCustomCellType::Text:
            return value.toString();
        case PLCustomCellType::Date: {
            const PLDateTime date = dateTimeFromNSDate(value);
            if (isNoDate(date))
                return {};
            // The project's setting decides between its long date text and the shorter call below,
            // which also takes the project's locale dictionary when there is a project.
            if (project && project->showsDatesWithTime())
                return project->longDateString(date);
            return stringFromDateTime(date, QString(), project ? &project->localeDictionary() : nullptr);
        }
        case PLCustomCellType::Duration:
            // setStringValue stores custom values as strings, so an imported duration may be text
            // here. It is returned as it stands, because converting "3d" to a number would give 0.
            if (value.typeId() == QMetaType::QString)
                return value.toString();
            return PLTask::durationStringValue(value.toLongLong(), m_durationFormat, project);
        case PLCustomCellType::Cost:
            return currency(value.toDouble());
        case PLCustomCellType::Number:
            return project ? project->sharedDezimalNumberFormatter().stringFromNumber(value.toDouble())
                           : PLNumberFormatter::decimalFormatter().stringFromNumber(value.toDouble());
        case PLCustomCellType::Flag:
            return resourceYesNo(value.toBool());
        default:
            return {};
        }
    }
    switch (*field) {
    case R::Guid:
        return guid();
    case R::Uid:
        return QString::number(uid());
    case R::Id:
        return QString::number(resourceId());
    case R::Name:
        return m_name.isNull() ? QString() : m_name;
    case R::Initials:
        return m_initials.isNull() ? QString() : m_initials;
    case R::MaterialLabel:
        return m_materialLabel.isNull() ? QString() : m_materialLabel;
    case R::Code:
        return m_code.isNull() ? QString() : m_code;
    case R::Group:
        return group().isNull() ? QString() : group();
    case R::EmailAddress:
        return m_emailAddress.isNull() ? QString() : m_emailAddress;
    case R::Notes:
        return notes();
    case R::Type:
        return localizedResourceTypeString();
    case R::AccrueAt:
        return localizedCostAccrualTypeString();
    case R::OverAllocated:
        return resourceYesNo(m_overAllocated);
    case R::MaxUnits:
        // Rounded: 29 % is held as 0.28999...
        return QString::number(std::llround(m_maxUnits * 100.0));
    // Scaled and rounded like the maximum units: 1.5 gives "150", without a percent sign, while
    // PercentWorkComplete below adds one.
    case R::PeakUnits:
        return QString::number(std::llround(peakUnits() * 100.0));
    case R::PercentWorkComplete:
        return QString::number(m_percentWorkComplete) + QLatin1Char('%');
    case R::Start:
        return longDate(m_start);
    case R::Finish:
        return longDate(m_finish);
    case R::Work:
        return work(m_work);
    case R::ActualWork:
        return work(m_actualWork);
    case R::BaseWork:
        return work(baseWork());
    case R::RegularWork:
        return work(regularWork());
    case R::RemainingWork:
        return work(remainingWork());
    case R::OvertimeWork:
        return work(m_overtimeWork);
    case R::ActualOvertimeWork:
        return work(m_actualOvertimeWork);
    case R::RemainingOvertimeWork:
        return work(remainingOvertimeWork());
    case R::WorkVariance:
        return work(workVariance());
    // Each rate is written in its own stored format, and the resource type goes along because it
    // takes part in the formatting.
    case R::StandardRate:
        return rateStringValueWithRate(m_standardRate, m_standardRateFormat, m_type, project);
    case R::OvertimeRate:
        return rateStringValueWithRate(m_overtimeRate, m_overtimeRateFormat, m_type, project);
    case R::Cost:
        return currency(m_cost);
    case R::ActualCost:
        return currency(m_actualCost);
    case R::BaseCost:
        return currency(baseCost());
    case R::RemainingCost:
        return currency(remainingCost());
    case R::OvertimeCost:
        return currency(m_overtimeCost);
    case R::ActualOvertimeCost:
        return currency(m_actualOvertimeCost);
    case R::RemainingOvertimeCost:
        return currency(remainingOvertimeCost());
    case R::CostPerUse:
        return currency(m_costPerUse);
    case R::CostVariance:
        return currency(costVariance());
    case R::ACWP:
        return currency(acwp());
    case R::BCWP:
        return currency(bcwp());
    case R::BCWS:
        return currency(bcws());
    case R::CV:
        return currency(cv());
    case R::SV:
        return currency(sv());
    case R::VAC:
        return currency(vac());
    // Fields without a case above, such as Calendar, Image or Tags, have no text form here.
    default:
        return {};
    }
}

// Returns true when the text was accepted, even if it equals the present value, and false when the
// column is unknown, has no reader or can't take the text. Each refusal comes before the field is
// written.
bool PLResource::setStringValue(const QString& value, const QString& forColumn, const PLTextReadOptions& options)
{
    (void)options;
    const QString column = resourceColumnForIdentifier(forColumn);
    const PLResourceField* field = resourceFieldForColumn(column);
    if (!field) {
        if (!isResourceCustomColumn(column))
            return false;
        // A null string clears the custom value, while an empty but non-null string is stored as
        // an empty text. The text isn't converted to the column's cell type.
        setCustomColumnValue(value.isNull() ? QVariant() : QVariant(value), column);
        return true;
    }
    PLProject* project = this->project();
    // Imported text without a number, or with a negative one, is no work: the field stays as it was.
    const auto readWork = [&value, project, this](double* minutes) {
        if (!resourceTextHasDigits(value))
            return false;
        // Text with a letter goes to the parser that knows units. A bare number is taken as
        // minutes directly, so "480" is stored as 480.
        if (resourceTextHasLetters(value))
            *minutes = workFromStringValue(value, project, this);
        else if (!scanLocalizedDoubleValue(value, minutes))
            return false;
        // The number may already be in the caller's variable when this fails, but the caller then
        // returns before any setter runs.
        return std::isfinite(*minutes) && *minutes >= 0;
    };
    double number = 0;
    int64_t integer = 0;
    switch (*field) {
    case R::Name:
        // The project may alter the name to make it valid. Whether the row counts as blank is
        // decided by the text as given, not by the altered name.
        setName(project ? project->validResourceNameWithName(value) : value);
        m_isNull = value.isEmpty();
        return true;
    case R::Type: {
        int32_t named = 0;
        // A localized type name is tried first, then a number with the limits 0 and 2, which is
        // cast directly to the type.
        if (resourceTypeFromLocalizedName(value, &named))
            integer = named;
        else if (!scanIntegerInRange(value, &integer, 0, 2))
            return false;
        // The type a resource has already is read, and needs no clean-up.
        const PLResourceType type = PLResourceType(integer);
        if (type == m_type)
            return true;
        setType(type);
        cleanUpImportedType();
        return true;
    }
    case R::Initials:
        m_initials = value;
        return true;
    case R::MaterialLabel:
        m_materialLabel = value;
        return true;
    case R::Code:
        m_code = value;
        return true;
    case R::Group:
        setGroup(value);
        return true;
    case R::EmailAddress:
        m_emailAddress = value;
        return true;
    case R::Notes:
        setNotes(value);
        return true;
    case R::MaxUnits:
        // The text is a percentage and the member a factor: "150" becomes 1.5, which
        // stringValueForColumn writes as 150 again.
        if (!scanDoubleInRange(value, &number, 0, 1000000))
            return false;
        setMaxUnits(std::max(number / 100.0, 0.0));
        return true;
    case R::AccrueAt: {
        int32_t named = 0;
        // A number is the enumeration's own value here, from 1 to 3. applyFieldValue differs: it
        // takes a position counted from 0 and adds 1.
        if (costAccrualFromLocalizedName(value, &named))
            integer = named;
        else if (!scanIntegerInRange(value, &integer, 1, 3))
            return false;
        setAccrueAt(PLCostAccrual(integer));
        return true;
    }
    case R::Work:
    case R::ActualWork:
    case R::BaseWork:
    case R::OvertimeWork:
    case R::ActualOvertimeWork:
        // The five work fields share one reader, and the chain below only picks the setter, so a
        // new case in this group needs its own branch or it ends in the last one.
        if (!readWork(&number))
            return false;
        if (*field == R::Work)
            setWork(number);
        else if (*field == R::ActualWork)
            setActualWork(number);
        else if (*field == R::BaseWork)
            setBaseWork(number);
        else if (*field == R::OvertimeWork)
            setOvertimeWork(number);
        else
            setActualOvertimeWork(number);
        return true;
    case R::PercentWorkComplete:
        // Percentages outside 0 to 100 would enter the schedule unchecked.
        if (!scanIntegerInRange(value, &integer, 0, 100))
            return false;
        setPercentWorkComplete(integer);
        return true;
    case R::StandardRate:
    case R::OvertimeRate: {
        const bool standard = *field == R::StandardRate;
        double& storedRate = standard ? m_standardRate : m_overtimeRate;
        PLRateFormat& storedFormat = standard ? m_standardRateFormat : m_overtimeRateFormat;
        // A rate without a unit is read in the resource's present format, as a typed one is.
        PLRateFormat format = storedFormat;
        if (!resourceTextHasDigits(value))
            return false;
        // The parser may change the format to the unit in the text. It works on a local copy, so a
        // refused rate leaves both the stored rate and its format untouched.
        const double rate = rateFromStringValue(value, &format, m_type, project);
        if (!std::isfinite(rate) || rate < 0)
            return false;
        // Rate and format are stored together, since the number is only meaningful with the unit
        // it is shown in.
        storedRate = rate;
        storedFormat = format;
        return true;
    }
    case R::CostPerUse:
    case R::BaseCost:
        if (!scanLocalizedDoubleValue(value, &number) || !std::isfinite(number))
            return false;
        if (*field == R::CostPerUse)
            setCostPerUse(number);
        else
            setBaseCost(number);
        return true;
    // Several fields can be written as text but not read, among them Start, Finish, Cost and
    // RemainingWork.
    default:
        return false;
    }
}

// Must run after setType, since it goes by the new m_type. It is called only on a real change of
// type; for a repeated non-work type it would reset units and overtime rate again.
void PLResource::cleanUpImportedType()
{
    if (m_type == PLResourceType::Work) {
        m_materialLabel.clear();
        return;
    }
    // From here on the resource is material or cost. Units go back to 1.0, which is 100 percent,
    // and the overtime rate to zero; the standard rate keeps its amount and loses only its time
    // unit.
    m_emailAddress.clear();
    m_maxUnits = 1.0;
    m_standardRateFormat = PLRateFormat::WithoutTimeUnit;
    m_overtimeRate = 0;
    m_overtimeRateFormat = PLRateFormat::WithoutTimeUnit;
    rebuildCalendar();
    // A material resource keeps its label; a cost resource has no use for one.
    if (m_type == PLResourceType::Cost)
        m_materialLabel.clear();
}
