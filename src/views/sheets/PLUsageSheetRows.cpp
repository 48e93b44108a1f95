/*
 * Keeps the row layout of a usage sheet and converts between its two numberings: sheet rows, which
 * count owners and assignments, and project rows, which count owners alone. A reload calls clear,
 * then appends each owner followed at once by its assignments, since an assignment joins the last
 * owner appended. The conversions then read m_rows and m_ownerRows by index, while the lookup by
 * entry uses a hash filled on demand. The selection and insert methods build on the same two
 * vectors and clip or specially answer rows past the entries.
 */
#include "views/sheets/PLUsageSheetRows.h"

#include "model/entries/PLEntry.h"

#include <algorithm>

void PLUsageSheetRows::clear(uint64_t lowerBound)
{
    m_rows.clear();
    m_ownerRows.clear();
    m_rowOfEntry.clear();
    m_rowOfEntryBuilt = false;
    // A call without an argument sets the bound back to 0, so a sheet with a summary row must pass
    // 1 at each clear.
    m_lowerBound = lowerBound;
}

void PLUsageSheetRows::reserve(uint64_t rows)
{
    m_rows.reserve(rows);
}

uint64_t PLUsageSheetRows::rowOfEntry(const PLEntry* entry) const
{
    // Made at the first question after the rows were laid out: most reloads are asked none.
    if (!m_rowOfEntryBuilt) {
        m_rowOfEntry.clear();
        m_rowOfEntry.reserve(qsizetype(m_rows.size()));
        // From the bottom up: an entry shown twice keeps its first row, as a search from the top would find it.
        for (uint64_t row = m_rows.size(); row-- > 0;)
            m_rowOfEntry.insert(m_rows[row].entry, row);
        // The flag, not an empty hash, tells that the lookup is current, so a sheet without rows
        // does not rebuild it at each question.
        m_rowOfEntryBuilt = true;
    }
    return m_rowOfEntry.value(entry, PLNotFound);
}

void PLUsageSheetRows::appendOwner(const PLEntry* owner)
{
    const uint64_t row = entryCount();
    // The project row is read before the owner joins m_ownerRows: with owners in rows 0 and 3 and
    // five entries, the next owner gets sheet row 5 and project row 2.
    m_rows.push_back({ owner, uint64_t(m_ownerRows.size()), Kind::Owner });
    m_ownerRows.push_back(row);
    m_rowOfEntryBuilt = false;
}

void PLUsageSheetRows::appendAssignment(const PLEntry* assignment)
{
    // An assignment carries its owner's project row, which lets ownerRowOfRow find the owner
    // without a search. Before the first owner it takes 0, for which sheetRowOfProjectRow has no
    // answer yet.
    const uint64_t owner = m_ownerRows.empty() ? 0 : uint64_t(m_ownerRows.size()) - 1;
    m_rows.push_back({ assignment, owner, Kind::Assignment });
    m_rowOfEntryBuilt = false;
}

PLUsageSheetRows::Kind PLUsageSheetRows::kindOfRow(uint64_t row) const
{
    return row < entryCount() ? m_rows[row].kind : Kind::Empty;
}

uint64_t PLUsageSheetRows::sheetRowOfProjectRow(uint64_t projectRow) const
{
    return projectRow < ownerCount() ? m_ownerRows[projectRow] : PLNotFound;
}

uint64_t PLUsageSheetRows::projectRowOfRow(uint64_t row) const
{
    return isOwnerRow(row) ? m_rows[row].projectRow : PLNotFound;
}

uint64_t PLUsageSheetRows::ownerRowOfRow(uint64_t row) const
{
    if (row >= entryCount() || m_rows[row].kind == Kind::Empty)
        return PLNotFound;
    return sheetRowOfProjectRow(m_rows[row].projectRow);
}

// With owners in rows 0 and 3 and five entries, row 1 belongs to project row 0, so project row 1
// is looked up and answers row 3. Row 4 finds no project row 2 and answers 5, the entry count.
uint64_t PLUsageSheetRows::nextOwnerRow(uint64_t row) const
{
    if (row >= entryCount())
        return row;
    if (isOwnerRow(row))
        return row;
    // An assignment row's owner stands above it: the next owner is the one after that.
    return sheetRowOfProjectRow(m_rows[row].projectRow + 1) == PLNotFound
        ? entryCount()
        : sheetRowOfProjectRow(m_rows[row].projectRow + 1);
}

uint64_t PLUsageSheetRows::nextOwnerProjectRow(uint64_t row) const
{
    if (row >= entryCount())
        return row;
    const uint64_t next = nextOwnerRow(row);
    // The answer entryCount() is not an index into m_rows, so it is caught first and becomes
    // ownerCount(), the position that appends.
    return next >= entryCount() ? ownerCount() : m_rows[next].projectRow;
}

uint64_t PLUsageSheetRows::priorOwnerRow(uint64_t row) const
{
    if (row >= entryCount())
        return row;
    if (row <= m_lowerBound)
        return m_lowerBound;
    const uint64_t owner = ownerRowOfRow(row);
    // With a lower bound of 1, an assignment in row 2 whose owner is in row 0 answers 1, not 0.
    return owner == PLNotFound || owner <= m_lowerBound ? m_lowerBound : owner;
}

uint64_t PLUsageSheetRows::priorOwnerProjectRow(uint64_t row) const
{
    if (row >= entryCount())
        return row;
    if (row <= m_lowerBound)
        return m_lowerBound;
    const uint64_t owner = ownerRowOfRow(row);
    return owner == PLNotFound || owner <= m_lowerBound ? m_lowerBound : m_rows[owner].projectRow;
}

