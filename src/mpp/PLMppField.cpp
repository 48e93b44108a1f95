/*
 * Translates between the field indexes stored in MPP files and the field types the import works
 * with, and tells the data type, baseline relatives and custom column of a type. Compact runs are
 * expanded at compile time into flat tables, one pair for each numbering, so a lookup is a bounds
 * check and an array access. PLMppFieldNumbering picks the tables by field class, and the task,
 * resource and assignment classes are thin fronts that fix that class. An index without a type
 * gives the entity's "none" value, and a type without an index gives -1. Data types and baselines
 * depend on the field type alone, so both numberings of an entity share them.
 */
#include "mpp/PLMppField.h"

#include <QList>

#include <array>
#include <span>

namespace {

// A run of table entries: count entries from (index, value), stepping each by its own step. Runs given
// later override earlier ones, so a numbering is written as the shared runs and then its own.
struct PLMppFieldRun
{
    // The position written first: a field index in the numbering runs, but a field type in the
    // data type runs.
    int32_t index;
    int32_t value;
    // One by default, so a plain pair such as { 181, 3 } maps a single index.
    int32_t count = 1;
    int32_t indexStep = 1;
    // With { 51, 62, 6, 3, 3 } index 51 maps to type 62, 54 to 65 and so on up to 66, which maps
    // to 77. Data type runs do not use this step.
    int32_t valueStep = 1;
};

// A value that takes an index out of a numbering where a shared run had mapped it.
constexpr int32_t unmapped = -2;

template <size_t Size, size_t TypeCount> struct PLMppFieldTables
{
    // Field type by index, holding the "none" value where the numbering has no field.
    std::array<int32_t, Size> forward {};
    // Index by field type, or -1 where no index leads to the type.
    std::array<int32_t, TypeCount> inverse {};
};

// Fills both directions from the runs. The tables are constexpr, so an index or type outside the
// arrays makes at() fail the build instead of writing out of bounds at run time.
template <size_t Size, size_t TypeCount>
constexpr PLMppFieldTables<Size, TypeCount> buildFieldTables(
    int32_t noField, std::span<const PLMppFieldRun> shared, std::span<const PLMppFieldRun> own)
{
    PLMppFieldTables<Size, TypeCount> tables;
    // Zero is a real field type, so the zeros from the initialiser cannot stand for "no field".
    for (int32_t& entry : tables.forward)
        entry = noField;
    // Zero is also a valid index, hence -1 for a type that nothing maps to.
    for (int32_t& entry : tables.inverse)
        entry = -1;
    // The order matters: a numbering's own runs must come second to replace shared entries.
    for (const std::span<const PLMppFieldRun> runs : { shared, own }) {
        for (const PLMppFieldRun& run : runs) {
            for (int32_t i = 0; i < run.count; ++i) {
                const int32_t value = run.value == unmapped ? noField : run.value + i * run.valueStep;
                tables.forward.at(size_t(run.index + i * run.indexStep)) = value;
            }
        }
    }
    // Where two indexes share a field type, the higher one is what the inverse keeps.
    for (size_t i = 0; i < Size; ++i) {
        // Entries without a field are passed over, as the "none" value is not a type to look up.
        // In the older task tables both 85 and 249 map to type 96, so the inverse of 96 is 249.
        if (tables.forward[i] != noField)
            tables.inverse.at(size_t(tables.forward[i])) = int32_t(i);
    }
    return tables;
}

// Expands data type runs into one byte for each field type. A later run overwrites an earlier one,
// and a type outside the table fails the build.
template <size_t TypeCount> constexpr std::array<int8_t, TypeCount> buildDataTypes(std::span<const PLMppFieldRun> runs)
{
    std::array<int8_t, TypeCount> types {};
    // String is the starting value, so a field type that no run lists is treated as text.
    for (int8_t& type : types)
        type = int8_t(PLMppDataType::String);
    for (const PLMppFieldRun& run : runs) {
        // In data type runs the index is the field type and the value the data type.
        for (int32_t i = 0; i < run.count; ++i)
            types.at(size_t(run.index + i * run.indexStep)) = int8_t(run.value);
    }
    return types;
}

// Task fields. The custom fields, their companions and the fields the import reads have the same
// indexes in both numberings.
constexpr PLMppFieldRun taskRunsShared[] = {
    { 181, 3 },
    { 178, 4 },
    { 0, 15 },
    { 2, 17 },
    { 8, 23 },
    { 14, 29 },
    { 16, 30 },
    { 17, 31 },
    { 18, 32 },
    { 20, 34 },
    { 23, 37 },
    { 25, 39 },
    { 28, 42 },
    { 32, 46 },
    { 33, 47 },
    { 41, 52 },
    { 42, 53 },
    { 85, 96 },
    { 249, 96 },
    { 86, 97 },
    { 15, 105 },
    { 94, 105 },
    { 112, 122 },
    { 128, 125 },
    { 129, 126 },
    { 200, 135 },
    { 437, 248 },
    { 203, 620 },
    { 160, 632 },
    { 401, 633 },
    { 387, 477 },
    // The first enterprise custom field.
    { 918, 749 },
    // Custom fields: Text, Start, Finish, Number, Cost, Date, Duration, Flag.
    { 51, 62, 6, 3, 3 },
    { 67, 78, 4 },
    { 317, 209, 20 },
    { 52, 63, 5, 3, 3 },
    { 282, 174, 5, 2, 2 },
    { 53, 64, 5, 3, 3 },
    { 283, 175, 5, 2, 2 },
    { 87, 98, 5 },
    { 302, 194, 15 },
    { 106, 116, 3 },
    { 258, 150, 7 },
    { 265, 157, 10 },
    { 103, 113, 3 },
    { 275, 167, 7 },
    { 72, 83, 10 },
    { 292, 184, 10 },
    // Companions: duration units and flags of the custom durations, ten texts and their integers.
    { 183, 5, 3 },
    { 337, 8, 7 },
    { 403, 638, 10 },
    { 416, 238, 10, 2, 1 },
    { 417, 621, 10, 2, 1 },
    // Baseline 0: work, cost, duration, start, finish, duration units, fixed cost and its accrual.
    { 1, 16 },
    { 6, 21 },
    { 27, 41 },
    { 43, 54 },
    { 44, 55 },
    { 179, 2 },
    { 480, 489 },
    { 1173, 490 },
    // Baselines 1 to 5 and 6 to 10, eleven indexes apart: start, finish, cost, work, duration, its units and
    // fixed cost; their accruals lie apart, seven indexes apart.
    { 482, 266, 5, 11, 5 },
    { 483, 267, 5, 11, 5 },
    { 484, 268, 5, 11, 5 },
    { 485, 269, 5, 11, 5 },
    { 487, 270, 5, 11, 5 },
    { 488, 256, 5, 11, 1 },
    { 489, 494, 5, 11, 9 },
    { 544, 291, 5, 11, 5 },
    { 545, 292, 5, 11, 5 },
    { 546, 293, 5, 11, 5 },
    { 547, 294, 5, 11, 5 },
    { 549, 295, 5, 11, 5 },
    { 550, 261, 5, 11, 1 },
    { 551, 539, 5, 11, 9 },
    { 1180, 495, 10, 7, 9 },
    // The block of further values by field id (MPP 9 files keep baselines 1 to 10 there).
    { 481, PLMppTaskFieldExtraValues },
};

// Entries of the older task numbering. Index 202 joins the shared 129 on type 126, and being
// higher it is the one the inverse returns, while the MPP 14 numbering returns 129.
constexpr PLMppFieldRun taskRuns9[] = {
    { 35, 0 },
    { 36, 968 },
    { 29, 43 },
    { 109, 119 },
    { 152, 1 },
    { 202, 126 },
    { 372, 477 },
    { 402, 237 },
};

// The baselines' start, finish and duration stay where the older files keep them: Project 2010 and later
// show these dates as the estimated ones too, and keep the text a manually scheduled task may show instead
// as text fields of their own (1299 to 1331), which the model has no place for.
constexpr PLMppFieldRun taskRuns14[] = {
    { 29, 598 },
    { 35, 600 },
    { 36, 599 },
    { 109, 591 },
    { 402, 606 },
    { 1279, 479 },
    { 1280, 480 },
    { 1281, 595 },
    { 1282, 609 },
    { 1283, 0 },
    { 1284, 968 },
    { 1285, 611 },
    { 1286, 612 },
    { 1287, 613 },
    { 1288, 615 },
    { 1289, 614 },
    { 1295, 915 },
    { 1296, 916 },
    { 1297, 917 },
    { 1332, 592 },
    { 1335, 593 },
    { 1338, 600 },
    { 1339, 599 },
    { 1340, 598 },
};

// Indexes 20 and 28 both map to type 38, so the inverse gives 28. Some runs interleave: from 278
// on, the even indexes map to 198 to 207 and the odd ones to 464 to 473.
constexpr PLMppFieldRun resourceRunsShared[] = {
    { 0, 11 },
    { 1, 12 },
    { 2, 13 },
    { 3, 14 },
    { 4, 15 },
    { 6, 17 },
    { 7, 18 },
    { 10, 21 },
    { 15, 26 },
    { 17, 28 },
    { 18, 29 },
    { 19, 30 },
    { 27, 37 },
    { 20, 38 },
    { 28, 38 },
    { 35, 45 },
    { 299, 208 },
    { 56, 447 },
    { 61, 474, 5 },
    { 276, 479 },
    { 71, 481 },
    { 70, 482 },
    { 726, 395 },
    // Work and cost of baselines 1 to 10, ten indexes apart.
    { 342, 213, 10, 10, 2 },
    { 343, 214, 10, 10, 2 },
    { 8, 19, 2 },
    { 30, 40, 3 },
    { 97, 59, 5 },
    { 225, 162, 20 },
    { 102, 64, 5 },
    { 220, 157, 5 },
    { 107, 69, 5 },
    { 190, 127, 5 },
    { 112, 74, 5 },
    { 205, 142, 15 },
    { 123, 82, 3 },
    { 166, 103, 7 },
    { 173, 110, 10 },
    { 117, 79, 3 },
    { 183, 120, 7 },
    { 127, 86, 9 },
    { 126, 85 },
    { 195, 132, 10 },
    { 120, 1, 3 },
    { 245, 4, 7 },
    { 278, 198, 10, 2, 1 },
    { 279, 464, 10, 2, 1 },
};

// Index 272 is type 196 here but 209 in the MPP 14 numbering, while here 209 belongs to index 300.
// A type number must therefore be turned back into an index with the same numbering.
constexpr PLMppFieldRun resourceRuns9[] = { { 272, 196 }, { 300, 209 }, { 152, 462 }, { 341, 480 } };
constexpr PLMppFieldRun resourceRuns14[] = { { 272, 209 }, { 808, 399 } };

// Two of the timephased runs interleave nine indexes apart: 291 maps to 37 and 292 to 48, then 300
// to 38 and 301 to 49, up to baseline 10 at 372 and 373.
constexpr PLMppFieldRun assignmentRunsShared[] = {
    { 20, 0 },
    { 28, 11 },
    { 10, 12 },
    { 26, 13 },
    { 270, 15 },
    { 7, 16 },
    { 8, 17 },
    { 22, 19 },
    { 23, 21 },
    { 55, 27 },
    { 145, 28 },
    { 0, 30 },
    { 1, 31 },
    { 2, 32 },
    { 11, 62 },
    { 29, 67 },
    { 71, 77 },
    { 80, 82 },
    { 21, 537 },
    // Timephased blocks: planned, actual and actual overtime work, baseline work and cost of baselines 0-10.
    { 49, 33, 3 },
    { 52, 36 },
    { 291, 37, 10, 9, 1 },
    { 53, 47 },
    { 292, 48, 10, 9, 1 },
    // The currency and boolean fields whose var-data keys MPP 14 files substitute.
    { 119, 111, 3 },
    { 159, 131, 7 },
    { 123, 115, 9 },
    { 122, 114 },
    { 188, 160, 10 },
    // The other custom fields: Text, Start, Finish, Number, Date, Duration and the duration units.
    { 88, 300, 10 },
    { 218, 310, 20 },
    { 98, 330, 5 },
    { 213, 335, 5 },
    { 103, 340, 5 },
    { 183, 345, 5 },
    { 108, 350, 5 },
    { 198, 355, 15 },
    { 166, 370, 10 },
    { 113, 380, 3 },
    { 176, 383, 7 },
    { 116, 390, 3 },
    { 238, 393, 7 },
    // Start, finish, work and cost of baseline 0.
    { 146, 18 },
    { 147, 20 },
    { 16, 22 },
    { 32, 24 },
};

// Index 25 is the single entry in which the older numbering differs from the shared one. MPP 14
// gives the same index type 29.
constexpr PLMppFieldRun assignmentRuns9[] = { { 25, 14 } };
// The last two runs interleave: 673 maps to 463 and 674 to 464, then 677 to 465 and 678 to 466,
// ending with 713 and 714.
constexpr PLMppFieldRun assignmentRuns14[] = {
    { 25, 29 },
    // Budget work and cost of the assignment, then of baselines 0 to 10.
    { 669, 461, 2 },
    { 673, 463, 11, 4, 2 },
    { 674, 464, 11, 4, 2 },
};

// The first template argument is the number of indexes the table covers. It has to exceed the
// highest index of the runs, or the build fails.
constexpr auto taskTables9
    = buildFieldTables<1336, PLMppTaskFieldTypeCount>(PLMppTaskFieldNone, taskRunsShared, taskRuns9);
// The highest run index is 1340, so the size is 1341. A run for a higher index needs a larger size
// here.
constexpr auto taskTables14
    = buildFieldTables<1341, PLMppTaskFieldTypeCount>(PLMppTaskFieldNone, taskRunsShared, taskRuns14);
// Both resource tables hold 809 entries, although only the MPP 14 runs reach the last index, 808.
constexpr auto resourceTables9
    = buildFieldTables<809, PLMppResourceFieldTypeCount>(PLMppResourceFieldNone, resourceRunsShared, resourceRuns9);
constexpr auto resourceTables14
    = buildFieldTables<809, PLMppResourceFieldTypeCount>(PLMppResourceFieldNone, resourceRunsShared, resourceRuns14);
// Both assignment tables hold 715 entries, because the last MPP 14 run ends at 674 + 10 * 4 = 714.
constexpr auto assignmentTables9 = buildFieldTables<715, PLMppAssignmentFieldTypeCount>(
    PLMppAssignmentFieldNone, assignmentRunsShared, assignmentRuns9);
constexpr auto assignmentTables14 = buildFieldTables<715, PLMppAssignmentFieldTypeCount>(
    PLMppAssignmentFieldNone, assignmentRunsShared, assignmentRuns14);

// Checks at compile time that own runs win over shared ones and that the two numberings give index
// 35 different types.
static_assert(taskTables9.forward[35] == 0 && taskTables14.forward[35] == 600);
// Checks the rule for shared types: 600 is reached from 35 and 1338, and 105 from 15 and 94, and
// the higher index is kept.
static_assert(taskTables14.inverse[600] == 1338 && taskTables9.inverse[105] == 94);

// Baseline tables: the field type of baselines 0 to 10.
using PLMppBaselineRow = std::array<int32_t, 11>;

// Baseline 0 has a type of its own that does not fit the regular steps of baselines 1 to 10, so it
// is passed separately.
constexpr PLMppBaselineRow baselineRow(int32_t zero, int32_t first, int32_t step)
{
    // For (54, 266, 5) the row is 54, 266, 271 and so on up to 266 + 9 * 5 = 311.
    PLMppBaselineRow row {};
    row[0] = zero;
    for (int32_t i = 1; i <= 10; ++i)
        row[size_t(i)] = first + (i - 1) * step;
    return row;
}

// From baseline 1 on, start, finish, cost, work and duration are neighbours, 266 to 270, and the
// next baseline follows five types later at 271.
constexpr PLMppBaselineRow taskBaselineStart = baselineRow(54, 266, 5);
constexpr PLMppBaselineRow taskBaselineFinish = baselineRow(55, 267, 5);
constexpr PLMppBaselineRow taskBaselineDuration = baselineRow(41, 270, 5);
// The estimated values and the fixed cost form a second group nine types apart: baseline 1 has 491
// to 495 and baseline 2 has 500 to 504.
constexpr PLMppBaselineRow taskBaselineEstimatedStart = baselineRow(487, 491, 9);
constexpr PLMppBaselineRow taskBaselineEstimatedFinish = baselineRow(488, 492, 9);
constexpr PLMppBaselineRow taskBaselineEstimatedDuration = baselineRow(486, 493, 9);
// The units lie side by side, 256 to 265 for baselines 1 to 10, hence a step of one.
constexpr PLMppBaselineRow taskBaselineDurationFormat = baselineRow(2, 256, 1);
constexpr PLMppBaselineRow taskBaselineWork = baselineRow(16, 269, 5);
constexpr PLMppBaselineRow taskBaselineCost = baselineRow(21, 268, 5);
constexpr PLMppBaselineRow taskBaselineFixedCost = baselineRow(489, 494, 9);
constexpr PLMppBaselineRow taskBaselineFixedCostAccrual = baselineRow(490, 495, 9);
// From baseline 1 on the start is one type above the finish, 406 and 405, whereas at baseline 0 it
// is one below, 185 and 186.
constexpr PLMppBaselineRow resourceBaselineStart = baselineRow(185, 406, 4);
constexpr PLMppBaselineRow resourceBaselineFinish = baselineRow(186, 405, 4);
constexpr PLMppBaselineRow resourceBaselineWork = baselineRow(26, 213, 2);
constexpr PLMppBaselineRow resourceBaselineCost = baselineRow(28, 214, 2);
// Work, cost, start and finish of a baseline are neighbours, 220 to 223 for baseline 1 and 224 to
// 227 for baseline 2.
constexpr PLMppBaselineRow assignmentBaselineStart = baselineRow(18, 222, 4);
constexpr PLMppBaselineRow assignmentBaselineFinish = baselineRow(20, 223, 4);
constexpr PLMppBaselineRow assignmentBaselineWork = baselineRow(22, 220, 4);
constexpr PLMppBaselineRow assignmentBaselineCost = baselineRow(24, 221, 4);

// The rows that baselineFieldId searches by their first entry. The baseline 0 types must differ
// within a list, since the first match is taken.
constexpr const PLMppBaselineRow* taskBaselineRows[]
    = { &taskBaselineStart, &taskBaselineFinish, &taskBaselineDuration, &taskBaselineEstimatedStart,
          &taskBaselineEstimatedFinish, &taskBaselineEstimatedDuration, &taskBaselineDurationFormat, &taskBaselineWork,
          &taskBaselineCost, &taskBaselineFixedCost, &taskBaselineFixedCostAccrual };
constexpr const PLMppBaselineRow* resourceBaselineRows[]
    = { &resourceBaselineStart, &resourceBaselineFinish, &resourceBaselineWork, &resourceBaselineCost };
constexpr const PLMppBaselineRow* assignmentBaselineRows[]
    = { &assignmentBaselineStart, &assignmentBaselineFinish, &assignmentBaselineWork, &assignmentBaselineCost };

// The number is unsigned, so one upper bound is enough: 11 gives noField, and so does a negative
// number converted on the way in.
constexpr int32_t baselineEntry(const PLMppBaselineRow& row, uint32_t baseline, int32_t noField)
{
    return baseline <= 10 ? row[baseline] : noField;
}

// Finds the row that starts with the given baseline 0 type and reads the wanted baseline from it.
// For tasks, work (16) and baseline 3 give 269 + 2 * 5 = 279.
int32_t baselineFieldIn(
    std::span<const PLMppBaselineRow* const> rows, int32_t zeroField, uint32_t baseline, int32_t noField)
{
    for (const PLMppBaselineRow* row : rows) {
        if ((*row)[0] == zeroField)
            return baselineEntry(*row, baseline, noField);
    }
    // The type given is not a baseline 0 field of this entity.
    return noField;
}

// Data type runs: (first field type, data type, count, field type step).
constexpr int32_t dtString = 1, dtDate = 2, dtCurrency = 3, dtBoolean = 4, dtNumber = 5, dtDuration = 6, dtUnits = 7,
                  dtPercentage = 8, dtAccrue = 9, dtConstraint = 10, dtRate = 11, dtPriority = 12, dtTaskType = 14,
                  dtShortFixed = 15, dtDurationUnits = 16, dtWork = 17, dtInteger = 18, dtNotes = 19, dtShort = 20,
                  dtBinary = 21, dtByte = 23, dtShortEnum = 24, dtRateFormat = 26;

// Covers both numberings, so the older duration (43) and the MPP 14 one (598) are listed together.
// A field type added to the index runs needs an entry here too, unless it is text.
constexpr PLMppFieldRun taskDataTypeRuns[] = {
    { 0, dtDate },
    { 3, dtDurationUnits },
    { 4, dtDurationUnits },
    { 15, dtWork },
    { 17, dtWork },
    { 23, dtCurrency },
    { 29, dtString },
    { 30, dtString },
    { 31, dtConstraint },
    { 32, dtDate },
    { 34, dtDuration },
    { 37, dtInteger },
    { 39, dtPriority },
    { 42, dtDuration },
    { 43, dtDuration },
    { 46, dtPercentage },
    { 47, dtPercentage },
    { 52, dtDate },
    { 53, dtDate },
    { 96, dtShort },
    { 97, dtInteger },
    { 105, dtNotes },
    { 122, dtString },
    { 125, dtTaskType },
    { 135, dtAccrue },
    { 248, dtDate },
    { 598, dtDuration },
    { 599, dtDate },
    { 600, dtDate },
    { 611, dtString, 3 },
    { 614, dtDurationUnits },
    { 615, dtDuration },
    { 620, dtBinary },
    { PLMppTaskFieldExtraValues, dtBinary },
    { 632, dtInteger },
    { 633, dtInteger },
    { 968, dtDate },
    // Baselines 0 and 1 to 10.
    { 54, dtDate },
    { 266, dtDate, 10, 5 },
    { 55, dtDate },
    { 267, dtDate, 10, 5 },
    { 41, dtDuration },
    { 270, dtDuration, 10, 5 },
    { 487, dtDate },
    { 491, dtDate, 10, 9 },
    { 488, dtDate },
    { 492, dtDate, 10, 9 },
    { 486, dtDuration },
    { 493, dtDuration, 10, 9 },
    { 2, dtDurationUnits },
    { 256, dtDurationUnits, 10 },
    { 16, dtWork },
    { 269, dtWork, 10, 5 },
    { 21, dtCurrency },
    { 268, dtCurrency, 10, 5 },
    { 489, dtCurrency },
    { 494, dtCurrency, 10, 9 },
    { 490, dtAccrue },
    { 495, dtAccrue, 10, 9 },
    // Custom fields and their companions.
    { 62, dtString, 6, 3 },
    { 78, dtString, 4 },
    { 209, dtString, 20 },
    { 63, dtDate, 5, 3 },
    { 174, dtDate, 5, 2 },
    { 64, dtDate, 5, 3 },
    { 175, dtDate, 5, 2 },
    { 98, dtNumber, 5 },
    { 194, dtNumber, 15 },
    { 116, dtCurrency, 3 },
    { 150, dtCurrency, 7 },
    { 157, dtDate, 10 },
    { 113, dtDuration, 3 },
    { 167, dtDuration, 7 },
    { 83, dtBoolean, 10 },
    { 184, dtBoolean, 10 },
    { 5, dtDurationUnits, 10 },
    { 638, dtBoolean, 10 },
    { 238, dtString, 10 },
    { 621, dtInteger, 10 },
};

// One run from 85 covers ten flags although flag 10 comes first in it, at 85, and flags 1 to 9
// follow at 86 to 94. Types 196 and 209, both reached from index 272, differ in data type.
constexpr PLMppFieldRun resourceDataTypeRuns[] = {
    { 11, dtInteger },
    { 12, dtString, 3 },
    { 15, dtUnits },
    { 17, dtRate },
    { 18, dtRate },
    { 21, dtString },
    { 26, dtWork },
    { 28, dtCurrency },
    { 29, dtCurrency },
    { 30, dtAccrue },
    { 37, dtInteger },
    { 38, dtNotes },
    { 45, dtString },
    { 196, dtShortEnum },
    { 208, dtString },
    { 209, dtShortFixed },
    { 447, dtInteger },
    { 474, dtBinary, 6 },
    { 481, dtRateFormat },
    { 482, dtRateFormat },
    { 185, dtDate },
    { 406, dtDate, 10, 4 },
    { 186, dtDate },
    { 405, dtDate, 10, 4 },
    { 213, dtWork, 10, 2 },
    { 214, dtCurrency, 10, 2 },
    { 19, dtString, 2 },
    { 40, dtString, 3 },
    { 59, dtString, 5 },
    { 162, dtString, 20 },
    { 64, dtDate, 5 },
    { 157, dtDate, 5 },
    { 69, dtDate, 5 },
    { 127, dtDate, 5 },
    { 74, dtNumber, 5 },
    { 142, dtNumber, 15 },
    { 82, dtCurrency, 3 },
    { 103, dtCurrency, 7 },
    { 110, dtDate, 10 },
    { 79, dtDuration, 3 },
    { 120, dtDuration, 7 },
    { 85, dtBoolean, 10 },
    { 132, dtBoolean, 10 },
    { 1, dtDurationUnits, 10 },
    { 198, dtString, 10 },
    { 464, dtInteger, 10 },
};

// The run of 25 binary types from 33 to 57 spans all the timephased blocks. The run of 30 strings
// from 300 likewise joins the two index runs for texts 1 to 10 and 11 to 30.
constexpr PLMppFieldRun assignmentDataTypeRuns[] = {
    { 0, dtDate },
    { 11, dtCurrency },
    { 12, dtWork },
    { 13, dtCurrency },
    { 14, dtDuration },
    { 15, dtByte },
    { 16, dtUnits },
    { 17, dtWork },
    { 19, dtDate },
    { 21, dtDate },
    { 27, dtUnits },
    { 28, dtDuration },
    { 29, dtDuration },
    { 30, dtInteger, 3 },
    { 62, dtWork },
    { 67, dtCurrency },
    { 77, dtNotes },
    { 82, dtShort },
    { 537, dtDate },
    { 33, dtBinary, 25 },
    { 18, dtDate },
    { 222, dtDate, 10, 4 },
    { 20, dtDate },
    { 223, dtDate, 10, 4 },
    { 22, dtWork },
    { 220, dtWork, 10, 4 },
    { 24, dtCurrency },
    { 221, dtCurrency, 10, 4 },
    { 111, dtCurrency, 3 },
    { 131, dtCurrency, 7 },
    { 114, dtBoolean, 10 },
    { 160, dtBoolean, 10 },
    { 300, dtString, 30 },
    { 330, dtDate, 20 },
    { 350, dtNumber, 20 },
    { 370, dtDate, 10 },
    { 380, dtDuration, 10 },
    { 390, dtDurationUnits, 10 },
    { 461, dtWork },
    { 462, dtCurrency },
    { 463, dtWork, 11, 2 },
    { 464, dtCurrency, 11, 2 },
};

constexpr auto taskDataTypes = buildDataTypes<PLMppTaskFieldTypeCount>(taskDataTypeRuns);
constexpr auto resourceDataTypes = buildDataTypes<PLMppResourceFieldTypeCount>(resourceDataTypeRuns);
constexpr auto assignmentDataTypes = buildDataTypes<PLMppAssignmentFieldTypeCount>(assignmentDataTypeRuns);

// The range is tested before the conversion to size_t, so a negative type cannot turn into a large
// index. Types outside the table read as text, like types inside it that no run lists.
template <size_t Size> int32_t dataTypeIn(const std::array<int8_t, Size>& table, int32_t fieldType)
{
    return fieldType >= 0 && size_t(fieldType) < Size ? table[size_t(fieldType)] : dtString;
}

// The custom families of the model's columns: field type → family and number.
struct PLMppCustomRun
{
    int32_t fieldType;
    int32_t count;
    // The distance between field types, 3 where the first texts, starts and finishes take turns:
    // 62 is Text 1, 63 Start 1, 64 Finish 1 and 65 Text 2.
    int32_t step;
    // The kind of column, placed between the prefix and the number in the identifier.
    const char* family;
    // The number of the run's first field. It lets one family go on in another run: Text 7 starts
    // at type 78 and Text 11 at 209.
    int32_t firstNumber;
};

// Families are split into runs wherever their types jump. Cost 1 to 3 are types 116 to 118, and
// Cost 4 continues at 150.
constexpr PLMppCustomRun taskCustomRuns[] = {
    { 62, 6, 3, "Text", 1 },
    { 78, 4, 1, "Text", 7 },
    { 209, 20, 1, "Text", 11 },
    { 63, 5, 3, "Start", 1 },
    { 174, 5, 2, "Start", 6 },
    { 64, 5, 3, "Finish", 1 },
    { 175, 5, 2, "Finish", 6 },
    { 98, 5, 1, "Number", 1 },
    { 194, 15, 1, "Number", 6 },
    { 116, 3, 1, "Cost", 1 },
    { 150, 7, 1, "Cost", 4 },
    { 157, 10, 1, "Date", 1 },
    { 113, 3, 1, "Duration", 1 },
    { 167, 7, 1, "Duration", 4 },
    { 83, 10, 1, "Flag", 1 },
    { 184, 10, 1, "Flag", 11 },
    // Companions: no column.
    { 5, 10, 1, "", 0 },
    { 638, 10, 1, "", 0 },
    { 238, 10, 1, "", 0 },
    { 621, 10, 1, "", 0 },
};

// Flag 10 lies at 85, just before Flag 1 at 86, so it needs a run of its own.
constexpr PLMppCustomRun resourceCustomRuns[] = {
    { 19, 2, 1, "Text", 1 },
    { 40, 3, 1, "Text", 3 },
    { 59, 5, 1, "Text", 6 },
    { 162, 20, 1, "Text", 11 },
    { 64, 5, 1, "Start", 1 },
    { 157, 5, 1, "Start", 6 },
    { 69, 5, 1, "Finish", 1 },
    { 127, 5, 1, "Finish", 6 },
    { 74, 5, 1, "Number", 1 },
    { 142, 15, 1, "Number", 6 },
    { 82, 3, 1, "Cost", 1 },
    { 103, 7, 1, "Cost", 4 },
    { 110, 10, 1, "Date", 1 },
    { 79, 3, 1, "Duration", 1 },
    { 120, 7, 1, "Duration", 4 },
    { 86, 9, 1, "Flag", 1 },
    { 85, 1, 1, "Flag", 10 },
    { 132, 10, 1, "Flag", 11 },
    { 1, 10, 1, "", 0 },
    { 198, 10, 1, "", 0 },
    { 464, 10, 1, "", 0 },
};

// An assignment keeps its custom fields in the resource custom columns of the same kind and number, as the
// exchange files hold them.
constexpr PLMppCustomRun assignmentCustomRuns[] = {
    { 300, 30, 1, "Text", 1 },
    { 330, 10, 1, "Start", 1 },
    { 340, 10, 1, "Finish", 1 },
    { 350, 20, 1, "Number", 1 },
    { 111, 3, 1, "Cost", 1 },
    { 131, 7, 1, "Cost", 4 },
    { 370, 10, 1, "Date", 1 },
    { 380, 10, 1, "Duration", 1 },
    { 115, 9, 1, "Flag", 1 },
    { 114, 1, 1, "Flag", 10 },
    { 160, 10, 1, "Flag", 11 },
    { 390, 10, 1, "", 0 },
};

/// Identifiers by field type, built once (the readers ask per task and custom field, so no text is made
/// per call).
QList<QString> customIdentifiers(std::span<const PLMppCustomRun> runs, const QString& prefix, int32_t typeCount)
{
    // The list has one slot for each field type, so the type serves directly as the position.
    // Slots that no run reaches stay null strings.
    QList<QString> identifiers(typeCount);
    for (const PLMppCustomRun& run : runs) {
        for (int32_t i = 0; i < run.count; ++i) {
            const QString family = QLatin1String(run.family);
            // For tasks, type 65 is the second entry of the run from 62, so it becomes the prefix
            // followed by "Text" and 1 + 1 = 2.
            identifiers[run.fieldType + i * run.step]
                = family.isEmpty() ? QStringLiteral("") : prefix + family + QString::number(run.firstNumber + i);
        }
    }
    return identifiers;
}

// A type outside the list gives a null string, the same answer as for a type that is not a custom
// field.
QString customIdentifierIn(const QList<QString>& identifiers, int32_t fieldType)
{
    return fieldType >= 0 && fieldType < identifiers.size() ? identifiers.at(fieldType) : QString();
}

} // namespace

