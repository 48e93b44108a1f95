/*
 * Runs commands of the real task sheet on a small outline and checks what they do to the project,
 * the undo stack and the dialogs. A test sets the selection directly, may first ask
 * validateCommand, then sends the command through run() and reads the result from the project or
 * the sheet's child widgets. The held keys, and in one test the file panel and the alerts, are
 * replaced by callbacks, so nothing waits for a user. Undo groups end in the event loop, so
 * settle() has to stand between a command and the next one that is to be undone separately.
 */
#include "SmallOutline.h"
#include "dialogs/ui/PLCreateHammockTaskSheetController.h"
#include "dialogs/ui/PLCreateMultipleTasksController.h"
#include "dialogs/ui/PLMoveTaskSheetController.h"
#include "dialogs/ui/PLNewAssignmentsController.h"
#include "dialogs/ui/PLReplaceResourceAssignmentSheetController.h"
#include "dialogs/ui/PLSplitTaskSheetController.h"
#include "inspectors/ui/PLNotesEditController.h"
#include "model/assignments/PLAssignment.h"
#include "model/resources/PLResource.h"
#include "platform/PLUndoManager.h"
#include "support/TaskSheetSetup.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// The task sheet with its selection set by hand, as clicks would leave it.
class CommandSheet : public PLTasksView
{
public:
    explicit CommandSheet(PLDocumentInterface* document)
        : PLTasksView(document)
    {
        showEntryTableForTest(*this, *document);
        // The callback reads the member at the time of the call, so assigning modifiers takes
        // effect from the next command or validation on.
        heldModifiers = [this] { return modifiers; };
        beepSound = [this] { ++beeps; };
    }
    // Rows and entries get the same indexes. Cells and columns are emptied, so a selection left by
    // an earlier step cannot decide which tasks the command takes.
    void selectTheRows(const PLIndexSet& rows)
    {
        m_selectedRows = rows;
        m_selectedEntries = rows;
        m_selectedCells = PLIndexSet();
        m_selectedCols = PLIndexSet();
    }
    // Clears the row selection through selectTheRows first, so the command finds one selected cell
    // and no selected row.
    void selectTheCell(uint64_t row)
    {
        selectTheRows(PLIndexSet());
        m_selectedCells = PLIndexSet(cellIndexForRow(int64_t(row), 1));
    }
    // Stands in for a menu item: the tag travels as a dynamic property of the sender. The sender
    // lives on the stack and is gone when run() returns, so it serves only during the call.
    void run(PLCommandId command, int64_t tag = 0)
    {
        QObject sender;
        sender.setProperty("tag", qlonglong(tag));
        performCommand(command, &sender);
    }

    // Stays in force over several commands. A test that sets Option has to set it back before a
    // step that expects no key.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int beeps = 0;
};

/// 0 project, 1 S [2 A, 3 B], 4 C in a sheet.
class TaskSheetCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sheet = std::make_unique<CommandSheet>(&document);
        sheet->resize(800, 400);
        sheet->reloadData();
    }
    // Asks the project at the time of the call. Creating, deleting or collapsing tasks moves rows,
    // so a row number is valid only until such a change.
    uint64_t rowOf(const std::shared_ptr<PLTask>& task) const { return project.rowForTask(task.get()); }
    PLIndexSet rowsOf(std::initializer_list<std::shared_ptr<PLTask>> tasks) const
    {
        PLIndexSet rows;
        for (const auto& task : tasks)
            rows.add(rowOf(task));
        return rows;
    }
    /// What the commands change, as one text: the rows with their levels, links, notes and starts.
    QString fingerprint() const
    {
        QStringList parts;
        // Only visible tasks are listed, which is how collapsing shows up: with S collapsed, A and
        // B drop out of the text although neither task has changed.
        for (const auto& task : project.visibleTasks()) {
            parts << QStringLiteral("%1/%2/%3/%4/%5/%6")
                         .arg(task->name())
                         .arg(task->outlineLevel())
                         .arg(task->successorLinks().size())
                         .arg(task->notes())
                         .arg(task->start())
                         .arg(task->isNull());
        }
        return parts.join(u'|');
    }
    /// Ends the event's undo group, as the event loop does.
    void settle()
    {
        // The order matters: the events run first and close the undo group, then the reload brings
        // the sheet's rows in line with the project before the next selection is made.
        QCoreApplication::processEvents();
        sheet->reloadData();
    }

    // The order of the members is needed: project and outline are initialised from document, and
    // the four tasks from outline. The sheet comes last and so is destroyed first, while the
    // document it was given still exists.
    PLDocument document;
    PLProject& project = *document.project();
    SmallOutline outline { document, false };
    std::shared_ptr<PLTask> s = outline.s, a = outline.a, b = outline.b, c = outline.c;
    std::unique_ptr<CommandSheet> sheet;
};

} // namespace

