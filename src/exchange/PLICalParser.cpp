#include "exchange/PLICalParser.h"

#include "exchange/PLICalRule.h"
#include "exchange/PLICalendarText.h"
#include "exchange/PLUserTimeZone.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDateData.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>
#include <cmath>

namespace {

// When the events span less than a year, open-ended rules run on for a year after the latest end.
constexpr PLDuration OneYear = 525600;

// Any number of a duration beyond this runs past the last date a file may hold.
constexpr int64_t DurationNumberBound = 1000000000;

} // namespace

PLICalParser::PLICalParser(PLProject* project)
    : m_project(project)
{ }

PLICalParser::~PLICalParser() = default;

bool PLICalParser::parseData(const QByteArray& data, QList<std::shared_ptr<PLTask>>& resultTasks, PLError* error)
{
    if (data.isEmpty()) {
        setError(error,
            PLError::damagedFile(
                PLLocalizedString(QStringLiteral("PLICalendarStrings"), QStringLiteral("PLICalEmptyFile"))));
        return false;
    }
    m_tasks.clear();
    m_rules.clear();
    m_eventRules.clear();
    m_currentTask.reset();
    m_inEvent = false;
    m_line = Line::Other;
    PLiCalFileParser parser(data);
    parser.setDelegate(this);
    const bool parsed = parser.parse();
    m_currentTask.reset();
    if (!parsed) {
        setError(error, parser.failureError());
        m_tasks.clear();
        return false;
    }
    QString ruleError;
    if (!expandRules(&ruleError)) {
        setError(error, PLError::damagedFile(ruleError));
        m_tasks.clear();
        return false;
    }
    std::stable_sort(m_tasks.begin(), m_tasks.end(),
        [](const std::shared_ptr<PLTask>& a, const std::shared_ptr<PLTask>& b) { return a->compareStartDate(*b) < 0; });
    resultTasks.append(m_tasks);
    m_tasks.clear();
    m_rules.clear();
    return true;
}

PLDuration PLICalParser::durationFromICalString(const QString& text) const
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'+')
        ++i;
    if (i >= text.size() || text[i].toUpper() != u'P')
        return 0;
    ++i;
    bool inTime = false;
    int64_t minutes = 0;
    double seconds = 0;
    while (i < text.size()) {
        const QChar c = text[i].toUpper();
        if (c == u'T') {
            inTime = true;
            ++i;
            continue;
        }
        int64_t number = 0;
        bool hasDigits = false;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            number = std::min(number * 10 + (text[i].unicode() - u'0'), DurationNumberBound);
            hasDigits = true;
        }
        if (!hasDigits || i >= text.size())
            break;
        const QChar unit = text[i++].toUpper();
        if (unit == u'W' && !inTime)
            minutes += number * m_project->minutesPerWeek();
        else if (unit == u'D' && !inTime)
            minutes += number * m_project->minutesPerDay();
        else if (unit == u'H' && inTime)
            minutes += number * 60;
        else if (unit == u'M' && inTime)
            minutes += number;
        else if (unit == u'S' && inTime)
            seconds += double(number);
        else
            break;
        minutes = std::min<int64_t>(minutes, PLMaxFileDuration);
    }
    minutes += int64_t(std::llround(seconds / 60.0));
    return std::clamp<int64_t>(minutes, 0, PLMaxFileDuration);
}

void PLICalParser::iCalParserDidStartElement(PLiCalFileParser& /*parser*/, const QString& name)
{
    m_line = iCalPropertyKind(name);
}

void PLICalParser::iCalParserDidEndElement(PLiCalFileParser& /*parser*/, const QString& /*name*/)
{
    m_line = Line::Other;
}

void PLICalParser::iCalParserFoundCharacters(PLiCalFileParser& parser, const QString& value)
{
    if (m_line == Line::Begin && value.compare(QLatin1String("VEVENT"), Qt::CaseInsensitive) == 0)
        beginEvent();
    if (!m_inEvent || !m_currentTask)
        return;
    PLTask& task = *m_currentTask;
    switch (m_line) {
    case Line::DateTimeStart: {
        const PLDateTime start = readDateTime(parser, value, false);
        if (start != PLNoDate) {
            task.setStart(start);
            m_projectStart = std::min(m_projectStart, start);
        }
        m_hadStart = true;
        break;
    }
    case Line::Duration: {
        task.setDuration(durationFromICalString(value));
        PLDateData dates;
        task.getDates(dates);
        if (PLCalendar* calendar = task.calendar())
            calendar->calculateFinish(dates);
        task.setDates(dates);
        task.setEstimated(false);
        m_hadFinish = true;
        break;
    }
    case Line::DateTimeEnd: {
        const PLDateTime finish = readDateTime(parser, value, true);
        if (finish != PLNoDate) {
            task.setFinish(finish);
            m_projectFinish = std::max(m_projectFinish, finish);
        }
        m_hadFinish = true;
        break;
    }
    case Line::Summary:
        // Other programs escape commas and semicolons in names; the task shows the name itself.
        task.setName(unescapedICalText(value));
        task.setIsNull(false);
        break;
    case Line::Rule:
        setRuleString(parser, value);
        break;
    case Line::End:
        if (value.compare(QLatin1String("VEVENT"), Qt::CaseInsensitive) == 0)
            endEvent();
        break;
    default:
        break;
    }
}

