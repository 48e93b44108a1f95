/*
 * Checks how a press and a drag on a Gantt bar become an edit of its task. The first tests call
 * free functions that choose the zone, cursor, action, date, scroll step and link type, and that
 * build the texts shown during a drag. The BarDragTest cases run whole drags: the bar is laid out,
 * begin() starts the drag, dragTo() shows each proposal on the task and its bar, and commit() or
 * cancel() ends it. A commit goes through the model and reports through a callback whether it was
 * applied; a cancel puts the old state back. Snapshots of the task taken before and after prove
 * both.
 */
#include "document/PLDocument.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/TestSchedulingMessages.h"
#include "support/TestWindowController.h"
#include "views/gantt/PLBarEditing.h"
#include "views/gantt/PLBarEditingInfo.h"
#include "views/gantt/PLGanttBarLayout.h"
#include "views/gantt/PLTimelineGeometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Monday 3 March 2025; the standard calendar works 8-12 and 13-17 on weekdays.
constexpr PLDateTime editMonday = dateTimeFromYearMonthDay(2025, 3, 3);

// Gives a time counted from that Monday, with day 0 as the Monday itself: on(1, 17) is 1440 + 1020
// minutes later, Tuesday 17:00.
constexpr PLDateTime on(int64_t day, int64_t hour, int64_t minute = 0)
{
    return editMonday + day * 1440 + hour * 60 + minute;
}

/// A day timescale from Sunday 2 March 2025 with 36-point columns: a working day of 540 minutes makes 15 minutes
/// a point.
PLTimelineSetup daySetup(PLTimelineUnitType bottom = PLTimelineUnitType::Day)
{
    PLTimelineSetup setup;
    setup.units = { PLTimelineUnitType::Month, PLTimelineUnitType::Week, bottom };
    // The range starts a day before the tasks do, so column 0 is Sunday. Monday begins at x 36,
    // Tuesday at 72 and Wednesday at 108, the positions that the drag tests count with.
    setup.rangeBegin = editMonday - 1440;
    setup.rangeEnd = editMonday + 60 * 1440;
    setup.automaticColumnWidth = 36;
    setup.fontHeight = setup.scaledFontHeight = 12;
    return setup;
}

// Lays out a bar from x 100 to 160 whose zones meet without gaps: progress up to 120, move or link
// up to 157, duration up to 163. The duration zone reaches 3 points past the bar's end, so the end
// can be grabbed from just outside.
PLBarLayout zones()
{
    PLBarLayout layout;
    layout.trackingRect = QRectF(100, 5, 60, 13);
    layout.progressTrackingRect = QRectF(100, 5, 20, 13);
    layout.moveAndLinkTrackingRect = QRectF(120, 5, 37, 13);
    layout.durationTrackingRect = QRectF(157, 5, 6, 13);
    return layout;
}

TEST(BarEditingRules, PressesDispatchByZoneAndTheMilestoneTakesItsWholeHoverArea)
{
    PLDocument document;
    auto task = PLTask::taskWithProject(document.project(), QStringLiteral("T"), editMonday, 480);
    // A duration of 0 is what makes this task a milestone.
    auto milestone = PLTask::taskWithProject(document.project(), QStringLiteral("M"), editMonday, 0);
    const PLBarLayout layout = zones();
    struct Case
    {
        PLTask* task;
        QPointF point;
        PLBarHitArea area;
    };
    // Both tasks share one layout, so any difference comes from the task alone. At x 170 the
    // normal task has no zone, while the milestone still reacts; at 180 both are out of reach.
    const Case cases[] = {
        { task.get(), { 110, 10 }, PLBarHitArea::Progress },
        { task.get(), { 130, 10 }, PLBarHitArea::MoveOrLink },
        { task.get(), { 159, 10 }, PLBarHitArea::Duration },
        // In the hover extension right of the bar, but in no zone.
        { task.get(), { 170, 10 }, PLBarHitArea::None },
        { task.get(), { 180, 10 }, PLBarHitArea::None },
        { task.get(), { 130, 30 }, PLBarHitArea::None },
        // A milestone offers no progress and moves or links from anywhere over it.
        { milestone.get(), { 110, 10 }, PLBarHitArea::MoveOrLink },
        { milestone.get(), { 170, 10 }, PLBarHitArea::MoveOrLink },
        { milestone.get(), { 180, 10 }, PLBarHitArea::None },
    };
    for (const Case& c : cases)
        EXPECT_EQ(barHitAreaForPoint(layout, *c.task, c.point), c.area)
            << c.task->name().toStdString() << " " << c.point.x() << "," << c.point.y();
}

