/*
 * Checks what a distribution of work over periods answers for a date range: work, duration, split
 * minutes, finish dates, summary periods and usage records. The fixture builds an owner, replaces
 * its periods with three of different rates, and the tests compare the answers with values worked
 * out by hand from those rates. Replacing the periods with setData leaves the old totals in force
 * until updateSummaries runs, so a test that needs fitting totals calls it after setData, and some
 * tests rely on the old totals. Tests outside the fixture build their own owners, for done work
 * and for zero units or durations.
 */
#include "TimephasedTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Monday: 480 minutes with 480 regular and 48 overtime minutes; Tuesday: a split; Wednesday: 480 minutes
// with 240 regular minutes. The owner works at 50 %.
class TimephasedRanges : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The owner's duration of 960 leaves out the 480 split minutes, and its 768 minutes of
        // work are 528 on Monday plus 240 on Wednesday.
        owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 768);
        owner->m_units = 0.5;
        owner->build();
        // These periods replace the ones build() laid out, so the finish and the summaries have to
        // be brought in line afterwards. Monday then runs at 528 / 480 = 1.1 minutes of work per
        // working minute and Wednesday at 240 / 480 = 0.5.
        data().setData({ tpDay(0, { .regularWork = 480, .overtimeWork = 48 }), tpSplit(tpAt(1, 8), tpAt(1, 17), 480),
            tpDay(2, { .regularWork = 240 }) });
        data().setFinish(tpAt(2, 17));
        data().updateSummaries();
    }
    PLTimephasedData& data() { return *owner->data; }
    PLCalendar* calendar() { return owner->calcCalendar(); }

    std::shared_ptr<TestTimephasedOwner> owner;
};

// A range takes from each period its working minutes times that period's rate. From Monday noon to
// Wednesday noon that is 240 * 1.1 = 264, nothing for the split, and 240 * 0.5 = 120, together
// 384. The hour from 12:00 to 13:00 is not working time, so Monday 10:00 to 17:00 counts 360
// minutes. Parts of a range outside the data add nothing, and a reversed range gives 0, not a
// negative amount.
TEST_F(TimephasedRanges, WorkingTimeIsTheWorkInTheRange)
{
    struct Case
    {
        PLDateTime from;
        PLDateTime to;
        double work;
    };
    const Case cases[] = {
        { tpAt(0, 8), tpAt(0, 12), 264 }, // inside the first period
        { tpAt(0, 12), tpAt(2, 12), 384 }, // over the split into the last period
        { tpAt(1, 10), tpAt(2, 10), 60 }, // starts inside the split
        { tpAt(0, 10), tpAt(1, 10), 396 }, // ends inside the split
        { tpAt(-1, 0), tpAt(5, 0), 768 }, // everything
        { tpAt(3, 8), tpAt(4, 8), 0 }, // after the data
        { tpAt(-1, 0), tpAt(0, 8), 0 }, // before the data
        { tpAt(0, 12), tpAt(0, 12), 0 }, // empty
        { tpAt(0, 12), tpAt(0, 10), 0 }, // reversed
    };
    for (const Case& c : cases) {
        // The trace shows both bounds as minutes counted from the test's Monday, since these cases
        // carry no name.
        SCOPED_TRACE(testing::Message() << (c.from - kTimephasedMonday) << ".." << (c.to - kTimephasedMonday));
        EXPECT_DOUBLE_EQ(data().workingTimeInMinutesFromDate(c.from, c.to, calendar()), c.work);
    }
}

// With an empty period list the rate comes from the owner's fields: 480 working minutes at 0.5 +
// 0.1 give 288.
TEST_F(TimephasedRanges, WorkingTimeWithoutPeriodsUsesTheOwnersRates)
{
    owner->m_calcUnits = 0.5;
    owner->m_overtimeRatio = 0.1;
    data().setData({});
    EXPECT_DOUBLE_EQ(data().workingTimeInMinutesFromDate(tpAt(0, 8), tpAt(0, 17), calendar()), 288);
}

