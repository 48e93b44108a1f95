#include "TimephasedTestSupport.h"
#include "model/entries/PLWorkArithmetic.h"

#include <gtest/gtest.h>

#include <limits>

TEST(WorkArithmetic, TruncatedMinutesForgiveRoundingNoiseOnly)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        double minutes;
        PLDuration expected;
    };
    const Case cases[] = {
        { "quotient just below a whole number", 264 / 1.1, 240 },
        { "negative quotient", -264 / 1.1, -240 },
        { "whole number", 480, 480 },
        { "real fraction", 239.5, 239 },
        { "negative fraction", -0.5, 0 },
        { "not a number", nan, 0 },
        { "infinite", infinity, 0 },
        { "beyond any duration", 1e300, 0 },
        { "beyond any duration, negative", -1e300, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(truncatedWorkMinutes(c.minutes), c.expected) << c.name;
}

TEST(WorkArithmetic, RoundingAndRoundingUp)
{
    // Halves away from zero.
    const std::pair<double, double> rounded[] = { { 0.5, 1 }, { -0.5, -1 }, { 2.5, 3 }, { -2.5, -3 }, { 2.49, 2 } };
    for (const auto& [minutes, expected] : rounded)
        EXPECT_EQ(roundWorkMinutes(minutes), expected) << minutes;
    // Up, but an exact product that floating point puts a hair above a whole number stays that number.
    const std::pair<double, PLDuration> up[]
        = { { 480 * (0.1 * 3), 144 }, { 144.2, 145 }, { 0, 0 }, { std::numeric_limits<double>::quiet_NaN(), 0 } };
    for (const auto& [minutes, expected] : up)
        EXPECT_EQ(roundedUpWorkMinutes(minutes), expected) << minutes;
}

TEST(WorkArithmetic, DoneMinutesStayInsideThePeriod)
{
    struct Case
    {
        const char* name;
        double actualWork, actualOvertimeWork, regularWork;
        PLDuration duration;
        double expected;
    };
    const Case cases[] = {
        { "half done", 240, 0, 480, 480, 240 },
        { "done overtime does not count", 300, 60, 480, 480, 240 },
        { "no regular work", 100, 0, 0, 480, 0 },
        { "no duration", 100, 0, 480, 0, 0 },
        // Damage: more done overtime than done work, at a rate so small that the quotient would put the
        // completed-through date half a million years before the start.
        { "more done overtime than done work", 1e-312, 1, 1e-312, 890880, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(doneRegularMinutes(c.actualWork, c.actualOvertimeWork, c.regularWork, c.duration), c.expected)
            << c.name;
}

// The rule reaches the distribution: periods laid out from work at 1.1 units keep their whole minutes.
TEST(WorkArithmetic, DurationsFromWorkUseTheSameRule)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 528);
    PLTimephasedData& data = owner->build();
    layOutPeriods(data, { { .duration = 240, .regularWork = 264 }, { .duration = 240, .regularWork = 264 } });
    owner->m_units = 1.1;
    data.entryDidChangeUnits();
    ASSERT_EQ(data.data().size(), 2);
    EXPECT_EQ(data.data()[0].duration(), 240);
    EXPECT_EQ(data.duration(), 480);
    EXPECT_EQ(data.finish(), tpAt(0, 17));
    EXPECT_EQ(data.durationInMinutesForRegularWork(132, nullptr), 120);
}
