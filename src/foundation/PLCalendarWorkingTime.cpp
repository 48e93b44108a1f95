// Working-time arithmetic of PLCalendar: dates from durations and durations from dates.
//
// Every start, finish and duration of a project passes through here, so multi-day walks never look a
// day up by date: a DayWalk steps through the days and the sorted dated-day list together, and jumps
// over the plain days between dated days by the running totals of the weekday patterns. A walk costs
// a few days plus the dated days it passes, whatever the span.

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "platform/PLDebugPrint.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr int64_t kDay = PLMinutesPerDay;
constexpr int64_t kWeek = PLMinutesPerWeek;
/// Walks end this far from 2000 (about eight billion years): a duration or date from a damaged
/// file can then neither overflow the arithmetic nor keep a walk going.
constexpr int64_t kFarBound = int64_t(1) << 52;
/// "No dated day ahead / behind" for the jumps; far outside every walkable day.
constexpr int64_t kNoDatedDay = int64_t(1) << 60;

/// Whether a walk can start on the date's day (dates beyond the far bound stem from damaged data).
bool isWalkable(PLDateTime date)
{
    const PLDateTime day = startOfDay(date);
    return day >= -kFarBound && day <= kFarBound;
}

int64_t clampToFarBound(int64_t value)
{
    return std::clamp(value, -kFarBound, kFarBound);
}

/// A non-working pattern contributes nothing, whatever its ranges hold.
int64_t dayWorkingTime(const PLCalendarWeekday* day)
{
    return day && day->isWorkingDay() ? std::max<int64_t>(day->workingTime(), 0) : 0;
}

/// The ranges of a pattern that take part in the walks: the filled entries before the first empty one.
struct Ranges
{
    const _PLWorkingTimes* entries = nullptr;
    int count = 0;

    explicit Ranges(const PLCalendarWeekday* day)
    {
        if (!day || !day->isWorkingDay())
            return;
        entries = day->workingTimes().data();
        while (count < PLWorkingTimesSlotCount && isFilledWorkingTimes(entries[count]))
            ++count;
    }
    const _PLWorkingTimes& operator[](int index) const { return entries[index]; }
    int32_t firstFrom() const { return count > 0 ? entries[0].from : 0; }
};

int64_t workingTimeUntil(const PLCalendarWeekday* day, int64_t minute)
{
    return day ? std::max<int64_t>(day->workingTimeUntilTime(minute), 0) : 0;
}

int64_t workingTimeSince(const PLCalendarWeekday* day, int64_t minute)
{
    return day ? std::max<int64_t>(day->workingTimeSinceTime(minute), 0) : 0;
}

/// The finish rem working minutes after minute on one day. A span that ends exactly at a range end
/// finishes there, not at the start of the next range; exhausted ranges leave the last range end.
PLDateTime finishWithinDay(PLDateTime day, int64_t minute, int64_t rem, const PLCalendarWeekday* pattern)
{
    const Ranges ranges(pattern);
    for (int i = 0; i < ranges.count; ++i) {
        const _PLWorkingTimes& range = ranges[i];
        if (range.to < minute)
            continue;
        const int64_t available = range.from < minute ? range.to - minute : range.duration;
        if (available >= rem)
            return day + std::max<int64_t>(minute, range.from) + rem;
        minute = range.to;
        rem -= available;
    }
    return day + minute;
}

/// The minute rem working minutes before limit (0...1440) on one day, walking the ranges backwards;
/// the earliest range start reached when the day holds less.
int64_t startMinuteWithinDay(int64_t limit, int64_t rem, const Ranges& ranges)
{
    for (int i = ranges.count - 1; i >= 0; --i) {
        const _PLWorkingTimes& range = ranges[i];
        if (range.from >= limit)
            continue;
        const int64_t end = std::min<int64_t>(limit, range.to);
        if (end - range.from >= rem)
            return end - rem;
        rem -= end - range.from;
        limit = range.from;
    }
    return limit;
}

/// Backward walks read a finish as the end of a day: 00:00 is 24:00 of the previous day and 23:59
/// counts as 24:00 of its own day.
struct DayEnd
{
    PLDateTime day;
    int64_t limit;
};

DayEnd dayEndOf(PLDateTime date)
{
    const int64_t minute = minuteOfDay(date);
    if (minute == 0)
        return { startOfDay(date) - kDay, kDay };
    return { startOfDay(date), minute == kDay - 1 ? kDay : minute };
}

} // namespace

