/*
 * Assembles the five reports, each as a list of heading, table and chart blocks, from the
 * project's summary task, its resources and filteredTasks(). The summary task is used untested,
 * since build() has already checked it. costCurves() and burndown() walk periods() and turn period
 * values into running totals, so the order of their loop steps matters. Date windows and progress
 * lines are measured against effectiveStatusDate(), while a heading that names the status date
 * prints statusDate(). Values, categories and marks are matched by index and must grow together.
 */
#include "foundation/PLTimescale.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLModelTypes.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLUsageDetailValue.h"
#include "views/report/PLReportBuilder.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

// The five reports: what each shows, in the order it shows it.

namespace {

// This caps the project overview's list only; the task status report lists all late tasks.
constexpr qsizetype LateTasksShown = 10;
constexpr PLDateTime UpcomingSpan = 14 * PLMinutesPerDay;
/// Resources drawn one bar each per period; the others are left out of the chart (the table lists them).
constexpr size_t ChartedResources = 6;

bool isLeaf(const PLTask& task)
{
    return !task.summary();
}

} // namespace

PLReportContent PLReportBuilder::projectOverview()
{
    PLTask& summary = *m_project.projectTask();
    PLReportContent content;
    PLReportHeading head = heading(QStringLiteral("PLReport1"));
    head.lines.append(reportString(QStringLiteral("ReportManager")).arg(m_project.manager()));
    head.lines.append(reportString(QStringLiteral("ReportStartFinish"))
                          .arg(m_texts.text(summary, QStringLiteral("PLTaskStart")),
                              m_texts.text(summary, QStringLiteral("PLTaskFinish"))));
    head.lines.append(reportString(QStringLiteral("ReportStatusDate")).arg(dateText(m_project.statusDate())));
    content.blocks.emplace_back(head);

    PLReportChart complete;
    complete.kind = PLReportChartKind::Pie;
    complete.doughnut = true;
    complete.title = m_texts.caption(QStringLiteral("PLTaskPercentComplete"));
    complete.centerText = m_texts.text(summary, QStringLiteral("PLTaskPercentComplete"));
    // Clamping keeps both slices between 0 and 100: 35 gives 35 and 65, and 120 gives 100 and 0
    // where the second slice would otherwise be negative. The centre text is the column's own and
    // is not clamped here.
    const double done = double(std::clamp<int64_t>(summary.percentComplete(), 0, 100));
    complete.categories
        = { reportString(QStringLiteral("ReportComplete")), reportString(QStringLiteral("ReportRemaining")) };
    complete.series.push_back({ complete.title, 0, { done, 100 - done }, {} });
    complete.categoryColors = { 1, 6 };
    content.blocks.emplace_back(PLReportCharts { { complete } });

    PLReportTable figures;
    figures.title = reportString(QStringLiteral("ReportDurationWorkCost"));
    figures.columns = { { QString(), 1.2, PLReportAlignment::Left },
        { reportString(QStringLiteral("ReportCurrent")), 1, PLReportAlignment::Right },
        { reportString(QStringLiteral("ReportBaseline")), 1, PLReportAlignment::Right },
        { reportString(QStringLiteral("ReportVariance")), 1, PLReportAlignment::Right } };
    // The first field of each row supplies the caption, the other three the current, baseline and
    // variance cells, in the order of the columns above.
    const std::array<std::array<const char*, 4>, 3> rows { {
        { "PLTaskDurationString", "PLTaskDurationString", "PLTaskBaseDurationString", "PLTaskDurationVariance" },
        { "PLTaskWork", "PLTaskWork", "PLTaskBaseWork", "PLTaskWorkVariance" },
        { "PLTaskCost", "PLTaskCost", "PLTaskBaseCost", "PLTaskCostVariance" },
    } };
    std::vector<QStringList> texts;
    for (const auto& row : rows) {
        texts.push_back({ m_texts.caption(QLatin1String(row[0])), m_texts.text(summary, QLatin1String(row[1])),
            m_texts.text(summary, QLatin1String(row[2])), m_texts.text(summary, QLatin1String(row[3])) });
    }
    figures.setRows(std::move(texts));
    content.blocks.emplace_back(figures);

    const PLDateTime now = m_project.effectiveStatusDate();
    // The window includes its start and excludes its end: with a status date of 10 April, a
    // milestone at the same minute on 10 May is no longer listed.
    const PLDateTime monthLater = addTimescaleUnits(now, 1, PLTimelineUnitType::Month);
    QList<PLTask*> milestones;
    QList<PLTask*> late;
    for (PLTask* task : filteredTasks()) {
        if (task->milestone() && task->finish() >= now && task->finish() < monthLater)
            milestones.append(task);
        if (isLeaf(*task) && isLate(*task))
            late.append(task);
    }
    content.blocks.emplace_back(taskTable(QStringLiteral("ReportComingMilestones"), milestones,
        { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskFinish"),
            QStringLiteral("PLTaskPercentComplete") }));
    // The first ten in ID order are listed, not the ten latest; mid() copes with a shorter list.
    // The title given here is replaced just below.
    PLReportTable lateTable = taskTable(QStringLiteral("ReportLateTasks"), late.mid(0, LateTasksShown),
        { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskFinish"), QStringLiteral("PLTaskBaseFinish"),
            QStringLiteral("PLTaskPercentComplete") });
    // The title carries the full count, plus the number listed when some are cut off: 7 late tasks
    // use the first text with 7, while 23 use the second with 23 and then 10.
    lateTable.title = late.size() <= LateTasksShown
        ? reportString(QStringLiteral("ReportLateTasksAll")).arg(late.size())
        : reportString(QStringLiteral("ReportLateTasksCount"))
              .arg(late.size())
              .arg(std::min(late.size(), LateTasksShown));
    content.blocks.emplace_back(lateTable);
    return content;
}

