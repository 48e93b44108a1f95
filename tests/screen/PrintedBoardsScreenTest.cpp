/*
 * Shows a file's network diagram and Kanban board in the print preview and looks for drawing where
 * the page stands on the screen. PrintedBoardsWindow answers the preview's requests for window,
 * document and current view, and checkPreviewOfCurrentView puts its own preview support on top of
 * it for each run. The adapter asks the window afresh on each call, so a view has to be chosen and
 * its deferred work finished before the helper starts. The helper cancels its preview at the end,
 * which frees the window for the next view.
 */
#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/project/PLProject.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewCenterPageView.h"
#include "printing/ui/PLPrintPreviewContentView.h"
#include "printing/ui/PLPrintPreviewPageController.h"
#include "printing/ui/PLPrintPreviewViewController.h"
#include "printing/ui/PLPrintPreviewWindowSupport.h"
#include "printing/views/PLPrintKanbanView.h"
#include "printing/views/PLPrintNetworkView.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// The real document window as its print preview sees it.
class PrintedBoardsWindow : public PLPrintPreviewWindowInterface
{
public:
    // Keeps a plain pointer without owning it, so the window must outlive this object.
    explicit PrintedBoardsWindow(PLDocumentWindow* window)
        : m_window(window)
    { }
    QMainWindow* previewWindow() override { return m_window; }
    PLDocument* previewDocument() override { return m_window->document(); }
    // Gives null when the window has no current view; the print view below follows the same rule.
    PLContentViewDisplayConfig* currentViewConfig() override
    {
        PLContentView* content = m_window->controller()->currentView();
        return content ? content->displayConfig() : nullptr;
    }
    // Makes the print view on request and hands its ownership to the caller.
    std::unique_ptr<PLPrintView> currentContentPrintView() override
    {
        PLContentView* content = m_window->controller()->currentView();
        return content ? content->printView() : nullptr;
    }

private:
    PLDocumentWindow* m_window;
};

// Scales the widget's global position and size by the device pixel ratio, because the grabbed
// image is measured in device pixels.
QRect printedBoardsScreenPixels(const QWidget* widget, qreal ratio)
{
    const QRectF global(widget->mapToGlobal(QPoint(0, 0)), QSizeF(widget->size()));
    return QRectF(global.topLeft() * ratio, global.size() * ratio).toRect();
}

/// Opens the preview of the window's current view, checks that the page shows something and, when asked,
/// that the legend page does too; then cancels.
template <class View> void checkPreviewOfCurrentView(PLDocumentWindow* window, const QString& name, bool legend)
{
    // Declared before the support object that is built on it, so it is destroyed after it.
    PrintedBoardsWindow side(window);
    PLPrintPreviewWindowSupport support(side);
    support.showPrintPreview();
    ASSERT_TRUE(support.isPrintPreviewActive());
    PLPrintPreviewViewController* preview = support.preview();
    ASSERT_NE(preview, nullptr);
    // The cast proves that the current view supplied the expected kind of print view; a different
    // kind gives null and stops here.
    auto* view = dynamic_cast<View*>(preview->printView());
    ASSERT_NE(view, nullptr) << name.toStdString();
    // Set before the wait, so the layout awaited below already includes the legend page.
    if (legend)
        preview->printInfo()->setLegendPrintType(PLLegendPrintType::OwnPage);
    ASSERT_TRUE(waitForDeferredWork("the preview of the " + name.toStdString()));
    // Checked ahead of the page count, so that a failed layout reports its own message.
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    ASSERT_GT(view->pageCount(), 0u);

    QWidget* page = preview->centerView()->pageController()->contentView();
    ASSERT_NE(page, nullptr);
    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const qreal ratio = screen->devicePixelRatio();
    QImage grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-preview-") + name);
    // Cuts off whatever lies beyond the grabbed screen. An empty result means the page isn't on
    // the screen at all, and there would be no pixels to judge.
    const QRect area = printedBoardsScreenPixels(page, ratio).intersected(grabbed.rect());
    ASSERT_FALSE(area.isEmpty());
    EXPECT_TRUE(areaHoldsDrawing(grabbed, area, Qt::white, 40, QStringLiteral("screen-preview-") + name));

    if (legend) {
        // The legend has a page of its own at the end, so going to the last page reaches it;
        // isLegendPage confirms this before the pixels are checked.
        view->lastPage();
        ASSERT_TRUE(waitForDeferredWork("the legend page of the " + name.toStdString()));
        ASSERT_TRUE(view->isLegendPage());
        grabbed = screen->grabWindow(0).toImage();
        saveTestImage(grabbed, QStringLiteral("screen-preview-legend-") + name);
        // Uses the area worked out for the first page, as turning the page is expected to leave
        // the page widget in place.
        EXPECT_TRUE(areaHoldsDrawing(grabbed, area, Qt::white, 40, QStringLiteral("screen-preview-legend-") + name));
    }
    // Cancelling takes effect fully only after deferred work, so the active state is read after
    // the wait.
    support.printPreviewOnBtnCancelClicked();
    ASSERT_TRUE(waitForDeferredWork("the preview's cancel"));
    EXPECT_FALSE(support.isPrintPreviewActive());
}

// The real window with a file of summaries, a chain and a critical path: its network diagram and then its
// board, each in the print preview over the window.
TEST(PrintedBoardsScreen, TheDiagramAndTheBoardShowInThePrintPreview)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);

    window->controller()->onViewEntryClicked(QStringLiteral("PLTaskNetworkDiagram"));
    ASSERT_TRUE(waitForDeferredWork("the network diagram shows"));
    // Only the diagram is run with a legend page; the board below is checked without one.
    checkPreviewOfCurrentView<PLPrintNetworkView>(window, QStringLiteral("network"), true);

    window->controller()->onViewEntryClicked(QStringLiteral("PLKanbanView"));
    ASSERT_TRUE(waitForDeferredWork("the board shows"));
    checkPreviewOfCurrentView<PLPrintKanbanView>(window, QStringLiteral("kanban"), false);

    // Closes the window while its controller and the temporary folder still exist.
    window->close();
    EXPECT_TRUE(waitForDeferredWork("the window closes"));
}

} // namespace
