/*
 * Checks the grey gradient used for separator lines, both as numbers and as drawn pixels. The type
 * of the last argument of drawInRect picks the form: a point gives a radial fade around a relative
 * centre, a number gives a linear fade at that angle. Drawing goes onto white images, so a
 * transparent part of the gradient shows up as white.
 */
#include "controls/PLSeparatorGradient.h"
#include "support/PixelChecks.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

TEST(SeparatorGradient, RunsFromOpaqueGreyToTransparent)
{
    const QGradientStops stops = PLSeparatorGradient().stops();
    // An assertion, because front() and back() need a list that is not empty.
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops.front().second, QColor(135, 135, 135, 255));
    EXPECT_EQ(stops.back().second, QColor(135, 135, 135, 0));
}

TEST(SeparatorGradient, RadialDrawingFadesFromTheCentreOfTheStrip)
{
    // A tab header's one-point strip: grey in the middle, white (nothing drawn) at the ends.
    QImage image(201, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The painter ends with this block, so drawing is complete before the pixels are read.
        QPainter painter(&image);
        PLSeparatorGradient().drawInRect(painter, QRectF(0, 1, 201, 1), QPointF(0, 0));
    }
    EXPECT_TRUE(pixelIs(image, { 100, 1 }, QColor(135, 135, 135), 6, "separator-radial"));
    EXPECT_TRUE(pixelIs(image, { 0, 1 }, Qt::white, 6, "separator-radial"));
    EXPECT_TRUE(pixelIs(image, { 200, 1 }, Qt::white, 6, "separator-radial"));
    // No tolerance here: the strip must not spill into the row beside it.
    EXPECT_TRUE(pixelIs(image, { 100, 0 }, Qt::white, 0, "separator-radial"));
    // Halfway out, half the grey.
    EXPECT_TRUE(pixelIs(image, { 50, 1 }, QColor(195, 195, 195), 8, "separator-radial"));
}

TEST(SeparatorGradient, RadialCentreAndRadius)
{
    struct Case
    {
        QRectF rect;
        QPointF relative;
        QPointF centre;
        double radius;
    };
    // The radius reaches the corner farthest from the centre. For 60 by 80 the middle gives sides
    // of 30 and 40, so 50; a centre at a corner gives the whole diagonal, 100. A relative position
    // of 0 is the middle and 1 or -1 an edge.
    const Case cases[] = {
        { QRectF(0, 0, 200, 0), { 0, 0 }, { 100, 0 }, 100 }, { QRectF(0, 0, 60, 80), { 0, 0 }, { 30, 40 }, 50 },
        { QRectF(0, 0, 60, 80), { 1, 1 }, { 60, 0 }, 100 }, // relative y counts upward
        { QRectF(0, 0, 60, 80), { 3, -3 }, { 60, 80 }, 100 }, // clamped to the edges
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PLSeparatorGradient::radialCenter(c.rect, c.relative), c.centre);
        EXPECT_DOUBLE_EQ(PLSeparatorGradient::radialRadius(c.rect, c.relative), c.radius);
    }
}

TEST(SeparatorGradient, LinearDrawingAtZeroDegreesFadesToTheRight)
{
    QImage image(100, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PLSeparatorGradient().drawInRect(painter, QRectF(0, 0, 100, 4), 0.0);
    }
    EXPECT_TRUE(pixelIs(image, { 0, 2 }, QColor(135, 135, 135), 6, "separator-linear"));
    EXPECT_TRUE(pixelIs(image, { 99, 2 }, Qt::white, 6, "separator-linear"));
}