// The number of bytes a value takes in a fixed data record. A duration takes 4, while its units
// are a separate field of 2.
int32_t widthInFixedData(PLMppDataType dataType)
{
    switch (dataType) {
    case PLMppDataType::Date:
    case PLMppDataType::Duration:
    case PLMppDataType::Integer:
        return 4;
    case PLMppDataType::Currency:
    case PLMppDataType::Units:
    case PLMppDataType::Rate:
    case PLMppDataType::Work:
        return 8;
    case PLMppDataType::Boolean:
    case PLMppDataType::Percentage:
    case PLMppDataType::Accrue:
    case PLMppDataType::ConstraintType:
    case PLMppDataType::Priority:
    case PLMppDataType::TaskType:
    case PLMppDataType::DurationUnits:
    case PLMppDataType::Short:
    case PLMppDataType::Tenths:
    case PLMppDataType::ShortEnum:
    case PLMppDataType::RateFormat:
        return 2;
    case PLMppDataType::Byte:
        return 1;
    case PLMppDataType::GUID:
        return 16;
    // Types without a fixed width here, such as String, give 0, so a caller must not take the
    // result for a readable size without checking it.
    default:
        return 0;
    }
}

// The values are stored unchecked. Code that just needs the entity of a class builds a field with
// zeros and asks entity().
PLMppField::PLMppField(int32_t fieldId, int32_t fieldType, int32_t dataType, PLMppFieldClass fieldClass)
    : m_fieldId(fieldId)
    , m_fieldType(fieldType)
    , m_dataType(dataType)
    , m_fieldClass(fieldClass)
{ }

