/*
 * Converts between bytes and text by encoding number, with one table that both directions search
 * for the name of the Qt converter. Decoding is strict and gives no text for an unknown number or
 * malformed bytes, whereas encoding falls back to UTF-8.
 */
#include "exchange/PLTextEncodings.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <iterator>

namespace {

struct EncodingName
{
    int64_t number;
    const char* name;
};

constexpr EncodingName s_encodingNames[] = {
    { 1, "US-ASCII" },
    { 3, "EUC-JP" },
    { 4, "UTF-8" },
    { 5, "ISO-8859-1" },
    { 8, "Shift_JIS" },
    { 9, "ISO-8859-2" },
    { 10, "UTF-16" },
    { 11, "windows-1251" },
    { 12, "windows-1252" },
    { 13, "windows-1253" },
    { 14, "windows-1254" },
    { 15, "windows-1250" },
    { 21, "ISO-2022-JP" },
    { 30, "macintosh" },
    { 0x90000100, "UTF-16BE" },
    { 0x94000100, "UTF-16LE" },
    { 0x8c000100, "UTF-32" },
    { 0x98000100, "UTF-32BE" },
    { 0x9c000100, "UTF-32LE" },
};

} // namespace

QList<int64_t> textEncodingNumbers()
{
    QList<int64_t> numbers;
    for (const EncodingName& entry : s_encodingNames)
        numbers.append(entry.number);
    return numbers;
}

QString textEncodingName(int64_t encoding)
{
    for (const EncodingName& entry : s_encodingNames) {
        if (entry.number == encoding)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

std::optional<QString> decodedText(const QByteArray& bytes, int64_t encoding)
{
    const QString name = textEncodingName(encoding);
    if (name.isEmpty())
        return std::nullopt;
    // Stateless makes a sequence cut off at the end of the bytes an error instead of holding it
    // back for a next call, so hasError() catches truncated input too.
    QStringDecoder decoder(name.toLatin1().constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // A mark left in the text would become an invisible first character and keep the first header
    // field from matching a column.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QByteArray encodedText(const QString& text, int64_t encoding)
{
    const QString name = textEncodingName(encoding);
    QStringEncoder encoder(name.isEmpty() ? "UTF-8" : name.toLatin1().constData(), QStringEncoder::Flag::Stateless);
    // Some converters, such as ISO-2022-JP, exist only when Qt is built with ICU.
    if (!encoder.isValid())
        return text.toUtf8();
    return encoder.encode(text);
}
