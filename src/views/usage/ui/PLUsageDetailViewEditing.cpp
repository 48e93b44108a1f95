/*
 * Keeps one focused cell, the sheet's row selection and a single line editor in step while mouse,
 * keys and drags act on the grid. Clicks, Tab, arrows and strip presses end in
 * moveFocusedCellToRow, which sets the focus fields and lets selectionMoved tell the outlines,
 * configuration, sheet and listeners; tableViewSelectionMovedFromRect brings a selection the other
 * way. A selection is either whole sheet rows or one cell, and setting one kind clears the other.
 * An edit has to pass validateEditing, which stores the text but leaves the editor open, before
 * abortEditing hides it; abortEditing alone discards the text. Drags ask the sheet what the row
 * under the pointer accepts.
 */
#include "controls/ui/PLErrorPopover.h"
#include "document/ui/PLDocumentController.h"
#include "grid/PLGridNotifications.h"
#include "grid/PLRowDrop.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLTableView.h"
#include "model/entries/PLEntry.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/usage/ui/PLUsageDetailView.h"
#include "views/usage/ui/PLUsageIndikatorView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

// Values

QVariant PLUsageDetailView::valueForCellAtRow(int64_t gridRow, int64_t column) const
{
    // The hit tests return notFound for a point outside the rows, so such a result can be passed
    // straight in and gives an invalid QVariant.
    if (gridRow == PLUsageDetailGeometry::notFound)
        return {};
    return m_cells.valueForCell(gridRow, column);
}

bool PLUsageDetailView::shouldEditCellAtRow(int64_t gridRow, int64_t column)
{
    const PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    // Without a shared controller only allowsEditing decides. The beep marks a refusal for the
    // whole grid; a cell that merely is not editable is refused silently below.
    if (!allowsEditing || (controller && controller->inVersionBrowser())) {
        beep();
        return false;
    }
    return m_cells.isEditable(gridRow, column);
}

bool PLUsageDetailView::isValidObjectValue(
    const QVariant& value, QString* errorDescription, int64_t gridRow, int64_t) const
{
    return m_cells.isValidValue(value, gridRow, errorDescription);
}

// Does no checking of its own: validateEditing runs isValidObjectValue first, and other callers
// have to do the same.
bool PLUsageDetailView::setValueForCellAtRow(const QVariant& value, int64_t gridRow, int64_t column)
{
    return m_cells.setValue(value, gridRow, column);
}

void PLUsageDetailView::beep()
{
    if (beepSound)
        beepSound();
    else
        QApplication::beep();
}

// Rows and entries

PLEntry* PLUsageDetailView::entryAtIndex(uint64_t index) const
{
    // The bound is the geometry's row count, since its row records are what gets indexed. A
    // record's entry may itself be null, so callers test the result either way.
    if (index >= m_geometry.rowCount())
        return nullptr;
    return (*m_geometry.rows())[size_t(index)].entry;
}

uint64_t PLUsageDetailView::numberOfEntries() const
{
    return m_tableView ? m_tableView->numberOfEntries() : 0;
}

// Selection

