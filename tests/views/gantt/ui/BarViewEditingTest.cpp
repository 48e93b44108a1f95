/*
 * Drives a chart view with synthesized mouse and key events and checks what each gesture does to
 * the tasks, the links, the popovers and the undo stack. The fixture plans three tasks before it
 * builds the widgets, joins the chart to a fake sheet, and empties the undo stack, so an undoable
 * step found later comes from the test itself. A drag passes through stages: a press is undecided
 * until the pointer has moved far enough, then becomes a bar or a link drag, and the release
 * commits it. While it runs, the task's own getters already return the dragged values, so tests
 * read the old ones before the press. Two tests work without a drag on commands and on dropped
 * resources.
 */
#include "document/PLDocument.h"
#include "model/entries/PLModelNotifications.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "support/TestPartnerSheet.h"
#include "support/TestSchedulingMessages.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/PLBarEditingInfo.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLDraggingInfoViewController.h"
#include "views/gantt/ui/PLLinkInfoViewController.h"
#include "views/gantt/ui/PLTrackingInfoViewController.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Dates count minutes, so adding 480 to this midnight gives 08:00 on the same day, where the plan
// starts.
constexpr PLDateTime viewMonday = dateTimeFromYearMonthDay(2025, 3, 3);

/// A chart beside the fake sheet over three one-day tasks A, B and C from Monday 3 March 2025, driven with
/// real mouse and key events.
class BarViewEditingTest : public ::testing::Test
{
protected:
    // The member initializers have already run here, makePlan() among them, so the sheet and the
    // chart are built on a document that has its tasks. The body only places the two side by side
    // and makes each known to the other.
    BarViewEditingTest()
    {
        host.resize(1000, 400);
        sheet.setParent(&host);
        sheet.setGeometry(0, 0, 300, 400);
        bar.setParent(&host);
        bar.setGeometry(300, 0, 700, 400);
        sheet.setPartnerView(&bar);
        bar.setTableView(&sheet);
        sheet.reloadData();
        host.show();
        QCoreApplication::processEvents();
        // Clears whatever the setup recorded. The tests' checks that nothing can be undone hold
        // only from an empty stack.
        document.undoManager()->removeAllActions();
    }

    // Runs as the initializer of `planned`, and returns a value only to make that possible. It may
    // use just the members declared above that one: the widgets do not exist yet.
    bool makePlan()
    {
        project.setStartDate(viewMonday + 480);
        for (const char* name : { "A", "B", "C" }) {
            auto task = PLTask::taskWithProject(&project, QLatin1String(name), project.startDate(), 480);
            project.appendTask(task);
            // Each task goes both into the project's list and under its project task, which makes
            // the three of them top-level siblings.
            project.projectTask()->addChildTask(task);
            tasks.push_back(task);
        }
        project.setNeedsRebuild(true);
        project.setNeedsRecalc(true);
        project.recalcProject();
        for (const auto& task : tasks) {
            // The qualified name calls the base class's setter directly, passing over any override
            // in PLTask. The mode changes only after a first calculation, and a second one follows
            // with the flag set again.
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
            task->rebuildSections();
        }
        project.setNeedsRecalc(true);
        project.recalcProject();
        project.applyTaskFilter();
        if (auto* gantt = dynamic_cast<PLGanttViewDisplayConfig*>(project.currentConfig()))
            gantt->updateTimelineRange();
        return true;
    }

    // Asks the chart's own row table, so the answer follows the rows as the chart shows them and
    // not the order of `tasks`.
    uint64_t rowOf(const PLTask& task) const { return bar.chartLayout().rows()->rowForTask(&task); }

    /// A point of the task's bar in widget coordinates: `fraction` across the bar, in its middle.
    QPoint barPoint(const PLTask& task, double fraction)
    {
        // Painting lays the rows out.
        bar.grab();
        // The rectangle is in document coordinates and has to be converted before it can serve as
        // a mouse position. For a bar at x 50 and 100 wide, a fraction of 0.8 gives document x
        // 130.
        const QRectF rect = bar.chartLayout().barRectForRow(rowOf(task));
        const QPointF document(rect.x() + rect.width() * fraction, rect.center().y());
        return bar.widgetPointFromDocument(document).toPoint();
    }

