#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLStoredEnum.h"

#include <cstdint>

/// The units of the timescale (stored numbers).
enum class PLTimelineUnitType : int32_t { Year = 0, Quarter = 1, Month = 2, Week = 3, Day = 4, Hour = 5, Minute = 6 };

template <> struct PLStoredRange<PLTimelineUnitType>
{
    static constexpr int32_t min = 0, max = 6;
};

/// Whether unit is one of the units (a value made by a cast need not be).
constexpr bool isTimescaleUnit(PLTimelineUnitType unit)
{
    return enumFromStored<PLTimelineUnitType>(storedValue(unit)).has_value();
}

// Stepping dates by the units of the timescale. fw is the first weekday (0 = Sunday).

/// The start of the unit that contains t; an unknown unit gives the start of t's day. The timescale
/// functions pass no date through.
PLDateTime timescaleUnitStart(PLDateTime t, PLTimelineUnitType unit, uint32_t fw);
/// As timescaleUnitStart, with years and quarters of the fiscal year that starts in startMonth.
PLDateTime fiscalTimescaleUnitStart(PLDateTime t, PLTimelineUnitType unit, uint32_t fw, int64_t startMonth);
/// t moved by n units. Months, quarters and years step by the length of the month they start in.
PLDateTime addTimescaleUnits(PLDateTime t, int64_t n, PLTimelineUnitType unit);
/// The start of a timeline that begins count * factor units before the unit containing t.
PLDateTime timescaleRangeStart(PLDateTime t, PLTimelineUnitType unit, uint32_t fw, int64_t count, double factor);
/// The end of a timeline that runs count * factor units past the unit containing t.
PLDateTime timescaleRangeEnd(PLDateTime t, PLTimelineUnitType unit, uint32_t fw, int64_t count, double factor);
