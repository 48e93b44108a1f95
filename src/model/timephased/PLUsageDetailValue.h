#pragma once

#include "foundation/PLDateTime.h"

#include <iosfwd>

class QDebug;

/// The usage of one owner on one day (or over one requested range), passed by value. A new record has
/// every field 0 and false.
struct PLUsageDetailValue
{
    /// The record carries anything: duration not 0, or work or cost above 0.
    bool hasValue = false;
    /// The day or range exceeds the resource's maximum units.
    bool overAllocated = false;
    /// Working minutes of the owner within the day or range.
    PLDuration duration = 0;
    /// Working minutes of the day in the calendar used, raised to the record's work when that is larger.
    double availableMinutes = 0;
    /// Work from the start of the data through this day.
    double cumulativeWork = 0;
    /// Regular plus overtime work minutes.
    double work = 0;
    double overtimeWork = 0;
    double actualWork = 0;
    double actualOvertimeWork = 0;
    double cost = 0;
    double actualCost = 0;
};

QDebug operator<<(QDebug debug, const PLUsageDetailValue& value);
void PrintTo(const PLUsageDetailValue& value, std::ostream* os);
