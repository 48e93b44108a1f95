/*
 * Checks popovers from painting and placement to delegate messages, closing rules, keyboard focus,
 * fades and appearance, along with the shared error and tooltip popovers. PopoverFixture supplies
 * a shown window with a field as anchor, a popover without animation and a delegate that records
 * its messages, so showing and closing can be checked right after the call. Tests that need
 * animation turn it on and wait for the last message or for the window to go. Mouse and key events
 * are sent directly, and some notices, such as the application going inactive, are given by
 * calling the popover's method. The error and tooltip popovers are single shared objects, so their
 * tests have to leave them closed.
 */
#include "controls/PLPopoverGeometry.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLPopover.h"
#include "controls/ui/PLViewAnimation.h"
#include "document/ui/PLDocumentController.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The order in `calls` is what the tests compare. `allowClose` is the answer to
// popoverShouldClose(), and the question is recorded even when the answer is no.
struct RecordingPopoverDelegate : PLPopoverDelegate
{
    QStringList calls;
    bool allowClose = true;
    void popoverWillShow(PLPopover*) override { calls << "willShow"; }
    void popoverDidShow(PLPopover*) override { calls << "didShow"; }
    bool popoverShouldClose(PLPopover*) override
    {
        calls << "shouldClose";
        return allowClose;
    }
    void popoverWillClose(PLPopover*) override { calls << "willClose"; }
    void popoverDidClose(PLPopover*) override { calls << "didClose"; }
    void popoverWillCancel(PLPopover*) override { calls << "willCancel"; }
};

/// A content laid out by its layout and never given a size: a label, a field and a default button.
QWidget* laidOutForm(QLineEdit** field = nullptr, QPushButton** button = nullptr)
{
    // The label, field and button are children of the returned widget, which has no parent itself.
    // The pointers given out through `field` and `button` are therefore valid only as long as the
    // content lives.
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->addWidget(new QLabel(QStringLiteral("Name"), content));
    auto* edit = new QLineEdit(QStringLiteral("Old name"), content);
    layout->addWidget(edit);
    auto* done = new QPushButton(QStringLiteral("Done"), content);
    // The default button is the one that Return presses in the keyboard test.
    done->setDefault(true);
    layout->addWidget(done);
    // Both out parameters are optional; a null pointer means the caller does not need that
    // control.
    if (field)
        *field = edit;
    if (button)
        *button = done;
    return content;
}

// Sends only the press, straight to `widget` whether or not it has the focus. A key the widget
// ignores is passed by Qt to its parents, up to the window.
void sendKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

/// A window with a field in the middle of the screen, and a popover with a 100 x 40 content.
struct PopoverFixture
{
    QWidget window;
    // Owned by `window` as its child; one test deletes it early, which Qt allows because a child
    // removes itself from its parent.
    QLineEdit* field;
    std::unique_ptr<PLPopover> popover;
    RecordingPopoverDelegate delegate;

    PopoverFixture()
    {
        window.setGeometry(200, 200, 400, 300);
        field = new QLineEdit(&window);
        field->setGeometry(50, 50, 120, 24);
        window.show();
        auto* content = new QWidget;
        content->resize(100, 40);
        popover = std::make_unique<PLPopover>(content);
        // Without animation the whole sequence of delegate messages is finished when show or close
        // returns.
        popover->setAnimates(false);
        popover->setDelegate(&delegate);
    }

