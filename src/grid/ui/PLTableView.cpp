/*
 * Keeps a sheet's grid in step with the views around it: a header, a row strip, a corner and, when
 * paired, a partner that shows the same rows. Changes of scale, header height, row height,
 * selection or drag mark are applied to the grid's own state first and then passed on through
 * `m_partner`, which may be null at any time. Calls coming back from the partner write the
 * selection members directly, so the two sides don't answer each other endlessly. Row-height
 * operations set `m_quietRowHeights` around the grid's re-layout to keep the general notification
 * silent. Menus are built once, validated again whenever they open, and run without blocking.
 */
#include "grid/ui/PLTableView.h"

#include "controls/ui/PLMenuFromDescription.h"
#include "foundation/PLMenuDescription.h"
#include "grid/PLRowDrop.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLTableCornerView.h"
#include "grid/ui/PLTableHeaderView.h"
#include "grid/ui/PLTableIndikatorView.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStyle.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The commands of the column and corner menus, with the title keys of their items; `None` is a separator.
struct PLTableMenuEntry
{
    // Looked up in the `LocalizableStrings` table when the menu is built; a separator leaves it
    // empty because `buildMenus` never reads it for `None`.
    const char* titleKey;
    PLCommandId command;
};

// Array order is menu order. The lookup-table item is in the menu for every column;
// `popUpColumnMenu` decides per column whether it shows.
constexpr PLTableMenuEntry PLTableColumnMenuEntries[] = {
    { "ColumnsMenuSortAscending", PLCommandId::ColumnSortAscending },
    { "ColumnsMenuSortDescending", PLCommandId::ColumnSortDescending },
    { "", PLCommandId::None },
    { "SortBy", PLCommandId::ShowSortSheet },
    { "", PLCommandId::None },
    { "ColumnsMenuItemHide", PLCommandId::ColumnHide },
    { "ColumnsMenuItemFitWidth", PLCommandId::ColumnSetOptimalWidth },
    { "ColumnsMenuItemEdit", PLCommandId::ColumnEdit },
    { "ColumnsMenuItemEditLookupTable", PLCommandId::ColumnEditLookupTable },
    { "", PLCommandId::None },
    { "ColumnsMenuItemEditColumns", PLCommandId::ColumnEditColumns },
};

// Sorting here uses the `ColumnID` commands, which need no clicked column, so this menu works
// while `m_columnMenuColumn` is `PLNotFound`.
constexpr PLTableMenuEntry PLTableCornerMenuEntries[] = {
    { "ColumnsMenuSortAscending", PLCommandId::ColumnIDSortAscending },
    { "ColumnsMenuSortDescending", PLCommandId::ColumnIDSortDescending },
    { "", PLCommandId::None },
    { "ColumnsMenuItemEditColumns", PLCommandId::ColumnEditColumns },
};

} // namespace

// The companions have to exist before `buildMenus`, which hands the corner its menu, and before
// the layout calls, which size them. They are held by `QPointer`, so a scroll view that adopts and
// later deletes one leaves a null here and not a dangling pointer.
PLTableView::PLTableView(PLDocumentInterface* document, QWidget* parent)
    : PLGridView(document, parent)
{
    m_headerView = new PLTableHeaderView(this);
    m_indikatorView = new PLTableIndikatorView(this);
    m_cornerView = new PLTableCornerView(this);
    // Entries, cards, text, images and addresses may be dropped on the rows.
    setAcceptDrops(true);
    buildMenus();
    updateColumns();
    updateRowHints();
    layoutHeader();
}

PLTableView::~PLTableView()
{
    // Cleared before anything else, so that whatever the rest of the teardown triggers finds no
    // partner to call.
    m_partner = nullptr;
    // Companions placed in a scroll view belong to it; they must not reach a table that is gone.
    if (m_headerView) {
        if (m_headerView->parentWidget())
            m_headerView->setTableView(nullptr);
        else
            delete m_headerView.data();
    }
    if (m_indikatorView) {
        if (m_indikatorView->parentWidget())
            m_indikatorView->setTableView(nullptr);
        else
            delete m_indikatorView.data();
    }
    if (m_cornerView) {
        // The corner can outlive the table inside a scroll view, while `m_cornerMenu` is destroyed
        // with the table; the corner therefore gives the menu up in both cases below.
        m_cornerView->setMenu(nullptr);
        if (m_cornerView->parentWidget())
            m_cornerView->setTableView(nullptr);
        else
            delete m_cornerView.data();
    }
}

