/*
 * Judges a value for an assignment column; nothing is stored here. The member isValidValue first
 * asks isFieldEditable and then tests the value against the assignment's task, resource and
 * project. The overload that takes a project has no assignment to look at, so it tests the value
 * alone and, for resource names and costs, asks the project. Both turn the null object into an
 * invalid QVariant and leave the numeric fields to checkAssignmentNumbers, whose empty result
 * means that the field has no numeric check and passes.
 */
#include "foundation/PLStringExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/fields/PLAssignmentFields.h"
#include "model/fields/PLValueText.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"
#include "platform/PLScanner.h"

#include <QDateTime>

#include <cmath>
#include <optional>

// Which assignment fields a row lets the user edit, and whether a value is acceptable for a field. Refusals
// carry the messages of PLErrorStrings; a field that may not be edited is refused without one.

namespace {

using A = PLAssignmentField;

// The constant false lets a caller use the refusal as its return value or as the right side of ||,
// where it runs only when the check before it failed. A null argument means there is no value to
// fill in, while an empty but non-null one still replaces %1.
bool refuseAssignmentValue(QString* errorDescription, const char* key, const QString& argument = QString())
{
    if (errorDescription) {
        QString text = PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
        // A text without a place for the value says it without it.
        if (!argument.isNull() && text.contains(QLatin1String("%1")))
            text = text.arg(argument);
        *errorDescription = text;
    }
    return false;
}

bool isTextValue(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QString>();
}

/// A number as a text's leading number or a value's own; nothing for what is no finite number.
std::optional<double> assignmentNumberOf(const QVariant& value)
{
    if (isTextValue(value)) {
        const std::optional<double> number = leadingNumberOfText(value.toString().trimmed());
        // A text without a leading number counts as 0, so "abc" passes the percent check as 0 %,
        // while as a cost budget the same 0 is refused. Nothing is returned only for values that
        // are not text.
        return number ? number : std::optional<double>(0.0);
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

/// Required; a text must begin with a number (read with the locale's separators); the number must reach the
/// minimum (0 included or not).
bool checkQuantity(const QVariant& value, QString* errorDescription, bool zeroAllowed)
{
    if (!value.isValid())
        return refuseAssignmentValue(errorDescription, "ValueNotEmpty");
    double number = 0;
    if (isTextValue(value)) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return refuseAssignmentValue(errorDescription, "ValueNotEmpty");
        PLScanner scanner = PLScanner::localizedScannerWithString(text);
        if (!scanner.scanDouble(&number) || !std::isfinite(number))
            return refuseAssignmentValue(errorDescription, "ValueNotNumber");
    } else {
        bool ok = false;
        number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return refuseAssignmentValue(errorDescription, "ValueNotNumber");
    }
    // Work of 0 passes with zeroAllowed and -1 is refused; units, checked without it, refuse 0 as
    // well. The message names the limit that applied.
    if (zeroAllowed ? number < 0 : number <= 0)
        return refuseAssignmentValue(
            errorDescription, zeroAllowed ? "ValueGreaterOrEqualThanZero" : "ValueGreaterThanZero");
    return true;
}

/// Percent work complete arrives as a fraction: 0 to 1 (0 % to 100 %).
bool checkPercentWorkComplete(const QVariant& value, QString* errorDescription)
{
    if (!value.isValid())
        return refuseAssignmentValue(errorDescription, "ValueNotEmpty");
    const std::optional<double> fraction = assignmentNumberOf(value);
    if (!fraction)
        return refuseAssignmentValue(errorDescription, "ValueNotNumber");
    // Rounding to whole percent comes before the limits, so small excesses pass: 1.004 becomes 100
    // and is accepted, 1.006 becomes 101 and is refused, and -0.004 becomes 0 and is accepted. A
    // typed "50" is read as the fraction 50, gives 5000 and is refused.
    const double percent = std::round(*fraction * 100.0);
    if (percent < 0)
        return refuseAssignmentValue(errorDescription, "ValueGreaterOrEqualThanZero");
    if (percent > 100)
        return refuseAssignmentValue(errorDescription, "ValueSmallerThanOrEqualValue", QStringLiteral("100"));
    return true;
}

/// The checks the instance and the class share; nothing when the field has none of them.
std::optional<bool> checkAssignmentNumbers(const QVariant& value, PLAssignmentField field, QString* errorDescription)
{
    switch (field) {
    case A::PercentWorkComplete:
        return checkPercentWorkComplete(value, errorDescription);
    case A::Work:
    case A::ActualWork:
    case A::RemainingWork:
    case A::OvertimeWork:
    case A::ActualOvertimeWork:
    case A::RemainingOvertimeWork:
        return checkQuantity(value, errorDescription, true);
    case A::WorkBudget:
        // No value and an empty text are both accepted. A text of blanks is not empty at this
        // point; checkQuantity trims it and refuses it.
        if (!value.isValid() || (isTextValue(value) && value.toString().isEmpty()))
            return true;
        return checkQuantity(value, errorDescription, true);
    case A::CostBudget: {
        if (!value.isValid())
            return true;
        const std::optional<double> budget = assignmentNumberOf(value);
        return (budget && *budget > 0) || refuseAssignmentValue(errorDescription, "ValueGreaterThanZero");
    }
    case A::Units:
        return checkQuantity(value, errorDescription, false);
    case A::EditedUnits:
    case A::EditedWork:
    case A::EditedOvertimeWork:
    case A::EditedCost: {
        // No value is accepted for the edited fields, where the plain work fields above refuse it
        // with ValueNotEmpty.
        if (!value.isValid())
            return true;
        const std::optional<double> number = assignmentNumberOf(value);
        return (number && *number >= 0) || refuseAssignmentValue(errorDescription, "ValueGreaterOrEqualThanZero");
    }
    default:
        return std::nullopt;
    }
}

// A QDateTime that converts to PLNoDate counts as no date, so an unset date is treated like a
// value of the wrong type.
bool isDateValue(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QDateTime>() && dateTimeFromNSDate(value) != PLNoDate;
}

} // namespace

bool PLAssignment::isBudgetRowOnProjectTask() const
{
    return isBudgetAssignment() && isOnProjectTask();
}

// Custom columns are editable on every row and unknown columns on none. The switch settles the
// fields whose answer is fixed or depends on the summary task, the budget row or the cost
// resource; what it leaves open is editable only as a cost or budget field, by the tests after it.
bool PLAssignment::isFieldEditable(const QString& column) const
{
    if (isAssignmentCustomColumn(column))
        return true;
    const PLAssignmentFieldKey* key = assignmentFieldKeyForColumn(column);
    if (!key)
        return false;
    const bool costResource = resourceType() == PLResourceType::Cost;
    switch (key->field) {
    case A::Name:
    case A::NameForDisclosure:
    case A::ResourceName:
    case A::EditedResourceName:
    case A::Image:
    // The notes and tags of an assignment are its own, on every row.
    case A::Notes:
    case A::Tags:
        return true;
    case A::ActualFinish:
    case A::ActualStart:
    case A::Finish:
    case A::Start:
    case A::EditedStart:
    case A::EditedFinish:
        // The dates of an assignment to a summary task are locked. Without a task this test is
        // skipped and only the budget rule counts.
        if (m_task && m_task->summary())
            return false;
        return !isBudgetRowOnProjectTask();
    case A::PercentWorkComplete:
        return !isBudgetRowOnProjectTask();
    case A::Units:
    case A::UnitAccrual:
    case A::ActualOvertimeWork:
    case A::ActualWork:
    case A::OvertimeWork:
    case A::RemainingWork:
    case A::RemainingOvertimeWork:
    case A::Work:
    case A::RegularWork:
    case A::CostRateTable:
    case A::WorkContour:
    case A::EditedWork:
    case A::EditedOvertimeWork:
    case A::EditedRemainingWork:
    case A::EditedUnits:
        return !isBudgetRowOnProjectTask() && !costResource;
    default:
        break;
    }
    // Reached only by fields the switch did not settle. An ordinary cost resource lets its costs
    // be edited; a budget one goes on to the next test.
    if (costResource && !isBudgetAssignment())
        return key->field == A::Cost || key->field == A::ActualCost || key->field == A::EditedCost;
    if (isBudgetRowOnProjectTask())
        return key->field == (costResource ? A::CostBudget : A::WorkBudget);
    return false;
}

bool PLAssignment::isValidValue(const QVariant& rawValue, const QString& forColumn, QString* errorDescription) const
{
    if (errorDescription)
        *errorDescription = QLatin1String("");
    // After this the checks need to test only for an invalid value, not for the null object as
    // well.
    const QVariant value = PLNull::isNull(rawValue) ? QVariant() : rawValue;
    if (!isFieldEditable(forColumn))
        return false;
    // The name cells of assignment rows in the usage views edit the task and the resource.
    if (forColumn == QLatin1String("PLResourceName"))
        return !m_task || m_task->isValidValue(value, forColumn, errorDescription);
    if (forColumn == QLatin1String("PLTaskNameForDisclosure"))
        return !m_resource || m_resource->isValidValue(value, forColumn, errorDescription);
    // isFieldEditable has already turned away unknown columns, so a missing key here belongs to a
    // custom column, whose values are not checked further.
    const PLAssignmentFieldKey* key = assignmentFieldKeyForColumn(forColumn);
    if (!key)
        return true;
    const PLProject* owner = project();
    // A date equal to the task's start passes; an earlier one is refused with that start in the
    // message. Without a task there is nothing to compare with, and without a project no date text
    // is filled in.
    const auto notBeforeTask = [&](const QVariant& date) {
        if (!m_task || dateTimeFromNSDate(date) >= m_task->start())
            return true;
        return refuseAssignmentValue(errorDescription, "ValueGreaterThanOrEqualValue",
            owner ? owner->longDateString(m_task->start()) : QString());
    };
    switch (key->field) {
    case A::Start:
    case A::Finish:
        if (!isDateValue(value))
            return refuseAssignmentValue(errorDescription, "ValueNotEmpty");
        return notBeforeTask(value);
    case A::ActualStart:
    case A::EditedStart:
    case A::ActualFinish:
    case A::EditedFinish:
        // Anything that is no date is accepted for these four, though Start and Finish above
        // refuse it; only a real date is held against the task's start.
        return !isDateValue(value) || notBeforeTask(value);
    case A::ResourceName: {
        const QString name = value.toString();
        if (isNullOrEmpty(value))
            return refuseAssignmentValue(errorDescription, "PLAssignmentEmptyResourceErrorMsg");
        const std::shared_ptr<PLResource> resource = owner ? owner->resourceWithName(name) : nullptr;
        if (!resource)
            return refuseAssignmentValue(errorDescription, "PLAssignmentResourceNotFoundErrorMsg", name);
        const bool onProjectTask = isOnProjectTask();
        // Budget resources belong only on the project task and other resources only off it; each
        // mismatch has its own message.
        if (resource->budget() && !onProjectTask)
            return refuseAssignmentValue(errorDescription, "PLAssignmentBudgetResourceErrorMsg", name);
        if (!resource->budget() && onProjectTask)
            return refuseAssignmentValue(errorDescription, "PLAssignmentProjectSummaryErrorMsg", name);
        // The assignment's own resource is no second assignment of it.
        if (m_task && resource.get() != m_resource && m_task->hasAssignmentWithResource(resource.get()))
            return refuseAssignmentValue(errorDescription, "PLAssignmentMultipleResourcesErrorMsg", name);
        return true;
    }
    case A::EditedResourceName: {
        // The unchanged name is let through before the project is asked, since this very resource
        // already bears it.
        if (m_resource && value.isValid() && value.toString() == m_resource->name())
            return true;
        if (!value.isValid())
            return refuseAssignmentValue(errorDescription, "ValueNotEmpty");
        return (owner && owner->isValidResourceName(value.toString()))
            || refuseAssignmentValue(errorDescription, "ResourceNameAlreadyExists");
    }
    case A::Cost:
    case A::ActualCost:
        // isValidCurrencyValue takes numbers only, so a text is refused here, whereas the overload
        // without an assignment parses it first. Without a project the answer is false with no
        // message.
        return owner && owner->isValidCurrencyValue(value, errorDescription);
    default:
        return checkAssignmentNumbers(value, key->field, errorDescription).value_or(true);
    }
}

bool PLAssignment::isValidValue(
    const QVariant& rawValue, const QString& forColumn, QString* errorDescription, const PLProject* project)
{
    if (errorDescription)
        *errorDescription = QLatin1String("");
    const QVariant value = PLNull::isNull(rawValue) ? QVariant() : rawValue;
    // Built on the first call and shared by later ones. A column that is not listed passes
    // unchecked, among them the actual dates, which the member overload compares with the task.
    static const QHash<QString, PLAssignmentField> checkedColumns = [] {
        QHash<QString, PLAssignmentField> columns;
        const std::pair<const char*, A> identifiers[] = {
            { "PLAssignmentStart", A::Start },
            { "PLAssignmentFinish", A::Finish },
            { "PLAssignmentResourceName", A::ResourceName },
            { "PLAssignmentPercentWorkComplete", A::PercentWorkComplete },
            { "PLAssignmentWork", A::Work },
            { "PLAssignmentActualWork", A::ActualWork },
            { "PLAssignmentRemainingWork", A::RemainingWork },
            { "PLAssignmentOvertimeWork", A::OvertimeWork },
            { "PLAssignmentActualOvertimeWork", A::ActualOvertimeWork },
            { "PLAssignmentRemainingOvertimeWork", A::RemainingOvertimeWork },
            { "PLAssignmentWorkBudget", A::WorkBudget },
            { "PLAssignmentCostBudget", A::CostBudget },
            { "PLAssignmentUnits", A::Units },
            { "PLAssignmentEditedUnits", A::EditedUnits },
            { "PLAssignmentEditedWork", A::EditedWork },
            { "PLAssignmentEditedOvertimeWork", A::EditedOvertimeWork },
            { "PLAssignmentEditedCost", A::EditedCost },
            { "PLAssignmentCost", A::Cost },
            { "PLAssignmentActualCost", A::ActualCost },
        };
        for (const auto& [identifier, field] : identifiers)
            columns.insert(QLatin1String(identifier), field);
        return columns;
    }();
    const auto it = checkedColumns.constFind(forColumn);
    if (it == checkedColumns.constEnd())
        return true;
    switch (it.value()) {
    case A::Start:
    case A::Finish:
        return isDateValue(value) || refuseAssignmentValue(errorDescription, "ValueNotEmpty");
    case A::ResourceName: {
        if (isNullOrEmpty(value))
            return refuseAssignmentValue(errorDescription, "PLAssignmentEmptyResourceErrorMsg");
        const QString name = value.toString();
        return (project && project->resourceWithName(name))
            || refuseAssignmentValue(errorDescription, "PLAssignmentResourceNotFoundErrorMsg", name);
    }
    case A::Cost:
    case A::ActualCost: {
        if (!project)
            return false;
        // A number goes straight to the project's check. A text is first read by the project's
        // currency formatter, because that check accepts an amount only as a number.
        if (!isTextValue(value))
            return project->isValidCurrencyValue(value, errorDescription);
        const QString text = value.toString();
        if (text.isEmpty())
            return refuseAssignmentValue(errorDescription, "ValueNotEmpty");
        const std::optional<double> amount = project->sharedCurrencyFormatter().numberFromString(text);
        if (!amount)
            return refuseAssignmentValue(errorDescription, "ValueNotNumber");
        return project->isValidCurrencyValue(*amount, errorDescription);
    }
    default:
        return checkAssignmentNumbers(value, it.value(), errorDescription).value_or(true);
    }
}
