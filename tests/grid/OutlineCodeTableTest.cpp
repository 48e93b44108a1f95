/*
 * Tests the outline code table on its own, then as part of the columns and the grid cell that use
 * it. An entry stores only its own part and its parent's uid; the table walks up the parents and
 * joins the parts with the mask's separators, and it can also turn a whole code back into a uid.
 * Later tests add codes, copy tables and read archives, checking that both directions still agree
 * afterwards. The column tests look at which catalogues offer the fields, and at how a cell
 * completes and accepts typed codes.
 */
#include "OutlineCodeTestSupport.h"
#include "grid/cells/PLOutlineCodeGridCell.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "grid/columns/PLOutlineCodeTable.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "support/TestArchiveRecord.h"

#include <gtest/gtest.h>

// Outline code fields: text values whose lookup table and code mask live with the field's column.

namespace {

PLOutlineCodeMaskLevel level(PLOutlineCodeLevelType type, const char* separator, int64_t length = 0)
{
    return outlineCodeLevel(type, separator, length);
}

// The shared table as it is, with "Plant" in mixed case: uids 1 to 5, stored with parents before
// their children, so the stored order is also the outline order.
PLOutlineCodeTable departments()
{
    return departmentsTable();
}

} // namespace

TEST(OutlineCodeTable, WholeCodesJoinTheLevelsWithTheirSeparators)
{
    const PLOutlineCodeTable table = departments();
    // North is uid 3 under Sales (2) under HQ (1). The separator after each part belongs to that
    // part's level: "-" after HQ, "/" after Sales.
    const struct
    {
        int64_t uid;
        const char* code;
    } cases[] = {
        { 1, "HQ" },
        { 2, "HQ-Sales" },
        { 3, "HQ-Sales/North" },
        { 4, "HQ-IT" },
        { 5, "Plant" },
        { 99, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uid);
        EXPECT_EQ(table.codeOfValue(c.uid), QString::fromUtf8(c.code));
        // The unknown uid 99 gives an empty code, which cannot be looked up in the other
        // direction, so that half of the check is left out for it.
        if (*c.code) {
            EXPECT_EQ(table.valueUidForCode(QString::fromUtf8(c.code)), c.uid);
        }
    }
    EXPECT_EQ(table.codes(),
        QStringList({ QStringLiteral("HQ"), QStringLiteral("HQ-Sales"), QStringLiteral("HQ-Sales/North"),
            QStringLiteral("HQ-IT"), QStringLiteral("Plant") }));
    // 0 stands for "no entry", so it cannot serve as the uid of a real one; a top-level entry also
    // has 0 as its parent.
    EXPECT_EQ(table.valueUidForCode(QStringLiteral("HQ-Nowhere")), 0);
}

TEST(OutlineCodeTable, LevelsPastTheMaskAndTablesWithoutOneTakeASeparator)
{
    PLOutlineCodeTable table;
    // Each entry is given as uid, parent uid, part and description, here a chain of A, B and C.
    table.setValues({ { 1, 0, QStringLiteral("A"), QString() }, { 2, 1, QStringLiteral("B"), QString() },
        { 3, 2, QStringLiteral("C"), QString() } });
    EXPECT_EQ(table.codeOfValue(3), QStringLiteral("A.B.C"));
    // With no mask the parts are joined by a dot. With one level, its separator also serves the
    // deeper join, giving "A_B_C" and not "A_B.C".
    table.setLevels({ level(PLOutlineCodeLevelType::Characters, "_") });
    EXPECT_EQ(table.codeOfValue(3), QStringLiteral("A_B_C"));
}

TEST(OutlineCodeTable, ParentsInACircleEndAtTheRepeat)
{
    PLOutlineCodeTable table;
    // Each entry names the other as its parent. From uid 1 the walk takes A, then B, and stops
    // when B leads back to 1, giving "B.A". Without that stop it would not end.
    table.setValues({ { 1, 2, QStringLiteral("A"), QString() }, { 2, 1, QStringLiteral("B"), QString() } });
    EXPECT_EQ(table.codeOfValue(1), QStringLiteral("B.A"));
    EXPECT_EQ(table.codeOfValue(2), QStringLiteral("A.B"));
}

