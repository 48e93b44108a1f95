/*
 * Checks how the grid builds its rows, gathers change notifications into one reload, measures and
 * keeps text heights, trims the selection when rows vanish, and bounds row heights at different
 * scales. Some tests use a sheet fed by a document's tasks, where posted notifications mark it for
 * a reload that runs in the event loop. Others fill the row list by hand and write the selection
 * directly, then reload or call the height setters. Kept text heights are shared state: they last
 * across measurements until a notification or a direct call drops them, so the order of renaming,
 * telling and measuring matters.
 */
#include "document/PLDocument.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLGridView.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLFontManager.h"
#include "styles/PLCellStyle.h"
#include "styles/PLFont.h"
#include "support/TestSheet.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Keeps each selection notice the grid sends, so that a test can tell one report for a whole
// operation from several.
class RecordingHost : public PLContentViewInterface
{
public:
    void setActiveView(PLContentClientView*) override { }
    void selectionDidChange(PLContentClientView* view) override { changes.append(view); }
    // A view that reports twice is listed twice; the size is the number of notices.
    QList<PLContentClientView*> changes;
};

/// A grid whose owner fills the rows by hand, counting what the grid tells it.
class HandFilledGrid : public PLGridView
{
public:
    using PLGridView::m_currentTextCell;
    using PLGridView::m_selectedCells;
    using PLGridView::m_selectedRows;

    // The document may be null: the tests of row heights and row trimming run on hand-filled rows
    // alone.
    explicit HandFilledGrid(PLDocumentInterface* document = nullptr)
        : PLGridView(document)
    { }
    // Replaces the whole row list. The minimum and the current height are the same, so a row
    // filled here can grow but not shrink under the constraints. Row origins are not set; a test
    // that reads them calls updateRowHints() first.
    void fillRows(uint64_t count, uint64_t height = 17)
    {
        rowInfos().clear();
        for (uint64_t i = 0; i < count; ++i) {
            PLRowInfo row;
            row.rowIndex = i;
            row.rowHeight = height;
            row.minRowHeight = height;
            row.minTableRowHeight = height;
            row.scaledRowHeight = height;
            rowInfos().push_back(row);
        }
    }
    // Counts the call and still runs the grid's own unselecting, so the selection really ends up
    // empty.
    void unselectAll() override
    {
        ++unselects;
        PLGridView::unselectAll();
    }
    // Only counts. A setter that leaves the height as it was must not get here, which the tests
    // check through this number.
    void rowHeightsChanged() override { ++heightChanges; }
    int unselects = 0;
    int heightChanges = 0;
};

/// The test sheet with its selection and edited cell open to the test.
class InspectableSheet : public TestSheet
{
public:
    using PLGridView::m_currentTextCell;
    using PLGridView::m_selectedCells;
    using PLGridView::m_selectedRows;
    using TestSheet::TestSheet;
    // Sets just the two heights. Row indexes and minimums keep their defaults, which is enough for
    // the tests of selected cells and columns.
    void fillRows(uint64_t count)
    {
        rowInfos().assign(count, PLRowInfo());
        for (PLRowInfo& row : rowInfos())
            row.scaledRowHeight = row.rowHeight = 17;
    }
};

// Three unnamed tasks in a document and a sheet loaded from them. The sheet has been reloaded once
// before a test starts, so reload counts are compared with a value read first.
class GridSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project()->createTasks(3, 0);
        sheet = std::make_unique<TestSheet>(&document);
        sheet->reloadData();
    }
    PLProject* project() { return document.project(); }

    // Must outlive the sheet that points to it, so it is declared first and destroyed last.
    PLDocument document;
    std::unique_ptr<TestSheet> sheet;
};

