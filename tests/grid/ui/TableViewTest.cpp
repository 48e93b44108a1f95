/*
 * Checks a table-view sheet together with its header, row strip and corner, its menus, row heights
 * and selection, and the calls it exchanges with a view paired beside it. The fixture's partner
 * records what the sheet tells it as strings, and tests compare that log after clearing it. Calls
 * run both ways: the sheet reports reloads, scale, heights and selection, and the partner's
 * focused row, unselecting and drags come back through the sheet's partnerView methods. Pairing
 * has to come before the reload that builds the rows for it, and the log is cleared after that, so
 * that it holds only what the test causes. Two tests use real widgets instead, one with a chart as
 * partner and one with a scroll view around the sheet.
 */
#include "document/PLDocument.h"
#include "foundation/PLMenuDescription.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "grid/ui/PLScrollView.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStyle.h"
#include "support/PixelChecks.h"
#include "support/TestTableSheet.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// Five named tasks on a table-view sheet, with a recording partner at hand (not paired until a test pairs
/// it).
class TableView : public ::testing::Test
{
protected:
    // No scroll view lays out the companions here, so they get their sizes by hand, from the
    // sheet's scaled header height and strip width. The sheet is loaded first, since the tests
    // read its rows and columns straight away.
    void SetUp() override
    {
        document.project()->createTasks(5, 0);
        for (int i = 0; i < 5; ++i)
            task(i)->setValue(QStringLiteral("Task %1").arg(i + 1), QStringLiteral("PLTaskName"), false, false, {});
        // Naming the tasks must not leave steps behind that a later undo would take back.
        document.undoManager()->removeAllActions();
        sheet = std::make_unique<TestTableSheet>(&document);
        sheet->resize(900, 300);
        sheet->reloadData();
        header = sheet->tableHeaderView();
        strip = sheet->tableIndikatorView();
        corner = sheet->tableCornerView();
        header->resize(900, int(sheet->scaledHeaderHeight()));
        strip->resize(int(sheet->scaledIndikatorWidth()), 300);
        corner->resize(int(sheet->scaledIndikatorWidth()), int(sheet->scaledHeaderHeight()));
        // The tests use columns 1 and 2 by number.
        ASSERT_GE(sheet->columnCount(), 3u);
    }

    // Pairs the sheet and reloads it, so that its rows are built with the partner beside them,
    // then empties the log. Tests that check the pairing calls themselves call setPartnerView()
    // directly.
    void pair()
    {
        sheet->setPartnerView(&partner);
        sheet->reloadData();
        partner.calls.clear();
    }

    PLTask* task(int row) const { return document.project()->visibleTasks().at(row).get(); }
    // Empty when the sheet has no display config; otherwise the name under which tasks keep their
    // custom row heights for this view.
    QString viewName() const { return sheet->displayConfig() ? sheet->displayConfig()->name() : QString(); }

    // Turns a menu into its commands in order, with "-" for a separator, so that one comparison
    // covers items, order and grouping.
    static QStringList selectorsOf(const QMenu* menu)
    {
        QStringList selectors;
        for (const QAction* action : menu->actions())
            selectors << (action->isSeparator() ? QStringLiteral("-") : PLMenuItemInfo::command(action));
        return selectors;
    }

    PLDocument document;
    std::unique_ptr<TestTableSheet> sheet;
    TestTablePartner partner;
    // The three companions are borrowed from the sheet and are valid only while it lives.
    PLTableHeaderView* header = nullptr;
    PLTableIndikatorView* strip = nullptr;
    PLTableCornerView* corner = nullptr;
};

} // namespace

TEST_F(TableView, OwnsItsCompanionsAndMenusWhoseItemsWaitForTheirCommands)
{
    EXPECT_EQ(sheet->plHeaderView(), header);
    EXPECT_EQ(sheet->indikatorView(), strip);
    EXPECT_EQ(sheet->plCornerView(), corner);
    EXPECT_EQ(header->tableView(), sheet.get());
    EXPECT_EQ(strip->tableView(), sheet.get());
    EXPECT_EQ(corner->tableView(), sheet.get());
    EXPECT_EQ(corner->menu(), sheet->cornerMenu());

    EXPECT_EQ(selectorsOf(sheet->columnMenu()),
        (QStringList { "columnSortAscending:", "columnSortDescending:", "-", "showSortSheet:", "-", "columnHide:",
            "columnSetOptimalWidth:", "columnEdit:", "columnEditLookupTable:", "-", "columnEditColumns:" }));
    EXPECT_EQ(selectorsOf(sheet->cornerMenu()),
        (QStringList { "columnIDSortAscending:", "columnIDSortDescending:", "-", "columnEditColumns:" }));
    EXPECT_EQ(sheet->columnMenu()->actions().first()->text(), QStringLiteral("Sort Ascending"));
    EXPECT_EQ(sheet->styleMenuItem()->text(), QStringLiteral("Style:"));

    // Before any column was clicked only fitting (which fits nothing), managing the columns and the sort sheet
    // (for the view's rows, whatever the column) are enabled; the base table has no entry-ID column.
    for (QMenu* menu : { sheet->columnMenu(), sheet->cornerMenu() }) {
        sheet->validateMenuItems(menu);
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const PLCommandId command = PLMenuItemInfo::commandId(action);
            // True for the three commands that stay enabled without a clicked column; the others
            // must be disabled.
            const bool fit = command == PLCommandId::ColumnSetOptimalWidth || command == PLCommandId::ColumnEditColumns
                || command == PLCommandId::ShowSortSheet;
            EXPECT_EQ(action->isEnabled(), fit) << PLMenuItemInfo::command(action).toStdString();
            if (!fit) {
                // Triggering the item directly goes past its disabled look, so the sheet has to
                // refuse the command itself.
                EXPECT_FALSE(sheet->triggerMenuItem(action));
            }
        }
    }
    EXPECT_TRUE(sheet->performed.isEmpty());

    // A sheet that carries a command out gets its item enabled and run.
    sheet->commands << QStringLiteral("showSortSheet:");
    sheet->validateMenuItems(sheet->columnMenu());
    // Counting separators, item 3 is "showSortSheet:" and item 7 is "columnEdit:". The second
    // stays disabled because the sheet was given only the first command.
    QAction* sortBy = sheet->columnMenu()->actions().at(3);
    EXPECT_TRUE(sortBy->isEnabled());
    EXPECT_FALSE(sheet->columnMenu()->actions().at(7)->isEnabled());
    sortBy->trigger();
    // The item's own trigger reaches the sheet, not just triggerMenuItem().
    EXPECT_EQ(sheet->performed, QStringList { "showSortSheet:" });
}

