/*
 * Drives a whole PLKanbanView over a document with eight generated tasks, T0 to T7, and checks
 * that columns, cards and selection follow the project. Tests that need progress or extra columns
 * from the start set them first and then call makeBoard, which shows the board and clears the undo
 * stack, so later undo steps belong to the action under test. Without additions the board has
 * three columns: not started, in progress and done; added ones stand before the last. An
 * event-loop turn closes an undo step, hence the processEvents calls between actions.
 */
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLStepper.h"
#include "dialogs/ui/PLNewAssignmentsController.h"
#include "dialogs/ui/PLReplaceResourceAssignmentSheetController.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/PLGridNotifications.h"
#include "model/ProjectTestSupport.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "support/NotificationRecorder.h"
#include "support/Waiting.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "views/kanban/PLKanbanCardDrop.h"
#include "views/kanban/ui/PLKanbanFindClient.h"
#include "views/kanban/ui/PLKanbanHeaderPropsPopoverController.h"
#include "views/kanban/ui/PLKanbanSplitView.h"
#include "views/kanban/ui/PLKanbanTableView.h"
#include "views/kanban/ui/PLKanbanTableViewController.h"
#include "views/kanban/ui/PLKanbanView.h"

#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A flat plan of eight tasks on the board, with the progress the test gives them.
class KanbanViewTest : public ::testing::Test
{
protected:
    KanbanViewTest()
    {
        fillGeneratedPlan(project, 8, true);
        // The board is made the current view before currentConfig() is asked for, so that the
        // scale goes to the board's settings. At scale 1 a column's model width is also its width
        // on the screen.
        project.setCurrentViewName(QStringLiteral("PLKanbanView"));
        project.sortVisibleTasks();
        project.currentConfig()->setScaleFactor(1);
    }

    /// The undo steps of the set-up are dropped; each event-loop turn closes a step.
    void startUndoSteps()
    {
        // The turn must come before the clearing: a step still open at that moment could otherwise
        // close later and count among the test's own.
        QCoreApplication::processEvents();
        document.undoManager()->removeAllActions();
    }

    std::shared_ptr<PLTask> taskNamed(const QString& name) const { return ::taskNamed(project, name); }

    void setProgress(const QString& name, int64_t percent)
    {
        auto task = taskNamed(name);
        // A fatal assertion in a helper leaves only the helper, so after a wrong name the test is
        // marked as failed but its body runs on.
        ASSERT_TRUE(task);
        // The field takes a fraction.
        task->setValue(double(percent) / 100.0, QStringLiteral("PLTaskPercentComplete"), true, false, {});
    }

    std::shared_ptr<PLKanbanColumn> addColumn(int64_t percent)
    {
        // The column goes in before the last one and after those added earlier, so the first added
        // column has index 2 and the next one index 3.
        auto column = project.addNewKanbanColumn();
        column->setPercentComplete(percent);
        return column;
    }

    void makeBoard()
    {
        board = std::make_unique<PLKanbanView>(&document);
        board->setAttribute(Qt::WA_DontShowOnScreen);
        board->resize(1400, 500);
        board->show();
        // Comes last, so that neither the test's preparation nor the building of the board leaves
        // anything to undo.
        startUndoSteps();
    }

    /// The names of the cards each column shows, in order.
    QList<QStringList> cardNames() const
    {
        QList<QStringList> columns;
        for (PLKanbanTableViewController* controller : board->splitViewItems()) {
            QStringList names;
            for (const auto& task : controller->tableView()->cards().tasks())
                names.append(task->name());
            // Checked on each call, so a test that reads the names also proves that the
            // controller's list and the table's cards hold the same tasks in the same order.
            EXPECT_EQ(controller->tasks(), controller->tableView()->cards().tasks()) << "column list and table agree";
            columns.append(names);
        }
        return columns;
    }

    PLKanbanTableViewController* controllerAt(int index) const { return board->splitViewItems().at(index); }

    PLDocument document;
    PLProject& project = *document.project();
    // Declared last and so destroyed first, while the document and project it shows still exist.
    std::unique_ptr<PLKanbanView> board;
};

TEST_F(KanbanViewTest, EveryTaskStandsInTheColumnTheRuleGivesInOrderOfID)
{
    // A card goes to the column with the highest percentage that its progress reaches. With added
    // columns at 25 and 50, T1 at 40 goes to the first and T5 at 60 to the second, while T3 at 10
    // reaches neither and stays in progress. Tasks at 0 and 100 take the first and the last
    // column.
    addColumn(25);
    addColumn(50);
    setProgress(QStringLiteral("T1"), 40);
    setProgress(QStringLiteral("T2"), 100);
    setProgress(QStringLiteral("T3"), 10);
    setProgress(QStringLiteral("T5"), 60);
    makeBoard();
    ASSERT_EQ(board->splitViewItems().size(), 5);
    const QList<QStringList> expected { { "T0", "T4", "T6", "T7" }, { "T3" }, { "T1" }, { "T5" }, { "T2" } };
    EXPECT_EQ(cardNames(), expected);
    // Five columns of 250 points with their dividers, then the 10-point filler.
    const double divider = board->splitView()->handleWidth();
    EXPECT_EQ(board->boardLayout().boardWidth, 10 + 5 * (250 + divider));
    EXPECT_EQ(controllerAt(2)->captionLabel()->text().left(2), QStringLiteral(">="));
}

