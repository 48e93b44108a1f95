/*
 * Drives the document window through whole user procedures and checks that the sheet, the model
 * and the inspector agree after each step. Commands go through the window controller, or as real
 * key presses in the night-shift test, and each is followed by a wait for deferred work, since the
 * views catch up later than the model. The helpers turn sheet cells into one string, so a state
 * taken before an action can be compared with the state after it. Rows are looked up by task name
 * again after each change that can move them. Tests on the MPP plan are skipped when the sample
 * folder is not there.
 */
#include "ScreenTestSupport.h"
#include "dialogs/PLNewAssignmentsModel.h"
#include "dialogs/ui/PLCreateMultipleTasksController.h"
#include "dialogs/ui/PLProjectOptionsController.h"
#include "document/PLDocument.h"
#include "exchange/ui/PLTextImportSheetController.h"
#include "foundation/PLDateTime.h"
#include "grid/ui/PLGridView.h"
#include "inspectors/ui/PLEntryInspectorController.h"
#include "inspectors/ui/PLInspectorContainerViewController.h"
#include "inspectors/ui/PLTaskInspectorController.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "mpp/MppTestSupport.h"
#include "platform/PLCommandId.h"
#include "platform/PLError.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/GeneratedPlan.h"
#include "support/TestImages.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

// The steps of faults as a user takes them in the window: tasks imported into a "24 Hours" document and
// linked, and a new task above a finished one of an MPP plan given that one as its child and back.

