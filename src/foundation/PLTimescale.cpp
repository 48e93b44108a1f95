#include "foundation/PLTimescale.h"

#include <algorithm>
#include <cmath>

namespace {

// Length of the month that contains t, in minutes.
PLDateTime monthLength(PLDateTime t)
{
    return daysInMonthOfDateTime(t) * PLMinutesPerDay;
}

// Steps by whole month lengths: forward by the length of the current month, backward by the length of
// the month holding the day before (so only steps from a first of a month are exact calendar months).
// Forward from a day up to the 28th every step keeps the day of the month, so only the few steps from a
// later day are taken one by one. Backward steps drift and are taken one by one; a million years is the
// most a timeline can ask for.
PLDateTime stepMonths(PLDateTime t, int64_t months)
{
    constexpr int64_t maximumMonths = 12 * 1000000;
    months = std::clamp(months, -maximumMonths, maximumMonths);
    for (; months < 0; ++months)
        t -= monthLength(t - PLMinutesPerDay);
    for (; months > 0 && dayOfDateTime(t) > 28; --months)
        t += monthLength(t);
    return months == 0 ? t : addCalendarUnits(PLCalendarStepMonths, months, t);
}

int64_t monthsPerUnit(PLTimelineUnitType unit)
{
    switch (unit) {
    case PLTimelineUnitType::Year:
        return 12;
    case PLTimelineUnitType::Quarter:
        return 3;
    case PLTimelineUnitType::Month:
        return 1;
    default:
        return 0;
    }
}

int64_t unitCount(int64_t count, double factor)
{
    const double c = double(count) * factor;
    if (!std::isfinite(c))
        return 0;
    // Timelines are a few thousand units at most; keep absurd requests from overflowing the minutes.
    constexpr double limit = 1.0e9;
    return int64_t(std::clamp(c, -limit, limit));
}

} // namespace

PLDateTime timescaleUnitStart(PLDateTime t, PLTimelineUnitType unit, uint32_t fw)
{
    if (isNoDate(t))
        return t;
    const PLDateTime t0 = startOfDay(t);
    switch (unit) {
    case PLTimelineUnitType::Year:
        return startOfYear(t0);
    case PLTimelineUnitType::Quarter:
        return startOfQuarterOfDateTime(t0);
    case PLTimelineUnitType::Month:
        return startOfMonth(t0);
    case PLTimelineUnitType::Week:
        return startOfWeek(t0, fw);
    case PLTimelineUnitType::Day:
        return t0;
    case PLTimelineUnitType::Hour:
        return t0 + 60 * hourOfDay(t);
    case PLTimelineUnitType::Minute:
        return t;
    default:
        return t0;
    }
}

PLDateTime fiscalTimescaleUnitStart(PLDateTime t, PLTimelineUnitType unit, uint32_t fw, int64_t startMonth)
{
    if (isNoDate(t))
        return t;
    const PLDateTime t0 = startOfDay(t);
    if (unit == PLTimelineUnitType::Year)
        return startOfFiscalYear(t0, startMonth);
    if (unit == PLTimelineUnitType::Quarter)
        return startOfFiscalQuarter(t0, fiscalQuarterOfDateTime(t0, startMonth), startMonth);
    return timescaleUnitStart(t, unit, fw);
}

PLDateTime addTimescaleUnits(PLDateTime t, int64_t n, PLTimelineUnitType unit)
{
    if (n == 0 || isNoDate(t))
        return t;
    // Far beyond any timeline; keeps the arithmetic below from overflowing.
    constexpr int64_t limit = int64_t(1) << 40;
    n = std::clamp(n, -limit, limit);
    switch (unit) {
    case PLTimelineUnitType::Year:
    case PLTimelineUnitType::Quarter:
    case PLTimelineUnitType::Month:
        return stepMonths(t, monthsPerUnit(unit) * n);
    case PLTimelineUnitType::Week:
        return addMinutesToDate(t, PLMinutesPerWeek * n);
    case PLTimelineUnitType::Day:
        return addMinutesToDate(t, PLMinutesPerDay * n);
    case PLTimelineUnitType::Hour:
        return addMinutesToDate(t, 60 * n);
    case PLTimelineUnitType::Minute:
        return addMinutesToDate(t, n);
    default:
        return t;
    }
}

PLDateTime timescaleRangeStart(PLDateTime t, PLTimelineUnitType unit, uint32_t fw, int64_t count, double factor)
{
    if (isNoDate(t))
        return t;
    return addTimescaleUnits(timescaleUnitStart(t, unit, fw), -unitCount(count, factor), unit);
}

PLDateTime timescaleRangeEnd(PLDateTime t, PLTimelineUnitType unit, uint32_t fw, int64_t count, double factor)
{
    if (isNoDate(t))
        return t;
    // Days, hours and minutes count from t itself, the longer units from the start of the unit holding t.
    const bool fromItself
        = unit == PLTimelineUnitType::Day || unit == PLTimelineUnitType::Hour || unit == PLTimelineUnitType::Minute;
    const PLDateTime from = fromItself ? t : timescaleUnitStart(t, unit, fw);
    return addTimescaleUnits(from, unitCount(count, factor) + 1, unit);
}
