/*
 * Feeds iCalendar text to the importer and checks the tasks that come out, their dates and, for
 * refused files, the reason given. Most tests build their text with icsEvents, load it into a new
 * PLProject through importIcs, and compare the result of taskLines with expected lines, so the
 * order of the tasks is checked along with their content. Durations and the bound on the number of
 * tasks are asked of PLICalParser directly. Expected finishes and durations rest on the working
 * time a new project has: 08:00 to 17:00 with 480 working minutes. Where the user's time zone
 * matters, a UserTimeZoneScope must be in place before the import.
 */
#include "ICalTestSupport.h"
#include "exchange/PLICalParser.h"
#include "support/FuzzFindings.h"

#include <gtest/gtest.h>

namespace {

// Holds what one call of loadICalTasks gives back, so that a test can first assert read, with the
// error's reason as its message, and then look at the tasks.
struct ImportedTasks
{
    bool read = false;
    PLError error;
    QList<std::shared_ptr<PLTask>> tasks;
};

// Returns the outcome without asserting anything, so it serves tests that expect success and tests
// that expect a refusal. It does not pass on the list of events that made no task; a test that
// needs those messages calls loadICalTasks itself.
ImportedTasks importIcs(PLProject& project, const QByteArray& data)
{
    ImportedTasks result;
    result.read = loadICalTasks(project, data, result.tasks, &result.error);
    return result;
}

// Keeps the order of the list, so comparing the lines also checks how the import sorted the tasks.
// The three values go into one arg call, which fills the places in a single pass: a "%2" inside a
// task name stays text and is not taken for a place.
QStringList taskLines(const QList<std::shared_ptr<PLTask>>& tasks)
{
    QStringList lines;
    for (const auto& task : tasks)
        lines.append(QStringLiteral("%1 %2 - %3").arg(task->name(), icsShown(task->start()), icsShown(task->finish())));
    return lines;
}

} // namespace

// DTEND of an all-day event is the first day after it, so 5 to 6 January is the one day of 5
// January. The day becomes the project's working hours instead of running from midnight to
// midnight.
TEST(ICalEventImport, AllDayEventBecomesAWorkingDayFixedToItsStart)
{
    PLProject project;
    const auto imported = importIcs(
        project, icsEvents({ { "SUMMARY:Offsite", "DTSTART;VALUE=DATE:20240105", "DTEND;VALUE=DATE:20240106" } }));
    ASSERT_TRUE(imported.read) << imported.error.localizedFailureReason().toStdString();
    // Has to be an ASSERT: with an empty list the access to the first element below would be out
    // of bounds.
    ASSERT_EQ(imported.tasks.size(), 1);
    const PLTask& task = *imported.tasks[0];
    EXPECT_EQ(icsShown(task.start()), QStringLiteral("2024-01-05 08:00"));
    EXPECT_EQ(icsShown(task.finish()), QStringLiteral("2024-01-05 17:00"));
    // 08:00 to 17:00 is nine hours on the clock, but the duration counts working minutes, 8 x 60 =
    // 480.
    EXPECT_EQ(task.duration(), 480);
    EXPECT_EQ(task.taskMode(), PLTaskMode::Automatic);
    EXPECT_EQ(task.constraintType(), PLConstraintType::MustStartOn);
    EXPECT_EQ(task.constraintDate(), task.start());
    EXPECT_FALSE(task.isNull());
    EXPECT_FALSE(task.estimated());
}

TEST(ICalEventImport, InstantsAreShownInTheUsersWallClockTime)
{
    struct ZoneCase
    {
        const char* userZone;
        const char* start;
        const char* end;
        const char* shown;
    };
    // An unknown zone name, as in Custom/Nowhere, and a time with no zone are both taken as the
    // user's own wall clock, so 10:00 stays 10:00. Known zones and UTC times are converted: 10:00
    // in Berlin in January is 09:00 UTC, and 13:00Z in July is 09:00 in New York, which is then
    // four hours behind. Start and end are converted separately and may come in different forms,
    // and a TZID may stand in quotes.
    const QList<ZoneCase> cases = {
        { "UTC", "DTSTART;TZID=Custom/Nowhere:20240105T100000", "DTEND:20240105T113000Z",
            "Meeting 2024-01-05 10:00 - 2024-01-05 11:30" },
        { "UTC", "DTSTART;TZID=Europe/Berlin:20240105T100000", "DTEND;TZID=\"Europe/Berlin\":20240105T113000",
            "Meeting 2024-01-05 09:00 - 2024-01-05 10:30" },
        { "Europe/Berlin", "DTSTART;TZID=Europe/Berlin:20240105T100000", "DTEND:20240105T103000Z",
            "Meeting 2024-01-05 10:00 - 2024-01-05 11:30" },
        { "Europe/Berlin", "DTSTART:20240105T100000", "DTEND;TZID=Nowhere:20240105T113000",
            "Meeting 2024-01-05 10:00 - 2024-01-05 11:30" },
        { "America/New_York", "DTSTART:20240705T130000Z", "DTEND:20240705T143000Z",
            "Meeting 2024-07-05 09:00 - 2024-07-05 10:30" },
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.userZone);
        SCOPED_TRACE(c.start);
        // Declared before the project and alive to the end of the iteration, so both the import
        // and the formatting in taskLines run under the zone of this case.
        UserTimeZoneScope zone(c.userZone);
        PLProject project;
        const auto imported = importIcs(
            project, icsEvents({ { "SUMMARY:Meeting", QString::fromLatin1(c.start), QString::fromLatin1(c.end) } }));
        ASSERT_TRUE(imported.read);
        EXPECT_EQ(taskLines(imported.tasks), QStringList { QString::fromLatin1(c.shown) });
    }
}

