#pragma once

#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLContentClientView.h"
#include "views/network/PLNetworkLayout.h"
#include "views/network/PLNetworkRenderer.h"

#include <QSet>

#include <memory>
#include <vector>

class PLNetworkViewDisplayConfig;
class PLProject;
class PLTask;

/// The network diagram's view: a thin widget over the network layout and renderer. It rebuilds the layout
/// once per event-loop turn after the document's changes, paints through the renderer and selects boxes by
/// mouse (a click selects, Command toggles, a click on empty space deselects).
class PLNetworkView : public PLContentClientView
{
public:
    explicit PLNetworkView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLNetworkView() override;

    void setDocument(PLDocumentInterface* document) override;
    PLNetworkViewDisplayConfig* displayConfig() const { return m_config; }
    void setDisplayConfig(PLNetworkViewDisplayConfig* config);
    const PLNetworkLayout& layout() const { return m_layout; }

    void reloadData() override;
    void documentDidFinishLoading() override { reloadData(); }
    void viewWillHide() override;
    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    void setScaleFactor(double scaleFactor) override;

    uint64_t numberOfEntries() const override { return uint64_t(m_layout.rows().numberOfBoxes()); }
    PLIndexSet selectedRows() const override;
    PLIndexSet selectedEntries() const override { return selectedRows(); }
    PLIndexSet selectedTasks() const override { return selectedRows(); }
    PLIndexSet selectedTaskIDs() const override;
    QWidget* viewForPopover() const override { return const_cast<PLNetworkView*>(this); }
    QRectF rectForPopover() const override;
    void unselectAll() override;
    QVariantMap viewState() const override;

    /// Makes the box of the task the only selection (none: deselects all).
    void selectTask(const PLTask* task, bool extend);
    bool isSelected(const PLTask* task) const { return m_selected.contains(task); }
    /// Runs a rebuild that notifications scheduled, at once.
    void flushPendingNotifications();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    /// A press in a summary's closure square toggles the summary when released inside the square.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void observe();
    void scheduleReload(bool reload);
    void updateDocumentSize();
    void selectionDidChange();

    PLProject* m_project = nullptr;
    PLNetworkViewDisplayConfig* m_config = nullptr;
    PLNetworkLayout m_layout;
    PLNetworkRenderer m_renderer { m_layout };
    QSet<const PLTask*> m_selected;
    const PLTask* m_closurePressed = nullptr;
    std::vector<PLObserverToken> m_observers;
    bool m_pendingScheduled = false;
    bool m_pendingReload = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
