/*
 * Tests, trims, converts and digests strings, reads and writes delimited text, and makes UUIDs. To
 * read delimited text, getNextCSVLine cuts off one record with its qualifiers still in place, and
 * extractComponents walks that record by calling parseCSVField with a shared position that runs
 * from -1 to the record's length. Null and empty strings differ in several places: null can mean
 * failure, the end of the text or no qualifier.
 */
#include "foundation/PLStringExtensions.h"

#include "foundation/PLDataExtensions.h"
#include "platform/PLCharacterSet.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr qsizetype maximumCSVFields = 201;

bool isLineWhitespace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isNewline(QChar c)
{
    // Wider than isLineWhitespace: besides line feed and carriage return it takes vertical tab,
    // form feed, next line (0x85) and the Unicode line and paragraph separators.
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QChar qualifierCharacter(const QString& qualifier)
{
    return qualifier.isEmpty() ? QChar(u'"') : qualifier.at(0);
}

} // namespace

QString stringWithCharacter(uint32_t character)
{
    // A QChar holds a single UTF-16 unit, so larger code points do not fit in one.
    if (character > 0xFFFF)
        return QStringLiteral("");
    return QString(QChar(char16_t(character)));
}

QString stringWithCString(const char* cString, QStringConverter::Encoding usingEncoding)
{
    if (!cString)
        return {};
    // Stateless makes a sequence cut off at the end an error instead of a remainder kept for a
    // next call.
    QStringDecoder decoder(usingEncoding, QStringConverter::Flag::Stateless);
    // The conversion runs when the result becomes a QString, so hasError() is meaningful only
    // after this line.
    QString text = decoder.decode(QByteArrayView(cString));
    if (decoder.hasError())
        return {};
    // Null is reserved for failure, so empty input must give an empty string that is not null.
    if (text.isNull())
        text = QStringLiteral("");
    return text;
}

bool isNullOrEmpty(const QString& text)
{
    // all_of is true for an empty range, which covers null and empty strings.
    return std::all_of(text.begin(), text.end(), isLineWhitespace);
}

bool isNullOrEmpty(const QVariant& object)
{
    // The null object, like any value that is not a string, counts as empty.
    if (!object.isValid() || object.metaType().id() != QMetaType::QString)
        return true;
    return isNullOrEmpty(object.toString());
}

