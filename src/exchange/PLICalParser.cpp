/*
 * Turns the events of an iCalendar file into tasks of a project. The file reader calls back for
 * each content line: its name sets m_line, its value then fills the task being built, and BEGIN
 * and END of a VEVENT open and close that task. Recurrence rules are set aside in m_series and
 * expanded only after the whole file has read, since open-ended ones run to a horizon taken from
 * the events' dates. Tasks read and tasks repeated count against the same limits, and a failure
 * leaves the caller's list as it was.
 */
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

// Appends to resultTasks only as the last step, so tasks already in the list stay in front and a
// failure adds nothing. An empty file counts as damaged.
bool PLICalParser::parseData(const QByteArray& data, QList<std::shared_ptr<PLTask>>& resultTasks, PLError* error)
{
    if (data.isEmpty()) {
        setError(error,
            PLError::damagedFile(
                PLLocalizedString(QStringLiteral("PLICalendarStrings"), QStringLiteral("PLICalEmptyFile"))));
        return false;
    }
    m_tasks.clear();
    m_series.clear();
    m_eventRules.clear();
    m_eventExcludedDays.clear();
    m_taskCount = 0;
    m_taskDays = 0;
    m_notImported.clear();
    m_maximumTasks = maximumTasksForFileSize(data.size());
    m_nameCharacters = 0;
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
    // The expanded copies stand behind the events' own tasks until this sort; being stable, it
    // keeps tasks that compare equal in the order they were made.
    std::stable_sort(m_tasks.begin(), m_tasks.end(),
        [](const std::shared_ptr<PLTask>& a, const std::shared_ptr<PLTask>& b) { return a->compareStartDate(*b) < 0; });
    resultTasks.append(m_tasks);
    m_tasks.clear();
    m_series.clear();
    return true;
}

// Adds up the parts in minutes, with weeks and days as long as the project has them: at 480
// minutes a day, P1DT2H30M gives 480 + 120 + 30 = 630. A negative duration gives 0. Reading stops
// at the first part that does not fit, such as the month in P1M, and keeps what was added before
// it.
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
        // This cap and the one on each digit keep long numbers and repeated parts from overflowing
        // the sum.
        minutes = std::min<int64_t>(minutes, PLMaxFileDuration);
    }
    // Seconds are summed first and rounded once: PT90S is 1.5 minutes and becomes 2.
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
        beginEvent(parser.currentLine());
    if (!m_inEvent || !m_currentTask)
        return;
    PLTask& task = *m_currentTask;
    switch (m_line) {
    case Line::DateTimeStart: {
        const PLDateTime start = readDateTime(parser, value, false, &m_eventStart);
        if (start != PLNoDate) {
            task.setStart(start);
            m_projectStart = std::min(m_projectStart, start);
        }
        m_hadStart = start != PLNoDate;
        m_startIsDay = isDayValue(value);
        break;
    }
    case Line::Duration: {
        // The calendar turns start and duration into a finish here because endEvent works the
        // other way round, deriving the duration again from the dates.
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
    case Line::Uid:
        m_eventUid = unescapedICalText(value);
        break;
    case Line::Summary:
        // Other programs escape commas and semicolons in names; the task shows the name itself.
        task.setName(unescapedICalText(value));
        // A task still null at END had no SUMMARY, and endEvent then reports it instead of keeping
        // it.
        task.setIsNull(false);
        break;
    case Line::Rule:
        setRuleString(parser, value);
        break;
    case Line::ExceptionDates:
        readExceptionDates(parser, value);
        break;
    case Line::End:
        if (value.compare(QLatin1String("VEVENT"), Qt::CaseInsensitive) == 0)
            endEvent(parser);
        break;
    default:
        break;
    }
}

// Clears what the previous event left, so that an event without a DTSTART, an end or a rule does
// not inherit one.
void PLICalParser::beginEvent(int64_t line)
{
    m_inEvent = true;
    m_eventLine = line;
    m_eventUid.clear();
    m_startIsDay = false;
    m_currentTask = PLTask::taskWithProject(m_project);
    m_currentTask->setTaskMode(PLTaskMode::Automatic);
    m_hadStart = false;
    m_hadFinish = false;
    m_eventRules.clear();
    m_eventExcludedDays.clear();
    m_eventStart = ZonedTime();
}

