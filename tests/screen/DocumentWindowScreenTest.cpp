#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/mpp/MppFixtureWriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The real application's window on a (virtual) X server: a fixture MSPDI file opened through the document
// controller, as from the command line.
TEST(DocumentWindowScreen, AnMSPDIFileOpensIntoAWindowWithItsTitleAndStatusLine)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through scripts/run-screen-tests)";
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));

    PLDocumentController controller;
    controller.applicationDidFinishLaunching({ file });
    ASSERT_TRUE(QTest::qWaitFor([&controller] { return !controller.documents().isEmpty(); }, 20000));
    PLDocument* document = controller.documents().constFirst();
    PLDocumentWindow* window = controller.windowForDocument(document);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    QTest::qWait(500);

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Bridge[*]"));
    EXPECT_TRUE(window->isWindowModified());
    const QString done = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("CalculatingDone"));
    EXPECT_EQ(window->controller()->statusText(), done);

    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const QImage grabbed = screen->grabWindow(window->winId()).toImage();
    const QString saved = saveTestImage(grabbed, QStringLiteral("screen-mspdi-window"));
    EXPECT_FALSE(saved.isEmpty());
    ASSERT_FALSE(grabbed.isNull());
    // The status line holds its text: some pixel of its region differs from the line's background.
    QWidget* line = window->statusLine();
    const QRect region(line->mapTo(window, QPoint(0, 0)), line->size());
    const qreal ratio = grabbed.devicePixelRatio();
    const QRect pixels(region.topLeft() * ratio, region.size() * ratio);
    const QColor background = grabbed.pixelColor(pixels.right() - 2, pixels.center().y());
    EXPECT_TRUE(areaHoldsDrawing(grabbed, pixels, background, 40, QStringLiteral("screen-status-line")));
    // The menu bar is drawn too.
    EXPECT_TRUE(areaHoldsDrawing(grabbed, QRect(0, 0, grabbed.width() / 3, 20 * ratio),
        grabbed.pixelColor(grabbed.width() - 2, 10 * ratio), 40, QStringLiteral("screen-menu-bar")));

    document->updateChangeCount(PLDocumentChangeType::Cleared);
}

// An MPP file written by the fixture writer opens the same way, read on the controller's worker thread.
TEST(DocumentWindowScreen, AnMPPFileOpensIntoAWindow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through scripts/run-screen-tests)";
    using namespace MppFixture;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Harbour.mpp"));
    {
        MppFixtureWriter writer = MppFixtureWriter::projectFile(
            Version::Mpp14, { { 0x2400002, timeStamp(10000, 4800) }, { 0x2400008, utf16(QStringLiteral("Harbour")) } });
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(writer.write());
    }

    PLDocumentController controller;
    controller.applicationDidFinishLaunching({ file });
    ASSERT_TRUE(QTest::qWaitFor([&controller] { return !controller.documents().isEmpty(); }, 20000));
    PLDocument* document = controller.documents().constFirst();
    PLDocumentWindow* window = controller.windowForDocument(document);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    QTest::qWait(500);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Harbour[*]"));
    EXPECT_TRUE(window->isWindowModified());
    document->updateChangeCount(PLDocumentChangeType::Cleared);
}

} // namespace
