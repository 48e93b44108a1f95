// The filter editor in the real window: the Filter menu's manage command opens it, a custom task filter is
// made in it (the name contains a word two tasks have), and the window's filter pop-up applies it.

#include "ScreenTestSupport.h"
#include "dialogs/ui/PLFilterEditSheetController.h"
#include "dialogs/ui/PLFilterRuleTableCellViewController.h"
#include "document/PLDocument.h"
#include "filters/PLFilterDescription.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLCommandId.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLFilterPopUpButton.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// The open sheet of the class over the window (the sheets are dialogs without meta-objects of their own).
template <class Sheet> Sheet* openSheetOf(const QWidget* window)
{
    for (QDialog* dialog : window->findChildren<QDialog*>()) {
        auto* sheet = dynamic_cast<Sheet*>(dialog);
        if (sheet && !sheet->isEnded())
            return sheet;
    }
    return nullptr;
}

} // namespace

TEST(FilterEditorScreen, ACustomFilterMadeInTheEditorShowsItsTasksWithTheirSummaries)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Orchard.plp6"));
    // Summaries T0, T2, T4 … each with one task below it.
    ASSERT_TRUE(writeGeneratedNativeFile(file, 200, QStringLiteral("Orchard")));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    PLProject* project = window->document()->project();
    const auto named = [project](const QString& name) -> PLTask* {
        for (const auto& task : project->tasks()) {
            if (task->name() == name)
                return task.get();
        }
        return nullptr;
    };
    ASSERT_NE(named(QStringLiteral("T1")), nullptr);
    named(QStringLiteral("T1"))->setName(QStringLiteral("Kiwi one"));
    named(QStringLiteral("T5"))->setName(QStringLiteral("Kiwi two"));

    // The Filter menu's manage command opens the editor over the window.
    PLDocumentWindowController* windowController = window->controller();
    ASSERT_TRUE(windowController->validateCommand(PLCommandId::ShowManageFilterSheet, 0));
    ASSERT_TRUE(windowController->performCommand(PLCommandId::ShowManageFilterSheet, 0));
    auto* editor = openSheetOf<PLFilterEditSheetController>(window);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitForWindowShown(editor, "the filter editor shows"));
    editor->activateWindow();
    ASSERT_TRUE(waitForWindowManager(editor, "the filter editor is activated"));

    editor->addTaskFilter();
    QLineEdit* name = editor->nameFieldOfRow(editor->selectedRow());
    ASSERT_NE(name, nullptr);
    name->setFocus(Qt::OtherFocusReason);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Kiwi tasks"));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(waitForDeferredWork("the filter's name is taken"));
    ASSERT_EQ(editor->rules().size(), 1);
    PLFilterRuleTableCellViewController* rule = editor->rules().first();
    const auto& fields = rule->fieldColumns();
    int nameField = -1;
    for (int index = 0; index < fields.size(); ++index) {
        if (fields[index]->identifier() == QLatin1String("PLTaskNameForDisclosure"))
            nameField = index;
    }
    ASSERT_GE(nameField, 0);
    rule->setSelectedFieldIndex(nameField);
    QComboBox* operators = rule->operatorPopup(0);
    operators->setCurrentIndex(operators->findData(7, PLFilterRuleTableCellViewController::OperatorRole));
    rule->onOperatorChanged(operators);
    rule->textField()->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(rule->textField(), QStringLiteral("kiwi"));
    QTest::keyClick(rule->textField(), Qt::Key_Tab);
    ASSERT_TRUE(waitForDeferredWork("the rule's text is taken"));
    editor->okButton()->click();
    ASSERT_TRUE(editor->isEnded());
    ASSERT_TRUE(waitForDeferredWork("the editor closes"));

    // The window's pop-up lists the new filter; choosing it leaves the two tasks with their summaries.
    PLFilterPopUpButton* popUp = windowController->filterButton();
    ASSERT_NE(popUp, nullptr);
    const int item = popUp->findText(QStringLiteral("Kiwi tasks"));
    ASSERT_GE(item, 0);
    popUp->performItemAtIndex(item);
    ASSERT_TRUE(waitForDeferredWork("the filter is applied and drawn"));
    QStringList rows;
    for (const auto& task : project->visibleTasks()) {
        if (!task->isProjectTask())
            rows.append(task->name());
    }
    EXPECT_EQ(rows, (QStringList { "T0", "Kiwi one", "T4", "Kiwi two" }));

    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const QImage grabbed = screen->grabWindow(0).toImage();
    EXPECT_FALSE(saveTestImage(grabbed, QStringLiteral("screen-filter-editor")).isEmpty());
    auto* sheet = dynamic_cast<PLGridView*>(windowController->currentView()->leftView());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->entryCount(), uint64_t(project->numberOfVisibleTasks()));
    // The rows of the filtered tasks hold their names; the row below the last one holds none.
    const qreal ratio = grabbed.devicePixelRatio();
    const uint64_t nameColumn = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    ASSERT_LT(nameColumn, sheet->columnCount());
    const auto pixels = [&](const QRectF& rect) {
        const QRectF global(QPointF(sheet->mapToGlobal(rect.topLeft().toPoint())), rect.size());
        return QRectF(global.topLeft() * ratio, global.size() * ratio).toRect();
    };
    const uint64_t last = sheet->entryCount() - 1;
    const QRectF lastCell = sheet->rectForCellAtRow(last, nameColumn).translated(-sheet->documentOrigin());
    const QRectF below = lastCell.translated(0, lastCell.height());
    const QColor background = grabbed.pixelColor(pixels(below).center());
    for (uint64_t row = 0; row <= last; ++row) {
        const QRectF cell = sheet->rectForCellAtRow(row, nameColumn).translated(-sheet->documentOrigin());
        EXPECT_TRUE(areaHoldsDrawing(
            grabbed, pixels(cell.adjusted(2, 2, -2, -2)), background, 40, QStringLiteral("screen-filter-editor")))
            << row;
    }
    EXPECT_FALSE(areaHoldsDrawing(
        grabbed, pixels(below.adjusted(2, 2, -2, -2)), background, 40, QStringLiteral("screen-filter-editor-empty")));
    // The window's state (a native file's) is written while the program's value types can still be
    // written; written at exit, the selection's index sets fail.
    window->controller()->saveRestorableState();
    PLUserDefaults::standardUserDefaults().synchronize();
}
