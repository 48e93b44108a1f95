#include "TimephasedEditChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// An edited period of a whole working day (day 0 = Monday), offset from the data's Monday start.
PLTimePhasedDataItem editedDay(int64_t day, double regular, double actual = 0)
{
    PLTimePhasedDataItem item({ .start = tpAt(day, 8),
        .finish = tpAt(day, 17),
        .duration = 480,
        .regularWork = regular,
        .actualWork = actual });
    item.setOffset(day * 480);
    item.setModified(true);
    return item;
}

TEST(TimephasedFit, KeepDurationCutsOnePeriodIntoHeadNewAndTail)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    data.addItemAndKeepDuration(editedDay(1, 240), nullptr, owner->calcCalendar());

    ASSERT_EQ(data.data().size(), 3);
    EXPECT_EQ(data.data()[0].finish(), tpAt(0, 17));
    EXPECT_DOUBLE_EQ(data.data()[0].work(), 480);
    EXPECT_DOUBLE_EQ(data.data()[1].work(), 240);
    EXPECT_TRUE(data.data()[1].modified());
    EXPECT_EQ(data.data()[2].start(), tpAt(2, 8));
    EXPECT_EQ(data.data()[2].duration(), 1440);
    EXPECT_DOUBLE_EQ(data.data()[2].work(), 1440);
    // The tail keeps its rate and its finish; only the edited day changed its work.
    EXPECT_EQ(data.finish(), tpAt(4, 17));
    EXPECT_EQ(data.duration(), 2400);
    EXPECT_DOUBLE_EQ(data.work(), 2400 - 480 + 240);
    tpExpectConsistent(data);
}

TEST(TimephasedFit, KeepDurationKeepsActualWorkBeyondTheNewPeriod)
{
    // One period done through Wednesday noon, not yet cut at its completion.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    tpSetPeriods(data,
        { PLTimePhasedDataItem({ .start = tpAt(0, 8),
            .finish = tpAt(4, 17),
            .duration = 2400,
            .regularWork = 2400,
            .actualWork = 1200 }) });
    data.addItemAndKeepDuration(editedDay(1, 480, 480), nullptr, owner->calcCalendar());

    ASSERT_EQ(data.data().size(), 3);
    EXPECT_DOUBLE_EQ(data.data()[0].actualWork(), 480);
    EXPECT_DOUBLE_EQ(data.data()[1].actualWork(), 480);
    EXPECT_DOUBLE_EQ(data.data()[2].actualWork(), 240);
    EXPECT_DOUBLE_EQ(data.actualWork(), 1200);
    EXPECT_DOUBLE_EQ(data.work(), 2400);
    tpExpectConsistent(data);
}

TEST(TimephasedFit, NewPeriodReplacesEveryPeriodItSpans)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440);
    PLTimephasedData& data = owner->build();
    tpSetPeriods(
        data, { tpDay(0, { .regularWork = 480 }), tpDay(1, { .regularWork = 240 }), tpDay(2, { .regularWork = 120 }) });
    PLTimePhasedDataItem item({ .start = tpAt(1, 8), .finish = tpAt(2, 17), .duration = 960, .regularWork = 600 });
    item.setOffset(480);
    item.setModified(true);
    data.addItemAndKeepDuration(item, nullptr, owner->calcCalendar());

    ASSERT_EQ(data.data().size(), 2);
    EXPECT_DOUBLE_EQ(data.data()[0].work(), 480);
    EXPECT_DOUBLE_EQ(data.data()[1].work(), 600);
    EXPECT_DOUBLE_EQ(data.work(), 1080);
    EXPECT_EQ(data.finish(), tpAt(2, 17));
    tpExpectConsistent(data);
}

TEST(TimephasedFit, RoundingOwnerGetsWholeMinutesInHeadAndTail)
{
    // 1000 minutes over 2400 working minutes: the rate is not a whole number of minutes per minute.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 1000);
    PLTimephasedData& data = owner->build();
    PLTimePhasedDataItem item({ .start = tpAt(1, 10), .finish = tpAt(1, 15), .duration = 240, .regularWork = 100 });
    item.setOffset(480 + 120);
    item.setModified(true);
    data.addItemAndKeepDuration(item, nullptr, owner->calcCalendar());

    ASSERT_EQ(data.data().size(), 3);
    for (const auto& period : data.data())
        EXPECT_EQ(period.regularWork(), std::round(period.regularWork()));
    EXPECT_DOUBLE_EQ(data.data()[0].regularWork(), std::round(600 * 1000.0 / 2400));
    tpExpectConsistent(data);
}

