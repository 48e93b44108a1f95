#include "ScreenTestSupport.h"
#include "controls/ui/PLMiniToolbarView.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/mpp/MppFixtureWriter.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// The screen's pixels of a widget's rectangle, in the grabbed image of the whole screen.
QRect screenPixels(const QWidget* widget, const QRectF& rect, qreal ratio)
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    const QRectF global = rect.translated(origin);
    return QRectF(global.topLeft() * ratio, global.size() * ratio).toRect();
}

/// Checks that the chart draws, for the first visible tasks that are not summaries, something on the row
/// the sheet shows the task at, where the task starts.
int barsOnTheSheetsRows(const QImage& grabbed, PLContentView* view, const QColor& background, const QString& name)
{
    auto* sheet = dynamic_cast<PLGridView*>(view->leftView());
    PLBarView* bar = view->barView();
    if (!sheet || !bar)
        return 0;
    const qreal ratio = grabbed.devicePixelRatio();
    int checked = 0;
    for (uint64_t row = 0; row < sheet->entryCount() && checked < 6; ++row) {
        auto* task = dynamic_cast<PLTask*>(sheet->entryAtIndex(row));
        if (!task || task->summary() || task->start() == task->finish())
            continue;
        // The sheet's row in the bar view's coordinates: both views show the same document rows.
        const QRectF rowRect = sheet->rectForRow(row).translated(0, -sheet->documentOrigin().y());
        if (rowRect.bottom() > bar->height())
            break;
        const double x = bar->timelineView()->posForDate(task->start()) - bar->documentOrigin().x();
        const QRectF area(x + 1, rowRect.y() + 3, 4, rowRect.height() - 6);
        EXPECT_TRUE(areaHoldsDrawing(grabbed, screenPixels(bar, area, ratio), background, 40, name)) << row;
        ++checked;
    }
    return checked;
}