void PLICalParser::beginEvent()
{
    m_inEvent = true;
    m_currentTask = PLTask::taskWithProject(m_project);
    m_currentTask->setTaskMode(PLTaskMode::Automatic);
    m_hadStart = false;
    m_hadFinish = false;
    m_eventRules.clear();
}

void PLICalParser::endEvent()
{
    m_inEvent = false;
    const std::shared_ptr<PLTask> task = std::move(m_currentTask);
    m_currentTask.reset();
    if (!task || task->isNull() || !m_hadStart || !m_hadFinish) {
        m_eventRules.clear();
        return;
    }
    PLDateData dates;
    task->getDates(dates);
    if (PLCalendar* calendar = task->calendar()) {
        calendar->calculateDuration(dates);
        calendar->calculateFinish(dates);
    }
    dates.constraintType = PLConstraintType::MustStartOn;
    dates.constraintDate = dates.start;
    task->setDates(dates);
    task->setEstimated(false);
    m_tasks.append(task);
    m_rules.append(m_eventRules);
    m_eventRules.clear();
}

QTimeZone PLICalParser::zoneNamed(const QString& identifier)
{
    const auto found = m_zones.constFind(identifier);
    if (found != m_zones.cend())
        return *found;
    const QByteArray id = identifier.toUtf8();
    const QTimeZone zone = QTimeZone::isTimeZoneIdAvailable(id) ? QTimeZone(id) : QTimeZone();
    m_zones.insert(identifier, zone);
    return zone;
}

PLDateTime PLICalParser::readDateTime(PLiCalFileParser& parser, const QString& value, bool end)
{
    if (value.size() <= 8) {
        const PLDateTime day = dateTimeFromString(value, QStringLiteral("%Y%M%d"));
        if (day == PLNoDate)
            return PLNoDate;
        const auto& calendar = m_project->projectCalendar();
        if (!calendar)
            return day;
        // An all-day end is exclusive: the task ends at the close of work on the day before.
        return end ? day + calendar->workingTimeFinish() - PLMinutesPerDay : day + calendar->workingTimeStart();
    }
    const PLDateTime time = dateTimeFromString(value, QStringLiteral("%Y%M%dT%H%m%S"));
    if (time == PLNoDate)
        return PLNoDate;
    // Times in UTC or in a known zone name instants: they are shown in the user's wall-clock time.
    // Floating times and unknown zones are taken as written.
    QTimeZone zone;
    if (value.endsWith(u'Z') || value.endsWith(u'z'))
        zone = QTimeZone::utc();
    else if (!parser.timeZoneParameter().isEmpty())
        zone = zoneNamed(parser.timeZoneParameter());
    if (!zone.isValid())
        return time;
    return convertedWallClock(time, zone, userTimeZone());
}

void PLICalParser::setRuleString(PLiCalFileParser& parser, const QString& text)
{
    auto rule = std::make_shared<PLICalRule>();
    QString message;
    if (!rule->readRuleString(text, &message)) {
        parser.barf(message);
        return;
    }
    rule->setTask(m_currentTask.get());
    m_eventRules.append(rule);
}

bool PLICalParser::expandRules(QString* errorMessage)
{
    if (m_tasks.isEmpty() && m_rules.isEmpty())
        return true;
    if (saturatingSubtract(m_projectFinish, m_projectStart) <= OneYear - 1)
        m_projectFinish = saturatingAdd(m_projectFinish, OneYear);
    for (const auto& rule : std::as_const(m_rules)) {
        const PLTask* original = rule->task();
        if (!original)
            continue;
        const PLDateTime limit = rule->untilDate != PLNoDate ? rule->untilDate : m_projectFinish;
        PLDateData originalDates;
        original->getDates(originalDates);
        if (originalDates.start == PLNoDate)
            continue;
        PLDateTime d = PLNoDate;
        if (!rule->nextOccurrence(originalDates.start, &d, errorMessage))
            return false;
        for (int64_t k = 1; d <= limit; ++k) {
            if (k > PLICalRule::MaximumOccurrences) {
                *errorMessage = PLICalRule::tooManyOccurrencesMessage(rule->ruleString());
                return false;
            }
            // Copies are scheduled like the event's own task: a manually scheduled copy would keep the
            // default start of new tasks instead of its occurrence.
            auto task = PLTask::taskWithProject(m_project);
            task->setTaskMode(PLTaskMode::Automatic);
            task->setName(original->name());
            task->setIsNull(false);
            task->setEstimated(false);
            PLDateData dates;
            resetCalcDates(dates);
            dates.start = d;
            dates.duration = originalDates.duration;
            task->calculateFinish(dates);
            dates.constraintType = PLConstraintType::MustStartOn;
            dates.constraintDate = d;
            task->setDates(dates);
            m_tasks.append(task);
            if (rule->count >= 0 && k == rule->count)
                break;
            if (!rule->nextOccurrence(d, &d, errorMessage))
                return false;
        }
    }
    return true;
}
