/*
 * Builds an assignment from a typed entry such as "Anna(50%)" and converts work and units between
 * numbers and text. The string overload of assignmentWithProject calls parseResourceString to find
 * the resource and read the parentheses, checks the budget rule, then completes the new assignment
 * by resource type. A failure appends a localized message and returns false or null. Work units
 * are factors, with 1.0 written as 100%, while material units are quantities that may carry an
 * accrual.
 */
#include "foundation/PLDateTime.h"
#include "foundation/PLException.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLStringExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/fields/PLValueText.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScanner.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

// Assignments from the entries of a task's resources text, and work and units of assignments as text.

namespace {

/// Appends a localized message to the error text, after a line break when it already holds one.
void appendError(QString* errorDescription, const QString& key, const QString& argument = QString())
{
    // Callers that want no messages pass null. Otherwise messages pile up in the string, one per
    // line, until the caller clears it.
    if (!errorDescription)
        return;
    QString message = PLLocalizedString(QStringLiteral("PLErrorStrings"), key);
    if (message.contains(QLatin1String("%1")))
        message = message.arg(argument);
    if (!errorDescription->isEmpty())
        errorDescription->append(QLatin1Char('\n'));
    errorDescription->append(message);
}

/// A cost typed in parentheses: grouping separators, the currency symbol and blanks are passed over.
double costOfText(const QString& text, const PLProject& project)
{
    QString plain = text;
    // Stripped before scanning: with "," as group separator and "$" as currency symbol, "$1,200"
    // is read as 1200.
    plain.remove(QLocale().groupSeparator());
    for (const QChar character : project.currencySymbol())
        plain.remove(character);
    plain.remove(QRegularExpression(QStringLiteral("\\s")));
    PLScanner scanner = PLScanner::localizedScannerWithString(plain);
    double cost = 0;
    return scanner.scanDouble(&cost) && std::isfinite(cost) ? cost : 0.0;
}

/// The number at the start of a text in the plain notation ("." as decimal separator), 0 without one.
double plainDoubleValue(const QString& text)
{
    PLScanner scanner(text);
    double value = 0;
    return scanner.scanDouble(&value) && std::isfinite(value) ? value : 0.0;
}

} // namespace

// Splits the entry at the first parenthesis, and writes resultValues just when the name resolves
// to a resource; on failure it is left untouched.
bool PLAssignment::parseResourceString(
    const QString& text, PLProject* project, PLResourceStringValues* resultValues, QString* errorDescription)
{
    PLResourceStringValues result;
    PLScanner scanner = PLScanner::localizedScannerWithString(text);
    QString name;
    if (!scanner.scanUpToString(QStringLiteral("("), &name)) {
        // Nothing in front of a parenthesis: the whole text is taken for the name.
        name = text;
        // Makes the isAtEnd test below skip the units, so "(50%)" as a whole is looked up as a
        // name.
        scanner.setScanLocation(text.size());
    }
    name = name.trimmed();
    if (name.isEmpty()) {
        appendError(errorDescription, QStringLiteral("PLAssignmentEmptyResourceErrorMsg"));
        return false;
    }
    // Without a project no name can be resolved, which is reported as resource not found.
    PLResource* resource = project ? project->resourceWithName(name).get() : nullptr;
    if (!resource) {
        appendError(errorDescription, QStringLiteral("PLAssignmentResourceNotFoundErrorMsg"), name);
        return false;
    }
    result.resource = resource;
    result.resourceId = resource->resourceId();
    if (!scanner.isAtEnd()) {
        // Steps over the opening parenthesis, so that the next scan starts at its content.
        scanner.setScanLocation(scanner.scanLocation() + 1);
        QString unitsText;
        scanner.scanUpToString(QStringLiteral(")"), &unitsText);
        unitsText = unitsText.trimmed();
        if (!unitsText.isEmpty()) {
            // The resource type decides the meaning: 300 is an amount for a cost resource and a
            // quantity for a material. The project is not null here, since the resource was found
            // through it.
            if (resource->type() == PLResourceType::Cost)
                result.cost = costOfText(unitsText, *project);
            else
                result.units
                    = unitFromStringValue(unitsText, &result.accrual, resource->type(), resource->materialLabel());
        }
    }
    if (resultValues)
        *resultValues = result;
    return true;
}