namespace {

// Grabs the whole screen, not just the window, so open dialogs are in the picture too. A window
// without a screen saves nothing and fails nothing.
void saveScreen(PLDocumentWindow* window, const QString& name)
{
    if (QScreen* screen = window->screen())
        saveTestImage(screen->grabWindow(0).toImage(), name);
}

/// What the sheet's cells of the column show for the named tasks, in row order ("name: text; ...").
std::string shownCells(PLGridView* sheet, const QString& column, const QStringList& names)
{
    QStringList cells;
    const int64_t index = sheet->indexOfColumnWithIdentifier(column);
    // A missing column is reported as text, so a comparison with expected cells fails with the
    // column's name in its message.
    if (index < 0)
        return "no column " + column.toStdString();
    for (uint64_t row = 0; row < sheet->entryCount(); ++row) {
        // An entry that is not a task casts to null and is passed over.
        const auto* task = dynamic_cast<const PLTask*>(sheet->entryAtIndex(row));
        if (task && names.contains(task->name()))
            cells.append(task->name() + QStringLiteral(": ") + sheet->valueForCellAtRow(row, index).toString());
    }
    return cells.join(QStringLiteral("; ")).toStdString();
}

/// The row of the sheet's task of the name, or PLNotFound.
uint64_t rowOfTask(const PLGridView* sheet, const QString& name)
{
    // Counts the rows the sheet shows at the moment, so the result is good only until rows are
    // inserted, hidden or brought back. Of several tasks with the same name the first is taken.
    for (uint64_t row = 0; row < sheet->entryCount(); ++row) {
        const auto* task = dynamic_cast<const PLTask*>(sheet->entryAtIndex(row));
        if (task && task->name() == name)
            return row;
    }
    return PLNotFound;
}

/// The window of the MPP sample with resources, opened through the document controller; null, with a failure,
/// when it does not open.
PLDocumentWindow* openResourceSample(PLDocumentController& controller)
{
    return openWindowForFile(controller, QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp14resource.mpp")));
}

/// The available column of the import sheet with one of the identifiers.
QString availableColumn(const PLTextImportSheetController& sheet, const QStringList& identifiers)
{
    // The sheet's own order decides, not the order of the identifiers: the first field that
    // matches any of them is returned. With no match the result is an empty string.
    for (const PLColumnDescriptionPtr& column : sheet.mapping().plenkoFields()) {
        if (identifiers.contains(column->identifier()))
            return column->identifier();
    }
    return {};
}

/// The inspector first, then the Task Sheet, so that the view's sheet hears of changes after the inspector does;
/// the sheet, or null with a failure.
PLGridView* showInspectorThenTaskSheet(PLDocumentWindow* window)
{
    // The wait between the two steps keeps their order, as the inspector has to be there before
    // the sheet is made. Failures are added by hand because ASSERT macros return without a value
    // and cannot be used in a function that returns a pointer.
    window->controller()->showEntryInspector();
    if (auto shown = waitForDeferredWork("the inspector shows"); !shown) {
        ADD_FAILURE() << shown.message();
        return nullptr;
    }
    window->controller()->onViewEntryClicked(QStringLiteral("PLTaskSheet"));
    if (auto shown = waitForDeferredWork("the task sheet shows"); !shown) {
        ADD_FAILURE() << shown.message();
        return nullptr;
    }
    return sheetOf(window);
}

} // namespace

// New document of the "24 Hours" template, File ▸ Import ▸ Import Tasks… of "P," / "T1,2d" / "T2,5d" / "T3,3d"
// with name and duration mapped by hand, select all, Task ▸ Link Tasks: the durations stay 2, 5 and 3 days.
TEST(ImportedTasksOutlineScreen, LinkingImportedManualTasksKeepsTheirDurations)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    // Has to come before the import below, which is expected to bring up this sheet as a child of
    // the window.
    PLTextImportSheetController::install();
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("tasks.csv"));
    // Each line has two fields, name and duration. P has an empty duration and is left out of the
    // cells compared below.
    ASSERT_TRUE(writeFixtureFile(csv, "P,\nT1,2d\nT2,5d\nT3,3d\n"));

    PLDocumentController controller;
    controller.newDocumentWithTemplate(PLTemplate24Hours);
    // The new document is waited for with the event loop running; constFirst below needs the list
    // to be filled.
    ASSERT_TRUE(QTest::qWaitFor([&controller] { return controller.documents().size() == 1; }, TestWaitBoundMs));
    PLDocumentWindow* window = controller.windowForDocument(controller.documents().constFirst());
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window, 5000));
    PLProject* project = window->document()->project();
    // The test is about manual tasks. If the template made new tasks in another mode, the steps
    // below would pass or fail for a different reason.
    ASSERT_EQ(project->newTaskMode(), PLTaskMode::Manual);

    window->controller()->importTasksFromPath(csv);
    PLTextImportSheetController* sheet = nullptr;
    // The lambda searches again on each poll and stores what it finds, so once the wait succeeds
    // the pointer is set and the sheet is visible.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (sheet = window->findChild<PLTextImportSheetController*>()) && sheet->isVisible(); },
        TestWaitBoundMs));
    ASSERT_EQ(sheet->mapping().fileFields().size(), 2);
    // File field 0 becomes the name and field 1 the duration. Either identifier of each pair will
    // do, whichever the sheet offers.
    ASSERT_TRUE(sheet->acceptDropOfColumn(
        availableColumn(*sheet, { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskName") }), 0));
    ASSERT_TRUE(sheet->acceptDropOfColumn(
        availableColumn(*sheet, { QStringLiteral("PLTaskDurationString"), QStringLiteral("PLTaskDuration") }), 1));
    sheet->btnOk()->click();
    const QStringList names { "T1", "T2", "T3" };
    PLGridView* tasks = nullptr;
    // The sheet is fetched anew on each poll, so the pointer kept for the later steps is the one
    // in which all three tasks were seen.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!(tasks = sheetOf(window)))
                return false;
            qsizetype shownTasks = 0;
            for (uint64_t row = 0; row < tasks->entryCount(); ++row) {
                const auto* task = dynamic_cast<const PLTask*>(tasks->entryAtIndex(row));
                // The condition covers the null check and the name together, so a row that is not
                // a task adds 0.
                shownTasks += task && names.contains(task->name()) ? 1 : 0;
            }
            return shownTasks == names.size();
        },
        TestWaitBoundMs));
    ASSERT_TRUE(waitForDeferredWork("the imported rows show"));
    const QString duration = QStringLiteral("PLTaskDurationString");
    const std::string imported = shownCells(tasks, duration, names);
    // Checked against literal text, so that the comparison after linking starts from durations
    // known to be right and not merely unchanged.
    ASSERT_EQ(imported, "T1: 2 d; T2: 5 d; T3: 3 d");
    saveScreen(window, QStringLiteral("screen-imported-manual-tasks"));

    // The focus goes to the sheet first, so that Select All means its rows; Link Tasks then works
    // on that selection.
    tasks->setFocus();
    ASSERT_TRUE(window->controller()->performCommand(PLCommandId::SelectAll));
    ASSERT_TRUE(window->controller()->performCommand(PLCommandId::TasksLink));
    ASSERT_TRUE(waitForDeferredWork("the linked rows show"));
    // A chain through T1, T2 and T3 has two links; one that took in P as well would have three.
    EXPECT_EQ(project->links().size(), 2);
    EXPECT_EQ(shownCells(tasks, duration, names), imported);
    saveScreen(window, QStringLiteral("screen-imported-manual-tasks-linked"));
}