TEST(BarEditingRules, TheHoverCursorFollowsZoneProgressAndTaskKind)
{
    PLDocument document;
    auto make = [&](int64_t percent, PLTaskMode mode, bool summary) {
        auto task = PLTask::taskWithProject(document.project(), QStringLiteral("T"), editMonday, 480);
        task->setPercentComplete(percent);
        task->setSummary(summary);
        // The qualified call runs the PLEntry version of the setter even if PLTask has its own, so
        // the mode is set without what PLTask would add.
        task->PLEntry::setTaskMode(mode);
        return task;
    };
    const PLBarLayout layout = zones();
    struct Case
    {
        int64_t percent;
        PLTaskMode mode;
        bool summary;
        QPointF point;
        PLBarCursor cursor;
    };
    // The progress cursor shows where progress can still go: only right at 0 %, only left at 100
    // %, both ways between. A summary gets the up and down cursor because a sideways drag does
    // nothing to it. A hammock task shows the arrow in the move and duration zones, matching the
    // drags that begin() refuses for it.
    const Case cases[] = {
        { 0, PLTaskMode::Automatic, false, { 110, 10 }, PLBarCursor::TrackRight },
        { 40, PLTaskMode::Automatic, false, { 110, 10 }, PLBarCursor::TrackLeftRight },
        { 100, PLTaskMode::Automatic, false, { 110, 10 }, PLBarCursor::TrackLeft },
        { 0, PLTaskMode::Automatic, false, { 130, 10 }, PLBarCursor::Move },
        { 0, PLTaskMode::Automatic, true, { 130, 10 }, PLBarCursor::ResizeUpDown },
        { 0, PLTaskMode::Hammock, false, { 130, 10 }, PLBarCursor::Arrow },
        { 0, PLTaskMode::Automatic, false, { 159, 10 }, PLBarCursor::ResizeLeftRight },
        { 0, PLTaskMode::Hammock, false, { 159, 10 }, PLBarCursor::Arrow },
        { 0, PLTaskMode::Automatic, false, { 170, 10 }, PLBarCursor::Arrow },
    };
    for (const Case& c : cases) {
        auto task = make(c.percent, c.mode, c.summary);
        EXPECT_EQ(barHoverCursor(layout, *task, c.point), c.cursor) << c.percent << " " << c.point.x();
    }
}

TEST(BarEditingRules, MoreThanThreePointsDecideAndVerticalWinsATie)
{
    const QPointF press(100, 100);
    struct Case
    {
        QPointF now;
        bool summary;
        bool released;
        PLBarPressDecision decision;
    };
    // The distance must exceed 3 points on one axis, so 3 points exactly stay undecided, and a
    // release at that stage does nothing. Past that the larger axis decides: (96, 101) is 4 across
    // and 1 down, a move, while (110, 110) is a tie and becomes a link. A summary cannot be moved,
    // so only the vertical drag has an effect on it.
    const Case cases[] = {
        { { 103, 100 }, false, false, PLBarPressDecision::Undecided },
        { { 100, 97 }, false, false, PLBarPressDecision::Undecided },
        { { 103, 103 }, false, true, PLBarPressDecision::Nothing },
        { { 104, 100 }, false, false, PLBarPressDecision::Move },
        { { 96, 101 }, false, false, PLBarPressDecision::Move },
        { { 100, 104 }, false, false, PLBarPressDecision::Link },
        { { 110, 110 }, false, false, PLBarPressDecision::Link },
        { { 110, 100 }, true, false, PLBarPressDecision::Nothing },
        { { 100, 110 }, true, false, PLBarPressDecision::Link },
    };
    for (const Case& c : cases)
        EXPECT_EQ(barPressDecision(press, c.now, c.summary, c.released), c.decision) << c.now.x() << "," << c.now.y();
}

TEST(BarEditingRules, DraggedDatesFallOnWholeHoursUnlessTheBottomTierCountsMinutes)
{
    PLTimelineGeometry days;
    days.setSetup(daySetup());
    // Monday's column starts at 36; 10 points in are 150 minutes after 08:00.
    EXPECT_EQ(days.dateTimeForPos(46), on(0, 10, 30));
    // 10:30 becomes 10:00 here, not 11:00.
    EXPECT_EQ(barDragDateForX(days, 46), on(0, 10));
    EXPECT_EQ(barDragDateForX(days, 36), on(0, 8));

    PLTimelineGeometry minutes;
    PLTimelineSetup setup = daySetup(PLTimelineUnitType::Minute);
    setup.rangeBegin = on(0, 8);
    minutes.setSetup(setup);
    // Half a column into the 38th column is a place between whole hours, so it shows whether
    // minutes are kept.
    const double x = 37.5 * minutes.columnWidth();
    EXPECT_EQ(barDragDateForX(minutes, x), minutes.dateTimeForPos(x));
    // This makes sure that the comparison above was not met by a date that is a whole hour anyway.
    EXPECT_NE(barDragDateForX(minutes, x) % 60, 0);
}

