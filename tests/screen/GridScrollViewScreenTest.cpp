#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "grid/ui/PLClipView.h"
#include "grid/ui/PLScrollView.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/TestSheet.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// The screen rectangle, in the grabbed image's pixels, of a rectangle of a widget.
QRect grabbedPixels(const QWidget* widget, const QRectF& rect, qreal ratio)
{
    const QPoint topLeft = widget->mapToGlobal(rect.topLeft().toPoint());
    return QRect((QPointF(topLeft) * ratio).toPoint(), (rect.size() * ratio).toSize());
}

// A sheet in its scroll view as a real window: the header above shows the column titles, the strip at the
// left the IDs, and both follow the rows when the view scrolls.
TEST(GridScrollViewScreen, TheSheetShowsItsHeaderStripAndRowsInItsScrollView)
{
    PL_REQUIRE_X_SERVER();
    PLDocument document;
    document.project()->createTasks(80, 0);
    for (const auto& task : document.project()->visibleTasks()) {
        task->setIsNull(false);
        task->setName(QStringLiteral("Scrolled screen task %1").arg(task->taskId()));
    }
    PLScrollView scrollView;
    auto* sheet = new TestSheet(&document);
    sheet->setDrawsHorizontalLine(true);
    sheet->setDrawsVerticalLine(true);
    sheet->displayConfig()->setDrawsHorizontalTableGridLines(true);
    sheet->displayConfig()->setDrawsVerticalTableGridLines(true);
    sheet->makeCompanionViews();
    sheet->reloadData();
    scrollView.setDocumentView(sheet);
    scrollView.setGeometry(100, 100, 760, 360);
    scrollView.show();
    ASSERT_TRUE(waitForWindowShown(&scrollView));
    scrollView.verticalScrollBar()->setValue(int(sheet->rectForRow(10).top()));
    ASSERT_TRUE(waitForDeferredWork("the scrolled rows are drawn"));

    const QImage grabbed = scrollView.screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-grid-scroll-view"));
    const qreal ratio = grabbed.devicePixelRatio();
    const QColor background = sheet->displayConfig()->effectiveBackgroundColor()->color();
    const QString name = QStringLiteral("screen-grid-scroll-view");

    // Row 10 is at the content's top: its name cell holds text.
    const uint64_t nameColumn = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    const QRectF cell = sheet->rectForCellAtRow(10, nameColumn).adjusted(2, 2, -2, -2);
    EXPECT_EQ(sheet->firstVisibleRowIndex(), 10u);
    EXPECT_TRUE(areaHoldsDrawing(grabbed,
        grabbedPixels(sheet, QRectF(sheet->widgetPointFromDocument(cell.topLeft()), cell.size()), ratio), background,
        40, name));
    // The header shows the name column's title at the same x.
    PLClipView* header = scrollView.headerClipView();
    const QRectF title = sheet->rectForColumn(nameColumn);
    EXPECT_TRUE(areaHoldsDrawing(grabbed,
        grabbedPixels(header, QRectF(title.x() + 2, 2, title.width() - 20, sheet->scaledHeaderHeight() - 4), ratio),
        background, 40, name));
    // The strip shows row 10's ID beside the row.
    PLClipView* strip = scrollView.indikatorClipView();
    const QRectF row = sheet->rectForRow(10);
    EXPECT_TRUE(areaHoldsDrawing(grabbed,
        grabbedPixels(strip, QRectF(2, 2, sheet->scaledIndikatorWidth() - 4, row.height() - 4), ratio), background, 40,
        name));
}

} // namespace