TEST_F(TableView, TheMenuButtonOfAColumnPopsTheColumnMenuAndTheCornerOnlyFromItsSquare)
{
    const QRectF column = sheet->rectForColumn(1);
    const double height = sheet->scaledHeaderHeight();
    // The button's place and column are set by hand, so the click needs no pointer move before it.
    // The square is 11 wide at the column's right edge and ends 2 above the header's bottom.
    sheet->setCurrentHeaderBtnRect(QRectF(column.right() - 11, height - 13, 11, 11));
    sheet->setCurrentHeaderBtnIndex(1);
    QTest::mouseClick(header, Qt::LeftButton, {}, sheet->currentHeaderBtnRect().center().toPoint());
    ASSERT_EQ(sheet->lastPoppedMenu(), sheet->columnMenu());
    EXPECT_TRUE(sheet->columnMenu()->isVisible());
    EXPECT_EQ(sheet->columnMenuColumn(), 1u);
    // The button takes the click, so the column under it is not selected as well.
    EXPECT_TRUE(sheet->selectedCols().isEmpty());
    sheet->columnMenu()->close();

    // A sheet without column menus selects the column instead.
    sheet->shouldShowColumnMenu = false;
    sheet->popUpColumnMenu(2, QPoint());
    // Still column 1: a refused pop-up leaves the remembered column alone.
    EXPECT_EQ(sheet->columnMenuColumn(), 1u);
    EXPECT_FALSE(sheet->columnMenu()->isVisible());

    // This point lies in the corner but outside its button, so no menu may open.
    QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(sheet->cornerMenu()->isVisible());
    QTest::mouseClick(corner, Qt::LeftButton, {}, corner->buttonRect().center().toPoint());
    EXPECT_TRUE(sheet->cornerMenu()->isVisible());
    sheet->cornerMenu()->close();
}

TEST_F(TableView, ScaleSizesHeaderStripAndRowsAndThePartnerHeaderWins)
{
    struct Case
    {
        bool paired;
        double expectedHeader;
    };
    const uint64_t nameColumn = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    ASSERT_NE(nameColumn, PLNotFound);
    // Alone, the header scales its own default height to 25. Paired, it takes the partner's scaled
    // 35 as it is, not 21 * 1.5 = 31.5.
    for (const Case& c : { Case { false, 25 }, Case { true, 35 } }) {
        SCOPED_TRACE(c.paired ? "paired" : "alone");
        // The first case leaves the factor at 1.5. Without going back to 1, the second case would
        // set the same factor again and nothing would happen.
        sheet->setScaleFactor(1.0);
        partner.partnerHeaderHeight = 21;
        partner.partnerScaledHeaderHeight = 35;
        sheet->setPartnerView(c.paired ? &partner : nullptr);
        // Makes the sheet read the partner's header heights; the calls this causes are then
        // dropped from the log.
        sheet->timelineHeightDidChange();
        partner.calls.clear();
        // The counter runs on across the cases, so each case compares with its value just before
        // the change.
        const int reloads = sheet->reloads;
        ASSERT_EQ(sheet->unscaledHeaderHeight(), c.paired ? 21 : PLGridView::DefaultHeaderHeight);

        sheet->setScaleFactor(1.5);
        EXPECT_DOUBLE_EQ(sheet->scaledHeaderHeight(), c.expectedHeader);
        EXPECT_DOUBLE_EQ(sheet->scaledIndikatorWidth(), 49);
        EXPECT_EQ(sheet->reloads, reloads + 1);
        EXPECT_EQ(header->minViewSize().height(), c.expectedHeader);
        EXPECT_EQ(strip->minViewSize().width(), 49);
        EXPECT_EQ(corner->size(), QSize(49, int(c.expectedHeader)));
        for (const auto& cell : sheet->headerCells())
            EXPECT_EQ(cell->frame().height(), c.expectedHeader);
        const PLRowInfo& row = sheet->rowInfos()[1];
        // The scaled height is a whole number, with the fraction cut off.
        EXPECT_EQ(row.scaledRowHeight, uint64_t(row.calcScaledRowHeight(1.5)));
        EXPECT_GT(row.scaledRowHeight, row.rowHeight);
        if (c.paired) {
            ASSERT_FALSE(partner.calls.isEmpty());
            // The partner hears of the factor before the reload rebuilds the rows at it.
            const QStringList reloads = partner.callsStartingWith(QStringLiteral("willReload"));
            // This list hides the reload counter of the same name up to the end of this block.
            ASSERT_EQ(reloads.size(), 1);
            const qsizetype told = partner.calls.indexOf(QStringLiteral("setScaleFactor 1.5"));
            // indexOf() gives -1 for a missing call, and -1 would pass the comparison below, so
            // the call must be shown to exist first.
            EXPECT_GE(told, 0);
            EXPECT_LT(told, partner.calls.indexOf(reloads.first()));
        } else {
            EXPECT_TRUE(partner.calls.isEmpty());
        }

        // The same factor again does nothing: no reload, no partner call, an edit stays open.
        partner.calls.clear();
        // An open edit makes a needless reload visible. The log was cleared before it, so opening
        // the edit must not call the partner either.
        ASSERT_TRUE(sheet->editColumn(int64_t(nameColumn), 1, nullptr, true));
        sheet->setScaleFactor(1.5);
        EXPECT_TRUE(sheet->isEditing());
        EXPECT_EQ(sheet->reloads, reloads + 1);
        EXPECT_TRUE(partner.calls.isEmpty());
        // Closes the edit so that the next case starts without one.
        sheet->abortEditing();
    }
}

