/*
 * Converts Qt painter paths to a list of path elements and back, and builds rectangles with
 * selected corners rounded. The element list has an explicit Close, which QPainterPath lacks, so
 * the first conversion infers it from a subpath that ends where it began. The arcs of the rounded
 * rectangle are cubic curves made by the helpers, which also draw the straight edges by connecting
 * to the current end of the path.
 */
#include "foundation/PLPathExtensions.h"

#include "platform/PLDebugPrint.h"
#include "platform/PLLog.h"

#include <cmath>
#include <numbers>

namespace {

// Distance of the control points of a cubic quarter circle, as a fraction of the radius.
constexpr qreal quarterArcControl = 0.5522847498307936;

// Angles run from the positive x axis towards positive y: 0 degrees is the point at maximum x, 90
// the one at maximum y.
QPointF pointOnCircle(const QPointF& center, qreal radius, qreal degrees)
{
    const qreal angle = degrees * std::numbers::pi / 180.0;
    return center + radius * QPointF(std::cos(angle), std::sin(angle));
}

// Appends a counter-clockwise (in y-up terms) quarter arc, starting with a line or move to its start.
void appendQuarterArc(QPainterPath& path, const QPointF& center, qreal radius, qreal fromDegrees)
{
    const qreal from = fromDegrees * std::numbers::pi / 180.0;
    const qreal to = from + std::numbers::pi / 2;
    const QPointF start = pointOnCircle(center, radius, fromDegrees);
    const QPointF end = pointOnCircle(center, radius, fromDegrees + 90);
    const qreal k = quarterArcControl * radius;
    if (path.elementCount() == 0)
        path.moveTo(start);
    else
        path.lineTo(start);
    // (-sin, cos) is the unit tangent in the direction of travel. The first control point lies
    // ahead of the start and the second behind the end, so the arc joins the straight edges
    // smoothly.
    path.cubicTo(
        start + k * QPointF(-std::sin(from), std::cos(from)), end - k * QPointF(-std::sin(to), std::cos(to)), end);
}

void appendCorner(QPainterPath& path, const QPointF& corner)
{
    if (path.elementCount() == 0)
        path.moveTo(corner);
    else
        path.lineTo(corner);
}

} // namespace

PLPathElements PLCGPath(const QPainterPath& path)
{
    PLPathElements elements;
    QPointF subpathStart;
    qsizetype subpathFirst = -1;
    auto closeSubpathIfReturned = [&]() {
        // Nothing to close before the first move, or when the subpath is a lone move, which
        // trivially ends on its start.
        if (subpathFirst < 0 || elements.size() - subpathFirst < 2)
            return;
        PLPathElement& last = elements.last();
        if (last.points.isEmpty() || last.points.last() != subpathStart)
            return;
        // A final straight line back to the start is what Close itself draws, so it is replaced. A
        // curve carries shape and must stay, with Close added after it.
        if (last.type == PLPathElement::Type::LineTo)
            last = PLPathElement { PLPathElement::Type::Close, {} };
        else
            elements.append(PLPathElement { PLPathElement::Type::Close, {} });
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            // Must run before subpathStart and subpathFirst are overwritten, since it judges the
            // subpath that ends here.
            closeSubpathIfReturned();
            subpathStart = element;
            subpathFirst = elements.size();
            elements.append({ PLPathElement::Type::MoveTo, { element } });
            break;
        case QPainterPath::LineToElement:
            elements.append({ PLPathElement::Type::LineTo, { element } });
            break;
        case QPainterPath::CurveToElement:
            // A painter path stores a cubic as three consecutive elements; the two after this one
            // are taken here and then skipped.
            if (i + 2 < path.elementCount()) {
                elements.append(
                    { PLPathElement::Type::CurveTo, { element, path.elementAt(i + 1), path.elementAt(i + 2) } });
                i += 2;
                break;
            }
            [[fallthrough]];
        default:
            PLLog("Unknown element at [NSBezierPath (PLBezierPathCGPathAdditions) cgPath]");
            break;
        }
    }
    // No further move follows the last subpath, so it is checked here.
    closeSubpathIfReturned();
    return elements;
}

QPainterPath PLBezierPathWithCGPath(const PLPathElements& elements)
{
    QPainterPath path;
    for (const PLPathElement& element : elements) {
        const auto& p = element.points;
        switch (element.type) {
        case PLPathElement::Type::MoveTo:
            // Elements with too few points for their type are passed over, here and in the cases
            // below.
            if (p.size() >= 1)
                path.moveTo(p[0]);
            break;
        case PLPathElement::Type::LineTo:
            if (p.size() >= 1)
                path.lineTo(p[0]);
            break;
        case PLPathElement::Type::QuadCurveTo:
            if (p.size() >= 2) {
                const QPointF start = path.currentPosition();
                // Raises the quadratic to an equal cubic: from (0,0) with control (3,3) and end
                // (6,0) the controls become (2,2) and (4,2).
                path.cubicTo(start + 2.0 / 3.0 * (p[0] - start), p[1] + 2.0 / 3.0 * (p[0] - p[1]), p[1]);
            }
            break;
        case PLPathElement::Type::CurveTo:
            if (p.size() >= 3)
                path.cubicTo(p[0], p[1], p[2]);
            break;
        case PLPathElement::Type::Close:
            path.closeSubpath();
            break;
        }
    }
    return path;
}

QPainterPath bezierPathWithRoundedRect(const QRectF& rect, qreal cornerRadius, int inCorners)
{
    const QRectF r = rect.normalized();
    // Limits the radius to half the shorter side, so arcs cannot overlap: a 100 by 20 rectangle
    // with radius 15 gets 10.
    const qreal radius = std::min(cornerRadius, std::min(r.width(), r.height()) / 2);
    const bool round = radius > 0;
    // The corners of this inset rectangle are the arc centres. With radius 10 at the origin, the
    // first arc runs from (0,10) to (10,0).
    const QRectF inner = r.adjusted(radius, radius, -radius, -radius);
    QPainterPath path;
    if (round && (inCorners & PLMinXMinYCorner))
        appendQuarterArc(path, QPointF(inner.left(), inner.top()), radius, 180);
    else
        appendCorner(path, QPointF(r.left(), r.top()));
    if (round && (inCorners & PLMaxXMinYCorner))
        appendQuarterArc(path, QPointF(inner.right(), inner.top()), radius, 270);
    else
        appendCorner(path, QPointF(r.right(), r.top()));
    if (round && (inCorners & PLMaxXMaxYCorner))
        appendQuarterArc(path, QPointF(inner.right(), inner.bottom()), radius, 0);
    else
        appendCorner(path, QPointF(r.right(), r.bottom()));
    if (round && (inCorners & PLMinXMaxYCorner))
        appendQuarterArc(path, QPointF(inner.left(), inner.bottom()), radius, 90);
    else
        appendCorner(path, QPointF(r.left(), r.bottom()));
    path.closeSubpath();
    return path;
}

QDebug operator<<(QDebug debug, const PLPathElement& element)
{
    // Indexed by the number of the type, so the names must keep the order of the enumeration.
    static const char* const names[] = { "MoveTo", "LineTo", "QuadCurveTo", "CurveTo", "Close" };
    // Restores the caller's spacing on return, after nospace changed it.
    const QDebugStateSaver saver(debug);
    debug.nospace() << names[static_cast<int>(element.type)];
    for (const QPointF& point : element.points)
        debug << ' ' << point.x() << ',' << point.y();
    return debug;
}

void PrintTo(const PLPathElement& element, std::ostream* out)
{
    printWithQDebug(element, out);
}
