#pragma once

#include "foundation/PLDateTime.h"

#include <QString>
#include <QStringView>

#include <optional>

class PLLocaleDictionary;

// Calendar formats: literal characters and %-specifiers. The letters are the program's own: %M is the
// month and %m the minute. %Y %y %M %d %e %j %H %I %m %S %F %p %a %A %b %B %w %x %X %c %r %R %%, and
// %1H %1I %1m %1S for numbers without a leading zero.

/// The text of t in a calendar format. A null dictionary means the shared one, a null format its short
/// date format. PLNoDate and INT64_MAX give the empty text.
QString stringFromDateTime(
    PLDateTime t, const QString& format = QString(), const PLLocaleDictionary* dictionary = nullptr);

/// Reads a date and time written in a calendar format; PLNoDate when the text is empty, a field is out of
/// range, a month name does not match or the format holds a specifier the reader does not accept.
/// A null dictionary means the shared one, a null format its short date format.
PLDateTime dateTimeFromString(
    const QString& text, const QString& format = QString(), const PLLocaleDictionary* dictionary = nullptr);

/// dateTimeFromString, but a text that has another character where the format has a literal gives no date
/// ("2025-13-45" is no "%d.%M.%Y"), rather than skipping it; a text may still end early (a date without its
/// time). For text from outside (imported, pasted), which must never become another date than it names.
PLDateTime exactDateTimeFromString(
    const QString& text, const QString& format = QString(), const PLLocaleDictionary* dictionary = nullptr);

/// Reads a date, or a date and time, in the extended form of ISO 8601: "2025-03-31", "2025-03-31T09:30" or
/// "2025-03-31 09:30", seconds allowed and dropped, blanks around it ignored. Four digits of year (1 to 5000) and
/// two of every other part: a text that reads one way in every date order. PLNoDate for any other text, also a day
/// the calendar lacks (2025-02-30), a zone ("Z", "+01:00") or a fraction. hasTime, when given, says whether the
/// text names a time of day.
PLDateTime isoDateTimeFromString(const QString& text, bool* hasTime = nullptr);

/// The parts of a date in the extended form of ISO 8601, as written: nothing unless the text is
/// "YYYY-MM-DD", "YYYY-MM-DDThh:mm" or "YYYY-MM-DDThh:mm:ss" (a space for the T), ASCII digits throughout.
/// `minutes` is the date and time (the seconds dropped), PLNoDate for a year, month, day, hour or minute out of
/// range.
struct PLISODateParts
{
    PLDateTime minutes = PLNoDate;
    int64_t second = 0;
    /// The time's parts, and the seconds' (their separator from the date, a T or a space).
    QChar timeSeparator;
    bool hasTime = false, hasSeconds = false;
};
std::optional<PLISODateParts> isoDateParts(QStringView text);

/// Reads a clock time ("08:30:00") and answers its minute of the day, -1 for an empty text. A null format
/// means "%H:%m:%S". The value is not range checked: "25:99" answers 1599, so callers that index by minute
/// clamp it to 0..1440. A format with a specifier other than H, I, m, S, p and % is a programming error: a
/// soft assertion, and -1.
int64_t strictDateTimeFromString(
    const QString& text, const QString& format = QString(), const PLLocaleDictionary* dictionary = nullptr);

/// A system date-formatter pattern ("dd.MM.yyyy", "h:mm a") as a calendar format ("%d.%M.%Y", "%1I:%m %p").
/// Quoted text and other characters stay literal; letters without a calendar-format counterpart are dropped.
QString calendarFormatFromDatePattern(const QString& pattern);

/// "Sat 01-03-2025 08:00:00" style text for logs and diagnostics.
QString displayStringFromDateTime(PLDateTime t);
