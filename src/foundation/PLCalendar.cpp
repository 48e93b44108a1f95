/*
 * Builds, names and links working-time calendars and keeps their derived data current. commonInit
 * gives a new calendar seven default patterns and separate effective copies; the create functions
 * then add ranges, definitions or a base. A derived calendar keeps its own settings in the
 * m_resource lists, and mergeCalendar lays its own patterns over the base's to rebuild the
 * effective ones. A child owns its base, while the base knows the child only by raw pointer, so
 * both links have to change together. After patterns or dated days change, updateSummaries must
 * run before the next lookup, since it empties the day cache and rebuilds the date index.
 */
#include "foundation/PLCalendar.h"

#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>

namespace {

// Day types count from 1 and list positions from 0, so type 1 lands at index 0 and type 7 at index
// 6.
PLCalendar::WeekdayList standardWeekDays(PLCalendar* calendar)
{
    PLCalendar::WeekdayList days;
    for (int32_t type = 1; type <= 7; ++type)
        days.append(PLCalendarWeekday::standardWeekdayOfType(type, calendar));
    return days;
}

/// A working pattern over the given ranges (minute pairs).
void setRanges(PLCalendarWeekday& day, std::initializer_list<std::pair<int32_t, int32_t>> ranges)
{
    // Slots beyond the given ranges stay zero. The number of ranges is not checked against the
    // slots, so callers must pass no more than fit.
    PLWorkingTimesSlots times {};
    int index = 0;
    for (const auto& [from, to] : ranges)
        times[index++] = { from, to, to - from };
    // An empty list of ranges makes the day a day off.
    day.setIsWorkingDay(ranges.size() > 0);
    day.setWorkingTimes(times);
}

} // namespace

PLCalendar::PLCalendar() = default;

PLCalendar::WeekdayList PLCalendar::copiedWeekDays(const WeekdayList& days)
{
    WeekdayList copies;
    copies.reserve(days.size());
    for (const auto& day : days) {
        // Null entries are dropped, so the result can be shorter than the source; code that needs
        // a full week checks for seven.
        if (day)
            copies.append(PLCalendarWeekday::createWithCalendarWeekday(*day, this));
    }
    return copies;
}

namespace {

/// Copies of work weeks or exception definitions that belong to calendar.
template <class Part>
QList<std::shared_ptr<Part>> copiedParts(const QList<std::shared_ptr<Part>>& parts, PLCalendar* calendar)
{
    QList<std::shared_ptr<Part>> copies;
    copies.reserve(parts.size());
    for (const auto& part : parts) {
        auto copy = part->copy();
        // The copy must point to its new owner, not to the calendar it was copied from.
        copy->setCalendar(calendar);
        copies.append(copy);
    }
    return copies;
}

} // namespace

PLCalendar::WorkWeekList PLCalendar::copiedWorkWeeks(const WorkWeekList& workWeeks)
{
    return copiedParts(workWeeks, this);
}

PLCalendar::ExceptionList PLCalendar::copiedExceptions(const ExceptionList& exceptions)
{
    return copiedParts(exceptions, this);
}

PLCalendar::~PLCalendar()
{
    // The base holds this calendar as a raw pointer, which would dangle if it stayed in the list.
    // The base itself is still alive here, because m_baseCalendar shares its ownership.
    if (m_baseCalendar)
        m_baseCalendar->removeChildCalendar(this);
}

// Creation

void PLCalendar::commonInit(PLCalendarProjectServices* project, const QString& name, const WeekdayList& defaultWeekDays)
{
    m_project = project;
    m_UID = project ? project->newCalendarUID() : 0;
    m_baseCalUID = -1;
    m_resUID = -1;
    m_isBaseCalendar = true;
    m_defaultTaskStartTime = 480;
    m_defaultTaskFinishTime = 1020;
    emptyCache();
    // Given defaults are used only as a full week; anything else falls back to the standard week.
    const bool useGiven = defaultWeekDays.size() == 7
        && std::all_of(defaultWeekDays.begin(), defaultWeekDays.end(), [](const auto& day) { return day != nullptr; });
    if (useGiven) {
        m_defaultWeekDays = defaultWeekDays;
        for (const auto& day : m_defaultWeekDays)
            day->setCalendar(this);
    } else {
        m_defaultWeekDays = standardWeekDays(this);
    }
    // The effective patterns are separate copies, so editing them leaves the defaults as they
    // were.
    m_weekDays = copiedWeekDays(m_defaultWeekDays);
    // The name of a new calendar is still empty, so even a standard name passes the check in
    // setName; from then on that name is locked.
    setName(name);
    updateSummaries();
}

