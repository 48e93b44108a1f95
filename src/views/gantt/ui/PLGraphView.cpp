/*
 * Shows summary graphs in rows along a timeline and turns mouse and drag input into a value
 * bubble, row selection, row resizing and drops. m_layout holds the geometry and is filled in a
 * fixed order: rows first, then the slots inside them, then the selection path built from the row
 * rectangles. Painting hands that geometry and m_state (selection and drop indicator) to a
 * renderer created for each call. The legend view owns the selection and shares the vertical row
 * positions, so changes of height or drop indicator are passed on to it. Configuration, timeline
 * and legend may each be null, and the methods check for those they use.
 */
#include "views/gantt/ui/PLGraphView.h"

#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLScrollView.h"
#include "model/entries/PLModelNotifications.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/ui/PLAuxGraphCornerView.h"
#include "views/gantt/ui/PLGraphValuePopover.h"
#include "views/gantt/ui/PLLegendView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

PLGraphView::PLGraphView(PLDocumentInterface* document, PLTimelineClientDisplayConfig* config, QWidget* parent)
    : PLContentClientView(document, parent)
    , m_config(config)
{
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends move events only while a button is down, and the hover bubble
    // would not follow the pointer.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Created without a parent. Whoever places it in a widget hierarchy takes ownership; until
    // then the destructor here has to delete it.
    m_cornerView = new PLAuxGraphCornerView();
    m_cornerView->setGraphView(this);
    m_cornerView->resize(50, 100);
    // The width starts at 0 and is taken from the timeline in reloadData; only the height is known
    // from the configuration here.
    if (m_config)
        setMinViewSize(QSizeF(0, m_config->summaryGraphAreaHeight()));
    observeDocument();
}

PLGraphView::~PLGraphView()
{
    // The legend may have been connected to another graph view since, so its back pointer is
    // cleared only if it still names this one.
    if (m_legendView && m_legendView->graphView() == this)
        m_legendView->setGraphView(nullptr);
    if (PLGraphValuePopover::sharedPopover().graphValueView()) {
        // The bubble must not point at a view that is gone.
        PLGraphValuePopover::sharedPopover().hideValues();
    }
    // A corner view with a parent is deleted by that parent; deleting it here as well would take
    // it away from its owner.
    if (m_cornerView && !m_cornerView->parentWidget())
        delete m_cornerView;
}

PLProject* PLGraphView::project() const
{
    return document() ? document()->project() : nullptr;
}

void PLGraphView::setDocument(PLDocumentInterface* document)
{
    // The base class must take the new document first, because observeDocument reads it back
    // through document().
    PLContentClientView::setDocument(document);
    observeDocument();
}

void PLGraphView::observeDocument()
{
    // Clearing first lets the constructor, setDocument and viewDidShow all call this without
    // stacking up subscriptions. Without a document the list simply stays empty.
    m_observers.clear();
    if (!document())
        return;
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    m_observers.push_back(center.observe(
        PLSummaryLabelStyleDidChanged, document(), [this](const PLNotification&) { labelStyleDidChange(); }));
}

void PLGraphView::setDisplayConfig(PLTimelineClientDisplayConfig* config)
{
    m_config = config;
    scheduleReload();
}

void PLGraphView::setLegendView(PLLegendView* legend)
{
    m_legendView = legend;
}

void PLGraphView::setTimelineView(PLTimelineHeaderView* header)
{
    m_timelineView = header;
}

void PLGraphView::setDrawProjectRange(bool draw)
{
    m_drawProjectRange = draw;
}

QWidget* PLGraphView::auxCornerView()
{
    return m_cornerView;
}

void PLGraphView::viewDidShow()
{
    m_isAuxAreaVisible = true;
    observeDocument();
    if (document())
        m_shownObservers.push_back(PLNotificationCenter::defaultCenter().observe(PLCurrentLibraryResourceDidChange,
            document(), [this](const PLNotification& n) { libraryResourceDidChange(n.userInfo); }));
}

void PLGraphView::viewDidHide()
{
    // This flag also stops a reload that is already queued: its timer still fires but finds the
    // area hidden and does nothing.
    m_isAuxAreaVisible = false;
    // Label style changes are observed again when the area shows: the heights are read afresh then.
    m_observers.clear();
    m_shownObservers.clear();
    PLGraphValuePopover::sharedPopover().hideValues();
}

