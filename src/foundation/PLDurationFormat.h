#pragma once

#include <cstdint>
#include <optional>

// Duration formats: the unit a duration, lag or delay is shown in, whether it counts calendar (elapsed)
// time and whether it is an estimate. Files store them by the numbers of the Microsoft Project XML
// DurationFormat element, so the enumerators carry those numbers; the working form of a unit is odd, its
// elapsed form one higher, and an estimate is 32 higher. A stored number becomes a format only through
// durationFormatFromStored(), which refuses numbers that name no format.

/// The units of durations and work, with the short words of the string table.
enum class PLDurationUnit : int32_t { Minutes, Hours, Days, Weeks, Months };

enum class PLDurationFormat : int32_t {
    Minutes = 3,
    ElapsedMinutes = 4,
    Hours = 5,
    ElapsedHours = 6,
    Days = 7,
    ElapsedDays = 8,
    Weeks = 9,
    ElapsedWeeks = 10,
    Months = 11,
    ElapsedMonths = 12,
    Percent = 19,
    ElapsedPercent = 20,
    /// No format given; entries read it as days.
    None = 21,
    EstimatedMinutes = 35,
    EstimatedElapsedMinutes = 36,
    EstimatedHours = 37,
    EstimatedElapsedHours = 38,
    EstimatedDays = 39,
    EstimatedElapsedDays = 40,
    EstimatedWeeks = 41,
    EstimatedElapsedWeeks = 42,
    EstimatedMonths = 43,
    EstimatedElapsedMonths = 44,
    EstimatedPercent = 51,
    EstimatedElapsedPercent = 52,
    EstimatedNone = 53,
};

namespace PLDurationFormatDetail {
constexpr int32_t EstimatedOffset = 32;
constexpr int32_t code(PLDurationFormat format)
{
    return static_cast<int32_t>(format);
}
} // namespace PLDurationFormatDetail

/// The format stored as `code`, or nothing when no format has that number.
constexpr std::optional<PLDurationFormat> durationFormatFromStored(int64_t code)
{
    const int64_t plain = code > 34 ? code - PLDurationFormatDetail::EstimatedOffset : code;
    if ((plain >= 3 && plain <= 12) || (plain >= 19 && plain <= 21))
        return static_cast<PLDurationFormat>(code);
    return std::nullopt;
}

/// The format stored as `code`, or `fallback` for a number that names no format.
constexpr PLDurationFormat durationFormatFromStored(int64_t code, PLDurationFormat fallback)
{
    return durationFormatFromStored(code).value_or(fallback);
}

/// The number under which a format is stored.
constexpr int32_t storedValue(PLDurationFormat format)
{
    return PLDurationFormatDetail::code(format);
}

/// Estimated formats: every format of 35 or more.
constexpr bool isEstimated(PLDurationFormat format)
{
    return PLDurationFormatDetail::code(format) > 34;
}

/// The same format, estimated or not.
constexpr PLDurationFormat withEstimated(PLDurationFormat format, bool estimated)
{
    if (estimated == isEstimated(format))
        return format;
    const int32_t offset
        = estimated ? PLDurationFormatDetail::EstimatedOffset : -PLDurationFormatDetail::EstimatedOffset;
    return static_cast<PLDurationFormat>(PLDurationFormatDetail::code(format) + offset);
}

/// Elapsed formats: minutes to months and percent in their calendar-time forms, estimated or not.
constexpr bool isElapsed(PLDurationFormat format)
{
    const int32_t plain = PLDurationFormatDetail::code(withEstimated(format, false));
    return (plain >= 4 && plain <= 12 && plain % 2 == 0) || plain == 20;
}

/// The same format in calendar or working time; None has no elapsed form and stays as it is.
constexpr PLDurationFormat withElapsed(PLDurationFormat format, bool elapsed)
{
    if (elapsed == isElapsed(format) || withEstimated(format, false) == PLDurationFormat::None)
        return format;
    return static_cast<PLDurationFormat>(PLDurationFormatDetail::code(format) + (elapsed ? 1 : -1));
}

/// The unit of a format; nothing for percent and None.
constexpr std::optional<PLDurationUnit> durationUnitOf(PLDurationFormat format)
{
    const int32_t plain = PLDurationFormatDetail::code(withEstimated(format, false));
    if (plain < 3 || plain > 12)
        return std::nullopt;
    return static_cast<PLDurationUnit>((plain - 3) / 2);
}

/// The format of a unit, in working or calendar time, estimated or not.
constexpr PLDurationFormat durationFormatOfUnit(PLDurationUnit unit, bool elapsed = false, bool estimated = false)
{
    const auto working = static_cast<PLDurationFormat>(3 + 2 * static_cast<int32_t>(unit));
    return withEstimated(withElapsed(working, elapsed), estimated);
}