QWidget* PLTableView::plHeaderView() const
{
    return m_headerView;
}

QWidget* PLTableView::indikatorView() const
{
    return m_indikatorView;
}

QWidget* PLTableView::plCornerView() const
{
    return m_cornerView;
}

// Runs from the constructor only. The style item takes the column menu as its parent, which ties
// its lifetime to that menu, but it is not inserted among the menu's items here.
void PLTableView::buildMenus()
{
    auto addEntries = [this](QMenu* menu, const auto& entries) {
        for (const PLTableMenuEntry& entry : entries) {
            if (entry.command == PLCommandId::None) {
                menu->addSeparator();
                continue;
            }
            PLMenuItemInfo::addItem(menu,
                PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(entry.titleKey)), entry.command,
                0, {}, [this](QAction* item) { triggerMenuItem(item); });
        }
        // The menu is the connection's context object, so the connection ends with the menu.
        // Validating on each opening matters because the selection, the clicked column and the
        // document change between two openings.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { validateMenuItems(menu); });
        // During construction virtual calls stop at `PLTableView`, so a derived sheet's own
        // commands can't be counted in this first pass; the `aboutToShow` pass asks the complete
        // object.
        validateMenuItems(menu);
    };
    m_columnMenu = std::make_unique<QMenu>(QStringLiteral("ColumnMenu"));
    addEntries(m_columnMenu.get(), PLTableColumnMenuEntries);
    m_cornerMenu = std::make_unique<QMenu>(QStringLiteral("CornerViewMenu"));
    // The corner's menu acts on no column (its commands are the entry-ID column's).
    QObject::connect(m_cornerMenu.get(), &QMenu::aboutToShow, m_cornerMenu.get(), [this] {
        m_columnMenuColumn = PLNotFound;
        setCurrentHeaderBtnIndex(-1);
    });
    // Must follow the connection above: Qt runs slots in the order they were connected, so the
    // clicked column is reset before the validation that `addEntries` connects looks at it.
    addEntries(m_cornerMenu.get(), PLTableCornerMenuEntries);
    if (m_cornerView)
        m_cornerView->setMenu(m_cornerMenu.get());
    // The entry-style menu hangs under this item; it has no action of its own.
    m_styleMenuItem = new QAction(
        PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("EntryStyle")), m_columnMenu.get());
}

// Editing ends while the document is still attached, then the finder is released, and only then is
// the document taken away. Detaching first would leave the editor and the finder working on text
// whose source is gone.
void PLTableView::viewWillHide()
{
    abortEditing();
    // The finder lets go of its bar; the text it searched is gone with the view.
    if (m_textFinder) {
        m_textFinder->noteClientStringWillChange();
        m_textFinder->cancelFindIndicator();
        m_textFinder->setFindBarContainer(nullptr);
    }
    setDocument(nullptr);
}

bool PLTableView::willChangeActiveView(PLContentClientView* activeView)
{
    // Both sides are compared as `QWidget` pointers because the partner is held through another
    // base class, whose address within the same object can differ. A table without a partner keeps
    // its selection, as does a call with a null view.
    if (activeView && m_partner && static_cast<QWidget*>(activeView) != partnerWidget())
        unselectAll();
    return true;
}

// Menus

void PLTableView::popUpMenu(QMenu* menu, const QPoint& globalPos)
{
    if (!menu)
        return;
    // Done here for menus that have no `aboutToShow` validation of their own; for the column and
    // corner menus it simply runs twice.
    validateMenuItems(menu);
    // A `QPointer`, so it turns null by itself when the menu is destroyed.
    m_lastPoppedMenu = menu;
    // Never a nested loop: the menu runs on its own and its items call back.
    menu->popup(globalPos);
}