    // The event goes to `window` whatever lies under the point, so whether a press counts as
    // inside the popover depends on its global position alone.
    void press(const QPoint& globalPos, QEvent::Type type = QEvent::MouseButtonPress)
    {
        // Shared by all fixtures and raised before use: the first event carries 1001 and no two
        // events have the same timestamp.
        static ulong timestamp = 1000;
        QMouseEvent event(type, window.mapFromGlobal(QPointF(globalPos)), QPointF(globalPos), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event.setTimestamp(++timestamp);
        QApplication::sendEvent(&window, &event);
    }
};

TEST(PopoverBackground, TheBodyAndTheArrowArePaintedAndTheOutsideStaysClear)
{
    // A 100 x 40 content below its anchor: the arrow rises from the top side at x 50.
    const QSizeF size = PLPopoverGeometry::backgroundSize({ 100, 40 }, 1);
    // The size includes the frame and the arrow: a 100 x 40 content gives an image 58 high.
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QColor fill(50, 50, 50);
    // The content rectangle is 5 from the left and 5 from the bottom, counted upwards. The anchor
    // point has x 50 and lies above the image, so the arrow points up at x 50.
    PLPopoverBackgroundView::paintBody(painter, size, 1, QRectF(5, 5, 100, 40), QPointF(50, 100), fill);
    painter.end();
    const int h = image.height(); // 58; y-down pixel rows are h - 1 - yUp
    // 25 up is pixel row 58 - 1 - 25 = 32, in the middle of the body.
    EXPECT_TRUE(pixelIs(image, QPoint(50, h - 1 - 25), fill, 8, "popover-body"));
    // 52 up is row 5, above the body: at x 50 the arrow fills it, while at x 20, checked next, the
    // same row has to stay clear.
    EXPECT_TRUE(pixelIs(image, QPoint(50, h - 1 - 52), fill, 8, "popover-body"));
    EXPECT_TRUE(pixelIs(image, QPoint(20, h - 1 - 52), Qt::transparent, 8, "popover-body"));
    // x 2 is left of the body, in the clear margin beside it.
    EXPECT_TRUE(pixelIs(image, QPoint(2, h - 1 - 25), Qt::transparent, 8, "popover-body"));
    saveTestImage(image, QStringLiteral("popover-body"));
}

TEST(Popover, ShowAndCloseTellTheDelegateBeforeReturningWithoutAnimation)
{
    PopoverFixture f;
    // The empty rectangle stands for the whole field, as the placement checked below shows.
    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    EXPECT_EQ(f.delegate.calls, QStringList({ "willShow", "didShow" }));
    ASSERT_TRUE(f.popover->isShown());
    QWidget* window = f.popover->popoverWindow();
    // Below the field: the window's top edge is at the field's bottom, the arrow on its top side.
    const QRect fieldOnScreen(f.field->mapToGlobal(QPoint(0, 0)), f.field->size());
    // QRect::bottom() is the last row inside the rectangle, so the first row below the field is
    // one more.
    EXPECT_EQ(window->geometry().top(), fieldOnScreen.bottom() + 1);
    // The frame adds 7 to the width and 18 to the height of the content: 5 below it and 13 above
    // it on the arrow's side.
    EXPECT_EQ(window->geometry().size(), QSize(107, 58));
    EXPECT_EQ(f.popover->backgroundView()->popoverEdge(), 1);
    // The content sits 16 points under the top (the arrow side) and 5 from the left.
    EXPECT_EQ(f.popover->contentView()->geometry().topLeft(), QPoint(5, 58 - 5 - 40));

    // Cleared so that the next comparison sees the messages of the closing alone.
    f.delegate.calls.clear();
    f.popover->close();
    EXPECT_EQ(f.delegate.calls, QStringList({ "shouldClose", "willClose", "didClose" }));
    EXPECT_FALSE(f.popover->isShown());
    // The window is gone after closing, so `window` must not be used from here on; the content
    // stays and has its size again.
    EXPECT_EQ(f.popover->popoverWindow(), nullptr);
    EXPECT_EQ(f.popover->contentView()->size(), QSize(100, 40));
}

TEST(Popover, ShowingAgainMovesWithoutMessagesAndKeepsTheArrowSide)
{
    PopoverFixture f;
    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    QWidget* window = f.popover->popoverWindow();
    const QRect before = window->geometry();
    f.delegate.calls.clear();
    // Both the rectangle and the edge differ from the first showing. The new rectangle moves the
    // window, but edge 3 is not taken over while the popover is shown.
    f.popover->showRelativeToRect(QRectF(0, 0, 10, 10), f.field, 3);
    EXPECT_TRUE(f.delegate.calls.isEmpty());
    EXPECT_EQ(f.popover->popoverWindow(), window);
    EXPECT_NE(window->geometry(), before);
    EXPECT_EQ(f.popover->backgroundView()->popoverEdge(), 1);
}

TEST(Popover, AViewOutsideAShownWindowIsIgnoredAndAContentSizeSizesOnlyTheWindow)
{
    PopoverFixture f;
    QLineEdit detached;
    // `detached` is in no shown window and the next call passes no view. Both are turned away
    // before willShow, so the delegate hears nothing.
    f.popover->showRelativeToRect(QRectF(), &detached, 1);
    f.popover->showRelativeToRect(QRectF(), nullptr, 1);
    EXPECT_FALSE(f.popover->isShown());
    EXPECT_TRUE(f.delegate.calls.isEmpty());

    f.popover->setContentSize({ 200, 80 });
    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    // The same 7 and 18 as for the default content: 200 + 7 and 80 + 18. The content keeps its own
    // 100 x 40.
    EXPECT_EQ(f.popover->popoverWindow()->size(), QSize(207, 98));
    EXPECT_EQ(f.popover->contentView()->size(), QSize(100, 40));
}

TEST(Popover, ARefusingDelegateKeepsItOpen)
{
    PopoverFixture f;
    f.popover->setBehavior(PLPopover::Transient);
    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    // The refusal is set only after showing, so it affects nothing but the closing.
    f.delegate.allowClose = false;
    f.popover->close();
    EXPECT_TRUE(f.popover->isShown());
    // The monitors have to survive a refused closing, or the popover that stays open would no
    // longer notice presses outside it.
    EXPECT_TRUE(f.popover->hasEventMonitors());
    f.delegate.allowClose = true;
    f.popover->close();
    EXPECT_FALSE(f.popover->isShown());
    EXPECT_FALSE(f.popover->hasEventMonitors());
}

TEST(Popover, TransientClosesOnAPressOutsideAndWhenTheApplicationGoesInactive)
{
    PopoverFixture f;
    f.popover->setBehavior(PLPopover::Transient);
    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    // Kept as a plain rectangle because the window goes when the popover closes. It is used again
    // further down, where the same anchor gives the same place.
    const QRect popoverFrame = f.popover->popoverWindow()->frameGeometry();
    f.press(popoverFrame.center());
    EXPECT_TRUE(f.popover->isShown()) << "a press inside the popover keeps it";
    // 30 left of the frame and 200 under its top, while the popover is only 58 high.
    f.press(popoverFrame.topLeft() + QPoint(-30, 200));
    EXPECT_FALSE(f.popover->isShown());

    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    // Called directly, so the test does not depend on the platform really deactivating the
    // application.
    f.popover->appResignedActive();
    EXPECT_FALSE(f.popover->isShown());

    // Application-defined popovers ignore both.
    f.popover->setBehavior(PLPopover::ApplicationDefined);
    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    f.press(popoverFrame.topLeft() + QPoint(-30, 200));
    f.popover->appResignedActive();
    EXPECT_TRUE(f.popover->isShown());
}

TEST(Popover, SemiTransientLetsTheFirstReleaseAfterTheParentResignedPass)
{
    PopoverFixture f;
    f.window.activateWindow();
    if (!QTest::qWaitForWindowActive(&f.window, TestWaitBoundMs))
        GTEST_SKIP() << "the platform does not activate windows";
    f.popover->setBehavior(PLPopover::SemiTransient);
    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    // The popover hangs under the field in the upper left part of the 400 x 300 window, so (350,
    // 250) is clear of it.
    const QPoint insideParentOutsidePopover = f.window.mapToGlobal(QPoint(350, 250));
    f.popover->parentWindowDidResignKey();
    // This release uses up the mark set by parentWindowDidResignKey(): the popover stays and the
    // mark is gone, so the next release outside closes it.
    f.press(insideParentOutsidePopover, QEvent::MouseButtonRelease);
    EXPECT_TRUE(f.popover->isShown());
    EXPECT_FALSE(f.popover->parentWindowResignedKey());
    f.press(insideParentOutsidePopover, QEvent::MouseButtonPress);
    EXPECT_TRUE(f.popover->isShown()) << "semi-transient popovers look at releases";
    f.press(insideParentOutsidePopover, QEvent::MouseButtonRelease);
    EXPECT_FALSE(f.popover->isShown());
}

TEST(Popover, SemiTransientWithTheKeyboardClosesOnAReleaseInItsParentWindow)
{
    PopoverFixture f;
    f.window.activateWindow();
    if (!QTest::qWaitForWindowActive(&f.window, TestWaitBoundMs))
        GTEST_SKIP() << "the platform does not activate windows";
    // A form that holds the keyboard: its own window is active, not the parent it belongs to.
    PLNonVibrantPopover form(laidOutForm());
    form.setAnimates(false);
    form.setBehavior(PLPopover::SemiTransient);
    form.showRelativeToRect(QRectF(), f.field, 1);
    QWidget* window = form.popoverWindow();
    // The parent window loses the keyboard during this wait, which is the change that must not be
    // taken for a resign.
    ASSERT_TRUE(QTest::qWaitFor(
        [window] { return QGuiApplication::focusWindow() == window->windowHandle(); }, TestWaitBoundMs));
    // If the mark were set, the release into the parent window at the end would be let pass and
    // the form would stay open.
    EXPECT_FALSE(form.parentWindowResignedKey()) << "the popover taking the keyboard is no resign";
    f.press(window->frameGeometry().center(), QEvent::MouseButtonRelease);
    EXPECT_TRUE(form.isShown()) << "a click into the form keeps it";
    f.press(f.window.mapToGlobal(QPoint(350, 250)), QEvent::MouseButtonRelease);
    EXPECT_FALSE(form.isShown());
}

TEST(Popover, ItClosesWhenThePositioningViewGoes)
{
    PopoverFixture f;
    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    // The delegate would refuse, but a popover whose anchor is being destroyed closes all the
    // same.
    f.delegate.allowClose = false;
    delete f.field;
    EXPECT_FALSE(f.popover->isShown());
    EXPECT_EQ(f.popover->positioningView(), nullptr);
    EXPECT_TRUE(f.delegate.calls.endsWith("didClose"));
    ASSERT_NE(f.popover->contentView(), nullptr);
    // The content is detached from the closed window, so it is not destroyed along with it and can
    // be shown again.
    EXPECT_EQ(f.popover->contentView()->parent(), nullptr);
}

TEST(Popover, AContentNeverSizedIsLaidOutInsideItsWindowAtEveryShowing)
{
    // A content that only its layout sizes must not come back at the size of a widget never shown: the
    // second showing was an empty panel with the controls somewhere outside the window.
    PopoverFixture f;
    // The explicit size equals the size hint, so both rounds have to end with the same window and
    // content size.
    for (const bool withContentSize : { true, false }) {
        QWidget* content = laidOutForm();
        PLNonVibrantPopover popover(content);
        popover.setAnimates(false);
        if (withContentSize)
            popover.setContentSize(content->sizeHint());
        const QSize window = PLPopoverGeometry::backgroundSize(content->sizeHint(), 1).toSize();
        // The second showing is the one that matters: by then the content has been taken out of a
        // window and its size put back.
        for (int showing = 1; showing <= 2; ++showing) {
            popover.showRelativeToRect(QRectF(), f.field, 1);
            ASSERT_TRUE(popover.isShown());
            // The content's rectangle in the window's coordinates. popoverWindow() is asked again
            // at every showing, since closing drops the window.
            const QRect inWindow(content->mapTo(popover.popoverWindow(), QPoint(0, 0)), content->size());
            EXPECT_EQ(content->size(), content->sizeHint()) << withContentSize << " showing " << showing;
            EXPECT_EQ(popover.popoverWindow()->size(), window) << withContentSize << " showing " << showing;
            EXPECT_TRUE(popover.popoverWindow()->rect().contains(inWindow)) << withContentSize << showing;
            popover.close();
        }
    }
    // A content with a size of its own gets it back.
    EXPECT_EQ(f.popover->contentView()->size(), QSize(100, 40));
    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    // A size changed while shown does not last: closing puts back the 100 x 40 from before the
    // showing.
    f.popover->contentView()->resize(60, 20);
    f.popover->close();
    EXPECT_EQ(f.popover->contentView()->size(), QSize(100, 40));
}

TEST(Popover, APopoverWithControlsTakesTheKeyboardAndGivesItBackAndOneThatInformsLeavesIt)
{
    PopoverFixture f;
    f.window.activateWindow();
    if (!QTest::qWaitForWindowActive(&f.window, TestWaitBoundMs))
        GTEST_SKIP() << "the platform does not activate windows";
    // The field has to hold the focus before any popover opens; otherwise the check at the end,
    // that it gets the focus back, would mean nothing.
    f.field->setFocus();

    // Only a label: the window refuses the focus and the field keeps the keyboard.
    auto* note = new QLabel(QStringLiteral("Information"));
    PLPopover information(note);
    information.setAnimates(false);
    // Whether the keyboard is taken follows from the content and is known before the first
    // showing.
    EXPECT_FALSE(information.takesKeyboardFocus());
    information.showRelativeToRect(QRectF(), f.field, 1);
    EXPECT_TRUE(information.popoverWindow()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(information.popoverWindow()->testAttribute(Qt::WA_ShowWithoutActivating));
    information.close();
    // The offscreen platform activates every window it shows: the parent window is made active again here.
    f.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window, TestWaitBoundMs));
    f.field->setFocus();

