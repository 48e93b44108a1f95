/*
 * Turns work in minutes into display text: a material amount with its label, or work in the
 * project's work format with the unit's short name, and no text when the project, resource type or
 * format offers no unit.
 */
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLRateAndWorkUnits.h"
#include "model/fields/PLValueText.h"
#include "model/project/PLProject.h"

#include <cmath>

QString PLAssignment::workStringValue(
    double work, const PLProject* project, PLResourceType resourceType, const QString& label)
{
    if (!project)
        return QString(QLatin1String(""));
    const PLNumberFormatter& decimal = project->sharedDezimalNumberFormatter();
    if (resourceType == PLResourceType::Material) {
        // Material amounts count 60 to the unit, so 90 is shown as 1.5.
        QString text = decimal.stringFromNumber(roundedToOneDecimal(work / 60));
        if (!label.isEmpty())
            text += QLatin1Char(' ') + label;
        return text;
    }
    if (resourceType != PLResourceType::Work)
        return QString(QLatin1String(""));
    const int32_t format = project->workFormat();
    const std::optional<double> minutes = minutesPerWorkUnit(*project, format);
    if (!minutes)
        return QString(QLatin1String(""));
    const double value = roundedToOneDecimal(quotientOrUnchanged(work, *minutes));
    // Rounding has come first: 89.96 became 90.0 and prints as 90, while 89.6 is cut to 89.
    const QString number
        = format == 1 ? QString::number(qlonglong(std::trunc(value))) : decimal.stringFromNumber(value);
    return number + QLatin1Char(' ') + shortDurationUnitName(format);
}
