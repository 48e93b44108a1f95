/*
 * Holds one rule for days that depart from a calendar's weekday pattern and turns it into concrete
 * dates. The factories set the dates and working times, then derive a recurrence pattern for the
 * other types from the start date. When PLCalendar rebuilds its dated days, it takes the dates
 * from occurrenceDates() and asks getCalendarWeekdayForDate() for a day object for those it
 * places. Expansion goes by the start, the type, the occurrence count and that type's own fields;
 * the finish serves only comparison and display. A change to the finish alone therefore moves no
 * day, and code that shortens a definition has to set the count as well.
 */
#include "foundation/PLCalendarException.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLCalendarWeekday.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>

// Both dates come from a single reading of today. m_finish is initialised from m_start, so m_start
// has to stay declared before it in the class.
PLCalendarException::PLCalendarException()
    : m_start(todayDateTime())
    , m_finish(m_start)
{ }

PLCalendarException::~PLCalendarException() = default;

QString PLCalendarException::newExceptionName()
{
    return PLLocalizedStringWithDefault(
        QStringLiteral("PLManageCalendars"), QStringLiteral("PLNewExceptionName"), QStringLiteral("New Exception"));
}

// The calendar is set before the recurrence is derived because the derivation asks it for the week
// start day.
std::shared_ptr<PLCalendarException> PLCalendarException::createWithCalendar(PLCalendar* calendar)
{
    auto exception = std::make_shared<PLCalendarException>();
    exception->m_calendar = calendar;
    exception->m_name = newExceptionName();
    exception->deriveRecurrenceFromStart();
    return exception;
}

// Builds a daily definition covering start to finish inclusive, with the name, working state and
// slots of the given weekday. The occurrence count comes from the dates: a finish two days after
// the start gives 2 + 1 = 3 occurrences. If either date is missing or they are reversed, the
// result is a single occurrence and the finish is set to the start.
std::shared_ptr<PLCalendarException> PLCalendarException::createWithCalendarWeekDay(
    const PLCalendarWeekday& weekday, PLDateTime start, PLDateTime finish)
{
    auto exception = std::make_shared<PLCalendarException>();
    exception->m_calendar = weekday.calendar();
    exception->m_name = weekday.exceptionName();
    exception->m_start = start;
    exception->m_finish = finish;
    exception->m_exceptionType = static_cast<int32_t>(PLCalendarExceptionType::Daily);
    exception->m_dayWorking = weekday.isWorkingDay();
    exception->m_workingTimes = weekday.workingTimes();
    // Differences taken unsigned so that dates read from a file cannot overflow.
    if (start == PLNoDate || finish == PLNoDate || finish < start) {
        exception->m_occurrences = 1;
        exception->m_finish = start;
    } else {
        const uint64_t days = (static_cast<uint64_t>(finish) - static_cast<uint64_t>(start)) / PLMinutesPerDay;
        // The cap of INT64_MAX - 1 leaves room for the added 1, which counts the start day itself.
        exception->m_occurrences = static_cast<int64_t>(std::min<uint64_t>(days, INT64_MAX - 1)) + 1;
    }
    exception->deriveRecurrenceFromStart();
    return exception;
}

std::shared_ptr<PLCalendarException> PLCalendarException::createWithCalendarWeekDay(const PLCalendarWeekday& weekday)
{
    return createWithCalendarWeekDay(weekday, weekday.date(), weekday.date());
}

// The copy has the same values but is not attached to this exception's calendar: whoever takes it
// in must call setCalendar(), as PLCalendar::splitDailyException does.
std::shared_ptr<PLCalendarException> PLCalendarException::copy() const
{
    auto exception = std::make_shared<PLCalendarException>();
    exception->updateValues(*this);
    return exception;
}

