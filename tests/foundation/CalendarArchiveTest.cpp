/*
 * Checks that calendars, work weeks, exceptions and weekdays come back from a keyed archive with
 * their values and links intact, and that old or damaged archives still decode to usable ones.
 * Input is either real calendars, or hand-written records that pose as a calendar class and let a
 * test pick the version, keys and values. The fixture's decode() turns either kind into bytes,
 * reads them back with its own project attached and checks that the reader stayed valid. Tests
 * then compare the result with the original objects, or with expected numbers where a record was
 * the source.
 */
#include "document/PLKeyedUnarchiver.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "platform/PLArchiveWriter.h"
#include "support/TestArchiveRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Hands out calendar UIDs from 500 upwards, so the first calendar decoded with a fresh instance
// gets 500 and the next 501. Tests that check UIDs depend on nothing else drawing a number from
// the same instance first.
class ArchiveTestProject : public PLCalendarProjectServices
{
public:
    int64_t newCalendarUID() override { return nextUID++; }
    int64_t nextUID = 500;
};

// Makes an object that is archived under className while the callback decides which keys exist.
// Leaving a key out, or writing an old version number, is how the tests imitate old and incomplete
// archives.
std::shared_ptr<TestArchiveRecord> record(const char* className, std::function<void(PLArchiveWriter&)> write)
{
    return testRecord(QString::fromLatin1(className), std::move(write));
}

// The result counts minutes, so tests move a date by whole days by adding multiples of
// PLMinutesPerDay.
PLDateTime day(int64_t year, int64_t month, int64_t dayOfMonth)
{
    return dateTimeFromYearMonthDay(year, month, dayOfMonth);
}

// Fills slots from the front and derives each duration, so { 540, 900 } becomes a slot of 360
// minutes. Slots beyond the list keep their default values, which is what a decoded day is
// compared with. The index is not checked, so the list must not hold more pairs than there are
// slots.
PLWorkingTimesSlots ranges(std::initializer_list<std::pair<int32_t, int32_t>> list)
{
    PLWorkingTimesSlots result {};
    int i = 0;
    for (const auto& [from, to] : list)
        result[i++] = { from, to, to - from };
    return result;
}

// Writes one slot as three separate keys with a zero-based suffix, for example FromTime1, ToTime1
// and Duration1. The duration is passed in rather than computed, so a test can store one that
// contradicts the two times.
void writeSlot(PLArchiveWriter& coder, int index, int32_t from, int32_t to, int32_t duration)
{
    coder.encodeInt32(from, QStringLiteral("FromTime%1").arg(index));
    coder.encodeInt32(to, QStringLiteral("ToTime%1").arg(index));
    coder.encodeInt32(duration, QStringLiteral("Duration%1").arg(index));
}

class CalendarArchive : public ::testing::Test
{
protected:
    // Runs before each test, so the calendar classes are registered by the time an archive names
    // them.
    void SetUp() override { PLCalendar::registerArchiveClasses(); }

    // Goes through archived bytes, so the result is built from the archive and not from the
    // objects passed in. A list as root puts several objects in one archive, which lets references
    // between them resolve to the decoded members of that list.
    QVariant decode(const QVariant& root)
    {
        PLKeyedUnarchiver unarchiver(PLArchiveWriter::archivedData(root));
        // Must come before decodeRootObject(), because calendars take their project and UID while
        // they are being decoded.
        unarchiver.setCalendarProjectServices(&project);
        const QVariant value = unarchiver.decodeRootObject();
        // A non-fatal check, since the fatal ASSERT macros return without a value and cannot be
        // used in a function that returns one. After a failure the value is still returned, so
        // callers assert on it before using it.
        EXPECT_TRUE(unarchiver.isValid()) << unarchiver.error().localizedDescription().toStdString();
        return value;
    }

    // Decodes a single root object. Taking a PLCoding pointer converts a TestArchiveRecord to the
    // base type before it is wrapped in the QVariant, which remembers the static type it was
    // given.
    template <class T> std::shared_ptr<T> decodeOne(const std::shared_ptr<PLCoding>& object)
    {
        return codingObject<T>(decode(QVariant::fromValue(object)));
    }

    // GoogleTest builds a new fixture for each test, so UIDs start again at 500. As a fixture
    // member it also outlives the decoded calendars held by a test body, which point to it.
    ArchiveTestProject project;
};

// Compares values and leaves out the owning calendar, which differs between an original and its
// decoded counterpart and is checked by the caller where it matters. The checks are non-fatal, so
// one run reports all differences of a day.
void expectSameDay(const PLCalendarWeekday& a, const PLCalendarWeekday& b)
{
    EXPECT_EQ(a.dayType(), b.dayType());
    EXPECT_EQ(a.date(), b.date());
    EXPECT_EQ(a.isEdited(), b.isEdited());
    EXPECT_TRUE(a.areWorkingTimesEqual(b)) << a.description().toStdString() << " / " << b.description().toStdString();
    EXPECT_EQ(a.workingTime(), b.workingTime());
}

