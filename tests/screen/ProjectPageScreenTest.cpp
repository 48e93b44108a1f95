/*
 * Drives the project page, the options sheet and the save-baseline sheet in a real document
 * window, checking both the model and the pixels on the screen. A generated plan with two
 * deadlines set too early is written to a temporary folder and opened through the document
 * controller, so the warnings come from a loaded file. The page's rows are then compared with the
 * project's warnings, and the two sheets are opened by command and confirmed by mouse click. The
 * sheets run strictly one after the other, because the save-baseline command is refused while the
 * options sheet is up.
 */
#include "ScreenTestSupport.h"
#include "dialogs/ui/PLProjectOptionsController.h"
#include "dialogs/ui/PLSaveBaselineController.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "inspectors/ui/PLInspectorContainerViewController.h"
#include "inspectors/ui/PLMessagesItemModel.h"
#include "inspectors/ui/PLMessagesOutlineView.h"
#include "inspectors/ui/PLProjectInspectorController.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/tasks/PLTask.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/GeneratedPlan.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Turns a widget's global rectangle from logical to device pixels, the unit in which a grabbed
// image is indexed. With ratio 2, a 300 x 200 widget at (100, 50) becomes 600 x 400 at (200, 100).
QRect screenRect(const QWidget* widget, qreal ratio)
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    return QRectF(QPointF(origin) * ratio, QSizeF(widget->size()) * ratio).toRect();
}

/// A generated plan in which two tasks miss their deadlines, written as a native document.
bool writePlanWithMissedDeadlines(const QString& path)
{
    PLDocument document;
    PLProject& project = *document.project();
    project.setTitle(QStringLiteral("Deadlines"));
    fillGeneratedPlan(project, 12, true);
    int late = 0;
    for (const auto& task : project.tasks()) {
        // A deadline equal to the start is missed only if the task finishes later than it starts,
        // so tasks without any span are passed over, as are summaries and the project task.
        if (task && late < 2 && !task->summary() && !task->isProjectTask() && task->finish() > task->start()) {
            task->setDeadline(task->start());
            ++late;
        }
    }
    // The deadlines were set after the plan was filled, so the project is marked and calculated
    // again before it is exported.
    project.setNeedsRecalc(true);
    project.recalcProject();
    const QByteArray data = project.exportPLPFileAsTemplate(false);
    // Fewer than two suitable tasks counts as a failure, since the test relies on at least two
    // warnings.
    return late == 2 && !data.isEmpty() && writeFixtureFile(path, data);
}

// Finds the sheet of the given type still in use under the window, or null. Ended sheets are
// skipped because one can remain a child until its deferred deletion runs.
template <class Sheet> Sheet* shownSheet(QWidget* window)
{
    for (Sheet* sheet : window->findChildren<Sheet*>()) {
        if (sheet->isVisible() && !sheet->isEnded())
            return sheet;
    }
    return nullptr;
}

// The project page in the real window lists the warnings of the calculation; the options and the
// save-baseline sheets open over the window from its commands and are confirmed there.
TEST(ProjectPageScreen, WarningsShowOnThePageAndTheProjectSheetsOpenOverTheWindow)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Deadlines.plp6"));
    ASSERT_TRUE(writePlanWithMissedDeadlines(file));

    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    PLDocument* document = window->document();
    PLDocumentWindowController* windowController = window->controller();
    windowController->showProjectInfoInspector();
    ASSERT_TRUE(waitForDeferredWork("the project page shows"));

    PLProject* project = document->project();
    ASSERT_GE(project->warnings().size(), 2);
    auto* page = dynamic_cast<PLProjectInspectorController*>(
        windowController->inspectorContainerController()->currentInspector());
    ASSERT_NE(page, nullptr);
    PLMessagesItemModel* model = page->messagesModel();
    const QModelIndex warnings = model->groupIndex(PLMessagesItemModel::Warnings);
    EXPECT_TRUE(page->messagesView()->isExpanded(warnings));
    // Equal counts are asserted, not just expected, because the loop uses the model's row numbers
    // to index the project's warnings.
    ASSERT_EQ(model->rowCount(warnings), int(project->warnings().size()));
    for (int row = 0; row < model->rowCount(warnings); ++row) {
        const auto record = model->recordAtIndex(model->index(row, 0, warnings));
        EXPECT_EQ(record, project->warnings().at(row));
    }
    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    QImage grabbed = screen->grabWindow(0).toImage();
    EXPECT_FALSE(saveTestImage(grabbed, QStringLiteral("screen-project-page")).isEmpty());
    const qreal ratio = grabbed.devicePixelRatio();
    if (page->messagesView()->isVisible()) {
        // Clipping to the page leaves out any part of the list that reaches beyond it, where other
        // widgets' pixels would be tested.
        const QRect list = screenRect(page->messagesView(), ratio).intersected(screenRect(page, ratio));
        if (!list.isEmpty()) {
            // The comparison colour is sampled from the grab, just inside the bottom right corner,
            // so the check does not depend on the desktop's colours.
            EXPECT_TRUE(areaHoldsDrawing(grabbed, list, grabbed.pixelColor(list.bottomRight() - QPoint(2, 2)), 40,
                QStringLiteral("screen-project-page")));
        }
    }

    // The options sheet over the window, on the schedule page, showing the project's options.
    ASSERT_TRUE(windowController->performCommand(PLCommandId::ShowProjectOptions));
    auto* options = shownSheet<PLProjectOptionsController>(window);
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(waitForWindowShown(options, "the options sheet shows"));
    grabbed = screen->grabWindow(0).toImage();
    EXPECT_FALSE(saveTestImage(grabbed, QStringLiteral("screen-project-options")).isEmpty());
    const QRect sheet = screenRect(options, ratio);
    EXPECT_TRUE(areaHoldsDrawing(grabbed, sheet.adjusted(4, 4, -4, -4),
        grabbed.pixelColor(sheet.bottomRight() - QPoint(3, 3)), 40, QStringLiteral("screen-project-options")));
    // The popup's index is compared with the enum's number, so its items must keep the enum's
    // order.
    EXPECT_EQ(options->durationFormatPopup()->currentIndex(), int(project->optionsDurationFormat()));
    EXPECT_FALSE(windowController->validateCommand(PLCommandId::OnSaveBaseline)) << "a sheet is shown";
    options->hoursPerDayField()->setText(QStringLiteral("7.5"));
    QTest::mouseClick(options->okButton(), Qt::LeftButton);
    // 7.5 hours x 60 = 450 minutes, which shows that the confirmed text reached the project.
    EXPECT_EQ(project->minutesPerDay(), 450);

    // The save-baseline sheet, confirmed with its proposal: baseline 0 of the whole project.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(windowController->performCommand(PLCommandId::OnSaveBaseline));
    auto* baseline = shownSheet<PLSaveBaselineController>(window);
    ASSERT_NE(baseline, nullptr);
    ASSERT_TRUE(waitForWindowShown(baseline, "the save-baseline sheet shows"));
    EXPECT_FALSE(saveTestImage(screen->grabWindow(0).toImage(), QStringLiteral("screen-save-baseline")).isEmpty());
    QTest::mouseClick(baseline->okButton(), Qt::LeftButton);
    EXPECT_FALSE(project->isEmptyBaseline(0));
    // Confirming the sheets changed the project; clearing the change count leaves no unsaved edits
    // when the controller is destroyed.
    document->updateChangeCount(PLDocumentChangeType::Cleared);
}

} // namespace
