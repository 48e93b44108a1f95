/*
 * Tells whether a typed or pasted duration, work or currency value can be accepted, and looks up
 * the display name of a column. Each check returns true or puts a localized reason into
 * errorDescription, which may be null when the caller wants only the verdict. Duration and textual
 * work share one text check, while currency has its own because it also tries the project's
 * currency formatter. None of these methods stores the value.
 */
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/PLProject.h"
#include "model/PLValueText.h"
#include "platform/PLLocalizedString.h"

#include <QVariant>

#include <cmath>

// The project's judgement of typed duration and work texts, and the names of columns in undo actions.

namespace {

/// Nothing, an empty text or a value that is no text is empty; a text must begin with a number of 0 or more.
bool isValidQuantityText(const QVariant& value, QString* errorDescription)
{
    const auto refuse = [errorDescription](const char* key) {
        if (errorDescription)
            *errorDescription = PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
        return false;
    };
    // Emptiness is tested before trimming, so a text of spaces alone is not refused here but goes
    // on to the number test.
    if (value.metaType() != QMetaType::fromType<QString>() || value.toString().isEmpty())
        return refuse("ValueNotEmpty");
    const std::optional<double> number = leadingNumberOfText(value.toString().trimmed());
    if (!number)
        return refuse("ValueNotNumber");
    if (*number < 0)
        return refuse("ValueGreaterOrEqualThanZero");
    return true;
}

} // namespace

bool PLProject::isValidDurationValue(const QVariant& value, QString* errorDescription) const
{
    return isValidQuantityText(value, errorDescription);
}

bool PLProject::isValidWorkValue(const QVariant& value, QString* errorDescription) const
{
    // Work also arrives as minutes (a pasted or computed cell), not only as typed text.
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<double>() || type == QMetaType::fromType<float>()
        || type == QMetaType::fromType<int>() || type == QMetaType::fromType<qlonglong>()
        || type == QMetaType::fromType<uint>() || type == QMetaType::fromType<qulonglong>()) {
        // Zero passes and -30 is refused. NaN is refused too, because its comparison with 0 is
        // false.
        if (value.toDouble() >= 0)
            return true;
        if (errorDescription)
            *errorDescription
                = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueGreaterOrEqualThanZero"));
        return false;
    }
    return isValidQuantityText(value, errorDescription);
}

bool PLProject::isValidCurrencyValue(const QVariant& value, QString* errorDescription) const
{
    const auto refuse = [errorDescription](const char* key) {
        if (errorDescription)
            *errorDescription = PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
        return false;
    };
    std::optional<double> number;
    if (value.metaType() == QMetaType::fromType<QString>()) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return refuse("ValueNotEmpty");
        // The formatter gets the first try, and the plain leading number is used only when it
        // finds none.
        number = m_sharedCurrencyFormatter.numberFromString(text);
        if (!number)
            number = leadingNumberOfText(text);
    } else if (value.isValid()) {
        bool ok = false;
        const double amount = value.toDouble(&ok);
        if (ok)
            number = amount;
    } else {
        return refuse("ValueNotEmpty");
    }
    // The finite test has to come before the sign test: NaN < 0 is false, so NaN would otherwise
    // be accepted.
    if (!number || !std::isfinite(*number))
        return refuse("ValueNotNumber");
    if (*number < 0)
        return refuse("ValueGreaterOrEqualThanZero");
    return true;
}

QString PLProject::localizedNameForColumnWithName(const QString& column) const
{
    if (column.startsWith(PLGridTaskColumns::gridClass().columnPrefix()) && m_taskColumns) {
        // Duration is looked up under the identifier of its string column. A column that the grid
        // does not know falls through to the string table below.
        const QString identifier
            = column == QLatin1String("PLTaskDuration") ? QStringLiteral("PLTaskDurationString") : column;
        if (const PLColumnDescriptionPtr description = m_taskColumns->columnWithIdentifier(identifier))
            return description->caption();
    }
    return PLLocalizedString(QStringLiteral("PLColumnNamesStrings"), column);
}