// Compares the fields of all recurrence kinds, including those the current exceptionType may not
// use, so a field lost in the archive shows up whichever kind is set. The owning calendar is again
// left to the caller.
void expectSameDefinition(const PLCalendarException& a, const PLCalendarException& b)
{
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.start(), b.start());
    EXPECT_EQ(a.finish(), b.finish());
    EXPECT_EQ(a.exceptionType(), b.exceptionType());
    EXPECT_EQ(a.occurrences(), b.occurrences());
    EXPECT_EQ(a.dayWorking(), b.dayWorking());
    EXPECT_EQ(a.dailyFrequency(), b.dailyFrequency());
    EXPECT_EQ(a.weeklyFrequency(), b.weeklyFrequency());
    for (int64_t weekday = 0; weekday < 7; ++weekday)
        EXPECT_EQ(a.isWeeklyDayFlagged(weekday), b.isWeeklyDayFlagged(weekday));
    EXPECT_EQ(a.monthlyRelativeOrdinal(), b.monthlyRelativeOrdinal());
    EXPECT_EQ(a.monthlyRelativeDay(), b.monthlyRelativeDay());
    EXPECT_EQ(a.monthlyRelativeFrequency(), b.monthlyRelativeFrequency());
    EXPECT_EQ(a.monthlyAbsoluteDay(), b.monthlyAbsoluteDay());
    EXPECT_EQ(a.monthlyAbsoluteFrequency(), b.monthlyAbsoluteFrequency());
    EXPECT_EQ(a.yearlyAbsoluteDay(), b.yearlyAbsoluteDay());
    EXPECT_EQ(a.yearlyAbsoluteMonth(), b.yearlyAbsoluteMonth());
    EXPECT_EQ(a.yearlyRelativeOrdinal(), b.yearlyRelativeOrdinal());
    EXPECT_EQ(a.yearlyRelativeDay(), b.yearlyRelativeDay());
    EXPECT_EQ(a.yearlyRelativeMonth(), b.yearlyRelativeMonth());
    EXPECT_TRUE(areWorkingTimesSlotsEqual(a.workingTimes(), b.workingTimes()));
}

} // namespace

