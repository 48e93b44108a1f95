#include "DocumentWindowTestSupport.h"
#include "exchange/ui/PLImageExportView.h"
#include "support/PixelChecks.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/usage/ui/PLUsageDetailView.h"

#include <QBuffer>
#include <QImageReader>

namespace {

class ImageExport : public DocumentWindowTest
{
protected:
    ImageExport()
        : DocumentWindowTest(12)
    { }

    PLBarView* chart() const { return currentView()->barView(); }
    PLGanttViewDisplayConfig* gantt() const
    {
        return dynamic_cast<PLGanttViewDisplayConfig*>(project().currentConfig());
    }
};

} // namespace

TEST_F(ImageExport, TheSheetAndTheChartSideBySideWithTheSummaryAreasBelow)
{
    openWindow();
    ASSERT_NE(chart(), nullptr);
    ASSERT_NE(gantt(), nullptr);
    gantt()->setSummaryGraphAreaVisible(false);
    QApplication::processEvents();
    const PLGridPaintGeometry geometry = sheet()->paintGeometry();
    const QRectF sheetContent = sheet()->contentBounds();
    const QRectF chartContent = chart()->contentBounds();
    ASSERT_GT(sheetContent.height(), 0);

    PLImageExportView plain(sheet(), chart(), nullptr, QSizeF(0, 0));
    EXPECT_FALSE(plain.drawSummaryGraph());
    EXPECT_DOUBLE_EQ(plain.frame().width(), geometry.indicatorWidth + sheetContent.width() + chartContent.width());
    EXPECT_DOUBLE_EQ(plain.frame().height(), geometry.headerHeight + sheetContent.height());

    QString error;
    const QImage image = plain.imageRepresentation(&error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), plain.frame().size().toSize());
    const int sheetRight = int(geometry.indicatorWidth + sheetContent.width());
    const int rowsTop = int(geometry.headerHeight) + 2;
    EXPECT_TRUE(areaHoldsDrawing(image, QRect(int(geometry.indicatorWidth) + 2, rowsTop, sheetRight - 4, 40), Qt::white,
        30, QStringLiteral("export-sheet-and-chart")))
        << "the sheet's cells";
    EXPECT_TRUE(areaHoldsDrawing(image,
        QRect(sheetRight + 1, rowsTop, image.width() - sheetRight - 2, image.height() - rowsTop - 1), Qt::white, 30,
        QStringLiteral("export-sheet-and-chart")))
        << "the chart's bars";
    EXPECT_TRUE(areaHoldsDrawing(image,
        QRect(sheetRight + 1, 2, image.width() - sheetRight - 2, int(geometry.headerHeight) - 4), Qt::white, 30,
        QStringLiteral("export-sheet-and-chart")))
        << "the timescale";

    // With the summary areas shown the picture grows by their height, the legend under the sheet and the
    // graph under the chart.
    gantt()->setSummaryGraphAreaVisible(true);
    QApplication::processEvents();
    PLImageExportView summary(sheet(), chart(), nullptr, QSizeF(0, 0));
    EXPECT_TRUE(summary.drawSummaryGraph());
    EXPECT_DOUBLE_EQ(summary.frame().height(),
        geometry.headerHeight + sheet()->contentBounds().height() + gantt()->summaryGraphAreaHeight());
    const QImage withSummary = summary.imageRepresentation();
    ASSERT_FALSE(withSummary.isNull());
    EXPECT_EQ(withSummary.height(), int(std::ceil(summary.frame().height())));
    // The line along the top of the chart's summary area.
    const int summaryTop = int(geometry.headerHeight + sheet()->contentBounds().height());
    EXPECT_TRUE(
        pixelIsNot(withSummary, QPoint(sheetRight + 20, summaryTop), Qt::white, 8, QStringLiteral("export-summary")));
}

TEST_F(ImageExport, TheHeightLimitCutsTheSheetWithItsHeaderCounted)
{
    openWindow();
    gantt()->setSummaryGraphAreaVisible(false);
    const double header = sheet()->paintGeometry().headerHeight;
    const double full = header + sheet()->contentBounds().height();
    const double limit = std::floor(full / 2);
    PLImageExportView cut(sheet(), chart(), nullptr, QSizeF(0, limit));
    EXPECT_DOUBLE_EQ(cut.frame().height(), limit);
    const QImage image = cut.imageRepresentation();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.height(), int(limit));
    // A limit above the picture changes nothing; the width is limited like the height.
    EXPECT_DOUBLE_EQ(PLImageExportView(sheet(), chart(), nullptr, QSizeF(0, full * 3)).frame().height(), full);
    EXPECT_DOUBLE_EQ(PLImageExportView(sheet(), chart(), nullptr, QSizeF(300, 0)).frame().width(), 300);
}

