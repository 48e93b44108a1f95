#include "platform/PLSlicedRun.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

/// Counts the objects of the work that are alive: what an unwound work let go of.
struct Held
{
    explicit Held(int& alive)
        : alive(alive)
    {
        ++alive;
    }
    ~Held() { --alive; }
    int& alive;
};

/// Recurses `depth` levels, with a pause point at each: a work as deep as an outline of many levels.
int descend(int depth, PLSlicedRun& run)
{
    volatile char frame[256] = {};
    run.pausePoint();
    return depth == 0 ? frame[0] : descend(depth - 1, run) + 1;
}

} // namespace

// With no time for a slice, every pause point gives the thread back: the work goes on where it stopped, with
// its stack as it was, and the thread runs other code in between.
TEST(SlicedRun, TheWorkGoesOnWhereItPausedAndTheThreadRunsOtherCodeBetween)
{
    std::vector<int> steps;
    PLSlicedRun run(
        [&](PLSlicedRun& self) {
            for (int i = 0; i < 4; ++i) {
                steps.push_back(i);
                EXPECT_EQ(PLSlicedRun::current(), &self);
                self.pausePoint();
            }
        },
        0);
    EXPECT_EQ(PLSlicedRun::current(), nullptr);
    int slices = 0;
    while (!run.runSlice()) {
        ++slices;
        EXPECT_EQ(PLSlicedRun::current(), nullptr);
        steps.push_back(-1);
    }
    EXPECT_EQ(steps, (std::vector<int> { 0, -1, 1, -1, 2, -1, 3, -1 }));
    EXPECT_TRUE(run.isComplete());
    EXPECT_EQ(run.slices(), slices + 1);
    EXPECT_TRUE(run.runSlice()) << "a finished run stays finished";

    // A slice long enough for the whole work ends it in one.
    PLSlicedRun quick([&](PLSlicedRun& self) { descend(8, self); }, qint64(1) << 40);
    EXPECT_TRUE(quick.runSlice());
    EXPECT_EQ(quick.slices(), 1);
}

// A cancelled run unwinds from its pause point, releasing what it held, and never comes back; one not yet
// started never runs; an exception of the work comes out of the slice it was thrown in.
TEST(SlicedRun, CancellingUnwindsTheWorkAndItsErrorsComeOutOfTheSlice)
{
    struct Case
    {
        const char* name;
        int slicesBefore;
        bool throws;
        int reached;
    };
    const Case cases[] = {
        { "cancelled before it started", 0, false, 0 },
        { "cancelled while paused", 2, false, 1 },
        { "failing in its third slice", 2, true, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int alive = 0;
        int reached = 0;
        bool caughtAsStdException = false;
        auto run = std::make_unique<PLSlicedRun>(
            [&](PLSlicedRun& self) {
                const Held outer(alive);
                try {
                    for (;; ++reached) {
                        const Held inner(alive);
                        if (c.throws && reached == c.slicesBefore)
                            throw std::runtime_error("the work failed");
                        self.pausePoint();
                    }
                } catch (const std::logic_error&) {
                    caughtAsStdException = true;
                }
            },
            0);
        for (int i = 0; i < c.slicesBefore; ++i)
            ASSERT_FALSE(run->runSlice());
        EXPECT_EQ(alive, c.slicesBefore ? 2 : 0);
        if (c.throws) {
            EXPECT_THROW(run->runSlice(), std::runtime_error);
            EXPECT_TRUE(run->isFinished());
        } else {
            run->cancel();
            EXPECT_TRUE(run->isFinished());
            EXPECT_FALSE(run->isComplete());
            EXPECT_TRUE(run->runSlice());
        }
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(reached, c.reached);
        EXPECT_FALSE(caughtAsStdException);
        run.reset();
    }

    // Destroyed half-way, the run unwinds as when cancelled.
    int alive = 0;
    {
        PLSlicedRun run(
            [&](PLSlicedRun& self) {
                const Held held(alive);
                for (;;)
                    self.pausePoint();
            },
            0);
        run.runSlice();
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

// The work's stack is as deep as the thread's own: an archive recursing through a deep outline fits.
TEST(SlicedRun, TheWorkHasAStackAsDeepAsTheThreads)
{
    int result = -1;
    PLSlicedRun run([&](PLSlicedRun& self) { result = descend(10000, self); }, qint64(1) << 40);
    EXPECT_TRUE(run.runSlice());
    EXPECT_EQ(result, 10000);
    // Code that may run inside a sliced work pauses only there.
    PLSlicedRun::pauseIfSliced();
}
