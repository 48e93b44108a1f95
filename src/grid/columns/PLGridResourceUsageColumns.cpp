/*
 * Describes the sheet of the resource usage view by borrowing from the resource catalogue and
 * replacing only the tables. Questions about columns and prefixes are passed on to the resource
 * class, while table names and their contents are answered from a list kept here. For an actual
 * project, the descriptions come from the project's own resource and assignment catalogues, which
 * must therefore exist before this one is initialized.
 */
#include "grid/columns/PLGridResourceUsageColumns.h"

#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "model/project/PLProject.h"

namespace {

// Several usage tables show exactly the columns of a resource table.
QStringList resourceTable(const QString& name)
{
    return PLGridResourceColumns::gridClass().columnNamesForTable(name);
}

const PLColumnTables& resourceUsageTables()
{
    // The borrowed lists are fetched once, when this table is first built. The cost table is
    // written out because it puts the information column before the resource cost columns, and the
    // usage table because it leaves out PLResourceOverAllocated.
    static const PLColumnTables tables = {
        { QStringLiteral("ResourceUsageTableEntryColumns"),
            resourceTable(QStringLiteral("ResourceTableEntryColumns")) },
        { QStringLiteral("ResourceUsageTableCostColumns"),
            { QStringLiteral("PLResourceInfo"), QStringLiteral("PLResourceName"), QStringLiteral("PLResourceCost"),
                QStringLiteral("PLResourceBaseCost"), QStringLiteral("PLResourceCostVariance"),
                QStringLiteral("PLResourceActualCost"), QStringLiteral("PLResourceRemainingCost") } },
        { QStringLiteral("ResourceUsageTableSummaryColumns"),
            resourceTable(QStringLiteral("ResourceTableSummaryColumns")) },
        { QStringLiteral("ResourceUsageTableUsageColumns"),
            { QStringLiteral("PLResourceInfo"), QStringLiteral("PLResourceName"), QStringLiteral("PLResourceWork") } },
        { QStringLiteral("ResourceUsageTableWorkColumns"), resourceTable(QStringLiteral("ResourceTableWorkColumns")) },
        { QStringLiteral("ResourceUsageTableEarnedValueColumns"),
            resourceTable(QStringLiteral("ResourceTableEarnedValueColumns")) },
    };
    return tables;
}

// The resource catalogue's class data, with the tables of the usage view.
class ResourceUsageColumnsClass : public PLGridColumnClass
{
public:
    PLColumnDescriptionMap standardColumns() const override { return resourceClass().standardColumns(); }
    PLColumnDescriptionMap customColumns() const override { return resourceClass().customColumns(); }
    QStringList customColumnNames() const override { return resourceClass().customColumnNames(); }
    QStringList tables() const override { return tableNames(resourceUsageTables()); }
    QStringList columnNamesForTable(const QString& table) const override
    {
        return columnNamesOfTable(resourceUsageTables(), table);
    }
    QStringList defaultCustomTableColumnNames() const override
    {
        // Takes whichever table stands first in the list, at present the entry table with its 13
        // columns. Moving another table to the front changes this default, and the list must not
        // be empty.
        return columnNamesOfTable(resourceUsageTables(), resourceUsageTables().constFirst().first);
    }
    QString customColumnPrefix() const override { return resourceClass().customColumnPrefix(); }
    QString columnPrefix() const override { return resourceClass().columnPrefix(); }

private:
    static const PLGridColumnClass& resourceClass() { return PLGridResourceColumns::gridClass(); }
};

} // namespace

const PLGridColumnClass& PLGridResourceUsageColumns::gridClass()
{
    static const ResourceUsageColumnsClass kind;
    return kind;
}

void PLGridResourceUsageColumns::initWithProject(PLProject* project)
{
    // The base class is set up first, even without a project, so that the insertions below add to
    // its result.
    PLGridColumn::initWithProject(project);
    if (!project)
        return;
    // The usage view shows the very descriptions of the project's catalogues, so that titles and widths
    // are shared with the other views.
    if (const auto& resource = project->resourceColumns())
        m_columns.insert(resource->columns());
    // Either catalogue may be null and is then skipped. The entries are copied into m_columns, so
    // a column added to a project catalogue later does not appear here by itself.
    if (const auto& assignments = project->assignmentColumns())
        m_columns.insert(assignments->columns());
}
