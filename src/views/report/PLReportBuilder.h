#pragma once

#include "foundation/PLDateTime.h"
#include "viewconfig/PLReportViewDisplayConfig.h"
#include "views/report/PLReportContent.h"
#include "views/report/PLReportFieldTexts.h"

#include <QList>

#include <cstdint>
#include <memory>
#include <vector>

class PLProject;
class PLTask;
enum class PLTimelineUnitType : int32_t;

/// One period of a report's charts: from its first minute up to the next period's.
struct PLReportPeriod
{
    PLDateTime from = 0;
    PLDateTime to = 0;
    bool operator==(const PLReportPeriod& other) const = default;
};

/// The unit of a report's periods for a project from start to finish: weeks up to about four months, months
/// up to two years, quarters beyond.
PLTimelineUnitType reportAutomaticPeriodUnit(PLDateTime start, PLDateTime finish);
/// The periods of the unit that cover start to finish, the first one containing start; at most maxPeriods.
std::vector<PLReportPeriod> reportPeriods(
    PLDateTime start, PLDateTime finish, PLTimelineUnitType unit, uint32_t weekStartDay, size_t maxPeriods = 240);
/// The label of a period starting at from: "Q2 2026", "Apr 26" or "6 Apr".
QString reportPeriodLabel(PLDateTime from, PLTimelineUnitType unit);
/// Where a date falls along the periods, counted in periods from the first one's start; negative when the
/// periods do not contain it.
double reportPeriodPosition(const std::vector<PLReportPeriod>& periods, PLDateTime date);

/// Builds what one of the five reports shows for the project as it is now. Every figure is the text a sheet
/// column shows for the same field (read through the entries' field access and formatted by the column's
/// cell); the charts take the numbers behind those columns and the usage views' values of each period.
class PLReportBuilder
{
public:
    PLReportBuilder(PLProject& project, const PLReportSettings& settings);

    /// The content of "PLReport1" … "PLReport5"; an empty report for any other name.
    PLReportContent build(const QString& report);

    /// The tasks of the task tables: every task but the project's summary, in ID order, that passes the
    /// report's filter.
    QList<PLTask*> filteredTasks() const;
    /// The tasks of the first outline level that pass the report's filter.
    QList<PLTask*> topLevelTasks() const;
    /// A task is late when it finishes after its baseline finish, or is not done by the status date (the
    /// late status of its Status column).
    static bool isLate(const PLTask& task);
    /// The unit of the periods: the report's own choice, else the project's length decides.
    PLTimelineUnitType periodUnit() const;
    std::vector<PLReportPeriod> periods() const;

private:
    PLReportContent projectOverview();
    PLReportContent costOverview();
    PLReportContent workOverview();
    PLReportContent resourceOverview();
    PLReportContent taskStatus();

    /// A table of entries, one column per field, its text for no rows under the key.
    PLReportTable entryTable(const QString& titleKey, const QString& emptyKey, const QList<const PLEntry*>& entries,
        const QStringList& columns);
    /// A table of tasks, one column per field.
    PLReportTable taskTable(const QString& titleKey, const QList<PLTask*>& tasks, const QStringList& columns);
    /// A chart over the report's periods: their labels, and the status date marked.
    PLReportChart periodChart(PLReportChartKind kind, const QString& titleKey, std::function<QString(double)> valueText,
        const std::vector<PLReportPeriod>& spans) const;
    /// A table with one row per field of the entry: the field's caption and its text.
    PLReportTable figuresTable(const QString& titleKey, const PLEntry& entry, const QStringList& columns);
    PLReportHeading heading(const QString& report);
    std::function<QString(double)> costText();
    std::function<QString(double)> workText() const;
    QString dateText(PLDateTime date);
    PLReportChart costCurves();
    PLReportChart burndown();

    PLProject& m_project;
    PLReportSettings m_settings;
    PLReportFieldTexts m_texts;
    /// The texts of the tables' rows, made as they are drawn (after the builder is gone).
    std::shared_ptr<PLReportFieldTexts> m_rowTexts;
};

/// A text of the reports' string table.
QString reportString(const QString& key);