TEST_F(GridSheet, ThreeEntriesGiveOneHundredAndThreeRows)
{
    ASSERT_EQ(project()->visibleTasks().size(), 3);
    // The three tasks are followed by 100 empty rows. numberOfEntries() counts those too, while
    // entryCount() leaves them out.
    EXPECT_EQ(sheet->rowCount(), 103u);
    EXPECT_EQ(sheet->entryCount(), 3u);
    EXPECT_EQ(sheet->numberOfEntries(), 103u);
    EXPECT_EQ(sheet->entryAtIndex(0), project()->visibleTasks().at(0).get());
    // Row 3 exists but is empty, and 500 lies past the last row; both answer null.
    EXPECT_EQ(sheet->entryAtIndex(3), nullptr);
    EXPECT_EQ(sheet->entryAtIndex(500), nullptr);
    EXPECT_EQ(sheet->currentTableName(), TestSheet::EntryTable);
    EXPECT_EQ(sheet->columnCount(), 7u);
    EXPECT_EQ(sheet->dataCells().size(), sheet->headerCells().size());
    for (const auto& header : sheet->headerCells())
        EXPECT_EQ(header->className(), QStringLiteral("PLHeaderGridCell"));
    // The document is as high as the rows with their lines.
    EXPECT_EQ(sheet->rowsHeight(), 103 * (sheet->getRowHeight(0) + 1));
    EXPECT_EQ(sheet->minViewSize().height(), double(sheet->rowsHeight()));

    // This grid has no rows, so taking the 100 empty rows away in unsigned arithmetic would wrap
    // round to a huge count.
    HandFilledGrid bare;
    EXPECT_EQ(bare.entryCount(), 0u) << "fewer than 100 rows is no entry, never a negative count";
    EXPECT_GE(bare.defaultRowHeight(), 1u) << "a grid without a style still has rows of some height";
}

TEST_F(GridSheet, ABurstOfNotificationsReloadsOnce)
{
    const int before = sheet->reloads;
    const auto task = project()->visibleTasks().at(1);
    for (int i = 0; i < 5; ++i)
        document.postNotification(
            PLTaskDidChange, { { PLEntryKey, QVariant::fromValue<std::shared_ptr<PLEntry>>(task) } });
    // Notifications of other kinds join the same pending reload as the five task changes.
    document.postNotification(PLNumberOfTasksDidChange);
    document.postNotification(StylesDidChange);
    EXPECT_EQ(sheet->reloads, before) << "reloads wait for the event loop";
    EXPECT_TRUE(sheet->needsReload());
    QApplication::processEvents();
    EXPECT_EQ(sheet->reloads, before + 1);
    EXPECT_FALSE(sheet->needsReload());
    // A second pass through the event loop shows that the burst left no further reload queued.
    QApplication::processEvents();
    EXPECT_EQ(sheet->reloads, before + 1);

    // A reload run by hand takes the pending one with it.
    document.postNotification(PLProjectInfoDidChange);
    sheet->reloadData();
    QApplication::processEvents();
    // One reload for the burst and one by hand. Had the pending one survived, this would be three.
    EXPECT_EQ(sheet->reloads, before + 2);
}

