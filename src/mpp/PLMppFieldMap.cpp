/*
 * Finds and decodes the fields stored in MPP task, resource and assignment records. A map is
 * filled first, from the file's own layout property or else from a default layout, into an array
 * indexed by field type. A lookup then takes the item in that slot and converts bytes from a
 * fixed-data record or from var data. The version classes differ in how a field id becomes a field
 * and in the var-data key it gets. A text, date or number in var data may instead refer to a
 * custom-field item that holds the real bytes. A field block splits one packed value and converts
 * its parts by the same var-data rules.
 */
#include "mpp/PLMppFieldMap.h"

#include "mpp/PLMppCustomFieldItem.h"
#include "mpp/PLMppProps.h"
#include "mpp/PLMppVarData.h"

#include <algorithm>
#include <ostream>

namespace {

/// Bytes a fixed value is read from (short-fixed values are read as 16 bits, though they count 0 towards
/// the record's size).
int32_t fixedReadWidth(PLMppDataType dataType)
{
    return dataType == PLMppDataType::ShortFixed ? 2 : widthInFixedData(dataType);
}

/// A date or duration value of exactly this size holds a text instead.
constexpr qsizetype fieldMapTextValueSize = 512;

/// The custom-field item a var-data value refers to: a first word with high byte 0x07 followed by the
/// item's id. A value is a reference only when the reader holds an item of that id; otherwise it is read
/// as it stands (names in scripts from U+0700 begin the same way).
const PLMppCustomFieldItem* referencedCustomField(const QByteArray* value, const PLMppCustomFieldTable* customFields)
{
    // Without a table no value counts as a reference, so the caller goes on to decode the same
    // bytes as a plain text, date or number.
    if (!value || !customFields || customFields->isEmpty())
        return nullptr;
    const PLMppBytes bytes = *value;
    // Six bytes are needed: the marker word at 0 and the 32-bit id at 2. A first word of 0x0700
    // gives 0x07 after the shift, and the next four bytes are then looked up as the id.
    if (!bytes.contains(0, 6) || (getShort(bytes, 0) >> 8) != 0x07)
        return nullptr;
    const auto item = customFields->constFind(int32_t(getInt(bytes, 2)));
    // The table may hold an empty pointer for an id, which counts as no item. The pointer returned
    // is borrowed from the table and lasts only as long as its entry does.
    return item != customFields->constEnd() && *item ? item->get() : nullptr;
}

} // namespace

bool PLMppFieldValue::toBool() const
{
    const bool* value = std::get_if<bool>(&m_value);
    return value && *value;
}

// Kinds are not converted into each other: a value made by fromDouble(5.0) answers 0 here. Ask
// isInt() first where a real 0 must be told from a value of another kind.
int32_t PLMppFieldValue::toInt() const
{
    const int32_t* value = std::get_if<int32_t>(&m_value);
    return value ? *value : 0;
}

PLDateTime PLMppFieldValue::toDate() const
{
    const Date* value = std::get_if<Date>(&m_value);
    return value ? value->value : PLNoDate;
}

double PLMppFieldValue::toDouble() const
{
    const double* value = std::get_if<double>(&m_value);
    return value ? *value : 0.0;
}

QString PLMppFieldValue::toText() const
{
    const QString* value = std::get_if<QString>(&m_value);
    return value ? *value : QString();
}

QString PLMppFieldValue::description() const
{
    if (isBool())
        return toBool() ? QStringLiteral("bool true") : QStringLiteral("bool false");
    if (isInt())
        return QStringLiteral("int %1").arg(toInt());
    if (isDate())
        return QStringLiteral("date %1").arg(toDate());
    // Seventeen significant digits tell any two different doubles apart, so values that compare
    // unequal also print differently.
    if (isDouble())
        return QStringLiteral("double %1").arg(toDouble(), 0, 'g', 17);
    if (isText())
        return QStringLiteral("text \"%1\"").arg(toText());
    return QStringLiteral("null");
}

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// PLMppFieldValue and keep this signature.
void PrintTo(const PLMppFieldValue& value, std::ostream* os)
{
    *os << value.description().toStdString();
}