    // A field: the popover's window becomes active with the field focused and its text selected, so that
    // typing replaces it.
    QLineEdit* name = nullptr;
    PLNonVibrantPopover form(laidOutForm(&name));
    form.setAnimates(false);
    EXPECT_TRUE(form.takesKeyboardFocus());
    form.showRelativeToRect(QRectF(), f.field, 1);
    QWidget* window = form.popoverWindow();
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    ASSERT_TRUE(QTest::qWaitFor(
        [window] { return QGuiApplication::focusWindow() == window->windowHandle(); }, TestWaitBoundMs));
    // The focus goes to the field and not to the default button beside it.
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(name->selectedText(), QStringLiteral("Old name"));
    form.close();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f.window, TestWaitBoundMs))
        << "the keyboard goes back to the parent window";
    // The window being active is not enough: the widget that had the focus before has to have it
    // again.
    EXPECT_EQ(QApplication::focusWidget(), f.field);

    // A disabled field is no control for the keyboard; the error bubble, the tooltip and the date field's
    // calendar leave the keyboard in the field they serve.
    auto* disabled = new QLineEdit;
    disabled->setEnabled(false);
    EXPECT_FALSE(PLPopover(disabled).takesKeyboardFocus());
    EXPECT_FALSE(PLErrorPopover::sharedPopover()->takesKeyboardFocus());
    EXPECT_FALSE(PLTooltipPopover::sharedPopover()->takesKeyboardFocus());
    EXPECT_FALSE(PLDatePicker::sharedPopover()->takesKeyboardFocus());
}

