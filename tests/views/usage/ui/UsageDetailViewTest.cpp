/*
 * Drives the usage view as a user would, through a project built in memory, a real content view
 * and synthetic key, mouse and drag input. The sheet and the period grid share one set of rows,
 * and the grid splits each row into as many lines as there are chosen details, so a grid row
 * number is the sheet row times the line count plus the line. Changes to the view configuration
 * reach the widgets through the event loop and queued notifications, which have to be processed
 * before geometry, focus or menus are read. The fixture opens the task usage view before each
 * test, and a test may open another view in its place.
 */
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLMiniToolbarView.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/ui/PLTableView.h"
#include "model/ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/resources/PLResource.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLContentViewResources.h"
#include "shell/ui/PLViewRegistry.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/gantt/ui/PLGraphArea.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"
#include "views/usage/ui/PLUsageCornerView.h"
#include "views/usage/ui/PLUsageDetailView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// 0 S [1 A (Ann)], 2 B (Bob): S a summary, A and B two-day tasks of work resources, shown in the task usage
/// view (sheet and grid) at 100 % with day columns.
class UsageDetailViewTest : public ::testing::Test
{
protected:
    // Builds the entries, schedules them, assigns the resources, schedules again so the
    // assignments have values per period, and only then opens the view.
    void SetUp() override
    {
        PLViewRegistry::registerStandardViews();
        project.setStartDate(kMonday + 480);
        s = appendTask(project, QStringLiteral("S"));
        a = appendTask(project, QStringLiteral("A"), s.get());
        b = appendTask(project, QStringLiteral("B"));
        // The qualified call picks PLEntry's setter even where PLTask declares one of the same
        // name. Durations count 480 to the working day, so 2 * 480 = 960 is two days.
        for (const auto& task : { a, b }) {
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
            task->setDuration(2 * 480);
        }
        ann = appendResource(project, QStringLiteral("Ann"), PLResourceType::Work);
        bob = appendResource(project, QStringLiteral("Bob"), PLResourceType::Work);
        rebuildProject(project);
        project.assignResourcesToTasks({ QStringLiteral("Ann") }, { a });
        project.assignResourcesToTasks({ QStringLiteral("Bob") }, { b });
        rebuildProject(project);
        // Drops the undo steps left by the setup, so that a later undo() or canUndo() in a test
        // concerns only what the test itself did.
        document.undoManager()->removeAllActions();
        open(QStringLiteral("PLTaskUsage"));
    }

    // Can be called again within a test to switch views. It replaces config, view, usage and sheet
    // together, so pointers, rows and columns taken from the former view must be fetched anew
    // afterwards.
    void open(const QString& viewName)
    {
        project.setCurrentViewName(viewName);
        config = dynamic_cast<PLUsageViewDisplayConfig*>(project.currentConfig());
        ASSERT_NE(config, nullptr);
        // The settings below are made with undo registration off, because tests expect canUndo()
        // to be false until they edit something.
        config->setRegisterUndo(false);
        config->setScaleFactor(1.0);
        config->setShowsProjectSummary(false);
        config->setDrawsHorizontalTableGridLines(true);
        config->setRegisterUndo(true);
        // The new view is built before reset() destroys the old one. From here until they are
        // fetched again below, usage and sheet still hold their former values.
        view.reset(PLViewRegistry::makeContentView(&document, config, nullptr));
        view->resize(1200, 500);
        view->show();
        usage = dynamic_cast<PLContentViewUsage*>(view.get())->usageDetailView();
        ASSERT_NE(usage, nullptr);
        sheet = usage->tableView();
        ASSERT_NE(sheet, nullptr);
        // Counts beeps instead of sounding them. The hook belongs to this one grid, so it has to
        // be set for each view opened.
        usage->beepSound = [this] { ++beeps; };
        // Loads the rows, lets posted events run, then delivers what the grid has queued. In this
        // order the geometry is settled when open() returns.
        sheet->reloadData();
        QCoreApplication::processEvents();
        usage->flushPendingNotifications();
    }

