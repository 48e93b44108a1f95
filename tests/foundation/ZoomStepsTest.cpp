#include "foundation/PLZoomSteps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A pinch scales by e^m, rounds down to whole percents and then snaps to the next step in the direction
// of the gesture, within 50 % … 400 %.
TEST(ZoomSteps, APinchSnapsToTheNextStepInItsDirectionWithinTheRange)
{
    struct Case
    {
        double old;
        double magnification;
        double expected;
    };
    const Case cases[] = {
        { 1.0, 0.05, 1.25 }, // 1.05 grows to the next step
        { 1.0, std::log(0.97), 0.75 }, // 0.97 shrinks to the step below
        { 4.0, 0.5, 4.0 }, // nothing above 400 %
        { 4.0, 0.01, 4.0 }, { 0.5, -0.5, 0.5 }, // nothing below 50 %
        { 2.0, 0.1, 3.0 }, // 2.21 grows to 3
        { 1.25, 0.0, 1.25 }, // a value on a step stays
        { 0.8, 0.0, 1.0 }, // a custom zoom moved by nothing snaps up (not smaller)
        { 3.0, -0.05, 2.0 }, // 2.85 shrinks to 2
        { 1.0, 2.0, 4.0 }, // 7.38 is clamped
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(zoomFactorAfterMagnification(c.old, c.magnification), c.expected)
            << "from " << c.old << " by " << c.magnification;
    }
}

} // namespace
