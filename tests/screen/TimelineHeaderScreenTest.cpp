/*
 * Grabs the whole screen and judges a shown timescale header by its pixels. The header's own
 * geometry (row height, column rectangle, global position) says where to look, so the test fails
 * when painting and geometry disagree.
 */
#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The real timescale header in a window on a (virtual) X server: three tiers of labels and lines, the
// columns where the geometry puts them.
TEST(TimelineHeaderScreen, TheHeaderShowsItsTiersAndColumns)
{
    PL_REQUIRE_X_SERVER();
    PLDocument document;
    auto* config = dynamic_cast<PLTimelineClientDisplayConfig*>(document.project()->currentConfig());
    ASSERT_TRUE(config);
    QWidget window;
    window.setGeometry(100, 100, 900, 200);
    window.setStyleSheet(QStringLiteral("background: white"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new PLTimelineHeaderView(&document, &window);
    layout->addWidget(header);
    layout->addStretch();
    window.show();
    ASSERT_TRUE(waitForWindowShown(&window));

    const QImage grabbed = window.screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-timeline-header"));
    // The picture counts device pixels, the widgets do not: at a ratio of 2, point (102, 102) is
    // read at (204, 204).
    const qreal ratio = grabbed.devicePixelRatio();
    const QPoint origin = header->mapToGlobal(QPoint(0, 0));
    const QColor background = config->effectiveBackgroundColor()->color();
    // Every tier holds labels.
    for (int tier = 0; tier < 3; ++tier) {
        // The rectangle keeps off the tier's edges, so that a dividing line does not pass for a
        // label: with rows 20 pixels high, tier 1 is read from 22 to 38 below the header's top.
        const QRect row(
            origin.x() + 2, origin.y() + int(tier * header->rowHeight()) + 2, 880, int(header->rowHeight()) - 3);
        EXPECT_TRUE(areaHoldsDrawing(grabbed, QRect(row.topLeft() * ratio, row.size() * ratio), background, 40,
            QStringLiteral("screen-timeline-header")))
            << tier;
    }
    // Column 5's line lies at its rectangle's left edge.
    const QRectF cell = header->rectForColumn(5);
    // The line has to differ from the pixel three to its right, inside the same column.
    const QPoint line = (origin + QPoint(int(cell.x()), int(cell.y()) + 1)) * ratio;
    EXPECT_FALSE(colorsMatch(grabbed.pixelColor(line), grabbed.pixelColor(line + QPoint(3, 0)), 2));
}

} // namespace