TEST(BarEditingRules, AutoscrollStepsTakeHalfTheOvershootAndWidenPastTheEnd)
{
    struct Case
    {
        double x;
        bool mayWiden;
        // The step holds the distance to scroll and whether the timescale has to be widened for
        // it.
        PLBarAutoscrollStep step;
    };
    // Visible 100 to 500 of bounds 0 to 1000, columns of 36.
    const Case cases[] = {
        { 300, true, {} },
        { 540, true, { 20, false } },
        { 60, true, { -20, false } },
        { 1010, true, { 36, true } },
        { 1010, false, {} },
        { -10, true, {} },
    };
    // At 540 the pointer is 40 points past the visible edge at 500, which gives a step of 20. At
    // 1010 it is past the bounds: the view then scrolls by one whole column of 36 and widens, or
    // stays put if it may not. To the left of the bounds there is no widening, so -10 gives no
    // step.
    for (const Case& c : cases)
        EXPECT_EQ(barAutoscrollStep(c.x, 100, 500, 0, 1000, c.mayWiden, 36), c.step) << c.x;

    // The visible part spans 100 to 500 across and 100 to 400 down, and each axis gets its own
    // step. Outside the bounds the overshoot is still measured from the visible edge: 1300 is 800
    // past 500 and gives 100, and -60 is 160 above 100 and gives -20.
    const QRectF visible(100, 100, 400, 300);
    const QRectF bounds(0, 0, 1000, 1000);
    EXPECT_EQ(linkAutoscrollStep({ 300, 200 }, visible, bounds), QPointF(0, 0));
    EXPECT_EQ(linkAutoscrollStep({ 540, 440 }, visible, bounds), QPointF(20, 20));
    EXPECT_EQ(linkAutoscrollStep({ 60, 200 }, visible, bounds), QPointF(-20, 0));
    // Outside the bounds an eighth of the overshoot.
    EXPECT_EQ(linkAutoscrollStep({ 1300, -60 }, visible, bounds), QPointF(100, -20));
}

TEST(BarEditingRules, LinkTypesComeFromTheHalvesOfSourceAndTarget)
{
    // The source has its middle at 150 and the target at 330. A drag from 120 to 350 thus leaves
    // the start half and ends on the finish half.
    const QRectF source(100, 10, 100, 13);
    const QRectF target(300, 40, 60, 13);
    struct Case
    {
        double sourceX;
        bool hasTarget;
        double targetX;
        PLLinkType type;
    };
    // While no target is under the pointer, the link is taken to end at a start and the target
    // position is ignored.
    const Case cases[] = {
        { 120, true, 310, PLLinkType::StartToStart },
        { 120, true, 350, PLLinkType::StartToFinish },
        { 180, true, 310, PLLinkType::FinishToStart },
        { 180, true, 350, PLLinkType::FinishToFinish },
        { 120, false, 0, PLLinkType::StartToStart },
        { 180, false, 0, PLLinkType::FinishToStart },
    };
    for (const Case& c : cases)
        EXPECT_EQ(linkTypeForDrag({ c.sourceX, 15 }, source, c.hasTarget, { c.targetX, 45 }, target), c.type)
            << c.sourceX << " " << c.targetX;
}

TEST(BarEditingRules, LinkTargetsMustBeShownTasksUnderThePointer)
{
    PLDocument document;
    PLProject& project = *document.project();
    auto task = PLTask::taskWithProject(&project, QStringLiteral("T"), editMonday, 480);
    auto hidden = PLTask::taskWithProject(&project, QStringLiteral("H"), editMonday, 480);
    hidden->setHideBar(true);
    // A task made from the project alone, without name, date or duration, is refused even with the
    // pointer on its rectangle.
    auto blank = PLTask::taskWithProject(&project);
    const QRectF rect(100, 10, 60, 13);
    EXPECT_TRUE(acceptsLinkTarget(task.get(), rect, { 110, 15 }));
    EXPECT_FALSE(acceptsLinkTarget(task.get(), rect, { 90, 15 }));
    EXPECT_FALSE(acceptsLinkTarget(hidden.get(), rect, { 110, 15 }));
    EXPECT_FALSE(acceptsLinkTarget(blank.get(), rect, { 110, 15 }));
    EXPECT_FALSE(acceptsLinkTarget(project.projectTask().get(), rect, { 110, 15 }));
    // Null is a valid argument and is refused like any other unsuitable target.
    EXPECT_FALSE(acceptsLinkTarget(nullptr, rect, { 110, 15 }));
}

TEST(BarEditingRules, PercentCompleteRoundsHalfAwayFromZero)
{
    EXPECT_EQ(percentCompleteForDurations(120, 180), 67);
    EXPECT_EQ(percentCompleteForDurations(60, 180), 33);
    // One in 200 is exactly 0.5 %, which has to give 1; rounding halves to the even number would
    // give 0.
    EXPECT_EQ(percentCompleteForDurations(1, 200), 1);
    EXPECT_EQ(percentCompleteForDurations(0, 180), 0);
    EXPECT_EQ(percentCompleteForDurations(180, 180), 100);
}

