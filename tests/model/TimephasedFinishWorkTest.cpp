/*
 * These tests run the opposite way from editing periods: the owner's fields change first, and the
 * matching entryDidChange call then makes the distribution follow. The order matters, since
 * build() fixes the periods from the old values and the notification reads the new ones. The first
 * group moves the finish, for owners whose work follows the calendar, for tasks whose work does
 * not, and for material quantities. The second group changes work, actual work or actual duration.
 * Several cases replace the built periods by hand to get uneven rates, and zero duration or zero
 * units must leave every number finite.
 */
#include "TimephasedEditChecks.h"
#include "foundation/PLTimescale.h"

#include <gtest/gtest.h>

namespace {

/// A task-like owner: work type, but its work does not follow the calendar.
class TaskOwner : public TestTimephasedOwner
{
public:
    static std::shared_ptr<TaskOwner> makeTask(PLDateTime start, PLDuration duration, double work)
    {
        auto owner = std::make_shared<TaskOwner>();
        owner->m_kind = PLTimephasedOwnerKind::Task;
        owner->m_start = start;
        owner->m_duration = duration;
        owner->m_work = work;
        // Work per working minute, for example 480 / 960 = 0.5. Without duration or without work
        // it falls back to 1.0, which avoids a division by zero and units of zero.
        owner->m_units = duration > 0 && work > 0 ? work / double(duration) : 1.0;
        // Has to come after start and duration are set, because the finish follows from them.
        owner->updateFinish();
        owner->m_completeThrough = start;
        return owner;
    }
    // With false, a moved finish keeps the work and changes the rate; the plain owner keeps the
    // rate and changes the work.
    bool shouldAdjustWork() const override { return false; }
};

// Changes the owner alone. The data keeps its old periods until the test calls
// entryDidChangeFinish() or entryDidChangeActualFinish(), which leaves room to set further owner
// fields in between.
void moveFinish(TestTimephasedOwner& owner, PLDuration duration)
{
    owner.m_duration = duration;
    owner.updateFinish();
}

// Finish

TEST(TimephasedFinish, LaterFinishStretchesTheLastPeriodAtItsRate)
{
    // Half a minute of work per working minute: 1200 / 2400 = 0.5. Stretched to 2880 minutes the
    // work becomes 1440, and the sixth working day is the Monday after the weekend, day 7.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 1200);
    PLTimephasedData& data = owner->build();
    moveFinish(*owner, 2880);
    data.entryDidChangeFinish();

    ASSERT_EQ(data.data().size(), 1);
    EXPECT_EQ(data.finish(), tpAt(7, 17));
    EXPECT_EQ(data.duration(), 2880);
    EXPECT_DOUBLE_EQ(data.work(), 1440);
    tpExpectConsistent(data);
}

TEST(TimephasedFinish, LaterFinishAfterAnEditedLastDayAppendsAPeriodAtTheUnits)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    // Tuesday becomes an edited period of its own with 120 minutes. Stretching it at its rate
    // would carry the edit into Wednesday, so the added day is a new period with the full 480.
    data.setWork(120, tpAt(1, 0), tpAt(2, 0), PLTimelineUnitType::Day, owner->calcCalendar());
    moveFinish(*owner, 1440);
    data.entryDidChangeFinish();

    ASSERT_EQ(data.data().size(), 3);
    EXPECT_DOUBLE_EQ(data.data()[1].work(), 120);
    EXPECT_EQ(data.data()[2].start(), tpAt(2, 8));
    EXPECT_DOUBLE_EQ(data.data()[2].work(), 480);
    EXPECT_DOUBLE_EQ(data.work(), 480 + 120 + 480);
    EXPECT_EQ(data.finish(), tpAt(2, 17));
    tpExpectConsistent(data);
}

