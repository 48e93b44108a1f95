/*
 * Checks that PL_ASSERT logs the text and place of a failed condition and then runs the action
 * given to it, both in a function and in a loop.
 */
#include "platform/PLAssert.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

int checkedIndex(int index, int size)
{
    // An index equal to size is already out of range: 3 of 3 returns -1.
    PL_ASSERT(index >= 0 && index < size, return -1);
    return index;
}

} // namespace

TEST(SoftAssertion, LogsWhereAndTakesTheRecoveryAction)
{
    LogCapture log;
    EXPECT_EQ(checkedIndex(2, 3), 2);
    EXPECT_TRUE(log.messages().isEmpty()) << "a holding condition logs nothing";

    EXPECT_EQ(checkedIndex(3, 3), -1);
    ASSERT_EQ(log.messages().size(), 1);
    const QString message = log.messages().first();
    EXPECT_TRUE(message.contains(QStringLiteral("index >= 0 && index < size"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("AssertTest.cpp:"))) << message.toStdString();

    // continue and break act on the loop around the assertion.
    int visited = 0;
    for (int i = 0; i < 5; ++i) {
        PL_ASSERT(i != 2, continue);
        PL_ASSERT(i != 4, break);
        ++visited;
    }
    // Passes 0, 1 and 3 are counted; 2 is skipped and 4 ends the loop. Those two failures join the
    // earlier one, making three messages.
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(log.messages().size(), 3);
}