TEST_F(CalendarArchive, BaseAndDerivedCalendarsSurviveARoundTrip)
{
    // A second project, distinct from the fixture's, so that projectServices() shows which one a
    // decoded calendar was attached to.
    ArchiveTestProject owner;
    auto base = PLCalendar::createWithProject(&owner, QStringLiteral("Shop"));
    // Times of day are minutes after midnight: 420 is 7:00 and 960 is 16:00.
    base->setDefaultTaskStartTime(420);
    base->setDefaultTaskFinishTime(960);
    // weekDays() starts on Monday, so index 2 is Wednesday. It gets 900 - 540 = 360 minutes
    // instead of the standard 480, a difference that can be recognised later through the derived
    // calendar.
    base->weekDays()[2]->setWorkingTimes(ranges({ { 540, 900 } }));
    base->weekDays()[2]->setIsEdited(true);
    base->updateSummaries();
    // 5 January 2026 is a Monday and 11 January the Sunday after it, so the work week covers one
    // whole week. Index 5, changed below, is its Saturday.
    auto week = PLCalendarWorkWeek::createWithCalendar(base.get(), base->weekDays(), day(2026, 1, 5), day(2026, 1, 11));
    week->setName(QStringLiteral("Stocktaking"));
    week->weekDays()[5]->setIsWorkingDay(true);
    week->weekDays()[5]->setIsEdited(true);
    base->addWorkWeek(week);
    auto holidays = PLCalendarException::createWithCalendar(base.get());
    holidays->setName(QStringLiteral("Holidays"));
    holidays->setStart(day(2025, 12, 24));
    holidays->setFinish(day(2025, 12, 26));
    // The count agrees with the dates: 24, 25 and 26 December are three days.
    holidays->setOccurrences(3);
    base->addException(holidays);
    auto fridays = PLCalendarException::createWithCalendar(base.get());
    fridays->setName(QStringLiteral("Short Fridays"));
    fridays->setStart(day(2025, 3, 7));
    fridays->setFinish(day(2025, 3, 28));
    fridays->setExceptionType(6);
    // From 7 to 28 March 2025 the Fridays are the 7th, 14th, 21st and 28th, hence four
    // occurrences.
    fridays->setOccurrences(4);
    // All seven flags are set explicitly, so no default flag stays on. Flag 5 is meant as Friday
    // here, while index 5 of weekDays() is Saturday: the two numberings start on different days.
    for (int64_t weekday = 0; weekday < 7; ++weekday)
        fridays->setWeeklyDayFlagged(weekday, weekday == 5);
    fridays->setDayWorking(true);
    fridays->setWorkingTimes(ranges({ { 480, 720 } }));
    base->addException(fridays);

    auto derived = PLCalendar::createWithBaseCalendar(base, QStringLiteral("Anna"));
    // Turns Monday off in the derived calendar alone. With the base's shortened Wednesday this
    // gives one day that must come from the calendar itself and one that must be inherited.
    derived->resourceWeekDays()[0]->setIsWorkingDay(false);
    derived->resourceWeekDays()[0]->setIsEdited(true);
    auto vacation = PLCalendarException::createWithCalendar(derived.get());
    vacation->setName(QStringLiteral("Vacation"));
    vacation->setStart(day(2025, 8, 4));
    vacation->setFinish(day(2025, 8, 8));
    vacation->setOccurrences(5);
    derived->addResourceException(vacation, true);

    // Both calendars go into one archive, so the derived one's base must resolve to the very
    // object decoded as the first list element, not to a second copy.
    const QVariantList decoded = decode(QVariantList { codingVariant(base), codingVariant(derived) }).toList();
    ASSERT_EQ(decoded.size(), 2);
    const auto base2 = codingObject<PLCalendar>(decoded[0]);
    const auto derived2 = codingObject<PLCalendar>(decoded[1]);
    ASSERT_TRUE(base2 && derived2);

    EXPECT_EQ(base2->identifier(), "Shop");
    EXPECT_TRUE(base2->isBaseCalendar());
    // The base is first in the list and so takes the first UID of the fixture's project; the
    // derived calendar takes the next.
    EXPECT_EQ(base2->UID(), 500) << "UIDs come from the decoding project";
    EXPECT_EQ(derived2->UID(), 501);
    EXPECT_EQ(base2->projectServices(), &project);
    EXPECT_EQ(derived2->projectServices(), &project);

    // A plain reader carries no project: its calendars have none and keep UID 0.
    const auto alone = PLArchiveReader::unarchivedObject(PLArchiveWriter::archivedData(codingVariant(base)));
    const auto base3 = codingObject<PLCalendar>(alone);
    ASSERT_TRUE(base3);
    EXPECT_EQ(base3->projectServices(), nullptr);
    EXPECT_EQ(base3->UID(), 0);
    EXPECT_EQ(base3->identifier(), "Shop");
    EXPECT_EQ(base2->baseCalUID(), -1);
    EXPECT_EQ(base2->resUID(), -1);
    EXPECT_EQ(base2->defaultTaskStartTime(), 420);
    EXPECT_EQ(base2->defaultTaskFinishTime(), 960);
    EXPECT_EQ(base2->workingTimePerWeek(), base->workingTimePerWeek());
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        expectSameDay(*base2->weekDays()[i], *base->weekDays()[i]);
        expectSameDay(*base2->defaultWeekDays()[i], *base->defaultWeekDays()[i]);
        // The back pointer must lead to the new calendar, because the decoded pattern belongs to
        // it and not to the one that was archived.
        EXPECT_EQ(base2->weekDays()[i]->calendar(), base2.get());
    }
    ASSERT_EQ(base2->workWeeks().size(), 1);
    const PLCalendarWorkWeek& week2 = *base2->workWeeks()[0];
    // A work week must return with the UID it had, unlike a calendar, which takes a new one from
    // the project that decodes it.
    EXPECT_EQ(week2.UID(), week->UID());
    EXPECT_EQ(week2.name(), "Stocktaking");
    EXPECT_EQ(week2.start(), day(2026, 1, 5));
    EXPECT_EQ(week2.finish(), day(2026, 1, 11));
    EXPECT_EQ(week2.calendar(), base2.get());
    EXPECT_TRUE(week2.weekDays()[5]->isEdited());
    EXPECT_EQ(week2.weekDays()[5]->workWeek(), &week2);

    // The sizes are asserted first because the loops index both lists with the original's count.
    ASSERT_EQ(base2->exceptionDefs().size(), base->exceptionDefs().size());
    for (qsizetype i = 0; i < base->exceptionDefs().size(); ++i) {
        expectSameDefinition(*base2->exceptionDefs()[i], *base->exceptionDefs()[i]);
        EXPECT_EQ(base2->exceptionDefs()[i]->calendar(), base2.get());
    }
    ASSERT_EQ(base2->exceptions().size(), base->exceptions().size());
    for (qsizetype i = 0; i < base->exceptions().size(); ++i) {
        SCOPED_TRACE(i);
        expectSameDay(*base2->exceptions()[i], *base->exceptions()[i]);
        // A dated day points at the decoded definition itself, not at a copy.
        const auto& definition = base2->exceptions()[i]->calendarException();
        // The link is required where the original day had one; days without a definition are
        // compared by value alone.
        if (base->exceptions()[i]->calendarException()) {
            ASSERT_TRUE(definition);
            EXPECT_TRUE(base2->exceptionDefs().contains(definition));
        }
    }
    EXPECT_TRUE(base2->isEqualToCalendar(*base));

    EXPECT_FALSE(derived2->isBaseCalendar());
    EXPECT_EQ(derived2->baseCalendar(), base2);
    // The link has to be restored in both directions: the child knows its base, and the base lists
    // the child.
    EXPECT_TRUE(base2->childCalendars().contains(derived2.get()));
    EXPECT_TRUE(derived2->resourceWeekDays()[0]->isEdited());
    EXPECT_FALSE(derived2->isWorkday(day(2025, 3, 3))) << "own Monday";
    // 5 March 2025 is a Wednesday the derived calendar did not edit, so it shows the base's 540 to
    // 900, which is 360 minutes.
    EXPECT_EQ(derived2->workingTimeInMinutesForDate(day(2025, 3, 5)), 360) << "base's Wednesday";
    ASSERT_EQ(derived2->resourceExceptionDefs().size(), 1);
    expectSameDefinition(*derived2->resourceExceptionDefs()[0], *vacation);
    EXPECT_TRUE(derived2->isEqualToCalendar(*derived));
}

