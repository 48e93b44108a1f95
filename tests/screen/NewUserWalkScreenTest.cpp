#include "ScreenTestSupport.h"
#include "TaskInspectorPage.h"
#include "controls/ui/PLTextView.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLGridView.h"
#include "grid/ui/PLScrollView.h"
#include "grid/ui/PLTableView.h"
#include "inspectors/ui/PLEntryInspectorController.h"
#include "inspectors/ui/PLInspectorContainerViewController.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "inspectors/ui/PLTaskInspectorController.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLFilterPopUpButton.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/TestImages.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

/// Waits until the controller shows a window for a document read from the path; null, with a failure, when
/// none comes.
PLDocumentWindow* waitForWindow(PLDocumentController& controller, qsizetype count)
{
    if (auto read = waitUntil([&controller, count] { return controller.documents().size() == count; },
            "the controller has " + std::to_string(count) + " documents");
        !read) {
        ADD_FAILURE() << read.message();
        return nullptr;
    }
    PLDocumentWindow* window = controller.windowForDocument(controller.documents().constLast());
    if (auto opened = waitForOpenedWindow(window, "the document's window"); !opened) {
        ADD_FAILURE() << opened.message();
        return nullptr;
    }
    return window;
}

void saveScreen(PLDocumentWindow* window, const QString& name)
{
    if (QScreen* screen = window->screen())
        saveTestImage(screen->grabWindow(0).toImage(), name);
}

/// A right click as the window system sends it: to the deepest widget under the point, which hands an
/// ignored one to its parents. Any menu it opens is closed again.
void rightClick(QWidget* widget, const QPoint& pos)
{
    const QPoint global = widget->mapToGlobal(pos);
    QWidget* target = QApplication::widgetAt(global);
    if (!target)
        target = widget;
    QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFromGlobal(global), global);
    QApplication::sendEvent(target, &event);
    EXPECT_TRUE(waitForDeferredWork("the right click's menu"));
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

/// Where a reopened chart and sheet start: the chart at the project's start, the sheet at its first column.
void expectShowsTheProjectsStart(PLDocumentWindow* window, const char* when)
{
    SCOPED_TRACE(when);
    PLContentView* view = window->controller()->currentView();
    ASSERT_NE(view, nullptr);
    PLGridView* sheet = sheetOf(window);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->documentOrigin().x(), 0.0);
    PLBarView* chart = view->barView();
    ASSERT_NE(chart, nullptr);
    PLProject* project = window->document()->project();
    const double start = chart->timelineView()->posForDate(project->effectivStartDate());
    const double left = chart->documentOrigin().x();
    // The project's start shows near the chart's left edge.
    EXPECT_LE(left, start);
    EXPECT_GE(left, start - chart->width() / 2.0);
}

