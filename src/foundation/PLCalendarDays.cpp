// Dated days of a calendar: their generation from work weeks and exception definitions, the editing
// of definitions, and the union and intersection of calendars.

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWorkWeek.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <set>

namespace {

/// Builds the dated-day list: at most one day per date, deciding between two days of one date as the
/// generation order requires (an exception day beats a work-week day, a later work week beats an
/// earlier one, a smaller exception type beats a larger one and the earlier definition wins a tie).
class DatedDayCollector
{
public:
    explicit DatedDayCollector(PLCalendar* calendar)
        : m_calendar(calendar)
    { }

    void addWorkWeek(const PLCalendarWorkWeek& workWeek, const PLCalendar::WeekdayList& weekDays)
    {
        if (workWeek.start() < PLCalendarFirstExpandableDate || workWeek.start() > PLCalendarLastExpandableDate
            || workWeek.finish() == PLNoDate || weekDays.size() != 7)
            return;
        const PLDateTime first = startOfDay(workWeek.start());
        const PLDateTime last
            = std::min(workWeek.finish(), first + (PLCalendarExceptionMaxOccurrences - 1) * PLMinutesPerDay);
        const auto place = [&](PLDateTime day) {
            const int64_t w = mondayBasedWeekday(day);
            const auto& own = w < workWeek.weekDays().size() ? workWeek.weekDays()[w] : nullptr;
            const PLCalendarWeekday& templateDay = (own && own->isEdited()) ? *own : *weekDays[w];
            auto dated = PLCalendarWeekday::createWithCalendarWeekday(templateDay, m_calendar);
            dated->setDate(day);
            dated->setDayType(0);
            dated->setExceptionName(workWeek.name());
            dated->setWorkWeek(const_cast<PLCalendarWorkWeek*>(&workWeek));
            dated->setCalendarException(nullptr);
            put(day, std::move(dated)); // a work-week day replaces whatever a work week left here before
        };
        PLDateTime day = first;
        for (; day <= last && !isFull(); day += PLMinutesPerDay)
            place(day);
        // Once the calendar is full only the days it holds can change: the walk visits those alone.
        for (auto it = m_days.lower_bound(day); it != m_days.end() && it->first <= last; ++it)
            place(it->first);
    }

    void addException(const PLCalendarException& exception)
    {
        const uint32_t type = static_cast<uint32_t>(exception.exceptionType());
        // A full calendar takes no new dates, and a definition replaces only days of a larger type: when it
        // can replace none, its dates are not visited at all.
        if (isFull() && !canReplaceDayBelowType(type))
            return;
        auto held = m_days.begin();
        for (PLDateTime date : exception.occurrenceDates()) {
            const PLDateTime day = startOfDay(date);
            held = heldFrom(held, day);
            if (held != m_days.end() && held->first == day) {
                // An exception day beats a work-week day; a smaller type beats a larger one.
                const size_t rank = held->second.rank;
                if (rank != 0 && type >= rank)
                    continue;
                replace(held, exception.getCalendarWeekdayForDate(day));
            } else if (!isFull()) {
                held = m_days.emplace_hint(held, day, Held());
                replace(held, exception.getCalendarWeekdayForDate(day));
            }
        }
    }

    PLCalendar::WeekdayList take()
    {
        PLCalendar::WeekdayList days;
        days.reserve(static_cast<qsizetype>(m_days.size()));
        for (auto& [date, held] : m_days) {
            held.day->setCalendar(m_calendar);
            days.append(std::move(held.day));
        }
        return days;
    }

private:
    /// New dates stop at the calendar's limit; replacing a day is always allowed.
    bool isFull() const { return static_cast<int64_t>(m_days.size()) >= PLCalendarMaxDatedDays; }

    /// Days are counted by what may replace them: rank 0 (work-week days and days without a definition)
    /// gives way to any definition, rank t only to a definition of a smaller type.
    static size_t rankOfDay(const PLCalendarWeekday& day)
    {
        const auto& definition = day.calendarException();
        if (day.workWeek() || !definition)
            return 0;
        return std::min<size_t>(static_cast<uint32_t>(definition->exceptionType()), MaxRank);
    }

    bool canReplaceDayBelowType(uint32_t type) const
    {
        for (size_t rank = 0; rank <= MaxRank; ++rank) {
            if (m_daysOfRank[rank] > 0 && (rank == 0 || rank > type))
                return true;
        }
        return false;
    }