// Folds the two numberings of an entity into one, which is what lets them share data types and
// "none" values.
PLMppEntity PLMppField::entity() const
{
    switch (m_fieldClass) {
    case PLMppFieldClass::Task:
    case PLMppFieldClass::Task14:
        return PLMppEntity::Task;
    case PLMppFieldClass::Resource:
    case PLMppFieldClass::Resource14:
        return PLMppEntity::Resource;
    // Takes both assignment classes.
    default:
        return PLMppEntity::Assignment;
    }
}

// Gives the index from the file in decimal, not the field type.
QString PLMppField::stringValue() const
{
    return QString::number(m_fieldId);
}

// Works for types of either task numbering: 0 and 600 are both dates, though index 35 leads to 0
// in one and to 600 in the other.
int32_t PLMppField::dataTypeForTaskField(int32_t fieldType)
{
    return dataTypeIn(taskDataTypes, fieldType);
}

int32_t PLMppField::dataTypeForResourceField(int32_t fieldType)
{
    return dataTypeIn(resourceDataTypes, fieldType);
}

int32_t PLMppField::dataTypeForAssignmentField(int32_t fieldType)
{
    return dataTypeIn(assignmentDataTypes, fieldType);
}

// The entity has to be right, as the same number means different things: type 17 is work for a
// task but a rate for a resource.
int32_t PLMppField::dataTypeForField(PLMppEntity entity, int32_t fieldType)
{
    switch (entity) {
    case PLMppEntity::Task:
        return dataTypeForTaskField(fieldType);
    case PLMppEntity::Resource:
        return dataTypeForResourceField(fieldType);
    default:
        return dataTypeForAssignmentField(fieldType);
    }
}

