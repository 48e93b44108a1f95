#include "ScreenTestSupport.h"
#include "controls/ui/PLAlternateMenu.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLTextFinder.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "styles/PLColor.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "views/network/ui/PLBoxMagnifierWindow.h"
#include "views/network/ui/PLNetworkView.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QRect networkScreenPixels(const QWidget* widget, const QRectF& rect, qreal ratio)
{
    const QRectF global = rect.translated(widget->mapToGlobal(QPoint(0, 0)));
    return QRectF(global.topLeft() * ratio, global.size() * ratio).toRect();
}

/// The diagram of the window's current view, once the window shows it.
PLNetworkView* shownDiagram(PLDocumentWindow* window)
{
    PLContentView* content = window ? window->controller()->currentView() : nullptr;
    return content ? dynamic_cast<PLNetworkView*>(content->leftView()) : nullptr;
}

/// The test file with summaries, a chain and a critical path in a real window, switched to the network
/// diagram; null, with a failure, when no window comes.
PLDocumentWindow* openNetworkDiagram(PLDocumentController& controller, const QTemporaryDir& folder)
{
    PLViewRegistry::registerStandardViews();
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    if (!copyTestData(QStringLiteral("mspdi/scaling.xml"), file)) {
        ADD_FAILURE() << "no test file";
        return nullptr;
    }
    PLDocumentWindow* window = openWindowForFile(controller, file);
    if (!window)
        return nullptr;
    window->controller()->onViewEntryClicked(QStringLiteral("PLTaskNetworkDiagram"));
    if (auto shown = waitForDeferredWork("the network diagram shows"); !shown) {
        ADD_FAILURE() << shown.message();
        return nullptr;
    }
    return window;
}

