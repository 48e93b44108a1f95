/*
 * Keeps the selection of summary graphs and turns mouse, keyboard, menu and drop input into
 * changes to the display configuration. Row rectangles come from a layout pass over the
 * configuration's graphs, and hit testing, painting and the selection outline read that same
 * layout, so it must be renewed after rows change. Each selection change ends in selectionMoved,
 * which refreshes the paint state before telling the graph view, the handler and the content view.
 * Row resizing and drops are handed to the graph view, and without one the legend ignores drops
 * and starts no resize.
 */
#include "views/gantt/ui/PLLegendView.h"

#include "grid/ui/PLScrollView.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/ui/PLGraphView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

namespace {

const QString kStrings = QStringLiteral("LocalizableStrings");

} // namespace

PLLegendView::PLLegendView(PLDocumentInterface* document, PLTimelineClientDisplayConfig* config, QWidget* parent)
    : PLContentClientView(document, parent)
    , m_config(config)
{
    // Focus on click lets the key handler receive Select All and Delete, and mouse tracking
    // delivers moves without a pressed button, which the resize cursor depends on.
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    if (m_config)
        setMinViewSize(QSizeF(0, m_config->summaryGraphAreaHeight()));
    buildMenu();
    // The base constructor has already taken the document, but a virtual call made there would not
    // reach this class's setDocument, so observing starts here.
    observeDocument();
}

PLLegendView::~PLLegendView()
{
    // The menu is created without a parent, so no widget deletes it and the view has to.
    delete m_popupMenu;
}

void PLLegendView::setDocument(PLDocumentInterface* document)
{
    PLContentClientView::setDocument(document);
    observeDocument();
}

void PLLegendView::observeDocument()
{
    // Clearing first leaves the list with tokens for the current document only; with no document
    // it stays empty.
    m_observers.clear();
    if (!document())
        return;
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    // Both notifications lead to the same handler, since a change of title style can alter the
    // area's height just as a graph's own height can.
    const auto heightChanged = [this](const PLNotification&) { summaryGraphHeightDidChange(); };
    m_observers.push_back(center.observe(PLSummaryTitleStyleDidChanged, document(), heightChanged));
    m_observers.push_back(center.observe(PLSummaryGraphHeightDidChange, document(), heightChanged));
}

void PLLegendView::buildMenu()
{
    m_popupMenu = new QMenu();
    const auto add = [this](const QString& key, Command command) {
        QAction* action = m_popupMenu->addAction(PLLocalizedString(kStrings, key));
        // The command travels in the action's data so that validateMenu can ask about each entry
        // without a second table of actions.
        action->setData(int(command));
        QObject::connect(action, &QAction::triggered, this, [this, command] { performLegendCommand(command); });
    };
    add(QStringLiteral("PLAddSummaryGraph"), Command::AddTaskSummaryGraph);
    add(QStringLiteral("PLAddResourceUsageGraph"), Command::AddResourceSummaryGraph);
    m_popupMenu->addSeparator();
    add(QStringLiteral("PLMoveUpGraph"), Command::MoveUp);
    add(QStringLiteral("PLMoveDownGraph"), Command::MoveDown);
    add(QStringLiteral("PLEditSummaryGraph"), Command::Edit);
    add(QStringLiteral("PLDeleteGraph"), Command::Delete);
    QObject::connect(m_popupMenu, &QMenu::aboutToShow, this, [this] { validateMenu(); });
}

void PLLegendView::validateMenu()
{
    for (QAction* action : m_popupMenu->actions())
        if (!action->isSeparator())
            action->setEnabled(validateLegendCommand(Command(action->data().toInt())));
}

void PLLegendView::layoutRows()
{
    // Rows span at least the widget, even when the document is narrower: a 150 wide document in a
    // 200 wide view gives 200. Without a configuration the previous rows stay.
    if (m_config)
        m_layout.layoutRows(m_config->summaryGraphs(), 0, std::max(documentSize().width(), double(width())));
    m_state.selectedRows = m_selected;
    // The outline is built from row rectangles, so it has to be recomputed after the layout and
    // not before.
    m_state.selectionPath = PLLegendRenderer::selectionPath(m_selected, rowRects());
}