bool PLUsageDetailView::moveFocusedCellToRow(int64_t gridRow, int64_t column, bool show)
{
    // Out-of-range positions end here, which lets the arrow keys and Return pass a neighbour such
    // as row + 1 without testing for the edge.
    const int64_t cell = m_geometry.cellIndexForRow(gridRow, column);
    if (cell == PLUsageDetailGeometry::notFound)
        return false;
    // Repeating the current selection changes nothing and sends no notifications. With sheet rows
    // selected the same cell does count as a move, because it replaces the row selection.
    if (m_selectedRows.isEmpty() && m_selectedCells.count() == 1 && m_selectedCells.contains(uint64_t(cell)))
        return false;
    int64_t tableRow = 0;
    int64_t detailRow = 0;
    if (!m_geometry.getTableRow(gridRow, &tableRow, &detailRow))
        return false;
    // Taken before selectionMoved rebuilds the path; afterwards the old outline's place would be
    // lost and could not be repainted. The margin of 1 covers the line drawn on the edge.
    const QRectF previous = m_selectionPath.boundingRect().adjusted(-1, -1, 1, 1);
    // selectionMoved compares this with the new row to decide how much to repaint, so it has to be
    // saved before m_focusedRow changes.
    m_oldFocusedRow = m_focusedRow;
    m_focusedRow = tableRow;
    m_focusedDetailRowIndex = uint64_t(detailRow);
    m_selectedRows.clear();
    m_selectedCells.clear();
    // Coordinates hold the column in x and the grid row in y, the reverse of the argument order.
    // An x below 0 stands for no cell throughout these methods.
    m_focusedCell = m_clickedCell = PLGridCoord { column, gridRow };
    m_currentCell = PLGridCoord {};
    m_selectedCells.add(uint64_t(cell));
    if (show)
        scrollCellToVisible(gridRow, column);
    selectionMoved(previous);
    return true;
}

void PLUsageDetailView::scrollCellToVisible(int64_t gridRow, int64_t column)
{
    const QRectF rect = m_geometry.rectForCell(gridRow, column);
    const QRectF visible = visibleDocumentRect();
    if (rect.isNull() || visible.contains(rect))
        return;
    // The least move that shows the cell: its row and its column.
    QPointF origin = visible.topLeft();
    // With 100 to 500 visible, a cell at 480 to 540 scrolls to 540 - 400 + 1 = 141, and one at 60
    // to 120 scrolls to 60. The right edge is tested first, so a cell reaching past both sides is
    // aligned by its right edge. An axis that already fits keeps its origin, and none goes below
    // 0.
    if (rect.left() < visible.left() || rect.right() > visible.right())
        origin.setX(std::max(0.0, rect.right() > visible.right() ? rect.right() - visible.width() + 1 : rect.left()));
    if (rect.top() < visible.top() || rect.bottom() > visible.bottom())
        origin.setY(
            std::max(0.0, rect.bottom() > visible.bottom() ? rect.bottom() - visible.height() + 1 : rect.top()));
    if (PLScrollView* scroll = enclosingScrollView())
        scroll->scrollToDocumentPoint(origin);
    else
        setDocumentOrigin(origin);
}

bool PLUsageDetailView::selectNextCellAfterCell(const PLGridCoord& cell)
{
    // Tab walks from cell to cell, so it does nothing while whole sheet rows are selected.
    if (!m_selectedRows.isEmpty())
        return false;
    const PLUsageDetailFocus next = PLUsageDetailSelection::cellAfterTab(cell.y, cell.x, true, m_geometry);
    return next.isValid() && moveFocusedCellToRow(next.gridRow, next.column, true);
}

bool PLUsageDetailView::selectPreviousCellAfterCell(const PLGridCoord& cell)
{
    if (!m_selectedRows.isEmpty())
        return false;
    const PLUsageDetailFocus previous = PLUsageDetailSelection::cellAfterTab(cell.y, cell.x, false, m_geometry);
    return previous.isValid() && moveFocusedCellToRow(previous.gridRow, previous.column, true);
}