// An MPP plan: Insert Task above the finished "Completed Task", named "Write report"; Indent "Completed Task"
// makes "Write report" a 100 % summary; Outdent gives back a task of 0 % with no work, as the tracking table
// shows.
TEST(ImportedTasksOutlineScreen, AnOutdentLeavesTheFormerSummaryWithoutItsChildsProgress)
{
    PL_REQUIRE_X_SERVER();
    if (mppSamplesFolder().isEmpty())
        GTEST_SKIP() << "The MPP samples are not beside the checkout (../shared/mpp-samples); set PLENKO_MPP_SAMPLES.";
    PLViewRegistry::registerStandardViews();
    PLDocumentController controller;
    PLDocumentWindow* window = openResourceSample(controller);
    ASSERT_NE(window, nullptr);
    window->controller()->onViewEntryClicked(QStringLiteral("PLTaskGanttTracking"));
    ASSERT_TRUE(waitForDeferredWork("the tracking Gantt shows"));
    PLGridView* tasks = sheetOf(window);
    ASSERT_NE(tasks, nullptr);
    const auto rowOf = [&](const QString& name) { return rowOfTask(tasks, name); };
    // Replaces the selection with a single row and waits until the window has caught up, because
    // the commands that follow act on the selection. A failed wait is recorded, but the test goes
    // on.
    const auto selectOnly = [&](uint64_t row) {
        tasks->setFocus();
        PLIndexSet rows;
        rows.add(row);
        tasks->selectRowIndexes(rows);
        EXPECT_TRUE(waitForDeferredWork("the row is selected"));
    };
    const uint64_t completedRow = rowOf(QStringLiteral("Completed Task"));
    ASSERT_NE(completedRow, PLNotFound);
    selectOnly(completedRow);
    ASSERT_TRUE(window->controller()->performCommand(QStringLiteral("createNewTask:")));
    ASSERT_TRUE(waitForDeferredWork("the new task shows"));
    // The new task was inserted above the selected one, so it now has that task's former row
    // number and "Completed Task" is one row further down.
    auto* writeReport = dynamic_cast<PLTask*>(tasks->entryAtIndex(completedRow));
    ASSERT_NE(writeReport, nullptr);
    ASSERT_TRUE(writeReport->setValue(QStringLiteral("Write report"), QStringLiteral("PLTaskName"), true, true, {}));
    ASSERT_TRUE(waitForDeferredWork("the name shows"));

    const QStringList names { "Write report", "Completed Task" };
    const QStringList columns { "PLTaskPercentComplete", "PLTaskActualWork" };
    // One line of text per column, each holding both tasks, so one comparison covers percent
    // complete and actual work of parent and child.
    const auto shown = [&] {
        std::string cells;
        for (const QString& column : columns)
            cells += shownCells(tasks, column, names) + "\n";
        return cells;
    };
    // Taken after the task is named, because shownCells finds its rows by name.
    const std::string before = shown();
    saveScreen(window, QStringLiteral("screen-write-report-added"));

    // The row is looked up again, since the remembered number now belongs to "Write report".
    selectOnly(rowOf(QStringLiteral("Completed Task")));
    ASSERT_TRUE(window->controller()->performCommand(PLCommandId::TasksIndent));
    ASSERT_TRUE(waitForDeferredWork("the indented rows show"));
    // Without a summary there is nothing to roll up, and the steps after this would say nothing
    // about an outdent.
    ASSERT_TRUE(writeReport->summary());
    // The one child is finished, so the summary's progress is its 100 %.
    EXPECT_EQ(writeReport->percentComplete(), 100);
    saveScreen(window, QStringLiteral("screen-write-report-summary"));

    selectOnly(rowOf(QStringLiteral("Completed Task")));
    ASSERT_TRUE(window->controller()->performCommand(PLCommandId::TasksOutdent));
    ASSERT_TRUE(waitForDeferredWork("the outdented rows show"));
    ASSERT_FALSE(writeReport->summary());
    // The text holds both tasks, so "Completed Task" must have kept its own progress while "Write
    // report" lost what it had taken over.
    EXPECT_EQ(shown(), before);
    // The model is asked as well as the sheet, and for planned work too, which is not among the
    // compared columns.
    EXPECT_EQ(writeReport->percentComplete(), 0);
    EXPECT_EQ(writeReport->work(), 0);
    EXPECT_EQ(writeReport->actualWork(), 0);
    saveScreen(window, QStringLiteral("screen-write-report-outdented"));
}

