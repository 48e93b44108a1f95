#include "mpp/PLMppOutlineCodes.h"

#include "mpp/PLMppFixedData.h"
#include "mpp/PLMppFixedMeta.h"
#include "mpp/PLMppProps.h"
#include "mpp/PLMppUtility.h"
#include "mpp/PLMppVarData.h"
#include "mpp/PLMppVarMeta.h"

#include <memory>

namespace {

// The project Props' property of the code masks.
constexpr uint32_t masksKey = 0x240138C;
// The entry's text in the outline-code table's var data.
constexpr int32_t entryTextType = 0x16;
// MPP 12 and 14: an entry of the outline-code table is its unique ID, a second ID, then its level and its
// parent's unique ID, in that order from Project 2013 on and the other way round before; its second record
// holds its own GUID and its table's (see PLMppOutlineCodeLayout).
constexpr int32_t entryRecordSize = 14;
constexpr int32_t entryLevelOffset = 8;
constexpr int32_t entryParentOffset = 10;
constexpr int32_t entryParentOffset12 = 8;
constexpr int32_t entryLevelOffset12 = 12;
constexpr int32_t entryTableOffset = 18;
constexpr int32_t entryTableOffsetProject2010 = 16;
constexpr int32_t entryTableOffset12 = 32;
constexpr int32_t definitionSize = 88;
constexpr int32_t definitionTableOffset = 0x24;
// Project 2007: a table of definitions starts with its size twice and a count; a record keeps its table's GUID
// 160 bytes from its start.
constexpr int64_t definitionIndexSize12 = 12;
constexpr int32_t definitionTableOffset12 = 0xA0;
constexpr int32_t guidSize = 16;
constexpr int32_t maskLevelSize = 12;
constexpr int32_t maskTrailerSize = 6;
// Microsoft Project offers ten levels at most; a larger count is damage.
constexpr uint32_t maximumLevels = 10;
constexpr int outlineCodeCount = 10;
// MPP 9: an entry of the outline-code table is its unique ID, a second ID, its parent's unique ID, the field
// id of its outline code and its level; its text is its var data of type 1.
constexpr int32_t entryRecordSize9 = 18;
constexpr int32_t entryParentOffset9 = 8;
constexpr int32_t entryFieldOffset9 = 12;
constexpr int32_t entryLevelOffset9 = 16;
constexpr int32_t entryTextType9 = 1;
// MPP 9: the masks property starts with 4 bytes, then holds the masks of task Outline Code 1-10 and resource
// Outline Code 1-10 in turn: a level count, the levels, and 4 more bytes after a mask with levels.
constexpr int32_t masksHeaderSize9 = 4;
constexpr int32_t maskTrailerSize9 = 4;

uint32_t firstFieldId(PLMppEntity entity)
{
    return entity == PLMppEntity::Resource ? 205521174u : 188744096u;
}

// A field id of the entity's own fields: the entity's prefix in the high 16 bits.
bool isFieldIdOfEntity(uint32_t fieldId, PLMppEntity entity)
{
    return (fieldId & 0xFFFF0000u) == (firstFieldId(entity) & 0xFFFF0000u);
}

bool isOutlineCodeFieldId(uint32_t fieldId, PLMppEntity entity)
{
    const uint32_t first = firstFieldId(entity);
    return fieldId >= first && fieldId < first + 2 * outlineCodeCount && (fieldId - first) % 2 == 0;
}

// A level of a code mask: its kind and its separator. Only "any length" has been seen, and the four bytes after
// the separator hold leftovers in the samples: the length is not read.
std::optional<PLOutlineCodeMaskLevel> maskLevelAt(const PLMppBytes& bytes, int64_t position)
{
    const std::optional<PLOutlineCodeLevelType> type
        = enumFromStored<PLOutlineCodeLevelType>(int32_t(getInt(bytes, position)));
    if (!type)
        return std::nullopt;
    PLOutlineCodeMaskLevel mask;
    mask.type = *type;
    mask.length = 0;
    mask.separator = getUnicodeString(bytes, position + 4, 2);
    return mask;
}

} // namespace

uint32_t PLMppOutlineCodes::fieldIdOfCode(PLMppEntity entity, int number)
{
    return firstFieldId(entity) + 2 * uint32_t(number - 1);
}

int32_t PLMppOutlineCodes::valueFieldTypeOfCode(PLMppEntity entity, int number)
{
    // The companion of each outline code field (its index plus one) holds the lookup entry.
    return (entity == PLMppEntity::Resource ? 464 : 621) + number - 1;
}

