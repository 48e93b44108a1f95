/*
 * Checks the iCalendar text that exportICalFileWithOptions writes, from the exact lines of an
 * empty calendar to files read back by loadICalTasks and by Python. Tests that look at single
 * properties pass the export through exportLines, which checks the line ends, and then lineValues,
 * which picks out the values of one property. Expected dates count from day 0 of at(), Monday 3
 * March 2025, and follow the user zone in force at the export, so a zone scope has to stand before
 * the export it is meant for.
 */
#include "ICalTestSupport.h"
#include "model/ProjectTestSupport.h"
#include "platform/PLIndexSet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// A task at fixed dates, scheduled by hand so the export sees exactly these values.
std::shared_ptr<PLTask> datedTask(
    PLProject& project, const QString& name, PLDateTime start, PLDateTime finish, PLDuration duration)
{
    auto task = appendTask(project, name);
    task->setTaskMode(PLTaskMode::Automatic);
    task->setStart(start);
    task->setFinish(finish);
    task->setDuration(duration);
    return task;
}

QStringList exportLines(PLProject& project, const QVariantMap& options)
{
    // The checks below are EXPECT because ASSERT can only stand in a function that returns void.
    const QString text = QString::fromUtf8(exportICalFileWithOptions(project, options));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(text.count(u'\n'), text.count(QStringLiteral("\r\n")));
    // The closing line break would give an empty last entry. Folded lines are not joined: a
    // continuation comes out as a line of its own.
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Returns what follows the prefix in each matching line, in file order. The prefix "DTSTART"
// leaves parameters in, as in ";VALUE=DATE:20250304", and so shows whether an event is timed or
// all-day; "DTSTART:" matches timed events only, since an all-day line goes on with a semicolon.
QStringList lineValues(const QStringList& lines, const QString& prefix)
{
    QStringList values;
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            values.append(line.mid(prefix.size()));
    }
    return values;
}

} // namespace

TEST(ICalExport, EmptyProjectWritesTheHeaderAndTheEnd)
{
    PLProject project;
    project.setTitle(QStringLiteral("Plan, Q1"));
    EXPECT_EQ(exportLines(project, {}),
        (QStringList { "BEGIN:VCALENDAR", "VERSION:2.0", "X-WR-CALNAME:Plan\\, Q1", "PRODID:-//Plenko//Plenko//EN",
            "END:VCALENDAR" }));
}

TEST(ICalExport, EventKindsFollowTheDuration)
{
    PLProject project;
    // A PLDateTime counts minutes, so this task ends at 15:59, and its 479 minutes stay one short
    // of the 480 that make the next task an all-day event.
    datedTask(project, QStringLiteral("Short"), at(0, 8), at(0, 16) - 1, 479);
    datedTask(project, QStringLiteral("Day"), at(1, 8), at(1, 17), 480);
    const QStringList automatic = exportLines(project, {});
    EXPECT_EQ(lineValues(automatic, QStringLiteral("DTSTART")),
        (QStringList { ":20250303T080000Z", ";VALUE=DATE:20250304" }));
    // An all-day end is exclusive: a one-day task ends on the next day.
    EXPECT_EQ(
        lineValues(automatic, QStringLiteral("DTEND")), (QStringList { ":20250303T155900Z", ";VALUE=DATE:20250305" }));
    // The value 1 makes both events timed and 2 makes both all-day, whatever their durations. With
    // 2 the short task of 3 March ends, exclusively, on 4 March.
    const QStringList timed = exportLines(project, { { PLExportOptionICalTasks, 1 } });
    EXPECT_EQ(lineValues(timed, QStringLiteral("DTSTART")), (QStringList { ":20250303T080000Z", ":20250304T080000Z" }));
    const QStringList allDay = exportLines(project, { { PLExportOptionICalTasks, 2 } });
    EXPECT_EQ(lineValues(allDay, QStringLiteral("DTEND;VALUE=DATE:")), (QStringList { "20250304", "20250305" }));

    // Times are instants in UTC, whatever the user's zone: no TZID, which would need a VTIMEZONE.
    UserTimeZoneScope zone("Europe/Berlin");
    // Berlin is one hour ahead of UTC in early March, so the 08:00 start is written as 07:00. The
    // prefixes with a colon leave out the all-day event.
    const QStringList berlin = exportLines(project, {});
    EXPECT_EQ(lineValues(berlin, QStringLiteral("DTSTART:")), QStringList { "20250303T070000Z" });
    EXPECT_EQ(lineValues(berlin, QStringLiteral("DTEND:")), QStringList { "20250303T145900Z" });
    EXPECT_TRUE(lineValues(berlin, QStringLiteral("DTSTART;TZID")).isEmpty());
}

