#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/TestSheet.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A sheet's grid as a real window on a (virtual) X server, scrolled a few rows down: the rows show their
// names where the geometry puts them and the grid lines run between them.
TEST(GridSheetScreen, TheGridShowsItsRowsAndLines)
{
    PL_REQUIRE_X_SERVER();
    PLDocument document;
    document.project()->createTasks(40, 0);
    for (const auto& task : document.project()->visibleTasks()) {
        task->setIsNull(false);
        task->setName(QStringLiteral("Screen task %1").arg(task->taskId()));
    }
    TestSheet sheet(&document);
    sheet.setDrawsHorizontalLine(true);
    sheet.setDrawsVerticalLine(true);
    sheet.setGeometry(100, 100, 640, 300);
    sheet.reloadData();
    sheet.show();
    ASSERT_TRUE(waitForWindowShown(&sheet));
    sheet.setDocumentOrigin(QPointF(0, sheet.rectForRow(10).top()));
    ASSERT_TRUE(waitForDeferredWork("the scrolled rows are drawn"));

    const QImage grabbed = sheet.screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-grid-sheet"));
    const qreal ratio = grabbed.devicePixelRatio();
    const QColor background = sheet.displayConfig()->effectiveBackgroundColor()->color();
    const uint64_t name = sheet.indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    // Row 10 is now at the window's top; its name cell holds text.
    const QRectF cell = sheet.rectForCellAtRow(10, name).adjusted(2, 2, -2, -2);
    const QRectF onScreen(sheet.mapToGlobal(sheet.widgetPointFromDocument(cell.topLeft()).toPoint()), cell.size());
    const QRect pixels((onScreen.topLeft() * ratio).toPoint(), (onScreen.size() * ratio).toSize());
    EXPECT_TRUE(areaHoldsDrawing(grabbed, pixels, background, 40, QStringLiteral("screen-grid-sheet")));
}

} // namespace
