#include "exchange/PLICalHolidayParser.h"

#include "exchange/PLICalRule.h"
#include "exchange/PLICalendarText.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLCalendarWeekday.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>

namespace {

// Open-ended rules are stepped within two years either side of the project's start.
constexpr PLDuration HolidayWindow = 1051200;

PLDateTime readDay(const QString& value)
{
    return startOfDay(dateTimeFromString(value, QStringLiteral("%Y%M%d")));
}

QString holidayMessage(const char* key, int64_t bound)
{
    return PLLocalizedString(QStringLiteral("PLICalendarStrings"), QLatin1String(key)).arg(QString::number(bound));
}

} // namespace

PLICalHolidayParser::PLICalHolidayParser(PLICalHolidayParserDelegate* delegate)
    : m_delegate(delegate)
{
    m_projectStart = delegate ? delegate->parserNeedsProjectStartDate(*this) : todayDateTime();
    if (m_projectStart == PLNoDate)
        m_projectStart = todayDateTime();
}

PLICalHolidayParser::~PLICalHolidayParser() = default;

int64_t PLICalHolidayParser::weekDayFromString(const QString& text)
{
    return PLICalRule::weekDayFromString(text);
}

bool PLICalHolidayParser::parseFeed(const QByteArray& data)
{
    m_ranges.clear();
    m_line = Line::Other;
    m_inEvent = false;
    if (!parseData(data)) {
        m_ranges.clear();
        return false;
    }
    if (m_delegate) {
        for (const DayRange& range : std::as_const(m_ranges))
            m_delegate->parserHadEventFrom(*this, range.firstDay, range.lastDay, range.hint);
    }
    return true;
}

void PLICalHolidayParser::setRuleString(const QString& text)
{
    m_ruleString = text;
    m_iCalRule.reset();
    m_hasRule = false;
    if (text.isNull())
        return;
    auto rule = std::make_shared<PLICalRule>();
    QString message;
    if (!rule->readRuleString(text, &message)) {
        barf(message);
        return;
    }
    m_iCalRule = rule;
    m_hasRule = true;
}

void PLICalHolidayParser::beginContentLine(const QString& name)
{
    m_line = iCalPropertyKind(name);
}

void PLICalHolidayParser::endContentLine(const QString& /*name*/)
{
    m_line = Line::Other;
}

void PLICalHolidayParser::contentLineValue(const QString& value)
{
    if (m_line == Line::Begin && value.compare(QLatin1String("VEVENT"), Qt::CaseInsensitive) == 0)
        beginEvent();
    if (!m_inEvent)
        return;
    switch (m_line) {
    case Line::DateTimeStart:
        m_startDate = readDay(value);
        break;
    case Line::Duration:
        // An event with a duration is one day off, whatever the duration says.
        m_endDate = m_startDate == PLNoDate ? PLNoDate : m_startDate + PLMinutesPerDay;
        break;
    case Line::DateTimeEnd:
        m_endDate = readDay(value);
        break;
    case Line::Summary:
        m_hint = unescapedICalText(value);
        break;
    case Line::Rule:
        setRuleString(value);
        break;
    case Line::ExceptionDates:
        for (const QString& piece : value.split(u',', Qt::SkipEmptyParts)) {
            if (const PLDateTime day = readDay(piece.trimmed()); day != PLNoDate)
                m_excludedDays.insert(day);
        }
        break;
    case Line::End:
        if (value.compare(QLatin1String("VEVENT"), Qt::CaseInsensitive) == 0)
            endEvent();
        break;
    default:
        break;
    }
}

void PLICalHolidayParser::beginEvent()
{
    m_inEvent = true;
    m_hasRule = false;
    m_startDate = PLNoDate;
    m_endDate = PLNoDate;
    m_hint = QString();
    m_ruleString = QString();
    m_iCalRule.reset();
    m_excludedDays.clear();
}

