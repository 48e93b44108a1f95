/*
 * Checks the month view of the calendar editor: which 42 days the grid shows, how navigation and
 * the today button pick a month, how days are marked, and the text that describes a day. The tests
 * share one path: a date and a week start give a month state, and the marking functions combine
 * that state with a calendar to fill the cells. Marking tests use June 2026 with Monday weeks,
 * where 1 June is cell 0, so a June day sits at its day number minus one.
 */
#include "calendar_editors/PLCalendarMonthGrid.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "model/project/PLProject.h"

#include <gtest/gtest.h>

namespace {

constexpr PLDateTime gridDay(int64_t year, int64_t month, int64_t dayOfMonth)
{
    return dateTimeFromYearMonthDay(year, month, dayOfMonth);
}

// A work-free definition over the days, named, added to the calendar of its kind.
std::shared_ptr<PLCalendarException> addHoliday(
    PLCalendar& calendar, PLDateTime start, PLDateTime finish, const QString& name)
{
    // The exception starts from the weekday definition that applies on its first day, and
    // dayWorking is then switched off to make the whole range work-free. The lookup is
    // dereferenced directly, so the calendar must have a definition for that day.
    auto exception
        = PLCalendarException::createWithCalendarWeekDay(*calendar.calendarWeekDayForDate(start), start, finish);
    exception->setName(name);
    exception->setDayWorking(false);
    if (calendar.isBaseCalendar())
        calendar.addException(exception);
    else
        calendar.addResourceException(exception, true);
    return exception;
}

QString minuteText(int64_t minute)
{
    // Takes minutes since midnight and pads both parts to two digits: 480 becomes "08:00" and 780
    // becomes "13:00".
    return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TEST(CalendarMonthGrid, TheFortyTwoDaysStartOnTheWeekStartBeforeTheMonth)
{
    struct Case
    {
        PLDateTime date;
        int64_t weekStart;
        PLDateTime firstDay;
        int64_t weeksInMonth;
    };
    // Week starts count from 0 for Sunday, so 1 is Monday and 6 is Saturday. The first day is the
    // latest such weekday on or before the 1st. 1 March 2026 is a Sunday, so with Saturday weeks
    // the grid begins one day earlier, on 28 February.
    const Case cases[] = {
        // June 2026 begins on a Monday: with Monday weeks it is the top-left day itself.
        { gridDay(2026, 6, 17), 1, gridDay(2026, 6, 1), 5 },
        { gridDay(2026, 6, 17), 0, gridDay(2026, 5, 31), 5 },
        // February 2026 begins on a Sunday.
        { gridDay(2026, 2, 28), 0, gridDay(2026, 2, 1), 4 },
        { gridDay(2026, 2, 1), 1, gridDay(2026, 1, 26), 4 },
        { gridDay(2026, 3, 31), 6, gridDay(2026, 2, 28), 6 },
    };
    for (const Case& c : cases) {
        const PLEditorMonthState month = monthStateForDate(c.date, c.weekStart);
        EXPECT_EQ(month.beginOfCurrentMonth, startOfMonth(c.date));
        EXPECT_EQ(month.firstDay, c.firstDay) << c.date;
        // lastDay is inclusive, hence the day taken off. It follows the number of weeks in the
        // month, while the grid below always has 42 cells.
        EXPECT_EQ(month.lastDay, c.firstDay + month.weeksInMonth * PLMinutesPerWeek - PLMinutesPerDay);
        const auto dates = monthGridDates(month);
        EXPECT_EQ(dates.front(), c.firstDay);
        // The last of 42 cells lies 41 days after the first: a grid from 1 June ends on 12 July.
        EXPECT_EQ(dates.back(), c.firstDay + 41 * PLMinutesPerDay);
        EXPECT_EQ(weekdayOfDateTime(dates.front()), c.weekStart);
    }
}

TEST(CalendarMonthGrid, NavigationYearsAndTheClampedToday)
{
    struct Step
    {
        int segment;
        PLDateTime from;
        PLDateTime expectedMonth;
    };
    const PLDateTime today = gridDay(2026, 12, 16);
    // Segment 0 goes back a month, 2 goes forward and 1 jumps to today's month, while an unknown
    // segment such as 7 leaves the month alone. January and December check that the year changes
    // too. Results are compared by start of month, so the day within the month is left open.
    const Step steps[] = {
        { 0, gridDay(2026, 3, 1), gridDay(2026, 2, 1) },
        { 0, gridDay(2026, 1, 1), gridDay(2025, 12, 1) },
        { 2, gridDay(2026, 12, 1), gridDay(2027, 1, 1) },
        { 2, gridDay(2024, 2, 1), gridDay(2024, 3, 1) },
        { 1, gridDay(2020, 5, 1), gridDay(2026, 12, 1) },
        { 7, gridDay(2020, 5, 1), gridDay(2020, 5, 1) },
    };
    for (const Step& step : steps)
        EXPECT_EQ(startOfMonth(navigatedMonthDate(step.segment, step.from, today)), step.expectedMonth) << step.segment;

    // The menu offers ten years, from five before the shown year to four after it.
    EXPECT_EQ(yearMenuYears(gridDay(2026, 7, 1)),
        QList<int64_t>({ 2021, 2022, 2023, 2024, 2025, 2026, 2027, 2028, 2029, 2030 }));
    EXPECT_EQ(monthDateInYear(gridDay(2026, 7, 1), 2028), gridDay(2028, 7, 1));

    struct Clamp
    {
        PLDateTime start;
        PLDateTime finish;
        PLDateTime expected;
    };
    // Today is 16 December 2026. A range that begins later gives its start, one that ended earlier
    // gives its finish, and one around today leaves it unchanged. Without dates there is nothing
    // to clamp to.
    const Clamp clamps[] = {
        { gridDay(2027, 1, 4), gridDay(2027, 3, 1), gridDay(2027, 1, 4) },
        { gridDay(2026, 1, 5), gridDay(2026, 6, 30), gridDay(2026, 6, 30) },
        { gridDay(2026, 1, 5), gridDay(2027, 6, 30), today },
        { PLNoDate, PLNoDate, today },
    };
    for (const Clamp& clamp : clamps)
        EXPECT_EQ(clampedToday(today, clamp.start, clamp.finish), clamp.expected);

    const PLEditorMonthState june = monthStateForDate(gridDay(2026, 6, 10), 1);
    EXPECT_FALSE(isOutOfView(gridDay(2026, 6, 10), gridDay(2026, 6, 12), june));
    // Starting before the grid doesn't matter as long as the range reaches into it.
    EXPECT_FALSE(isOutOfView(gridDay(2026, 5, 20), gridDay(2026, 6, 2), june));
    // Touching the edge is not enough: a range that finishes on the first day, or starts on the
    // last day, counts as out of view.
    EXPECT_TRUE(isOutOfView(gridDay(2026, 5, 20), june.firstDay, june));
    EXPECT_TRUE(isOutOfView(june.lastDay, gridDay(2026, 8, 1), june));
}

TEST(CalendarMonthGrid, ABaseCalendarMarksItsDefinedDaysAndWorkFreeDays)
{
    PLProject project;
    PLCalendar& calendar = *project.projectCalendar();
    // Tuesday 9 June 2026.
    const auto holiday
        = addHoliday(calendar, gridDay(2026, 6, 9), gridDay(2026, 6, 9), QStringLiteral("Founders' Day"));
    const PLEditorMonthState june = monthStateForDate(gridDay(2026, 6, 1), 1);
    const auto cells = markMonthGrid(calendar, june);

    struct Expected
    {
        int index;
        int64_t dayOfMonth;
        bool outOfRange;
        bool edited;
        bool workfree;
        QString toolTip;
    };
    // Cell 5 is Saturday 6 June: work-free through the normal week, but not edited, since no
    // exception defines it. Cells 30 and 41 are 1 and 12 July, so they are out of range. The 12th
    // is a Sunday and is still marked work-free, which shows that days outside the month are
    // coloured too.
    const Expected expected[] = {
        { 0, 1, false, false, false, {} },
        { 8, 9, false, true, true, QStringLiteral("Founders' Day") },
        { 5, 6, false, false, true, {} },
        { 9, 10, false, false, false, {} },
        { 30, 1, true, false, false, {} },
        { 41, 12, true, false, true, {} },
    };
    for (const Expected& e : expected) {
        const PLMonthGridCell& cell = cells[e.index];
        EXPECT_EQ(cell.dayOfMonth, e.dayOfMonth) << e.index;
        EXPECT_EQ(cell.outOfRange, e.outOfRange) << e.index;
        EXPECT_EQ(cell.edited, e.edited) << e.index;
        EXPECT_EQ(cell.workfree, e.workfree) << e.index;
        EXPECT_EQ(cell.toolTip, e.toolTip) << e.index;
    }
    EXPECT_EQ(monthGridCellsOfException(calendar, june, holiday.get()), QList<int>({ 8 }));
}

TEST(CalendarMonthGrid, ADerivedCalendarMarksOnlyItsOwnDefinitions)
{
    PLProject project;
    const std::shared_ptr<PLCalendar> base = project.projectCalendar();
    const auto inherited = addHoliday(*base, gridDay(2026, 6, 9), gridDay(2026, 6, 9), QStringLiteral("Founders' Day"));
    const auto derived = PLCalendar::createWithBaseCalendar(base, QStringLiteral("Ada"));
    const auto leave = addHoliday(*derived, gridDay(2026, 6, 16), gridDay(2026, 6, 18), QStringLiteral("Leave"));
    const PLEditorMonthState june = monthStateForDate(gridDay(2026, 6, 1), 1);
    const auto cells = markMonthGrid(*derived, june);

    // The holiday on 9 June belongs to the base calendar, so the derived one doesn't show it as
    // its own edit.
    EXPECT_FALSE(cells[8].edited);
    EXPECT_TRUE(cells[8].workfree) << "the merged calendar decides the colour";
    for (const int index : { 15, 16, 17 }) {
        EXPECT_TRUE(cells[index].edited) << index;
        EXPECT_EQ(cells[index].toolTip, QStringLiteral("Leave"));
        EXPECT_TRUE(cells[index].workfree);
    }
    EXPECT_EQ(monthGridCellsOfException(*derived, june, leave.get()), QList<int>({ 15, 16, 17 }));
    // With no exception selected there are no cells to highlight.
    EXPECT_TRUE(monthGridCellsOfException(*derived, june, nullptr).isEmpty());
}

TEST(CalendarMonthGrid, TheDayDescriptionNamesTimesAndSource)
{
    PLProject project;
    PLCalendar& calendar = *project.projectCalendar();
    addHoliday(calendar, gridDay(2026, 6, 9), gridDay(2026, 6, 9), QStringLiteral("Founders' Day"));
    // The week reuses the calendar's own weekdays, so its hours equal the default ones and only
    // the name in the description can tell the two apart.
    const auto week = PLCalendarWorkWeek::createWithCalendar(
        &calendar, calendar.weekDays(), gridDay(2026, 6, 22), gridDay(2026, 6, 28));
    week->setName(QStringLiteral("Summer"));
    calendar.addWorkWeek(week);

    // Supplying the formats here keeps the expected strings independent of localized wording. The
    // line breaks after the heading and the work-free sentence are part of these formats.
    PLDayDescriptionTexts texts;
    texts.noSelection = QStringLiteral("pick");
    texts.workingTimesFormat = QStringLiteral("Work on %1:\n");
    texts.workFreeFormat = QStringLiteral("%1 free.\n");
    texts.basedOnWorkWeekFormat = QStringLiteral("Week %1.");
    texts.basedOnExceptionFormat = QStringLiteral("Exception %1.");
    texts.defaultWorkWeekName = QStringLiteral("Default");
    const auto dateText = [](PLDateTime date) { return QString::number(dayOfDateTime(date)); };

    struct Case
    {
        PLDateTime date;
        QString expected;
    };
    // The source named is the most specific one: the exception on the 9th, the work week "Summer"
    // on the 23rd, and otherwise the default week. Saturday the 13th is free without an exception,
    // so it still names the default week. Working days list one line per interval, built by
    // minuteText.
    const Case cases[] = {
        { gridDay(2026, 6, 10), QStringLiteral("Work on 10:\n08:00 - 12:00\n13:00 - 17:00\nWeek Default.") },
        { gridDay(2026, 6, 13), QStringLiteral("13 free.\nWeek Default.") },
        { gridDay(2026, 6, 9), QStringLiteral("9 free.\nException Founders' Day.") },
        { gridDay(2026, 6, 23), QStringLiteral("Work on 23:\n08:00 - 12:00\n13:00 - 17:00\nWeek Summer.") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayDescription(calendar, c.date, texts, dateText, minuteText), c.expected);
}
