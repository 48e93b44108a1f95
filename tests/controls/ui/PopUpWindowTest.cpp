/*
 * Checks how an open pop-up filters the input meant for other widgets: what it swallows, what it
 * lets through to the cell it serves, and what makes it close. PopUpFilterHost builds a cell
 * window and a second window, waits for activation, focuses the control and only then opens the
 * probe. Tests send events through its mouse() helper, where a counter in the target widget tells
 * whether the event arrived, and PopUpWindowProbe records which hooks the pop-up called. Since
 * activation can fail in the constructor, each test first asserts `active`.
 */
#include "controls/ui/PLPopUpWindow.h"
#include "support/Waiting.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

/// A widget that counts the mouse, wheel and key events that reach it (it tracks the mouse, so that moves
/// without a button reach it too).
class PopUpEventCounter : public QWidget
{
public:
    explicit PopUpEventCounter(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setMouseTracking(true);
    }
    int received = 0;

protected:
    // An event stopped by an application-wide filter does not get as far as event(), so the
    // counter separates swallowed from delivered events. Counted events still go on to QWidget and
    // are handled as usual.
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            ++received;
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }
};

/// A pop-up that serves a cell whose text is a rectangle on the screen, takes the Down key and records what the
/// filter asked of it.
class PopUpWindowProbe : public PLPopUpWindow
{
public:
    PopUpWindowProbe() { resize(60, 40); }

    // The cell's state is set before the pop-up is attached and shown, so servesCell() and
    // isPressForCell() already answer for the new cell whenever the base class asks.
    void open(QWidget* control, const QRect& cellTextOnScreen)
    {
        m_serving = true;
        m_cellText = cellTextOnScreen;
        attachToControl(control);
        placeAt({ 20, 20, 20 }, QSizeF(size()));
        showPopUpWindow();
    }
    void close()
    {
        // When beginClosing() refuses, nothing is changed and the probe goes on serving its cell.
        if (!beginClosing())
            return;
        // Serving ends between beginClosing() and endClosing(), so servesCell() is already false
        // while the closing is finished.
        m_serving = false;
        endClosing();
    }

    // Hook names in the order they were called: "key", "outside" or "window". Comparing the whole
    // list also catches a hook called twice.
    QStringList calls;

protected:
    bool servesCell() const override { return m_serving; }
    bool isPressForCell(const QPointF& screenPoint) const override
    {
        // The rectangle is in screen coordinates, fixed when the pop-up opens; it does not follow
        // a cell window that moves later.
        return m_cellText.contains(screenPoint.toPoint());
    }
    // Down is the one key taken, which leaves Up as the counterexample in the shortcut test.
    bool takesKey(int key) const override { return key == Qt::Key_Down; }
    void takeKey(int) override { calls << QStringLiteral("key"); }
    void pressedOutside() override
    {
        // The hook is recorded before closing, so the list keeps the reason even though the pop-up
        // is gone afterwards.
        calls << QStringLiteral("outside");
        close();
    }
    void controlWindowChanged() override
    {
        calls << QStringLiteral("window");
        close();
    }

private:
    bool m_serving = false;
    QRect m_cellText;
};

/// The cell's window with its view (the cell's text is the view's left half), and another window.
struct PopUpFilterHost
{
    PopUpFilterHost()
    {
        cellWindow.setGeometry(100, 300, 300, 120);
        control = new PopUpEventCounter(&cellWindow);
        control->setGeometry(20, 20, 200, 40);
        control->setFocusPolicy(Qt::StrongFocus);
        other.setGeometry(500, 300, 100, 60);
        // The other window is shown first and the cell window after it, so that the cell window is
        // the one to be activated.
        other.show();
        cellWindow.show();
        cellWindow.activateWindow();
        // An ASSERT cannot be used in a constructor, so the result is kept for the test body to
        // check.
        active = QTest::qWaitForWindowActive(&cellWindow, TestWaitBoundMs);
        control->setFocus(Qt::OtherFocusReason);
        popUp.open(control, cellText());
    }

    // The text covers x 0 to 99 of the 200 wide control: the point (50, 20) used by the tests is
    // in the text, (150, 20) is beside it but still in the control.
    QRect cellText() const { return QRect(control->mapToGlobal(QPoint(0, 0)), QSize(100, 40)); }

    /// Sends a mouse event at a point of `widget`; answers whether the widget received it.
    static bool mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, const QPoint& point)
    {
        // The cast is unchecked: `widget` must be a PopUpEventCounter, as `control` and `other`
        // are.
        auto* counter = static_cast<PopUpEventCounter*>(widget);
        const int before = counter->received;
        const QPointF global = widget->mapToGlobal(QPointF(point));
        if (type == QEvent::Wheel) {
            QWheelEvent wheel(QPointF(point), global, {}, QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &wheel);
        } else {
            // Only a press reports its button as held. Moves and releases carry no held buttons,
            // so a drag sent through here is known as one only by the press before it.
            const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
            QMouseEvent event(type, QPointF(point), global, button, buttons, {});
            // sendEvent() returns after filters and widget have run, so the counter can be
            // compared at once.
            QApplication::sendEvent(widget, &event);
        }
        return counter->received > before;
    }

    QWidget cellWindow;
    PopUpEventCounter* control = nullptr;
    PopUpEventCounter other;
    // Declared after the windows and so destroyed before them; the pop-up never outlives the
    // control it is attached to, which cellWindow deletes as its child.
    PopUpWindowProbe popUp;
    bool active = false;
};

