/*
 * Models one day of a calendar as a working flag plus a fixed array of minute ranges that is
 * filled from the front, so the first unfilled slot ends the list. The setters change flag or
 * slots and then call updateSummaries, which keeps the cached total and last index in step with
 * them. A day that becomes working draws its ranges from the calendar's template, or from the
 * standard ranges when it has no calendar. The counting queries walk the slots directly and give
 * zero for a non-working day. Union sorts and merges ranges, while intersection goes through a set
 * of single minutes.
 */
#include "foundation/PLCalendarWeekday.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>

int32_t dayTypeOfDateTime(PLDateTime date)
{
    // Without a date there is no weekday to derive, so the result is 0, the type of a dated day,
    // and not one of the patterns 1 to 7.
    if (date == PLNoDate)
        return 0;
    return dayTypeFromMondayBasedWeekday(mondayBasedWeekday(date));
}

// Shifts the week start from Sunday to Monday: 1 becomes 7, 2 becomes 1 and 7 becomes 6. Values
// outside 1 to 7 pass through unchanged.
int32_t dayTypeFromMSPDIDayType(int32_t fileDayType)
{
    if (fileDayType == 1)
        return 7;
    if (fileDayType >= 2 && fileDayType <= 7)
        return fileDayType - 1;
    return fileDayType;
}

// Inverse of dayTypeFromMSPDIDayType for 1 to 7: 7 becomes 1 and 1 becomes 2. Anything else is
// written as 0, so an out-of-range type does not survive a round trip.
int32_t mspdiDayTypeFromDayType(int32_t dayType)
{
    if (dayType < 1 || dayType > 7)
        return 0;
    return dayType == 7 ? 1 : dayType + 1;
}

PLCalendarWeekday::PLCalendarWeekday() = default;

PLCalendarWeekday::PLCalendarWeekday(PLDateTime date, int32_t dayType, bool isWorkingDay)
    : m_dayType(dayType)
    , m_dayWorking(isWorkingDay)
    , m_date(startOfDay(date))
{
    // The unsigned cast turns a negative type into a huge number, so one comparison admits exactly
    // 0 to 7. A working day of another type starts with empty slots.
    if (static_cast<uint32_t>(dayType) <= 7 && isWorkingDay)
        setStandardWorkingTimes(m_workingTimes);
    updateSummaries();
}

PLCalendarWeekday::~PLCalendarWeekday() = default;

std::shared_ptr<PLCalendarWeekday> PLCalendarWeekday::calendarWeekdayWithDate(
    PLDateTime date, int32_t dayType, bool isWorkingDay)
{
    return std::make_shared<PLCalendarWeekday>(date, dayType, isWorkingDay);
}

std::shared_ptr<PLCalendarWeekday> PLCalendarWeekday::standardWeekdayOfType(int32_t dayType, PLCalendar* calendar)
{
    // Types 0 to 5 come out working; negative types fail the test because the cast makes them
    // large.
    auto weekday = calendarWeekdayWithDate(PLNoDate, dayType, static_cast<uint32_t>(dayType) < 6);
    weekday->m_calendar = calendar;
    return weekday;
}

std::shared_ptr<PLCalendarWeekday> PLCalendarWeekday::createWithCalendarWeekday(
    const PLCalendarWeekday& weekday, PLCalendar* calendar)
{
    auto copy = std::make_shared<PLCalendarWeekday>();
    copy->updateValues(weekday);
    copy->m_calendar = calendar;
    return copy;
}

std::shared_ptr<PLCalendarWeekday> PLCalendarWeekday::copy() const
{
    return createWithCalendarWeekday(*this, m_calendar);
}

// Leaves the calendar and work week pointers of this pattern alone, so createWithCalendarWeekday
// can set the owner itself. The exception definition is shared with the source, not cloned.
void PLCalendarWeekday::updateValues(const PLCalendarWeekday& weekday)
{
    if (&weekday == this)
        return;
    m_exceptionName = weekday.m_exceptionName;
    m_calendarException = weekday.m_calendarException;
    m_dayType = weekday.m_dayType;
    m_dayWorking = weekday.m_dayWorking;
    m_edited = weekday.m_edited;
    m_date = weekday.m_date;
    m_from = weekday.m_from;
    m_to = weekday.m_to;
    m_lastValidWorkingTimeIndex = weekday.m_lastValidWorkingTimeIndex;
    m_workingTimes = weekday.m_workingTimes;
    updateSummaries();
}

int32_t PLCalendarWeekday::templateDayType() const
{
    if (m_dayType == 0)
        return dayTypeOfDateTime(m_date);
    return m_dayType;
}