void PLICalParser::endEvent(PLiCalFileParser& parser)
{
    m_inEvent = false;
    const std::shared_ptr<PLTask> task = std::move(m_currentTask);
    m_currentTask.reset();
    const QList<std::shared_ptr<PLICalRule>> rules = std::move(m_eventRules);
    m_eventRules.clear();
    if (!task)
        return;
    if (task->isNull() || !m_hadStart) {
        noteEventNotImported(
            task->isNull() ? QStringLiteral("PLICalEventWithoutSummary") : QStringLiteral("PLICalEventWithoutStart"),
            task->name());
        return;
    }
    if (!m_hadFinish)
        giveEndOfEventWithoutOne(*task);
    PLDateData dates;
    task->getDates(dates);
    if (PLCalendar* calendar = task->calendar()) {
        // The duration comes first, from start and finish, then the finish from that duration, so
        // that both agree by the task's calendar.
        calendar->calculateDuration(dates);
        calendar->calculateFinish(dates);
    }
    dates.constraintType = PLConstraintType::MustStartOn;
    dates.constraintDate = dates.start;
    task->setDates(dates);
    task->setEstimated(false);
    // An excluded first occurrence makes no task; its rules still go on from it.
    if (!m_eventExcludedDays.contains(startOfDay(dates.start))) {
        QString message;
        if (!countTask(*task, &message)) {
            parser.barf(message);
            return;
        }
        m_tasks.append(task);
    }
    const ZonedTime start = m_eventStart.time != PLNoDate ? m_eventStart : ZonedTime { dates.start, QTimeZone() };
    // The series holds the task even when its first occurrence is excluded, since the copies take
    // their name and duration from it.
    for (const auto& rule : rules)
        m_series.append({ task, rule, start, m_eventExcludedDays });
}

// Tells a date from a date with time by length alone: 20240229 has 8 characters and is a day,
// 20240229T090000 has 15 and is not.
bool PLICalParser::isDayValue(const QString& value)
{
    return value.size() <= 8;
}

void PLICalParser::giveEndOfEventWithoutOne(PLTask& task) const
{
    // An event of a day without an end lasts that day; one of a time without an end is an instant.
    const auto& calendar = m_project->projectCalendar();
    // readDateTime has already moved the start to the opening of work, so it goes back to midnight
    // before the close is added: 08:00, 00:00, then 17:00. Without a project calendar the event
    // becomes a milestone.
    if (m_startIsDay && calendar) {
        task.setFinish(startOfDay(task.start()) + calendar->workingTimeFinish());
        return;
    }
    task.setFinish(task.start());
    task.setDuration(0);
    task.setMilestone(true);
}

void PLICalParser::noteEventNotImported(const QString& reasonKey, const QString& name)
{
    const auto text = [](const QString& key) { return PLLocalizedString(QStringLiteral("PLICalendarStrings"), key); };
    QString event = name;
    if (event.isEmpty())
        event = m_eventUid.isEmpty() ? text(QStringLiteral("PLICalUnnamedEvent")) : m_eventUid;
    m_notImported.append(text(reasonKey).arg(event, QString::number(m_eventLine)));
}

int64_t PLICalParser::maximumTasksForFileSize(int64_t bytes)
{
    return std::clamp(bytes / BytesPerTask, MinimumTasks, MaximumTasks);
}

// Adds one task to the file's totals and tells whether they are still within the limits; reaching
// a limit exactly is allowed. Call it before keeping a task or an occurrence, as one short rule
// can produce a great many.
bool PLICalParser::countTask(const PLTask& task, QString* errorMessage)
{
    ++m_taskCount;
    m_nameCharacters += task.name().size();
    // An occurrence counts with its original's span: a three-day event that takes place ten times
    // adds 30 days.
    m_taskDays += daysSpanned(task);
    if (m_taskDays > MaximumTaskDays) {
        *errorMessage = PLLocalizedString(QStringLiteral("PLICalendarStrings"), QStringLiteral("PLICalTooManyTaskDays"))
                            .arg(QString::number(MaximumTaskDays));
        return false;
    }
    if (m_taskCount <= m_maximumTasks && m_nameCharacters <= MaximumNameCharacters)
        return true;
    *errorMessage = PLLocalizedString(QStringLiteral("PLICalendarStrings"), QStringLiteral("PLICalTooManyTasks"))
                        .arg(QString::number(m_maximumTasks), QString::number(MaximumNameCharacters));
    return false;
}