// Builds the list on the first call and keeps it for the life of the program. Type 65 gives
// "PLTaskCustomColumnText2".
QString PLMppField::plTaskCustomColumnIdentifierForTaskField(int32_t fieldType)
{
    static const QList<QString> identifiers
        = customIdentifiers(taskCustomRuns, QStringLiteral("PLTaskCustomColumn"), PLMppTaskFieldTypeCount);
    return customIdentifierIn(identifiers, fieldType);
}

QString PLMppField::plResourceCustomColumnIdentifierForResourceField(int32_t fieldType)
{
    static const QList<QString> identifiers
        = customIdentifiers(resourceCustomRuns, QStringLiteral("PLResourceCustomColumn"), PLMppResourceFieldTypeCount);
    return customIdentifierIn(identifiers, fieldType);
}

// Uses the resource prefix on purpose, so type 300 gives "PLResourceCustomColumnText1", the column
// that resource type 19 also names.
QString PLMppField::plAssignmentCustomColumnIdentifierForAssignmentField(int32_t fieldType)
{
    static const QList<QString> identifiers = customIdentifiers(
        assignmentCustomRuns, QStringLiteral("PLResourceCustomColumn"), PLMppAssignmentFieldTypeCount);
    return customIdentifierIn(identifiers, fieldType);
}

