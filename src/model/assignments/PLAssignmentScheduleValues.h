#pragma once

#include "foundation/PLDateTime.h"

#include <cstdint>
#include <memory>

class PLCalendar;

/// The values of an assignment that scheduling changes: dates, durations, work, units, costs and progress.
/// A task's duration, work or progress write keeps these (with a copy of the distribution) for its undo
/// instead of a whole copy of each assignment: texts, custom values, styles, baselines and the resource
/// stay as they are through such a write, and a value record is a fraction of the cost of a new entry.
struct PLAssignmentScheduleValues
{
    PLDateTime start = PLNoDate;
    PLDateTime finish = PLNoDate;
    PLDateTime taskStart = PLNoDate;
    PLDateTime taskFinish = PLNoDate;
    PLDateTime actualStart = PLNoDate;
    PLDateTime actualFinish = PLNoDate;
    PLDateTime completeThrough = PLNoDate;
    PLDateTime resume = PLNoDate;
    PLDuration duration = 0;
    PLDuration delay = 0;
    PLDuration splitDuration = 0;
    PLDuration actualDuration = 0;
    PLDuration taskDuration = 0;
    double work = 0;
    double actualWork = 0;
    double overtimeWork = 0;
    double actualOvertimeWork = 0;
    double cost = 0;
    double actualCost = 0;
    double overtimeCost = 0;
    double actualOvertimeCost = 0;
    double remainingCost = 0;
    double remainingOvertimeCost = 0;
    double units = 0;
    double calcUnits = 0;
    int64_t percentWorkComplete = 0;
    std::shared_ptr<PLCalendar> calcCalendar;
    bool overAllocated = false;
    bool hadCalendarError = false;
    bool haveCustomFinish = false;
    bool updateNeeded = false;
};