TEST(Popover, ReturnPressesTheDefaultButtonAndEscapeCancelsANonVibrantPopover)
{
    PopoverFixture f;
    QLineEdit* name = nullptr;
    QPushButton* done = nullptr;
    PLNonVibrantPopover form(laidOutForm(&name, &done));
    form.setAnimates(false);
    // The form and f.popover report to the same delegate, which is why the list is cleared before
    // each part.
    form.setDelegate(&f.delegate);
    int clicks = 0;
    QObject::connect(done, &QPushButton::clicked, [&clicks] { ++clicks; });
    form.showRelativeToRect(QRectF(), f.field, 1);
    // The field lets Return and Escape pass on to the popover's window.
    sendKey(name, Qt::Key_Return);
    // Return presses the button and does nothing more here: the form is still open for the Escape
    // that follows.
    EXPECT_EQ(clicks, 1);
    f.delegate.calls.clear();
    sendKey(name, Qt::Key_Escape);
    // Cancelling is announced first and then runs the ordinary closing, so the delegate is still
    // asked and could refuse.
    EXPECT_EQ(f.delegate.calls, QStringList({ "willCancel", "shouldClose", "willClose", "didClose" }));
    EXPECT_FALSE(form.isShown());

    // The plain popover has no cancel operation: Escape leaves it open.
    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    f.delegate.calls.clear();
    // This popover's content has no field, so the key is sent to its window directly.
    sendKey(f.popover->popoverWindow(), Qt::Key_Escape);
    EXPECT_TRUE(f.popover->isShown());
    EXPECT_TRUE(f.delegate.calls.isEmpty());
}

