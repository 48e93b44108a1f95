#include "grid/PLRowInfo.h"
#include "grid/PLRowLayout.h"
#include "model/AssignmentTestSupport.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "views/gantt/PLTimelineGeometry.h"
#include "views/usage/PLUsageDetailCells.h"
#include "views/usage/PLUsageDetailGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A two-day task of 16 hours in a grid of day columns from the Monday of the project, with the rows of
/// the task, the project's summary task, a resource and an empty row, each split into the lines given.
class UsageDetailCells : public AssignmentInTask
{
protected:
    void SetUp() override
    {
        AssignmentInTask::SetUp();
        setTaskDays(2);
        task->setWork(960);
        task->workDidChange();
        project.setNeedsRecalc(true);
        project.recalcProject();
        document.undoManager()->removeAllActions();

        PLTimelineSetup setup;
        setup.units = { PLTimelineUnitType::Month, PLTimelineUnitType::Week, PLTimelineUnitType::Day };
        setup.rangeBegin = at(0, 0);
        setup.rangeEnd = at(14, 0);
        timeline.setSetup(setup);

        for (PLEntry* entry :
            std::initializer_list<PLEntry*> { task.get(), project.projectTask().get(), resource.get(), nullptr }) {
            PLRowInfo row;
            row.entry = entry;
            row.isEmpty = !entry;
            row.rowHeight = row.scaledRowHeight = 35;
            row.detailRowHeight = row.scaledDetailRowHeight = 17;
            rows.push_back(row);
        }
        PLRowLayout::layoutRows(rows, 1, 17);
        geometry.setRows(&rows);
        geometry.setPeriodCount(timeline.columnCount());
        showLines({ PLUsageDetailWork, PLUsageDetailCost });
    }

    void showLines(const QStringList& details)
    {
        cells.setDetails(details);
        geometry.setLineCount(uint64_t(cells.details().size()));
    }

    QString work(int64_t minutes) { return PLTask::workStringValue(minutes, &project); }

    PLTimelineGeometry timeline;
    std::vector<PLRowInfo> rows;
    PLUsageDetailGeometry geometry;
    PLUsageDetailCells cells { geometry, timeline };
};

TEST_F(UsageDetailCells, PeriodsAreChainedColumnsOfTheLowestTier)
{
    EXPECT_EQ(timeline.columnCount(), 14u);
    EXPECT_EQ(cells.unitType(), PLTimelineUnitType::Day);
    EXPECT_EQ(cells.periodForColumn(0), (PLUsagePeriod { at(0, 0), at(1, 0) }));
    EXPECT_EQ(cells.periodForColumn(13), (PLUsagePeriod { at(13, 0), at(14, 0) }));
    for (uint64_t column = 0; column + 1 < 14; ++column)
        EXPECT_EQ(cells.periodForColumn(column).to, cells.periodForColumn(column + 1).from) << column;

    // Two days per column.
    PLTimelineSetup pairs = timeline.setup();
    pairs.tileFactor = 2;
    timeline.setSetup(pairs);
    EXPECT_EQ(cells.periodForColumn(1), (PLUsagePeriod { at(2, 0), at(4, 0) }));
}

TEST_F(UsageDetailCells, ValuesComeFromTheRowsEntryForItsLineAndPeriod)
{
    // Grid row 0 is the task's work, row 1 its cost.
    EXPECT_EQ(cells.detailForGridRow(0), PLUsageDetailWork);
    EXPECT_EQ(cells.detailForGridRow(1), PLUsageDetailCost);
    EXPECT_EQ(cells.valueForCell(0, 0).toString(), work(480));
    EXPECT_EQ(cells.valueForCell(0, 1).toString(), work(480));
    EXPECT_EQ(cells.valueForCell(0, 0),
        task->usageDetailValueForDetail(PLUsageDetailWork, at(0, 0), at(1, 0), PLTimelineUnitType::Day));
    EXPECT_EQ(cells.valueForCell(1, 0),
        task->usageDetailValueForDetail(PLUsageDetailCost, at(0, 0), at(1, 0), PLTimelineUnitType::Day));
    // After the task's days it has nothing.
    EXPECT_FALSE(cells.valueForCell(0, 4).isValid());

    // All lines of a row in one period at once, as a frame asks.
    const QVariantMap both = cells.valuesForTableRow(0, 1);
    EXPECT_EQ(both.value(PLUsageDetailWork).toString(), work(480));
    EXPECT_TRUE(both.contains(PLUsageDetailCost));

    // Rows and columns that do not map, and the empty row, answer nothing.
    EXPECT_FALSE(cells.valueForCell(8, 0).isValid());
    EXPECT_FALSE(cells.valueForCell(6, 0).isValid());
    EXPECT_FALSE(cells.valueForCell(0, -1).isValid());
    EXPECT_FALSE(cells.valueForCell(PLUsageDetailGeometry::notFound, 0).isValid());
    EXPECT_TRUE(cells.valuesForTableRow(3, 0).isEmpty());
    EXPECT_TRUE(cells.valuesForTableRow(9, 0).isEmpty());
}

