/*
 * Checks that a project's assignment list stays in step with the lists held by its tasks and
 * resources through additions, removals, undo, redo and recalculation under a chosen rule. A
 * common fixture builds one task with two assignments and empties the undo stack, so that what a
 * test undoes is its own step. The undo tests take a snapshot, change the project, replay a record
 * and compare again. A replay registers the opposite record with the undo manager, and the later
 * undo and redo calls run on that. The last two tests apply one recorded map several times under
 * numbered options.
 */
#include "AssignmentTestSupport.h"
#include "ModelSnapshot.h"
#include "model/entries/PLModelNotifications.h"
#include "model/undo/PLAssignmentUndoRecords.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

/// The task Build of two days with an assignment of Anna and one of Ben.
class ProjectAssignments : public AssignmentInTask
{
protected:
    // Over two days of 480 minutes, units of 1.0 and 0.5 give 960 and 480 minutes of work, 1440
    // together. Later tests rely on these figures.
    void SetUp() override
    {
        AssignmentInTask::SetUp();
        setTaskDays(2);
        ben = addResource(QStringLiteral("Ben"));
        anna = assignInProject(*resource, 1.0);
        bens = assignInProject(*ben, 0.5);
        // The rebuild comes before the stack is emptied, so nothing from the set-up can be undone
        // in a test and canUndo() starts out false.
        rebuildProject(project);
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state() { return snapshotOfProject(project); }

    /// The assignment is once in the project's, its task's and its resource's lists.
    void expectListedOnce(const std::shared_ptr<PLAssignment>& assignment)
    {
        // A count of exactly 1 fails for a doubled entry as well as for a missing one. The
        // assignment must still have its task and resource, as both are dereferenced here.
        EXPECT_EQ(project.assignments().count(assignment), 1);
        EXPECT_EQ(assignment->task()->assignments().count(assignment), 1);
        EXPECT_EQ(assignment->resource()->assignments().count(assignment), 1);
    }

    // These pointers keep the assignments alive while they are out of the project's lists, so a
    // test can still read them or look them up after a removal.
    std::shared_ptr<PLResource> ben;
    std::shared_ptr<PLAssignment> anna, bens;
};

// The difference text is built only when the comparison fails. Both arguments then run a second
// time, so an expression such as state() must not change the project.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

} // namespace

TEST_F(ProjectAssignments, PlacesOutsideTheListHaveNoAssignment)
{
    // Valid places run from 0 to the count minus one. With two assignments, both -1 and 2 give a
    // null pointer, and 1 gives the one added second.
    EXPECT_EQ(project.numberOfAssignments(), 2);
    EXPECT_EQ(project.assignmentAtIndex(-1), nullptr);
    EXPECT_EQ(project.assignmentAtIndex(2), nullptr);
    EXPECT_EQ(project.assignmentAtIndex(1), bens);
}

TEST_F(ProjectAssignments, UndoAndRedoOfAnAdditionKeepEveryAssignmentOnceInEachList)
{
    // An operation adds an assignment and keeps the record that takes it off again.
    const auto carl = addResource(QStringLiteral("Carl"));
    // Taken after Carl became a resource, because the replay takes back his assignment and not the
    // resource itself.
    const QVariantMap before = state();
    // The record is made before the change, since it holds the task's old values. The assignment
    // to remove is entered later, once it exists.
    const auto record = project.assignmentUndoDictionaryWithTask(task.get());
    ASSERT_EQ(record->task, task);
    ASSERT_NE(record->oldTaskValues, nullptr);
    const auto added = assignInProject(*carl, 1.0);
    record->assignmentsToRemove.append(added);
    project.recalcProject();
    const QVariantMap after = state();

    NotificationRecorder recorder(PLNumberOfAssignmentsDidChange, &document);
    project.updateAssignmentsForUndo(record);
    EXPECT_SAME_STATE(before, state());
    EXPECT_EQ(project.assignmentWithUID(added->uid()), nullptr);
    EXPECT_TRUE(carl->assignments().isEmpty());
    // One replay posts one notification, and its user info lists the tasks concerned, here Build
    // alone.
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(
        recorder.notifications[0].userInfo.value(PLTasksAssignmentsKey).value<PLTaskPtrList>(), PLTaskPtrList { task });

    // The opposite record was registered: it adds the very assignment back.
    undo()->undo();
    EXPECT_SAME_STATE(after, state());
    expectListedOnce(added);
    expectListedOnce(anna);
    undo()->redo();
    EXPECT_SAME_STATE(before, state());
    // The assignment has now been added, removed, put back, removed and put back again. The
    // project must hold three assignments, with no second copy of Carl's.
    undo()->undo();
    expectListedOnce(added);
    EXPECT_EQ(project.numberOfAssignments(), 3);
}

