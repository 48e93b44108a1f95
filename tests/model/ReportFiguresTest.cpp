/*
 * Builds each report of a project with PLReportBuilder and compares captions, table cells and
 * chart figures with what the sheet columns give for the same entries. The expected side comes
 * from the project's own columns and cells, so no formatted text is written into the tests. The
 * reports are picked apart by block type and then read by position, which makes the order of
 * tables and charts in a report part of what is checked. One shared routine walks through five
 * reports and is run on a generated plan and on sample files; a further test covers the filter and
 * the period unit in the settings.
 */
#include "CommandInverses.h"
#include "document/PLDocument.h"
#include "grid/cells/PLCellPaintOptions.h"
#include "grid/cells/PLGridCellFactory.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "mpp/MppTestSupport.h"
#include "views/report/PLReportBuilder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <variant>

// The figures of the reports are the texts the sheets show for the same fields: each is checked here against
// the text a sheet's cell makes of the entry's value, on a made plan with baselines and progress and on the
// sample files.

namespace {

/// The text a sheet shows in the column for the entry: the column's cell painted with the entry's value.
QString sheetText(PLProject& project, const PLEntry& entry, const QString& column)
{
    // Task columns are searched first and resource columns second, so one helper serves both kinds
    // of entry. An identifier known to both would resolve to the task column.
    PLColumnDescriptionPtr description = project.taskColumns()->columnWithIdentifier(column);
    if (!description)
        description = project.resourceColumns()->columnWithIdentifier(column);
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the return below keeps the null description from being used.
    EXPECT_NE(description, nullptr) << column.toStdString();
    if (!description)
        return {};
    // The cell class is taken from the column's description, so the expected text gets the
    // formatting of that very column and not one chosen by the test.
    const std::unique_ptr<PLTextGridCell> cell = PLGridCellFactory::cellWithClassName(description->cellClass());
    cell->setColumnDescription(description);
    cell->setIdentifier(column);
    cell->setDocument(project.document());
    PLCellPaintOptions options;
    options.document = project.document();
    options.value = entry.valueForColumn(column);
    cell->setPaintOptions(options);
    return cell->stringValue();
}

// Looks a column up in the same order as sheetText, but gives a null string without recording a
// failure when neither set knows it. A mistyped identifier then shows up as a caption mismatch in
// the caller.
QString captionOf(PLProject& project, const QString& column)
{
    PLColumnDescriptionPtr description = project.taskColumns()->columnWithIdentifier(column);
    if (!description)
        description = project.resourceColumns()->columnWithIdentifier(column);
    return description ? description->caption() : QString();
}

// The pointers lead into the blocks of the content passed in, so that content must outlive the
// result and stay unchanged. Callers therefore keep the built report in a local variable. Block
// order is kept, which is what makes an index such as tables[2] meaningful.
std::vector<const PLReportTable*> tablesOf(const PLReportContent& content)
{
    std::vector<const PLReportTable*> tables;
    for (const PLReportBlock& block : content.blocks) {
        if (const auto* table = std::get_if<PLReportTable>(&block))
            tables.push_back(table);
    }
    return tables;
}

// Charts sit one level deeper than tables, because one block holds a group of them. The groups are
// flattened in order: a group of one followed by a group of two gives the indexes 0, 1 and 2. The
// pointers have the same lifetime rule as those of tablesOf.
std::vector<const PLReportChart*> chartsOf(const PLReportContent& content)
{
    std::vector<const PLReportChart*> charts;
    for (const PLReportBlock& block : content.blocks) {
        if (const auto* group = std::get_if<PLReportCharts>(&block)) {
            for (const PLReportChart& chart : group->charts)
                charts.push_back(&chart);
        }
    }
    return charts;
}

/// The rows of a table of tasks are the tasks' texts of the columns, in order.
void expectTaskRows(
    PLProject& project, const PLReportTable& table, const QList<PLTask*>& tasks, const QStringList& columns)
{
    // Both sizes are asserted before any indexing, since the loops below run over the expected
    // lists and would read past a shorter table. A failed ASSERT leaves only this helper; the
    // caller carries on.
    ASSERT_EQ(table.rowCount, size_t(tasks.size())) << table.title.toStdString();
    ASSERT_EQ(table.columns.size(), size_t(columns.size()));
    for (qsizetype c = 0; c < columns.size(); ++c)
        EXPECT_EQ(table.columns[size_t(c)].caption, captionOf(project, columns[c]));
    for (qsizetype r = 0; r < tasks.size(); ++r) {
        for (qsizetype c = 0; c < columns.size(); ++c)
            EXPECT_EQ(table.row(size_t(r))[c], sheetText(project, *tasks[r], columns[c]))
                << table.title.toStdString() << " row " << r << " " << columns[c].toStdString();
    }
}

/// Checks every report of the project against the sheets' texts.
void checkReports(PLProject& project)
{
    PLReportBuilder builder(project, {});
    PLTask& summary = *project.projectTask();
    // Leaves keep the builder's task order. The late and critical lists are cut from them without
    // reordering, which matters because expectTaskRows compares row by row.
    QList<PLTask*> leaves = builder.filteredTasks();
    leaves.removeIf([](const PLTask* task) { return task->summary(); });
    QList<PLTask*> late = leaves;
    // Lateness is asked of the builder's own rule, so the checks below cover which rows are listed
    // and what they say, not the definition of late.
    late.removeIf([](const PLTask* task) { return !PLReportBuilder::isLate(*task); });

    {
        SCOPED_TRACE("Project Overview");
        const PLReportContent content = builder.build(QStringLiteral("PLReport1"));
        // Both at and std::get throw when the report is empty or does not start with a heading, so
        // a wrong layout fails the test.
        const auto& heading = std::get<PLReportHeading>(content.blocks.at(0));
        // The lines are joined first, so the finish date may stand in any line of the heading.
        EXPECT_TRUE(heading.lines.join(QLatin1Char('\n'))
                        .contains(sheetText(project, summary, QStringLiteral("PLTaskFinish"))));
        const std::vector<const PLReportChart*> charts = chartsOf(content);
        // A failed ASSERT here returns from checkReports as a whole, so the remaining reports of
        // this project are not checked.
        ASSERT_EQ(charts.size(), 1u);
        EXPECT_EQ(charts[0]->centerText, sheetText(project, summary, QStringLiteral("PLTaskPercentComplete")));
        const std::vector<const PLReportTable*> tables = tablesOf(content);
        ASSERT_EQ(tables.size(), 3u);
        // Each row is one measure and its columns are the current value, the baseline and the
        // variance. Column 0 of the report's table is not compared, hence the c + 1 below:
        // figures[1][2], the work variance, is checked against row 1, column 3.
        const QStringList figures[] = {
            { QStringLiteral("PLTaskDurationString"), QStringLiteral("PLTaskBaseDurationString"),
                QStringLiteral("PLTaskDurationVariance") },
            { QStringLiteral("PLTaskWork"), QStringLiteral("PLTaskBaseWork"), QStringLiteral("PLTaskWorkVariance") },
            { QStringLiteral("PLTaskCost"), QStringLiteral("PLTaskBaseCost"), QStringLiteral("PLTaskCostVariance") },
        };
        ASSERT_EQ(tables[0]->rowCount, 3u);
        for (size_t r = 0; r < 3; ++r) {
            for (qsizetype c = 0; c < 3; ++c)
                EXPECT_EQ(tables[0]->row(r)[c + 1], sheetText(project, summary, figures[r][c]))
                    << figures[r][c].toStdString();
        }
        // This table stops at ten tasks while its title must carry the full count. With 14 late
        // tasks, ten rows are expected and the title has to contain 14; with six, mid returns all
        // six.
        expectTaskRows(project, *tables[2], late.mid(0, 10),
            { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskFinish"),
                QStringLiteral("PLTaskBaseFinish"), QStringLiteral("PLTaskPercentComplete") });
        EXPECT_TRUE(tables[2]->title.contains(QString::number(late.size())));
    }
    {
        SCOPED_TRACE("Cost Overview");
        const PLReportContent content = builder.build(QStringLiteral("PLReport2"));
        const std::vector<const PLReportTable*> tables = tablesOf(content);
        ASSERT_EQ(tables.size(), 2u);
        const QStringList columns { QStringLiteral("PLTaskCost"), QStringLiteral("PLTaskActualCost"),
            QStringLiteral("PLTaskRemainingCost"), QStringLiteral("PLTaskBaseCost"), QStringLiteral("PLTaskBCWS"),
            QStringLiteral("PLTaskBCWP"), QStringLiteral("PLTaskACWP"), QStringLiteral("PLTaskCPI"),
            QStringLiteral("PLTaskSPI") };
        // The table is turned on its side: one row per field of the project task, with the
        // column's caption in cell 0 and its text in cell 1.
        ASSERT_EQ(tables[0]->rowCount, size_t(columns.size()));
        for (qsizetype r = 0; r < columns.size(); ++r) {
            EXPECT_EQ(tables[0]->row(size_t(r))[0], captionOf(project, columns[r]));
            EXPECT_EQ(tables[0]->row(size_t(r))[1], sheetText(project, summary, columns[r]))
                << columns[r].toStdString();
        }
        expectTaskRows(project, *tables[1], builder.topLevelTasks(),
            { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskCost"), QStringLiteral("PLTaskBaseCost"),
                QStringLiteral("PLTaskCostVariance") });
        const std::vector<const PLReportChart*> charts = chartsOf(content);
        ASSERT_EQ(charts.size(), 1u);
        ASSERT_EQ(charts[0]->series.size(), 4u);
        // Each period of the builder needs its own category, or the curves would not line up with
        // the time axis.
        EXPECT_EQ(charts[0]->categories.size(), qsizetype(builder.periods().size()));
    }
    {
        SCOPED_TRACE("Work Overview");
        const PLReportContent content = builder.build(QStringLiteral("PLReport3"));
        const std::vector<const PLReportTable*> tables = tablesOf(content);
        ASSERT_EQ(tables.size(), 1u);
        expectTaskRows(project, *tables[0], builder.topLevelTasks(),
            { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskWork"),
                QStringLiteral("PLTaskActualWork"), QStringLiteral("PLTaskRemainingWork"),
                QStringLiteral("PLTaskPercentWorkComplete") });
        const std::vector<const PLReportChart*> charts = chartsOf(content);
        ASSERT_EQ(charts.size(), 2u);
        ASSERT_FALSE(charts[0]->series.empty());
        // The burndown falls from the project's work by what the usage rows hold in each period.
        const std::vector<double>& remaining = charts[0]->series[0].values;
        for (size_t i = 0; i < remaining.size(); ++i) {
            // The first value is held against the project's whole work and each later one against
            // its predecessor. With 4800 minutes of work, the values 4800, 3840, 3840 pass, while
            // a rise to 3900 at the end would fail. The small tolerance absorbs rounding from
            // repeated subtraction.
            EXPECT_LE(remaining[i], (i ? remaining[i - 1] : summary.work()) + 1e-6) << i;
            EXPECT_GE(remaining[i], 0) << i;
        }
    }
    {
        SCOPED_TRACE("Resource Overview");
        const PLReportContent content = builder.build(QStringLiteral("PLReport4"));
        const std::vector<const PLReportTable*> tables = tablesOf(content);
        ASSERT_EQ(tables.size(), 2u);
        // Rows are counted apart from resources because skipped resources have no row. Work,
        // material, work gives the rows 0 and 1.
        size_t row = 0;
        for (const auto& resource : project.resources()) {
            if (resource->type() != PLResourceType::Work || resource->storedIsNull())
                continue;
            // Stops before a missing row is read. The comparison after the loop catches the
            // opposite case, rows left over in the table.
            ASSERT_LT(row, tables[0]->rowCount);
            const QStringList& texts = tables[0]->row(row++);
            EXPECT_FALSE(texts[0].isEmpty()) << "a resource shows its name";
            EXPECT_EQ(texts[0], sheetText(project, *resource, QStringLiteral("PLResourceName")));
            EXPECT_EQ(texts[1], sheetText(project, *resource, QStringLiteral("PLResourceWork")));
            EXPECT_EQ(texts[2], sheetText(project, *resource, QStringLiteral("PLResourceRemainingWork")));
            EXPECT_EQ(texts[3], sheetText(project, *resource, QStringLiteral("PLResourcePeakUnits")));
        }
        EXPECT_EQ(row, tables[0]->rowCount);
    }
    {
        SCOPED_TRACE("Task Status");
        const PLReportContent content = builder.build(QStringLiteral("PLReport5"));
        const std::vector<const PLReportChart*> charts = chartsOf(content);
        ASSERT_EQ(charts.size(), 1u);
        // The series values are summed over all statuses, so a task left out or counted twice
        // changes the total. Counts held as doubles are exact at this size, which permits the
        // plain comparison.
        double counted = 0;
        for (const double count : charts[0]->series.at(0).values)
            counted += count;
        EXPECT_EQ(counted, double(leaves.size())) << "every task has one status";
        QList<PLTask*> critical = leaves;
        critical.removeIf([](const PLTask* task) { return !task->critical(); });
        const std::vector<const PLReportTable*> tables = tablesOf(content);
        ASSERT_EQ(tables.size(), 4u);
        expectTaskRows(project, *tables[0], critical,
            { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskStart"), QStringLiteral("PLTaskFinish"),
                QStringLiteral("PLTaskTotalSlack") });
        // Here the complete late list is expected, unlike the first report, which shows at most
        // ten of the same tasks.
        expectTaskRows(project, *tables[1], late,
            { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskFinish"),
                QStringLiteral("PLTaskBaseFinish"), QStringLiteral("PLTaskPercentComplete") });
    }
}

} // namespace

