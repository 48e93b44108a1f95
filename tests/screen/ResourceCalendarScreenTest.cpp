/*
 * Opens a sample project in a real window, gives a resource a day off while its calendar sheet is
 * open, and checks that a finished task keeps its recorded values. One snapshot taken before the
 * edit is the measure after OK, after undo and after redo. The undo history is emptied between the
 * snapshot and the edit, so what is undone later comes from the edit.
 */
#include "ScreenTestSupport.h"
#include "calendar_editors/ui/PLEditResourceCalendarController.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "mpp/MppTestSupport.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/TestImages.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds copies of the values, not the task: the task stays the same object throughout, so a
// pointer to it would only compare the task with itself.
struct Recorded
{
    PLDateTime actualStart;
    PLDateTime actualFinish;
    PLDuration duration;
    int64_t percentComplete;
    double actualWork;

    static Recorded of(const PLTask& task)
    {
        // The values fill the fields by position, so this order has to follow the declarations
        // above.
        return { task.actualStart(), task.actualFinish(), task.duration(), task.percentComplete(), task.actualWork() };
    }
};

// Uses EXPECT rather than ASSERT, so one difference does not hide the others.
void expectSame(const Recorded& before, const Recorded& after)
{
    EXPECT_EQ(after.actualStart, before.actualStart);
    EXPECT_EQ(after.actualFinish, before.actualFinish);
    EXPECT_EQ(after.duration, before.duration);
    EXPECT_EQ(after.percentComplete, before.percentComplete);
    EXPECT_EQ(after.actualWork, before.actualWork);
}

// Returns a copy of the first entry with the name, so a duplicate further on is ignored.
template <class List, class Name> auto named(const List& list, const Name& name)
{
    for (const auto& entry : list) {
        if (entry->name() == name)
            return entry;
    }
    // An empty smart pointer when nothing matches, which callers must test. It is spelled as the
    // list's value type because both returns of an auto function must agree.
    return typename List::value_type();
}

} // namespace

// A file of Microsoft Project with a finished task (Wade Golden's "Completed Task", 26 to 29 August 2006) in
// the real window: a day off on the last day of its recorded work, given in Wade's working-time sheet and
// taken with OK, leaves the task as it was recorded; undo and redo keep it so too.
TEST(ResourceCalendarScreen, ADayOffOnRecordedWorkLeavesTheFinishedTaskAsItWas)
{
    PL_REQUIRE_X_SERVER();
    if (mppSamplesFolder().isEmpty())
        GTEST_SKIP() << "The MPP samples are not beside the checkout (../shared/mpp-samples)";
    PLViewRegistry::registerStandardViews();
    auto controller = std::make_unique<PLDocumentController>();
    controller->applicationDidFinishLaunching(
        { QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp14resource.mpp")) });
    ASSERT_TRUE(waitUntil([&] { return controller->documents().size() == 1; }, "the sample opens"));
    PLDocumentWindow* window = controller->windowForDocument(controller->documents().constLast());
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitForOpenedWindow(window, "the window of mpp14resource.mpp"));

    PLDocument* document = window->document();
    PLProject* project = document->project();
    const auto task = named(project->tasks(), QStringLiteral("Completed Task"));
    const auto wade = named(project->resources(), QStringLiteral("Wade Golden"));
    ASSERT_TRUE(task && wade);
    const Recorded before = Recorded::of(*task);
    ASSERT_EQ(before.percentComplete, 100);
    // The time of day is added in minutes: 17 * 60 = 1020 is 17:00, so the recorded work reaches
    // into the day that is taken off below.
    ASSERT_EQ(before.actualFinish, dateTimeFromYearMonthDay(2006, 8, 29) + 17 * 60);
    project->undoManager()->removeAllActions();

    // A QPointer turns null when the sheet is destroyed, which the wait after OK relies on; a
    // plain pointer would dangle there.
    QPointer<PLEditResourceCalendarController> sheet
        = PLEditResourceCalendarController::runModalSheetWithResource(wade.get(), window);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet, 5000));
    // The sheet edits the resource's calendar in place; the exception is the one its exception editor hands
    // over for Tuesday, 29 August.
    PLCalendar* calendar = wade->calendarObject().get();
    auto off = PLCalendarException::createWithCalendar(calendar);
    off->setName(QStringLiteral("Day off"));
    off->setStart(dateTimeFromYearMonthDay(2006, 8, 29));
    off->setFinish(dateTimeFromYearMonthDay(2006, 8, 29));
    calendar->addException(off);
    // Shows that the day off took effect, at 10:00 (600 minutes). Otherwise the comparisons below
    // could pass because nothing had changed.
    ASSERT_FALSE(calendar->isWorkday(dateTimeFromYearMonthDay(2006, 8, 29) + 600));
    QTest::mouseClick(sheet->btnOK(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet || !sheet->isVisible(); }, TestWaitBoundMs));
    QApplication::processEvents();
    saveTestImage(window->screen()->grabWindow(0).toImage(), QStringLiteral("screen-resource-calendar-day-off"));

    expectSame(before, Recorded::of(*task));
    ASSERT_TRUE(project->undoManager()->canUndo());
    project->undoManager()->undo();
    // Asked of the calendar pointer taken before the edit, so undo has to restore that same
    // object.
    EXPECT_TRUE(calendar->isWorkday(dateTimeFromYearMonthDay(2006, 8, 29) + 600));
    expectSame(before, Recorded::of(*task));
    project->undoManager()->redo();
    expectSame(before, Recorded::of(*task));
    document->updateChangeCount(PLDocumentChangeType::Cleared);
}
