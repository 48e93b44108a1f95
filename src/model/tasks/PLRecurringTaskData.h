#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "platform/PLCoding.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class PLCalendar;
class PLProject;

/// Recurrence patterns (stored numbers).
enum class PLRecurrenceType : uint64_t { None = 0, Daily = 1, Weekly = 2, Monthly = 3, Yearly = 4 };

/// Most occurrences one definition yields. A definition read from a file, or an end date far away, could
/// otherwise ask for millions of tasks.
inline constexpr int64_t PLRecurringTaskMaxOccurrences = 10000;

/// The definition of a recurring task: name and duration of the tasks to create, the range (from a start to
/// an end date, or a number of occurrences), the pattern (daily, weekly, monthly, yearly and their
/// variants) and the start dates it yields. The summary task of a recurrence keeps it.
class PLRecurringTaskData : public PLCoding
{
public:
    /// Every field zero, false or empty.
    PLRecurringTaskData() = default;
    /// The defaults of a new definition in the project: one occurrence of one day at the project start,
    /// the pattern fields taken from the start's weekday, day, week and month.
    explicit PLRecurringTaskData(const PLProject* project);

    static QString className() { return QStringLiteral("PLRecurringTaskData"); }
    static void registerArchiveClass();

    /// A copy with its own start-date list.
    std::shared_ptr<PLRecurringTaskData> copy() const;
    void updateValues(const PLRecurringTaskData& other);
    QString description() const;

