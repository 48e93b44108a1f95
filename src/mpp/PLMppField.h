#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Field identities of MPP files. A file names each field of a task, resource or assignment by an MPP
// field index (the low 16 bits of its field id), numbered one way in MPP 9 and 12 files and another way
// in MPP 14 files; the readers ask for values by field type, our own numbering shared by every version.
// Every table here is built at compile time: no start-up cost and no first-use race between readers on
// two threads.

/// The kind of a field's stored value: how its bytes become a value and how wide it is in fixed data.
enum class PLMppDataType : int32_t {
    String = 1,
    Date = 2,
    Currency = 3,
    Boolean = 4,
    Number = 5,
    Duration = 6,
    Units = 7,
    Percentage = 8,
    Accrue = 9,
    ConstraintType = 10,
    Rate = 11,
    Priority = 12,
    None = 13,
    TaskType = 14,
    ShortFixed = 15,
    DurationUnits = 16,
    Work = 17,
    Integer = 18,
    Notes = 19,
    Short = 20,
    Binary = 21,
    Tenths = 22,
    Byte = 23,
    ShortEnum = 24,
    GUID = 25,
    RateFormat = 26,
};

/// Bytes a value of the data type takes in a fixed-data record (0 for types that have no fixed value).
int32_t widthInFixedData(PLMppDataType dataType);

inline constexpr int32_t PLMppTaskFieldNone = 610;
inline constexpr int32_t PLMppResourceFieldNone = 461;
inline constexpr int32_t PLMppAssignmentFieldNone = 485;

inline constexpr int32_t PLMppTaskFieldTypeCount = 969;
/// The task field whose var-data value holds further fields by MPP field id (PLMppFieldBlock).
inline constexpr int32_t PLMppTaskFieldExtraValues = 481;
inline constexpr int32_t PLMppResourceFieldTypeCount = 582;
inline constexpr int32_t PLMppAssignmentFieldTypeCount = 538;

/// The identity classes: entity and numbering (MPP 9 and 12, or MPP 14).
enum class PLMppFieldClass : int32_t { Task, Task14, Resource, Resource14, Assignment, Assignment14 };

enum class PLMppEntity : int32_t { Task, Resource, Assignment };

/// One field identity: the MPP field index it was asked for (for an enterprise field the index with bit
/// 0x8000, not the redirected one), its field type and data type, and the class that made it. A small
/// immutable value, copied where the original shared an object.
class PLMppField
{
public:
    PLMppField(int32_t fieldId, int32_t fieldType, int32_t dataType, PLMppFieldClass fieldClass);

    int32_t fieldId() const { return m_fieldId; }
    int32_t fieldType() const { return m_fieldType; }
    int32_t dataType() const { return m_dataType; }
    PLMppFieldClass fieldClass() const { return m_fieldClass; }
    PLMppEntity entity() const;
    /// The decimal text of fieldId().
    QString stringValue() const;

    /// The data type of a field type of the entity; 1 (string) outside its table, negative types included.
    static int32_t dataTypeForTaskField(int32_t fieldType);
    static int32_t dataTypeForResourceField(int32_t fieldType);
    static int32_t dataTypeForAssignmentField(int32_t fieldType);
    static int32_t dataTypeForField(PLMppEntity entity, int32_t fieldType);

    /// The model's custom column that receives a custom field ("PLTaskCustomColumnText1"); the empty
    /// string for the companion fields of the custom fields, which name no column; null for every other
    /// field type.
    static QString plTaskCustomColumnIdentifierForTaskField(int32_t fieldType);
    static QString plResourceCustomColumnIdentifierForResourceField(int32_t fieldType);
    /// An assignment's custom fields go to the resource custom columns ("PLResourceCustomColumnText1").
    static QString plAssignmentCustomColumnIdentifierForAssignmentField(int32_t fieldType);

    bool operator==(const PLMppField&) const = default;

private:
    int32_t m_fieldId;
    int32_t m_fieldType;
    int32_t m_dataType;
    PLMppFieldClass m_fieldClass;
};

/// The duration-units companion of a task custom duration (113 → 5, …, 173 → 14); 610 for any other field.
int32_t customDurationUnitsField(int32_t fieldType);
/// The same for resources (79 → 1, …, 126 → 10; 461 for any other field) and assignments (380 → 390, …,
/// 389 → 399; 485 for any other field).
int32_t resourceCustomDurationUnitsField(int32_t fieldType);
int32_t assignmentCustomDurationUnitsField(int32_t fieldType);