void PLTableView::popUpColumnMenu(uint64_t column, const QPoint& globalPos)
{
    // `column` is unsigned, so this one comparison also turns away `PLNotFound` and a negative
    // index that was converted.
    if (!shouldShowColumnMenu || column >= columnCount())
        return;
    // Recorded before `popUpMenu` validates, so that the enabling rules already see the new column
    // and not the one clicked before.
    m_columnMenuColumn = column;
    setCurrentHeaderBtnIndex(int64_t(column));
    // Only an outline code column has a lookup table to edit.
    const PLColumnDescription* description
        = column < headerCells().size() ? headerCells()[column]->columnDescription().get() : nullptr;
    const bool lookupTable = description && description->isOutlineCodeColumn();
    // Visibility is set on every opening, in both directions: the menu is shared by all columns,
    // and an item hidden for one column would otherwise stay hidden for the next. Validation only
    // enables or disables and doesn't undo this.
    for (QAction* item : m_columnMenu->actions()) {
        if (PLMenuItemInfo::commandId(item) == PLCommandId::ColumnEditLookupTable)
            item->setVisible(lookupTable);
    }
    popUpMenu(m_columnMenu.get(), globalPos);
}

// Layout and scale

void PLTableView::setDisplayConfig(PLGridViewDisplayConfig* config)
{
    PLGridView::setDisplayConfig(config);
    // With a partner its header height wins, and `timelineHeightDidChange` copies it before laying
    // out; without one the table's own height is applied.
    if (m_partner)
        timelineHeightDidChange();
    else
        layoutHeader();
}

void PLTableView::setScaleFactor(double scale)
{
    // Written as `!(scale > 0)` so that NaN is refused along with zero and negative factors. An
    // unchanged factor returns before the editor is closed.
    if (scale == scaleFactor() || !(scale > 0))
        return;
    abortEditing();
    // The grid scales the header, the strip and the default row height (rounded down) and re-lays out.
    PLGridView::setScaleFactor(scale);
    // The partner has to be scaled before its header heights are read, or the table would copy the
    // heights of the old scale.
    if (m_partner) {
        m_partner->setScaleFactor(scale);
        setHeaderHeights(m_partner->headerHeight(), m_partner->scaledHeaderHeight());
    }
    updateColumns();
    layoutHeader();
    reloadData();
}

void PLTableView::timelineHeightDidChange()
{
    if (!m_partner)
        return;
    setHeaderHeights(m_partner->headerHeight(), m_partner->scaledHeaderHeight());
    layoutHeader();
}

// Setting the header heights to their present values is deliberate: it passes them on to header
// cells added or replaced since the last layout. The scroll view is tiled only when this table is
// its document view, so a table embedded elsewhere doesn't disturb a foreign layout.
void PLTableView::layoutHeader()
{
    // The header cells take the header's height.
    setHeaderHeights(unscaledHeaderHeight(), scaledHeaderHeight());
    if (m_cornerView)
        m_cornerView->resize(int(scaledIndikatorWidth()), int(scaledHeaderHeight()));
    PLScrollView* scrollView = enclosingScrollView();
    if (scrollView && scrollView->documentView() == this)
        scrollView->tile();
}

void PLTableView::reloadData()
{
    PLGridView::reloadData();
    // Follows the grid's reload because the index has to be built from the new rows.
    refreshTextFindIndex();
    if (window() && m_indikatorView)
        m_indikatorView->update();
}

void PLTableView::resizeEvent(QResizeEvent* event)
{
    PLGridView::resizeEvent(event);
    followFrame();
}

void PLTableView::companionSizesDidChange()
{
    followFrame();
}

// Reached from resizing, from companion size changes and from pairing. Heights are compared before
// they are set, so a call that changes nothing causes no new layout in the partner and repeated
// calls settle.
void PLTableView::followFrame()
{
    // Outside a scroll view (printing, image export, tests) the table is as large as its rows.
    const QSizeF size = documentSize().isEmpty() ? minViewSize() : documentSize();
    const QSizeF old = m_frameSize;
    m_frameSize = size;
    // Selection outlines depend on the width; a change of height alone leaves them. The first
    // call, with no earlier size, skips the update too.
    if (size.width() != old.width() && !old.isEmpty())
        updateSelectionPath();
    if (QWidget* partner = partnerWidget()) {
        // The sheet and its chart always have one height; the content view scrolls them together.
        if (auto* client = dynamic_cast<PLContentClientView*>(partner)) {
            // Only the height is imposed; the partner keeps its own minimum width, since a chart
            // is as wide as its time span and not as the sheet.
            if (client->minViewSize().height() != size.height()) {
                client->setMinViewSize(QSizeF(client->minViewSize().width(), size.height()));
                client->checkViewSize();
            }
        } else if (partner->height() != int(size.height())) {
            partner->resize(partner->width(), int(size.height()));
        }
    }
}