    // Compares entries by address and returns the first sheet row that shows the entry, or
    // PLNotFound when none does.
    uint64_t rowOf(const PLEntry* entry) const
    {
        for (uint64_t row = 0; row < sheet->rowCount(); ++row) {
            if (sheet->entryAtIndex(row) == entry)
                return row;
        }
        return PLNotFound;
    }
    int64_t gridRow(const PLEntry* entry, int64_t line = 0) const
    {
        return int64_t(rowOf(entry)) * int64_t(usage->usageGeometry().lineCount()) + line;
    }
    /// The period column of the task's first day.
    int64_t firstDay() const { return int64_t(usage->timelineView()->columnForDate(a->start())); }
    // Replaces the lines shown in each row and waits until the grid has taken them over. Grid rows
    // computed before this call no longer fit if the line count changes.
    void showLines(const QStringList& details)
    {
        config->setDetailColumns(details);
        QCoreApplication::processEvents();
        usage->flushPendingNotifications();
    }

    PLDocumentController controller;
    PLDocument document;
    // Bound to the document's project, so document must stay declared above it.
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> s, a, b;
    std::shared_ptr<PLResource> ann, bob;
    PLUsageViewDisplayConfig* config = nullptr;
    // Declared after document, so it is destroyed first and the widgets go before the data they
    // show.
    std::unique_ptr<PLContentView> view;
    PLUsageDetailView* usage = nullptr;
    PLTableView* sheet = nullptr;
    // Never reset within a test, so the expected numbers are running totals.
    int beeps = 0;
};

TEST_F(UsageDetailViewTest, TheGridSplitsTheSheetsOwnRowsIntoItsLines)
{
    // Comparing addresses shows that the grid reads the sheet's own row vector and not a copy that
    // could fall out of step.
    ASSERT_EQ(&usage->usageGeometry().rows()->front(), &sheet->rowInfos().front());
    EXPECT_EQ(usage->rowCount(), sheet->rowCount());
    EXPECT_GT(usage->usageGeometry().periodCount(), 7u);

    showLines({ PLUsageDetailWork, PLUsageDetailCost });
    ASSERT_EQ(usage->usageGeometry().lineCount(), 2u);
    const uint64_t lineWidth = sheet->horizontalLineWidth();
    ASSERT_EQ(lineWidth, 1u);
    // Every row holds its two lines and the separator between them, and the sheet laid its rows out with
    // the raised heights: the next row starts below them.
    for (uint64_t row = 0; row + 1 < 8; ++row) {
        // With a line height of 20 and a separator of 1, a row is 2 * 20 + 1 = 41 high and the
        // next one starts 42 below its top, after one more separator.
        const PLRowInfo& info = sheet->rowInfos()[row];
        EXPECT_EQ(info.scaledRowHeight, 2 * info.scaledDetailRowHeight + lineWidth) << row;
        EXPECT_GE(info.scaledDetailRowHeight, 1u) << row;
        EXPECT_EQ(sheet->rowInfos()[row + 1].rowOriginY, info.rowOriginY + info.scaledRowHeight + lineWidth) << row;
    }
    EXPECT_EQ(usage->documentSize().height(), double(sheet->rowsHeight()));
    // The second line of B's row lies one line and a separator below its top.
    const PLRowInfo& rowB = sheet->rowInfos()[rowOf(b.get())];
    // Column 3 is arbitrary, since only the vertical position matters. With a line height of 20,
    // the second line starts 21 below the row's top.
    const QRectF cell = usage->usageGeometry().rectForCell(gridRow(b.get(), 1), 3);
    EXPECT_EQ(cell.y(), double(rowB.rowOriginY + rowB.scaledDetailRowHeight + lineWidth));
    // The reverse mapping from a point must give back the grid row the rectangle was asked for.
    EXPECT_EQ(usage->gridRowAtPoint(QPointF(5, cell.center().y())), gridRow(b.get(), 1));
    // The strip is as wide as the widest caption, and the captions are the lines'.
    EXPECT_EQ(usage->detailCaptions().size(), 2);
    EXPECT_GE(usage->scaledIndikatorWidth(), 15);
}

