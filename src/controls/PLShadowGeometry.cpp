#include "controls/PLShadowGeometry.h"

#include <cmath>
#include <numbers>

namespace PLShadowGeometry {

PLShadow defaultShadow()
{
    PLShadow shadow;
    shadow.blurRadius = 4.7;
    shadow.offset = QSizeF(1.63, -1.63);
    shadow.color = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 1.0f / 3.0f);
    return shadow;
}

double lengthOfOffset(const QSizeF& offset)
{
    return std::hypot(offset.width(), offset.height());
}

double angleForOffset(const QSizeF& offset)
{
    const double length = lengthOfOffset(offset);
    // No direction without a length: show 0 rather than the 0/0 of the formula.
    if (length == 0 || !std::isfinite(length))
        return 0;
    double angle = std::atan2(offset.width() / length, offset.height() / length) * 180.0 / std::numbers::pi;
    if (angle < 0)
        angle += 360.0;
    return angle >= 360.0 ? 0.0 : angle;
}

QSizeF offsetForAngle(double degrees, double length)
{
    const double theta = degrees * std::numbers::pi / 180.0;
    double width = length * std::sin(theta);
    double height = length * std::cos(theta);
    // Round away the last bits so that 90 degrees gives exactly (L, 0).
    const auto clean = [](double value) { return std::abs(value) < 1e-12 ? 0.0 : value; };
    width = clean(width);
    height = clean(height);
    return { width, height };
}

} // namespace PLShadowGeometry
