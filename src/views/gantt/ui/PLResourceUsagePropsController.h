#pragma once

#include "controls/ui/PLPopover.h"
#include "platform/PLNotificationCenter.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class PLColorPicker;
class PLPopUpButton;
class PLSummaryGraph;
class QCheckBox;
class QPushButton;
class QWidget;

/// The popover that edits a resource-usage graph: its work resource (fixed for the automatic graph), its bar
/// colour and its labels, each through the undoable setters of the graph and its first series. One per
/// process.
class PLResourceUsagePropsController : public QObject, public PLPopoverDelegate
{
public:
    static PLResourceUsagePropsController& sharedController();
    PLResourceUsagePropsController();

    void showRelativeToRect(const QRectF& rect, QWidget* view, const std::shared_ptr<PLSummaryGraph>& graph);
    void editGraph(const std::shared_ptr<PLSummaryGraph>& graph);
    void hidePopover();
    bool popoverVisible() const;
    void initControls();
    std::shared_ptr<PLSummaryGraph> currentGraph() const { return m_graph.lock(); }

    void onResourceChanged(int index);
    void onBarColorChanged();
    void onShowLabelsChanged(bool show);
    void onBtnDoneClicked();

    PLPopUpButton* resourcePopUp() const { return m_pbResource; }
    PLColorPicker* barColorPicker() const { return m_cpBarColor; }
    QCheckBox* showLabelsBox() const { return m_cbShowLabels; }

    void popoverDidClose(PLPopover*) override;

private:
    void fillResourceList();

    std::weak_ptr<PLSummaryGraph> m_graph;
    QWidget* m_view = nullptr;
    PLNonVibrantPopover* m_popover = nullptr;
    PLPopUpButton* m_pbResource = nullptr;
    PLColorPicker* m_cpBarColor = nullptr;
    QCheckBox* m_cbShowLabels = nullptr;
    QPushButton* m_btnDone = nullptr;
    PLObserverToken m_observer;
    bool m_loading = false;
};
