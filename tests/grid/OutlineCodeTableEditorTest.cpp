/*
 * Runs the lookup-table editor against a project whose five tasks hold outline codes, four from
 * the table and one outside it. The fixture puts the table on a task column, fills the tasks and
 * empties the undo stack; each test then edits rows or mask levels in a PLOutlineCodeTableEditor
 * of its own. Those edits stay in the editor until apply() hands the table to the column and
 * rewrites the values in use. Row numbers count from 0 in outline order, which differs from the
 * stored order of the entries. The last test carries the result through both file formats.
 */
#include "OutlineCodeTestSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "grid/columns/PLOutlineCodeTableChange.h"
#include "grid/columns/PLOutlineCodeTableEditor.h"
#include "model/ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLError.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

// The lookup-table editor of outline code fields: its rows, its checks against the code mask, and the
// one undoable step that gives the field the edited table, moving the values in use along with renames.

namespace {

// A length of 0 leaves the length of a part open; any other length must be met exactly.
PLOutlineCodeMaskLevel level(PLOutlineCodeLevelType type, const char* separator, int64_t length = 0)
{
    return outlineCodeLevel(type, separator, length);
}

/// The departments with "PLANT" (the first level holds uppercase letters), stored with a child before its
/// parent and a sibling after the next parent: North, HQ, Sales, PLANT, IT.
PLOutlineCodeTable departments()
{
    // Entry 4 is "Plant" in the shared table. Level 1 takes only uppercase letters here, so the
    // mixed-case name would itself be a problem row and block apply() in every test.
    PLOutlineCodeTable table = departmentsTable();
    QList<PLOutlineCodeValue> values = table.values();
    values[4].value = QStringLiteral("PLANT");
    // The shuffle makes stored index and editor row differ: PLANT is stored at index 3 but is row
    // 4, and IT is stored at index 4 but is row 3.
    table.setValues({ values.at(2), values.at(0), values.at(1), values.at(4), values.at(3) });
    return table;
}

// Holds one document with an outline code column and a task for each code. A task's name is the
// code it starts with, so a task can still be found by name after its value has moved.
class OutlineCodeTableEditing : public ::testing::Test
{
public:
    // The table is set on the column directly, without the editor, so the tests start from a known
    // stored order.
    void SetUp() override
    {
        column = project.taskColumns()->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnOutlineCode1"));
        ASSERT_TRUE(column);
        column->setOutlineCodeTable(departments());
        // The last code, "Elsewhere", has no entry in the table; it shows what happens to values
        // that no rename concerns.
        for (const char* code : { "HQ-Sales/North", "HQ-Sales", "HQ-IT", "PLANT", "Elsewhere" }) {
            auto task = appendTask(project, QString::fromUtf8(code));
            task->setCustomColumnValue(QString::fromUtf8(code), column->identifier());
            tasks.append(task);
        }
        // Tests read canUndo() and undoGroupCount() as absolute figures, so nothing from the
        // set-up may remain on the stack.
        undo()->removeAllActions();
    }
    PLUndoManager* undo() { return document.undoManager(); }
    // The column's value for each task, in the order of the set-up; a cleared value reads as an
    // empty string.
    QStringList values() const
    {
        QStringList list;
        for (const auto& task : tasks)
            list.append(task->customColumnValueForKey(column->identifier()).toString());
        return list;
    }
    // Writes each row as "level:code", for example "3:HQ-Sales/North", so one list comparison
    // checks order, depth and joined code together. Levels count from 1.
    static QStringList rows(const PLOutlineCodeTableEditor& editor)
    {
        QStringList list;
        for (qsizetype row = 0; row < editor.rowCount(); ++row)
            list.append(QStringLiteral("%1:%2").arg(editor.levelOfRow(row)).arg(editor.codeOfRow(row)));
        return list;
    }

    // Must stay declared before the project reference, which is initialised from it; members are
    // initialised in order of declaration.
    PLDocument document;
    PLProject& project = *document.project();
    PLColumnDescriptionPtr column;
    QList<std::shared_ptr<PLTask>> tasks;
};

} // namespace

