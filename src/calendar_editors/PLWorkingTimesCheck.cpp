/*
 * Decides whether the picker values of one day form an acceptable set of working times, and
 * otherwise names the first picker at fault. The first range is checked on its own because it is
 * required; the others then run through a loop that carries the previous range's end along. Checks
 * run in range order and stop at the first refusal, so the verdict holds a single error.
 */
#include "calendar_editors/PLWorkingTimesCheck.h"

#include "foundation/PLDateTime.h"

namespace {

PLWorkingTimesVerdict refuse(const char* key, int range, bool atEnd)
{
    return { false, QString::fromLatin1(key), range, atEnd };
}

// A "to" of 00:00 is the midnight that ends the day.
int64_t endMinute(int64_t value)
{
    return value == 0 ? PLMinutesPerDay : value;
}

// A range with only one of its two values is not empty; it goes on to the checks that report the
// missing half.
bool isEmptyRange(const PLWorkingTimesFields& fields, int range)
{
    return !fields.from[range] && !fields.to[range];
}

} // namespace

PLWorkingTimesVerdict checkWorkingTimes(const PLWorkingTimesFields& fields, PLWorkfreeState workfree)
{
    // Mixed passes here as well as Workfree, so callers with a mixed selection have to check its
    // patterns one by one.
    if (workfree != PLWorkfreeState::Working)
        return {};

    if (!fields.from[0])
        return refuse("PLShiftHasNoStartTime", 0, false);
    if (!fields.to[0])
        return refuse("PLShiftHasNoEndTime", 0, true);
    const int64_t from1 = *fields.from[0];
    const int64_t end1 = endMinute(*fields.to[0]);
    if (from1 < 0 || from1 > PLMinutesPerDay)
        return refuse("PLShiftNoTime", 0, false);
    // An end picker at 00:00 counts as 1440, so 1320 to 0 is a valid late range, while 600 to 600
    // is refused.
    if (end1 <= from1)
        return refuse("PLShiftEndBeforeStart", 0, true);
    if (end1 > PLMinutesPerDay)
        return refuse("PLShiftNoTime", 0, true);
    int64_t previousEnd = end1;

    for (int range = 1; range < 5; ++range) {
        if (isEmptyRange(fields, range))
            continue;
        // Ranges are filled from the first on without gaps.
        if (range >= 2 && isEmptyRange(fields, range - 1))
            return refuse("PLShiftHasNoStartTime", range - 1, false);
        if (!fields.from[range])
            return refuse("PLShiftHasNoStartTime", range, false);
        if (!fields.to[range])
            return refuse("PLShiftHasNoEndTime", range, true);
        const int64_t from = *fields.from[range];
        const int64_t end = endMinute(*fields.to[range]);
        const bool last = range == 4;
        // After an end of 1020 the fifth range may start at 1020, the others at 1021 or later. A
        // negative start fails here too, because the previous end is at least 1.
        if (last ? from < previousEnd : from <= previousEnd)
            return refuse("PLShiftStartBeforeLastStart", range, false);
        if (from > PLMinutesPerDay)
            return refuse("PLShiftNoTime", range, false);
        if (last ? end < from : end <= from)
            return refuse("PLShiftEndBeforeStart", range, true);
        if (end > PLMinutesPerDay)
            return refuse("PLShiftNoTime", range, true);
        previousEnd = end;
    }
    return {};
}
