// Keyboard navigation of the grid: every key that reaches the grid while no cell is edited.

#include "grid/cells/PLImageGridCell.h"
#include "grid/cells/PLTagsGridCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLGridView.h"
#include "platform/PLKeys.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>

uint64_t PLGridView::rowIndexForPageDown(uint64_t row) const
{
    if (rowCount() == 0)
        return PLNotFound;
    const QRectF rect = rectForRow(std::min(row, rowCount() - 1));
    const uint64_t target = rowIndexAtY(rect.y() + visibleDocumentRect().height());
    return target == PLNotFound ? rowCount() - 1 : target;
}

uint64_t PLGridView::rowIndexForPageUp(uint64_t row) const
{
    if (rowCount() == 0)
        return PLNotFound;
    const QRectF rect = rectForRow(std::min(row, rowCount() - 1));
    const uint64_t target = rowIndexAtY(rect.y() - visibleDocumentRect().height());
    return target == PLNotFound ? 0 : target;
}

bool PLGridView::isKeyTarget() const
{
    const QWidget* top = window();
    return top && top->focusWidget() == this;
}

uint64_t PLGridView::lastRowForEndKey() const
{
    // The empty rows below the entries are there to type new entries into: End stops at the last entry, and
    // only a grid without entries goes to its last row.
    for (uint64_t row = rowCount(); row > 0; --row) {
        if (const PLRowInfo* info = rowInfoForRow(row - 1); info && info->entry)
            return row - 1;
    }
    return rowCount() > 0 ? rowCount() - 1 : 0;
}

bool PLGridView::selectFirstEditableCellOfFocusedRow()
{
    // Walk right to the first editable cell; a refused step leaves the focus where it is, and the walk
    // ends there instead of asking again forever.
    while (m_focusedCell.x >= 0 && uint64_t(m_focusedCell.x) + 1 < columnCount()
        && !m_columnCells[uint64_t(m_focusedCell.x)]->isEditable()) {
        const PLGridCoord before = m_focusedCell;
        selectCellAtRow(m_focusedCell.y, m_focusedCell.x + 1, false);
        if (m_focusedCell == before)
            break;
    }
    return m_focusedCell.x >= 0 && uint64_t(m_focusedCell.x) < columnCount()
        && m_columnCells[uint64_t(m_focusedCell.x)]->isEditable();
}

namespace {

/// The keys whose Option form the grid knows.
bool isOptionKeyOfTheGrid(const QString& characters)
{
    if (characters.size() != 1)
        return false;
    switch (characters.front().unicode()) {
    case PLKeys::UpArrow:
    case PLKeys::DownArrow:
    case PLKeys::LeftArrow:
    case PLKeys::RightArrow:
    case PLKeys::PageUp:
    case PLKeys::PageDown:
    case PLKeys::Return:
    case PLKeys::Enter:
        return true;
    default:
        return false;
    }
}

/// Whether the key types a character into a cell: the keys without a character of their own (the private-use
/// characters of the key table) and control characters such as Escape's do not.
bool typesACharacter(const QString& characters)
{
    return std::any_of(characters.begin(), characters.end(), [](QChar ch) {
        const bool keyWithoutCharacter = ch.unicode() >= PLKeys::UpArrow && ch.unicode() <= 0xF8FF;
        return !keyWithoutCharacter && ch.isPrint();
    });
}

} // namespace

bool PLGridView::startsAtFirstEditableCell(const QString& characters) const
{
    if (characters.isEmpty() || m_focusedCell.x >= 0 || !m_selectedCells.isEmpty() || !m_selectedRows.isEmpty()
        || !m_selectedCols.isEmpty() || !m_options.allowsSelection || rowCount() == 0 || columnCount() == 0)
        return false;
    const char16_t first = characters.front().unicode();
    if (first == PLKeys::Return || first == PLKeys::Enter || first == PLKeys::LineFeed)
        return true;
    // Typed text; the keys' own characters (arrows, F keys, Home) lie in the private-use area.
    return characters.front().isPrint() && !(first >= 0xE000 && first <= 0xF8FF);
}

bool PLGridView::focusNextPrevChild(bool)
{
    return false;
}