// Expects the focus and selection fields to be set already and passes them on. The selected
// entries and the outline are derived first, because the sheet and the listeners called further
// down may read them.
void PLUsageDetailView::selectionMoved(const QRectF& previous)
{
    PLErrorPopover::sharedPopover()->closePopover();
    // Text not yet stored is dropped here. The press and key handlers therefore validate before
    // moving; a context click that moves the cell does not.
    abortEditing();
    updateSelectedEntries();
    updateSelectionPath();
    updateDocumentRect(previous);
    // Within one row, repainting the old and new outlines is enough. A change of row repaints the
    // whole grid and the strip.
    if (m_oldFocusedRow != m_focusedRow) {
        update();
        updateStrip();
    }
    if (m_config) {
        // A cell selection goes to the usage keys, a row selection to the sheet keys in
        // writeSheetSelectionKeys. The focused row is the one value both write.
        m_config->selectedUsageCells() = m_selectedCells;
        m_config->selectedUsageRows() = m_selectedRows;
        m_config->setFocusedUsageCell(m_focusedCell);
        m_config->setClickedUsageCell(m_clickedCell);
        m_config->setCurrentUsageCell(m_currentCell);
        m_config->setFocusedRow(m_focusedRow);
    }
    // The sheet drops its selection and keeps the focused row.
    if (auto* table = dynamic_cast<PLPartnerTable*>(m_tableView.data()))
        table->partnerViewSelectionMovedFromRect(previous, m_selectionPath.boundingRect());
    if (contentView())
        contentView()->selectionDidChange(this);
    // Posted last, so that listeners find the configuration and the sheet already brought up to
    // date.
    PLNotificationCenter::defaultCenter().post(PLTableSelectionDidChanged, document());
}

// Takes over a selection made in the sheet. Nothing here calls back into the sheet, otherwise the
// two views would keep answering each other. The rectangles are not needed because the outline is
// rebuilt from the rows.
void PLUsageDetailView::tableViewSelectionMovedFromRect(const QRectF&, const QRectF&)
{
    if (!m_tableView)
        return;
    // The editor has to close before the focused cell is cleared: validateEditing and placeEditor
    // find the edited cell through m_focusedCell.
    abortEditing();
    m_oldFocusedRow = m_focusedRow;
    m_focusedRow = m_tableView->focusedRow();
    m_selectedEntries.clear();
    m_selectedCells.clear();
    m_selectedRows = m_tableView->selectedRows();
    m_focusedCell = m_clickedCell = m_currentCell = PLGridCoord {};
    updateSelectionPath();
    // Reads m_selectedRows, so it has to follow the copy from the sheet.
    updateSelectedEntries();
    writeSheetSelectionKeys();
    update();
    updateStrip();
}

void PLUsageDetailView::writeSheetSelectionKeys()
{
    if (!m_config)
        return;
    m_config->selectedCells() = m_selectedCells;
    m_config->selectedRows() = m_selectedRows;
    // The grid has no column selection, so columns left over in the configuration are removed.
    m_config->selectedCols().clear();
    m_config->setFocusedCell(m_focusedCell);
    m_config->setClickedCell(m_clickedCell);
    m_config->setCurrentCell(m_currentCell);
    m_config->setFocusedRow(m_focusedRow);
}

void PLUsageDetailView::unselectAll()
{
    // The local half is separate so that the sheet can call tableViewDidUnselectAll for its own
    // unselect without having it sent back.
    tableViewDidUnselectAll();
    if (auto* table = dynamic_cast<PLPartnerTable*>(m_tableView.data()))
        table->partnerViewUnselectAll();
}

void PLUsageDetailView::tableViewDidUnselectAll()
{
    abortEditing();
    m_oldFocusedRow = m_focusedRow;
    m_selectedRows.clear();
    m_selectedCells.clear();
    m_selectedEntries.clear();
    m_focusedCell = m_clickedCell = m_currentCell = PLGridCoord {};
    // -1 means no focused row. The previous row stays in m_oldFocusedRow.
    m_focusedRow = -1;
    writeSheetSelectionKeys();
    updateSelectionPath();
    update();
    updateStrip();
}

void PLUsageDetailView::selectEntry()
{
    if (m_tableView)
        m_tableView->selectEntry();
}

void PLUsageDetailView::selectPriorEntry()
{
    if (m_tableView)
        m_tableView->selectPriorEntry();
}

void PLUsageDetailView::selectNextEntry()
{
    if (m_tableView)
        m_tableView->selectNextEntry();
}