// The version 2 record carries dated days but no ExceptionDefs, so the reader has to derive a
// definition from each archived day range, including its name and its number of occurrences.
TEST_F(CalendarArchive, VersionTwoRebuildsDefinitionsFromDatedDays)
{
    // Asked from the class instead of being spelled out, so the expected names follow whatever
    // default it uses.
    const QString newName = PLCalendarException::newExceptionName();
    // One record spanning 24 to 26 December with no name key at all. It must become a single
    // definition with three occurrences and three dated days.
    auto unnamed = record("PLCalendarWeekday", [](PLArchiveWriter& c) {
        c.encodeInteger(1, QStringLiteral("ClassVersion"));
        c.encodeInt32(0, QStringLiteral("DayType"));
        c.encodeBool(false, QStringLiteral("DayWorking"));
        c.encodeInt64(day(2025, 12, 24), QStringLiteral("FromDate"));
        c.encodeInt64(day(2025, 12, 26), QStringLiteral("ToDate"));
    });
    auto named = record("PLCalendarWeekday", [](PLArchiveWriter& c) {
        c.encodeInteger(2, QStringLiteral("ClassVersion"));
        c.encodeInt32(0, QStringLiteral("DayType"));
        c.encodeBool(true, QStringLiteral("DayWorking"));
        c.encodeInt64(day(2025, 6, 2), QStringLiteral("FromDate"));
        c.encodeInt64(day(2025, 6, 2), QStringLiteral("ToDate"));
        c.encodeObject(QStringLiteral("Inventory"), QStringLiteral("ExceptionName"));
        c.encodeInt32(1, QStringLiteral("NumberOfWorkingTimes"));
        writeSlot(c, 0, 600, 720, 120);
        writeSlot(c, 1, 780, 1020, 240); // beyond the archived count: not read
    });
    // Carries the default name explicitly. The reader must treat it like an unnamed day and number
    // it, or two definitions could end up with the same bare name.
    auto defaultNamed = record("PLCalendarWeekday", [newName](PLArchiveWriter& c) {
        c.encodeInteger(2, QStringLiteral("ClassVersion"));
        c.encodeBool(false, QStringLiteral("DayWorking"));
        c.encodeInt64(day(2026, 1, 1), QStringLiteral("FromDate"));
        c.encodeInt64(day(2026, 1, 1), QStringLiteral("ToDate"));
        c.encodeObject(newName, QStringLiteral("ExceptionName"));
    });
    auto old = record("PLCalendar", [&](PLArchiveWriter& c) {
        c.encodeInteger(2, QStringLiteral("ObjectVersion"));
        c.encodeBool(true, QStringLiteral("IsBaseCalendar"));
        c.encodeObject(QStringLiteral("Old"), QStringLiteral("Name"));
        c.encodeInteger(420, QStringLiteral("DefaultTaskStartTime"));
        c.encodeInteger(900, QStringLiteral("DefaultTaskFinishTime"));
        c.encodeObjects(
            QList<std::shared_ptr<TestArchiveRecord>> { unnamed, defaultNamed, named }, QStringLiteral("Exceptions"));
    });

    const auto calendar = decodeOne<PLCalendar>(old);
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->defaultTaskStartTime(), 420);
    EXPECT_EQ(calendar->defaultTaskFinishTime(), 900);
    ASSERT_EQ(calendar->weekDays().size(), 7) << "without archived patterns the standard ones are used";
    // Five standard working days of 480 minutes each.
    EXPECT_EQ(calendar->workingTimePerWeek(), 2400);

    // The definitions come out by start date, not in archive order: Inventory (June 2025) was
    // archived last but is first here. The defaulted names are numbered along the same order, so
    // December gets 1 and January gets 2.
    ASSERT_EQ(calendar->exceptionDefs().size(), 3);
    const PLCalendarException& inventory = *calendar->exceptionDefs()[0];
    EXPECT_EQ(inventory.name(), "Inventory");
    EXPECT_TRUE(inventory.dayWorking());
    EXPECT_EQ(inventory.workingTimes()[0].from, 600);
    // A from time of -1 marks an empty slot. The second range was written to the archive, but the
    // archived count of 1 ends the reading before it.
    EXPECT_EQ(inventory.workingTimes()[1].from, -1);
    const PLCalendarException& holidays = *calendar->exceptionDefs()[1];
    EXPECT_EQ(holidays.name(), newName + QStringLiteral(" 1"));
    EXPECT_EQ(holidays.exceptionType(), 1);
    EXPECT_EQ(holidays.occurrences(), 3);
    EXPECT_EQ(calendar->exceptionDefs()[2]->name(), newName + QStringLiteral(" 2"));

    // Three December days, one in June and one in January make five dated days.
    EXPECT_EQ(calendar->exceptions().size(), 5);
    EXPECT_FALSE(calendar->isWorkday(day(2025, 12, 25)));
    // 720 - 600 = 120. Had the slot beyond the count been read as well, its 240 minutes would make
    // this 360.
    EXPECT_EQ(calendar->workingTimeInMinutesForDate(day(2025, 6, 2)), 120);
    EXPECT_FALSE(calendar->isWorkday(day(2026, 1, 1)));
}