// Merges a burst of changes into one reload. The first call queues a zero-length timer, and
// further calls return at once until the flag is cleared, so five changes in one event handler
// cost one reload.
void PLGraphView::scheduleReload()
{
    if (m_reloadScheduled)
        return;
    m_reloadScheduled = true;
    QTimer::singleShot(0, this, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired())
            return;
        m_reloadScheduled = false;
        // A request that comes due while the area is hidden is dropped, not kept for later.
        if (m_isAuxAreaVisible)
            reloadData();
    });
}

// Brings size, geometry and painting up to date with the configuration. The order matters: the row
// layout reads the view's size, slots are placed in the rows, and the selection path is built from
// the row rectangles.
void PLGraphView::reloadData()
{
    m_reloadScheduled = false;
    if (!m_config)
        return;
    // Taking the timeline's width keeps the graphs as wide as the columns they are drawn under.
    // Without a timeline the present width stays and only the height changes.
    const double width = m_timelineView ? m_timelineView->minViewSize().width() : minViewSize().width();
    setMinViewSize(QSizeF(width, m_config->summaryGraphAreaHeight()));
    checkViewSize();
    layoutRows();
    updateRectsAndLinePaths();
    updateSelectionPath();
    update();
    if (m_cornerView)
        m_cornerView->update();
}

void PLGraphView::layoutRows()
{
    // The larger of the two widths is used, so with a document width of 800 and a minimum of 1000
    // the rows are 1000 wide.
    if (m_config)
        m_layout.layoutRows(m_config->summaryGraphs(), 0, std::max(documentSize().width(), minViewSize().width()));
}

void PLGraphView::updateRectsAndLinePaths()
{
    if (!m_config || !m_timelineView)
        return;
    // Slots are laid out into existing rows, so a row count that no longer matches the number of
    // graphs requires a row pass first.
    if (m_layout.rows().size() != size_t(m_config->summaryGraphs().size()))
        layoutRows();
    m_layout.layoutSlots(m_config->summaryGraphs(), m_timelineView->timeline(),
        PLGraphLayoutSetup::make(m_timelineView->timeline(), *m_config, project(), m_drawProjectRange));
}

void PLGraphView::resizeEvent(QResizeEvent* event)
{
    PLContentClientView::resizeEvent(event);
    layoutRows();
    updateRectsAndLinePaths();
    updateSelectionPath();
}

// Both the hover cursor and the start of a drag ask this method, so they agree on where a row can
// be grabbed.
uint64_t PLGraphView::trackingGraphIndexForPoint(const QPointF& point) const
{
    return m_layout.trackingGraphIndexForPoint(point, documentSize().height());
}

uint64_t PLGraphView::rowUnderPoint(const QPointF& point) const
{
    return m_layout.rowUnderPoint(point, documentSize().height());
}

QRectF PLGraphView::rectOfRow(uint64_t index) const
{
    return m_layout.rectOfRow(index);
}

// Finds the graph by its address, not by its content, and uses its position in the configuration
// as the row index. Only the first series is consulted. The result is an empty rectangle for an
// unknown graph, a row without series or a slot past the end: with 12 slots, 11 is the last valid
// index.
QRectF PLGraphView::slotColumnRect(const PLSummaryGraph& graph, uint64_t slot) const
{
    if (!m_config)
        return {};
    const auto& graphs = m_config->summaryGraphs();
    for (qsizetype i = 0; i < graphs.size(); ++i) {
        if (graphs[i].get() != &graph)
            continue;
        const PLGraphRowLayout* row = m_layout.row(uint64_t(i));
        if (!row || row->series.empty() || slot >= row->series.front().slots.size())
            return {};
        return row->series.front().slots[slot].column;
    }
    return {};
}

PLIndexSet PLGraphView::selectedRows() const
{
    return m_legendView ? m_legendView->selectedRows() : PLIndexSet();
}

QRectF PLGraphView::selectedRect() const
{
    if (!m_legendView)
        return {};
    const QRectF rect = m_legendView->selectedRect();
    // The legend supplies the vertical position and height, while the width is this view's own.
    return QRectF(0, rect.y(), width(), rect.height());
}

std::vector<QRectF> PLGraphView::rowRects() const
{
    std::vector<QRectF> rects;
    for (const PLGraphRowLayout& row : m_layout.rows())
        rects.push_back(row.rowRect);
    return rects;
}