/// The lookups of one identity class. An index below the table size is looked up directly; beyond it, an
/// index with bit 0x8000 (an enterprise custom field) is looked up once more as (index & 0x0FFF) plus the
/// entity's enterprise base; anything else has no field.
struct PLMppFieldNumbering
{
    static int32_t fieldTypeForIndex(PLMppFieldClass fieldClass, int32_t index);
    /// The MPP field index of a field type (the highest where several map to it); -1 where none does or
    /// the type lies outside the entity's numbering.
    static int32_t indexForFieldType(PLMppFieldClass fieldClass, int32_t fieldType);
    /// The identity of an index; nothing when the index has no field.
    static std::optional<PLMppField> fieldWithIdentifier(PLMppFieldClass fieldClass, int32_t index);
    static int32_t noField(PLMppEntity entity);
    static int32_t tableSize(PLMppFieldClass fieldClass);
};

/// The task fields of MPP 9 and 12 files; also the baseline fields of every version.
class PLMppTaskField
{
public:
    static int32_t taskFieldId(int32_t index);
    static int32_t identifierForTaskFieldId(int32_t fieldType);
    static std::optional<PLMppField> fieldWithIdentifier(int32_t index);
    /// This numbering answers no field for an unmapped lookup.
    static std::optional<PLMppField> fieldWithUnmappedIdentifier(int32_t) { return std::nullopt; }

    // Baseline field types by baseline index 0 to 10; 610 above 10.
    static int32_t baselineStartId(uint32_t baseline);
    static int32_t baselineFinishId(uint32_t baseline);
    static int32_t baselineDurationId(uint32_t baseline);
    static int32_t baselineEstimatedStartId(uint32_t baseline);
    static int32_t baselineEstimatedFinishId(uint32_t baseline);
    static int32_t baselineEstimatedDurationId(uint32_t baseline);
    static int32_t baselineDurationFormatId(uint32_t baseline);
    static int32_t baselineWorkId(uint32_t baseline);
    static int32_t baselineCostId(uint32_t baseline);
    static int32_t baselineFixedCostId(uint32_t baseline);
    static int32_t baselineFixedCostAccrualId(uint32_t baseline);
    /// The field type of baseline `baseline` for the baseline-0 field type; 610 for any other field type
    /// (the budget fields among them) and for a baseline above 10.
    static int32_t baselineFieldId(int32_t baselineZeroField, uint32_t baseline);
};

class PLMppTaskField14
{
public:
    static int32_t taskFieldId(int32_t index);
    static int32_t unmappedTaskFieldId(int32_t index) { return taskFieldId(index); }
    static int32_t identifierForTaskFieldId(int32_t fieldType);
    static std::optional<PLMppField> fieldWithIdentifier(int32_t index);
    static std::optional<PLMppField> fieldWithUnmappedIdentifier(int32_t index) { return fieldWithIdentifier(index); }
};

class PLMppResourceField
{
public:
    static int32_t resourceFieldId(int32_t index);
    static int32_t identifierForResourceFieldId(int32_t fieldType);
    static std::optional<PLMppField> fieldWithIdentifier(int32_t index);
    static std::optional<PLMppField> fieldWithUnmappedIdentifier(int32_t index) { return fieldWithIdentifier(index); }

    static int32_t baselineStartId(uint32_t baseline);
    static int32_t baselineFinishId(uint32_t baseline);
    static int32_t baselineWorkId(uint32_t baseline);
    static int32_t baselineCostId(uint32_t baseline);
    static int32_t baselineFieldId(int32_t baselineZeroField, uint32_t baseline);
};

class PLMppResourceField14
{
public:
    static int32_t resourceFieldId(int32_t index);
    static int32_t identifierForResourceFieldId(int32_t fieldType);
    static std::optional<PLMppField> fieldWithIdentifier(int32_t index);
    static std::optional<PLMppField> fieldWithUnmappedIdentifier(int32_t index) { return fieldWithIdentifier(index); }
};

class PLMppAssignmentField
{
public:
    static int32_t assignmentFieldId(int32_t index);
    static int32_t identifierForAssignmentFieldId(int32_t fieldType);
    static std::optional<PLMppField> fieldWithIdentifier(int32_t index);
    static std::optional<PLMppField> fieldWithUnmappedIdentifier(int32_t index) { return fieldWithIdentifier(index); }

    static int32_t baselineStartId(uint32_t baseline);
    static int32_t baselineFinishId(uint32_t baseline);
    static int32_t baselineWorkId(uint32_t baseline);
    static int32_t baselineCostId(uint32_t baseline);
    static int32_t baselineFieldId(int32_t baselineZeroField, uint32_t baseline);
};

class PLMppAssignmentField14
{
public:
    static int32_t assignmentFieldId(int32_t index);
    static int32_t identifierForAssignmentFieldId(int32_t fieldType);
    static std::optional<PLMppField> fieldWithIdentifier(int32_t index);
    static std::optional<PLMppField> fieldWithUnmappedIdentifier(int32_t index) { return fieldWithIdentifier(index); }
};