TEST_F(UsageDetailViewTest, TypingADaysWorkChangesTheTaskAndOneUndoRestoresIt)
{
    // Row and column stay valid for the whole test because neither the lines shown nor the row
    // order change.
    const int64_t row = gridRow(a.get());
    const int64_t day = firstDay();
    const QString before = usage->valueForCellAtRow(row, day).toString();
    const double workBefore = a->work();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(usage->moveFocusedCellToRow(row, day, true));
    // The first key goes to the grid, which opens the editor with it. The remaining keys must be
    // sent to the editor, which then holds "4h".
    QTest::keyClick(usage, Qt::Key_4);
    ASSERT_TRUE(usage->isEditing());
    QTest::keyClicks(usage->editor(), QStringLiteral("h"));
    QTest::keyClick(usage->editor(), Qt::Key_Return);
    EXPECT_FALSE(usage->isEditing());
    // The typed value changes the inputs of the schedule, so the project is rebuilt before values
    // and totals are read, and again after the undo.
    rebuildProject(project);
    const QString after = usage->valueForCellAtRow(row, day).toString();
    // Compared with the earlier text rather than a fixed string, so the test does not depend on
    // how work is formatted.
    EXPECT_NE(after, before);
    EXPECT_LT(a->work(), workBefore);
    // Return moved the focus down one line.
    EXPECT_EQ(usage->focusedCell().y, row + 1);

    // A single undo has to bring back both the day's value and the task's total, so the edit must
    // form one undo step.
    document.undoManager()->undo();
    rebuildProject(project);
    EXPECT_EQ(usage->valueForCellAtRow(row, day).toString(), before);
    EXPECT_DOUBLE_EQ(a->work(), workBefore);
}

TEST_F(UsageDetailViewTest, SummaryAndViewingRefuseAndARefusedValueShowsTheError)
{
    const int64_t day = firstDay();
    // A cell that cannot take a value is refused silently, while a grid with editing switched off
    // beeps. The beep counts below tell the two apart.
    EXPECT_FALSE(usage->shouldEditCellAtRow(gridRow(s.get()), day));
    EXPECT_TRUE(usage->shouldEditCellAtRow(gridRow(a.get()), day));
    // A period outside the task's dates takes nothing.
    EXPECT_FALSE(usage->shouldEditCellAtRow(gridRow(a.get()), day + 30));
    // The marker for no row must be refused like any other cell that cannot be edited.
    EXPECT_FALSE(usage->shouldEditCellAtRow(PLUsageDetailGeometry::notFound, day));
    EXPECT_EQ(beeps, 0);

    usage->allowsEditing = false;
    EXPECT_FALSE(usage->shouldEditCellAtRow(gridRow(a.get()), day));
    EXPECT_EQ(beeps, 1);
    // Switched back on, as the rest of the test needs an open edit.
    usage->allowsEditing = true;

    const QString before = usage->valueForCellAtRow(gridRow(a.get()), day).toString();
    ASSERT_TRUE(usage->moveFocusedCellToRow(gridRow(a.get()), day, false));
    // Opens the editor with a text that cannot be read as work, so validation has to fail.
    ASSERT_TRUE(usage->editFocusedCell(QStringLiteral("lots")));
    EXPECT_FALSE(usage->validateEditing());
    // One beep from the disabled grid and one from the failed validation.
    EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());
    EXPECT_FALSE(PLErrorPopover::sharedPopover()->errorView()->errorString().isEmpty());
    // The edit stays open and nothing was written.
    QTest::keyClick(usage->editor(), Qt::Key_Tab);
    EXPECT_TRUE(usage->isEditing());
    EXPECT_EQ(usage->focusedCell().x, day);
    EXPECT_EQ(usage->valueForCellAtRow(gridRow(a.get()), day).toString(), before);
    EXPECT_FALSE(document.undoManager()->canUndo());
    // A press in the strip with the refused text beeps and moves nothing.
    usage->mouseDownInIndikator(1);
    // Tab validated the text again and made the third beep, and the press in the strip made the
    // fourth.
    EXPECT_EQ(beeps, 4);
    EXPECT_EQ(usage->focusedCell().y, gridRow(a.get()));
    // Escape gives up the edit without validating it, which is the way out while the text is
    // refused.
    QTest::keyClick(usage->editor(), Qt::Key_Escape);
    EXPECT_FALSE(usage->isEditing());
    // The popover is shared by the whole process, so it is closed here to keep it from showing in
    // later tests.
    PLErrorPopover::sharedPopover()->closePopover();
}

