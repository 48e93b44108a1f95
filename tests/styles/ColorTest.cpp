/*
 * Pins the value behaviour of PLColor: kinds and components, equality, the darkness score and the
 * choices built on it, derived shades, blending, wrapping of system colours, and archiving.
 * Expected values sit in tables or in arithmetic beside the check, so a changed formula shows up
 * as a number. Comparison is exact where a component must be stored untouched, and has a tolerance
 * where the value was computed or passed through QColor. Archive tests send a real colour through
 * archiveRoundTrip, or build a record by hand with testRecord to feed in odd or damaged fields.
 * The tests share no state, so their order doesn't matter.
 */
#include "platform/PLArchivedColor.h"
#include "styles/PLColor.h"
#include "support/TestArchiveRecord.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// One row per factory function. The gray flag tells which components carry the colour: a grey row
// uses white and leaves red, green and blue at 0, an RGB row does the reverse, and alpha counts
// for both.
struct NamedColor
{
    const char* name;
    PLColorPtr (*make)();
    bool gray;
    double white, red, green, blue, alpha;
};

TEST(ColorTest, NamedColoursHaveTheirKindAndComponents)
{
    const NamedColor table[] = {
        { "black", &PLColor::blackColor, true, 0, 0, 0, 0, 1 },
        { "darkGray", &PLColor::darkGrayColor, true, 0.333, 0, 0, 0, 1 },
        { "gray", &PLColor::grayColor, true, 0.5, 0, 0, 0, 1 },
        { "lightGray", &PLColor::lightGrayColor, true, 0.667, 0, 0, 0, 1 },
        { "white", &PLColor::whiteColor, true, 1, 0, 0, 0, 1 },
        { "clear", &PLColor::clearColor, true, 0, 0, 0, 0, 0 },
        { "red", &PLColor::redColor, false, 0, 1, 0, 0, 1 },
        { "green", &PLColor::greenColor, false, 0, 0, 1, 0, 1 },
        { "blue", &PLColor::blueColor, false, 0, 0, 0, 1, 1 },
        { "cyan", &PLColor::cyanColor, false, 0, 0, 1, 1, 1 },
        { "yellow", &PLColor::yellowColor, false, 0, 1, 1, 0, 1 },
        { "magenta", &PLColor::magentaColor, false, 0, 1, 0, 1, 1 },
        { "orange", &PLColor::orangeColor, false, 0, 1, 0.5, 0, 1 },
        { "purple", &PLColor::purpleColor, false, 0, 0.5, 0, 0.5, 1 },
        { "brown", &PLColor::brownColor, false, 0, 0.6, 0.4, 0.2, 1 },
    };
    for (const NamedColor& row : table) {
        // All rows share the same check lines, so the name in the trace is what identifies the
        // failing row.
        SCOPED_TRACE(row.name);
        const PLColorPtr color = row.make();
        EXPECT_EQ(color->isGrayScale(), row.gray);
        // The unused components are checked too and must read 0. whiteColor, for instance, has
        // white 1 but red, green and blue 0, so callers can't read a grey's drawn level from its
        // RGB components.
        EXPECT_EQ(color->whiteComponent(), row.white);
        EXPECT_EQ(color->redComponent(), row.red);
        EXPECT_EQ(color->greenComponent(), row.green);
        EXPECT_EQ(color->blueComponent(), row.blue);
        EXPECT_EQ(color->alphaComponent(), row.alpha);
    }
    // Each call makes a value of its own.
    EXPECT_NE(PLColor::redColor(), PLColor::redColor());
}

TEST(ColorTest, EqualityComparesKindAndComponents)
{
    EXPECT_TRUE(PLColor::colorWithRed(0.1, 0.2, 0.3, 1)->isEqual(*PLColor::colorWithRed(0.1, 0.2, 0.3, 1)));
    EXPECT_FALSE(PLColor::colorWithRed(0.1, 0.2, 0.3, 1)->isEqual(*PLColor::colorWithRed(0.1, 0.2, 0.3, 0.5)));
    // A grey and an RGB colour that draw alike are still different values.
    EXPECT_FALSE(PLColor::blackColor()->isEqual(*PLColor::colorWithRed(0, 0, 0, 1)));
    // isEqual takes a reference and needs a real object on both sides. colorsEqual is the form for
    // pointers that may be null: two nulls are equal, a null and a colour are not.
    EXPECT_TRUE(colorsEqual(nullptr, nullptr));
    EXPECT_FALSE(colorsEqual(PLColor::blackColor(), nullptr));
    // Doubles are kept: a difference QColor's 16-bit channels would lose still counts.
    EXPECT_FALSE(PLColor::colorWithRed(0.5, 0, 0, 1)->isEqual(*PLColor::colorWithRed(0.5 + 1e-9, 0, 0, 1)));
}

