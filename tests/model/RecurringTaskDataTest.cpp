/*
 * Checks the definition of a recurring task: its defaults, copying, archiving and above all the
 * start dates it computes. A test fills in a pattern and a range, calls calculateOccurrences with
 * a calendar or a project, and reads the results back from the same object. The range is given
 * either as a count or as an end date, and the calculation fills in the other one. Dates are
 * minute counts, weekdays run from 0 for Sunday, and the expected dates in the table were chosen
 * around month ends, year ends and leap days.
 */
#include "ArchiveRoundTrip.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLException.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLStringExtensions.h"
#include "foundation/PLXMLValues.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "platform/PLLocalizedString.h"

#include <gtest/gtest.h>

namespace {

// Dates count minutes, so the hour is added as hour times 60: 8 o'clock is midnight plus 480.
constexpr PLDateTime date(int64_t year, int64_t month, int64_t day, int64_t hour = 0)
{
    return dateTimeFromYearMonthDay(year, month, day) + hour * 60;
}

// Gives a braced list a type, and its parentheses keep the commas inside from splitting the
// arguments of the test macros.
QList<PLDateTime> dates(std::initializer_list<PLDateTime> list)
{
    return QList<PLDateTime>(list);
}

// Turns the minute counts into readable dates, so a failed comparison shows days and times instead
// of large numbers.
QStringList texts(const QList<PLDateTime>& list)
{
    QStringList result;
    for (PLDateTime value : list)
        result.append(xmlStringFromDateTime(value));
    return result;
}

// One row of the pattern table: how to fill in an empty definition, and what the calculation must
// make of it.
struct OccurrenceCase
{
    const char* name;
    std::function<void(PLRecurringTaskData&)> setUp;
    QList<PLDateTime> expected;
    /// The end of a counted range, or the count of a range that ends on a date.
    int64_t derived;
};

} // namespace