std::vector<int32_t> PLGraphView::rowTypes() const
{
    std::vector<int32_t> types;
    if (m_config)
        for (const auto& graph : m_config->summaryGraphs())
            types.push_back(graph ? graph->summaryGraphType() : -1);
    return types;
}

void PLGraphView::updateSelectionPath()
{
    // The path is made from the row rectangles, so the rows must match the configured graphs
    // before it is built.
    if (m_config && m_layout.rows().size() != size_t(m_config->summaryGraphs().size()))
        layoutRows();
    m_state.selectedRows = selectedRows();
    m_state.selectionPath = m_legendView
        ? PLGraphRenderer::selectionPathForRows(m_state.selectedRows, rowRects(), documentSize().width())
        : QPainterPath();
}

// The rectangle passed in is not needed, because updateSelectionPath reads the selection from the
// legend again.
void PLGraphView::legendViewSelectionChanged(const QRectF&)
{
    updateSelectionPath();
    update();
    if (m_cornerView)
        m_cornerView->update();
    // The background drawn by drawClipViewBackgroundInRect also depends on m_state, and updating
    // this widget alone does not repaint anything outside it.
    if (parentWidget())
        parentWidget()->update();
}

void PLGraphView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    // All three are required before the renderer is used; the white fill keeps the area from being
    // left unpainted.
    if (!m_config || !m_legendView || !m_timelineView) {
        painter.fillRect(rect, Qt::white);
        return;
    }
    PLGraphRenderer renderer(m_layout, m_timelineView->timeline());
    renderer.setSource(m_config, project(), m_drawProjectRange);
    if (context.target == PLDrawTarget::ExportImage) {
        // A picture for export shows no selection; the graphs on screen keep their own.
        auto state = m_state;
        state.selectedRows = PLIndexSet();
        state.selectionPath = QPainterPath();
        renderer.paint(painter, rect, documentSize().width(), state, context);
        return;
    }
    renderer.paint(painter, rect, documentSize().width(), m_state, context);
}

void PLGraphView::drawClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    if (!m_config || !m_legendView || !m_timelineView) {
        painter.fillRect(rect, Qt::white);
        return;
    }
    PLGraphRenderer renderer(m_layout, m_timelineView->timeline());
    renderer.setSource(m_config, project(), m_drawProjectRange);
    renderer.paintClipViewBackground(painter, rect, m_state, context);
}

void PLGraphView::drawCornerViewContent(QPainter& painter, const QRectF& bounds)
{
    if (!m_timelineView) {
        painter.fillRect(bounds, Qt::white);
        return;
    }
    PLGraphRenderer renderer(m_layout, m_timelineView->timeline());
    renderer.setSource(m_config, project(), m_drawProjectRange);
    renderer.paintCornerContent(painter, bounds, m_state, screenDrawContext());
}

// Hover and the value bubble.

void PLGraphView::forgetHover()
{
    // With column and row reset, the next move counts as a new cell. Otherwise mouseMovedTo would
    // return early when the pointer comes back to the same cell, and the bubble would stay hidden.
    m_trackedGraph = notFound;
    m_currentColumn = notFound;
    m_currentRow = notFound;
    m_currentTooltipRect = QRectF();
    PLGraphValuePopover::sharedPopover().hideValues();
}

