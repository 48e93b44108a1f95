#pragma once

#include "foundation/PLDateTime.h"

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

class PLLocaleDictionary;

/// How PLDatePatternFormatter::parse reads a text.
struct PLDateParseOptions
{
    /// Where the fields missing from the pattern come from.
    PLDateTime base = dateTimeFromYearMonthDay(1970, 1, 1);
    /// The moment two-digit years are placed around.
    PLDateTime now = currentDateTime();
    /// Off: a value outside its field's range (month 13, minute 60) fails instead of carrying over.
    bool lenient = true;
};

/// Formats dates by Unicode date-field patterns ("EEE, dd.MM.yy", "QQQ yyyy", "'Week' w", "h a") with the
/// names, designations and week rules of a locale dictionary. A pattern is compiled once into a list of
/// fields and literal texts; formatting walks that list. Letters without a meaning here give nothing.
class PLDatePatternFormatter
{
public:
    PLDatePatternFormatter() = default;
    explicit PLDatePatternFormatter(const QString& pattern);

    const QString& pattern() const { return m_pattern; }
    /// The text of the date; empty for no date (PLNoDate or the largest value).
    QString format(PLDateTime date, const PLLocaleDictionary& locale) const;
    /// One-off formatting of a pattern.
    static QString format(PLDateTime date, const QString& pattern, const PLLocaleDictionary& locale);
    /// The date a text names in this pattern, read leniently in UTC and the Gregorian calendar: any run of
    /// punctuation and white space stands for a separator of the pattern, numbers may have fewer or more
    /// digits than their field, values beyond a field's range carry into the next unit (day 32 is the 1st of
    /// the next month), a year written with one or two digits (in any year field, "yyyy" too) falls within 80
    /// years before and 20 after the options' now while three or more digits are the year as written, and
    /// AM/PM designations match in any case or by their first letter. Fields missing from the pattern come
    /// from the options' base. Nothing when the text does not fit the pattern or holds more than it.
    std::optional<PLDateTime> parse(
        const QString& text, const PLLocaleDictionary& locale, const PLDateParseOptions& options = {}) const;
    /// The pattern's date without its time: what precedes the first hour field, without the separators before
    /// it ("MM/dd/yyyy hh:mm a" gives "MM/dd/yyyy"); the whole pattern when it has no hour.
    static QString datePartOfPattern(const QString& pattern);
    /// The name of month 1 to 12 in the locale, or in English where the locale has none.
    static QString monthName(const PLLocaleDictionary& locale, int64_t month, bool isShort);

private:
    struct Token
    {
        QChar letter; ///< a field letter, or null for literal text
        int count = 0;
        QString text;
    };
    void appendField(QString& out, const Token& token, PLDateTime date, const PLLocaleDictionary& locale) const;

    QString m_pattern;
    QList<Token> m_tokens;
};
