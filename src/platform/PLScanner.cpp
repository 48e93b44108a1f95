/*
 * Parses numbers, literal words and character runs out of a UTF-16 string, with m_location as the
 * one cursor between calls. The scans start at skippedLocation, work on a local index and assign
 * m_location only after a match, which is how a failed scan costs the caller nothing. The number
 * scans share scanDigits to find where the digits end and convert them in a second pass. The
 * separators that setLocale stores decide what belongs to a number, so the locale has to be set
 * before numbers are scanned.
 */
#include "platform/PLScanner.h"

#include <QStringView>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// Accepts ASCII digits alone: callers subtract u'0' or narrow the character to char for strtod_l,
// and digits of other scripts, which QChar::isDigit accepts, would come out as wrong values.
bool isDecimalDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Gives 0 to 15, or -1 for anything else; scanDigits relies on the sign to end a run.
int hexDigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Numbers are converted with the C locale whatever the process's LC_NUMERIC says.
locale_t cNumericLocale()
{
    static const locale_t s_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return s_locale;
}

} // namespace

PLScanner::PLScanner(QString string)
    : m_string(std::move(string))
    , m_skipped(PLCharacterSet::whitespaceAndNewlineCharacterSet())
{ }

PLScanner PLScanner::localizedScannerWithString(const QString& string)
{
    PLScanner scanner(string);
    scanner.setLocale(QLocale());
    return scanner;
}

void PLScanner::setScanLocation(qsizetype location)
{
    m_location = std::clamp<qsizetype>(location, 0, m_string.size());
}

void PLScanner::setLocale(std::optional<QLocale> locale)
{
    m_locale = std::move(locale);
    m_decimalSeparator = m_locale ? m_locale->decimalPoint() : QStringLiteral(".");
    m_groupSeparator = m_locale ? m_locale->groupSeparator() : QString();
    // startsWithAt never matches an empty text, so without this fallback scanDouble could not read
    // a fraction.
    if (m_decimalSeparator.isEmpty())
        m_decimalSeparator = QStringLiteral(".");
    // scanDigits tries the group separator before scanDouble tries the decimal one: were both ".",
    // "1.5" would be read as 15.
    if (m_groupSeparator == m_decimalSeparator)
        m_groupSeparator.clear();
}

// The index must lie inside the string. The length tells the caller how many UTF-16 units to
// advance: 2 for a surrogate pair, otherwise 1. Half a pair on its own comes back as its own
// value, so loops over the text still move on.
char32_t PLScanner::codePointAt(qsizetype index, qsizetype* length) const
{
    const QChar c = m_string.at(index);
    if (c.isHighSurrogate() && index + 1 < m_string.size() && m_string.at(index + 1).isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(c, m_string.at(index + 1));
    }
    *length = 1;
    return c.unicode();
}

// Finds where the next scan begins without moving m_location. The result is the string's size when
// nothing but skipped characters is left.
qsizetype PLScanner::skippedLocation() const
{
    qsizetype index = m_location;
    while (index < m_string.size()) {
        qsizetype length = 0;
        if (!m_skipped.longCharacterIsMember(codePointAt(index, &length)))
            break;
        index += length;
    }
    return index;
}

bool PLScanner::isAtEnd() const
{
    return skippedLocation() >= m_string.size();
}

bool PLScanner::startsWithAt(qsizetype index, const QString& text) const
{
    // An empty text counts as no match, so scanString with an empty string fails instead of
    // succeeding without progress.
    if (text.isEmpty() || index > m_string.size())
        return false;
    const Qt::CaseSensitivity cs = m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return QStringView(m_string).mid(index).startsWith(text, cs);
}

// The end of the run of digits from index. A group separator counts only between two digits, so that
// "1.234" reads as one number in German but a trailing "1." stays a separate character.
qsizetype PLScanner::scanDigits(qsizetype index, int base, bool allowGrouping) const
{
    const qsizetype size = m_string.size();
    // Checks the bound itself, so it can be asked about the position behind a separator that ends
    // the text.
    const auto isDigit = [&](qsizetype i) {
        return i < size && (base == 16 ? hexDigitValue(m_string.at(i)) >= 0 : isDecimalDigit(m_string.at(i)));
    };
    // The start keeps a leading separator out of the run. The size of the groups is not checked:
    // with "," as separator, "1,2,3" is one run and reads as 123.
    const qsizetype start = index;
    while (index < size) {
        if (isDigit(index)) {
            ++index;
        } else if (allowGrouping && !m_groupSeparator.isEmpty() && index > start
            && QStringView(m_string).mid(index).startsWith(m_groupSeparator)
            && isDigit(index + m_groupSeparator.size())) {
            index += m_groupSeparator.size();
        } else {
            break;
        }
    }
    return index;
}

