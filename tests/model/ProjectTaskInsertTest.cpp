/*
 * Checks how tasks enter a project: inserted singly, created by the row commands, read from a
 * file, or taken over from another project. The tests work mainly on the small outline built
 * below, whose collapsed summary B makes view rows and list indexes drift apart, and check list
 * position, summary and IDs. The undo tests take one snapshot before a command and one after it,
 * then compare them with the state after Undo and Redo. The outline empties the undo stack at the
 * end of its setup, so a step found there later comes from the test itself.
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

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// 0 project, 1 A [2 A1, 3 A2], 4 B collapsed [5 B1], 6 C. Rows without the project summary row:
// A, A1, A2, B, C.
struct Outline
{
    // The order of the appends fixes the list indexes 1 to 6 that the cases rely on. B is
    // collapsed before the rebuild, so B1 has no row afterwards. The undo stack is emptied last;
    // otherwise canUndo() could answer for the setup instead of the call under test.
    Outline()
    {
        a = appendTask(project, QStringLiteral("A"));
        a1 = appendTask(project, QStringLiteral("A1"), a.get());
        a2 = appendTask(project, QStringLiteral("A2"), a.get());
        b = appendTask(project, QStringLiteral("B"));
        b1 = appendTask(project, QStringLiteral("B1"), b.get());
        c = appendTask(project, QStringLiteral("C"));
        b->setIsExpanded(false);
        rebuildProject(project);
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state() { return snapshotOfProject(project); }

    /// Every task's ID is its index in the list.
    void expectIdsAreIndexes()
    {
        for (int64_t index = 0; index < project.numberOfTasks(); ++index)
            EXPECT_EQ(project.taskAtIndex(index)->ID(), index) << "index " << index;
    }

    PLDocument document;
    // This reference needs the document above it: members are initialised in the order of their
    // declaration, so moving it up would read a document that does not exist yet.
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> a, a1, a2, b, b1, c;
};

// Through Outline the test bodies use the project, the tasks and undo() directly. googletest
// builds a new fixture object for each test, so no outline is carried over from one test to the
// next.
class ProjectTaskInsert : public ::testing::Test, public Outline
{
};

// The difference is worked out only when the comparison fails. The arguments are then evaluated a
// second time, so an argument such as state() has to give the same answer twice for the message to
// fit the failure.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

} // namespace

TEST_F(ProjectTaskInsert, ATaskForARowGoesBeforeTheShownTaskUnderTheSummaryTheRowsGive)
{
    struct Case
    {
        const char* name;
        // Row and index part where a hidden task lies above: C is in row 4, but B1 takes index 5
        // without having a row, so a task for row 4 goes to index 6.
        int64_t row;
        int64_t index;
        const char* parent;
        int64_t shownAt; // -1: not shown
    };
    const Case cases[] = {
        { "first row: a child of the project summary task", 0, 1, "project", 0 },
        { "under an expanded summary: its first child", 1, 2, "A", 1 },
        { "between two children", 2, 3, "A", 2 },
        { "under a collapsed summary: after its subtree, its sibling", 4, 6, "project", 4 },
        { "past the last row: the end", 99, 7, "project", 5 },
        { "a negative row: the end", -1, 7, "project", 5 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets a new outline, so one insertion cannot shift the rows the next case
        // counts on. The local project below hides the fixture's member of the same name.
        Outline fresh;
        PLProject& project = fresh.project;
        const auto task = PLTask::taskWithProject(&project, QStringLiteral("N"), project.startDate(), 480);
        // The answer is a list index, not a row. Rows 99 and -1 both give 7, one past C at index
        // 6.
        EXPECT_EQ(project.insertTask(task, test.row), uint64_t(test.index));
        EXPECT_EQ(project.taskAtIndex(test.index), task);
        const PLTask* parent = task->summaryTask();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(
            parent->isProjectTask() ? QStringLiteral("project") : parent->name(), QString::fromLatin1(test.parent));
        EXPECT_TRUE(parent->childTasks().contains(task));
        // The row can be asked for straight after the insertion, although the project still
        // reports that it needs a rebuild.
        EXPECT_EQ(project.rowForTask(task.get()), test.shownAt < 0 ? PLNotFound : uint64_t(test.shownAt));
        EXPECT_TRUE(project.needsRebuild());
        fresh.expectIdsAreIndexes();
        // The bare insertion leaves undo and notifications to its caller.
        EXPECT_FALSE(fresh.undo()->canUndo());
    }
}

TEST_F(ProjectTaskInsert, RowZeroUnderAShownProjectSummaryRowIsRowOne)
{
    // The current view decides whether the project summary task has a row.
    project.currentConfig()->setShowsProjectSummary(true);
    ASSERT_EQ(project.taskAtRow(0), project.projectTask());
    const auto task = PLTask::taskWithProject(&project, QStringLiteral("N"), project.startDate(), 480);
    // The project summary task keeps row 0 and index 0, so the new task takes the place after it,
    // where row and index are both 1.
    EXPECT_EQ(project.insertTask(task, 0), 1u);
    EXPECT_EQ(project.rowForTask(task.get()), 1u);
    EXPECT_EQ(task->summaryTask(), project.projectTask().get());
}

TEST_F(ProjectTaskInsert, ATaskInsideCollapsedSummariesClimbsToTheFirstShownSummary)
{
    // B (collapsed) holds B1, which becomes an expanded summary of B2: the row of C asks for a task after B2.
    const auto b2 = PLTask::taskWithProject(&project, QStringLiteral("B2"), project.startDate(), 480);
    // Index 6 is C's place. B2 pushes C to index 7 but leaves it in row 4, because B2 itself is
    // hidden under the collapsed B.
    project.insertTaskAtIndex(b2, 6);
    b1->addChildTask(b2);
    rebuildProject(project);
    // The case depends on B1 being expanded: a check of B1 alone would accept it as the summary
    // and leave the new task hidden inside B. The search has to climb on past the collapsed B to
    // the project.
    ASSERT_TRUE(b1->isExpanded());
    const auto task = PLTask::taskWithProject(&project, QStringLiteral("N"), project.startDate(), 480);
    EXPECT_EQ(project.insertTask(task, 4), 7u);
    EXPECT_EQ(task->summaryTask(), project.projectTask().get());
    EXPECT_EQ(project.rowForTask(task.get()), 4u);
}

TEST_F(ProjectTaskInsert, ATaskWithASummaryKeepsIt)
{
    const auto task = PLTask::taskWithProject(&project, QStringLiteral("N"), project.startDate(), 480);
    // The summary is set before the insertion. Row 0 by itself would have put the task under the
    // project.
    task->setSummaryTask(b.get());
    project.insertTask(task, 0);
    EXPECT_EQ(task->summaryTask(), b.get());
    EXPECT_TRUE(b->childTasks().contains(task));
    // B is collapsed: its new child gets no row.
    EXPECT_EQ(project.rowForTask(task.get()), PLNotFound);
}

TEST_F(ProjectTaskInsert, BlankRowsAreOneUndoStepAndUndoThenRedoRestoresTheState)
{
    const QVariantMap before = state();
    NotificationRecorder recorder(PLNumberOfTasksDidChange, &document);
    // The count comes first, then the row. The blank tasks take rows 4 to 6 and indexes 6 to 8;
    // the difference of two comes from the project task and the hidden B1. C moves on to row 7 and
    // index 9.
    ASSERT_TRUE(project.createTasks(3, 4));
    const QVariantMap after = state();

    ASSERT_EQ(project.numberOfTasks(), 10);
    for (int64_t row = 4; row <= 6; ++row) {
        const auto task = project.taskAtRow(row);
        EXPECT_TRUE(task->isNull());
        EXPECT_EQ(project.indexOfTask(task.get()), uint64_t(row + 2));
        EXPECT_EQ(task->summaryTask(), project.projectTask().get());
    }
    EXPECT_EQ(project.taskAtRow(7), c);
    EXPECT_EQ(project.taskAtIndex(9), c);
    expectIdsAreIndexes();
    // One notification stands for the whole batch, not one for each blank task.
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionInsertTasks")));

    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    // A single undo has emptied the stack, so the three insertions were registered as one step.
    EXPECT_FALSE(undo()->canUndo());
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
}

// A refused call has to return false before it changes anything, so that the caller is not left
// with an undo step that does nothing.
TEST_F(ProjectTaskInsert, NoCountOrNoRowCreatesNothing)
{
    const QVariantMap before = state();
    NotificationRecorder recorder(QString(), &document);
    EXPECT_FALSE(project.createTasks(0, 1));
    EXPECT_FALSE(project.createTasks(2, PLNotFound));
    EXPECT_SAME_STATE(before, state());
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undo()->canUndo());
}

TEST(ProjectTaskInsertCommands, EachIsUndoneAndRedoneExactlyWhateverTheSwitchesSay)
{
    struct Case
    {
        const char* name;
        std::function<bool(Outline&)> command;
    };
    const Case cases[] = {
        { "task", [](Outline& o) { return o.project.createTaskAtRow(1); } },
        { "milestone", [](Outline& o) { return o.project.createMilestoneAtRow(3); } },
        { "hammock", [](Outline& o) { return o.project.createHammockTaskWithStartTask(o.a1.get(), o.c.get(), 4); } },
        { "blank rows at the end", [](Outline& o) { return o.project.createTasks(2, 40); } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Outline o;
        // Both switches are off, yet the commands must register their undo and send their
        // notification. A command that obeyed the switches would leave the recorder at 0 and
        // nothing for the undo below to take back.
        o.project.setRegisterUndo(false);
        o.project.setNotify(false);
        const QVariantMap before = o.state();
        NotificationRecorder recorder(PLNumberOfTasksDidChange, &o.document);
        ASSERT_TRUE(test.command(o));
        EXPECT_EQ(recorder.count(), 1);
        const QVariantMap after = o.state();
        o.undo()->undo();
        EXPECT_SAME_STATE(before, o.state());
        o.undo()->redo();
        EXPECT_SAME_STATE(after, o.state());
    }
}

TEST_F(ProjectTaskInsert, NewTasksMilestonesAndHammocksHaveTheirValues)
{
    // The three commands in this test each create at row 0 and push the earlier tasks down, so row
    // 0 holds the newest task when it is read back.
    ASSERT_TRUE(project.createTaskAtRow(0));
    const auto task = project.taskAtRow(0);
    EXPECT_EQ(task->name(), PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("NewTask")));
    EXPECT_FALSE(task->isNull());
    EXPECT_TRUE(task->registerUndo());
    EXPECT_TRUE(task->notify());

    ASSERT_TRUE(project.createMilestoneAtRow(0));
    const auto milestone = project.taskAtRow(0);
    EXPECT_EQ(
        milestone->name(), PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("NewMilestone")));
    EXPECT_TRUE(milestone->milestone());
    EXPECT_EQ(milestone->duration(), 0);
    EXPECT_EQ(milestone->finish(), milestone->start());

    ASSERT_TRUE(project.createHammockTaskWithStartTask(a1.get(), c.get(), 0));
    const auto hammock = project.taskAtRow(0);
    EXPECT_EQ(hammock->taskMode(), PLTaskMode::Hammock);
    EXPECT_EQ(hammock->hammockTaskStart(), a1.get());
    EXPECT_EQ(hammock->hammockTaskFinish(), c.get());
    EXPECT_FALSE(hammock->isNull());
}

// A new hammock was missing from the lists of the hammocks its bounds drive, where a file read puts it: the
// document and the same document saved and reopened differed. Deleting it takes it off them, Undo puts it back.
TEST_F(ProjectTaskInsert, ANewHammockIsAmongTheHammocksItsBoundsDriveWhileItIsInTheProject)
{
    // Counts the entries instead of asking only whether the hammock is listed, so a double entry
    // after an undo or redo would show as 2. The comparison is by address: Undo has to bring back
    // the same object, not a copy. The first number belongs to the start bound, the second to the
    // finish bound.
    const auto driven = [](const PLTask& hammock, const PLTask& start, const PLTask& finish) {
        const auto& starts = start.hammockChildTasksStart();
        const auto& finishes = finish.hammockChildTasksFinish();
        const auto has = [&hammock](const QList<std::shared_ptr<PLTask>>& list) {
            return int(
                std::count_if(list.begin(), list.end(), [&hammock](const auto& t) { return t.get() == &hammock; }));
        };
        return std::make_pair(has(starts), has(finishes));
    };
    ASSERT_TRUE(project.createHammockTaskWithStartTask(a1.get(), c.get(), 5));
    const auto hammock = project.taskAtRow(5);
    ASSERT_EQ(hammock->taskMode(), PLTaskMode::Hammock);
    // Each gesture its own undo step, as the window's event loop closes them.
    QCoreApplication::processEvents();
    EXPECT_EQ(driven(*hammock, *a1, *c), std::make_pair(1, 1));

    // The local shared pointer keeps the hammock alive while it is out of the project, so the
    // lists can still be searched for it.
    project.removeTasksAtIndexes(PLIndexSet(uint64_t(project.indexOfTask(hammock.get()))));
    QCoreApplication::processEvents();
    EXPECT_EQ(driven(*hammock, *a1, *c), std::make_pair(0, 0));
    // The stack holds the creation and, on top of it, the removal. This undo takes back the
    // removal, the next one the creation.
    undo()->undo();
    EXPECT_EQ(driven(*hammock, *a1, *c), std::make_pair(1, 1));
    // Undo of the new hammock takes it off, Redo puts it back.
    undo()->undo();
    EXPECT_EQ(driven(*hammock, *a1, *c), std::make_pair(0, 0));
    undo()->redo();
    EXPECT_EQ(driven(*hammock, *a1, *c), std::make_pair(1, 1));
}

TEST(ProjectTaskInsertHammock, ASummaryThatWouldHoldTheNewHammockCannotBoundIt)
{
    // Rows: A, A1, A2, B (collapsed), C. A task made at row 2 goes under A; one at row 4 comes after B's
    // hidden subtree, under the project. C follows A2, so that a hammock held by A and bounded by it would
    // take C's start and keep its own first day as finish: a start later than its finish.
    using Bound = std::shared_ptr<PLTask> Outline::*;
    struct Case
    {
        const char* name;
        uint64_t row;
        Bound start;
        Bound finish;
        bool made;
    };
    // What counts is whether a bound is the summary the hammock would land under. A is refused as
    // a bound at row 2, where the hammock would be its child, but accepted at row 4, where the two
    // are siblings.
    const Case cases[] = {
        { "under A, ending with A", 2, &Outline::c, &Outline::a, false },
        { "under A, starting with A", 2, &Outline::a, &Outline::c, false },
        { "under A, between two tasks", 2, &Outline::a1, &Outline::c, true },
        { "under the project, spanning A", 4, &Outline::a, &Outline::c, true },
        { "under the project, from collapsed B", 4, &Outline::b, &Outline::c, true },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Outline o;
        o.project.addLink(
            PLLink::linkWithProject(&o.project, o.a2.get(), o.c.get(), PLLinkType::FinishToStart), false, false);
        // The link is added, the project rebuilt and the undo stack emptied before the snapshot,
        // so that a difference found later can only come from the command.
        rebuildProject(o.project);
        o.undo()->removeAllActions();
        PLTask* start = (o.*test.start).get();
        PLTask* finish = (o.*test.finish).get();
        const QVariantMap before = o.state();
        EXPECT_EQ(o.project.createHammockTaskWithStartTask(start, finish, test.row), test.made);
        if (!test.made) {
            EXPECT_SAME_STATE(before, o.state());
            EXPECT_FALSE(o.undo()->canUndo());
            continue;
        }
        const auto hammock = o.project.taskAtRow(int64_t(test.row));
        ASSERT_EQ(hammock->taskMode(), PLTaskMode::Hammock);
        // Row 2 is the place before A2, under A. Row 4 is the place before C, at the top level.
        EXPECT_EQ(hammock->summaryTask(), test.row == 2 ? o.a.get() : o.project.projectTask().get());
        EXPECT_EQ(hammock->start(), start->start());
        EXPECT_EQ(hammock->finish(), finish->finish());
        EXPECT_LE(hammock->start(), hammock->finish());
    }
}

TEST_F(ProjectTaskInsert, TasksReadFromAFileFindTheirSummary)
{
    // A file's outline: 1 X [1.1 X1], 2 Y (a summary read just before a task without number).
    PLProject loaded;
    // Number and level are set before addTask() is called, because the call is given no summary
    // and has to find one from what the task carries.
    auto read = [&loaded](const QString& name, const QString& number, int64_t level, int64_t loadedId) {
        auto task = PLTask::taskWithProject(&loaded, name, loaded.startDate(), 480);
        task->setOutlineNumber(number);
        task->setOutlineLevel(level);
        task->setLoadedId(loadedId);
        task->setTaskId(uint64_t(loadedId));
        EXPECT_TRUE(loaded.addTask(task, nullptr));
        return task;
    };
    // The number decides: 1.1 goes under 1, which is X, and 2.1 goes under 2, which is Y. Each of
    // these summaries is read before its child, so it can be found when the child arrives.
    const auto x = read(QStringLiteral("X"), QStringLiteral("1"), 1, 1);
    const auto x1 = read(QStringLiteral("X1"), QStringLiteral("1.1"), 2, 2);
    const auto y = read(QStringLiteral("Y"), QStringLiteral("2"), 1, 3);
    const auto y1 = read(QStringLiteral("Y1"), QStringLiteral("2.1"), 2, 4);
    const auto unnumbered = read(QStringLiteral("U"), QString(), 3, 5);
    const auto seven = read(QStringLiteral("Seven"), QStringLiteral("7"), 1, 6);
    const auto orphan = read(QStringLiteral("Orphan"), QStringLiteral("9.4"), 2, 7);

    EXPECT_EQ(x->summaryTask(), loaded.projectTask().get());
    EXPECT_EQ(x1->summaryTask(), x.get());
    EXPECT_EQ(y1->summaryTask(), y.get());
    // Without number: the task read before it (Y1, level 2 below its own 3) is its summary.
    EXPECT_EQ(unnumbered->summaryTask(), y1.get());
    EXPECT_EQ(unnumbered->outlineLevel(), 3);
    // A plain 7 belongs at the top level, whatever gap lies before it. For 9.4 no task 9 was read,
    // so the task goes to the project as well, and its level falls from 2 to 1 to fit its new
    // place.
    EXPECT_EQ(seven->summaryTask(), loaded.projectTask().get());
    EXPECT_EQ(orphan->summaryTask(), loaded.projectTask().get());
    EXPECT_EQ(orphan->outlineLevel(), 1);
    EXPECT_EQ(loaded.numberOfTasks(), 8);
    EXPECT_TRUE(loaded.needsRebuild());

    // A given summary wins.
    const auto given = PLTask::taskWithProject(&loaded, QStringLiteral("G"), loaded.startDate(), 480);
    // By this number the task would go under X. The summary handed to addTask() is used instead,
    // and the level becomes 2, one below Seven.
    given->setOutlineNumber(QStringLiteral("1.1"));
    loaded.addTask(given, seven.get());
    EXPECT_EQ(given->summaryTask(), seven.get());
    EXPECT_EQ(given->outlineLevel(), 2);
}

TEST_F(ProjectTaskInsert, AnAppendedTaskAfterASummaryAtTheEndIsItsLastChild)
{
    const auto d = appendTask(project, QStringLiteral("D"));
    const auto d1 = appendTask(project, QStringLiteral("D1"), d.get());
    rebuildProject(project);
    // The last task D1 is no summary: its summary D takes the new task.
    const auto task = PLTask::taskWithProject(&project, QStringLiteral("N"), project.startDate(), 480);
    ASSERT_TRUE(project.addTask(task));
    EXPECT_EQ(task->summaryTask(), d.get());
    EXPECT_EQ(d->childTasks().last(), task);
    // D and D1 have taken indexes 7 and 8.
    EXPECT_EQ(task->ID(), 9);
}

TEST_F(ProjectTaskInsert, TasksOfAnotherProjectAreTakenOverUnderOneSummary)
{
    PLDocument otherDocument;
    PLProject& other = *otherDocument.project();
    const auto p = appendTask(other, QStringLiteral("P"));
    const auto q = appendTask(other, QStringLiteral("Q"));
    const auto resource = appendResource(other, QStringLiteral("R"), PLResourceType::Work);
    // The assignment ties Q to a resource of the other project. It has to go when Q changes
    // project, or Q would still point at a resource held elsewhere.
    other.addAssignment(PLAssignment::assignmentWithProject(&other, q.get(), resource.get()));
    ASSERT_EQ(q->assignments().size(), 1);
    const int64_t uidOfQ = q->uid();

    const QVariantMap before = state();
    NotificationRecorder recorder(PLNumberOfTasksDidChange, &document);
    // The 2 is a row, the one of A2 at index 3, so the two tasks land at indexes 3 and 4 under A.
    // The objects themselves change project; they are not copied.
    project.insertTasks({ p, q }, 2);
    const QVariantMap after = state();

    EXPECT_EQ(project.taskAtIndex(3), p);
    EXPECT_EQ(project.taskAtIndex(4), q);
    EXPECT_EQ(p->project(), &project);
    EXPECT_TRUE(q->assignments().isEmpty());
    EXPECT_NE(q->uid(), uidOfQ);
    EXPECT_EQ(project.taskWithUID(uint64_t(q->uid())), q);
    EXPECT_EQ(p->summaryTask(), a.get());
    EXPECT_EQ(q->summaryTask(), a.get());
    expectIdsAreIndexes();
    EXPECT_EQ(recorder.count(), 1);

    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
}

TEST_F(ProjectTaskInsert, AnImportedSubtreeGoesInAsABlockUnderTheTaskBefore)
{
    PLProject other;
    const auto root = appendTask(other, QStringLiteral("Root"));
    const auto leaf = appendTask(other, QStringLiteral("Leaf"), root.get());
    // The progress entered here must be gone after the import: the leaf arrives as work not yet
    // begun.
    leaf->setPercentComplete(50);
    leaf->setActualStart(leaf->start());

    NotificationRecorder recorder(QString(), &document);
    // Here the number is a list index, unlike the row given to insertTasks(): 3 is A2's own place,
    // and A2 moves to 5 behind the two imported tasks.
    project.importTasks({ root, leaf }, 3);
    EXPECT_EQ(project.taskAtIndex(3), root);
    EXPECT_EQ(project.taskAtIndex(4), leaf);
    EXPECT_EQ(project.taskAtIndex(5), a2);
    // The task before (A1) is no summary: its summary A takes the root; the leaf stays under the root.
    EXPECT_EQ(root->summaryTask(), a.get());
    EXPECT_EQ(leaf->summaryTask(), root.get());
    EXPECT_EQ(leaf->project(), &project);
    EXPECT_EQ(leaf->percentComplete(), 0);
    EXPECT_EQ(leaf->actualStart(), PLNoDate);
    expectIdsAreIndexes();
    EXPECT_FALSE(project.isMultipleTasks());
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ProjectTaskInsert, ANewChildIsNumberedAfterEveryNamedSibling)
{
    // B has B1; a blank row is not numbered until it gets a name.
    const auto blank = PLTask::taskWithProject(&project);
    b->addChildTask(blank);
    EXPECT_TRUE(blank->outlineNumber().isEmpty());
    const auto second = PLTask::taskWithProject(&project, QStringLiteral("B2"), project.startDate(), 480);
    b->addChildTask(second);
    // B is number 2 and B1 is 2.1. The blank row comes before this child but does not count, so
    // the child is 2.2 and not 2.3.
    EXPECT_EQ(second->outlineNumber(), QStringLiteral("2.2"));
    blank->setIsNull(false);
    const auto third = PLTask::taskWithProject(&project, QStringLiteral("B3"), project.startDate(), 480);
    b->addChildTask(third);
    // The former blank row counts now. With B1 and B2 that makes three siblings ahead, hence 2.4.
    EXPECT_EQ(third->outlineNumber(), QStringLiteral("2.4"));
    // A child taken out and added again is not listed twice.
    b->removeChildTask(second.get());
    b->addChildTask(second);
    b->addChildTask(second);
    EXPECT_EQ(b->childTasks().count(second), 1);
    // Three named siblings remained while this one was out, so it comes back as 2.4, not with its
    // former 2.2.
    EXPECT_EQ(second->outlineNumber(), QStringLiteral("2.4"));
}
