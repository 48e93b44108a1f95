/*
 * Works out where a popover goes around a rectangle and the outline it is drawn with. place walks
 * the edges in nextEdge's order; for each one it sizes the background, sets it beside the
 * rectangle and slides it onto the screen, until one lies inside. contentFrame and bodyPath then
 * need the edge that place settled on, not the preferred one, because the frame was sized for an
 * arrow on that side. Nothing here keeps state between calls.
 */
#include "controls/PLPopoverGeometry.h"

#include "platform/PLAssert.h"

#include <cmath>

namespace PLPopoverGeometry {

// The preferred edge tells where the walk began: from Left it goes Right, Top, Bottom; from Bottom
// it goes Top, Right, Left. One more step returns to an edge already tried, so a caller has to
// bound its loop.
int nextEdge(int edge, int preferredEdge)
{
    switch (edge) {
    case Left:
        return preferredEdge == Right ? Top : Right;
    case Bottom:
        return preferredEdge == Top ? Right : Top;
    case Right:
        return preferredEdge == Left ? Top : Left;
    case Top:
        return preferredEdge == Bottom ? Right : Bottom;
    default:
        return edge;
    }
}

// Only half the size is floored, not the result: a height of 107 beside a rectangle at y 200 and
// 20 high gives 210 - 53 = 157.
QRectF rectForEdge(int edge, const QRectF& p, const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height();
    switch (edge) {
    case Left:
        return { p.x() - w, p.y() + p.height() / 2 - std::floor(h / 2), w, h };
    case Bottom:
        return { p.x() + p.width() / 2 - std::floor(w / 2), p.y() - h, w, h };
    case Right:
        return { p.x() + p.width(), p.y() + p.height() / 2 - std::floor(h / 2), w, h };
    case Top:
        return { p.x() + p.width() / 2 - std::floor(w / 2), p.y() + p.height(), w, h };
    default:
        return {};
    }
}

QRectF fitRect(const QRectF& rect, const QRectF& screen)
{
    QRectF r = rect;
    // y-up: QRectF's top() is the minimum y and bottom() the maximum.
    if (r.y() < screen.y())
        r.moveTop(screen.y());
    if (r.x() < screen.x())
        r.moveLeft(screen.x());
    // Runs after the minimum checks and so has the last word: a rect 120 high on a screen from 0
    // to 100 ends up from -20 to 100.
    if (r.y() + r.height() > screen.y() + screen.height())
        r.moveTop(screen.y() + screen.height() - r.height());
    if (r.x() + r.width() > screen.x() + screen.width())
        r.moveLeft(screen.x() + screen.width() - r.width());
    return r;
}

// 7 is the 5 points before the content and 2 after it; 18 adds the arrow's 11. Content of 100 by
// 50 at Left needs 118 by 57.
QSizeF backgroundSize(const QSizeF& contentSize, int edge)
{
    if (edge == Left || edge == Right)
        return { contentSize.width() + 18, contentSize.height() + 7 };
    return { contentSize.width() + 7, contentSize.height() + 18 };
}

QRectF contentFrame(const QSizeF& contentSize, int edge)
{
    PL_ASSERT(edge >= Left && edge <= Top, return QRectF(QPointF(5, 5), contentSize));
    // At Right the arrow sticks out on the left, so the content starts past it, at 5 + 11 = 16; at
    // Left the arrow's room lies beyond the content and x stays 5.
    const double x = edge == Right ? 16 : 5;
    const double y = edge == Top ? 16 : 5;
    return { QPointF(x, y), contentSize };
}

int arrowEdge(int popoverEdge)
{
    switch (popoverEdge) {
    case Left:
        return Right;
    case Bottom:
        return Top;
    case Right:
        return Left;
    default:
        return Bottom;
    }
}

// Shared sides count as inside, which a frame that fitRect pushed against the screen's border
// depends on.
static bool popoverRectInside(const QRectF& inner, const QRectF& outer)
{
    return inner.x() >= outer.x() && inner.y() >= outer.y() && inner.x() + inner.width() <= outer.x() + outer.width()
        && inner.y() + inner.height() <= outer.y() + outer.height();
}

// The frame is slid in before the test, so size decides, not position: apart from rounding it
// fails only when the background is wider or taller than the screen.
bool fits(const QSizeF& contentSize, const QRectF& positioningRect, int edge, const QRectF& screenRect)
{
    const QRectF candidate = fitRect(rectForEdge(edge, positioningRect, backgroundSize(contentSize, edge)), screenRect);
    return popoverRectInside(candidate, screenRect);
}

Placement place(const QRectF& screenRect, const QRectF& positioningRect, const QSizeF& contentSize, int preferredEdge)
{
    int edge = preferredEdge;
    bool found = fits(contentSize, positioningRect, edge, screenRect);
    // Three steps reach the other three edges; the bound also ends the walk when none fits.
    for (int attempt = 0; !found && attempt < 4; ++attempt) {
        edge = nextEdge(edge, preferredEdge);
        found = fits(contentSize, positioningRect, edge, screenRect);
    }
    Placement placement;
    if (!found) {
        edge = preferredEdge;
        placement.frame = fitRect(
            fitRect(rectForEdge(edge, positioningRect, backgroundSize(contentSize, edge)), screenRect), screenRect);
    } else {
        placement.frame = fitRect(rectForEdge(edge, positioningRect, backgroundSize(contentSize, edge)), screenRect);
    }
    placement.edge = edge;
    return placement;
}

// Away from the corners the base is 21 long: mid 100 gives 89 to 110. Near an end it is cut short
// instead of shifted, so the tip stays at mid.
ArrowBase arrowBase(int arrowSide, const QRectF& body, double mid)
{
    ArrowBase base;
    if (arrowSide == Top || arrowSide == Bottom) {
        const double maxX = body.x() + body.width();
        const double r0 = std::floor(mid + 10.5);
        if (r0 > maxX - 5) {
            // With maxX 205 and mid 195, r0 is 205: high stops at 200 and low stays at 184.
            base.high = maxX - 5;
            base.low = r0 - kArrowBase;
        } else {
            const double l0 = std::floor(mid - 10.5);
            if (l0 < 5) {
                base.low = 5;
                base.high = 26 - 2 * (5 - l0);
            } else {
                base.low = l0;
                base.high = r0;
            }
        }
    } else {
        const double maxY = body.y() + body.height();
        const double b0 = std::floor(mid - 10.5);
        if (b0 < 5) {
            base.low = 5;
            // For mid 12, b0 is 1: low becomes 5 and high 26 - 2 * 4 = 18. At b0 = 5 the formula
            // gives 26, which joins the unclamped case without a jump.
            base.high = 26 - 2 * (5 - b0);
        } else {
            const double t0 = std::floor(mid + 10.5);
            if (t0 > maxY - 5) {
                base.high = maxY - 5;
                base.low = t0 - kArrowBase;
            } else {
                base.low = b0;
                base.high = t0;
            }
        }
    }
    return base;
}

QPainterPath bodyPath(int popoverEdge, const QRectF& body, const QPointF& tip)
{
    const int side = arrowEdge(popoverEdge);
    const double minX = body.x();
    const double minY = body.y();
    const double maxX = body.x() + body.width();
    const double maxY = body.y() + body.height();
    const double midX = std::floor(tip.x());
    const double midY = std::floor(tip.y());
    const double r = kCornerRadius;
    const ArrowBase base = arrowBase(side, body, (side == Top || side == Bottom) ? midX : midY);

    // The path is built in y-up numbers, clockwise on screen. QPainterPath measures angles as in a y-down
    // space, so a y-up angle a is written as -a: each corner is a quarter turn with a positive sweep.
    QPainterPath path;
    // Starts above the bottom left corner and goes up the left side. The straight sides need no
    // calls of their own, since arcTo first draws a line to where its arc begins.
    path.moveTo(minX, std::floor(minY + r));
    if (side == Left) {
        path.lineTo(minX, base.low);
        path.lineTo(std::floor(minX - kArrowHeight), midY);
        path.lineTo(minX, base.high);
    }
    path.arcTo(QRectF(std::floor(minX + r) - r, std::floor(maxY - r) - r, 2 * r, 2 * r), 180, 90);
    if (side == Top) {
        path.lineTo(base.low, maxY);
        path.lineTo(midX, std::floor(maxY + kArrowHeight));
        path.lineTo(base.high, maxY);
    }
    path.arcTo(QRectF(std::floor(maxX - r) - r, std::floor(maxY - r) - r, 2 * r, 2 * r), 270, 90);
    if (side == Right) {
        // The right side is walked downwards and the bottom leftwards, so high comes before low
        // here; the other order would make the outline cross itself.
        path.lineTo(maxX, base.high);
        path.lineTo(std::floor(maxX + kArrowHeight), midY);
        path.lineTo(maxX, base.low);
    }
    path.arcTo(QRectF(std::floor(maxX - r) - r, std::floor(minY + r) - r, 2 * r, 2 * r), 0, 90);
    if (side == Bottom) {
        path.lineTo(base.high, minY);
        path.lineTo(midX, std::floor(minY - kArrowHeight));
        path.lineTo(base.low, minY);
    }
    path.arcTo(QRectF(std::floor(minX + r) - r, std::floor(minY + r) - r, 2 * r, 2 * r), 90, 90);
    path.closeSubpath();
    return path;
}

} // namespace PLPopoverGeometry