// The type matters only when there is a calendar to ask; without one, a Sunday receives the same
// standard ranges as a Monday.
void PLCalendarWeekday::takeTemplateRanges(int32_t templateType)
{
    if (m_calendar)
        m_calendar->templateWorkingTimesForDayType(templateType, m_workingTimes);
    else
        setStandardWorkingTimes(m_workingTimes);
}

void PLCalendarWeekday::setIsWorkingDay(bool working)
{
    // Setting the flag to its present value must not touch the slots; otherwise a repeated call
    // would replace individually set ranges with the template's.
    if (working == m_dayWorking)
        return;
    m_dayWorking = working;
    clearWorkingTimes(m_workingTimes);
    if (working)
        takeTemplateRanges(templateDayType());
    updateSummaries();
}

void PLCalendarWeekday::reset()
{
    const PLCalendarWeekday* defaultDay
        = m_calendar ? m_calendar->standardWeekDayOfDayType(templateDayType()) : nullptr;
    // The day may itself be the calendar's default. Going on would clear the slots first and then
    // copy the emptied slots back onto themselves.
    if (!defaultDay || defaultDay == this)
        return;
    clearWorkingTimes(m_workingTimes);
    m_dayWorking = defaultDay->isWorkingDay();
    if (m_dayWorking)
        m_workingTimes = defaultDay->m_workingTimes;
    updateSummaries();
}

void PLCalendarWeekday::setFromTime(int64_t minute, int64_t index)
{
    setWorkingTimesFromTime(m_workingTimes, minute, index);
    updateSummaries();
}

void PLCalendarWeekday::setToTime(int64_t minute, int64_t index)
{
    setWorkingTimesToTime(m_workingTimes, minute, index);
    updateSummaries();
}

int64_t PLCalendarWeekday::fromTimeAtIndex(int64_t index) const
{
    // -1 marks an invalid index, since 0 is a real time, midnight.
    return isValidWorkingTimesIndex(index) ? m_workingTimes[index].from : -1;
}

int64_t PLCalendarWeekday::toTimeAtIndex(int64_t index) const
{
    return isValidWorkingTimesIndex(index) ? m_workingTimes[index].to : -1;
}

void PLCalendarWeekday::setWorkingTimes(const PLWorkingTimesSlots& times)
{
    // The working flag is not changed here. On a non-working day the slots are stored, but the
    // summaries stay at zero.
    m_workingTimes = times;
    sanitizeWorkingTimes(m_workingTimes);
    updateSummaries();
}

void PLCalendarWeekday::setEnteredWorkingTimes(const PLWorkingTimesSlots& times)
{
    m_workingTimes = times;
    updateSummaries();
}

void PLCalendarWeekday::copyWorkingTimesFrom(const PLCalendarWeekday& weekday)
{
    // Switching to working may fill in template ranges, chosen by the old day type. They are only
    // temporary, so the source's ranges have to be assigned after this call.
    setIsWorkingDay(weekday.m_dayWorking);
    m_edited = weekday.m_edited;
    setDate(weekday.m_date);
    m_dayType = weekday.m_dayType;
    m_workingTimes = weekday.m_workingTimes;
    updateSummaries();
}

void PLCalendarWeekday::addWorkingTimesFrom(const PLCalendarWeekday& weekday)
{
    if (!weekday.m_dayWorking || areWorkingTimesEqual(weekday))
        return;
    // Each day contributes at most PLWorkingTimesSlotCount ranges, so twice that number always
    // suffices.
    std::array<_PLWorkingTimes, 2 * PLWorkingTimesSlotCount> ranges {};
    size_t count = 0;
    auto collect = [&](const PLWorkingTimesSlots& times) {
        for (const _PLWorkingTimes& slot : times) {
            if (!isFilledWorkingTimes(slot))
                break;
            ranges[count++] = slot;
        }
    };
    if (m_dayWorking)
        collect(m_workingTimes);
    collect(weekday.m_workingTimes);
    // Merging needs ascending starts, because each range is compared only with the last one
    // stored.
    std::stable_sort(ranges.begin(), ranges.begin() + count,
        [](const _PLWorkingTimes& a, const _PLWorkingTimes& b) { return a.from < b.from; });

    m_dayWorking = true;
    clearWorkingTimes(m_workingTimes);
    int used = 0;
    for (size_t i = 0; i < count; ++i) {
        const _PLWorkingTimes& range = ranges[i];
        // Ranges that merely touch are joined too. For example, 480-720 followed by 600-780
        // becomes 480-780 with its duration recomputed. This test comes before the check for full
        // slots, so a range overlapping the last slot can still extend it.
        if (used > 0 && range.from <= m_workingTimes[used - 1].to) {
            _PLWorkingTimes& current = m_workingTimes[used - 1];
            if (range.to > current.to) {
                current.to = range.to;
                current.duration = workingTimesDuration(current.from, current.to);
            }
            continue;
        }
        if (used == PLWorkingTimesSlotCount)
            break;
        m_workingTimes[used++] = range;
    }
    updateSummaries();
}

