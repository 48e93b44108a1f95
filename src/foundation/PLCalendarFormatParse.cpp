/*
 * Reads dates and clock times by walking a format and a text side by side. The two locale date
 * readers share parsedDateTime, which expands composed specifiers, lets readSpecifier move a
 * TextCursor and fill a ParsedFields, and leaves the range checks to composeParsedDate at the end.
 * The clock reader uses the same cursor in a loop of its own and does no range check. The ISO
 * reader needs neither format nor dictionary and tests fixed positions instead. Failure is
 * PLNoDate for dates, -1 for clock times and an empty optional for ISO parts.
 */
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLLocaleDictionary.h"
#include "platform/PLAssert.h"
#include "platform/PLLog.h"

namespace {

// Reads the text against a format one field at a time; the position only moves forward.
class TextCursor
{
public:
    explicit TextCursor(const QString& text)
        : m_text(text)
    { }

    bool atEnd() const { return m_position >= m_text.size(); }
    // Past the end this is the null character, which is no digit, letter or space, so the readers
    // below simply stop there.
    QChar current() const { return atEnd() ? QChar() : m_text[m_position]; }
    void advance(qsizetype count = 1) { m_position = std::min(m_position + count, m_text.size()); }
    QStringView rest() const { return QStringView(m_text).mid(m_position); }

    /// Up to maxDigits decimal digits, after at most one white-space character; 0 when there is none.
    int64_t readNumber(int maxDigits)
    {
        // One blank only: " 8" reads as 8, while two blanks before the digit give 0 and leave the
        // cursor on the second blank.
        if (!atEnd() && current().isSpace())
            advance();
        int64_t value = 0;
        for (int i = 0; i < maxDigits && !atEnd(); ++i) {
            // digitValue also takes the decimal digits of other scripts, unlike isoDateParts,
            // which insists on ASCII.
            const int digit = current().digitValue();
            if (digit < 0)
                break;
            value = value * 10 + digit;
            advance();
        }
        return value;
    }

    // A blank in the format matches any run of blanks, an empty one too. With commas allowed, "%d
    // %B" reads "31, March": the number, then ", " skipped here, then the name.
    void skipWhitespace(bool alsoCommas)
    {
        while (!atEnd() && (current().isSpace() || (alsoCommas && current() == u',')))
            advance();
    }

    /// The run of letters at the position, consumed.
    QStringView readLetters()
    {
        const qsizetype start = m_position;
        while (!atEnd() && current().isLetter())
            advance();
        return QStringView(m_text).mid(start, m_position - start);
    }

    /// The run up to the next white space, consumed.
    QStringView readWord()
    {
        const qsizetype start = m_position;
        while (!atEnd() && !current().isSpace())
            advance();
        return QStringView(m_text).mid(start, m_position - start);
    }

    /// Consumes designation when the text continues with it, ignoring case.
    bool consumePrefix(const QString& designation)
    {
        // Every text starts with the empty string, so an empty designation must be refused or it
        // would match everywhere.
        if (designation.isEmpty() || !rest().startsWith(designation, Qt::CaseInsensitive))
            return false;
        advance(designation.size());
        return true;
    }

    /// Index of the longest of names the text continues with (ignoring case), consumed; otherwise -1 and
    /// the run of letters at the position is consumed.
    qsizetype readName(const QStringList& names)
    {
        // The longest match wins because one name may begin another: with "Ma" and "Mai" in the
        // list, stopping at the first would leave an "i" for the next field.
        qsizetype best = -1;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString& name = names.at(i);
            if (!name.isEmpty() && rest().startsWith(name, Qt::CaseInsensitive)
                && (best < 0 || name.size() > names.at(best).size()))
                best = i;
        }
        // An unknown name is consumed too, so that the fields after it are still read from the
        // right place.
        if (best >= 0)
            advance(names.at(best).size());
        else
            readLetters();
        return best;
    }

