// The table view's commands and menus: the header, corner and row menus, their rules and their work.

#include "document/PLDocument.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestTableSheet.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// A table sheet with an entry-ID column, as the task sheet has.
class IdTableSheet : public TestTableSheet
{
public:
    using TestTableSheet::TestTableSheet;
    // The corner menu sorts by this column, so its sort keys start with this name.
    QString entryIdIdentifier() const override { return QStringLiteral("PLTaskId"); }
};

// Sets up five named tasks in a sheet without a window. The helpers turn rows and columns into
// points, send context clicks there, and look up menu items and command rules by command ID.
class TableViewCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document.project()->createTasks(5, 0);
        for (int i = 0; i < 5; ++i)
            task(i)->setValue(QStringLiteral("Task %1").arg(i + 1), QStringLiteral("PLTaskName"), false, false, {});
        // Creating and naming the tasks is not to be undone by a test, nor to count among its
        // steps.
        document.undoManager()->removeAllActions();
        sheet = std::make_unique<IdTableSheet>(&document);
        sheet->resize(900, 300);
        sheet->reloadData();
        // The header and the row strip are separate widgets and are sized here by hand, so that
        // the points the tests click lie inside them.
        sheet->tableHeaderView()->resize(900, int(sheet->scaledHeaderHeight()));
        sheet->tableIndikatorView()->resize(int(sheet->scaledIndikatorWidth()), 300);
        entryMenu = new QMenu;
        // The style item is the sheet's own; its submenu is filled when the entry menu announces
        // that it is about to show.
        entryMenu->addAction(sheet->styleMenuItem());
        sheet->setEntryMenu(entryMenu);
        // The tests address columns 0 to 2 directly.
        ASSERT_GE(sheet->columnCount(), 3u);
    }

    PLTask* task(int row) const { return document.project()->visibleTasks().at(row).get(); }
    // Looks an item up by command, not by its text. The result is null when the menu lacks the
    // command, so a caller that uses it directly relies on the item being there.
    QAction* item(QMenu* menu, PLCommandId command) const
    {
        for (QAction* action : menu->actions()) {
            if (PLMenuItemInfo::commandId(action) == command)
                return action;
        }
        return nullptr;
    }
    // Asks the sheet's rule without any menu item, so the answer depends only on its current
    // state, such as the selection or the column last clicked.
    bool enabled(PLCommandId command) const { return sheet->validateCommand(command, nullptr); }
    /// The point in the header over a column's middle (a column past the last: beside it).
    QPointF headerPoint(uint64_t column) const
    {
        // PLNotFound takes this branch as well and yields a point 40 to the right of the last
        // column, where no header cell lies.
        if (column >= sheet->columnCount()) {
            const QRectF last = sheet->rectForColumn(sheet->columnCount() - 1);
            return QPointF(last.right() + 40, 5);
        }
        return QPointF(sheet->rectForColumn(column).center().x(), 5);
    }
    QPointF cellPoint(uint64_t row, uint64_t column) const
    {
        return sheet->rectForCellAtIndex(sheet->cellIndexForRow(int64_t(row), int64_t(column))).center();
    }
    // The widget must be a PLContentClientView, since the point is given in document coordinates
    // and has to be converted. The event is sent, not posted, so the menu has already been chosen
    // when this returns.
    void contextClick(QWidget* widget, const QPointF& documentPoint)
    {
        auto* client = dynamic_cast<PLContentClientView*>(widget);
        const QPoint local = client->widgetPointFromDocument(documentPoint).toPoint();
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, widget->mapToGlobal(local));
        QCoreApplication::sendEvent(widget, &event);
    }
    // Finds the first column that has a filter type, or the first that has none. Columns without a
    // description are passed over, and PLNotFound is returned when none fits.
    uint64_t columnWithFilterType(bool filterable) const
    {
        for (uint64_t column = 0; column < sheet->columnCount(); ++column) {
            const auto& description = sheet->headerCells()[column]->columnDescription();
            if (description && (description->filterDataType() != PLFilterDataType::None) == filterable)
                return column;
        }
        return PLNotFound;
    }

    PLDocument document;
    std::unique_ptr<IdTableSheet> sheet;
    QMenu* entryMenu = nullptr;
};

} // namespace