    /// Hovers, presses and moves as a hand would, leaving the button down.
    void pressAndDrag(const QPoint& from, const QList<QPoint>& path)
    {
        // A move to where the pointer already is sends nothing: come from beside it.
        QTest::mouseMove(&bar, from + QPoint(1, 1));
        QTest::mouseMove(&bar, from);
        QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, from);
        // The first point of the path matters: tests step 5 pixels sideways to begin a bar drag,
        // or 6 pixels down to begin a link.
        for (const QPoint& point : path)
            QTest::mouseMove(&bar, point);
    }

    TestSchedulingMessages messages;
    PLDocument document;
    // Refers into the document, which therefore has to be declared first and outlive it.
    PLProject& project = *document.project();
    std::vector<std::shared_ptr<PLTask>> tasks;
    // Its place in the list is what counts: after the document and `tasks`, which makePlan()
    // fills, and before the sheet and the chart, which are built on the finished plan.
    bool planned = makePlan();
    // Declared before the sheet and the chart so that it is destroyed after them. They then leave
    // their parent on their own; in the other order the parent would delete members it does not
    // own.
    QWidget host;
    TestPartnerSheet sheet { &document };
    PLBarView bar { &document };
};

// The start is read at three moments: before the press, during the drag, when it has already moved
// while the undo stack is still empty, and after the release, which records the step.
TEST_F(BarViewEditingTest, AMoveDragCommitsOneUndoStepAndUndoRestoresTheTask)
{
    PLTask& a = *tasks[0];
    const PLDateTime start = a.start();
    const QPoint from = barPoint(a, 0.5);
    const double column = bar.timelineView()->columnWidth();
    const QPoint to = from + QPoint(int(3 * column), 0);
    pressAndDrag(from, { from + QPoint(5, 0), to });
    ASSERT_EQ(bar.mouseDragStage(), PLBarView::MouseDragStage::Bar);
    EXPECT_EQ(bar.barDrag().kind(), PLBarDrag::Kind::Move);
    // The temporary state shows in the chart and the popover, and nothing reached the model.
    EXPECT_GT(a.start(), start);
    EXPECT_FALSE(document.undoManager()->canUndo());
    PLDraggingInfoViewController* info = PLDraggingInfoViewController::sharedController();
    EXPECT_TRUE(info->isShown());
    EXPECT_EQ(info->lblTaskStart->text(), barEditingDateText(a.start()));
    EXPECT_FALSE(info->lblTaskStart->font().bold());

    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(bar.mouseDragStage(), PLBarView::MouseDragStage::None);
    EXPECT_FALSE(info->isShown());
    const PLDateTime moved = a.start();
    EXPECT_GT(moved, start);
    ASSERT_TRUE(document.undoManager()->canUndo());
    document.undoManager()->undo();
    EXPECT_EQ(a.start(), start);
    // One undo has to empty the stack: a drag that recorded a step for each move would leave some
    // behind.
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(BarViewEditingTest, ADragPastTheRightEndWidensTheChartAndItsHeaderAlike)
{
    PLTask& a = *tasks[0];
    const QPoint from = barPoint(a, 0.5);
    const double widthBefore = bar.documentSize().width();
    // Only the x of this point is used, 40 document units beyond the visible right edge. The drag
    // keeps the y of the bar.
    const QPoint outside = bar.widgetPointFromDocument(QPointF(bar.visibleDocumentRect().right() + 40, 0)).toPoint();
    pressAndDrag(from, { from + QPoint(5, 0), QPoint(outside.x(), from.y()) });
    ASSERT_EQ(bar.mouseDragStage(), PLBarView::MouseDragStage::Bar);
    // The autoscroll runs on its timer while the pointer stays outside: its ticks, without waiting.
    QTimer* autoscroll = nullptr;
    for (QTimer* timer : bar.findChildren<QTimer*>()) {
        // The view may own several timers, so the autoscroll's is recognised by being active with
        // an interval of 50 ms. Changing that interval in the view means changing it here.
        if (timer->isActive() && timer->interval() == 50)
            autoscroll = timer;
    }
    ASSERT_TRUE(autoscroll);
    // Inside the document each tick scrolls by half the overshoot; at its end the next ones widen it.
    for (int tick = 0; tick < 200 && bar.documentSize().width() <= widthBefore; ++tick)
        QMetaObject::invokeMethod(autoscroll, "timeout");
    // Invoking the signal by name emits it at once. The loop above stops as soon as the chart has
    // grown, or after 200 ticks if it never does, and this adds one more tick beyond that point.
    QMetaObject::invokeMethod(autoscroll, "timeout");
    EXPECT_GT(bar.documentSize().width(), widthBefore);
    EXPECT_GT(bar.documentOrigin().x(), 0);
    PLTimelineHeaderView* header = bar.timelineView();
    EXPECT_GE(header->documentSize().width(), bar.documentSize().width());
    // The header's columns reach as far as the chart: it draws the dates the bar is dragged to.
    EXPECT_GE(double(header->columnCount()) * header->columnWidth(), bar.documentSize().width());
    EXPECT_EQ(header->documentOrigin().x(), bar.documentOrigin().x());
    // Ends the drag without committing it, so it is not still running when the fixture is torn
    // down.
    QTest::keyClick(&bar, Qt::Key_Escape);
}

TEST_F(BarViewEditingTest, KeysDuringADragDoNothingButEscapeWhichRestoresTheTask)
{
    PLTask& a = *tasks[0];
    PLTask& b = *tasks[1];
    // Something undoable before the drag: Ctrl+Z must not reach it while the drag runs.
    ASSERT_TRUE(b.setValue(QStringLiteral("Renamed"), QStringLiteral("PLTaskName"), true, true, {}));
    ASSERT_TRUE(document.undoManager()->canUndo());
    // Lets anything the rename has queued run before the press, because a change notification that
    // arrives during a drag makes the chart give it up.
    QCoreApplication::processEvents();
    const PLDateTime start = a.start();
    const PLDateTime finish = a.finish();
    const QPoint from = barPoint(a, 0.5);
    pressAndDrag(from, { from + QPoint(5, 0), from + QPoint(int(2 * bar.timelineView()->columnWidth()), 0) });
    ASSERT_EQ(bar.mouseDragStage(), PLBarView::MouseDragStage::Bar);
    // The keys go to the sheet and not to the chart: a drag in the chart has to hold back the keys
    // of its partner as well.
    QTest::keyClick(&sheet, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&sheet, Qt::Key_Delete);
    EXPECT_EQ(bar.mouseDragStage(), PLBarView::MouseDragStage::Bar);
    EXPECT_EQ(b.name(), QStringLiteral("Renamed"));

    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(bar.mouseDragStage(), PLBarView::MouseDragStage::None);
    EXPECT_EQ(a.start(), start);
    EXPECT_EQ(a.finish(), finish);
    // The release after Escape commits nothing.
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_EQ(a.start(), start);
    // The step undone here is the rename, and the stack is empty afterwards. Neither the drag, the
    // Escape nor the late release has recorded anything.
    document.undoManager()->undo();
    EXPECT_NE(b.name(), QStringLiteral("Renamed"));
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(BarViewEditingTest, AModelChangeOrASecondButtonGivesUpTheDrag)
{
    PLTask& a = *tasks[0];
    const PLDateTime start = a.start();
    const QPoint from = barPoint(a, 0.5);
    pressAndDrag(from, { from + QPoint(5, 0), from + QPoint(60, 0) });
    ASSERT_EQ(bar.mouseDragStage(), PLBarView::MouseDragStage::Bar);
    document.postNotification(PLTaskDidChange);
    // The notification takes effect through the event loop, so the stage is checked only after the
    // events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.mouseDragStage(), PLBarView::MouseDragStage::None);
    EXPECT_EQ(a.start(), start);

    // The left button of the first drag was never released. The new press has to start a fresh
    // drag all the same.
    pressAndDrag(from, { from + QPoint(5, 0), from + QPoint(60, 0) });
    ASSERT_EQ(bar.mouseDragStage(), PLBarView::MouseDragStage::Bar);
    QTest::mousePress(&bar, Qt::RightButton, Qt::NoModifier, from + QPoint(60, 0));
    EXPECT_EQ(bar.mouseDragStage(), PLBarView::MouseDragStage::None);
    EXPECT_EQ(a.start(), start);
    // The left release comes after the right button has ended the drag, so it must not commit the
    // position reached.
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 0));
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(BarViewEditingTest, APressThatBarelyMovesDoesNothing)
{
    PLTask& a = *tasks[0];
    const PLDateTime start = a.start();
    const QPoint from = barPoint(a, 0.5);
    // Three pixels each way are too few to choose between moving the bar and drawing a link, so
    // the stage stays at Deciding and the release changes nothing.
    pressAndDrag(from, { from + QPoint(3, 3) });
    EXPECT_EQ(bar.mouseDragStage(), PLBarView::MouseDragStage::Deciding);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, from + QPoint(3, 3));
    EXPECT_EQ(bar.mouseDragStage(), PLBarView::MouseDragStage::None);
    EXPECT_EQ(a.start(), start);
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(BarViewEditingTest, ALinkDrawnFromBarToBarTakesItsTypeFromTheHalves)
{
    PLTask& a = *tasks[0];
    PLTask& c = *tasks[2];
    struct Case
    {
        // Fractions across the source and the target bar. The right half stands for the finish and
        // the left for the start, so 0.8 to 0.2 gives finish-to-start and 0.3 to 0.2
        // start-to-start.
        double from;
        double to;
        PLLinkType type;
    };
    // (Start-to-finish would end C before the project starts: the rules refuse it, which the model's tests
    // cover; the halves that choose it are in the drag arithmetic's table.)
    const Case cases[] = {
        { 0.8, 0.2, PLLinkType::FinishToStart },
        { 0.3, 0.2, PLLinkType::StartToStart },
        { 0.8, 0.8, PLLinkType::FinishToFinish },
    };
    for (const Case& c2 : cases) {
        SCOPED_TRACE(int(c2.type));
        const QPoint from = barPoint(a, c2.from);
        const QPoint to = barPoint(c, c2.to);
        // The first step goes straight down, which makes this a link; a sideways step would move
        // the bar.
        pressAndDrag(from, { from + QPoint(0, 6), to });
        ASSERT_EQ(bar.mouseDragStage(), PLBarView::MouseDragStage::Link);
        EXPECT_EQ(bar.linkTarget(), &c);
        EXPECT_TRUE(PLLinkInfoViewController::sharedController()->isShown());
        QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, to);
        ASSERT_EQ(project.links().size(), 1) << int(c2.type);
        EXPECT_EQ(project.links().front()->type(), c2.type);
        EXPECT_EQ(project.links().front()->predecessor(), &a);
        EXPECT_EQ(project.links().front()->successor(), &c);
        document.undoManager()->undo();
        EXPECT_TRUE(project.links().isEmpty());
        // Delivers the notifications of the undo now. Left pending, they could arrive during the
        // next case's drag and end it.
        bar.flushPendingNotifications();
    }
}

