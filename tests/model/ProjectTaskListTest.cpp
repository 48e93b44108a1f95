/*
 * Checks what a project answers about its task list: outline numbers and rows, summaries by level,
 * look-ups by identity, selected and dragged tasks, and the order by start. The fixture collapses
 * C, so C1 is in the list without having a row, and the tests compare answers before and after the
 * view, an identity or the list changes. The look-up tests hold the project to one rule: when
 * tasks share an identity, the first in list order answers.
 */
#include "ProjectTestSupport.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// index: 0 project, 1 A, 2 A1, 3 A2, 4 A2a, 5 B, 6 C (collapsed), 7 C1
class ProjectTaskList : public ::testing::Test
{
protected:
    // Parents are appended before their children, which gives the indexes noted above the class. C
    // is collapsed before the rebuild, so the rows end with C in row 5.
    void SetUp() override
    {
        a = appendTask(project, QStringLiteral("A"));
        a1 = appendTask(project, QStringLiteral("A1"), a.get());
        a2 = appendTask(project, QStringLiteral("A2"), a.get());
        a2a = appendTask(project, QStringLiteral("A2a"), a2.get());
        b = appendTask(project, QStringLiteral("B"));
        c = appendTask(project, QStringLiteral("C"));
        c1 = appendTask(project, QStringLiteral("C1"), c.get());
        c->setIsExpanded(false);
        rebuildProject(project);
    }

    PLProject project;
    std::shared_ptr<PLTask> a, a1, a2, a2a, b, c, c1;
};

} // namespace

TEST_F(ProjectTaskList, OutlineIdsAndRowsFollowTheList)
{
    const QList<std::pair<std::shared_ptr<PLTask>, QString>> numbers { { a, "1" }, { a1, "1.1" }, { a2, "1.2" },
        { a2a, "1.2.1" }, { b, "2" }, { c, "3" }, { c1, "3.1" } };
    for (const auto& [task, number] : numbers)
        EXPECT_EQ(task->outlineNumber(), number) << task->name().toStdString();
    for (int64_t index = 0; index < project.numberOfTasks(); ++index)
        EXPECT_EQ(project.taskAtIndex(index)->ID(), index);
    EXPECT_EQ(a2a->outlineLevel(), 3);

    EXPECT_EQ(rowNames(project), QStringList({ "A", "A1", "A2", "A2a", "B", "C" }));
    EXPECT_FALSE(c1->isVisible());
    // The level of a row is its depth in the view, not the outline level. A has outline level 1
    // but row level 0 here, and row level 1 once the project summary is shown above it.
    EXPECT_EQ(project.levelForTaskAtRow(0), 0);
    project.currentConfig()->setShowsProjectSummary(true);
    project.applyTaskFilter();
    EXPECT_EQ(project.taskAtRow(0), project.projectTask());
    EXPECT_EQ(project.levelForTaskAtRow(1), 1);
    // B was in row 4; the project summary in row 0 moves it down by one.
    EXPECT_EQ(project.rowForTask(b.get()), 5u);
    EXPECT_EQ(project.rowForTask(c1.get()), PLNotFound);
    EXPECT_TRUE(project.isSummaryTaskAtRow(1));
    EXPECT_FALSE(project.isSummaryTaskAtRow(2));
    EXPECT_FALSE(project.isSummaryTaskAtRow(99));

    // With the project summary row shown and collapsed it is the only row.
    project.projectTask()->setIsExpanded(false);
    project.applyTaskFilter();
    EXPECT_EQ(project.numberOfVisibleTasks(), 1);
}

// Both ends are tried on each list, one before the first entry and one past the last, because the
// list has 8 entries and the view only 6 rows. Tasks come back as null, an index as PLNotFound.
TEST_F(ProjectTaskList, IndexesAndRowsOutsideTheListsAnswerNothing)
{
    EXPECT_EQ(project.taskAtIndex(-1), nullptr);
    EXPECT_EQ(project.taskAtIndex(project.numberOfTasks()), nullptr);
    EXPECT_EQ(project.taskAtRow(-1), nullptr);
    EXPECT_EQ(project.taskAtRow(project.numberOfVisibleTasks()), nullptr);
    EXPECT_EQ(project.indexOfTask(nullptr), PLNotFound);
}

