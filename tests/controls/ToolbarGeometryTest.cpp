/*
 * Checks the toolbar's placement arithmetic on plain numbers and rectangles: equal tabs, items in
 * a row, the search field and the area it leaves for buttons. The bar is 30 high throughout, and
 * expected values are written out so that a change of rounding or margin shows.
 */
#include "controls/PLToolbarGeometry.h"

#include <gtest/gtest.h>

namespace Toolbar = PLToolbarGeometry;

namespace {

TEST(ToolbarGeometry, TabsAreEqualAndCentredWithHalvesRoundedAwayFromZero)
{
    struct Case
    {
        double width;
        int count;
        double tabWidth;
        double start;
    };
    const Case cases[] = {
        { 250, 3, 83, 0 }, // 83.33 -> 83, floor(0.5) = 0
        { 250, 4, 63, -1 }, // 62.5 -> 63, floor(-1) = -1
        { 250, 1, 250, 0 },
        { 100, 3, 33, 0 },
    };
    for (const Case& c : cases) {
        // The leftover width is halved and floored to find the start. Four tabs of 63 take 252 of
        // 250, so they run from -1 to 251.
        const QList<QRectF> frames = Toolbar::tabFrames(QRectF(0, 0, c.width, 30), c.count);
        ASSERT_EQ(frames.size(), c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(frames[i], QRectF(c.start + i * c.tabWidth, 1, c.tabWidth, 28)) << c.width << "/" << c.count;
    }
    EXPECT_TRUE(Toolbar::tabFrames(QRectF(0, 0, 100, 30), 0).isEmpty());
}

TEST(ToolbarGeometry, ItemsLeaveFromTheFirstOneThatCrossesTheRightEnd)
{
    const QList<double> widths { 28, 35, 5, 28, 28 };
    const auto wide = Toolbar::layOutItems(widths, 200);
    const auto narrow = Toolbar::layOutItems(widths, 80);
    const double xs[] = { 0, 28, 63, 68, 96 };
    // The right ends are 28, 63, 68, 96 and 124, so with 80 to fill the fourth item is the first
    // outside.
    const bool insideNarrow[] = { true, true, true, false, false };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(wide[i].x, xs[i]);
        EXPECT_TRUE(wide[i].inside);
        EXPECT_EQ(narrow[i].inside, insideNarrow[i]) << i;
    }
}

TEST(ToolbarGeometry, SearchFieldTakesTheRightEndOrTheWholeNarrowBar)
{
    // The field keeps 4 free on its sides: 600 - 4 - 250 = 346. At 200 there is no room for 250,
    // so it shrinks to 200 - 8 = 192.
    EXPECT_EQ(Toolbar::searchFieldFrame(QRectF(0, 0, 600, 30)), QRectF(346, 4, 250, 22));
    EXPECT_EQ(Toolbar::searchFieldFrame(QRectF(0, 0, 200, 30)), QRectF(4, 4, 192, 22));
    EXPECT_EQ(Toolbar::buttonArea(QRectF(0, 0, 600, 30), true).width(), 342);
    EXPECT_EQ(Toolbar::buttonArea(QRectF(0, 0, 600, 30), false).width(), 600);
    // Items stand at ceil((30 - h) / 2) - 1 from the bottom.
    EXPECT_EQ(Toolbar::itemTop(22), 5);
    // For 13: ceil(8.5) - 1 = 8 from the bottom, so the top is 30 - 13 - 8 = 9.
    EXPECT_EQ(Toolbar::itemTop(13), 9);
    EXPECT_EQ(Toolbar::itemTop(16), 8);
}

} // namespace
