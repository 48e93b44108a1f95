/*
 * Checks how a task grid fits its column widths to their contents, shows header tooltips, works
 * out heights and visible rows, adds and removes columns, and stores values through its cells.
 * Every test builds its own plan from a list of task names, which gives a document, a loaded sheet
 * and an empty undo stack. Widths are compared in the column description, the header cell and the
 * sheet, since a fitted width has to reach all three. Some tests post the document's notifications
 * by hand to see how the sheet reacts to them alone.
 */
#include "document/PLDocument.h"
#include "grid/cells/PLCheckBoxGridCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLCoding.h"
#include "platform/PLUndoManager.h"
#include "styles/PLCellStyle.h"
#include "support/TestSheet.h"

#include <gtest/gtest.h>

namespace {

/// A task sheet that records the columns it was asked to scroll into view.
class FitSheet : public TestSheet
{
public:
    using TestSheet::TestSheet;
    // Does not call the base class, so the sheet stays where it is and only the request is kept.
    void scrollColumnToVisible(uint64_t column) override { scrolledColumns.push_back(column); }
    std::vector<uint64_t> scrolledColumns;
};

// A document with one task per name and a sheet showing them. The document is declared first
// because the sheet points to it and has to be destroyed before it.
struct FitPlan
{
    PLDocument document;
    std::unique_ptr<FitSheet> sheet;

