#pragma once

#include "foundation/PLConstraintType.h"
#include "foundation/PLStoredEnum.h"

#include <cstdint>

// The enumerations of the model with their stored numbers. Archives, the exchange formats and the MPP
// reader store these numbers; they are converted back only through enumFromStored(), which refuses
// numbers outside the enumeration.

enum class PLEntryType : int32_t { Task = 0, Resource = 1, Assignment = 2 };

enum class PLLinkType : int32_t { FinishToFinish = 0, FinishToStart = 1, StartToFinish = 2, StartToStart = 3 };

enum class PLTaskType : int32_t { FixedUnits = 0, FixedDuration = 1, FixedWork = 2 };

enum class PLTaskMode : int32_t { Manual = 0, Automatic = 1, Hammock = 2 };

enum class PLResourceType : int32_t { Material = 0, Work = 1, Cost = 2 };

enum class PLCostAccrual : int32_t { Start = 1, Prorated = 2, End = 3 };

/// The unit in which a rate is shown and entered. Rates are held per minute of work whatever the format;
/// a year is 52 weeks. WithoutTimeUnit serves material and cost resources and a work rate entered without
/// a unit. 6 is never written: a stored 6 is kept as read and converts like an unknown code.
enum class PLRateFormat : int32_t {
    PerMinute = 1,
    PerHour = 2,
    PerDay = 3,
    PerWeek = 4,
    PerMonth = 5,
    Unused = 6,
    PerYear = 7,
    WithoutTimeUnit = 8,
};

/// How the remaining work of a distribution is shaped over time.
enum class PLWorkContour : int32_t {
    Flat = 0,
    BackLoaded = 1,
    FrontLoaded = 2,
    DoublePeak = 3,
    EarlyPeak = 4,
    LatePeak = 5,
    Bell = 6,
    Turtle = 7,
    /// Set by edits of the usage grid; kept only while some period is modified.
    Custom = 8,
};

template <> struct PLStoredRange<PLEntryType>
{
    static constexpr int32_t min = 0, max = 2;
};
template <> struct PLStoredRange<PLLinkType>
{
    static constexpr int32_t min = 0, max = 3;
};
template <> struct PLStoredRange<PLTaskType>
{
    static constexpr int32_t min = 0, max = 2;
};
template <> struct PLStoredRange<PLTaskMode>
{
    static constexpr int32_t min = 0, max = 2;
};
template <> struct PLStoredRange<PLResourceType>
{
    static constexpr int32_t min = 0, max = 2;
};
template <> struct PLStoredRange<PLCostAccrual>
{
    static constexpr int32_t min = 1, max = 3;
};
template <> struct PLStoredRange<PLRateFormat>
{
    static constexpr int32_t min = 1, max = 8;
};
template <> struct PLStoredRange<PLWorkContour>
{
    static constexpr int32_t min = 0, max = 8;
};
