/*
 * Checks how periods are made from an owner's values, and how they are then cut, converted or
 * taken over from another distribution. build() yields one flat period, or a done and a remaining
 * one when part of the work is finished. The cut tests replace these with a hand-made list and
 * trim it from either end. The handover tests use two owners, where the distribution of the first
 * supplies the dates, shape or splits for that of the second. Days are counted from a Monday, and
 * a working day runs from 8:00 to 17:00 with a break from 12:00 to 13:00, which makes 480 minutes.
 */
#include "TimephasedTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The owner's work includes its overtime, so the period gets 2400 - 120 = 2280 regular minutes.
// Five days of 480 minutes end on Friday at 17:00.
TEST(TimephasedBuild, FlatPeriodFromOwner)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    owner->m_overtimeWork = 120;
    const PLTimephasedData& data = owner->build();

    ASSERT_EQ(data.data().size(), 1);
    const PLTimePhasedDataItem& item = data.data().first();
    EXPECT_EQ(item.start(), tpAt(0, 8));
    EXPECT_EQ(item.finish(), tpAt(4, 17));
    EXPECT_EQ(item.duration(), 2400);
    EXPECT_DOUBLE_EQ(item.regularWork(), 2280);
    EXPECT_DOUBLE_EQ(item.overtimeWork(), 120);
    EXPECT_DOUBLE_EQ(item.cummulativeWork(), 2400);
    EXPECT_EQ(data.start(), tpAt(0, 8));
    EXPECT_EQ(data.finish(), tpAt(4, 17));
    // With nothing done, completeThrough stays at the start.
    EXPECT_EQ(data.completeThrough(), tpAt(0, 8));
    EXPECT_EQ(data.duration(), 2400);
    EXPECT_DOUBLE_EQ(data.work(), 2400);
    EXPECT_EQ(data.workContour(), PLWorkContour::Flat);
    // The two ratios have different bases: remainingOvertimeRatio divides by regular work,
    // overtimeWorkRatio by regular work and overtime together.
    EXPECT_DOUBLE_EQ(data.remainingOvertimeRatio(), 120.0 / 2280.0);
    EXPECT_DOUBLE_EQ(data.overtimeWorkRatio(), 120.0 / 2400.0);
}

// Without a start no period can be placed on the calendar, so the list stays empty although the
// owner has a duration and work.
TEST(TimephasedBuild, OwnerWithoutStartHasNoPeriod)
{
    auto owner = TestTimephasedOwner::make(PLNoDate, 480, 480);
    const PLTimephasedData& data = owner->build();
    EXPECT_TRUE(data.data().isEmpty());
    EXPECT_EQ(data.finish(), PLNoDate);
    EXPECT_EQ(data.start(), PLNoDate);
}

// A task or baseline with zero work is given its duration as work, 960 here, so that progress can
// still be measured. The rule depends on the kind of owner, which the assignment at the end
// confirms.
TEST(TimephasedBuild, TaskAndBaselineWithoutWorkCarryTheirDuration)
{
    for (auto kind : { PLTimephasedOwnerKind::Task, PLTimephasedOwnerKind::Baseline }) {
        auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 0, kind);
        owner->m_actualDuration = 480;
        const PLTimephasedData& data = owner->build();
        EXPECT_DOUBLE_EQ(data.work(), 960);
        // The actual duration stands in for actual work: the first day is done.
        EXPECT_DOUBLE_EQ(data.actualWork(), 480);
        EXPECT_EQ(data.completeThrough(), tpAt(0, 17));
    }
    // An assignment without work keeps none.
    auto assignment = TestTimephasedOwner::make(tpAt(0, 8), 960, 0);
    EXPECT_DOUBLE_EQ(assignment->build().work(), 0);
}