void PLLegendView::resizeEvent(QResizeEvent* event)
{
    PLContentClientView::resizeEvent(event);
    layoutRows();
}

void PLLegendView::reloadData()
{
    if (!m_config)
        return;
    setMinViewSize(QSizeF(minViewSize().width(), m_config->summaryGraphAreaHeight()));
    checkViewSize();
    const uint64_t count = uint64_t(m_config->summaryGraphs().size());
    // A selection may outlive the graphs it points to. With 3 graphs left, {1, 4} becomes {1},
    // while {4} would become empty and falls back to the last row, 2. With no graphs nothing is
    // selected.
    if (!m_selected.isEmpty()) {
        if (count == 0) {
            m_selected.clear();
        } else {
            m_selected.removeRange(count, UINT64_MAX - count);
            if (m_selected.isEmpty())
                m_selected.add(count - 1);
        }
    }
    layoutRows();
    update();
}

void PLLegendView::animationDidEnd()
{
    // Only an addition started by addGraphOfType continues here; the end of any other animation
    // changes nothing. The flag is cleared before the selection moves, so one addition opens its
    // properties once.
    if (!m_didAddSummaryGraph)
        return;
    m_didAddSummaryGraph = false;
    const QRectF old = selectedRect();
    m_selected = PLIndexSet(m_newSummaryGraphIndex);
    selectionMoved(old);
    openPropertiesOfRow(m_newSummaryGraphIndex);
}

bool PLLegendView::willChangeActiveView(PLContentClientView*)
{
    // The selection is dropped whichever view becomes active, and the change is always allowed.
    unselectAll();
    return true;
}

uint64_t PLLegendView::rowUnderPoint(const QPointF& point) const
{
    // The larger of the two heights is used because the document can be lower than the minimum the
    // configuration asks for; trackingGraphIndexForPoint passes the same value so both agree on
    // positions.
    return m_layout.rowUnderPoint(point, std::max(documentSize().height(), minViewSize().height()));
}

uint64_t PLLegendView::trackingGraphIndexForPoint(const QPointF& point) const
{
    return m_layout.trackingGraphIndexForPoint(point, std::max(documentSize().height(), minViewSize().height()));
}

QRectF PLLegendView::rectOfRow(uint64_t index) const
{
    return m_layout.rectOfRow(index);
}

std::vector<QRectF> PLLegendView::rowRects() const
{
    std::vector<QRectF> rects;
    for (const PLGraphRowLayout& row : m_layout.rows())
        rects.push_back(row.rowRect);
    return rects;
}

// Selection.

QRectF PLLegendView::selectedRect() const
{
    if (m_selected.isEmpty())
        return {};
    const QRectF first = rectOfRow(m_selected.firstIndex());
    const QRectF last = rectOfRow(m_selected.lastIndex());
    // The strip reaches one point above the first row and one below a single row, or two below the
    // last of several. A single row from y 10 to 40 gives 9 to 41, a height of 32. Rows in between
    // are covered even when they are not selected.
    const double bottom = m_selected.count() == 1 ? first.bottom() + 1 : last.bottom() + 2;
    return QRectF(first.x(), first.y() - 1, first.width(), bottom - (first.y() - 1));
}

void PLLegendView::selectRow(uint64_t row, Qt::KeyboardModifiers modifiers)
{
    if (!m_config || row >= uint64_t(m_config->summaryGraphs().size()))
        return;
    // The old strip must be taken before the selection changes, because selectedRect reads the
    // current selection.
    const QRectF old = selectedRect();
    if (m_selected.isEmpty()) {
        m_selected.add(row);
    } else if (modifiers & Qt::ShiftModifier) {
        // The range runs between the lowest selected row and the clicked one, in either direction,
        // and adds to what is selected. With {2} and a click on 5, from is 2 and the length 4,
        // giving rows 2 to 5; with {2, 4} and a click on 0, rows 0 to 2 join and 4 stays.
        const uint64_t first = m_selected.firstIndex();
        const uint64_t from = std::min(first, row);
        m_selected.addRange(from, std::max(first, row) - from + 1);
    } else if (modifiers & Qt::ControlModifier) {
        // Command toggles the row.
        if (m_selected.contains(row))
            m_selected.remove(row);
        else
            m_selected.add(row);
    } else {
        m_selected = PLIndexSet(row);
    }
    selectionMoved(old);
}