std::shared_ptr<PLCalendar> PLCalendar::createWithProject(
    PLCalendarProjectServices* project, const QString& name, const WeekdayList& defaultWeekDays)
{
    auto calendar = std::make_shared<PLCalendar>();
    calendar->commonInit(project, name, defaultWeekDays);
    return calendar;
}

std::shared_ptr<PLCalendar> PLCalendar::baseCalendarWithProject(PLCalendarProjectServices* project, const QString& name)
{
    return createWithProject(project, name);
}

std::shared_ptr<PLCalendar> PLCalendar::createWithBaseCalendar(
    const std::shared_ptr<PLCalendar>& base, const QString& name)
{
    if (!base)
        return createWithProject(nullptr, name);
    auto calendar = std::make_shared<PLCalendar>();
    calendar->commonInit(base->m_project, name, WeekdayList());
    calendar->m_isBaseCalendar = false;
    calendar->m_baseCalendar = base;
    base->addChildCalendar(calendar.get());
    calendar->m_resourceWeekDays = calendar->copiedWeekDays(base->m_weekDays);
    // With the edited flags cleared, the merge below takes all seven days from the base; only a
    // day edited later departs from it.
    for (const auto& day : calendar->m_resourceWeekDays)
        day->setIsEdited(false);
    calendar->mergeCalendar(*base);
    return calendar;
}

std::shared_ptr<PLCalendar> PLCalendar::createWithCalendar(const PLCalendar& source, const QString& name)
{
    auto calendar = std::make_shared<PLCalendar>();
    PLCalendar* self = calendar.get();
    // The defaults are copied first because commonInit takes over and re-parents the list it
    // receives; passing the source's own list would take its days away from it.
    self->commonInit(source.m_project, name, self->copiedWeekDays(source.m_defaultWeekDays));
    self->m_defaultTaskStartTime = source.m_defaultTaskStartTime;
    self->m_defaultTaskFinishTime = source.m_defaultTaskFinishTime;
    // A calendar marked as derived but without a base has nothing to merge with, so its effective
    // lists are copied as for a base calendar.
    if (source.m_isBaseCalendar || !source.m_baseCalendar) {
        self->m_weekDays = self->copiedWeekDays(source.m_weekDays);
        self->m_workWeeks = self->copiedWorkWeeks(source.m_workWeeks);
        self->m_exceptionDefs = self->copiedExceptions(source.m_exceptionDefs);
        // The dated days are not copied but expanded again from the copied work weeks and
        // definitions.
        self->generateExceptions();
    } else {
        self->m_resource = source.m_resource;
        self->m_resUID = source.m_resUID;
        self->m_resourceWeekDays = self->copiedWeekDays(source.m_resourceWeekDays);
        self->m_resourceWorkWeeks = self->copiedWorkWeeks(source.m_resourceWorkWeeks);
        self->m_resourceExceptionDefs = self->copiedExceptions(source.m_resourceExceptionDefs);
        // This comes last because it merges at once: the own patterns must already be in place, or
        // it would fill them with unedited copies of the base's.
        self->setBaseCalendar(source.m_baseCalendar);
    }
    return calendar;
}

std::shared_ptr<PLCalendar> PLCalendar::copy() const
{
    auto calendar = createWithCalendar(*this, m_name);
    // commonInit has already drawn a new UID from the project, if there is one; the copy gives it
    // up for the source's. The resource UID is set here as well because createWithCalendar copies
    // it only for a derived calendar.
    calendar->m_UID = m_UID;
    calendar->m_resUID = m_resUID;
    return calendar;
}

void PLCalendar::createStandardCalendarsForProject(
    PLCalendarProjectServices* project, QList<std::shared_ptr<PLCalendar>>& calendars)
{
    auto standard = createWithProject(project, PLStandardCalendarName);
    standard->setCalendarId(0);
    standard->setDefaultTaskStartTime(0);
    standard->setDefaultTaskFinishTime(1440);
    calendars.append(standard);

    auto allDay = createWithProject(project, PL24HoursCalendarName);
    allDay->setCalendarId(1);
    allDay->setDefaultTaskStartTime(0);
    allDay->setDefaultTaskFinishTime(1440);
    for (const auto& day : allDay->m_weekDays)
        setRanges(*day, { { 0, 1440 } });
    // The ranges were changed after commonInit had copied the defaults and computed the summaries,
    // so both are brought up to date here.
    allDay->setWeekdaysAsDefault();
    allDay->updateSummaries();
    calendars.append(allDay);

    auto nightShift = createWithProject(project, PLNightShiftCalendarName);
    nightShift->setCalendarId(2);
    nightShift->setDefaultTaskStartTime(1380);
    nightShift->setDefaultTaskFinishTime(480);
    // A shift that starts at minute 1380 works 60 minutes up to midnight, then 0 to 180 and 240 to
    // 480 on the next day: 60 + 180 + 240 = 480 minutes. Index 5 therefore holds only the end of a
    // shift and index 6 only the beginning of one.
    for (int i = 0; i < 5; ++i)
        setRanges(*nightShift->m_weekDays[i], { { 0, 180 }, { 240, 480 }, { 1380, 1440 } });
    setRanges(*nightShift->m_weekDays[5], { { 0, 180 }, { 240, 480 } });
    setRanges(*nightShift->m_weekDays[6], { { 1380, 1440 } });
    nightShift->setWeekdaysAsDefault();
    nightShift->updateSummaries();
    calendars.append(nightShift);
}

