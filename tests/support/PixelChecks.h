#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

// Pixel checks for drawn images: colours compared with a tolerance per channel, never against golden
// bitmaps. A failing check writes the image to a PNG under the build folder's tests/output and names it in
// the failure message.

/// Whether two colours differ by at most `tolerance` in each of red, green, blue and alpha (0 to 255).
bool colorsMatch(const QColor& actual, const QColor& expected, int tolerance);

/// The pixel at `point` has the expected colour within the tolerance. `imageName` names the PNG written on
/// failure.
::testing::AssertionResult pixelIs(
    const QImage& image, QPoint point, const QColor& expected, int tolerance, const QString& imageName);

/// The pixel at `point` differs from `unexpected` by more than the tolerance.
::testing::AssertionResult pixelIsNot(
    const QImage& image, QPoint point, const QColor& unexpected, int tolerance, const QString& imageName);

/// Some pixel inside `area` differs from `background` by more than the tolerance: the area holds a drawing.
::testing::AssertionResult areaHoldsDrawing(
    const QImage& image, const QRect& area, const QColor& background, int tolerance, const QString& imageName);

/// Every pixel inside `area` has the expected colour within the tolerance.
::testing::AssertionResult areaIsFilledWith(
    const QImage& image, const QRect& area, const QColor& expected, int tolerance, const QString& imageName);
