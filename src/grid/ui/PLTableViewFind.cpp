// Finding text in a sheet: the sheet is the text finder's client, its text one string made of the pieces
// its searchable cells display.

#include "grid/PLGridRenderer.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLScrollView.h"
#include "grid/ui/PLTableView.h"
#include "model/entries/PLEntry.h"
#include "model/entries/PLModelNotifications.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

// The finder is made on the first action, with the sheet as parent and client, so the sheet's
// other methods must allow for a null m_textFinder.
void PLTableView::performTextFinderAction(int action)
{
    if (!m_textFinder) {
        m_textFinder = new PLTextFinder(this);
        m_textFinder->setClient(this);
    }
    // Set again on each action because the enclosing scroll view may have changed; the finder
    // returns at once when it is the same.
    m_textFinder->setFindBarContainer(enclosingScrollView());
    // While the bar is hidden, entry changes are not recorded, so the index may be out of date. It
    // is rebuilt before the action runs, so that a step works on the present text.
    if (!m_textFinder->isFindBarVisible())
        rebuildTextFindIndex();
    m_textFinder->performAction(action);
}

bool PLTableView::validateTextFinderAction(int action) const
{
    // Showing the bar must be valid before a finder exists, since performing that action is what
    // creates it. The other actions need an existing finder.
    if (action == PLTextFinder::ShowFindInterface)
        return enclosingScrollView() != nullptr;
    return m_textFinder && m_textFinder->validateAction(action);
}

// The sheet has one cell object per column, shared by the rows, so it must be prepared for its row
// before each measuring or drawing. A row without info leaves the cell as it was.
void PLTableView::prepareCellForFind(PLTextGridCell& cell, uint64_t row, uint64_t) const
{
    const PLRowInfo* info = rowInfoForRow(row);
    if (!info)
        return;
    PLCellPaintOptions options = renderer().cellOptions(cell, *info, scaleFactor(), screenDrawContext());
    options.enabled = true;
    options.printing = false;
    options.pastLastData = false;
    cell.setPaintOptions(options);
    cell.setIsEditable(false);
}

// Gives the column index with each text, because skipped cells leave gaps: with "Plan" in column
// 0, a check box in 1, nothing in 2 and "5d" in 3, the result is (0, "Plan") and (3, "5d").
std::vector<std::pair<uint64_t, QString>> PLTableView::textFinderPiecesForRow(uint64_t row) const
{
    std::vector<std::pair<uint64_t, QString>> pieces;
    const PLRowInfo* info = rowInfoForRow(row);
    if (!info || !info->entry)
        return pieces;
    const auto& cells = dataCells();
    pieces.reserve(cells.size());
    for (uint64_t column = 0; column < cells.size(); ++column) {
        PLTextGridCell& cell = *cells[column];
        // The tags, check boxes and the information column hold no text to find.
        if (!cell.isSearchable())
            continue;
        // The displayed text follows the value (and the row, for the outline's name); the style, which
        // building the index for a large sheet would spend most of its time on, changes only how it looks.
        cell.setDocument(document());
        // Row and value are both set before stringValue() is read, as the cell still holds those
        // of the row handled before.
        cell.setRowInfo(info);
        cell.setObjectValue(info->entry->valueForColumn(cell.identifier()));
        QString text = cell.stringValue();
        if (!text.isEmpty())
            pieces.emplace_back(column, std::move(text));
    }
    return pieces;
}

void PLTableView::rebuildTextFindIndex()
{
    if (m_textFinder)
        m_textFinder->noteClientStringWillChange();
    // The finder was told first, so its old matches already count as stale when the text they
    // point into goes.
    m_textFinderIndex.clear();
    m_textFinderIndex.reserve(size_t(entryCount() * columnCount()));
    // Rows count with the empty rows below the entries, which hold no text.
    for (uint64_t row = 0; row < rowCount(); ++row) {
        for (auto& [column, text] : textFinderPiecesForRow(row))
            m_textFinderIndex.append(row, column, std::move(text));
    }
    // refreshTextFindIndex compares this count with the present one to notice that rows came or
    // went.
    m_textFinderRowCount = rowCount();
    m_textFinderChangedEntries.clear();
    m_textFinderNeedsRebuild = false;
    // Cancelling first means that the search run next updates the number of matches but shows no
    // highlight until the user steps or types.
    if (m_textFinder) {
        m_textFinder->cancelFindIndicator();
        m_textFinder->performAction(PLTextFinder::SetSearchString);
    }
}

