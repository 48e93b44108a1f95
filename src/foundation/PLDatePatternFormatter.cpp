/*
 * Turns a date pattern into a list of tokens once, then writes dates by walking that list. The
 * constructor splits the pattern into literal texts and runs of one field letter; format() copies
 * the literals and hands the fields to appendField(), which picks number or name by the run's
 * length. Names come from the locale dictionary, with the English tables here filling gaps.
 * Formatting leaves the tokens unchanged, so one formatter serves many dates, and parse() reads
 * the same list.
 */
#include "foundation/PLDatePatternFormatter.h"

#include "foundation/PLLocaleDictionary.h"

#include <algorithm>

namespace {

// ASCII letters only, so a letter of another script, as in "yyyy年", stays literal text.
bool isFieldLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Zero-pads to at least `width` digits and never cuts a longer number. The sign is not counted in
// the width: -5 at width 4 gives "-0005".
QString padded(int64_t value, int width)
{
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -value : value);
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), u'0'));
    return negative ? QStringLiteral("-") + digits : digits;
}

// English names where a dictionary has none (a locale without data, a dictionary read from a file).
QString nameAt(const QStringList& names, int64_t index, const char* const* fallback, int64_t count)
{
    // `count` is the length of the fallback table, so this check also guards the array access
    // below.
    if (index < 0 || index >= count)
        return {};
    // Decided entry by entry: a list that is short or has a blank entry still supplies its other
    // names.
    if (index < names.size() && !names.at(index).isEmpty())
        return names.at(index);
    return QString::fromLatin1(fallback[index]);
}

const char* const monthNames[] = { "January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December" };
const char* const shortMonthNames[]
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
// Sunday comes first, to match the index from weekdayOfDateTime(); the dictionary's weekday lists
// are read with the same index.
const char* const weekdayNames[] = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
const char* const shortWeekdayNames[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
const char* const narrowWeekdayNames[] = { "S", "M", "T", "W", "T", "F", "S" };
const char* const quarterNames[] = { "1st quarter", "2nd quarter", "3rd quarter", "4th quarter" };
const char* const shortQuarterNames[] = { "Q1", "Q2", "Q3", "Q4" };

} // namespace

PLDatePatternFormatter::PLDatePatternFormatter(const QString& pattern)
    : m_pattern(pattern)
{
    // Runs of one letter are fields; text between single quotes is literal and '' is a quote.
    QString literal;
    // Ends the literal collected so far. Quoted text, escaped quotes and plain separators gather
    // in one token until a field begins: "'Week' w" gives the literal "Week " and then the field
    // w.
    auto flush = [this, &literal] {
        if (!literal.isEmpty())
            m_tokens.append(Token { QChar(), 0, literal });
        literal.clear();
    };
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            if (i + 1 < n && pattern.at(i + 1) == u'\'') {
                literal.append(u'\'');
                i += 2;
                continue;
            }
            // Inside quotes letters are text. A quote that is never closed makes the rest of the
            // pattern literal.
            ++i;
            while (i < n) {
                if (pattern.at(i) == u'\'') {
                    if (i + 1 < n && pattern.at(i + 1) == u'\'') {
                        literal.append(u'\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal.append(pattern.at(i++));
            }
            continue;
        }
        if (isFieldLetter(c)) {
            flush();
            qsizetype j = i;
            while (j < n && pattern.at(j) == c)
                ++j;
            // The cap bounds the padding a very long run can ask for; the whole run is still
            // consumed, because i moves on to j.
            m_tokens.append(Token { c, int(std::min<qsizetype>(j - i, 64)), QString() });
            i = j;
            continue;
        }
        literal.append(c);
        ++i;
    }
    flush();
}

QString PLDatePatternFormatter::datePartOfPattern(const QString& pattern)
{
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A doubled quote toggles twice and leaves the state as it was, so hour letters inside
        // quoted text do not end the date part.
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && QStringView(u"hHkK").contains(c)) {
            QString date = pattern.left(i);
            // A quote counts as punctuation too, so it has to stop the trimming: "yyyy'.' HH"
            // gives "yyyy'.'" with its closing quote intact.
            while (!date.isEmpty() && date.back() != u'\'' && (date.back().isSpace() || date.back().isPunct()))
                date.chop(1);
            return date;
        }
    }
    return pattern;
}

QString PLDatePatternFormatter::monthName(const PLLocaleDictionary& locale, int64_t month, bool isShort)
{
    // The tables count from 0, and a month outside 1 to 12 gives an empty string. parse() matches
    // month names through this method, so it accepts the same English fallbacks that formatting
    // writes.
    return isShort ? nameAt(locale.shortMonthNameArray(), month - 1, shortMonthNames, 12)
                   : nameAt(locale.monthNameArray(), month - 1, monthNames, 12);
}

QString PLDatePatternFormatter::format(PLDateTime date, const QString& pattern, const PLLocaleDictionary& locale)
{
    return PLDatePatternFormatter(pattern).format(date, locale);
}

QString PLDatePatternFormatter::format(PLDateTime date, const PLLocaleDictionary& locale) const
{
    // Both markers must stop here, since the calendar arithmetic in appendField() would turn the
    // far-future one into an ordinary date.
    if (isNoDate(date) || date == PLDistantFutureDateTime)
        return {};
    QString out;
    for (const Token& token : m_tokens) {
        if (token.letter.isNull())
            out.append(token.text);
        else
            appendField(out, token, date, locale);
    }
    return out;
}

