#pragma once

#include "controls/PLMnemonics.h"
#include "controls/ui/PLProgressHUD.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLGridView.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "support/Waiting.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <xcb/xcb.h>

// The screen tests wait as every test does (support/Waiting.h): for conditions, never for a fixed time. Here
// the conditions include the X server's and the window manager's.

/// How long a screen test waits for anything before it gives up (milliseconds).
inline constexpr int ScreenWaitBoundMs = TestWaitBoundMs;

/// The application's view of the display. A marker sent through the X server tells when every event the server
/// had for the application before it was dispatched; the same asked of the window manager tells when it has
/// handled the application's earlier requests (placing, sizing, stacking); a count of the mouse releases the
/// windows got tells when a click sent from outside arrived.
class ScreenTestDisplay : public QObject, public QAbstractNativeEventFilter
{
public:
    static ScreenTestDisplay& shared()
    {
        static ScreenTestDisplay display;
        return display;
    }

    /// Waits until the events that the X server had for the application reached its windows (input, exposure,
    /// placement by the window manager). True at once without an X server.
    ::testing::AssertionResult sync(const std::string& what)
    {
        xcb_connection_t* connection = this->connection();
        if (!connection)
            return ::testing::AssertionSuccess();
        const quint64 sent = ++m_markersSent;
        xcb_change_property(
            connection, XCB_PROP_MODE_REPLACE, m_marker, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof(sent), &sent);
        xcb_flush(connection);
        // The marker's event comes after every earlier one; the events it followed are dispatched in the same
        // pass, and what they posted runs in the next.
        auto result = waitUntil([this, sent] { return m_markersSeen >= sent; }, what);
        QCoreApplication::sendPostedEvents();
        return result;
    }

    /// Waits until the window manager has handled every request the application made before (a window shown,
    /// moved, resized or raised) and the events it answered with were dispatched. It is asked for the frame of
    /// the marker window, which it answers on that window, after what it was asked before.
    ::testing::AssertionResult syncWindowManager(const std::string& what)
    {
        xcb_connection_t* connection = this->connection();
        if (!connection || qEnvironmentVariableIsEmpty("PLENKO_SCREEN_WINDOW_MANAGER"))
            return sync(what);
        const quint64 before = m_framesSeen;
        xcb_client_message_event_t request {};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = m_marker;
        request.type = m_requestFrameExtents;
        xcb_send_event(connection, 0, rootWindow(connection),
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&request));
        xcb_flush(connection);
        if (auto answered = waitUntil([this, before] { return m_framesSeen > before; }, what + " (the window manager)");
            !answered)
            return answered;
        return sync(what);
    }

    /// The mouse buttons released in the application's windows so far.
    quint64 releases()
    {
        if (!m_watching) {
            qApp->installEventFilter(this);
            m_watching = true;
        }
        return m_releases;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || m_marker == 0)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window == m_marker && change->atom == XCB_ATOM_WM_NAME)
            ++m_markersSeen;
        else if (change->window == m_marker && change->atom == m_frameExtents)
            ++m_framesSeen;
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && event->spontaneous() && watched->isWindowType())
            ++m_releases;
        return false;
    }

private:
    static xcb_window_t rootWindow(xcb_connection_t* connection)
    {
        return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }

    static xcb_atom_t atom(xcb_connection_t* connection, const char* name)
    {
        xcb_intern_atom_reply_t* reply
            = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    /// The application's connection to the X server, with the marker window made; null without an X server.
    xcb_connection_t* connection()
    {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (connection && m_marker == 0) {
            // A window of our own that is never shown: its property changes come back to us in order.
            m_marker = xcb_generate_id(connection);
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_marker, rootWindow(connection), 0, 0, 1, 1, 0,
                XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
            m_requestFrameExtents = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
            m_frameExtents = atom(connection, "_NET_FRAME_EXTENTS");
            qApp->installNativeEventFilter(this);
        }
        return connection;
    }

    xcb_window_t m_marker = 0;
    xcb_atom_t m_requestFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t m_frameExtents = XCB_ATOM_NONE;
    quint64 m_markersSent = 0;
    quint64 m_markersSeen = 0;
    quint64 m_framesSeen = 0;
    quint64 m_releases = 0;
    bool m_watching = false;
};

/// Waits until the events the X server had for the application were dispatched (see ScreenTestDisplay::sync).
inline ::testing::AssertionResult waitForDisplay(const std::string& what = "the X server's events")
{
    return ScreenTestDisplay::shared().sync(what);
}

/// Waits until the window manager has placed, sized and stacked the widget's window as the application last
/// asked, and the application has seen it (see ScreenTestDisplay::syncWindowManager).
inline ::testing::AssertionResult waitForWindowManager(
    const QWidget* widget, const std::string& what = "the window manager places the window")
{
    if (!widget)
        return ::testing::AssertionFailure() << "no window for: " << what;
    return ScreenTestDisplay::shared().syncWindowManager(what);
}

/// Waits until what the application deferred has run (waitForQueuedWork), the X server's events first in
/// every round, so that the paints reach the X server before any later grab of the screen.
inline ::testing::AssertionResult waitForDeferredWork(const std::string& what = "the deferred work")
{
    return waitForQueuedWork(what, [&what] { return waitForDisplay(what); });
}

/// Waits until the widget's window is shown on the display, placed by the window manager and painted.
inline ::testing::AssertionResult waitForWindowShown(QWidget* widget, const std::string& what = "the window shows")
{
    if (!widget)
        return ::testing::AssertionFailure() << "no window for: " << what;
    if (!QTest::qWaitForWindowExposed(widget, ScreenWaitBoundMs))
        return ::testing::AssertionFailure() << "waited " << ScreenWaitBoundMs / 1000 << " s in vain for: " << what;
    if (auto placed = waitForWindowManager(widget, what); !placed)
        return placed;
    return waitForDeferredWork(what);
}

