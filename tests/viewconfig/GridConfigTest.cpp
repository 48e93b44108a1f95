/*
 * Checks the configurations of grid views, mainly the task sheet: which columns each table holds,
 * how custom tables are named, renamed and removed, and what reset, import and archiving do to
 * header styles and options. The fixture's helpers turn a table into a list of column identifiers
 * and fetch column descriptions from the project, so a test changes a table, compares lists,
 * undoes and compares again. Resource sheet, network and assignment configurations are created
 * where a test needs them, to show how their tables, sort column and defaults differ.
 */
#include "ViewConfigTestSupport.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLApplicationValues.h"
#include "model/tasks/PLTask.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleTypes.h"
#include "support/NotificationRecorder.h"
#include "support/TestArchiveRecord.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "viewconfig/PLResourceAssignmentsDisplayConfig.h"
#include "viewconfig/PLResourceSheetDisplayConfig.h"
#include "viewconfig/PLTaskSheetDisplayConfig.h"

#include <gtest/gtest.h>

namespace {

// A new task sheet opens on the entry table. The cost table serves for changes to a table that is
// not the current one.
const QString entryTable = QStringLiteral("TaskTableEntryColumns");
const QString costTable = QStringLiteral("TaskTableCostColumns");

class GridConfigTest : public ProjectFixture
{
protected:
    // The configuration is created with the fixture, so whatever that registered for undo is
    // cleared before the test body runs.
    void SetUp() override { undoManager().removeAllActions(); }

    // Keeps the table order and any repeats, so comparing two results checks positions and
    // duplicates as well as content.
    QStringList identifiers(const QString& table) const
    {
        QStringList result;
        for (const auto& column : config->columnsForTableWithName(table))
            result.append(column->identifier());
        return result;
    }

    // Takes the description from the project's own column set. Tables hold these same objects, so
    // columns passed to addColumn() or setColumns() come from here.
    PLColumnDescriptionPtr column(const QString& identifier) const
    {
        return project.taskColumns()->columnWithIdentifier(identifier);
    }

