// The resource in the keyed archive of the native project file.

#include "foundation/PLArchiveDecodingContext.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLImage.h"
#include "foundation/PLStringExtensions.h"
#include "model/PLEntryArchive.h"
#include "model/PLProject.h"
#include "model/PLResource.h"
#include "model/PLResourceAvailabilityItem.h"
#include "model/PLResourceBaseline.h"
#include "model/PLResourceCostRateTableItem.h"
#include "model/PLTimephasedData.h"
#include "platform/PLArchiveClassRegistry.h"

#include <algorithm>
#include <array>

namespace {

// Written into each archived resource. On reading, versions up to 32 take the separate path of
// initPre3ResourceWithCoder, so this number must stay above 32 for the current layout.
constexpr int64_t ResourceSaveVersion = 33;

QString key(const char* name)
{
    return QLatin1String(name);
}

// The position in this array ties a cost rate table to its key, for writing and for both ways of
// reading. Reordering the entries would exchange the tables of existing files.
const std::array<QString, PLResource::NumberOfCostRateTables> CostRateTableKeys = {
    QStringLiteral("PLResourceCostRateTableA"),
    QStringLiteral("PLResourceCostRateTableB"),
    QStringLiteral("PLResourceCostRateTableC"),
    QStringLiteral("PLResourceCostRateTableD"),
    QStringLiteral("PLResourceCostRateTableE"),
};

// Passed as a factory to the baseline helpers, so that the shared code creates baselines of the
// resource kind.
std::shared_ptr<PLBaseline> newResourceBaseline()
{
    return std::make_shared<PLResourceBaseline>();
}

} // namespace

void PLResource::registerArchiveClass()
{
    // The registered name is the same className() that is passed along when the entry dictionaries
    // are written and read.
    PLArchiveClassRegistry::registerClass<PLResource>(className());
}

// Writes the state under the keys that initWithCoder reads, so a key or its number type must
// change in both places together. The assignments are not written from here, and the reader starts
// with an empty list.
void PLResource::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInteger(ResourceSaveVersion, key("PLResourceSaveVersion"));
    coder.encodeObject(stringObject(guid()), key("PLResourceGuid"));
    encodeICalIdentifiers(*this, coder);
    coder.encodeObject(stringObject(m_name), key("PLResourceName"));
    coder.encodeObject(stringObject(m_initials), key("PLResourceInitials"));
    coder.encodeObject(stringObject(m_materialLabel), key("PLResourceMaterialLabel"));
    coder.encodeObject(stringObject(m_code), key("PLResourceCode"));
    coder.encodeObject(stringObject(m_emailAddress), key("PLResourceEmailAddress"));
    coder.encodeObject(stringObject(m_group), key("PLResourceGroup"));
    coder.encodeObject(stringObject(m_phone), key("PLResourcePhone"));
    coder.encodeObject(stringObject(m_state), key("PLResourceState"));
    coder.encodeObject(stringObject(m_country), key("PLResourceCountry"));
    coder.encodeObject(stringObject(m_zip), key("PLResourceZip"));
    coder.encodeObject(stringObject(m_city), key("PLResourceCity"));
    coder.encodeObject(stringObject(m_street), key("PLResourceStreet"));
    coder.encodeObject(notes(), key("PLResourceNotes"));
    coder.encodeObject(image(), key("PLResourceImage"));
    coder.encodeObject(m_calendar, key("PLResourceCalendar"));
    coder.encodeObject(m_timephasedData, key("PLResourceTimephasedData"));
    coder.encodeObjects(m_baselines, key("PLResourceBaselines"));
    coder.encodeInteger(m_durationFormat, key("PLResourceDurationFormat"));
    coder.encodeObjects(m_availability, key("PLResourceAvailability"));
    // All tables are written, each under its own key, including any that are empty; the reader
    // fills those with a default row.
    for (int64_t index = 0; index < NumberOfCostRateTables; ++index)
        coder.encodeObjects(m_costRateTables[size_t(index)], CostRateTableKeys[size_t(index)]);
    encodeEntryDictionaries(*this, coder, className(), true);
    // Enumerations are stored as 32-bit numbers through storedValue and come back through
    // enumFromStored or rateFormatFromStored.
    coder.encodeInt32(storedValue(m_type), key("PLResourceType"));
    coder.encodeBool(m_isNull, key("PLResourceIsNull"));
    coder.encodeDouble(m_maxUnits, key("PLResourceMaxUnits"));
    coder.encodeDouble(m_peakUnits, key("PLResourcePeakUnits"));
    coder.encodeBool(m_overAllocated, key("PLResourceOverAllocated"));
    coder.encodeInt64(m_start, key("PLResourceStart"));
    coder.encodeInt64(m_finish, key("PLResourceFinish"));
    coder.encodeInt32(storedValue(m_accrueAt), key("PLResourceAccrueAt"));
    coder.encodeDouble(m_work, key("PLResourceWork"));
    coder.encodeDouble(m_actualWork, key("PLResourceActualWork"));
    coder.encodeDouble(m_overtimeWork, key("PLResourceOvertimeWork"));
    coder.encodeDouble(m_actualOvertimeWork, key("PLResourceActualOvertimeWork"));
    coder.encodeInteger(m_percentWorkComplete, key("PLResourcePercentWorkComplete"));
    coder.encodeDouble(m_standardRate, key("PLResourceStandardRate"));
    coder.encodeDouble(m_overtimeRate, key("PLResourceOvertimeRate"));
    coder.encodeInt32(storedValue(m_standardRateFormat), key("PLResourceStandardRateFormat"));
    coder.encodeInt32(storedValue(m_overtimeRateFormat), key("PLResourceOvertimeRateFormat"));
    coder.encodeDouble(m_cost, key("PLResourceCost"));
    coder.encodeDouble(m_actualCost, key("PLResourceActualCost"));
    coder.encodeDouble(m_overtimeCost, key("PLResourceOvertimeCost"));
    coder.encodeDouble(m_actualOvertimeCost, key("PLResourceActualOvertimeCost"));
    coder.encodeDouble(m_costPerUse, key("PLResourceCostPerUse"));
    coder.encodeObject(m_tags, key("PLResourceTags"));
    coder.encodeBool(m_generic, key("PLResourceGeneric"));
    coder.encodeBool(m_budget, key("PLResourceBudget"));
}