// The real window on a (virtual) X server: a file with summaries, a chain and a critical path, switched to
// the network diagram; a box clicked, moved with the arrow keys, a rubber band dragged over boxes and the
// context menu opened.
TEST(NetworkDiagramScreen, BoxesLinksSelectionAndTheContextMenu)
{
    PL_REQUIRE_X_SERVER();
    QTemporaryDir folder;
    PLDocumentController controller;
    PLDocumentWindow* window = openNetworkDiagram(controller, folder);
    ASSERT_NE(window, nullptr);
    auto* view = shownDiagram(window);
    ASSERT_NE(view, nullptr);
    const PLNetworkLayout& layout = view->layout();
    ASSERT_GT(layout.rows().numberOfBoxes(), 3);

    // The first box: a click selects it; the arrows move the selection.
    const auto widgetRect = [&](const PLBox* box) {
        const QRectF frame = layout.displayRect(box->frame());
        return QRectF(view->widgetPointFromDocument(frame.topLeft()), frame.size());
    };
    std::vector<const PLBox*> shown;
    for (const auto& box : layout.rows().boxes()) {
        if (layout.isShown(*box) && view->rect().contains(widgetRect(box.get()).toRect()))
            shown.push_back(box.get());
    }
    ASSERT_GE(shown.size(), 3u);
    view->setFocus();
    QTest::mouseClick(view, Qt::LeftButton, {}, widgetRect(shown[0]).center().toPoint());
    EXPECT_TRUE(view->isSelected(shown[0]->task()));
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->selectedTaskIDs().count(), 1u);

    // A rubber band from empty space over the first shown boxes of row 0.
    const QRectF first = widgetRect(shown[0]);
    const QPoint start = (first.topLeft() - QPointF(6, 6)).toPoint();
    const QPoint end = (widgetRect(shown[1]).center()).toPoint();
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, end, view->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    ASSERT_TRUE(waitForDeferredWork("the rubber band follows"));
    QTest::mouseRelease(view, Qt::LeftButton, {}, end);
    EXPECT_GE(view->selectedTaskIDs().count(), 2u);

    ASSERT_TRUE(waitForDeferredWork("the selection is drawn"));
    QImage grabbed = window->screen()->grabWindow(0).toImage();
    const QString name = QStringLiteral("screen-network-diagram");
    EXPECT_FALSE(saveTestImage(grabbed, name).isEmpty());
    const qreal ratio = grabbed.devicePixelRatio();
    auto* config = view->displayConfig();
    ASSERT_NE(config, nullptr);
    const QColor background = config->effectiveBackgroundColor()->color();
    // Each shown box holds its drawing inside its frame.
    int checked = 0;
    for (const PLBox* box : shown) {
        const QRect pixels = networkScreenPixels(view, widgetRect(box).adjusted(3, 3, -3, -3), ratio);
        EXPECT_TRUE(areaHoldsDrawing(grabbed, pixels, background, 30, name));
        ++checked;
    }
    EXPECT_GE(checked, 2);
    // A link between two shown boxes: its last point, one left of the successor's edge.
    const QColor attention = config->attentionColor()->color();
    int links = 0;
    for (const PLNetworkLink& link : layout.links()) {
        if (!layout.isShown(*link.predecessor) || !layout.isShown(*link.successor))
            continue;
        const QRectF successor = widgetRect(link.successor);
        const QRectF area(successor.left() - 6, successor.center().y() - 2, 5, 5);
        if (!view->rect().contains(area.toRect()))
            continue;
        const QRect pixels = networkScreenPixels(view, area, ratio);
        EXPECT_TRUE(areaHoldsDrawing(grabbed, pixels, background, 30, name));
        if (link.critical && config->indicateCriticalTasks()) {
            bool found = false;
            for (int y = pixels.top(); y <= pixels.bottom() && !found; ++y)
                for (int x = pixels.left(); x <= pixels.right() && !found; ++x)
                    found = colorsMatch(grabbed.pixelColor(x, y), attention, 60);
            EXPECT_TRUE(found) << "the critical link in the attention colour";
        }
        ++links;
    }
    EXPECT_GE(links, 1);

    // The context menu over a selected box keeps the selection and shows its items.
    const uint64_t selected = view->selectedTaskIDs().count();
    const QPoint menuPoint = first.center().toPoint();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, menuPoint, view->mapToGlobal(menuPoint));
    QCoreApplication::sendEvent(view, &menuEvent);
    ASSERT_NE(view->contextMenu(), nullptr);
    EXPECT_TRUE(waitForWindowShown(view->contextMenu(), "the context menu shows"));
    EXPECT_EQ(view->selectedTaskIDs().count(), selected);
    const QImage withMenu = window->screen()->grabWindow(0).toImage();
    saveTestImage(withMenu, QStringLiteral("screen-network-diagram-menu"));
    const QRect menuArea = view->contextMenu()->geometry();
    const QRect menuPixels(menuArea.topLeft() * ratio, menuArea.size() * ratio);
    EXPECT_TRUE(areaHoldsDrawing(withMenu, menuPixels.adjusted(4, 4, -4, -4),
        withMenu.pixelColor(menuPixels.topLeft() + QPoint(3, 3)), 40, QStringLiteral("screen-network-diagram-menu")));
    view->contextMenu()->hide();

    // The window's commands reach the diagram: Select All selects every shown box.
    view->setFocus();
    ASSERT_TRUE(waitForDeferredWork("the diagram takes the focus"));
    EXPECT_TRUE(window->controller()->validateCommand(PLCommandId::SelectAll));
    EXPECT_TRUE(window->controller()->performCommand(PLCommandId::SelectAll));
    EXPECT_EQ(view->selectedTaskIDs().count(), uint64_t(layout.rows().numberOfBoxes() - 1));
    EXPECT_TRUE(window->controller()->validateCommand(PLCommandId::Copy));

    // Find from the window (the Edit menu's item, tag 1): the bar opens over the diagram and counts a box's
    // name once.
    view->setFocus();
    ASSERT_TRUE(waitForDeferredWork("the diagram takes the focus again"));
    EXPECT_TRUE(window->controller()->validateCommand(PLCommandId::PerformFindPanelAction, 1));
    EXPECT_TRUE(window->controller()->performCommand(PLCommandId::PerformFindPanelAction, 1));
    ASSERT_NE(view->textFinder(), nullptr);
    EXPECT_TRUE(view->textFinder()->isFindBarVisible());
    const PLTask* named = shown.front()->task();
    ASSERT_NE(named, nullptr);
    view->textFinder()->setSearchString(named->name());
    EXPECT_FALSE(view->textFinder()->matches().empty());
    EXPECT_TRUE(waitForDeferredWork("the found box is drawn"));
    saveTestImage(window->screen()->grabWindow(0).toImage(), QStringLiteral("screen-network-diagram-find"));
}

