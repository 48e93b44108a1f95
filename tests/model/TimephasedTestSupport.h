#pragma once

#include "model/PLTimePhasedDataItem.h"
#include "model/PLTimephasedData.h"

#include <cmath>
#include <initializer_list>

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
