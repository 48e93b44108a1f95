/*
 * Supplies the columns of the task usage sheet by borrowing from the task and assignment
 * catalogues. TaskUsageColumnsClass, the part that needs no project, takes column names and
 * prefixes from the task class and tables from taskUsageTables(). The part for one project,
 * initWithProject(), puts the descriptions that the project's catalogues hold into m_columns.
 * Those catalogues therefore have to exist before a usage catalogue is initialised for the
 * project, or their columns stay out.
 */
#include "grid/columns/PLGridTaskUsageColumns.h"

#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLProject.h"

namespace {

// Several usage tables show exactly the columns of a task table.
QStringList taskTable(const QString& name)
{
    // The list is asked of the task class, not written out again, so a column added to
    // TaskTableEntryColumns there also shows up in TaskUsageTableEntryColumns.
    return PLGridTaskColumns::gridClass().columnNamesForTable(name);
}

const PLColumnTables& taskUsageTables()
{
    // Built on the first call and kept until the program ends, so the lists from taskTable() are
    // read once. The order of the entries counts: defaultCustomTableColumnNames() uses the first
    // one. Each list written out here begins with PLTaskInfo and PLTaskNameForDisclosure.
    static const PLColumnTables tables = {
        { QStringLiteral("TaskUsageTableEntryColumns"), taskTable(QStringLiteral("TaskTableEntryColumns")) },
        { QStringLiteral("TaskUsageTableCostColumns"),
            { QStringLiteral("PLTaskInfo"), QStringLiteral("PLTaskNameForDisclosure"),
                QStringLiteral("PLTaskFixedCost"), QStringLiteral("PLTaskFixedCostAccrual"),
                QStringLiteral("PLTaskCost"), QStringLiteral("PLTaskBaseCost"), QStringLiteral("PLTaskCostVariance"),
                QStringLiteral("PLTaskActualCost"), QStringLiteral("PLTaskRemainingCost") } },
        { QStringLiteral("TaskUsageTableSummaryColumns"),
            { QStringLiteral("PLTaskInfo"), QStringLiteral("PLTaskNameForDisclosure"),
                QStringLiteral("PLTaskDurationString"), QStringLiteral("PLTaskStart"), QStringLiteral("PLTaskFinish"),
                QStringLiteral("PLTaskPercentWorkComplete"), QStringLiteral("PLTaskCost"),
                QStringLiteral("PLTaskWork") } },
        { QStringLiteral("TaskUsageTableTrackingColumns"),
            { QStringLiteral("PLTaskInfo"), QStringLiteral("PLTaskNameForDisclosure"),
                QStringLiteral("PLTaskActualStart"), QStringLiteral("PLTaskActualFinish"),
                QStringLiteral("PLTaskPercentWorkComplete"), QStringLiteral("PLTaskActualDurationString"),
                QStringLiteral("PLTaskRemainingDurationString"), QStringLiteral("PLTaskActualWork"),
                QStringLiteral("PLTaskActualCost") } },
        { QStringLiteral("TaskUsageTableUsageColumns"),
            { QStringLiteral("PLTaskInfo"), QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskWork"),
                QStringLiteral("PLTaskStart"), QStringLiteral("PLTaskFinish") } },
        { QStringLiteral("TaskUsageTableVarianceColumns"),
            { QStringLiteral("PLTaskInfo"), QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskStart"),
                QStringLiteral("PLTaskFinish"), QStringLiteral("PLTaskBaseStart"), QStringLiteral("PLTaskBaseFinish"),
                QStringLiteral("PLTaskStartVariance"), QStringLiteral("PLTaskFinishVariance") } },
        { QStringLiteral("TaskUsageTableWorkColumns"),
            { QStringLiteral("PLTaskInfo"), QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskWork"),
                QStringLiteral("PLTaskBaseWork"), QStringLiteral("PLTaskWorkVariance"),
                QStringLiteral("PLTaskActualWork"), QStringLiteral("PLTaskRemainingWork"),
                QStringLiteral("PLTaskOvertimeWork"), QStringLiteral("PLTaskActualOvertimeWork"),
                QStringLiteral("PLTaskRemainingOvertimeWork"), QStringLiteral("PLTaskPercentWorkComplete"),
                QStringLiteral("PLTaskOverAllocated") } },
        { QStringLiteral("TaskUsageTableEarnedValueColumns"),
            taskTable(QStringLiteral("TaskTableEarnedValueColumns")) },
        { QStringLiteral("TaskUsageTableEarnedValueCostIndicatorsColumns"),
            taskTable(QStringLiteral("TaskTableEarnedValueCostIndicatorsColumns")) },
        { QStringLiteral("TaskUsageTableEarnedValueScheduleIndicatorsColumns"),
            taskTable(QStringLiteral("TaskTableEarnedValueScheduleIndicatorsColumns")) },
    };
    return tables;
}

// The task catalogue's class data, with the tables of the usage view.
class TaskUsageColumnsClass : public PLGridColumnClass
{
public:
    // Forwarded to the task class, so a column name means the same in both catalogues. Assignment
    // columns are not added at this level; they come in per project, in initWithProject().
    PLColumnDescriptionMap standardColumns() const override { return taskClass().standardColumns(); }
    PLColumnDescriptionMap customColumns() const override { return taskClass().customColumns(); }
    QStringList customColumnNames() const override { return taskClass().customColumnNames(); }
    QStringList tables() const override { return tableNames(taskUsageTables()); }
    QStringList columnNamesForTable(const QString& table) const override
    {
        return columnNamesOfTable(taskUsageTables(), table);
    }
    QStringList defaultCustomTableColumnNames() const override
    {
        // The default is whichever table stands first, here TaskUsageTableEntryColumns and thus
        // the task entry columns. Putting another table in front changes it, and constFirst()
        // needs the list to hold at least one table.
        return columnNamesOfTable(taskUsageTables(), taskUsageTables().constFirst().first);
    }
    // Both prefixes have to come from the class that supplies the column names, or names and
    // prefixes would no longer match.
    QString customColumnPrefix() const override { return taskClass().customColumnPrefix(); }
    QString columnPrefix() const override { return taskClass().columnPrefix(); }

private:
    static const PLGridColumnClass& taskClass() { return PLGridTaskColumns::gridClass(); }
};

} // namespace

const PLGridColumnClass& PLGridTaskUsageColumns::gridClass()
{
    // One object without data members serves all callers; it is made on first use, and the
    // reference stays valid until the program ends.
    static const TaskUsageColumnsClass kind;
    return kind;
}

void PLGridTaskUsageColumns::initWithProject(PLProject* project)
{
    // The base class is initialised even for a null project; only the borrowing below needs a real
    // one.
    PLGridColumn::initWithProject(project);
    if (!project)
        return;
    // The usage view shows the very descriptions of the project's catalogues, so that titles and widths
    // are shared with the other views.
    if (const auto& task = project->taskColumns())
        m_columns.insert(task->columns());
    // Each catalogue is tested by itself, so a project that lacks one still gives the columns of
    // the other. A column added to a catalogue later is not brought in by this method.
    if (const auto& assignments = project->assignmentColumns())
        m_columns.insert(assignments->columns());
}
