#include "foundation/PLStringExtensions.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"

#include <QSet>

#include <algorithm>
#include <utility>

// The project's Kanban columns, their editing with undo, and the rule that places a task in a column.

namespace {

using ColumnPtr = std::shared_ptr<PLKanbanColumn>;

/// Index of the first custom column; before it lie not started and in progress.
constexpr qsizetype FirstCustomIndex = 2;

ColumnPtr takeStandardColumn(QList<ColumnPtr>& columns, const QString& identifier, PLProject* project)
{
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i]->identifier() == identifier)
            return columns.takeAt(i);
    }
    return std::make_shared<PLKanbanColumn>(project, identifier);
}

} // namespace

void PLProject::initKanbanColumns()
{
    m_kanbanColumns.clear();
    for (const QString& identifier :
        { PLKanbanStandardColumnNotStarted, PLKanbanStandardColumnInProgress, PLKanbanStandardColumnDone })
        m_kanbanColumns.append(std::make_shared<PLKanbanColumn>(this, identifier));
    updateSortedCustomKanbanColumns();
}

void PLProject::updateSortedCustomKanbanColumns()
{
    m_sortedCustomKanbanColumns.clear();
    for (qsizetype i = FirstCustomIndex; i < m_kanbanColumns.size() - 1; ++i) {
        if (m_kanbanColumns[i]->percentComplete() > 0)
            m_sortedCustomKanbanColumns.append(m_kanbanColumns[i]);
    }
    // Stable, so that columns of equal percentage keep their board order.
    std::stable_sort(m_sortedCustomKanbanColumns.begin(), m_sortedCustomKanbanColumns.end(),
        [](const ColumnPtr& a, const ColumnPtr& b) { return a->comparePercentComplete(*b) < 0; });
}

