#pragma once

#include "views/gantt/ui/PLTimelineHeaderView.h"

class PLUsageDetailView;

/// The timescale above the usage grid: the chart's header, whose press also hands the keyboard to the
/// grid, so that keys go to the grid after a click into the timescale.
class PLUsageTimelineHeaderView : public PLTimelineHeaderView
{
public:
    explicit PLUsageTimelineHeaderView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLUsageTimelineHeaderView() override;

    PLUsageDetailView* usageView() const { return m_usageView; }
    void setUsageView(PLUsageDetailView* view) { m_usageView = view; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    PLUsageDetailView* m_usageView = nullptr;
};
