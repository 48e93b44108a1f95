#pragma once

#include "grid/ui/PLGridView.h"
#include "grid/ui/PLTableCornerView.h"
#include "grid/ui/PLTableHeaderView.h"
#include "grid/ui/PLTableIndikatorView.h"
#include "grid/ui/PLTableViewPartner.h"
#include "grid/ui/PLTextFinder.h"
#include "platform/PLCommandId.h"

#include <QPointer>
#include <QSizeF>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;
class QMimeData;
template <class Responder> class PLCommandTable;

/// The grid every sheet is built on. Over the plain grid it owns the column header, the row strip and the
/// corner that a scroll view places around it, the column and corner menus, and the pairing with the view
/// at its right that shows the same rows (the Gantt chart or the usage grid): the two share row heights,
/// header height, scale, frame height, selection and drag feedback through `PLTableViewPartner`.
///
/// Menu items run commands by id. A command the table (or a sheet built on it) does not carry out is
/// disabled by `validateCommand`, so no item is ever sent into nothing.
class PLTableView : public PLGridView, public PLPartnerTable, public PLTextFinderClient
{
public:
    explicit PLTableView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLTableView() override;

    // Set-up and companion views.
    QWidget* plHeaderView() const override;
    QWidget* indikatorView() const override;
    QWidget* plCornerView() const override;
    PLTableHeaderView* tableHeaderView() const { return m_headerView; }
    PLTableIndikatorView* tableIndikatorView() const { return m_indikatorView; }
    PLTableCornerView* tableCornerView() const { return m_cornerView; }
    /// Detaches the document and ends every observation before the view goes away.
    void viewWillHide() override;
    /// Another view became active: unless it is the partner, the selection goes. Always true.
    bool willChangeActiveView(PLContentClientView* activeView) override;
    /// The identifier of the entry-ID column; the sheets answer their own.
    virtual QString entryIdIdentifier() const { return {}; }

    // Menus. The column menu pops from a column header's menu button, the corner menu from the corner's
    // square; `styleMenuItem` is the item the entry-style menu hangs under.
    QMenu* columnMenu() const { return m_columnMenu.get(); }
    QMenu* cornerMenu() const { return m_cornerMenu.get(); }
    QAction* styleMenuItem() const { return m_styleMenuItem; }
    /// Items whose submenus list columns (represented object: the column's identifier); a column shown
    /// gets its check mark. Not owned; null when none is set.
    QAction* columnsMenuItem() const { return m_columnsMenuItem; }
    void setColumnsMenuItem(QAction* item) { m_columnsMenuItem = item; }
    QAction* columnsMenuItem2() const { return m_columnsMenuItem2; }
    void setColumnsMenuItem2(QAction* item) { m_columnsMenuItem2 = item; }
    /// False: the header cells never offer their menu button.
    bool shouldShowColumnMenu = true;
    /// The hovered column's header shows its menu button while the table offers the column menu.
    bool showsColumnMenuButton() const override { return shouldShowColumnMenu; }
    /// The column whose header menu was popped last (`PLNotFound` before any).
    uint64_t columnMenuColumn() const { return m_columnMenuColumn; }
    /// The table's own commands (its header, corner and row menus), each with its enabling rule and its
    /// action; built once.
    static const PLCommandTable<PLTableView>& tableCommandTable();
    /// Whether the table carries out the command. Sheets add theirs and fall back on the table's.
    virtual bool canPerformCommand(PLCommandId command) const;
    /// Carries out a command that validates (a disabled one beeps); the sender gives its tag and its
    /// represented object.
    virtual void performCommand(PLCommandId command, QObject* sender = nullptr);
    /// Disabled while the window shows a sheet; the table's commands by their rules; any other command only
    /// when the table (or the sheet built on it) carries it out, so no item is ever sent into nothing.
    bool validateCommand(PLCommandId command, QObject* sender) const override;
    /// Enables every item of the menu as `validateCommand` answers for its command.
    void validateMenuItems(QMenu* menu) const;
    /// Runs the item's command when it validates; answers whether it ran.
    bool triggerMenuItem(QAction* item);
    /// The tag an item, a button or the window's routing gives a command.
    static int64_t tagOfSender(const QObject* sender);
    /// Whether the table's window shows a sheet (a window-modal dialog).
    bool windowShowsSheet() const;

