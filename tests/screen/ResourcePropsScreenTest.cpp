/*
 * Opens a freshly written plan in a real window and checks a material resource first in the
 * popover, then in the cost-rate sheet. The plan is generated, given two extra resources,
 * recalculated, exported and read back from disk, so the controls show data that went through the
 * file format. The popover is judged from a grab of its own window and the sheet from a grab of
 * the whole screen, so each needs its own conversion from widget coordinates to image pixels.
 */
#include "ScreenTestSupport.h"
#include "dialogs/ui/PLCostRateTableSheetController.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "inspectors/ui/PLResourcePropsViewController.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/GeneratedPlan.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives the widget's rectangle in the pixels of a screen grab: global origin and size are both
// multiplied by the device pixel ratio and rounded at the end. With a ratio of 2, a 200 x 80
// widget at (100, 50) gives 400 x 160 at (200, 100).
QRect screenRectOf(const QWidget* widget, qreal ratio)
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    return QRectF(QPointF(origin) * ratio, QSizeF(widget->size()) * ratio).toRect();
}

/// A generated plan with its work resources, a material "Bricks" and a cost "Travel", as a native document.
bool writePlanWithResourceTypes(const QString& path)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, 12, true);
    for (const auto& [name, type] :
        { std::pair { "Bricks", PLResourceType::Material }, std::pair { "Travel", PLResourceType::Cost } }) {
        auto resource = PLResource::resourceWithProject(&project);
        resource->setName(QString::fromLatin1(name));
        resource->setType(type);
        if (type == PLResourceType::Material)
            resource->setMaterialLabel(QStringLiteral("pcs"));
        // The index equals the current count, so each resource lands after the generated ones,
        // Bricks first and then Travel.
        project.insertResourceAtIndex(resource, int64_t(project.resources().size()));
    }
    project.setNeedsRecalc(true);
    project.recalcProject();
    const QByteArray data = project.exportPLPFileAsTemplate(false);
    return !data.isEmpty() && writeFixtureFile(path, data);
}

} // namespace

// A material resource of the real window in the resource popover, then its cost-rate tables in their sheet.
TEST(ResourcePropsScreen, AMaterialResourceInThePopoverAndItsCostRateTables)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Resources.plp6"));
    ASSERT_TRUE(writePlanWithResourceTypes(file));
    auto owner = std::make_unique<PLDocumentController>();
    PLDocumentController& controller = *owner;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    PLProject* project = window->document()->project();
    // Stays null when no resource bears the name, which the assertion below catches before the raw
    // pointer goes to the popover and the sheet.
    std::shared_ptr<PLResource> bricks;
    for (const auto& resource : project->resources()) {
        if (resource->name() == QLatin1String("Bricks"))
            bricks = resource;
    }
    ASSERT_TRUE(bricks);

    PLResourcePropsViewController* props = PLResourcePropsViewController::sharedController();
    props->popover()->setAnimates(false);
    QWidget* anchor = window->centralWidget();
    // The popover only needs a rectangle to point at, so this one is made up: 40 x 20, starting at
    // the middle of the central widget and 60 below its top.
    const QRectF row(anchor->width() / 2.0, 60, 40, 20);
    ASSERT_TRUE(props->showRelativeToRect(row, anchor, bricks.get()));
    QWidget* popoverWindow = props->popover()->popoverWindow();
    ASSERT_TRUE(popoverWindow);
    ASSERT_TRUE(waitForWindowShown(popoverWindow, "the resource popover shows"));
    EXPECT_TRUE(props->popover()->isShown());
    EXPECT_EQ(props->nameField()->text(), QStringLiteral("Bricks"));
    EXPECT_EQ(props->materialLabelField()->text(), QStringLiteral("pcs"));
    EXPECT_TRUE(props->materialLabelField()->isEnabled());
    for (QWidget* typeDependent : { static_cast<QWidget*>(props->maxUnitsField()),
             static_cast<QWidget*>(props->overtimeRateField()), static_cast<QWidget*>(props->calendarPopup()) })
        EXPECT_FALSE(typeDependent->isEnabled());
    // The popover as it draws on the screen (an X server without a window manager may stack it anywhere).
    const QImage popoverImage = popoverWindow->grab().toImage();
    EXPECT_FALSE(saveTestImage(popoverImage, QStringLiteral("screen-resource-popover")).isEmpty());
    const qreal popoverRatio = popoverImage.devicePixelRatio();
    const QPoint nameOrigin = props->nameField()->mapTo(popoverWindow, QPoint(0, 0));
    // Mapped to the popover window, since the image holds that window alone. The inset of 2 pixels
    // keeps the field's edge out, and the background colour is read 2 pixels further in, 4 from
    // the field's corner.
    const QRect name = QRectF(QPointF(nameOrigin) * popoverRatio, QSizeF(props->nameField()->size()) * popoverRatio)
                           .toRect()
                           .adjusted(2, 2, -2, -2);
    EXPECT_TRUE(areaHoldsDrawing(popoverImage, name, popoverImage.pixelColor(name.topLeft() + QPoint(2, 2)), 40,
        QStringLiteral("screen-resource-popover")));
    // The controller is shared and not owned by this test, and a popover left open could cover the
    // table in the screen grab below.
    props->hidePopover();

    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    auto* sheet = PLCostRateTableSheetController::runModalSheetWithResource(bricks.get(), window);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitForWindowShown(sheet, "the cost-rate sheet shows"));
    const QImage grabbed = screen->grabWindow(0).toImage();
    EXPECT_FALSE(saveTestImage(grabbed, QStringLiteral("screen-cost-rate-table")).isEmpty());
    const qreal ratio = grabbed.devicePixelRatio();
    const QRect table = screenRectOf(sheet->costRateTable(), ratio);
    // The background sample sits 3 pixels in from the bottom right corner while the compared area
    // ends 4 pixels in, so the sampled pixel lies just outside that area.
    EXPECT_TRUE(areaHoldsDrawing(grabbed, table.adjusted(4, 4, -4, -4),
        grabbed.pixelColor(table.bottomRight() - QPoint(3, 3)), 40, QStringLiteral("screen-cost-rate-table")));
    EXPECT_EQ(sheet->currentTableIndex(), 0);
    EXPECT_FALSE(sheet->cellField(0, PLCostRateTableSheetController::OvertimeRate)->isEnabled());
    sheet->cancelButton()->click();
    window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
    // The sheet's view state keeps its selections as index sets, which the defaults' file format cannot
    // write when the program ends: the window's state is not kept past the test.
    owner.reset();
    PLUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("PLDocumentWindowRestorableStates"));
}
