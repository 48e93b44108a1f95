/*
 * Checks the navigation sidebar and the toolbar's path control in a real window, first through
 * their controllers and then in grabs of the screen. A generated plan is filled, sorted and given
 * its timeline range before the window is built on it. Each grab is compared with widget
 * rectangles converted to the grab's pixels. The sidebar setting and the view registration are
 * shared by the whole process, so the test puts both back at its end.
 */
#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/project/PLProject.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLNavigationViewController.h"
#include "shell/ui/PLPathControl.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/GeneratedPlan.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/TestPartnerSheet.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Qt's widget geometry is in logical units, while a grab is indexed in device pixels. With a ratio
// of 2, a 200 by 30 widget at global (100, 50) becomes the 400 by 60 rectangle at (200, 100).
QRect navigationScreenPixels(const QWidget* widget, qreal ratio)
{
    const QRectF global(QPointF(widget->mapToGlobal(QPoint(0, 0))), QSizeF(widget->size()));
    return QRectF(global.topLeft() * ratio, global.size() * ratio).toRect();
}

// The window with the sidebar open beside the Gantt view, then with the sidebar closed and the toolbar's
// path control naming the view and its table.
TEST(NavigationScreen, TheSidebarListsTheViewsAndThePathControlNamesViewAndTable)
{
    PL_REQUIRE_X_SERVER();
    const QString sheetClass = QStringLiteral("PLTasksView");
    const bool hadSheet = PLViewRegistry::hasClientView(sheetClass);
    // Registered only if the class name is still free, so an existing registration is neither
    // replaced here nor cleared at the end.
    if (!hadSheet)
        PLViewRegistry::registerSheetView<TestPartnerSheet>(sheetClass);
    const QString sidebarKey = QStringLiteral("PLNavigationContainerVisible");
    // Set before the window is built, since the test requires a visible sidebar without ever
    // opening it.
    PLUserDefaults::standardUserDefaults().setBool(true, sidebarKey);

    PLDocumentController documents;
    PLDocument document;
    fillGeneratedPlan(*document.project(), 40);
    document.project()->sortVisibleTasks();
    if (auto* gantt = dynamic_cast<PLGanttViewDisplayConfig*>(document.project()->currentConfig()))
        gantt->updateTimelineRange();
    {
        // The inner scope destroys the window before the setting and the registration are undone
        // below.
        PLDocumentWindow window(&document, &documents);
        window.resize(1300, 760);
        window.show();
        ASSERT_TRUE(waitForWindowShown(&window));
        PLDocumentWindowController* controller = window.controller();
        PLNavigationViewController* sidebar = controller->navigationViewController();
        ASSERT_NE(sidebar, nullptr);
        ASSERT_TRUE(sidebar->isVisible());
        ASSERT_NE(sidebar->selectedItem(), nullptr);
        EXPECT_EQ(sidebar->selectedItem()->identifier, document.project()->currentConfig()->currentTableName());

        QScreen* screen = window.screen();
        ASSERT_NE(screen, nullptr);
        QImage grabbed = screen->grabWindow(0).toImage();
        EXPECT_FALSE(saveTestImage(grabbed, QStringLiteral("screen-navigation-sidebar")).isEmpty());
        const qreal ratio = grabbed.devicePixelRatio();
        const QRect tree = navigationScreenPixels(sidebar->treeView()->viewport(), ratio);
        // The background colour is sampled from the grab itself, just inside the bottom right
        // corner, so no theme colour is assumed.
        EXPECT_TRUE(areaHoldsDrawing(grabbed, tree, grabbed.pixelColor(tree.bottomRight() - QPoint(2, 2)), 40,
            QStringLiteral("screen-navigation-sidebar")));

        controller->hideNavigationContainer();
        ASSERT_TRUE(waitForDeferredWork("the sidebar closes"));
        PLPathControl* path = controller->viewPathControl();
        ASSERT_NE(path, nullptr);
        ASSERT_TRUE(path->isVisible());
        const PLContentViewDisplayConfig* config = document.project()->currentConfig();
        EXPECT_EQ(path->cell().title(),
            config->localizedName() + QStringLiteral(" | ") + config->localizedNameForCurrentTableView());
        // A new grab is needed because the first one still shows the open sidebar; the ratio
        // carries over, as the screen is the same.
        grabbed = screen->grabWindow(0).toImage();
        EXPECT_FALSE(saveTestImage(grabbed, QStringLiteral("screen-navigation-path-control")).isEmpty());
        const QRect control = navigationScreenPixels(path, ratio);
        EXPECT_TRUE(areaHoldsDrawing(grabbed, control, grabbed.pixelColor(control.topLeft() + QPoint(1, 1)), 40,
            QStringLiteral("screen-navigation-path-control")));
    }
    PLUserDefaults::standardUserDefaults().removeObjectForKey(sidebarKey);
    if (!hadSheet)
        PLViewRegistry::registerClientView(sheetClass, {});
}

} // namespace
