#pragma once

#include "grid/ui/PLTableView.h"
#include "platform/PLNotificationCenter.h"
#include "views/sheets/ui/PLSheetFileQuestion.h"

#include <QPointer>
#include <QString>

class PLAlternateMenu;
template <class Responder> class PLCommandTable;
class PLMiniToolbarButton;
class PLProject;
class PLTask;
struct PLTaskFileCommands;
class QAction;
class QMimeData;

/// The task sheet: the left-hand grid of the Gantt chart, the tracking Gantt chart and the task-sheet
/// view. Row i holds the project's visible task i; 100 empty rows follow, where typing creates tasks. In a
/// Gantt view its partner is the bar chart, which it drives row by row.
class PLTasksView : public PLTableView
{
public:
    explicit PLTasksView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLTasksView() override;

    void setToolbarView(PLMiniToolbarView* toolbarView) override;
    void reloadData() override;

    void didClickInButtonOfCell(PLTextGridCell* cell, uint64_t row, uint64_t column) override;
    void doubleClickedRow(uint64_t row) override;
    bool addEntries(uint64_t count, uint64_t row) override;
    bool removeEntryAtRows(const PLIndexSet& rows) override;
    QString entryIdIdentifier() const override { return QStringLiteral("PLTaskId"); }
    uint64_t largestEntryId() const override;
    PLIndexSet selectedTasks() const override { return selectedEntries(); }
    uint64_t rowIndexForInsertTasks() const override;
    PLIndexSet selectedTaskIDs() const override;

    /// The sheet's commands, each with its enabling rule, and with its action where the table carries it out
    /// (the task commands are carried out by `performTaskCommand`); built once.
    static const PLCommandTable<PLTasksView>& commandTable();
    /// The enabling rules of the sheet's commands; a command the sheet does not carry out is disabled.
    bool validateCommand(PLCommandId command, QObject* sender) const override;
    /// The rules alone, without asking whether the sheet carries the command out.
    bool taskCommandRuleAllows(PLCommandId command, QObject* sender, bool* decided) const;
    /// The commands the sheet carries out, besides the table's.
    bool canPerformCommand(PLCommandId command) const override;
    /// Performs a command of the context menu or the mini toolbar (the sender gives its tag); a disabled
    /// one beeps.
    void performCommand(PLCommandId command, QObject* sender = nullptr) override;

    /// Sets the scheduling mode of new tasks from a switcher item (tag 0 manual, 1 automatic).
    void setNewTasksMode(int tag);
    PLMiniToolbarButton* taskModeSwitcher() const { return m_taskModeSwitcher; }
    PLAlternateMenu* contextMenu() const;
    bool firstReloadDone() const { return m_firstReloadDone; }

    /// The title of the new-task mode switcher for a mode title: "New Tasks: Manually Scheduled".
    static QString newTasksTitle(const QString& modeTitle);

    /// Answers the clipboard's contents for the paste rule; the system clipboard when unset (tests set it).
    std::function<const QMimeData*()> clipboardData;
    /// The modifier keys held now; the application's when unset (tests set it).
    std::function<Qt::KeyboardModifiers()> heldModifiers;
    /// What an open or save panel asks for.
    using FileQuestion = PLSheetFileQuestion;
    /// Asks for a file or folder without blocking and calls back with the path (not at all when cancelled);
    /// a window-modal file dialog when unset (tests answer at once).
    std::function<void(FileQuestion question, std::function<void(const QString& path)> done)> askForFile;
    /// Shows the message of a failed operation; the window's alert when unset (tests record it).
    std::function<void(const QString& message)> showAlert;

    // The clipboard and drops.
    /// What a paste takes from the clipboard, in the order tried.
    enum class PasteKind { None, Tasks, ColumnValues, CellValues, Text };
    PasteKind pasteKind() const;
    /// Pastes the clipboard at the selection: copied tasks, cell or column values (tag 1, or Option alone,
    /// below the selection). One undo step and one recalculation per paste.
    void paste(int64_t tag);
    /// Writes the records of pasted or dropped text into the tasks from the target row on (new tasks past
    /// the last one), with the field mapping of the text paste sheet; each record changed is an undo step.
    void peformPasteOfTabularData(const QString& text, const QVariantMap& options) override;
    /// Whether the copy buffer holds tasks (cheap: the clipboard is not read).
    bool holdsCopiedTasks() const;
    /// Whether the clipboard's "GUID|ID" references name exactly the entries of the copy buffer.
    bool clipboardNamesCopiedTasks(const QMimeData* data) const;
    QString pasteboardType() const override;
    bool shouldStartDraggingOfRowAtIndex(uint64_t row) const override;
    /// A dragged row carries its "GUID|ID" reference and its tab-separated text.
    PLEntry* addDragItemForEntryAtRowIndex(uint64_t row, QMimeData& data) const override;
    int acceptDropWithType(
        const QString& kind, const QMimeData* data, Qt::DropAction* operation, uint64_t* row) override;
    bool performDropWithType(
        const QString& kind, const QMimeData* data, Qt::DropAction operation, uint64_t row) override;