TEST_F(OutlineCodeTableEditing, RowsRunInOutlineOrderWithTheirLevels)
{
    const PLOutlineCodeTableEditor editor(column);
    EXPECT_EQ(rows(editor),
        QStringList({ QStringLiteral("1:HQ"), QStringLiteral("2:HQ-Sales"), QStringLiteral("3:HQ-Sales/North"),
            QStringLiteral("2:HQ-IT"), QStringLiteral("1:PLANT") }));
    EXPECT_EQ(editor.descriptionOfRow(0), QStringLiteral("Head office"));
    // Only the order differs from the stored table: nothing is changed yet.
    EXPECT_FALSE(editor.isChanged());
}

TEST_F(OutlineCodeTableEditing, PartsMustFitTheirLevelAndDifferFromTheirSiblings)
{
    // One editor serves all cases, so an accepted rename stays for the cases after it. The order
    // of the table matters: "IT" for row 1 is tested against its sibling HQ-IT while the parent is
    // already OFFICE.
    PLOutlineCodeTableEditor editor(column);
    const struct
    {
        qsizetype row;
        const char* part;
        bool accepted;
    } cases[] = {
        { 0, "hq", false }, // level 1 holds uppercase letters
        { 0, "H1", false },
        { 0, "PLANT", false }, // a sibling has it
        { 0, "Plant", false }, // in other letters too
        { 0, "OFFICE", true },
        { 1, "IT", false },
        { 1, "it", false },
        { 1, "Marketing", true },
        { 2, "North/East", false }, // the level's separator would split the code
        { 2, "", false },
        { 4, "WORKS", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        QString message;
        EXPECT_EQ(editor.renameRow(c.row, QString::fromUtf8(c.part), &message), c.accepted);
        // The message must be filled exactly when the rename is refused, which is why each case
        // starts with an empty one.
        EXPECT_EQ(message.isEmpty(), c.accepted) << message.toStdString();
        if (c.accepted) {
            EXPECT_EQ(editor.partOfRow(c.row), QString::fromUtf8(c.part));
        }
    }
    // Renaming a parent changes the codes below it: row 2 now reads through OFFICE and Marketing,
    // while its own part is still North because both renames of it were refused.
    EXPECT_EQ(editor.codeOfRow(2), QStringLiteral("OFFICE-Marketing/North"));
}

TEST_F(OutlineCodeTableEditing, LengthsAndKindsOfTheMaskDecideWhatFits)
{
    // The check needs only the mask, so the table has no entries. Levels are passed counting from
    // 1.
    PLOutlineCodeTable table;
    table.setLevels({ level(PLOutlineCodeLevelType::Numbers, ".", 2),
        level(PLOutlineCodeLevelType::LowercaseLetters, "-"), level(PLOutlineCodeLevelType::Characters, ".", 3) });
    // Length 2 refuses both "7" and "123", so it is neither a minimum nor a maximum. Level 2 has
    // no length, so "aBc" fails on its capital alone. Past the last level only an empty part is
    // refused.
    const struct
    {
        const char* part;
        qsizetype level;
        bool fits;
    } cases[] = {
        { "07", 1, true },
        { "7", 1, false },
        { "123", 1, false },
        { "0a", 1, false },
        { "abc", 2, true },
        { "aBc", 2, false },
        { "a-b", 2, false },
        { "x9?", 3, true },
        { "x9", 3, false },
        { "anything at all", 4, true }, // past the mask
        { "", 4, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(table.partFitsLevel(QString::fromUtf8(c.part), c.level), c.fits);
    }
}

TEST_F(OutlineCodeTableEditing, NewRowsTakeAFittingPartOnTheirLevel)
{
    PLOutlineCodeTableEditor editor(column);
    // The new row goes after the whole branch of row 1, not directly below it: HQ-Sales and North
    // take rows 1 and 2, so it lands on 3 and pushes PLANT from 4 to 5.
    const qsizetype sibling = editor.addRow(1, false); // after HQ-Sales and its North
    EXPECT_EQ(sibling, 3);
    EXPECT_EQ(editor.levelOfRow(sibling), 2);
    const qsizetype child = editor.addRow(5, true); // under PLANT, the last row
    EXPECT_EQ(editor.levelOfRow(child), 2);
    // Only the parent's prefix is compared; the part chosen for the child is left open.
    EXPECT_EQ(editor.codeOfRow(child).left(6), QStringLiteral("PLANT-"));
    // With -1 there is no row to follow, and the new one is made on level 1.
    const qsizetype first = editor.addRow(-1, false);
    EXPECT_EQ(editor.levelOfRow(first), 1);
    EXPECT_EQ(editor.partOfRow(first), QStringLiteral("A"));
    const qsizetype second = editor.addRow(first, false);
    // "A" is now taken by a sibling, so the next free part is used. Both are uppercase letters, as
    // level 1 demands.
    EXPECT_EQ(editor.partOfRow(second), QStringLiteral("B"));
    QString message;
    // -1 means no row has a problem, so the generated parts pass the same check that apply()
    // depends on.
    EXPECT_EQ(editor.firstProblemRow(&message), -1) << message.toStdString();
}

TEST_F(OutlineCodeTableEditing, MovingARowTakesTheRowsBelowItAndStaysAmongItsSiblings)
{
    PLOutlineCodeTableEditor editor(column);
    // The flag true moves up, false moves down. The result is the row's new index, or its old one
    // when it could not move.
    EXPECT_EQ(editor.moveRow(3, true), 1); // HQ-IT before HQ-Sales (with North)
    EXPECT_EQ(rows(editor),
        QStringList({ QStringLiteral("1:HQ"), QStringLiteral("2:HQ-IT"), QStringLiteral("2:HQ-Sales"),
            QStringLiteral("3:HQ-Sales/North"), QStringLiteral("1:PLANT") }));
    EXPECT_EQ(editor.moveRow(1, true), 1); // no sibling before it
    // HQ moves as a block of four rows past the single row of PLANT, so it ends at 1 and its last
    // row at 4.
    EXPECT_EQ(editor.moveRow(0, false), 1); // HQ with its three rows after PLANT
    EXPECT_EQ(rows(editor),
        QStringList({ QStringLiteral("1:PLANT"), QStringLiteral("1:HQ"), QStringLiteral("2:HQ-IT"),
            QStringLiteral("2:HQ-Sales"), QStringLiteral("3:HQ-Sales/North") }));
    // North is the only child of HQ-Sales, so it has no sibling to change places with and keeps
    // its index.
    EXPECT_EQ(editor.moveRow(4, false), 4);
    // Removing HQ takes the three rows below it as well, leaving one of five.
    editor.removeRow(1);
    EXPECT_EQ(rows(editor), QStringList { QStringLiteral("1:PLANT") });
}

TEST_F(OutlineCodeTableEditing, AMaskThatNoLongerFitsARowIsRefusedAndChangesNothing)
{
    PLOutlineCodeTableEditor editor(column);
    // setLevel() counts levels from 0, unlike levelOfRow(). It accepts a mask that existing rows
    // do not fit; the conflict shows only in firstProblemRow() and apply().
    editor.setLevel(0, level(PLOutlineCodeLevelType::Numbers, "-"));
    QString message;
    EXPECT_EQ(editor.firstProblemRow(&message), 0);
    EXPECT_TRUE(message.contains(QStringLiteral("HQ")));
    EXPECT_FALSE(editor.apply(project, &message));
    // The comparison covers the stored order too, so a refused apply() must not even write the
    // entries back in outline order.
    EXPECT_EQ(column->outlineCodeTable(), departments());
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(OutlineCodeTableEditing, RenamesMoveTheValuesInUseAndOneUndoBringsEverythingBack)
{
    const QStringList before = values();
    PLOutlineCodeTableEditor editor(column);
    QString message;
    // Renaming HQ alters four codes at once, since HQ-Sales, HQ-Sales/North and HQ-IT all begin
    // with it.
    ASSERT_TRUE(editor.renameRow(0, QStringLiteral("HO"), &message));
    ASSERT_TRUE(editor.renameRow(4, QStringLiteral("WORKS"), &message));
    editor.setDescriptionOfRow(3, QStringLiteral("Information technology"));
    // The second level's separator changes the codes below it.
    editor.setLevel(1, level(PLOutlineCodeLevelType::Characters, ":"));
    editor.setOnlyTableValuesAllowed(true);
    // The recorders are made after the editor's changes and just before apply(), so they count
    // what apply() sends.
    NotificationRecorder columns(PLColumnsDidChange, &document);
    NotificationRecorder changed(PLTaskDidChange, &document);
    ASSERT_TRUE(editor.apply(project, &message)) << message.toStdString();
    // The first value changes in two places: the new part HO, and ":" in place of "/" after the
    // second level. "Elsewhere" is not in the table and stays.
    EXPECT_EQ(values(),
        QStringList({ QStringLiteral("HO-Sales:North"), QStringLiteral("HO-Sales"), QStringLiteral("HO-IT"),
            QStringLiteral("WORKS"), QStringLiteral("Elsewhere") }));
    EXPECT_TRUE(column->outlineCodeTable().onlyTableValuesAllowed());
    EXPECT_EQ(columns.count(), 1);
    // Four tasks get a new value, but they are announced together in one notification.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(undo()->undoGroupCount(), 1);
    // Kept before the undo so that the redo can be compared with the whole table, not just with
    // one value.
    const PLOutlineCodeTable after = column->outlineCodeTable();

    undo()->undo();
    EXPECT_EQ(values(), before);
    EXPECT_EQ(column->outlineCodeTable(), departments());
    undo()->redo();
    EXPECT_EQ(values().first(), QStringLiteral("HO-Sales:North"));
    EXPECT_EQ(column->outlineCodeTable(), after);
}

TEST_F(OutlineCodeTableEditing, UndoRestoresOnlyTheValuesTheChangeMoved)
{
    // A task that already held the new spelling keeps it through the undo.
    auto holder = appendTask(project, QStringLiteral("holder"));
    holder->setCustomColumnValue(QStringLiteral("WORKS"), column->identifier());
    PLOutlineCodeTable renamed = departments();
    QList<PLOutlineCodeValue> entries = renamed.values();
    // This is the stored index of PLANT, not its editor row.
    entries[3].value = QStringLiteral("WORKS");
    renamed.setValues(entries);
    // The map holds old code to new code for the entries whose code differs; the unchanged ones
    // are absent.
    EXPECT_EQ(renamedOutlineCodes(departments(), renamed),
        (QHash<QString, QString> { { QStringLiteral("PLANT"), QStringLiteral("WORKS") } }));
    changeOutlineCodeTable(project, column, renamed);
    EXPECT_EQ(tasks.at(3)->customColumnValueForKey(column->identifier()).toString(), QStringLiteral("WORKS"));
    // Undoing by the reversed map, WORKS to PLANT, would change the holder as well. The undo
    // therefore has to go by the tasks that were moved.
    undo()->undo();
    EXPECT_EQ(tasks.at(3)->customColumnValueForKey(column->identifier()).toString(), QStringLiteral("PLANT"));
    EXPECT_EQ(holder->customColumnValueForKey(column->identifier()).toString(), QStringLiteral("WORKS"));
}

TEST_F(OutlineCodeTableEditing, ResourceFieldsMoveResourceValues)
{
    const PLColumnDescriptionPtr resourceColumn
        = project.resourceColumns()->columnWithIdentifier(QStringLiteral("PLResourceCustomColumnOutlineCode2"));
    ASSERT_TRUE(resourceColumn);
    resourceColumn->setOutlineCodeTable(departments());
    auto resource = appendResource(project, QStringLiteral("R"), PLResourceType::Work);
    resource->setCustomColumnValue(QStringLiteral("HQ-IT"), resourceColumn->identifier());
    // A task's value of the task field of the same number stays.
    PLOutlineCodeTableEditor editor(resourceColumn);
    QString message;
    // Row 3 is HQ-IT, as in the task table, because both columns start from the same departments.
    ASSERT_TRUE(editor.renameRow(3, QStringLiteral("Computing"), &message));
    NotificationRecorder changed(PLResourceDidChange, &document);
    ASSERT_TRUE(editor.apply(project, &message));
    EXPECT_EQ(
        resource->customColumnValueForKey(resourceColumn->identifier()).toString(), QStringLiteral("HQ-Computing"));
    EXPECT_EQ(changed.count(), 1);
    // This task holds the very text that was renamed, HQ-IT, but in a task column, so the resource
    // change leaves it alone.
    EXPECT_EQ(tasks.at(2)->customColumnValueForKey(column->identifier()).toString(), QStringLiteral("HQ-IT"));
}

TEST_F(OutlineCodeTableEditing, AnEditedTableAndTheValuesThatFollowedItSurviveTheNativeAndTheExchangeFile)
{
    // The exchange file gives a value outside the table an entry of its own: no task holds one here.
    tasks.at(4)->setCustomColumnValue(QVariant(), column->identifier());
    PLOutlineCodeTableEditor editor(column);
    QString message;
    // The ampersand has to be escaped in XML, so this name also tests the exchange file's text
    // handling.
    ASSERT_TRUE(editor.renameRow(1, QStringLiteral("Sales & Marketing"), &message));
    editor.setDescriptionOfRow(1, QStringLiteral("Front office"));
    // After this move the rows are HQ, HQ-IT, HQ-Sales & Marketing, its North, and PLANT, which is
    // why PLANT is still row 4 and North row 3 below.
    editor.moveRow(3, true);
    const qsizetype added = editor.addRow(4, true);
    ASSERT_TRUE(editor.renameRow(added, QStringLiteral("Works 2"), &message));
    editor.setLevel(1, level(PLOutlineCodeLevelType::Characters, "/", 0));
    // From here until the rename to "01", North does not fit its level; apply() would refuse the
    // table in between.
    editor.setLevel(2, level(PLOutlineCodeLevelType::Numbers, ".", 2));
    ASSERT_TRUE(editor.renameRow(3, QStringLiteral("01"), &message))
        << message.toStdString(); // North, now level 3 numbers
    editor.setOnlyTableValuesAllowed(true);
    ASSERT_TRUE(editor.apply(project, &message)) << message.toStdString();
    const PLOutlineCodeTable edited = column->outlineCodeTable();
    EXPECT_EQ(edited.codes(),
        QStringList({ QStringLiteral("HQ"), QStringLiteral("HQ-IT"), QStringLiteral("HQ-Sales & Marketing"),
            QStringLiteral("HQ-Sales & Marketing/01"), QStringLiteral("PLANT"), QStringLiteral("PLANT-Works 2") }));
    const QStringList followed = values();
    EXPECT_EQ(followed.first(), QStringLiteral("HQ-Sales & Marketing/01"));

    // A fatal assertion inside the lambda leaves only the lambda, so a failure for the native file
    // does not stop the exchange file from being tested.
    const auto expectKept = [&](const PLProject& reopened) {
        const PLColumnDescriptionPtr kept = reopened.taskColumns()->columnWithIdentifier(column->identifier());
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->outlineCodeTable().codes(), edited.codes());
        EXPECT_EQ(kept->outlineCodeTable().levels(), edited.levels());
        EXPECT_TRUE(kept->outlineCodeTable().onlyTableValuesAllowed());
        // The position among the codes is used as an index into the entries, which relies on
        // codes() and values() running in the same order.
        const qsizetype front = kept->outlineCodeTable().codes().indexOf(QStringLiteral("HQ-Sales & Marketing"));
        ASSERT_GE(front, 0);
        EXPECT_EQ(kept->outlineCodeTable().values().at(front).description, QStringLiteral("Front office"));
        QStringList values;
        // The names are still the original codes: apply() moved the column's values, not the task
        // names. That pairs each reopened task with its place in the expected list.
        for (const char* name : { "HQ-Sales/North", "HQ-Sales", "HQ-IT", "PLANT", "Elsewhere" }) {
            const auto task = taskNamed(reopened, QString::fromUtf8(name));
            ASSERT_TRUE(task) << name;
            values.append(task->customColumnValueForKey(column->identifier()).toString());
        }
        EXPECT_EQ(values, followed);
    };
    PLError error;
    {
        SCOPED_TRACE("native file");
        PLProject reopened;
        // Each format is read into an empty project of its own, so nothing can be left over from
        // the project that was written.
        ASSERT_TRUE(reopened.loadPLPFile(project.exportPLPFileAsTemplate(false), false, &error))
            << qPrintable(error.localizedFailureReason());
        expectKept(reopened);
    }
    {
        SCOPED_TRACE("exchange file");
        PLProject exchanged;
        ASSERT_TRUE(loadXMLFile(exchanged, exportXMLFileWithOptions(project), &error))
            << qPrintable(error.localizedFailureReason());
        expectKept(exchanged);
    }
}
