/*
 * Works out what an assignment page shows and allows for a selection. `merge` takes the first
 * assignment as the reference, removes the values its kind does not show, then empties each value
 * that a later assignment contradicts; an emptied value is not compared again. `enabling` reads
 * the merged type and the budget and cost marks, so it has to run on a finished merge.
 * `resourceList` is independent of both and filters the project's resources for the combo box. All
 * three are static and keep no state between calls.
 */
#include "inspectors/PLAssignmentInspectorValues.h"

#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"

#include <QSet>

namespace {

QString assignmentValuesWorkText(double work, const PLProject& project, const PLAssignment& assignment)
{
    const PLResource* resource = assignment.resource();
    return PLAssignment::workStringValue(
        work, &project, assignment.resourceType(), resource ? resource->materialLabel() : QString());
}

// The resource's own type wins; the type kept by the assignment serves only when no resource is
// set.
PLResourceType assignmentValuesType(const PLAssignment& assignment)
{
    return assignment.resource() ? assignment.resource()->resourceType() : assignment.resourceType();
}

bool assignmentValuesBudget(const PLAssignment& assignment)
{
    return assignment.resource() && assignment.resource()->budget();
}

} // namespace

PLAssignmentSelectionValues PLAssignmentInspectorValues::merge(
    const QList<const PLAssignment*>& assignments, const PLProject& project)
{
    PLAssignmentSelectionValues values;
    values.count = assignments.size();
    // For an empty selection the optionals stay empty and the marks false.
    if (assignments.isEmpty())
        return values;
    const PLAssignment& first = *assignments.first();
    values.resourceName = first.resource() ? first.resource()->name() : QString();
    values.type = assignmentValuesType(first);
    values.budget = assignmentValuesBudget(first);
    values.unitText = first.unitString();
    values.units = first.units();
    values.workText = assignmentValuesWorkText(first.work(), project, first);
    values.work = first.work();
    values.overtimeText = assignmentValuesWorkText(first.overtimeWork(), project, first);
    values.overtime = first.overtimeWork();
    values.contour = int64_t(first.workContour());
    values.costRateTable = int64_t(first.costRateTable());
    values.cost = first.cost();
    values.start = first.start();
    values.finish = first.finish();
    // Percentages become fractions, 50 to 0.5. The loop below divides in the same way, so equal
    // percentages compare equal as doubles.
    values.percent = double(first.percentWorkComplete()) / 100.0;

    // The number and the text of an amount are emptied together, so that neither outlives the
    // other. No mixed mark is set, because the amounts do not apply here rather than differ.
    const auto dropAmounts = [&values] {
        values.units.reset();
        values.unitText.reset();
        values.work.reset();
        values.workText.reset();
        values.overtime.reset();
        values.overtimeText.reset();
    };
    // The page shows what the sheet shows: every kind has a cost (only a cost resource's is typed), a
    // material has no overtime and a cost resource no amounts and no rate table to choose.
    switch (*values.type) {
    case PLResourceType::Work:
        break;
    case PLResourceType::Material:
        values.overtime.reset();
        values.overtimeText.reset();
        break;
    case PLResourceType::Cost:
        dropAmounts();
        values.costRateTable.reset();
        values.costTypeMark = true;
        break;
    }
    // This has to come before the loop, which skips emptied values: once the first assignment is a
    // budget one, the only mixed mark the loop can still set is `resourceMixed`.
    if (values.budget) {
        values.budgetMark = true;
        dropAmounts();
        values.costRateTable.reset();
        values.cost.reset();
        values.contour.reset();
        values.start.reset();
        values.finish.reset();
        values.percent.reset();
    }

    for (qsizetype i = 1; i < assignments.size(); ++i) {
        const PLAssignment& other = *assignments.at(i);
        const QString otherName = other.resource() ? other.resource()->name() : QString();
        // With the names A, B, A the second empties the name and sets the mark, and the third is
        // no longer compared. An assignment without a resource takes part with an empty name.
        if (values.resourceName && *values.resourceName != otherName) {
            values.resourceMixed = true;
            values.resourceName.reset();
        }
        const PLResourceType otherType = assignmentValuesType(other);
        // A type already dropped compares as material (0).
        if (values.type.value_or(PLResourceType::Material) != otherType) {
            // With Work, Material, Cost the type is already empty at the third, but Cost still
            // differs from Material, so this branch runs again and the mark can be set late.
            if (other.resourceType() == PLResourceType::Cost)
                values.costTypeMark = true;
            values.type.reset();
            dropAmounts();
        }
        // Dates are compared only where the budget flag agrees with the first assignment's.
        // Otherwise the else branch empties everything except the name and the type, and sets no
        // mixed mark for it.
        if (assignmentValuesBudget(other) == values.budget) {
            if (values.start && *values.start != other.start()) {
                values.startMixed = true;
                values.start.reset();
            }
            if (values.finish && *values.finish != other.finish()) {
                values.finishMixed = true;
                values.finish.reset();
            }
        } else {
            if (assignmentValuesBudget(other))
                values.budgetMark = true;
            values.start.reset();
            values.finish.reset();
            dropAmounts();
            values.costRateTable.reset();
            values.cost.reset();
            values.contour.reset();
            values.percent.reset();
        }
        // After a type mismatch the type is empty and the amounts are gone, so this block is
        // skipped. Where the work texts agree, `work` keeps the first assignment's number even if
        // the raw numbers differ.
        if (values.type && *values.type != PLResourceType::Cost) {
            if (values.unitText && *values.unitText != other.unitString()) {
                values.units.reset();
                values.unitsMixed = true;
                values.unitText.reset();
            }
            // Work is compared by its text, as the page shows it.
            if (values.workText && *values.workText != assignmentValuesWorkText(other.work(), project, other)) {
                values.work.reset();
                values.workMixed = true;
                values.workText.reset();
            }
            if (*values.type == PLResourceType::Work && values.overtimeText
                && *values.overtimeText != assignmentValuesWorkText(other.overtimeWork(), project, other)) {
                values.overtime.reset();
                values.overtimeMixed = true;
                values.overtimeText.reset();
            }
        }
        // Contour and rate table have no mixed mark; they just become empty where the assignments
        // differ.
        if (values.contour && *values.contour != int64_t(other.workContour()))
            values.contour.reset();
        if (values.costRateTable && *values.costRateTable != int64_t(other.costRateTable()))
            values.costRateTable.reset();
        // Unlike work, the cost is compared as an exact number and not by a text.
        if (values.cost && *values.cost != other.cost()) {
            values.costMixed = true;
            values.cost.reset();
        }
        if (values.percent && *values.percent != double(other.percentWorkComplete()) / 100.0) {
            values.percentMixed = true;
            values.percent.reset();
        }
    }
    return values;
}

