/*
 * Joins a legend and a graph view to the auxiliary areas of a content view's two scroll views and
 * keeps them in step with the display configuration. The constructor connects the two views, adds
 * the footer buttons, opens the area if it is configured as visible and then subscribes to the
 * document's notifications. After that a notification leads to displayConfigDidChange, which
 * compares the configured state with the one on screen and shows, hides or reloads. The state on
 * screen is always read from the left scroll view. The first graph added from the legend takes a
 * shorter way and opens the area directly.
 */
#include "views/gantt/ui/PLGraphArea.h"

#include "controls/ui/PLMiniToolbarView.h"
#include "grid/ui/PLScrollView.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "shell/ui/PLContentContainerViewController.h"
#include "shell/ui/PLContentView.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/ui/PLGraphView.h"
#include "views/gantt/ui/PLLegendView.h"
#include "views/gantt/ui/PLResourceUsagePropsController.h"
#include "views/gantt/ui/PLSummaryGraphPropsController.h"

#include <QMenu>

#include <cmath>

namespace {

const QString kStrings = QStringLiteral("LocalizableStrings");

} // namespace

PLGraphArea::PLGraphArea(
    PLContentView* contentView, PLTimelineClientDisplayConfig* config, PLLegendView* legend, PLGraphView* graphView)
    : QObject(contentView)
    , m_contentView(contentView)
    , m_config(config)
    , m_legend(legend)
    , m_graphView(graphView)
{
    legend->setGraphView(graphView);
    graphView->setLegendView(legend);
    // The handler captures this, and the legend may outlive the area, so the destructor takes it
    // off again.
    legend->canAddMoreGraphsHandler = [this] { return canAddMoreGraphs(); };

    PLMiniToolbarView* footer
        = contentView->leftViewController() ? contentView->leftViewController()->footerView() : nullptr;
    // Without a left controller or a footer no buttons are made and their members stay null, which
    // is why legendSelectionDidChange tests the delete button before using it.
    if (footer) {
        m_showHideButton = footer->addButton(PLMiniToolbarView::templateImage(QStringLiteral("PLGraphAreaTemplate")),
            PLLocalizedString(kStrings, QStringLiteral("PLToolbarItemWorkspaceLayoutAuxiliary")));
        m_showHideButton->setAction([this] { toggleAuxView(); });
        m_separator = footer->addSeparator();
        // The menu has no parent widget, so this object owns it and deletes it in the destructor.
        m_addMenu = new QMenu();
        QObject::connect(m_addMenu->addAction(PLLocalizedString(kStrings, QStringLiteral("PLAddSummaryGraph"))),
            &QAction::triggered, this, [this] {
                if (m_legend)
                    m_legend->addTaskSummaryGraph();
            });
        QObject::connect(m_addMenu->addAction(PLLocalizedString(kStrings, QStringLiteral("PLAddResourceUsageGraph"))),
            &QAction::triggered, this, [this] {
                if (m_legend)
                    m_legend->addResourceSummaryGraph();
            });
        m_addButton = footer->addButton(PLMiniToolbarView::templateImage(QStringLiteral("PLAddTemplate")),
            PLLocalizedString(kStrings, QStringLiteral("PLAddGraphTootip")), m_addMenu);
        m_deleteButton = footer->addButton(PLMiniToolbarView::templateImage(QStringLiteral("PLRemoveTemplate")),
            PLLocalizedString(kStrings, QStringLiteral("PLDeleteGraphTooltip")));
        m_deleteButton->setAction([this] {
            if (m_legend)
                m_legend->deleteGraph();
        });
        // Nothing has been reported as selected yet; legendSelectionDidChange enables the button
        // once the legend has selected rows.
        m_deleteButton->setEnabled(false);
        m_optionsButton = footer->addButton(
            PLMiniToolbarView::templateImage(QStringLiteral("PLGearTemplate")), QString(), legend->popupMenu());
    }
    legend->selectionDidChangeHandler = [this] { legendSelectionDidChange(); };
    legend->openGraphProperties = [](const std::shared_ptr<PLSummaryGraph>& graph, const QRectF& rect, QWidget* view) {
        // The two summary types share one properties popover; every other type gets the resource
        // usage popover.
        const int32_t type = graph->summaryGraphType();
        if (type == PLSummaryGraph::TaskSummary || type == PLSummaryGraph::ResourceSummary)
            PLSummaryGraphPropsController::sharedController().showRelativeToRect(rect, view, graph);
        else
            PLResourceUsagePropsController::sharedController().showRelativeToRect(rect, view, graph);
    };

    for (PLScrollView* scroll : { leftScrollView(), rightScrollView() })
        if (scroll)
            scroll->setMinimumAuxAreaHeight(config->minimumSummaryGraphAreaHeight());
    // Needed because no notification announces the initial state: an area already configured as
    // visible has to be opened and filled here.
    if (config->summaryGraphAreaVisible()) {
        if (PLScrollView* scroll = leftScrollView())
            scroll->showAuxViewWithNewHeight(config->summaryGraphAreaHeight(), false);
        reloadAuxViews();
    }

    if (PLDocumentInterface* document = contentView->document()) {
        PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
        m_observers.push_back(center.observe(PLNumberOfSummaryGraphsDidChange, document,
            [this](const PLNotification&) { numberOfSummaryGraphsDidChange(); }));
        // Changed values do not alter the area's height, so this path only refreshes contents. The
        // legend is skipped while the area is hidden, and loses nothing by it, because showAuxView
        // reloads both views before opening.
        const auto reload = [this](const PLNotification&) {
            if (m_graphView)
                m_graphView->scheduleReload();
            if (m_legend && isAuxViewVisible())
                m_legend->reloadData();
        };
        m_observers.push_back(center.observe(PLNumberOfSummaryGraphValuesDidChange, document, reload));
        m_observers.push_back(center.observe(PLSummaryGraphConfigDidChange, document, reload));
        // A changed number of tasks or resources takes the same route as a changed configuration,
        // so a visible area is reloaded and its height applied again.
        const auto configChanged = [this](const PLNotification&) { displayConfigDidChange(); };
        m_observers.push_back(center.observe(PLDisplayConfigDidChanged, document, configChanged));
        m_observers.push_back(center.observe(PLNumberOfTasksDidChange, document, configChanged));
        m_observers.push_back(center.observe(PLNumberOfResourcesDidChange, document, configChanged));
    }
}