TEST(BarEditingInfo, ValuesAreBoldWhileTheyEqualTheValuesBeforeTheDrag)
{
    PLDocument document;
    auto task = PLTask::taskWithProject(document.project(), QStringLiteral("Build"), on(0, 8), 480);
    task->PLEntry::setTaskMode(PLTaskMode::Automatic);
    task->setIsNull(false);
    task->setStart(on(0, 8));
    task->setFinish(on(0, 17));
    // The saved state is what the tracking values are compared with. Once 40 % is set further
    // down, the task itself no longer holds the old value, and the text loses its bold type.
    task->saveTaskState();
    PLDateData dates;
    dates.start = on(0, 8);
    dates.finish = on(0, 17);
    dates.duration = task->duration();
    PLDraggingInfoValues same = draggingInfoValues(*task, dates);
    EXPECT_EQ(same.taskName, task->description());
    EXPECT_TRUE(same.start.bold);
    EXPECT_TRUE(same.finish.bold);
    EXPECT_TRUE(same.duration.bold);
    EXPECT_EQ(same.start.text, barEditingDateText(on(0, 8)));
    // Start and finish move by one day each while the duration in dates stays, so only the
    // duration remains bold.
    dates.start = on(1, 8);
    dates.finish = on(1, 17);
    const PLDraggingInfoValues moved = draggingInfoValues(*task, dates);
    EXPECT_FALSE(moved.start.bold);
    EXPECT_FALSE(moved.finish.bold);
    EXPECT_TRUE(moved.duration.bold);

    EXPECT_TRUE(trackingInfoValues(*task).percentComplete.bold);
    task->setPercentComplete(40);
    EXPECT_FALSE(trackingInfoValues(*task).percentComplete.bold);
    EXPECT_TRUE(barEditingDateText(PLNoDate).isEmpty());
}

TEST(BarEditingInfo, LinkTextsNameTheEndsAndLeaveANamelessTaskEmpty)
{
    PLDocument document;
    auto from = PLTask::taskWithProject(document.project(), QStringLiteral("Design"), on(0, 8), 480);
    auto nameless = PLTask::taskWithProject(document.project(), QString(), on(0, 8), 480);
    // The expected texts come from the same string table as the real ones, so the test holds in
    // whatever language is loaded.
    const auto text
        = [](const char* key) { return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key)); };
    struct Case
    {
        PLLinkType type;
        const char* title;
        const char* fromCaption;
        const char* toCaption;
    };
    const Case cases[] = {
        { PLLinkType::FinishToFinish, "PLFinishToFinish", "FromFinishOf", "ToFinishOf" },
        { PLLinkType::FinishToStart, "PLFinishToStart", "FromFinishOf", "ToStartOf" },
        { PLLinkType::StartToFinish, "PLStartToFinish", "FromStartOf", "ToFinishOf" },
        { PLLinkType::StartToStart, "PLStartToStart", "FromStartOf", "ToStartOf" },
    };
    for (const Case& c : cases) {
        const PLLinkInfoTexts texts = linkInfoTexts(from.get(), nameless.get(), c.type);
        EXPECT_EQ(texts.title, text(c.title) + QLatin1Char(' ') + text("Link"));
        EXPECT_EQ(texts.fromTitle, text(c.fromCaption));
        EXPECT_EQ(texts.toTitle, text(c.toCaption));
        EXPECT_EQ(texts.fromTask, from->description());
        EXPECT_TRUE(texts.toTask.isEmpty());
    }
    // If the lookup only handed back its keys, the comparisons above would pass without any real
    // caption. This proves that the table was found.
    EXPECT_NE(text("FromStartOf"), QStringLiteral("FromStartOf"));
    EXPECT_TRUE(linkInfoTexts(nullptr, nullptr, PLLinkType::FinishToStart).fromTask.isEmpty());
}

/// What a drag may touch of a task, to compare before and after.
struct TaskDragState
{
    PLDateTime start, finish, completeThrough;
    PLDuration duration, actualDuration;
    int64_t percent;
    // The tuple holds start, finish, offset, duration and split flag of each section, in order.
    QList<std::tuple<PLDateTime, PLDateTime, uint64_t, uint64_t, bool>> sections;
    // The default comparison covers every field, so a new field is compared as soon as dragState()
    // fills it.
    bool operator==(const TaskDragState&) const = default;
};

TaskDragState dragState(const PLTask& task)
{
    // The values are given by position and must follow the order of the fields in TaskDragState.
    // Swapped dates or durations would still compile.
    TaskDragState state { task.start(), task.finish(), task.completeThrough(), task.duration(), task.actualDuration(),
        task.percentComplete(), {} };
    // The values are copied out of the sections, so a snapshot does not change when a drag splits
    // or rebuilds them.
    for (const auto& s : task.taskSections())
        state.sections.append({ s->start(), s->finish(), s->offset(), s->duration(), s->isSplit() });
    return state;
}

/// Two one-day tasks A and B from the project start (Monday 08:00) on the day timescale.
class BarDragTest : public ::testing::Test
{
protected:
    BarDragTest()
    {
        project.setStartDate(on(0, 8));
        document.setController(&controller);
        for (auto* task : { &a, &b }) {
            *task = PLTask::taskWithProject(&project, task == &a ? QStringLiteral("A") : QStringLiteral("B"),
                project.startDate(), project.minutesPerDay());
            project.appendTask(*task);
            project.projectTask()->addChildTask(*task);
        }
        project.setNeedsRebuild(true);
        settle();
        // The mode is changed after the first recalculation, so a second one follows to bring
        // dates and sections in line with it.
        for (auto* task : { a.get(), b.get() })
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        settle();
        // Building the project must leave nothing to undo, as the tests read canUndo() to tell
        // whether a drag was recorded.
        document.undoManager()->removeAllActions();
        timeline.setSetup(daySetup());
        bars.setSource(nullptr, &project);
    }