TEST_F(GridSheet, TextHeightsAreMeasuredForWrappingColumnsAndForgottenWithTheirEntry)
{
    const uint64_t name = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    ASSERT_NE(name, PLNotFound);
    PLTextGridCell* cell = sheet->dataCellAtIndex(name);
    // Narrow enough that the long name below needs more than two lines once wrapping is on.
    cell->setWidth(60);
    const auto task = project()->visibleTasks().at(0);
    task->setIsNull(false);
    task->setName(QStringLiteral("A name long enough to need several lines in a narrow column"));
    const PLRowInfo row = sheet->rowInfos()[0];
    const uint64_t minimum = row.minimumRowHeight();
    cell->setWraps(false);
    EXPECT_EQ(sheet->getMaxTextHeightForRowInfo(row), minimum) << "a cell that does not wrap is one line";

    cell->setWraps(true);
    const uint64_t tall = sheet->getMaxTextHeightForRowInfo(row);
    EXPECT_GT(tall, 2 * minimum);
    EXPECT_EQ(sheet->getMaxTextHeightInRow(0, false), tall);
    EXPECT_GT(sheet->getMaxScaledTextHeightInRow(0, false), 0u);
    // A row past the grid gives 0, not the minimum height that an empty row gives.
    EXPECT_EQ(sheet->getMaxTextHeightInRow(500, false), 0u);
    // Row 3 is the first one after the three tasks.
    EXPECT_EQ(sheet->getMaxTextHeightForRowInfo(sheet->rowInfos()[3]), sheet->rowInfos()[3].minimumRowHeight())
        << "an empty row measures nothing";
    EXPECT_GT(sheet->cachedTextHeightCount(), 0);

    document.postNotification(PLTaskDidChange, { { PLEntryKey, QVariant::fromValue<std::shared_ptr<PLEntry>>(task) } });
    // Only this task had a text to measure so far, so dropping its heights empties the store.
    EXPECT_EQ(sheet->cachedTextHeightCount(), 0);

    // A batch names every entry it changed: only those are measured again; a change naming none forgets all.
    const auto other = project()->visibleTasks().at(1);
    other->setIsNull(false);
    other->setName(QStringLiteral("Another name long enough to wrap in the narrow column"));
    sheet->getMaxTextHeightForRowInfo(sheet->rowInfos()[0]);
    sheet->getMaxTextHeightForRowInfo(sheet->rowInfos()[1]);
    // Both tasks are measured with the same columns and keep the same number of heights, so each
    // accounts for half of this count.
    const int both = sheet->cachedTextHeightCount();
    ASSERT_GE(both, 2);
    document.postNotification(
        PLTaskDidChange, { { PLEntriesKey, QVariant::fromValue(PLEntryPtrList { std::shared_ptr<PLEntry>(other) }) } });
    // Naming only the second task leaves the half that belongs to the first.
    EXPECT_EQ(sheet->cachedTextHeightCount(), both / 2);
    // The remaining half belongs to this task. The list comes under another key than before, and
    // the grid has to read that one as well.
    document.postNotification(PLTaskDidChange, { { PLTasksKey, QVariant::fromValue(PLTaskPtrList { task }) } });
    EXPECT_EQ(sheet->cachedTextHeightCount(), 0);
    // Fills the store again, since it was just emptied and the check below would otherwise prove
    // nothing.
    sheet->getMaxTextHeightForRowInfo(sheet->rowInfos()[1]);
    document.postNotification(PLTaskDidChange);
    EXPECT_EQ(sheet->cachedTextHeightCount(), 0);
}

TEST_F(GridSheet, MeasuredTextHeightsFollowTheColumnWidthTheFontAndTheScale)
{
    // No notification tells the grid of these changes: the kept heights must not hide them.
    const QString identifier = QStringLiteral("PLTaskNameForDisclosure");
    const uint64_t name = sheet->indexOfColumnWithIdentifier(identifier);
    ASSERT_NE(name, PLNotFound);
    PLTextGridCell* cell = sheet->dataCellAtIndex(name);
    cell->setWraps(true);
    cell->setWidth(400);
    const auto task = project()->visibleTasks().at(0);
    task->setIsNull(false);
    task->setName(QStringLiteral("Several words that wrap in a narrow column"));
    // One copy of the row serves all measurements at scale 1, so differences between them come
    // from the cell's width and the style's font.
    const PLRowInfo row = sheet->rowInfos()[0];
    // The style the row uses for this column, not a copy made for the test: changing its font
    // below changes what the grid measures with.
    const std::shared_ptr<PLCellStyle> style = row.styleForCell(identifier);
    ASSERT_TRUE(style);

    const uint64_t wide = sheet->getMaxTextHeightForRowInfo(row);
    cell->setWidth(80);
    const uint64_t narrow = sheet->getMaxTextHeightForRowInfo(row);
    EXPECT_GT(narrow, wide) << "a narrower column wraps onto more lines";
    // Going back to the first width must give the first height again, not the last one measured.
    cell->setWidth(400);
    EXPECT_EQ(sheet->getMaxTextHeightForRowInfo(row), wide);

    const PLFontPtr font = style->font();
    style->setFont(PLFont::fontWithFont(systemFontOfSize(40)));
    EXPECT_GT(sheet->getMaxTextHeightForRowInfo(row), wide) << "a larger font is taller";
    // The old font has to return before the later checks, which compare with the height measured
    // in it.
    style->setFont(font);
    EXPECT_EQ(sheet->getMaxTextHeightForRowInfo(row), wide);

    // The pair holds the height at scale 1 first and the height at the grid's scale second.
    const std::pair<uint64_t, uint64_t> both = sheet->getMaxTextHeightsForRowInfo(row);
    EXPECT_EQ(both.first, wide);
    EXPECT_EQ(both.second, sheet->getMaxScaledTextHeightForRowInfo(row));
    cell->setWidth(80);
    sheet->setScaleFactor(2);
    // Set again after the change of scale, so the text is measured at a width of 80 whatever that
    // change did to the column.
    cell->setWidth(80);
    // Read anew, because the copy taken above dates from scale 1.
    PLRowInfo scaledRow = sheet->rowInfos()[0];
    EXPECT_EQ(sheet->getMaxTextHeightForRowInfo(scaledRow), narrow) << "scale 1 is kept beside the scaled height";
    EXPECT_GT(sheet->getMaxScaledTextHeightForRowInfo(scaledRow), narrow) << "at scale 2 the text is twice as tall";
}

