/*
 * Keeps the working ranges of a day as a small fixed list in minutes. The setters change one end
 * of a slot and derive its duration again, but neither sort nor join; the sanitizing pass restores
 * the ascending, gapless order that the minute bit list relies on when it stops at the first empty
 * slot. Times pass through one clamp before they are stored or used as bit positions.
 */
#include "foundation/PLWorkingTimes.h"

#include "platform/PLDebugPrint.h"

#include <algorithm>

int32_t clampedTimeOfDay(int64_t minute)
{
    // Clamped while still 64 bits wide, so that narrowing cannot turn a huge value into a
    // plausible time.
    return static_cast<int32_t>(std::clamp<int64_t>(minute, 0, PLMinutesPerDay));
}

int32_t workingTimesDuration(int32_t from, int32_t to)
{
    if (from == to)
        return PLMinutesPerDay;
    // A range that runs backwards, such as 1320 to 360, counts 0 and not -960.
    return std::max(0, to - from);
}

void clearWorkingTimes(PLWorkingTimesSlots& times)
{
    times.fill(_PLWorkingTimes {});
}

void setStandardWorkingTimes(PLWorkingTimesSlots& times)
{
    clearWorkingTimes(times);
    times[0] = { 480, 720, 240 };
    times[1] = { 780, 1020, 240 };
}

void setWorkingTimesFromTime(PLWorkingTimesSlots& times, int64_t minute, int64_t index)
{
    if (!isValidWorkingTimesIndex(index))
        return;
    _PLWorkingTimes& slot = times[index];
    if (minute < 0) {
        slot.from = -1;
        slot.duration = 0;
        return;
    }
    slot.from = clampedTimeOfDay(minute);
    // While the other end is missing the duration stays 0, so the ends may be set in either order.
    slot.duration = slot.to < 0 ? 0 : workingTimesDuration(slot.from, slot.to);
}

void setWorkingTimesToTime(PLWorkingTimesSlots& times, int64_t minute, int64_t index)
{
    if (!isValidWorkingTimesIndex(index))
        return;
    _PLWorkingTimes& slot = times[index];
    if (minute < 0) {
        slot.to = -1;
        slot.duration = 0;
        return;
    }
    slot.to = clampedTimeOfDay(minute);
    // Midnight as an end closes the day: from 1320 to 0 is stored as 1320 to 1440, duration 120.
    if (slot.to == 0)
        slot.to = PLMinutesPerDay;
    slot.duration = slot.from < 0 ? 0 : workingTimesDuration(slot.from, slot.to);
}

void sanitizeWorkingTimes(PLWorkingTimesSlots& times)
{
    // Keep every proper range, then restore ascending order without overlap so that the walks over the
    // ranges can rely on it.
    std::array<_PLWorkingTimes, PLWorkingTimesSlotCount> ranges {};
    int count = 0;
    for (const _PLWorkingTimes& slot : times) {
        if (!isFilledWorkingTimes(slot))
            continue;
        const int32_t from = clampedTimeOfDay(slot.from);
        int32_t to = clampedTimeOfDay(slot.to);
        if (to == 0)
            to = PLMinutesPerDay;
        // Equal ends are dropped here as well, so they never reach the whole-day rule of
        // workingTimesDuration.
        if (to > from)
            ranges[count++] = { from, to, to - from };
    }
    // An insertion sort by start, enough for at most five entries.
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && ranges[j].from < ranges[j - 1].from; --j)
            std::swap(ranges[j], ranges[j - 1]);
    }
    clearWorkingTimes(times);
    int used = 0;
    for (int i = 0; i < count; ++i) {
        // Ranges that only touch stay apart: 480-720 and 720-1020 remain two, while 480-720 and
        // 600-780 become 480-780 with duration 300.
        if (used > 0 && ranges[i].from < times[used - 1].to) {
            _PLWorkingTimes& last = times[used - 1];
            // The maximum matters when the later range lies inside the earlier: 480-1020 followed
            // by 540-600 must still end at 1020.
            last.to = std::max(last.to, ranges[i].to);
            last.duration = last.to - last.from;
            continue;
        }
        times[used++] = ranges[i];
    }
}

PLMinuteBitList minuteBitList(const PLWorkingTimesSlots& times)
{
    PLMinuteBitList bits;
    for (const _PLWorkingTimes& slot : times) {
        if (!isFilledWorkingTimes(slot))
            break;
        const int32_t from = clampedTimeOfDay(slot.from);
        const int32_t to = clampedTimeOfDay(slot.to);
        // The end minute is excluded, so an end of 1440 sets bit 1439 last and stays inside the
        // bitset.
        for (int32_t m = from; m < to; ++m)
            bits.set(static_cast<size_t>(m));
    }
    return bits;
}

bool areWorkingTimesSlotsEqual(const PLWorkingTimesSlots& a, const PLWorkingTimesSlots& b)
{
    for (int i = 0; i < PLWorkingTimesSlotCount; ++i) {
        // Durations are not compared; lists that differ only there count as equal.
        if (a[i].from != b[i].from || a[i].to != b[i].to)
            return false;
    }
    return true;
}

QDebug operator<<(QDebug debug, const _PLWorkingTimes& range)
{
    // Restores the caller's spacing and quoting settings on return.
    const QDebugStateSaver saver(debug);
    if (!isFilledWorkingTimes(range))
        return debug.nospace() << "empty";
    const auto clock
        = [](int32_t minute) { return QString::asprintf("%02d:%02d", int(minute / 60), int(minute % 60)); };
    debug.nospace().noquote() << clock(range.from) << '-' << clock(range.to) << " (" << range.duration << ')';
    return debug;
}

void PrintTo(const _PLWorkingTimes& range, std::ostream* out)
{
    printWithQDebug(range, out);
}
