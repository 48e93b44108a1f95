#pragma once

#include "foundation/PLConstraintType.h"
#include "foundation/PLDateTime.h"

#include <cstdint>
#include <iosfwd>

class QDebug;

/// The dates of a task as one value, passed between tasks, calendars, the scheduler and the checked
/// edits. A default-constructed record is in the reset state: no dates, zero durations, not elapsed.
struct PLDateData
{
    PLDateTime start = PLNoDate;
    PLDateTime finish = PLNoDate;
    /// Working minutes from start to finish, or plain minutes when durationEnumerated is set.
    PLDuration duration = 0;
    /// Minutes of the gaps (splits) inside the task.
    PLDuration splitDuration = 0;
    PLConstraintType constraintType = PLConstraintType::AsSoonAsPossible;
    PLDateTime constraintDate = PLNoDate;
    PLDateTime earlyStart = PLNoDate;
    PLDateTime lateStart = PLNoDate;
    PLDateTime earlyFinish = PLNoDate;
    PLDateTime lateFinish = PLNoDate;
    /// The duration is elapsed: calendar time, not working time.
    bool durationEnumerated = false;
};

/// Clears the record: no dates, zero durations, as soon as possible, not elapsed.
void resetCalcDates(PLDateData& dates);
void copyCalcDates(PLDateData& destination, const PLDateData& source);

QDebug operator<<(QDebug debug, const PLDateData& dates);
/// GoogleTest's printer of the record.
void PrintTo(const PLDateData& dates, std::ostream* out);
