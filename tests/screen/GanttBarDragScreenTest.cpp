#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/TestPartnerSheet.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLDraggingInfoViewController.h"

#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A bar dragged with the mouse in a real window: during the drag the bar shows at its proposed place with the
// dragging popover beside it; the release commits the new start, which undo takes back; a link drawn from bar
// to bar joins the two tasks.
TEST(GanttBarDragScreen, ABarDraggedInTheWindowMovesAndUndoTakesItBack)
{
    PL_REQUIRE_X_SERVER();
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, 12, true);
    project.sortVisibleTasks();
    auto* config = dynamic_cast<PLGanttViewDisplayConfig*>(project.currentConfig());
    ASSERT_TRUE(config);
    config->updateTimelineRange();
    document.undoManager()->removeAllActions();

    QWidget window;
    window.setGeometry(100, 100, 1000, 420);
    auto* layout = new QGridLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* sheet = new TestPartnerSheet(&document);
    auto* bar = new PLBarView(&document);
    sheet->setMinimumWidth(300);
    layout->addWidget(bar->timelineView(), 0, 1);
    layout->addWidget(sheet, 1, 0);
    layout->addWidget(bar, 1, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    sheet->setPartnerView(bar);
    bar->setTableView(sheet);
    sheet->reloadData();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitForWindowShown(&window));
    // A window manager gives the focus when it gets to it: a window deactivated during the drag cancels it.
    ASSERT_TRUE(waitUntil([&window] { return window.isActiveWindow(); }, "the window manager activates the window"));
    // A change of the project ends a drag it meets: the opening's deferred work (the window manager's
    // configure events, the first calculations' notifications) runs first.
    ASSERT_TRUE(waitForDeferredWork("the opening's deferred work"));

    auto* task = dynamic_cast<PLTask*>(sheet->entryAtIndex(1));
    auto* target = dynamic_cast<PLTask*>(sheet->entryAtIndex(3));
    ASSERT_TRUE(task && target);
    const PLDateTime start = task->start();
    const auto pointOf = [&](uint64_t row, double fraction) {
        const QRectF rect = bar->chartLayout().barRectForRow(row);
        return bar->widgetPointFromDocument(QPointF(rect.x() + rect.width() * fraction, rect.center().y())).toPoint();
    };
    // The real pointer goes where the events say, so that the X server's own motion agrees with them; its
    // motion reaches the chart before the event, never after a later one, however busy the machine is.
    const auto moveTo = [&](const QPoint& point) {
        QCursor::setPos(bar->mapToGlobal(point));
        EXPECT_TRUE(waitForDisplay("the pointer's move"));
        QTest::mouseMove(bar, point);
    };
    const QPoint from = pointOf(1, 0.5);
    const int step = int(2 * bar->timelineView()->columnWidth());
    moveTo(from + QPoint(1, 1));
    moveTo(from);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
    moveTo(from + QPoint(6, 0));
    moveTo(from + QPoint(step, 0));
    ASSERT_TRUE(waitForDeferredWork("the bar's drag"));
    ASSERT_EQ(bar->mouseDragStage(), PLBarView::MouseDragStage::Bar)
        << (window.isActiveWindow() ? "the drag ended in an active window" : "the window lost the activation");
    EXPECT_TRUE(PLDraggingInfoViewController::sharedController()->isShown());

    // The bar shows at its proposed place while the model still has the old start.
    const QImage grabbed = window.screen()->grabWindow(0).toImage();
    const QString name = QStringLiteral("screen-gantt-bar-drag");
    saveTestImage(grabbed, name);
    const qreal ratio = grabbed.devicePixelRatio();
    const QColor background = config->effectiveBackgroundColor()->color();
    const QRectF proposed = bar->chartLayout().barRectForRow(1);
    const QPoint barAt = bar->mapToGlobal(bar->widgetPointFromDocument(proposed.center()).toPoint());
    const QRect area(barAt - QPoint(2, 2), QSize(4, 4));
    EXPECT_TRUE(areaHoldsDrawing(grabbed, QRect(area.topLeft() * ratio, area.size() * ratio), background, 40, name));
    EXPECT_FALSE(document.undoManager()->canUndo());

    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, from + QPoint(step, 0));
    ASSERT_TRUE(waitForDeferredWork("the drop of the bar"));
    EXPECT_GT(task->start(), start);
    EXPECT_FALSE(PLDraggingInfoViewController::sharedController()->isShown());
    ASSERT_TRUE(document.undoManager()->canUndo());
    document.undoManager()->undo();
    EXPECT_EQ(task->start(), start);

    // A link drawn from the first bar down to the other one.
    ASSERT_TRUE(waitForDeferredWork("the undo's repaint"));
    bar->grab();
    const QPoint linkFrom = pointOf(1, 0.8);
    const QPoint linkTo = pointOf(3, 0.2);
    moveTo(linkFrom + QPoint(1, 1));
    moveTo(linkFrom);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, linkFrom);
    moveTo(linkFrom + QPoint(0, 6));
    moveTo(linkTo);
    EXPECT_EQ(bar->mouseDragStage(), PLBarView::MouseDragStage::Link);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, linkTo);
    ASSERT_TRUE(waitForDeferredWork("the link's drop"));
    bool linked = false;
    for (const auto& link : project.links())
        linked = linked || (link->predecessor() == task && link->successor() == target);
    EXPECT_TRUE(linked);
}

} // namespace
