#pragma once

#include "platform/PLCalendarStore.h"

#include <QHash>
#include <QMap>

/// A calendar store held in memory, for tests: access is granted (or refused, as set), events are
/// returned as saved (a recurring event once, at its own start), committed changes stay for the life of the
/// object.
class PLMemoryCalendarStore : public PLCalendarStore
{
public:
    void setAccessGranted(bool granted) { m_accessGranted = granted; }
    /// Adds a calendar and events as committed content.
    void addCalendar(const PLCalendarStoreCalendar& calendar);
    void addEvent(const PLCalendarStoreEvent& event);

    void requestAccess(AccessHandler handler) override;
    QList<PLCalendarStoreCalendar> eventCalendars() const override;
    std::optional<PLCalendarStoreCalendar> defaultCalendarForNewEvents() const override;
    std::optional<PLCalendarStoreCalendar> calendarWithIdentifier(const QString& identifier) const override;
    PLCalendarStoreCalendar newCalendar(const QString& title, const QString& account) override;
    bool saveCalendar(const PLCalendarStoreCalendar& calendar, QString* error) override;
    PLCalendarStoreEvent newEvent(const QString& calendarIdentifier) override;
    std::optional<PLCalendarStoreEvent> eventWithIdentifier(const QString& identifier) const override;
    bool saveEvent(const PLCalendarStoreEvent& event, PLCalendarStoreSpan span, QString* error) override;
    bool removeEvent(const PLCalendarStoreEvent& event, PLCalendarStoreSpan span, QString* error) override;
    QList<PLCalendarStoreEvent> events(
        const QStringList& calendarIdentifiers, const QDateTime& from, const QDateTime& to) const override;
    bool commit(QString* error) override;
    void reset() override;

private:
    struct Content
    {
        QMap<QString, PLCalendarStoreCalendar> calendars;
        QMap<QString, PLCalendarStoreEvent> events;
    };

    bool m_accessGranted = true;
    Content m_committed;
    Content m_pending;
};
