/*
 * Checks how a grid follows its display configuration: which table it shows, what happens to the
 * selection and focus when the table changes, and which settings force a new layout. Changes reach
 * the grid as notifications posted with the document as object, so a test alters the configuration
 * first and then looks at the sheet. Further tests cover the selection stored in the project, the
 * saved view state, the row and cell styles, and the number of selection notifications. Column
 * indexes depend on the table shown and are looked up again after a switch.
 */
#include "document/PLDocument.h"
#include "grid/PLGridNotifications.h"
#include "grid/cells/PLTextGridCell.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "support/TestSheet.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <gtest/gtest.h>

namespace {

// Counts the calls of the configuration hook. Together with the reload count of the base sheet
// this tells a new layout from a change that just redraws.
class ConfigSheet : public TestSheet
{
public:
    using TestSheet::TestSheet;
    void displayConfigDidChange() override { ++configHooks; }
    int configHooks = 0;
};

class GridDisplayConfig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project()->createTasks(5, 0);
        sheet = std::make_unique<ConfigSheet>(&document);
        sheet->reloadData();
    }
    PLProject* project() { return document.project(); }
    // Asks the sheet each time, so it is the configuration the sheet holds at that moment.
    PLGridViewDisplayConfig* config() { return sheet->displayConfig(); }
    /// Switches the configuration's table and lets the grid follow.
    void switchTable(const QString& table)
    {
        // The name has to be set before the post, because the post is what makes the grid take it
        // up.
        config()->setCurrentTableName(table);
        PLNotificationCenter::defaultCenter().post(PLDisplayConfigDidChanged, &document);
    }
    // The index holds for the table shown now. The same identifier may have another index after a
    // switch, so an index from before must not be reused.
    uint64_t column(const QString& identifier) { return sheet->indexOfColumnWithIdentifier(identifier); }

    PLDocument document;
    std::unique_ptr<ConfigSheet> sheet;
};

// The tests depend on what these tables contain: Entry and Schedule have PLTaskStart and Cost
// lacks it; Entry and Summary have PLTaskDurationString and Schedule lacks it.
const QString Entry = QStringLiteral("TaskTableEntryColumns");
const QString Schedule = QStringLiteral("TaskTableScheduleColumns");
const QString Cost = QStringLiteral("TaskTableCostColumns");
const QString Summary = QStringLiteral("TaskTableSummaryColumns");

} // namespace

TEST_F(GridDisplayConfig, ATableSwitchCarriesTheSelectedCellByIdentifier)
{
    struct Case
    {
        const char* name;
        QString table;
        int64_t expectedColumn; // -1: the index of PLTaskStart in the new table
    };
    const Case cases[] = {
        { "the new table has the column", Schedule, -1 },
        { "the new table lacks it: column 0 of the row", Cost, 0 },
    };
    for (const Case& c : cases) {
        // Both cases start from the Entry table, and the selection below replaces whatever the
        // case before has carried over.
        switchTable(Entry);
        const int64_t start = int64_t(column(QStringLiteral("PLTaskStart")));
        ASSERT_TRUE(sheet->selectCellAtRow(2, start, false)) << c.name;
        switchTable(c.table);
        ASSERT_EQ(sheet->currentTableName(), c.table) << c.name;
        // Looked up after the switch, so the index is that of the new table.
        const int64_t expected = c.expectedColumn < 0 ? int64_t(column(QStringLiteral("PLTaskStart"))) : 0;
        // The cell number uses the new table's column count. With 8 columns, row 2 and column 3
        // give 19; with 10 they give 23, though the cell has not moved.
        EXPECT_EQ(sheet->selectedCells(), PLIndexSet(uint64_t(2) * sheet->columnCount() + uint64_t(expected)))
            << c.name;
        EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { expected, 2 })) << c.name;
        EXPECT_EQ(sheet->focusedRow(), 2) << c.name;
        EXPECT_EQ(config()->selectedCells(), sheet->selectedCells()) << c.name << ": the configuration keeps it";
    }
}