// Derives the selected sheet rows from whichever kind of selection is set, then keeps those whose
// entry has the same type as the first one found.
void PLUsageDetailView::updateSelectedEntries()
{
    m_selectedEntries.clear();
    // Sheet rows in both cases, so that callers get the entries of the selected rows from either view.
    QList<uint64_t> rows;
    if (!m_selectedRows.isEmpty()) {
        rows = m_selectedRows.indexes();
    } else {
        // A cell index is turned back into grid row and column, and the grid row into a sheet row.
        // Cells the geometry no longer knows, for example after the rows shrank, drop out.
        for (uint64_t cell : m_selectedCells.indexes()) {
            int64_t gridRow = 0;
            int64_t column = 0;
            int64_t tableRow = 0;
            int64_t detailRow = 0;
            if (m_geometry.getRowColumn(int64_t(cell), &gridRow, &column)
                && m_geometry.getTableRow(gridRow, &tableRow, &detailRow))
                rows.append(uint64_t(tableRow));
        }
    }
    const PLEntry* first = nullptr;
    for (uint64_t row : rows) {
        const PLEntry* entry = entryAtIndex(row);
        if (!entry)
            continue;
        if (!first)
            first = entry;
        // If rows 3, 4 and 5 hold entries of types A, B and A, the result is rows 3 and 5. Rows
        // without an entry are skipped and do not set the type.
        if (entry->entryType() == first->entryType())
            m_selectedEntries.add(row);
    }
}

void PLUsageDetailView::updateSelectionPath()
{
    // The old bounds are read before the path is emptied, so that the previous outline can be
    // erased further down.
    const QRectF old = m_selectionPath.boundingRect().adjusted(-2, -2, 2, 2);
    m_selectionPath = QPainterPath();
    m_selectionPathForIndikator = QPainterPath();
    // When the periods are narrower than the widget, the row lines still run across its full
    // width.
    const double right = std::max(documentSize().width(), double(QWidget::width()));
    const auto addRowLines = [&](QPainterPath& path, double left, double right, uint64_t first, uint64_t last) {
        const PLRowInfo& top = (*m_geometry.rows())[size_t(first)];
        const PLRowInfo& bottom = (*m_geometry.rows())[size_t(last)];
        // The upper line sits just above its row, but for the first row it moves inside, since
        // nothing is visible above 0. A row at 34 with height 51 gets lines at 33 and 85; the
        // first row's upper line is at 1.
        const double y0 = first == 0 ? double(top.rowOriginY) + 1 : double(top.rowOriginY) - 1;
        const double y1 = double(bottom.rowOriginY + bottom.scaledRowHeight);
        path.moveTo(left, y0);
        path.lineTo(right, y0);
        path.moveTo(left, y1);
        path.lineTo(right, y1);
    };
    if (!m_selectedRows.isEmpty()) {
        for (const PLIndexSet::Range& range : m_selectedRows.ranges()) {
            const uint64_t first = range.location;
            // The end is exclusive and cut to the rows that exist: a range of 5 rows from row 3 in
            // a grid of 6 gives 6, so rows 3 to 5 are outlined. A range wholly past the end is
            // skipped; without that, addRowLines would index beyond the records.
            const uint64_t last = std::min(range.location + range.length, m_geometry.rowCount());
            if (first >= last)
                continue;
            addRowLines(m_selectionPath, -1, right, first, last - 1);
            addRowLines(m_selectionPathForIndikator, 0, m_scaledIndikatorWidth, first, last - 1);
        }
    } else if (m_focusedCell.x >= 0) {
        // A cell from 40 to 60 is outlined from 41 to 61; in the first column, 0 to 20 becomes 0
        // to 21, as there is no line on its left to step over. The strip gets no outline for a
        // cell selection.
        QRectF cell = m_geometry.rectForCell(m_focusedCell.y, m_focusedCell.x);
        if (!cell.isNull()) {
            // Inside the grid lines around the cell.
            cell.adjust(m_focusedCell.x == 0 ? 0 : 1, 0, 1, 0);
            m_selectionPath.addRect(cell);
        }
    }
    updateDocumentRect(old);
    updateDocumentRect(m_selectionPath.boundingRect().adjusted(-2, -2, 2, 2));
    updateStrip();
}

