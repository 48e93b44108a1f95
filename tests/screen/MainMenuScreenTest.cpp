/*
 * Puts the document window and the news window on a real X display and judges them by the screen's
 * pixels as well as by their widgets' state. Each test shows something, waits until it is up and
 * its deferred work has run, grabs the whole screen and looks for drawing at the widget's place in
 * that image; a grab taken too early could hold an unpainted window. The news test serves its own
 * feed from the same event loop as the window, so requests are answered only while a wait lets
 * events run.
 */
#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "platform/PLUserDefaults.h"
#include "printing/ui/PLPrintPreviewViewController.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLNewsFeed.h"
#include "shell/ui/PLNewsWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/TestImages.h"

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace {

// Window id 0 stands for the whole screen, so a popup, a top-level window of its own, is in the
// image too. Without a screen the result is a null image, for which widgetShowsDrawing answers
// false.
QImage grabMainMenuScreen(QWidget* widget, const QString& name)
{
    QScreen* screen = widget->screen();
    if (!screen)
        return {};
    const QImage image = screen->grabWindow(0).toImage();
    saveTestImage(image, name);
    return image;
}

/// Whether the screen's pixels of the widget hold more than one colour (something is drawn there).
bool widgetShowsDrawing(const QImage& screen, const QWidget* widget)
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    const qreal ratio = screen.devicePixelRatio();
    // Widget geometry is in logical points and the image in device pixels: at ratio 2 a 200 by 100
    // widget at (50, 30) covers 400 by 200 pixels from (100, 60). Cutting the area to the image
    // keeps the reads below in range.
    const QRect area = QRectF(QPointF(origin) * ratio, QSizeF(widget->size()) * ratio).toRect() & screen.rect();
    if (area.isEmpty())
        return false;
    const QRgb first = screen.pixel(area.topLeft());
    // QRect's bottom and right still lie inside it, hence <=. Reading every third pixel each way
    // brings a 300 by 300 area down to 10,000 reads at most.
    for (int y = area.top(); y <= area.bottom(); y += 3) {
        for (int x = area.left(); x <= area.right(); x += 3) {
            if (screen.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

// The real window's menu bar: the View menu lists the views with their function keys and the current one
// checked; File ▸ Print… shows the print preview in the window and Done brings the sheet and chart back.
TEST(MainMenuScreen, TheViewMenuAndThePrintPreviewOfTheWindow)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    // Declared before the controller, so it is destroyed after it and the copied file's directory
    // outlives the open document.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);

    QMenu* view = window->viewMenu();
    // popup() returns at once, where exec() would block the test until the menu closed.
    view->popup(window->mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(view->isVisible());
    ASSERT_TRUE(waitForWindowShown(view, "the View menu shows"));
    const QImage withMenu = grabMainMenuScreen(window, QStringLiteral("main-menu-view"));
    EXPECT_TRUE(widgetShowsDrawing(withMenu, view));
    int keyed = 0;
    QAction* current = nullptr;
    for (QAction* item : view->actions()) {
        if (PLMenuItemInfo::commandId(item) != PLCommandId::OnViewEntryClicked)
            continue;
        // Only entries that switch views get this far; those with a shortcut are counted, and the
        // checked one must name the project's current view.
        keyed += item->shortcut().isEmpty() ? 0 : 1;
        if (item->isChecked())
            current = item;
    }
    EXPECT_GE(keyed, 8);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(PLMenuItemInfo::representedObject(current).toString(), window->document()->project()->currentViewName());
    view->close();
    ASSERT_TRUE(waitForDeferredWork("the View menu closes"));

    PLDocumentWindowController* windowController = window->controller();
    // Kept to prove that Done brings back this very widget and not a newly built one.
    QWidget* content = window->centralWidget();
    ASSERT_TRUE(windowController->performCommand(PLCommandId::ShowPrintPreview));
    ASSERT_TRUE(
        waitUntil([windowController] { return windowController->isPrintPreviewActive(); }, "the print preview opens"));
    ASSERT_TRUE(waitForDeferredWork("the print preview is drawn"));
    PLPrintPreviewViewController* preview = windowController->printPreviewSupport().preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(window->centralWidget(), preview);
    const QImage previewShown = grabMainMenuScreen(window, QStringLiteral("main-menu-print-preview"));
    EXPECT_TRUE(widgetShowsDrawing(previewShown, preview));
    preview->buttonDone()->click();
    EXPECT_TRUE(
        waitUntil([windowController] { return !windowController->isPrintPreviewActive(); }, "Done ends the preview"));
    ASSERT_TRUE(waitForDeferredWork("the sheet and chart are drawn again"));
    EXPECT_EQ(window->centralWidget(), content);
    PLContentView* currentView = windowController->currentView();
    ASSERT_NE(currentView, nullptr);
    EXPECT_TRUE(currentView->leftView()->isVisible());
    const QImage back = grabMainMenuScreen(window, QStringLiteral("main-menu-after-preview"));
    EXPECT_TRUE(widgetShowsDrawing(back, currentView->leftView()));
}

// The news window shows the items a local feed serves.
TEST(MainMenuScreen, TheNewsWindowShowsTheItemsOfTheFeed)
{
    PL_REQUIRE_X_SERVER();
    QTcpServer server;
    // No port is given, so the system picks a free one; the feed's URL below takes it from
    // serverPort().
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray body = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel>"
                            "<item><title>Release</title><description>A new release.</description>"
                            "<pubDate>Tue, 10 Jun 2025 16:30:00 +0000</pubDate></item>"
                            "<item><title>Tips</title><description>Some tips.</description>"
                            "<pubDate>Mon, 09 Jun 2025 08:00:00 +0000</pubDate></item></channel></rss>";
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, body] {
        // One newConnection signal can stand for several waiting connections, so the queue is
        // emptied.
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, body] {
                // The request is read but not parsed: whatever path is asked for gets the same
                // feed.
                socket->readAll();
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nConnection: close\r\nContent-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                // Closes only after the pending bytes are written, so the reply is not cut off.
                socket->disconnectFromHost();
            });
        }
    });
    PLUserDefaults& defaults = PLUserDefaults::standardUserDefaults();
    const QVariant savedUrl = defaults.objectForKey(PLNewsFeed::FeedURLKey);
    defaults.setObject(QStringLiteral("http://127.0.0.1:%1/news.rss").arg(server.serverPort()), PLNewsFeed::FeedURLKey);
    {
        PLNewsWindowController news(std::make_unique<PLNewsFeed>());
        news.showWindow();
        ASSERT_TRUE(waitUntil([&news] { return news.feedTable() && news.feedTable()->count() == 2; },
            "the news window lists the feed's two items"));
        ASSERT_TRUE(waitForDeferredWork("the news window is drawn"));
        const QImage shown = grabMainMenuScreen(news.window(), QStringLiteral("news-window"));
        EXPECT_TRUE(widgetShowsDrawing(shown, news.feedTable()));
        EXPECT_TRUE(widgetShowsDrawing(shown, news.webView()));
        EXPECT_TRUE(news.webView()->toPlainText().contains(QStringLiteral("A new release.")));
    }
    // An invalid variant means the key held no value before the test, so it is removed rather than
    // set.
    if (savedUrl.isValid())
        defaults.setObject(savedUrl, PLNewsFeed::FeedURLKey);
    else
        defaults.removeObjectForKey(PLNewsFeed::FeedURLKey);
}

} // namespace