TEST(ReportFigures, TheReportsOfAMadePlanShowTheSheetsTexts)
{
    const std::unique_ptr<PLDocument> document = makeGeneratedPlan(0);
    PLProject& project = *document->project();
    // The plan's resources are made as rows the user has typed into.
    for (const auto& resource : project.resources())
        resource->setIsNull(false);
    // Dates count in minutes, so adding 17 * 60 moves from midnight to 17:00 on that day. The date
    // is set before the recalculation below.
    project.setStatusDate(dateTimeFromYearMonthDay(2026, 3, 6) + 17 * 60);
    project.setNeedsRecalc(true);
    project.recalcProject();
    // Without a baseline the baseline and variance columns would have little to compare, so the
    // test stops here.
    ASSERT_NE(project.projectTask()->madeBaselineAtIndex(0), nullptr) << "the plan has a baseline";
    checkReports(project);

    // The cumulative baseline cost ends at the baseline cost of the project, its planned value at the status date.
    PLReportBuilder builder(project, {});
    const PLReportContent cost = builder.build(QStringLiteral("PLReport2"));
    // The vector of pointers is a temporary, but the chart itself belongs to cost, so the
    // reference stays valid for the rest of the test.
    const PLReportChart& curves = *chartsOf(cost).at(0);
    const double baseCost = project.projectTask()->valueForColumn(QStringLiteral("PLTaskBaseCost")).toDouble();
    // A curve of zeros would match a baseline cost of zero, so a positive cost is required before
    // the end points are compared.
    ASSERT_GT(baseCost, 0);
    EXPECT_NEAR(curves.series[3].values.back(), baseCost, 0.01);
    EXPECT_GE(curves.markerPosition, 0) << "the status date lies within the periods";
    EXPECT_LT(curves.series[0].values.size(), curves.series[3].values.size())
        << "progress lines end at the status date";
    EXPECT_NEAR(curves.series[1].values.back(),
        project.projectTask()->valueForColumn(QStringLiteral("PLTaskBCWP")).toDouble(), 0.01)
        << "the earned value ends at the project's BCWP";
}