void PLLegendView::selectAll()
{
    const QRectF old = selectedRect();
    m_selected.clear();
    if (m_config && !m_config->summaryGraphs().isEmpty())
        m_selected.addRange(0, uint64_t(m_config->summaryGraphs().size()));
    selectionMoved(old);
}

void PLLegendView::unselectAll()
{
    // An empty selection returns early, so listeners are not told of a change that did not happen.
    if (m_selected.isEmpty())
        return;
    const QRectF old = selectedRect();
    m_selected.clear();
    selectionMoved(old);
}

void PLLegendView::selectionMoved(const QRectF& oldSelectedRect)
{
    // The state and outline are updated before anyone is told, so a listener that reads them back
    // sees the new selection.
    m_state.selectedRows = m_selected;
    m_state.selectionPath = PLLegendRenderer::selectionPath(m_selected, rowRects());
    update();
    if (m_graphView)
        m_graphView->legendViewSelectionChanged(oldSelectedRect);
    if (selectionDidChangeHandler)
        selectionDidChangeHandler();
    if (contentView())
        contentView()->selectionDidChange(this);
}

// Commands.

bool PLLegendView::canAddMoreGraphs() const
{
    // A handler, when set, replaces the calculation below entirely, even without a configuration.
    if (canAddMoreGraphsHandler)
        return canAddMoreGraphsHandler();
    if (!m_config)
        return false;
    const PLScrollView* scroll = enclosingScrollView();
    const double height = scroll && scroll->contentClipView() ? double(scroll->contentClipView()->height()) : 0;
    // A clip view 220 high allows floor(4.4), so 4 graphs: a fourth can still be added to three,
    // but not a fifth to four. Without a scroll view the height is 0 and nothing can be added.
    return double(m_config->summaryGraphs().size()) < std::floor(height / 50);
}

bool PLLegendView::validateLegendCommand(Command command) const
{
    switch (command) {
    case Command::MoveUp:
    case Command::MoveDown:
    case Command::Edit:
        // A single selected row is enough here, even at the top or bottom; moveUpGraph and
        // moveDownGraph themselves do nothing at the ends.
        return m_selected.count() == 1;
    case Command::Delete:
        return !m_selected.isEmpty();
    case Command::AddTaskSummaryGraph:
    case Command::AddResourceSummaryGraph:
        // Adding stays enabled when the area is full; addGraphOfType then beeps and leaves the
        // configuration alone.
        return true;
    }
    return true;
}

void PLLegendView::performLegendCommand(Command command)
{
    switch (command) {
    case Command::AddTaskSummaryGraph:
        return addTaskSummaryGraph();
    case Command::AddResourceSummaryGraph:
        return addResourceSummaryGraph();
    case Command::MoveUp:
        return moveUpGraph();
    case Command::MoveDown:
        return moveDownGraph();
    case Command::Edit:
        return editGraph();
    case Command::Delete:
        return deleteGraph();
    }
}

void PLLegendView::addGraphOfType(int32_t type)
{
    if (!m_config)
        return;
    if (!canAddMoreGraphs()) {
        QApplication::beep();
        return;
    }
    // The flag and index are stored before the configuration changes, so they are ready for
    // animationDidEnd however soon it is called. The index is the old count, so with 3 graphs the
    // new one is appended at 3.
    m_didAddSummaryGraph = true;
    m_newSummaryGraphIndex = uint64_t(m_config->summaryGraphs().size());
    m_config->addSummaryGraphOfType(type, int64_t(m_newSummaryGraphIndex));
}

void PLLegendView::addTaskSummaryGraph()
{
    addGraphOfType(PLSummaryGraph::TaskSummary);
}

void PLLegendView::addResourceSummaryGraph()
{
    addGraphOfType(PLSummaryGraph::ResourceUsage);
}

