#include "foundation/PLXMLValues.h"

#include "foundation/PLCalendarFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

const QString xmlDateFormat = QStringLiteral("%Y-%M-%dT%H:%m:%S");

// The decimal number at the start of the text; 0 when there is none.
double leadingDouble(QStringView text)
{
    qsizetype end = 0;
    while (end < text.size() && text.at(end).isSpace())
        ++end;
    const qsizetype start = end;
    if (end < text.size() && (text.at(end) == u'-' || text.at(end) == u'+'))
        ++end;
    while (end < text.size() && ((text.at(end) >= u'0' && text.at(end) <= u'9') || text.at(end) == u'.'))
        ++end;
    bool ok = false;
    const double value = xmlDecimalValue(text.mid(start, end - start), &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

struct XMLDurationParts
{
    int64_t hours = 0;
    int64_t minutes = 0;
    double seconds = 0;
};

// Hours, minutes and seconds of "PT…H…M…S". Each part is optional, so "PT30M" reads as 30 minutes;
// texts that do not begin with "PT" (day and year forms included) read as nothing. A leading "-" negates
// the whole; older files wrote the sign on each part instead ("PT-1H-30M0S"), which reads as well.
XMLDurationParts parseXMLDuration(const QString& text)
{
    XMLDurationParts parts;
    QStringView rest(text);
    const bool negative = rest.startsWith(u'-');
    if (negative)
        rest = rest.mid(1);
    if (rest.size() < 2 || !rest.startsWith(QStringLiteral("PT"), Qt::CaseInsensitive))
        return parts;
    rest = rest.mid(2);
    // Nearly every text is ASCII, where a designator letter is found by its bits alone; beyond ASCII the
    // general case folding decides (it folds more than ASCII letters onto them).
    const bool ascii = std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.unicode() < 0x80; });
    auto take = [&rest, ascii](char16_t designator, auto read, auto& value) {
        qsizetype at = -1;
        if (ascii) {
            for (qsizetype i = 0; i < rest.size() && at < 0; ++i) {
                if ((rest[i].unicode() & ~char16_t(0x20)) == designator)
                    at = i;
            }
        } else {
            at = rest.indexOf(QChar(designator), 0, Qt::CaseInsensitive);
        }
        if (at < 0)
            return;
        value = read(rest.left(at));
        rest = rest.mid(at + 1);
    };
    take(u'H', xmlLeadingInteger, parts.hours);
    take(u'M', xmlLeadingInteger, parts.minutes);
    take(u'S', leadingDouble, parts.seconds);
    if (negative) {
        parts.hours = -std::max(parts.hours, -std::numeric_limits<int64_t>::max());
        parts.minutes = -std::max(parts.minutes, -std::numeric_limits<int64_t>::max());
        parts.seconds = -parts.seconds;
    }
    return parts;
}

// "PT…H…M…S" of a magnitude in units of 10^-digits of a second (digits 2 or 6), with a leading "-" when
// negative: the parts of an ISO 8601 duration are never negative themselves. Whole minutes write "0S";
// hundredths always write two decimals, finer units drop trailing zeros down to two.
QString xmlDurationFromSecondFractions(bool negative, uint64_t fractions, int digits)
{
    // Laid out by hand: the documents hold several of these per task, and a formatted print costs more than
    // the rest of the element.
    uint64_t perSecond = 1;
    for (int i = 0; i < digits; ++i)
        perSecond *= 10;
    const uint64_t perMinute = 60 * perSecond;
    const uint64_t totalMinutes = fractions / perMinute;
    const uint64_t secondFractions = fractions % perMinute;
    // Numbers end eight bytes before the buffer does, so the characters after them always fit.
    char buffer[64];
    char* out = buffer;
    char* const end = buffer + sizeof(buffer) - 8;
    if (negative)
        *out++ = '-';
    *out++ = 'P';
    *out++ = 'T';
    out = std::to_chars(out, end, totalMinutes / 60).ptr;
    *out++ = 'H';
    out = std::to_chars(out, end, totalMinutes % 60).ptr;
    *out++ = 'M';
    if (secondFractions == 0) {
        *out++ = '0';
    } else {
        out = std::to_chars(out, end, secondFractions / perSecond).ptr;
        *out++ = '.';
        uint64_t fraction = secondFractions % perSecond;
        int shown = digits;
        while (shown > 2 && fraction % 10 == 0) {
            fraction /= 10;
            --shown;
        }
        for (int i = shown - 1; i >= 0; --i) {
            out[i] = char('0' + fraction % 10);
            fraction /= 10;
        }
        out += shown;
    }
    *out++ = 'S';
    return QString::fromLatin1(buffer, out - buffer);
}

