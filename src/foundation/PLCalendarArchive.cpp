// Keyed archive of PLCalendar and the registration of the calendar classes.

#include "foundation/PLArchiveDecodingContext.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarArchiveComparison.h"
#include "foundation/PLCalendarArchiveValues.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <QSet>

#include <algorithm>

namespace {

// Writes a calendar to a keyed archive, reads it back, and tells whether two calendars would
// archive alike. Reading treats the archive as possibly damaged or old: the lists are first
// decoded raw, then completed or filtered by the helpers here, and only then is the calendar
// linked to its base and merged or summarised. That order matters, since each week list serves as
// template for the next and the base step works on the finished lists. The comparison and the hash
// belong together and must cover matching fields.
constexpr int64_t CalendarArchiveVersion = 3;
const QString DifferenceKey = QStringLiteral("IsDifferenceCalendar");

// Seven patterns in the order Monday to Sunday: the archived pattern of each day type, else a copy of the
// template of that type, else the standard pattern. A damaged list can thus never leave a weekday without
// a pattern.
PLCalendar::WeekdayList completeWeek(
    const PLCalendar::WeekdayList& archived, const PLCalendar::WeekdayList& templates, PLCalendar* calendar)
{
    PLCalendar::WeekdayList week;
    for (int32_t type = 1; type <= 7; ++type) {
        std::shared_ptr<PLCalendarWeekday> day;
        // The first entry of a type wins. Later duplicates and entries with a type outside 1 to 7
        // are dropped, so a list with types 3, 3 and 9 contributes one pattern and the other six
        // are filled in below.
        for (const auto& candidate : archived) {
            if (candidate && candidate->dayType() == type) {
                day = candidate;
                break;
            }
        }
        // Types count from 1 and list positions from 0, so type 1 reads element 0. The size test
        // guards that index and also lets a caller pass an empty list to go straight to the
        // standard pattern.
        if (!day && templates.size() == 7 && templates[type - 1])
            day = PLCalendarWeekday::createWithCalendarWeekday(*templates[type - 1], calendar);
        if (!day)
            day = PLCalendarWeekday::standardWeekdayOfType(type, calendar);
        day->setCalendar(calendar);
        week.append(day);
    }
    return week;
}

// Work weeks that a calendar can expand: both dates set, finish not before start, a bounded span.
PLCalendar::WorkWeekList usableWorkWeeks(const PLCalendar::WorkWeekList& archived, PLCalendar* calendar)
{
    PLCalendar::WorkWeekList result;
    for (const auto& workWeek : archived) {
        // The missing dates must be sorted out first, because the steps below calculate with both
        // of them.
        if (!workWeek || workWeek->start() == PLNoDate || workWeek->finish() == PLNoDate)
            continue;
        // The start is normalised before the finish because the bound on the finish is measured
        // from the stored start.
        workWeek->setStart(startOfDay(workWeek->start()));
        workWeek->setFinish(boundedCalendarFinish(workWeek->start(), startOfDay(workWeek->finish())));
        // Checked only after both dates are cut to the start of their day: a week from 17:00 to
        // 08:00 on the same day is thus not rejected for its times, while one that finishes on an
        // earlier day is.
        if (workWeek->finish() < workWeek->start())
            continue;
        workWeek->setCalendar(calendar);
        result.append(workWeek);
    }
    return result;
}

// Drops empty entries and exceptions without a start. One without a finish is kept and becomes an
// exception that ends where it starts. The decoded objects themselves are changed and handed to
// the calendar, not copied.
PLCalendar::ExceptionList usableExceptions(const PLCalendar::ExceptionList& archived, PLCalendar* calendar)
{
    PLCalendar::ExceptionList result;
    for (const auto& exception : archived) {
        if (!exception || exception->start() == PLNoDate)
            continue;
        if (exception->finish() == PLNoDate)
            exception->setFinish(exception->start());
        exception->setCalendar(calendar);
        result.append(exception);
    }
    return result;
}

// The values a day pattern or dated day writes; a day of a work week never counts as alike, the exception
// it refers to must be the same object.
bool weekdaysArchiveAlike(const PLCalendar::WeekdayList& one, const PLCalendar::WeekdayList& other)
{
    if (one.size() != other.size())
        return false;
    for (qsizetype i = 0; i < one.size(); ++i) {
        const PLCalendarWeekday* a = one[i].get();
        const PLCalendarWeekday* b = other[i].get();
        // Covers the same object as well as null on both sides, so the null tests below only meet
        // the case where just one side is missing.
        if (a == b)
            continue;
        // QString treats a null and an empty string as equal, so isNull is compared separately to
        // keep the two apart.
        if (!a || !b || a->isEdited() != b->isEdited() || a->dayType() != b->dayType()
            || a->isWorkingDay() != b->isWorkingDay() || a->date() != b->date() || a->offset() != b->offset()
            || a->calendarException() != b->calendarException() || a->workWeek() || b->workWeek()
            || a->storedExceptionName().isNull() != b->storedExceptionName().isNull()
            || a->storedExceptionName() != b->storedExceptionName())
            return false;
        for (int slot = 0; slot < PLWorkingTimesSlotCount; ++slot) {
            const _PLWorkingTimes& x = a->workingTimes()[slot];
            const _PLWorkingTimes& y = b->workingTimes()[slot];
            if (x.from != y.from || x.to != y.to || x.duration != y.duration)
                return false;
        }
    }
    return true;
}

// Mixes in only some of the fields that weekdaysArchiveAlike compares. That is enough: lists that
// are alike get the same hash, and lists that differ only in an unhashed field merely cost a full
// comparison. A field hashed here must also be compared there. Empty entries add nothing
// themselves but still count in the size.
void hashWeekdays(size_t& seed, const PLCalendar::WeekdayList& days)
{
    seed = qHashMulti(seed, days.size());
    for (const auto& day : days) {
        if (!day)
            continue;
        seed = qHashMulti(seed, day->dayType(), day->isWorkingDay(), day->date());
        for (const _PLWorkingTimes& range : day->workingTimes())
            seed = qHashMulti(seed, range.from, range.to);
    }
}

} // namespace