TEST_F(TableView, TheHeaderFollowsThePartnerHeightOnlyWhenPaired)
{
    partner.partnerHeaderHeight = 36;
    partner.partnerScaledHeaderHeight = 36;
    // Not paired yet, so the partner's 36 must not reach the sheet.
    sheet->timelineHeightDidChange();
    EXPECT_DOUBLE_EQ(sheet->scaledHeaderHeight(), PLGridView::DefaultHeaderHeight);

    sheet->setPartnerView(&partner);
    partner.partnerHeaderHeight = 44;
    partner.partnerScaledHeaderHeight = 44;
    // The partner's numbers are plain fields, so the sheet is told by this call. They went from 36
    // to 44 after pairing, so reading 44 shows that the sheet asks again instead of keeping the
    // height it had at pairing.
    sheet->timelineHeightDidChange();
    EXPECT_DOUBLE_EQ(sheet->unscaledHeaderHeight(), 44);
    EXPECT_DOUBLE_EQ(sheet->scaledHeaderHeight(), 44);
    EXPECT_EQ(header->minViewSize().height(), 44);
    EXPECT_EQ(sheet->headerCells().front()->frame().height(), 44);
}

TEST_F(TableView, ThePartnerHasTheTableHeightAndFollowsItsChanges)
{
    // The width of 700 has to survive pairing, while the height of 10 gives way to the table's.
    partner.setMinViewSize(QSizeF(700, 10));
    sheet->setPartnerView(&partner);
    EXPECT_EQ(partner.minViewSize(), QSizeF(700, sheet->minViewSize().height()));

    // More rows make a taller table, and so a taller chart.
    document.project()->createTasks(40, 5);
    sheet->reloadData();
    // The sheet is 300 high, so this makes sure that the 45 rows, and not the widget's size,
    // decide the height compared next.
    ASSERT_GT(sheet->minViewSize().height(), 300);
    EXPECT_EQ(partner.minViewSize().height(), sheet->minViewSize().height());

    // A wider table leaves the chart alone.
    const QSizeF before = partner.minViewSize();
    // Only the width changes, from 900 to 1300.
    sheet->resize(1300, 300);
    EXPECT_EQ(partner.minViewSize(), before);
}

TEST_F(TableView, AReloadDrivesThePartnerFromCountToEnd)
{
    // The partner's answer replaces the sheet's own scaled default row height, as the last check
    // shows.
    partner.defaultRowHeightAnswer = 24;
    // The log is not cleared after pairing, so the list below also shows that pairing alone adds
    // no reload calls.
    sheet->setPartnerView(&partner);
    sheet->reloadData();
    QStringList reload;
    for (const QString& call : partner.calls) {
        // Selection path updates follow the selection and are not part of the reload's order, so
        // they are left out.
        if (!call.startsWith(QStringLiteral("updateSelectionPath")))
            reload << call;
    }
    const QString asked = QStringLiteral("scaledDefaultRowHeight %1").arg(sheet->rowInfos().back().rowHeight);
    // The row count comes first, then the question for the default height, then one call for each
    // of the five entries, and the end last. The partner gets no call for the empty rows below the
    // entries.
    EXPECT_EQ(reload,
        (QStringList { "willReload 5", asked, "processRow 0 entry", "processRow 1 entry", "processRow 2 entry",
            "processRow 3 entry", "processRow 4 entry", "didReload" }));
    EXPECT_EQ(sheet->scaledDefaultRowHeight(), 24);
}

TEST_F(TableView, TheMinimumRowHeightIsTheBarStylesBesideAChart)
{
    sheet->setScaleFactor(1.5);
    const PLRowInfo& alone = sheet->rowInfos()[1];
    // Alone, the row's own minimum is scaled and rounded up, so that the result is never below the
    // exact value. An index past the rows gets the scaled default height instead.
    EXPECT_EQ(sheet->getMinimunRowHeight(1), uint64_t(std::ceil(double(alone.minimumRowHeight()) * 1.5)));
    EXPECT_EQ(sheet->getMinimunRowHeight(sheet->rowCount() + 3), uint64_t(sheet->scaledDefaultRowHeight()));

    pair();
    // Read again after pair(), because the reload rebuilds the rows and the earlier reference must
    // not be used any more.
    const PLRowInfo& paired = sheet->rowInfos()[1];
    ASSERT_TRUE(paired.isBarViewVisible);
    ASSERT_TRUE(paired.rowStyle && paired.rowStyle->barStyle());
    EXPECT_EQ(
        sheet->getMinimunRowHeight(1), uint64_t(paired.rowStyle->barStyle()->minimumRowHeightForScaleFactor(1.5)));
}

TEST_F(TableView, ALiveRowResizeTellsThePartnerLive)
{
    pair();
    const uint64_t oldScaled = sheet->rowInfos()[2].scaledRowHeight;
    const uint64_t oldHeight = sheet->rowInfos()[2].rowHeight;
    const double belowTop = sheet->rectForRow(3).top();
    sheet->setScaledCustomRowHeight(oldScaled + 20, 2, false);
    // The strings differ in order: the first has the row and then its new scaled height; the
    // second has the old height, the new height, the difference and the row last. No scale factor
    // was set, so 20 more scaled is 20 more unscaled.
    EXPECT_EQ(partner.callsStartingWith(QStringLiteral("rowHeight")),
        (QStringList { QStringLiteral("rowHeightWillChange 2 %1").arg(oldScaled + 20),
            QStringLiteral("rowHeightChanged %1 %2 20 2").arg(oldHeight).arg(oldHeight + 20) }));
    EXPECT_EQ(sheet->rowInfos()[2].customRowHeight, oldHeight + 20);
    // The row below moves down by the same 20 at once, without a reload.
    EXPECT_DOUBLE_EQ(sheet->rectForRow(3).top(), belowTop + 20);

    // The same height again and the empty rows change nothing.
    partner.calls.clear();
    sheet->setScaledCustomRowHeight(oldScaled + 20, 2, false);
    // The first empty row is at entryCount(), so this one has no task that could keep a height.
    sheet->setScaledCustomRowHeight(60, sheet->entryCount() + 1, false);
    EXPECT_TRUE(partner.calls.isEmpty());
}

