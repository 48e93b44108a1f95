#pragma once

#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLContentClientView.h"
#include "views/gantt/PLGraphViewLayout.h"
#include "views/gantt/PLLegendRenderer.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class PLGraphView;
class PLSummaryGraph;
class PLTimelineClientDisplayConfig;
class QMenu;

/// The legend of the graph area, under the sheet: one row per summary graph at the graph's height with its
/// caption and kind. It owns the selection of graphs (Shift adds a range, Command toggles), resizes a row
/// by its top edge, adds, moves, edits and deletes graphs through its context menu, and takes the same drops
/// as the graph view.
class PLLegendView : public PLContentClientView, public PLAuxView
{
public:
    static constexpr uint64_t notFound = UINT64_MAX;
    enum class Command : int32_t { AddTaskSummaryGraph, AddResourceSummaryGraph, MoveUp, MoveDown, Edit, Delete };

    PLLegendView(PLDocumentInterface* document, PLTimelineClientDisplayConfig* config, QWidget* parent = nullptr);
    ~PLLegendView() override;

    PLTimelineClientDisplayConfig* displayConfig() const { return m_config; }
    void setDisplayConfig(PLTimelineClientDisplayConfig* config) { m_config = config; }
    PLGraphView* graphView() const { return m_graphView; }
    void setGraphView(PLGraphView* graphView) { m_graphView = graphView; }
    QMenu* popupMenu() const { return m_popupMenu; }
    bool didAddSummaryGraph() const { return m_didAddSummaryGraph; }
    void setDocument(PLDocumentInterface* document) override;
    void setScaleFactor(double) override { }

    QWidget* auxCornerView() override { return nullptr; }
    void reloadData() override;
    void animationDidEnd() override;
    bool willChangeActiveView(PLContentClientView* activeView) override;

    // Rows.
    void layoutRows();
    uint64_t rowUnderPoint(const QPointF& point) const;
    uint64_t trackingGraphIndexForPoint(const QPointF& point) const;
    QRectF rectOfRow(uint64_t index) const;
    std::vector<QRectF> rowRects() const;

    // Selection.
    PLIndexSet selectedRows() const override { return m_selected; }
    QRectF selectedRect() const;
    void selectRow(uint64_t row, Qt::KeyboardModifiers modifiers);
    void selectAll();
    void unselectAll() override;
    void selectionMoved(const QRectF& oldSelectedRect);
    const QPainterPath& selectionPath() const { return m_state.selectionPath; }

    // Commands.
    bool validateLegendCommand(Command command) const;
    void performLegendCommand(Command command);
    bool canAddMoreGraphs() const;
    /// Asked by canAddMoreGraphs when set (the content view: one graph per 50 points of sheet height).
    std::function<bool()> canAddMoreGraphsHandler;
    /// Told after the selection changed (the footer's delete button follows it).
    std::function<void()> selectionDidChangeHandler;
    /// Opens the property popover of a graph at a rectangle of this view; set by whoever hosts popovers.
    std::function<void(const std::shared_ptr<PLSummaryGraph>&, const QRectF&, QWidget*)> openGraphProperties;
    void addTaskSummaryGraph();
    void addResourceSummaryGraph();
    void moveUpGraph();
    void moveDownGraph();
    void editGraph();
    void deleteGraph();

    /// A graph's height or the title style changed: the area takes the configuration's height.
    void summaryGraphHeightDidChange();

    // Drop indicator, set by the graph view.
    void setDropIndicator(bool dragging, const QRectF& rect);
    const PLLegendPaintState& paintState() const { return m_state; }

    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenu();
    void validateMenu();
    void addGraphOfType(int32_t type);
    void openPropertiesOfRow(uint64_t row);
    void observeDocument();

    PLTimelineClientDisplayConfig* m_config = nullptr;
    // Cleared by the graph view when it goes.
    PLGraphView* m_graphView = nullptr;
    PLGraphViewLayout m_layout;
    PLIndexSet m_selected;
    PLLegendPaintState m_state;
    QMenu* m_popupMenu = nullptr;
    bool m_didAddSummaryGraph = false;
    uint64_t m_newSummaryGraphIndex = 0;
    std::vector<PLObserverToken> m_observers;
};