TEST_F(ImageExport, TheSelectionIsNotDrawnAndTheLiveViewKeepsIt)
{
    openWindow();
    gantt()->setSummaryGraphAreaVisible(false);
    const QImage unselected = PLImageExportView(sheet(), chart(), nullptr, QSizeF(0, 0)).imageRepresentation();
    ASSERT_TRUE(sheet()->selectRowIndexes(PLIndexSet { 1, 2, 3 }));
    QApplication::processEvents();
    const PLIndexSet before = sheet()->selectedRows();
    ASSERT_FALSE(before.isEmpty());
    const QImage selected = PLImageExportView(sheet(), chart(), nullptr, QSizeF(0, 0)).imageRepresentation();
    EXPECT_TRUE(selected == unselected) << "no selection in the picture";
    if (selected != unselected) {
        selected.save(QStringLiteral(PLENKO_TEST_OUTPUT_DIR "/export-selected.png"));
        unselected.save(QStringLiteral(PLENKO_TEST_OUTPUT_DIR "/export-unselected.png"));
    }
    EXPECT_EQ(sheet()->selectedRows().indexes(), before.indexes());
    EXPECT_FALSE(sheet()->hideSelection());
    EXPECT_FALSE(chart()->hideSelection());
}

TEST_F(ImageExport, TheWindowExportsTheCurrentViewAsPictureAndPdf)
{
    openWindow();
    QString error;
    const QImage picture = controller()->imageRepresentationWithMaxSize(QSizeF(30000, 30000), &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    const QByteArray pdf = controller()->singlePagePdfRepresentation();
    EXPECT_TRUE(pdf.startsWith("%PDF"));

    // The network diagram alone; the Kanban board composes nothing.
    controller()->onViewEntryClicked(QStringLiteral("PLTaskNetworkDiagram"));
    QApplication::processEvents();
    const QImage network = controller()->imageRepresentationWithMaxSize(QSizeF(30000, 30000), &error);
    ASSERT_FALSE(network.isNull()) << error.toStdString();
    EXPECT_TRUE(areaHoldsDrawing(network, network.rect().adjusted(2, 2, -2, -2), network.pixelColor(3, 3), 30,
        QStringLiteral("export-network")));
    controller()->onViewEntryClicked(QStringLiteral("PLKanbanView"));
    QApplication::processEvents();
    EXPECT_TRUE(controller()->imageRepresentationWithMaxSize(QSizeF(30000, 30000), &error).isNull());
    EXPECT_TRUE(controller()->singlePagePdfRepresentation().isEmpty());
}

// The task usage view's picture: the sheet, the corner and strip of line names, and the grid with its
// timescale beside them, each part drawn where the composition puts it.
TEST_F(ImageExport, TheUsageViewComposesTheSheetTheStripAndTheGrid)
{
    openWindow();
    controller()->onViewEntryClicked(QStringLiteral("PLTaskUsage"));
    QApplication::processEvents();
    auto* usageSheet = dynamic_cast<PLGridView*>(currentView()->leftView());
    auto* grid = dynamic_cast<PLUsageDetailView*>(currentView()->rightView());
    ASSERT_NE(usageSheet, nullptr);
    ASSERT_NE(grid, nullptr);
    auto* config = dynamic_cast<PLTimelineClientDisplayConfig*>(currentView()->displayConfig());
    if (config)
        config->setSummaryGraphAreaVisible(false);
    QApplication::processEvents();

    PLImageExportView picture(usageSheet, grid, nullptr, QSizeF(0, 0));
    EXPECT_EQ(picture.usageView(), grid);
    EXPECT_EQ(picture.barView(), nullptr);
    const PLGridPaintGeometry geometry = usageSheet->paintGeometry();
    const double sheetRight = geometry.indicatorWidth + usageSheet->contentBounds().width();
    ASSERT_GT(grid->indikatorWidth(), 0);
    EXPECT_DOUBLE_EQ(picture.frame().width(), sheetRight + grid->indikatorWidth() + grid->contentBounds().width());
    QString error;
    const QImage image = picture.imageRepresentation(&error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    const int stripLeft = int(std::ceil(sheetRight)) + 1;
    const int gridLeft = int(sheetRight + grid->indikatorWidth()) + 1;
    const int rowsTop = int(geometry.headerHeight) + 2;
    ASSERT_GT(image.height(), rowsTop + 10);
    EXPECT_TRUE(
        areaHoldsDrawing(image, QRect(stripLeft, rowsTop, gridLeft - stripLeft - 2, image.height() - rowsTop - 1),
            image.pixelColor(stripLeft, image.height() - 2), 30, QStringLiteral("export-usage")))
        << "the strip's line names";
    EXPECT_TRUE(
        areaHoldsDrawing(image, QRect(gridLeft, 2, image.width() - gridLeft - 2, int(geometry.headerHeight) - 4),
            Qt::white, 30, QStringLiteral("export-usage")))
        << "the grid's timescale";
    // The picture names the usage view in the window's export too.
    EXPECT_FALSE(controller()->imageRepresentationWithMaxSize(QSizeF(30000, 30000), &error).isNull())
        << error.toStdString();
}