TEST(ICalExport, EveryEventIsStamped)
{
    PLProject project;
    datedTask(project, QStringLiteral("One"), at(0, 8), at(0, 10), 120);
    datedTask(project, QStringLiteral("Two"), at(1, 8), at(1, 17), 480);
    const QStringList lines = exportLines(project, {});
    const QStringList stamps = lineValues(lines, QStringLiteral("DTSTAMP:"));
    EXPECT_EQ(stamps.size(), lines.count(QStringLiteral("BEGIN:VEVENT")));
    // Without this number an export with no events would pass, with zero on both sides above.
    EXPECT_EQ(stamps.size(), 2);
    const QRegularExpression utc(QStringLiteral("^\\d{8}T\\d{6}Z$"));
    for (const QString& stamp : stamps)
        EXPECT_TRUE(utc.match(stamp).hasMatch()) << stamp.toStdString();
}

TEST(ICalExport, ChoosesTheTasksOfTheOptions)
{
    PLProject project;
    auto summary = appendTask(project, QStringLiteral("Phase"));
    appendTask(project, QStringLiteral("A"), summary.get());
    appendTask(project, QStringLiteral("B"), summary.get());
    auto blank = appendTask(project, QString());
    appendTask(project, QStringLiteral("C"));
    auto worker = appendResource(project, QStringLiteral("Ann"), PLResourceType::Work);
    rebuildProject(project);
    // Index 0 of tasks() is none of the tasks appended here: Phase is 1, A 2, B 3, the blank row 4
    // and C 5. So Ann works on B.
    project.assignResourcesToTasks({ QStringLiteral("Ann") }, { project.tasks()[3] });
    rebuildProject(project);
    ASSERT_TRUE(blank->isNull());
    const auto names = [&](const QVariantMap& options) {
        return lineValues(exportLines(project, options), QStringLiteral("SUMMARY:"));
    };
    // The summary task and the blank row are left out.
    EXPECT_EQ(names({}), (QStringList { "A", "B", "C" }));
    // The option holds a resource's index: 0 is Ann, while 7 matches no resource and filters
    // nothing.
    EXPECT_EQ(names({ { PLExportOptionICalResources, 0 } }), QStringList { "B" });
    EXPECT_EQ(names({ { PLExportOptionICalResources, 7 } }), (QStringList { "A", "B", "C" }));
    const int64_t rowOfC = project.rowForTask(project.tasks()[5].get());
    // A negative row would become a huge index in the cast to uint64_t below.
    ASSERT_GE(rowOfC, 0);
    EXPECT_EQ(names({ { PLExportOptionExportType, 3 },
                  { PLExportOptionSelectedEntries, QVariant::fromValue(PLIndexSet { uint64_t(rowOfC) }) } }),
        QStringList { "C" });
    // An empty selection falls back to the whole project instead of exporting nothing.
    EXPECT_EQ(names({ { PLExportOptionExportType, 3 },
                  { PLExportOptionSelectedEntries, QVariant::fromValue(PLIndexSet()) } }),
        (QStringList { "A", "B", "C" }));
    // Collapsing Phase hides A and B. Export type 1 then gives C alone, while an export without
    // options still takes the hidden tasks.
    project.collapseTasks({ summary });
    EXPECT_EQ(names({ { PLExportOptionExportType, 1 } }), QStringList { "C" });
    EXPECT_EQ(names({}), (QStringList { "A", "B", "C" }));
}

TEST(ICalExport, NamesAreEscapedAndLongLinesFolded)
{
    PLProject project;
    // Each of the 80 accented letters takes two bytes in UTF-8, so folding has to count bytes, not
    // characters. The line feed before BEGIN:VEVENT would open a second event if it were written
    // unescaped.
    const QString name = QStringLiteral("Meeting, Room 5; back\\slash\nBEGIN:VEVENT ") + QString(80, u'\u00e9');
    datedTask(project, name, at(0, 8), at(0, 10), 120);
    const QByteArray data = exportICalFileWithOptions(project, {});
    // A line may have 75 bytes without its break; splitting at the line feed leaves the carriage
    // return on, which makes 76.
    for (const QByteArray& line : data.split('\n'))
        EXPECT_LE(line.size(), 76);
    EXPECT_EQ(data.count("\r\nBEGIN:VEVENT\r\n"), 1);
    QList<std::shared_ptr<PLTask>> tasks;
    PLError error;
    ASSERT_TRUE(loadICalTasks(project, data, tasks, &error));
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0]->name(), name);
}