    // Context menus: each answers the menu for a context click at a point (document coordinates of the
    // header, the strip or the grid), or null for none.
    /// Records the column under the point (none beside the last column) and answers the column menu.
    QMenu* menuForEventInHeader(const QPointF& point);
    /// Records the row under the point; no row, no menu.
    QMenu* menuForEventInIndikator(const QPointF& point);
    /// A click on a row outside the selected entries selects that cell first; below the rows, no menu.
    QMenu* menuForEvent(const QPointF& point);
    /// Takes the entry menu; the style submenu is rebuilt each time it is about to show.
    void setEntryMenu(QMenu* menu) override;
    /// Rebuilds the style submenu for the selected entries: the automatic item, the standard styles of the
    /// view's kinds, the custom styles.
    void updateStyleMenu();
    /// The row whose strip was context-clicked last (`PLNotFound` when none).
    uint64_t currentRowBtnRow() const { return m_currentRowBtnRow; }

    // Finding text in the cells (the find bar of the enclosing scroll view).
    /// Runs a text-finder action by its number (1 show, 2 next, 3 previous, 7 search again, 11 hide); the
    /// index is built when the bar opens.
    void performTextFinderAction(int action);
    /// Whether the finder can run the action now (showing needs an enclosing scroll view).
    bool validateTextFinderAction(int action) const;
    PLTextFinder* textFinder() const { return m_textFinder; }
    const PLTextFinderIndex& textFinderIndex() const { return m_textFinderIndex; }
    /// Builds the index from the text every searchable cell displays, row by row.
    void rebuildTextFindIndex();
    /// The pieces of one row's cells ((column, displayed text), empty texts left out).
    std::vector<std::pair<uint64_t, QString>> textFinderPiecesForRow(uint64_t row) const;
    /// One range per visible row with visible text.
    std::vector<PLTextRange> visibleTextRanges() const;
    uint64_t stringLength() const override { return m_textFinderIndex.length(); }
    QString stringAtIndex(uint64_t index, PLTextRange* effectiveRange, bool* endsWithSearchBoundary) const override;
    std::vector<PLTextRange> visibleCharacterRanges() const override;
    std::vector<QRectF> rectsForCharacterRange(const PLTextRange& range) const override;
    void drawCharactersInRange(const PLTextRange& range, QPainter& painter) override;
    void scrollRangeToVisible(const PLTextRange& range) override;
    /// The cell of the match becomes the selected cell.
    void selectFoundRange(const PLTextRange& range) override;
    QWidget* finderContentView() override { return this; }

    // Drops on the rows (what each drop does is the sheets' business, through the grid's two hooks).
    /// Decides the target row of a drop of a kind at a point and asks the sheet; answers the operation
    /// (`Qt::IgnoreAction`: refused, the mark cleared). Outside the program a drag is offered as a copy only.
    Qt::DropAction checkDragForType(
        const QString& kind, const QPointF& point, const QMimeData* data, Qt::DropActions offered, bool fromProgram);
    /// The row the last accepted position targets (`PLNotFound` when none).
    uint64_t dropTargetRow() const { return m_dropRow; }
    /// Scrolls while the pointer is within 15 points of the top or bottom of the visible area.
    void autoscrollForDragAt(const QPointF& point);
    /// Takes the insertion mark away and tells the partner.
    void clearInsertionMark();
    /// Starts dragging the selected rows when the sheet lets the first one go: one drag that carries every
    /// row's item and a picture of up to ten rows; the application's drag buffer holds the entries while the
    /// drag runs and is emptied when it ends.
    void moveRowWithEvent(const QPointF& point) override;
    /// Adds a row's item to a drag: the base writes the entry's "GUID|ID" reference under the sheet's
    /// pasteboard type (one a line) and answers the entry; a row without entry adds nothing.
    virtual PLEntry* addDragItemForEntryAtRowIndex(uint64_t row, QMimeData& data) const;
    /// The picture of up to ten of the dragged rows, stacked; a sheet whose entries have drag images of their
    /// own shows those instead.
    virtual QPixmap dragImageForRows(const PLIndexSet& rows);
    /// Whether a drag of this sheet's rows, started in its row strip, is running (a drop there moves).
    bool isDraggingRows() const { return m_draggingRows; }
    /// Runs the platform drag of the rows (the one nested loop Qt imposes on a drag); tests replace it.
    virtual Qt::DropAction execRowDrag(std::unique_ptr<QMimeData> data, const QPixmap& image);
    // Drops on the area of the clip view beside or below the rows.
    bool clipViewDragEntered(QDragEnterEvent* event) override;
    bool clipViewDragMoved(QDragMoveEvent* event) override;
    void clipViewDragLeft() override;
    bool clipViewPerformDrop(QDropEvent* event) override;