TEST_F(GridDisplayConfig, ATableSwitchCarriesASelectedColumnWhenTheNewTableHasIt)
{
    const uint64_t durationColumn = column(QStringLiteral("PLTaskDurationString"));
    ASSERT_TRUE(sheet->selectCol(durationColumn, false));
    switchTable(Summary);
    EXPECT_EQ(sheet->selectedCols(), PLIndexSet(column(QStringLiteral("PLTaskDurationString"))));
    // Goes on from the selection just carried into the Summary table, so this switch has a
    // selected column to drop.
    switchTable(Schedule);
    EXPECT_TRUE(sheet->selectedCols().isEmpty()) << "the schedule table has no duration column";
}

TEST_F(GridDisplayConfig, ASwitchFromATableThatIsGoneCarriesNothing)
{
    ASSERT_TRUE(sheet->selectCellAtRow(1, 2, false));
    // The grid shows a table the configuration no longer has (a removed custom table).
    config()->setCurrentTableName(QStringLiteral("Gone"));
    PLNotificationCenter::defaultCenter().post(PLDisplayConfigDidChanged, &document);
    // The table being left is now "Gone", which has no columns to look up. The selected cell
    // therefore has no identifier to be carried by, and the selection ends up empty.
    switchTable(Entry);
    EXPECT_EQ(sheet->currentTableName(), Entry);
    EXPECT_TRUE(sheet->selectedCells().isEmpty());
    // A default-made coordinate stands for no focused cell.
    EXPECT_EQ(sheet->focusedCell(), PLGridCoord {});
}

TEST_F(GridDisplayConfig, HorizontalLinesRelayTheRowsOutOtherChangesOnlyRedraw)
{
    // The setup has already reloaded the sheet, so the test compares with these starting counts
    // instead of fixed numbers.
    const int reloads = sheet->reloads;
    const int hooks = sheet->configHooks;
    const bool horizontal = config()->drawsHorizontalTableGridLines();
    const uint64_t height = sheet->rowsHeight();
    // The setters post the configuration's change with the document as object.
    config()->setDrawsHorizontalTableGridLines(!horizontal);
    EXPECT_GT(sheet->reloads, reloads);
    EXPECT_EQ(sheet->configHooks, hooks) << "the hook is not called for a change of horizontal lines";
    // The variable holds the old setting: if lines were on, they are off now and their width is 0.
    EXPECT_EQ(sheet->horizontalLineWidth(), horizontal ? 0u : 1u);
    // The line width counts towards the height of the rows, which is why this setting needs a new
    // layout and the vertical lines below do not.
    EXPECT_NE(sheet->rowsHeight(), height);

    // The reload count has just grown and needs a new starting value. The hook count has not
    // moved, so its first value still serves.
    const int reloadsBefore = sheet->reloads;
    config()->setDrawsVerticalTableGridLines(!config()->drawsVerticalTableGridLines());
    EXPECT_EQ(sheet->reloads, reloadsBefore);
    EXPECT_GT(sheet->configHooks, hooks);
    EXPECT_EQ(sheet->drawsVerticalLine(), config()->drawsVerticalTableGridLines());
}

TEST_F(GridDisplayConfig, TheProjectsSelectionIsAppliedThroughTheVisibleRows)
{
    // The project stores its selection as a task index and a column identifier. Handing the
    // configuration to the sheet turns them into a row and a column of the table shown.
    project()->setSelectedTaskIndexes(PLIndexSet { 3 });
    project()->setSelectedTaskColumn(QStringLiteral("PLTaskDurationString"));
    sheet->setDisplayConfig(config());
    const auto task = project()->taskAtIndex(3);
    // A task index and a visible row are different numbers, so the expected row is asked of the
    // project and not assumed to be 3.
    const uint64_t row = project()->rowForTask(task.get());
    ASSERT_NE(row, PLNotFound);
    const int64_t durationColumn = int64_t(column(QStringLiteral("PLTaskDurationString")));
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { durationColumn, int64_t(row) }));
    EXPECT_EQ(sheet->selectedCells(), PLIndexSet(row * sheet->columnCount() + uint64_t(durationColumn)));
    // Applying a stored selection must not look like a move of the focus, so the old and the new
    // focused row agree.
    EXPECT_EQ(sheet->oldFocusedRow(), sheet->focusedRow());

    // A task that is not in the project's rows selects nothing.
    project()->setSelectedTaskIndexes(PLIndexSet { 4000 });
    sheet->setDisplayConfig(config());
    EXPECT_TRUE(sheet->selectedCells().isEmpty());
}