void PLUsageDetailView::mouseDownInIndikator(double y)
{
    // A refused text has beeped and shows its error: nothing moves.
    if (isEditing() && !validateEditing())
        return;
    // Validation has stored the text but left the editor showing, so it is closed here even when
    // the press then hits no row.
    abortEditing();
    setFocus(Qt::MouseFocusReason);
    // The empty space below the rows moves nothing.
    const PLUsageDetailFocus focus = PLUsageDetailSelection::cellForStripClick(y, m_focusedCell.x, m_geometry);
    if (focus.isValid())
        moveFocusedCellToRow(focus.gridRow, focus.column, true);
}

// Returns null below the rows or without a sheet. The menu belongs to the sheet, so its commands
// act on the sheet's selection.
QMenu* PLUsageDetailView::menuForPoint(const QPointF& point)
{
    const int64_t gridRow = m_geometry.gridRowAtY(point.y());
    int64_t tableRow = 0;
    int64_t detailRow = 0;
    if (gridRow == PLUsageDetailGeometry::notFound || !m_geometry.getTableRow(gridRow, &tableRow, &detailRow))
        return nullptr;
    // A click inside the selection keeps it, so that the menu applies to all selected rows. Beside
    // the columns no cell can be chosen and the selection stays, yet the menu is still returned.
    if (!m_selectedEntries.contains(uint64_t(tableRow))) {
        const int64_t column = m_geometry.columnAtX(point.x());
        if (column != PLUsageDetailGeometry::notFound)
            moveFocusedCellToRow(gridRow, column, false);
    }
    return m_tableView ? m_tableView->entryMenu() : nullptr;
}

bool PLUsageDetailView::willChangeActiveView(PLContentClientView* activeView)
{
    // Moving between the sheet and the grid keeps the shared selection; another view becoming
    // active clears it in both. The change itself is never refused.
    if (activeView && activeView != static_cast<QWidget*>(m_tableView.data()) && activeView != this && m_tableView)
        unselectAll();
    return true;
}

QVariantMap PLUsageDetailView::viewState() const
{
    QVariantMap state;
    // The explicit 64-bit Qt types keep negative rows and large cell indexes intact in the
    // QVariant; -1 is stored when no row has the focus.
    state.insert(QStringLiteral("PLFocusedRow"), qlonglong(m_focusedRow));
    QVariantList cells;
    for (uint64_t cell : m_selectedCells.indexes())
        cells.append(qulonglong(cell));
    QVariantList rows;
    for (uint64_t row : m_selectedRows.indexes())
        rows.append(qulonglong(row));
    state.insert(QStringLiteral("PLSelectedCells"), cells);
    state.insert(QStringLiteral("PLSelectedRows"), rows);
    return state;
}

bool PLUsageDetailView::validateCommand(PLCommandId command, QObject* sender) const
{
    return m_tableView ? m_tableView->validateCommand(command, sender) : false;
}

// Editing

bool PLUsageDetailView::isEditing() const
{
    // The editor's visibility is the only editing state. Qt also reports it as not visible while
    // the grid itself is hidden.
    return m_editor && m_editor->isVisible();
}

void PLUsageDetailView::placeEditor()
{
    if (!isEditing())
        return;
    // The geometry works in document coordinates and the editor is a child placed in widget
    // coordinates, so the corner is converted; the rectangle is then rounded outwards to whole
    // pixels.
    const QRectF rect = m_geometry.editorRectForCell(m_focusedCell.y, m_focusedCell.x);
    m_editor->setGeometry(QRectF(widgetPointFromDocument(rect.topLeft()), rect.size()).toAlignedRect());
}