// Fills a new resource from the archive. The project and UID are set first, then the version
// chooses between the old layout and the current one. In the current layout the plain fields come
// before the type-dependent cleanup at the end, which overwrites some of them. It returns true on
// both paths, replacing unusable values with defaults instead of failing.
bool PLResource::initWithCoder(PLArchiveReader& coder)
{
    PLArchiveDecodingContext* context = PLArchiveDecodingContext::fromCoder(coder);
    // Without a decoding context the resource has no project and is not treated as part of a
    // template.
    PLProject* owner = context ? context->project() : nullptr;
    const bool isTemplate = context && context->isTemplate();
    // Undo and notifications stay off while the setters run, so that loading does not count as
    // editing. Both exits must switch them on again.
    setRegisterUndo(false);
    setNotify(false);
    const int64_t version = coder.decodeInteger(key("PLResourceSaveVersion"));
    setProject(owner);
    // The UID is drawn anew from the project on each load, or is 0 without a project.
    PLEntry::setUid(owner ? int64_t(owner->newResourceUID()) : 0);
    // The project and UID must be in place before this call, because the old layout asks the
    // project for a calendar and builds the calendar's name from the UID.
    if (version <= 32) {
        initPre3ResourceWithCoder(coder, version);
        setRegisterUndo(true);
        setNotify(true);
        return true;
    }

    decodeEntryIdentity(*this, coder, key("PLResourceGuid"), isTemplate);
    // For example, "Crane (large)" is loaded as "Crane [large]".
    m_name = coder.decodeString(key("PLResourceName"));
    // Brackets stand for parentheses: a resources text keeps units in parentheses after the name.
    if (m_name.contains(QLatin1Char('(')) || m_name.contains(QLatin1Char(')')))
        m_name.replace(QLatin1Char('('), QLatin1Char('[')).replace(QLatin1Char(')'), QLatin1Char(']'));
    m_initials = coder.decodeString(key("PLResourceInitials"));
    m_materialLabel = coder.decodeString(key("PLResourceMaterialLabel"));
    m_code = coder.decodeString(key("PLResourceCode"));
    m_emailAddress = coder.decodeString(key("PLResourceEmailAddress"));
    m_group = coder.decodeString(key("PLResourceGroup"));
    m_phone = coder.decodeString(key("PLResourcePhone"));
    m_state = coder.decodeString(key("PLResourceState"));
    m_country = coder.decodeString(key("PLResourceCountry"));
    m_zip = coder.decodeString(key("PLResourceZip"));
    m_city = coder.decodeString(key("PLResourceCity"));
    m_street = coder.decodeString(key("PLResourceStreet"));
    setNotes(decodeNotes(coder, key("PLResourceNotes")));
    setImage(codingObject<PLImage>(coder.decodeObject(key("PLResourceImage"))));

    const int64_t durationFormat = coder.decodeInteger(key("PLResourceDurationFormat"));
    // Formats 1 to 53 are kept, and anything else becomes 7: 0 and 54 both turn into 7. The range
    // is tested on the 64-bit number, so a huge value cannot be cut down to a valid-looking one by
    // the conversion.
    m_durationFormat = durationFormat < 1 || durationFormat > 53 ? 7 : int32_t(durationFormat);

    // An archive without a usable calendar leaves m_calendar as it was; adoptCalendar runs in
    // either case.
    if (auto calendar = codingObject<PLCalendar>(coder.decodeObject(key("PLResourceCalendar"))))
        m_calendar = calendar;
    adoptCalendar();

    m_availability = decodeObjectsLeniently<PLResourceAvailabilityItem>(coder, key("PLResourceAvailability"));
    for (int64_t index = 0; index < NumberOfCostRateTables; ++index) {
        // The table is completed as a local copy and then stored, so the member receives it with
        // at least one row.
        PLCostRateTable table
            = decodeObjectsLeniently<PLResourceCostRateTableItem>(coder, CostRateTableKeys[size_t(index)]);
        // A table is never empty: the cost calculation reads its effective row.
        if (table.isEmpty())
            table.append(PLResourceCostRateTableItem::costRateTableItem());
        m_costRateTables[size_t(index)] = table;
    }
    // The resource begins without assignments, as its own archive holds none.
    m_assignments.clear();

    // The class name and the flag must match those given to encodeEntryDictionaries.
    decodeEntryDictionaries(*this, coder, className(), true);

    // The type has to be read before the switch at the end, which decides by it which fields are
    // emptied.
    m_type = enumFromStored(coder.decodeInt32(key("PLResourceType")), PLResourceType::Work);
    m_isNull = coder.decodeBool(key("PLResourceIsNull"));
    m_maxUnits = nonNegativeOrZero(coder.decodeDouble(key("PLResourceMaxUnits")));
    m_peakUnits = nonNegativeOrZero(coder.decodeDouble(key("PLResourcePeakUnits")));
    m_overAllocated = coder.decodeBool(key("PLResourceOverAllocated"));
    m_start = coder.decodeInt64(key("PLResourceStart"));
    m_finish = coder.decodeInt64(key("PLResourceFinish"));
    m_accrueAt = enumFromStored(coder.decodeInt32(key("PLResourceAccrueAt")), PLCostAccrual::Prorated);
    m_work = nonNegativeOrZero(coder.decodeDouble(key("PLResourceWork")));
    m_actualWork = nonNegativeOrZero(coder.decodeDouble(key("PLResourceActualWork")));
    m_overtimeWork = nonNegativeOrZero(coder.decodeDouble(key("PLResourceOvertimeWork")));
    m_actualOvertimeWork = nonNegativeOrZero(coder.decodeDouble(key("PLResourceActualOvertimeWork")));
    m_percentWorkComplete = checkedPercent(coder.decodeInteger(key("PLResourcePercentWorkComplete")));
    // Rates, cost, actual cost and cost per use go through finiteOrZero, whereas work and overtime
    // costs go through nonNegativeOrZero. The old layout makes the same distinction.
    m_standardRate = finiteOrZero(coder.decodeDouble(key("PLResourceStandardRate")));
    m_overtimeRate = finiteOrZero(coder.decodeDouble(key("PLResourceOvertimeRate")));
    m_standardRateFormat = rateFormatFromStored(coder.decodeInt32(key("PLResourceStandardRateFormat")));
    m_overtimeRateFormat = rateFormatFromStored(coder.decodeInt32(key("PLResourceOvertimeRateFormat")));
    m_cost = finiteOrZero(coder.decodeDouble(key("PLResourceCost")));
    m_actualCost = finiteOrZero(coder.decodeDouble(key("PLResourceActualCost")));
    m_overtimeCost = nonNegativeOrZero(coder.decodeDouble(key("PLResourceOvertimeCost")));
    m_actualOvertimeCost = nonNegativeOrZero(coder.decodeDouble(key("PLResourceActualOvertimeCost")));
    m_costPerUse = finiteOrZero(coder.decodeDouble(key("PLResourceCostPerUse")));
    m_tags = decodeStringList(coder, key("PLResourceTags"));
    m_generic = coder.decodeBool(key("PLResourceGeneric"));
    m_budget = coder.decodeBool(key("PLResourceBudget"));

    // Decoded timephased data must be given this resource as its parent. If there is none, a new
    // object is created with that parent, so both branches leave the data tied to the resource.
    m_timephasedData = codingObject<PLTimephasedData>(coder.decodeObject(key("PLResourceTimephasedData")));
    if (m_timephasedData)
        m_timephasedData->adoptAfterDecoding(this);
    else
        m_timephasedData = PLTimephasedData::createWithParent(this);

    // A template does not pass on the baselines stored in it; the new project's resource starts
    // with fresh ones.
    if (isTemplate)
        m_baselines = freshBaselines(newResourceBaseline);
    else
        m_baselines = decodeBaselines(coder, key("PLResourceBaselines"), *this, newResourceBaseline);
    // Whichever branch supplied them, the baselines need this resource as their entry.
    for (const auto& baseline : std::as_const(m_baselines))
        baseline->setEntry(this);

    // Cell formats of older files stay until the project's style catalogue turns them into styles.
    switch (m_type) {
    // A material keeps its label but loses its e-mail address, and its maximum units are fixed at
    // 1.0 whatever was read above.
    case PLResourceType::Material:
        m_emailAddress.clear();
        m_maxUnits = 1.0;
        break;
    // A cost resource keeps neither label nor address, and its maximum units are likewise 1.0.
    case PLResourceType::Cost:
        m_materialLabel.clear();
        m_emailAddress.clear();
        m_maxUnits = 1.0;
        break;
    // Only work keeps the stored maximum units and the e-mail address; a material label has no
    // place here.
    case PLResourceType::Work:
        m_materialLabel.clear();
        break;
    }
    setRegisterUndo(true);
    setNotify(true);
    return true;
}