TEST(ICalEventImport, ReadsDurationsWhole)
{
    PLProject project;
    PLICalParser parser(&project);
    // Days and weeks count working time: P2D is 2 x 480 = 960 minutes and P1W is 5 x 480 = 2400,
    // while P1DT2H is 480 + 120 = 600. Seconds round to the nearest minute, so 31 seconds after an
    // hour give 61 and 29 seconds alone give 0. Lower case and a leading plus are accepted. A
    // negative duration, an empty text, a missing P and a P with nothing after it all give 0, and
    // a number too large to hold ends at PLMaxFileDuration instead of wrapping round.
    const QList<std::pair<const char*, PLDuration>> cases = {
        { "PT1H30M", 90 },
        { "P2D", 960 },
        { "PT30M", 30 },
        { "P1W", 2400 },
        { "P1DT2H", 600 },
        { "pt2h", 120 },
        { "PT1H0M31S", 61 },
        { "PT29S", 0 },
        { "+PT15M", 15 },
        { "-PT1H", 0 },
        { "", 0 },
        { "X1D", 0 },
        { "P", 0 },
        { "PT99999999999999999999H", PLMaxFileDuration },
    };
    for (const auto& [text, minutes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parser.durationFromICalString(QString::fromLatin1(text)), minutes);
    }
}

// Covers events whose finish comes from a DURATION line instead of DTEND, among them one where
// that line stands inside a nested component.
TEST(ICalEventImport, DurationLinesAndNestedComponents)
{
    PLProject project;
    const auto imported = importIcs(project,
        icsEvents({
            { "SUMMARY:Two days", "DTSTART:20240108T080000", "DURATION:P2D" },
            { "SUMMARY:Alarmed", "DTSTART:20240109T090000", "BEGIN:VALARM", "TRIGGER:-PT15M", "DURATION:PT45M",
                "END:VALARM" },
            { "DTSTART:20240111T090000", "DTEND:20240111T100000" },
        }));
    ASSERT_TRUE(imported.read);
    // "Two days" uses up 480 minutes on 8 January and 480 on the 9th, so it finishes at 17:00 on
    // the second day and not 48 hours after its start. The 45 minutes of "Alarmed" come from the
    // DURATION line within its VALARM. The third event has no SUMMARY and makes no task, yet the
    // file as a whole still reads.
    EXPECT_EQ(taskLines(imported.tasks),
        (QStringList {
            "Two days 2024-01-08 08:00 - 2024-01-09 17:00", "Alarmed 2024-01-09 09:00 - 2024-01-09 09:45" }));
    EXPECT_EQ(imported.tasks[0]->duration(), 960);
}