TEST(TimephasedFinish, EarlierFinishDropsTrailingPeriodsAndCapsActualWork)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    owner->m_actualWork = 2000;
    PLTimephasedData& data = owner->build();
    // Progress divides the data into 2000 minutes done and 400 still open. The open period begins
    // on Friday, after the new finish on Wednesday, and is dropped.
    ASSERT_EQ(data.data().size(), 2);
    moveFinish(*owner, 1440);
    data.entryDidChangeFinish();

    ASSERT_EQ(data.data().size(), 1);
    EXPECT_EQ(data.finish(), tpAt(2, 17));
    EXPECT_DOUBLE_EQ(data.work(), 1440);
    // The done period itself is cut from 2000 to 1440 minutes, and its actual work has to shrink
    // with it, or more would be done than planned.
    EXPECT_DOUBLE_EQ(data.actualWork(), 1440);
    tpExpectConsistent(data);
}

TEST(TimephasedFinish, TaskSpreadsItsRemainingWorkFlat)
{
    auto owner = TaskOwner::makeTask(tpAt(0, 8), 960, 960);
    owner->m_actualWork = 480;
    PLTimephasedData& data = owner->build();
    moveFinish(*owner, 1440);
    data.entryDidChangeFinish();

    // Monday stays done; the remaining 480 minutes spread over Tuesday and Wednesday.
    EXPECT_DOUBLE_EQ(data.work(), 960);
    EXPECT_DOUBLE_EQ(data.actualWork(), 480);
    EXPECT_EQ(data.finish(), tpAt(2, 17));
    ASSERT_EQ(data.data().size(), 2);
    EXPECT_DOUBLE_EQ(data.data()[0].work(), 480);
    EXPECT_DOUBLE_EQ(data.data()[1].work(), 480);
    // The open work stays at 480 but now covers two days, so its rate drops from 1 to 0.5.
    EXPECT_EQ(data.data()[1].duration(), 960);
    tpExpectConsistent(data);
}

TEST(TimephasedFinish, TaskWithoutWorkCarriesItsDuration)
{
    auto owner = TaskOwner::makeTask(tpAt(0, 8), 960, 0);
    PLTimephasedData& data = owner->build();
    moveFinish(*owner, 1440);
    data.entryDidChangeFinish();
    // The owner has no work, so the data uses its working minutes as work, one for one; the total
    // therefore grows with the duration from 960 to 1440.
    EXPECT_DOUBLE_EQ(data.work(), 1440);
    EXPECT_EQ(data.duration(), 1440);
    tpExpectConsistent(data);
}

TEST(TimephasedFinish, QuantityPathRescalesPeriodsAndKeepsSplits)
{
    auto owner
        = TestTimephasedOwner::make(tpAt(0, 8), 2400, 100, PLTimephasedOwnerKind::Assignment, PLResourceType::Material);
    PLTimephasedData& data = owner->build();
    // Empties Wednesday and pushes the rest back, leaving 960 minutes, a split of 480 and then
    // 1440 minutes.
    data.addSplitFromDate(tpAt(2, 0), tpAt(3, 0), owner->calcCalendar());
    ASSERT_EQ(data.data().size(), 3);
    // Set before the finish is moved, because the owner's finish has to cover the split too: 4800
    // + 480 = 5280 minutes, the sum of the three periods.
    owner->m_splitDuration = 480;
    moveFinish(*owner, 4800);
    data.entryDidChangeFinish();

    ASSERT_EQ(data.data().size(), 3);
    // Doubling the duration from 2400 to 4800 doubles each working period, 960 to 1920 and 1440 to
    // 2880. The split keeps its length and the quantity stays at 100.
    EXPECT_EQ(data.data()[0].duration(), 1920);
    EXPECT_EQ(data.data()[1].duration(), 480);
    EXPECT_TRUE(data.data()[1].isSplit());
    EXPECT_EQ(data.data()[2].duration(), 2880);
    EXPECT_EQ(data.finish(), owner->m_finish);
    EXPECT_DOUBLE_EQ(data.work(), 100);
    tpExpectConsistent(data);

    // A single period takes the owner's work.
    auto single
        = TestTimephasedOwner::make(tpAt(0, 8), 480, 40, PLTimephasedOwnerKind::Assignment, PLResourceType::Material);
    PLTimephasedData& one = single->build();
    // Changed together with the finish, so a single notification has to bring both the longer span
    // and the new quantity into the data.
    single->m_work = 80;
    moveFinish(*single, 960);
    one.entryDidChangeFinish();
    EXPECT_DOUBLE_EQ(one.work(), 80);
    EXPECT_EQ(one.finish(), tpAt(1, 17));
}