// Works in stages: set the cursor for a resizable edge, find the column and row, narrow the cell's
// rectangle, choose the date, then show the bubble. The stages that find no cell hide the bubble
// and stop.
void PLGraphView::mouseMovedTo(const QPointF& p)
{
    PLGraphValuePopover& bubble = PLGraphValuePopover::sharedPopover();
    if (!visibleDocumentRect().contains(p) || !m_config || !m_timelineView) {
        bubble.hideValues();
        return;
    }
    m_trackedGraph = trackingGraphIndexForPoint(p);
    if (m_trackedGraph != notFound) {
        const auto graph = m_config->summaryGraphAtIndex(int64_t(m_trackedGraph));
        // A row above its minimum height can move both ways; one at its minimum can only grow.
        // With a minimum of 40, a height of 60 gives the two-way cursor and a height of 40 the up
        // arrow.
        setCursor(graph && graph->lineHeight() > graph->minimumLineHeight() ? Qt::SizeVerCursor : Qt::UpArrowCursor);
    } else {
        unsetCursor();
    }
    uint64_t c = m_timelineView->columnAtPoint(p);
    const uint64_t r = rowUnderPoint(p);
    if (r == notFound || m_config->summaryGraphs().isEmpty()) {
        bubble.hideValues();
        return;
    }
    // The limits are compared as x positions, not as column numbers, so a column cut by the edge
    // of the custom range answers only on the part inside it.
    if (m_config->useCustomTimelineRange()) {
        const double left = m_timelineView->posForDate(m_config->customTimelineStartDateForCurrentUnit());
        const double right = m_timelineView->posForDate(m_config->customTimelineFinishDateForCurrentUnit());
        if (p.x() < left || p.x() > right)
            c = notFound;
    }
    if (c == notFound) {
        bubble.hideValues();
        m_currentColumn = notFound;
        return;
    }
    // Moving within one cell leaves the bubble as it is instead of rebuilding it on each mouse
    // event.
    if (c == m_currentColumn && r == m_currentRow)
        return;
    m_currentColumn = c;
    m_currentRow = r;
    QRectF tip = m_timelineView->rectForColumn(c);
    const QRectF row = m_legendView ? m_legendView->rectOfRow(r) : rectOfRow(r);
    // Column gives the horizontal extent and row the vertical one, with the top lowered by 10 and
    // the bottom unchanged: a row at y 100 with height 60 gives 110 to 160.
    tip = QRectF(tip.x(), row.y() + 10, tip.width(), row.height() - 10);
    const auto graph = m_config->summaryGraphAtIndex(int64_t(r));
    if (!graph) {
        bubble.hideValues();
        return;
    }
    PLDateTime date = PLNoDate;
    // The minimum equals the bottom unit exactly when the graph's unit does not order below it.
    // Such graphs, and those that are not task summaries, use the column's date; a task summary
    // with a lower unit looks up the slot under the pointer instead.
    if (std::min(graph->summaryUnit(), m_config->bottomUnit()) == m_config->bottomUnit()
        || graph->summaryGraphType() != PLSummaryGraph::TaskSummary) {
        date = m_timelineView->dateForColumn(c);
        if (PLProject* owner = project()) {
            // A project start or finish falling inside the column trims the rectangle to the
            // project's part. For a cell from 200 to 240 and a start at 221, s is 220 and the
            // rectangle becomes 220 to 240. Positions outside the cell change nothing.
            const double s = m_timelineView->posForDate(owner->effectivStartDate()) - 1;
            const double f = m_timelineView->posForDate(owner->effectivFinishDate()) - 1;
            if (s > tip.left() && s < tip.right())
                tip.setLeft(s);
            if (f > tip.left() && f < tip.right())
                tip.setRight(f);
        }
    } else {
        const uint64_t slot = [&]() -> uint64_t {
            const PLGraphRowLayout* layout = m_layout.row(r);
            if (!layout || layout->series.empty())
                return notFound;
            const auto& series = layout->series.front();
            const uint64_t i = series.firstSlotReaching(p.x());
            // The search can return an index past the last slot, which is turned into notFound
            // here. The date then stays PLNoDate.
            return i < series.slots.size() ? i : notFound;
        }();
        if (slot != notFound && !graph->values().isEmpty() && graph->values().front())
            date = graph->values().front()->usageDetailAtIndex(slot).start;
    }
    m_currentTooltipRect = tip;
    bubble.showValuesOfSummaryGraph(graph, date, tip, this, c);
}

void PLGraphView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = documentPointFromWidget(event->position());
    if (isResizingRow()) {
        // The drag is measured in window coordinates, because the resize changes this view's own
        // geometry and could shift widget coordinates under a still pointer.
        moveRowResize(event->scenePosition().y());
        return;
    }
    mouseMovedTo(p);
}

void PLGraphView::enterEvent(QEnterEvent* event)
{
    PLContentClientView::enterEvent(event);
    forgetHover();
}

void PLGraphView::leaveEvent(QEvent* event)
{
    PLContentClientView::leaveEvent(event);
    // The pointer may leave the view in the middle of a resize, and the drag must go on
    // undisturbed.
    if (!isResizingRow())
        forgetHover();
}

