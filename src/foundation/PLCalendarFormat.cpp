/*
 * Turns minute-based date values into text through percent-style format strings, and converts
 * quoted letter patterns such as "dd.MM.yyyy" into that format language. Formatting first splits
 * the date into plain number fields, then walks the format once, appending to a single output
 * string. Names, am/pm marks and the nested date and time formats come from a locale dictionary,
 * either the caller's or the shared one. Pattern conversion is a separate earlier step: its result
 * has to go through the formatter before it shows a date.
 */
#include "foundation/PLCalendarFormat.h"

#include "foundation/PLLocaleDictionary.h"

namespace {

// Date parts computed once per call and shared by all nested expansions. There is no seconds field
// because the time is taken in whole minutes.
struct FormatFields
{
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    int64_t hour = 0;
    int64_t minute = 0;
    // Indexes the weekday name lists directly, whereas month counts from 1 and is reduced by one
    // before its lookup.
    int64_t weekday = 0;
    int64_t dayOfYear = 0;
};

// Collects digits from the lowest up, then writes them in reverse after the padding. Width counts
// digits without the sign, so 7 at width 3 gives "007" and -5 at width 2 gives "-05". Longer
// numbers are never cut.
void appendNumber(QString& out, int64_t value, int width)
{
    char digits[24];
    int count = 0;
    // Negating in unsigned arithmetic keeps the smallest int64_t value from overflowing.
    uint64_t rest = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    do {
        digits[count++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        out.append(u'-');
    for (int i = count; i < width; ++i)
        out.append(u'0');
    while (count > 0)
        out.append(QLatin1Char(digits[--count]));
}

// A name list that is too short, or an index outside it, yields the fallback number instead of an
// out-of-range access.
void appendName(QString& out, const QStringList& names, int64_t index, int64_t fallback, int fallbackWidth)
{
    if (index >= 0 && index < names.size())
        out.append(names.at(index));
    else
        appendNumber(out, fallback, fallbackWidth);
}

// Nested formats (%x in a pattern) cannot recurse past this depth.
constexpr int maxExpansionDepth = 4;

void expandCalendarFormat(
    QString& out, QStringView format, const FormatFields& fields, const PLLocaleDictionary& dictionary, int depth)
{
    // A dictionary format that contains its own specifier would otherwise recurse forever. The top
    // call runs at depth 0, so text nested deeper than level 4 is simply left out.
    if (depth > maxExpansionDepth)
        return;
    const qsizetype length = format.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = format[i];
        if (c != u'%') {
            out.append(c);
            continue;
        }
        // A lone percent sign at the end of the format produces nothing.
        if (++i >= length)
            return;
        // A "1" after the percent sign drops the leading zero, but only for H, I, m and S: at 8
        // o'clock "%1H" gives "8" and "%H" gives "08". The other specifiers ignore it.
        bool noLeadingZero = false;
        if (format[i] == u'1') {
            noLeadingZero = true;
            if (++i >= length)
                return;
        }
        const int numberWidth = noLeadingZero ? 1 : 2;
        // Keeps the year within four digits, so 12024 prints as 9999 and its %y as 99.
        const int64_t clampedYear = std::clamp<int64_t>(fields.year, 0, 9999);
        switch (format[i].unicode()) {
        case 'Y':
            appendNumber(out, clampedYear, 4);
            break;
        case 'y':
            appendNumber(out, clampedYear % 100, 2);
            break;
        case 'M':
            appendNumber(out, fields.month, 2);
            break;
        case 'd':
        case 'e':
            appendNumber(out, fields.day, 2);
            break;
        case 'j':
            appendNumber(out, fields.dayOfYear, 3);
            break;
        case 'H':
            appendNumber(out, fields.hour, numberWidth);
            break;
        case 'I':
            appendNumber(out, fields.hour == 12 ? 12 : fields.hour % 12, numberWidth);
            break;
        case 'm':
            appendNumber(out, fields.minute, numberWidth);
            break;
        case 'S':
            appendNumber(out, 0, numberWidth);
            break;
        case 'F':
            out.append(QLatin1String("000"));
            break;
        case 'p': {
            const QString& designation = fields.hour >= 12 ? dictionary.pmDesignation() : dictionary.amDesignation();
            if (!designation.isEmpty())
                out.append(designation);
            else
                out.append(fields.hour >= 12 ? QLatin1String("pm") : QLatin1String("am"));
            break;
        }
        case 'a':
            appendName(out, dictionary.shortWeekDayNameArray(), fields.weekday, fields.weekday, 1);
            break;
        case 'A':
            appendName(out, dictionary.weekDayNameArray(), fields.weekday, fields.weekday, 1);
            break;
        case 'b':
            appendName(out, dictionary.shortMonthNameArray(), fields.month - 1, fields.month, 2);
            break;
        case 'B':
            appendName(out, dictionary.monthNameArray(), fields.month - 1, fields.month, 2);
            break;
        case 'w':
            appendNumber(out, fields.weekday, 1);
            break;
        case 'x':
            expandCalendarFormat(out, dictionary.shortDateCalendarFormat(), fields, dictionary, depth + 1);
            break;
        case 'X':
            expandCalendarFormat(out, dictionary.timeCalendarFormat(), fields, dictionary, depth + 1);
            break;
        case 'c':
            expandCalendarFormat(out, u"%X %x", fields, dictionary, depth + 1);
            break;
        case 'r':
            expandCalendarFormat(out, u"%I:%m:%S %p", fields, dictionary, depth + 1);
            break;
        case 'R':
            expandCalendarFormat(out, u"%H:%m", fields, dictionary, depth + 1);
            break;
        case '%':
            out.append(u'%');
            break;
        // Unknown specifiers vanish from the output together with their percent sign.
        default:
            break;
        }
    }
}

} // namespace

QString stringFromDateTime(PLDateTime t, const QString& format, const PLLocaleDictionary* dictionary)
{
    if (t == PLNoDate || t == PLDistantFutureDateTime)
        return {};
    // Declared outside the block so that the shared dictionary stays alive while the raw pointer
    // is used below.
    std::shared_ptr<const PLLocaleDictionary> shared;
    if (!dictionary) {
        shared = sharedLocaleDictionary();
        dictionary = shared.get();
    }
    // A null format selects the dictionary's short date format, while an empty but non-null one
    // gives an empty result.
    const QString& effectiveFormat = format.isNull() ? dictionary->shortDateCalendarFormat() : format;
    if (effectiveFormat.isEmpty())
        return {};

    FormatFields fields;
    yearMonthDayFromDateTime(t, &fields.year, &fields.month, &fields.day);
    const int64_t minutes = minuteOfDay(t);
    fields.hour = minutes / 60;
    fields.minute = minutes % 60;
    fields.weekday = weekdayOfDateTime(t);
    fields.dayOfYear = dayOfYear(t);

    QString out;
    out.reserve(effectiveFormat.size() + 16);
    expandCalendarFormat(out, effectiveFormat, fields, *dictionary, 0);
    return out;
}

namespace {

// Maps a run of one repeated letter to a specifier; the run length picks the variant, so "MM"
// becomes %M, "MMM" %b and "MMMM" %B. Letters without a counterpart return an empty string and so
// disappear from the format.
QString specifierForPatternRun(QChar letter, qsizetype count)
{
    switch (letter.unicode()) {
    case 'y':
    case 'Y':
    case 'u':
        return count == 2 ? QStringLiteral("%y") : QStringLiteral("%Y");
    case 'M':
    case 'L':
        return count <= 2 ? QStringLiteral("%M") : count == 3 ? QStringLiteral("%b") : QStringLiteral("%B");
    case 'd':
        return QStringLiteral("%d");
    case 'D':
        return QStringLiteral("%j");
    case 'H':
    case 'k':
        return count == 1 ? QStringLiteral("%1H") : QStringLiteral("%H");
    case 'h':
    case 'K':
        return count == 1 ? QStringLiteral("%1I") : QStringLiteral("%I");
    case 'm':
        return count == 1 ? QStringLiteral("%1m") : QStringLiteral("%m");
    case 's':
        return count == 1 ? QStringLiteral("%1S") : QStringLiteral("%S");
    case 'S':
        return QStringLiteral("%F");
    case 'a':
    case 'b':
    case 'B':
        return QStringLiteral("%p");
    case 'E':
    case 'c':
    case 'e':
        return count <= 3 ? QStringLiteral("%a") : QStringLiteral("%A");
    default:
        return {};
    }
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Doubles a percent sign so that the formatter later prints it instead of reading a specifier.
void appendLiteral(QString& out, QChar c)
{
    if (c == u'%')
        out.append(QLatin1String("%%"));
    else
        out.append(c);
}

} // namespace

// Copies quoted text and punctuation as literals and replaces each run of equal letters. For
// example, "d.M.yyyy 'o''clock' H:mm" becomes "%d.%M.%Y o'clock %1H:%m".
QString calendarFormatFromDatePattern(const QString& pattern)
{
    QString format;
    const qsizetype length = pattern.size();
    for (qsizetype i = 0; i < length;) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // '' is a quote; 'text' is literal text with '' for a quote inside it.
            if (i + 1 < length && pattern[i + 1] == u'\'') {
                format.append(u'\'');
                i += 2;
                continue;
            }
            for (++i; i < length; ++i) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < length && pattern[i + 1] == u'\'') {
                        format.append(u'\'');
                        ++i;
                        continue;
                    }
                    break;
                }
                appendLiteral(format, pattern[i]);
            }
            // Steps past the closing quote. If the quote was never closed, the index is already at
            // the end and the outer loop stops, with the rest taken as literal text.
            ++i;
            continue;
        }
        if (isAsciiLetter(c)) {
            qsizetype end = i;
            while (end < length && pattern[end] == c)
                ++end;
            format.append(specifierForPatternRun(c, end - i));
            i = end;
            continue;
        }
        appendLiteral(format, c);
        ++i;
    }
    return format;
}

// Uses a fixed field order, with only the weekday name coming from the shared dictionary. Seconds
// always show as 00, and the no-date and distant-future values give an empty string.
QString displayStringFromDateTime(PLDateTime t)
{
    return stringFromDateTime(t, QStringLiteral("%a %d-%M-%Y %H:%m:%S"));
}
