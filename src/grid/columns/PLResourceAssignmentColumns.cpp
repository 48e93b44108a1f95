/*
 * Supplies the fixed column catalogue for the grids that list assignments. One static list defines
 * the columns, a second one says which of them each named table shows and in what order, and a
 * small stateless class answers the grid's questions from the two. initWithProject fills an
 * instance's own column map from that class. The lists are linked by identifier text alone, so a
 * renamed column must be changed in both.
 */
#include "grid/columns/PLResourceAssignmentColumns.h"

namespace {

// Built on the first call and then shared, so callers get a reference that stays valid.
const QList<PLColumnRow>& resourceAssignmentColumnRows()
{
    static const QList<PLColumnRow> rows = {
        { "PLAssignmentEditedResourceName", "PLTextGridCell", false, 140, 140, PLTextAlignmentLeft,
            PLFilterDataType::None },
        { "PLAssignmentEditedStart", "PLDatePickerGridCell", false, 79, 79, PLTextAlignmentLeft,
            PLFilterDataType::None },
        { "PLAssignmentEditedFinish", "PLDatePickerGridCell", false, 79, 79, PLTextAlignmentLeft,
            PLFilterDataType::None },
        { "PLAssignmentEditedDurationString", "PLDurationTextGridCell", false, 50, 50, PLTextAlignmentLeft,
            PLFilterDataType::None },
        { "PLAssignmentDurationString", "PLDurationTextGridCell", false, 50, 50, PLTextAlignmentLeft,
            PLFilterDataType::None },
        { "PLAssignmentEditedUnits", "PLDurationTextGridCell", false, 50, 50, PLTextAlignmentLeft,
            PLFilterDataType::None },
        { "PLAssignmentEditedWork", "PLDurationTextGridCell", false, 50, 50, PLTextAlignmentLeft,
            PLFilterDataType::None },
        { "PLAssignmentEditedOvertimeWork", "PLDurationTextGridCell", false, 50, 50, PLTextAlignmentLeft,
            PLFilterDataType::None },
        { "PLAssignmentEditedRemainingWork", "PLDurationTextGridCell", true, 50, 50, PLTextAlignmentLeft,
            PLFilterDataType::None },
        { "PLAssignmentEditedCost", "PLCurrencyTextGridCell", false, 50, 50, PLTextAlignmentRight,
            PLFilterDataType::None },
        { "PLTaskNameForDisclosure", "PLDisclosureTextGridCell", true, 140, 140, PLTextAlignmentLeft,
            PLFilterDataType::None },
    };
    return rows;
}

// The tables differ in what they say about an assignment. The first leads with the task's name,
// the other three with the resource's; the work table has units, work and overtime work, the
// material table drops the overtime, and the cost table has a cost in place of units and work.
// Each identifier listed here has a row in resourceAssignmentColumnRows.
const PLColumnTables& resourceAssignmentTables()
{
    static const PLColumnTables tables = {
        { QStringLiteral("AssignmentTableColumns"),
            { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLAssignmentEditedStart"),
                QStringLiteral("PLAssignmentEditedFinish"), QStringLiteral("PLAssignmentEditedDurationString"),
                QStringLiteral("PLAssignmentEditedWork"), QStringLiteral("PLAssignmentEditedRemainingWork") } },
        { QStringLiteral("WorkAssignmentTableColumns"),
            { QStringLiteral("PLAssignmentEditedResourceName"), QStringLiteral("PLAssignmentEditedStart"),
                QStringLiteral("PLAssignmentEditedFinish"), QStringLiteral("PLAssignmentEditedUnits"),
                QStringLiteral("PLAssignmentEditedWork"), QStringLiteral("PLAssignmentEditedOvertimeWork") } },
        { QStringLiteral("MaterialAssignmentTableColumns"),
            { QStringLiteral("PLAssignmentEditedResourceName"), QStringLiteral("PLAssignmentEditedStart"),
                QStringLiteral("PLAssignmentEditedFinish"), QStringLiteral("PLAssignmentEditedUnits"),
                QStringLiteral("PLAssignmentEditedWork") } },
        { QStringLiteral("CostAssignmentTableColumns"),
            { QStringLiteral("PLAssignmentEditedResourceName"), QStringLiteral("PLAssignmentEditedStart"),
                QStringLiteral("PLAssignmentEditedFinish"), QStringLiteral("PLAssignmentEditedCost") } },
    };
    return tables;
}

class ResourceAssignmentColumnsClass : public PLGridColumnClass
{
public:
    // Makes a new map on each call, so a catalogue filled from it does not share the map with
    // another one.
    PLColumnDescriptionMap standardColumns() const override
    {
        PLColumnDescriptionMap map;
        // A capacity hint, not a limit; the list above has eleven rows.
        map.reserve(50);
        addColumnRows(map, resourceAssignmentColumnRows());
        return map;
    }
    QStringList tables() const override { return tableNames(resourceAssignmentTables()); }
    QStringList columnNamesForTable(const QString& table) const override
    {
        // Reads the same list as tables(), so a name answered there can be looked up here.
        return columnNamesOfTable(resourceAssignmentTables(), table);
    }
    // This prefix begins with the one answered by columnPrefix(), so code that tells the two kinds
    // apart must test for this longer one first. PLTaskNameForDisclosure starts with neither.
    QString customColumnPrefix() const override { return QStringLiteral("PLAssignmentCustomColumn"); }
    QString columnPrefix() const override { return QStringLiteral("PLAssignment"); }
};

} // namespace

const PLGridColumnClass& PLResourceAssignmentColumns::gridClass()
{
    // One instance serves all grids, which works because the class has no fields and its methods
    // are const.
    static const ResourceAssignmentColumnsClass kind;
    return kind;
}

void PLResourceAssignmentColumns::initWithProject(PLProject* project)
{
    // Stored but not used here, so a null project does no harm to this method.
    m_project = project;
    m_columns.reserve(200);
    m_columns.insert(gridClass().standardColumns());
}
