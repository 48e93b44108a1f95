#include "model/fields/PLValueText.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QVariant>

#include <cmath>

// The project's judgement of typed durations, work, costs and rates before the columns read them.

namespace {

bool refuseTypedValue(QString* errorDescription, const char* key)
{
    if (errorDescription)
        *errorDescription = PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
    return false;
}

bool isNonEmptyText(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QString>() && !value.toString().isEmpty();
}

bool isBoxedNumber(const QVariant& value)
{
    const QMetaType type = value.metaType();
    return type == QMetaType::fromType<double>() || type == QMetaType::fromType<float>()
        || type == QMetaType::fromType<int>() || type == QMetaType::fromType<qlonglong>()
        || type == QMetaType::fromType<uint>() || type == QMetaType::fromType<qulonglong>();
}

/// A text must begin with a number of 0 or more.
bool isValidQuantityText(const QString& text, QString* errorDescription)
{
    const std::optional<double> number = leadingNumberOfText(text.trimmed());
    if (!number)
        return refuseTypedValue(errorDescription, "ValueNotNumber");
    if (*number < 0)
        return refuseTypedValue(errorDescription, "ValueGreaterOrEqualThanZero");
    return true;
}

} // namespace

bool PLProject::isValidDurationValue(const QVariant& value, QString* errorDescription) const
{
    if (!isNonEmptyText(value))
        return refuseTypedValue(errorDescription, "ValueNotEmpty");
    return isValidQuantityText(value.toString(), errorDescription);
}

bool PLProject::isValidWorkValue(const QVariant& value, QString* errorDescription) const
{
    // Work also arrives as minutes (a pasted or computed cell), not only as typed text.
    if (isBoxedNumber(value))
        return value.toDouble() >= 0 || refuseTypedValue(errorDescription, "ValueGreaterOrEqualThanZero");
    if (!isNonEmptyText(value))
        return refuseTypedValue(errorDescription, "ValueNotEmpty");
    return isValidQuantityText(value.toString(), errorDescription);
}

bool PLProject::isValidCurrencyValue(const QVariant& value, QString* errorDescription) const
{
    if (!isBoxedNumber(value))
        return refuseTypedValue(errorDescription, "ValueNotEmpty");
    // Not a number or infinite: no cost can be either.
    return std::isfinite(value.toDouble()) || refuseTypedValue(errorDescription, "ValueNotNumber");
}

bool PLProject::isValidRateValue(const QVariant& value, QString* errorDescription) const
{
    if (!isNonEmptyText(value))
        return refuseTypedValue(errorDescription, "ValueNotEmpty");
    QString text = value.toString();
    for (const QChar c : m_currencySymbol)
        text.remove(c);
    // Negative rates pass: the rate columns decide about their sign.
    if (!leadingNumberOfText(text.trimmed()))
        return refuseTypedValue(errorDescription, "ValueNotNumber");
    return true;
}
