/*
 * Fills, copies and archives the definition of a recurring task; calculateOccurrences works out
 * its dates separately. A definition starts either zeroed or derived from a project's start date,
 * and is duplicated by whole-object assignment. encodeWithCoder and initWithCoder handle the same
 * fields under shared keys, so a new field needs a key and a line in both. Reading replaces or
 * limits bad values instead of failing, while the pattern numbers pass through as stored, because
 * calculateOccurrences bounds them before use.
 */
#include "model/tasks/PLRecurringTaskData.h"

#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDurationFormat.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>

namespace {

// The key strings are part of the stored format, including spellings such as Ocurrences and
// Wendsday. Changing one would leave the values already saved under it unread.
const QString NameKey = QStringLiteral("PLRecurringDataName");
const QString CalendarIndexKey = QStringLiteral("PLRecurringDataCalendarIndex");
const QString IgnoreResourceCalendarKey = QStringLiteral("PLRecurringDataIgnoreResourceCalendar");
const QString StartDatesKey = QStringLiteral("PLRecurringDataStartDates");
const QString StartKey = QStringLiteral("PLRecurringDataStart");
const QString FinishKey = QStringLiteral("PLRecurringDataFinish");
const QString DurationKey = QStringLiteral("PLRecurringDataDuration");
const QString DurationFormatKey = QStringLiteral("PLRecurringDataDurationFormat");
const QString RecurrenceTypeKey = QStringLiteral("PLRecurringDataRecurrenceType");
const QString OccurrencesKey = QStringLiteral("PLRecurringDataOcurrences");
const QString UseEndDateKey = QStringLiteral("PLRecurringDataUseEndDate");
const QString DailyFrequencyKey = QStringLiteral("PLRecurringDataDailyFrequency");
const QString DailyWorkdayKey = QStringLiteral("PLRecurringDataDailyWorkday");
const QString WeeklyFrequencyKey = QStringLiteral("PLRecurringDataWeeklyFrequency");
// The position in the array is the weekday number, 0 for Sunday to 6 for Saturday, and matches the
// index into m_weekly. Reordering the keys would shift the stored days.
const std::array<QString, 7> WeeklyDayKeys { QStringLiteral("PLRecurringDataWeeklySunday"),
    QStringLiteral("PLRecurringDataWeeklyMonday"), QStringLiteral("PLRecurringDataWeeklyTuesday"),
    QStringLiteral("PLRecurringDataWeeklyWendsday"), QStringLiteral("PLRecurringDataWeeklyThursday"),
    QStringLiteral("PLRecurringDataWeeklyFriday"), QStringLiteral("PLRecurringDataWeeklySaturday") };
const QString MonthlyRelativeKey = QStringLiteral("PLRecurringDataMonthlyRelative");
const QString MonthlyRelativeFrequencyKey = QStringLiteral("PLRecurringDataMonthlyRelativeFrequency");
const QString MonthlyRelativeOrdinalKey = QStringLiteral("PLRecurringDataMonthlyRelativeOrdinal");
const QString MonthlyRelativeDayKey = QStringLiteral("PLRecurringDataMonthlyRelativeDay");
const QString MonthlyAbsoluteFrequencyKey = QStringLiteral("PLRecurringDataMonthlyAbsoluteFrequency");
const QString MonthlyAbsoluteDayKey = QStringLiteral("PLRecurringDataMonthlyAbsoluteDay");
const QString YearlyAbsoluteKey = QStringLiteral("PLRecurringDataYearlyAbsolute");
const QString YearlyAbsoluteDateKey = QStringLiteral("PLRecurringDataYearlyAbsoluteDate");
const QString YearlyRelativeOrdinalKey = QStringLiteral("PLRecurringDataYearlyRelativeOrdinal");
const QString YearlyRelativeDayKey = QStringLiteral("PLRecurringDataYearlyRelativeDay");
const QString YearlyRelativeMonthKey = QStringLiteral("PLRecurringDataYearlyRelativeMonth");

} // namespace

// Leaves the recurrence type at None and the start dates empty, so calculateOccurrences must run
// before there are dates to use. The pattern fields are filled for all types, which gives each one
// sensible values as soon as it is chosen.
PLRecurringTaskData::PLRecurringTaskData(const PLProject* project)
{
    // Without a project the in-class initialisers stand, the same state as from the default
    // constructor.
    if (!project)
        return;
    const PLDateTime start = project->startDate();
    const int64_t weekday = weekdayOfDateTime(start);
    const int64_t ordinal = weekOfMonthForFirstWeekday(start, project->weekStartDay()) - 1;
    m_name = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Task"));
    // Differs from the zeroed definition, whose 0 names the project calendar. For calculating
    // dates both lead to the project calendar, since any index below 1 does.
    m_calendarIndex = -1;
    m_start = start;
    m_finish = start;
    m_duration = project->minutesPerDay();
    m_durationFormat = project->durationFormat();
    m_occurrences = 1;
    m_dailyFrequency = 1;
    m_weeklyFrequency = 1;
    // Indexes unchecked, so it relies on weekdayOfDateTime returning 0 to 6.
    m_weekly[size_t(weekday)] = true;
    m_monthlyRelativeOrdinal = ordinal;
    m_monthlyRelativeDay = weekday;
    m_monthlyRelativeFrequency = 1;
    m_monthlyAbsoluteDay = dayOfDateTime(start);
    m_monthlyAbsoluteFrequency = 1;
    // Together with m_monthlyRelative, which stays false, this makes the fixed-day variant the
    // default for both monthly and yearly patterns.
    m_yearlyAbsolute = true;
    m_yearlyAbsoluteDate = start;
    m_yearlyRelativeOrdinal = ordinal;
    m_yearlyRelativeDay = weekday;
    m_yearlyRelativeMonth = monthOfDateTime(start);
}

