/*
 * Drives a task sheet over a small document and checks its rows, the row that new tasks go to,
 * which commands it permits, and its menus, toolbar, folding and notes popover. The tests put a
 * selection straight into the sheet, ask it a question or send it an action, then read back the
 * row table, the project or a recorder standing in for the chart or the host. Sheet and project
 * share state, but rows are rebuilt by a reload, so a test that changes the display settings or
 * adds tasks reloads before it looks at rows. Recorders, toolbars and windows local to a test are
 * detached before it ends, because the fixture's sheet outlives them.
 */
#include "SmallOutline.h"
#include "controls/ui/PLAlternateMenu.h"
#include "controls/ui/PLMiniToolbarView.h"
#include "grid/cells/PLFixedVerticalCell.h"
#include "grid/ui/PLTableViewPartner.h"
#include "inspectors/ui/PLNotesEditController.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLContentClientView.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "support/TaskSheetSetup.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A partner that records every call of the sheet, answering a fixed default row height.
class RecordingPartner : public PLTableViewPartner
{
public:
    // Each recorded call becomes one string of a name and its arguments, so a test can compare a
    // whole reload, order included, with a single list. Changing the wording here breaks those
    // comparisons.
    void setScaleFactor(double scale) override { calls << QStringLiteral("scale %1").arg(scale); }
    double scaleFactor() const override { return 1; }
    double headerHeight() const override { return 40; }
    double scaledHeaderHeight() const override { return 40; }
    // The argument is logged but does not affect the answer, which lets a test tell the height the
    // sheet asked about from the height it then uses.
    double scaledDefaultRowHeightForRowHeight(double rowHeight) override
    {
        calls << QStringLiteral("defaultHeight %1").arg(rowHeight);
        return defaultRowHeight;
    }
    void scrollEntryAtRowIntoView(uint64_t row) override { calls << QStringLiteral("scroll %1").arg(row); }
    int64_t focusedRow() const override { return -1; }
    void tableRowHeightWillChange(PLRowInfo&, uint64_t) override { }
    double scaledRowHeightForRowHeight(double rowHeight, uint64_t) override { return rowHeight; }
    void tableRowHeightDidChange(uint64_t, uint64_t) override { }
    void tableRowHeightChangedFromHeight(uint64_t, uint64_t, double, uint64_t) override { }
    void tableViewSelectionMovedFromRect(const QRectF&, const QRectF&) override { }
    void updateSelectionPath() override { }
    bool needsSelectionPathUpdate() const override { return false; }
    void tableViewWillReloadDataWithCount(uint64_t count) override
    {
        calls << QStringLiteral("willReload %1").arg(count);
    }
    void tableViewDidReloadData() override { calls << QStringLiteral("didReload"); }
    // The cast is unchecked, so the rows reported here must hold tasks or no entry at all. A row
    // without an entry is logged with an empty name.
    void tableDidProcessRowData(PLRowInfo& row, uint64_t index) override
    {
        calls << QStringLiteral("row %1 %2")
                     .arg(index)
                     .arg(row.entry ? static_cast<const PLTask*>(row.entry)->name() : QString());
    }
    void tableViewDidUnselectAll() override { }
    void tableViewDraggingRectChanged(const QRectF&) override { }

    double defaultRowHeight = 31;
    // Grows until a test clears it. The reload test clears it after attaching the partner, so
    // calls made by attaching do not mix with those of the reload.
    QStringList calls;
};

// A host that records which inspector the sheet asks for.
class RecordingHost : public PLContentViewInterface
{
public:
    void setActiveView(PLContentClientView*) override { }
    void selectionDidChange(PLContentClientView*) override { }
    void showInspectorForEntryType(const QString& type) override { inspectors << type; }
    QStringList inspectors;
};

