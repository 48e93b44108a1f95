#pragma once

#include "model/PLTimePhasedDataItem.h"
#include "model/PLTimephasedData.h"
#include "support/TestTimephasedOwner.h"

#include <cmath>
#include <initializer_list>

// Monday 2025-03-03; the standard calendar works Monday to Friday 8-12 and 13-17.
inline constexpr PLDateTime kTimephasedMonday = dateTimeFromYearMonthDay(2025, 3, 3);

/// A date day days after Monday 2025-03-03 at hour:minute.
constexpr PLDateTime tpAt(int64_t day, int64_t hour, int64_t minute = 0)
{
    return kTimephasedMonday + day * PLMinutesPerDay + hour * 60 + minute;
}

/// A period with the given dates, duration and work (offsets and cumulative work come from updateSummaries).
inline PLTimePhasedDataItem tpPeriod(PLDateTime start, PLDateTime finish, PLDuration duration, double regular,
    double overtime = 0, double actual = 0, double actualOvertime = 0)
{
    PLTimePhasedDataItem item;
    item.setStart(start);
    item.setFinish(finish);
    item.setDuration(duration);
    item.setRegularWork(regular);
    item.setOvertimeWork(overtime);
    item.setActualWork(actual);
    item.setActualOvertimeWork(actualOvertime);
    return item;
}

inline PLTimePhasedDataItem tpSplit(PLDateTime start, PLDateTime finish, PLDuration duration)
{
    PLTimePhasedDataItem item = tpPeriod(start, finish, duration, 0);
    item.setIsSplit(true);
    item.setModified(true);
    return item;
}

/// Whether every number of every period and every total is finite.
inline bool tpAllFinite(const PLTimephasedData& data)
{
    for (const auto& item : data.data()) {
        for (double v : { item.regularWork(), item.overtimeWork(), item.actualWork(), item.actualOvertimeWork(),
                 item.cummulativeWork() }) {
            if (!std::isfinite(v))
                return false;
        }
    }
    for (double v : { data.regularWork(), data.overtimeWork(), data.actualWork(), data.actualOvertimeWork(),
             data.remainingOvertimeRatio(), data.actualOvertimeRatio(), data.overtimeWorkRatio() }) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

/// One period for layOutPeriods.
struct TimephasedTestPeriod
{
    PLDuration duration;
    double work;
    bool split = false;
    double overtime = 0;
    double actual = 0;
    double actualOvertime = 0;
};

/// Replaces the periods by these, laid out back to back from the data's start, with the totals updated.
inline void layOutPeriods(PLTimephasedData& data, const QList<TimephasedTestPeriod>& periods)
{
    PLTimePhasedDataItemList items;
    for (const TimephasedTestPeriod& period : periods) {
        PLTimePhasedDataItem item;
        item.setDuration(period.duration);
        item.setRegularWork(period.work);
        item.setOvertimeWork(period.overtime);
        item.setActualWork(period.actual);
        item.setActualOvertimeWork(period.actualOvertime);
        item.setIsSplit(period.split);
        items.append(item);
    }
    data.setData(items);
    data.updateSummaries();
    data.startDidChange();
    data.updateSummaries();
}