// The same rebuilding for a calendar with a base, whose own days are stored under
// ResourceExceptions. The new definition must land in the derived calendar and leave the base
// unchanged.
TEST_F(CalendarArchive, VersionTwoDerivedCalendarRebuildsItsOwnDefinitions)
{
    ArchiveTestProject owner;
    auto base = PLCalendar::createWithProject(&owner, QStringLiteral("Base"));
    // Has neither a name nor a ToDate, so a start date alone must be enough to make one numbered
    // definition.
    auto sickDay = record("PLCalendarWeekday", [](PLArchiveWriter& c) {
        c.encodeInteger(2, QStringLiteral("ClassVersion"));
        c.encodeBool(false, QStringLiteral("DayWorking"));
        c.encodeInt64(day(2025, 4, 2), QStringLiteral("FromDate"));
    });
    auto derived = record("PLCalendar", [&](PLArchiveWriter& c) {
        c.encodeInteger(2, QStringLiteral("ObjectVersion"));
        c.encodeBool(false, QStringLiteral("IsBaseCalendar"));
        // The base is written here as a conditional reference, so it also has to be in the root
        // list below for the reference to have an object to resolve to.
        c.encodeConditionalObject(base, QStringLiteral("BaseCalendar"));
        c.encodeObjects(QList<std::shared_ptr<TestArchiveRecord>> { sickDay }, QStringLiteral("ResourceExceptions"));
    });
    // The record is converted to PLCodingPtr by hand because QVariant::fromValue keeps the static
    // type, and the reading side expects the PLCoding pointer.
    const QVariantList decoded
        = decode(QVariantList { codingVariant(base), QVariant::fromValue(PLCodingPtr(derived)) }).toList();
    ASSERT_EQ(decoded.size(), 2);
    const auto base2 = codingObject<PLCalendar>(decoded[0]);
    const auto derived2 = codingObject<PLCalendar>(decoded[1]);
    ASSERT_TRUE(base2 && derived2);
    EXPECT_EQ(derived2->baseCalendar(), base2);
    ASSERT_EQ(derived2->resourceExceptionDefs().size(), 1);
    EXPECT_EQ(derived2->resourceExceptionDefs()[0]->name(), PLCalendarException::newExceptionName() + " 1");
    EXPECT_FALSE(derived2->isWorkday(day(2025, 4, 2)));
    EXPECT_TRUE(base2->isWorkday(day(2025, 4, 2)));
}

TEST_F(CalendarArchive, VersionOneUsesWholeDayTaskTimesAndOldYearlyDate)
{
    auto old = record("PLCalendar", [](PLArchiveWriter& c) {
        c.encodeInteger(1, QStringLiteral("ObjectVersion"));
        c.encodeBool(true, QStringLiteral("IsBaseCalendar"));
        // Stored on purpose although it must have no effect: for version 1 the reader is expected
        // to ignore 480 and to return the whole day, 0 to 1440.
        c.encodeInteger(480, QStringLiteral("DefaultTaskStartTime"));
    });
    const auto calendar = decodeOne<PLCalendar>(old);
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->defaultTaskStartTime(), 0);
    EXPECT_EQ(calendar->defaultTaskFinishTime(), 1440);

    auto exception = record("PLCalendarException", [](PLArchiveWriter& c) {
        c.encodeInteger(1, QStringLiteral("PLCalendarExceptionClassVersion"));
        c.encodeInteger(2, QStringLiteral("PLCalendarExceptionRecurrenceType"));
        // Version 1 stores the yearly date as one full date. The reader must split 4 July 2024
        // into month 7 and day 4, the separate fields that definitions use now.
        c.encodeInt64(day(2024, 7, 4), QStringLiteral("PLCalendarExceptionYearlyAbsoluteDate"));
        c.encodeInt64(day(2024, 7, 4), QStringLiteral("PLCalendarExceptionStart"));
        // The key is spelled with a single c in the archive, and the two expected dates below
        // depend on the reader finding it. Changing the spelling here would leave the count
        // unread.
        c.encodeInteger(2, QStringLiteral("PLCalendarExceptionOcurrences"));
    });
    const auto definition = decodeOne<PLCalendarException>(exception);
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->yearlyAbsoluteMonth(), 7);
    EXPECT_EQ(definition->yearlyAbsoluteDay(), 4);
    // No finish date is archived, so the count of 2 sets the end: 4 July in 2024 and in 2025.
    EXPECT_EQ(definition->occurrenceDates(), (QList<PLDateTime> { day(2024, 7, 4), day(2025, 7, 4) }));
}

