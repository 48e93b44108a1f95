#pragma once

#include <QRectF>

#include <cstdint>
#include <memory>
#include <vector>

class PLKanbanColumn;

/// One board column as printed on one page: where it stands in the content area, its printed width, its
/// place among the columns of its horizontal page and the cards it shows there (indexes into the print view's
/// card list, in order).
struct PLPrintKanbanEntry
{
    PLPrintKanbanEntry() = default;
    explicit PLPrintKanbanEntry(std::shared_ptr<PLKanbanColumn> column)
        : kanbanColumn(std::move(column))
    { }
    /// The same column, place, width and offset as another entry, without its cards.
    static PLPrintKanbanEntry copyWithoutCards(const PLPrintKanbanEntry& other)
    {
        PLPrintKanbanEntry entry(other.kanbanColumn);
        entry.offsetX = other.offsetX;
        entry.width = other.width;
        entry.pageColumnIndex = other.pageColumnIndex;
        entry.boardColumnIndex = other.boardColumnIndex;
        return entry;
    }

    /// x relative to the content area.
    double offsetX = 0;
    double width = 0;
    uint64_t pageColumnIndex = 0;
    /// The column's index on the board.
    uint64_t boardColumnIndex = 0;
    std::shared_ptr<PLKanbanColumn> kanbanColumn;
    std::vector<uint64_t> tasks;
    /// Set when the column is drawn.
    QRectF columnRect;
};
