#pragma once

#include "views/sheets/PLUsageSheetRows.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QList>

#include <memory>

class PLAssignment;

/// The left sheet of the task usage view: each visible task, followed by one row per assignment of it when
/// the view shows assignments, then the 100 empty rows. Its partner is the usage grid. It runs the task
/// sheet's commands, drops and pastes on the project rows of its task rows, and the assignment commands
/// (notes, images, timephased values, replacing the resource) on its assignment rows.
class PLTasksAssignmentsView : public PLTasksView
{
public:
    explicit PLTasksAssignmentsView(PLDocumentInterface* document, QWidget* parent = nullptr);

    void reloadData() override;
    void applySelectionStates() override;
    void displayConfigDidChange() override;
    void didClickInButtonOfCell(PLTextGridCell* cell, uint64_t row, uint64_t column) override;
    void doubleClickedRow(uint64_t row) override;
    /// Empty tasks for empty rows (typing into one): one at a row of the entries goes before the task at or
    /// after it, any other number is appended.
    bool addEntries(uint64_t count, uint64_t row) override;
    /// Removes the tasks among the rows; without tasks, the assignments, task by task. False unless tasks
    /// went, so that the selection stays.
    bool removeEntryAtRows(const PLIndexSet& rows) override;
    uint64_t rowIndexForInsertTasks() const override;
    PLIndexSet selectedTasks() const override { return selectedTasksRowIndexes(); }
    PLIndexSet selectedTaskIDs() const override;

    // Rows.
    const PLUsageSheetRows& sheetRows() const { return m_rows; }
    /// Whether the last reload showed assignment rows.
    bool showAssignments() const { return m_showAssignments; }
    bool needInitialSelection() const { return m_needInitialSelection; }
    /// The sheet row of a task; `PLNotFound` when it has none.
    uint64_t rowForTask(const PLTask* task) const;
    uint64_t rowIndexForEntry(const PLEntry* entry) const { return m_rows.rowOfEntry(entry); }
    uint64_t taskRowIndexForTaskAtRow(uint64_t row) const { return m_rows.projectRowOfRow(row); }
    uint64_t nextTaskIndexForAssignmentAtRow(uint64_t row) const { return m_rows.nextOwnerRow(row); }
    uint64_t priorTaskIndexForAssignmentAtRow(uint64_t row) const { return m_rows.priorOwnerRow(row); }
    uint64_t nextTaskRowIndexForAssignmentAtRow(uint64_t row) const { return m_rows.nextOwnerProjectRow(row); }
    uint64_t priorTaskRowIndexForAssignmentAtRow(uint64_t row) const { return m_rows.priorOwnerProjectRow(row); }

    // Selection.
    /// The selected whole rows, else the rows of the selected cells that hold an entry.
    PLIndexSet allSelectedEntries() const;
    /// The project rows of the selected tasks.
    PLIndexSet selectedTasksRowIndexes() const;
    /// The selected sheet rows that hold tasks.
    PLIndexSet selectedTasksIndexes() const;
    /// The selected sheet rows that hold assignments.
    PLIndexSet selectedAssignmentsIndexes() const;
    QList<std::shared_ptr<PLAssignment>> selectedAssignmentsArray() const;

    // Commands.
    /// The enabling rule of a command alone, without asking whether the sheet carries it out; `decided`
    /// false leaves the command to the table.
    bool usageRuleAllows(PLCommandId command, bool* decided) const;
    bool validateCommand(PLCommandId command, QObject* sender) const override;
    bool canPerformCommand(PLCommandId command) const override;
    void performCommand(PLCommandId command, QObject* sender = nullptr) override;

    // Dragging, dropping and the clipboard.
    bool shouldStartDraggingOfRowAtIndex(uint64_t row) const override;
    PLEntry* addDragItemForEntryAtRowIndex(uint64_t row, QMimeData& data) const override;
    bool shouldWriteToPasteboard(PLEntry* entry, uint64_t row) const override;
    int acceptDropWithType(
        const QString& kind, const QMimeData* data, Qt::DropAction* operation, uint64_t* row) override;
    bool performDropWithType(
        const QString& kind, const QMimeData* data, Qt::DropAction operation, uint64_t row) override;
    /// Copies the selected task rows (assignment rows are never copied), each with the partner's values of
    /// its row after a tab; without whole rows, the grid's copy of cells or columns.
    void copyRows();
    /// Pastes copied cell values of tasks into the entries at the selection (an assignment row's into the
    /// assignment, the records after the first into the selected task rows after it), or, below, into new
    /// tasks directly under the row's task; one undo step.
    void pasteCellValues(int64_t tag);

protected:
    void selectionDidRebuild() override;
    PasteTarget pasteTarget() const override;
    bool keepsCopiedTasksAfterPaste() const override { return true; }
    void appendEmptyTasks(uint64_t count) override;
    PLIndexSet selectedProjectRows() const override { return selectedTasksRowIndexes(); }
    uint64_t projectRowForTaskDrop(uint64_t row) const override;
    PLIndexSet sheetRowsOfTasks(const QList<std::shared_ptr<PLTask>>& tasks) const override;

private:
    PLEntry* entryOfRow(uint64_t row) const;
    PLTask* taskOfRow(uint64_t row) const;
    /// The project row of a sheet row for a paste: its task's; past the entries, the end plus the empty rows.
    uint64_t projectRowForPaste(uint64_t row) const;
    /// The first selected cell's row; `PLNotFound` without cells.
    uint64_t firstSelectedCellRow() const;
    bool pasteAllowedHere() const;
    /// Whether the sheet draws its selection now: while it is the active view or has whole rows selected.
    bool drawsSelectionNow() const;
    /// Carries out the commands whose work differs from the task sheet's; false for the others.
    bool performUsageCommand(PLCommandId command, int64_t tag);
    void insertTask(PLCommandId command, int64_t tag);
    void runOnTasksAndAssignments(
        const std::function<void(PLProject&, const PLIndexSet&, const QList<std::shared_ptr<PLAssignment>>&)>&
            operation);

    PLUsageSheetRows m_rows;
    bool m_showAssignments = true;
    bool m_needInitialSelection = false;
};
