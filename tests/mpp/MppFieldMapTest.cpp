/*
 * Checks how field numbers in MPP files become model fields, and how the values of those fields
 * are located and converted. The tests build up in layers: index to field type, file records to
 * map items, items to values in fixed or var data, then column titles and sample files. readFields
 * holds the expected data types and indexes, and layoutRows the expected places, from which
 * records are also written and against which the samples are compared. Records name a field by
 * index while map lookups take its field type, so the two numbers must be kept apart.
 */
#include "MppTestSupport.h"
#include "foundation/PLCalendar.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLMppCustomFieldItem.h"
#include "mpp/PLMppField.h"
#include "mpp/PLMppFieldMap.h"
#include "mpp/PLMppProps.h"
#include "mpp/PLMppVarData.h"
#include "mpp/PLMppVarMeta.h"
#include "mpp/PLMppVersionReader.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace MppFixture;

namespace {

// The upper 16 bits of a record's field id name the entity and the lower bits hold the index, so
// task index 35 is written as 0x0B400023. The whole upper half has to match:
// IdentitiesOfEachVersion expects no field for 0x0B41000E, which differs from a task id in a
// single bit.
constexpr uint32_t TaskPrefix = 0x0B400000;
constexpr uint32_t ResourcePrefix = 0x0C400000;
constexpr uint32_t AssignmentPrefix = 0x0F400000;

// Identities

TEST(MppFieldIdentities, IndexLookupsOfBothNumberings)
{
    // One lookup: the numbering to search, the index as a file gives it, and the field type it
    // must yield. An index without a field yields a value of its own per entity: 610 for tasks,
    // 461 for resources and 485 for assignments.
    struct Case
    {
        PLMppFieldClass fieldClass;
        int32_t index;
        int32_t fieldType;
    };
    // Many indexes appear under both numberings because the same number can mean different fields:
    // task index 35 is field type 0 in one and 600 in the other. For enterprise indexes, 0x8000 +
    // 21 becomes 21 + 918 = 939, which has no field, while 0x18000 loses its upper bit in the mask
    // and lands on 918 like 0x8000. 0x10000 lacks bit 0x8000, so it is taken as a plain index
    // beyond the table.
    const Case cases[] = {
        { PLMppFieldClass::Task, 35, 0 },
        { PLMppFieldClass::Task14, 35, 600 },
        { PLMppFieldClass::Task, 1338, 610 }, // beyond the 1336 entries
        { PLMppFieldClass::Task14, 1338, 600 },
        { PLMppFieldClass::Task, 29, 43 },
        { PLMppFieldClass::Task14, 29, 598 },
        { PLMppFieldClass::Task14, 1340, 598 },
        { PLMppFieldClass::Task, 36, 968 },
        { PLMppFieldClass::Task14, 36, 599 },
        { PLMppFieldClass::Task14, 1283, 0 },
        { PLMppFieldClass::Task14, 1284, 968 },
        { PLMppFieldClass::Task, 152, 1 },
        { PLMppFieldClass::Task14, 152, 610 },
        { PLMppFieldClass::Task, 202, 126 },
        { PLMppFieldClass::Task14, 202, 610 },
        // Baselines lie where both numberings keep them; the texts of Project 2010 and later have no field.
        { PLMppFieldClass::Task, 482, 266 }, // baseline 1 start
        { PLMppFieldClass::Task14, 482, 266 },
        { PLMppFieldClass::Task, 549, 295 }, // baseline 6 duration
        { PLMppFieldClass::Task14, 43, 54 }, // baseline 0 start
        { PLMppFieldClass::Task14, 27, 41 }, // baseline 0 duration
        { PLMppFieldClass::Task, 6, 21 }, // baseline 0 cost
        { PLMppFieldClass::Task14, 1, 16 }, // baseline 0 work
        { PLMppFieldClass::Task14, 550, 261 }, // baseline 6 duration units
        { PLMppFieldClass::Task14, 489, 494 }, // baseline 1 fixed cost
        { PLMppFieldClass::Task14, 1173, 490 }, // baseline 0 fixed-cost accrual
        { PLMppFieldClass::Task14, 1243, 576 }, // baseline 10 fixed-cost accrual
        { PLMppFieldClass::Task14, 1302, 610 },
        { PLMppFieldClass::Task14, 1299, 610 },
        // Enterprise custom fields: bit 0x8000 looks up (index & 0x0FFF) + 918, once.
        { PLMppFieldClass::Task, 0x8000, 749 },
        { PLMppFieldClass::Task14, 0x8000, 749 },
        { PLMppFieldClass::Task, 0x8000 + 21, 610 },
        { PLMppFieldClass::Task, 0x8000 + 4095, 610 },
        { PLMppFieldClass::Task, 0x10000, 610 },
        { PLMppFieldClass::Task, 0x18000, 749 },
        { PLMppFieldClass::Task, -1, 610 },
        { PLMppFieldClass::Task, 1335, 610 },
        { PLMppFieldClass::Resource, 272, 196 },
        { PLMppFieldClass::Resource14, 272, 209 },
        { PLMppFieldClass::Resource, 300, 209 },
        { PLMppFieldClass::Resource14, 300, 461 },
        { PLMppFieldClass::Resource, 808, 461 },
        { PLMppFieldClass::Resource14, 808, 399 },
        { PLMppFieldClass::Resource, 126, 85 },
        { PLMppFieldClass::Resource, 0x8000, 461 }, // 531 has no field
        { PLMppFieldClass::Assignment, 25, 14 },
        { PLMppFieldClass::Assignment14, 25, 29 },
        { PLMppFieldClass::Assignment, 373, 57 },
        { PLMppFieldClass::Assignment, 715, 485 },
    };
    // The class and index are printed on failure because the expected number alone does not tell
    // which numbering went wrong.
    for (const Case& c : cases) {
        EXPECT_EQ(PLMppFieldNumbering::fieldTypeForIndex(c.fieldClass, c.index), c.fieldType)
            << int(c.fieldClass) << " index " << c.index;
    }
    // The static functions of the field classes must agree with the table lookup above; the same
    // index 35 gives 0 through one task class and 600 through the other.
    EXPECT_EQ(PLMppTaskField::taskFieldId(35), 0);
    EXPECT_EQ(PLMppTaskField14::unmappedTaskFieldId(35), 600);
    EXPECT_EQ(PLMppResourceField14::resourceFieldId(808), 399);
    EXPECT_EQ(PLMppAssignmentField14::assignmentFieldId(25), 29);

    // Inverse: the higher index wins; -1 where nothing maps.
    EXPECT_EQ(PLMppTaskField14::identifierForTaskFieldId(600), 1338);
    // Field type 598 is reachable from indexes 29 and 1340, so going from index to type and back
    // does not necessarily return the starting index: 29 comes back as 1340.
    EXPECT_EQ(PLMppTaskField14::identifierForTaskFieldId(598), 1340);
    EXPECT_EQ(PLMppTaskField::identifierForTaskFieldId(105), 94);
    EXPECT_EQ(PLMppTaskField::identifierForTaskFieldId(96), 249);
    // Index 202 names field type 126 in the older numbering but gives 610 in the newer one. The
    // inverse therefore answers 202 in the first and falls to 129 in the second.
    EXPECT_EQ(PLMppTaskField::identifierForTaskFieldId(126), 202);
    EXPECT_EQ(PLMppTaskField14::identifierForTaskFieldId(126), 129);
    // Field type 600 exists in the newer numbering alone and 43 in the older one alone. Asking the
    // wrong numbering must give -1 rather than an index borrowed from the other.
    EXPECT_EQ(PLMppTaskField::identifierForTaskFieldId(600), -1);
    EXPECT_EQ(PLMppTaskField14::identifierForTaskFieldId(43), -1);
    EXPECT_EQ(PLMppResourceField::identifierForResourceFieldId(38), 28);
    // Assignment index 25 is shared: it stands for field type 14 in one numbering and 29 in the
    // other, so both inverses return 25 for different types.
    EXPECT_EQ(PLMppAssignmentField::identifierForAssignmentFieldId(14), 25);
    EXPECT_EQ(PLMppAssignmentField14::identifierForAssignmentFieldId(29), 25);
}

// The fields the readers ask for, with their data types and indexes in each numbering (-1: none).
struct ReadField
{
    // The entity is part of the key, because field types are counted separately per entity: 0 is a
    // task field and also an assignment field.
    PLMppEntity entity;
    int32_t fieldType;
    int32_t dataType;
    // Indexes must be listed in rising order, since the inverse check takes the last one as the
    // highest. An empty list says that the numbering has no index for this field, for which the
    // inverse must return -1.
    QList<int32_t> indexes9;
    QList<int32_t> indexes14;
};

// Returns a reference to a list built on the first call and kept for the rest of the run, so
// callers may hold references to its rows.
const QList<ReadField>& readFields()
{
    using E = PLMppEntity;
    // A row reads as entity, field type, data type, indexes for MPP 9 and 12, indexes for MPP 14.
    // Task field 0 sits at 35 in the older files but at 1283 in the newer, where 35 belongs to
    // field 600; a new row has to give both lists even when they are equal.
    static const QList<ReadField> fields = {
        { E::Task, 0, 2, { 35 }, { 1283 } },
        { E::Task, 3, 16, { 181 }, { 181 } },
        { E::Task, 4, 16, { 178 }, { 178 } },
        { E::Task, 15, 17, { 0 }, { 0 } },
        { E::Task, 17, 17, { 2 }, { 2 } },
        { E::Task, 23, 3, { 8 }, { 8 } },
        { E::Task, 29, 1, { 14 }, { 14 } },
        { E::Task, 30, 1, { 16 }, { 16 } },
        { E::Task, 31, 10, { 17 }, { 17 } },
        { E::Task, 32, 2, { 18 }, { 18 } },
        { E::Task, 34, 6, { 20 }, { 20 } },
        { E::Task, 37, 18, { 23 }, { 23 } },
        { E::Task, 39, 12, { 25 }, { 25 } },
        { E::Task, 42, 6, { 28 }, { 28 } },
        { E::Task, 43, 6, { 29 }, {} },
        { E::Task, 46, 8, { 32 }, { 32 } },
        { E::Task, 47, 8, { 33 }, { 33 } },
        { E::Task, 52, 2, { 41 }, { 41 } },
        { E::Task, 53, 2, { 42 }, { 42 } },
        { E::Task, 96, 20, { 85, 249 }, { 85, 249 } },
        { E::Task, 97, 18, { 86 }, { 86 } },
        { E::Task, 105, 19, { 15, 94 }, { 15, 94 } },
        { E::Task, 122, 1, { 112 }, { 112 } },
        { E::Task, 125, 14, { 128 }, { 128 } },
        { E::Task, 135, 9, { 200 }, { 200 } },
        { E::Task, 248, 2, { 437 }, { 437 } },
        { E::Task, 598, 6, {}, { 29, 1340 } },
        { E::Task, 599, 2, {}, { 36, 1339 } },
        { E::Task, 600, 2, {}, { 35, 1338 } },
        { E::Task, 611, 1, {}, { 1285 } },
        { E::Task, 612, 1, {}, { 1286 } },
        { E::Task, 613, 1, {}, { 1287 } },
        { E::Task, 614, 16, {}, { 1289 } },
        { E::Task, 615, 6, {}, { 1288 } },
        { E::Task, 620, 21, { 203 }, { 203 } },
        { E::Task, 632, 18, { 160 }, { 160 } },
        { E::Task, 633, 18, { 401 }, { 401 } },
        { E::Task, 968, 2, { 36 }, { 1284 } },
        { E::Resource, 11, 18, { 0 }, { 0 } },
        { E::Resource, 12, 1, { 1 }, { 1 } },
        { E::Resource, 13, 1, { 2 }, { 2 } },
        { E::Resource, 14, 1, { 3 }, { 3 } },
        { E::Resource, 15, 7, { 4 }, { 4 } },
        { E::Resource, 17, 11, { 6 }, { 6 } },
        { E::Resource, 18, 11, { 7 }, { 7 } },
        { E::Resource, 21, 1, { 10 }, { 10 } },
        { E::Resource, 26, 17, { 15 }, { 15 } },
        { E::Resource, 28, 3, { 17 }, { 17 } },
        { E::Resource, 29, 3, { 18 }, { 18 } },
        { E::Resource, 30, 9, { 19 }, { 19 } },
        { E::Resource, 37, 18, { 27 }, { 27 } },
        { E::Resource, 38, 19, { 20, 28 }, { 20, 28 } },
        { E::Resource, 45, 1, { 35 }, { 35 } },
        { E::Resource, 196, 24, { 272 }, {} },
        { E::Resource, 208, 1, { 299 }, { 299 } },
        { E::Resource, 209, 15, { 300 }, { 272 } },
        { E::Resource, 447, 18, { 56 }, { 56 } },
        { E::Resource, 474, 21, { 61 }, { 61 } },
        { E::Resource, 475, 21, { 62 }, { 62 } },
        { E::Resource, 476, 21, { 63 }, { 63 } },
        { E::Resource, 477, 21, { 64 }, { 64 } },
        { E::Resource, 478, 21, { 65 }, { 65 } },
        { E::Resource, 479, 21, { 276 }, { 276 } },
        { E::Resource, 481, 26, { 71 }, { 71 } },
        { E::Resource, 482, 26, { 70 }, { 70 } },
        { E::Assignment, 0, 2, { 20 }, { 20 } },
        { E::Assignment, 11, 3, { 28 }, { 28 } },
        { E::Assignment, 12, 17, { 10 }, { 10 } },
        { E::Assignment, 13, 3, { 26 }, { 26 } },
        { E::Assignment, 14, 6, { 25 }, {} },
        { E::Assignment, 15, 23, { 270 }, { 270 } },
        { E::Assignment, 16, 7, { 7 }, { 7 } },
        { E::Assignment, 17, 17, { 8 }, { 8 } },
        { E::Assignment, 19, 2, { 22 }, { 22 } },
        { E::Assignment, 21, 2, { 23 }, { 23 } },
        { E::Assignment, 27, 7, { 55 }, { 55 } },
        { E::Assignment, 28, 6, { 145 }, { 145 } },
        { E::Assignment, 29, 6, {}, { 25 } },
        { E::Assignment, 30, 18, { 0 }, { 0 } },
        { E::Assignment, 31, 18, { 1 }, { 1 } },
        { E::Assignment, 32, 18, { 2 }, { 2 } },
        { E::Assignment, 62, 17, { 11 }, { 11 } },
        { E::Assignment, 67, 3, { 29 }, { 29 } },
        { E::Assignment, 77, 19, { 71 }, { 71 } },
        { E::Assignment, 82, 20, { 80 }, { 80 } },
        { E::Assignment, 537, 2, { 21 }, { 21 } },
        { E::Assignment, 33, 21, { 49 }, { 49 } },
        { E::Assignment, 36, 21, { 52 }, { 52 } },
        { E::Assignment, 37, 21, { 291 }, { 291 } },
        { E::Assignment, 46, 21, { 372 }, { 372 } },
        { E::Assignment, 47, 21, { 53 }, { 53 } },
        { E::Assignment, 57, 21, { 373 }, { 373 } },
    };
    return fields;
}

// Picks the numbering for an entity: the classes ending in 14 serve MPP 14, the others MPP 9 and
// 12. Whatever is neither task nor resource is treated as an assignment, so a further entity would
// need its own case here.
PLMppFieldClass classOf(PLMppEntity entity, bool mpp14)
{
    switch (entity) {
    case PLMppEntity::Task:
        return mpp14 ? PLMppFieldClass::Task14 : PLMppFieldClass::Task;
    case PLMppEntity::Resource:
        return mpp14 ? PLMppFieldClass::Resource14 : PLMppFieldClass::Resource;
    default:
        return mpp14 ? PLMppFieldClass::Assignment14 : PLMppFieldClass::Assignment;
    }
}

// Walks each listed field in both directions: index to type, index to identity object, and type
// back to index. A mistake in a single table row shows up in at least one of the three.
TEST(MppFieldIdentities, EveryFieldTheReadersAskForMapsInItsNumberings)
{
    for (const ReadField& field : readFields()) {
        EXPECT_EQ(PLMppField::dataTypeForField(field.entity, field.fieldType), field.dataType)
            << int(field.entity) << " field type " << field.fieldType;
        for (const bool mpp14 : { false, true }) {
            const PLMppFieldClass fieldClass = classOf(field.entity, mpp14);
            const QList<int32_t>& indexes = mpp14 ? field.indexes14 : field.indexes9;
            for (const int32_t index : indexes) {
                EXPECT_EQ(PLMppFieldNumbering::fieldTypeForIndex(fieldClass, index), field.fieldType)
                    << int(fieldClass) << " index " << index;
                // The optional is asserted before it is dereferenced, because an index without a
                // field gives an empty one. The identity must keep the index it was asked for,
                // even where the inverse would name a higher one, as with index 15 of field type
                // 105, whose inverse is 94.
                const std::optional<PLMppField> identity = PLMppFieldNumbering::fieldWithIdentifier(fieldClass, index);
                ASSERT_TRUE(identity);
                EXPECT_EQ(identity->fieldId(), index);
                EXPECT_EQ(identity->dataType(), field.dataType);
            }
            // The inverse gives the highest of the indexes, none where the numbering has none.
            EXPECT_EQ(PLMppFieldNumbering::indexForFieldType(fieldClass, field.fieldType),
                indexes.isEmpty() ? -1 : indexes.last())
                << int(fieldClass) << " field type " << field.fieldType;
        }
    }
}

TEST(MppFieldIdentities, DataTypesOutsideTheTablesAndWidths)
{
    // A field type outside the table, negative or far too large, falls back to data type 1 instead
    // of reading out of bounds. 610, the value for "no task field", gets the same answer, so the
    // result of a failed index lookup can be passed on without a check.
    for (const int32_t fieldType : { 969, -1, 610, 100000 })
        EXPECT_EQ(PLMppField::dataTypeForTaskField(fieldType), 1) << fieldType;
    EXPECT_EQ(PLMppField::dataTypeForResourceField(582), 1);
    // Field type 537 still has a data type of its own, 2, and the next number up already falls
    // back to 1.
    EXPECT_EQ(PLMppField::dataTypeForAssignmentField(538), 1);
    EXPECT_EQ(PLMppField::dataTypeForAssignmentField(25), 1);

    // The width is what a fixed-data field adds to its offset when a map works out how long a
    // record must be: a date at offset 36 reaches to 40. Width 0 means that the field counts with
    // its offset alone. The last pair is a number beyond the named data types, which must also
    // give 0.
    const std::pair<PLMppDataType, int32_t> widths[]
        = { { PLMppDataType::String, 0 }, { PLMppDataType::Date, 4 }, { PLMppDataType::Currency, 8 },
              { PLMppDataType::Boolean, 2 }, { PLMppDataType::Number, 0 }, { PLMppDataType::Duration, 4 },
              { PLMppDataType::Units, 8 }, { PLMppDataType::Percentage, 2 }, { PLMppDataType::Accrue, 2 },
              { PLMppDataType::ConstraintType, 2 }, { PLMppDataType::Rate, 8 }, { PLMppDataType::Priority, 2 },
              { PLMppDataType::None, 0 }, { PLMppDataType::TaskType, 2 }, { PLMppDataType::ShortFixed, 0 },
              { PLMppDataType::DurationUnits, 2 }, { PLMppDataType::Work, 8 }, { PLMppDataType::Integer, 4 },
              { PLMppDataType::Notes, 0 }, { PLMppDataType::Short, 2 }, { PLMppDataType::Binary, 0 },
              { PLMppDataType::Tenths, 2 }, { PLMppDataType::Byte, 1 }, { PLMppDataType::ShortEnum, 2 },
              { PLMppDataType::GUID, 16 }, { PLMppDataType::RateFormat, 2 }, { PLMppDataType(27), 0 } };
    for (const auto& [dataType, width] : widths)
        EXPECT_EQ(widthInFixedData(dataType), width) << int(dataType);
}

TEST(MppFieldIdentities, IdentityObjects)
{
    // The identity keeps the index as given, 32768, although the field type was looked up at 918.
    // Maps compare and print identities by this index, so it must not be replaced by the reduced
    // one.
    const std::optional<PLMppField> enterprise = PLMppTaskField::fieldWithIdentifier(0x8000);
    ASSERT_TRUE(enterprise);
    EXPECT_EQ(enterprise->fieldId(), 32768);
    EXPECT_EQ(enterprise->fieldType(), 749);
    EXPECT_EQ(enterprise->stringValue(), QStringLiteral("32768"));
    // An index without a field gives no identity at all, instead of one with field type 610 or
    // 461. 939 is the place that enterprise index 0x8000 + 21 leads to in the index table above.
    EXPECT_FALSE(PLMppTaskField::fieldWithIdentifier(939));
    EXPECT_FALSE(PLMppResourceField::fieldWithIdentifier(808));
    for (const int32_t index : { 0, 14, 35, 1338, 0x8000 }) {
        // The older task class has no unmapped identities, even for indexes that it maps normally,
        // such as 14. In the other classes tried here the unmapped lookup gives the same result as
        // the ordinary one, including an equal empty result where nothing maps.
        EXPECT_FALSE(PLMppTaskField::fieldWithUnmappedIdentifier(index)) << index;
        EXPECT_EQ(PLMppTaskField14::fieldWithUnmappedIdentifier(index), PLMppTaskField14::fieldWithIdentifier(index));
        EXPECT_EQ(
            PLMppResourceField::fieldWithUnmappedIdentifier(index), PLMppResourceField::fieldWithIdentifier(index));
        EXPECT_EQ(PLMppAssignmentField14::fieldWithUnmappedIdentifier(index),
            PLMppAssignmentField14::fieldWithIdentifier(index));
    }
    // The class is stored in the identity itself. Later steps depend on it, for example the MPP 14
    // key substitution, which ignores a field of another class even if its type matches.
    EXPECT_EQ(PLMppTaskField14::fieldWithIdentifier(14)->fieldClass(), PLMppFieldClass::Task14);
    EXPECT_EQ(PLMppAssignmentField::fieldWithIdentifier(25)->dataType(), 6); // the delay of MPP 9 and 12
}

TEST(MppFieldIdentities, BaselineFields)
{
    // Starts of baselines 1 and up lie five field types apart, beginning at 266, so baseline 3 is
    // 266 + 2 * 5 = 276. Baseline 0 is outside that series at 54, and 11 is past the last
    // baseline, which gives "no field".
    EXPECT_EQ(PLMppTaskField::baselineFieldId(54, 3), 276);
    EXPECT_EQ(PLMppTaskField::baselineFieldId(54, 11), 610);
    // The budget fields have no baselines.
    for (const uint32_t baseline : { 0u, 1u, 10u }) {
        // These are field types, not indexes: index 482 in the lookup table is the start of
        // baseline 1, whereas field type 482 is a budget field. Even baseline 0 must give "no
        // field" here, rather than handing the base field back as it does for a real baseline
        // field.
        EXPECT_EQ(PLMppTaskField::baselineFieldId(482, baseline), 610);
        EXPECT_EQ(PLMppTaskField::baselineFieldId(483, baseline), 610);
        EXPECT_EQ(PLMppResourceField::baselineFieldId(402, baseline), 461);
        EXPECT_EQ(PLMppResourceField::baselineFieldId(401, baseline), 461);
        EXPECT_EQ(PLMppAssignmentField::baselineFieldId(463, baseline), 485);
        EXPECT_EQ(PLMppAssignmentField::baselineFieldId(464, baseline), 485);
    }
    // One family of baseline fields, reached in two ways: by a function made for the family, and
    // by a general one that takes the family's baseline 0 field. The numbers are the field types
    // of baselines 0, 1, 5 and 10, then the entity's value for "no field".
    struct Row
    {
        int32_t (*operation)(uint32_t);
        int32_t (*byField)(int32_t, uint32_t);
        int32_t zero;
        int32_t one;
        int32_t five;
        int32_t ten;
        int32_t none;
    };
    // The spacing differs between families, which is why baselines 5 and 10 are both tested. Task
    // starts advance by 5 (266, 286, 311), estimated starts by 9 (491, 527, 572) and duration
    // units by 1 (256, 260, 265), so a wrong step would miss at least one column.
    const Row rows[] = {
        { PLMppTaskField::baselineStartId, PLMppTaskField::baselineFieldId, 54, 266, 286, 311, 610 },
        { PLMppTaskField::baselineFinishId, PLMppTaskField::baselineFieldId, 55, 267, 287, 312, 610 },
        { PLMppTaskField::baselineDurationId, PLMppTaskField::baselineFieldId, 41, 270, 290, 315, 610 },
        { PLMppTaskField::baselineEstimatedStartId, PLMppTaskField::baselineFieldId, 487, 491, 527, 572, 610 },
        { PLMppTaskField::baselineEstimatedFinishId, PLMppTaskField::baselineFieldId, 488, 492, 528, 573, 610 },
        { PLMppTaskField::baselineEstimatedDurationId, PLMppTaskField::baselineFieldId, 486, 493, 529, 574, 610 },
        { PLMppTaskField::baselineDurationFormatId, PLMppTaskField::baselineFieldId, 2, 256, 260, 265, 610 },
        { PLMppTaskField::baselineWorkId, PLMppTaskField::baselineFieldId, 16, 269, 289, 314, 610 },
        { PLMppTaskField::baselineCostId, PLMppTaskField::baselineFieldId, 21, 268, 288, 313, 610 },
        { PLMppTaskField::baselineFixedCostId, PLMppTaskField::baselineFieldId, 489, 494, 530, 575, 610 },
        { PLMppTaskField::baselineFixedCostAccrualId, PLMppTaskField::baselineFieldId, 490, 495, 531, 576, 610 },
        { PLMppResourceField::baselineStartId, PLMppResourceField::baselineFieldId, 185, 406, 422, 442, 461 },
        { PLMppResourceField::baselineFinishId, PLMppResourceField::baselineFieldId, 186, 405, 421, 441, 461 },
        { PLMppResourceField::baselineWorkId, PLMppResourceField::baselineFieldId, 26, 213, 221, 231, 461 },
        { PLMppResourceField::baselineCostId, PLMppResourceField::baselineFieldId, 28, 214, 222, 232, 461 },
        { PLMppAssignmentField::baselineStartId, PLMppAssignmentField::baselineFieldId, 18, 222, 238, 258, 485 },
        { PLMppAssignmentField::baselineFinishId, PLMppAssignmentField::baselineFieldId, 20, 223, 239, 259, 485 },
        { PLMppAssignmentField::baselineWorkId, PLMppAssignmentField::baselineFieldId, 22, 220, 236, 256, 485 },
        { PLMppAssignmentField::baselineCostId, PLMppAssignmentField::baselineFieldId, 24, 221, 237, 257, 485 },
    };
    // Baseline 11 must be rejected by the family's own function, and the general function must
    // return the base field unchanged for baseline 0. Readers can then loop from 0 to 10 without
    // treating 0 as a special case.
    for (const Row& row : rows) {
        EXPECT_EQ(row.operation(0), row.zero);
        EXPECT_EQ(row.operation(1), row.one);
        EXPECT_EQ(row.operation(5), row.five);
        EXPECT_EQ(row.operation(10), row.ten);
        EXPECT_EQ(row.operation(11), row.none);
        EXPECT_EQ(row.byField(row.zero, 5), row.five);
        EXPECT_EQ(row.byField(row.zero, 0), row.zero);
    }
}

TEST(MppFieldIdentities, CustomColumnsAreThoseOfTheCatalogue)
{
    EXPECT_EQ(PLMppField::plTaskCustomColumnIdentifierForTaskField(77), QStringLiteral("PLTaskCustomColumnText6"));
    EXPECT_EQ(PLMppField::plTaskCustomColumnIdentifierForTaskField(174), QStringLiteral("PLTaskCustomColumnStart6"));
    EXPECT_EQ(PLMppField::plTaskCustomColumnIdentifierForTaskField(62), QStringLiteral("PLTaskCustomColumnText1"));
    EXPECT_EQ(PLMppField::plTaskCustomColumnIdentifierForTaskField(193), QStringLiteral("PLTaskCustomColumnFlag20"));
    // An empty but non-null identifier says that the field is known and has no column of its own;
    // 5 and 14, for example, are the units of custom durations. Callers can tell this from an
    // ordinary field, which gives a null string, so the distinction must survive any change.
    for (const int32_t companion : { 5, 14, 647, 238, 630 }) {
        const QString identifier = PLMppField::plTaskCustomColumnIdentifierForTaskField(companion);
        EXPECT_TRUE(identifier.isEmpty() && !identifier.isNull()) << companion;
    }
    // Null stands for fields that are not custom fields and for numbers outside the table. A test
    // with isEmpty alone would accept both answers, hence isNull.
    for (const int32_t other : { 15, 610, -1, 969 })
        EXPECT_TRUE(PLMppField::plTaskCustomColumnIdentifierForTaskField(other).isNull()) << other;
    // Resource flags are not stored in counting order: field type 85 is Flag10 and 86 is Flag1.
    // Computing the column from the distance to the first flag would mix them up.
    EXPECT_EQ(PLMppField::plResourceCustomColumnIdentifierForResourceField(85),
        QStringLiteral("PLResourceCustomColumnFlag10"));
    EXPECT_EQ(PLMppField::plResourceCustomColumnIdentifierForResourceField(86),
        QStringLiteral("PLResourceCustomColumnFlag1"));
    EXPECT_TRUE(PLMppField::plResourceCustomColumnIdentifierForResourceField(1).isEmpty());
    EXPECT_TRUE(PLMppField::plResourceCustomColumnIdentifierForResourceField(11).isNull());

    // Every custom field names a column of the model's catalogue, each column once, and its MPP index maps to
    // it in both numberings with its family's data type.
    PLProject project;
    // The catalogue comes from the model, not from the MPP tables, so a column renamed on one side
    // alone fails here.
    const QStringList catalogue = project.taskColumns()->columnClass().customColumnNames();
    QSet<QString> named;
    // Goes through the complete range of task field types, so that a stray extra entry is found as
    // well as a missing one. The isEmpty test skips ordinary fields and unit companions together,
    // as a null string also counts as empty.
    for (int32_t fieldType = 0; fieldType < PLMppTaskFieldTypeCount; ++fieldType) {
        const QString identifier = PLMppField::plTaskCustomColumnIdentifierForTaskField(fieldType);
        if (identifier.isEmpty())
            continue;
        EXPECT_TRUE(catalogue.contains(identifier)) << qPrintable(identifier);
        // Two field types leading to one column would make the later value overwrite the earlier
        // while reading, so a repeated identifier is an error.
        EXPECT_FALSE(named.contains(identifier)) << qPrintable(identifier);
        named.insert(identifier);
        EXPECT_NE(PLMppTaskField::identifierForTaskFieldId(fieldType), -1) << fieldType;
        // Custom fields keep their index across versions. allAliases depends on this: it takes its
        // indexes from the older numbering and uses them in MPP 14 files too.
        EXPECT_EQ(
            PLMppTaskField::identifierForTaskFieldId(fieldType), PLMppTaskField14::identifierForTaskFieldId(fieldType));
        EXPECT_NE(project.taskColumns()->columnWithIdentifier(identifier), nullptr) << qPrintable(identifier);
    }
    // The count guards against a loop that passes because it found nothing. Outline codes are not
    // among these 120; allAliases adds ten of them separately to arrive at 130.
    EXPECT_EQ(named.size(), 120);
    EXPECT_EQ(PLMppTaskField::taskFieldId(51), 62); // Text1
    EXPECT_EQ(PLMppTaskField::taskFieldId(301), 193); // Flag20
    EXPECT_EQ(PLMppResourceField14::resourceFieldId(126), 85); // Flag10 before Flag1
    EXPECT_EQ(PLMppField::dataTypeForTaskField(PLMppTaskField::taskFieldId(302)), 5); // Number6
    EXPECT_EQ(PLMppField::dataTypeForResourceField(PLMppResourceField::resourceFieldId(183)), 6); // Duration4
}

// The exchange files name the custom fields of resources and assignments by MPP field id: every resource custom
// column's field id (resources) and secondary field id (assignments) is an MPP index that both numberings map to
// a field of the column's kind, which the readers put in that column. Custom durations have a units companion.
TEST(MppFieldIdentities, ResourceAndAssignmentCustomFieldsGoToTheColumnsTheExchangeFilesName)
{
    PLProject project;
    qsizetype columns = 0;
    for (const auto& column : project.resourceColumns()->sortedCustomColumns()) {
        // Outline codes name entries of their lookup tables, which a step of their own reads.
        if (column->isOutlineCodeColumn())
            continue;
        // Counted after outline codes have been skipped, so the total checked below covers just
        // the columns whose values are read directly.
        ++columns;
        const QString identifier = column->identifier();
        const bool duration = identifier.contains(QLatin1String("Duration"));
        // Removing the entity prefix leaves the bare MPP index. One column carries two ids, the
        // first for its resource field and the second for the matching assignment field, and the
        // two need not have the same index.
        const int32_t resourceIndex = int32_t(column->fieldId() - ResourcePrefix);
        const int32_t assignmentIndex = int32_t(column->secondaryFieldId() - AssignmentPrefix);
        for (const PLMppFieldClass fieldClass : { PLMppFieldClass::Resource, PLMppFieldClass::Resource14 }) {
            const int32_t fieldType = PLMppFieldNumbering::fieldTypeForIndex(fieldClass, resourceIndex);
            EXPECT_EQ(PLMppField::plResourceCustomColumnIdentifierForResourceField(fieldType), identifier)
                << resourceIndex;
            // A duration has to be data type 6 and its companion 16, the units. Without the
            // companion the reader would have the length but not the unit in which to show it.
            if (duration) {
                EXPECT_EQ(PLMppField::dataTypeForResourceField(fieldType), 6) << qPrintable(identifier);
                EXPECT_EQ(PLMppField::dataTypeForResourceField(resourceCustomDurationUnitsField(fieldType)), 16)
                    << qPrintable(identifier);
            }
        }
        for (const PLMppFieldClass fieldClass : { PLMppFieldClass::Assignment, PLMppFieldClass::Assignment14 }) {
            const int32_t fieldType = PLMppFieldNumbering::fieldTypeForIndex(fieldClass, assignmentIndex);
            EXPECT_EQ(PLMppField::plAssignmentCustomColumnIdentifierForAssignmentField(fieldType), identifier)
                << assignmentIndex;
            if (duration) {
                EXPECT_EQ(PLMppField::dataTypeForAssignmentField(fieldType), 6) << qPrintable(identifier);
                EXPECT_EQ(PLMppField::dataTypeForAssignmentField(assignmentCustomDurationUnitsField(fieldType)), 16)
                    << qPrintable(identifier);
            }
        }
    }
    // Without this count the loop would also pass on an empty column list.
    EXPECT_EQ(columns, 120);
    // The duration units of assignments lie where Microsoft Project's files place them: Duration1-3 at 116-118,
    // Duration4-10 at 238-244.
    EXPECT_EQ(PLMppFieldNumbering::fieldTypeForIndex(PLMppFieldClass::Assignment14, 116),
        assignmentCustomDurationUnitsField(PLMppFieldNumbering::fieldTypeForIndex(PLMppFieldClass::Assignment14, 113)));
    // Index 182 holds a duration whose units lie at 244, the end of the second range. The gap
    // between a duration and its units is therefore not constant: it is 3 for index 113 and 62
    // here.
    EXPECT_EQ(PLMppFieldNumbering::fieldTypeForIndex(PLMppFieldClass::Assignment, 244),
        assignmentCustomDurationUnitsField(PLMppFieldNumbering::fieldTypeForIndex(PLMppFieldClass::Assignment, 182)));
    // Field type 11 is not a custom duration in either entity, so the answer must be the "none"
    // value and not a number computed from 11.
    EXPECT_EQ(resourceCustomDurationUnitsField(11), PLMppResourceFieldNone);
    EXPECT_EQ(assignmentCustomDurationUnitsField(11), PLMppAssignmentFieldNone);
}

TEST(MppFieldIdentities, DurationUnitsOfCustomDurations)
{
    // Two separate runs map onto one: 113 to 115 give 5 to 7 and 167 to 173 give 8 to 14. The
    // cases 116 and 166 stand directly outside the runs, so a range that is one too wide is
    // caught.
    const std::pair<int32_t, int32_t> cases[]
        = { { 113, 5 }, { 114, 6 }, { 115, 7 }, { 167, 8 }, { 173, 14 }, { 116, 610 }, { 166, 610 }, { 0, 610 } };
    for (const auto& [duration, units] : cases)
        EXPECT_EQ(customDurationUnitsField(duration), units) << duration;
}

// Field maps read from a file

std::optional<PLMppField> task9(int32_t index)
{
    // Identity of a task index in the MPP 9 and 12 numbering. Callers dereference the result
    // directly, so they must pass an index that has a field.
    return PLMppTaskField::fieldWithIdentifier(index);
}

TEST(MppFieldMap, BlocksAndMaximaFromTheRecords)
{
    // Offsets 0, 4, 36, 0, 16 of four-byte fields: a falling offset starts block 1.
    PLMppFieldMap12 map;
    // The helper turns pairs of field id and offset into the bytes of a file's map. Record order
    // matters here, because a block change is recognised solely by an offset lower than the one
    // before.
    map.createFieldMap(fieldMap({
        { TaskPrefix | 35, 0 }, // start (date)
        { TaskPrefix | 36, 4 }, // finish
        { TaskPrefix | 18, 36 }, // constraint date
        { TaskPrefix | 41, 0 }, // actual start
        { TaskPrefix | 42, 16 }, // actual finish
    }));
    // The maximum is the furthest end of a field, not the last offset: 36 plus 4 bytes of date
    // gives 40, and 16 plus 4 gives 20 in the second block. A block without fields answers 0.
    EXPECT_EQ(map.maxFixedDataOffset(0), 40);
    EXPECT_EQ(map.maxFixedDataOffset(1), 20);
    EXPECT_EQ(map.maxFixedDataOffset(2), 0);
    // Items are looked up by field type, while the records above name indexes: index 18 is field
    // type 32, 41 is 52 and 42 is 53.
    EXPECT_EQ(map.fieldItemWithID(32)->fixedDataBlockIndex(), 0);
    EXPECT_EQ(map.fieldItemWithID(52)->fixedDataBlockIndex(), 1);
    EXPECT_EQ(map.fieldItemWithID(53)->fixedDataOffset(), 16);
    EXPECT_EQ(map.count(), 5);

    // Meta data, unknown locations, unmapped fields, repeated field types and a third block.
    PLMppFieldMap12 mixed;
    // The optional values after the offset are the var data key and the marker that makes a record
    // meta data. Each record here meets one rule of the parser, and their order is part of the
    // test, since the two falling offsets at the end must come after everything that belongs to
    // block 0.
    mixed.createFieldMap(fieldMap({
        { TaskPrefix | 86, 0 }, { TaskPrefix | 23, 100, 0, 100 }, // meta data: no block change, no maximum
        { TaskPrefix | 0, 0xFFFF, 7 }, // var data under index 0: key 0, location unknown
        { TaskPrefix | 14, 0xFFFF, 11 }, // var data under its index 14 (the key byte is not read here)
        { 0x0A400001, 60 }, // unknown prefix: no item, width 0 counts
        { TaskPrefix | 15, 0xFFFF, 0 }, { TaskPrefix | 94, 0xFFFF, 0 }, // notes again: the later record wins
        { TaskPrefix | 1000, 64 }, // unmapped index: no item, width 0 counts
        { TaskPrefix | 35, 2 }, // falls: block 1
        { TaskPrefix | 36, 0 }, // falls again: a third block, neither read nor counted
    }));
    // Block 0 reaches 4 through index 86, then 60 and 64 through the two records that create no
    // item. Block 1 holds a date at offset 2 and so ends at 6; the meta data record at 100 leaves
    // both untouched.
    EXPECT_EQ(mixed.maxFixedDataOffset(0), 64);
    EXPECT_EQ(mixed.maxFixedDataOffset(1), 6);
    EXPECT_EQ(mixed.fieldItemWithID(37)->location(), PLMppFieldLocationMetaData);
    EXPECT_EQ(mixed.fieldItemWithID(15)->location(), PLMppFieldLocationUnknown);
    EXPECT_EQ(mixed.fieldItemWithID(29)->location(), PLMppFieldLocationVarData);
    EXPECT_EQ(mixed.fieldItemWithID(29)->varDataKey(), 14);
    // Indexes 15 and 94 both mean field type 105. The item keeps the identity of the later record
    // as well as its key, so key and index stay consistent with each other.
    EXPECT_EQ(mixed.fieldItemWithID(105)->field().fieldId(), 94);
    EXPECT_EQ(mixed.fieldItemWithID(105)->varDataKey(), 94);
    ASSERT_NE(mixed.fieldItemWithID(0), nullptr);
    EXPECT_EQ(mixed.fieldItemWithID(0)->fixedDataBlockIndex(), 1);
    // Index 36 is field type 968 in this numbering. It falls into the third block, so it has no
    // item and a reader will treat the field as absent.
    EXPECT_EQ(mixed.fieldItemWithID(968), nullptr);
    // The six items are field types 97, 37, 15, 29, 105 and 0. The unknown prefix, the unmapped
    // index and the third block add nothing, and the repeated type 105 counts once.
    EXPECT_EQ(mixed.count(), 6);
    EXPECT_EQ(mixed.fieldFromVarDataKey(14)->fieldType(), 29);
    // Field type 15 was given key 0, but 0 marks a missing key, so the reverse lookup must not
    // find that item.
    EXPECT_FALSE(mixed.fieldFromVarDataKey(0));

    // Index 17 has a field, but no record in this map mentions it. Such a field must answer
    // "unknown" and -1, never offset 0, because 0 is a valid place at the start of a record.
    const PLMppField missing = *task9(17);
    EXPECT_EQ(mixed.locationForField(missing), PLMppFieldLocationUnknown);
    EXPECT_EQ(mixed.fixedDataOffsetForField(missing), -1);
    EXPECT_EQ(mixed.varDataKeyForField(missing), -1);
    EXPECT_EQ(mixed.fixedDataOffsetForField(*task9(35)), 2);

    // MPP 9 takes the key byte; a trailing part shorter than a record is not read.
    PLMppFieldMap9 map9;
    map9.createFieldMap(
        fieldMap({ { TaskPrefix | 14, 0xFFFF, 11 }, { TaskPrefix | 16, 0xFFFF, 0 } }) + QByteArray(27, '\x01'));
    // The same record gives key 14 in MPP 12, from the index, and 11 here, from the key byte. The
    // second record has key byte 0 and is therefore unknown, although its index 16 would have been
    // a usable key.
    EXPECT_EQ(map9.fieldItemWithID(29)->varDataKey(), 11);
    EXPECT_EQ(map9.fieldItemWithID(30)->location(), PLMppFieldLocationUnknown);
    EXPECT_EQ(map9.count(), 2);

    // A later call adds and keeps the maxima; clear starts afresh.
    map.createFieldMap(fieldMap({ { TaskPrefix | 23, 8 } }));
    // The new field ends at 8 + 4 = 12, which does not lower the 40 found before. A map that is to
    // be used for another file has to be cleared first, or it keeps the fields and lengths of the
    // previous one.
    EXPECT_EQ(map.maxFixedDataOffset(0), 40);
    EXPECT_EQ(map.count(), 6);
    map.clear();
    EXPECT_EQ(map.count(), 0);
    EXPECT_EQ(map.maxFixedDataOffset(0), 0);
    EXPECT_EQ(map.maxFixedDataOffset(1), 0);
}

TEST(MppFieldMap, TablesOfListedFieldsGiveAtMostTheFullMaximum)
{
    // A field our tables do not know counts with width 0, so a record ending in one gives a smaller maximum
    // (record tests then become more lenient; no valid record is dropped).
    PLMppFieldMap12 map;
    map.createFieldMap(fieldMap({ { TaskPrefix | 86, 0 }, { TaskPrefix | 1000, 256 } }));
    // Index 1000 has no known width, so the record is taken to end at 256. In the second map index
    // 8 is a currency of 8 bytes at the same offset, which gives 264.
    EXPECT_EQ(map.maxFixedDataOffset(0), 256);
    PLMppFieldMap12 known;
    known.createFieldMap(fieldMap({ { TaskPrefix | 86, 0 }, { TaskPrefix | 8, 256 } }));
    EXPECT_EQ(known.maxFixedDataOffset(0), 264);
}

TEST(MppFieldMap, IdentitiesOfEachVersion)
{
    const PLMppFieldMap9 map9;
    const PLMppFieldMap12 map12;
    const PLMppFieldMap14 map14;
    // The base class has no numbering of its own, so it resolves no id. It still serves as a plain
    // container for default rows in the layout tests.
    const PLMppFieldMap base;
    EXPECT_EQ(map9.fieldForIdentifier(TaskPrefix | 14)->fieldClass(), PLMppFieldClass::Task);
    EXPECT_EQ(map12.fieldForIdentifier(TaskPrefix | 14)->fieldClass(), PLMppFieldClass::Task);
    EXPECT_EQ(map14.fieldForIdentifier(TaskPrefix | 14)->fieldClass(), PLMppFieldClass::Task14);
    EXPECT_EQ(map14.fieldForIdentifier(TaskPrefix | 14)->fieldType(), 29);
    // Resource index 272 shows why the map's version matters: it is field type 209 in MPP 14 and
    // 196 in MPP 12. Using the wrong map would read a valid but different field without an error.
    EXPECT_EQ(map14.fieldForIdentifier(ResourcePrefix | 272)->fieldType(), 209);
    EXPECT_EQ(map12.fieldForIdentifier(ResourcePrefix | 272)->fieldType(), 196);
    EXPECT_EQ(map14.fieldForIdentifier(AssignmentPrefix | 25)->fieldClass(), PLMppFieldClass::Assignment14);
    for (const uint32_t id : { 0x0A40000Eu, 0x0B41000Eu, 0u }) {
        EXPECT_FALSE(map9.fieldForIdentifier(id));
        EXPECT_FALSE(map12.fieldForIdentifier(id));
        EXPECT_FALSE(map14.fieldForIdentifier(id));
    }
    EXPECT_FALSE(base.fieldForIdentifier(TaskPrefix | 14));
    // This flag decides where the var data key comes from: the record's key byte in MPP 9, the
    // field's index from MPP 12 on.
    EXPECT_FALSE(map9.useTypeAsVarDataKey());
    EXPECT_TRUE(map12.useTypeAsVarDataKey());
    EXPECT_TRUE(map14.useTypeAsVarDataKey());

    // MPP 14 keeps thirty assignment fields under keys of their own.
    const auto assignment14 = [](int32_t index) { return PLMppAssignmentField14::fieldWithIdentifier(index); };
    // The substitute key is bound to the field type, and neighbours have unrelated keys: types 114
    // and 115 give 0x4013 and 0x400A. The keys have to be looked up in a table, as no step leads
    // from one to the next.
    EXPECT_EQ(map14.substituteVarDataKey(assignment14(119)), 0x401E); // field type 111
    EXPECT_EQ(map14.substituteVarDataKey(assignment14(122)), 0x4013); // 114
    EXPECT_EQ(map14.substituteVarDataKey(assignment14(123)), 0x400A); // 115
    EXPECT_EQ(map14.substituteVarDataKey(assignment14(165)), 0x4027); // 137
    EXPECT_EQ(map14.substituteVarDataKey(assignment14(197)), 0x401D); // 169
    // Field type 110 lies next to the first substituted one, and the two after it have type 111
    // but the wrong class. A substitution needs both the type and the MPP 14 assignment class;
    // otherwise the answer is -1 and the ordinary key stands.
    EXPECT_EQ(map14.substituteVarDataKey(PLMppField(118, 110, 1, PLMppFieldClass::Assignment14)), -1);
    EXPECT_EQ(map14.substituteVarDataKey(PLMppField(119, 111, 3, PLMppFieldClass::Task14)), -1);
    EXPECT_EQ(map14.substituteVarDataKey(PLMppField(119, 111, 3, PLMppFieldClass::Assignment)), -1);
    EXPECT_EQ(map14.substituteVarDataKey(std::nullopt), -1);
    EXPECT_EQ(map12.substituteVarDataKey(assignment14(119)), -1);
    EXPECT_EQ(map9.substituteVarDataKey(assignment14(119)), -1);

    PLMppFieldMap14 read;
    // Shows the substitution at work while a map is read: index 119 is stored under 0x401E instead
    // of 119, whereas index 71 has no substitute and keeps 71.
    read.createFieldMap(fieldMap({ { AssignmentPrefix | 119, 0xFFFF }, { AssignmentPrefix | 71, 0xFFFF } }));
    EXPECT_EQ(read.fieldItemWithID(111)->varDataKey(), 0x401E);
    EXPECT_EQ(read.fieldItemWithID(111)->location(), PLMppFieldLocationVarData);
    EXPECT_EQ(read.fieldItemWithID(77)->varDataKey(), 71);
}

TEST(MppFieldMap, FirstPropertyKeyWinsAndNoMapMeansTheDefaults)
{
    // Each entity's map can lie under two property keys. For tasks both are present with different
    // contents so that the result shows which was used; for resources just the 0x3000015 one is
    // there, so that the fallback is tested too.
    const PLMppProps12 both(PLMppStream(props9({
        { 0x3000014, fieldMap({ { TaskPrefix | 14, 0xFFFF }, { TaskPrefix | 86, 0 } }) },
        { 0x20014, fieldMap({ { TaskPrefix | 86, 8 } }) },
        { 0x3000015, fieldMap({ { ResourcePrefix | 1, 0xFFFF } }) },
    })));
    PLMppFieldMap12 tasks;
    tasks.createTaskFieldMap(both);
    // The map under 0x20014 has one field at offset 8, which ends at 12. A count of 2 or an offset
    // of 0 would mean that the other map was read or that the two were merged.
    EXPECT_EQ(tasks.count(), 1);
    EXPECT_EQ(tasks.fieldItemWithID(97)->fixedDataOffset(), 8);
    EXPECT_EQ(tasks.maxFixedDataOffset(0), 12);
    PLMppFieldMap12 resources;
    resources.createResourceFieldMap(both);
    EXPECT_EQ(resources.count(), 1);
    EXPECT_EQ(resources.fieldItemWithID(12)->varDataKey(), 1);

    // A map with one record is taken as it is: no default rows are added.
    PLMppFieldMap12 assignments;
    assignments.createAssignmentFieldMap(
        PLMppProps12(PLMppStream(props9({ { 0x20017, fieldMap({ { AssignmentPrefix | 0, 0 } }) } }))));
    EXPECT_EQ(assignments.count(), 1);

    const PLMppProps12 none(PLMppStream(props9({ { 0x2400008, utf16(QStringLiteral("x")) } })));
    PLMppFieldMap12 defaults;
    // With no map property the built-in rows are used. They leave both maxima at 0, so code that
    // checks record lengths against the maximum gets no minimum length from a default layout.
    defaults.createAssignmentFieldMap(none);
    EXPECT_EQ(defaults.count(), defaults.defaultAssignmentData().size());
    EXPECT_EQ(defaults.maxFixedDataOffset(0), 0);
    EXPECT_EQ(defaults.maxFixedDataOffset(1), 0);
}

// Conversions

PLMppFieldItem fixedItem(int32_t dataType, int32_t offset, int32_t block = 0)
{
    // Field type and index are both set to 1 because the conversion goes by data type, location,
    // block and offset. This lets one helper test every conversion without looking for a real
    // field of that kind.
    return PLMppFieldItem(
        PLMppField(1, 1, dataType, PLMppFieldClass::Task), PLMppFieldLocationFixedData, block, offset, 0);
}

PLMppFieldItem varItem(int32_t dataType, int32_t key)
{
    // Offset 0xFFFF is the mark that var data rows carry in file records and default layouts
    // alike.
    return PLMppFieldItem(PLMppField(1, 1, dataType, PLMppFieldClass::Task), PLMppFieldLocationVarData, 0, 0xFFFF, key);
}

QString describe(const PLMppFieldValue& value)
{
    return value.description();
}

TEST(MppFieldMap, ConversionsFromFixedData)
{
    using V = PLMppFieldValue;
    // The bytes are in the order in which the text shows them. The first three groups are not
    // byte-swapped, so 00 11 22 33 reads as 00112233.
    const QByteArray guid = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");
    struct Case
    {
        // The data type is given as a bare number so that values outside the named types, such as
        // 27, can be tried as well.
        int32_t dataType;
        QByteArray bytes;
        PLMppFieldValue expected;
    };
    // Stored values are scaled: time of day, durations and type 22 in tenths, currency by 100,
    // units by 10000, work by 1000. Thus 4800 is 480 minutes and 15000 is 1.5 units. Integer
    // division drops the fraction towards zero, so -15 gives -1. A day of 0 or 0xFFFF is no date,
    // but a time of 0xFFFF just means midnight of that day.
    const Case cases[] = {
        { 1, utf16(QStringLiteral("ab")), V() },
        { 2, timeStamp(5845, 4800), V::fromDate(5845 * 1440 + 480 - PLMppEpochOffsetMinutes) },
        { 2, timeStamp(0, 4800), V::fromDate(PLNoDate) },
        { 2, timeStamp(0xFFFF, 4800), V::fromDate(PLNoDate) },
        { 2, timeStamp(5845, 0xFFFF), V::fromDate(5845 * 1440 - PLMppEpochOffsetMinutes) },
        { 3, f64(123456.0), V::fromDouble(1234.56) },
        { 4, u16(0x0100), V::fromBool(true) },
        { 4, u16(0), V::fromBool(false) },
        { 5, f64(1.5), V() },
        { 6, u32(uint32_t(-15)), V::fromInt(-1) },
        { 6, u32(4800), V::fromInt(480) },
        { 7, f64(15000.0), V::fromDouble(1.5) },
        { 8, u16(45), V::fromInt(45) },
        { 9, u16(3), V::fromInt(3) },
        { 10, u16(2), V::fromInt(2) },
        { 11, f64(0.125), V::fromDouble(0.125) },
        { 12, u16(600), V::fromInt(600) }, // the stored priority is the value
        { 12, u16(5), V::fromInt(5) },
        { 13, u32(1), V() },
        { 14, u16(1), V::fromInt(1) },
        { 15, u16(65535), V::fromInt(65535) },
        { 16, u16(7), V::fromInt(7) },
        { 17, f64(2400000.0), V::fromDouble(2400.0) },
        { 18, u32(uint32_t(-7)), V::fromInt(-7) },
        { 19, QByteArray("text"), V() },
        { 20, u16(3), V::fromInt(3) },
        { 21, u32(1), V() },
        { 22, u16(4807), V::fromInt(480) },
        { 23, u8(200), V::fromInt(200) },
        { 24, u16(2), V::fromInt(2) },
        { 25, guid, V::fromText(QStringLiteral("00112233-4455-6677-8899-AABBCCDDEEFF")) },
        { 26, u16(2), V::fromInt(2) },
        { 27, u16(2), V() },
    };
    // Three filler bytes precede the value, so a reader that ignores the offset would pick up 0x55
    // bytes and give a wrong result instead of passing by chance.
    for (const Case& c : cases) {
        // The value at offset 3 of a record that holds exactly it.
        const QByteArray record = QByteArray(3, '\x55') + c.bytes;
        const PLMppFixedDataPair pair { PLMppBytes(record), PLMppBytes() };
        EXPECT_EQ(fixedItem(c.dataType, 3).readFixedData(pair), c.expected)
            << c.dataType << ": " << qPrintable(describe(fixedItem(c.dataType, 3).readFixedData(pair)));
        // Block 1 of the pair holds the same record.
        const PLMppFixedDataPair second { PLMppBytes(), PLMppBytes(record) };
        // The record is moved to the second block and the first left empty. This proves that the
        // item's block index selects the bytes, and that an empty first block does not stop the
        // read.
        EXPECT_EQ(fixedItem(c.dataType, 3, 1).readDataWithId(1, second, nullptr), c.expected) << c.dataType;
        // A value cut by the record's end is absent.
        if (c.bytes.size() > 1 && !c.expected.isNull()) {
            // With one byte gone, the value starts inside the record but ends outside it. It must
            // become null; a part of a number or a default of 0 would look like real data.
            const QByteArray cut = record.chopped(1);
            EXPECT_TRUE(fixedItem(c.dataType, 3).readFixedData({ PLMppBytes(cut), PLMppBytes() }).isNull())
                << c.dataType;
        }
    }
    const QByteArray record = u32(77) + u32(78);
    const PLMppFixedDataPair pair { PLMppBytes(record), PLMppBytes() };
    EXPECT_TRUE(fixedItem(18, 8).readFixedData(pair).isNull()); // offset equal to the size
    EXPECT_TRUE(fixedItem(18, 0, 1).readFixedData(pair).isNull()); // block 1 of an MPP 9 pair
    // Both blocks hold readable bytes here, so null can come just from block index 2 being outside
    // the pair.
    EXPECT_TRUE(fixedItem(18, 0, 2).readFixedData({ PLMppBytes(record), PLMppBytes(record) }).isNull());
    EXPECT_EQ(fixedItem(18, 4).readFixedData(pair), V::fromInt(78));
    // Items of other locations read nothing.
    const PLMppFieldItem meta(PLMppField(1, 1, 18, PLMppFieldClass::Task), PLMppFieldLocationMetaData, 0, 0, 0);
    const PLMppFieldItem unknown(PLMppField(1, 1, 18, PLMppFieldClass::Task), PLMppFieldLocationUnknown, 0, 0, 0);
    EXPECT_TRUE(meta.readDataWithId(1, pair, nullptr).isNull());
    EXPECT_TRUE(unknown.readDataWithId(1, pair, nullptr).isNull());
}

/// Var data of one entity (unique id 7) with the values under their keys, in the MPP 12 layout.
struct VarBlock
{
    // The meta part lists which entity has which key at which offset, and the data part is opened
    // with it to find the values. It is shared because PLMppVarData is constructed from it as
    // well.
    std::shared_ptr<PLMppVarMeta12> meta;
    std::unique_ptr<PLMppVarData> data;
};

VarBlock varBlock(const QList<std::pair<uint32_t, QByteArray>>& values, uint32_t uniqueId = 7)
{
    // Values are added first because add returns the offset that the meta items need, and the
    // bytes are taken after the last add so that they hold all the values. Reversing these steps
    // would give offsets without data behind them.
    Var2Data var2;
    QList<VarMetaItem> items;
    for (const auto& [key, value] : values)
        items.append({ uniqueId, key, var2.add(value) });
    VarBlock block;
    block.meta = std::make_shared<PLMppVarMeta12>(PLMppStream(varMeta12(items)));
    block.data = std::make_unique<PLMppVarData>(block.meta, PLMppStream(var2.bytes()));
    return block;
}

TEST(MppFieldMap, ConversionsFromVarData)
{
    using V = PLMppFieldValue;
    // Builds a date or duration field that holds free text: 14 bytes of UTF-16 without a
    // terminator, filled with zeros to 512. The cases below expect such a long value to be read as
    // text rather than as a number.
    QByteArray longText = utf16(QStringLiteral("1 week?"), false);
    longText.append(QByteArray(512 - longText.size(), '\0'));
    const QByteArray guid = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");
    struct Case
    {
        // Unlike in the fixed-data table, the bytes are optional, because var data can lack a key
        // altogether. What a missing value gives depends on the data type and is therefore part of
        // the expectation.
        int32_t dataType;
        std::optional<QByteArray> bytes; // nothing: no value under the key
        PLMppFieldValue expected;
    };
    // A missing value is null for texts, notes and GUIDs, "no date" for dates, and zero or false
    // for several other kinds. Some kinds that fixed data converts, such as units and rates, give
    // null here. Type 26 is stored one higher than its meaning in var data, so 3 reads as 2 and a
    // missing value as -1, while fixed data returns the number unchanged.
    const Case cases[] = {
        { 1, utf16(QStringLiteral("Task #1")), V::fromText(QStringLiteral("Task #1")) },
        { 1, std::nullopt, V() },
        { 1, utf16(QStringLiteral("ab")) + utf16(QStringLiteral("cd")), V::fromText(QStringLiteral("ab")) },
        // A name in Syriac is a name while no custom-field item of that id exists.
        { 1, utf16(QString(QChar(0x0710)) + QStringLiteral("xyz")),
            V::fromText(QString(QChar(0x0710)) + QStringLiteral("xyz")) },
        { 2, timeStamp(5845, 4800), V::fromDate(5845 * 1440 + 480 - PLMppEpochOffsetMinutes) },
        { 2, std::nullopt, V::fromDate(PLNoDate) },
        { 2, u16(1), V::fromDate(PLNoDate) },
        { 2, longText, V::fromText(QStringLiteral("1 week?")) },
        { 3, f64(250.0), V::fromDouble(2.5) },
        { 3, std::nullopt, V::fromDouble(0.0) },
        { 4, u16(0x0100), V::fromBool(true) },
        { 4, std::nullopt, V::fromBool(false) },
        { 5, f64(1.25), V::fromDouble(1.25) },
        { 5, u32(1), V::fromDouble(0.0) },
        { 6, u32(uint32_t(-15)), V::fromInt(-1) },
        { 6, u16(1) + u8(0), V() },
        { 6, longText, V::fromText(QStringLiteral("1 week?")) },
        { 7, f64(10000.0), V() },
        { 8, u16(1), V() },
        { 9, u16(2), V::fromInt(2) },
        { 9, std::nullopt, V::fromInt(0) },
        { 10, u16(2), V() },
        { 11, f64(1.0), V() },
        { 12, u16(5), V() },
        { 13, u16(5), V() },
        { 14, u16(5), V() },
        { 15, u16(5), V() },
        { 16, u16(9), V::fromInt(9) },
        { 17, f64(480000.0), V::fromDouble(480.0) },
        { 18, u32(123456), V::fromInt(123456) },
        { 18, u16(5), V::fromInt(0) },
        { 19, QByteArray("Notes Example\0more", 18), V::fromText(QStringLiteral("Notes Example")) },
        { 19, std::nullopt, V() },
        { 20, u16(3), V::fromInt(3) },
        { 21, u32(3), V() },
        { 22, u16(25), V::fromInt(2) },
        { 23, u8(9), V::fromInt(9) },
        { 24, u16(4), V::fromInt(4) },
        { 25, guid, V::fromText(QStringLiteral("00112233-4455-6677-8899-AABBCCDDEEFF")) },
        { 25, guid.left(15), V() },
        { 26, u16(3), V::fromInt(2) },
        { 26, std::nullopt, V::fromInt(-1) },
        { 27, u16(3), V() },
    };
    for (const Case& c : cases) {
        // For a missing value the entity still exists but has a different key, 41. This tests an
        // absent key, which is not the same as an entity without var data.
        const VarBlock block = c.bytes ? varBlock({ { 40, *c.bytes } }) : varBlock({ { 41, u32(1) } });
        const PLMppFieldValue value = varItem(c.dataType, 40).readDataWithId(7, {}, block.data.get());
        EXPECT_EQ(value, c.expected) << c.dataType << ": " << qPrintable(describe(value));
    }
    // Another entity's value, and no var data at all.
    const VarBlock block = varBlock({ { 40, u32(5) } });
    // Entity 8 has nothing in the block, and an integer then reads as 0, not as the 5 of entity 7.
    // Without any var data the result is null instead, so the two situations stay distinguishable.
    EXPECT_EQ(varItem(18, 40).readVarData(block.data.get(), 8), PLMppFieldValue::fromInt(0));
    EXPECT_TRUE(varItem(18, 40).readVarData(nullptr, 7).isNull());
}

TEST(MppFieldMap, BlockOfFurtherValuesByFieldId)
{
    const uint32_t task = 0x0B400000;
    // Lays out a block as its size, the number of entries, pairs of field id and offset, and then
    // the values. Offsets count from the start of the block, so with two entries the values begin
    // at 8 + 2 * 8 = 24.
    const auto block = [](uint32_t size, uint32_t count, const QList<std::pair<uint32_t, uint32_t>>& entries,
                           const QByteArray& values) {
        QByteArray bytes = u32(size) + u32(count);
        for (const auto& [field, offset] : entries)
            bytes += u32(field) + u32(offset);
        return bytes + values;
    };
    const PLMppFieldMap9 map;
    // Baseline 1's cost, then its duration with its units behind it, as Project 2003 keeps them.
    const PLMppFieldBlock read(
        block(48, 2, { { task | 487, 32 }, { task | 484, 24 } }, f64(700) + u32(14400) + u16(7) + u16(0x63)), map);
    // The entries are deliberately not in the order of their values. The cost at 24 is 700 / 100 =
    // 7, and the duration at 32 is 14400 / 10 = 1440 minutes.
    EXPECT_EQ(read.value(268), PLMppFieldValue::fromDouble(7));
    EXPECT_EQ(read.value(270), PLMppFieldValue::fromInt(1440));
    ASSERT_TRUE(read.bytes(270));
    // The raw bytes of a field run on past its number: from offset 32 to the end of the 40 bytes
    // given there are 8, four for the duration and the rest for what follows it. This is how a
    // caller reaches the units behind it.
    EXPECT_EQ(read.bytes(270)->size(), 8);
    EXPECT_TRUE(read.value(266).isNull());

    // Entries that point outside the block or at its own table, unknown fields, a count beyond the entries
    // and a size beyond the bytes leave out what cannot be read and nothing more.
    const struct
    {
        // In the rows with one entry the values begin at 16, so offset 24 is the end of a block of
        // 24 and offset 8 is the entry table itself. A count that cannot fit leaves the first
        // entry unread as well, while a declared size that is too large is limited to the bytes
        // present and the cost is still read.
        const char* name;
        QByteArray bytes;
        bool costRead;
    } damaged[] = {
        { "value past the declared size", block(24, 1, { { task | 484, 24 } }, f64(700)), false },
        { "value inside the entries", block(32, 1, { { task | 484, 8 } }, f64(700)), false },
        { "unknown field", block(24, 1, { { 0x0C40FFFF, 16 } }, f64(700)), false },
        { "count beyond the entries", block(24, 0x7FFFFFFF, { { task | 484, 16 } }, f64(700)), false },
        { "size beyond the bytes", block(4096, 1, { { task | 484, 16 } }, f64(700)), true },
        { "cut header", u32(8), false },
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        const PLMppFieldBlock cut(c.bytes, map);
        // Compares "the cost was read" with the expectation, so one line covers both the damaged
        // blocks that must give nothing and the one that must still work.
        EXPECT_EQ(cut.value(268) == PLMppFieldValue::fromDouble(7), c.costRead);
    }
}

TEST(MppFieldMap, CustomFieldReferences)
{
    using V = PLMppFieldValue;
    // A first word of high byte 0x07 and the id 0x1234 behind it.
    const QByteArray reference = u16(0x0701) + u32(0x1234);
    // The same six bytes serve as a reference and as a plain value, depending on whether the table
    // knows the id. As text they are the characters 0x0701 and 0x1234, ended by the zero upper
    // half of the id.
    const VarBlock block = varBlock({ { 40, reference } });
    PLMppCustomFieldTable table;
    const auto read = [&](int32_t dataType, const PLMppCustomFieldTable* fields) {
        return varItem(dataType, 40).readVarData(block.data.get(), 7, fields);
    };
    // No item of that id: the value stands as it is.
    EXPECT_EQ(read(1, &table), V::fromText(QString(QChar(0x0701)) + QChar(0x1234)));
    // Without a table no reference can be followed, and six bytes are too short for a number of
    // eight, so the ordinary rule for short numbers applies and gives 0.0.
    EXPECT_EQ(read(5, nullptr), V::fromDouble(0.0));

    auto text = std::make_shared<PLMppCustomFieldItem>(0x1234);
    // The table and the test share one item, so the setValue calls below change what the table
    // returns without inserting it again.
    table.insert(0x1234, text);
    EXPECT_TRUE(read(1, &table).isNull()); // an item without value bytes
    // A reference to an item that has no value gives "no date" for a date, but null for text and
    // number. An unresolved item must not fall back to the reference bytes once its id is known.
    EXPECT_EQ(read(2, &table), V::fromDate(PLNoDate));
    EXPECT_TRUE(read(5, &table).isNull());
    text->setValue(utf16(QStringLiteral("shared")));
    EXPECT_EQ(read(1, &table), V::fromText(QStringLiteral("shared")));
    text->setValue(timeStamp(5845, 600));
    EXPECT_EQ(read(2, &table), V::fromDate(5845 * 1440 + 60 - PLMppEpochOffsetMinutes));
    text->setValue(f64(42.5));
    EXPECT_EQ(read(5, &table), V::fromDouble(42.5));
    // Only texts, numbers and dates refer.
    EXPECT_EQ(read(18, &table), V::fromInt(int32_t(getInt(reference, 0))));

    // A reader starts with an empty table.
    PLProject project;
    const PLMppMemoryStorage storage;
    const PLMppVersionReader reader(project, storage, PLMppCalendarLayout::Mpp12);
    // With an empty table the reader takes values as they stand, so references can be followed
    // just after items have been entered.
    EXPECT_TRUE(reader.customFields().isEmpty());
    EXPECT_EQ(reader.customFieldItemWithId(0x1234), nullptr);
}

// Default layouts

struct Cell
{
    // The kind decides which other members count: a fixed cell uses block and offset, a var cell
    // has its key in value and leaves block at 0, and a missing row uses neither.
    char kind; // 'F' fixed, 'V' var, '-' no row
    int32_t block;
    int32_t value; // offset or key
};

// Parses the short notation of the layout table. "F1+50" gives block 1 and offset 50, "V14" gives
// key 14, and "-" means that the version has no default row for the field. The block is read as a
// single digit and the offset from the fourth character on, so the notation must keep that form.
Cell cell(const char* text)
{
    const QByteArray s(text);
    if (s == "-")
        return { '-', 0, 0 };
    if (s.startsWith('V'))
        return { 'V', 0, s.mid(1).toInt() };
    return { 'F', s.mid(1, 1).toInt(), s.mid(3).toInt() };
}

struct LayoutRow
{
    PLMppEntity entity;
    int32_t fieldType;
    // The index is needed besides the cell because the MPP 9 key is unrelated to it: task field 29
    // has index 14 but key 11. Records written for a test must carry both.
    int32_t index9; // the MPP field index a file record names the field by (-1: none)
    int32_t index14;
    // Indexed by version number, 0 for MPP 9, 1 for MPP 12 and 2 for MPP 14, as are versionNames
    // and mapOfVersion.
    const char* cells[3]; // MPP 9, 12, 14
};

// The rows on the readers' path, as the published layouts give them.
const QList<LayoutRow>& layoutRows()
{
    using E = PLMppEntity;
    // MPP 9 and 12 share their fixed offsets here and differ in the var keys; MPP 14 moves many
    // offsets and puts some task fields in block 1. Field 0, for instance, is at F0+88 in the
    // first two and at F1+50 in the last. A field can be known to a numbering and still have "-",
    // because it has an index but no default place.
    static const QList<LayoutRow> rows = {
        { E::Task, 97, 86, 86, { "F0+0", "F0+0", "F0+0" } },
        { E::Task, 37, 23, 23, { "F0+4", "F0+4", "F0+4" } },
        { E::Task, 632, 160, 160, { "F0+36", "F0+36", "F0+36" } },
        { E::Task, 29, 14, 14, { "V11", "V14", "V14" } },
        { E::Task, 122, 112, 112, { "V12", "V112", "V112" } },
        { E::Task, 633, 401, 401, { "F0+160", "F0+160", "F0+118" } },
        { E::Task, 125, 128, 128, { "F0+126", "F0+126", "F0+94" } },
        { E::Task, 96, 85, 85, { "F0+40", "F0+40", "F0+40" } },
        { E::Task, 39, 25, 25, { "F0+120", "F0+120", "F0+88" } },
        { E::Task, 30, 16, 16, { "V10", "V16", "V16" } },
        { E::Task, 34, 20, 20, { "F0+82", "F0+82", "F0+58" } },
        { E::Task, 4, 178, 178, { "F0+86", "F0+86", "F0+62" } },
        { E::Task, 248, 437, 437, { "F0+164", "F0+164", "F0+122" } },
        { E::Task, 0, 35, 1283, { "F0+88", "F0+88", "F1+50" } },
        { E::Task, 968, 36, 1284, { "F0+92", "F0+92", "F1+54" } },
        { E::Task, 43, 29, -1, { "F0+60", "F0+60", "-" } },
        { E::Task, 600, -1, 35, { "-", "-", "F0+64" } },
        { E::Task, 599, -1, 36, { "-", "-", "F0+68" } },
        { E::Task, 598, -1, 29, { "-", "-", "F0+42" } },
        { E::Task, 3, 181, 181, { "F0+64", "F0+64", "F0+46" } },
        { E::Task, 615, -1, 1288, { "-", "-", "F1+58" } },
        { E::Task, 614, -1, 1289, { "-", "-", "F1+62" } },
        { E::Task, 611, -1, 1285, { "-", "-", "V1285" } },
        { E::Task, 612, -1, 1286, { "-", "-", "V1286" } },
        { E::Task, 613, -1, 1287, { "-", "-", "V1287" } },
        { E::Task, 31, 17, 17, { "F0+80", "F0+80", "F0+56" } },
        { E::Task, 32, 18, 18, { "F0+112", "F0+112", "F0+80" } },
        { E::Task, 15, 0, 0, { "F0+168", "F0+168", "F0+126" } },
        { E::Task, 42, 28, 28, { "F0+66", "F0+66", "F0+48" } },
        { E::Task, 17, 2, 2, { "F0+184", "F0+184", "F0+134" } },
        { E::Task, 46, 32, 32, { "F0+122", "F0+122", "F0+90" } },
        { E::Task, 47, 33, 33, { "F0+124", "F0+124", "F0+92" } },
        { E::Task, 52, 41, 41, { "F0+96", "F0+96", "F0+72" } },
        { E::Task, 53, 42, 42, { "F0+100", "F0+100", "F0+76" } },
        { E::Task, 135, 200, 200, { "F0+128", "F0+128", "F0+96" } },
        { E::Task, 23, 8, 8, { "F0+208", "F0+208", "F0+158" } },
        { E::Task, 105, 15, 15, { "V144", "V15", "V15" } },
        { E::Task, 620, 203, 203, { "V76", "V203", "V203" } },
        // Files written by Microsoft Project hold the resource's unique ID at 0 and its ID at 4 (every sample
        // of every version), the reverse of the published layout: the defaults follow the files.
        { E::Resource, 37, 27, 27, { "F0+0", "F0+0", "F0+0" } },
        { E::Resource, 11, 0, 0, { "F0+4", "F0+4", "F0+4" } },
        { E::Resource, 12, 1, 1, { "V1", "V1", "V1" } },
        { E::Resource, 196, 272, -1, { "F0+14", "F0+14", "-" } },
        { E::Resource, 209, 300, 272, { "-", "-", "F0+14" } },
        { E::Resource, 447, 56, 56, { "-", "-", "-" } },
        { E::Resource, 13, 2, 2, { "V3", "V2", "V2" } },
        { E::Resource, 14, 3, 3, { "V4", "V3", "V3" } },
        { E::Resource, 21, 10, 10, { "V5", "V10", "V10" } },
        { E::Resource, 45, 35, 35, { "V6", "V35", "V35" } },
        { E::Resource, 208, 299, 299, { "V8", "V299", "V299" } },
        { E::Resource, 30, 19, 19, { "F0+12", "F0+12", "F0+12" } },
        { E::Resource, 15, 4, 4, { "F0+44", "F0+44", "F0+44" } },
        { E::Resource, 28, 17, 17, { "F0+148", "F0+148", "F0+148" } },
        { E::Resource, 26, 15, 15, { "F0+68", "F0+68", "F0+68" } },
        { E::Resource, 29, 18, 18, { "F0+84", "F0+84", "F0+84" } },
        { E::Resource, 482, 70, 70, { "F0+8", "F0+8", "F0+8" } },
        { E::Resource, 17, 6, 6, { "F0+28", "F0+28", "F0+28" } },
        { E::Resource, 481, 71, 71, { "F0+10", "F0+10", "F0+10" } },
        { E::Resource, 18, 7, 7, { "F0+36", "F0+36", "F0+36" } },
        { E::Resource, 479, 276, 276, { "V142", "V276", "V276" } },
        { E::Resource, 474, 61, 61, { "V135", "V61", "V61" } },
        { E::Resource, 475, 62, 62, { "V136", "V62", "V62" } },
        { E::Resource, 476, 63, 63, { "V137", "V63", "V63" } },
        { E::Resource, 477, 64, 64, { "V138", "V64", "V64" } },
        { E::Resource, 478, 65, 65, { "V139", "V65", "V65" } },
        { E::Resource, 38, 20, 20, { "V124", "V20", "V20" } },
        { E::Assignment, 30, 0, 0, { "F0+0", "F0+0", "F0+0" } },
        { E::Assignment, 31, 1, 1, { "F0+4", "F0+4", "F0+4" } },
        { E::Assignment, 32, 2, 2, { "F0+8", "F0+8", "F0+8" } },
        { E::Assignment, 16, 7, 7, { "F0+54", "F0+54", "F0+46" } },
        { E::Assignment, 33, 49, 49, { "V7", "V49", "V49" } },
        { E::Assignment, 34, 50, 50, { "V9", "V50", "V50" } },
        { E::Assignment, 35, 51, 51, { "-", "-", "-" } },
        { E::Assignment, 57, 373, 373, { "-", "-", "-" } },
        { E::Assignment, 15, 270, 270, { "F0+52", "F0+52", "F0+44" } },
        { E::Assignment, 17, 8, 8, { "F0+62", "F0+62", "F0+54" } },
        { E::Assignment, 12, 10, 10, { "F0+70", "F0+70", "F0+62" } },
        { E::Assignment, 62, 11, 11, { "F0+78", "F0+78", "F0+70" } },
        { E::Assignment, 29, -1, 25, { "-", "-", "F0+24" } },
        { E::Assignment, 0, 20, 20, { "F0+12", "F0+12", "F0+12" } },
        { E::Assignment, 537, 21, 21, { "F0+16", "F0+16", "F0+16" } },
        { E::Assignment, 19, 22, 22, { "-", "-", "-" } },
        { E::Assignment, 21, 23, 23, { "-", "-", "-" } },
        { E::Assignment, 28, 145, 145, { "F0+30", "F0+30", "F0+30" } },
        { E::Assignment, 27, 55, 55, { "F0+28", "F0+28", "F0+28" } },
        { E::Assignment, 82, 80, 80, { "F0+34", "F0+34", "F0+34" } },
        { E::Assignment, 13, 26, 26, { "F0+102", "F0+102", "F0+86" } },
        { E::Assignment, 11, 28, 28, { "F0+110", "F0+110", "F0+94" } },
        { E::Assignment, 67, 29, 29, { "F0+118", "F0+118", "F0+102" } },
        { E::Assignment, 77, 71, 71, { "V6", "V71", "V71" } },
    };
    return rows;
}

// Creates the map class for a version number. The caller owns the result and uses it through the
// base class, so the tests can run one loop over the versions.
std::unique_ptr<PLMppFieldMap> mapOfVersion(int version)
{
    switch (version) {
    case 0:
        return std::make_unique<PLMppFieldMap9>();
    case 1:
        return std::make_unique<PLMppFieldMap12>();
    default:
        return std::make_unique<PLMppFieldMap14>();
    }
}

// Returns the built-in rows of one entity. As in classOf, whatever is neither task nor resource
// gets the assignment rows.
QList<PLMppFieldItem> defaultsOf(const PLMppFieldMap& map, PLMppEntity entity)
{
    switch (entity) {
    case PLMppEntity::Task:
        return map.defaultTaskData();
    case PLMppEntity::Resource:
        return map.defaultResourceData();
    default:
        return map.defaultAssignmentData();
    }
}

const char* const versionNames[] = { "MPP 9", "MPP 12", "MPP 14" };

TEST(MppDefaultLayouts, RowsOnTheReadersPath)
{
    for (int version = 0; version < 3; ++version) {
        const std::unique_ptr<PLMppFieldMap> map = mapOfVersion(version);
        for (const PLMppEntity entity : { PLMppEntity::Task, PLMppEntity::Resource, PLMppEntity::Assignment }) {
            // The rows are put into a map of the base class, so the lookups below check the rows
            // themselves and none of the version's own rules for records.
            PLMppFieldMap filled;
            filled.populateDefaultData(defaultsOf(*map, entity));
            for (const LayoutRow& row : layoutRows()) {
                if (row.entity != entity)
                    continue;
                const Cell expected = cell(row.cells[version]);
                const PLMppFieldItem* item = filled.fieldItemWithID(row.fieldType);
                // The message is built by a lambda, so its strings are put together just when a
                // check fails.
                const auto where = [&] {
                    return std::string(versionNames[version]) + " entity " + std::to_string(int(entity)) + " field "
                        + std::to_string(row.fieldType);
                };
                if (expected.kind == '-') {
                    EXPECT_EQ(item, nullptr) << where();
                    continue;
                }
                // Asserted rather than expected, because the lines below dereference the item. The
                // rows marked "-" have left the loop before this point.
                ASSERT_NE(item, nullptr) << where();
                EXPECT_EQ(item->field().fieldClass(), classOf(entity, version == 2)) << where();
                if (expected.kind == 'F') {
                    EXPECT_EQ(item->location(), PLMppFieldLocationFixedData) << where();
                    EXPECT_EQ(item->fixedDataBlockIndex(), expected.block) << where();
                    EXPECT_EQ(item->fixedDataOffset(), expected.value) << where();
                } else {
                    EXPECT_EQ(item->location(), PLMppFieldLocationVarData) << where();
                    EXPECT_EQ(item->fixedDataOffset(), 0xFFFF) << where();
                    EXPECT_EQ(item->varDataKey(), expected.value) << where();
                }
            }
        }
    }
}

TEST(MppDefaultLayouts, OrderUniquenessAndIdentities)
{
    // Checks the complete built-in lists, including rows that layoutRows does not mention, by
    // their structure instead of by known values.
    for (int version = 0; version < 3; ++version) {
        const std::unique_ptr<PLMppFieldMap> map = mapOfVersion(version);
        for (const PLMppEntity entity : { PLMppEntity::Task, PLMppEntity::Resource, PLMppEntity::Assignment }) {
            const QList<PLMppFieldItem> items = defaultsOf(*map, entity);
            const std::string where = std::string(versionNames[version]) + " entity " + std::to_string(int(entity));
            ASSERT_FALSE(items.isEmpty()) << where;
            // Runs: fixed block 0 by rising offset, var rows, (MPP 12 and 14) fixed block 1, var rows.
            int run = 0;
            int32_t previousOffset = -1;
            QSet<int32_t> types;
            for (const PLMppFieldItem& item : items) {
                const bool fixed = item.location() == PLMppFieldLocationFixedData;
                // Gives the parts of a list rising numbers: fixed data of block 0 is run 0, its
                // var rows run 1, fixed data of block 1 run 2 and its var rows run 3. A row out of
                // place makes the number fall, which the next check reports.
                const int expectedRun = fixed ? 2 * item.fixedDataBlockIndex() : 2 * item.fixedDataBlockIndex() + 1;
                EXPECT_GE(expectedRun, run) << where << " field " << item.field().fieldType();
                if (expectedRun != run)
                    previousOffset = -1;
                run = expectedRun;
                if (fixed) {
                    // Offsets start again in each run, so the previous one is reset to -1 above.
                    // Within a run they must rise strictly, which also excludes two fields at the
                    // same offset.
                    EXPECT_GT(item.fixedDataOffset(), previousOffset) << where << " field " << item.field().fieldType();
                    previousOffset = item.fixedDataOffset();
                } else {
                    EXPECT_EQ(item.location(), PLMppFieldLocationVarData);
                    EXPECT_EQ(item.fixedDataOffset(), 0xFFFF);
                    EXPECT_GE(item.varDataKey(), 1);
                }
                // MPP 9 rows stay in block 0, and a fixed row there has key 0, so it cannot be
                // mistaken for a var row by its key.
                if (version == 0) {
                    EXPECT_EQ(item.fixedDataBlockIndex(), 0);
                    if (fixed) {
                        EXPECT_EQ(item.varDataKey(), 0);
                    }
                } else if (!fixed) {
                    // MPP 12 and 14 keys are indexes that name the row's field type.
                    EXPECT_EQ(PLMppFieldNumbering::fieldTypeForIndex(item.field().fieldClass(), item.varDataKey()),
                        item.field().fieldType())
                        << where << " key " << item.varDataKey();
                }
                // A repeated field type would silently replace the earlier row when a map is
                // filled. The count at the end of the loop confirms the same from the map's side.
                EXPECT_FALSE(types.contains(item.field().fieldType())) << where << " " << item.field().fieldType();
                types.insert(item.field().fieldType());
                // Every row's identity has an index of its numbering and the entity's data type.
                EXPECT_EQ(PLMppFieldNumbering::fieldTypeForIndex(item.field().fieldClass(), item.field().fieldId()),
                    item.field().fieldType())
                    << where << " " << item.field().fieldType();
                EXPECT_EQ(item.field().dataType(), PLMppField::dataTypeForField(entity, item.field().fieldType()));
            }
            PLMppFieldMap filled;
            filled.populateDefaultData(items);
            EXPECT_EQ(filled.count(), items.size()) << where;
        }
    }
}

// Reading records through a file's map and through the default layouts

/// A value for a field, by data type, that differs between fields; what reading it gives.
std::pair<QByteArray, PLMppFieldValue> sampleValue(int32_t fieldType, int32_t dataType, bool fixed)
{
    using V = PLMppFieldValue;
    // Adding 1 keeps the value from being zero for field type 0, so a field that was never read is
    // not taken for one that was read correctly.
    const int32_t n = fieldType + 1;
    switch (PLMppDataType(dataType)) {
    case PLMppDataType::String:
        // Text in fixed data is expected to read as null, which is why the expected value depends
        // on where the field lies while the bytes do not.
        return { utf16(QStringLiteral("T%1").arg(n)), fixed ? V() : V::fromText(QStringLiteral("T%1").arg(n)) };
    case PLMppDataType::Notes:
        return { QByteArray("N") + QByteArray::number(n) + '\0',
            fixed ? V() : V::fromText(QStringLiteral("N%1").arg(n)) };
    case PLMppDataType::Binary:
        return { u32(uint32_t(n)), V() };
    case PLMppDataType::Date:
        return { timeStamp(uint16_t(8000 + n), 600), V::fromDate((8000 + n) * 1440 + 60 - PLMppEpochOffsetMinutes) };
    case PLMppDataType::Currency:
        return { f64(n * 100.0 + 25), V::fromDouble(n + 0.25) };
    case PLMppDataType::Duration:
        // The last digit 9 is there to be cut off: field type 42 stores 439 and must read as 43,
        // not as a rounded 44.
        return { u32(uint32_t(n * 10 + 9)), V::fromInt(n) };
    case PLMppDataType::Units:
        return { f64(n * 10000.0), V::fromDouble(n) };
    case PLMppDataType::Rate:
        return { f64(n + 0.5), V::fromDouble(n + 0.5) };
    case PLMppDataType::Work:
        return { f64(n * 1000.0), V::fromDouble(n) };
    case PLMppDataType::Integer:
        return { u32(uint32_t(n)), V::fromInt(n) };
    case PLMppDataType::Byte:
        return { u8(uint8_t(n)), V::fromInt(uint8_t(n)) };
    case PLMppDataType::RateFormat:
        // Follows the difference between the two places for this data type: the stored number
        // itself in fixed data, one less in var data.
        return { u16(uint16_t(n)), V::fromInt(fixed ? n : n - 1) };
    default: // the 16-bit kinds
        return { u16(uint16_t(n)), V::fromInt(n) };
    }
}

struct WrittenEntity
{
    // Holds one entity in the two forms a test needs: the map records that describe it, and the
    // fixed and var bytes they point at. The expected values are keyed by field type, the number
    // that map lookups take.
    QList<FieldMapRecord> records;
    QByteArray fixed[2];
    QList<std::pair<uint32_t, QByteArray>> varValues;
    QHash<int32_t, PLMppFieldValue> expected;
};

/// The reader-path fields of the entity placed as the version's layout places them, with the records of a
/// file map that says so.
WrittenEntity writtenEntity(int version, PLMppEntity entity)
{
    WrittenEntity written;
    // The sizes leave room for the furthest fields of layoutRows: an 8-byte currency at offset 208
    // ends at 216 in block 0, and 2-byte units at 62 end at 64 in block 1. Unwritten bytes stay
    // zero.
    written.fixed[0] = QByteArray(300, '\0');
    written.fixed[1] = QByteArray(80, '\0');
    const uint32_t prefix = entity == PLMppEntity::Task ? TaskPrefix
        : entity == PLMppEntity::Resource               ? ResourcePrefix
                                                        : AssignmentPrefix;
    QList<std::pair<LayoutRow, Cell>> fixedRows;
    for (const LayoutRow& row : layoutRows()) {
        const Cell place = cell(row.cells[version]);
        if (row.entity != entity || place.kind == '-')
            continue;
        const int32_t dataType = PLMppField::dataTypeForField(entity, row.fieldType);
        const auto [bytes, value] = sampleValue(row.fieldType, dataType, place.kind == 'F');
        const int32_t index = version == 2 ? row.index14 : row.index9;
        if (place.kind == 'F') {
            fixedRows.append({ row, place });
        } else {
            // MPP 12 and 14 records are keyed by their index; MPP 9 records carry the key byte.
            const int32_t recordIndex = version == 0 ? index : place.value;
            // For task field 105 an MPP 9 record has index 15 and key byte 144, whereas the later
            // versions have index 15 and key byte 0, because their key is the index. Mixing the
            // two would put the value under a key that the map does not look for.
            written.records.append({ prefix | uint32_t(recordIndex), 0xFFFF, uint8_t(version == 0 ? place.value : 0) });
            written.varValues.append({ uint32_t(place.value), bytes });
        }
        // The units read at the assignment's F0+28 overlap the next fields' bytes.
        if (!(entity == PLMppEntity::Assignment && row.fieldType == 27))
            written.expected.insert(row.fieldType, value);
    }
    // Fixed records by block, each by rising offset, so that the falling offset marks block 1.
    std::sort(fixedRows.begin(), fixedRows.end(), [](const auto& a, const auto& b) {
        // Sorted by block first and offset second. If a block 0 record came after one of block 1,
        // its position would be read as belonging to the wrong block.
        return std::pair(a.second.block, a.second.value) < std::pair(b.second.block, b.second.value);
    });
    for (const auto& [row, place] : fixedRows) {
        // Written by rising offset: a wider value never overwrites the next field's bytes.
        const auto bytes = sampleValue(row.fieldType, PLMppField::dataTypeForField(entity, row.fieldType), true).first;
        written.fixed[place.block].replace(place.value, bytes.size(), bytes);
        const int32_t index = version == 2 ? row.index14 : row.index9;
        // The record is added even for the overlapped assignment units, whose value is not
        // checked, so the record count still matches the number of items in the map.
        written.records.append({ prefix | uint32_t(index), uint16_t(place.value) });
    }
    return written;
}

TEST(MppFieldMap, RecordsReadThroughFileMapsAndDefaultsOfEachVersion)
{
    // The property keys follow the order of the entity loop below, and entityIndex advances with
    // it; both orders have to be changed together.
    const uint32_t mapKeys[] = { 0x20014, 0x20015, 0x20017 };
    int entityIndex = 0;
    for (const PLMppEntity entity : { PLMppEntity::Task, PLMppEntity::Resource, PLMppEntity::Assignment }) {
        QHash<int32_t, PLMppFieldValue> firstExpected;
        for (int version = 0; version < 3; ++version) {
            const WrittenEntity written = writtenEntity(version, entity);
            const std::string where = std::string(versionNames[version]) + " entity " + std::to_string(int(entity));
            // The same values whatever the layout.
            for (auto it = written.expected.cbegin(); it != written.expected.cend(); ++it) {
                // Expected values must not depend on the version. A text that lay in fixed data in
                // one layout and in var data in another would fail here, since it would be
                // expected as null in one of them.
                if (firstExpected.contains(it.key())) {
                    EXPECT_EQ(firstExpected.value(it.key()), it.value()) << where << " " << it.key();
                }
                firstExpected.insert(it.key(), it.value());
            }
            Var2Data var2;
            QList<VarMetaItem> metaItems;
            for (const auto& [key, value] : written.varValues)
                metaItems.append({ 7, key, var2.add(value) });
            std::shared_ptr<PLMppVarMeta> meta;
            if (version == 0)
                meta = std::make_shared<PLMppVarMeta9>(PLMppStream(varMeta9(metaItems)));
            else
                meta = std::make_shared<PLMppVarMeta12>(PLMppStream(varMeta12(metaItems)));
            const PLMppVarData varData(meta, PLMppStream(var2.bytes()));
            // MPP 9 has one block of fixed data, so its second one is empty, and nothing in its
            // layout may refer to it.
            const PLMppFixedDataPair pair { PLMppBytes(written.fixed[0]),
                version == 0 ? PLMppBytes() : PLMppBytes(written.fixed[1]) };

            const PLMppProps12 withMap(PLMppStream(props9({ { mapKeys[entityIndex], fieldMap(written.records) } })));
            const PLMppProps12 withoutMap(PLMppStream(props9({ { 0x2400008, utf16(QStringLiteral("x")) } })));
            // The same bytes are read twice, first through a map that describes them and then
            // through the defaults. Equal results show that the written file map and the built-in
            // layout say the same about these fields.
            for (const PLMppProps12* props : { &withMap, &withoutMap }) {
                const std::unique_ptr<PLMppFieldMap> map = mapOfVersion(version);
                switch (entity) {
                case PLMppEntity::Task:
                    map->createTaskFieldMap(*props);
                    break;
                case PLMppEntity::Resource:
                    map->createResourceFieldMap(*props);
                    break;
                default:
                    map->createAssignmentFieldMap(*props);
                    break;
                }
                const char* source = props == &withMap ? " file map" : " defaults";
                for (auto it = written.expected.cbegin(); it != written.expected.cend(); ++it) {
                    // Goes the full way of a reader: field type to item, item to fixed block or
                    // var key of entity 7, then conversion by data type.
                    const PLMppFieldValue value = map->fieldDataWithID(7, it.key(), pair, &varData);
                    EXPECT_EQ(value, it.value())
                        << where << source << " field " << it.key() << ": " << qPrintable(value.description());
                }
                if (props == &withMap) {
                    // Checked for the file map alone, because the default layouts also hold rows
                    // for fields that are not written here.
                    EXPECT_EQ(map->count(), written.records.size()) << where;
                }
            }
        }
        ++entityIndex;
    }
}

// Aliases

PLMppFieldMap12 aliasMap12;

// Returns a visible marker when the column does not exist, so a misspelt identifier fails the
// tests for an empty title instead of passing them.
QString titleOf(const PLProject& project, const char* identifier)
{
    const PLColumnDescriptionPtr column = project.taskColumns()->columnWithIdentifier(QLatin1String(identifier));
    return column ? column->title() : QStringLiteral("<no column>");
}

TEST(MppAliases, EntriesTextsAndLimits)
{
    PLProject project;
    const PLMppMemoryStorage storage;
    PLMppVersionReader reader(project, storage, PLMppCalendarLayout::Mpp12);
    // Each entry pairs a field id with a title. The mixture holds custom fields, a companion
    // without a column and an ordinary field, so that entries to be skipped stand between and
    // after those that count.
    const QByteArray property = aliasProperty({
        { TaskPrefix | 51, QStringLiteral("Owner") }, // Text1
        { TaskPrefix | 301, QStringLiteral("Checked") }, // Flag20
        { TaskPrefix | 183, QStringLiteral("units") }, // duration units of Duration1: no column
        { TaskPrefix | 14, QStringLiteral("name") }, // no custom field
        { ResourcePrefix | 8, QStringLiteral("Res") }, // a resource index taken as a task field: none maps
        { AssignmentPrefix | 72, QStringLiteral("Flagged") }, // 72 is Flag1 as a task field
    });
    // Titles are written into the project that the reader was made for, so the checks look at the
    // project and not at the reader.
    reader.processCustomTaskFieldNameAliases(&property, aliasMap12);
    EXPECT_EQ(titleOf(project, "PLTaskCustomColumnText1"), QStringLiteral("Owner"));
    EXPECT_EQ(titleOf(project, "PLTaskCustomColumnFlag20"), QStringLiteral("Checked"));
    EXPECT_EQ(titleOf(project, "PLTaskCustomColumnDuration1"), QString());
    EXPECT_EQ(titleOf(project, "PLTaskCustomColumnText2"), QString());

    // The last alias of a column wins; an empty one clears the title.
    const QByteArray twice = aliasProperty(
        { { TaskPrefix | 51, QStringLiteral("First") }, { TaskPrefix | 51, QStringLiteral("Second") } });
    // The project still has the title "Owner" from the first call. Ending with "Second" shows that
    // a later entry replaces both an earlier call's title and an earlier entry of the same
    // property.
    reader.processCustomTaskFieldNameAliases(&twice, aliasMap12);
    EXPECT_EQ(titleOf(project, "PLTaskCustomColumnText1"), QStringLiteral("Second"));
    const QByteArray empty = aliasProperty({ { TaskPrefix | 51, QString() } });
    reader.processCustomTaskFieldNameAliases(&empty, aliasMap12);
    EXPECT_TRUE(titleOf(project, "PLTaskCustomColumnText1").isEmpty());

    // A table end of 28 with five announced entries reads two; a table end of 100 with one entry reads one;
    // the first entry is read whatever the end says.
    struct Case
    {
        // The header takes 12 bytes and an entry 8, so entries start at 12, 20 and 28. One is read
        // when its start lies before the table end and the count is not used up: an end of 28
        // allows two, 13 allows one and 12 none.
        int32_t tableEnd;
        int32_t count;
        int expectedTitles;
    };
    const Case cases[]
        = { { 28, 5, 2 }, { 100, 1, 1 }, { 13, 3, 1 }, { 12, 3, 0 }, { 100, 0, 0 }, { 100, 3, 3 }, { 1000, 1000, 3 } };
    for (const Case& c : cases) {
        // Titles stay on a project, so each case needs a new one; otherwise the titles of the
        // previous case would be counted again.
        PLProject fresh;
        PLMppVersionReader freshReader(fresh, storage, PLMppCalendarLayout::Mpp12);
        const QByteArray bytes
            = aliasProperty({ { TaskPrefix | 51, QStringLiteral("a") }, { TaskPrefix | 54, QStringLiteral("b") },
                                { TaskPrefix | 57, QStringLiteral("c") } },
                c.tableEnd, c.count);
        freshReader.processCustomTaskFieldNameAliases(&bytes, aliasMap12);
        int titles = 0;
        for (const char* identifier :
            { "PLTaskCustomColumnText1", "PLTaskCustomColumnText2", "PLTaskCustomColumnText3" })
            titles += titleOf(fresh, identifier).isEmpty() ? 0 : 1;
        EXPECT_EQ(titles, c.expectedTitles) << c.tableEnd << " " << c.count;
    }

    // A negative count reads nothing.
    {
        PLProject fresh;
        PLMppVersionReader freshReader(fresh, storage, PLMppCalendarLayout::Mpp12);
        QByteArray bytes = aliasProperty({ { TaskPrefix | 51, QStringLiteral("a") } });
        // The count is the four bytes at offset 8. As a signed number -1 must end the walk at
        // once, and not be taken as a very large count.
        bytes.replace(8, 4, u32(uint32_t(-1)));
        freshReader.processCustomTaskFieldNameAliases(&bytes, aliasMap12);
        EXPECT_TRUE(titleOf(fresh, "PLTaskCustomColumnText1").isEmpty());
    }

    // Text positions outside the property skip the entry; a property cut inside an entry ends the walk; a
    // text running to the property's end ends there.
    PLProject cut;
    PLMppVersionReader cutReader(cut, storage, PLMppCalendarLayout::Mpp12);
    QByteArray outside
        = aliasProperty({ { TaskPrefix | 51, QStringLiteral("a") }, { TaskPrefix | 54, QStringLiteral("b") } });
    // The text position T of the first entry is at offset 16, and the text itself is read from T +
    // 4. Setting T to the size minus 4 makes it start exactly at the end, the first position that
    // is no longer inside.
    outside.replace(16, 4, u32(uint32_t(outside.size() - 4))); // T + 4 at the size
    cutReader.processCustomTaskFieldNameAliases(&outside, aliasMap12);
    EXPECT_TRUE(titleOf(cut, "PLTaskCustomColumnText1").isEmpty());
    // A bad position costs just its own entry: the second one is still read after the first was
    // skipped.
    EXPECT_EQ(titleOf(cut, "PLTaskCustomColumnText2"), QStringLiteral("b"));
    QByteArray negative = aliasProperty({ { TaskPrefix | 57, QStringLiteral("c") } });
    // -8 + 4 is still negative, so the position lies before the property and must be refused as
    // well as one behind it.
    negative.replace(16, 4, u32(uint32_t(-8)));
    cutReader.processCustomTaskFieldNameAliases(&negative, aliasMap12);
    EXPECT_TRUE(titleOf(cut, "PLTaskCustomColumnText3").isEmpty());
    QByteArray unterminated = aliasProperty({ { TaskPrefix | 60, QStringLiteral("dd") } });
    // "dd" with its terminator takes 6 bytes. Cutting 3 leaves one whole character and half of the
    // next, so the text is "d"; the odd byte must not be read as a character.
    unterminated.chop(3);
    cutReader.processCustomTaskFieldNameAliases(&unterminated, aliasMap12);
    EXPECT_EQ(titleOf(cut, "PLTaskCustomColumnText4"), QStringLiteral("d"));
    // The first entry ends at byte 20, so 19 cuts it by a single byte, 16 leaves its field id
    // without a position, and 12 leaves the bare header. None of these may set a title.
    for (const int keep : { 0, 5, 12, 16, 19 }) {
        const QByteArray shortened = aliasProperty({ { TaskPrefix | 63, QStringLiteral("e") } }).left(keep);
        cutReader.processCustomTaskFieldNameAliases(&shortened, aliasMap12);
    }
    EXPECT_TRUE(titleOf(cut, "PLTaskCustomColumnText5").isEmpty());
    // A file without this property passes null, which must be accepted and change nothing.
    cutReader.processCustomTaskFieldNameAliases(nullptr, aliasMap12);
}

/// Every task custom field with an alias of its own: Text1 "Text1 alias" … Flag20.
QList<std::pair<uint32_t, QString>> allAliases()
{
    QList<std::pair<uint32_t, QString>> aliases;
    for (int32_t fieldType = 0; fieldType < PLMppTaskFieldTypeCount; ++fieldType) {
        const QString identifier = PLMppField::plTaskCustomColumnIdentifierForTaskField(fieldType);
        if (!identifier.isEmpty()) {
            // The first 18 characters are the common beginning "PLTaskCustomColumn", so the alias
            // of Text1 becomes "Text1 alias". The test that reads the titles cuts the identifier
            // in the same way, and the two must stay alike.
            aliases.append({ TaskPrefix | uint32_t(PLMppTaskField::identifierForTaskFieldId(fieldType)),
                identifier.mid(18) + QStringLiteral(" alias") });
        }
    }
    // The outline codes, Outline Code1 at index 0x1A0, every second index.
    for (int code = 1; code <= 10; ++code)
        aliases.append(
            { TaskPrefix | uint32_t(0x1A0 + 2 * (code - 1)), QStringLiteral("OutlineCode%1 alias").arg(code) });
    // The list has 120 fields found through the field table and ten outline codes at indexes 416
    // to 434, which are added by hand because the table loop does not yield them.
    return aliases;
}

TEST(MppAliases, TitlesOfTheTaskCustomColumnsInMpp12And14Files)
{
    const QList<std::pair<uint32_t, QString>> aliases = allAliases();
    ASSERT_EQ(aliases.size(), 130);
    // The storage path is paired with the version because each format keeps its task properties
    // below a root of its own; a wrong pair would put the aliases where the reader does not look.
    const std::pair<Version, const char*> versions[]
        = { { Version::Mpp9, "/   19" }, { Version::Mpp12, "/   112" }, { Version::Mpp14, "/   114" } };
    for (const auto& [version, storage] : versions) {
        MppFixtureWriter writer = MppFixtureWriter::projectFile(version, {});
        // The property is placed in the task storage's own Props stream, in an otherwise minimal
        // project, so the titles can come from nowhere else.
        writer.setStream(QByteArray(storage) + "/TBkndTask/Props", props9({ { 0x4400001, aliasProperty(aliases) } }));
        PLProject project;
        PLError error;
        ASSERT_TRUE(loadMPPFile(project, writer.write(), &error)) << storage;
        int titled = 0;
        for (const QString& identifier : project.taskColumns()->columnClass().customColumnNames()) {
            const QString title = project.taskColumns()->columnWithIdentifier(identifier)->title();
            // The same property is written to the MPP 9 file, but its titles must stay empty:
            // aliases are taken from it in the two later formats only.
            if (version == Version::Mpp9) {
                EXPECT_TRUE(title.isEmpty()) << qPrintable(identifier);
            } else {
                EXPECT_EQ(title, identifier.mid(18) + QStringLiteral(" alias")) << storage;
                ++titled;
            }
        }
        EXPECT_EQ(titled, version == Version::Mpp9 ? 0 : 130);
    }
}

// Samples

/// A sample whose own map places fields elsewhere than the defaults, the reason, and a sample of the same
/// tasks, resources and assignments whose map places them as the defaults do.
struct OwnLayoutSample
{
    // The file name also serves as the key: the sample test below compares it with each name in
    // the folder to decide which checks apply.
    const char* file;
    const char* reason;
    const char* sameContent;
    /// The lines of mapPlacedValues that the file holds beyond that sample.
    QStringList added;
};

// A new sample with a different layout is entered here with a twin of equal content. Extra rows
// must be written exactly as mapPlacedValues prints them, since they are removed by comparing
// whole lines.
const QList<OwnLayoutSample> ownLayoutSamples = {
    { "mpp14timephasedsegmentsmanual.mpp",
        "saved by Project 2016, which lays out the task's fixed data anew (unique ID, ID, parent, calendar)",
        "mpp14timephasedsegments.mpp",
        { QStringLiteral("task 22 21 1 Task Sixteen v2 Standard"), QStringLiteral("assignment 22/Resource Four") } },
};

/// "uid id level name calendar" of each task, "uid name" of each resource, "task/resource" of each assignment.
QStringList mapPlacedValues(const QString& path)
{
    PLProject project;
    PLError error;
    // A file that does not load gives a single line with the reason. The caller requires more than
    // one line, so two files that fail in the same way are not taken for equal.
    if (!loadMPPFile(project, path, &error))
        return { error.localizedFailureReason() };
    QStringList lines;
    // The order of tasks, resources and assignments in the project is kept, so two files must
    // agree in order as well as in content. A missing calendar is printed as "-" and a missing
    // task as -1, so that gaps stay visible.
    for (const auto& task : project.tasks())
        lines.append(QStringLiteral("task %1 %2 %3 %4 %5")
                         .arg(task->uid())
                         .arg(task->ID())
                         .arg(task->outlineLevel())
                         .arg(task->name(), task->calendar() ? task->calendar()->name() : QStringLiteral("-")));
    for (const auto& resource : project.resources())
        lines.append(QStringLiteral("resource %1 %2").arg(resource->uid()).arg(resource->name()));
    for (const auto& assignment : project.assignments())
        lines.append(QStringLiteral("assignment %1/%2")
                         .arg(assignment->task() ? assignment->task()->uid() : -1)
                         .arg(assignment->resource() ? assignment->resource()->name() : QString()));
    return lines;
}

// A file may carry a map of its own, and the reader follows it: such a file reads the same tasks, resources
// and assignments as the sample of the same content whose map agrees with the defaults.
TEST(MppFieldMapSamples, ASampleWithItsOwnLayoutReadsLikeItsDefaultLaidTwin)
{
    PL_REQUIRE_MPP_SAMPLES();
    const QDir folder(mppSamplesFolder());
    for (const OwnLayoutSample& sample : ownLayoutSamples) {
        SCOPED_TRACE(sample.file);
        // The lines known to be extra are taken out first, and what remains must equal the twin's
        // complete list.
        QStringList own = mapPlacedValues(folder.filePath(QLatin1String(sample.file)));
        ASSERT_GT(own.size(), 1);
        for (const QString& line : sample.added)
            EXPECT_TRUE(own.removeOne(line)) << qPrintable(line);
        // Both lists are joined into one string, so a failure prints them as text line by line and
        // the differing row can be seen.
        EXPECT_EQ(own.join(QLatin1Char('\n')).toStdString(),
            mapPlacedValues(folder.filePath(QLatin1String(sample.sameContent))).join(QLatin1Char('\n')).toStdString());
    }
}

TEST(MppFieldMapSamples, MapsOfTheSamplesPlaceTheReadersFieldsAsTheDefaults)
{
    PL_REQUIRE_MPP_SAMPLES();
    const QString folder = mppSamplesFolder();
    // The name patterns decide which files take part, and the beginning of the name later gives
    // the version. A sample with another beginning is not checked here.
    const QStringList names = QDir(folder).entryList(
        { QStringLiteral("mpp9*.mpp"), QStringLiteral("mpp12*.mpp"), QStringLiteral("mpp14*.mpp") });
    // A lower limit keeps the test from passing with a folder that is nearly empty.
    ASSERT_GE(names.size(), 30);
    for (const QString& name : names) {
        // A sample with a layout of its own is checked above, by what the reader reads from it.
        const OwnLayoutSample* ownLayout = nullptr;
        for (const OwnLayoutSample& sample : ownLayoutSamples)
            ownLayout = name == QLatin1String(sample.file) ? &sample : ownLayout;
        // The version number chosen here selects the map class and the root storage together, so
        // both must follow the same order.
        const int version = name.startsWith(QLatin1String("mpp9")) ? 0
            : name.startsWith(QLatin1String("mpp12"))              ? 1
                                                                   : 2;
        const QByteArray storageName = version == 0 ? "/   19" : version == 1 ? "/   112" : "/   114";
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::unique_ptr<PLMppGsfStorage> storage = PLMppGsfStorage::open(file.readAll());
        ASSERT_TRUE(storage) << qPrintable(name);
        const std::optional<PLMppStream> stream = openStream(*storage, storageName, "Props");
        ASSERT_TRUE(stream) << qPrintable(name);
        // The property list of the project root is read with one class for the three versions; the
        // map class created below is what differs.
        const PLMppProps9 props(*stream);
        for (const PLMppEntity entity : { PLMppEntity::Task, PLMppEntity::Resource, PLMppEntity::Assignment }) {
            // A new map is made for each entity, because reading into a used one would add to its
            // fields and keep its maxima.
            const std::unique_ptr<PLMppFieldMap> map = mapOfVersion(version);
            if (entity == PLMppEntity::Task)
                map->createTaskFieldMap(props);
            else if (entity == PLMppEntity::Resource)
                map->createResourceFieldMap(props);
            else
                map->createAssignmentFieldMap(props);
            PLMppFieldMap defaults;
            defaults.populateDefaultData(defaultsOf(*map, entity));
            // Written files describe more fields than the built-in rows. An equal count would
            // suggest that no map was found and the defaults were used, in which case the
            // comparison below would compare the defaults with themselves.
            EXPECT_GT(map->count(), defaults.count()) << qPrintable(name);
            EXPECT_GT(map->maxFixedDataOffset(0), 0) << qPrintable(name);
            if (ownLayout) {
                // Its map places some task field elsewhere, as the reason in the table says.
                bool elsewhere = false;
                for (const LayoutRow& row : layoutRows()) {
                    const PLMppFieldItem* expected = defaults.fieldItemWithID(row.fieldType);
                    const PLMppFieldItem* item = map->fieldItemWithID(row.fieldType);
                    // One differing place is enough. Location, offset and key are compared
                    // together because a field can move within fixed data or from fixed to var
                    // data.
                    elsewhere = elsewhere
                        || (row.entity == entity && expected && item
                            && (item->location() != expected->location()
                                || item->fixedDataOffset() != expected->fixedDataOffset()
                                || item->varDataKey() != expected->varDataKey()));
                }
                // Required for tasks alone: a sample listed with its own layout whose task map
                // agrees with the defaults no longer belongs in that list.
                if (entity == PLMppEntity::Task) {
                    EXPECT_TRUE(elsewhere) << qPrintable(name) << ": " << ownLayout->reason;
                }
                continue;
            }
            for (const LayoutRow& row : layoutRows()) {
                const PLMppFieldItem* expected = defaults.fieldItemWithID(row.fieldType);
                // Rows without a default place are skipped, as there is nothing to compare them
                // with. Fields that have one must also be in the file's map, which the assertion
                // below demands.
                if (row.entity != entity || !expected)
                    continue;
                const PLMppFieldItem* item = map->fieldItemWithID(row.fieldType);
                ASSERT_NE(item, nullptr) << qPrintable(name) << " field " << row.fieldType;
                EXPECT_EQ(item->location(), expected->location()) << qPrintable(name) << " field " << row.fieldType;
                // For fixed data the block and offset are compared, and for var data the key,
                // because the remaining numbers of an item do not affect where its value is read.
                if (expected->location() == PLMppFieldLocationFixedData) {
                    EXPECT_EQ(item->fixedDataBlockIndex(), expected->fixedDataBlockIndex())
                        << qPrintable(name) << " field " << row.fieldType;
                    EXPECT_EQ(item->fixedDataOffset(), expected->fixedDataOffset())
                        << qPrintable(name) << " field " << row.fieldType;
                } else {
                    EXPECT_EQ(item->varDataKey(), expected->varDataKey())
                        << qPrintable(name) << " field " << row.fieldType;
                }
            }
        }
    }
}

} // namespace
