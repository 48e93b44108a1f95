/*
 * Lays the texts of cells end to end on one line of character positions, so that a position leads
 * back to a row and column and a search hit is a plain range. `append` builds the line,
 * `replaceRow` swaps one row's pieces and shifts what follows, and the other methods read it. The
 * binary searches rest on two rules: ranges follow one another without gaps, and pieces are in
 * ascending row order.
 */
#include "grid/PLTextFinderIndex.h"

#include <algorithm>

void PLTextFinderIndex::clear()
{
    m_entries.clear();
    m_length = 0;
}

// Rows must arrive in ascending order; nothing here checks it, yet `replaceRow` and
// `visibleTextRanges` search by row. Texts of 4 and 3 characters get the ranges 0 to 3 and 4 to 6.
void PLTextFinderIndex::append(uint64_t row, uint64_t column, QString text)
{
    // An empty piece would hold no character and share its location with the next one.
    if (text.isEmpty())
        return;
    PLTextFinderIndexEntry entry;
    // The size has to be read before the text is moved away on the next line.
    entry.range = PLTextRange { qsizetype(m_length), text.size() };
    entry.string = std::move(text);
    entry.rowIndex = row;
    entry.colIndex = column;
    m_length += entry.range.length;
    m_entries.push_back(std::move(entry));
}

// Answers the number of pieces when no piece holds the index, so callers must compare the result
// with that count before using it.
size_t PLTextFinderIndex::positionForCharacterIndex(uint64_t index) const
{
    if (index >= m_length)
        return m_entries.size();
    // The first piece that ends after the index holds it (the ranges are contiguous).
    const auto found = std::upper_bound(m_entries.begin(), m_entries.end(), index,
        [](uint64_t value, const PLTextFinderIndexEntry& entry) { return value < uint64_t(entry.range.end()); });
    if (found == m_entries.end() || uint64_t(found->range.location) > index)
        return m_entries.size();
    return size_t(found - m_entries.begin());
}

// The pointer leads into `m_entries`, so it must not be kept across `append`, `replaceRow` or
// `clear`.
const PLTextFinderIndexEntry* PLTextFinderIndex::entryForCharacterIndex(uint64_t index) const
{
    const size_t position = positionForCharacterIndex(index);
    return position < m_entries.size() ? &m_entries[position] : nullptr;
}

PLTextRange PLTextFinderIndex::rangeWithinPiece(const PLTextRange& range) const
{
    const PLTextFinderIndexEntry* entry
        = range.location < 0 ? nullptr : entryForCharacterIndex(uint64_t(range.location));
    if (!entry)
        return PLTextRange { range.location, 0 };
    // Only the end is cut back. For a piece over 4 to 6, a range at 5 with length 10 keeps min(10,
    // 7 - 5) = 2 characters.
    return PLTextRange { range.location, std::min(range.length, entry->range.end() - range.location) };
}

// Replaces the row's pieces where they stand. A row that had none gets its pieces before the first
// later row, and passing no text at all removes the row from the index.
void PLTextFinderIndex::replaceRow(uint64_t row, const std::vector<std::pair<uint64_t, QString>>& pieces)
{
    const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), row,
        [](const PLTextFinderIndexEntry& entry, uint64_t value) { return entry.rowIndex < value; });
    auto last = first;
    while (last != m_entries.end() && last->rowIndex == row)
        ++last;
    // Where the row has no pieces yet, this is the start of the next row's text, or the total
    // length when nothing follows.
    const qsizetype start = first != m_entries.end() ? first->range.location : qsizetype(m_length);
    qsizetype oldLength = 0;
    for (auto it = first; it != last; ++it)
        oldLength += it->range.length;
    std::vector<PLTextFinderIndexEntry> replacement;
    qsizetype newLength = 0;
    for (const auto& [column, text] : pieces) {
        if (text.isEmpty())
            continue;
        PLTextFinderIndexEntry entry;
        entry.string = text;
        entry.range = PLTextRange { start + newLength, text.size() };
        entry.rowIndex = row;
        entry.colIndex = column;
        newLength += entry.range.length;
        replacement.push_back(std::move(entry));
    }
    // Erasing and inserting invalidate earlier iterators, so each step goes on from the iterator
    // the previous one returned.
    const auto at = m_entries.erase(first, last);
    const auto inserted = m_entries.insert(at, replacement.begin(), replacement.end());
    // The later pieces move by the change of the row's length.
    for (auto it = inserted + qsizetype(replacement.size()); it != m_entries.end(); ++it)
        it->range.location = it->range.location - oldLength + newLength;
    // If a row of 3 characters at 4 becomes 5 long, a next piece at 7 moves to 9 and a total of 10
    // becomes 12.
    m_length = uint64_t(qsizetype(m_length) - oldLength + newLength);
}

