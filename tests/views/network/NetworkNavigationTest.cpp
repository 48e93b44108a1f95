#include "views/network/NetworkTestSupport.h"
#include "views/network/PLNetworkNavigation.h"

namespace {

// The grid of most cases (project summary hidden): T0 → T1 in row 0, T2 below T0.
//   row 0: [summary] T0 T1
//   row 1:           T2
class NetworkNavigationTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        build({ {}, {}, {} }, { { 0, 1 } });
        config->setShowsProjectSummary(false);
        layout.rebuild(&project, config.get());
    }

    const PLBox* box(int index) const { return index < 0 ? nullptr : layout.boxWithTask(tasks[size_t(index)].get()); }
    /// The index of the task a move selects; -1 for none, -2 for a beep.
    int outcome(const PLNetworkMove& move) const
    {
        if (move.beep)
            return -2;
        for (size_t i = 0; i < tasks.size(); ++i) {
            if (move.box == box(int(i)))
                return int(i);
        }
        return move.box == layout.boxWithTask(project.projectTask().get()) ? 99 : -1;
    }
};

TEST_F(NetworkNavigationTest, ArrowMovesFollowTheGrid)
{
    using namespace PLNetworkNavigation;
    constexpr int beep = -2;
    struct Case
    {
        const char* name;
        PLNetworkMove (*move)(const PLNetworkLayout&, const PLBox*);
        int from;
        int expected;
    };
    const Case cases[] = {
        { "right without selection: first box", right, -1, 0 },
        { "right along the row", right, 0, 1 },
        { "right past the last box of the last filled column", right, 1, beep },
        { "right from the last row's last box", right, 2, beep },
        { "left along the row", left, 1, 0 },
        { "left from the first box of the top row", left, 0, beep },
        { "left with nothing left of the column above", left, 2, beep },
        { "up into the nearest filled column", up, 2, 0 },
        { "up in row 0", up, 0, beep },
        { "up without selection: first box", up, -1, 0 },
        { "down into the nearest filled column", down, 1, 2 },
        { "down in the last row", down, 2, beep },
        { "down without selection: first box", down, -1, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcome(c.move(layout, box(c.from))), c.expected) << c.name;
    EXPECT_EQ(outcome(firstBox(layout)), 0);
    EXPECT_EQ(outcome(lastBox(layout)), 2);
}

TEST_F(NetworkNavigationTest, TheShownSummaryIsTheFirstBoxAndReachedToTheLeft)
{
    config->setShowsProjectSummary(true);
    layout.rebuild(&project, config.get());
    EXPECT_EQ(outcome(PLNetworkNavigation::firstBox(layout)), 99);
    EXPECT_EQ(outcome(PLNetworkNavigation::left(layout, box(0))), 99);
    // Left from T2 finds the summary in the row above.
    EXPECT_EQ(outcome(PLNetworkNavigation::left(layout, box(2))), 99);
}

TEST_F(NetworkFixture, MovesInOneRowAndOnAnEmptyDiagram)
{
    PLNetworkLayout empty;
    empty.rebuild(nullptr, nullptr);
    for (auto move :
        { PLNetworkNavigation::up, PLNetworkNavigation::down, PLNetworkNavigation::left, PLNetworkNavigation::right })
        EXPECT_TRUE(move(empty, nullptr).beep);
    EXPECT_TRUE(PLNetworkNavigation::firstBox(empty).beep);

    build({ {} }, {});
    config->setShowsProjectSummary(false);
    layout.rebuild(&project, config.get());
    const PLBox* only = layout.boxWithTask(tasks[0].get());
    // One row: a selection has nowhere to go up or down; without one the first box is taken.
    EXPECT_TRUE(PLNetworkNavigation::up(layout, only).beep);
    EXPECT_TRUE(PLNetworkNavigation::down(layout, only).beep);
    EXPECT_EQ(PLNetworkNavigation::up(layout, nullptr).box, only);
}

TEST_F(NetworkNavigationTest, ShiftRectanglesAndTheOrderOfItems)
{
    const auto tasksOf = [this](const std::vector<const PLBox*>& boxes) {
        std::vector<int> found;
        for (const PLBox* each : boxes)
            found.push_back(outcome({ each, false }));
        std::sort(found.begin(), found.end());
        return found;
    };
    // Without a selection: from row 0 and the first shown column to the clicked box.
    EXPECT_EQ(tasksOf(PLNetworkNavigation::rectangle(layout, *box(1), nullptr)), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(tasksOf(PLNetworkNavigation::rectangle(layout, *box(2), nullptr)), (std::vector<int> { 0, 2 }));
    // With one: between the clicked box and the highest selected one.
    EXPECT_EQ(tasksOf(PLNetworkNavigation::rectangle(layout, *box(1), box(2))), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(tasksOf(PLNetworkNavigation::rectangle(layout, *box(1), box(1))), (std::vector<int> { 1 }));

    // The boxes were placed as summary, T0, T2 (a child), T1 (T0's successor).
    EXPECT_EQ(PLNetworkNavigation::nextItem(layout, box(0)), box(2));
    EXPECT_EQ(PLNetworkNavigation::previousItem(layout, box(1)), box(2));
    EXPECT_EQ(PLNetworkNavigation::nextItem(layout, box(1)), nullptr);
    EXPECT_EQ(PLNetworkNavigation::previousItem(layout, nullptr), nullptr);
}

} // namespace
