#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The text encodings of delimited text, by the platform's encoding numbers that the options store (4 UTF-8,
// 30 Mac OS Roman, ...), each with the name Qt's converters know it by. One table for every reader and
// writer of text files.

/// The converter name of an encoding number; empty for a number the table does not hold.
QString textEncodingName(int64_t encoding);
/// Every encoding number of the table, in its order.
QList<int64_t> textEncodingNumbers();
/// The bytes decoded; a UTF-8 or UTF-16 byte order mark is skipped. Empty optional when the encoding is
/// unknown or the bytes are not valid in it (never decoded into replacement characters).
std::optional<QString> decodedText(const QByteArray& bytes, int64_t encoding);
/// The text in the encoding; characters it lacks are replaced. UTF-8 for an unknown encoding.
QByteArray encodedText(const QString& text, int64_t encoding);
