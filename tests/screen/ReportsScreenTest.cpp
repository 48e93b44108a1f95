#include "ScreenTestSupport.h"
#include "controls/PLMnemonics.h"
#include "controls/ui/PLMenuMnemonics.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "viewconfig/PLReportViewDisplayConfig.h"
#include "views/report/PLReportRenderer.h"
#include "views/report/ui/PLReportView.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// The item of the menu whose plain title is the text, or null.
QAction* itemTitled(const QMenu* menu, const QString& title)
{
    for (QAction* item : menu->actions()) {
        if (PLMenuMnemonics::plainText(item) == title)
            return item;
    }
    return nullptr;
}

} // namespace

// A user walks the five reports with the keyboard alone: Alt and the View menu's letter, the Reports item's
// letter, the report's letter. Each shows on its page, drawn with its content, and stays the current view.
TEST(ReportsScreen, TheReportsAreWalkedByKeyboardFromTheViewMenu)
{
    PL_REQUIRE_WINDOW_MANAGER();
    PLViewRegistry::registerStandardViews();
    PLLocalizedStringResetMissingKeys();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("reports.plp6"));
    ASSERT_TRUE(writeGeneratedNativeFile(file, 120, QStringLiteral("Reports")));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForKeyboard(window));
    PLProject* project = window->document()->project();

    QAction* viewTitle = nullptr;
    for (QAction* title : window->menuBar()->actions())
        viewTitle = title->menu() == window->viewMenu() ? title : viewTitle;
    ASSERT_NE(viewTitle, nullptr);
    const QString reports = PLLocalizedString(QStringLiteral("PLViewsStrings"), QStringLiteral("PLReports"));
    const QStringList names { QStringLiteral("PLReport1"), QStringLiteral("PLReport2"), QStringLiteral("PLReport3"),
        QStringLiteral("PLReport4"), QStringLiteral("PLReport5") };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("alt+") + keyOfMnemonic(viewTitle) }));
        ASSERT_TRUE(keyStepDone([&] { return QApplication::activePopupWidget() == window->viewMenu(); }))
            << "Alt and the View menu's letter open it";
        QAction* reportsItem = itemTitled(window->viewMenu(), reports);
        ASSERT_NE(reportsItem, nullptr) << "the View menu offers the reports";
        ASSERT_NE(reportsItem->menu(), nullptr);
        ASSERT_TRUE(pressKeysOnDisplay({ keyOfMnemonic(reportsItem) }));
        ASSERT_TRUE(keyStepDone([&] { return QApplication::activePopupWidget() == reportsItem->menu(); }))
            << "the Reports item's letter opens its list";
        const QString title = PLLocalizedString(QStringLiteral("PLViewsStrings"), name);
        QAction* report = itemTitled(reportsItem->menu(), title);
        ASSERT_NE(report, nullptr) << title.toStdString();
        ASSERT_TRUE(pressKeysOnDisplay({ keyOfMnemonic(report) }));
        ASSERT_TRUE(keyStepDone([&] {
            return !QApplication::activePopupWidget() && project->currentViewName() == QStringLiteral("PLReports")
                && project->currentConfig()->currentTableName() == name;
        })) << "the report's letter shows it";
        ASSERT_TRUE(waitForDeferredWork("the report shows"));
        PLContentView* content = window->controller()->currentView();
        ASSERT_NE(content, nullptr);
        auto* view = dynamic_cast<PLReportView*>(content->leftView());
        ASSERT_NE(view, nullptr) << "a report view shows";
        ASSERT_TRUE(view->isVisible());
        EXPECT_EQ(view->currentReportName(), name);
        ASSERT_TRUE(waitForDisplay("the report's page is drawn"));
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        const QImage shot = screen->grabWindow(0).toImage();
        saveTestImage(shot, QStringLiteral("report-") + name);
        // The page's top below its margin holds the report's title.
        const QPoint topLeft = view->mapToGlobal(QPoint(0, 0));
        const double scale = view->scaleFactor();
        const QRect heading(
            topLeft.x() + int(36 * scale), topLeft.y() + int(36 * scale), int(200 * scale), int(26 * scale));
        const QColor page = PLReportRenderer::palette(PLDrawContext::screen()).page;
        EXPECT_TRUE(
            areaHoldsDrawing(shot, heading.intersected(shot.rect()), page, 40, QStringLiteral("report-heading")))
            << "the report's title is drawn";
    }
    window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
}