// Work weeks and exception definitions are not compared in depth: a calendar that has any is alike
// only to itself. The base must be the same object, not just an equal one. The day lists are
// compared position by position, so their order counts, and they come last because they are the
// costliest test.
bool calendarsArchiveAlike(const PLCalendar& one, const PLCalendar& other)
{
    if (&one == &other)
        return true;
    const auto ownsParts = [](const PLCalendar& calendar) {
        return !calendar.workWeeks().isEmpty() || !calendar.resourceWorkWeeks().isEmpty()
            || !calendar.exceptionDefs().isEmpty() || !calendar.resourceExceptionDefs().isEmpty();
    };
    if (ownsParts(one) || ownsParts(other))
        return false;
    return one.isBaseCalendar() == other.isBaseCalendar() && one.baseCalendar() == other.baseCalendar()
        && one.isDifferenceCalendar() == other.isDifferenceCalendar()
        && one.identifier().isNull() == other.identifier().isNull() && one.identifier() == other.identifier()
        && one.defaultTaskStartTime() == other.defaultTaskStartTime()
        && one.defaultTaskFinishTime() == other.defaultTaskFinishTime()
        && weekdaysArchiveAlike(one.defaultWeekDays(), other.defaultWeekDays())
        && weekdaysArchiveAlike(one.weekDays(), other.weekDays())
        && weekdaysArchiveAlike(one.resourceWeekDays(), other.resourceWeekDays())
        && weekdaysArchiveAlike(one.exceptions(), other.exceptions());
}