TEST_F(TableView, ALiveRowResizeKeepsTheRowMinimumUnlessIgnored)
{
    const uint64_t oldScaled = sheet->rowInfos()[2].scaledRowHeight;
    const uint64_t minimum = sheet->rowInfos()[2].minRowHeight;
    // The test asks for a height of 5, which shows the limit only if the row's minimum is larger.
    ASSERT_GT(minimum, 5u);
    struct Case
    {
        bool ignore;
        uint64_t expected;
    };
    for (const Case& c : { Case { false, minimum }, Case { true, 5 } }) {
        SCOPED_TRACE(c.ignore);
        // Grows the row first, so that the request for 5 is a real change in both cases.
        sheet->setScaledCustomRowHeight(oldScaled + 30, 2, false);
        sheet->setScaledCustomRowHeight(5, 2, c.ignore);
        EXPECT_EQ(sheet->rowInfos()[2].rowHeight, c.expected);
        // The custom height keeps the limited value and not the 5 that was asked for.
        EXPECT_EQ(sheet->rowInfos()[2].customRowHeight, c.expected);
    }
}

TEST_F(TableView, AComputedRowHeightKeepsTheRowMinimumAndTheCustomHeight)
{
    pair();
    // Two minimums are in play: this scaled one, taken from the bar style beside a partner, and
    // the row's own unscaled one below.
    const uint64_t minimum = sheet->getMinimunRowHeight(1);
    const uint64_t rowMinimum = sheet->rowInfos()[1].minRowHeight;
    // Written straight into the row to show that a computed height, unlike a resize by the user,
    // leaves the custom height as it is.
    sheet->rowInfos()[1].customRowHeight = 33;
    struct Case
    {
        uint64_t height;
        bool ignore;
        uint64_t expectedScaled;
    };
    // A height 15 above the minimum is kept, 4 is raised to the minimum, and 4 with the minimum
    // ignored stays 4. Even then the unscaled height does not drop below the row's own minimum.
    for (const Case& c :
        { Case { minimum + 15, false, minimum + 15 }, Case { 4, false, minimum }, Case { 4, true, 4 } }) {
        SCOPED_TRACE(testing::Message() << c.height << " ignore " << c.ignore);
        // Moves the row away from each expected height first, since setting the height it already
        // has would send no call.
        sheet->setScaledRowHeight(minimum + 40, 1, false);
        partner.calls.clear();
        sheet->setScaledRowHeight(c.height, 1, c.ignore);
        EXPECT_EQ(sheet->rowInfos()[1].scaledRowHeight, c.expectedScaled);
        EXPECT_GE(sheet->rowInfos()[1].rowHeight, rowMinimum);
        EXPECT_EQ(sheet->rowInfos()[1].customRowHeight, 33u);
        // The filter is case-sensitive, so it skips "scaledDefaultRowHeight". The single call left
        // carries the height after limiting, not the one asked for.
        EXPECT_EQ(partner.calls.filter(QStringLiteral("rowHeight")),
            QStringList { QStringLiteral("rowHeightWillChange 1 %1").arg(c.expectedScaled) });
    }
}

TEST_F(TableView, FittingRowsClearsEveryCustomHeightWithOneUndoStep)
{
    pair();
    const QString table = sheet->currentTableName();
    // Custom heights that the rows' text fits already: fitting changes no height.
    std::vector<uint64_t> fits;
    for (int row = 0; row < 5; ++row) {
        fits.push_back(sheet->getMaxScaledTextHeightInRow(uint64_t(row), false));
        // Stored on the task under the table's and the view's name, which is why the checks below
        // look it up with both.
        task(row)->setCustomRowHeight(int64_t(fits.back()), table, viewName(), false, false);
    }
    sheet->reloadData();
    // From here on the undo stack holds only what fitting adds.
    document.undoManager()->removeAllActions();
    partner.calls.clear();

    sheet->fitRowHeights();
    for (int row = 0; row < 5; ++row) {
        // The custom height lives in two places, the sheet's row and the task, and fitting has to
        // clear both while the row keeps its height.
        EXPECT_EQ(sheet->rowInfos()[size_t(row)].customRowHeight, 0u);
        EXPECT_EQ(task(row)->customRowHeightForTable(table, viewName()), 0);
        EXPECT_EQ(sheet->rowInfos()[size_t(row)].scaledRowHeight, fits[size_t(row)]);
    }
    EXPECT_TRUE(partner.calls.filter(QStringLiteral("rowHeight")).isEmpty());
    ASSERT_TRUE(document.undoManager()->canUndo());
    // One undo brings back the five heights, so fitting must group its changes into one step.
    document.undoManager()->undo();
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(task(row)->customRowHeightForTable(table, viewName()), int64_t(fits[size_t(row)]));

    // A row taller than its text shrinks, and the partner hears once of any rows.
    sheet->setScaledCustomRowHeight(fits[3] + 25, 3, false);
    partner.calls.clear();
    sheet->fitRowHeights();
    EXPECT_EQ(sheet->rowInfos()[3].scaledRowHeight, fits[3]);
    // Fitting the whole sheet sends one call with 0 and 0 instead of naming row 3, the only row
    // that changed.
    EXPECT_EQ(partner.calls.filter(QStringLiteral("rowHeight")), QStringList { "rowHeightDidChange 0 0" });
}

