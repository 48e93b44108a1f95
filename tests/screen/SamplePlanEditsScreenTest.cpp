/*
 * Opens a sample plan in a real window and edits it through commands, dialogs, typed keys and
 * pointer drags, then compares the tasks with values noted before the edit. The fixture opens the
 * file and keeps the controller, window, project and sheet that the tests work on; a derived,
 * parameterised fixture can exchange the sample for another file and reruns one drag under two
 * calendars. Edits reach the sheet and the chart through deferred work, so the tests wait after
 * each such step before they read rows, layouts or labels. Dates are built as a day plus minutes,
 * so 17 * 60 stands for 17:00.
 */
#include "ScreenTestSupport.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLTextView.h"
#include "dialogs/PLNewAssignmentsModel.h"
#include "dialogs/ui/PLAssignmentTableView.h"
#include "dialogs/ui/PLNewAssignmentsController.h"
#include "dialogs/ui/PLUpdateProjectController.h"
#include "document/PLDocument.h"
#include "foundation/PLCalendar.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "mpp/MppTestSupport.h"
#include "platform/PLCommandId.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/TestImages.h"
#include "views/gantt/PLGanttChartLayout.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLDraggingInfoViewController.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Microsoft Project's mpp14resource.mpp in the real window, edited as a user does: Update Project over a
// hammock, material added to a task of a night-shift resource, and the end of that task's bar dragged.

namespace {

// Saves a picture for a person to look at; no result is checked, and without a screen nothing is
// saved.
void saveScreen(PLDocumentWindow* window, const QString& name)
{
    if (QScreen* screen = window->screen())
        saveTestImage(screen->grabWindow(0).toImage(), name);
}

// Returns a copy of the first entry with this name, so later duplicates are ignored. Without a
// match it returns a default-constructed value, which is null for the pointers held in the task
// and resource lists; callers test for that before use.
template <class List> auto named(const List& list, const QString& name)
{
    for (const auto& entry : list) {
        if (entry->name() == name)
            return entry;
    }
    return typename List::value_type();
}

/// The sample in a window of its own; the window's state is not kept past the test.
class SamplePlanEditsScreen : public ::testing::Test
{
protected:
    // A skip or a failed assertion here keeps the test body from running, so the bodies can use
    // the window, project and sheet without checking them again. The registry is filled before the
    // window opens.
    void SetUp() override
    {
        PL_REQUIRE_X_SERVER();
        if (mppSamplesFolder().isEmpty())
            GTEST_SKIP()
                << "The MPP samples are not beside the checkout (../shared/mpp-samples); set PLENKO_MPP_SAMPLES.";
        PLViewRegistry::registerStandardViews();
        controller = std::make_unique<PLDocumentController>();
        window = openWindowForFile(*controller, QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp14resource.mpp")));
        ASSERT_NE(window, nullptr);
        project = window->document()->project();
        sheet = sheetOf(window);
        ASSERT_NE(sheet, nullptr);
    }
    void TearDown() override
    {
        // Runs after a skipped SetUp too, when no window was opened.
        if (window)
            window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
        // The controller goes first and the stored state second, so that state written while the
        // window closes is removed as well.
        controller.reset();
        PLUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("PLDocumentWindowRestorableStates"));
    }

    // Compares by identity, so two tasks with the same name are told apart. The row is valid only
    // until the next insertion or removal, which is why callers ask again after an edit. A task
    // that the sheet does not list gives PLNotFound.
    uint64_t rowOf(const PLTask* task) const
    {
        for (uint64_t row = 0; row < sheet->entryCount(); ++row) {
            if (sheet->entryAtIndex(row) == task)
                return row;
        }
        return PLNotFound;
    }