TEST_F(GridSheet, KeptTextHeightsStandUntilTheirEntryOrWhatTheyShowChanges)
{
    const uint64_t name = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    ASSERT_NE(name, PLNotFound);
    PLTextGridCell* cell = sheet->dataCellAtIndex(name);
    cell->setWraps(true);
    cell->setWidth(60);
    const auto task = project()->visibleTasks().at(0);
    task->setIsNull(false);
    const QString longName = QStringLiteral("A name long enough to need several lines in a narrow column");
    task->setName(longName);
    const PLRowInfo row = sheet->rowInfos()[0];
    const uint64_t tall = sheet->getMaxTextHeightForRowInfo(row);
    // Without a wrapped name to start with, the return to the minimum height below would show
    // nothing.
    ASSERT_GT(tall, row.minimumRowHeight());

    // A reload finds the heights of unchanged entries without reading their texts again; what changed quietly
    // is read again once the grid is told so, or a change names no entry.
    struct Case
    {
        const char* name;
        std::function<void()> tell;
    };
    // The lambdas refer to the sheet, the document and the task by reference and run within this
    // test only.
    const Case cases[] = {
        { "told by hand", [&] { sheet->entryTextsMayHaveChanged(); } },
        { "a count change", [&] { document.postNotification(PLNumberOfTasksDidChange); } },
        { "the task's change",
            [&] {
                document.postNotification(
                    PLTaskDidChange, { { PLEntryKey, QVariant::fromValue<std::shared_ptr<PLEntry>>(task) } });
            } },
    };
    // Each round renames quietly, sees the old height, tells the grid and sees the new one. It
    // then goes back to the long name, so the next round starts from the tall height again.
    for (const Case& c : cases) {
        task->setName(QStringLiteral("Short"));
        EXPECT_EQ(sheet->getMaxTextHeightForRowInfo(row), tall) << c.name << ": nothing told yet";
        c.tell();
        EXPECT_EQ(sheet->getMaxTextHeightForRowInfo(row), row.minimumRowHeight()) << c.name;
        task->setName(longName);
        // Needed a second time: the short name's height is now the kept one and would be returned
        // for the long name.
        c.tell();
        EXPECT_EQ(sheet->getMaxTextHeightForRowInfo(row), tall) << c.name;
    }

    // A resource's change drops the heights of the tasks it works on: their rows show its name.
    const auto resource = PLResource::resourceWithProject(project());
    resource->setName(QStringLiteral("Crew"));
    project()->addResource(resource);
    project()->assignResourcesToTasks({ QStringLiteral("Crew") }, { task });
    // Measured again after the assignment, so that there are heights to lose when the resource
    // changes.
    sheet->getMaxTextHeightForRowInfo(row);
    ASSERT_GT(sheet->cachedTextHeightCount(), 0);
    // The notification names the resource only; the grid has to find the tasks it is assigned to.
    document.postNotification(
        PLResourceDidChange, { { PLEntryKey, QVariant::fromValue<std::shared_ptr<PLEntry>>(resource) } });
    EXPECT_EQ(sheet->cachedTextHeightCount(), 0);
}

