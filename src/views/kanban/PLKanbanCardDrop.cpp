#include "views/kanban/PLKanbanCardDrop.h"

#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLScopedSwitches.h"
#include "platform/PLUndoManager.h"

#include <QStringList>

#include <optional>

QString kanbanProjectGuid(const PLProject& project)
{
    const auto summary = project.projectTask();
    return summary ? summary->guid() : QString();
}

QString kanbanCardPasteboardString(const PLProject& project, const PLTask& task)
{
    return QStringLiteral("%1|%2").arg(kanbanProjectGuid(project)).arg(task.ID());
}

std::optional<PLKanbanDraggedCard> kanbanParseCardPasteboardString(const QString& text)
{
    // The GUID never holds the bar: the ID is what follows the last one.
    const qsizetype bar = text.lastIndexOf(QLatin1Char('|'));
    if (bar <= 0)
        return std::nullopt;
    bool ok = false;
    const int64_t id = text.mid(bar + 1).toLongLong(&ok);
    if (!ok || id < 0)
        return std::nullopt;
    return PLKanbanDraggedCard { text.left(bar), id };
}

bool kanbanCardsBelongToProject(const QList<PLKanbanDraggedCard>& cards, const PLProject& project)
{
    const QString guid = kanbanProjectGuid(project);
    if (cards.isEmpty() || guid.isEmpty())
        return false;
    for (const PLKanbanDraggedCard& card : cards) {
        if (card.projectGuid != guid)
            return false;
    }
    return true;
}

QList<std::shared_ptr<PLTask>> kanbanMoveTasksToColumn(
    PLProject& project, PLKanbanColumn& column, const QList<std::shared_ptr<PLTask>>& tasks)
{
    QList<std::shared_ptr<PLTask>> moved;
    for (const auto& task : tasks) {
        if (task && task->project() == &project && !task->summary() && !task->isNull() && !moved.contains(task))
            moved.append(task);
    }
    if (moved.isEmpty())
        return moved;
    PLDocumentInterface* document = project.document();
    PLUndoManager* undo = document ? document->undoManager() : nullptr;
    if (undo)
        undo->beginUndoGrouping();
    // One recalculation for the whole drop: one card recalculates through its own edit (only when its
    // progress changed); several hold theirs back under the batch flag and recalculate once at the end.
    const bool batch = moved.size() > 1 && !project.isMultipleTasks();
    bool progressChanged = false;
    {
        std::optional<PLMultipleEntriesScope<PLProject>> scope;
        if (batch)
            scope.emplace(&project, PLMultipleEntries::Tasks);
        for (const auto& task : std::as_const(moved)) {
            const int64_t percent = task->percentComplete();
            task->setCurrentKanbanColumn(&column);
            task->setValue(column.identifier(), QStringLiteral("PLTaskKanbanColumnName"), false, true, {});
            progressChanged = progressChanged || task->percentComplete() != percent;
        }
    }
    if (batch)
        project.taskDidChange(moved.constFirst().get(), progressChanged);
    if (undo)
        undo->endUndoGrouping();
    // The tasks' rows elsewhere (sheets, inspectors) show the new progress; the board has placed the cards.
    if (document && project.notify())
        document->postNotification(PLTaskDidChange, { { PLTasksKey, QVariant::fromValue(moved) } });
    return moved;
}
