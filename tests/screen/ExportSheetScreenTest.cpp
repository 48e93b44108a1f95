/*
 * Opens a project file in a document window, runs its export command and follows the resulting
 * sheet from listed fields to an emptied list. Model checks (row count, enabled OK button) are
 * paired with a pixel check that the list is really painted. The grabbed image and the list's
 * rectangle are shared between the retry loop and the final check, so both judge the same picture.
 * Cancel ends the test, so no export is confirmed.
 */
#include "ScreenTestSupport.h"
#include "document/ui/PLDocumentController.h"
#include "exchange/ui/PLExportPropsController.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// File ▸ Export's text format over the real window: the sheet lists the view's fields and lets OK go; with
// every field removed OK waits.
TEST(ExportSheetScreen, TheTextPageListsTheViewsFieldsOverTheWindow)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    // Declared before the controller, so it is destroyed after it and the file stays on disk for
    // the controller's whole life.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);

    window->controller()->exportCommand(2);
    PLExportPropsController* sheet = nullptr;
    // The lambda also assigns the sheet, which stays null until the window has such a child.
    ASSERT_TRUE(waitUntil([&] { return (sheet = window->findChild<PLExportPropsController*>()) && sheet->isVisible(); },
        "the export sheet opens"));
    ASSERT_TRUE(waitForWindowShown(sheet, "the export sheet shows"));
    EXPECT_EQ(sheet->currentPage(), PLExportPropsController::TextPage);
    EXPECT_GT(sheet->fieldList()->model()->rowCount(), 0);
    EXPECT_TRUE(sheet->okButton()->isEnabled());

    QScreen* screen = sheet->screen();
    ASSERT_NE(screen, nullptr);
    const QPoint listOrigin = sheet->fieldList()->viewport()->mapTo(sheet, QPoint(0, 0));
    const QColor listBackground = sheet->fieldList()->viewport()->palette().color(QPalette::Base);
    QImage grabbed;
    QRect listPixels;
    // The server may show the sheet a little after it was exposed: grab until it is there.
    const auto grabList = [&] {
        // Without a window manager nothing keeps a sheet above its window when that window is raised.
        sheet->raise();
        (void)waitForDeferredWork("the sheet is raised");
        // This grabs the sheet's own window, so list positions are relative to the sheet; at ratio
        // 2 an origin of (10, 40) becomes pixel (20, 80).
        grabbed = screen->grabWindow(sheet->winId()).toImage();
        const qreal ratio = grabbed.devicePixelRatio();
        listPixels = QRect(QPoint(int(listOrigin.x() * ratio), int(listOrigin.y() * ratio)),
            sheet->fieldList()->viewport()->size() * ratio)
                         .intersected(grabbed.rect());
        return bool(areaHoldsDrawing(grabbed, listPixels, listBackground, 40, QStringLiteral("screen-export-sheet")));
    };
    (void)QTest::qWaitFor(grabList, ScreenWaitBoundMs);
    // The wait's result is dropped, so after a timeout the last picture is still saved before the
    // check below fails.
    saveTestImage(grabbed, QStringLiteral("screen-export-sheet"));
    EXPECT_TRUE(areaHoldsDrawing(grabbed, listPixels, listBackground, 40, QStringLiteral("screen-export-sheet")))
        << "the field names";

    sheet->fieldList()->selectAll();
    QTest::mouseClick(sheet->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDeferredWork("the fields are removed"));
    EXPECT_EQ(sheet->fieldList()->model()->rowCount(), 0);
    EXPECT_FALSE(sheet->okButton()->isEnabled());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    // Searches again instead of using the sheet pointer, which dangles once the sheet is deleted.
    EXPECT_TRUE(waitUntil([&] { return !window->findChild<PLExportPropsController*>(); }, "the export sheet goes"));
}

} // namespace