TEST_F(CalendarArchive, DamagedRangesAreReplacedBySoundOnes)
{
    // One damaged weekday and what it must decode to. The slots callback writes raw keys, while
    // expected holds the ranges after repair, with durations computed by ranges().
    struct Case
    {
        const char* name;
        bool working;
        std::function<void(PLArchiveWriter&)> slots;
        PLWorkingTimesSlots expected;
        bool expectedWorking;
    };
    // Times are repaired first and durations follow from them: 480 to 5000 is cut at 1440 and
    // lasts 960 minutes, a stored duration of -7 becomes 720 - 480 = 240, and 1200 to 0 is read as
    // 1200 to 1440. The working flag decides about missing or surplus ranges: a working day
    // without any gets the standard pair, and a non-working day loses those it has.
    const QList<Case> cases {
        { "end past midnight is clamped", true, [](PLArchiveWriter& c) { writeSlot(c, 0, 480, 5000, 4520); },
            ranges({ { 480, 1440 } }), true },
        { "damaged duration is recomputed", true, [](PLArchiveWriter& c) { writeSlot(c, 0, 480, 720, -7); },
            ranges({ { 480, 720 } }), true },
        { "to of 0 is midnight", true, [](PLArchiveWriter& c) { writeSlot(c, 0, 1200, 0, 240); },
            ranges({ { 1200, 1440 } }), true },
        { "range ending before it starts is emptied", true,
            [](PLArchiveWriter& c) {
                // This range ends before it starts and is dropped. The valid one behind it must
                // then move up from slot 1 to slot 0, so no gap remains in front.
                writeSlot(c, 0, 600, 500, 0);
                writeSlot(c, 1, 780, 1020, 240);
            },
            ranges({ { 780, 1020 } }), true },
        { "working day without ranges gets the standard ones", true, [](PLArchiveWriter&) {},
            ranges({ { 480, 720 }, { 780, 1020 } }), true },
        { "non-working day keeps no ranges", false, [](PLArchiveWriter& c) { writeSlot(c, 0, 480, 720, 240); },
            ranges({}), false },
        { "overlapping ranges are joined", true,
            [](PLArchiveWriter& c) {
                // The two ranges share 600 to 720. Joined they last 900 - 480 = 420 minutes,
                // whereas adding the stored durations would count the shared part twice and give
                // 540.
                writeSlot(c, 0, 480, 720, 240);
                writeSlot(c, 1, 600, 900, 300);
            },
            ranges({ { 480, 900 } }), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback refers to the loop's current case, which works because the record is
        // archived and decoded within the same pass.
        auto weekday = record("PLCalendarWeekday", [&c](PLArchiveWriter& coder) {
            coder.encodeInteger(4, QStringLiteral("ClassVersion"));
            coder.encodeInt32(3, QStringLiteral("DayType"));
            coder.encodeBool(c.working, QStringLiteral("DayWorking"));
            c.slots(coder);
        });
        const auto decoded = decodeOne<PLCalendarWeekday>(weekday);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->isWorkingDay(), c.expectedWorking);
        // Goes through all slots, not just the filled ones, so a range left behind in a later slot
        // after joining or moving up is noticed.
        for (int i = 0; i < PLWorkingTimesSlotCount; ++i) {
            EXPECT_EQ(decoded->fromTimeAtIndex(i), c.expected[i].from) << "slot " << i;
            EXPECT_EQ(decoded->toTimeAtIndex(i), c.expected[i].to) << "slot " << i;
        }
        int64_t total = 0;
        for (const auto& slot : c.expected)
            total += slot.duration;
        // The total must match the repaired ranges and not the archived durations, for example 240
        // + 240 = 480 for the standard pair.
        EXPECT_EQ(decoded->workingTime(), total);
    }
}

// Puts several kinds of damage into one calendar, to show that a bad part is dropped, limited or
// replaced without losing the rest.
TEST_F(CalendarArchive, DamagedCalendarStaysUsable)
{
    // The sole archived pattern. It must end up as weekDays()[0], with the other six days filled
    // in from the defaults.
    auto monday = record("PLCalendarWeekday", [](PLArchiveWriter& c) {
        c.encodeInteger(4, QStringLiteral("ClassVersion"));
        c.encodeInt32(1, QStringLiteral("DayType"));
        c.encodeBool(false, QStringLiteral("DayWorking"));
    });
    auto undatedWeek = record("PLCalendarWorkWeek",
        [](PLArchiveWriter& c) { c.encodeObject(QStringLiteral("Undated"), QStringLiteral("Name")); });
    auto endlessWeek = record("PLCalendarWorkWeek", [](PLArchiveWriter& c) {
        c.encodeInt64(day(2025, 1, 1), QStringLiteral("FromDate"));
        // So close to the largest 64-bit value that adding even one day in minutes would overflow.
        // The span has to be limited before anyone walks or extends it.
        c.encodeInt64(std::numeric_limits<int64_t>::max() - 5, QStringLiteral("ToDate"));
    });
    auto endlessException = record("PLCalendarException", [](PLArchiveWriter& c) {
        c.encodeInteger(2, QStringLiteral("PLCalendarExceptionClassVersion"));
        c.encodeInt64(day(2025, 1, 1), QStringLiteral("PLCalendarExceptionStart"));
        c.encodeInt64(day(2025, 1, 1), QStringLiteral("PLCalendarExceptionFinish"));
        c.encodeInteger(1, QStringLiteral("PLCalendarExceptionRecurrenceType"));
        c.encodeInteger(1, QStringLiteral("PLCalendarExceptionDailyFrequency"));
        // Asks for 2^40 daily occurrences, far more than could be expanded into dated days. The
        // cast is needed because shifting a plain int by 40 bits is undefined.
        c.encodeInteger(int64_t(1) << 40, QStringLiteral("PLCalendarExceptionOcurrences"));
    });
    // Builds a day with a start date and no ToDate. The arguments are captured by value because
    // they are gone by the time the record is archived.
    auto datedDay = [](PLDateTime date, bool working) {
        return record("PLCalendarWeekday", [date, working](PLArchiveWriter& c) {
            c.encodeInteger(4, QStringLiteral("ClassVersion"));
            c.encodeBool(working, QStringLiteral("DayWorking"));
            c.encodeInt64(date, QStringLiteral("FromDate"));
        });
    };
    // Out of order, one date twice and one day without a date.
    const QList<std::shared_ptr<TestArchiveRecord>> datedDays { datedDay(day(2025, 3, 8), true),
        datedDay(day(2025, 3, 3), false), datedDay(day(2025, 3, 8), false), datedDay(PLNoDate, false) };
    auto calendar = record("PLCalendar", [&](PLArchiveWriter& c) {
        c.encodeInteger(3, QStringLiteral("ObjectVersion"));
        c.encodeObjects(datedDays, QStringLiteral("Exceptions"));
        c.encodeBool(true, QStringLiteral("IsBaseCalendar"));
        // Both times lie outside the day and are moved to its nearest end: -300 becomes 0 and
        // 90000 becomes 1440.
        c.encodeInteger(-300, QStringLiteral("DefaultTaskStartTime"));
        c.encodeInteger(90000, QStringLiteral("DefaultTaskFinishTime"));
        c.encodeObjects(QList<std::shared_ptr<TestArchiveRecord>> { monday }, QStringLiteral("WeekDays"));
        c.encodeObjects(
            QList<std::shared_ptr<TestArchiveRecord>> { undatedWeek, endlessWeek }, QStringLiteral("WorkWeeks"));
        c.encodeObjects(
            QList<std::shared_ptr<TestArchiveRecord>> { endlessException }, QStringLiteral("ExceptionDefs"));
    });
    const auto decoded = decodeOne<PLCalendar>(calendar);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->defaultTaskStartTime(), 0);
    EXPECT_EQ(decoded->defaultTaskFinishTime(), 1440);
    ASSERT_EQ(decoded->weekDays().size(), 7);
    EXPECT_FALSE(decoded->weekDays()[0]->isWorkingDay());
    EXPECT_TRUE(decoded->weekDays()[1]->isWorkingDay()) << "missing patterns come from the defaults";
    // The week without dates is dropped; the endless one is kept with a shortened span.
    ASSERT_EQ(decoded->workWeeks().size(), 1);
    EXPECT_LE(
        decoded->workWeeks()[0]->finish() - decoded->workWeeks()[0]->start(), PLCalendarExceptionMaxSpanDays * 1440);
    // Of four archived days the undated one is dropped and 8 March is kept once. The first entry
    // for that date wins, which is why the day counts as working below.
    ASSERT_EQ(decoded->exceptions().size(), 2);
    EXPECT_FALSE(decoded->isWorkday(day(2025, 3, 3)));
    EXPECT_TRUE(decoded->isWorkday(day(2025, 3, 8))) << "a Saturday made working";
    ASSERT_EQ(decoded->exceptionDefs().size(), 1);
    // Expanding the definition is where the huge count would do harm. The limit has one day more
    // than the span because both the first and the last day are included.
    decoded->generateExceptions();
    EXPECT_LE(decoded->exceptions().size(), PLCalendarExceptionMaxSpanDays + 1);
}