// Both results count working minutes, and together they cover the working time of the range inside
// the data. From Monday 15:00 to Tuesday 10:00 there are 120 minutes of Monday and 120 of the
// split. From Tuesday 10:00 to Wednesday 10:00 the split still holds 360 and Wednesday adds 120.
TEST_F(TimephasedRanges, DurationLeavesOutSplitMinutes)
{
    struct Case
    {
        PLDateTime from;
        PLDateTime to;
        PLDuration duration;
        PLDuration split;
    };
    const Case cases[] = {
        { tpAt(0, 8), tpAt(2, 17), 960, 480 },
        { tpAt(1, 10), tpAt(2, 10), 120, 360 }, // starts inside the split
        { tpAt(0, 15), tpAt(1, 10), 120, 120 }, // ends inside the split
        { tpAt(1, 8), tpAt(1, 12), 0, 240 }, // wholly inside the split
        { tpAt(0, 8), tpAt(0, 17), 480, 0 },
        { tpAt(3, 8), tpAt(3, 17), 0, 0 },
        { tpAt(0, 17), tpAt(0, 8), 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.from - kTimephasedMonday) << ".." << (c.to - kTimephasedMonday));
        EXPECT_EQ(data().durationInMinutesFromDate(c.from, c.to, calendar()), c.duration);
        EXPECT_EQ(data().splitDurationInMinutesFromDate(c.from, c.to, calendar()), c.split);
    }
}

TEST_F(TimephasedRanges, DurationNeverDropsBelowZero)
{
    // Damaged data: two splits over the same day.
    data().setData({ tpDay(0, { .regularWork = 480 }), tpSplit(tpAt(1, 8), tpAt(1, 17), 480),
        tpSplit(tpAt(1, 8), tpAt(1, 17), 480), tpDay(2, { .regularWork = 240 }) });
    // Tuesday has 480 working minutes but the two splits cover 960, so plain subtraction would
    // give -480; the result is held at 0.
    EXPECT_EQ(data().durationInMinutesFromDate(tpAt(1, 8), tpAt(1, 17), calendar()), 0);
}

// Split minutes are dropped for a range that ends at completeThrough. A range that reaches past it
// counts the split from its beginning, including the part before completeThrough: 240 minutes
// until noon plus 60 from 13:00 to 14:00 give 300.
TEST_F(TimephasedRanges, SplitDurationEndsAtCompleteThrough)
{
    data().setCompleteThrough(tpAt(1, 12));
    EXPECT_EQ(data().splitDurationInMinutesFromDate(tpAt(0, 8), tpAt(1, 12), calendar()), 0);
    EXPECT_EQ(data().splitDurationInMinutesFromDate(tpAt(0, 8), tpAt(1, 14), calendar()), 300);
}

// Walks the periods at their regular rates, without overtime and without counting split minutes.
// For 600 minutes, Monday gives 480 in 480 minutes and the other 120 take 240 minutes at
// Wednesday's 0.5, so the duration is 720. For 1000, the periods are used up at 720 of work and
// 960 of duration, and the last 280 take 560 more.
TEST_F(TimephasedRanges, DurationForRegularWork)
{
    // An arbitrary start value shows that the calls leave the passed split duration untouched.
    PLDuration split = 77;
    EXPECT_EQ(data().durationInMinutesForRegularWork(480, &split), 480);
    EXPECT_EQ(data().durationInMinutesForRegularWork(600, &split), 720);
    // Work beyond the periods runs at the owner's 50 %.
    EXPECT_EQ(data().durationInMinutesForRegularWork(1000, &split), 1520);
    EXPECT_EQ(split, 77);
    // Without periods: at the distribution's own rate (720 regular minutes over 960).
    data().setData({});
    // No updateSummaries ran after the list was emptied, so the totals from the setup still give
    // the rate of 0.75, and 300 / 0.75 = 400. A null split pointer is accepted.
    EXPECT_EQ(data().durationInMinutesForRegularWork(300, nullptr), 400);
}