// The inspector shows the entry the sheet has selected, at once: after a recurring task is inserted above the
// selected "Completed Task" (the new row selected), and after Project Options changes the hours of a day (the
// durations read anew) and after its undo.
TEST(ImportedTasksOutlineScreen, TheInspectorFollowsInsertedRowsAndChangedOptionsAtOnce)
{
    PL_REQUIRE_X_SERVER();
    if (mppSamplesFolder().isEmpty())
        GTEST_SKIP() << "The MPP samples are not beside the checkout (../shared/mpp-samples); set PLENKO_MPP_SAMPLES.";
    PLViewRegistry::registerStandardViews();
    PLDocumentController controller;
    PLDocumentWindow* window = openResourceSample(controller);
    ASSERT_NE(window, nullptr);
    PLProject* project = window->document()->project();
    PLGridView* tasks = showInspectorThenTaskSheet(window);
    ASSERT_NE(tasks, nullptr);
    // Looked up on each call, because the container page can change its current inspector with the
    // selection. The result is null when the page or the inspector is of another type, which the
    // assertions below catch.
    const auto inspector = [&]() -> PLTaskInspectorController* {
        auto* page = dynamic_cast<PLEntryInspectorController*>(
            window->controller()->inspectorContainerController()->pages().at(1));
        return page ? dynamic_cast<PLTaskInspectorController*>(page->currentInspectorController()) : nullptr;
    };
    // Reads the sheet's selection at the time of the call; an empty selection gives null before
    // firstIndex is asked for.
    const auto selectedTask = [&]() -> PLTask* {
        const PLIndexSet rows = tasks->selectedEntries();
        return rows.isEmpty() ? nullptr : dynamic_cast<PLTask*>(tasks->entryAtIndex(rows.firstIndex()));
    };
    const uint64_t completed = rowOfTask(tasks, QStringLiteral("Completed Task"));
    ASSERT_NE(completed, PLNotFound);
    tasks->setFocus();
    tasks->selectRowIndexes(PLIndexSet(completed));
    ASSERT_TRUE(waitForDeferredWork("the row is selected"));
    ASSERT_NE(inspector(), nullptr);
    ASSERT_EQ(inspector()->nameField()->text(), QStringLiteral("Completed Task"));

    // The count is taken before the command, so that growth shows when the recurring task has been
    // made.
    const qsizetype before = project->tasks().size();
    ASSERT_TRUE(window->controller()->performCommand(PLCommandId::CreateNewRecurringTask));
    PLCreateMultipleTasksController* recurring = nullptr;
    ASSERT_TRUE(keyStepDone([&] {
        recurring = window->findChild<PLCreateMultipleTasksController*>();
        return recurring && recurring->isVisible();
    }));
    // The dialog is accepted as it opens, with nothing typed in.
    recurring->okButton()->click();
    // Any growth will do, so the test does not depend on how many tasks the dialog's defaults
    // produce.
    ASSERT_TRUE(keyStepDone([&] { return project->tasks().size() > before; })) << "the recurring task is made";
    ASSERT_TRUE(waitForDeferredWork("the recurring task shows"));
    ASSERT_NE(selectedTask(), nullptr);
    // The comparison with the inspector proves something only if the selection has left "Completed
    // Task", whose name the inspector showed before.
    EXPECT_NE(selectedTask()->name(), QStringLiteral("Completed Task")) << "the new row is selected";
    ASSERT_NE(inspector(), nullptr);
    EXPECT_EQ(inspector()->nameField()->text(), selectedTask()->name());
    saveScreen(window, QStringLiteral("screen-inspector-after-recurring"));

    // Project Options: 6 hours a day instead of 8. The inspector's duration is the sheet's.
    tasks->selectRowIndexes(PLIndexSet(completed + 1 < tasks->entryCount() ? completed + 1 : completed));
    ASSERT_TRUE(waitForDeferredWork("another row is selected"));
    const int64_t durationColumn = tasks->indexOfColumnWithIdentifier(QStringLiteral("PLTaskDurationString"));
    // Gives an empty string when there is no column or no selection. The check that follows rules
    // that out, as two empty texts would otherwise count as equal.
    const auto sheetDuration = [&] {
        const PLIndexSet rows = tasks->selectedEntries();
        return durationColumn < 0 || rows.isEmpty()
            ? QString()
            : tasks->valueForCellAtRow(rows.firstIndex(), durationColumn).toString();
    };
    ASSERT_FALSE(sheetDuration().isEmpty());
    ASSERT_EQ(inspector()->durationField()->text(), sheetDuration());
    ASSERT_TRUE(window->controller()->performCommand(PLCommandId::ShowProjectOptions));
    PLProjectOptionsController* options = nullptr;
    ASSERT_TRUE(keyStepDone([&] {
        options = window->findChild<PLProjectOptionsController*>();
        return options && options->isVisible();
    }));
    // Kept for two uses: the changed option must give another text, and the undo must bring this
    // one back.
    const QString durationBefore = sheetDuration();
    options->hoursPerDayField()->setText(QStringLiteral("6"));
    options->okButton()->click();
    // 6 hours are 360 minutes. The model is waited for first, then the views, whose texts are
    // compared below.
    ASSERT_TRUE(keyStepDone([&] { return project->minutesPerDay() == 360; }));
    ASSERT_TRUE(waitForDeferredWork("the durations show anew"));
    // The same minutes read as another number of days: 480 minutes are one day of 8 hours, but one
    // and a third of 6 hours.
    EXPECT_NE(sheetDuration(), durationBefore);
    EXPECT_EQ(inspector()->durationField()->text(), sheetDuration());
    // A single undo has to take back the whole dialog: 480 minutes are the 8 hours from before.
    window->document()->undoManager()->undo();
    ASSERT_TRUE(keyStepDone([&] { return project->minutesPerDay() == 480; }));
    ASSERT_TRUE(waitForDeferredWork("the durations show as before"));
    EXPECT_EQ(sheetDuration(), durationBefore);
    EXPECT_EQ(inspector()->durationField()->text(), sheetDuration());
    // Resets the change count before closing, so that the edits left in the plan do not make it
    // count as changed.
    window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
    controller.closeDocument(window->document());
}