TEST(OutlineCodeTable, AddingACodeMakesTheMissingLevelsOnly)
{
    PLOutlineCodeTable table = departments();
    // A code that is already there returns its uid and adds nothing, so the size stays at 5.
    const int64_t existing = table.addCode(QStringLiteral("HQ-Sales"));
    EXPECT_EQ(existing, 2);
    EXPECT_EQ(table.values().size(), 5);

    // HQ and Sales exist, so only South is made, and it hangs under Sales, uid 2.
    const int64_t south = table.addCode(QStringLiteral("HQ-Sales/South"));
    ASSERT_EQ(table.values().size(), 6);
    EXPECT_EQ(table.values().last().parentUid, 2);
    EXPECT_EQ(table.values().last().value, QStringLiteral("South"));
    EXPECT_EQ(table.codeOfValue(south), QStringLiteral("HQ-Sales/South"));

    // None of the three levels exists yet, so the size goes from 6 to 9. The uid returned is that
    // of the deepest entry.
    const int64_t deep = table.addCode(QStringLiteral("Depot-Yard/Gate"));
    EXPECT_EQ(table.values().size(), 9);
    EXPECT_EQ(table.codeOfValue(deep), QStringLiteral("Depot-Yard/Gate"));
    // An empty code gives 0 and adds no entry.
    EXPECT_EQ(table.addCode(QString()), 0);
    // A separator the mask does not give stays inside the part.
    const int64_t dotted = table.addCode(QStringLiteral("A.B"));
    EXPECT_EQ(table.codeOfValue(dotted), QStringLiteral("A.B"));
    EXPECT_EQ(table.values().size(), 10);
    // What was added is found by its code and makes no second entry; new entries take uids no entry has.
    EXPECT_EQ(table.valueUidForCode(QStringLiteral("Depot-Yard")), deep - 1);
    EXPECT_EQ(table.addCode(QStringLiteral("Depot-Yard/Gate")), deep);
    EXPECT_EQ(table.values().size(), 10);
    EXPECT_EQ(table.nextValueUid(), dotted + 1);
}

// A copy is a table of its own: what is added to one is not in the other, and both find their own entries.
TEST(OutlineCodeTable, ACopyKeepsItsEntriesWhenTheOtherChanges)
{
    const PLOutlineCodeTable original = departments();
    // The original is const, so a change that reached it through the copy would have to come from
    // shared data.
    PLOutlineCodeTable copy = original;
    EXPECT_EQ(copy, original);
    // Plant exists already, so this adds one entry, Yard, to the copy.
    const int64_t added = copy.addCode(QStringLiteral("Plant-Yard"));
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy.valueUidForCode(QStringLiteral("Plant-Yard")), added);
    EXPECT_EQ(original.valueUidForCode(QStringLiteral("Plant-Yard")), 0);
    EXPECT_EQ(original.codeOfValue(added), QString());
    // The original still offers 6 as its next uid, one above its highest, although the copy has
    // used a new uid since.
    EXPECT_EQ(original.nextValueUid(), 6);
    EXPECT_EQ(original.values().size(), 5);

    // Another mask names the same entries by other codes, the old ones no longer.
    PLOutlineCodeTable remasked = original;
    // One level with ":" covers all three depths. The entries and their uids are unchanged, but
    // lookup by code has to follow the new mask: anything remembered under the old separators
    // would still find "HQ-Sales/North".
    remasked.setLevels({ level(PLOutlineCodeLevelType::Characters, ":") });
    EXPECT_EQ(remasked.valueUidForCode(QStringLiteral("HQ:Sales:North")), 3);
    EXPECT_EQ(remasked.valueUidForCode(QStringLiteral("HQ-Sales/North")), 0);
    EXPECT_EQ(original.valueUidForCode(QStringLiteral("HQ-Sales/North")), 3);
    // Read back from its archive values, a table finds its entries as the one written.
    const PLOutlineCodeTable read = PLOutlineCodeTable::fromArchiveDictionary(copy.archiveDictionary());
    EXPECT_EQ(read, copy);
    EXPECT_EQ(read.valueUidForCode(QStringLiteral("Plant-Yard")), added);
}