    /// "Write report" inserted above "Completed Task", five days, Brian Leach (night shift) at 50 % on it, typed
    /// to start on 7 September: it starts with his night, at 23:00.
    PLTask* writeReportOnTheNightShift()
    {
        // Both names are looked up before the first edit, so a null return at this point leaves
        // the plan as it was opened.
        const auto completed = named(project->tasks(), QStringLiteral("Completed Task"));
        const auto brian = named(project->resources(), QStringLiteral("Brian Leach"));
        if (!completed || !brian)
            return nullptr;
        sheet->setFocus();
        sheet->selectRowIndexes(PLIndexSet { rowOf(completed.get()) });
        EXPECT_TRUE(waitForDeferredWork("the row is selected"));
        EXPECT_TRUE(window->controller()->performCommand(QStringLiteral("createNewTask:")));
        EXPECT_TRUE(waitForDeferredWork("the new task shows"));
        // The new task takes the selected row and pushes Completed Task down by one. If that was
        // row 4, it is now row 5, and 5 - 1 finds the new task. The row has to be looked up again
        // here, as the one used for the selection is out of date.
        auto* task = dynamic_cast<PLTask*>(sheet->entryAtIndex(rowOf(completed.get()) - 1));
        if (!task)
            return nullptr;
        EXPECT_TRUE(task->setValue(QStringLiteral("Write report"), QStringLiteral("PLTaskName"), true, true, {}));
        EXPECT_TRUE(task->setValue(QStringLiteral("5d"), QStringLiteral("PLTaskDurationString"), true, true, {}));
        // The model behind the assignment dialog is used without the dialog. The units are set on
        // its row first, and assignResources() then makes the assignment.
        PLNewAssignmentsModel brianRow(task);
        brianRow.initAssignmentsList({ brian.get() });
        EXPECT_TRUE(brianRow.rows(PLResourceType::Work)
                        .at(0)
                        ->setValue(QStringLiteral("50%"), QStringLiteral("PLAssignmentEditedUnits"), true, false, {}));
        EXPECT_TRUE(brianRow.assignResources());
        // The start is set last, once the resource is on the task, so the night shift has its say
        // in it: 8 * 60 asks for 08:00, and the material test below finds the task at 23 * 60,
        // which is 23:00 on the same day.
        EXPECT_TRUE(task->setValue(nsDateFromDateTime(dateTimeFromYearMonthDay(2006, 9, 7) + 8 * 60),
            QStringLiteral("PLTaskStart"), true, true, {}));
        EXPECT_TRUE(waitForDeferredWork("the task is calculated"));
        return task;
    }

    std::unique_ptr<PLDocumentController> controller;
    // Window, project and sheet belong together: a test that opens another file has to set all
    // three, or rowOf() would search the old sheet. They are plain pointers and are not to be used
    // once the controller is reset.
    PLDocumentWindow* window = nullptr;
    PLProject* project = nullptr;
    PLGridView* sheet = nullptr;
};

} // namespace

// A hammock from "Task A" to "Contoured Task" (25 August to 8 September); Project ▸ Update Project, work complete
// through 30 August 17:00, OK: Task A is done, the hammock keeps its span and its own progress.
TEST_F(SamplePlanEditsScreen, UpdateProjectLeavesAHammockToTheTasksThatBoundIt)
{
    const auto taskA = named(project->tasks(), QStringLiteral("Task A"));
    const auto contoured = named(project->tasks(), QStringLiteral("Contoured Task"));
    ASSERT_TRUE(taskA && contoured);
    // The row count as the index puts the hammock at the end of the sheet, where it is picked up
    // below as the last row of the grown list.
    ASSERT_TRUE(project->createHammockTaskWithStartTask(taskA.get(), contoured.get(), sheet->entryCount()));
    ASSERT_TRUE(waitForDeferredWork("the hammock shows"));
    auto* hammock = dynamic_cast<PLTask*>(sheet->entryAtIndex(sheet->entryCount() - 1));
    ASSERT_NE(hammock, nullptr);
    ASSERT_EQ(hammock->taskMode(), PLTaskMode::Hammock);
    // Copies taken before the update, as the expected values afterwards. The two assertions that
    // follow make sure the hammock spans its bounding tasks to begin with.
    const PLDateTime start = hammock->start();
    const PLDateTime finish = hammock->finish();
    const PLDuration duration = hammock->duration();
    ASSERT_EQ(start, taskA->start());
    ASSERT_EQ(finish, contoured->finish());

    ASSERT_TRUE(window->controller()->performCommand(PLCommandId::ShowUpdateProjectSheet));
    PLUpdateProjectController* update = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            // The sheet may not exist yet when the first poll runs, so the pointer is tested
            // before its visibility. The last poll leaves the found sheet in the outer variable.
            update = window->findChild<PLUpdateProjectController*>();
            return update && update->isVisible();
        },
        "Update Project opens"));
    ASSERT_TRUE(waitForWindowShown(update, "the Update Project sheet shows"));
    update->datePicker()->setObjectValue(nsDateFromDateTime(dateTimeFromYearMonthDay(2006, 8, 30) + 17 * 60));
    // The test does not pick this option itself; it depends on the sheet opening with it selected.
    ASSERT_TRUE(update->action1Button()->isChecked());
    ASSERT_TRUE(clickOnDisplay(update->okButton(), update->okButton()->rect().center()));
    ASSERT_TRUE(waitForDeferredWork("the project is updated"));
    saveScreen(window, QStringLiteral("screen-update-project-hammock"));

    // Shows that the update did reach the plan. Without this check, an update that did nothing
    // would pass all the hammock checks below.
    EXPECT_GT(taskA->percentComplete(), 0);
    EXPECT_EQ(hammock->start(), start);
    EXPECT_EQ(hammock->finish(), finish);
    EXPECT_EQ(hammock->duration(), duration);
    EXPECT_EQ(hammock->percentComplete(), 0);
    EXPECT_EQ(hammock->actualDuration(), 0);
}