void PLGraphView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return PLContentClientView::mousePressEvent(event);
    const QPointF p = documentPointFromWidget(event->position());
    const uint64_t band = trackingGraphIndexForPoint(p);
    // The resize edge takes precedence over selection, so grabbing an edge does not change the
    // selected rows. If no graph answers to the index, the press is treated as an ordinary click.
    if (band != notFound && beginRowResize(band, event->scenePosition().y()))
        return;
    if (m_legendView) {
        const uint64_t row = m_legendView->rowUnderPoint(p);
        if (row != notFound)
            m_legendView->selectRow(row, event->modifiers());
    }
}

void PLGraphView::mouseReleaseEvent(QMouseEvent* event)
{
    if (isResizingRow()) {
        endRowResize();
        return;
    }
    PLContentClientView::mouseReleaseEvent(event);
}

void PLGraphView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a double-click event in place of the second press. Passing it on lets a quick
    // second click select a row or start a resize like any other.
    mousePressEvent(event);
}

// Row resize.

double PLGraphView::rowResizeUpperBound(double otherRowsHeight) const
{
    PLScrollView* scroll = enclosingScrollView();
    // Without a scroll view the maximum is passed as 0, which rowResizeLimit treats as no limit.
    return rowResizeLimit(scroll ? scroll->maxAuxAreaHeight() : 0, otherRowsHeight);
}

double PLGraphView::rowResizeLimit(double maxAuxAreaHeight, double otherRowsHeight)
{
    // One bound wherever the drag starts (legend or graphs): the whole area up to the scroll view's maximum
    // auxiliary height less 17 points.
    if (maxAuxAreaHeight <= 0)
        return std::numeric_limits<double>::max();
    // For a maximum of 400 and other rows totalling 120, the dragged row may reach 400 - 17 - 120
    // = 263. If the other rows already use up the space the result is 0, and moveRowResize then
    // falls back to the row's minimum.
    return std::max(0.0, maxAuxAreaHeight - 17 - otherRowsHeight);
}

// Starts a drag and records the values that stay fixed during it. A call that returns true must be
// followed by endRowResize, which turns undo registration and notification back on for the graph.
bool PLGraphView::beginRowResize(uint64_t graphIndex, double windowY)
{
    const auto graph = m_config ? m_config->summaryGraphAtIndex(int64_t(graphIndex)) : nullptr;
    if (!graph)
        return false;
    // Each mouse move sets a new height; with both switched off, the whole drag can become one
    // undo step registered at its end.
    graph->setRegisterUndo(false);
    graph->setNotify(false);
    m_resizeGraph = graphIndex;
    m_resizeStartY = windowY;
    m_resizeStartHeight = graph->lineHeight();
    // The other rows keep their heights during the drag, so their sum is taken once: an area of
    // 300 with a row of 80 leaves 220.
    m_resizeOtherRows = m_config->summaryGraphAreaHeight() - m_resizeStartHeight;
    m_resizeUpperBound = rowResizeUpperBound(m_resizeOtherRows);
    return true;
}

void PLGraphView::moveRowResize(double windowY)
{
    const auto graph = m_config ? m_config->summaryGraphAtIndex(int64_t(m_resizeGraph)) : nullptr;
    if (!graph)
        return;
    const double minimum = graph->minimumLineHeight();
    // Qt's y grows downwards: dragging the edge up makes the row taller.
    const double candidate = m_resizeStartHeight + std::floor(m_resizeStartY - windowY);
    double height = candidate;
    if (candidate <= minimum) {
        height = minimum;
        setCursor(Qt::UpArrowCursor);
    } else if (candidate >= m_resizeUpperBound) {
        // The upper bound can lie below the minimum when the other rows fill the area; the minimum
        // wins then.
        height = std::max(minimum, m_resizeUpperBound);
        setCursor(Qt::SizeVerCursor);
    } else {
        setCursor(Qt::SizeVerCursor);
    }
    graph->setLineHeight(height);
    // The graph's notifications are off during the drag, so the views are resized directly from
    // here.
    setAreaHeight(m_resizeOtherRows + height);
}

