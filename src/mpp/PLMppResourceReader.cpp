#include "foundation/PLCalendar.h"
#include "foundation/PLDateTime.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLModelTypes.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/resources/PLResourceAvailabilityItem.h"
#include "model/timephased/PLTimephasedData.h"
#include "mpp/PLMppFieldMap.h"
#include "mpp/PLMppFixedData.h"
#include "mpp/PLMppFixedMeta.h"
#include "mpp/PLMppProps.h"
#include "mpp/PLMppReader.h"
#include "mpp/PLMppResourceAvailabilityReader.h"
#include "mpp/PLMppResourceCostRateTableReader.h"
#include "mpp/PLMppVarData.h"
#include "mpp/PLMppVarMeta.h"
#include "mpp/PLMppVersionReader.h"
#include "platform/PLLocalizedString.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// The resource field types the resource step reads.
enum ResourceReaderField : int32_t {
    ResourceFieldName = 12,
    ResourceFieldInitials = 13,
    ResourceFieldGroup = 14,
    ResourceFieldMaxUnits = 15,
    ResourceFieldStandardRate = 17,
    ResourceFieldOvertimeRate = 18,
    ResourceFieldCode = 21,
    ResourceFieldCostPerUse = 29,
    ResourceFieldAccrual = 30,
    ResourceFieldUniqueId = 37,
    ResourceFieldNotes = 38,
    ResourceFieldEmail = 45,
    ResourceFieldType9 = 196,
    ResourceFieldMaterialLabel = 208,
    ResourceFieldType14 = 209,
    ResourceFieldCalendar = 447,
    ResourceFieldCostRateTableA = 474,
    ResourceFieldAvailability = 479,
    ResourceFieldOvertimeRateFormat = 481,
    ResourceFieldStandardRateFormat = 482,
};

// Baseline 0's fields; the others come from the baseline look-up.
constexpr int32_t resourceBaselineStart = 185;
constexpr int32_t resourceBaselineFinish = 186;
constexpr int32_t resourceBaselineWork = 26;
constexpr int32_t resourceBaselineCost = 28;

/// The resource custom fields in the order they are read: texts, starts, finishes, numbers, costs, dates and
/// durations. The flags are not among them: where the files keep them is not known.
const QList<int32_t>& resourceCustomFieldTypes()
{
    static const QList<int32_t> types = PLMppReader::fieldTypesOfRanges(
        { { 19, 20 }, { 40, 42 }, { 59, 63 }, { 162, 181 }, { 64, 68 }, { 157, 161 }, { 69, 73 }, { 127, 131 },
            { 74, 78 }, { 142, 156 }, { 82, 84 }, { 103, 109 }, { 110, 119 }, { 79, 81 }, { 120, 126 } });
    return types;
}

/// The valid names of the imported resources, as the project's validResourceNameWithName gives them, with
/// the names in a set and, per base name, the number below which every numbered name is taken: many
/// nameless or equal names do not test every number again from 1, and no test scans the resource list.
class MppImportedResourceNames
{
public:
    explicit MppImportedResourceNames(const PLProject& project)
    {
        for (const auto& resource : project.resources()) {
            if (resource)
                m_taken.insert(resource->name().toCaseFolded());
        }
    }

    /// The name the project would give, taken at once.
    QString validName(const QString& name)
    {
        const QString given = name.trimmed().isEmpty()
            ? PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Resource"))
            : name;
        if (isValid(given))
            return take(given);
        QString base = given.trimmed();
        base.replace(u'(', u'[');
        base.replace(u')', u']');
        int64_t counter = 1;
        if (const qsizetype space = base.lastIndexOf(u' '); space >= 0) {
            bool ok = false;
            const int64_t number = base.mid(space + 1).toLongLong(&ok);
            if (ok && number > 0) {
                counter = number;
                base.truncate(space);
            }
        }
        if (isValid(base))
            return take(base);
        const int64_t first = counter >= 2 ? counter : 1;
        const QString key = base.toCaseFolded();
        const int64_t allTakenBelow = m_allTakenBelow.value(key, 1);
        const bool fromBelow = first <= allTakenBelow;
        for (int64_t number = fromBelow ? allTakenBelow : first; number < counter + 100000; ++number) {
            const QString candidate = QStringLiteral("%1 %2").arg(base).arg(number);
            if (isValid(candidate)) {
                if (fromBelow)
                    m_allTakenBelow.insert(key, number + 1);
                return take(candidate);
            }
        }
        return take(QStringLiteral("%1 %2").arg(base).arg(counter + 100000));
    }

private:
    bool isValid(const QString& name) const
    {
        if (name.isEmpty() || name.trimmed() != name || name.contains(u'(') || name.contains(u')'))
            return false;
        return !m_taken.contains(name.toCaseFolded());
    }
    QString take(const QString& name)
    {
        m_taken.insert(name.toCaseFolded());
        return name;
    }

