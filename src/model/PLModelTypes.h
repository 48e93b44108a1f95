#pragma once

#include <cstdint>
#include <optional>

// The enumerations of the model with their stored numbers. Archives, the exchange formats and the MPP
// reader store these numbers; they are converted back only through enumFromStored(), which refuses
// numbers outside the enumeration.

enum class PLEntryType : int32_t { Task = 0, Resource = 1, Assignment = 2 };

enum class PLLinkType : int32_t { FinishToFinish = 0, FinishToStart = 1, StartToFinish = 2, StartToStart = 3 };

enum class PLConstraintType : int32_t {
    AsSoonAsPossible = 0,
    AsLateAsPossible = 1,
    MustStartOn = 2,
    MustFinishOn = 3,
    StartNoEarlierThan = 4,
    StartNoLaterThan = 5,
    FinishNoEarlierThan = 6,
    FinishNoLaterThan = 7,
};

enum class PLTaskType : int32_t { FixedUnits = 0, FixedDuration = 1, FixedWork = 2 };

enum class PLTaskMode : int32_t { Manual = 0, Automatic = 1, Hammock = 2 };

enum class PLResourceType : int32_t { Material = 0, Work = 1, Cost = 2 };

enum class PLCostAccrual : int32_t { Start = 1, Prorated = 2, End = 3 };

/// The smallest and largest stored number of an enumeration; every enumeration above is contiguous.
template <typename E> struct PLStoredRange;

template <> struct PLStoredRange<PLEntryType>
{
    static constexpr int32_t min = 0, max = 2;
};
template <> struct PLStoredRange<PLLinkType>
{
    static constexpr int32_t min = 0, max = 3;
};
template <> struct PLStoredRange<PLConstraintType>
{
    static constexpr int32_t min = 0, max = 7;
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

/// The enumerator stored as `value`, or nothing when no enumerator has that number.
template <typename E> constexpr std::optional<E> enumFromStored(int64_t value)
{
    if (value < PLStoredRange<E>::min || value > PLStoredRange<E>::max)
        return std::nullopt;
    return static_cast<E>(value);
}

/// The enumerator stored as `value`, or `fallback` for a number outside the enumeration.
template <typename E> constexpr E enumFromStored(int64_t value, E fallback)
{
    return enumFromStored<E>(value).value_or(fallback);
}

/// The number under which an enumerator is stored.
template <typename E> constexpr int32_t storedValue(E value)
{
    return static_cast<int32_t>(value);
}