// Takes the fingerprint before the command, after it and after a single undo. The first two must
// differ and the first and last must match. All cases share one outline, so a case that is not
// fully undone also changes the starting point of those after it.
TEST_F(TaskSheetCommands, EachCommandChangesTheProjectAndOneUndoRestoresIt)
{
    using Id = PLCommandId;
    // Gives ClearNotes a text to remove; the notes are part of the fingerprint.
    c->setNotes(QStringLiteral("Call the client"));
    struct Case
    {
        PLCommandId command;
        std::vector<std::shared_ptr<PLTask>> tasks;
    };
    // The tasks are chosen so that the command has something to change: B can go below its sibling
    // A, and A has a link to lose. An empty list runs the command with nothing selected.
    const std::vector<Case> cases = {
        { Id::TasksIndent, { b } },
        { Id::TasksOutdent, { a } },
        { Id::TasksFSLink, { b, c } },
        { Id::TasksSSLink, { b, c } },
        { Id::TasksLink, { b, c } },
        { Id::TasksUnlink, { a } },
        { Id::TaskClear, { c } },
        { Id::DeleteItem, { a, c } },
        { Id::ClearNotes, { c } },
        { Id::CollapseChildren, { s } },
        { Id::TasksMoveForwardOneWeek, { c } },
        { Id::TasksMoveForwardOneDay, { a, c } },
        { Id::CollapseAllChildren, {} },
        { Id::CreateNewTask, { b } },
        { Id::CreateNewMilestone, { b } },
        { Id::CreateNewEmptyLine, {} },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(PLCommands::spelling(test.command).toString().toStdString());
        PLIndexSet rows;
        for (const auto& task : test.tasks)
            rows.add(rowOf(task));
        sheet->selectTheRows(rows);
        const QString before = fingerprint();
        // Stops the test when the command is disabled, since comparing fingerprints after it would
        // say nothing about the command.
        ASSERT_TRUE(sheet->validateCommand(test.command, nullptr));
        sheet->run(test.command);
        // The commands that create a task leave an editor open in the new row. It is closed before
        // the undo takes that row away.
        sheet->abortEditing();
        settle();
        EXPECT_NE(fingerprint(), before);
        document.undoManager()->undo();
        settle();
        EXPECT_EQ(fingerprint(), before);
    }
}

