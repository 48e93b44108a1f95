#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>

/// The geometry of the small decoration views (header strips, footers, divider lines). Qt's y grows
/// downward, so "the bottom edge" is the last row of points inside a view.
namespace PLDecorationGeometry {

/// The title strip is always this high.
constexpr double titleInfoHeight = 21.0;
/// Where the title strip's button stands: 4 points in from the right edge and from the top.
QPointF titleInfoButtonOrigin(double viewWidth, double buttonWidth);
/// The strip's width around a button of the given width: 4 points on each side.
double titleInfoWidthForButton(double buttonWidth);

/// The table footer's separator shows only while the table reaches under the footer.
bool tableFooterSeparatorVisible(double tableHeight, double scrollViewHeight, double footerHeight);

/// The list header's border: one point along the bottom edge, the full width.
QLineF listHeaderBorderLine(const QRectF& bounds);
/// The indented divider: 10 points in from the left, to the right edge, through the middle.
QLineF gradientHorizontalLine(const QRectF& bounds);
/// The coloured background's border: one point along the bottom edge.
QLineF coloredBackgroundBorderLine(const QRectF& bounds);

} // namespace PLDecorationGeometry
