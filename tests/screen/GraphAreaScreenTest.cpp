/*
 * Opens a copied plan in the document window, adds two summary graphs to the Gantt view's
 * configuration and checks what appears below the chart. The checks work on two levels. Widget
 * geometry compares the rows of legend and graph view, and a grab of the screen shows whether the
 * bars were really painted where the layout puts them. Bar positions are taken from the graph
 * layout, compared with the timeline's dates and then turned into screen pixels.
 */
#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "shell/ui/PLContentViewGantt.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLSummaryGraph.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLGraphArea.h"
#include "views/gantt/ui/PLGraphView.h"
#include "views/gantt/ui/PLLegendView.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The graph area of the real window: a task summary graph (bars and a line) and a resource-usage graph
// shown under the chart, their legend rows under the sheet at the same heights, and the bars under the
// timescale columns of their periods.
TEST(GraphAreaScreen, GraphsLieUnderTheChartBesideTheirLegend)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    // Declared before the controller, so the folder with the opened file is removed after the
    // controller is gone.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    PLDocument* document = window->document();
    PLProject& project = *document->project();
    auto* view = dynamic_cast<PLContentViewGantt*>(window->controller()->currentView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->graphArea(), nullptr);
    auto* config = dynamic_cast<PLGanttViewDisplayConfig*>(project.currentConfig());
    ASSERT_NE(config, nullptr);

    auto summary = config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 0);
    summary->setLineHeight(80);
    summary->addNewValue()->setDisplayType(PLSummaryDisplayType::Line);
    auto usage = config->addSummaryGraphOfType(PLSummaryGraph::ResourceUsage, 1);
    if (!project.resources().isEmpty())
        usage->setResource(project.resources().first());
    config->setSummaryGraphAreaVisible(true);
    // Visibility comes first, then the deferred layout. Rectangles read before both are done could
    // be those of an unfinished layout.
    ASSERT_TRUE(waitUntil([view] { return view->graphArea()->isAuxViewVisible(); }, "the graph area opens"));
    ASSERT_TRUE(waitForDeferredWork("the graphs are laid out and drawn"));

    PLLegendView* legend = view->graphArea()->legendView();
    PLGraphView* graphs = view->graphArea()->graphView();
    ASSERT_TRUE(legend && graphs);
    ASSERT_TRUE(graphs->isVisible());
    ASSERT_TRUE(legend->isVisible());
    // The tops are compared in global coordinates because each view has its own origin. With equal
    // tops, equal row rectangles below mean equal places on the screen.
    EXPECT_EQ(legend->mapToGlobal(QPoint(0, 0)).y(), graphs->mapToGlobal(QPoint(0, 0)).y());
    for (uint64_t row = 0; row < 2; ++row) {
        EXPECT_EQ(legend->rectOfRow(row).y(), graphs->rectOfRow(row).y()) << row;
        EXPECT_EQ(legend->rectOfRow(row).height(), graphs->rectOfRow(row).height()) << row;
    }

    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    // Window 0 is the whole screen, so the grab is addressed with global coordinates, multiplied
    // by the device pixel ratio.
    const QImage grabbed = screen->grabWindow(0).toImage();
    const QString name = QStringLiteral("screen-graph-area");
    saveTestImage(grabbed, name);
    const qreal ratio = grabbed.devicePixelRatio();
    const QColor background = config->effectiveBackgroundColor()->color();

    // The bars of the first series stand in the columns of their periods.
    const PLGraphRowLayout* row = graphs->graphLayout().row(0);
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->series.empty());
    const auto& slots = summary->values().front()->values();
    int checked = 0;
    // Stops at the shorter of the two slot lists and after four bars checked; skipped bars do not
    // count.
    for (size_t j = 0; j < slots.size() && j < row->series[0].slots.size() && checked < 4; ++j) {
        const QRectF bar = row->series[0].slots[j].bar;
        // Smaller bars leave no room for the inset sample strip taken below.
        if (bar.height() < 6 || bar.width() < 4)
            continue;
        // Bars are laid out in document coordinates; subtracting the scroll origin gives widget
        // coordinates. Bars cut off at the left or right are skipped.
        const QRectF visible = bar.translated(-graphs->documentOrigin());
        if (visible.left() < 0 || visible.right() > graphs->width())
            continue;
        // The bar's column is the timescale's column of the slot's start.
        const double x = view->barView()->timelineView()->posForDate(slots[j].start) - 1;
        EXPECT_NEAR(bar.x(), x, 1.0) << j;
        const QPoint origin = graphs->mapToGlobal(QPoint(0, 0));
        // A strip two units high near the bar's foot, clear of its edges: a bar at x 100, 20 wide,
        // with its bottom at 80 gives x 102, y 76, width 16, before the widget's origin is added.
        const QRectF inside(
            visible.x() + 2 + origin.x(), visible.bottom() - 4 + origin.y(), std::max(1.0, visible.width() - 4), 2);
        EXPECT_TRUE(areaHoldsDrawing(
            grabbed, QRectF(inside.topLeft() * ratio, inside.size() * ratio).toRect(), background, 30, name))
            << j;
        ++checked;
    }
    // Without this the test would pass when the loop had skipped all the bars.
    EXPECT_GT(checked, 0);

    document->updateChangeCount(PLDocumentChangeType::Cleared);
}

} // namespace
