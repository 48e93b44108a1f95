/*
 * Checks when the chart's information popovers for bars and links appear and go away. The fixture
 * builds a tiny scheduled plan, pairs a chart with a fake sheet in one host widget and paints it,
 * so that bars and links have positions to aim at. The tests then send real mouse events or call
 * the chart directly, and read the outcome from the shared popover controllers. Those controllers
 * outlive each test, so the fixture closes their popovers when it is torn down. Timers are never
 * waited for: a test calls the timer's handler itself.
 */
#include "controls/ui/PLPopover.h"
#include "document/PLDocument.h"
#include "inspectors/ui/PLLinkPropsViewController2.h"
#include "inspectors/ui/PLLinkPropsViewController3.h"
#include "inspectors/ui/PLTaskPropsViewController.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "support/TestPartnerSheet.h"
#include "support/TestSchedulingMessages.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr PLDateTime infoMonday = dateTimeFromYearMonthDay(2025, 3, 3);

/// A chart beside the fake sheet over the one-day tasks A and B, A linked to B finish-to-start.
class BarViewInfoPopovers : public ::testing::Test
{
protected:
    // The order matters: the plan is scheduled, filtered and given its timeline range before the
    // views load it, and the views are paired before the sheet reloads.
    BarViewInfoPopovers()
    {
        project.setStartDate(infoMonday + 480);
        for (const char* name : { "A", "B" }) {
            auto task = PLTask::taskWithProject(&project, QLatin1String(name), project.startDate(), 480);
            project.appendTask(task);
            project.projectTask()->addChildTask(task);
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
            tasks.push_back(task);
        }
        project.setNeedsRebuild(true);
        project.setNeedsRecalc(true);
        project.recalcProject();
        link = PLLink::linkWithProject(&project, tasks[0].get(), tasks[1].get(), PLLinkType::FinishToStart);
        project.addLink(link, false, false);
        // The link was added after the first calculation, so a second one is requested for the
        // dates to take it into account.
        project.setNeedsRecalc(true);
        project.recalcProject();
        project.applyTaskFilter();
        if (auto* gantt = dynamic_cast<PLGanttViewDisplayConfig*>(project.currentConfig()))
            gantt->updateTimelineRange();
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
        // Grabbing forces a paint, which is when the chart lays its rows out. The tests need those
        // layouts to find bars and links.
        bar.grab();
        // Without animation a popover's shown state can be checked straight after the call that
        // opens or closes it.
        PLTaskPropsViewController::sharedController()->popover()->setAnimates(false);
        PLLinkPropsViewController3::sharedController()->popover()->setAnimates(false);
        PLLinkPropsViewController2::sharedController()->popover()->setAnimates(false);
    }
    ~BarViewInfoPopovers() override
    {
        // The controllers are shared and keep the task, link and view they were last given, so
        // they are hidden while the fixture's members still exist.
        PLTaskPropsViewController::sharedController()->hideAnimated(false);
        PLLinkPropsViewController3::sharedController()->hideAnimated(false);
        PLLinkPropsViewController2::sharedController()->popover()->close();
    }
    uint64_t rowOf(const PLTask& task) const { return bar.chartLayout().rows()->rowForTask(&task); }
    // The centre of the task's bar in widget pixels, converted through the chart so that the
    // current scroll position is taken into account.
    QPoint barPoint(const PLTask& task)
    {
        const QRectF rect = bar.chartLayout().barRectForRow(rowOf(task));
        return bar.widgetPointFromDocument(rect.center()).toPoint();
    }
    /// A document point on the link's line, found by the chart's own hit test.
    QPointF pointOnLink()
    {
        // With no extent for the link the result is a null point, which the caller has to check
        // before using it.
        const PLLinkExtent* extent = bar.chartLayout().extentForLink(link.get());
        if (!extent)
            return {};
        const QRectF frame = bar.chartLayout().linkFrame(*extent);
        // Probes the link's frame row by row in steps of 1 with a tolerance of 0.5 and returns the
        // first hit. A frame 10 wide and 20 high takes at most 11 x 21 = 231 probes.
        for (double y = frame.top(); y <= frame.bottom(); y += 1) {
            for (double x = frame.left(); x <= frame.right(); x += 1) {
                if (bar.chartLayout().linkAtPoint(QPointF(x, y), 0.5) == link.get())
                    return { x, y };
            }
        }
        return {};
    }

    TestSchedulingMessages messages;
    PLDocument document;
    // Refers into the document, which therefore has to be declared first.
    PLProject& project = *document.project();
    std::vector<std::shared_ptr<PLTask>> tasks;
    std::shared_ptr<PLLink> link;
    // The sheet and the chart are members as well as children of this widget. Declared after it,
    // they are destroyed first and leave its child list, so it never tries to delete them.
    QWidget host;
    TestPartnerSheet sheet { &document };
    PLBarView bar { &document };
};