    /// A literal the text has another character in place of (the text ending early is no mismatch).
    bool mismatched() const { return m_mismatched; }

    void expectLiteral(QChar expected, const QString& format)
    {
        // A wrong character is stepped over like the right one, so "31/03/2025" still reads under
        // "%d.%M.%Y". At the end of the text the advance does nothing.
        if (current() != expected) {
            // Once set, the flag stays set; only the exact reader asks for it.
            m_mismatched = m_mismatched || !atEnd();
            qCDebug(plLog, "Expected literal '%s' but got '%s' parsing'%s' using '%s'", qPrintable(QString(expected)),
                qPrintable(QString(current())), qPrintable(m_text), qPrintable(format));
        }
        advance();
    }

private:
    // A reference, not a copy: the string must outlive the cursor, so do not build one from a
    // temporary.
    const QString& m_text;
    qsizetype m_position = 0;
    bool m_mismatched = false;
};

// Replaces %x %X %c %r %R by the formats they stand for until none is left; a replacement may bring
// others (%c brings %X and %x). Bounded, so that a format that names itself cannot loop.
QString resolveComposedSpecifiers(QString format, const PLLocaleDictionary& dictionary)
{
    // The two fallbacks hold no composed specifiers themselves, so they add no further rounds.
    const QString date = dictionary.shortDateCalendarFormat().isEmpty() ? QStringLiteral("%y-%M-%d")
                                                                        : dictionary.shortDateCalendarFormat();
    const QString time
        = dictionary.timeCalendarFormat().isEmpty() ? QStringLiteral("%H-%m-%S") : dictionary.timeCalendarFormat();
    // "%c" takes three rounds: it becomes "%X %x", then the dictionary's two formats, and a last
    // round finds nothing to replace. Whatever is still composed after eight rounds is refused by
    // readSpecifier.
    for (int round = 0; round < 8; ++round) {
        QString resolved;
        bool replaced = false;
        for (qsizetype i = 0; i < format.size(); ++i) {
            // A lone % at the end is copied as it is; the reading loop stops when it meets it.
            if (format[i] != u'%' || i + 1 >= format.size()) {
                resolved.append(format[i]);
                continue;
            }
            const QChar letter = format[++i];
            switch (letter.unicode()) {
            case 'x':
                resolved.append(date);
                break;
            case 'X':
                resolved.append(time);
                break;
            case 'c':
                resolved.append(QLatin1String("%X %x"));
                break;
            case 'r':
                resolved.append(QLatin1String("%I:%m:%S %p"));
                break;
            case 'R':
                resolved.append(QLatin1String("%H:%m"));
                break;
            default:
                // Other pairs are copied whole, so the second half of "%%" cannot start a new
                // specifier and "%%x" stays a percent sign and an x. The continue skips the
                // replaced flag.
                resolved.append(u'%');
                resolved.append(letter);
                continue;
            }
            replaced = true;
        }
        format = std::move(resolved);
        if (!replaced)
            break;
    }
    return format;
}

// Hour of a 12-hour text: 12 AM is midnight, 12 PM noon, any other hour + 12 after noon.
int64_t twentyFourHour(int64_t hour, bool pm)
{
    // The range is left to the caller: composeParsedDate refuses hours above 12 beforehand, the
    // clock reader does not, so there 13 PM becomes 25.
    if (hour == 12)
        return pm ? 12 : 0;
    return pm ? hour + 12 : hour;
}

// The defaults serve fields the format does not name: a format with a time alone gives that time
// on 1 January of year 1. A field that is named but has no digits in the text becomes 0 instead,
// which is midnight for an hour but gets a day or month refused.
struct ParsedFields
{
    int64_t year = 1;
    int64_t month = 1;
    int64_t day = 1;
    int64_t dayOfYear = 0;
    int64_t hour = 0;
    int64_t minute = 0;
    bool twelveHour = false;
    bool pm = false;
    bool dayOfYearRead = false;
};

