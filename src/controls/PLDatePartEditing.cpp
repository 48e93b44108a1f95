/*
 * Splits date texts and patterns into parts, turns a pattern part into a calendar step and applies
 * that step to a date. Texts and patterns go through the same splitting, so part n of a text can
 * be matched with part n of its pattern. The typing run at the end keeps only a part index and a
 * deadline, and compares the deadline with its clock whenever it is asked.
 */
#include "controls/PLDatePartEditing.h"

#include <QElapsedTimer>

#include <ostream>

void PrintTo(const PLTextRange& range, std::ostream* os)
{
    *os << "{" << range.location << ", " << range.length << "}";
}

namespace PLDatePartEditing {

bool isSeparator(QChar c)
{
    // Full stop, slash, hyphen and colon are punctuation; a plus sign is a symbol in Unicode and
    // stays inside a part.
    return c.isPunct() || c.isSpace();
}

QList<PLTextRange> partRanges(const QString& text)
{
    QList<PLTextRange> parts;
    const qsizetype n = text.size();
    // "31.12. 2024" gives (0, 2), (3, 2) and (7, 4): the full stop and space together part only
    // once.
    for (qsizetype i = 0; i < n;) {
        if (isSeparator(text.at(i))) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && !isSeparator(text.at(j)))
            ++j;
        parts.append({ i, j - i });
        i = j;
    }
    return parts;
}

QStringList partsOfPattern(const QString& pattern)
{
    QStringList parts;
    for (const PLTextRange& range : partRanges(pattern))
        parts.append(pattern.mid(range.location, range.length));
    return parts;
}

PLTextRange partRangeForLocation(qsizetype location, qsizetype* partIndex, const QString& text)
{
    const QList<PLTextRange> parts = partRanges(text);
    qsizetype index = 0;
    // The part holding the caret or ending right before it; a caret in the separators before a part goes to
    // that part; beyond the last part, the last part.
    while (index + 1 < parts.size() && location > parts.at(index).end())
        ++index;
    if (partIndex)
        *partIndex = index;
    if (parts.isEmpty())
        return { text.size(), 0 };
    return parts.at(index);
}

PLTextRange partRangeForIndex(qsizetype index, const QString& text)
{
    const QList<PLTextRange> parts = partRanges(text);
    if (index >= 0 && index < parts.size())
        return parts.at(index);
    // Beyond the last part: the last part when the text ends with it, else an empty range at the end.
    if (!parts.isEmpty() && parts.last().end() == text.size())
        return parts.last();
    return { text.size(), 0 };
}

Step stepForPatternPart(const QString& patternPart, int direction)
{
    struct Row
    {
        const char* letters;
        StepUnit unit;
        int amount;
    };
    // The order of the rows decides when a part holds several letters: "a" precedes the hour
    // letters, so "ha" moves 12 hours. Case matters, as M is the month and m the minute.
    static const Row rows[] = {
        { "G", StepUnit::Era, 1 },
        { "y", StepUnit::Year, 1 },
        { "qQ", StepUnit::Quarter, 1 },
        { "MLI", StepUnit::Month, 1 },
        { "w", StepUnit::WeekOfYear, 1 },
        { "W", StepUnit::WeekOfMonth, 1 },
        { "dD", StepUnit::Day, 1 },
        { "F", StepUnit::None, 0 },
        { "Eec", StepUnit::Day, 1 },
        { "a", StepUnit::Hour, 12 },
        { "hHKk", StepUnit::Hour, 1 },
        { "m", StepUnit::Minute, 1 },
        { "s", StepUnit::Second, 1 },
    };
    for (const Row& row : rows) {
        for (const char* letter = row.letters; *letter; ++letter) {
            if (patternPart.contains(QLatin1Char(*letter)))
                return { row.unit, row.amount * (direction < 0 ? -1 : 1) };
        }
    }
    return {};
}

QDateTime stepDate(const QDateTime& date, Step step)
{
    if (!date.isValid())
        return date;
    // Stepping in UTC keeps local clock changes out of the sums. The result is in UTC even when
    // the step changes nothing.
    const QDateTime utc = date.toUTC();
    switch (step.unit) {
    case StepUnit::Year:
        return utc.addYears(step.amount);
    case StepUnit::Quarter:
        return utc.addMonths(3 * step.amount);
    case StepUnit::Month:
        return utc.addMonths(step.amount);
    case StepUnit::WeekOfYear:
    case StepUnit::WeekOfMonth:
        return utc.addDays(7 * qint64(step.amount));
    case StepUnit::Day:
        return utc.addDays(step.amount);
    case StepUnit::Hour:
        return utc.addSecs(3600 * qint64(step.amount));
    case StepUnit::Minute:
        return utc.addSecs(60 * qint64(step.amount));
    case StepUnit::Second:
        return utc.addSecs(step.amount);
    case StepUnit::Era:
    case StepUnit::None:
        break;
    }
    return utc;
}

} // namespace PLDatePartEditing

PLDateTypingRun::PLDateTypingRun()
{
    setClock({});
}

void PLDateTypingRun::setClock(Clock clock)
{
    // An empty clock selects the default one, whose static timer is shared by all runs that use
    // it. Deadlines are readings of the current clock, so the clock should be changed only while
    // no run is open.
    if (!clock) {
        clock = [] {
            static QElapsedTimer timer;
            if (!timer.isValid())
                timer.start();
            return timer.elapsed();
        };
    }
    m_clock = std::move(clock);
}

bool PLDateTypingRun::inTyping() const
{
    // A run opened at 1000 is open at 1799 and over at 1800. Nothing resets the index when time
    // runs out, so callers must ask here or through typingIndex.
    return m_typingIndex >= 0 && m_clock() < m_deadline;
}

qsizetype PLDateTypingRun::typingIndex() const
{
    return inTyping() ? m_typingIndex : -1;
}

void PLDateTypingRun::open(qsizetype partIndex)
{
    m_typingIndex = partIndex;
    m_deadline = m_clock() + kTypingInterval;
}

void PLDateTypingRun::close()
{
    m_typingIndex = -1;
    m_deadline = 0;
}
