/*
 * Checks the arithmetic that places a popover beside its anchor and shapes its outline. Edges are
 * numbered 0 left, 1 below, 2 right and 3 above, with y growing upward, so "below" means smaller
 * y. Placement adds room for the arrow to the content size, looks for an edge where the result
 * fits the screen, then slides the frame inside. The arrow sits on the side opposite the chosen
 * edge, facing the anchor.
 */
#include "controls/PLPopoverGeometry.h"

#include <gtest/gtest.h>

namespace Geo = PLPopoverGeometry;

namespace {

TEST(PopoverGeometry, EdgesAreTriedOppositeFirstThenTheOthers)
{
    struct Case
    {
        int preferred;
        // Holds the preferred edge and the four answers that follow it. The fifth entry shows that
        // the chain does not return to the preferred edge after the fourth: from 1 it runs 3, 2, 0
        // and then 2 again, so a caller has to limit its own number of steps.
        int order[5];
    };
    const Case cases[] = {
        { 0, { 0, 2, 3, 1, 3 } },
        { 1, { 1, 3, 2, 0, 2 } },
        { 2, { 2, 0, 3, 1, 3 } },
        { 3, { 3, 1, 2, 0, 2 } },
    };
    for (const Case& c : cases) {
        int edge = c.preferred;
        for (int step = 0; step < 5; ++step) {
            EXPECT_EQ(edge, c.order[step]) << "preferred " << c.preferred << " step " << step;
            edge = Geo::nextEdge(edge, c.preferred);
        }
    }
    // An edge outside 0 to 3 comes back unchanged.
    EXPECT_EQ(Geo::nextEdge(7, 1), 7);
}

TEST(PopoverGeometry, PlacementSizesAndContentFramesPerEdge)
{
    const QRectF p(100, 200, 50, 20);
    const QSizeF size(60, 30);
    struct Case
    {
        int edge;
        QRectF rect;
        QSizeF background;
        QPointF contentOrigin;
    };
    // The rectangle touches the anchor and is centred along the shared side: for edge 0, x is 100
    // - 60 = 40 and y is 200 + 10 - 15 = 195. The background adds 7 across the arrow's direction
    // and 18 along it, 11 of which are the arrow. Edges 2 and 3 have the arrow at the low end,
    // which moves the content origin from 5 to 16.
    const Case cases[] = {
        { 0, { 40, 195, 60, 30 }, { 78, 37 }, { 5, 5 } },
        { 1, { 95, 170, 60, 30 }, { 67, 48 }, { 5, 5 } },
        { 2, { 150, 195, 60, 30 }, { 78, 37 }, { 16, 5 } },
        { 3, { 95, 220, 60, 30 }, { 67, 48 }, { 5, 16 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Geo::rectForEdge(c.edge, p, size), c.rect) << c.edge;
        EXPECT_EQ(Geo::backgroundSize(size, c.edge), c.background) << c.edge;
        EXPECT_EQ(Geo::contentFrame(size, c.edge).topLeft(), c.contentOrigin) << c.edge;
    }
    // Unknown edges give a null rectangle here, while arrowEdge falls back to 1.
    EXPECT_EQ(Geo::rectForEdge(4, p, size), QRectF());
    EXPECT_EQ(Geo::arrowEdge(0), 2);
    EXPECT_EQ(Geo::arrowEdge(1), 3);
    EXPECT_EQ(Geo::arrowEdge(2), 0);
    EXPECT_EQ(Geo::arrowEdge(3), 1);
    EXPECT_EQ(Geo::arrowEdge(9), 1);
}

TEST(PopoverGeometry, FittingSlidesAndTheMaximumSidesWinForLargeRectangles)
{
    const QRectF screen(0, 20, 1000, 700);
    // The low sides are corrected first and the high sides last, which decides the result when
    // both cannot fit. In the oversized case the right side ends at 1000, giving x = 1000 - 1200 =
    // -200.
    EXPECT_EQ(Geo::fitRect({ -10, 5, 100, 50 }, screen), QRectF(0, 20, 100, 50));
    EXPECT_EQ(Geo::fitRect({ 950, 700, 100, 50 }, screen), QRectF(900, 670, 100, 50));
    EXPECT_EQ(Geo::fitRect({ 10, 30, 100, 50 }, screen), QRectF(10, 30, 100, 50));
    // Larger than the screen: the top and right sides stay inside.
    EXPECT_EQ(Geo::fitRect({ 0, 0, 1200, 800 }, screen), QRectF(-200, -80, 1200, 800));
}

TEST(PopoverGeometry, EdgeChoiceSlidesRatherThanFlipsAndTurnsWhenTooTall)
{
    struct Case
    {
        const char* what;
        QRectF screen;
        QRectF anchor;
        QSizeF content;
        int preferred;
        int edge;
        QRectF frame;
    };
    // Only the size decides whether an edge fits, so a frame that merely sticks out is slid, even
    // over its anchor. In the third case the 50 by 90 content needs 90 + 18 = 108 points above or
    // below but just 90 + 7 = 97 at the side, and the screen has 100. Halves round up: y is 40 +
    // 10 - 48.5 = 1.5, which becomes 2.
    const Case cases[] = {
        { "below, room enough", { 0, 0, 1000, 800 }, { 100, 400, 50, 20 }, { 100, 40 }, 1, 1, { 72, 342, 107, 58 } },
        { "at the screen bottom it slides up", { 0, 0, 1000, 800 }, { 100, 2, 50, 20 }, { 100, 40 }, 1, 1,
            { 72, 0, 107, 58 } },
        { "too tall above and below goes right", { 0, 0, 1000, 100 }, { 100, 40, 50, 20 }, { 50, 90 }, 1, 2,
            { 150, 2, 68, 97 } },
        { "fits nowhere keeps the preferred edge", { 0, 0, 40, 40 }, { 10, 10, 10, 10 }, { 100, 100 }, 1, 1,
            { -67, -78, 107, 118 } },
        { "no screen: the zero rectangle", {}, { 10, 10, 10, 10 }, { 20, 20 }, 3, 3, { -27, -38, 27, 38 } },
    };
    for (const Case& c : cases) {
        const Geo::Placement placement = Geo::place(c.screen, c.anchor, c.content, c.preferred);
        EXPECT_EQ(placement.edge, c.edge) << c.what;
        EXPECT_EQ(placement.frame, c.frame) << c.what;
    }
}

TEST(PopoverGeometry, ArrowBaseStaysFivePointsInsideTheBody)
{
    const QRectF body(5, 5, 100, 40);
    struct Case
    {
        int side;
        double mid;
        double low;
        double high;
    };
    // Side 3 runs along x and side 0 along y. The base starts as 21 points around mid with the low
    // end rounded down: 50 - 10.5 gives 39. For mid 8 the low end would be -3, which is 8 short of
    // 5, so the width shrinks to 21 - 16 = 5.
    const Case cases[] = {
        { 3, 50, 39, 60 }, // in the middle: 21 wide
        { 3, 8, 5, 10 }, // near the left end: starts at 5, narrowed by twice the overshoot (8)
        { 3, 100, 89, 100 }, // near the right end: the right end stops at maxX - 5
        { 0, 20, 9, 30 },
        { 0, 6, 5, 6 }, // near the bottom: starts at 5, narrowed by twice the overshoot (10)
        { 0, 44, 33, 40 },
    };
    for (const Case& c : cases) {
        const Geo::ArrowBase base = Geo::arrowBase(c.side, body, c.mid);
        EXPECT_EQ(base.low, c.low) << c.side << " " << c.mid;
        EXPECT_EQ(base.high, c.high) << c.side << " " << c.mid;
    }
}

TEST(PopoverGeometry, BodyPathHoldsTheBodyAndTheArrowOnTheFacingSide)
{
    // Popover below its anchor: the arrow is on the top side, pointing up at x 50.
    const QRectF body(5, 5, 100, 40);
    // Only the x of the anchor point matters for this edge. The tip ends 11 points past the body,
    // at 45 + 11 = 56, although the point lies at y 70.
    const QPainterPath path = Geo::bodyPath(1, body, QPointF(50, 70));
    EXPECT_TRUE(path.contains(QPointF(50, 25)));
    EXPECT_TRUE(path.contains(QPointF(50, 52))); // inside the arrow
    EXPECT_FALSE(path.contains(QPointF(20, 52))); // beside the arrow
    EXPECT_FALSE(path.contains(QPointF(5.5, 5.5))); // the rounded corner is cut off
    EXPECT_FALSE(path.contains(QPointF(50, 2))); // no arrow at the bottom
    const QRectF bounds = path.boundingRect();
    // QRectF calls the smaller y top, so with y growing upward bottom() is the arrow's tip.
    EXPECT_DOUBLE_EQ(bounds.top(), 5);
    EXPECT_DOUBLE_EQ(bounds.bottom(), 56);

    // Popover to the right: the arrow points left from the body.
    const QPainterPath right = Geo::bodyPath(2, QRectF(16, 5, 60, 30), QPointF(0, 20));
    EXPECT_DOUBLE_EQ(right.boundingRect().left(), 5);
    EXPECT_TRUE(right.contains(QPointF(8, 20)));
}

} // namespace