TEST(GridView, TheColumnBeingEditedIsLeftOutOfTheTextHeight)
{
    PLDocument document;
    document.project()->createTasks(1, 0);
    InspectableSheet sheet(&document);
    sheet.reloadData();
    const uint64_t name = sheet.indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    ASSERT_NE(name, PLNotFound);
    sheet.dataCellAtIndex(name)->setWraps(true);
    sheet.dataCellAtIndex(name)->setWidth(50);
    document.project()->visibleTasks().at(0)->setIsNull(false);
    document.project()->visibleTasks().at(0)->setName(QStringLiteral("Many words that wrap onto lines of their own"));
    const uint64_t minimum = sheet.rowInfos()[0].minimumRowHeight();
    // The wrapped name counts while no cell is being edited, even with the flag that leaves out
    // the edited column.
    ASSERT_GT(sheet.getMaxTextHeightInRow(0, true), minimum);

    // Set by hand in place of starting an edit. It is a copy, so the grid has to recognise the
    // column by something other than the cell's address.
    sheet.m_currentTextCell = sheet.dataCellAtIndex(name)->copy();
    // With the name column left out, no other column needs more than the minimum.
    EXPECT_EQ(sheet.getMaxTextHeightInRow(0, true), minimum);
    EXPECT_GT(sheet.getMaxTextHeightInRow(0, false), minimum);
    // Ends the pretended edit before the sheet is destroyed.
    sheet.m_currentTextCell.reset();
}

TEST(GridView, ShrinkingRowsTrimsTheSelectionInOneStep)
{
    RecordingHost host;
    HandFilledGrid grid;
    grid.setContentView(&host);
    grid.fillRows(200);
    grid.reloadData();
    // Written straight into the member, so the host hears nothing of it and the one notice counted
    // below comes from the trimming.
    grid.m_selectedRows = PLIndexSet { 120, 180 };
    grid.fillRows(150);
    grid.reloadData();
    // With 150 rows the last index is 149: 120 stays and 180 goes.
    EXPECT_EQ(grid.selectedRows(), PLIndexSet { 120 });
    EXPECT_EQ(host.changes.size(), 1);

    host.changes.clear();
    grid.m_selectedRows = PLIndexSet { 180, 190 };
    // Read here because earlier reloads may have unselected as well; only the difference counts.
    const int unselects = grid.unselects;
    grid.fillRows(100);
    grid.reloadData();
    EXPECT_TRUE(grid.selectedRows().isEmpty());
    EXPECT_EQ(grid.unselects, unselects + 1) << "the emptied selection is dropped as a whole";
    EXPECT_TRUE(host.changes.isEmpty()) << "unselecting reports its own change";

    // With no rows at all the grid unselects even when nothing was selected.
    grid.fillRows(0);
    grid.reloadData();
    // One more than after the last reload, although the selection was already empty.
    EXPECT_EQ(grid.unselects, unselects + 2);
}

TEST(GridView, CellsPastTheRowsGoAndASingleRemainingCellTakesTheFocus)
{
    PLDocument document;
    InspectableSheet sheet(&document);
    ASSERT_EQ(sheet.columnCount(), 7u);
    InspectableSheet* hand = &sheet;
    // Cells are row × 7 + column.
    hand->fillRows(150);
    // With 150 rows of 7 columns the valid cells are 0 to 1049. The second cell, 1044, lies in the
    // last row and stays; the third, 1122, is past the end.
    hand->m_selectedCells = PLIndexSet { 2 * 7 + 3, 149 * 7 + 1, 160 * 7 + 2 };
    // The qualified call runs the base grid's reload and passes by any override, so the trimming
    // works on the rows filled by hand.
    hand->PLGridView::reloadData();
    EXPECT_EQ(sheet.selectedCells(), (PLIndexSet { 2 * 7 + 3, 149 * 7 + 1 }));

    // Cell 285 stays and cell 1190 goes, which leaves a single cell.
    hand->m_selectedCells = PLIndexSet { 40 * 7 + 5, 170 * 7 };
    hand->PLGridView::reloadData();
    EXPECT_EQ(sheet.selectedCells(), PLIndexSet { 40 * 7 + 5 });
    // 285 divided by 7 is 40 with 5 left over: column 5, row 40, with the column first.
    EXPECT_EQ(sheet.focusedCell(), (PLGridCoord { 5, 40 }));
    EXPECT_EQ(sheet.focusedRow(), 40);
    EXPECT_EQ(sheet.clickedCell(), sheet.focusedCell());
}

