/*
 * Builds a window's sheet view and, for the usage views, the grid of periods beside it, and hands
 * both over for printing. Each public constructor only picks the registry class, the view name and
 * the drop behaviour; the shared six-argument constructor makes the sheet, attaches legend and
 * graphs, places the sides and then calls initViews. The usage constructor runs after it, finds
 * the two sides again through leftView() and rightView() and links them. Printing and the saved
 * view state later read those same sides.
 */
#include "shell/ui/PLContentViewResources.h"

#include "document/PLDocument.h"
#include "grid/ui/PLGridView.h"
#include "grid/ui/PLScrollView.h"
#include "grid/ui/PLTableView.h"
#include "model/project/PLProject.h"
#include "printing/ui/PLPrintTableGeometryFromGrid.h"
#include "printing/ui/PLPrintUsageViewFromGrid.h"
#include "printing/views/PLPrintTableView.h"
#include "shell/ui/PLContentContainerViewController.h"
#include "shell/ui/PLViewRegistry.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/gantt/ui/PLGraphArea.h"
#include "views/gantt/ui/PLGraphView.h"
#include "views/gantt/ui/PLLegendView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"
#include "views/usage/ui/PLUsageDetailView.h"

#include <QPointer>

PLContentViewResources::PLContentViewResources(
    PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : PLContentViewResources(
        document, config, parent, QStringLiteral("PLResourcesView"), QStringLiteral("PLResourceSheet"))
{ }

// Besides the sheet and the name, the last argument sets the two usage views apart: it ends up in
// the grid's acceptsResourceDrops, true here and false for resources.
PLContentViewTaskUsage::PLContentViewTaskUsage(
    PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : PLContentViewUsage(
        document, config, parent, QStringLiteral("PLTasksAssignmentsView"), QStringLiteral("PLTaskUsage"), true)
{ }

PLContentViewResourceUsage::PLContentViewResourceUsage(
    PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : PLContentViewUsage(
        document, config, parent, QStringLiteral("PLResourceAssignmentsView"), QStringLiteral("PLResourceUsage"), false)
{ }

PLContentViewResources::PLContentViewResources(PLDocumentInterface* document, PLContentViewDisplayConfig* config,
    QWidget* parent, const QString& sheetClass, const QString& viewName)
    : PLContentViewResources(document, config, parent, sheetClass, viewName, nullptr)
{ }

// Takes over the partner: it either becomes the right view or is deleted here, so a caller must
// not go on using its own pointer and asks rightView() instead. A null partner gives the sheet
// alone.
PLContentViewResources::PLContentViewResources(PLDocumentInterface* document, PLContentViewDisplayConfig* config,
    QWidget* parent, const QString& sheetClass, const QString& viewName, PLContentClientView* partner)
    : PLContentView(document, config, parent)
    , m_viewName(viewName)
{
    // The result may be null, so each later step that touches the sheet tests it first.
    PLContentClientView* sheet = PLViewRegistry::makeClientView(sheetClass, document, nullptr);
    // The sheet shows the table of this view's configuration.
    if (auto* grid = dynamic_cast<PLGridView*>(sheet))
        grid->setDisplayConfig(dynamic_cast<PLGridViewDisplayConfig*>(config));
    // The graph area: the legend under the sheet, the graphs under the view beside it; both are the sides'
    // auxiliary views before the sides are placed.
    auto* timelineConfig = dynamic_cast<PLTimelineClientDisplayConfig*>(config);
    // Legend and graphs come as a pair, one on each side, so neither is made unless both sides and
    // a timeline configuration exist.
    if (sheet && partner && timelineConfig) {
        auto* legend = new PLLegendView(document, timelineConfig);
        legend->setContentView(this);
        sheet->setAuxView(legend);
        auto* graphs = new PLGraphView(document, timelineConfig);
        graphs->setContentView(this);
        partner->setAuxView(graphs);
    }
    if (sheet) {
        sheet->setContentView(this);
        setLeftView(sheet);
    }
    if (sheet && partner) {
        partner->setContentView(this);
        setRightView(partner);
    } else {
        // Also reached without a partner, where deleting null does nothing. A partner without a
        // sheet has nothing to stand beside and no owner yet, so it ends here.
        delete partner;
    }
    initViews();
    if (sheet) {
        setActiveView(sheet);
        leftViewController()->setMinimumContainerWidth(MinimumSheetWidth);
    }
}

PLContentViewUsage::PLContentViewUsage(PLDocumentInterface* document, PLContentViewDisplayConfig* config,
    QWidget* parent, const QString& sheetClass, const QString& viewName, bool acceptsResourceDrops)
    : PLContentViewResources(document, config, parent, sheetClass, viewName, new PLUsageDetailView(document))
{
    // The grid made in the initializer list may already be gone, so it is looked up anew. On a
    // return here m_usageView and m_graphArea stay null, which the other methods take as having no
    // usage grid.
    auto* grid = dynamic_cast<PLUsageDetailView*>(rightView());
    auto* sheet = dynamic_cast<PLTableView*>(leftView());
    if (!grid || !sheet)
        return;
    m_usageView = grid;
    grid->acceptsResourceDrops = acceptsResourceDrops;
    // The grid's header height or strip width changed: its scroll view lays its parts out again.
    QPointer<PLScrollView> scroll = rightScrollView();
    // The grid keeps this callback, so it captures a QPointer, which turns null by itself if the
    // scroll view is destroyed first.
    grid->tileScrollView = [scroll] {
        if (scroll)
            scroll->tile();
    };
    PLViewRegistry::pairWithPartner(sheetClass, sheet, grid);
    grid->setTableView(sheet);
    // The base constructor kept no pointers to these two; they are null when the configuration is
    // not a timeline one.
    auto* legend = dynamic_cast<PLLegendView*>(sheet->auxView());
    auto* graphs = dynamic_cast<PLGraphView*>(grid->auxView());
    if (legend && graphs) {
        graphs->setTimelineView(grid->timelineView());
        m_graphArea = new PLGraphArea(this, dynamic_cast<PLTimelineClientDisplayConfig*>(config), legend, graphs);
    }
    // The window loads both clients with the document right after making the view.
}

const PLTimelineHeaderView* PLContentViewUsage::usageTimelineView() const
{
    return m_usageView ? m_usageView->timelineHeaderView() : nullptr;
}

std::unique_ptr<PLPrintView> PLContentViewUsage::printView() const
{
    auto* document = dynamic_cast<PLDocument*>(this->document());
    const auto* sheet = dynamic_cast<const PLGridView*>(leftView());
    const PLTimelineHeaderView* timeline = usageTimelineView();
    auto* config = dynamic_cast<PLUsageViewDisplayConfig*>(displayConfig());
    if (!document || !sheet || !timeline || !config)
        return nullptr;
    // The printout reads the grid's side once, as plain values: it never holds the grid.
    PLUsagePrintSource source;
    source.config = config;
    source.details = config->detailColumns();
    source.timeline = timeline->timeline();
    // Zero columns stands for no active custom range.
    source.customRangeColumnCount = timeline->isCustomRangeActive() ? timeline->customRangeColumnCount() : 0;
    // Without a project lastFinish keeps its default value.
    if (const PLProject* project = document->project())
        source.lastFinish = project->effectivFinishDate();
    return printUsageViewForGrid(document, *sheet, std::move(source));
}

QVariantMap PLContentViewUsage::viewState() const
{
    QVariantMap state = PLContentViewResources::viewState();
    // Written only when there is a usage grid; setViewState leaves the active view alone when the
    // key is absent.
    if (m_usageView)
        state.insert(QStringLiteral("PLActiveView"),
            activeView() == m_usageView ? QStringLiteral("RightView") : QStringLiteral("LeftView"));
    return state;
}

void PLContentViewUsage::setViewState(const QVariantMap& state)
{
    PLContentViewResources::setViewState(state);
    if (!m_usageView || !state.contains(QStringLiteral("PLActiveView")))
        return;
    PLContentClientView* active = state.value(QStringLiteral("PLActiveView")).toString() == QStringLiteral("LeftView")
        ? leftView()
        : m_usageView;
    if (!active)
        return;
    setActiveView(active);
    active->setFocus(Qt::OtherFocusReason);
    // The view receives the whole map, after it has been made active and focused.
    active->setViewState(state);
}

std::unique_ptr<PLPrintView> PLContentViewResources::printView() const
{
    return printTableViewForGridView(dynamic_cast<const PLGridView*>(leftView()));
}