// The real application's window on a (virtual) X server: a fixture MSPDI file opened through the document
// controller, as from the command line, into the Gantt view with the task sheet beside the chart.
TEST(DocumentWindowScreen, AnMSPDIFileOpensIntoTheGanttViewWithItsStatusLine)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));

    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    PLDocument* document = window->document();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Bridge[*]"));
    EXPECT_FALSE(window->isWindowModified()) << "an imported file the user has not changed";
    const QString done = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("CalculatingDone"));
    EXPECT_EQ(window->controller()->statusText(), done);
    PLContentView* view = window->controller()->currentView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->viewName(), QStringLiteral("PLTaskGantt"));
    ASSERT_NE(view->barView(), nullptr);

    // A status shows for a moment (every status its own moment): once the opening's has gone, it is shown
    // again for as long as the pictures take.
    PLMiniToolbarView* footer = view->statusFooter();
    ASSERT_NE(footer, nullptr);
    ASSERT_TRUE(waitUntil([footer] { return footer->statusLabel()->text().isEmpty(); }, "the opening's status goes"));
    footer->statusHideDelayMs = 10 * 60 * 1000;
    window->controller()->setCurrentStatus(done, PLStatusKind::Done);
    ASSERT_TRUE(waitForDeferredWork("the status line is drawn"));
    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    QImage grabbed = screen->grabWindow(0).toImage();
    EXPECT_FALSE(saveTestImage(grabbed, QStringLiteral("screen-document-window")).isEmpty());
    const qreal ratio = grabbed.devicePixelRatio();
    auto* config = dynamic_cast<PLGanttViewDisplayConfig*>(document->project()->currentConfig());
    ASSERT_NE(config, nullptr);
    const QColor background = config->effectiveBackgroundColor()->color();
    EXPECT_GT(barsOnTheSheetsRows(grabbed, view, background, QStringLiteral("screen-document-window")), 1);

    // The sheet draws the task names in their rows and its column titles above them.
    auto* sheet = dynamic_cast<PLGridView*>(view->leftView());
    ASSERT_NE(sheet, nullptr);
    const uint64_t nameColumn = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    ASSERT_LT(nameColumn, sheet->columnCount());
    const QColor sheetBackground = grabbed.pixelColor(
        screenPixels(sheet, QRectF(sheet->width() - 3.0, sheet->height() - 3.0, 1, 1), ratio).topLeft());
    for (uint64_t row = 0; row < std::min<uint64_t>(sheet->entryCount(), 4); ++row) {
        const QRectF cell = sheet->rectForCellAtRow(row, nameColumn).translated(-sheet->documentOrigin());
        EXPECT_TRUE(areaHoldsDrawing(grabbed, screenPixels(sheet, cell.adjusted(2, 2, -2, -2), ratio), sheetBackground,
            40, QStringLiteral("screen-sheet-names")))
            << row;
    }
    if (QWidget* sheetHeader = sheet->plHeaderView()) {
        const QRect titles = screenPixels(sheetHeader, QRectF(QPointF(0, 0), QSizeF(sheetHeader->size())), ratio);
        EXPECT_TRUE(areaHoldsDrawing(grabbed, titles, grabbed.pixelColor(titles.topLeft() + QPoint(1, 1)), 40,
            QStringLiteral("screen-sheet-header")));
    }

    // The header tiers above the chart hold their labels.
    QWidget* header = view->barView()->timelineView();
    const QRect headerPixels = screenPixels(header, QRectF(QPointF(0, 0), QSizeF(header->size())), ratio);
    EXPECT_TRUE(areaHoldsDrawing(grabbed, headerPixels, grabbed.pixelColor(headerPixels.topLeft() + QPoint(1, 1)), 40,
        QStringLiteral("screen-document-window-header")));
    // The status line in the sheet's footer holds its text.
    EXPECT_EQ(footer->statusLabel()->text(), done);
    const QRect footerPixels = screenPixels(footer, QRectF(QPointF(0, 0), QSizeF(footer->size())), ratio);
    EXPECT_TRUE(
        areaHoldsDrawing(grabbed, footerPixels, grabbed.pixelColor(footerPixels.right() - 2, footerPixels.center().y()),
            40, QStringLiteral("screen-status-line")));

    // To the task sheet and back: the chart is drawn again beside the sheet.
    window->controller()->showView(3);
    ASSERT_TRUE(waitForDeferredWork("the task sheet shows"));
    EXPECT_EQ(window->controller()->currentView()->viewName(), QStringLiteral("PLTaskSheet"));
    EXPECT_EQ(window->controller()->currentView()->barView(), nullptr);
    EXPECT_FALSE(
        saveTestImage(screen->grabWindow(0).toImage(), QStringLiteral("screen-document-window-sheet")).isEmpty());
    window->controller()->showView(0);
    ASSERT_TRUE(waitForDeferredWork("the Gantt view shows again"));
    grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-document-window-back"));
    EXPECT_GT(barsOnTheSheetsRows(grabbed, window->controller()->currentView(), background,
                  QStringLiteral("screen-document-window-back")),
        1);

    document->updateChangeCount(PLDocumentChangeType::Cleared);
}

// An MPP file written by the fixture writer opens the same way, read on the controller's worker thread.
TEST(DocumentWindowScreen, AnMPPFileOpensIntoAWindow)
{
    PL_REQUIRE_X_SERVER();
    using namespace MppFixture;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Harbour.mpp"));
    {
        MppFixtureWriter writer = MppFixtureWriter::projectFile(
            Version::Mpp14, { { 0x2400002, timeStamp(10000, 4800) }, { 0x2400008, utf16(QStringLiteral("Harbour")) } });
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(writer.write());
    }

    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    PLDocument* document = window->document();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Harbour[*]"));
    EXPECT_FALSE(window->isWindowModified()) << "an imported file the user has not changed";
    document->updateChangeCount(PLDocumentChangeType::Cleared);
}

} // namespace