// Reads one specifier; false for a specifier the reader does not accept.
bool readSpecifier(QChar specifier, TextCursor& cursor, ParsedFields& fields, const PLLocaleDictionary& dictionary)
{
    // The result only says whether the specifier is known. Unreadable text shows up as a 0 in the
    // field and is judged later by composeParsedDate.
    switch (specifier.unicode()) {
    case 'Y':
        // The digit limit lets fields stand without separators: "20250331" under "%Y%M%d" splits
        // into 2025, 03 and 31.
        fields.year = cursor.readNumber(4);
        return true;
    case 'y': {
        const int64_t value = cursor.readNumber(2);
        // Two-digit years run from 1970 to 2069: 70 gives 1970, 69 gives 2069.
        fields.year = value >= 70 ? 1900 + value : 2000 + value;
        return true;
    }
    case 'M':
        fields.month = cursor.readNumber(2);
        return true;
    case 'd':
    case 'e':
        fields.day = cursor.readNumber(2);
        return true;
    case 'j':
        fields.dayOfYear = cursor.readNumber(3);
        fields.dayOfYearRead = true;
        return true;
    case 'H':
        fields.hour = cursor.readNumber(2);
        return true;
    case 'I':
        fields.hour = cursor.readNumber(2);
        fields.twelveHour = true;
        return true;
    case 'm':
        fields.minute = cursor.readNumber(2);
        return true;
    case 'S':
        // Dates count whole minutes, so seconds are consumed only to keep the cursor in step with
        // the format; %F is treated alike.
        cursor.readNumber(2);
        return true;
    case 'F':
        cursor.readNumber(3);
        return true;
    case 'p':
        // A text with neither designation loses its next word, up to a blank, and counts as before
        // noon.
        if (cursor.consumePrefix(dictionary.pmDesignation()))
            fields.pm = true;
        else if (!cursor.consumePrefix(dictionary.amDesignation()))
            fields.pm = cursor.readWord().compare(dictionary.pmDesignation(), Qt::CaseInsensitive) == 0
                && !dictionary.pmDesignation().isEmpty();
        return true;
    case 'a':
        // The weekday is consumed but not compared with the date, so "Mon" before 1 March 2025, a
        // Saturday, changes nothing.
        cursor.readName(dictionary.shortWeekDayNameArray());
        return true;
    case 'A':
        cursor.readName(dictionary.weekDayNameArray());
        return true;
    case 'b':
    case 'B': {
        const qsizetype index
            = cursor.readName(specifier == u'b' ? dictionary.shortMonthNameArray() : dictionary.monthNameArray());
        // The index counts from 0, so the third name gives month 3. An unknown name gives 0, which
        // composeParsedDate refuses unless a day of the year places the date.
        fields.month = index >= 0 ? index + 1 : 0;
        return true;
    }
    default:
        return false;
    }
}

PLDateTime composeParsedDate(ParsedFields fields)
{
    if (fields.twelveHour) {
        // Checked before the conversion, because 13 AM would otherwise pass as a valid 13 o'clock.
        if (fields.hour > 12)
            return PLNoDate;
        fields.hour = twentyFourHour(fields.hour, fields.pm);
    }
    if (fields.year < 1 || fields.year > 5000 || fields.hour < 0 || fields.hour > 23 || fields.minute < 0
        || fields.minute > 59)
        return PLNoDate;
    const int64_t time = 60 * fields.hour + fields.minute;
    if (fields.dayOfYearRead) {
        // A day of the year places the date by itself.
        const int64_t yearStart = dateTimeFromYearMonthDay(fields.year, 1, 1);
        // Day 366 passes in leap years only. Day 60 of 2025 is 59 days after 1 January, so 1
        // March.
        if (fields.dayOfYear < 1 || fields.dayOfYear > daysInYearOfDateTime(yearStart))
            return PLNoDate;
        return yearStart + (fields.dayOfYear - 1) * PLMinutesPerDay + time;
    }
    // The month is tested first, since the length of a month is only asked for a real one. For
    // February 2025 that is 28, so day 30 is refused.
    if (fields.month < 1 || fields.month > 12 || fields.day < 1
        || fields.day > daysInMonthOfDateTime(dateTimeFromYearMonthDay(fields.year, fields.month, 1)))
        return PLNoDate;
    return dateTimeFromYearMonthDay(fields.year, fields.month, fields.day) + time;
}

} // namespace

