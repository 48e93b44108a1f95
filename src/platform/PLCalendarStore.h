#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// One calendar of the user's calendar store.
struct PLCalendarStoreCalendar
{
    QString identifier;
    QString title;
    /// The account (source) the calendar belongs to.
    QString account;
};

/// One event, or one occurrence of a recurring event, of the calendar store. Times are wall-clock
/// readings held as UTC date-times, as every date of the program.
struct PLCalendarStoreEvent
{
    QString identifier;
    QString calendarIdentifier;
    QString title;
    QString notes;
    QDateTime start;
    /// Exclusive: an all-day event of one day ends at 00:00 of the next day.
    QDateTime end;
    bool allDay = false;
    /// The recurrence rule (an RRULE value), empty for a single event.
    QString recurrenceRule;
    /// The start of this occurrence when the event recurs; null for the event itself.
    QDateTime occurrenceDate;
};

/// Which occurrences of a recurring event a save or removal concerns.
enum class PLCalendarStoreSpan : int32_t { ThisEvent = 0, FutureEvents = 1 };

/// The user's calendar store: calendars and their events. Saves and removals are pending until commit
/// (nothing is visible outside before it) and are dropped by reset. The access answer may arrive on
/// another thread; the other operations are called on one thread at a time.
class PLCalendarStore
{
public:
    using AccessHandler = std::function<void(bool granted, const QString& error)>;

    virtual ~PLCalendarStore() = default;

    /// Asks for access to the events; the handler receives the answer, possibly on another thread.
    virtual void requestAccess(AccessHandler handler) = 0;
    virtual QList<PLCalendarStoreCalendar> eventCalendars() const = 0;
    /// The calendar new events go to (its account included); none when the store has no calendar.
    virtual std::optional<PLCalendarStoreCalendar> defaultCalendarForNewEvents() const = 0;
    virtual std::optional<PLCalendarStoreCalendar> calendarWithIdentifier(const QString& identifier) const = 0;
    /// A new calendar with a new identifier, not saved yet.
    virtual PLCalendarStoreCalendar newCalendar(const QString& title, const QString& account) = 0;
    virtual bool saveCalendar(const PLCalendarStoreCalendar& calendar, QString* error) = 0;
    /// A new event of the calendar with a new identifier, not saved yet.
    virtual PLCalendarStoreEvent newEvent(const QString& calendarIdentifier) = 0;
    virtual std::optional<PLCalendarStoreEvent> eventWithIdentifier(const QString& identifier) const = 0;
    virtual bool saveEvent(const PLCalendarStoreEvent& event, PLCalendarStoreSpan span, QString* error) = 0;
    /// Removes the event; for an occurrence of a recurring event, this occurrence only or it and the
    /// later ones.
    virtual bool removeEvent(const PLCalendarStoreEvent& event, PLCalendarStoreSpan span, QString* error) = 0;
    /// The events and occurrences of the calendars that overlap from ..< to, ordered by start.
    virtual QList<PLCalendarStoreEvent> events(
        const QStringList& calendarIdentifiers, const QDateTime& from, const QDateTime& to) const = 0;
    /// Makes the pending saves and removals permanent.
    virtual bool commit(QString* error) = 0;
    /// Drops the pending saves and removals.
    virtual void reset() = 0;
    /// Where the calendar's events are kept, to tell the user (a folder); empty where the store has no such
    /// place.
    virtual QString locationOfCalendar(const QString& identifier) const
    {
        (void)identifier;
        return {};
    }
};