bool stringIsEqualToString(const QString& a, const QString& b, bool caseInsensite)
{
    // QString::compare treats null and empty as equal, so null has to be settled first.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.compare(b, caseInsensite ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

bool isEmpty(const QString& text)
{
    return isNullOrEmpty(text);
}

QString stringByRemovingSurroundingWhitespace(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isLineWhitespace(text.at(first)))
        ++first;
    while (last > first && isLineWhitespace(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

QString stringByRemovingWhitespace(const QString& text)
{
    QString result = text;
    result.remove(u' ');
    return result;
}

QString stringByReplacing(const QString& text, const QString& target, const QString& with)
{
    // QString::replace matches an empty target around every character and would insert the
    // replacement there.
    if (target.isEmpty())
        return text;
    QString result = text;
    return result.replace(target, with);
}

bool isValidEmail(const QString& text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("^.+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2}[A-Za-z]*$")));
    return pattern.match(text).hasMatch();
}

QString stringByQuotingAndEscaping(const QString& text, const QString& delimiter, const QString& qualifier)
{
    // An empty qualifier that is not null switches quoting off: nothing is doubled or wrapped,
    // even if the text holds the delimiter. With an apostrophe as qualifier, it's becomes 'it''s'.
    if (!qualifier.isNull()) {
        QString escaped = text;
        if (!qualifier.isEmpty())
            escaped.replace(qualifier, qualifier + qualifier);
        return qualifier + escaped + qualifier;
    }
    // Either line-break character would end the record on reading, and a leading double quote would be
    // read as a qualifier: such values are quoted too.
    if (!text.contains(delimiter) && !text.contains(u'\n') && !text.contains(u'\r') && !text.startsWith(u'"'))
        return text;
    // With a comma as delimiter, a,"b becomes "a,""b", while a"b has already been returned
    // unchanged.
    QString escaped = text;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString getNextCSVLine(const QString& text, qsizetype& scanPos, const QString& textQualifier, const QString& delimiter)
{
    const QChar qualifier = qualifierCharacter(textQualifier);
    const qsizetype length = text.size();
    // A start position outside the text is moved to its nearest end, so the loop never indexes out
    // of range.
    qsizetype i = std::clamp<qsizetype>(scanPos, 0, length);
    bool quoted = false;
    QString line;
    // The field splitting takes a qualifier only where a field begins: a record that has one elsewhere
    // (Bob "the builder", 5" pipe) still ends at its line's end.
    const auto atFieldStart
        = [&line, &delimiter] { return delimiter.isEmpty() || line.isEmpty() || line.endsWith(delimiter); };
    while (i < length) {
        const QChar c = text.at(i);
        // Qualifiers stay in the record, so that the field splitting still sees which delimiters and
        // line breaks were quoted; a doubled one is an escaped qualifier and does not switch.
        if (c == qualifier && (quoted || atFieldStart())) {
            if (i + 1 < length && text.at(i + 1) == qualifier) {
                line += qualifier;
                line += qualifier;
                i += 2;
            } else {
                quoted = !quoted;
                line += qualifier;
                ++i;
            }
            continue;
        }
        if (!quoted && isNewline(c)) {
            ++i;
            // CR LF, and likewise two line feeds, end one line.
            if (i < length - 1 && isNewline(text.at(i)))
                ++i;
            break;
        }
        line += c;
        ++i;
    }
    scanPos = i;
    // An empty record that reaches the end counts as the end of the text. This also absorbs a
    // final CR LF: for a, CR, LF (length 3) the first call stops at 2, because the skip above
    // leaves a last character alone, and the next call finds only the line feed and returns null.
    // A blank line further up gives an empty string that is not null.
    if (line.isEmpty() && i >= length)
        return {};
    if (line.isNull())
        line = QStringLiteral("");
    return line;
}

QString parseCSVField(const QString& line, qsizetype& position, const QString& delimiter, const QString& qualifier)
{
    const qsizetype length = line.size();
    // A negative position marks the first field, which has no delimiter before it to skip.
    const qsizetype start = position < 0 ? 0 : position + std::max<qsizetype>(1, delimiter.size());
    const QChar q = qualifierCharacter(qualifier);
    if (start >= length) {
        position = length;
        return QStringLiteral("");
    }
    if (line.at(start) == q) {
        const QString qualifierText = qualifier.isEmpty() ? QString(q) : qualifier;
        // A qualifier that is the last character of the line has nothing to enclose and is
        // returned as the field's text.
        if (start == length - 1) {
            position = length;
            return qualifierText;
        }
        // Finds the closing qualifier, stepping over doubled ones. In "a""b",c the scan jumps from
        // 2 to 4 and stops at 5; the text between, a""b, is reduced to a"b, and position becomes
        // 6, the index of the comma. Without a closing qualifier the field runs to the end of the
        // line.
        qsizetype i = start + 1;
        while (i < length) {
            if (line.at(i) == q) {
                if (i + 1 < length && line.at(i + 1) == q) {
                    i += 2;
                    continue;
                }
                break;
            }
            ++i;
        }
        QString field = line.mid(start + 1, i - start - 1);
        field.replace(qualifierText + qualifierText, qualifierText);
        position = std::min(i + 1, length);
        return field;
    }
    const qsizetype next = delimiter.isEmpty() ? -1 : line.indexOf(delimiter, start);
    position = next < 0 ? length : next;
    return line.mid(start, position - start);
}

QStringList extractComponents(const QString& line, const QString& delimiter, const QString& textQualifier)
{
    QStringList fields;
    qsizetype position = -1;
    // A position equal to the line's length means that the last field has been read. For a, with a
    // comma as delimiter it goes from -1 to 1 to 2, which gives "a" and an empty field; an empty
    // line gives one empty field. Fields beyond the limit are dropped.
    while (position < line.size() && fields.size() < maximumCSVFields)
        fields.append(parseCSVField(line, position, delimiter, textQualifier));
    return fields;
}

QString sha256Digest(const QString& text)
{
    if (isNullOrEmpty(text))
        return text;
    // The digested byte count is the UTF-16 length, never more than the UTF-8 length.
    return sha256Digest(text.toUtf8().left(text.size()));
}

void removeCharactesInSet(QString& text, const PLCharacterSet& set)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is tested as one code point and kept or dropped whole, so removal
        // cannot split it. An unpaired surrogate is tested like an ordinary character.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
            if (!set.longCharacterIsMember(code))
                result.append(c).append(text.at(i + 1));
            ++i;
        } else if (!set.characterIsMember(c)) {
            result.append(c);
        }
    }
    text = result;
}

QString newUUIDString()
{
    // Every new entry takes one, and a paste of thousands of rows makes thousands: the 122 random bits of a
    // version 4 UUID come from the global generator (seeded from the system's) rather than one system
    // request each. The digits are written straight into the text.
    QRandomGenerator* random = QRandomGenerator::global();
    // Bits 12 to 15 of the high half become the version digit 4. The top two bits of the low half
    // become binary 10, so the fourth group begins with 8, 9, A or B.
    const uint64_t high = (random->generate64() & ~uint64_t(0xF000)) | uint64_t(0x4000);
    const uint64_t low = (random->generate64() & ~(uint64_t(0xC) << 60)) | (uint64_t(0x8) << 60);
    static constexpr char Digits[] = "0123456789ABCDEF";
    // The buffer starts uninitialised, so all 36 places must be written: 8 + 4 + 4 + 4 + 12 digits
    // and four hyphens.
    QString text(36, Qt::Uninitialized);
    QChar* out = text.data();
    // Writes only the lowest digits of the value, highest first, so callers shift the wanted part
    // down and need not mask what lies above it.
    const auto put = [&out](uint64_t value, int digits) {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
            *out++ = QLatin1Char(Digits[(value >> shift) & 0xF]);
    };
    put(high >> 32, 8);
    *out++ = QLatin1Char('-');
    put(high >> 16, 4);
    *out++ = QLatin1Char('-');
    put(high, 4);
    *out++ = QLatin1Char('-');
    put(low >> 48, 4);
    *out++ = QLatin1Char('-');
    put(low, 12);
    return text;
}

QString splitTrailingNumber(const QString& name, int64_t* number)
{
    // At least three characters here means that removing two digits still leaves a name, and that
    // back() below never meets an empty string.
    if (name.size() <= 2)
        return name;
    int64_t value = 0;
    QString result = name;
    const QChar last = result.back();
    // At most two digits are taken: "Task 2024" gives "Task 20" and 24. Without a trailing digit
    // the name stays whole and the number is set to 0.
    if (last.isDigit()) {
        value = last.digitValue();
        result.chop(1);
        const QChar previous = result.back();
        if (previous.isDigit()) {
            value += 10 * previous.digitValue();
            result.chop(1);
        }
    }
    if (number)
        *number = value;
    return result;
}
