/*
 * Decodes one calendar block of a project file into the weekday patterns, exceptions and work
 * weeks of a PLCalendar. Each of the two public functions runs the reader for its layout. The
 * reader writes the weekday patterns straight into the calendar but gathers exceptions and work
 * weeks in lists that the public function owns. A reader that meets a record cut short simply
 * returns, and whatever the lists hold by then is still handed to takeReadDefinitions in one
 * closing call. A refusal by that call is logged as a warning and not reported to the caller.
 */
#include "mpp/PLMppCalendarBlock.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLLog.h"

namespace {

// A weekday record has its flag at 0, its range count at 2, five 16-bit starts from 8 and five
// 32-bit durations from 20 to 39.
constexpr int64_t mppDayRecordSize = 60;
constexpr int64_t mppWeekSize = 7 * mppDayRecordSize;
// The last four bytes, at 88, give the length of the name that follows the record, so the step to
// the next record is 92 plus the padded name.
constexpr int64_t mppExceptionSize = 92;
// A week of 420 bytes, then the start at 420, the finish at 422 and the name length at 432. The
// name itself follows the 436 bytes.
constexpr int64_t mppWorkWeekSize = 436;
constexpr int64_t mpp9ExceptionSize = 64;
constexpr int mppRangeSlots = 5;

/// Sets the working ranges: count starts (16 bits at startsAt) and durations (low 16 bits of the 32-bit
/// values at durationsAt), tenths of a minute; the slots after them are marked empty.
template <class Target>
void setMppRanges(Target& target, PLMppBytes record, int count, int64_t startsAt, int64_t durationsAt)
{
    for (int k = 0; k < count; ++k) {
        // A stored start of 4800 becomes minute 480, which is 8:00. With a stored duration of 2400
        // the range ends at 480 + 240 = 720, which is noon.
        const int64_t start = getShort(record, startsAt + 2 * k) / 10;
        const int64_t duration = (getInt(record, durationsAt + 4 * k) & 0xFFFF) / 10;
        target.setFromTime(start, k);
        target.setToTime(start + duration, k);
    }
    // With no ranges the slots are left as they were, so a day turned non-working keeps its old
    // times unless the caller clears them, as readMpp8Block does.
    if (count > 0) {
        for (int k = count; k < mppRangeSlots; ++k) {
            target.setFromTime(-1, k);
            target.setToTime(-1, k);
        }
    }
}

/// One 60-byte weekday record into its pattern. Outside the default pass a record flagged 1 keeps the
/// pattern as it is (such records carry junk counts).
void readMppDay(PLCalendarWeekday& day, const PLCalendar& calendar, PLMppBytes record, bool isDefault)
{
    if (!isDefault && getShort(record, 0) == 1)
        return;
    // Only the upper end is cut. A count of zero makes the day non-working and lets the range loop
    // do nothing.
    const int count = std::min<int>(getShort(record, 2), mppRangeSlots);
    day.setIsWorkingDay(count > 0);
    setMppRanges(day, record, count, 8, 20);
    if (isDefault) {
        day.setIsEdited(false);
    } else {
        // The comparison needs the working state and ranges set above, so it has to come last. A
        // day whose type has no standard pattern counts as edited.
        const PLCalendarWeekday* standard = calendar.standardWeekDayOfDayType(day.dayType());
        day.setIsEdited(!standard || !day.isEqualToCalendarWeekday(*standard));
    }
}

/// The seven records from offset, Sunday first, into the patterns (Monday = 0).
void readMppWeek(
    const PLCalendar::WeekdayList& days, const PLCalendar& calendar, PLMppBytes block, int64_t offset, bool isDefault)
{
    // The week is taken whole or not at all: a block too short for all seven records changes no
    // pattern.
    if (days.size() < 7 || !block.contains(offset, mppWeekSize))
        return;
    for (int i = 0; i < 7; ++i) {
        // Record 0 is Sunday and goes to pattern 6, while record 1, Monday, goes to pattern 0.
        const int pattern = i == 0 ? 6 : i - 1;
        if (days[pattern])
            readMppDay(*days[pattern], calendar, block.mid(offset + i * mppDayRecordSize, mppDayRecordSize), isDefault);
    }
}

/// The length of a stored name rounded up to whole 4-byte units; -1 for a negative length.
int64_t paddedNameLength(int32_t length)
{
    // A length of 5 gives (5 + 3) / 4 * 4 = 8, and 8 stays 8. Widening before the addition keeps
    // lengths close to the 32-bit limit from overflowing.
    return length < 0 ? -1 : (int64_t(length) + 3) / 4 * 4;
}

/// The stored day of a pattern relative to a weekday: 3 is Sunday and 9 Saturday (0 to 2 name any day, a
/// weekday and a weekend day, which no relative pattern of the calendar uses). The stored position counts
/// 0 to 3 for the first to the fourth and 4 for the last, as the calendar's ordinals do.
constexpr int mppFirstWeekdayItem = 3;

/// Sets the recurrence of a type from the record; false for a type the model has no expansion for.
bool setMppRecurrence(PLCalendarException& exception, int32_t type, PLMppBytes record)
{
    // What these two bytes hold depends on the type: a month and a day for type 2, a position and
    // a weekday for type 5, a set of weekdays for type 6.
    const int a = getByte(record, 76);
    const int b = getByte(record, 77);
    switch (type) {
    case 1:
        exception.setDailyFrequency(1);
        return true;
    case 2:
        // The stored month counts from 0 and the model's from 1, so a stored 0 is January.
        exception.setYearlyAbsoluteMonth(a + 1);
        exception.setYearlyAbsoluteDay(b);
        return true;
    case 3:
        exception.setYearlyRelativeDay(getByte(record, 78) - mppFirstWeekdayItem);
        exception.setYearlyRelativeMonth(a + 1);
        exception.setYearlyRelativeOrdinal(b);
        return true;
    case 4:
        exception.setMonthlyAbsoluteDay(a);
        exception.setMonthlyAbsoluteFrequency(getByte(record, 78));
        return true;
    case 5:
        exception.setMonthlyRelativeDay(b - mppFirstWeekdayItem);
        exception.setMonthlyRelativeOrdinal(a);
        exception.setMonthlyRelativeFrequency(getShort(record, 78));
        return true;
    case 6:
        // One bit for each weekday, from Sunday in bit 0 to Saturday in bit 6. A value of 0x3E
        // therefore sets Monday to Friday.
        exception.setWeeklySunday(a & 0x01);
        exception.setWeeklyMonday(a & 0x02);
        exception.setWeeklyTuesday(a & 0x04);
        exception.setWeeklyWendsday(a & 0x08);
        exception.setWeeklyThursday(a & 0x10);
        exception.setWeeklyFriday(a & 0x20);
        exception.setWeeklySaturday(a & 0x40);
        exception.setWeeklyFrequency(getShort(record, 78));
        return true;
    case 7:
        exception.setDailyFrequency(getShort(record, 76));
        return true;
    default:
        return false;
    }
}

// Walks the block front to back: the week at 0, the exception count at 420, exceptions from 424,
// then work weeks. Names vary in length, so a record's position is known only after every record
// before it has been stepped over.
void readMpp12Block(PLCalendar& calendar, PLMppBytes block, bool isDefault, PLMppCalendarLayout layout,
    PLCalendar::ExceptionList& exceptions, PLCalendar::WorkWeekList& workWeeks)
{
    // A calendar that hangs on a base calendar takes the week into its resource weekdays, and
    // other calendars take it into their own.
    const bool derived = !calendar.isBaseCalendar() && calendar.baseCalendar();
    readMppWeek(derived ? calendar.resourceWeekDays() : calendar.weekDays(), calendar, block, 0, isDefault);
    if (block.size() <= mppWeekSize)
        return;
    const QString exceptionStem = layout == PLMppCalendarLayout::Mpp12
        ? PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLCalendarExceptionTitle"))
        : PLLocalizedString(QStringLiteral("PLManageCalendars"), QStringLiteral("PLNewExceptionName"));
    const int count = getShort(block, 420);
    int64_t position = 424;
    // Numbers only the unnamed exceptions: with names "A", none and none, the last two get 1 and
    // 2. An unnamed exception that is later dropped for its type still uses up a number.
    int nameCounter = 1;
    for (int i = 0; i < count; ++i) {
        if (!block.contains(position, mppExceptionSize))
            return;
        const PLMppBytes record = block.mid(position, mppExceptionSize);
        const int64_t nameLength = paddedNameLength(int32_t(getInt(record, 88)));
        // Leaving here skips the work weeks too, because their place follows from the end of the
        // last exception.
        if (nameLength < 0 || !block.contains(position + mppExceptionSize, nameLength))
            return;
        auto exception = PLCalendarException::createWithCalendar(&calendar);
        const int32_t type = getShort(record, 72);
        exception->setExceptionType(type);
        exception->setStart(getDate(record, 0));
        exception->setFinish(getDate(record, 2));
        exception->setOccurrences(getShort(record, 4));
        const int ranges = std::min<int>(getShort(record, 14), mppRangeSlots);
        exception->setDayWorking(ranges > 0);
        setMppRanges(*exception, record, ranges, 20, 32);
        exception->setName(getUnicodeString(block, position + mppExceptionSize, nameLength));
        if (exception->name().isEmpty())
            exception->setName(QStringLiteral("%1 %2").arg(exceptionStem).arg(nameCounter++));
        // An exception whose type has no recurrence is left out of the list, but the position
        // below still moves past it so that the next record is read from its proper place.
        if (setMppRecurrence(*exception, type, record))
            exceptions.append(exception);
        // A first record with a 10-byte name, padded to 12, moves the position from 424 to 424 +
        // 92 + 12 = 528.
        position += mppExceptionSize + nameLength;
    }
    const QString workWeekStem
        = PLLocalizedString(QStringLiteral("PLManageCalendars"), QStringLiteral("PLNewWorkWeekName"));
    int workWeekCounter = 1;
    // Four bytes lie between the last exception and the first work week. With no exceptions the
    // work weeks start at 428.
    int64_t at = position + 4;
    // No count is read for work weeks: the loop goes on until the rest of the block is too short
    // for another fixed part.
    while (block.contains(at, mppWorkWeekSize)) {
        const int64_t nameLength = paddedNameLength(int32_t(getInt(block, at + 432)));
        if (nameLength < 0 || !block.contains(at + mppWorkWeekSize, nameLength))
            return;
        auto workWeek = PLCalendarWorkWeek::createWithCalendar(&calendar, calendar.defaultWeekDays());
        // The pass is not a default one, so a day record flagged 1 leaves the pattern that the new
        // work week was created with.
        readMppWeek(workWeek->weekDays(), calendar, block, at, false);
        workWeek->setStart(getDate(block, at + 420));
        workWeek->setFinish(getDate(block, at + 422));
        // A stored length of zero leaves the name untouched. The numbered name is used only when
        // name bytes are present but read as empty.
        if (nameLength > 0) {
            workWeek->setName(getUnicodeString(block, at + mppWorkWeekSize, nameLength));
            if (workWeek->name().isEmpty())
                workWeek->setName(QStringLiteral("%1 %2").arg(workWeekStem).arg(workWeekCounter++));
        }
        workWeek->setIsDefaultWorkWeek(false);
        workWeeks.append(workWeek);
        at += mppWorkWeekSize + nameLength;
    }
}

// The exception count comes first here and the week follows at 4. Exceptions have a fixed size and
// no stored name, so each position can be computed directly.
void readMpp9Block(PLCalendar& calendar, PLMppBytes block, bool isDefault, PLCalendar::ExceptionList& exceptions)
{
    const bool derived = !calendar.isBaseCalendar() && calendar.baseCalendar();
    readMppWeek(derived ? calendar.resourceWeekDays() : calendar.weekDays(), calendar, block, 4, isDefault);
    const QString stem
        = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLCalendarExceptionTitle"));
    const int count = getShort(block, 0);
    for (int j = 0; j < count; ++j) {
        // The first exception lies at 4 + 420 = 424 and the third at 424 + 2 * 64 = 552.
        const int64_t position = 4 + mppWeekSize + mpp9ExceptionSize * j;
        if (!block.contains(position, mpp9ExceptionSize))
            return;
        const PLMppBytes record = block.mid(position, mpp9ExceptionSize);
        auto exception = PLCalendarException::createWithCalendar(&calendar);
        const PLDateTime start = getDate(record, 0);
        const PLDateTime finish = getDate(record, 2);
        exception->setStart(start);
        exception->setFinish(finish);
        // Both days counted; a finish before the start, or a missing one, gives none.
        int64_t occurrences = 0;
        // Dates count in minutes, so dates 2880 minutes apart give 2880 / 1440 + 1 = 3 days.
        if (start == finish)
            occurrences = 1;
        else if (start != PLNoDate && finish != PLNoDate && finish > start)
            occurrences = (finish - start) / 1440 + 1;
        exception->setOccurrences(occurrences);
        const int ranges = std::min<int>(getShort(record, 6), mppRangeSlots);
        exception->setDayWorking(ranges > 0);
        setMppRanges(*exception, record, ranges, 12, 24);
        exception->setName(QStringLiteral("%1 %2").arg(stem).arg(j + 1));
        exceptions.append(exception);
    }
}

// Four 16-bit starts from 8 and four 32-bit durations from 16 to 31, one slot fewer than the later
// layouts.
constexpr int64_t mpp8DayRecordSize = 40;
constexpr int64_t mpp8ExceptionSize = 44;
// The exceptions start at 4 + 7 * 40 = 284, behind the count and the week.
constexpr int64_t mpp8ExceptionsAt = 4 + 7 * mpp8DayRecordSize;
constexpr int mpp8RangeSlots = 4;

// Works like readMpp9Block with smaller records, but has no default pass and does not compare the
// days with the standard week.
void readMpp8Block(PLCalendar& calendar, PLMppBytes block, PLCalendar::ExceptionList& exceptions)
{
    const bool derived = !calendar.isBaseCalendar() && calendar.baseCalendar();
    const PLCalendar::WeekdayList& days = derived ? calendar.resourceWeekDays() : calendar.weekDays();
    if (days.size() >= 7 && block.contains(4, 7 * mpp8DayRecordSize)) {
        for (int i = 0; i < 7; ++i) {
            const PLMppBytes record = block.mid(4 + i * mpp8DayRecordSize, mpp8DayRecordSize);
            PLCalendarWeekday* day = days[i == 0 ? 6 : i - 1].get();
            if (!day || getShort(record, 0) == 1)
                continue;
            const int count = std::min<int>(getShort(record, 2), mpp8RangeSlots);
            // Every day that is read counts as edited. Only a missing pattern or a record flagged
            // 1 leaves the mark alone.
            day->setIsEdited(true);
            day->setIsWorkingDay(count > 0);
            setMppRanges(*day, record, count, 8, 16);
            // For a day without ranges setMppRanges touches no slot, so this loop is what empties
            // all five.
            for (int k = count; k < mppRangeSlots; ++k) {
                day->setFromTime(-1, k);
                day->setToTime(-1, k);
            }
        }
    }
    const QString stem
        = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLCalendarExceptionTitle"));
    // The check lets an empty block pass as one with no exceptions.
    const int count = block.contains(0, 2) ? getShort(block, 0) : 0;
    for (int k = 0; k < count; ++k) {
        const int64_t position = mpp8ExceptionsAt + mpp8ExceptionSize * k;
        if (!block.contains(position, mpp8ExceptionSize))
            return;
        const PLMppBytes record = block.mid(position, mpp8ExceptionSize);
        auto exception = PLCalendarException::createWithCalendar(&calendar);
        const PLDateTime start = getDate(record, 0);
        const PLDateTime finish = getDate(record, 2);
        exception->setStart(start);
        exception->setFinish(finish);
        // Both days counted; a finish before the start, or a missing date, gives none.
        int64_t occurrences = 0;
        if (start != PLNoDate && finish != PLNoDate && finish >= start)
            occurrences = (finish - start) / 1440 + 1;
        exception->setOccurrences(occurrences);
        const int ranges = std::min<int>(getShort(record, 6), mpp8RangeSlots);
        exception->setDayWorking(ranges > 0);
        setMppRanges(*exception, record, ranges, 12, 20);
        exception->setName(QStringLiteral("%1 %2").arg(stem).arg(k + 1));
        exceptions.append(exception);
    }
}

} // namespace

