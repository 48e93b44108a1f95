#pragma once

#include "model/timephased/PLTimePhasedDataItem.h"
#include "model/timephased/PLTimephasedData.h"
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

/// A period over working day `day` after Monday 2025-03-03 (8:00 to 17:00, 480 working minutes) with the
/// work given.
inline PLTimePhasedDataItem tpDay(int64_t day, PLTimePhasedDataItemValues work)
{
    work.start = tpAt(day, 8);
    work.finish = tpAt(day, 17);
    work.duration = 480;
    return PLTimePhasedDataItem(work);
}

/// A split made by an edit over [start, finish] of duration working minutes.
inline PLTimePhasedDataItem tpSplit(PLDateTime start, PLDateTime finish, PLDuration duration)
{
    return PLTimePhasedDataItem(
        { .start = start, .finish = finish, .duration = duration, .modified = true, .isSplit = true });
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

/// Replaces the periods by these, laid out back to back from the data's start, with the totals updated.
inline void layOutPeriods(PLTimephasedData& data, const QList<PLTimePhasedDataItemValues>& periods)
{
    PLTimePhasedDataItemList items;
    for (const PLTimePhasedDataItemValues& period : periods)
        items.append(PLTimePhasedDataItem(period));
    data.setData(items);
    data.updateSummaries();
    data.startDidChange();
    data.updateSummaries();
}