// A finish that falls on the end of a working day stays at 17:00 and does not jump to the next
// morning. With 600 minutes, 120 are left after Monday; they skip the split on Tuesday and end on
// Wednesday at 10:00. The next start date follows the calendar alone, so it lands on Tuesday 8:00
// although that day is a split.
TEST_F(TimephasedRanges, FinishForDurationStepsOverSplits)
{
    EXPECT_EQ(data().calculateFinishForDuration(480, tpAt(0, 8), calendar()), tpAt(0, 17));
    EXPECT_EQ(data().calculateFinishForDuration(600, tpAt(0, 8), calendar()), tpAt(2, 10));
    EXPECT_EQ(data().calculateNextStartDateForDate(tpAt(0, 17), calendar()), tpAt(1, 8));
}

// The finish is found by walking working time from the record's start, and split minutes met on
// the way are stored but not counted as duration. From Tuesday 13:00 the remaining 240 split
// minutes are passed first, so 240 minutes of duration end on Wednesday at noon. A start on the
// Friday before uses that day's 480 minutes, skips the weekend and enters the data on Monday. An
// elapsed duration counts clock time, so 600 minutes from 8:00 end at 18:00.
TEST_F(TimephasedRanges, CalculateFinishOfARecord)
{
    struct Case
    {
        const char* name;
        PLDateTime start;
        PLDuration duration;
        bool elapsed;
        PLDateTime finish;
        PLDuration split;
    };
    const Case cases[] = {
        { "from the start over the split", tpAt(0, 8), 600, false, tpAt(2, 10), 480 },
        { "from inside the split", tpAt(1, 13), 240, false, tpAt(2, 12), 240 },
        { "before the data", tpAt(-3, 8), 720, false, tpAt(0, 12), 0 },
        { "before the data, long enough", tpAt(-3, 8), 480, false, tpAt(-3, 17), 0 },
        { "after the data", tpAt(3, 8), 240, false, tpAt(3, 12), 0 },
        { "elapsed", tpAt(0, 8), 600, true, tpAt(0, 18), 0 },
        { "no duration", tpAt(0, 9), 0, false, tpAt(0, 9), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PLDateData record;
        record.start = c.start;
        record.duration = c.duration;
        // A value that no case expects, so a split duration left unwritten would fail the test,
        // even where 0 is expected.
        record.splitDuration = 999;
        record.durationEnumerated = c.elapsed;
        data().calculateFinish(&record, calendar());
        EXPECT_EQ(record.finish, c.finish);
        EXPECT_EQ(record.splitDuration, c.split);
    }
}

// Work is consumed at each period's full rate, overtime included: 264 minutes at 1.1 take 240
// minutes of Monday. For 648, Monday uses up 528 and the other 120 take 240 minutes of Wednesday
// at 0.5, so the finish is noon.
TEST_F(TimephasedRanges, FinishForWork)
{
    EXPECT_EQ(data().calculateFinishForWork(calendar(), 264), tpAt(0, 12));
    EXPECT_EQ(data().calculateFinishForWork(calendar(), 528), tpAt(0, 17));
    EXPECT_EQ(data().calculateFinishForWork(calendar(), 648), tpAt(2, 12));
    EXPECT_EQ(data().calculateFinishForWork(calendar(), 768), tpAt(2, 17));
    // Past the end at the distribution's rate of 0.75: 180 more minutes of work take 240 minutes.
    EXPECT_EQ(data().calculateFinishForWork(calendar(), 948), tpAt(3, 12));
}

TEST_F(TimephasedRanges, ActualDurationOfAPeriod)
{
    // A copy taken before completeThrough is set. The same copy later gives 240 and then 480, so
    // the answer follows the distribution's completeThrough and not the period's own actual work.
    const PLTimePhasedDataItem first = data().data()[0];
    data().setCompleteThrough(tpAt(0, 12));
    EXPECT_DOUBLE_EQ(data().actualDurationOfItem(first), 240);
    EXPECT_DOUBLE_EQ(data().actualDurationOfItem(data().data()[2]), 0);
    data().setCompleteThrough(tpAt(2, 17));
    EXPECT_DOUBLE_EQ(data().actualDurationOfItem(first), 480);
}

// Folds the range into one period. Regular work is 240 from Monday afternoon plus 120 from
// Wednesday morning, and overtime is half of Monday's 48. The duration of 960 includes the 480
// split minutes, unlike durationInMinutesFromDate, and the offset is the 240 working minutes
// between the data's start and the range.
TEST_F(TimephasedRanges, SummaryPeriodOfARange)
{
    const PLTimePhasedDataItem summary = data().timephasedDataFromDate(tpAt(0, 12), tpAt(2, 12), calendar());
    EXPECT_EQ(summary.start(), tpAt(0, 12));
    EXPECT_EQ(summary.finish(), tpAt(2, 12));
    EXPECT_EQ(summary.offset(), 240);
    EXPECT_EQ(summary.duration(), 960);
    EXPECT_DOUBLE_EQ(summary.regularWork(), 360);
    EXPECT_DOUBLE_EQ(summary.overtimeWork(), 24);
    EXPECT_DOUBLE_EQ(summary.actualWork(), 0);

    // A range without data keeps the dates that were asked for and holds zero duration and work.
    const PLTimePhasedDataItem outside = data().timephasedDataFromDate(tpAt(3, 8), tpAt(4, 8), calendar());
    EXPECT_EQ(outside.start(), tpAt(3, 8));
    EXPECT_EQ(outside.finish(), tpAt(4, 8));
    EXPECT_EQ(outside.duration(), 0);
    EXPECT_DOUBLE_EQ(outside.work(), 0);
}

TEST_F(TimephasedRanges, SummaryRoundsRegularWorkForRoundingOwners)
{
    data().setData({ tpDay(0, { .regularWork = 100 }) });
    data().setFinish(tpAt(0, 17));
    data().updateSummaries();
    // 60 minutes at 100/480 per minute: 12.5 minutes.
    EXPECT_DOUBLE_EQ(data().timephasedDataFromDate(tpAt(0, 8), tpAt(0, 9), calendar()).regularWork(), 13);
    // The setting is read from the owner at the time of the call, so the periods need not be built
    // again.
    owner->m_roundWork = false;
    EXPECT_DOUBLE_EQ(data().timephasedDataFromDate(tpAt(0, 8), tpAt(0, 9), calendar()).regularWork(), 12.5);
}

// 720 done minutes at a rate of 1 reach Tuesday noon: 480 on Monday and 240 on Tuesday. The
// figures below depend on that date, so it is asserted first.
TEST(TimephasedRangesActuals, SummaryAndDayRecordsSplitActualsAtCompleteThrough)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    owner->m_actualWork = 720;
    PLTimephasedData& data = owner->build();
    PLCalendar* calendar = owner->calcCalendar();
    ASSERT_EQ(data.completeThrough(), tpAt(1, 12));

    // completeThrough inside the range: the done part of the period that began before it.
    const PLTimePhasedDataItem tuesday = data.timephasedDataFromDate(tpAt(1, 0), tpAt(2, 0), calendar);
    EXPECT_DOUBLE_EQ(tuesday.work(), 480);
    EXPECT_DOUBLE_EQ(tuesday.actualWork(), 240);
    // A range wholly before completeThrough is wholly done.
    const PLTimePhasedDataItem monday = data.timephasedDataFromDate(tpAt(0, 0), tpAt(1, 0), calendar);
    EXPECT_DOUBLE_EQ(monday.actualWork(), 480);
    const PLTimePhasedDataItem wednesday = data.timephasedDataFromDate(tpAt(2, 0), tpAt(3, 0), calendar);
    EXPECT_DOUBLE_EQ(wednesday.actualWork(), 0);

    PLUsageDetailValue day;
    data.calcWorkAndDuration(&day, tpAt(0, 0), calendar);
    EXPECT_DOUBLE_EQ(day.actualWork, 480);
    data.calcWorkAndDuration(&day, tpAt(1, 0), calendar);
    EXPECT_DOUBLE_EQ(day.actualWork, 240);
    // Cumulative work counts planned work up to the end of the day, 480 + 480, and not just the
    // 720 done.
    EXPECT_DOUBLE_EQ(day.cumulativeWork, 960);
}