    std::shared_ptr<PLTaskSheetDisplayConfig> config
        = PLContentViewDisplayConfig::create<PLTaskSheetDisplayConfig>(QStringLiteral("PLTaskSheet"), &project);
};

TEST_F(GridConfigTest, StandardTablesComeFromTheCatalogue)
{
    EXPECT_TRUE(config->hasTables());
    EXPECT_TRUE(config->canHaveCustomTable());
    EXPECT_TRUE(config->drawsHorizontalTableGridLines());
    EXPECT_TRUE(config->drawsVerticalTableGridLines());
    EXPECT_TRUE(config->showIndents());
    EXPECT_EQ(config->standardTableNames(), PLGridTaskColumns::gridClass().tables());
    EXPECT_EQ(config->currentTableName(), entryTable);
    // Compared with the catalogue by name and order, so a change to the catalogue needs no change
    // here.
    for (const QString& table : config->standardTableNames())
        EXPECT_EQ(identifiers(table), PLGridTaskColumns::gridClass().columnNamesForTable(table));
    // Tables hold the project's own descriptions.
    EXPECT_EQ(config->columnsForTableWithName(entryTable).front(), column(QStringLiteral("PLTaskInfo")));
    EXPECT_TRUE(config->currentTableContainsColumnWithName(QStringLiteral("PLTaskStart")));
    // An unknown table answers false like a table without the column; it is not an error.
    EXPECT_FALSE(config->tableWithNameContainsColumnWithName(QStringLiteral("NoTable"), QStringLiteral("PLTaskStart")));
    EXPECT_TRUE(config->canInsertColumnWithName(QStringLiteral("PLTaskWork")));
    // A task sheet accepts a task column and refuses one that belongs to resources.
    EXPECT_FALSE(config->canInsertColumnWithName(QStringLiteral("PLResourceWork")));
    for (const QString& theme : themeNames()) {
        // Stops before a missing style is dereferenced. There must be a header style for each
        // theme, and it must know its theme and the header style type.
        ASSERT_TRUE(config->headerStyles().value(theme));
        EXPECT_EQ(config->headerStyles().value(theme)->defaultStyleName(), PLHeaderStyleType);
        EXPECT_EQ(config->headerStyles().value(theme)->theme(), theme);
    }
    EXPECT_EQ(config->headerStyle(), config->headerStyles().value(config->currentTheme()));
    // Without a selection, the current cell is a default-constructed coordinate and the focused
    // row is -1.
    EXPECT_EQ(config->currentCell(), PLGridCoord {});
    EXPECT_EQ(config->focusedRow(), -1);

    const auto resources
        = PLContentViewDisplayConfig::create<PLResourceSheetDisplayConfig>(QStringLiteral("PLResourceSheet"), &project);
    EXPECT_EQ(resources->standardTableNames(), PLGridResourceColumns::gridClass().tables());
    EXPECT_EQ(resources->currentTableName(), QStringLiteral("ResourceTableEntryColumns"));
}

// Each change runs in a step of its own, so one undo takes it back before the next begins.
// Comparing whole identifier lists shows that positions are restored too.
TEST_F(GridConfigTest, ColumnsAddHideMoveAndSetWithUndo)
{
    // One recorder serves for both column count and column order notifications, so the checks
    // count by name.
    NotificationRecorder recorder(QString(), &document);
    const QStringList before = identifiers(entryTable);

    step([&] { EXPECT_TRUE(config->addColumn(column(QStringLiteral("PLTaskWork")), 1, entryTable)); });
    EXPECT_EQ(identifiers(entryTable).at(1), QStringLiteral("PLTaskWork"));
    EXPECT_EQ(recorder.count(PLNumberOfColumnsDidChange), 1);
    EXPECT_EQ(recorder.notifications.back().userInfo.value(PLActionKey), QStringLiteral("add"));
    undo();
    EXPECT_EQ(identifiers(entryTable), before);
    redo();
    EXPECT_EQ(identifiers(entryTable).at(1), QStringLiteral("PLTaskWork"));

    // A column twice: hiding removes the later one, undo brings it back at its index.
    step([&] { config->addColumn(column(QStringLiteral("PLTaskStart"))); });
    const QStringList twice = identifiers(entryTable);
    step([&] { EXPECT_TRUE(config->hideColumnWithName(QStringLiteral("PLTaskStart"), entryTable)); });
    EXPECT_EQ(identifiers(entryTable).count(QStringLiteral("PLTaskStart")), 1);
    // The first occurrence keeps its index, which proves that the later one was removed.
    EXPECT_EQ(
        identifiers(entryTable).indexOf(QStringLiteral("PLTaskStart")), twice.indexOf(QStringLiteral("PLTaskStart")));
    undo();
    EXPECT_EQ(identifiers(entryTable), twice);

    recorder.clear();
    // The target is the index after the move: the former first column ends up at index 3.
    step([&] { EXPECT_TRUE(config->moveColumnAtIndex(0, 3, entryTable)); });
    EXPECT_EQ(identifiers(entryTable).at(3), twice.at(0));
    EXPECT_EQ(recorder.count(PLOrderOfColumnsDidChange), 1);
    undo();
    EXPECT_EQ(identifiers(entryTable), twice);

    // Replaces the columns of a table that is not current. Undo must bring back its full list from
    // the catalogue.
    step([&] { config->setColumns({ column(QStringLiteral("PLTaskId")) }, costTable); });
    EXPECT_EQ(identifiers(costTable), QStringList { QStringLiteral("PLTaskId") });
    undo();
    EXPECT_EQ(identifiers(costTable), PLGridTaskColumns::gridClass().columnNamesForTable(costTable));
}

// A refused call returns false and must have no side effect: the same columns, no notification and
// nothing to undo. PLTaskWork is not in the entry table, which is why hiding it is refused as
// well.
TEST_F(GridConfigTest, BadIndexesAndTablesAreRefused)
{
    NotificationRecorder recorder(QString(), &document);
    const QStringList before = identifiers(entryTable);
    const qsizetype count = before.size();
    const PLColumnDescriptionPtr work = column(QStringLiteral("PLTaskWork"));
    EXPECT_FALSE(config->addColumn(work, -1, entryTable));
    // Insertion accepts 0 to count, so count + 1 is the first index too high.
    EXPECT_FALSE(config->addColumn(work, count + 1, entryTable));
    EXPECT_FALSE(config->addColumn(work, 0, QStringLiteral("NoTable")));
    EXPECT_FALSE(config->addColumn(nullptr, 0, entryTable));
    // Moving accepts 0 to count - 1 for both indexes, one less than insertion, because the moved
    // column already takes up a place.
    EXPECT_FALSE(config->moveColumnAtIndex(count, 0, entryTable));
    EXPECT_FALSE(config->moveColumnAtIndex(0, count, entryTable));
    EXPECT_FALSE(config->moveColumnAtIndex(-1, 0, entryTable));
    EXPECT_FALSE(config->hideColumnWithName(QStringLiteral("PLTaskWork"), entryTable));
    EXPECT_FALSE(config->hideColumnWithName(QStringLiteral("PLTaskStart"), QStringLiteral("NoTable")));
    EXPECT_EQ(identifiers(entryTable), before);
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undoManager().canUndo());
    // The last index is a valid place to insert.
    EXPECT_TRUE(config->addColumn(work, count, entryTable));
    EXPECT_EQ(identifiers(entryTable).constLast(), QStringLiteral("PLTaskWork"));
}