// Reads the layout up to version 32, in which quantities and rates are floats rather than doubles.
// The caller has already set the project and UID and turned undo and notifications off, and it
// turns them on afterwards. Phone, postal address and image are not read, so they keep the values
// of a new resource.
void PLResource::initPre3ResourceWithCoder(PLArchiveReader& coder, int64_t version)
{
    PLProject* owner = project();
    const QString guid = coder.decodeString(key("PLResourceGuid"));
    // Only a null string is replaced by a new GUID.
    setGuid(guid.isNull() ? newUUIDString() : guid);
    m_name = coder.decodeString(key("PLResourceName"));
    m_type = enumFromStored(coder.decodeInt32(key("PLResourceType")), PLResourceType::Work);
    m_isNull = coder.decodeBool(key("PLResourceIsNull"));
    m_initials = coder.decodeString(key("PLResourceInitials"));
    m_materialLabel = coder.decodeString(key("PLResourceMaterialLabel"));
    m_code = coder.decodeString(key("PLResourceCode"));
    m_emailAddress = coder.decodeString(key("PLResourceEmailAddress"));
    m_group = coder.decodeString(key("PLResourceGroup"));
    // Up to version 29 the units were percentages.
    const double unitScale = version <= 29 ? 100.0 : 1.0;
    // At version 29 a stored 150 becomes 1.5, while from version 30 on a stored 1.5 is taken as it
    // is. The peak units are scaled the same way.
    m_maxUnits = nonNegativeOrZero(coder.decodeFloat(key("PLResourceMaxUnits")) / unitScale);
    m_peakUnits = nonNegativeOrZero(coder.decodeFloat(key("PLResourcePeakUnits")) / unitScale);
    m_budget = false;
    m_overAllocated = coder.decodeBool(key("PLResourceOverAllocated"));
    m_start = coder.decodeInt64(key("PLResourceStart"));
    m_finish = coder.decodeInt64(key("PLResourceFinish"));
    m_accrueAt = enumFromStored(coder.decodeInt32(key("PLResourceAccrueAt")), PLCostAccrual::Prorated);
    m_work = nonNegativeOrZero(coder.decodeFloat(key("PLResourceWork")));
    m_actualWork = nonNegativeOrZero(coder.decodeFloat(key("PLResourceActualWork")));
    m_overtimeWork = nonNegativeOrZero(coder.decodeFloat(key("PLResourceOvertimeWork")));
    m_actualOvertimeWork = nonNegativeOrZero(coder.decodeFloat(key("PLResourceActualOvertimeWork")));
    m_percentWorkComplete = checkedPercent(coder.decodeInt32(key("PLResourcePercentWorkComplete")));
    m_standardRate = finiteOrZero(coder.decodeFloat(key("PLResourceStandardRate")));
    m_overtimeRate = finiteOrZero(coder.decodeFloat(key("PLResourceOvertimeRate")));
    m_standardRateFormat = rateFormatFromStored(coder.decodeInt32(key("PLResourceStandardRateFormat")));
    m_overtimeRateFormat = rateFormatFromStored(coder.decodeInt32(key("PLResourceOvertimeRateFormat")));
    m_cost = finiteOrZero(coder.decodeFloat(key("PLResourceCost")));
    m_actualCost = finiteOrZero(coder.decodeFloat(key("PLResourceActualCost")));
    m_overtimeCost = nonNegativeOrZero(coder.decodeFloat(key("PLResourceOvertimeCost")));
    m_actualOvertimeCost = nonNegativeOrZero(coder.decodeFloat(key("PLResourceActualOvertimeCost")));
    m_costPerUse = finiteOrZero(coder.decodeFloat(key("PLResourceCostPerUse")));
    // The notes are a plain string in this layout, so decodeNotes is not used.
    setNotes(coder.decodeString(key("PLResourceNotes")));
    m_tags.clear();

    // From version 31 on the key holds the calendar itself. Before that the same key holds an
    // index into the project's calendars, so those must be loaded before the resources.
    if (version >= 31) {
        if (auto calendar = codingObject<PLCalendar>(coder.decodeObject(key("PLResourceCalendar"))))
            m_calendar = calendar;
    } else {
        const std::shared_ptr<PLCalendar> base
            = owner ? owner->calendarAtIndex(coder.decodeInt32(key("PLResourceCalendar"))) : nullptr;
        // The resource gets a calendar of its own based on the project's one instead of sharing
        // it. With UID 12 its name is "ResourceCal12". An index that yields no calendar leaves
        // m_calendar unchanged.
        if (base)
            m_calendar = PLCalendar::createWithBaseCalendar(base, QStringLiteral("ResourceCal%1").arg(uid()));
    }
    adoptCalendar();

    for (int64_t index = 0; index < NumberOfCostRateTables; ++index) {
        PLCostRateTable table
            = decodeObjectsLeniently<PLResourceCostRateTableItem>(coder, CostRateTableKeys[size_t(index)]);
        // The default row is stored in the member before updateCostRateTable is called, as that
        // method takes no table and works on the resource. Only the first table is updated this
        // way; the others keep the plain default row.
        if (table.isEmpty()) {
            table.append(PLResourceCostRateTableItem::costRateTableItem());
            m_costRateTables[size_t(index)] = table;
            if (index == 0)
                updateCostRateTable();
            continue;
        }
        // Rows of this layout are put in order here, which the current layout does not do on
        // reading. The stable sort leaves rows that compare equal in the order of the file.
        std::stable_sort(
            table.begin(), table.end(), [](const auto& left, const auto& right) { return left->compare(*right) < 0; });
        m_costRateTables[size_t(index)] = table;
    }
    // Timephased data is not read from this layout, so the resource starts with a new object.
    m_timephasedData = PLTimephasedData::createWithParent(this);
    m_baselines = freshBaselines(newResourceBaseline);
    for (const auto& baseline : std::as_const(m_baselines))
        baseline->setEntry(this);
    // This layout has a single set of baseline values, which goes into the first baseline. Its
    // start and finish are the resource's own, so m_start and m_finish must have been read by now.
    // The list from freshBaselines must not be empty, because first() requires an element.
    m_baselines.first()->setStart(m_start);
    m_baselines.first()->setFinish(m_finish);
    m_baselines.first()->setBaselineWork(nonNegativeOrZero(coder.decodeFloat(key("PLResourceBaseWork"))));
    m_baselines.first()->setCost(finiteOrZero(coder.decodeFloat(key("PLResourceBaseCost"))));
    // Availability rows are not read here either, so the list is left empty.
    m_availability.clear();
    m_assignments.clear();
    // The same format that the current layout falls back to for a number out of range.
    m_durationFormat = 7;
}
