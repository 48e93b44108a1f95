#pragma once

#include "GanttTestSupport.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLSummaryGraphValue.h"
#include "views/gantt/PLGraphViewLayout.h"

#include <memory>
#include <vector>

/// One series of a test graph: how it draws, its column and the sums of its slots.
struct GraphSeriesSpec
{
    PLSummaryDisplayType display = PLSummaryDisplayType::Bar;
    std::vector<double> sums;
    QString column = PLUsageDetailWork;
    bool showLabel = false;
};

/// Graphs over the Gantt fixture's day timescale (30-point columns from Sunday 7 January 2024), with slots
/// filled by hand, so that a layout or a drawing shows where each value goes.
class GraphFixture : public GanttFixture
{
protected:
    /// A task summary graph with one day slot per sum from Sunday 7 January, and its extremes set.
    std::shared_ptr<PLSummaryGraph> graph(const std::vector<GraphSeriesSpec>& specs, double lineHeight = 50)
    {
        auto g = std::make_shared<PLSummaryGraph>(&project, config.get(), PLSummaryGraph::TaskSummary);
        g->setRegisterUndo(false);
        g->setNotify(false);
        g->setLineHeight(lineHeight);
        // In the configuration before the slots are filled: adding recomputes the configuration's graphs.
        config->setRegisterUndo(false);
        config->setNotify(false);
        config->addSummaryGraph(g);
        config->setRegisterUndo(true);
        config->setNotify(true);
        while (g->values().size() < qsizetype(specs.size()))
            g->addNewValue();
        size_t slots = 0;
        for (const auto& spec : specs)
            slots = std::max(slots, spec.sums.size());
        g->initDetailValuesWithStart(ganttSunday, ganttSunday + int64_t(slots - 1) * 1440, PLTimelineUnitType::Day, 1);
        double maximum = 0;
        double minimum = 0;
        for (size_t i = 0; i < specs.size(); ++i) {
            const auto series = g->valueAtIndex(int64_t(i));
            series->setDisplayType(specs[i].display);
            series->setShowLabel(specs[i].showLabel);
            series->setColumnDescription(PLGridAssignmentColumns::detailUsageColumns().value(specs[i].column));
            for (size_t j = 0; j < specs[i].sums.size(); ++j) {
                PLSummaryGraphDetailValue slot = series->usageDetailAtIndex(j);
                slot.hasValue = true;
                // The computation dates the slots; here each is one day.
                slot.start = slot.finish = ganttSunday + int64_t(j) * 1440;
                slot.sum = specs[i].sums[j];
                series->updateUsageDetail(slot, j);
                maximum = std::max(maximum, slot.sum);
                minimum = std::min(minimum, slot.sum);
            }
        }
        g->maxSummaryValue = maximum;
        g->minSummaryValue = minimum;
        graphs.push_back(g);
        return g;
    }

    /// Lays out the fixture's graphs over a 3000-point wide area.
    const PLGraphViewLayout& layOut(const PLGraphLayoutSetup& setup)
    {
        QList<std::shared_ptr<PLSummaryGraph>> list(graphs.begin(), graphs.end());
        graphLayout.layoutRows(list, 0, 3000);
        graphLayout.layoutSlots(list, timeline, setup);
        return graphLayout;
    }

    /// The project from far left to far right: nothing is cut.
    static PLGraphLayoutSetup uncut()
    {
        PLGraphLayoutSetup setup;
        setup.projectStartX = -1000;
        setup.projectFinishX = 100000;
        setup.columnWidth = 30;
        return setup;
    }

    std::vector<std::shared_ptr<PLSummaryGraph>> graphs;
    PLGraphViewLayout graphLayout;
};