TEST(Popover, AnimatedShowingFadesInThroughAnAnimationGroup)
{
    PopoverFixture f;
    f.popover->setAnimates(true);
    f.popover->setFadeDuration(0.05);
    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    // willShow is sent within the call, while didShow has to wait for the end of the fade; the
    // size of 2 awaited next is these two messages.
    EXPECT_EQ(f.delegate.calls, QStringList({ "willShow" }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.delegate.calls.size() == 2; }, TestWaitBoundMs));
    f.popover->close();
    EXPECT_TRUE(f.popover->isShown()) << "shown while it fades out";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.popover->isShown(); }, TestWaitBoundMs));
    EXPECT_EQ(f.delegate.calls.last(), "didClose");
}

TEST(Popover, AClosingDuringTheFadeInEndsAndAShowingDuringTheFadeOutStays)
{
    // The fade-in's group, left running, started its fade again, which stopped the fade-out: the popover
    // stayed on screen for good.
    PopoverFixture f;
    f.popover->setAnimates(true);
    // Long enough that the pauses of about 30 ms below end in the middle of a fade.
    f.popover->setFadeDuration(0.2);
    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    ASSERT_TRUE(waitForTimersDueWithin(30, "a moment of the fade-in"));
    // This closing interrupts the fade-in. The wait that follows fails if the two fades keep each
    // other from ending.
    f.popover->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.popover->isShown(); }, TestWaitBoundMs));
    EXPECT_EQ(f.delegate.calls.last(), "didClose");

    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    // The list is not cleared, so its last entry is the earlier didClose until this showing is
    // complete.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.delegate.calls.last() == "didShow"; }, TestWaitBoundMs));
    f.popover->close();
    ASSERT_TRUE(waitForTimersDueWithin(30, "a moment of the fade-out"));
    // Shown again while the fade-out still runs, so the showing has to stop that fade and raise
    // the opacity from wherever it is.
    f.popover->showRelativeToRect(QRectF(), f.field, 1);
    EXPECT_TRUE(waitUntil([&] { return f.popover->isShown() && f.popover->popoverWindow()->windowOpacity() == 1.0; },
        "the showing fades in whole"));
    // 400 ms is longer than a whole fade of 0.2 seconds: a fade-out left running would have closed
    // the window or lowered its opacity by now.
    ASSERT_TRUE(waitForTimersDueWithin(400, "the rest of the fade-out it stopped"));
    EXPECT_TRUE(f.popover->isShown());
    EXPECT_EQ(f.popover->popoverWindow()->windowOpacity(), 1.0);
}

