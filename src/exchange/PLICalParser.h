#pragma once

#include "exchange/PLICalPropertyKind.h"
#include "exchange/PLiCalFileParser.h"
#include "foundation/PLDateTime.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>

class PLError;
class PLICalRule;
class PLProject;
class PLTask;

/// Makes tasks of the events of an iCalendar or vCalendar file: one automatically scheduled task per
/// event that has a summary, a start and an end or duration, fixed to its start, and further tasks for the
/// occurrences of the events' recurrence rules. The tasks belong to the project but are not inserted.
class PLICalParser : public PLiCalFileParserDelegate
{
public:
    /// The most tasks one file may make, its events and their occurrences together, and the most characters
    /// all their names may hold: a few lines of rules could otherwise ask for millions of tasks. A file makes
    /// at most one task for every BytesPerTask of its bytes, and never fewer than MinimumTasks (a daily event
    /// for 27 years), so that what a small file asks for stays in proportion to it.
    static constexpr int64_t MaximumTasks = 100000;
    static constexpr int64_t MinimumTasks = 10000;
    static constexpr int64_t BytesPerTask = 10;
    static constexpr int64_t MaximumNameCharacters = 4000000;
    /// The most days the tasks of one file may span together, each counted from its start day to its finish
    /// day: every later recalculation works through each day of each task, so a few events of a century
    /// repeated thousands of times would make each one take many seconds.
    static constexpr int64_t MaximumTaskDays = 4000000;
    /// The most tasks a file of that many bytes may make.
    static int64_t maximumTasksForFileSize(int64_t bytes);

    explicit PLICalParser(PLProject* project);
    ~PLICalParser() override;

    /// Reads the whole file; on success appends the new tasks to resultTasks, sorted by start. On a
    /// malformed line, a bad rule or more tasks than the file may make nothing is appended and the error
    /// names the line, the rule or the bound. An event of a day without an end lasts that day, one of a time
    /// without an end is a milestone; an event without a summary or a start makes no task and is named in
    /// notImported().
    bool parseData(const QByteArray& data, QList<std::shared_ptr<PLTask>>& resultTasks, PLError* error);
    /// The events of the last file read that made no task, each named with its line and why.
    const QStringList& notImported() const { return m_notImported; }

    /// The minutes of an RFC 5545 duration: weeks and days in the project's working minutes per week and
    /// day, hours, minutes and seconds (rounded to whole minutes). 0 for text that is not a duration.
    PLDuration durationFromICalString(const QString& text) const;

    void iCalParserDidStartElement(PLiCalFileParser& parser, const QString& name) override;
    void iCalParserDidEndElement(PLiCalFileParser& parser, const QString& name) override;
    void iCalParserFoundCharacters(PLiCalFileParser& parser, const QString& value) override;

private:
    using Line = PLICalPropertyKind;

    /// A time as a file writes it: the reading of a zone's clock, or of the user's (an invalid zone).
    struct ZonedTime
    {
        PLDateTime time = PLNoDate;
        QTimeZone zone;
    };

    /// A recurrence rule of an imported event, with the event's task, its start as written (a rule repeats
    /// in the event's zone) and the days its EXDATE lines leave out.
    struct Series
    {
        std::shared_ptr<PLTask> task;
        std::shared_ptr<PLICalRule> rule;
        ZonedTime start;
        QSet<PLDateTime> excludedDays;
    };

    void beginEvent(int64_t line);
    void endEvent(PLiCalFileParser& parser);
    /// Whether a DTSTART, DTEND or EXDATE value names a day rather than a time.
    static bool isDayValue(const QString& value);
    /// The end of an event that has neither DTEND nor DURATION: the end of its day, or its start.
    void giveEndOfEventWithoutOne(PLTask& task) const;
    /// Names the event being read among those that made no task.
    void noteEventNotImported(const QString& reasonKey, const QString& name);
    /// The days from the task's start day to its finish day, both counted.
    static int64_t daysSpanned(const PLTask& task);
    /// A DTSTART, DTEND or EXDATE value in the user's wall-clock time; PLNoDate when it does not read.
    /// written, when given, receives the value as written.
    PLDateTime readDateTime(PLiCalFileParser& parser, const QString& value, bool end, ZonedTime* written = nullptr);
    /// The last moment of the series' rule in the user's wall-clock time.
    PLDateTime seriesLimit(const Series& series) const;
    void readExceptionDates(PLiCalFileParser& parser, const QString& value);
    QTimeZone zoneNamed(const QString& identifier);
    void setRuleString(PLiCalFileParser& parser, const QString& text);
    /// Counts a task the file makes; false, with the message, when the file makes too many.
    bool countTask(const PLTask& task, QString* errorMessage);
    /// Calls visit with every occurrence of the series after the event's own start, up to its limit.
    template <typename Visit> bool forEachOccurrence(const Series& series, Visit visit, QString* errorMessage) const;
    bool expandRules(QString* errorMessage);

    PLProject* m_project;
    Line m_line = Line::Other;
    bool m_inEvent = false;
    bool m_hadStart = false;
    bool m_hadFinish = false;
    bool m_startIsDay = false;
    /// Where the event being read begins, and its UID, to name it when it makes no task.
    int64_t m_eventLine = 0;
    QString m_eventUid;
    QStringList m_notImported;
    int64_t m_taskDays = 0;
    QList<std::shared_ptr<PLTask>> m_tasks;
    QList<Series> m_series;
    /// The rules and excluded days of the event being read; kept only when its task is.
    QList<std::shared_ptr<PLICalRule>> m_eventRules;
    QSet<PLDateTime> m_eventExcludedDays;
    ZonedTime m_eventStart;
    int64_t m_taskCount = 0;
    int64_t m_maximumTasks = MaximumTasks;
    int64_t m_nameCharacters = 0;
    PLDateTime m_projectStart = PLDistantFutureDateTime;
    PLDateTime m_projectFinish = 0;
    std::shared_ptr<PLTask> m_currentTask;
    QHash<QString, QTimeZone> m_zones;
};