// A name held by another custom table gets the next free number, starting at 2: adding Plan three
// times gives Plan, Plan 2 and Plan 3.
TEST_F(GridConfigTest, CustomTablesGetUniqueNames)
{
    NotificationRecorder recorder(NumberOfTablesDidChange, &document);
    config->addCustomTable(QStringLiteral("Plan"));
    config->addCustomTable(QStringLiteral("Plan"));
    config->addCustomTable(QStringLiteral("Plan"));
    // Standard tables are not compared.
    config->addCustomTable(entryTable);
    // The parentheses around the list keep its commas from splitting the macro's arguments.
    EXPECT_EQ(config->customTableNames(),
        (QStringList { QStringLiteral("Plan"), QStringLiteral("Plan 2"), QStringLiteral("Plan 3"), entryTable }));
    EXPECT_EQ(recorder.count(), 4);
    // Without a column list, a new table gets the default custom columns. Adding a table does not
    // make it current.
    EXPECT_EQ(identifiers(QStringLiteral("Plan 2")), PLGridTaskColumns::gridClass().defaultCustomTableColumnNames());
    EXPECT_EQ(config->currentTableName(), entryTable);

    // Returns the name it chose, so the caller can find the table. PLTaskGone matches no column
    // and is left out without failing the call.
    const QString created
        = config->createCustomTableWithColumns({ QStringLiteral("PLTaskId"), QStringLiteral("PLTaskGone") });
    EXPECT_EQ(created, config->customTableNames().constLast());
    EXPECT_EQ(identifiers(created), QStringList { QStringLiteral("PLTaskId") });
}