// An event without DTEND or DURATION: one of a day lasts that day, one of a time is an instant. What still
// makes no task (no summary, no start that reads) is named with its line, never left out unsaid.
TEST(ICalEventImport, EventsWithoutAnEndAndThoseThatMakeNoTask)
{
    PLProject project;
    QList<std::shared_ptr<PLTask>> tasks;
    PLError error;
    QStringList notImported;
    // Called directly because importIcs has no place for notImported. Events that make no task do
    // not fail the import: the call still returns true and the messages travel beside the tasks.
    ASSERT_TRUE(loadICalTasks(project,
        icsEvents({
            { "SUMMARY:Review", "DTSTART;VALUE=DATE:20250317", "RRULE:FREQ=MONTHLY;COUNT=2;BYMONTHDAY=17" },
            { "SUMMARY:Go live", "DTSTART:20250320T090000" },
            { "UID:no-summary@example.com", "DTSTART:20250321T090000", "DTEND:20250321T100000" },
            { "SUMMARY:Undated", "DTEND:20250322T100000" },
            { "SUMMARY:Bad start", "DTSTART:2025-03-23", "DTEND:20250323T100000" },
            { "DTSTART:20250324T090000" },
        }),
        tasks, &error, &notImported))
        << error.localizedFailureReason().toStdString();
    // The monthly rule with COUNT=2 gives 17 March and 17 April. The copy comes after "Go live"
    // because the list is sorted by start over all events, not grouped by the event a task came
    // from.
    EXPECT_EQ(taskLines(tasks),
        (QStringList { "Review 2025-03-17 08:00 - 2025-03-17 17:00", "Go live 2025-03-20 09:00 - 2025-03-20 09:00",
            "Review 2025-04-17 08:00 - 2025-04-17 17:00" }));
    ASSERT_EQ(tasks.size(), 3);
    EXPECT_EQ(tasks[0]->duration(), 480);
    EXPECT_EQ(tasks[2]->duration(), 480);
    // A start with a time and no end gives a finish equal to the start, hence no duration and a
    // milestone. The all-day event without an end gets its full working day and is none.
    EXPECT_EQ(tasks[1]->duration(), 0);
    EXPECT_TRUE(tasks[1]->milestone());
    EXPECT_FALSE(tasks[0]->milestone());
    // An event is named by its summary, failing that by its UID, and failing both it is "without a
    // name". The line numbers step by 5, 4 and 5, which are the lengths of the events between them
    // including their BEGIN and END lines, so each message points to the same place in its event.
    // A line added to an event above shifts these numbers.
    EXPECT_EQ(notImported,
        (QStringList { "The event “no-summary@example.com” on line 12 has no summary and made no task.",
            "The event “Undated” on line 17 has no start that reads and made no task.",
            "The event “Bad start” on line 21 has no start that reads and made no task.",
            "The event “without a name” on line 26 has no summary and made no task." }));
}

// "Between" starts on 10 January, between the first and second weekly occurrence, so the expected
// order fails if the copies are simply appended after their event.
TEST(ICalEventImport, CountGivesThatManyOccurrencesAndTheResultIsSortedByStart)
{
    PLProject project;
    const auto imported = importIcs(project,
        icsEvents({
            { "SUMMARY:Weekly", "DTSTART:20240108T090000", "DTEND:20240108T100000", "RRULE:FREQ=WEEKLY;COUNT=3" },
            { "SUMMARY:Between", "DTSTART:20240110T090000", "DTEND:20240110T100000" },
        }));
    ASSERT_TRUE(imported.read);
    EXPECT_EQ(taskLines(imported.tasks),
        (QStringList { "Weekly 2024-01-08 09:00 - 2024-01-08 10:00", "Between 2024-01-10 09:00 - 2024-01-10 10:00",
            "Weekly 2024-01-15 09:00 - 2024-01-15 10:00", "Weekly 2024-01-22 09:00 - 2024-01-22 10:00" }));
    // A copy is fixed to its own start. Had it kept the constraint date of the event it was copied
    // from, the occurrences of 15 and 22 January would be held on the 8th.
    for (const auto& task : imported.tasks) {
        EXPECT_EQ(task->taskMode(), PLTaskMode::Automatic);
        EXPECT_EQ(task->constraintType(), PLConstraintType::MustStartOn);
        EXPECT_EQ(task->constraintDate(), task->start());
    }
}

// A rule with neither COUNT nor UNTIL has no end of its own, so the importer takes one from the
// dates of the whole file. The second event in each half is there to set the latest end that this
// horizon is measured from.
TEST(ICalEventImport, OpenRulesRunToTheHorizon)
{
    // Events within one month: copies for a year after the latest end.
    PLProject project;
    const auto withinMonth = importIcs(project,
        icsEvents({
            { "SUMMARY:Weekly", "DTSTART:20240108T090000", "DTEND:20240108T100000", "RRULE:FREQ=WEEKLY" },
            { "SUMMARY:Later", "DTSTART:20240125T090000", "DTEND:20240125T100000" },
        }));
    ASSERT_TRUE(withinMonth.read);
    // Looks for the latest start itself, so this check does not depend on the order of the list.
    const auto last = std::max_element(withinMonth.tasks.begin(), withinMonth.tasks.end(),
        [](const auto& a, const auto& b) { return a->start() < b->start(); });
    EXPECT_EQ(icsShown((*last)->start()), QStringLiteral("2025-01-20 09:00"));
    // The latest end is 25 January 2024, so the horizon is 25 January 2025. From 8 January 2024,
    // 54 weeks lead to 20 January 2025 and the next step, the 27th, lies beyond it: 54 copies and
    // the two events themselves.
    EXPECT_EQ(withinMonth.tasks.size(), 2 + 54);

    // Events spanning more than a year: the copies end at the latest end of the file.
    const auto spanning = importIcs(project,
        icsEvents({
            { "SUMMARY:Monthly", "DTSTART:20240108T090000", "DTEND:20240108T100000", "RRULE:FREQ=MONTHLY" },
            { "SUMMARY:Far", "DTSTART:20250301T090000", "DTEND:20250301T100000" },
        }));
    ASSERT_TRUE(spanning.read);
    // The latest end is 1 March 2025. Copies fall on the 8th of each month from February 2024 to
    // February 2025, which makes 13; 8 March 2025 is past the end. "Far" therefore stays the last
    // task of the sorted list.
    EXPECT_EQ(spanning.tasks.size(), 2 + 13);
    EXPECT_EQ(icsShown(spanning.tasks.last()->start()), QStringLiteral("2025-03-01 09:00"));
}

