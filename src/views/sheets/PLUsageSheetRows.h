#pragma once

#include "platform/PLIndexSet.h"

#include <QHash>

#include <cstdint>
#include <memory>
#include <vector>

class PLEntry;

/// The rows of a usage sheet: each visible owner (a task or a resource), followed by one row per assignment
/// of it when assignments are shown. The project's row operations count owners ("project rows"); the sheet
/// counts all rows ("sheet rows"). The conversions are answered from maps made once per reload, so that a
/// selection or a drop never scans the rows per selected entry.
///
/// Rows at or past `entryCount()` are the empty rows below the entries.
class PLUsageSheetRows
{
public:
    enum class Kind : uint8_t { Empty, Owner, Assignment };

    /// Empties the rows; `lowerBound` is the first row a backward search may answer (1 while the project
    /// summary task fills row 0, else 0).
    void clear(uint64_t lowerBound = 0);
    void reserve(uint64_t rows);
    /// Appends the row of the next visible owner (its project row is the number of owners before it).
    void appendOwner(const PLEntry* owner);
    /// Appends the row of an assignment of the last owner.
    void appendAssignment(const PLEntry* assignment);

    uint64_t entryCount() const { return uint64_t(m_rows.size()); }
    uint64_t ownerCount() const { return uint64_t(m_ownerRows.size()); }
    uint64_t lowerBound() const { return m_lowerBound; }
    Kind kindOfRow(uint64_t row) const;
    bool isOwnerRow(uint64_t row) const { return kindOfRow(row) == Kind::Owner; }
    bool isAssignmentRow(uint64_t row) const { return kindOfRow(row) == Kind::Assignment; }
    const PLEntry* entryAtRow(uint64_t row) const { return row < entryCount() ? m_rows[row].entry : nullptr; }

    /// The sheet row of an entry (owner or assignment); `PLNotFound` when it has none.
    uint64_t rowOfEntry(const PLEntry* entry) const;
    /// The sheet row of the owner at a project row; `PLNotFound` outside the owners.
    uint64_t sheetRowOfProjectRow(uint64_t projectRow) const;
    /// The project row of the owner in a sheet row; `PLNotFound` for an assignment row or past the entries.
    uint64_t projectRowOfRow(uint64_t row) const;
    /// The sheet row of the owner a row belongs to (itself for an owner row); `PLNotFound` past the entries.
    uint64_t ownerRowOfRow(uint64_t row) const;

    /// The first owner row at or after the row; `entryCount()` when none follows; a row past the entries as it
    /// is.
    uint64_t nextOwnerRow(uint64_t row) const;
    /// The project row of the first owner at or after the row; the number of owners when none follows; a row
    /// past the entries as it is.
    uint64_t nextOwnerProjectRow(uint64_t row) const;
    /// The nearest owner row at or before the row, never above the lower bound (answered when nothing is
    /// found or the row is at or above it); a row past the entries as it is.
    uint64_t priorOwnerRow(uint64_t row) const;
    /// The project row of `priorOwnerRow`; the lower bound itself when no owner is found or the row is at or
    /// above it; a row past the entries as it is.
    uint64_t priorOwnerProjectRow(uint64_t row) const;

    /// The rows a sheet's selection covers: its whole rows, else the rows of its cells (of `columns` each), else
    /// the entries chosen in the view beside it (a click there selects no row or cell of the sheet).
    PLIndexSet rowsOfSelection(const PLIndexSet& selectedRows, const PLIndexSet& selectedCells, uint64_t columns,
        const PLIndexSet& chosenBeside) const;
    /// The project rows of the owners among the sheet rows.
    PLIndexSet projectRowsOfRows(const PLIndexSet& rows) const;
    /// The sheet rows among `rows` of one kind.
    PLIndexSet rowsOfKind(const PLIndexSet& rows, Kind kind) const;
    /// The sheet rows of the owners at the project rows.
    PLIndexSet sheetRowsOfProjectRows(const PLIndexSet& projectRows) const;

    /// The entries of the rows as they stand now, for work that outlives the rows (a paste that waits on a
    /// question); rows without an entry are absent.
    QHash<uint64_t, std::shared_ptr<PLEntry>> entriesOfRows(const PLIndexSet& rows) const;

    /// Where a new owner goes.
    struct InsertPosition
    {
        /// The project row the owner is inserted at (the number of owners appends).
        uint64_t projectRow = 0;
        /// Empty owners to append first, so that the new one lands in the empty row chosen.
        uint64_t fillCount = 0;
        /// Whether the new owner's row is edited afterwards (something was selected).
        bool edits = false;
    };
    /// The position of a new owner: below (or above) the selected entry rows' owners, else at the row of
    /// the first selected cell when it lies past the entries, else at the end. Never above the lower bound.
    InsertPosition insertPosition(const PLIndexSet& selectedEntryRows, uint64_t firstCellRow, bool below) const;

private:
    struct Row
    {
        const PLEntry* entry = nullptr;
        /// The owner's project row; for an assignment row its owner's.
        uint64_t projectRow = 0;
        Kind kind = Kind::Empty;
    };
    std::vector<Row> m_rows;
    /// The sheet row of each owner, by project row.
    std::vector<uint64_t> m_ownerRows;
    mutable QHash<const PLEntry*, uint64_t> m_rowOfEntry;
    mutable bool m_rowOfEntryBuilt = false;
    uint64_t m_lowerBound = 0;
};
