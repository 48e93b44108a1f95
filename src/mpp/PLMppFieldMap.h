#pragma once

#include "foundation/PLDateTime.h"
#include "mpp/PLMppField.h"
#include "mpp/PLMppUtility.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class PLMppCustomFieldItem;
class PLMppProps;
class PLMppVarData;

/// The reader's custom-field items by id, through which a var-data reference is resolved.
using PLMppCustomFieldTable = QHash<int32_t, std::shared_ptr<PLMppCustomFieldItem>>;

/// The value of one field: nothing, a boolean, an integer, a date, a double or a text. A small tagged value
/// (a reader asks its map hundreds of times per record): numbers and absent fields never allocate.
class PLMppFieldValue
{
public:
    struct Date
    {
        PLDateTime value = PLNoDate;
        bool operator==(const Date&) const = default;
    };

    PLMppFieldValue() = default;
    static PLMppFieldValue fromBool(bool value) { return holding<bool>(value); }
    static PLMppFieldValue fromInt(int32_t value) { return holding<int32_t>(value); }
    static PLMppFieldValue fromDate(PLDateTime value) { return holding<Date>(Date { value }); }
    static PLMppFieldValue fromDouble(double value) { return holding<double>(value); }
    static PLMppFieldValue fromText(QString value) { return holding<QString>(std::move(value)); }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isBool() const { return std::holds_alternative<bool>(m_value); }
    bool isInt() const { return std::holds_alternative<int32_t>(m_value); }
    bool isDate() const { return std::holds_alternative<Date>(m_value); }
    bool isDouble() const { return std::holds_alternative<double>(m_value); }
    bool isText() const { return std::holds_alternative<QString>(m_value); }

    // Each answers its kind's value, and 0, false, PLNoDate or a null text for a value of another kind.
    bool toBool() const;
    int32_t toInt() const;
    PLDateTime toDate() const;
    double toDouble() const;
    QString toText() const;

    bool operator==(const PLMppFieldValue&) const = default;
    /// For test messages: "null", "bool true", "int 5", "date 480", "double 1.5", "text \"x\"".
    QString description() const;

private:
    using Storage = std::variant<std::monostate, bool, int32_t, Date, double, QString>;
    // Built in place in the returned value: no variant is moved, which also keeps GCC's flow analysis from
    // seeing the inactive members of a moved variant as read uninitialised.
    template <typename T, typename Value> static PLMppFieldValue holding(Value&& value)
    {
        PLMppFieldValue result;
        result.m_value.template emplace<T>(std::forward<Value>(value));
        return result;
    }

    Storage m_value;
};

void PrintTo(const PLMppFieldValue& value, std::ostream* os);

/// Where an item's value lies.
enum PLMppFieldLocation : int32_t {
    PLMppFieldLocationFixedData = 0,
    PLMppFieldLocationVarData = 1,
    PLMppFieldLocationMetaData = 2,
    PLMppFieldLocationUnknown = 3,
};

/// The records of one entity: its FixedData record and its Fixed2Data record (MPP 12 and 14; an empty
/// view for MPP 9 and where there is none).
using PLMppFixedDataPair = std::array<PLMppBytes, 2>;

/// One field of a map: its identity and where its value lies.
class PLMppFieldItem
{
public:
    PLMppFieldItem(
        PLMppField field, int32_t location, int32_t fixedDataBlockIndex, int32_t fixedDataOffset, int32_t varDataKey);

    const PLMppField& field() const { return m_field; }
    int32_t location() const { return m_location; }
    int32_t fixedDataBlockIndex() const { return m_fixedDataBlockIndex; }
    int32_t fixedDataOffset() const { return m_fixedDataOffset; }
    int32_t varDataKey() const { return m_varDataKey; }