TEST_F(TableViewCommands, TheHeaderMenuFollowsTheClickedColumn)
{
    struct Case
    {
        const char* what;
        uint64_t column;
        bool sort, hideAndEdit;
    };
    // The table may have no column without a filter type, so that case is added only when one is
    // found; a filterable column is required.
    const uint64_t plain = columnWithFilterType(false);
    const uint64_t filterable = columnWithFilterType(true);
    ASSERT_NE(filterable, PLNotFound);
    std::vector<Case> cases {
        { "beside the last column", PLNotFound, false, false },
        { "a filterable column", filterable, true, true },
    };
    if (plain != PLNotFound)
        cases.push_back({ "a column without filter type", plain, false, true });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        contextClick(sheet->tableHeaderView(), headerPoint(c.column));
        ASSERT_EQ(sheet->lastPoppedMenu(), sheet->columnMenu());
        QMenu* menu = sheet->columnMenu();
        EXPECT_EQ(item(menu, PLCommandId::ColumnSortAscending)->isEnabled(), c.sort);
        EXPECT_EQ(item(menu, PLCommandId::ColumnSortDescending)->isEnabled(), c.sort);
        EXPECT_EQ(item(menu, PLCommandId::ColumnHide)->isEnabled(), c.hideAndEdit);
        // Beside the columns the sheet keeps -1 as the clicked column, which is what disables
        // hiding and sorting there.
        EXPECT_EQ(sheet->currentHeaderBtnIndex(), c.column == PLNotFound ? -1 : int64_t(c.column));
        // Fitting stays enabled; beside the columns it changes nothing.
        EXPECT_TRUE(item(menu, PLCommandId::ColumnSetOptimalWidth)->isEnabled());
        menu->hide();
    }
    const uint64_t before = sheet->columnCount();
    contextClick(sheet->tableHeaderView(), headerPoint(PLNotFound));
    item(sheet->columnMenu(), PLCommandId::ColumnSetOptimalWidth)->trigger();
    item(sheet->columnMenu(), PLCommandId::ColumnHide)->trigger();
    // Fitting the width is put off to the next turn of the event loop, so the columns are counted
    // only after it had its chance to run.
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->columnCount(), before);
    sheet->columnMenu()->hide();
}

TEST_F(TableViewCommands, SortingReplacesTheWholeOrderWithOneKeyWithoutUndo)
{
    PLGridViewDisplayConfig* config = sheet->displayConfig();
    // Two keys are set beforehand, so that replacing the order can be told from adding a key to
    // it.
    config->setOrderByColumnNames({ QStringLiteral("PLTaskStart|asc"), QStringLiteral("PLTaskName|desc") });
    const uint64_t column = columnWithFilterType(true);
    const QString identifier = sheet->headerCells()[column]->identifier();
    const int undoSteps = document.undoManager()->undoGroupCount();

    contextClick(sheet->tableHeaderView(), headerPoint(column));
    sheet->performCommand(
        PLCommandId::ColumnSortDescending, item(sheet->columnMenu(), PLCommandId::ColumnSortDescending));
    EXPECT_EQ(config->orderByColumnNames(), QStringList { identifier + QStringLiteral("|desc") });
    // Without a menu item the command still finds its column, because the sheet remembers the one
    // last clicked.
    sheet->performCommand(PLCommandId::ColumnSortAscending, nullptr);
    EXPECT_EQ(config->orderByColumnNames(), QStringList { identifier + QStringLiteral("|asc") });
    sheet->columnMenu()->hide();

    // The corner sorts by the entry-ID column.
    Q_EMIT sheet->cornerMenu()->aboutToShow();
    // The signal alone prepares the corner menu, without opening it on the screen.
    EXPECT_FALSE(item(sheet->cornerMenu(), PLCommandId::ColumnIDSortAscending) == nullptr);
    EXPECT_TRUE(item(sheet->cornerMenu(), PLCommandId::ColumnIDSortDescending)->isEnabled());
    item(sheet->cornerMenu(), PLCommandId::ColumnIDSortDescending)->trigger();
    EXPECT_EQ(config->orderByColumnNames(), QStringList { QStringLiteral("PLTaskId|desc") });
    // The corner's menu acts on no column.
    EXPECT_FALSE(enabled(PLCommandId::ColumnHide));
    // Covers the sorts from the header as well as the one from the corner.
    EXPECT_EQ(document.undoManager()->undoGroupCount(), undoSteps);
}