namespace {

PLDateTime parsedDateTime(const QString& text, const QString& format, const PLLocaleDictionary* dictionary, bool exact)
{
    if (text.isEmpty())
        return PLNoDate;
    // Holds the shared dictionary for the whole call, because dictionary is only a plain pointer
    // into it.
    std::shared_ptr<const PLLocaleDictionary> shared;
    if (!dictionary) {
        shared = sharedLocaleDictionary();
        dictionary = shared.get();
    }
    const QString resolved
        = resolveComposedSpecifiers(format.isNull() ? dictionary->shortDateCalendarFormat() : format, *dictionary);

    ParsedFields fields;
    TextCursor cursor(text);
    // The loop runs on after the text has ended: under "%d.%M.%Y %H:%m" the text "31.03.2025" gets
    // 0 for hour and minute, hence midnight.
    for (qsizetype i = 0; i < resolved.size(); ++i) {
        const QChar c = resolved[i];
        if (c == u'%') {
            if (++i >= resolved.size())
                break;
            // %1H and the like read as %H: a field reads one digit or two either way.
            if (resolved[i] == u'1' && i + 1 < resolved.size() && resolved[i + 1] != u'%')
                ++i;
            if (resolved[i] == u'%')
                cursor.expectLiteral(u'%', resolved);
            else if (!readSpecifier(resolved[i], cursor, fields, *dictionary))
                return PLNoDate;
        } else if (c.isSpace()) {
            // A blank in the format cannot cause a mismatch, even for the exact reader.
            cursor.skipWhitespace(true);
        } else {
            cursor.expectLiteral(c, resolved);
        }
    }
    if (exact && cursor.mismatched())
        return PLNoDate;
    return composeParsedDate(fields);
}

} // namespace

PLDateTime dateTimeFromString(const QString& text, const QString& format, const PLLocaleDictionary* dictionary)
{
    return parsedDateTime(text, format, dictionary, false);
}

PLDateTime exactDateTimeFromString(const QString& text, const QString& format, const PLLocaleDictionary* dictionary)
{
    return parsedDateTime(text, format, dictionary, true);
}

std::optional<PLISODateParts> isoDateParts(QStringView iso)
{
    const auto number = [&iso](qsizetype at, qsizetype digits, int64_t* value) {
        *value = 0;
        for (qsizetype i = at; i < at + digits; ++i) {
            // ASCII digits only: other scripts' digits are no ISO 8601.
            if (i >= iso.size() || iso.at(i) < u'0' || iso.at(i) > u'9')
                return false;
            *value = *value * 10 + (iso.at(i).unicode() - u'0');
        }
        return true;
    };
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    int64_t hour = 0;
    int64_t minute = 0;
    PLISODateParts parts;
    // The length is tested first, which makes the fixed positions below valid: 10, 16 and 19
    // characters are the three accepted forms.
    if ((iso.size() != 10 && iso.size() != 16 && iso.size() != 19) || !number(0, 4, &year) || iso.at(4) != u'-'
        || !number(5, 2, &month) || iso.at(7) != u'-' || !number(8, 2, &day))
        return std::nullopt;
    parts.hasTime = iso.size() > 10;
    parts.hasSeconds = iso.size() == 19;
    if (parts.hasTime
        && ((iso.at(10) != u'T' && iso.at(10) != u' ') || !number(11, 2, &hour) || iso.at(13) != u':'
            || !number(14, 2, &minute) || (parts.hasSeconds && (iso.at(16) != u':' || !number(17, 2, &parts.second)))))
        return std::nullopt;
    if (parts.hasTime)
        parts.timeSeparator = iso.at(10);
    // Well-formed text with an impossible date keeps PLNoDate in minutes but is still returned, so
    // a caller can tell "2025-02-30" from "30.02.2025", which is no ISO text. The seconds are not
    // judged here.
    if (year >= 1 && year <= 5000 && month >= 1 && month <= 12 && day >= 1
        && day <= PLDateTimeDetail::daysInMonth(year, month) && hour <= 23 && minute <= 59)
        parts.minutes = dateTimeFromYearMonthDay(year, month, day) + 60 * hour + minute;
    return parts;
}

