#include "model/PLProject.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/PLSummaryGraph.h"

void PLProject::updateSummaryGraphs()
{
    auto* timeline = dynamic_cast<PLTimelineClientDisplayConfig*>(currentConfig());
    if (!timeline)
        return;
    for (const auto& graph : timeline->summaryGraphs())
        graph->updateSlots();
}
