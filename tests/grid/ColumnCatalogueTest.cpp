/*
 * Pins down the catalogues that describe the grid columns of tasks, resources, assignments and
 * their usage views. The tests look columns up by identifier and compare widths, alignments, cell
 * classes and types with literal values; expectColumn does this for the table-driven cases.
 * Tables, prefixes and default names come from the static gridClass() of a catalogue type and are
 * checked against the created object. Other tests send single descriptions or a whole catalogue
 * through the archive writer and reader and check what survives. The usage catalogues are taken
 * from a document's project, because they have to share its column objects.
 */
#include "document/PLDocument.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridResourceUsageColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "grid/columns/PLGridTaskUsageColumns.h"
#include "grid/columns/PLResourceAssignmentColumns.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "support/TestArchiveRecord.h"

#include <gtest/gtest.h>

namespace {

// One expected column. The cases fill it by position and four neighbouring members are plain
// int64_t, so a swapped order still compiles and compares the wrong values. In the row for
// PLTaskId, 33 is the width, 30 the minimum, and the two zeros are the header and data alignment.
struct ColumnCase
{
    QString identifier;
    QString cellClass;
    bool readOnly;
    int64_t width;
    int64_t minimum;
    // Alignments are held as stored numbers: 0 is left and 1 is right, as the base cost column
    // shows in the loading test.
    int64_t header;
    int64_t values;
    PLFilterDataType filter;
    PLCustomCellType type;
};

// Compares a column with one expected row. It suits only columns whose current width equals the
// standard width and whose maximum is 1000; the usage detail lines with 55 and 100 need their own
// checks further down.
void expectColumn(const PLColumnDescriptionPtr& column, const ColumnCase& c)
{
    // A failed ASSERT leaves only this function, so a missing column is reported without
    // dereferencing null and the caller goes on with its next row.
    ASSERT_TRUE(column) << c.identifier.toStdString();
    // The trace adds the identifier to the failures below, which would otherwise not tell which
    // table row they belong to.
    SCOPED_TRACE(c.identifier.toStdString());
    EXPECT_EQ(column->identifier(), c.identifier);
    EXPECT_EQ(column->cellClass(), c.cellClass);
    EXPECT_EQ(column->readOnly(), c.readOnly);
    EXPECT_EQ(column->standardWidth(), c.width);
    EXPECT_EQ(column->width(), c.width);
    EXPECT_EQ(column->minimumWidth(), c.minimum);
    EXPECT_EQ(column->maximumWidth(), 1000);
    EXPECT_EQ(storedValue(column->headerAlignment()), c.header);
    EXPECT_EQ(storedValue(column->dataAlignment()), c.values);
    EXPECT_EQ(column->filterDataType(), c.filter);
    EXPECT_EQ(column->cellType(), c.type);
}

TEST(ColumnCatalogueTest, TaskCatalogue)
{
    const auto catalogue = PLGridColumn::create<PLGridTaskColumns>(nullptr);
    // The exact count makes an added or dropped column fail even when no row below names it. The
    // same 292 is expected again after loading an archive with an unknown column.
    EXPECT_EQ(catalogue->columns().size(), 292);
    EXPECT_EQ(catalogue->sortedCustomColumns().size(), 130);
    // Close relatives may differ: PLTaskBaseCost filters as Decimal but PLTaskBaseCost4 has no
    // filter, and PLTaskBaseWork filters as Duration while PLTaskWork filters as Work.
    const ColumnCase cases[] = {
        { "PLTaskBaseCost", "PLCurrencyTextGridCell", true, 50, 40, 0, 1, PLFilterDataType::Decimal,
            PLCustomCellType::Explicit },
        { "PLTaskBaseCost4", "PLCurrencyTextGridCell", true, 50, 40, 0, 1, PLFilterDataType::None,
            PLCustomCellType::Explicit },
        { "PLTaskCreated", "PLDatePickerGridCell", true, 79, 79, 0, 0, PLFilterDataType::Date,
            PLCustomCellType::Explicit },
        { "PLTaskBaseWork", "PLDurationTextGridCell", true, 50, 40, 0, 0, PLFilterDataType::Duration,
            PLCustomCellType::Explicit },
        { "PLTaskWork", "PLDurationTextGridCell", false, 50, 40, 0, 0, PLFilterDataType::Work,
            PLCustomCellType::Explicit },
        { "PLTaskCostBudget", "PLCurrencyTextGridCell", false, 50, 40, 0, 1, PLFilterDataType::None,
            PLCustomCellType::Explicit },
        { "PLTaskId", "PLTextGridCell", true, 33, 30, 0, 0, PLFilterDataType::Integer, PLCustomCellType::Explicit },
        { "PLTaskCritical", "PLCheckBoxGridCell", true, 40, 20, 0, 2, PLFilterDataType::Flag,
            PLCustomCellType::Explicit },
        { "PLTaskCustomColumnFlag11", "PLCheckBoxGridCell", false, 40, 20, 0, 2, PLFilterDataType::Flag,
            PLCustomCellType::Flag },
        { "PLTaskCustomColumnText3", "PLWrappingTextGridCell", false, 100, 50, 0, 0, PLFilterDataType::Text,
            PLCustomCellType::Text },
        { "PLTaskCustomColumnNumber7", "PLDecimalTextGridCell", false, 50, 50, 0, 1, PLFilterDataType::Decimal,
            PLCustomCellType::Number },
    };
    for (const ColumnCase& c : cases)
        expectColumn(catalogue->columnWithIdentifier(c.identifier), c);
    const PLColumnDescriptionPtr flag11 = catalogue->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnFlag11"));
    EXPECT_EQ(flag11->fieldId(), 188743972u);
    // The two secondary ids checked for flags lie as far apart as their numbers: 255868948 for
    // Flag11 plus 9 gives 255868957 for Flag20.
    EXPECT_EQ(flag11->secondaryFieldId(), 255868948u);
    EXPECT_EQ(
        catalogue->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnText1"))->secondaryFieldId(), 255869028u);
    EXPECT_EQ(catalogue->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnText6"))->fieldId(), 188743746u);
    // Finish10 sits directly before Flag11, whose id is 188743972, so ids that ran one too far
    // here would collide with the flag.
    EXPECT_EQ(catalogue->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnFinish10"))->fieldId(), 188743971u);
    EXPECT_EQ(
        catalogue->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnFlag20"))->secondaryFieldId(), 255868957u);
    EXPECT_EQ(catalogue->sortedCustomColumns().front()->identifier(), QStringLiteral("PLTaskCustomColumnText1"));

    const PLGridColumnClass& kind = PLGridTaskColumns::gridClass();
    EXPECT_EQ(kind.tables().size(), 11);
    EXPECT_EQ(kind.tables().front(), QStringLiteral("TaskTableEntryColumns"));
    EXPECT_EQ(kind.columnNamesForTable(QStringLiteral("TaskTableEntryColumns")).size(), 7);
    // This table belongs to the task usage class. Asking the task class for it gives an empty
    // list, not the other class's columns.
    EXPECT_TRUE(kind.columnNamesForTable(QStringLiteral("TaskUsageTableEntryColumns")).isEmpty());
    EXPECT_EQ(kind.columnPrefix(), QStringLiteral("PLTask"));
    EXPECT_EQ(kind.customColumnNames().size(), 130);
    // The position counts from zero, so thirty names stand before the first cost column;
    // reordering the custom groups would show up here.
    EXPECT_EQ(kind.customColumnNames().at(30), QStringLiteral("PLTaskCustomColumnCost1"));
    // Every column of every table is in the catalogue.
    for (const QString& table : kind.tables()) {
        // The table lists hold bare names, so a misspelt one shows only when it is looked up in a
        // real catalogue.
        for (const QString& identifier : kind.columnNamesForTable(table))
            EXPECT_TRUE(catalogue->columnWithIdentifier(identifier)) << identifier.toStdString();
    }
    for (const QString& identifier : kind.defaultCustomTableColumnNames())
        EXPECT_TRUE(catalogue->columnWithIdentifier(identifier));
}

TEST(ColumnCatalogueTest, ResourceCatalogue)
{
    const auto catalogue = PLGridColumn::create<PLGridResourceColumns>(nullptr);
    EXPECT_EQ(catalogue->columns().size(), 250);
    const ColumnCase cases[] = {
        { "PLResourceInfo", "PLTaskInfoGridCell", true, 50, 30, 2, 0, PLFilterDataType::None,
            PLCustomCellType::Explicit },
        { "PLResourceState", "PLTextGridCell", false, 50, 30, 0, 0, PLFilterDataType::None,
            PLCustomCellType::Explicit },
        { "PLResourceBaseWork", "PLDurationTextGridCell", true, 50, 40, 0, 0, PLFilterDataType::Work,
            PLCustomCellType::Explicit },
        { "PLResourceCalendar", "PLCalendarGridCell", false, 150, 55, 0, 0, PLFilterDataType::None,
            PLCustomCellType::Explicit },
        { "PLResourceCustomColumnFlag12", "PLCheckBoxGridCell", false, 40, 20, 0, 2, PLFilterDataType::Flag,
            PLCustomCellType::Flag },
    };
    for (const ColumnCase& c : cases)
        expectColumn(catalogue->columnWithIdentifier(c.identifier), c);
    EXPECT_EQ(catalogue->columnWithIdentifier(QStringLiteral("PLResourceCustomColumnFlag10"))->fieldId(), 205521022u);
    EXPECT_EQ(catalogue->columnWithIdentifier(QStringLiteral("PLResourceCustomColumnFlag10"))->secondaryFieldId(),
        255852666u);
    EXPECT_EQ(catalogue->columnWithIdentifier(QStringLiteral("PLResourceCustomColumnFinish3"))->fieldId(), 205521005u);
    // The set drops duplicates, so two custom columns with the same field id would bring the count
    // below 130.
    QSet<uint64_t> fieldIds;
    for (const PLColumnDescriptionPtr& column : catalogue->sortedCustomColumns())
        fieldIds.insert(column->fieldId());
    EXPECT_EQ(fieldIds.size(), 130);
    EXPECT_EQ(PLGridResourceColumns::gridClass().tables().size(), 7);
}

TEST(ColumnCatalogueTest, AssignmentCatalogues)
{
    const auto assignments = PLGridColumn::create<PLGridAssignmentColumns>(nullptr);
    EXPECT_EQ(assignments->columns().size(), 3);
    // The 120 custom columns are counted apart from the 3 in columns(), so a loop over columns()
    // does not meet them.
    EXPECT_EQ(assignments->sortedCustomColumns().size(), 120);
    EXPECT_TRUE(PLGridAssignmentColumns::gridClass().tables().isEmpty());
    // Units are drawn with the duration cell yet filter as text, and the minimum equals the
    // standard width of 50, so the column can grow but not shrink below its start.
    expectColumn(assignments->columnWithIdentifier(QStringLiteral("PLAssignmentUnits")),
        { "PLAssignmentUnits", "PLDurationTextGridCell", false, 50, 50, 0, 0, PLFilterDataType::Text,
            PLCustomCellType::Explicit });
    // Assignment custom fields are all text columns.
    const auto date1 = PLColumnDescription::msProjectCustomColumnWithIdentifier(
        QStringLiteral("PLAssignmentCustomColumnDate1"), 255852710, 0);
    // The identifier says Date, but the type is Explicit; for assignment fields the field name
    // does not choose the type, as the Flag1 case of NumberedIdentifiers also shows.
    EXPECT_EQ(date1->cellType(), PLCustomCellType::Explicit);
    EXPECT_EQ(date1->cellClass(), QStringLiteral("PLWrappingTextGridCell"));
    EXPECT_EQ(date1->width(), 100);
    EXPECT_TRUE(date1->localizedName().isNull());

    EXPECT_EQ(PLGridAssignmentColumns::detailUsageColumnNames().size(), 13);
    // The dash is an entry of the name list without a description, which is why 13 names go with
    // 12 columns. Code that walks the names has to expect a failed lookup for it.
    EXPECT_EQ(PLGridAssignmentColumns::detailUsageColumnNames().at(8), QStringLiteral("-"));
    EXPECT_EQ(PLGridAssignmentColumns::detailUsageColumns().size(), 12);
    const auto work = PLGridAssignmentColumns::detailUsageColumns().value(QStringLiteral("PLUsageDetailWork"));
    EXPECT_EQ(work->standardWidth(), 55);
    EXPECT_EQ(work->width(), 100);
    // Comparing addresses shows that both calls hand out the same map rather than building a new
    // one.
    EXPECT_EQ(&PLGridAssignmentColumns::detailUsageColumns(), &PLGridAssignmentColumns::detailUsageColumns());
    // Widths and editability of the detail lines: only work, actual work, cost and actual cost take values.
    struct Line
    {
        const char* identifier;
        // Unlike ColumnCase, this row has the current width as a member of its own, since it may
        // differ from the standard: 55 against 100 for work, but 50 and 50 for cost.
        int64_t standardWidth, minimumWidth, width;
        bool readOnly;
    };
    // Base cost and cost variance have the 55, 55 and 100 of the work lines, not the 50, 40 and 50
    // of cost and actual cost, so the widths cannot be derived from the word Cost.
    const Line lines[] = {
        { "PLUsageDetailWork", 55, 55, 100, false },
        { "PLUsageDetailRegularWork", 55, 55, 100, true },
        { "PLUsageDetailActualWork", 55, 55, 100, false },
        { "PLUsageDetailPeakUnits", 55, 55, 100, true },
        { "PLUsageDetailCost", 50, 40, 50, false },
        { "PLUsageDetailActualCost", 50, 40, 50, false },
        { "PLUsageDetailBaseCost", 55, 55, 100, true },
        { "PLUsageDetailCostVariance", 55, 55, 100, true },
    };
    for (const Line& line : lines) {
        const auto column = PLGridAssignmentColumns::detailUsageColumns().value(QLatin1String(line.identifier));
        // Here a failed ASSERT ends the whole test, unlike the one in expectColumn, because
        // value() gives an empty pointer for an unknown key and the next lines dereference it.
        ASSERT_TRUE(column) << line.identifier;
        EXPECT_EQ(column->standardWidth(), line.standardWidth) << line.identifier;
        EXPECT_EQ(column->minimumWidth(), line.minimumWidth) << line.identifier;
        EXPECT_EQ(column->width(), line.width) << line.identifier;
        EXPECT_EQ(column->readOnly(), line.readOnly) << line.identifier;
        EXPECT_EQ(column->filterDataType(), PLFilterDataType::None) << line.identifier;
    }
    // One comparison covers both directions: each real name must have a description, and the dash
    // must have none.
    for (const QString& name : PLGridAssignmentColumns::detailUsageColumnNames()) {
        EXPECT_EQ(PLGridAssignmentColumns::detailUsageColumns().contains(name), name != QLatin1String("-"))
            << name.toStdString();
    }

    const auto dialog = PLGridColumn::create<PLResourceAssignmentColumns>(nullptr);
    EXPECT_EQ(dialog->columns().size(), 11);
    const PLGridColumnClass& kind = PLResourceAssignmentColumns::gridClass();
    EXPECT_EQ(kind.tables().size(), 4);
    // The duration string must stay out of all four tables of this class.
    for (const QString& table : kind.tables())
        EXPECT_FALSE(kind.columnNamesForTable(table).contains(QStringLiteral("PLAssignmentDurationString")));
    // Lookup goes by the full identifier, so a column with the PLTask prefix can belong to this
    // assignment catalogue too.
    expectColumn(dialog->columnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure")),
        { "PLTaskNameForDisclosure", "PLDisclosureTextGridCell", true, 140, 140, 0, 0, PLFilterDataType::None,
            PLCustomCellType::Explicit });
}

TEST(ColumnDescriptionTest, TitlesAndCaptions)
{
    const auto catalogue = PLGridColumn::create<PLGridTaskColumns>(nullptr);
    const PLColumnDescriptionPtr start = catalogue->columnWithIdentifier(QStringLiteral("PLTaskStart"));
    // The name is kept before any title is set, because the later expectations are built from it.
    // It must not be empty, or the fallback checks would prove little.
    const QString name = start->localizedName();
    EXPECT_FALSE(name.isEmpty());
    start->setTitle(QString(QLatin1String("")));
    EXPECT_TRUE(start->title().isNull());
    // Without a title, caption() and localizedTitle() both fall back to the localized name.
    EXPECT_EQ(start->caption(), name);
    EXPECT_EQ(start->localizedTitle(), name);
    start->setTitle(QStringLiteral("Begin"));
    EXPECT_EQ(start->caption(), QStringLiteral("Begin"));
    // A title replaces the name in caption(), while localizedTitle() keeps the name and adds the
    // title in brackets, so a user can still tell which column was renamed.
    EXPECT_EQ(start->localizedTitle(), name + QStringLiteral(" (Begin)"));

    // A numbered column takes the name of its stem and adds a space and the number, so both sides
    // are read from the catalogue and the check does not depend on the wording.
    const PLColumnDescriptionPtr work10 = catalogue->columnWithIdentifier(QStringLiteral("PLTaskBaseWork10"));
    EXPECT_EQ(work10->localizedName(),
        catalogue->columnWithIdentifier(QStringLiteral("PLTaskBaseWork"))->localizedName() + QStringLiteral(" 10"));
    EXPECT_TRUE(catalogue->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnNumber7"))
                    ->localizedName()
                    .endsWith(QLatin1String(" 7")));
    EXPECT_EQ(start->localizedParentName(), QStringLiteral("Task"));
}

TEST(ColumnDescriptionTest, NumberedIdentifiers)
{
    // At most two trailing digits count as the index: X123 splits into X1 and 23, and
    // PLTaskBaseCost10 into PLTaskBaseCost and 10. A name without digits stays whole and gives 0.
    const std::tuple<QString, QString, uint64_t> cases[] = {
        { "PLTaskBaseCost10", "PLTaskBaseCost", 10 },
        { "PLTaskBaseStart3", "PLTaskBaseStart", 3 },
        { "PLTaskBaseCost", "PLTaskBaseCost", 0 },
        { "X123", "X1", 23 },
    };
    for (const auto& [identifier, stem, number] : cases) {
        // No row expects 99, so a call that left index untouched for a name without digits would
        // fail instead of passing by chance.
        uint64_t index = 99;
        EXPECT_EQ(PLColumnDescription::identifierWithoutIndex(identifier, &index), stem);
        EXPECT_EQ(index, number);
    }
    // The word in the identifier chooses the type for resource fields, so Start2 gives Date, while
    // an assignment field stays Explicit even when it is called Flag1.
    EXPECT_EQ(PLColumnDescription::customGridCellTypeForIdentifier(QStringLiteral("PLResourceCustomColumnStart2")),
        PLCustomCellType::Date);
    EXPECT_EQ(PLColumnDescription::customGridCellTypeForIdentifier(QStringLiteral("PLAssignmentCustomColumnFlag1")),
        PLCustomCellType::Explicit);
}

TEST(ColumnDescriptionTest, ArchiveAndCopy)
{
    const auto catalogue = PLGridColumn::create<PLGridTaskColumns>(nullptr);
    const PLColumnDescriptionPtr flag = catalogue->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnFlag3"));
    flag->setTitle(QStringLiteral("Checked"));
    flag->setWidth(77);
    // The title and the width of 77 were set by hand, so finding them again shows that they were
    // stored and not rebuilt from the identifier.
    const auto read = archiveRoundTrip<PLColumnDescription>(codingVariant(flag));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->identifier(), flag->identifier());
    EXPECT_EQ(read->title(), QStringLiteral("Checked"));
    EXPECT_EQ(read->width(), 77);
    EXPECT_EQ(read->fieldId(), flag->fieldId());
    EXPECT_EQ(read->cellClass(), QStringLiteral("PLCheckBoxGridCell"));
    EXPECT_TRUE(read->isCustomColumn());
    EXPECT_EQ(read->localizedName(), flag->localizedName());

    const PLColumnDescriptionPtr copy = flag->copy();
    // copy() does not carry the field id over, yet isEqual() holds below, so equality says nothing
    // about matching field ids.
    EXPECT_EQ(copy->fieldId(), 0u);
    EXPECT_EQ(copy->title(), QStringLiteral("Checked"));
    EXPECT_TRUE(copy->isEqual(*flag));

    // A custom field takes its cell class from its cell type, whatever class name was stored.
    const auto record = testRecord(QStringLiteral("PLColumnDescription"), [](PLArchiveWriter& coder) {
        // Writing the keys by hand allows a class name that disagrees with the cell type. Type 3
        // wins over PLGoneCell and gives the currency cell, and the filter number 99 is read as
        // None.
        coder.encodeObject(
            QVariant(QStringLiteral("PLTaskCustomColumnCost1")), QStringLiteral("PLColumnDescriptionIdentifier"));
        coder.encodeObject(QVariant(QStringLiteral("PLGoneCell")), QStringLiteral("PLColumnDescriptionCellClass"));
        coder.encodeInteger(3, QStringLiteral("PLColumnDescriptionCellType"));
        coder.encodeInteger(99, QStringLiteral("PLColumnDescriptionFilterDateType"));
    });
    const auto custom = archiveRoundTrip<PLColumnDescription>(codingVariant(record));
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->cellClass(), QStringLiteral("PLCurrencyTextGridCell"));
    EXPECT_EQ(custom->filterDataType(), PLFilterDataType::None);
}

TEST(ColumnCatalogueTest, LoadingTakesTitlesAndWidthsOfKnownColumns)
{
    // Two catalogues are needed: the changes are made in this one and read into the fresh one,
    // whose values can then come only from its own defaults or from the archive.
    auto stored = PLGridColumn::create<PLGridTaskColumns>(nullptr);
    stored->columnWithIdentifier(QStringLiteral("PLTaskStart"))->setTitle(QStringLiteral("Begins"));
    stored->columnWithIdentifier(QStringLiteral("PLTaskStart"))->setWidth(200);
    stored->columnWithIdentifier(QStringLiteral("PLTaskFinish"))->setWidth(-5000);
    // Numbers that are no alignment, as a damaged file holds them.
    stored->columnWithIdentifier(QStringLiteral("PLTaskFinish"))->setDataAlignment(PLTextAlignment(42));
    // Base cost is the telling case because its data is aligned right by default. PLTaskFinish
    // expects left, so it alone could not tell a kept default from a reset to 0.
    stored->columnWithIdentifier(QStringLiteral("PLTaskBaseCost"))->setDataAlignment(PLTextAlignment(-1));
    stored->columnWithIdentifier(QStringLiteral("PLTaskBaseCost"))->setHeaderAlignment(PLTextAlignment(4));
    PLOutlineCodeTable phases;
    // The table goes to OutlineCode2 only, so OutlineCode1 can show that loading does not spread
    // it to a neighbour.
    phases.setLevels({ { PLOutlineCodeLevelType::Numbers, 2, QStringLiteral("-") } });
    phases.setValues({ { 3, 0, QStringLiteral("01"), QStringLiteral("Start-up") } });
    stored->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnOutlineCode2"))->setOutlineCodeTable(phases);
    PLArchiveWriter writer;
    stored->saveColumnsWithCoder(writer);
    // finishEncoding() has to follow the saving, since it delivers the bytes of what was encoded
    // so far.
    const QByteArray data = writer.finishEncoding();

    auto fresh = PLGridColumn::create<PLGridTaskColumns>(nullptr);
    PLArchiveReader reader(data);
    fresh->loadColumnsWithCoder(reader);
    // Validity is asked after loading, so that an error met while the columns are decoded counts
    // as well.
    ASSERT_TRUE(reader.isValid());
    const auto start = fresh->columnWithIdentifier(QStringLiteral("PLTaskStart"));
    EXPECT_EQ(start->title(), QStringLiteral("Begins"));
    EXPECT_EQ(start->width(), 200);
    EXPECT_EQ(start->cellClass(), QStringLiteral("PLDatePickerGridCell"));
    // Values that no column can have stay within the column's bounds and defaults.
    const auto finish = fresh->columnWithIdentifier(QStringLiteral("PLTaskFinish"));
    // The stored -5000 lies below the minimum and comes back as the minimum, while the 200 of
    // PLTaskStart passes unchanged.
    EXPECT_EQ(finish->width(), finish->minimumWidth());
    EXPECT_EQ(finish->dataAlignment(), PLTextAlignment::Left);
    // ... and the catalogue's own alignment stays, not the first of the enumeration.
    const auto baseCost = fresh->columnWithIdentifier(QStringLiteral("PLTaskBaseCost"));
    EXPECT_EQ(baseCost->dataAlignment(), PLTextAlignment::Right);
    EXPECT_EQ(baseCost->headerAlignment(), PLTextAlignment::Left);
    // The saved columns stand in the archive under this key; the next test writes its own
    // dictionary under the same one.
    EXPECT_EQ(fresh->archiveKey(), QStringLiteral("PLTaskColumnsDictionary"));
    // An outline code keeps its lookup table and mask; the others have none.
    EXPECT_EQ(
        fresh->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnOutlineCode2"))->outlineCodeTable(), phases);
    EXPECT_TRUE(
        fresh->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnOutlineCode1"))->outlineCodeTable().isEmpty());
}

TEST(ColumnCatalogueTest, StoredColumnsTheCatalogueLacksAreIgnored)
{
    PLArchiveWriter writer;
    QVariantMap stored;
    auto gone = PLColumnDescription::columnDescriptionWithIdentifier(QStringLiteral("PLTaskGone"),
        QStringLiteral("PLTextGridCell"), false, 50, 40, 1000, 50, PLTextAlignment::Left, PLTextAlignment::Left,
        PLFilterDataType::Text);
    stored.insert(QStringLiteral("PLTaskGone"), codingVariant(gone));
    // The key must be the one the catalogue loads from. Under another key the column would be
    // passed over without its identifier ever being looked at.
    writer.encodeObject(stored, QStringLiteral("PLTaskColumnsDictionary"));
    const QByteArray data = writer.finishEncoding();
    auto catalogue = PLGridColumn::create<PLGridTaskColumns>(nullptr);
    PLArchiveReader reader(data);
    catalogue->loadColumnsWithCoder(reader);
    // A column the catalogue does not know is no archive error: the reader stays valid, the lookup
    // finds nothing and the count stays at 292.
    EXPECT_TRUE(reader.isValid());
    EXPECT_FALSE(catalogue->columnWithIdentifier(QStringLiteral("PLTaskGone")));
    EXPECT_EQ(catalogue->columns().size(), 292);
}

TEST(ColumnCatalogueTest, PlainCatalogueAnswersNothing)
{
    // The base class has no columns, tables or prefix of its own and answers with empty values, so
    // callers need no special case for it.
    const auto plain = PLGridColumn::create<PLGridColumn>(nullptr);
    EXPECT_TRUE(plain->columns().isEmpty());
    EXPECT_TRUE(plain->sortedCustomColumns().isEmpty());
    EXPECT_TRUE(PLGridColumn::gridClass().tables().isEmpty());
    EXPECT_TRUE(PLGridColumn::gridClass().columnPrefix().isEmpty());
}

} // namespace

namespace {

TEST(ColumnCatalogueTest, UsageCataloguesShareTheProjectsDescriptions)
{
    PLDocument document;
    PLProject& project = *document.project();
    // These catalogues come from a project and are not created with nullptr as above, because
    // sharing can be checked only against the project's own task and assignment catalogues.
    const auto& taskUsage = project.taskUsageColumns();
    const auto& resourceUsage = project.resourceUsageColumns();
    ASSERT_TRUE(taskUsage && resourceUsage);
    // The 292 task columns and the 3 assignment columns make 295; in the same way 250 resource
    // columns and 3 make 253. The 120 custom assignment columns are not added.
    EXPECT_EQ(taskUsage->columns().size(), 295);
    EXPECT_EQ(resourceUsage->columns().size(), 253);
    // A width set in the task sheet shows in the task usage view.
    EXPECT_EQ(taskUsage->columnWithIdentifier(QStringLiteral("PLTaskStart")),
        project.taskColumns()->columnWithIdentifier(QStringLiteral("PLTaskStart")));
    // The assignment columns are the project's assignment catalogue's objects too.
    for (const char* identifier : { "PLAssignmentUnits", "PLAssignmentWorkContour", "PLAssignmentCostRateTable" }) {
        // The pointers themselves are compared, so a copy with equal fields would not do: a title
        // or width set on one side has to show on the other.
        EXPECT_EQ(taskUsage->columnWithIdentifier(QLatin1String(identifier)),
            project.assignmentColumns()->columnWithIdentifier(QLatin1String(identifier)))
            << identifier;
        EXPECT_TRUE(resourceUsage->columnWithIdentifier(QLatin1String(identifier))) << identifier;
    }
    // Lending its columns must leave the assignment catalogue as it was, with the same 3 columns
    // and 120 custom ones as when it is created alone.
    EXPECT_EQ(project.assignmentColumns()->columns().size(), 3);
    EXPECT_EQ(project.assignmentColumns()->sortedCustomColumns().size(), 120);
    for (const QString& identifier : taskUsage->columnNames())
        EXPECT_FALSE(identifier.startsWith(QLatin1String("PLAssignmentCustomColumn")));

    const PLGridColumnClass& kind = PLGridTaskUsageColumns::gridClass();
    EXPECT_EQ(kind.tables().size(), 10);
    EXPECT_TRUE(kind.columnNamesForTable(QStringLiteral("TaskUsageTableSummaryColumns"))
                    .contains(QStringLiteral("PLTaskPercentWorkComplete")));
    EXPECT_FALSE(kind.columnNamesForTable(QStringLiteral("TaskUsageTableUsageColumns"))
                     .contains(QStringLiteral("PLTaskDurationString")));
    // The default columns of a custom table are the entry table's, in the same order, so a change
    // to one list needs the same change in the other.
    EXPECT_EQ(
        kind.defaultCustomTableColumnNames(), kind.columnNamesForTable(QStringLiteral("TaskUsageTableEntryColumns")));
    // Task usage shares this prefix with the task catalogue, so the prefix alone does not tell the
    // two apart.
    EXPECT_EQ(kind.columnPrefix(), QStringLiteral("PLTask"));
    EXPECT_EQ(PLGridResourceUsageColumns::gridClass().tables().size(), 6);
    // The names in these six tables must all be found in the combined catalogue of 253 columns.
    for (const QString& table : PLGridResourceUsageColumns::gridClass().tables()) {
        for (const QString& identifier : PLGridResourceUsageColumns::gridClass().columnNamesForTable(table))
            EXPECT_TRUE(resourceUsage->columnWithIdentifier(identifier)) << identifier.toStdString();
    }
}

} // namespace