// The C++ literal doubles its backslashes, so the file holds a backslash before the comma, the
// semicolon and the n, and two backslashes before "east". They become a plain comma, a plain
// semicolon, a real line break inside the name, and a single backslash.
TEST(ICalEventImport, SummariesLoseTheirEscapes)
{
    PLProject project;
    const auto imported = importIcs(project,
        icsEvents({ { "SUMMARY:Meeting\\, Room 5\\; floor\\n2 \\\\ east", "DTSTART:20240108T090000",
            "DTEND:20240108T100000" } }));
    ASSERT_TRUE(imported.read);
    ASSERT_EQ(imported.tasks.size(), 1);
    EXPECT_EQ(imported.tasks[0]->name(), QStringLiteral("Meeting, Room 5; floor\n2 \\ east"));
}

// A refusal concerns the whole file: no tasks are handed back even if some events could be read.
// Every case gives the same error code, so the text of the reason is what tells them apart.
TEST(ICalEventImport, RefusedFilesImportNothing)
{
    struct RefusedCase
    {
        // Shown by SCOPED_TRACE when a check fails; it plays no part in the import.
        const char* label;
        QByteArray data;
        // A fragment that the reason must contain, not the whole message, so the wording around it
        // may change.
        const char* reason;
    };
    const QByteArray good = icsEvents({ { "SUMMARY:Kept?", "DTSTART:20240108T090000", "DTEND:20240108T100000" } });
    // The trailing semicolon of "FREQ=DAILY;" leaves an empty part with no equals sign, and
    // INTERVAL=0 would repeat the same day without end. The long name is bounded apart from the
    // number of tasks: 100 occurrences are far below 10000, but 100 x 50,000 characters are
    // 5,000,000, over the 4000000 that the reason names.
    const QList<RefusedCase> cases = {
        { "empty file", QByteArray(), "empty" },
        { "blank line after an event", good + "\r\n", "line 9" },
        { "rule part without equals sign",
            icsEvents({ { "SUMMARY:R", "DTSTART:20240108T090000", "DTEND:20240108T100000", "RRULE:FREQ=DAILY;" } }),
            "FREQ=DAILY;" },
        { "rule that cannot advance",
            icsEvents(
                { { "SUMMARY:R", "DTSTART:20240108T090000", "DTEND:20240108T100000", "RRULE:FREQ=DAILY;INTERVAL=0" } }),
            "INTERVAL=0" },
        { "rule with too many occurrences",
            icsEvents({ { "SUMMARY:R", "DTSTART:20240108T090000", "DTEND:20240108T100000",
                "RRULE:FREQ=DAILY;UNTIL=49991231" } }),
            "more than 10000 tasks" },
        { "rules that make too many tasks together",
            icsEvents(QList<QStringList>(3,
                { "SUMMARY:A", "DTSTART:20240108T090000", "DTEND:20240108T100000",
                    "RRULE:FREQ=DAILY;UNTIL=21220101" })),
            "more than 10000 tasks" },
        { "a long name repeated too often",
            icsEvents({ { QStringLiteral("SUMMARY:") + QString(50000, u'n'), "DTSTART:20240108T090000",
                "DTEND:20240108T100000", "RRULE:FREQ=DAILY;COUNT=100" } }),
            "4000000" },
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new project for each case, so that nothing left by an earlier file can hide or cause a
        // failure.
        PLProject project;
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        EXPECT_FALSE(loadICalTasks(project, c.data, tasks, &error));
        EXPECT_TRUE(tasks.isEmpty());
        EXPECT_EQ(error.code(), 2);
        EXPECT_TRUE(error.localizedFailureReason().contains(QString::fromLatin1(c.reason)))
            << error.localizedFailureReason().toStdString();
        EXPECT_FALSE(project.isMultipleTasks());
    }
}