PLReportContent PLReportBuilder::costOverview()
{
    PLTask& summary = *m_project.projectTask();
    PLReportContent content;
    PLReportHeading head = heading(QStringLiteral("PLReport2"));
    head.lines.append(reportString(QStringLiteral("ReportStatusDate")).arg(dateText(m_project.statusDate())));
    content.blocks.emplace_back(head);
    // These figures come from the project's summary task, so the report's filter does not change
    // them; it acts on the table of top-level tasks further down.
    content.blocks.emplace_back(figuresTable(QStringLiteral("ReportCostFigures"), summary,
        { QStringLiteral("PLTaskCost"), QStringLiteral("PLTaskActualCost"), QStringLiteral("PLTaskRemainingCost"),
            QStringLiteral("PLTaskBaseCost"), QStringLiteral("PLTaskBCWS"), QStringLiteral("PLTaskBCWP"),
            QStringLiteral("PLTaskACWP"), QStringLiteral("PLTaskCPI"), QStringLiteral("PLTaskSPI") }));
    content.blocks.emplace_back(PLReportCharts { { costCurves() } });
    content.blocks.emplace_back(taskTable(QStringLiteral("ReportTopLevelTasks"), topLevelTasks(),
        { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskCost"), QStringLiteral("PLTaskBaseCost"),
            QStringLiteral("PLTaskCostVariance") }));
    return content;
}

