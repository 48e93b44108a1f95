/*
 * Offers card titles to the text finder as one run of characters, backed by an index of pieces.
 * Asking for the length rebuilds the index, and the other queries read it as it was left then, so
 * the length has to be asked for first. Each entry stores positions, not tasks, and these are
 * looked up in the board's present columns when a card is needed.
 */
#include "views/kanban/ui/PLKanbanFindClient.h"

#include "model/tasks/PLTask.h"
#include "views/kanban/ui/PLKanbanTableView.h"
#include "views/kanban/ui/PLKanbanTableViewController.h"
#include "views/kanban/ui/PLKanbanView.h"

#include <QAbstractScrollArea>

void PLKanbanFindClient::rebuild() const
{
    m_index.clear();
    const QList<PLKanbanTableViewController*>& columns = m_board.splitViewItems();
    for (qsizetype column = 0; column < columns.size(); ++column) {
        const QList<std::shared_ptr<PLTask>>& cards = columns.at(column)->tasks();
        for (qsizetype card = 0; card < cards.size(); ++card) {
            // A null card adds no text but still uses up its position: with a null in the middle
            // of three, the entries are cards 0 and 2, which match the list when looked up later.
            if (cards.at(card))
                m_index.append(uint64_t(column), uint64_t(card), cards.at(card)->name());
        }
    }
}

PLTask* PLKanbanFindClient::taskAtIndex(uint64_t index) const
{
    const PLTextFinderIndexEntry* entry = m_index.entryForCharacterIndex(index);
    const QList<PLKanbanTableViewController*>& columns = m_board.splitViewItems();
    // Columns or cards may have gone since the index was built, so both positions are checked
    // against the present lists.
    if (!entry || entry->rowIndex >= uint64_t(columns.size()))
        return nullptr;
    const QList<std::shared_ptr<PLTask>>& cards = columns.at(qsizetype(entry->rowIndex))->tasks();
    return entry->colIndex < uint64_t(cards.size()) ? cards.at(qsizetype(entry->colIndex)).get() : nullptr;
}

uint64_t PLKanbanFindClient::stringLength() const
{
    // A search starts here: the cards are read as they stand now.
    rebuild();
    return m_index.length();
}

QString PLKanbanFindClient::stringAtIndex(
    uint64_t index, PLTextRange* effectiveRange, bool* endsWithSearchBoundary) const
{
    const PLTextFinderIndexEntry* entry = m_index.entryForCharacterIndex(index);
    if (!entry)
        return {};
    if (effectiveRange)
        *effectiveRange = entry->range;
    // Set for each piece found, which keeps a match from running on from one title into the next.
    if (endsWithSearchBoundary)
        *endsWithSearchBoundary = true;
    return entry->string;
}

QRectF PLKanbanFindClient::cardRect(const PLTextFinderIndexEntry& entry) const
{
    const QList<PLKanbanTableViewController*>& columns = m_board.splitViewItems();
    auto* content = m_board.horizontalScrollArea();
    if (entry.rowIndex >= uint64_t(columns.size()) || !content)
        return {};
    PLKanbanTableViewController* column = columns.at(qsizetype(entry.rowIndex));
    const QList<std::shared_ptr<PLTask>>& cards = column->tasks();
    if (entry.colIndex >= uint64_t(cards.size()))
        return {};
    const QRectF rect = column->rectForTask(cards.at(qsizetype(entry.colIndex)).get());
    if (rect.isEmpty())
        return {};
    QWidget* table = column->tableView()->viewport();
    // Moves the corner from the table's viewport to that of the board's scroll area, which must be
    // an ancestor of the table for mapTo to work. The corner is rounded to whole pixels, the size
    // is not.
    const QPointF origin = table->mapTo(content->viewport(), rect.topLeft().toPoint());
    return QRectF(origin, rect.size());
}

std::vector<PLTextRange> PLKanbanFindClient::visibleCharacterRanges() const
{
    std::vector<PLTextRange> ranges;
    const QAbstractScrollArea* content = m_board.horizontalScrollArea();
    if (!content)
        return ranges;
    const QRectF visible(content->viewport()->rect());
    for (const PLTextFinderIndexEntry& entry : m_index.entries()) {
        // A card without a place has an empty rectangle, which intersects nothing, so it is left
        // out.
        if (cardRect(entry).intersects(visible))
            ranges.push_back(entry.range);
    }
    return ranges;
}

std::vector<QRectF> PLKanbanFindClient::rectsForCharacterRange(const PLTextRange& range) const
{
    // Only the start of the range is used, and the result is the whole card, not the matched
    // letters. A negative location is refused before the cast would turn it into a huge index.
    const PLTextFinderIndexEntry* entry
        = range.location >= 0 ? m_index.entryForCharacterIndex(uint64_t(range.location)) : nullptr;
    const QRectF rect = entry ? cardRect(*entry) : QRectF();
    if (rect.isEmpty())
        return {};
    return { rect };
}

void PLKanbanFindClient::scrollRangeToVisible(const PLTextRange& range)
{
    const PLTextFinderIndexEntry* entry
        = range.location >= 0 ? m_index.entryForCharacterIndex(uint64_t(range.location)) : nullptr;
    PLTask* task = entry ? taskAtIndex(uint64_t(range.location)) : nullptr;
    if (!task)
        return;
    m_board.scrollCardToVisible(task);
}

QWidget* PLKanbanFindClient::finderContentView()
{
    QAbstractScrollArea* content = m_board.horizontalScrollArea();
    // The same viewport that cardRect maps into, so the finder's rectangles and this widget share
    // one coordinate system.
    return content ? content->viewport() : nullptr;
}
