// The resource in the keyed archive of the native project file.

#include "foundation/PLArchiveDecodingContext.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLImage.h"
#include "foundation/PLStringExtensions.h"
#include "model/archive/PLEntryArchive.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/resources/PLResourceAvailabilityItem.h"
#include "model/resources/PLResourceCostRateTableItem.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLScopedSwitches.h"
#include "styles/PLColor.h"

#include <algorithm>
#include <array>

namespace {

// Must stay above 32: initWithCoder sends records up to that version to the early layout, which
// reads fewer fields and other number widths.
constexpr int64_t ResourceSaveVersion = 33;

// The position in this array is the cost rate table's index, for writing and for both readers.
// Reordering the keys would load existing files' tables into the wrong places.
const std::array<QString, PLResource::NumberOfCostRateTables> CostRateTableKeys = {
    QStringLiteral("PLResourceCostRateTableA"),
    QStringLiteral("PLResourceCostRateTableB"),
    QStringLiteral("PLResourceCostRateTableC"),
    QStringLiteral("PLResourceCostRateTableD"),
    QStringLiteral("PLResourceCostRateTableE"),
};

} // namespace

void PLResource::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLResource>(className());
}

// Writes the present layout, which initWithCoder reads back key by key. Assignments are not part
// of the record, and the resource's UID is not read back from it either, so a change to a key or
// number width here needs the matching change in the reader.
void PLResource::encodeWithCoder(PLArchiveWriter& coder) const
{
    encodeEntryIdentity(*this, coder, className(), ResourceSaveVersion);
    coder.encodeObject(stringObject(m_name), QStringLiteral("PLResourceName"));
    coder.encodeObject(stringObject(m_initials), QStringLiteral("PLResourceInitials"));
    coder.encodeObject(stringObject(m_materialLabel), QStringLiteral("PLResourceMaterialLabel"));
    coder.encodeObject(stringObject(m_code), QStringLiteral("PLResourceCode"));
    coder.encodeObject(stringObject(m_emailAddress), QStringLiteral("PLResourceEmailAddress"));
    coder.encodeObject(stringObject(m_group), QStringLiteral("PLResourceGroup"));
    coder.encodeObject(stringObject(m_phone), QStringLiteral("PLResourcePhone"));
    coder.encodeObject(stringObject(m_state), QStringLiteral("PLResourceState"));
    coder.encodeObject(stringObject(m_country), QStringLiteral("PLResourceCountry"));
    coder.encodeObject(stringObject(m_zip), QStringLiteral("PLResourceZip"));
    coder.encodeObject(stringObject(m_city), QStringLiteral("PLResourceCity"));
    coder.encodeObject(stringObject(m_street), QStringLiteral("PLResourceStreet"));
    coder.encodeObject(notes(), QStringLiteral("PLResourceNotes"));
    coder.encodeObject(image(), QStringLiteral("PLResourceImage"));
    // The calendar is stored as an object, where records before version 31 held an index into the
    // project's calendars.
    coder.encodeObject(m_calendar, QStringLiteral("PLResourceCalendar"));
    coder.encodeObject(m_timephasedData, QStringLiteral("PLResourceTimephasedData"));
    encodeBaselines(*this, coder, QStringLiteral("PLResourceBaselines"));
    coder.encodeInteger(storedValue(m_durationFormat), QStringLiteral("PLResourceDurationFormat"));
    coder.encodeObjects(m_availability, QStringLiteral("PLResourceAvailability"));
    for (int64_t index = 0; index < NumberOfCostRateTables; ++index)
        coder.encodeObjects(m_costRateTables[size_t(index)], CostRateTableKeys[size_t(index)]);
    encodeEntryDictionaries(*this, coder, className(), true);
    coder.encodeInt32(storedValue(m_type), QStringLiteral("PLResourceType"));
    coder.encodeBool(m_isNull, QStringLiteral("PLResourceIsNull"));
    coder.encodeDouble(m_maxUnits, QStringLiteral("PLResourceMaxUnits"));
    coder.encodeDouble(m_peakUnits, QStringLiteral("PLResourcePeakUnits"));
    coder.encodeBool(m_overAllocated, QStringLiteral("PLResourceOverAllocated"));
    coder.encodeInt64(m_start, QStringLiteral("PLResourceStart"));
    coder.encodeInt64(m_finish, QStringLiteral("PLResourceFinish"));
    coder.encodeInt32(storedValue(m_accrueAt), QStringLiteral("PLResourceAccrueAt"));
    // The four totals are matched by position, and decodeArchivedFields lists its members in this
    // same order. As all have one type, a swapped pair would compile and exchange the values
    // unnoticed.
    encodeWorkTotals(coder, className(), { m_work, m_actualWork, m_overtimeWork, m_actualOvertimeWork });
    coder.encodeInteger(m_percentWorkComplete, QStringLiteral("PLResourcePercentWorkComplete"));
    coder.encodeDouble(m_standardRate, QStringLiteral("PLResourceStandardRate"));
    coder.encodeDouble(m_overtimeRate, QStringLiteral("PLResourceOvertimeRate"));
    coder.encodeInt32(storedValue(m_standardRateFormat), QStringLiteral("PLResourceStandardRateFormat"));
    coder.encodeInt32(storedValue(m_overtimeRateFormat), QStringLiteral("PLResourceOvertimeRateFormat"));
    encodeCostTotals(coder, className(), { m_cost, m_actualCost, m_overtimeCost, m_actualOvertimeCost });
    coder.encodeDouble(m_costPerUse, QStringLiteral("PLResourceCostPerUse"));
    coder.encodeObjects(m_tags, QStringLiteral("PLResourceTags"));
    coder.encodeBool(m_generic, QStringLiteral("PLResourceGeneric"));
    coder.encodeBool(m_budget, QStringLiteral("PLResourceBudget"));
}