TEST_F(TableView, FittingOneRowTellsThePartnerItsHeight)
{
    pair();
    const uint64_t fit = sheet->getMaxScaledTextHeightInRow(2, false);
    sheet->setScaledCustomRowHeight(fit + 30, 2, false);
    partner.calls.clear();
    sheet->fitHeightOfRow(2);
    EXPECT_EQ(sheet->rowInfos()[2].scaledRowHeight, fit);
    EXPECT_EQ(sheet->rowInfos()[2].customRowHeight, 0u);
    // Fitting a single row sends its new height and its index, unlike the 0 and 0 sent for the
    // whole sheet.
    EXPECT_EQ(partner.calls.filter(QStringLiteral("rowHeight")),
        QStringList { QStringLiteral("rowHeightDidChange %1 2").arg(fit) });

    // Rows past the entries are left alone.
    partner.calls.clear();
    // The first index is an empty row below the entries and the second is past the last row; both
    // must be turned away before a row is read.
    sheet->fitHeightOfRow(sheet->entryCount() + 2);
    sheet->fitHeightOfRow(sheet->rowCount() + 2);
    EXPECT_TRUE(partner.calls.isEmpty());
}

TEST_F(TableView, SelectionMovesAndClearingReachThePartner)
{
    pair();
    sheet->selectCellAtRow(1u, 1u, false);
    // Selected cells are kept as single numbers made from row and column, not as pairs.
    EXPECT_EQ(sheet->selectedCells(), PLIndexSet { sheet->cellIndexForRow(1, 1) });
    EXPECT_TRUE(partner.calls.contains(QStringLiteral("selectionMoved")));
    EXPECT_TRUE(partner.calls.contains(QStringLiteral("updateSelectionPath")));

    // The partner says whether its selection path needs an update; when it says no, the sheet must
    // not send one.
    partner.needsPathUpdate = false;
    partner.calls.clear();
    sheet->selectCellAtRow(2u, 1u, false);
    EXPECT_FALSE(partner.calls.contains(QStringLiteral("updateSelectionPath")));

    partner.calls.clear();
    sheet->unselectAll();
    EXPECT_TRUE(sheet->selectedCells().isEmpty());
    EXPECT_TRUE(partner.calls.contains(QStringLiteral("unselectAll")));
}

// A key that moves the selection takes the partner along (the chart scrolls to the bar of the row the key went
// to): Ctrl+End to the last entry, not to the empty rows below it.
TEST_F(TableView, KeysThatMoveTheSelectionTakeThePartnerToTheirRow)
{
    // Row 1 is selected before the log is cleared, so only the key presses add scroll calls to it.
    pair();
    sheet->show();
    sheet->setFocus();
    sheet->selectCellAtRow(1u, 1u, false);
    partner.calls.clear();
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // sendEvent() delivers the key at once, so each press is handled before the next one
        // starts.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(sheet.get(), &event);
    };
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Up);
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    // With five entries Ctrl+End goes to 4, Up to 3, Ctrl+Home to 0 and Shift+Down to 1. When the
    // selection is extended, the partner follows the row the key reached, not the one where the
    // selection began.
    EXPECT_EQ(partner.callsStartingWith(QStringLiteral("scrollEntry")),
        QStringList({ "scrollEntry 4", "scrollEntry 3", "scrollEntry 0", "scrollEntry 1" }));
}

TEST_F(TableView, ThePartnersFocusedRowBecomesTheOnlySelectedEntry)
{
    pair();
    struct Case
    {
        int64_t partnerRow;
        int64_t expectedRow;
    };
    // A row equal to the row count is past the rows too.
    const auto rows = int64_t(sheet->rowCount());
    // Row 2 is taken over; the row count, a row past it and -1 each mean no row, and the result is
    // -1.
    for (const Case& c : { Case { 2, 2 }, Case { rows, -1 }, Case { rows + 4, -1 }, Case { -1, -1 } }) {
        SCOPED_TRACE(c.partnerRow);
        // Each case starts with a selected cell, so one left over from the sheet's own selection
        // would be noticed.
        sheet->selectCellAtRow(0u, 1u, false);
        partner.partnerFocusedRow = c.partnerRow;
        // The rectangles are empty: the sheet takes the row from the partner's focused row, not
        // from them.
        sheet->partnerViewSelectionMovedFromRect({}, {});
        EXPECT_EQ(sheet->focusedRow(), c.expectedRow);
        EXPECT_EQ(sheet->selectedEntries(), c.expectedRow < 0 ? PLIndexSet() : PLIndexSet(uint64_t(c.expectedRow)));
        EXPECT_TRUE(sheet->selectedCells().isEmpty());
        EXPECT_TRUE(sheet->selectedRows().isEmpty());
        EXPECT_EQ(sheet->focusedCell(), PLGridCoord {});
        // The display config has to hold the same row, or a view built from it later would show
        // another selection.
        EXPECT_EQ(sheet->displayConfig()->focusedRow(), c.expectedRow);
    }
}

TEST_F(TableView, ThePartnersUnselectClearsOnceAndThenChangesNothing)
{
    pair();
    sheet->selectCellAtRow(3u, 1u, false);
    partner.calls.clear();
    sheet->partnerViewUnselectAll();
    EXPECT_TRUE(sheet->selectedCells().isEmpty());
    EXPECT_EQ(sheet->focusedRow(), -1);
    EXPECT_EQ(sheet->currentCell(), PLGridCoord {});
    EXPECT_EQ(sheet->displayConfig()->focusedRow(), -1);
    // The cleared selection is also written to the display config, not only to the sheet.
    EXPECT_TRUE(sheet->displayConfig()->selectedCells().isEmpty());
    EXPECT_TRUE(partner.calls.contains(QStringLiteral("selectionMoved")));

    partner.calls.clear();
    sheet->partnerViewUnselectAll();
    // With nothing selected no call goes out, so two paired views do not keep sending the unselect
    // to each other.
    EXPECT_TRUE(partner.calls.isEmpty());
}