TEST_F(TableViewCommands, HidingAColumnAndFittingItsWidthOnTheNextTurn)
{
    const uint64_t before = sheet->columnCount();
    // Column 2 moves to index 1 once column 1 is hidden, so its identifier is noted beforehand.
    const QString second = sheet->headerCells()[2]->identifier();
    contextClick(sheet->tableHeaderView(), headerPoint(1));
    item(sheet->columnMenu(), PLCommandId::ColumnHide)->trigger();
    sheet->columnMenu()->hide();
    EXPECT_EQ(sheet->columnCount(), before - 1);
    EXPECT_EQ(sheet->headerCells()[1]->identifier(), second);
    EXPECT_EQ(sheet->currentHeaderBtnIndex(), -1);
    // The clicked column went with it.
    EXPECT_FALSE(enabled(PLCommandId::ColumnHide));

    // A new click is needed, since hiding the column left the sheet with no clicked one.
    contextClick(sheet->tableHeaderView(), headerPoint(1));
    sheet->setColWidth(400, 1);
    // Read back from the sheet instead of assuming 400, so the comparisons use the width it really
    // stores.
    const uint64_t wide = sheet->getColWidth(1);
    item(sheet->columnMenu(), PLCommandId::ColumnSetOptimalWidth)->trigger();
    sheet->columnMenu()->hide();
    // Deferred: the width changes once the event loop turns.
    EXPECT_EQ(sheet->getColWidth(1), wide);
    QCoreApplication::processEvents();
    EXPECT_LT(sheet->getColWidth(1), wide);
}

TEST_F(TableViewCommands, TheRowMenuSelectsAnUnselectedRowAndNeverOpensBelowTheRows)
{
    sheet->selectRowsForTest(PLIndexSet({ 1, 2, 3 }));
    // On a selected row the multiple selection stays.
    contextClick(sheet.get(), cellPoint(2, 1));
    EXPECT_EQ(sheet->lastPoppedMenu(), entryMenu);
    EXPECT_EQ(sheet->selectedEntries().count(), 3u);
    entryMenu->hide();

    // On another row that cell alone is selected.
    contextClick(sheet.get(), cellPoint(0, 2));
    // This is the set holding the single index 0, not an empty set.
    EXPECT_EQ(sheet->selectedEntries(), PLIndexSet(0));
    EXPECT_EQ(sheet->selectedCells(), PLIndexSet(sheet->cellIndexForRow(0, 2)));
    entryMenu->hide();

    // Below the last row: no menu in the grid nor in the strip.
    const QRectF last = sheet->rectForRow(sheet->rowCount() - 1);
    // The x stays within column 1, so only the height places the point outside the rows.
    const QPointF below(cellPoint(0, 1).x(), last.bottom() + 20);
    // Remembered so that a menu popped up by either call below would show as a change.
    QMenu* popped = sheet->lastPoppedMenu();
    EXPECT_EQ(sheet->menuForEvent(below), nullptr);
    EXPECT_EQ(sheet->menuForEventInIndikator(QPointF(5, below.y())), nullptr);
    EXPECT_EQ(sheet->currentRowBtnRow(), PLNotFound);
    EXPECT_EQ(sheet->lastPoppedMenu(), popped);
    // On a row of the strip the entry menu.
    EXPECT_EQ(sheet->menuForEventInIndikator(QPointF(5, cellPoint(3, 0).y())), entryMenu);
    EXPECT_EQ(sheet->currentRowBtnRow(), 3u);
}