// The sheet with a hand on its selection, as clicks would leave it.
class SheetUnderTest : public PLTasksView
{
public:
    // The document is dereferenced in the body, so it must not be null. The table is set up here,
    // after the base class is complete, while filling the rows is left to a later reloadData().
    explicit SheetUnderTest(PLDocumentInterface* document)
        : PLTasksView(document)
    {
        showEntryTableForTest(*this, *document);
    }
    // Assigns the members directly, so none of the sheet's own selection handling runs. Rows and
    // entries get the same set, and cells and columns are emptied, so that one kind of selection
    // is in force at a time.
    void selectRows(const PLIndexSet& rows)
    {
        m_selectedRows = rows;
        m_selectedEntries = rows;
        m_selectedCells = PLIndexSet();
        m_selectedCols = PLIndexSet();
    }
    // A cell is kept as one index computed from row and column by the sheet itself. The row may
    // lie past the last task, which the insertion test uses to pick an empty row.
    void selectCell(uint64_t row, uint64_t column)
    {
        m_selectedRows = PLIndexSet();
        m_selectedEntries = PLIndexSet();
        m_selectedCols = PLIndexSet();
        m_selectedCells = PLIndexSet(cellIndexForRow(int64_t(row), int64_t(column)));
    }
    void selectColumn(uint64_t column)
    {
        // This has to come first: selectRows() also empties the column set, so calling it after
        // the next line would wipe the column just chosen.
        selectRows(PLIndexSet());
        m_selectedCols = PLIndexSet(column);
    }
};

// Gives each test a fresh document with the rows S, A, B, C, where A and B are children of S, and
// a sheet already reloaded over them.
class TasksView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sheet = std::make_unique<SheetUnderTest>(&document);
        sheet->resize(800, 400);
        // Replaces the audible beep with a counter, so a refused command can be checked by number.
        sheet->beepSound = [this] { ++beeps; };
        sheet->reloadData();
    }

    // Valid for visible tasks only. A child of a folded summary is not in the list, and a failed
    // search, -1 in Qt's lists, would become a huge row number through the cast.
    uint64_t rowOf(const std::shared_ptr<PLTask>& task) const { return uint64_t(project.visibleTasks().indexOf(task)); }
    PLStylePtr normalStyle() const
    {
        return project.styleManager()->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"));
    }

    // The order of these members matters. They are initialised from top to bottom, so the project
    // reference and the outline need the document first and the task pointers need the outline.
    // Destruction runs the other way, so the sheet goes before the document it shows.
    PLDocument document;
    PLProject& project = *document.project();
    SmallOutline outline { document, false };
    std::shared_ptr<PLTask> s = outline.s, a = outline.a, b = outline.b, c = outline.c;
    std::unique_ptr<SheetUnderTest> sheet;
    int beeps = 0;
};

// Looks a title up by its key, so the tests find menu items without repeating the displayed
// wording.
QString text(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
}

} // namespace

TEST(TasksViewEmpty, AProjectWithoutTasksShowsOnlyTheEmptyRows)
{
    PLDocument document;
    SheetUnderTest sheet(&document);
    sheet.reloadData();
    // The sheet adds 100 empty rows after the tasks: 0 tasks give 100 rows here, and the fixture's
    // 4 tasks give 104.
    EXPECT_EQ(sheet.rowCount(), 100u);
    EXPECT_EQ(sheet.entryCount(), 0u);
    EXPECT_EQ(sheet.rowIndexForInsertTasks(), 0u);
    EXPECT_TRUE(document.project()->visibleTasks().isEmpty());
}