// Covers a loop of two calendars that name each other as base and a calendar that names itself.
// Following bases to the end would not stop on either, so the reader must cut the chain.
TEST_F(CalendarArchive, BaseCalendarLoopIsBroken)
{
    std::shared_ptr<TestArchiveRecord> first;
    std::shared_ptr<TestArchiveRecord> second;
    // Takes the address of the shared pointer, not its value, because second is still null when
    // first is created. The callback reads the pointer when the record is archived, so both
    // variables must be filled by then and still exist.
    auto writeDerived = [](const std::shared_ptr<TestArchiveRecord>* base) {
        return [base](PLArchiveWriter& c) {
            c.encodeInteger(3, QStringLiteral("ObjectVersion"));
            c.encodeBool(false, QStringLiteral("IsBaseCalendar"));
            c.encodeConditionalObject(*base, QStringLiteral("BaseCalendar"));
        };
    };
    first = record("PLCalendar", writeDerived(&second));
    second = record("PLCalendar", writeDerived(&first));
    // A placeholder that gives weakSelf something to refer to until the real record replaces it.
    auto self = record("PLCalendar", [](PLArchiveWriter&) {});
    std::weak_ptr<TestArchiveRecord> weakSelf = self;
    self = record("PLCalendar", [&weakSelf](PLArchiveWriter& c) {
        c.encodeInteger(3, QStringLiteral("ObjectVersion"));
        c.encodeBool(false, QStringLiteral("IsBaseCalendar"));
        c.encodeConditionalObject(weakSelf.lock(), QStringLiteral("BaseCalendar"));
    });
    // Must follow the replacement above, which destroyed the placeholder. Without this line lock()
    // would return null and the record would not refer to itself.
    weakSelf = self;

    const QVariantList decoded
        = decode(QVariantList { QVariant::fromValue(PLCodingPtr(first)), QVariant::fromValue(PLCodingPtr(second)),
                     QVariant::fromValue(PLCodingPtr(self)) })
              .toList();
    ASSERT_EQ(decoded.size(), 3);
    for (const QVariant& value : decoded) {
        const auto calendar = codingObject<PLCalendar>(value);
        ASSERT_TRUE(calendar);
        EXPECT_NE(calendar->baseCalendar(), calendar);
        ASSERT_EQ(calendar->weekDays().size(), 7);
        EXPECT_EQ(calendar->workingTimePerWeek(), 2400);
        // No chain of bases comes back to the calendar.
        int steps = 0;
        // Three calendars without a loop allow at most two steps, so reaching five proves a cycle.
        // The limit also makes the test fail instead of running forever, even when the cycle does
        // not include the starting calendar.
        for (const PLCalendar* step = calendar->baseCalendar().get(); step && steps < 5;
             step = step->baseCalendar().get())
            ++steps;
        EXPECT_LT(steps, 5);
    }
}