PLReportChart PLReportBuilder::costCurves()
{
    PLTask& summary = *m_project.projectTask();
    const std::vector<PLReportPeriod> spans = periods();
    const PLTimelineUnitType unit = periodUnit();
    PLReportChart chart
        = periodChart(PLReportChartKind::Line, QStringLiteral("ReportCumulativeCost"), costText(), spans);

    // The lines of progress run to the status date: through the periods before it, and in its own period to
    // the status date itself. A status date after the periods ends them with the last one.
    const PLDateTime status = m_project.effectiveStatusDate();
    // A marker at 3.4 gives index 3. With a negative marker, the index becomes the last period
    // when the status date is at or past its end, and -1 when it lies before the periods or there
    // are none. At -1 the three progress lines stay empty.
    int64_t statusIndex = int64_t(std::floor(chart.markerPosition));
    if (chart.markerPosition < 0)
        statusIndex = !spans.empty() && status >= spans.back().to ? int64_t(spans.size()) - 1 : -1;

    // Earned value is known at the status date only (a task's BCWP); it is spread over the periods in which
    // each task's actual work was done, so that the line ends at the BCWP of the columns.
    std::vector<double> earned(spans.size(), 0);
    for (PLTask* task : filteredTasks()) {
        const double bcwp = isLeaf(*task) ? task->valueForColumn(QStringLiteral("PLTaskBCWP")).toDouble() : 0;
        // The index test also guards the cast to size_t further down, where -1 would become a huge
        // number.
        if (!(bcwp > 0) || statusIndex < 0)
            continue;
        std::vector<double> actual(spans.size(), 0);
        double total = 0;
        for (size_t i = 0; i < spans.size(); ++i) {
            actual[i] = task->usageDetailValuesFromDate(spans[i].from, spans[i].to, unit).actualWork;
            total += actual[i];
        }
        for (size_t i = 0; i < spans.size(); ++i) {
            // Without actual work recorded, the task's earned value counts at the status date.
            const double share = total > 0 ? actual[i] / total : (int64_t(i) == statusIndex ? 1 : 0);
            // With a BCWP of 400 and actual work of 1 and 3 in two periods, the shares are 0.25
            // and 0.75, adding 100 and 300. The minimum folds work recorded after the status
            // period into it: at status index 2, the share of period 4 lands in period 2. That way
            // no part of the BCWP is lost where the line stops.
            earned[std::min(i, size_t(statusIndex))] += bcwp * share;
        }
    }

    PLReportSeries planned { reportString(QStringLiteral("ReportBCWS")), 0, {}, {} };
    PLReportSeries earnedValue { reportString(QStringLiteral("ReportBCWP")), 1, {}, {} };
    PLReportSeries actualCost { reportString(QStringLiteral("ReportACWP")), 2, {}, {} };
    PLReportSeries baselineCost { reportString(QStringLiteral("ReportBaselineCost")), 3, {}, {} };
    double base = 0;
    double actual = 0;
    double value = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        const PLReportPeriod& span = spans[i];
        const double periodBase = summary.baseUsageDetailValuesFromDate(span.from, span.to, unit).cost;
        value += earned[i];
        // Whole periods count before the status period, and in the last period too when the status
        // date lies after all of them, because no period is cut then.
        if (int64_t(i) < statusIndex || (int64_t(i) == statusIndex && chart.markerPosition < 0)) {
            planned.values.push_back(base + periodBase);
            actual += summary.usageDetailValuesFromDate(span.from, span.to, unit).actualCost;
            actualCost.values.push_back(actual);
            earnedValue.values.push_back(value);
        } else if (int64_t(i) == statusIndex) {
            // The status period is cut at the status date. If earlier periods sum to 1000 and 150
            // of this period's 400 falls before that date, the planned line ends at 1150 while the
            // baseline line reaches 1400. The variable actual is not raised, as no later period
            // reads it. Earned value needs no cut, having been gathered into this period already.
            planned.values.push_back(base + summary.baseUsageDetailValuesFromDate(span.from, status, unit).cost);
            actualCost.values.push_back(actual + summary.usageDetailValuesFromDate(span.from, status, unit).actualCost);
            earnedValue.values.push_back(value);
        }
        // This comes last, since both branches above add to the total before this period. The
        // baseline line gets a value in every period, also past the status date.
        base += periodBase;
        baselineCost.values.push_back(base);
    }
    // The last point of these lines belongs at the status date, such as 3.4, and not at a whole
    // period. It must be set before the series are copied into the chart below.
    if (chart.markerPosition >= 0) {
        for (PLReportSeries* series : { &planned, &earnedValue, &actualCost })
            series->lastPosition = chart.markerPosition;
    }
    chart.series = { planned, earnedValue, actualCost, baselineCost };
    return chart;
}

PLReportContent PLReportBuilder::workOverview()
{
    PLReportContent content;
    content.blocks.emplace_back(heading(QStringLiteral("PLReport3")));

    PLReportChart perResource;
    perResource.kind = PLReportChartKind::Bar;
    perResource.title = reportString(QStringLiteral("ReportWorkPerResource"));
    perResource.valueText = workText();
    perResource.axisUnit = 60;
    PLReportSeries work { m_texts.caption(QStringLiteral("PLResourceWork")), 0, {}, {} };
    PLReportSeries actual { m_texts.caption(QStringLiteral("PLResourceActualWork")), 1, {}, {} };
    for (const auto& resource : m_project.resources()) {
        // Other resources and blank rows are skipped before anything is appended, so that a name
        // and its two values keep the same index.
        if (resource->type() != PLResourceType::Work || resource->storedIsNull())
            continue;
        perResource.categories.append(m_texts.text(*resource, QStringLiteral("PLResourceName")));
        work.values.push_back(resource->work());
        actual.values.push_back(resource->actualWork());
    }
    perResource.series = { work, actual };
    content.blocks.emplace_back(PLReportCharts { { burndown(), perResource } });
    content.blocks.emplace_back(taskTable(QStringLiteral("ReportTopLevelTasks"), topLevelTasks(),
        { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskWork"), QStringLiteral("PLTaskActualWork"),
            QStringLiteral("PLTaskRemainingWork"), QStringLiteral("PLTaskPercentWorkComplete") }));
    return content;
}