    /// Recalculates and gives the tasks their bar sections, as a loaded document has them.
    void settle()
    {
        project.setNeedsRecalc(true);
        project.recalcProject();
        for (auto* task : { a.get(), b.get() })
            task->rebuildSections();
    }

    // Lays out the task's bar in a row 30 points high and returns where it is, as begin() needs
    // it. A test calls this again once the task has changed outside a drag.
    PLBarDrag::Place place(PLTask& task)
    {
        const QRectF row(0, 0, 0, 30);
        bars.updateRectsForTask(task, row, nullptr);
        return { &bars, row, nullptr };
    }
    // The layout is dereferenced without a check, so place() must have run for the task first. The
    // reference shows the live layout: a test that needs the old bar has to copy its rectangle.
    const PLBarLayout& layoutOf(const PLTask& task) { return *bars.layoutForTask(&task); }

    // The order of the members matters: they are built from top to bottom and destroyed in
    // reverse. The project reference needs the document, the bar layout needs the timeline, and
    // the controller handed to the document must outlive it.
    TestSchedulingMessages messages;
    TestWindowController controller;
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> a, b;
    PLTimelineGeometry timeline;
    PLGanttBarLayout bars { timeline };
    PLBarDrag drag;
};

TEST_F(BarDragTest, AWholeMoveProposesLiveAndCommitsOneUndoableStart)
{
    const TaskDragState before = dragState(*a);
    const PLBarDrag::Place at = place(*a);
    const double pressX = layoutOf(*a).trackingRect.x() + 10;
    // The last argument is the earliest start that the drag may propose, here the project start.
    ASSERT_TRUE(drag.begin(PLBarDrag::Kind::Move, *a, at, timeline, pressX, project.startDate()));
    // Two columns right: Wednesday 08:00, shown on the task and its bar without telling the model.
    ASSERT_TRUE(drag.dragTo(pressX + 72));
    EXPECT_EQ(drag.proposal().start, on(2, 8));
    EXPECT_EQ(drag.proposal().finish, on(2, 17));
    EXPECT_EQ(a->start(), on(2, 8));
    // Monday's column begins at 36, and two columns on is 108, the start of Wednesday.
    EXPECT_EQ(layoutOf(*a).barRect.x(), 36 + 72);
    EXPECT_EQ(drag.cursor(), PLBarCursor::ResizeLeftRight);
    // The task already shows the new dates, but nothing may be recorded before the commit.
    EXPECT_FALSE(document.undoManager()->canUndo());

    bool committed = false;
    // The flag starts as false, so the test also fails if the callback is never called.
    drag.commit([&](bool applied) { committed = applied; });
    EXPECT_TRUE(committed);
    EXPECT_EQ(a->calcStart(), on(2, 8));
    EXPECT_EQ(layoutOf(*a).barRect.x(), 36 + 72);
    ASSERT_TRUE(document.undoManager()->canUndo());
    document.undoManager()->undo();
    // A single undo has to empty the stack; a second entry would mean that the commit was recorded
    // in pieces.
    EXPECT_FALSE(document.undoManager()->canUndo());
    EXPECT_EQ(dragState(*a), before);
}

TEST_F(BarDragTest, AWholeMoveStopsAtTheProjectStartWithTheRightOnlyCursor)
{
    const PLBarDrag::Place at = place(*a);
    const double pressX = layoutOf(*a).trackingRect.x() + 10;
    ASSERT_TRUE(drag.begin(PLBarDrag::Kind::Move, *a, at, timeline, pressX, project.startDate()));
    // The task already starts with the project, so 30 points to the left change nothing, and the
    // cursor shows that only the way right is open.
    drag.dragTo(pressX - 30);
    EXPECT_EQ(drag.proposal().start, on(0, 8));
    EXPECT_EQ(drag.cursor(), PLBarCursor::ResizeRight);
    drag.dragTo(pressX + 40);
    EXPECT_EQ(drag.cursor(), PLBarCursor::ResizeLeftRight);
    drag.cancel();
}

