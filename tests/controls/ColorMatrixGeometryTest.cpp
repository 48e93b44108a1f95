/*
 * Pins down the numbers behind the colour controls: the palette matrix with its hit testing and
 * arrow keys, shadow angles, tag colour names and the swatches of the colour picker. Layout is
 * checked by calling the geometry functions and comparing rectangles, indexes and angles. Painting
 * goes into an off-screen QImage, of which chosen pixels or areas are compared within a tolerance.
 * The tests share no state and can run in any order.
 */
#include "controls/PLColorMatrixGeometry.h"
#include "controls/PLColorPickerGeometry.h"
#include "controls/PLShadowGeometry.h"
#include "controls/PLSystemTagColors.h"
#include "document/PLStandardDefaults.h"
#include "support/PixelChecks.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace PLColorMatrixGeometry;

TEST(ColorMatrixGeometry, Palette)
{
    const std::vector<QColor>& colors = palette();
    // The 117 entries are 13 rows of 9. Row 0 holds no colour and then white to black at 1 to 8;
    // each of the 12 rows below holds one hue, so a row starts at a multiple of 9. Index 18
    // therefore begins the second hue, a twelfth of the circle further on.
    ASSERT_EQ(colors.size(), 117u);
    EXPECT_EQ(colors[0].alpha(), 0); // no colour
    EXPECT_EQ(colors[1].rgba(), QColor(255, 255, 255).rgba());
    EXPECT_EQ(colors[8].rgba(), QColor(0, 0, 0).rgba());
    EXPECT_NEAR(colors[9].hsvHueF(), 0.0, 1e-6);
    EXPECT_NEAR(colors[9].hsvSaturationF(), 0.2, 0.01);
    EXPECT_NEAR(colors[9].valueF(), 1.0, 1e-6);
    EXPECT_NEAR(colors[17].valueF(), 0.2, 0.01); // the darkest shade of the first hue
    EXPECT_NEAR(colors[18].hsvHueF(), 1.0 / 12.0, 0.01);
    EXPECT_TRUE(*colorAtIndex(0) == *PLColor::clearColor());
    // An index outside 0 to 116 gives null, so a caller has to test the pointer before using it,
    // also after a hit test that answered -1.
    EXPECT_EQ(colorAtIndex(117), nullptr);
    EXPECT_EQ(colorAtIndex(-1), nullptr);
}

