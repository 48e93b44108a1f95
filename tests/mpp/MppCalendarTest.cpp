/*
 * Checks how MPP calendar data becomes PLCalendar objects, on three levels. Single blocks built
 * from bytes go straight into readMppCalendarBlock; whole calendar tables in an in-memory file go
 * through PLMppVersionReader, which splits them into base and resource calendars; and sample files
 * go through loadMPPFile. The file counts days from 1983-12-31, times in tenths of a minute and
 * weekdays from Sunday, while the calendars use minutes from 2000-01-01 and weekdays from Monday.
 * Most expected numbers below come from converting between the two.
 */
#include "MppTestSupport.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "model/project/PLProject.h"
#include "mpp/PLMppCalendarBlock.h"
#include "mpp/PLMppVersionReader.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace MppFixture;

namespace {

/// The MPP day number of a date (day 0 is 1983-12-31).
uint16_t mppDay(int year, int month, int day)
{
    // Gives 8831 for 2008-03-05, for example. The result has 16 bits like the stored field, so
    // dates before 1983-12-31 would wrap round.
    return uint16_t(QDate(1983, 12, 31).daysTo(QDate(year, month, day)));
}

PLDateTime dateOf(int year, int month, int day)
{
    // Whole days in minutes, the unit of PLDateTime: 2008-03-05 is 2986 days after 2000-01-01, so
    // 4299840.
    return QDate(2000, 1, 1).daysTo(QDate(year, month, day)) * 1440;
}

// A day is a flag and its ranges, each a start and a duration in tenths of a minute. Start 4800
// with duration 2400 is 08:00 to 12:00, and 7800 with 2400 is 13:00 to 17:00.
const CalendarDay workday { 0, { { 4800, 2400 }, { 7800, 2400 } } };
const CalendarDay freeDay { 0, {} };
// The flag 1 tells the reader to leave the day as it is: at its default in a base calendar, at the
// base calendar's day in a resource calendar. The last value is the number of ranges written to
// the record.
const CalendarDay keepDay { 1, {}, 0 };

/// Sunday first: a standard week with the weekend free.
QList<CalendarDay> standardWeek()
{
    // Record 0 is Sunday, but weekDays() starts with Monday. Record r is therefore found at index
    // r - 1, and Sunday at index 6.
    return { freeDay, workday, workday, workday, workday, workday, freeDay };
}

// Collects the used ranges of a day as start and end in minutes. A day has five slots, and an
// unused one has a negative start.
std::vector<std::pair<int64_t, int64_t>> rangesOf(const PLCalendarWeekday& day)
{
    std::vector<std::pair<int64_t, int64_t>> ranges;
    for (int k = 0; k < 5; ++k) {
        if (day.fromTimeAtIndex(k) >= 0)
            ranges.emplace_back(day.fromTimeAtIndex(k), day.toTimeAtIndex(k));
    }
    return ranges;
}

using Ranges = std::vector<std::pair<int64_t, int64_t>>;

// Fills an exception record; type selects the recurrence and with it what a, b and c hold. In
// these tests type 2 takes month and day; 3 month, ordinal and weekday; 4 day of the month and, in
// c, frequency; 5 ordinal, weekday and frequency; 6 a weekday mask and, in c, frequency; 7 the
// frequency in a. Stored months start at 0.
CalendarExceptionRecord ex(uint16_t start, uint16_t finish, uint16_t occurrences, const QList<CalendarRange>& ranges,
    uint16_t type = 1, uint8_t a = 0, uint8_t b = 0, uint16_t c = 0, const QString& name = QString())
{
    CalendarExceptionRecord record;
    record.start = start;
    record.finish = finish;
    record.occurrences = occurrences;
    record.ranges = ranges;
    record.type = type;
    record.a = a;
    record.b = b;
    record.c = c;
    record.name = name;
    return record;
}
// The result expected for workday, as start and end in minutes after midnight.
const Ranges officeHours { { 480, 720 }, { 780, 1020 } };

TEST(MppCalendarBlock, WeekdaysOfMpp12And14)
{
    PLProject project;
    auto calendar = PLCalendar::createWithProject(&project, QStringLiteral("C"));
    // Monday working 08-12 and 13-17, Tuesday free, Wednesday kept, Sunday one range, Saturday nine ranges
    // announced (cut to five).
    const QList<CalendarDay> week
        = { { 0, { { 6000, 600 } } }, workday, freeDay, keepDay, workday, { 0, { { 4800, 1200 } } },
              { 0, { { 600, 600 }, { 1800, 600 }, { 3000, 600 }, { 4200, 600 }, { 5400, 65536 + 600 } }, 9 } };
    // The false asks for the normal pass, in which a flagged day is skipped and a changed day is
    // marked as edited. The default pass further down passes true.
    readMppCalendarBlock(*calendar, calendarBlock12(week, {}), false, PLMppCalendarLayout::Mpp12);
    const auto& days = calendar->weekDays();
    EXPECT_EQ(rangesOf(*days[0]), officeHours);
    EXPECT_FALSE(days[1]->isWorkingDay());
    EXPECT_TRUE(days[2]->isWorkingDay()); // the standard Wednesday, kept
    EXPECT_FALSE(days[2]->isEdited());
    EXPECT_EQ(rangesOf(*days[4]), (Ranges { { 480, 600 } }));
    EXPECT_EQ(rangesOf(*days[6]), (Ranges { { 600, 660 } })); // record 0 is Sunday
    EXPECT_EQ(rangesOf(*days[5]).size(), 5u);
    EXPECT_EQ(days[5]->toTimeAtIndex(4), 600); // the low 16 bits of the duration
    EXPECT_TRUE(days[1]->isEdited());
    // Edited means different from the standard day, not merely present in the file: Monday was
    // read from its record, but with the standard hours.
    EXPECT_FALSE(days[0]->isEdited()); // as the standard Monday
    EXPECT_TRUE(days[6]->isEdited());

    // The default pass reads flagged records too and marks nothing edited.
    auto defaults = PLCalendar::createWithProject(&project, QStringLiteral("D"));
    // Monday's record carries the flag 1 together with a range. A normal pass would skip it; here
    // its range of 600 to 660 minutes must arrive.
    readMppCalendarBlock(
        *defaults, calendarBlock12({ freeDay, { 1, { { 6000, 600 } } } }, {}), true, PLMppCalendarLayout::Mpp14);
    EXPECT_EQ(rangesOf(*defaults->weekDays()[0]), (Ranges { { 600, 660 } }));
    EXPECT_FALSE(defaults->weekDays()[0]->isEdited());
}

TEST(MppCalendarBlock, ExceptionsAndWorkWeeksOfMpp12And14)
{
    PLProject project;
    auto calendar = PLCalendar::createWithProject(&project, QStringLiteral("C"));
    const uint16_t march5 = mppDay(2008, 3, 5);
    // The start days are out of order, the first record being the latest, so that the sorting
    // shows. Its index in defs is therefore 7, and the named exception comes first.
    const QList<QByteArray> exceptions = {
        calendarException12(ex(uint16_t(march5 + 20), uint16_t(march5 + 20), 1, {}, 1)),
        calendarException12(ex(march5, march5, 1, { { 4800, 2400 } }, 1, 0, 0, 0, QStringLiteral("Named"))),
        calendarException12(ex(uint16_t(march5 + 2), uint16_t(march5 + 30), 3, {}, 6, 0x22, 0, 1)),
        calendarException12(ex(march5, uint16_t(march5 + 60), 2, {}, 9)), // no such recurrence: dropped
        calendarException12(ex(uint16_t(march5 + 1), uint16_t(march5 + 400), 2, {}, 2, 5, 14)),
        calendarException12(ex(uint16_t(march5 + 3), uint16_t(march5 + 400), 2, {}, 3, 5, 2, 3)),
        calendarException12(ex(uint16_t(march5 + 4), uint16_t(march5 + 400), 2, {}, 4, 15, 0, 2)),
        calendarException12(ex(uint16_t(march5 + 5), uint16_t(march5 + 400), 2, {}, 5, 2, 4, 1)),
        calendarException12(ex(uint16_t(march5 + 6), uint16_t(march5 + 40), 2, {}, 7, 3, 0)),
    };
    // In the first week only record 2, Tuesday, works. The second has neither days nor a name,
    // which must still give a work week, with the default name.
    const QList<QByteArray> workWeeks = {
        calendarWorkWeek({ { freeDay, freeDay, workday, freeDay, freeDay, freeDay, freeDay }, uint16_t(march5 + 100),
            uint16_t(march5 + 130), QStringLiteral("Summer") }),
        calendarWorkWeek({ {}, uint16_t(march5 + 200), uint16_t(march5 + 210), QString() }),
    };
    readMppCalendarBlock(
        *calendar, calendarBlock12(standardWeek(), exceptions, workWeeks), false, PLMppCalendarLayout::Mpp14);
    const auto& defs = calendar->exceptionDefs();
    // Nine records were written and eight remain, because type 9 is dropped.
    ASSERT_EQ(defs.size(), 8);
    // Sorted by start date.
    EXPECT_EQ(defs[0]->name(), QStringLiteral("Named"));
    EXPECT_EQ(defs[0]->start(), dateOf(2008, 3, 5));
    EXPECT_TRUE(defs[0]->dayWorking());
    EXPECT_EQ(defs[0]->fromTimeAtIndex(0), 480);
    EXPECT_EQ(defs[0]->toTimeAtIndex(0), 720);
    // Only one range was stored, so the second slot is unused and reads -1.
    EXPECT_EQ(defs[0]->fromTimeAtIndex(1), -1);
    // Type 2: yearly on day 14 of June.
    EXPECT_EQ(defs[1]->exceptionType(), 2);
    // The stored month 5 counts from 0 and becomes 6, while the day 14 is taken as it is.
    EXPECT_EQ(defs[1]->yearlyAbsoluteMonth(), 6);
    EXPECT_EQ(defs[1]->yearlyAbsoluteDay(), 14);
    EXPECT_EQ(defs[1]->name(), QStringLiteral("New Exception 4"));
    // Weekly with A = 0x22: Monday and Friday.
    EXPECT_EQ(defs[2]->exceptionType(), 6);
    // 0x22 has bits 1 and 5 set. Bit 0 stands for Sunday, which makes these Monday and Friday.
    EXPECT_TRUE(defs[2]->weeklyMonday() && defs[2]->weeklyFriday());
    EXPECT_FALSE(defs[2]->weeklySunday() || defs[2]->weeklyTuesday() || defs[2]->weeklyWendsday()
        || defs[2]->weeklyThursday() || defs[2]->weeklySaturday());
    EXPECT_EQ(defs[2]->weeklyFrequency(), 1);
    EXPECT_EQ(defs[2]->name(), QStringLiteral("New Exception 2"));
    // Yearly on the third (stored 2) Sunday (stored 3) of June.
    EXPECT_EQ(defs[3]->yearlyRelativeDay(), 0);
    EXPECT_EQ(defs[3]->yearlyRelativeMonth(), 6);
    EXPECT_EQ(defs[3]->yearlyRelativeOrdinal(), 2);
    EXPECT_EQ(defs[4]->monthlyAbsoluteDay(), 15);
    EXPECT_EQ(defs[4]->monthlyAbsoluteFrequency(), 2);
    // Monthly on the third (stored 2) Monday (stored 4).
    EXPECT_EQ(defs[5]->monthlyRelativeDay(), 1);
    EXPECT_EQ(defs[5]->monthlyRelativeOrdinal(), 2);
    EXPECT_EQ(defs[5]->monthlyRelativeFrequency(), 1);
    EXPECT_EQ(defs[6]->dailyFrequency(), 3);
    EXPECT_EQ(defs[7]->name(), QStringLiteral("New Exception 1"));
    EXPECT_FALSE(defs[7]->dayWorking());
    // The dropped type 9 kept its number: eight exceptions, numbers up to 8.
    EXPECT_EQ(defs[6]->name(), QStringLiteral("New Exception 8"));

    const auto& weeks = calendar->workWeeks();
    ASSERT_EQ(weeks.size(), 2);
    EXPECT_EQ(weeks[0]->name(), QStringLiteral("Summer"));
    EXPECT_EQ(weeks[0]->start(), dateOf(2008, 3, 5) + 100 * 1440);
    // Tuesday, record 2 in the file, is index 1 here.
    EXPECT_EQ(rangesOf(*weeks[0]->weekDays()[1]), officeHours);
    EXPECT_FALSE(weeks[0]->weekDays()[0]->isWorkingDay());
    EXPECT_EQ(weeks[1]->name(), PLCalendarWorkWeek::defaultWorkWeekName());
    // The exceptions are expanded into dated days.
    EXPECT_TRUE(calendar->isWorkday(dateOf(2008, 3, 5)));
    // 2008-03-25 is a Tuesday that the standard week would work; the one-day exception 20 days
    // after March 5 makes it free.
    EXPECT_FALSE(calendar->isWorkday(dateOf(2008, 3, 25)));
}

// Checks the dates a relative pattern expands to, not just its stored fields. Each pattern is
// tested on days it must change and on days of the same weekday it must leave alone.
TEST(MppCalendarBlock, PatternsRelativeToAWeekdayCoverTheirDays)
{
    PLProject project;
    auto calendar = PLCalendar::createWithProject(&project, QStringLiteral("C"));
    // Stored weekdays run from 3 for Sunday to 9 for Saturday, so 4 is Monday and 8 is Friday.
    // Ordinals run from 0, the first, to 4, which means the last one in the month, even where that
    // is the fourth, as on 2008-06-27.
    const QList<QByteArray> exceptions = {
        // The third Monday of every month, three times from June 2008.
        calendarException12(ex(mppDay(2008, 6, 16), mppDay(2008, 8, 18), 3, {}, 5, 2, 4, 1)),
        // The last Friday of June, twice.
        calendarException12(ex(mppDay(2008, 6, 27), mppDay(2009, 6, 26), 2, {}, 3, 5, 4, 8)),
        // The first Saturday of every month works 08:00 to 12:00, twice.
        calendarException12(ex(mppDay(2008, 6, 7), mppDay(2008, 7, 5), 2, { { 4800, 2400 } }, 5, 0, 9, 1)),
    };
    readMppCalendarBlock(*calendar, calendarBlock12(standardWeek(), exceptions), false, PLMppCalendarLayout::Mpp14);
    ASSERT_EQ(calendar->exceptionDefs().size(), 3);
    struct Day
    {
        int64_t year, month, day;
        bool working;
    };
    // 2008-09-15 is a third Monday as well but works, since the pattern ends after three times.
    // 2008-06-14 is free only because it is an ordinary Saturday.
    const Day days[] = {
        { 2008, 6, 16, false }, { 2008, 7, 21, false }, { 2008, 8, 18, false }, // third Mondays
        { 2008, 6, 9, true }, { 2008, 6, 23, true }, { 2008, 9, 15, true }, // other Mondays, and after the third time
        { 2008, 6, 27, false }, { 2009, 6, 26, false }, { 2008, 6, 20, true }, // last Fridays of June
        { 2008, 6, 7, true }, { 2008, 7, 5, true }, { 2008, 6, 14, false }, // first Saturdays work
    };
    for (const Day& d : days)
        EXPECT_EQ(calendar->isWorkday(dateOf(d.year, d.month, d.day)), d.working)
            << d.year << "-" << d.month << "-" << d.day;
}

// Cuts or damages a valid block at known places and expects the complete records before the damage
// to survive, with no exception raised. The weekdays take 420 bytes and the exception count 4; a
// record has 92 fixed bytes and then its name.
TEST(MppCalendarBlock, RecordsAreReadOnlyAsFarAsTheBlockHoldsThem)
{
    PLProject project;
    const uint16_t day = mppDay(2008, 3, 5);
    // A name of 6 bytes takes 8: the next record is 100 bytes on.
    const QByteArray named = calendarException12(ex(day, day, 1, {}, 1, 0, 0, 0, QStringLiteral("abc")));
    // 92 fixed bytes and 8 for the padded name. The offsets used below rely on this length.
    EXPECT_EQ(named.size(), 100);
    const QByteArray second = calendarException12(ex(uint16_t(day + 1), uint16_t(day + 1), 1, {}, 1));
    const QByteArray block = calendarBlock12(standardWeek(), { named, second });
    struct Case
    {
        const char* what;
        QByteArray bytes;
        int exceptions;
    };
    QByteArray negativeName = block;
    // 420 + 4 + 100 is the start of the second record, and its name length stands at byte 88. A
    // negative or too long name drops this record but keeps the first.
    negativeName.replace(420 + 4 + 100 + 88, 4, u32(uint32_t(-4)));
    QByteArray longName = block;
    longName.replace(420 + 4 + 100 + 88, 4, u32(4000));
    QByteArray manyExceptions = block;
    // Claims 60000 exceptions where two are stored; reading must stop at the end of the block.
    manyExceptions.replace(420, 2, u16(60000));
    const Case cases[] = {
        { "whole", block, 2 },
        { "cut in the second record", block.left(420 + 4 + 100 + 50), 1 },
        { "cut in the first name", block.left(420 + 4 + 94), 0 },
        { "weekdays only", block.left(420), 0 },
        { "weekdays cut", block.left(300), 0 },
        { "negative name length", negativeName, 1 },
        { "name past the block", longName, 1 },
        { "count past the records", manyExceptions, 2 },
        { "empty", QByteArray(), 0 },
    };
    for (const Case& c : cases) {
        // Each case gets a calendar of its own, because exceptions from an earlier case would add
        // to the count.
        auto calendar = PLCalendar::createWithProject(&project, QStringLiteral("C"));
        readMppCalendarBlock(*calendar, c.bytes, false, PLMppCalendarLayout::Mpp12);
        EXPECT_EQ(calendar->exceptionDefs().size(), c.exceptions) << c.what;
        EXPECT_TRUE(calendar->workWeeks().isEmpty()) << c.what;
    }
    // Exceptions that end 439 bytes before the block's end leave no room for a work week; 440 do.
    for (const int extra : { 435, 436 }) {
        auto calendar = PLCalendar::createWithProject(&project, QStringLiteral("C"));
        readMppCalendarBlock(*calendar, calendarBlock12(standardWeek(), { named }) + QByteArray(extra, '\0'), false,
            PLMppCalendarLayout::Mpp12);
        EXPECT_EQ(calendar->workWeeks().size(), extra == 436 ? 1 : 0) << extra;
    }
}

// An MPP 9 block begins with its exception count, and its exceptions have just dates and ranges.
// The number of occurrences is worked out from the dates, and the names are numbered in order.
TEST(MppCalendarBlock, Mpp9Blocks)
{
    PLProject project;
    auto calendar = PLCalendar::createWithProject(&project, QStringLiteral("C"));
    const QList<QByteArray> exceptions = {
        calendarException9(ex(mppDay(2008, 3, 2), mppDay(2008, 3, 4), 0, {})),
        calendarException9(ex(mppDay(2008, 4, 1), mppDay(2008, 4, 1), 0, { { 4800, 2400 }, { 7800, 2400 } })),
        calendarException9(ex(mppDay(2008, 5, 9), mppDay(2008, 5, 1), 0, {})),
    };
    readMppCalendarBlock(*calendar, calendarBlock9(standardWeek(), exceptions), false, PLMppCalendarLayout::Mpp9);
    EXPECT_EQ(rangesOf(*calendar->weekDays()[0]), officeHours);
    EXPECT_FALSE(calendar->weekDays()[6]->isWorkingDay());
    const auto& defs = calendar->exceptionDefs();
    ASSERT_EQ(defs.size(), 3);
    // March 2 to March 4 counts both ends and gives 3. In the third record the finish lies before
    // the start; it is kept, with 0 occurrences instead of a negative number.
    EXPECT_EQ(defs[0]->occurrences(), 3);
    EXPECT_EQ(defs[0]->name(), QStringLiteral("Exception 1"));
    EXPECT_EQ(defs[0]->exceptionType(), 1);
    EXPECT_EQ(defs[1]->occurrences(), 1);
    // Copies the Monday that was read and expects the same hours, so the copy must take the ranges
    // along.
    EXPECT_EQ(
        rangesOf(*PLCalendarWeekday::createWithCalendarWeekday(*calendar->weekDays()[0], calendar.get())), officeHours);
    EXPECT_EQ(defs[2]->occurrences(), 0);
    EXPECT_EQ(defs[2]->name(), QStringLiteral("Exception 3"));
    EXPECT_FALSE(calendar->isWorkday(dateOf(2008, 3, 3)));

    // A count beyond the records reads those the block holds.
    auto cut = PLCalendar::createWithProject(&project, QStringLiteral("C"));
    QByteArray block = calendarBlock9(standardWeek(), exceptions);
    // The count is the first word of the block. Ten missing bytes spoil the third record, and the
    // two before it are still read.
    block.replace(0, 2, u16(65535));
    readMppCalendarBlock(*cut, block.left(block.size() - 10), false, PLMppCalendarLayout::Mpp9);
    EXPECT_EQ(cut->exceptionDefs().size(), 2);
}

// Collects what the tests compare after the step, so they need neither the reader nor its storage,
// which end with runCalendarStep.
struct StepResult
{
    QStringList names;
    QList<int64_t> uids;
    QString projectCalendar;
    QHash<int64_t, std::shared_ptr<PLCalendar>> resourceCalendars;
    QHash<int64_t, int64_t> calendarIds;
};

// Runs the calendar step of the reader on a file kept in memory. The property data must come
// first, as it holds the default week and the name of the project calendar that the calendar step
// uses. The application name is set before both, because in MPP 14 it decides which record layout
// applies.
StepResult runCalendarStep(
    PLMppCalendarLayout layout, PLProject& project, const MppFixtureWriter& writer, const char* app)
{
    const PLMppMemoryStorage storage = memoryStorage(writer);
    PLMppVersionReader reader(project, storage, layout);
    reader.setApplicationName(QLatin1String(app));
    reader.processPropertyData();
    reader.processCalendarData();
    StepResult result;
    for (const auto& calendar : project.calendars()) {
        result.names.append(calendar->name());
        result.uids.append(calendar->UID());
    }
    result.projectCalendar = project.projectCalendar() ? project.projectCalendar()->name() : QString();
    result.resourceCalendars = reader.resourceCalendars();
    result.calendarIds = reader.calendarIdMap();
    return result;
}

// Follows a table through both passes: base calendars go into the project, and resource calendars
// into a map under their own UID, linked to a base. Entries here are UID, base UID, resource UID,
// name and block.
TEST(MppCalendarStep, BaseAndResourceCalendars)
{
    const QByteArray defaults
        = calendarBlock12({ freeDay, { 0, { { 6000, 1200 } } }, workday, workday, workday, workday, freeDay }, {});
    // Only Tuesday is set, to free. The other days keep the hours of the default block, which
    // gives Monday 10:00 to 12:00.
    const QByteArray own = calendarBlock12({ keepDay, keepDay, freeDay, keepDay, keepDay, keepDay, keepDay }, {});
    const QList<CalendarEntry> entries = {
        { 1, -1, -1, QStringLiteral("Standard"), own },
        { 2, -1, -1, QStringLiteral("STANDARD"), {} },
        { 7, -1, -1, QString(), {} },
        { 9, 1, 5, QString(), calendarBlock12({ keepDay, freeDay }, {}) }, // resource calendar of resource 5
        { 10, 4, 6, QString(), {} }, // its base is not in the file
        { -3, -1, -1, QStringLiteral("negative"), {} },
    };
    MppFixtureWriter writer = MppFixtureWriter::projectFile(
        Version::Mpp12, { { 0x2401388, defaults }, { 0x240000E, utf16(QStringLiteral("standard 2")) } });
    writer.setCalendarTable(Version::Mpp12, entries);
    PLProject project;
    const StepResult result
        = runCalendarStep(PLMppCalendarLayout::Mpp12, project, writer, "Microsoft Office Project 2007");
    // Names must be unique without regard to case, so the second calendar gets the suffix 2. A
    // base calendar without a name is called after its UID. The entry with a negative UID is
    // dropped.
    EXPECT_EQ(result.names,
        (QStringList { QStringLiteral("Standard"), QStringLiteral("STANDARD 2"), QStringLiteral("Calendar 7") }));
    EXPECT_EQ(result.uids, (QList<int64_t> { 1, 2, 7 }));
    // The property says "standard 2": the name is matched without regard to case, and against the
    // names as they stand after duplicates were renamed.
    EXPECT_EQ(result.projectCalendar, QStringLiteral("STANDARD 2"));
    EXPECT_EQ(result.calendarIds.size(), 3);
    EXPECT_TRUE(result.calendarIds.contains(7));
    // Of the two resource calendars only 9 stays; 10 refers to base 4, which doesn't exist.
    ASSERT_EQ(result.resourceCalendars.size(), 1);
    const auto resource = result.resourceCalendars.value(9);
    ASSERT_TRUE(resource);
    // The number in the name is the resource's UID, 5, not the calendar's UID, 9. MPP 9 uses the
    // calendar's UID.
    EXPECT_EQ(resource->name(), QStringLiteral("Resource-Calendar5"));
    EXPECT_EQ(resource->resUID(), 5);
    EXPECT_EQ(resource->baseCalendar(), project.calendars().first());
    EXPECT_FALSE(resource->resourceWeekDays()[0]->isWorkingDay()); // Monday, its own
    EXPECT_FALSE(resource->resourceWeekDays()[1]->isWorkingDay()); // Tuesday, the base's (free there)
    EXPECT_TRUE(resource->resourceWeekDays()[2]->isWorkingDay()); // Wednesday, the base's

    // The default data sets the defaults of every base calendar; the calendar's own block overrides days.
    const auto& standard = project.calendars().first();
    EXPECT_EQ(rangesOf(*standard->weekDays()[0]), (Ranges { { 600, 720 } }));
    EXPECT_FALSE(standard->weekDays()[1]->isWorkingDay());
    // The calendar's own block changes weekDays() but not defaultWeekDays(): Tuesday is free in
    // the first and keeps the default hours in the second.
    EXPECT_EQ(rangesOf(*standard->defaultWeekDays()[1]), officeHours);
    EXPECT_EQ(rangesOf(*project.calendars()[2]->weekDays()[0]), (Ranges { { 600, 720 } }));
    // The counter stands after the last base calendar's UID, raised by the calendars made after it.
    EXPECT_GT(project.lastCalendarUID(), 7u);
}

// What counts as a base calendar depends on the version. MPP 14 also accepts base 0 and a calendar
// that names itself as base; MPP 12 does not.
TEST(MppCalendarStep, RecordLayoutsAndKindsOfMpp14)
{
    const QList<CalendarEntry> entries = {
        { 3, 0, -1, QStringLiteral("Base zero"), {} }, // base 0: a base calendar, and a resource calendar of 0
        { 0, -1, -1, QStringLiteral("Zero"), {} },
        { 4, 4, -1, QStringLiteral("Self"), {} }, // its own base: a base calendar in MPP 14
    };
    // The same entries are written in two record layouts, each with the application name that goes
    // with it. The results must not differ.
    for (const bool later : { false, true }) {
        MppFixtureWriter writer = MppFixtureWriter::projectFile(Version::Mpp14, {});
        writer.setCalendarTable(Version::Mpp14, entries, later);
        PLProject project;
        const StepResult result = runCalendarStep(
            PLMppCalendarLayout::Mpp14, project, writer, later ? "Microsoft.Project 16.0" : "Microsoft.Project 14.0");
        EXPECT_EQ(
            result.names, (QStringList { QStringLiteral("Base zero"), QStringLiteral("Zero"), QStringLiteral("Self") }))
            << later;
        // "Base zero" appears twice: as a base calendar in the project, and under UID 3 as a
        // resource calendar based on "Zero". No project calendar is named, so the first base
        // calendar is used.
        ASSERT_EQ(result.resourceCalendars.size(), 1) << later;
        EXPECT_EQ(result.resourceCalendars.value(3)->baseCalendar()->name(), QStringLiteral("Zero"));
        EXPECT_EQ(result.projectCalendar, QStringLiteral("Base zero"));
    }
    // The same records in MPP 12: only "Zero" is a base calendar; 4 is a resource calendar of itself.
    MppFixtureWriter writer12 = MppFixtureWriter::projectFile(Version::Mpp12, {});
    writer12.setCalendarTable(Version::Mpp12, entries);
    PLProject project12;
    const StepResult result12 = runCalendarStep(PLMppCalendarLayout::Mpp12, project12, writer12, "");
    EXPECT_EQ(result12.names, (QStringList { QStringLiteral("Zero") }));
    // Calendar 4 names itself as its base, but it isn't a base calendar here, so the lookup fails
    // and only 3 remains.
    EXPECT_EQ(result12.resourceCalendars.size(), 1);
    EXPECT_TRUE(result12.resourceCalendars.contains(3));
}

// Without base calendars the reader supplies the three standard ones; without records it must not
// touch the project.
TEST(MppCalendarStep, NoBaseCalendarsAndEmptyTables)
{
    const QByteArray defaults = calendarBlock12({ freeDay, { 0, { { 6000, 1200 } } } }, {});
    // The resource calendar wants base 1. In MPP 14 a standard calendar with that UID exists by
    // the time it is looked up; in MPP 12 it doesn't yet, and the entry is lost.
    const QList<CalendarEntry> onlyResources = { { 9, 1, 5, QString(), {} } };
    for (const Version version : { Version::Mpp12, Version::Mpp14 }) {
        MppFixtureWriter writer = MppFixtureWriter::projectFile(version, { { 0x2401388, defaults } });
        writer.setCalendarTable(version, onlyResources);
        PLProject project;
        const StepResult result = version == Version::Mpp14
            ? runCalendarStep(PLMppCalendarLayout::Mpp14, project, writer, "Microsoft.Project 14.0")
            : runCalendarStep(PLMppCalendarLayout::Mpp12, project, writer, "");
        ASSERT_EQ(result.names.size(), 3);
        // MPP 14 makes the standard calendars (UIDs 0 to 2) before the resource pass, MPP 12 after it.
        EXPECT_EQ(result.resourceCalendars.size(), version == Version::Mpp14 ? 1 : 0);
        EXPECT_EQ(result.projectCalendar, result.names.first());
        if (version == Version::Mpp14) {
            EXPECT_EQ(result.uids, (QList<int64_t> { 0, 1, 2 }));
            // The default week from the file reaches the standard calendars in MPP 14 only; in MPP
            // 12 they keep the usual office hours.
            EXPECT_EQ(rangesOf(*project.calendars().first()->weekDays()[0]), (Ranges { { 600, 720 } }));
        } else {
            EXPECT_EQ(rangesOf(*project.calendars().first()->weekDays()[0]), officeHours);
        }
    }
    // A table without records leaves the project's calendars as they were.
    MppFixtureWriter empty = MppFixtureWriter::projectFile(Version::Mpp9, {});
    PLProject project;
    // Copies the names before the step runs, since the step works on the same project.
    const QStringList before = [&] {
        QStringList names;
        for (const auto& calendar : project.calendars())
            names.append(calendar->name());
        return names;
    }();
    const auto calendarBefore = project.projectCalendar();
    const StepResult result = runCalendarStep(PLMppCalendarLayout::Mpp9, project, empty, "");
    EXPECT_EQ(result.names, before);
    EXPECT_EQ(project.projectCalendar(), calendarBefore);

    // A missing calendar table is damage.
    MppFixtureWriter missing = MppFixtureWriter::projectFile(Version::Mpp12, {});
    // Without this stream the calendar index can't be read. The whole load must then return false
    // instead of giving a project without calendars.
    missing.removeStream("/   112/TBkndCal/VarMeta");
    PLProject refused;
    PLError error;
    EXPECT_FALSE(loadMPPFile(refused, missing.write(), &error));
}

// Runs MPP 9 blocks through the table, so their exceptions must also arrive this way. The second
// entry frees Monday and gets a name made from its own UID, 2.
TEST(MppCalendarStep, Mpp9NamesAndBlocks)
{
    const QList<CalendarEntry> entries = {
        { 1, -1, -1, QStringLiteral("Standard"),
            calendarBlock9(standardWeek(), { calendarException9(ex(mppDay(2008, 3, 2), mppDay(2008, 3, 4), 0, {})) }) },
        { 2, 1, 8, QString(), calendarBlock9({ keepDay, freeDay }, {}) },
    };
    MppFixtureWriter writer = MppFixtureWriter::projectFile(Version::Mpp9, {});
    writer.setCalendarTable(Version::Mpp9, entries);
    PLProject project;
    const StepResult result = runCalendarStep(PLMppCalendarLayout::Mpp9, project, writer, "");
    EXPECT_EQ(result.names, QStringList { QStringLiteral("Standard") });
    ASSERT_EQ(project.calendars().first()->exceptionDefs().size(), 1);
    EXPECT_EQ(project.calendars().first()->exceptionDefs().first()->occurrences(), 3);
    ASSERT_TRUE(result.resourceCalendars.value(2));
    EXPECT_EQ(result.resourceCalendars.value(2)->name(), QStringLiteral("Resource Calendar 2"));
    EXPECT_FALSE(result.resourceCalendars.value(2)->resourceWeekDays()[0]->isWorkingDay());
}

// Samples

std::shared_ptr<PLCalendar> loadedCalendar(PLProject& project, const char* name)
{
    const QString folder = mppSamplesFolder();
    QFile file(QDir(folder).filePath(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    PLError error;
    if (!loadMPPFile(project, file.readAll(), &error))
        return nullptr;
    return project.calendarWithUID(1);
}

TEST(MppCalendarSamples, StandardCalendarAndExceptions)
{
    PL_REQUIRE_MPP_SAMPLES();
    {
        PLProject project;
        const auto standard = loadedCalendar(project, "mpp14calendar.mpp");
        ASSERT_TRUE(standard);
        EXPECT_EQ(standard->name(), QStringLiteral("Standard"));
        EXPECT_TRUE(standard->isBaseCalendar());
        // Index 0 is Monday, so the days below 5 are the working week.
        for (int day = 0; day < 7; ++day)
            EXPECT_EQ(standard->weekDays()[day]->isWorkingDay(), day < 5) << day;
        EXPECT_EQ(rangesOf(*standard->weekDays()[0]), officeHours);
        EXPECT_TRUE(standard->exceptionDefs().isEmpty());
    }
    // The same calendar saved in three formats must give the same result, although MPP 9 stores
    // its exceptions in another layout. Each file gets a fresh project.
    for (const char* name : { "mpp9exceptions.mpp", "mpp12exceptions.mpp", "mpp14exceptions.mpp" }) {
        PLProject project;
        const auto standard = loadedCalendar(project, name);
        ASSERT_TRUE(standard) << name;
        EXPECT_EQ(standard->name(), QStringLiteral("Standard")) << name;
        // Monday = 0: Mon, Wed, Thu, Fri and Sat work; Tue and Sun do not.
        const bool working[] = { true, false, true, true, true, true, false };
        for (int day = 0; day < 7; ++day)
            EXPECT_EQ(standard->weekDays()[day]->isWorkingDay(), working[day]) << name << " " << day;
        const auto& defs = standard->exceptionDefs();
        ASSERT_EQ(defs.size(), 3) << name;
        EXPECT_EQ(defs[0]->start(), dateOf(2008, 3, 5)) << name;
        EXPECT_FALSE(defs[0]->dayWorking()) << name;
        EXPECT_EQ(defs[1]->start(), dateOf(2008, 3, 9)) << name;
        // 2008-03-09 is a Sunday, free in this week, and works only through its exception.
        // 2008-03-05 is the reverse case: a working Wednesday that becomes free.
        EXPECT_TRUE(defs[1]->dayWorking()) << name;
        EXPECT_EQ(defs[1]->fromTimeAtIndex(0), 480) << name;
        EXPECT_EQ(defs[1]->toTimeAtIndex(1), 1020) << name;
        EXPECT_EQ(defs[2]->start(), dateOf(2008, 3, 16)) << name;
        int ranges = 0;
        for (int k = 0; k < 5; ++k)
            ranges += defs[2]->fromTimeAtIndex(k) >= 0 ? 1 : 0;
        // The third exception fills all five slots. The last range starts at 18 × 60 = 1080
        // minutes, which would be missing if reading stopped one range early.
        EXPECT_EQ(ranges, 5) << name;
        EXPECT_EQ(defs[2]->fromTimeAtIndex(4), 18 * 60) << name;
        EXPECT_FALSE(standard->isWorkday(dateOf(2008, 3, 5))) << name;
        EXPECT_TRUE(standard->isWorkday(dateOf(2008, 3, 9))) << name;
    }
}

} // namespace