// Recurrences as RFC 5545 has them: COUNT counts the event itself, EXDATE leaves occurrences out (the
// event's own too), a weekday list is read in any order, 29 February recurs only in leap years, and an UNTIL
// with a time ends at that instant.
TEST(ICalEventImport, RecurrencesFollowTheStandard)
{
    struct RecurrenceCase
    {
        const char* label;
        QStringList lines;
        QStringList tasks;
    };
    // The base for most cases, to which a case adds its rule lines. 8 January 2024 is a Monday,
    // which the BYDAY case depends on.
    const QStringList hour { "SUMMARY:R", "DTSTART:20240108T090000", "DTEND:20240108T100000" };
    // An excluded occurrence still uses up the count: COUNT=4 gives 8 to 11 January, and leaving
    // out the 9th gives three tasks, not a fourth on the 12th. An EXDATE of plain dates matches
    // whatever the time of day. Years without a 29 February do not count, so COUNT=2 reaches 2028.
    // UNTIL as an instant at midnight starting 10 January stops before that day's 09:00, while
    // UNTIL as a day includes the whole of it, so both end on the 9th.
    const QList<RecurrenceCase> cases = {
        { "COUNT=1 is the event alone", hour + QStringList { "RRULE:FREQ=DAILY;COUNT=1" },
            { "R 2024-01-08 09:00 - 2024-01-08 10:00" } },
        { "an excluded occurrence", hour + QStringList { "RRULE:FREQ=DAILY;COUNT=4", "EXDATE:20240109T090000" },
            { "R 2024-01-08 09:00 - 2024-01-08 10:00", "R 2024-01-10 09:00 - 2024-01-10 10:00",
                "R 2024-01-11 09:00 - 2024-01-11 10:00" } },
        { "excluded dates, the event's own among them",
            hour + QStringList { "RRULE:FREQ=DAILY;COUNT=4", "EXDATE;VALUE=DATE:20240108,20240110" },
            { "R 2024-01-09 09:00 - 2024-01-09 10:00", "R 2024-01-11 09:00 - 2024-01-11 10:00" } },
        { "weekdays out of order", hour + QStringList { "RRULE:FREQ=WEEKLY;BYDAY=FR,MO;COUNT=4" },
            { "R 2024-01-08 09:00 - 2024-01-08 10:00", "R 2024-01-12 09:00 - 2024-01-12 10:00",
                "R 2024-01-15 09:00 - 2024-01-15 10:00", "R 2024-01-19 09:00 - 2024-01-19 10:00" } },
        { "29 February",
            { "SUMMARY:Leap", "DTSTART:20240229T090000", "DTEND:20240229T100000", "RRULE:FREQ=YEARLY;COUNT=2" },
            { "Leap 2024-02-29 09:00 - 2024-02-29 10:00", "Leap 2028-02-29 09:00 - 2028-02-29 10:00" } },
        { "UNTIL at an instant", hour + QStringList { "RRULE:FREQ=DAILY;UNTIL=20240110T000000Z" },
            { "R 2024-01-08 09:00 - 2024-01-08 10:00", "R 2024-01-09 09:00 - 2024-01-09 10:00" } },
        { "UNTIL of a day", hour + QStringList { "RRULE:FREQ=DAILY;UNTIL=20240109" },
            { "R 2024-01-08 09:00 - 2024-01-08 10:00", "R 2024-01-09 09:00 - 2024-01-09 10:00" } },
    };
    for (const RecurrenceCase& c : cases) {
        SCOPED_TRACE(c.label);
        PLProject project;
        const auto imported = importIcs(project, icsEvents({ c.lines }));
        ASSERT_TRUE(imported.read) << imported.error.localizedFailureReason().toStdString();
        EXPECT_EQ(taskLines(imported.tasks), c.tasks);
    }
}