// Finds the units field that goes with a custom duration of a resource. The durations lie in two
// ranges and the units in one, so 79 to 81 give 1 to 3 and 120 to 126 give 4 to 10. Other types
// give the "none" value.
int32_t resourceCustomDurationUnitsField(int32_t fieldType)
{
    if (fieldType >= 79 && fieldType <= 81)
        return fieldType - 78;
    if (fieldType >= 120 && fieldType <= 126)
        return fieldType - 116;
    return PLMppResourceFieldNone;
}

// Durations and units are both unbroken runs of ten here, so a fixed distance is enough: 380 gives
// 390 and 389 gives 399.
int32_t assignmentCustomDurationUnitsField(int32_t fieldType)
{
    if (fieldType >= 380 && fieldType <= 389)
        return fieldType + 10;
    return PLMppAssignmentFieldNone;
}

// The task counterpart: 113 to 115 give 5 to 7, and 167 to 173 give 8 to 14, so the ten units join
// up without a gap.
int32_t customDurationUnitsField(int32_t fieldType)
{
    if (fieldType >= 113 && fieldType <= 115)
        return fieldType - 108;
    if (fieldType >= 167 && fieldType <= 173)
        return fieldType - 159;
    return PLMppTaskFieldNone;
}

namespace {

// Looks an index up directly, or, when bit 0x8000 is set, by its low 12 bits counted from base.
// For tasks, with base 918, index 0x8000 leads to entry 918 and so to type 749.
template <size_t Size, size_t TypeCount>
int32_t lookUpIndex(const PLMppFieldTables<Size, TypeCount>& tables, int32_t index, int32_t noField, int32_t base)
{
    // Checks the size again because a redirected index can lie past the end of the table: 0x8FFF
    // with base 918 would be 5013.
    const auto direct = [&](uint32_t at) { return at < Size ? tables.forward[at] : noField; };
    // The unsigned comparison also turns away negative indexes.
    if (uint32_t(index) < Size)
        return direct(uint32_t(index));
    // The redirected index lies below 0x8000, so it is never redirected again.
    if (index & 0x8000)
        return direct(uint32_t((index & 0x0FFF) + base));
    // An index beyond the table without the 0x8000 bit belongs to no field.
    return noField;
}

// A type outside the table gives -1, the same as a type this numbering does not use, so callers
// have one value to test.
template <size_t Size, size_t TypeCount>
int32_t lookUpType(const PLMppFieldTables<Size, TypeCount>& tables, int32_t fieldType)
{
    return fieldType >= 0 && size_t(fieldType) < TypeCount ? tables.inverse[size_t(fieldType)] : -1;
}

} // namespace