// Columns

void PLTableView::setColumnMenuCheck(QAction* item, const QString& identifier, bool checked)
{
    QMenu* submenu = item ? item->menu() : nullptr;
    if (!submenu)
        return;
    for (QAction* action : submenu->actions()) {
        if (action->data().toString() == identifier) {
            action->setCheckable(true);
            action->setChecked(checked);
            return;
        }
    }
}

void PLTableView::addColumn(const std::shared_ptr<PLColumnDescription>& column, uint64_t index)
{
    PLGridView::addColumn(column, index);
    if (!column)
        return;
    setColumnMenuCheck(m_columnsMenuItem, column->identifier(), true);
    setColumnMenuCheck(m_columnsMenuItem2, column->identifier(), true);
}

void PLTableView::removeColumnAtIndex(uint64_t column)
{
    if (column < columnCount()) {
        // Copied before the base class removes the column, because the header cell it is read from
        // goes with it.
        const QString identifier = headerCells()[column]->identifier();
        setColumnMenuCheck(m_columnsMenuItem, identifier, false);
        setColumnMenuCheck(m_columnsMenuItem2, identifier, false);
    }
    PLGridView::removeColumnAtIndex(column);
}

// Selection

void PLTableView::updateSelectionPath()
{
    PLGridView::updateSelectionPath();
    // The partner is asked first whether it needs this, which spares it the work on updates that
    // don't concern it.
    if (m_partner && m_partner->needsSelectionPathUpdate())
        m_partner->updateSelectionPath();
}

void PLTableView::selectionMovedFromRect(const QRectF& fromRect, const QRectF& toRect)
{
    if (m_partner)
        m_partner->tableViewSelectionMovedFromRect(fromRect, toRect);
}

void PLTableView::unselectAll()
{
    PLGridView::unselectAll();
    if (m_partner)
        m_partner->tableViewDidUnselectAll();
}

void PLTableView::keyboardDidGoToRow(uint64_t row)
{
    // As the sheets do when they go to an entry: the chart scrolls to its bar unless it shows it already.
    if (m_partner)
        m_partner->scrollEntryAtRowIntoView(row);
}

void PLTableView::selectCellAtRow(uint64_t row, uint64_t column, bool byExtendingSelection)
{
    PLGridView::selectCellAtRow(int64_t(row), int64_t(column), byExtendingSelection);
}

// Repaints one row across the visible width and in the strip, one point beyond the row on both
// sides for the focus lines. A row at top 40 with height 20 gives a band from 39 to 61. Row -1,
// meaning no focus, and rows past the end are ignored.
void PLTableView::redrawFocusBand(int64_t row)
{
    if (row < 0 || uint64_t(row) >= rowCount())
        return;
    const QRectF rowRect = rectForRow(uint64_t(row));
    const QRectF visible = visibleRect();
    const QRectF band(visible.x(), rowRect.top() - 1, visible.width(), rowRect.height() + 2);
    update(QRectF(widgetPointFromDocument(band.topLeft()), band.size()).toAlignedRect());
    if (m_indikatorView) {
        const QRectF strip(0, rowRect.top() - 1, scaledIndikatorWidth(), rowRect.height() + 2);
        m_indikatorView->update(
            QRectF(m_indikatorView->widgetPointFromDocument(strip.topLeft()), strip.size()).toAlignedRect());
    }
}

// The display configuration holds its own copy of the selection. Methods that write the selection
// members directly call this at the end, or the configuration would bring back the old selection
// later.
void PLTableView::replaceConfigSelection()
{
    PLGridViewDisplayConfig* config = displayConfig();
    if (!config)
        return;
    config->selectedCells() = m_selectedCells;
    config->selectedRows() = m_selectedRows;
    config->selectedCols() = m_selectedCols;
    config->setFocusedCell(m_focusedCell);
    config->setClickedCell(m_clickedCell);
    config->setCurrentCell(m_currentCell);
    config->setFocusedRow(m_focusedRow);
}

