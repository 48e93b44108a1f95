#pragma once

#include "foundation/PLDateTime.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <iosfwd>

class QDebug;

/// One working range of a day, in minutes of the day. from -1 marks an empty slot; to 1440 is the
/// midnight that ends the day (a to of 0 is stored as 1440); duration is to - from (1440 when from
/// equals to, 0 for an empty slot).
struct _PLWorkingTimes
{
    int32_t from = -1;
    int32_t to = -1;
    int32_t duration = 0;
};

inline constexpr int PLWorkingTimesSlotCount = 5;

/// The five ranges of a day pattern or an exception definition: filled slots first, ascending, without
/// overlap; the first empty slot ends the list.
using PLWorkingTimesSlots = std::array<_PLWorkingTimes, PLWorkingTimesSlotCount>;

/// One bit per minute of the day, set where a filled range covers the minute.
using PLMinuteBitList = std::bitset<PLMinutesPerDay>;

/// A time of day from any source (a file, an editor) forced into 0...1440, so that it can never index
/// past a per-minute structure.
int32_t clampedTimeOfDay(int64_t minute);

inline bool isValidWorkingTimesIndex(int64_t index)
{
    return index >= 0 && index < PLWorkingTimesSlotCount;
}

/// Whether the slot holds a range (from and to both set).
inline bool isFilledWorkingTimes(const _PLWorkingTimes& slot)
{
    return slot.from >= 0 && slot.to >= 0;
}

void clearWorkingTimes(PLWorkingTimesSlots& times);

/// The standard ranges of a working day: 08:00-12:00 and 13:00-17:00.
void setStandardWorkingTimes(PLWorkingTimesSlots& times);

/// Sets the from of a slot: a negative minute empties it; the duration follows the to already there.
/// An index outside 0...4 is ignored.
void setWorkingTimesFromTime(PLWorkingTimesSlots& times, int64_t minute, int64_t index);

/// Sets the to of a slot: a negative minute empties it, 0 is stored as 1440.
void setWorkingTimesToTime(PLWorkingTimesSlots& times, int64_t minute, int64_t index);

/// The duration a range of from...to has: 1440 when both are equal, never negative.
int32_t workingTimesDuration(int32_t from, int32_t to);

/// Makes a list read from a file sound: times clamped into the day, slots without a proper range (to
/// not after from) dropped, the rest moved to the front, sorted by from, overlapping ranges joined.
void sanitizeWorkingTimes(PLWorkingTimesSlots& times);

/// The minutes covered by the filled ranges.
PLMinuteBitList minuteBitList(const PLWorkingTimesSlots& times);

/// Whether both lists hold the same from and to in all five slots.
bool areWorkingTimesSlotsEqual(const PLWorkingTimesSlots& a, const PLWorkingTimesSlots& b);

/// "08:00-12:00 (240)"; an empty slot prints "empty".
QDebug operator<<(QDebug debug, const _PLWorkingTimes& range);
void PrintTo(const _PLWorkingTimes& range, std::ostream* out);