// Inserts a row next to B with different tags and held keys and checks its position, its null
// state and whether its editor opens. Each pass of the loop is undone, so the next starts from the
// same rows.
TEST_F(TaskSheetCommands, ANewTaskGoesAboveOrBelowTheSelectionAndIsEdited)
{
    struct Case
    {
        PLCommandId command;
        int64_t tag;
        Qt::KeyboardModifiers modifiers;
        /// The row of the new task after the selected one's: 0 above it, 1 below.
        uint64_t below;
        // Whether the command leaves an editor open in the new row. In this table only the empty
        // line does not.
        bool edits;
    };
    const Case cases[] = {
        { PLCommandId::CreateNewTask, 0, Qt::NoModifier, 0, true },
        { PLCommandId::CreateNewTask, 1, Qt::NoModifier, 1, true },
        // The new-item command takes Option alone as the Below alternate; other commands do not.
        { PLCommandId::CreateItem, 0, Qt::AltModifier, 1, true },
        { PLCommandId::CreateItem, 0, Qt::AltModifier | Qt::ShiftModifier, 0, true },
        { PLCommandId::CreateNewTask, 0, Qt::AltModifier, 0, true },
        { PLCommandId::CreateNewEmptyLine, 1, Qt::NoModifier, 1, false },
    };
    // Read once before the loop. It stays right because each pass ends with an undo that puts B
    // back in this row.
    const uint64_t selected = rowOf(b);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << PLCommands::spelling(c.command).toString().toStdString() << c.tag);
        sheet->modifiers = c.modifiers;
        sheet->selectTheRows(rowsOf({ b }));
        const qsizetype count = project.visibleTasks().size();
        sheet->run(c.command, c.tag);
        ASSERT_EQ(project.visibleTasks().size(), count + 1);
        // If B is in row 3, a new task below it is expected in row 4. One above it takes row 3
        // itself and pushes B down to row 4.
        const uint64_t row = selected + c.below;
        // The new row holds a null task even while its editor is open, because no text has been
        // stored yet.
        EXPECT_TRUE(project.taskAtRow(int64_t(row))->isNull());
        EXPECT_EQ(sheet->isEditing(), c.edits);
        if (c.edits) {
            EXPECT_EQ(sheet->focusedCell().y, int64_t(row));
        }
        sheet->abortEditing();
        settle();
        document.undoManager()->undo();
        settle();
    }
    // A cell in the third empty row below the tasks: the gap is filled and the task lands there.
    sheet->modifiers = Qt::NoModifier;
    // With 5 entries, for example, the cell is in row 7. Rows 5 and 6 are filled, the milestone
    // lands in row 7, and the project then has 8 visible tasks.
    const uint64_t entries = sheet->entryCount();
    sheet->selectTheCell(entries + 2);
    sheet->run(PLCommandId::CreateNewMilestone);
    EXPECT_EQ(project.visibleTasks().size(), qsizetype(entries + 3));
    EXPECT_TRUE(project.taskAtRow(int64_t(entries + 2))->milestone());
    sheet->abortEditing();
}

TEST_F(TaskSheetCommands, SortingNotesAndTheDialogCommands)
{
    auto* config = sheet->displayConfig();
    sheet->run(PLCommandId::SortEntries, 4);
    EXPECT_EQ(config->orderByColumnNames(), QStringList { QStringLiteral("PLTaskFinish|asc") });
    // Tag 7 leaves the sort order alone, so the order set by tag 4 is still there.
    sheet->run(PLCommandId::SortEntries, 7);
    EXPECT_EQ(config->orderByColumnNames(), QStringList { QStringLiteral("PLTaskFinish|asc") });

    sheet->show();
    sheet->selectTheRows(rowsOf({ a }));
    sheet->run(PLCommandId::EditNotes);
    EXPECT_TRUE(PLNotesEditController::sharedController()->popoverVisible());
    // The controller is shared by the whole process, so a popover left open would still be there
    // for later tests.
    PLNotesEditController::sharedController()->hidePopover();

    // The sort sheet is the table view's, which every sheet inherits.
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::ShowSortSheet, nullptr));
    // The toolbar's assign button shows the library; with Option it opens the assign dialog for the task.
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::ToolbarTaskAssignResources, nullptr));
    // Set before both calls, since validation and the command itself may each ask for the held
    // keys.
    sheet->modifiers = Qt::AltModifier;
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::ToolbarTaskAssignResources, nullptr));
    sheet->run(PLCommandId::ToolbarTaskAssignResources);
    auto* dialog = sheet->window()->findChild<PLNewAssignmentsController*>();
    ASSERT_TRUE(dialog) << "Option opens the assign dialog";
    EXPECT_EQ(dialog->model().task(), a.get());
    dialog->cancelSheet();
    sheet->modifiers = Qt::NoModifier;
}