std::shared_ptr<PLKanbanColumn> PLProject::addNewKanbanColumn()
{
    auto column = std::make_shared<PLKanbanColumn>(this, PLKanbanCustomColumnPrefix + newUUIDString());
    // The title of a new column is no edit of its own.
    {
        PLQuietScope quiet(*column);
        column->setTitle(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLNewColumnName")));
    }
    insertKanbanColumn(column, uint64_t(std::max<qsizetype>(m_kanbanColumns.size() - 1, 0)));
    return column;
}

void PLProject::insertKanbanColumn(const std::shared_ptr<PLKanbanColumn>& column, uint64_t atIndex)
{
    // Not before in progress, not after done, and never twice.
    if (!column || atIndex < uint64_t(FirstCustomIndex) || m_kanbanColumns.size() < 2
        || m_kanbanColumns.contains(column))
        return;
    const qsizetype index = qsizetype(std::min<uint64_t>(atIndex, uint64_t(m_kanbanColumns.size() - 1)));
    if (m_registerUndo && m_document) {
        registerInverse([column](PLProject& project) { project.removeKanbanColumn(column); },
            QStringLiteral("PLUndoActionProjectAddKanbanColumn"));
    }
    column->setProject(this);
    m_kanbanColumns.insert(index, column);
    updateSortedCustomKanbanColumns();
    if (m_notify && m_document)
        postNotification(PLNumberOfKanbanCoumnsDidChange);
}

void PLProject::removeKanbanColumn(const std::shared_ptr<PLKanbanColumn>& column)
{
    const qsizetype index = m_kanbanColumns.indexOf(column);
    if (index < FirstCustomIndex || index == m_kanbanColumns.size() - 1)
        return;
    // The board's list of the column may lag behind the tasks: every task that points at the column moves,
    // so that none is left pointing at a column that is gone.
    QList<std::shared_ptr<PLTask>> moved = column->tasks();
    QSet<const PLTask*> seen;
    for (const auto& task : std::as_const(moved))
        seen.insert(task.get());
    for (const auto& task : std::as_const(m_tasks)) {
        if (task->kanbanColumn() == column.get() && !seen.contains(task.get()))
            moved.append(task);
    }
    if (m_registerUndo && m_document) {
        registerInverse([column, index, moved](
                            PLProject& project) { project.undoRemoveKanbanColumn(column, uint64_t(index), moved); },
            QStringLiteral("PLUndoActionProjectRemoveKanbanColumn"));
    }
    m_kanbanColumns.removeAt(index);
    updateSortedCustomKanbanColumns();
    for (const auto& task : std::as_const(moved)) {
        // The removed column no longer counts as the task's present one.
        PLKanbanColumn* present = task->kanbanColumn() == column.get() ? nullptr : task->kanbanColumn();
        task->setKanbanColumn(kanbanColumnForTask(task.get(), present));
        if (task->currentKanbanColumn() == column.get())
            task->setCurrentKanbanColumn(nullptr);
    }
    if (m_notify && m_document)
        postNotification(PLNumberOfKanbanCoumnsDidChange);
}

void PLProject::undoRemoveKanbanColumn(
    const std::shared_ptr<PLKanbanColumn>& column, uint64_t atIndex, const QList<std::shared_ptr<PLTask>>& tasks)
{
    if (!column)
        return;
    for (const auto& task : column->tasks())
        task->setKanbanColumn(column.get());
    for (const auto& task : tasks)
        task->setKanbanColumn(column.get());
    insertKanbanColumn(column, atIndex);
}

void PLProject::moveKanbanColumnAtIndex(uint64_t from, uint64_t toIndex)
{
    const uint64_t count = uint64_t(m_kanbanColumns.size());
    // The standard columns stay; so does a custom column asked to go where a standard one lies.
    if (count < 3 || from < uint64_t(FirstCustomIndex) || from >= count - 1 || toIndex < uint64_t(FirstCustomIndex)
        || toIndex > count - 2)
        return;
    if (m_registerUndo && m_document) {
        registerInverse([from, toIndex](PLProject& project) { project.moveKanbanColumnAtIndex(toIndex, from); },
            QStringLiteral("PLUndoActionProjectKanbanColumnDidMove"));
    }
    const ColumnPtr column = m_kanbanColumns.takeAt(qsizetype(from));
    m_kanbanColumns.insert(qsizetype(toIndex), column);
    updateSortedCustomKanbanColumns();
    if (m_notify && m_document) {
        postNotification(PLKanbanColumnDidMove,
            { { PLKanbanColumnMovedColumnKey, codingVariant(column) },
                { PLKanbanColumnOldIndexKey, QVariant::fromValue<quint64>(from) },
                { PLKanbanColumnNewIndexKey, QVariant::fromValue<quint64>(toIndex) } });
    }
}

PLKanbanColumn* kanbanColumnOnBoard(const PLProject* project, const PLTask& task, PLKanbanColumn* recorded)
{
    if (!recorded || !project)
        return recorded;
    const auto& columns = project->kanbanColumns();
    auto onBoard = [&columns](const PLKanbanColumn* wanted) {
        return std::any_of(
            columns.begin(), columns.end(), [wanted](const auto& column) { return column.get() == wanted; });
    };
    if (onBoard(recorded))
        return recorded;
    // A column off the board is not asked anything: it may be gone.
    PLKanbanColumn* present = task.kanbanColumn();
    return project->kanbanColumnForTask(&task, onBoard(present) ? present : nullptr);
}

PLKanbanColumn* PLProject::kanbanColumnForTask(const PLTask* task) const
{
    return kanbanColumnForTask(task, task ? task->kanbanColumn() : nullptr);
}

PLKanbanColumn* PLProject::kanbanColumnForTask(const PLTask* task, PLKanbanColumn* presentColumn) const
{
    if (m_kanbanColumns.isEmpty())
        return nullptr;
    PLKanbanColumn* notStarted = m_kanbanColumns.first().get();
    if (!task || task->summary() || task->isNull())
        return notStarted;
    const int64_t percent = task->percentComplete();
    if (percent >= 100)
        return m_kanbanColumns.last().get();
    if (percent < 1)
        return notStarted;
    // A card the user put into a custom column without percentage stays there while the task is under way.
    if (presentColumn && !presentColumn->isStandardColumn() && presentColumn->percentComplete() == 0)
        return presentColumn;
    PLKanbanColumn* answer = m_kanbanColumns.size() > 1 ? m_kanbanColumns[1].get() : notStarted;
    const qsizetype count = m_sortedCustomKanbanColumns.size();
    for (qsizetype j = 0; j < count; ++j) {
        PLKanbanColumn* column = m_sortedCustomKanbanColumns[j].get();
        const int64_t low = column->percentComplete();
        const int64_t high = j + 1 < count ? m_sortedCustomKanbanColumns[j + 1]->percentComplete() - 1 : 99;
        if (percent < low || percent > high)
            continue;
        answer = column;
        // Among columns of one percentage a task keeps the one it is in.
        PLKanbanColumn* previous = j > 0 ? m_sortedCustomKanbanColumns[j - 1].get() : nullptr;
        if (previous && previous->percentComplete() == low && (presentColumn == previous || presentColumn == column))
            return presentColumn;
    }
    return answer;
}

std::shared_ptr<PLKanbanColumn> PLProject::kanbanColumnWithIdentifier(const QString& identifier) const
{
    if (identifier.isEmpty())
        return nullptr;
    const uint64_t index = kanbanColumnIndexWithIdentifier(identifier);
    return index == PLNotFound ? nullptr : m_kanbanColumns[qsizetype(index)];
}

uint64_t PLProject::kanbanColumnIndexWithIdentifier(const QString& identifier) const
{
    for (qsizetype i = 0; i < m_kanbanColumns.size(); ++i) {
        if (m_kanbanColumns[i]->identifier() == identifier)
            return uint64_t(i);
    }
    return PLNotFound;
}

void PLProject::setDecodedKanbanColumns(QList<std::shared_ptr<PLKanbanColumn>> columns)
{
    columns.removeIf(
        [](const ColumnPtr& column) { return !column || column->identifier() == PLKanbanStandardColumnNextUp; });
    // A damaged or foreign list still gets its three standard columns, in their places.
    const ColumnPtr notStarted = takeStandardColumn(columns, PLKanbanStandardColumnNotStarted, this);
    const ColumnPtr inProgress = takeStandardColumn(columns, PLKanbanStandardColumnInProgress, this);
    const ColumnPtr done = takeStandardColumn(columns, PLKanbanStandardColumnDone, this);
    columns.removeIf([](const ColumnPtr& column) {
        const QString& identifier = column->identifier();
        return identifier == PLKanbanStandardColumnNotStarted || identifier == PLKanbanStandardColumnInProgress
            || identifier == PLKanbanStandardColumnDone;
    });
    columns.prepend(inProgress);
    columns.prepend(notStarted);
    columns.append(done);
    for (const auto& column : std::as_const(columns))
        column->setProject(this);

    // Tasks made before the document was read point at the columns being replaced.
    const QList<ColumnPtr> previous = std::exchange(m_kanbanColumns, columns);
    updateSortedCustomKanbanColumns();
    for (const auto& task : std::as_const(m_tasks)) {
        if (!task->kanbanColumn())
            continue;
        const ColumnPtr column = kanbanColumnWithIdentifier(task->kanbanColumn()->identifier());
        task->setKanbanColumn(column ? column.get() : m_kanbanColumns.first().get());
        task->setCurrentKanbanColumn(nullptr);
    }
}
