#pragma once

#include <cstdint>
#include <optional>

// Enumerations are stored (in archives, exchange files, dictionaries) by their numbers. A number read back
// becomes an enumerator only through enumFromStored(), which refuses numbers outside the enumeration, so a
// damaged file can never produce a value no switch expects.

/// The smallest and largest stored number of an enumeration; specialised beside each enumeration, all of
/// which are contiguous.
template <typename E> struct PLStoredRange;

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