TEST(TimephasedFinish, ActualFinishMakesEveryPeriodDone)
{
    // Work and material respond differently to a moved finish, so both have to end fully done.
    for (PLResourceType resourceType : { PLResourceType::Work, PLResourceType::Material }) {
        auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400, PLTimephasedOwnerKind::Assignment, resourceType);
        owner->m_actualWork = 600;
        PLTimephasedData& data = owner->build();
        moveFinish(*owner, 1920);
        // Set after the finish is moved and before the notification, so the owner already reports
        // all its work as done when the data reads it.
        owner->m_actualWork = owner->m_work;
        data.entryDidChangeActualFinish();

        SCOPED_TRACE(storedValue(resourceType));
        EXPECT_EQ(data.finish(), tpAt(3, 17));
        // Compared with the data's own total rather than a fixed number, since the shorter finish
        // may change the work of one resource type and not the other.
        EXPECT_DOUBLE_EQ(data.actualWork(), data.work());
        EXPECT_EQ(data.completeThrough(), data.finish());
        for (const auto& period : data.data())
            EXPECT_DOUBLE_EQ(period.actualWork(), period.work());
        tpExpectConsistent(data);
    }
}

TEST(TimephasedFinish, DataWithoutDurationIsRebuilt)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 0, 0);
    PLTimephasedData& data = owner->build();
    moveFinish(*owner, 480);
    // A distribution of zero length has no rate to stretch, so the new period must come from the
    // owner, which needs its work in place before the notification.
    owner->m_work = 480;
    data.entryDidChangeFinish();
    ASSERT_EQ(data.data().size(), 1);
    EXPECT_DOUBLE_EQ(data.work(), 480);
    EXPECT_EQ(data.finish(), tpAt(0, 17));
}

// Work

TEST(TimephasedWork, RaisedWorkIsSpreadOverThePeriodsNotStarted)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 720, 660);
    PLTimephasedData& data = owner->build();
    tpSetPeriods(data,
        { tpDay(0, { .regularWork = 480, .actualWork = 480 }),
            PLTimePhasedDataItem({ .start = tpAt(1, 8), .finish = tpAt(1, 10), .duration = 120, .regularWork = 120 }),
            PLTimePhasedDataItem(
                { .start = tpAt(1, 10), .finish = tpAt(1, 15), .duration = 120, .regularWork = 60 }) });
    // Raises the total of 660 by 60. Monday is done and gets nothing; the two open periods get 30
    // each, giving 150 and 90. Sharing in proportion to their work would give 160 and 80.
    owner->m_work = 720;
    data.entryDidChangeWork();

    ASSERT_EQ(data.data().size(), 3);
    EXPECT_DOUBLE_EQ(data.data()[0].work(), 480);
    EXPECT_DOUBLE_EQ(data.data()[1].work(), 150);
    EXPECT_DOUBLE_EQ(data.data()[2].work(), 90);
    EXPECT_DOUBLE_EQ(data.work(), 720);
    EXPECT_DOUBLE_EQ(data.actualWork(), 480);
    tpExpectConsistent(data);
}