    QSet<QString> m_taken;
    QHash<QString, int64_t> m_allTakenBelow;
};

/// One resource record being read: where its values lie.
struct MppResourceRecord
{
    int32_t uniqueId = 0;
    PLMppFixedDataPair pair;
    const PLMppFieldMap* fieldMap = nullptr;
    const PLMppVarData* varData = nullptr;
    const PLMppCustomFieldTable* customFields = nullptr;

    PLMppFieldValue value(int32_t fieldType) const
    {
        const PLMppFieldItem* item = fieldMap->fieldItemWithID(fieldType);
        return item ? item->readDataWithId(uniqueId, pair, varData, customFields) : PLMppFieldValue();
    }
    int32_t integer(int32_t fieldType) const { return value(fieldType).toInt(); }
    QString text(int32_t fieldType) const { return value(fieldType).toText(); }
    double number(int32_t fieldType) const
    {
        const PLMppFieldValue v = value(fieldType);
        return v.isDouble() ? v.toDouble() : double(v.toInt());
    }
    /// A table block under the field's var-data key, fetched raw; empty without one.
    PLMppBytes block(int32_t fieldType) const
    {
        const PLMppFieldItem* item = fieldMap->fieldItemWithID(fieldType);
        const QByteArray* bytes = item ? varData->byteArrayValueWithId(uniqueId, item->varDataKey()) : nullptr;
        return bytes ? PLMppBytes(*bytes) : PLMppBytes();
    }
};

/// A rate as the file stores it (per hour) as the model holds it: per minute for the formats with a time
/// unit, unchanged for a plain amount.
double mppResourceRate(double stored, PLRateFormat format)
{
    switch (format) {
    case PLRateFormat::PerMinute:
    case PLRateFormat::PerHour:
    case PLRateFormat::PerDay:
    case PLRateFormat::PerWeek:
    case PLRateFormat::PerMonth:
    case PLRateFormat::PerYear:
        return stored / 60;
    default:
        return stored;
    }
}

} // namespace

QHash<int32_t, int64_t> PLMppReader::createMppResourceMap(
    const PLMppFieldMap& fieldMap, const PLMppFixedMeta& fixedMeta, const PLMppFixedData& fixedData)
{
    QHash<int32_t, int64_t> map;
    const int32_t count = fixedMeta.itemCount();
    const int32_t layoutSize = fieldMap.maxFixedDataOffset(0);
    const PLMppFieldItem* uniqueIdItem = fieldMap.fieldItemWithID(ResourceFieldUniqueId);
    map.reserve(count);
    for (int32_t index = 0; index < count; ++index) {
        const QByteArray* record = fixedData.byteArrayValueAtIndex(index);
        if (!record || record->size() <= layoutSize)
            continue;
        const int32_t uniqueId
            = uniqueIdItem ? uniqueIdItem->readFixedData({ PLMppBytes(*record), PLMppBytes() }).toInt() : 0;
        // The first record of a unique ID wins.
        if (uniqueId < 0 || map.contains(uniqueId))
            continue;
        map.insert(uniqueId, index);
    }
    return map;
}

