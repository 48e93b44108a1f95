#pragma once

#include "shell/ui/PLContentView.h"

class PLGraphArea;

/// The Gantt view: the task sheet at the left and the Gantt chart at the right, row for row. The sheet is
/// made by the class registered as "PLTasksView"; without one the chart stands alone.
class PLContentViewGantt : public PLContentView
{
public:
    PLContentViewGantt(PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent = nullptr);
    QString viewName() const override { return QStringLiteral("PLTaskGantt"); }
    /// The chart printed: the sheet's rows and columns, the chart's configuration and its timescale.
    std::unique_ptr<PLPrintView> printView() const override;
    /// The graphs under the chart and their legend under the sheet; null without a sheet or chart.
    PLGraphArea* graphArea() const { return m_graphArea; }

private:
    PLGraphArea* m_graphArea = nullptr;
};

/// The tracking Gantt view: the Gantt view under its own name.
class PLContentViewTrackingGantt : public PLContentViewGantt
{
public:
    using PLContentViewGantt::PLContentViewGantt;
    QString viewName() const override { return QStringLiteral("PLTaskGanttTracking"); }
};
