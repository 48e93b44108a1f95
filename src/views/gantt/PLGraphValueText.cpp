/*
 * Turns the stored figures of a summary graph into the numbers and texts to show. One group of
 * functions reads a slot: the raw figure is picked from the field for the summary type, and the
 * filtered reading replaces the markers of an empty extreme with 0. The other group goes by a
 * series' column identifier, which decides between work text, currency text and no text. Nothing
 * is kept between calls except two constant identifier lists, so the order of calls does not
 * matter.
 */
#include "views/gantt/PLGraphValueText.h"

#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "viewconfig/PLSummaryGraph.h"

#include <QStringList>

namespace {

bool isWorkColumn(const QString& id)
{
    static const QStringList work { QStringLiteral("PLUsageDetailWork"), QStringLiteral("PLUsageDetailRegularWork"),
        QStringLiteral("PLUsageDetailOvertimeWork"), QStringLiteral("PLUsageDetailActualWork"),
        QStringLiteral("PLUsageDetailActualOvertimeWork"), QStringLiteral("PLUsageDetailBaseWork"),
        QStringLiteral("PLUsageDetailWorkVariance") };
    return work.contains(id);
}

bool isCostColumn(const QString& id)
{
    static const QStringList cost { QStringLiteral("PLUsageDetailCost"), QStringLiteral("PLUsageDetailActualCost"),
        QStringLiteral("PLUsageDetailBaseCost"), QStringLiteral("PLUsageDetailCostVariance") };
    return cost.contains(id);
}

} // namespace

bool isGraphEmptyMarker(double figure)
{
    // The comparison is exact and covers both markers, so test a figure before scaling or adding
    // it: a changed marker would pass as a huge ordinary value.
    return figure == PLSummaryGraphDetailValue::freshMinimum || figure == PLSummaryGraphDetailValue::freshMaximum;
}

double graphSlotFigure(const PLSummaryGraphDetailValue& slot, PLSummaryType type)
{
    const double figure = graphSlotRawFigure(slot, type);
    return isGraphEmptyMarker(figure) ? 0 : figure;
}

double graphSlotRawFigure(const PLSummaryGraphDetailValue& slot, PLSummaryType type)
{
    double figure = 0;
    switch (type) {
    case PLSummaryType::Sum:
        figure = slot.sum;
        break;
    case PLSummaryType::CumulativeSum:
        figure = slot.cumulativeSum;
        break;
    case PLSummaryType::Minimum:
        figure = slot.minimum;
        break;
    case PLSummaryType::Maximum:
        figure = slot.maximum;
        break;
    case PLSummaryType::Average:
        figure = slot.average;
        break;
    case PLSummaryType::StandardDeviation:
        figure = slot.standardDeviation;
        break;
    }
    return figure;
}

QString graphValueText(
    double value, const QString& columnIdentifier, const PLSummaryGraph& graph, const PLProject* project)
{
    if (isWorkColumn(columnIdentifier)) {
        if (graph.summaryGraphType() == PLSummaryGraph::TaskSummary)
            return PLTask::workStringValue(value, project);
        // Graphs of all types but the task summary come here; one without a resource is formatted
        // as work with an empty material label.
        const auto resource = graph.resource();
        return PLAssignment::workStringValue(value, project, resource ? resource->resourceType() : PLResourceType::Work,
            resource ? resource->materialLabel() : QString());
    }
    // Currency format lives in the project, so a cost column without a project falls through to
    // the empty text.
    if (isCostColumn(columnIdentifier) && project)
        return project->sharedCurrencyFormatter().stringFromNumber(value);
    return {};
}

bool isGraphVarianceColumn(const QString& columnIdentifier)
{
    // One matching series is enough for the graph layout to move the row's ground line to the
    // middle.
    return columnIdentifier == QLatin1String("PLUsageDetailWorkVariance")
        || columnIdentifier == QLatin1String("PLUsageDetailCostVariance");
}