// The row strip shows the project's largest ID whole at every zoom (a four-digit ID was cut to "14…" at
// 125 %), in the fonts its rows paint in (a summary's bold one too), and widens when the IDs gain a digit.
TEST(TasksViewIds, TheRowStripShowsTheLargestIdWholeAtEveryZoom)
{
    PLDocument document;
    PLProject& project = *document.project();
    // The largest ID equals the number of tasks here, so 998 tasks keep it at three digits and the
    // two added later take it to 1000.
    ASSERT_TRUE(project.createTasks(998, 0));
    for (const qsizetype row : { 996, 997 })
        project.visibleTasks().at(row)->setValue(
            QStringLiteral("Named"), QStringLiteral("PLTaskName"), false, false, {});
    PLIndexSet rows;
    rows.add(997);
    // Puts row 997 under row 996, which turns 996 into a summary with the bold style. It is the
    // second to last row, 998 - 2 = 996, one of the three that are measured.
    project.indentTasksAtRows(rows);
    SheetUnderTest sheet(&document);
    sheet.reloadData();
    // Eliding returns the text unchanged when it fits, so equality means that nothing was cut. The
    // lambda reads the sheet by reference and therefore measures at whatever zoom and row count
    // are current when it is called.
    const auto fitsWhole = [&](const QString& text) {
        bool fits = true;
        // Takes an ordinary row and the last two. With 998 tasks those are the summary and its
        // child; after two more tasks they are rows 998 and 999, so the summary is no longer among
        // them.
        for (const uint64_t row : { uint64_t(0), sheet.entryCount() - 2, sheet.entryCount() - 1 }) {
            // As the strip paints a row: its style's cell style at the scale, in the strip's width.
            const PLRowInfo& info = sheet.rowInfos().at(row);
            PLFixedVerticalCell cell;
            cell.setCellStyle(info.rowStyle ? info.rowStyle->cellStyle().get() : nullptr);
            cell.setScaleFactor(sheet.scaleFactor());
            // Only the width of the result is used, so the height of 30 has no bearing on the
            // check. The cell takes its own margins off the strip's width before the text is
            // measured.
            const double room = cell.textRectForCellRect(QRectF(0, 0, sheet.scaledIndikatorWidth(), 30)).width();
            const QFont font = cell.displayAttributes()->font;
            fits = fits && QFontMetricsF(font).elidedText(text, Qt::ElideRight, room) == text;
        }
        return fits;
    };
    // Guards the setup: if the indent had not produced a summary, the checks below would pass
    // without ever measuring the bold font.
    ASSERT_TRUE(static_cast<const PLTask*>(sheet.rowInfos().at(sheet.entryCount() - 2).entry)->summary());
    for (const double zoom : { 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0 }) {
        sheet.setScaleFactor(zoom);
        EXPECT_TRUE(fitsWhole(QStringLiteral("998"))) << zoom;
        // Fitting the digits may widen the strip but must not make it narrower than the default
        // width at that zoom, rounded down to whole pixels.
        EXPECT_GE(sheet.scaledIndikatorWidth(), std::floor(PLGridView::DefaultIndikatorWidth * zoom)) << zoom;
    }
    // Two more tasks: ID 1000 at the next reload.
    ASSERT_TRUE(project.createTasks(2, 998));
    sheet.reloadData();
    // The zooms go up and then down, so the width has to be worked out anew each time and not
    // merely grow.
    for (const double zoom : { 1.25, 4.0, 0.5 }) {
        sheet.setScaleFactor(zoom);
        EXPECT_TRUE(fitsWhole(QStringLiteral("1000"))) << zoom;
    }
}

TEST_F(TasksView, ReloadWithoutPartnerTakesTheTableHeights)
{
    ASSERT_EQ(sheet->entryCount(), 4u);
    ASSERT_EQ(sheet->rowCount(), 104u);
    const PLStylePtr normal = normalStyle();
    EXPECT_EQ(sheet->defaultRowHeight(), PLCappedRowHeight(normal->minimumTableRowHeight()));
    const auto& rows = sheet->rowInfos();
    uint64_t y = 0;
    for (uint64_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // The empty rows share the index after the last task.
        EXPECT_EQ(rows[i].rowIndex, std::min<uint64_t>(i, 4));
        // Rows are stacked without gaps, each followed by one line. With heights h0 and h1 and
        // line width w, row 2 starts at h0 + w + h1 + w.
        EXPECT_EQ(rows[i].rowOriginY, y);
        EXPECT_FALSE(rows[i].isBarViewVisible);
        y += rows[i].scaledRowHeight + sheet->horizontalLineWidth();
    }
    EXPECT_EQ(rows[0].entry, s.get());
    EXPECT_EQ(rows[3].entry, c.get());
    for (uint64_t i = 0; i < 4; ++i) {
        const auto* task = static_cast<const PLTask*>(rows[i].entry);
        EXPECT_EQ(rows[i].isManualScheduled, task->taskMode() == PLTaskMode::Manual);
    }
    EXPECT_TRUE(rows[4].isEmpty);
    EXPECT_EQ(rows[4].entry, nullptr);
    EXPECT_EQ(rows[50].scaledRowHeight, uint64_t(sheet->scaledDefaultRowHeight()));
    EXPECT_EQ(rows[50].rowHeight, rows[50].minimumTableRowHeight());
}

