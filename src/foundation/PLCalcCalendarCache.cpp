/*
 * Builds combined calendars and hands the same object out again while its sources are unchanged.
 * Both look-ups first hash the sources, then compare the result with the one stored beside the
 * earlier calendar; a mismatch leads to a new build that replaces the entry. Unions are keyed by
 * the ordered list of sources, differences by the pair. Earlier holders keep the old calendar
 * alive through their shared pointer.
 */
#include "foundation/PLCalcCalendarCache.h"

#include "foundation/PLBitMixing.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"

namespace {

// A word at a time through a full 64-bit mixing step (the MurmurHash3 finaliser): order-sensitive as the
// patterns are, every bit of the word reaching every bit of the hash, and a few multiplications per word
// where a byte-wise hash takes eight (calendars are fingerprinted on every look-up).
void mix(uint64_t& hash, uint64_t value)
{
    hash = mixBits(hash ^ value);
}

void mixDay(uint64_t& hash, const PLCalendarWeekday& day)
{
    mix(hash, uint64_t(day.date()));
    mix(hash, day.isWorkingDay() ? 1 : 0);
    // Ranges left on a day off do not count, so changing them keeps the cached calendars.
    if (!day.isWorkingDay())
        return;
    const int64_t last = int64_t(day.lastValidWorkingTimeIndex());
    for (int64_t index = 0; index <= last && index < 5; ++index) {
        mix(hash, uint64_t(day.fromTimeAtIndex(index)));
        mix(hash, uint64_t(day.toTimeAtIndex(index)));
    }
}

/// What a copy takes from its source besides the working time.
void mixCopied(uint64_t& hash, const PLCalendar& calendar)
{
    mix(hash, PLCalcCalendarCache::fingerprint(calendar));
    // createWithCalendar may carry these values into the copy, so a change in one of them has to
    // invalidate the cached calendar too.
    mix(hash, uint64_t(calendar.defaultTaskStartTime()));
    mix(hash, uint64_t(calendar.defaultTaskFinishTime()));
    mix(hash, uint64_t(calendar.resUID()));
    mix(hash, uint64_t(reinterpret_cast<uintptr_t>(calendar.resource())));
    mix(hash, uint64_t(reinterpret_cast<uintptr_t>(calendar.baseCalendar().get())));
}

} // namespace

PLCalcCalendarCache::PLCalcCalendarCache() = default;
PLCalcCalendarCache::~PLCalcCalendarCache() = default;

uint64_t PLCalcCalendarCache::fingerprint(const PLCalendar& calendar)
{
    uint64_t hash = 14695981039346656037ULL;
    for (const auto& day : calendar.weekDays())
        mixDay(hash, *day);
    mix(hash, uint64_t(calendar.exceptions().size()));
    for (const auto& day : calendar.exceptions())
        mixDay(hash, *day);
    return hash;
}

std::shared_ptr<PLCalendar> PLCalcCalendarCache::calendarFor(
    const PLCalendar* base, const QList<const PLCalendar*>& additions, const QString& name)
{
    if (!base)
        return nullptr;
    // Base stays first and the additions keep their order, so A with B, C and A with C, B are
    // separate entries.
    QList<const PLCalendar*> key { base };
    for (const PLCalendar* calendar : additions) {
        if (calendar && !key.contains(calendar))
            key.append(calendar);
    }
    std::vector<uint64_t> fingerprints;
    fingerprints.reserve(key.size());
    for (const PLCalendar* calendar : std::as_const(key))
        fingerprints.push_back(fingerprint(*calendar));

    auto found = m_entries.find(key);
    if (found != m_entries.end() && found->fingerprints == fingerprints)
        return found->calendar;

    auto united = PLCalendar::createWithCalendar(*base, name);
    // Index 0 is the base, which the copy already contains.
    for (qsizetype index = 1; index < key.size(); ++index)
        united->addCalendar(*key[index]);
    m_entries.insert(key, Entry { std::move(fingerprints), united });
    return united;
}

std::shared_ptr<PLCalendar> PLCalcCalendarCache::differenceFor(
    const PLCalendar& base, const PLCalendar* other, const QString& name)
{
    uint64_t hash = 14695981039346656037ULL;
    mixCopied(hash, base);
    if (other)
        mixCopied(hash, *other);
    const std::pair<const PLCalendar*, const PLCalendar*> key { &base, other };
    auto found = m_differences.find(key);
    // A freed calendar's address can be reused by a new one; the weak pointer then locks to null
    // and the entry is rejected. A source that no shared pointer owns never matches and is
    // combined anew each time.
    if (found != m_differences.end() && found->fingerprint == hash && found->calendar->name() == name
        && found->base.lock().get() == &base && (!other || found->other.lock().get() == other))
        return found->calendar;

    auto copy = PLCalendar::createWithCalendar(base, name);
    if (other)
        copy->makeDiffCalendar(*other);
    m_differences.insert(key,
        Difference {
            base.weak_from_this(), other ? other->weak_from_this() : std::weak_ptr<const PLCalendar>(), hash, copy });
    return copy;
}