TEST_F(GridConfigTest, RenamingCustomTables)
{
    config->addCustomTable(QStringLiteral("Plan"));
    config->addCustomTable(QStringLiteral("Other"));
    config->setCurrentTableName(QStringLiteral("Plan"));
    undoManager().removeAllActions();

    // The name goes in by reference and comes back as the one used. The old name still counts as
    // taken during the rename, so renaming Plan to Plan gives Plan 2.
    QString name = QStringLiteral("Plan");
    step([&] { EXPECT_TRUE(config->renameCustomTable(QStringLiteral("Plan"), name)); });
    EXPECT_EQ(name, QStringLiteral("Plan 2"));
    // The renamed table moves to the end: Plan, Other becomes Other, Plan 2. The current table
    // follows the new name.
    EXPECT_EQ(config->customTableNames(), (QStringList { QStringLiteral("Other"), QStringLiteral("Plan 2") }));
    EXPECT_EQ(config->currentTableName(), QStringLiteral("Plan 2"));
    // One undo reverts both the table's name and the current table name, and the columns are still
    // there.
    undo();
    EXPECT_TRUE(config->customTableNames().contains(QStringLiteral("Plan")));
    EXPECT_EQ(config->currentTableName(), QStringLiteral("Plan"));
    EXPECT_EQ(identifiers(QStringLiteral("Plan")), PLGridTaskColumns::gridClass().defaultCustomTableColumnNames());

    for (const QString& blank : { QString(), QStringLiteral("  \n ") }) {
        // A copy, because the loop variable is const and the method needs a name it can change.
        QString newName = blank;
        EXPECT_FALSE(config->renameCustomTable(QStringLiteral("Plan"), newName));
    }
    QString newName = QStringLiteral("Mine");
    EXPECT_FALSE(config->renameCustomTable(QStringLiteral("Nowhere"), newName));
    // A standard table is no custom table: it keeps its name and place.
    EXPECT_FALSE(config->renameCustomTable(costTable, newName));
    EXPECT_FALSE(config->customTableNames().contains(QStringLiteral("Mine")));
    EXPECT_TRUE(config->hasTableWithName(costTable));
}

// Tasks keep row heights under the table name together with the configuration name. If a rename
// left them under Plan, looking up the height by the new name would not find 40.
TEST_F(GridConfigTest, RenamingMovesTheEntriesTableData)
{
    // value(0) gives a null pointer for an empty list, hence the check before use.
    const auto task = project.tasks().value(0);
    ASSERT_TRUE(task);
    config->addCustomTable(QStringLiteral("Plan"));
    task->setRowHeight(40, QStringLiteral("Plan"), config->name(), false, false);
    QString name = QStringLiteral("Renamed");
    ASSERT_TRUE(config->renameCustomTable(QStringLiteral("Plan"), name));
    EXPECT_EQ(task->rowHeightForTable(QStringLiteral("Renamed"), config->name()), 40);
}

// Table A gets its own columns, a row height and the place of current table, so undoing its
// removal has to restore more than a name.
TEST_F(GridConfigTest, RemovingCustomTablesAndUndo)
{
    const auto task = project.tasks().value(0);
    config->addCustomTable(QStringLiteral("A"));
    config->addCustomTable(QStringLiteral("B"));
    config->setColumns({ column(QStringLiteral("PLTaskWork")) }, QStringLiteral("A"));
    task->setRowHeight(33, QStringLiteral("A"), config->name(), false, false);
    config->setCurrentTableName(QStringLiteral("A"));
    undoManager().removeAllActions();

    step([&] { config->removeCustomTable(QStringLiteral("A")); });
    EXPECT_EQ(config->customTableNames(), QStringList { QStringLiteral("B") });
    EXPECT_FALSE(config->hasTableWithName(QStringLiteral("A")));
    // A standard view falls back to its first standard table.
    EXPECT_EQ(config->currentTableName(), entryTable);

    undo();
    // Undo puts the table back at the end, so the order changes from A, B to B, A. Its columns and
    // the row height of 33 return with it.
    EXPECT_EQ(config->customTableNames(), (QStringList { QStringLiteral("B"), QStringLiteral("A") }));
    EXPECT_EQ(identifiers(QStringLiteral("A")), QStringList { QStringLiteral("PLTaskWork") });
    EXPECT_EQ(task->rowHeightForTable(QStringLiteral("A"), config->name()), 33);
    // Redo leaves B as the one custom table, which the custom view case below builds on.
    redo();
    EXPECT_FALSE(config->hasTableWithName(QStringLiteral("A")));

    // A custom view falls back to its first custom table.
    config->setIsCustomView(true);
    config->setCurrentTableName(QStringLiteral("B"));
    config->addCustomTable(QStringLiteral("C"));
    config->removeCustomTable(QStringLiteral("B"));
    EXPECT_EQ(config->currentTableName(), QStringLiteral("C"));
}