TEST_F(BarViewInfoPopovers, RestingOnABarSchedulesItsInformationAndLeavingOrScrollingHidesIt)
{
    PLTaskPropsViewController* info = PLTaskPropsViewController::sharedController();
    PLTask& a = *tasks[0];
    PLTask& b = *tasks[1];
    const QPoint onA = barPoint(a);
    // Starting one pixel away makes the next call a real change of position.
    QTest::mouseMove(&bar, onA + QPoint(1, 1));
    QTest::mouseMove(&bar, onA);
    EXPECT_EQ(info->currentTask(), &a);
    EXPECT_EQ(info->currentDisplayView(), &bar);
    EXPECT_TRUE(info->displayTimer().isActive()) << "shown only after the rest";
    // The anchor is the bar's own rectangle, handed by the chart.
    const QRectF barRect = bar.taskInfoRectForRow(rowOf(a));
    // The expected anchor is the bar's rectangle, already in widget coordinates, clipped to the
    // part the chart can show.
    EXPECT_EQ(info->currentDisplayRect(), PLTaskPropsViewController::clippedAnchor(barRect, QRectF(bar.rect())));
    EXPECT_TRUE(barRect.contains(onA));

    QTest::mouseMove(&bar, barPoint(b));
    EXPECT_EQ(info->currentTask(), &b);
    // Stands in for the timer running out, so the test need not wait.
    info->onDisplayTooltip();
    EXPECT_TRUE(info->popover()->isShown());

    // Scrolling closes it at once.
    bar.setDocumentOrigin(bar.documentPointFromWidget(QPointF(0, 0)) + QPointF(40, 0));
    // The new origin is the document point at the widget's top left corner plus 40, a scroll of 40
    // to the right.
    EXPECT_FALSE(info->popover()->isShown());
    EXPECT_EQ(info->currentDisplayView(), nullptr);

    // Off the bars nothing waits.
    QTest::mouseMove(&bar, barPoint(a));
    QTest::mouseMove(&bar, QPoint(bar.width() - 5, bar.height() - 5));
    EXPECT_FALSE(info->displayTimer().isActive());
    EXPECT_EQ(info->currentDisplayView(), nullptr);
}

// The bar's information goes as a drag of the bar starts (the drag's own popover tells the values), shown or
// still waiting for the rest, and stays away while the drag runs and after the drop: it would show the values
// from before the drag.
TEST_F(BarViewInfoPopovers, TheBarsInformationGoesWhileItIsDraggedAndAfterTheDrop)
{
    PLTaskPropsViewController* info = PLTaskPropsViewController::sharedController();
    PLTask& a = *tasks[0];
    const QRectF barRect = bar.chartLayout().barRectForRow(rowOf(a));
    // Computed once for all passes, which works because each pass ends by undoing its drag.
    const QPoint middle = bar.widgetPointFromDocument(barRect.center()).toPoint();
    // Pressed near the right end: a resize; in the middle: a move once the pointer goes far enough.
    const QPoint rightEnd = bar.widgetPointFromDocument(QPointF(barRect.right() - 1, barRect.center().y())).toPoint();
    // Four passes: resize and move, each with the popover already open and with its timer still
    // running.
    for (const QPoint& press : { rightEnd, middle }) {
        for (const bool shownFirst : { true, false }) {
            SCOPED_TRACE(press == middle ? "move" : "resize");
            SCOPED_TRACE(shownFirst ? "shown" : "waiting");
            QTest::mouseMove(&bar, press + QPoint(1, 0));
            QTest::mouseMove(&bar, press);
            // Guards the checks below, which would pass without meaning if no information had been
            // pending.
            ASSERT_EQ(info->currentTask(), &a);
            if (shownFirst) {
                info->onDisplayTooltip();
                ASSERT_TRUE(info->popover()->isShown());
            }
            QTest::mousePress(&bar, Qt::LeftButton, {}, press);
            QTest::mouseMove(&bar, press + QPoint(60, 0));
            EXPECT_FALSE(info->popover()->isShown()) << "during the drag";
            EXPECT_FALSE(info->displayTimer().isActive()) << "during the drag";
            QTest::mouseRelease(&bar, Qt::LeftButton, {}, press + QPoint(60, 0));
            EXPECT_FALSE(info->popover()->isShown()) << "after the drop";
            EXPECT_FALSE(info->displayTimer().isActive()) << "after the drop";
            // Puts the bar back where the press points were measured, and the event loop then
            // delivers what the undo queued.
            document.undoManager()->undo();
            QCoreApplication::processEvents();
        }
    }
}

TEST_F(BarViewInfoPopovers, ALinkLineShowsItsInformationAndADoubleClickOpensItsEditor)
{
    const QPointF onLink = pointOnLink();
    ASSERT_FALSE(onLink.isNull());
    PLLinkPropsViewController3* info = PLLinkPropsViewController3::sharedController();
    // Unlike a bar, a highlighted link shows its information at once, with no timer handler to
    // call.
    bar.highlightLinkAtPoint(onLink);
    EXPECT_EQ(bar.highlightLink(), link.get());
    EXPECT_TRUE(info->popover()->isShown());
    EXPECT_EQ(info->currentLink(), link.get());

    PLLinkPropsViewController2* editor = PLLinkPropsViewController2::sharedController();
    // The point is in document coordinates while the mouse event needs widget pixels.
    QTest::mouseDClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.widgetPointFromDocument(onLink).toPoint());
    EXPECT_TRUE(editor->popover()->isShown());
    EXPECT_EQ(editor->currentLink(), link);
    EXPECT_EQ(info->currentLink(), nullptr) << "the information gives way to the editor";
}

} // namespace