TEST(ICalExport, OurImportReadsOurExportBack)
{
    // Tokyo is nine hours ahead of UTC, so the 09:00 start is written as midnight UTC and must
    // still come back as a timed task at 09:00.
    for (const QByteArray& zone : { QByteArray("UTC"), QByteArray("Asia/Tokyo") }) {
        SCOPED_TRACE(zone.constData());
        UserTimeZoneScope userZone(zone);
        PLProject project;
        datedTask(project, QStringLiteral("Short"), at(0, 9), at(0, 11), 120);
        // All-day events carry dates without times, so the import has to arrive at 08:00, 17:00
        // and the working minutes by itself.
        datedTask(project, QStringLiteral("One day"), at(1, 8), at(1, 17), 480);
        datedTask(project, QStringLiteral("Two days"), at(2, 8), at(3, 17), 960);
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        ASSERT_TRUE(loadICalTasks(project, exportICalFileWithOptions(project, {}), tasks, &error));
        ASSERT_EQ(tasks.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const PLTask& original = *project.tasks()[i + 1];
            EXPECT_EQ(tasks[i]->name(), original.name());
            EXPECT_EQ(icsShown(tasks[i]->start()), icsShown(original.start()));
            EXPECT_EQ(icsShown(tasks[i]->finish()), icsShown(original.finish()));
            EXPECT_EQ(tasks[i]->duration(), original.duration());
        }
    }
}

// Python's icalendar package is the independent reader of the written file.
TEST(ICalExport, AnIndependentReaderReadsTheEvents)
{
    const QString python = pythonWithModule(QStringLiteral("icalendar"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3-icalendar is not installed (scripts/install-deps installs it).";
    UserTimeZoneScope userZone("Europe/Berlin");
    PLProject project;
    const QString awkward = QStringLiteral("Review, budget; 50\\50\nsecond line ") + QString(70, u'x');
    datedTask(project, awkward, at(0, 9), at(0, 11), 120);
    datedTask(project, QStringLiteral("Workshop"), at(1, 8), at(2, 17), 960);
    // 10 July: summer time in Berlin.
    datedTask(project, QStringLiteral("Summer"), at(129, 13), at(129, 15), 120);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("plan.ics"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(exportICalFileWithOptions(project, {}));
    // Closing flushes the buffered bytes to disk before Python opens the file.
    file.close();
    // Every zone a time names must be UTC or have its VTIMEZONE in the file; times are compared in UTC.
    const QString script = QStringLiteral(
        "import icalendar, json, sys, datetime\n"
        "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "zones = set(str(z['TZID']) for z in cal.walk('VTIMEZONE'))\n"
        "def shown(e, name):\n"
        "    p = e[name]\n"
        "    tzid = p.params.get('TZID')\n"
        "    assert tzid is None or tzid in zones, 'no VTIMEZONE for ' + tzid\n"
        "    v = p.dt\n"
        "    if isinstance(v, datetime.datetime):\n"
        "        assert v.tzinfo is not None, 'floating time'\n"
        "        v = v.astimezone(datetime.timezone.utc)\n"
        "    return v.isoformat()\n"
        "out = []\n"
        "for e in cal.walk('VEVENT'):\n"
        "    out.append({'uid': str(e['UID']), 'summary': str(e['SUMMARY']), 'start': shown(e, 'DTSTART'),\n"
        "                'end': shown(e, 'DTEND'), 'stamped': 'DTSTAMP' in e})\n"
        "print(json.dumps(out))\n");
    QProcess process;
    process.start(python, { QStringLiteral("-c"), script, path });
    // This is also false when the interpreter cannot start. A failed assert in the script gives a
    // non-zero exit code and a traceback on stderr, which the next check prints.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QJsonArray events = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    // Output that is not JSON gives an empty array and fails here, before the events are indexed.
    ASSERT_EQ(events.size(), 3);
    const QJsonObject timed = events[0].toObject();
    EXPECT_EQ(timed[QStringLiteral("uid")].toString(), project.tasks()[1]->guid());
    EXPECT_EQ(timed[QStringLiteral("summary")].toString(), awkward);
    EXPECT_EQ(timed[QStringLiteral("start")].toString(), QStringLiteral("2025-03-03T08:00:00+00:00"));
    EXPECT_EQ(timed[QStringLiteral("end")].toString(), QStringLiteral("2025-03-03T10:00:00+00:00"));
    const QJsonObject allDay = events[1].toObject();
    EXPECT_EQ(allDay[QStringLiteral("uid")].toString(), project.tasks()[2]->guid());
    EXPECT_EQ(allDay[QStringLiteral("summary")].toString(), QStringLiteral("Workshop"));
    // Python gives a bare date only for a date value, so this also proves the event all-day. The
    // workshop fills 4 and 5 March and ends, exclusively, on the 6th.
    EXPECT_EQ(allDay[QStringLiteral("start")].toString(), QStringLiteral("2025-03-04"));
    EXPECT_EQ(allDay[QStringLiteral("end")].toString(), QStringLiteral("2025-03-06"));
    const QJsonObject summer = events[2].toObject();
    // The offset must be that of the event's own day: 13:00 is 11:00 UTC in summer, where the
    // winter offset would give 12:00.
    EXPECT_EQ(summer[QStringLiteral("start")].toString(), QStringLiteral("2025-07-10T11:00:00+00:00"));
    EXPECT_EQ(summer[QStringLiteral("end")].toString(), QStringLiteral("2025-07-10T13:00:00+00:00"));
    for (const QJsonValue& event : events)
        EXPECT_TRUE(event.toObject()[QStringLiteral("stamped")].toBool());
}