TEST_F(GridConfigTest, HeaderStylesFollowThemeResetAndImport)
{
    const auto dark = config->headerStyles().value(PLThemeDark);
    // Kept for the comparison after the reset, since the next line replaces the font color.
    const PLColorPtr before = dark->fontColor();
    dark->setFontColor(PLColor::redColor());
    config->setDrawsVerticalTableGridLines(false);
    undoManager().removeAllActions();

    step([&] { config->reset(); });
    EXPECT_TRUE(config->drawsVerticalTableGridLines());
    // Fetched again after the reset, and once more after the undo, because the configuration may
    // hold other style objects by then than the one in dark.
    const auto reset = config->headerStyles().value(PLThemeDark);
    EXPECT_TRUE(colorsEqual(reset->fontColor(), before));
    undo();
    // Undo gives the header styles back whole, their theme and type included.
    const auto restored = config->headerStyles().value(PLThemeDark);
    EXPECT_TRUE(colorsEqual(restored->fontColor(), PLColor::redColor()));
    EXPECT_EQ(restored->theme(), PLThemeDark);
    EXPECT_EQ(restored->defaultStyleName(), PLHeaderStyleType);
    EXPECT_FALSE(config->drawsVerticalTableGridLines());

    const auto source
        = PLContentViewDisplayConfig::create<PLTaskSheetDisplayConfig>(QStringLiteral("PLTaskSheet"), &project);
    source->setShowIndents(false);
    source->headerStyles().value(PLThemeLight)->setCellColor(PLColor::yellowColor());
    // Import writes the values into the style objects the configuration already has: the pointer
    // stays the same while its cell color turns yellow.
    const auto ownLight = config->headerStyles().value(PLThemeLight);
    config->importValues(*source);
    EXPECT_FALSE(config->showIndents());
    EXPECT_EQ(config->headerStyles().value(PLThemeLight), ownLight);
    EXPECT_TRUE(colorsEqual(ownLight->cellColor(), PLColor::yellowColor()));
}

TEST_F(GridConfigTest, ArchiveRoundTrip)
{
    config->addCustomTable(QStringLiteral("Plan"), { QStringLiteral("PLTaskId"), QStringLiteral("PLTaskWork") });
    config->setShowIndents(false);
    config->setDrawsHorizontalTableGridLines(false);
    // Selected rows, current cell and focused row are set to show that they are not archived; the
    // copy must come back without them.
    config->selectedRows().add(3);
    config->setCurrentCell({ 2, 5 });
    config->setFocusedRow(7);
    // Reorders a standard table, so the comparison below also proves that its order is archived
    // and not refilled from the catalogue.
    config->moveColumnAtIndex(0, 2, costTable);
    config->headerStyles().value(PLThemeLight)->setCellColor(PLColor::greenColor());

    const auto read = projectArchiveRoundTrip<PLTaskSheetDisplayConfig>(config, project);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->customTableNames(), QStringList { QStringLiteral("Plan") });
    // The lists hold pointers, so equality means the copy uses the project's own column
    // descriptions and not new ones.
    EXPECT_EQ(
        read->columnsForTableWithName(QStringLiteral("Plan")), config->columnsForTableWithName(QStringLiteral("Plan")));
    EXPECT_EQ(read->columnsForTableWithName(costTable), config->columnsForTableWithName(costTable));
    EXPECT_FALSE(read->showIndents());
    EXPECT_FALSE(read->drawsHorizontalTableGridLines());
    EXPECT_TRUE(read->drawsVerticalTableGridLines());
    EXPECT_TRUE(colorsEqual(read->headerStyles().value(PLThemeLight)->cellColor(), PLColor::greenColor()));
    // The selection is the grid's to set again.
    EXPECT_TRUE(read->selectedRows().isEmpty());
    EXPECT_EQ(read->currentCell(), PLGridCoord {});
    EXPECT_EQ(read->focusedRow(), -1);
    EXPECT_EQ(read->currentTableName(), entryTable);
}