// Takes over every value that defines the rule but leaves m_calendar alone, so an exception can be
// updated from one that belongs to another calendar. A new recurrence field has to be added here
// too, or copies lose it.
void PLCalendarException::updateValues(const PLCalendarException& other)
{
    if (&other == this)
        return;
    m_name = other.m_name;
    m_start = other.m_start;
    m_finish = other.m_finish;
    m_exceptionType = other.m_exceptionType;
    m_dayWorking = other.m_dayWorking;
    m_occurrences = other.m_occurrences;
    m_dailyFrequency = other.m_dailyFrequency;
    m_weeklyFrequency = other.m_weeklyFrequency;
    m_weeklySunday = other.m_weeklySunday;
    m_weeklyMonday = other.m_weeklyMonday;
    m_weeklyTuesday = other.m_weeklyTuesday;
    m_weeklyWendsday = other.m_weeklyWendsday;
    m_weeklyThursday = other.m_weeklyThursday;
    m_weeklyFriday = other.m_weeklyFriday;
    m_weeklySaturday = other.m_weeklySaturday;
    m_monthlyRelativeOrdinal = other.m_monthlyRelativeOrdinal;
    m_monthlyRelativeDay = other.m_monthlyRelativeDay;
    m_monthlyRelativeFrequency = other.m_monthlyRelativeFrequency;
    m_monthlyAbsoluteDay = other.m_monthlyAbsoluteDay;
    m_monthlyAbsoluteFrequency = other.m_monthlyAbsoluteFrequency;
    m_yearlyAbsoluteDay = other.m_yearlyAbsoluteDay;
    m_yearlyAbsoluteMonth = other.m_yearlyAbsoluteMonth;
    m_yearlyRelativeOrdinal = other.m_yearlyRelativeOrdinal;
    m_yearlyRelativeDay = other.m_yearlyRelativeDay;
    m_yearlyRelativeMonth = other.m_yearlyRelativeMonth;
    m_workingTimes = other.m_workingTimes;
}

// Fills the fields of all recurrence types, not just the current one, so that a later change of
// type finds a pattern matching the start date. Type, finish and occurrence count stay as they
// are. Without a start date nothing is changed.
void PLCalendarException::deriveRecurrenceFromStart()
{
    if (m_start == PLNoDate)
        return;
    int64_t year = 0, month = 0, day = 0;
    yearMonthDayFromDateTime(m_start, &year, &month, &day);
    const int64_t weekday = weekdayOfDateTime(m_start);
    PLCalendarProjectServices* services = m_calendar ? m_calendar->projectServices() : nullptr;
    // The week start day affects only the relative ordinals below; 0 is used when there is no
    // calendar or it has no services.
    const uint32_t weekStart = services ? services->weekStartDay() : 0;

    m_dailyFrequency = 1;
    m_weeklyFrequency = 1;
    for (int64_t d = 0; d < 7; ++d)
        setWeeklyDayFlagged(d, d == weekday);
    m_monthlyRelativeFrequency = 1;
    // The relative ordinals count from 0, as ordinalCount() expects, so week 1 of the month is
    // stored as 0.
    m_monthlyRelativeOrdinal = weekOfMonthForFirstWeekday(m_start, weekStart) - 1;
    m_monthlyRelativeDay = weekday;
    m_monthlyAbsoluteFrequency = 1;
    m_monthlyAbsoluteDay = day;
    m_yearlyAbsoluteDay = day;
    m_yearlyAbsoluteMonth = month;
    m_yearlyRelativeOrdinal = m_monthlyRelativeOrdinal;
    m_yearlyRelativeDay = weekday;
    m_yearlyRelativeMonth = month;
}

// Weekdays are numbered from Sunday = 0 to Saturday = 6, the same numbering the weekly expansion
// adds to the start of its week. Other numbers count as not flagged.
bool PLCalendarException::isWeeklyDayFlagged(int64_t plainWeekday) const
{
    switch (plainWeekday) {
    case 0:
        return m_weeklySunday;
    case 1:
        return m_weeklyMonday;
    case 2:
        return m_weeklyTuesday;
    case 3:
        return m_weeklyWendsday;
    case 4:
        return m_weeklyThursday;
    case 5:
        return m_weeklyFriday;
    case 6:
        return m_weeklySaturday;
    default:
        return false;
    }
}

