/*
 * Keeps calendars and events in two copies of the same content: a pending one, which lookups read
 * and edits change, and a committed one. commit copies pending over committed, and reset copies
 * committed back, dropping the edits since the last commit. Content added through addCalendar and
 * addEvent goes into both copies, so it survives a reset. Refused access changes what
 * requestAccess reports, not what the other methods answer.
 */
#include "platform/PLMemoryCalendarStore.h"

#include <QUuid>

#include <algorithm>

void PLMemoryCalendarStore::addCalendar(const PLCalendarStoreCalendar& calendar)
{
    m_committed.calendars.insert(calendar.identifier, calendar);
    m_pending.calendars.insert(calendar.identifier, calendar);
}

void PLMemoryCalendarStore::addEvent(const PLCalendarStoreEvent& event)
{
    // Unlike saveEvent, this neither requires the event's calendar to exist nor clears the
    // occurrence date.
    m_committed.events.insert(event.identifier, event);
    m_pending.events.insert(event.identifier, event);
}

void PLMemoryCalendarStore::requestAccess(AccessHandler handler)
{
    // The handler runs before requestAccess returns, and its text argument is empty even when
    // access is refused.
    if (handler)
        handler(m_accessGranted, QString());
}

QList<PLCalendarStoreCalendar> PLMemoryCalendarStore::eventCalendars() const
{
    return m_pending.calendars.values();
}

std::optional<PLCalendarStoreCalendar> PLMemoryCalendarStore::defaultCalendarForNewEvents() const
{
    if (m_pending.calendars.isEmpty())
        return std::nullopt;
    // The map is sorted by key, so this is the calendar with the smallest identifier, not the one
    // added first: after adding "b" and then "a", it is "a".
    return m_pending.calendars.first();
}

std::optional<PLCalendarStoreCalendar> PLMemoryCalendarStore::calendarWithIdentifier(const QString& identifier) const
{
    const auto found = m_pending.calendars.constFind(identifier);
    if (found == m_pending.calendars.cend())
        return std::nullopt;
    return *found;
}

PLCalendarStoreCalendar PLMemoryCalendarStore::newCalendar(const QString& title, const QString& account)
{
    // The calendar only gets a fresh identifier here; it is not in the store until saveCalendar is
    // called with it.
    return { QUuid::createUuid().toString(QUuid::WithoutBraces), title, account };
}

bool PLMemoryCalendarStore::saveCalendar(const PLCalendarStoreCalendar& calendar, QString* error)
{
    if (calendar.identifier.isEmpty()) {
        if (error)
            *error = QStringLiteral("calendar without identifier");
        return false;
    }
    // A calendar already stored under this identifier is replaced.
    m_pending.calendars.insert(calendar.identifier, calendar);
    return true;
}

PLCalendarStoreEvent PLMemoryCalendarStore::newEvent(const QString& calendarIdentifier)
{
    PLCalendarStoreEvent event;
    event.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    event.calendarIdentifier = calendarIdentifier;
    return event;
}

std::optional<PLCalendarStoreEvent> PLMemoryCalendarStore::eventWithIdentifier(const QString& identifier) const
{
    const auto found = m_pending.events.constFind(identifier);
    if (found == m_pending.events.cend())
        return std::nullopt;
    return *found;
}

bool PLMemoryCalendarStore::saveEvent(const PLCalendarStoreEvent& event, PLCalendarStoreSpan /*span*/, QString* error)
{
    // The check is against the pending content, so a calendar that was saved but not yet committed
    // is enough.
    if (!m_pending.calendars.contains(event.calendarIdentifier)) {
        if (error)
            *error = QStringLiteral("no calendar %1").arg(event.calendarIdentifier);
        return false;
    }
    PLCalendarStoreEvent stored = event;
    // An event is held once under its identifier and the span is ignored, so no single occurrence
    // is kept apart.
    stored.occurrenceDate = QDateTime();
    m_pending.events.insert(event.identifier, stored);
    return true;
}

bool PLMemoryCalendarStore::removeEvent(const PLCalendarStoreEvent& event, PLCalendarStoreSpan /*span*/, QString* error)
{
    // remove answers how many entries it took out; 0 means the identifier was not there.
    if (!m_pending.events.remove(event.identifier)) {
        if (error)
            *error = QStringLiteral("no event %1").arg(event.identifier);
        return false;
    }
    return true;
}

QList<PLCalendarStoreEvent> PLMemoryCalendarStore::events(
    const QStringList& calendarIdentifiers, const QDateTime& from, const QDateTime& to) const
{
    QList<PLCalendarStoreEvent> result;
    for (const PLCalendarStoreEvent& event : m_pending.events) {
        // An event counts when it overlaps the range, and touching an end is not enough: for a
        // range from 10:00, an event from 9:00 to 10:00 is left out and one from 9:00 to 10:01 is
        // included.
        if (calendarIdentifiers.contains(event.calendarIdentifier) && event.start < to && event.end > from)
            result.append(event);
    }
    // The events come out of the map in identifier order, and the stable sort keeps that order
    // among equal starts, so the result is the same on each call.
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return result;
}

bool PLMemoryCalendarStore::commit(QString* /*error*/)
{
    m_committed = m_pending;
    return true;
}

void PLMemoryCalendarStore::reset()
{
    m_pending = m_committed;
}