    /// A day with its rank kept beside it: comparing ranks then reads no day.
    struct Held
    {
        std::shared_ptr<PLCalendarWeekday> day;
        size_t rank = 0;
    };
    using DayMap = std::map<PLDateTime, Held>;

    /// The first held day at or after day, from the one found for an earlier day: dates come in order, so
    /// it is mostly that one or the next.
    DayMap::iterator heldFrom(DayMap::iterator held, PLDateTime day)
    {
        if (held == m_days.end() || held->first >= day) {
            if (held == m_days.begin() || std::prev(held)->first < day)
                return held;
            return m_days.lower_bound(day);
        }
        ++held;
        return held == m_days.end() || held->first >= day ? held : m_days.lower_bound(day);
    }

    void put(PLDateTime day, std::shared_ptr<PLCalendarWeekday> dated)
    {
        replace(m_days.try_emplace(day).first, std::move(dated));
    }

    void replace(DayMap::iterator slot, std::shared_ptr<PLCalendarWeekday> dated)
    {
        Held& held = slot->second;
        if (held.day)
            --m_daysOfRank[held.rank];
        held.rank = rankOfDay(*dated);
        ++m_daysOfRank[held.rank];
        held.day = std::move(dated);
    }

    static constexpr size_t MaxRank = 8;

    PLCalendar* m_calendar;
    DayMap m_days;
    std::array<int64_t, MaxRank + 1> m_daysOfRank {};
};

/// A copy of day as the dated day of date for calendar.
std::shared_ptr<PLCalendarWeekday> datedCopy(const PLCalendarWeekday& day, PLDateTime date, PLCalendar* calendar)
{
    auto copy = PLCalendarWeekday::createWithCalendarWeekday(day, calendar);
    copy->setDayType(0);
    copy->setDate(date);
    return copy;
}

} // namespace

void PLCalendar::generateExceptions()
{
    DatedDayCollector collector(this);
    const PLCalendar* base = (!m_isBaseCalendar && m_baseCalendar) ? m_baseCalendar.get() : nullptr;
    if (base) {
        for (const auto& workWeek : base->m_workWeeks)
            collector.addWorkWeek(*workWeek, m_weekDays);
        for (const auto& workWeek : m_resourceWorkWeeks)
            collector.addWorkWeek(*workWeek, m_weekDays);
        for (const auto& exception : base->m_exceptionDefs)
            collector.addException(*exception);
        for (const auto& exception : m_resourceExceptionDefs)
            collector.addException(*exception);
    } else {
        for (const auto& workWeek : m_workWeeks)
            collector.addWorkWeek(*workWeek, m_weekDays);
        for (const auto& exception : m_exceptionDefs)
            collector.addException(*exception);
    }
    m_exceptions = collector.take();
    updateSummaries();
    // Derived calendars point into this calendar's work weeks and definitions from their dated days:
    // rebuild them now so that none keeps a day of a work week or definition that is gone.
    if (m_isBaseCalendar) {
        for (PLCalendar* child : m_childCalendars)
            child->mergeBaseCalendar();
    }
}

void PLCalendar::sortExceptionDefs()
{
    std::stable_sort(m_exceptionDefs.begin(), m_exceptionDefs.end(),
        [](const auto& a, const auto& b) { return a->compareException(*b) < 0; });
}

void PLCalendar::afterDefinitionsChanged()
{
    generateExceptions();
    if (!m_isBaseCalendar && m_baseCalendar)
        mergeCalendar(*m_baseCalendar);
}

bool PLCalendar::takeReadDefinitions(const ExceptionList& exceptions, const WorkWeekList& workWeeks)
{
    const bool derived = !m_isBaseCalendar && m_baseCalendar;
    ExceptionList& definitions = derived ? m_resourceExceptionDefs : m_exceptionDefs;
    WorkWeekList& weeks = derived ? m_resourceWorkWeeks : m_workWeeks;
    const ExceptionList definitionsBefore = definitions;
    const WorkWeekList weeksBefore = weeks;
    const qsizetype daysBefore = m_exceptions.size();
    for (const auto& exception : exceptions) {
        // A definition without both dates expands to nothing the calendar could place.
        if (!exception || exception->start() == PLNoDate || exception->finish() == PLNoDate)
            continue;
        exception->setCalendar(this);
        definitions.append(exception);
    }
    for (const auto& workWeek : workWeeks) {
        if (!workWeek)
            continue;
        workWeek->setCalendar(this);
        weeks.append(workWeek);
    }
    std::stable_sort(
        definitions.begin(), definitions.end(), [](const auto& a, const auto& b) { return a->compareDates(*b) < 0; });
    std::stable_sort(weeks.begin(), weeks.end(), [](const auto& a, const auto& b) { return a->compareDates(*b) < 0; });
    generateExceptions();
    bool fitted = true;
    if (m_project && !m_project->takeReadDatedDays(std::max<qsizetype>(m_exceptions.size() - daysBefore, 0))) {
        definitions = definitionsBefore;
        weeks = weeksBefore;
        generateExceptions();
        fitted = false;
    }
    if (derived)
        mergeCalendar(*m_baseCalendar);
    else
        updateSummaries();
    return fitted;
}

