/*
 * Supplies the assignment side of the column catalogues from constant tables. The column rows and
 * the field identifier ranges feed a stateless class object, and each request for its maps builds
 * new descriptions, so one catalogue's width or title changes do not reach another's. The
 * catalogue set-up puts the standard columns in the lookup map and the custom fields in the sorted
 * list alone. The usage detail lines stand apart from this: they belong to no catalogue and live
 * in one map for the whole process.
 */
#include "grid/columns/PLGridAssignmentColumns.h"

namespace {

const QString assignmentPrefix = QStringLiteral("PLAssignment");
const QString assignmentCustomPrefix = QStringLiteral("PLAssignmentCustomColumn");

const QList<PLColumnRow>& assignmentColumnRows()
{
    static const QList<PLColumnRow> rows = {
        { "PLAssignmentCostRateTable", "PLCostRateTableGridCell", false, 100, 50, PLTextAlignmentLeft,
            PLFilterDataType::None },
        { "PLAssignmentUnits", "PLDurationTextGridCell", false, 50, 50, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLAssignmentWorkContour", "PLWorkContourGridCell", false, 100, 50, PLTextAlignmentLeft,
            PLFilterDataType::None },
    };
    return rows;
}

// The keys must match the words of customFieldKinds exactly, since a word without an entry gets
// identifier 0. A kind needs several ranges where its numbers do not run on: Text10 is 255852632 +
// 9 = 255852641, but Text11 starts again at 255852762. Flag10 has a range of its own because its
// identifier lies just below that of Flag1.
const PLFieldIdTable& assignmentFieldIds()
{
    static const PLFieldIdTable table = {
        { QStringLiteral("Text"), { { 1, 10, 255852632 }, { 11, 30, 255852762 } } },
        { QStringLiteral("Start"), { { 1, 5, 255852642 }, { 6, 10, 255852757 } } },
        { QStringLiteral("Finish"), { { 1, 5, 255852647 }, { 6, 10, 255852727 } } },
        { QStringLiteral("Cost"), { { 1, 3, 255852663 }, { 4, 10, 255852703 } } },
        { QStringLiteral("Date"), { { 1, 10, 255852710 } } },
        { QStringLiteral("Duration"), { { 1, 3, 255852657 }, { 4, 10, 255852720 } } },
        { QStringLiteral("Flag"), { { 1, 9, 255852667 }, { 10, 10, 255852666 }, { 11, 20, 255852732 } } },
        { QStringLiteral("Number"), { { 1, 5, 255852652 }, { 6, 20, 255852742 } } },
    };
    return table;
}

class AssignmentColumnsClass : public PLGridColumnClass
{
public:
    PLColumnDescriptionMap standardColumns() const override
    {
        PLColumnDescriptionMap map;
        map.reserve(50);
        addColumnRows(map, assignmentColumnRows());
        return map;
    }
    PLColumnDescriptionMap customColumns() const override
    {
        // Assignment fields carry no secondary identifier, hence the constant 0. The outline code
        // choice has to agree with customColumnNames, or the names and the map would no longer
        // cover the same fields.
        return customFieldColumns(
            assignmentCustomPrefix, assignmentFieldIds(), [](const QString&, int) { return 0; },
            PLOutlineCodeFields::Without);
    }
    QStringList customColumnNames() const override
    {
        return customFieldIdentifiers(assignmentCustomPrefix, PLOutlineCodeFields::Without);
    }
    QString customColumnPrefix() const override { return assignmentCustomPrefix; }
    QString columnPrefix() const override { return assignmentPrefix; }
};

// Does not go through addColumnRows because that takes one width as both standard and current.
// Here they can differ: PLUsageDetailWork has a standard width of 55 but starts out 100 wide.
PLColumnDescriptionMap makeDetailUsageColumns()
{
    struct DetailRow
    {
        const char* identifier;
        const char* cellClass;
        bool readOnly;
        int64_t standardWidth;
        int64_t minimum;
        int64_t width;
    };
    // The order of the rows does not survive the hash; the menu order comes from
    // detailUsageColumnNames, so a new line has to be entered in both places.
    static const DetailRow rows[] = {
        { "PLUsageDetailWork", "PLDurationTextGridCell", false, 55, 55, 100 },
        { "PLUsageDetailRegularWork", "PLDurationTextGridCell", true, 55, 55, 100 },
        { "PLUsageDetailOvertimeWork", "PLDurationTextGridCell", true, 55, 55, 100 },
        { "PLUsageDetailActualWork", "PLDurationTextGridCell", false, 55, 55, 100 },
        { "PLUsageDetailActualOvertimeWork", "PLDurationTextGridCell", true, 55, 55, 100 },
        { "PLUsageDetailBaseWork", "PLDurationTextGridCell", true, 55, 55, 100 },
        { "PLUsageDetailWorkVariance", "PLDurationTextGridCell", true, 55, 55, 100 },
        { "PLUsageDetailPeakUnits", "PLDurationTextGridCell", true, 55, 55, 100 },
        { "PLUsageDetailCost", "PLCurrencyTextGridCell", false, 50, 40, 50 },
        { "PLUsageDetailActualCost", "PLCurrencyTextGridCell", false, 50, 40, 50 },
        { "PLUsageDetailBaseCost", "PLCurrencyTextGridCell", true, 55, 55, 100 },
        { "PLUsageDetailCostVariance", "PLCurrencyTextGridCell", true, 55, 55, 100 },
    };
    PLColumnDescriptionMap map;
    map.reserve(50);
    for (const DetailRow& row : rows) {
        const QString identifier = QLatin1String(row.identifier);
        map.insert(identifier,
            PLColumnDescription::columnDescriptionWithIdentifier(identifier, QLatin1String(row.cellClass), row.readOnly,
                row.standardWidth, row.minimum, 1000, row.width, PLTextAlignmentLeft, PLTextAlignmentRight,
                PLFilterDataType::None));
    }
    return map;
}

} // namespace

