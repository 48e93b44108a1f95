/*
 * Checks the calendar stores through their common interface: saves and removals stay pending until
 * commit, and reset drops what is pending. One helper runs the same steps on the memory store and
 * on the folder store. The other tests look at the folder store's files, either by opening a new
 * store on the same folder or by reading the text directly. Access is requested from each store
 * before it is used, and event times are the user's clock readings held in QDateTime values marked
 * as UTC.
 */
#include "ICalTestSupport.h"
#include "exchange/PLFolderCalendarStore.h"
#include "platform/PLMemoryCalendarStore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The UTC mark is only a carrier that keeps Qt from shifting the hour. In the Berlin tests
// storeTime(2025, 7, 1, 9) means 9:00 on the user's clock, which the file holds as 07:00 UTC.
QDateTime storeTime(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

// Title and start go into one string, so a single list comparison checks which events came back,
// when they start and in what order.
QStringList eventTitles(const QList<PLCalendarStoreEvent>& events)
{
    QStringList titles;
    for (const auto& event : events)
        titles.append(event.title + u' ' + event.start.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    return titles;
}

/// The same uses of the store on each back end: a calendar and an event saved, seen, committed or reset.
void checkPendingAndCommitted(PLCalendarStore& store)
{
    // An ASSERT leaves only this helper, not the test that called it, so a failure with the first
    // store does not keep the second from being checked.
    bool granted = false;
    // The answer is read right after the call, so the stores under test must call back before
    // requestAccess returns.
    store.requestAccess([&](bool answer, const QString&) { granted = answer; });
    ASSERT_TRUE(granted);
    PLCalendarStoreCalendar calendar = store.newCalendar(QStringLiteral("Plan | Ann"), QStringLiteral("Local"));
    QString error;
    ASSERT_TRUE(store.saveCalendar(calendar, &error)) << error.toStdString();
    PLCalendarStoreEvent event = store.newEvent(calendar.identifier);
    event.title = QStringLiteral("Design, part 1");
    event.start = storeTime(2025, 3, 3, 8);
    event.end = storeTime(2025, 3, 3, 12);
    ASSERT_TRUE(store.saveEvent(event, PLCalendarStoreSpan::ThisEvent, &error));
    EXPECT_EQ(store.defaultCalendarForNewEvents()->account, QStringLiteral("Local"));
    EXPECT_TRUE(store.eventWithIdentifier(event.identifier).has_value());
    // Nothing has been committed yet, so the reset takes back the calendar as well as its event.
    store.reset();
    EXPECT_FALSE(store.eventWithIdentifier(event.identifier).has_value());
    EXPECT_FALSE(store.calendarWithIdentifier(calendar.identifier).has_value());

    // The same two values are saved again with their old identifiers. This time commit comes
    // before reset, so they must survive it.
    ASSERT_TRUE(store.saveCalendar(calendar, &error));
    ASSERT_TRUE(store.saveEvent(event, PLCalendarStoreSpan::ThisEvent, &error));
    ASSERT_TRUE(store.commit(&error)) << error.toStdString();
    store.reset();
    EXPECT_EQ(store.eventWithIdentifier(event.identifier)->title, event.title);
    EXPECT_EQ(eventTitles(store.events({ calendar.identifier }, storeTime(2025, 3, 1), storeTime(2025, 3, 8))),
        QStringList { "Design, part 1 2025-03-03 08:00" });
    // The event ended on 3 March at 12:00, before this range begins.
    EXPECT_TRUE(store.events({ calendar.identifier }, storeTime(2025, 3, 4), storeTime(2025, 3, 8)).isEmpty());
    // A removal is pending like a save: the event is gone from lookups at once, and the reset
    // below brings it back because no commit came between.
    ASSERT_TRUE(store.removeEvent(event, PLCalendarStoreSpan::FutureEvents, &error));
    EXPECT_FALSE(store.eventWithIdentifier(event.identifier).has_value());
    store.reset();
    EXPECT_TRUE(store.eventWithIdentifier(event.identifier).has_value());
}

} // namespace

TEST(CalendarStore, SavesArePendingUntilCommit)
{
    PLMemoryCalendarStore memory;
    checkPendingAndCommitted(memory);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The test does not create this subfolder, so the store has to cope with a root that does not
    // exist yet. The temporary folder is declared first and therefore outlives the store.
    PLFolderCalendarStore files(folder.filePath(QStringLiteral("calendars")));
    checkPendingAndCommitted(files);
}

TEST(CalendarStore, FolderKeepsCalendarsAndEventsAsVdirFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString root = folder.filePath(QStringLiteral("calendars"));
    QString error;
    QString calendarId;
    QString weeklyId;
    {
        // The inner block destroys this store before the checks, so what they see comes from the
        // files and not from its memory.
        PLFolderCalendarStore store(root);
        store.requestAccess({});
        const auto calendar = store.newCalendar(QStringLiteral("Holidays"), QString());
        calendarId = calendar.identifier;
        ASSERT_TRUE(store.saveCalendar(calendar, &error));
        auto weekly = store.newEvent(calendarId);
        weeklyId = weekly.identifier;
        weekly.title = QStringLiteral("Stand-up");
        weekly.start = storeTime(2025, 3, 3, 9);
        weekly.end = storeTime(2025, 3, 3, 9, 15);
        weekly.recurrenceRule = QStringLiteral("FREQ=WEEKLY;COUNT=4");
        auto holiday = store.newEvent(calendarId);
        // An identifier with slashes cannot serve as a file name as it stands. Its file is counted
        // below among those in the calendar's own folder, and the reopened store still finds the
        // event by the full identifier, so the two must be kept apart.
        holiday.identifier = QStringLiteral("../escape/attempt");
        holiday.title = QStringLiteral("Carnival");
        holiday.allDay = true;
        holiday.start = storeTime(2025, 3, 4);
        holiday.end = storeTime(2025, 3, 5);
        ASSERT_TRUE(store.saveEvent(weekly, PLCalendarStoreSpan::FutureEvents, &error));
        ASSERT_TRUE(store.saveEvent(holiday, PLCalendarStoreSpan::ThisEvent, &error));
        ASSERT_TRUE(store.commit(&error)) << error.toStdString();
    }
    const QDir calendarFolder(QDir(root).filePath(calendarId));
    EXPECT_EQ(calendarFolder.entryList({ "*.ics" }, QDir::Files).size(), 2);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("escape"))));
    QFile displayName(calendarFolder.filePath(QStringLiteral("displayname")));
    ASSERT_TRUE(displayName.open(QIODevice::ReadOnly));
    // Trimming allows for a line end after the name in the file.
    EXPECT_EQ(displayName.readAll().trimmed(), QByteArray("Holidays"));

    PLFolderCalendarStore reopened(root);
    reopened.requestAccess({});
    ASSERT_EQ(reopened.eventCalendars().size(), 1);
    EXPECT_EQ(reopened.eventCalendars()[0].title, QStringLiteral("Holidays"));
    const auto carnival = reopened.eventWithIdentifier(QStringLiteral("../escape/attempt"));
    ASSERT_TRUE(carnival.has_value());
    EXPECT_TRUE(carnival->allDay);
    // Each call asks the store again, so the range is the same before and after a change. COUNT=4
    // gives 3, 10, 17 and 24 March, and with the all-day event that makes five entries in order of
    // start.
    const auto march = [&] { return reopened.events({ calendarId }, storeTime(2025, 3, 1), storeTime(2025, 4, 1)); };
    EXPECT_EQ(eventTitles(march()),
        (QStringList { "Stand-up 2025-03-03 09:00", "Carnival 2025-03-04 00:00", "Stand-up 2025-03-10 09:00",
            "Stand-up 2025-03-17 09:00", "Stand-up 2025-03-24 09:00" }));

    // One occurrence, then the occurrences from a date on.
    const QList<PLCalendarStoreEvent> occurrences = march();
    ASSERT_EQ(occurrences.size(), 5);
    // The list was taken before any removal, so its indexes stay valid. Index 2 is 10 March, which
    // goes alone; index 4 is 24 March, which goes with whatever follows it. The occurrences of 3
    // and 17 March remain.
    ASSERT_TRUE(reopened.removeEvent(occurrences[2], PLCalendarStoreSpan::ThisEvent, &error));
    ASSERT_TRUE(reopened.removeEvent(occurrences[4], PLCalendarStoreSpan::FutureEvents, &error));
    ASSERT_TRUE(reopened.commit(&error));
    PLFolderCalendarStore third(root);
    third.requestAccess({});
    EXPECT_EQ(eventTitles(third.events({ calendarId }, storeTime(2025, 3, 1), storeTime(2025, 4, 1))),
        (QStringList { "Stand-up 2025-03-03 09:00", "Carnival 2025-03-04 00:00", "Stand-up 2025-03-17 09:00" }));
    // This is the event looked up by identifier, not a later occurrence, so removing it with the
    // future ones ends the whole series and its file goes too.
    ASSERT_TRUE(third.removeEvent(*third.eventWithIdentifier(weeklyId), PLCalendarStoreSpan::FutureEvents, &error));
    ASSERT_TRUE(third.commit(&error));
    EXPECT_EQ(calendarFolder.entryList({ "*.ics" }, QDir::Files).size(), 1);
}