TEST_F(TasksView, ReloadWithPartnerTellsItEveryRowAndTakesItsRowHeight)
{
    RecordingPartner partner;
    // Row 2 is selected before the reload because that row is what the sheet asks the partner to
    // scroll to at the end.
    sheet->selectRows(PLIndexSet(2));
    sheet->setPartnerView(&partner);
    partner.calls.clear();
    sheet->reloadData();

    const PLStylePtr normal = normalStyle();
    EXPECT_EQ(sheet->defaultRowHeight(), PLCappedRowHeight(normal->minimumRowHeight()));
    // The order is part of the contract: the count comes first, then the default height, then the
    // rows, then the end of the reload, and the scroll last. Only the 4 tasks are counted and
    // reported, not the 100 empty rows.
    EXPECT_EQ(partner.calls,
        QStringList({ QStringLiteral("willReload 4"),
            QStringLiteral("defaultHeight %1").arg(std::ceil(double(sheet->defaultRowHeight()))),
            QStringLiteral("row 0 S"), QStringLiteral("row 1 A"), QStringLiteral("row 2 B"), QStringLiteral("row 3 C"),
            QStringLiteral("didReload"), QStringLiteral("scroll 2") }));
    // The chart's answer is the height of the empty rows.
    EXPECT_EQ(sheet->rowInfos()[10].scaledRowHeight, 31u);
    // SetUp had already reloaded the sheet without a partner, and that did not use up the one
    // scroll.
    EXPECT_TRUE(sheet->firstReloadDone());

    // Only the first reload scrolls the chart.
    partner.calls.clear();
    sheet->reloadData();
    EXPECT_FALSE(partner.calls.contains(QStringLiteral("scroll 2")));
    EXPECT_EQ(partner.calls.last(), QStringLiteral("didReload"));
    // The partner lives on this test's stack while the sheet lives in the fixture, so it must be
    // detached before it goes out of scope.
    sheet->setPartnerView(nullptr);
}

TEST_F(TasksView, RowForInsertedTasks)
{
    // The last selected entry row.
    sheet->selectRows(PLIndexSet(1));
    EXPECT_EQ(sheet->rowIndexForInsertTasks(), 1u);
    // The row of the first selected cell.
    sheet->selectCell(2, 1);
    EXPECT_EQ(sheet->rowIndexForInsertTasks(), 2u);
    // Nothing selected: after the tasks.
    sheet->selectRows(PLIndexSet());
    EXPECT_EQ(sheet->rowIndexForInsertTasks(), 4u);

    // A cell in the fifth empty row of four tasks: the gap is filled first.
    sheet->selectCell(8, 0);
    // Asking for the row changes the project. Row 8 lies beyond 4 tasks, so null tasks are made
    // for rows 4 to 7, which gives 4 + 4 = 8 tasks, and 8 is then a valid place to insert.
    EXPECT_EQ(sheet->rowIndexForInsertTasks(), 8u);
    EXPECT_EQ(project.visibleTasks().size(), 8);
    EXPECT_TRUE(project.visibleTasks().at(4)->isNull());
    EXPECT_EQ(project.visibleTasks().at(3), c);
}

TEST_F(TasksView, RowForInsertedTasksIsNeverTheSummaryRow)
{
    // The setting alone does not change the rows: the filter has to be applied and the sheet
    // reloaded before row 0 holds the project's own task.
    sheet->displayConfig()->setShowsProjectSummary(true);
    project.applyTaskFilter();
    sheet->reloadData();
    ASSERT_EQ(sheet->rowInfos()[0].entry, project.projectTask().get());
    sheet->selectRows(PLIndexSet(0));
    EXPECT_EQ(sheet->rowIndexForInsertTasks(), 1u);
    sheet->selectCell(0, 2);
    EXPECT_EQ(sheet->rowIndexForInsertTasks(), 1u);
}