bool PLScanner::scanSignedDecimal(int64_t* result, int64_t minimum, int64_t maximum)
{
    qsizetype index = skippedLocation();
    bool negative = false;
    if (index < m_string.size() && (m_string.at(index) == u'+' || m_string.at(index) == u'-')) {
        negative = m_string.at(index) == u'-';
        ++index;
    }
    const qsizetype end = scanDigits(index, 10, true);
    // A lone sign ends here and is not consumed, as m_location has not moved yet.
    if (end == index)
        return false;

    // The largest magnitude allowed. The minimum is raised by one before it is negated, because
    // -INT64_MIN does not fit int64_t; INT_MIN gives 2147483647 + 1 = 2147483648.
    const uint64_t limit = negative ? uint64_t(-(minimum + 1)) + 1 : uint64_t(maximum);
    uint64_t magnitude = 0;
    bool overflow = false;
    for (qsizetype i = index; i < end && !overflow; ++i) {
        if (!isDecimalDigit(m_string.at(i)))
            continue; // a group separator
        const unsigned digit = m_string.at(i).unicode() - u'0';
        // Tested before multiplying, so magnitude cannot wrap. With limit 2147483647 and magnitude
        // 214748364, a 7 passes because (2147483647 - 7) / 10 is 214748364; an 8 gives 214748363
        // and overflows.
        if (magnitude > (limit - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    m_location = end; // every digit is consumed, also past an overflow
    if (result) {
        // A negative magnitude equal to the limit answers minimum directly, since 2^63 has no
        // positive int64_t that could be negated.
        if (overflow)
            *result = negative ? minimum : maximum;
        else if (negative)
            *result = magnitude == limit ? minimum : -int64_t(magnitude);
        else
            *result = int64_t(magnitude);
    }
    return true;
}

bool PLScanner::scanInt(int* result)
{
    int64_t value = 0;
    if (!scanSignedDecimal(&value, INT_MIN, INT_MAX))
        return false;
    if (result)
        *result = int(value);
    return true;
}

bool PLScanner::scanLongLong(int64_t* result)
{
    return scanSignedDecimal(result, INT64_MIN, INT64_MAX);
}

bool PLScanner::scanHex(uint64_t* result, uint64_t maximum)
{
    qsizetype index = skippedLocation();
    const qsizetype size = m_string.size();
    // The prefix is passed over only when a hexadecimal digit follows: "0x1F" starts at the 1,
    // while "0xg" reads the 0 and leaves "xg".
    if (index + 2 < size && m_string.at(index) == u'0'
        && (m_string.at(index + 1) == u'x' || m_string.at(index + 1) == u'X')
        && hexDigitValue(m_string.at(index + 2)) >= 0)
        index += 2;
    const qsizetype end = scanDigits(index, 16, false);
    if (end == index)
        return false;
    uint64_t value = 0;
    bool overflow = false;
    for (qsizetype i = index; i < end && !overflow; ++i) {
        const unsigned digit = unsigned(hexDigitValue(m_string.at(i)));
        if (value > (maximum - digit) / 16)
            overflow = true;
        else
            value = value * 16 + digit;
    }
    m_location = end;
    if (result)
        *result = overflow ? maximum : value;
    return true;
}

bool PLScanner::scanHexInt(unsigned* result)
{
    uint64_t value = 0;
    if (!scanHex(&value, UINT_MAX))
        return false;
    if (result)
        *result = unsigned(value);
    return true;
}

bool PLScanner::scanHexLongLong(uint64_t* result)
{
    return scanHex(result, UINT64_MAX);
}

// Measures the number by the locale's separators while building a copy in C syntax for strtod_l.
// In German "1.234,5e2" becomes "1234.5e2", which is 123450.
bool PLScanner::scanDouble(double* result)
{
    const qsizetype size = m_string.size();
    qsizetype index = skippedLocation();
    std::string number; // the number in C syntax, for the conversion
    if (index < size && (m_string.at(index) == u'+' || m_string.at(index) == u'-'))
        number += char(m_string.at(index++).unicode());

    // Drops the group separators that scanDigits passed over; strtod_l would stop at them.
    const auto appendDigits = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            if (isDecimalDigit(m_string.at(i)))
                number += char(m_string.at(i).unicode());
        }
    };
    const qsizetype integerEnd = scanDigits(index, 10, true);
    bool hasDigits = integerEnd > index;
    appendDigits(index, integerEnd);
    index = integerEnd;

    if (startsWithAt(index, m_decimalSeparator)) {
        const qsizetype fractionStart = index + m_decimalSeparator.size();
        const qsizetype fractionEnd = scanDigits(fractionStart, 10, false);
        // The separator needs a digit on at least one side: "5." and ".5" are numbers, "." alone
        // is not.
        if (hasDigits || fractionEnd > fractionStart) {
            number += '.';
            appendDigits(fractionStart, fractionEnd);
            hasDigits = true;
            index = fractionEnd;
        }
    }
    if (!hasDigits)
        return false;

    // An exponent counts only when digits follow: "3e" reads 3 and leaves the "e".
    if (index < size && (m_string.at(index) == u'e' || m_string.at(index) == u'E')) {
        qsizetype exponentStart = index + 1;
        // Kept apart from number until a digit turns up, so "3e+" adds nothing and the location
        // stays at the "e".
        std::string exponent = "e";
        if (exponentStart < size && (m_string.at(exponentStart) == u'+' || m_string.at(exponentStart) == u'-'))
            exponent += char(m_string.at(exponentStart++).unicode());
        const qsizetype exponentEnd = scanDigits(exponentStart, 10, false);
        if (exponentEnd > exponentStart) {
            number += exponent;
            appendDigits(exponentStart, exponentEnd);
            index = exponentEnd;
        }
    }

    m_location = index;
    if (result)
        *result = strtod_l(number.c_str(), nullptr, cNumericLocale());
    return true;
}

bool PLScanner::scanFloat(float* result)
{
    double value = 0;
    if (!scanDouble(&value))
        return false;
    if (result) {
        // Converting a double beyond the range of float is undefined, so 1e39 becomes HUGE_VALF
        // here, with the sign kept.
        if (std::isinf(value) || std::fabs(value) > FLT_MAX)
            *result = std::signbit(value) ? -HUGE_VALF : HUGE_VALF;
        else
            *result = float(value);
    }
    return true;
}

bool PLScanner::scanString(const QString& str, QString* result)
{
    const qsizetype index = skippedLocation();
    if (!startsWithAt(index, str))
        return false;
    // Taken from the text and not from str, so the spelling found there is kept: scanning "Day"
    // for "day" gives "Day".
    if (result)
        *result = m_string.mid(index, str.size());
    m_location = index + str.size();
    return true;
}

bool PLScanner::scanCharactersFromSet(const PLCharacterSet& set, QString* result)
{
    const qsizetype start = skippedLocation();
    qsizetype index = start;
    while (index < m_string.size()) {
        qsizetype length = 0;
        if (!set.longCharacterIsMember(codePointAt(index, &length)))
            break;
        index += length;
    }
    if (index == start)
        return false;
    if (result)
        *result = m_string.mid(start, index - start);
    m_location = index;
    return true;
}

bool PLScanner::scanUpToString(const QString& stopString, QString* result)
{
    const qsizetype start = skippedLocation();
    const Qt::CaseSensitivity cs = m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // An empty stop string counts as not found, and the scan then takes the rest of the text.
    const qsizetype found = stopString.isEmpty() ? -1 : m_string.indexOf(stopString, start, cs);
    const qsizetype end = found < 0 ? m_string.size() : found;
    if (end <= start)
        return false;
    // White space before the stop string is kept: "ab = 1" up to "=" gives "ab ". The stop string
    // itself is left for the next scan.
    if (result)
        *result = m_string.mid(start, end - start);
    m_location = end;
    return true;
}

bool PLScanner::scanUpToCharactersFromSet(const PLCharacterSet& stopSet, QString* result)
{
    // Skipped characters are passed over first even when the stop set contains them, so by default
    // a newline at the start does not stop the scan.
    return scanCharactersFromSet(stopSet.invertedSet(), result);
}