TEST_F(TableView, AnotherActiveViewClearsTheSelectionButThePartnerKeepsIt)
{
    pair();
    PLContentClientView other(&document);
    sheet->selectCellAtRow(1u, 1u, false);
    // The sheet agrees to the change in the three cases and differs only in what it keeps: the
    // selection stays for its partner and for no view, and goes for an unrelated view, even one of
    // the same document.
    EXPECT_TRUE(sheet->willChangeActiveView(&partner));
    EXPECT_FALSE(sheet->selectedCells().isEmpty());
    EXPECT_TRUE(sheet->willChangeActiveView(nullptr));
    EXPECT_FALSE(sheet->selectedCells().isEmpty());
    EXPECT_TRUE(sheet->willChangeActiveView(&other));
    EXPECT_TRUE(sheet->selectedCells().isEmpty());
    EXPECT_TRUE(partner.calls.contains(QStringLiteral("unselectAll")));
}

TEST_F(TableView, DragFeedbackFromThePartnerMarksTheRowAndEndsCleanly)
{
    pair();
    // The row itself, one point taller, across the visible width.
    const auto rowMark = [this](uint64_t row) {
        // The row gives the mark its top and height, while the visible part of the sheet gives its
        // left edge and width, so the mark still spans the view when the sheet is scrolled
        // sideways.
        const QRectF rect = sheet->rectForRow(row);
        const QRectF visible = sheet->visibleRect();
        return QRectF(visible.x(), rect.y(), visible.width(), rect.height() + 1);
    };
    // PLNotFound as the old row means that the drag has just come in; as the new row, further
    // down, it means that the drag has left.
    sheet->partnerViewDragRowIndexChangedFrom(PLNotFound, 3);
    EXPECT_EQ(sheet->draggingRect(), rowMark(3));
    EXPECT_EQ(partner.draggingRect, rowMark(3));
    EXPECT_TRUE(sheet->isMovingRows());

    // Set by hand so that the move to another row has something to clear.
    sheet->setHideSelection(true);
    sheet->partnerViewDragRowIndexChangedFrom(3, 1);
    // The old mark went (the flags cleared), the new one is shown.
    EXPECT_TRUE(sheet->isMovingRows());
    EXPECT_FALSE(sheet->hideSelection());
    EXPECT_EQ(partner.draggingRect, rowMark(1));

    // Leaving has to reset the flag for columns too, although this drag was over rows.
    sheet->setMovingColumns(true);
    sheet->partnerViewDragRowIndexChangedFrom(1, PLNotFound);
    EXPECT_FALSE(sheet->isMovingColumns());
    EXPECT_FALSE(sheet->isMovingRows());
    // Leaving keeps the mark's rectangle; only its drawing goes.
    EXPECT_EQ(sheet->draggingRect(), rowMark(1));
}

TEST_F(TableView, TheColumnsSubmenusFollowTheShownColumns)
{
    QMenu columns;
    // A submenu is reached through its menu action, and each item's data holds the identifier of
    // its column.
    QAction* item = columns.menuAction();
    QAction* name = columns.addAction(QStringLiteral("Name"));
    name->setData(QStringLiteral("PLTaskNameForDisclosure"));
    QAction* estimated = columns.addAction(QStringLiteral("Estimated"));
    estimated->setData(QStringLiteral("PLTaskEstimated"));
    sheet->setColumnsMenuItem(item);

    const uint64_t nameColumn = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    ASSERT_NE(nameColumn, PLNotFound);
    // The item starts checked by hand, so the removal has a check mark to take away.
    name->setCheckable(true);
    name->setChecked(true);
    sheet->removeColumnAtIndex(nameColumn);
    EXPECT_FALSE(name->isChecked());
    EXPECT_EQ(sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure")), PLNotFound);

    PLGridViewDisplayConfig* config = sheet->displayConfig();
    sheet->addColumn(config->columnDescriptionForColumnWithName(QStringLiteral("PLTaskEstimated")), 1);
    // The test never made this item checkable, and isChecked() is false for one that is not. The
    // sheet therefore has to make it checkable as well as check it.
    EXPECT_TRUE(estimated->isChecked());
    EXPECT_FALSE(name->isChecked());

    // A column in neither submenu changes no item.
    const auto other = config->columnDescriptionForColumnWithName(QStringLiteral("PLTaskWork"));
    // The column must exist, or the unchanged items below would prove nothing.
    ASSERT_TRUE(other);
    sheet->addColumn(other, 1);
    EXPECT_TRUE(estimated->isChecked());
    EXPECT_FALSE(name->isChecked());
}

TEST_F(TableView, TheSmartTagOfTheLastAssignmentChangePopsItsMenu)
{
    PLProject* project = document.project();
    // The tag belongs to the task at row 2, so only that row has a tag rectangle.
    project->registerLastAssignmentChange(1, project->visibleTasks().at(2), {});
    ASSERT_TRUE(project->lastAssignmentChangeMenu());
    const QRectF tag = sheet->smartTagRectForRow(2);
    ASSERT_FALSE(tag.isNull());
    EXPECT_TRUE(sheet->smartTagRectForRow(1).isNull());

    // The tag's rectangle is used as a point in the strip without conversion, which holds here
    // because the sheet is not scrolled.
    QTest::mouseClick(strip, Qt::LeftButton, {}, tag.center().toPoint());
    QMenu* menu = sheet->lastPoppedMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->actions().size(), project->lastAssignmentChangeMenu()->count());
    // The tag takes the click, so its row is not selected.
    EXPECT_TRUE(sheet->selectedRows().isEmpty());
    menu->close();

    // The same spot on another row selects the row.
    const QPoint sameSpotOnRow1(int(tag.center().x()), int(sheet->rectForRow(1).y() + tag.center().y() - tag.y() + 2));
    // The point has the tag's x and lies half a tag's height plus 2 below the top of row 1. There
    // is no tag on that row, so the click selects it.
    QTest::mouseClick(strip, Qt::LeftButton, {}, sameSpotOnRow1);
    EXPECT_EQ(sheet->selectedRows(), PLIndexSet { 1 });

    // Once the change is forgotten, the tag's row is a row like any other.
    project->resetLastAssignmentChange();
    EXPECT_TRUE(sheet->smartTagRectForRow(2).isNull());
}

