/*
 * Checks how a holiday feed becomes days off: PLICalHolidayParser reads iCalendar bytes into
 * ranges of whole days, and addWorkFreeExceptions turns the ranges into exceptions of a calendar.
 * The parser reports the ranges to its delegate, here HolidayCollector, and keeps them in
 * ranges(). The delegate's project start places a window of four years that bounds rules without
 * COUNT or UNTIL. A feed is taken whole or refused whole, and one parser counts days over
 * successive feeds, so independent feeds need a parser each.
 */
#include "ICalTestSupport.h"
#include "exchange/PLICalHolidayParser.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

/// Collects the day ranges as "first .. last name".
class HolidayCollector : public PLICalHolidayParserDelegate
{
public:
    // The test fixes the start, so the window of open-ended rules does not move with today's date.
    explicit HolidayCollector(PLDateTime projectStart)
        : m_projectStart(projectStart)
    { }

    QStringList ranges;

    PLDateTime parserNeedsProjectStartDate(PLICalHolidayParser& /*parser*/) override { return m_projectStart; }
    void parserHadEventFrom(
        PLICalHolidayParser& /*parser*/, PLDateTime firstDay, PLDateTime lastDay, const QString& hint) override
    {
        // In these formats %M is the month and %m the minute. With the time shown, a time of day
        // left over from DTSTART would appear in place of 00:00. lastDay is itself a day off,
        // unlike the exclusive DTEND.
        ranges.append(QStringLiteral("%1 .. %2 %3")
                          .arg(stringFromDateTime(firstDay, QStringLiteral("%Y-%M-%d %H:%m")),
                              stringFromDateTime(lastDay, QStringLiteral("%Y-%M-%d %H:%m")), hint));
    }

private:
    PLDateTime m_projectStart;
};

/// A feed of open-ended daily events, each starting on the day given.
QByteArray dailyEvents(int count, const char* day)
{
    // Without COUNT or UNTIL only the window ends the rule. The events are identical copies, so
    // count multiplies the number of days.
    const QString start = QStringLiteral("DTSTART;VALUE=DATE:") + QLatin1String(day);
    return icsEvents(
        QList<QStringList>(count, { start, QStringLiteral("DURATION:P1D"), QStringLiteral("RRULE:FREQ=DAILY") }));
}

/// A base calendar and a resource calendar derived from it, of one project.
struct OfficeCalendars
{
    // Members are built in this order: base needs the project's address and derived needs base, so
    // the order must stay.
    PLProject project;
    std::shared_ptr<PLCalendar> base = PLCalendar::createWithProject(&project, QStringLiteral("Office"));
    std::shared_ptr<PLCalendar> derived = PLCalendar::createWithBaseCalendar(base, QStringLiteral("Ann"));

    /// The exception definitions the calendar holds itself: a derived calendar's own ones.
    const PLCalendar::ExceptionList& ownDefinitions(const PLCalendar* calendar) const
    {
        // The two kinds of calendar keep their own exceptions in different lists. The reference is
        // a live view that a test can hold across imports.
        return calendar == base.get() ? calendar->exceptionDefs() : calendar->resourceExceptionDefs();
    }
};

struct FeedCase
{
    const char* label;
    // One inner list is one event, given as its property lines.
    QList<QStringList> events;
    // The order counts: ranges follow the events of the feed first and dates second, so four New
    // Years come before the first Christmas.
    QStringList ranges;
};

} // namespace