TEST_F(KanbanViewTest, ACardDroppedOnAPercentageColumnTakesItsProgressInOneUndoStep)
{
    setProgress(QStringLiteral("T1"), 10);
    // The columns are now not started, in progress, 60 and done, so T1 at 10 begins in index 1 and
    // the target is index 2.
    auto sixty = addColumn(60);
    makeBoard();
    const auto task = taskNamed(QStringLiteral("T1"));
    ASSERT_EQ(task->currentKanbanColumn(), project.kanbanColumns().at(1).get());
    PLKanbanTableViewController* target = board->controllerForColumn(sixty.get());
    ASSERT_TRUE(target);

    // The drop writes the column's 60 over the task's 10 and records the column in the task; the
    // turn that follows closes both changes into one undo step.
    target->dropTasks({ task });
    QCoreApplication::processEvents();
    EXPECT_EQ(task->percentComplete(), 60);
    EXPECT_EQ(task->kanbanColumn(), sixty.get());
    EXPECT_EQ(cardNames().at(1), QStringList());
    EXPECT_EQ(cardNames().at(2), QStringList { "T1" });
    // The dropped card becomes the selection, which the board keeps as rows of the project and not
    // as rows of a column.
    EXPECT_TRUE(board->selectedTasks().contains(project.rowForTask(task.get())));

    // One step puts back both the column and the progress; the card shows once, in its old column.
    document.undoManager()->undo();
    EXPECT_EQ(task->percentComplete(), 10);
    EXPECT_EQ(task->kanbanColumn(), project.kanbanColumns().at(1).get());
    EXPECT_EQ(cardNames().at(1), QStringList { "T1" });
    EXPECT_EQ(cardNames().at(2), QStringList());
    // Nothing is left after a single undo, which proves that column and progress were not two
    // steps.
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(KanbanViewTest, SeveralCardsDroppedTogetherMoveInOneUndoStep)
{
    setProgress(QStringLiteral("T1"), 10);
    auto sixty = addColumn(60);
    makeBoard();
    const auto t0 = taskNamed(QStringLiteral("T0"));
    const auto t1 = taskNamed(QStringLiteral("T1"));
    // Passed in reverse, T1 before T0, so that the order found below must come from the IDs and
    // not from the order of the drop.
    board->controllerForColumn(sixty.get())->dropTasks({ t1, t0 });
    QCoreApplication::processEvents();
    EXPECT_EQ(t0->percentComplete(), 60);
    EXPECT_EQ(t1->percentComplete(), 60);
    EXPECT_EQ(cardNames().at(2), (QStringList { "T0", "T1" })) << "in order of ID";
    EXPECT_EQ(board->selectedTasks().count(), 2u);
    document.undoManager()->undo();
    EXPECT_EQ(t0->percentComplete(), 0);
    EXPECT_EQ(t1->percentComplete(), 10);
    EXPECT_EQ(cardNames().at(0).first(), QStringLiteral("T0"));
    EXPECT_EQ(cardNames().at(1), QStringList { "T1" });
    EXPECT_EQ(cardNames().at(2), QStringList());
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(KanbanViewTest, ACardDroppedOnNotStartedKeepsItsProgress)
{
    setProgress(QStringLiteral("T3"), 50);
    makeBoard();
    const auto task = taskNamed(QStringLiteral("T3"));
    // The first column has no progress to give: T3 stays at 50 and still stands there, between T2
    // and T4. The column a card was dropped on therefore counts for more than the one its progress
    // would choose.
    controllerAt(0)->dropTasks({ task });
    EXPECT_EQ(task->percentComplete(), 50);
    EXPECT_EQ(cardNames().at(0), (QStringList { "T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7" }));
    EXPECT_EQ(cardNames().at(1), QStringList());
}

TEST_F(KanbanViewTest, DropsAreRefusedFromTheSameColumnAndFromAnotherProject)
{
    setProgress(QStringLiteral("T1"), 40);
    makeBoard();
    PLKanbanTableViewController* notStarted = controllerAt(0);
    PLKanbanTableViewController* inProgress = controllerAt(1);
    const auto task = taskNamed(QStringLiteral("T0"));
    QMimeData own;
    own.setData(PLTaskPBoardType, kanbanCardPasteboardString(project, *task).toUtf8());
    // The source table is the third argument and the target row the last, with -1 for a place
    // beside the cards. Between two columns the drop is a move; with the same table on both sides
    // it is refused.
    EXPECT_EQ(
        inProgress->tableViewValidateDrop(inProgress->tableView(), &own, notStarted->tableView(), -1), Qt::MoveAction);
    EXPECT_EQ(notStarted->tableViewValidateDrop(notStarted->tableView(), &own, notStarted->tableView(), -1),
        Qt::IgnoreAction);

    PLDocument other;
    fillGeneratedPlan(*other.project(), 2, true);
    QMimeData foreign;
    // The task is the same as in the accepted drop and only the project in the string differs, so
    // the refusal must come from the project.
    foreign.setData(PLTaskPBoardType, kanbanCardPasteboardString(*other.project(), *task).toUtf8());
    EXPECT_EQ(inProgress->tableViewValidateDrop(inProgress->tableView(), &foreign, nullptr, -1), Qt::IgnoreAction);
    QMimeData garbage;
    // Text that cannot be read as a card must lead to a refusal as well.
    garbage.setData(PLTaskPBoardType, "no card");
    EXPECT_EQ(inProgress->tableViewValidateDrop(inProgress->tableView(), &garbage, nullptr, -1), Qt::IgnoreAction);
}

TEST_F(KanbanViewTest, ProgressChangedElsewhereMovesOneCardAndDeletedTasksLeaveTheBoard)
{
    makeBoard();
    // No drop takes part here: the task is changed directly and the board has to follow, with T4
    // going from 0 to 30 into index 1 and then to 100 into index 2.
    setProgress(QStringLiteral("T4"), 30);
    EXPECT_EQ(cardNames().at(1), QStringList { "T4" });
    EXPECT_FALSE(cardNames().at(0).contains(QStringLiteral("T4")));
    setProgress(QStringLiteral("T4"), 100);
    EXPECT_EQ(cardNames().at(1), QStringList());
    EXPECT_EQ(cardNames().at(2), QStringList { "T4" });

    PLIndexSet rows;
    // Both rows are looked up before the removal and removed in one call, since taking out one
    // task shifts the rows of those after it.
    rows.add(project.rowForTask(taskNamed(QStringLiteral("T4")).get()));
    rows.add(project.rowForTask(taskNamed(QStringLiteral("T0")).get()));
    project.removeTasksAtRows(rows);
    EXPECT_EQ(cardNames().at(0), (QStringList { "T1", "T2", "T3", "T5", "T6", "T7" }));
    EXPECT_EQ(cardNames().at(2), QStringList());
}

TEST_F(KanbanViewTest, CardsFollowTheProgressOfAnUpdateOfTheProjectAndOfItsUndoAndRedo)
{
    setProgress(QStringLiteral("T1"), 30);
    makeBoard();
    const QList<QStringList> before = cardNames();
    ASSERT_EQ(before.at(1), QStringList { "T1" });
    // Every task complete a year on: the cards go to done; undo puts them back, redo takes them there again.
    PLTask* last = taskNamed(QStringLiteral("T7")).get();
    // Times count in minutes, so 365 * 1440 = 525600 is a year after T7 finishes. The set of rows
    // is empty, and the update is expected to complete all eight tasks.
    project.updateCompleteThrough(last->finish() + 365 * 1440, PLIndexSet {});
    QCoreApplication::processEvents();
    const QList<QStringList> done { {}, {}, { "T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7" } };
    EXPECT_EQ(cardNames(), done);
    document.undoManager()->undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(cardNames(), before);
    document.undoManager()->redo();
    QCoreApplication::processEvents();
    EXPECT_EQ(cardNames(), done);
}

TEST_F(KanbanViewTest, AColumnsNewPercentageMovesTheCardsOfItsRange)
{
    // With the added column at 80, both 30 and 70 fall short of it and stay in progress. At 50 the
    // column takes T3 with its 70, while T2 with 30 stays behind.
    setProgress(QStringLiteral("T2"), 30);
    setProgress(QStringLiteral("T3"), 70);
    auto custom = addColumn(80);
    makeBoard();
    EXPECT_EQ(cardNames().at(1), (QStringList { "T2", "T3" }));
    // The cards are expected to have moved as soon as the setter returns, and again right after
    // the undo, without a turn of the event loop between.
    custom->setPercentComplete(50);
    EXPECT_EQ(cardNames().at(1), QStringList { "T2" });
    EXPECT_EQ(cardNames().at(2), QStringList { "T3" });
    document.undoManager()->undo();
    EXPECT_EQ(cardNames().at(1), (QStringList { "T2", "T3" }));
}

TEST_F(KanbanViewTest, CommandClickKeepsTheOtherColumnsSelectionAPlainClickClearsIt)
{
    setProgress(QStringLiteral("T1"), 40);
    makeBoard();
    // Sends a press and a release to the table's viewport, at the centre of the row's card less
    // the scroll offset. sendEvent handles the event before it returns, so the selection can be
    // checked at once.
    const auto click = [](PLKanbanTableView* table, int64_t row, Qt::KeyboardModifiers modifiers) {
        const QRectF rect = table->cards().layout().rectOfRow(row, table->viewport()->width());
        const QPointF at(rect.center().x(), rect.center().y() - table->scrollOffset());
        QMouseEvent press(QEvent::MouseButtonPress, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
            Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(table->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
            Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(table->viewport(), &release);
    };
    // The board's selection is made of project rows, while click takes the card's row in its own
    // column: T1 is row 0 of the second column.
    const uint64_t rowT0 = project.rowForTask(taskNamed(QStringLiteral("T0")).get());
    const uint64_t rowT1 = project.rowForTask(taskNamed(QStringLiteral("T1")).get());
    click(controllerAt(0)->tableView(), 0, Qt::NoModifier);
    EXPECT_EQ(board->selectedTasks(), PLIndexSet(rowT0));
    // Held Control adds T1 to the selection and leaves the first column's card alone; the plain
    // click further down replaces the whole selection, so the first table has to drop its card.
    click(controllerAt(1)->tableView(), 0, Qt::ControlModifier);
    EXPECT_EQ(board->selectedTasks(), (PLIndexSet { rowT0, rowT1 }));
    EXPECT_EQ(controllerAt(0)->tableView()->selectedRows().size(), 1);
    click(controllerAt(1)->tableView(), 0, Qt::NoModifier);
    EXPECT_EQ(board->selectedTasks(), PLIndexSet(rowT1));
    EXPECT_TRUE(controllerAt(0)->tableView()->selectedRows().isEmpty());
    // The same selection given as task IDs in place of project rows.
    EXPECT_EQ(board->selectedTaskIDs(), PLIndexSet(uint64_t(taskNamed(QStringLiteral("T1"))->ID())));
}

TEST_F(KanbanViewTest, DividersResizeOneColumnWithinItsLimitsAndTheViewStateKeepsTheWidths)
{
    // At scale 2 the model's width of 250 is shown as 500 points, so widths in the model and on
    // the screen can be told apart below.
    project.currentConfig()->setScaleFactor(2);
    auto custom = addColumn(30);
    makeBoard();
    ASSERT_EQ(project.kanbanColumns().at(0)->scaledWidth(), 500);
    // A divider is dragged to a position, not by a distance: 560 points on the screen become 560 /
    // 2 = 280 in the model.
    board->splitView()->dividerDragged(0, 560);
    EXPECT_EQ(project.kanbanColumns().at(0)->scaledWidth(), 560);
    EXPECT_EQ(project.kanbanColumns().at(0)->width(), 280);
    EXPECT_EQ(controllerAt(0)->width(), 560);
    const double left = board->boardLayout().columnX.at(1);
    // 100 points would be 50 in the model and are raised to the lower limit of 160; 5000 points
    // would be 2500 and are cut to the upper limit of 400.
    board->splitView()->dividerDragged(1, left + 100);
    EXPECT_EQ(project.kanbanColumns().at(1)->width(), 160);
    board->splitView()->dividerDragged(1, left + 5000);
    EXPECT_EQ(project.kanbanColumns().at(1)->width(), 400);

    const QVariantMap widths = board->viewState().value(QStringLiteral("PLKanbanColumnsWidths")).toMap();
    // One entry for each of the four columns, keyed by the column's identifier and free of the
    // scale: the untouched column is stored as 250, not 500.
    EXPECT_EQ(widths.size(), 4);
    EXPECT_EQ(widths.value(custom->identifier()).toDouble(), 250);
    QVariantMap state;
    // A state may name a single column. Its 300 goes to the model as it is and appears as 600
    // points at scale 2.
    state.insert(QStringLiteral("PLKanbanColumnsWidths"), QVariantMap { { custom->identifier(), 300.0 } });
    board->setViewState(state);
    EXPECT_EQ(custom->width(), 300);
    EXPECT_EQ(board->controllerForColumn(custom.get())->width(), 600);
}

TEST_F(KanbanViewTest, ColumnsComeGoAndMoveWithTheModelAndItsUndo)
{
    setProgress(QStringLiteral("T2"), 45);
    makeBoard();
    // The command puts the new column at index 2, before the last one.
    board->performCommand(PLCommandId::CreateNewColumn);
    ASSERT_EQ(board->splitViewItems().size(), 4);
    auto added = project.kanbanColumns().at(2);
    EXPECT_EQ(controllerAt(2)->kanbanColumn(), added);
    // This popover controller is shared and not owned by the board, so the popover is closed here
    // and the column is then edited directly.
    PLKanbanHeaderPropsPopoverController::sharedController()->popover()->close();
    // T2 with 45 reaches 40, so its card leaves the in-progress column for the new one.
    added->setPercentComplete(40);
    EXPECT_EQ(cardNames().at(2), QStringList { "T2" });
    auto second = project.addNewKanbanColumn();
    ASSERT_EQ(board->splitViewItems().size(), 5);
    // The first added column can change places with the second, but not with the in-progress
    // column on its left, and the first column of the board cannot be removed.
    EXPECT_TRUE(controllerAt(2)->validateCommand(PLCommandId::MoveColumnRight));
    EXPECT_FALSE(controllerAt(2)->validateCommand(PLCommandId::MoveColumnLeft));
    EXPECT_FALSE(controllerAt(0)->validateCommand(PLCommandId::RemoveColumn));
    controllerAt(2)->performCommand(PLCommandId::MoveColumnRight);
    EXPECT_EQ(controllerAt(3)->kanbanColumn(), added);
    EXPECT_EQ(controllerAt(2)->kanbanColumn(), second);
    // Ends the undo step of the move. Without it the removal could join that step, and the undo
    // below would no longer bring the column back at its moved place, index 3.
    QCoreApplication::processEvents();
    controllerAt(3)->performCommand(PLCommandId::RemoveColumn);
    QCoreApplication::processEvents();
    ASSERT_EQ(board->splitViewItems().size(), 4);
    // With its column gone, T2 falls back to the column its 45 percent gives, and the undo returns
    // the card together with the column.
    EXPECT_EQ(cardNames().at(1), QStringList { "T2" });
    document.undoManager()->undo();
    ASSERT_EQ(board->splitViewItems().size(), 5);
    EXPECT_EQ(cardNames().at(3), QStringList { "T2" });
    EXPECT_EQ(cardNames().at(1), QStringList());
}

TEST_F(KanbanViewTest, BoardCommandsFollowTheSelection)
{
    makeBoard();
    // Deleting and moving need selected cards, while a new task can be made without a selection.
    EXPECT_FALSE(board->validateCommand(PLCommandId::DeleteItem));
    EXPECT_FALSE(board->validateCommand(PLCommandId::TaskMoveLeft));
    EXPECT_TRUE(board->validateCommand(PLCommandId::CreateNewTask));
    const int64_t before = project.numberOfTasks();
    ASSERT_TRUE(board->performCommand(PLCommandId::CreateNewTask));
    EXPECT_EQ(project.numberOfTasks(), before + 1);
    // The new task comes last among the visible rows, stands in the first column and becomes the
    // selection, which is why DeleteItem turns valid.
    const auto created = project.taskAtRow(project.numberOfVisibleTasks() - 1);
    EXPECT_TRUE(controllerAt(0)->tasks().contains(created));
    EXPECT_EQ(board->selectedTasks(), PLIndexSet(uint64_t(project.numberOfVisibleTasks() - 1)));
    EXPECT_TRUE(board->validateCommand(PLCommandId::DeleteItem));
    EXPECT_FALSE(board->validateCommand(PLCommandId::TaskMoveRight)) << "one card";
    // The Delete key deletes the selected cards' tasks.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Sent to the board itself, so the test does not depend on which widget has the keyboard
    // focus.
    QCoreApplication::sendEvent(board.get(), &del);
    EXPECT_EQ(project.numberOfTasks(), before);
    EXPECT_FALSE(controllerAt(0)->tasks().contains(created));
    EXPECT_TRUE(board->selectedTasks().isEmpty());
}

TEST_F(KanbanViewTest, ReplaceResourceOpensTheSheetForOneCardWithAssignments)
{
    makeBoard();
    const auto task = controllerAt(0)->tasks().at(0);
    const auto resource = project.resources().at(5);
    const uint64_t row = uint64_t(project.rowForTask(task.get()));
    board->setSelectedTasks(PLIndexSet(row));
    // The generated plan may already have given this task resources. They are taken away so that
    // the check without an assignment holds whatever the plan contains.
    if (!task->assignments().isEmpty())
        project.removeAssignmentsFromTasksAtRows(PLIndexSet(row));
    EXPECT_FALSE(board->validateCommand(PLCommandId::TaskReplaceResource)) << "no assignment";
    project.assignResourcesToTasks({ resource->name() }, { task });
    ASSERT_FALSE(task->assignments().isEmpty());
    EXPECT_TRUE(board->validateCommand(PLCommandId::TaskReplaceResource));
    ASSERT_TRUE(board->performCommand(PLCommandId::TaskReplaceResource));
    // The command returns while the sheet is still open, so the test can find it among the board's
    // children and cancel it.
    auto* sheet = board->findChild<PLReplaceResourceAssignmentSheetController*>();
    ASSERT_TRUE(sheet) << "the sheet opens over the board's window";
    sheet->cancelSheet();
    QCoreApplication::processEvents();
    EXPECT_TRUE(task->hasAssignmentWithResource(resource.get())) << "Cancel changes nothing";

    // With two cards selected there is no one task to replace a resource of.
    const auto other = controllerAt(0)->tasks().at(1);
    // The first card still has its assignment, so the refusal comes from the number of cards
    // alone.
    board->setSelectedTasks(PLIndexSet { row, uint64_t(project.rowForTask(other.get())) });
    EXPECT_FALSE(board->validateCommand(PLCommandId::TaskReplaceResource));
}

TEST_F(KanbanViewTest, ThePopoverWritesTypedValuesAndEveryStepAlone)
{
    auto custom = addColumn(20);
    auto* popover = PLKanbanHeaderPropsPopoverController::sharedController();
    // The last column is fixed at 100 percent: its value is shown but cannot be edited, and the
    // column cannot be deleted.
    popover->setCurrentColumn(project.kanbanColumns().last());
    EXPECT_FALSE(popover->percentCompleteField()->isEnabled()) << "Done";
    EXPECT_FALSE(popover->deleteButton()->isEnabled());
    EXPECT_EQ(popover->percentCompleteField()->text(), QStringLiteral("100"));

    popover->setCurrentColumn(custom);
    EXPECT_TRUE(popover->percentCompleteField()->isEnabled());
    EXPECT_EQ(popover->percentCompleteField()->text(), QStringLiteral("20"));
    // setText does not emit textEdited, so the controller has no sign that a user typed, and
    // ending the edit leaves the column at 20. The text is formatted with the default locale to
    // get its decimal separator.
    popover->percentCompleteField()->setText(QLocale().toString(33.5));
    popover->onEditPercentCompleteDidChange();
    EXPECT_EQ(custom->percentComplete(), 20) << "not typed: nothing applied";
    // Emitting the signal by hand stands for typing. The same text is now applied, and 33.5
    // becomes 34.
    popover->percentCompleteField()->textEdited(QLocale().toString(33.5));
    popover->onEditPercentCompleteDidChange();
    EXPECT_EQ(custom->percentComplete(), 34) << "a part of a percent rounds up";
    startUndoSteps();
    // One step adds 5: 34 goes to 39 and then to 44. The turn after each step closes its own undo
    // step, so one undo leads back to 39 and not to 34.
    popover->percentCompleteStepper()->step(1);
    QCoreApplication::processEvents();
    popover->percentCompleteStepper()->step(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(custom->percentComplete(), 44);
    document.undoManager()->undo();
    EXPECT_EQ(custom->percentComplete(), 39);
    EXPECT_EQ(popover->percentCompleteField()->text(), QStringLiteral("39")) << "the field follows an undo";
    // The signal marks the title as typed and setText puts the words into the field; both are
    // needed before the end of editing is reported.
    popover->titleField()->textEdited(QStringLiteral("Review"));
    popover->titleField()->setText(QStringLiteral("Review"));
    popover->onEditTitleDidChange();
    EXPECT_EQ(custom->title(), QStringLiteral("Review"));
    QCoreApplication::processEvents();
    document.undoManager()->undo();
    EXPECT_NE(popover->titleField()->text(), QStringLiteral("Review"));
    // The shared controller lives on after this test, so it must let go of a column whose document
    // is about to be destroyed.
    popover->setCurrentColumn(nullptr);
}

// The field is labelled "%" and takes what the label says: the keys 5 and 0 give 50 %, which the header
// shows as ">= 50%"; a value over 100 is refused key by key.
TEST_F(KanbanViewTest, ThePercentFieldTakesTypedPercentages)
{
    auto custom = addColumn(20);
    makeBoard();
    board->show();
    PLKanbanTableViewController* header = nullptr;
    // The header is looked up by its column and not by a fixed index, so the test does not rest on
    // where a new column is placed.
    for (int index = 0; !header && index < int(board->splitViewItems().size()); ++index) {
        if (controllerAt(index)->kanbanColumn() == custom)
            header = controllerAt(index);
    }
    ASSERT_NE(header, nullptr);
    PLKanbanHeaderPropsPopoverController::showForColumn(custom, QRectF(0, 0, 20, 10), header->headerView());
    auto* popover = PLKanbanHeaderPropsPopoverController::sharedController();
    ASSERT_TRUE(popover->popover()->isShown());
    QLineEdit* field = popover->percentCompleteField();
    struct Case
    {
        // The keys pressed, the text the field then shows, and the column's percentage once Return
        // is pressed.
        const char* typed;
        const char* shown;
        int64_t percent;
    };
    for (const Case& c :
        { Case { "50", "50", 50 }, Case { "7", "7", 7 }, Case { "100", "100", 100 }, Case { "0", "0", 0 } }) {
        SCOPED_TRACE(c.typed);
        // With the old text selected the first key replaces it; otherwise the digits would be
        // added to what the field already shows.
        field->selectAll();
        // Real key events, unlike setText, make the field report the text as typed, so Return
        // applies it.
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(custom->percentComplete(), c.percent);
    }
    // Past 100: Done says what the field takes and keeps the popover and the column as they are.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("250"));
    popover->onBtnDoneClicked();
    // The last case of the loop left 0 in the column, so a value applied by mistake would show
    // here.
    EXPECT_EQ(custom->percentComplete(), 0);
    EXPECT_TRUE(popover->popover()->isShown());
    ASSERT_NE(PLErrorPopover::sharedPopover(), nullptr);
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());
    EXPECT_EQ(
        PLErrorPopover::sharedPopover()->errorView()->errorString(), QStringLiteral("The value must be 100 or less."));
    // This popover is shared too and is closed before the next entry is typed.
    PLErrorPopover::sharedPopover()->closePopover();

    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("50"));
    popover->onBtnDoneClicked();
    // The popover may take a moment to go after the click, so the test waits for it, within a
    // bound, before it reads the column and its caption.
    EXPECT_TRUE(QTest::qWaitFor([popover] { return !popover->popover()->isShown(); }, TestWaitBoundMs));
    EXPECT_EQ(custom->percentComplete(), 50);
    EXPECT_EQ(header->captionLabel()->text(), QStringLiteral(">= 50%"));
}

TEST_F(KanbanViewTest, AFilterCollectsTheCardsAgainAndDeletingUnderItRemovesCards)
{
    setProgress(QStringLiteral("T1"), 100);
    setProgress(QStringLiteral("T2"), 30);
    makeBoard();
    // Set on the project's configuration and not on the board, which has to notice the change and
    // collect its cards anew. T1 at 100 drops out, so the last column is empty.
    project.currentConfig()->setCurrentFilterName(QStringLiteral("PLTaskFilterNotCompleted"));
    EXPECT_EQ(board->currentFilterName(), QStringLiteral("PLTaskFilterNotCompleted"));
    EXPECT_EQ(cardNames().at(0), (QStringList { "T0", "T3", "T4", "T5", "T6", "T7" }));
    EXPECT_EQ(cardNames().at(1), QStringList { "T2" });
    EXPECT_EQ(cardNames().at(2), QStringList()) << "the filter hides the done task";
    PLIndexSet rows;
    // Looked up while the filter is on, because hiding T1 can change the rows of the tasks behind
    // it.
    rows.add(project.rowForTask(taskNamed(QStringLiteral("T3")).get()));
    project.removeTasksAtRows(rows);
    EXPECT_EQ(cardNames().at(0), (QStringList { "T0", "T4", "T5", "T6", "T7" }));
    // A task the filter hides does not come onto the board when its progress changes: it waits for the rows
    // to be filtered again.
    setProgress(QStringLiteral("T1"), 50);
    EXPECT_EQ(cardNames().at(1), QStringList { "T2" });
    // At 50 percent T1 would belong in progress, but as long as the filter's rows leave it out it
    // has no current column at all.
    EXPECT_EQ(taskNamed(QStringLiteral("T1"))->currentKanbanColumn(), nullptr);
}

TEST_F(KanbanViewTest, AResourceDroppedOnACardIsAssignedToItsTask)
{
    makeBoard();
    PLKanbanTableViewController* column = controllerAt(0);
    const auto task = column->tasks().at(0);
    const auto resource = project.resources().at(5);
    // The drop is only meaningful if the plan has not already paired this task with this resource.
    ASSERT_FALSE(task->hasAssignmentWithResource(resource.get()));
    PLDocumentController owner;
    PLDocumentController* documents = PLDocumentController::sharedDocumentController();
    ASSERT_TRUE(documents);
    // A drag of a resource is set up in two places: the object itself in the shared controller's
    // list, and its type and name in the mime data.
    documents->currentDraggedItems() = { resource };
    QMimeData data;
    data.setData(PLResourcePBoardType, resource->name().toUtf8());
    // Row 0 means a drop on the first card. It is a copy, as the resource does not leave the place
    // it was dragged from.
    EXPECT_EQ(column->tableViewValidateDrop(column->tableView(), &data, nullptr, 0), Qt::CopyAction);
    EXPECT_EQ(column->tableViewValidateDrop(column->tableView(), &data, nullptr, -1), Qt::IgnoreAction)
        << "beside the cards";
    EXPECT_TRUE(column->tableViewAcceptDrop(column->tableView(), &data, nullptr, 0));
    EXPECT_TRUE(task->hasAssignmentWithResource(resource.get()));
    EXPECT_EQ(column->tableViewValidateDrop(column->tableView(), &data, nullptr, 0), Qt::IgnoreAction)
        << "assigned already";
    // The list belongs to the shared controller, so it is emptied and does not keep the resource
    // beyond the drag.
    documents->currentDraggedItems().clear();
}

TEST_F(KanbanViewTest, TheHeaderShowsTitleCaptionAndTheLineOnlyOverScrolledCards)
{
    makeBoard();
    PLKanbanTableViewController* column = controllerAt(0);
    EXPECT_EQ(column->titleLabel()->text(), project.kanbanColumns().at(0)->title());
    EXPECT_FALSE(column->captionLabel()->isHidden());
    auto* config = board->displayConfig();
    // Turning the percentages off hides the caption; the separator is hidden for another reason,
    // namely that the cards are not scrolled.
    config->setShowPercentCompleteMappings(false);
    EXPECT_TRUE(column->captionLabel()->isHidden());
    EXPECT_TRUE(column->headerSeparator()->isHidden());
    // At a height of 150 the eight cards no longer fit, which gives the scroll bar a range.
    // Without it, setValue(40) would be cut back to the maximum and the separator would never
    // appear. The turn lets the new size take effect first.
    board->resize(1400, 150);
    QCoreApplication::processEvents();
    column->tableView()->verticalScrollBar()->setValue(40);
    EXPECT_FALSE(column->headerSeparator()->isHidden());
    column->tableView()->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(column->headerSeparator()->isHidden());
}

TEST_F(KanbanViewTest, ARightClickOnACardOutsideTheSelectionSelectsItAlone)
{
    // T1 moves to the second column, so the first one starts with T0, T2, T3 and T4: row 0 is in
    // the selection made below, and row 1, T2, is not.
    setProgress(QStringLiteral("T1"), 40);
    makeBoard();
    const uint64_t rowT0 = project.rowForTask(taskNamed(QStringLiteral("T0")).get());
    const uint64_t rowT4 = project.rowForTask(taskNamed(QStringLiteral("T4")).get());
    board->setSelectedTasks(PLIndexSet { rowT0, rowT4 });
    PLKanbanTableViewController* column = controllerAt(0);
    EXPECT_EQ(column->tableViewMenuForRow(column->tableView(), 0), board->entryMenu());
    EXPECT_EQ(board->selectedTasks(), (PLIndexSet { rowT0, rowT4 })) << "a selected card keeps the selection";
    EXPECT_EQ(column->tableViewMenuForRow(column->tableView(), 1), board->entryMenu());
    EXPECT_EQ(board->selectedTasks(), PLIndexSet(project.rowForTask(column->tasks().at(1).get())));
}

TEST_F(KanbanViewTest, ABurstOfSelectionChangesTellsTheWindowOnce)
{
    makeBoard();
    // Lets whatever was put off while the board was being made run out before the recorder starts
    // to count.
    QCoreApplication::processEvents();
    // The recorder is given the document's PLDocumentInterface address, which need not be the same
    // as the address of the PLDocument object.
    NotificationRecorder recorder(PLTableSelectionDidChanged, static_cast<PLDocumentInterface*>(&document));
    // The event loop does not run between the three changes, so their notices can be gathered into
    // one.
    for (uint64_t row = 0; row < 3; ++row)
        board->setSelectedTasks(PLIndexSet(row));
    EXPECT_EQ(recorder.count(), 0) << "deferred";
    ASSERT_TRUE(waitForTimersDueWithin(50, "the board's deferred selection notice"));
    EXPECT_EQ(recorder.count(), 1);
}

TEST_F(KanbanViewTest, ACopiedCardPastesAsANewCardWithOneUndoStep)
{
    setProgress(QStringLiteral("T2"), 100);
    PLDocumentController owner;
    makeBoard();
    QStringList formats;
    // Stands in for the system clipboard. The list is captured by reference, so assigning to
    // formats later changes what the board sees.
    board->clipboardFormats = [&formats] { return formats; };
    const auto done = taskNamed(QStringLiteral("T2"));
    const uint64_t row = project.rowForTask(done.get());
    EXPECT_FALSE(board->validateCommand(PLCommandId::Copy)) << "no card selected";
    board->setSelectedTasks(PLIndexSet(row));
    ASSERT_TRUE(board->validateCommand(PLCommandId::Copy));
    ASSERT_TRUE(board->performCommand(PLCommandId::Copy));
    // Copy leaves the task in the shared controller's list, but that is not enough for Paste,
    // which also wants the task type among the clipboard's formats.
    ASSERT_EQ(PLDocumentController::sharedDocumentController()->cutedOrCopyedItems().size(), 1);
    EXPECT_EQ(PLDocumentController::sharedDocumentController()->cutedOrCopyedItems().first(), done);
    EXPECT_FALSE(board->validateCommand(PLCommandId::Paste)) << "the clipboard holds no tasks";
    formats = { PLTaskPBoardType };
    ASSERT_TRUE(board->validateCommand(PLCommandId::Paste));

    // Drops the steps recorded up to here, so the count of one group further down belongs to the
    // paste.
    startUndoSteps();
    const int64_t before = project.numberOfTasks();
    const qsizetype doneCards = cardNames().last().size();
    ASSERT_TRUE(board->performCommand(PLCommandId::Paste));
    QCoreApplication::processEvents();
    EXPECT_EQ(project.numberOfTasks(), before + 1);
    // The copy keeps the progress, so its card stands in Done beside the original.
    EXPECT_EQ(cardNames().last().size(), doneCards + 1);
    // The copy carries the same name, so both cards are found under it.
    EXPECT_EQ(cardNames().last().count(done->name()), 2);
    EXPECT_EQ(document.undoManager()->undoGroupCount(), 1);
    document.undoManager()->undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(project.numberOfTasks(), before);
    // One undo takes away the task and its card together.
    EXPECT_EQ(cardNames().last().size(), doneCards);
}

TEST_F(KanbanViewTest, AttachmentAndImageCommandsAskForTheFileOfTheSelectedCard)
{
    makeBoard();
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("card.png"));
    QImage image(6, 6, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    // A real picture on disk, because assigning an image has to load the file.
    ASSERT_TRUE(image.save(picture));
    QList<PLSheetFileQuestion> asked;
    QString answer = picture;
    // Takes the place of the file dialog: it notes which question was asked and answers at once
    // with the current value of answer, which the test later changes to the path to save to.
    board->askForFile = [&](PLSheetFileQuestion question, std::function<void(const QString&)> done) {
        asked << question;
        done(answer);
    };
    QStringList alerts;
    // Collected in place of a message box, so that a failed command shows up in the check below
    // and does not block the test.
    board->showAlert = [&alerts](const QString& message) { alerts << message; };

    const auto task = controllerAt(0)->tasks().at(0);
    const auto other = controllerAt(0)->tasks().at(1);
    EXPECT_FALSE(board->validateCommand(PLCommandId::EntryAssignImage));
    board->setSelectedTasks(PLIndexSet(project.rowForTask(task.get())));
    EXPECT_FALSE(board->validateCommand(PLCommandId::EntrySaveImage)) << "no image yet";
    EXPECT_FALSE(board->validateCommand(PLCommandId::TaskOpenAttachment)) << "no attachment yet";
    ASSERT_TRUE(board->performCommand(PLCommandId::EntryAssignImage));
    ASSERT_TRUE(board->performCommand(PLCommandId::TaskAssignAttachment));
    EXPECT_TRUE(task->image());
    EXPECT_TRUE(task->linkData());
    EXPECT_EQ(asked, (QList { PLSheetFileQuestion::ImageToOpen, PLSheetFileQuestion::AttachmentToOpen }));
    EXPECT_TRUE(board->validateCommand(PLCommandId::TaskSaveAttachment));
    answer = folder.filePath(QStringLiteral("back.png"));
    ASSERT_TRUE(board->performCommand(PLCommandId::EntrySaveImage));
    // Reading the written file back proves that a usable picture was saved, with the size of the
    // one assigned.
    EXPECT_EQ(QImage(answer).size(), QSize(6, 6));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u';').toStdString();

    // Assigning is for one card; a second card without attachment still lets the pair's be saved.
    board->setSelectedTasks(PLIndexSet { project.rowForTask(task.get()), project.rowForTask(other.get()) });
    EXPECT_FALSE(board->validateCommand(PLCommandId::TaskAssignAttachment));
    EXPECT_TRUE(board->validateCommand(PLCommandId::TaskSaveAttachment));
}

TEST_F(KanbanViewTest, AssigningWithOptionOrCtrlOpensTheAssignDialogForTheCard)
{
    makeBoard();
    const auto task = controllerAt(0)->tasks().at(0);
    board->setSelectedTasks(PLIndexSet(project.rowForTask(task.get())));
    for (Qt::KeyboardModifier held : { Qt::AltModifier, Qt::ControlModifier }) {
        SCOPED_TRACE(int(held));
        // The hook replaces the keyboard's state. held is captured by value because the function
        // stays with the board after this round of the loop has ended.
        board->heldModifiers = [held] { return Qt::KeyboardModifiers(held); };
        ASSERT_TRUE(board->validateCommand(PLCommandId::TaskAssignResources));
        ASSERT_TRUE(board->performCommand(PLCommandId::TaskAssignResources));
        auto* dialog = board->window()->findChild<PLNewAssignmentsController*>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->model().task(), task.get());
        dialog->cancelSheet();
        // Delivers pending deleteLater requests now, so that findChild in the next round cannot
        // come upon the cancelled dialog again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(KanbanViewTest, FindSearchesTheCardTitlesWithItsBarAboveTheColumns)
{
    setProgress(QStringLiteral("T3"), 100);
    makeBoard();
    // The toolbar's and the menu's find (tag 1) shows the bar; next and previous wait for a search.
    ASSERT_TRUE(board->validateCommand(PLCommandId::PerformFindPanelAction, 1));
    EXPECT_FALSE(board->validateCommand(PLCommandId::PerformFindPanelAction, 2));
    ASSERT_TRUE(board->performCommand(PLCommandId::PerformFindPanelAction, 1));
    ASSERT_TRUE(board->textFinder());
    EXPECT_TRUE(board->isFindBarVisible());
    ASSERT_TRUE(board->findBarView());
    EXPECT_LT(board->findBarView()->geometry().top(), board->horizontalScrollArea()->geometry().top());

    // Typed in lower case and still expected to find "T3", so the search ignores case.
    board->textFinder()->setSearchString(QStringLiteral("t3"));
    ASSERT_EQ(board->textFinder()->matches().size(), 1u);
    // The cast relies on the board giving its finder a PLKanbanFindClient. The client maps a
    // position in the searched text back to the task whose title stands there.
    auto* client = static_cast<PLKanbanFindClient*>(board->textFinder()->client());
    const PLTextRange match = board->textFinder()->matches().front();
    EXPECT_EQ(client->taskAtIndex(uint64_t(match.location)), taskNamed(QStringLiteral("T3")).get());
    // The match stands where its card does, in the Done column.
    const std::vector<QRectF> rects = client->rectsForCharacterRange(match);
    ASSERT_EQ(rects.size(), 1u);
    PLKanbanTableViewController* done = board->splitViewItems().last();
    const QRectF card = done->rectForTask(taskNamed(QStringLiteral("T3")).get());
    // rectForTask counts from the table's own viewport, while the client's rectangles count from
    // the viewport of the board's scroll area, so the card's corner is mapped across before the
    // two are compared.
    const QPoint cardOrigin
        = done->tableView()->viewport()->mapTo(board->horizontalScrollArea()->viewport(), card.topLeft().toPoint());
    EXPECT_EQ(rects.front().topLeft().toPoint(), cardOrigin);
    // Tag 2 was refused before there was a search; with a match it is valid and can be performed.
    EXPECT_TRUE(board->validateCommand(PLCommandId::PerformFindPanelAction, 2));
    EXPECT_TRUE(board->performCommand(PLCommandId::PerformFindPanelAction, 2));

    // Hiding takes the bar away.
    ASSERT_TRUE(board->performCommand(PLCommandId::PerformFindPanelAction, 11));
    EXPECT_FALSE(board->isFindBarVisible());
}

} // namespace