void PLCalendar::addException(const std::shared_ptr<PLCalendarException>& exception)
{
    if (!exception || exception->start() == PLNoDate || exception->finish() == PLNoDate)
        return;
    // A derived calendar keeps no definitions of its own in the base list (the merge empties it).
    if (!m_isBaseCalendar && m_baseCalendar) {
        addResourceException(exception, true);
        return;
    }
    exception->setCalendar(this);
    m_exceptionDefs.append(exception);
    sortExceptionDefs();
    afterDefinitionsChanged();
}

void PLCalendar::addExceptions(const ExceptionList& exceptions)
{
    const bool derived = !m_isBaseCalendar && m_baseCalendar;
    ExceptionList& definitions = derived ? m_resourceExceptionDefs : m_exceptionDefs;
    bool added = false;
    for (const auto& exception : exceptions) {
        if (!exception || exception->start() == PLNoDate || exception->finish() == PLNoDate)
            continue;
        exception->setCalendar(this);
        definitions.append(exception);
        added = true;
    }
    if (!added)
        return;
    if (!derived)
        sortExceptionDefs();
    afterDefinitionsChanged();
}

void PLCalendar::addResourceException(const std::shared_ptr<PLCalendarException>& exception, bool merge)
{
    if (m_isBaseCalendar || !exception || exception->start() == PLNoDate || exception->finish() == PLNoDate)
        return;
    exception->setCalendar(this);
    m_resourceExceptionDefs.append(exception);
    generateExceptions();
    if (merge && m_baseCalendar)
        mergeCalendar(*m_baseCalendar);
}

void PLCalendar::removeException(const std::shared_ptr<PLCalendarException>& exception)
{
    if (!exception)
        return;
    m_exceptionDefs.removeAll(exception);
    m_resourceExceptionDefs.removeAll(exception);
    afterDefinitionsChanged();
}

PLCalendarWeekday* PLCalendar::exceptionForDate(PLDateTime date) const
{
    if (date == PLNoDate || m_exceptionDates.empty())
        return nullptr;
    const PLDateTime day = startOfDay(date);
    const auto it = std::lower_bound(m_exceptionDates.begin(), m_exceptionDates.end(), day);
    if (it == m_exceptionDates.end() || *it != day)
        return nullptr;
    return m_exceptions[it - m_exceptionDates.begin()].get();
}

void PLCalendar::addExceptionForDate(PLDateTime date)
{
    if (date == PLNoDate || date == PLDistantFutureDateTime)
        return;
    const PLDateTime day = startOfDay(date);
    PLCalendarWeekday* dated = exceptionForDate(day);
    if (!dated || dated->isWorkingDay())
        return;

    // The template is a working copy of the default pattern; the default itself stays as it is.
    const int32_t dayType = dayTypeOfDateTime(day);
    const PLCalendarWeekday* defaultDay = standardWeekDayOfDayType(dayType);
    auto templateDay = defaultDay ? PLCalendarWeekday::createWithCalendarWeekday(*defaultDay, this)
                                  : PLCalendarWeekday::standardWeekdayOfType(dayType, this);
    templateDay->setExceptionName(QString());
    templateDay->setCalendarException(nullptr);
    templateDay->setIsWorkingDay(true);
    const auto workingDay = [&] {
        auto exception = PLCalendarException::createWithCalendarWeekDay(*templateDay, day, day);
        exception->setName(PLCalendarException::newExceptionName());
        return exception;
    };

    const std::shared_ptr<PLCalendarException> definition = dated->calendarException();
    const bool ownDefinition = definition
        && (m_isBaseCalendar ? m_exceptionDefs.contains(definition) : m_resourceExceptionDefs.contains(definition));
    const bool daily = definition
        && (definition->exceptionType() == static_cast<int32_t>(PLCalendarExceptionType::Daily)
            || definition->exceptionType() == static_cast<int32_t>(PLCalendarExceptionType::DailyByPeriod));
    if (!ownDefinition || !daily) {
        addException(workingDay());
        return;
    }
    if (definition->occurrences() <= 1) {
        removeException(definition);
        // Without the definition the weekday pattern may still be non-working (a Saturday holiday).
        if (!isWorkday(day))
            addException(workingDay());
        return;
    }
    splitDailyException(definition, day, *templateDay);
}