void PLLegendView::moveUpGraph()
{
    if (!m_config || m_selected.isEmpty())
        return;
    const uint64_t row = m_selected.firstIndex();
    if (row == 0)
        return;
    m_config->moveSummaryGraphAtIndex(int64_t(row), int64_t(row - 1));
    // The rows are laid out in their new order before the strip and outline are computed, as
    // graphs of different heights shift each other's rectangles. The selection then follows the
    // moved graph to its new index.
    reloadData();
    const QRectF old = selectedRect();
    m_selected = PLIndexSet(row - 1);
    selectionMoved(old);
}

void PLLegendView::moveDownGraph()
{
    if (!m_config || m_selected.isEmpty())
        return;
    const uint64_t row = m_selected.firstIndex();
    // Compared as row + 1 to avoid subtracting from an unsigned count, which would wrap around
    // when there are no graphs.
    if (row + 1 >= uint64_t(m_config->summaryGraphs().size()))
        return;
    m_config->moveSummaryGraphAtIndex(int64_t(row), int64_t(row + 1));
    reloadData();
    const QRectF old = selectedRect();
    m_selected = PLIndexSet(row + 1);
    selectionMoved(old);
}

void PLLegendView::editGraph()
{
    if (!m_selected.isEmpty())
        openPropertiesOfRow(m_selected.firstIndex());
}

void PLLegendView::openPropertiesOfRow(uint64_t row)
{
    const auto graph = m_config ? m_config->summaryGraphAtIndex(int64_t(row)) : nullptr;
    // Rows are laid out in document coordinates, while the popover is placed on the widget, so the
    // scroll origin is taken off. Without a handler nothing opens.
    if (graph && openGraphProperties)
        openGraphProperties(graph, rectOfRow(row).translated(-documentOrigin()), this);
}

void PLLegendView::deleteGraph()
{
    if (!m_config || m_selected.isEmpty())
        return;
    // A copy of the indexes is walked, so changes to the selection during the removals cannot
    // disturb the loop.
    const QList<uint64_t> rows = m_selected.indexes();
    {
        const PLQuietScope quiet(*m_config, m_config->registerUndo(), false);
        // Going from the highest index down keeps the remaining ones valid: for {1, 3}, removing 1
        // first would move graph 3 to index 2.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (*it < uint64_t(m_config->summaryGraphs().size()))
                m_config->removeSummaryGraphAtIndex(int64_t(*it));
    }
    // One notification for the whole deletion.
    if (document())
        document()->postNotification(PLNumberOfSummaryGraphsDidChange);
}

void PLLegendView::summaryGraphHeightDidChange()
{
    if (!m_config)
        return;
    const double height = m_config->summaryGraphAreaHeight();
    // At an unchanged height only the look can differ, so a repaint is enough and the layout is
    // kept.
    if (height == minViewSize().height()) {
        update();
        return;
    }
    // The graph view sets the height for both halves of the area, which keeps their rows level;
    // alone, the legend resizes itself.
    if (m_graphView) {
        m_graphView->setAreaHeight(height);
    } else {
        setMinViewSize(QSizeF(minViewSize().width(), height));
        checkViewSize();
        layoutRows();
        update();
    }
}

void PLLegendView::setDropIndicator(bool dragging, const QRectF& rect)
{
    // Drag moves can repeat the same target many times, and unchanged values cause no repaint.
    if (m_state.dragging == dragging && m_state.draggingRect == rect)
        return;
    m_state.dragging = dragging;
    m_state.draggingRect = rect;
    update();
}

void PLLegendView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    m_state.selectedRows = m_selected;
    // A picture for export shows no selection; the legend on screen keeps its own.
    auto state = m_state;
    if (context.target == PLDrawTarget::ExportImage)
        state.selectedRows = PLIndexSet();
    PLLegendRenderer::paint(painter, rect, QRectF(QPointF(0, 0), documentSize()), m_config,
        document() ? document()->project() : nullptr, rowRects(), state, context);
}

// Mouse and keys.