void PLDatePatternFormatter::appendField(
    QString& out, const Token& token, PLDateTime date, const PLLocaleDictionary& locale) const
{
    const int count = token.count;
    int64_t year = 0, month = 0, day = 0;
    yearMonthDayFromDateTime(date, &year, &month, &day);
    const int64_t weekday = weekdayOfDateTime(date);
    const int64_t hour = hourOfDay(date);
    const int64_t minute = minuteOfDay(date) % 60;
    // Width 4 is the full name, 5 the narrow one, and other widths the short one.
    auto weekdayName = [&](int width) {
        if (width == 4)
            return nameAt(locale.weekDayNameArray(), weekday, weekdayNames, 7);
        if (width == 5)
            return nameAt(locale.veryShortWeekDayNameArray(), weekday, narrowWeekdayNames, 7);
        return nameAt(locale.shortWeekDayNameArray(), weekday, shortWeekdayNames, 7);
    };
    switch (token.letter.unicode()) {
    case u'G':
        out.append(year > 0 ? QStringLiteral("AD") : QStringLiteral("BC"));
        break;
    case u'y':
    case u'Y':
    case u'u':
        // The second remainder keeps two-digit years non-negative: 2025 gives 25, and year -1
        // gives 99.
        out.append(count == 2 ? padded(((year % 100) + 100) % 100, 2) : padded(year, count));
        break;
    case u'Q':
    case u'q': {
        // Counts from 0 for the name tables: May gives (5 - 1) / 3 = 1, the second quarter,
        // written as 2 in the numeric form.
        const int64_t quarter = (month - 1) / 3;
        if (count >= 4)
            out.append(nameAt(locale.quarterNameArray(), quarter, quarterNames, 4));
        else if (count == 3)
            out.append(nameAt(locale.shortQuarterNameArray(), quarter, shortQuarterNames, 4));
        else
            out.append(padded(quarter + 1, count));
        break;
    }
    case u'M':
    case u'L':
        // The narrow form is the first letter of the full name, so January, June and July all read
        // "J" in English.
        if (count == 5)
            out.append(nameAt(locale.monthNameArray(), month - 1, monthNames, 12).left(1));
        else if (count == 4)
            out.append(nameAt(locale.monthNameArray(), month - 1, monthNames, 12));
        else if (count == 3)
            out.append(nameAt(locale.shortMonthNameArray(), month - 1, shortMonthNames, 12));
        else
            out.append(padded(month, count));
        break;
    case u'w':
        // Days around New Year may belong to a week of the neighbouring year: with Monday weeks
        // and the four-day rule, 1 January 2021 is in week 53.
        out.append(padded(weekOfYearForFirstWeekday(date, locale.weekStartDay(), locale.firstWeekStart()), count));
        break;
    case u'W':
        // Needs only the first weekday: a partial week at the start of the month is week 1
        // whatever the first-week rule.
        out.append(padded(weekOfMonthForFirstWeekday(date, locale.weekStartDay()), count));
        break;
    case u'd':
        out.append(padded(day, count));
        break;
    case u'D':
        out.append(padded(dayOfYear(date), count));
        break;
    case u'E':
        out.append(weekdayName(count <= 3 ? 3 : count == 6 ? 3 : count));
        break;
    case u'e':
    case u'c':
        // Position within the locale's week, from 1 to 7. When weeks start on Monday (1), Sunday
        // (0) gives -1, which wraps to 6 and is written as 7.
        if (count <= 2)
            out.append(padded(((weekday - int64_t(locale.weekStartDay())) % 7 + 7) % 7 + 1, count));
        else
            out.append(weekdayName(count == 6 ? 3 : count));
        break;
    case u'a':
    case u'b':
    case u'B': {
        // Midnight counts as AM and noon as PM. An empty designation falls back to English, as it
        // does in parse().
        const QString& designation = hour < 12 ? locale.amDesignation() : locale.pmDesignation();
        out.append(!designation.isEmpty() ? designation : hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
        break;
    }
    case u'h':
        // The 12-hour clock without a zero: hours 0 and 12 both give 12, and 13 gives 1. parse()
        // turns the 12 back into 0 before it applies the designation.
        out.append(padded(hour % 12 == 0 ? 12 : hour % 12, count));
        break;
    case u'H':
        out.append(padded(hour, count));
        break;
    case u'K':
        // The 12-hour clock from 0 to 11, so noon is written as 0.
        out.append(padded(hour % 12, count));
        break;
    case u'k':
        // The day's hours run from 1 to 24 here, so midnight is written as 24.
        out.append(padded(hour == 0 ? 24 : hour, count));
        break;
    case u'm':
        out.append(padded(minute, count));
        break;
    case u's':
    case u'S':
        // Dates are whole minutes.
        out.append(QString(std::max(count, 1), u'0'));
        break;
    case u'z':
    case u'v':
    case u'V':
    case u'O':
        // Dates carry no time zone, so the zone fields are fixed texts for UTC, whatever their
        // length.
        out.append(QStringLiteral("GMT"));
        break;
    case u'Z':
    case u'x':
        out.append(QStringLiteral("+0000"));
        break;
    case u'X':
        out.append(QStringLiteral("Z"));
        break;
    default:
        break;
    }
}