TEST_F(BarViewEditingTest, ALinkReleasedOverTheSourceRowKeepsTheLastTargetAndAnEmptyRowLinksNothing)
{
    PLTask& a = *tasks[0];
    PLTask& b = *tasks[1];
    // Over B, then back over A's own row: B stays the target.
    const QPoint from = barPoint(a, 0.5);
    // The last point lies in the source's own row, 10 pixels beside the press, and the button is
    // released there. The link is still made, to the row last passed over.
    pressAndDrag(from, { from + QPoint(0, 6), barPoint(b, 0.5), from + QPoint(10, 0) });
    EXPECT_EQ(bar.linkTarget(), &b);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, from + QPoint(10, 0));
    ASSERT_EQ(project.links().size(), 1);
    document.undoManager()->undo();
    bar.flushPendingNotifications();

    // Below the last row: no target, no link.
    const QPoint below(from.x(), int(bar.chartLayout().rowRect(rowOf(*tasks[2])).bottom() + 40));
    pressAndDrag(from, { from + QPoint(0, 6), below });
    EXPECT_EQ(bar.linkTarget(), nullptr);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_TRUE(project.links().isEmpty());
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(BarViewEditingTest, AProgressDragCommitsThePercentAndShowsItInItsPopover)
{
    PLTask& a = *tasks[0];
    // Painting lays out the rows, so this has to come before the layout is read below.
    bar.grab();
    const uint64_t row = rowOf(a);
    const PLBarLayout* layout = bar.chartLayout().layoutForRow(row);
    ASSERT_TRUE(layout);
    // The rectangles of a bar layout are relative to their row. A tracking rectangle centred at 10
    // in a row that begins at 40 lies at document y 50.
    const double origin = bar.chartLayout().rowRect(row).y();
    const QPoint from = bar.widgetPointFromDocument(QPointF(layout->progressTrackingRect.x() + 1,
                                                        layout->progressTrackingRect.center().y() + origin))
                            .toPoint();
    const QPoint to = barPoint(a, 0.5);
    pressAndDrag(from, { to });
    ASSERT_EQ(bar.mouseDragStage(), PLBarView::MouseDragStage::Bar);
    EXPECT_EQ(bar.barDrag().kind(), PLBarDrag::Kind::Progress);
    PLTrackingInfoViewController* info = PLTrackingInfoViewController::sharedController();
    EXPECT_TRUE(info->isShown());
    // The exact percentage is left open, since the grip and rounding affect it. What counts is
    // that the popover, the drag and the commit agree on one value above zero.
    const int64_t percent = a.percentComplete();
    EXPECT_GT(percent, 0);
    EXPECT_EQ(info->lblPercentComplete->text(), QLocale().toString(percent) + QLatin1Char('%'));
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(a.percentComplete(), percent);
    document.undoManager()->undo();
    EXPECT_EQ(a.percentComplete(), 0);
}