// A null text means editing the present value, any other text replaces it. Fails without a focused
// cell or when shouldEditCellAtRow refuses.
bool PLUsageDetailView::editFocusedCell(const QString& typed)
{
    if (m_focusedCell.x < 0 || !shouldEditCellAtRow(m_focusedCell.y, m_focusedCell.x))
        return false;
    int64_t tableRow = 0;
    int64_t detailRow = 0;
    if (!m_geometry.getTableRow(m_focusedCell.y, &tableRow, &detailRow))
        return false;
    QString text = typed;
    if (typed.isNull()) {
        if (const PLTextGridCell* line = m_renderer.detailCell(uint64_t(detailRow))) {
            // The renderer's cell serves every row of this line, so a copy takes the value and
            // formats it.
            std::unique_ptr<PLTextGridCell> cell = line->copy();
            cell->setObjectValue(valueForCellAtRow(m_focusedCell.y, m_focusedCell.x));
            text = cell->stringValue();
        }
    }
    m_editor->setText(text);
    // Shown before it is placed, because placeEditor does nothing while isEditing is false.
    m_editor->show();
    placeEditor();
    m_editor->setFocus(Qt::OtherFocusReason);
    // An existing value is selected so that the next key replaces it. After a typed first
    // character the caret goes to the end instead, so that the following keys append to it.
    if (typed.isNull())
        m_editor->selectAll();
    else
        m_editor->end(false);
    return true;
}

// Three steps: the line's formatter parses the text, the entry's rules check the result, and the
// value is stored. True when nothing is being edited, so callers may ask without testing first.
bool PLUsageDetailView::validateEditing()
{
    if (!isEditing())
        return true;
    const int64_t gridRow = m_focusedCell.y;
    const int64_t column = m_focusedCell.x;
    int64_t tableRow = 0;
    int64_t detailRow = 0;
    if (!m_geometry.getTableRow(gridRow, &tableRow, &detailRow))
        return false;
    const QString text = m_editor->text();
    QVariant value = text;
    QString message;
    bool accepted = true;
    const PLTextGridCell* line = m_renderer.detailCell(uint64_t(detailRow));
    // Empty text bypasses the formatter and reaches the check as an empty string, leaving the
    // decision on clearing a value to the cells. A line without a formatter passes its text on
    // unchanged.
    if (line && line->formatter() && !text.isEmpty())
        accepted = line->formatter()->getObjectValue(&value, text, &message);
    if (accepted)
        accepted = isValidObjectValue(value, &message, gridRow, column);
    if (!accepted) {
        beep();
        // The check may refuse without giving a reason; then only the beep is heard and no blank
        // popover appears.
        if (!message.trimmed().isEmpty()) {
            const QRectF cell = m_geometry.rectForCell(gridRow, column);
            PLErrorPopover::showRelativeToRect(
                QRectF(widgetPointFromDocument(cell.topLeft()), cell.size()), this, message);
        }
        return false;
    }
    setValueForCellAtRow(value, gridRow, column);
    return true;
}

void PLUsageDetailView::abortEditing()
{
    if (!isEditing())
        return;
    // Read before hiding, since Qt takes the focus away from a hidden widget. The grid takes it
    // back only if the editor had it, so focus that has already gone elsewhere is not pulled back.
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    update();
}

// Return moves down and Shift+Return up in the same column: from grid row 4 to 5 or 3. At the
// first or last row the move is refused and the focus stays, whereas Tab wraps around the grid.
void PLUsageDetailView::endEditingWithKey(int key, Qt::KeyboardModifiers modifiers)
{
    // A refused text keeps the editor open on its cell, so that it can be corrected.
    if (!validateEditing())
        return;
    abortEditing();
    const PLGridCoord from = m_focusedCell;
    if (key == Qt::Key_Tab)
        selectNextCellAfterCell(from);
    else if (key == Qt::Key_Backtab)
        selectPreviousCellAfterCell(from);
    else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && from.x >= 0)
        moveFocusedCellToRow(from.y + ((modifiers & Qt::ShiftModifier) ? -1 : 1), from.x, true);
}

// Takes these keys before the line edit sees them; returning true stops Qt from handling Tab or
// Return a second time.
bool PLUsageDetailView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Shift+Tab can arrive as Backtab or as Tab with Shift held, depending on the
            // platform; both are turned into Backtab.
            endEditingWithKey(
                key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier) ? Qt::Key_Backtab : key->key(),
                key->modifiers());
            return true;
        case Qt::Key_Escape:
            abortEditing();
            return true;
        default:
            break;
        }
    }
    return PLContentClientView::eventFilter(watched, event);
}

