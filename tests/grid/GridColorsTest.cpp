/*
 * Checks that a cell's background is built up in order from the background, the row's colour and
 * the given colour, each blended over the result so far.
 */
#include "grid/PLGridColors.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GridColors, LayersAreCompositedSourceOver)
{
    const auto white = PLColor::whiteColor();
    const auto blue = PLColor::colorWithRed(0, 0, 1, 1);
    const auto halfRed = PLColor::colorWithRed(1, 0, 0, 0.5);
    const auto clear = PLColor::clearColor();
    struct Case
    {
        const char* name;
        // A null row or given colour leaves that layer out.
        const PLColor* row;
        const PLColor* given;
        double r, g, b;
    };
    // Half red over blue gives red 0.5 * 1 + 0.5 * 0 = 0.5 and blue 0.5 * 0 + 0.5 * 1 = 0.5.
    const Case cases[] = {
        { "background alone", nullptr, nullptr, 1, 1, 1 },
        { "clear given colour changes nothing", nullptr, clear.get(), 1, 1, 1 },
        { "opaque row colour covers", blue.get(), nullptr, 0, 0, 1 },
        { "half red over white", nullptr, halfRed.get(), 1, 0.5, 0.5 },
        { "half red over the row's blue", blue.get(), halfRed.get(), 0.5, 0, 0.5 },
        { "a row colour equal to the background is skipped", white.get(), halfRed.get(), 1, 0.5, 0.5 },
        { "a given colour equal to the row's is skipped", blue.get(), blue.get(), 0, 0, 1 },
    };
    for (const Case& c : cases) {
        const PLColorPtr result = PLCompositeCellBackground(white.get(), c.row, c.given);
        const QColor rgb = result->color().toRgb();
        // The tolerance leaves room for the rounding of stored colour components.
        EXPECT_NEAR(rgb.redF(), c.r, 0.01) << c.name;
        EXPECT_NEAR(rgb.greenF(), c.g, 0.01) << c.name;
        EXPECT_NEAR(rgb.blueF(), c.b, 0.01) << c.name;
        EXPECT_NEAR(rgb.alphaF(), 1.0, 0.01) << c.name << ": over an opaque background the result is opaque";
    }
}
