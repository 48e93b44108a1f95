/*
 * Shares a small plan with calendar stores and checks both sides: the events in the store and the
 * identifiers left in the project. Each share turns an option into a job, generates the events
 * into a store and applies the outcome to the project. The identifiers written back then are the
 * state that repeated shares rest on, since they let a later run update, replace or delete events
 * instead of adding more. Most tests use a store in memory; the last two also look at the files of
 * a folder store.
 */
#include "ICalTestSupport.h"
#include "exchange/PLFolderCalendarStore.h"
#include "exchange/PLICalendarText.h"
#include "exchange/PLShareEventsGeneration.h"
#include "model/ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLShareAppointmentsOptions.h"
#include "model/resources/PLResource.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLMemoryCalendarStore.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// A store whose commit fails, as a full disk or a refused server does.
class FailingCommitStore : public PLMemoryCalendarStore
{
public:
    // Only the commit is replaced, so events are added as in the memory store and the failure
    // comes at the very end of a run. The message is written only if the caller passed a place for
    // it.
    bool commit(QString* error) override
    {
        if (error)
            *error = QStringLiteral("the server refused");
        return false;
    }
};

/// The plan: a summary with two tasks, a blank row and a top-level task; Ann works on A and C, Bob on B, a cost
/// resource on C.
class SharePlan : public testing::Test
{
protected:
    // Resources are assigned by name, so they have to be in the project before the assignments are
    // made.
    void SetUp() override
    {
        project.setTitle(QStringLiteral("Plan"));
        phase = appendTask(project, QStringLiteral("Phase"));
        a = appendTask(project, QStringLiteral("A"), phase.get());
        b = appendTask(project, QStringLiteral("B"), phase.get());
        // An empty name makes the blank row; the assertion below confirms it, since the tests
        // count on such a row getting no event.
        blank = appendTask(project, QString());
        c = appendTask(project, QStringLiteral("C"));
        appendResource(project, QStringLiteral("Ann"), PLResourceType::Work);
        appendResource(project, QStringLiteral("Bob"), PLResourceType::Work);
        appendResource(project, QStringLiteral("Travel"), PLResourceType::Cost);
        rebuildProject(project);
        project.assignResourcesToTasks({ QStringLiteral("Ann") }, { a, c });
        project.assignResourcesToTasks({ QStringLiteral("Bob") }, { b });
        project.assignResourcesToTasks({ QStringLiteral("Travel") }, { c });
        rebuildProject(project);
        ASSERT_TRUE(blank->isNull());
        // The identifier is set here rather than by the store, so tests can use it as the key for
        // events and for the identifiers kept on tasks.
        work.identifier = QStringLiteral("work-calendar");
        work.title = QStringLiteral("Work");
        work.account = QStringLiteral("Local");
        store.addCalendar(work);
    }

    // Offers every task, the summary and the blank row too, and leaves it to the generation to
    // pass those over. Without a calendar it looks for one with the project's title: before the
    // first automatic share there is none and the option's calendar stays empty, afterwards the
    // one made is found.
    PLGenerateEventsOption taskOption(std::optional<PLCalendarStoreCalendar> calendar)
    {
        PLGenerateEventsOption option;
        // The list comes from the fixture's own store even when the share goes into another one,
        // as in the tests with a folder.
        option.calendars() = store.eventCalendars();
        for (const auto& task : project.tasks())
            option.entries().append(std::shared_ptr<PLEntry>(task));
        option.setCalendar(calendar ? calendar : calendarTitled(option.calendars(), project.title()));
        return option;
    }

    // Unlike taskOption, this does no lookup by title: an empty calendar stays empty, which asks
    // for one calendar per resource.
    PLGenerateEventsOption resourceOption(std::optional<PLCalendarStoreCalendar> calendar)
    {
        PLGenerateEventsOption option;
        option.calendars() = store.eventCalendars();
        option.setEntryType(PLGenerateEventsOption::Resources);
        for (const auto& resource : project.resourcesSortedByName())
            option.entries().append(std::shared_ptr<PLEntry>(resource));
        option.setCalendar(std::move(calendar));
        return option;
    }