// Reduces the table's selection to the one entry in the partner's focused row. The rectangles
// passed in are not used; the area to redraw comes from the table's own outlines.
void PLTableView::partnerViewSelectionMovedFromRect(const QRectF&, const QRectF&)
{
    if (!m_partner)
        return;
    // Taken before the selection is cleared, since `updateSelectionPath` below recomputes the
    // outlines and the old area would be lost.
    const QRectF remembered = selectionOutlines().bounds;
    m_oldFocusedRow = m_focusedRow;
    const int64_t partnerRow = m_partner->focusedRow();
    const bool moved = partnerRow != m_focusedRow;
    if (moved) {
        m_focusedRow = partnerRow;
        redrawFocusBand(m_oldFocusedRow);
    }
    // These three checks read the outlines of the outgoing selection, so they have to stay above
    // the clearing; afterwards they would be empty and the old marks would remain on screen.
    if (m_headerView && !selectionOutlines().header.isEmpty())
        m_headerView->update();
    if (m_indikatorView && !selectionOutlines().indicator.isEmpty())
        m_indikatorView->update();
    if (!selectionOutlines().content.isEmpty())
        update();
    m_selectedEntries.clear();
    m_selectedCells.clear();
    m_selectedRows.clear();
    m_selectedCols.clear();
    updateSelectionPath();
    // A row equal to the count is past the rows as well.
    if (m_focusedRow >= 0 && uint64_t(m_focusedRow) >= rowCount())
        m_focusedRow = -1;
    // Added only after the range check, so a partner row that the table doesn't have, for example
    // row 12 of 12, leaves the entry selection empty.
    if (m_focusedRow != -1)
        m_selectedEntries.add(uint64_t(m_focusedRow));
    m_focusedCell = PLGridCoord {};
    if (!moved)
        update(QRectF(widgetPointFromDocument(remembered.topLeft()), remembered.size()).toAlignedRect());
    else
        redrawFocusBand(m_focusedRow);
    replaceConfigSelection();
}

// Clears the members itself and doesn't go through `unselectAll`, which would send
// `tableViewDidUnselectAll` straight back to the partner that made this call.
void PLTableView::partnerViewUnselectAll()
{
    const QRectF remembered = selectedRect();
    m_oldFocusedRow = m_focusedRow;
    m_selectedRows.clear();
    m_selectedCols.clear();
    m_selectedCells.clear();
    m_currentCell = PLGridCoord {};
    m_focusedCell = PLGridCoord {};
    m_clickedCell = PLGridCoord {};
    m_focusedRow = -1;
    replaceConfigSelection();
    // The focused row is -1 by now, so the comparison asks whether there was no focus before
    // either. If nothing was selected and nothing focused, observers are not told of a change.
    if (remembered.isNull() && m_oldFocusedRow == m_focusedRow)
        return;
    selectionMoved();
}

// Row heights

uint64_t PLTableView::getMinimunRowHeight(uint64_t row) const
{
    const PLRowInfo* info = rowInfoForRow(row);
    if (!info)
        return uint64_t(scaledDefaultRowHeight());
    // A task with a visible bar needs room for the bar, so its style gives the minimum and already
    // takes the scale into account. Other rows round up: a minimum of 17 at scale 1.25 is 21.25
    // and becomes 22, so text isn't cut.
    if (info->entry && info->entry->entryType() == PLEntryType::Task && info->isBarViewVisible && info->rowStyle
        && info->rowStyle->barStyle())
        return uint64_t(info->rowStyle->barStyle()->minimumRowHeightForScaleFactor(scaleFactor()));
    return uint64_t(std::ceil(double(info->minimumRowHeight()) * scaleFactor()));
}