// DTEND is exclusive for dates, so 24 to 27 December gives 24 to 26; with times, an end at 17:00
// on the 25th keeps that day. An event without a start, or with neither end nor duration, gives no
// range but does not fail the feed.
TEST(ICalHolidayFeed, EventsBecomeRangesOfWholeDays)
{
    // With the start at 1 March 2024, the open rule for 1 January gives 2023 to 2026 and the one
    // for 25 December 2022 to 2025. Rules with COUNT or UNTIL go beyond the window: COUNT=2 on 29
    // February reaches 2028. Days struck out by EXDATE still use up the COUNT, so four years from
    // 2024 without 2025 and 2027 leave two.
    const QList<FeedCase> cases = {
        { "all-day event", { { "DTSTART;VALUE=DATE:20241225", "DTEND;VALUE=DATE:20241226", "SUMMARY:Christmas" } },
            { "2024-12-25 00:00 .. 2024-12-25 00:00 Christmas" } },
        { "three days", { { "DTSTART;VALUE=DATE:20241224", "DTEND;VALUE=DATE:20241227", "SUMMARY:Break" } },
            { "2024-12-24 00:00 .. 2024-12-26 00:00 Break" } },
        { "time dropped", { { "DTSTART:20241225T090000", "DTEND:20241225T170000", "SUMMARY:Party" } },
            { "2024-12-25 00:00 .. 2024-12-25 00:00 Party" } },
        { "a duration is one day", { { "DTSTART:20241225T090000", "DURATION:PT2H", "SUMMARY:Short" } },
            { "2024-12-25 00:00 .. 2024-12-25 00:00 Short" } },
        { "escaped summary",
            { { "DTSTART;VALUE=DATE:20240501", "DTEND;VALUE=DATE:20240502", "SUMMARY:May\\, Labour" } },
            { "2024-05-01 00:00 .. 2024-05-01 00:00 May, Labour" } },
        { "no start, no end", { { "DTEND;VALUE=DATE:20240502", "SUMMARY:A" }, { "DTSTART;VALUE=DATE:20240502" } }, {} },
        { "yearly rules around the project start",
            { { "DTSTART;VALUE=DATE:20200101", "DTEND;VALUE=DATE:20200102", "RRULE:FREQ=YEARLY", "SUMMARY:New Year" },
                { "DTSTART;VALUE=DATE:20201225", "DTEND;VALUE=DATE:20201226", "RRULE:FREQ=YEARLY",
                    "SUMMARY:Christmas" } },
            { "2023-01-01 00:00 .. 2023-01-01 00:00 New Year", "2024-01-01 00:00 .. 2024-01-01 00:00 New Year",
                "2025-01-01 00:00 .. 2025-01-01 00:00 New Year", "2026-01-01 00:00 .. 2026-01-01 00:00 New Year",
                "2022-12-25 00:00 .. 2022-12-25 00:00 Christmas", "2023-12-25 00:00 .. 2023-12-25 00:00 Christmas",
                "2024-12-25 00:00 .. 2024-12-25 00:00 Christmas", "2025-12-25 00:00 .. 2025-12-25 00:00 Christmas" } },
        { "a yearly three-day event",
            { { "DTSTART;VALUE=DATE:20241224", "DTEND;VALUE=DATE:20241227", "RRULE:FREQ=YEARLY;COUNT=2",
                "SUMMARY:Break" } },
            { "2024-12-24 00:00 .. 2024-12-26 00:00 Break", "2025-12-24 00:00 .. 2025-12-26 00:00 Break" } },
        { "until",
            { { "DTSTART;VALUE=DATE:20240527", "DTEND;VALUE=DATE:20240528",
                "RRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO;UNTIL=20260601T000000Z", "SUMMARY:Memorial" } },
            { "2024-05-27 00:00 .. 2024-05-27 00:00 Memorial", "2025-05-26 00:00 .. 2025-05-26 00:00 Memorial",
                "2026-05-25 00:00 .. 2026-05-25 00:00 Memorial" } },
        { "29 February only in leap years",
            { { "DTSTART;VALUE=DATE:20240229", "DTEND;VALUE=DATE:20240301", "RRULE:FREQ=YEARLY;COUNT=2",
                  "SUMMARY:Leap" },
                { "DTSTART;VALUE=DATE:20000229", "DTEND;VALUE=DATE:20000301", "RRULE:FREQ=YEARLY", "SUMMARY:Open" } },
            { "2024-02-29 00:00 .. 2024-02-29 00:00 Leap", "2028-02-29 00:00 .. 2028-02-29 00:00 Leap",
                "2024-02-29 00:00 .. 2024-02-29 00:00 Open" } },
        { "excluded years",
            { { "DTSTART;VALUE=DATE:20240501", "DTEND;VALUE=DATE:20240502", "RRULE:FREQ=YEARLY;COUNT=4",
                "EXDATE;VALUE=DATE:20250501,20270501", "SUMMARY:May Day" } },
            { "2024-05-01 00:00 .. 2024-05-01 00:00 May Day", "2026-05-01 00:00 .. 2026-05-01 00:00 May Day" } },
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The collector only appends and the parser goes on counting, so each case needs new ones.
        HolidayCollector collector(dateTimeFromYearMonthDay(2024, 3, 1));
        PLICalHolidayParser parser(&collector);
        EXPECT_TRUE(parser.parseFeed(icsEvents(c.events))) << parser.failureMessage().toStdString();
        EXPECT_EQ(collector.ranges, c.ranges);
    }
}