namespace {

// As Outlook writes a calendar: a VTIMEZONE under a Windows zone name, quoted TZID parameters, parameters on
// SUMMARY, lines folded within words and before a blank, an alarm inside the event.
const char* const OutlookFile = "BEGIN:VCALENDAR\r\n"
                                "PRODID:-//Microsoft Corporation//Outlook 16.0 MIMEDIR//EN\r\n"
                                "VERSION:2.0\r\n"
                                "METHOD:PUBLISH\r\n"
                                "X-MS-OLK-FORCEINSPECTOROPEN:TRUE\r\n"
                                "BEGIN:VTIMEZONE\r\n"
                                "TZID:W. Europe Standard Time\r\n"
                                "BEGIN:STANDARD\r\n"
                                "DTSTART:16011028T030000\r\n"
                                "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\n"
                                "TZOFFSETFROM:+0200\r\n"
                                "TZOFFSETTO:+0100\r\n"
                                "END:STANDARD\r\n"
                                "BEGIN:DAYLIGHT\r\n"
                                "DTSTART:16010325T020000\r\n"
                                "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\n"
                                "TZOFFSETFROM:+0100\r\n"
                                "TZOFFSETTO:+0200\r\n"
                                "END:DAYLIGHT\r\n"
                                "END:VTIMEZONE\r\n"
                                "BEGIN:VEVENT\r\n"
                                "CLASS:PUBLIC\r\n"
                                "CREATED:20240102T101500Z\r\n"
                                "DESCRIPTION:Agenda: budget\\, staffing and the open questions we carried ove\r\n"
                                " r from the last meeting.\\n\r\n"
                                "DTEND;TZID=\"W. Europe Standard Time\":20240115T113000\r\n"
                                "DTSTAMP:20240102T101500Z\r\n"
                                "DTSTART;TZID=\"W. Europe Standard Time\":20240115T100000\r\n"
                                "LAST-MODIFIED:20240102T101500Z\r\n"
                                "LOCATION:Room 4\r\n"
                                "PRIORITY:5\r\n"
                                "RRULE:FREQ=WEEKLY;COUNT=3;BYDAY=MO\r\n"
                                "SEQUENCE:0\r\n"
                                "SUMMARY;LANGUAGE=en-us:Steering committee\\, review of the programme\r\n"
                                "  and its risks\r\n"
                                "TRANSP:OPAQUE\r\n"
                                "UID:040000008200E00074C5B7101A82E00800000000B0B5A4F0A03FDA0100000000000000001000\r\n"
                                " 0000\r\n"
                                "X-MICROSOFT-CDO-BUSYSTATUS:BUSY\r\n"
                                "BEGIN:VALARM\r\n"
                                "TRIGGER:-PT15M\r\n"
                                "ACTION:DISPLAY\r\n"
                                "DESCRIPTION:Reminder\r\n"
                                "END:VALARM\r\n"
                                "END:VEVENT\r\n"
                                "BEGIN:VEVENT\r\n"
                                "CLASS:PUBLIC\r\n"
                                "DTEND;VALUE=DATE:20240302\r\n"
                                "DTSTAMP:20240102T101500Z\r\n"
                                "DTSTART;VALUE=DATE:20240301\r\n"
                                "SUMMARY;LANGUAGE=en-us:Company day off\r\n"
                                "TRANSP:TRANSPARENT\r\n"
                                "UID:040000008200E00074C5B7101A82E00800000000C0B5A4F0A03FDA01\r\n"
                                "X-MICROSOFT-CDO-ALLDAYEVENT:TRUE\r\n"
                                "END:VEVENT\r\n"
                                "END:VCALENDAR\r\n";

// As Google Calendar writes one: an IANA zone with its VTIMEZONE, a weekly rule with WKST, UNTIL in UTC and
// the days listed out of order, an excluded occurrence, empty properties, an all-day event. The meeting stays
// at 10:30 in Berlin across the change to summer time on 31 March.
const char* const GoogleFile = "BEGIN:VCALENDAR\r\n"
                               "PRODID:-//Google Inc//Google Calendar 70.9054//EN\r\n"
                               "VERSION:2.0\r\n"
                               "CALSCALE:GREGORIAN\r\n"
                               "METHOD:PUBLISH\r\n"
                               "X-WR-CALNAME:Team\r\n"
                               "X-WR-TIMEZONE:Europe/Berlin\r\n"
                               "BEGIN:VTIMEZONE\r\n"
                               "TZID:Europe/Berlin\r\n"
                               "X-LIC-LOCATION:Europe/Berlin\r\n"
                               "BEGIN:DAYLIGHT\r\n"
                               "TZOFFSETFROM:+0100\r\n"
                               "TZOFFSETTO:+0200\r\n"
                               "TZNAME:CEST\r\n"
                               "DTSTART:19700329T020000\r\n"
                               "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                               "END:DAYLIGHT\r\n"
                               "BEGIN:STANDARD\r\n"
                               "TZOFFSETFROM:+0200\r\n"
                               "TZOFFSETTO:+0100\r\n"
                               "TZNAME:CET\r\n"
                               "DTSTART:19701025T030000\r\n"
                               "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                               "END:STANDARD\r\n"
                               "END:VTIMEZONE\r\n"
                               "BEGIN:VEVENT\r\n"
                               "DTSTART;TZID=Europe/Berlin:20240325T103000\r\n"
                               "DTEND;TZID=Europe/Berlin:20240325T104500\r\n"
                               "RRULE:FREQ=WEEKLY;WKST=MO;UNTIL=20240414T215959Z;BYDAY=TH,MO\r\n"
                               "EXDATE;TZID=Europe/Berlin:20240328T103000\r\n"
                               "DTSTAMP:20240320T120000Z\r\n"
                               "UID:3j2k1l0m9n8o7p6q5r4s3t2u1v@google.com\r\n"
                               "CREATED:20240320T115500Z\r\n"
                               "DESCRIPTION:\r\n"
                               "LAST-MODIFIED:20240320T115900Z\r\n"
                               "LOCATION:\r\n"
                               "SEQUENCE:0\r\n"
                               "STATUS:CONFIRMED\r\n"
                               "SUMMARY:Stand-up\r\n"
                               "TRANSP:OPAQUE\r\n"
                               "END:VEVENT\r\n"
                               "BEGIN:VEVENT\r\n"
                               "DTSTART;VALUE=DATE:20240401\r\n"
                               "DTEND;VALUE=DATE:20240402\r\n"
                               "DTSTAMP:20240320T120000Z\r\n"
                               "UID:0a1b2c3d4e5f@google.com\r\n"
                               "CREATED:20240320T115500Z\r\n"
                               "DESCRIPTION:\r\n"
                               "LAST-MODIFIED:20240320T115500Z\r\n"
                               "SEQUENCE:0\r\n"
                               "STATUS:CONFIRMED\r\n"
                               "SUMMARY:Easter Monday\r\n"
                               "TRANSP:TRANSPARENT\r\n"
                               "END:VEVENT\r\n"
                               "END:VCALENDAR\r\n";

} // namespace

