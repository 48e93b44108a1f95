#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class PLKanbanColumn;
class PLProject;
class PLTask;

/// What a dragged card writes on the pasteboard: the project's identity and the task's ID ("%@|%li").
struct PLKanbanDraggedCard
{
    QString projectGuid;
    int64_t taskId = 0;
};

/// The identity of a project as its cards carry it: the GUID of its summary task.
QString kanbanProjectGuid(const PLProject& project);
QString kanbanCardPasteboardString(const PLProject& project, const PLTask& task);
/// The card of a pasteboard string; none for a string of another form.
std::optional<PLKanbanDraggedCard> kanbanParseCardPasteboardString(const QString& text);
/// Whether every dragged card belongs to the project: cards dragged from another document's board are not
/// put into this one's columns. False for no cards at all.
bool kanbanCardsBelongToProject(const QList<PLKanbanDraggedCard>& cards, const PLProject& project);

/// Puts the tasks into the column as a drop of their cards does: each task's Kanban column field is set to
/// the column (which gives the task the column's percent complete when the column stands for one), without
/// a notification per task, all in one undo step and one recalculation; then one PLTaskDidChange names the
/// tasks. The tasks' current column becomes the column. Summaries, blank rows and tasks of other projects
/// are left alone. Answers the tasks moved.
QList<std::shared_ptr<PLTask>> kanbanMoveTasksToColumn(
    PLProject& project, PLKanbanColumn& column, const QList<std::shared_ptr<PLTask>>& tasks);