TEST_F(ProjectAssignments, UndoOfARemovalPutsTheAssignmentsBackAtTheirPlacesInEveryList)
{
    // The lists: the project's and Build's hold Anna, Ben, Carl; Anna's holds Build's before Paint's, which
    // start together, so that only the recorded place keeps that order.
    const auto carls = assignInProject(*addResource(QStringLiteral("Carl")), 1.0);
    const auto paint = appendTask(project, QStringLiteral("Paint"));
    // assignInProject takes no task, so the assignment on Paint is created directly and then added
    // to the project.
    const auto annaOnPaint = PLAssignment::assignmentWithProject(&project, paint.get(), resource.get(), 1.0);
    project.addAssignment(annaOnPaint);
    rebuildProject(project);
    // Turns a list into text such as "Build/Anna, Build/Ben", so that one comparison covers both
    // content and order and a failure prints readable lists.
    const auto names = [](const QList<std::shared_ptr<PLAssignment>>& list) {
        QStringList result;
        for (const auto& assignment : list)
            result.append(assignment->task()->name() + QLatin1Char('/') + assignment->resource()->name());
        return result.join(QStringLiteral(", ")).toStdString();
    };
    const std::string all = "Build/Anna, Build/Ben, Build/Carl, Paint/Anna";
    const std::string onBuild = "Build/Anna, Build/Ben, Build/Carl";
    const std::string annasList = "Build/Anna, Paint/Anna";
    ASSERT_EQ(names(project.assignments()), all);
    ASSERT_EQ(names(task->assignments()), onBuild);
    ASSERT_EQ(names(resource->assignments()), annasList);
    // Settling and rebuilding the sections work on the live project, not on a copy. Both files of
    // a comparison go through the same steps before their bytes are compared.
    const auto savedFile = [this] {
        settleProject(project);
        for (const auto& entry : project.tasks())
            entry->rebuildSections();
        return project.exportPLPFileAsTemplate(false);
    };
    // Goes from coarse to fine: the order of the three lists, the look-up, the snapshot, then the
    // file. The look-up is asked for the last assignment because its index shifts with each
    // removal before it: with Build/Anna gone it would be 2, and undo has to bring it back to 3.
    const auto expectBefore = [&](const QVariantMap& before, const QByteArray& beforeFile) {
        EXPECT_EQ(names(project.assignments()), all);
        EXPECT_EQ(names(task->assignments()), onBuild);
        EXPECT_EQ(names(resource->assignments()), annasList);
        EXPECT_EQ(project.indexOfAssignment(annaOnPaint.get()), 3u) << "the look-ups follow the list";
        EXPECT_SAME_STATE(before, snapshotOfProjectWithoutEditScratch(project));
        EXPECT_EQ(savedFile(), beforeFile) << "undo gives back the saved file byte for byte";
    };

    // The edit is kept as a function and not run while the table is built, so that the loop can
    // record the state before it. The text in left is the task's list after the edit.
    struct Case
    {
        const char* edit;
        std::function<void()> apply;
        std::string left;
    };
    const Case cases[] = {
        { "the first of the task's", [&] { project.removeAssignments({ anna }, *task); }, "Build/Ben, Build/Carl" },
        { "the first and the last at once",
            [&] {
                project.removeAssignments({ anna, carls }, *task);
            },
            "Build/Ben" },
        { "keeping the duration",
            [&] {
                // The assignments are passed in the reverse of their list order, yet undo has to
                // put Anna back at place 0 and Ben at place 1.
                project.removeAssignmentsAndKeepDuration({ bens, anna }, *task);
            },
            "Build/Carl" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        // Each case ends with an undo, so the next one starts from the full lists. Emptying the
        // stack drops the redo step that is left over.
        undo()->removeAllActions();
        const QVariantMap before = snapshotOfProjectWithoutEditScratch(project);
        const QByteArray beforeFile = savedFile();

        c.apply();
        ASSERT_EQ(names(task->assignments()), c.left);
        const QByteArray afterFile = savedFile();
        const QVariantMap after = snapshotOfProjectWithoutEditScratch(project);
        // The second round replays records that were themselves registered by a replay, which
        // shows that nothing is lost or added from one replay to the next.
        for (int round = 0; round < 2; ++round) {
            undo()->undo();
            expectBefore(before, beforeFile);
            undo()->redo();
            EXPECT_EQ(names(task->assignments()), c.left);
            EXPECT_SAME_STATE(after, snapshotOfProjectWithoutEditScratch(project));
            EXPECT_EQ(savedFile(), afterFile);
        }
        undo()->undo();
        for (const auto& assignment : project.assignments())
            expectListedOnce(assignment);
    }

    // The list update of the assign dialog hands its record to the caller, whose replay is the undo.
    undo()->removeAllActions();
    const QVariantMap before = snapshotOfProjectWithoutEditScratch(project);
    const QByteArray beforeFile = savedFile();
    std::shared_ptr<PLAssignmentsUndoRecord> record;
    // The list passed is the task's whole new list: with only Carl's assignment in it, Anna's and
    // Ben's are taken off. The record comes back through the last argument.
    ASSERT_TRUE(project.updateAssignmentsOfTask(*task, { carls }, &record));
    ASSERT_NE(record, nullptr);
    const QByteArray afterFile = savedFile();
    // Replaying the record by hand registers its opposite, so the undo() below acts as a redo and
    // leaves Carl alone on the task.
    project.updateAssignmentsForUndo(record);
    expectBefore(before, beforeFile);
    undo()->undo();
    EXPECT_EQ(names(task->assignments()), "Build/Carl");
    EXPECT_EQ(savedFile(), afterFile);
}

TEST_F(ProjectAssignments, ReplayRewritesValuesByUidAndPassesOverAssignmentsThatAreGone)
{
    const QVariantMap before = state();
    const auto record = project.assignmentUndoDictionaryWithTask(task.get());
    // The copy holds units of 1.0 and empty notes. It is a different object from the live
    // assignment, so the replay has to find the live one by its uid and write the values into it.
    record->assignmentsToUpdate.append(anna->copy());
    // Created but never added to the project, so the replay finds nothing to remove for it and
    // must leave the count at 2.
    const auto gone = PLAssignment::assignmentWithProject(&project, task.get(), ben.get());
    record->assignmentsToRemove.append(gone);
    anna->setUnits(0.25);
    anna->setNotes(QStringLiteral("changed"));

    project.updateAssignmentsForUndo(record);
    EXPECT_DOUBLE_EQ(anna->units(), 1.0);
    EXPECT_TRUE(anna->notes().isEmpty());
    EXPECT_EQ(project.numberOfAssignments(), 2);
    EXPECT_SAME_STATE(before, state());
    // The opposite record took the values present at the time of the replay, so undo brings back
    // 0.25 and the changed text.
    undo()->undo();
    EXPECT_DOUBLE_EQ(anna->units(), 0.25);
    EXPECT_EQ(anna->notes(), QStringLiteral("changed"));
}

TEST_F(ProjectAssignments, BatchRemovalsTellEachTaskOnce)
{
    NotificationRecorder recorder(QString(), &document);
    // An empty set removes nothing and returns false. In the next call row 7 lies past the end and
    // is passed over, while rows 0 and 1 are removed.
    EXPECT_FALSE(project.removeAssignmentsAtRows(PLIndexSet()));
    ASSERT_TRUE(project.removeAssignmentsAtRows(PLIndexSet { 0, 1, 7 }));
    EXPECT_EQ(project.numberOfAssignments(), 0);
    EXPECT_TRUE(task->assignments().isEmpty());
    EXPECT_TRUE(resource->assignments().isEmpty());
    // The task keeps the work its assignments gave it; what only assignments bring (units, costs) goes.
    EXPECT_EQ(task->work(), 1440);
    EXPECT_DOUBLE_EQ(task->assignmentsUnits(), 0);
    EXPECT_DOUBLE_EQ(task->cost(), 0);
    // The batch flag must be off again afterwards. If it stayed on, later additions would only
    // mark the project, as the next test shows.
    EXPECT_FALSE(project.isMultipleAssignments());
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undo()->canUndo());

    const auto again = assignInProject(*ben, 1.0);
    // The result tells whether anything was removed: the second call finds the resource without
    // assignments and returns false.
    EXPECT_TRUE(project.removeAssignmentsFromResource(*ben));
    EXPECT_FALSE(project.removeAssignmentsFromResource(*ben));
    EXPECT_EQ(project.indexOfAssignment(again.get()), PLNotFound);
    EXPECT_TRUE(ben->assignments().isEmpty());
}

