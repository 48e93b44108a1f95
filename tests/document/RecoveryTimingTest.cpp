/*
 * Replays short scripts of document events against PLRecoveryTiming and compares the time at which
 * the next copy is due. The times are plain numbers handed in with each step, so no clock or
 * waiting is involved. A copy's start yields a mark, and its end hands that mark back with success
 * or failure.
 */
#include "document/PLRecoveryTiming.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One step of a document's life, at a time in milliseconds.
struct Step
{
    enum Kind { Change, Clear, Start, Written, Failed } kind;
    // Not used for Clear and Start, whose calls take no time.
    qint64 at = 0;
};

struct TimingCase
{
    std::string name;
    std::vector<Step> steps;
    // A point in time on the same scale as the steps, not a delay; empty when no copy is due.
    std::optional<qint64> due;
};

// Runs the steps; a copy's end reports the mark of the copy started last.
std::optional<qint64> dueAfter(const std::vector<Step>& steps)
{
    PLRecoveryTiming timing;
    // Holds one mark, so a script can have one copy under way at a time, and Written or Failed
    // needs a Start before it.
    qint64 mark = 0;
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Change:
            timing.changed(step.at);
            break;
        case Step::Clear:
            timing.cleared();
            break;
        case Step::Start:
            mark = timing.copyStarted();
            break;
        case Step::Written:
            timing.copyFinished(mark, true, step.at);
            break;
        case Step::Failed:
            timing.copyFinished(mark, false, step.at);
            break;
        }
    }
    // Asked once, after the last step; what is due midway needs a shorter script of its own.
    return timing.dueAt();
}

} // namespace

// A copy is due two seconds after the last change, never later than thirty after the first change no copy holds;
// nothing is due while a copy is written or when the changes were saved.
TEST(RecoveryTiming, ACopyIsDueAfterAPauseAndNeverLaterThanTheLongestWait)
{
    using S = Step;
    // The due time is the earlier of last change + 2000 and first unsaved change + 30000. Changes
    // at 1000, 20000 and 29500 give 31500 and 31000, so 31000. With a change at 3010 during a
    // write that succeeds and another at 33000, the wait counts from 3010: 33010 comes before
    // 35000. A failure at 3100 sets 33100, but a further change at 30000 brings back the first
    // change, and 31000 comes before 32000. After a save the change at 1000 no longer counts, so
    // one at 40000 gives 42000.
    const std::vector<TimingCase> cases = {
        { "nothing changed", {}, std::nullopt },
        { "one change waits for the pause", { { S::Change, 1000 } }, 3000 },
        { "each change moves the pause", { { S::Change, 1000 }, { S::Change, 2500 } }, 4500 },
        { "typing on never waits past the longest wait",
            { { S::Change, 1000 }, { S::Change, 20000 }, { S::Change, 29500 } }, 31000 },
        { "no copy is due while one is written", { { S::Change, 1000 }, { S::Start, 3000 } }, std::nullopt },
        { "a written copy keeps every change", { { S::Change, 1000 }, { S::Start, 3000 }, { S::Written, 3050 } },
            std::nullopt },
        { "a change during the write is due after it",
            { { S::Change, 1000 }, { S::Start, 3000 }, { S::Change, 3010 }, { S::Written, 3050 } }, 5010 },
        { "the longest wait of a change during the write counts from that change",
            { { S::Change, 1000 }, { S::Start, 3000 }, { S::Change, 3010 }, { S::Written, 3050 },
                { S::Change, 33000 } },
            33010 },
        { "a failed copy is tried again after the longest wait",
            { { S::Change, 1000 }, { S::Start, 3000 }, { S::Failed, 3100 } }, 33100 },
        { "a change after a failed copy is due after the pause, and the wait counts from the first change",
            { { S::Change, 1000 }, { S::Start, 3000 }, { S::Failed, 3100 }, { S::Change, 30000 } }, 31000 },
        { "saved: nothing is due", { { S::Change, 1000 }, { S::Clear, 1500 } }, std::nullopt },
        { "a copy written after the save changes nothing",
            { { S::Change, 1000 }, { S::Start, 3000 }, { S::Clear, 3010 }, { S::Written, 3050 } }, std::nullopt },
        { "a copy that failed after the save is not tried again",
            { { S::Change, 1000 }, { S::Start, 3000 }, { S::Clear, 3010 }, { S::Failed, 3050 } }, std::nullopt },
        { "a change after the save starts a new wait",
            { { S::Change, 1000 }, { S::Clear, 1500 }, { S::Change, 40000 } }, 42000 },
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares optionals: an empty one equals only another empty one, so a copy due where none
        // should be fails as well.
        EXPECT_EQ(dueAfter(c.steps), c.due);
    }
}