TEST_F(BarDragTest, EscapeRestoresTheTaskAndItsBarExactly)
{
    const TaskDragState before = dragState(*a);
    const PLBarDrag::Place at = place(*a);
    // This is a copy, because layoutOf() returns the layout that the drag changes.
    const QRectF bar = layoutOf(*a).barRect;
    // The three kinds run one after the other on the same task and place. This works only because
    // each cancel() restores the state completely.
    for (PLBarDrag::Kind kind : { PLBarDrag::Kind::Move, PLBarDrag::Kind::Resize, PLBarDrag::Kind::Progress }) {
        const double pressX = kind == PLBarDrag::Kind::Progress ? layoutOf(*a).progressTrackingRect.right()
                                                                : layoutOf(*a).trackingRect.x() + 10;
        ASSERT_TRUE(drag.begin(kind, *a, at, timeline, pressX, project.startDate()));
        ASSERT_TRUE(drag.dragTo(pressX + 50));
        // Proves that the drag changed the task; otherwise the comparison after cancel() would
        // mean nothing.
        EXPECT_NE(dragState(*a), before) << int(kind);
        drag.cancel();
        EXPECT_FALSE(drag.isActive());
        EXPECT_EQ(dragState(*a), before) << int(kind);
        EXPECT_EQ(layoutOf(*a).barRect, bar);
    }
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(BarDragTest, AResizeCommitsTheDurationInWholeMinutes)
{
    const TaskDragState before = dragState(*a);
    const PLBarDrag::Place at = place(*a);
    const double pressX = layoutOf(*a).trackingRect.right();
    ASSERT_TRUE(drag.begin(PLBarDrag::Kind::Resize, *a, at, timeline, pressX, project.startDate()));
    // One column further: Tuesday 17:00, two working days.
    drag.dragTo(pressX + 36);
    EXPECT_EQ(drag.proposal().finish, on(1, 17));
    EXPECT_EQ(drag.proposal().duration, 960);
    // Before the start: a milestone at the start.
    drag.dragTo(pressX - 200);
    // The pointer is far left of the start, but the start stays and the duration stops at 0
    // instead of going negative.
    EXPECT_EQ(drag.proposal().duration, 0);
    EXPECT_EQ(drag.cursor(), PLBarCursor::ResizeRight);
    // The drag goes on from the zero duration, and only the last position counts: two days of 480
    // minutes are 960.
    drag.dragTo(pressX + 36);
    bool committed = false;
    drag.commit([&](bool applied) { committed = applied; });
    EXPECT_TRUE(committed);
    EXPECT_EQ(a->duration(), 960);
    EXPECT_EQ(a->finish(), on(1, 17));
    document.undoManager()->undo();
    EXPECT_EQ(dragState(*a), before);
}

// A works nights only, through its one resource on the night shift: its days hold hours nobody works. Where its
// bar, or the end of its bar, is dropped, it is as the dragging information said: start, finish and duration.
TEST_F(BarDragTest, ADropOfATaskWorkedAtNightIsWhatTheProposalSaid)
{
    // The resource gets its night calendar before it is assigned, and the task is told of the
    // assignment before settle() recalculates. Only then do A's dates follow the night shift.
    const auto nights = PLResource::resourceWithProject(&project);
    nights->setName(QStringLiteral("Nights"));
    nights->setIsNull(false);
    project.insertResourceAtIndex(nights, 0);
    nights->setBaseCalendar(project.calendarWithName(QStringLiteral("Night Shift")));
    nights->calendarDidChange(true);
    project.addAssignment(PLAssignment::assignmentWithProject(&project, a.get(), nights.get(), 0.5));
    a->assignmentsDidChange(true);
    settle();
    document.undoManager()->removeAllActions();
    // Without a start in the night the cases below would repeat the ordinary drags.
    ASSERT_GT(a->start(), on(0, 17)) << "A starts in the first night";
    const TaskDragState before = dragState(*a);
    struct Case
    {
        PLBarDrag::Kind kind;
        // The distance in day columns of 36 points; the fractions drop the bar in the middle of a
        // day.
        double columns;
    };
    for (const Case& c : { Case { PLBarDrag::Kind::Resize, 1 }, Case { PLBarDrag::Kind::Resize, 2.5 },
             Case { PLBarDrag::Kind::Resize, 6 }, Case { PLBarDrag::Kind::Move, 1.5 },
             Case { PLBarDrag::Kind::Move, 4 } }) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " by " << c.columns);
        // The bar is laid out anew for each case, since the undo of the case before changed the
        // task after the last layout.
        const PLBarDrag::Place at = place(*a);
        const double pressX = c.kind == PLBarDrag::Kind::Resize ? layoutOf(*a).trackingRect.right()
                                                                : layoutOf(*a).trackingRect.center().x();
        ASSERT_TRUE(drag.begin(c.kind, *a, at, timeline, pressX, project.startDate()));
        ASSERT_TRUE(drag.dragTo(pressX + c.columns * 36));
        // Proposal and bar are copied before the commit, which ends the drag and may lay the bar
        // out again.
        const PLDateData proposal = drag.proposal();
        const QRectF shownBar = layoutOf(*a).barRect;
        // Each drag goes right, so a finish that did not move later would mean that the case
        // tested nothing.
        ASSERT_GT(proposal.finish, before.finish);
        bool committed = false;
        drag.commit([&](bool applied) { committed = applied; });
        ASSERT_TRUE(committed);
        EXPECT_EQ(a->start(), proposal.start);
        EXPECT_EQ(a->finish(), proposal.finish);
        EXPECT_EQ(a->duration(), proposal.duration);
        EXPECT_EQ(layoutOf(*a).barRect, shownBar);
        document.undoManager()->undo();
        EXPECT_EQ(dragState(*a), before);
        // Drops what the undo left on the stack, so the next case starts with an empty one.
        document.undoManager()->removeAllActions();
    }
}