// The work week list passed on is empty, since this layout holds none.
void readMpp8CalendarBlock(PLCalendar& calendar, PLMppBytes block)
{
    PLCalendar::ExceptionList exceptions;
    readMpp8Block(calendar, block, exceptions);
    if (!calendar.takeReadDefinitions(exceptions, {})) {
        qCWarning(plLog).noquote() << PLLocalizedString(
            QStringLiteral("PLErrorStrings"), QStringLiteral("PLParserCalendarTooManyDays"))
                                          .arg(calendar.name());
    }
}

// Mpp12 and Mpp14 share one reader, which receives the layout just to choose the stem for unnamed
// exceptions. For Mpp9 the work week list stays empty.
void readMppCalendarBlock(PLCalendar& calendar, PLMppBytes block, bool isDefault, PLMppCalendarLayout layout)
{
    PLCalendar::ExceptionList exceptions;
    PLCalendar::WorkWeekList workWeeks;
    if (layout == PLMppCalendarLayout::Mpp9)
        readMpp9Block(calendar, block, isDefault, exceptions);
    else
        readMpp12Block(calendar, block, isDefault, layout, exceptions, workWeeks);
    // The closing steps run for every block, so a resource calendar is always merged with its base.
    if (!calendar.takeReadDefinitions(exceptions, workWeeks)) {
        qCWarning(plLog).noquote() << PLLocalizedString(
            QStringLiteral("PLErrorStrings"), QStringLiteral("PLParserCalendarTooManyDays"))
                                          .arg(calendar.name());
    }
}