TEST(TimephasedWork, RoundedSharesKeepTheTotal)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440);
    PLTimephasedData& data = owner->build();
    tpSetPeriods(
        data, { tpDay(0, { .regularWork = 480 }), tpDay(1, { .regularWork = 240 }), tpDay(2, { .regularWork = 480 }) });
    // The periods hold 1200, and the extra 100 does not divide into three whole shares. Rounding
    // each one alone could lose a minute, so the difference has to be settled within the periods.
    owner->m_work = 1300;
    data.entryDidChangeWork();
    EXPECT_DOUBLE_EQ(data.work(), 1300);
    for (const auto& period : data.data())
        EXPECT_EQ(period.regularWork(), std::round(period.regularWork()));
    tpExpectConsistent(data);
}

TEST(TimephasedWork, WhenEveryPeriodIsDoneTheLastTakesTheDifference)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
    owner->m_actualWork = 480;
    PLTimephasedData& data = owner->build();
    // No open period is left to take the extra 60 minutes, so the last one grows although it was
    // done, and 60 of its 540 minutes become open again.
    owner->m_work = 540;
    data.entryDidChangeWork();
    EXPECT_DOUBLE_EQ(data.work(), 540);
    EXPECT_DOUBLE_EQ(data.actualWork(), 480);
    tpExpectConsistent(data);
}

TEST(TimephasedWork, WorkLoweredToTheActualWorkMarksEverythingDone)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440);
    owner->m_actualWork = 600;
    PLTimephasedData& data = owner->build();
    // Equal to the work already done, so the 840 open minutes have to go, and no period may keep
    // planned work beyond its actual work.
    owner->m_work = 600;
    data.entryDidChangeWork();
    EXPECT_DOUBLE_EQ(data.work(), 600);
    EXPECT_DOUBLE_EQ(data.actualWork(), 600);
    for (const auto& period : data.data())
        EXPECT_DOUBLE_EQ(period.actualWork(), period.work());
    tpExpectConsistent(data);
}

TEST(TimephasedWork, WorkChangeWithoutDurationChangesNothing)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 0, 60);
    PLTimephasedData& data = owner->build();
    // The case depends on a zero duration, which offers no time to spread work over. The data then
    // keeps its 60 minutes even though the owner asks for 120.
    ASSERT_EQ(data.duration(), 0);
    owner->m_work = 120;
    data.entryDidChangeWork();
    EXPECT_TRUE(tpAllFinite(data));
    EXPECT_DOUBLE_EQ(data.work(), 60);
}

TEST(TimephasedWork, ActualDurationOfATaskWithoutWork)
{
    auto owner = TaskOwner::makeTask(tpAt(0, 8), 960, 0);
    PLTimephasedData& data = owner->build();
    // Without work, time done stands for work done: 600 minutes are all of Monday plus 120 on
    // Tuesday, which ends at 10:00.
    owner->m_actualDuration = 600;
    data.entryDidChangeActualDuration();
    EXPECT_DOUBLE_EQ(data.actualWork(), 600);
    EXPECT_DOUBLE_EQ(data.work(), 960);
    EXPECT_EQ(data.completeThrough(), tpAt(1, 10));
    tpExpectConsistent(data);
}

TEST(TimephasedWork, ActualWorkCleared)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    owner->m_actualWork = 1200;
    owner->m_overtimeWork = 240;
    PLTimephasedData& data = owner->build();
    owner->m_actualWork = 0;
    data.entryDidChangeActualWork();
    EXPECT_DOUBLE_EQ(data.actualWork(), 0);
    EXPECT_DOUBLE_EQ(data.actualOvertimeWork(), 0);
    // Clearing progress empties the actual overtime but leaves the planned overtime and the total
    // work as they were.
    EXPECT_DOUBLE_EQ(data.overtimeWork(), 240);
    EXPECT_DOUBLE_EQ(data.work(), 2400);
    EXPECT_EQ(data.completeThrough(), data.start());
    tpExpectConsistent(data);
}