// Reads the record in an order that matters: project and UID first, since the early layout uses
// both, then the plain fields, then the objects that take this resource as their parent, and last
// the adjustments that depend on the type.
bool PLResource::initWithCoder(PLArchiveReader& coder)
{
    PLArchiveDecodingContext* context = PLArchiveDecodingContext::fromCoder(coder);
    // Without a decoding context there is no project, and the record is treated as an ordinary
    // one, not as a template.
    PLProject* owner = context ? context->project() : nullptr;
    const bool isTemplate = context && context->isTemplate();
    // Lives until the method returns, so it covers the setters called below and the early-layout
    // branch as well.
    PLQuietScope quiet(*this, PLSwitchesOnAtEnd {});
    const int64_t version = coder.decodeInteger(QStringLiteral("PLResourceSaveVersion"));
    setProject(owner);
    // The UID is a fresh one from the project, not a value of the record; without a project it is
    // 0. It has to be set before the branch below, where an early record may build its calendar's
    // name from it.
    PLEntry::setUid(owner ? int64_t(owner->newResourceUID()) : 0);
    if (version <= 32) {
        initPre3ResourceWithCoder(coder, version);
        return true;
    }

    decodeEntryIdentity(*this, coder, QStringLiteral("PLResourceGuid"), isTemplate);
    // Units are stored as factors in this layout, so they are divided by 1.
    decodeArchivedFields(coder, PLArchivedNumbers::Current, 1.0);
    // Brackets stand for parentheses: a resources text keeps units in parentheses after the name.
    if (m_name.contains(QLatin1Char('(')) || m_name.contains(QLatin1Char(')')))
        m_name.replace(QLatin1Char('('), QLatin1Char('[')).replace(QLatin1Char(')'), QLatin1Char(']'));
    decodeTexts(coder,
        { { "PLResourcePhone", &m_phone }, { "PLResourceState", &m_state }, { "PLResourceCountry", &m_country },
            { "PLResourceZip", &m_zip }, { "PLResourceCity", &m_city }, { "PLResourceStreet", &m_street } });
    setNotes(decodeNotes(coder, QStringLiteral("PLResourceNotes")));
    setImage(codingObject<PLImage>(coder.decodeObject(QStringLiteral("PLResourceImage"))));

    const int64_t durationFormat = coder.decodeInteger(QStringLiteral("PLResourceDurationFormat"));
    m_durationFormat = durationFormatFromStored(durationFormat, PLDurationFormat::Days);

    // When the record holds no usable calendar, the one the resource already has is kept, and
    // adoptCalendar then works on whichever of the two is in place.
    if (auto calendar = codingObject<PLCalendar>(coder.decodeObject(QStringLiteral("PLResourceCalendar"))))
        m_calendar = calendar;
    adoptCalendar();

    // Items of another class are skipped, so one damaged element does not cost the rest of the
    // list.
    m_availability
        = decodeObjectsLeniently<PLResourceAvailabilityItem>(coder, QStringLiteral("PLResourceAvailability"));
    for (int64_t index = 0; index < NumberOfCostRateTables; ++index) {
        PLCostRateTable table
            = decodeObjectsLeniently<PLResourceCostRateTableItem>(coder, CostRateTableKeys[size_t(index)]);
        // A table is never empty: the cost calculation reads its effective row.
        if (table.isEmpty())
            table.append(PLResourceCostRateTableItem::costRateTableItem());
        m_costRateTables[size_t(index)] = table;
    }
    // The record carries no assignments, so the list starts empty.
    m_assignments.clear();

    decodeEntryDictionaries(*this, coder, className(), true);

    m_tags.clear();
    for (const QVariant& color : coder.decodeArray(QStringLiteral("PLResourceTags"))) {
        // Values that give no colour are left out, so the resource may come back with fewer tags
        // than were stored.
        if (auto tag = PLColor::colorWithColor(color))
            m_tags.append(tag);
    }
    m_generic = coder.decodeBool(QStringLiteral("PLResourceGeneric"));
    m_budget = coder.decodeBool(QStringLiteral("PLResourceBudget"));

    // Afterwards the resource has timephased data in either case: the decoded object is attached
    // to this resource, or a new one is created with it as parent.
    m_timephasedData = codingObject<PLTimephasedData>(coder.decodeObject(QStringLiteral("PLResourceTimephasedData")));
    if (m_timephasedData)
        m_timephasedData->adoptAfterDecoding(this);
    else
        m_timephasedData = PLTimephasedData::createWithParent(this);

    // For a template the stored baselines are not read, in line with its new GUID: what was
    // recorded for the original does not carry over.
    if (isTemplate)
        resetBaselines();
    else
        decodeBaselines(coder, QStringLiteral("PLResourceBaselines"), *this);

    // Cell formats of older files stay until the project's style catalogue turns them into styles.
    switch (m_type) {
    // From here on, fields that do not fit the type are reset, whatever the record held. A
    // material resource stored with 3.0 maximum units gets 1.0 and loses its email address, but
    // keeps its material label.
    case PLResourceType::Material:
        m_emailAddress.clear();
        m_maxUnits = 1.0;
        break;
    // A cost resource loses the material label too.
    case PLResourceType::Cost:
        m_materialLabel.clear();
        m_emailAddress.clear();
        m_maxUnits = 1.0;
        break;
    // A work resource keeps its email address and stored maximum units; only the material label
    // goes.
    case PLResourceType::Work:
        m_materialLabel.clear();
        break;
    }
    return true;
}