// Input channels run from 0 to 1, while the score runs from 0 to 255. It is 255 * (0.299 red +
// 0.587 green + 0.114 blue): pure red gives 0.299 * 255 = 76.245, and yellow gives 0.886 * 255 =
// 225.93.
struct ScoreCase
{
    double red, green, blue;
    double score;
    bool dark;
};

TEST(ColorTest, ScoreDecidesDarkLightAndContrast)
{
    // The two greys close in on the limit between dark and light: 0.49 * 255 = 124.95 must still
    // be dark, and 0.5 * 255 = 127.5 must already be light.
    const ScoreCase table[] = {
        { 1, 0, 0, 76.245, true },
        { 1, 1, 0, 225.93, false },
        { 0.5, 0.5, 0.5, 127.5, false },
        { 0.49, 0.49, 0.49, 124.95, true },
        { 0, 0, 0, 0, true },
    };
    for (const ScoreCase& row : table) {
        SCOPED_TRACE(row.score);
        // The alpha of 0.3 must have no effect, since the expected scores are computed from the
        // three channels alone.
        const PLColorPtr color = PLColor::colorWithRed(row.red, row.green, row.blue, 0.3);
        EXPECT_NEAR(color->darknessScore(), row.score, 1e-9);
        EXPECT_EQ(color->isDarkColor(), row.dark);
        EXPECT_EQ(color->isLightColor(), !row.dark);
        const PLColorPtr contrast = color->contrastingLabelColor();
        // Dark colours get white and the others black. isEqual also compares the kind, so the
        // contrast colour has to be a grey value; an RGB white or black would fail here.
        EXPECT_TRUE(contrast->isEqual(row.dark ? *PLColor::whiteColor() : *PLColor::blackColor()));
        EXPECT_TRUE(color->contrastingBackgroundColor()->isEqual(*contrast));
    }
    // A grey scores its level on every channel.
    EXPECT_NEAR(PLColor::grayColor()->darknessScore(), 127.5, 1e-9);
}

TEST(ColorTest, LighterDarkerAndOverlay)
{
    // Yellow scores 225.93 and is therefore light, so overlayColor darkens it: brightness 1
    // becomes 0.97, blue stays 0 and alpha is carried over unchanged.
    const PLColorPtr yellow = PLColor::colorWithRed(1, 1, 0, 0.5);
    const PLColorPtr overlay = yellow->overlayColor();
    EXPECT_NEAR(overlay->redComponent(), 0.97, 1e-12);
    EXPECT_NEAR(overlay->greenComponent(), 0.97, 1e-12);
    EXPECT_NEAR(overlay->blueComponent(), 0.0, 1e-12);
    EXPECT_EQ(overlay->alphaComponent(), 0.5);

    // Black takes the lighter branch, whose saturation stays 0: black again.
    const PLColorPtr black = PLColor::colorWithRed(0, 0, 0, 1)->overlayColor();
    // The expected value is an RGB black on purpose: the result must keep the RGB kind, and a grey
    // black would not be equal.
    EXPECT_TRUE(black->isEqual(*PLColor::colorWithRed(0, 0, 0, 1)));

    // Saturation 1 - 0.8 / 1 = 0.2 loses 0.1: (1, 0.9, 0.9) for (1, 0.8, 0.8).
    const PLColorPtr lighter = PLColor::colorWithRed(1, 0.8, 0.8, 1)->lighterColor();
    EXPECT_NEAR(lighter->redComponent(), 1.0, 1e-12);
    EXPECT_NEAR(lighter->greenComponent(), 0.9, 1e-12);
    EXPECT_NEAR(lighter->blueComponent(), 0.9, 1e-12);
    // Below 0.1 the saturation becomes 0: a grey of the same brightness (as RGB).
    const PLColorPtr pale = PLColor::colorWithRed(0.8, 0.78, 0.76, 1)->lighterColor();
    // The largest channel is the brightness, 0.8, and the smallest is 0.76, so the saturation is 1
    // - 0.76 / 0.8 = 0.05. Taking 0.1 away would make it negative; it stops at 0, and every
    // channel then equals the brightness.
    EXPECT_FALSE(pale->isGrayScale());
    EXPECT_NEAR(pale->redComponent(), 0.8, 1e-12);
    EXPECT_NEAR(pale->greenComponent(), 0.8, 1e-12);
    EXPECT_NEAR(pale->blueComponent(), 0.8, 1e-12);

    // Only the brightness is scaled, by 0.97, so all channels shrink by the same factor and hue
    // and saturation stay: 0.6 becomes 0.582 and 0.2 becomes 0.194.
    const PLColorPtr darker = PLColor::colorWithRed(0.2, 0.4, 0.6, 1)->darkerColor();
    EXPECT_NEAR(darker->redComponent(), 0.2 * 0.97, 1e-12);
    EXPECT_NEAR(darker->greenComponent(), 0.4 * 0.97, 1e-12);
    EXPECT_NEAR(darker->blueComponent(), 0.6 * 0.97, 1e-12);
}