PLGraphArea::~PLGraphArea()
{
    // The legend is held by a QPointer because it may have been destroyed first.
    if (m_legend)
        m_legend->canAddMoreGraphsHandler = nullptr;
    delete m_addMenu;
}

PLScrollView* PLGraphArea::leftScrollView() const
{
    return m_contentView ? m_contentView->leftScrollView() : nullptr;
}

PLScrollView* PLGraphArea::rightScrollView() const
{
    return m_contentView ? m_contentView->rightScrollView() : nullptr;
}

bool PLGraphArea::isAuxViewVisible() const
{
    PLScrollView* scroll = leftScrollView();
    return scroll && scroll->isAuxViewVisible();
}

void PLGraphArea::toggleAuxView()
{
    // Only the flag changes here. The area itself moves when displayConfigDidChange runs and finds
    // the flag and the screen in disagreement.
    m_config->setSummaryGraphAreaVisible(!m_config->summaryGraphAreaVisible());
}

void PLGraphArea::reloadAuxViews()
{
    if (m_legend)
        m_legend->reloadData();
    if (m_graphView)
        m_graphView->reloadData();
}

void PLGraphArea::showAuxView()
{
    PLScrollView* scroll = leftScrollView();
    // An area that is already open is left alone, height included; displayConfigDidChange
    // therefore calls the scroll view itself to apply a new height.
    if (!scroll || scroll->isAuxViewVisible())
        return;
    // Both views are reloaded before the area opens, since they may have missed changes while it
    // was hidden.
    reloadAuxViews();
    scroll->showAuxViewWithNewHeight(m_config->summaryGraphAreaHeight(), true);
}

void PLGraphArea::hideAuxView()
{
    PLScrollView* scroll = leftScrollView();
    if (scroll && scroll->isAuxViewVisible())
        scroll->hideAuxView(true);
}

bool PLGraphArea::canAddMoreGraphs() const
{
    PLScrollView* scroll = leftScrollView();
    // Without a scroll view or clip view the height counts as 0, and the comparison below then
    // refuses any graph.
    const double height = scroll && scroll->contentClipView() ? double(scroll->contentClipView()->height()) : 0;
    // The count is the one before adding. At a height of 320, floor(320 / 50) is 6: with 5 graphs
    // another is allowed, with 6 it is not. Below 50 the limit is 0, so not even a first graph is
    // allowed.
    return double(m_config->summaryGraphs().size()) < std::floor(height / 50);
}

void PLGraphArea::displayConfigDidChange()
{
    // Configured is what should be on screen, shown is what is there. If they differ, the area
    // opens or closes; if both are true, it is refreshed in place; if both are false, nothing
    // happens.
    const bool configured = m_config->summaryGraphAreaVisible();
    const bool shown = isAuxViewVisible();
    if (configured && !shown) {
        showAuxView();
    } else if (!configured && shown) {
        hideAuxView();
    } else if (configured && shown) {
        reloadAuxViews();
        // The chart's timescale takes a changed scale in the next turn of the event loop: lay out again then.
        if (m_graphView)
            m_graphView->scheduleReload();
        // Both sides get the configuration's current minimum before the height is applied, so the
        // new height does not meet an outdated limit.
        for (PLScrollView* scroll : { leftScrollView(), rightScrollView() })
            if (scroll)
                scroll->setMinimumAuxAreaHeight(m_config->minimumSummaryGraphAreaHeight());
        if (PLScrollView* scroll = leftScrollView())
            scroll->showAuxViewWithNewHeight(m_config->summaryGraphAreaHeight(), true);
    }
}

void PLGraphArea::numberOfSummaryGraphsDidChange()
{
    const bool configured = m_config->summaryGraphAreaVisible();
    const bool shown = isAuxViewVisible();
    // If the area is open or configured to be, the general path handles the new count. Past this
    // block it is both hidden and switched off, and only a graph added from the legend opens it;
    // one added in another way leaves it closed.
    if (configured || shown) {
        displayConfigDidChange();
        return;
    }
    if (m_legend && m_legend->didAddSummaryGraph()) {
        // The first graph added from the legend opens the area without a configuration notification.
        {
            // The inner block ends the quiet scope before showAuxView runs, so only the flag
            // change is covered by it. The configuration's own undo setting is passed through
            // rather than overridden.
            const PLQuietScope quiet(*m_config, m_config->registerUndo(), false);
            m_config->setSummaryGraphAreaVisible(true);
        }
        // Called directly because the quiet flag change brings no notification that would open the
        // area.
        showAuxView();
    }
}

void PLGraphArea::legendSelectionDidChange()
{
    if (m_deleteButton && m_legend)
        m_deleteButton->setEnabled(!m_legend->selectedRows().isEmpty());
}
