/*
 * Checks the verdict that checkWorkingTimes gives on up to five working time ranges of a day,
 * entered as minutes from midnight. A table pairs picker contents, built by timesFields, with the
 * expected verdict, which is built by refused or left at its default for acceptance. A second test
 * shows that broken ranges count against a working day only.
 */
#include "calendar_editors/PLWorkingTimesCheck.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Stands for a picker without a value. Another negative number, such as the -5 below, is entered
// as it is and has to be refused.
constexpr int64_t emptyPicker = -1;

// Fields from pairs of minutes (emptyPicker for an empty picker), range 1 first.
PLWorkingTimesFields timesFields(std::initializer_list<std::pair<int64_t, int64_t>> ranges)
{
    // The fields start out empty and only given values are stored. The index isn't checked, so a
    // list must not hold more pairs than there are ranges.
    PLWorkingTimesFields fields;
    int range = 0;
    for (const auto& [from, to] : ranges) {
        if (from != emptyPicker)
            fields.from[range] = from;
        if (to != emptyPicker)
            fields.to[range] = to;
        ++range;
    }
    return fields;
}

// The range counts from 0, so range 5 is 4 here; atEnd tells whether the end or the start picker
// is at fault.
PLWorkingTimesVerdict refused(const char* key, int range, bool atEnd)
{
    return { false, QString::fromLatin1(key), range, atEnd };
}

} // namespace

TEST(WorkingTimesCheck, FollowsTheRuleOfEveryRange)
{
    struct Case
    {
        const char* what;
        PLWorkingTimesFields fields;
        PLWorkingTimesVerdict verdict;
    };
    const PLWorkingTimesVerdict valid;
    // Range 5 is judged more loosely: it may start where range 4 ends (720) and may have no length
    // (800 to 800), while range 2 may not start at 720 after an end at 720. An end of 0 counts as
    // 1440, so 1200 to 0 is valid, but a next range from 60 starts too early. A start outside the
    // day is reported before the order of start and end: 1441 to 720 gives PLShiftNoTime, not
    // PLShiftEndBeforeStart.
    const Case cases[] = {
        { "standard day", timesFields({ { 480, 720 }, { 780, 1020 } }), valid },
        { "range 1 empty on a working day", timesFields({}), refused("PLShiftHasNoStartTime", 0, false) },
        { "range 1 without end", timesFields({ { 480, emptyPicker } }), refused("PLShiftHasNoEndTime", 0, true) },
        { "range 1 without start", timesFields({ { emptyPicker, 720 } }), refused("PLShiftHasNoStartTime", 0, false) },
        { "range 1 start below 0", timesFields({ { -5, 720 } }), refused("PLShiftNoTime", 0, false) },
        { "range 1 start above the day", timesFields({ { 1441, 720 } }), refused("PLShiftNoTime", 0, false) },
        { "range 1 end before start", timesFields({ { 720, 480 } }), refused("PLShiftEndBeforeStart", 0, true) },
        { "range 1 empty length", timesFields({ { 480, 480 } }), refused("PLShiftEndBeforeStart", 0, true) },
        { "range 1 end above the day", timesFields({ { 480, 1500 } }), refused("PLShiftNoTime", 0, true) },
        { "an end of 00:00 is midnight", timesFields({ { 1200, 0 } }), valid },
        { "08-12 and 12-17 as ranges 1 and 2", timesFields({ { 480, 720 }, { 720, 1020 } }),
            refused("PLShiftStartBeforeLastStart", 1, false) },
        { "08-12 and 12-17 as ranges 4 and 5",
            timesFields({ { 60, 120 }, { 180, 240 }, { 300, 360 }, { 480, 720 }, { 720, 1020 } }), valid },
        { "range 5 may be empty in length",
            timesFields({ { 60, 120 }, { 180, 240 }, { 300, 360 }, { 480, 720 }, { 800, 800 } }), valid },
        { "range 5 ends before it starts",
            timesFields({ { 60, 120 }, { 180, 240 }, { 300, 360 }, { 480, 720 }, { 800, 790 } }),
            refused("PLShiftEndBeforeStart", 4, true) },
        { "range 5 starts before range 4 ends",
            timesFields({ { 60, 120 }, { 180, 240 }, { 300, 360 }, { 480, 720 }, { 700, 800 } }),
            refused("PLShiftStartBeforeLastStart", 4, false) },
        { "range 3 equal in length", timesFields({ { 60, 120 }, { 180, 240 }, { 300, 300 } }),
            refused("PLShiftEndBeforeStart", 2, true) },
        { "ranges 1 and 3 with a gap", timesFields({ { 480, 720 }, { emptyPicker, emptyPicker }, { 780, 1020 } }),
            refused("PLShiftHasNoStartTime", 1, false) },
        { "range 2 without end", timesFields({ { 480, 720 }, { 780, emptyPicker } }),
            refused("PLShiftHasNoEndTime", 1, true) },
        { "range 2 without start", timesFields({ { 480, 720 }, { emptyPicker, 1020 } }),
            refused("PLShiftHasNoStartTime", 1, false) },
        { "range 2 until midnight", timesFields({ { 480, 720 }, { 780, 0 } }), valid },
        { "range 2 after a midnight end", timesFields({ { 480, 0 }, { 60, 120 } }),
            refused("PLShiftStartBeforeLastStart", 1, false) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkWorkingTimes(c.fields, PLWorkfreeState::Working), c.verdict) << c.what;
    }
}

TEST(WorkingTimesCheck, WorkfreeAndMixedDaysNeedNoRanges)
{
    // Range 1 runs backwards and range 2 lacks its start. The last expectation proves that these
    // fields do fail on a working day, so the two passes before it come from the state alone.
    const PLWorkingTimesFields broken = timesFields({ { 720, 480 }, { emptyPicker, 100 } });
    EXPECT_TRUE(checkWorkingTimes(broken, PLWorkfreeState::Workfree).valid);
    EXPECT_TRUE(checkWorkingTimes(broken, PLWorkfreeState::Mixed).valid);
    EXPECT_FALSE(checkWorkingTimes(broken, PLWorkfreeState::Working).valid);
}
