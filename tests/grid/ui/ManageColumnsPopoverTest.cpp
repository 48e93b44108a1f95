// The manage-columns popover: the two lists, search, assign, remove, reorder, drag out and reset, each a
// whole new column list of the table written as one undoable step.

#include "document/PLDocument.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/ui/PLManageColumnsPopoverController.h"
#include "model/project/PLProject.h"
#include "platform/PLUndoManager.h"
#include "support/TestTableSheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Drives the shared popover controller against a real document, window and table sheet. Each edit
// is checked in the column list kept by the display config, and where it matters also in the
// popover's own lists, the row selection and the number of undo groups. The tests select rows,
// call the button and drop handlers directly, then read the columns back through the config. Since
// the controller is a single shared instance, the fixture opens it on this sheet's config before a
// test and closes it afterwards.
class ManageColumnsPopover : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document.project()->createTasks(2, 0);
        window.resize(900, 400);
        sheet = new TestTableSheet(&document, &window);
        sheet->resize(900, 400);
        sheet->reloadData();
        window.show();
        config = sheet->displayConfig();
        ASSERT_TRUE(config);
        // Drops whatever the setup registered, so an undo in a test can reach only the steps made
        // by the popover.
        document.undoManager()->removeAllActions();
        controller()->showRelativeToRect(QRectF(0, 0, 100, 20), &window, config);
    }
    void TearDown() override { controller()->close(); }

    static PLManageColumnsPopoverController* controller()
    {
        return PLManageColumnsPopoverController::sharedController();
    }
    /// The undo manager with its open group closed (registrations group by event-loop turn).
    PLUndoManager* settledUndo()
    {
        // Two edits with no call to this between them can share one group, and a single undo would
        // then take back both.
        QCoreApplication::processEvents();
        return document.undoManager();
    }
    PLManagedColumns tableColumns() const { return config->columnsForTableWithName(config->currentTableName()); }
    // Keeps the order of the columns, so comparing two results checks the sequence as well as the
    // members.
    QStringList identifiers(const PLManagedColumns& columns) const
    {
        QStringList names;
        for (const auto& column : columns)
            names << column->identifier();
        return names;
    }

    // Declared before the window and therefore destroyed after it, so the document outlives the
    // sheet built on it.
    PLDocument document;
    QWidget window;
    TestTableSheet* sheet = nullptr;
    PLGridViewDisplayConfig* config = nullptr;
};

} // namespace

TEST_F(ManageColumnsPopover, TheListsSplitTheCatalogueSortedAndSearched)
{
    EXPECT_TRUE(controller()->popoverVisible());
    EXPECT_EQ(identifiers(controller()->assignedColumns()), identifiers(tableColumns()));
    for (const auto& column : controller()->availableColumns())
        EXPECT_FALSE(controller()->assignedColumns().contains(column)) << column->identifier().toStdString();
    const PLManagedColumns& available = controller()->availableColumns();
    // At least three columns give the loop two neighbouring pairs to compare; equal titles pass.
    ASSERT_GT(available.size(), 2);
    for (qsizetype i = 1; i < available.size(); ++i)
        EXPECT_LE(available[i - 1]->compareLocalizedTitle(*available[i]), 0);
    EXPECT_EQ(controller()->availableList()->model()->rowCount(), available.size());
    EXPECT_TRUE(controller()->headingLabel()->text().endsWith(config->localizedNameForCurrentTableView().toUpper()));

    // Four characters from a title known to be listed guarantee a hit, and typing them in capitals
    // shows that case is ignored.
    const QString word = available.first()->localizedName().left(4);
    controller()->searchField()->setText(word.toUpper());
    ASSERT_FALSE(controller()->availableColumns().isEmpty());
    for (const auto& column : controller()->availableColumns())
        EXPECT_TRUE(column->caption().contains(word, Qt::CaseInsensitive)
            || column->localizedName().contains(word, Qt::CaseInsensitive));
}