PLMppFieldItem::PLMppFieldItem(
    PLMppField field, int32_t location, int32_t fixedDataBlockIndex, int32_t fixedDataOffset, int32_t varDataKey)
    : m_field(field)
    , m_location(location)
    , m_fixedDataBlockIndex(fixedDataBlockIndex)
    , m_fixedDataOffset(fixedDataOffset)
    , m_varDataKey(varDataKey)
{ }

PLMppFieldValue PLMppFieldItem::readDataWithId(int32_t uniqueId, const PLMppFixedDataPair& fixedData,
    const PLMppVarData* varData, const PLMppCustomFieldTable* customFields) const
{
    // Metadata and unknown locations have no bytes to read, so their items stay in the map but
    // give a null value.
    switch (m_location) {
    case PLMppFieldLocationFixedData:
        return readFixedData(fixedData);
    case PLMppFieldLocationVarData:
        return readVarData(varData, uniqueId, customFields);
    default:
        return {};
    }
}

PLMppFieldValue PLMppFieldItem::readFixedData(const PLMppFixedDataPair& fixedData) const
{
    // Default layouts can give an item any block index, so it is checked before it indexes the
    // two-element pair.
    if (m_fixedDataBlockIndex < 0 || m_fixedDataBlockIndex > 1)
        return {};
    // Where an entity has no second record the view is empty, and the bounds check below turns
    // every block 1 field into a null value.
    const PLMppBytes record = fixedData[size_t(m_fixedDataBlockIndex)];
    const int64_t offset = m_fixedDataOffset;
    const auto dataType = PLMppDataType(m_field.dataType());
    // A value whose bytes do not all lie inside the record is absent, never read from beyond it.
    if (offset >= record.size() || !record.contains(offset, fixedReadWidth(dataType)))
        return {};
    switch (dataType) {
    case PLMppDataType::Date:
        return PLMppFieldValue::fromDate(getTimeStamp(record, offset));
    case PLMppDataType::Currency:
        // Money is stored in hundredths as a double: 12345.0 reads as 123.45. Units are scaled by
        // 10000 and work by 1000 in the same way.
        return PLMppFieldValue::fromDouble(getDouble(record, offset) / 100);
    case PLMppDataType::Boolean:
        return PLMppFieldValue::fromBool(getShort(record, offset) != 0);
    case PLMppDataType::Duration:
        return PLMppFieldValue::fromInt(int32_t(minutesFromTenths(int32_t(getInt(record, offset)))));
    case PLMppDataType::Units:
        return PLMppFieldValue::fromDouble(getDouble(record, offset) / 10000);
    // These kinds share one form, a 16-bit number passed on without scaling. A new enum-like kind
    // can join the list only if widthInFixedData gives it at least two bytes, as the bounds check
    // above relies on that width.
    case PLMppDataType::Percentage:
    case PLMppDataType::Accrue:
    case PLMppDataType::ConstraintType:
    case PLMppDataType::TaskType:
    case PLMppDataType::ShortFixed:
    case PLMppDataType::DurationUnits:
    case PLMppDataType::Short:
    case PLMppDataType::ShortEnum:
    case PLMppDataType::RateFormat:
    // The stored priority (0 to 1000) is the value itself, as MSPDI stores it.
    case PLMppDataType::Priority:
        return PLMppFieldValue::fromInt(getShort(record, offset));
    case PLMppDataType::Rate:
        return PLMppFieldValue::fromDouble(getDouble(record, offset));
    case PLMppDataType::Work:
        return PLMppFieldValue::fromDouble(getDouble(record, offset) / 1000);
    case PLMppDataType::Integer:
        return PLMppFieldValue::fromInt(int32_t(getInt(record, offset)));
    case PLMppDataType::Tenths:
        // Integer division drops the last digit: a stored 57 reads as 5.
        return PLMppFieldValue::fromInt(getShort(record, offset) / 10);
    case PLMppDataType::Byte:
        return PLMppFieldValue::fromInt(getByte(record, offset));
    case PLMppDataType::GUID:
        return PLMppFieldValue::fromText(getUUIDString(record, offset));
    // String, Number, Notes, Binary and None have no fixed form here and read as null even when
    // the offset lies inside the record.
    default:
        return {};
    }
}