TEST(GridView, SelectedColumnsFollowRowsThenColumnsThenTheFirstRowOfCells)
{
    PLDocument document;
    InspectableSheet sheet(&document);
    InspectableSheet& grid = sheet;
    grid.fillRows(10);
    // Row 2 is the first row with selected cells and gives columns 1 and 3; column 0 is selected
    // in row 4 only and does not count.
    grid.m_selectedCells = PLIndexSet { 2 * 7 + 1, 2 * 7 + 3, 4 * 7 + 0 };
    const auto columns = sheet.selectedColumnDescs();
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0], sheet.dataCellAtIndex(1)->columnDescription());
    EXPECT_EQ(columns[1], sheet.dataCellAtIndex(3)->columnDescription());
    grid.m_selectedRows = PLIndexSet { 1 };
    // A selected row spans all seven columns and goes before the cells, which are still selected.
    EXPECT_EQ(sheet.selectedColumnDescs().size(), 7);

    sheet.setFocusedRow(5);
    sheet.setFocusedRow(7);
    // Setting a new focused row keeps the one before it.
    EXPECT_EQ(sheet.oldFocusedRow(), 5);
    EXPECT_EQ(sheet.focusedRow(), 7);
}

TEST(GridView, RowHeightSettersKeepToTheMinimumAndTheCustomHeight)
{
    HandFilledGrid grid;
    grid.fillRows(3);
    // Works out the row origins that the hand-filled rows lack; the check of the second row's
    // origin below rests on them.
    grid.updateRowHints();

    // 5 is raised to the minimum of 17, which the row has already, so no change is reported.
    grid.setRowHeight(5, 0);
    EXPECT_EQ(grid.rowInfos()[0].rowHeight, 17u) << "never below the minimum";
    EXPECT_EQ(grid.heightChanges, 0) << "17 was already the height";
    grid.setRowHeight(40, 0);
    EXPECT_EQ(grid.rowInfos()[0].scaledRowHeight, 40u);
    // The first row's height of 40 plus 1 for its line.
    EXPECT_EQ(grid.rowInfos()[1].rowOriginY, 41u) << "the rows below move";
    EXPECT_EQ(grid.heightChanges, 1);

    grid.setCustomRowHeight(40, 1);
    EXPECT_EQ(grid.rowInfos()[1].customRowHeight, 40u);
    grid.setScaledRowHeight(60, 1, false);
    EXPECT_EQ(grid.rowInfos()[1].rowHeight, 40u) << "a row with a custom height keeps it";
    // A custom height of 0 means that the row has none, so a request for the minimum is stored as
    // 0 and not as 17.
    grid.setCustomRowHeight(17, 1);
    EXPECT_EQ(grid.rowInfos()[1].customRowHeight, 0u) << "the minimum clears the custom height";
    EXPECT_EQ(grid.rowInfos()[1].rowHeight, 17u);

    // 10 is raised to 17, and as that is the minimum, no custom height is kept.
    grid.setScaledCustomRowHeight(10, 2, false);
    EXPECT_EQ(grid.rowInfos()[2].rowHeight, 17u);
    EXPECT_EQ(grid.rowInfos()[2].customRowHeight, 0u);
    // The flag skips the minimum, so the same request now gives a row of 10 and keeps it as the
    // custom height.
    grid.setScaledCustomRowHeight(10, 2, true);
    EXPECT_EQ(grid.rowInfos()[2].rowHeight, 10u) << "ignoring the constraints";
    EXPECT_EQ(grid.rowInfos()[2].customRowHeight, 10u);

    // Rows past the grid change nothing.
    const int changes = grid.heightChanges;
    // The grid has rows 0 to 2. Setters given row 9 do nothing, and the getter answers with the
    // default height.
    grid.setRowHeight(30, 9);
    grid.setCustomRowHeight(30, 9);
    grid.setScaledRowHeight(30, 9, false);
    EXPECT_EQ(grid.heightChanges, changes);
    EXPECT_EQ(grid.getRowHeight(9), uint64_t(grid.scaledDefaultRowHeight()));
    EXPECT_EQ(grid.getMaximumRowHeight(0), 30000u);
}

