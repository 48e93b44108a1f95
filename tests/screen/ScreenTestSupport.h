#pragma once

#include "document/ui/PLDocumentController.h"
#include "shell/ui/PLDocumentWindow.h"

#include <QGuiApplication>
#include <QTest>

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