void PLCalendarException::setWeeklyDayFlagged(int64_t plainWeekday, bool flag)
{
    switch (plainWeekday) {
    case 0:
        m_weeklySunday = flag;
        break;
    case 1:
        m_weeklyMonday = flag;
        break;
    case 2:
        m_weeklyTuesday = flag;
        break;
    case 3:
        m_weeklyWendsday = flag;
        break;
    case 4:
        m_weeklyThursday = flag;
        break;
    case 5:
        m_weeklyFriday = flag;
        break;
    case 6:
        m_weeklySaturday = flag;
        break;
    default:
        break;
    }
}

// Setting the state it already has keeps the slots, edited ones included. A real change discards
// them: a non-working day ends up with none, a working day gets the calendar's template for the
// weekday of m_start, or the standard times without a calendar. Set the start first if the
// template is to match it.
void PLCalendarException::setDayWorking(bool working)
{
    if (working == m_dayWorking)
        return;
    m_dayWorking = working;
    clearWorkingTimes(m_workingTimes);
    if (!working)
        return;
    const int32_t templateType = dayTypeOfDateTime(m_start);
    if (m_calendar)
        m_calendar->templateWorkingTimesForDayType(templateType, m_workingTimes);
    else
        setStandardWorkingTimes(m_workingTimes);
}

void PLCalendarException::setFromTime(int64_t minute, int64_t index)
{
    setWorkingTimesFromTime(m_workingTimes, minute, index);
}

void PLCalendarException::setToTime(int64_t minute, int64_t index)
{
    setWorkingTimesToTime(m_workingTimes, minute, index);
}

// Gives -1 for an index outside the slot table.
int64_t PLCalendarException::fromTimeAtIndex(int64_t index) const
{
    return isValidWorkingTimesIndex(index) ? m_workingTimes[index].from : -1;
}

int64_t PLCalendarException::toTimeAtIndex(int64_t index) const
{
    return isValidWorkingTimesIndex(index) ? m_workingTimes[index].to : -1;
}

PLProject* PLCalendarException::project() const
{
    return m_calendar ? m_calendar->project() : nullptr;
}

// Expansion

namespace {

/// Collects occurrence dates up to the count and inside the window around the start; the generators
/// stop as soon as it refuses a date, so no definition can run away.
class OccurrenceSink
{
public:
    // The window reaches equally far before and after the start day, and the count is capped
    // separately. A sparse rule is thus stopped by the window and a dense one by the count.
    OccurrenceSink(PLDateTime start, int64_t occurrences)
        : m_limit(std::min(occurrences, PLCalendarExceptionMaxOccurrences))
        , m_first(startOfDay(start) - PLCalendarExceptionMaxSpanDays * PLMinutesPerDay)
        , m_last(startOfDay(start) + PLCalendarExceptionMaxSpanDays * PLMinutesPerDay)
    {
        // Only the first 512 places are reserved, so a huge count read from a file costs no memory
        // before dates exist; the list grows beyond that if needed.
        m_dates.reserve(static_cast<qsizetype>(std::min<int64_t>(m_limit, 512)));
    }

    bool isFull() const { return static_cast<int64_t>(m_dates.size()) >= m_limit; }

    /// False when the date lies outside the window or the count is reached.
    bool add(PLDateTime date)
    {
        if (isFull() || date < m_first || date > m_last)
            return false;
        m_dates.append(date);
        // The answer is already false when the date just stored was the last one wanted: with a
        // limit of 3 the third call stores its date and returns false. A false result therefore
        // doesn't mean that the date was dropped.
        return !isFull();
    }