    // Runs the steps of a share in their order. The outcome is applied even after a cancelled or
    // failed run, so the tests also cover that applying such an outcome leaves the project's
    // identifiers alone. The flag is set before the run starts, so a cancelled share is cancelled
    // from the outset.
    PLShareEventsOutcome share(PLCalendarStore& into, const PLGenerateEventsOption& option, bool cancel = false)
    {
        const std::atomic<bool> cancelled { cancel };
        PLShareEventsOutcome outcome = generateEvents(into, shareEventsJob(project, option), cancelled);
        applyShareEventsOutcome(project, outcome);
        return outcome;
    }

    // Looks 60 days beyond the project on both sides, so an all-day event that reaches past the
    // first or last working hour is still found.
    QList<PLCalendarStoreEvent> eventsOf(const PLCalendarStore& in, const QString& calendar) const
    {
        return in.events({ calendar }, nsDateFromDateTime(project.startDate() - 60 * PLMinutesPerDay),
            nsDateFromDateTime(project.finishDate() + 60 * PLMinutesPerDay));
    }

    // Sorted, so the order in the store does not matter, but duplicates stay: an event written
    // twice would show as a second "A".
    QStringList titlesIn(const QString& calendar) const
    {
        QStringList titles;
        for (const auto& event : eventsOf(store, calendar))
            titles.append(event.title);
        titles.sort();
        return titles;
    }

    PLProject project;
    PLMemoryCalendarStore store;
    PLCalendarStoreCalendar work;
    std::shared_ptr<PLTask> phase, a, b, blank, c;
};

} // namespace

TEST_F(SharePlan, SharingTasksTwiceUpdatesOneEventPerTask)
{
    const PLShareEventsOutcome first = share(store, taskOption(work));
    EXPECT_TRUE(first.completed);
    EXPECT_TRUE(first.errors.isEmpty());
    // Five rows give three events: the summary and the blank row get none.
    EXPECT_EQ(titlesIn(work.identifier), (QStringList { "A", "B", "C" }));
    // A task keeps a list of event identifiers for each calendar. A missing key or an empty list
    // both give an empty string here, which the assertion catches.
    const QString eventOfA = a->iCalIdentifiers().value(work.identifier).value(0);
    ASSERT_FALSE(eventOfA.isEmpty());
    EXPECT_TRUE(phase->iCalIdentifiers().isEmpty());
    EXPECT_TRUE(blank->iCalIdentifiers().isEmpty());

    // The new name and title pattern make an updated event look different from one that was merely
    // left alone.
    a->setName(QStringLiteral("A, renamed"));
    // The pieces are joined into one title: for A the task's name, " (", the parent's name and
    // ")". C has no parent task, and the project's title takes that place, giving "C (Plan)".
    project.shareAppointmentOptions()->titleFields() = { QStringLiteral("%1%PLTaskName"), QStringLiteral("%3% ("),
        QStringLiteral("%2%PLTaskName"), QStringLiteral("%3%)") };
    share(store, taskOption(work));
    EXPECT_EQ(titlesIn(work.identifier), (QStringList { "A, renamed (Phase)", "B (Phase)", "C (Plan)" }));
    // The same single identifier shows that the event was changed in place, not deleted and made
    // anew.
    EXPECT_EQ(a->iCalIdentifiers().value(work.identifier), QStringList { eventOfA });
    const auto event = store.eventWithIdentifier(eventOfA);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->start, nsDateFromDateTime(a->start()));
    EXPECT_EQ(a->iCalIdentifier(), QString());
}