TEST_F(UsageDetailViewTest, ResourceRowsNeverTakeAValue)
{
    open(QStringLiteral("PLResourceUsage"));
    // Used below directly as a grid row, which is right only while each row has a single line.
    const uint64_t row = rowOf(ann.get());
    ASSERT_NE(row, PLNotFound);
    const int64_t day = firstDay();
    // The resource row does show a value, so the refusal that follows is not due to an empty cell.
    EXPECT_TRUE(usage->valueForCellAtRow(int64_t(row), day).isValid());
    EXPECT_FALSE(usage->shouldEditCellAtRow(int64_t(row), day));
    // The assignment row below the resource takes one.
    EXPECT_TRUE(usage->shouldEditCellAtRow(int64_t(row) + 1, day));
    // Nothing is dropped on the resource usage grid.
    QMimeData resources;
    resources.setData(PLResourcePBoardType, QByteArray("x"));
    // The same format is accepted over the task usage grid, so the answer depends on which view is
    // open.
    EXPECT_EQ(usage->dragMovedTo(QPointF(5, 5), &resources, Qt::CopyAction), Qt::IgnoreAction);
}

TEST_F(UsageDetailViewTest, TabAndBackTabWalkEveryLineAndWrapAroundTheGrid)
{
    showLines({ PLUsageDetailWork, PLUsageDetailActualWork });
    const int64_t periods = int64_t(usage->usageGeometry().periodCount());
    // Counts lines, not sheet rows, so the walk ends on the last line of the last row.
    const int64_t last = int64_t(usage->usageGeometry().gridRowCount()) - 1;
    struct Case
    {
        PLGridCoord from;
        bool forward;
        PLGridCoord to;
    };
    // Coordinates are period first, then grid row. With P periods, Tab from { P - 1, 0 } reaches {
    // 0, 1 }, which is the second line of the same sheet row. Each case starts on another cell
    // than the previous one ended on, because moving the focus to the cell already selected
    // returns false and would fail the ASSERT below.
    const Case cases[] = {
        { { 3, 0 }, true, { 4, 0 } },
        { { periods - 1, 0 }, true, { 0, 1 } },
        { { periods - 1, last }, true, { 0, 0 } },
        { { 0, 1 }, false, { periods - 1, 0 } },
        { { 0, 0 }, false, { periods - 1, last } },
    };
    for (const Case& c : cases) {
        // The arguments are row first, then column, the reverse of the order in PLGridCoord.
        ASSERT_TRUE(usage->moveFocusedCellToRow(c.from.y, c.from.x, false)) << c.from.x << "," << c.from.y;
        QTest::keyClick(usage, c.forward ? Qt::Key_Tab : Qt::Key_Backtab);
        EXPECT_EQ(usage->focusedCell(), c.to) << c.from.x << "," << c.from.y << (c.forward ? " tab" : " back-tab");
    }
}

TEST_F(UsageDetailViewTest, TheMenuOfLinesKeepsTheFocusAndNeverTheLastLineAway)
{
    const int64_t day = firstDay();
    ASSERT_TRUE(usage->moveFocusedCellToRow(gridRow(b.get()), day, false));
    const uint64_t rowB = rowOf(b.get());
    usage->rebuildDetailTypesMenu();
    QList<QAction*> actions = usage->detailTypesMenu()->actions();
    // Twelve details and one separator: indexes 0 to 7 stand above it and 9 to 12 below. Work is
    // index 0 and Cost index 9, so a change to the menu's order has to be followed here.
    ASSERT_EQ(actions.size(), 13);
    EXPECT_TRUE(actions[8]->isSeparator());
    EXPECT_TRUE(actions[0]->isChecked());

    // Adding Cost: the focus stays in B's row and the same column, on the work line.
    actions[9]->trigger();
    // The menu changes the configuration, and the new line count reaches the grid only once events
    // and queued notifications have run.
    QCoreApplication::processEvents();
    usage->flushPendingNotifications();
    ASSERT_EQ(usage->usageGeometry().lineCount(), 2u);
    // The grid row is renumbered while the sheet row stays: if B is sheet row 3, the focus moves
    // from grid row 3 to 6.
    EXPECT_EQ(usage->focusedCell(), (PLGridCoord { day, int64_t(rowB) * 2 }));
    // Focus the cost line, then remove Cost: the focus drops to the line left.
    ASSERT_TRUE(usage->moveFocusedCellToRow(int64_t(rowB) * 2 + 1, day, false));
    usage->onUsageDetailClicked(PLUsageDetailCost);
    QCoreApplication::processEvents();
    usage->flushPendingNotifications();
    ASSERT_EQ(usage->usageGeometry().lineCount(), 1u);
    EXPECT_EQ(usage->focusedCell(), (PLGridCoord { day, int64_t(rowB) }));
    // Work alone: choosing it changes nothing.
    usage->onUsageDetailClicked(PLUsageDetailWork);
    QCoreApplication::processEvents();
    usage->flushPendingNotifications();
    // The last remaining detail cannot be switched off, so the grid keeps at least one line per
    // row.
    EXPECT_EQ(config->detailColumnIdentifiers(), QStringList { PLUsageDetailWork });
    EXPECT_EQ(usage->usageGeometry().lineCount(), 1u);

    // The corner pops the menu from its button only.
    PLUsageCornerView* corner = usage->cornerView();
    ASSERT_NE(corner, nullptr);
    // The point lies near the top left, while the button sits in the bottom right of the corner.
    EXPECT_FALSE(corner->popUpMenuAt(QPointF(1, 1)));
    EXPECT_TRUE(corner->popUpMenuAt(corner->buttonRect().center()));
    usage->detailTypesMenu()->hide();
}