PLReportChart PLReportBuilder::burndown()
{
    PLTask& summary = *m_project.projectTask();
    const std::vector<PLReportPeriod> spans = periods();
    const PLTimelineUnitType unit = periodUnit();
    PLReportChart chart = periodChart(PLReportChartKind::Line, QStringLiteral("ReportBurndown"), workText(), spans);
    PLReportSeries remaining { m_texts.caption(QStringLiteral("PLTaskRemainingWork")), 0, {}, {} };
    PLReportSeries remainingBase { reportString(QStringLiteral("ReportRemainingBaselineWork")), 3, {}, {} };
    chart.axisUnit = 60;
    // Both lines start at the full work and lose each period's amount: 100 with periods of 30 and
    // 50 gives 100, 70, 20. The starting 100 goes into startValue, as the values begin with the
    // first period's result.
    double left = summary.work();
    const PLBaseline* baseline = summary.madeBaselineAtIndex(0);
    double baseLeft = baseline ? baseline->work() : 0;
    remaining.startValue = left;
    remainingBase.startValue = baseLeft;
    for (const PLReportPeriod& span : spans) {
        // The period's work is taken off, not its actual work, so the line does not stop at the
        // status date.
        left -= summary.usageDetailValuesFromDate(span.from, span.to, unit).work;
        // Only the drawn value is held at zero; left itself carries on unclamped into the next
        // period.
        remaining.values.push_back(std::max(0.0, left));
        if (baseline) {
            baseLeft -= summary.baseUsageDetailValuesFromDate(span.from, span.to, unit).work;
            remainingBase.values.push_back(std::max(0.0, baseLeft));
        }
    }
    chart.series.push_back(remaining);
    if (baseline)
        chart.series.push_back(remainingBase);
    return chart;
}

PLReportContent PLReportBuilder::resourceOverview()
{
    PLReportContent content;
    content.blocks.emplace_back(heading(QStringLiteral("PLReport4")));
    QList<const PLEntry*> workResources;
    QList<const PLEntry*> others;
    QList<PLResource*> charted;
    for (const auto& resource : m_project.resources()) {
        // A blank row of the sheet is no resource of the report.
        if (resource->storedIsNull())
            continue;
        (resource->type() == PLResourceType::Work ? workResources : others).append(resource.get());
        // The chart gets a list of its own because it is sorted and cut below, while the table
        // keeps the project's order.
        if (resource->type() == PLResourceType::Work)
            charted.append(resource.get());
    }

    PLReportTable table
        = entryTable(QStringLiteral("ReportWorkResources"), QStringLiteral("ReportNoResources"), workResources,
            { QStringLiteral("PLResourceName"), QStringLiteral("PLResourceWork"),
                QStringLiteral("PLResourceRemainingWork"), QStringLiteral("PLResourcePeakUnits") });
    // Over-allocation is a check box in the sheet: here it is a word.
    table.columns.push_back(m_texts.column(QStringLiteral("PLResourceOverAllocated")));
    // The new function wraps the one from entryTable() and adds the cell for the column pushed
    // above. It needs a copy of the old function taken before the assignment; a reference would
    // make it call itself. That copy also owns the resources through shared pointers, which keeps
    // the plain pointers in workResources valid for as long as rows can be made.
    table.rowTexts = [rows = table.rowTexts, workResources](size_t index) {
        QStringList row = rows(index);
        const bool over
            = workResources[qsizetype(index)]->valueForColumn(QStringLiteral("PLResourceOverAllocated")).toBool();
        row.append(reportString(over ? QStringLiteral("ReportYes") : QStringLiteral("ReportNo")));
        return row;
    };
    content.blocks.emplace_back(table);

    // The resources with the most work get a bar each per period; over-allocated periods are marked.
    std::stable_sort(
        charted.begin(), charted.end(), [](const PLResource* a, const PLResource* b) { return a->work() > b->work(); });
    charted = charted.mid(0, qsizetype(ChartedResources));
    const std::vector<PLReportPeriod> spans = periods();
    const PLTimelineUnitType unit = periodUnit();
    PLReportChart chart = periodChart(PLReportChartKind::Bar, QStringLiteral("ReportWorkPerPeriod"), workText(), spans);
    // periodChart() has set the position of the status date; a negative one takes the mark off
    // this chart.
    chart.markerPosition = -1;
    // Red is left to the over-allocated bars.
    static constexpr std::array<int32_t, 5> colors { 0, 1, 3, 4, 5 };
    // Six resources share five colours, so the sixth starts over: 5 % 5 = 0 gives it the first
    // colour again.
    size_t color = 0;
    for (PLResource* resource : charted) {
        PLReportSeries series { m_texts.text(*resource, QStringLiteral("PLResourceName")),
            colors[color++ % colors.size()], {}, {} };
        for (const PLReportPeriod& span : spans) {
            const PLUsageDetailValue value = resource->usageDetailValuesFromDate(span.from, span.to, unit);
            series.values.push_back(value.work);
            series.marked.push_back(value.overAllocated);
        }
        chart.series.push_back(series);
    }
    content.blocks.emplace_back(PLReportCharts { { chart } });

    const PLReportTable second
        = entryTable(QStringLiteral("ReportOtherResources"), QStringLiteral("ReportNoResources"), others,
            { QStringLiteral("PLResourceName"), QStringLiteral("PLResourceType"), QStringLiteral("PLResourceWork"),
                QStringLiteral("PLResourceCost") });
    content.blocks.emplace_back(second);
    return content;
}

