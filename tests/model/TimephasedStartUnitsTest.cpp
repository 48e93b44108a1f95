/*
 * Checks how a distribution follows changes to its owner's start, units and calendar, and how
 * remaining overtime is spread over its periods. A test changes the owner's fields first and then
 * calls the matching entryDidChange method, which reads the new values and adjusts the periods.
 * What is kept depends on the change: a new start or calendar keeps work and durations, while new
 * units keep either the work or the durations. Done work keeps its amount and its dates when units
 * or calendar change.
 */
#include "TimephasedTestSupport.h"
#include "foundation/PLCalendarException.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Collects the overtime in period order so that a whole row of shares can be compared at once. The
// comparison is exact, which suits the whole minutes expected here.
std::vector<double> overtimes(const PLTimephasedData& data)
{
    std::vector<double> result;
    for (const PLTimePhasedDataItem& item : data.data())
        result.push_back(item.overtimeWork());
    return result;
}

} // namespace

// The start moves by exactly one week, so weekdays and working hours line up and every date shifts
// by the same number of minutes. With no work done, completeThrough moves along with the start.
TEST(TimephasedStart, NewStartMovesThePeriodsAndKeepsTheirShape)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    data.setWorkContour(PLWorkContour::BackLoaded);
    // A copy, because the list in the distribution is changed by the call under test.
    const PLTimePhasedDataItemList before = data.data();
    const PLDateTime finishBefore = data.finish();
    ASSERT_EQ(before.size(), 6);

    owner->m_start = tpAt(7, 8);
    // The owner's own finish has to match its new start before the distribution is told about the
    // change.
    owner->updateFinish();
    data.entryDidChangeStart();
    ASSERT_EQ(data.data().size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(data.data()[i].duration(), before[i].duration());
        EXPECT_DOUBLE_EQ(data.data()[i].work(), before[i].work());
        EXPECT_EQ(data.data()[i].start(), before[i].start() + PLMinutesPerWeek);
        EXPECT_EQ(data.data()[i].finish(), before[i].finish() + PLMinutesPerWeek);
    }
    EXPECT_EQ(data.start(), tpAt(7, 8));
    EXPECT_EQ(data.finish(), finishBefore + PLMinutesPerWeek);
    EXPECT_EQ(data.completeThrough(), tpAt(7, 8));
}

// Shares follow the duration of a period and not its work, so the middle period with half the
// regular work gets the same 33. Whole-minute rounding can leave a remainder either way, and the
// last share absorbs it: for 2 minutes, 0.67 rounds to 1 twice and leaves 0.
TEST(TimephasedStart, SpreadOvertimeSharesAddUpToTheOvertime)
{
    struct Case
    {
        double overtime;
        QList<PLTimePhasedDataItemValues> periods;
        std::vector<double> expected;
    };
    const Case cases[] = {
        // 100 over 1440 minutes rounds to 33 per period; the last share takes the remainder.
        { 100,
            { { .duration = 480, .regularWork = 480 }, { .duration = 480, .regularWork = 240 },
                { .duration = 480, .regularWork = 480 } },
            { 33, 33, 34 } },
        { 2,
            { { .duration = 480, .regularWork = 480 }, { .duration = 480, .regularWork = 240 },
                { .duration = 480, .regularWork = 480 } },
            { 1, 1, 0 } },
        // A split is an interruption and takes no overtime.
        { 100,
            { { .duration = 480, .regularWork = 480 }, { .duration = 480, .isSplit = true },
                { .duration = 480, .regularWork = 480 } },
            { 50, 0, 50 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overtime);
        auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1200);
        PLTimephasedData& data = owner->build();
        // Replaces the flat layout from build() with the periods of the case; none of them has
        // actual work, so all of the overtime is still to be spread.
        layOutPeriods(data, c.periods);
        data.spreadRemainingOvertimeWork(c.overtime);
        EXPECT_EQ(overtimes(data), c.expected);
        EXPECT_DOUBLE_EQ(data.overtimeWork(), c.overtime);
    }
}

