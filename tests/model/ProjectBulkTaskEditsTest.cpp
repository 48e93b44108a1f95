/*
 * Checks commands that change many tasks in one call: clearing, assigning and unassigning
 * resources, shifting in time and rebuilding WBS codes. A command is expected to leave a single
 * undo step. The fixture builds and calculates a small plan and then empties the undo stack, so
 * that what lies on it afterwards comes from the command under test. Most tests take state()
 * first, run the command, look at the result and pass the first snapshot to expectUndoAndRedo(),
 * which leaves the project undone.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/tasks/PLLink.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <gtest/gtest.h>

namespace {

// 0 project, 1 A [2 A1, 3 A2], 4 B, 5 M (manually scheduled); links A1 > A2 and A2 > B; Anna works
// on A1 and B. Rows: A, A1, A2, B, M.
class ProjectBulkTaskEdits : public ::testing::Test
{
public:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        a = appendTask(project, QStringLiteral("A"));
        a1 = appendTask(project, QStringLiteral("A1"), a.get());
        a2 = appendTask(project, QStringLiteral("A2"), a.get());
        b = appendTask(project, QStringLiteral("B"));
        m = appendTask(project, QStringLiteral("M"));
        for (const auto& task : project.tasks()) {
            // The qualified call runs PLEntry's own setter even if PLTask overrides it. The loop
            // also covers M and the project task, so M is put back to manual after it.
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
            task->setIsNull(false);
        }
        m->PLEntry::setTaskMode(PLTaskMode::Manual);
        for (const auto& [from, to] : { std::pair { a1, a2 }, std::pair { a2, b } })
            project.addLink(
                PLLink::linkWithProject(&project, from.get(), to.get(), PLLinkType::FinishToStart), false, false);
        anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
        ben = appendResource(project, QStringLiteral("Ben"), PLResourceType::Work);
        for (const auto& task : { a1, b })
            project.addAssignment(PLAssignment::assignmentWithProject(&project, task.get(), anna.get(), 1.0));
        rebuildProject(project);
        settleProject(project);
        // Taking a snapshot calculates the project, so two in a row must agree; otherwise a later
        // mismatch could come from the snapshot and not from undo. A failed ASSERT in SetUp keeps
        // the test body from running.
        ASSERT_TRUE(state() == state());
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    // Settles the project before the snapshot, so calculated values are compared as well; calling
    // it can therefore change the project.
    QVariantMap state()
    {
        settleProject(project);
        return snapshotOfProjectWithoutEditScratch(project);
    }
    QString actionName(const char* key)
    {
        return PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QString::fromLatin1(key));
    }
    /// Undo gives back the state before, redo the state after, and undo again the state before.
    void expectUndoAndRedo(const QVariantMap& before, const char* actionKey)
    {
        // Read first, because the name belongs to the step on top of the stack and the undo below
        // takes that step away.
        EXPECT_EQ(undo()->undoActionName(), actionName(actionKey));
        const QVariantMap after = state();
        undo()->undo();
        EXPECT_SAME_STATE(before, state());
        undo()->redo();
        EXPECT_SAME_STATE(after, state());
        undo()->undo();
        EXPECT_SAME_STATE(before, state());
    }

    // Must stay ahead of project, which is bound to the document's project while the members are
    // constructed in this order.
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> a, a1, a2, b, m;
    std::shared_ptr<PLResource> anna, ben;
};

#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

} // namespace

TEST_F(ProjectBulkTaskEdits, ClearingASummaryOutdentsItsChildrenAndTakesTheSubtreesLinksAndAssignments)
{
    const QVariantMap before = state();
    NotificationRecorder recorder(PLNumberOfTasksDidChange, &document);
    // Rows do not count the hidden project task, so row 0 is A, which has index 1 in the task
    // list.
    project.clearTasksAtRows(PLIndexSet { 0 });
    EXPECT_TRUE(a->isNull());
    EXPECT_TRUE(a->name().isEmpty());
    EXPECT_TRUE(a->childTasks().isEmpty());
    for (const auto& child : { a1, a2 }) {
        EXPECT_EQ(child->summaryTask(), project.projectTask().get());
        EXPECT_EQ(child->outlineLevel(), 1);
    }
    EXPECT_EQ(rowNames(project), QStringList({ "", "A1", "A2", "B", "M" }));
    EXPECT_TRUE(project.links().isEmpty());
    // Anna's assignment on A1 goes with the subtree and the one on B stays: 2 - 1 = 1.
    EXPECT_EQ(project.assignments().size(), 1);
    EXPECT_EQ(recorder.count(), 1);
    expectUndoAndRedo(before, "PLUndoActionTaskClear");
    EXPECT_EQ(a1->summaryTask(), a.get());
    EXPECT_EQ(b->predecessorLinks().size(), 1);
    // Redo clears again: the children move up and the link held by B goes with the rest.
    undo()->redo();
    EXPECT_TRUE(a->isNull());
    EXPECT_TRUE(a->childTasks().isEmpty());
    EXPECT_TRUE(b->predecessorLinks().isEmpty());
    EXPECT_TRUE(project.links().isEmpty());
}

TEST_F(ProjectBulkTaskEdits, ChildrenWithoutRowsOfAClearedSummaryMoveUpToo)
{
    // Collapsed, A hides A1 and A2, so row 0 names A alone and the children must be found through
    // the outline and not through the rows.
    a->setIsExpanded(false);
    project.applyTaskFilter();
    ASSERT_EQ(rowNames(project), QStringList({ "A", "B", "M" }));
    project.clearTasksAtRows(PLIndexSet { 0 });
    EXPECT_TRUE(a->childTasks().isEmpty());
    EXPECT_FALSE(a->summary());
    for (const auto& child : { a1, a2 }) {
        EXPECT_EQ(child->summaryTask(), project.projectTask().get());
        EXPECT_EQ(child->outlineLevel(), 1);
    }
    EXPECT_EQ(rowNames(project), QStringList({ "", "A1", "A2", "B", "M" }));
    undo()->undo();
    EXPECT_EQ(a1->summaryTask(), a.get());
    EXPECT_EQ(a->childTasks().size(), 2);
    undo()->redo();
    EXPECT_TRUE(a->childTasks().isEmpty());
    EXPECT_EQ(a1->summaryTask(), project.projectTask().get());
}

TEST_F(ProjectBulkTaskEdits, TheProjectSummaryRowIsNeverCleared)
{
    // With the project task shown every row moves down by one: 0 project, 1 A, 2 A1, 3 A2, 4 B, 5
    // M.
    project.currentConfig()->setShowsProjectSummary(true);
    project.applyTaskFilter();
    undo()->removeAllActions();
    project.clearTasksAtRows(PLIndexSet { 0 });
    EXPECT_FALSE(undo()->canUndo());
    // The project row is passed over and the rest of the set is still handled.
    project.clearTasksAtRows(PLIndexSet { 0, 4 });
    EXPECT_TRUE(b->isNull());
    EXPECT_FALSE(project.projectTask()->isNull());
}

TEST_F(ProjectBulkTaskEdits, AssignedResourcesAreAddedOnceAndOneUndoTakesThemAllOff)
{
    const QVariantMap before = state();
    NotificationRecorder recorder(PLNumberOfAssignmentsDidChange, &document);
    const QList<std::shared_ptr<PLTask>> tasks { a1, b, m };
    // No resource is called Nobody, and none is made for it: M ends with two assignments, not
    // three.
    project.assignResourcesToTasks({ QStringLiteral("Anna"), QStringLiteral("Ben"), QStringLiteral("Nobody") }, tasks);
    // A1 and B had Anna already: they get Ben only; M gets both.
    EXPECT_EQ(a1->assignments().size(), 2);
    EXPECT_EQ(b->assignments().size(), 2);
    EXPECT_EQ(m->assignments().size(), 2);
    EXPECT_EQ(ben->assignments().size(), 3);
    // The batch flag must be off again, or later assignment changes would not calculate.
    EXPECT_FALSE(project.isMultipleAssignments());
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(
        recorder.notifications.first().userInfo.value(PLTasksAssignmentsKey).value<QList<std::shared_ptr<PLTask>>>(),
        tasks);
    expectUndoAndRedo(before, "PLUndoActionAlterAssignments");

    // Nothing new: no step, no notification.
    undo()->removeAllActions();
    recorder.clear();
    project.assignResourcesToTasks({ QStringLiteral("Anna") }, { b });
    EXPECT_EQ(recorder.count(), 0);
}

TEST_F(ProjectBulkTaskEdits, TakingAllAssignmentsOffIsOneStep)
{
    const QVariantMap before = state();
    NotificationRecorder recorder(PLNumberOfAssignmentsDidChange, &document);
    project.removeAssignmentsFromTasks({ a1, b });
    EXPECT_TRUE(project.assignments().isEmpty());
    EXPECT_TRUE(anna->assignments().isEmpty());
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_TRUE(recorder.notifications.first().userInfo.contains(PLTasksKey));
    expectUndoAndRedo(before, "PLUndoActionRemoveAssignments");
}

TEST_F(ProjectBulkTaskEdits, ShiftsInTimeSetConstraintsOrManualStarts)
{
    const PLDateTime startOfB = b->start();
    const PLDateTime startOfM = m->start();
    const QVariantMap before = state();
    project.moveTasksAtRowsByDays(PLIndexSet { 0, 3, 4 }, 2);
    // A is a summary and stays; B gets a constraint two working days on; M a new manual start.
    EXPECT_EQ(b->constraintType(), PLConstraintType::StartNoEarlierThan);
    // The expected date is worked out from the start saved before the move, because b->start() has
    // changed by now.
    EXPECT_EQ(b->constraintDate(), b->startForDate(startOfB, 2 * project.minutesPerDay()));
    EXPECT_EQ(b->start(), b->constraintDate());
    EXPECT_EQ(m->constraintType(), PLConstraintType::AsSoonAsPossible);
    EXPECT_EQ(m->manualStart(), m->startForDate(startOfM, 2 * project.minutesPerDay()));
    EXPECT_EQ(a->constraintType(), PLConstraintType::AsSoonAsPossible);
    EXPECT_FALSE(project.isMultipleTasks());
    expectUndoAndRedo(before, "PLUndoActionMoveTasks");

    // The helper left B at its old start, so this goes one hour back from there. The result is
    // MustStartOn, where the move to a later day gave StartNoEarlierThan.
    project.moveTasksAtRowsByMinutes(PLIndexSet { 3 }, -60);
    EXPECT_EQ(b->constraintType(), PLConstraintType::MustStartOn);
    undo()->undo();

    // Nothing to shift: no step.
    undo()->removeAllActions();
    project.moveTasksAtRowsByDays(PLIndexSet { 3 }, 0);
    project.moveTasksAtRowsByDays(PLIndexSet { 0 }, 3);
    project.moveTasksAtRowsByDays(PLIndexSet {}, 3);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ProjectBulkTaskEdits, RebuiltWbsCodesComeBackOnUndo)
{
    // Codes made of X and the name differ from rebuilt ones, so a changed code shows which tasks
    // were reached.
    for (const auto& task : project.tasks())
        task->setWbsCode(QStringLiteral("X") + task->name());
    const QVariantMap before = state();
    // With no rows given A1 is still rewritten: the empty set does not mean "no tasks" here,
    // unlike in the moves by days, where it does nothing.
    project.rebuildWbsCodeOfTasksAtRows(PLIndexSet {}, false);
    EXPECT_NE(a1->wbsCode(), QStringLiteral("XA1"));
    expectUndoAndRedo(before, "PLUndoActionTaskRebuildWBSCode");

    // A summary row with its subtree: every task of it once.
    undo()->removeAllActions();
    project.rebuildWbsCodeOfTasksAtRows(PLIndexSet { 0 }, true);
    EXPECT_NE(a2->wbsCode(), QStringLiteral("XA2"));
    EXPECT_EQ(b->wbsCode(), QStringLiteral("XB"));
    undo()->undo();
    EXPECT_EQ(a2->wbsCode(), QStringLiteral("XA2"));
}
