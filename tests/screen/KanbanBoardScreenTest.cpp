#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/ProjectTestSupport.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "styles/PLColor.h"
#include "support/Fixtures.h"
#include "support/GeneratedPlan.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "views/kanban/ui/PLKanbanHeaderPropsPopoverController.h"
#include "views/kanban/ui/PLKanbanHeaderView.h"
#include "views/kanban/ui/PLKanbanTableView.h"
#include "views/kanban/ui/PLKanbanTableViewController.h"
#include "views/kanban/ui/PLKanbanView.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QRect screenPixels(const QWidget* widget, const QRectF& rect, qreal ratio)
{
    const QRectF global = rect.translated(widget->mapToGlobal(QPoint(0, 0)));
    return QRectF(global.topLeft() * ratio, global.size() * ratio).toRect();
}

/// A plan of six tasks: T1 at 40 %, T2 done, the others not started; a custom column "Review" at 25 %.
QByteArray boardFixture()
{
    PLDocument document;
    PLProject& project = *document.project();
    project.setTitle(QStringLiteral("Board"));
    fillGeneratedPlan(project, 6, true);
    auto review = project.addNewKanbanColumn();
    review->setTitle(QStringLiteral("Review"));
    review->setPercentComplete(25);
    for (const auto& task : project.tasks()) {
        if (task->name() == QLatin1String("T1"))
            task->setValue(0.4, QStringLiteral("PLTaskPercentComplete"), true, false, {});
        else if (task->name() == QLatin1String("T2"))
            task->setValue(1.0, QStringLiteral("PLTaskPercentComplete"), true, false, {});
    }
    return project.exportPLPFileAsTemplate(false);
}

/// A window over the board fixture saved in the folder; null when it does not open.
PLDocumentWindow* openBoardFixture(PLDocumentController& controller, const QTemporaryDir& folder, const QString& name)
{
    PLViewRegistry::registerStandardViews();
    const QString file = folder.filePath(name + QStringLiteral(".plp6"));
    return writeFixtureFile(file, boardFixture()) ? openWindowForFile(controller, file) : nullptr;
}

/// The names of the cards of every column, left to right.
QList<QStringList> cardNames(const PLKanbanView& board)
{
    QList<QStringList> columns;
    for (PLKanbanTableViewController* controller : board.splitViewItems()) {
        QStringList names;
        for (const auto& task : controller->tasks())
            names.append(task->name());
        columns.append(names);
    }
    return columns;
}

/// Every column's header shows its title, and every column's first card is drawn in its place.
void checkBoardOnScreen(const PLKanbanView& board, const QImage& grabbed, const QString& name)
{
    const qreal ratio = grabbed.devicePixelRatio();
    const QColor background = board.displayConfig()->effectiveBackgroundColor()->color();
    for (PLKanbanTableViewController* controller : board.splitViewItems()) {
        const PLKanbanHeaderView* header = controller->headerView();
        ASSERT_TRUE(header->isVisible());
        const QRect titleArea = screenPixels(controller->titleLabel(), controller->titleLabel()->rect(), ratio);
        EXPECT_TRUE(areaHoldsDrawing(
            grabbed, titleArea, header->backgroundColor().value_or(background), 60, name + QStringLiteral("-title")))
            << controller->kanbanColumn()->title().toStdString();
        if (controller->tasks().isEmpty())
            continue;
        const PLKanbanTableView* table = controller->tableView();
        const QRectF card = controller->rectForTask(controller->tasks().constFirst().get());
        ASSERT_FALSE(card.isEmpty());
        EXPECT_TRUE(areaHoldsDrawing(grabbed, screenPixels(table->viewport(), card.adjusted(12, 6, -12, -6), ratio),
            background, 30, name + QStringLiteral("-card")))
            << controller->kanbanColumn()->title().toStdString();
    }
}

