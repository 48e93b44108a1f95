#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLGridView.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLProject.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewCenterPageView.h"
#include "printing/ui/PLPrintPreviewContentView.h"
#include "printing/ui/PLPrintPreviewPageController.h"
#include "printing/ui/PLPrintPreviewViewController.h"
#include "printing/ui/PLPrintPreviewWindowSupport.h"
#include "printing/ui/PLPrintUsageViewFromGrid.h"
#include "printing/views/PLPrintUsageView.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/gantt/PLTimelineGeometry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// The usage printout as the task usage view hands it over: its sheet and the plain record of the grid's side.
std::unique_ptr<PLPrintView> printedUsageViewOf(PLDocumentWindow* window)
{
    PLContentView* content = window->controller()->currentView();
    return content ? content->printView() : nullptr;
}

/// The window as its print preview sees it, handing the usage printout over.
class PrintedUsageWindow : public PLPrintPreviewWindowInterface
{
public:
    explicit PrintedUsageWindow(PLDocumentWindow* window)
        : m_window(window)
    { }
    QMainWindow* previewWindow() override { return m_window; }
    PLDocument* previewDocument() override { return m_window->document(); }
    PLContentViewDisplayConfig* currentViewConfig() override
    {
        PLContentView* content = m_window->controller()->currentView();
        return content ? content->displayConfig() : nullptr;
    }
    std::unique_ptr<PLPrintView> currentContentPrintView() override { return printedUsageViewOf(m_window); }

private:
    PLDocumentWindow* m_window;
};

} // namespace

// A file with three assignments in the task usage view, in the print preview over the window: the first page
// shows the sheet's columns, the detail-name column, the timescale tiers and the values where the layout puts
// them.
TEST(PrintedUsageScreen, TheTaskUsageViewShowsItsDetailLinesInThePrintPreview)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    window->controller()->onViewEntryClicked(QStringLiteral("PLTaskUsage"));
    ASSERT_TRUE(waitForDeferredWork("the task usage view shows"));

    PrintedUsageWindow side(window);
    PLPrintPreviewWindowSupport support(side);
    support.showPrintPreview();
    ASSERT_TRUE(support.isPrintPreviewActive());
    PLPrintPreviewViewController* preview = support.preview();
    ASSERT_NE(preview, nullptr);
    auto* view = dynamic_cast<PLPrintUsageView*>(preview->printView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitForDeferredWork("the preview lays out its pages"));
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    ASSERT_GT(view->pageCount(), 0u);
    // Every page counted, so that the grid's pages are the preview's.
    preview->printInfo()->setPrintEmptyPages(true);
    ASSERT_TRUE(waitForDeferredWork("the preview counts every page"));
    const size_t h = view->usageStartPageIndex();
    ASSERT_LT(h, view->horizontalPageData().size());

    // A period of a row with work on the first timeline page.
    const PLHorizontalPageDataItem& page = view->horizontalPageData()[h];
    const PLVerticalPageDataItem& band = view->verticalPageData()[0];
    const PLTimelineUnitType unit = view->timeline().bottomUnit();
    double rowTop = view->tableHeaderHeight() - 0.5;
    QRectF valueCell;
    for (uint64_t i = band.firstRowIndex; i <= band.lastRowIndex && valueCell.isNull(); ++i) {
        const PLRowInfo& row = view->entries()[i];
        const double height = double(row.printRowHeight) + 1;
        for (uint64_t c = page.firstTimelineIndex; c <= page.lastTimelineIndex && row.entry; ++c) {
            const PLDateTime d = view->timeline().dateForColumn(c);
            const QVariantMap values = row.entry->usageDetailValuesForDetails(
                view->detailIdentifiers(), false, d, addTimescaleUnits(d, 1, unit), unit);
            if (values.contains(PLUsageDetailWork)) {
                valueCell = QRectF(page.tableWidth + view->scaledIndikatorWidth()
                        + double(c - page.firstTimelineIndex) * page.timelineColumnWidth,
                    rowTop, page.timelineColumnWidth, view->detailRowHeightForRowHeight(height));
                break;
            }
        }
        rowTop += height;
    }
    ASSERT_FALSE(valueCell.isNull()) << "no work on the first timeline page";

    QWidget* pageWidget = preview->centerView()->pageController()->contentView();
    ASSERT_NE(pageWidget, nullptr);
    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const qreal ratio = screen->devicePixelRatio();
    // Points of the page's content to screen pixels: the content widget shows the content rectangle, from its
    // top left corner, at the preview's zoom (measured on the whole page, a point far right missed its cell).
    const auto onScreen = [&](const QRectF& r) {
        const double zoom = double(pageWidget->width()) / view->contentRect().width();
        const QPointF origin = QPointF(pageWidget->mapToGlobal(QPoint(0, 0)));
        const QRectF global(origin + r.topLeft() * zoom, r.size() * zoom);
        return QRectF(global.topLeft() * ratio, global.size() * ratio).toAlignedRect().adjusted(1, 1, -1, -1);
    };
    const QString name = QStringLiteral("screen-preview-task-usage");
    const double header = view->tableHeaderHeight();
    const double I = view->scaledIndikatorWidth();

    // The first page: the sheet's column titles.
    view->setCurPage(0);
    ASSERT_TRUE(waitForDeferredWork("the first page is drawn"));
    QImage grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, name + QStringLiteral("-1"));
    EXPECT_TRUE(areaHoldsDrawing(
        grabbed, onScreen(QRectF(0, 0, view->horizontalPageData()[0].tableWidth, header)), Qt::white, 40, name));

    // The first timeline page: the corner and names of the detail lines, every tier, a value.
    view->setCurPage(h);
    ASSERT_TRUE(waitForDeferredWork("the first timeline page is drawn"));
    grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, name + QStringLiteral("-2"));
    EXPECT_TRUE(areaHoldsDrawing(
        grabbed, onScreen(QRectF(page.tableWidth, header, I, band.tableHeight - header)), Qt::white, 40, name));
    const double tier = (header - 1) / double(view->timelineRows());
    for (uint64_t t = 0; t < view->timelineRows(); ++t) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(areaHoldsDrawing(grabbed,
            onScreen(QRectF(page.tableWidth + I, 1 + double(t) * tier, page.timelineWidth - I, tier)), Qt::white, 40,
            name));
    }
    EXPECT_TRUE(areaHoldsDrawing(grabbed, onScreen(valueCell), Qt::white, 40, name));

    support.printPreviewOnBtnCancelClicked();
    ASSERT_TRUE(waitForDeferredWork("the preview's cancel"));
    EXPECT_FALSE(support.isPrintPreviewActive());
    window->close();
}
