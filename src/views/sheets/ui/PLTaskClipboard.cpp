/*
 * Keeps copied tasks in the document controller's buffer, which it shares with other copied
 * entries, and puts their references on the system clipboard. Pasting reads the buffer alone and
 * hands its tasks to the project, without comparing them with the clipboard.
 */
#include "views/sheets/ui/PLTaskClipboard.h"

#include "document/ui/PLDocumentController.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QList<std::shared_ptr<PLTask>> copiedTasks()
{
    QList<std::shared_ptr<PLTask>> tasks;
    if (PLDocumentController* controller = PLDocumentController::sharedDocumentController()) {
        for (const auto& entry : controller->cutedOrCopyedItems()) {
            if (auto task = std::dynamic_pointer_cast<PLTask>(entry))
                tasks.append(task);
        }
    }
    return tasks;
}

} // namespace

void PLTaskClipboard::copyTasksAtRows(PLProject* project, const PLIndexSet& rows)
{
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    QList<std::shared_ptr<PLEntry>> scratch;
    QList<std::shared_ptr<PLEntry>>& items = controller ? controller->cutedOrCopyedItems() : scratch;
    // Emptied before the checks, so a copy without a project or rows drops the earlier tasks but
    // leaves the system clipboard as it was.
    items.clear();
    if (!project || rows.isEmpty())
        return;
    QStringList identifiers;
    for (uint64_t row : rows.indexes()) {
        // A row without a task is skipped in both lists, which keeps them in step.
        if (const std::shared_ptr<PLTask> task = project->taskAtRow(int64_t(row))) {
            items.append(task);
            identifiers.append(task->pasteboardIdentifier());
        }
    }
    auto* data = new QMimeData;
    data->setData(PLTaskPBoardType, identifiers.join(QLatin1Char('\n')).toUtf8());
    // The clipboard takes ownership of the data.
    QGuiApplication::clipboard()->setMimeData(data);
}

bool PLTaskClipboard::holdsCopiedTasks()
{
    return !copiedTasks().isEmpty();
}

bool PLTaskClipboard::pasteCopiedTasks(PLProject* project, uint64_t row)
{
    const QList<std::shared_ptr<PLTask>> tasks = copiedTasks();
    if (!project || tasks.isEmpty())
        return false;
    project->copyTasks(tasks, row);
    return true;
}