bool PLGridView::tabLeavesGrid(bool forwards) const
{
    // A table among a dialog's controls walks its entries' cells; the empty rows below take no Tab.
    if (!m_options.allowsSelection || entryCount() == 0 || columnCount() == 0)
        return true;
    const int64_t lastRow = int64_t(lastRowForEndKey());
    const PLGridCoord at = m_focusedCell;
    // From no cell (or one below the entries) Tab goes into the table.
    if (at.x < 0 || at.y < 0 || at.y > lastRow)
        return false;
    if (forwards)
        return at.y == lastRow && uint64_t(at.x) + 1 >= columnCount();
    return at.y == 0 && at.x == 0;
}

void PLGridView::tabThroughTable(bool forwards)
{
    if (tabLeavesGrid(forwards)) {
        leaveGridByTab(forwards);
        return;
    }
    const PLGridCoord at = m_focusedCell;
    const int64_t lastRow = int64_t(lastRowForEndKey());
    if (at.x < 0 || at.y < 0 || at.y > lastRow) {
        enterTableAtEnd(forwards);
        return;
    }
    if (forwards)
        m_selection._selectNextCellAfterCell(at);
    else
        m_selection._selectPreviousCellAfterCell(at);
    // A cell the table refuses ends the walk there.
    if (m_focusedCell == at)
        leaveGridByTab(forwards);
}

void PLGridView::enterTableAtEnd(bool atStart)
{
    const int64_t lastRow = int64_t(lastRowForEndKey());
    selectCellAtRow(atStart ? 0 : lastRow, atStart ? 0 : int64_t(columnCount()) - 1, false);
}

void PLGridView::leaveGridByTab(bool forwards)
{
    // The grid's own override keeps Tab inside; the window's focus chain is the plain widget's.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    QWidget::focusNextPrevChild(forwards);
}

void PLGridView::focusInEvent(QFocusEvent* event)
{
    PLContentClientView::focusInEvent(event);
    const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (!m_options.tabLeavesAtEnds || !byTab || !m_options.allowsSelection || entryCount() == 0 || columnCount() == 0
        || !m_selectedRows.isEmpty() || !m_selectedCols.isEmpty())
        return;
    const PLGridCoord at = m_focusedCell;
    if (at.x < 0 || at.y < 0 || at.y > int64_t(lastRowForEndKey()))
        enterTableAtEnd(event->reason() == Qt::TabFocusReason);
}

void PLGridView::keyPressEvent(QKeyEvent* event)
{
    if (!keyDown(event))
        event->ignore();
}