TEST_F(TableView, HeaderStripAndCornerDrawThroughTheTable)
{
    // Taken before anything is selected or hovered, so that the later pictures can be compared
    // with these.
    const QImage plainHeader = header->grab().toImage();
    const QImage plainStrip = strip->grab().toImage();
    const QImage plainCorner = corner->grab().toImage();
    ASSERT_FALSE(plainHeader.isNull());

    // The header shows its titles and the grid line at its bottom.
    const uint64_t nameColumn = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    ASSERT_NE(nameColumn, PLNotFound);
    // Cut to the picture and then inset, so that the column's edges and the line at the bottom do
    // not count as title text.
    const QRect title
        = sheet->rectForColumn(nameColumn).toAlignedRect().intersected(plainHeader.rect()).adjusted(2, 2, -2, -4);
    // Backgrounds are read from the pictures themselves, so the test holds whatever colours the
    // style uses.
    const QColor headerBackground = plainHeader.pixelColor(title.left(), 1);
    EXPECT_TRUE(areaHoldsDrawing(plainHeader, title, headerBackground, 24, QStringLiteral("table-header")));
    EXPECT_TRUE(pixelIsNot(plainHeader, QPoint(title.left(), plainHeader.height() - 1), headerBackground, 8,
        QStringLiteral("table-header")));

    // The strip shows the entry IDs in the entry rows and nothing in the empty rows.
    const QColor stripBackground
        = plainStrip.pixelColor(2, int(sheet->rectForRow(sheet->entryCount() + 1).center().y()));
    // The insets keep the row's lines and the strip's right edge out, so that what is found inside
    // is the ID.
    const QRect idArea
        = QRectF(0, sheet->rectForRow(1).y(), sheet->scaledIndikatorWidth(), sheet->rectForRow(1).height())
              .toAlignedRect()
              .adjusted(2, 2, -3, -2);
    EXPECT_TRUE(areaHoldsDrawing(plainStrip, idArea, stripBackground, 24, QStringLiteral("table-strip")));
    const QRect emptyArea
        = QRectF(0, sheet->rectForRow(sheet->entryCount() + 1).y(), sheet->scaledIndikatorWidth() - 3, 6)
              .toAlignedRect()
              .adjusted(2, 2, 0, 0);
    EXPECT_TRUE(areaIsFilledWith(plainStrip, emptyArea, stripBackground, 8, QStringLiteral("table-strip")));

    // A selected row draws differently in the strip.
    sheet->selectRow(1, false);
    const QImage selectedStrip = strip->grab().toImage();
    bool differs = false;
    // Both loops stop at the first pixel that differs.
    for (int y = idArea.top(); y <= idArea.bottom() && !differs; ++y) {
        for (int x = idArea.left(); x <= idArea.right() && !differs; ++x)
            differs = selectedStrip.pixel(x, y) != plainStrip.pixel(x, y);
    }
    EXPECT_TRUE(differs);

    // The corner's chevron shows only while the pointer is inside.
    const QRect button = corner->buttonRect().toAlignedRect().adjusted(1, 1, -1, -1);
    // Read from the button's area while it is empty; the same colour is the reference for the
    // hovered picture.
    const QColor cornerBackground = plainCorner.pixelColor(button.left(), button.top());
    EXPECT_TRUE(areaIsFilledWith(plainCorner, button, cornerBackground, 8, QStringLiteral("table-corner")));
    // Sent by hand because grab() does not need the real pointer to be over the widget. The three
    // points are the local, window and screen positions.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(corner, &enter);
    ASSERT_TRUE(corner->mouseInButton());
    const QImage hovered = corner->grab().toImage();
    EXPECT_TRUE(areaHoldsDrawing(hovered, button, cornerBackground, 24, QStringLiteral("table-corner-hovered")));
}

TEST_F(TableView, PairsWithTheGanttChart)
{
    QWidget host;
    host.resize(900, 400);
    sheet->setParent(&host);
    sheet->setGeometry(0, 0, 300, 400);
    PLBarView bar(&document);
    bar.setParent(&host);
    bar.setGeometry(300, 0, 600, 400);
    // The link is made in both directions by hand, and the reload comes after it so that the rows
    // are built for the chart.
    sheet->setPartnerView(&bar);
    bar.setTableView(sheet.get());
    sheet->reloadData();
    // The chart puts off part of its work, so its heights are read only after the pending
    // notifications have been handled.
    bar.flushPendingNotifications();

    // One header height and one height for both.
    EXPECT_DOUBLE_EQ(sheet->scaledHeaderHeight(), bar.scaledHeaderHeight());
    EXPECT_EQ(bar.documentSize().height(), sheet->documentSize().height());
    // The sheet's rows take the bar style's minimum beside the chart.
    EXPECT_EQ(sheet->getMinimunRowHeight(1),
        uint64_t(sheet->rowInfos()[1].rowStyle->barStyle()->minimumRowHeightForScaleFactor(1.0)));

    // The factor is set on the sheet alone; the chart must take it over.
    sheet->setScaleFactor(1.5);
    bar.flushPendingNotifications();
    EXPECT_DOUBLE_EQ(bar.scaleFactor(), 1.5);
    EXPECT_DOUBLE_EQ(sheet->scaledHeaderHeight(), bar.scaledHeaderHeight());

    // A live resize moves the chart's bars below the row.
    bar.grab();
    // The chart was drawn just before, so its layout is up to date when this position is read.
    const double before = bar.chartLayout().barRectForRow(3).y();
    const uint64_t height = sheet->rowInfos()[1].scaledRowHeight;
    sheet->setScaledCustomRowHeight(height + 20, 1, false);
    // Measured from the row instead of taken as 20, so the check holds even if the sheet adjusts
    // the height.
    const double grown = double(sheet->rowInfos()[1].scaledRowHeight) - double(height);
    EXPECT_GT(grown, 0);
    // Row 3 lies below row 1 and moves by the same amount. Nothing is flushed in between, so a
    // live resize has to reach the chart directly.
    EXPECT_DOUBLE_EQ(bar.chartLayout().barRectForRow(3).y(), before + grown);

    // Both links are cut before either view goes away. The sheet must also leave the host, because
    // a QWidget deletes its children and the fixture's unique_ptr would then delete the sheet a
    // second time.
    sheet->setPartnerView(nullptr);
    bar.setTableView(nullptr);
    sheet->setParent(nullptr);
}

