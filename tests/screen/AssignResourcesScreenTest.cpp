#include "ScreenTestSupport.h"
#include "controls/ui/PLFilteringMenu.h"
#include "dialogs/ui/PLAssignmentTableView.h"
#include "dialogs/ui/PLNewAssignmentsController.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/GeneratedPlan.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// A rectangle of a widget in the image of the sheet's window.
QRect assignScreenRect(const QWidget* widget, const QWidget* sheet, const QRectF& local, qreal ratio)
{
    const QPoint origin = widget->mapTo(sheet, local.topLeft().toPoint());
    return QRectF(QPointF(origin) * ratio, local.size() * ratio).toRect();
}

/// A generated plan with one more work resource, "Extra", that no task uses, as a native document.
bool writePlanWithFreeResource(const QString& path)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, 12, true);
    auto extra = PLResource::resourceWithProject(&project);
    extra->setName(QStringLiteral("Extra"));
    extra->setIsNull(false);
    project.insertResourceAtIndex(extra, int64_t(project.resources().size()));
    project.setNeedsRecalc(true);
    project.recalcProject();
    const QByteArray data = project.exportPLPFileAsTemplate(false);
    return !data.isEmpty() && writeFixtureFile(path, data);
}

/// The window of a generated plan with the free resource "Extra", written into the folder and opened through
/// the document controller; null, with a failure, when it does not open.
PLDocumentWindow* openPlanWithFreeResource(PLDocumentController& owner, const QTemporaryDir& folder)
{
    const QString file = folder.filePath(QStringLiteral("Assign.plp6"));
    if (!writePlanWithFreeResource(file)) {
        ADD_FAILURE() << "the plan is not written";
        return nullptr;
    }
    return openWindowForFile(owner, file);
}

} // namespace

// The assign-resources dialog over the real window for a task of the Gantt view, with one work resource to
// add: the title names the task, the first table shows it and the new row its default units and work.
TEST(AssignResourcesScreen, TheDialogShowsTheTaskAndTheNewRowsDefaults)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    auto owner = std::make_unique<PLDocumentController>();
    PLDocumentWindow* window = openPlanWithFreeResource(*owner, folder);
    ASSERT_NE(window, nullptr);
    PLProject* project = window->document()->project();
    PLTask* task = project->visibleTasks().at(1).get();
    PLResource* extra = project->resources().last().get();
    ASSERT_EQ(extra->name(), QStringLiteral("Extra"));

    auto* sheet = PLNewAssignmentsController::showForTask(task, { extra }, window);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitForWindowShown(sheet, "the assign-resources sheet shows"));
    EXPECT_TRUE(sheet->titleLabel()->text().endsWith(QLatin1Char(' ') + task->name()));
    PLAssignmentTableView* first = sheet->assignmentsTable();
    PLAssignmentTableView* work = sheet->tableForType(PLResourceType::Work);
    ASSERT_EQ(first->entryCount(), 2u);
    ASSERT_EQ(work->entryCount(), 1u);

    // The sheet as it draws (an X server without a window manager may stack it anywhere).
    sheet->raise();
    ASSERT_TRUE(waitForWindowManager(sheet, "the sheet is raised"));
    ASSERT_TRUE(waitForDeferredWork("the raised sheet is drawn"));
    const QImage grabbed = sheet->grab().toImage();
    EXPECT_FALSE(saveTestImage(grabbed, QStringLiteral("screen-assign-resources")).isEmpty());
    const qreal ratio = grabbed.devicePixelRatio();
    const auto cellOnScreen = [&](PLAssignmentTableView* table, const char* column) {
        const uint64_t index = table->indexOfColumnWithIdentifier(QLatin1String(column));
        const QRectF cell = table->rectForCellAtRow(0, index);
        const QRectF visible = table->visibleRect();
        return assignScreenRect(table, sheet, cell.translated(-visible.topLeft()), ratio).adjusted(2, 2, -2, -2);
    };
    const QRect title = assignScreenRect(sheet->titleLabel(), sheet, QRectF(sheet->titleLabel()->rect()), ratio);
    EXPECT_TRUE(areaHoldsDrawing(grabbed, title, grabbed.pixelColor(title.bottomRight() - QPoint(1, 1)), 40,
        QStringLiteral("screen-assign-resources")));
    const QRect taskName = cellOnScreen(first, "PLTaskNameForDisclosure");
    EXPECT_TRUE(areaHoldsDrawing(
        grabbed, taskName, grabbed.pixelColor(taskName.bottomRight()), 40, QStringLiteral("screen-assign-resources")));
    // Units and work are not typed: their placeholders are the defaults.
    for (const char* column : { "PLAssignmentEditedUnits", "PLAssignmentEditedWork" }) {
        const QRect cell = cellOnScreen(work, column);
        EXPECT_TRUE(areaHoldsDrawing(
            grabbed, cell, grabbed.pixelColor(cell.bottomRight()), 40, QStringLiteral("screen-assign-resources")))
            << column;
    }
    sheet->cancelButton()->click();
    window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
    owner.reset();
    PLUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("PLDocumentWindowRestorableStates"));
}