// With no periods to hold actual work, the owner's done minutes are used up in date order, each
// range taking at most its own work.
TEST(TimephasedRangesActuals, SummaryWithoutPeriodsTakesTheOwnersActuals)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    owner->m_calcUnits = 1.0;
    owner->m_actualWork = 600;
    owner->m_completeThrough = tpAt(1, 10);
    PLTimephasedData& data = owner->build();
    data.setData({});
    PLCalendar* calendar = owner->calcCalendar();

    const PLTimePhasedDataItem monday = data.timephasedDataFromDate(tpAt(0, 0), tpAt(1, 0), calendar);
    EXPECT_DOUBLE_EQ(monday.regularWork(), 480);
    EXPECT_DOUBLE_EQ(monday.actualWork(), 480);
    // 480 minutes of work lie before Tuesday: 120 of the 600 done minutes are left for it.
    const PLTimePhasedDataItem tuesday = data.timephasedDataFromDate(tpAt(1, 0), tpAt(2, 0), calendar);
    EXPECT_EQ(tuesday.offset(), 480);
    EXPECT_DOUBLE_EQ(tuesday.actualWork(), 120);
}

// The default period is built from the owner's rates and trimmed to working time, so 7:00 to 18:00
// becomes 8:00 to 17:00. Regular work is 480 * 0.5 = 240, overtime is a quarter of that, and both
// enter the cumulative work.
TEST(TimephasedRangesActuals, DefaultPeriodOfARange)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 480);
    owner->m_units = 0.5;
    owner->m_overtimeRatio = 0.25;
    PLTimephasedData& data = owner->build();
    PLCalendar* calendar = owner->calcCalendar();

    PLTimePhasedDataItem item = data.defaultTimephasedDataFromDate(tpAt(0, 7), tpAt(0, 18), calendar);
    EXPECT_EQ(item.start(), tpAt(0, 8));
    EXPECT_EQ(item.finish(), tpAt(0, 17));
    EXPECT_EQ(item.duration(), 480);
    EXPECT_DOUBLE_EQ(item.regularWork(), 240);
    EXPECT_DOUBLE_EQ(item.overtimeWork(), 60);
    EXPECT_DOUBLE_EQ(item.cummulativeWork(), 300);
    EXPECT_DOUBLE_EQ(item.actualWork(), 0);

    // Actual work is the share of the period before completeThrough, not the owner's 100 minutes.
    // At noon 240 of 480 minutes are past, so half of the 300 is done, and half of the 60 overtime
    // minutes. Once completeThrough lies beyond the period, the done part stops at the full 300.
    owner->m_actualWork = 100;
    owner->m_completeThrough = tpAt(0, 12);
    item = data.defaultTimephasedDataFromDate(tpAt(0, 7), tpAt(0, 18), calendar);
    EXPECT_DOUBLE_EQ(item.actualOvertimeWork(), 30);
    EXPECT_DOUBLE_EQ(item.actualWork(), 150);
    owner->m_completeThrough = tpAt(1, 12);
    item = data.defaultTimephasedDataFromDate(tpAt(0, 7), tpAt(0, 18), calendar);
    EXPECT_DOUBLE_EQ(item.actualWork(), 300);
}