PLIndexSet PLUsageSheetRows::rowsOfSelection(const PLIndexSet& selectedRows, const PLIndexSet& selectedCells,
    uint64_t columns, const PLIndexSet& chosenBeside) const
{
    if (!selectedRows.isEmpty())
        return selectedRows;
    PLIndexSet entries;
    // Cell indexes cannot be turned into rows without a column count, and the division below would
    // be by zero.
    if (columns == 0)
        return entries;
    // Cells of one row follow one another: each range of cells covers a run of rows.
    for (const PLIndexSet::Range& range : selectedCells.ranges()) {
        // With 4 columns, cells 6 to 9 give first 6 / 4 = 1 and last 9 / 4 + 1 = 3, so rows 1 and
        // 2 are added. The clip to entryCount() leaves out the empty rows.
        const uint64_t first = range.location / columns;
        const uint64_t last = std::min((range.end() - 1) / columns + 1, entryCount());
        for (uint64_t row = first; row < last; ++row)
            entries.add(row);
    }
    // Cells selected only in empty rows give an empty set here; they still count as a selection,
    // so the choice beside the sheet does not replace them.
    if (!entries.isEmpty() || !selectedCells.isEmpty())
        return entries;
    // The commands that the selection allows act on what the view beside the sheet chose.
    PLIndexSet chosen;
    for (uint64_t row : chosenBeside.indexes()) {
        if (row < entryCount())
            chosen.add(row);
    }
    return chosen;
}

// Assignment rows add nothing and are not replaced by their owners, so a selection of assignments
// alone gives an empty set.
PLIndexSet PLUsageSheetRows::projectRowsOfRows(const PLIndexSet& rows) const
{
    PLIndexSet projectRows;
    for (const PLIndexSet::Range& range : rows.ranges()) {
        const uint64_t end = std::min(range.end(), entryCount());
        for (uint64_t row = range.location; row < end; ++row) {
            if (m_rows[row].kind == Kind::Owner)
                projectRows.add(m_rows[row].projectRow);
        }
    }
    return projectRows;
}

// The ranges are clipped to the entries, so the blank rows below them are not found even when
// Kind::Empty is asked for.
PLIndexSet PLUsageSheetRows::rowsOfKind(const PLIndexSet& rows, Kind kind) const
{
    PLIndexSet found;
    for (const PLIndexSet::Range& range : rows.ranges()) {
        const uint64_t end = std::min(range.end(), entryCount());
        for (uint64_t row = range.location; row < end; ++row) {
            if (m_rows[row].kind == kind)
                found.add(row);
        }
    }
    return found;
}

PLIndexSet PLUsageSheetRows::sheetRowsOfProjectRows(const PLIndexSet& projectRows) const
{
    PLIndexSet rows;
    for (const PLIndexSet::Range& range : projectRows.ranges()) {
        const uint64_t end = std::min(range.end(), ownerCount());
        for (uint64_t projectRow = range.location; projectRow < end; ++projectRow)
            rows.add(m_ownerRows[projectRow]);
    }
    return rows;
}

PLUsageSheetRows::InsertPosition PLUsageSheetRows::insertPosition(
    const PLIndexSet& selectedEntryRows, uint64_t firstCellRow, bool below) const
{
    InsertPosition position;
    uint64_t sheetRow = PLNotFound;
    if (!selectedEntryRows.isEmpty()) {
        // Below goes after the last selected row's owner and its assignments, above before the first's owner.
        sheetRow
            = below ? nextOwnerRow(selectedEntryRows.lastIndex() + 1) : priorOwnerRow(selectedEntryRows.firstIndex());
        position.edits = true;
    } else if (firstCellRow != PLNotFound) {
        // A cell's row is taken as it is, whether the owner goes above or below.
        sheetRow = firstCellRow;
        position.edits = true;
    }
    if (sheetRow == PLNotFound) {
        position.projectRow = ownerCount();
    } else if (sheetRow > entryCount()) {
        // With 2 owners, five entries and a cell in row 8, fillCount is 3 for rows 5 to 7, and the
        // new owner gets project row 2 + 3 = 5.
        position.fillCount = sheetRow - entryCount();
        position.projectRow = ownerCount() + position.fillCount;
    } else if (selectedEntryRows.isEmpty()) {
        // A cell among the entries or in the first empty row: the end of the owners.
        position.projectRow = ownerCount();
    } else {
        if (sheetRow < m_lowerBound)
            sheetRow = m_lowerBound;
        // A sheet row equal to entryCount() has no project row; the PLNotFound answered for it
        // becomes the end of the owners in the next step.
        position.projectRow = projectRowOfRow(sheetRow);
    }
    if (position.projectRow == PLNotFound)
        position.projectRow = ownerCount();
    if (position.projectRow < m_lowerBound)
        position.projectRow = m_lowerBound;
    return position;
}

// The shared pointers keep the entries alive after the rows are cleared or the project lets go of
// them. shared_from_this needs each entry to be held by a shared_ptr already.
QHash<uint64_t, std::shared_ptr<PLEntry>> PLUsageSheetRows::entriesOfRows(const PLIndexSet& rows) const
{
    QHash<uint64_t, std::shared_ptr<PLEntry>> entries;
    for (const PLIndexSet::Range& range : rows.ranges()) {
        for (uint64_t row = range.location; row < range.end() && row < entryCount(); ++row) {
            // The rows keep the entries they show; the project owns them.
            if (const PLEntry* entry = m_rows[row].entry)
                entries.insert(row, const_cast<PLEntry*>(entry)->shared_from_this());
        }
    }
    return entries;
}