TEST_F(ManageColumnsPopover, AssignAndRemoveWriteTheTableAndSelectTheRowAbove)
{
    const qsizetype before = tableColumns().size();
    const int steps = settledUndo()->undoGroupCount();
    controller()->selectRows(controller()->availableList(), { 0, 1 });
    // Read before the click, because assigned columns leave the available list and rows 0 and 1
    // would then be others.
    const PLManagedColumns chosen { controller()->availableColumns()[0], controller()->availableColumns()[1] };
    controller()->onBtnAssignColumnClicked();
    ASSERT_EQ(tableColumns().size(), before + 2);
    // New columns are appended after the existing ones in the order of the available list, and
    // both count as one undo step.
    EXPECT_EQ(tableColumns().mid(before), chosen);
    EXPECT_EQ(controller()->assignedColumns(), tableColumns());
    EXPECT_EQ(settledUndo()->undoGroupCount(), steps + 1);
    EXPECT_EQ(sheet->columnCount(), uint64_t(before + 2));

    // Rows 3 and 4 are removed next, which takes five columns. The selection then moves to row 2,
    // just above the removed block.
    ASSERT_GE(tableColumns().size(), 5);
    controller()->selectRows(controller()->assignedList(), { 3, 4 });
    controller()->onBtnRemoveColumnClicked();
    EXPECT_EQ(tableColumns().size(), before);
    EXPECT_EQ(controller()->selectedRows(controller()->assignedList()), QList<int> { 2 });
    // A removed block at the top leaves row 0 selected.
    settledUndo();
    // The group of the two-row removal was closed just before, so the undo below restores this one
    // column only. With 8 columns at the start the count runs 8, 10, 8, 7 and back to 8.
    controller()->selectRows(controller()->assignedList(), { 0 });
    controller()->onBtnRemoveColumnClicked();
    EXPECT_EQ(controller()->selectedRows(controller()->assignedList()), QList<int> { 0 });

    // Undo restores the columns, and the lists follow.
    settledUndo()->undo();
    EXPECT_EQ(tableColumns().size(), before);
    EXPECT_EQ(controller()->assignedColumns(), tableColumns());
}

TEST_F(ManageColumnsPopover, ReorderingDraggingOutAndReset)
{
    // The reordering below addresses rows 0 to 5, so the table is filled up to six columns from
    // the top of the available list.
    while (tableColumns().size() < 6) {
        controller()->selectRows(controller()->availableList(), { 0 });
        controller()->onBtnAssignColumnClicked();
    }
    const PLManagedColumns start = tableColumns().mid(0, 6);
    // Rows 3 and 4 dropped before row 1: 0, 3, 4, 1, 2, 5, the moved rows selected.
    controller()->dropColumnsAtRow({ start[3], start[4] }, true, 1);
    EXPECT_EQ(
        tableColumns().mid(0, 6), (PLManagedColumns { start[0], start[3], start[4], start[1], start[2], start[5] }));
    EXPECT_EQ(controller()->selectedRows(controller()->assignedList()), (QList<int> { 1, 2 }));
    // Dropped after themselves: nothing moves.
    const PLManagedColumns now = tableColumns();
    // Row 3 is the gap right below the dragged rows 1 and 2, so taking them out and putting them
    // back there gives the same order.
    controller()->dropColumnsAtRow({ now[1], now[2] }, true, 3);
    EXPECT_EQ(tableColumns(), now);
    // Drops go between rows only.
    EXPECT_EQ(
        controller()->assignedList()->dropRowAt(
            controller()->assignedList()->visualRect(controller()->assignedList()->model()->index(0, 0)).center()),
        -1);

    // Dragged out of every list: removed from the table, back in the available list.
    controller()->removeDraggedColumns({ now[0] });
    EXPECT_FALSE(tableColumns().contains(now[0]));
    EXPECT_TRUE(controller()->availableColumns().contains(now[0]));

    // Reset: the standard columns, one step, the search emptied.
    controller()->searchField()->setText(QStringLiteral("zz"));
    // Closes the group of the drag-out first; otherwise the reset could join it and the count
    // would not rise.
    const int steps = settledUndo()->undoGroupCount();
    controller()->onBtnResetColumnsClicked();
    EXPECT_TRUE(controller()->searchField()->text().isEmpty());
    EXPECT_EQ(identifiers(tableColumns()), config->standardColumnNamesForTableWithName(config->currentTableName()));
    EXPECT_EQ(settledUndo()->undoGroupCount(), steps + 1);
}
