/*
 * Turns a cell's value into display text and typed text back into a double, both through the one
 * number formatter it holds. Showing gives empty text for values that are not finite numbers and,
 * when the flag is set, settles ties half to even before the formatter sees the number.
 */
#include "grid/cells/PLNumberCellFormatter.h"

#include "platform/PLLocalizedString.h"

#include <cmath>

PLNumberCellFormatter::PLNumberCellFormatter(const PLNumberFormatter& formatter)
    : m_formatter(formatter)
{ }

double PLNumberCellFormatter::roundedHalfToEven(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    const double lower = std::floor(scaled);
    const double rest = scaled - lower;
    // Products of binary fractions land a few units of the last place off a true half.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(scaled));
    double rounded;
    // With two digits 1.005 scales to a hair under 100.5: lower is 100, even, so the result is 1.
    // 1.015 has lower 101, odd, and goes up to 1.02. Because floor is used, -2.5 with no digits
    // has lower -3, odd, and gives -2.
    if (std::fabs(rest - 0.5) <= tolerance)
        rounded = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    else
        rounded = std::round(scaled);
    return rounded / scale;
}

QString PLNumberCellFormatter::stringForObjectValue(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return QString();
    bool ok = false;
    double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return QString();
    if (m_roundsHalfToEven)
        number = roundedHalfToEven(number, m_formatter.maximumFractionDigits());
    return m_formatter.stringFromNumber(number);
}

bool PLNumberCellFormatter::getObjectValue(QVariant* value, const QString& text, QString* errorDescription) const
{
    const std::optional<double> number = m_formatter.numberFromString(text);
    if (!number) {
        if (errorDescription)
            *errorDescription
                = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLNumberFieldInvalidNumber"));
        return false;
    }
    if (value)
        *value = *number;
    return true;
}