int PLMppOutlineCodes::codeNumberOfFieldIndex(uint32_t fieldId, PLMppEntity entity)
{
    const uint32_t first = firstFieldId(entity) & 0xFFFF;
    const uint32_t index = fieldId & 0xFFFF;
    if (index < first || index >= first + 2 * outlineCodeCount || (index - first) % 2 != 0)
        return 0;
    return int((index - first) / 2) + 1;
}

QString PLMppOutlineCodes::columnIdentifierOfCode(PLMppEntity entity, int number)
{
    return (entity == PLMppEntity::Resource ? QStringLiteral("PLResourceCustomColumnOutlineCode%1")
                                            : QStringLiteral("PLTaskCustomColumnOutlineCode%1"))
        .arg(number);
}

PLMppOutlineCodes::PLMppOutlineCodes(
    const PLMppStorage& file, const QByteArray& storage, const PLMppProps* projectProps, PLMppOutlineCodeLayout layout)
    : m_layout(layout)
{
    readEntries(file, storage);
    if (!projectProps)
        return;
    if (m_layout == PLMppOutlineCodeLayout::Mpp9)
        readMasks9(projectProps->byteArrayValueOfType(masksKey));
    else
        readMasks(projectProps->byteArrayValueOfType(masksKey));
}

QByteArray PLMppOutlineCodes::tableKeyOfField9(uint32_t fieldId)
{
    return QByteArray::number(fieldId);
}

void PLMppOutlineCodes::defineField(uint32_t fieldId, const QByteArray& table)
{
    if (m_tableOfField.contains(fieldId))
        return;
    m_tableOfField.insert(fieldId, table);
    m_definedFieldIds.append(fieldId);
}

void PLMppOutlineCodes::readMasks9(const QByteArray* property)
{
    if (!property)
        return;
    const PLMppBytes bytes(*property);
    int64_t position = masksHeaderSize9;
    for (const PLMppEntity entity : { PLMppEntity::Task, PLMppEntity::Resource }) {
        for (int number = 1; number <= outlineCodeCount; ++number) {
            if (!bytes.contains(position, 4))
                return;
            const uint32_t levelCount = getInt(bytes, position);
            position += 4;
            // Where a mask of several levels keeps what follows its levels has not been seen: the masks
            // from there on are not read.
            if (levelCount > 1 || !bytes.contains(position, int64_t(levelCount) * maskLevelSize))
                return;
            if (levelCount == 0)
                continue;
            const std::optional<PLOutlineCodeMaskLevel> mask = maskLevelAt(bytes, position);
            if (!mask)
                return;
            position += maskLevelSize + maskTrailerSize9;
            const uint32_t fieldId = fieldIdOfCode(entity, number);
            const QByteArray table = tableKeyOfField9(fieldId);
            m_masks.insert(table, { *mask });
            defineField(fieldId, table);
        }
    }
}

void PLMppOutlineCodes::readEntries(const PLMppStorage& file, const QByteArray& storage)
{
    const QByteArray folder = storage + "/TBkndOutlCode";
    std::optional<PLMppStream> fixedMetaStream = openStream(file, folder, "FixedMeta");
    std::optional<PLMppStream> fixedDataStream = openStream(file, folder, "FixedData");
    std::optional<PLMppStream> varMetaStream = openStream(file, folder, "VarMeta");
    std::optional<PLMppStream> varDataStream = openStream(file, folder, "Var2Data");
    if (!fixedMetaStream || !fixedDataStream || !varMetaStream || !varDataStream)
        return;
    const PLMppFixedMeta fixedMeta(std::move(*fixedMetaStream), 10);
    const PLMppFixedData fixedData(fixedMeta, std::move(*fixedDataStream));
    const bool mpp9 = m_layout == PLMppOutlineCodeLayout::Mpp9;
    std::shared_ptr<PLMppVarMeta> varMeta;
    if (mpp9)
        varMeta = std::make_shared<PLMppVarMeta9>(std::move(*varMetaStream));
    else
        varMeta = std::make_shared<PLMppVarMeta12>(std::move(*varMetaStream));
    const PLMppVarData varData(varMeta, std::move(*varDataStream));
    if (mpp9) {
        readEntries9(fixedData, varData);
        return;
    }
    // Later files give each entry's table in a second fixed table.
    std::optional<PLMppStream> fixed2MetaStream = openStream(file, folder, "Fixed2Meta");
    std::optional<PLMppStream> fixed2DataStream = openStream(file, folder, "Fixed2Data");
    if (!fixed2MetaStream || !fixed2DataStream)
        return;
    const PLMppFixedMeta fixed2Meta(std::move(*fixed2MetaStream), 10);
    const PLMppFixedData fixed2Data(fixed2Meta, std::move(*fixed2DataStream));

    const bool earlier = m_layout != PLMppOutlineCodeLayout::Mpp14;
    const int32_t levelOffset = earlier ? entryLevelOffset12 : entryLevelOffset;
    const int32_t parentOffset = earlier ? entryParentOffset12 : entryParentOffset;
    int32_t tableOffset = entryTableOffset;
    if (m_layout == PLMppOutlineCodeLayout::Mpp12)
        tableOffset = entryTableOffset12;
    else if (m_layout == PLMppOutlineCodeLayout::Mpp14Project2010)
        tableOffset = entryTableOffsetProject2010;
    for (int32_t index = 0; index < fixedData.itemCount(); ++index) {
        const QByteArray* record = fixedData.byteArrayValueAtIndex(index);
        const QByteArray* guids = fixed2Data.byteArrayValueAtIndex(index);
        if (!record || record->size() < entryRecordSize || !guids || guids->size() < tableOffset + guidSize)
            continue;
        const PLMppBytes bytes(*record);
        const int32_t uid = int32_t(getInt(bytes, 0));
        const int level = getShort(bytes, levelOffset);
        const int32_t parent = int32_t(getInt(bytes, parentOffset));
        // The table's root (level 0) names no code.
        if (uid <= 0 || level == 0 || parent < 0 || m_entries.contains(uid))
            continue;
        Entry entry;
        entry.value.uid = uid;
        entry.value.parentUid = parent;
        entry.value.value = varData.unicodeStringWithId(uid, entryTextType).value_or(QString());
        entry.table = guids->mid(tableOffset, guidSize);
        m_entries.insert(uid, entry);
        m_entryOrder.append(uid);
    }
}