// The road a new user takes in the real window: a Microsoft Project XML file from the command line, a typed
// duration, right clicks everywhere, the inspector and its stepper, Ctrl+A in a field, every view, zoom, Save
// As, close, reopen, and the last window's close ending the application. No string-table key shows on the way.
TEST(NewUserWalkScreen, FromTheCommandLineToTheLastWindowClosed)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    PLLocalizedStringResetMissingKeys();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));

    auto controller = std::make_unique<PLDocumentController>();
    int ends = 0;
    controller->setLastDocumentClosedHandler([&ends] { ++ends; });
    controller->applicationDidFinishLaunching({ file });
    PLDocumentWindow* window = waitForWindow(*controller, 1);
    ASSERT_NE(window, nullptr);
    PLDocument* document = window->document();
    PLProject* project = document->project();
    saveScreen(window, QStringLiteral("walk-opened"));
    EXPECT_FALSE(document->isDocumentEdited());
    expectShowsTheProjectsStart(window, "opened");

    // Scrolling is no edit.
    PLGridView* sheet = sheetOf(window);
    ASSERT_NE(sheet, nullptr);
    sheet->setFocus();
    QTest::keyClick(sheet, Qt::Key_End);
    QTest::keyClick(sheet, Qt::Key_Home);
    ASSERT_TRUE(waitForDeferredWork("the sheet scrolls"));
    EXPECT_FALSE(document->isDocumentEdited());

    // A duration typed into the sheet.
    const int64_t duration = int64_t(sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskDurationString")));
    ASSERT_GE(duration, 0);
    uint64_t row = 0;
    while (row < sheet->entryCount()) {
        auto* task = dynamic_cast<PLTask*>(sheet->entryAtIndex(row));
        if (task && !task->summary() && !task->isNull())
            break;
        ++row;
    }
    ASSERT_LT(row, sheet->entryCount());
    auto* typed = dynamic_cast<PLTask*>(sheet->entryAtIndex(row));
    ASSERT_TRUE(sheet->editColumn(duration, int64_t(row), nullptr, true));
    ASSERT_NE(sheet->currentEditor(), nullptr);
    QTest::keyClicks(sheet->currentEditor(), QStringLiteral("10d"));
    QTest::keyClick(sheet->currentEditor(), Qt::Key_Return);
    ASSERT_TRUE(waitForDeferredWork("the typed duration is calculated"));
    EXPECT_EQ(typed->duration(), 10 * project->minutesPerDay());
    EXPECT_TRUE(document->isDocumentEdited());

    // Commands that cannot run now are disabled, not silently doing nothing: their menu items and keys. The
    // sheet copies its selection, and a new task, or a recurring one through its sheet, can always be added.
    sheet->setFocus();
    ASSERT_TRUE(waitForDeferredWork("the sheet takes the focus"));
    for (const char* command : { "cut:", "paste:" })
        EXPECT_FALSE(window->controller()->validateCommand(QLatin1String(command))) << command;
    EXPECT_TRUE(window->controller()->validateCommand(QLatin1String("createNewTask:")));
    EXPECT_TRUE(window->controller()->validateCommand(QLatin1String("createNewRecurringTask:")));
    window->controller()->validateMenuShortcuts();
    for (QAction* top : window->menuBar()->actions()) {
        for (QAction* item : top->menu() ? top->menu()->actions() : QList<QAction*>()) {
            const QString command = PLMenuItemInfo::command(item);
            if (command == QLatin1String("paste:") || command == QLatin1String("cut:")) {
                EXPECT_FALSE(item->isEnabled()) << command.toStdString();
            }
        }
    }

    // A right click on every region of the Gantt view: rows, empty rows, header, row strip, corner, chart and
    // timescale. None of them takes the window down.
    {
        PLContentView* view = window->controller()->currentView();
        auto* table = dynamic_cast<PLTableView*>(sheet);
        const QRectF rowRect = sheet->rectForRow(row).translated(-sheet->documentOrigin());
        rightClick(sheet, rowRect.center().toPoint());
        rightClick(sheet, QPoint(sheet->width() / 2, sheet->height() - 5));
        if (QWidget* header = sheet->plHeaderView())
            rightClick(header, header->rect().center());
        if (table && table->tableCornerView())
            rightClick(table->tableCornerView(), table->tableCornerView()->rect().center());
        for (QWidget* strip : sheet->parentWidget() ? sheet->parentWidget()->parentWidget()->findChildren<QWidget*>()
                                                    : QList<QWidget*>()) {
            if (QString::fromLatin1(strip->metaObject()->className()).contains(QLatin1String("Indikator"))
                && strip->isVisible())
                rightClick(strip, strip->rect().center());
        }
        PLBarView* chart = view->barView();
        ASSERT_NE(chart, nullptr);
        rightClick(chart, QPoint(chart->width() / 2, int(rowRect.center().y())));
        rightClick(chart, QPoint(chart->width() / 2, chart->height() - 5));
        rightClick(chart->timelineView(), chart->timelineView()->rect().center());
        EXPECT_EQ(typed->duration(), 10 * project->minutesPerDay()) << "the typed duration stays";
    }

    // A double click on the row shows the inspector's task page; its stepper steps a day.
    window->controller()->showInspectorContainer();
    window->controller()->showEntryInspector();
    {
        const QRectF rowRect = sheet->rectForRow(row).translated(-sheet->documentOrigin());
        const QPoint namePoint(
            int(sheet
                    ->rectForCellAtRow(
                        row, sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure")))
                    .translated(-sheet->documentOrigin())
                    .center()
                    .x()),
            int(rowRect.center().y()));
        QTest::mouseClick(sheet, Qt::LeftButton, Qt::NoModifier, namePoint);
        ASSERT_TRUE(waitForDeferredWork("the click on the row"));
        if (sheet->isEditing())
            sheet->abortEditing();
    }
    PLTaskInspectorController* page = shownTaskInspectorPage(window);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameField()->text(), typed->name());
    const PLDateTime finish = typed->finish();
    page->durationStepper()->stepUp();
    ASSERT_TRUE(waitForDeferredWork("the stepped duration is calculated"));
    EXPECT_EQ(typed->duration(), 11 * project->minutesPerDay());
    EXPECT_EQ(typed->finish() - startOfDay(typed->finish()), finish - startOfDay(finish));
    saveScreen(window, QStringLiteral("walk-inspector"));

    // Ctrl+A in the name field selects its text, not the sheet's rows.
    const PLIndexSet selectedBefore = window->controller()->currentView()->selectedEntries();
    page->nameField()->setFocus();
    ASSERT_TRUE(waitForDeferredWork("the name field takes the focus"));
    QTest::keyClick(page->nameField(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(waitForDeferredWork("Ctrl+A in the name field"));
    EXPECT_EQ(window->controller()->currentView()->selectedEntries(), selectedBefore);
    EXPECT_EQ(page->nameField()->selectedText(), page->nameField()->text());
    EXPECT_EQ(shownTaskInspectorPage(window), page);

    // Every view of the View menu, and zoom in and out where there is a timescale.
    QList<QAction*> views;
    for (QAction* action : window->viewMenu()->actions()) {
        if (PLMenuItemInfo::command(action) == QLatin1String("onViewEntryClicked:") && action->isEnabled())
            views.append(action);
    }
    EXPECT_GE(views.size(), 3);
    for (QAction* action : views) {
        action->trigger();
        ASSERT_TRUE(waitForDeferredWork("the view " + action->text().toStdString() + " shows"));
        saveScreen(window,
            QStringLiteral("walk-view-%1")
                .arg(window->controller()->currentView() ? window->controller()->currentView()->viewName()
                                                         : QStringLiteral("none")));
    }
    window->controller()->showView(0);
    ASSERT_TRUE(waitForDeferredWork("the Gantt view shows again"));
    // Each filter that needs no parameters, from the toolbar's pop-up, then none again.
    if (PLFilterPopUpButton* filters = window->controller()->filterButton()) {
        for (int index = 0; index < filters->count(); ++index) {
            if (filters->tagAt(index) != PLFilterPopUpButton::FilterTag || !filters->isItemEnabled(index))
                continue;
            filters->performItemAtIndex(index);
            ASSERT_TRUE(waitForDeferredWork("the filter " + filters->itemText(index).toStdString() + " is applied"));
            saveScreen(window, QStringLiteral("walk-filter-%1").arg(index));
        }
        filters->removeFilter();
        ASSERT_TRUE(waitForDeferredWork("the filter is removed"));
    }
    for (const char* command : { "zoomTimelineIn:", "zoomTimelineIn:", "zoomTimelineOut:", "zoomTimelineOut:" }) {
        window->controller()->performCommand(QLatin1String(command));
        ASSERT_TRUE(waitForDeferredWork(std::string("the zoom ") + command));
    }
    saveScreen(window, QStringLiteral("walk-zoomed"));

    // A small window keeps the chart beside the sheet.
    const QSize fullSize = window->size();
    window->resize(800, 550);
    ASSERT_TRUE(waitForWindowManager(window, "the window is made small"));
    ASSERT_TRUE(waitForDeferredWork("the small window is laid out"));
    saveScreen(window, QStringLiteral("walk-small-window"));
    ASSERT_NE(window->controller()->currentView()->barView(), nullptr);
    EXPECT_GE(window->controller()->currentView()->barView()->width(), 100);
    window->resize(fullSize);
    ASSERT_TRUE(waitForWindowManager(window, "the window takes its size back"));
    ASSERT_TRUE(waitForDeferredWork("the window is laid out again"));

    // Save As, close, reopen: the reopened document shows its start and is not changed by showing or scrolling.
    const QString saved = folder.filePath(QStringLiteral("Bridge copy.plp6"));
    ASSERT_TRUE(controller->saveDocumentToPath(document, saved));
    EXPECT_FALSE(document->isDocumentEdited());
    bool closed = false;
    controller->closeDocument(document, [&closed](bool done) { closed = done; });
    ASSERT_TRUE(waitUntil([&closed] { return closed; }, "the document closes"));
    ASSERT_TRUE(waitUntil([&ends] { return ends == 1; }, "the last window's close is told"));

    bool reopened = false;
    controller->openDocumentWithContentsOfURL(
        saved, true, [&reopened](PLDocument*, bool, const PLError&) { reopened = true; });
    ASSERT_TRUE(waitUntil([&reopened] { return reopened; }, "the saved copy is read"));
    window = waitForWindow(*controller, 1);
    ASSERT_NE(window, nullptr);
    document = window->document();
    saveScreen(window, QStringLiteral("walk-reopened"));
    expectShowsTheProjectsStart(window, "reopened");
    EXPECT_FALSE(document->isDocumentEdited());
    sheet = sheetOf(window);
    ASSERT_NE(sheet, nullptr);
    sheet->setFocus();
    QTest::keyClick(sheet, Qt::Key_End);
    QTest::keyClick(sheet, Qt::Key_Home);
    ASSERT_TRUE(waitForDeferredWork("the reopened sheet scrolls"));
    EXPECT_FALSE(document->isDocumentEdited());
    // The chart's Home and its scroll bar are no edits either.
    if (PLBarView* chart = window->controller()->currentView()->barView()) {
        chart->timelineView()->zoomTimelineActual();
        if (PLScrollView* scroll = window->controller()->currentView()->rightScrollView())
            scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum() / 2);
        ASSERT_TRUE(waitForDeferredWork("the chart scrolls"));
        EXPECT_FALSE(document->isDocumentEdited());
    }

    // Revert to Saved asks first; afterwards the inspector shows a real task or none.
    {
        window->controller()->showEntryInspector();
        sheet = sheetOf(window);
        auto* first = dynamic_cast<PLTask*>(sheet->entryAtIndex(0));
        ASSERT_NE(first, nullptr);
        sheet->selectEntry(first);
        ASSERT_TRUE(waitForDeferredWork("the first task is selected"));
        first->setValue(QStringLiteral("Renamed"), QStringLiteral("PLTaskName"), true, true, nullptr);
        ASSERT_TRUE(waitForDeferredWork("the rename"));
        ASSERT_TRUE(document->isDocumentEdited());
        window->updateCommandStates();
        ASSERT_TRUE(window->revertAction()->isEnabled());
        window->revertAction()->trigger();
        ASSERT_NE(controller->unsavedChangesQuestion(), nullptr) << "Revert to Saved asks first";
        EXPECT_TRUE(document->isDocumentEdited());
        for (QAbstractButton* button : controller->unsavedChangesQuestion()->buttons()) {
            if (button->text() == PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLRevert"))) {
                button->click();
                break;
            }
        }
        ASSERT_TRUE(waitForDeferredWork("the revert"));
        EXPECT_FALSE(document->isDocumentEdited());
        auto* entries = dynamic_cast<PLEntryInspectorController*>(
            window->controller()->inspectorContainerController()->pages().at(1));
        ASSERT_NE(entries, nullptr);
        if (auto* shown = dynamic_cast<PLTaskInspectorController*>(entries->currentInspectorController())) {
            ASSERT_NE(shown->currentTask(), nullptr);
            EXPECT_FALSE(shown->currentTask()->isNull());
            EXPECT_TRUE(document->project()->visibleTasks().contains(shown->currentTask()->shared_from_this()));
        }
        saveScreen(window, QStringLiteral("walk-reverted"));
    }

    // The last window's close ends the application, with nothing to ask.
    window->close();
    ASSERT_TRUE(waitUntil([&ends] { return ends == 2; }, "the last window's close is told again"));
    EXPECT_TRUE(controller->documents().isEmpty());
    controller.reset();
    EXPECT_TRUE(waitForDeferredWork("the controller ends"));

    EXPECT_TRUE(PLLocalizedStringMissingKeys().isEmpty())
        << PLLocalizedStringMissingKeys().join(QLatin1Char(' ')).toStdString();
}

} // namespace
