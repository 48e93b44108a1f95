/*
 * Checks how a change to an owner's overtime or actual overtime is spread over its periods. A test
 * builds the data first, then sets the new amount on the owner and calls the matching
 * entryDidChange method, which has to bring the periods in line with it. Overtime is part of the
 * work but takes no duration, so planned overtime turns regular work into overtime and shortens
 * what remains. Where the amount exceeds the work that can hold it, the excess still has to go
 * somewhere, and several tests follow where. Every scenario ends with the shared consistency
 * check.
 */
#include "TimephasedEditChecks.h"

#include <gtest/gtest.h>

namespace {

// Overtime work

TEST(TimephasedOvertime, NotStartedOvertimeShortensTheDuration)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
    PLTimephasedData& data = owner->build();
    // Set after the build, so that the periods still hold no overtime and the call has a
    // difference to work off.
    owner->m_overtimeWork = 120;
    data.entryDidChangeOvertimeWork();

    ASSERT_EQ(data.data().size(), 1);
    // The work stays 480, of which 120 is now overtime. The other 360 regular minutes need 360
    // minutes of duration: four hours up to noon and two from 13:00, so the day ends at 15:00.
    EXPECT_EQ(data.duration(), 360);
    EXPECT_DOUBLE_EQ(data.regularWork(), 360);
    EXPECT_DOUBLE_EQ(data.overtimeWork(), 120);
    EXPECT_DOUBLE_EQ(data.work(), 480);
    EXPECT_EQ(data.finish(), tpAt(0, 15));
    tpExpectConsistent(data);

    // Lowered again: the last period is lengthened by the minutes the regular work needs.
    owner->m_overtimeWork = 0;
    data.entryDidChangeOvertimeWork();
    EXPECT_EQ(data.duration(), 480);
    EXPECT_DOUBLE_EQ(data.regularWork(), 480);
    EXPECT_DOUBLE_EQ(data.overtimeWork(), 0);
    EXPECT_EQ(data.finish(), tpAt(0, 17));
    tpExpectConsistent(data);
}

TEST(TimephasedOvertime, OvertimeOfAllTheWorkLeavesAZeroDurationPeriod)
{
    // The first amount equals the whole work, the second exceeds it by 120. Both must end in the
    // same shape, but the larger one raises the total work to 600.
    for (double overtime : { 480.0, 600.0 }) {
        auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
        PLTimephasedData& data = owner->build();
        // The split makes three periods, so the test also shows that the split and the second
        // working part disappear once no regular work needs time.
        data.addSplitFromDate(tpAt(0, 10), tpAt(0, 12), owner->calcCalendar());
        ASSERT_EQ(data.data().size(), 3);
        owner->m_overtimeWork = overtime;
        data.entryDidChangeOvertimeWork();
        ASSERT_EQ(data.data().size(), 1) << overtime;
        EXPECT_EQ(data.duration(), 0);
        EXPECT_DOUBLE_EQ(data.regularWork(), 0);
        EXPECT_DOUBLE_EQ(data.overtimeWork(), overtime);
        EXPECT_DOUBLE_EQ(data.work(), overtime);
        // No duration is left, so the data finishes at the moment it starts.
        EXPECT_EQ(data.finish(), data.start());
        tpExpectConsistent(data);
    }
}

TEST(TimephasedOvertime, SplitsAreNeitherCutNorGivenOvertime)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    // Midnight to midnight covers Wednesday's working time, a split of 480 minutes.
    data.addSplitFromDate(tpAt(2, 0), tpAt(3, 0), owner->calcCalendar());
    owner->m_overtimeWork = 240;
    data.entryDidChangeOvertimeWork();

    EXPECT_EQ(data.splitDuration(), 480);
    for (const auto& period : data.data()) {
        if (period.isSplit()) {
            EXPECT_DOUBLE_EQ(period.work(), 0);
        }
    }
    EXPECT_DOUBLE_EQ(data.work(), 2400);
    EXPECT_DOUBLE_EQ(data.overtimeWork(), 240);
    // The regular work falls to 2400 - 240 = 2160 and the duration with it; the split keeps its
    // 480 minutes and is not counted here.
    EXPECT_EQ(data.duration(), 2160);
    tpExpectConsistent(data);
}

TEST(TimephasedOvertime, WhollyDoneSpreadsOvertimeAndActualOvertime)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    owner->m_actualWork = 960;
    PLTimephasedData& data = owner->build();
    owner->m_overtimeWork = 120;
    data.entryDidChangeOvertimeWork();
    EXPECT_DOUBLE_EQ(data.work(), 960);
    EXPECT_DOUBLE_EQ(data.actualWork(), 960);
    EXPECT_DOUBLE_EQ(data.overtimeWork(), 120);
    // With no work remaining, the new overtime can only lie in done work, so planned and actual
    // overtime rise together while the total and the actual work stay 960.
    EXPECT_DOUBLE_EQ(data.actualOvertimeWork(), 120);
    tpExpectConsistent(data);

    // A period whose share reaches its work becomes pure overtime, actual work included.
    auto small = TestTimephasedOwner::make(tpAt(0, 8), 480, 60);
    small->m_actualWork = 60;
    PLTimephasedData& pure = small->build();
    small->m_overtimeWork = 90;
    pure.entryDidChangeOvertimeWork();
    EXPECT_DOUBLE_EQ(pure.regularWork(), 0);
    EXPECT_DOUBLE_EQ(pure.overtimeWork(), 90);
    EXPECT_DOUBLE_EQ(pure.actualWork(), 90);
    tpExpectConsistent(pure);
}