PLReportContent PLReportBuilder::taskStatus()
{
    PLReportContent content;
    content.blocks.emplace_back(heading(QStringLiteral("PLReport5")));
    const PLDateTime now = m_project.effectiveStatusDate();
    QList<PLTask*> critical;
    QList<PLTask*> late;
    QList<PLTask*> upcoming;
    QList<PLTask*> milestones;
    // By the task's Status: 3 complete, 0 on schedule, 1 late, 2 not started yet.
    std::array<double, 4> byStatus {};
    for (PLTask* task : filteredTasks()) {
        if (!isLeaf(*task))
            continue;
        // The slots are in the pie's order, not that of the status numbers: status 3 goes to slot
        // 0, status 0 to slot 1. A task with another status is in no slice but can still appear in
        // the lists below.
        const int32_t status = task->status();
        if (status == 3)
            byStatus[0] += 1;
        else if (status == 0)
            byStatus[1] += 1;
        else if (status == 1)
            byStatus[2] += 1;
        else if (status == 2)
            byStatus[3] += 1;
        if (task->critical())
            critical.append(task);
        // isLate() also compares with the baseline finish, so this list can be longer than the
        // pie's late slice, which counts status 1 alone.
        if (isLate(*task))
            late.append(task);
        // The end of the span is excluded: a task starting exactly fourteen days after the status
        // date is not listed.
        if (task->percentComplete() < 100 && task->start() >= now && task->start() < now + UpcomingSpan)
            upcoming.append(task);
        // Milestones have no date limit here, unlike in the project overview, and summary tasks
        // have been skipped at the top of the loop.
        if (task->milestone())
            milestones.append(task);
    }
    PLReportChart pie;
    pie.kind = PLReportChartKind::Pie;
    pie.title = reportString(QStringLiteral("ReportTasksByStatus"));
    pie.categories = { reportString(QStringLiteral("ReportStatusComplete")),
        reportString(QStringLiteral("ReportStatusOnSchedule")), reportString(QStringLiteral("ReportStatusLate")),
        reportString(QStringLiteral("ReportStatusNotStarted")) };
    pie.series.push_back({ pie.title, 0, { byStatus.begin(), byStatus.end() }, {} });
    // Colours, categories and the slots of byStatus share one order; moving an entry in one means
    // moving it in all three.
    pie.categoryColors = { 1, 0, 2, 3 };
    pie.valueText = [](double count) { return QLocale().toString(qint64(std::llround(count))); };
    content.blocks.emplace_back(PLReportCharts { { pie } });

    const QString name = QStringLiteral("PLTaskNameForDisclosure");
    content.blocks.emplace_back(taskTable(QStringLiteral("ReportCriticalTasks"), critical,
        { name, QStringLiteral("PLTaskStart"), QStringLiteral("PLTaskFinish"), QStringLiteral("PLTaskTotalSlack") }));
    content.blocks.emplace_back(taskTable(QStringLiteral("ReportLateTasks"), late,
        { name, QStringLiteral("PLTaskFinish"), QStringLiteral("PLTaskBaseFinish"),
            QStringLiteral("PLTaskPercentComplete") }));
    content.blocks.emplace_back(taskTable(QStringLiteral("ReportUpcomingTasks"), upcoming,
        { name, QStringLiteral("PLTaskStart"), QStringLiteral("PLTaskDurationString"),
            QStringLiteral("PLTaskResourceNames") }));
    content.blocks.emplace_back(taskTable(QStringLiteral("ReportMilestones"), milestones,
        { name, QStringLiteral("PLTaskFinish"), QStringLiteral("PLTaskPercentComplete") }));
    return content;
}