TEST_F(UsageDetailCells, OnlyTheLinesAndRowsTheEntriesAllowAreEditable)
{
    struct Case
    {
        int64_t gridRow, column;
        bool editable;
    };
    const Case cases[] = {
        { 0, 0, true }, // the task's work on its first day
        { 1, 0, false }, // its cost
        { 0, 5, false }, // Saturday: no working time
        { 2, 0, false }, // the project's summary task
        { 4, 0, false }, // a resource
        { 6, 0, false }, // the empty row
        { 8, 0, false }, // past the rows
        { 0, 14, false }, // past the periods
    };
    for (const Case& c : cases)
        EXPECT_EQ(cells.isEditable(c.gridRow, c.column), c.editable) << c.gridRow << " " << c.column;
}

TEST_F(UsageDetailCells, ATypedWorkIsWrittenAsOneUndoableChange)
{
    EXPECT_TRUE(cells.setValue(work(120), 0, 0));
    EXPECT_EQ(task->work(), 600);
    EXPECT_EQ(cells.valueForCell(0, 0).toString(), work(120));
    ASSERT_TRUE(document.undoManager()->canUndo());
    document.undoManager()->undo();
    EXPECT_EQ(task->work(), 960);
    EXPECT_EQ(cells.valueForCell(0, 0).toString(), work(480));

    // A row that does not map writes nothing.
    EXPECT_FALSE(cells.setValue(work(120), 8, 0));
    EXPECT_FALSE(cells.setValue(work(120), 0, -1));
    EXPECT_EQ(task->work(), 960);
}

TEST_F(UsageDetailCells, ARefusedValueGivesTheEntrysErrorText)
{
    QString error;
    EXPECT_TRUE(cells.isValidValue(work(240), 0, &error));
    EXPECT_FALSE(cells.isValidValue(QStringLiteral("-2"), 0, &error));
    EXPECT_EQ(
        error, PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueGreaterOrEqualThanZero")));
    EXPECT_FALSE(cells.isValidValue(work(240), 8, &error));
}

TEST_F(UsageDetailCells, TheLinesSayWhetherTheBaselineIsRead)
{
    EXPECT_FALSE(cells.needsBaseline());
    for (const QString& detail :
        { PLUsageDetailBaseWork, PLUsageDetailWorkVariance, PLUsageDetailBaseCost, PLUsageDetailCostVariance }) {
        showLines({ PLUsageDetailWork, detail });
        EXPECT_TRUE(cells.needsBaseline()) << detail.toStdString();
    }
    // A configuration read without lines shows Work.
    showLines({});
    EXPECT_EQ(cells.details(), QStringList { PLUsageDetailWork });
    EXPECT_EQ(geometry.lineCount(), 1u);
}

TEST_F(UsageDetailCells, TheFirstLinesValuesOfARowAsTabSeparatedText)
{
    const QString line = cells.tabSeparatedStringForRow(0, 4, {});
    EXPECT_EQ(line, work(480) + QLatin1Char('\t') + work(480) + QStringLiteral("\t\t"));
    // The text of each value comes from the caller, as the line's cell shows it.
    const QString marked
        = cells.tabSeparatedStringForRow(0, 2, [](const QString& detail, const QVariant&) { return detail.right(4); });
    EXPECT_EQ(marked, QStringLiteral("Work\tWork"));
    EXPECT_EQ(cells.tabSeparatedStringForRow(3, 3, {}), QStringLiteral("\t\t"));
    EXPECT_EQ(cells.tabSeparatedStringForRow(9, 3, {}), QString());
}

} // namespace
