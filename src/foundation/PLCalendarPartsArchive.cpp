// Keyed archives of the parts of a calendar: day patterns, work weeks and exception definitions.

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarArchiveValues.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <QUuid>

namespace {

// Written with each day pattern and compared on reading: the exception name is read from version 2
// on, the exception itself from 3 on, and the separate from and to dates up to 3.
constexpr int32_t WeekdayArchiveVersion = 4;
// Written only; the work week's initWithCoder reads every version the same way.
constexpr int64_t WorkWeekArchiveVersion = 1;
// Up to version 1 the yearly date is read as one date value, from 2 on as a day and a month.
constexpr int64_t ExceptionArchiveVersion = 2;

// Put before the exception's own fields. Its time ranges use calendarSlotKey instead, the same
// keys as in a day pattern.
const QString ExceptionPrefix = QStringLiteral("PLCalendarException");

QString exceptionKey(const char* name)
{
    return ExceptionPrefix + QLatin1String(name);
}

// Every slot is written, empty ones too, and the index in the key ties the three values of a slot
// together.
void encodeSlots(PLArchiveWriter& coder, const PLWorkingTimesSlots& ranges)
{
    for (int i = 0; i < PLWorkingTimesSlotCount; ++i) {
        coder.encodeInt32(ranges[i].from, calendarSlotKey("FromTime", i));
        coder.encodeInt32(ranges[i].to, calendarSlotKey("ToTime", i));
        coder.encodeInt32(ranges[i].duration, calendarSlotKey("Duration", i));
    }
}

// Reads `count` archived ranges. On a working day a slot keeps its range when from and to are set and to
// (0 read as midnight) lies after from; everything else is left empty. The durations are recomputed from
// from and to, so a damaged duration cannot distort the working time.
PLWorkingTimesSlots decodeSlots(PLArchiveReader& coder, bool working, int count)
{
    PLWorkingTimesSlots ranges {};
    // The ranges of a non-working day are ignored, so callers must have decoded the working flag
    // before they come here.
    if (!working)
        return ranges;
    // filled cannot overtake i, so the writes stay inside the array as long as count is at most
    // PLWorkingTimesSlotCount; both callers see to that.
    int filled = 0;
    for (int i = 0; i < count; ++i) {
        const int32_t from = decodeCalendarInt32(coder, calendarSlotKey("FromTime", i), -1);
        int32_t to = decodeCalendarInt32(coder, calendarSlotKey("ToTime", i), -1);
        // A negative value means unset. 0 cannot play that part, because it is midnight.
        if (from < 0 || to < 0)
            continue;
        // Must come before the comparison below: 22:00 to midnight is archived as 1320 and 0,
        // which becomes 1320 to 1440 with a duration of 120 instead of being dropped.
        if (to == 0)
            to = PLMinutesPerDay;
        // This also drops a range that runs past midnight, such as 22:00 to 06:00 (1320 to 360).
        if (to <= from)
            continue;
        // Later proper ranges move up, so one damaged slot does not hide the ones after it.
        ranges[filled++] = { from, to, to - from };
    }
    sanitizeWorkingTimes(ranges);
    return ranges;
}

// A day pattern knows its work week by a plain pointer only, while the archive writer is given a
// shared one. This finds the owning pointer by identity in the calendar's two lists. Null when the
// day has no calendar or work week, or when neither list holds the week.
std::shared_ptr<PLCalendarWorkWeek> sharedWorkWeek(const PLCalendarWeekday& day)
{
    PLCalendar* calendar = day.calendar();
    PLCalendarWorkWeek* workWeek = day.workWeek();
    if (!calendar || !workWeek)
        return nullptr;
    for (const auto* list : { &calendar->workWeeks(), &calendar->resourceWorkWeeks() }) {
        for (const auto& candidate : *list) {
            if (candidate.get() == workWeek)
                return candidate;
        }
    }
    return nullptr;
}

} // namespace

// Limits how far a finish may lie after its start. With either date unset there is no span to
// measure and the finish is returned unchanged, as is one that lies before the start.
PLDateTime boundedCalendarFinish(PLDateTime start, PLDateTime finish)
{
    if (start == PLNoDate || finish == PLNoDate)
        return finish;
    return std::min(finish, addMinutesToDate(start, PLCalendarExceptionMaxSpanDays * PLMinutesPerDay));
}

// Day patterns