PLMppFieldValue PLMppFieldItem::readVarData(
    const PLMppVarData* varData, int32_t uniqueId, const PLMppCustomFieldTable* customFields) const
{
    if (!varData)
        return {};
    return varDataValue(
        varData->byteArrayValueWithId(uniqueId, m_varDataKey), PLMppDataType(m_field.dataType()), customFields);
}

// The result for missing bytes depends on the kind. Text, notes, durations and GUIDs become null,
// while currency, number, work, boolean and the integer kinds become a real 0 or false, and a date
// becomes a date value holding PLNoDate. A caller therefore can't use isNull() alone to learn
// whether the var data had an entry.
PLMppFieldValue PLMppFieldItem::varDataValue(
    const QByteArray* value, PLMppDataType dataType, const PLMppCustomFieldTable* customFields)
{
    // A value narrower than its kind reads as that kind's missing value.
    const qsizetype size = value ? value->size() : 0;
    // Both helpers check the size before they touch the pointer. A null value has size 0, so it is
    // never dereferenced.
    const auto shortValue = [&]() { return size >= 2 ? int(getShort(*value, 0)) : 0; };
    const auto doubleValue = [&]() { return size >= 8 ? getDouble(*value, 0) : 0.0; };
    switch (dataType) {
    case PLMppDataType::String: {
        // The reference test must come first, as the marker and id would otherwise be decoded as
        // characters. An item with an empty value gives null, not an empty text.
        if (const PLMppCustomFieldItem* item = referencedCustomField(value, customFields)) {
            if (item->value().isEmpty())
                return {};
            return PLMppFieldValue::fromText(getUnicodeString(item->value(), 0, item->valueSize()));
        }
        return value ? PLMppFieldValue::fromText(getUnicodeString(*value, 0, size)) : PLMppFieldValue();
    }
    case PLMppDataType::Date: {
        if (const PLMppCustomFieldItem* item = referencedCustomField(value, customFields)) {
            const PLMppBytes bytes = item->value();
            return PLMppFieldValue::fromDate(bytes.contains(0, 4) ? getTimeStamp(bytes, 0) : PLNoDate);
        }
        // The exact size is the only sign that a date field holds typed text, so this test must
        // precede the timestamp, which would accept any four bytes. The result is then a text
        // value, for which toDate() answers PLNoDate; callers should check isText().
        if (size == fieldMapTextValueSize)
            return PLMppFieldValue::fromText(getUnicodeString(*value, 0, fieldMapTextValueSize));
        return PLMppFieldValue::fromDate(size >= 4 ? getTimeStamp(*value, 0) : PLNoDate);
    }
    case PLMppDataType::Currency:
        return PLMppFieldValue::fromDouble(doubleValue() / 100);
    case PLMppDataType::Boolean:
        return PLMppFieldValue::fromBool(shortValue() != 0);
    case PLMppDataType::Number: {
        if (const PLMppCustomFieldItem* item = referencedCustomField(value, customFields)) {
            if (item->value().isEmpty())
                return {};
            return PLMppFieldValue::fromDouble(getDouble(item->value(), 0));
        }
        return PLMppFieldValue::fromDouble(doubleValue());
    }
    case PLMppDataType::Duration:
        if (size == fieldMapTextValueSize)
            return PLMppFieldValue::fromText(getUnicodeString(*value, 0, fieldMapTextValueSize));
        // A short duration is null rather than 0, so a missing duration stays distinct from one of
        // zero length.
        if (size < 4)
            return {};
        return PLMppFieldValue::fromInt(int32_t(minutesFromTenths(int32_t(getInt(*value, 0)))));
    case PLMppDataType::Accrue:
    case PLMppDataType::DurationUnits:
    case PLMppDataType::Short:
    case PLMppDataType::ShortEnum:
        return PLMppFieldValue::fromInt(shortValue());
    case PLMppDataType::Work:
        return PLMppFieldValue::fromDouble(doubleValue() / 1000);
    case PLMppDataType::Integer:
        return PLMppFieldValue::fromInt(size >= 4 ? int32_t(getInt(*value, 0)) : 0);
    case PLMppDataType::Notes:
        return value ? PLMppFieldValue::fromText(getString(*value, 0, size)) : PLMppFieldValue();
    case PLMppDataType::Tenths:
        return PLMppFieldValue::fromInt(shortValue() / 10);
    case PLMppDataType::Byte:
        return PLMppFieldValue::fromInt(size >= 1 ? int(getByte(*value, 0)) : 0);
    case PLMppDataType::GUID:
        if (size < 16)
            return {};
        return PLMppFieldValue::fromText(getUUIDString(*value, 0));
    case PLMppDataType::RateFormat:
        // Stored one above the model's value; a missing one gives -1.
        return PLMppFieldValue::fromInt(shortValue() - 1);
    // Units, percentages, rates, priorities, constraint types and task types are among the kinds
    // decoded only from fixed data; under var data they read as null.
    default:
        return {};
    }
}

