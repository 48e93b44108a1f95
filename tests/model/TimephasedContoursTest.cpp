/*
 * Checks how a distribution of work over time is reshaped when a work contour is set on it. Each
 * test gives an owner a start, a duration and work in minutes, calls build() for the owner's
 * distribution, calls setWorkContour and compares the resulting periods and totals. Owner fields
 * such as m_actualWork are set before build(), because build() turns them into periods. A resource
 * of type Work gets a longer duration, while Material and Cost keep the duration and get higher
 * rates instead. Work that is already done keeps its period, and only the remainder takes the new
 * shape.
 */
#include "TimephasedTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Expected working minutes and total work of one period. Start and offset are not listed, because
// expectSegments derives them from the periods before it.
struct Segment
{
    PLDuration duration;
    double work;
};

// Adds up the durations in order, so an offset must equal the working minutes before its period;
// nights and weekends do not count. Durations of 400, 400, 400 and 800 give offsets 0, 400, 800
// and 1200. The start check asks the owner's calendar, so data needs a non-null parent(), which
// the result of copy() does not have.
void expectSegments(const PLTimephasedData& data, const std::vector<Segment>& expected)
{
    // The sizes are compared first because the loop indexes both lists by the expected count. A
    // failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(size_t(data.data().size()), expected.size());
    PLDuration offset = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const PLTimePhasedDataItem& item = data.data()[qsizetype(i)];
        EXPECT_EQ(item.duration(), expected[i].duration) << "segment " << i;
        EXPECT_NEAR(item.work(), expected[i].work, 1e-9) << "segment " << i;
        EXPECT_EQ(item.offset(), offset) << "segment " << i;
        offset += item.duration();
        // Each segment begins at the first working minute after the one before.
        if (i > 0) {
            const PLDateTime previousFinish = data.data()[qsizetype(i - 1)].finish();
            EXPECT_EQ(item.start(), data.parent()->calcCalendar()->startForDate(previousFinish, 0, false, false));
        }
    }
}

// The six periods take 10, 10, 10, 20, 20 and 30 percent of the time at rates of 0.1, 0.15, 0.25,
// 0.5, 0.75 and 1.0. The weighted mean is 0.6, so 2400 minutes of work need 2400 / 0.6 = 4000
// minutes.
TEST(TimephasedContours, BackLoadedWorkResourceStretchesTheDuration)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    data.setWorkContour(PLWorkContour::BackLoaded);

    expectSegments(data, { { 400, 40 }, { 400, 60 }, { 400, 100 }, { 800, 400 }, { 800, 600 }, { 1200, 1200 } });
    EXPECT_EQ(data.workContour(), PLWorkContour::BackLoaded);
    EXPECT_EQ(data.duration(), 4000);
    EXPECT_DOUBLE_EQ(data.work(), 2400);
    // 4000 working minutes from Monday 8:00: eight whole days, then 160 minutes into the ninth.
    EXPECT_EQ(data.finish(), tpAt(10, 10, 40));
    // From 8:00, 240 minutes reach the noon break and the other 160 run from 13:00 to 15:40. That
    // is inside working time, so the next period starts at the same minute.
    EXPECT_EQ(data.data()[0].finish(), tpAt(0, 15, 40));
    EXPECT_EQ(data.data()[1].start(), tpAt(0, 15, 40));
}

// The shape is the same, but the shares are taken of 2400 minutes and the rates are divided by the
// mean of 0.6. The last period does 1200 minutes of work in 720, a rate of 1.0 / 0.6.
TEST(TimephasedContours, MaterialResourceKeepsDurationAndWork)
{
    auto owner = TestTimephasedOwner::make(
        tpAt(0, 8), 2400, 2400, PLTimephasedOwnerKind::Assignment, PLResourceType::Material);
    PLTimephasedData& data = owner->build();
    data.setWorkContour(PLWorkContour::BackLoaded);
    expectSegments(data, { { 240, 40 }, { 240, 60 }, { 240, 100 }, { 480, 400 }, { 480, 600 }, { 720, 1200 } });
    EXPECT_EQ(data.duration(), 2400);
    EXPECT_DOUBLE_EQ(data.work(), 2400);
    EXPECT_EQ(data.finish(), tpAt(4, 17));
}

TEST(TimephasedContours, EveryContourKeepsTheWork)
{
    struct Case
    {
        PLWorkContour contour;
        size_t segments;
        // A mean of 0.6 gives 4000 minutes and 0.5 gives 4800. Turtle's 0.7 gives 3428.57, which
        // is expected as 3429.
        PLDuration workResourceDuration;
    };
    // Work resources stretch to 2400 / mean minutes; the others keep 2400.
    const Case cases[] = { { PLWorkContour::BackLoaded, 6, 4000 }, { PLWorkContour::FrontLoaded, 6, 4000 },
        { PLWorkContour::DoublePeak, 9, 4800 }, { PLWorkContour::EarlyPeak, 8, 4800 },
        { PLWorkContour::LatePeak, 8, 4800 }, { PLWorkContour::Bell, 9, 4800 }, { PLWorkContour::Turtle, 7, 3429 } };
    for (const Case& c : cases) {
        for (PLResourceType type : { PLResourceType::Material, PLResourceType::Work, PLResourceType::Cost }) {
            auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400, PLTimephasedOwnerKind::Assignment, type);
            PLTimephasedData& data = owner->build();
            data.setWorkContour(c.contour);
            SCOPED_TRACE(testing::Message() << "contour " << storedValue(c.contour) << " type " << storedValue(type));
            const bool workResource = type == PLResourceType::Work;
            EXPECT_EQ(size_t(data.data().size()), c.segments);
            // Stretched durations are whole minutes, so the work total may miss 2400 by a
            // fraction; the fixed duration gets a much tighter tolerance.
            EXPECT_NEAR(data.work(), 2400, workResource ? 1.0 : 1e-6);
            EXPECT_EQ(data.duration(), workResource ? c.workResourceDuration : 2400);
            EXPECT_EQ(data.finish(), data.data().last().finish());
        }
    }
}

