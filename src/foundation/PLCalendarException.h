#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLWorkingTimes.h"
#include "platform/PLCoding.h"
#include "platform/PLXMLElementHandler.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class PLCalendar;
class PLCalendarWeekday;
class PLProject;

/// Kinds of recurrence; the numbers are those of the exchange files.
enum class PLCalendarExceptionType : int32_t {
    Daily = 1,
    YearlyByDate = 2,
    YearlyByPosition = 3,
    MonthlyByDay = 4,
    MonthlyByPosition = 5,
    Weekly = 6,
    DailyByPeriod = 7,
};

/// Limits of one expansion: a definition read from a file may ask for millions of days. The expansion
/// stops at whichever comes first.
inline constexpr int64_t PLCalendarExceptionMaxOccurrences = 36600;
/// Days after the first occurrence beyond which no occurrence is produced (about 200 years).
inline constexpr int64_t PLCalendarExceptionMaxSpanDays = 73050;
/// Dates a file may carry that are no real dates make no dated days: only years 1 to 9999 expand.
inline constexpr PLDateTime PLCalendarFirstExpandableDate = dateTimeFromYearMonthDay(1, 1, 1);
inline constexpr PLDateTime PLCalendarLastExpandableDate = dateTimeFromYearMonthDay(10000, 1, 1) - 1;

/// An exception definition: a named rule that makes certain days working or non-working with their own
/// ranges, once or recurring. The calendar expands it into dated days (getExceptions).
class PLCalendarException : public std::enable_shared_from_this<PLCalendarException>, public PLCoding
{
public:
    /// A blank definition (no calendar, today, daily, one occurrence, non-working).
    PLCalendarException();
    ~PLCalendarException();

    PLCalendarException(const PLCalendarException&) = delete;
    PLCalendarException& operator=(const PLCalendarException&) = delete;

    /// A new non-working one-day definition starting today, its recurrence fields derived from the start.
    static std::shared_ptr<PLCalendarException> createWithCalendar(PLCalendar* calendar);
    /// A single or daily definition over start...finish from a day pattern (its calendar, name, working
    /// flag and ranges).
    static std::shared_ptr<PLCalendarException> createWithCalendarWeekDay(
        const PLCalendarWeekday& weekday, PLDateTime start, PLDateTime finish);
    /// As above over the pattern's own date.
    static std::shared_ptr<PLCalendarException> createWithCalendarWeekDay(const PLCalendarWeekday& weekday);
    /// A copy without calendar.
    std::shared_ptr<PLCalendarException> copy() const;
    /// Takes over every value but the calendar.
    void updateValues(const PLCalendarException& exception);

    /// The dated days of the definition, ascending, one per occurrence (bounded by the limits above).
    QList<std::shared_ptr<PLCalendarWeekday>> getExceptions() const;
    /// The dates getExceptions produces, without building the days.
    QList<PLDateTime> occurrenceDates() const;
    /// One generated day for the date.
    std::shared_ptr<PLCalendarWeekday> getCalendarWeekdayForDate(PLDateTime date) const;

    /// Ascending by start, then by finish: -1, 0 or 1.
    int compareDates(const PLCalendarException& exception) const;
    /// Ascending by start; on equal starts the higher exception type first.
    int compareException(const PLCalendarException& exception) const;
    /// Whether both definitions may produce a day on the same date (same type, meeting spans, a shared
    /// recurrence key).
    bool overlapsWith(const PLCalendarException& exception) const;

    /// Recomputes the recurrence fields (weekday flags, ordinals, days, months) from the start.
    void deriveRecurrenceFromStart();

