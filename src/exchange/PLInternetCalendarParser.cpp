/*
 * Cuts iCalendar data into unfolded lines and walks each from left to right, sending its parts to
 * the virtual event operations as they are found. parseData joins folded lines and calls
 * parseContentLine, which reads the name, the parameters and the value in turn. The reading
 * functions return lengths, and 0 can mean that nothing was there or that decoding failed, so
 * callers look at m_failed before they judge the 0. The first barf sets that flag, which stops the
 * steps after it until parseData starts anew.
 */
#include "exchange/PLInternetCalendarParser.h"

#include "platform/PLLocalizedString.h"

#include <QStringDecoder>

#include <cstring>

namespace {

QString iCalendarString(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLICalendarStrings"), QLatin1String(key));
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

int64_t indexOfByte(QByteArrayView line, int64_t from, char byte)
{
    // Past the end the byte count would be negative, and huge once cast to size_t.
    if (from >= line.size())
        return -1;
    const void* found = std::memchr(line.data() + from, byte, size_t(line.size() - from));
    return found ? static_cast<const char*>(found) - line.data() : -1;
}

} // namespace

QString PLInternetCalendarParser::contentLineMustHaveNameMessage()
{
    return iCalendarString("PLICalContentLineMustHaveName");
}

QString PLInternetCalendarParser::expectedColonMessage()
{
    return iCalendarString("PLICalExpectedColon");
}

QString PLInternetCalendarParser::parameterNameMessage()
{
    return iCalendarString("PLICalParameterNameEmpty");
}

QString PLInternetCalendarParser::parameterValueMessage()
{
    return iCalendarString("PLICalParameterValueEmpty");
}

void PLInternetCalendarParser::barf(const QString& message)
{
    // The first failure is the cause; later ones must not replace its message or line.
    if (m_failed)
        return;
    m_failed = true;
    m_failureMessage = message;
    m_failureLine = m_currentLine;
}

PLError PLInternetCalendarParser::failureError() const
{
    if (!m_failed)
        return {};
    // The line is 0 when barf came before any parseData, as when parseContentLine is called alone;
    // the message then stands by itself.
    const QString reason = m_failureLine > 0
        ? iCalendarString("PLICalFailureAtLine").arg(m_failureMessage, QString::number(m_failureLine))
        : m_failureMessage;
    return PLError::damagedFile(reason);
}

bool PLInternetCalendarParser::decode(QByteArrayView bytes, QString* text)
{
    if (isAscii(bytes)) {
        *text = QString::fromLatin1(bytes.data(), bytes.size());
        return true;
    }
    // Stateless makes a character cut off at the end an error too. The conversion runs on
    // assignment to the text, so hasError must be asked after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = decoder.decode(bytes);
    if (decoder.hasError()) {
        text->clear();
        barf(iCalendarString("PLICalInvalidUTF8"));
        return false;
    }
    return true;
}

bool PLInternetCalendarParser::parseData(const QByteArray& data)
{
    m_failed = false;
    m_failureMessage.clear();
    m_failureLine = 0;
    const QByteArrayView bytes(data);
    const int64_t size = bytes.size();
    QByteArray logical;
    int64_t position = 0;
    // physicalLine counts line breaks while m_currentLine stays at the start of the folded line: a
    // line begun on 5 and folded twice reports 5, and the next begins on 8.
    int64_t physicalLine = 1;
    m_currentLine = 1;
    while (position < size) {
        const int64_t lineFeed = indexOfByte(bytes, position, '\n');
        if (lineFeed < 0) {
            // The end of the data ends the last line, so a file without a final line break loses nothing.
            logical.append(bytes.sliced(position));
            return parseContentLine(logical);
        }
        int64_t contentEnd = lineFeed;
        if (contentEnd > position && bytes[contentEnd - 1] == '\r')
            --contentEnd;
        // Pieces are joined as bytes and decoded later, so a character split by a fold is whole
        // again.
        logical.append(bytes.sliced(position, contentEnd - position));
        ++physicalLine;
        const int64_t next = lineFeed + 1;
        if (next < size && (bytes[next] == ' ' || bytes[next] == '\t')) {
            // A folded line: the line break and exactly one blank or tab go.
            position = next + 1;
            continue;
        }
        // An empty line has no name and fails here. A line break at the end of the data starts no
        // such line, since the loop ends first.
        if (!parseContentLine(logical))
            return false;
        logical.clear();
        m_currentLine = physicalLine;
        position = next;
    }
    return !m_failed;
}

bool PLInternetCalendarParser::parseContentLine(QByteArrayView line)
{
    if (m_failed)
        return false;
    QString name;
    const int64_t nameLength = parseContentLineName(line, &name);
    if (m_failed)
        return false;
    if (nameLength == 0) {
        barf(contentLineMustHaveNameMessage());
        return false;
    }
    beginContentLine(name);
    if (m_failed)
        return false;
    const int64_t position = nameLength + parseParameters(line, nameLength);
    if (m_failed)
        return false;
    if (position >= line.size() || line[position] != ':') {
        barf(expectedColonMessage());
        return false;
    }
    parseContentLineValue(line, position + 1);
    if (m_failed)
        return false;
    endContentLine(name);
    return !m_failed;
}

int64_t PLInternetCalendarParser::parseContentLineName(QByteArrayView line, QString* name)
{
    int64_t end = 0;
    while (end < line.size() && line[end] != ':' && line[end] != ';')
        ++end;
    if (end == 0 || end >= line.size())
        return 0;
    if (!decode(line.first(end), name))
        return 0;
    return end;
}

int64_t PLInternetCalendarParser::parseParameters(QByteArrayView line, int64_t position)
{
    const int64_t start = position;
    while (position < line.size() && line[position] == ';') {
        QString name;
        const int64_t nameLength = parseParameterName(line, position + 1, &name);
        if (m_failed)
            return 0;
        if (nameLength == 0) {
            barf(parameterNameMessage());
            return 0;
        }
        beginParameter(name);
        // Skips the semicolon, the name and the equals sign. In DTSTART;TZID=Europe/Berlin: the
        // parameters start at 7 and the value at 7 + 1 + 4 + 1 = 13; it ends at 26, the colon, so
        // the function returns 19.
        int64_t valueStart = position + 1 + nameLength + 1;
        while (true) {
            QString value;
            const int64_t valueLength = parseParameterValue(line, valueStart, &value);
            if (m_failed)
                return 0;
            if (valueLength == 0) {
                barf(parameterValueMessage());
                return 0;
            }
            parameterValue(value);
            if (m_failed)
                return 0;
            const int64_t after = valueStart + valueLength;
            // A comma adds another value to the same parameter, sent between the same
            // beginParameter and endParameter.
            if (after < line.size() && line[after] == ',') {
                valueStart = after + 1;
                continue;
            }
            position = after;
            break;
        }
        endParameter(name);
        if (m_failed)
            return 0;
    }
    return position - start;
}

int64_t PLInternetCalendarParser::parseParameterName(QByteArrayView line, int64_t position, QString* name)
{
    const int64_t equals = indexOfByte(line, position, '=');
    if (equals <= position)
        return 0;
    if (!decode(line.sliced(position, equals - position), name))
        return 0;
    return equals - position;
}

int64_t PLInternetCalendarParser::parseParameterValue(QByteArrayView line, int64_t position, QString* value)
{
    if (position >= line.size())
        return 0;
    int64_t end = -1;
    // Inside quotes a colon, semicolon or comma is text. The quotes stay in the value, so "" has
    // length 2 and does not count as empty.
    if (line[position] == '"') {
        const int64_t closing = indexOfByte(line, position + 1, '"');
        if (closing < 0)
            return 0;
        end = closing + 1;
    } else {
        for (int64_t i = position; i < line.size(); ++i) {
            const char c = line[i];
            if (c == ',' || c == ':' || c == ';') {
                end = i;
                break;
            }
        }
        // end is still -1 when no separator follows, which is refused like an empty value.
        if (end <= position)
            return 0;
    }
    if (!decode(line.sliced(position, end - position), value))
        return 0;
    return end - position;
}

void PLInternetCalendarParser::parseContentLineValue(QByteArrayView line, int64_t position)
{
    // An empty value sends no contentLineValue, but endContentLine still follows.
    if (position >= line.size())
        return;
    QString value;
    if (!decode(line.sliced(position), &value))
        return;
    contentLineValue(value);
}
