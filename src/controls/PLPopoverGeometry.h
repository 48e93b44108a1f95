#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

/// The placement of a popover, as pure functions in y-up screen coordinates (origin at the bottom left,
/// y growing upwards). Edges name the side of the positioning rectangle on which the popover lies:
/// 0 left, 1 bottom, 2 right, 3 top. The widgets convert to Qt's y-down coordinates once, at the screen.
namespace PLPopoverGeometry {

enum Edge : int { Left = 0, Bottom = 1, Right = 2, Top = 3 };

/// The body's corner radius and the arrow's base width and height.
inline constexpr double kCornerRadius = 5.0;
inline constexpr double kArrowBase = 21.0;
inline constexpr double kArrowHeight = 11.0;

/// The edge tried after `edge`: the opposite side first, then the two others.
int nextEdge(int edge, int preferredEdge);

/// The rectangle of `size` placed at `edge` of `positioningRect`, before fitting; the zero rectangle for an
/// edge outside 0 to 3.
QRectF rectForEdge(int edge, const QRectF& positioningRect, const QSizeF& size);

/// Moves `rect` into `screenRect` without changing its size; the maximum sides win when it is larger.
QRectF fitRect(const QRectF& rect, const QRectF& screenRect);

/// The background (window) size for a content size at an edge: the arrow side gets 11 points more.
QSizeF backgroundSize(const QSizeF& contentSize, int edge);

/// The content's frame inside the background (y-up): origin (5, 5), x 16 at edge 2, y 16 at edge 3.
/// An edge outside 0 to 3 is a programming error and answers the origin (5, 5).
QRectF contentFrame(const QSizeF& contentSize, int edge);

/// The side of the body that carries the arrow: the one facing the positioning rectangle.
int arrowEdge(int popoverEdge);

/// Whether the popover for `contentSize`, placed at `edge` and fitted, lies wholly inside `screenRect`.
bool fits(const QSizeF& contentSize, const QRectF& positioningRect, int edge, const QRectF& screenRect);

struct Placement
{
    int edge = Bottom;
    QRectF frame; ///< the window frame, y-up screen coordinates
};

/// Chooses the edge (the preferred one first, then in the order of nextEdge) and the fitted frame.
Placement place(const QRectF& screenRect, const QRectF& positioningRect, const QSizeF& contentSize, int preferredEdge);

/// The ends of the arrow's base along its side (x for top and bottom arrows, y for left and right), for a
/// body `body` and an arrow tip coordinate `mid` (both in the view's y-up coordinates).
struct ArrowBase
{
    double low = 0;
    double high = 0;
};
ArrowBase arrowBase(int arrowSide, const QRectF& body, double mid);

/// The rounded body with its arrow, in the view's y-up coordinates: `body` is the content frame and
/// `tip` the middle of the positioning rectangle in the view.
QPainterPath bodyPath(int popoverEdge, const QRectF& body, const QPointF& tip);

} // namespace PLPopoverGeometry