void PLTableView::onEntryDidChange(const PLNotification& notification)
{
    // The base class handles the change first; with the bar hidden nothing is noted, as the next
    // action rebuilds the whole index.
    PLGridView::onEntryDidChange(notification);
    if (!m_textFinder || !m_textFinder->isFindBarVisible())
        return;
    // One named entry: its row alone is indexed again after the reload; anything else rebuilds.
    if (auto entry = notification.userInfo.value(PLEntryKey).value<std::shared_ptr<PLEntry>>())
        m_textFinderChangedEntries.push_back(entry.get());
    else
        m_textFinderNeedsRebuild = true;
}

void PLTableView::refreshTextFindIndex()
{
    if (!m_textFinder || !m_textFinder->isFindBarVisible())
        return;
    // A different row count shifts the rows, so the row numbers stored in the index no longer fit
    // and replacing single rows would not be enough.
    if (m_textFinderNeedsRebuild || rowCount() != m_textFinderRowCount) {
        rebuildTextFindIndex();
        return;
    }
    if (m_textFinderChangedEntries.empty())
        return;
    m_textFinder->noteClientStringWillChange();
    // Entries are matched by address only and not dereferenced here. The inner loop goes on after
    // a hit, so an entry shown in several rows has them all replaced; an entry noted twice just
    // repeats the work.
    for (const PLEntry* entry : m_textFinderChangedEntries) {
        for (uint64_t row = 0; row < entryCount(); ++row) {
            const PLRowInfo* info = rowInfoForRow(row);
            if (info && info->entry == entry)
                m_textFinderIndex.replaceRow(row, textFinderPiecesForRow(row));
        }
    }
    m_textFinderChangedEntries.clear();
    // Unlike a rebuild, this leaves the highlight on, and the current match keeps its position
    // number while that still exists.
    m_textFinder->performAction(PLTextFinder::SetSearchString);
}

// Returns the whole piece even when the index lies in its middle; the caller works out the offset
// from the range. The null string for an index outside the pieces is what ends the finder's search
// loop.
QString PLTableView::stringAtIndex(uint64_t index, PLTextRange* effectiveRange, bool* endsWithSearchBoundary) const
{
    const PLTextFinderIndexEntry* entry = m_textFinderIndex.entryForCharacterIndex(index);
    if (!entry)
        return QString();
    if (effectiveRange)
        *effectiveRange = entry->range;
    // No match runs from one cell into the next.
    if (endsWithSearchBoundary)
        *endsWithSearchBoundary = true;
    return entry->string;
}

std::vector<PLTextRange> PLTableView::visibleTextRanges() const
{
    const QRectF visible = visibleRect();
    const uint64_t firstColumn = columnIndexAtPoint(QPointF(visible.left(), 0));
    uint64_t lastColumn = columnIndexAtPoint(QPointF(visible.right(), 0));
    const uint64_t firstRow = rowIndexAtPoint(QPointF(0, visible.top()));
    uint64_t lastRow = rowIndexAtPoint(QPointF(0, visible.bottom()));
    // A right edge beyond the last column finds none; the count, one past the last index, then
    // stands for "to the end". The bottom edge is treated likewise.
    if (lastColumn == PLNotFound)
        lastColumn = columnCount();
    if (lastRow == PLNotFound)
        lastRow = rowCount();
    return m_textFinderIndex.visibleTextRanges(firstRow, lastRow, firstColumn, lastColumn);
}

