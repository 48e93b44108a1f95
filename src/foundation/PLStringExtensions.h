#pragma once

#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QVariant>

#include <cstdint>

class PLCharacterSet;

/// A one-character string; code points above 0xFFFF give the empty string.
QString stringWithCharacter(uint32_t character);

/// The bytes up to the terminating zero decoded in the encoding; a null string for a null pointer or
/// bytes that do not decode.
QString stringWithCString(const char* cString, QStringConverter::Encoding usingEncoding);

/// True for nil, a value that is not a string (the null object too), the empty string and a string of
/// only spaces, tabs, carriage returns and line feeds.
bool isNullOrEmpty(const QVariant& object);
bool isNullOrEmpty(const QString& text);

/// Equal when both are null or both have the same text (ignoring case when asked); a null string never
/// equals a non-null one.
bool stringIsEqualToString(const QString& a, const QString& b, bool caseInsensite);

/// True when nothing but spaces, tabs, carriage returns and line feeds is in the text.
bool isEmpty(const QString& text);

/// Removes spaces, tabs, carriage returns and line feeds at both ends; other white space stays.
QString stringByRemovingSurroundingWhitespace(const QString& text);

/// Removes every U+0020 space; tabs and other white space stay.
QString stringByRemovingWhitespace(const QString& text);

/// Every literal occurrence of target replaced.
QString stringByReplacing(const QString& text, const QString& target, const QString& with);

/// A rough check of an e-mail address: something, "@", dot-separated labels, a last label of two or
/// more letters.
bool isValidEmail(const QString& text);

/// Prepares a field for delimited text. With a qualifier (not null) the qualifier is doubled inside and
/// wrapped around, always; without one the text is quoted with quotation marks only when it holds the
/// delimiter or a line feed.
QString stringByQuotingAndEscaping(const QString& text, const QString& delimiter, const QString& qualifier);

/// Reads the next logical line of delimited text from scanPos (which moves past it): doubled qualifiers
/// give one, single qualifiers switch quoting and vanish, line breaks inside quotes stay. A null string
/// when the text is used up. A null or empty qualifier means the quotation mark. With a delimiter, only a
/// qualifier that begins a field opens quotes: one inside a field is a character of it.
QString getNextCSVLine(
    const QString& text, qsizetype& scanPos, const QString& textQualifier, const QString& delimiter = QString());

/// The fields of one line, at most 201.
QStringList extractComponents(const QString& line, const QString& delimiter, const QString& textQualifier);

/// One field of a line. position is the index of the delimiter before the field (-1 at the start) and
/// is set to the index of the delimiter after it (or the end of the text).
QString parseCSVField(const QString& line, qsizetype& position, const QString& delimiter, const QString& qualifier);

/// The first 16 bytes of the SHA-256 digest in lower-case hex. The digested bytes are the leading UTF-8
/// bytes of the text, as many as the text has UTF-16 units: stored passwords depend on this form.
/// A text for which isNullOrEmpty() holds is returned unchanged.
QString sha256Digest(const QString& text);

/// Removes every character of the set.
void removeCharactesInSet(QString& text, const PLCharacterSet& set);

/// A new UUID as upper-case hex with hyphens.
QString newUUIDString();
/// The name without a trailing number of one or two digits, and that number ("Task 15" gives "Task "
/// and 15). Names of two characters or less are returned unchanged and number is left alone.
QString splitTrailingNumber(const QString& name, int64_t* number);