// The first feed has a good event before its broken line, so the empty collector shows that ranges
// are reported only once the whole feed is accepted.
TEST(ICalHolidayFeed, RefusedFeedsReportNothing)
{
    // INTERVAL=0 would stay on the same day without end, and the daily rule to 4999 would give
    // over a million days. In the last case each event runs from 1 January 2024 to the window's
    // end on 1 March 2026, which is 791 days, or 102,830 for all 130.
    const QList<std::pair<const char*, QByteArray>> cases = {
        { "malformed line",
            icsEvents({ { "DTSTART;VALUE=DATE:20241225", "DTEND;VALUE=DATE:20241226" } }) + "BROKEN\r\n" },
        { "rule part without equals sign",
            icsEvents({ { "DTSTART;VALUE=DATE:20241225", "DTEND;VALUE=DATE:20241226", "RRULE:FREQ=YEARLY;;" } }) },
        { "rule that cannot advance",
            icsEvents(
                { { "DTSTART;VALUE=DATE:20241225", "DTEND;VALUE=DATE:20241226", "RRULE:FREQ=YEARLY;INTERVAL=0" } }) },
        { "daily rule to the year 4999",
            icsEvents({ { "DTSTART;VALUE=DATE:20241225", "DTEND;VALUE=DATE:20241226",
                "RRULE:FREQ=DAILY;UNTIL=49991231" } }) },
        { "an event over a thousand years",
            icsEvents({ { "DTSTART:10240528T090000", "DTEND:20240528T000000", "SUMMARY:Forever" } }) },
        { "daily rules that add too many days together", dailyEvents(130, "20240101") },
    };
    for (const auto& [label, data] : cases) {
        SCOPED_TRACE(label);
        HolidayCollector collector(dateTimeFromYearMonthDay(2024, 3, 1));
        PLICalHolidayParser parser(&collector);
        EXPECT_FALSE(parser.parseFeed(data));
        EXPECT_TRUE(collector.ranges.isEmpty());
        EXPECT_FALSE(parser.failureMessage().isEmpty());
    }
}

// The feeds of one import are bounded together: the second of two feeds that each fit is refused.
TEST(ICalHolidayFeed, FeedsOfOneImportAreBoundedTogether)
{
    // At 791 days an event, this feed comes to 63,280 days and is accepted; a second one would
    // bring the same parser to 126,560.
    const QByteArray feed = dailyEvents(80, "20240101");
    HolidayCollector collector(dateTimeFromYearMonthDay(2024, 3, 1));
    PLICalHolidayParser parser(&collector);
    ASSERT_TRUE(parser.parseFeed(feed)) << parser.failureMessage().toStdString();
    EXPECT_FALSE(parser.parseFeed(feed));
    // The refusal also drops the ranges of the first feed, so no half of an import is left in the
    // parser.
    EXPECT_TRUE(parser.ranges().isEmpty());
    // The count belongs to the parser, not the delegate: a new parser with the same collector
    // accepts the feed.
    PLICalHolidayParser another(&collector);
    EXPECT_TRUE(another.parseFeed(feed));
}

// Open-ended rules are read for the window around the project's start, however long before it their events lie:
// from centuries back they give the days of the standard within it, and the periods between cost nothing (daily
// rules from the year 1100 were once refused for the steps they took to reach the window).
TEST(ICalHolidayFeed, OpenRulesFromCenturiesBackAreReadForTheWindow)
{
    HolidayCollector collector(dateTimeFromYearMonthDay(2024, 3, 1));
    PLICalHolidayParser parser(&collector);
    // A month without a 31st gives no day but still counts as a step: seven months before January
    // 2024 lies June 2023, which is missing below. BYMONTH=2 can cut a week apart: Friday 2
    // February 2024 appears without its Monday, which is 29 January.
    ASSERT_TRUE(parser.parseFeed(icsEvents({ { "DTSTART;VALUE=DATE:11000131", "DTEND;VALUE=DATE:11000201",
                                                 "RRULE:FREQ=MONTHLY;INTERVAL=7", "SUMMARY:Odd" },
        { "DTSTART;VALUE=DATE:11040229", "DTEND;VALUE=DATE:11040301", "RRULE:FREQ=YEARLY", "SUMMARY:Leap" },
        { "DTSTART;VALUE=DATE:11000104", "DTEND;VALUE=DATE:11000105",
            "RRULE:FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,FR;BYMONTH=2", "SUMMARY:Weeks" } })))
        << parser.failureMessage().toStdString();
    QStringList days;
    for (const auto& range : parser.ranges())
        days.append(icsShown(range.firstDay).left(10) + QLatin1Char(' ') + range.hint);
    // The days python3-dateutil gives within the window, 2 March 2022 to 1 March 2026.
    EXPECT_EQ(days,
        QStringList({ "2024-01-31 Odd", "2024-08-31 Odd", "2025-03-31 Odd", "2025-10-31 Odd", "2024-02-29 Leap",
            "2023-02-06 Weeks", "2023-02-10 Weeks", "2023-02-27 Weeks", "2024-02-02 Weeks", "2024-02-19 Weeks",
            "2024-02-23 Weeks", "2025-02-10 Weeks", "2025-02-14 Weeks", "2026-02-02 Weeks", "2026-02-06 Weeks",
            "2026-02-23 Weeks", "2026-02-27 Weeks" }));

    PLICalHolidayParser daily(&collector);
    ASSERT_TRUE(daily.parseFeed(dailyEvents(3, "11000101"))) << daily.failureMessage().toStdString();
    // These rules start before the window and fill it: 4 * 365 days and one 29 February make 1461.
    // Equal days of different events are not merged.
    EXPECT_EQ(daily.ranges().size(), 3 * 1461);
}