std::vector<PLTextRange> PLTableView::visibleCharacterRanges() const
{
    return { PLTextFinderIndex::visibleCharacterRange(visibleTextRanges()) };
}

std::vector<QRectF> PLTableView::rectsForCharacterRange(const PLTextRange& range) const
{
    std::vector<QRectF> rects;
    // A negative location, which stands for no range, is caught before the cast, which would turn
    // -1 into a huge index.
    const PLTextFinderIndexEntry* entry
        = range.location < 0 ? nullptr : m_textFinderIndex.entryForCharacterIndex(uint64_t(range.location));
    if (!entry || entry->colIndex >= columnCount())
        return rects;
    PLTextGridCell& cell = *dataCells()[entry->colIndex];
    prepareCellForFind(cell, entry->rowIndex, entry->colIndex);
    const QRectF frame = rectForCellAtRow(entry->rowIndex, entry->colIndex);
    // Never beyond the piece.
    const PLTextRange within = m_textFinderIndex.rangeWithinPiece(range);
    // The cell counts characters from the start of its own text: with a piece at 40, a match at 43
    // of length 4 becomes 3 and 4. The resulting rectangles are in document coordinates, so their
    // corners are converted while the sizes stay.
    for (const QRectF& rect :
        cell.rectsForGlyphRange(int(within.location - entry->range.location), int(within.length), frame))
        rects.emplace_back(widgetPointFromDocument(rect.topLeft()), rect.size());
    return rects;
}

void PLTableView::drawCharactersInRange(const PLTextRange& range, QPainter& painter)
{
    const PLTextFinderIndexEntry* entry
        = range.location < 0 ? nullptr : m_textFinderIndex.entryForCharacterIndex(uint64_t(range.location));
    if (!entry || entry->colIndex >= columnCount())
        return;
    PLTextGridCell& cell = *dataCells()[entry->colIndex];
    prepareCellForFind(cell, entry->rowIndex, entry->colIndex);
    const QRectF frame = rectForCellAtRow(entry->rowIndex, entry->colIndex);
    painter.save();
    // The painter comes in widget coordinates and the frame is in document coordinates, hence the
    // shift. Intersecting keeps the caller's clip, so the overlay gets only the part of the cell
    // under the match.
    painter.translate(-documentOrigin());
    painter.setClipRect(frame, Qt::IntersectClip);
    cell.drawWithFrame(painter, frame, screenDrawContext());
    painter.restore();
}

void PLTableView::scrollRangeToVisible(const PLTextRange& range)
{
    const PLTextFinderIndexEntry* entry
        = range.location < 0 ? nullptr : m_textFinderIndex.entryForCharacterIndex(uint64_t(range.location));
    if (!entry)
        return;
    scrollRowToVisible(entry->rowIndex);
    scrollColumnToVisible(entry->colIndex);
}

// Called by the finder when stepping, after the scrolling; typing in the bar does not move the
// selection. The bounds are checked because the index may be older than the present rows and
// columns.
void PLTableView::selectFoundRange(const PLTextRange& range)
{
    const PLTextFinderIndexEntry* entry
        = range.location < 0 ? nullptr : m_textFinderIndex.entryForCharacterIndex(uint64_t(range.location));
    if (!entry || entry->rowIndex >= rowCount() || entry->colIndex >= columnCount())
        return;
    // The bar keeps the keyboard for the next Return; the sheet gets it back when the bar closes.
    selectCellAtRow(int64_t(entry->rowIndex), int64_t(entry->colIndex), false);
}

void PLTableView::keyPressEvent(QKeyEvent* event)
{
    // Escape with the find bar shown closes the bar and goes no further.
    if (event->key() == Qt::Key_Escape && m_textFinder && m_textFinder->isFindBarVisible()) {
        performTextFinderAction(PLTextFinder::HideFindInterface);
        event->accept();
        return;
    }
    // Other keys, and Escape without a visible bar, keep the grid's usual handling.
    PLGridView::keyPressEvent(event);
}