std::shared_ptr<PLRecurringTaskData> PLRecurringTaskData::copy() const
{
    auto data = std::make_shared<PLRecurringTaskData>();
    data->updateValues(*this);
    return data;
}

// Results of an earlier calculation (start dates, finish, occurrences) are taken over too, so the
// target needs no recalculation. Fields added to the class are carried along without a change
// here.
void PLRecurringTaskData::updateValues(const PLRecurringTaskData& other)
{
    // A plain copy of every field; the list of start dates is a list of values of its own.
    *this = other;
}

QString PLRecurringTaskData::description() const
{
    // The two dates are filled in by one arg call, the numbers one after another by the lowest
    // marker left. The type appears as its stored number, for example 2 for Weekly.
    return QStringLiteral("Start: %1, Finish: %2, Dauer: %3, Type: %4, Occurences: %5")
        .arg(displayStringFromDateTime(m_start), displayStringFromDateTime(m_finish))
        .arg(m_duration)
        .arg(uint64_t(m_recurrenceType))
        .arg(m_occurrences);
}

bool PLRecurringTaskData::weeklyDay(int64_t weekday) const
{
    // A weekday outside 0 to 6 answers false instead of reading past the array; 7 does not wrap
    // round to Sunday.
    return weekday >= 0 && weekday < 7 && m_weekly[size_t(weekday)];
}

void PLRecurringTaskData::setWeeklyDay(int64_t weekday, bool selected)
{
    // An out-of-range weekday is ignored and leaves the flags as they were.
    if (weekday >= 0 && weekday < 7)
        m_weekly[size_t(weekday)] = selected;
}

// Archive

void PLRecurringTaskData::encodeWithCoder(PLArchiveWriter& coder) const
{
    // A null name is written as an invalid QVariant, not as an empty string; initWithCoder turns
    // anything that is not a string back into a null name.
    coder.encodeObject(m_name.isNull() ? QVariant() : QVariant(m_name), NameKey);
    coder.encodeInteger(m_calendarIndex, CalendarIndexKey);
    coder.encodeBool(m_ignoreResourceCalendar, IgnoreResourceCalendarKey);
    QVariantList dates;
    dates.reserve(m_startDates.size());
    // Each date is wrapped explicitly as qint64, which toLongLong reads back without loss.
    for (PLDateTime date : m_startDates)
        dates.append(QVariant::fromValue<qint64>(date));
    coder.encodeObject(dates, StartDatesKey);
    coder.encodeInt64(m_start, StartKey);
    coder.encodeInt64(m_finish, FinishKey);
    coder.encodeInteger(m_duration, DurationKey);
    // The format is converted by storedValue and must come back through durationFormatFromStored,
    // unlike the recurrence type below, whose enum number is stored directly.
    coder.encodeInteger(storedValue(m_durationFormat), DurationFormatKey);
    coder.encodeInteger(int64_t(m_recurrenceType), RecurrenceTypeKey);
    coder.encodeInteger(m_occurrences, OccurrencesKey);
    coder.encodeBool(m_useEndDate, UseEndDateKey);
    coder.encodeInteger(m_dailyFrequency, DailyFrequencyKey);
    coder.encodeBool(m_dailyWorkday, DailyWorkdayKey);
    coder.encodeInteger(m_weeklyFrequency, WeeklyFrequencyKey);
    for (size_t day = 0; day < WeeklyDayKeys.size(); ++day)
        coder.encodeBool(m_weekly[day], WeeklyDayKeys[day]);
    coder.encodeBool(m_monthlyRelative, MonthlyRelativeKey);
    coder.encodeInteger(m_monthlyRelativeFrequency, MonthlyRelativeFrequencyKey);
    coder.encodeInteger(m_monthlyRelativeOrdinal, MonthlyRelativeOrdinalKey);
    coder.encodeInteger(m_monthlyRelativeDay, MonthlyRelativeDayKey);
    coder.encodeInteger(m_monthlyAbsoluteFrequency, MonthlyAbsoluteFrequencyKey);
    coder.encodeInteger(m_monthlyAbsoluteDay, MonthlyAbsoluteDayKey);
    coder.encodeBool(m_yearlyAbsolute, YearlyAbsoluteKey);
    coder.encodeInt64(m_yearlyAbsoluteDate, YearlyAbsoluteDateKey);
    coder.encodeInteger(m_yearlyRelativeOrdinal, YearlyRelativeOrdinalKey);
    coder.encodeInteger(m_yearlyRelativeDay, YearlyRelativeDayKey);
    coder.encodeInteger(m_yearlyRelativeMonth, YearlyRelativeMonthKey);
}