TEST(ColorMatrixGeometry, SwatchesAndHits)
{
    // The grid is 9 * 15 = 135 wide and 13 * 15 = 195 high, set in by a border of 5. Index 116 is
    // row 12, column 8, which puts it at x = 5 + 8 * 15 = 125 and y = 5 + 12 * 15 = 185.
    EXPECT_EQ(contentRect(), QRectF(5, 5, 135, 195));
    EXPECT_EQ(swatchRect(0), QRectF(5, 5, 15, 15));
    EXPECT_EQ(swatchRect(10), QRectF(20, 20, 15, 15));
    EXPECT_EQ(swatchRect(116), QRectF(125, 185, 15, 15));
    struct Case
    {
        QPointF point;
        int index;
    };
    // A swatch owns its left and top edges but not its right and bottom ones: 19.9 still belongs
    // to swatch 0, while 20 in both directions is already row 1, column 1, index 10. Without this
    // rule a point on a shared edge would belong to two swatches.
    const Case cases[] = {
        { { 5, 5 }, 0 },
        { { 19.9, 19.9 }, 0 },
        { { 20, 20 }, 10 },
        { { 139.5, 199.5 }, 116 },
        { { 2, 50 }, -1 }, // the border strip
        { { 141, 50 }, -1 },
        { { 50, 201 }, -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexAtPoint(c.point), c.index) << c.point.x() << "," << c.point.y();
    // Nine columns need 10 vertical lines and 13 rows need 14 horizontal ones, 24 together. The
    // list starts with the left edge and ends with the bottom edge.
    EXPECT_EQ(gridLines().size(), 24u);
    EXPECT_EQ(gridLines().front(), QLineF(5, 5, 5, 200));
    EXPECT_EQ(gridLines().back(), QLineF(5, 200, 140, 200));
}

TEST(ColorMatrixGeometry, ArrowKeys)
{
    struct Case
    {
        int from;
        Key key;
        int to;
    };
    // Left and Right walk through the indexes, across row ends (8 to 9) and around the ends of the
    // palette (116 to 0). Up and Down move by 9 and report notHandled where that would leave the
    // grid, as 4 - 9 or 110 + 9 would. From -1, where no swatch has the focus, only Left enters
    // the matrix, at the last swatch.
    const Case cases[] = {
        { 0, Key::Left, 116 },
        { -1, Key::Left, 116 },
        { 5, Key::Left, 4 },
        { 116, Key::Right, 0 },
        { 8, Key::Right, 9 },
        { 3, Key::Right, 4 },
        { 4, Key::Up, notHandled },
        { 13, Key::Up, 4 },
        { 110, Key::Down, notHandled },
        { 13, Key::Down, 22 },
        { -1, Key::Up, notHandled },
        { -1, Key::Down, notHandled },
        { -1, Key::Right, notHandled },
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveFocus(c.from, c.key), c.to) << c.from << " " << int(c.key);
}

TEST(ColorMatrixGeometry, PaintsNoColourAsACrossedWhiteSwatch)
{
    // The size is the content plus the border of 5 on all four sides, so swatchRect() coordinates
    // are also pixel coordinates of the image.
    QImage image(145, 205, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        paint(painter, 10, Look());
    }
    // The no-colour swatch: white with a red diagonal.
    EXPECT_TRUE(pixelIs(image, { 17, 9 }, Qt::white, 0, "color-matrix"));
    EXPECT_TRUE(pixelIs(image, { 12, 12 }, Qt::red, 0, "color-matrix"));
    // Black at index 8; a hue swatch in its colour.
    EXPECT_TRUE(pixelIs(image, swatchRect(8).center().toPoint(), Qt::black, 0, "color-matrix"));
    EXPECT_TRUE(pixelIs(image, swatchRect(14).center().toPoint(), palette()[14], 1, "color-matrix"));
    // The grid line between two swatches.
    EXPECT_TRUE(pixelIs(image, { 20, 60 }, Look().grid, 0, "color-matrix"));
}

TEST(ShadowGeometry, AngleAndOffset)
{
    const PLShadow shadow = PLShadowGeometry::defaultShadow();
    EXPECT_EQ(shadow.blurRadius, 4.7);
    EXPECT_EQ(shadow.offset, QSizeF(1.63, -1.63));
    EXPECT_NEAR(PLShadowGeometry::lengthOfOffset(shadow.offset), 2.305, 0.001);
    // Angles run clockwise from straight up, with positive heights pointing up: (0, 3) is 0
    // degrees, (2, 0) is 90, (0, -2) is 180 and (-1, 0) is 270. The default offset points right
    // and down by equal amounts, hence 135, and its length is 1.63 times the square root of 2.
    EXPECT_NEAR(PLShadowGeometry::angleForOffset(shadow.offset), 135.0, 1e-9);
    EXPECT_EQ(PLShadowGeometry::offsetForAngle(90, 2), QSizeF(2, 0));
    EXPECT_EQ(PLShadowGeometry::offsetForAngle(180, 2), QSizeF(0, -2));
    EXPECT_EQ(PLShadowGeometry::angleForOffset(QSizeF(0, 0)), 0.0); // no direction without a length
    EXPECT_NEAR(PLShadowGeometry::angleForOffset(QSizeF(-1, 0)), 270.0, 1e-9);
    EXPECT_NEAR(PLShadowGeometry::angleForOffset(QSizeF(0, 3)), 0.0, 1e-9);
}

TEST(SystemTagColors, NamesAndTheStoredTintDefaults)
{
    ASSERT_EQ(PLSystemTagColors::tagColors().size(), 10u);
    // Null and the clear colour share one name, so both ways of saying "no colour" look alike. A
    // colour that matches no tag falls through to "Other...".
    EXPECT_EQ(PLSystemTagColors::nameKeyForColor(nullptr), "None");
    EXPECT_EQ(PLSystemTagColors::nameKeyForColor(PLColor::clearColor()), "None");
    // The colours come from the tint defaults and not from literals, so the test fails if these
    // and the tag colours drift apart.
    EXPECT_EQ(PLSystemTagColors::nameKeyForColor(PLColor::colorWithColor(PLResourceTintColors::systemBrownColor())),
        "PLTagBrown");
    EXPECT_EQ(PLSystemTagColors::nameKeyForColor(PLColor::colorWithColor(PLResourceTintColors::systemGreenColor())),
        "PLTagGreen");
    EXPECT_EQ(PLSystemTagColors::nameKeyForColor(PLColor::colorWithRed(0.1, 0.2, 0.3, 1)), "Other...");
}

TEST(ColorPickerGeometry, PartsAndSwatches)
{
    const QRectF frame(0, 0, 100, 22);
    // Title and button overlap by one pixel, from 79 to 80. With the flag set the image grows from
    // 66 to 76 and ends at 84, beyond the title's right edge.
    EXPECT_EQ(PLColorPickerGeometry::titleRectForBounds(frame), QRectF(0, 0, 80, 22));
    EXPECT_EQ(PLColorPickerGeometry::buttonRectForBounds(frame), QRectF(79, 0, 21, 22));
    EXPECT_EQ(PLColorPickerGeometry::imageRectForBounds(frame, false), QRectF(8, 6, 66, 8));
    EXPECT_EQ(PLColorPickerGeometry::imageRectForBounds(frame, true), QRectF(8, 6, 76, 8));

    // A translucent colour shows the black triangle in the upper-left half.
    QImage translucent = PLColorPickerGeometry::menuImageWithColor(PLColor::colorWithRed(0, 0, 1, 0.5), false);
    // Half-transparent blue over black gives 0.5 * 255, about 128, in the blue channel. Over
    // white, checked next, blue stays at 255 and the other two channels rise to about 127.
    EXPECT_TRUE(pixelIs(translucent, { 3, 2 }, QColor(0, 0, 128), 3, "swatch-translucent"));
    EXPECT_TRUE(pixelIs(translucent, { 24, 5 }, QColor(127, 127, 255), 3, "swatch-translucent"));
    EXPECT_TRUE(pixelIs(translucent, { 0, 4 }, Qt::black, 0, "swatch-translucent")); // the frame
    // No colour: white with a dark diagonal.
    QImage none = PLColorPickerGeometry::menuImageWithColor(nullptr, false);
    EXPECT_TRUE(pixelIs(none, { 20, 2 }, Qt::white, 0, "swatch-none"));
    EXPECT_TRUE(pixelIsNot(none, { 14, 4 }, Qt::white, 60, "swatch-none"));
    // Mixed values: red at the left, green-blue at the right.
    QImage mixed = PLColorPickerGeometry::menuImageWithColor(nullptr, true);
    // The colour is null here as well, so the flag alone separates mixed values from no colour.
    // The tolerances are wide because the colour changes from pixel to pixel.
    EXPECT_TRUE(pixelIs(mixed, { 1, 4 }, QColor(252, 28, 7), 30, "swatch-mixed"));
    EXPECT_TRUE(pixelIs(mixed, { 26, 4 }, QColor(37, 251, 155), 20, "swatch-mixed"));
}

// A wide swatch of a faint translucent colour (the views' grid and non-working colours) reads as that colour
// on white: the mark of translucency keeps to a square at its left end instead of a wedge along its length.
TEST(ColorPickerGeometry, AWideTranslucentSwatchShowsItsColourWithASmallMark)
{
    struct Case
    {
        const char* name;
        PLColorPtr color;
    };
    for (const Case& c : { Case { "grid", PLColor::colorWithRed(0, 12.0 / 255.0, 24.0 / 255.0, 0.16) },
             Case { "non-working", PLColor::colorWithCalibratedWhite(0.5, 0.15) },
             Case { "half blue", PLColor::colorWithRed(0, 0, 1, 0.5) } }) {
        // The name is attached to each failure inside the loop, since the pixel checks themselves
        // do not tell which colour was drawn.
        SCOPED_TRACE(c.name);
        QImage image(290, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PLColorPickerGeometry::drawSwatch(painter, QRectF(0, 0, 290, 8), c.color, false);
        }
        const QColor color = c.color->color();
        const double a = color.alphaF();
        // Ordinary blending over white: each channel is c * a + (1 - a). For the grey 0.5 at alpha
        // 0.15 this is 0.075 + 0.85 = 0.925, about 236 of 255.
        const QColor onWhite = QColor::fromRgbF(
            float(color.redF() * a + (1 - a)), float(color.greenF() * a + (1 - a)), float(color.blueF() * a + (1 - a)));
        // The area starts at x = 10, beyond the 8 pixel square that carries the mark, and leaves
        // out the edge of the swatch, which has its own frame.
        EXPECT_TRUE(areaIsFilledWith(image, QRect(10, 1, 278, 6), onWhite, 3, QStringLiteral("swatch-wide")));
        // The mark: the colour over black in the left square's upper-left half.
        const QColor onBlack
            = QColor::fromRgbF(float(color.redF() * a), float(color.greenF() * a), float(color.blueF() * a));
        EXPECT_TRUE(pixelIs(image, { 2, 2 }, onBlack, 3, "swatch-wide"));
    }
}