// Companion of calendarsArchiveAlike: calendars alike there hash alike here. The base enters by
// its address, so the value holds only while the program runs and must not be stored.
size_t calendarArchiveHash(const PLCalendar& calendar)
{
    size_t seed
        = qHashMulti(0, calendar.isBaseCalendar(), calendar.isDifferenceCalendar(), calendar.baseCalendar().get(),
            calendar.identifier(), calendar.defaultTaskStartTime(), calendar.defaultTaskFinishTime());
    hashWeekdays(seed, calendar.defaultWeekDays());
    hashWeekdays(seed, calendar.weekDays());
    hashWeekdays(seed, calendar.resourceWeekDays());
    hashWeekdays(seed, calendar.exceptions());
    return seed;
}

// Registers the calendar class together with the classes of the parts that initWithCoder decodes.
// The names are part of the archive format, and the one for PLCalendar has to match what
// archiveClassName returns.
void PLCalendar::registerArchiveClasses()
{
    PLArchiveClassRegistry::registerClass<PLCalendar>(QStringLiteral("PLCalendar"));
    PLArchiveClassRegistry::registerClass<PLCalendarWeekday>(QStringLiteral("PLCalendarWeekday"));
    PLArchiveClassRegistry::registerClass<PLCalendarWorkWeek>(QStringLiteral("PLCalendarWorkWeek"));
    PLArchiveClassRegistry::registerClass<PLCalendarException>(QStringLiteral("PLCalendarException"));
}

QString PLCalendar::archiveClassName() const
{
    return QStringLiteral("PLCalendar");
}

void PLCalendar::encodeWithCoder(PLArchiveWriter& coder) const
{
    // initWithCoder branches on this number: above 1 it reads the default task times, above 2 the
    // exception definitions. The keys below must stay the same as the ones it reads.
    coder.encodeInteger(CalendarArchiveVersion, QStringLiteral("ObjectVersion"));
    coder.encodeBool(m_isBaseCalendar, QStringLiteral("IsBaseCalendar"));
    coder.encodeConditionalObject(m_baseCalendar, QStringLiteral("BaseCalendar"));
    // A null name is written as an empty QVariant, so it is not turned into an empty string.
    coder.encodeObject(m_name.isNull() ? QVariant() : QVariant(m_name), QStringLiteral("Name"));
    coder.encodeObjects(m_defaultWeekDays, QStringLiteral("DefaultWeekDays"));
    coder.encodeObjects(m_workWeeks, QStringLiteral("WorkWeeks"));
    coder.encodeObjects(m_weekDays, QStringLiteral("WeekDays"));
    coder.encodeObjects(m_exceptions, QStringLiteral("Exceptions"));
    coder.encodeObjects(m_exceptionDefs, QStringLiteral("ExceptionDefs"));
    coder.encodeObjects(m_resourceWorkWeeks, QStringLiteral("ResourceWorkWeeks"));
    coder.encodeObjects(m_resourceWeekDays, QStringLiteral("ResourceWeekDays"));
    coder.encodeObjects(m_resourceExceptionDefs, QStringLiteral("ResourceExceptionDefs"));
    coder.encodeInteger(m_defaultTaskStartTime, QStringLiteral("DefaultTaskStartTime"));
    coder.encodeInteger(m_defaultTaskFinishTime, QStringLiteral("DefaultTaskFinishTime"));
    // Written only where it holds: a file without it merges a derived calendar with its base as before.
    if (m_isDifferenceCalendar)
        coder.encodeBool(true, DifferenceKey);
}