// Runs repeatedly while the user drags a row border. It updates the row info, the layout and the
// partner; the custom height is not written to the entry here.
void PLTableView::setScaledCustomRowHeight(uint64_t scaledHeight, uint64_t rowIndex, bool ignoreConstraints)
{
    PLRowInfo* row = rowInfoForRow(rowIndex);
    if (!row || scaledHeight == getRowHeight(rowIndex) || !row->entry)
        return;
    const uint64_t oldHeight = row->rowHeight;
    const uint64_t oldScaled = row->scaledRowHeight;
    // Stored first because the unscaled height is calculated from the row's own fields. The result
    // is limited and then scaled back, so both heights agree: at scale 2 a request of 30 gives 15,
    // a row minimum of 18 raises it to 18, and the scaled height ends at 36.
    row->scaledRowHeight = scaledHeight;
    uint64_t unscaled = std::min(PLCappedRowHeight(row->calcUnScaledRowHeight(scaleFactor())), PLMaximumRowHeight);
    if (!ignoreConstraints)
        unscaled = std::max(unscaled, row->minRowHeight);
    row->customRowHeight = unscaled;
    row->rowHeight = unscaled;
    row->scaledRowHeight = uint64_t(row->calcScaledRowHeight(scaleFactor()));
    // The row already carries its new heights, but the rows below have not been moved yet.
    if (m_partner)
        m_partner->tableRowHeightWillChange(*row, rowIndex);
    updateRowHints();
    updateSelectionPath();
    // Everything from the row's top down moves.
    const QRectF visible = visibleRect();
    const double top = double(row->rowOriginY);
    // The height is held at zero for a row that starts below the visible area, where the
    // difference would be negative.
    const QRectF dirty(visible.left(), top, visible.width(), std::max(0.0, visible.bottom() - top));
    update(QRectF(widgetPointFromDocument(dirty.topLeft()), dirty.size()).toAlignedRect());
    if (m_indikatorView)
        m_indikatorView->update();
    // Compares the height after limiting, so dragging further against a minimum sends nothing. The
    // heights are converted to `double` before subtracting: going from 30 to 20 must give -10,
    // while unsigned subtraction would wrap to a huge number.
    if (m_partner && row->scaledRowHeight != oldScaled)
        m_partner->tableRowHeightChangedFromHeight(
            oldHeight, row->rowHeight, double(row->scaledRowHeight) - double(oldScaled), rowIndex);
}

void PLTableView::setScaledRowHeight(uint64_t scaledHeight, uint64_t rowIndex, bool ignoreConstraints)
{
    PLRowInfo* row = rowInfoForRow(rowIndex);
    if (!row)
        return;
    const uint64_t old = getRowHeight(rowIndex);
    const uint64_t minimum = getMinimunRowHeight(rowIndex);
    // With a minimum of 22 a request for 15 becomes 22, unless constraints are ignored.
    // `customRowHeight` is left alone, so a height set by the user survives an automatic one.
    const uint64_t height = ignoreConstraints || scaledHeight >= minimum ? scaledHeight : minimum;
    if (height == old || !row->entry)
        return;
    row->scaledRowHeight = height;
    // The row's own minimum holds even when constraints are ignored.
    row->rowHeight = std::max(
        std::min(PLCappedRowHeight(row->calcUnScaledRowHeight(scaleFactor())), PLMaximumRowHeight), row->minRowHeight);
    if (m_partner)
        m_partner->tableRowHeightWillChange(*row, rowIndex);
    if (row->scaledRowHeight != old) {
        // The flag has to be reset right after the call; left on, it would silence later
        // row-height changes that the partner needs to hear about.
        m_quietRowHeights = true;
        rowHeightChanged(rowIndex);
        m_quietRowHeights = false;
    }
}

// Changes only this row's info and entry. The caller must re-lay out the rows when the answer is
// true, which lets `fitRowHeights` handle many rows with a single layout.
bool PLTableView::fitRow(uint64_t rowIndex)
{
    PLRowInfo* row = rowInfoForRow(rowIndex);
    if (!row || !row->entry)
        return false;
    const uint64_t old = row->scaledRowHeight;
    uint64_t fit = getMaxScaledTextHeightInRow(rowIndex, false);
    // The custom height goes even when the row already fits.
    row->customRowHeight = 0;
    PLGridViewDisplayConfig* config = displayConfig();
    // Clears the stored value for the current table and configuration name; without this the entry
    // would still hold the custom height that the row info just dropped.
    row->entry->setCustomRowHeight(0, currentTableName(), config ? config->name() : QString(), false, true);
    if (fit == old)
        return false;
    // Short text can't push the row below its scaled minimum: a text height of 12 with a minimum
    // of 20 gives 20.
    fit = std::max(fit, row->scaledMinimumRowHeight);
    row->scaledRowHeight = fit;
    row->rowHeight = std::min(PLCappedRowHeight(row->calcUnScaledRowHeight(scaleFactor())), PLMaximumRowHeight);
    return true;
}