bool PLRecurringTaskData::initWithCoder(PLArchiveReader& coder)
{
    // Values that the calculation or the task creation use are brought into their ranges here, so that a
    // damaged file can neither ask for endless occurrences nor index outside the calendars.
    const QVariant name = coder.decodeObject(NameKey);
    m_name = name.typeId() == QMetaType::QString ? name.toString() : QString();
    // Only the lower end is limited here, so -5 becomes -1. An index for which the project returns
    // no calendar is handled in calculateOccurrences, which falls back to the project calendar.
    m_calendarIndex = std::max<int64_t>(coder.decodeInteger(CalendarIndexKey), -1);
    m_ignoreResourceCalendar = coder.decodeBool(IgnoreResourceCalendarKey);
    m_startDates.clear();
    // A stored value that is not a list gives an empty list, and the definition then simply has no
    // dates.
    const QVariantList dates = coder.decodeObject(StartDatesKey).toList();
    for (const QVariant& date : dates) {
        // Tests the dates accepted so far, not the entries read, so skipped entries do not use up
        // the limit.
        if (m_startDates.size() >= PLRecurringTaskMaxOccurrences)
            break;
        bool isNumber = false;
        // An entry that does not convert to a number is dropped rather than becoming date 0. The
        // list can therefore be shorter than the stored occurrence count.
        const qlonglong value = date.toLongLong(&isNumber);
        if (isNumber)
            m_startDates.append(checkedFileDate(value));
    }
    m_start = checkedFileDate(coder.decodeInt64(StartKey));
    m_finish = checkedFileDate(coder.decodeInt64(FinishKey));
    m_duration = checkedFileDuration(coder.decodeInteger(DurationKey));
    const int64_t format = coder.decodeInteger(DurationFormatKey);
    m_durationFormat = durationFormatFromStored(format, PLDurationFormat::Days);
    const int64_t type = coder.decodeInteger(RecurrenceTypeKey);
    // Checks the range before the cast, so that 5 or -1 becomes None instead of an enum value no
    // case handles. A type added after Yearly needs this upper bound moved.
    m_recurrenceType
        = type >= 0 && type <= int64_t(PLRecurrenceType::Yearly) ? PLRecurrenceType(type) : PLRecurrenceType::None;
    // Limited independently of the date list: 25000 becomes 10000 and -3 becomes 0.
    m_occurrences = std::clamp<int64_t>(coder.decodeInteger(OccurrencesKey), 0, PLRecurringTaskMaxOccurrences);
    m_useEndDate = coder.decodeBool(UseEndDateKey);
    // Frequencies, ordinals, weekdays, days and months are kept as read from here on.
    // calculateOccurrences limits them on each run, which also covers values given through the
    // setters.
    m_dailyFrequency = coder.decodeInteger(DailyFrequencyKey);
    m_dailyWorkday = coder.decodeBool(DailyWorkdayKey);
    m_weeklyFrequency = coder.decodeInteger(WeeklyFrequencyKey);
    for (size_t day = 0; day < WeeklyDayKeys.size(); ++day)
        m_weekly[day] = coder.decodeBool(WeeklyDayKeys[day]);
    m_monthlyRelative = coder.decodeBool(MonthlyRelativeKey);
    m_monthlyRelativeFrequency = coder.decodeInteger(MonthlyRelativeFrequencyKey);
    m_monthlyRelativeOrdinal = coder.decodeInteger(MonthlyRelativeOrdinalKey);
    m_monthlyRelativeDay = coder.decodeInteger(MonthlyRelativeDayKey);
    m_monthlyAbsoluteFrequency = coder.decodeInteger(MonthlyAbsoluteFrequencyKey);
    m_monthlyAbsoluteDay = coder.decodeInteger(MonthlyAbsoluteDayKey);
    m_yearlyAbsolute = coder.decodeBool(YearlyAbsoluteKey);
    m_yearlyAbsoluteDate = checkedFileDate(coder.decodeInt64(YearlyAbsoluteDateKey));
    m_yearlyRelativeOrdinal = coder.decodeInteger(YearlyRelativeOrdinalKey);
    m_yearlyRelativeDay = coder.decodeInteger(YearlyRelativeDayKey);
    m_yearlyRelativeMonth = coder.decodeInteger(YearlyRelativeMonthKey);
    // Reports success whatever was read, since each questionable value has a replacement.
    return true;
}

void PLRecurringTaskData::registerArchiveClass()
{
    // Uses the same string that archiveClassName returns for an instance, so the registered name
    // and the reported one cannot drift apart.
    PLArchiveClassRegistry::registerClass<PLRecurringTaskData>(className());
}
