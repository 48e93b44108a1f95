/*
 * Checks the positions of a title strip's button, a table footer's separator and some divider
 * lines against worked numbers.
 */
#include "controls/PLDecorationGeometry.h"

#include <gtest/gtest.h>

TEST(DecorationGeometry, TitleStripAroundItsButton)
{
    // A 60-point button makes a 68-point strip with the button 4 points in.
    const double width = PLDecorationGeometry::titleInfoWidthForButton(60);
    EXPECT_EQ(width, 68);
    EXPECT_EQ(PLDecorationGeometry::titleInfoButtonOrigin(width, 60), QPointF(4, 4));
    // In a wider strip the button keeps its 4 points to the right edge: 200 - 60 - 4 = 136.
    EXPECT_EQ(PLDecorationGeometry::titleInfoButtonOrigin(200, 60), QPointF(136, 4));
}

TEST(DecorationGeometry, FooterSeparatorOnlyWhileTheTableReachesTheFooter)
{
    struct Case
    {
        double table, scroll, footer;
        bool visible;
    };
    // The footer's top edge is scroll minus footer, 400 - 30 = 370, and the table must pass it.
    const Case cases[] = {
        { 300, 400, 30, false },
        { 370, 400, 30, false }, // exactly at the footer's top edge
        { 371, 400, 30, true },
        { 380, 400, 30, true },
        { 0, 0, 0, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLDecorationGeometry::tableFooterSeparatorVisible(c.table, c.scroll, c.footer), c.visible)
            << c.table << " " << c.scroll << " " << c.footer;
}

TEST(DecorationGeometry, DividerLines)
{
    EXPECT_EQ(PLDecorationGeometry::listHeaderBorderLine(QRectF(0, 0, 100, 20)), QLineF(0, 19.5, 100, 19.5));
    EXPECT_EQ(PLDecorationGeometry::gradientHorizontalLine(QRectF(0, 0, 100, 11)), QLineF(10, 5.5, 100, 5.5));
    // Lines lie on half points, so for an even height the line sits half a point above the middle:
    // 4.5 for 10.
    EXPECT_EQ(PLDecorationGeometry::gradientHorizontalLine(QRectF(0, 0, 100, 10)), QLineF(10, 4.5, 100, 4.5));
}