QString PLCalendarWeekday::archiveClassName() const
{
    return QStringLiteral("PLCalendarWeekday");
}

void PLCalendarWeekday::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInteger(WeekdayArchiveVersion, QStringLiteral("ClassVersion"));
    coder.encodeBool(m_edited, QStringLiteral("Edited"));
    coder.encodeInt32(m_dayType, QStringLiteral("DayType"));
    coder.encodeBool(m_dayWorking, QStringLiteral("DayWorking"));
    coder.encodeInt64(m_date, QStringLiteral("FromDate"));
    coder.encodeInteger(m_offset, QStringLiteral("Offset"));
    coder.encodeConditionalObject(m_calendarException, QStringLiteral("CalendarException"));
    // initWithCoder does not read this key back; the link to the work week is not restored there.
    coder.encodeConditionalObject(sharedWorkWeek(*this), QStringLiteral("CalendarWorkWeek"));
    // A null name is written as an empty QVariant, which keeps it distinct from a name that is an
    // empty string.
    coder.encodeObject(
        m_exceptionName.isNull() ? QVariant() : QVariant(m_exceptionName), QStringLiteral("ExceptionName"));
    encodeSlots(coder, m_workingTimes);
}

bool PLCalendarWeekday::initWithCoder(PLArchiveReader& coder)
{
    const int64_t version = coder.decodeInteger(QStringLiteral("ClassVersion"));
    m_dayType = decodeCalendarInt32(coder, QStringLiteral("DayType"));
    m_dayWorking = coder.decodeBool(QStringLiteral("DayWorking"));
    m_edited = coder.decodeBool(QStringLiteral("Edited"));
    m_date = decodeCalendarDate(coder, QStringLiteral("FromDate"));
    // PLNoDate is a marker, not a time, so it must not go through startOfDay.
    if (m_date != PLNoDate)
        m_date = startOfDay(m_date);
    m_offset = decodeCalendarInt32(coder, QStringLiteral("Offset"));
    if (version >= 2)
        m_exceptionName = decodeCalendarString(coder, QStringLiteral("ExceptionName"));
    if (version >= 3)
        m_calendarException = coder.decodeObjectOfClass<PLCalendarException>(QStringLiteral("CalendarException"));
    // FromDate is read a second time on purpose: m_date was cut to the start of its day above,
    // while m_from keeps the value as decoded.
    if (version <= 3) {
        m_from = decodeCalendarDate(coder, QStringLiteral("FromDate"));
        m_to = decodeCalendarDate(coder, QStringLiteral("ToDate"));
    }

    const int32_t archivedCount = decodeCalendarInt32(coder, QStringLiteral("NumberOfWorkingTimes"));
    // A count outside 1 to PLWorkingTimesSlotCount falls back to all slots, which also keeps
    // decodeSlots inside its array. encodeWithCoder writes all slots and no count.
    const int count
        = archivedCount >= 1 && archivedCount <= PLWorkingTimesSlotCount ? archivedCount : PLWorkingTimesSlotCount;
    m_workingTimes = decodeSlots(coder, m_dayWorking, count);
    // Needs the decoded ranges. It returns early when there is nothing to mend, so the summaries
    // are refreshed separately afterwards.
    makeWorkingTimesConsistent();
    updateSummaries();
    return true;
}

void PLCalendarWeekday::makeWorkingTimesConsistent()
{
    // Testing the first slot is enough, because both readers pack the filled ranges to the front
    // before calling this.
    if (!m_dayWorking || isFilledWorkingTimes(m_workingTimes[0]))
        return;
    // A day marked working keeps working: turning it non-working would lose what the file says.
    setStandardWorkingTimes(m_workingTimes);
    updateSummaries();
}

// Work weeks

QString PLCalendarWorkWeek::archiveClassName() const
{
    return QStringLiteral("PLCalendarWorkWeek");
}

void PLCalendarWorkWeek::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInteger(WorkWeekArchiveVersion, QStringLiteral("ClassVersion"));
    coder.encodeObject(m_UID, QStringLiteral("UID"));
    coder.encodeInt64(m_start, QStringLiteral("FromDate"));
    coder.encodeInt64(m_finish, QStringLiteral("ToDate"));
    // An absent name or an empty list of days writes no key at all.
    if (!m_name.isNull())
        coder.encodeObject(m_name, QStringLiteral("Name"));
    if (!m_weekDays.isEmpty())
        coder.encodeObjects(m_weekDays, QStringLiteral("WeekDays"));
}

