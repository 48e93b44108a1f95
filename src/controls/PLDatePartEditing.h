#pragma once

#include "foundation/PLDateTime.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

/// A range of characters of a text: location and length, as the text system's ranges.
struct PLTextRange
{
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool operator==(const PLTextRange&) const = default;
};

void PrintTo(const PLTextRange& range, std::ostream* os);

/// Part-wise date editing as pure functions: how a date pattern and the text of a date field split into
/// parts, and how the arrow keys step a part. A part is a maximal run of characters that are neither
/// punctuation nor white space; runs of several separators part two parts like one.
namespace PLDatePartEditing {

/// Whether a character separates two parts.
bool isSeparator(QChar c);

/// The ranges of the parts of a text, in reading order.
QList<PLTextRange> partRanges(const QString& text);

/// The parts of a pattern ("dd.MM.yyyy HH:mm" gives dd, MM, yyyy, HH and mm); none for a pattern that is empty
/// or all white space.
QStringList partsOfPattern(const QString& pattern);

/// The part of `text` at a caret location, and its index. The part that contains the location or ends exactly
/// at it wins; a location inside a run of separators belongs to the next part; a location beyond the last
/// part gives the last part. An empty text answers (0, 0) and index 0.
PLTextRange partRangeForLocation(qsizetype location, qsizetype* partIndex, const QString& text);

/// Part `index` of `text`; beyond the last part, the range after the last run of separators (the last part,
/// or an empty range at the end). An empty text answers (0, 0).
PLTextRange partRangeForIndex(qsizetype index, const QString& text);

/// The calendar unit that an arrow key steps in a part.
enum class StepUnit { None, Era, Year, Quarter, Month, WeekOfYear, WeekOfMonth, Day, Hour, Minute, Second };

struct Step
{
    StepUnit unit = StepUnit::None;
    int amount = 0;
};

/// The step of a pattern part for the direction +1 (up) or -1 (down): the first of the letters G, y, qQ,
/// MLI, w, W, dD, F, Eec, a, hHKk, m, s that the part contains decides; "a" moves 12 hours, "F" nothing.
Step stepForPatternPart(const QString& patternPart, int direction);

/// The date moved by a step in the Gregorian calendar in UTC: units carry into the higher ones, a month or a
/// year keeps the day inside the new month (31 January + 1 month is the last day of February). An era
/// step and an invalid date change nothing.
QDateTime stepDate(const QDateTime& date, Step step);

} // namespace PLDatePartEditing

/// The typing run of a part-wise date formatter: while it is open, a digit typed into the same part shifts
/// in from the right; it closes 0.8 seconds after the last accepted keystroke. The clock is injectable so that
/// the pause can be tested without waiting.
class PLDateTypingRun
{
public:
    /// Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;
    static constexpr qint64 kTypingInterval = 800;

    /// A run on the steady clock of the process.
    PLDateTypingRun();
    void setClock(Clock clock);

    /// Whether a run is open (and has not run out).
    bool inTyping() const;
    /// The part of the open run; -1 when none.
    qsizetype typingIndex() const;
    /// Opens (or restarts) the run for a part; the 0.8 s begin again.
    void open(qsizetype partIndex);
    /// Ends the run (the timer's work).
    void close();

private:
    Clock m_clock;
    qsizetype m_typingIndex = -1;
    qint64 m_deadline = 0;
};