// Version 100 shows indents whatever the record says: the first case has no key, the second stores
// false, and both expect true. In version 102 a missing key reads as false.
TEST_F(GridConfigTest, OlderArchives)
{
    struct Case
    {
        const char* what;
        int64_t version;
        bool writeIndents;
        bool expectIndents;
    };
    const Case cases[] = {
        { "version 100 without indents", 100, false, true },
        { "version 100 with indents off", 100, true, true },
        { "version 102 without indents", 102, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto record = testRecord(PLTaskSheetDisplayConfig::className(), [&](PLArchiveWriter& coder) {
            coder.encodeInteger(c.version, QStringLiteral("PLGridViewDisplayConfigObjectVersion"));
            if (c.writeIndents)
                coder.encodeBool(false, QStringLiteral("PLDisplayConfigShowIndents"));
            QVariantMap tables;
            // One known and one unknown column in the entry table. The cost table is left out, so
            // that reading has to fill it from the catalogue.
            tables.insert(entryTable, QStringList { QStringLiteral("PLTaskId"), QStringLiteral("PLTaskDropped") });
            coder.encodeObject(tables, QStringLiteral("PLDisplayConfigTableColumns"));
        });
        const auto read = projectArchiveRead<PLTaskSheetDisplayConfig>(record, project);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->showIndents(), c.expectIndents);
        // The record has no key for the grid lines, which reads as false, although a new task
        // sheet starts with true.
        EXPECT_FALSE(read->drawsHorizontalTableGridLines());
        // Dropped columns are skipped; missing standard tables get their defaults.
        EXPECT_EQ(read->columnsForTableWithName(entryTable).size(), 1);
        EXPECT_EQ(read->columnsForTableWithName(costTable).size(),
            PLGridTaskColumns::gridClass().columnNamesForTable(costTable).size());
        // Header styles missing from the archive take the header defaults.
        EXPECT_EQ(read->headerStyles().size(), themeNames().size());
    }
}