    // Moves the list out, so it is called once, after the generator has finished.
    QList<PLDateTime> take() { return std::move(m_dates); }

private:
    int64_t m_limit;
    PLDateTime m_first;
    PLDateTime m_last;
    QList<PLDateTime> m_dates;
};

/// The ordinal of the relative fields as the count of dayOfNthWeekdayInMonth: 0...3 first to fourth,
/// 4 the last; 0 for anything else.
int64_t ordinalCount(int64_t ordinal)
{
    if (ordinal >= 0 && ordinal <= 3)
        return ordinal + 1;
    // A count of -1 asks for the last such weekday of the month. The callers treat 0 as a rule
    // without occurrences.
    return ordinal == 4 ? -1 : 0;
}

// Works on months numbered from 1, hence the shift by one around the division. November 2024 plus
// 3 gives month 14: 13 / 12 adds one year and 13 % 12 + 1 = 2, so February 2025. It expects by to
// be zero or more.
void advanceMonth(int64_t& year, int64_t& month, int64_t by)
{
    month += by;
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
}

} // namespace

// Expands the rule into dates. An unknown type, a count of zero or less, or a start outside the
// expandable range gives an empty list. Each generator loop offers dates to the sink until it
// answers false, which is the only thing that ends the loop, so a generator must keep moving its
// date forward.
QList<PLDateTime> PLCalendarException::occurrenceDates() const
{
    if (m_exceptionType < 1 || m_exceptionType > 7 || m_occurrences <= 0)
        return {};
    if (m_start < PLCalendarFirstExpandableDate || m_start > PLCalendarLastExpandableDate)
        return {};

    OccurrenceSink sink(m_start, m_occurrences);
    int64_t y = 0, m = 0, d = 0;
    yearMonthDayFromDateTime(m_start, &y, &m, &d);
    // Monthly dates are built from year, month and day, so the start's time of day is added back
    // to them.
    const PLDateTime timeOfDay = minuteOfDay(m_start);

    switch (static_cast<PLCalendarExceptionType>(m_exceptionType)) {
    case PLCalendarExceptionType::Daily:
    case PLCalendarExceptionType::DailyByPeriod: {
        // A frequency below 1 would only repeat the start (or walk backwards): the start alone.
        if (m_dailyFrequency < 1 || m_dailyFrequency > PLCalendarExceptionMaxSpanDays) {
            sink.add(m_start);
            break;
        }
        // The loop steps only after an accepted date that was not the last. A frequency of 2 with
        // 3 occurrences gives the start, two days later and four days later.
        for (PLDateTime date = m_start; sink.add(date);)
            date += m_dailyFrequency * PLMinutesPerDay;
        break;
    }
    case PLCalendarExceptionType::YearlyByDate: {
        // Unlike a bad daily frequency, which still yields the start, an impossible month or day
        // yields no dates.
        if (m_yearlyAbsoluteMonth < 1 || m_yearlyAbsoluteMonth > 12 || m_yearlyAbsoluteDay < 1
            || m_yearlyAbsoluteDay > 31)
            break;
        for (int64_t year = y; sink.add(dateTimeFromYearMonthDay(year, m_yearlyAbsoluteMonth, m_yearlyAbsoluteDay));)
            ++year;
        break;
    }
    case PLCalendarExceptionType::YearlyByPosition: {
        const int64_t n = ordinalCount(m_yearlyRelativeOrdinal);
        if (n == 0 || m_yearlyRelativeMonth < 1 || m_yearlyRelativeMonth > 12 || m_yearlyRelativeDay < 0
            || m_yearlyRelativeDay > 6)
            break;
        int64_t year = y;
        if (dayOfNthWeekdayInMonth(year, m_yearlyRelativeMonth, m_yearlyRelativeDay, n) < d)
            ++year;
        // The day is looked up again for each year because the same position falls on different
        // dates: the third Monday of September (ordinal 2, so n = 3) is the 16th in 2024 and the
        // 15th in 2025.
        while (sink.add(dateTimeFromYearMonthDay(
            year, m_yearlyRelativeMonth, dayOfNthWeekdayInMonth(year, m_yearlyRelativeMonth, m_yearlyRelativeDay, n))))
            ++year;
        break;
    }
    case PLCalendarExceptionType::MonthlyByDay: {
        if (m_monthlyAbsoluteDay < 1 || m_monthlyAbsoluteDay > 31)
            break;
        // A frequency below 1 would never leave the month, so it counts as 1; the upper bound
        // keeps the month arithmetic small.
        const int64_t frequency = std::clamp<int64_t>(m_monthlyAbsoluteFrequency, 1, 12 * 1000);
        int64_t year = y, month = m;
        // If the day has already passed in the start's month, the series begins one month later,
        // whatever the frequency; only later steps use it. A start on 20 March with day 15 and
        // frequency 2 gives 15 April, then 15 June.
        if (m_monthlyAbsoluteDay < d)
            advanceMonth(year, month, 1);
        while (sink.add(dateTimeFromYearMonthDay(year, month, m_monthlyAbsoluteDay) + timeOfDay))
            advanceMonth(year, month, frequency);
        break;
    }
    case PLCalendarExceptionType::MonthlyByPosition: {
        const int64_t n = ordinalCount(m_monthlyRelativeOrdinal);
        if (n == 0 || m_monthlyRelativeDay < 0 || m_monthlyRelativeDay > 6)
            break;
        const int64_t frequency = std::clamp<int64_t>(m_monthlyRelativeFrequency, 1, 12 * 1000);
        int64_t year = y, month = m;
        int64_t day = dayOfNthWeekdayInMonth(year, month, m_monthlyRelativeDay, n);
        // The position is compared with the start's day and computed afresh for the new month. For
        // the first Monday and a start on 10 May 2024, 6 May has passed, so the series begins on 3
        // June.
        if (day < d) {
            advanceMonth(year, month, 1);
            day = dayOfNthWeekdayInMonth(year, month, m_monthlyRelativeDay, n);
        }
        while (sink.add(dateTimeFromYearMonthDay(year, month, day) + timeOfDay)) {
            advanceMonth(year, month, frequency);
            day = dayOfNthWeekdayInMonth(year, month, m_monthlyRelativeDay, n);
        }
        break;
    }
    case PLCalendarExceptionType::Weekly: {
        // Without a flagged weekday there is no occurrence at all.
        bool anyFlag = false;
        for (int64_t e = 0; e < 7; ++e)
            anyFlag = anyFlag || isWeeklyDayFlagged(e);
        // This exit is also what lets the loop below end: more turns false only when a date is
        // offered to the sink, and without a flag none ever would be.
        if (!anyFlag)
            break;
        const int64_t frequency = std::clamp<int64_t>(m_weeklyFrequency, 1, PLCalendarExceptionMaxSpanDays / 7);
        const int64_t w = weekdayOfDateTime(m_start);
        // The week begins on Sunday here, whatever the project's week start day, so that adding e
        // days lands on the weekday that flag e stands for.
        PLDateTime weekStart = startOfWeek(m_start, 0);
        int64_t firstDay = w;
        // The first week starts at the start's own weekday, so flagged days before it are skipped;
        // later weeks are walked from Sunday. With Monday and Thursday flagged, frequency 2 and a
        // start on Wednesday 15 May 2024, the week of 12 May gives only the 16th, and the week of
        // 26 May gives the 27th and the 30th.
        for (bool more = true; more;) {
            for (int64_t e = firstDay; e < 7 && more; ++e) {
                if (isWeeklyDayFlagged(e))
                    more = sink.add(weekStart + e * PLMinutesPerDay);
            }
            firstDay = 0;
            weekStart += frequency * PLMinutesPerWeek;
        }
        break;
    }
    }
    return sink.take();
}

