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

// The real window on a (virtual) X server: a file with summaries, a chain and a critical path, switched to
// the network diagram; a box clicked, moved with the arrow keys, a rubber band dragged over boxes and the
// context menu opened.
TEST(NetworkDiagramScreen, BoxesLinksSelectionAndTheContextMenu)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));

    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    window->controller()->onViewEntryClicked(QStringLiteral("PLTaskNetworkDiagram"));
    ASSERT_TRUE(waitForDeferredWork("the network diagram shows"));
    PLContentView* content = window->controller()->currentView();
    ASSERT_NE(content, nullptr);
    auto* view = dynamic_cast<PLNetworkView*>(content->leftView());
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

} // namespace