TEST(TimephasedOvertime, PartDoneSpreadsOvertimeOverTheRemainingWork)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    owner->m_actualWork = 480;
    PLTimephasedData& data = owner->build();
    owner->m_overtimeWork = 120;
    data.entryDidChangeOvertimeWork();

    EXPECT_DOUBLE_EQ(data.work(), 960);
    EXPECT_DOUBLE_EQ(data.overtimeWork(), 120);
    EXPECT_DOUBLE_EQ(data.actualWork(), 480);
    // Monday's 480 done minutes are not touched. Tuesday's 480 become 360 regular and 120
    // overtime, which gives 480 + 360 = 840 and a finish at 15:00.
    EXPECT_EQ(data.duration(), 840);
    EXPECT_EQ(data.finish(), tpAt(1, 15));
    tpExpectConsistent(data);
}

TEST(TimephasedOvertime, PartDoneExcessBecomesActualOvertimeInANewPeriod)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    owner->m_actualWork = 480;
    PLTimephasedData& data = owner->build();
    owner->m_overtimeWork = 600;
    data.entryDidChangeOvertimeWork();

    // The remaining 480 minutes become overtime; the 120 they cannot hold count as done overtime.
    EXPECT_DOUBLE_EQ(data.work(), 960);
    // Planned overtime ends at 480, not at the 600 asked for, because that is all the remaining
    // work can hold. The total stays 960: Monday's 480 regular and 480 of overtime.
    EXPECT_DOUBLE_EQ(data.overtimeWork(), 480);
    EXPECT_DOUBLE_EQ(data.actualOvertimeWork(), 120);
    EXPECT_DOUBLE_EQ(data.actualWork(), 600);
    EXPECT_DOUBLE_EQ(data.data().first().actualWork(), 480);
    // Only Monday's regular work still takes time.
    EXPECT_EQ(data.duration(), 480);
    tpExpectConsistent(data);
}

// Actual overtime work

TEST(TimephasedActualOvertime, ClearedKeepsThePlannedOvertime)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    // The periods hold 60 minutes of done overtime while the owner is set to 0 below; that
    // difference is what the call removes.
    tpSetPeriods(data,
        { tpDay(0, { .regularWork = 420, .overtimeWork = 60, .actualWork = 480, .actualOvertimeWork = 60 }),
            tpDay(1, { .regularWork = 420, .overtimeWork = 60 }) });
    owner->m_actualOvertimeWork = 0;
    data.entryDidChangeActualOvertimeWork();
    EXPECT_DOUBLE_EQ(data.actualOvertimeWork(), 0);
    // Monday's actual work loses just the overtime part, 480 - 60 = 420. Its 60 planned minutes
    // stay and become open again, so the planned overtime is still 60 + 60 = 120.
    EXPECT_DOUBLE_EQ(data.actualWork(), 420);
    EXPECT_DOUBLE_EQ(data.overtimeWork(), 120);
    EXPECT_DOUBLE_EQ(data.work(), 960);
    tpExpectConsistent(data);
}

TEST(TimephasedActualOvertime, BeyondTheWholeWork)
{
    // Part done: Monday turns into done overtime, Tuesday takes the rest, later periods go.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440);
    owner->m_actualWork = 480;
    PLTimephasedData& data = owner->build();
    // More than the 1440 minutes of the whole work, so the total has to grow along with the actual
    // work.
    owner->m_actualOvertimeWork = 1600;
    data.entryDidChangeActualOvertimeWork();
    EXPECT_DOUBLE_EQ(data.actualOvertimeWork(), 1600);
    EXPECT_DOUBLE_EQ(data.actualWork(), 1600);
    EXPECT_DOUBLE_EQ(data.overtimeWork(), 1600);
    EXPECT_DOUBLE_EQ(data.data().first().actualWork(), 480);
    // Monday accounts for 480 of the 1600 and the second period for the other 1120; nothing
    // remains for a third.
    ASSERT_EQ(data.data().size(), 2);
    tpExpectConsistent(data);

    // Wholly done: the done work keeps counting and a new period takes the rest.
    auto done = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
    done->m_actualWork = 480;
    PLTimephasedData& whole = done->build();
    done->m_actualOvertimeWork = 600;
    whole.entryDidChangeActualOvertimeWork();
    EXPECT_DOUBLE_EQ(whole.data().first().actualWork(), 480);
    // The 480 done minutes count as overtime now, and the new period holds the missing 120.
    EXPECT_DOUBLE_EQ(whole.actualWork(), 600);
    EXPECT_DOUBLE_EQ(whole.actualOvertimeWork(), 600);
    EXPECT_DOUBLE_EQ(whole.work(), 600);
    tpExpectConsistent(whole);
}

