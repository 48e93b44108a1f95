/*
 * Supplies the class data of the resource catalogue: column descriptions, names of custom fields,
 * predefined tables and the prefixes of the identifiers. The data sits in constant tables of
 * strings and numbers, and a single stateless object turns them into maps and lists when asked.
 * Column identifiers tie the parts together, since the same string keys a row, names a baseline
 * stem and is listed in a table. The compiler checks none of these strings against each other, so
 * a renamed column has to be changed in every place that spells it.
 */
#include "grid/columns/PLGridResourceColumns.h"

#include "grid/columns/PLGridAssignmentColumns.h"

namespace {

// The tables below are built at their first call, but this string and the next are built with the
// file's other globals at program start. Code that runs before that, such as a static initializer
// in another file, must not ask the class for a prefix.
const QString resourcePrefix = QStringLiteral("PLResource");
// Begins with resourcePrefix itself, so every custom identifier also passes a test for the general
// prefix. Code that tells the two kinds apart has to test for this longer one first.
const QString resourceCustomPrefix = QStringLiteral("PLResourceCustomColumn");

// Each row gives the identifier, the cell class, a flag, two widths of which the second is at most
// the first, the alignment of the cell and the data type for filters. The filter type does not
// follow from the cell class: PLResourceCost and PLResourceBaseCostBudget share the currency cell,
// yet one filters as Decimal and the other has None. Set each value by itself when adding a row.
// The rows are sorted by identifier with capitals before small letters, so PLResourceBCWS stands
// before PLResourceBaseCost.
const QList<PLColumnRow>& resourceColumnRows()
{
    // Built once, at the first call, and shared from then on, which is why a reference to it can
    // be returned and kept.
    static const QList<PLColumnRow> rows = {
        { "PLResourceACWP", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLResourceAccrueAt", "PLCostAccrualGridCell", false, 55, 55, PLTextAlignmentLeft,
            PLFilterDataType::CostAccrual },
        { "PLResourceActualCost", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLResourceActualOvertimeCost", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLResourceActualOvertimeWork", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Work },
        { "PLResourceActualWork", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Work },
        { "PLResourceBCWP", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLResourceBCWS", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLResourceBaseCost", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLResourceBaseCostBudget", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::None },
        { "PLResourceBaseFinish", "PLDatePickerGridCell", true, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLResourceBaseStart", "PLDatePickerGridCell", true, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLResourceBaseWork", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Work },
        { "PLResourceBaseWorkBudget", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::None },
        { "PLResourceBudget", "PLCheckBoxGridCell", false, 40, 20, PLTextAlignmentCenter, PLFilterDataType::Flag },
        { "PLResourceCV", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLResourceCalendar", "PLCalendarGridCell", false, 150, 55, PLTextAlignmentLeft, PLFilterDataType::None },
        { "PLResourceCity", "PLTextGridCell", false, 50, 30, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLResourceCode", "PLTextGridCell", false, 50, 20, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLResourceCost", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLResourceCostBudget", "PLCurrencyTextGridCell", false, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLResourceCostPerUse", "PLCurrencyTextGridCell", false, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLResourceCostVariance", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLResourceCountry", "PLTextGridCell", false, 50, 30, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLResourceEmailAddress", "PLTextGridCell", false, 120, 120, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLResourceFinish", "PLDatePickerGridCell", false, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLResourceGroup", "PLTextGridCell", false, 120, 120, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLResourceId", "PLTextGridCell", true, 33, 30, PLTextAlignmentLeft, PLFilterDataType::Integer },
        { "PLResourceImage", "PLImageGridCell", true, 50, 30, PLTextAlignmentLeft, PLFilterDataType::None },
        { "PLResourceInitials", "PLTextGridCell", false, 50, 30, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLResourceMaterialLabel", "PLTextGridCell", false, 50, 30, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLResourceMaxUnits", "PLPercentTextGridCell", false, 50, 40, PLTextAlignmentLeft, PLFilterDataType::None },
        { "PLResourceName", "PLDisclosureTextGridCell", false, 150, 100, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLResourceNotes", "PLWrappingTextGridCell", false, 150, 100, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLResourceOverAllocated", "PLCheckBoxGridCell", true, 40, 20, PLTextAlignmentCenter,
            PLFilterDataType::Flag },
        { "PLResourceOvertimeCost", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLResourceOvertimeRate", "PLRateTextGridCell", false, 50, 40, PLTextAlignmentRight, PLFilterDataType::None },
        { "PLResourceOvertimeWork", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Work },
        { "PLResourcePeakUnits", "PLPercentTextGridCell", true, 50, 40, PLTextAlignmentLeft, PLFilterDataType::None },
        { "PLResourcePercentWorkComplete", "PLPercentTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Integer },
        { "PLResourcePhone", "PLTextGridCell", false, 50, 30, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLResourceRegularWork", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Work },
        { "PLResourceRemainingCost", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLResourceRemainingOvertimeCost", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLResourceRemainingOvertimeWork", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Work },
        { "PLResourceRemainingWork", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Work },
        { "PLResourceSV", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLResourceStandardRate", "PLRateTextGridCell", false, 50, 40, PLTextAlignmentRight, PLFilterDataType::None },
        { "PLResourceStart", "PLDatePickerGridCell", false, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLResourceState", "PLTextGridCell", false, 50, 30, PLTextAlignmentLeft, PLFilterDataType::None },
        { "PLResourceStreet", "PLTextGridCell", false, 50, 30, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLResourceTags", "PLTagsGridCell", false, 60, 30, PLTextAlignmentLeft, PLFilterDataType::None },
        { "PLResourceType", "PLResourceTypeGridCell", false, 75, 55, PLTextAlignmentLeft,
            PLFilterDataType::ResourceType },
        { "PLResourceUid", "PLTextGridCell", true, 33, 30, PLTextAlignmentLeft, PLFilterDataType::Integer },
        { "PLResourceVAC", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLResourceWork", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Work },
        { "PLResourceWorkBudget", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Work },
        { "PLResourceWorkVariance", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Work },
        { "PLResourceZip", "PLTextGridCell", false, 50, 30, PLTextAlignmentLeft, PLFilterDataType::Text },
    };
    return rows;
}

// The information column is the only one of the program with a centred header.
const QList<PLColumnRow>& resourceInfoRow()
{
    // Kept apart from the other rows because the header alignment is an argument of addColumnRows
    // and holds for a whole list. The left alignment in this row is that of the cell and does not
    // affect the header.
    static const QList<PLColumnRow> rows = {
        { "PLResourceInfo", "PLTaskInfoGridCell", true, 50, 30, PLTextAlignmentLeft, PLFilterDataType::None },
    };
    return rows;
}

// The columns that also exist once for each numbered baseline. Six stems with ten baselines each
// give the 60 numbered columns of this catalogue. Every stem is the identifier of a row in
// resourceColumnRows(), and a new stem needs such a row too.
const QStringList& resourceBaselineColumns()
{
    static const QStringList stems { QStringLiteral("PLResourceBaseCost"), QStringLiteral("PLResourceBaseCostBudget"),
        QStringLiteral("PLResourceBaseWork"), QStringLiteral("PLResourceBaseWorkBudget"),
        QStringLiteral("PLResourceBaseFinish"), QStringLiteral("PLResourceBaseStart") };
    return stems;
}

// Each kind of custom field maps to runs of first number, last number, id of the first and, where
// given, the step between ids. Text 4 lies in the run 3 to 5, so its id is 205520926 + (4 - 3) =
// 205520927. Outline codes step by 2, so code 3 has 205521174 + 2 * 2 = 205521178. Flag 10 needs a
// run of its own, as its id comes just before that of flag 1. The runs of a kind must cover its
// numbers without gap or overlap.
const PLFieldIdTable& resourceFieldIds()
{
    // Finish 6 to 10 lie between duration 10 (205521085) and flag 11 (205521091).
    static const PLFieldIdTable table = {
        { QStringLiteral("Text"),
            { { 1, 2, 205520904 }, { 3, 5, 205520926 }, { 6, 10, 205520993 }, { 11, 30, 205521121 } } },
        { QStringLiteral("Start"), { { 1, 5, 205520998 }, { 6, 10, 205521116 } } },
        { QStringLiteral("Finish"), { { 1, 5, 205521003 }, { 6, 10, 205521086 } } },
        { QStringLiteral("Cost"), { { 1, 3, 205521019 }, { 4, 10, 205521062 } } },
        { QStringLiteral("Date"), { { 1, 10, 205521069 } } },
        { QStringLiteral("Duration"), { { 1, 3, 205521013 }, { 4, 10, 205521079 } } },
        { QStringLiteral("Flag"), { { 1, 9, 205521023 }, { 10, 10, 205521022 }, { 11, 20, 205521091 } } },
        { QStringLiteral("Number"), { { 1, 5, 205521008 }, { 6, 20, 205521101 } } },
        { QStringLiteral("OutlineCode"), { { 1, 10, 205521174, 2 } } },
    };
    return table;
}

// A list of pairs of table name and column identifiers, in the order in which they are to be
// handed out. The information column comes first where it is present; the cost, contact and earned
// value tables do without it and begin with the name. The resource usage catalogue fetches the
// entry, summary, work and earned value tables from here by name, so a change to their columns
// shows there as well, and a change to their names must be made in both files.
const PLColumnTables& resourceTables()
{
    static const PLColumnTables tables = {
        { QStringLiteral("ResourceTableEntryColumns"),
            { QStringLiteral("PLResourceInfo"), QStringLiteral("PLResourceName"), QStringLiteral("PLResourceType"),
                QStringLiteral("PLResourceMaterialLabel"), QStringLiteral("PLResourceInitials"),
                QStringLiteral("PLResourceGroup"), QStringLiteral("PLResourceMaxUnits"),
                QStringLiteral("PLResourceStandardRate"), QStringLiteral("PLResourceOvertimeRate"),
                QStringLiteral("PLResourceCostPerUse"), QStringLiteral("PLResourceAccrueAt"),
                QStringLiteral("PLResourceCalendar"), QStringLiteral("PLResourceCode") } },
        { QStringLiteral("ResourceTableCostColumns"),
            { QStringLiteral("PLResourceName"), QStringLiteral("PLResourceCost"), QStringLiteral("PLResourceBaseCost"),
                QStringLiteral("PLResourceCostVariance"), QStringLiteral("PLResourceActualCost"),
                QStringLiteral("PLResourceRemainingCost") } },
        { QStringLiteral("ResourceTableSummaryColumns"),
            { QStringLiteral("PLResourceInfo"), QStringLiteral("PLResourceName"), QStringLiteral("PLResourceGroup"),
                QStringLiteral("PLResourceMaxUnits"), QStringLiteral("PLResourcePeakUnits"),
                QStringLiteral("PLResourceStandardRate"), QStringLiteral("PLResourceOvertimeRate"),
                QStringLiteral("PLResourceCost"), QStringLiteral("PLResourceWork") } },
        { QStringLiteral("ResourceTableUsageColumns"),
            { QStringLiteral("PLResourceInfo"), QStringLiteral("PLResourceName"), QStringLiteral("PLResourceWork"),
                QStringLiteral("PLResourceOverAllocated") } },
        { QStringLiteral("ResourceTableWorkColumns"),
            { QStringLiteral("PLResourceInfo"), QStringLiteral("PLResourceName"),
                QStringLiteral("PLResourcePercentWorkComplete"), QStringLiteral("PLResourceWork"),
                QStringLiteral("PLResourceOvertimeWork"), QStringLiteral("PLResourceBaseWork"),
                QStringLiteral("PLResourceWorkVariance"), QStringLiteral("PLResourceActualWork"),
                QStringLiteral("PLResourceRemainingWork"), QStringLiteral("PLResourceOverAllocated") } },
        { QStringLiteral("ResourceTableContactColumns"),
            { QStringLiteral("PLResourceName"), QStringLiteral("PLResourceStreet"), QStringLiteral("PLResourceZip"),
                QStringLiteral("PLResourceCity"), QStringLiteral("PLResourceState"),
                QStringLiteral("PLResourceCountry"), QStringLiteral("PLResourcePhone"),
                QStringLiteral("PLResourceEmailAddress") } },
        { QStringLiteral("ResourceTableEarnedValueColumns"),
            { QStringLiteral("PLResourceName"), QStringLiteral("PLResourceBCWS"), QStringLiteral("PLResourceBCWP"),
                QStringLiteral("PLResourceACWP"), QStringLiteral("PLResourceSV"), QStringLiteral("PLResourceCV"),
                QStringLiteral("PLResourceCost"), QStringLiteral("PLResourceBaseCost"),
                QStringLiteral("PLResourceVAC") } },
    };
    return tables;
}

// Holds no data of its own: each answer is computed from the tables above, so one constant object
// can serve all callers.
class ResourceColumnsClass : public PLGridColumnClass
{
public:
    // Builds a new map at every call, so a caller that needs the same description objects again
    // has to keep the map.
    PLColumnDescriptionMap standardColumns() const override
    {
        PLColumnDescriptionMap map;
        // 59 rows, the information column and 60 numbered baseline columns make 120 entries, so
        // the map need not grow while it is filled.
        map.reserve(130);
        addColumnRows(map, resourceColumnRows());
        addColumnRows(map, resourceInfoRow(), PLTextAlignmentCenter);
        // Comes after the plain rows, so that the helper receives a map that already holds the
        // column of every stem. Keep this order.
        addNumberedBaselineColumns(map, resourceBaselineColumns());
        return map;
    }
    PLColumnDescriptionMap customColumns() const override
    {
        // Assignments keep a resource custom field under the assignment field of the same kind and number.
        return customFieldColumns(
            resourceCustomPrefix, resourceFieldIds(), assignmentCustomFieldId, PLOutlineCodeFields::With);
    }
    // Must use the same prefix and the same choice about outline codes as customColumns(), or the
    // names listed here would not match the keys of the descriptions.
    QStringList customColumnNames() const override
    {
        return customFieldIdentifiers(resourceCustomPrefix, PLOutlineCodeFields::With);
    }
    QStringList tables() const override { return tableNames(resourceTables()); }
    QStringList columnNamesForTable(const QString& table) const override
    {
        return columnNamesOfTable(resourceTables(), table);
    }
    // The starting columns for a table made by the user: a selection from the entry table, in the
    // same order but without the information column.
    QStringList defaultCustomTableColumnNames() const override
    {
        return { QStringLiteral("PLResourceName"), QStringLiteral("PLResourceType"),
            QStringLiteral("PLResourceMaterialLabel"), QStringLiteral("PLResourceStandardRate"),
            QStringLiteral("PLResourceCostPerUse"), QStringLiteral("PLResourceCalendar") };
    }
    QString customColumnPrefix() const override { return resourceCustomPrefix; }
    QString columnPrefix() const override { return resourcePrefix; }
};

} // namespace

// The object is made at the first call and lives until the program ends, so callers may keep the
// reference. The usage catalogue relies on this accessor to reach the resource data.
const PLGridColumnClass& PLGridResourceColumns::gridClass()
{
    static const ResourceColumnsClass kind;
    return kind;
}