void PLMppOutlineCodes::readEntries9(const PLMppFixedData& fixedData, const PLMppVarData& varData)
{
    for (int32_t index = 0; index < fixedData.itemCount(); ++index) {
        const QByteArray* record = fixedData.byteArrayValueAtIndex(index);
        if (!record || record->size() < entryRecordSize9)
            continue;
        const PLMppBytes bytes(*record);
        const int32_t uid = int32_t(getInt(bytes, 0));
        const int32_t parent = int32_t(getInt(bytes, entryParentOffset9));
        const uint32_t fieldId = getInt(bytes, entryFieldOffset9);
        const int level = getShort(bytes, entryLevelOffset9);
        const bool task = isOutlineCodeFieldId(fieldId, PLMppEntity::Task);
        if (uid <= 0 || level == 0 || parent < 0 || parent == uid || m_entries.contains(uid)
            || (!task && !isOutlineCodeFieldId(fieldId, PLMppEntity::Resource)))
            continue;
        Entry entry;
        entry.value.uid = uid;
        entry.value.parentUid = parent;
        entry.value.value = varData.unicodeStringWithId(uid, entryTextType9).value_or(QString());
        entry.table = tableKeyOfField9(fieldId);
        m_entries.insert(uid, entry);
        m_entryOrder.append(uid);
        defineField(fieldId, entry.table);
    }
}

void PLMppOutlineCodes::readMasks(const QByteArray* property)
{
    if (!property)
        return;
    const PLMppBytes bytes(*property);
    const uint32_t count = getInt(bytes, 0);
    int64_t position = 4;
    for (uint32_t table = 0; table < count; ++table) {
        if (!bytes.contains(position, guidSize + 4))
            return;
        const QByteArray guid = copyByteArray(bytes, position, guidSize);
        const uint32_t levelCount = getInt(bytes, position + guidSize);
        position += guidSize + 4;
        if (levelCount > maximumLevels || !bytes.contains(position, int64_t(levelCount) * maskLevelSize))
            return;
        QList<PLOutlineCodeMaskLevel> levels;
        for (uint32_t level = 0; level < levelCount; ++level, position += maskLevelSize) {
            const std::optional<PLOutlineCodeMaskLevel> mask = maskLevelAt(bytes, position);
            if (!mask)
                return;
            levels.append(*mask);
        }
        if (levelCount > 0)
            position += maskTrailerSize;
        m_masks.insert(guid, levels);
    }
}