PLAssignmentInspectorEnabling PLAssignmentInspectorValues::enabling(
    const PLAssignmentSelectionValues& values, bool singleSelection)
{
    PLAssignmentInspectorEnabling enabling;
    const bool budget = values.budgetMark;
    enabling.resource = singleSelection && values.type.has_value();
    enabling.unitsAndWork = values.type && *values.type != PLResourceType::Cost && !budget;
    // An empty optional never equals a value, so a selection of mixed types disables overtime here
    // and cost below.
    enabling.overtime = values.type == PLResourceType::Work && !budget;
    // The type is not asked for: work and material together leave it empty but set no mark, so
    // both popups stay enabled.
    enabling.contourAndCostRate = !values.costTypeMark && !budget;
    enabling.cost = values.type == PLResourceType::Cost && !budget;
    enabling.datesAndProgress = !budget;
    return enabling;
}

QList<PLResource*> PLAssignmentInspectorValues::resourceList(
    const PLProject& project, PLResourceType type, bool budget, const PLTask* task, const PLAssignment* current)
{
    QSet<const PLResource*> taken;
    // Without a task or a current assignment nothing is excluded. The current one is recognised by
    // its pointer, so its resource stays on offer unless another assignment of the task uses it
    // too.
    if (task && current) {
        for (const auto& assignment : task->assignments()) {
            if (assignment.get() != current)
                taken.insert(assignment->resource());
        }
    }
    QList<PLResource*> resources;
    for (const auto& resource : project.resourcesSortedByName()) {
        if (resource->resourceType() != type || resource->budget() != budget || taken.contains(resource.get()))
            continue;
        // The project's name order is kept. These are raw pointers, which do not keep the
        // resources alive.
        resources.append(resource.get());
    }
    return resources;
}
