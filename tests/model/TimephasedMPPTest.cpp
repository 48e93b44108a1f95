/*
 * Checks how records in MPP form become the periods and baseline costs of an owner's timephased
 * data. The tests build an owner with known dates, duration and work, hand a list of records to
 * its data and compare the result with minutes counted by hand. Work records carry no dates here,
 * so their order and durations alone decide where each period starts, while cost records bring
 * their own dates and offsets. A working day holds 480 minutes, from 8:00 to 17:00.
 */
#include "TimephasedTestSupport.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/exchange/PLTimephasedMPPRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Sets only the duration and three amounts of work; the other fields keep what the record type
// gives them.
PLMppTimephasedWorkDataItem workRecord(
    int32_t duration, double regular, double actualRegular = 0, double actualOvertime = 0)
{
    PLMppTimephasedWorkDataItem record;
    record.duration = duration;
    record.regularWork = regular;
    record.actualRegularWork = actualRegular;
    record.actualOvertimeWork = actualOvertime;
    return record;
}

} // namespace

TEST(TimephasedMPP, NoRecordsGiveTheDefaultFlatPeriod)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    // An empty list still covers the owner's 960 minutes: two days of 480, so the finish is
    // Tuesday 17:00.
    data.addMppTimephasedWork({});
    ASSERT_EQ(data.data().size(), 1);
    EXPECT_EQ(data.data()[0].duration(), 960);
    EXPECT_DOUBLE_EQ(data.work(), 960);
    EXPECT_EQ(data.finish(), tpAt(1, 17));
}

TEST(TimephasedMPP, RecordsBecomePeriodsWithSplitsAndAClosingPeriod)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    owner->m_overtimeWork = 100;
    PLTimephasedData& data = owner->build();
    data.addMppTimephasedWork({ workRecord(480, 480, 480, 30), workRecord(480, 0), workRecord(480, 480) });

    const PLTimePhasedDataItemList& items = data.data();
    ASSERT_EQ(items.size(), 4);
    // Actual work adds both done parts of the record: 480 regular and 30 overtime.
    EXPECT_DOUBLE_EQ(items[0].actualWork(), 510);
    EXPECT_DOUBLE_EQ(items[0].overtimeWork(), 30);
    EXPECT_DOUBLE_EQ(items[0].actualOvertimeWork(), 30);
    // A record without work is a split, marked as edited.
    EXPECT_TRUE(items[1].isSplit());
    EXPECT_TRUE(items[1].modified());
    EXPECT_EQ(items[1].start(), tpAt(1, 8));
    EXPECT_EQ(items[2].start(), tpAt(2, 8));
    // The closing period runs to the owner's finish at its units and takes the overtime still open.
    EXPECT_EQ(items[3].start(), tpAt(3, 8));
    EXPECT_EQ(items[3].finish(), tpAt(4, 17));
    EXPECT_EQ(items[3].duration(), 960);
    EXPECT_DOUBLE_EQ(items[3].regularWork(), 960);
    // The owner's 100 less the 30 the first record already holds.
    EXPECT_DOUBLE_EQ(items[3].overtimeWork(), 70);
    EXPECT_EQ(data.splitDuration(), 480);
    // A split moves the offsets but does not count as duration: 480 + 480 + 960 = 1920 here, while
    // the last period starts at offset 3 * 480 = 1440.
    EXPECT_EQ(data.duration(), 1920);
    EXPECT_EQ(items[3].offset(), 1440);
}

TEST(TimephasedMPP, CostResourceWithoutCostCarriesNoWork)
{
    auto owner
        = TestTimephasedOwner::make(tpAt(0, 8), 960, 960, PLTimephasedOwnerKind::Assignment, PLResourceType::Cost);
    PLTimephasedData& data = owner->build();
    data.addMppTimephasedWork({ workRecord(480, 480, 100), workRecord(480, 0) });
    const PLTimePhasedDataItemList& items = data.data();
    ASSERT_EQ(items.size(), 2);
    EXPECT_DOUBLE_EQ(data.work(), 0);
    EXPECT_DOUBLE_EQ(data.actualWork(), 0);
    // Neither period holds work in the end, so the split is decided by what the record said: 480
    // minutes in the first, none in the second.
    EXPECT_FALSE(items[0].isSplit());
    EXPECT_TRUE(items[1].isSplit());
}

TEST(TimephasedMPP, CostRecordsReplaceTheBaselineCostsOnlyFromTwoOn)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960, PLTimephasedOwnerKind::Baseline);
    PLTimephasedData& data = owner->build();
    auto existing = std::make_shared<PLTimePhasedBaselineCostDataItem>();
    existing->setCost(5);
    data.setBaselineCostData({ existing });

    PLMppTimephasedCostDataItem first;
    first.start = tpAt(0, 8);
    first.finish = tpAt(0, 17);
    first.duration = 480;
    first.cost = 100;
    first.cummulativeCost = 100;
    data.addMppTimephasedCost({ first });
    ASSERT_EQ(data.baselineCostData().size(), 1);
    EXPECT_DOUBLE_EQ(data.baselineCostData()[0]->cost(), 5);

    PLMppTimephasedCostDataItem second = first;
    second.start = tpAt(1, 8);
    second.finish = tpAt(1, 17);
    second.offset = 480;
    second.cost = 50;
    second.cummulativeCost = 150;
    data.addMppTimephasedCost({ first, second });
    // Two records replace the list instead of adding to it, which would have given three entries.
    ASSERT_EQ(data.baselineCostData().size(), 2);
    EXPECT_EQ(data.baselineCostData()[1]->start(), tpAt(1, 8));
    EXPECT_EQ(data.baselineCostData()[1]->offset(), 480);
    EXPECT_DOUBLE_EQ(data.baselineCostData()[1]->cummulativeCost(), 150);
}

TEST(TimephasedMPP, HugeRecordsAreBoundedOnReading)
{
    // Spans of billions of minutes and work beyond any plan: laid out as read they took without bound to
    // write back, and the work left the range of a duration.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    // The first span alone is longer than the owner's 960 minutes, and 1e300 is still a finite
    // double, so a check for infinity would let it pass.
    data.addMppTimephasedWork({ workRecord(std::numeric_limits<int32_t>::max(), 1e300, -1e300),
        workRecord(std::numeric_limits<int32_t>::max(), 480), workRecord(480, 480) });
    ASSERT_FALSE(data.data().isEmpty());
    // The periods end where the owner's per-day array does; the record past it is left out.
    EXPECT_EQ(data.data().last().finish(), owner->finish());
    EXPECT_EQ(data.duration(), 960);
    for (const PLTimePhasedDataItem& item : data.data()) {
        EXPECT_LE(std::fabs(item.regularWork()), PLMaxFileWorkMinutes);
        // Actual work is the sum of a regular and an overtime part, hence twice the bound; the
        // absolute value covers the negative input.
        EXPECT_LE(std::fabs(item.actualWork()), 2 * PLMaxFileWorkMinutes);
    }
}