TEST(CalendarStore, FilesOfOtherProgramsAreRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // QFile does not create folders, so the calendar's folder has to exist before the file is
    // opened. The folder's name then serves as the calendar's identifier.
    QDir(folder.path()).mkpath(QStringLiteral("work"));
    QFile file(folder.filePath(QStringLiteral("work/abc.ics")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The title has an escaped comma, the end is given as a duration, and an alarm with lines of
    // its own sits inside the event. The UID differs from the file name, and the lookup below goes
    // by the UID.
    file.write(icsEvents({ { "UID:abc@example.org", "SUMMARY:Review\\, Q1", "DTSTART:20250303T130000Z", "DURATION:PT1H",
        "BEGIN:VALARM", "TRIGGER:-PT5M", "END:VALARM" } }));
    file.close();
    // A file that is no calendar must not keep the store from reading the one beside it.
    QFile broken(folder.filePath(QStringLiteral("work/broken.ics")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a calendar\r\n");
    broken.close();
    UserTimeZoneScope zone("Europe/Berlin");
    PLFolderCalendarStore store(folder.path());
    store.requestAccess({});
    // Berlin is one hour ahead of UTC in early March, so 13:00 UTC shows as 14:00, and the
    // duration of one hour puts the end at 15:00.
    EXPECT_EQ(eventTitles(store.events({ QStringLiteral("work") }, storeTime(2025, 3, 3), storeTime(2025, 3, 4))),
        QStringList { "Review, Q1 2025-03-03 14:00" });
    const auto review = store.eventWithIdentifier(QStringLiteral("abc@example.org"));
    ASSERT_TRUE(review.has_value());
    EXPECT_EQ(review->end, storeTime(2025, 3, 3, 15));
}

// Every event file is stamped; an event's times are instants in UTC, a series' the user's clock (floating),
// so that it repeats at the same hour in summer and winter. Saving an event unchanged leaves its file alone.
TEST(CalendarStore, EventFilesAreStampedAndTimedAsTheStandardAsks)
{
    UserTimeZoneScope zone("Europe/Berlin");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    PLCalendarStoreEvent single;
    {
        PLFolderCalendarStore store(folder.path());
        store.requestAccess({});
        const auto calendar = store.newCalendar(QStringLiteral("Work"), QString());
        ASSERT_TRUE(store.saveCalendar(calendar, &error));
        single = store.newEvent(calendar.identifier);
        single.identifier = QStringLiteral("single");
        single.title = QStringLiteral("Review");
        single.start = storeTime(2025, 7, 1, 9);
        single.end = storeTime(2025, 7, 1, 10);
        auto series = store.newEvent(calendar.identifier);
        series.identifier = QStringLiteral("series");
        series.title = QStringLiteral("Stand-up");
        series.start = storeTime(2025, 3, 3, 9);
        series.end = storeTime(2025, 3, 3, 9, 15);
        // Ten weeks from 3 March run past the change to summer time on 30 March, the case in which
        // a start fixed in UTC would move by an hour on the user's clock.
        series.recurrenceRule = QStringLiteral("FREQ=WEEKLY;COUNT=10");
        ASSERT_TRUE(store.saveEvent(single, PLCalendarStoreSpan::ThisEvent, &error));
        ASSERT_TRUE(store.saveEvent(series, PLCalendarStoreSpan::FutureEvents, &error));
        ASSERT_TRUE(store.commit(&error)) << error.toStdString();
        // The event is kept beyond the block, and its calendar identifier names the folder that
        // the checks open.
        single.calendarIdentifier = calendar.identifier;
    }
    const QDir calendarFolder(QDir(folder.path()).filePath(single.calendarIdentifier));
    // A file that cannot be opened gives an empty string, so the content checks fail instead of
    // the test stopping here.
    const auto text = [&](const char* name) {
        QFile file(calendarFolder.filePath(QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString singleText = text("single.ics");
    // Berlin is two hours ahead of UTC in July, so 9:00 to 10:00 is written as 07:00 to 08:00 with
    // a Z. The line ends in the pattern make sure that nothing follows the time.
    EXPECT_TRUE(singleText.contains(QStringLiteral("\r\nDTSTART:20250701T070000Z\r\nDTEND:20250701T080000Z\r\n")))
        << singleText.toStdString();
    EXPECT_TRUE(text("series.ics").contains(QStringLiteral("\r\nDTSTART:20250303T090000\r\n")));
    const QRegularExpression stamp(QStringLiteral("\r\nDTSTAMP:\\d{8}T\\d{6}Z\r\n"));
    EXPECT_TRUE(stamp.match(singleText).hasMatch());
    EXPECT_TRUE(stamp.match(text("series.ics")).hasMatch());

    PLFolderCalendarStore reopened(folder.path());
    reopened.requestAccess({});
    const auto read = reopened.eventWithIdentifier(QStringLiteral("single"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->start, single.start);
    // A second later the stamp would differ: an unchanged save must keep the one the file has.
    QThread::msleep(1100);
    ASSERT_TRUE(reopened.saveEvent(*read, PLCalendarStoreSpan::ThisEvent, &error));
    ASSERT_TRUE(reopened.commit(&error));
    EXPECT_EQ(text("single.ics"), singleText);
    auto moved = *read;
    moved.start = moved.start.addSecs(3600);
    moved.end = moved.end.addSecs(3600);
    ASSERT_TRUE(reopened.saveEvent(moved, PLCalendarStoreSpan::ThisEvent, &error));
    ASSERT_TRUE(reopened.commit(&error));
    // Only the stamps are compared. The times differ anyway after the move, so comparing whole
    // files would not show that the stamp was renewed.
    EXPECT_NE(stamp.match(text("single.ics")).captured(), stamp.match(singleText).captured());
}