TEST(ICalHolidayFeed, WithoutADelegateTheWindowCentresOnToday)
{
    PLICalHolidayParser parser(nullptr);
    EXPECT_EQ(parser.projectStart(), todayDateTime());
    EXPECT_TRUE(parser.parseFeed(icsEvents(
        { { "DTSTART;VALUE=DATE:20000101", "DTEND;VALUE=DATE:20000102", "RRULE:FREQ=YEARLY", "SUMMARY:New Year" } })));
    // A window of four years holds four New Year's Days wherever it lies, so the number does not
    // depend on the day the test runs.
    EXPECT_EQ(parser.ranges().size(), 4);
}

TEST(ICalHolidayFeed, RangesBecomeWorkFreeExceptionsOfBaseAndDerivedCalendars)
{
    OfficeCalendars office;
    const QByteArray feed = icsEvents({
        { "DTSTART;VALUE=DATE:20250303", "DTEND;VALUE=DATE:20250305", "SUMMARY:Carnival" },
        { "DTSTART;VALUE=DATE:20250501", "DTEND;VALUE=DATE:20250502", "RRULE:FREQ=YEARLY;COUNT=2",
            "SUMMARY:Labour Day" },
    });
    // The base calendar comes first, so a day off in the derived one could also stem from its
    // base. The names, read from each calendar's own list, show that both got exceptions
    // themselves.
    for (PLCalendar* calendar : { office.base.get(), office.derived.get() }) {
        SCOPED_TRACE(calendar->name().toStdString());
        HolidayCollector collector(dateTimeFromYearMonthDay(2025, 1, 6));
        PLICalHolidayParser parser(&collector);
        ASSERT_TRUE(parser.parseFeed(feed));
        addWorkFreeExceptions(*calendar, parser.ranges());
        const auto& definitions = office.ownDefinitions(calendar);
        QStringList names;
        for (const auto& definition : definitions)
            names.append(definition->name());
        // Carnival's two days make one exception, while the yearly rule makes one for each
        // occurrence.
        EXPECT_EQ(names, (QStringList { "Carnival", "Labour Day", "Labour Day" }));
        // These days all fall between Monday and Friday, so no weekend can make them work-free.
        for (const PLDateTime day : { dateTimeFromYearMonthDay(2025, 3, 3), dateTimeFromYearMonthDay(2025, 3, 4),
                 dateTimeFromYearMonthDay(2025, 5, 1), dateTimeFromYearMonthDay(2026, 5, 1) }) {
            EXPECT_TRUE(calendar->isWorkfree(day)) << icsShown(day).toStdString();
        }
        // This is Carnival's exclusive DTEND, which has to stay a workday.
        EXPECT_TRUE(calendar->isWorkday(dateTimeFromYearMonthDay(2025, 3, 5)));
    }
    // The base calendar's holidays reach the derived calendar too.
    EXPECT_EQ(office.base->exceptionDefs().size(), 3);
}