// Reads records up to version 32. It relies on initWithCoder having set the project and UID, and
// fills what the early layout lacks with defaults. Phone and address fields are not read here.
void PLResource::initPre3ResourceWithCoder(PLArchiveReader& coder, int64_t version)
{
    PLProject* owner = project();
    decodeEarlyEntry(*this, coder, className());
    // Up to version 29 the units were percentages.
    decodeArchivedFields(coder, PLArchivedNumbers::Early, version <= 29 ? 100.0 : 1.0);
    m_budget = false;
    m_tags.clear();

    // From version 31 the calendar is an object. Before that it is an index into the project's
    // calendars, which can be resolved only when there is a project.
    if (version >= 31) {
        if (auto calendar = codingObject<PLCalendar>(coder.decodeObject(QStringLiteral("PLResourceCalendar"))))
            m_calendar = calendar;
    } else {
        const std::shared_ptr<PLCalendar> base
            = owner ? owner->calendarAtIndex(coder.decodeInt32(QStringLiteral("PLResourceCalendar"))) : nullptr;
        // The indexed calendar serves as a base from which the resource gets its own, named after
        // its UID, such as "ResourceCal7". If the index finds nothing, the present calendar stays.
        if (base)
            m_calendar = PLCalendar::createWithBaseCalendar(base, QStringLiteral("ResourceCal%1").arg(uid()));
    }
    adoptCalendar();

    for (int64_t index = 0; index < NumberOfCostRateTables; ++index) {
        PLCostRateTable table
            = decodeObjectsLeniently<PLResourceCostRateTableItem>(coder, CostRateTableKeys[size_t(index)]);
        // An empty table gets one default row, as in the present layout. The first table is stored
        // before updateCostRateTable is called, so that the call finds the row in place; the other
        // tables keep the default as it is.
        if (table.isEmpty()) {
            table.append(PLResourceCostRateTableItem::costRateTableItem());
            m_costRateTables[size_t(index)] = table;
            if (index == 0)
                updateCostRateTable();
            continue;
        }
        // Rows are put in the order given by compare, and rows that compare equal keep their order
        // from the file. The present layout skips this step and takes the rows as stored.
        std::stable_sort(
            table.begin(), table.end(), [](const auto& left, const auto& right) { return left->compare(*right) < 0; });
        m_costRateTables[size_t(index)] = table;
    }
    m_timephasedData = PLTimephasedData::createWithParent(this);
    // Start and finish become the dates of the first baseline, so this must come after
    // decodeArchivedFields has read them.
    decodeEarlyBaselines(coder, className(), *this, m_start, m_finish);
    m_availability.clear();
    m_assignments.clear();
    m_durationFormat = PLDurationFormat::Days;
}