TEST(TimephasedFit, KeepWorkTakesTheLongerEditFromTheFollowingWork)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    PLCalendar* calendar = owner->calcCalendar();
    const PLTimePhasedDataItem old = data.timephasedDataFromDate(tpAt(0, 8), tpAt(0, 17), calendar);
    // 600 minutes done from Monday 8:00 at 100 % run into Tuesday 10:00.
    PLTimePhasedDataItem item(
        { .start = tpAt(0, 8), .finish = tpAt(1, 10), .duration = 600, .regularWork = 600, .actualWork = 600 });
    item.setModified(true);
    data.addItemAndKeepWork(item, &old, calendar);

    // The following period gives up the overlap at the edited rate: the total work and the end stay.
    ASSERT_EQ(data.data().size(), 2);
    EXPECT_DOUBLE_EQ(data.data()[0].actualWork(), 600);
    EXPECT_DOUBLE_EQ(data.data()[1].work(), 1800);
    EXPECT_EQ(data.data()[1].duration(), 1800);
    EXPECT_DOUBLE_EQ(data.work(), 2400);
    EXPECT_DOUBLE_EQ(data.actualWork(), 600);
    EXPECT_EQ(data.duration(), 2400);
    EXPECT_EQ(data.finish(), tpAt(4, 17));
    EXPECT_EQ(data.completeThrough(), tpAt(1, 10));
    tpExpectConsistent(data);
}

TEST(TimephasedFit, KeepWorkShrinksTheEndWhenTheEditHoldsMore)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    PLCalendar* calendar = owner->calcCalendar();
    PLTimePhasedDataItem old = data.timephasedDataFromDate(tpAt(0, 8), tpAt(0, 17), calendar);
    // Monday is done with 600 minutes in its 480; the target keeps the planned 960 in all.
    PLTimePhasedDataItem item = editedDay(0, 600, 600);
    old.setRegularWork(600);
    data.addItemAndKeepWork(item, &old, calendar);

    EXPECT_DOUBLE_EQ(data.work(), 960);
    ASSERT_EQ(data.data().size(), 2);
    EXPECT_DOUBLE_EQ(data.data()[1].work(), 360);
    EXPECT_EQ(data.data()[1].duration(), 360);
    EXPECT_EQ(data.finish(), tpAt(1, 15));
    tpExpectConsistent(data);
}

TEST(TimephasedFit, KeepWorkAppendsAfterAnEditedLastPeriod)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
    PLTimephasedData& data = owner->build();
    PLCalendar* calendar = owner->calcCalendar();
    const PLTimePhasedDataItem old = data.timephasedDataFromDate(tpAt(0, 8), tpAt(0, 17), calendar);
    // The whole day is replaced by an edited period that holds less work than the target.
    PLTimePhasedDataItem item = editedDay(0, 300, 300);
    PLTimePhasedDataItem target = old;
    target.setRegularWork(400);
    data.addItemAndKeepWork(item, &target, calendar);

    // Target regular work: 480 + (300 - 400) = 380; the edited day keeps its 300, 80 more follow it.
    ASSERT_EQ(data.data().size(), 2);
    EXPECT_DOUBLE_EQ(data.data()[0].work(), 300);
    EXPECT_EQ(data.data()[1].start(), tpAt(1, 8));
    EXPECT_EQ(data.data()[1].duration(), 80);
    EXPECT_DOUBLE_EQ(data.work(), 380);
    EXPECT_DOUBLE_EQ(data.actualWork(), 300);
    tpExpectConsistent(data);
}

TEST(TimephasedFit, MaterialKeepsTheQuantity)
{
    auto owner
        = TestTimephasedOwner::make(tpAt(0, 8), 2400, 100, PLTimephasedOwnerKind::Assignment, PLResourceType::Material);
    PLTimephasedData& data = owner->build();
    data.addItemForMaterial(editedDay(1, 50, 50), nullptr, owner->calcCalendar());

    EXPECT_DOUBLE_EQ(data.work(), 100);
    EXPECT_DOUBLE_EQ(data.actualWork(), 50);
    ASSERT_EQ(data.data().size(), 3);
    // The days before the done day are cut to their actual work; the tail takes the rest of the quantity
    // at the rate the remaining work had.
    EXPECT_DOUBLE_EQ(data.data()[0].work(), 0);
    EXPECT_DOUBLE_EQ(data.data()[2].work(), 50);
    EXPECT_EQ(data.data()[2].duration(), 1200);
    tpExpectConsistent(data);
}

TEST(TimephasedFit, MaterialWithoutRemainingDurationStaysFinite)
{
    auto owner
        = TestTimephasedOwner::make(tpAt(0, 8), 480, 100, PLTimephasedOwnerKind::Assignment, PLResourceType::Material);
    owner->m_actualWork = 100;
    PLTimephasedData& data = owner->build();
    ASSERT_EQ(data.remainingDuration(), 0);
    data.addItemForMaterial(editedDay(0, 80, 80), nullptr, owner->calcCalendar());
    EXPECT_TRUE(tpAllFinite(data));
    EXPECT_DOUBLE_EQ(data.work(), 100);
    tpExpectConsistent(data);
}

} // namespace