TEST_F(ProjectTaskList, SummaryByOutlineLevels)
{
    // The project task itself, an index past the end and, below, a task that is not in the list
    // are answered alike with the project task, so the caller gets a summary in these cases too.
    EXPECT_EQ(project.summaryForTaskAtIndex(0), project.projectTask());
    EXPECT_EQ(project.summaryForTaskAtIndex(99), project.projectTask());
    // The level-2 task directly above wins, although a level-1 task lies further up.
    EXPECT_EQ(project.summaryForTaskAtIndex(4), a2);
    EXPECT_EQ(project.summaryForTaskAtIndex(5), project.projectTask());
    EXPECT_EQ(project.summaryForTask(c1.get()), c);
    PLTask stranger;
    EXPECT_EQ(project.summaryForTask(&stranger), project.projectTask());

    EXPECT_EQ(project.lastSummaryWithOutlineLevel(0), project.projectTask());
    // C is the last task of level 1 that has children. Level 5 has no summary and falls back on
    // the project task, whereas asking for a plain task of level 9 gives null, which a caller must
    // be ready for.
    EXPECT_EQ(project.lastSummaryWithOutlineLevel(1), c);
    EXPECT_EQ(project.lastSummaryWithOutlineLevel(2), a2);
    EXPECT_EQ(project.lastSummaryWithOutlineLevel(5), project.projectTask());
    EXPECT_EQ(project.lastTaskWithOutlineLevel(0), project.projectTask());
    EXPECT_EQ(project.lastTaskWithOutlineLevel(3), a2a);
    EXPECT_EQ(project.lastTaskWithOutlineLevel(9), nullptr);
    EXPECT_EQ(project.firstTaskWithOutlineLevel(2), a1);
    // A and C count; B is at level 1 as well but has no children.
    EXPECT_EQ(project.numberOfSummarysWithLevel(1), 2);
    EXPECT_EQ(project.levelForTaskAtIndex(4), 3);
}

TEST_F(ProjectTaskList, LookupsFollowIdentityChangesAndRemovals)
{
    EXPECT_EQ(project.taskWithUID(uint64_t(b->uid())), b);
    EXPECT_EQ(project.taskWithGuid(c1->guid()), c1);
    EXPECT_EQ(project.taskWithID(3), a2);
    EXPECT_EQ(project.taskWithOutlineNumber(QStringLiteral("1.2.1")), a2a);
    EXPECT_EQ(project.indexOfTask(c.get()), 6u);

    const int64_t oldUid = b->uid();
    // The look-up has to follow the change at once: the old UID stops answering and the new one
    // finds B.
    b->setUid(500);
    EXPECT_EQ(project.taskWithUID(uint64_t(oldUid)), nullptr);
    EXPECT_EQ(project.taskWithUID(500), b);
    b->setGuid(QStringLiteral("B-GUID"));
    EXPECT_EQ(project.taskWithGuid(QStringLiteral("B-GUID")), b);

    // A snapshot carries the same identity but is not in the list.
    const auto snapshot = a1->copy();
    // The copy's new UID must not reach the project's look-up, or 900 would find a task that the
    // list does not hold.
    snapshot->setUid(900);
    EXPECT_EQ(project.taskWithUID(900), nullptr);
    EXPECT_EQ(project.taskWithUID(uint64_t(a1->uid())), a1);

    // The first task in list order answers when two share a UID.
    c1->setUid(500);
    EXPECT_EQ(project.taskWithUID(500), b);
    project.removeTaskFromLists(b.get());
    EXPECT_EQ(project.taskWithUID(500), c1);
    EXPECT_EQ(project.indexOfTask(b.get()), PLNotFound);
    EXPECT_EQ(project.indexOfTask(c1.get()), 6u);
}