std::shared_ptr<PLAssignment> PLAssignment::assignmentWithProject(
    PLProject* project, PLTask* task, const QString& resourceString, QString* errorDescription)
{
    PLResourceStringValues values;
    if (!parseResourceString(resourceString, project, &values, errorDescription))
        return nullptr;
    const bool onProjectTask = project && task && project->projectTask().get() == task;
    // Budget resources belong on the project task and all others on ordinary tasks; either
    // mismatch ends with a message and null.
    if (values.resource->budget()) {
        if (!onProjectTask) {
            appendError(errorDescription, QStringLiteral("PLAssignmentBudgetResourceErrorMsg"));
            return nullptr;
        }
        // Replaces whatever was typed in the parentheses of a budget resource.
        values.units = 1.0;
        values.cost = 0;
    } else if (onProjectTask) {
        appendError(errorDescription, QStringLiteral("PLAssignmentProjectSummaryErrorMsg"));
        return nullptr;
    }
    auto assignment = assignmentWithProject(project, task, values.resource, values.units);
    switch (values.resource->type()) {
    case PLResourceType::Material:
        assignment->setUnitAccrual(values.accrual);
        break;
    case PLResourceType::Cost:
        assignment->setCost(values.cost);
        assignment->setUnits(PLCostResourceUnits);
        assignment->setCalcUnits(PLCostResourceUnits);
        // A cost resource carries its amount in the work too, scaled by the same constant that is
        // set as its units.
        assignment->setWork(values.cost * PLCostResourceUnits);
        break;
    case PLResourceType::Work:
        break;
    }
    return assignment;
}

double PLAssignment::workFromStringValue(const QString& text, const PLProject* project, PLResourceType type)
{
    if (text.isNull() || !project)
        return 0;
    switch (type) {
    case PLResourceType::Material:
        // Material counts 60 per unit: "3" gives 180, and a text without a number counts as one
        // unit, 60.
        return leadingNumberOfText(text).value_or(1.0) * 60;
    case PLResourceType::Work:
        return PLTask::workFromStringValue(text, project);
    case PLResourceType::Cost:
        break;
    }
    return 0;
}

QString PLAssignment::unitStringValue(
    double units, int32_t accrual, PLResourceType type, const QString& label, const PLProject* project)
{
    switch (type) {
    case PLResourceType::Work:
        // Rounded to whole percent: 0.5 becomes "50%" and 0.333 becomes "33%".
        return QString::asprintf("%.0f%%", units * 100);
    case PLResourceType::Material: {
        QString text
            = project ? project->sharedDezimalNumberFormatter().stringFromNumber(units) : QLocale().toString(units);
        if (!label.isEmpty())
            text += QLatin1Char(' ') + label;
        if (accrual != 0)
            text += QLatin1Char('/') + localizedDurationUnitName(accrual);
        return text;
    }
    case PLResourceType::Cost:
        break;
    }
    return QLatin1String("");
}

// An empty text and a work resource return before accrual is written, so the caller must
// initialize it. For work, "50%" gives 0.5.
double PLAssignment::unitFromStringValue(
    const QString& text, int32_t* accrual, PLResourceType type, const QString& label)
{
    Q_UNUSED(label)
    if (text.isEmpty())
        return 0;
    if (type == PLResourceType::Work)
        return plainDoubleValue(text) / 100;
    int32_t unitAccrual = 0;
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        // Only the word behind the slash names the accrual: a material label may hold unit letters too.
        static constexpr int32_t accrualOfUnit[] = { 1, 2, 3, 4, 5 };
        // The unit's enum value is the index, so the array must cover each unit in enum order.
        // Results start at 1 because 0 means no accrual, which unitStringValue leaves out of the
        // text.
        if (const auto unit = durationUnitInText(text.mid(slash + 1)))
            unitAccrual = accrualOfUnit[int(unit->unit)];
    }
    if (accrual)
        *accrual = unitAccrual;
    return leadingNumberOfText(text).value_or(1.0);
}

QString PLAssignment::unitString() const
{
    // Without a resource the units are written as for work, so 1.0 reads "100%".
    const PLResourceType type = m_resource ? m_resource->type() : PLResourceType::Work;
    const QString label = m_resource ? m_resource->materialLabel() : QString();
    return unitStringValue(m_units, m_unitAccrual, type, label, project());
}