const PLGridColumnClass& PLGridAssignmentColumns::gridClass()
{
    static const AssignmentColumnsClass kind;
    return kind;
}

// Replaces the base set-up instead of calling it, because the base would also put the custom
// fields into m_columns. As a result, columnWithIdentifier gives null for an assignment custom
// field, and saving and loading pass these fields by.
void PLGridAssignmentColumns::initWithProject(PLProject* project)
{
    // Only the three standard columns are grid columns; assignments keep custom values under the task and
    // resource fields, so the assignment custom fields serve the exchange formats alone.
    m_project = project;
    m_columns.reserve(200);
    m_columns.insert(gridClass().standardColumns());
    // The map passed here is temporary; the sorted list keeps the custom descriptions alive
    // through its shared pointers.
    setSortedCustomColumns(gridClass().customColumns());
}

// The separator has no description, so looking up "-" in detailUsageColumns gives null.
QStringList PLGridAssignmentColumns::detailUsageColumnNames()
{
    return { QStringLiteral("PLUsageDetailWork"), QStringLiteral("PLUsageDetailRegularWork"),
        QStringLiteral("PLUsageDetailOvertimeWork"), QStringLiteral("PLUsageDetailActualWork"),
        QStringLiteral("PLUsageDetailActualOvertimeWork"), QStringLiteral("PLUsageDetailBaseWork"),
        QStringLiteral("PLUsageDetailWorkVariance"), QStringLiteral("PLUsageDetailPeakUnits"), QStringLiteral("-"),
        QStringLiteral("PLUsageDetailCost"), QStringLiteral("PLUsageDetailActualCost"),
        QStringLiteral("PLUsageDetailBaseCost"), QStringLiteral("PLUsageDetailCostVariance") };
}

// The map is const but the descriptions it points to are not: a width set on one of them shows in
// every document.
const PLColumnDescriptionMap& PLGridAssignmentColumns::detailUsageColumns()
{
    // Made once, also when documents are read on several threads at once.
    static const PLColumnDescriptionMap columns = makeDetailUsageColumns();
    return columns;
}

// An unknown kind yields an empty range list and so 0, as does a number outside the ranges. Cost 5
// falls in the range from 4 to 10 and gives 255852703 + 1 = 255852704.
uint64_t assignmentCustomFieldId(const QString& kind, int number)
{
    return fieldIdForNumber(assignmentFieldIds().value(kind), number);
}
