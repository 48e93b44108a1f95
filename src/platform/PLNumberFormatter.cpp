#include "platform/PLNumberFormatter.h"

#include <algorithm>
#include <cmath>

PLNumberFormatter::PLNumberFormatter(Style style)
    : m_style(style)
{
    if (style == Style::Currency)
        setFractionDigits(2, 2);
}

PLNumberFormatter PLNumberFormatter::decimalFormatter()
{
    return PLNumberFormatter(Style::Decimal);
}

PLNumberFormatter PLNumberFormatter::currencyFormatter(const QString& currencySymbol)
{
    PLNumberFormatter formatter(Style::Currency);
    formatter.setCurrencySymbol(currencySymbol);
    return formatter;
}

void PLNumberFormatter::setFractionDigits(int minimum, int maximum)
{
    m_minimumFractionDigits = std::clamp(minimum, 0, 15);
    m_maximumFractionDigits = std::clamp(maximum, m_minimumFractionDigits, 15);
}

QString PLNumberFormatter::stringFromNumber(double value) const
{
    if (!std::isfinite(value))
        return QString();
    const QLocale locale = effectiveLocale();
    // A value that rounds to zero is shown without a sign.
    const double scale = std::pow(10.0, m_maximumFractionDigits);
    if (std::round(std::fabs(value) * scale) == 0)
        value = 0;
    if (m_style == Style::Currency)
        return locale.toCurrencyString(value, m_currencySymbol, m_maximumFractionDigits);

    QString text = locale.toString(value, 'f', m_maximumFractionDigits);
    const QString decimalPoint = locale.decimalPoint();
    const qsizetype point = text.lastIndexOf(decimalPoint);
    if (point >= 0) {
        const QString zero = locale.zeroDigit();
        qsizetype end = text.size();
        const qsizetype keep = point + decimalPoint.size() + m_minimumFractionDigits;
        while (end > keep && text.mid(end - zero.size(), zero.size()) == zero)
            end -= zero.size();
        if (end == point + decimalPoint.size())
            end = point;
        text.truncate(end);
    }
    return text;
}

std::optional<double> PLNumberFormatter::numberFromString(const QString& text) const
{
    QString cleaned = text;
    if (!m_currencySymbol.isEmpty())
        cleaned.remove(m_currencySymbol);
    cleaned.remove(QChar::Nbsp);
    cleaned = cleaned.simplified().remove(QLatin1Char(' '));
    if (cleaned.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = effectiveLocale().toDouble(cleaned, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