// An assignment's calculation calendar is the resource's calendar (derived from a base) narrowed to the task's:
// its patterns and dated days are the intersection, which its own patterns and its base no longer give. A read
// keeps them; merged with the base again, the calendar came back with the base's 24 hours a day.
TEST_F(CalendarArchive, IntersectionOfADerivedCalendarSurvivesARoundTrip)
{
    QList<std::shared_ptr<PLCalendar>> standard;
    PLCalendar::createStandardCalendarsForProject(nullptr, standard);
    // The test picks calendars by position, so the list must have exactly this size and order:
    // index 1 works around the clock and index 2 is the night shift.
    ASSERT_EQ(standard.size(), 3);
    const auto& allDay = standard[1];
    const auto& nightShift = standard[2];
    // 2 March 2026 is a Monday. Two days later is the resource's vacation and three days later the
    // stocktaking, so each source of the intersection contributes a day off of its own.
    const PLDateTime monday = day(2026, 3, 2);
    auto stocktaking = PLCalendarException::createWithCalendar(nightShift.get());
    stocktaking->setName(QStringLiteral("Stocktaking"));
    stocktaking->setStart(monday + 3 * PLMinutesPerDay);
    stocktaking->setFinish(monday + 3 * PLMinutesPerDay);
    stocktaking->setOccurrences(1);
    nightShift->addException(stocktaking);
    auto resource = PLCalendar::createWithBaseCalendar(allDay, QStringLiteral("Wade"));
    auto vacation = PLCalendarException::createWithCalendar(resource.get());
    vacation->setName(QStringLiteral("Vacation"));
    vacation->setStart(monday + 2 * PLMinutesPerDay);
    vacation->setFinish(monday + 2 * PLMinutesPerDay);
    vacation->setOccurrences(1);
    resource->addResourceException(vacation, true);
    // Starts as a copy of the resource's calendar and is then narrowed to the night shift. Both
    // dated exceptions have to be added before this, or they would not be part of the
    // intersection.
    auto narrowed = PLCalendar::createWithCalendar(*resource, QStringLiteral("CalcCalendar"));
    narrowed->makeDiffCalendar(*nightShift);
    // Confirms the starting point: were the calendar not a real intersection with less time than
    // its base, the comparisons after decoding would prove nothing.
    ASSERT_TRUE(narrowed->isDifferenceCalendar());
    ASSERT_FALSE(narrowed->isBaseCalendar());
    ASSERT_LT(narrowed->workingTimePerWeek(), allDay->workingTimePerWeek());

    const QVariantList decoded = decode(QVariantList { codingVariant(allDay), codingVariant(nightShift),
                                            codingVariant(resource), codingVariant(narrowed) })
                                     .toList();
    ASSERT_EQ(decoded.size(), 4);
    const auto allDay2 = codingObject<PLCalendar>(decoded[0]);
    const auto resource2 = codingObject<PLCalendar>(decoded[2]);
    const auto narrowed2 = codingObject<PLCalendar>(decoded[3]);
    ASSERT_TRUE(allDay2 && resource2 && narrowed2);

    EXPECT_TRUE(narrowed2->isDifferenceCalendar());
    EXPECT_FALSE(narrowed2->isBaseCalendar());
    EXPECT_EQ(narrowed2->baseCalendar(), allDay2) << "still derived from the resource's base";
    EXPECT_TRUE(allDay2->childCalendars().contains(narrowed2.get()));
    // Compared with the original and not with a fixed number; merging with the base again would
    // raise it to the all-day total.
    EXPECT_EQ(narrowed2->workingTimePerWeek(), narrowed->workingTimePerWeek());
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        expectSameDay(*narrowed2->weekDays()[i], *narrowed->weekDays()[i]);
    }
    ASSERT_EQ(narrowed2->exceptions().size(), narrowed->exceptions().size());
    for (qsizetype i = 0; i < narrowed->exceptions().size(); ++i) {
        SCOPED_TRACE(i);
        expectSameDay(*narrowed2->exceptions()[i], *narrowed->exceptions()[i]);
    }
    // Two weeks show both dated days off at offsets 2 and 3, and the same weekdays without them at
    // offsets 9 and 10.
    for (int64_t offset = 0; offset < 14; ++offset) {
        SCOPED_TRACE(offset);
        const PLDateTime date = monday + offset * PLMinutesPerDay;
        EXPECT_EQ(narrowed2->workingTimeInMinutesForDate(date), narrowed->workingTimeInMinutesForDate(date));
    }
    EXPECT_FALSE(narrowed2->isWorkday(monday + 2 * PLMinutesPerDay)) << "the resource's vacation";
    EXPECT_FALSE(narrowed2->isWorkday(monday + 3 * PLMinutesPerDay)) << "the task calendar's stocktaking";

    // The resource's own calendar is no intersection: it is merged with its base as before.
    EXPECT_FALSE(resource2->isDifferenceCalendar());
    // Tuesday has no exception, so the resource calendar takes its base's full 24 hours, 1440
    // minutes.
    EXPECT_EQ(resource2->workingTimeInMinutesForDate(monday + PLMinutesPerDay), 1440);
    EXPECT_FALSE(resource2->isWorkday(monday + 2 * PLMinutesPerDay));
}
