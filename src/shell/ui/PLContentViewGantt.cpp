#include "shell/ui/PLContentViewGantt.h"

#include "document/PLDocument.h"
#include "grid/ui/PLGridView.h"
#include "grid/ui/PLScrollView.h"
#include "printing/ui/PLPrintGanttViewFromChart.h"
#include "printing/views/PLPrintGanttView.h"
#include "shell/ui/PLContentContainerViewController.h"
#include "shell/ui/PLViewRegistry.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLGraphArea.h"
#include "views/gantt/ui/PLGraphView.h"
#include "views/gantt/ui/PLLegendView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"

#include <QPointer>

namespace {

const QString kSheetClass = QStringLiteral("PLTasksView");

} // namespace

PLContentViewGantt::PLContentViewGantt(
    PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : PLContentView(document, config, parent)
{
    PLContentClientView* sheet = PLViewRegistry::makeClientView(kSheetClass, document, nullptr);
    PLContentClientView* chart = PLViewRegistry::makeClientView(QStringLiteral("PLBarView"), document, nullptr);
    // The sheet shows the table of this view's configuration.
    if (auto* grid = dynamic_cast<PLGridView*>(sheet))
        grid->setDisplayConfig(dynamic_cast<PLGridViewDisplayConfig*>(config));
    // The graph area: the legend under the sheet, the graphs under the chart.
    auto* timelineConfig = dynamic_cast<PLTimelineClientDisplayConfig*>(config);
    PLLegendView* legend = nullptr;
    PLGraphView* graphs = nullptr;
    if (sheet && chart && timelineConfig) {
        legend = new PLLegendView(document, timelineConfig);
        legend->setContentView(this);
        sheet->setAuxView(legend);
        graphs = new PLGraphView(document, timelineConfig);
        graphs->setContentView(this);
        chart->setAuxView(graphs);
    }
    if (sheet) {
        sheet->setContentView(this);
        setLeftView(sheet);
    }
    if (chart) {
        chart->setContentView(this);
        setRightView(chart);
    }
    initViews();
    if (auto* bar = dynamic_cast<PLBarView*>(chart)) {
        // The chart's header height or zoom changed: its scroll view lays its parts out again.
        QPointer<PLScrollView> scroll = rightScrollView();
        bar->tileScrollView = [scroll] {
            if (scroll)
                scroll->tile();
        };
        if (sheet) {
            PLViewRegistry::pairWithPartner(kSheetClass, sheet, bar);
            bar->setTableView(dynamic_cast<PLGridView*>(sheet));
        }
        if (graphs) {
            graphs->setTimelineView(bar->timelineView());
            m_graphArea = new PLGraphArea(this, timelineConfig, legend, graphs);
        }
    }
    // The window loads the new view's clients with the document right after making it: reloading the sheet
    // here as well read every row once more for nothing.
    setActiveView(sheet ? sheet : chart);
}

std::unique_ptr<PLPrintView> PLContentViewGantt::printView() const
{
    auto* document = dynamic_cast<PLDocument*>(this->document());
    auto* sheet = dynamic_cast<PLGridView*>(leftView());
    PLBarView* chart = barView();
    PLTimelineHeaderView* timescale = chart ? chart->timelineView() : nullptr;
    if (!document || !sheet || !chart || !chart->displayConfig() || !timescale)
        return nullptr;
    auto view = printGanttViewForChart(document, *sheet, chart->displayConfig(), timescale->timeline());
    // The printout's timescale is chosen so that the chart fills its pages.
    view->setFitsTimescaleToPages(true);
    return view;
}