    // The table's commands.
    /// Sorts by the clicked column alone (replacing any order); no undo.
    void columnSort(bool ascending);
    /// Sorts by the entry-ID column alone (the corner menu).
    void columnIDSort(bool ascending);
    void columnHide();
    /// Opens the column-properties popover under the clicked column's header.
    void columnEdit();
    /// Opens the lookup-table sheet of the clicked outline code column.
    void columnEditLookupTable();
    /// Opens the manage-columns popover below the header for the view's configuration.
    void columnEditColumns();
    /// Fits the clicked column on the next turn of the event loop.
    void columnSetOptimalWidth();
    void fitHeightsOfSelectedRows();
    /// Gives every selected entry the style (empty: the automatic style) as one undoable change each, and
    /// tells the observers once.
    void entryChangeStyle(const QString& styleKey);
    /// Pops the column menu at the global position (never blocking).
    void popUpColumnMenu(uint64_t column, const QPoint& globalPos) override;
    /// Pops a menu of the table at the global position, validated first (never blocking).
    void popUpTableMenu(QMenu* menu, const QPoint& globalPos) { popUpMenu(menu, globalPos); }
    /// The menu last popped from a menu of the table (column, corner or smart tag); null before any.
    QMenu* lastPoppedMenu() const { return m_lastPoppedMenu; }

    // Layout and scale.
    /// Takes the configuration; the corner takes the header style; the header follows the partner's
    /// height, or the table's own.
    void setDisplayConfig(PLGridViewDisplayConfig* config) override;
    /// Scales the header, the strip and the default row height (rounded down), tells the partner and takes
    /// its header height, then lays out and reloads. The same factor again does nothing.
    void setScaleFactor(double scaleFactor) override;
    /// Copies the partner's header heights, so that both headers have one height, and lays the header out.
    void timelineHeightDidChange() override;
    /// Header cells, header, strip and corner take the header height and the strip width; the scroll view
    /// lays out again.
    void layoutHeader();
    void reloadData() override;
    /// The height and width the companions and the partner last followed.
    QSizeF followedFrameSize() const { return m_frameSize; }

    // Columns: the columns submenus follow what is shown.
    void addColumn(const std::shared_ptr<PLColumnDescription>& column, uint64_t index) override;
    void removeColumnAtIndex(uint64_t column) override;

    // Selection.
    void updateSelectionPath() override;
    void selectionMovedFromRect(const QRectF& fromRect, const QRectF& toRect) override;
    /// Clears the selection and tells the partner.
    void unselectAll() override;
    /// The partner shows the entry of the row a key went to (the chart its bar).
    void keyboardDidGoToRow(uint64_t row) override;

    // Row heights (whole points; scaled = unscaled × scale).
    /// The bar-style minimum for a task row whose bar view is visible, else the row's minimum scaled
    /// (rounded up); the scaled default height past the rows.
    uint64_t getMinimunRowHeight(uint64_t row) const override;
    /// The user's height for one row while it is resized; the partner follows live.
    void setScaledCustomRowHeight(uint64_t scaledHeight, uint64_t row, bool ignoreConstraints) override;
    /// A height the system computed (the editor growing with its text); the custom height stays.
    void setScaledRowHeight(uint64_t scaledHeight, uint64_t row, bool ignoreConstraints) override;
    /// Fits a row to its text, clearing its custom height with undo even when the height stays.
    void fitHeightOfRow(uint64_t row) override;
    /// Fits every entry row as `fitHeightOfRow`, telling the partner once.
    void fitRowHeights() override;
    void rowHeightsChanged() override;
    void rowStylesChanged() override;
    bool relayoutRowFromStyle(PLRowInfo& row) override;

