#include "platform/PLLocalHost.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <limits>
#include <string>

// A process id names one process only where the system's ids reach: a larger number (read from a lock or from
// a temporary's name) is no process, never the process whose id its low bits are, nor a group or every process.
TEST(LocalHost, OnlyARunningProcessOfAnIdTheSystemCanHaveRuns)
{
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedId = ended.processId();
    ended.waitForFinished();

    struct Case
    {
        std::string name;
        qint64 pid;
        bool running;
    };
    const Case cases[] = {
        { "this process", PLLocalHost::processId(), true },
        { "the first process", 1, true },
        { "a process that ended", endedId, false },
        { "no id", 0, false },
        { "a negative id (a process group)", -1, false },
        { "beyond the ids, whose low bits are the first process", (qint64(1) << 32) | 1, false },
        { "beyond the ids, whose low bits are -1 (every process)", (qint64(1) << 32) - 1, false },
        { "the largest number", std::numeric_limits<qint64>::max(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PLLocalHost::isProcessRunning(c.pid), c.running);
    }
}