// Reads the fields both layouts share. The caller chooses the number width through numbers and the
// divisor for units through unitScale, so the same checks apply to old and new records.
void PLResource::decodeArchivedFields(PLArchiveReader& coder, PLArchivedNumbers numbers, double unitScale)
{
    decodeTexts(coder,
        { { "PLResourceName", &m_name }, { "PLResourceInitials", &m_initials },
            { "PLResourceMaterialLabel", &m_materialLabel }, { "PLResourceCode", &m_code },
            { "PLResourceEmailAddress", &m_emailAddress }, { "PLResourceGroup", &m_group } });
    decodeFlags(coder, { { "PLResourceIsNull", &m_isNull }, { "PLResourceOverAllocated", &m_overAllocated } });
    // Only a resource without a name is a blank row; copies of earlier versions stored named ones as blank.
    m_isNull = m_isNull && m_name.isEmpty();
    decodeDates(coder, { { "PLResourceStart", &m_start }, { "PLResourceFinish", &m_finish } });
    // An unknown type becomes Work, which also decides which fields initWithCoder clears at its
    // end.
    m_type = enumFromStored(coder.decodeInt32(QStringLiteral("PLResourceType")), PLResourceType::Work);
    // With a scale of 100, a stored 250 becomes 2.5 units. The check follows the division, and a
    // negative or non-finite result becomes 0.
    m_maxUnits = nonNegativeOrZero(decodeAmount(coder, QStringLiteral("PLResourceMaxUnits"), numbers) / unitScale);
    m_peakUnits = nonNegativeOrZero(decodeAmount(coder, QStringLiteral("PLResourcePeakUnits"), numbers) / unitScale);
    m_accrueAt = enumFromStored(coder.decodeInt32(QStringLiteral("PLResourceAccrueAt")), PLCostAccrual::Prorated);
    // Clamped to the range 0 to 100: a stored 130 reads as 100 and -5 as 0.
    m_percentWorkComplete
        = checkedPercent(decodeWholeNumber(coder, QStringLiteral("PLResourcePercentWorkComplete"), numbers));
    m_standardRate = finiteOrZero(decodeAmount(coder, QStringLiteral("PLResourceStandardRate"), numbers));
    m_overtimeRate = finiteOrZero(decodeAmount(coder, QStringLiteral("PLResourceOvertimeRate"), numbers));
    m_standardRateFormat = rateFormatFromStored(coder.decodeInt32(QStringLiteral("PLResourceStandardRateFormat")));
    m_overtimeRateFormat = rateFormatFromStored(coder.decodeInt32(QStringLiteral("PLResourceOvertimeRateFormat")));
    // The pointers must stand in the order in which encodeWithCoder passes the values: work,
    // actual work, overtime work, actual overtime work. The cost totals below follow the same
    // pattern.
    decodeWorkTotals(coder, className(), numbers, { &m_work, &m_actualWork, &m_overtimeWork, &m_actualOvertimeWork });
    decodeCostTotals(coder, className(), numbers, { &m_cost, &m_actualCost, &m_overtimeCost, &m_actualOvertimeCost });
    m_costPerUse = finiteOrZero(decodeAmount(coder, QStringLiteral("PLResourceCostPerUse"), numbers));
}