// An open period's new duration is its work divided by the new units: 480 / 2 = 240 and 240 / 2 =
// 120. The third period loses its former half rate this way. The odd 481 minutes come out as 240
// whole minutes and keep their work.
TEST(TimephasedUnits, FixedUnitsKeepWorkAndDurationsFollow)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1921, 1681);
    PLTimephasedData& data = owner->build();
    // The first period is done and keeps everything.
    layOutPeriods(data,
        { { .duration = 480, .regularWork = 480, .actualWork = 480 }, { .duration = 480, .regularWork = 480 },
            { .duration = 480, .regularWork = 240 }, { .duration = 481, .regularWork = 481 } });
    owner->m_units = 2.0;
    data.entryDidChangeUnits();
    const PLTimePhasedDataItemList& items = data.data();
    ASSERT_EQ(items.size(), 4);
    const PLDuration durations[] = { 480, 240, 120, 240 };
    const double work[] = { 480, 480, 240, 481 };
    // The periods follow each other in working time. The second ends on Tuesday at noon, so the
    // third starts at 13:00 after the break, and the fourth starts at 15:00.
    const PLDateTime starts[] = { tpAt(0, 8), tpAt(1, 8), tpAt(1, 13), tpAt(1, 15) };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].duration(), durations[i]);
        EXPECT_DOUBLE_EQ(items[i].work(), work[i]);
        EXPECT_EQ(items[i].start(), starts[i]);
    }
    // The last 240 minutes use 120 on Tuesday until 17:00 and 120 on Wednesday from 8:00.
    EXPECT_EQ(data.finish(), tpAt(2, 10));
    EXPECT_EQ(data.finish(), items.last().finish());
    EXPECT_DOUBLE_EQ(data.work(), 1681);
    // 480 + 240 + 120 + 240 minutes.
    EXPECT_EQ(data.duration(), 1080);
}

// Either a fixed duration or manual mode is enough to hold the durations. Regular work then
// becomes 480 * 2 = 960 in both periods, whatever their earlier rate was. Overtime is not scaled:
// 1000 is limited to 960, and 100 stays as it is.
TEST(TimephasedUnits, FixedDurationOrManualKeepDurationsAndWorkFollows)
{
    struct Case
    {
        PLTaskType taskType;
        PLTaskMode taskMode;
    };
    for (const Case& c : { Case { PLTaskType::FixedDuration, PLTaskMode::Automatic },
             Case { PLTaskType::FixedUnits, PLTaskMode::Manual } }) {
        SCOPED_TRACE(storedValue(c.taskType));
        auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
        PLTimephasedData& data = owner->build();
        layOutPeriods(data,
            { { .duration = 480, .regularWork = 480, .overtimeWork = 1000 },
                { .duration = 480, .regularWork = 240, .overtimeWork = 100 } });
        owner->m_taskType = c.taskType;
        owner->m_taskMode = c.taskMode;
        owner->m_units = 2.0;
        data.entryDidChangeUnits();
        const PLTimePhasedDataItemList& items = data.data();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0].duration(), 480);
        EXPECT_DOUBLE_EQ(items[0].regularWork(), 960);
        // Overtime above the new regular work is cut to it.
        EXPECT_DOUBLE_EQ(items[0].overtimeWork(), 960);
        EXPECT_DOUBLE_EQ(items[1].regularWork(), 960);
        EXPECT_DOUBLE_EQ(items[1].overtimeWork(), 100);
        EXPECT_EQ(data.finish(), tpAt(1, 17));
    }
}

// Dividing work by zero units has no result, so the periods are left as they are. The total of 720
// comes from the periods laid out here and not from the owner's 960.
TEST(TimephasedUnits, ZeroUnitsChangeNothing)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    layOutPeriods(data, { { .duration = 480, .regularWork = 480 }, { .duration = 480, .regularWork = 240 } });
    owner->m_units = 0;
    data.entryDidChangeUnits();
    ASSERT_EQ(data.data().size(), 2);
    EXPECT_EQ(data.data()[0].duration(), 480);
    EXPECT_EQ(data.data()[1].duration(), 480);
    EXPECT_DOUBLE_EQ(data.work(), 720);
    EXPECT_EQ(data.finish(), tpAt(1, 17));
}