// The value to compare a looked-up field type with. It is chosen by entity, so a result has to be
// tested against the one of its own entity.
int32_t PLMppFieldNumbering::noField(PLMppEntity entity)
{
    switch (entity) {
    case PLMppEntity::Task:
        return PLMppTaskFieldNone;
    case PLMppEntity::Resource:
        return PLMppResourceFieldNone;
    default:
        return PLMppAssignmentFieldNone;
    }
}

// The last argument is the table entry at which redirected indexes start: 918 for tasks, 531 for
// resources and 487 for assignments, equal in both numberings.
int32_t PLMppFieldNumbering::fieldTypeForIndex(PLMppFieldClass fieldClass, int32_t index)
{
    switch (fieldClass) {
    case PLMppFieldClass::Task:
        return lookUpIndex(taskTables9, index, PLMppTaskFieldNone, 918);
    case PLMppFieldClass::Task14:
        return lookUpIndex(taskTables14, index, PLMppTaskFieldNone, 918);
    case PLMppFieldClass::Resource:
        return lookUpIndex(resourceTables9, index, PLMppResourceFieldNone, 531);
    case PLMppFieldClass::Resource14:
        return lookUpIndex(resourceTables14, index, PLMppResourceFieldNone, 531);
    case PLMppFieldClass::Assignment:
        return lookUpIndex(assignmentTables9, index, PLMppAssignmentFieldNone, 487);
    case PLMppFieldClass::Assignment14:
        return lookUpIndex(assignmentTables14, index, PLMppAssignmentFieldNone, 487);
    }
    // Reached only with a value that is none of the listed classes. An unmapped index has already
    // returned its entity's "none" value above.
    return -1;
}