TEST(OutlineCodeTable, ArchiveValuesComeBackAndJunkIsLeftOut)
{
    PLOutlineCodeTable table = departments();
    // Both switches are turned on before writing, so the comparison would show it if either were
    // lost in the archive.
    table.setOnlyTableValuesAllowed(true);
    table.setLeafOnly(true);
    EXPECT_EQ(PLOutlineCodeTable::fromArchiveDictionary(table.archiveDictionary()), table);

    QVariantMap damaged = table.archiveDictionary();
    // The lists are taken out, extended and put back, because toList() returns a copy of what the
    // map holds.
    QVariantList levels = damaged.value(QStringLiteral("Levels")).toList();
    levels.append(QStringLiteral("no level"));
    // Damage inside a level is treated differently from an item that is no level at all. The plain
    // string is dropped, while this map is kept with an unknown type read as Characters and a
    // negative length read as 0.
    levels.append(QVariantMap { { QStringLiteral("Type"), 42 }, { QStringLiteral("Length"), -3 } });
    damaged.insert(QStringLiteral("Levels"), levels);
    QVariantList values = damaged.value(QStringLiteral("Values")).toList();
    values.append(QVariantMap { { QStringLiteral("Value"), QStringLiteral("no uid") } });
    damaged.insert(QStringLiteral("Values"), values);
    const PLOutlineCodeTable read = PLOutlineCodeTable::fromArchiveDictionary(damaged);
    // Three levels of the departments plus the repaired one.
    ASSERT_EQ(read.levels().size(), 4);
    EXPECT_EQ(read.levels().last().type, PLOutlineCodeLevelType::Characters);
    EXPECT_EQ(read.levels().last().length, 0);
    // The entry without a uid is dropped, because nothing could refer to it; the good entries
    // before it are kept.
    EXPECT_EQ(read.values(), table.values());
}