TEST_F(TasksView, SelectedTaskIdsFollowRowsOrTheProjectForColumns)
{
    sheet->selectRows(PLIndexSet(1));
    sheet->selectRows([] {
        PLIndexSet rows;
        rows.add(1);
        rows.add(3);
        // Row 20 is one of the empty rows and has no task, so it adds no ID to the result.
        rows.add(20);
        return rows;
    }());
    PLIndexSet expected;
    expected.add(uint64_t(a->ID()));
    expected.add(uint64_t(c->ID()));
    EXPECT_EQ(sheet->selectedTaskIDs(), expected);

    // No task has the index 7 among four, which shows that with a column selected the project's
    // set is passed on as it is.
    project.setSelectedTaskIndexes(PLIndexSet(7));
    sheet->selectColumn(1);
    EXPECT_EQ(sheet->selectedTaskIDs(), PLIndexSet(7));
}

TEST_F(TasksView, CommandRules)
{
    struct Case
    {
        const char* selector;
        std::vector<std::shared_ptr<PLTask>*> rows;
        bool allowed;
    };
    // A is the first child of S, so it has nothing to be indented under, while B can go under A. A
    // mixed selection is allowed once one of its tasks qualifies, as { a, b } shows for indenting
    // and { a, c } for folding.
    const std::vector<Case> cases = {
        { "cut:", { &a }, false },
        { "deleteItem:", {}, false },
        { "deleteItem:", { &a, &c }, true },
        // Indent needs another task between the task and its parent.
        { "tasksIndent:", { &s }, false },
        { "tasksIndent:", { &a }, false },
        { "tasksIndent:", { &b }, true },
        { "tasksIndent:", { &a, &b }, true },
        { "tasksOutdent:", { &s }, false },
        { "tasksOutdent:", { &a }, true },
        { "tasksOutdent:", { &c, &a }, true },
        // The project refuses a link that exists.
        { "tasksFSLink:", { &a, &b }, false },
        { "tasksLink:", { &a, &b }, false },
        { "tasksFSLink:", { &b, &c }, true },
        { "tasksSSLink:", { &b, &c }, true },
        { "tasksFSLink:", { &c }, false },
        { "tasksUnlink:", { &a }, true },
        { "tasksUnlink:", { &c }, false },
        { "taskSplit:", { &a }, true },
        { "taskSplit:", { &s }, false },
        { "taskSplit:", { &a, &b }, false },
        { "taskRemoveSplits:", { &a }, false },
        { "expandChilds:", { &s }, false },
        { "colapseChilds:", { &s }, true },
        { "colapseChilds:", { &a }, false },
        { "colapseChilds:", { &a, &c }, true },
        { "taskGotoTask:", { &a }, true },
        { "taskGotoTask:", { &a, &b }, false },
        { "taskRemoveResources:", { &a }, false },
        { "taskRemoveResources:", { &a, &b }, true },
        { "taskReplaceResource:", { &a }, false },
        { "clearNotes:", { &a }, false },
        { "entryRemoveTimephasedData:", { &s }, false },
        { "entryRemoveTimephasedData:", { &a }, true },
        { "tasksMoveForwardOneDay:", { &a }, true },
        { "tasksMoveBack:", {}, false },
        { "createNewTask:", {}, true },
    };
    for (const Case& test : cases) {
        PLIndexSet rows;
        QStringList names;
        for (const auto* task : test.rows) {
            rows.add(rowOf(*task));
            names << (*task)->name();
        }
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(test.selector), names.join(u',')).toStdString());
        sheet->selectRows(rows);
        // The flag separates a refusal from no opinion: both return false, but only a command the
        // rule knows sets it. It starts as false so that a rule which forgets to set it is caught.
        bool decided = false;
        EXPECT_EQ(sheet->taskCommandRuleAllows(
                      PLCommands::fromSpelling(QString::fromLatin1(test.selector)), nullptr, &decided),
            test.allowed);
        EXPECT_TRUE(decided);
        // The menus show the rule's answer for the commands the sheet carries out; the commands that open a
        // dialog of their own stay disabled, whatever the rule says.
        const PLCommandId command = PLCommands::fromSpelling(QString::fromLatin1(test.selector));
        EXPECT_EQ(sheet->validateCommand(command, nullptr), test.allowed && PLTasksView::isTaskCommandBuilt(command));
    }

    // The sheet opens the shared format window.
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::FormatView, nullptr));

    // Copying is the sheet's own: it needs a row or a column selected.
    sheet->selectRows(PLIndexSet());
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::Copy, nullptr));
    sheet->selectRows(PLIndexSet(rowOf(a)));
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::Copy, nullptr));
    // A column selection alone enables copying.
    sheet->selectColumn(1);
    bool decided = false;
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::Copy, nullptr));
    // A command the sheet leaves to its base is not decided here.
    EXPECT_FALSE(sheet->taskCommandRuleAllows(PLCommandId::SortEntries, nullptr, &decided));
    EXPECT_FALSE(decided);
}

