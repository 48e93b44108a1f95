#pragma once

#include "foundation/PLDateTime.h"

#include <cstdint>

class PLCalendarException;

/// The finish and the number of occurrences of an exception definition, kept consistent with each other.
struct PLExceptionRecount
{
    PLDateTime finish = PLNoDate;
    int64_t occurrences = 0;

    bool operator==(const PLExceptionRecount&) const = default;
};

/// Keeps an exception's finish and its number of occurrences consistent, as the exception editor does on
/// every change. Ending after a number of occurrences (useEndDate false), the finish becomes the date of the
/// last of them (the first one when fewer than 2 are asked for); ending on a date, the occurrences are
/// counted from the first up to and including the finish (0 when the first lies after it).
///
/// The occurrences follow the exception's type: daily every n days; weekly on the flagged weekdays of every
/// n-th week (weeks from Sunday); monthly on a day, or on the first to fourth or last weekday, of every n-th
/// month; yearly from the start on a date, or on the n-th weekday of a month. A day past a month's end runs
/// on into the next month. Frequencies below 1 count as 1, and the counting stops at the limits of the
/// calendar's own expansion (PLCalendarExceptionMaxOccurrences occurrences, PLCalendarExceptionMaxSpanDays
/// days from the start), so that any end date answers at once.
///
/// A type outside 1...7 (a damaged file) or a definition without any occurrence (no weekday flagged, a
/// month or day out of range) leaves the finish as it is; ending on a date it then counts 0.
PLExceptionRecount calculateOccurences(const PLCalendarException& exception, bool useEndDate);