TEST_F(SharePlan, TheAutomaticCalendarIsTheProjectsTitleMadeOnceAndFoundAgain)
{
    share(store, taskOption(std::nullopt));
    const auto made = calendarTitled(store.eventCalendars(), QStringLiteral("Plan"));
    ASSERT_TRUE(made.has_value());
    // The new calendar goes into the account of the one already there.
    EXPECT_EQ(made->account, work.account);
    EXPECT_EQ(titlesIn(made->identifier), (QStringList { "A", "B", "C" }));

    const PLGenerateEventsOption again = taskOption(std::nullopt);
    ASSERT_TRUE(again.calendar().has_value());
    EXPECT_EQ(again.calendar()->identifier, made->identifier);
    share(store, again);
    // The two are the work calendar and "Plan"; a third would mean that the second share made its
    // own again.
    EXPECT_EQ(store.eventCalendars().size(), 2);
    EXPECT_EQ(titlesIn(made->identifier), (QStringList { "A", "B", "C" }));
}

TEST_F(SharePlan, ADeletedTasksEventGoesAtTheNextShare)
{
    share(store, taskOption(work));
    // Noted before the removal, to be compared with what the project takes over from the task.
    const QString eventOfB = b->iCalIdentifiers().value(work.identifier).value(0);
    project.removeTasksAtIndexes(PLIndexSet { uint64_t(project.tasks().indexOf(b)) });
    // Removing the task does not reach the store. The identifier waits in the project, under its
    // calendar, until the next share into that calendar deletes the event.
    EXPECT_EQ(project.iCalIdentifiersToDelete().value(work.identifier), QStringList { eventOfB });
    share(store, taskOption(work));
    EXPECT_EQ(titlesIn(work.identifier), (QStringList { "A", "C" }));
    EXPECT_FALSE(store.eventWithIdentifier(eventOfB).has_value());
    EXPECT_FALSE(project.iCalIdentifiersToDelete().contains(work.identifier));
}

TEST_F(SharePlan, CancelledOrUncommittedRunsLeaveTheIdentifiersAsTheyWere)
{
    share(store, taskOption(work));
    const QMap<QString, QStringList> before = a->iCalIdentifiers();
    // Changes the title an update would write, so a run that got through would show in the store.
    a->setName(QStringLiteral("Changed"));

    // Asks for the automatic calendar, so that a run that ignored the cancelling would leave a
    // calendar "Plan" behind.
    const PLShareEventsOutcome cancelled = share(store, taskOption(std::nullopt), true);
    EXPECT_FALSE(cancelled.completed);
    EXPECT_EQ(a->iCalIdentifiers(), before);
    EXPECT_FALSE(calendarTitled(store.eventCalendars(), QStringLiteral("Plan")).has_value());

    // This store has the same calendar but no events, so the identifiers the tasks hold lead to
    // nothing in it. Whatever the run creates here must not replace them, because the commit
    // fails.
    FailingCommitStore failing;
    failing.addCalendar(work);
    const PLShareEventsOutcome failed = share(failing, taskOption(work));
    // Completed means only that the run reached its end; whether the store took the events is told
    // by the errors, so both have to be looked at.
    EXPECT_TRUE(failed.completed);
    EXPECT_EQ(failed.errors, QStringList { "the server refused" });
    EXPECT_EQ(a->iCalIdentifiers(), before);
    EXPECT_TRUE(b->iCalIdentifiers().value(work.identifier).size() == 1);
    EXPECT_EQ(titlesIn(work.identifier), (QStringList { "A", "B", "C" }));
}