    /// Whether the sheet carries out a task command of its menus (the others wait for their dialogs).
    static bool isTaskCommandBuilt(PLCommandId command);
    /// Carries out a task command on the selection; answers whether it was one of the sheet's task commands.
    bool performTaskCommand(PLCommandId command, int64_t tag);
    /// Whether exactly Option is held (the alternates of the menus).
    bool optionAloneHeld() const;
    /// Whether Option, or Ctrl for it, is held (the toolbar's assign button opens the assign dialog).
    bool optionHeld() const;

protected:
    /// The dragged tasks' badges (icon and name), each where its row starts, for up to ten rows.
    QPixmap dragImageForRows(const PLIndexSet& rows) override;
    /// A task sheet whose go-to item and button send `goToCommand` (the usage sheet's rows are not the
    /// chart's).
    PLTasksView(PLDocumentInterface* document, QWidget* parent, PLCommandId goToCommand);
    /// Carries out a task command on project rows (the task sheet's rows are project rows); answers whether it
    /// was one of the sheet's task commands.
    bool performTaskCommandOnRows(PLCommandId command, int64_t tag, const PLIndexSet& rows);
    void askForFileThen(FileQuestion question, std::function<void(const QString& path)> done);
    void alertForError(const QString& message);
    /// The attachment and image commands on this sheet's rows, with its panels and alerts.
    PLTaskFileCommands fileCommands();
    PLProject* project() const;
    /// Assigns the resources of the drag buffer that the task takes; answers whether it took any.
    bool dropResourcesOnTask(PLTask* task);
    /// Whether the drag buffer holds resources the task takes.
    bool acceptsDraggedResources(PLTask* task) const;
    /// Sets an image dropped as picture data, or an image or attachment dropped as a file, on an entry.
    bool dropImageOrFileOnEntry(const QString& kind, const QMimeData* data, PLEntry* entry, uint64_t projectRow);
    /// Moves (from this sheet's strip) or copies dragged tasks to a sheet row.
    bool dropTasks(const QMimeData* data, Qt::DropAction operation, uint64_t row);
    const QMimeData* currentClipboard() const;
    /// The tasks of the drag buffer when the drag's references name them.
    QList<std::shared_ptr<PLTask>> draggedTasks(const QMimeData* data) const;

    // What the clipboard and the drops read of the rows; the task sheet's rows are project rows, a sheet with
    // other rows between the tasks converts.
    /// Where a paste goes, in project rows.
    struct PasteTarget
    {
        /// The first selected row (else the first selected cell's); `PLNotFound` without a selection.
        uint64_t row = PLNotFound;
        /// The selected rows the records after the first go to.
        PLIndexSet selected;
        /// The rows one copied record is written into.
        PLIndexSet oneRecordRows;
    };
    virtual PasteTarget pasteTarget() const;
    /// Whether pasted tasks stay in the copy buffer, to be pasted again.
    virtual bool keepsCopiedTasksAfterPaste() const { return false; }
    /// Appends empty tasks after the last visible task.
    virtual void appendEmptyTasks(uint64_t count);
    /// The project rows of the selected tasks.
    virtual PLIndexSet selectedProjectRows() const { return selectedEntries(); }
    /// The project row a drop of tasks on a sheet row goes to; past the tasks, the end plus the empty rows
    /// before the row (which the drop fills first).
    virtual uint64_t projectRowForTaskDrop(uint64_t row) const { return row; }
    /// The sheet rows of tasks, as the rows stand now.
    virtual PLIndexSet sheetRowsOfTasks(const QList<std::shared_ptr<PLTask>>& tasks) const;

private:
    /// What the rules read of the selection.
    struct RuleSelection
    {
        PLIndexSet rows;
        uint64_t count = 0;
        PLTask* first = nullptr;
        bool firstInUse = false;
    };
    RuleSelection ruleSelection() const;
    PLTask* taskAtRow(uint64_t row) const;
    void buildContextMenu();
    void onTaskModeDidChange();
    void updateSwitcherTitle(int tag);
    bool pasteAllowed() const;
    /// Tabular text is taken on a row (not the summary row) while the text paste sheet is there.
    int acceptTabularTextDrop(const QMimeData* data, Qt::DropAction* operation, uint64_t* row) const;
    /// Opens the text paste sheet for the text of the clipboard or drag, to paste at the row (PLNotFound:
    /// at the selection). False when there is no text or no sheet.
    bool openTextPasteSheet(const QMimeData* data, uint64_t row);
    void insertTaskCommand(PLCommandId command, int64_t tag);
    bool dropResources(uint64_t row);
    bool dropImageOrFile(const QString& kind, const QMimeData* data, uint64_t row);

    PLCommandId m_goToCommand = PLCommandId::TaskGotoTask;
    QPointer<PLMiniToolbarButton> m_taskModeSwitcher;
    PLAlternateMenu* m_switcherMenu = nullptr;
    bool m_firstReloadDone = false;
    PLObserverToken m_taskModeObserver;
};