TEST_F(TimephasedRanges, DayRecordsCarryCumulativeWork)
{
    PLUsageDetailValue day;
    // The columns are duration, work and cumulative work. The split day keeps its 480 minutes of
    // duration with no work and carries Monday's total on.
    const double expected[][3] = { { 480, 528, 528 }, { 480, 0, 528 }, { 480, 240, 768 } };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        data().calcWorkAndDuration(&day, tpAt(i, 0), calendar());
        EXPECT_EQ(day.duration, PLDuration(expected[i][0]));
        EXPECT_DOUBLE_EQ(day.work, expected[i][1]);
        EXPECT_DOUBLE_EQ(day.cumulativeWork, expected[i][2]);
        // Available minutes are raised to a day's work beyond the working time (Monday's overtime).
        EXPECT_DOUBLE_EQ(day.availableMinutes, std::max(480.0, expected[i][1]));
    }
    // The record is reused from day to day, so Monday's 48 overtime minutes must have been
    // overwritten.
    EXPECT_DOUBLE_EQ(day.overtimeWork, 0);

    // A day outside the data leaves the record alone.
    day.work = 17;
    data().calcWorkAndDuration(&day, tpAt(3, 0), calendar());
    EXPECT_DOUBLE_EQ(day.work, 17);
}

// A period without length cannot be shared out by minutes, so its 66 minutes of work go to its day
// as a whole while the duration stays 0. An overfull day keeps its 600 minutes of work and raises
// the available minutes to match.
TEST_F(TimephasedRanges, DayRecordOfAMilestoneAndOfAnOverfullDay)
{
    data().setStart(tpAt(0, 8));
    data().setFinish(tpAt(0, 8));
    data().setData(
        { PLTimePhasedDataItem({ .start = tpAt(0, 8), .finish = tpAt(0, 8), .regularWork = 60, .overtimeWork = 6 }) });
    data().updateSummaries();
    PLUsageDetailValue day;
    data().calcWorkAndDuration(&day, tpAt(0, 0), calendar());
    EXPECT_DOUBLE_EQ(day.work, 66);
    EXPECT_DOUBLE_EQ(day.overtimeWork, 6);
    EXPECT_EQ(day.duration, 0);

    data().setFinish(tpAt(0, 17));
    data().setData({ tpDay(0, { .regularWork = 600 }) });
    data().updateSummaries();
    day = {};
    data().calcWorkAndDuration(&day, tpAt(0, 0), calendar());
    EXPECT_DOUBLE_EQ(day.work, 600);
    EXPECT_DOUBLE_EQ(day.availableMinutes, 600);
}

