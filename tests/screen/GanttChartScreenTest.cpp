/*
 * Builds a generated plan, lays a sheet and a Gantt chart side by side in a plain window and
 * checks a grab of the screen for drawing where each examined task's bar should begin. The row
 * comes from the sheet and the x from the timeline, so the test fails if the two views disagree.
 */
#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "support/GeneratedPlan.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/TestPartnerSheet.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The sheet and the Gantt chart side by side in a window on a (virtual) X server: each task's bar lies on
// its task's row, at the x the timescale gives for its dates.
TEST(GanttChartScreen, BarsLieOnTheRowsOfTheirTasksAtTheirDates)
{
    PL_REQUIRE_X_SERVER();
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, 40);
    addGeneratedCrossLinks(project);
    project.sortVisibleTasks();
    auto* config = dynamic_cast<PLGanttViewDisplayConfig*>(project.currentConfig());
    ASSERT_TRUE(config);
    // The range is updated once the tasks exist and before the chart is built, so that the
    // timeline can cover their dates.
    config->updateTimelineRange();

    QWidget window;
    window.setGeometry(100, 100, 1000, 520);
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
    ASSERT_TRUE(waitForWindowShown(&window));

    const QImage grabbed = window.screen()->grabWindow(0).toImage();
    const QString name = QStringLiteral("screen-gantt-chart");
    saveTestImage(grabbed, name);
    const qreal ratio = grabbed.devicePixelRatio();
    const QPoint origin = bar->mapToGlobal(QPoint(0, 0));
    const QColor background = config->effectiveBackgroundColor()->color();
    int checked = 0;
    // At most eight bars are examined. Summary tasks are passed over, and the first row reaching
    // below the chart ends the loop, as later rows lie lower still.
    for (uint64_t row = 0; row < sheet->entryCount() && checked < 8; ++row) {
        auto* task = dynamic_cast<PLTask*>(sheet->entryAtIndex(row));
        if (!task || task->summary())
            continue;
        const QRectF rowRect = sheet->rectForRow(row);
        if (rowRect.bottom() > bar->height())
            break;
        const double x = bar->timelineView()->posForDate(task->start()) - bar->documentOrigin().x();
        // A strip 4 wide, just inside the bar's start. A row at y 40 with height 20 gives y 43 and
        // height 14, which keeps the row's borders out. Sheet and chart share a layout row, so the
        // sheet's y also holds for the chart.
        const QRect area = QRectF(origin.x() + x + 1, origin.y() + rowRect.y() + 3, 4, rowRect.height() - 6).toRect();
        EXPECT_TRUE(areaHoldsDrawing(grabbed, QRect(area.topLeft() * ratio, area.size() * ratio), background, 40, name))
            << row;
        ++checked;
    }
    EXPECT_GT(checked, 3);
}

} // namespace
