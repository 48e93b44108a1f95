#include "grid/columns/PLGridResourceUsageColumns.h"

#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "model/PLProject.h"

namespace {

const PLColumnTables& resourceUsageTables()
{
    static const PLColumnTables tables = {
        { QStringLiteral("ResourceUsageTableEntryColumns"),
            { QStringLiteral("PLResourceInfo"), QStringLiteral("PLResourceName"), QStringLiteral("PLResourceType"),
                QStringLiteral("PLResourceMaterialLabel"), QStringLiteral("PLResourceInitials"),
                QStringLiteral("PLResourceGroup"), QStringLiteral("PLResourceMaxUnits"),
                QStringLiteral("PLResourceStandardRate"), QStringLiteral("PLResourceOvertimeRate"),
                QStringLiteral("PLResourceCostPerUse"), QStringLiteral("PLResourceAccrueAt"),
                QStringLiteral("PLResourceCalendar"), QStringLiteral("PLResourceCode") } },
        { QStringLiteral("ResourceUsageTableCostColumns"),
            { QStringLiteral("PLResourceInfo"), QStringLiteral("PLResourceName"), QStringLiteral("PLResourceCost"),
                QStringLiteral("PLResourceBaseCost"), QStringLiteral("PLResourceCostVariance"),
                QStringLiteral("PLResourceActualCost"), QStringLiteral("PLResourceRemainingCost") } },
        { QStringLiteral("ResourceUsageTableSummaryColumns"),
            { QStringLiteral("PLResourceInfo"), QStringLiteral("PLResourceName"), QStringLiteral("PLResourceGroup"),
                QStringLiteral("PLResourceMaxUnits"), QStringLiteral("PLResourcePeakUnits"),
                QStringLiteral("PLResourceStandardRate"), QStringLiteral("PLResourceOvertimeRate"),
                QStringLiteral("PLResourceCost"), QStringLiteral("PLResourceWork") } },
        { QStringLiteral("ResourceUsageTableUsageColumns"),
            { QStringLiteral("PLResourceInfo"), QStringLiteral("PLResourceName"), QStringLiteral("PLResourceWork") } },
        { QStringLiteral("ResourceUsageTableWorkColumns"),
            { QStringLiteral("PLResourceInfo"), QStringLiteral("PLResourceName"),
                QStringLiteral("PLResourcePercentWorkComplete"), QStringLiteral("PLResourceWork"),
                QStringLiteral("PLResourceOvertimeWork"), QStringLiteral("PLResourceBaseWork"),
                QStringLiteral("PLResourceWorkVariance"), QStringLiteral("PLResourceActualWork"),
                QStringLiteral("PLResourceRemainingWork"), QStringLiteral("PLResourceOverAllocated") } },
        { QStringLiteral("ResourceUsageTableEarnedValueColumns"),
            { QStringLiteral("PLResourceName"), QStringLiteral("PLResourceBCWS"), QStringLiteral("PLResourceBCWP"),
                QStringLiteral("PLResourceACWP"), QStringLiteral("PLResourceSV"), QStringLiteral("PLResourceCV"),
                QStringLiteral("PLResourceCost"), QStringLiteral("PLResourceBaseCost"),
                QStringLiteral("PLResourceVAC") } },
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
    PLGridColumn::initWithProject(project);
    if (!project)
        return;
    // The usage view shows the very descriptions of the project's catalogues, so that titles and widths
    // are shared with the other views.
    if (const auto& resource = project->resourceColumns())
        m_columns.insert(resource->columns());
    if (const auto& assignments = project->assignmentColumns())
        m_columns.insert(assignments->columns());
}
