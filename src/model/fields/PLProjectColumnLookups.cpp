/*
 * Answers lookups against the project's task, resource and assignment column catalogues, each of
 * which may be missing. Names are routed to a catalogue by their prefix and then searched there,
 * while numeric field ids are compared with the custom columns of tasks and resources only. A
 * column that is not found gives a null description, but a title lookup falls back to the
 * localized strings.
 */
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

// Finding column descriptions through the project: by identifier, by the field ids of the exchange formats,
// and the titles of columns.

namespace {

/// The catalogue of the entry kind the identifier names; null for none. The usage catalogues are not asked.
const PLGridColumn* catalogueOfColumn(
    const QString& column, const PLGridColumn* tasks, const PLGridColumn* resources, const PLGridColumn* assignments)
{
    // The first matching prefix decides, in the order tasks, resources, assignments; a missing
    // catalogue is passed over.
    if (tasks && column.startsWith(tasks->columnClass().columnPrefix()))
        return tasks;
    if (resources && column.startsWith(resources->columnClass().columnPrefix()))
        return resources;
    if (assignments && column.startsWith(assignments->columnClass().columnPrefix()))
        return assignments;
    return nullptr;
}

PLColumnDescriptionPtr customColumnWithFieldId(const PLGridColumn* catalogue, int64_t fieldId, bool secondary)
{
    if (!catalogue)
        return nullptr;
    for (const PLColumnDescriptionPtr& description : catalogue->sortedCustomColumns()) {
        // Ids are compared as unsigned 64-bit numbers, so a negative argument matches the stored
        // id with the same bits: -1 finds 18446744073709551615. The first match in the sorted
        // order wins.
        const uint64_t id = secondary ? description->secondaryFieldId() : description->fieldId();
        if (id == uint64_t(fieldId))
            return description;
    }
    return nullptr;
}

} // namespace

PLColumnDescriptionPtr PLProject::columnDescriptionWithColumnName(const QString& column) const
{
    const PLGridColumn* catalogue
        = catalogueOfColumn(column, m_taskColumns.get(), m_resourceColumns.get(), m_assignmentColumns.get());
    return catalogue ? catalogue->columnWithIdentifier(column) : nullptr;
}

QString PLProject::localizedNameForColumnWithName(const QString& column) const
{
    const PLGridColumn* catalogue
        = catalogueOfColumn(column, m_taskColumns.get(), m_resourceColumns.get(), m_assignmentColumns.get());
    // The duration's title is that of the column users type durations into.
    const QString identifier = catalogue == m_taskColumns.get() && column == QLatin1String("PLTaskDuration")
        ? QStringLiteral("PLTaskDurationString")
        : column;
    if (catalogue) {
        if (const PLColumnDescriptionPtr description = catalogue->columnWithIdentifier(identifier))
            return description->caption();
    }
    // Also reached when the catalogue has no such column. The substituted identifier is used here
    // too: with no task catalogue both pointers compared above are null and equal, so
    // PLTaskDuration is still looked up as PLTaskDurationString.
    return PLLocalizedString(QStringLiteral("PLColumnNamesStrings"), identifier);
}

PLColumnDescriptionPtr PLProject::taskColumnDescriptionWithFieldId(int64_t fieldId) const
{
    return customColumnWithFieldId(m_taskColumns.get(), fieldId, false);
}

PLColumnDescriptionPtr PLProject::resourceColumnDescriptionWithFieldId(int64_t fieldId) const
{
    return customColumnWithFieldId(m_resourceColumns.get(), fieldId, false);
}

PLColumnDescriptionPtr PLProject::taskColumnDescriptionWithSecondaryFieldId(int64_t fieldId) const
{
    return customColumnWithFieldId(m_taskColumns.get(), fieldId, true);
}

PLColumnDescriptionPtr PLProject::resourceColumnDescriptionWithSecondaryFieldId(int64_t fieldId) const
{
    return customColumnWithFieldId(m_resourceColumns.get(), fieldId, true);
}

PLColumnDescriptionPtr PLProject::columnDescriptionWithSecondaryFieldId(int64_t fieldId) const
{
    // An id found among the task columns hides the same id among the resource columns.
    if (PLColumnDescriptionPtr description = taskColumnDescriptionWithSecondaryFieldId(fieldId))
        return description;
    return resourceColumnDescriptionWithSecondaryFieldId(fieldId);
}