TEST(ViewAnimation, TheCountIsRaisedWhileAGroupRuns)
{
    EXPECT_FALSE(PLViewAnimation::isInAnimationContext());
    bool inside = false;
    bool completed = false;
    // The group's function runs inside the call, so `inside` holds its answer as soon as animate()
    // returns.
    PLViewAnimation::animate(
        [&](PLAnimationContext&) { inside = PLViewAnimation::isInAnimationContext(); }, [&] { completed = true; });
    EXPECT_TRUE(inside);
    EXPECT_TRUE(completed) << "a group without animations completes at once";
    EXPECT_FALSE(PLViewAnimation::isInAnimationContext());
}

// ---- error and tooltip popovers ----

TEST(ErrorPopover, DisplaySizesFollowTheTextWithinTheWidthLimit)
{
    const QFont font = QApplication::font();
    // An empty text gives the smallest bubble. "Hi" below has the same width of 70, so that width
    // is a lower bound and not measured from the text.
    EXPECT_EQ(PLMessageDisplayView::sizeForText(QString(), font, 200), QSize(70, 23));
    const QSize shortText = PLMessageDisplayView::sizeForText("Hi", font, 200);
    EXPECT_EQ(shortText.width(), 70);
    const QString longText = QString("The value is not a valid duration. ").repeated(4);
    const QSize wrapped = PLMessageDisplayView::sizeForText(longText, font, 200);
    // The limit applies to the text and the bubble may be 10 wider: 200 gives at most 210, and 220
    // below at most 230.
    EXPECT_LE(wrapped.width(), 210);
    EXPECT_GT(wrapped.height(), shortText.height());
    EXPECT_LE(PLMessageDisplayView::sizeForText(longText, font, 220).width(), 230);
}