// A date in the form every document writes, "2025-03-01T08:00:00", read as the general date reader reads it
// (the seconds dropped; PLNoDate for a field out of range), without making its format again for every date.
// Nothing for any other text, which is left to the general reader.
std::optional<PLDateTime> writtenXMLDate(QStringView text)
{
    const std::optional<PLISODateParts> parts = isoDateParts(text);
    if (!parts || !parts->hasSeconds || parts->timeSeparator != u'T')
        return std::nullopt;
    return parts->minutes;
}

int64_t saturatingMinutes(int64_t hours, int64_t minutes)
{
    constexpr int64_t hourLimit = std::numeric_limits<int64_t>::max() / 120;
    return std::clamp(hours, -hourLimit, hourLimit) * 60 + std::clamp(minutes, -hourLimit, hourLimit);
}

} // namespace

QString xmlStringFromDateTime(PLDateTime t)
{
    if (t == PLNoDate)
        return QStringLiteral("");
    if (t == PLDistantFutureDateTime)
        return QString();
    // The fixed form "%Y-%M-%dT%H:%m:%S" laid out directly: the general formatter reads its format and the
    // locale for every one of the many dates of a document.
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    yearMonthDayFromDateTime(t, &year, &month, &day);
    year = std::clamp<int64_t>(year, 0, 9999);
    const int64_t minutes = minuteOfDay(t);
    const int64_t fields[5] = { month, day, minutes / 60, minutes % 60, 0 };
    QString text(19, Qt::Uninitialized);
    QChar* out = text.data();
    const auto digit = [](int64_t value) { return QChar(char16_t(u'0' + value)); };
    out[0] = digit(year / 1000);
    out[1] = digit(year / 100 % 10);
    out[2] = digit(year / 10 % 10);
    out[3] = digit(year % 10);
    static constexpr char16_t Separators[] = u"-T::";
    for (int field = 0; field < 5; ++field) {
        const qsizetype at = 4 + 3 * field;
        out[at] = QChar(field == 0 ? u'-' : Separators[field - 1]);
        out[at + 1] = digit(std::clamp<int64_t>(fields[field], 0, 99) / 10);
        out[at + 2] = digit(std::clamp<int64_t>(fields[field], 0, 99) % 10);
    }
    return text;
}

PLDateTime dateTimeFromXMLString(QStringView text)
{
    // Microsoft Project writes this date where there is none.
    static constexpr PLDateTime noDateMarker = dateTimeFromYearMonthDay(1984, 1, 1);
    const std::optional<PLDateTime> written = writtenXMLDate(text);
    const PLDateTime t = written ? *written : dateTimeFromString(text.toString(), xmlDateFormat);
    return t == noDateMarker ? PLNoDate : t;
}

