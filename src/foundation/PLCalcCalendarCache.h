#pragma once

#include <QHash>
#include <QList>

#include <cstdint>
#include <memory>
#include <vector>

class PLCalendar;

/// The calculation calendars of one project's tasks. A task computes on its own calendar (or the project
/// calendar) united with the calendars of its work resources; most tasks share a handful of such
/// combinations, so each distinct combination is built once and handed to every task that needs it.
///
/// An entry is found by the calendars' identities and kept only while their working time is unchanged
/// (a fingerprint of each source is compared on every look-up), so an edited calendar gets a new union
/// without anyone having to announce the edit. The shared calendars are read-only by contract: a task
/// replaces its calculation calendar as a whole and never edits it. One project, one thread.
class PLCalcCalendarCache
{
public:
    PLCalcCalendarCache();
    ~PLCalcCalendarCache();
    PLCalcCalendarCache(const PLCalcCalendarCache&) = delete;
    PLCalcCalendarCache& operator=(const PLCalcCalendarCache&) = delete;

    /// A calendar named name with base's working time united with that of each further calendar (in
    /// order; repeats and null are skipped). Null without base.
    std::shared_ptr<PLCalendar> calendarFor(
        const PLCalendar* base, const QList<const PLCalendar*>& additions, const QString& name);
    /// A calendar named name with base's working time, less every time other does not work when other is
    /// given: the calculation calendar of an assignment. The sources are held weakly and compared by identity
    /// and working time on every look-up, so a freed or edited calendar never hands out a stale copy.
    std::shared_ptr<PLCalendar> differenceFor(const PLCalendar& base, const PLCalendar* other, const QString& name);
    /// Forgets every combination (the project's calendars were replaced).
    void clear()
    {
        m_entries.clear();
        m_differences.clear();
    }
    int64_t size() const { return m_entries.size() + m_differences.size(); }

    /// A digest of the calendar's working time: weekday patterns and dated days with their ranges.
    static uint64_t fingerprint(const PLCalendar& calendar);

private:
    struct Entry
    {
        std::vector<uint64_t> fingerprints;
        std::shared_ptr<PLCalendar> calendar;
    };
    QHash<QList<const PLCalendar*>, Entry> m_entries;

    struct Difference
    {
        std::weak_ptr<const PLCalendar> base;
        std::weak_ptr<const PLCalendar> other;
        uint64_t fingerprint = 0;
        std::shared_ptr<PLCalendar> calendar;
    };
    QHash<std::pair<const PLCalendar*, const PLCalendar*>, Difference> m_differences;
};