// Qt asks this when Tab is pressed and delivers the key to keyPressEvent only if the answer is
// false.
bool PLUsageDetailView::focusNextPrevChild(bool)
{
    // Tab and back-tab walk the cells.
    return false;
}

void PLUsageDetailView::keyPressEvent(QKeyEvent* event)
{
    const PLGridCoord cell = m_focusedCell;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Tab:
        if (shift)
            selectPreviousCellAfterCell(cell);
        else
            selectNextCellAfterCell(cell);
        return;
    case Qt::Key_Backtab:
        selectPreviousCellAfterCell(cell);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Without a focused cell the arrows do nothing, but the key still counts as used. From
        // column 0, Left asks for column -1, which moveFocusedCellToRow turns down.
        if (cell.x >= 0) {
            const int64_t dx = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
            const int64_t dy = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
            moveFocusedCellToRow(cell.y + dy, cell.x + dx, true);
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        editFocusedCell();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // A printable character starts an edit that replaces the value with it. Keys with Control are
    // left out so that shortcuts travel on to the parent through the ignore below.
    if (cell.x >= 0 && !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        editFocusedCell(text);
        return;
    }
    event->ignore();
}

// The mouse

void PLUsageDetailView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        PLContentClientView::mousePressEvent(event);
        return;
    }
    // A refused edit swallows the press: neither the focus nor the cell moves while the error is
    // showing.
    if (isEditing() && !validateEditing())
        return;
    abortEditing();
    setFocus(Qt::MouseFocusReason);
    const QPointF point = documentPointFromWidget(event->position());
    const int64_t gridRow = m_geometry.gridRowAtY(point.y());
    const int64_t column = m_geometry.columnAtX(point.x());
    // A press outside the cells still ends the edit and takes the keyboard focus but keeps the
    // selection. The cell is not scrolled into view, since it is already under the pointer.
    if (gridRow != PLUsageDetailGeometry::notFound && column != PLUsageDetailGeometry::notFound)
        moveFocusedCellToRow(gridRow, column, false);
    event->accept();
}

void PLUsageDetailView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of the double click has already moved the focus, so the position is not
    // looked up again.
    if (event->button() == Qt::LeftButton && m_focusedCell.x >= 0) {
        editFocusedCell();
        event->accept();
        return;
    }
    PLContentClientView::mouseDoubleClickEvent(event);
}

void PLUsageDetailView::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* menu = menuForPoint(documentPointFromWidget(event->pos()))) {
        // Items are enabled or disabled by the sheet just before showing, after menuForPoint may
        // have changed the selection.
        if (m_tableView)
            m_tableView->validateMenuItems(menu);
        menu->popup(event->globalPos());
    }
    event->accept();
}

// Dragging resources onto tasks