TEST_F(TableViewCommands, RowRulesAndASheetOnTheWindowDisablingEverything)
{
    // With nothing selected there is no row to move from or to fit, while fitting all rows needs
    // no selection.
    sheet->selectRowsForTest(PLIndexSet());
    EXPECT_FALSE(enabled(PLCommandId::SelectPriorEntry));
    EXPECT_FALSE(enabled(PLCommandId::SelectNextEntry));
    EXPECT_FALSE(enabled(PLCommandId::FitHeightsOfSelectedRows));
    EXPECT_TRUE(enabled(PLCommandId::FitHeightsOfAllRows));
    sheet->selectRowsForTest(PLIndexSet(0));
    EXPECT_FALSE(enabled(PLCommandId::SelectPriorEntry));
    EXPECT_TRUE(enabled(PLCommandId::SelectNextEntry));
    EXPECT_TRUE(enabled(PLCommandId::FitHeightsOfSelectedRows));
    // The first selected cell counts when no row is selected; the empty rows are rows too.
    sheet->selectCellsForTest(PLIndexSet(sheet->cellIndexForRow(int64_t(sheet->rowCount() - 1), 1)));
    // The cell lies in the last row of the sheet, which may be an empty one below the five tasks,
    // so there is a row above but none below.
    EXPECT_TRUE(enabled(PLCommandId::SelectPriorEntry));
    EXPECT_FALSE(enabled(PLCommandId::SelectNextEntry));
    // The sort sheet sorts the rows of a view with tables; what nobody carries out yet stays disabled.
    EXPECT_TRUE(enabled(PLCommandId::ShowSortSheet));
    EXPECT_FALSE(enabled(PLCommandId::FormatView));

    QWidget window;
    // The dialog blocks only the window it belongs to, so the sheet has to be placed inside that
    // window for its commands to be affected.
    sheet->setParent(&window);
    window.show();
    QDialog dialog(&window);
    // Set before the dialog is shown, because Qt does not apply a change of modality to a visible
    // window.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.show();
    for (PLCommandId command :
        { PLCommandId::SelectPriorEntry, PLCommandId::FitHeightsOfAllRows, PLCommandId::UnselectAll,
            PLCommandId::ColumnSetOptimalWidth, PLCommandId::ColumnIDSortAscending, PLCommandId::EntryChangeStyle })
        EXPECT_FALSE(enabled(command)) << PLCommands::spelling(command).data();
    int beeps = 0;
    sheet->beepSound = [&beeps] { ++beeps; };
    // Performing a command checks its rule again: the refused one beeps once and leaves the
    // selected cell as it was.
    sheet->performCommand(PLCommandId::UnselectAll, nullptr);
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(sheet->selectedCells().isEmpty());
    dialog.hide();
    EXPECT_TRUE(enabled(PLCommandId::UnselectAll));
    sheet->performCommand(PLCommandId::UnselectAll, nullptr);
    EXPECT_TRUE(sheet->selectedCells().isEmpty());
    // Takes the sheet out of the window before the window is destroyed. As a child it would be
    // deleted with the window and then a second time by the unique_ptr of the fixture.
    sheet->setParent(nullptr);
}

TEST_F(TableViewCommands, TheAutomaticStyleForThreeTasksIsThreeUndoableChangesAndOneNotification)
{
    PLProject* project = document.project();
    const QString view = project->currentViewName();
    // A style the submenu offers (the first after the automatic item).
    sheet->selectRowsForTest(PLIndexSet({ 1, 2, 3 }));
    Q_EMIT entryMenu->aboutToShow();
    ASSERT_TRUE(sheet->styleMenuItem()->menu());
    ASSERT_GE(sheet->styleMenuItem()->menu()->actions().size(), 2);
    // Item 0 is the automatic style; the items after it carry the name of their style as
    // represented object.
    const QString custom = PLMenuItemInfo::representedObject(sheet->styleMenuItem()->menu()->actions()[1]).toString();
    ASSERT_FALSE(custom.isEmpty());
    for (int i = 1; i <= 3; ++i)
        task(i)->setCustomStyleName(custom, view, false, false);
    // The undo loop below runs until nothing is left, so clearing here makes it stop at the custom
    // style instead of taking that back too.
    document.undoManager()->removeAllActions();
    sheet->selectRowsForTest(PLIndexSet({ 1, 2, 3 }));

    Q_EMIT entryMenu->aboutToShow();
    // Fetched again after the signal, because the submenu is rebuilt each time and earlier
    // pointers to it or its items may be stale.
    QMenu* styleMenu = sheet->styleMenuItem()->menu();
    ASSERT_TRUE(styleMenu);
    ASSERT_FALSE(styleMenu->actions().isEmpty());
    QAction* automatic = styleMenu->actions().first();
    EXPECT_EQ(automatic->text(), QStringLiteral("Automatic"));
    EXPECT_FALSE(automatic->isChecked());

    // Starts only after the custom styles are set, so it counts just what the automatic item
    // causes: one notification for three tasks.
    NotificationRecorder recorder(PLEntryStyleDidChange, &document);
    automatic->trigger();
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(task(i)->customStyleNameForView(view).isEmpty()) << i;
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_FALSE(project->isMultipleTasks());
    ASSERT_TRUE(document.undoManager()->canUndo());
    // Undoes everything instead of a fixed number of groups, so the test does not depend on how
    // the three changes are grouped.
    while (document.undoManager()->canUndo())
        document.undoManager()->undo();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(task(i)->customStyleNameForView(view), custom) << i;

    // Rebuilt each time: now every selected task has the style, whose item is checked.
    Q_EMIT entryMenu->aboutToShow();
    const QList<QAction*> items = sheet->styleMenuItem()->menu()->actions();
    const auto checked = std::find_if(items.begin(), items.end(), [](QAction* a) { return a->isChecked(); });
    ASSERT_NE(checked, items.end());
    EXPECT_EQ(PLMenuItemInfo::representedObject(*checked).toString(), custom);
}