bool PLICalHolidayParser::addRange(PLDateTime first, PLDateTime last)
{
    // The feeds of one import add at most as many days as a calendar can date: an event over centuries, or
    // hundreds of daily rules, are refused before anything reaches the calendar.
    m_days += (last - first) / PLMinutesPerDay + 1;
    if (m_days > PLCalendarMaxDatedDays) {
        barf(holidayMessage("PLICalHolidayTooManyDays", PLCalendarMaxDatedDays));
        return false;
    }
    m_ranges.append(DayRange { first, last, m_hint });
    return true;
}

bool PLICalHolidayParser::nextOccurrence(PLDateTime& d)
{
    // Rules with COUNT or UNTIL are stepped from their events' own dates, however far before the window those lie.
    if (++m_steps > MaximumSteps) {
        barf(holidayMessage("PLICalHolidayTooManySteps", MaximumSteps));
        return false;
    }
    QString message;
    if (!m_iCalRule->nextOccurrence(d, &d, &message)) {
        barf(message);
        return false;
    }
    return true;
}

void PLICalHolidayParser::endEvent()
{
    m_inEvent = false;
    if (m_startDate == PLNoDate || m_endDate == PLNoDate)
        return;
    const PLDuration span = m_endDate - m_startDate;
    // DTEND is the day after the last day off.
    const PLDuration extraDays = span >= PLMinutesPerDay ? (span / PLMinutesPerDay - 1) * PLMinutesPerDay : 0;
    if (!m_hasRule || !m_iCalRule) {
        addRange(m_startDate, m_startDate + extraDays);
        return;
    }
    const PLICalRule& rule = *m_iCalRule;
    PLDateTime windowStart = m_startDate;
    // A rule that runs out of dates (29 February in no later year) ends at the distant future.
    PLDateTime limit = rule.untilDate != PLNoDate ? rule.untilDate : PLDistantFutureDateTime - 1;
    if (rule.untilDate == PLNoDate && rule.count <= 0) {
        windowStart = m_projectStart - HolidayWindow;
        limit = m_projectStart + HolidayWindow;
    }
    // The event is the first occurrence: a counted rule makes COUNT ranges in all, excluded ones counted. An
    // open-ended rule is read for the window only: stepping begins at its last period before it.
    PLDateTime d
        = rule.count <= 0 && rule.untilDate == PLNoDate ? rule.lastStepBefore(m_startDate, windowStart) : m_startDate;
    for (int64_t occurrence = 1; rule.count <= 0 || occurrence <= rule.count; ++occurrence) {
        if (d > limit)
            return;
        if (d >= windowStart && !m_excludedDays.contains(d) && !addRange(d, d + extraDays))
            return;
        if (!nextOccurrence(d))
            return;
    }
}

namespace {

/// What makes two exceptions of imported days off the same: their name and their days.
QString daysOffKey(const PLCalendarException& exception)
{
    return QStringLiteral("%1\n%2\n%3")
        .arg(exception.name())
        .arg(startOfDay(exception.start()))
        .arg(startOfDay(exception.finish()));
}

} // namespace

void addWorkFreeExceptions(PLCalendar& calendar, const QList<PLICalHolidayParser::DayRange>& ranges)
{
    // A feed imported again, or a day off that two feeds share, is added once: an exception of the calendar's
    // own of the same name over the same days stays as it is, also one the user has made working since.
    const bool derived = !calendar.isBaseCalendar() && calendar.baseCalendar();
    QSet<QString> present;
    for (const auto& exception : derived ? calendar.resourceExceptionDefs() : calendar.exceptionDefs()) {
        if (exception)
            present.insert(daysOffKey(*exception));
    }
    PLCalendar::ExceptionList exceptions;
    exceptions.reserve(ranges.size());
    for (const auto& range : ranges) {
        const PLCalendarWeekday* day = calendar.calendarWeekDayForDate(range.firstDay);
        if (!day)
            continue;
        auto exception = PLCalendarException::createWithCalendarWeekDay(*day, range.firstDay, range.lastDay);
        if (!range.hint.isEmpty())
            exception->setName(range.hint);
        exception->setDayWorking(false);
        if (present.contains(daysOffKey(*exception)))
            continue;
        present.insert(daysOffKey(*exception));
        exceptions.append(exception);
    }
    calendar.addExceptions(exceptions);
}