// The dialog by keys alone, under a window manager: Tab goes on from the options through each table's buttons
// and cells to Cancel and OK; Space on a "+" opens its menu; Return on OK assigns the new row.
TEST(AssignResourcesScreen, TabReachesTheButtonsAndOkAssignsByKeysAlone)
{
    PL_REQUIRE_WINDOW_MANAGER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    auto owner = std::make_unique<PLDocumentController>();
    PLDocumentWindow* window = openPlanWithFreeResource(*owner, folder);
    ASSERT_NE(window, nullptr);
    PLProject* project = window->document()->project();
    PLTask* task = project->visibleTasks().at(1).get();
    PLResource* extra = project->resources().last().get();
    const qsizetype assignmentsBefore = task->assignments().size();

    QPointer<PLNewAssignmentsController> sheet = PLNewAssignmentsController::showForTask(task, { extra }, window);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitForWindowShown(sheet, "the assign-resources sheet shows"));
    ASSERT_TRUE(waitForKeyboard(sheet));
    sheet->effortDrivenBox()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> reached;
    for (int i = 0; i < 40 && QApplication::focusWidget() != sheet->okButton(); ++i) {
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Tab") }));
        reached << QApplication::focusWidget();
    }
    ASSERT_EQ(QApplication::focusWidget(), sheet->okButton()) << "Tab reaches OK";
    for (QWidget* control : { static_cast<QWidget*>(sheet->addButton(PLResourceType::Work)),
             static_cast<QWidget*>(sheet->tableForType(PLResourceType::Work)),
             static_cast<QWidget*>(sheet->addButton(PLResourceType::Cost)),
             static_cast<QWidget*>(sheet->cancelButton()) })
        EXPECT_TRUE(reached.contains(control)) << control->metaObject()->className();

    // Back to the work table's "+" with Shift+Tab; Space opens its menu, Escape closes it.
    for (int i = 0; i < 40 && QApplication::focusWidget() != sheet->addButton(PLResourceType::Work); ++i) {
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("shift+Tab") }));
    }
    ASSERT_EQ(QApplication::focusWidget(), sheet->addButton(PLResourceType::Work)) << "Shift+Tab comes back";
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("space") }));
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activePopupWidget() == sheet->resourceMenu(); }))
        << "Space on + opens the menu of resources";
    saveTestImage(
        QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QStringLiteral("screen-assign-resources-keys"));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Escape") }));
    ASSERT_TRUE(keyStepDone([] { return !QApplication::activePopupWidget(); }));
    ASSERT_TRUE(sheet && sheet->isVisible()) << "Escape closed the menu, not the sheet";

    for (int i = 0; i < 40 && QApplication::focusWidget() != sheet->okButton(); ++i) {
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Tab") }));
    }
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    ASSERT_TRUE(keyStepDone([&] { return !sheet || !sheet->isVisible(); })) << "Return on OK ends the sheet";
    EXPECT_EQ(task->assignments().size(), assignmentsBefore + 1);
    window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
    owner.reset();
    PLUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("PLDocumentWindowRestorableStates"));
}
