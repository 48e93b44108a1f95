#pragma once

#include "foundation/PLDateTime.h"

#include <algorithm>
#include <cmath>

// The numeric rules of work and durations, one function each. Work is in minutes held as doubles;
// durations are whole working minutes.

/// How far a quotient may miss a whole number by rounding noise and still count as it
/// (264 / 1.1 = 239.99999999999997 is 240 minutes).
inline constexpr double PLWorkMinuteTolerance = 1e-7;

/// 0 for a result that is not a finite number: a rate or share never stores infinity or NaN.
inline double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

/// The most work in minutes one value read from a file may hold: a few hundred full-time resources over
/// all the years a file may hold. More is damage, and durations derived from it would leave 64 bits.
inline constexpr double PLMaxFileWorkMinutes = 1e12;

/// Work read from a file: 0 for a value that is not finite (damage, not a large amount), others bounded to
/// ±PLMaxFileWorkMinutes.
inline double checkedFileWork(double minutes)
{
    return std::isfinite(minutes) ? std::clamp(minutes, -PLMaxFileWorkMinutes, PLMaxFileWorkMinutes) : 0.0;
}

/// Work rounded to whole minutes, halves away from zero.
inline double roundWorkMinutes(double minutes)
{
    return std::round(minutes);
}

namespace PLWorkArithmeticDetail {

/// A whole number of minutes as a duration; 0 for one that is not a number or does not fit a duration.
inline PLDuration toDuration(double wholeMinutes)
{
    constexpr double limit = 9.2e18; // just inside the 64-bit range
    return std::isfinite(wholeMinutes) && std::fabs(wholeMinutes) < limit ? PLDuration(wholeMinutes) : 0;
}

} // namespace PLWorkArithmeticDetail

/// Minutes derived from work, truncated towards zero to whole minutes, with the tolerance. 0 for a value
/// that is not a number or does not fit a duration.
inline PLDuration truncatedWorkMinutes(double minutes)
{
    return PLWorkArithmeticDetail::toDuration(std::trunc(minutes + std::copysign(PLWorkMinuteTolerance, minutes)));
}

/// Minutes scaled by a ratio, rounded up to whole minutes; an exact product does not round past itself.
inline PLDuration roundedUpWorkMinutes(double minutes)
{
    return PLWorkArithmeticDetail::toDuration(std::ceil(minutes - PLWorkMinuteTolerance));
}

/// The working minutes that done regular work covers at the regular rate regularWork / duration, before
/// truncation; 0 without regular work or duration, and never below 0 (more done overtime than done work, as
/// damaged files hold, covers nothing; divided by a tiny rate it would reach far before the start).
inline double doneRegularMinutes(double actualWork, double actualOvertimeWork, double regularWork, PLDuration duration)
{
    if (duration == 0 || !(regularWork > 0))
        return 0;
    return std::max(0.0, finiteOrZero((actualWork - actualOvertimeWork) / (regularWork / double(duration))));
}

/// An amount rounded to cents, halves away from zero.
inline double roundedToCents(double amount)
{
    return std::round(amount * 100) / 100;
}