// Counts the calendar days touched, both ends included: Monday 22:00 to Tuesday 02:00 is 1440 /
// 1440 + 1 = 2. Missing or reversed dates count as one day, so the total never falls.
int64_t PLICalParser::daysSpanned(const PLTask& task)
{
    const PLDateTime start = task.start();
    const PLDateTime finish = task.finish();
    if (isNoDate(start) || isNoDate(finish) || finish < start)
        return 1;
    return (startOfDay(finish) - startOfDay(start)) / PLMinutesPerDay + 1;
}

// Looks a name up once and keeps the answer, even an invalid zone, so callers must check isValid.
QTimeZone PLICalParser::zoneNamed(const QString& identifier)
{
    const auto found = m_zones.constFind(identifier);
    if (found != m_zones.cend())
        return *found;
    const QTimeZone zone = iCalTimeZone(identifier);
    m_zones.insert(identifier, zone);
    return zone;
}

// Dates are brought to the user's clock before the day is taken, because occurrences are compared
// by their shown day: for a user at UTC+2, 20240310T230000Z is 01:00 on 11 March and excludes the
// 11th. Several EXDATE lines add up.
void PLICalParser::readExceptionDates(PLiCalFileParser& parser, const QString& value)
{
    // Occurrences are at most one a day: an excluded date names its day.
    for (const QString& piece : value.split(u',', Qt::SkipEmptyParts)) {
        const PLDateTime date = readDateTime(parser, piece.trimmed(), false);
        if (date != PLNoDate)
            m_eventExcludedDays.insert(startOfDay(date));
    }
}

// Gives the value in the user's wall-clock time. With work from 08:00 to 17:00, the day 20240503
// becomes 3 May 08:00 as a start; as an end it is midnight + 1020 - 1440 minutes, 2 May 17:00.
PLDateTime PLICalParser::readDateTime(PLiCalFileParser& parser, const QString& value, bool end, ZonedTime* written)
{
    if (isDayValue(value)) {
        PLDateTime day = dateTimeFromString(value, QStringLiteral("%Y%M%d"));
        const auto& calendar = m_project->projectCalendar();
        // An all-day end is exclusive: the task ends at the close of work on the day before.
        if (day != PLNoDate && calendar)
            day += end ? calendar->workingTimeFinish() - PLMinutesPerDay : calendar->workingTimeStart();
        // The opening of work is already added, so occurrences stepped from this start begin at
        // that hour too.
        if (written)
            *written = { day, QTimeZone() };
        return day;
    }
    const PLDateTime time = dateTimeFromString(value, QStringLiteral("%Y%M%dT%H%m%S"));
    // Times in UTC or in a known zone name instants: they are shown in the user's wall-clock time.
    // Floating times and unknown zones are taken as written.
    QTimeZone zone;
    if (value.endsWith(u'Z') || value.endsWith(u'z'))
        zone = QTimeZone::utc();
    else if (!parser.timeZoneParameter().isEmpty())
        zone = zoneNamed(parser.timeZoneParameter());
    // Handed out before the conversion, because rules are stepped on the event's own clock.
    if (written)
        *written = { time, zone };
    if (time == PLNoDate || !zone.isValid())
        return time;
    return convertedWallClock(time, zone, userTimeZone());
}

// Gives the last moment an occurrence may start, in the user's wall-clock time, as
// forEachOccurrence compares it with converted dates. An UNTIL with a time is read in UTC or in
// the event's zone; one of the date 20240531 gives midnight + 1439 minutes, 23:59 on the 31st.
PLDateTime PLICalParser::seriesLimit(const Series& series) const
{
    const PLICalRule& rule = *series.rule;
    if (rule.untilTime != PLNoDate) {
        const QTimeZone zone = rule.untilIsUtc ? QTimeZone::utc() : series.start.zone;
        return zone.isValid() ? convertedWallClock(rule.untilTime, zone, userTimeZone()) : rule.untilTime;
    }
    // An UNTIL of a date names the whole day.
    if (rule.untilDate != PLNoDate)
        return saturatingAdd(rule.untilDate, PLMinutesPerDay - 1);
    // A counted rule makes its occurrences however far they reach; only open rules stop at the horizon.
    return rule.count > 0 ? PLDistantFutureDateTime - 1 : m_projectFinish;
}

