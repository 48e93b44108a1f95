#pragma once

#include "TimephasedTestSupport.h"

#include <gtest/gtest.h>

/// The totals of the data equal the sums over its periods, every number is finite and the periods stand in
/// start order back to back by offset.
inline void tpExpectConsistent(const PLTimephasedData& data)
{
    EXPECT_TRUE(tpAllFinite(data));
    double regular = 0;
    double overtime = 0;
    double actual = 0;
    double actualOvertime = 0;
    PLDuration offset = 0;
    PLDateTime previousStart = PLNoDate;
    for (const PLTimePhasedDataItem& item : data.data()) {
        regular += item.regularWork();
        overtime += item.overtimeWork();
        actual += item.actualWork();
        actualOvertime += item.actualOvertimeWork();
        EXPECT_EQ(item.offset(), offset);
        EXPECT_GE(item.start(), previousStart);
        EXPECT_GE(item.duration(), 0);
        EXPECT_LE(item.actualWork(), item.work() + 1e-9);
        offset += item.duration();
        previousStart = item.start();
    }
    EXPECT_NEAR(data.regularWork(), regular, 1e-6);
    EXPECT_NEAR(data.overtimeWork(), overtime, 1e-6);
    EXPECT_NEAR(data.actualWork(), actual, 1e-6);
    EXPECT_NEAR(data.actualOvertimeWork(), actualOvertime, 1e-6);
    if (!data.data().isEmpty()) {
        EXPECT_EQ(data.finish(), data.data().last().finish());
    }
}

/// Periods built by hand: the data takes them with the given span and recomputes its totals.
inline void tpSetPeriods(PLTimephasedData& data, const PLTimePhasedDataItemList& periods)
{
    data.setData(periods);
    data.setStart(periods.first().start());
    data.setFinish(periods.last().finish());
    data.updateSummaries();
}
