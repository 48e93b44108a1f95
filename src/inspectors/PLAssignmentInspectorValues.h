#pragma once

#include "foundation/PLDateTime.h"
#include "model/entries/PLModelTypes.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class PLAssignment;
class PLProject;
class PLResource;
class PLTask;

/// What the assignment page shows for its selection: the values every selected assignment shares (an empty
/// optional where they differ or where the kind of resource shows none) and the marks the merge sets.
struct PLAssignmentSelectionValues
{
    int64_t count = 0;
    std::optional<QString> resourceName;
    /// The type of the resources; dropped when the selection mixes types.
    std::optional<PLResourceType> type;
    std::optional<QString> unitText, workText, overtimeText;
    std::optional<double> units, work, overtime, cost;
    std::optional<int64_t> contour, costRateTable;
    std::optional<PLDateTime> start, finish;
    /// Percent work complete as a fraction (1.0 = 100 %).
    std::optional<double> percent;
    /// Some selected assignment belongs to a cost resource.
    bool costTypeMark = false;
    /// Some selected assignment belongs to a budget resource.
    bool budgetMark = false;
    /// The first assignment's resource is a budget resource.
    bool budget = false;
    // The controls that show "Multiple": the combo box, the fields and the date pickers.
    bool resourceMixed = false, unitsMixed = false, workMixed = false, overtimeMixed = false;
    bool costMixed = false, percentMixed = false, startMixed = false, finishMixed = false;
};

/// Which value controls of the assignment page are enabled (each stepper follows its field).
struct PLAssignmentInspectorEnabling
{
    bool resource = false;
    bool unitsAndWork = false;
    bool overtime = false;
    /// The contour and cost-rate popups.
    bool contourAndCostRate = false;
    bool cost = false;
    /// Start, finish, the complete box and the percent field.
    bool datesAndProgress = false;
};

/// The plain logic of the assignment page and the assignment popover: the merge of a selection, the
/// enabling rules and the resources the resource combo box offers.
class PLAssignmentInspectorValues
{
public:
    /// Merges the assignments in row order (the first is the reference; none may be null).
    static PLAssignmentSelectionValues merge(const QList<const PLAssignment*>& assignments, const PLProject& project);
    /// The page's rules; `singleSelection` says whether exactly one row is selected.
    static PLAssignmentInspectorEnabling enabling(const PLAssignmentSelectionValues& values, bool singleSelection);
    /// The resources of the project, sorted by name, of the type and budget flag that the task's other
    /// assignments do not use (the current assignment's own resource stays). Built from one set of the
    /// task's resources, so that it stays linear in the project's resources.
    static QList<PLResource*> resourceList(
        const PLProject& project, PLResourceType type, bool budget, const PLTask* task, const PLAssignment* current);
};
