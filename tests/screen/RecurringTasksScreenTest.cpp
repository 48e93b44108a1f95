/*
 * Builds a generated plan, sets a table and a chart side by side in a plain widget, confirms a
 * recurring pattern in the modal sheet and judges the outcome from pixels of the whole screen. The
 * recurrence data goes from the sheet into the project, then through a new timeline range and a
 * reload into rows and bars. The chart view supplies the geometry, which is moved to screen
 * coordinates before it is sampled. Each grab has to follow a wait for the drawing, or it would
 * show an earlier state.
 */
#include "ScreenTestSupport.h"
#include "controls/ui/PLPopover.h"
#include "dialogs/ui/PLCreateMultipleTasksController.h"
#include "document/PLDocument.h"
#include "inspectors/ui/PLTaskPropsViewController.h"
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
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A weekly pattern of four occurrences confirmed in the recurring sheet over the chart: the recurring summary
// task and its four tasks stand in the sheet with their bars in the chart, and the information popover of one
// of the bars shows above it.
TEST(RecurringTasksScreen, FourWeeklyOccurrencesGetTheirRowsBarsAndInformation)
{
    PL_REQUIRE_X_SERVER();
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, 6);
    project.sortVisibleTasks();
    auto* config = dynamic_cast<PLGanttViewDisplayConfig*>(project.currentConfig());
    ASSERT_TRUE(config);

    // Declared after the document, so it is destroyed first, together with the child views that
    // were given the document's address.
    QWidget window;
    window.setGeometry(100, 100, 1000, 520);
    auto* layout = new QGridLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* sheet = new TestPartnerSheet(&document);
    auto* bar = new PLBarView(&document);
    sheet->setMinimumWidth(300);
    // The timeline takes grid row 0 alone, so the sheet and the chart start at the same height in
    // row 1 and their rows can line up.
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

    auto* recurring = PLCreateMultipleTasksController::runModalSheetWithProject(&project, 2, &window);
    ASSERT_TRUE(recurring);
    PLRecurringTaskData& data = *recurring->recurringData();
    data.setRecurrenceType(PLRecurrenceType::Weekly);
    data.setOccurrences(4);
    // The type and the count must be set before this call, and OK waits until the resulting
    // occurrences are listed.
    recurring->calculateOccurences();
    ASSERT_TRUE(waitForDeferredWork("the occurrences are listed"));
    recurring->okButton()->click();
    // OK can leave the sheet open with a question about work-free dates. Answering it only in that
    // case lets the test run the same way whichever dates the plan yields.
    if (!recurring->isEnded())
        recurring->onWorkfreeAnswer(PLCreateMultipleTasksController::WorkfreeAnswer::MoveToWorkingTime);
    ASSERT_TRUE(recurring->isEnded());
    // Qt holds back deleteLater until control returns to an event loop. Sending these events here
    // destroys the waiting objects before the chart is redrawn and grabbed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    config->updateTimelineRange();
    sheet->reloadData();
    ASSERT_TRUE(waitForDeferredWork("the new rows and bars are drawn"));

    PLTask* summary = nullptr;
    for (const auto& task : project.tasks()) {
        if (task->recurringSummary())
            summary = task.get();
    }
    ASSERT_TRUE(summary);
    ASSERT_EQ(summary->childTasks().size(), 4);
    const QImage grabbed = window.screen()->grabWindow(0).toImage();
    const QString name = QStringLiteral("screen-recurring-tasks");
    saveTestImage(grabbed, name);
    const qreal ratio = grabbed.devicePixelRatio();
    const QPoint origin = bar->mapToGlobal(QPoint(0, 0));
    const QColor background = config->effectiveBackgroundColor()->color();
    for (const auto& child : summary->childTasks()) {
        const uint64_t row = bar->chartLayout().rows()->rowForTask(child.get());
        ASSERT_NE(row, PLNotFound);
        const QRectF rect = bar->taskInfoRectForRow(row);
        ASSERT_FALSE(rect.isNull()) << row;
        // An occurrence outside the chart's width has no pixels to sample. With a width of 700, a
        // bar starting at 699 is skipped.
        if (rect.right() < 2 || rect.left() > bar->width() - 2)
            continue;
        // A strip three pixels wide just inside the bar's visible left end. With the origin at
        // (400, 150) and a bar at left -20, top 40, height 16, it starts at (401, 192) and is 12
        // high.
        const QRect area = QRectF(origin.x() + std::max(rect.left(), 0.0) + 1, origin.y() + rect.top() + 2, 3,
            std::max(rect.height() - 4, 2.0))
                               .toRect();
        EXPECT_TRUE(areaHoldsDrawing(grabbed, QRect(area.topLeft() * ratio, area.size() * ratio), background, 40, name))
            << row;
        // The recurring task hides its own bar: its row shows the occurrence there instead.
        const PLGanttRowSource& rows = *bar->chartLayout().rows();
        // Negative when the summary stands above the occurrence: origins 120 and 168 give -48,
        // which moves the same strip up to the summary's row.
        const double onSummaryRow = rows.rowOriginY(rows.rowForTask(summary)) - rows.rowOriginY(row);
        EXPECT_TRUE(areaHoldsDrawing(grabbed,
            QRect(area.topLeft() * ratio + QPoint(0, int(onSummaryRow * ratio)), area.size() * ratio), background, 40,
            name))
            << "the summary's row at the occurrence of row " << row;
    }

    // The information popover of the first occurrence, shown as the pointer's rest shows it.
    const uint64_t firstRow = bar->chartLayout().rows()->rowForTask(summary->childTasks().first().get());
    PLTaskPropsViewController* info = PLTaskPropsViewController::sharedController();
    info->popover()->setAnimates(false);
    bar->showTaskInfoForRow(firstRow);
    info->onDisplayTooltip();
    ASSERT_TRUE(waitUntil([info] { return info->popover()->isShown(); }, "the information popover opens"));
    QWidget* popoverWindow = info->popover()->popoverWindow();
    ASSERT_TRUE(popoverWindow);
    ASSERT_TRUE(waitForWindowShown(popoverWindow, "the information popover shows"));
    const QRect popoverFrame = popoverWindow->frameGeometry();
    const QRectF barRect = bar->taskInfoRectForRow(firstRow);
    // QRect's bottom is its last row of pixels, and one pixel of overlap is allowed: a bar whose
    // top is at 192 on the screen accepts a bottom up to 193.
    EXPECT_LE(popoverFrame.bottom(), origin.y() + int(barRect.top()) + 1) << "the popover stands above the bar";
    const QImage withPopover = window.screen()->grabWindow(0).toImage();
    saveTestImage(withPopover, QStringLiteral("screen-recurring-task-information"));
    // The margin above the title, inside the rounded body.
    const QPoint inside(popoverFrame.left() + 12, popoverFrame.top() + 5);
    EXPECT_TRUE(pixelIs(
        withPopover, inside * ratio, QColor(51, 51, 51), 40, QStringLiteral("screen-recurring-task-information")));
    // The controller is shared, so its popover would otherwise outlive this test's window and
    // document.
    info->hideAnimated(false);
}

} // namespace