// The identity column depends on the view: ascending PLTaskId is natural for the task sheet and
// the network, ascending PLResourceId for the resource sheet. There, PLTaskId is a column like any
// other, so sorting by it is custom.
TEST_F(GridConfigTest, SortOrderOfTheIdentityColumnIsNoCustomSort)
{
    const auto resources
        = PLContentViewDisplayConfig::create<PLResourceSheetDisplayConfig>(QStringLiteral("PLResourceSheet"), &project);
    const auto network = PLContentViewDisplayConfig::create<PLNetworkViewDisplayConfig>(
        QStringLiteral("PLTaskNetworkDiagram"), &project);
    struct Case
    {
        // Does not own the configuration. The shared pointers above and in the fixture keep it
        // alive through the loop.
        PLContentViewDisplayConfig* config;
        QStringList order;
        bool custom;
    };
    const Case cases[] = {
        { config.get(), {}, false },
        { config.get(), { QStringLiteral("PLTaskId|asc") }, false },
        { config.get(), { QStringLiteral("PLTaskId|desc") }, true },
        { config.get(), { QStringLiteral("PLTaskId|asc"), QStringLiteral("PLTaskStart|asc") }, true },
        { config.get(), { QStringLiteral("PLTaskStart|asc") }, true },
        { network.get(), { QStringLiteral("PLTaskId|asc") }, false },
        { resources.get(), { QStringLiteral("PLResourceId|asc") }, false },
        { resources.get(), { QStringLiteral("PLTaskId|asc") }, true },
    };
    for (const Case& c : cases) {
        c.config->setOrderByColumnNames(c.order);
        EXPECT_EQ(c.config->isCustomSort(), c.custom) << c.order.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(GridConfigTest, ConfigurationsAnswerTheirKind)
{
    const auto resources
        = PLContentViewDisplayConfig::create<PLResourceSheetDisplayConfig>(QStringLiteral("PLResourceSheet"), &project);
    const auto network = PLContentViewDisplayConfig::create<PLNetworkViewDisplayConfig>(
        QStringLiteral("PLTaskNetworkDiagram"), &project);
    EXPECT_EQ(config->viewClass(), QStringLiteral("PLContentViewTasks"));
    EXPECT_EQ(config->filterType(), 1);
    EXPECT_EQ(config->displayTypes(), taskStyleTypes());
    EXPECT_EQ(resources->viewClass(), QStringLiteral("PLContentViewResources"));
    // The resource sheet has filter type 2, while the task sheet and the network, which both show
    // tasks, have 1.
    EXPECT_EQ(resources->filterType(), 2);
    EXPECT_EQ(
        resources->displayTypes(), (QStringList { PLResourceTypeWork, PLResourceTypeMaterial, PLResourceTypeCost }));
    EXPECT_EQ(network->viewClass(), QStringLiteral("PLContentViewNetworkView"));
    EXPECT_EQ(network->filterType(), 1);
    EXPECT_TRUE(network->hasBoxes());
    EXPECT_TRUE(network->indicateCriticalTasks());
    EXPECT_EQ(network->displayTypes(), taskStyleTypes());

    network->setIndicateCriticalTasks(false);
    network->setScaleFactor(2.0);
    // Reset turns the marking of critical tasks back on and returns the scale from 2.0 to 1.25,
    // not to 1.
    network->reset();
    EXPECT_TRUE(network->indicateCriticalTasks());
    EXPECT_EQ(network->scaleFactor(), 1.25);
}

TEST_F(GridConfigTest, AssignmentGridsDrawNoHorizontalLines)
{
    const auto grid
        = PLContentViewDisplayConfig::create<PLResourceAssignmentsDisplayConfig>(QStringLiteral("Work"), &project);
    // Unlike the task sheet, this grid starts without horizontal lines.
    EXPECT_FALSE(grid->drawsHorizontalTableGridLines());
    EXPECT_TRUE(grid->viewClass().isEmpty());
    EXPECT_EQ(grid->displayTypes(), QStringList { PLResourceAssignmentsStyleType });
    EXPECT_EQ(grid->currentTableName(), QStringLiteral("AssignmentTableColumns"));
    EXPECT_EQ(grid->columnsForTableWithName(QStringLiteral("CostAssignmentTableColumns")).size(), 4);
    grid->setCurrentTableName(QStringLiteral("WorkAssignmentTableColumns"));

    // Turned on first, so the reset has something to change. Falling back to the task sheet's
    // default would leave the lines on.
    grid->setDrawsHorizontalTableGridLines(true);
    grid->reset();
    EXPECT_FALSE(grid->drawsHorizontalTableGridLines());

    const auto read = projectArchiveRoundTrip<PLResourceAssignmentsDisplayConfig>(grid, project);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->drawsHorizontalTableGridLines());
    // The table sizes differ, 4 columns for cost and 6 for work, so getting 6 back shows that the
    // right table was restored.
    EXPECT_EQ(read->columnsForTableWithName(QStringLiteral("WorkAssignmentTableColumns")).size(), 6);

    grid->setCurrentTheme(PLThemeDark);
    // Once the theme is switched, each header style must report the grid's background, not just
    // the style that belongs to the dark theme.
    for (const auto& style : grid->headerStyles())
        EXPECT_EQ(style->effectiveBackgroundColor(), grid->effectiveBackgroundColor());
}

} // namespace