TEST(TableViewInScrollView, TheScrollViewPlacesTheCompanionsAtThePartnersHeightAndTheChartFollowsTheWindow)
{
    PLDocument document;
    document.project()->createTasks(8, 0);
    PLScrollView scrollView;
    TestTablePartner partner;
    auto* sheet = new TestTableSheet(&document);
    // Loaded before it is put into the scroll view, which then lays out the header and corner
    // around it.
    sheet->reloadData();
    scrollView.resize(500, 300);
    scrollView.setDocumentView(sheet);
    EXPECT_EQ(scrollView.tiles().header.height(), PLGridView::DefaultHeaderHeight);
    EXPECT_EQ(scrollView.cornerView(), sheet->plCornerView());

    partner.partnerHeaderHeight = 38;
    partner.partnerScaledHeaderHeight = 38;
    sheet->setPartnerView(&partner);
    // The sheet's new header height has to make the scroll view lay out again, since the test does
    // not ask for that itself.
    sheet->timelineHeightDidChange();
    EXPECT_EQ(scrollView.tiles().header.height(), 38);
    EXPECT_EQ(scrollView.tiles().corner.height(), 38);

    // A taller window makes a taller sheet, and the chart takes its height; a wider one leaves it alone.
    scrollView.resize(500, 900);
    const double height = sheet->documentSize().height();
    // Of the 900, the header takes 38 and leaves at most 862, so 800 gives room for a scroll bar.
    EXPECT_GE(height, 800);
    EXPECT_EQ(partner.minViewSize().height(), height);
    scrollView.resize(800, 900);
    EXPECT_EQ(partner.minViewSize().height(), height);
    // The partner is declared after the scroll view and so is destroyed first; the sheet must let
    // go of it before that.
    sheet->setPartnerView(nullptr);
}

TEST_F(TableView, HidingTheViewDetachesItFromTheDocument)
{
    // An open edit shows that hiding ends it, and with it the sheet's hold on the task's cell.
    ASSERT_TRUE(sheet->editColumn(
        int64_t(sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"))), 1, nullptr, true));
    sheet->viewWillHide();
    EXPECT_FALSE(sheet->isEditing());
    EXPECT_EQ(sheet->document(), nullptr);
    // Changes of the document no longer reach it.
    const int reloads = sheet->reloads;
    // The task comes from the fixture's document, since the sheet no longer has one.
    task(1)->setValue(QStringLiteral("Renamed"), QStringLiteral("PLTaskName"), true, false, {});
    // Gives notifications that were put off the chance to arrive; without it the counter would be
    // compared too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->reloads, reloads);
}

TEST_F(TableView, OnlyAnOutlineCodeColumnsMenuOffersItsLookupTable)
{
    auto* config = dynamic_cast<PLGridViewDisplayConfig*>(document.project()->currentConfig());
    ASSERT_TRUE(config);
    // Of the four columns only the outline code is expected to offer the lookup table; the text,
    // number and name columns are not.
    const struct
    {
        const char* identifier;
        bool lookupTable;
    } cases[] = {
        { "PLTaskCustomColumnOutlineCode1", true },
        { "PLTaskCustomColumnText1", false },
        { "PLTaskCustomColumnNumber1", false },
        { "PLTaskNameForDisclosure", false },
    };
    // The item follows the column the menu was popped over, also when the same menu was last shown over
    // another kind of column.
    for (const auto& c : { cases[0], cases[1], cases[0], cases[2], cases[3] }) {
        SCOPED_TRACE(c.identifier);
        const QString identifier = QLatin1String(c.identifier);
        // The first column comes up twice in the loop, so it is added only if the table does not
        // have it yet.
        if (!config->currentTableContainsColumnWithName(identifier)) {
            ASSERT_TRUE(config->addColumn(
                document.project()->taskColumns()->columnWithIdentifier(identifier), 1, TestSheet::EntryTable));
        }
        // Looked up after the column was added, because an inserted column shifts those behind it.
        const uint64_t column = sheet->indexOfColumnWithIdentifier(identifier);
        ASSERT_NE(column, PLNotFound);
        sheet->popUpColumnMenu(column, QPoint());
        ASSERT_EQ(sheet->lastPoppedMenu(), sheet->columnMenu());
        QAction* item = nullptr;
        for (QAction* action : sheet->columnMenu()->actions()) {
            if (PLMenuItemInfo::commandId(action) == PLCommandId::ColumnEditLookupTable)
                item = action;
        }
        ASSERT_TRUE(item);
        EXPECT_EQ(item->isVisible(), c.lookupTable);
        // The item must be disabled as well as hidden, so that the command cannot be run from it
        // for another kind of column.
        EXPECT_EQ(item->isEnabled(), c.lookupTable);
        // Closed before the next round, so that each column pops the same menu anew and sets its
        // item again.
        sheet->columnMenu()->close();
    }
}