// Gives one range per row with visible text; both row and column bounds are inclusive. Adding up
// lengths yields a true range only while a row's pieces are in column order, because the visible
// ones then lie next to each other.
std::vector<PLTextRange> PLTextFinderIndex::visibleTextRanges(
    uint64_t firstRow, uint64_t lastRow, uint64_t firstColumn, uint64_t lastColumn) const
{
    std::vector<PLTextRange> ranges;
    const uint64_t lowRow = firstRow == PLNotFound ? 0 : firstRow;
    const uint64_t lowColumn = firstColumn == PLNotFound ? 0 : firstColumn;
    // The pieces are ordered by row: start at the first visible row.
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), lowRow,
        [](const PLTextFinderIndexEntry& entry, uint64_t value) { return entry.rowIndex < value; });
    bool open = false;
    PLTextRange run;
    uint64_t runRow = PLNotFound;
    for (; it != m_entries.end(); ++it) {
        if (it->rowIndex > lastRow)
            break;
        // Text of neighbouring rows can be adjacent as well, so a run has to be closed by row or
        // two rows would merge into one range.
        if (open && it->rowIndex != runRow) {
            ranges.push_back(run);
            open = false;
        }
        if (it->colIndex < lowColumn || it->colIndex > lastColumn)
            continue;
        if (!open) {
            run = it->range;
            runRow = it->rowIndex;
            open = true;
        } else {
            run.length += it->range.length;
        }
    }
    // The last run has no later row to close it.
    if (open)
        ranges.push_back(run);
    return ranges;
}

// Spans from the first start to the last end, hidden columns between them included: ranges of 4 at
// 0 and 3 at 10 give 13 characters from 0. The ranges must be in ascending order, as
// `visibleTextRanges` returns them.
PLTextRange PLTextFinderIndex::visibleCharacterRange(const std::vector<PLTextRange>& ranges)
{
    if (ranges.empty())
        return {};
    return PLTextRange { ranges.front().location, ranges.back().end() - ranges.front().location };
}

std::vector<PLTextRange> PLTextFinderIndex::findAll(const QString& text) const
{
    return findAllInRange(text, PLTextRange { 0, qsizetype(m_length) });
}

std::vector<PLTextRange> PLTextFinderIndex::findAllInRange(const QString& text, const PLTextRange& range) const
{
    std::vector<PLTextRange> matches;
    if (text.isEmpty() || range.length <= 0 || range.location < 0)
        return matches;
    const qsizetype length = text.size();
    // Starts at the piece that holds the range's start; a start past the text gives the piece
    // count and the loop does not run.
    for (size_t position = positionForCharacterIndex(uint64_t(range.location)); position < m_entries.size();
         ++position) {
        const PLTextFinderIndexEntry& entry = m_entries[position];
        if (entry.range.location >= range.end())
            break;
        // Each piece alone: no match runs from one cell into the next.
        qsizetype from = 0;
        while ((from = entry.string.indexOf(text, from, Qt::CaseInsensitive)) >= 0) {
            const PLTextRange match { entry.range.location + from, length };
            // The first and last pieces may stick out of the range, so a match counts only if it
            // lies wholly inside.
            if (match.location >= range.location && match.end() <= range.end())
                matches.push_back(match);
            // Stepping over the whole match keeps matches from overlapping: "aa" in "aaaa" is
            // found at 0 and 2, not at 1.
            from += length;
        }
    }
    return matches;
}
