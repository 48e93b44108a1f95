/*
 * Checks the arithmetic behind a popup menu, without opening a window. One function, tile, turns
 * row heights, the widest item and the bottom limit into frames for window, search strip and list;
 * the others filter titles, move the highlight, and place the scroll arrows and corners.
 * Coordinates grow downward, and -1 stands for no row.
 */
#include "controls/PLMenuLayout.h"

#include <gtest/gtest.h>

using namespace PLMenuLayout;

TEST(MenuLayout, WidthAndHeightFromTheItems)
{
    struct Case
    {
        // Window width is the widest item rounded up, at least 150, plus 30: 200.5 gives 201 + 30
        // = 231. Window height is list, search strip and two margins of 5: 90 + 26 + 10 = 126.
        double rows, widest, header;
        QRectF window, scroll;
    };
    // Window at (100, 50); margin 5; the list starts below the margin and the search strip.
    const Case cases[] = {
        { 36, 40.4, 0, { 100, 50, 180, 46 }, { 0, 5, 180, 36 } }, // narrow items: 150 + 30
        { 18, 200.5, 0, { 100, 50, 231, 30 }, { 0, 5, 231, 20 } }, // halves round away; list at least 20
        { 90, 170, 26, { 100, 50, 200, 126 }, { 0, 31, 200, 90 } }, // with the search strip
    };
    for (const Case& c : cases) {
        Input input;
        input.totalRowHeight = c.rows;
        input.widestItem = c.widest;
        input.headerHeight = c.header;
        input.currentWindowFrame = QRectF(100, 50, 120, 30);
        const Result result = tile(input);
        EXPECT_EQ(result.windowFrame, c.window) << c.rows;
        EXPECT_EQ(result.scrollFrame, c.scroll) << c.rows;
        EXPECT_FALSE(result.shortened);
        EXPECT_EQ(result.headerFrame.isEmpty(), c.header == 0);
    }
}

// With no rows there is nothing to measure, so the current list size stands and the window fits
// itself around it: 240 wide, and 64 + 2 * 5 = 74 high.
TEST(MenuLayout, EmptyMenuKeepsTheListSize)
{
    Input input;
    input.currentListSize = QSizeF(240, 64);
    input.currentWindowFrame = QRectF(10, 10, 250, 74);
    const Result result = tile(input);
    EXPECT_EQ(result.scrollFrame, QRectF(0, 5, 240, 64));
    EXPECT_EQ(result.windowFrame, QRectF(10, 10, 240, 74));
}

TEST(MenuLayout, ShortenedAtTheScreenBottomKeepingItsTop)
{
    // 60 items of 18 points popped up at y = 600 on a 1000-point screen: the bottom stops at 990.
    Input input;
    input.totalRowHeight = 60 * 18;
    input.widestItem = 100;
    input.currentWindowFrame = QRectF(300, 600, 100, 20);
    input.bottomLimit = bottomLimit(QRectF(0, 0, 1600, 1000), QRectF(0, 0, 1600, 1000));
    EXPECT_EQ(input.bottomLimit, 990);
    // The rows need 1080 points, but only 990 - 600 = 390 are left below the top; without the two
    // margins the list gets 380 and has to scroll.
    const Result result = tile(input);
    EXPECT_TRUE(result.shortened);
    EXPECT_EQ(result.windowFrame, QRectF(300, 600, 180, 390));
    EXPECT_EQ(result.scrollFrame, QRectF(0, 5, 180, 380));
}

TEST(MenuLayout, BottomLimitIsTheHigherOfScreenGapAndAvailableArea)
{
    EXPECT_EQ(bottomLimit(QRectF(0, 0, 1000, 800), QRectF(0, 25, 1000, 740)), 765); // a panel at the bottom
    EXPECT_EQ(bottomLimit(QRectF(0, 0, 1000, 800), QRectF(0, 0, 1000, 800)), 790);
    // An empty available area is ignored; its bottom of 0 would otherwise put the limit at the top
    // of the screen.
    EXPECT_EQ(bottomLimit(QRectF(0, 0, 1000, 800), QRectF()), 790);
}

TEST(MenuLayout, SearchStartsWithTheSecondCharacterAndSkipsSeparators)
{
    const std::vector<QString> titles
        = { foldedTitle("Design"), foldedTitle(QString()), foldedTitle("Build"), foldedTitle("DEPLOY") };
    EXPECT_EQ(filter(titles, ""), (QList<int> { 0, 1, 2, 3 }));
    // One character filters nothing, so even the separator at index 1 stays. From two on, a match
    // may lie inside the title and ignores case: "Ui" finds "Build".
    EXPECT_EQ(filter(titles, "d"), (QList<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(filter(titles, "de"), (QList<int> { 0, 3 }));
    EXPECT_EQ(filter(titles, "Ui"), (QList<int> { 2 }));
    EXPECT_TRUE(filter(titles, "zz").isEmpty());
}

TEST(MenuLayout, ArrowKeysSkipRowsThatCannotBeHighlighted)
{
    // Rows: item, separator, disabled, item, item.
    const std::vector<bool> selectable = { true, false, false, true, true };
    struct Case
    {
        int from, up, down;
    };
    const Case cases[] = {
        { -1, -1, 0 }, // nothing highlighted: up does nothing, down takes the first
        { 0, -1, 3 },
        { 3, 0, 4 },
        { 4, 3, -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowAbove(selectable, c.from), c.up) << c.from;
        EXPECT_EQ(rowBelow(selectable, c.from), c.down) << c.from;
    }
    EXPECT_EQ(rowBelow({ false, false }, -1), -1);
}

TEST(MenuLayout, ArrowsFollowTheScrollPosition)
{
    EXPECT_EQ(arrowsFor(300, 300, 0), (Arrows { false, false }));
    EXPECT_EQ(arrowsFor(1080, 380, 0), (Arrows { false, true }));
    EXPECT_EQ(arrowsFor(1080, 380, 100), (Arrows { true, true }));
    // 1080 - 380 = 700 is the end of the scroll range, so only the upward arrow is left.
    EXPECT_EQ(arrowsFor(1080, 380, 700), (Arrows { true, false }));
    EXPECT_EQ(upArrowRect(QSizeF(180, 380)), QRectF(0, 0, 180, 12));
    EXPECT_EQ(downArrowRect(QSizeF(180, 380)), QRectF(0, 368, 180, 12));
}

TEST(MenuLayout, CornerMasksAndArrowTriangles)
{
    EXPECT_EQ(cornerMask(true, false, 0), 15);
    EXPECT_EQ(cornerMask(false, false, 1), 10); // the two top corners
    EXPECT_EQ(cornerMask(false, true, 1), 14);
    EXPECT_EQ(cornerMask(false, true, 0), 11);
    EXPECT_EQ(cornerMask(false, true, 7), 10);
    // The tip is at the middle, 180 / 2 = 90, and 8 points from a base 10 points wide; the second
    // argument turns it from up to down.
    EXPECT_EQ(arrowTriangle(QSizeF(180, 12), 0), (std::vector<QPointF> { { 85, 9 }, { 95, 9 }, { 90, 1 } }));
    EXPECT_EQ(arrowTriangle(QSizeF(180, 12), 1), (std::vector<QPointF> { { 85, 3 }, { 95, 3 }, { 90, 11 } }));
}
