#pragma once

#include "foundation/PLDateTime.h"

#include <QChar>
#include <QList>
#include <QString>

class PLLocaleDictionary;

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