// The box magnifier follows Ctrl held alone over the diagram that has the keyboard. Ctrl+P is a shortcut, not
// Ctrl alone: the print preview opens without the magnifier; another key, a menu or the keyboard going
// elsewhere closes it.
TEST(NetworkDiagramScreen, TheMagnifierFollowsCtrlAloneAndNoShortcut)
{
    PL_REQUIRE_WINDOW_MANAGER();
    QTemporaryDir folder;
    PLDocumentController controller;
    PLDocumentWindow* window = openNetworkDiagram(controller, folder);
    ASSERT_NE(window, nullptr);
    auto* view = shownDiagram(window);
    ASSERT_NE(view, nullptr);
    // The keyboard magnifier needs the diagram at its natural size or smaller.
    view->displayConfig()->setScaleFactor(1.0);
    ASSERT_TRUE(waitForDeferredWork("the diagram at its natural size"));
    view = shownDiagram(window);
    ASSERT_NE(view, nullptr);
    ASSERT_LE(view->scaleFactor(), 1.0);
    window->activateWindow();
    ASSERT_TRUE(waitForKeyboard(window));

    const PLNetworkLayout& layout = view->layout();
    const PLBox* target = nullptr;
    QPoint centre;
    for (const auto& box : layout.rows().boxes()) {
        const QRectF frame = layout.displayRect(box->frame());
        const QRectF onView(view->widgetPointFromDocument(frame.topLeft()), frame.size());
        if (box->task() && layout.isShown(*box) && view->rect().contains(onView.toRect())) {
            target = box.get();
            centre = onView.center().toPoint();
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(clickOnDisplay(view, centre));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isSelected(target->task()); }, TestWaitBoundMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, TestWaitBoundMs));
    const auto magnifierShown = [] { return PLBoxMagnifierWindow::isPanelVisible(); };

    // Ctrl alone shows it; its release hides it.
    ASSERT_TRUE(xInput({ QStringLiteral("keydown"), QStringLiteral("ctrl") }));
    EXPECT_TRUE(QTest::qWaitFor(magnifierShown, TestWaitBoundMs)) << "Ctrl held alone shows the magnifier";
    ASSERT_TRUE(xInput({ QStringLiteral("keyup"), QStringLiteral("ctrl") }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !magnifierShown(); }, TestWaitBoundMs));

    // Another key with Ctrl held closes it.
    ASSERT_TRUE(xInput({ QStringLiteral("keydown"), QStringLiteral("ctrl") }));
    ASSERT_TRUE(QTest::qWaitFor(magnifierShown, TestWaitBoundMs));
    ASSERT_TRUE(xInput({ QStringLiteral("keydown"), QStringLiteral("shift") }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !magnifierShown(); }, TestWaitBoundMs))
        << "Ctrl+Shift is no longer Ctrl alone";
    ASSERT_TRUE(xInput({ QStringLiteral("keyup"), QStringLiteral("shift") }));
    ASSERT_TRUE(xInput({ QStringLiteral("keyup"), QStringLiteral("ctrl") }));
    ASSERT_TRUE(waitForDeferredWork("the keys' release"));
    EXPECT_FALSE(magnifierShown());

    // Ctrl+P: the preview, and no magnifier over it, nor over the diagram afterwards.
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+p") }));
    ASSERT_TRUE(waitUntil([&] { return window->controller()->isPrintPreviewActive(); }, "the print preview opens"));
    ASSERT_TRUE(waitForDeferredWork("the print preview shows"));
    EXPECT_FALSE(magnifierShown()) << "the shortcut opened the magnifier with the preview";
    saveTestImage(window->screen()->grabWindow(0).toImage(), QStringLiteral("screen-network-ctrl-p"));
    window->controller()->printPreviewOnBtnCancelClicked();
    ASSERT_TRUE(waitUntil([&] { return !window->controller()->isPrintPreviewActive(); }, "the print preview closes"));
    ASSERT_TRUE(waitForDeferredWork("the diagram is back"));
    EXPECT_FALSE(magnifierShown());

    // The keyboard going elsewhere (the menu bar's menu) closes it.
    view = shownDiagram(window);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, TestWaitBoundMs));
    ASSERT_TRUE(xInput({ QStringLiteral("keydown"), QStringLiteral("ctrl") }));
    ASSERT_TRUE(QTest::qWaitFor(magnifierShown, TestWaitBoundMs));
    view->clearFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !magnifierShown(); }, TestWaitBoundMs)) << "the diagram lost the keyboard";
    ASSERT_TRUE(xInput({ QStringLiteral("keyup"), QStringLiteral("ctrl") }));
}

} // namespace
