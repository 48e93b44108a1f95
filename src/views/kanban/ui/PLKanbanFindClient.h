#pragma once

#include "grid/PLTextFinderIndex.h"
#include "grid/ui/PLTextFinder.h"

class PLKanbanView;
class PLTask;

/// The text finder's client over a Kanban board: the search text is the cards' titles (their tasks' names),
/// column by column and card by card as the board shows them, each card a piece that no match runs out of.
/// A match shows where its card stands; the card itself shows through the finder's overlay.
class PLKanbanFindClient : public PLTextFinderClient
{
public:
    explicit PLKanbanFindClient(PLKanbanView& board)
        : m_board(board)
    { }

    /// The task whose card holds the character; null for none.
    PLTask* taskAtIndex(uint64_t index) const;

    uint64_t stringLength() const override;
    QString stringAtIndex(uint64_t index, PLTextRange* effectiveRange, bool* endsWithSearchBoundary) const override;
    std::vector<PLTextRange> visibleCharacterRanges() const override;
    std::vector<QRectF> rectsForCharacterRange(const PLTextRange& range) const override;
    void drawCharactersInRange(const PLTextRange&, QPainter&) override { }
    void scrollRangeToVisible(const PLTextRange& range) override;
    QWidget* finderContentView() override;

private:
    /// The pieces as the board shows its cards now: row = column position, column = card position.
    void rebuild() const;
    /// The card's rectangle in the finder's content view; empty when the card has no place.
    QRectF cardRect(const PLTextFinderIndexEntry& entry) const;

    PLKanbanView& m_board;
    mutable PLTextFinderIndex m_index;
};
