#pragma once

#include "grid/ui/PLScrollView.h"
#include "grid/ui/PLTableViewPartner.h"
#include "platform/PLCommandId.h"
#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLContentClientView.h"
#include "views/gantt/PLBarEditing.h"
#include "views/gantt/PLGanttChartLayout.h"
#include "views/gantt/PLGanttChartRenderer.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"
#include "views/sheets/ui/PLTaskFileCommands.h"

#include <QHash>
#include <QPainterPath>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class PLGanttViewDisplayConfig;
class PLGridView;
class PLMiniToolbarButton;
class PLProject;
class PLStyleManager;
class QMenu;
class QMimeData;
class PLResource;
class QTimer;

/// The rows of the sheet beside a chart, read straight from its row records: the row's task, style, top
/// (the sheet's prefix sums) and height, and the row of a task from a map filled while the sheet reloads.
class PLSheetRowSource : public PLGanttRowSource
{
public:
    void setSheet(const PLGridView* sheet) { m_sheet = sheet; }
    const PLGridView* sheet() const { return m_sheet; }
    /// Forgets the rows of a task map (a reload begins).
    void clearTaskRows() { m_taskRows.clear(); }
    void reserveTaskRows(uint64_t count) { m_taskRows.reserve(qsizetype(std::min<uint64_t>(count, 1u << 24))); }
    /// The sheet built the row of an entry.
    void noteRow(const PLEntry* entry, uint64_t row);

    uint64_t rowCount() const override;
    PLTask* taskAtRow(uint64_t row) const override;
    PLBarStyle* barStyleAtRow(uint64_t row) const override;
    double rowOriginY(uint64_t row) const override;
    double rowHeight(uint64_t row) const override;
    uint64_t rowAtY(double y) const override;
    uint64_t rowForTask(const PLTask* task) const override;

private:
    const PLGridView* m_sheet = nullptr;
    QHash<const PLTask*, uint64_t> m_taskRows;
};

