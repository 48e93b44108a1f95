/*
 * Checks that duration formats keep the numbers stored for them in files, along with their unit
 * and their elapsed and estimated properties. One table is the shared reference: the first test
 * compares its rows with the conversion functions in both directions, the second uses the row
 * numbers to decide which codes must be refused, and the third switches the two properties on and
 * off and compares the outcome with the row. A new format needs a row here, or the second test
 * fails as soon as the lookup accepts its number within the scanned range.
 */
#include "foundation/PLDurationFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

using DurFmt = PLDurationFormat;

// An empty unit marks the percent formats and None, for which durationUnitOf must also report no
// unit.
struct DurationFormatRow
{
    DurFmt format;
    int32_t code;
    std::optional<PLDurationUnit> unit;
    bool elapsed, estimated;
};

// Every format with the number files store it under and what it means.
const DurationFormatRow durationFormatRows[] = {
    { DurFmt::Minutes, 3, PLDurationUnit::Minutes, false, false },
    { DurFmt::ElapsedMinutes, 4, PLDurationUnit::Minutes, true, false },
    { DurFmt::Hours, 5, PLDurationUnit::Hours, false, false },
    { DurFmt::ElapsedHours, 6, PLDurationUnit::Hours, true, false },
    { DurFmt::Days, 7, PLDurationUnit::Days, false, false },
    { DurFmt::ElapsedDays, 8, PLDurationUnit::Days, true, false },
    { DurFmt::Weeks, 9, PLDurationUnit::Weeks, false, false },
    { DurFmt::ElapsedWeeks, 10, PLDurationUnit::Weeks, true, false },
    { DurFmt::Months, 11, PLDurationUnit::Months, false, false },
    { DurFmt::ElapsedMonths, 12, PLDurationUnit::Months, true, false },
    { DurFmt::Percent, 19, std::nullopt, false, false },
    { DurFmt::ElapsedPercent, 20, std::nullopt, true, false },
    { DurFmt::None, 21, std::nullopt, false, false },
    { DurFmt::EstimatedMinutes, 35, PLDurationUnit::Minutes, false, true },
    { DurFmt::EstimatedElapsedMinutes, 36, PLDurationUnit::Minutes, true, true },
    { DurFmt::EstimatedHours, 37, PLDurationUnit::Hours, false, true },
    { DurFmt::EstimatedElapsedHours, 38, PLDurationUnit::Hours, true, true },
    { DurFmt::EstimatedDays, 39, PLDurationUnit::Days, false, true },
    { DurFmt::EstimatedElapsedDays, 40, PLDurationUnit::Days, true, true },
    { DurFmt::EstimatedWeeks, 41, PLDurationUnit::Weeks, false, true },
    { DurFmt::EstimatedElapsedWeeks, 42, PLDurationUnit::Weeks, true, true },
    { DurFmt::EstimatedMonths, 43, PLDurationUnit::Months, false, true },
    { DurFmt::EstimatedElapsedMonths, 44, PLDurationUnit::Months, true, true },
    { DurFmt::EstimatedPercent, 51, std::nullopt, false, true },
    { DurFmt::EstimatedElapsedPercent, 52, std::nullopt, true, true },
    { DurFmt::EstimatedNone, 53, std::nullopt, false, true },
};

TEST(DurationFormat, EveryFormatKeepsItsStoredNumberAndMeaning)
{
    for (const DurationFormatRow& row : durationFormatRows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(storedValue(row.format), row.code);
        EXPECT_EQ(durationFormatFromStored(row.code), row.format);
        EXPECT_EQ(durationUnitOf(row.format), row.unit);
        EXPECT_EQ(isElapsed(row.format), row.elapsed);
        EXPECT_EQ(isEstimated(row.format), row.estimated);
        // Without a unit there is nothing to look the format up by, so only rows with one are
        // rebuilt from unit and flags: Days, not elapsed but estimated, must give the format
        // stored as 39.
        if (row.unit) {
            EXPECT_EQ(durationFormatOfUnit(*row.unit, row.elapsed, row.estimated), row.format);
        }
    }
}

TEST(DurationFormat, NumbersThatNameNoFormatAreRefused)
{
    std::set<int64_t> known;
    for (const DurationFormatRow& row : durationFormatRows)
        known.insert(row.code);
    // The table runs from 3 to 53, so the scan passes both ends and also visits the gaps inside,
    // such as 13 to 18 and 22 to 34.
    for (int64_t code = -70; code <= 130; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(durationFormatFromStored(code).has_value(), known.contains(code));
        if (!known.contains(code)) {
            // With a second argument the lookup returns that fallback instead of an empty result.
            EXPECT_EQ(durationFormatFromStored(code, DurFmt::ElapsedDays), DurFmt::ElapsedDays);
        }
    }
    // The third value has 7, the number of Days, in its low 32 bits, so it would be accepted if
    // the code were narrowed to 32 bits before the check.
    for (const int64_t code : { int64_t(INT32_MIN), int64_t(INT32_MAX), int64_t(1) << 32 | 7, INT64_MAX, INT64_MIN })
        EXPECT_FALSE(durationFormatFromStored(code).has_value()) << code;
}

TEST(DurationFormat, TheEstimatedAndElapsedFormsPairUp)
{
    for (const DurationFormatRow& row : durationFormatRows) {
        SCOPED_TRACE(row.code);
        const DurFmt estimated = withEstimated(row.format, true);
        const DurFmt plain = withEstimated(row.format, false);
        EXPECT_TRUE(isEstimated(estimated));
        EXPECT_FALSE(isEstimated(plain));
        // Days (7) becomes EstimatedDays (39) and must return to 7 when the row's own flag is
        // applied again.
        EXPECT_EQ(withEstimated(estimated, row.estimated), row.format);
        EXPECT_EQ(isElapsed(estimated), row.elapsed);
        EXPECT_TRUE(durationFormatFromStored(storedValue(estimated)).has_value());
        EXPECT_TRUE(durationFormatFromStored(storedValue(plain)).has_value());

        const DurFmt elapsed = withElapsed(row.format, true);
        const DurFmt working = withElapsed(row.format, false);
        // The switch must not land between formats: ElapsedDays (8) is one past Days (7), but 22,
        // one past None, names no format.
        EXPECT_TRUE(durationFormatFromStored(storedValue(elapsed)).has_value());
        EXPECT_EQ(isEstimated(elapsed), row.estimated);
        EXPECT_EQ(durationUnitOf(elapsed), row.unit);
        EXPECT_FALSE(isElapsed(working));
        // Dropping the estimated property first lets one comparison catch both None (21) and
        // EstimatedNone (53).
        if (withEstimated(row.format, false) == DurFmt::None) {
            // None has no elapsed form: switching leaves it.
            EXPECT_EQ(elapsed, row.format);
        } else {
            EXPECT_TRUE(isElapsed(elapsed));
            EXPECT_EQ(withElapsed(elapsed, row.elapsed), row.format);
        }
    }
}

} // namespace