// A result of 0 does not mean equality: two fixed-data items in the same block tie whatever their
// offsets, and so do any two metadata items. Use operator== to test for the same item.
int PLMppFieldItem::compare(const PLMppFieldItem& other) const
{
    const auto order = [](int32_t a, int32_t b) { return a < b ? -1 : a > b ? 1 : 0; };
    if (const int byLocation = order(m_location, other.m_location))
        return byLocation;
    if (m_location == PLMppFieldLocationVarData)
        return order(m_varDataKey, other.m_varDataKey);
    if (m_location == PLMppFieldLocationFixedData)
        return order(m_fixedDataBlockIndex, other.m_fixedDataBlockIndex);
    return 0;
}

QString PLMppFieldItem::stringValue() const
{
    QString text = QStringLiteral("[Field: ID = %1, Type = %2 DataType=%3 Location=%4 ")
                       .arg(m_field.fieldId())
                       .arg(m_field.fieldType())
                       .arg(m_field.dataType())
                       .arg(m_location);
    if (m_location == PLMppFieldLocationVarData)
        text += QStringLiteral("VarDataKey=%1").arg(m_varDataKey);
    else if (m_location == PLMppFieldLocationFixedData)
        text += QStringLiteral("FixedDataBlockIndex=%1 FixedDataBlockOffset:%2")
                    .arg(m_fixedDataBlockIndex)
                    .arg(m_fixedDataOffset);
    return text + QStringLiteral("]");
}

// The table is borrowed, not copied, so it must outlive the map. Items added to it after the map
// is built are still seen by later reads.
PLMppFieldMap::PLMppFieldMap(const PLMppCustomFieldTable* customFields)
    : m_customFields(customFields)
{ }

PLMppFieldMap::~PLMppFieldMap() = default;

// The base class knows no numbering. A plain PLMppFieldMap therefore files nothing from a file's
// records, and a version class must override this.
std::optional<PLMppField> PLMppFieldMap::fieldForIdentifier(uint32_t) const
{
    return std::nullopt;
}

int32_t PLMppFieldMap::substituteVarDataKey(const std::optional<PLMppField>&) const
{
    // Any result of 0 or more replaces the record's key, so only a negative number can mean no
    // replacement.
    return -1;
}

void PLMppFieldMap::createTaskFieldMap(const PLMppProps& props)
{
    // The default layout is wrapped in a lambda so that its list is built only when neither
    // property exists. The virtual call picks the version's layout.
    createFieldMapFromProps(props, TaskFieldMapKey, TaskFieldMapKey2, [this] { return defaultTaskData(); });
}

void PLMppFieldMap::createResourceFieldMap(const PLMppProps& props)
{
    createFieldMapFromProps(props, ResourceFieldMapKey, ResourceFieldMapKey2, [this] { return defaultResourceData(); });
}

void PLMppFieldMap::createAssignmentFieldMap(const PLMppProps& props)
{
    createFieldMapFromProps(
        props, AssignmentFieldMapKey, AssignmentFieldMapKey2, [this] { return defaultAssignmentData(); });
}

// Nothing is cleared here. Filling a map that already has items merges the two sets, with the
// newer item winning for each type; call clear() first for a fresh map.
void PLMppFieldMap::createFieldMapFromProps(const PLMppProps& props, uint32_t firstKey, uint32_t secondKey,
    const std::function<QList<PLMppFieldItem>()>& defaults)
{
    const QByteArray* bytes = props.byteArrayValueOfType(firstKey);
    if (!bytes)
        bytes = props.byteArrayValueOfType(secondKey);
    // A file's own map is taken however few fields it gives.
    if (bytes)
        createFieldMap(*bytes);
    else
        populateDefaultData(defaults());
}

