#pragma once

// Small operations on periods that the parts of the distribution share.

#include "model/timephased/PLTimePhasedDataItem.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <algorithm>

/// Work per minute of a period; 0 without duration.
inline double rateOf(double work, PLDuration duration)
{
    return duration != 0 ? finiteOrZero(work / double(duration)) : 0.0;
}

/// Whether a period without duration (work that takes no working time, as overtime left alone) counts its work in
/// the window [lo, hi] of a distribution that runs from start to finish: in the window that holds its date, the last
/// window when it lies at the finish, and the first when it lies at or before the start (a milestone's work).
inline bool instantPeriodCountsIn(
    const PLTimePhasedDataItem& item, PLDateTime lo, PLDateTime hi, PLDateTime start, PLDateTime finish)
{
    if (item.duration() != 0)
        return false;
    if (lo == start && item.start() <= start)
        return true;
    return lo <= item.start() && (item.start() < hi || item.start() == finish);
}

/// A period that follows last: it starts at the next working minute and runs over duration working minutes
/// (none below 0) with the given work.
inline PLTimePhasedDataItem periodAfter(const PLTimePhasedDataItem& last, PLDuration duration,
    const PLTimePhasedDataItemValues& work, const PLTimephasedWorkingTime& time)
{
    PLTimePhasedDataItemValues values = work;
    values.offset = last.offset() + last.duration();
    values.start = time.startFor(last.finish());
    values.duration = std::max<PLDuration>(duration, 0);
    values.finish = time.finish(values.start, values.duration);
    return PLTimePhasedDataItem(values);
}

/// Gives a period a new duration, its finish that many working minutes after its start.
inline void cutToDuration(PLTimePhasedDataItem& item, PLDuration duration, const PLTimephasedWorkingTime& time)
{
    item.setDuration(duration);
    item.setFinish(time.finish(item.start(), duration));
}

/// Makes a period longer by duration working minutes, when that is more than none.
inline void stretchBy(PLTimePhasedDataItem& item, PLDuration duration, const PLTimephasedWorkingTime& time)
{
    if (duration > 0)
        cutToDuration(item, item.duration() + duration, time);
}

/// Work before a period with actual work is done: the periods before index keep only their actual work.
inline void keepOnlyActualWorkBefore(PLTimePhasedDataItemList& periods, qsizetype index)
{
    for (qsizetype j = 0; j < index; ++j) {
        PLTimePhasedDataItem& before = periods[j];
        if (before.work() > 0)
            before.setRegularWork(before.actualWork() - before.actualOvertimeWork());
    }
}