TEST_F(BarViewEditingTest, CommandsFollowTheirRowConditionsAndTheSheetsAnswer)
{
    // This chart has no sheet set, so a command that depends on the sheet is refused under its id
    // and under its selector alike.
    PLBarView alone { &document };
    EXPECT_FALSE(alone.validateCommand(PLCommandId::TasksIndent));
    EXPECT_FALSE(alone.validateSelector(QStringLiteral("tasksIndent:"), nullptr));

    // With no row selected, deleting is refused both when validated and when performed, and the
    // first task stays in the list.
    sheet.selectRowsForTest(PLIndexSet());
    EXPECT_FALSE(bar.validateCommand(PLCommandId::DeleteItem));
    EXPECT_FALSE(bar.performCommand(PLCommandId::DeleteItem));
    EXPECT_EQ(std::count(project.visibleTasks().begin(), project.visibleTasks().end(), tasks[0]), 1);
    // The entry page, the library and the replace sheet are offered; without a window the first two find
    // nobody to show them.
    sheet.selectRowsForTest(PLIndexSet(rowOf(*tasks[0])));
    for (PLCommandId id : { PLCommandId::EditItem, PLCommandId::TaskAssignResources, PLCommandId::TaskReplaceResource })
        EXPECT_EQ(bar.validateCommand(id), sheet.validateCommand(id, nullptr)) << PLCommands::spelling(id).data();
    EXPECT_FALSE(bar.performCommand(PLCommandId::EditItem));
    // The split sheet opens on the chart's window for the one selected task.
    EXPECT_TRUE(bar.validateCommand(PLCommandId::TaskSplit));
    EXPECT_TRUE(bar.performCommand(PLCommandId::TaskSplit));
    auto* split = host.findChild<QDialog*>();
    ASSERT_TRUE(split);
    EXPECT_TRUE(split->isVisible());
    split->reject();
    // Carries out deletions put off with deleteLater. Ordinary event processing would leave them
    // waiting for control to return to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A task without splits has none to remove.
    EXPECT_FALSE(bar.validateCommand(PLCommandId::TaskRemoveSplits));

    EXPECT_TRUE(bar.performCommand(PLCommandId::DeleteItem));
    EXPECT_EQ(std::count(project.visibleTasks().begin(), project.visibleTasks().end(), tasks[0]), 0);
    document.undoManager()->undo();
    EXPECT_EQ(std::count(project.visibleTasks().begin(), project.visibleTasks().end(), tasks[0]), 1);
}

