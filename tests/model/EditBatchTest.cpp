/*
 * Tests that edits made while a PLEditBatch is open are gathered, so that closing it brings one
 * recalculation, one undo step and one notification per name. A shared fixture builds six linked
 * tasks and a window controller that records the statuses and view state reads the tests count.
 * The tests open a batch in an inner block, write values, and look at the project before and after
 * the brace that destroys it. Snapshots taken around a batch are compared after undo and redo. A
 * derived fixture adds resources and assignments, so that their values are compared too.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "foundation/PLDateTime.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLEditBatch.h"
#include "model/tasks/PLLink.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestSchedulingMessages.h"
#include "support/TestWindowController.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// Both arguments are expanded twice, once for the comparison and once for the message. The message
// is built only on failure, so a snapshot call passed as an argument then runs a second time and
// must give the same result for the described difference to be the right one.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

// 0 project, 1..6 tasks T1..T6, each linked finish-to-start to the next.
class EditBatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        document.setController(&controller);
        for (int i = 1; i <= 6; ++i) {
            tasks.append(appendTask(project, QStringLiteral("T%1").arg(i)));
            // The qualified call runs PLEntry's own version, whatever PLTask declares or overrides
            // under that name.
            tasks.last()->PLEntry::setTaskMode(PLTaskMode::Automatic);
        }
        // Starts at 1 because each pass links a task to the one before it: six tasks give five
        // links, T1 to T2 up to T5 to T6.
        for (qsizetype i = 1; i < tasks.size(); ++i) {
            auto link
                = PLLink::linkWithProject(&project, tasks[i - 1].get(), tasks[i].get(), PLLinkType::FinishToStart);
            project.appendLink(link);
            tasks[i - 1]->addSuccessorLink(link);
            tasks[i]->addPredecessorLink(link);
        }
        rebuildProject(project);
        // No step of the set-up stays open for the tests' own groups.
        QCoreApplication::processEvents();
        undo()->removeAllActions();
        controller.statuses.clear();
        controller.viewStateReads = 0;
    }

    PLUndoManager* undo() { return document.undoManager(); }
    /// The recalculations run since the last clear (each shows "Calculating" first).
    qsizetype recalculations() const { return controller.statusesOfType(PLStatusKind::Working).size(); }
    bool setDuration(PLTask& task, int64_t minutes)
    {
        return task.setValue(QVariant::fromValue<qlonglong>(minutes), QStringLiteral("PLTaskDuration"), true, true, {});
    }

    TestSchedulingMessages messages;
    // Declared before the document, so it is destroyed after it: SetUp() gives the document a
    // pointer to this controller.
    TestWindowController controller;
    PLDocument document;
    // Bound to the document's project during construction, so it must stay below the document
    // member; members are initialised in the order of declaration.
    PLProject& project = *document.project();
    QList<std::shared_ptr<PLTask>> tasks;
};

} // namespace

TEST_F(EditBatch, ValuesWrittenInsideOneScopeRecalculateOnceWhenItCloses)
{
    const PLDateTime lastFinishBefore = tasks.last()->finish();
    {
        PLEditBatch batch(project);
        for (const auto& task : tasks)
            ASSERT_TRUE(setDuration(*task, 2 * 480));
        EXPECT_EQ(recalculations(), 0);
        EXPECT_TRUE(project.needsRecalc());
    }
    EXPECT_EQ(recalculations(), 1);
    EXPECT_FALSE(project.needsRecalc());
    EXPECT_FALSE(project.inEditBatch());
    const PLDateTime batchedFinish = tasks.last()->finish();
    // Guards the comparison at the end: had the batch left the finish untouched, two equal
    // finishes would show little.
    EXPECT_NE(batchedFinish, lastFinishBefore);

    // Without a scope every value recalculates at once, and the same values give the same schedule.
    for (const auto& task : tasks)
        ASSERT_TRUE(setDuration(*task, 480));
    // Going to 480 first makes each following write of 960 a real change. Those six writes
    // recalculated as well, so their statuses are dropped before counting.
    controller.statuses.clear();
    for (const auto& task : tasks)
        ASSERT_TRUE(setDuration(*task, 2 * 480));
    EXPECT_EQ(recalculations(), tasks.size());
    EXPECT_EQ(tasks.last()->finish(), batchedFinish);
}

TEST_F(EditBatch, NestedScopesRecalculateOnlyWhenTheOutermostCloses)
{
    {
        PLEditBatch outer(project);
        {
            PLEditBatch inner(project);
            ASSERT_TRUE(setDuration(*tasks[0], 3 * 480));
        }
        // The inner scope has closed, but the project still counts as in a batch because the outer
        // one is open, so the write to T2 below is held back too.
        EXPECT_TRUE(project.inEditBatch());
        EXPECT_EQ(recalculations(), 0);
        ASSERT_TRUE(setDuration(*tasks[1], 3 * 480));
    }
    EXPECT_EQ(recalculations(), 1);
    EXPECT_FALSE(project.needsRecalc());

    // A scope in which nothing changed calculates nothing.
    controller.statuses.clear();
    {
        PLEditBatch idle(project);
    }
    EXPECT_EQ(recalculations(), 0);
}

TEST_F(EditBatch, OneScopeIsOneUndoStepWithOneViewState)
{
    const QVariantMap before = snapshotOfProjectWithoutEditScratch(project);
    // Gives the controller a view state to hand out, so that the read count and the state restored
    // by undo can be checked.
    controller.state = { { QStringLiteral("PLViewName"), QStringLiteral("Gantt") } };
    {
        PLEditBatch batch(project, QStringLiteral("PLUndoActionSortTasks"));
        for (const auto& task : tasks)
            ASSERT_TRUE(setDuration(*task, 2 * 480));
    }
    const QVariantMap after = snapshotOfProjectWithoutEditScratch(project);
    EXPECT_EQ(undo()->groupingLevel(), 0);
    EXPECT_EQ(undo()->undoGroupCount(), 1);
    EXPECT_EQ(controller.viewStateReads, 1);
    // The batch was given a key, not a text; the undo manager is expected to show the entry for
    // that key in the PLUndoActionStrings table.
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionSortTasks")));

    controller.statuses.clear();
    undo()->undo();
    settleProject(project);
    EXPECT_SAME_STATE(before, snapshotOfProjectWithoutEditScratch(project));
    EXPECT_EQ(controller.restoredStates.size(), 1);
    undo()->redo();
    settleProject(project);
    EXPECT_SAME_STATE(after, snapshotOfProjectWithoutEditScratch(project));
}

namespace {

/// What the project snapshot leaves out of assignments: their values and distributions, by GUID.
QVariantMap assignmentValues(const PLProject& project)
{
    // QVariantMap keeps its keys sorted, so two results compare equal whatever order the project
    // lists its assignments in. Each assignment must have a distribution, since it is dereferenced
    // to take its snapshot.
    QVariantMap values;
    for (const auto& assignment : project.assignments()) {
        values.insert(assignment->guid(),
            QVariantMap { { QStringLiteral("units"), assignment->units() },
                { QStringLiteral("calcUnits"), assignment->calcUnits() },
                { QStringLiteral("work"), assignment->work() },
                { QStringLiteral("start"), QVariant::fromValue<qlonglong>(assignment->start()) },
                { QStringLiteral("finish"), QVariant::fromValue<qlonglong>(assignment->finish()) },
                { QStringLiteral("timephasedData"), snapshotOfTimephasedData(*assignment->timephasedData()) } });
    }
    return values;
}

// The fixture's chain with two resources assigned to some of its tasks and to one task apart from it.
class MixedEditBatch : public EditBatch
{
protected:
    /// Writes durations (as minutes and as text, one task twice), a name, a percentage complete (on a task
    /// of the chain or on the one apart), a constraint and an assignment's units in one batch, then undoes
    /// and redoes it twice, comparing every value, derived ones included, with the state before and after.
    void checkUndoAndRedo(bool progressInChain)
    {
        const auto anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
        const auto ben = appendResource(project, QStringLiteral("Ben"), PLResourceType::Work);
        const auto assign = [&](PLTask& task, PLResource& resource, double units) {
            auto assignment = PLAssignment::assignmentWithProject(&project, &task, &resource, units);
            project.addAssignment(assignment);
            return assignment;
        };
        // No link is made to this task, so progress written on it stays outside the chain T1 to
        // T6.
        const auto apart = appendTask(project, QStringLiteral("Apart"));
        apart->PLEntry::setTaskMode(PLTaskMode::Automatic);
        assign(*apart, *ben, 1.0);
        assign(*tasks[0], *anna, 1.0);
        assign(*tasks[2], *ben, 1.0);
        // Kept because its units are rewritten in the batch. It belongs to T5, the task that gets
        // the progress when progressInChain is true, so in that case one task takes both kinds of
        // change.
        const auto shared = assign(*tasks[4], *anna, 1.0);
        assign(*tasks[5], *ben, 0.5);
        settleProject(project);
        QCoreApplication::processEvents();
        undo()->removeAllActions();

        const auto write = [](PLEntry& entry, const char* column, const QVariant& value) {
            return entry.setValue(value, QLatin1String(column), true, true, {});
        };
        const QVariantMap before = snapshotOfProjectWithoutEditScratch(project);
        const QVariantMap assignmentsBefore = assignmentValues(project);
        const PLDateTime lastFinishBefore = tasks.last()->finish();
        {
            PLEditBatch batch(project);
            // Durations of tasks with and without assignments, as minutes and as text; one task twice.
            ASSERT_TRUE(write(*tasks[0], "PLTaskDuration", QVariant::fromValue<qlonglong>(3 * 480)));
            ASSERT_TRUE(write(*tasks[1], "PLTaskDuration", QVariant::fromValue<qlonglong>(2 * 480)));
            ASSERT_TRUE(write(*tasks[5], "PLTaskDurationString", QStringLiteral("4d")));
            ASSERT_TRUE(write(*tasks[1], "PLTaskName", QStringLiteral("Renamed")));
            ASSERT_TRUE(write(progressInChain ? *tasks[4] : *apart, "PLTaskPercentComplete", 0.5));
            ASSERT_TRUE(write(*tasks[3], "PLTaskConstraintType", 4));
            ASSERT_TRUE(write(*tasks[3], "PLTaskConstraintDate", nsDateFromDateTime(at(9, 8))));
            // Percent text is converted on the way in: "50%" must read back as 0.5, where the
            // assignment was made with 1.0.
            ASSERT_TRUE(write(*shared, "PLAssignmentUnits", QStringLiteral("50%")));
            // T2 was set to 960 minutes earlier in this batch and now gets 2400. Undo has to end
            // at the duration from before both writes, not at 960, and redo at 2400.
            ASSERT_TRUE(write(*tasks[1], "PLTaskDuration", QVariant::fromValue<qlonglong>(5 * 480)));
        }
        QCoreApplication::processEvents();
        const QVariantMap after = snapshotOfProjectWithoutEditScratch(project);
        const QVariantMap assignmentsAfter = assignmentValues(project);
        // The writes reached derived values: the linked chain moved and the assignments were rescheduled.
        EXPECT_NE(tasks.last()->finish(), lastFinishBefore);
        EXPECT_EQ(tasks[3]->constraintDate(), at(9, 8));
        EXPECT_EQ(shared->units(), 0.5);
        EXPECT_NE(assignmentsAfter, assignmentsBefore);
        // An assertion that stops the helper, since the loop undoes one step per round; with a
        // second group on the stack it would take back only part of the batch.
        ASSERT_EQ(undo()->undoGroupCount(), 1);

        // Twice round, so that the redo's own records are tried as well.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            undo()->undo();
            settleProject(project);
            EXPECT_SAME_STATE(before, snapshotOfProjectWithoutEditScratch(project));
            EXPECT_SAME_STATE(assignmentsBefore, assignmentValues(project));
            EXPECT_EQ(tasks.last()->finish(), lastFinishBefore);
            undo()->redo();
            settleProject(project);
            EXPECT_SAME_STATE(after, snapshotOfProjectWithoutEditScratch(project));
            EXPECT_SAME_STATE(assignmentsAfter, assignmentValues(project));
        }
    }
};

} // namespace

TEST_F(MixedEditBatch, UndoAndRedoOfABatchOfMixedWritesRestoreEveryValue)
{
    checkUndoAndRedo(false);
}

// With the progress on a task of the chain, the redo calculates between its steps where the batch calculated
// once: a started task keeps the late dates of its last calculation before it started, so its undo records
// must bring those back too.
TEST_F(MixedEditBatch, RedoWithProgressInsideTheChainGivesTheSameLateDates)
{
    checkUndoAndRedo(true);
}

TEST_F(EditBatch, NotificationsArePostedOncePerNameWhenTheScopeCloses)
{
    NotificationRecorder recorder(QString(), &document);
    {
        PLEditBatch batch(project);
        for (const auto& task : tasks)
            ASSERT_TRUE(setDuration(*task, 2 * 480));
        // The same task twice stays one entry.
        ASSERT_TRUE(setDuration(*tasks[0], 3 * 480));
        EXPECT_EQ(recorder.count(), 0) << "nothing reaches the views while the scope is open";
    }
    EXPECT_EQ(recorder.count(PLTaskDidChange), 1);
    QStringList names;
    for (const auto& notification : recorder.notifications)
        names.append(notification.name);
    // A set drops duplicates, so its size equals the list's only when no name was posted twice.
    // The joined names show the repeated one on failure.
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size()) << names.join(u',').toStdString();

    const auto changed = std::find_if(recorder.notifications.begin(), recorder.notifications.end(),
        [](const PLNotification& n) { return n.name == PLTaskDidChange; });
    ASSERT_NE(changed, recorder.notifications.end());
    // A notification for several entries carries a list under PLEntriesKey; PLEntryKey is kept for
    // a single one, so listeners have to handle both forms.
    EXPECT_FALSE(changed->userInfo.contains(PLEntryKey));
    const auto entries = changed->userInfo.value(PLEntriesKey).value<PLEntryPtrList>();
    ASSERT_EQ(entries.size(), tasks.size());
    // T1 was written first and again last, and still has to be entry 0: a repeat must not move it
    // to the end.
    for (qsizetype i = 0; i < tasks.size(); ++i)
        EXPECT_EQ(entries[i], tasks[i]) << "in the order of the first post, at " << i;

    // A scope of one edit posts it in the form of a single post.
    recorder.clear();
    {
        PLEditBatch batch(project);
        ASSERT_TRUE(setDuration(*tasks[2], 480));
    }
    ASSERT_EQ(recorder.count(PLTaskDidChange), 1);
    for (const auto& notification : recorder.notifications) {
        if (notification.name == PLTaskDidChange) {
            EXPECT_EQ(notification.userInfo.value(PLEntryKey).value<std::shared_ptr<PLEntry>>(), tasks[2]);
            EXPECT_FALSE(notification.userInfo.contains(PLEntriesKey));
        }
    }
}

TEST_F(EditBatch, HeldListsOfEntriesAreJoined)
{
    NotificationRecorder recorder(PLTaskDidChange, &document);
    {
        PLEditBatch batch(project);
        // Posted directly, without an edit, so the lists to merge are exactly these: {T1}, then
        // {T2, T1}. The second adds only T2, giving {T1, T2}; plain appending would give T1 twice.
        document.postNotification(PLTaskDidChange, { { PLTasksKey, QVariant::fromValue(PLTaskPtrList { tasks[0] }) } });
        document.postNotification(
            PLTaskDidChange, { { PLTasksKey, QVariant::fromValue(PLTaskPtrList { tasks[1], tasks[0] }) } });
    }
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.notifications[0].userInfo.value(PLTasksKey).value<PLTaskPtrList>(),
        (PLTaskPtrList { tasks[0], tasks[1] }));
}

TEST_F(EditBatch, AnExceptionClosesTheScopeWithoutCalculating)
{
    NotificationRecorder recorder(PLTaskDidChange, &document);
    // Unwinding destroys the batch before the handler is entered, so the checks below see a closed
    // scope.
    try {
        PLEditBatch batch(project);
        ASSERT_TRUE(setDuration(*tasks[0], 2 * 480));
        throw std::runtime_error("failed gesture");
    } catch (const std::runtime_error&) { }
    EXPECT_FALSE(project.inEditBatch());
    EXPECT_EQ(undo()->groupingLevel(), 0) << "the undo group is closed";
    EXPECT_EQ(recalculations(), 0);
    // Closing skipped the calculation, so the mark must survive, or T1's new duration would stay
    // out of the schedule.
    EXPECT_TRUE(project.needsRecalc()) << "the next edit recalculates";
    EXPECT_EQ(recorder.count(), 1) << "what changed is still told";

    // The project works normally afterwards.
    ASSERT_TRUE(setDuration(*tasks[1], 3 * 480));
    // One run serves both the new value for T2 and the mark left over from the failed scope.
    EXPECT_EQ(recalculations(), 1);
    EXPECT_FALSE(project.needsRecalc());
}

TEST_F(EditBatch, EveryChangeHookOnlyMarksTheProjectInsideAScope)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    // Three hooks are called with no object, so inside a scope they have to accept null and still
    // mark the project.
    const Case cases[] = {
        { "task", [this] { project.taskDidChange(tasks[0].get(), true); } },
        { "assignment", [this] { project.assignmentDidChange(nullptr, true); } },
        { "resource", [this] { project.resourceDidChange(nullptr, true); } },
        { "link", [this] { project.linkDidChange(nullptr, true); } },
    };
    for (const Case& c : cases) {
        controller.statuses.clear();
        {
            PLEditBatch batch(project);
            // Called twice, so that a single recalculation at the close shows the marks are merged
            // and not counted.
            c.change();
            c.change();
            EXPECT_EQ(recalculations(), 0) << c.name;
            EXPECT_TRUE(project.needsRecalc()) << c.name;
        }
        EXPECT_EQ(recalculations(), 1) << c.name;
        EXPECT_FALSE(project.needsRecalc()) << c.name;
    }
}
