#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <iosfwd>

class QDebug;

/// Corner bits of bezierPathWithRoundedRect. In y-down coordinates (Qt's) 2 is the top-left corner,
/// 8 top-right, 4 bottom-right and 1 bottom-left.
enum PLRectCorner : int {
    PLMinXMaxYCorner = 1,
    PLMinXMinYCorner = 2,
    PLMaxXMaxYCorner = 4,
    PLMaxXMinYCorner = 8,
    PLAllCorners = 15,
};

/// One element of a path in the form that graphics paths exchange (with quadratic segments).
struct PLPathElement
{
    enum class Type { MoveTo, LineTo, QuadCurveTo, CurveTo, Close };
    Type type = Type::MoveTo;
    /// The control points and end point: one for MoveTo and LineTo, two for QuadCurveTo, three for CurveTo.
    QList<QPointF> points;

    bool operator==(const PLPathElement&) const = default;
};

using PLPathElements = QList<PLPathElement>;

QDebug operator<<(QDebug debug, const PLPathElement& element);
void PrintTo(const PLPathElement& element, std::ostream* out);

/// The elements of the path: moves, lines, cubic curves and a close where a subpath returns to its start.
PLPathElements PLCGPath(const QPainterPath& path);

/// A path from the elements; a quadratic segment becomes the equivalent cubic one.
QPainterPath PLBezierPathWithCGPath(const PLPathElements& elements);

/// A closed path around the rectangle whose chosen corners are quarter circles. The radius is limited
/// to half of the shorter side.
QPainterPath bezierPathWithRoundedRect(const QRectF& rect, qreal cornerRadius, int inCorners = PLAllCorners);