TEST_F(SharePlan, ResourcesGetTheirOwnCalendarsFoundAgainByTitle)
{
    auto ann = project.resources()[0];
    const PLShareEventsOutcome first = share(store, resourceOption(std::nullopt));
    EXPECT_TRUE(first.completed);
    const auto annCalendar = calendarTitled(store.eventCalendars(), QStringLiteral("Plan | Ann"));
    const auto bobCalendar = calendarTitled(store.eventCalendars(), QStringLiteral("Plan | Bob"));
    ASSERT_TRUE(annCalendar && bobCalendar);
    // A cost resource gets no calendar, although it is assigned to C.
    EXPECT_FALSE(calendarTitled(store.eventCalendars(), QStringLiteral("Plan | Travel")).has_value());
    EXPECT_EQ(ann->iCalIdentifier(), annCalendar->identifier);
    const int annEvents = int(eventsOf(store, annCalendar->identifier).size());
    // Ann works on A and C, so there are at least two events. It is a lower bound because an
    // assignment keeps a list of events and may have more than one.
    EXPECT_GE(annEvents, 2);
    EXPECT_EQ(titlesIn(bobCalendar->identifier).value(0), QStringLiteral("B"));
    // When resources are shared, the event identifiers sit on the assignments, while the resource
    // itself holds its calendar's identifier.
    for (const auto& assignment : ann->assignments())
        EXPECT_FALSE(assignment->iCalIdentifiers().value(annCalendar->identifier).isEmpty());

    // The stored calendar identifier lost (it is not saved with the document): the title finds it again, and
    // the assignments' old events are replaced.
    ann->setICalIdentifier(QString());
    share(store, resourceOption(std::nullopt));
    // The work calendar, Ann's and Bob's: losing the stored identifier must not lead to a fourth.
    EXPECT_EQ(store.eventCalendars().size(), 3);
    EXPECT_EQ(ann->iCalIdentifier(), annCalendar->identifier);
    EXPECT_EQ(int(eventsOf(store, annCalendar->identifier).size()), annEvents);
}

TEST_F(SharePlan, ResourcesIntoAChosenCalendarReplaceTheirEventsAndLoseRemovedAssignments)
{
    auto ann = project.resources()[0];
    share(store, resourceOption(work));
    // The number of events is measured rather than fixed, and the later counts are compared with
    // it; zero would make those comparisons prove nothing.
    const int shared = int(eventsOf(store, work.identifier).size());
    ASSERT_GT(shared, 0);
    share(store, resourceOption(work));
    EXPECT_EQ(int(eventsOf(store, work.identifier).size()), shared) << "a second share replaces, never adds";
    EXPECT_EQ(store.eventCalendars().size(), 1) << "no own calendars with a chosen one";

    // The assignment's events are noted before it is removed, so that exactly these can be looked
    // for afterwards.
    const auto leaving = ann->assignments().first();
    const QStringList itsEvents = leaving->iCalIdentifiers().value(work.identifier);
    ASSERT_FALSE(itsEvents.isEmpty());
    project.removeAssignment(leaving);
    share(store, resourceOption(work));
    EXPECT_EQ(int(eventsOf(store, work.identifier).size()), shared - int(itsEvents.size()));
    for (const QString& identifier : itsEvents)
        EXPECT_FALSE(store.eventWithIdentifier(identifier).has_value());
    EXPECT_FALSE(project.iCalIdentifiersToDelete().contains(work.identifier));
}

TEST_F(SharePlan, ClearingAChosenCalendarRemovesItsOtherEvents)
{
    // This event belongs to no task, so an ordinary share has no identifier for it and leaves it
    // where it is.
    PLCalendarStoreEvent foreign = store.newEvent(work.identifier);
    foreign.title = QStringLiteral("Dentist");
    // Two to three hours after the project starts, counted in minutes, which puts it inside the
    // span that eventsOf looks at.
    foreign.start = nsDateFromDateTime(project.startDate() + 2 * 60);
    foreign.end = nsDateFromDateTime(project.startDate() + 3 * 60);
    store.addEvent(foreign);
    PLGenerateEventsOption option = taskOption(work);
    share(store, option);
    EXPECT_EQ(titlesIn(work.identifier), (QStringList { "A", "B", "C", "Dentist" }));
    option.setClearCalendar(true);
    share(store, option);
    EXPECT_EQ(titlesIn(work.identifier), (QStringList { "A", "B", "C" }));
}