TEST(TimephasedWork, ActualWorkLoweredIntoADonePeriod)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    owner->m_actualWork = 1440;
    PLTimephasedData& data = owner->build();
    owner->m_actualWork = 720;
    data.entryDidChangeActualWork();

    EXPECT_DOUBLE_EQ(data.actualWork(), 720);
    EXPECT_DOUBLE_EQ(data.work(), 2400);
    EXPECT_EQ(data.duration(), 2400);
    // Of the 720 minutes, Monday takes 480 and Tuesday morning 240, so progress ends at noon. The
    // 720 no longer done return as planned work, which keeps duration and finish.
    EXPECT_EQ(data.completeThrough(), tpAt(1, 12));
    EXPECT_EQ(data.finish(), tpAt(4, 17));
    tpExpectConsistent(data);
}

TEST(TimephasedWork, ActualWorkLoweredWithoutUnitsChangesNothing)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    owner->m_actualWork = 1440;
    PLTimephasedData& data = owner->build();
    // Cleared after build() so that the data already has valid progress. The lowering is then
    // skipped as a whole, and the data stays at 1440 although the owner says 720.
    owner->m_units = 0;
    owner->m_actualWork = 720;
    data.entryDidChangeActualWork();
    EXPECT_TRUE(tpAllFinite(data));
    EXPECT_DOUBLE_EQ(data.actualWork(), 1440);
    EXPECT_DOUBLE_EQ(data.work(), 2400);
}

TEST(TimephasedWork, ActualWorkRaisedFillsPeriodsInOrder)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440);
    PLTimephasedData& data = owner->build();
    tpSetPeriods(
        data, { tpDay(0, { .regularWork = 480 }), tpDay(1, { .regularWork = 240 }), tpDay(2, { .regularWork = 480 }) });
    // Matches the owner to the hand-built periods, 480 + 240 + 480, in place of the 1440 it was
    // made with.
    owner->m_work = 1200;
    owner->m_actualWork = 600;
    data.entryDidChangeActualWork();

    EXPECT_DOUBLE_EQ(data.actualWork(), 600);
    EXPECT_DOUBLE_EQ(data.work(), 1200);
    EXPECT_DOUBLE_EQ(data.data()[0].actualWork(), 480);
    // Monday takes 480 of the 600 and Tuesday the other 120, so Wednesday stays untouched. It is
    // read through last() because a partly done Tuesday may be held as two periods.
    EXPECT_DOUBLE_EQ(data.data().last().actualWork(), 0);
    tpExpectConsistent(data);
}

} // namespace

namespace {

// A contoured distribution done through its second day, at half a day's work on the first: lowered to 360 min
// done, the second day keeps 120 min done over the two hours its rate needs (not the span the units give,
// which left none, and 120 min of work over no time).
TEST(TimephasedWork, ActualWorkLoweredIntoAPeriodAtAnotherRateKeepsItsRate)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 720);
    PLTimephasedData& data = owner->build();
    tpSetPeriods(data,
        { tpDay(0, { .regularWork = 240, .actualWork = 240 }), tpDay(1, { .regularWork = 480, .actualWork = 480 }) });
    // The first notification repeats the 720 minutes the periods already hold, and the assertion
    // confirms that starting point before the real change to 360.
    owner->m_actualWork = 720;
    data.entryDidChangeActualWork();
    ASSERT_DOUBLE_EQ(data.actualWork(), 720);
    owner->m_actualWork = 360;
    data.entryDidChangeActualWork();

    EXPECT_DOUBLE_EQ(data.actualWork(), 360);
    EXPECT_DOUBLE_EQ(data.work(), 720);
    // Monday's 240 minutes stay done. The other 120 run at Tuesday's rate of 480 / 480 = 1, which
    // takes two hours from 8:00.
    EXPECT_EQ(data.completeThrough(), tpAt(1, 10));
    for (const PLTimePhasedDataItem& period : data.data()) {
        SCOPED_TRACE(period.start());
        // Work over no time would have no finite rate, and the totals alone would not reveal it,
        // so each period is checked.
        EXPECT_FALSE(period.work() > 0 && period.duration() == 0);
    }
    tpExpectConsistent(data);
}

} // namespace