/// Steps through the days together with the sorted dated-day list, one comparison per day.
class PLCalendar::DayWalk
{
public:
    DayWalk(const PLCalendar& calendar, PLDateTime day)
        : m_exceptions(calendar.m_exceptions)
        , m_dates(calendar.m_exceptionDates.data())
        , m_count(std::min<size_t>(calendar.m_exceptionDates.size(), size_t(calendar.m_exceptions.size())))
    {
        // Every calculation step makes a walk: each pattern is read once.
        std::array<int64_t, 7> dayTimes {};
        const qsizetype patterns = calendar.m_weekDays.size();
        for (size_t i = 0; i < 7; ++i) {
            m_week[i] = qsizetype(i) < patterns ? calendar.m_weekDays[qsizetype(i)].get() : nullptr;
            dayTimes[i] = dayWorkingTime(m_week[i]);
            m_weekTime += dayTimes[i];
        }
        for (size_t i = 0; i + 1 < m_cycle.size(); ++i)
            m_cycle[i + 1] = m_cycle[i] + dayTimes[i % 7];
        moveTo(clampToFarBound(day));
    }

    PLDateTime day() const { return m_day; }
    int64_t weekday() const { return m_weekday; }
    /// Working minutes of the seven weekday patterns.
    int64_t weekTime() const { return m_weekTime; }
    const PLCalendarWeekday* weekdayPattern(int64_t index) const { return m_week[index]; }

    /// Whether the day has a dated day of its own rather than its weekday pattern.
    bool isDated() const { return m_next < m_count && m_dates[m_next] == m_day; }
    /// How many days from this one on have no dated day (as many as a walk can go when none lies ahead).
    int64_t plainDaysAhead() const
    {
        return m_next < m_count ? (m_dates[m_next] - m_day) / kDay : (kFarBound - m_day) / kDay;
    }
    /// Moves on by days that plainDaysAhead counted.
    void stepOverPlainDays(int64_t days)
    {
        m_day += days * kDay;
        m_weekday = (m_weekday + days) % 7;
    }
    const PLCalendarWeekday* pattern() const
    {
        if (isDated())
            return m_exceptions[qsizetype(m_next)].get();
        return m_week[m_weekday];
    }
    int64_t workingTime() const { return dayWorkingTime(pattern()); }

    void stepForward()
    {
        m_day += kDay;
        m_weekday = m_weekday == 6 ? 0 : m_weekday + 1;
        while (m_next < m_count && m_dates[m_next] < m_day)
            ++m_next;
    }

    void stepBack()
    {
        m_day -= kDay;
        m_weekday = m_weekday == 0 ? 6 : m_weekday - 1;
        while (m_next > 0 && m_dates[m_next - 1] >= m_day)
            --m_next;
    }

    /// Moves on to the first later day whose working time covers rem (working, and rem <= its
    /// working time), taking the working time of the days passed off rem. False when no working
    /// time lies ahead.
    bool forwardToCoveringDay(int64_t& rem)
    {
        for (;;) {
            if (m_day >= kFarBound)
                return false;
            const PLDateTime nextDated = nextDatedDay();
            if (m_weekTime == 0 && nextDated >= kNoDatedDay)
                return false; // only dated days could hold working time, and none lies ahead
            const int64_t plainDays = (std::min(nextDated, kFarBound) - m_day) / kDay - 1;
            if (plainDays > 0)
                skipPlainDays(plainDays, rem, true);
            stepForward();
            const int64_t time = workingTime();
            if (time > 0 && rem <= time)
                return true;
            rem -= time;
        }
    }

    /// The mirror of forwardToCoveringDay towards earlier days.
    bool backToCoveringDay(int64_t& rem)
    {
        for (;;) {
            if (m_day <= -kFarBound)
                return false;
            const PLDateTime previousDated = m_next > 0 ? m_dates[m_next - 1] : -kNoDatedDay;
            if (m_weekTime == 0 && previousDated <= -kNoDatedDay)
                return false;
            const int64_t plainDays = (m_day - std::max(previousDated, -kFarBound)) / kDay - 1;
            if (plainDays > 0)
                skipPlainDays(plainDays, rem, false);
            stepBack();
            const int64_t time = workingTime();
            if (time > 0 && rem <= time)
                return true;
            rem -= time;
        }
    }