// The way back from type to index. It need not return the index a type was found with: in the
// older task numbering 15 leads to type 105, which leads back to 94.
int32_t PLMppFieldNumbering::indexForFieldType(PLMppFieldClass fieldClass, int32_t fieldType)
{
    switch (fieldClass) {
    case PLMppFieldClass::Task:
        return lookUpType(taskTables9, fieldType);
    case PLMppFieldClass::Task14:
        return lookUpType(taskTables14, fieldType);
    case PLMppFieldClass::Resource:
        return lookUpType(resourceTables9, fieldType);
    case PLMppFieldClass::Resource14:
        return lookUpType(resourceTables14, fieldType);
    case PLMppFieldClass::Assignment:
        return lookUpType(assignmentTables9, fieldType);
    case PLMppFieldClass::Assignment14:
        return lookUpType(assignmentTables14, fieldType);
    }
    return -1;
}

// The number of directly addressed indexes, including those without a field. Redirected indexes
// lie outside this count.
int32_t PLMppFieldNumbering::tableSize(PLMppFieldClass fieldClass)
{
    switch (fieldClass) {
    case PLMppFieldClass::Task:
        return int32_t(taskTables9.forward.size());
    case PLMppFieldClass::Task14:
        return int32_t(taskTables14.forward.size());
    case PLMppFieldClass::Resource:
        return int32_t(resourceTables9.forward.size());
    case PLMppFieldClass::Resource14:
        return int32_t(resourceTables14.forward.size());
    case PLMppFieldClass::Assignment:
        return int32_t(assignmentTables9.forward.size());
    case PLMppFieldClass::Assignment14:
        return int32_t(assignmentTables14.forward.size());
    }
    return 0;
}

// Builds the full field for an index from a file, or nothing when the numbering has no such field.
// For index 35 the class Task gives type 0 and Task14 gives type 600, both dates.
std::optional<PLMppField> PLMppFieldNumbering::fieldWithIdentifier(PLMppFieldClass fieldClass, int32_t index)
{
    const PLMppField probe(0, 0, 0, fieldClass);
    const int32_t fieldType = fieldTypeForIndex(fieldClass, index);
    if (fieldType == noField(probe.entity()))
        return std::nullopt;
    // The index is kept as it was passed in, so a redirected one such as 0x8000 stays the field's
    // id and is not replaced by its table entry.
    return PLMppField(index, fieldType, PLMppField::dataTypeForField(probe.entity(), fieldType), fieldClass);
}

// Uses the older numbering, so index 29 gives type 43 here and 598 in PLMppTaskField14.
int32_t PLMppTaskField::taskFieldId(int32_t index)
{
    return PLMppFieldNumbering::fieldTypeForIndex(PLMppFieldClass::Task, index);
}

// Gives -1 for types that only the MPP 14 numbering has, such as 598.
int32_t PLMppTaskField::identifierForTaskFieldId(int32_t fieldType)
{
    return PLMppFieldNumbering::indexForFieldType(PLMppFieldClass::Task, fieldType);
}

std::optional<PLMppField> PLMppTaskField::fieldWithIdentifier(int32_t index)
{
    return PLMppFieldNumbering::fieldWithIdentifier(PLMppFieldClass::Task, index);
}

// Baseline 0 gives 54, baseline 1 gives 266 and baseline 3 gives 276. As in the other baseline
// lookups, a number above 10 gives the "none" value.
int32_t PLMppTaskField::baselineStartId(uint32_t baseline)
{
    return baselineEntry(taskBaselineStart, baseline, PLMppTaskFieldNone);
}

int32_t PLMppTaskField::baselineFinishId(uint32_t baseline)
{
    return baselineEntry(taskBaselineFinish, baseline, PLMppTaskFieldNone);
}

int32_t PLMppTaskField::baselineDurationId(uint32_t baseline)
{
    return baselineEntry(taskBaselineDuration, baseline, PLMppTaskFieldNone);
}

// Separate from the plain baseline start: baseline 0 is 487, baseline 1 is 491 and baseline 2 is
// 500.
int32_t PLMppTaskField::baselineEstimatedStartId(uint32_t baseline)
{
    return baselineEntry(taskBaselineEstimatedStart, baseline, PLMppTaskFieldNone);
}

int32_t PLMppTaskField::baselineEstimatedFinishId(uint32_t baseline)
{
    return baselineEntry(taskBaselineEstimatedFinish, baseline, PLMppTaskFieldNone);
}

int32_t PLMppTaskField::baselineEstimatedDurationId(uint32_t baseline)
{
    return baselineEntry(taskBaselineEstimatedDuration, baseline, PLMppTaskFieldNone);
}

// The units for the value named by baselineDurationId with the same number: 2 for baseline 0 and
// 265 for baseline 10.
int32_t PLMppTaskField::baselineDurationFormatId(uint32_t baseline)
{
    return baselineEntry(taskBaselineDurationFormat, baseline, PLMppTaskFieldNone);
}

int32_t PLMppTaskField::baselineWorkId(uint32_t baseline)
{
    return baselineEntry(taskBaselineWork, baseline, PLMppTaskFieldNone);
}

int32_t PLMppTaskField::baselineCostId(uint32_t baseline)
{
    return baselineEntry(taskBaselineCost, baseline, PLMppTaskFieldNone);
}

int32_t PLMppTaskField::baselineFixedCostId(uint32_t baseline)
{
    return baselineEntry(taskBaselineFixedCost, baseline, PLMppTaskFieldNone);
}