// The replaced file panel answers at once with the current value of answer, so the assignment
// before a run decides which file the command gets. The kinds of question and the alerts are
// collected for the checks.
TEST_F(TaskSheetCommands, AttachmentsAndImagesComeFromThePanelsAnswer)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("logo.png"));
    // A real picture is written to disk, because the image command has to be able to read the file
    // it is given.
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const QString missing = folder.filePath(QStringLiteral("gone.pdf"));
    QList<PLTasksView::FileQuestion> asked;
    QString answer;
    sheet->askForFile = [&](PLTasksView::FileQuestion question, std::function<void(const QString&)> done) {
        asked << question;
        done(answer);
    };
    QStringList alerts;
    sheet->showAlert = [&alerts](const QString& message) { alerts << message; };

    sheet->selectTheRows(rowsOf({ c }));
    answer = picture;
    sheet->run(PLCommandId::EntryAssignImage);
    EXPECT_TRUE(c->image());
    sheet->run(PLCommandId::TaskAssignAttachment);
    EXPECT_TRUE(c->linkData());
    // Checked before the save command runs, as that may put a further question to the same
    // callback.
    EXPECT_EQ(asked, (QList { PLTasksView::FileQuestion::ImageToOpen, PLTasksView::FileQuestion::AttachmentToOpen }));
    EXPECT_TRUE(alerts.isEmpty());
    // A saved attachment is no failure to report.
    answer = folder.filePath(QStringLiteral("saved.png"));
    sheet->run(PLCommandId::TaskSaveAttachment);
    EXPECT_TRUE(QFile::exists(answer));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char(';')).toStdString();

    // A file that cannot be read is reported, not taken.
    sheet->selectTheRows(rowsOf({ a }));
    answer = missing;
    sheet->run(PLCommandId::EntryAssignImage);
    EXPECT_FALSE(a->image());
    EXPECT_EQ(alerts.size(), 1);

    // Closes the undo group that holds the assigned image. Without it the removal could fall into
    // the same group, and the undo below would take back the assignment as well and leave C
    // without an image.
    settle();
    sheet->selectTheRows(rowsOf({ c }));
    sheet->run(PLCommandId::EntryRemoveImage);
    EXPECT_FALSE(c->image());
    document.undoManager()->undo();
    EXPECT_TRUE(c->image());
}

// Checks first when the two resource commands are refused, then opens each dialog, reads its task
// or resource and cancels it. The replace command becomes available only after A has been given an
// assignment.
TEST_F(TaskSheetCommands, AssignAndReplaceResourcesOpenTheirSheetsForOneTask)
{
    auto anna = PLResource::resourceWithProject(&project);
    anna->setName(QStringLiteral("Anna"));
    anna->setIsNull(false);
    project.insertResourceAtIndex(anna, 0);
    auto ben = PLResource::resourceWithProject(&project);
    ben->setName(QStringLiteral("Ben"));
    ben->setIsNull(false);
    project.insertResourceAtIndex(ben, 1);
    // The sheet is its own window here: the dialogs open over it.
    QWidget& window = *sheet;
    const auto openSheets = [&window]() {
        return window.findChildren<PLNewAssignmentsController*>().size()
            + window.findChildren<PLReplaceResourceAssignmentSheetController*>().size();
    };

    // Two tasks, or a task without assignments for the replacement: nothing opens.
    sheet->selectTheRows(rowsOf({ a, c }));
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::TaskAssignResources, nullptr));
    sheet->selectTheRows(rowsOf({ a }));
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::TaskReplaceResource, nullptr));
    ASSERT_TRUE(sheet->validateCommand(PLCommandId::TaskAssignResources, nullptr));
    sheet->run(PLCommandId::TaskAssignResources);
    const auto dialogs = window.findChildren<PLNewAssignmentsController*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first()->task(), a.get());
    dialogs.first()->cancelButton()->click();
    // Dialogs closed with deleteLater go away only when their deferred delete event is delivered,
    // which processEvents alone does not ensure. Sending it here keeps the closed dialog out of
    // later findChildren results.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    project.addAssignment(PLAssignment::assignmentWithProject(&project, a.get(), anna.get(), 1.0));
    settle();
    sheet->selectTheRows(rowsOf({ a }));
    ASSERT_TRUE(sheet->validateCommand(PLCommandId::TaskReplaceResource, nullptr));
    sheet->run(PLCommandId::TaskReplaceResource);
    const auto replacing = window.findChildren<PLReplaceResourceAssignmentSheetController*>();
    ASSERT_EQ(replacing.size(), 1);
    // Anna is the only resource assigned to A, so the dialog must start with her and not with Ben,
    // who is merely in the project.
    EXPECT_EQ(replacing.first()->resourceToReplace(), anna.get());
    replacing.first()->cancelButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openSheets(), 0);
}