PLDateTime isoDateTimeFromString(const QString& text, bool* hasTime)
{
    const std::optional<PLISODateParts> parts = isoDateParts(QStringView(text).trimmed());
    // Seconds are dropped from the result but must still be 0 to 59.
    if (!parts || parts->minutes == PLNoDate || parts->second > 59)
        return PLNoDate;
    // On failure hasTime is left as the caller set it.
    if (hasTime)
        *hasTime = parts->hasTime;
    return parts->minutes;
}

int64_t strictDateTimeFromString(const QString& text, const QString& format, const PLLocaleDictionary* dictionary)
{
    if (text.isEmpty())
        return -1;
    const QString effectiveFormat = format.isNull() ? QStringLiteral("%H:%m:%S") : format;
    // An empty format that is not null names no field, so the answer is minute 0, not -1.
    if (effectiveFormat.isEmpty())
        return 0;
    std::shared_ptr<const PLLocaleDictionary> shared;
    if (!dictionary) {
        shared = sharedLocaleDictionary();
        dictionary = shared.get();
    }

    int64_t hours = 0;
    int64_t minutes = 0;
    bool twelveHour = false;
    bool pm = false;
    // Mismatches are not asked for here, so "08.30" reads like "08:30": 8 hours and 30 minutes,
    // answer 510.
    TextCursor cursor(text);
    for (qsizetype i = 0; i < effectiveFormat.size(); ++i) {
        const QChar c = effectiveFormat[i];
        if (c.isSpace()) {
            // Unlike in the date readers, a comma is not skipped with the blanks.
            cursor.skipWhitespace(false);
            continue;
        }
        if (c != u'%') {
            cursor.expectLiteral(c, effectiveFormat);
            continue;
        }
        if (++i >= effectiveFormat.size())
            break;
        if (effectiveFormat[i] == u'1' && i + 1 < effectiveFormat.size() && effectiveFormat[i + 1] != u'%')
            ++i;
        const QChar specifier = effectiveFormat[i];
        // Clock formats come from the program, never from a file: another specifier is a programming error.
        PL_ASSERT(QStringView(u"HImSp%").contains(specifier), return -1);
        switch (specifier.unicode()) {
        case 'H':
            hours = cursor.readNumber(2);
            break;
        case 'I':
            hours = cursor.readNumber(2);
            twelveHour = true;
            break;
        case 'm':
            minutes = cursor.readNumber(2);
            break;
        case 'S':
            cursor.readNumber(2);
            break;
        case 'p':
            // An unknown designation costs two characters here, not a whole word, and leaves pm
            // false.
            if (cursor.consumePrefix(dictionary->pmDesignation()))
                pm = true;
            else if (!cursor.consumePrefix(dictionary->amDesignation()))
                cursor.advance(2);
            break;
        case '%':
            cursor.expectLiteral(u'%', effectiveFormat);
            break;
        default:
            break; // refused above
        }
    }
    // No range check: callers that index by minute clamp the value themselves.
    return minutes + 60 * (twelveHour ? twentyFourHour(hours, pm) : hours);
}
