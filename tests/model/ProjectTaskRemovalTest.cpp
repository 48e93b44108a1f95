/*
 * Exercises taking tasks out of a project by row, by index and by pointer, and what undo and redo
 * then do with the tasks and with what hangs on them: links, assignments, summary graphs, calendar
 * identifiers and hammock ends. The fixture builds a small plan, calculates it and empties the
 * undo stack, so that the removal under test is the first undoable step. Several tests take a
 * snapshot before and after the removal, then compare the project with these as undo and redo run.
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
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// 0 project, 1 A [2 A1, 3 A2], 4 B, 5 C; links A1 > A2, A2 > B, B > C; R works on B.
class ProjectTaskRemoval : public ::testing::Test
{
public:
    // Tasks are appended in outline order, which fixes the rows that tests pass: A is row 0, A1 1,
    // A2 2, B 3 and C 4. Task indexes are one higher, because index 0 belongs to the project
    // summary task, which has no row here.
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        a = appendTask(project, QStringLiteral("A"));
        a1 = appendTask(project, QStringLiteral("A1"), a.get());
        a2 = appendTask(project, QStringLiteral("A2"), a.get());
        b = appendTask(project, QStringLiteral("B"));
        c = appendTask(project, QStringLiteral("C"));
        for (const auto& task : project.tasks())
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        for (const auto& [from, to] : { std::pair { a1, a2 }, std::pair { a2, b }, std::pair { b, c } })
            project.addLink(
                PLLink::linkWithProject(&project, from.get(), to.get(), PLLinkType::FinishToStart), false, false);
        const auto mason = appendResource(project, QStringLiteral("R"), PLResourceType::Work);
        project.addAssignment(PLAssignment::assignmentWithProject(&project, b.get(), mason.get(), 1.0));
        rebuildProject(project);
        // A fatal failure in SetUp keeps the test body from running, so no test removes rows from
        // a plan laid out differently.
        ASSERT_EQ(rowNames(project), QStringList({ "A", "A1", "A2", "B", "C" }));
        // With the stack empty, a single undo() reverses the removal, and canUndo() tells whether
        // the call under test registered a step.
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    // The project is settled before it is read, so that two snapshots compare plans at rest.
    QVariantMap state()
    {
        settleProject(project);
        return snapshotOfProjectWithoutEditScratch(project);
    }
    // Finds the first timeline configuration among the project's display configurations. The
    // answer is null if there is none, so callers check it; the raw pointer does not keep the
    // configuration alive.
    PLTimelineClientDisplayConfig* timeline()
    {
        for (const auto& config : project.viewDisplayConfigs()) {
            if (auto* timeline = dynamic_cast<PLTimelineClientDisplayConfig*>(config.get()))
                return timeline;
        }
        return nullptr;
    }

    PLDocument document;
    // Members are initialised in order of declaration, so document has to stay above this
    // reference into it.
    PLProject& project = *document.project();
    // These pointers share ownership, so a test can still examine a task after the project and the
    // undo stack have let go of it.
    std::shared_ptr<PLTask> a, a1, a2, b, c;
};

// A macro keeps the failure at the line of the test. Both arguments appear twice, but the message
// is built only on failure; then an argument such as state() runs a second time.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

} // namespace

TEST_F(ProjectTaskRemoval, RowsAreRemovedWithTheirSubtreesOnceAndPutBackExactly)
{
    const QVariantMap before = state();
    NotificationRecorder recorder(PLNumberOfTasksDidChange, &document);
    // A with its child A2 selected, and B: the subtree of A goes once; rows beyond the list are passed over.
    ASSERT_TRUE(project.removeTasksAtRows(PLIndexSet { 0, 2, 3, 50 }));
    EXPECT_EQ(rowNames(project), QStringList({ "C" }));
    // The project summary task is counted too: it and C are left.
    EXPECT_EQ(project.numberOfTasks(), 2);
    // All three links go, B > C among them: one removed end is enough to take a link out.
    EXPECT_TRUE(project.links().isEmpty());
    EXPECT_TRUE(project.assignments().isEmpty());
    // Ids are renumbered to match the index: C moves from 5 to 1.
    EXPECT_EQ(c->taskId(), 1u);
    // The four removed tasks are announced together, with a single notification.
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionRemoveTasks")));
    const QVariantMap after = state();

    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    EXPECT_EQ(a1->summaryTask(), a.get());
    EXPECT_EQ(project.links().size(), 3);
    // Undo has to renumber as well, so that each id equals the task's index again.
    for (int64_t index = 0; index < project.numberOfTasks(); ++index)
        EXPECT_EQ(int64_t(project.taskAtIndex(index)->taskId()), index);
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
}

TEST_F(ProjectTaskRemoval, TheProjectSummaryRowStays)
{
    // With the project summary shown, every row moves down by one: the summary is row 0 and C,
    // formerly row 4, is row 5.
    project.currentConfig()->setShowsProjectSummary(true);
    project.applyTaskFilter();
    ASSERT_EQ(rowNames(project).size(), 6);
    undo()->removeAllActions();
    const QVariantMap before = state();
    // The summary row alone, an empty set and a row beyond the list each leave nothing to remove.
    // The call then answers false and registers no undo step.
    EXPECT_FALSE(project.removeTasksAtRows(PLIndexSet { 0 }));
    EXPECT_FALSE(project.removeTasksAtRows(PLIndexSet {}));
    EXPECT_FALSE(project.removeTasksAtRows(PLIndexSet { 40 }));
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_SAME_STATE(before, state());
    // With other rows, those go.
    EXPECT_TRUE(project.removeTasksAtRows(PLIndexSet { 0, 5 }));
    // Only C went, so five of the six tasks are left.
    EXPECT_EQ(project.numberOfTasks(), 5);
    EXPECT_EQ(project.taskAtIndex(0), project.projectTask());
}

TEST_F(ProjectTaskRemoval, SummaryGraphsOfARemovedTaskComeBackAtTheirPlaces)
{
    PLTimelineClientDisplayConfig* config = timeline();
    ASSERT_NE(config, nullptr);
    config->setNotify(false);
    // Another graph, then two adjacent graphs of A, then one of C.
    const auto other = config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 0);
    other->setSummaryTask(c);
    for (int index = 1; index <= 2; ++index)
        config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, index)->setSummaryTask(a);
    config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 3)->setSummaryTask(c);
    // The copy holds the graph objects themselves, so the comparisons below are by identity: undo
    // must bring back the same graphs and not equal new ones.
    const QList<std::shared_ptr<PLSummaryGraph>> graphs = config->summaryGraphs();
    ASSERT_EQ(graphs.size(), 4);
    undo()->removeAllActions();

    ASSERT_TRUE(project.removeTasksAtRows(PLIndexSet { 0 }));
    // The graphs of A stood at places 1 and 2; those of C, at 0 and 3, close up.
    EXPECT_EQ(config->summaryGraphs(), QList<std::shared_ptr<PLSummaryGraph>>({ graphs[0], graphs[3] }));
    EXPECT_EQ(config->numberOfSummaryGraphs(), 2u);
    undo()->undo();
    // Two adjacent graphs show whether each returns to its own place; put back in the wrong order,
    // they would be swapped.
    EXPECT_EQ(config->summaryGraphs(), graphs);
    EXPECT_EQ(config->numberOfSummaryGraphs(), 4u);
    undo()->redo();
    EXPECT_EQ(config->summaryGraphs().size(), 2);
}

TEST_F(ProjectTaskRemoval, CalendarEventsOfRemovedTasksAreListedForDeletionUntilUndo)
{
    // Row 3, removed next, is B, so its event has to turn up in the project's list under the same
    // key.
    b->iCalIdentifiers().insert(QStringLiteral("work"), { QStringLiteral("event-b") });
    ASSERT_TRUE(project.removeTasksAtRows(PLIndexSet { 3 }));
    EXPECT_TRUE(project.iCalIdentifiersToDelete().value(QStringLiteral("work")).contains(QStringLiteral("event-b")));
    undo()->undo();
    // value() gives an empty default for a missing key, so this holds whether undo drops the whole
    // key or just the one event.
    EXPECT_FALSE(project.iCalIdentifiersToDelete().value(QStringLiteral("work")).contains(QStringLiteral("event-b")));
}

TEST_F(ProjectTaskRemoval, ManyTasksComeBackInOnePassAtTheirIndexes)
{
    // Every second task of a longer list.
    for (int index = 0; index < 40; ++index)
        appendTask(project, QStringLiteral("T%1").arg(index))->PLEntry::setTaskMode(PLTaskMode::Automatic);
    rebuildProject(project);
    undo()->removeAllActions();
    const QVariantMap before = state();
    // Five fixture tasks and forty new ones fill rows 0 to 44. Rows 5, 7 and so on to 43 are
    // twenty tasks, T0, T2 up to T38, which leaves 26 of the 46 tasks, the project summary
    // included.
    PLIndexSet rows;
    for (uint64_t row = 5; row < 45; row += 2)
        rows.add(row);
    ASSERT_TRUE(project.removeTasksAtRows(rows));
    EXPECT_EQ(project.numberOfTasks(), 26);
    const QVariantMap after = state();
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
}

TEST_F(ProjectTaskRemoval, ATaskIsRemovedWithoutUndoAndABatchCalculatesItself)
{
    NotificationRecorder recorder(PLNumberOfTasksDidChange, &document);
    // A null task is refused with false and changes nothing.
    EXPECT_FALSE(project.removeTask(nullptr));
    // Removal by pointer takes the subtree too: A, A1 and A2 go, leaving the project summary, B
    // and C with the link B > C. Unlike removal by rows, it registers no undo step and posts no
    // change in the number of tasks.
    ASSERT_TRUE(project.removeTask(a.get()));
    EXPECT_EQ(project.numberOfTasks(), 3);
    EXPECT_EQ(project.links().size(), 1);
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(recorder.count(), 0);
    // Outside a batch the removal has done its calculation by the time it returns.
    EXPECT_FALSE(project.needsRecalc());

    // While this flag is set, a removal only marks the project as needing calculation, which is
    // left to whoever runs the batch. The removal must not clear the flag, nor leave the one for
    // assignments set.
    project.setMultipleTasks(true);
    ASSERT_TRUE(project.removeTask(b.get()));
    EXPECT_TRUE(project.needsRecalc());
    EXPECT_TRUE(project.isMultipleTasks());
    EXPECT_FALSE(project.isMultipleAssignments());
    EXPECT_TRUE(project.assignments().isEmpty());
    project.setMultipleTasks(false);
}

TEST_F(ProjectTaskRemoval, ASummaryRemovedWithItsChildrenListedKeepsWhatOnlyASummaryHas)
{
    // The inverse of inserting a subtree names the summary and each child; the summary must not turn into a
    // plain task on the way out, or it comes back without its hidden bar and collapsed.
    a->setHideBar(true);
    a->setIsExpanded(true);
    const QVariantMap before = state();
    // These are task indexes, not rows: 1, 2 and 3 are A, A1 and A2.
    project.removeTasksAtIndexes(PLIndexSet { 1, 2, 3 });
    EXPECT_EQ(rowNames(project), QStringList({ "B", "C" }));
    undo()->undo();
    EXPECT_TRUE(a->hideBar());
    EXPECT_TRUE(a->isExpanded());
    EXPECT_EQ(a->childTasks().size(), 2);
    EXPECT_TRUE((before) == (state())) << describeSnapshotDifference(before, state()).toStdString();
    undo()->redo();
    EXPECT_EQ(rowNames(project), QStringList({ "B", "C" }));
}

// Assignments of every second task (some tasks with two, the first and last of the list among them) leave
// the project's list in one pass and come back in one merge: the list is the same object for object, in the
// same order, after undo; redo takes the same ones out again.
TEST_F(ProjectTaskRemoval, TheAssignmentsOfManyRemovedTasksComeBackInTheirOrder)
{
    const auto joiner = appendResource(project, QStringLiteral("J"), PLResourceType::Work);
    const auto mason = project.resources().first();
    for (int index = 0; index < 30; ++index) {
        auto task = appendTask(project, QStringLiteral("T%1").arg(index));
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        project.addAssignment(PLAssignment::assignmentWithProject(&project, task.get(), mason.get(), 1.0));
        if (index % 3 == 0)
            project.addAssignment(PLAssignment::assignmentWithProject(&project, task.get(), joiner.get(), 0.5));
    }
    // The first task's assignment goes last in the list: a removed assignment's place is not its task's.
    project.addAssignment(PLAssignment::assignmentWithProject(&project, a1.get(), joiner.get(), 1.0));
    rebuildProject(project);
    undo()->removeAllActions();
    const QList<std::shared_ptr<PLAssignment>> listBefore = project.assignments();
    const QVariantMap before = state();
    // Rows 1 and 3 are A1 and B, whose assignments are the last and the first in the list. Row 6
    // is T1, so the loop adds the fifteen tasks T1, T3 up to T29.
    PLIndexSet rows { 1, 3 };
    for (uint64_t row = 6; row < 35; row += 2)
        rows.add(row);
    ASSERT_TRUE(project.removeTasksAtRows(rows));
    const QList<std::shared_ptr<PLAssignment>> listAfter = project.assignments();
    // Of 42 assignments 22 go: one each of A1 and B, fifteen of R and five of J, on T3, T9, T15,
    // T21 and T27. Twenty stay, well under the limit of 32.
    ASSERT_LT(listAfter.size(), listBefore.size() - 10);
    for (const auto& assignment : listAfter)
        EXPECT_TRUE(assignment->isIndexedByProject());
    const QVariantMap after = state();

    undo()->undo();
    EXPECT_EQ(project.assignments(), listBefore);
    for (const auto& assignment : listBefore) {
        EXPECT_TRUE(assignment->isIndexedByProject());
        // The index the project answers must agree with the place in the list, also for the
        // assignments that never left it.
        EXPECT_EQ(project.indexOfAssignment(assignment.get()), uint64_t(listBefore.indexOf(assignment)));
    }
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_EQ(project.assignments(), listAfter);
    EXPECT_SAME_STATE(after, state());
    // listBefore keeps the removed assignments alive, so their flag can be read: after redo it is
    // set for exactly those still in the project's list.
    for (const auto& assignment : listBefore)
        EXPECT_EQ(assignment->isIndexedByProject(), listAfter.contains(assignment));
}

// A hammock kept a plain pointer to a bound that was deleted: once the deletion's undo step was dropped the
// task was freed, and the calculation, drawing and saving of the hammock followed the dangling pointer. The
// hammock loses that end and keeps its dates; Undo gives the end back, Redo takes it away again.
TEST_F(ProjectTaskRemoval, AHammockLosesTheEndsThatAreDeletedAndUndoGivesThemBack)
{
    ASSERT_TRUE(project.createHammockTaskWithStartTask(a1.get(), c.get(), 5));
    const auto hammock = project.taskAtRow(5);
    ASSERT_EQ(hammock->taskMode(), PLTaskMode::Hammock);
    // Whatever the creation left in the event queue runs first, because the two dates read next
    // are the reference for all cases.
    QCoreApplication::processEvents();
    const PLDateTime start = hammock->start();
    const PLDateTime finish = hammock->finish();
    // Looks from the other side, in the bounding task's own list of the hammocks it drives.
    const auto drives = [&hammock](const PLTask& task, bool atFinish) {
        const auto& list = atFinish ? task.hammockChildTasksFinish() : task.hammockChildTasksStart();
        return std::any_of(list.begin(), list.end(), [&hammock](const auto& t) { return t == hammock; });
    };
    // The relation is stored at both ends, so both are checked: the hammock's pointers and the
    // lists of a1 and c. A null argument means that the end is gone and that the task no longer
    // lists the hammock.
    const auto expectEnds = [&](PLTask* startTask, PLTask* finishTask, const char* when) {
        EXPECT_EQ(hammock->hammockTaskStart(), startTask) << when;
        EXPECT_EQ(hammock->hammockTaskFinish(), finishTask) << when;
        EXPECT_EQ(drives(*a1, false), startTask == a1.get()) << when;
        EXPECT_EQ(drives(*c, true), finishTask == c.get()) << when;
    };

    // The flags tell which end the hammock loses. Row 0 is A, which takes the start task A1 along
    // as its child. In the last case the hammock itself goes, and its flags are not read.
    const struct
    {
        const char* name;
        PLIndexSet rows;
        bool startGoes;
        bool finishGoes;
    } cases[] = {
        { "start task", PLIndexSet { 1 }, true, false },
        { "finish task", PLIndexSet { 4 }, false, true },
        { "summary of the start task", PLIndexSet { 0 }, true, false },
        { "both ends", PLIndexSet { 1, 4 }, true, true },
        { "the hammock with its start task", PLIndexSet { 1, 5 }, false, false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const QVariantMap before = state();
        ASSERT_TRUE(project.removeTasksAtRows(test.rows));
        QCoreApplication::processEvents();
        // A hammock that was removed itself has no ends to check until undo brings it back.
        if (project.indexOfTask(hammock.get()) != PLNotFound) {
            expectEnds(test.startGoes ? nullptr : a1.get(), test.finishGoes ? nullptr : c.get(), "deleted");
            // The end that lost its task stays where it was; the other follows its task.
            if (test.startGoes) {
                EXPECT_EQ(hammock->start(), start);
            }
            if (test.finishGoes) {
                EXPECT_EQ(hammock->finish(), finish);
            }
        }
        const QVariantMap after = state();
        undo()->undo();
        expectEnds(a1.get(), c.get(), "undone");
        EXPECT_SAME_STATE(before, state());
        undo()->redo();
        EXPECT_SAME_STATE(after, state());
        // The second undo checks the way back after a redo and also leaves the plan whole for the
        // next case, which uses the same rows.
        undo()->undo();
        expectEnds(a1.get(), c.get(), "undone again");
    }

    // The deletion no longer undoable, the hammock refers to no deleted task.
    ASSERT_TRUE(project.removeTasksAtRows(PLIndexSet { 1, 4 }));
    undo()->removeAllActions();
    EXPECT_EQ(hammock->hammockTaskStart(), nullptr);
    EXPECT_EQ(hammock->hammockTaskFinish(), nullptr);
}

TEST_F(ProjectTaskRemoval, ATaskRemovedWithoutUndoNoLongerBoundsAHammock)
{
    ASSERT_TRUE(project.createHammockTaskWithStartTask(a1.get(), c.get(), 5));
    const auto hammock = project.taskAtRow(5);
    ASSERT_EQ(hammock->taskMode(), PLTaskMode::Hammock);
    // A1 goes as a child of A, so the start end must be released for the whole subtree and not
    // just for the task that was named.
    ASSERT_TRUE(project.removeTask(a.get()));
    ASSERT_TRUE(project.removeTask(c.get()));
    EXPECT_EQ(hammock->hammockTaskStart(), nullptr);
    EXPECT_EQ(hammock->hammockTaskFinish(), nullptr);
    // The fixture still holds a1 and c, so it can be seen that they have dropped the hammock as
    // well.
    EXPECT_TRUE(a1->hammockChildTasksStart().isEmpty());
    EXPECT_TRUE(c->hammockChildTasksFinish().isEmpty());
}