void PLMppFieldMap::createFieldMap(PLMppBytes bytes)
{
    constexpr int64_t recordSize = 28;
    int32_t blockIndex = 0;
    int32_t previousOffset = 0;
    // Each record gives the fixed offset at byte 4, a key byte at 6, the field id at 12 and the
    // category at 20. The loop needs a whole record in range, so 60 bytes give two records and the
    // last four bytes are ignored.
    for (int64_t position = 0; bytes.contains(position, recordSize); position += recordSize) {
        const int32_t offset = getShort(bytes, position + 4);
        const uint32_t fieldId = getInt(bytes, position + 12);
        const int32_t category = getShort(bytes, position + 20);
        const std::optional<PLMppField> field = fieldForIdentifier(fieldId);
        int32_t key = 0;
        if (useTypeAsVarDataKey()) {
            const int32_t substitute = substituteVarDataKey(field);
            key = substitute >= 0 ? substitute : int32_t(fieldId & 0xFFFF);
        } else {
            key = getByte(bytes, position + 6);
        }
        int32_t location = PLMppFieldLocationFixedData;
        // This test comes before the offset is looked at, so a metadata record neither starts a
        // new block nor raises a maximum.
        if (category == 11 || category == 100) {
            location = PLMppFieldLocationMetaData;
        } else if (offset == 0xFFFF) {
            // An offset of 0xFFFF marks a value outside fixed data. Key 0 names no var-data entry,
            // so such a field is filed with an unknown location and reads as null.
            location = key != 0 ? PLMppFieldLocationVarData : PLMppFieldLocationUnknown;
        } else {
            // Records carry no block number, so a falling offset is taken as the start of the next
            // block: offsets 0, 4, 8, 0, 2 put the first three in block 0 and the last two in
            // block 1. The order of the records therefore matters, and they must not be sorted
            // beforehand.
            if (offset < previousOffset)
                ++blockIndex;
            // Only two blocks exist: a fixed field the offsets place in a third is neither counted nor read.
            if (blockIndex > 1) {
                previousOffset = offset;
                continue;
            }
            // A record whose field is unknown still raises the maximum to its own offset, with a
            // width of 0, because the space before it belongs to the record.
            const int32_t width = field ? widthInFixedData(PLMppDataType(field->dataType())) : 0;
            m_maxFixedDataOffset[size_t(blockIndex)]
                = std::max(m_maxFixedDataOffset[size_t(blockIndex)], offset + width);
            previousOffset = offset;
        }
        if (field)
            file(PLMppFieldItem(*field, location, blockIndex, offset, key));
    }
}

// Only the items are filed; the fixed-data maxima stay as they were. A fresh map filled from a
// default layout thus reports 0 from maxFixedDataOffset().
void PLMppFieldMap::populateDefaultData(const QList<PLMppFieldItem>& items)
{
    for (const PLMppFieldItem& item : items)
        file(item);
}

// The array grows to the highest type seen and leaves gaps empty: type 5 in an empty map makes six
// slots and a count of 1. Filing type 5 again overwrites the slot and leaves the count alone.
// Growth can move the items, so pointers from fieldItemWithID must not be kept across a call.
void PLMppFieldMap::file(const PLMppFieldItem& item)
{
    const int32_t fieldType = item.field().fieldType();
    if (fieldType < 0)
        return;
    if (size_t(fieldType) >= m_items.size())
        m_items.resize(size_t(fieldType) + 1);
    std::optional<PLMppFieldItem>& slot = m_items[size_t(fieldType)];
    if (!slot)
        ++m_count;
    slot = item;
}

const PLMppFieldItem* PLMppFieldMap::fieldItemWithID(int32_t fieldType) const
{
    if (fieldType < 0 || size_t(fieldType) >= m_items.size() || !m_items[size_t(fieldType)])
        return nullptr;
    return &*m_items[size_t(fieldType)];
}

const PLMppFieldItem* PLMppFieldMap::fieldItemWithField(const PLMppField& field) const
{
    return fieldItemWithID(field.fieldType());
}

QList<PLMppFieldItem> PLMppFieldMap::fields() const
{
    QList<PLMppFieldItem> items;
    items.reserve(m_count);
    for (const std::optional<PLMppFieldItem>& item : m_items) {
        if (item)
            items.append(*item);
    }
    return items;
}

