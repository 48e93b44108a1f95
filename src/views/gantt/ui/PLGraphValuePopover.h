#pragma once

#include "controls/ui/PLPopover.h"
#include "foundation/PLDateTime.h"
#include "views/gantt/ui/PLGraphView.h"

#include <QPointer>
#include <QRectF>
#include <QTimer>

#include <memory>

class PLGraphView;
class PLGraphValueView;
class PLSummaryGraph;

/// The one value bubble of the process: a dark popover over the graph area that opens after the pointer
/// rested on a period for a second, closes by itself after ten seconds, and moves at once to another period
/// while it is shown. Only its timers and its callers close it.
class PLGraphValuePopover : public PLPopover, public PLPopoverDelegate
{
public:
    static constexpr int displayDelay = 1000;
    static constexpr int hideDelay = 10000;

    static PLGraphValuePopover& sharedPopover();
    PLGraphValuePopover();

    /// Shows the values of the graph for the period at the date (a null graph hides the bubble).
    void showValuesOfSummaryGraph(const std::shared_ptr<PLSummaryGraph>& graph, PLDateTime date, const QRectF& rect,
        PLGraphView* graphView, uint64_t column);
    /// Hides the bubble and stops both timers.
    void hideValues();

    PLGraphValueView* graphValueView() const { return m_graphValueView; }
    QRectF currentDisplayRect() const { return m_currentDisplayRect; }
    bool isWaiting() const { return m_displayTimer.isActive(); }
    bool isHideTimerRunning() const { return m_hideTimer.isActive(); }

    // The timers' slots, also called by tests.
    void onDisplayTooltip();
    void onHideTooltip();

    void popoverDidClose(PLPopover* popover) override;

private:
    PLGraphValueView* m_graphValueView = nullptr;
    QPointer<PLGraphView> m_graphView;
    QRectF m_currentDisplayRect;
    QTimer m_displayTimer;
    QTimer m_hideTimer;
};