TEST_F(SharePlan, NotesAndAllDayEventsFollowTheChoices)
{
    a->setNotes(QStringLiteral("Bring the plans"));
    PLGenerateEventsOption option = taskOption(work);
    option.setEventType(PLGenerateEventsOption::AllDay);
    share(store, option);
    auto event = store.eventWithIdentifier(a->iCalIdentifiers().value(work.identifier).value(0));
    ASSERT_TRUE(event.has_value());
    EXPECT_TRUE(event->allDay);
    // The task has notes, but they go into the event only when the option asks for them.
    EXPECT_EQ(event->notes, QString());
    EXPECT_EQ(event->start, nsDateFromDateTime(startOfDay(a->start())));
    // The end is the midnight after the last day: a task that runs from 08:00 to 17:00 on one day
    // gives an event from 00:00 that day to 00:00 the next.
    EXPECT_EQ(event->end, nsDateFromDateTime(startOfDay(a->finish()) + PLMinutesPerDay));

    option.setEventType(PLGenerateEventsOption::Standard);
    option.setIncludeNotes(true);
    share(store, option);
    // Fetched again, because the optional from before still holds the event as it was then.
    event = store.eventWithIdentifier(a->iCalIdentifiers().value(work.identifier).value(0));
    ASSERT_TRUE(event.has_value());
    EXPECT_FALSE(event->allDay);
    EXPECT_EQ(event->notes, QStringLiteral("Bring the plans"));
    EXPECT_EQ(event->end, nsDateFromDateTime(a->finish()));
}