// Unlike a milestone, this period has a duration, so its work is shared by working minutes: Monday
// gets 0 of 480 and Tuesday all of them. The day record and the summary period have to agree on
// this.
TEST_F(TimephasedRanges, ADayWithoutWorkingTimeOfALongPeriodGetsNoWork)
{
    // The data starts at the end of Monday's working time: Monday holds none of the period's work.
    data().setStart(tpAt(0, 17));
    data().setFinish(tpAt(1, 17));
    data().setData(
        { PLTimePhasedDataItem({ .start = tpAt(0, 17), .finish = tpAt(1, 17), .duration = 480, .regularWork = 480 }) });
    data().updateSummaries();
    PLUsageDetailValue day;
    data().calcWorkAndDuration(&day, tpAt(0, 0), calendar());
    EXPECT_DOUBLE_EQ(day.work, 0);
    data().calcWorkAndDuration(&day, tpAt(1, 0), calendar());
    EXPECT_DOUBLE_EQ(day.work, 480);
    EXPECT_DOUBLE_EQ(data().timephasedDataFromDate(tpAt(0, 0), tpAt(1, 0), calendar()).work(), 0);
}

// For a work resource the day's 480 minutes are multiplied by the peak units of 0.5. For a
// material resource the daily maximum of 120.7 is cut to a whole 120 minutes first and then
// multiplied by the calculated units, so the work is 240 and not 241.4.
TEST_F(TimephasedRanges, DayRecordWithoutPeriods)
{
    data().setData({});
    data().updateSummaries();
    owner->m_peakUnits = 0.5;
    PLUsageDetailValue day;
    data().calcWorkAndDuration(&day, tpAt(0, 0), calendar());
    EXPECT_EQ(day.duration, 480);
    EXPECT_DOUBLE_EQ(day.work, 240);

    owner->m_resourceType = PLResourceType::Material;
    owner->m_maxWorkPerDay = 120.7;
    owner->m_calcUnits = 2;
    day = {};
    data().calcWorkAndDuration(&day, tpAt(0, 0), calendar());
    EXPECT_EQ(day.duration, 120);
    EXPECT_DOUBLE_EQ(day.work, 240);
}