// Runs each file under two user zones: the meetings must move with the zone, while all-day events
// keep the project's working hours in both. The DTSTART and RRULE lines inside VTIMEZONE must not
// turn into tasks.
TEST(ICalEventImport, FilesOfOtherProgramsImportWhole)
{
    struct FileCase
    {
        const char* label;
        const char* file;
        const char* userZone;
        QStringList tasks;
    };
    // The summary is folded before a blank. Unfolding removes the line break and one blank, and
    // the second blank remains as the space between "programme" and "and".
    const QString steering = QStringLiteral("Steering committee, review of the programme and its risks");
    // The Outlook rule gives 15, 22 and 29 January. The Google rule runs over Mondays and
    // Thursdays from 25 March without the excluded 28th; its UNTIL is 23:59:59 on 14 April in
    // Berlin, so 11 April is the last. Read in UTC, the stand-up is at 09:30 on 25 March and at
    // 08:30 from 1 April on, since it keeps to 10:30 in Berlin. On 1 April the all-day event at
    // 08:00 still sorts before it.
    const QList<FileCase> cases = {
        { "Outlook, read in Berlin", OutlookFile, "Europe/Berlin",
            { steering + " 2024-01-15 10:00 - 2024-01-15 11:30", steering + " 2024-01-22 10:00 - 2024-01-22 11:30",
                steering + " 2024-01-29 10:00 - 2024-01-29 11:30",
                "Company day off 2024-03-01 08:00 - 2024-03-01 17:00" } },
        { "Outlook, read in UTC", OutlookFile, "UTC",
            { steering + " 2024-01-15 09:00 - 2024-01-15 10:30", steering + " 2024-01-22 09:00 - 2024-01-22 10:30",
                steering + " 2024-01-29 09:00 - 2024-01-29 10:30",
                "Company day off 2024-03-01 08:00 - 2024-03-01 17:00" } },
        { "Google, read in Berlin", GoogleFile, "Europe/Berlin",
            { "Stand-up 2024-03-25 10:30 - 2024-03-25 10:45", "Easter Monday 2024-04-01 08:00 - 2024-04-01 17:00",
                "Stand-up 2024-04-01 10:30 - 2024-04-01 10:45", "Stand-up 2024-04-04 10:30 - 2024-04-04 10:45",
                "Stand-up 2024-04-08 10:30 - 2024-04-08 10:45", "Stand-up 2024-04-11 10:30 - 2024-04-11 10:45" } },
        { "Google, read in UTC", GoogleFile, "UTC",
            { "Stand-up 2024-03-25 09:30 - 2024-03-25 09:45", "Easter Monday 2024-04-01 08:00 - 2024-04-01 17:00",
                "Stand-up 2024-04-01 08:30 - 2024-04-01 08:45", "Stand-up 2024-04-04 08:30 - 2024-04-04 08:45",
                "Stand-up 2024-04-08 08:30 - 2024-04-08 08:45", "Stand-up 2024-04-11 08:30 - 2024-04-11 08:45" } },
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.label);
        UserTimeZoneScope zone(c.userZone);
        PLProject project;
        const auto imported = importIcs(project, QByteArray(c.file));
        ASSERT_TRUE(imported.read) << imported.error.localizedFailureReason().toStdString();
        EXPECT_EQ(taskLines(imported.tasks), c.tasks);
        for (const auto& task : imported.tasks) {
            EXPECT_EQ(task->constraintType(), PLConstraintType::MustStartOn);
            EXPECT_EQ(task->constraintDate(), task->start());
            // Names other than these two fall through to the all-day 480 minutes, so an event of
            // another length added to one of the files needs its own case here.
            EXPECT_EQ(task->duration(),
                task->name() == QLatin1String("Stand-up") ? 15 : (task->name() == steering ? 90 : 480));
        }
    }
}