TEST_F(BarDragTest, ProgressRunsFromTheStartToTheFinishAndCommitsAFraction)
{
    const PLBarDrag::Place at = place(*a);
    const double barX = layoutOf(*a).barRect.x();
    const double pressX = layoutOf(*a).progressTrackingRect.right();
    ASSERT_TRUE(drag.begin(PLBarDrag::Kind::Progress, *a, at, timeline, pressX, project.startDate()));
    EXPECT_EQ(drag.cursor(), PLBarCursor::TrackRight);
    // 16 points of 15 minutes: 12:00, four of the eight hours.
    const double grab = pressX - layoutOf(*a).progressTrackingRect.right();
    ASSERT_TRUE(drag.dragTo(barX + 16 + grab));
    // The bar starts at 08:00, and 16 points of 15 minutes are 240 minutes, which is half of the
    // 480 working minutes.
    EXPECT_EQ(a->completeThrough(), on(0, 12));
    EXPECT_EQ(a->percentComplete(), 50);
    EXPECT_EQ(drag.cursor(), PLBarCursor::TrackLeftRight);
    // The same date again changes nothing.
    EXPECT_FALSE(drag.dragTo(barX + 16 + grab));
    // Before the start: 0 % at the start.
    ASSERT_TRUE(drag.dragTo(barX - 40));
    EXPECT_EQ(a->percentComplete(), 0);
    EXPECT_EQ(a->completeThrough(), on(0, 8));
    EXPECT_EQ(drag.cursor(), PLBarCursor::TrackRight);
    // Past the finish: the finish.
    ASSERT_TRUE(drag.dragTo(barX + 300));
    // The bar spans 540 minutes on the clock but holds 480 of work, so 100 % is reached at 17:00
    // and the date goes no further.
    EXPECT_EQ(a->completeThrough(), on(0, 17));
    EXPECT_EQ(a->percentComplete(), 100);
    EXPECT_EQ(drag.cursor(), PLBarCursor::TrackLeft);

    // Goes back to the middle before the commit, so that a part and not the whole is written: 50 %
    // of 480 is an actual duration of 240.
    drag.dragTo(barX + 16 + grab);
    bool committed = false;
    drag.commit([&](bool applied) { committed = applied; });
    EXPECT_TRUE(committed);
    EXPECT_EQ(a->percentComplete(), 50);
    EXPECT_EQ(a->actualDuration(), 240);
    document.undoManager()->undo();
    EXPECT_EQ(a->percentComplete(), 0);
}

TEST_F(BarDragTest, HammockTasksOnlyTrackProgress)
{
    a->setTaskMode(PLTaskMode::Hammock);
    const PLBarDrag::Place at = place(*a);
    // A refused begin() returns false and leaves the drag object usable, as the progress drag
    // after it shows.
    EXPECT_FALSE(drag.begin(PLBarDrag::Kind::Move, *a, at, timeline, 50, project.startDate()));
    EXPECT_FALSE(drag.begin(PLBarDrag::Kind::Resize, *a, at, timeline, 50, project.startDate()));
    EXPECT_TRUE(drag.begin(PLBarDrag::Kind::Progress, *a, at, timeline, 50, project.startDate()));
    drag.cancel();
}

TEST_F(BarDragTest, ATaskInProgressMovesOnlyItsRemainingPartBehindASplit)
{
    // Here the value is a fraction, so 0.5 means 50 %, unlike setPercentComplete(), which takes
    // whole percent.
    ASSERT_TRUE(a->setValue(0.5, QStringLiteral("PLTaskPercentComplete"), true, true, {}));
    settle();
    document.undoManager()->removeAllActions();
    // The task starts as one section, which shows that the three sections found below are made by
    // begin().
    ASSERT_EQ(a->taskSections().size(), 1);
    const TaskDragState before = dragState(*a);
    const PLBarDrag::Place at = place(*a);

    // Escape gives the single section back.
    ASSERT_TRUE(
        drag.begin(PLBarDrag::Kind::Move, *a, at, timeline, layoutOf(*a).barRect.x() + 30, project.startDate()));
    // The press is 30 points into the bar and the done half is only 16 points wide, so it hits the
    // remaining part. Starting the drag cuts the task into the done part, the split and the
    // remaining part, and the last of them, index 2, is the one that moves.
    ASSERT_EQ(a->taskSections().size(), 3);
    EXPECT_EQ(drag.sectionIndex(), 2);
    drag.cancel();
    EXPECT_EQ(dragState(*a), before);

    ASSERT_TRUE(
        drag.begin(PLBarDrag::Kind::Move, *a, at, timeline, layoutOf(*a).barRect.x() + 30, project.startDate()));
    // This section exists only after begin(), so its position cannot be read earlier.
    const double sectionX = layoutOf(*a).sectionRects[2].x();
    // The distance from the section's left edge to the press. Adding it to a position tells where
    // that edge should land, whatever point was grabbed.
    const double grab = layoutOf(*a).barRect.x() + 30 - sectionX;
    // The remaining part cannot start before the complete-through date.
    drag.dragTo(sectionX - 20 + grab);
    // The limit is the date up to which the work is done, not the project start as for an
    // untouched task.
    EXPECT_EQ(drag.proposal().start, before.completeThrough);
    EXPECT_EQ(drag.cursor(), PLBarCursor::ResizeRight);
    // Tuesday 08:00 (the next column's start): the split before it widens to the rest of Monday.
    drag.dragTo(72 + grab);
    EXPECT_EQ(drag.proposal().start, on(1, 8));
    EXPECT_EQ(a->taskSections()[2]->start(), on(1, 8));
    EXPECT_GT(a->taskSections()[1]->duration(), 0u);
    bool committed = false;
    drag.commit([&](bool applied) { committed = applied; });
    EXPECT_TRUE(committed);
    // The finish moves out while the start stays, since the done part does not move.
    EXPECT_GT(a->finish(), before.finish);
    EXPECT_EQ(a->start(), before.start);
    ASSERT_TRUE(document.undoManager()->canUndo());
    document.undoManager()->undo();
    // The undo is followed by a recalculation, and the finish is compared only after that.
    settle();
    EXPECT_EQ(a->finish(), before.finish);
}

