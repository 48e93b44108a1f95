#include "DocumentWindowTestSupport.h"
#include "exchange/PLExportDispatch.h"
#include "exchange/PLExportImageSize.h"
#include "exchange/PLExportOptions.h"
#include "exchange/ui/PLImageExportView.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "support/PixelChecks.h"
#include "support/Waiting.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLReportViewDisplayConfig.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/PLTimelineGeometry.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"
#include "views/network/ui/PLNetworkView.h"
#include "views/report/PLReportDrawer.h"
#include "views/report/PLReportLayout.h"
#include "views/report/PLReportRenderer.h"
#include "views/report/ui/PLReportView.h"
#include "views/usage/ui/PLUsageDetailView.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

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

// The window's picture is the whole view: at a smaller scale it is the same picture made smaller, never a
// part of it.
TEST_F(ImageExport, TheWindowsPictureIsTheWholeViewAtTheChosenScale)
{
    openWindow();
    gantt()->setSummaryGraphAreaVisible(false);
    QApplication::processEvents();
    const QSizeF whole = PLImageExportView(sheet(), chart(), nullptr, QSizeF(0, 0)).frame().size();
    EXPECT_EQ(controller()->imagePictureSize(), whole);
    QString error;
    const QImage full = controller()->imageRepresentationAtScale(1, &error);
    ASSERT_FALSE(full.isNull()) << error.toStdString();
    const QImage half = controller()->imageRepresentationAtScale(0.5, &error);
    ASSERT_FALSE(half.isNull()) << error.toStdString();
    EXPECT_EQ(half.size(), QSize(int(std::ceil(whole.width() / 2)), int(std::ceil(whole.height() / 2))));
    // The chart's bars are there at both sizes, in the same place relative to the picture.
    const int sheetRight = int(sheet()->paintGeometry().indicatorWidth + sheet()->contentBounds().width());
    const int rowsTop = int(sheet()->paintGeometry().headerHeight) + 2;
    EXPECT_TRUE(areaHoldsDrawing(half,
        QRect(sheetRight / 2 + 1, rowsTop / 2, half.width() - sheetRight / 2 - 2, half.height() - rowsTop / 2 - 1),
        Qt::white, 30, QStringLiteral("export-half")));
    const QImage shrunk = full.scaled(half.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_TRUE(sameInkOnScreenAndPaper(shrunk, Qt::white, half, Qt::white, 0.15, QStringLiteral("export-half")))
        << "the same picture, made smaller";

    // A scale the pixel budget cannot hold is refused with the picture's size, not cut.
    const double tooLarge = std::sqrt(double(PLExportImagePixelBudget) / (whole.width() * whole.height())) * 1.2;
    EXPECT_TRUE(controller()->imageRepresentationAtScale(tooLarge, &error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("million pixels"))) << error.toStdString();
}

// The diagram's picture is the diagram: a few boxes in a large window make a picture of their own extent, with
// boxes out to its far edges, not the window's visible area with the boxes in one corner of it.
TEST_F(ImageExport, TheNetworkDiagramsPictureIsTheExtentOfItsBoxes)
{
    openWindow();
    window->resize(2400, 1600);
    controller()->onViewEntryClicked(QStringLiteral("PLTaskNetworkDiagram"));
    QApplication::processEvents();
    auto* diagram = dynamic_cast<PLNetworkView*>(currentView()->leftView());
    ASSERT_NE(diagram, nullptr);
    diagram->flushPendingNotifications();
    QApplication::processEvents();
    const QSizeF visible = diagram->documentSize();
    const QSizeF boxes = diagram->layout().frameSize() - QSizeF(diagram->layout().shift(), 0);
    const bool narrower = boxes.width() < visible.width();
    const bool lower = boxes.height() < visible.height();
    ASSERT_TRUE(narrower || lower) << "the boxes take less than the window";
    EXPECT_EQ(controller()->imagePictureSize(), boxes);
    QString error;
    const QImage image = controller()->imageRepresentationAtScale(1, &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    const int right = image.width() * 3 / 4;
    const int bottom = image.height() * 3 / 4;
    if (narrower) {
        EXPECT_TRUE(areaHoldsDrawing(image, QRect(right, 2, image.width() - right - 2, image.height() - 4), Qt::white,
            30, QStringLiteral("export-network")))
            << "boxes reach the picture's right part";
    }
    if (lower) {
        EXPECT_TRUE(areaHoldsDrawing(image, QRect(2, bottom, image.width() - 4, image.height() - bottom - 2), Qt::white,
            30, QStringLiteral("export-network")))
            << "boxes reach the picture's lower part";
    }
}

// A view wider than a JPEG may be is not cut or dropped: the window asks first and offers the whole view at the
// largest scale that fits; cancelled, nothing is written.
TEST_F(ImageExport, AViewTooWideForJpegIsOfferedWholeAtASmallerScale)
{
    openWindow();
    // Day columns over sixty years.
    gantt()->setTimelineUnitType(PLTimelineUnitType::Day, 2);
    gantt()->setTimelineRangeFromDate(project().startDate(), project().startDate() + int64_t(60) * 525600);
    gantt()->setUseCustomTimelineRange(true);
    QApplication::processEvents();
    const QSizeF whole = controller()->imagePictureSize();
    ASSERT_GT(whole.width(), exportImageMaxSide(QStringLiteral("jpg")));
    const double offered = exportImageScaleThatFits(whole, QStringLiteral("jpg"));
    ASSERT_GT(offered, 0);

    const QString folder = QString::fromUtf8(PLENKO_TEST_OUTPUT_DIR) + QStringLiteral("/exchange");
    QDir().mkpath(folder);
    const auto offer = [&](const QString& path) {
        QFile::remove(path);
        controller()->exportTo(path, { { PLExportOptionFileExtension, QStringLiteral("jpg") } });
        QMessageBox* box = window->findChild<QMessageBox*>();
        EXPECT_FALSE(QFile::exists(path)) << "asked before anything is written";
        return box;
    };
    const QString cancelled = folder + QStringLiteral("/cancelled.jpg");
    QMessageBox* box = offer(cancelled);
    ASSERT_NE(box, nullptr);
    const QString percent = QString::number(int(std::lround(offered * 100)));
    EXPECT_TRUE(box->informativeText().contains(percent + QStringLiteral(" %")))
        << box->informativeText().toStdString();
    const QList<QAbstractButton*> buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 2);
    QAbstractButton* cancel = nullptr;
    for (QAbstractButton* button : buttons) {
        if (box->buttonRole(button) == QMessageBox::RejectRole)
            cancel = button;
    }
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(waitForQueuedWork("an export the cancel would still leave"));
    EXPECT_FALSE(QFile::exists(cancelled));

    const QString accepted = folder + QStringLiteral("/smaller.jpg");
    box = offer(accepted);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_TRUE(box->defaultButton()->text().contains(percent));
    box->defaultButton()->click();
    ASSERT_TRUE(waitUntil([&accepted] { return QFile::exists(accepted); }, "the smaller picture is written"));
    ASSERT_TRUE(waitForQueuedWork("the export's end"));
    QImageReader reader(accepted);
    EXPECT_EQ(reader.size(), exportImagePixelSize(whole, offered)) << "the whole view, made smaller";
    EXPECT_TRUE(controller()->lastAlertText().isEmpty()) << controller()->lastAlertText().toStdString();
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
    const QImage picture = controller()->imageRepresentationAtScale(1, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    const QByteArray pdf = controller()->singlePagePdfRepresentation();
    EXPECT_TRUE(pdf.startsWith("%PDF"));

    // The network diagram alone; the Kanban board composes nothing.
    controller()->onViewEntryClicked(QStringLiteral("PLTaskNetworkDiagram"));
    QApplication::processEvents();
    const QImage network = controller()->imageRepresentationAtScale(1, &error);
    ASSERT_FALSE(network.isNull()) << error.toStdString();
    EXPECT_TRUE(areaHoldsDrawing(network, network.rect().adjusted(2, 2, -2, -2), network.pixelColor(3, 3), 30,
        QStringLiteral("export-network")));
    controller()->onViewEntryClicked(QStringLiteral("PLKanbanView"));
    QApplication::processEvents();
    EXPECT_TRUE(controller()->imageRepresentationAtScale(1, &error).isNull());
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
    EXPECT_FALSE(controller()->imageRepresentationAtScale(1, &error).isNull()) << error.toStdString();
}

// The whole view of a plan that spans years is the whole timescale of the project at the chart's scale, not the
// part the window shows: the last rows' bars are in the picture where their dates are.
TEST_F(ImageExport, TheWholeViewSpansTheProjectsWholeTimescale)
{
    document = std::make_unique<PLDocument>();
    PLProject& plan = project();
    // Forty tasks of sixty working days one after another: about nine years.
    const std::vector<std::shared_ptr<PLTask>> tasks = fillTaskChain(plan, 40, 60 * 480);
    plan.sortVisibleTasks();
    openWindow();
    ASSERT_NE(gantt(), nullptr);
    gantt()->setSummaryGraphAreaVisible(false);
    QApplication::processEvents();
    ASSERT_GT(tasks.back()->finish() - tasks.front()->start(), int64_t(8) * 525600);

    // The timescale of the project at the chart's units and column width, from its range's begin.
    const PLTimelineGeometry& live = chart()->timelineView()->timeline();
    PLTimelineGeometry whole = live;
    PLTimelineSetup setup = live.setup();
    ASSERT_LE(setup.rangeBegin, tasks.front()->start());
    setup.rangeEnd = std::max(setup.rangeEnd, tasks.back()->finish());
    whole.setSetup(setup);
    const double lastFinishX = whole.posForDate(tasks.back()->finish());

    PLImageExportView picture(sheet(), chart(), nullptr, QSizeF(0, 0));
    const PLGridPaintGeometry geometry = sheet()->paintGeometry();
    const double chartLeft = geometry.indicatorWidth + sheet()->contentBounds().width();
    EXPECT_GE(picture.frame().width(), chartLeft + lastFinishX) << "the chart reaches the last finish";

    // A small scale keeps the picture small; each late row holds its bar where its dates put it.
    const double scale = 0.25;
    QString error;
    const QImage image = picture.imageRepresentation(&error, scale);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    const auto rowIndexOf = [&](const PLTask* task) {
        for (uint64_t row = 0; row < sheet()->entryCount(); ++row) {
            if (sheet()->entryAtIndex(row) == task)
                return int64_t(row);
        }
        return int64_t(-1);
    };
    for (const size_t i : { size_t(20), size_t(30), size_t(39) }) {
        SCOPED_TRACE(i);
        const PLTask* task = tasks[i].get();
        const int64_t row = rowIndexOf(task);
        ASSERT_GE(row, 0);
        const QRectF rowRect = sheet()->rectForRow(uint64_t(row));
        const double y = (geometry.headerHeight + rowRect.center().y()) * scale;
        const double x0 = (chartLeft + whole.posForDate(task->start())) * scale;
        const double x1 = (chartLeft + whole.posForDate(task->finish())) * scale;
        ASSERT_LT(x1, image.width());
        const QRect bar(int(x0) + 2, int(y) - 1, std::max(1, int(x1 - x0) - 4), 2);
        EXPECT_TRUE(areaHoldsDrawing(image, bar, Qt::white, 30, QStringLiteral("export-years"))) << "the bar";
        // The same row under an earlier task's dates is empty chart: what the check finds is the bar.
        const double e0 = (chartLeft + whole.posForDate(tasks[i - 10]->start())) * scale;
        EXPECT_FALSE(areaHoldsDrawing(image, QRect(int(e0) + 2, bar.y(), bar.width(), bar.height()), Qt::white, 30,
            QStringLiteral("export-years-empty")))
            << "an empty stretch of the row";
    }
}

// A reopened plan of 5,000 tasks over 56 years is pictured whole in a view switched to, asked for at once: the
// timescale is the plan's from the start, not the nine days of a new project around today that the window's
// columns then filled to its width, and Export offers the whole width at the scale a JPEG holds.
TEST_F(ImageExport, AReopenedPlanOfDecadesIsPicturedWholeInAViewSwitchedTo)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("decades.plp6"));
    PLError error;
    PLDateTime first = PLNoDate, last = PLNoDate;
    {
        PLDocument written;
        PLProject& plan = *written.project();
        plan.setStartDate(dateTimeFromYearMonthDay(2026, 12, 1) + 480);
        const auto tasks = fillTaskChain(plan, 5000, 56 * 261 * 480 / 5000);
        first = tasks.front()->start();
        last = tasks.back()->finish();
        ASSERT_TRUE(written.writeToFile(file, &error));
    }
    ASSERT_GE(last - first, int64_t(55) * 525600);
    document = std::make_unique<PLDocument>();
    ASSERT_TRUE(document->readFromFile(file, false, &error));
    openWindow();

    controller()->onViewEntryClicked(QStringLiteral("PLTaskGanttTracking"));
    ASSERT_EQ(project().currentViewName(), QStringLiteral("PLTaskGanttTracking"));
    ASSERT_NE(chart(), nullptr);
    ASSERT_NE(sheet(), nullptr);
    const PLTimelineGeometry& timescale = chart()->timelineView()->timeline();
    EXPECT_LE(timescale.rangeBegin(), first);
    EXPECT_GE(timescale.rangeEnd(), last);
    const double chartLeft = sheet()->paintGeometry().indicatorWidth + sheet()->contentBounds().width();
    const QSizeF whole = controller()->imagePictureSize();
    EXPECT_GE(whole.width(), chartLeft + timescale.posForDate(last)) << "the chart reaches the last finish";

    const QString jpeg = folder.filePath(QStringLiteral("decades.jpg"));
    controller()->exportTo(jpeg, { { PLExportOptionFileExtension, QStringLiteral("jpg") } });
    auto* box = window->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr) << "a picture of that size is offered at a smaller scale";
    const double offered = exportImageScaleThatFits(whole, QStringLiteral("jpg"));
    const QSize pixels = exportImagePixelSize(whole, offered);
    EXPECT_GT(pixels.width(), pixels.height()) << "56 years of days are wider than 5,000 rows are high";
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("%1 × %2").arg(pixels.width()).arg(pixels.height())))
        << box->informativeText().toStdString();
    box->reject();
    ASSERT_TRUE(waitForQueuedWork("the refused offer"));
    EXPECT_FALSE(QFile::exists(jpeg));
}

