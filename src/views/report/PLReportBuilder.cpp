/*
 * Turns a project and a report's settings into content to draw: build() picks one of five report
 * methods, and the helpers here supply their tasks, periods, tables and charts. Task lists start
 * from filteredTasks(), and charts index their values by the spans of periods(). Tables of entries
 * make each row's texts on request, through functions that capture shared objects and not the
 * builder, while figures tables and headings become text at once.
 */
#include "views/report/PLReportBuilder.h"

#include "filters/PLFilterDescription.h"
#include "foundation/PLTimescale.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

// What the reports have in common: the tasks their tables list, the periods of their charts, and the texts
// of figures as the sheets show them.

QString reportString(const QString& key)
{
    return PLLocalizedString(QStringLiteral("PLReportStrings"), key);
}

PLTimelineUnitType reportAutomaticPeriodUnit(PLDateTime start, PLDateTime finish)
{
    // The difference is in minutes. A missing date counts as 0 days and so gives weeks. Both
    // limits are inclusive: 120 days still gives weeks, 121 gives months.
    const double days = isNoDate(start) || isNoDate(finish) ? 0 : double(finish - start) / PLMinutesPerDay;
    if (days <= 120)
        return PLTimelineUnitType::Week;
    if (days <= 730)
        return PLTimelineUnitType::Month;
    return PLTimelineUnitType::Quarter;
}

std::vector<PLReportPeriod> reportPeriods(
    PLDateTime start, PLDateTime finish, PLTimelineUnitType unit, uint32_t weekStartDay, size_t maxPeriods)
{
    std::vector<PLReportPeriod> periods;
    if (isNoDate(start) || isNoDate(finish) || finish < start || !isTimescaleUnit(unit))
        return periods;
    // The first period may begin before start, since it is cut at the unit's own boundary: in
    // months, 10 March to 5 May gives March, April and May.
    PLDateTime from = timescaleUnitStart(start, unit, weekStartDay);
    while (periods.size() < maxPeriods) {
        const PLDateTime to = addTimescaleUnits(from, 1, unit);
        // A step that does not advance would yield empty periods, and reportPeriodPosition()
        // divides by a period's length.
        if (to <= from)
            break;
        periods.push_back({ from, to });
        // A period excludes its end, so a finish exactly on a boundary needs the following period
        // too.
        if (to > finish)
            break;
        from = to;
    }
    return periods;
}

double reportPeriodPosition(const std::vector<PLReportPeriod>& periods, PLDateTime date)
{
    if (isNoDate(date))
        return -1;
    for (size_t i = 0; i < periods.size(); ++i) {
        const PLReportPeriod& period = periods[i];
        // The fraction is the share of the period already passed: halfway through the third period
        // gives 2 + 0.5 = 2.5. A date on a boundary belongs to the later period.
        if (date >= period.from && date < period.to)
            return double(i) + double(date - period.from) / double(period.to - period.from);
    }
    return -1;
}

QString reportPeriodLabel(PLDateTime from, PLTimelineUnitType unit)
{
    const QDate date = nsDateFromDateTime(from).date();
    const QLocale locale;
    if (unit == PLTimelineUnitType::Quarter)
        return reportString(QStringLiteral("ReportQuarterLabel")).arg((date.month() - 1) / 3 + 1).arg(date.year());
    if (unit == PLTimelineUnitType::Month)
        return locale.toString(date, QStringLiteral("MMM yy"));
    return locale.toString(date, QStringLiteral("d MMM"));
}

PLReportBuilder::PLReportBuilder(PLProject& project, const PLReportSettings& settings)
    : m_project(project)
    , m_settings(settings)
    , m_texts(project)
    , m_rowTexts(std::make_shared<PLReportFieldTexts>(project))
{ }

PLReportContent PLReportBuilder::build(const QString& report)
{
    // The report methods, periodUnit() and periods() use the project task without testing it, so
    // this check has to come before them.
    if (!m_project.projectTask())
        return {};
    if (report == QLatin1String("PLReport1"))
        return projectOverview();
    if (report == QLatin1String("PLReport2"))
        return costOverview();
    if (report == QLatin1String("PLReport3"))
        return workOverview();
    if (report == QLatin1String("PLReport4"))
        return resourceOverview();
    if (report == QLatin1String("PLReport5"))
        return taskStatus();
    return {};
}

QList<PLTask*> PLReportBuilder::filteredTasks() const
{
    // The filter stays null, and nothing is filtered out, when no name is set, the name is not
    // found, or it belongs to a resource filter.
    std::shared_ptr<PLFilterDescription> filter;
    if (!m_settings.taskFilter.isEmpty()) {
        filter = m_project.taskFilters().value(m_settings.taskFilter);
        if (filter && filter->filterType() == PLResourceFilterType)
            filter.reset();
    }
    const PLTask* projectTask = m_project.projectTask().get();
    QList<PLTask*> tasks;
    for (const auto& task : m_project.tasks()) {
        if (task.get() == projectTask || task->isNull())
            continue;
        if (filter && !filter->isPassedByEntry(*task))
            continue;
        tasks.append(task.get());
    }
    std::stable_sort(
        tasks.begin(), tasks.end(), [](const PLTask* a, const PLTask* b) { return a->taskId() < b->taskId(); });
    return tasks;
}

QList<PLTask*> PLReportBuilder::topLevelTasks() const
{
    QList<PLTask*> tasks = filteredTasks();
    // The filter has run first, so a first-level task that fails it is gone even when tasks below
    // it pass.
    tasks.removeIf([](const PLTask* task) { return task->outlineLevel() != 1; });
    return tasks;
}