TEST(OutlineCodeColumns, TasksAndResourcesHaveTenAssignmentsNone)
{
    const auto tasks = PLGridColumn::create<PLGridTaskColumns>(nullptr);
    const auto resources = PLGridColumn::create<PLGridResourceColumns>(nullptr);
    const auto assignments = PLGridColumn::create<PLGridAssignmentColumns>(nullptr);
    // The first and the tenth field of each catalogue are checked. Their ids lie 18 apart for
    // tasks as well as for resources.
    const struct
    {
        const PLGridColumn* catalogue;
        const char* identifier;
        uint64_t fieldId;
    } cases[] = {
        { tasks.get(), "PLTaskCustomColumnOutlineCode1", 188744096 },
        { tasks.get(), "PLTaskCustomColumnOutlineCode10", 188744114 },
        { resources.get(), "PLResourceCustomColumnOutlineCode1", 205521174 },
        { resources.get(), "PLResourceCustomColumnOutlineCode10", 205521192 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        const PLColumnDescriptionPtr column = c.catalogue->columnWithIdentifier(QLatin1String(c.identifier));
        ASSERT_TRUE(column);
        EXPECT_TRUE(column->isCustomColumn());
        EXPECT_TRUE(column->isOutlineCodeColumn());
        EXPECT_EQ(column->fieldId(), c.fieldId);
        // Outline codes have no assignment form.
        EXPECT_EQ(column->secondaryFieldId(), 0u);
        // To filters and cells the field is ordinary text; the table is an addition to the column
        // and starts out empty.
        EXPECT_EQ(column->cellType(), PLCustomCellType::Text);
        EXPECT_EQ(column->filterDataType(), PLFilterDataType::Text);
        EXPECT_TRUE(column->outlineCodeTable().isEmpty());
    }
    EXPECT_EQ(tasks->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnOutlineCode3"))->localizedName(),
        QStringLiteral("Outline Code 3"));
    EXPECT_FALSE(tasks->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnText1"))->isOutlineCodeColumn());
    // A catalogue without the field returns a null column for its identifier.
    EXPECT_FALSE(assignments->columnWithIdentifier(QStringLiteral("PLAssignmentCustomColumnOutlineCode1")));
    // This also fixes the order of the custom names: the outline codes stand at the end of the
    // task list, the tenth last.
    EXPECT_EQ(
        PLGridTaskColumns::gridClass().customColumnNames().last(), QStringLiteral("PLTaskCustomColumnOutlineCode10"));
}

TEST(OutlineCodeColumns, AnArchiveWrittenBeforeOutlineCodesHadTablesGivesNone)
{
    // No key, no table (the catalogue's archive test has a column that keeps its table).
    const auto record = testRecord(QStringLiteral("PLColumnDescription"), [](PLArchiveWriter& coder) {
        coder.encodeObject(QVariant(QStringLiteral("PLTaskCustomColumnOutlineCode4")),
            QStringLiteral("PLColumnDescriptionIdentifier"));
        coder.encodeInteger(0, QStringLiteral("PLColumnDescriptionCellType"));
    });
    const auto old = archiveRoundTrip<PLColumnDescription>(codingVariant(record));
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->isOutlineCodeColumn());
    EXPECT_TRUE(old->outlineCodeTable().isEmpty());
    // No cell class was written to the record, yet the column still gets the outline code cell.
    EXPECT_EQ(old->cellClass(), QStringLiteral("PLOutlineCodeGridCell"));
}

TEST(OutlineCodeColumns, TheCellListsAndCompletesTheTablesCodes)
{
    const auto tasks = PLGridColumn::create<PLGridTaskColumns>(nullptr);
    const PLColumnDescriptionPtr column = tasks->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnOutlineCode5"));
    EXPECT_EQ(column->cellClass(), QStringLiteral("PLOutlineCodeGridCell"));
    column->setOutlineCodeTable(departments());
    PLOutlineCodeGridCell cell;
    cell.setColumnDescription(column);
    // HQ-Sales and HQ-Sales/North both begin with the typed text; the completion is the shorter
    // one, which comes first in the table.
    EXPECT_EQ(cell.completedString(QStringLiteral("HQ-S")), QStringLiteral("HQ-Sales"));
    QVariantList codes;
    // The cell gives its list as variants, so the codes are wrapped before comparing. They must
    // come in the table's order.
    for (const QString& code : departments().codes())
        codes.append(code);
    EXPECT_EQ(cell.objectValues(), codes);

    // "Warehouse" is in no table: it is accepted while free values are allowed and refused once
    // only table values are. "hq-it" shows that the comparison with the table ignores case.
    const struct
    {
        bool onlyTableValues;
        const char* typed;
        bool accepted;
    } cases[] = {
        { false, "HQ-IT", true },
        { false, "Warehouse", true },
        { true, "hq-it", true },
        { true, "Warehouse", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        PLOutlineCodeTable table = departments();
        table.setOnlyTableValuesAllowed(c.onlyTableValues);
        // The changed table has to be set on the column again, since the switch was made on a
        // separate table. A new cell is then given the column, so that it starts from this case's
        // table.
        column->setOutlineCodeTable(table);
        PLOutlineCodeGridCell edited;
        edited.setColumnDescription(column);
        QVariant value;
        EXPECT_EQ(edited.isEntryAcceptable(QString::fromUtf8(c.typed), &value, nullptr), c.accepted);
    }
}
