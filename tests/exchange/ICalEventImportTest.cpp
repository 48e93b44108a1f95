#include "ICalTestSupport.h"
#include "exchange/PLICalParser.h"

#include <gtest/gtest.h>

namespace {

struct ImportedTasks
{
    bool read = false;
    PLError error;
    QList<std::shared_ptr<PLTask>> tasks;
};

ImportedTasks importIcs(PLProject& project, const QByteArray& data)
{
    ImportedTasks result;
    result.read = loadICalTasks(project, data, result.tasks, &result.error);
    return result;
}

QStringList taskLines(const QList<std::shared_ptr<PLTask>>& tasks)
{
    QStringList lines;
    for (const auto& task : tasks)
        lines.append(QStringLiteral("%1 %2 - %3").arg(task->name(), icsShown(task->start()), icsShown(task->finish())));
    return lines;
}

} // namespace

TEST(ICalEventImport, AllDayEventBecomesAWorkingDayFixedToItsStart)
{
    PLProject project;
    const auto imported = importIcs(
        project, icsEvents({ { "SUMMARY:Offsite", "DTSTART;VALUE=DATE:20240105", "DTEND;VALUE=DATE:20240106" } }));
    ASSERT_TRUE(imported.read) << imported.error.localizedFailureReason().toStdString();
    ASSERT_EQ(imported.tasks.size(), 1);
    const PLTask& task = *imported.tasks[0];
    EXPECT_EQ(icsShown(task.start()), QStringLiteral("2024-01-05 08:00"));
    EXPECT_EQ(icsShown(task.finish()), QStringLiteral("2024-01-05 17:00"));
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

TEST(ICalEventImport, DurationLinesAndNestedComponents)
{
    PLProject project;
    const auto imported = importIcs(project,
        icsEvents({
            { "SUMMARY:Two days", "DTSTART:20240108T080000", "DURATION:P2D" },
            { "SUMMARY:Alarmed", "DTSTART:20240109T090000", "BEGIN:VALARM", "TRIGGER:-PT15M", "DURATION:PT45M",
                "END:VALARM" },
            { "SUMMARY:No end", "DTSTART:20240110T090000" },
            { "DTSTART:20240111T090000", "DTEND:20240111T100000" },
        }));
    ASSERT_TRUE(imported.read);
    EXPECT_EQ(taskLines(imported.tasks),
        (QStringList {
            "Two days 2024-01-08 08:00 - 2024-01-09 17:00", "Alarmed 2024-01-09 09:00 - 2024-01-09 09:45" }));
    EXPECT_EQ(imported.tasks[0]->duration(), 960);
}

TEST(ICalEventImport, CountGivesFurtherCopiesAndTheResultIsSortedByStart)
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
            "Weekly 2024-01-15 09:00 - 2024-01-15 10:00", "Weekly 2024-01-22 09:00 - 2024-01-22 10:00",
            "Weekly 2024-01-29 09:00 - 2024-01-29 10:00" }));
    for (const auto& task : imported.tasks) {
        EXPECT_EQ(task->taskMode(), PLTaskMode::Automatic);
        EXPECT_EQ(task->constraintType(), PLConstraintType::MustStartOn);
        EXPECT_EQ(task->constraintDate(), task->start());
    }
}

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
    const auto last = std::max_element(withinMonth.tasks.begin(), withinMonth.tasks.end(),
        [](const auto& a, const auto& b) { return a->start() < b->start(); });
    EXPECT_EQ(icsShown((*last)->start()), QStringLiteral("2025-01-20 09:00"));
    EXPECT_EQ(withinMonth.tasks.size(), 2 + 54);

    // Events spanning more than a year: the copies end at the latest end of the file.
    const auto spanning = importIcs(project,
        icsEvents({
            { "SUMMARY:Monthly", "DTSTART:20240108T090000", "DTEND:20240108T100000", "RRULE:FREQ=MONTHLY" },
            { "SUMMARY:Far", "DTSTART:20250301T090000", "DTEND:20250301T100000" },
        }));
    ASSERT_TRUE(spanning.read);
    EXPECT_EQ(spanning.tasks.size(), 2 + 13);
    EXPECT_EQ(icsShown(spanning.tasks.last()->start()), QStringLiteral("2025-03-01 09:00"));
}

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

TEST(ICalEventImport, RefusedFilesImportNothing)
{
    struct RefusedCase
    {
        const char* label;
        QByteArray data;
        const char* reason;
    };
    const QByteArray good = icsEvents({ { "SUMMARY:Kept?", "DTSTART:20240108T090000", "DTEND:20240108T100000" } });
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
            "36600" },
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.label);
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