    // Working state and ranges
    bool dayWorking() const { return m_dayWorking; }
    /// A definition made working takes the ranges of the calendar's default pattern of its start's
    /// weekday (standard ranges for Saturday, Sunday or without a default).
    void setDayWorking(bool working);
    void setFromTime(int64_t minute, int64_t index);
    void setToTime(int64_t minute, int64_t index);
    int64_t fromTimeAtIndex(int64_t index) const;
    int64_t toTimeAtIndex(int64_t index) const;
    const PLWorkingTimesSlots& workingTimes() const { return m_workingTimes; }
    void setWorkingTimes(const PLWorkingTimesSlots& times) { m_workingTimes = times; }

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    PLDateTime start() const { return m_start; }
    void setStart(PLDateTime start) { m_start = start; }
    PLDateTime finish() const { return m_finish; }
    void setFinish(PLDateTime finish) { m_finish = finish; }
    int64_t occurrences() const { return m_occurrences; }
    void setOccurrences(int64_t occurrences) { m_occurrences = occurrences; }
    int32_t exceptionType() const { return m_exceptionType; }
    void setExceptionType(int32_t type) { m_exceptionType = type; }
    int64_t dailyFrequency() const { return m_dailyFrequency; }
    void setDailyFrequency(int64_t frequency) { m_dailyFrequency = frequency; }
    int64_t weeklyFrequency() const { return m_weeklyFrequency; }
    void setWeeklyFrequency(int64_t frequency) { m_weeklyFrequency = frequency; }
    bool weeklySunday() const { return m_weeklySunday; }
    void setWeeklySunday(bool flag) { m_weeklySunday = flag; }
    bool weeklyMonday() const { return m_weeklyMonday; }
    void setWeeklyMonday(bool flag) { m_weeklyMonday = flag; }
    bool weeklyTuesday() const { return m_weeklyTuesday; }
    void setWeeklyTuesday(bool flag) { m_weeklyTuesday = flag; }
    bool weeklyWendsday() const { return m_weeklyWendsday; }
    void setWeeklyWendsday(bool flag) { m_weeklyWendsday = flag; }
    bool weeklyThursday() const { return m_weeklyThursday; }
    void setWeeklyThursday(bool flag) { m_weeklyThursday = flag; }
    bool weeklyFriday() const { return m_weeklyFriday; }
    void setWeeklyFriday(bool flag) { m_weeklyFriday = flag; }
    bool weeklySaturday() const { return m_weeklySaturday; }
    void setWeeklySaturday(bool flag) { m_weeklySaturday = flag; }
    /// The weekly flag of a plain weekday (0 = Sunday ... 6 = Saturday); false outside 0...6.
    bool isWeeklyDayFlagged(int64_t plainWeekday) const;
    void setWeeklyDayFlagged(int64_t plainWeekday, bool flag);
    int64_t monthlyRelativeOrdinal() const { return m_monthlyRelativeOrdinal; }
    void setMonthlyRelativeOrdinal(int64_t value) { m_monthlyRelativeOrdinal = value; }
    int64_t monthlyRelativeDay() const { return m_monthlyRelativeDay; }
    void setMonthlyRelativeDay(int64_t value) { m_monthlyRelativeDay = value; }
    int64_t monthlyRelativeFrequency() const { return m_monthlyRelativeFrequency; }
    void setMonthlyRelativeFrequency(int64_t value) { m_monthlyRelativeFrequency = value; }
    int64_t monthlyAbsoluteDay() const { return m_monthlyAbsoluteDay; }
    void setMonthlyAbsoluteDay(int64_t value) { m_monthlyAbsoluteDay = value; }
    int64_t monthlyAbsoluteFrequency() const { return m_monthlyAbsoluteFrequency; }
    void setMonthlyAbsoluteFrequency(int64_t value) { m_monthlyAbsoluteFrequency = value; }
    int64_t yearlyAbsoluteDay() const { return m_yearlyAbsoluteDay; }
    void setYearlyAbsoluteDay(int64_t value) { m_yearlyAbsoluteDay = value; }
    int64_t yearlyAbsoluteMonth() const { return m_yearlyAbsoluteMonth; }
    void setYearlyAbsoluteMonth(int64_t value) { m_yearlyAbsoluteMonth = value; }
    int64_t yearlyRelativeOrdinal() const { return m_yearlyRelativeOrdinal; }
    void setYearlyRelativeOrdinal(int64_t value) { m_yearlyRelativeOrdinal = value; }
    int64_t yearlyRelativeDay() const { return m_yearlyRelativeDay; }
    void setYearlyRelativeDay(int64_t value) { m_yearlyRelativeDay = value; }
    int64_t yearlyRelativeMonth() const { return m_yearlyRelativeMonth; }
    void setYearlyRelativeMonth(int64_t value) { m_yearlyRelativeMonth = value; }

    PLCalendar* calendar() const { return m_calendar; }
    void setCalendar(PLCalendar* calendar) { m_calendar = calendar; }
    PLProject* project() const;

    /// "Name: %@ Start: %@, Finish: %@, Type: %i, Occurences: %li".
    QString description() const;

    /// The name a new definition gets.
    static QString newExceptionName();

    // Archive and MSPDI
    // (keyed coding, the Exception element and its reader)
    QString archiveClassName() const override;
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    /// Reads any archive version; damaged values are replaced by defaults.
    bool initWithCoder(PLArchiveReader& coder) override;
    /// The Exception element of an exchange file; lines end in CR LF and are indented by indentation plus two
    /// spaces per level.
    QString xmlRepresentationWithIndentation(const QString& indentation) const;
    /// The handler that reads an Exception element into exception. At the end tag it tells didRead whether
    /// the definition is complete enough to be used.
    static std::unique_ptr<PLXMLElementHandler> xmlElementHandler(
        std::shared_ptr<PLCalendarException> exception, std::function<void(bool valid)> didRead);

private:
    PLCalendar* m_calendar = nullptr;
    PLWorkingTimesSlots m_workingTimes {};
    bool m_dayWorking = false;
    bool m_weeklySunday = false;
    bool m_weeklyMonday = false;
    bool m_weeklyTuesday = false;
    bool m_weeklyWendsday = false;
    bool m_weeklyThursday = false;
    bool m_weeklyFriday = false;
    bool m_weeklySaturday = false;
    int32_t m_exceptionType = 1;
    QString m_name;
    PLDateTime m_start = PLNoDate;
    PLDateTime m_finish = PLNoDate;
    int64_t m_occurrences = 1;
    int64_t m_dailyFrequency = 1;
    int64_t m_weeklyFrequency = 1;
    int64_t m_monthlyRelativeOrdinal = 0;
    int64_t m_monthlyRelativeDay = 0;
    int64_t m_monthlyRelativeFrequency = 1;
    int64_t m_monthlyAbsoluteDay = 1;
    int64_t m_monthlyAbsoluteFrequency = 1;
    int64_t m_yearlyAbsoluteDay = 1;
    int64_t m_yearlyAbsoluteMonth = 1;
    int64_t m_yearlyRelativeOrdinal = 0;
    int64_t m_yearlyRelativeDay = 0;
    int64_t m_yearlyRelativeMonth = 1;

    struct XMLHandler;
};
