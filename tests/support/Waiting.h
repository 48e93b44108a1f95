#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// Waiting in the tests of windows, timers and threads: every wait is for a condition (the work done, the
// window shown), never for a fixed time, so that a busy machine only makes the tests slower. The bound is
// generous: it only ends a wait that will never come, with the step's message.

/// How long a test waits for anything before it gives up (milliseconds).
inline constexpr int TestWaitBoundMs = 30000;

/// The longest delay of the application's own short timers (a render after a settings change, the loading
/// indicator's end, a command run once a menu has closed) that waitForQueuedWork covers.
inline constexpr int ShortTimersMs = 500;

/// Waits until the condition holds, processing events; a failure that names the step when it never does.
inline ::testing::AssertionResult waitUntil(
    const std::function<bool()>& condition, const std::string& what, int boundMs = TestWaitBoundMs)
{
    if (QTest::qWaitFor(condition, boundMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << boundMs / 1000.0 << " s in vain for: " << what;
}

/// Waits until a timer of the given delay, started now, has fired: timers fire in the order of their due
/// times, however late a busy machine fires them, so every timer started before with that delay or less has
/// fired too. The wait's own timer is due a twentieth later, as a timer of Qt's default (coarse) kind may be.
inline ::testing::AssertionResult waitForTimersDueWithin(int delayMs, const std::string& what)
{
    // Shared with the timer, which may fire after a wait that gave up.
    const auto fired = std::make_shared<bool>(false);
    const int due = delayMs > 0 ? delayMs + delayMs / 20 + 1 : 0;
    QTimer::singleShot(due, Qt::PreciseTimer, QCoreApplication::instance(), [fired] { *fired = true; });
    return waitUntil([fired] { return *fired; }, what, TestWaitBoundMs + due);
}

/// Waits until the posted events and zero-time timers have run, and what they posted in turn (a few rounds),
/// with the paints they asked for. `eachRound`, when given, runs first in every round (the screen tests wait
/// there for the X server's events).
inline ::testing::AssertionResult waitForPostedWork(
    const std::string& what, const std::function<::testing::AssertionResult()>& eachRound = {})
{
    for (int round = 0; round < 2; ++round) {
        if (eachRound) {
            if (auto done = eachRound(); !done)
                return done;
        }
        if (auto done = waitForTimersDueWithin(0, what); !done)
            return done;
        QCoreApplication::sendPostedEvents();
    }
    return ::testing::AssertionSuccess();
}

/// Waits until what the application deferred has run: waitForPostedWork, then the timers due within
/// ShortTimersMs, then waitForPostedWork again for what they did. Work on a longer timer is a condition of its
/// own: wait for it with waitUntil.
inline ::testing::AssertionResult waitForQueuedWork(
    const std::string& what, const std::function<::testing::AssertionResult()>& eachRound = {})
{
    if (auto done = waitForPostedWork(what, eachRound); !done)
        return done;
    if (auto done = waitForTimersDueWithin(ShortTimersMs, what); !done)
        return done;
    return waitForPostedWork(what, eachRound);
}
