#pragma once

#include "grid/PLCellStyleFonts.h"
#include "grid/PLColumnLayout.h"
#include "grid/PLGridCopyWriter.h"
#include "grid/PLGridRenderer.h"
#include "grid/PLGridSelection.h"
#include "grid/PLGridSelectionOutline.h"
#include "grid/PLGridViewOptions.h"
#include "grid/PLRowInfo.h"
#include "grid/PLRowStyleGeometry.h"
#include "grid/cells/PLComboBoxGridCell.h"
#include "grid/cells/PLGridCellControlView.h"
#include "grid/ui/PLClipView.h"
#include "grid/ui/PLColumnDrag.h"
#include "grid/ui/PLGridDragState.h"
#include "grid/ui/PLScrollView.h"
#include "platform/PLIndexSet.h"
#include "platform/PLKeys.h"
#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLContentClientView.h"
#include "styles/PLColor.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class PLTagsMenu;
class PLCellStyle;
class PLColumnDescription;
class PLFixedVerticalCell;
class PLProject;
class PLStyle;
class PLStyleManager;
class PLTextGridCell;
class PLTextView;
class PLTextViewCellEditor;
class PLUndoManager;
class QKeyEvent;
class QMimeData;
class QPixmap;
class QTimer;

/// The custom-drawn grid under every sheet of the program. Rows are `PLRowInfo` records that the owner (a
/// sheet) fills before each reload: one per visible entry, then exactly 100 empty rows. A column is a header
/// cell and a data cell; the data cell draws, measures and edits the whole column, loaded with each row's
/// value before it works on that row. The selection is kept in index sets of rows, columns, cells and
/// entries.
///
/// The grid learns of model changes from the document's notifications and coalesces them into one
/// reload per turn of the event loop. Geometry is in the grid's flipped document coordinates; scaled
/// values are multiplied by `scaleFactor`.
class PLGridView : public PLContentClientView,
                   public PLClipViewClient,
                   public PLScrollViewDocumentView,
                   public PLGridCellControlView,
                   public PLComboBoxGridCellDataSource,
                   public PLGridSelectionHost
{
public:
    /// Rows the owner adds after the entries.
    static constexpr uint64_t EmptyRowCount = 100;
    /// Unscaled header height and row-indicator width.
    static constexpr double DefaultHeaderHeight = 17;
    static constexpr double DefaultIndikatorWidth = 33;

    explicit PLGridView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLGridView() override;

    // Set-up.
    void setDocument(PLDocumentInterface* document) override;
    /// The document's undo manager, where every undoable grid action registers.
    PLUndoManager* undoManager() const;
    PLStyleManager* styleManager() const;
    void documentDidFinishLoading() override;
    void willShowPrintPreview() override { abortEditing(); }

    // Reloading.
    /// Re-validates the selection against the rows the owner built and redraws.
    void reloadData() override;
    void updateStyles() override;
    /// Asks for one reload at the next turn of the event loop; any number of calls before it runs make one.
    void setNeedsReload();
    bool needsReload() const { return m_reloadPending; }
    /// A style changed in place (colours, fonts, bar shapes): repaints, and lays out again only the rows whose
    /// style now asks for other heights; at the next turn of the event loop, once for any number of changes.
    void setNeedsRestyle();
    bool needsRestyle() const { return m_restylePending; }
    /// Does a restyle asked for now.
    void flushPendingRestyle();
    /// Runs a requested reload now.
    void flushPendingReload() override;

    // Data access.
    uint64_t rowCount() const { return m_rowInfos.size(); }
    uint64_t columnCount() const { return m_headerCells.size(); }
    /// The rows that show entries: the row count less the empty rows, never below 0.
    uint64_t entryCount() const { return rowCount() > EmptyRowCount ? rowCount() - EmptyRowCount : 0; }
    /// The whole row count, empty rows included.
    uint64_t numberOfEntries() const override { return rowCount(); }
    PLEntry* entryAtIndex(uint64_t row) const override;
    PLIndexSet selectedRows() const override { return m_selectedRows; }
    PLIndexSet selectedCols() const override { return m_selectedCols; }
    PLIndexSet selectedCells() const override { return m_selectedCells; }
    PLIndexSet selectedEntries() const override { return m_selectedEntries; }
    PLGridCoord focusedCell() const { return m_focusedCell; }
    PLGridCoord currentCell() const { return m_currentCell; }
    PLGridCoord clickedCell() const { return m_clickedCell; }
    int64_t focusedRow() const { return m_focusedRow; }
    int64_t oldFocusedRow() const { return m_oldFocusedRow; }
    /// Moves the old focused row to `oldFocusedRow` first.
    void setFocusedRow(int64_t row);
    const std::vector<std::unique_ptr<PLTextGridCell>>& headerCells() const { return m_headerCells; }
    const std::vector<std::unique_ptr<PLTextGridCell>>& dataCells() const { return m_columnCells; }
    /// The data cell of a column; null past the columns.
    PLTextGridCell* dataCellAtIndex(uint64_t column) const;
    /// The columns of the selection: every column with rows selected, else the selected columns, else the
    /// columns of the first selected row's cells.
    QList<std::shared_ptr<PLColumnDescription>> selectedColumnDescs() const;
    int64_t columnEndSpace() const { return m_columnEndSpace; }
    void setColumnEndSpace(int64_t space) { m_columnEndSpace = space; }

    // Rows and row heights.
    std::vector<PLRowInfo>& rowInfos() { return m_rowInfos; }
    const std::vector<PLRowInfo>& rowInfos() const { return m_rowInfos; }
    /// The record of a row; null past the rows.
    virtual PLRowInfo* rowInfoForRow(uint64_t row);
    const PLRowInfo* rowInfoForRow(uint64_t row) const;
    /// The row showing the entry, with its index; null when none does.
    PLRowInfo* rowInfoWithEntry(const PLEntry* entry, uint64_t* row);
    uint64_t defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(uint64_t height);
    int64_t scaledDefaultRowHeight() const { return m_scaledDefaultRowHeight; }
    void setScaledDefaultRowHeight(int64_t height) { m_scaledDefaultRowHeight = std::max<int64_t>(height, 1); }
    double smallestRowHeight() const { return double(m_smallestRowHeight); }
    double greatestRowHeight() const { return double(m_greatestRowHeight); }
    uint64_t horizontalLineWidth() const { return m_horizontalLineWidth; }
    void setHorizontalLineWidth(uint64_t width) { m_horizontalLineWidth = width; }
    uint64_t verticalLineWidth() const { return m_verticalLineWidth; }
    void setVerticalLineWidth(uint64_t width) { m_verticalLineWidth = width; }
    /// Total height of the rows with their lines.
    uint64_t rowsHeight() const { return m_rowsHeight; }
    /// Lays the rows out: origins, extreme heights, the document's height.
    void updateRowHints();
    /// The row's height on screen; the scaled default height past the rows.
    uint64_t getRowHeight(uint64_t row) const;
    virtual uint64_t getMinimunRowHeight(uint64_t row) const;
    uint64_t getMaximumRowHeight(uint64_t row) const;
    /// Re-lays out and redraws after one row's height changed.
    void rowHeightChanged(uint64_t row);
    /// Called after row heights changed.
    virtual void rowHeightsChanged() { }
    /// The rows' styles changed in place: whatever draws the rows too draws them again.
    virtual void rowStylesChanged() { }
    /// Sets an entry row's heights again after its style changed in place, as the owner builds its rows; false
    /// when the owner builds rows by a rule of its own, which a reload of every row then applies.
    virtual bool relayoutRowFromStyle(PLRowInfo&) { return false; }
    /// Re-reads the row height of the entry the notification names.
    void rowHeightDidChange(const PLNotification& notification);
    void setRowHeight(uint64_t height, uint64_t row);
    void setCustomRowHeight(uint64_t height, uint64_t row);
    virtual void setScaledRowHeight(uint64_t scaledHeight, uint64_t row, bool ignoreConstraints);
    virtual void setScaledCustomRowHeight(uint64_t scaledHeight, uint64_t row, bool ignoreConstraints);
    virtual void fitHeightOfRow(uint64_t) { }
    virtual void fitRowHeights() { }
    /// Unscaled height the row's wrapping texts need (at least the row's minimum).
    uint64_t getMaxTextHeightForRowInfo(const PLRowInfo& row);
    uint64_t getMaxScaledTextHeightForRowInfo(const PLRowInfo& row);
    /// Both of the above at once (the row's texts read once): {at scale 1, at the grid's scale}.
    std::pair<uint64_t, uint64_t> getMaxTextHeightsForRowInfo(const PLRowInfo& row);
    virtual uint64_t getMaxTextHeightInRow(uint64_t row, bool excludeCurrent);
    virtual uint64_t getMaxScaledTextHeightInRow(uint64_t row, bool excludeCurrent);
    void setScaleFactor(double scaleFactor) override;

    // Header and strip sizes.
    double headerHeight() const { return m_scaledHeaderHeight; }
    double unscaledHeaderHeight() const { return m_headerHeight; }
    double scaledHeaderHeight() const { return m_scaledHeaderHeight; }
    /// Sets the unscaled header height; the header takes floor(height × scale).
    void setHeaderHeight(double height);
    /// Sets both header heights as given (a partner's header decides the scaled one).
    void setHeaderHeights(double height, double scaledHeight);
    double indikatorWidth() const { return m_indikatorWidth; }
    double scaledIndikatorWidth() const { return m_scaledIndikatorWidth; }
    /// The largest ID of the entries the grid's rows show, which the row strip shows whole at every zoom; 0
    /// for a grid without IDs.
    virtual uint64_t largestEntryId() const { return 0; }
    /// The strip's width on screen: floor(width × scale), or more where the largest ID needs it in the
    /// fonts of the rows' styles.
    double scaledIndikatorWidthForIds() const;
    /// Takes that width and resizes the strip when it changed.
    void updateScaledIndikatorWidth();

    // Columns.
    /// Makes one header cell and one data cell per description.
    virtual void setColumns(const QList<std::shared_ptr<PLColumnDescription>>& columns);
    /// Lays the columns out: positions, frames and the document's width.
    virtual void updateColumns();
    /// Asks the configuration to show the column in its current table at the index; the grid follows its
    /// notification. With rows, the new column's cell in the focused row becomes the selection.
    virtual void addColumn(const std::shared_ptr<PLColumnDescription>& column, uint64_t index);
    /// Asks the configuration to hide the column's identifier in its current table.
    virtual void removeColumnAtIndex(uint64_t column);
    /// False when no column has the identifier.
    bool removeColumnWithIdentifier(const QString& identifier);
    /// The column's width on screen; 0 past the columns.
    virtual uint64_t getColWidth(uint64_t column) const;
    uint64_t getMinimunColWidth(uint64_t column) const;
    uint64_t getMaximumColWidth(uint64_t column) const;
    /// Sets a column's width given on screen: the cell keeps floor(width ÷ scale).
    void setColWidth(uint64_t width, uint64_t column);
    virtual void colWidthsChanged();
    const PLColumnLayout& columnLayout() const { return m_columnLayout; }
    virtual void buildColumnMenu() { }
    /// Re-reads one column's caption, alignments and width from its description.
    void columnDescriptionDidChange(uint64_t column);
    /// The column whose cells carry the identifier; `PLNotFound` when none does.
    uint64_t indexOfColumnWithIdentifier(const QString& identifier) const;
    /// Fits the columns to the widths their entry rows need, clamped to each description's minimum and
    /// maximum, as one undo step. Rows are measured until the first row without an entry.
    void fitWidthOfColumnsAtIndexes(const PLIndexSet& columns);
    void fitWidthOfColumnAtIndex(uint64_t column);
    void fitWidthOfColumnWithIdentifier(const QString& identifier);
    /// Fits every column but the last.
    void fitColumnWidths();
    /// The full title of a header too narrow and too low to show it, for a point of the header; empty
    /// elsewhere.
    QString headerToolTipAtPoint(const QPointF& point) const;
    /// The header areas that offer their full title as a tooltip, with their column.
    const std::vector<std::pair<QRectF, uint64_t>>& headerToolTipRects() const { return m_headerToolTips; }

    // Geometry.
    /// The row covering a document y; `PLNotFound` outside the rows.
    uint64_t rowIndexAtY(double y) const;
    virtual uint64_t rowIndexAtPoint(const QPointF& point) const { return rowIndexAtY(point.y()); }
    uint64_t columnIndexAtPoint(const QPointF& point) const;
    /// row × column count + column; `PLNotFound` for a row or column outside the grid.
    uint64_t cellIndexForRow(int64_t row, int64_t column) const;
    /// Splits a cell index; false without columns or for a row past the rows.
    bool getRow(uint64_t* row, uint64_t* column, uint64_t cellIndex) const;
    uint64_t cellIndexAtPoint(const QPointF& point) const;
    /// The width of the grid's document.
    double boundsWidth() const;
    QRectF rectForRow(uint64_t row) const;
    QRectF rectForRow(uint64_t row, const QRectF& clip) const;
    QRectF rectForColumn(uint64_t column) const;
    QRectF rectForColumn(uint64_t column, const QRectF& clip) const;
    QRectF rectForCellAtRow(uint64_t row, uint64_t column) const;
    QRectF rectForCellAtIndex(uint64_t cellIndex) const;
    /// The cell's rectangle moved inside the grid line at the grid's top and left edges.
    QRectF selectionRectForCellAtRow(uint64_t row, uint64_t column) const;
    QRectF selectionRectForCellAtIndex(uint64_t cellIndex) const;
    /// The rectangle around the selection.
    QRectF selectedRect() const;
    QWidget* viewForPopover() const override { return const_cast<PLGridView*>(this); }
    QRectF rectForPopover() const override { return m_popoverRect.isNull() ? selectedRect() : m_popoverRect; }
    /// Rebuilds the selection outlines of the grid, the header and the strip.
    virtual void updateSelectionPath();
    /// The selection's outlines, computed by `gridSelectionOutlines` at the last update.
    const PLGridSelectionOutlines& selectionOutlines() const { return m_selectionOutlines; }
    /// The row under the top edge of the visible area (row 0 when none does; `PLNotFound` without rows).
    uint64_t firstVisibleRowIndex() const;
    /// The row over the bottom edge of the visible area (the last row when none is and there are two or
    /// more rows; `PLNotFound` otherwise).
    uint64_t lastVisibleRowIndex() const;
    /// The visible part of the document: what the widget shows from its document origin.
    QRectF visibleRect() const;

    // Drawing, through the grid renderer (src/grid) with the grid's geometry and paint state.
    PLGridPaintGeometry paintGeometry() const;
    PLGridPaintState paintState() const;
    /// The renderer, pointed at the grid's document, configuration and styles.
    const PLGridRenderer& renderer() const;
    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    /// Fills the colours of the rows from `startRow` down to the rectangle's bottom.
    virtual void drawRowBackgroundsInRect(QPainter& painter, const QRectF& rect, uint64_t startRow);
    /// The empty area of the enclosing clip view: rows, bands, grid lines and the selection continued
    /// above, below and beside the grid.
    void drawClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    /// A click in the empty area beside or below the grid is a click in the grid.
    bool mouseDownInClipView(PLClipView* clipView, QMouseEvent* event) override;
    void clipViewDidChangeFrameSize(PLClipView*, const QSizeF&) override { checkViewSize(); }

    // The header, the row strip and the corner draw through the grid (in their own coordinates: the
    // header's x and the strip's y are the grid's).
    virtual void drawHeaderInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context);
    /// Called for each data cell of an entry row just before it paints while `shouldCallWillDrawMessages` is
    /// set; a table sets there what the cell shows beside its value (a placeholder).
    virtual void willDrawCell(PLTextGridCell&, uint64_t /*row*/, uint64_t /*column*/, const PLRowInfo&) { }
    virtual void drawHeaderClipViewBackgroundInRect(
        QPainter& painter, const QRectF& rect, const PLDrawContext& context);
    virtual void drawIndikatorInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context);
    virtual void drawIndikatorClipViewBackgroundInRect(
        QPainter& painter, const QRectF& rect, const PLDrawContext& context);
    virtual void drawCornerInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context);
    /// The area holding data, for the image export.
    QRectF contentBounds() const override;
    QWidget* plCornerView() const override { return nullptr; }
    QWidget* plHeaderView() const override { return nullptr; }
    QWidget* indikatorView() const override { return nullptr; }

    // Display configuration and styles.
    PLGridViewDisplayConfig* displayConfig() const { return m_displayConfig; }
    /// Shows the configuration's current table.
    virtual void setDisplayConfig(PLGridViewDisplayConfig* config);
    const QString& currentTableName() const { return m_currentTableName; }
    /// Called after the configuration was applied.
    virtual void displayConfigDidChange() { }
    /// Restores the selection from the project's remembered one, through the rows that show it.
    virtual void applySelectionStates();
    /// Restores the selection saved in the configuration, cut to the grid.
    void applyOldSelectionStates();
    const PLCellStyle* headerStyle() const { return m_headerStyle.get(); }
    /// The width a column shows at (before scaling), from its header cell: the column's width, and for a
    /// column at its standard width in a styled sheet at least what its title needs on one line of the header
    /// and what the widest value of its format needs in the font of each row style at the current scale.
    uint64_t shownColumnWidth(const PLTextGridCell& header) const;
    /// The width (before scaling) that shows the widest of the cell's format texts whole at the current scale
    /// in the font of every style the rows use; 0 for a cell whose texts are its values' own.
    uint64_t widestValueWidth(const PLTextGridCell& cell) const;
    /// The row's style, or the standard "PLTaskTypeNormal" style.
    std::shared_ptr<PLStyle> styleForRow(uint64_t row) const;
    /// The cell style of a cell: the row's for the column, else the standard style's; null past the columns.
    std::shared_ptr<PLCellStyle> styleForCellAtRow(uint64_t row, uint64_t column) const;
    /// The opaque background of a cell: the configuration's background, the row's colour and `color` laid
    /// over each other; `PLNotFound` as the row leaves the row out.
    PLColorPtr cellBgColorForColor(const PLColor* color, uint64_t row) const;
    /// Applies the project's theme.
    void currentThemeDidChange() override;
    /// The current table, the selection sets and the focused row.
    QVariantMap viewState() const override;

    // Editing, selection and scrolling.
    bool isEditing() const override { return m_textObject != nullptr; }
    /// Ends an edit without storing; `endEditing` answers whether one was in progress.
    void abortEditing() override { endEditing(); }
    bool endEditing();
    bool endEditingForCommand(PLCommandId command) override;
    /// Prepares the focused column's data cell for the focused row, in place.
    void initFocusedCell() override;

    // In-place editing: one shared field editor laid over the focused cell.
    /// The grid's field editor, made on first use.
    PLTextView* fieldEditor();
    PLTextView* currentEditor() const { return m_textObject; }
    PLTextGridCell* currentTextCell() const { return m_currentTextCell.get(); }
    QWidget* editorBgView() const;
    /// Starts editing a cell, moving the focus there first. An edit in progress is stored first; when its
    /// text is refused it stays open (beep and message) and the new edit does not start.
    bool editColumn(int64_t column, int64_t row, QKeyEvent* event, bool select);
    bool editCurrentCellWithEvent(QKeyEvent* event);
    /// Edits the row's first editable cell with its text selected.
    void startEditAtRow(uint64_t row);
    /// A copy of the focused column's cell loaded with the focused row; null without a focused cell.
    PLTextGridCell* initCurrentTextCell();
    /// Stores the editor's text into the focused cell's entry when it is acceptable; answers whether it was.
    /// A text that reads as the value the cell shows already (retyped, or within what the cell rounds away)
    /// stores nothing: the value stays exact and no undo step is left.
    virtual bool validateEditing();
    /// The entry's current value when the cell would show the text, or the value read from it, as it shows
    /// that value; nothing for a blank row, whose first edit makes it a task whatever its text.
    std::optional<QVariant> valueShownAs(uint64_t row, const QString& text, const QVariant* readValue) const;
    /// Escape: ends an edit without storing.
    void cancelOperation();
    /// Whether the edit may end: a refused text beeps, shows its message at the cell and answers NO.
    bool textShouldEndEditing();
    /// How an edit was ended, as the platform's text-movement codes.
    enum PLTextMovement : int {
        PLOtherTextMovement = 0,
        PLReturnTextMovement = 16,
        PLTabTextMovement = 17,
        PLBacktabTextMovement = 18
    };
    /// Stores, ends the edit and moves the focus as the movement says.
    void textDidEndEditing(int movement, bool shift);
    /// Fits the editor and grows or shrinks the row of a wrapping cell.
    void textDidChange();
    bool isEntryAcceptable(
        const QString& text, QVariant* newObject, QString* errorDescription, uint64_t row, uint64_t column);
    bool isValidObjectValue(const QVariant& value, QString* errorDescription, uint64_t row, uint64_t column);
    QVariant valueForCellAtRow(uint64_t row, int64_t column) const;
    /// Stores a value into a cell's entry, making the entries up to the row first for an empty row.
    void setValueForCellAtRow(const QVariant& value, uint64_t row, uint64_t column);
    /// Called when Tab or Backtab cannot move inside the grid (true: forwards); the owner moves the focus.
    std::function<void(bool)> onLeaveGrid;
    /// Plays instead of the system alert sound when set (tests count the beeps).
    std::function<void()> beepSound;
    /// Scrolls the cell's row and column into view.
    void scrollCellToVisible(uint64_t cellIndex) override;
    /// A row above or below the visible area comes to about its middle, never above the top.
    virtual void scrollRowToVisible(uint64_t row);
    virtual void scrollColumnToVisible(uint64_t column);
    virtual void updateSelectedEntries();
    /// The selection before a reload: its rows and cells, and the entry of each row that it touches, in row order.
    struct HeldSelection
    {
        PLIndexSet rowIndexes;
        PLIndexSet cellIndexes;
        uint64_t columns = 0;
        std::vector<std::pair<uint64_t, const PLEntry*>> rowEntries;
    };
    HeldSelection heldSelection() const;
    /// Puts the selection back on the held entries where the reload moved their rows; an entry that left the
    /// rows leaves the selection. True when the selection changed.
    bool keepSelectionOnEntries(const HeldSelection& held);
    /// Clears the whole selection.
    void unselectAll() override;
    virtual void selectionMovedFromRect(const QRectF&, const QRectF&) { }
    /// The gate of editing: editing allowed, a column of the grid, a row with an entry whose field is
    /// editable.
    virtual bool shouldEditCellAtRow(uint64_t row, uint64_t column) const;
    virtual void doubleClickedRow(uint64_t) { }
    virtual void didClickInButtonOfCell(PLTextGridCell*, uint64_t, uint64_t) { }
    virtual bool addEntries(uint64_t, uint64_t) { return false; }
    /// Removes the entries of the rows; answers whether they went at once (the Delete key then selects the row
    /// above), false where nothing went or a question to the user decides later.
    virtual bool removeEntryAtRows(const PLIndexSet&) { return false; }
    virtual QRectF editRectForCellRect(const QRectF& rect) const { return rect; }
    /// Stores a value in the focused cell through setValueForCellAtRow; cells that change their value
    /// without the editor use it.
    void setValueForFocusedCell(const QVariant& value);

    // Cells that take a press and wait for its release (the outline arrow), the notes icon of the indicator
    // column and the hover over that column.
    /// A cell's button was clicked: a running edit is stored first (a refused text only beeps and stops
    /// there), then `didClickInButtonOfCell` hears of it with the focused cell.
    void didClickInCellButton();
    /// Hands a release to the cell whose press is waiting for it; answers whether one was.
    bool mouseUpInCell(const QPointF& point);
    /// Remembers a cell that took a press (null: none); answers whether there is one.
    bool noteCellTrackingMouse(PLTextGridCell* cell);
    /// The pointer moved to a document point of the grid, or left it (none): tracks the indicator column
    /// and tells `infoColumnHoverChanged` of the infos under the pointer.
    void mouseMovedOverGrid(const std::optional<QPointF>& point);
    /// The infos under the pointer in the indicator column (empty: none, or the pointer left the column)
    /// and their cell's rectangle in the grid's widget coordinates. The shared info popover by default.
    virtual void infoColumnHoverChanged(const QVariant& infos, const QRectF& widgetRect);
    /// A double click on the notes icon of a row's indicator cell, with the icon's rectangle in document
    /// coordinates; the sheet opens the entry's notes there.
    std::function<void(const QRectF& iconRect, uint64_t row)> onNotesIconDoubleClicked;

    // The picture and tag cells.
    /// Gives a picture or tag cell its handlers; false for any other cell.
    bool connectImageOrTagsCell(PLTextGridCell* cell);
    /// Asks for an image file for the focused cell and stores its picture through the cell's column; a file
    /// that is no readable picture is refused with a beep and a message, the picture kept.
    void pickImageForFocusedCell();
    /// Shows a picture growing from a rectangle of the grid (document coordinates) in the window's preview.
    void showImage(const QImage& image, const QRectF& fromRect);
    /// Pops the tag menu below the cell for its tags; a choice stores the new list in the focused cell.
    void popUpTagsMenu(const QRectF& cellRect, const QVariant& tags);
    /// The tag menu popped last; null before any.
    PLTagsMenu* tagsMenu() const { return m_tagsMenu; }
    /// Removes the picture of the focused picture cell's entry with undo; beeps when it has none. False when
    /// the focused cell is no picture cell.
    bool clearImageOfFocusedCell();
    /// Asks for an image file and calls back with its path (not when cancelled); the file dialog when unset.
    std::function<void(std::function<void(const QString& path)> done)> askForImageFile;
    /// Shows why a picture was refused; a window-modal alert when unset.
    std::function<void(const QString& message)> showImageError;

    // Cells with a button and a pop-up (combo-box and date cells).
    /// The running edit's field editor; null when none runs.
    PLCellFieldEditor* currentFieldEditor() const override;
    QRectF focusedCellRect() const override;
    /// Starts editing the focused cell; a list cell opens its list a moment later.
    void editCurrentCellAndPopupWithEvent(QEvent* event) override;
    /// Restarts the edit of a cell after its pop-up closed; the in-place edit implements it.
    void showEditorForCell(PLTextGridCell*, const QRectF&) override { }
    void displayCellInFrame(PLTextGridCell* cell, const QRectF& frame) override;
    void beep() override;
    const void* notificationSender() const override { return static_cast<const PLContentClientView*>(this); }
    QPointF mapDocumentPointToGlobal(const QPointF& point) const override;
    QPointF mapGlobalToDocumentPoint(const QPointF& point) const override;
    // The grid as data source of combo-box cells: no items.
    int64_t numberOfItemsInComboBoxCell(PLComboBoxGridCell*) override { return 0; }
    QVariant comboBoxCellObjectValueForItemAtIndex(PLComboBoxGridCell*, int64_t) override { return {}; }
    std::optional<uint64_t> comboBoxCellIndexOfItemWithStringValue(PLComboBoxGridCell*, const QString&) override
    {
        return PLNotFound;
    }
    // Keyboard: every key while the grid has the focus and no cell is edited.
    /// Handles a key; false passes it on (the owner or, at the end, a beep).
    bool keyDown(QKeyEvent* event);
    /// The key handling on the key's characters and the program's modifiers.
    bool handleKeyCharacters(const QString& characters, const PLKeys::Modifiers& modifiers, QKeyEvent* event);
    /// The row one visible height below or above the row; the last or the first row when none lies there,
    /// `PLNotFound` without rows.
    uint64_t rowIndexForPageDown(uint64_t row) const;
    uint64_t rowIndexForPageUp(uint64_t row) const;
    /// Where End and Ctrl+End go: the last row that shows an entry; the last row of a grid without entries.
    uint64_t lastRowForEndKey() const;
    /// A key moved the selection to the row (after scrolling it into view): a view paired with the grid
    /// follows there. Nothing in the base grid.
    virtual void keyboardDidGoToRow(uint64_t row) { (void)row; }
    /// Whether keys are meant for the grid: it is its window's focus widget.
    virtual bool isKeyTarget() const;
    /// Moves the focus right to the focused row's first editable cell, stopping where a move is refused;
    /// answers whether the focused cell is editable.
    bool selectFirstEditableCellOfFocusedRow();
    /// Whether a key starts at the first row's first editable cell: typing or Return while nothing is current.
    bool startsAtFirstEditableCell(const QString& characters) const;
    /// Whether Tab (forwards) or Shift+Tab leaves a grid whose Tab leaves at its ends: no cell to go to, or the
    /// focused cell is the last (first) one.
    bool tabLeavesGrid(bool forwards) const;
    /// Hands the keyboard to the window's next (previous) control.
    void leaveGridByTab(bool forwards);
    /// Tab (forwards) or Shift+Tab in a grid whose Tab leaves at its ends: the next (previous) cell of its
    /// entries, into the grid from no cell, out of it from its last (first) cell.
    void tabThroughTable(bool forwards);
    /// Selects the first cell of the entries (or the last).
    void enterTableAtEnd(bool atStart);

    // Mouse: clicks select, extend, toggle and edit; a double click below the rows appends rows.
    /// A click at a document point with its click count (2: double click).
    void mouseDown(const QPointF& point, int clickCount, const PLKeys::Modifiers& modifiers);
    /// How many rows a double click at the document y below the last row appends: at least 1, never more
    /// than the visible area below the rows holds.
    uint64_t rowsToAppendForDoubleClickAt(double y) const;
    /// Stores an edit before a click elsewhere; a refused text beeps and keeps the editor open (false).
    bool endEditingForClick();

    // Resizing a row by its lower edge: press, moves (in the grid's widget coordinates), release. While
    // the pointer lies beyond an edge 5 points inside the visible area, a 50 ms timer scrolls by half
    // that distance.
    static constexpr int AutoscrollInterval = 50;
    static constexpr double AutoscrollInset = 5;
    static constexpr double DragThreshold = 5;
    using RowResizeCursor = PLRowResizeCursor;
    void beginRowResize(uint64_t row);
    void moveRowResize(const QPointF& gridWidgetPoint);
    void endRowResize();
    /// Escape or focus loss: the row goes back to its height, nothing is recorded.
    void cancelRowResize();
    bool isResizingRow() const { return std::holds_alternative<PLGridDrag::RowSizing>(m_drag); }
    /// Runs one autoscroll step (the timer's; tests call it directly).
    void autoscrollRowResize();
    /// Stores the row's new height in its entry with undo, after a resize.
    virtual void rowHeightChanged(uint64_t newHeight, uint64_t oldHeight, uint64_t row);
    /// The cursor the running row resize shows: down-only at the minimum, up-only at the maximum.
    RowResizeCursor rowResizeCursor() const;

    // The header, the row strip and the corner hand their clicks to the grid (points in the grid's
    // document coordinates: the header's x and the strip's y are the grid's).
    /// A click in the header: resize zones, the menu button, else the column is selected.
    void mouseDownInHeader(const QPointF& point, const PLKeys::Modifiers& modifiers, const QPoint& globalPos);
    /// A click in the strip: a row's edge starts a resize, else the row is selected; a press on a
    /// selected row waits for a move past the drag threshold (a row drag) or the release.
    void mouseDownInIndikator(const QPointF& point, int clickCount, const PLKeys::Modifiers& modifiers);
    void mouseDraggedInIndikator(const QPointF& point);
    void mouseUpInIndikator();
    /// A click on an entry row of the strip, before resize zones and selection; true takes it.
    virtual bool mouseDownInIndikatorRow(uint64_t /*row*/, const QPointF& /*point*/) { return false; }
    /// The header's column-resize zones hand the column to this: it starts a column resize.
    virtual void resizeCol(uint64_t column);
    /// The menu button of a column header was clicked.
    virtual void popUpColumnMenu(uint64_t /*column*/, const QPoint& /*globalPos*/) { }
    /// Starts dragging the selected rows; nothing while the grid refuses the drag.
    virtual void moveRowWithEvent(const QPointF& point);

    // Resizing and moving columns in the header. A resize is a press/move/release with a 50 ms autoscroll
    // timer, as the row resize; a move of selected columns is a drag from the header onto the header.
    void beginColResize(uint64_t column);
    /// A move of the pointer during a column resize, in the grid's widget coordinates.
    void moveColResize(const QPointF& gridWidgetPoint);
    /// Runs one autoscroll step of a column resize (the timer's; tests call it directly).
    void autoscrollColResize();
    void endColResize();
    /// Escape or focus loss: the column goes back to its width, nothing is recorded.
    void cancelColResize();
    bool isResizingCol() const;
    /// The cursor the running column resize shows.
    PLColumnDrag::ResizeCursor colResizeCursor() const;
    /// The pointer moved in the header with the button held, released, moved without a button, left it
    /// (points in the grid's document coordinates).
    void mouseDraggedInHeader(const QPointF& point);
    void mouseUpInHeader();
    void mouseMovedInHeader(const QPointF& point);
    void mouseExitedFromHeader();
    void mouseMovedInIndikator(const QPointF& point);
    void mouseExitedFromIndikator();
    /// Whether the hovered column header shows its menu button.
    virtual bool showsColumnMenuButton() const { return false; }
    /// Selects columns for the click in `clickedCell` and waits for a move that drags them.
    void selectColAndTrackMouse(uint64_t column, const PLKeys::Modifiers& modifiers, const QPointF& point);
    /// Starts dragging the selected columns (one unbroken run).
    virtual void moveColWithEvent(const QPointF& point);
    /// Runs the platform drag of the columns from the header; tests replace it.
    virtual void execColumnDrag(std::unique_ptr<QMimeData> data, const QPixmap& image, const QPoint& hotSpot);
    /// The drag image of the selected columns: header and visible rows, the first ten side by side.
    QPixmap dragImageForSelectedColumns();
    /// A column drag over the header: the operation it may end in, with the insertion mark in
    /// `draggingRect`. `reference` is the dropped column reference of an insert.
    Qt::DropAction columnDragOver(PLColumnDrag::DropKind kind, const QPointF& point, bool fromThisHeader,
        const QString& reference, bool entering);
    void columnDragExited();
    /// Drops the selected columns on `draggedColIndex` through the configuration; false without a run.
    bool performColumnMove();
    /// Adds the referenced column beside the column at the point; false when the reference is refused.
    bool performColumnInsert(const QPointF& point, const QString& reference);

    // Selection: the rules live in `PLGridSelection`; the grid answers its questions and redraws.
    PLGridSelection& selection() { return m_selection; }
    const PLGridSelection& selection() const { return m_selection; }
    uint64_t selectionRowCount() const override { return rowCount(); }
    uint64_t selectionColumnCount() const override { return columnCount(); }
    uint64_t selectionEntryCount() const override { return entryCount(); }
    bool selectionRowHasEntry(uint64_t row) const override;
    bool shouldSelectCellAtRow(uint64_t row, uint64_t column) const override;
    bool shouldSelectRow(uint64_t row) const override;
    bool shouldSelectCol(uint64_t column) const override;
    PLGridViewDisplayConfig* selectionDisplayConfig() const override { return m_displayConfig; }
    const void* selectionNotificationObject() const override { return document(); }
    void selectionWillCommit() override;
    void selectionDidRebuild() override;
    void selectionDidCommit() override;
    bool selectRow(uint64_t row, bool extend) { return m_selection.selectRow(row, extend); }
    /// Selects the rows in one selection change.
    bool selectRowIndexes(const PLIndexSet& rows) { return m_selection.selectRowIndexes(rows); }
    bool selectCol(uint64_t column, bool extend) { return m_selection.selectCol(column, extend); }
    bool selectCellAtRow(int64_t row, int64_t column, bool extend)
    {
        return m_selection.selectCellAtRow(row, column, extend);
    }
    bool moveFocusedCellToRow(int64_t row, int64_t column, bool show)
    {
        return m_selection.moveFocusedCellToRow(row, column, show);
    }
    void selectAll() { m_selection.selectAll(); }
    void selectPriorEntry() override { m_selection.selectPriorEntry(); }
    void selectNextEntry() override { m_selection.selectNextEntry(); }
    /// Selects the first cell of the row showing the entry and scrolls to it; nothing when no row does.
    using PLContentClientView::selectEntry;
    void selectEntry(const PLEntry* entry);
    void selectionMoved() { m_selection.selectionMoved(); }
    /// The identifier of the first selected column, or of the first selected cell's column; empty with
    /// rows selected.
    QString selectedColumn() const override;

    // Copying.
    /// The private type of copied rows; the sheets answer their own.
    virtual QString pasteboardType() const;
    /// Whether a selected row is copied (the assignment sheets leave some out).
    virtual bool shouldWriteToPasteboard(PLEntry*, uint64_t) const { return true; }
    /// What a copy reads of the grid: its rows, columns and selection.
    PLGridCopySource copySource() const;
    /// Copies the selection to the clipboard as tab-separated text and in the program's own form, and
    /// records the copied entries as the application's copy buffer, which is emptied first (also when
    /// nothing is selected). Answers the entries copied.
    QList<PLEntry*> writeEntryValuesToPasteboard();
    /// The text of the selection as it is copied.
    QString tabSeparatedStringForSelectedEntries() const;

    // Dragging (its behaviour comes with the sheets).
    virtual bool shouldStartDraggingOfRowAtIndex(uint64_t) const { return false; }
    /// Whether and how the sheet takes a drop of a kind on a row: 0 refuses, 2 asks for an insertion line
    /// before the row, any other kind marks the row itself; it may change the operation and the row.
    virtual int acceptDropWithType(
        const QString& /*kind*/, const QMimeData* /*data*/, Qt::DropAction* /*operation*/, uint64_t* /*row*/)
    {
        return 0;
    }
    /// Carries out an accepted drop on the row it was accepted for.
    virtual bool performDropWithType(
        const QString& /*kind*/, const QMimeData* /*data*/, Qt::DropAction /*operation*/, uint64_t /*row*/)
    {
        return false;
    }

    /// Pastes the records of tabular text with the options the text paste sheet made (its field mapping);
    /// the sheets of entries override it.
    virtual void peformPasteOfTabularData(const QString& /*text*/, const QVariantMap& /*options*/) { }
    /// Opens the text paste sheet for tabular text pasted or dropped into a sheet, to map its fields to the
    /// sheet's columns (installed by the exchange's text import; unset, text is not pasted).
    static inline std::function<void(const QString& text, PLProject* project, PLGridView* view, bool resources)>
        runTextPasteSheet;

    // Options: what the owner allows and draws (`PLGridViewOptions`).
    const PLGridViewOptions& options() const { return m_options; }
    void setOptions(const PLGridViewOptions& options) { m_options = options; }
    bool allowsSelection() const { return m_options.allowsSelection; }
    void setAllowsSelection(bool allows) { m_options.allowsSelection = allows; }
    bool allowsMultipleSelection() const { return m_options.allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { m_options.allowsMultipleSelection = allows; }
    bool allowsRowSizing() const { return m_options.allowsRowSizing; }
    void setAllowsRowSizing(bool allows) { m_options.allowsRowSizing = allows; }
    bool allowsRowMoving() const { return m_options.allowsRowMoving; }
    void setAllowsRowMoving(bool allows) { m_options.allowsRowMoving = allows; }
    bool allowsColSizing() const { return m_options.allowsColSizing; }
    void setAllowsColSizing(bool allows) { m_options.allowsColSizing = allows; }
    bool allowsColReordering() const { return m_options.allowsColReordering; }
    void setAllowsColReordering(bool allows) { m_options.allowsColReordering = allows; }
    bool allowsColSelection() const { return m_options.allowsColSelection; }
    void setAllowsColSelection(bool allows) { m_options.allowsColSelection = allows; }
    bool allowsEditing() const { return m_options.allowsEditing; }
    void setAllowsEditing(bool allows) { m_options.allowsEditing = allows; }
    bool drawsVerticalLine() const { return m_options.drawsVerticalLine; }
    void setDrawsVerticalLine(bool draws) { m_options.drawsVerticalLine = draws; }
    bool drawsHorizontalLine() const { return m_options.drawsHorizontalLine; }
    void setDrawsHorizontalLine(bool draws) { m_options.drawsHorizontalLine = draws; }
    bool showIndents() const { return m_options.showIndents; }
    void setShowIndents(bool shows) { m_options.showIndents = shows; }
    bool shouldUseAttentionColor() const { return m_options.shouldUseAttentionColor; }
    void setShouldUseAttentionColor(bool uses) { m_options.shouldUseAttentionColor = uses; }
    bool hideSelection() const { return m_options.hideSelection; }
    void setHideSelection(bool hide) { m_options.hideSelection = hide; }
    bool shouldCallWillDrawMessages() const { return m_options.shouldCallWillDrawMessages; }
    void setShouldCallWillDrawMessages(bool calls) { m_options.shouldCallWillDrawMessages = calls; }
    bool tabLeavesAtEnds() const { return m_options.tabLeavesAtEnds; }
    void setTabLeavesAtEnds(bool leaves) { m_options.tabLeavesAtEnds = leaves; }

    // The press and drag state: at most one resize, press or move runs (`PLGridDragState`).
    const PLGridDragState& dragState() const { return m_drag; }
    /// A drag of rows or of columns is over the grid, showing its insertion mark.
    bool isMovingRows() const;
    bool isMovingColumns() const;
    /// A drag of rows or of columns came over the grid (true) or left it or ended (false).
    void setMovingRows(bool moving);
    void setMovingColumns(bool moving);

    // What the pointer and the drags left for the owner and the companion views.
    /// The menu button of the header under the pointer (-1: none) and its rectangle in document coordinates.
    int64_t currentHeaderBtnIndex() const { return m_currentHeaderBtnIndex; }
    void setCurrentHeaderBtnIndex(int64_t column) { m_currentHeaderBtnIndex = column; }
    const QRectF& currentHeaderBtnRect() const { return m_currentHeaderBtnRect; }
    void setCurrentHeaderBtnRect(const QRectF& rect) { m_currentHeaderBtnRect = rect; }
    /// The insertion mark of a row or column drag (it stays after the drag; only its drawing goes).
    const QRectF& draggingRect() const { return m_draggingRect; }
    /// The column a column drag is over (-1: a row drag).
    int64_t draggedColIndex() const { return m_draggedColIndex; }
    void setDraggedColIndex(int64_t column) { m_draggedColIndex = column; }
    /// The row a drop of entries inserts before (`PLNotFound`: none).
    uint64_t currentDragTargetRowIndex() const { return m_currentDragTargetRowIndex; }
    void setCurrentDragTargetRowIndex(uint64_t row) { m_currentDragTargetRowIndex = row; }
    /// The place a popover opened from the grid points at; the selection's rectangle when null.
    void setPopoverRect(const QRectF& rect) { m_popoverRect = rect; }
    /// Whether a column shows the task info cells whose hover opens the info popover.
    bool haveInfoColumn() const { return m_haveInfoColumn; }

    /// Measured text heights kept between reloads (for tests and diagnostics).
    int cachedTextHeightCount() const;
    /// Drops every measured text height.
    void forgetTextHeights() { m_textHeights.clear(); }
    /// Entries changed without telling the views (notifications off): the kept texts are read again at the
    /// next measuring, and only the heights of texts that changed are measured again.
    void entryTextsMayHaveChanged() { ++m_textGeneration; }

protected:
    /// Sets the insertion mark without redrawing (the table view redraws and tells its partner).
    void storeDraggingRect(const QRectF& rect) { m_draggingRect = rect; }

    // Notification handlers.
    virtual void currentLocaleDidChange();
    virtual void onNumberOfColumnsDidChange(const PLNotification&);
    virtual void onOrderOfColumnsDidChange(const PLNotification&);
    virtual void onColumnDidChange(const PLNotification& notification);
    /// Re-reads the grid's own configuration after any configuration change of the document.
    virtual void onDisplayConfigDidChange(const PLNotification&);
    virtual void onEntryDidChange(const PLNotification& notification);
    virtual void onLinksDidChange(const PLNotification&);
    /// Enables each mini-toolbar button as `validateSelector` answers for it.
    void validateToolbarButtons();
    /// The header's width or the strip's height were brought in line with the grid's.
    virtual void companionSizesDidChange() { }

    void keyPressEvent(QKeyEvent* event) override;
    /// Tab and Backtab move between the grid's cells; only a grid whose Tab leaves at its ends passes the
    /// keyboard on to the window's next control, from its last cell or its first.
    bool focusNextPrevChild(bool next) override;
    /// Entered by Tab (Shift+Tab) with no cell focused, a grid whose Tab leaves at its ends starts at its first
    /// (last) cell.
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    std::vector<PLRowInfo> m_rowInfos;
    std::vector<std::unique_ptr<PLTextGridCell>> m_headerCells;
    std::vector<std::unique_ptr<PLTextGridCell>> m_columnCells;
    PLTagsMenu* m_tagsMenu = nullptr;
    // The selection and its rules; the names below are the grid's own views of its fields.
    PLGridSelection m_selection { this };
    PLIndexSet& m_selectedRows = m_selection.rows;
    /// The selection as last made or reloaded, with its entries.
    HeldSelection m_heldSelection;
    /// Entries were made or removed since the last reload: the selection keeps its rows, which the command
    /// that made or removed them chose.
    bool m_entriesCounted = false;
    PLIndexSet& m_selectedCols = m_selection.cols;
    PLIndexSet& m_selectedCells = m_selection.cells;
    PLIndexSet& m_selectedEntries = m_selection.entries;
    PLGridCoord& m_currentCell = m_selection.currentCell;
    PLGridCoord& m_focusedCell = m_selection.focusedCell;
    PLGridCoord& m_clickedCell = m_selection.clickedCell;
    int64_t& m_focusedRow = m_selection.focusedRow;
    int64_t& m_oldFocusedRow = m_selection.oldFocusedRow;
    std::unique_ptr<PLTextGridCell> m_currentTextCell;
    PLTextView* m_textObject = nullptr;
    /// The cells' view of `m_textObject`, made when a cell first asks during an edit.
    mutable std::unique_ptr<PLTextViewCellEditor> m_cellFieldEditor;
    // The shared field editor and the frame it sits in while an edit runs (children of the grid).
    PLTextView* m_editor = nullptr;
    /// Set while a list cell rewrites the editor's text from its own text change.
    bool m_cellRewritesText = false;
    QWidget* m_editorBg = nullptr;

private:
    void observeDocument();
    uint64_t maxTextHeight(const PLRowInfo& row, bool scaled, bool excludeCurrent);
    /// The row's text heights at scale 1 and at the grid's scale, each where asked for, in one pass.
    void measureTextHeights(const PLRowInfo& row, bool excludeCurrent, uint64_t* unscaled, uint64_t* scaled);
    void dropCachedTextHeights(const PLNotification& notification);
    /// Forgets the heights of an entry and of the rows whose texts show its values: a task's assignments (their
    /// task name), a resource's assignments and their tasks (the names of their resources), an assignment's task
    /// and resource.
    void dropTextHeightsOf(const PLEntry* entry);
    void applyScaledRowHeight(PLRowInfo& row, uint64_t rowIndex);
    /// The identifiers of the columns, in their order.
    QStringList columnIdentifiers() const;
    /// Notes the geometry of every style the rows use, to tell later which of them a change touched; a new set
    /// of fonts fits the columns again.
    void noteRowStyleGeometry();
    /// Gives every column the width it shows at now (its fonts, scale or locale changed); answers whether one
    /// changed. The columns are laid out again only when asked.
    bool refitShownColumnWidths(bool layOut);
    void restyleRows();
    /// Keeps the header's width and the strip's height those of the grid.
    void updateCompanionSizes();
    /// Finds the headers whose title needs a tooltip.
    void updateHeaderToolTips();

    bool moveSelectionByKey(int64_t pr, int64_t pc, bool rowMode, bool columnMode, PLGridCoord anchor,
        PLGridCoord previous, QPointF target, const PLKeys::Modifiers& modifiers);
    bool insertRowByKey(bool above);
    void updateAutoscrollEdges();
    void applyRowResizeAt(double y);
    void selectRowAndTrackMouse(uint64_t row, int clickCount, const PLKeys::Modifiers& modifiers, const QPointF& point);
    void makeOnlySelectedRow(uint64_t row);
    void editorConfigDidChange();
    void editorThemeDidChange();
    void layoutEditor();
    void prepareCell(PLTextGridCell& cell, bool copyOfColumnCell);

    PLGridDragState m_drag;
    /// The running press on selected rows or columns that waits for a move; null when none does.
    const PLGridDrag::RowMove* pressedRowMove() const;
    const PLGridDrag::ColumnMove* pressedColumnMove() const;
    /// Ends a running row resize's tracking (timer, cursor) and answers it; none when none runs.
    std::optional<PLGridDrag::RowSizing> stopRowResize();
    /// The 50 ms autoscroll timer of the resizes, made at first use.
    void startAutoscrollTimer();
    // The cell whose press waits for its release, and the pointer's state over the indicator column.
    PLTextGridCell* m_cellTrackingMouse = nullptr;
    bool m_pointerInInfoColumn = false;
    QVariant m_currentInfoColumnInfos;
    QTimer* m_autoscrollTimer = nullptr;
    void updateColAutoscrollEdges();
    void applyColResizeAt(double x, bool setCursor);
    void showCompanionCursor(QWidget* view, PLColumnDrag::ResizeCursor kind);
    /// Ends a running column resize's tracking (timer, cursor) and answers it; none when none runs.
    std::optional<PLGridDrag::ColumnSizing> stopColResize();
    void clearHeaderButton();
    PLColumnLayout m_columnLayout;
    PLGridViewOptions m_options;
    QRectF m_popoverRect;
    QRectF m_currentHeaderBtnRect;
    int64_t m_currentHeaderBtnIndex = -1;
    QRectF m_draggingRect;
    int64_t m_draggedColIndex = 0;
    uint64_t m_currentDragTargetRowIndex = PLNotFound;
    /// The width a key move steps by past the last column.
    uint64_t m_defaultColWidth = 0;
    // The task info column and the row of it under the pointer.
    bool m_haveInfoColumn = false;
    uint64_t m_infoColumnIndex = PLNotFound;
    uint64_t m_currentInfoColumnRowIndex = PLNotFound;
    QRectF m_currentInfoColumnRect;
    mutable PLGridRenderer m_renderer;
    PLGridSelectionOutlines m_selectionOutlines;
    std::vector<std::pair<QRectF, uint64_t>> m_headerToolTips;
    std::unique_ptr<PLFixedVerticalCell> m_indikatorCell;
    // The outline's area before the running selection commit.
    QRectF m_selectionAreaBeforeCommit;

    uint64_t m_defaultRowHeight = 1;
    int64_t m_scaledDefaultRowHeight = 1;
    uint64_t m_smallestRowHeight = 1;
    uint64_t m_greatestRowHeight = 1;
    uint64_t m_horizontalLineWidth = 1;
    uint64_t m_verticalLineWidth = 1;
    uint64_t m_rowsHeight = 0;
    int64_t m_columnEndSpace = 10;
    double m_headerHeight = DefaultHeaderHeight;
    double m_indikatorWidth = DefaultIndikatorWidth;
    double m_scaledHeaderHeight = DefaultHeaderHeight;
    double m_scaledIndikatorWidth = DefaultIndikatorWidth;
    PLGridViewDisplayConfig* m_displayConfig = nullptr;
    QString m_currentTableName;
    std::shared_ptr<PLCellStyle> m_headerStyle;
    bool m_reloadPending = false;
    bool m_restylePending = false;
    std::vector<PLRowStyleGeometry> m_rowStyleGeometry;
    /// The styles of m_rowStyleGeometry, kept while they are noted.
    std::vector<std::shared_ptr<PLStyle>> m_rowStyles;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<PLObserverToken> m_documentObservers;
    PLObserverToken m_localeObserver;
    // The measured height of one wrapping cell of an entry at one scale and minimum, with what it was measured
    // with: a different width, font or text measures again in place. The text stands without being read again
    // while its generation is the grid's: an entry's change drops its heights, and a change the grid cannot
    // place moves the generation on.
    struct MeasuredTextHeight
    {
        QString identifier;
        QString text;
        QFont font;
        uint64_t width = 0;
        double scale = 1;
        uint64_t minimum = 0;
        uint64_t height = 0;
        uint64_t generation = 0;
    };
    QHash<const PLEntry*, std::vector<MeasuredTextHeight>> m_textHeights;
    uint64_t m_textGeneration = 1;
    /// The fonts the cell styles measure in.
    PLCellStyleFonts m_measuringFonts;
};
