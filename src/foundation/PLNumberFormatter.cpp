/*
 * Converts between doubles and text in the notation of one locale, as plain decimals or as
 * currency. Reading strips what writing adds, such as grouping and the symbol, before the locale
 * parses the rest.
 */
#include "foundation/PLNumberFormatter.h"

#include <cmath>

PLNumberFormatter::PLNumberFormatter(Style style, const QLocale& locale)
    : m_style(style)
    , m_locale(locale)
{ }

QString PLNumberFormatter::stringFromNumber(double value) const
{
    // Infinities and NaN become a null string.
    if (!std::isfinite(value))
        return QString();
    if (m_style == Style::Currency) {
        const QString symbol = m_currencySymbol.isEmpty() ? m_locale.currencySymbol() : m_currencySymbol;
        return m_locale.toCurrencyString(value, symbol, 2);
    }
    QString text = m_locale.toString(value, 'f', 2);
    const QString decimal = m_locale.decimalPoint();
    // In an English locale 1234.5 gives "1,234.50" and then "1,234.5"; 1200 gives "1,200.00",
    // "1,200." and "1,200". Zeros are cut only after a decimal point, or 1200 would lose its own.
    if (text.contains(decimal)) {
        while (text.endsWith(m_locale.zeroDigit()))
            text.chop(1);
        if (text.endsWith(decimal))
            text.chop(decimal.size());
    }
    // "-0" of a tiny negative value reads better as "0".
    if (text == m_locale.negativeSign() + m_locale.zeroDigit())
        text = m_locale.zeroDigit();
    return text;
}

std::optional<double> PLNumberFormatter::numberFromString(const QString& text) const
{
    QString plain = text;
    if (m_style == Style::Currency) {
        plain.remove(m_currencySymbol.isEmpty() ? m_locale.currencySymbol() : m_currencySymbol);
        plain.remove(m_locale.currencySymbol());
    }
    plain.remove(m_locale.groupSeparator());
    plain.remove(QChar::Nbsp);
    plain = plain.simplified().remove(QLatin1Char(' '));
    if (plain.isEmpty())
        return std::nullopt;
    // A currency amount may be written in parentheses for a negative value.
    bool negative = false;
    // "(12.5)" is read as 12.5 and negated on return.
    if (plain.startsWith(QLatin1Char('(')) && plain.endsWith(QLatin1Char(')'))) {
        negative = true;
        plain = plain.mid(1, plain.size() - 2);
    }
    bool ok = false;
    const double value = m_locale.toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}
