#include "exchange/PLICalHolidayParser.h"

#include "exchange/PLICalRule.h"
#include "exchange/PLICalendarText.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLCalendarWeekday.h"

#include <algorithm>

namespace {

// Open-ended rules are stepped within two years either side of the project's start.
constexpr PLDuration HolidayWindow = 1051200;

// Bounds that keep the end of a counted rule within what the date arithmetic holds.
constexpr int64_t PeriodBound = 1000000;

PLDateTime readDay(const QString& value)
{
    return startOfDay(dateTimeFromString(value, QStringLiteral("%Y%M%d")));
}

/// The start moved on by periods of the rule's frequency, the day of the month kept.
PLDateTime endOfCount(const PLICalRule& rule, PLDateTime start)
{
    const int64_t periods = std::clamp<int64_t>(rule.count, 0, PeriodBound)
        * std::clamp<int64_t>(rule.intervall, -PeriodBound, PeriodBound);
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    yearMonthDayFromDateTime(start, &year, &month, &day);
    switch (rule.frequenz) {
    case PLICalRule::Weekly:
        return start + periods * 7 * PLMinutesPerDay;
    case PLICalRule::Monthly:
        year += periods / 12;
        month += periods % 12;
        if (month > 12) {
            month -= 12;
            year += 1;
        }
        return dateTimeFromYearMonthDay(year, month, day) + minuteOfDay(start);
    case PLICalRule::Yearly:
        return dateTimeFromYearMonthDay(year + periods, month, day) + minuteOfDay(start);
    default:
        return start + periods * PLMinutesPerDay;
    }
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
}

void PLICalHolidayParser::addRange(PLDateTime first, PLDateTime last)
{
    m_ranges.append(DayRange { first, last, m_hint });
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
    PLDateTime limit = PLNoDate;
    if (rule.untilDate != PLNoDate) {
        limit = rule.untilDate;
    } else if (rule.count > 0) {
        limit = endOfCount(rule, m_startDate);
    } else {
        windowStart = m_projectStart - HolidayWindow;
        limit = m_projectStart + HolidayWindow;
    }
    // The occurrence in the window's first year; with COUNT or UNTIL the event's own start.
    PLDateTime d = dateTimeFromYearMonthDay(
        yearOfDateTime(windowStart), monthOfDateTime(m_startDate), dayOfDateTime(m_startDate));
    int64_t occurrences = 0;
    const int64_t maximum
        = rule.count > 0 ? std::min(rule.count, PLICalRule::MaximumOccurrences) : PLICalRule::MaximumOccurrences;
    // The event's own days are an occurrence: a counted rule makes COUNT ranges in all, the first one
    // the event itself.
    if (d >= windowStart && d <= limit) {
        addRange(d, d + extraDays);
        ++occurrences;
    }
    QString message;
    while (true) {
        if (rule.count > 0 && occurrences >= maximum)
            return;
        if (!rule.nextOccurrence(d, &d, &message)) {
            barf(message);
            return;
        }
        if (d > limit)
            return;
        if (++occurrences > PLICalRule::MaximumOccurrences) {
            barf(PLICalRule::tooManyOccurrencesMessage(rule.ruleString()));
            return;
        }
        addRange(d, d + extraDays);
    }
}

void addWorkFreeExceptions(PLCalendar& calendar, const QList<PLICalHolidayParser::DayRange>& ranges)
{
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
        exceptions.append(exception);
    }
    calendar.addExceptions(exceptions);
}