    /// Rewrites startDates by the pattern and sets finish (counted range) or occurrences (range ending on a
    /// date). The calendar moves daily dates of the working-day variant; null counts every minute as
    /// working time. Frequencies below 1 count as 1, monthly ones above 12 as 12; at most
    /// PLRecurringTaskMaxOccurrences dates are made.
    void calculateOccurrences(PLCalendar* calendar);
    /// The same with the calendar the definition names in the project: the project calendar for an index
    /// below 1, else the project's calendar at calendarIndex - 1.
    void calculateOccurrences(const PLProject& project);

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    /// Index of the calendar the tasks use: -1 none, 0 the project calendar, i the project's calendar i - 1.
    int64_t calendarIndex() const { return m_calendarIndex; }
    void setCalendarIndex(int64_t index) { m_calendarIndex = index; }
    bool ignoreResourceCalendar() const { return m_ignoreResourceCalendar; }
    void setIgnoreResourceCalendar(bool ignore) { m_ignoreResourceCalendar = ignore; }
    /// The start of each occurrence, in order.
    const QList<PLDateTime>& startDates() const { return m_startDates; }
    QList<PLDateTime>& startDates() { return m_startDates; }
    PLDateTime start() const { return m_start; }
    void setStart(PLDateTime start) { m_start = start; }
    PLDateTime finish() const { return m_finish; }
    void setFinish(PLDateTime finish) { m_finish = finish; }
    PLDuration duration() const { return m_duration; }
    void setDuration(PLDuration duration) { m_duration = duration; }
    PLDurationFormat durationFormat() const { return m_durationFormat; }
    void setDurationFormat(PLDurationFormat format) { m_durationFormat = format; }
    PLRecurrenceType recurrenceType() const { return m_recurrenceType; }
    void setRecurrenceType(PLRecurrenceType type) { m_recurrenceType = type; }
    int64_t occurrences() const { return m_occurrences; }
    void setOccurrences(int64_t occurrences) { m_occurrences = occurrences; }
    bool useEndDate() const { return m_useEndDate; }
    void setUseEndDate(bool useEndDate) { m_useEndDate = useEndDate; }
    int64_t dailyFrequency() const { return m_dailyFrequency; }
    void setDailyFrequency(int64_t frequency) { m_dailyFrequency = frequency; }
    bool dailyWorkday() const { return m_dailyWorkday; }
    void setDailyWorkday(bool workday) { m_dailyWorkday = workday; }
    int64_t weeklyFrequency() const { return m_weeklyFrequency; }
    void setWeeklyFrequency(int64_t frequency) { m_weeklyFrequency = frequency; }
    /// The weekday flags of the weekly pattern by plain weekday (0 = Sunday).
    bool weeklyDay(int64_t weekday) const;
    void setWeeklyDay(int64_t weekday, bool selected);
    bool weeklySunday() const { return m_weekly[0]; }
    void setWeeklySunday(bool selected) { m_weekly[0] = selected; }
    bool weeklyMonday() const { return m_weekly[1]; }
    void setWeeklyMonday(bool selected) { m_weekly[1] = selected; }
    bool weeklyTuesday() const { return m_weekly[2]; }
    void setWeeklyTuesday(bool selected) { m_weekly[2] = selected; }
    bool weeklyWendsday() const { return m_weekly[3]; }
    void setWeeklyWendsday(bool selected) { m_weekly[3] = selected; }
    bool weeklyThursday() const { return m_weekly[4]; }
    void setWeeklyThursday(bool selected) { m_weekly[4] = selected; }
    bool weeklyFriday() const { return m_weekly[5]; }
    void setWeeklyFriday(bool selected) { m_weekly[5] = selected; }
    bool weeklySaturday() const { return m_weekly[6]; }
    void setWeeklySaturday(bool selected) { m_weekly[6] = selected; }
    bool monthlyRelative() const { return m_monthlyRelative; }
    void setMonthlyRelative(bool relative) { m_monthlyRelative = relative; }
    /// 0 first, 1 second, 2 third, 3 fourth, above 3 last.
    int64_t monthlyRelativeOrdinal() const { return m_monthlyRelativeOrdinal; }
    void setMonthlyRelativeOrdinal(int64_t ordinal) { m_monthlyRelativeOrdinal = ordinal; }
    /// Plain weekday, 0 = Sunday.
    int64_t monthlyRelativeDay() const { return m_monthlyRelativeDay; }
    void setMonthlyRelativeDay(int64_t weekday) { m_monthlyRelativeDay = weekday; }
    int64_t monthlyRelativeFrequency() const { return m_monthlyRelativeFrequency; }
    void setMonthlyRelativeFrequency(int64_t frequency) { m_monthlyRelativeFrequency = frequency; }
    int64_t monthlyAbsoluteDay() const { return m_monthlyAbsoluteDay; }
    void setMonthlyAbsoluteDay(int64_t day) { m_monthlyAbsoluteDay = day; }
    int64_t monthlyAbsoluteFrequency() const { return m_monthlyAbsoluteFrequency; }
    void setMonthlyAbsoluteFrequency(int64_t frequency) { m_monthlyAbsoluteFrequency = frequency; }
    bool yearlyAbsolute() const { return m_yearlyAbsolute; }
    void setYearlyAbsolute(bool absolute) { m_yearlyAbsolute = absolute; }
    /// Its month and day count.
    PLDateTime yearlyAbsoluteDate() const { return m_yearlyAbsoluteDate; }
    void setYearlyAbsoluteDate(PLDateTime date) { m_yearlyAbsoluteDate = date; }
    int64_t yearlyRelativeOrdinal() const { return m_yearlyRelativeOrdinal; }
    void setYearlyRelativeOrdinal(int64_t ordinal) { m_yearlyRelativeOrdinal = ordinal; }
    int64_t yearlyRelativeDay() const { return m_yearlyRelativeDay; }
    void setYearlyRelativeDay(int64_t weekday) { m_yearlyRelativeDay = weekday; }
    /// 1 to 12.
    int64_t yearlyRelativeMonth() const { return m_yearlyRelativeMonth; }
    void setYearlyRelativeMonth(int64_t month) { m_yearlyRelativeMonth = month; }

    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    QString m_name;
    int64_t m_calendarIndex = 0;
    bool m_ignoreResourceCalendar = false;
    QList<PLDateTime> m_startDates;
    PLDateTime m_start = 0;
    PLDateTime m_finish = 0;
    PLDuration m_duration = 0;
    PLDurationFormat m_durationFormat = PLDurationFormat::Days;
    PLRecurrenceType m_recurrenceType = PLRecurrenceType::None;
    int64_t m_occurrences = 0;
    bool m_useEndDate = false;
    int64_t m_dailyFrequency = 0;
    bool m_dailyWorkday = false;
    int64_t m_weeklyFrequency = 0;
    std::array<bool, 7> m_weekly {};
    bool m_monthlyRelative = false;
    int64_t m_monthlyRelativeOrdinal = 0;
    int64_t m_monthlyRelativeDay = 0;
    int64_t m_monthlyRelativeFrequency = 0;
    int64_t m_monthlyAbsoluteDay = 0;
    int64_t m_monthlyAbsoluteFrequency = 0;
    bool m_yearlyAbsolute = false;
    PLDateTime m_yearlyAbsoluteDate = 0;
    int64_t m_yearlyRelativeOrdinal = 0;
    int64_t m_yearlyRelativeDay = 0;
    int64_t m_yearlyRelativeMonth = 0;
};