TEST_F(TasksView, PasteRuleReadsTheClipboard)
{
    QMimeData data;
    // The sheet reads the clipboard through this function each time it decides, so text put into
    // the data afterwards is seen without setting it again, and the system clipboard stays out of
    // the test.
    sheet->clipboardData = [&data] { return &data; };
    sheet->selectRows(PLIndexSet(1));
    bool decided = false;
    EXPECT_FALSE(sheet->taskCommandRuleAllows(PLCommandId::Paste, nullptr, &decided));
    data.setText(QStringLiteral("Design\t3d"));
    EXPECT_TRUE(sheet->taskCommandRuleAllows(PLCommandId::Paste, nullptr, &decided));

    QMimeData tasks;
    // The single byte is enough for the rule to allow pasting.
    tasks.setData(QStringLiteral("application/x-plenko.taskPBoardType"), QByteArray("x"));
    sheet->clipboardData = [&tasks] { return &tasks; };
    EXPECT_TRUE(sheet->taskCommandRuleAllows(PLCommandId::Paste, nullptr, &decided));
    // Not onto the summary row.
    sheet->displayConfig()->setShowsProjectSummary(true);
    project.applyTaskFilter();
    sheet->reloadData();
    sheet->selectRows(PLIndexSet(0));
    EXPECT_FALSE(sheet->taskCommandRuleAllows(PLCommandId::Paste, nullptr, &decided));
}

TEST_F(TasksView, NewTaskModeSwitcher)
{
    PLMiniToolbarView toolbar;
    toolbar.resize(900, PLMiniToolbarView::standardHeight());
    // Set before the toolbar is attached, so the first title checked must come from the project's
    // present mode.
    project.setNewTaskMode(PLTaskMode::Manual);
    sheet->setToolbarView(&toolbar);
    PLMiniToolbarButton* switcher = sheet->taskModeSwitcher();
    ASSERT_NE(switcher, nullptr);
    const QString manual = PLTasksView::newTasksTitle(text("PLTaskModeManuallyScheduled"));
    const QString automatic = PLTasksView::newTasksTitle(text("PLTaskModeAutomaticallyScheduled"));
    EXPECT_EQ(manual, QStringLiteral("New Tasks: Manually Scheduled"));
    EXPECT_EQ(switcher->text(), manual);
    EXPECT_EQ(switcher->width(), switcher->sizeHint().width()) << "the whole title shows";

    // Choosing the automatic item.
    QAction* item = switcher->popupMenu()->actions().at(1);
    item->trigger();
    EXPECT_EQ(switcher->text(), automatic);
    EXPECT_EQ(project.newTaskMode(), PLTaskMode::Automatic);

    // A change made elsewhere retitles the switcher.
    project.setNewTaskMode(PLTaskMode::Manual);
    EXPECT_EQ(switcher->text(), manual);
    sheet->setToolbarView(nullptr);
}

