#pragma once

#include <cstdint>

/// The project settings that turn the units of exchange-file timephased records into minutes. A document
/// is read on a worker thread, so the reader passes them explicitly instead of a process-wide project.
struct PLTimephasedXMLContext
{
    double minutesPerDay = 480;
    double minutesPerWeek = 2400;
    double daysPerMonth = 20;

    /// Minutes of one record unit: 1 hour, 2 day, 3 week, 4 month, 5 year; any other code one minute.
    double minutesOfUnit(int64_t unit) const
    {
        switch (unit) {
        case 1:
            return 60;
        case 2:
            return minutesPerDay;
        case 3:
            return minutesPerWeek;
        case 4:
            return minutesPerDay * daysPerMonth;
        case 5:
            return minutesPerDay * daysPerMonth * 12;
        default:
            return 1;
        }
    }
};
