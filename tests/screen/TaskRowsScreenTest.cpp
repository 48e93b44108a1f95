#include "ScreenTestSupport.h"
#include "TaskInspectorPage.h"
#include "controls/ui/PLDatePicker2.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/TestImages.h"
#include "views/gantt/PLGanttChartRenderer.h"
#include "views/gantt/ui/PLBarView.h"

#include <QLineEdit>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

// New rows of the task sheet in a real window of a "Standard" document, whose new tasks are manually scheduled,
// with real clicks and keys: Escape in an empty row, and a task given only a name.

namespace {

class TaskRowsScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PL_REQUIRE_WINDOW_MANAGER();
        PLViewRegistry::registerStandardViews();
        controller = std::make_unique<PLDocumentController>();
        controller->newDocumentWithTemplate(QStringLiteral("PLTemplateStandard"));
        ASSERT_EQ(controller->documents().size(), 1);
        window = controller->windowForDocument(controller->documents().constFirst());
        ASSERT_TRUE(waitForOpenedWindow(window, "the new document's window"));
        document = window->document();
        project = document->project();
        ASSERT_EQ(project->newTaskMode(), PLTaskMode::Manual);
        sheet = sheetOf(window);
        ASSERT_NE(sheet, nullptr);
        name = int64_t(sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure")));
        ASSERT_GE(name, 0);
        ASSERT_TRUE(waitForKeyboard(window));
    }
    void TearDown() override
    {
        if (document)
            document->updateChangeCount(PLDocumentChangeType::Cleared);
        controller.reset();
        PLUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("PLDocumentWindowRestorableStates"));
    }

    /// The middle of a cell of the sheet, in the sheet's own coordinates.
    QPoint cellPoint(uint64_t row, int64_t column) const
    {
        return sheet->widgetPointFromDocument(sheet->rectForCellAtRow(row, uint64_t(column)).center()).toPoint();
    }
    void saveScreen(const QString& imageName) const
    {
        if (QScreen* screen = window->screen())
            saveTestImage(screen->grabWindow(0).toImage(), imageName);
    }

    std::unique_ptr<PLDocumentController> controller;
    PLDocumentWindow* window = nullptr;
    PLDocument* document = nullptr;
    PLProject* project = nullptr;
    PLGridView* sheet = nullptr;
    int64_t name = -1;
};

} // namespace

// A task, then a click in an empty row a little below it and Escape: no task, no undo step, no changed mark.
TEST_F(TaskRowsScreen, EscapeInAnEmptyRowChangesNothing)
{
    ASSERT_TRUE(project->createTaskAtRow(0));
    ASSERT_TRUE(waitForDeferredWork("the task shows"));
    document->undoManager()->removeAllActions();
    document->updateChangeCount(PLDocumentChangeType::Cleared);
    ASSERT_TRUE(waitForDeferredWork("the title loses its changed mark"));
    ASSERT_FALSE(window->isWindowModified());
    const qsizetype tasks = project->tasks().size();
    const uint64_t rows = sheet->entryCount();

    ASSERT_TRUE(clickOnDisplay(sheet, cellPoint(rows + 2, name)));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Escape") }));
    ASSERT_TRUE(waitForDeferredWork("Escape in the empty row"));
    saveScreen(QStringLiteral("screen-escape-empty-row"));
    EXPECT_EQ(project->tasks().size(), tasks);
    EXPECT_EQ(sheet->entryCount(), rows);
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(window->isWindowModified());

    // A letter there still makes the task it starts to name.
    ASSERT_TRUE(typeOnDisplay(QStringLiteral("Roof")));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    ASSERT_TRUE(waitForDeferredWork("the typed name"));
    EXPECT_GT(project->tasks().size(), tasks);
    EXPECT_TRUE(document->isDocumentEdited());
}

// A name typed into the first row: the sheet's Start, Finish and Duration are empty, and so are the inspector's
// fields; the chart draws no bar in the row.
TEST_F(TaskRowsScreen, ATaskGivenOnlyANameShowsNoDatesAnywhere)
{
    ASSERT_TRUE(clickOnDisplay(sheet, cellPoint(0, name)));
    ASSERT_TRUE(typeOnDisplay(QStringLiteral("Idea")));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    ASSERT_TRUE(waitForDeferredWork("the typed task"));
    auto* task = dynamic_cast<PLTask*>(sheet->entryAtIndex(0));
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->name(), QStringLiteral("Idea"));
    ASSERT_EQ(task->taskMode(), PLTaskMode::Manual);
    for (const char* column : { "PLTaskStart", "PLTaskFinish", "PLTaskDurationString" }) {
        const int64_t index = int64_t(sheet->indexOfColumnWithIdentifier(QLatin1String(column)));
        if (index >= 0) {
            EXPECT_EQ(sheet->valueForCellAtRow(0, uint64_t(index)).toString(), QString()) << column;
        }
    }

    window->controller()->showInspectorContainer();
    window->controller()->showEntryInspector();
    sheet->setFocus();
    sheet->selectRowIndexes(PLIndexSet { 0 });
    PLTaskInspectorController* page = shownTaskInspectorPage(window);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("Idea"));
    EXPECT_EQ(page->durationField()->text(), QString());
    EXPECT_EQ(page->startPicker()->text(), QString());
    EXPECT_EQ(page->finishPicker()->text(), QString());

    PLBarView* chart = window->controller()->currentView()->barView();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(waitForDeferredWork("the chart is drawn"));
    saveScreen(QStringLiteral("screen-task-without-dates"));
    // The chart paints its rows: the task's row has no bar to paint.
    chart->grab();
    EXPECT_EQ(chart->renderer().lastPaintedBars(), 0u);
}