QString xmlDurationFromMinutes(int64_t minutes)
{
    // The magnitude of INT64_MIN does not fit an int64_t; it fits the unsigned one.
    const uint64_t magnitude = minutes < 0 ? 0 - uint64_t(minutes) : uint64_t(minutes);
    // Numbers end eight bytes before the buffer does, so the characters after them always fit.
    char buffer[64];
    char* out = buffer;
    char* const end = buffer + sizeof(buffer) - 8;
    if (minutes < 0)
        *out++ = '-';
    *out++ = 'P';
    *out++ = 'T';
    out = std::to_chars(out, end, magnitude / 60).ptr;
    *out++ = 'H';
    out = std::to_chars(out, end, magnitude % 60).ptr;
    *out++ = 'M';
    *out++ = '0';
    *out++ = 'S';
    return QString::fromLatin1(buffer, out - buffer);
}

QString xmlDurationFromFractionalMinutes(double minutes)
{
    if (!std::isfinite(minutes))
        minutes = 0;
    // Hundredths of a second of up to 2^50 minutes (two billion years) fit 64 bits; more is no real
    // duration and is written as that bound.
    constexpr double limit = 1125899906842624.0;
    const double magnitude = std::min(std::fabs(minutes), limit);
    const auto hundredths = uint64_t(std::llround(magnitude * 6000.0));
    // Work spread over the days of a period is seldom a whole hundredth of a second: such an amount keeps its
    // microseconds (up to 2^38 minutes), so that what is read back is what was written.
    constexpr double microsecondLimit = 274877906944.0;
    constexpr double hundredthTolerance = 1e-7;
    if (magnitude < microsecondLimit && std::fabs(double(hundredths) / 6000.0 - magnitude) > hundredthTolerance) {
        const auto microseconds = uint64_t(std::llround(magnitude * 6.0e7));
        return xmlDurationFromSecondFractions(minutes < 0 && microseconds != 0, microseconds, 6);
    }
    return xmlDurationFromSecondFractions(minutes < 0 && hundredths != 0, hundredths, 2);
}

QString xmlWorkDurationFromFractionalMinutes(double minutes)
{
    if (minutes == 0)
        return QStringLiteral("PT0H0M17.28S");
    return xmlDurationFromFractionalMinutes(minutes);
}

int64_t minutesFromXMLDuration(const QString& text)
{
    const XMLDurationParts parts = parseXMLDuration(text);
    return saturatingMinutes(parts.hours, parts.minutes);
}

double fractionalMinutesFromXMLDuration(const QString& text)
{
    const XMLDurationParts parts = parseXMLDuration(text);
    return double(saturatingMinutes(parts.hours, parts.minutes)) + parts.seconds / 60.0;
}

double xmlDecimalValue(QStringView text, bool* ok)
{
    // Numbers of files are short and ASCII: a correctly rounded conversion of the bytes gives what the
    // general reader gives. Anything else (white space, other digits, a partial number) is left to it.
    char bytes[64];
    qsizetype size = 0;
    qsizetype from = text.startsWith(u'+') && text.size() > 1 && text[1] != u'-' && text[1] != u'+' ? 1 : 0;
    if (text.size() - from <= qsizetype(sizeof(bytes))) {
        bool ascii = true;
        for (qsizetype i = from; i < text.size() && ascii; ++i) {
            const char16_t c = text[i].unicode();
            ascii = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'e' || c == u'E';
            bytes[size++] = char(c);
        }
        double value = 0;
        const auto [end, error] = std::from_chars(bytes, bytes + size, value);
        if (ascii && size > 0 && error == std::errc() && end == bytes + size) {
            *ok = true;
            return value;
        }
    }
    return text.toDouble(ok);
}

int64_t xmlLeadingInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int64_t value = 0;
    constexpr int64_t cap = std::numeric_limits<int64_t>::max() / 10 - 10;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        if (value < cap)
            value = value * 10 + (text.at(i).unicode() - u'0');
    }
    return negative ? -value : value;
}

int64_t hundredthsFromValue(double value)
{
    if (!(value > 0))
        return 0;
    const double hundredths = std::trunc(value * 100);
    if (hundredths >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    return int64_t(hundredths);
}