// The real window on a (virtual) X server: a document opened through the document controller, switched to the
// Kanban board, shows its four columns and every task's card in the column the placement rule gives; a card
// dropped on the 25 % column takes that progress, and one undo puts it back.
TEST(KanbanBoardScreen, TheBoardShowsEveryTaskInItsColumnAndACardMovesAndComesBack)
{
    PL_REQUIRE_X_SERVER();
    QTemporaryDir folder;
    PLDocumentController controller;
    PLDocumentWindow* window = openBoardFixture(controller, folder, QStringLiteral("Board"));
    ASSERT_NE(window, nullptr);
    PLDocument* document = window->document();
    PLProject& project = *document->project();

    window->controller()->onViewEntryClicked(QStringLiteral("PLKanbanView"));
    ASSERT_TRUE(waitForDeferredWork("the board shows"));
    PLContentView* view = window->controller()->currentView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->viewName(), QStringLiteral("PLKanbanView"));
    auto* board = dynamic_cast<PLKanbanView*>(view->leftView());
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->isVisible());
    ASSERT_EQ(board->splitViewItems().size(), 4);
    const QStringList titles { board->splitViewItems().at(0)->titleLabel()->text(),
        board->splitViewItems().at(1)->titleLabel()->text(), board->splitViewItems().at(2)->titleLabel()->text(),
        board->splitViewItems().at(3)->titleLabel()->text() };
    EXPECT_EQ(titles.at(2), QStringLiteral("Review"));
    for (const QString& title : titles)
        EXPECT_FALSE(title.isEmpty());
    const QList<QStringList> placed { { "T0", "T3", "T4", "T5" }, {}, { "T1" }, { "T2" } };
    EXPECT_EQ(cardNames(*board), placed);
    for (const auto& task : project.tasks()) {
        if (task->summary() || task->isNull())
            continue;
        EXPECT_EQ(task->currentKanbanColumn(), project.kanbanColumnForTask(task.get())) << task->name().toStdString();
    }

    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    QImage grabbed = screen->grabWindow(0).toImage();
    EXPECT_FALSE(saveTestImage(grabbed, QStringLiteral("screen-kanban-board")).isEmpty());
    checkBoardOnScreen(*board, grabbed, QStringLiteral("screen-kanban-board"));

    // T0 is dragged from Not started onto Review: the drop as the table receives it.
    PLKanbanTableViewController* notStarted = board->splitViewItems().at(0);
    PLKanbanTableViewController* review = board->splitViewItems().at(2);
    const auto t0 = taskNamed(project, QStringLiteral("T0"));
    notStarted->tableView()->setSelectedRows({ 0 });
    notStarted->tableViewDragDidBegin(notStarted->tableView(), { 0 });
    std::unique_ptr<QMimeData> data(notStarted->tableViewMimeDataForRows(notStarted->tableView(), { 0 }));
    ASSERT_TRUE(data);
    QWidget* target = review->tableView()->viewport();
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    notStarted->tableViewDragDidEnd(notStarted->tableView());
    ASSERT_TRUE(waitForDeferredWork("the card's drop"));
    EXPECT_EQ(t0->percentComplete(), 25);
    const QList<QStringList> moved { { "T3", "T4", "T5" }, {}, { "T0", "T1" }, { "T2" } };
    EXPECT_EQ(cardNames(*board), moved);
    grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-kanban-board-dropped"));
    checkBoardOnScreen(*board, grabbed, QStringLiteral("screen-kanban-board-dropped"));

    document->undoManager()->undo();
    ASSERT_TRUE(waitForDeferredWork("the undo"));
    EXPECT_EQ(t0->percentComplete(), 0);
    EXPECT_EQ(cardNames(*board), placed) << "the card shows once, in its old column";
    grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-kanban-board-undone"));
    checkBoardOnScreen(*board, grabbed, QStringLiteral("screen-kanban-board-undone"));

    // A double click on the custom column's header opens its properties under the header.
    QTest::mouseDClick(review->headerView(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
    PLKanbanHeaderPropsPopoverController* properties = PLKanbanHeaderPropsPopoverController::sharedController();
    ASSERT_TRUE(waitUntil([properties] { return properties->popover()->isShown(); }, "the column's popover opens"));
    ASSERT_TRUE(waitForWindowShown(properties->popover()->popoverWindow(), "the column's popover shows"));
    EXPECT_EQ(properties->currentColumn(), review->kanbanColumn());
    EXPECT_EQ(properties->titleField()->text(), QStringLiteral("Review"));
    EXPECT_EQ(properties->percentCompleteField()->text(), QStringLiteral("25"));
    grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-kanban-column-popover"));
    const QRect fieldArea
        = screenPixels(properties->titleField(), properties->titleField()->rect(), grabbed.devicePixelRatio());
    EXPECT_TRUE(review->headerView()->mapToGlobal(QPoint(0, review->headerView()->height())).y()
        <= properties->titleField()->mapToGlobal(QPoint(0, 0)).y())
        << "below the header";
    EXPECT_TRUE(areaHoldsDrawing(grabbed, fieldArea, grabbed.pixelColor(fieldArea.topLeft() + QPoint(2, 2)), 40,
        QStringLiteral("screen-kanban-column-popover")));
    properties->popover()->close();
    EXPECT_TRUE(waitUntil([properties] { return !properties->popover()->isShown(); }, "the column's popover closes"));

    document->updateChangeCount(PLDocumentChangeType::Cleared);
}

} // namespace