// A feed imported again into the same calendar adds nothing a second time: the exceptions of the same name
// over the same days are there already, also one the user made working in between. What differs is added:
// another name, other days, and a day off of the feed the user removed in between.
TEST(ICalHolidayFeed, AFeedImportedTwiceAddsItsDaysOffOnce)
{
    OfficeCalendars office;
    // This gives four exceptions: Christmas, two Labour Days and the event without a summary.
    // COUNT keeps the rule independent of the window, which follows today's date because the
    // parser gets no delegate.
    const QByteArray feed = icsEvents({
        { "DTSTART;VALUE=DATE:20251224", "DTEND;VALUE=DATE:20251227", "SUMMARY:Christmas" },
        { "DTSTART;VALUE=DATE:20250501", "DTEND;VALUE=DATE:20250502", "RRULE:FREQ=YEARLY;COUNT=2",
            "SUMMARY:Labour Day" },
        { "DTSTART;VALUE=DATE:20250303", "DTEND;VALUE=DATE:20250304" },
    });
    // The first event is there already; the second has the same name over one day instead of
    // three, and the third the same days under another name.
    const QByteArray other = icsEvents({
        { "DTSTART;VALUE=DATE:20251224", "DTEND;VALUE=DATE:20251227", "SUMMARY:Christmas" },
        { "DTSTART;VALUE=DATE:20251224", "DTEND;VALUE=DATE:20251225", "SUMMARY:Christmas" },
        { "DTSTART;VALUE=DATE:20251224", "DTEND;VALUE=DATE:20251227", "SUMMARY:Christmas break" },
    });
    for (PLCalendar* calendar : { office.base.get(), office.derived.get() }) {
        SCOPED_TRACE(calendar->name().toStdString());
        // This has to stay a reference, since days() reads it again after each change to the
        // calendar.
        const auto& definitions = office.ownDefinitions(calendar);
        // A failed ASSERT leaves only this lambda, and the steps after it still run.
        const auto import = [&](const QByteArray& data) {
            PLICalHolidayParser parser(nullptr);
            ASSERT_TRUE(parser.parseFeed(data));
            addWorkFreeExceptions(*calendar, parser.ranges());
        };
        const auto line = [](const PLCalendarException& definition) {
            return QStringLiteral("%1 %2..%3 %4")
                .arg(definition.name(), icsShown(definition.start()).left(10), icsShown(definition.finish()).left(10),
                    QLatin1String(definition.dayWorking() ? "working" : "off"));
        };
        const auto days = [&] {
            QStringList list;
            for (const auto& definition : definitions)
                list.append(line(*definition));
            // Sorting makes the comparison independent of where in the list a restored exception
            // is put.
            list.sort();
            return list;
        };
        import(feed);
        const QStringList once = days();
        ASSERT_EQ(once.size(), 4);
        import(feed);
        EXPECT_EQ(days(), once);
        // The user removes one day off and makes another working: the feed brings back the removed one only.
        const QString removed = line(*definitions.first());
        // The text was taken before this call because the list no longer has the entry afterwards.
        calendar->removeException(definitions.first());
        definitions.last()->setDayWorking(true);
        // Taken after both changes, so it has three entries, one of them working.
        QStringList expected = days();
        ASSERT_EQ(expected.filter(QStringLiteral(" working")).size(), 1);
        import(feed);
        // If the import ignored the exception made working, a second entry for its day would show
        // up as an extra "off" line.
        expected.append(removed);
        expected.sort();
        EXPECT_EQ(days(), expected);
        // Another feed adds its other days and names only.
        import(other);
        expected.append(QStringLiteral("Christmas 2025-12-24..2025-12-24 off"));
        expected.append(QStringLiteral("Christmas break 2025-12-24..2025-12-26 off"));
        expected.sort();
        EXPECT_EQ(days(), expected);
    }
}

// Feeds once found by fuzzing, each taking 2 to 20 seconds: an event over a thousand years repeated yearly to
// 4054 (twice), and 885 daily events. The feed as a whole is bounded, so each is refused and adds nothing.
TEST(ICalHolidayFeed, TheFuzzFindingsAreRefusedWhole)
{
    const QDir folder(QStringLiteral(PLENKO_TEST_DATA_DIR "/fuzz/holiday_feed"));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    // A missing folder gives an empty list, and the loop would then pass without checking
    // anything.
    ASSERT_EQ(names.size(), 3);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        HolidayCollector collector(dateTimeFromYearMonthDay(2024, 3, 1));
        PLICalHolidayParser parser(&collector);
        EXPECT_FALSE(parser.parseFeed(file.readAll()));
        EXPECT_TRUE(collector.ranges.isEmpty());
        // The message must name the limit on dated days, which shows that the feed was refused for
        // its size and not for, say, a malformed line.
        EXPECT_TRUE(parser.failureMessage().contains(QString::number(PLCalendarMaxDatedDays)))
            << parser.failureMessage().toStdString();
    }
}
