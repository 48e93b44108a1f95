#pragma once

#include "foundation/PLDrawContext.h"
#include "views/kanban/PLKanbanColumnLayout.h"
#include "views/kanban/PLKanbanTableCellView.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <memory>

class PLKanbanViewDisplayConfig;
class PLResourceTintColors;
class PLTask;
class QPainter;

/// The cards of one column as its table shows them: the tasks in order of ID, the vertical geometry of
/// their rows and the cards measured so far. A card is measured when it first comes into view (its
/// height then replaces the estimate) and keeps its measurement until its task, the width or the
/// configuration changes; the view's top card stays where it was while estimates are corrected.
class PLKanbanColumnCards
{
public:
    void setDisplayConfig(const std::shared_ptr<PLKanbanViewDisplayConfig>& config);
    const std::shared_ptr<PLKanbanViewDisplayConfig>& displayConfig() const { return m_config; }
    void setResourceTintColors(const PLResourceTintColors* tints) { m_tints = tints; }
    /// The column's width; a new width forgets every measurement.
    void setWidth(double width);
    double width() const { return m_width; }

    /// Takes the column's tasks (already in order) and forgets every measurement.
    void setTasks(const QList<std::shared_ptr<PLTask>>& tasks);
    const QList<std::shared_ptr<PLTask>>& tasks() const { return m_tasks; }
    int64_t rowCount() const { return int64_t(m_tasks.size()); }
    /// The task's row; −1 for a task the column does not show.
    int64_t rowForTask(const PLTask* task) const { return m_rows.value(task, -1); }
    const std::shared_ptr<PLTask>& taskAtRow(int64_t row) const;

    /// Puts the task at its place by ID and UID and answers its row; a task the column shows already
    /// stays where it is (its row is answered).
    int64_t insertTask(const std::shared_ptr<PLTask>& task);
    /// Takes the task out and answers its former row, −1 when the column did not show it.
    int64_t removeTask(const PLTask* task);
    /// The task's card changed: measured again when next in view.
    void invalidateTask(const PLTask* task);
    /// The configuration or its styles changed: every card lays itself out again, with the refreshed fonts.
    void displayConfigDidChange();

    /// The height of a card not measured yet: one title line between the card's margins.
    double estimatedCardHeight() const;
    const PLKanbanColumnLayout& layout() const { return m_layout; }

    /// Measures the cards a view of the height at the offset shows, until the view is covered by measured
    /// cards, and answers the offset that keeps the view's top card in place.
    double measureVisibleCards(double offset, double viewHeight);
    /// Paints the cards meeting the dirty rectangle (in the view's coordinates) of a view scrolled to the
    /// offset; they should have been measured for the view first.
    void paint(QPainter& painter, double offset, const QRectF& dirty, const QSet<int64_t>& selectedRows,
        int64_t rightMouseRow, const PLDrawContext& context);

    /// The card of the row, made (and measured) on demand; null for a row out of range.
    PLKanbanTableCellView* cardAtRow(int64_t row);

private:
    void reindexFrom(int64_t row);
    void measureRow(int64_t row);

    std::shared_ptr<PLKanbanViewDisplayConfig> m_config;
    const PLResourceTintColors* m_tints = nullptr;
    double m_width = 0;
    bool m_refreshedFonts = false;
    QList<std::shared_ptr<PLTask>> m_tasks;
    QHash<const PLTask*, int64_t> m_rows;
    QHash<const PLTask*, std::shared_ptr<PLKanbanTableCellView>> m_cards;
    PLKanbanColumnLayout m_layout;
};