TEST(PopUpWindow, MouseEventsOutsideThePopUpAreSwallowedAndLeftOrRightPressesClose)
{
    const struct
    {
        const char* name;
        bool inCellWindow;
        QPoint point;
        QEvent::Type type;
        Qt::MouseButton button;
        // `reaches` and `closes` are separate because an event can be swallowed without closing
        // anything, as the middle press, the moves and the wheel show.
        bool reaches;
        bool closes;
    } cases[] = {
        { "left press in another window", false, { 10, 10 }, QEvent::MouseButtonPress, Qt::LeftButton, false, true },
        { "right press in another window", false, { 10, 10 }, QEvent::MouseButtonPress, Qt::RightButton, false, true },
        { "middle press in another window", false, { 10, 10 }, QEvent::MouseButtonPress, Qt::MiddleButton, false,
            false },
        { "move over another window", false, { 10, 10 }, QEvent::MouseMove, Qt::NoButton, false, false },
        { "wheel over another window", false, { 10, 10 }, QEvent::Wheel, Qt::NoButton, false, false },
        { "left press in the cell's text", true, { 50, 20 }, QEvent::MouseButtonPress, Qt::LeftButton, true, false },
        { "left press beside the cell's text", true, { 150, 20 }, QEvent::MouseButtonPress, Qt::LeftButton, false,
            true },
        { "move over the cell's text", true, { 50, 20 }, QEvent::MouseMove, Qt::NoButton, false, false },
    };
    for (const auto& c : cases) {
        // A new host for every case, since a press that closes the pop-up would leave the next
        // case without one.
        PopUpFilterHost host;
        ASSERT_TRUE(host.active);
        ASSERT_TRUE(host.popUp.isVisible());
        QWidget* target = c.inCellWindow ? static_cast<QWidget*>(host.control) : &host.other;
        EXPECT_EQ(PopUpFilterHost::mouse(target, c.type, c.button, c.point), c.reaches) << c.name;
        EXPECT_EQ(!host.popUp.isVisible(), c.closes) << c.name;
        EXPECT_EQ(host.popUp.calls, c.closes ? QStringList { QStringLiteral("outside") } : QStringList()) << c.name;
    }
}

TEST(PopUpWindow, AClickThatStartsInTheCellsTextReachesItUntilTheRelease)
{
    PopUpFilterHost host;
    ASSERT_TRUE(host.active);
    // x 50 is in the text, so this press starts a click that belongs to the cell. Without it the
    // move and release at x 150 would count as outside.
    EXPECT_TRUE(PopUpFilterHost::mouse(host.control, QEvent::MouseButtonPress, Qt::LeftButton, { 50, 20 }));
    // The drag and the release go to the editor wherever they are.
    EXPECT_TRUE(PopUpFilterHost::mouse(host.control, QEvent::MouseMove, Qt::NoButton, { 150, 20 }));
    // The release itself is still delivered; only events after it are filtered again.
    EXPECT_TRUE(PopUpFilterHost::mouse(host.control, QEvent::MouseButtonRelease, Qt::LeftButton, { 150, 20 }));
    EXPECT_FALSE(PopUpFilterHost::mouse(host.control, QEvent::MouseMove, Qt::NoButton, { 50, 20 }))
        << "after the release the pop-up has the mouse again";
    EXPECT_TRUE(host.popUp.isVisible());
    // Closed, the pop-up lets everything through.
    host.popUp.close();
    // The same press is swallowed while the pop-up is open, as the table above shows.
    EXPECT_TRUE(PopUpFilterHost::mouse(&host.other, QEvent::MouseButtonPress, Qt::LeftButton, { 10, 10 }));
}

TEST(PopUpWindow, ATakenKeyGoesToThePopUpAndNotToAShortcut)
{
    PopUpFilterHost host;
    ASSERT_TRUE(host.active);
    int triggered = 0;
    QAction action(&host.cellWindow);
    // Both keys are shortcuts of the same action, so the different outcome for Down and Up can
    // only come from takesKey().
    action.setShortcuts({ QKeySequence(Qt::Key_Down), QKeySequence(Qt::Key_Up) });
    host.cellWindow.addAction(&action);
    QObject::connect(&action, &QAction::triggered, [&triggered] { ++triggered; });

    QTest::keyClick(host.control, Qt::Key_Down);
    EXPECT_EQ(host.popUp.calls, QStringList { QStringLiteral("key") });
    EXPECT_EQ(triggered, 0);
    // The counter includes key presses, so zero means that Down reached neither the shortcut nor
    // the control.
    EXPECT_EQ(host.control->received, 0) << "the editor never sees a taken key";
    QTest::keyClick(host.control, Qt::Key_Up);
    EXPECT_EQ(triggered, 1) << "a key the pop-up does not take goes its usual way";
    EXPECT_EQ(host.popUp.calls, QStringList { QStringLiteral("key") });
}

TEST(PopUpWindow, AChangeOfTheCellsWindowClosesIt)
{
    PopUpFilterHost host;
    ASSERT_TRUE(host.active);
    host.other.move(host.other.pos() + QPoint(10, 0));
    // The move may cause posted events; they are let through first, so that a late closing would
    // be seen by the next check.
    ASSERT_TRUE(waitForPostedWork("the other window's move"));
    EXPECT_TRUE(host.popUp.isVisible()) << "other windows may move";
    // Hiding is noticed during the call, so the checks need no waiting.
    host.cellWindow.hide();
    EXPECT_FALSE(host.popUp.isVisible());
    EXPECT_EQ(host.popUp.calls, QStringList { QStringLiteral("window") });
}

} // namespace