bool PLReportBuilder::isLate(const PLTask& task)
{
    // Status 1 is enough without a baseline. Otherwise a finish after the baseline finish counts,
    // even for a completed task; an equal finish does not.
    if (task.status() == 1)
        return true;
    const PLBaseline* baseline = task.madeBaselineAtIndex(0);
    return baseline && !isNoDate(baseline->finish()) && task.finish() > baseline->finish();
}

PLTimelineUnitType PLReportBuilder::periodUnit() const
{
    // A stored value that is no unit falls through to the automatic choice, which looks at the
    // current dates and not at the baseline.
    if (const auto unit = enumFromStored<PLTimelineUnitType>(m_settings.periodUnit))
        return *unit;
    const PLTask* projectTask = m_project.projectTask().get();
    return reportAutomaticPeriodUnit(projectTask->start(), projectTask->finish());
}

std::vector<PLReportPeriod> PLReportBuilder::periods() const
{
    const PLTask* projectTask = m_project.projectTask().get();
    PLDateTime start = projectTask->start();
    PLDateTime finish = projectTask->finish();
    // The range is widened to cover the baseline too: a start of 10 March with a baseline start of
    // 1 March begins at the period of 1 March.
    if (const PLBaseline* baseline = projectTask->madeBaselineAtIndex(0); baseline && !isNoDate(baseline->start())) {
        start = std::min(start, baseline->start());
        finish = std::max(finish, baseline->finish());
    }
    return reportPeriods(start, finish, periodUnit(), m_project.weekStartDay());
}

PLReportTable PLReportBuilder::entryTable(
    const QString& titleKey, const QString& emptyKey, const QList<const PLEntry*>& entries, const QStringList& columns)
{
    PLReportTable table;
    table.title = reportString(titleKey);
    table.emptyText = reportString(emptyKey);
    // The name takes the room the other fields leave.
    for (const QString& column : columns)
        table.columns.push_back(m_texts.column(column, column.contains(QLatin1String("Name")) ? 1.6 : 1));
    // The rows keep their entries: a row drawn after the entry left the project still reads it safely.
    QList<std::shared_ptr<const PLEntry>> kept;
    // shared_from_this() needs each entry to be owned by a shared_ptr already; it throws for one
    // that is not.
    for (const PLEntry* entry : entries)
        kept.append(entry->shared_from_this());
    table.rowCount = size_t(kept.size());
    // Everything is captured by value, so the function works without the builder. The texts follow
    // the order of the headings above, and index must be below rowCount.
    table.rowTexts = [texts = m_rowTexts, kept, columns](size_t index) {
        QStringList row;
        for (const QString& column : columns)
            row.append(texts->text(*kept[qsizetype(index)], column));
        return row;
    };
    return table;
}

PLReportTable PLReportBuilder::taskTable(
    const QString& titleKey, const QList<PLTask*>& tasks, const QStringList& columns)
{
    QList<const PLEntry*> entries;
    for (const PLTask* task : tasks)
        entries.append(task);
    return entryTable(titleKey, QStringLiteral("ReportNoTasks"), entries, columns);
}

PLReportChart PLReportBuilder::periodChart(PLReportChartKind kind, const QString& titleKey,
    std::function<QString(double)> valueText, const std::vector<PLReportPeriod>& spans) const
{
    PLReportChart chart;
    chart.kind = kind;
    chart.title = reportString(titleKey);
    QStringList labels;
    for (const PLReportPeriod& period : spans)
        labels.append(reportPeriodLabel(period.from, periodUnit()));
    chart.categories = labels;
    chart.valueText = std::move(valueText);
    // The position is negative when the status date lies outside the spans; costCurves() tests for
    // that.
    chart.markerPosition = reportPeriodPosition(spans, m_project.effectiveStatusDate());
    chart.markerLabel = reportString(QStringLiteral("ReportStatusDateMark"));
    return chart;
}

PLReportTable PLReportBuilder::figuresTable(const QString& titleKey, const PLEntry& entry, const QStringList& columns)
{
    PLReportTable table;
    table.title = reportString(titleKey);
    table.columns = { { reportString(QStringLiteral("ReportFigure")), 2, PLReportAlignment::Left },
        { reportString(QStringLiteral("ReportValue")), 1, PLReportAlignment::Right } };
    std::vector<QStringList> rows;
    for (const QString& column : columns)
        rows.push_back({ m_texts.caption(column), m_texts.text(entry, column) });
    table.setRows(std::move(rows));
    return table;
}

PLReportHeading PLReportBuilder::heading(const QString& report)
{
    const QString name = m_project.title().isEmpty() ? m_project.name() : m_project.title();
    PLReportHeading heading;
    // A report's title is its name in the menus.
    heading.title = PLLocalizedString(QStringLiteral("PLViewsStrings"), report);
    heading.lines.append(name);
    return heading;
}

std::function<QString(double)> PLReportBuilder::costText()
{
    // The function owns a texts object of its own, so it does not depend on the builder's m_texts.
    auto texts = std::make_shared<PLReportFieldTexts>(m_project);
    return [texts](double value) { return texts->textForValue(QStringLiteral("PLTaskCost"), value); };
}

std::function<QString(double)> PLReportBuilder::workText() const
{
    // The function holds the project's address and not the builder's, so the project has to
    // outlive it.
    const PLProject* project = &m_project;
    return [project](double value) { return PLTask::workStringValue(value, project); };
}

QString PLReportBuilder::dateText(PLDateTime date)
{
    if (isNoDate(date))
        return reportString(QStringLiteral("ReportNoDate"));
    return m_texts.textForValue(QStringLiteral("PLTaskStart"), nsDateFromDateTime(date));
}