Qt::DropAction PLUsageDetailView::dragMovedTo(const QPointF& point, const QMimeData* data, Qt::DropActions possible)
{
    // A drag that cannot be taken also removes a mark left by an earlier move.
    if (!m_tableView || !acceptsResourceDrops || !data || !data->hasFormat(PLResourcePBoardType)) {
        dragExited();
        return Qt::IgnoreAction;
    }
    // Near the top and bottom edges the grid scrolls, the faster the deeper the pointer goes.
    const QRectF visible = visibleDocumentRect();
    const double y = PLRowDrop::autoscrollY(visible, point.y(), documentSize().height());
    if (y != visible.top()) {
        if (PLScrollView* scroll = enclosingScrollView())
            scroll->scrollToDocumentPoint(QPointF(visible.left(), y));
    }
    const uint64_t rows = m_tableView->rowCount();
    // The row marked so far is found again from the mark's position, just below its top edge;
    // without a mark there is no old row.
    const uint64_t oldRow = m_draggingRect.isNull() ? PLNotFound : m_tableView->rowIndexAtY(m_draggingRect.y() + 2);
    uint64_t row
        = PLRowDrop::targetRow(m_tableView->rowIndexAtY(point.y()), point.y(), rows, double(m_tableView->rowsHeight()));
    Qt::DropAction operation = possible.testFlag(Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction;
    // The sheet may change both the operation and the row through the pointers, so everything
    // below uses its answer and not the row under the pointer. 0 means no drop.
    const int mark
        = row == PLNotFound ? 0 : m_tableView->acceptDropWithType(PLResourcePBoardType, data, &operation, &row);
    if (mark == 0) {
        dragExited();
        return Qt::IgnoreAction;
    }
    // The target can equal the row count, which means after the last row; it has no rectangle of
    // its own, so the last row's is passed along as well.
    const QRectF rowRect = row < rows ? m_tableView->rectForRow(row) : QRectF();
    const QRectF lastRect = rows > 0 ? m_tableView->rectForRow(rows - 1) : QRectF();
    // The old mark is repainted before it is overwritten, then the new one. The visible rectangle
    // is read again because the grid may have scrolled above.
    updateDocumentRect(m_draggingRect.adjusted(0, -1, 0, 1));
    m_draggingRect = PLRowDrop::insertionMark(mark, row, rows, rowRect, lastRect, visibleDocumentRect());
    updateDocumentRect(m_draggingRect.adjusted(0, -1, 0, 1));
    updateStrip();
    if (auto* table = dynamic_cast<PLPartnerTable*>(m_tableView.data()))
        table->partnerViewDragRowIndexChangedFrom(oldRow, row);
    return operation;
}

void PLUsageDetailView::dragExited()
{
    if (!m_draggingRect.isNull()) {
        updateDocumentRect(m_draggingRect.adjusted(0, -1, 0, 1));
        m_draggingRect = QRectF();
        updateStrip();
    }
    // The sheet is told even when the grid shows no mark, so that it can clear its own.
    if (auto* table = dynamic_cast<PLPartnerTable*>(m_tableView.data()))
        table->partnerViewDragExit();
}

bool PLUsageDetailView::performDropAt(const QPointF& point, const QMimeData* data, Qt::DropActions possible)
{
    if (!m_tableView || !acceptsResourceDrops || !data || !data->hasFormat(PLResourcePBoardType))
        return false;
    const uint64_t rows = m_tableView->rowCount();
    // The target is worked out afresh from the drop point, not taken from the last move.
    uint64_t row
        = PLRowDrop::targetRow(m_tableView->rowIndexAtY(point.y()), point.y(), rows, double(m_tableView->rowsHeight()));
    Qt::DropAction operation = possible.testFlag(Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction;
    // The order matters: the accept call can still adjust operation and row, and the drop is
    // carried out with those adjusted values.
    const bool accepted = row != PLNotFound
        && m_tableView->acceptDropWithType(PLResourcePBoardType, data, &operation, &row) != 0
        && m_tableView->performDropWithType(PLResourcePBoardType, data, operation, row);
    dragExited();
    return accepted;
}

void PLUsageDetailView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the kind of data is checked on entering; the row is judged with each move. Qt sends no
    // moves for a drag that was ignored here.
    if (acceptsResourceDrops && event->mimeData() && event->mimeData()->hasFormat(PLResourcePBoardType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PLUsageDetailView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action
        = dragMovedTo(documentPointFromWidget(event->position()), event->mimeData(), event->possibleActions());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The sheet's choice is set explicitly, since it can differ from the action Qt proposed.
    event->setDropAction(action);
    event->accept();
}

void PLUsageDetailView::dragLeaveEvent(QDragLeaveEvent*)
{
    dragExited();
}

void PLUsageDetailView::dropEvent(QDropEvent* event)
{
    if (performDropAt(documentPointFromWidget(event->position()), event->mimeData(), event->possibleActions()))
        event->acceptProposedAction();
    else
        event->ignore();
}