/// The Gantt chart: the right half of the Gantt views, paired row for row with the task sheet on the left.
/// The sheet owns the rows and drives the chart through the partner protocol; the chart owns the time axis
/// (its timescale header) and lays out, lazily, the bars of the rows it shows. It follows its document's
/// configuration, calendar, link, project and locale notifications, coalesced into one update per turn of
/// the event loop, and fills the mini toolbar with the timescale's zoom and range buttons.
class PLBarView : public PLContentClientView,
                  public PLScrollViewDocumentView,
                  public PLTableViewPartner,
                  public PLTimelineParentView
{
public:
    /// Unscaled header height until the header reports its own.
    static constexpr double DefaultHeaderHeight = 54;

    explicit PLBarView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLBarView() override;

    // Wiring.
    void setDocument(PLDocumentInterface* document) override;
    /// The sheet beside the chart (not owned); it should also answer PLPartnerTable.
    void setTableView(PLGridView* sheet);
    PLGridView* tableView() const;
    PLTimelineHeaderView* timelineView() override { return m_timelineView.data(); }
    /// The timescale header, which the scroll view places above the chart.
    QWidget* plHeaderView() const override { return m_timelineView.data(); }
    QWidget* plCornerView() const override { return nullptr; }
    QWidget* indikatorView() const override { return nullptr; }
    PLGanttViewDisplayConfig* displayConfig() const { return m_displayConfig; }
    /// Takes the configuration's critical-task and dates-with-time flags and its scale; the header is not told.
    void setDisplayConfig(PLGanttViewDisplayConfig* config);
    PLStyleManager* styleManager() const;
    void setToolbarView(PLMiniToolbarView* toolbarView) override;
    /// The custom-range toggle of the mini toolbar; null before a toolbar is set.
    PLMiniToolbarButton* customTimelineRangeButton() const { return m_customTimelineRangeButton; }
    /// Asked when the scroll view should lay out its parts again (header height, zoom).
    std::function<void()> tileScrollView;

    // Life cycle.
    void viewWillHide() override;
    void willShowPrintPreview() override;
    void currentThemeDidChange() override;
    QWidget* viewForPopover() const override { return const_cast<PLBarView*>(this); }
    QRectF rectForPopover() const override { return m_rectForPopover; }

    // Selection, answered by the sheet.
    PLEntry* entryAtIndex(uint64_t index) const override;
    uint64_t numberOfEntries() const override;
    PLIndexSet selectedRows() const override;
    PLIndexSet selectedCols() const override;
    PLIndexSet selectedCells() const override;
    PLIndexSet selectedEntries() const override;
    PLIndexSet selectedTasks() const override;
    void selectEntry() override;
    void selectPriorEntry() override;
    void selectNextEntry() override;

    // The partner protocol.
    void setScaleFactor(double scaleFactor) override;
    double scaleFactor() const override { return PLContentClientView::scaleFactor(); }
    double headerHeight() const override { return m_headerHeight; }
    double scaledHeaderHeight() const override { return m_scaledHeaderHeight; }
    double scaledDefaultRowHeightForRowHeight(double rowHeight) override;
    void scrollEntryAtRowIntoView(uint64_t row) override;
    int64_t focusedRow() const override { return 0; }
    void tableRowHeightWillChange(PLRowInfo&, uint64_t) override { }
    double scaledRowHeightForRowHeight(double rowHeight, uint64_t rowIndex) override;
    void tableRowHeightDidChange(uint64_t scaledHeight, uint64_t rowIndex) override;
    void tableRowHeightChangedFromHeight(
        uint64_t fromHeight, uint64_t toHeight, double amount, uint64_t rowIndex) override;
    void tableViewSelectionMovedFromRect(const QRectF& fromRect, const QRectF& toRect) override;
    void updateSelectionPath() override;
    bool needsSelectionPathUpdate() const override { return true; }
    void tableViewWillReloadDataWithCount(uint64_t count) override;
    void tableViewDidReloadData() override;
    void tableDidProcessRowData(PLRowInfo& rowInfo, uint64_t rowIndex) override;
    void tableViewDidUnselectAll() override { }
    void tableViewDraggingRectChanged(const QRectF& rect) override;

    // The timescale header's calls.
    void timescaleDidChange() override;
    void timelineHeightDidChange() override;
    void scrollTimelineToX(double x) override;

    /// Scrolls the bar of the row's task into view horizontally when it is not wholly visible; an empty row
    /// does nothing.
    void scrollEntryWithRowIntoView(uint64_t row);
    /// The entry menu for a click at a document point: selects the row's first cell unless the row is
    /// selected; null below the last row.
    QMenu* menuForPoint(const QPointF& point);

    // Drawing.
    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    /// What an image export captures: the timescale's width and the sheet's height.
    QRectF contentBounds() const override;
    const PLGanttChartLayout& chartLayout() const { return m_layout; }
    PLGanttChartLayout& chartLayout() { return m_layout; }
    const PLGanttChartRenderer& renderer() const { return m_renderer; }
    const QPainterPath& selectionPath() const { return m_state.selectionPath; }
    QRectF draggingRect() const { return m_state.draggingRect; }
    bool hideSelection() const { return m_state.hideSelection; }
    void setHideSelection(bool hide);

    bool indicateCriticalTasks() const { return m_indicateCriticalTasks; }
    bool showDateWithTime() const { return m_showDateWithTime; }
    double maxLeftBarTextWidth() const { return m_maxLeftBarTextWidth; }
    void setMaxLeftBarTextWidth(double width) { m_maxLeftBarTextWidth = width; }
    double maxBarX() const { return m_maxBarX; }
    void setMaxBarX(double x) { m_maxBarX = x; }

    /// Runs the notifications of this turn of the event loop now (tests).
    void flushPendingNotifications();

    // Editing bars with the mouse (PLBarViewEditing.cpp). A press on a bar starts a press/drag state machine:
    // a press on the move-or-link zone first decides by the pointer's travel, then a bar drag edits the task's
    // temporary state (PLBarDrag) and a link drag draws the rubber band; the release commits one undoable
    // change, Escape or anything that takes the drag's ground away gives up and leaves the model untouched.

    enum class MouseDragStage { None, Deciding, Bar, Link };
    MouseDragStage mouseDragStage() const { return m_mouse.stage; }
    const PLBarDrag& barDrag() const { return m_mouse.bar; }
    /// The target a link drag points at now; null for none.
    PLTask* linkTarget() const { return m_mouse.target; }
    /// Gives up the drag under way as Escape does.
    void cancelCurrentTracking();
    /// The row whose bar the pointer is over; PLNotFound for none.
    uint64_t hoveredRow() const { return m_hoverRow; }
    PLBarCursor barCursor() const { return m_barCursor; }
    const PLLink* highlightLink() const { return m_state.highlightedLink; }
    /// The work of the link-hover timer: highlights the link under the point, if any.
    void highlightLinkAtPoint(const QPointF& point);
    /// The document rectangle the last drag step asked to repaint.
    QRectF lastDragDirtyRect() const { return m_lastDragDirty; }

    // The information popovers of bars and links and the link editor (PLBarViewEditing.cpp). The pointer's
    // rest decides when they show; tests call these directly.

    /// The anchor of the task information popover for a row: the bar's rectangle in widget coordinates; null
    /// for a row without a bar.
    QRectF taskInfoRectForRow(uint64_t row);
    /// Hands the task of the row with its bar's rectangle to the task information popover.
    void showTaskInfoForRow(uint64_t row);
    /// Tells the task information popover that the pointer left the bars of this chart.
    void hideTaskInfo();
    /// Shows the link information popover at a document point (null link: hides it when it is this chart's).
    void showLinkInfo(PLLink* link, const QPointF& point);
    /// Opens the link editor for the link under the document point; false when there is none.
    bool editLinkAtPoint(const QPointF& point);

    // Entry commands and resource drops (PLBarViewCommands.cpp). The chart keeps no selection: commands act
    // on the sheet's selected rows and go to the sheet, the project or the window.

    /// The sheet's answer and the command's own row condition; false without a sheet.
    bool validateCommand(PLCommandId command, QObject* sender = nullptr) const override;
    /// The same for an item that names its command by its stored spelling.
    bool validateSelector(const QString& selector, QObject* sender) const;
    /// Carries out an entry command whose condition holds; answers whether it acted.
    bool performCommand(PLCommandId command, QObject* sender = nullptr);
    /// The drop a resource drag at the document point would make: the row's highlight and copy, or none.
    Qt::DropAction draggingResourcesAt(const QPointF& point, const QMimeData* data);
    /// Drops the dragged resources on the row at the point; option adds them to the task's assignments.
    bool performResourceDropAt(const QPointF& point, const QMimeData* data, bool option);
    /// Ends a resource drag: no highlight, the sheet's insertion mark gone.
    void endResourceDrag();
    /// The resources a drag carries (the document controller's dragged items); tests may set their own.
    std::function<QList<std::shared_ptr<PLResource>>()> draggedResources;
    /// Stand in for the file panels and alerts of the attachment commands (tests set them).
    PLTaskFileCommands::Ask askForFile;
    std::function<void(const QString& message)> showAlert;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    /// A scroll closes the task information popover at once.
    void documentOriginDidMove(const QPointF& delta) override;

private:
    void observe();
    void adoptCurrentConfig();
    void copyHeaderHeights();
    void tile();
    /// Redraws a rectangle given in document coordinates.
    void updateDocumentRect(const QRectF& rect);
    void refreshCustomRangeButton();
    void reloadAuxViewIfVisible();
    void onDisplayConfigDidChange();
    void onGeometryChange();
    enum PendingChange : unsigned { DisplayConfig = 1, Geometry = 2, Locale = 4 };
    void schedule(unsigned change);
    void runPending();

    /// The row a resource drop at the point goes to, when the drop is acceptable; fills the resources to add.
    uint64_t resourceDropRow(const QPointF& point, const QMimeData* data, QList<std::shared_ptr<PLResource>>* toAdd);

    /// Owned while it has no parent widget; a scroll view or window that places it takes it over.
    // Mouse editing.
    void pressAt(const QPointF& point, Qt::KeyboardModifiers modifiers);
    void hoverAt(const QPointF& point);
    /// Closes the bar's information without fading, and stops its wait; only where this chart shows it.
    void closeTaskInfoAtOnce();
    void clearHover(bool redisplay);
    void setBarCursor(PLBarCursor cursor);
    /// The row's layout, laid out first when it has none; null for a row without a task.
    const PLBarLayout* rowLayout(uint64_t row);
    PLBarDrag::Place placeForRow(uint64_t row);
    void startBarDrag(PLBarDrag::Kind kind);
    void startLinkDrag();
    void dragTo(const QPointF& point);
    void stepBarDrag();
    void stepLinkDrag();
    void autoscrollTick();
    void endMouseDrag(bool cancelled);
    void beginTracking();
    void endTracking();
    void postBarDragInfo();
    void redisplayDragRow();
    void scrollByDuringDrag(const QPointF& delta);

    struct MouseDrag
    {
        MouseDragStage stage = MouseDragStage::None;
        uint64_t row = UINT64_MAX;
        PLTask* task = nullptr;
        QPointF press;
        QPointF last;
        PLBarDrag bar;
        PLTask* target = nullptr;
        QRectF sourceRect;
        QRectF targetRect;
        QRectF dirty;
        bool autoscrolling = false;
    };
    MouseDrag m_mouse;
    QTimer* m_autoscrollTimer = nullptr;
    QTimer* m_linkHoverTimer = nullptr;
    QPointF m_linkHoverPoint;
    uint64_t m_hoverRow = UINT64_MAX;
    QRectF m_currentTrackingRect;
    PLBarCursor m_barCursor = PLBarCursor::Arrow;
    QRectF m_lastDragDirty;
    uint64_t m_dragGeneration = 0;
    std::vector<PLObserverToken> m_dragObservers;

    QPointer<PLTimelineHeaderView> m_timelineView;
    QPointer<PLGridView> m_tableView;
    PLGanttViewDisplayConfig* m_displayConfig = nullptr;
    PLProject* m_project = nullptr;
    PLSheetRowSource m_rows;
    PLGanttChartLayout m_layout;
    PLGanttChartRenderer m_renderer { m_layout };
    PLGanttChartState m_state;
    double m_headerHeight = DefaultHeaderHeight;
    double m_scaledHeaderHeight = DefaultHeaderHeight;
    bool m_indicateCriticalTasks = false;
    bool m_showDateWithTime = true;
    double m_maxLeftBarTextWidth = 0;
    double m_maxBarX = 0;
    QRectF m_rectForPopover;
    QPointer<PLMiniToolbarButton> m_customTimelineRangeButton;
    std::vector<PLObserverToken> m_observers;
    unsigned m_pending = 0;
    bool m_pendingScheduled = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