// Files of a few daily rules, once found by fuzzing: a 1.2 kB file of ten rules over a century made 358,000
// tasks, files of 408 and 680 bytes about 100,000. A file makes tasks in proportion to its size, so each is
// refused whole and nothing is imported.
TEST(ICalEventImport, TheFuzzFindingsOfDailyRulesAreRefusedWhole)
{
    struct Finding
    {
        const char* file;
        const char* reason;
    };
    const Finding findings[] = {
        { "icalendar/ical-10-daily-rules-1kB-358k-tasks-2GB.ics", "more than 10000 tasks" },
        { "icalendar/ical-3-daily-rules-408B-99999-tasks-6s-675MB-16MB-export.ics", "more than 10000 tasks" },
        { "icalendar/ical-fuzzer-timeout-680B-97537-tasks-5.6s-616MB.ics", "more than 10000 tasks" },
        // Within the bound of tasks, but each of a century or of 25 years: every recalculation works through
        // each day of each task, so they took seconds each time.
        { "icalendar/ical-192B-9999-tasks-of-100-years.ics", "more than 4000000 days" },
        { "icalendar/ical-712B-9130-tasks-of-25-years.ics", "more than 4000000 days" },
    };
    for (const Finding& finding : findings) {
        SCOPED_TRACE(finding.file);
        const QByteArray file = fuzzFinding(QLatin1String(finding.file));
        ASSERT_FALSE(file.isEmpty());
        // Makes sure that the files are small enough for the lowest bound to apply. That is why
        // the reasons above can name 10000 as a fixed figure.
        EXPECT_EQ(PLICalParser::maximumTasksForFileSize(file.size()), PLICalParser::MinimumTasks);
        PLProject project;
        const auto imported = importIcs(project, file);
        EXPECT_FALSE(imported.read);
        EXPECT_TRUE(imported.tasks.isEmpty());
        EXPECT_TRUE(imported.error.localizedFailureReason().contains(QLatin1String(finding.reason)))
            << imported.error.localizedFailureReason().toStdString();
    }
    // The days the tasks span are bounded, not their length: a yearly event of a century still reads.
    PLProject project;
    // One century from 2025 is 36,524 days, so 100 such tasks span about 3.65 million days, just
    // under the bound of 4000000. At 110 occurrences the same event would be over it.
    const auto century = importIcs(project,
        icsEvents({ { "SUMMARY:Lease", "DTSTART;VALUE=DATE:20250101", "DTEND;VALUE=DATE:21250101",
            "RRULE:FREQ=YEARLY;COUNT=100" } }));
    EXPECT_TRUE(century.read) << century.error.localizedFailureReason().toStdString();
    EXPECT_EQ(century.tasks.size(), 100);
}

// The bound follows the file's size: a daily event over 27 years fits any file, and a larger file of events
// may make more, never more than a hundred thousand tasks.
TEST(ICalEventImport, TheMostTasksGrowWithTheFileUpToABound)
{
    // The bound is one task for every ten bytes, held between 10000 and 100000. 100000 bytes give
    // exactly the lower limit, 250000 give 25000, and 5000000 would give 500000 but are cut to the
    // upper limit.
    EXPECT_EQ(PLICalParser::maximumTasksForFileSize(0), 10000);
    EXPECT_EQ(PLICalParser::maximumTasksForFileSize(100000), 10000);
    EXPECT_EQ(PLICalParser::maximumTasksForFileSize(250000), 25000);
    EXPECT_EQ(PLICalParser::maximumTasksForFileSize(5000000), 100000);

    // Builds a file of one short event whose size hardly changes with count, so the number of
    // tasks can be moved across the bound while the file stays in the lowest range.
    const auto dailyFor = [](int count) {
        return icsEvents({ { "SUMMARY:Stand-up", "DTSTART:20250303T090000", "DTEND:20250303T091500",
            QStringLiteral("RRULE:FREQ=DAILY;COUNT=%1").arg(count) } });
    };
    PLProject project;
    // The bound is inclusive: 10000 tasks are accepted and one more is refused.
    const auto fits = importIcs(project, dailyFor(10000));
    EXPECT_TRUE(fits.read) << fits.error.localizedFailureReason().toStdString();
    EXPECT_EQ(fits.tasks.size(), 10000);
    EXPECT_FALSE(importIcs(project, dailyFor(10001)).read);
    // Padding makes the same rule a file large enough for it.
    const QByteArray padded = dailyFor(10001).replace(
        "END:VCALENDAR", QByteArray("X-PAD:") + QByteArray(100020, 'x') + "\r\nEND:VCALENDAR");
    // 10001 tasks need 10001 x 10 = 100010 bytes, and the padding alone brings 100020. It stands
    // in a property outside any event, so it adds to the size without changing the tasks.
    EXPECT_TRUE(importIcs(project, padded).read);
}
