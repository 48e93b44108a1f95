/*
 * Edits a distribution by adding, removing and merging interruptions or periods, then checks the
 * periods and totals that result. Adding a split cuts the period it falls into and pushes the
 * later work back; removing all splits pulls that work forward again, while putting default work
 * over a split fills the gap and adds to the total. Inserting a period or merging another
 * distribution goes through the same list of periods. Successful edits end with a common
 * consistency check, since dates, durations and totals must still fit together.
 */
#include "TimephasedEditChecks.h"
#include "foundation/PLTimescale.h"

#include <gtest/gtest.h>

namespace {

// The 2400 minutes fill Monday to Friday. The range from midnight to midnight is trimmed to
// Wednesday's working time, leaving 960 minutes before the split and 1440 after it. The finish
// moves from Friday over the weekend to the next Monday, while the duration stays at 2400 because
// split minutes are kept apart.
TEST(TimephasedSplits, SplitInsideAPeriodPushesTheRestBack)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    data.addSplitFromDate(tpAt(2, 0), tpAt(3, 0), owner->calcCalendar());

    ASSERT_EQ(data.data().size(), 3);
    EXPECT_EQ(data.data()[0].finish(), tpAt(1, 17));
    EXPECT_DOUBLE_EQ(data.data()[0].work(), 960);
    EXPECT_TRUE(data.data()[1].isSplit());
    EXPECT_EQ(data.data()[1].start(), tpAt(2, 8));
    EXPECT_EQ(data.data()[2].start(), tpAt(3, 8));
    EXPECT_DOUBLE_EQ(data.data()[2].work(), 1440);
    // The split's working day is added at the end.
    EXPECT_EQ(data.finish(), tpAt(7, 17));
    EXPECT_EQ(data.duration(), 2400);
    EXPECT_EQ(data.splitDuration(), 480);
    EXPECT_DOUBLE_EQ(data.work(), 2400);
    EXPECT_EQ(data.workContour(), PLWorkContour::Custom);
    tpExpectConsistent(data);
}

// The first two ranges start after the data's finish on Friday 17:00, and the third covers a day
// that is already a split. None holds work to push back, so the finish must not move.
TEST(TimephasedSplits, SplitWithoutWorkToInterruptChangesNothing)
{
    struct Case
    {
        const char* name;
        PLDateTime from;
        PLDateTime to;
    };
    for (const Case& c :
        { Case { "after the data", tpAt(7, 0), tpAt(8, 0) }, Case { "weekend inside the data", tpAt(5, 0), tpAt(7, 0) },
            Case { "on the split", tpAt(2, 0), tpAt(3, 0) } }) {
        auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
        PLTimephasedData& data = owner->build();
        const bool onSplit = std::string(c.name) == "on the split";
        if (onSplit)
            data.addSplitFromDate(tpAt(2, 0), tpAt(3, 0), owner->calcCalendar());
        const PLTimePhasedDataItemList before = data.data();
        // A split that has no effect must not turn the contour into Custom, so the contour is
        // remembered before the call.
        const PLWorkContour contour = data.workContour();
        data.addSplitFromDate(c.from, c.to, owner->calcCalendar());
        EXPECT_EQ(data.data().size(), before.size()) << c.name;
        EXPECT_EQ(data.workContour(), contour) << c.name;
        EXPECT_DOUBLE_EQ(data.work(), 2400) << c.name;
        EXPECT_EQ(data.finish(), onSplit ? tpAt(7, 17) : tpAt(4, 17)) << c.name;
    }
}

TEST(TimephasedSplits, RemovingAllSplitsClosesTheWorkUp)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    data.addSplitFromDate(tpAt(1, 0), tpAt(2, 0), owner->calcCalendar());
    // This second split falls into work that the first one already pushed back, so the finish has
    // moved by two working days in total.
    data.addSplitFromDate(tpAt(4, 0), tpAt(5, 0), owner->calcCalendar());
    ASSERT_EQ(data.splitDuration(), 960);

    data.removeAllSplits();
    EXPECT_EQ(data.splitDuration(), 0);
    EXPECT_EQ(data.finish(), tpAt(4, 17));
    EXPECT_DOUBLE_EQ(data.work(), 2400);
    EXPECT_EQ(data.duration(), 2400);
    tpExpectConsistent(data);
}