    // The partner.
    /// Pairs the table with a view (not owned; null for none); the partner takes the table's height.
    void setPartnerView(PLTableViewPartner* partner);
    PLTableViewPartner* partnerView() const { return m_partner; }
    /// The partner as a widget, when it is one.
    QWidget* partnerWidget() const;
    // What the sheets' reload tells the partner; each does nothing without one.
    void partnerWillReload(uint64_t entryCount);
    /// The partner's scaled default row height for the table's; the table's own without a partner.
    double partnerScaledDefaultRowHeight(double scaledHeight);
    void partnerDidProcessRow(uint64_t row);
    void partnerDidReload();
    /// Moves the row-drop insertion mark and tells the partner.
    void setDraggingRect(const QRectF& rect);
    /// Shows the row-drop insertion mark of a type at a row (1: the row is highlighted).
    virtual void updateInsertionMarkWithType(int type, uint64_t row);

    // The partner's calls back.
    void partnerViewDragRowIndexChangedFrom(uint64_t fromRow, uint64_t toRow) override;
    void partnerViewDragExit() override;
    /// The partner's selection moved: the entry of its focused row becomes the table's only selection.
    void partnerViewSelectionMovedFromRect(const QRectF& fromRect, const QRectF& toRect) override;
    void partnerViewUnselectAll() override;
    void selectCellAtRow(uint64_t row, uint64_t column, bool byExtendingSelection) override;

    // The strip's smart tag on the row of the project's last assignment change.
    /// The entry of the last assignment change, when there is one.
    const PLEntry* smartTagEntry() const;
    /// The tag's clickable area in the strip for a row (the zero rectangle when the row shows no tag).
    QRectF smartTagRectForRow(uint64_t row) const;
    bool mouseDownInIndikatorRow(uint64_t row, const QPointF& point) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void onEntryDidChange(const PLNotification& notification) override;
    void companionSizesDidChange() override;

private:
    void buildMenus();
    /// Fits one entry row without re-laying out; answers whether its height changed.
    bool fitRow(uint64_t row);
    /// Keeps the header's width, the strip's height and the partner's height those of the table.
    void followFrame();
    void setColumnMenuCheck(QAction* item, const QString& identifier, bool checked);
    void redrawFocusBand(int64_t row);
    void replaceConfigSelection();
    /// Validates and pops a menu (never blocking).
    void popUpMenu(QMenu* menu, const QPoint& globalPos);
    /// The clicked column's header cell leaves its button state and redraws.
    void clearHeaderCellButton(uint64_t column);
    /// Whether the clicked column is one of the table's.
    bool headerButtonIsColumn() const;
    /// The order of the view becomes one column, ascending or descending.
    void sortByColumn(const QString& identifier, bool ascending);

    QPointer<PLTableHeaderView> m_headerView;
    QPointer<PLTableIndikatorView> m_indikatorView;
    QPointer<PLTableCornerView> m_cornerView;
    std::unique_ptr<QMenu> m_columnMenu;
    std::unique_ptr<QMenu> m_cornerMenu;
    std::unique_ptr<QMenu> m_smartTagMenu;
    QAction* m_styleMenuItem = nullptr;
    std::unique_ptr<QMenu> m_styleMenu;
    // The item or button whose command runs now (its represented object is read by the command).
    QPointer<QObject> m_commandSender;
    QPointer<QAction> m_columnsMenuItem;
    QPointer<QAction> m_columnsMenuItem2;
    QPointer<QMenu> m_lastPoppedMenu;
    uint64_t m_columnMenuColumn = PLNotFound;
    uint64_t m_currentRowBtnRow = PLNotFound;
    uint64_t m_dropRow = PLNotFound;
    Qt::DropAction m_dropOperation = Qt::IgnoreAction;
    bool m_draggingRows = false;
    PLTextFinder* m_textFinder = nullptr;
    PLTextFinderIndex m_textFinderIndex;
    // The rows the index was built over, and the entries changed since, whose rows are indexed again.
    uint64_t m_textFinderRowCount = 0;
    std::vector<const PLEntry*> m_textFinderChangedEntries;
    bool m_textFinderNeedsRebuild = false;
    /// Brings the index up to date after a reload while the find bar shows.
    void refreshTextFindIndex();
    /// Prepares a column cell as for drawing a row.
    void prepareCellForFind(PLTextGridCell& cell, uint64_t row, uint64_t column) const;
    PLTableViewPartner* m_partner = nullptr;
    QSizeF m_frameSize;
    // Set while the table's own row-height operations re-lay out: they tell the partner themselves.
    bool m_quietRowHeights = false;
};
