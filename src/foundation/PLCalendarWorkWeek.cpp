/*
 * Builds, copies, updates and orders work weeks, each holding a date span and a list of weekday
 * patterns. Both factories and copy() go through createWithCalendar, which clones the patterns it
 * is given, whereas setWeekDay and setWeekDays keep the caller's own objects. Every pattern taken
 * in gets a plain back pointer to its work week, so the shared pointers form no ownership cycle.
 * Position in the list stands for the weekday, so lists must arrive Monday first and without gaps.
 */
#include "foundation/PLCalendarWorkWeek.h"

#include "foundation/PLCalendarWeekday.h"
#include "platform/PLLocalizedString.h"

#include <QUuid>

#include <algorithm>

static QString newWorkWeekUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

PLCalendarWorkWeek::PLCalendarWorkWeek()
    : m_UID(newWorkWeekUID())
{ }

PLCalendarWorkWeek::~PLCalendarWorkWeek() = default;

QString PLCalendarWorkWeek::defaultWorkWeekName()
{
    return PLLocalizedStringWithDefault(
        QStringLiteral("PLManageCalendars"), QStringLiteral("PLDefaultWorkWeekName"), QStringLiteral("Default"));
}

std::shared_ptr<PLCalendarWorkWeek> PLCalendarWorkWeek::createWithCalendar(
    PLCalendar* calendar, const QList<std::shared_ptr<PLCalendarWeekday>>& days, PLDateTime start, PLDateTime finish)
{
    auto workWeek = std::make_shared<PLCalendarWorkWeek>();
    workWeek->m_start = start;
    workWeek->m_finish = finish;
    workWeek->m_name = defaultWorkWeekName();
    workWeek->m_calendar = calendar;
    for (const auto& day : days) {
        if (!day)
            continue;
        auto copy = PLCalendarWeekday::createWithCalendarWeekday(*day, calendar);
        copy->setWorkWeek(workWeek.get());
        copy->setCalendarException(nullptr);
        workWeek->m_weekDays.append(copy);
    }
    return workWeek;
}

std::shared_ptr<PLCalendarWorkWeek> PLCalendarWorkWeek::createDefaultWorkWeekWithCalendar(
    PLCalendar* calendar, const QList<std::shared_ptr<PLCalendarWeekday>>& days)
{
    auto workWeek = createWithCalendar(calendar, days);
    workWeek->m_isDefaultWorkWeek = true;
    return workWeek;
}

std::shared_ptr<PLCalendarWorkWeek> PLCalendarWorkWeek::copy() const
{
    // The factory assigns a fresh UID and the default name, so both are overwritten afterwards
    // along with the default flag.
    auto workWeek = createWithCalendar(m_calendar, m_weekDays, m_start, m_finish);
    workWeek->m_name = m_name;
    workWeek->m_isDefaultWorkWeek = m_isDefaultWorkWeek;
    workWeek->m_UID = m_UID;
    return workWeek;
}

void PLCalendarWorkWeek::updateValues(const PLCalendarWorkWeek& workWeek)
{
    if (&workWeek == this)
        return;
    m_isDefaultWorkWeek = workWeek.m_isDefaultWorkWeek;
    m_start = workWeek.m_start;
    m_finish = workWeek.m_finish;
    m_name = workWeek.m_name;
    m_UID = workWeek.m_UID;
    // Patterns are paired by position up to the shorter list and updated in place, so pointers to
    // them stay valid. With seven here and none in the source, no pattern changes. The calendar is
    // not taken over.
    const qsizetype count = std::min(m_weekDays.size(), workWeek.m_weekDays.size());
    for (qsizetype i = 0; i < count; ++i)
        m_weekDays[i]->updateValues(*workWeek.m_weekDays[i]);
}

int PLCalendarWorkWeek::compareDates(const PLCalendarWorkWeek& workWeek) const
{
    if (m_start != workWeek.m_start)
        return m_start < workWeek.m_start ? -1 : 1;
    if (m_finish != workWeek.m_finish)
        return m_finish < workWeek.m_finish ? -1 : 1;
    return 0;
}

void PLCalendarWorkWeek::setCalendar(PLCalendar* calendar)
{
    m_calendar = calendar;
    for (const auto& day : m_weekDays)
        day->setCalendar(calendar);
}

void PLCalendarWorkWeek::setWeekDay(const std::shared_ptr<PLCalendarWeekday>& weekday)
{
    if (!weekday || weekday->dayType() < 1 || weekday->dayType() > 7)
        return;
    // Day type 1 maps to index 0 and 7 to index 6. The list never grows here: while it is empty,
    // the call does nothing.
    const qsizetype index = weekday->dayType() - 1;
    if (index >= m_weekDays.size())
        return;
    weekday->setWorkWeek(this);
    m_weekDays[index] = weekday;
}

void PLCalendarWorkWeek::setWeekDays(const QList<std::shared_ptr<PLCalendarWeekday>>& days)
{
    m_weekDays.clear();
    for (const auto& day : days) {
        if (!day)
            continue;
        // The pattern is shared with the caller, and its calendar is left as it is.
        day->setWorkWeek(this);
        m_weekDays.append(day);
    }
}