void PLCalendarWeekday::makeDifWorkingTimesFrom(const PLCalendarWeekday& weekday)
{
    if (!m_dayWorking || !weekday.m_dayWorking) {
        setIsWorkingDay(false);
        return;
    }
    // Both bit sets are taken before the slots are cleared, as this day's minutes come from those
    // slots.
    const PLMinuteBitList common = bitlist() & weekday.bitlist();
    clearWorkingTimes(m_workingTimes);
    int used = 0;
    int32_t m = 0;
    // Turns each run of common minutes back into a range whose end is exclusive. Days of 480-720
    // and 600-780 share minutes 600 to 719, giving 600-720 with duration 120. Adjoining ranges
    // merge into one run, and runs beyond the last slot are dropped.
    while (m < PLMinutesPerDay && used < PLWorkingTimesSlotCount) {
        if (!common.test(static_cast<size_t>(m))) {
            ++m;
            continue;
        }
        const int32_t from = m;
        while (m < PLMinutesPerDay && common.test(static_cast<size_t>(m)))
            ++m;
        m_workingTimes[used++] = { from, m, m - from };
    }
    // No common minute was found, so the day becomes non-working instead of staying a working day
    // without ranges.
    if (m_workingTimes[0].duration == 0)
        setIsWorkingDay(false);
    updateSummaries();
}

bool PLCalendarWeekday::areWorkingTimesEqual(const PLCalendarWeekday& weekday) const
{
    if (m_dayWorking != weekday.m_dayWorking)
        return false;
    // Two non-working days count as equal whatever their slots still hold.
    return !m_dayWorking || areWorkingTimesSlotsEqual(m_workingTimes, weekday.m_workingTimes);
}

bool PLCalendarWeekday::isEqualToCalendarWeekday(const PLCalendarWeekday& weekday) const
{
    return m_date == weekday.m_date && areWorkingTimesEqual(weekday);
}

bool PLCalendarWeekday::hasCommonWorkingTimes(const PLCalendarWeekday& weekday) const
{
    if (!m_dayWorking || !weekday.m_dayWorking)
        return false;
    return (bitlist() & weekday.bitlist()).any();
}

PLMinuteBitList PLCalendarWeekday::bitlist() const
{
    // Slots can be filled on a non-working day, so the flag decides before they are read.
    if (!m_dayWorking)
        return PLMinuteBitList();
    return minuteBitList(m_workingTimes);
}

static bool isWholeDay(const PLWorkingTimesSlots& times)
{
    return times[0].from == 0 && times[0].to == PLMinutesPerDay;
}

// Sums the work before the given minute. With 480-720 and 780-1020, minute 840 gives 240 + 60 =
// 300. The loop stops at the first slot ending at or after the minute, which relies on ascending
// slots.
int64_t PLCalendarWeekday::workingTimeUntilTime(int64_t minute) const
{
    if (!m_dayWorking)
        return 0;
    if (isWholeDay(m_workingTimes))
        return std::clamp<int64_t>(minute, 0, PLMinutesPerDay);
    int64_t total = 0;
    for (const _PLWorkingTimes& slot : m_workingTimes) {
        if (!isFilledWorkingTimes(slot))
            break;
        if (slot.to <= minute) {
            total += slot.duration;
            if (slot.to == minute)
                break;
            continue;
        }
        if (slot.from < minute)
            total += minute - slot.from;
        break;
    }
    return std::max<int64_t>(total, 0);
}

int64_t PLCalendarWeekday::workingTimeSinceTime(int64_t minute) const
{
    if (!m_dayWorking)
        return 0;
    int64_t total = 0;
    for (const _PLWorkingTimes& slot : m_workingTimes) {
        if (!isFilledWorkingTimes(slot))
            break;
        // Slots already over are skipped and the running one counts only its rest: at minute 840,
        // 780-1020 adds 180.
        if (slot.to > minute)
            total += slot.from < minute ? slot.to - minute : slot.duration;
    }
    return std::max<int64_t>(total, 0);
}

