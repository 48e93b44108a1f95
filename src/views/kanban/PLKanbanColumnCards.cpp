/*
 * Keeps a column's task list, its task-to-row index, its card views and its row heights in step.
 * Inserting or removing changes the list first, then renumbers the index, then shifts the heights,
 * so all three speak of the same rows afterwards. Card views are made on first use and found by
 * task pointer, so they survive renumbering. Heights start as estimates; measureVisibleCards
 * replaces them for the rows in view and corrects the scroll offset, which paint then takes.
 */
#include "views/kanban/PLKanbanColumnCards.h"

#include "model/tasks/PLTask.h"
#include "platform/PLFontManager.h"
#include "styles/PLCellStyle.h"
#include "styles/PLFont.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Lets taskAtRow answer a reference even for a row out of range; a local null pointer would
// dangle.
const std::shared_ptr<PLTask> kanbanColumnNoTask;

} // namespace

void PLKanbanColumnCards::setDisplayConfig(const std::shared_ptr<PLKanbanViewDisplayConfig>& config)
{
    // Setting the same object again does nothing, even if its contents changed;
    // displayConfigDidChange is the call for that.
    if (m_config == config)
        return;
    m_config = config;
    m_cards.clear();
    m_layout.invalidateAll(estimatedCardHeight());
}

void PLKanbanColumnCards::setWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    // The cards themselves stay, since the width is handed to them only when they are measured.
    m_layout.invalidateAll(estimatedCardHeight());
}

void PLKanbanColumnCards::setTasks(const QList<std::shared_ptr<PLTask>>& tasks)
{
    m_tasks = tasks;
    m_cards.clear();
    m_rows.clear();
    m_rows.reserve(m_tasks.size());
    reindexFrom(0);
    m_layout.reset(rowCount(), estimatedCardHeight());
}

const std::shared_ptr<PLTask>& PLKanbanColumnCards::taskAtRow(int64_t row) const
{
    return row >= 0 && row < rowCount() ? m_tasks.at(row) : kanbanColumnNoTask;
}

int64_t PLKanbanColumnCards::insertTask(const std::shared_ptr<PLTask>& task)
{
    if (!task)
        return -1;
    // Returning early keeps each task in one row only, as the index holds a single row per task.
    if (const int64_t row = rowForTask(task.get()); row >= 0)
        return row;
    const int64_t row = kanbanInsertionIndex(m_tasks, *task);
    m_tasks.insert(row, task);
    // The tasks from the new row on have moved down by one: inserting at row 2 of 4 renumbers rows
    // 2, 3 and 4.
    reindexFrom(row);
    m_layout.insertRows(row, 1);
    return row;
}

int64_t PLKanbanColumnCards::removeTask(const PLTask* task)
{
    const int64_t row = rowForTask(task);
    if (row < 0)
        return -1;
    m_tasks.removeAt(row);
    // reindexFrom only writes entries for tasks still listed, so the removed task's own entry has
    // to be erased here. From here on the pointer serves just as a key, because the list may have
    // held the last reference.
    m_rows.remove(task);
    m_cards.remove(task);
    reindexFrom(row);
    m_layout.removeRows(row, 1);
    return row;
}

void PLKanbanColumnCards::invalidateTask(const PLTask* task)
{
    const int64_t row = rowForTask(task);
    if (row < 0)
        return;
    // value() adds no entry for a task without a card; such a row only loses its measured height.
    if (const auto card = m_cards.value(task))
        card->taskDidChange();
    m_layout.invalidateRow(row);
}

void PLKanbanColumnCards::displayConfigDidChange()
{
    // Nothing in this class sets this back, so cards made later get the refreshed fonts too,
    // through cardAtRow.
    m_refreshedFonts = true;
    for (const auto& card : std::as_const(m_cards))
        card->displayConfigDidChange();
    m_layout.invalidateAll(estimatedCardHeight());
}