// A report's picture is its pages one under the other at the paper's size, whatever the view's zoom: each
// block the layout places on a page is drawn there, the margins beside them are empty page, and the file
// written holds the same picture.
TEST_F(ImageExport, AReportsPictureHoldsItsPagesOneUnderTheOther)
{
    document = std::make_unique<PLDocument>();
    fillGeneratedPlan(project(), 300);
    project().setNeedsRecalc(true);
    project().recalcProject();
    project().sortVisibleTasks();
    openWindow();
    ASSERT_TRUE(project().showViewWithTitle(QStringLiteral("Task Status")));
    QApplication::processEvents();
    auto* report = dynamic_cast<PLReportView*>(currentView()->leftView());
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->currentDrawer(), nullptr);
    report->displayConfig()->setScaleFactor(1.5);
    QApplication::processEvents();
    EXPECT_TRUE(controller()->validateCommand(PLCommandId::Export, 5)) << "the report offers its picture";
    EXPECT_TRUE(controller()->validateCommand(PLCommandId::Export, 6)) << "and its PDF";

    const QSizeF paper = report->contentSize();
    const std::vector<PLReportPageLayout> pages = reportPageLayout(report->currentDrawer()->content(), paper);
    ASSERT_GT(pages.size(), 1u) << "300 tasks take more than a page";
    EXPECT_EQ(controller()->imagePictureSize(), QSizeF(paper.width(), paper.height() * double(pages.size())));

    const double scale = 0.5;
    QString error;
    const QImage picture = controller()->imageRepresentationAtScale(scale, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    EXPECT_EQ(picture.size(), exportImagePixelSize(controller()->imagePictureSize(), scale));
    const QColor page = PLReportRenderer::palette(PLDrawContext::exportImage()).page;
    const auto onPicture = [&](size_t index, const QRectF& rect) {
        const QRectF placed = rect.translated(0, paper.height() * double(index));
        return QRectF(placed.topLeft() * scale, placed.size() * scale).toAlignedRect().intersected(picture.rect());
    };
    for (size_t index = 0; index < pages.size(); ++index) {
        SCOPED_TRACE(index);
        ASSERT_FALSE(pages[index].placements.empty());
        for (const PLReportPlacement& placement : pages[index].placements) {
            EXPECT_TRUE(areaHoldsDrawing(
                picture, onPicture(index, placement.rect), page, 30, QStringLiteral("export-report-block")))
                << "block " << placement.block;
        }
        // The left margin, from below the page's top edge to above its bottom.
        const QRectF left(4, 8, PLReportMetrics {}.margin - 8, paper.height() - 16);
        EXPECT_FALSE(
            areaHoldsDrawing(picture, onPicture(index, left), page, 30, QStringLiteral("export-report-margin")))
            << "the margin is empty page";
    }
    // Under the last page's last block the page is empty to its margin.
    const QRectF lastBlock = pages.back().placements.back().rect;
    const QRectF below(lastBlock.left(), lastBlock.bottom() + 4, lastBlock.width(),
        paper.height() - PLReportMetrics {}.margin - lastBlock.bottom() - 8);
    if (below.height() > 4) {
        EXPECT_FALSE(areaHoldsDrawing(
            picture, onPicture(pages.size() - 1, below), page, 30, QStringLiteral("export-report-end")));
    }

    // Written as a file, through the export: the same picture.
    const QString folder = QString::fromUtf8(PLENKO_TEST_OUTPUT_DIR) + QStringLiteral("/exchange");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/report.png");
    QFile::remove(path);
    const QVariantMap options { { QStringLiteral("FileExtension"), QStringLiteral("png") },
        { PLExportOptionImageScale, scale } };
    ASSERT_TRUE(controller()->exportNow(path, options));
    QImageReader reader(path);
    const QImage written = reader.read();
    ASSERT_FALSE(written.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(written.size(), picture.size());
    const QRect firstBlock = onPicture(0, pages.front().placements.front().rect);
    EXPECT_TRUE(areaHoldsDrawing(written, firstBlock, page, 30, QStringLiteral("export-report-file")));
    EXPECT_TRUE(controller()->singlePagePdfRepresentation().startsWith("%PDF"));
}

// An empty sheet's picture is its header beside the corner, as the empty resource usage's is: never a blank
// picture of the corner alone.
TEST_F(ImageExport, EmptyViewsKeepTheirHeaders)
{
    document = std::make_unique<PLDocument>();
    ASSERT_TRUE(project().resources().isEmpty());
    openWindow();
    for (const char* view : { "PLResourceSheet", "PLResourceUsage" }) {
        SCOPED_TRACE(view);
        controller()->onViewEntryClicked(QLatin1String(view));
        QApplication::processEvents();
        auto* left = dynamic_cast<PLGridView*>(currentView()->leftView());
        ASSERT_NE(left, nullptr);
        const PLGridPaintGeometry geometry = left->paintGeometry();
        QString error;
        const QImage image = controller()->imageRepresentationAtScale(1, &error);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        const int headerLeft = int(geometry.indicatorWidth) + 2;
        ASSERT_GT(image.width(), headerLeft + 100);
        ASSERT_GE(image.height(), int(geometry.headerHeight));
        EXPECT_TRUE(areaHoldsDrawing(image, QRect(headerLeft, 3, 100, int(geometry.headerHeight) - 6), Qt::white, 30,
            QStringLiteral("export-empty-") + QLatin1String(view)))
            << "the column titles";
    }
}