    /// Positions of the dated days in [from, to).
    std::pair<size_t, size_t> datedDaysBetween(PLDateTime from, PLDateTime to) const
    {
        const PLDateTime* end = m_dates + m_count;
        return { size_t(std::lower_bound(m_dates, end, from) - m_dates),
            size_t(std::lower_bound(m_dates, end, to) - m_dates) };
    }
    const PLCalendarWeekday* datedDay(size_t index) const { return m_exceptions[qsizetype(index)].get(); }
    PLDateTime datedDate(size_t index) const { return m_dates[index]; }

private:
    void moveTo(PLDateTime day)
    {
        m_day = day;
        m_weekday = mondayBasedWeekday(day);
        m_next = size_t(std::lower_bound(m_dates, m_dates + m_count, day) - m_dates);
    }

    /// Jumps over days that hold no dated day; the next step puts the list position right.
    void jumpTo(PLDateTime day)
    {
        m_day = day;
        m_weekday = mondayBasedWeekday(day);
    }

    /// Working time of days consecutive weekday patterns from weekday first on.
    int64_t plainTime(int64_t first, int64_t days) const
    {
        return days / 7 * m_weekTime + m_cycle[size_t(first + days % 7)] - m_cycle[size_t(first)];
    }

    /// Skips, in the walk's direction, as many of the next days (none of them dated) as cannot
    /// cover rem: all of them when together they hold less than rem (or nothing at all), else whole
    /// weeks holding less than rem.
    void skipPlainDays(int64_t days, int64_t& rem, bool forward)
    {
        const int64_t first = forward ? (m_weekday + 1) % 7 : ((m_weekday - days) % 7 + 7) % 7;
        int64_t skipped = days;
        int64_t time = plainTime(first, days);
        if (time > 0 && time >= rem) {
            skipped = rem > 0 ? std::min((rem - 1) / m_weekTime, days / 7) * 7 : 0;
            time = skipped / 7 * m_weekTime;
        }
        if (skipped == 0)
            return;
        rem -= time;
        jumpTo(m_day + (forward ? skipped : -skipped) * kDay);
    }

    PLDateTime nextDatedDay() const
    {
        size_t index = m_next;
        while (index < m_count && m_dates[index] <= m_day)
            ++index;
        return index < m_count ? m_dates[index] : kNoDatedDay;
    }

    const WeekdayList& m_exceptions;
    const PLDateTime* m_dates;
    size_t m_count;
    std::array<const PLCalendarWeekday*, 7> m_week {};
    int64_t m_weekTime = 0;
    /// Running sums of the weekday patterns' working time over two weeks, for plainTime.
    std::array<int64_t, 15> m_cycle {};
    PLDateTime m_day = 0;
    int64_t m_weekday = 0;
    /// Index of the first dated day on or after m_day.
    size_t m_next = 0;
};

namespace {

/// A walk that found no working time where it went: it answers the date it started from.
PLWalkedDate ranOutFrom(PLDateTime date)
{
    return { date, true };
}

/// The date of a later step, reporting that the walk ran out when an earlier step did.
PLWalkedDate after(const PLWalkedDate& earlier, PLWalkedDate later)
{
    later.ranOutOfWorkingTime = later.ranOutOfWorkingTime || earlier.ranOutOfWorkingTime;
    return later;
}

} // namespace

QDebug operator<<(QDebug debug, const PLWalkedDate& walked)
{
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << debugStringFromDateTime(walked.date)
                              << (walked.ranOutOfWorkingTime ? " (ran out of working time)" : "");
    return debug;
}

void PrintTo(const PLWalkedDate& walked, std::ostream* out)
{
    printWithQDebug(walked, out);
}

bool PLCalendar::hasWorkingTime() const
{
    const auto working = [](const std::shared_ptr<PLCalendarWeekday>& day) { return dayWorkingTime(day.get()) > 0; };
    return std::any_of(m_weekDays.begin(), m_weekDays.end(), working)
        || std::any_of(m_exceptions.begin(), m_exceptions.end(), working);
}

// Records

PLWalkedDate PLCalendar::calculateFinish(PLDateData& data)
{
    const PLWalkedDate finish = walkRecordSpan(data.start, data, true);
    data.finish = finish;
    return finish;
}

PLWalkedDate PLCalendar::calculateStart(PLDateData& data)
{
    const PLWalkedDate start = walkRecordSpan(data.finish, data, false);
    data.start = start;
    return start;
}