TEST(TimephasedActualOvertime, LoweredInsideADonePeriodSplitsIt)
{
    // 960 minutes of work fit into 840 of duration because 120 of them are overtime; the units of
    // 1.0 below are the rate of the regular work.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 840, 960);
    owner->m_units = 1.0;
    PLTimephasedData& data = owner->build();
    tpSetPeriods(data,
        { PLTimePhasedDataItem({ .start = tpAt(0, 8),
              .finish = tpAt(0, 15),
              .duration = 360,
              .regularWork = 360,
              .overtimeWork = 120,
              .actualWork = 480,
              .actualOvertimeWork = 120 }),
            PLTimePhasedDataItem(
                { .start = tpAt(0, 15), .finish = tpAt(1, 15), .duration = 480, .regularWork = 480 }) });
    // Half of the 120 done minutes, so the new amount falls within the first period and not on its
    // border.
    owner->m_actualOvertimeWork = 60;
    data.entryDidChangeActualOvertimeWork();

    EXPECT_DOUBLE_EQ(data.actualOvertimeWork(), 60);
    // Actual work drops by the 60 minutes taken back, from 480 to 420, while the planned overtime
    // and the total stay.
    EXPECT_DOUBLE_EQ(data.actualWork(), 420);
    EXPECT_DOUBLE_EQ(data.overtimeWork(), 120);
    EXPECT_DOUBLE_EQ(data.work(), 960);
    ASSERT_GE(data.data().size(), 3);
    EXPECT_DOUBLE_EQ(data.data()[0].actualOvertimeWork(), 60);
    // The second part is done as well but holds no done overtime. It has to equal its work
    // exactly, since an unfinished period in front of later work would break the order of done
    // before open.
    EXPECT_DOUBLE_EQ(data.data()[1].actualOvertimeWork(), 0);
    EXPECT_DOUBLE_EQ(data.data()[1].actualWork(), data.data()[1].work());
    tpExpectConsistent(data);
}

TEST(TimephasedActualOvertime, RaisedWithinThePlannedOvertime)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    tpSetPeriods(data,
        { tpDay(0, { .regularWork = 480, .actualWork = 480 }), tpDay(1, { .regularWork = 240, .overtimeWork = 240 }) });
    // Less than the 240 minutes planned for Tuesday, so planned overtime is turned into done
    // overtime and none is added.
    owner->m_actualOvertimeWork = 60;
    data.entryDidChangeActualOvertimeWork();

    EXPECT_DOUBLE_EQ(data.actualOvertimeWork(), 60);
    EXPECT_DOUBLE_EQ(data.actualWork(), 540);
    EXPECT_DOUBLE_EQ(data.overtimeWork(), 240);
    // Tuesday's period gives up the 60 minutes that are now done, 240 - 60 = 180. The total of 240
    // shows that they moved to another period and were not lost.
    EXPECT_DOUBLE_EQ(data.data()[1].overtimeWork(), 180);
    tpExpectConsistent(data);
}

TEST(TimephasedActualOvertime, RaisedOnDataWithoutPlannedOvertime)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    owner->m_actualWork = 480;
    PLTimephasedData& data = owner->build();
    owner->m_actualOvertimeWork = 120;
    data.entryDidChangeActualOvertimeWork();

    // The done day grows by the overtime; the work not started shrinks by as much and ends earlier.
    EXPECT_DOUBLE_EQ(data.work(), 960);
    // 480 done before plus 120 of overtime. With the total held at 960, the open work is 480 - 120
    // = 360, which on Tuesday lasts until 15:00.
    EXPECT_DOUBLE_EQ(data.actualWork(), 600);
    EXPECT_DOUBLE_EQ(data.actualOvertimeWork(), 120);
    EXPECT_DOUBLE_EQ(data.data().last().work(), 360);
    EXPECT_EQ(data.finish(), tpAt(1, 15));
    tpExpectConsistent(data);
}

TEST(TimephasedActualOvertime, RaisedBeyondThePlannedOvertimeFillsPeriodsNotStarted)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    tpSetPeriods(data, { tpDay(0, { .regularWork = 460, .overtimeWork = 20 }), tpDay(1, { .regularWork = 480 }) });
    // Only 20 minutes of overtime are planned, so the other 80 have to come out of regular work,
    // and the planned amount rises to 100 with the actual one.
    owner->m_actualOvertimeWork = 100;
    data.entryDidChangeActualOvertimeWork();

    EXPECT_DOUBLE_EQ(data.actualOvertimeWork(), 100);
    EXPECT_DOUBLE_EQ(data.overtimeWork(), 100);
    // No period may take more done overtime than it has work, however the 100 minutes are divided
    // between them.
    for (const auto& period : data.data())
        EXPECT_LE(period.actualOvertimeWork(), period.work());
    // Catches an infinity or NaN, which a rate taken over zero work or zero duration would bring
    // in.
    EXPECT_TRUE(tpAllFinite(data));
    tpExpectConsistent(data);
}

} // namespace