TEST_F(ProjectAssignments, WhileBatchedAnAdditionOnlyMarksTheProject)
{
    const double work = task->work();
    project.setNeedsRecalc(false);
    // While this flag is on, an addition sets needsRecalc and leaves the task's work as it was, so
    // the calculation remains to be done later.
    project.setMultipleAssignments(true);
    assignInProject(*addResource(QStringLiteral("Carl")), 1.0);
    EXPECT_TRUE(project.needsRecalc());
    EXPECT_DOUBLE_EQ(task->work(), work);
    project.setMultipleAssignments(false);

    // The addition above set the mark, so it is cleared first. Outside a batch and with false as
    // second argument, a reported change leaves it clear.
    project.setNeedsRecalc(false);
    project.assignmentDidChange(anna.get(), false);
    EXPECT_FALSE(project.needsRecalc());
}

TEST_F(ProjectAssignments, ClearingNotesIsOneStepThatGivesTheTextsBack)
{
    NotificationRecorder recorder(PLAssignmentDidChange, &document);
    // Neither assignment has notes yet, so the call posts nothing and registers no step. Otherwise
    // the user would get an undo without any effect.
    project.clearNotesOfAssignments({ anna, bens });
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undo()->canUndo());

    anna->setNotes(QStringLiteral("call first"));
    project.clearNotesOfAssignments({ anna, bens });
    EXPECT_TRUE(anna->notes().isEmpty());
    // Two assignments were passed but only one had a text, hence one notification. Undo and redo
    // add one each, which gives the 3 at the end.
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionClearNotes")));
    undo()->undo();
    EXPECT_EQ(anna->notes(), QStringLiteral("call first"));
    EXPECT_TRUE(bens->notes().isEmpty());
    undo()->redo();
    EXPECT_TRUE(anna->notes().isEmpty());
    EXPECT_EQ(recorder.count(), 3);
}