TEST_F(TasksView, MiniToolbarButtonsFollowValidation)
{
    PLMiniToolbarView toolbar;
    toolbar.resize(1200, PLMiniToolbarView::standardHeight());
    sheet->setToolbarView(&toolbar);
    QStringList commands;
    int buttons = 0;
    for (const QPointer<QWidget>& item : toolbar.items()) {
        auto* button = dynamic_cast<PLMiniToolbarButton*>(item.data());
        if (!button)
            continue;
        ++buttons;
        // A button that stands for a command carries the command's spelling as its object name. Of
        // the 13 buttons 9 do; the other 4, the gear among them, have no name and stay enabled.
        if (!button->objectName().isEmpty()) {
            commands << button->objectName();
            // None of the task commands is built yet.
            EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        } else {
            EXPECT_TRUE(button->isEnabled());
        }
    }
    EXPECT_EQ(buttons, 13);
    EXPECT_EQ(commands,
        QStringList({ QStringLiteral("tasksIndent:"), QStringLiteral("tasksOutdent:"), QStringLiteral("tasksUnlink:"),
            QStringLiteral("toolbarTaskAssignResources:"), QStringLiteral("taskRemoveResources:"),
            QStringLiteral("taskReplaceResource:"), QStringLiteral("taskGotoTask:"), QStringLiteral("taskSplit:"),
            QStringLiteral("performFindPanelAction:") }));
    // The gear opens the context menu.
    auto* gear = dynamic_cast<PLMiniToolbarButton*>(toolbar.items().last().data());
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->popupMenu(), sheet->entryMenu());

    // A click on a disabled command beeps and changes nothing.
    sheet->performCommand(PLCommandId::TasksIndent, nullptr);
    EXPECT_EQ(beeps, 1);
    sheet->setToolbarView(nullptr);
}

TEST_F(TasksView, ContextMenuShowsAlternatesWhileAltIsHeld)
{
    PLAlternateMenu* menu = sheet->contextMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    // Searches the submenus' actions as well and returns the first with that title, or null, which
    // is why the results are asserted before use.
    const auto find = [&](const QString& title) -> QAction* {
        for (QAction* action : menu->allActions())
            if (action->text() == title)
                return action;
        return nullptr;
    };
    QAction* add = find(text("AddTask"));
    QAction* addBelow = find(text("AddTaskBelow"));
    QAction* pasteBelow = find(text("PasteBelow"));
    ASSERT_TRUE(add && addBelow && pasteBelow);
    EXPECT_EQ(PLAlternateMenu::tagOfAction(addBelow), 1);
    EXPECT_TRUE(PLAlternateMenu::isAlternate(addBelow));
    EXPECT_FALSE(PLAlternateMenu::isAlternate(add));
    EXPECT_TRUE(add->isVisible());
    EXPECT_FALSE(addBelow->isVisible());

    menu->setShowsAlternates(true);
    EXPECT_FALSE(add->isVisible());
    EXPECT_TRUE(addBelow->isVisible());
    EXPECT_TRUE(pasteBelow->isVisible());
    // The alternate of the resource library in the Task submenu follows too.
    QAction* assign = nullptr;
    for (QAction* action : menu->allActions())
        if (action->objectName() == QLatin1String("taskAssignResources:"))
            assign = action;
    ASSERT_NE(assign, nullptr);
    EXPECT_TRUE(assign->isVisible());
    menu->setShowsAlternates(false);
    EXPECT_FALSE(assign->isVisible());

    // Ctrl held in an open submenu shows them in the whole menu: Alt would close a menu on Linux.
    auto* taskMenu = qobject_cast<QMenu*>(assign->parent());
    ASSERT_NE(taskMenu, nullptr);
    // Qt reports the modifiers as they stand just after the event, so the press carries Ctrl and
    // the release carries none.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(taskMenu, &press);
    EXPECT_TRUE(addBelow->isVisible());
    EXPECT_TRUE(assign->isVisible());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(taskMenu, &release);
    EXPECT_FALSE(addBelow->isVisible());

    // Validation enables what the sheet carries out (the recurring sheet too) and keeps the submenus'
    // holders usable.
    sheet->selectRows(PLIndexSet(rowOf(a)));
    menu->validateItems();
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(find(text("AddRecurringTask"))->isEnabled());
    EXPECT_TRUE(find(text("Task"))->isEnabled());
}

