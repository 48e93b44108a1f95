#pragma once

#include "platform/PLCoding.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class PLTask;

/// The choices of the last appointment share, kept with the project so that the next share starts from
/// them: the chosen items of the sheet's lists, the notes and clear-calendar choices and the title layout.
class PLShareAppointmentsOptions : public PLCoding
{
public:
    /// Title fields start with one of these markers: a field of the task, a field of its summary task, or
    /// plain text.
    static QString taskFieldMarker() { return QStringLiteral("%1%"); }
    static QString summaryFieldMarker() { return QStringLiteral("%2%"); }
    static QString textMarker() { return QStringLiteral("%3%"); }
    /// The layout of a new options object: the task's name.
    static QStringList defaultTitleFields();

    PLShareAppointmentsOptions();

    static QString className() { return QStringLiteral("PLShareAppointmentsOptions"); }
    static void registerArchiveClass();

    /// The event title of the task: its name with an empty layout, else the contributions of the fields
    /// in order, without separators (separators are text fields of their own).
    QString titleForTask(const PLTask& task) const;

    uint64_t calendarIndex() const { return m_calendarIndex; }
    void setCalendarIndex(uint64_t index) { m_calendarIndex = index; }
    uint64_t resourceIndex() const { return m_resourceIndex; }
    void setResourceIndex(uint64_t index) { m_resourceIndex = index; }
    /// 0 automatically, 1 standard (timed) events, 2 all-day events.
    uint64_t eventIndex() const { return m_eventIndex; }
    void setEventIndex(uint64_t index) { m_eventIndex = index; }
    bool includeNotes() const { return m_includeNotes; }
    void setIncludeNotes(bool include) { m_includeNotes = include; }
    bool clearCalendar() const { return m_clearCalendar; }
    void setClearCalendar(bool clear) { m_clearCalendar = clear; }
    const QStringList& titleFields() const { return m_titleFields; }
    QStringList& titleFields() { return m_titleFields; }

    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    uint64_t m_calendarIndex = 0;
    uint64_t m_resourceIndex = 0;
    uint64_t m_eventIndex = 0;
    bool m_includeNotes = true;
    bool m_clearCalendar = false;
    QStringList m_titleFields;
};