int32_t PLMppFieldMap::maxFixedDataOffset(int32_t blockIndex) const
{
    return blockIndex == 0 || blockIndex == 1 ? m_maxFixedDataOffset[size_t(blockIndex)] : 0;
}

// For a var-data item read from a file this is 65535, the marker itself, so check locationForField
// before using the number as an offset.
int32_t PLMppFieldMap::fixedDataOffsetForField(const PLMppField& field) const
{
    const PLMppFieldItem* item = fieldItemWithField(field);
    return item ? item->fixedDataOffset() : -1;
}

// Fixed-data items carry a key too, so a result other than -1 does not prove that the value lies
// in var data.
int32_t PLMppFieldMap::varDataKeyForField(const PLMppField& field) const
{
    const PLMppFieldItem* item = fieldItemWithField(field);
    return item ? item->varDataKey() : -1;
}

int32_t PLMppFieldMap::locationForField(const PLMppField& field) const
{
    const PLMppFieldItem* item = fieldItemWithField(field);
    return item ? item->location() : PLMppFieldLocationUnknown;
}

std::optional<PLMppField> PLMppFieldMap::fieldFromVarDataKey(int32_t key) const
{
    for (const std::optional<PLMppFieldItem>& item : m_items) {
        // The location must be tested along with the key, since a fixed-data item may hold the
        // same key number.
        if (item && item->location() == PLMppFieldLocationVarData && item->varDataKey() == key)
            return item->field();
    }
    return std::nullopt;
}

PLMppFieldValue PLMppFieldMap::fieldDataWithID(
    int32_t uniqueId, int32_t fieldType, const PLMppFixedDataPair& fixedData, const PLMppVarData* varData) const
{
    const PLMppFieldItem* item = fieldItemWithID(fieldType);
    return item ? item->readDataWithId(uniqueId, fixedData, varData, m_customFields) : PLMppFieldValue();
}

// The borrowed custom-field table is kept, so the map can be filled again at once. Item pointers
// handed out earlier become invalid.
void PLMppFieldMap::clear()
{
    m_items.clear();
    m_count = 0;
    m_maxFixedDataOffset = { 0, 0 };
}

QString PLMppFieldMap::stringValue() const
{
    QString text = QStringLiteral("[FieldMap");
    for (int32_t block = 0; block < 2; ++block)
        text += QStringLiteral(" MaxFixedOffset (block %1)=%2").arg(block).arg(m_maxFixedDataOffset[size_t(block)]);
    text += QStringLiteral("\n");
    for (const std::optional<PLMppFieldItem>& item : m_items) {
        if (item)
            text += QStringLiteral(" Key: %1, item: %2\n").arg(item->field().fieldType()).arg(item->stringValue());
    }
    return text + QStringLiteral("]");
}

namespace {

std::optional<PLMppField> fieldOfNumbering(uint32_t fieldId, bool mpp14)
{
    // The high half of the id selects the entity and the low half is the index: 0x0B400005 is
    // index 5 of the task numbering.
    const int32_t index = int32_t(fieldId & 0xFFFF);
    switch (fieldId >> 16) {
    // The older task numbering must go through fieldWithIdentifier, because
    // PLMppTaskField::fieldWithUnmappedIdentifier answers nothing for every index.
    case 0x0B40:
        return mpp14 ? PLMppTaskField14::fieldWithUnmappedIdentifier(index)
                     : PLMppTaskField::fieldWithIdentifier(index);
    case 0x0F40:
        return mpp14 ? PLMppAssignmentField14::fieldWithUnmappedIdentifier(index)
                     : PLMppAssignmentField::fieldWithIdentifier(index);
    case 0x0C40:
        return mpp14 ? PLMppResourceField14::fieldWithUnmappedIdentifier(index)
                     : PLMppResourceField::fieldWithIdentifier(index);
    default:
        return std::nullopt;
    }
}

// The var-data keys under which MPP 14 files keep thirty assignment fields (currencies and booleans).
struct PLMppKeySubstitution
{
    int32_t fieldType;
    int32_t key;
};

// Each run maps consecutive types to consecutive keys: run(131, 7, 0x4021) pairs types 131 to 137
// with 0x4021 to 0x4027. The run lengths must add up to the array size of 30. One more entry makes
// at() fail the compilation, while one fewer leaves a zero entry that would give field type 0 the
// key 0.
constexpr auto mpp14KeySubstitutions = [] {
    std::array<PLMppKeySubstitution, 30> table {};
    size_t at = 0;
    const auto run = [&](int32_t firstType, int32_t count, int32_t firstKey) {
        for (int32_t i = 0; i < count; ++i)
            table.at(at++) = { firstType + i, firstKey + i };
    };
    run(111, 3, 0x401E);
    run(131, 7, 0x4021);
    run(115, 9, 0x400A);
    run(114, 1, 0x4013);
    run(160, 10, 0x4014);
    return table;
}();

} // namespace

