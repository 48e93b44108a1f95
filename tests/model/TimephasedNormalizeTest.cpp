/*
 * Checks two ways of bringing a list of periods into order, and the move of a whole distribution
 * to a new start. Normalizing drops empty periods, merges neighbours of equal rate and lays the
 * rest back to back, but leaves the totals of the data alone. Filling holes goes by the offsets
 * instead: it closes the gaps, clears the edit marks and brings finish and work up to date. The
 * tests replace the periods with setData first and then make the one call they examine, so a
 * period's offset matters only where a test sets it.
 */
#include "TimephasedTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh owner of three working days, 1440 minutes, with 720 minutes of work at
// half units. The data belongs to that owner, so a test reaches both through the one shared
// pointer.
class TimephasedNormalize : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 720);
        owner->m_units = 0.5;
        // Together with the units this fixes what a filler holds: 480 minutes give 240 of regular
        // work and 24 of overtime.
        owner->m_overtimeRatio = 0.1;
        owner->build();
    }
    PLTimephasedData& data() { return *owner->data; }

    std::shared_ptr<TestTimephasedOwner> owner;
};

TEST_F(TimephasedNormalize, OnlyEmptyPeriodsLeaveOneOfNothingOnAnAssignmentAndNoneElsewhere)
{
    // An assignment keeps the shape of nothing it had (a distribution without periods gains none either); a
    // baseline without periods is one never saved.
    const struct
    {
        PLTimephasedOwnerKind kind;
        qsizetype periods;
    } cases[] = { { PLTimephasedOwnerKind::Assignment, 1 }, { PLTimephasedOwnerKind::Baseline, 0 },
        { PLTimephasedOwnerKind::Task, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const auto empty = TestTimephasedOwner::make(tpAt(0, 8), 0, 0, c.kind);
        empty->build();
        PLTimephasedData& periods = *empty->data;
        // Both periods have neither duration nor work, and they start off the owner's 8:00, the
        // first with a stray offset. A survivor therefore has to be reset to the owner's start and
        // offset 0, not merely kept.
        periods.setData({ PLTimePhasedDataItem({ .start = tpAt(0, 9), .finish = tpAt(0, 9), .offset = 5 }),
            PLTimePhasedDataItem({ .start = tpAt(0, 10), .finish = tpAt(0, 10) }) });
        periods.normalizeData();
        ASSERT_EQ(periods.data().size(), c.periods);
        if (c.periods == 1) {
            EXPECT_EQ(periods.data()[0].start(), tpAt(0, 8));
            EXPECT_EQ(periods.data()[0].finish(), tpAt(0, 8));
            EXPECT_EQ(periods.data()[0].offset(), 0);
        }
    }
}

TEST_F(TimephasedNormalize, MergesEqualRatesButNeverAnEdit)
{
    PLTimePhasedDataItem edited = tpDay(2, { .regularWork = 240 });
    edited.setModified(true);
    data().setData({ tpDay(0, { .regularWork = 240, .overtimeWork = 24 }),
        tpDay(1, { .regularWork = 240, .overtimeWork = 24 }), edited });
    data().normalizeData();
    ASSERT_EQ(data().data().size(), 2);
    const PLTimePhasedDataItem& merged = data().data()[0];
    EXPECT_EQ(merged.duration(), 960);
    EXPECT_DOUBLE_EQ(merged.regularWork(), 480);
    EXPECT_DOUBLE_EQ(merged.overtimeWork(), 48);
    EXPECT_EQ(merged.finish(), tpAt(1, 17));
    // Cumulative work runs to the end of the period and includes overtime: 480 + 48 = 528, and the
    // edited day's 240 bring it to 768.
    EXPECT_DOUBLE_EQ(merged.cummulativeWork(), 528);
    EXPECT_TRUE(data().data()[1].modified());
    EXPECT_EQ(data().data()[1].offset(), 960);
    EXPECT_DOUBLE_EQ(data().data()[1].cummulativeWork(), 768);
}

// A period cut in two at a complete-through leaves two parts whose rates differ in their last bits (legacy/sample.mpp:
// 941.98555956678706 min over 1,883 cut after 40); made undone again, they are one period with the whole work as it
// was. Rates that differ by more than that stay apart.
TEST_F(TimephasedNormalize, MergesThePartsOfAPeriodCutInTwoBackIntoIt)
{
    const struct
    {
        // The first pair adds up to the whole work at rates equal but for rounding; in the second
        // pair the rates differ by about 0.0000026 minutes per minute, which is already too much
        // to merge.
        double firstWork;
        double secondWork;
        qsizetype periods;
    } cases[] = { { 20.010314595152124, 921.97524497163499, 1 }, { 20.010314595152124, 921.98, 2 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondWork);
        data().setData({ PLTimePhasedDataItem({ .start = tpAt(0, 8), .duration = 40, .regularWork = c.firstWork }),
            PLTimePhasedDataItem(
                { .start = tpAt(0, 8, 40), .offset = 40, .duration = 1843, .regularWork = c.secondWork }) });
        // Makes sure the case tests something: if the two quotients were the same double, an exact
        // comparison would merge them as well.
        ASSERT_NE(c.firstWork / 40, c.secondWork / 1843);
        data().normalizeData();
        ASSERT_EQ(data().data().size(), c.periods);
        if (c.periods == 1) {
            EXPECT_EQ(data().data()[0].duration(), 1883);
            // Compared exactly, not within a few units in the last place, because the merged work
            // has to be the very number the period had before the cut.
            EXPECT_EQ(data().data()[0].regularWork(), 941.98555956678706);
        }
    }
}

TEST_F(TimephasedNormalize, LaysPeriodsBackToBackFromTheStart)
{
    // A gap on Tuesday and an empty period: the Wednesday period moves up to Tuesday.
    data().setData({ tpDay(0, { .regularWork = 480 }),
        PLTimePhasedDataItem({ .start = tpAt(1, 10), .finish = tpAt(1, 10) }), tpDay(2, { .regularWork = 240 }) });
    data().normalizeData();
    ASSERT_EQ(data().data().size(), 2);
    EXPECT_EQ(data().data()[1].start(), tpAt(1, 8));
    EXPECT_EQ(data().data()[1].finish(), tpAt(1, 17));
    // The offset adds up the durations before the period, here only Monday's 480; the gap leaves
    // no trace in it.
    EXPECT_EQ(data().data()[1].offset(), 480);
    // The totals and dates of the data are left to the caller.
    EXPECT_EQ(data().finish(), tpAt(2, 17));
}

TEST_F(TimephasedNormalize, ZeroDurationWithWorkStaysWithoutMovingTheOffset)
{
    // The middle period has no duration either, but its 30 minutes of work would be lost if it
    // were dropped like an empty one.
    data().setData({ tpDay(0, { .regularWork = 480 }),
        PLTimePhasedDataItem({ .start = tpAt(0, 17), .finish = tpAt(0, 17), .regularWork = 30 }),
        tpDay(1, { .regularWork = 240 }) });
    data().normalizeData();
    ASSERT_EQ(data().data().size(), 3);
    EXPECT_EQ(data().data()[1].duration(), 0);
    EXPECT_DOUBLE_EQ(data().data()[1].work(), 30);
    EXPECT_EQ(data().data()[1].offset(), 480);
    // The same offset as the period before it, since that one adds 0 minutes; only the cumulative
    // work grows, to 480 + 30 + 240 = 750.
    EXPECT_EQ(data().data()[2].offset(), 480);
    EXPECT_EQ(data().data()[2].start(), tpAt(1, 8));
    EXPECT_DOUBLE_EQ(data().data()[2].cummulativeWork(), 750);
}

TEST_F(TimephasedNormalize, FillsAHoleAtTheStartWithTheOwnersUnits)
{
    PLTimePhasedDataItem wednesday = tpDay(1, { .regularWork = 480 });
    // With nothing in front of it, an offset of 480 leaves a hole of one day at the start.
    wednesday.setOffset(480);
    data().setData({ wednesday });
    data().fillHolesAndUpdateSummariesWithCalendar(owner->calcCalendar());
    ASSERT_EQ(data().data().size(), 2);
    const PLTimePhasedDataItem& filler = data().data()[0];
    EXPECT_EQ(filler.start(), tpAt(0, 8));
    EXPECT_EQ(filler.finish(), tpAt(0, 17));
    EXPECT_EQ(filler.duration(), 480);
    // 480 minutes at the owner's 0.5 units, plus a tenth of that as overtime. The filled day then
    // counts in the total: 240 + 24 + 480 = 744.
    EXPECT_DOUBLE_EQ(filler.regularWork(), 240);
    EXPECT_DOUBLE_EQ(filler.overtimeWork(), 24);
    EXPECT_FALSE(filler.modified());
    EXPECT_EQ(data().finish(), tpAt(1, 17));
    EXPECT_DOUBLE_EQ(data().work(), 744);
}

TEST_F(TimephasedNormalize, AHoleBetweenEqualRatesStretchesTheEarlierPeriod)
{
    PLTimePhasedDataItem monday = tpDay(0, { .regularWork = 240 });
    PLTimePhasedDataItem wednesday = tpDay(2, { .regularWork = 240 });
    // Monday ends at offset 480, so the hole is the 480 minutes up to here. No period lies in it,
    // and both neighbours run at 240 / 480 = 0.5.
    wednesday.setOffset(960);
    data().setData({ monday, wednesday });
    data().fillHolesAndUpdateSummariesWithCalendar(owner->calcCalendar());
    ASSERT_EQ(data().data().size(), 1);
    EXPECT_EQ(data().data()[0].duration(), 1440);
    // Three days at the common rate: 240 for Monday, 240 for the hole and 240 for Wednesday.
    EXPECT_DOUBLE_EQ(data().data()[0].regularWork(), 720);
    EXPECT_FALSE(data().data()[0].modified());
    EXPECT_EQ(data().finish(), tpAt(2, 17));
    EXPECT_EQ(data().duration(), 1440);
}

TEST_F(TimephasedNormalize, WithoutHolesOnlyTheEditMarksGo)
{
    PLTimePhasedDataItem edited = tpDay(0, { .regularWork = 100 });
    edited.setModified(true);
    PLTimePhasedDataItem tuesday = tpDay(1, { .regularWork = 240 });
    tuesday.setOffset(480);
    PLTimePhasedDataItem wednesday = tpDay(2, { .regularWork = 240 });
    wednesday.setOffset(960);
    // The offsets 0, 480 and 960 join without a gap, so nothing is filled in and no work is added.
    data().setData({ edited, tuesday, wednesday });
    data().setWorkContour(PLWorkContour::Custom);
    data().fillHolesAndUpdateSummariesWithCalendar(owner->calcCalendar());
    // Monday stays apart because its rate differs, 100 against 240 in a day; the two equal days
    // after it become one period of 960 minutes. The work remains 100 + 240 + 240 = 580.
    ASSERT_EQ(data().data().size(), 2);
    EXPECT_FALSE(data().data()[0].modified());
    EXPECT_DOUBLE_EQ(data().data()[0].work(), 100);
    EXPECT_EQ(data().data()[1].duration(), 960);
    EXPECT_DOUBLE_EQ(data().work(), 580);
    // The custom contour set above does not outlast the call.
    EXPECT_EQ(data().workContour(), PLWorkContour::Flat);
}

TEST_F(TimephasedNormalize, FillingNothingMirrorsTheOwner)
{
    data().setData({});
    data().fillHolesAndUpdateSummariesWithCalendar(owner->calcCalendar());
    EXPECT_TRUE(data().data().isEmpty());
    // Without periods there is nothing to add up, so finish and work come from the owner; its 720
    // minutes show although the list stays empty.
    EXPECT_EQ(data().finish(), owner->m_finish);
    EXPECT_DOUBLE_EQ(data().work(), 720);
}

TEST(TimephasedLayout, StartDidChangeMovesPeriodsAndKeepsTheirLengths)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 480);
    PLTimephasedData& data = owner->build();
    // Work, a split and a period without work: the move has to go by duration alone, as two of the
    // three hold no work to measure by.
    data.setData({ tpDay(0, { .regularWork = 480 }), tpSplit(tpAt(1, 8), tpAt(1, 12), 240),
        PLTimePhasedDataItem({ .start = tpAt(1, 13), .finish = tpAt(1, 17), .duration = 240 }) });
    // The summaries are brought in line with the replaced periods before the start moves.
    data.updateSummaries();
    data.setStart(tpAt(2, 10));
    data.startDidChange();
    EXPECT_EQ(data.data()[0].start(), tpAt(2, 10));
    // From Wednesday 10:00 only 360 working minutes are left in the day, as noon to 13:00 does not
    // count; the other 120 of the 480 run to Thursday 10:00.
    EXPECT_EQ(data.data()[0].finish(), tpAt(3, 10));
    EXPECT_EQ(data.data()[1].start(), tpAt(3, 10));
    // The 240 minutes of the split are laid out like work: two hours before noon and two after
    // 13:00.
    EXPECT_EQ(data.data()[1].finish(), tpAt(3, 15));
    EXPECT_EQ(data.data()[2].start(), tpAt(3, 15));
    EXPECT_EQ(data.finish(), tpAt(4, 10));
    // Nothing is done, so complete-through follows the new start.
    EXPECT_EQ(data.completeThrough(), tpAt(2, 10));
}

} // namespace