PLWalkedDate PLCalendar::walkRecordSpan(PLDateTime from, const PLDateData& data, bool forward)
{
    const PLDuration span = saturatingAdd(data.duration, data.splitDuration);
    if (isNoDate(from))
        return { from };
    if (data.durationEnumerated)
        return { forward ? addMinutesToDate(from, span) : subtractMinutesFromDate(from, span) };
    if (data.duration <= 0)
        return { from };
    const PLDuration working = std::max<PLDuration>(span, 0);
    return forward ? finishAfter(from, working) : startBefore(from, working, false);
}

void PLCalendar::calculateDuration(PLDateData& data)
{
    if (isNoDate(data.start) || isNoDate(data.finish) || data.finish <= data.start) {
        data.duration = 0;
        return;
    }
    if (data.durationEnumerated) {
        data.duration = minutesBetweenDates(data.start, data.finish);
        return;
    }
    const int64_t working = workingMinutesBetween(data.start, data.finish);
    data.duration = std::max<int64_t>(working - std::max<PLDuration>(data.splitDuration, 0), 0);
}

// Walks

PLWalkedDate PLCalendar::finishAfter(PLDateTime start, PLDuration span)
{
    if (!isWalkable(start))
        return ranOutFrom(start);
    DayWalk walk(*this, startOfDay(start));
    const int64_t minute = minuteOfDay(start);
    int64_t rem = span - workingTimeSince(walk.pattern(), minute);
    if (rem <= 0)
        return { finishWithinDay(walk.day(), minute, span, walk.pattern()) };
    if (!walk.forwardToCoveringDay(rem))
        return ranOutFrom(start);
    return { finishWithinDay(walk.day(), 0, rem, walk.pattern()) };
}

PLWalkedDate PLCalendar::startBefore(PLDateTime finish, PLDuration span, bool clampToFirstRange)
{
    if (!isWalkable(finish))
        return ranOutFrom(finish);
    const DayEnd end = dayEndOf(finish);
    DayWalk walk(*this, end.day);
    int64_t limit = end.limit;
    int64_t rem = span;
    const int64_t available = workingTimeUntil(walk.pattern(), limit);
    if (rem > available) {
        rem -= available;
        if (!walk.backToCoveringDay(rem))
            return ranOutFrom(finish);
        limit = kDay;
    }
    const Ranges ranges(walk.pattern());
    int64_t minute = startMinuteWithinDay(limit, rem, ranges);
    if (clampToFirstRange && ranges.count > 0)
        minute = std::max<int64_t>(minute, ranges.firstFrom());
    return { walk.day() + minute };
}

int64_t PLCalendar::workingMinutesBetween(PLDateTime from, PLDateTime to)
{
    from = clampToFarBound(from);
    to = clampToFarBound(to);
    if (to <= from)
        return 0;
    const PLDateTime fromDay = startOfDay(from);
    const PLDateTime toDay = startOfDay(to);
    const int64_t fromMinute = minuteOfDay(from);
    const int64_t toMinute = minuteOfDay(to);
    DayWalk walk(*this, fromDay);
    if (fromDay == toDay) {
        const PLCalendarWeekday* pattern = walk.pattern();
        return pattern ? std::max<int64_t>(pattern->workingTimeFromTime(fromMinute, toMinute), 0) : 0;
    }
    int64_t total = workingTimeSince(walk.pattern(), fromMinute);
    if (toDay - fromDay < 14 * kDay) {
        for (walk.stepForward(); walk.day() < toDay; walk.stepForward())
            total += walk.workingTime();
        return total + workingTimeUntil(walk.pattern(), toMinute);
    }

    // Long spans: the partial weeks at both ends day by day, the whole weeks between them by the
    // weekly total, corrected by the dated days that lie in those weeks.
    const PLDateTime firstMonday = fromDay + (7 - walk.weekday()) * kDay;
    for (walk.stepForward(); walk.day() < firstMonday; walk.stepForward())
        total += walk.workingTime();
    const PLDateTime lastMonday = toDay - mondayBasedWeekday(toDay) * kDay;
    DayWalk tail(*this, lastMonday);
    for (; tail.day() < toDay; tail.stepForward())
        total += tail.workingTime();
    total += workingTimeUntil(tail.pattern(), toMinute);
    total += (lastMonday - firstMonday) / kWeek * walk.weekTime();
    const auto [first, last] = walk.datedDaysBetween(firstMonday, lastMonday);
    for (size_t i = first; i < last; ++i) {
        const int64_t usual = dayWorkingTime(walk.weekdayPattern(mondayBasedWeekday(walk.datedDate(i))));
        total += dayWorkingTime(walk.datedDay(i)) - usual;
    }
    return std::max<int64_t>(total, 0);
}