// Assign Resources on Write report with 5 of Concrete: the dialog proposes the task's own dates for the material,
// and OK leaves the task where Brian's nights put it.
TEST_F(SamplePlanEditsScreen, MaterialAddedToANightShiftTaskTakesItsDates)
{
    PLTask* task = writeReportOnTheNightShift();
    ASSERT_NE(task, nullptr);
    const PLDateTime start = task->start();
    const PLDateTime finish = task->finish();
    const PLDuration duration = task->duration();
    ASSERT_EQ(start, dateTimeFromYearMonthDay(2006, 9, 7) + 23 * 60);
    const auto concrete = named(project->resources(), QStringLiteral("Concrete"));
    ASSERT_TRUE(concrete);

    auto* dialog = PLNewAssignmentsController::showForTask(task, { concrete.get() }, window);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitForWindowShown(dialog, "the assign-resources dialog shows"));
    PLAssignmentTableView* material = dialog->tableForType(PLResourceType::Material);
    ASSERT_EQ(material->entryCount(), 1u);
    const int64_t units = int64_t(material->indexOfColumnWithIdentifier(QStringLiteral("PLAssignmentEditedUnits")));
    ASSERT_GE(units, 0);
    // The quantity goes in through the cell's editor as key presses, and Return ends the edit. The
    // editor is asked for again for each call and not kept in a variable.
    ASSERT_TRUE(material->editColumn(units, 0, nullptr, true));
    QTest::keyClicks(material->currentEditor(), QStringLiteral("5"));
    QTest::keyClick(material->currentEditor(), Qt::Key_Return);
    ASSERT_TRUE(waitForDeferredWork("the typed quantity"));
    // Read while the dialog is still open, since these are the dates it proposes and not yet those
    // of an assignment.
    const auto& row = dialog->model().rows(PLResourceType::Material).at(0);
    EXPECT_EQ(row->dialogValues().defaultStart, start);
    EXPECT_EQ(row->dialogValues().defaultFinish, finish);
    saveScreen(window, QStringLiteral("screen-assign-material-night-shift"));
    ASSERT_TRUE(clickOnDisplay(dialog->okButton(), dialog->okButton()->rect().center()));
    ASSERT_TRUE(waitForDeferredWork("the material is assigned"));

    // Exactly one assignment means that the first one in the list is the one just made, so its
    // dates can be checked below.
    ASSERT_EQ(concrete->assignments().size(), 1);
    EXPECT_EQ(task->start(), start);
    EXPECT_EQ(task->finish(), finish);
    EXPECT_EQ(task->duration(), duration);
    EXPECT_EQ(concrete->assignments().first()->start(), start);
    EXPECT_EQ(concrete->assignments().first()->finish(), finish);
}

