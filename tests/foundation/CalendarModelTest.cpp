/*
 * Checks the calendar model through its public interface: working-time patterns of single
 * weekdays, the dated days that override them, and calendars that are derived, copied, combined or
 * saved. The helpers build small fixtures around one fixed Monday, and rangesOf turns a pattern
 * back into plain from/to pairs for comparison. Calendars are made afresh inside each test, so a
 * test may edit them freely. A typical test changes patterns or adds an exception or work week,
 * then asks calendarWeekDayForDate or isWorkday which pattern is in force. Where weekday patterns
 * are edited directly, updateSummaries usually follows before totals or merged results are
 * checked.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLWorkingTimes.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using RangeList = std::vector<std::pair<int, int>>;

// Monday 2025-03-03; day offsets count from there.
constexpr PLDateTime kModelMonday = dateTimeFromYearMonthDay(2025, 3, 3);

// Date-times count in minutes, so a moment is plain addition: day(2, 15) is the model Monday plus
// two days plus 900 minutes, Wednesday at 15:00. Negative offsets reach back before that Monday,
// and offsets 5 and 6 are the weekend.
constexpr PLDateTime day(int64_t offset, int64_t hour = 0, int64_t minute = 0)
{
    return kModelMonday + offset * PLMinutesPerDay + hour * 60 + minute;
}

// Reads slots up to the first unfilled one, as the model does. A null pointer and a non-working
// day both come back as an empty list, so tests that must tell them apart check the pointer
// separately.
RangeList rangesOf(const PLCalendarWeekday* weekday)
{
    RangeList ranges;
    if (!weekday || !weekday->isWorkingDay())
        return ranges;
    for (const _PLWorkingTimes& slot : weekday->workingTimes()) {
        if (!isFilledWorkingTimes(slot))
            break;
        ranges.emplace_back(slot.from, slot.to);
    }
    return ranges;
}

// Builds an undated pattern, with the empty list standing for a non-working day. The index into
// the slots is not checked, so a caller may pass at most as many ranges as a pattern has slots,
// which is five.
std::shared_ptr<PLCalendarWeekday> pattern(const RangeList& ranges, int32_t dayType = 1)
{
    auto weekday = PLCalendarWeekday::calendarWeekdayWithDate(PLNoDate, dayType, !ranges.empty());
    PLWorkingTimesSlots times {};
    for (size_t i = 0; i < ranges.size(); ++i)
        times[i] = { ranges[i].first, ranges[i].second, ranges[i].second - ranges[i].first };
    weekday->setWorkingTimes(times);
    return weekday;
}

// The result order matters to callers: index 0 is the standard calendar, 1 the 24-hour one and 2
// the night shift. New objects come back with each call, so two calls give calendars that can be
// changed independently.
QList<std::shared_ptr<PLCalendar>> standardCalendars()
{
    QList<std::shared_ptr<PLCalendar>> calendars;
    PLCalendar::createStandardCalendarsForProject(nullptr, calendars);
    return calendars;
}

// Prepares an exception on consecutive days without adding it; the caller still has to pass it to
// addException or addResourceException. The finish is the last day covered, so five occurrences
// from day(0) finish on day(4). The start has to be set before the recurrence is derived from it.
// The day is non-working unless the caller calls setDayWorking(true).
std::shared_ptr<PLCalendarException> holiday(
    PLCalendar& calendar, PLDateTime start, int64_t occurrences = 1, int32_t type = 1)
{
    auto exception = PLCalendarException::createWithCalendar(&calendar);
    exception->setStart(start);
    exception->setFinish(start + (occurrences - 1) * PLMinutesPerDay);
    exception->deriveRecurrenceFromStart();
    exception->setOccurrences(occurrences);
    exception->setExceptionType(type);
    return exception;
}

// 08:00-12:00 and 13:00-17:00 in minutes from midnight, which makes 240 + 240 = 480 working
// minutes.
const RangeList kStandardRanges { { 480, 720 }, { 780, 1020 } };

// A minimal project that hands out calendar UIDs and lists resource calendars. Counting starts at
// 7 so that an id from the project can't be confused with the 0 of a calendar without project or
// the -1 of an unset reference.
class CountingProject : public PLCalendarProjectServices
{
public:
    int64_t newCalendarUID() override { return m_next++; }
    QList<std::shared_ptr<PLCalendar>> resourceCalendars() const override { return m_resourceCalendars; }

    int64_t m_next = 7;
    QList<std::shared_ptr<PLCalendar>> m_resourceCalendars;
};

} // namespace

// Standard calendars

TEST(CalendarModelStandard, ThreeCalendarsWithTheirWeeks)
{
    struct Expected
    {
        QString name;
        uint64_t id;
        int64_t perWeek, start, finish, taskStart, taskFinish;
        std::vector<RangeList> week; // Monday ... Sunday
    };
    // One night's work is spread over two calendar days, since a range can't cross midnight. A
    // full weekday has 180 + 240 + 60 = 480 minutes; Saturday holds just the end of Friday's shift
    // (420) and Sunday just the start of Monday's (60), so the week is 5 * 480 + 420 + 60 = 2880.
    const RangeList night { { 0, 180 }, { 240, 480 }, { 1380, 1440 } };
    const std::vector<Expected> table {
        { PLStandardCalendarName, 0, 2400, 480, 1020, 0, 1440,
            { kStandardRanges, kStandardRanges, kStandardRanges, kStandardRanges, kStandardRanges, {}, {} } },
        { PL24HoursCalendarName, 1, 10080, 0, 1440, 0, 1440, std::vector<RangeList>(7, RangeList { { 0, 1440 } }) },
        { PLNightShiftCalendarName, 2, 2880, 0, 1440, 1380, 480,
            { night, night, night, night, night, { { 0, 180 }, { 240, 480 } }, { { 1380, 1440 } } } },
    };
    const auto calendars = standardCalendars();
    // Stops the test here on a wrong count, because the loop below indexes the list by the table's
    // size.
    ASSERT_EQ(calendars.size(), 3);
    for (size_t c = 0; c < table.size(); ++c) {
        const Expected& expected = table[c];
        PLCalendar& calendar = *calendars[static_cast<qsizetype>(c)];
        SCOPED_TRACE(expected.name.toStdString());
        EXPECT_EQ(calendar.identifier(), expected.name);
        EXPECT_TRUE(calendar.isStandardCalendar());
        EXPECT_TRUE(calendar.isBaseCalendar());
        EXPECT_EQ(calendar.calendarId(), expected.id);
        EXPECT_EQ(calendar.workingTimePerWeek(), expected.perWeek);
        // The daily figure is averaged over all seven days, not over the working days: 2400 / 7 is
        // about 342.9 for the standard calendar, not 480.
        EXPECT_DOUBLE_EQ(calendar.workingTimePerDay(), expected.perWeek / 7.0);
        EXPECT_EQ(calendar.workingTimeStart(), expected.start);
        EXPECT_EQ(calendar.workingTimeFinish(), expected.finish);
        EXPECT_EQ(calendar.defaultTaskStartTime(), expected.taskStart);
        EXPECT_EQ(calendar.defaultTaskFinishTime(), expected.taskFinish);
        EXPECT_TRUE(calendar.exceptions().empty());
        EXPECT_EQ(calendar.firstExceptionDate(), PLNoDate);
        EXPECT_EQ(calendar.lastExceptionDate(), PLNoDate);
        for (int w = 0; w < 7; ++w) {
            SCOPED_TRACE(w);
            PLCalendarWeekday* weekday = calendar.calendarWeekDayForDate(day(w, 10));
            ASSERT_NE(weekday, nullptr);
            EXPECT_EQ(weekday->dayType(), w + 1);
            EXPECT_EQ(rangesOf(weekday), expected.week[w]);
            EXPECT_EQ(calendar.isWorkday(day(w)), !expected.week[w].empty());
            EXPECT_EQ(calendar.isWorkfree(day(w)), expected.week[w].empty());
            // Empty slots stay -1/-1/0.
            const auto& times = weekday->workingTimes();
            // The number of expected ranges is also the index of the first empty slot, so on a day
            // off this loop covers the whole list.
            for (size_t s = expected.week[w].size(); s < times.size(); ++s) {
                EXPECT_EQ(times[s].from, -1);
                EXPECT_EQ(times[s].to, -1);
                EXPECT_EQ(times[s].duration, 0);
            }
        }
    }
}

// setName leaves a standard calendar's identifier alone, while setNameWithoutCheck replaces it.
// Being a standard calendar hangs on that identifier, so the forced rename also ends that status.
TEST(CalendarModelStandard, NamesOfStandardCalendarsCannotBeChanged)
{
    auto standard = standardCalendars().first();
    standard->setName(QStringLiteral("Mine"));
    EXPECT_EQ(standard->identifier(), PLStandardCalendarName);
    EXPECT_NE(standard->name(), PLStandardCalendarName) << "the displayed name is the key's text";
    standard->setNameWithoutCheck(QStringLiteral("Mine"));
    EXPECT_EQ(standard->identifier(), QStringLiteral("Mine"));
    EXPECT_FALSE(standard->isStandardCalendar());

    auto own = PLCalendar::createWithProject(nullptr, QStringLiteral("Shop"));
    own->setName(QStringLiteral("Works"));
    EXPECT_EQ(own->name(), QStringLiteral("Works"));
    // Differs from the other name just in the case of its first letter; comparing as 0 shows that
    // names are matched without regard to case.
    auto other = PLCalendar::createWithProject(nullptr, QStringLiteral("works"));
    EXPECT_EQ(own->compareName(*other), 0);
}

TEST(CalendarModelStandard, QueriesWithoutDateAnswerNothing)
{
    auto standard = standardCalendars().first();
    // Both PLNoDate and the distant future count as no date: lookups give null and yes/no
    // questions give false, so callers need not test the date first but must expect a null
    // pattern.
    EXPECT_EQ(standard->calendarWeekDayForDate(PLNoDate), nullptr);
    EXPECT_EQ(standard->calendarWeekDayForDate(PLDistantFutureDateTime), nullptr);
    EXPECT_FALSE(standard->isWorkday(PLNoDate));
    EXPECT_FALSE(standard->isWorkingTime(PLDistantFutureDateTime));
    EXPECT_EQ(standard->exceptionForDate(PLNoDate), nullptr);
    EXPECT_TRUE(standard->isWorkingTime(day(0, 8)));
    // Ranges are half-open. The start minute belongs to the range and the end minute doesn't, so
    // 12:00 is already free while 11:59 is still working time.
    EXPECT_FALSE(standard->isWorkingTime(day(0, 12)));
    EXPECT_TRUE(standard->isWorkingTime(day(0, 11, 59)));
}

TEST(CalendarModelStandard, UIDComesFromTheProject)
{
    CountingProject project;
    auto first = PLCalendar::createWithProject(&project, QStringLiteral("A"));
    auto second = PLCalendar::createWithProject(&project, QStringLiteral("B"));
    EXPECT_EQ(first->UID(), 7);
    EXPECT_EQ(second->UID(), 8);
    EXPECT_EQ(first->baseCalUID(), -1);
    EXPECT_EQ(first->resUID(), -1);
    // A newly created calendar has 08:00 and 17:00 as default task times, unlike the standard
    // calendar, which has 0 and 1440.
    EXPECT_EQ(first->defaultTaskStartTime(), 480);
    EXPECT_EQ(first->defaultTaskFinishTime(), 1020);
    // Copying doesn't draw a new number from the project, so the copy and its source share UID 7.
    auto copy = first->copy();
    EXPECT_EQ(copy->UID(), 7) << "a copy keeps the UID";
    EXPECT_EQ(PLCalendar::createWithProject(nullptr)->UID(), 0);
}

// Weekday patterns

TEST(CalendarModelPattern, StandardPatternsByType)
{
    auto monday = PLCalendarWeekday::standardWeekdayOfType(1);
    EXPECT_TRUE(monday->isWorkingDay());
    EXPECT_EQ(rangesOf(monday.get()), kStandardRanges);
    EXPECT_EQ(monday->workingTime(), 480);
    // An index, not a count: two filled slots give 1.
    EXPECT_EQ(monday->lastValidWorkingTimeIndex(), 1u);
    EXPECT_EQ(monday->date(), PLNoDate);

    auto saturday = PLCalendarWeekday::standardWeekdayOfType(6);
    EXPECT_FALSE(saturday->isWorkingDay());
    EXPECT_EQ(saturday->workingTime(), 0);
    for (const auto& slot : saturday->workingTimes()) {
        EXPECT_EQ(slot.from, -1);
        EXPECT_EQ(slot.to, -1);
        EXPECT_EQ(slot.duration, 0);
    }
}

TEST(CalendarModelPattern, SlotRules)
{
    auto weekday = PLCalendarWeekday::standardWeekdayOfType(1);
    // The setters take the time first and the slot index second. The duration is recalculated with
    // each change, here 1440 - 780 = 660.
    weekday->setToTime(0, 1);
    EXPECT_EQ(weekday->toTimeAtIndex(1), 1440) << "a to of 0 is midnight at the end of the day";
    EXPECT_EQ(weekday->workingTimes()[1].duration, 1440 - 780);

    // Zero means different things at the two ends: as a start it is midnight at the beginning of
    // the day, as an end it becomes 1440. Together they make the full day instead of an empty
    // range.
    weekday->setFromTime(0, 0);
    weekday->setToTime(0, 0);
    EXPECT_EQ(weekday->workingTimes()[0].to, 1440);
    EXPECT_EQ(weekday->workingTimes()[0].duration, 1440);

    // A start of -1 empties the slot and sets its duration to 0. The other tests use this call to
    // drop the afternoon range of a standard day.
    weekday->setFromTime(-1, 1);
    EXPECT_EQ(weekday->fromTimeAtIndex(1), -1);
    EXPECT_EQ(weekday->workingTimes()[1].duration, 0);
    EXPECT_EQ(weekday->workingTime(), 1440) << "the first empty slot ends the list";

    // Indices outside the five slots are ignored rather than written past the list.
    weekday->setFromTime(100, 5);
    weekday->setToTime(100, -1);
    // Reading outside the list gives -1, the same value as an empty slot.
    EXPECT_EQ(weekday->fromTimeAtIndex(5), -1);
}

TEST(CalendarModelPattern, TimesOutsideTheDayAreClamped)
{
    auto weekday = PLCalendarWeekday::standardWeekdayOfType(1);
    // Slot 1 was 780-1020. With the start at 1000 and the end cut from 99999 to 1440, its duration
    // is 440.
    weekday->setFromTime(1000, 1);
    weekday->setToTime(99999, 1);
    EXPECT_EQ(weekday->toTimeAtIndex(1), 1440);
    EXPECT_EQ(weekday->workingTimes()[1].duration, 440);

    // A list read from a file with times past the day, overlaps and a reversed range becomes sound.
    PLWorkingTimesSlots times {};
    // The stored list is cut to the day, sorted and merged: 900-5000 becomes 900-1440, overlaps
    // 480-960 and joins it as 480-1440, and the reversed 300-200 is dropped.
    times[0] = { 900, 5000, 0 };
    times[1] = { 480, 960, 0 };
    times[2] = { 300, 200, 0 };
    weekday->setWorkingTimes(times);
    EXPECT_EQ(rangesOf(weekday.get()), (RangeList { { 480, 1440 } }));
    // The bit list has one bit set for each working minute, so overlapping minutes count once:
    // 1440 - 480 = 960.
    EXPECT_EQ(weekday->bitlist().count(), 960u);
    EXPECT_EQ(minuteBitList(times).count(), 1440u - 480u) << "unsanitized ranges still index inside the day";

    // A range behind an emptied slot is kept and moved to the front.
    PLWorkingTimesSlots gap {};
    gap[1] = { 780, 1020, 240 };
    weekday->setWorkingTimes(gap);
    EXPECT_EQ(rangesOf(weekday.get()), (RangeList { { 780, 1020 } }));
    // The sum ends at the first empty slot, so without the move to the front the total would be 0
    // instead of 240.
    EXPECT_EQ(weekday->workingTime(), 240);
}

TEST(CalendarModelPattern, Counts)
{
    auto weekday = pattern(kStandardRanges);
    struct Case
    {
        // The expected minutes before a, from a to the end of the day, and between a and b. The
        // first two add up to the day's 480 in each row.
        int64_t a, b, until, since, fromTo;
    };
    // In the first row a is 12:30, inside the lunch break: 240 minutes lie before it, 240 after
    // it, and up to 15:00 just 780-900 counts, giving 120. The last row has its bounds reversed,
    // which yields 0 and not a negative count.
    const std::vector<Case> cases {
        { 750, 900, 240, 240, 120 },
        { 600, 900, 120, 360, 240 },
        { 0, 1440, 0, 480, 480 },
        { 720, 780, 240, 240, 0 },
        { 480, 720, 0, 480, 240 },
        { 1020, 1440, 480, 0, 0 },
        { 900, 600, 360, 120, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(weekday->workingTimeUntilTime(c.a), c.until);
        EXPECT_EQ(weekday->workingTimeSinceTime(c.a), c.since);
        EXPECT_EQ(weekday->workingTimeFromTime(c.a, c.b), c.fromTo);
    }
    EXPECT_FALSE(weekday->isTimeInWorkingTimes(720));
    EXPECT_TRUE(weekday->isTimeInWorkingTimes(719));
    EXPECT_TRUE(weekday->isTimeInWorkingTimes(480));

    auto allDay = pattern({ { 0, 1440 } });
    EXPECT_EQ(allDay->workingTimeUntilTime(750), 750);
    EXPECT_EQ(allDay->workingTimeFromTime(100, 200), 100);

    // A pattern without ranges answers 0 and false, so callers need no special case for days off.
    auto free = pattern({});
    EXPECT_EQ(free->workingTimeUntilTime(750), 0);
    EXPECT_EQ(free->workingTimeSinceTime(0), 0);
    EXPECT_FALSE(free->isTimeInWorkingTimes(600));
}

TEST(CalendarModelPattern, UnionAndIntersection)
{
    struct Case
    {
        const char* what;
        RangeList a, b, unionResult, intersection;
    };
    // Ranges that merely touch merge in a union but share no minute, so their intersection is
    // empty. In the second case 600-900 bridges the lunch break, which makes the union one range.
    // Six disjoint ranges exceed the five slots, and the last one, 100-110, is left out of the
    // union.
    const std::vector<Case> cases {
        { "touching", { { 480, 720 } }, { { 720, 1020 } }, { { 480, 1020 } }, {} },
        { "standard and afternoon", kStandardRanges, { { 600, 900 } }, { { 480, 1020 } },
            { { 600, 720 }, { 780, 900 } } },
        { "with non-working", kStandardRanges, {}, kStandardRanges, {} },
        { "six disjoint", { { 0, 10 }, { 20, 30 }, { 40, 50 } }, { { 60, 70 }, { 80, 90 }, { 100, 110 } },
            { { 0, 10 }, { 20, 30 }, { 40, 50 }, { 60, 70 }, { 80, 90 } }, {} },
        { "to midnight", { { 1380, 1440 } }, { { 0, 1440 } }, { { 0, 1440 } }, { { 1380, 1440 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both operations change the pattern they are called on, so each check starts from a new
        // one.
        auto u = pattern(c.a);
        u->addWorkingTimesFrom(*pattern(c.b));
        EXPECT_EQ(rangesOf(u.get()), c.unionResult);
        auto d = pattern(c.a);
        d->makeDifWorkingTimesFrom(*pattern(c.b));
        EXPECT_EQ(rangesOf(d.get()), c.intersection);
        // An intersection with nothing in common also turns the day non-working, keeping the flag
        // in step with the empty list.
        EXPECT_EQ(d->isWorkingDay(), !c.intersection.empty());
        EXPECT_EQ(pattern(c.a)->hasCommonWorkingTimes(*pattern(c.b)), !c.intersection.empty());
    }
}

TEST(CalendarModelPattern, MadeWorkingFromTheCalendarDefaults)
{
    auto calendar = PLCalendar::createWithProject(nullptr, QStringLiteral("Shop"));
    // Make the default Wednesday distinguishable from the standard day.
    PLCalendarWeekday* wednesday = calendar->standardWeekDayOfDayType(3);
    ASSERT_NE(wednesday, nullptr);
    // The pointer leads to the calendar's own default pattern, so these edits change that default.
    // Slot 1 has to be emptied too, or the standard afternoon 780-1020 would remain beside
    // 540-900.
    wednesday->setFromTime(540, 0);
    wednesday->setToTime(900, 0);
    wednesday->setFromTime(-1, 1);

    // The time of day is dropped, so 15:00 on Wednesday is stored as the date day(2). The pattern
    // needs its calendar set before it is made working, because the hours come from that
    // calendar's default for the same weekday.
    auto datedWednesday = PLCalendarWeekday::calendarWeekdayWithDate(day(2, 15), 0, false);
    datedWednesday->setCalendar(calendar.get());
    EXPECT_EQ(datedWednesday->date(), day(2));
    datedWednesday->setIsWorkingDay(true);
    EXPECT_EQ(rangesOf(datedWednesday.get()), (RangeList { { 540, 900 } }));

    // The calendar's default Saturday has no hours to copy, so the standard working hours are used
    // instead.
    auto datedSaturday = PLCalendarWeekday::calendarWeekdayWithDate(day(5), 0, false);
    datedSaturday->setCalendar(calendar.get());
    datedSaturday->setIsWorkingDay(true);
    EXPECT_EQ(rangesOf(datedSaturday.get()), kStandardRanges);

    datedWednesday->setIsWorkfree(true);
    EXPECT_EQ(datedWednesday->workingTime(), 0);
    // Reset takes the calendar's default for that weekday again, even though the day had just been
    // made work-free.
    datedWednesday->reset();
    EXPECT_EQ(rangesOf(datedWednesday.get()), (RangeList { { 540, 900 } }));

    auto edited = pattern({});
    edited->setIsEdited(true);
    // For an edited day the state tells both facts at once: 1 is edited and non-working, 2 is
    // edited and working.
    EXPECT_EQ(edited->state(), 1);
    edited->setIsWorkingDay(true);
    EXPECT_EQ(edited->state(), 2);
}

TEST(CalendarModelPattern, DayTypeNumberings)
{
    // Ours: 1 = Monday ... 7 = Sunday; exchange files: 1 = Sunday ... 7 = Saturday, 0 dated.
    const std::vector<std::pair<int32_t, int32_t>> pairs { { 0, 0 }, { 1, 2 }, { 5, 6 }, { 6, 7 }, { 7, 1 } };
    // Between the numberings a day moves up by one, except that Sunday wraps from 7 to 1 and 0
    // stays 0. Checking both directions shows that each function undoes the other for these
    // values.
    for (const auto& [ours, file] : pairs) {
        EXPECT_EQ(mspdiDayTypeFromDayType(ours), file);
        EXPECT_EQ(dayTypeFromMSPDIDayType(file), ours);
    }
    EXPECT_EQ(dayTypeOfDateTime(day(0)), 1);
    EXPECT_EQ(dayTypeOfDateTime(day(6, 23)), 7);
}

// Precedence of dated days

TEST(CalendarModelPrecedence, ExceptionBeatsWorkWeekBeatsWeekday)
{
    auto calendar = standardCalendars().first();
    // A work week over two weeks in which Mondays run 06:00-14:00 and Tuesdays are off.
    auto workWeek = calendar->workWeek();
    // The finish day is included, so day(0) to day(13) covers 14 dates and later yields 14 dated
    // days.
    workWeek->setStart(day(0));
    workWeek->setFinish(day(13));
    workWeek->setIsDefaultWorkWeek(false);
    // The list runs from Monday at index 0 to Sunday at index 6, so the index is the day type
    // minus one.
    auto monday = workWeek->weekDays()[0];
    monday->setFromTime(360, 0);
    monday->setToTime(840, 0);
    monday->setFromTime(-1, 1);
    // The edited flag decides whether this day replaces the calendar's own weekday. Without it the
    // changed hours would be passed over, as the untouched Wednesday shows below.
    monday->setIsEdited(true);
    workWeek->weekDays()[1]->setIsWorkingDay(false);
    workWeek->weekDays()[1]->setIsEdited(true);
    calendar->addWorkWeek(workWeek);

    EXPECT_EQ(rangesOf(calendar->calendarWeekDayForDate(day(0, 9))), (RangeList { { 360, 840 } }));
    EXPECT_FALSE(calendar->isWorkday(day(8)));
    EXPECT_EQ(rangesOf(calendar->calendarWeekDayForDate(day(2))), kStandardRanges) << "unedited: the calendar's";
    EXPECT_EQ(rangesOf(calendar->calendarWeekDayForDate(day(14))), kStandardRanges) << "after the work week";
    EXPECT_EQ(calendar->exceptions().size(), 14);
    EXPECT_EQ(calendar->firstExceptionDate(), day(0));
    EXPECT_EQ(calendar->lastExceptionDate(), day(13));
    // Thursday was not edited and keeps the calendar's hours, yet its dated day still refers to
    // the work week that covers it.
    EXPECT_EQ(calendar->calendarWeekDayForDate(day(3))->workWeek(), workWeek.get());

    // A non-working exception on the work week's Monday wins.
    calendar->addException(holiday(*calendar, day(7)));
    EXPECT_FALSE(calendar->isWorkday(day(7, 10)));
    // Day type 0 marks a dated exception, as opposed to 1 to 7 for the weekday patterns.
    EXPECT_EQ(calendar->calendarWeekDayForDate(day(7))->dayType(), 0);
    EXPECT_TRUE(calendar->isWorkday(day(0)));

    // A later work week wins over an earlier one on the dates they share.
    auto later = calendar->workWeek();
    later->setStart(day(1));
    later->setFinish(day(1));
    later->weekDays()[1]->setIsEdited(true); // the standard Tuesday again
    calendar->addWorkWeek(later);
    // day(1) lies in both work weeks and takes the later one's working Tuesday. day(8) lies in the
    // first one alone, so it stays off.
    EXPECT_TRUE(calendar->isWorkday(day(1)));
    EXPECT_FALSE(calendar->isWorkday(day(8)));
}

TEST(CalendarModelPrecedence, SmallerExceptionTypeWinsWhateverTheOrder)
{
    // Both exceptions fall on the same Wednesday. Running both orders of adding shows that the
    // type number decides: type 1 beats type 6 each time, so the 10:00-11:00 hours don't come
    // through.
    for (bool dailyFirst : { true, false }) {
        SCOPED_TRACE(dailyFirst);
        auto calendar = standardCalendars().first();
        auto daily = holiday(*calendar, day(2)); // non-working, type 1
        auto weekly = holiday(*calendar, day(2), 1, 6);
        weekly->setDayWorking(true);
        weekly->setFromTime(600, 0);
        weekly->setToTime(660, 0);
        weekly->setFromTime(-1, 1);
        if (dailyFirst) {
            calendar->addException(daily);
            calendar->addException(weekly);
        } else {
            calendar->addException(weekly);
            calendar->addException(daily);
        }
        PLCalendarWeekday* inForce = calendar->calendarWeekDayForDate(day(2, 10));
        ASSERT_NE(inForce, nullptr);
        EXPECT_FALSE(inForce->isWorkingDay());
        EXPECT_EQ(inForce->calendarException(), daily);
    }
}

TEST(CalendarModelPrecedence, LookupFollowsChangesOfTheDatedDays)
{
    auto calendar = standardCalendars().first();
    // This query fills the lookup cache with the working pattern; without it the check after
    // adding the exception would prove nothing about stale answers.
    EXPECT_TRUE(calendar->isWorkday(day(3)));
    auto exception = holiday(*calendar, day(3));
    calendar->addException(exception);
    EXPECT_FALSE(calendar->isWorkday(day(3))) << "the one-entry cache must not answer the old pattern";
    EXPECT_EQ(calendar->exceptionForDate(day(3, 17))->exceptionName(), exception->name());
    calendar->removeException(exception);
    EXPECT_TRUE(calendar->isWorkday(day(3)));
    EXPECT_TRUE(calendar->exceptions().empty());
    EXPECT_EQ(calendar->firstExceptionDate(), PLNoDate);

    // Definitions without dates are ignored; removing nothing changes nothing.
    auto undated = holiday(*calendar, day(3));
    // An exception without a start can't be placed on any date, so adding it must leave the
    // definitions empty.
    undated->setStart(PLNoDate);
    calendar->addException(undated);
    calendar->removeException(nullptr);
    EXPECT_TRUE(calendar->exceptionDefs().empty());
}

TEST(CalendarModelPrecedence, LookupAcrossManyDatedDays)
{
    auto calendar = standardCalendars().first();
    // Every third day a holiday, for a year: the lookup must find each and only those.
    for (int64_t offset = 0; offset < 365; offset += 3)
        calendar->addException(holiday(*calendar, day(offset)));
    // The range runs past both ends of the holidays to test the search at its borders. The last
    // holiday is day 363; day 366 also divides by three but must be free of one.
    for (int64_t offset = -2; offset < 370; ++offset) {
        const bool holidayDay = offset >= 0 && offset < 365 && offset % 3 == 0;
        // This weekday number starts at 0 for Monday, unlike the day type, which starts at 1, so 5
        // and 6 are the weekend.
        const bool weekend = mondayBasedWeekday(day(offset)) >= 5;
        EXPECT_EQ(calendar->isWorkday(day(offset, 9)), !holidayDay && !weekend) << offset;
    }
}

// Derived calendars

TEST(CalendarModelDerived, OverridesAndFallsBackToTheBase)
{
    auto base = standardCalendars().first();
    auto derived = PLCalendar::createWithBaseCalendar(base, QStringLiteral("Resource"));
    EXPECT_FALSE(derived->isBaseCalendar());
    EXPECT_EQ(derived->baseCalendar(), base);
    EXPECT_TRUE(base->childCalendars().contains(derived.get()));
    // With nothing of its own yet, the derived calendar has the base's 5 * 480 minutes.
    EXPECT_EQ(derived->workingTimePerWeek(), 2400);

    // Own Monday edited to a half day; Tuesday left alone.
    auto own = derived->resourceWorkWeek();
    // Dropping the afternoon leaves 480-720. The edited flag set next is what protects this Monday
    // when the base is merged again.
    own->weekDays()[0]->setFromTime(-1, 1);
    own->weekDays()[0]->setIsEdited(true);
    derived->setResourceWorkWeek(*own);
    EXPECT_EQ(rangesOf(derived->calendarWeekDayForDate(day(0))), (RangeList { { 480, 720 } }));

    // The base changes Monday and Tuesday: the edited own Monday stays, Tuesday follows.
    for (int i : { 0, 1 }) {
        base->weekDays()[i]->setFromTime(420, 0);
        base->weekDays()[i]->setToTime(660, 0);
    }
    // The base's patterns were changed directly, so its totals are refreshed first and the derived
    // calendar is then merged with it again.
    base->updateSummaries();
    derived->mergeBaseCalendar();
    EXPECT_EQ(rangesOf(derived->calendarWeekDayForDate(day(0))), (RangeList { { 480, 720 } }));
    // Just the first slot was changed in the base, so the standard afternoon is still there.
    EXPECT_EQ(rangesOf(derived->calendarWeekDayForDate(day(1))), (RangeList { { 420, 660 }, { 780, 1020 } }));
    EXPECT_EQ(rangesOf(derived->resourceWeekDays()[1].get()), (RangeList { { 420, 660 }, { 780, 1020 } }));

    // Base holidays reach the derived calendar; its own definitions stay its own.
    base->addException(holiday(*base, day(3)));
    derived->mergeBaseCalendar();
    EXPECT_FALSE(derived->isWorkday(day(3)));
    derived->addResourceException(holiday(*derived, day(4)), true);
    EXPECT_FALSE(derived->isWorkday(day(4)));
    EXPECT_TRUE(base->isWorkday(day(4)));
    // A derived calendar keeps its own definitions in the resource list. Neither the base's
    // holiday nor its own shows up in exceptionDefs, although both affect isWorkday.
    EXPECT_TRUE(derived->exceptionDefs().empty());
    EXPECT_EQ(derived->resourceExceptionDefs().size(), 1);
    EXPECT_EQ(derived->resourceCalendarWeekDayForDate(day(4))->dayType(), 0);
    // The resource lookup sees the calendar's own definitions alone, so for the base's holiday it
    // falls back to the plain Thursday pattern, type 4.
    EXPECT_EQ(derived->resourceCalendarWeekDayForDate(day(3))->dayType(), 4) << "a base holiday is not its own";

    // addException on a derived calendar keeps the definition as its own.
    derived->addException(holiday(*derived, day(9)));
    EXPECT_EQ(derived->resourceExceptionDefs().size(), 2);
    EXPECT_FALSE(derived->isWorkday(day(9)));
}

TEST(CalendarModelDerived, BaseDefinitionBeatsOwnOfTheSameType)
{
    auto base = standardCalendars().first();
    auto derived = PLCalendar::createWithBaseCalendar(base, QStringLiteral("Resource"));
    base->addException(holiday(*base, day(2)));
    // Both definitions have type 1 and fall on the same day, so the type can't decide. The base's
    // non-working day wins over the derived calendar's working one.
    auto working = holiday(*derived, day(2));
    working->setDayWorking(true);
    derived->addResourceException(working, true);
    EXPECT_FALSE(derived->isWorkday(day(2)));
}

TEST(CalendarModelDerived, BaseChainsCannotLoopAndChildrenUnregister)
{
    auto base = standardCalendars().first();
    auto derived = PLCalendar::createWithBaseCalendar(base, QStringLiteral("A"));
    // Accepting this would make each calendar the base of the other. The request is ignored and
    // the base stays without a base; naming itself as base is refused in the same way below.
    base->setBaseCalendar(derived);
    EXPECT_TRUE(base->isBaseCalendar());
    EXPECT_EQ(base->baseCalendar(), nullptr);
    derived->setBaseCalendar(derived);
    EXPECT_EQ(derived->baseCalendar(), base);

    auto other = standardCalendars()[1];
    // Changing the base moves the registration from the old base's child list to the new one's and
    // takes over the new hours, 7 * 1440 = 10080.
    derived->setBaseCalendar(other);
    EXPECT_FALSE(base->childCalendars().contains(derived.get()));
    EXPECT_TRUE(other->childCalendars().contains(derived.get()));
    EXPECT_EQ(derived->workingTimePerWeek(), 10080);
    // The child list holds plain pointers and doesn't keep children alive, so a calendar has to
    // remove itself from its base's list when it is destroyed.
    derived.reset();
    EXPECT_TRUE(other->childCalendars().isEmpty());
}

TEST(CalendarModelDerived, ChildrenFollowWhenTheBaseDropsAWorkWeek)
{
    auto base = standardCalendars().first();
    auto derived = PLCalendar::createWithBaseCalendar(base, QStringLiteral("Resource"));
    auto workWeek = base->workWeek();
    workWeek->setStart(day(0));
    workWeek->setFinish(day(6));
    workWeek->setIsDefaultWorkWeek(false);
    workWeek->weekDays()[1]->setIsWorkingDay(false);
    workWeek->weekDays()[1]->setIsEdited(true);
    base->addWorkWeek(workWeek);
    EXPECT_FALSE(derived->isWorkday(day(1))) << "the base's work week reaches its child at once";
    ASSERT_NE(derived->calendarWeekDayForDate(day(1))->workWeek(), nullptr);

    // Once the base lets the work week go, no dated day of the child may still point at it.
    base->removeWorkWeek(workWeek);
    // Gives up the test's own reference as well, so a pointer left in the child would no longer be
    // backed by it.
    workWeek.reset();
    EXPECT_TRUE(derived->isWorkday(day(1)));
    EXPECT_EQ(derived->calendarWeekDayForDate(day(1))->workWeek(), nullptr);
}

TEST(CalendarModelDerived, ChildrenAreCollectedFromTheProject)
{
    CountingProject project;
    auto base = PLCalendar::createWithProject(&project, QStringLiteral("Base"));
    auto resourceCalendar = PLCalendar::createWithBaseCalendar(base, QStringLiteral("R"));
    // One calendar is derived from the base and the other isn't, so the collection has to pick by
    // base and not take the whole list.
    project.m_resourceCalendars = { resourceCalendar, PLCalendar::createWithProject(&project, QStringLiteral("X")) };
    // Creation already registered the child. Taking it off the list makes updateChildCalendars
    // find it through the project, and the holiday added next has to reach it by that call.
    base->removeChildCalendar(resourceCalendar.get());
    base->addException(holiday(*base, day(1)));
    base->updateChildCalendars();
    EXPECT_EQ(base->childCalendars(), QList<PLCalendar*> { resourceCalendar.get() });
    EXPECT_FALSE(resourceCalendar->isWorkday(day(1)));
}

// Copies, comparison, saving

TEST(CalendarModelCopy, CopiesAreIndependent)
{
    auto source = standardCalendars().first();
    source->addException(holiday(*source, day(2)));
    auto copy = PLCalendar::createWithCalendar(*source, QStringLiteral("Copy"));
    EXPECT_EQ(copy->identifier(), QStringLiteral("Copy"));
    EXPECT_FALSE(copy->isWorkday(day(2)));
    // Equality ignores the name, which differs here.
    EXPECT_TRUE(copy->isEqualToCalendar(*source));

    copy->weekDays()[0]->setIsWorkingDay(false);
    copy->updateSummaries();
    EXPECT_TRUE(source->isWorkday(day(0)));
    EXPECT_FALSE(copy->isEqualToCalendar(*source));
    // Definitions are copied as separate objects, and each copy must refer to its new calendar,
    // not to the source.
    EXPECT_NE(copy->exceptionDefs().first(), source->exceptionDefs().first());
    EXPECT_EQ(copy->exceptionDefs().first()->calendar(), copy.get());

    // Ranges are not compared.
    auto other = standardCalendars().first();
    other->addException(holiday(*other, day(2)));
    // Wednesday now starts 20 minutes later but is still a working day, so the calendars count as
    // equal. Turning Monday off above did make a difference.
    other->weekDays()[2]->setFromTime(500, 0);
    other->updateSummaries();
    EXPECT_TRUE(other->isEqualToCalendar(*source));
}

TEST(CalendarModelCopy, SaveAndRestore)
{
    auto calendar = standardCalendars().first();
    // A standard calendar refuses setName, so it gets an ordinary name first; otherwise the later
    // change to "Changed" would have no effect and its restoring would go untested.
    calendar->setNameWithoutCheck(QStringLiteral("Editing"));
    calendar->saveCalendar();
    calendar->addException(holiday(*calendar, day(1)));
    calendar->weekDays()[4]->setIsWorkingDay(false);
    calendar->setName(QStringLiteral("Changed"));
    calendar->updateSummaries();
    // Brings back the name, the weekday patterns and the exceptions as they were at saveCalendar,
    // and then lets go of the saved copy, so a later restore needs a new save.
    calendar->restoreCalendar();
    EXPECT_EQ(calendar->identifier(), QStringLiteral("Editing"));
    EXPECT_TRUE(calendar->isWorkday(day(1)));
    EXPECT_TRUE(calendar->isWorkday(day(4)));
    EXPECT_TRUE(calendar->exceptionDefs().empty());
    EXPECT_EQ(calendar->savedCalendar(), nullptr);
}

TEST(CalendarModelCopy, ResetReturnsToTheDefaults)
{
    auto calendar = standardCalendars().first();
    calendar->addException(holiday(*calendar, day(1)));
    calendar->weekDays()[0]->setIsWorkingDay(false);
    // Unlike restoreCalendar this needs no earlier save: the exceptions are cleared and the
    // weekdays return to their default hours.
    calendar->reset();
    EXPECT_TRUE(calendar->exceptions().empty());
    EXPECT_TRUE(calendar->exceptionDefs().empty());
    EXPECT_EQ(calendar->workingTimePerWeek(), 2400);
    EXPECT_TRUE(calendar->isWorkday(day(0)));
}

// Union and intersection of calendars

TEST(CalendarModelCombine, UnionWithAllDayChangesNothingOnFullDays)
{
    auto calendars = standardCalendars();
    auto allDay = PLCalendar::createWithCalendar(*calendars[1], QStringLiteral("Calc"));
    // addCalendar changes the calendar it is called on, which is why the tests combine into
    // copies. The 24-hour week is already full, so the total stays 10080.
    allDay->addCalendar(*calendars[0]);
    EXPECT_EQ(allDay->workingTimePerWeek(), 10080);

    auto task = PLCalendar::createWithCalendar(*calendars[0], QStringLiteral("Task"));
    task->addCalendar(*calendars[2]);
    // The night shift's 240-480 touches the standard morning 480-720 and joins it as 240-720,
    // which leaves four ranges. Saturday has no standard hours, so it takes the night shift's two
    // ranges unchanged.
    EXPECT_EQ(rangesOf(task->calendarWeekDayForDate(day(0))),
        (RangeList { { 0, 180 }, { 240, 720 }, { 780, 1020 }, { 1380, 1440 } }));
    EXPECT_EQ(rangesOf(task->calendarWeekDayForDate(day(5))), (RangeList { { 0, 180 }, { 240, 480 } }));
}

TEST(CalendarModelCombine, UnionWithWorkingDatedDays)
{
    auto calendars = standardCalendars();
    auto task = PLCalendar::createWithCalendar(*calendars[0], QStringLiteral("Task"));
    auto resource = PLCalendar::createWithCalendar(*calendars[0], QStringLiteral("Resource"));
    // The resource works an evening on Monday and a Saturday; it is off on Wednesday.
    auto evening = holiday(*resource, day(0));
    evening->setDayWorking(true);
    evening->setFromTime(1080, 0);
    evening->setToTime(1200, 0);
    evening->setFromTime(-1, 1);
    resource->addException(evening);
    auto saturday = holiday(*resource, day(5));
    // No hours are set for this Saturday, so making it working gives it the standard ones.
    saturday->setDayWorking(true);
    resource->addException(saturday);
    resource->addException(holiday(*resource, day(2)));

    task->addCalendar(*resource);
    // On this date the resource works just 1080-1200. The union adds that range to the task's
    // ordinary Monday instead of replacing it.
    EXPECT_EQ(
        rangesOf(task->calendarWeekDayForDate(day(0))), (RangeList { { 480, 720 }, { 780, 1020 }, { 1080, 1200 } }))
        << "the task's own Monday is kept";
    EXPECT_EQ(rangesOf(task->calendarWeekDayForDate(day(5))), kStandardRanges);
    EXPECT_TRUE(task->isWorkday(day(2))) << "the other's non-working days take nothing away";
}

TEST(CalendarModelCombine, IntersectionKeepsCommonTime)
{
    auto calendars = standardCalendars();
    auto task = PLCalendar::createWithCalendar(*calendars[0], QStringLiteral("Task"));
    task->addException(holiday(*task, day(3)));

    auto withAllDay = PLCalendar::createWithCalendar(*task, QStringLiteral("Assignment"));
    // Intersecting with round-the-clock time removes nothing, so the weekly total and the task's
    // own holiday are both kept.
    withAllDay->makeDiffCalendar(*calendars[1]);
    EXPECT_EQ(withAllDay->workingTimePerWeek(), 2400);
    EXPECT_FALSE(withAllDay->isWorkday(day(3)));
    EXPECT_TRUE(withAllDay->isWorkday(day(10)));

    // A resource working Mondays 10:00-15:00 only, off on Tuesday, working Saturday 09:00-11:00.
    auto resource = PLCalendar::createWithCalendar(*calendars[0], QStringLiteral("Resource"));
    resource->weekDays()[0]->setFromTime(600, 0);
    resource->weekDays()[0]->setToTime(900, 0);
    resource->weekDays()[0]->setFromTime(-1, 1);
    resource->updateSummaries();
    resource->addException(holiday(*resource, day(1)));
    auto saturday = holiday(*resource, day(5));
    saturday->setDayWorking(true);
    saturday->setFromTime(540, 0);
    saturday->setToTime(660, 0);
    saturday->setFromTime(-1, 1);
    resource->addException(saturday);

    auto narrow = PLCalendar::createWithCalendar(*task, QStringLiteral("Narrow"));
    narrow->makeDiffCalendar(*resource);
    // Monday shrinks to 600-720 and 780-900, 240 minutes in all, and the other four weekdays keep
    // 480 each. The total comes from the weekday patterns, so the holidays on day(1) and day(3)
    // don't lower it.
    EXPECT_EQ(narrow->workingTimePerWeek(), 240 + 4 * 480);
    EXPECT_EQ(rangesOf(narrow->calendarWeekDayForDate(day(7))), (RangeList { { 600, 720 }, { 780, 900 } }));
    EXPECT_FALSE(narrow->isWorkday(day(1))) << "the resource's holiday";
    EXPECT_FALSE(narrow->isWorkday(day(3))) << "the task's holiday";
    EXPECT_FALSE(narrow->isWorkday(day(5))) << "the task does not work on Saturday";
    // The dated days of both calendars are kept in date order: day(1) from the resource, day(3)
    // from the task and day(5) from the resource. Saturday stays as a dated day even though no
    // common time is left.
    ASSERT_EQ(narrow->exceptions().size(), 3);
    EXPECT_EQ(narrow->exceptions()[0]->date(), day(1));
    EXPECT_EQ(narrow->exceptions()[2]->date(), day(5));
}

TEST(CalendarModelCombine, CommonWorkingTimes)
{
    auto calendars = standardCalendars();
    EXPECT_TRUE(calendars[0]->hasCommonWorkingTimes(*calendars[1]));
    // The night shift ends at 480, just where the standard day begins, and resumes at 1380. A
    // shared boundary is not a shared minute.
    EXPECT_FALSE(calendars[0]->hasCommonWorkingTimes(*calendars[2]));
}

// Making a day working again

TEST(CalendarModelWorkingDay, SingleHolidayBecomesWorking)
{
    auto calendar = standardCalendars().first();
    calendar->addException(holiday(*calendar, day(2)));
    // Despite its name, this call makes a non-working dated day working. The time of day doesn't
    // matter, and a definition with a single occurrence disappears completely.
    calendar->addExceptionForDate(day(2, 15));
    EXPECT_TRUE(calendar->isWorkday(day(2)));
    EXPECT_TRUE(calendar->exceptionDefs().empty());
    EXPECT_EQ(rangesOf(calendar->calendarWeekDayForDate(day(2))), kStandardRanges);

    // Nothing happens on a day without dated day or on a working one.
    calendar->addExceptionForDate(day(3));
    EXPECT_TRUE(calendar->exceptions().empty());
}

TEST(CalendarModelWorkingDay, WeekendHolidayBecomesWorkingWithoutTouchingTheDefaults)
{
    auto calendar = standardCalendars().first();
    calendar->addException(holiday(*calendar, day(5)));
    // Dropping the holiday alone would leave an ordinary free Saturday, so this date needs
    // standard hours of its own. The default Saturday and the following one, day(12), must stay
    // free.
    calendar->addExceptionForDate(day(5));
    EXPECT_TRUE(calendar->isWorkday(day(5)));
    EXPECT_EQ(rangesOf(calendar->calendarWeekDayForDate(day(5))), kStandardRanges);
    EXPECT_FALSE(calendar->standardWeekDayOfDayType(6)->isWorkingDay());
    EXPECT_FALSE(calendar->isWorkday(day(12)));
}

TEST(CalendarModelWorkingDay, DailyHolidayIsSplitAroundTheDay)
{
    struct Case
    {
        int64_t working; // offset of the day made working within a holiday of days 0..4
        int64_t definitions;
    };
    // Making an end day working leaves one holiday of four days plus a definition for the working
    // day, so two. The middle day leaves two holidays of two days each plus the working day, so
    // three.
    for (const Case& c : std::vector<Case> { { 0, 2 }, { 2, 3 }, { 4, 2 } }) {
        SCOPED_TRACE(c.working);
        auto calendar = standardCalendars().first();
        calendar->addException(holiday(*calendar, day(0), 5));
        calendar->addExceptionForDate(day(c.working, 10));
        for (int64_t offset = 0; offset < 5; ++offset)
            EXPECT_EQ(calendar->isWorkday(day(offset)), offset == c.working) << offset;
        EXPECT_EQ(calendar->exceptionDefs().size(), c.definitions);
        // The occurrences add up to 2 + 1 + 2 or 4 + 1. A total of 5 shows, together with the
        // check of each day, that the split neither loses nor doubles a day.
        int64_t occurrences = 0;
        for (const auto& definition : calendar->exceptionDefs())
            occurrences += definition->occurrences();
        EXPECT_EQ(occurrences, 5);
    }
}
