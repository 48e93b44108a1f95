#include "foundation/PLCalcCalendarCache.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"

#include <bit>

namespace {

// A 64-bit block round of MurmurHash3: order-sensitive as the patterns are, and a whole word per step. Every
// task's look-up digests its calendars again, so the digest must be cheap: a change of the project calendar
// looks up the combinations of every task and assignment.
void mix(uint64_t& hash, uint64_t value)
{
    value *= 0x87c37b91114253d5ULL;
    value = std::rotl(value, 31);
    value *= 0x4cf5ad432745937fULL;
    hash ^= value;
    hash = std::rotl(hash, 27) * 5 + 0x52dce729ULL;
}

void mixDay(uint64_t& hash, const PLCalendarWeekday& day)
{
    mix(hash, uint64_t(day.date()));
    mix(hash, day.isWorkingDay() ? 1 : 0);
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