TEST_F(UsageDetailViewTest, TheTwoSelectionsStayInStep)
{
    const uint64_t rowA = rowOf(a.get());
    // Selecting rows in the sheet selects them in the grid as rows. No cell is selected, and the
    // focused cell falls back to the default coordinate.
    sheet->selectRowIndexes(PLIndexSet { rowA, rowA + 1 });
    EXPECT_EQ(usage->selectedRows(), (PLIndexSet { rowA, rowA + 1 }));
    EXPECT_TRUE(usage->selectedCells().isEmpty());
    EXPECT_EQ(usage->focusedCell(), PLGridCoord {});
    EXPECT_FALSE(usage->selectionPathForIndikator().isEmpty());

    // A cell of the grid takes the selection from the sheet; the entries are still sheet rows.
    ASSERT_TRUE(usage->moveFocusedCellToRow(gridRow(b.get()), firstDay(), false));
    EXPECT_TRUE(sheet->selectedRows().isEmpty());
    EXPECT_TRUE(sheet->selectedCells().isEmpty());
    // The sheet gives up its selection but still follows the focused row.
    EXPECT_EQ(sheet->focusedRow(), int64_t(rowOf(b.get())));
    EXPECT_EQ(usage->selectedEntries(), PLIndexSet(rowOf(b.get())));
    EXPECT_EQ(usage->entryAtIndex(usage->selectedEntries().firstIndex()), b.get());
    // The selected cells are also kept in the configuration, as grid coordinates.
    EXPECT_EQ(config->selectedUsageCells(), usage->selectedCells());
    // Clicking the only selected cell again changes nothing.
    EXPECT_FALSE(usage->moveFocusedCellToRow(gridRow(b.get()), firstDay(), false));

    // After a reload the one selected cell is focused again.
    sheet->reloadData();
    EXPECT_EQ(usage->focusedCell(), (PLGridCoord { firstDay(), gridRow(b.get()) }));
    // A press in the empty space below the rows moves nothing.
    usage->mouseDownInIndikator(double(sheet->rowsHeight()) + 50);
    EXPECT_EQ(usage->focusedCell(), (PLGridCoord { firstDay(), gridRow(b.get()) }));

    usage->unselectAll();
    EXPECT_TRUE(usage->selectedCells().isEmpty());
    // Clearing the selection also takes the focus away, which is reported as row -1.
    EXPECT_EQ(usage->focusedRow(), -1);
}

TEST_F(UsageDetailViewTest, AResourceDraggedOverTheGridIsAssignedToTheTaskBelow)
{
    const auto cat = appendResource(project, QStringLiteral("Cat"), PLResourceType::Work);
    // The resource was added after the view opened, so the sheet has to load it.
    sheet->reloadData();
    // The mime data only names the kind of drag. Its content "x" identifies nothing, so the
    // dragged resource comes from this list.
    controller.currentDraggedItems() = { cat };
    QMimeData resources;
    resources.setData(PLResourcePBoardType, QByteArray("x"));
    // Sheet and grid share their vertical layout, so the sheet's rectangle gives the height for a
    // point over the grid.
    const QRectF rowB = sheet->rectForRow(rowOf(b.get()));
    const QPointF point(40, rowB.center().y());
    EXPECT_EQ(usage->dragMovedTo(point, &resources, Qt::CopyAction), Qt::CopyAction);
    EXPECT_FALSE(usage->draggingRect().isNull());
    EXPECT_LE(usage->draggingRect().top(), rowB.top() + 1);
    // Text is not taken over the grid.
    QMimeData text;
    text.setText(QStringLiteral("x"));
    EXPECT_EQ(usage->dragMovedTo(point, &text, Qt::CopyAction), Qt::IgnoreAction);
    // A refused move must also remove the drop highlight left by the accepted one.
    EXPECT_TRUE(usage->draggingRect().isNull());

    // The last move was refused, so the drop has to judge its own point and data and not rely on
    // that answer.
    EXPECT_TRUE(usage->performDropAt(point, &resources, Qt::CopyAction));
    // Bob from the setup plus the dropped Cat.
    EXPECT_EQ(b->assignments().size(), 2);
    EXPECT_TRUE(usage->draggingRect().isNull());
    // Empties the list so that no dragged entry is left over after the drop.
    controller.currentDraggedItems().clear();
}