/// Skips a test that needs a real X server when the program runs without one.
#define PL_REQUIRE_X_SERVER()                                                                                          \
    if (QGuiApplication::platformName() != QLatin1String("xcb"))                                                       \
    GTEST_SKIP() << "needs an X server (run through scripts/run-screen-tests)"

/// Waits until a document's window is shown and its opening's deferred work is done: the loading indicator,
/// which goes a moment after the read and raises the active window, is gone.
inline ::testing::AssertionResult waitForOpenedWindow(PLDocumentWindow* window, const std::string& what)
{
    if (auto shown = waitForWindowShown(window, what); !shown)
        return shown;
    if (auto loaded = waitUntil(
            [] { return !PLProgressHUD::sharedProgressHUD().isShown(); }, what + ": the loading indicator goes");
        !loaded)
        return loaded;
    return waitForDeferredWork(what);
}

/// Opens the file through the document controller, as from the command line, and waits until its window is
/// shown and its opening's deferred work is done (waitForOpenedWindow); null, with a failure, when no document
/// or window comes.
inline PLDocumentWindow* openWindowForFile(PLDocumentController& controller, const QString& file)
{
    controller.applicationDidFinishLaunching({ file });
    if (!QTest::qWaitFor([&controller] { return !controller.documents().isEmpty(); }, ScreenWaitBoundMs)) {
        ADD_FAILURE() << "no document for " << file.toStdString();
        return nullptr;
    }
    PLDocumentWindow* window = controller.windowForDocument(controller.documents().constFirst());
    if (auto opened = waitForOpenedWindow(window, "the window of " + file.toStdString()); !opened) {
        ADD_FAILURE() << opened.message();
        return nullptr;
    }
    return window;
}

/// Skips a test of keyboard focus or window activation when the display has no window manager: without one
/// every window takes the focus it asks for, and the test would show nothing that users meet.
#define PL_REQUIRE_WINDOW_MANAGER()                                                                                    \
    PL_REQUIRE_X_SERVER();                                                                                             \
    if (qEnvironmentVariableIsEmpty("PLENKO_SCREEN_WINDOW_MANAGER"))                                                   \
    GTEST_SKIP() << "needs a window manager (scripts/run-screen-tests starts openbox)"

/// Real input through the X server (xdotool, with its arguments): like a user's, it reaches the window that
/// the window manager gave the focus, not the widget a test names. Returns once the application has dispatched
/// it. False, with a failure, when it cannot run.
inline bool xInput(const QStringList& arguments)
{
    const int status = QProcess::execute(QStringLiteral("xdotool"), arguments);
    if (status != 0)
        ADD_FAILURE() << "xdotool " << arguments.join(u' ').toStdString() << " answered " << status;
    // xdotool ends once the X server has taken its input: what the server made of it is then ahead of the marker.
    const auto delivered = waitForDisplay("xdotool " + arguments.join(u' ').toStdString() + " reaches the windows");
    if (!delivered)
        ADD_FAILURE() << delivered.message();
    return status == 0 && delivered;
}

/// Types the text with real key presses.
inline bool typeOnDisplay(const QString& text)
{
    return xInput({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text });
}

/// Presses keys by their X names ("Return", "Escape", "Tab").
inline bool pressKeysOnDisplay(const QStringList& keys)
{
    return xInput(QStringList { QStringLiteral("key") } + keys);
}

/// Clicks (`count` times) with the real pointer at a point of the widget, and waits until the application got
/// every release (a window manager holds a click on a window until it has given that window the focus).
inline bool clickOnDisplay(const QWidget* widget, const QPoint& at, int count = 1)
{
    const QPoint global = widget->mapToGlobal(at);
    const quint64 before = ScreenTestDisplay::shared().releases();
    if (!xInput({ QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
            QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
            QStringLiteral("80"), QStringLiteral("1") }))
        return false;
    const auto clicked = waitUntil([before, count] { return ScreenTestDisplay::shared().releases() >= before + count; },
        "the click reaches the application");
    if (!clicked)
        ADD_FAILURE() << clicked.message();
    return clicked && waitForDisplay("the click's effects");
}

/// Waits until the window manager gave the keyboard to the widget's window.
inline bool waitForKeyboard(const QWidget* widget)
{
    return QTest::qWaitFor(
        [widget] {
            return widget && widget->window()->windowHandle()
                && QGuiApplication::focusWindow() == widget->window()->windowHandle();
        },
        ScreenWaitBoundMs);
}

/// The X key name of an item's mnemonic character ("alt+" is put before it for a menu bar's title); empty when
/// the item has none.
inline QString keyOfMnemonic(const QAction* item)
{
    const QChar key = item ? PLMnemonics::mnemonic(item->text()) : QChar();
    return key.isNull() ? QString() : QString(key);
}

/// The item of the menu that carries the command, or null.
inline QAction* itemOfCommand(const QMenu* menu, PLCommandId command)
{
    for (QAction* item : menu->actions()) {
        if (PLMenuItemInfo::commandId(item) == command)
            return item;
    }
    return nullptr;
}

/// Waits until a key's effect holds, with the tests' generous bound; the assertion names the step.
inline bool keyStepDone(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, TestWaitBoundMs);
}

/// The sheet (grid) of the window's current view, or null.
inline PLGridView* sheetOf(PLDocumentWindow* window)
{
    PLContentView* view = window->controller()->currentView();
    return view ? dynamic_cast<PLGridView*>(view->leftView()) : nullptr;
}
