#pragma once

#include "exchange/PLICalPropertyKind.h"
#include "exchange/PLiCalFileParser.h"
#include "foundation/PLDateTime.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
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
    explicit PLICalParser(PLProject* project);
    ~PLICalParser() override;

    /// Reads the whole file; on success appends the new tasks to resultTasks, sorted by start. On a
    /// malformed line, a bad rule or a rule with too many occurrences nothing is appended and the error
    /// names the line or the rule.
    bool parseData(const QByteArray& data, QList<std::shared_ptr<PLTask>>& resultTasks, PLError* error);

    /// The minutes of an RFC 5545 duration: weeks and days in the project's working minutes per week and
    /// day, hours, minutes and seconds (rounded to whole minutes). 0 for text that is not a duration.
    PLDuration durationFromICalString(const QString& text) const;

    void iCalParserDidStartElement(PLiCalFileParser& parser, const QString& name) override;
    void iCalParserDidEndElement(PLiCalFileParser& parser, const QString& name) override;
    void iCalParserFoundCharacters(PLiCalFileParser& parser, const QString& value) override;

private:
    using Line = PLICalPropertyKind;

    void beginEvent();
    void endEvent();
    /// A DTSTART or DTEND value in the user's wall-clock time; PLNoDate when it does not read.
    PLDateTime readDateTime(PLiCalFileParser& parser, const QString& value, bool end);
    QTimeZone zoneNamed(const QString& identifier);
    void setRuleString(PLiCalFileParser& parser, const QString& text);
    bool expandRules(QString* errorMessage);

    PLProject* m_project;
    Line m_line = Line::Other;
    bool m_inEvent = false;
    bool m_hadStart = false;
    bool m_hadFinish = false;
    QList<std::shared_ptr<PLTask>> m_tasks;
    QList<std::shared_ptr<PLICalRule>> m_rules;
    /// The rules of the event being read; kept only when its task is.
    QList<std::shared_ptr<PLICalRule>> m_eventRules;
    PLDateTime m_projectStart = PLDistantFutureDateTime;
    PLDateTime m_projectFinish = 0;
    std::shared_ptr<PLTask> m_currentTask;
    QHash<QString, QTimeZone> m_zones;
};