void PLICalParser::setRuleString(PLiCalFileParser& parser, const QString& text)
{
    auto rule = std::make_shared<PLICalRule>();
    QString message;
    if (!rule->readRuleString(text, &message)) {
        parser.barf(message);
        return;
    }
    // The rule gets a plain pointer, so the task has to outlive it; each Series holds the task
    // beside its rule.
    rule->setTask(m_currentTask.get());
    m_eventRules.append(rule);
}

// Hands visit each occurrence after the event itself that is within the limit and not excluded.
// False means that the rule could not be stepped or that visit refused; running out of dates is a
// normal end. With COUNT=3, k runs over 2 and 3, so at most two occurrences follow the event.
template <typename Visit>
bool PLICalParser::forEachOccurrence(const Series& series, Visit visit, QString* errorMessage) const
{
    const PLICalRule& rule = *series.rule;
    const PLDateTime limit = seriesLimit(series);
    const QTimeZone& zone = series.start.zone;
    PLDateTime d = series.start.time;
    if (d == PLNoDate)
        return true;
    // The event is the first occurrence; COUNT counts the excluded ones too. The rule steps the event's own
    // clock, so that a meeting stays at its hour in its zone when the clocks change.
    for (int64_t k = 2; rule.count <= 0 || k <= rule.count; ++k) {
        if (!rule.nextOccurrence(d, &d, errorMessage))
            return false;
        if (isNoDate(d))
            return true;
        // d stays on the event's clock for the next step; only this copy is converted, for the
        // limit, the exclusions and the task.
        const PLDateTime shown = zone.isValid() ? convertedWallClock(d, zone, userTimeZone()) : d;
        if (shown > limit)
            return true;
        if (!series.excludedDays.contains(startOfDay(shown)) && !visit(shown))
            return false;
    }
    return true;
}

// Run it once per file, after all events are read: it moves m_projectFinish and appends to
// m_tasks, so a second run would add the copies again.
bool PLICalParser::expandRules(QString* errorMessage)
{
    // Both lists are tested because an event whose first occurrence is excluded leaves a series
    // but no task.
    if (m_tasks.isEmpty() && m_series.isEmpty())
        return true;
    // This must precede the stepping, which reads m_projectFinish through seriesLimit. Events from
    // 1 March to 30 April 2024 span less than a year, so open-ended rules run to 30 April 2025;
    // over a longer span they stop at the latest DTEND.
    if (saturatingSubtract(m_projectFinish, m_projectStart) <= OneYear - 1)
        m_projectFinish = saturatingAdd(m_projectFinish, OneYear);
    // Every rule is stepped once, its occurrences counted as they come: a file that makes too many tasks makes
    // none, and the dates kept are at most as many as the tasks a file may make.
    QList<QList<PLDateTime>> occurrences(m_series.size());
    for (qsizetype i = 0; i < m_series.size(); ++i) {
        const Series& series = m_series.at(i);
        QList<PLDateTime>& dates = occurrences[i];
        // Returning false stops the stepping at once, so a dense rule costs no more steps after a
        // limit is passed.
        const auto keep = [&](PLDateTime d) {
            if (!countTask(*series.task, errorMessage))
                return false;
            dates.append(d);
            return true;
        };
        if (!forEachOccurrence(series, keep, errorMessage))
            return false;
    }
    for (qsizetype i = 0; i < m_series.size(); ++i) {
        const PLTask& original = *m_series.at(i).task;
        PLDateData originalDates;
        original.getDates(originalDates);
        const auto copy = [&](PLDateTime d) {
            // Copies are scheduled like the event's own task: a manually scheduled copy would keep the
            // default start of new tasks instead of its occurrence.
            auto task = PLTask::taskWithProject(m_project);
            task->setTaskMode(PLTaskMode::Automatic);
            task->setName(original.name());
            task->setIsNull(false);
            task->setEstimated(false);
            PLDateData dates;
            resetCalcDates(dates);
            dates.start = d;
            // The copy takes over the duration, not the finish, which calculateFinish places anew
            // from the occurrence's start.
            dates.duration = originalDates.duration;
            task->calculateFinish(dates);
            dates.constraintType = PLConstraintType::MustStartOn;
            dates.constraintDate = d;
            task->setDates(dates);
            m_tasks.append(task);
        };
        for (const PLDateTime d : std::as_const(occurrences.at(i)))
            copy(d);
    }
    return true;
}
