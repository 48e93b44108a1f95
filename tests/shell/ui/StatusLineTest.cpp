#include "controls/ui/PLMiniToolbarView.h"
#include "controls/ui/PLSpinningProgressIndicator.h"
#include "shell/ui/DocumentWindowTestSupport.h"
#include "shell/ui/PLContentContainerViewController.h"
#include "support/Waiting.h"

#include <QElapsedTimer>
#include <QLabel>

#include <thread>

namespace {

// A stopped indicator fades out for a moment: what counts is whether it is still meant to spin.
bool spinning(PLMiniToolbarView* footer)
{
    return footer->progressIndicator()->isAnimating() && !footer->progressIndicator()->isFadingOut();
}

TEST_F(DocumentWindowTest, EachKindOfStatusShowsInTheFooterOfTheSheet)
{
    openWindow();
    PLMiniToolbarView* footer = currentView()->statusFooter();
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer, currentView()->leftViewController()->footerView());
    struct Case
    {
        PLStatusKind kind;
        bool spinning;
    };
    const Case cases[] = {
        { PLStatusKind::Working, true },
        { PLStatusKind::Done, false },
        { PLStatusKind::Warning, false },
        { PLStatusKind::CalculationDisabled, false },
    };
    for (const Case& c : cases) {
        const QString text = QStringLiteral("status %1").arg(int(c.kind));
        controller()->setCurrentStatus(text, c.kind);
        EXPECT_EQ(footer->statusLabel()->text(), text);
        EXPECT_EQ(spinning(footer), c.spinning) << int(c.kind);
        EXPECT_EQ(controller()->statusKind(), c.kind);
    }
}

TEST_F(DocumentWindowTest, ADoneStatusAfterAWorkingOneStopsTheSpinnerAndGoesAfterOneAndAHalfSeconds)
{
    openWindow();
    PLMiniToolbarView* footer = currentView()->statusFooter();
    controller()->setCurrentStatus(QStringLiteral("Calculating"), PLStatusKind::Working);
    // A working status stays until the next one: past the moment a done one would go.
    ASSERT_TRUE(waitForTimersDueWithin(footer->statusHideDelayMs + 200, "the moment a done status would go"));
    EXPECT_EQ(footer->statusLabel()->text(), QStringLiteral("Calculating"));
    EXPECT_TRUE(spinning(footer));

    controller()->setCurrentStatus(QStringLiteral("Done"), PLStatusKind::Done);
    QElapsedTimer shown;
    shown.start();
    EXPECT_FALSE(spinning(footer));
    EXPECT_EQ(footer->statusLabel()->text(), QStringLiteral("Done"));
    // It goes after one and a half seconds, not before (a busy machine only makes it later).
    EXPECT_EQ(footer->statusHideDelayMs, 1500);
    EXPECT_TRUE(waitUntil([footer] { return footer->statusLabel()->text().isEmpty(); }, "the done status goes"));
    EXPECT_GE(shown.elapsed(), footer->statusHideDelayMs - 10);
}

TEST_F(DocumentWindowTest, AStatusFromAWorkerIsPostedWithoutWaitingForTheMainThread)
{
    openWindow();
    PLMiniToolbarView* footer = currentView()->statusFooter();
    // The main thread joins the worker without running its event loop: a caller that waited for the main
    // thread would never return.
    std::thread worker([this] { controller()->setCurrentStatus(QStringLiteral("Reading"), PLStatusKind::Working); });
    worker.join();
    EXPECT_NE(footer->statusLabel()->text(), QStringLiteral("Reading"));
    ASSERT_TRUE(QTest::qWaitFor(
        [footer] { return footer->statusLabel()->text() == QStringLiteral("Reading"); }, TestWaitBoundMs));
    EXPECT_TRUE(spinning(footer));
}

TEST_F(DocumentWindowTest, AStatusWhileTheViewHasNoFooterIsDropped)
{
    // Without a registered sheet the task-sheet view has no client view and so no footer. The standard
    // views are registered first, or the first view built would register the real sheet again.
    PLViewRegistry::registerStandardViews();
    PLViewRegistry::registerClientView(SheetClass, {});
    openWindow();
    controller()->showView(3);
    ASSERT_EQ(currentView()->leftView(), nullptr);
    EXPECT_EQ(currentView()->statusFooter(), nullptr);
    controller()->setCurrentStatus(QStringLiteral("Saving"), PLStatusKind::Working);
    EXPECT_EQ(controller()->statusText(), QStringLiteral("Saving"));
}

} // namespace