// The folder store's files, read by Python's icalendar package: every event stamped, its times instants in
// UTC at the tasks' dates.
TEST_F(SharePlan, TheFolderStoresFilesAreReadByAnIndependentReader)
{
    // Berlin is one or two hours ahead of UTC, so times written as local time under a UTC mark
    // would not match: 08:00 in winter has to appear as 07:00.
    UserTimeZoneScope zone("Europe/Berlin");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PLFolderCalendarStore files(folder.path());
    bool granted = false;
    // The answer is checked straight after the call, so the test counts on the store answering
    // before requestAccess returns.
    files.requestAccess([&granted](bool answer, const QString&) { granted = answer; });
    ASSERT_TRUE(granted);
    const PLShareEventsOutcome outcome = share(files, taskOption(std::nullopt));
    ASSERT_TRUE(outcome.completed);
    ASSERT_TRUE(outcome.errors.isEmpty()) << outcome.errors.join(u'\n').toStdString();
    // A second store over the same folder has to find the calendar from what is on disk.
    PLFolderCalendarStore reread(folder.path());
    reread.requestAccess([](bool, const QString&) {});
    const auto calendar = calendarTitled(reread.eventCalendars(), QStringLiteral("Plan"));
    ASSERT_TRUE(calendar.has_value());

    const QString python = pythonWithModule(QStringLiteral("icalendar"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3-icalendar is not installed (scripts/install-deps installs it).";
    // Reads the .ics files one folder below the given one and prints a sorted JSON list of "title
    // start end". A failed assertion in the script ends Python with a nonzero exit code and names
    // the file in the error output.
    const QString script
        = QStringLiteral("import icalendar, json, sys, glob, os, datetime\n"
                         "out = []\n"
                         "for path in sorted(glob.glob(os.path.join(sys.argv[1], '*', '*.ics'))):\n"
                         "    cal = icalendar.Calendar.from_ical(open(path, 'rb').read())\n"
                         "    for e in cal.walk('VEVENT'):\n"
                         "        s, f = e['DTSTART'].dt, e['DTEND'].dt\n"
                         "        assert s.tzinfo == datetime.timezone.utc or str(s.tzinfo) == 'UTC', path\n"
                         "        assert 'DTSTAMP' in e, path\n"
                         "        out.append(' '.join([str(e['SUMMARY']), s.strftime('%Y-%m-%d %H:%M'),\n"
                         "                             f.strftime('%Y-%m-%d %H:%M')]))\n"
                         "print(json.dumps(sorted(out)))\n");
    QProcess process;
    // With -c the script's own place in sys.argv is taken by "-c", so the folder arrives as
    // sys.argv[1].
    process.start(python, { QStringLiteral("-c"), script, folder.path() });
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QJsonArray events = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    QVariantList expected;
    // A, B, C is already the sorted order, so the list compares directly with the script's.
    for (const PLTask* task : { a.get(), b.get(), c.get() }) {
        const auto utc = [](PLDateTime t) {
            return icsShown(convertedWallClock(t, QTimeZone("Europe/Berlin"), QTimeZone::utc()));
        };
        expected.append(QStringList { task->name(), utc(task->start()), utc(task->finish()) }.join(u' '));
    }
    EXPECT_EQ(events.toVariantList(), expected);
}

// When a share is done it says how many events it wrote and into which calendar, with the folder where the
// calendar's files are; a share with nothing to write says that.
TEST_F(SharePlan, TheReportSaysHowManyEventsWentIntoWhichCalendarFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PLFolderCalendarStore files(folder.path());
    files.requestAccess([](bool, const QString&) {});
    // Takes the texts from the same string table as the report, so the test does not depend on
    // their wording or language.
    const auto text = [](const char* key) {
        return PLLocalizedString(QStringLiteral("PLShareAppointmentsSheetStrings"), QLatin1String(key));
    };
    const auto events
        = [&text](int count) { return count == 1 ? text("SharedOneEvent") : text("SharedEvents").arg(count); };

    const PLShareEventsReport tasks = shareEventsReport(share(files, taskOption(std::nullopt)), files);
    const auto plan = calendarTitled(files.eventCalendars(), QStringLiteral("Plan"));
    ASSERT_TRUE(plan.has_value());
    const QString planFolder = files.locationOfCalendar(plan->identifier);
    EXPECT_TRUE(planFolder.startsWith(folder.path()));
    // Each event has a file of its own, so counting files counts events.
    EXPECT_EQ(QDir(planFolder).entryList({ QStringLiteral("*.ics") }).size(), 3);
    EXPECT_EQ(tasks.text, text("SharedTitle").arg(events(3)));
    EXPECT_EQ(tasks.informative, text("SharedIntoCalendarFolder").arg(QStringLiteral("Plan"), events(3), planFolder));

    // Resources each into their own calendar: one line a calendar, with its own count.
    const PLShareEventsOutcome byResource = share(files, resourceOption(std::nullopt));
    // One line for Ann and one for Bob. Below, Bob's line is searched for among them, so the order
    // of the calendars does not matter.
    const PLShareEventsReport resources = shareEventsReport(byResource, files);
    const QStringList lines = resources.informative.split(u'\n');
    ASSERT_EQ(lines.size(), 2) << resources.informative.toStdString();
    const auto bob = calendarTitled(files.eventCalendars(), QStringLiteral("Plan | Bob"));
    ASSERT_TRUE(bob.has_value());
    const int bobEvents
        = int(QDir(files.locationOfCalendar(bob->identifier)).entryList({ QStringLiteral("*.ics") }).size());
    EXPECT_TRUE(lines.contains(
        text("SharedIntoCalendarFolder")
            .arg(QStringLiteral("Plan | Bob"), events(bobEvents), files.locationOfCalendar(bob->identifier))))
        << resources.informative.toStdString();

    // A store without folders names the calendar only; nothing written says so.
    const PLShareEventsReport memory = shareEventsReport(share(store, taskOption(work)), store);
    EXPECT_EQ(memory.informative, text("SharedIntoCalendar").arg(QStringLiteral("Work"), events(3)));
    PLGenerateEventsOption none = resourceOption(work);
    // No entries at all, which is how a share comes to have nothing to write.
    none.entries().clear();
    const PLShareEventsReport nothing = shareEventsReport(share(store, none), store);
    EXPECT_EQ(nothing.text, text("SharedNothing"));
    EXPECT_TRUE(nothing.informative.isEmpty());
}
