#pragma once

#include "controls/PLDatePartEditing.h"
#include "platform/PLIndexSet.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

/// One piece of searchable text: the text one cell displays, where it lies in the joined text, and the
/// cell's row (counted with the empty rows) and column position.
struct PLTextFinderIndexEntry
{
    QString string;
    PLTextRange range { -1, 0 };
    uint64_t rowIndex = PLNotFound;
    uint64_t colIndex = PLNotFound;
};

/// The text of a sheet as one string made of pieces, one per non-empty searchable cell, in row and then
/// column order, joined without separators: the pieces' ranges are contiguous from 0 and none is empty.
/// Finding never matches across two pieces.
///
/// A character is found by binary search over the pieces' starts, and an edit of one row replaces only that
/// row's pieces and shifts the later starts, so that a large sheet stays quick to search while it is edited.
class PLTextFinderIndex
{
public:
    void clear();
    /// Room for that many pieces, so that building a large index does not move them again and again.
    void reserve(size_t pieces) { m_entries.reserve(pieces); }
    /// Appends a piece after every other (rows, then columns, in order); an empty text adds nothing.
    void append(uint64_t row, uint64_t column, QString text);
    /// The length of the joined text: the end of the last piece, 0 without pieces.
    uint64_t length() const { return m_length; }
    const std::vector<PLTextFinderIndexEntry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.empty(); }

    /// The piece that holds the character; null at or past the length.
    const PLTextFinderIndexEntry* entryForCharacterIndex(uint64_t index) const;
    /// The range cut at the end of the piece that holds its start (never beyond it); empty when no piece
    /// holds the start.
    PLTextRange rangeWithinPiece(const PLTextRange& range) const;
    /// Replaces the pieces of one row ((column, text) in column order) and moves the later pieces.
    void replaceRow(uint64_t row, const std::vector<std::pair<uint64_t, QString>>& pieces);

    /// One range per row that has pieces in the rows and columns given (bounds inclusive; a first row or
    /// column of `PLNotFound` sets no lower bound, a last one of `PLNotFound` no upper bound).
    std::vector<PLTextRange> visibleTextRanges(
        uint64_t firstRow, uint64_t lastRow, uint64_t firstColumn, uint64_t lastColumn) const;
    /// The one range from the start of the first to the end of the last range; (0, 0) for none.
    static PLTextRange visibleCharacterRange(const std::vector<PLTextRange>& ranges);

    /// Every match of the text, ignoring case, inside the pieces and in order; none for an empty text.
    std::vector<PLTextRange> findAll(const QString& text) const;
    /// The matches inside the range only (the visible part, say).
    std::vector<PLTextRange> findAllInRange(const QString& text, const PLTextRange& range) const;

private:
    /// The position of the piece holding the character, or the number of pieces.
    size_t positionForCharacterIndex(uint64_t index) const;

    std::vector<PLTextFinderIndexEntry> m_entries;
    uint64_t m_length = 0;
};
