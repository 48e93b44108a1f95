#include "controls/PLDecorationGeometry.h"

#include <cmath>

namespace PLDecorationGeometry {

QPointF titleInfoButtonOrigin(double viewWidth, double buttonWidth)
{
    return { viewWidth - (buttonWidth + 4.0), 4.0 };
}

double titleInfoWidthForButton(double buttonWidth)
{
    return buttonWidth + 8.0;
}

bool tableFooterSeparatorVisible(double tableHeight, double scrollViewHeight, double footerHeight)
{
    return tableHeight > scrollViewHeight - footerHeight;
}

QLineF listHeaderBorderLine(const QRectF& bounds)
{
    const double y = std::floor(bounds.bottom()) - 0.5;
    return { bounds.left(), y, bounds.right(), y };
}

QLineF gradientHorizontalLine(const QRectF& bounds)
{
    // The middle row of points: half a point above the centre, as a one-point line without antialiasing.
    const double y = std::floor(bounds.top() + bounds.height() / 2.0 - 0.5) + 0.5;
    return { bounds.left() + 10.0, y, bounds.right(), y };
}

QLineF coloredBackgroundBorderLine(const QRectF& bounds)
{
    return listHeaderBorderLine(bounds);
}

} // namespace PLDecorationGeometry