TEST(TimephasedBuild, ActualWorkCutsTheFlatPeriodAtCompleteThrough)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    owner->m_actualWork = 720;
    const PLTimephasedData& data = owner->build();

    // 720 done minutes at 1 minute per minute end Tuesday at noon.
    EXPECT_EQ(data.completeThrough(), tpAt(1, 12));
    // completeThrough is the end of the done work and resume the next working minute, so the noon
    // break lies between them.
    EXPECT_EQ(data.resume(), tpAt(1, 13));
    EXPECT_EQ(data.actualDuration(), 720);
    ASSERT_EQ(data.data().size(), 2);
    EXPECT_EQ(data.data()[0].finish(), tpAt(1, 12));
    EXPECT_DOUBLE_EQ(data.data()[0].actualWork(), 720);
    EXPECT_DOUBLE_EQ(data.data()[0].work(), 720);
    EXPECT_EQ(data.data()[1].start(), tpAt(1, 13));
    // The remainder is 2400 - 720 = 1680 minutes, and the two periods together still hold the full
    // work.
    EXPECT_EQ(data.data()[1].duration(), 1680);
    EXPECT_DOUBLE_EQ(data.data()[1].actualWork(), 0);
    EXPECT_DOUBLE_EQ(data.work(), 2400);
    EXPECT_DOUBLE_EQ(data.actualWork(), 720);
}

// clear() drops the periods and pulls the finish back to the start. checkEmptyData() returns true
// only when it found no periods and put the owner's flat one back; with periods present it returns
// false.
TEST(TimephasedBuild, ClearAndCheckEmptyData)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
    PLTimephasedData& data = owner->build();
    EXPECT_FALSE(data.checkEmptyData());
    data.clear();
    EXPECT_TRUE(data.data().isEmpty());
    EXPECT_EQ(data.finish(), tpAt(0, 8));
    EXPECT_DOUBLE_EQ(data.work(), 0);
    EXPECT_TRUE(data.checkEmptyData());
    EXPECT_EQ(data.data().size(), 1);
    EXPECT_EQ(data.finish(), tpAt(0, 17));
}

// Shares a list with a split in the middle, so that cuts can be checked for their effect on work,
// on split time and on the dates of later periods.
class TimephasedCuts : public ::testing::Test
{
protected:
    // Monday 480 minutes of work, a split on Tuesday, Wednesday 480 minutes at half the rate.
    void SetUp() override
    {
        // The owner's 960 minutes alone would end on Tuesday. The split pushes the last period to
        // Wednesday, which is why the finish is set by hand before the summaries are updated.
        owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 720);
        PLTimephasedData& data = owner->build();
        data.setData({ tpDay(0, { .regularWork = 480 }), tpSplit(tpAt(1, 8), tpAt(1, 17), 480),
            tpDay(2, { .regularWork = 240 }) });
        data.setFinish(tpAt(2, 17));
        data.updateSummaries();
    }
    std::shared_ptr<TestTimephasedOwner> owner;
};

// Work is cut in proportion to time: Wednesday keeps 240 of its 480 minutes and so 120 of its 240
// work. The total is 480 + 120 = 600, and the split before the cut is untouched.
TEST_F(TimephasedCuts, RemoveAllItemsSinceCutsThePeriodThatHoldsTheDate)
{
    PLTimephasedData& data = *owner->data;
    data.removeAllItemsSince(tpAt(2, 12));
    ASSERT_EQ(data.data().size(), 3);
    EXPECT_EQ(data.finish(), tpAt(2, 12));
    EXPECT_EQ(data.data()[2].finish(), tpAt(2, 12));
    EXPECT_EQ(data.data()[2].duration(), 240);
    EXPECT_DOUBLE_EQ(data.data()[2].work(), 120);
    EXPECT_DOUBLE_EQ(data.work(), 600);
    EXPECT_EQ(data.splitDuration(), 480);
}

TEST_F(TimephasedCuts, RemoveAllItemsSinceAtTheEdges)
{
    PLTimephasedData& data = *owner->data;
    // A date after the last period cuts nothing, yet the finish still moves to that date.
    data.removeAllItemsSince(tpAt(4, 8));
    EXPECT_EQ(data.data().size(), 3);
    EXPECT_EQ(data.finish(), tpAt(4, 8));
    EXPECT_DOUBLE_EQ(data.work(), 720);

    // Before the first period nothing is kept: the owner's flat period comes back.
    data.removeAllItemsSince(tpAt(0, 8));
    ASSERT_EQ(data.data().size(), 1);
    EXPECT_EQ(data.data()[0].duration(), 960);
    // The flat period has no split, so its 960 minutes end on Tuesday.
    EXPECT_EQ(data.finish(), tpAt(1, 17));
}

