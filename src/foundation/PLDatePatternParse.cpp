#include "foundation/PLDatePatternFormatter.h"
#include "foundation/PLLocaleDictionary.h"
#include "platform/PLDateFormatter.h"

#include <algorithm>

namespace {

// Nine digits at most: enough for any field, and the arithmetic below cannot overflow.
constexpr int kPatternParseMaxDigits = 9;

bool isPatternParseSeparator(QChar c)
{
    return c.isPunct() || c.isSpace() || c.isSymbol();
}

void skipPatternParseSpaces(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && text.at(pos).isSpace())
        ++pos;
}

// The length of the longest of `candidates` that starts the text at pos, compared without case; the index of
// that candidate goes to `which`.
qsizetype matchPatternParseName(const QString& text, qsizetype pos, const QStringList& candidates, int* which)
{
    qsizetype best = 0;
    for (int i = 0; i < candidates.size(); ++i) {
        const QString& name = candidates.at(i);
        if (name.isEmpty() || name.size() <= best)
            continue;
        if (QStringView(text).mid(pos, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
            best = name.size();
            *which = i;
        }
    }
    return best;
}

// A year of one or two digits within 80 years before and 20 years after now, as the date formatter's short
// dates count on.
int64_t shortYearNear(int64_t value, PLDateTime now)
{
    const int64_t centuryStart = yearOfDateTime(now) - PLTwoDigitYearsBack;
    const int64_t candidate = PLDateTimeDetail::floorDiv(centuryStart, 100) * 100 + value;
    return candidate < centuryStart ? candidate + 100 : candidate;
}

} // namespace

std::optional<PLDateTime> PLDatePatternFormatter::parse(
    const QString& text, const PLLocaleDictionary& locale, const PLDateParseOptions& options) const
{
    const PLDateTime base = options.base;
    if (m_tokens.isEmpty() || isNoDate(base))
        return std::nullopt;
    int64_t year = 0, month = 0, day = 0;
    yearMonthDayFromDateTime(base, &year, &month, &day);
    int64_t hour = hourOfDay(base);
    int64_t minute = minuteOfDay(base) % 60;
    int pm = -1; // the designation read, when the pattern has one
    bool twelveHourClock = false;

    qsizetype pos = 0;
    for (qsizetype t = 0; t < m_tokens.size(); ++t) {
        const Token& token = m_tokens.at(t);
        if (token.letter.isNull()) {
            // A separator of the pattern stands for any run of separators (none included); other literal
            // text must be there, in any case.
            const QString literal = token.text.trimmed();
            const bool separatorsOnly = std::all_of(literal.begin(), literal.end(), isPatternParseSeparator);
            if (separatorsOnly) {
                while (pos < text.size() && isPatternParseSeparator(text.at(pos)))
                    ++pos;
                continue;
            }
            skipPatternParseSpaces(text, pos);
            if (QStringView(text).mid(pos, literal.size()).compare(literal, Qt::CaseInsensitive) != 0)
                return std::nullopt;
            pos += literal.size();
            continue;
        }
        skipPatternParseSpaces(text, pos);
        const char16_t letter = token.letter.unicode();
        if (letter == u'a') {
            const QStringList designations
                = { locale.amDesignation().isEmpty() ? QStringLiteral("AM") : locale.amDesignation(),
                      locale.pmDesignation().isEmpty() ? QStringLiteral("PM") : locale.pmDesignation() };
            int which = -1;
            qsizetype length = matchPatternParseName(text, pos, designations, &which);
            if (length == 0 && pos < text.size()) {
                // The first letter alone, when it tells the two apart ("a" and "p").
                const QStringList initials = { designations.at(0).left(1), designations.at(1).left(1) };
                if (initials.at(0).compare(initials.at(1), Qt::CaseInsensitive) != 0)
                    length = matchPatternParseName(text, pos, initials, &which);
            }
            if (length == 0)
                return std::nullopt;
            pm = which;
            pos += length;
            continue;
        }
        if ((letter == u'M' || letter == u'L') && token.count >= 3) {
            QStringList names;
            for (int64_t m = 1; m <= 12; ++m)
                names.append(monthName(locale, m, false));
            for (int64_t m = 1; m <= 12; ++m)
                names.append(monthName(locale, m, true));
            int which = -1;
            const qsizetype length = matchPatternParseName(text, pos, names, &which);
            if (length == 0)
                return std::nullopt;
            month = which % 12 + 1;
            pos += length;
            continue;
        }
        // A number; a field that the next field follows without a separator takes only its own width.
        const bool abutting = t + 1 < m_tokens.size() && !m_tokens.at(t + 1).letter.isNull();
        const int maxDigits = abutting ? std::min(token.count, kPatternParseMaxDigits) : kPatternParseMaxDigits;
        const qsizetype start = pos;
        int64_t value = 0;
        while (pos < text.size() && text.at(pos).isDigit() && pos - start < maxDigits)
            value = value * 10 + text.at(pos++).digitValue();
        if (pos == start || (pos < text.size() && text.at(pos).isDigit()))
            return std::nullopt;
        switch (letter) {
        case u'y':
        case u'Y':
        case u'u':
            // A year typed with one or two digits is a short year whatever the pattern's width: the short
            // dates a field shows, typed back, must not become the year 6. Three or more digits are the year.
            year = pos - start <= 2 ? shortYearNear(value, options.now) : value;
            break;
        case u'M':
        case u'L':
            month = value;
            break;
        case u'd':
            day = value;
            break;
        case u'H':
            hour = value;
            break;
        case u'k':
            hour = value == 24 ? 0 : value;
            break;
        case u'h':
            hour = value == 12 ? 0 : value;
            twelveHourClock = true;
            break;
        case u'K':
            hour = value;
            twelveHourClock = true;
            break;
        case u'm':
            minute = value;
            break;
        case u's':
            break; // dates are whole minutes
        default:
            return std::nullopt;
        }
    }
    skipPatternParseSpaces(text, pos);
    if (pos != text.size())
        return std::nullopt;
    if (!options.lenient) {
        const bool inRange = month >= 1 && month <= 12 && day >= 1 && day <= PLDateTimeDetail::daysInMonth(year, month)
            && minute < 60 && (twelveHourClock ? hour < 12 : hour < 24);
        if (!inRange)
            return std::nullopt;
    }
    if (twelveHourClock && pm == 1)
        hour += 12;
    // Values beyond their range carry into the next unit, as a lenient calendar does.
    const int64_t months = month - 1;
    const PLDateTime firstOfMonth = dateTimeFromYearMonthDay(
        year + PLDateTimeDetail::floorDiv(months, 12), PLDateTimeDetail::floorMod(months, 12) + 1, 1);
    return firstOfMonth + (day - 1) * PLMinutesPerDay + hour * 60 + minute;
}
