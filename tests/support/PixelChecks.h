#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

// Pixel checks for drawn images: colours compared with a tolerance per channel, never against golden
// bitmaps. A failing check writes the image to a PNG under the build folder's tests/output and names it in
// the failure message.

/// Whether two colours differ by at most `tolerance` in each of red, green, blue and alpha (0 to 255).
bool colorsMatch(const QColor& actual, const QColor& expected, int tolerance);

/// The contrast ratio of two colours as readability guidelines measure it (1 for equal colours, 21 for black on
/// white), from their relative luminances.
double contrastRatio(const QColor& a, const QColor& b);

/// A text of `text` colour stays readable where something marked (a selected item) is drawn on `marked` instead
/// of `plain`: its contrast there keeps at least `share` of the contrast on the plain ground.
::testing::AssertionResult textStaysReadable(
    const QColor& text, const QColor& plain, const QColor& marked, double share = 0.75);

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

/// Screen and paper paint the same rectangle of a view through one renderer: the two drawings have the same
/// ink (every pixel that differs from its own background), whatever colours each draws in. Each ink pixel of
/// one drawing must find ink in the other within `reach` pixels (lines are a point on screen and half a point
/// on paper); at most `allowedMismatch` (a share of the ink) may find none. Both images are written on
/// failure.
::testing::AssertionResult sameInkOnScreenAndPaper(const QImage& screen, const QColor& screenBackground,
    const QImage& paper, const QColor& paperBackground, double allowedMismatch, const QString& imageName);

/// The same comparison by areas, for drawings whose parts may sit a little differently inside their areas on
/// paper (a printed outline leaves out the room of the disclosure triangles): each area (a cell, a card, a
/// period) holds ink in both drawings or in neither, and about as much (within half and double).
::testing::AssertionResult sameInkInAreas(const QImage& screen, const QColor& screenBackground, const QImage& paper,
    const QColor& paperBackground, const std::vector<QRect>& areas, const QString& imageName);