// Counts the work within from to to; an empty or reversed span gives 0. With slots 480-720 and
// 780-1020, the span 600 to 840 takes 120 from the first and 60 from the second, 180 in all.
int64_t PLCalendarWeekday::workingTimeFromTime(int64_t from, int64_t to) const
{
    if (from >= to || !m_dayWorking)
        return 0;
    if (isWholeDay(m_workingTimes))
        return std::clamp<int64_t>(to, 0, PLMinutesPerDay) - std::clamp<int64_t>(from, 0, PLMinutesPerDay);
    int64_t total = 0;
    for (const _PLWorkingTimes& slot : m_workingTimes) {
        if (!isFilledWorkingTimes(slot))
            break;
        if (slot.to <= from)
            continue;
        // One slot covers the whole span, so its length is the answer.
        if (slot.from <= from && slot.to >= to)
            return to - from;
        if (slot.to >= to) {
            // This slot reaches the end of the span, so it is the last to count. If it starts only
            // after the span ends, it adds nothing.
            const int64_t begin = std::max<int64_t>(slot.from, from);
            if (begin < to)
                total += to - begin;
            break;
        }
        total += slot.from < from ? slot.to - from : slot.duration;
    }
    return std::max<int64_t>(total, 0);
}

bool PLCalendarWeekday::isTimeInWorkingTimes(int64_t minute) const
{
    if (!m_dayWorking)
        return false;
    for (const _PLWorkingTimes& slot : m_workingTimes) {
        if (!isFilledWorkingTimes(slot))
            break;
        // The end is exclusive: in 480-720, minute 719 is working time and 720 is not.
        if (slot.from <= minute && minute < slot.to)
            return true;
    }
    return false;
}

void PLCalendarWeekday::setDate(PLDateTime date)
{
    m_date = startOfDay(date);
    updateSummaries();
}

int32_t PLCalendarWeekday::state() const
{
    if (!m_edited)
        return 0;
    return m_dayWorking ? 2 : 1;
}

QString PLCalendarWeekday::exceptionName() const
{
    // Only a null name is replaced; an empty string that was set explicitly is returned as it is.
    if (m_exceptionName.isNull())
        return PLCalendarException::newExceptionName();
    return m_exceptionName;
}

void PLCalendarWeekday::setCalendarException(std::shared_ptr<PLCalendarException> exception)
{
    m_calendarException = std::move(exception);
}

PLProject* PLCalendarWeekday::project() const
{
    return m_calendar ? m_calendar->project() : nullptr;
}

int PLCalendarWeekday::compareDayType(const PLCalendarWeekday& weekday) const
{
    if (m_dayType == weekday.m_dayType)
        return 0;
    return m_dayType < weekday.m_dayType ? -1 : 1;
}

// Must run after any change to the flag or slots, as workingTime and lastValidWorkingTimeIndex
// return the cached results. Index 0 can mean one filled slot or none; a working time of 0 tells
// them apart.
void PLCalendarWeekday::updateSummaries()
{
    m_workingTime = 0;
    m_lastValidWorkingTimeIndex = 0;
    if (!m_dayWorking)
        return;
    for (int i = 0; i < PLWorkingTimesSlotCount; ++i) {
        const _PLWorkingTimes& slot = m_workingTimes[i];
        if (!isFilledWorkingTimes(slot))
            break;
        m_workingTime += slot.duration;
        m_lastValidWorkingTimeIndex = static_cast<uint64_t>(i);
    }
}

QString PLCalendarWeekday::description() const
{
    QString text = QStringLiteral("Day type %1, %2").arg(m_dayType).arg(m_dayWorking ? "working" : "non-working");
    if (m_dayType == 0 && m_date != PLNoDate) {
        int64_t year = 0, month = 0, day = 0;
        yearMonthDayFromDateTime(m_date, &year, &month, &day);
        text += QStringLiteral(", date %1-%2-%3")
                    .arg(year, 4, 10, QLatin1Char('0'))
                    .arg(month, 2, 10, QLatin1Char('0'))
                    .arg(day, 2, 10, QLatin1Char('0'));
    }
    for (const _PLWorkingTimes& slot : m_workingTimes) {
        if (!isFilledWorkingTimes(slot))
            break;
        // Minutes are shown as decimal hours, so 510 appears as 8.5.
        text += QStringLiteral(", %1-%2").arg(slot.from / 60.0).arg(slot.to / 60.0);
    }
    if (m_dayType == 0)
        text += QStringLiteral(", ") + exceptionName();
    return text;
}