TEST_F(ProjectAssignments, TheResourceChangeRecordIsTheProjectsRecord)
{
    // Asked of the assignment, the record still names the task and carries its old values,
    // recognised here by the guid. Nothing has been removed, so there is nothing to add back.
    const auto record = anna->undoDictionaryForResourceChange();
    ASSERT_EQ(record->task, task);
    ASSERT_NE(record->oldTaskValues, nullptr);
    EXPECT_EQ(record->oldTaskValues->guid(), task->guid());
    EXPECT_TRUE(record->assignmentsToAdd.isEmpty());
}

TEST_F(ProjectAssignments, ADurationChangeOfTheTaskIsAppliedAgainUnderTheChosenRule)
{
    // Anna works 960 and Ben 480 minutes over two days; the task grows to three days.
    ASSERT_DOUBLE_EQ(anna->work(), 960);
    ASSERT_DOUBLE_EQ(bens->work(), 480);
    // Taken while the task still lasts two days, because the options are calculated from these old
    // values and not from what the previous option left behind.
    const QVariantMap record = anna->undoDictionaryWithTaskAndAssignments();
    task->setDuration(3 * 480);
    task->durationDidChange();
    project.registerLastAssignmentChange(3, task, record);

    struct Case
    {
        uint64_t option;
        double annasWork;
        double bensWork;
        double annasUnits;
    };
    // Under option 1 the units of 1.0 and 0.5 over 1440 minutes give 1440 and 720 minutes of work.
    // Under option 2 Anna's 960 minutes spread over 1440 give units of about 0.667.
    const Case cases[] = {
        { 1, 1440, 720, 1.0 }, // the units stay: the work grows with the duration
        { 2, 960, 480, 960.0 / 1440 }, // the work stays: the units shrink
        { 1, 1440, 720, 1.0 }, // each choice starts again from the record
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.option);
        project.applyLastAssignmentChangeOption(test.option);
        EXPECT_EQ(project.lastAssignmentChangeOption(), test.option);
        EXPECT_EQ(task->duration(), 3 * 480);
        EXPECT_DOUBLE_EQ(anna->work(), test.annasWork);
        EXPECT_DOUBLE_EQ(bens->work(), test.bensWork);
        EXPECT_NEAR(anna->calcUnits(), test.annasUnits, 1e-9);
        EXPECT_DOUBLE_EQ(task->work(), test.annasWork + test.bensWork);
    }
}

TEST_F(ProjectAssignments, AWorkChangeOfTheTaskSharesTheNewWorkUnderTheChosenRule)
{
    // Sums the task's work from its assignments first, 960 + 480 = 1440, so that the new value of
    // 2160 has a known base to be compared with.
    task->calculateAllValuesFromAssignments();
    ASSERT_DOUBLE_EQ(task->work(), 1440);
    const QVariantMap record = anna->undoDictionaryWithTaskAndAssignments();
    // The task's work went from 1440 to 2160 minutes.
    task->setWork(2160);
    project.registerLastAssignmentChange(6, task, record);

    project.applyLastAssignmentChangeOption(1);
    // Each share grows by the factor 1.5; the units stay and the assignments last longer.
    EXPECT_DOUBLE_EQ(anna->work(), 1440);
    EXPECT_DOUBLE_EQ(bens->work(), 720);
    EXPECT_NEAR(anna->calcUnits(), 1.0, 1e-9);
    // At units of 1.0, 1440 minutes of work take 1440 minutes, so the assignment now lasts three
    // days instead of two.
    EXPECT_EQ(anna->duration(), 1440);

    // This choice also starts from the record and not from the result of the first one: the
    // duration is back at 960, and 1440 / 960 gives units of 1.5.
    project.applyLastAssignmentChangeOption(2);
    // The duration stays and the units grow.
    EXPECT_DOUBLE_EQ(anna->work(), 1440);
    EXPECT_EQ(anna->duration(), 960);
    EXPECT_NEAR(anna->calcUnits(), 1.5, 1e-9);
}