    /// Fixed data for location 0, var data for location 1, nothing otherwise. The custom-field table
    /// resolves references in var-data texts, numbers and dates (none: every reference reads as nothing).
    PLMppFieldValue readDataWithId(int32_t uniqueId, const PLMppFixedDataPair& fixedData, const PLMppVarData* varData,
        const PLMppCustomFieldTable* customFields = nullptr) const;
    /// The value at the item's offset in its record; nothing when the block index is above 1, or the
    /// value's bytes do not all lie inside the record.
    PLMppFieldValue readFixedData(const PLMppFixedDataPair& fixedData) const;
    PLMppFieldValue readVarData(
        const PLMppVarData* varData, int32_t uniqueId, const PLMppCustomFieldTable* customFields = nullptr) const;
    /// A var-data value's bytes (null when missing) converted by a data type.
    static PLMppFieldValue varDataValue(
        const QByteArray* value, PLMppDataType dataType, const PLMppCustomFieldTable* customFields = nullptr);

    /// By location; var-data items then by key, fixed-data items by block index.
    int compare(const PLMppFieldItem& other) const;
    QString stringValue() const;

    bool operator==(const PLMppFieldItem&) const = default;

private:
    PLMppField m_field;
    int32_t m_location;
    int32_t m_fixedDataBlockIndex;
    int32_t m_fixedDataOffset;
    int32_t m_varDataKey;
};

/// The field map of one entity kind: field type → item, read from the file's field-map property or, when
/// the file has none for the entity, taken from the version's default layout. An array indexed by field
/// type, not a hash: every value a reader asks for costs one index and one conversion.
class PLMppFieldMap
{
public:
    explicit PLMppFieldMap(const PLMppCustomFieldTable* customFields = nullptr);
    virtual ~PLMppFieldMap();

    /// Whether the var-data key of a file record is the low half of its field id (else its key byte).
    virtual bool useTypeAsVarDataKey() const { return false; }
    /// The identity of an MPP field id in the version's numbering; nothing for an unknown prefix or index.
    virtual std::optional<PLMppField> fieldForIdentifier(uint32_t fieldId) const;
    /// A var-data key that replaces the record's; -1 for none.
    virtual int32_t substituteVarDataKey(const std::optional<PLMppField>& field) const;
    virtual QList<PLMppFieldItem> defaultTaskData() const { return {}; }
    virtual QList<PLMppFieldItem> defaultResourceData() const { return {}; }
    virtual QList<PLMppFieldItem> defaultAssignmentData() const { return {}; }

    /// Fill from the entity's field-map property (the first key that exists wins) or the default layout.
    void createTaskFieldMap(const PLMppProps& props);
    void createResourceFieldMap(const PLMppProps& props);
    void createAssignmentFieldMap(const PLMppProps& props);
    /// Adds the items of the 28-byte records in the bytes; a trailing part shorter than a record is ignored.
    /// The maxima are kept from earlier calls.
    void createFieldMap(PLMppBytes bytes);
    /// Files each item under its field type; a later item of a type replaces an earlier one.
    void populateDefaultData(const QList<PLMppFieldItem>& items);

    const PLMppFieldItem* fieldItemWithID(int32_t fieldType) const;
    const PLMppFieldItem* fieldItemWithField(const PLMppField& field) const;
    /// Every item, by rising field type.
    QList<PLMppFieldItem> fields() const;
    qsizetype count() const { return m_count; }
    /// The largest end of a fixed value in block 0 or 1 among the file's records; 0 for other blocks.
    int32_t maxFixedDataOffset(int32_t blockIndex) const;
    int32_t fixedDataOffsetForField(const PLMppField& field) const;
    int32_t varDataKeyForField(const PLMppField& field) const;
    int32_t locationForField(const PLMppField& field) const;
    /// The field of the first var-data item (by rising field type) under the key.
    std::optional<PLMppField> fieldFromVarDataKey(int32_t key) const;
    /// The value of a field type for one entity; nothing when the map has no item for it.
    PLMppFieldValue fieldDataWithID(
        int32_t uniqueId, int32_t fieldType, const PLMppFixedDataPair& fixedData, const PLMppVarData* varData) const;
    void clear();