// Working minutes of one day

int64_t PLCalendar::workingTimeInMinutesForDate(PLDateTime date)
{
    return dayWorkingTime(calendarWeekDayForDate(date));
}

int64_t PLCalendar::workingTimeInMinutesUntilDate(PLDateTime date)
{
    if (isNoDate(date))
        return 0;
    return workingTimeUntil(calendarWeekDayForDate(date), minuteOfDay(date));
}

int64_t PLCalendar::workingTimeInMinutesSinceDate(PLDateTime date)
{
    if (isNoDate(date))
        return 0;
    return workingTimeSince(calendarWeekDayForDate(date), minuteOfDay(date));
}

int64_t PLCalendar::workingTimeInMinutesFromDate(PLDateTime from, PLDateTime toDate)
{
    if (isNoDate(from) || isNoDate(toDate))
        return 0;
    // Counted over the whole span whatever days the two dates lie on.
    return workingMinutesBetween(from, toDate);
}

void PLCalendar::workingMinutesOfDays(
    PLDateTime firstDay, size_t count, PLDateTime from, PLDateTime to, int64_t* dayMinutes, int64_t* spanMinutes)
{
    if (count == 0)
        return;
    const PLDateTime lastDay = firstDay + PLDateTime(count - 1) * kDay;
    if (!isWalkable(firstDay) || !isWalkable(lastDay + kDay)) {
        for (size_t i = 0; i < count; ++i) {
            const PLDateTime day = firstDay + PLDateTime(i) * kDay;
            dayMinutes[i] = workingTimeInMinutesForDate(day);
            spanMinutes[i] = workingTimeInMinutesFromDate(std::max(day, from), std::min(day + kDay, to));
        }
        return;
    }
    // The day's share of the span as workingMinutesBetween counts it: within the day, or from a minute to
    // the next midnight (the following day's working time until its minute 0 included). The figures of
    // the seven weekday patterns are taken once, those of a dated day when the walk reaches it; a stretch
    // of plain days wholly within the span is written from the weekday figures alone.
    struct Figures
    {
        const PLCalendarWeekday* pattern = nullptr;
        int64_t whole = 0;
        int64_t sinceMidnight = 0;
        int64_t untilMidnight = 0;
    };
    const auto figuresOf = [](const PLCalendarWeekday* pattern) {
        return Figures { pattern, dayWorkingTime(pattern), workingTimeSince(pattern, 0), workingTimeUntil(pattern, 0) };
    };
    DayWalk walk(*this, firstDay);
    std::array<Figures, 7> week;
    for (size_t i = 0; i < week.size(); ++i)
        week[i] = figuresOf(walk.weekdayPattern(int64_t(i)));
    // The share of a whole plain day followed by another plain day.
    std::array<int64_t, 7> plainShare {};
    for (size_t i = 0; i < week.size(); ++i)
        plainShare[i] = week[i].sinceMidnight + week[(i + 1) % 7].untilMidnight;
    const auto figuresOfDay = [&] { return walk.isDated() ? figuresOf(walk.pattern()) : week[size_t(walk.weekday())]; };
    for (size_t i = 0; i < count;) {
        const PLDateTime day = walk.day();
        if (day >= from && to > day) {
            // Plain days up to the last before a dated day, each ending within the span.
            const uint64_t inside = (uint64_t(to) - uint64_t(day)) / uint64_t(kDay);
            const uint64_t plain = uint64_t(std::max<int64_t>(walk.plainDaysAhead() - 1, 0));
            const size_t run = size_t(std::min<uint64_t>({ uint64_t(count - i), inside, plain }));
            size_t weekday = size_t(walk.weekday());
            for (size_t k = 0; k < run; ++k) {
                dayMinutes[i + k] = week[weekday].whole;
                spanMinutes[i + k] = plainShare[weekday];
                weekday = weekday == 6 ? 0 : weekday + 1;
            }
            walk.stepOverPlainDays(int64_t(run));
            i += run;
            if (i == count)
                break;
        }
        const PLDateTime today = walk.day();
        const Figures figures = figuresOfDay();
        walk.stepForward();
        const int64_t nextUntilMidnight = figuresOfDay().untilMidnight;
        dayMinutes[i] = figures.whole;
        const PLDateTime lo = std::max(today, from);
        const PLDateTime hi = std::min(today + kDay, to);
        if (hi <= lo)
            spanMinutes[i] = 0;
        else if (hi < today + kDay)
            spanMinutes[i] = figures.pattern
                ? std::max<int64_t>(figures.pattern->workingTimeFromTime(lo - today, hi - today), 0)
                : 0;
        else
            spanMinutes[i] = workingTimeSince(figures.pattern, lo - today) + nextUntilMidnight;
        ++i;
    }
}