TEST_F(TimephasedCuts, RemoveAllItemsUntilClosesTheGaps)
{
    PLTimephasedData& data = *owner->data;
    // A gap before the last period: it moves up behind the split.
    PLTimePhasedDataItemList periods = data.data();
    // Moving the last period to Thursday leaves Wednesday empty. The list is a copy and has to go
    // back through setData.
    periods[2].setStart(tpAt(3, 8));
    periods[2].setFinish(tpAt(3, 17));
    data.setData(periods);

    // The cut removes Monday morning, leaving 240 minutes from 13:00. The split is a period of its
    // own and stays on Tuesday, while the empty Wednesday is closed up.
    data.removeAllItemsUntil(tpAt(0, 13));
    ASSERT_EQ(data.data().size(), 3);
    EXPECT_EQ(data.start(), tpAt(0, 13));
    EXPECT_EQ(data.data()[0].start(), tpAt(0, 13));
    EXPECT_EQ(data.data()[0].duration(), 240);
    EXPECT_DOUBLE_EQ(data.data()[0].work(), 240);
    EXPECT_EQ(data.data()[1].start(), tpAt(1, 8));
    EXPECT_EQ(data.data()[2].start(), tpAt(2, 8));
    EXPECT_EQ(data.data()[2].finish(), tpAt(2, 17));
    // The offset counts the shortened first period and the split: 240 + 480 = 720.
    EXPECT_EQ(data.data()[2].offset(), 720);
    EXPECT_DOUBLE_EQ(data.work(), 480);
}

// The period spans a day but its duration is 0, so there is no rate by which to share out the
// work. The whole 50 is kept, and tpAllFinite checks that no division by zero got into the values.
TEST_F(TimephasedCuts, CuttingAPeriodWithoutDurationKeepsItsWork)
{
    PLTimephasedData& data = *owner->data;
    data.setData({ PLTimePhasedDataItem({ .start = tpAt(0, 8), .finish = tpAt(0, 17), .regularWork = 50 }) });
    data.removeAllItemsUntil(tpAt(0, 12));
    ASSERT_EQ(data.data().size(), 1);
    EXPECT_DOUBLE_EQ(data.data()[0].work(), 50);
    EXPECT_TRUE(tpAllFinite(data));
}

TEST(TimephasedBuild, ConvertSplitsMarksOnlyPeriodsWithoutWork)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 960);
    PLTimephasedData& data = owner->build();
    PLTimePhasedDataItem already = tpSplit(tpAt(1, 8), tpAt(1, 17), 480);
    // The flag is cleared so that the check after convertSplits can show that a period which is
    // already a split is left as it was.
    already.setModified(false);
    data.setData({ tpDay(0, { .regularWork = 480 }),
        PLTimePhasedDataItem({ .start = tpAt(1, 8), .finish = tpAt(1, 17), .duration = 480 }), already,
        tpDay(2, { .overtimeWork = 10 }) });
    data.convertSplits();
    EXPECT_FALSE(data.data()[0].isSplit());
    EXPECT_TRUE(data.data()[1].isSplit());
    EXPECT_TRUE(data.data()[2].isSplit());
    EXPECT_FALSE(data.data()[2].modified());
    EXPECT_FALSE(data.data()[3].isSplit());
}

// createWithParent takes over what the old distribution has left, not the new owner's own figures.
// Of 2400 minutes 960 are done, so the new one holds 1440 minutes from Wednesday 8:00 to Friday
// 17:00, with no actual work.
TEST(TimephasedBuild, ReplacedAssignmentContinuesTheRemainingWork)
{
    auto replaced = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    replaced->m_actualWork = 960;
    PLTimephasedData& old = replaced->build();
    ASSERT_EQ(old.completeThrough(), tpAt(1, 17));

    auto successor = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    auto data = PLTimephasedData::createWithParent(successor.get(), old);
    EXPECT_EQ(data->start(), tpAt(2, 8));
    EXPECT_EQ(data->finish(), tpAt(4, 17));
    EXPECT_EQ(data->duration(), 1440);
    EXPECT_DOUBLE_EQ(data->work(), 1440);
    EXPECT_DOUBLE_EQ(data->actualWork(), 0);
    ASSERT_EQ(data->data().size(), 1);
    EXPECT_EQ(data->data()[0].start(), tpAt(2, 8));
    // The replaced data is cut at its completeThrough, its totals unchanged.
    EXPECT_DOUBLE_EQ(old.work(), 2400);
    EXPECT_DOUBLE_EQ(old.actualWork(), 960);
}