void PLMppOutlineCodes::addDefinitions(const QByteArray* property, PLMppEntity entity)
{
    if (!property)
        return;
    const PLMppBytes bytes(*property);
    if (m_layout == PLMppOutlineCodeLayout::Mpp12) {
        addDefinitions12(bytes, entity);
        return;
    }
    // The property holds several tables; the definitions are the one of [count][size] followed by count
    // records of 88 bytes, each starting with a field id of the entity: one for each custom field the file
    // defines, the outline codes among them.
    for (int64_t position = 0; bytes.contains(position, 8); position += 4) {
        const uint32_t count = getInt(bytes, position);
        const uint32_t size = getInt(bytes, position + 4);
        if (count == 0 || uint64_t(size) != uint64_t(count) * definitionSize || !bytes.contains(position + 8, size))
            continue;
        bool definitions = true;
        for (uint32_t record = 0; record < count && definitions; ++record)
            definitions = isFieldIdOfEntity(getInt(bytes, position + 8 + record * definitionSize), entity);
        if (!definitions)
            continue;
        for (uint32_t record = 0; record < count; ++record) {
            const int64_t at = position + 8 + record * definitionSize;
            const uint32_t fieldId = getInt(bytes, at);
            if (isOutlineCodeFieldId(fieldId, entity))
                defineField(fieldId, copyByteArray(bytes, at + definitionTableOffset, guidSize));
        }
        return;
    }
}

void PLMppOutlineCodes::addDefinitions12(const PLMppBytes& bytes, PLMppEntity entity)
{
    // Project 2007: the property holds several tables, each its size twice, a count and count entries of a
    // field id and the position of the field's record from the table's start; the record, 4 bytes further,
    // holds its size, the field id again, and the GUID of the field's lookup table.
    for (int64_t position = 0; bytes.contains(position, definitionIndexSize12); position += 4) {
        const uint32_t size = getInt(bytes, position);
        const uint32_t count = getInt(bytes, position + 8);
        if (count == 0 || size < definitionIndexSize12 || size != getInt(bytes, position + 4)
            || !bytes.contains(position, size) || int64_t(count) * 8 > int64_t(size) - definitionIndexSize12)
            continue;
        const auto recordAt = [&](uint32_t entry, uint32_t* fieldId) -> int64_t {
            const int64_t at = position + definitionIndexSize12 + int64_t(entry) * 8;
            *fieldId = getInt(bytes, at);
            const int64_t record = position + int64_t(getInt(bytes, at + 4)) + 4;
            const bool whole = record >= position && record + definitionTableOffset12 + guidSize <= position + size
                && getInt(bytes, record + 4) == *fieldId;
            return whole && isFieldIdOfEntity(*fieldId, entity) ? record : -1;
        };
        bool definitions = true;
        uint32_t fieldId = 0;
        for (uint32_t entry = 0; entry < count && definitions; ++entry)
            definitions = recordAt(entry, &fieldId) >= 0;
        if (!definitions)
            continue;
        for (uint32_t entry = 0; entry < count; ++entry) {
            const int64_t record = recordAt(entry, &fieldId);
            if (isOutlineCodeFieldId(fieldId, entity))
                defineField(fieldId, copyByteArray(bytes, record + definitionTableOffset12, guidSize));
        }
        return;
    }
}

PLOutlineCodeTable PLMppOutlineCodes::tableForFieldId(uint32_t fieldId) const
{
    PLOutlineCodeTable table;
    const auto guid = m_tableOfField.constFind(fieldId);
    if (guid == m_tableOfField.cend())
        return table;
    table.setLevels(m_masks.value(*guid));
    QList<PLOutlineCodeValue> values;
    for (const int64_t uid : m_entryOrder) {
        const Entry& entry = m_entries[uid];
        if (entry.table == *guid)
            values.append(entry.value);
    }
    table.setValues(values);
    return table;
}

QString PLMppOutlineCodes::codeOfEntryValue(const QByteArray* bytes, uint32_t fieldId) const
{
    // MPP 9: the lookup entry's unique ID; later files: two bytes of kind, then the unique ID (and its GUID).
    const int32_t offset = m_layout == PLMppOutlineCodeLayout::Mpp9 ? 0 : 2;
    if (!bytes || bytes->size() < offset + 4)
        return {};
    const int64_t uid = int32_t(getInt(PLMppBytes(*bytes), offset));
    const auto entry = m_entries.constFind(uid);
    const auto guid = m_tableOfField.constFind(fieldId);
    if (entry == m_entries.cend() || guid == m_tableOfField.cend() || entry->table != *guid)
        return {};
    PLOutlineCodeTable table;
    table.setLevels(m_masks.value(*guid));
    QList<PLOutlineCodeValue> chain;
    // The entry and its ancestors are enough for its code.
    for (auto at = entry; at != m_entries.cend() && chain.size() <= m_entries.size();
         at = at->value.parentUid != 0 ? m_entries.constFind(at->value.parentUid) : m_entries.cend())
        chain.prepend(at->value);
    table.setValues(chain);
    return table.codeOfValue(uid);
}