// mpp14resource.mpp: "Write report" inserted above "Completed Task" and given 20 h of Brian Leach (night shift)
// at 50 % as the assign dialog hands them over; Ctrl+I on "Completed Task", then Ctrl+Shift+I: Brian's
// assignment keeps its 20 h, 2,000 $ and 0 %, and the sheet offers no alternatives to a duration no one typed.
TEST(ImportedTasksOutlineScreen, IndentAndOutdentKeysBelowANightShiftAssignmentKeepIt)
{
    // Real key presses go to the window that has the keyboard, so this test needs a window
    // manager, where the others make do with an X server.
    PL_REQUIRE_WINDOW_MANAGER();
    if (mppSamplesFolder().isEmpty())
        GTEST_SKIP() << "The MPP samples are not beside the checkout (../shared/mpp-samples); set PLENKO_MPP_SAMPLES.";
    PLViewRegistry::registerStandardViews();
    PLDocumentController controller;
    PLDocumentWindow* window = openResourceSample(controller);
    ASSERT_NE(window, nullptr);
    PLProject* project = window->document()->project();
    PLGridView* tasks = sheetOf(window);
    ASSERT_NE(tasks, nullptr);
    const auto selectOnly = [&](uint64_t row) {
        tasks->setFocus();
        PLIndexSet rows;
        rows.add(row);
        tasks->selectRowIndexes(rows);
        EXPECT_TRUE(waitForDeferredWork("the row is selected"));
    };
    const uint64_t completedRow = rowOfTask(tasks, QStringLiteral("Completed Task"));
    ASSERT_NE(completedRow, PLNotFound);
    selectOnly(completedRow);
    ASSERT_TRUE(window->controller()->performCommand(QStringLiteral("createNewTask:")));
    ASSERT_TRUE(waitForDeferredWork("the new task shows"));
    auto* writeReport = dynamic_cast<PLTask*>(tasks->entryAtIndex(completedRow));
    ASSERT_NE(writeReport, nullptr);
    ASSERT_TRUE(writeReport->setValue(QStringLiteral("Write report"), QStringLiteral("PLTaskName"), true, true, {}));
    {
        // The dialog's model lives in this block alone; the row reference taken from it must not
        // be used after the block.
        PLNewAssignmentsModel dialog(writeReport);
        dialog.initAssignmentsList({ project->resourceWithName(QStringLiteral("Brian Leach")).get() });
        // One resource handed in must give one work row, checked before first() is dereferenced.
        ASSERT_EQ(dialog.rows(PLResourceType::Work).size(), 1);
        PLAssignment& row = *dialog.rows(PLResourceType::Work).first();
        // Units are set before work. At 50 %, 20 h of work take up 40 h of working time.
        ASSERT_TRUE(row.setValue(QStringLiteral("50%"), QStringLiteral("PLAssignmentEditedUnits"), true, false, {}));
        ASSERT_TRUE(row.setValue(QStringLiteral("20h"), QStringLiteral("PLAssignmentEditedWork"), true, false, {}));
        // Carries the edited rows over to the task; the assignment is read from the task itself
        // further down.
        ASSERT_TRUE(dialog.assignResources());
    }
    ASSERT_TRUE(waitForDeferredWork("the assignment shows"));
    ASSERT_EQ(writeReport->assignments().size(), 1);
    // The shared pointer keeps this assignment alive through indent and outdent, and values()
    // reads it without looking it up again.
    const std::shared_ptr<PLAssignment> brian = writeReport->assignments().first();
    // Work is held in minutes, so 1200 reads as 20 h. The remembered change type stands in the
    // same text, so a change to it fails the comparison just as a change to work or cost does.
    const auto values = [&] {
        return QStringLiteral("%1 h, %2 $, %3 %, remembered change %4")
            .arg(brian->work() / 60)
            .arg(brian->cost())
            .arg(brian->percentWorkComplete())
            .arg(project->lastAssignmentChangeType())
            .toStdString();
    };
    const QStringList names { "Write report" };
    const QStringList columns { "PLTaskDurationString", "PLTaskStart", "PLTaskFinish", "PLTaskResourceNames" };
    const auto shown = [&] {
        std::string cells;
        for (const QString& column : columns)
            cells += shownCells(tasks, column, names) + "\n";
        return cells;
    };
    // The starting point is fixed with literal values; the same text is expected after the
    // outdent.
    ASSERT_EQ(values(), "20 h, 2000 $, 0 %, remembered change 0");
    const std::string before = shown();
    saveScreen(window, QStringLiteral("screen-night-shift-assigned"));

    // Keys pressed before the window has the keyboard would not reach it.
    ASSERT_TRUE(waitForKeyboard(window));
    selectOnly(rowOfTask(tasks, QStringLiteral("Completed Task")));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+i") }));
    // A key press arrives through the display some time after it is sent, so the model is polled
    // for the result.
    ASSERT_TRUE(keyStepDone([&] { return writeReport->summary(); })) << "Ctrl+I made no summary";
    ASSERT_TRUE(waitForDeferredWork("the indented rows show"));
    saveScreen(window, QStringLiteral("screen-night-shift-indented"));
    // Nothing is selected again between the two shortcuts: the indent has to leave "Completed
    // Task" selected, or the outdent would act on another row.
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+shift+i") }));
    ASSERT_TRUE(keyStepDone([&] { return !writeReport->summary(); })) << "Ctrl+Shift+I left the summary";
    ASSERT_TRUE(waitForDeferredWork("the outdented rows show"));
    EXPECT_EQ(values(), "20 h, 2000 $, 0 %, remembered change 0");
    // The assignment was checked above; this covers what the sheet shows of the task: duration,
    // start, finish and resource names.
    EXPECT_EQ(shown(), before);
    saveScreen(window, QStringLiteral("screen-night-shift-outdented"));
}

