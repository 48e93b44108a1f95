#include "ScreenTestSupport.h"
#include "controls/ui/PLTokenField.h"
#include "document/ui/PLDocumentController.h"
#include "exchange/ui/PLShareAppointmentsSheetController.h"
#include "platform/PLMemoryCalendarStore.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// File ▸ Share Appointments over the real window: the sheet opens at its low height, shows its title layout
// when the options open, and the window manager keeps the heights it was given.
TEST(ShareAppointmentsSheetScreen, TheSheetOpensLowAndGrowsForItsOptions)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    PLShareAppointmentsSheetController::storeFactory = [] {
        auto store = std::make_unique<PLMemoryCalendarStore>();
        store->addCalendar({ QStringLiteral("home"), QStringLiteral("Home"), QStringLiteral("Local") });
        return std::unique_ptr<PLCalendarStore>(std::move(store));
    };
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);

    ASSERT_TRUE(window->controller()->performCommand(PLCommandId::ShareAppointments));
    PLShareAppointmentsSheetController* sheet = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (sheet = PLShareAppointmentsSheetController::currentSheet()); }, "the share sheet opens"));
    ASSERT_TRUE(waitForWindowShown(sheet, "the share sheet shows"));
    ASSERT_TRUE(waitForWindowManager(sheet));
    EXPECT_EQ(sheet->height(), PLShareAppointmentsSheetController::CollapsedHeight);

    QTest::mouseClick(sheet->optionsButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDeferredWork("the options open"));
    ASSERT_TRUE(waitForWindowManager(sheet));
    EXPECT_EQ(sheet->height(), PLShareAppointmentsSheetController::ExpandedHeight);
    ASSERT_TRUE(sheet->titleField()->isVisible());
    QScreen* screen = sheet->screen();
    ASSERT_NE(screen, nullptr);
    const QPoint fieldOrigin = sheet->titleField()->mapTo(sheet, QPoint(0, 0));
    QImage grabbed;
    QRect fieldPixels;
    QColor background;
    // The server may show the sheet a little after it was exposed: grab until it is there.
    const auto grabField = [&] {
        // Without a window manager nothing keeps a sheet above its window when that window is raised.
        sheet->raise();
        (void)waitForDeferredWork("the sheet is raised");
        grabbed = screen->grabWindow(sheet->winId()).toImage();
        const qreal ratio = grabbed.devicePixelRatio();
        fieldPixels = QRect(
            QPoint(int(fieldOrigin.x() * ratio), int(fieldOrigin.y() * ratio)), sheet->titleField()->size() * ratio)
                          .intersected(grabbed.rect());
        // The field's empty lower right corner is its background.
        background = grabbed.pixelColor(fieldPixels.bottomRight() - QPoint(2, 2));
        return bool(areaHoldsDrawing(grabbed, fieldPixels, background, 40, QStringLiteral("screen-share-sheet")));
    };
    (void)QTest::qWaitFor(grabField, ScreenWaitBoundMs);
    saveTestImage(grabbed, QStringLiteral("screen-share-sheet"));
    EXPECT_TRUE(areaHoldsDrawing(grabbed, fieldPixels, background, 40, QStringLiteral("screen-share-sheet")))
        << "the title's token";

    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !PLShareAppointmentsSheetController::currentSheet(); }, "the sheet closes"));
    PLShareAppointmentsSheetController::storeFactory = {};
}

} // namespace
