#pragma once

#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLContentView.h"
#include "views/gantt/ui/PLGraphView.h"
#include "views/gantt/ui/PLLegendView.h"

#include <QObject>
#include <QPointer>

#include <vector>

class PLContentView;
class PLGraphView;
class PLLegendView;
class PLMiniToolbarButton;
class PLMiniToolbarSeparator;
class PLScrollView;
class PLTimelineClientDisplayConfig;
class QMenu;

/// The graph area of a content view that pairs a sheet with a chart or usage grid: the legend in the sheet's
/// auxiliary area, the graph view in the chart's, the footer buttons that show and hide the area, add and
/// delete graphs and open the legend's menu, and the area following its configuration (shown, height,
/// graphs added or removed). The Gantt views and the usage views install it the same way.
class PLGraphArea : public QObject
{
public:
    /// Builds the area's buttons in the sheet's footer and shows the area when the configuration says so.
    /// The legend and the graph view must be the aux views of the two sides already.
    PLGraphArea(PLContentView* contentView, PLTimelineClientDisplayConfig* config, PLLegendView* legend,
        PLGraphView* graphView);
    ~PLGraphArea() override;

    PLLegendView* legendView() const { return m_legend; }
    PLGraphView* graphView() const { return m_graphView; }
    PLMiniToolbarButton* showHideButton() const { return m_showHideButton; }
    PLMiniToolbarButton* addButton() const { return m_addButton; }
    PLMiniToolbarButton* deleteButton() const { return m_deleteButton; }
    PLMiniToolbarButton* optionsButton() const { return m_optionsButton; }

    /// The show/hide button: flips the configuration's flag (an undoable change the area then follows).
    void toggleAuxView();
    void showAuxView();
    void hideAuxView();
    bool isAuxViewVisible() const;
    /// One graph per 50 points of the sheet's visible height.
    bool canAddMoreGraphs() const;
    /// The configuration changed: shown or hidden as it says, or reloaded at its height.
    void displayConfigDidChange();
    void numberOfSummaryGraphsDidChange();
    void reloadAuxViews();
    /// The delete button follows the legend's selection.
    void legendSelectionDidChange();

private:
    PLScrollView* leftScrollView() const;
    PLScrollView* rightScrollView() const;

    QPointer<PLContentView> m_contentView;
    PLTimelineClientDisplayConfig* m_config;
    QPointer<PLLegendView> m_legend;
    QPointer<PLGraphView> m_graphView;
    PLMiniToolbarButton* m_showHideButton = nullptr;
    PLMiniToolbarSeparator* m_separator = nullptr;
    PLMiniToolbarButton* m_addButton = nullptr;
    PLMiniToolbarButton* m_deleteButton = nullptr;
    PLMiniToolbarButton* m_optionsButton = nullptr;
    QMenu* m_addMenu = nullptr;
    std::vector<PLObserverToken> m_observers;
};