bool PLGridView::keyDown(QKeyEvent* event)
{
    // A key meant for another view is dropped, not passed on.
    if (!isKeyTarget())
        return true;
    // Escape ends a row resize where it began, and a press in the row strip.
    if (event->key() == Qt::Key_Escape && (isResizingRow() || pressedRowMove())) {
        cancelRowResize();
        if (pressedRowMove())
            m_drag = PLGridDrag::Idle {};
        return true;
    }
    // And a column resize where it began.
    if (event->key() == Qt::Key_Escape && isResizingCol()) {
        cancelColResize();
        return true;
    }
    // A modifier pressed alone (Shift before Shift+Down, Ctrl before Ctrl+Home) types nothing: it must not
    // start an edit of the focused cell, which would take the key that follows.
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
        return true;
    default:
        break;
    }
    // Ctrl+Tab leaves a table among a dialog's controls at once, wherever its current cell is.
    if (m_options.tabLeavesAtEnds && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && (event->modifiers() & Qt::ControlModifier)) {
        leaveGridByTab(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return true;
    }
    const QString characters = PLKeys::charactersForKey(event->key(), event->text());
    PLKeys::Modifiers modifiers = PLKeys::modifiersFromQt(event->modifiers());
    // Alt with a letter or digit is a menu's mnemonic on Linux, never a character to type: a key no menu took
    // does not start an edit with its letter.
    if (modifiers.option && !modifiers.command && !modifiers.control
        && ((event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            || (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9)))
        return false;
    // A Linux desktop goes to the start and the end of a document with Ctrl+Home and Ctrl+End: the moves
    // that Home and End make in the grid. With the arrows, the page keys and Return, Ctrl is Option's Linux
    // form (rows or columns, and editing without selecting): a window manager takes Shift+Alt+arrows.
    if (modifiers.command && (characters == QChar(PLKeys::Home) || characters == QChar(PLKeys::End))) {
        modifiers.command = false;
    } else if (modifiers.command && !modifiers.option && isOptionKeyOfTheGrid(characters)) {
        modifiers.command = false;
        modifiers.option = true;
    }
    return handleKeyCharacters(characters, modifiers, event);
}

bool PLGridView::handleKeyCharacters(const QString& characters, const PLKeys::Modifiers& modifiers, QKeyEvent* event)
{
    const QRectF visible = visibleDocumentRect();
    QPointF target = visible.topLeft();
    const PLGridCoord position = m_selection.keyboardPosition();
    int64_t pr = position.y;
    int64_t pc = position.x;
    PLGridCoord anchor;
    PLGridCoord previous;
    if (modifiers.shift) {
        anchor = m_clickedCell;
        if (m_options.allowsMultipleSelection)
            previous = PLGridCoord { pc, pr };
    }
    // Command keys belong to the menus.
    if (modifiers.command)
        return false;
    // A sheet with nothing current (one just shown) takes typing and Return at its first row's first editable
    // cell: no key lands in a read-only column before it (the indicators).
    if (startsAtFirstEditableCell(characters)) {
        selectCellAtRow(0, 0, false);
        selectFirstEditableCellOfFocusedRow();
        pc = m_focusedCell.x;
        pr = m_focusedCell.y;
        if (characters.front().unicode() == PLKeys::Return || characters.front().unicode() == PLKeys::Enter
            || characters.front().unicode() == PLKeys::LineFeed)
            return true;
    }

    const PLIndexSet& rowSet = modifiers.option ? m_selectedRows : m_selectedCells;
    const PLIndexSet& colSet = modifiers.option ? m_selectedCols : m_selectedCells;
    bool move = false;
    bool rowMode = false;
    bool columnMode = false;
    bool isReturn = false;
    bool isDelete = false;
    for (const QChar ch : characters) {
        switch (ch.unicode()) {
        case PLKeys::UpArrow:
        case PLKeys::DownArrow: {
            const bool up = ch.unicode() == PLKeys::UpArrow;
            if (!rowSet.isEmpty())
                pr += up ? -1 : 1;
            target.ry() += up ? -double(defaultRowHeight()) : double(defaultRowHeight());
            move = true;
            rowMode = modifiers.option;
            break;
        }
        case PLKeys::LeftArrow:
        case PLKeys::RightArrow: {
            const bool left = ch.unicode() == PLKeys::LeftArrow;
            if (!colSet.isEmpty())
                pc += left ? -1 : 1;
            target.rx() += left ? -double(m_defaultColWidth) : double(m_defaultColWidth);
            move = true;
            columnMode = modifiers.option;
            break;
        }
        // Home and End go to the document's ends also from nothing selected (a document just opened).
        case PLKeys::Home:
            pr = 0;
            target = QPointF(0, 0);
            move = true;
            rowMode = modifiers.option;
            break;
        case PLKeys::End:
            pr = int64_t(lastRowForEndKey());
            target = QPointF(documentSize().width() - visible.width(), documentSize().height() - visible.height());
            move = true;
            rowMode = modifiers.option;
            break;
        case PLKeys::PageUp:
        case PLKeys::PageDown: {
            const bool up = ch.unicode() == PLKeys::PageUp;
            if (!rowSet.isEmpty()) {
                const uint64_t row = up ? rowIndexForPageUp(uint64_t(std::max<int64_t>(pr, 0)))
                                        : rowIndexForPageDown(uint64_t(std::max<int64_t>(pr, 0)));
                if (row != PLNotFound)
                    pr = int64_t(row);
            }
            target.ry() += up ? -visible.height() : visible.height();
            move = true;
            rowMode = modifiers.option;
            break;
        }
        case PLKeys::Return:
        case PLKeys::LineFeed:
        case PLKeys::Enter:
            isReturn = true;
            move = false;
            break;
        case PLKeys::Backspace:
        case PLKeys::Delete:
        case PLKeys::ForwardDelete:
        case PLKeys::DeleteCharacter:
            isDelete = true;
            move = false;
            break;
        case PLKeys::Tab:
        case PLKeys::BackTab: {
            if (isEditing())
                break;
            const bool forwards = ch.unicode() == PLKeys::Tab;
            if (m_options.tabLeavesAtEnds)
                tabThroughTable(forwards);
            else if (forwards)
                m_selection._selectNextCellAfterCell(m_focusedCell);
            else
                m_selection._selectPreviousCellAfterCell(m_focusedCell);
            return true;
        }
        default:
            break;
        }
    }

    if (move)
        return moveSelectionByKey(pr, pc, rowMode, columnMode, anchor, previous, target, modifiers);
    if (modifiers.control && isReturn)
        return insertRowByKey(modifiers.shift);
    if (isDelete && !m_selectedRows.isEmpty()) {
        PLIndexSet entries;
        for (const PLIndexSet::Range& range : m_selectedRows.ranges()) {
            for (uint64_t row = range.location; row < range.end(); ++row) {
                if (const PLRowInfo* info = rowInfoForRow(row); info && info->entry)
                    entries.add(row);
            }
        }
        if (entries.isEmpty()) {
            beep();
            return true;
        }
        if (removeEntryAtRows(entries))
            selectCellAtRow(int64_t(std::max<uint64_t>(entries.firstIndex(), 1) - 1), 0, false);
        return true;
    }
    if (m_selectedRows.isEmpty() && m_selectedCols.isEmpty() && rowCount() > 0 && columnCount() > 0) {
        // Return on a picture or tag cell opens its file dialog or menu instead of moving down.
        if (isReturn && m_focusedCell.x >= 0 && m_focusedCell.y >= 0 && !modifiers.option) {
            PLTextGridCell* cell = dataCellAtIndex(uint64_t(m_focusedCell.x));
            if (dynamic_cast<PLImageGridCell*>(cell) || dynamic_cast<PLTagsGridCell*>(cell)) {
                initFocusedCell();
                if (cell->keyDown(characters, rectForCellAtRow(uint64_t(m_focusedCell.y), uint64_t(m_focusedCell.x))))
                    return true;
            }
        }
        if (isReturn && !modifiers.option) {
            if (modifiers.shift) {
                moveFocusedCellToRow(m_focusedCell.y - 1, pc, true);
                return true;
            }
            const int64_t next = m_focusedCell.y + 1;
            if (next >= int64_t(rowCount()) - 1 && !addEntries(1, rowCount()))
                return false;
            moveFocusedCellToRow(next, pc, true);
            return true;
        }
        const PLTextGridCell* focusedColumnCell
            = m_focusedCell.x >= 0 ? dataCellAtIndex(uint64_t(m_focusedCell.x)) : nullptr;
        if (focusedColumnCell && focusedColumnCell->isEditable()) {
            if (m_selectedCells.count() != 1)
                return true;
            // Escape, the function keys and the like type nothing: they make no entries and start no edit.
            if (!isDelete && !(isReturn && modifiers.option) && !typesACharacter(characters))
                return false;
            const PLRowInfo* info = rowInfoForRow(uint64_t(std::max<int64_t>(m_focusedCell.y, 0)));
            if ((!info || !info->entry) && !isDelete) {
                const uint64_t entries = entryCount();
                if (m_focusedCell.y < 0 || uint64_t(m_focusedCell.y) < entries
                    || !addEntries(uint64_t(m_focusedCell.y) - entries + 1, entries))
                    return true;
            }
            if (shouldEditCellAtRow(uint64_t(m_focusedCell.y), uint64_t(m_focusedCell.x))) {
                if (isReturn && modifiers.option)
                    editColumn(m_focusedCell.x, m_focusedCell.y, nullptr, false);
                else
                    editColumn(m_focusedCell.x, m_focusedCell.y, event, true);
            }
            return true;
        }
        initFocusedCell();
        if (focusedColumnCell && m_focusedCell.y >= 0) {
            auto* cell = m_columnCells[uint64_t(m_focusedCell.x)].get();
            if (cell->keyDown(characters, rectForCellAtRow(uint64_t(m_focusedCell.y), uint64_t(m_focusedCell.x))))
                return true;
            // Delete on a picture cell removes the entry's picture (a beep when there is none).
            if (isDelete && clearImageOfFocusedCell())
                return true;
        }
        return false;
    }
    if (isReturn && !m_selectedRows.isEmpty()) {
        int64_t row
            = modifiers.shift ? int64_t(m_selectedRows.firstIndex()) - 1 : int64_t(m_selectedRows.lastIndex()) + 1;
        if (!modifiers.shift && row >= int64_t(rowCount()) && !addEntries(1, rowCount()))
            return false;
        if (row < 0)
            return false;
        selectRow(uint64_t(row), false);
        scrollCellToVisible(cellIndexForRow(row, std::max<int64_t>(pc, 0)));
        return true;
    }
    return false;
}

bool PLGridView::moveSelectionByKey(int64_t pr, int64_t pc, bool rowMode, bool columnMode, PLGridCoord anchor,
    PLGridCoord previous, QPointF target, const PLKeys::Modifiers& modifiers)
{
    // Control scrolls only.
    if (modifiers.control) {
        const QRectF visible = visibleDocumentRect();
        // Scrolling stops at the document's edges (at least the rows' and columns' extent).
        const double maxX = std::max(0.0, std::max(documentSize().width(), boundsWidth()) - visible.width());
        const double maxY = std::max(0.0, std::max(documentSize().height(), double(rowsHeight())) - visible.height());
        setDocumentOrigin(QPointF(std::clamp(target.x(), 0.0, maxX), std::clamp(target.y(), 0.0, maxY)));
        return true;
    }
    if (rowCount() == 0 || columnCount() == 0)
        return true;
    pr = std::clamp<int64_t>(pr, 0, int64_t(rowCount()) - 1);
    pc = std::clamp<int64_t>(pc, 0, int64_t(columnCount()) - 1);
    const PLGridCoord here { pc, pr };
    if (anchor.y == -1) {
        anchor = here;
        m_clickedCell = here;
    }
    if (m_clickedCell.y == -1)
        m_clickedCell = here;

    if (!modifiers.shift || !m_options.allowsMultipleSelection) {
        if (rowMode)
            selectRow(uint64_t(pr), false);
        else if (columnMode)
            selectCol(uint64_t(pc), false);
        else {
            moveFocusedCellToRow(pr, pc, true);
            keyboardDidGoToRow(uint64_t(pr));
            return true;
        }
    } else if (rowMode) {
        if (m_selectedRows.isEmpty()) {
            selectRow(uint64_t(pr), false);
            m_currentCell = here;
        } else {
            m_selectedCells.clear();
            m_selectedCols.clear();
            m_selection.selectContiguousRows(here, anchor, previous);
        }
    } else if (columnMode) {
        if (m_selectedCols.isEmpty()) {
            selectCol(uint64_t(pc), false);
            m_currentCell = here;
        } else {
            m_selectedCells.clear();
            m_selectedRows.clear();
            m_selection.selectContiguousCols(here, anchor, previous);
        }
    } else if (m_selectedCells.isEmpty()) {
        selectCellAtRow(pr, pc, false);
        m_currentCell = here;
    } else {
        m_selectedRows.clear();
        m_selectedCols.clear();
        m_selection.selectContiguousCells(here, anchor, previous);
    }
    scrollCellToVisible(cellIndexForRow(pr, pc));
    keyboardDidGoToRow(uint64_t(pr));
    return true;
}

bool PLGridView::insertRowByKey(bool above)
{
    int64_t row = m_focusedCell.y;
    if (row < 0 && !m_selectedRows.isEmpty()) {
        row = int64_t(above ? m_selectedRows.firstIndex() : m_selectedRows.lastIndex());
        m_focusedCell.y = row;
    }
    // Nothing focused and nothing selected: there is no row to insert at.
    if (row < 0)
        return true;
    const int64_t newRow = above ? row : row + 1;
    if (!addEntries(1, uint64_t(newRow)))
        return true;
    selectCellAtRow(newRow, 0, false);
    if (selectFirstEditableCellOfFocusedRow())
        editColumn(m_focusedCell.x, m_focusedCell.y, nullptr, true);
    return true;
}