TEST(ColorTest, ColourWithoutRGBForm)
{
    // A pattern has no RGB components to compute with, so each operation needs a defined answer of
    // its own instead of a result worked out from zeros.
    PLArchivedColor pattern;
    pattern.setSpace(PLArchivedColor::Pattern);
    const PLColorPtr color = PLColor::colorWithColor(pattern);
    ASSERT_TRUE(color);
    EXPECT_FALSE(color->hasRGBForm());
    // The score is a fixed 250 here. A score of 225.93 counts as light in the table above, yet
    // this colour is neither dark nor light, so isLightColor can't rest on the score alone, and
    // !isDarkColor() is no substitute for it.
    EXPECT_EQ(color->darknessScore(), 250.0);
    EXPECT_FALSE(color->isDarkColor());
    EXPECT_FALSE(color->isLightColor());
    EXPECT_TRUE(color->contrastingLabelColor()->isEqual(*PLColor::blackColor()));
    // These compare pointers, not contents: a colour that can't be changed returns itself rather
    // than a copy.
    EXPECT_EQ(color->lighterColor(), color);
    EXPECT_EQ(color->darkerColor(), color);
    EXPECT_EQ(color->overlayColor(), color);
    // Blending gives null when either side lacks an RGB form, so callers have to check the result
    // before using it.
    EXPECT_FALSE(color->blendedColorWithFraction(0.5, PLColor::whiteColor()));
    EXPECT_FALSE(PLColor::whiteColor()->blendedColorWithFraction(0.5, color));
}

TEST(ColorTest, WrappingSystemColours)
{
    // An empty variant, a variant of an unrelated type and an invalid QColor all give null. The
    // string "red" is not looked up as a colour name.
    EXPECT_FALSE(PLColor::colorWithColor(QVariant()));
    EXPECT_FALSE(PLColor::colorWithColor(QVariant(QStringLiteral("red"))));
    EXPECT_FALSE(PLColor::colorWithColor(QColor()));

    const PLColorPtr gray = PLColor::colorWithColor(QVariant::fromValue(PLArchivedColor::white(0.25, 0.5)));
    ASSERT_TRUE(gray);
    EXPECT_TRUE(gray->isGrayScale());
    EXPECT_EQ(gray->whiteComponent(), 0.25);
    // Wrapping a grey fills only white and alpha; red stays 0 although the level is 0.25.
    EXPECT_EQ(gray->redComponent(), 0.0);
    EXPECT_EQ(gray->alphaComponent(), 0.5);
    EXPECT_TRUE(gray->copy()->isGrayScale());
    EXPECT_TRUE(gray->copy()->isEqual(*gray));

    const PLColorPtr rgb = PLColor::colorWithColor(QVariant::fromValue(PLArchivedColor::rgb(0.25, 0.5, 0.75)));
    ASSERT_TRUE(rgb);
    EXPECT_FALSE(rgb->isGrayScale());
    // The tolerance is tight enough to rule out 16-bit channels: they would round 0.75 to 49151 /
    // 65535, which is off by about 3.8e-6.
    EXPECT_NEAR(rgb->blueComponent(), 0.75, 1e-6);

    // A catalogue colour draws its stand-in colour.
    const PLColorPtr catalog = PLColor::colorWithColor(PLArchivedColor::catalog(
        QStringLiteral("System"), QStringLiteral("controlTextColor"), PLArchivedColor::rgb(0, 0, 1)));
    ASSERT_TRUE(catalog);
    EXPECT_NEAR(catalog->blueComponent(), 1.0, 1e-6);
}

TEST(ColorTest, BlendingMixesEveryComponent)
{
    const PLColorPtr blue = PLColor::colorWithRed(29 / 255.0, 155 / 255.0, 246 / 255.0, 1);
    // The fraction is the weight of the argument, and the receiver gets the rest: red is 0.2 * 29
    // / 255 + 0.8 * 1, about 0.823. The argument is a grey whose red component reads 0, so its
    // drawn level must be used for mixing, not its stored components.
    const PLColorPtr blended = blue->blendedColorWithFraction(0.8, PLColor::colorWithCalibratedWhite(1.0, 1.0));
    ASSERT_TRUE(blended);
    EXPECT_FALSE(blended->isGrayScale());
    EXPECT_NEAR(blended->redComponent(), 0.2 * 29 / 255.0 + 0.8, 1e-12);
    EXPECT_NEAR(blended->greenComponent(), 0.2 * 155 / 255.0 + 0.8, 1e-12);
    EXPECT_NEAR(blended->blueComponent(), 0.2 * 246 / 255.0 + 0.8, 1e-12);
    EXPECT_NEAR(blended->alphaComponent(), 1.0, 1e-12);
    // Colour and alpha are mixed independently, without weighting by alpha: transparent black and
    // opaque white at 0.5 give 0.5 for both.
    const PLColorPtr half = PLColor::clearColor()->blendedColorWithFraction(0.5, PLColor::whiteColor());
    EXPECT_NEAR(half->alphaComponent(), 0.5, 1e-12);
    EXPECT_NEAR(half->redComponent(), 0.5, 1e-12);
}