// The shared popover outlives each test, so the destructor closes it. That happens before the base
// fixture's window is destroyed, and without animation it is finished at once.
struct ErrorPopoverFixture : PopoverFixture
{
    PLErrorPopover* shared = PLErrorPopover::sharedPopover();
    ErrorPopoverFixture() { shared->setAnimates(false); }
    ~ErrorPopoverFixture() { shared->closePopover(); }
};

TEST(ErrorPopover, ShowsBelowTheFieldMovesToASecondErrorAndClosesAfterFiveSeconds)
{
    ErrorPopoverFixture f;
    // The rectangle is in the coordinates of the view passed with it: the field's geometry belongs
    // with the window, its parent.
    PLErrorPopover::showRelativeToRect(f.field->geometry(), &f.window, "Not a number");
    ASSERT_TRUE(f.shared->isShown());
    EXPECT_EQ(f.shared->errorView()->errorString(), "Not a number");
    QImage bubble(f.shared->popoverWindow()->size(), QImage::Format_ARGB32_Premultiplied);
    // Filled first, because the window does not paint its clear parts and an unfilled image holds
    // arbitrary pixels.
    bubble.fill(Qt::white);
    f.shared->popoverWindow()->render(&bubble);
    saveTestImage(bubble, QStringLiteral("error-popover"));
    EXPECT_TRUE(pixelIs(bubble, QPoint(7, bubble.height() - 15), QColor(60, 60, 60), 12, "error-popover"));
    EXPECT_EQ(f.shared->backgroundView()->popoverEdge(), 1);
    const QRect first = f.shared->popoverWindow()->geometry();
    // A y equal to the field's height is the first row below it, the same place as for the plain
    // popover.
    EXPECT_EQ(first.top(), f.field->mapToGlobal(QPoint(0, f.field->height())).y());
    EXPECT_TRUE(f.shared->closeTimer().isActive());
    EXPECT_EQ(f.shared->closeTimer().interval(), 5000);

    // Lets the timer run down a little, from 5000 to about 4700, so that a restart shows as a
    // larger remaining time.
    ASSERT_TRUE(waitForTimersDueWithin(300, "some of the five seconds"));
    const int remainingBefore = f.shared->closeTimer().remainingTime();
    PLErrorPopover::showRelativeToRect(QRectF(200, 150, 100, 20), &f.window, "Out of range");
    EXPECT_EQ(f.shared->errorView()->errorString(), "Out of range");
    EXPECT_NE(f.shared->popoverWindow()->geometry().topLeft(), first.topLeft());
    EXPECT_GT(f.shared->closeTimer().remainingTime(), remainingBefore) << "the second error restarts the five seconds";

    f.shared->closeTimer().setInterval(1); // the timer's own path, without waiting five seconds
    f.shared->closeTimer().start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.shared->isShown(); }, TestWaitBoundMs));
    // The timer belongs to the shared popover, so the interval has to be put back for whichever
    // test uses it next.
    f.shared->closeTimer().setInterval(5000);
}

TEST(ErrorPopover, ClosingStopsTheTimer)
{
    ErrorPopoverFixture f;
    PLErrorPopover::showRelativeToRect(QRectF(), f.field, "Bad");
    f.shared->closePopover();
    EXPECT_FALSE(f.shared->isShown());
    // A timer left running could close an error shown later before its own five seconds are over.
    EXPECT_FALSE(f.shared->closeTimer().isActive());
}