std::optional<PLMppField> PLMppFieldMap9::fieldForIdentifier(uint32_t fieldId) const
{
    return fieldOfNumbering(fieldId, false);
}

std::optional<PLMppField> PLMppFieldMap12::fieldForIdentifier(uint32_t fieldId) const
{
    return fieldOfNumbering(fieldId, false);
}

std::optional<PLMppField> PLMppFieldMap14::fieldForIdentifier(uint32_t fieldId) const
{
    return fieldOfNumbering(fieldId, true);
}

int32_t PLMppFieldMap14::substituteVarDataKey(const std::optional<PLMppField>& field) const
{
    // Field type numbers repeat between entities, so the class must be checked first; otherwise
    // task type 111 would receive the key meant for assignment type 111.
    if (!field || field->fieldClass() != PLMppFieldClass::Assignment14)
        return -1;
    for (const PLMppKeySubstitution& substitution : mpp14KeySubstitutions) {
        if (substitution.fieldType == field->fieldType())
            return substitution.key;
    }
    return -1;
}

PLMppFieldBlock::PLMppFieldBlock(const QByteArray& bytes, const PLMppFieldMap& map)
{
    const PLMppBytes block = bytes;
    if (!block.contains(0, 8))
        return;
    // The declared size is capped at the bytes present, so the last value can't run past the
    // buffer.
    const int64_t end = std::min<int64_t>(getInt(block, 0), block.size());
    const int64_t count = getInt(block, 4);
    // Each value runs to the next value's offset, the last to the block's end.
    QList<std::pair<int64_t, uint32_t>> offsets;
    for (int64_t entry = 0; entry < count && block.contains(8 + entry * 8, 8); ++entry) {
        const int64_t offset = getInt(block, 8 + entry * 8 + 4);
        // Offsets count from the start of the block and must lie past the directory: with two
        // entries the first value can start at 24. A count too large for the block pushes this
        // limit beyond the end, and no entry is kept.
        if (offset >= 8 + count * 8 && offset < end)
            offsets.append({ offset, getInt(block, 8 + entry * 8) });
    }
    // The directory need not be in offset order, yet each length comes from the following offset.
    // Starts at 24 and 28 with an end of 36 give values of 4 and 8 bytes.
    std::sort(offsets.begin(), offsets.end());
    for (qsizetype i = 0; i < offsets.size(); ++i) {
        // Unknown fields are dropped only now, after sorting, because their offsets still mark
        // where the value before them ends.
        const std::optional<PLMppField> field = map.fieldForIdentifier(offsets[i].second);
        if (!field)
            continue;
        const int64_t valueEnd = i + 1 < offsets.size() ? offsets[i + 1].first : end;
        // If two entries resolve to the same field type, the one with the higher offset replaces
        // the other.
        m_values.insert(field->fieldType(),
            { PLMppDataType(field->dataType()), bytes.mid(offsets[i].first, valueEnd - offsets[i].first) });
    }
}

// The pointer refers to the block's own storage, so it must not outlive the block.
const QByteArray* PLMppFieldBlock::bytes(int32_t fieldType) const
{
    const auto entry = m_values.constFind(fieldType);
    return entry != m_values.constEnd() ? &entry->bytes : nullptr;
}

PLMppFieldValue PLMppFieldBlock::value(int32_t fieldType, const PLMppCustomFieldTable* customFields) const
{
    const auto entry = m_values.constFind(fieldType);
    if (entry == m_values.constEnd())
        return {};
    return PLMppFieldItem::varDataValue(&entry->bytes, entry->dataType, customFields);
}