void PLTableView::fitHeightOfRow(uint64_t rowIndex)
{
    if (!fitRow(rowIndex))
        return;
    m_quietRowHeights = true;
    rowHeightChanged(rowIndex);
    m_quietRowHeights = false;
    if (m_partner)
        m_partner->tableRowHeightDidChange(m_rowInfos[rowIndex].scaledRowHeight, rowIndex);
}

void PLTableView::fitRowHeights()
{
    if (rowCount() == 0)
        return;
    PLUndoManager* undo = undoManager();
    // One group, so a single undo restores the custom heights of all the fitted rows. It is closed
    // before the early return below, which keeps begin and end paired.
    if (undo)
        undo->beginUndoGrouping();
    bool changed = false;
    // Stops at the first row without an entry, so it relies on entry rows coming first. The `|=`
    // doesn't short-circuit, so `fitRow` still runs for rows after the first change.
    for (uint64_t row = 0; row < rowCount() && m_rowInfos[row].entry; ++row)
        changed |= fitRow(row);
    if (undo)
        undo->endUndoGrouping();
    if (!changed)
        return;
    m_quietRowHeights = true;
    rowHeightChanged(0);
    m_quietRowHeights = false;
    if (m_partner)
        m_partner->tableRowHeightDidChange(0, 0);
}

void PLTableView::rowHeightsChanged()
{
    // The table's own row-height operations tell the partner themselves.
    if (m_partner && !m_quietRowHeights)
        m_partner->tableRowHeightDidChange(0, 0);
}

void PLTableView::rowStylesChanged()
{
    // The chart's bars and their texts take the styles' colours and fonts when they are laid out.
    if (m_partner)
        m_partner->tableRowHeightDidChange(0, 0);
    if (m_indikatorView)
        m_indikatorView->update();
}

bool PLTableView::relayoutRowFromStyle(PLRowInfo& row)
{
    // The sheets' rule: a height the user set, else the tallest wrapped text, never below the minimums.
    row.updateMinHeight();
    // Zero stands for no height set by the user. Otherwise a custom height of 30 over a minimum of
    // 24 stays 30, and one of 10 is raised to 24.
    if (row.customRowHeight != 0) {
        row.rowHeight = std::max(row.customRowHeight, row.minimumRowHeight());
        row.scaledRowHeight = uint64_t(row.calcScaledRowHeight(scaleFactor()));
    } else {
        std::tie(row.rowHeight, row.scaledRowHeight) = getMaxTextHeightsForRowInfo(row);
    }
    return true;
}

// The partner

void PLTableView::setPartnerView(PLTableViewPartner* partner)
{
    // The table doesn't own the partner, so whoever destroys the partner first has to pass null
    // here. Pairing brings the partner to the table's height at once, without waiting for the next
    // resize.
    m_partner = partner;
    if (partner)
        followFrame();
}

QWidget* PLTableView::partnerWidget() const
{
    // A cross-cast between unrelated base classes, which only `dynamic_cast` can do; it answers
    // null for a null partner and for one that isn't a widget.
    return dynamic_cast<QWidget*>(m_partner);
}

void PLTableView::partnerWillReload(uint64_t entryCount)
{
    if (m_partner)
        m_partner->tableViewWillReloadDataWithCount(entryCount);
}

double PLTableView::partnerScaledDefaultRowHeight(double scaledHeight)
{
    return m_partner ? m_partner->scaledDefaultRowHeightForRowHeight(scaledHeight) : scaledHeight;
}

void PLTableView::partnerDidProcessRow(uint64_t row)
{
    if (m_partner && row < rowCount())
        m_partner->tableDidProcessRowData(m_rowInfos[row], row);
}

void PLTableView::partnerDidReload()
{
    if (m_partner)
        m_partner->tableViewDidReloadData();
}

void PLTableView::setDraggingRect(const QRectF& rect)
{
    const QRectF old = draggingRect();
    storeDraggingRect(rect);
    // Both the old and the new place are repainted, one pixel taller at top and bottom, so the
    // mark leaves no trace when it moves. Null rectangles, used for no mark, are skipped.
    for (const QRectF& dirty : { old, rect }) {
        if (!dirty.isNull())
            update(
                QRectF(widgetPointFromDocument(dirty.topLeft()), dirty.size()).toAlignedRect().adjusted(0, -1, 0, 1));
    }
    if (m_indikatorView)
        m_indikatorView->update();
    if (m_partner)
        m_partner->tableViewDraggingRectChanged(rect);
}