TEST_F(ProjectTaskList, LookupsAgreeWithAWalkOfTheListThroughEveryKindOfListChange)
{
    // Every look-up answers what a walk of the list in order would, whatever change came before it.
    const auto expectAgreement = [this](const char* step) {
        const auto& tasks = project.tasks();
        for (qsizetype index = 0; index < tasks.size(); ++index) {
            const auto& task = tasks[index];
            // The result can be dereferenced without a check: the task itself is in the list, so
            // the search stops there at the latest.
            const auto firstWithUid = *std::find_if(
                tasks.begin(), tasks.end(), [&](const auto& other) { return other->uid() == task->uid(); });
            const auto firstWithGuid = *std::find_if(
                tasks.begin(), tasks.end(), [&](const auto& other) { return other->guid() == task->guid(); });
            EXPECT_EQ(project.taskWithUID(uint64_t(task->uid())), firstWithUid) << step;
            EXPECT_EQ(project.taskWithGuid(task->guid()), firstWithGuid) << step;
            EXPECT_EQ(project.indexOfTask(task.get()), uint64_t(index)) << step;
        }
    };
    const auto extra = PLTask::taskWithProject(&project, QStringLiteral("extra"), project.startDate(), 480);
    const auto twin = PLTask::taskWithProject(&project, QStringLiteral("twin"), project.startDate(), 480);
    // The UID comes from B and the GUID from A1, so each of the two look-ups is tested against a
    // different original.
    twin->setUid(b->uid());
    twin->setGuid(a1->guid());

    expectAgreement("built");
    project.appendTask(extra);
    expectAgreement("appended");
    // Taking off the last entry shifts no other task, whereas the removals from the middle further
    // down move the later indexes back by one.
    project.removeTaskFromLists(extra.get());
    expectAgreement("last removed");
    EXPECT_EQ(project.taskWithUID(uint64_t(extra->uid())), nullptr);
    EXPECT_EQ(project.taskWithGuid(extra->guid()), nullptr);
    EXPECT_EQ(project.indexOfTask(extra.get()), PLNotFound);

    // A twin appended after the originals does not shadow them; taking it off leaves them found.
    project.appendTask(twin);
    expectAgreement("twin appended");
    project.removeTaskFromLists(twin.get());
    expectAgreement("twin removed");
    // Inserted before them, it answers first; removed from the middle, they answer again.
    project.insertTaskAtIndex(twin, 1);
    expectAgreement("twin inserted");
    EXPECT_EQ(project.taskWithUID(uint64_t(b->uid())), twin);
    project.removeTaskFromLists(twin.get());
    expectAgreement("twin removed from the middle");
    EXPECT_EQ(project.taskWithUID(uint64_t(b->uid())), b);
    // A2 leaves the lists alone, without its child A2a. The task appended next must get an index
    // that fits the shortened list.
    project.removeTaskFromLists(a2.get());
    project.appendTask(extra);
    expectAgreement("middle removed, then appended");
}

TEST_F(ProjectTaskList, SelectedRowsGiveEveryTaskOnceWithItsSubtree)
{
    // The collapsed summary C is row 5; its hidden child comes along.
    EXPECT_EQ(project.taskIdsForSelectedRows(PLIndexSet { 5 }), PLIndexSet({ 6, 7 }));
    // A (row 0) with its grandchild A2a (row 3): each once.
    EXPECT_EQ(project.taskIdsForSelectedRows(PLIndexSet { 0, 3 }), PLIndexSet({ 1, 2, 3, 4 }));
    EXPECT_EQ(project.taskIdsForSelectedRows(PLIndexSet { 1, 4 }), PLIndexSet({ 2, 5 }));

    // B is handed in first, but the answer follows the list: A2, its child, then B.
    const auto dragged = project.tasksForDraggedTasks({ b, a2 });
    ASSERT_EQ(dragged.size(), 3);
    EXPECT_EQ(dragged[0], a2);
    EXPECT_EQ(dragged[1], a2a);
    EXPECT_EQ(dragged[2], b);
}

TEST_F(ProjectTaskList, DraggedTasksOfAnotherProjectAreAnsweredByThatProject)
{
    PLProject other;
    const auto x = appendTask(other, QStringLiteral("X"));
    const auto x1 = appendTask(other, QStringLiteral("X1"), x.get());
    rebuildProject(other);
    // The list of the project asked holds neither X nor X1, so the subtree can only come from the
    // project that X belongs to.
    const auto dragged = project.tasksForDraggedTasks({ x });
    ASSERT_EQ(dragged.size(), 2);
    EXPECT_EQ(dragged[0], x);
    EXPECT_EQ(dragged[1], x1);
}

TEST_F(ProjectTaskList, SelectionIsTheProjectsOwnSet)
{
    // The reference is taken before the change and has to show the new selection afterwards, so
    // the setter must update the same set that the getter hands out.
    const PLIndexSet& held = project.selectedTaskIndexes();
    project.setSelectedTaskIndexes(PLIndexSet { 2, 4 });
    EXPECT_EQ(held, PLIndexSet({ 2, 4 }));
    project.setSelectedTaskColumn(QStringLiteral("PLTaskName"));
    EXPECT_EQ(project.selectedTaskColumn(), QStringLiteral("PLTaskName"));
}

TEST_F(ProjectTaskList, TasksSortedByStartThenId)
{
    // Scheduled starts are what automatic tasks report (a manual task reports its manual start).
    for (const auto& task : project.tasks())
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
    // B and C1 get the same start, so their IDs 5 and 7 decide the order between them.
    b->setStart(project.startDate() - 60);
    c1->setStart(project.startDate() - 60);
    a1->setStart(project.startDate() + 60);
    const auto sorted = project.tasksSortedByStartDate();
    ASSERT_EQ(sorted.size(), project.numberOfTasks());
    EXPECT_EQ(sorted[0], b);
    EXPECT_EQ(sorted[1], c1);
    EXPECT_EQ(sorted.last(), a1);
    const auto rows = project.visibleTasksSortedByStartDate();
    EXPECT_EQ(rows.first(), b);
    EXPECT_FALSE(rows.contains(c1));
}