bool PLCalendarWorkWeek::initWithCoder(PLArchiveReader& coder)
{
    m_UID = decodeCalendarString(coder, QStringLiteral("UID"));
    // A week archived without a UID gets a random one, so reading the same archive twice gives two
    // different UIDs.
    if (m_UID.isEmpty())
        m_UID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    m_start = decodeCalendarDate(coder, QStringLiteral("FromDate"));
    m_finish = decodeCalendarDate(coder, QStringLiteral("ToDate"));
    m_name = decodeCalendarString(coder, QStringLiteral("Name"));

    // Seven patterns in the order Monday to Sunday: a pattern of each day type as archived, a plain one
    // (not edited, so the calendar's own stays in force) where the archive lacks it.
    const auto archived = coder.decodeArrayOfObjects<PLCalendarWeekday>(QStringLiteral("WeekDays"));
    QList<std::shared_ptr<PLCalendarWeekday>> days;
    // Looking days up by type sorts them, keeps only the first of several with the same type and
    // leaves out dated days, whose type is 0.
    for (int32_t type = 1; type <= 7; ++type) {
        std::shared_ptr<PLCalendarWeekday> day;
        for (const auto& candidate : archived) {
            if (candidate && candidate->dayType() == type) {
                day = candidate;
                break;
            }
        }
        if (!day) {
            day = PLCalendarWeekday::standardWeekdayOfType(type);
            day->setIsEdited(false);
        }
        days.append(day);
    }
    setWeekDays(days);
    return true;
}

// Exception definitions

QString PLCalendarException::archiveClassName() const
{
    return QStringLiteral("PLCalendarException");
}

// All recurrence fields are written whatever the type is, whereas the XML writer picks those that
// belong to the type.
void PLCalendarException::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInteger(ExceptionArchiveVersion, exceptionKey("ClassVersion"));
    coder.encodeObject(m_name.isNull() ? QVariant() : QVariant(m_name), exceptionKey("Name"));
    coder.encodeInt64(m_start, exceptionKey("Start"));
    coder.encodeInt64(m_finish, exceptionKey("Finish"));
    coder.encodeInteger(m_exceptionType, exceptionKey("RecurrenceType"));
    // The spelling of a key is part of the archive format. The reader asks for exactly this one,
    // so changing it would lose the count in existing archives; the same goes for WeeklyWendsday.
    coder.encodeInteger(m_occurrences, exceptionKey("Ocurrences"));
    coder.encodeBool(m_dayWorking, exceptionKey("DayWorking"));
    coder.encodeInteger(m_dailyFrequency, exceptionKey("DailyFrequency"));
    coder.encodeInteger(m_weeklyFrequency, exceptionKey("WeeklyFrequency"));
    coder.encodeBool(m_weeklySunday, exceptionKey("WeeklySunday"));
    coder.encodeBool(m_weeklyMonday, exceptionKey("WeeklyMonday"));
    coder.encodeBool(m_weeklyTuesday, exceptionKey("WeeklyTuesday"));
    coder.encodeBool(m_weeklyWendsday, exceptionKey("WeeklyWendsday"));
    coder.encodeBool(m_weeklyThursday, exceptionKey("WeeklyThursday"));
    coder.encodeBool(m_weeklyFriday, exceptionKey("WeeklyFriday"));
    coder.encodeBool(m_weeklySaturday, exceptionKey("WeeklySaturday"));
    coder.encodeInteger(m_monthlyRelativeFrequency, exceptionKey("MonthlyRelativeFrequency"));
    coder.encodeInteger(m_monthlyRelativeOrdinal, exceptionKey("MonthlyRelativeOrdinal"));
    coder.encodeInteger(m_monthlyRelativeDay, exceptionKey("MonthlyRelativeDay"));
    coder.encodeInteger(m_monthlyAbsoluteFrequency, exceptionKey("MonthlyAbsoluteFrequency"));
    coder.encodeInteger(m_monthlyAbsoluteDay, exceptionKey("MonthlyAbsoluteDay"));
    coder.encodeInteger(m_yearlyAbsoluteDay, exceptionKey("YearlyAbsoluteDay"));
    coder.encodeInteger(m_yearlyAbsoluteMonth, exceptionKey("YearlyAbsoluteMonth"));
    coder.encodeInteger(m_yearlyRelativeOrdinal, exceptionKey("YearlyRelativeOrdinal"));
    coder.encodeInteger(m_yearlyRelativeDay, exceptionKey("YearlyRelativeDay"));
    coder.encodeInteger(m_yearlyRelativeMonth, exceptionKey("YearlyRelativeMonth"));
    encodeSlots(coder, m_workingTimes);
}