// Offsets

PLWalkedDate PLCalendar::startForDate(
    PLDateTime date, PLDuration offset, bool isDurationNull, bool isDurationEnumerated)
{
    if (isNoDate(date))
        return { date };
    if (offset == 0)
        return validateStartForDate(date, true, isDurationNull, isDurationEnumerated);
    if (offset > 0) {
        PLDateData data;
        const PLWalkedDate start = validateStartForDate(date, true, isDurationNull, false);
        data.start = start;
        data.duration = offset;
        const PLWalkedDate finish = after(start, calculateFinish(data));
        return after(finish, validateStartForDate(finish, true, isDurationNull, isDurationEnumerated));
    }
    return startBefore(date, saturatingSubtract(0, offset), true);
}

PLWalkedDate PLCalendar::finishForDate(
    PLDateTime date, PLDuration offset, bool isDurationNull, bool isDurationEnumerated)
{
    if (isNoDate(date))
        return { date };
    if (offset == 0)
        return validateFinishForDate(date, false, isDurationNull, isDurationEnumerated);
    const PLWalkedDate finish = validateFinishForDate(date, false, isDurationNull, false);
    if (offset < 0) {
        PLDateData data;
        data.finish = finish;
        data.duration = saturatingSubtract(0, offset);
        const PLWalkedDate start = after(finish, calculateStart(data));
        return after(start, validateFinishForDate(start, false, isDurationNull, isDurationEnumerated));
    }
    return after(finish, finishAfterOffset(date, finish, offset));
}

PLWalkedDate PLCalendar::finishAfterOffset(PLDateTime date, PLDateTime finish, PLDuration offset)
{
    if (!isWalkable(finish))
        return ranOutFrom(date);
    DayWalk walk(*this, startOfDay(finish));
    const int64_t minute = minuteOfDay(finish);
    const int64_t available = workingTimeSince(walk.pattern(), minute);
    if (offset < available)
        return { finishWithinDay(walk.day(), minute, offset, walk.pattern()) };
    // Exactly the rest of the day ends at 00:00 of the next working day.
    int64_t rem = offset - available;
    if (!walk.forwardToCoveringDay(rem))
        return ranOutFrom(date);
    if (rem == 0)
        return { walk.day() };
    return { finishWithinDay(walk.day(), 0, rem, walk.pattern()) };
}

// Validity and snapping

namespace {

// Whether a start (the minute opens working time) or a finish (the minute closes it) may lie at the
// minute of a day of this pattern. A zero-length task may also start where a range ends, or finish
// where one begins.
bool isWorkingMinute(const PLCalendarWeekday* pattern, int64_t minute, bool isFinish, bool isDurationNull)
{
    if (dayWorkingTime(pattern) == kDay)
        return true;
    const Ranges ranges(pattern);
    for (int i = 0; i < ranges.count; ++i) {
        const _PLWorkingTimes& range = ranges[i];
        const bool inside
            = isFinish ? range.from < minute && minute <= range.to : range.from <= minute && minute < range.to;
        const bool atOtherEnd = isDurationNull && minute == (isFinish ? range.from : range.to);
        if ((range.from == 0 && range.to == kDay) || inside || atOtherEnd)
            return true;
    }
    return false;
}

} // namespace

bool PLCalendar::isValidStartDate(PLDateTime date, bool isDurationNull, bool isDurationEnumerated)
{
    if (isDurationEnumerated)
        return true;
    if (isNoDate(date))
        return false;
    return isWorkingMinute(calendarWeekDayForDate(date), minuteOfDay(date), false, isDurationNull);
}