TEST(ReportFigures, AFilterNarrowsTheTaskTablesAndThePeriodUnitIsTheUsersChoice)
{
    const std::unique_ptr<PLDocument> document = makeGeneratedPlan(0);
    PLProject& project = *document->project();
    PLReportSettings settings;
    settings.taskFilter = QStringLiteral("PLTaskFilterMilestones");
    // Makes sure the identifier names a filter of this project before its effect is judged.
    ASSERT_TRUE(project.taskFilters().contains(settings.taskFilter));
    settings.periodUnit = 3;
    PLReportBuilder builder(project, settings);
    const QList<PLTask*> tasks = builder.filteredTasks();
    // The loop below would pass on an empty list without checking anything.
    ASSERT_FALSE(tasks.isEmpty());
    for (const PLTask* task : tasks)
        EXPECT_TRUE(task->milestone()) << task->name().toStdString();
    EXPECT_EQ(builder.periodUnit(), PLTimelineUnitType::Week);
    // The changed setting is tried on a newly built builder: 3 stands for weeks and 1 for
    // quarters.
    settings.periodUnit = 1;
    EXPECT_EQ(PLReportBuilder(project, settings).periodUnit(), PLTimelineUnitType::Quarter);
}

TEST(ReportFigures, TheReportsOfTheSampleFilesShowTheSheetsTexts)
{
    const QString folder = mppSamplesFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << mppSamplesMissing();
    const QStringList files = QDir(folder).entryList({ QStringLiteral("*.mpp") }, QDir::Files, QDir::Name);
    int checked = 0;
    for (const QString& file : files) {
        // Files whose names begin with this word are passed over, as no password is given when
        // opening.
        if (file.startsWith(QLatin1String("password")))
            continue;
        SCOPED_TRACE(file.toStdString());
        QString error;
        const std::unique_ptr<PLDocument> document = openDocumentForCheck(QDir(folder).filePath(file), &error);
        // One file that does not open ends the whole test, and the trace above names it.
        ASSERT_NE(document, nullptr) << error.toStdString();
        checkReports(*document->project());
        ++checked;
    }
    // A missing folder skips the test, but a folder without a single file to check fails it, so an
    // empty run cannot look like a success.
    EXPECT_GT(checked, 0);
}