void PLLegendView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return PLContentClientView::mousePressEvent(event);
    const QPointF p = documentPointFromWidget(event->position());
    const uint64_t band = trackingGraphIndexForPoint(p);
    // The resize band is tested before the row, because a press on the top edge would otherwise
    // select. If the graph view declines, the press goes on to select the row. Window coordinates
    // are passed since the view may change size under the pointer during the drag.
    if (band != notFound && m_graphView && m_graphView->beginRowResize(band, event->scenePosition().y()))
        return;
    const uint64_t row = rowUnderPoint(p);
    if (row == notFound)
        return;
    setFocus(Qt::MouseFocusReason);
    selectRow(row, event->modifiers());
}

void PLLegendView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_graphView && m_graphView->isResizingRow()) {
        m_graphView->moveRowResize(event->scenePosition().y());
        return;
    }
    const QPointF p = documentPointFromWidget(event->position());
    const uint64_t band = trackingGraphIndexForPoint(p);
    const auto graph = band != notFound && m_config ? m_config->summaryGraphAtIndex(int64_t(band)) : nullptr;
    // At its minimum height a row can only grow, so the cursor points up; above it, both
    // directions are shown.
    if (!graph)
        unsetCursor();
    else
        setCursor(graph->lineHeight() > graph->minimumLineHeight() ? Qt::SizeVerCursor : Qt::UpArrowCursor);
}

void PLLegendView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_graphView && m_graphView->isResizingRow()) {
        m_graphView->endRowResize();
        return;
    }
    PLContentClientView::mouseReleaseEvent(event);
}

void PLLegendView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF p = documentPointFromWidget(event->position());
    const uint64_t row = rowUnderPoint(p);
    if (row != notFound) {
        // The modifiers are ignored, so the row whose properties open is the only one selected.
        selectRow(row, Qt::NoModifier);
        openPropertiesOfRow(row);
        return;
    }
    // With no rows the rectangle is null and its bottom 0, so a double click anywhere in an empty
    // legend adds a task graph.
    const QRectF last = m_layout.rows().empty() ? QRectF() : m_layout.rows().back().rowRect;
    if (p.y() >= last.bottom())
        addTaskSummaryGraph();
}

void PLLegendView::leaveEvent(QEvent* event)
{
    PLContentClientView::leaveEvent(event);
    unsetCursor();
}

void PLLegendView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        deleteGraph();
        return;
    }
    PLContentClientView::keyPressEvent(event);
}

void PLLegendView::contextMenuEvent(QContextMenuEvent* event)
{
    validateMenu();
    // The popup call returns at once; the chosen command arrives later through its action's
    // triggered signal.
    m_popupMenu->popup(event->globalPos());
}

// Drops: the graph view's rules, at the same y.

void PLLegendView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the kind of data is judged on entry; whether a position can take it is decided on each
    // move.
    if (!m_graphView || PLGraphView::dropKindOf(event->mimeData()) == PLGraphDropKind::None) {
        event->ignore();
        return;
    }
    event->accept();
}

void PLLegendView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_graphView) {
        event->ignore();
        return;
    }
    const QPointF p = documentPointFromWidget(event->position());
    // The point keeps its y but gets x 0, so the result depends on the row and not on where the
    // pointer is across the legend.
    const Qt::DropAction action = m_graphView->draggingAt(event->mimeData(), QPointF(0, p.y()));
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // If the source does not offer the wanted action, the proposed one is kept, so the event never
    // names an action the source cannot carry out.
    event->setDropAction(event->possibleActions() & action ? action : event->proposedAction());
    event->accept();
}

void PLLegendView::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (m_graphView)
        m_graphView->draggingEnded();
    event->accept();
}

void PLLegendView::dropEvent(QDropEvent* event)
{
    if (!m_graphView) {
        event->ignore();
        return;
    }
    const QPointF p = documentPointFromWidget(event->position());
    // The comparison is for equality, so copy together with move does not count as copy only.
    if (m_graphView->concludeDropAt(event->mimeData(), QPointF(0, p.y()), event->possibleActions() == Qt::CopyAction))
        event->acceptProposedAction();
    else
        event->ignore();
}