bool PLCalendar::initWithCoder(PLArchiveReader& coder)
{
    emptyCache();
    if (const PLArchiveDecodingContext* context = PLArchiveDecodingContext::fromCoder(coder))
        m_project = context->calendarProjectServices();
    // UIDs are not archived. The project hands out a new one, and without a project the calendar
    // gets 0.
    m_UID = m_project ? m_project->newCalendarUID() : 0;
    m_baseCalUID = -1;
    m_resUID = -1;

    const int64_t version = coder.decodeInteger(QStringLiteral("ObjectVersion"));
    m_isBaseCalendar = coder.decodeBool(QStringLiteral("IsBaseCalendar"));
    const auto base = coder.decodeObjectOfClass<PLCalendar>(QStringLiteral("BaseCalendar"));
    m_name = decodeCalendarString(coder, QStringLiteral("Name"));
    // Archives of version 1 or lower get the fixed span 0 to 1440. For later ones the values are
    // clamped, as a damaged archive may hold any integer.
    if (version > 1) {
        m_defaultTaskStartTime = clampedTimeOfDay(coder.decodeInteger(QStringLiteral("DefaultTaskStartTime")));
        m_defaultTaskFinishTime = clampedTimeOfDay(coder.decodeInteger(QStringLiteral("DefaultTaskFinishTime")));
    } else {
        m_defaultTaskStartTime = 0;
        m_defaultTaskFinishTime = 1440;
    }

    const auto defaults = coder.decodeArrayOfObjects<PLCalendarWeekday>(QStringLiteral("DefaultWeekDays"));
    const auto weekDays = coder.decodeArrayOfObjects<PLCalendarWeekday>(QStringLiteral("WeekDays"));
    const auto resourceWeekDays = coder.decodeArrayOfObjects<PLCalendarWeekday>(QStringLiteral("ResourceWeekDays"));
    const auto datedDays = coder.decodeArrayOfObjects<PLCalendarWeekday>(QStringLiteral("Exceptions"));
    // The three week lists build on one another: the defaults fall back on the standard patterns,
    // the week days on the completed defaults, and the resource days on the completed week days.
    // Changing the order would take templates from a list not yet filled.
    m_defaultWeekDays = completeWeek(defaults, {}, this);
    m_weekDays = completeWeek(weekDays, m_defaultWeekDays, this);
    m_workWeeks = usableWorkWeeks(coder.decodeArrayOfObjects<PLCalendarWorkWeek>(QStringLiteral("WorkWeeks")), this);
    m_resourceWorkWeeks
        = usableWorkWeeks(coder.decodeArrayOfObjects<PLCalendarWorkWeek>(QStringLiteral("ResourceWorkWeeks")), this);
    // A base calendar without archived resource days keeps that list empty. Any other calendar
    // ends up with seven resource patterns, copied from its week days where the archive has none.
    if (!resourceWeekDays.isEmpty() || !m_isBaseCalendar)
        m_resourceWeekDays = completeWeek(resourceWeekDays, m_weekDays, this);
    else
        m_resourceWeekDays.clear();

    // Up to version 2 there are no definitions to read, so they are derived from the dated days.
    // The ResourceExceptions key is read only for those archives, and encodeWithCoder does not
    // write it.
    if (version > 2) {
        m_exceptionDefs
            = usableExceptions(coder.decodeArrayOfObjects<PLCalendarException>(QStringLiteral("ExceptionDefs")), this);
        m_resourceExceptionDefs = usableExceptions(
            coder.decodeArrayOfObjects<PLCalendarException>(QStringLiteral("ResourceExceptionDefs")), this);
        takeDecodedExceptions(datedDays);
    } else {
        rebuildExceptionDefsFromDatedDays(
            datedDays, coder.decodeArrayOfObjects<PLCalendarWeekday>(QStringLiteral("ResourceExceptions")));
    }

    // Children are not archived either: each derived calendar adds itself to its base when it is
    // read, as done below.
    m_childCalendars.clear();
    // An intersection of two calendars (an assignment's calculation calendar) keeps the patterns and dated days
    // written: merged with its base again, it would take the base's working time in place of the intersection.
    m_isDifferenceCalendar = coder.decodeBool(DifferenceKey);
    // The base is stored only once it has passed the check, since a chain leading back here would
    // make later walks along the bases endless.
    if (base && !m_isBaseCalendar && isUsableBaseCalendar(base.get())) {
        m_baseCalendar = base;
        base->addChildCalendar(this);
        if (m_isDifferenceCalendar)
            updateSummaries();
        else
            mergeCalendar(*base);
    } else {
        updateSummaries();
    }
    // Damaged parts are replaced or dropped along the way, so reading does not report failure.
    return true;
}

