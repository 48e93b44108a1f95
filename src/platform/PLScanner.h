#pragma once

#include "platform/PLCharacterSet.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

/// Reads numbers and words from a string, left to right, as the text parsers need it.
/// Before every scan the characters to be skipped (white space and newlines by default) are passed
/// over. A scan that fails answers false and leaves the scan location where it was. Out-parameters may
/// be null to scan without keeping the value.
class PLScanner
{
public:
    explicit PLScanner(QString string);

    /// A scanner that reads numbers with the separators of the current default locale.
    static PLScanner localizedScannerWithString(const QString& string);

    const QString& string() const { return m_string; }

    qsizetype scanLocation() const { return m_location; }
    /// Moves the location, clamped to the string.
    void setScanLocation(qsizetype location);

    const PLCharacterSet& charactersToBeSkipped() const { return m_skipped; }
    /// An empty set skips nothing.
    void setCharactersToBeSkipped(PLCharacterSet characters) { m_skipped = std::move(characters); }

    /// Whether scanString and scanUpToString match case (off by default).
    bool caseSensitive() const { return m_caseSensitive; }
    void setCaseSensitive(bool caseSensitive) { m_caseSensitive = caseSensitive; }

    /// The locale whose decimal and grouping separators numbers use; none means "." and no grouping.
    const std::optional<QLocale>& locale() const { return m_locale; }
    void setLocale(std::optional<QLocale> locale);

    /// True when only characters to be skipped remain.
    bool isAtEnd() const;

    /// Optional sign and decimal digits; a value beyond the type's range answers its limit.
    bool scanInt(int* result);
    bool scanInteger(int64_t* result) { return scanLongLong(result); }
    bool scanLongLong(int64_t* result);
    /// Hexadecimal digits after an optional 0x or 0X; a value beyond the range answers UINT_MAX.
    bool scanHexInt(unsigned* result);
    bool scanHexLongLong(uint64_t* result);
    /// The longest prefix that reads as a decimal number: sign, digits, decimal separator, exponent.
    /// Overflow answers ±HUGE_VAL, underflow 0.
    bool scanDouble(double* result);
    bool scanFloat(float* result);

    /// Consumes str when the text continues with it (ignoring case unless caseSensitive).
    bool scanString(const QString& str, QString* result);
    /// Consumes the longest run of characters of the set; false when there is none.
    bool scanCharactersFromSet(const PLCharacterSet& set, QString* result);
    /// Consumes everything before the next occurrence of stopString (or to the end); false when
    /// that would be nothing.
    bool scanUpToString(const QString& stopString, QString* result);
    bool scanUpToCharactersFromSet(const PLCharacterSet& stopSet, QString* result);

private:
    qsizetype skippedLocation() const;
    char32_t codePointAt(qsizetype index, qsizetype* length) const;
    bool startsWithAt(qsizetype index, const QString& text) const;
    qsizetype scanDigits(qsizetype index, int base, bool allowGrouping) const;
    bool scanSignedDecimal(int64_t* result, int64_t minimum, int64_t maximum);
    bool scanHex(uint64_t* result, uint64_t maximum);

    QString m_string;
    qsizetype m_location = 0;
    PLCharacterSet m_skipped;
    bool m_caseSensitive = false;
    std::optional<QLocale> m_locale;
    QString m_decimalSeparator = QStringLiteral(".");
    QString m_groupSeparator;
};