TEST(TimephasedUnits, CalendarChangeMovesOnlyTheDates)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1200);
    PLTimephasedData& data = owner->build();
    layOutPeriods(data,
        { { .duration = 480, .regularWork = 480 }, { .duration = 480, .regularWork = 240 },
            { .duration = 480, .regularWork = 480 } });
    QList<std::shared_ptr<PLCalendar>> calendars;
    PLCalendar::createStandardCalendarsForProject(nullptr, calendars);
    owner->m_calendar = calendars[1]; // 24 hours
    owner->updateFinish();
    data.entryDidChangeCalendar();
    const PLTimePhasedDataItemList& items = data.data();
    ASSERT_EQ(items.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].duration(), 480);
        // On this calendar working time equals clock time, so the periods follow each other every
        // 480 minutes without breaks or nights.
        EXPECT_EQ(items[i].start(), tpAt(0, 8) + i * 480);
    }
    EXPECT_DOUBLE_EQ(data.work(), 1200);
    EXPECT_EQ(data.duration(), 1440);
    EXPECT_EQ(data.finish(), tpAt(1, 8));
}

TEST(TimephasedUnits, CalendarChangeLeavesTheDoneWorkWhereItWasDone)
{
    // Monday to Wednesday, done until Tuesday 10:00 (600 of 1440 minutes); then Monday and Wednesday become
    // days off.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440);
    PLTimephasedData& data = owner->build();
    layOutPeriods(data, { { .duration = 1440, .regularWork = 1440, .actualWork = 600 } });
    ASSERT_EQ(data.completeThrough(), tpAt(1, 10));
    // The days off go into a copy, so the calendar the owner was using stays unchanged.
    auto calendar = owner->m_calendar->copy();
    for (const int64_t day : { 0, 2 }) {
        auto off = PLCalendarException::createWithCalendar(calendar.get());
        // Start and finish on the same midnight make the exception cover that one day.
        off->setStart(tpAt(day, 0));
        off->setFinish(tpAt(day, 0));
        calendar->addException(off);
    }
    owner->m_calendar = calendar;
    data.entryDidChangeCalendar();

    // The partly done period is cut where its work was done; only the rest moves past the day off.
    const PLTimePhasedDataItemList& items = data.data();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].start(), tpAt(0, 8));
    EXPECT_EQ(items[0].finish(), tpAt(1, 10));
    // The done part keeps its 600 minutes although Monday no longer has working time; measuring it
    // again on the new calendar would shrink it.
    EXPECT_EQ(items[0].duration(), 600);
    EXPECT_DOUBLE_EQ(items[0].actualWork(), 600);
    EXPECT_DOUBLE_EQ(items[0].work(), 600);
    EXPECT_EQ(items[1].start(), tpAt(1, 10));
    EXPECT_EQ(items[1].duration(), 840);
    EXPECT_DOUBLE_EQ(items[1].work(), 840);
    EXPECT_DOUBLE_EQ(items[1].actualWork(), 0);
    EXPECT_EQ(data.start(), tpAt(0, 8));
    EXPECT_EQ(data.completeThrough(), tpAt(1, 10));
    // The remaining 840 minutes take 360 on Tuesday from 10:00, skip Wednesday and end with 480 on
    // Thursday.
    EXPECT_EQ(data.finish(), tpAt(3, 17));
    EXPECT_EQ(data.actualDuration(), 600);
    EXPECT_EQ(data.duration(), 1440);
    EXPECT_DOUBLE_EQ(data.work(), 1440);
    EXPECT_DOUBLE_EQ(data.actualWork(), 600);

    // Back on the old calendar the rest follows the done part again without a gap.
    owner->m_calendar = timephasedStandardCalendar();
    data.entryDidChangeCalendar();
    // The cut made at completeThrough stays, so the two parts are not joined again. The rest now
    // takes 360 minutes on Tuesday and 480 on Wednesday.
    EXPECT_EQ(data.data().size(), 2);
    EXPECT_EQ(data.completeThrough(), tpAt(1, 10));
    EXPECT_EQ(data.finish(), tpAt(2, 17));
}
