/*
 * Checks how single edits of a project are recorded, undone and announced, and how that ties in
 * with the calculation and the document's change count. Adding and removing tasks is compared by
 * whole snapshots, by object identity and by saved bytes, since links, assignments and numbers
 * must come back in their old places. Further tests drive the undo record directly: tasks are put
 * into it, changed, and written back by updateTasksWithUndoDict(), which records its own inverse.
 * The remaining ones cover the undo and notification switches, the batch flags, the warning text
 * and the grouping of steps.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLModelNotifications.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestWindowController.h"

#include <gtest/gtest.h>

namespace {

// 0 project, 1 A [2 A1, 3 A2], 4 B; a link A1 -> B; an assignment of R on A2.
class ProjectEditPattern : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a = appendTask(project, QStringLiteral("A"));
        a1 = appendTask(project, QStringLiteral("A1"), a.get());
        a2 = appendTask(project, QStringLiteral("A2"), a.get());
        b = appendTask(project, QStringLiteral("B"));
        // Entered by hand in three places: the project's list, A1's successors and B's
        // predecessors. The subtree removal test looks at both the list and B's side.
        link = PLLink::linkWithProject(&project, a1.get(), b.get(), PLLinkType::FinishToStart);
        project.appendLink(link);
        a1->addSuccessorLink(link);
        b->addPredecessorLink(link);
        resource = PLResource::resourceWithProject(&project);
        resource->setName(QStringLiteral("R"));
        project.insertResourceAtIndex(resource, 0);
        assignment = PLAssignment::assignmentWithProject(&project, a2.get(), resource.get());
        project.addAssignment(assignment);
        rebuildProject(project);
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state() { return snapshotOfProject(project); }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> a, a1, a2, b;
    std::shared_ptr<PLLink> link;
    std::shared_ptr<PLResource> resource;
    std::shared_ptr<PLAssignment> assignment;
};

#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

} // namespace

TEST_F(ProjectEditPattern, UndoThenRedoOfAnAppendedTaskRestoresTheWholeState)
{
    // The new task takes its UID from the project's counter, which no undo turns back.
    const auto task = PLTask::taskWithProject(&project, QStringLiteral("N"), project.startDate(), 480);
    const QVariantMap before = state();
    NotificationRecorder recorder(PLNumberOfTasksDidChange, &document);
    ASSERT_TRUE(project.addTask(task));
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(project.taskAtIndex(5), task);
    EXPECT_EQ(task->summaryTask(), project.projectTask().get());
    EXPECT_EQ(task->outlineNumber(), QStringLiteral("3"));
    // Calculated before the snapshot, so that redo is measured against a calculated project.
    project.recalcProject();
    const QVariantMap after = state();

    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionInsertTasks")));
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    EXPECT_EQ(recorder.count(), 2);
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
    EXPECT_EQ(recorder.count(), 3);
}

TEST_F(ProjectEditPattern, RemovedSubtreeComesBackWithLinksAndAssignments)
{
    a1->iCalIdentifiers().insert(QStringLiteral("calendar"), { QStringLiteral("event-1") });
    const QVariantMap before = state();
    // Index 1 is A, and its children go with it: of five tasks the project task and B are left,
    // and B's ID falls from 4 to 1.
    project.removeTasksAtIndexes(PLIndexSet { 1 });
    const QVariantMap removed = state();

    ASSERT_EQ(project.numberOfTasks(), 2);
    EXPECT_EQ(project.taskAtIndex(1), b);
    EXPECT_EQ(b->ID(), 1);
    EXPECT_TRUE(project.links().isEmpty());
    EXPECT_TRUE(b->predecessorLinks().isEmpty());
    EXPECT_TRUE(project.assignments().isEmpty());
    EXPECT_TRUE(resource->assignments().isEmpty());
    EXPECT_EQ(project.iCalIdentifiersToDelete().value(QStringLiteral("calendar")), QStringList { "event-1" });
    EXPECT_EQ(project.taskWithUID(uint64_t(a1->uid())), nullptr);

    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    EXPECT_EQ(project.links().size(), 1);
    EXPECT_EQ(resource->assignments().size(), 1);
    // The lookup gives the same object again, not a copy with the same UID.
    EXPECT_EQ(project.taskWithUID(uint64_t(a1->uid())), a1);
    undo()->redo();
    EXPECT_SAME_STATE(removed, state());
}

TEST_F(ProjectEditPattern, UndoOfARemovalPutsItsLinksBackAtTheirPlacesInTheList)
{
    // The list: A2 -> B, the fixture's A1 -> B, A1 -> A2.
    const auto linkBefore = PLLink::linkWithProject(&project, a2.get(), b.get(), PLLinkType::StartToStart);
    const auto linkAfter = PLLink::linkWithProject(&project, a1.get(), a2.get(), PLLinkType::FinishToStart);
    // Inserted at 0, ahead of the fixture's link, so the removal below leaves a gap at each end of
    // the list.
    project.insertLink(linkBefore, 0, false, false);
    project.addLink(linkAfter, false, false);
    rebuildProject(project);
    undo()->removeAllActions();
    const QList<std::shared_ptr<PLLink>> all { linkBefore, link, linkAfter };
    ASSERT_EQ(project.links(), all);
    const QVariantMap before = snapshotOfProjectWithoutEditScratch(project);

    // A2 takes the first and last links with it; A1 -> B stays.
    project.removeTasksAtIndexes(PLIndexSet { 3 });
    ASSERT_EQ(project.links(), QList<std::shared_ptr<PLLink>> { link });
    // Appending the links again would give A1 -> B first; the old order needs linkBefore at 0 and
    // linkAfter at 2.
    undo()->undo();
    EXPECT_EQ(project.links(), all);
    EXPECT_SAME_STATE(before, snapshotOfProjectWithoutEditScratch(project));
}

TEST_F(ProjectEditPattern, UndoOfARemovalPutsItsAssignmentsBackAtTheirPlacesInTheLists)
{
    // The project's list: R on A2 (the fixture's), S on B, R on A1, S on A2. R's list holds A1 before A2, which
    // start together, in the order of their rows, against the order they were added in.
    const auto other = appendResource(project, QStringLiteral("S"), PLResourceType::Work);
    const auto onB = PLAssignment::assignmentWithProject(&project, b.get(), other.get());
    const auto onA1 = PLAssignment::assignmentWithProject(&project, a1.get(), resource.get());
    const auto secondOnA2 = PLAssignment::assignmentWithProject(&project, a2.get(), other.get());
    for (const auto& added : { onB, onA1, secondOnA2 })
        project.addAssignment(added);
    rebuildProject(project);
    const QList<std::shared_ptr<PLAssignment>> all { assignment, onB, onA1, secondOnA2 };
    ASSERT_EQ(project.assignments(), all);
    // The inner parentheses keep the macro from splitting the braced list at its comma.
    ASSERT_EQ(resource->assignments(), (QList<std::shared_ptr<PLAssignment>> { onA1, assignment }));
    // Calculates and rebuilds the sections of every task before the export, so that equal plans
    // give equal bytes. It works on the live project, so the snapshots below are taken ahead of
    // it.
    const auto savedFile = [this] {
        settleProject(project);
        for (const auto& task : project.tasks())
            task->rebuildSections();
        return project.exportPLPFileAsTemplate(false);
    };

    struct Case
    {
        const char* removed;
        // Despite the name these are positions in the task list, counting the project task: 1 is
        // A, 3 is A2, 4 is B.
        PLIndexSet rows;
        QList<std::shared_ptr<PLAssignment>> left;
    };
    // For A2 the first and last of the four entries go, which leaves S on B and R on A1; for A
    // with its children only S on B is left; for A2 and B only R on A1.
    const Case cases[] = {
        { "A2, from the middle of both lists", PLIndexSet { 3 }, { onB, onA1 } },
        { "the summary A with A1 and A2", PLIndexSet { 1 }, { onB } },
        { "A2 and B", PLIndexSet { 3, 4 }, { onA1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        undo()->removeAllActions();
        const QList<std::shared_ptr<PLAssignment>> resourceList = resource->assignments();
        const QList<std::shared_ptr<PLAssignment>> otherList = other->assignments();
        const QVariantMap before = snapshotOfProjectWithoutEditScratch(project);
        const QByteArray beforeFile = savedFile();

        project.removeTasksAtIndexes(c.rows);
        ASSERT_EQ(project.assignments(), c.left);
        const QByteArray removedFile = savedFile();
        undo()->undo();
        EXPECT_EQ(project.assignments(), all);
        EXPECT_EQ(resource->assignments(), resourceList);
        EXPECT_EQ(other->assignments(), otherList);
        EXPECT_EQ(project.indexOfAssignment(secondOnA2.get()), 3u) << "the look-ups follow the list";
        EXPECT_SAME_STATE(before, snapshotOfProjectWithoutEditScratch(project));
        EXPECT_EQ(savedFile(), beforeFile) << "undo gives back the saved file byte for byte";
        undo()->redo();
        EXPECT_EQ(project.assignments(), c.left);
        EXPECT_EQ(savedFile(), removedFile);
        undo()->undo();
        EXPECT_EQ(project.assignments(), all);
        EXPECT_EQ(resource->assignments(), resourceList);
        EXPECT_EQ(savedFile(), beforeFile);
    }
}

TEST_F(ProjectEditPattern, TheProjectSummaryTaskIsNeverRemoved)
{
    // Index 0 is skipped and 4, which is B, is still removed: five tasks become four.
    project.removeTasksAtIndexes(PLIndexSet { 0, 4 });
    ASSERT_EQ(project.numberOfTasks(), 4);
    EXPECT_EQ(project.taskAtIndex(0)->outlineLevel(), 0);
    EXPECT_EQ(project.taskWithUID(uint64_t(b->uid())), nullptr);
}

TEST_F(ProjectEditPattern, UndoOfRemovingAMiddleChildRestoresOrderAndNumbers)
{
    const auto a3 = PLTask::taskWithProject(&project, QStringLiteral("A3"), project.startDate(), 480);
    // Position 4 lies behind A2 and ahead of B. The task list and A's list of children are filled
    // separately, and their orders have to agree.
    project.insertTaskAtIndex(a3, 4);
    a->addChildTask(a3);
    rebuildProject(project);
    undo()->removeAllActions();
    const QVariantMap before = state();

    // With A2 gone A3 is the second child. Undo has to put A2 between A1 and A3, which gives 1.2
    // and 1.3 again.
    project.removeTasksAtIndexes(PLIndexSet { 3 });
    EXPECT_EQ(a->childTasks().size(), 2);
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    EXPECT_EQ(a->childTasks()[1], a2);
    EXPECT_EQ(a2->outlineNumber(), QStringLiteral("1.2"));
    EXPECT_EQ(a3->outlineNumber(), QStringLiteral("1.3"));
}

TEST_F(ProjectEditPattern, SnapshotReplayRestoresTasksAndIsItsOwnInverse)
{
    const QVariantMap before = state();
    const auto saved = project.taskUndoDictionary();
    for (const auto& task : { a, a1, a2, b })
        project.addTaskToUndoDictionary(task, *saved, true);

    // Change values and move A2 from A to B, as an indent would.
    a1->setName(QStringLiteral("renamed"));
    a1->setDuration(960);
    a1->setPercentComplete(40);
    a1->baselineAtIndex(3)->setBaselineWork(120);
    a->removeChildTask(a2.get());
    b->addChildTask(a2);
    rebuildProject(project);
    // Under B, A2 (manually scheduled) gets a later scheduled start from B's predecessor; the calculation
    // moves only that date and leaves A2's progress dates where its last recomputation put them. Undo
    // writes A2's assignments back and so recomputes A2 from them: the changed state is compared as that
    // recomputation leaves it.
    a2->calculateAllValuesFromAssignments();
    rebuildProject(project);
    const QVariantMap changed = state();
    // If the changes did not show in the snapshot, a replay that does nothing would pass.
    ASSERT_NE(changed, before);

    NotificationRecorder recorder(PLTaskDidChange, &document);
    project.updateTasksWithUndoDict(saved);
    EXPECT_SAME_STATE(before, state());
    ASSERT_EQ(recorder.count(), 1);
    const auto restored = recorder.notifications[0].userInfo.value(PLTasksKey).value<PLTaskPtrList>();
    // The record holds copies, but the notification names the live tasks, in the order they were
    // recorded.
    EXPECT_EQ(restored, PLTaskPtrList({ a, a1, a2, b }));

    // The replay recorded the changed values before overwriting them, so undo leads back to these
    // and redo to the saved ones.
    undo()->undo();
    EXPECT_SAME_STATE(changed, state());
    undo()->redo();
    EXPECT_SAME_STATE(before, state());
}

TEST_F(ProjectEditPattern, ReplayWithoutLiveTasksChangesNothing)
{
    const auto saved = project.taskUndoDictionary();
    // Made for the project but never added to its list, like a task that went away after the
    // record was taken: nothing live can receive the values, so there is no step and no
    // notification.
    const auto stranger = PLTask::taskWithProject(&project, QStringLiteral("gone"), project.startDate(), 480);
    project.addTaskToUndoDictionary(stranger, *saved, true);
    const QVariantMap before = state();
    NotificationRecorder recorder(QString(), &document);
    project.updateTasksWithUndoDict(saved);
    EXPECT_SAME_STATE(before, state());
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ProjectEditPattern, UndoRecordKeepsEachTaskLinkAndAssignmentOnce)
{
    // A second assignment of R on A2; the record below must still hold one.
    const auto twin = PLAssignment::assignmentWithProject(&project, a2.get(), resource.get());
    a2->addAssignment(twin);
    const auto record = project.taskUndoDictionary();
    // A1 goes in twice and counts once. The link A1 -> B hangs on both tasks and is recorded once
    // too.
    project.addTaskToUndoDictionary(a1, *record, true);
    project.addTaskToUndoDictionary(a1, *record, true);
    project.addTaskToUndoDictionary(b, *record, true);
    // With false the record holds the task itself, not a copy, as the checks on entries 0 and 2
    // show.
    project.addTaskToUndoDictionary(a2, *record, false);
    EXPECT_EQ(record->tasks.size(), 3);
    EXPECT_NE(record->tasks[0], a1);
    EXPECT_EQ(record->tasks[2], a2);
    EXPECT_EQ(record->links.size(), 1);
    EXPECT_EQ(record->assignments.size(), 1);

    const auto subtree = project.taskUndoDictionary();
    // Walks down from the project task without recording that task itself, and notes A2's place in
    // the task list, 3, for a later undo.
    project.processChildTasksOfTask(*project.projectTask(), *subtree, false);
    ASSERT_EQ(subtree->tasks.size(), 4);
    EXPECT_EQ(subtree->tasks, PLTaskPtrList({ a, a1, a2, b }));
    EXPECT_EQ(a2->preDeleteIndexForUndo(), 3u);
}

// The two switches are independent: without recording the notification still goes out, and without
// notifications the step is still recorded.
TEST_F(ProjectEditPattern, SwitchesSilenceUndoAndNotifications)
{
    NotificationRecorder recorder(PLNumberOfTasksDidChange, &document);
    project.setRegisterUndo(false);
    project.addTask(PLTask::taskWithProject(&project, QStringLiteral("quiet"), project.startDate(), 480));
    EXPECT_EQ(project.numberOfTasks(), 6);
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(recorder.count(), 1);

    project.setRegisterUndo(true);
    project.setNotify(false);
    project.addTask(PLTask::taskWithProject(&project, QStringLiteral("silent"), project.startDate(), 480));
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_TRUE(undo()->canUndo());
}

TEST_F(ProjectEditPattern, BatchFlagsLeaveTheCalculationToTheBatch)
{
    TestWindowController controller;
    document.setController(&controller);
    // A calculation reports a Working status, so the number of these counts the calculations.
    const auto calculations = [&controller] { return controller.statusesOfType(PLStatusKind::Working).size(); };
    struct Hook
    {
        const char* name;
        std::function<void(bool)> setFlag;
        std::function<void(bool)> change;
    };
    const QList<Hook> hooks {
        { "task", [this](bool on) { project.setMultipleTasks(on); },
            [this](bool recalc) { project.taskDidChange(a1.get(), recalc); } },
        { "assignment", [this](bool on) { project.setMultipleAssignments(on); },
            [this](bool recalc) { project.assignmentDidChange(assignment.get(), recalc); } },
        { "resource", [this](bool on) { project.setMultipleResources(on); },
            [this](bool recalc) { project.resourceDidChange(resource.get(), recalc); } },
        { "link", [this](bool on) { project.setMultipleLinks(on); },
            [this](bool recalc) { project.linkDidChange(link.get(), recalc); } },
    };
    for (const Hook& hook : hooks) {
        SCOPED_TRACE(hook.name);
        // Starts the pass with a calculated project; the count is read after it, so that this run
        // is not included.
        project.recalcProject();
        const auto before = calculations();
        hook.change(false);
        EXPECT_FALSE(project.needsRecalc());
        hook.setFlag(true);
        // Asked to calculate while the flag is on, the call only marks the project as needing it.
        hook.change(true);
        EXPECT_TRUE(project.needsRecalc());
        // Switching the flag off does not calculate either: whoever runs the batch has to do it,
        // or the mark stays until a later change asks for a calculation.
        hook.setFlag(false);
        EXPECT_TRUE(project.needsRecalc());
        EXPECT_EQ(calculations(), before);
        hook.change(true);
        EXPECT_FALSE(project.needsRecalc());
        EXPECT_EQ(calculations(), before + 1);
    }
}

TEST_F(ProjectEditPattern, LastWarningIsShownAfterEveryRecalculatingTaskChange)
{
    TestWindowController controller;
    document.setController(&controller);
    project.setLastWarningMessage(QStringLiteral("Linked task would start before the project"));
    project.taskDidChange(a1.get(), true);
    project.taskDidChange(b.get(), true);
    // Without a calculation no warning is shown: three calls, two warnings. The same text is shown
    // again and not held back as a repeat.
    project.taskDidChange(b.get(), false);
    EXPECT_EQ(controller.statusesOfType(PLStatusKind::Warning).size(), 2);
    project.setLastWarningMessage(QStringLiteral("another"));
    project.taskDidChange(b.get(), true);
    EXPECT_EQ(controller.statusesOfType(PLStatusKind::Warning).last(), QStringLiteral("another"));
}

TEST_F(ProjectEditPattern, WithoutAWindowTheCalculationLeavesItsStatusAsTheLastWarning)
{
    // Emptied so that the text found below must come from this calculation; no controller is set
    // here, so the status has no window to go to.
    project.setLastWarningMessage(QString());
    project.taskDidChange(b.get(), true);
    EXPECT_EQ(project.lastWarningMessage(),
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("CalculatingDone")));
}

TEST_F(ProjectEditPattern, DocumentForgetsTheLastAssignmentChangeUnlessTheStepIsOne)
{
    NotificationRecorder cleared(PLLastAssignmentChangeCleared, &document);
    project.addTask(PLTask::taskWithProject(&project, QStringLiteral("N"), project.startDate(), 480));
    EXPECT_EQ(cleared.count(), 1);
    // The flag covers just the next step: the registration below does not send the notification,
    // and it switches the flag off again.
    document.setIsAssignmentChange(true);
    undo()->registerUndo(nullptr, [] {});
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(document.isAssignmentChange());
    // The undone step is no assignment change, so the notification goes out again. A single undo
    // brings the change count to 0 although two steps were registered.
    undo()->undo();
    EXPECT_GE(cleared.count(), 2);
    EXPECT_EQ(document.changeCount(), 0);
}

TEST_F(ProjectEditPattern, ChangeCountFollowsUndoAndRedo)
{
    EXPECT_FALSE(document.isDocumentEdited());
    undo()->beginUndoGrouping();
    project.addTask(PLTask::taskWithProject(&project, QStringLiteral("N"), project.startDate(), 480));
    undo()->endUndoGrouping();
    EXPECT_EQ(document.changeCount(), 1);
    undo()->undo();
    EXPECT_EQ(document.changeCount(), 0);
    undo()->redo();
    EXPECT_EQ(document.changeCount(), 1);
}

TEST_F(ProjectEditPattern, GroupThatRecordsNothingLeavesTheDocumentUnchanged)
{
    // A command refused or without effect closes its group with no steps: no change, no Undo item.
    undo()->beginUndoGrouping();
    undo()->beginUndoGrouping();
    undo()->endUndoGrouping();
    undo()->endUndoGrouping();
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(undo()->canUndo());

    undo()->beginUndoGrouping();
    project.addTask(PLTask::taskWithProject(&project, QStringLiteral("N"), project.startDate(), 480));
    undo()->endUndoGrouping();
    // Had this empty group left a step, the undo below would take back that one and the document
    // would stay edited.
    undo()->beginUndoGrouping();
    undo()->endUndoGrouping();
    EXPECT_EQ(document.changeCount(), 1);
    undo()->undo();
    EXPECT_FALSE(document.isDocumentEdited());
}

TEST_F(ProjectEditPattern, SortOrderChangeRebuildsRowsAndNotifies)
{
    NotificationRecorder recorder(PLNumberOfTasksDidChange, &document);
    a->setIsExpanded(false);
    // This call rebuilds the rows, so the children of the collapsed A drop out; the project task
    // has no row here.
    project.taskOrderDidChange();
    EXPECT_EQ(rowNames(project), QStringList({ "A", "B" }));
    EXPECT_EQ(recorder.count(), 1);
    project.setNotify(false);
    project.taskOrderDidChange();
    EXPECT_EQ(recorder.count(), 1);
}