double PLKanbanColumnCards::estimatedCardHeight() const
{
    if (!m_config)
        return 0;
    const double s = m_config->scaleFactor() > 0 ? m_config->scaleFactor() : 1.0;
    const PLCellStylePtr box = m_config->boxStyle();
    const double size = (m_refreshedFonts ? 8 : 8.5) * s;
    const QFont font = box && box->font() ? convertFontToSize(box->font()->font(), size) : systemFontOfSize(size);
    return std::ceil(8 * s + std::ceil(QFontMetricsF(font).height()) + 10 * s - 1);
}

PLKanbanTableCellView* PLKanbanColumnCards::cardAtRow(int64_t row)
{
    const std::shared_ptr<PLTask>& task = taskAtRow(row);
    if (!task)
        return nullptr;
    // The lookup inserts an empty entry that is filled at once. The tint colours are passed on
    // only here, so they should be set before the first card is made. The pointer answered belongs
    // to m_cards and lasts until the card is dropped.
    std::shared_ptr<PLKanbanTableCellView>& card = m_cards[task.get()];
    if (!card) {
        card = std::make_shared<PLKanbanTableCellView>();
        card->setDisplayConfig(m_config);
        card->setResourceTintColors(m_tints);
        card->setTask(task);
        if (m_refreshedFonts)
            card->displayConfigDidChange();
    }
    return card.get();
}

void PLKanbanColumnCards::measureRow(int64_t row)
{
    if (m_layout.isMeasured(row))
        return;
    if (PLKanbanTableCellView* card = cardAtRow(row))
        m_layout.setMeasuredHeight(row, card->heightForWidth(m_width));
}

double PLKanbanColumnCards::measureVisibleCards(double offset, double viewHeight)
{
    if (rowCount() == 0)
        return 0;
    // Measuring may shrink or grow the rows in view, which brings other rows into it: repeat until the
    // rows covering the view are all measured (each round measures at least one more row, or stops).
    for (;;) {
        // The anchor is taken before any row changes height, as it records what the offset means
        // under the current heights. In a view 100 high at offset 0, estimates of 28 bring in rows
        // 0 to 3; if each measures 20 they cover only 80, and the next round takes in row 4.
        const PLKanbanScrollAnchor anchor = m_layout.anchorForOffset(offset);
        const auto [first, last] = m_layout.rowsInRange(offset, offset + viewHeight);
        bool measured = false;
        for (int64_t row = std::max<int64_t>(first, 0); row <= last; ++row) {
            if (!m_layout.isMeasured(row)) {
                measureRow(row);
                measured = true;
            }
        }
        // Rows above the anchor are not measured here, so the anchor keeps its y unless the view would
        // run past the end of the column.
        offset = anchor.row >= 0 ? m_layout.offsetForAnchor(anchor, viewHeight)
                                 : std::max(0.0, m_layout.totalHeight() - viewHeight);
        // Only a round that found every row in view measured may end the loop, because any new
        // height can bring in further rows.
        if (!measured)
            return offset;
    }
}

void PLKanbanColumnCards::paint(QPainter& painter, double offset, const QRectF& dirty,
    const QSet<int64_t>& selectedRows, int64_t rightMouseRow, const PLDrawContext& context)
{
    const auto [first, last] = m_layout.rowsInRange(offset + dirty.top(), offset + dirty.bottom());
    for (int64_t row = std::max<int64_t>(first, 0); row <= last; ++row) {
        PLKanbanTableCellView* card = cardAtRow(row);
        if (!card)
            continue;
        // Does nothing for a row already measured; otherwise it must come before rectOfRow, which
        // would still answer the estimated height.
        measureRow(row);
        // Rows lie in column coordinates, so the offset is taken off for drawing just as it was
        // added to the dirty rectangle: a row at 300 under an offset of 250 is drawn at 50.
        const QRectF rect = m_layout.rectOfRow(row, m_width).translated(0, -offset);
        card->draw(painter, rect, context, { selectedRows.contains(row), row == rightMouseRow });
    }
}

void PLKanbanColumnCards::reindexFrom(int64_t row)
{
    // Overwrites the rows of the tasks from here on and leaves earlier ones alone, which is
    // correct only while nothing before the given row has moved.
    for (int64_t i = std::max<int64_t>(row, 0); i < rowCount(); ++i)
        m_rows.insert(m_tasks.at(i).get(), i);
}
