#pragma once

#include <QLocale>
#include <QString>

#include <optional>

/// Writes and reads numbers for the cells, texts and messages of a project in the locale's notation. The
/// decimal style writes grouped numbers with at most two fraction digits ("1,234.5"); the currency style
/// writes exactly two fraction digits with the currency symbol. Reading is lenient: grouping separators,
/// white space and the currency symbol are passed over.
class PLNumberFormatter
{
public:
    enum class Style { Decimal, Currency };

    explicit PLNumberFormatter(Style style, const QLocale& locale = QLocale());

    Style style() const { return m_style; }
    const QLocale& locale() const { return m_locale; }
    void setLocale(const QLocale& locale) { m_locale = locale; }
    /// The symbol of the currency style; the locale's own when empty.
    const QString& currencySymbol() const { return m_currencySymbol; }
    void setCurrencySymbol(const QString& symbol) { m_currencySymbol = symbol; }

    QString stringFromNumber(double value) const;
    /// The number the whole text stands for; nothing when it holds no number or more than one.
    std::optional<double> numberFromString(const QString& text) const;

private:
    Style m_style;
    QLocale m_locale;
    QString m_currencySymbol;
};