TEST_F(TimephasedRanges, RangeRecord)
{
    PLUsageDetailValue range;
    data().calcWorkAndDuration(&range, tpAt(0, 12), tpAt(2, 12), calendar());
    EXPECT_EQ(range.duration, 960);
    EXPECT_DOUBLE_EQ(range.work, 384);
    EXPECT_DOUBLE_EQ(range.overtimeWork, 24);
    // The 264 minutes done by Monday noon lie before the range and are added to its own 384.
    EXPECT_DOUBLE_EQ(range.cumulativeWork, 264 + 384);
    EXPECT_DOUBLE_EQ(range.availableMinutes, 480);

    // A range of a whole day that holds more work than working time.
    data().setData({ tpDay(0, { .regularWork = 480, .actualWork = 120 }),
        PLTimePhasedDataItem({ .start = tpAt(0, 17), .finish = tpAt(0, 17), .regularWork = 30, .actualWork = 30 }) });
    data().updateSummaries();
    range = {};
    data().calcWorkAndDuration(&range, tpAt(0, 0), tpAt(1, 0), calendar());
    EXPECT_DOUBLE_EQ(range.work, 510);
    EXPECT_DOUBLE_EQ(range.actualWork, 150);
    EXPECT_DOUBLE_EQ(range.availableMinutes, 510);
    EXPECT_DOUBLE_EQ(range.cumulativeWork, 510);

    // Without periods, a material resource takes its task's duration of the range.
    data().setData({});
    owner->m_resourceType = PLResourceType::Material;
    owner->m_assignmentDuration = 300;
    owner->m_calcUnits = 2;
    range = {};
    data().calcWorkAndDuration(&range, tpAt(0, 0), tpAt(1, 0), calendar());
    // The owner's 300 minutes replace the 480 working minutes of the day, and 300 * 2 gives the
    // work. The available minutes are raised to that work.
    EXPECT_EQ(range.duration, 300);
    EXPECT_DOUBLE_EQ(range.work, 600);
    EXPECT_DOUBLE_EQ(range.availableMinutes, 600);
}

// Rates come from dividing by a duration or by units, and here one or both are zero: 100 minutes
// of work over no time, or a duration from work at no units. The test checks that results stay
// finite and usable, not their exact amounts.
TEST(TimephasedRangesSafety, OwnersWithoutUnitsOrDurationStoreNoInfinity)
{
    struct Case
    {
        const char* name;
        PLDuration duration;
        double work;
        double units;
        PLResourceType resourceType;
    };
    const Case cases[] = {
        { "milestone with work", 0, 100, 0, PLResourceType::Work },
        { "no units", 960, 0, 0, PLResourceType::Work },
        { "material without units", 960, 500, 0, PLResourceType::Material },
        { "cost resource", 960, 0, 0, PLResourceType::Cost },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = TestTimephasedOwner::make(
            tpAt(0, 8), c.duration, c.work, PLTimephasedOwnerKind::Assignment, c.resourceType);
        owner->m_units = c.units;
        PLTimephasedData& data = owner->build();
        PLCalendar* calendar = owner->calcCalendar();
        // Walks the stored contour numbers from Flat to Custom. Each one has to convert, because
        // the result is dereferenced at once. The data is left on Custom for the checks below.
        for (int32_t contour = storedValue(PLWorkContour::Flat); contour <= storedValue(PLWorkContour::Custom);
             ++contour)
            data.setWorkContour(*enumFromStored<PLWorkContour>(contour));
        EXPECT_TRUE(tpAllFinite(data));
        EXPECT_TRUE(std::isfinite(data.workingTimeInMinutesFromDate(tpAt(0, 0), tpAt(5, 0), calendar)));
        EXPECT_GE(data.durationInMinutesForRegularWork(1000, nullptr), 0);
        // 2000 minutes are more than any case holds, so the search has to go on past the end of
        // the data.
        EXPECT_NE(data.calculateFinishForWork(calendar, 2000), PLNoDate);
        const PLTimePhasedDataItem summary = data.timephasedDataFromDate(tpAt(0, 0), tpAt(5, 0), calendar);
        EXPECT_TRUE(std::isfinite(summary.work()) && std::isfinite(summary.actualWork()));
        PLUsageDetailValue day;
        data.calcWorkAndDuration(&day, tpAt(0, 0), calendar);
        EXPECT_TRUE(std::isfinite(day.work) && std::isfinite(day.cumulativeWork));
        // These two calls change the periods in place, so the finite check is repeated after them.
        data.fillHolesAndUpdateSummariesWithCalendar(calendar);
        data.normalizeData();
        EXPECT_TRUE(tpAllFinite(data));
    }
}

} // namespace
