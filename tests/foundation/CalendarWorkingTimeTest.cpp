/*
 * Tests the working-time arithmetic of PLCalendar: walking from a start to a finish and back,
 * counting working minutes between dates, and snapping dates to the borders of working ranges.
 * Small builders set up calendars with exceptions and work weeks, and finishOf, startOf and
 * durationOf wrap the three calculations on a PLDateData record. Most tests run tables of
 * hand-worked cases through these wrappers or the calendar's own queries. MinuteCount adds a
 * second opinion by counting minute by minute, and the grid tests compare the calendar's answers
 * with it. The last two tests cover calendars with no working time and dates or durations at the
 * limits of their range.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLWorkingTimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Ranges = std::initializer_list<std::pair<int, int>>;

// Monday 2025-03-03; day offsets count from there (5 = Saturday, -3 = the Friday before).
constexpr PLDateTime kMonday = dateTimeFromYearMonthDay(2025, 3, 3);

// Dates are plain minute counts, so a negative day simply moves back: at(-3, 16) is -4320 + 960 =
// -3360 minutes from Monday 00:00, which is Friday 16:00. A day's closing midnight is written as
// hour 0 of the following day.
constexpr PLDateTime at(int64_t day, int64_t hour, int64_t minute = 0)
{
    return kMonday + day * PLMinutesPerDay + hour * 60 + minute;
}

// The index picks from the list that createStandardCalendarsForProject fills and must lie inside
// it. Index 0 has Monday to Friday, 08:00-12:00 and 13:00-17:00, so 480 minutes a day and 2400 a
// week; nearly all expected values below rest on these hours. Index 1 also works at weekends and
// at midnight, and index 2 is the night shift.
std::shared_ptr<PLCalendar> standardCalendar(int index = 0)
{
    QList<std::shared_ptr<PLCalendar>> calendars;
    PLCalendar::createStandardCalendarsForProject(nullptr, calendars);
    return calendars[index];
}

std::shared_ptr<PLCalendar> nightShiftCalendar()
{
    return standardCalendar(2);
}

// Range borders are minutes after midnight, so { 480, 720 } is 08:00 to 12:00. Ranges fill the
// slots in the order given, without sorting or a check of their number, so callers pass them in
// ascending order and no more than the slots hold.
PLWorkingTimesSlots slotsOf(Ranges ranges)
{
    PLWorkingTimesSlots list {};
    clearWorkingTimes(list);
    int index = 0;
    for (const auto& [from, to] : ranges) {
        setWorkingTimesFromTime(list, from, index);
        setWorkingTimesToTime(list, to, index);
        ++index;
    }
    return list;
}

// An empty list switches the day off but leaves its stored slots as they were; the working flag
// alone then makes it a free day.
void setRanges(PLCalendarWeekday& day, Ranges ranges)
{
    day.setIsWorkingDay(ranges.size() > 0);
    if (ranges.size() > 0)
        day.setWorkingTimes(slotsOf(ranges));
}

/// A daily definition over days consecutive days from day; non-working without ranges.
void addException(PLCalendar& calendar, PLDateTime day, int64_t days, Ranges ranges = {}, bool own = false)
{
    auto exception = PLCalendarException::createWithCalendar(&calendar);
    exception->setStart(day);
    // The finish is the beginning of the last day, not its end: five days from at(14, 0) give
    // at(18, 0). The occurrence count below has to agree with this span.
    exception->setFinish(day + (days - 1) * PLMinutesPerDay);
    exception->setExceptionType(1);
    exception->setDailyFrequency(1);
    exception->setOccurrences(days);
    // Without ranges the working flag is not touched, so a free day relies on a new exception
    // being non-working from the start.
    if (ranges.size() > 0) {
        exception->setDayWorking(true);
        exception->setWorkingTimes(slotsOf(ranges));
    }
    // With own set, the exception goes in as the resource's own one, which the derived calendars
    // below use to differ from their base.
    if (own)
        calendar.addResourceException(exception, true);
    else
        calendar.addException(exception);
}

/// A work week over first...last in which one weekday (0 = Monday) has other ranges.
void addWorkWeek(PLCalendar& calendar, PLDateTime first, PLDateTime last, int weekday, Ranges ranges)
{
    // The days are copied first because one of them is changed below; altering the calendar's own
    // weekday objects would change that weekday outside the work week too.
    QList<std::shared_ptr<PLCalendarWeekday>> days;
    for (const auto& day : calendar.weekDays())
        days.append(day->copy());
    setRanges(*days[weekday], ranges);
    days[weekday]->setIsEdited(true);
    calendar.addWorkWeek(PLCalendarWorkWeek::createWithCalendar(&calendar, days, first, last));
}

/// The standard calendar with what makes walks interesting: a holiday, a week-long vacation, a
/// working Saturday with its own hours, a working Sunday, a half day and a work week of long Mondays.
std::shared_ptr<PLCalendar> busyCalendar()
{
    // The dated days sit close together so that short walks cross several of them. Saturday 12 has
    // 120 + 120 = 240 working minutes and is followed by the free week of days 14 to 18, so a walk
    // from Friday 11 meets extra time and missing time in turn.
    auto calendar = standardCalendar();
    addException(*calendar, at(3, 0), 1); // Thursday off
    addException(*calendar, at(14, 0), 5); // third week off
    addException(*calendar, at(12, 0), 1, { { 600, 720 }, { 780, 900 } }); // working Saturday
    addException(*calendar, at(27, 0), 1, { { 540, 600 } }); // working Sunday before a Monday
    addException(*calendar, at(36, 0), 1, { { 480, 720 } }); // half day
    // Days 42 to 62 hold three Mondays: 42, 49 and 56. Each works 07:00-12:00 and 12:30-19:00,
    // that is 300 + 390 = 690 minutes instead of 480.
    addWorkWeek(*calendar, at(42, 0), at(62, 0), 0, { { 420, 720 }, { 750, 1140 } });
    return calendar;
}

/// A computed date and the one expected.
struct DateCase
{
    const char* what;
    // Filled while the table is being built, so the calls have all run before the first
    // comparison. Storing a PLWalkedDate here keeps its date and drops ranOutOfWorkingTime; tests
    // that need the flag use a case type of their own.
    PLDateTime result;
    PLDateTime expected;
};

// The elapsed flag travels in durationEnumerated; when set, the calculations count plain minutes
// and ignore the calendar.
PLDateData record(PLDateTime start, PLDateTime finish, PLDuration duration, PLDuration split = 0, bool elapsed = false)
{
    PLDateData data;
    data.start = start;
    data.finish = finish;
    data.duration = duration;
    data.splitDuration = split;
    data.durationEnumerated = elapsed;
    return data;
}

// The finish goes in as PLNoDate, so a calculation that forgot to write it would show up. The
// result comes back twice, in the record and as the return value, and both have to agree. The
// return value also carries ranOutOfWorkingTime, which the record has no part in here.
PLWalkedDate finishOf(
    PLCalendar& calendar, PLDateTime start, PLDuration duration, PLDuration split = 0, bool elapsed = false)
{
    PLDateData data = record(start, PLNoDate, duration, split, elapsed);
    const PLWalkedDate finish = calendar.calculateFinish(data);
    EXPECT_EQ(data.start, start) << "calculateFinish writes only the finish";
    EXPECT_EQ(data.finish, finish.date) << "and answers what it wrote";
    return finish;
}

// Mirror of finishOf: the start goes in as PLNoDate and the finish must come out unchanged.
PLWalkedDate startOf(
    PLCalendar& calendar, PLDateTime finish, PLDuration duration, PLDuration split = 0, bool elapsed = false)
{
    PLDateData data = record(PLNoDate, finish, duration, split, elapsed);
    const PLWalkedDate start = calendar.calculateStart(data);
    EXPECT_EQ(data.finish, finish) << "calculateStart writes only the start";
    EXPECT_EQ(data.start, start.date) << "and answers what it wrote";
    return start;
}

// The duration goes in as -12345, a value that no case expects, so a calculation that returned
// early without writing the field would fail its comparison instead of passing with a leftover 0.
PLDuration durationOf(
    PLCalendar& calendar, PLDateTime start, PLDateTime finish, PLDuration split = 0, bool elapsed = false)
{
    PLDateData data = record(start, finish, -12345, split, elapsed);
    calendar.calculateDuration(data);
    return data.duration;
}

/// Working minutes of a window counted minute by minute through the calendar's own lookup, as an
/// independent oracle for the walks: prefix[i] is the working time in [origin, origin + i).
class MinuteCount
{
public:
    // One entry more than there are minutes, so that the window's closing midnight can be looked
    // up as well.
    MinuteCount(PLCalendar& calendar, PLDateTime origin, int64_t days)
        : m_origin(origin)
        , m_prefix(size_t(days * PLMinutesPerDay + 1), 0)
    {
        // Entry i adds the minute that begins at origin + i - 1. With the origin at a standard
        // Monday 00:00, entry 480 is 0, entry 481 is 1, and entries 720 to 780 all hold 240
        // because the lunch break adds nothing.
        for (size_t i = 1; i < m_prefix.size(); ++i)
            m_prefix[i] = m_prefix[i - 1] + (calendar.isWorkingTime(origin + PLDateTime(i) - 1) ? 1 : 0);
    }
    // Both dates must lie in the window, its closing midnight included; nothing checks this. A
    // reversed pair gives a negative or zero count, unlike the calendar, which answers 0.
    int64_t between(PLDateTime from, PLDateTime to) const { return at(to) - at(from); }
    /// The minute right after the duration-th working minute from start.
    PLDateTime finish(PLDateTime start, int64_t duration) const
    {
        // Over free time the count stays level, and lower_bound takes the first entry of such a
        // level stretch. From 08:00 plus 240 the target is 240, first reached at entry 720, so the
        // finish is 12:00 and not 13:00. The duration must be positive and the window must hold
        // enough working time after the start.
        const auto it = std::lower_bound(m_prefix.begin(), m_prefix.end(), at(start) + duration);
        return m_origin + (it - m_prefix.begin());
    }
    /// The first minute of the duration working minutes that end at finish.
    PLDateTime start(PLDateTime finish, int64_t duration) const
    {
        // Here the last entry of a level stretch is wanted, so the search finds the first larger
        // entry and steps back one. From 17:00 minus 240 the target is 480 - 240 = 240; the first
        // larger entry is 781, and one before it is 780, so the start is 13:00 and not 12:00.
        const auto it = std::upper_bound(m_prefix.begin(), m_prefix.end(), at(finish) - duration);
        return m_origin + (it - m_prefix.begin()) - 1;
    }

private:
    // Inside this class the name hides the at(day, hour, minute) helper. It gives the working
    // minutes from the origin up to the date.
    int64_t at(PLDateTime date) const { return m_prefix[size_t(date - m_origin)]; }

    PLDateTime m_origin;
    std::vector<int64_t> m_prefix;
};

/// Compares the three record calculations with the minute count over a grid of dates and spans.
void expectWalksMatchMinuteCount(PLCalendar& calendar)
{
    // Wide enough for the longest span on the thinnest calendar in both directions.
    const PLDateTime origin = at(-200, 0);
    // The window runs from day -200 to day 250. The longest span, 48000 minutes, is 100 standard
    // working days or 140 calendar days, so from the last grid date near day 67 it ends around day
    // 207, with room left for free days.
    const MinuteCount count(calendar, origin, 450);
    // The values sit on and beside the borders of a standard range, hour and day (59 and 60, 479
    // to 481), then grow to spans of many weeks.
    const std::vector<int64_t> durations = { 1, 59, 60, 240, 479, 480, 481, 1500, 2400, 4321, 20000, 48000 };
    // Every 53 minutes over ten weeks: all times of day, weekends, every dated day of the fixtures.
    for (PLDateTime date = at(-3, 0); date < at(67, 0); date += 53) {
        // The outer step of 53 has no common factor with the 1440 minutes of a day, so the time of
        // day repeats only after 1440 steps, or 53 days. The 70 days of the grid therefore reach
        // each minute of the day at least once.
        for (const int64_t duration : durations) {
            const PLDateTime finish = finishOf(calendar, date, duration);
            // A failed ASSERT leaves this helper at the first mismatch, which avoids thousands of
            // follow-up messages; the calling test goes on with its next calendar.
            ASSERT_EQ(finish, count.finish(date, duration)) << "finish from " << date << " + " << duration;
            // 23:59 counts as 24:00 when it is a finish; the oracle knows no such rule.
            if (minuteOfDay(date) != 1439) {
                ASSERT_EQ(startOf(calendar, date, duration), count.start(date, duration))
                    << "start from " << date << " - " << duration;
            }
            // The span is three times the duration in calendar minutes, not working ones: 480
            // gives exactly one day, and 48000 gives 100 days, which is still inside the counted
            // window.
            const PLDateTime later = date + duration * 3;
            ASSERT_EQ(durationOf(calendar, date, later), count.between(date, later))
                << "duration from " << date << " to " << later;
        }
    }
}

} // namespace

TEST(CalendarWorkingTimeTest, FinishFromStartOnStandardCalendar)
{
    auto calendar = standardCalendar();
    struct Case
    {
        const char* what;
        PLDateTime start;
        PLDuration duration;
        PLDuration split;
        bool elapsed;
        PLDateTime finish;
    };
    // A finish belongs to the working minute before it, so a span that uses up a range stops at
    // the range's end. From 17:00 one minute of work is Tuesday 08:00-08:01. The two-year case is
    // 104 weeks of 2400 minutes, ending on the Friday of the last week: 4 + 103 * 7 = day 725.
    // Splits are added before walking: 180 + 60 = 240 minutes from 08:00 end at 12:00.
    const Case cases[] = {
        { "a whole day", at(0, 8), 480, 0, false, at(0, 17) },
        { "ends at a range end, not at the next start", at(0, 8), 240, 0, false, at(0, 12) },
        { "into the next day", at(0, 8), 600, 0, false, at(1, 10) },
        { "over the weekend", at(4, 16), 120, 0, false, at(7, 9) },
        { "from the lunch break", at(0, 12), 60, 0, false, at(0, 14) },
        { "from a day's end", at(0, 17), 1, 0, false, at(1, 8, 1) },
        { "from a Saturday", at(5, 10), 60, 0, false, at(7, 9) },
        { "splits add to the span", at(0, 8), 180, 60, false, at(0, 12) },
        { "ten weeks end on a Friday evening", at(0, 8), 24000, 0, false, at(67, 17) },
        { "two years", at(0, 8), 2400 * 104, 0, false, at(4 + 103 * 7, 17) },
        { "elapsed ignores the calendar", at(0, 8), 2880, 0, true, at(2, 8) },
        { "elapsed counts splits", at(5, 8), 60, 30, true, at(5, 9, 30) },
        { "zero duration keeps the start", at(5, 10), 0, 0, false, at(5, 10) },
        { "negative duration keeps the start", at(0, 10), -60, 0, false, at(0, 10) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(finishOf(*calendar, c.start, c.duration, c.split, c.elapsed), c.finish) << c.what;
}

TEST(CalendarWorkingTimeTest, StartFromFinish)
{
    auto calendar = standardCalendar();
    struct Case
    {
        const char* what;
        PLDateTime finish;
        PLDuration duration;
        PLDuration split;
        bool elapsed;
        PLDateTime start;
    };
    // A start belongs to the working minute after it, so walking back 240 minutes from Monday
    // evening stops at 13:00, not at 12:00. Midnight at(1, 0) closes Monday, which is why 480
    // minutes before it begin on Monday 08:00.
    const Case cases[] = {
        { "a whole day", at(0, 17), 480, 0, false, at(0, 8) },
        { "back over the night", at(1, 9), 120, 0, false, at(0, 16) },
        { "00:00 is the end of the day before", at(1, 0), 480, 0, false, at(0, 8) },
        { "23:59 is the end of its own day", at(0, 23, 59), 240, 0, false, at(0, 13) },
        { "from the lunch break", at(0, 13), 60, 0, false, at(0, 11) },
        { "back over the weekend", at(0, 8), 60, 0, false, at(-3, 16) },
        { "from a Saturday", at(5, 10), 60, 0, false, at(4, 16) },
        { "ten weeks", at(67, 17), 24000, 0, false, at(0, 8) },
        { "splits add to the span", at(0, 12), 180, 60, false, at(0, 8) },
        { "elapsed", at(2, 8), 2880, 0, true, at(0, 8) },
        { "zero duration keeps the finish", at(5, 10), 0, 0, false, at(5, 10) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(startOf(*calendar, c.finish, c.duration, c.split, c.elapsed), c.start) << c.what;

    // Friday's last range ends at Saturday 00:00 on the night shift.
    auto nightShift = nightShiftCalendar();
    // The finish is Saturday 00:00, which has to be read as Friday 24:00. One hour back is Friday
    // 23:00, and 480 minutes back reach Friday 00:00, so Friday's ranges hold exactly 480 minutes.
    EXPECT_EQ(startOf(*nightShift, at(5, 0), 60), at(4, 23));
    EXPECT_EQ(startOf(*nightShift, at(5, 0), 480), at(4, 0));
}

TEST(CalendarWorkingTimeTest, DurationBetweenDates)
{
    auto calendar = standardCalendar();
    struct Case
    {
        const char* what;
        PLDateTime start;
        PLDateTime finish;
        PLDuration split;
        bool elapsed;
        PLDuration duration;
    };
    // The weekend-to-Wednesday case adds up as three whole weeks (days 7 to 27), Monday and
    // Tuesday with 960, and Wednesday 08:00-12:00 and 13:00-15:00 with 360. Working spans have the
    // split taken off, 480 - 60 = 420, and stop at 0 when it is larger than the span. Elapsed
    // spans leave it in, so one day stays 1440 instead of 1380.
    const Case cases[] = {
        { "a whole day", at(0, 8), at(0, 17), 0, false, 480 },
        { "over the night", at(0, 10), at(1, 10), 0, false, 480 },
        { "finish in the lunch break", at(0, 8), at(0, 12, 30), 0, false, 240 },
        { "to the next midnight", at(0, 10), at(1, 0), 0, false, 360 },
        { "over a weekend", at(4, 16), at(7, 9), 0, false, 120 },
        { "four weeks, long-span path", at(0, 8), at(28, 8), 0, false, 9600 },
        { "long span from a weekend to mid-week", at(5, 11), at(30, 15), 0, false, 3 * 2400 + 960 + 360 },
        { "splits are not working time", at(0, 8), at(0, 17), 60, false, 420 },
        { "splits never make it negative", at(0, 8), at(0, 9), 120, false, 0 },
        { "elapsed, splits kept", at(0, 8), at(1, 8), 60, true, 1440 },
        { "finish before start", at(1, 8), at(0, 8), 0, false, 0 },
        { "same minute", at(0, 9), at(0, 9), 0, true, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(durationOf(*calendar, c.start, c.finish, c.split, c.elapsed), c.duration) << c.what;
}

TEST(CalendarWorkingTimeTest, LongSpansCountDatedDaysExactly)
{
    auto calendar = standardCalendar();
    // Later results are compared with this plain count, so a failure points at the dated day just
    // added. The exceptions pile up on the same calendar, which is why the expected terms grow
    // from step to step.
    const PLDuration plain = durationOf(*calendar, at(2, 10), at(40, 15));
    // A holiday on a Tuesday in the middle lowers the count by a Tuesday's working time.
    addException(*calendar, at(15, 0), 1);
    EXPECT_EQ(durationOf(*calendar, at(2, 10), at(40, 15)), plain - 480);
    // A working Sunday right before the finish's week is counted.
    addException(*calendar, at(34, 0), 1, { { 600, 720 } });
    EXPECT_EQ(durationOf(*calendar, at(2, 10), at(40, 15)), plain - 480 + 120);
    // And one in the start's partial week, a day before the first whole week.
    addException(*calendar, at(6, 0), 1, { { 480, 540 } });
    EXPECT_EQ(durationOf(*calendar, at(2, 10), at(40, 15)), plain - 480 + 120 + 60);
}

TEST(CalendarWorkingTimeTest, WorkingMinutesOfOneDay)
{
    auto calendar = standardCalendar();
    // These queries split a day at the given time. Until 12:30 the morning's 240 minutes are done,
    // and since 12:30 the afternoon's 240 remain, so the two add up to the day's 480. The query
    // for a whole day ignores the time of day.
    EXPECT_EQ(calendar->workingTimeInMinutesUntilDate(at(0, 12, 30)), 240);
    EXPECT_EQ(calendar->workingTimeInMinutesUntilDate(at(0, 7)), 0);
    EXPECT_EQ(calendar->workingTimeInMinutesUntilDate(at(0, 0)), 0);
    EXPECT_EQ(calendar->workingTimeInMinutesUntilDate(at(0, 14)), 300);
    EXPECT_EQ(calendar->workingTimeInMinutesSinceDate(at(0, 12, 30)), 240);
    EXPECT_EQ(calendar->workingTimeInMinutesSinceDate(at(0, 9)), 420);
    EXPECT_EQ(calendar->workingTimeInMinutesSinceDate(at(5, 9)), 0);
    EXPECT_EQ(calendar->workingTimeInMinutesForDate(at(0, 15)), 480);
    EXPECT_EQ(calendar->workingTimeInMinutesForDate(at(6, 15)), 0);

    struct Case
    {
        const char* what;
        PLDateTime from;
        PLDateTime to;
        int64_t minutes;
    };
    // Partial days are added at both ends. Monday from 10:00 gives 120 + 240 = 360; up to Tuesday
    // 14:00 come 240 + 60 more, so 660. A week later at 10:00 it is 360 + 4 * 480 + 120 = 2400.
    const Case cases[] = {
        { "inside one day", at(0, 9), at(0, 16), 360 },
        { "to the next midnight", at(0, 10), at(1, 0), 360 },
        { "next day before its first range ends", at(0, 10), at(1, 10), 480 },
        { "next day after its first range", at(0, 10), at(1, 14), 660 },
        { "a week later, early", at(0, 10), at(7, 10), 2400 },
        { "backwards", at(1, 10), at(0, 10), 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(calendar->workingTimeInMinutesFromDate(c.from, c.to), c.minutes) << c.what;
}

TEST(CalendarWorkingTimeTest, ValidityAndSnapping)
{
    auto calendar = standardCalendar();
    // The first flag stands for a task of zero length, the second for elapsed time. 12:00 ends a
    // range, so it can be a finish but not a start, and 08:00 the other way round; zero length
    // accepts both borders. It does not help on a free Saturday, while elapsed time does.
    EXPECT_FALSE(calendar->isValidStartDate(at(0, 12), false, false));
    EXPECT_TRUE(calendar->isValidStartDate(at(0, 12), true, false));
    EXPECT_TRUE(calendar->isValidStartDate(at(5, 12), false, true)) << "elapsed is valid anywhere";
    EXPECT_FALSE(calendar->isValidStartDate(at(5, 10), true, false));
    EXPECT_FALSE(calendar->isValidFinishDate(at(0, 8), false, false));
    EXPECT_TRUE(calendar->isValidFinishDate(at(0, 8), true, false));
    EXPECT_TRUE(calendar->isValidFinishDate(at(0, 12), false, false));
    EXPECT_FALSE(calendar->isValidFinishDate(at(0, 12, 30), false, false));

    // On this calendar Saturday 00:00 closes a working Friday and opens a working Saturday, so the
    // same minute is valid in both roles.
    auto allDay = standardCalendar(1);
    EXPECT_TRUE(allDay->isValidStartDate(at(5, 0), false, false));
    EXPECT_TRUE(allDay->isValidFinishDate(at(5, 0), false, false));

    // Snapping moves to the border of a range, not to the nearest working minute. From 12:30 a
    // start goes forwards to 13:00 or backwards to 08:00, the beginning of the morning, and a
    // finish goes backwards to 12:00 or forwards to 17:00, the end of the afternoon.
    // finishForStartDate stays within its day and returns the date unchanged when no working time
    // is left in it.
    const DateCase cases[] = {
        { "start in the lunch break, forwards", calendar->validateStartForDate(at(0, 12, 30), true, false, false),
            at(0, 13) },
        { "start in the lunch break, backwards", calendar->validateStartForDate(at(0, 12, 30), false, false, false),
            at(0, 8) },
        { "start on a Saturday", calendar->validateStartForDate(at(5, 10), true, false, false), at(7, 8) },
        { "a valid start stays", calendar->validateStartForDate(at(0, 9), true, false, false), at(0, 9) },
        { "a zero-length task may start at a range end", calendar->validateStartForDate(at(0, 12), true, true, false),
            at(0, 12) },
        { "elapsed start stays", calendar->validateStartForDate(at(5, 10), true, false, true), at(5, 10) },
        { "finish in the lunch break, backwards", calendar->validateFinishForDate(at(0, 12, 30), false, false, false),
            at(0, 12) },
        { "finish in the lunch break, forwards", calendar->validateFinishForDate(at(0, 12, 30), true, false, false),
            at(0, 17) },
        { "finish at a range start, backwards", calendar->validateFinishForDate(at(0, 13), false, false, false),
            at(0, 12) },
        { "a zero-length task may finish at a range start",
            calendar->validateFinishForDate(at(0, 13), false, true, false), at(0, 13) },
        { "next start after the day's end", calendar->nextStartForDate(at(0, 17)), at(1, 8) },
        { "next start over the weekend", calendar->nextStartForDate(at(4, 18)), at(7, 8) },
        { "previous start inside a range", calendar->prevStartForDate(at(0, 10)), at(0, 8) },
        { "previous start after a range", calendar->prevStartForDate(at(0, 12, 30)), at(0, 8) },
        { "previous start over the weekend", calendar->prevStartForDate(at(7, 7)), at(4, 13) },
        { "next finish", calendar->nextFinishForDate(at(0, 12)), at(0, 17) },
        { "next finish over the weekend", calendar->nextFinishForDate(at(4, 17)), at(7, 12) },
        { "previous finish", calendar->prevFinishForDate(at(0, 12, 30)), at(0, 12) },
        { "previous finish over the weekend", calendar->prevFinishForDate(at(7, 9)), at(4, 17) },
        { "23:59 is the day's end for a previous finish", allDay->prevFinishForDate(at(0, 23, 59)), at(1, 0) },
        { "day end from a day start", calendar->finishForStartDate(at(0, 0)), at(0, 17) },
        { "day end of a free day", calendar->finishForStartDate(at(5, 0)), at(5, 0) },
        { "day end from inside the morning range", calendar->finishForStartDate(at(0, 10)), at(0, 17) },
        { "day end after the last range", calendar->finishForStartDate(at(0, 18)), at(0, 18) },
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(CalendarWorkingTimeTest, Offsets)
{
    auto calendar = standardCalendar();
    // An offset walks working time and then snaps to the side the date stands for. 120 minutes
    // from 10:00 reach 12:00, which a start turns into 13:00. A finish forwards that uses up the
    // whole rest of a day answers the next working day's 00:00 instead of 17:00: 10:00 plus 360
    // gives Tuesday 00:00, and Friday 16:00 plus 60 gives Monday 00:00. calculateFinish differs
    // here and stops at 17:00.
    const DateCase cases[] = {
        { "start back within the range", calendar->startForDate(at(0, 10), -60, false, false), at(0, 9) },
        { "start back over the weekend", calendar->startForDate(at(0, 10), -180, false, false), at(-3, 16) },
        { "start back from a midnight", calendar->startForDate(at(1, 0), -240, false, false), at(0, 13) },
        { "start forwards", calendar->startForDate(at(0, 10), 60, false, false), at(0, 11) },
        { "a start never sits at a range end", calendar->startForDate(at(0, 10), 120, false, false), at(0, 13) },
        { "start offset 0 snaps forwards", calendar->startForDate(at(0, 12, 30), 0, false, false), at(0, 13) },
        { "start forwards from a Saturday", calendar->startForDate(at(5, 10), 60, false, false), at(7, 9) },
        { "finish forwards over the night", calendar->finishForDate(at(0, 16), 120, false, false), at(1, 9) },
        { "the rest of the day ends at the next midnight", calendar->finishForDate(at(0, 10), 360, false, false),
            at(1, 0) },
        { "the rest of Friday ends on Monday 00:00", calendar->finishForDate(at(4, 16), 60, false, false), at(7, 0) },
        { "finish forwards within the day", calendar->finishForDate(at(0, 9), 60, false, false), at(0, 10) },
        { "finish back within the range", calendar->finishForDate(at(0, 10), -60, false, false), at(0, 9) },
        { "finish back over the weekend", calendar->finishForDate(at(0, 9), -120, false, false), at(-3, 16) },
        { "finish offset 0 snaps backwards", calendar->finishForDate(at(0, 13), 0, false, false), at(0, 12) },
        { "finish back to a range start snaps to the range end", calendar->finishForDate(at(0, 14), -60, false, false),
            at(0, 12) },
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(CalendarWorkingTimeTest, ExceptionsAndWorkWeeksSteerTheWalks)
{
    auto calendar = busyCalendar();
    // Across the vacation, 480 minutes from Friday 17:00 take 240 on the working Saturday, skip
    // days 13 to 20 and take 240 on Monday 21, ending at 12:00. On the long Monday, 600 minutes
    // from 07:00 are 300 up to 12:00 and 300 from 12:30, ending at 17:30. The duration is wrapped
    // in PLDateTime just to fit the table's type.
    const DateCase cases[] = {
        { "the Thursday holiday is skipped", finishOf(*calendar, at(2, 16), 120), at(4, 9) },
        { "the working Saturday's own hours", finishOf(*calendar, at(11, 16), 120), at(12, 11) },
        { "the vacation week is skipped", finishOf(*calendar, at(11, 17), 480), at(21, 12) },
        { "the working Sunday", startOf(*calendar, at(28, 9), 90), at(27, 9, 30) },
        { "the half day", finishOf(*calendar, at(36, 11), 120), at(37, 9) },
        { "the work week's long Monday", finishOf(*calendar, at(49, 7), 600), at(49, 17, 30) },
        { "back over the vacation", startOf(*calendar, at(21, 8, 30), 60), at(12, 14, 30) },
        { "duration over the vacation", PLDateTime(durationOf(*calendar, at(11, 8), at(21, 17))),
            PLDateTime(480 + 240 + 480) },
        { "next start after the vacation", calendar->nextStartForDate(at(14, 9)), at(21, 8) },
        { "previous finish before the vacation", calendar->prevFinishForDate(at(20, 12)), at(12, 15) },
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(CalendarWorkingTimeTest, WalksMatchMinuteCountOnEveryKindOfCalendar)
{
    {
        SCOPED_TRACE("standard with exceptions and a work week");
        expectWalksMatchMinuteCount(*busyCalendar());
    }
    {
        SCOPED_TRACE("night shift");
        expectWalksMatchMinuteCount(*nightShiftCalendar());
    }
    {
        SCOPED_TRACE("derived calendar with its own Monday and holiday");
        auto base = busyCalendar();
        auto derived = PLCalendar::createWithBaseCalendar(base, QStringLiteral("Resource"));
        // The own Monday works 06:00-10:00 and 11:00-15:00. It is changed and marked as edited
        // before mergeBaseCalendar runs, so that the merge already finds the day's own hours.
        setRanges(*derived->resourceWeekDays()[0], { { 360, 600 }, { 660, 900 } });
        derived->resourceWeekDays()[0]->setIsEdited(true);
        derived->mergeBaseCalendar();
        addException(*derived, at(8, 0), 2, {}, true);
        ASSERT_EQ(derived->workingTimeInMinutesForDate(at(7, 0)), 480);
        // The total of 480 just checked is the same as a standard Monday's, so it cannot tell
        // whose hours are in use. By 07:00 the own Monday has worked 60 minutes and the standard
        // one none, so this line does tell.
        ASSERT_EQ(derived->workingTimeInMinutesUntilDate(at(7, 7)), 60);
        expectWalksMatchMinuteCount(*derived);
    }
}

// The per-day arrays take a whole run of days from one walk; each day must read as the day-by-day
// questions answer it, on dated days, work weeks, night shifts and spans that start or end inside a day.
TEST(CalendarWorkingTimeTest, MinutesOfARunOfDaysMatchTheDayByDayAnswers)
{
    struct Span
    {
        PLDateTime from;
        PLDateTime to;
    };
    const Span spans[] = {
        { at(0, 0), at(70, 0) }, // whole days from midnight to midnight
        { at(-2, 10, 30), at(40, 15, 45) }, // starts and ends inside a day
        { at(2, 17), at(3, 0) }, // ends at the midnight after a working day
        { at(11, 16), at(12, 23, 59) }, // the working Saturday, to 23:59
        { at(26, 23), at(28, 9, 30) }, // over the working Sunday
        { at(36, 11, 59), at(36, 12, 1) }, // within one day
        { at(44, 7), at(44, 7) }, // empty
    };
    auto derived = PLCalendar::createWithBaseCalendar(busyCalendar(), QStringLiteral("Resource"));
    addException(*derived, at(8, 0), 2, {}, true);
    for (const auto& calendar : { busyCalendar(), nightShiftCalendar(), derived }) {
        for (const Span& span : spans) {
            // The run reaches a day beyond the span on both sides.
            const PLDateTime first = startOfDay(span.from) - PLMinutesPerDay;
            // The difference counts the days from first up to the day of span.to; adding 2
            // includes that day and one more. For the empty span on day 44, first is day 43 and
            // the count is 1 + 2 = 3, covering days 43 to 45.
            const size_t count = size_t((startOfDay(span.to) - first) / PLMinutesPerDay + 2);
            // Working minutes are never negative, so an entry that the call leaves unwritten stays
            // at -1 and fails the comparison.
            std::vector<int64_t> dayMinutes(count, -1);
            std::vector<int64_t> spanMinutes(count, -1);
            calendar->workingMinutesOfDays(first, count, span.from, span.to, dayMinutes.data(), spanMinutes.data());
            const MinuteCount minutes(*calendar, first, int64_t(count));
            for (size_t i = 0; i < count; ++i) {
                const PLDateTime day = first + PLDateTime(i) * PLMinutesPerDay;
                // The span is cut to the day at hand. For the extra days outside it, hi is not
                // later than lo, and both the array and workingTimeInMinutesFromDate must then
                // give 0.
                const PLDateTime lo = std::max(day, span.from);
                const PLDateTime hi = std::min(day + PLMinutesPerDay, span.to);
                ASSERT_EQ(dayMinutes[i], calendar->workingTimeInMinutesForDate(day)) << "day " << i;
                ASSERT_EQ(spanMinutes[i], calendar->workingTimeInMinutesFromDate(lo, hi)) << "day " << i;
                // The guard is needed because MinuteCount subtracts blindly and would turn a
                // reversed pair into a negative count.
                ASSERT_EQ(spanMinutes[i], hi > lo ? minutes.between(lo, hi) : 0) << "day " << i;
            }
        }
    }
}

TEST(CalendarWorkingTimeTest, CalendarWithoutWorkingTimeStopsAndSaysSo)
{
    auto calendar = standardCalendar();
    for (const auto& day : calendar->weekDays())
        day->setIsWorkingDay(false);
    // The weekdays were switched off directly on their own objects, so the calendar's summaries
    // are refreshed before hasWorkingTime and the walks are asked.
    calendar->updateSummaries();
    ASSERT_FALSE(calendar->hasWorkingTime());

    struct Case
    {
        const char* what;
        // Returns the full PLWalkedDate, so the loop can check both the date and the flag. The
        // calls run inside the loop rather than while the table is built.
        std::function<PLWalkedDate()> operation;
        PLDateTime expected;
    };
    const PLDateTime date = at(0, 10);
    const Case cases[] = {
        { "finish", [&] { return finishOf(*calendar, date, 60); }, date },
        { "start", [&] { return startOf(*calendar, date, 60); }, date },
        { "next start", [&] { return calendar->nextStartForDate(date); }, date },
        { "previous start", [&] { return calendar->prevStartForDate(date); }, date },
        { "next finish", [&] { return calendar->nextFinishForDate(date); }, date },
        { "previous finish", [&] { return calendar->prevFinishForDate(date); }, date },
        { "validated start", [&] { return calendar->validateStartForDate(date, true, false, false); }, date },
        { "start forwards", [&] { return calendar->startForDate(date, 60, false, false); }, date },
        { "start backwards", [&] { return calendar->startForDate(date, -60, false, false); }, date },
        { "finish forwards", [&] { return calendar->finishForDate(date, 60, false, false); }, date },
        { "finish backwards", [&] { return calendar->finishForDate(date, -60, false, false); }, date },
    };
    for (const Case& c : cases) {
        // Running out has two signs together: the date comes back exactly as it went in, and the
        // flag is set. The date alone would look the same as a walk of zero length.
        const PLWalkedDate result = c.operation();
        EXPECT_EQ(result.date, c.expected) << c.what;
        EXPECT_TRUE(result.ranOutOfWorkingTime) << c.what;
    }
    EXPECT_EQ(durationOf(*calendar, at(0, 0), at(800, 0)), 0);

    // Elapsed work needs no working time.
    const PLWalkedDate elapsed = finishOf(*calendar, date, 60, 0, true);
    EXPECT_EQ(elapsed.date, date + 60);
    EXPECT_FALSE(elapsed.ranOutOfWorkingTime);

    // One working dated day: walks reach it from either side, and run out past it.
    addException(*calendar, at(30, 0), 1, { { 480, 720 } });
    EXPECT_TRUE(calendar->hasWorkingTime());
    // Day 30 now offers 240 minutes, 08:00 to 12:00. Sixty of them end at 09:00 going forwards,
    // and sixty counted back from day 300 begin at 11:00.
    const PLWalkedDate reached = finishOf(*calendar, date, 60);
    EXPECT_EQ(reached.date, at(30, 9));
    EXPECT_FALSE(reached.ranOutOfWorkingTime);
    EXPECT_EQ(startOf(*calendar, at(300, 0), 60), at(30, 11));
    // 300 minutes are more than the 240 available. The answer is the original date, not the 12:00
    // up to which the walk could have worked.
    const PLWalkedDate tooLong = finishOf(*calendar, date, 300);
    EXPECT_EQ(tooLong.date, date);
    EXPECT_TRUE(tooLong.ranOutOfWorkingTime);
    const PLWalkedDate beyond = calendar->nextStartForDate(at(31, 0));
    EXPECT_EQ(beyond.date, at(31, 0));
    EXPECT_TRUE(beyond.ranOutOfWorkingTime);
    // An offset whose first step already runs out says so, though its last step finds nothing to walk.
    const PLWalkedDate offset = calendar->startForDate(at(31, 0), 60, false, false);
    EXPECT_TRUE(offset.ranOutOfWorkingTime);
    EXPECT_EQ(durationOf(*calendar, at(0, 0), at(800, 0)), 240);
}

TEST(CalendarWorkingTimeTest, MissingAndDamagedValues)
{
    auto calendar = standardCalendar();
    // The largest 64-bit value is treated like PLNoDate: date queries hand the marker back
    // unchanged, minute counts are 0, and validity checks are false even with the zero-length flag
    // set.
    for (const PLDateTime none : { PLNoDate, std::numeric_limits<int64_t>::max() }) {
        EXPECT_EQ(finishOf(*calendar, none, 60), none);
        EXPECT_EQ(startOf(*calendar, none, 60), none);
        EXPECT_EQ(durationOf(*calendar, none, at(0, 9)), 0);
        EXPECT_EQ(calendar->workingTimeInMinutesForDate(none), 0);
        EXPECT_EQ(calendar->workingTimeInMinutesUntilDate(none), 0);
        EXPECT_EQ(calendar->workingTimeInMinutesSinceDate(none), 0);
        EXPECT_EQ(calendar->workingTimeInMinutesFromDate(at(0, 9), none), 0);
        EXPECT_EQ(calendar->startForDate(none, 60, false, false), none);
        EXPECT_EQ(calendar->finishForDate(none, -60, false, false), none);
        EXPECT_EQ(calendar->validateStartForDate(none, true, false, false), none);
        EXPECT_EQ(calendar->nextFinishForDate(none), none);
        EXPECT_EQ(calendar->finishForStartDate(none), none);
        EXPECT_FALSE(calendar->isValidStartDate(none, false, false));
        EXPECT_FALSE(calendar->isValidFinishDate(none, true, false));
    }

    // Durations and offsets from a damaged file end at once instead of walking for ever.
    // They reach the far bound of the walks and count as running out of working time.
    const PLDuration huge = std::numeric_limits<int64_t>::max();
    // Keeps the whole PLWalkedDate where DateCase would reduce it to its date, because the flag is
    // checked here too.
    struct WalkCase
    {
        const char* what;
        PLWalkedDate result;
        PLDateTime expected;
    };
    // The inputs sit where plain 64-bit arithmetic breaks down: a duration and split that overflow
    // when added, and a smallest offset that has no positive counterpart. The answer in these
    // cases is the unchanged date with the flag set.
    const WalkCase damaged[] = {
        { "finish of a huge span", finishOf(*calendar, at(0, 8), huge, huge), at(0, 8) },
        { "start of a huge span", startOf(*calendar, at(0, 8), huge / 2), at(0, 8) },
        { "start of the smallest offset",
            calendar->startForDate(at(0, 10), std::numeric_limits<int64_t>::min(), false, false), at(0, 10) },
        { "finish from beyond the far bound", finishOf(*calendar, huge - 5, 60), huge - 5 },
    };
    for (const WalkCase& c : damaged) {
        EXPECT_EQ(c.result.date, c.expected) << c.what;
        EXPECT_TRUE(c.result.ranOutOfWorkingTime) << c.what;
    }
    // An ordinary walk leaves the flag clear, so the checks above cannot pass merely because it is
    // set all the time.
    EXPECT_FALSE(finishOf(*calendar, at(0, 8), 60).ranOutOfWorkingTime);
    // A very long but sound span still lands on the right day.
    EXPECT_EQ(finishOf(*calendar, at(0, 8), 2400 * 52 * 1000), at(4 + (52 * 1000 - 1) * 7, 17));
    // Both spans give the same count, so working time farther than 2^52 minutes from the zero
    // point on either side adds nothing. This keeps the count bounded even for dates right beside
    // the markers.
    EXPECT_EQ(
        durationOf(*calendar, PLNoDate + 1, huge - 1), durationOf(*calendar, -(int64_t(1) << 52), int64_t(1) << 52));
    // The split outweighs the duration, 60 - 600 = -540, and a negative total keeps the start just
    // as a negative duration does.
    EXPECT_EQ(finishOf(*calendar, at(0, 8), 60, -600), at(0, 8)) << "a negative split does not move backwards";

    // Elapsed spans that leave the range of dates end on the no-date markers, not on a date beside them.
    EXPECT_EQ(finishOf(*calendar, huge - 5, 60, 0, true), PLDistantFutureDateTime);
    EXPECT_EQ(startOf(*calendar, PLNoDate + 5, 60, 0, true), PLNoDate);
    EXPECT_EQ(finishOf(*calendar, at(0, 8), huge, huge, true), PLDistantFutureDateTime);
    // The plain difference of these two dates is too large for the type, so the elapsed duration
    // is capped at the largest value instead of wrapping round to a negative one.
    EXPECT_EQ(durationOf(*calendar, PLNoDate + 1, huge - 1, 0, true), huge);
}