// The end of Write report's bar dragged a few days to the right: the popover's finish and duration are what the
// task has after the release.
TEST_F(SamplePlanEditsScreen, AResizedNightShiftTaskEndsWhereThePopoverSaid)
{
    PLTask* task = writeReportOnTheNightShift();
    ASSERT_NE(task, nullptr);
    PLBarView* chart = window->controller()->currentView()->barView();
    ASSERT_NE(chart, nullptr);
    // The pointer is moved on the real display, so the window has to be active and its first
    // layout settled before any position is worked out.
    ASSERT_TRUE(waitUntil([this] { return window->isActiveWindow(); }, "the window manager activates the window"));
    ASSERT_TRUE(waitForDeferredWork("the opening's deferred work"));
    const uint64_t row = rowOf(task);
    ASSERT_NE(row, PLNotFound);
    const PLBarLayout* layout = chart->chartLayout().layoutForRow(row);
    ASSERT_NE(layout, nullptr);
    const double y = chart->chartLayout().barRectForRow(row).center().y();
    // The horizontal position comes from the zone at the bar's end that starts a resize, the
    // vertical one from the middle of the bar. A press elsewhere on the bar would start a
    // different drag.
    const QPoint from = chart->widgetPointFromDocument(QPointF(layout->durationTrackingRect.center().x(), y)).toPoint();
    // Moves the real cursor and then sends the chart a move event for the same point, so code that
    // asks for the cursor position and code that reads the event agree.
    const auto moveTo = [&](const QPoint& point) {
        QCursor::setPos(chart->mapToGlobal(point));
        EXPECT_TRUE(waitForDisplay("the pointer's move"));
        QTest::mouseMove(chart, point);
    };
    // The distance is a whole number of pixels: with columns 25 wide, 3.5 * 25 = 87.5 is cut to
    // 87.
    const QPoint to = from + QPoint(int(3.5 * chart->timelineView()->columnWidth()), 0);
    // Comes from one pixel below, so that the next call is a real change of position and the chart
    // sees the pointer arrive at the press point.
    moveTo(from + QPoint(0, 1));
    moveTo(from);
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, from);
    // A short step with the button held comes before the long one, so the drag is under way when
    // the pointer jumps to its target.
    moveTo(from + QPoint(6, 0));
    moveTo(to);
    ASSERT_TRUE(waitForDeferredWork("the bar's resize"));
    PLDraggingInfoViewController* popover = PLDraggingInfoViewController::sharedController();
    ASSERT_TRUE(popover->isShown());
    // The texts are copied while the button is still down, because the release hides the popover.
    const QString shownStart = popover->lblTaskStart->text();
    const QString shownFinish = popover->lblTaskFinish->text();
    const QString shownDuration = popover->lblTaskDuration->text();
    saveScreen(window, QStringLiteral("screen-night-shift-resize"));
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_TRUE(waitForDeferredWork("the drop of the bar's end"));
    EXPECT_FALSE(popover->isShown());

    // What the popover would show of the task as the drop left it.
    PLDateData dropped;
    dropped.start = task->start();
    dropped.finish = task->finish();
    dropped.duration = task->duration();
    // The final values pass through the same formatting as those shown during the drag, so the
    // comparison is made on texts, to the precision that the labels display.
    popover->updateValuesWithTask(*task, dropped);
    EXPECT_EQ(popover->lblTaskStart->text(), shownStart);
    EXPECT_EQ(popover->lblTaskFinish->text(), shownFinish);
    EXPECT_EQ(popover->lblTaskDuration->text(), shownDuration);
}

namespace {

/// Completed Task of mpp14resource.mpp, and of a file written from the sample after edits (the task on 5 and 6
/// September 2006), as read or once its resource works the night shift.
struct FinishedBarCase
{
    // Relative to the samples folder. The sample's own name means the file that the fixture has
    // already opened.
    const char* file;
    bool nightShift;
};

// Inherits the opening of the sample, so a case for another file starts with the sample's window
// and then switches away from it.
class FinishedBarScreen : public SamplePlanEditsScreen, public ::testing::WithParamInterface<FinishedBarCase>
{
};

} // namespace