TEST_F(BarDragTest, ARefusedStartLeavesTheTaskAsTheModelHasIt)
{
    // A finish-to-start link from B: A cannot start before B ends, and the message sheet is cancelled.
    project.linkTask(b.get(), a.get(), PLLinkType::FinishToStart);
    settle();
    document.undoManager()->removeAllActions();
    // The answer has to be set before the commit, which is when the question comes up.
    messages.answer = 0;
    const TaskDragState before = dragState(*a);
    const PLBarDrag::Place at = place(*a);
    const double pressX = layoutOf(*a).trackingRect.x() + 10;
    ASSERT_TRUE(drag.begin(PLBarDrag::Kind::Move, *a, at, timeline, pressX, project.startDate()));
    drag.dragTo(pressX - 36);
    // The drag itself lets the bar go before the date that the link allows; the link is checked
    // when the drop is committed.
    ASSERT_LT(drag.proposal().start, before.start);
    // An optional keeps a callback that reported false apart from one that never came.
    std::optional<bool> result;
    drag.commit([&](bool applied) { result = applied; });
    EXPECT_FALSE(messages.messages.isEmpty());
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    EXPECT_EQ(dragState(*a), before);
    // The bar has to return as well, to the position of the old start, and a refused change must
    // leave no undo entry.
    EXPECT_EQ(layoutOf(*a).barRect.x(), timeline.posForDate(before.start));
    EXPECT_FALSE(document.undoManager()->canUndo());
}

} // namespace

// A finished task keeps the duration it was done in when its calendar now gives its span more working time (its
// resource moved to the night shift, its calendar became the 24-hour one): a progress drag to its finish, as a drag
// straight down from anywhere on its bar is, leaves it 100 % done over its whole duration (it gave 33 %, 50 % or
// 0 % and moved the task's work left onto later days).
TEST_F(BarDragTest, AProgressDragToTheFinishLeavesAFinishedTaskDone)
{
    ASSERT_TRUE(a->setValue(1.0, QStringLiteral("PLTaskPercentComplete"), true, true, {}));
    settle();
    const std::shared_ptr<PLCalendar> own = a->calendarObject();
    // The first pass sets no other calendar and is the plain case; the other two give the same
    // span different working time.
    for (const QString& calendar : { QString(), QStringLiteral("24 Hours"), QStringLiteral("Night Shift") }) {
        SCOPED_TRACE(calendar.toStdString());
        ASSERT_EQ(a->percentComplete(), 100);
        if (!calendar.isEmpty()) {
            ASSERT_NE(project.calendarWithName(calendar), nullptr);
            a->setCalendar(project.calendarWithName(calendar));
            // The task's working calendar is rebuilt, but the project is not recalculated. The
            // dates and duration are thus still those from before the change, which is the state
            // under test.
            a->rebuildCalcCalendar();
        }
        const TaskDragState before = dragState(*a);
        const PLBarDrag::Place at = place(*a);
        const double pressX = layoutOf(*a).barRect.center().x();
        ASSERT_TRUE(drag.begin(PLBarDrag::Kind::Progress, *a, at, timeline, pressX, project.startDate()));
        EXPECT_EQ(drag.cursor(), PLBarCursor::TrackLeft);
        // The pointer stays at the x where it was pressed, in the middle of the bar. Progress must
        // remain at the finish and not jump to the pointer.
        drag.dragTo(pressX);
        EXPECT_EQ(a->percentComplete(), 100);
        EXPECT_EQ(a->actualDuration(), a->duration());
        EXPECT_EQ(a->completeThrough(), before.finish);
        drag.cancel();
        EXPECT_EQ(dragState(*a), before);
        // The old calendar is put back and rebuilt, so the next pass starts from the same task.
        a->setCalendar(own);
        a->rebuildCalcCalendar();
        document.undoManager()->removeAllActions();
    }
}