TEST(GridView, ScaledRowHeightsAndScaledSizes)
{
    // Halves show the rounding. At 1.5 the header is 17 × 1.5 = 25.5 and becomes 25, the strip
    // 49.5 becomes 49, but the row's 25.5 becomes 26. The maximum is 30000 times the scale.
    const struct
    {
        double scale;
        double header;
        double strip;
        uint64_t row;
        uint64_t maximum;
    } cases[] = {
        { 0.5, 8, 16, 9, 15000 },
        { 1, 17, 33, 17, 30000 },
        { 1.5, 25, 49, 26, 45000 },
        { 4, 68, 132, 68, 120000 },
    };
    for (const auto& c : cases) {
        HandFilledGrid grid;
        grid.setDefaultRowHeight(17);
        grid.setScaleFactor(c.scale);
        EXPECT_EQ(grid.scaledHeaderHeight(), c.header) << c.scale;
        EXPECT_EQ(grid.scaledIndikatorWidth(), c.strip) << c.scale;
        EXPECT_EQ(grid.getMaximumRowHeight(0), c.maximum) << c.scale;
        PLRowInfo row;
        row.rowHeight = 17;
        row.minRowHeight = 17;
        row.minTableRowHeight = 17;
        row.scaledRowHeight = uint64_t(row.calcScaledRowHeight(c.scale));
        EXPECT_EQ(row.scaledRowHeight, c.row) << c.scale;
        grid.rowInfos().push_back(row);
        grid.updateRowHints();
        // The minimum is rounded down while the row's own height is rounded up: at 1.5 the minimum
        // is 25 and the row 26.
        EXPECT_EQ(grid.getMinimunRowHeight(0), uint64_t(std::floor(17 * c.scale))) << c.scale;
    }

    // At 1.5 a row set to 26 on screen is 17 unscaled.
    HandFilledGrid grid;
    grid.fillRows(1, 17);
    grid.setScaleFactor(1.5);
    grid.rowInfos()[0].scaledRowHeight = 26;
    // The height is given in screen units: 39 / 1.5 = 26 is stored unscaled, and 39 stays the
    // height on screen.
    grid.setScaledCustomRowHeight(39, 0, false);
    EXPECT_EQ(grid.rowInfos()[0].rowHeight, 26u);
    EXPECT_EQ(grid.rowInfos()[0].scaledRowHeight, 39u);
}

TEST_F(GridSheet, AStoredRowHeightIsCappedWhenTheGridReadsIt)
{
    const auto task = project()->visibleTasks().at(1);
    const QString view = sheet->displayConfig()->name();
    // The task takes a height three times the maximum; the limit is applied by the grid, as the
    // checks below show.
    task->setCustomRowHeight(90000, TestSheet::EntryTable, view, true, false);
    // Checked before any reload by hand, so the grid has already taken up the task's new height,
    // capped. A failure stops the test, as the later positions depend on it.
    ASSERT_EQ(sheet->rowInfos()[1].rowHeight, 30000u);
    EXPECT_EQ(sheet->rowInfos()[1].scaledRowHeight, 30000u);
    // The capped height of 30000 plus 1 for the line, so the origins below follow the capped value
    // and not the stored one.
    EXPECT_EQ(sheet->rowInfos()[2].rowOriginY, sheet->rowInfos()[1].rowOriginY + 30001);
    // A reload builds the rows from the tasks again and must cap the height once more.
    sheet->reloadData();
    EXPECT_EQ(sheet->rowInfos()[1].rowHeight, 30000u);
    // A point 29000 below the row's top is still inside it, so looking up a row by position agrees
    // with the capped height.
    EXPECT_EQ(sheet->rowIndexAtY(double(sheet->rowInfos()[1].rowOriginY) + 29000), 1u);
}

} // namespace