bool PLCalendarException::initWithCoder(PLArchiveReader& coder)
{
    const int64_t version = coder.decodeInteger(exceptionKey("ClassVersion"));
    m_name = decodeCalendarString(coder, exceptionKey("Name"));
    m_start = decodeCalendarDate(coder, exceptionKey("Start"));
    m_finish = decodeCalendarDate(coder, exceptionKey("Finish"));
    m_exceptionType = decodeCalendarInt32(coder, exceptionKey("RecurrenceType"));
    // The expansion itself bounds the number of days; a negative count means none.
    m_occurrences = std::max<int64_t>(0, coder.decodeInteger(exceptionKey("Ocurrences")));
    m_dayWorking = coder.decodeBool(exceptionKey("DayWorking"));
    m_dailyFrequency = coder.decodeInteger(exceptionKey("DailyFrequency"));
    m_weeklyFrequency = coder.decodeInteger(exceptionKey("WeeklyFrequency"));
    m_weeklySunday = coder.decodeBool(exceptionKey("WeeklySunday"));
    m_weeklyMonday = coder.decodeBool(exceptionKey("WeeklyMonday"));
    m_weeklyTuesday = coder.decodeBool(exceptionKey("WeeklyTuesday"));
    m_weeklyWendsday = coder.decodeBool(exceptionKey("WeeklyWendsday"));
    m_weeklyThursday = coder.decodeBool(exceptionKey("WeeklyThursday"));
    m_weeklyFriday = coder.decodeBool(exceptionKey("WeeklyFriday"));
    m_weeklySaturday = coder.decodeBool(exceptionKey("WeeklySaturday"));
    m_monthlyRelativeFrequency = coder.decodeInteger(exceptionKey("MonthlyRelativeFrequency"));
    m_monthlyRelativeOrdinal = coder.decodeInteger(exceptionKey("MonthlyRelativeOrdinal"));
    m_monthlyRelativeDay = coder.decodeInteger(exceptionKey("MonthlyRelativeDay"));
    m_monthlyAbsoluteFrequency = coder.decodeInteger(exceptionKey("MonthlyAbsoluteFrequency"));
    m_monthlyAbsoluteDay = coder.decodeInteger(exceptionKey("MonthlyAbsoluteDay"));
    // A date of 24 December gives day 24 and month 12; without a date the pair falls back to 1
    // January.
    if (version <= 1) {
        const PLDateTime date = decodeCalendarDate(coder, exceptionKey("YearlyAbsoluteDate"));
        m_yearlyAbsoluteDay = date == PLNoDate ? 1 : dayOfDateTime(date);
        m_yearlyAbsoluteMonth = date == PLNoDate ? 1 : monthOfDateTime(date);
    } else {
        m_yearlyAbsoluteDay = coder.decodeInteger(exceptionKey("YearlyAbsoluteDay"));
        m_yearlyAbsoluteMonth = coder.decodeInteger(exceptionKey("YearlyAbsoluteMonth"));
    }
    m_yearlyRelativeOrdinal = coder.decodeInteger(exceptionKey("YearlyRelativeOrdinal"));
    m_yearlyRelativeDay = coder.decodeInteger(exceptionKey("YearlyRelativeDay"));
    m_yearlyRelativeMonth = coder.decodeInteger(exceptionKey("YearlyRelativeMonth"));
    // Has to follow the decoding of m_dayWorking, which decides whether any range is kept.
    m_workingTimes = decodeSlots(coder, m_dayWorking, PLWorkingTimesSlotCount);
    // A working exception without a proper range becomes a day off. A day pattern in the same
    // state gets the standard times instead, see makeWorkingTimesConsistent.
    if (m_dayWorking && !isFilledWorkingTimes(m_workingTimes[0]))
        m_dayWorking = false;
    // Damaged values are replaced or dropped along the way, so reading does not fail, as with the
    // other two parts.
    return true;
}