bool PLCalendar::isValidFinishDate(PLDateTime date, bool isDurationNull, bool isDurationEnumerated)
{
    if (isDurationEnumerated)
        return true;
    if (isNoDate(date))
        return false;
    // A finish at 00:00 is checked as 24:00 against the pattern of the day that begins there.
    const int64_t minute = minuteOfDay(date) == 0 ? kDay : minuteOfDay(date);
    return isWorkingMinute(calendarWeekDayForDate(date), minute, true, isDurationNull);
}

PLWalkedDate PLCalendar::validateStartForDate(
    PLDateTime date, bool nextDate, bool isDurationNull, bool isDurationEnumerated)
{
    if (isDurationEnumerated || isNoDate(date))
        return { date };
    // A zero-length task may sit at the end of a range: it is tested one minute earlier.
    const bool valid = isDurationNull ? isValidStartDate(date - 1, true, false) : isValidStartDate(date, false, false);
    if (valid)
        return { date };
    return nextDate ? nextStartForDate(date) : prevStartForDate(date);
}

PLWalkedDate PLCalendar::validateFinishForDate(
    PLDateTime date, bool nextDate, bool isDurationNull, bool isDurationEnumerated)
{
    if (isDurationEnumerated || isNoDate(date))
        return { date };
    if (isValidFinishDate(date, isDurationNull, false))
        return { date };
    return nextDate ? nextFinishForDate(date) : prevFinishForDate(date);
}

PLWalkedDate PLCalendar::nearestRangeEdge(PLDateTime date, bool forward, bool rangeEnd)
{
    if (isNoDate(date))
        return { date };
    if (!isWalkable(date))
        return ranOutFrom(date);
    DayWalk walk(*this, startOfDay(date));
    const Ranges ranges(walk.pattern());
    const auto edge = [rangeEnd](const _PLWorkingTimes& range) { return rangeEnd ? range.to : range.from; };
    int64_t minute = minuteOfDay(date);
    if (forward) {
        // The range the date lies in counts; a start inside it is the date itself.
        for (int i = 0; i < ranges.count; ++i) {
            if (minute < ranges[i].to)
                return { walk.day() + (rangeEnd ? ranges[i].to : std::max<int64_t>(minute, ranges[i].from)) };
        }
    } else {
        if (rangeEnd && minute == kDay - 1)
            minute = kDay;
        for (int i = ranges.count - 1; i >= 0; --i) {
            if (edge(ranges[i]) <= minute)
                return { walk.day() + edge(ranges[i]) };
        }
    }
    int64_t anyTime = 0;
    if (!(forward ? walk.forwardToCoveringDay(anyTime) : walk.backToCoveringDay(anyTime)))
        return ranOutFrom(date);
    const Ranges found(walk.pattern());
    if (found.count == 0)
        return ranOutFrom(date);
    return { walk.day() + edge(found[forward ? 0 : found.count - 1]) };
}

PLWalkedDate PLCalendar::nextStartForDate(PLDateTime date)
{
    return nearestRangeEdge(date, true, false);
}

PLWalkedDate PLCalendar::prevStartForDate(PLDateTime date)
{
    return nearestRangeEdge(date, false, false);
}

PLWalkedDate PLCalendar::nextFinishForDate(PLDateTime date)
{
    return nearestRangeEdge(date, true, true);
}

PLWalkedDate PLCalendar::prevFinishForDate(PLDateTime date)
{
    return nearestRangeEdge(date, false, true);
}

PLDateTime PLCalendar::finishForStartDate(PLDateTime date)
{
    if (isNoDate(date))
        return date;
    const PLCalendarWeekday* pattern = calendarWeekDayForDate(date);
    int64_t minute = minuteOfDay(date);
    int64_t rest = workingTimeSince(pattern, minute);
    // Counts only the part of each range from the date on, so that a date inside a range also ends
    // at the day's last range end.
    const Ranges ranges(pattern);
    for (int i = 0; i < ranges.count; ++i) {
        const _PLWorkingTimes& range = ranges[i];
        if (range.to < minute)
            continue;
        const int64_t part = std::max<int64_t>(range.to - std::max<int64_t>(minute, range.from), 0);
        if (rest < part) {
            minute = std::max<int64_t>(minute, range.from) + rest;
            break;
        }
        minute = range.to;
        rest -= part;
    }
    return startOfDay(date) + minute;
}