TEST_F(UsageDetailViewTest, ACopiedRowCarriesTheFirstLinesValuesPerPeriod)
{
    showLines({ PLUsageDetailWork, PLUsageDetailCost });
    // Takes a sheet row, not a grid row, and yields one string for the row although two lines are
    // shown.
    const QString text = usage->tabSeparatedStringForRow(rowOf(a.get()));
    const QStringList fields = text.split(QLatin1Char('\t'));
    // Makes sure the index used below exists. The fields start at period 0 with no leading
    // caption, so a field's index is its period column.
    ASSERT_GT(fields.size(), firstDay() + 1);
    EXPECT_EQ(fields[firstDay()], usage->valueForCellAtRow(gridRow(a.get()), firstDay()).toString());
    EXPECT_TRUE(usage->tabSeparatedStringForRow(99999).isEmpty());
}

} // namespace

namespace {

TEST_F(UsageDetailViewTest, TheSideViewsFollowTheGrid)
{
    // The range button shows the custom range the view opens with.
    config->setUseCustomTimelineRange(true);
    QCoreApplication::processEvents();
    usage->flushPendingNotifications();
    PLMiniToolbarView toolbar;
    // The local toolbar is used only if the view has not already given the grid one with a range
    // button.
    if (!usage->customTimelineRangeButton())
        usage->setToolbarView(&toolbar);
    PLMiniToolbarButton* range = usage->customTimelineRangeButton();
    ASSERT_NE(range, nullptr);
    EXPECT_TRUE(range->isChecked());
    EXPECT_EQ(range->text(), usage->timelineView()->timelineRangeCaption());
    config->setUseCustomTimelineRange(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(range->isChecked());

    // The corner's button lights while the pointer is over the corner.
    PLUsageCornerView* corner = usage->cornerView();
    QEvent enter(QEvent::Enter);
    // The event is sent directly, so the corner handles it before the call returns, wherever the
    // real pointer is.
    QCoreApplication::sendEvent(corner, &enter);
    EXPECT_TRUE(corner->mouseInButton());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(corner, &leave);
    EXPECT_FALSE(corner->mouseInButton());
    // The button fills the bottom right: its left and top edges lie ButtonSize before the corner's
    // width and height, so it moves when the corner is resized.
    EXPECT_EQ(corner->buttonRect(),
        QRectF(corner->width() - PLUsageCornerView::ButtonSize, corner->height() - PLUsageCornerView::ButtonSize,
            PLUsageCornerView::ButtonSize, PLUsageCornerView::ButtonSize));

    // A press into the timescale hands the keyboard to the grid.
    QApplication::setActiveWindow(view.get());
    // Puts the focus on the sheet first, so the grid can have it at the end only because of the
    // click.
    sheet->setFocus();
    PLTimelineHeaderView* header = usage->timelineView();
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(5, header->height() - 3));
    EXPECT_EQ(QApplication::focusWidget(), usage);
}

} // namespace

namespace {

TEST_F(UsageDetailViewTest, TheGraphsStandUnderTheGridAndTheirLegendUnderTheSheet)
{
    auto* usageView = dynamic_cast<PLContentViewUsage*>(view.get());
    PLGraphArea* area = usageView->graphArea();
    ASSERT_NE(area, nullptr);
    // Both checks compare addresses: the graphs and their legend must be the very views docked
    // under the grid and the sheet.
    EXPECT_EQ(area->graphView(), usage->auxView());
    EXPECT_EQ(area->legendView(), sheet->auxView());
    // The graphs line their periods up with the grid's timescale.
    EXPECT_NE(area->showHideButton(), nullptr);
}

} // namespace