// Builds a new day object on each call and doesn't check that date is an occurrence; the caller
// passes one from occurrenceDates().
std::shared_ptr<PLCalendarWeekday> PLCalendarException::getCalendarWeekdayForDate(PLDateTime date) const
{
    auto day = std::make_shared<PLCalendarWeekday>();
    day->setCalendar(m_calendar);
    day->setDayType(0);
    // The link back to this definition exists only if a shared_ptr owns the exception; otherwise
    // it is null. PLCalendar's day collector ranks days by the type of this definition and would
    // let any other definition replace a day without one.
    day->setCalendarException(std::const_pointer_cast<PLCalendarException>(weak_from_this().lock()));
    day->setExceptionName(m_name);
    day->setDate(date);
    if (m_dayWorking) {
        day->setIsWorkingDay(true);
        // The slots are written after the working flag, so the exception's own times are the ones
        // that stand.
        day->setWorkingTimes(m_workingTimes);
    }
    return day;
}

QList<std::shared_ptr<PLCalendarWeekday>> PLCalendarException::getExceptions() const
{
    QList<std::shared_ptr<PLCalendarWeekday>> days;
    const QList<PLDateTime> dates = occurrenceDates();
    days.reserve(dates.size());
    for (PLDateTime date : dates)
        days.append(getCalendarWeekdayForDate(date));
    return days;
}

