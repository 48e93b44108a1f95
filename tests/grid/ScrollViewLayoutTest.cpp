/*
 * Checks the rectangles PLTileScrollView computes for the parts of a scroll view from sizes and
 * flags alone. Each case starts from a bare view or a full sheet and changes a few fields, so the
 * difference from the base rectangles shows what those fields cost the content.
 */
#include "grid/PLScrollViewLayout.h"

#include <gtest/gtest.h>

namespace {

// One input with the rectangle expected for each region; a region the view does not have is
// expected as a default QRectF.
struct TileCase
{
    const char* name;
    PLScrollViewTileInput input;
    QRectF content;
    QRectF header;
    QRectF indikator;
    QRectF corner;
    QRectF aux;
};

// The base for the sheet cases. Its content is 600 - 33 - 15 = 552 wide and 400 - 17 - 15 = 368
// high.
PLScrollViewTileInput sheetInput()
{
    PLScrollViewTileInput input;
    input.bounds = QRectF(0, 0, 600, 400);
    input.horizontalScrollerHeight = 15;
    input.verticalScrollerWidth = 15;
    input.hasHeaderView = true;
    input.headerHeight = 17;
    input.hasIndikatorView = true;
    input.indikatorWidth = 33;
    input.hasCornerView = true;
    return input;
}

TEST(ScrollViewLayout, RegionsAroundTheContent)
{
    PLScrollViewTileInput bare;
    bare.bounds = QRectF(0, 0, 600, 400);
    bare.horizontalScrollerHeight = 15;
    bare.verticalScrollerWidth = 15;

    // The border takes 1 on every side, so the content shrinks by 2 each way, to 550 by 366.
    PLScrollViewTileInput bordered = sheetInput();
    bordered.bordered = true;

    PLScrollViewTileInput partnerFindBar = sheetInput();
    partnerFindBar.findBarHeight = 28;

    PLScrollViewTileInput topBorder = bare;
    topBorder.drawTopBorder = true;

    // The content gets what is left: 400 - 15 - 17 - 283 - 1 for the separator = 84. The area
    // starts below that separator, at 17 + 84 + 1 = 102, and at x 0 because there is no auxiliary
    // corner view.
    PLScrollViewTileInput tallAux = sheetInput();
    tallAux.hasAuxView = true;
    tallAux.auxAreaVisible = true;
    tallAux.auxAreaHeight = 1000;

    // hasAuxView stays true, which is why the separator still costs the content 1: 368 becomes
    // 367.
    PLScrollViewTileInput hiddenAux = tallAux;
    hiddenAux.auxAreaVisible = false;
    hiddenAux.auxAreaHeight = 0;

    PLScrollViewTileInput noScrollers = sheetInput();
    noScrollers.verticalScrollerWidth = 0;

    const TileCase cases[] = {
        { "no companions: the content is the bounds less the scroll bars", bare, QRectF(0, 0, 585, 385), {}, {}, {},
            {} },
        { "a sheet: header above, strip left, corner where they meet", sheetInput(), QRectF(33, 17, 552, 368),
            QRectF(33, 0, 552, 17), QRectF(0, 17, 33, 368), QRectF(0, 0, 33, 17), {} },
        { "a frame: the strip starts at x 1", bordered, QRectF(34, 18, 550, 366), QRectF(34, 1, 550, 17),
            QRectF(1, 18, 33, 366), QRectF(1, 1, 33, 17), {} },
        { "the partner's find bar moves the content down by its height", partnerFindBar, QRectF(33, 45, 552, 340),
            QRectF(33, 28, 552, 17), QRectF(0, 45, 33, 340), QRectF(0, 28, 33, 17), {} },
        { "a top border takes a point above and below", topBorder, QRectF(0, 1, 585, 383), {}, {}, {}, {} },
        // At most the bounds less 100 and the header: 400 - 100 - 17 = 283.
        { "an auxiliary area asked too tall stops at its limit", tallAux, QRectF(33, 17, 552, 84),
            QRectF(33, 0, 552, 17), QRectF(0, 17, 33, 84), QRectF(0, 0, 33, 17), QRectF(0, 102, 585, 283) },
        { "a hidden auxiliary area keeps only its separator", hiddenAux, QRectF(33, 17, 552, 367),
            QRectF(33, 0, 552, 17), QRectF(0, 17, 33, 367), QRectF(0, 0, 33, 17), QRectF() },
        { "a hidden vertical scroll bar leaves its width to the content", noScrollers, QRectF(33, 17, 567, 368),
            QRectF(33, 0, 567, 17), QRectF(0, 17, 33, 368), QRectF(0, 0, 33, 17), {} },
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PLScrollViewTiles tiles = PLTileScrollView(c.input);
        EXPECT_EQ(tiles.content, c.content);
        EXPECT_EQ(tiles.header, c.header);
        EXPECT_EQ(tiles.indikator, c.indikator);
        EXPECT_EQ(tiles.corner, c.corner);
        EXPECT_EQ(tiles.aux, c.aux);
    }
}

TEST(ScrollViewLayout, TheAuxiliaryCornerShowsOnlyBesideAVisibleArea)
{
    PLScrollViewTileInput input = sheetInput();
    input.hasAuxView = true;
    input.hasAuxCornerView = true;
    input.auxAreaHeight = 60;
    // The corner view and a height of 60 are not enough; the area itself has to be visible.
    EXPECT_FALSE(PLTileScrollView(input).auxCornerVisible);
    input.auxAreaVisible = true;
    const PLScrollViewTiles tiles = PLTileScrollView(input);
    EXPECT_TRUE(tiles.auxCornerVisible);
    // The corner takes the width of the left strip, 33, and the height of the area, which
    // therefore starts at x 33 instead of 0.
    EXPECT_EQ(tiles.auxCorner, QRectF(0, tiles.aux.y(), 33, 60));
    EXPECT_EQ(tiles.aux.x(), 33.0);
    // The reported maximum is 400 - 100 = 300, without the header taken off, unlike the 283 in the
    // table above.
    EXPECT_EQ(tiles.maxAuxAreaHeight, 300.0);
    // Smaller than the limits, nothing goes negative.
    input.bounds = QRectF(0, 0, 20, 20);
    // Plain subtraction would give a content width of 20 - 33 - 15 = -28, so the sizes have to be
    // clamped at 0.
    const PLScrollViewTiles tiny = PLTileScrollView(input);
    EXPECT_GE(tiny.content.width(), 0.0);
    EXPECT_GE(tiny.content.height(), 0.0);
    EXPECT_GE(tiny.aux.height(), 0.0);
}

} // namespace