TEST(TooltipPopover, ShowsAfterRestHidesAfterTenSecondsAndClearsOnEmptyText)
{
    PopoverFixture f;
    PLTooltipPopover* tooltip = PLTooltipPopover::sharedPopover();
    tooltip->setAnimates(false);
    // While nothing is shown, a text only starts the one-second rest period; the popover appears
    // when that timer fires.
    tooltip->setCurrentTooltipString("Week 12", { 10, 10 }, QRectF(10, 10, 4, 4), f.field);
    EXPECT_FALSE(tooltip->isShown());
    EXPECT_TRUE(tooltip->displayTimer().isActive());
    EXPECT_EQ(tooltip->displayTimer().interval(), 1000);

    // Calls the timer's handler directly instead of resting for a second. It stops the display
    // timer and starts the one that hides.
    tooltip->onDisplayTooltip();
    EXPECT_TRUE(tooltip->isShown());
    EXPECT_FALSE(tooltip->displayTimer().isActive());
    EXPECT_TRUE(tooltip->hideTimer().isActive());
    EXPECT_EQ(tooltip->hideTimer().interval(), 10000);

    // A new text while shown moves it at once and restarts the hide period.
    const QRect before = tooltip->popoverWindow()->geometry();
    // No second rest period while a tooltip is shown: text and place change within the call and
    // the display timer stays off.
    tooltip->setCurrentTooltipString("Week 13", { 60, 10 }, QRectF(60, 10, 4, 4), f.field);
    EXPECT_EQ(tooltip->tooltipView()->tooltipString(), "Week 13");
    EXPECT_NE(tooltip->popoverWindow()->geometry(), before);
    EXPECT_FALSE(tooltip->displayTimer().isActive());

    tooltip->onHideTooltip();
    EXPECT_FALSE(tooltip->isShown());

    // Starts a new rest period, so that the empty text in the next call has something to cancel.
    tooltip->setCurrentTooltipString("Week 14", { 60, 10 }, QRectF(60, 10, 4, 4), f.field);
    tooltip->setCurrentTooltipString(QString(), {}, {}, nullptr);
    EXPECT_FALSE(tooltip->displayTimer().isActive());
    // The shared tooltip has let go of the view, which matters because the field is destroyed at
    // the end of this test.
    EXPECT_EQ(tooltip->currentDisplayView(), nullptr);
    EXPECT_EQ(tooltip->currentDisplayRect(), QRectF());
}

} // namespace

namespace {

TEST(NonVibrantPopover, TakesTheAnchorWindowsLookAndFollowsAppearanceChanges)
{
    PopoverFixture f;
    QPalette dark = f.window.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    // Only the anchor's window is dark, so the dark look below must come from that window and not
    // from the application's palette.
    f.window.setPalette(dark);
    auto* content = new QWidget;
    content->resize(80, 30);
    PLNonVibrantPopover popover(content);
    popover.setAnimates(false);
    popover.showRelativeToRect(QRectF(), f.field, 1);
    ASSERT_TRUE(popover.isShown());
    // Here 1 is the dark look and 0, expected after the change below, the light one.
    EXPECT_EQ(popover.popoverAppearance(), 1);
    EXPECT_EQ(popover.backgroundView()->fillColor(), QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.95f));

    // The application's appearance changes to light: the shown popover follows.
    const QPalette saved = QApplication::palette();
    QPalette light = saved;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    QApplication::setPalette(light);
    // The window keeps its dark colour, since a colour set on a widget wins over the application's
    // palette. The light look expected next therefore comes from the application, and it is in
    // place as soon as post() returns.
    PLNotificationCenter::defaultCenter().post(PLAppearanceDidChange);
    EXPECT_EQ(popover.popoverAppearance(), 0);
    EXPECT_EQ(popover.backgroundView()->popoverAppearance(), 0);
    // The checks above are EXPECTs, which go on after a failure, so this line is reached in either
    // case.
    QApplication::setPalette(saved);
}

} // namespace