void PLGraphView::endRowResize()
{
    // The graph has to be fetched before the index is reset on the next line.
    const auto graph = m_config ? m_config->summaryGraphAtIndex(int64_t(m_resizeGraph)) : nullptr;
    m_resizeGraph = notFound;
    m_trackedGraph = notFound;
    unsetCursor();
    if (!graph)
        return;
    // Restored before the check for an unchanged height, so a drag that ends where it began also
    // leaves the graph in its normal state.
    graph->setRegisterUndo(true);
    graph->setNotify(true);
    const double start = m_resizeStartHeight;
    // A click on the edge or a drag back to the old height leaves no undo step.
    if (graph->lineHeight() == start)
        return;
    if (PLUndoManager* undo = document() ? document()->undoManager() : nullptr) {
        // The undo step must not keep a removed graph alive; if the graph is gone, undoing does
        // nothing.
        std::weak_ptr<PLSummaryGraph> weak = graph;
        undo->registerUndo(graph.get(), [weak, start] {
            if (auto g = weak.lock())
                g->setLineHeight(start);
        });
        undo->setActionName(PLLocalizedString(
            QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionChangeSummaryGraphAreaHeight")));
    }
}

// Gives this view, the legend and the scroll view's auxiliary area the same height, so their rows
// stay level. In both views the size is set before the rows are laid out.
void PLGraphView::setAreaHeight(double height)
{
    setMinViewSize(QSizeF(minViewSize().width(), height));
    checkViewSize();
    layoutRows();
    updateRectsAndLinePaths();
    updateSelectionPath();
    update();
    if (m_legendView) {
        m_legendView->setMinViewSize(QSizeF(m_legendView->minViewSize().width(), height));
        m_legendView->checkViewSize();
        m_legendView->layoutRows();
        m_legendView->update();
    }
    // The scroll view's area is resized only while the configuration marks it as visible.
    if (m_config && m_config->summaryGraphAreaVisible())
        if (PLScrollView* scroll = enclosingScrollView())
            scroll->setAuxAreaHeight(height);
}

void PLGraphView::labelStyleDidChange()
{
    if (!m_config)
        return;
    const double height = m_config->summaryGraphAreaHeight();
    // If the new label style leaves the total height as it was, recomputing the slots is enough,
    // and the legend and scroll view are left alone.
    if (height == minViewSize().height()) {
        updateRectsAndLinePaths();
        update();
        return;
    }
    setAreaHeight(height);
}

void PLGraphView::libraryResourceDidChange(const QVariantMap& userInfo)
{
    if (!m_isAuxAreaVisible || !window() || !parentWidget() || !m_config)
        return;
    std::shared_ptr<PLResource> resource;
    if (PLProject* owner = project()) {
        const QVariant value = userInfo.value(QStringLiteral("PLResource"));
        // The resource comes by its GUID (text) or its unique ID (number).
        if (value.typeId() == QMetaType::QString)
            resource = owner->resourceWithGuid(value.toString());
        else if (value.isValid())
            resource = owner->resourceWithUID(value.toLongLong());
    }
    // With no project, no usable value or no match, the resource is null, and that null is still
    // passed on to the configuration.
    m_config->setCurrentAutoResource(resource);
    update();
    if (m_legendView)
        m_legendView->update();
}

// Drops.

PLGraphDropKind PLGraphView::dropKindOf(const QMimeData* data)
{
    if (!data)
        return PLGraphDropKind::None;
    // Resources are tested first, so data offering both formats counts as a resource drag.
    if (data->hasFormat(PLResourcePBoardType))
        return PLGraphDropKind::Resources;
    if (data->hasFormat(PLTaskPBoardType))
        return PLGraphDropKind::Tasks;
    return PLGraphDropKind::None;
}

QList<std::shared_ptr<PLEntry>> PLGraphView::draggedItems() const
{
    // The flag decides, not the list, so an empty test list also replaces the real items.
    if (m_useTestItems)
        return m_testItems;
    // The dragged entries come from the document controller; the mime data only tells which kind
    // of drop it is.
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    return controller ? controller->currentDraggedItems() : QList<std::shared_ptr<PLEntry>>();
}

void PLGraphView::setDropIndicator(const PLGraphDropTarget& target)
{
    // Compared before the state is overwritten, so a drag moving within the same target does not
    // repaint the graphs on each event.
    const bool changed = m_state.dragging != target.dragging || m_state.draggingRect != target.indicator;
    m_state.dragging = target.dragging;
    m_state.draggingRect = target.indicator;
    if (m_legendView) {
        QRectF legendRect = target.indicator;
        // A null rectangle means no indicator and is passed on unchanged; widening it to the
        // legend would turn it into a real one.
        if (!legendRect.isNull())
            legendRect = QRectF(0, legendRect.y(), m_legendView->width(), legendRect.height());
        m_legendView->setDropIndicator(target.dragging, legendRect);
    }
    if (changed) {
        update();
        if (m_cornerView)
            m_cornerView->update();
    }
}

// Finds the drop target under the point, shows its indicator and translates its action for Qt: a
// new graph is a copy, a changed one a link. Data of another kind leaves the default target, which
// clears the indicator.
Qt::DropAction PLGraphView::draggingAt(const QMimeData* data, const QPointF& point)
{
    const PLGraphDropKind kind = dropKindOf(data);
    PLGraphDropTarget target;
    if (kind != PLGraphDropKind::None && m_config) {
        layoutRows();
        std::vector<QRectF> rows = rowRects();
        const bool canAdd = m_legendView ? m_legendView->canAddMoreGraphs() : true;
        target = PLGraphDrop::targetAt(kind, point, rows, rowTypes(), canAdd,
            std::max(documentSize().height(), m_config->summaryGraphAreaHeight()), draggedItems(), project());
        if (!target.indicator.isNull())
            target.indicator = QRectF(0, target.indicator.y(), documentSize().width(), target.indicator.height());
    }
    setDropIndicator(target);
    switch (target.action) {
    case PLGraphDropTarget::Action::Insert:
        return Qt::CopyAction;
    case PLGraphDropTarget::Action::Retarget:
        return Qt::LinkAction;
    case PLGraphDropTarget::Action::None:
        break;
    }
    return Qt::IgnoreAction;
}

bool PLGraphView::concludeDropAt(const QMimeData* data, const QPointF& point, bool copyOnly)
{
    const PLGraphDropKind kind = dropKindOf(data);
    if (kind == PLGraphDropKind::None || !m_config)
        return false;
    layoutRows();
    const bool canAdd = m_legendView ? m_legendView->canAddMoreGraphs() : true;
    const QList<std::shared_ptr<PLEntry>> items = draggedItems();
    // The target is worked out afresh from the drop point and a new row layout, not taken from the
    // indicator of the last move. It is held locally, so draggingEnded can clear the indicator
    // before the drop changes the graphs.
    const PLGraphDropTarget target = PLGraphDrop::targetAt(kind, point, rowRects(), rowTypes(), canAdd,
        std::max(documentSize().height(), m_config->summaryGraphAreaHeight()), items, project());
    draggingEnded();
    return PLGraphDrop::perform(target, kind, *m_config, items, project(), copyOnly) > 0;
}

void PLGraphView::draggingEnded()
{
    setDropIndicator({});
    update();
    if (m_cornerView)
        m_cornerView->update();
    if (m_legendView)
        m_legendView->update();
}

void PLGraphView::dragEnterEvent(QDragEnterEvent* event)
{
    const Qt::DropAction action = draggingAt(event->mimeData(), documentPointFromWidget(event->position()));
    // Only foreign data is refused here: Qt sends no move events to a widget that ignored the
    // enter event.
    if (action == Qt::IgnoreAction && dropKindOf(event->mimeData()) == PLGraphDropKind::None) {
        event->ignore();
        return;
    }
    // Accepted even where nothing drops yet: the rows under a moving drag decide.
    event->setDropAction(action == Qt::IgnoreAction ? Qt::CopyAction : action);
    event->accept();
    if (action == Qt::IgnoreAction)
        event->setDropAction(Qt::IgnoreAction);
}

void PLGraphView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action = draggingAt(event->mimeData(), documentPointFromWidget(event->position()));
    // A source that offers copy or move is accepted even if the wanted action is missing. When a
    // retarget asks for a link and the source allows only copy, the test passes and the proposed
    // action is used below.
    if (action == Qt::IgnoreAction || !(event->possibleActions() & (action | Qt::CopyAction | Qt::MoveAction))) {
        event->ignore();
        return;
    }
    event->setDropAction(event->possibleActions() & action ? action : event->proposedAction());
    event->accept();
}

void PLGraphView::dragLeaveEvent(QDragLeaveEvent* event)
{
    draggingEnded();
    event->accept();
}

void PLGraphView::dropEvent(QDropEvent* event)
{
    // The possible actions are a set of flags, so this holds only when copy is the sole one
    // offered; copy together with move gives false.
    const bool copyOnly = event->possibleActions() == Qt::CopyAction;
    if (concludeDropAt(event->mimeData(), documentPointFromWidget(event->position()), copyOnly))
        event->acceptProposedAction();
    else
        event->ignore();
}
