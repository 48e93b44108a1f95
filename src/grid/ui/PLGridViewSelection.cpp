/*
 * Answers whether cells, rows and columns may be selected and carries a changed selection on to
 * the screen. The two commit hooks form a pair: the first stores the outline's bounds, the second
 * passes old and new bounds on together. A rebuild instead repaints the whole grid, its header and
 * its strip.
 */
#include "controls/ui/PLErrorPopover.h"
#include "document/ui/PLDocumentController.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLGridView.h"

// The grid's half of the selection: answering the rules' questions and showing their result.

bool PLGridView::selectionRowHasEntry(uint64_t row) const
{
    return row < m_rowInfos.size() && m_rowInfos[row].entry != nullptr;
}

namespace {

bool PLGridViewInVersionBrowser()
{
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    return controller && controller->inVersionBrowser();
}

} // namespace

bool PLGridView::shouldSelectCellAtRow(uint64_t, uint64_t) const
{
    // Only cells obey allowsSelection; rows and columns depend on the version browser alone.
    return !PLGridViewInVersionBrowser() && m_options.allowsSelection;
}

bool PLGridView::shouldSelectRow(uint64_t) const
{
    return !PLGridViewInVersionBrowser();
}

bool PLGridView::shouldSelectCol(uint64_t) const
{
    return !PLGridViewInVersionBrowser();
}

void PLGridView::selectionWillCommit()
{
    PLErrorPopover::sharedPopover()->closePopover();
    m_selectionAreaBeforeCommit = m_selectionOutlines.bounds;
}

void PLGridView::selectionDidRebuild()
{
    m_heldSelection = heldSelection();
    updateSelectionPath();
    // The grid paints a virtual document through its viewport: what moved is redrawn with the whole view,
    // and the companion strips redraw their outlines.
    update();
    if (QWidget* header = plHeaderView())
        header->update();
    if (QWidget* strip = indikatorView())
        strip->update();
    abortEditing();
}

void PLGridView::selectionDidCommit()
{
    m_heldSelection = heldSelection();
    selectionMovedFromRect(m_selectionAreaBeforeCommit, m_selectionOutlines.bounds);
    if (contentView())
        contentView()->selectionDidChange(this);
}

void PLGridView::selectEntry(const PLEntry* entry)
{
    uint64_t row = 0;
    if (!rowInfoWithEntry(entry, &row))
        return;
    selectCellAtRow(int64_t(row), 0, false);
    scrollRowToVisible(row);
}

QString PLGridView::selectedColumn() const
{
    // Selected rows span the columns and so name none, even when columns or cells are selected
    // too.
    if (!m_selectedRows.isEmpty())
        return {};
    // Whole columns go before cells. A cell index counts row by row: with 5 columns, cell 12 gives
    // 12 % 5 = column 2. PLNotFound stays when nothing is selected and fails the range check
    // below.
    uint64_t column = PLNotFound;
    if (!m_selectedCols.isEmpty())
        column = m_selectedCols.firstIndex();
    else if (!m_selectedCells.isEmpty() && columnCount() > 0)
        column = m_selectedCells.firstIndex() % columnCount();
    if (column >= m_headerCells.size())
        return {};
    return m_headerCells[column]->identifier();
}
