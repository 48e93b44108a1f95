// The one way in of new tasks: whatever made them (a command, a reader, a paste, an import, a copy, a
// repetition), the follow-ups of their entry are done here, once for each task.

#include "model/entries/PLWBSMask.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

#include <algorithm>

namespace {

bool holdsWbsCode(const std::shared_ptr<PLTask>& task)
{
    return task && !task->isNull() && task->outlineLevel() > 0 && !task->wbsCode().isEmpty();
}

} // namespace

void PLProject::enterTasks(const QList<std::shared_ptr<PLTask>>& tasks, TaskEntry entry,
    const std::function<void(const PLProject&)>& calculated)
{
    switch (entry) {
    case TaskEntry::Made:
    case TaskEntry::Replaced:
        for (const auto& task : tasks) {
            if (task)
                taskDidTakeReadValues(*task);
        }
        return;
    case TaskEntry::Copied:
        // A copy keeps the column it was in where that column is on this board, else it takes the one of
        // its progress.
        for (const auto& task : tasks) {
            if (task)
                task->setKanbanColumn(kanbanColumnOnBoard(this, *task, task->kanbanColumn()));
        }
        return;
    case TaskEntry::Read:
        checkTasksForCircularReferences();
        recalcProject();
        if (calculated)
            calculated(*this);
        settleSummaryAssignmentsAfterImport();
        settleProgressDatesAfterImport();
        // The file holds no Kanban columns: the progress just calculated decides them.
        for (const auto& task : tasks) {
            if (task)
                task->setKanbanColumn(kanbanColumnForTask(task.get()));
        }
        // The codes a file gives stay as it gives them, even where they do not follow its outline (a task
        // moved in Microsoft Project keeps its code); a file that gives none has them made from the outline.
        if (m_wbsMask && m_wbsMask->generateCodes() && !std::any_of(tasks.cbegin(), tasks.cend(), holdsWbsCode)) {
            if (const auto task = projectTask())
                task->rebuildWbsCodes();
        }
        applyTaskFilter();
        return;
    case TaskEntry::Opened:
        recalcProject();
        applyTaskFilter();
        return;
    }
}

void PLProject::taskDidTakeReadValues(PLTask& task)
{
    // A summary's distribution is its children's; a made task's follows the dates it was given, which its
    // maker stored without the reactions of an edit.
    if (!task.summary())
        task.storedDatesDidChange();
    // The values came while the row was still blank, which has no column of its own.
    task.moveToKanbanColumnOfProject();
}