    const PLMppCustomFieldTable* customFields() const { return m_customFields; }
    QString stringValue() const;

    /// The keys of the field-map properties: the first wins over the second.
    enum FieldMapKey : uint32_t {
        TaskFieldMapKey = 0x20014,
        TaskFieldMapKey2 = 0x3000014,
        ResourceFieldMapKey = 0x20015,
        ResourceFieldMapKey2 = 0x3000015,
        AssignmentFieldMapKey = 0x20017,
        AssignmentFieldMapKey2 = 0x3000017,
    };

private:
    void createFieldMapFromProps(const PLMppProps& props, uint32_t firstKey, uint32_t secondKey,
        const std::function<QList<PLMppFieldItem>()>& defaults);
    void file(const PLMppFieldItem& item);

    std::array<int32_t, 2> m_maxFixedDataOffset { 0, 0 };
    std::vector<std::optional<PLMppFieldItem>> m_items;
    qsizetype m_count = 0;
    const PLMppCustomFieldTable* m_customFields = nullptr;
};

/// MPP 9: keys from the records' key byte, the MPP 9/12 numbering.
class PLMppFieldMap9 : public PLMppFieldMap
{
public:
    using PLMppFieldMap::PLMppFieldMap;

    std::optional<PLMppField> fieldForIdentifier(uint32_t fieldId) const override;
    QList<PLMppFieldItem> defaultTaskData() const override;
    QList<PLMppFieldItem> defaultResourceData() const override;
    QList<PLMppFieldItem> defaultAssignmentData() const override;
};

/// MPP 12: keys from the field ids, the MPP 9/12 numbering, two fixed blocks.
class PLMppFieldMap12 : public PLMppFieldMap
{
public:
    using PLMppFieldMap::PLMppFieldMap;

    bool useTypeAsVarDataKey() const override { return true; }
    std::optional<PLMppField> fieldForIdentifier(uint32_t fieldId) const override;
    QList<PLMppFieldItem> defaultTaskData() const override;
    QList<PLMppFieldItem> defaultResourceData() const override;
    QList<PLMppFieldItem> defaultAssignmentData() const override;
};

/// MPP 14: keys from the field ids (thirty assignment fields substituted), the MPP 14 numbering.
class PLMppFieldMap14 : public PLMppFieldMap
{
public:
    using PLMppFieldMap::PLMppFieldMap;

    bool useTypeAsVarDataKey() const override { return true; }
    std::optional<PLMppField> fieldForIdentifier(uint32_t fieldId) const override;
    int32_t substituteVarDataKey(const std::optional<PLMppField>& field) const override;
    QList<PLMppFieldItem> defaultTaskData() const override;
    QList<PLMppFieldItem> defaultResourceData() const override;
    QList<PLMppFieldItem> defaultAssignmentData() const override;
};

/// A var-data value that holds further fields of one entity by MPP field id: [size][count], then count
/// entries of [field id][offset of its value], then the values. MPP 9 files keep rarer fields so, the
/// baselines 1 to 10 of tasks among them. Entries whose field the numbering does not know, or whose value
/// does not lie within the bytes, are left out.
class PLMppFieldBlock
{
public:
    PLMppFieldBlock() = default;
    PLMppFieldBlock(const QByteArray& bytes, const PLMppFieldMap& map);

    bool isEmpty() const { return m_values.isEmpty(); }
    /// The bytes held for a field type; null when the block has none.
    const QByteArray* bytes(int32_t fieldType) const;
    /// The value of a field type converted as var data; nothing when the block has none.
    PLMppFieldValue value(int32_t fieldType, const PLMppCustomFieldTable* customFields = nullptr) const;

private:
    struct Entry
    {
        PLMppDataType dataType;
        QByteArray bytes;
    };
    QHash<int32_t, Entry> m_values;
};
