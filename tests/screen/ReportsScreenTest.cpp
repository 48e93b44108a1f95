#include "ScreenTestSupport.h"
#include "controls/PLMnemonics.h"
#include "controls/ui/PLMenuMnemonics.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "filters/PLFilterDescription.h"
#include "grid/ui/PLScrollView.h"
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
#include "views/report/PLReportBuilder.h"
#include "views/report/PLReportRenderer.h"
#include "views/report/ui/PLReportView.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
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

/// A window over a generated plan of `tasks` tasks saved in the folder; null when it does not open.
PLDocumentWindow* openGeneratedPlan(
    PLDocumentController& controller, const QTemporaryDir& folder, const QString& title, int64_t tasks)
{
    PLViewRegistry::registerStandardViews();
    PLLocalizedStringResetMissingKeys();
    const QString file = folder.filePath(title + QStringLiteral(".plp6"));
    if (!writeGeneratedNativeFile(file, tasks, title))
        return nullptr;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    return window && waitForKeyboard(window) ? window : nullptr;
}

} // namespace

// A user walks the five reports with the keyboard alone: Alt and the View menu's letter, the Reports item's
// letter, the report's letter. Each shows on its page, drawn with its content, and stays the current view.
TEST(ReportsScreen, TheReportsAreWalkedByKeyboardFromTheViewMenu)
{
    PL_REQUIRE_WINDOW_MANAGER();
    QTemporaryDir folder;
    PLDocumentController controller;
    PLDocumentWindow* window = openGeneratedPlan(controller, folder, QStringLiteral("Reports"), 120);
    ASSERT_NE(window, nullptr);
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

// A report takes the keyboard when it shows: the menu key and Shift+F10 open its settings, whose periods and
// filter the arrows and Return choose; Escape closes the menu and leaves the keyboard with the report, whose
// pages Page Down moves through.
TEST(ReportsScreen, AReportsSettingsAreChangedByKeyboard)
{
    PL_REQUIRE_WINDOW_MANAGER();
    QTemporaryDir folder;
    PLDocumentController controller;
    PLDocumentWindow* window = openGeneratedPlan(controller, folder, QStringLiteral("Report keys"), 300);
    ASSERT_NE(window, nullptr);
    PLProject* project = window->document()->project();
    ASSERT_TRUE(project->showViewWithTitle(QStringLiteral("Task Status")));
    ASSERT_TRUE(waitForDeferredWork("the report shows"));
    PLContentView* content = window->controller()->currentView();
    ASSERT_NE(content, nullptr);
    auto* view = dynamic_cast<PLReportView*>(content->leftView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(keyStepDone([&] { return view->hasFocus(); })) << "the report has the keyboard";
    auto* config = view->displayConfig();
    ASSERT_NE(config, nullptr);
    const QString report = view->currentReportName();
    // The pointer away from where the menus open: it would choose their items by hovering.
    ASSERT_TRUE(xInput({ QStringLiteral("mousemove"), QStringLiteral("1"), QStringLiteral("1") }));

    const auto settingsOpen = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; };
    // The item current in the menu that has the keyboard.
    const auto currentItem = [] {
        const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->activeAction() ? PLMenuMnemonics::plainText(menu->activeAction()) : QString();
    };
    const auto item = [](const char* key) { return reportString(QLatin1String(key)); };
    struct KeyStep
    {
        const char* key;
        QString current;
    };
    /// Presses the keys one by one, each once the one before has made its item current.
    const auto walk = [&](const std::vector<KeyStep>& steps) {
        for (const KeyStep& step : steps) {
            if (!pressKeysOnDisplay({ QLatin1String(step.key) }))
                return ::testing::AssertionFailure() << "xdotool failed at " << step.key;
            if (!keyStepDone([&] { return currentItem() == step.current; }))
                return ::testing::AssertionFailure() << step.key << " makes " << currentItem().toStdString()
                                                     << " current, not " << step.current.toStdString();
        }
        return ::testing::AssertionSuccess();
    };

    struct KeyCase
    {
        const char* opener;
        std::vector<KeyStep> steps;
        int32_t periodUnit;
    };
    // Down goes to the menu's first item, Periods; Right opens its list on its first item.
    const KeyCase cases[] = {
        { "Menu",
            { { "Down", item("ReportPeriods") }, { "Right", item("ReportPeriodsAutomatic") },
                { "Down", item("ReportPeriodsWeeks") } },
            3 },
        { "shift+F10",
            { { "Down", item("ReportPeriods") }, { "Right", item("ReportPeriodsAutomatic") },
                { "Down", item("ReportPeriodsWeeks") }, { "Down", item("ReportPeriodsMonths") },
                { "Down", item("ReportPeriodsQuarters") } },
            1 },
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.opener);
        ASSERT_TRUE(pressKeysOnDisplay({ QLatin1String(c.opener) }));
        ASSERT_TRUE(keyStepDone(settingsOpen)) << "the key opens the settings";
        ASSERT_TRUE(walk(c.steps));
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
        ASSERT_TRUE(keyStepDone([&] {
            return !QApplication::activePopupWidget() && config->settingsForReport(report).periodUnit == c.periodUnit;
        })) << "Return chooses the periods: "
            << config->settingsForReport(report).periodUnit;
        EXPECT_TRUE(keyStepDone([&] { return view->hasFocus(); })) << "the keyboard stays with the report";
    }

    // 300 tasks take more pages than the window shows: Page Down moves on.
    PLScrollView* scroll = view->enclosingScrollView();
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(view->pageCount(), 1u);
    const int before = scroll->verticalScrollBar()->value();
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Next") }));
    EXPECT_TRUE(keyStepDone([&] { return scroll->verticalScrollBar()->value() > before; }))
        << "Page Down scrolls the pages";

    // The filter: Filter follows Periods, and its list starts with All, then the project's task filters.
    QString firstFilter;
    for (auto it = project->taskFilters().cbegin(); it != project->taskFilters().cend() && firstFilter.isEmpty();
         ++it) {
        if (it.value() && it.value()->filterType() != PLResourceFilterType)
            firstFilter = it.value()->title();
    }
    ASSERT_FALSE(firstFilter.isEmpty()) << "the plan has task filters to choose";
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Menu") }));
    ASSERT_TRUE(keyStepDone(settingsOpen));
    ASSERT_TRUE(walk({ { "Down", item("ReportPeriods") }, { "Down", item("ReportFilter") },
        { "Right", item("ReportFilterAll") }, { "Down", firstFilter } }));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    ASSERT_TRUE(keyStepDone([&] {
        return !QApplication::activePopupWidget() && !config->settingsForReport(report).taskFilter.isEmpty();
    })) << "Return chooses the filter";
    EXPECT_EQ(config->settingsForReport(report).periodUnit, 1) << "the periods stay";
    // Escape closes a menu it opened and nothing changes.
    const PLReportSettings chosen = config->settingsForReport(report);
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("shift+F10") }));
    ASSERT_TRUE(keyStepDone([] { return QApplication::activePopupWidget() != nullptr; }));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Escape") }));
    ASSERT_TRUE(keyStepDone([&] { return !QApplication::activePopupWidget() && view->hasFocus(); }));
    EXPECT_EQ(config->settingsForReport(report), chosen);

    window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
}