TEST_F(TasksView, ArrowClickFoldsASummaryAndDoubleClickAsksForTheInspector)
{
    // Folding S hides A and B, which leaves 4 - 2 = 2 entries with C in row 1. The test does not
    // reload, so the sheet must refresh its rows by itself.
    sheet->didClickInButtonOfCell(nullptr, rowOf(s), 0);
    EXPECT_FALSE(s->isExpanded());
    EXPECT_EQ(sheet->entryCount(), 2u);
    EXPECT_EQ(sheet->rowInfos()[1].entry, c.get());
    sheet->didClickInButtonOfCell(nullptr, rowOf(s), 0);
    EXPECT_TRUE(s->isExpanded());
    EXPECT_EQ(sheet->entryCount(), 4u);
    // Folding is undoable as one step of the project.
    EXPECT_TRUE(document.undoManager()->canUndo());

    RecordingHost host;
    sheet->setContentView(&host);
    sheet->doubleClickedRow(rowOf(a));
    // Row 50 is empty, so it must add nothing to the host's list, which is compared as a whole
    // below.
    sheet->doubleClickedRow(50);
    EXPECT_EQ(host.inspectors, QStringList { QStringLiteral("PLTask") });
    sheet->setContentView(nullptr);
}

TEST_F(TasksView, ADialogOnTheWindowDisablesCommandsAndAnEditOnlyTheEditorsOwn)
{
    const PLCommandId mode = PLCommandId::SetNewTasksMode;
    EXPECT_TRUE(sheet->validateCommand(mode, nullptr));

    // While a cell is edited the editor keeps deleting; copying, pasting and finding follow their rules, and
    // the other commands end the edit when they run.
    const int64_t name = int64_t(sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure")));
    ASSERT_TRUE(sheet->editColumn(name, int64_t(rowOf(a)), nullptr, true));
    EXPECT_TRUE(sheet->validateCommand(mode, nullptr));
    // The row is selected so that copying has something to work on, and so that the refusal to
    // delete comes from the open edit and not from an empty selection.
    sheet->selectRows(PLIndexSet(rowOf(a)));
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::Copy, nullptr));
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::DeleteItem, nullptr));
    sheet->abortEditing();
    EXPECT_TRUE(sheet->validateCommand(mode, nullptr));

    // A window-modal dialog on the sheet's window disables everything.
    QWidget window;
    // The sheet must sit in a window of its own for the dialog to block, since the check concerns
    // the window the sheet belongs to.
    sheet->setParent(&window);
    window.show();
    QDialog dialog(&window);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.show();
    EXPECT_FALSE(sheet->validateCommand(mode, nullptr));
    dialog.hide();
    EXPECT_TRUE(sheet->validateCommand(mode, nullptr));
    // Needed for ownership: a QWidget deletes its children, and the sheet also belongs to the
    // fixture's unique_ptr, so leaving it in the window would delete it twice.
    sheet->setParent(nullptr);
}

TEST_F(TasksView, ADoubleClickOnTheNotesIconEditsTheTasksNotes)
{
    sheet->show();
    ASSERT_TRUE(sheet->onNotesIconDoubleClicked);
    // The controller is shared by the whole program, so the popover is hidden again at the end and
    // no later test finds it open.
    PLNotesEditController* notes = PLNotesEditController::sharedController();
    // Row 99 exists, since the sheet has 104 rows, but it is one of the empty ones.
    sheet->onNotesIconDoubleClicked(QRectF(2, 2, 14, 14), 99);
    EXPECT_FALSE(notes->popoverVisible()) << "a row without a task opens nothing";
    sheet->onNotesIconDoubleClicked(QRectF(2, sheet->rectForRow(rowOf(b)).top() + 2, 14, 14), rowOf(b));
    EXPECT_TRUE(notes->popoverVisible());
    EXPECT_EQ(notes->project(), &project);
    notes->hidePopover();
}