void PLTableView::updateInsertionMarkWithType(int type, uint64_t row)
{
    // Type 0 removes the mark but leaves the moving-rows state as it is; `partnerViewDragExit`
    // resets that.
    if (type == 0) {
        setDraggingRect(QRectF());
        return;
    }
    setMovingRows(true);
    setDraggedColIndex(-1);
    const uint64_t rows = rowCount();
    // A target row equal to the row count lies after the last row and has no rectangle of its own,
    // so the last row's rectangle is passed as well. In an empty table both are null and only the
    // visible area is left to place the mark.
    const QRectF rowRect = row < rows ? rectForRow(row) : QRectF();
    const QRectF lastRowRect = rows > 0 ? rectForRow(rows - 1) : QRectF();
    setDraggingRect(PLRowDrop::insertionMark(type, row, rows, rowRect, lastRowRect, visibleRect()));
}

void PLTableView::partnerViewDragRowIndexChangedFrom(uint64_t fromRow, uint64_t toRow)
{
    // Leaving the old row comes first because it switches the moving-rows state off; in the other
    // order it would undo what the new mark has just set. `PLNotFound` on either side means the
    // drag enters or leaves the rows.
    if (fromRow != PLNotFound)
        partnerViewDragExit();
    if (toRow != PLNotFound)
        updateInsertionMarkWithType(1, toRow);
}

void PLTableView::partnerViewDragExit()
{
    setHideSelection(false);
    setMovingRows(false);
    setMovingColumns(false);
    // The mark stays where it was; only its drawing goes.
    const QRectF mark = draggingRect().adjusted(0, -1, 0, 1);
    update(QRectF(widgetPointFromDocument(mark.topLeft()), mark.size()).toAlignedRect());
    if (m_indikatorView) {
        const QRectF strip(0, mark.top(), scaledIndikatorWidth(), mark.height());
        m_indikatorView->update(
            QRectF(m_indikatorView->widgetPointFromDocument(strip.topLeft()), strip.size()).toAlignedRect());
    }
    if (PLScrollView* scrollView = enclosingScrollView())
        scrollView->update();
}

// The strip's smart tag

const PLEntry* PLTableView::smartTagEntry() const
{
    PLProject* project = document() ? document()->project() : nullptr;
    // Type 0 means there has been no assignment change. The pointer answered carries no ownership
    // and serves here only to be compared with a row's entry.
    if (!project || project->lastAssignmentChangeType() == 0)
        return nullptr;
    return project->lastAssignmentChangeEntry().get();
}

QRectF PLTableView::smartTagRectForRow(uint64_t row) const
{
    const PLRowInfo* info = rowInfoForRow(row);
    const PLEntry* tagged = smartTagEntry();
    if (!info || !tagged || info->entry != tagged)
        return {};
    const QRectF rowRect = rectForRow(row);
    const double width = scaledIndikatorWidth();
    // The tag sits against the strip's right edge, two points below the row's top, with a size
    // that doesn't follow the scale. In a strip 60 wide, a row at y 100 gets the rectangle from x
    // 26, y 102, sized 34 by 16.
    return QRectF(width - 34, rowRect.y() + 2, 34, 16);
}

bool PLTableView::mouseDownInIndikatorRow(uint64_t row, const QPointF& point)
{
    const QRectF tag = smartTagRectForRow(row);
    if (tag.isNull() || !tag.contains(point))
        return false;
    PLProject* project = document() ? document()->project() : nullptr;
    const std::shared_ptr<PLMenuDescription> description = project ? project->lastAssignmentChangeMenu() : nullptr;
    // A hit on the tag answers true even without a menu to show, so the click isn't also taken as
    // a click on the row.
    if (!description)
        return true;
    // Held in a member because `popup` returns at once and a local menu would be destroyed before
    // it could be used. Assigning a new one deletes the menu of the previous click.
    m_smartTagMenu = std::make_unique<QMenu>(description->title());
    fillMenuFromDescription(m_smartTagMenu.get(), description);
    QPoint globalPos;
    if (m_indikatorView)
        globalPos = m_indikatorView->mapToGlobal(m_indikatorView->widgetPointFromDocument(point)).toPoint();
    m_lastPoppedMenu = m_smartTagMenu.get();
    m_smartTagMenu->popup(globalPos);
    return true;
}
