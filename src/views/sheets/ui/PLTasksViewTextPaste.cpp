// Text of other programs pasted or dropped on the task sheet: the text paste sheet maps its fields to
// columns, then each record is written into a task.

#include "exchange/PLTextLineImport.h"
#include "foundation/PLStringExtensions.h"
#include "grid/PLRowDrop.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLScopedSwitches.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QMimeData>

namespace {

/// The tabular text of the data, else its plain text.
QString tabularTextOf(const QMimeData* data)
{
    if (!data)
        return {};
    if (data->hasFormat(PLRowDrop::TabularTextKind))
        return QString::fromUtf8(data->data(PLRowDrop::TabularTextKind));
    return data->hasText() ? data->text() : QString();
}

} // namespace

int PLTasksView::acceptTabularTextDrop(const QMimeData* data, Qt::DropAction* operation, uint64_t* row) const
{
    const bool summaryShown = displayConfig() && displayConfig()->showsProjectSummary();
    if (!runTextPasteSheet || tabularTextOf(data).isEmpty() || (*row == 0 && summaryShown))
        return 0;
    // Copy also over a task: a move would let the program the text came from delete it.
    *operation = Qt::CopyAction;
    return 1;
}

bool PLTasksView::openTextPasteSheet(const QMimeData* data, uint64_t row)
{
    const QString text = tabularTextOf(data);
    if (text.isEmpty() || !runTextPasteSheet || !project())
        return false;
    setCurrentDragTargetRowIndex(row);
    runTextPasteSheet(text, project(), this, false);
    return true;
}

void PLTasksView::peformPasteOfTabularData(const QString& text, const QVariantMap& options)
{
    PLProject* owner = project();
    if (!owner)
        return;
    uint64_t row = currentDragTargetRowIndex();
    setCurrentDragTargetRowIndex(PLNotFound);
    if (row == PLNotFound) {
        const PLIndexSet selected = selectedEntries();
        uint64_t column = 0;
        if (!selected.isEmpty())
            row = selected.firstIndex();
        else if (selectedCells().isEmpty() || !getRow(&row, &column, selectedCells().firstIndex()))
            row = entryCount();
    }
    if (row > entryCount())
        addEntries(row - entryCount(), entryCount());
    const PLTextImportOptions importOptions(options);
    {
        PLMultipleEntriesScope batch(owner, PLMultipleEntries::Tasks);
        {
            const PLQuietScope quiet(*owner, owner->registerUndo(), false);
            qsizetype position = 0;
            bool first = true;
            for (QString record = getNextCSVLine(text, position, QString()); !record.isNull();
                 record = getNextCSVLine(text, position, QString()), first = false) {
                // A header names the fields; it is no task.
                if (first && options.value(PLTextOptionIncludeHeader).toBool())
                    continue;
                PLTask* existing = row < entryCount() ? taskAtRow(row) : nullptr;
                std::shared_ptr<PLTask> task = existing ? std::static_pointer_cast<PLTask>(existing->shared_from_this())
                                                        : PLTask::taskWithProject(owner);
                bool accepted = false;
                {
                    const PLQuietScope taskQuiet(*task, task->registerUndo(), false);
                    accepted = loadTaskTextRepresentation(*task, record, importOptions).accepted;
                }
                if (!existing && accepted)
                    owner->addTask(task);
                ++row;
            }
        }
    }
    owner->setNeedsRecalc(true);
    owner->recalcProject();
    // The tasks read their lines quietly.
    entryTextsMayHaveChanged();
    reloadData();
}
