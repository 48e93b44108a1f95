#pragma once

#include "grid/ui/PLClipView.h"
#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLContentClientView.h"
#include "views/gantt/PLGraphDrop.h"
#include "views/gantt/PLGraphRenderer.h"
#include "views/gantt/PLGraphViewLayout.h"
#include "views/gantt/ui/PLLegendView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"

#include <QPointer>

#include <memory>
#include <vector>

/// The resource list's selected resource changed (userInfo "PLResource": the resource); the automatic
/// resource-usage graph follows it.
inline const QString PLCurrentLibraryResourceDidChange = QStringLiteral("PLCurrentLibraryResourceDidChange");

class PLAuxGraphCornerView;
class PLLegendView;
class PLSummaryGraph;
class PLTimelineClientDisplayConfig;
class PLTimelineHeaderView;
class QMimeData;

/// The graph area under a Gantt chart or usage grid: one row per summary graph of the view's
/// configuration, aligned with the columns of the chart's timescale. It lays the graphs out once per reload
/// (`PLGraphViewLayout`) and paints through `PLGraphRenderer`; the legend beside it owns the selection. The
/// pointer resting on a period shows the value bubble, a row's top edge resizes the row (one undo step), other
/// presses go to the legend, and summary tasks and resources dropped in add graphs or retarget one.
class PLGraphView : public PLContentClientView, public PLAuxView, public PLClipViewClient
{
public:
    static constexpr uint64_t notFound = UINT64_MAX;

    PLGraphView(PLDocumentInterface* document, PLTimelineClientDisplayConfig* config, QWidget* parent = nullptr);
    ~PLGraphView() override;

    PLTimelineClientDisplayConfig* displayConfig() const { return m_config; }
    void setDisplayConfig(PLTimelineClientDisplayConfig* config);
    PLLegendView* legendView() const { return m_legendView; }
    void setLegendView(PLLegendView* legend);
    PLTimelineHeaderView* timelineView() const { return m_timelineView; }
    void setTimelineView(PLTimelineHeaderView* header);
    bool drawProjectRange() const { return m_drawProjectRange; }
    void setDrawProjectRange(bool draw);
    void setDocument(PLDocumentInterface* document) override;
    /// The view follows the zoom through the header's column widths only.
    void setScaleFactor(double) override { }

    // The auxiliary area.
    QWidget* auxCornerView() override;
    PLAuxGraphCornerView* cornerView() const { return m_cornerView; }
    void reloadData() override;
    void animationDidEnd() override { reloadData(); }
    void viewDidShow() override;
    void viewDidHide() override;
    bool isAuxAreaVisible() const { return m_isAuxAreaVisible; }
    /// Reloads once in the next turn of the event loop, however often asked; nothing while hidden.
    void scheduleReload();

    // Geometry.
    const PLGraphViewLayout& graphLayout() const { return m_layout; }
    /// The layout pass (after a reload, a resize or a label style change).
    void updateRectsAndLinePaths();
    uint64_t trackingGraphIndexForPoint(const QPointF& point) const;
    uint64_t rowUnderPoint(const QPointF& point) const;
    QRectF rectOfRow(uint64_t index) const;
    /// The column rectangle of a graph's slot in this view (null when the graph or slot has none).
    QRectF slotColumnRect(const PLSummaryGraph& graph, uint64_t slot) const;
    QRectF widgetRectFromDocument(const QRectF& rect) const { return rect.translated(-documentOrigin()); }

    // Selection (the legend's).
    PLIndexSet selectedRows() const override;
    QRectF selectedRect() const;
    void updateSelectionPath();
    const QPainterPath& selectionPath() const { return m_state.selectionPath; }
    /// The legend's selection changed; rect is the strip of the old selection.
    void legendViewSelectionChanged(const QRectF& rect);

    // Drawing.
    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    void drawClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    bool mouseDownInClipView(PLClipView*, QMouseEvent*) override { return false; }
    void drawCornerViewContent(QPainter& painter, const QRectF& bounds);
    const PLGraphPaintState& paintState() const { return m_state; }

    // Hover: the value bubble.
    /// The pointer at a document point (Algorithm of the hover); hides the bubble off the rows.
    void mouseMovedTo(const QPointF& point);
    void forgetHover();
    uint64_t currentColumnUnderMouse() const { return m_currentColumn; }
    uint64_t currentRowUnderMouse() const { return m_currentRow; }
    QRectF currentTooltipRect() const { return m_currentTooltipRect; }
    uint64_t currentTrackedGraphIndex() const { return m_trackedGraph; }

    // Row resize: a press on a row's top edge, moves and the release (legend and graph view share it).
    bool beginRowResize(uint64_t graphIndex, double windowY);
    void moveRowResize(double windowY);
    void endRowResize();
    bool isResizingRow() const { return m_resizeGraph != notFound; }
    /// The tallest a row being resized may get: the area may grow to the scroll view's maximum auxiliary
    /// height less 17 points.
    double rowResizeUpperBound(double otherRowsHeight) const;
    /// That bound for a scroll view whose auxiliary area may be maxAuxAreaHeight tall (0: no limit known).
    static double rowResizeLimit(double maxAuxAreaHeight, double otherRowsHeight);
    /// Sets the area's height on this view, the legend and the scroll views.
    void setAreaHeight(double height);

    // Drops.
    static PLGraphDropKind dropKindOf(const QMimeData* data);
    /// Evaluates a drag at a point (both views' indicators follow); answers the operation.
    Qt::DropAction draggingAt(const QMimeData* data, const QPointF& point);
    /// Carries out a drop at the point; copyOnly when the drag offers copy alone.
    bool concludeDropAt(const QMimeData* data, const QPointF& point, bool copyOnly);
    void draggingEnded();
    /// The entries of the running drag (the document controller's; tests set their own).
    QList<std::shared_ptr<PLEntry>> draggedItems() const;
    void setDraggedItemsForTesting(const QList<std::shared_ptr<PLEntry>>& items)
    {
        m_testItems = items;
        m_useTestItems = true;
    }

    /// Observed while shown: the label style changed.
    void labelStyleDidChange();
    void libraryResourceDidChange(const QVariantMap& userInfo);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class PLAuxGraphCornerView;
    void observeDocument();
    void layoutRows();
    std::vector<QRectF> rowRects() const;
    std::vector<int32_t> rowTypes() const;
    void setDropIndicator(const PLGraphDropTarget& target);
    PLProject* project() const;

    PLTimelineClientDisplayConfig* m_config = nullptr;
    QPointer<PLLegendView> m_legendView;
    PLAuxGraphCornerView* m_cornerView = nullptr;
    QPointer<PLTimelineHeaderView> m_timelineView;
    PLGraphViewLayout m_layout;
    PLGraphPaintState m_state;
    uint64_t m_trackedGraph = notFound;
    uint64_t m_currentColumn = notFound;
    uint64_t m_currentRow = notFound;
    QRectF m_currentTooltipRect;
    bool m_isAuxAreaVisible = false;
    bool m_drawProjectRange = true;
    bool m_reloadScheduled = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Row resize.
    uint64_t m_resizeGraph = notFound;
    double m_resizeStartY = 0;
    double m_resizeStartHeight = 0;
    double m_resizeOtherRows = 0;
    double m_resizeUpperBound = 0;
    QList<std::shared_ptr<PLEntry>> m_testItems;
    bool m_useTestItems = false;
    std::vector<PLObserverToken> m_observers;
    std::vector<PLObserverToken> m_shownObservers;
};