    explicit FitPlan(const QStringList& names)
    {
        document.project()->createTasks(int(names.size()), 0);
        int i = 0;
        for (const auto& task : document.project()->visibleTasks()) {
            task->setIsNull(false);
            // value() gives an empty string when the index is past the end of the list, so a
            // surplus task would get an empty name instead of ending in an out-of-range access.
            task->setName(names.value(i++));
        }
        // Built after the tasks have their names, so the first load already measures and shows the
        // final texts.
        sheet = std::make_unique<FitSheet>(&document);
        sheet->reloadData();
        // Comes last, so that neither creating nor naming the tasks leaves a step that the canUndo
        // checks would pick up.
        document.undoManager()->removeAllActions();
    }
    // Looked up at each call, because adding or removing columns shifts the indexes.
    uint64_t nameColumn() const
    {
        return sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    }
    PLColumnDescriptionPtr description(uint64_t column) const
    {
        return sheet->headerCells()[column]->columnDescription();
    }
};

// The widest entry sets the width, which is then held between the column's limits: one-letter
// names end at the minimum, and a name of 300 letters in the middle row ends at the maximum.
TEST(GridColumnFit, FittedWidthsStayBetweenTheColumnsLimits)
{
    const QString longName(300, QLatin1Char('W'));
    struct Case
    {
        const char* name;
        QStringList names;
        bool toMaximum;
    };
    const Case cases[] = {
        { "short names shrink the column to its minimum", { "a", "b", "c" }, false },
        { "a name wider than the maximum stops there", { "a", longName, "c" }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FitPlan plan(c.names);
        const uint64_t name = plan.nameColumn();
        const PLColumnDescriptionPtr description = plan.description(name);
        plan.sheet->fitWidthOfColumnAtIndex(name);
        const int64_t expected = c.toMaximum ? description->maximumWidth() : description->minimumWidth();
        EXPECT_EQ(description->width(), expected);
        // The header cell and the sheet keep widths of their own, so a fit that updated only the
        // description would show up here.
        EXPECT_EQ(int64_t(plan.sheet->headerCells()[name]->width()), expected);
        EXPECT_EQ(int64_t(plan.sheet->getColWidth(name)), expected);
    }
}

// Fits all columns in one call and expects one undo step to cover them, however many of them
// changed.
TEST(GridColumnFit, OneUndoRestoresEveryFittedColumn)
{
    FitPlan plan({ "First task", "Second task with a longer name", "Third" });
    std::vector<int64_t> before;
    for (uint64_t column = 0; column < plan.sheet->columnCount(); ++column)
        before.push_back(plan.description(column)->width());
    plan.sheet->fitColumnWidths();
    PLUndoManager* undo = plan.document.undoManager();
    ASSERT_TRUE(undo->canUndo());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Column Width"));
    int changed = 0;
    // The comparison gives 0 or 1, so the sum counts the changed columns. It has to exceed 1, or a
    // single step for several columns would not have been tested.
    for (uint64_t column = 0; column < plan.sheet->columnCount(); ++column)
        changed += plan.description(column)->width() != before[column];
    EXPECT_GT(changed, 1) << "several columns fitted in one step";
    EXPECT_EQ(plan.description(plan.sheet->columnCount() - 1)->width(), before.back()) << "the last is never fitted";

    undo->undo();
    for (uint64_t column = 0; column < plan.sheet->columnCount(); ++column) {
        EXPECT_EQ(plan.description(column)->width(), before[column]) << column;
        // Shown as a restored width is shown (a standard width as wide as the column's title needs).
        EXPECT_EQ(plan.sheet->getColWidth(column), plan.sheet->shownColumnWidth(*plan.sheet->headerCells()[column]))
            << column;
        // The width on screen may be larger than the stored one, because a column at its standard
        // width grows to fit its title, but it is never smaller.
        EXPECT_GE(int64_t(plan.sheet->getColWidth(column)), before[column]) << column;
    }
    EXPECT_FALSE(undo->canUndo());
    EXPECT_TRUE(undo->canRedo());
}

TEST(GridColumnFit, MeasuringStopsAtTheFirstRowWithoutAnEntry)
{
    FitPlan plan({ "a", QString(300, QLatin1Char('W')) });
    // Row 1 loses its entry: the long name after it is never measured.
    plan.sheet->rowInfos()[1].entry = nullptr;
    const uint64_t name = plan.nameColumn();
    // Only the "a" in row 0 is left to measure, so the result is the minimum, not the maximum that
    // the long name would produce.
    plan.sheet->fitWidthOfColumnAtIndex(name);
    EXPECT_EQ(plan.description(name)->width(), plan.description(name)->minimumWidth());
}

// With nothing to measure, fitting must neither collapse the columns to their minimum nor record
// an empty undo step.
TEST(GridColumnFit, AGridWithoutEntryRowsKeepsItsWidths)
{
    FitPlan plan({});
    ASSERT_EQ(plan.sheet->entryCount(), 0u);
    std::vector<int64_t> before;
    for (uint64_t column = 0; column < plan.sheet->columnCount(); ++column)
        before.push_back(plan.description(column)->width());
    plan.sheet->fitColumnWidths();
    for (uint64_t column = 0; column < plan.sheet->columnCount(); ++column)
        EXPECT_EQ(plan.description(column)->width(), before[column]) << column;
    EXPECT_FALSE(plan.document.undoManager()->canUndo());
}

// A tooltip is expected only when the title is too wide for the column and the header has no room
// for a second line.
TEST(GridColumns, HeaderTooltipsOnlyForLongTitlesInALowHeader)
{
    FitPlan plan({ "a" });
    const uint64_t name = plan.nameColumn();
    const PLColumnDescriptionPtr description = plan.description(name);
    // The turning point lies between 4 and 5 points above this height: with 4 extra the header
    // still counts as one line, with 5 the title can wrap and needs no tooltip.
    const double lowest = plan.sheet->headerStyle()->minimumRowHeight();
    // A width of the user's: a column at its standard width is as wide as its title.
    description->setWidth(description->standardWidth() + 1);
    const QPointF inName = plan.sheet->rectForColumn(name).center();
    const QString longTitle(60, QLatin1Char('W'));
    struct Case
    {
        const char* name;
        QString title;
        double headerHeight;
        bool tooltip;
    };
    const Case cases[] = {
        { "a long title in a one-line header", longTitle, lowest + 4, true },
        { "a header tall enough for a second line", longTitle, lowest + 5, false },
        { "a title that fits", QStringLiteral("N"), lowest + 4, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan.sheet->setHeaderHeight(c.headerHeight);
        description->setTitle(c.title);
        // Tells the sheet which column changed, so that it takes up the new title before the
        // tooltip is asked for.
        plan.document.postNotification(PLColumnsDidChange, { { PLColumnDescriptionKey, codingVariant(description) } });
        EXPECT_EQ(plan.sheet->headerToolTipAtPoint(QPointF(inName.x(), 2)), c.tooltip ? c.title : QString());
    }
}

// Scaled sizes are rounded down and the visible rows follow from the scroll position.
TEST(GridColumns, HeaderHeightAndVisibleRows)
{
    FitPlan plan({ "a", "b", "c", "d", "e", "f" });
    plan.sheet->setScaleFactor(1.5);
    plan.sheet->setHeaderHeight(21);
    // 21 at scale 1.5 is 31.5, shown as 31. The unscaled height must still be exactly 21, where
    // dividing 31 by 1.5 would give about 20.7.
    EXPECT_EQ(plan.sheet->scaledHeaderHeight(), 31.0);
    EXPECT_EQ(plan.sheet->unscaledHeaderHeight(), 21.0);
    EXPECT_EQ(plan.sheet->headerCells()[0]->frame().height(), 31.0);

    plan.sheet->resize(400, 100);
    plan.sheet->setDocumentOrigin(QPointF(0, plan.sheet->rectForRow(3).top()));
    EXPECT_EQ(plan.sheet->firstVisibleRowIndex(), 3u);
    // The view is 100 points high and starts at the top of row 3, so the last visible row is the
    // one 99 points further down.
    EXPECT_EQ(plan.sheet->lastVisibleRowIndex(), plan.sheet->rowIndexAtY(plan.sheet->rectForRow(3).top() + 99));

    FitPlan empty({});
    empty.sheet->rowInfos().clear();
    // The rows were removed by hand, so the hints derived from them have to be rebuilt before the
    // visible range is asked for.
    empty.sheet->updateRowHints();
    EXPECT_EQ(empty.sheet->firstVisibleRowIndex(), PLNotFound);
    EXPECT_EQ(empty.sheet->lastVisibleRowIndex(), PLNotFound);
}

// Adding a column moves the focus and the selection into it on the focused row, here row 1 and
// column 2, and scrolls to it exactly once.
TEST(GridColumns, AddingHidingAndTheirNotifications)
{
    FitPlan plan({ "a", "b" });
    PLGridViewDisplayConfig* config = plan.sheet->displayConfig();
    const PLColumnDescriptionPtr estimated
        = config->columnDescriptionForColumnWithName(QStringLiteral("PLTaskEstimated"));
    ASSERT_TRUE(estimated);
    plan.sheet->setFocusedRow(1);
    const uint64_t count = plan.sheet->columnCount();
    plan.sheet->addColumn(estimated, 2);
    ASSERT_EQ(plan.sheet->columnCount(), count + 1);
    EXPECT_EQ(plan.sheet->dataCellAtIndex(2)->identifier(), QStringLiteral("PLTaskEstimated"));
    EXPECT_EQ(plan.sheet->selectedCells(), PLIndexSet { plan.sheet->cellIndexForRow(1, 2) });
    EXPECT_EQ(plan.sheet->focusedCell().x, 2);

    // The configuration announced an addition: the new column was scrolled into view, the selection stays.
    EXPECT_EQ(plan.sheet->scrolledColumns, std::vector<uint64_t> { 2 });
    EXPECT_FALSE(plan.sheet->selectedCells().isEmpty());

    // An unknown identifier is answered with false, not treated as an error.
    EXPECT_FALSE(plan.sheet->removeColumnWithIdentifier(QStringLiteral("PLNoSuchColumn")));
    EXPECT_TRUE(plan.sheet->removeColumnWithIdentifier(QStringLiteral("PLTaskEstimated")));
    EXPECT_EQ(plan.sheet->columnCount(), count);
    // A removal announced with its action clears the selection.
    plan.sheet->selectCellsForTest(PLIndexSet { 1 });
    // Posted without removing anything, so the cleared selection can only come from the sheet's
    // reaction to the "delete" action.
    plan.document.postNotification(PLNumberOfColumnsDidChange, { { PLActionKey, QStringLiteral("delete") } });
    EXPECT_TRUE(plan.sheet->selectedCells().isEmpty());
}

// A click in the box has to pass through the cell and the sheet to the task. The cell does not
// name a row itself, so the value goes to the focused one, which is why row 1 is focused before
// the column is added.
TEST(GridColumns, ACheckBoxStoresItsValueThroughTheFocusedCell)
{
    FitPlan plan({ "a", "b" });
    PLGridViewDisplayConfig* config = plan.sheet->displayConfig();
    plan.sheet->setFocusedRow(1);
    plan.sheet->addColumn(config->columnDescriptionForColumnWithName(QStringLiteral("PLTaskEstimated")), 1);
    auto* checkBox = dynamic_cast<PLCheckBoxGridCell*>(plan.sheet->dataCellAtIndex(1));
    ASSERT_NE(checkBox, nullptr);
    const auto* task = static_cast<const PLTask*>(plan.sheet->entryAtIndex(1));
    const bool before = task->estimated();
    // Clears whatever adding the column recorded, so that the undo below takes back the new value
    // and not the column.
    plan.document.undoManager()->removeAllActions();

    // The cell as the grid prepared it for the focused row: a click in its box stores the toggled value.
    const QRectF cell = plan.sheet->rectForCellAtRow(1, 1);
    checkBox->setObjectValue(before);
    checkBox->setIsEmpty(false);
    checkBox->setIsPastLastData(false);
    // The click is aimed at the centre of the box itself, worked out from the cell's rectangle,
    // since the box fills only part of the cell.
    ASSERT_TRUE(checkBox->trackMouse(checkBox->buttonRectForCellRect(cell).center(), cell));
    EXPECT_EQ(task->estimated(), !before);
    ASSERT_TRUE(plan.document.undoManager()->canUndo());
    plan.document.undoManager()->undo();
    EXPECT_EQ(task->estimated(), before);
}

// A value written below the last task must not create one, while the same call on row 0 renames
// the existing task.
TEST(GridColumns, AValueForAnEmptyRowNeedsItsEntriesMadeFirst)
{
    FitPlan plan({ "a" });
    const uint64_t name = plan.nameColumn();
    // The base grid makes no entries: the value for an empty row goes nowhere.
    plan.sheet->setValueForCellAtRow(QStringLiteral("Lost"), 3, name);
    EXPECT_EQ(plan.document.project()->visibleTasks().size(), 1);
    plan.sheet->setValueForCellAtRow(QStringLiteral("Renamed"), 0, name);
    EXPECT_EQ(plan.document.project()->visibleTasks().first()->name(), QStringLiteral("Renamed"));
}

} // namespace
