#include "platform/PLBoundedRun.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

TEST(BoundedRun, AnswersTheChildsStatusOrMinusOneWhenItWentPastItsBounds)
{
    const PLRunBounds bounds { 1, int64_t(64) << 20 };
    EXPECT_EQ(runBounded([] { return 0; }, bounds), 0);
    EXPECT_EQ(runBounded([] { return 3; }, bounds), 3);

    // A child that never ends is killed at the deadline.
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(runBounded(
                  [] {
                      for (;;)
                          std::this_thread::sleep_for(std::chrono::milliseconds(50));
                      return 0;
                  },
                  bounds),
        -1);
    EXPECT_LT(clock.elapsed(), 10'000);

    // Memory past the bound is refused to the child, which then has no result.
    if (!runBoundedLimitsMemory) {
        std::puts("The memory bound is not checked: this build's address checker cannot run under it.");
        return;
    }
    EXPECT_NE(runBounded(
                  [] {
                      std::vector<char> block(size_t(512) << 20);
                      std::memset(block.data(), 1, block.size());
                      return int(block[block.size() / 2]) - 1;
                  },
                  bounds),
        0);
}

} // namespace