bool PLCalendar::splitDailyException(
    const std::shared_ptr<PLCalendarException>& exception, PLDateTime day, const PLCalendarWeekday& templateDay)
{
    const QList<PLDateTime> dates = exception->occurrenceDates();
    qsizetype index = -1;
    for (qsizetype i = 0; i < dates.size(); ++i) {
        if (startOfDay(dates[i]) == day) {
            index = i;
            break;
        }
    }
    auto workingDay = PLCalendarException::createWithCalendarWeekDay(templateDay, day, day);
    workingDay->setName(PLCalendarException::newExceptionName());
    if (index < 0) {
        addException(workingDay);
        return false;
    }
    ExceptionList& list = m_isBaseCalendar ? m_exceptionDefs : m_resourceExceptionDefs;
    const int64_t after = exception->occurrences() - index - 1;
    const bool hasRest = index + 1 < dates.size() && after > 0;
    if (index == 0) {
        // The first occurrence: the definition simply starts at its next one.
        if (hasRest) {
            exception->setStart(dates[1]);
            exception->setOccurrences(after);
        } else {
            list.removeAll(exception);
        }
    } else {
        if (hasRest) {
            // The occurrences after the day go on as a definition of their own.
            auto rest = exception->copy();
            rest->setCalendar(this);
            rest->setStart(dates[index + 1]);
            rest->setOccurrences(after);
            list.append(rest);
        }
        exception->setOccurrences(index);
        exception->setFinish(dates[index - 1]);
    }
    workingDay->setCalendar(this);
    list.append(workingDay);
    if (m_isBaseCalendar)
        sortExceptionDefs();
    afterDefinitionsChanged();
    return true;
}

// Combination

void PLCalendar::addCalendar(const PLCalendar& other)
{
    if (&other == this || other.m_weekDays.size() != 7 || m_weekDays.size() != 7)
        return;
    // Both calendars' dated days as they are now: on each of their dates the result is the union of the
    // two days in force there.
    std::set<PLDateTime> dates(m_exceptionDates.begin(), m_exceptionDates.end());
    for (const auto& day : other.m_exceptions) {
        if (day->isWorkingDay())
            dates.insert(day->date());
    }
    WeekdayList datedDays;
    for (PLDateTime date : dates) {
        const PLCalendarWeekday* mine = lookupDay(date);
        const PLCalendarWeekday* theirs = other.lookupDay(date);
        auto result = datedCopy(*mine, date, this);
        if (theirs && result->workingTime() < PLMinutesPerDay)
            result->addWorkingTimesFrom(*theirs);
        datedDays.append(result);
    }
    if (m_workingTimePerWeek <= 10079) {
        for (int i = 0; i < 7; ++i) {
            if (m_weekDays[i]->workingTime() <= 1439)
                m_weekDays[i]->addWorkingTimesFrom(*other.m_weekDays[i]);
        }
    }
    m_exceptions = datedDays;
    updateSummaries();
}

void PLCalendar::makeDiffCalendar(const PLCalendar& other)
{
    if (&other == this || other.m_weekDays.size() != 7 || m_weekDays.size() != 7)
        return;
    // The dated days are built from both calendars as they were before the weekday patterns change.
    const WeekdayList oldWeekDays = copiedWeekDays(m_weekDays);
    const WeekdayList oldExceptions = m_exceptions;
    const std::vector<PLDateTime> oldDates = m_exceptionDates;

    for (int i = 0; i < 7; ++i) {
        PLCalendarWeekday& mine = *m_weekDays[i];
        if (mine.isWorkingDay() && other.m_weekDays[i]->isWorkingDay())
            mine.makeDifWorkingTimesFrom(*other.m_weekDays[i]);
        else
            mine.setIsWorkingDay(false);
    }

    std::set<PLDateTime> dates(oldDates.begin(), oldDates.end());
    dates.insert(other.m_exceptionDates.begin(), other.m_exceptionDates.end());
    WeekdayList datedDays;
    for (PLDateTime date : dates) {
        const auto own = std::lower_bound(oldDates.begin(), oldDates.end(), date);
        const PLCalendarWeekday* held = nullptr;
        const PLCalendarWeekday* inForce = nullptr;
        if (own != oldDates.end() && *own == date) {
            held = oldExceptions[own - oldDates.begin()].get();
            inForce = other.lookupDay(date);
        } else {
            held = other.exceptionForDate(date);
            inForce = oldWeekDays[mondayBasedWeekday(date)].get();
        }
        auto result = datedCopy(*held, date, this);
        if (result->isWorkingDay() && inForce)
            result->makeDifWorkingTimesFrom(*inForce);
        datedDays.append(result);
    }
    m_exceptions = datedDays;
    m_isDifferenceCalendar = true;
    updateSummaries();
}