TEST(BarViewCommandRules, TheSplitWantsMoreThanThreeMinutesAndNoSummary)
{
    PLDocument document;
    // The limit lies between 3 and 4 minutes: three is refused and four accepted. A summary is
    // refused whatever its length, and a null task is allowed as an argument and refused.
    auto short3 = PLTask::taskWithProject(document.project(), QStringLiteral("T"), viewMonday, 3);
    EXPECT_FALSE(taskCanBeSplit(short3.get()));
    auto task = PLTask::taskWithProject(document.project(), QStringLiteral("T"), viewMonday, 4);
    EXPECT_TRUE(taskCanBeSplit(task.get()));
    task->setSummary(true);
    EXPECT_FALSE(taskCanBeSplit(task.get()));
    EXPECT_FALSE(taskCanBeSplit(nullptr));
    task->setSummary(false);
    EXPECT_FALSE(taskHasSplits(task.get()));
    // A split duration above zero is enough for the task to count as split.
    task->setSplitDuration(60);
    EXPECT_TRUE(taskHasSplits(task.get()));
}

TEST_F(BarViewEditingTest, ResourceDragsHighlightTheRowAndDropsAssignOneUndoStepEach)
{
    auto r1 = PLResource::resourceWithProject(&project);
    r1->setName(QStringLiteral("Ann"));
    project.insertResourceAtIndex(r1, 0);
    auto r2 = PLResource::resourceWithProject(&project);
    r2->setName(QStringLiteral("Bob"));
    project.insertResourceAtIndex(r2, 1);
    // The undo calls at the end count steps, so whatever inserting the resources recorded must be
    // gone first.
    document.undoManager()->removeAllActions();
    QList<std::shared_ptr<PLResource>> dragged { r1 };
    // Captures `dragged` by reference, so assigning to it later changes what the next drop
    // delivers. The bytes stored under the pasteboard type are a dummy: the resources come from
    // this callback.
    bar.draggedResources = [&] { return dragged; };
    QMimeData data;
    data.setData(PLResourcePBoardType, QByteArray("x"));
    QMimeData other;
    other.setText(QStringLiteral("text"));

    const QRectF row0 = sheet.rectForRow(0);
    const QRectF row1 = sheet.rectForRow(1);
    sheet.calls.clear();
    EXPECT_EQ(bar.draggingResourcesAt(row0.center(), &other), Qt::IgnoreAction);
    EXPECT_EQ(bar.draggingResourcesAt(row0.center(), &data), Qt::CopyAction);
    // The highlight of the top row begins at 1 and not at the row's own edge, while the next row's
    // begins exactly at its y.
    EXPECT_EQ(bar.draggingRect().y(), 1);
    EXPECT_EQ(bar.draggingRect().width(), bar.visibleDocumentRect().width());
    EXPECT_EQ(bar.draggingResourcesAt(row1.center(), &data), Qt::CopyAction);
    EXPECT_EQ(bar.draggingRect().y(), row1.y());
    EXPECT_EQ(bar.draggingRect().height(), row1.height() + 1);
    // Each entry holds the row left and the row entered, with PLNotFound when there was none
    // before. The refused text drag adds no entry.
    EXPECT_EQ(
        sheet.calls, QStringList({ QStringLiteral("dragRow %1 0").arg(PLNotFound), QStringLiteral("dragRow 0 1") }));
    // Below the rows: refused, and the highlight goes.
    const QPointF below(10, sheet.rectForRow(3).bottom() + 50);
    EXPECT_EQ(bar.draggingResourcesAt(below, &data), Qt::IgnoreAction);
    EXPECT_TRUE(bar.draggingRect().isNull());
    EXPECT_EQ(sheet.calls.last(), QStringLiteral("dragExit"));

    PLTask& a = *tasks[0];
    const QPointF onA(10, sheet.rectForRow(rowOf(a)).center().y());
    ASSERT_TRUE(bar.performResourceDropAt(onA, &data, false));
    EXPECT_TRUE(a.hasAssignmentWithResource(r1.get()));
    // Option adds the next one to those it has.
    dragged = { r2 };
    ASSERT_TRUE(bar.performResourceDropAt(onA, &data, true));
    EXPECT_TRUE(a.hasAssignmentWithResource(r1.get()));
    EXPECT_TRUE(a.hasAssignmentWithResource(r2.get()));
    // A resource the task has already is refused.
    EXPECT_FALSE(bar.performResourceDropAt(onA, &data, true));
    // This removes the second resource, so the refused drop before it recorded no step. The next
    // undo then takes back the first drop.
    document.undoManager()->undo();
    EXPECT_FALSE(a.hasAssignmentWithResource(r2.get()));
    EXPECT_TRUE(a.hasAssignmentWithResource(r1.get()));
    document.undoManager()->undo();
    EXPECT_FALSE(a.hasAssignmentWithResource(r1.get()));
}

} // namespace