// Names

static bool isStandardCalendarName(const QString& name)
{
    return name == PLStandardCalendarName || name == PL24HoursCalendarName || name == PLNightShiftCalendarName;
}

void PLCalendar::setName(const QString& name)
{
    // The current name decides, not the new one: a standard calendar cannot be renamed this way,
    // while another calendar may take a standard name and is locked afterwards.
    if (isStandardCalendarName(m_name))
        return;
    m_name = name;
}

QString PLCalendar::displayNameForStoredName(const QString& storedName)
{
    const QString table = QStringLiteral("LocalizableStrings");
    if (storedName == PLStandardCalendarName)
        return PLLocalizedStringWithDefault(table, storedName, QStringLiteral("Standard"));
    if (storedName == PL24HoursCalendarName)
        return PLLocalizedStringWithDefault(table, storedName, QStringLiteral("24 Hours"));
    if (storedName == PLNightShiftCalendarName)
        return PLLocalizedStringWithDefault(table, storedName, QStringLiteral("Night Shift"));
    return storedName;
}

QString PLCalendar::name() const
{
    return displayNameForStoredName(m_name);
}

bool PLCalendar::isStandardCalendar() const
{
    return isStandardCalendarName(m_name);
}

int PLCalendar::compareName(const PLCalendar& calendar) const
{
    // The displayed names are compared, so the place of the standard calendars in a sorted list
    // depends on the language.
    const int result = QString::compare(name(), calendar.name(), Qt::CaseInsensitive);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

PLProject* PLCalendar::project() const
{
    return m_project ? m_project->calendarProject() : nullptr;
}

// Base and derived

void PLCalendar::setBaseCalendar(const std::shared_ptr<PLCalendar>& calendar)
{
    if (!calendar || calendar == m_baseCalendar)
        return;
    // A base chain that leads back here would own itself and merge forever.
    for (const PLCalendar* link = calendar.get(); link; link = link->m_baseCalendar.get()) {
        // If B is based on A, giving A the base B walks from B to A, finds this calendar and
        // leaves everything unchanged.
        if (link == this)
            return;
    }
    // The old base has to forget this calendar before the pointer to it is replaced.
    if (m_baseCalendar)
        m_baseCalendar->removeChildCalendar(this);
    m_baseCalendar = calendar;
    m_isBaseCalendar = false;
    // A complete set of own patterns survives the move, with its edits; otherwise the week starts
    // as unedited copies of the new base's.
    if (m_resourceWeekDays.size() != 7) {
        m_resourceWeekDays = copiedWeekDays(calendar->m_weekDays);
        for (const auto& day : m_resourceWeekDays)
            day->setIsEdited(false);
    }
    mergeBaseCalendar();
    calendar->addChildCalendar(this);
}

void PLCalendar::mergeBaseCalendar()
{
    if (!m_isBaseCalendar && m_baseCalendar)
        mergeCalendar(*m_baseCalendar);
}

void PLCalendar::mergeCalendar(const PLCalendar& base)
{
    // The rebuild below replaces the patterns that an intersection had changed, so the mark no
    // longer holds.
    m_isDifferenceCalendar = false;
    m_weekDays.clear();
    m_workWeeks.clear();
    m_exceptionDefs.clear();
    if (m_resourceWeekDays.size() != 7)
        m_resourceWeekDays = copiedWeekDays(base.m_weekDays);
    for (qsizetype i = 0; i < 7 && i < base.m_weekDays.size(); ++i) {
        PLCalendarWeekday& own = *m_resourceWeekDays[i];
        // An edited day wins over the base. For example, if only index 4 is edited, the other six
        // positions follow the base and index 4 keeps its own ranges.
        if (own.isEdited()) {
            m_weekDays.append(PLCalendarWeekday::createWithCalendarWeekday(own, this));
            continue;
        }
        // The own pattern is refreshed too, so it shows the base's current times and is a fitting
        // start for a later edit.
        own.copyWorkingTimesFrom(*base.m_weekDays[i]);
        own.setIsEdited(false);
        auto effective = PLCalendarWeekday::createWithCalendarWeekday(*base.m_weekDays[i], this);
        effective->setIsEdited(false);
        m_weekDays.append(effective);
    }
    generateExceptions();
}

void PLCalendar::addChildCalendar(PLCalendar* calendar)
{
    // Registering twice is harmless, and a calendar never becomes its own child.
    if (calendar && calendar != this && !m_childCalendars.contains(calendar))
        m_childCalendars.append(calendar);
}

void PLCalendar::removeChildCalendar(PLCalendar* calendar)
{
    m_childCalendars.removeAll(calendar);
}

void PLCalendar::updateChildCalendars()
{
    // The list is built afresh from the resource calendars, so children of other kinds drop out of
    // it, and without a project it stays empty.
    m_childCalendars.clear();
    if (!m_project)
        return;
    for (const auto& calendar : m_project->resourceCalendars()) {
        if (!calendar || calendar->m_baseCalendar.get() != this)
            continue;
        addChildCalendar(calendar.get());
        calendar->mergeBaseCalendar();
    }
}

// Weekday patterns and work weeks

std::shared_ptr<PLCalendarWorkWeek> PLCalendar::workWeek()
{
    return PLCalendarWorkWeek::createDefaultWorkWeekWithCalendar(this, m_weekDays);
}

std::shared_ptr<PLCalendarWorkWeek> PLCalendar::resourceWorkWeek()
{
    return PLCalendarWorkWeek::createDefaultWorkWeekWithCalendar(this, m_resourceWeekDays);
}

void PLCalendar::setWorkWeek(const PLCalendarWorkWeek& workWeek)
{
    const auto& days = workWeek.weekDays();
    // Values are copied into the existing patterns, so the pattern objects stay the same; surplus
    // days on either side are ignored.
    for (qsizetype i = 0; i < m_weekDays.size() && i < days.size(); ++i)
        m_weekDays[i]->updateValues(*days[i]);
    updateSummaries();
}

void PLCalendar::setResourceWorkWeek(const PLCalendarWorkWeek& workWeek)
{
    const auto& days = workWeek.weekDays();
    for (qsizetype i = 0; i < m_resourceWeekDays.size() && i < days.size(); ++i)
        m_resourceWeekDays[i]->updateValues(*days[i]);
    // Own patterns take effect only through the merge, which carries the edited ones into the
    // effective week.
    mergeBaseCalendar();
}

void PLCalendar::addWorkWeek(const std::shared_ptr<PLCalendarWorkWeek>& workWeek)
{
    if (!workWeek)
        return;
    // The work week itself is stored, not a copy, and now names this calendar as its owner.
    workWeek->setCalendar(this);
    (m_isBaseCalendar ? m_workWeeks : m_resourceWorkWeeks).append(workWeek);
    generateExceptions();
}

void PLCalendar::removeWorkWeek(const std::shared_ptr<PLCalendarWorkWeek>& workWeek)
{
    if (!workWeek)
        return;
    // Both lists are searched, so the caller need not know which of them holds the work week.
    m_workWeeks.removeAll(workWeek);
    m_resourceWorkWeeks.removeAll(workWeek);
    generateExceptions();
}

void PLCalendar::setWeekdaysAsDefault()
{
    m_defaultWeekDays = copiedWeekDays(m_weekDays);
}

PLCalendarWeekday* PLCalendar::standardWeekDayOfDayType(int32_t dayType) const
{
    if (dayType < 1 || dayType > 7)
        return nullptr;
    // The question climbs the chain of bases until it reaches a calendar that answers from its own
    // defaults.
    if (!m_isBaseCalendar && m_baseCalendar)
        return m_baseCalendar->standardWeekDayOfDayType(dayType);
    return dayType <= m_defaultWeekDays.size() ? m_defaultWeekDays[dayType - 1].get() : nullptr;
}

PLCalendarWeekday* PLCalendar::standardWeekDayForDate(PLDateTime date) const
{
    if (date == PLNoDate || date == PLDistantFutureDateTime)
        return nullptr;
    return standardWeekDayOfDayType(dayTypeOfDateTime(date));
}

void PLCalendar::templateWorkingTimesForDayType(int32_t dayType, PLWorkingTimesSlots& times) const
{
    const PLCalendarWeekday* day = (dayType == 6 || dayType == 7) ? nullptr : standardWeekDayOfDayType(dayType);
    if (day && day->isWorkingDay() && isFilledWorkingTimes(day->workingTimes()[0]))
        times = day->workingTimes();
    else
        setStandardWorkingTimes(times);
}

// Day lookup

PLCalendarWeekday* PLCalendar::resourceCalendarWeekDayForDate(PLDateTime date) const
{
    if (date == PLNoDate || date == PLDistantFutureDateTime)
        return nullptr;
    PLCalendarWeekday* dated = exceptionForDate(date);
    // A dated day that comes from the base does not count as the calendar's own, so the own
    // weekday pattern is answered instead.
    if (dated && dated->calendarException() && m_resourceExceptionDefs.contains(dated->calendarException()))
        return dated;
    const int64_t index = mondayBasedWeekday(date);
    if (index < m_resourceWeekDays.size())
        return m_resourceWeekDays[index].get();
    // Reached when there is no own pattern for the weekday, as in a base calendar that never had a
    // base; the effective day is answered then.
    return lookupDay(startOfDay(date));
}

bool PLCalendar::isWorkday(PLDateTime date)
{
    const PLCalendarWeekday* day = curDay(date);
    // A date without a day, such as PLNoDate, counts as not working, so isWorkfree answers true
    // for it.
    return day && day->isWorkingDay();
}

bool PLCalendar::isWorkingTime(PLDateTime dateTime)
{
    const PLCalendarWeekday* day = curDay(dateTime);
    return day && day->isWorkingDay() && day->isTimeInWorkingTimes(minuteOfDay(dateTime));
}

// Summaries

void PLCalendar::emptyCache()
{
    // m_curDay points to a day owned by the pattern or dated-day list. Once those lists are
    // rebuilt it may be freed or outdated, so the cache has to be emptied before the next lookup.
    m_curDay = nullptr;
    m_curDate = PLNoDate;
}

void PLCalendar::updateSummaries()
{
    emptyCache();
    int64_t week = 0;
    int64_t minStart = PLMinutesPerDay;
    int64_t maxFinish = 0;
    for (const auto& day : m_weekDays) {
        // Each day's own summary is renewed before its working time is added to the week.
        day->updateSummaries();
        week += day->workingTime();
        if (!day->isWorkingDay())
            continue;
        const PLWorkingTimesSlots& times = day->workingTimes();
        if (isFilledWorkingTimes(times[0]))
            minStart = std::min<int64_t>(minStart, times[0].from);
        const _PLWorkingTimes& last = times[day->lastValidWorkingTimeIndex()];
        if (isFilledWorkingTimes(last))
            maxFinish = std::max<int64_t>(maxFinish, last.to);
    }
    // A week without any filled range leaves both starting values untouched and is given the whole
    // day, 0 to 1440.
    m_minStartTime = (minStart < 0 || minStart == PLMinutesPerDay) ? 0 : minStart;
    m_maxFinishTime = maxFinish == 0 ? PLMinutesPerDay : maxFinish;
    m_workingTimePerWeek = week;
    // The average runs over all seven days, days off included: a week of 2880 minutes gives about
    // 411.4 per day.
    m_workingTimePerDay = static_cast<double>(week) / 7.0;

    // The lookup searches the dates by halving: keep them ascending and unique whatever built the list.
    const auto byDate = [](const auto& a, const auto& b) { return a->date() < b->date(); };
    if (!std::is_sorted(m_exceptions.begin(), m_exceptions.end(), byDate))
        std::stable_sort(m_exceptions.begin(), m_exceptions.end(), byDate);
    // Of several days with the same date the first in the list stays; the stable sort keeps their
    // earlier order, so that choice is predictable.
    m_exceptions.erase(std::unique(m_exceptions.begin(), m_exceptions.end(),
                           [](const auto& a, const auto& b) { return a->date() == b->date(); }),
        m_exceptions.end());
    // The dates must match m_exceptions position by position, because the lookup uses an index
    // found here to pick the day there.
    m_exceptionDates.clear();
    m_exceptionDates.reserve(static_cast<size_t>(m_exceptions.size()));
    for (const auto& day : m_exceptions) {
        day->updateSummaries();
        m_exceptionDates.push_back(day->date());
    }
    // These bounds let the lookup skip the search for dates outside them.
    m_firstExceptionDate = m_exceptionDates.empty() ? PLNoDate : m_exceptionDates.front();
    m_lastExceptionDate = m_exceptionDates.empty() ? PLNoDate : m_exceptionDates.back();
}
