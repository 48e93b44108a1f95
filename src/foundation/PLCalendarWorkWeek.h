#pragma once

#include "foundation/PLDateTime.h"
#include "platform/PLCoding.h"
#include "platform/PLXMLElementHandler.h"

#include <QList>
#include <QString>

#include <memory>

class PLCalendar;
class PLCalendarWeekday;

/// A named stretch of dates during which seven patterns of its own replace the calendar's weekday
/// patterns. A pattern flagged edited replaces the calendar's pattern of that weekday; the others
/// leave the calendar's pattern in force.
class PLCalendarWorkWeek : public PLCoding
{
public:
    /// New UID, no dates, no calendar, no name, not default, an empty day list.
    PLCalendarWorkWeek();
    ~PLCalendarWorkWeek();

    PLCalendarWorkWeek(const PLCalendarWorkWeek&) = delete;
    PLCalendarWorkWeek& operator=(const PLCalendarWorkWeek&) = delete;

    /// A work week over copies of the seven given patterns, named with the default work-week name.
    static std::shared_ptr<PLCalendarWorkWeek> createWithCalendar(PLCalendar* calendar,
        const QList<std::shared_ptr<PLCalendarWeekday>>& days, PLDateTime start = PLNoDate,
        PLDateTime finish = PLNoDate);
    /// As createWithCalendar, without dates and flagged default.
    static std::shared_ptr<PLCalendarWorkWeek> createDefaultWorkWeekWithCalendar(
        PLCalendar* calendar, const QList<std::shared_ptr<PLCalendarWeekday>>& days);
    /// A copy with the same calendar, days, dates, name, default flag and UID.
    std::shared_ptr<PLCalendarWorkWeek> copy() const;
    /// Takes over default flag, dates, name, UID and the values of the seven patterns.
    void updateValues(const PLCalendarWorkWeek& workWeek);
    /// Ascending by start, then by finish: -1, 0 or 1.
    int compareDates(const PLCalendarWorkWeek& workWeek) const;

    const QString& UID() const { return m_UID; }
    void setUID(const QString& uid) { m_UID = uid; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    PLDateTime start() const { return m_start; }
    void setStart(PLDateTime start) { m_start = start; }
    PLDateTime finish() const { return m_finish; }
    void setFinish(PLDateTime finish) { m_finish = finish; }
    bool isDefaultWorkWeek() const { return m_isDefaultWorkWeek; }
    void setIsDefaultWorkWeek(bool isDefault) { m_isDefaultWorkWeek = isDefault; }
    PLCalendar* calendar() const { return m_calendar; }
    /// Also re-parents the seven patterns.
    void setCalendar(PLCalendar* calendar);
    /// Seven patterns, index 0 = Monday (empty only for a work week made with the plain constructor).
    const QList<std::shared_ptr<PLCalendarWeekday>>& weekDays() const { return m_weekDays; }
    /// Replaces the pattern of its day type (1...7); the pattern's work week becomes this one.
    void setWeekDay(const std::shared_ptr<PLCalendarWeekday>& weekday);
    /// Replaces the seven patterns as they are (the patterns' work week becomes this one).
    void setWeekDays(const QList<std::shared_ptr<PLCalendarWeekday>>& days);

    /// The default work-week name of the calendar editors.
    static QString defaultWorkWeekName();

    // Archive and MSPDI
    // (keyed coding, the WorkWeek element and its reader)
    QString archiveClassName() const override;
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    /// Reads any archive version; damaged values are replaced by defaults.
    bool initWithCoder(PLArchiveReader& coder) override;
    /// The WorkWeek element of an exchange file; lines end in CR LF and are indented by indentation plus two
    /// spaces per level.
    QString xmlRepresentationWithIndentation(const QString& indentation) const;
    /// The handler that reads a WorkWeek element into workWeek.
    static std::unique_ptr<PLXMLElementHandler> xmlElementHandler(std::shared_ptr<PLCalendarWorkWeek> workWeek);

private:
    bool m_isDefaultWorkWeek = false;
    PLCalendar* m_calendar = nullptr;
    QString m_UID;
    QString m_name;
    PLDateTime m_start = PLNoDate;
    PLDateTime m_finish = PLNoDate;
    QList<std::shared_ptr<PLCalendarWeekday>> m_weekDays;

    struct XMLHandler;
};
