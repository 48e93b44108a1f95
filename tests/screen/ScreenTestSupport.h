#pragma once

#include "document/ui/PLDocumentController.h"
#include "shell/ui/PLDocumentWindow.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

/// Skips a test that needs a real X server when the program runs without one.
#define PL_REQUIRE_X_SERVER()                                                                                          \
    if (QGuiApplication::platformName() != QLatin1String("xcb"))                                                       \
    GTEST_SKIP() << "needs an X server (run through scripts/run-screen-tests)"

/// Opens the file through the document controller, as from the command line, and waits until its window is
/// shown; null, with a failure, when no document or window comes.
inline PLDocumentWindow* openWindowForFile(PLDocumentController& controller, const QString& file)
{
    controller.applicationDidFinishLaunching({ file });
    if (!QTest::qWaitFor([&controller] { return !controller.documents().isEmpty(); }, 20000)) {
        ADD_FAILURE() << "no document for " << file.toStdString();
        return nullptr;
    }
    PLDocumentWindow* window = controller.windowForDocument(controller.documents().constFirst());
    if (!window || !QTest::qWaitForWindowExposed(window, 5000)) {
        ADD_FAILURE() << "no window shown for " << file.toStdString();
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
/// the window manager gave the focus, not the widget a test names. False, with a failure, when it cannot run.
inline bool xInput(const QStringList& arguments)
{
    const int status = QProcess::execute(QStringLiteral("xdotool"), arguments);
    if (status != 0)
        ADD_FAILURE() << "xdotool " << arguments.join(u' ').toStdString() << " answered " << status;
    QTest::qWait(150);
    return status == 0;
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

/// Clicks (`count` times) with the real pointer at a point of the widget.
inline bool clickOnDisplay(const QWidget* widget, const QPoint& at, int count = 1)
{
    const QPoint global = widget->mapToGlobal(at);
    return xInput({ QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
        QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
        QStringLiteral("80"), QStringLiteral("1") });
}

/// Waits until the window manager gave the keyboard to the widget's window.
inline bool waitForKeyboard(const QWidget* widget)
{
    return QTest::qWaitFor(
        [widget] {
            return widget && widget->window()->windowHandle()
                && QGuiApplication::focusWindow() == widget->window()->windowHandle();
        },
        5000);
}