TEST(TimephasedContours, SettingTheSameContourOrCustomChangesNothing)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    data.setWorkContour(PLWorkContour::Bell);
    PLTimePhasedDataItemList periods = data.data();
    // The 7 is a marker that a recalculated Bell would overwrite. The list is a copy, so the edit
    // reaches the distribution only through setData.
    periods[0].setRegularWork(7);
    data.setData(periods);
    data.setWorkContour(PLWorkContour::Bell);
    EXPECT_DOUBLE_EQ(data.data()[0].regularWork(), 7);

    const qsizetype count = data.data().size();
    data.setWorkContour(PLWorkContour::Custom);
    EXPECT_EQ(data.data().size(), count);
    EXPECT_DOUBLE_EQ(data.data()[0].regularWork(), 7);

    // Flat differs from the current contour, so this call does rebuild: the marker goes and one
    // period of 2400 minutes replaces the Bell periods.
    data.setWorkContour(PLWorkContour::Flat);
    ASSERT_EQ(data.data().size(), 1);
    EXPECT_EQ(data.duration(), 2400);
    EXPECT_DOUBLE_EQ(data.work(), 2400);
}

TEST(TimephasedContours, DoneWorkStaysAndOnlyTheRestIsContoured)
{
    auto owner = TestTimephasedOwner::make(
        tpAt(0, 8), 2400, 2400, PLTimephasedOwnerKind::Assignment, PLResourceType::Material);
    owner->m_actualWork = 480;
    PLTimephasedData& data = owner->build();
    ASSERT_EQ(data.completeThrough(), tpAt(0, 17));
    data.setWorkContour(PLWorkContour::FrontLoaded);

    // One period of done work, then the six FrontLoaded periods over the remaining 1920 minutes.
    ASSERT_EQ(data.data().size(), 7);
    EXPECT_EQ(data.data()[0].finish(), tpAt(0, 17));
    EXPECT_DOUBLE_EQ(data.data()[0].actualWork(), 480);
    // The contour starts at the first working minute after completeThrough.
    EXPECT_EQ(data.data()[1].start(), tpAt(1, 8));
    // FrontLoaded opens with its longest period, 30 percent of the remaining time: 1920 * 0.3 =
    // 576.
    EXPECT_EQ(data.data()[1].duration(), 576);
    EXPECT_DOUBLE_EQ(data.actualWork(), 480);
    EXPECT_NEAR(data.work(), 2400, 1e-6);
    EXPECT_EQ(data.duration(), 2400);
}

// All 480 minutes are done, so there is no remainder to shape and the period list keeps its size.
TEST(TimephasedContours, NothingRemainsNothingHappens)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
    owner->m_actualWork = 480;
    PLTimephasedData& data = owner->build();
    const PLTimePhasedDataItemList before = data.data();
    data.setWorkContour(PLWorkContour::Turtle);
    EXPECT_EQ(data.data().size(), before.size());
    EXPECT_DOUBLE_EQ(data.work(), 480);
}

TEST(TimephasedContours, OvertimeFollowsTheRemainingRatio)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    owner->m_overtimeWork = 480;
    PLTimephasedData& data = owner->build();
    // The ratio sets overtime against regular work, not against the total: 480 / (2400 - 480) =
    // 0.25.
    ASSERT_DOUBLE_EQ(data.remainingOvertimeRatio(), 480.0 / 1920.0);
    data.setWorkContour(PLWorkContour::BackLoaded);
    for (const PLTimePhasedDataItem& item : data.data())
        EXPECT_DOUBLE_EQ(item.overtimeWork(), item.regularWork() * 0.25);
    EXPECT_TRUE(tpAllFinite(data));
}

TEST(TimephasedContours, DoneWorkKeepsTheOvertimeOfTheRest)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    owner->m_overtimeWork = 240;
    owner->m_actualWork = 480;
    PLTimephasedData& data = owner->build();
    // Read before the contour is set, so the new periods are held against the ratio that applied
    // to the remainder beforehand.
    const double ratio = data.remainingOvertimeRatio();
    ASSERT_GT(ratio, 0);
    data.setWorkContour(PLWorkContour::BackLoaded);
    int contoured = 0;
    for (const PLTimePhasedDataItem& item : data.data()) {
        // Periods before resume hold the done work, to which the remaining ratio need not apply.
        // Counting the others ensures that the comparison really ran for all six contoured
        // periods.
        if (item.start() < data.resume())
            continue;
        ++contoured;
        EXPECT_DOUBLE_EQ(item.overtimeWork(), item.regularWork() * ratio);
    }
    EXPECT_EQ(contoured, 6);
    EXPECT_DOUBLE_EQ(data.actualWork(), 480);
}

} // namespace
