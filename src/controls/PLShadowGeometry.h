#pragma once

#include "foundation/PLShadow.h"

#include <QSizeF>

/// The shadow pane's maths. Offsets are y-up, as shadows store them (a positive height moves the shadow
/// up); the angle runs clockwise from straight up: 90 is to the right (offset (L, 0)), 180 straight down
/// (offset (0, −L)).
namespace PLShadowGeometry {

/// The built-in default: blur 4.7, offset (1.63, −1.63) (down to the right, angle 135), black at a third.
PLShadow defaultShadow();
/// The angle of an offset in degrees, 0 to under 360; an offset of length 0 has the angle 0.
double angleForOffset(const QSizeF& offset);
double lengthOfOffset(const QSizeF& offset);
QSizeF offsetForAngle(double degrees, double length);

} // namespace PLShadowGeometry