TEST_F(GridDisplayConfig, TheViewStateHoldsTheTableTheSetsAsRangesAndTheFocusedRow)
{
    QVariantMap state = sheet->viewState();
    // The exact count makes a key added to or dropped from the state fail here.
    EXPECT_EQ(state.size(), 5);
    EXPECT_EQ(state.value(QStringLiteral("PLCurrentTableName")).toString(), Entry);
    EXPECT_TRUE(state.value(QStringLiteral("PLSelectedCells")).toList().isEmpty());
    EXPECT_TRUE(state.value(QStringLiteral("PLSelectedRows")).toList().isEmpty());
    EXPECT_TRUE(state.value(QStringLiteral("PLSelectedCols")).toList().isEmpty());
    EXPECT_EQ(state.value(QStringLiteral("PLFocusedRow")).toLongLong(), sheet->focusedRow());

    sheet->selectRow(1, false);
    // The second argument extends the selection, so rows 1 and 2 are both selected.
    sheet->selectRow(2, true);
    state = sheet->viewState();
    // One range for the two rows; the user defaults that keep the window's state write only plain values.
    const QVariantList rows = state.value(QStringLiteral("PLSelectedRows")).toList();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toList(), (QVariantList { qulonglong(1), qulonglong(2) }));
    // Goes through whatever keys there are, so a value of another type fails with its key in the
    // message.
    for (auto it = state.constBegin(); it != state.constEnd(); ++it) {
        const int type = it.value().metaType().id();
        EXPECT_TRUE(type == QMetaType::QString || type == QMetaType::QVariantList || type == QMetaType::LongLong)
            << qPrintable(it.key());
    }
}

TEST_F(GridDisplayConfig, StylesComeFromTheRowOrTheStandardStyle)
{
    const auto normal = project()->styleManager()->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"));
    // A row far beyond the five tasks has no style of its own, which leaves the standard one.
    EXPECT_EQ(sheet->styleForRow(1000000), normal);
    EXPECT_EQ(sheet->styleForRow(0), sheet->rowInfos()[0].rowStyle);
    // One past the last column. Unlike a missing row, a missing column gives null and no fallback
    // style.
    EXPECT_EQ(sheet->styleForCellAtRow(0, sheet->columnCount()), nullptr);
    EXPECT_NE(sheet->styleForCellAtRow(0, 1), nullptr);
}

TEST_F(GridDisplayConfig, ASelectionChangeIsPostedOncePerCommit)
{
    int posts = 0;
    // Counts just the posts that have this document as their object.
    auto token = PLNotificationCenter::defaultCenter().observe(
        PLTableSelectionDidChanged, &document, [&](const PLNotification&) { ++posts; });
    sheet->selectCellAtRow(0, 1, false);
    // Extends from row 0, column 1 to row 4, column 3. Five rows become selected, yet this adds a
    // single post.
    sheet->selection().shiftClickedCellAtRow(4, 3);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(sheet->selectedEntries(), (PLIndexSet { 0, 1, 2, 3, 4 }));
    EXPECT_FALSE(sheet->selectionOutlines().content.isEmpty());
    sheet->unselectAll();
    // Nothing is selected any more, so this second call posts nothing and the count stops at 3.
    sheet->unselectAll();
    EXPECT_EQ(posts, 3);
}