// Update Project of a sheet that shows incomplete tasks only, and its Undo: the rows the update hides above the
// selected task, and the rows the Undo brings back, move it, and the selection stays on it with the inspector
// showing it. The selection kept the row's place instead and the inspector the task it had read, so the two
// showed different tasks.
TEST(ImportedTasksOutlineScreen, TheSelectionAndTheInspectorStayOnTheTaskThroughUpdateProjectAndItsUndo)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Chain.plp6"));
    {
        // The plan is written by a document that is gone when the block ends, so the window below
        // works with what was read from the file.
        PLDocument written;
        PLProject& plan = *written.project();
        plan.setStartDate(dateTimeFromYearMonthDay(2026, 12, 1) + 480);
        // Makes 30 tasks named from C0 on; 3 * 480 is three days of 480 minutes.
        fillTaskChain(plan, 30, 3 * 480);
        PLError error;
        ASSERT_TRUE(written.writeToFile(file, &error));
    }
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    PLProject* project = window->document()->project();
    PLGridView* tasks = showInspectorThenTaskSheet(window);
    ASSERT_NE(tasks, nullptr);
    // Set after the Task Sheet is shown, because the filter belongs to the project's current
    // configuration.
    project->currentConfig()->setCurrentFilterName(QStringLiteral("PLTaskFilterNotCompleted"));
    ASSERT_TRUE(waitForDeferredWork("the filter applies"));
    const QString chosen = QStringLiteral("C14");
    // The expected pair: the task selected in the sheet, then the one named in the inspector.
    const auto both = std::pair(chosen.toStdString(), chosen.toStdString());
    const uint64_t row = rowOfTask(tasks, chosen);
    // Names count from C0, so C14 is in row 14 as long as the filter hides nothing, and no task is
    // complete yet.
    ASSERT_EQ(row, 14u);
    tasks->setFocus();
    tasks->selectRowIndexes(PLIndexSet(row));
    ASSERT_TRUE(waitForDeferredWork("the row is selected"));
    // Reads sheet and inspector together, so a failure prints both names side by side. A missing
    // selection or inspector gives an empty name, which does not match.
    const auto shownTasks = [&] {
        auto* page = dynamic_cast<PLEntryInspectorController*>(
            window->controller()->inspectorContainerController()->pages().at(1));
        auto* inspector = page ? dynamic_cast<PLTaskInspectorController*>(page->currentInspectorController()) : nullptr;
        const PLIndexSet rows = tasks->selectedEntries();
        const auto* selected
            = rows.isEmpty() ? nullptr : dynamic_cast<const PLTask*>(tasks->entryAtIndex(rows.firstIndex()));
        return std::pair<std::string, std::string>((selected ? selected->name() : QString()).toStdString(),
            (inspector ? inspector->nameField()->text() : QString()).toStdString());
    };
    ASSERT_EQ(shownTasks(), both);

    // Work complete through the finish of the tenth task: the first ten leave the sheet.
    PLDateTime through = PLNoDate;
    // Searches the project's tasks and not the sheet's rows, so the filter has no bearing on what
    // is found.
    for (const auto& task : project->tasks()) {
        if (task->name() == QStringLiteral("C9"))
            through = task->finish();
    }
    // Stops here if C9 was not found, before the update runs with no date.
    ASSERT_NE(through, PLNoDate);
    project->updateCompleteThrough(through, {});
    ASSERT_TRUE(waitForDeferredWork("the update shows"));
    // With C0 to C9 hidden, C14 moves from row 14 to row 4. The check asks only for a lower row:
    // had nothing moved, the selection could stay right by keeping its row number.
    ASSERT_LT(rowOfTask(tasks, chosen), row) << "rows above the task left the sheet";
    EXPECT_EQ(shownTasks(), both) << "after the update";

    window->document()->undoManager()->undo();
    ASSERT_TRUE(waitForDeferredWork("the undo shows"));
    // The hidden rows are back above the task, so a selection that had kept its row number would
    // now be on a different task.
    ASSERT_EQ(rowOfTask(tasks, chosen), row);
    EXPECT_EQ(shownTasks(), both) << "after the undo";
    saveScreen(window, QStringLiteral("screen-update-project-undone"));
    window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
}