// This does not undo the split: Wednesday gets 480 new minutes while the moved work stays, so the
// total grows from 2400 to 2880. Only removeAllSplits closes the gap without adding work.
TEST(TimephasedSplits, DefaultWorkPutBackOverASplit)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    data.addSplitFromDate(tpAt(2, 0), tpAt(3, 0), owner->calcCalendar());
    data.removeValuesFromDate(tpAt(2, 0), tpAt(3, 0), owner->calcCalendar());

    EXPECT_EQ(data.splitDuration(), 0);
    for (const auto& period : data.data())
        EXPECT_FALSE(period.isSplit());
    // Wednesday works at the owner's units again; the pushed-back work stays where it went.
    EXPECT_DOUBLE_EQ(data.workingTimeInMinutesFromDate(tpAt(2, 0), tpAt(3, 0), owner->calcCalendar()), 480);
    EXPECT_DOUBLE_EQ(data.work(), 2880);
    EXPECT_EQ(data.finish(), tpAt(7, 17));
    tpExpectConsistent(data);
}

TEST(TimephasedSplits, InsertedDonePeriodCutsEarlierPeriodsToTheirActualWork)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440);
    PLTimephasedData& data = owner->build();
    PLTimePhasedDataItem done = tpDay(1, { .regularWork = 480, .actualWork = 480 });
    // The offset is the working time from the data's start to this period, here the 480 minutes of
    // Monday.
    done.setOffset(480);
    done.setModified(true);
    data.insertItem(done, owner->calcCalendar());

    ASSERT_EQ(data.data().size(), 3);
    // Monday has no actual work, so it is cut to zero but stays in the list as a period.
    EXPECT_DOUBLE_EQ(data.data()[0].work(), 0);
    EXPECT_DOUBLE_EQ(data.data()[1].actualWork(), 480);
    // Monday's planned work is dropped, the rest moves behind the inserted day.
    EXPECT_DOUBLE_EQ(data.work(), 480 + 960);
    EXPECT_DOUBLE_EQ(data.actualWork(), 480);
    // The remaining 960 minutes move from Tuesday and Wednesday to Wednesday and Thursday.
    EXPECT_EQ(data.finish(), tpAt(3, 17));
    tpExpectConsistent(data);
}

// The source works on Tuesday and Thursday with Wednesday as a split. The target is cleared first
// because build() has already given it periods.
TEST(TimephasedSplits, MergingIntoEmptyDataTakesCopiesOfThePeriods)
{
    auto source = TestTimephasedOwner::make(tpAt(1, 8), 960, 960);
    PLTimephasedData& other = source->build();
    other.addSplitFromDate(tpAt(2, 0), tpAt(3, 0), source->calcCalendar());

    auto owner = TestTimephasedOwner::make(tpAt(1, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    data.clear();
    data.addAssignmentTimephasedData(&other);
    ASSERT_EQ(data.data().size(), other.data().size());
    EXPECT_DOUBLE_EQ(data.work(), other.work());
    EXPECT_EQ(data.splitDuration(), 480);

    // Changing the other distribution afterwards leaves this one as it was.
    other.removeAllSplits();
    // Emptying Tuesday changes a period's work in the source, so periods shared between the two
    // would show up in the totals here.
    other.setWork(0, tpAt(1, 0), tpAt(2, 0), PLTimelineUnitType::Day, source->calcCalendar());
    EXPECT_EQ(data.splitDuration(), 480);
    EXPECT_DOUBLE_EQ(data.work(), 960);
    EXPECT_TRUE(data.data()[1].isSplit());
    tpExpectConsistent(data);
}

// The source holds Monday at half rate and the target Tuesday and Wednesday. The periods do not
// overlap, so the work adds up to 240 + 960 and the finish stays on Wednesday.
TEST(TimephasedSplits, MergingIntoDataWithPeriodsInsertsThemAndTakesTheEarlierStart)
{
    auto source = TestTimephasedOwner::make(tpAt(0, 8), 480, 240);
    PLTimephasedData& other = source->build();
    auto owner = TestTimephasedOwner::make(tpAt(1, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    data.addAssignmentTimephasedData(&other);

    EXPECT_EQ(data.start(), tpAt(0, 8));
    EXPECT_DOUBLE_EQ(data.work(), 1200);
    EXPECT_EQ(data.finish(), tpAt(2, 17));
    tpExpectConsistent(data);
}

} // namespace