void PLCalendar::takeDecodedExceptions(const WeekdayList& days)
{
    WeekdayList list;
    for (const auto& day : days) {
        if (!day || day->date() == PLNoDate)
            continue;
        day->setCalendar(this);
        // Type 0 lies outside the weekday types 1 to 7, which marks the day as dated and not as a
        // weekly pattern.
        day->setDayType(0);
        list.append(day);
    }
    m_exceptions = list;
    // Puts the days in date order with one per date and brings the lookup dates up to date.
    updateSummaries();
}

void PLCalendar::rebuildExceptionDefsFromDatedDays(const WeekdayList& days, const WeekdayList& resourceDays)
{
    m_exceptionDefs.clear();
    m_resourceExceptionDefs.clear();
    const QString newName = PLCalendarException::newExceptionName();
    // One counter serves both lists, so generated names do not repeat between them. With two
    // unnamed dated days and one unnamed resource day the suffixes are 1, 2 and 3; a day with a
    // name of its own uses up no number.
    uint64_t counter = 1;
    auto definitionFor = [&](const std::shared_ptr<PLCalendarWeekday>& day, bool own) {
        day->setCalendar(this);
        std::shared_ptr<PLCalendarException> exception;
        if (own) {
            exception = PLCalendarException::createWithCalendarWeekDay(*day);
        } else {
            // A missing period start falls back on the date of the day, and a missing end on the
            // start just found. A day with only a date thus becomes an exception from that date to
            // the same date.
            const PLDateTime from = day->periodFrom() != PLNoDate ? day->periodFrom() : day->date();
            const PLDateTime to = day->periodTo() != PLNoDate ? day->periodTo() : from;
            exception = PLCalendarException::createWithCalendarWeekDay(*day, from, to);
        }
        const QString& name = day->storedExceptionName();
        // The bare default name counts as no name, so such days are numbered too.
        if (name.isEmpty() || name == newName)
            exception->setName(QStringLiteral("%1 %2").arg(newName).arg(counter++));
        exception->setCalendar(this);
        return exception;
    };
    for (const auto& day : days) {
        if (day && (day->periodFrom() != PLNoDate || day->date() != PLNoDate))
            m_exceptionDefs.append(definitionFor(day, false));
    }
    // The definition of a resource day is made from the day alone, without a period, so a date is
    // required here, whereas above a period start is enough.
    for (const auto& day : resourceDays) {
        if (day && day->date() != PLNoDate)
            m_resourceExceptionDefs.append(definitionFor(day, true));
    }
    sortByDates(m_exceptionDefs);
    sortByDates(m_resourceExceptionDefs);
    // Comes last, after both definition lists are filled and sorted.
    generateExceptions();
}

// The base must not be null, which initWithCoder tests beforehand. Starting the visited set with
// this calendar catches a self-reference at the first step; recording each step also ends the walk
// in a loop further up that does not include this calendar. If A names B and B names A, reading A
// visits B, then meets A and refuses.
bool PLCalendar::isUsableBaseCalendar(const PLCalendar* base) const
{
    // A damaged archive may name the calendar itself, or a chain that comes back to it, as its base.
    QSet<const PLCalendar*> visited { this };
    for (const PLCalendar* step = base; step; step = step->m_baseCalendar.get()) {
        if (visited.contains(step))
            return false;
        visited.insert(step);
    }
    // A base whose week has not been filled yet is refused as well, so the merge is not given an
    // incomplete week.
    return base->m_weekDays.size() == 7;
}
