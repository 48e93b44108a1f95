#pragma once

#include "grid/ui/PLClipView.h"
#include "grid/ui/PLScrollView.h"
#include "grid/ui/PLTableViewPartner.h"
#include "platform/PLIndexSet.h"
#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLContentClientView.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"
#include "views/usage/PLUsageDetailCells.h"
#include "views/usage/PLUsageDetailGeometry.h"
#include "views/usage/PLUsageDetailRenderer.h"
#include "views/usage/PLUsageDetailSelection.h"

#include <QPainterPath>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class PLGridView;
class PLMiniToolbarButton;
class PLProject;
class PLTableView;
class PLUsageCornerView;
class PLUsageIndikatorView;
class PLUsageTimelineHeaderView;
class PLUsageViewDisplayConfig;
class QLineEdit;
class QMenu;
class QMimeData;

/// The usage grid: the right half of the task usage and resource usage views, paired row for row with the
/// usage sheet on the left. It keeps no rows of its own: the sheet's row records are split into one line per
/// shown detail line (work, cost, ...), and its columns are the periods of the lowest tier of its timescale
/// header. A cell shows an entry's value of one line in one period; where the entry allows it a typed value
/// is written back as a timephased edit of that entry. Geometry, values and drawing are the core classes of
/// src/views/usage; this widget routes events to them and keeps its one focused cell in step with the
/// sheet's row selection.
class PLUsageDetailView : public PLContentClientView,
                          public PLScrollViewDocumentView,
                          public PLClipViewClient,
                          public PLTableViewPartner,
                          public PLTimelineParentView
{
public:
    /// Unscaled header height until the header reports its own; the strip's width before it is measured.
    static constexpr double DefaultHeaderHeight = 54;
    static constexpr double DefaultIndikatorWidth = 60;

    explicit PLUsageDetailView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLUsageDetailView() override;

    // Wiring.
    void setDocument(PLDocumentInterface* document) override;
    /// The sheet beside the grid (not owned); it answers PLPartnerTable.
    void setTableView(PLTableView* sheet);
    PLTableView* tableView() const;
    PLUsageViewDisplayConfig* displayConfig() const { return m_config; }
    PLTimelineHeaderView* timelineView() override;
    const PLTimelineHeaderView* timelineHeaderView() const;
    QWidget* plHeaderView() const override;
    QWidget* plCornerView() const override;
    QWidget* indikatorView() const override;
    PLUsageIndikatorView* usageIndikatorView() const { return m_indikatorView; }
    PLUsageCornerView* cornerView() const { return m_cornerView; }
    void setToolbarView(PLMiniToolbarView* toolbarView) override;
    PLMiniToolbarButton* customTimelineRangeButton() const { return m_customTimelineRangeButton; }
    /// Asked when the scroll view should lay its parts out again (header height, strip width).
    std::function<void()> tileScrollView;

    // The core parts.
    const PLUsageDetailGeometry& usageGeometry() const { return m_geometry; }
    const PLUsageDetailCells& cells() const { return m_cells; }
    PLUsageDetailRenderer& renderer() { return m_renderer; }
    /// The captions of the shown lines, in order.
    QStringList detailCaptions() const;
    double indikatorWidth() const { return m_indikatorWidth; }
    double scaledIndikatorWidth() const { return m_scaledIndikatorWidth; }
    /// Sheet rows.
    uint64_t rowCount() const { return m_geometry.rowCount(); }

    // Values of a cell (grid row, period column).
    QVariant valueForCellAtRow(int64_t gridRow, int64_t column) const;
    /// Beeps and refuses while the document is only viewed; otherwise the entry's answer.
    bool shouldEditCellAtRow(int64_t gridRow, int64_t column);
    bool isValidObjectValue(const QVariant& value, QString* errorDescription, int64_t gridRow, int64_t column) const;
    bool setValueForCellAtRow(const QVariant& value, int64_t gridRow, int64_t column);
    /// Editing allowed (off while the document is only viewed).
    bool allowsEditing = true;
    /// Plays instead of the system alert sound when set (tests count the beeps).
    std::function<void()> beepSound;

    // Detail lines.
    /// Rebuilds the cells from the configuration's lines, keeps the focus on its row and column and makes
    /// the sheet reload.
    void usageDetailsDidChange();
    /// Shows or hides a line (the menu's item); hiding the only line changes nothing.
    void onUsageDetailClicked(const QString& identifier);
    /// The menu of every line, checked where shown; rebuilt as it is about to show.
    QMenu* detailTypesMenu() const { return m_detailTypesMenu.get(); }
    void rebuildDetailTypesMenu();

    // Selection. Rows come from the sheet (sheet rows); the grid's own selection is one cell.
    PLGridCoord focusedCell() const { return m_focusedCell; }
    uint64_t focusedDetailRowIndex() const { return m_focusedDetailRowIndex; }
    int64_t focusedRow() const override { return m_focusedRow; }
    PLIndexSet selectedRows() const override { return m_selectedRows; }
    PLIndexSet selectedCells() const override { return m_selectedCells; }
    /// Sheet rows, after a row selection and after a cell selection alike.
    PLIndexSet selectedEntries() const override { return m_selectedEntries; }
    /// The entry of a sheet row.
    PLEntry* entryAtIndex(uint64_t index) const override;
    uint64_t numberOfEntries() const override;
    /// Focuses and selects one cell; false when it is out of range, already the only selected cell, or
    /// refused.
    bool moveFocusedCellToRow(int64_t gridRow, int64_t column, bool show);
    /// Scrolls the least that shows the cell.
    void scrollCellToVisible(int64_t gridRow, int64_t column);
    /// Tab and back-tab: every line of every row in period order, wrapping around the grid.
    bool selectNextCellAfterCell(const PLGridCoord& cell);
    bool selectPreviousCellAfterCell(const PLGridCoord& cell);
    void unselectAll() override;
    void selectEntry() override;
    void selectPriorEntry() override;
    void selectNextEntry() override;
    const QPainterPath& selectionPath() const { return m_selectionPath; }
    const QPainterPath& selectionPathForIndikator() const { return m_selectionPathForIndikator; }
    /// A press in the strip at a y of the grid: commits an open edit (a refused one beeps and moves nothing)
    /// and focuses that line in the focused column.
    void mouseDownInIndikator(double y);
    /// The grid row under a point of the grid; `PLUsageDetailGeometry::notFound` for none.
    int64_t gridRowAtPoint(const QPointF& point) const { return m_geometry.gridRowAtY(point.y()); }
    /// The entry menu for a context click at a point; selects the cell first unless its row is selected.
    QMenu* menuForPoint(const QPointF& point);
    /// Never changes the focused sheet or grid on a change of active view to the sheet.
    bool willChangeActiveView(PLContentClientView* activeView) override;
    QVariantMap viewState() const override;

    // Editing.
    bool isEditing() const override;
    QLineEdit* editor() const { return m_editor; }
    /// Opens the editor on the focused cell, with a typed text replacing the value when given.
    bool editFocusedCell(const QString& typed = QString());
    /// Checks and stores the editor's text; false (with a beep and the error shown) when refused.
    bool validateEditing();
    void abortEditing() override;
    /// Commands go to the sheet, whichever view has the focus.
    bool validateCommand(PLCommandId command, QObject* sender) const override;

    // Dragging resources onto tasks: the sheet decides and drops.
    /// The operation a drag over a document point of the grid would make; marks the target row.
    Qt::DropAction dragMovedTo(const QPointF& point, const QMimeData* data, Qt::DropActions possible);
    bool performDropAt(const QPointF& point, const QMimeData* data, Qt::DropActions possible);
    void dragExited();
    QRectF draggingRect() const { return m_draggingRect; }
    /// Only the task usage view takes resources dropped on its tasks.
    bool acceptsResourceDrops = false;

    // The partner protocol.
    void setScaleFactor(double scaleFactor) override;
    double scaleFactor() const override { return PLContentClientView::scaleFactor(); }
    double headerHeight() const override { return m_headerHeight; }
    double scaledHeaderHeight() const override { return m_scaledHeaderHeight; }
    double scaledDefaultRowHeightForRowHeight(double rowHeight) override;
    void scrollEntryAtRowIntoView(uint64_t row) override;
    void tableRowHeightWillChange(PLRowInfo& rowInfo, uint64_t rowIndex) override;
    double scaledRowHeightForRowHeight(double rowHeight, uint64_t rowIndex) override;
    void tableRowHeightDidChange(uint64_t scaledHeight, uint64_t rowIndex) override;
    void tableRowHeightChangedFromHeight(
        uint64_t fromHeight, uint64_t toHeight, double amount, uint64_t rowIndex) override;
    void tableViewSelectionMovedFromRect(const QRectF& fromRect, const QRectF& toRect) override;
    void updateSelectionPath() override;
    bool needsSelectionPathUpdate() const override { return false; }
    void tableViewWillReloadDataWithCount(uint64_t count) override;
    void tableViewDidReloadData() override;
    void tableDidProcessRowData(PLRowInfo& rowInfo, uint64_t rowIndex) override;
    void tableViewDidUnselectAll() override;
    void tableViewDraggingRectChanged(const QRectF& rect) override;
    QString tabSeparatedStringForRow(uint64_t rowIndex) const override;
    uint64_t detailRowHeightForRowHeight(uint64_t rowHeight) const;

    // The timescale header's calls.
    void timescaleDidChange() override;
    void timelineHeightDidChange() override;
    void scrollTimelineToX(double x) override;

    // Drawing.
    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    void drawClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    bool mouseDownInClipView(PLClipView* clipView, QMouseEvent* event) override;
    /// The strip's rectangle in the grid's y.
    void drawIndikatorInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context);
    void drawCornerInRect(QPainter& painter, const QRectF& rect, bool mouseInButton, const PLDrawContext& context);
    /// The periods' width and the rows' height.
    QRectF contentBounds() const override;
    void currentThemeDidChange() override;
    void viewWillHide() override;

    /// Runs the notifications of this turn of the event loop now (tests).
    void flushPendingNotifications();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void observe();
    void adoptCurrentConfig();
    void setDisplayConfig(PLUsageViewDisplayConfig* config);
    void buildDetailCells();
    void copyHeaderHeights();
    void updateTimelineGeometry();
    void resizeCompanions();
    void tile();
    void beep();
    void updateDocumentRect(const QRectF& rect);
    void updateStrip();
    void refreshCustomRangeButton();
    void reloadAuxViewIfVisible();
    /// After the grid's own selection moved: outlines, configuration, the sheet, the content view.
    void selectionMoved(const QRectF& previous);
    void writeSheetSelectionKeys();
    void updateSelectedEntries();
    PLUsageDetailPaintState paintState() const;
    PLStyleManager* styleManager() const;
    double usageMinimumLineHeight(const PLRowInfo& row) const;
    void onDisplayConfigDidChange(const QVariantMap& userInfo);
    enum PendingChange : unsigned { DisplayConfig = 1, HeaderStyle = 2, Locale = 4 };
    void schedule(unsigned change, const QVariantMap& userInfo = {});
    void runPending();
    /// Ends the edit by a key (Tab, Return ...): stores, closes and moves as the key says.
    void endEditingWithKey(int key, Qt::KeyboardModifiers modifiers);
    void placeEditor();

    QPointer<PLUsageTimelineHeaderView> m_timelineView;
    PLUsageIndikatorView* m_indikatorView = nullptr;
    PLUsageCornerView* m_cornerView = nullptr;
    QPointer<PLTableView> m_tableView;
    PLUsageViewDisplayConfig* m_config = nullptr;
    PLProject* m_project = nullptr;
    PLUsageDetailGeometry m_geometry;
    PLUsageDetailCells m_cells;
    PLUsageDetailRenderer m_renderer;
    std::unique_ptr<QMenu> m_detailTypesMenu;
    QPointer<PLMiniToolbarButton> m_customTimelineRangeButton;
    QLineEdit* m_editor = nullptr;

    double m_headerHeight = DefaultHeaderHeight;
    double m_scaledHeaderHeight = DefaultHeaderHeight;
    double m_indikatorWidth = DefaultIndikatorWidth;
    double m_scaledIndikatorWidth = DefaultIndikatorWidth;
    uint64_t m_defaultRowHeight = 17;
    uint64_t m_scaledDefaultRowHeight = 17;
    bool m_drawsHorizontalLines = true;

    PLIndexSet m_selectedRows;
    PLIndexSet m_selectedCells;
    PLIndexSet m_selectedEntries;
    PLGridCoord m_focusedCell;
    PLGridCoord m_clickedCell;
    PLGridCoord m_currentCell;
    int64_t m_focusedRow = -1;
    int64_t m_oldFocusedRow = -1;
    uint64_t m_focusedDetailRowIndex = 0;
    uint64_t m_oldUsageDetailsCount = 0;
    QPainterPath m_selectionPath;
    QPainterPath m_selectionPathForIndikator;
    QRectF m_draggingRect;

    std::vector<PLObserverToken> m_observers;
    unsigned m_pending = 0;
    QVariantMap m_pendingUserInfo;
    bool m_pendingScheduled = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