// From baseline 1 on this is the type right after the fixed cost, 495 after 494, and at baseline 0
// it is 490 after 489.
int32_t PLMppTaskField::baselineFixedCostAccrualId(uint32_t baseline)
{
    return baselineEntry(taskBaselineFixedCostAccrual, baseline, PLMppTaskFieldNone);
}

// Moves from a baseline 0 field to the same field of another baseline, so a caller can keep one
// list of fields for all of them. Duration (41) with baseline 2 gives 275. A type that starts no
// row gives the "none" value.
int32_t PLMppTaskField::baselineFieldId(int32_t baselineZeroField, uint32_t baseline)
{
    return baselineFieldIn(taskBaselineRows, baselineZeroField, baseline, PLMppTaskFieldNone);
}

// The MPP 14 counterpart of PLMppTaskField::taskFieldId. The types it returns fit the same data
// type and baseline tables.
int32_t PLMppTaskField14::taskFieldId(int32_t index)
{
    return PLMppFieldNumbering::fieldTypeForIndex(PLMppFieldClass::Task14, index);
}

// Type 0 gives 1283 here but 35 in the older numbering, so an index must not be carried from one
// to the other.
int32_t PLMppTaskField14::identifierForTaskFieldId(int32_t fieldType)
{
    return PLMppFieldNumbering::indexForFieldType(PLMppFieldClass::Task14, fieldType);
}

std::optional<PLMppField> PLMppTaskField14::fieldWithIdentifier(int32_t index)
{
    return PLMppFieldNumbering::fieldWithIdentifier(PLMppFieldClass::Task14, index);
}

// Index 272 gives type 196 in this numbering and 209 in PLMppResourceField14.
int32_t PLMppResourceField::resourceFieldId(int32_t index)
{
    return PLMppFieldNumbering::fieldTypeForIndex(PLMppFieldClass::Resource, index);
}

int32_t PLMppResourceField::identifierForResourceFieldId(int32_t fieldType)
{
    return PLMppFieldNumbering::indexForFieldType(PLMppFieldClass::Resource, fieldType);
}

std::optional<PLMppField> PLMppResourceField::fieldWithIdentifier(int32_t index)
{
    return PLMppFieldNumbering::fieldWithIdentifier(PLMppFieldClass::Resource, index);
}

// Baseline 0 gives 185, baseline 1 gives 406 and baseline 2 gives 410.
int32_t PLMppResourceField::baselineStartId(uint32_t baseline)
{
    return baselineEntry(resourceBaselineStart, baseline, PLMppResourceFieldNone);
}

int32_t PLMppResourceField::baselineFinishId(uint32_t baseline)
{
    return baselineEntry(resourceBaselineFinish, baseline, PLMppResourceFieldNone);
}

// Steps by two, since work and cost take turns: 213 and 214 for baseline 1, 215 and 216 for
// baseline 2.
int32_t PLMppResourceField::baselineWorkId(uint32_t baseline)
{
    return baselineEntry(resourceBaselineWork, baseline, PLMppResourceFieldNone);
}

int32_t PLMppResourceField::baselineCostId(uint32_t baseline)
{
    return baselineEntry(resourceBaselineCost, baseline, PLMppResourceFieldNone);
}

// Knows the start, finish, work and cost rows. Cost (28) with baseline 3 gives 214 + 2 * 2 = 218.
int32_t PLMppResourceField::baselineFieldId(int32_t baselineZeroField, uint32_t baseline)
{
    return baselineFieldIn(resourceBaselineRows, baselineZeroField, baseline, PLMppResourceFieldNone);
}

int32_t PLMppResourceField14::resourceFieldId(int32_t index)
{
    return PLMppFieldNumbering::fieldTypeForIndex(PLMppFieldClass::Resource14, index);
}

// Type 209 gives 272 here and 300 in the older numbering.
int32_t PLMppResourceField14::identifierForResourceFieldId(int32_t fieldType)
{
    return PLMppFieldNumbering::indexForFieldType(PLMppFieldClass::Resource14, fieldType);
}

std::optional<PLMppField> PLMppResourceField14::fieldWithIdentifier(int32_t index)
{
    return PLMppFieldNumbering::fieldWithIdentifier(PLMppFieldClass::Resource14, index);
}

// Index 25 gives type 14 here and 29 in PLMppAssignmentField14. Both are durations.
int32_t PLMppAssignmentField::assignmentFieldId(int32_t index)
{
    return PLMppFieldNumbering::fieldTypeForIndex(PLMppFieldClass::Assignment, index);
}

int32_t PLMppAssignmentField::identifierForAssignmentFieldId(int32_t fieldType)
{
    return PLMppFieldNumbering::indexForFieldType(PLMppFieldClass::Assignment, fieldType);
}

std::optional<PLMppField> PLMppAssignmentField::fieldWithIdentifier(int32_t index)
{
    return PLMppFieldNumbering::fieldWithIdentifier(PLMppFieldClass::Assignment, index);
}

// Baseline 0 gives 18, baseline 1 gives 222 and baseline 10 gives 222 + 9 * 4 = 258.
int32_t PLMppAssignmentField::baselineStartId(uint32_t baseline)
{
    return baselineEntry(assignmentBaselineStart, baseline, PLMppAssignmentFieldNone);
}

int32_t PLMppAssignmentField::baselineFinishId(uint32_t baseline)
{
    return baselineEntry(assignmentBaselineFinish, baseline, PLMppAssignmentFieldNone);
}

int32_t PLMppAssignmentField::baselineWorkId(uint32_t baseline)
{
    return baselineEntry(assignmentBaselineWork, baseline, PLMppAssignmentFieldNone);
}

int32_t PLMppAssignmentField::baselineCostId(uint32_t baseline)
{
    return baselineEntry(assignmentBaselineCost, baseline, PLMppAssignmentFieldNone);
}

// Work (22) with baseline 4 gives 220 + 3 * 4 = 232.
int32_t PLMppAssignmentField::baselineFieldId(int32_t baselineZeroField, uint32_t baseline)
{
    return baselineFieldIn(assignmentBaselineRows, baselineZeroField, baseline, PLMppAssignmentFieldNone);
}

int32_t PLMppAssignmentField14::assignmentFieldId(int32_t index)
{
    return PLMppFieldNumbering::fieldTypeForIndex(PLMppFieldClass::Assignment14, index);
}

// Type 14 gives -1 here, because index 25 leads to type 29 in this numbering and no other index
// leads to 14.
int32_t PLMppAssignmentField14::identifierForAssignmentFieldId(int32_t fieldType)
{
    return PLMppFieldNumbering::indexForFieldType(PLMppFieldClass::Assignment14, fieldType);
}

std::optional<PLMppField> PLMppAssignmentField14::fieldWithIdentifier(int32_t index)
{
    return PLMppFieldNumbering::fieldWithIdentifier(PLMppFieldClass::Assignment14, index);
}