void PLMppReader::processResourceDataOf(const QByteArray& storage, PLMppCalendarLayout layout)
{
    const bool mpp9 = layout == PLMppCalendarLayout::Mpp9;
    const bool mpp14 = layout == PLMppCalendarLayout::Mpp14;
    const QByteArray folder = storage + "/TBkndRsc";
    const PLMppFixedMeta fixedMeta(oleStreamWithPath(folder, "FixedMeta"), 37);
    const PLMppFixedData fixedData(fixedMeta, oleStreamWithPath(folder, "FixedData"));
    std::shared_ptr<PLMppVarMeta> varMeta;
    if (mpp9)
        varMeta = std::make_shared<PLMppVarMeta9>(oleStreamWithPath(folder, "VarMeta"));
    else
        varMeta = std::make_shared<PLMppVarMeta12>(oleStreamWithPath(folder, "VarMeta"));
    const PLMppVarData varData(varMeta, oleStreamWithPath(folder, "Var2Data"));
    std::optional<PLMppFixedMeta> fixed2Meta;
    std::optional<PLMppFixedData> fixed2Data;
    if (!mpp9) {
        // Project 2016 writes MPP 14 flag items of 50 or of 51 bytes: the header's count tells which.
        fixed2Meta.emplace(
            oleStreamWithPath(folder, "Fixed2Meta"), mpp14 ? QList<int32_t> { 51, 50 } : QList<int32_t> { 49 });
        fixed2Data.emplace(*fixed2Meta, oleStreamWithPath(folder, "Fixed2Data"));
        // The resource Props must be there, though the field map comes from the project's Props; they
        // define the lookup tables of the resource outline codes.
        std::unique_ptr<PLMppProps> resourceProps;
        if (mpp14)
            resourceProps = std::make_unique<PLMppProps14>(oleStreamWithPath(folder, "Props"));
        else
            resourceProps = std::make_unique<PLMppProps12>(oleStreamWithPath(folder, "Props"));
        readOutlineCodeDefinitions(
            storage, resourceProps->byteArrayValueOfType(TaskFieldAliasesKey), PLMppEntity::Resource, layout);
    } else {
        readOutlineCodeDefinitions(storage, nullptr, PLMppEntity::Resource, layout);
    }

    const std::unique_ptr<PLMppFieldMap> fieldMap = PLMppVersion::ofLayout(layout).newFieldMap(&m_customFields);
    if (m_projectProps)
        fieldMap->createResourceFieldMap(*m_projectProps);

    const QHash<int32_t, int64_t> resourceMap = createMppResourceMap(*fieldMap, fixedMeta, fixedData);
    QList<int32_t> uniqueIds(varMeta->uniqueIdentifiers().cbegin(), varMeta->uniqueIdentifiers().cend());
    std::sort(uniqueIds.begin(), uniqueIds.end());

    const bool earlierBudgetBit = isProject2010File();
    const QString importedName
        = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Imported Resource"));
    MppImportedResourceNames names(m_project);
    QSet<const PLCalendar*> calendarsInUse;

    for (const int32_t uniqueId : std::as_const(uniqueIds)) {
        if (m_project.resourceWithUID(uniqueId))
            continue;
        const auto found = resourceMap.constFind(uniqueId);
        if (found == resourceMap.cend())
            continue;
        const int64_t index = found.value();
        const QByteArray* record = fixedData.byteArrayValueAtIndex(index);
        if (!record)
            continue;
        MppResourceRecord values;
        values.uniqueId = uniqueId;
        values.fieldMap = fieldMap.get();
        values.varData = &varData;
        values.customFields = &m_customFields;
        values.pair[0] = PLMppBytes(*record);
        if (fixed2Data) {
            if (const QByteArray* record2 = fixed2Data->byteArrayValueAtIndex(index))
                values.pair[1] = PLMppBytes(*record2);
        }
        // A missing Fixed2Meta item reads as a zero flag byte: material, no budget.
        uint8_t flags = 0;
        if (fixed2Meta) {
            if (const QByteArray* meta2 = fixed2Meta->byteArrayValueAtIndex(index); meta2 && meta2->size() > 8)
                flags = uint8_t(meta2->at(8));
        }

        QString name = values.text(ResourceFieldName);
        // Unique ID 0 without a name is the resource Microsoft Project keeps for itself and never shows.
        if (uniqueId == 0 && name.isEmpty())
            continue;
        if (name.isEmpty())
            name = importedName;
        const int32_t typeCode = values.integer(mpp14 ? ResourceFieldType14 : ResourceFieldType9);
        std::shared_ptr<PLCalendar> calendar = m_resourceCalendar.value(values.integer(ResourceFieldCalendar));
        // Two resources naming one resource calendar each get their own: a resource owns its calendar.
        if (calendar && calendarsInUse.contains(calendar.get()))
            calendar = calendar->copy();
        if (calendar)
            calendarsInUse.insert(calendar.get());

        auto resource = PLResource::resourceWithProject(&m_project, calendar);
        resource->setUid(uniqueId);
        resource->setName(names.validName(name));
        // A resource's own calendar carries the resource's name, as Microsoft Project shows it.
        if (PLCalendar* own = resource->calendar(); own && !own->isBaseCalendar())
            own->setNameWithoutCheck(resource->name());
        resource->setInitials(values.text(ResourceFieldInitials));
        resource->setGroup(values.text(ResourceFieldGroup));
        resource->setCode(values.text(ResourceFieldCode));
        resource->setEmailAddress(values.text(ResourceFieldEmail));
        resource->setMaterialLabel(values.text(ResourceFieldMaterialLabel));
        if (const std::optional<PLCostAccrual> accrual = accrualFromMpp(values.integer(ResourceFieldAccrual)))
            resource->setAccrueAt(*accrual);
        if (typeCode == 0)
            resource->setType(PLResourceType::Work);
        else if (!mpp9 && (flags & 0x10))
            resource->setType(PLResourceType::Cost);
        else
            resource->setType(PLResourceType::Material);
        // MPP 12 files keep the budget flag where the first MPP 14 writer did.
        if (!mpp9)
            resource->setBudget(flags & (mpp14 && !earlierBudgetBit ? 0x40 : 0x20));
        resource->setMaxUnits(values.number(ResourceFieldMaxUnits));
        resource->setCostPerUse(values.number(ResourceFieldCostPerUse));
        // Microsoft Project prices a material per unit, whatever format the record kept from the time the
        // resource was one of work (a new resource's per hour, among them): its rates are no rates per hour.
        const bool perUnit = resource->type() == PLResourceType::Material;
        resource->setStandardRateFormat(perUnit
                ? PLRateFormat::WithoutTimeUnit
                : rateFormatFromStored(values.integer(ResourceFieldStandardRateFormat)));
        resource->setStandardRate(
            mppResourceRate(values.number(ResourceFieldStandardRate), resource->standardRateFormat()));
        resource->setOvertimeRateFormat(rateFormatFromStored(values.integer(ResourceFieldOvertimeRateFormat)));
        resource->setOvertimeRate(
            mppResourceRate(values.number(ResourceFieldOvertimeRate), resource->overtimeRateFormat()));
        resource->updateCostRateTable();
        resource->addAvailabilityItems(
            PLMppResourceAvailabilityReader::resourceAvailabilityWithData(values.block(ResourceFieldAvailability)));
        for (int64_t table = 0; table < PLResource::NumberOfCostRateTables; ++table) {
            resource->addCostRateItems(PLMppResourceCostRateTableReader::costRateTableWithData(
                                           values.block(ResourceFieldCostRateTableA + int32_t(table)),
                                           perUnit ? PLMppResourceCostRateTableReader::StandardRates::PerUnit
                                                   : PLMppResourceCostRateTableReader::StandardRates::AsStored),
                table);
        }

        for (uint32_t baselineIndex = 0; baselineIndex <= 10; ++baselineIndex) {
            const std::shared_ptr<PLBaseline> baseline = resource->baselineAtIndex(baselineIndex);
            if (!baseline)
                continue;
            const auto field = [&values, baselineIndex](int32_t baseField) {
                return values.value(PLMppResourceField::baselineFieldId(baseField, baselineIndex));
            };
            const PLDateTime start = field(resourceBaselineStart).toDate();
            const PLDateTime finish = field(resourceBaselineFinish).toDate();
            baseline->setStart(start);
            baseline->setFinish(finish);
            baseline->setBaselineWork(field(resourceBaselineWork).toDouble());
            baseline->setCost(field(resourceBaselineCost).toDouble());
            // Files that key their var data by field index keep the work and cost of baselines 1 to 10 there
            // though their field map does not list them (Project 2007 and 2010 do so).
            if (fieldMap->useTypeAsVarDataKey() && baselineIndex >= 1) {
                const int32_t workField = PLMppResourceField::baselineFieldId(resourceBaselineWork, baselineIndex);
                const int32_t costField = PLMppResourceField::baselineFieldId(resourceBaselineCost, baselineIndex);
                const int32_t workKey = PLMppResourceField::identifierForResourceFieldId(workField);
                const int32_t costKey = PLMppResourceField::identifierForResourceFieldId(costField);
                if (!fieldMap->fieldItemWithID(workField) && varData.byteArrayValueWithId(uniqueId, workKey))
                    baseline->setBaselineWork(varData.doubleValueWithId(uniqueId, workKey) / 1000);
                if (!fieldMap->fieldItemWithID(costField) && varData.byteArrayValueWithId(uniqueId, costKey))
                    baseline->setCost(varData.doubleValueWithId(uniqueId, costKey) / 100);
            }
            // The budgets of resource baselines have no field the look-up answers for: they stay 0.
            baseline->setWorkBudget(0);
            baseline->setCostBudget(0);
            // A baseline without dates has no usage to rebuild: it stays as the new resource holds it.
            if (start == PLNoDate && finish == PLNoDate)
                continue;
            if (PLTimephasedData* timephased = baseline->timephasedData())
                timephased->removeAllItems();
            baseline->initUsageDetailValues();
            baseline->updateUsageDetailValues();
        }

        if (const QString notes = values.text(ResourceFieldNotes); !notes.isEmpty())
            resource->setNotes(plainTextOfMppNotes(notes));
        readEntryCustomValues(*resource, resourceCustomFieldTypes(),
            { &PLMppField::dataTypeForResourceField, &resourceCustomDurationUnitsField,
                &PLMppField::plResourceCustomColumnIdentifierForResourceField },
            values);
        readEntryOutlineCodes(*resource, PLMppEntity::Resource, *fieldMap, varData, uniqueId);
        resource->setIsNull(false);
        m_project.addResource(resource);
        // The next resource made in the project must not reuse an imported UID.
        if (uint64_t(uniqueId) >= m_project.lastResourceUID())
            m_project.setLastResourceUID(uint64_t(uniqueId) + 1);
    }
}