// Orders by start, then finish. Zero means equal dates, not equal rules; the stable sorts that use
// it keep such definitions in their existing order.
int PLCalendarException::compareDates(const PLCalendarException& other) const
{
    if (m_start != other.m_start)
        return m_start < other.m_start ? -1 : 1;
    if (m_finish != other.m_finish)
        return m_finish < other.m_finish ? -1 : 1;
    return 0;
}

// Orders by start, but for equal starts the larger type comes first: type 6 sorts before type 1.
// PLCalendar::sortExceptionDefs uses this order, while definitions read from a file are sorted by
// compareDates().
int PLCalendarException::compareException(const PLCalendarException& other) const
{
    if (m_start != other.m_start)
        return m_start < other.m_start ? -1 : 1;
    if (m_exceptionType != other.m_exceptionType)
        return m_exceptionType > other.m_exceptionType ? -1 : 1;
    return 0;
}

// Compares the date ranges, both ends included, and then the pattern fields of the shared type,
// without expanding any dates. Definitions of different types never count as overlapping. Two
// weekly ones with touching ranges do as soon as they share a weekday, such as Monday and
// Wednesday against Wednesday and Friday.
bool PLCalendarException::overlapsWith(const PLCalendarException& other) const
{
    if (m_exceptionType != other.m_exceptionType)
        return false;
    if (m_start > other.m_finish || other.m_start > m_finish)
        return false;
    switch (static_cast<PLCalendarExceptionType>(m_exceptionType)) {
    case PLCalendarExceptionType::Weekly:
        for (int64_t e = 0; e < 7; ++e) {
            if (isWeeklyDayFlagged(e) && other.isWeeklyDayFlagged(e))
                return true;
        }
        return false;
    case PLCalendarExceptionType::MonthlyByDay:
        return m_monthlyAbsoluteDay == other.m_monthlyAbsoluteDay;
    case PLCalendarExceptionType::MonthlyByPosition:
        return m_monthlyRelativeDay == other.m_monthlyRelativeDay;
    case PLCalendarExceptionType::YearlyByDate:
        return m_yearlyAbsoluteMonth == other.m_yearlyAbsoluteMonth && m_yearlyAbsoluteDay == other.m_yearlyAbsoluteDay;
    case PLCalendarExceptionType::YearlyByPosition:
        return m_yearlyRelativeMonth == other.m_yearlyRelativeMonth;
    case PLCalendarExceptionType::Daily:
    case PLCalendarExceptionType::DailyByPeriod:
        return false;
    }
    return false;
}

QString PLCalendarException::description() const
{
    return QStringLiteral("Name: %1 Start: %2, Finish: %3, Type: %4, Occurences: %5")
        .arg(m_name, displayStringFromDateTime(m_start), displayStringFromDateTime(m_finish))
        .arg(m_exceptionType)
        .arg(m_occurrences);
}
