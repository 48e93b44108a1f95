/*
 * Turns text, lines and times into the forms that iCalendar content lines use, and reads escaped
 * text and zone names back. Folding belongs last, after escaping, since it counts the bytes of the
 * finished line and adds the closing CR LF. Times cross zones as wall-clock readings:
 * convertedWallClock does the work, and iCalUtcDateTime calls it to go from the user's zone to
 * UTC.
 */
#include "exchange/PLICalendarText.h"

#include "exchange/PLUserTimeZone.h"
#include "foundation/PLCalendarFormat.h"
#include "platform/PLClock.h"

#include <QDateTime>
#include <QTimeZone>

QString unescapedICalText(const QString& text)
{
    if (!text.contains(u'\\'))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash that ends the text has nothing to escape and stays.
        if (c != u'\\' || i + 1 >= text.size()) {
            result.append(c);
            continue;
        }
        // Taking both characters at once keeps an escaped backslash from starting a new escape:
        // \\n gives a backslash and the letter n. Unknown pairs such as \x stay whole.
        const QChar next = text[++i];
        if (next == u'n' || next == u'N')
            result.append(u'\n');
        else if (next == u'\\' || next == u';' || next == u',')
            result.append(next);
        else
            result.append(c).append(next);
    }
    return result;
}

QString escapedICalText(const QString& text)
{
    QString result;
    result.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' || c == u';' || c == u',') {
            result.append(u'\\').append(c);
        } else if (c == u'\r') {
            // CR LF is one line break, so the LF after a CR is skipped and one \n is written, not
            // two.
            result.append(QLatin1String("\\n"));
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            result.append(QLatin1String("\\n"));
        } else {
            result.append(c);
        }
    }
    return result;
}

QByteArray foldedICalLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    constexpr qsizetype limit = 75;
    QByteArray result;
    result.reserve(bytes.size() + bytes.size() / limit * 3 + 2);
    qsizetype start = 0;
    qsizetype room = limit;
    while (bytes.size() - start > room) {
        // More than room bytes remain, so bytes[end] exists; moving end back leaves a split
        // character whole for the next piece.
        qsizetype end = start + room;
        // Continuation bytes of UTF-8 (10xxxxxx) never begin a folded piece.
        while (end > start && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
            --end;
        result.append(bytes.constData() + start, end - start);
        result.append("\r\n ");
        start = end;
        // The blank that begins a continuation line counts towards the 75 octets, which leaves 74
        // for text.
        room = limit - 1;
    }
    result.append(bytes.constData() + start, bytes.size() - start);
    result.append("\r\n");
    return result;
}

PLDateTime convertedWallClock(PLDateTime t, const QTimeZone& from, const QTimeZone& to)
{
    if (isNoDate(t) || from == to)
        return t;
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    yearMonthDayFromDateTime(t, &year, &month, &day);
    const int64_t minute = minuteOfDay(t);
    const QDateTime source(QDate(int(year), int(month), int(day)), QTime(int(minute / 60), int(minute % 60)), from);
    const QDateTime target = source.toTimeZone(to);
    // A time that Qt cannot convert comes back unchanged.
    if (!target.isValid())
        return t;
    const QDate date = target.date();
    const QTime time = target.time();
    return dateTimeFromYearMonthDay(date.year(), date.month(), date.day()) + time.hour() * 60 + time.minute();
}

QTimeZone iCalTimeZone(const QString& identifier)
{
    const QByteArray id = identifier.toUtf8();
    if (QTimeZone::isTimeZoneIdAvailable(id))
        return QTimeZone(id);
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
    return iana.isEmpty() ? QTimeZone() : QTimeZone(iana);
}

QString iCalUtcDateTime(PLDateTime wallClock)
{
    if (isNoDate(wallClock))
        return QString();
    const PLDateTime utc = convertedWallClock(wallClock, userTimeZone(), QTimeZone::utc());
    // Here %M is the month and %m the minute.
    return stringFromDateTime(utc, QStringLiteral("%Y%M%dT%H%m%S")) + u'Z';
}

QString iCalTimeStampNow()
{
    return PLClock::now().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}