// Runs a table of commands that open a dialog, or refuse to, for a given selection. Validation and
// the outcome of the command must agree, and the dialog found is checked for the task or rows it
// was opened with.
TEST_F(TaskSheetCommands, TheTaskSheetsOpenOnTheSheetsWindowForTheirSelection)
{
    using Id = PLCommandId;
    sheet->show();
    // Looks for visible dialogs only, so one that is closed but not yet deleted is passed over.
    // Returns null when none is open.
    const auto openSheet = [this]() -> QDialog* {
        for (QDialog* dialog : sheet->findChildren<QDialog*>()) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    };
    const auto closeSheet = [&] {
        if (QDialog* dialog = openSheet())
            dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Makes C the one task for which EditHammockTask is enabled. The qualified name calls
    // PLEntry's own version, even if PLTask has one too. The change must leave no undo step,
    // because the last check expects an empty undo stack.
    c->PLEntry::setTaskMode(PLTaskMode::Hammock);
    struct Case
    {
        PLCommandId command;
        std::vector<std::shared_ptr<PLTask>> tasks;
        // Expected both from validateCommand and from the command itself.
        bool opens;
    };
    const std::vector<Case> cases = {
        { Id::CreateNewRecurringTask, { a }, true },
        { Id::CreateNewHammockTask, {}, true },
        { Id::EditHammockTask, { c }, true },
        { Id::EditHammockTask, { a }, false },
        { Id::EditRecurringData, { a }, false },
        { Id::TaskSplit, { a }, true },
        { Id::TaskSplit, { s }, false },
        { Id::TasksMoveForwardCustom, { a, b }, true },
        { Id::TasksMoveBackCustom, { b }, true },
        { Id::TasksMoveBackCustom, {}, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(PLCommands::spelling(test.command).toString().toStdString());
        PLIndexSet rows;
        for (const auto& task : test.tasks)
            rows.add(rowOf(task));
        sheet->selectTheRows(rows);
        EXPECT_EQ(sheet->validateCommand(test.command, nullptr), test.opens);
        // Runs even when validation has said no, so a refused command must also open nothing when
        // it is called directly.
        sheet->run(test.command);
        QDialog* opened = openSheet();
        EXPECT_EQ(opened != nullptr, test.opens);
        // For a refused command opened is null. The cast then gives null too, and the checks for
        // that kind of dialog are skipped.
        if (auto* move = dynamic_cast<PLMoveTaskSheetController*>(opened)) {
            // Type 0 moves forward and 1 moves back; both commands share this dialog class.
            EXPECT_EQ(move->moveType(), test.command == Id::TasksMoveForwardCustom ? 0 : 1);
            EXPECT_EQ(move->selectedRows(), rows);
        }
        if (auto* split = dynamic_cast<PLSplitTaskSheetController*>(opened)) {
            EXPECT_EQ(split->task(), a.get());
        }
        if (auto* hammock = dynamic_cast<PLCreateHammockTaskSheetController*>(opened)) {
            // The same dialog serves creating and editing: it has no task when a hammock is
            // created and holds C when C is edited.
            EXPECT_EQ(hammock->task(), test.command == Id::EditHammockTask ? c.get() : nullptr);
        }
        if (test.command == Id::CreateNewRecurringTask) {
            EXPECT_TRUE(dynamic_cast<PLCreateMultipleTasksController*>(opened));
        }
        // Has to happen before the next case, since openSheet() returns the first visible dialog
        // and would find this one again.
        closeSheet();
    }
    EXPECT_FALSE(document.undoManager()->canUndo()) << "opening and cancelling changes nothing";
}
