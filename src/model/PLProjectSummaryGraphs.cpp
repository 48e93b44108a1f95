/*
 * Refreshes the summary graphs of the current timeline view and the ranges of all timeline views;
 * other kinds of view are skipped by the casts.
 */
#include "model/PLProject.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

void PLProject::updateSummaryGraphs()
{
    auto* timeline = dynamic_cast<PLTimelineClientDisplayConfig*>(currentConfig());
    if (!timeline)
        return;
    for (const auto& graph : timeline->summaryGraphs())
        graph->updateSlots();
}

void PLProject::updateTimelineRangeAndNotifiy(bool notifiy)
{
    for (const auto& config : std::as_const(m_viewDisplayConfigs)) {
        if (auto* timeline = dynamic_cast<PLTimelineClientDisplayConfig*>(config.get()))
            timeline->updateTimelineRange();
    }
    if (notifiy)
        notifyTimelineRangeUpdate();
}

void PLProject::notifyTimelineRangeUpdate()
{
    // Nothing is posted during loading, nor when the current view is no timeline or has a custom
    // range.
    if (m_inFileLoad || !documentFinishedLoading())
        return;
    const auto* current = dynamic_cast<const PLTimelineClientDisplayConfig*>(currentConfig());
    if (current && !current->useCustomTimelineRange())
        postNotification(PLTimelineRangeDidChanged);
}