void PLCalendar::copyCalendar(const PLCalendar& other)
{
    if (&other == this)
        return;
    emptyCache();
    // The copied patterns are the other's, an intersection among them.
    m_isDifferenceCalendar = other.m_isDifferenceCalendar;
    if (other.m_baseCalendar != m_baseCalendar) {
        bool cycle = false;
        for (const PLCalendar* link = other.m_baseCalendar.get(); link; link = link->m_baseCalendar.get())
            cycle = cycle || link == this;
        if (!cycle) {
            if (m_baseCalendar)
                m_baseCalendar->removeChildCalendar(this);
            m_baseCalendar = other.m_baseCalendar;
            if (m_baseCalendar)
                m_baseCalendar->addChildCalendar(this);
        }
    }
    m_isBaseCalendar = other.m_isBaseCalendar || !m_baseCalendar;
    setName(other.m_name);
    m_weekDays = copiedWeekDays(other.m_weekDays);
    m_workWeeks = copiedWorkWeeks(other.m_workWeeks);
    m_exceptionDefs = copiedExceptions(other.m_exceptionDefs);
    m_resourceWeekDays = copiedWeekDays(other.m_resourceWeekDays);
    m_resourceWorkWeeks = copiedWorkWeeks(other.m_resourceWorkWeeks);
    m_resourceExceptionDefs = copiedExceptions(other.m_resourceExceptionDefs);
    m_exceptions.clear();
    generateExceptions();
}

bool PLCalendar::isEqualToCalendar(const PLCalendar& other) const
{
    if (m_weekDays.size() != other.m_weekDays.size() || m_exceptions.size() != other.m_exceptions.size())
        return false;
    const auto sameFlags = [](const PLCalendarWeekday& a, const PLCalendarWeekday& b) {
        return a.isWorkingDay() == b.isWorkingDay() && a.isEdited() == b.isEdited();
    };
    for (qsizetype i = 0; i < m_weekDays.size(); ++i) {
        if (!sameFlags(*m_weekDays[i], *other.m_weekDays[i]))
            return false;
    }
    for (qsizetype i = 0; i < m_exceptions.size(); ++i) {
        if (!sameFlags(*m_exceptions[i], *other.m_exceptions[i])
            || m_exceptions[i]->date() != other.m_exceptions[i]->date())
            return false;
    }
    return true;
}

bool PLCalendar::hasCommonWorkingTimes(const PLCalendar& other) const
{
    for (qsizetype i = 0; i < 7 && i < m_weekDays.size() && i < other.m_weekDays.size(); ++i) {
        if (m_weekDays[i]->hasCommonWorkingTimes(*other.m_weekDays[i]))
            return true;
    }
    return false;
}

void PLCalendar::saveCalendar()
{
    generateExceptions();
    m_savedCalendar = copy();
}

void PLCalendar::restoreCalendar()
{
    if (!m_savedCalendar)
        return;
    const std::shared_ptr<PLCalendar> saved = std::move(m_savedCalendar);
    m_savedCalendar.reset();
    copyCalendar(*saved);
}

void PLCalendar::reset()
{
    emptyCache();
    m_weekDays.clear();
    m_resourceWeekDays.clear();
    m_workWeeks.clear();
    m_resourceWorkWeeks.clear();
    m_exceptionDefs.clear();
    m_resourceExceptionDefs.clear();
    m_exceptions.clear();
    if (!m_isBaseCalendar && m_baseCalendar) {
        for (const auto& day : m_baseCalendar->m_weekDays) {
            auto copy = PLCalendarWeekday::createWithCalendarWeekday(*day, this);
            m_weekDays.append(copy);
            m_resourceWeekDays.append(copy);
        }
    } else {
        m_weekDays = copiedWeekDays(m_defaultWeekDays);
    }
    updateSummaries();
}