// Completed Task (100 %, done by Wade Golden) pressed in the middle of its bar and dragged straight down, as a user
// starts a link: the task stays done and its bar keeps its dates. Once Wade worked the night shift, the drag set the
// task to 33 % (0 % in the file written from the sample) and moved it, its bar no longer where the inspector said.
TEST_P(FinishedBarScreen, ADragDownOnAFinishedBarLeavesItFinished)
{
    if (QLatin1String(GetParam().file) != QLatin1String("mpp14resource.mpp")) {
        const QString path = QDir(mppSamplesFolder()).absoluteFilePath(QLatin1String(GetParam().file));
        if (!QFileInfo::exists(path))
            GTEST_SKIP() << "no reproducer at " << path.toStdString();
        // TearDown clears only the window that is current at the end, so the first document is
        // marked unchanged here, before the pointer to its window is replaced.
        window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
        window = openWindowForFile(*controller, path);
        ASSERT_NE(window, nullptr);
        project = window->document()->project();
        sheet = sheetOf(window);
        ASSERT_NE(sheet, nullptr);
        // Two windows are open from here on, and the pointer and the screen grab need the second
        // one in front.
        window->raise();
        window->activateWindow();
    }
    const auto completed = named(project->tasks(), QStringLiteral("Completed Task"));
    ASSERT_NE(completed, nullptr);
    ASSERT_EQ(completed->percentComplete(), 100);
    if (GetParam().nightShift) {
        const auto wade = named(project->resources(), QStringLiteral("Wade Golden"));
        ASSERT_NE(wade, nullptr);
        const auto night = project->calendarWithName(QStringLiteral("Night Shift"));
        ASSERT_NE(night, nullptr);
        // The calendar is given as its index in the project's list, not as a name or a pointer.
        ASSERT_TRUE(wade->setValue(
            qlonglong(project->indexOfCalendar(night.get())), QStringLiteral("PLResourceCalendar"), true, true, {}));
        ASSERT_TRUE(waitForDeferredWork("the calendar change is shown"));
        ASSERT_EQ(completed->percentComplete(), 100);
    }
    // Noted after the calendar change, which may move the task by itself; what differs later is
    // then due to the drag.
    const PLDateTime start = completed->start();
    const PLDateTime finish = completed->finish();
    const PLDuration duration = completed->duration();
    PLBarView* chart = window->controller()->currentView()->barView();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(waitUntil([this] { return window->isActiveWindow(); }, "the window manager activates the window"));
    ASSERT_TRUE(waitForDeferredWork("the opening's deferred work"));
    const uint64_t row = rowOf(completed.get());
    ASSERT_NE(row, PLNotFound);
    const PLBarLayout* layout = chart->chartLayout().layoutForRow(row);
    ASSERT_NE(layout, nullptr);
    // A copy, because the drag can rebuild the chart's layout. After the drop the row's layout is
    // fetched anew and compared with this one.
    const QRectF bar = layout->barRect;
    const double y = chart->chartLayout().barRectForRow(row).center().y();
    const QPoint from = chart->widgetPointFromDocument(QPointF(bar.center().x(), y)).toPoint();
    const auto moveTo = [&](const QPoint& point) {
        QCursor::setPos(chart->mapToGlobal(point));
        EXPECT_TRUE(waitForDisplay("the pointer's move"));
        QTest::mouseMove(chart, point);
    };
    moveTo(from + QPoint(0, 1));
    moveTo(from);
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, from);
    // The offsets count from the press point and do not add up: the pointer ends 14 below it,
    // which is where the button is released. The horizontal position stays the same throughout.
    for (const int down : { 2, 5, 9, 14 })
        moveTo(from + QPoint(0, down));
    ASSERT_TRUE(waitForDeferredWork("the drag"));
    saveScreen(window, QStringLiteral("screen-finished-bar-drag-down"));
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 14));
    ASSERT_TRUE(waitForDeferredWork("the drop"));

    EXPECT_EQ(completed->percentComplete(), 100);
    EXPECT_EQ(completed->start(), start);
    EXPECT_EQ(completed->finish(), finish);
    EXPECT_EQ(completed->duration(), duration);
    // The bar is drawn where the task's dates are.
    const PLBarLayout* dropped = chart->chartLayout().layoutForRow(row);
    ASSERT_NE(dropped, nullptr);
    EXPECT_DOUBLE_EQ(dropped->barRect.left(), bar.left());
    EXPECT_DOUBLE_EQ(dropped->barRect.right(), bar.right());
    // A bar in one piece has one section or none listed; two or more would mean that the drag had
    // split the task.
    EXPECT_LE(dropped->sectionRects.size(), 1u);
}

// Two files, each with the calendar as read and with the night shift. The cases for the second
// file skip themselves when it is not on the disk.
INSTANTIATE_TEST_SUITE_P(Files, FinishedBarScreen,
    ::testing::Values(FinishedBarCase { "mpp14resource.mpp", false }, FinishedBarCase { "mpp14resource.mpp", true },
        FinishedBarCase { "../reproducers/delete-resource-with-recorded-work.xml", false },
        FinishedBarCase { "../reproducers/delete-resource-with-recorded-work.xml", true }));