TEST(ColorTest, ArchiveKeepsSinglePrecisionComponents)
{
    const auto color = archiveRoundTrip<PLColor>(codingVariant(PLColor::colorWithRed(0.1, 0.2, 0.3, 1)));
    ASSERT_TRUE(color);
    EXPECT_FALSE(color->isGrayScale());
    // Components are archived as floats, and 0.1 has no exact float form, so it comes back as
    // about 0.1000000015. A colour that was read back may thus fail isEqual against the one
    // written.
    EXPECT_EQ(color->redComponent(), double(0.1f));
    EXPECT_EQ(color->greenComponent(), double(0.2f));
    EXPECT_EQ(color->blueComponent(), double(0.3f));
    EXPECT_NE(color->redComponent(), 0.1);
    EXPECT_EQ(color->alphaComponent(), 1.0);

    const auto gray = archiveRoundTrip<PLColor>(codingVariant(PLColor::colorWithCalibratedWhite(0.5, 0.25)));
    ASSERT_TRUE(gray);
    EXPECT_TRUE(gray->isGrayScale());
    // 0.5 and 0.25 are exact in binary, so they survive the float step unchanged.
    EXPECT_EQ(gray->whiteComponent(), 0.5);
    EXPECT_EQ(gray->alphaComponent(), 0.25);
}

TEST(ColorTest, ArchivedGreyDrawsItsLevelAndKeepsStoredComponents)
{
    // The grey flag is set together with a red component that contradicts it, and the green and
    // blue keys are left out.
    const auto record = testRecord(QStringLiteral("PLColor"), [](PLArchiveWriter& coder) {
        coder.encodeBool(true, QStringLiteral("PLGrayscaleFlag"));
        coder.encodeFloat(0.75f, QStringLiteral("PLWhiteComponent"));
        coder.encodeFloat(1.0f, QStringLiteral("PLRedComponent"));
        coder.encodeFloat(0.5f, QStringLiteral("PLAlphaComponent"));
    });
    const auto color = archiveRoundTrip<PLColor>(codingVariant(record));
    ASSERT_TRUE(color);
    EXPECT_TRUE(color->isGrayScale());
    // The stored red is kept as read and the absent green reads as 0, but drawing follows the
    // white level: color() gives 0.75 on the channels, not 1.
    EXPECT_EQ(color->redComponent(), 1.0);
    EXPECT_EQ(color->greenComponent(), 0.0);
    EXPECT_NEAR(color->color().redF(), 0.75, 1e-4);
    EXPECT_NEAR(color->color().blueF(), 0.75, 1e-4);
    EXPECT_NEAR(color->color().alphaF(), 0.5, 1e-4);
}

TEST(ColorTest, DamagedComponentsAreClamped)
{
    // Four kinds of bad value in one record: not a number, above the range, below the range, and
    // infinite.
    const auto record = testRecord(QStringLiteral("PLColor"), [](PLArchiveWriter& coder) {
        coder.encodeFloat(std::numeric_limits<float>::quiet_NaN(), QStringLiteral("PLRedComponent"));
        coder.encodeFloat(7.0f, QStringLiteral("PLGreenComponent"));
        coder.encodeFloat(-1.0f, QStringLiteral("PLBlueComponent"));
        coder.encodeFloat(std::numeric_limits<float>::infinity(), QStringLiteral("PLAlphaComponent"));
    });
    const auto color = archiveRoundTrip<PLColor>(codingVariant(record));
    ASSERT_TRUE(color);
    EXPECT_EQ(color->redComponent(), 0.0);
    EXPECT_EQ(color->greenComponent(), 1.0);
    EXPECT_EQ(color->blueComponent(), 0.0);
    // Infinity becomes 0, not the upper limit as 7 does. A plain minimum and maximum would give 1
    // here, so values that aren't finite need a check of their own before clamping.
    EXPECT_EQ(color->alphaComponent(), 0.0);
    EXPECT_TRUE(color->color().isValid());
}

} // namespace