// The board walks its cards by keyboard: it has the keyboard when it shows, the arrows go up and down a
// column and left and right to the next column with cards, Home and End to a column's ends; the card reached
// is the selection. After a click on a card its column has the keyboard and hands the arrows on to the board.
TEST(KanbanBoardScreen, TheArrowsWalkTheCardsFromTheBoardAndFromAColumn)
{
    PL_REQUIRE_WINDOW_MANAGER();
    QTemporaryDir folder;
    PLDocumentController controller;
    PLDocumentWindow* window = openBoardFixture(controller, folder, QStringLiteral("Board keys"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForKeyboard(window));
    PLProject& project = *window->document()->project();
    window->controller()->onViewEntryClicked(QStringLiteral("PLKanbanView"));
    ASSERT_TRUE(waitForDeferredWork("the board shows"));
    auto* board = dynamic_cast<PLKanbanView*>(window->controller()->currentView()->leftView());
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->splitViewItems().size(), 4);
    ASSERT_TRUE(keyStepDone([&] { return board->hasFocus(); })) << "the board has the keyboard";
    const auto selectedName = [&] {
        const PLIndexSet rows = board->selectedTasks();
        if (rows.count() != 1)
            return QString::number(rows.count()) + QStringLiteral(" selected");
        const auto task = project.taskAtRow(int64_t(rows.firstIndex()));
        return task ? task->name() : QString();
    };

    // Not started: T0 T3 T4 T5; In progress: none; Review: T1; Done: T2.
    struct Step
    {
        const char* key;
        const char* card;
    };
    // From no card the walk starts at the first.
    board->unselectAll();
    const Step steps[] = { { "Down", "T0" }, { "Down", "T3" }, { "End", "T5" }, { "Up", "T4" }, { "Right", "T1" },
        { "Right", "T2" }, { "Right", "T2" }, { "Left", "T1" }, { "Left", "T0" }, { "End", "T5" }, { "Home", "T0" } };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        ASSERT_TRUE(pressKeysOnDisplay({ QLatin1String(step.key) }));
        EXPECT_TRUE(keyStepDone([&] { return selectedName() == QLatin1String(step.card); }))
            << "selected: " << selectedName().toStdString();
    }
    EXPECT_TRUE(board->hasFocus()) << "the keyboard stays with the board";

    // A click on the Review column's card gives that column the keyboard; Left goes on to Not started.
    PLKanbanTableViewController* review = board->splitViewItems().at(2);
    const QRectF card = review->rectForTask(review->tasks().constFirst().get());
    // Near the card's left edge: the inspector may cover the rest of the column.
    ASSERT_TRUE(clickOnDisplay(review->tableView()->viewport(), QPoint(int(card.left()) + 24, int(card.center().y()))));
    ASSERT_TRUE(keyStepDone([&] { return selectedName() == QLatin1String("T1"); }))
        << "selected: " << selectedName().toStdString();
    ASSERT_TRUE(keyStepDone([&] { return review->tableView()->hasFocus(); })) << "the clicked column has the keyboard";
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Left") }));
    EXPECT_TRUE(keyStepDone([&] { return selectedName() == QLatin1String("T0"); }))
        << "selected: " << selectedName().toStdString();
    window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
}
