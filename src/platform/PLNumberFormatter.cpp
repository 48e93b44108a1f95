/*
 * Writes numbers with Qt's locale rules and reads them back; ICU only tells where the percent sign
 * goes. The factory functions choose the style, fraction digits, suffix and bounds that both
 * directions then use. Writing rounds to the maximum of fraction digits and, except for currency,
 * trims zeros down to the minimum. Reading strips symbols, suffix and blanks before Qt parses the
 * rest. The lower bound and the ban on fractions apply to reading only.
 */
#include "platform/PLNumberFormatter.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

namespace {

// The locale's percent pattern (sign before or after, with or without a space) is ICU's; the digits are
// Qt's like every other style, so that all styles follow one locale the same way.
QString percentText(const QLocale& locale, const QString& number)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createPercentInstance(icu::Locale(locale.name().toLatin1().constData()), status));
    icu::UnicodeString probe;
    // 700 stays below a thousand, so no grouping separator splits its digits and one match covers
    // them all.
    if (U_SUCCESS(status) && format)
        format->format(int32_t(7), probe);
    const QString pattern = U_SUCCESS(status) && format
        ? QString::fromUtf16(reinterpret_cast<const char16_t*>(probe.getBuffer()), probe.length())
        : QString();
    // The probe is 7 (700 %) in ICU's digits; its digits are replaced by the number.
    static const QRegularExpression digits(QStringLiteral("[\\d]+"));
    const QRegularExpressionMatch match = digits.match(pattern);
    // Without a usable pattern the sign simply follows the number.
    if (!match.hasMatch())
        return number + locale.percent();
    QString text = pattern;
    // With the pattern "700 %" and the number "25" the result is "25 %".
    return text.replace(match.capturedStart(), match.capturedLength(), number);
}

} // namespace

PLNumberFormatter::PLNumberFormatter(Style style)
    : m_style(style)
{
    // The decimal style keeps the field defaults of 0 and 2.
    if (style == Style::Currency)
        setFractionDigits(2, 2);
    else if (style == Style::Percent)
        setFractionDigits(0, 0);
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

PLNumberFormatter PLNumberFormatter::percentFormatter()
{
    return PLNumberFormatter(Style::Percent);
}

PLNumberFormatter PLNumberFormatter::integerFormatter()
{
    PLNumberFormatter formatter(Style::Decimal);
    formatter.setFractionDigits(0, 0);
    formatter.setAllowsFloats(false);
    return formatter;
}

PLNumberFormatter PLNumberFormatter::metricFormatter(bool metricSystem)
{
    PLNumberFormatter formatter(Style::Decimal);
    formatter.setPositiveSuffix(metricSystem ? QStringLiteral(" cm") : QStringLiteral(" in"));
    formatter.setMinimum(0.0);
    return formatter;
}

void PLNumberFormatter::setFractionDigits(int minimum, int maximum)
{
    // The minimum is settled first because it is the lower limit for the maximum: 3 and 1 become 3
    // and 3, and 20 and 20 become 15 and 15.
    m_minimumFractionDigits = std::clamp(minimum, 0, 15);
    m_maximumFractionDigits = std::clamp(maximum, m_minimumFractionDigits, 15);
}

QString PLNumberFormatter::stringFromNumber(double value) const
{
    if (!std::isfinite(value))
        return QString();
    const QLocale locale = effectiveLocale();
    // Scaling comes before the zero check and the rounding, so that both work on the digits that
    // are shown.
    if (m_style == Style::Percent)
        value *= 100;
    // A value that rounds to zero is shown without a sign.
    const double scale = std::pow(10.0, m_maximumFractionDigits);
    // With two fraction digits, -0.004 scales to 0.4 and rounds to 0; left alone it would be shown
    // as "-0".
    if (std::round(std::fabs(value) * scale) == 0)
        value = 0;
    // Currency leaves here, so its zeros are not trimmed and the suffix is not added.
    if (m_style == Style::Currency)
        return locale.toCurrencyString(value, m_currencySymbol, m_maximumFractionDigits);

    QString text = locale.toString(value, 'f', m_maximumFractionDigits);
    const QString decimalPoint = locale.decimalPoint();
    const qsizetype point = text.lastIndexOf(decimalPoint);
    if (point >= 0) {
        const QString zero = locale.zeroDigit();
        qsizetype end = text.size();
        // With 0 to 2 digits, "12.50" is cut to "12.5", and "12.00" to "12.", whose bare point is
        // then dropped as well. A minimum of 1 would keep "12.0".
        const qsizetype keep = point + decimalPoint.size() + m_minimumFractionDigits;
        // The zero is the locale's own digit and may take more than one code unit, hence the steps
        // of its size.
        while (end > keep && text.mid(end - zero.size(), zero.size()) == zero)
            end -= zero.size();
        if (end == point + decimalPoint.size())
            end = point;
        text.truncate(end);
    }
    return m_style == Style::Percent ? percentText(locale, text) : text + m_positiveSuffix;
}

std::optional<double> PLNumberFormatter::numberFromString(const QString& text) const
{
    QString cleaned = text;
    if (!m_currencySymbol.isEmpty())
        cleaned.remove(m_currencySymbol);
    if (m_style == Style::Percent)
        cleaned.remove(effectiveLocale().percent());
    // The suffix is matched without its blank and in either case, so "12cm" and "12 CM" both read
    // as 12.
    if (!m_positiveSuffix.trimmed().isEmpty())
        cleaned.remove(m_positiveSuffix.trimmed(), Qt::CaseInsensitive);
    cleaned.remove(QChar::Nbsp);
    // simplified turns other whitespace into plain blanks, so this also removes blanks that group
    // digits: "1 234" becomes "1234".
    cleaned = cleaned.simplified().remove(QLatin1Char(' '));
    if (cleaned.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = effectiveLocale().toDouble(cleaned, &ok);
    // The ban on fractions looks at the value, not the spelling: 5.0 passes and 5.5 does not.
    if (!ok || !std::isfinite(value) || (!m_allowsFloats && value != std::trunc(value)))
        return std::nullopt;
    const double result = m_style == Style::Percent ? value / 100 : value;
    // The bound is compared with the value that is returned, so a percentage of 25 is checked as
    // 0.25. A value equal to the bound reads.
    if (m_minimum && result < *m_minimum)
        return std::nullopt;
    return result;
}
