#pragma once

#include "platform/PLCalendarStore.h"

#include <QList>

#include <cstdint>
#include <memory>
#include <optional>

class PLEntry;

/// One share job as the sharing sheet fills it: the tasks or resources whose appointments are written, the
/// store's calendars when the sheet opened, the chosen calendar (none: automatically) and the choices.
class PLGenerateEventsOption
{
public:
    enum EntryType : int32_t { Tasks = 0, Resources = 1 };
    enum EventType : int32_t { Automatic = 0, Standard = 1, AllDay = 2 };

    QList<std::shared_ptr<PLEntry>>& entries() { return m_entries; }
    const QList<std::shared_ptr<PLEntry>>& entries() const { return m_entries; }
    QList<PLCalendarStoreCalendar>& calendars() { return m_calendars; }
    const QList<PLCalendarStoreCalendar>& calendars() const { return m_calendars; }
    const std::optional<PLCalendarStoreCalendar>& calendar() const { return m_calendar; }
    void setCalendar(std::optional<PLCalendarStoreCalendar> calendar) { m_calendar = std::move(calendar); }
    int32_t entryType() const { return m_entryType; }
    void setEntryType(int32_t type) { m_entryType = type; }
    int32_t eventType() const { return m_eventType; }
    void setEventType(int32_t type) { m_eventType = type; }
    bool includeNotes() const { return m_includeNotes; }
    void setIncludeNotes(bool include) { m_includeNotes = include; }
    bool clearCalendar() const { return m_clearCalendar; }
    void setClearCalendar(bool clear) { m_clearCalendar = clear; }

private:
    QList<std::shared_ptr<PLEntry>> m_entries;
    QList<PLCalendarStoreCalendar> m_calendars;
    std::optional<PLCalendarStoreCalendar> m_calendar;
    int32_t m_entryType = Tasks;
    int32_t m_eventType = Automatic;
    bool m_includeNotes = false;
    bool m_clearCalendar = false;
};