// 5 March 2025 is a Wednesday, so the weekday defaults are 3, the day of the month is 5 and the
// month is 3. The duration defaults to one working day of the project, and its format follows the
// project's.
TEST(RecurringTaskData, DefaultsComeFromTheProjectStart)
{
    PLProject project;
    project.setWeekStartDay(0);
    project.setStartDate(date(2025, 3, 5, 8));
    project.setDurationFormat(PLDurationFormat::Weeks);
    const PLRecurringTaskData data(&project);
    EXPECT_EQ(data.name(), PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Task")));
    EXPECT_EQ(data.calendarIndex(), -1);
    EXPECT_EQ(data.start(), date(2025, 3, 5, 8));
    EXPECT_EQ(data.finish(), data.start());
    EXPECT_EQ(data.duration(), project.minutesPerDay());
    EXPECT_EQ(data.durationFormat(), PLDurationFormat::Weeks);
    EXPECT_EQ(data.recurrenceType(), PLRecurrenceType::None);
    EXPECT_EQ(data.occurrences(), 1);
    // The weekday of the start is the only one set; the other six must be off.
    for (int64_t day = 0; day < 7; ++day)
        EXPECT_EQ(data.weeklyDay(day), day == 3) << day;
    EXPECT_TRUE(data.weeklyWendsday());
    EXPECT_EQ(data.monthlyRelativeDay(), 3);
    EXPECT_EQ(data.yearlyRelativeDay(), 3);
    EXPECT_EQ(data.monthlyRelativeOrdinal(), 1);
    EXPECT_EQ(data.yearlyRelativeOrdinal(), 1);
    EXPECT_EQ(data.monthlyAbsoluteDay(), 5);
    EXPECT_EQ(data.yearlyRelativeMonth(), 3);
    EXPECT_TRUE(data.yearlyAbsolute());
    EXPECT_EQ(data.yearlyAbsoluteDate(), project.startDate());
    EXPECT_TRUE(data.startDates().isEmpty());

    // Without a project there is nothing to derive defaults from: the name is null and the count
    // is 0 instead of 1.
    const PLRecurringTaskData empty(nullptr);
    EXPECT_EQ(empty.occurrences(), 0);
    EXPECT_TRUE(empty.name().isNull());
}

// startDates gives access to the list itself, so the copy needs its own; appending to the copy
// must leave the original at two dates.
TEST(RecurringTaskData, CopyHasItsOwnStartDates)
{
    PLProject project;
    PLRecurringTaskData data(&project);
    data.startDates() = dates({ 100, 200 });
    const auto copy = data.copy();
    copy->startDates().append(300);
    copy->setName(QStringLiteral("Copy"));
    EXPECT_EQ(data.startDates(), dates({ 100, 200 }));
    EXPECT_NE(data.name(), copy->name());
    EXPECT_EQ(copy->occurrences(), data.occurrences());
}

// Writes a definition to an archive and reads it back, first with ordinary values and then with
// values out of range, which reading must bring back into bounds.
TEST(RecurringTaskData, ArchiveRoundTripAndBoundsOfStoredValues)
{
    PLProject project;
    auto data = std::make_shared<PLRecurringTaskData>(&project);
    data->setRecurrenceType(PLRecurrenceType::Monthly);
    data->setMonthlyRelative(true);
    data->setMonthlyRelativeOrdinal(4);
    data->setUseEndDate(true);
    data->setWeeklyFriday(true);
    data->setCalendarIndex(2);
    data->startDates() = dates({ 1000, 2000 });
    QByteArray archive;
    const auto read = archiveRoundTrip(data, &archive);
    ASSERT_NE(read, nullptr);
    // Pins the key as it is spelled in the file; a change of spelling breaks this check.
    EXPECT_TRUE(archive.contains("PLRecurringDataOcurrences"));
    EXPECT_EQ(read->description(), data->description());
    EXPECT_EQ(read->startDates(), data->startDates());
    EXPECT_EQ(read->name(), data->name());
    EXPECT_EQ(read->calendarIndex(), 2);
    EXPECT_EQ(read->monthlyRelativeOrdinal(), 4);
    EXPECT_TRUE(read->weeklyFriday());
    // The weekday taken from the project start must survive beside the Friday set above, so the
    // flags are stored one by one or without loss.
    EXPECT_TRUE(read->weeklyDay(weekdayOfDateTime(project.startDate())));
    EXPECT_EQ(read->yearlyAbsoluteDate(), data->yearlyAbsoluteDate());

    // A damaged file cannot ask for more occurrences than one definition may hold.
    data->setOccurrences(int64_t(1) << 40);
    data->setRecurrenceType(static_cast<PLRecurrenceType>(99));
    data->setCalendarIndex(-50);
    data->setDurationFormat(static_cast<PLDurationFormat>(1000));
    data->startDates().clear();
    // Five dates more than allowed, as the stored list needs a bound of its own besides the stored
    // count.
    for (int64_t i = 0; i < PLRecurringTaskMaxOccurrences + 5; ++i)
        data->startDates().append(i);
    const auto bounded = archiveRoundTrip(data);
    ASSERT_NE(bounded, nullptr);
    EXPECT_EQ(bounded->occurrences(), PLRecurringTaskMaxOccurrences);
    EXPECT_EQ(bounded->startDates().size(), PLRecurringTaskMaxOccurrences);
    // Unknown enumeration values fall back to no recurrence and to days, and a calendar index
    // below -1 becomes -1, the value a new definition has.
    EXPECT_EQ(bounded->recurrenceType(), PLRecurrenceType::None);
    EXPECT_EQ(bounded->calendarIndex(), -1);
    EXPECT_EQ(bounded->durationFormat(), PLDurationFormat::Days);
}

TEST(RecurringTaskData, StartDatesOfEveryPattern)
{
    QList<std::shared_ptr<PLCalendar>> calendars;
    PLCalendar::createStandardCalendarsForProject(nullptr, calendars);
    // Stays valid while the calendars list lives, which holds the owning pointer.
    PLCalendar* standard = calendars[0].get();

    const QList<OccurrenceCase> cases {
        { "none: the start only",
            [](PLRecurringTaskData& d) {
                // Without a recurrence type the count of 5 is ignored: the start is the single
                // date and also the finish.
                d.setStart(date(2025, 3, 4, 9));
                d.setOccurrences(5);
            },
            dates({ date(2025, 3, 4, 9) }), date(2025, 3, 4, 9) },
        { "daily on working days from a Saturday",
            [](PLRecurringTaskData& d) {
                // 8 March 2025 is a Saturday, so counting begins on Monday the 10th and the finish
                // is the third working day, the 12th.
                d.setRecurrenceType(PLRecurrenceType::Daily);
                d.setDailyWorkday(true);
                d.setStart(date(2025, 3, 8, 8));
                d.setOccurrences(3);
            },
            dates({ date(2025, 3, 10, 8), date(2025, 3, 11, 8), date(2025, 3, 12, 8) }), date(2025, 3, 12, 8) },
        { "every two calendar days",
            [](PLRecurringTaskData& d) {
                // The step counts calendar days, with the start itself as the first occurrence:
                // the 3rd, 5th and 7th, at the start's hour.
                d.setRecurrenceType(PLRecurrenceType::Daily);
                d.setDailyFrequency(2);
                d.setStart(date(2025, 3, 3, 10));
                d.setOccurrences(3);
            },
            dates({ date(2025, 3, 3, 10), date(2025, 3, 5, 10), date(2025, 3, 7, 10) }), date(2025, 3, 7, 10) },
        { "every second week on Monday and Thursday from a Tuesday",
            [](PLRecurringTaskData& d) {
                // Monday the 3rd lies before the start, so the first week gives only Thursday the
                // 6th. The week of the 10th is skipped, then come the 17th and 20th, and after
                // another skipped week the 31st.
                d.setRecurrenceType(PLRecurrenceType::Weekly);
                d.setWeeklyFrequency(2);
                d.setWeeklyMonday(true);
                d.setWeeklyThursday(true);
                d.setStart(date(2025, 3, 4, 9));
                d.setOccurrences(4);
            },
            dates({ date(2025, 3, 6, 9), date(2025, 3, 17, 9), date(2025, 3, 20, 9), date(2025, 3, 31, 9) }),
            date(2025, 3, 31, 9) },
        { "weekly ending before the start",
            [](PLRecurringTaskData& d) {
                // The end precedes the start, so there are no dates, and the count of 9 set here
                // is replaced by 0.
                d.setRecurrenceType(PLRecurrenceType::Weekly);
                d.setWeeklyFrequency(1);
                d.setWeeklyTuesday(true);
                d.setStart(date(2025, 3, 4, 9));
                d.setUseEndDate(true);
                d.setFinish(date(2025, 3, 1));
                d.setOccurrences(9);
            },
            dates({}), 0 },
        { "day 31 of every month from 15 January",
            [](PLRecurringTaskData& d) {
                // Days beyond the end of a month run over into the next one: 31 February 2025
                // becomes 3 March and 31 April becomes 1 May. The following month still starts
                // from day 31, so March also has its own date on the 31st.
                d.setRecurrenceType(PLRecurrenceType::Monthly);
                d.setMonthlyAbsoluteDay(31);
                d.setMonthlyAbsoluteFrequency(1);
                d.setStart(date(2025, 1, 15, 9));
                d.setOccurrences(4);
            },
            dates({ date(2025, 1, 31, 9), date(2025, 3, 3, 9), date(2025, 3, 31, 9), date(2025, 5, 1, 9) }),
            date(2025, 5, 1, 9) },
        { "day 5 from 20 November",
            [](PLRecurringTaskData& d) {
                // 5 November is already past at the start, so the first date falls in December.
                d.setRecurrenceType(PLRecurrenceType::Monthly);
                d.setMonthlyAbsoluteDay(5);
                d.setMonthlyAbsoluteFrequency(1);
                d.setStart(date(2025, 11, 20));
                d.setOccurrences(1);
            },
            dates({ date(2025, 12, 5) }), date(2025, 12, 5) },
        { "day 5 from 20 December",
            [](PLRecurringTaskData& d) {
                // The same step from December has to carry into January of the next year.
                d.setRecurrenceType(PLRecurrenceType::Monthly);
                d.setMonthlyAbsoluteDay(5);
                d.setMonthlyAbsoluteFrequency(1);
                d.setStart(date(2025, 12, 20));
                d.setOccurrences(2);
            },
            dates({ date(2026, 1, 5), date(2026, 2, 5) }), date(2026, 2, 5) },
        { "last Friday of every month until a date",
            [](PLRecurringTaskData& d) {
                // Ordinal 4 means the last one, not the fifth: 28 March and 25 April are fourth
                // Fridays, 30 May is a fifth. The end date of 31 May gives a count of 3.
                d.setRecurrenceType(PLRecurrenceType::Monthly);
                d.setMonthlyRelative(true);
                d.setMonthlyRelativeOrdinal(4);
                d.setMonthlyRelativeDay(5);
                d.setMonthlyRelativeFrequency(1);
                d.setStart(date(2025, 3, 3, 9));
                d.setUseEndDate(true);
                d.setFinish(date(2025, 5, 31));
            },
            dates({ date(2025, 3, 28, 9), date(2025, 4, 25, 9), date(2025, 5, 30, 9) }), 3 },
        { "second Sunday of May from 20 March",
            [](PLRecurringTaskData& d) {
                // Ordinals start at 0, so 1 is the second. The Sundays of May 2025 begin on the
                // 4th, which makes the second the 11th; in 2026 they begin on the 3rd, which gives
                // the 10th.
                d.setRecurrenceType(PLRecurrenceType::Yearly);
                d.setYearlyAbsolute(false);
                d.setYearlyRelativeOrdinal(1);
                d.setYearlyRelativeDay(0);
                d.setYearlyRelativeMonth(5);
                d.setStart(date(2025, 3, 20));
                d.setOccurrences(2);
            },
            dates({ date(2025, 5, 11), date(2026, 5, 10) }), date(2026, 5, 10) },
        { "second Sunday of May from 20 June",
            [](PLRecurringTaskData& d) {
                // The date of 2025, 11 May, lies before the start, so the first occurrence moves
                // to the next year.
                d.setRecurrenceType(PLRecurrenceType::Yearly);
                d.setYearlyAbsolute(false);
                d.setYearlyRelativeOrdinal(1);
                d.setYearlyRelativeDay(0);
                d.setYearlyRelativeMonth(5);
                d.setStart(date(2025, 6, 20));
                d.setOccurrences(1);
            },
            dates({ date(2026, 5, 10) }), date(2026, 5, 10) },
        { "every 29 February",
            [](PLRecurringTaskData& d) {
                // Years without a leap day run over to 1 March, and the yearly step keeps aiming
                // at 29 February rather than at the shifted date.
                d.setRecurrenceType(PLRecurrenceType::Yearly);
                d.setYearlyAbsolute(true);
                d.setYearlyAbsoluteDate(date(2024, 2, 29));
                d.setStart(date(2024, 1, 1));
                d.setOccurrences(3);
            },
            dates({ date(2024, 2, 29), date(2025, 3, 1), date(2026, 3, 1) }), date(2026, 3, 1) },
    };
    for (const OccurrenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new definition for each row, as patterns set only the fields they need and would
        // otherwise inherit those of the row before.
        PLRecurringTaskData data;
        data.setDurationFormat(PLDurationFormat::Days);
        c.setUp(data);
        data.calculateOccurrences(standard);
        EXPECT_EQ(texts(data.startDates()), texts(c.expected));
        // The part of the range that was not given is the calculated one: the count with an end
        // date, the finish with a count.
        if (data.useEndDate())
            EXPECT_EQ(data.occurrences(), c.derived);
        else
            EXPECT_EQ(data.finish(), c.derived);
    }
}

// Ranges and frequencies that would run on for too long are limited, so the calculation ends with
// a list of bounded size.
TEST(RecurringTaskData, EndlessPatternsStopAtTheBound)
{
    PLRecurringTaskData data;
    data.setRecurrenceType(PLRecurrenceType::Daily);
    // A frequency of 0 would never move past the start; it works as 1, which the one-day distance
    // below shows.
    data.setDailyFrequency(0);
    data.setStart(date(2025, 3, 3));
    data.setUseEndDate(true);
    data.setFinish(date(9000, 1, 1));
    // The cast selects the overload that takes a calendar. Plain calendar-day patterns work
    // without one.
    data.calculateOccurrences(static_cast<PLCalendar*>(nullptr));
    EXPECT_EQ(data.occurrences(), PLRecurringTaskMaxOccurrences);
    EXPECT_EQ(data.startDates()[1] - data.startDates()[0], PLMinutesPerDay);

    data.setUseEndDate(false);
    data.setRecurrenceType(PLRecurrenceType::Monthly);
    data.setMonthlyAbsoluteDay(1);
    // Works as 12 months, as the dates below lie a year apart. Day 1 of March is before the start
    // on the 3rd, so the first is 1 April.
    data.setMonthlyAbsoluteFrequency(400);
    // Has to be set again, because the calculation above left the maximum here.
    data.setOccurrences(3);
    data.calculateOccurrences(static_cast<PLCalendar*>(nullptr));
    EXPECT_EQ(texts(data.startDates()), texts(dates({ date(2025, 4, 1), date(2026, 4, 1), date(2027, 4, 1) })));

    // A start no calendar can hold yields nothing.
    data.setStart(PLNoDate);
    data.calculateOccurrences(static_cast<PLCalendar*>(nullptr));
    EXPECT_TRUE(data.startDates().isEmpty());
}

// Passing the project makes the definition pick the calendar by its index, so the same start gives
// different dates under different calendars.
TEST(RecurringTaskData, TheDefinitionNamesItsCalendarInTheProject)
{
    PLProject project;
    PLRecurringTaskData data(&project);
    data.setRecurrenceType(PLRecurrenceType::Daily);
    data.setDailyWorkday(true);
    data.setStart(date(2025, 3, 8, 1));
    data.setOccurrences(1);
    data.setCalendarIndex(0);
    data.calculateOccurrences(project);
    // Saturday at 1 o'clock is no working time in the standard calendar, so both the day and the
    // hour move, to Monday at 8.
    EXPECT_EQ(data.startDates(), dates({ date(2025, 3, 10, 8) }));
    // Calendar 2 of the project (index 3 here) works on Saturdays from midnight.
    data.setCalendarIndex(3);
    data.calculateOccurrences(project);
    // Here the start is already working time and stays as it is. The result replaces the date of
    // the first calculation instead of being added to it.
    EXPECT_EQ(data.startDates(), dates({ date(2025, 3, 8, 1) }));
}