// Nothing is left to take over, so no period is created, and dates, duration and work come from
// the new owner.
TEST(TimephasedBuild, ReplacedAssignmentWhollyDoneLeavesTheNewOwnersValues)
{
    auto replaced = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    replaced->m_actualWork = 960;
    PLTimephasedData& old = replaced->build();

    auto successor = TestTimephasedOwner::make(tpAt(1, 8), 480, 240);
    auto data = PLTimephasedData::createWithParent(successor.get(), old);
    EXPECT_TRUE(data->data().isEmpty());
    EXPECT_EQ(data->start(), tpAt(1, 8));
    EXPECT_EQ(data->finish(), tpAt(1, 17));
    EXPECT_EQ(data->duration(), 480);
    EXPECT_DOUBLE_EQ(data->work(), 240);
}

TEST(TimephasedBuild, TakesTheCustomShapeOfATaskAtItsUnits)
{
    auto task = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440, PLTimephasedOwnerKind::Task);
    PLTimephasedData& source = task->build();
    PLTimePhasedDataItem edited = tpDay(1, { .regularWork = 240 });
    // The modified flag matters here: updateSummaries turns a Custom contour back to Flat when no
    // period carries it, and the source would then have no shape to pass on.
    edited.setModified(true);
    source.setData({ tpDay(0, { .regularWork = 480 }), edited, tpDay(2, { .regularWork = 480 }) });
    source.setWorkContour(PLWorkContour::Custom);
    source.updateSummaries();
    ASSERT_EQ(source.workContour(), PLWorkContour::Custom);

    auto assignment = TestTimephasedOwner::make(tpAt(0, 8), 1440, 720);
    assignment->m_units = 0.5;
    PLTimephasedData& data = assignment->build();
    // The work of each source period is multiplied by the units of 0.5, so 480, 240 and 480 become
    // 240, 120 and 240. The sum of 600 follows the source's shape, not the 720 of the assignment.
    data.initItemsWithTaskTimephasedData(source, 0.5, false);
    ASSERT_EQ(data.data().size(), 3);
    EXPECT_DOUBLE_EQ(data.data()[0].work(), 240);
    EXPECT_DOUBLE_EQ(data.data()[1].work(), 120);
    EXPECT_DOUBLE_EQ(data.data()[2].work(), 240);
    EXPECT_EQ(data.finish(), tpAt(2, 17));

    // A source without a custom shape gives the flat period.
    source.setWorkContour(PLWorkContour::Flat);
    data.initItemsWithTaskTimephasedData(source, 0.5, false);
    ASSERT_EQ(data.data().size(), 1);
    EXPECT_DOUBLE_EQ(data.work(), 720);
}

TEST(TimephasedBuild, TakesOnlyTheSplitsOfATask)
{
    auto task = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440, PLTimephasedOwnerKind::Task);
    PLTimephasedData& source = task->build();
    source.setData({ tpDay(0, { .regularWork = 480 }), tpSplit(tpAt(1, 8), tpAt(1, 17), 480),
        PLTimePhasedDataItem({ .start = tpAt(2, 8), .finish = tpAt(3, 17), .duration = 960, .regularWork = 960 }) });
    source.updateSummaries();

    auto assignment = TestTimephasedOwner::make(tpAt(0, 8), 1440, 720);
    assignment->m_units = 0.5;
    PLTimephasedData& data = assignment->build();
    // With true as the last argument only the gaps are taken over. The assignment keeps its own
    // 1440 minutes and 720 work, and the split on Tuesday moves its finish from Wednesday to
    // Thursday.
    data.initItemsWithTaskTimephasedData(source, 0.5, true);
    EXPECT_EQ(data.splitDuration(), 480);
    EXPECT_EQ(data.duration(), 1440);
    EXPECT_DOUBLE_EQ(data.work(), 720);
    EXPECT_EQ(data.finish(), tpAt(3, 17));
}

} // namespace
