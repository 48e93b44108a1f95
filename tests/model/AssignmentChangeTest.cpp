/*
 * Checks how assignments and their task adjust to each other after an edit. An edit has two steps:
 * a setter stores the new value, then the matching DidChange call works out the dependent dates,
 * work and units. Edits made on an assignment itself mostly call saveValues() first, which records
 * the state before the edit. Work and units edits also leave a remembered change in the project,
 * whose menu options apply the same edit again under another rule. The remaining tests cover
 * resource changes, splits and the records used for undo.
 */
#include "AssignmentTestSupport.h"
#include "foundation/PLMenuDescription.h"
#include "model/undo/PLAssignmentUndoRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Reactions of assignments to progress and elapsed-time changes of their task, to their own actual dates,
// to a new resource, and the assignment-change menu.

TEST_F(AssignmentInTask, TaskActualDurationGivesTheWorkDone)
{
    // The cases run in order on the same assignment, so the last one also checks the way back:
    // after the task was finished, an actual duration of 0 has to clear the actual work and both
    // actual dates.
    struct Case
    {
        PLDuration taskActual;
        double actualWork;
        int64_t percent;
        bool finished;
    };
    // A two-day task of 960 minutes with a full-time assignment.
    const Case cases[] = { { 480, 480, 50, false }, { 960, 960, 100, true }, { 0, 0, 0, false } };
    setTaskDays(2);
    const auto assignment = assignInProject(*resource, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taskActual);
        // The setter only stores the task's value; the call after it carries the progress to the
        // assignment and sums the actual work on the task.
        task->setActualDuration(c.taskActual);
        task->actualDurationDidChange();
        EXPECT_DOUBLE_EQ(assignment->actualWork(), c.actualWork);
        EXPECT_EQ(assignment->percentWorkComplete(), c.percent);
        EXPECT_EQ(assignment->actualFinish(), c.finished ? assignment->finish() : PLNoDate);
        EXPECT_EQ(assignment->actualStart(), c.actualWork > 0 ? assignment->start() : PLNoDate);
        EXPECT_DOUBLE_EQ(task->actualWork(), c.actualWork);
    }
    EXPECT_EQ(assignment->completeThrough(), assignment->start());
}

TEST_F(AssignmentInTask, TaskActualStartMovesAssignmentsWithoutProgress)
{
    setTaskDays(2);
    const auto assignment = create(*resource, 1.0);
    // The whole assignment moves by a day and keeps its two days of work, so it ends on Wednesday
    // at 17:00.
    task->setActualStart(at(1, 8));
    task->actualStartDidChange();
    EXPECT_EQ(assignment->taskStart(), at(1, 8));
    EXPECT_EQ(assignment->start(), at(1, 8));
    EXPECT_EQ(assignment->finish(), at(2, 17));
    EXPECT_DOUBLE_EQ(assignment->work(), 960);
    // Nothing was done yet, so the assignment has no actual start of its own.
    EXPECT_EQ(assignment->actualStart(), PLNoDate);

    // Without an actual start the assignment goes back to the task's early start.
    task->setActualStart(PLNoDate);
    task->actualStartDidChange();
    EXPECT_EQ(assignment->start(), at(0, 8));
    EXPECT_EQ(assignment->finish(), at(1, 17));
    EXPECT_EQ(assignment->percentWorkComplete(), 0);
}

TEST_F(AssignmentInTask, OwnActualStartTakesTheOtherAssignmentsAlong)
{
    setTaskDays(2);
    const auto started = create(*resource, 1.0);
    const auto waiting = create(*addResource(QStringLiteral("Ben")), 1.0);
    const auto working = create(*addResource(QStringLiteral("Cleo")), 1.0);
    // Work is set without a reaction; having any actual work is enough to keep this assignment in
    // place later.
    working->setActualWork(240);
    ASSERT_EQ(waiting->start(), at(0, 8));

    // The values are saved before the edit, so that the reaction can compare the new actual start
    // with the state before it.
    started->saveValues();
    started->setActualStart(at(1, 8));
    started->actualStartDidChange(false);
    EXPECT_EQ(started->start(), at(1, 8));
    EXPECT_EQ(started->finish(), at(2, 17));
    // The new start is not expressed as a delay against the task: the delay stays 0.
    EXPECT_EQ(started->delay(), 0);
    // One that has not started starts with it; one with work done stays.
    EXPECT_EQ(waiting->start(), at(1, 8));
    EXPECT_EQ(waiting->finish(), at(2, 17));
    EXPECT_EQ(working->start(), at(0, 8));

    started->saveValues();
    // Clearing the actual start also takes back progress: the assignment returns to Monday, with
    // no actual work and nothing complete beyond its start.
    started->setActualStart(PLNoDate);
    started->actualStartDidChange(false);
    EXPECT_EQ(started->start(), at(0, 8));
    EXPECT_EQ(started->actualWork(), 0);
    EXPECT_EQ(started->completeThrough(), started->start());
}

TEST_F(AssignmentInTask, ActualFinishSetAndCleared)
{
    setTaskDays(2);
    const auto assignment = create(*resource, 1.0);
    assignment->saveValues();
    // Finished a day early: the work of that day is all there is.
    assignment->setActualFinish(at(0, 17));
    assignment->actualFinishDidChange(false);
    EXPECT_EQ(assignment->finish(), at(0, 17));
    // The finish is marked as custom, since it was set rather than reached by the planned work.
    EXPECT_TRUE(assignment->haveCustomFinish());
    EXPECT_DOUBLE_EQ(assignment->actualWork(), assignment->work());
    EXPECT_EQ(assignment->percentWorkComplete(), 100);
    EXPECT_EQ(assignment->actualFinish(), assignment->finish());
    // Work, units and duration must still agree after the cut; half a minute is left for rounding.
    EXPECT_NEAR(assignment->work(), assignment->calcUnits() * double(assignment->duration()), 0.5);

    // Cleared on a finished assignment: 99 % done.
    const double work = assignment->work();
    // Kept before the clearing, since the 99 % is measured against this work: 480 minutes would
    // give 475.2 done.
    assignment->saveValues();
    assignment->setActualFinish(PLNoDate);
    assignment->actualFinishDidChange(false);
    EXPECT_EQ(assignment->percentWorkComplete(), 99);
    EXPECT_NEAR(assignment->actualWork(), 0.99 * work, 0.5);
    EXPECT_EQ(assignment->actualFinish(), PLNoDate);

    // The task's actual finish reaches its assignments the same way.
    task->setActualFinish(at(1, 17));
    // The task's finish is a day later than the one the assignment had, so the assignment is
    // stretched to Tuesday and complete again.
    task->actualFinishDidChange();
    EXPECT_EQ(assignment->finish(), at(1, 17));
    EXPECT_EQ(assignment->percentWorkComplete(), 100);
}

TEST_F(AssignmentInTask, ElapsedTaskShorterThanTheDelayOrEmpty)
{
    setTaskDays(2);
    const auto assignment = create(*resource, 1.0);
    const auto sand = create(*addTypedResource(QStringLiteral("Sand"), PLResourceType::Material), 3);
    // From here the task's duration counts elapsed minutes, day and night, instead of working
    // time.
    task->setDurationEnumerated(true);

    // The delay reaches past the task's end: nothing is left at the task's end.
    assignment->setDelay(480);
    // The task now runs from Monday 08:00 to 12:00. The delay of 480 is cut to these 240 minutes,
    // which puts the start at the task's end and leaves no duration or work.
    task->setDuration(240);
    assignment->taskDurationEnumeratedDidChange();
    EXPECT_EQ(assignment->delay(), 240);
    EXPECT_EQ(assignment->start(), at(0, 12));
    EXPECT_EQ(assignment->finish(), assignment->start());
    EXPECT_EQ(assignment->duration(), 0);
    EXPECT_EQ(assignment->work(), 0);

    // A task without length empties work and material assignments; a material quantity becomes 0.
    task->setDuration(0);
    for (const auto& emptied : { assignment, sand }) {
        emptied->taskDurationEnumeratedDidChange();
        EXPECT_EQ(emptied->duration(), 0);
        EXPECT_EQ(emptied->delay(), 0);
        EXPECT_EQ(emptied->work(), 0);
        EXPECT_EQ(emptied->calcUnits(), 0);
        EXPECT_EQ(emptied->finish(), emptied->start());
    }
    EXPECT_EQ(sand->units(), 0);
}

TEST_F(AssignmentInTask, ElapsedTaskKeepsWorkEqualToUnitsTimesDuration)
{
    setTaskDays(2);
    const auto assignment = create(*resource, 0.5);
    task->setDurationEnumerated(true);
    // 1440 elapsed minutes are one full day. The units stay at 0.5, so the work becomes 1440 x 0.5
    // = 720.
    task->setDuration(1440);
    assignment->taskDurationEnumeratedDidChange();
    EXPECT_EQ(assignment->duration(), 1440);
    EXPECT_DOUBLE_EQ(assignment->work(), 720);
    EXPECT_DOUBLE_EQ(assignment->calcUnits(), 0.5);
}

/// A resource change of an assignment that has not started: it moves whole. Its units were set to 1.0
/// without a reaction, so its work (480) and units no longer give its duration (960).
TEST_F(AssignmentInTask, ResourceChangeMovesAnAssignmentNotStarted)
{
    // The expected duration follows from the task type: 480 of work at 1.0 units takes 480 minutes
    // when units or work are fixed, while a fixed duration keeps the 960.
    struct Case
    {
        const char* name;
        PLTaskType type;
        double units;
        PLDuration duration;
        double work;
    };
    const Case cases[] = {
        { "fixed units", PLTaskType::FixedUnits, 1.0, 480, 480 },
        { "fixed work", PLTaskType::FixedWork, 1.0, 480, 480 },
        { "fixed duration", PLTaskType::FixedDuration, 1.0, 960, 480 },
        // Zero units give no length instead of a division by zero (the work is not checked).
        { "no units", PLTaskType::FixedUnits, 0, 0, -1 },
    };
    const auto ben = addResource(QStringLiteral("Ben"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new task for each case, so that no assignment, type or date of the previous case takes
        // part.
        task = appendTask(project, QStringLiteral("Task"));
        setTaskDays(2);
        task->setTaskType(c.type);
        const auto assignment = assignInProject(*resource, 0.5);
        ASSERT_DOUBLE_EQ(assignment->work(), 480);
        assignment->setUnits(c.units);

        PLAssignmentsUndoRecord record;
        // The old resource has to be known next to the new one: the reaction takes the assignment
        // out of one list and puts it into the other.
        assignment->setOldResource(resource.get());
        assignment->setResource(ben.get());
        assignment->resourceDidChange(true, record);
        EXPECT_TRUE(ben->assignments().contains(assignment));
        EXPECT_FALSE(resource->assignments().contains(assignment));
        // The assignment moved whole, so no second one was made that undo would have to remove.
        EXPECT_TRUE(record.assignmentsToRemove.isEmpty());
        EXPECT_EQ(assignment->start(), at(0, 8));
        EXPECT_EQ(assignment->duration(), c.duration);
        if (c.work >= 0) {
            EXPECT_DOUBLE_EQ(assignment->work(), c.work);
        }
        // Zero units must not leave an infinite or undefined number in the work, the units or the
        // cost.
        EXPECT_TRUE(std::isfinite(assignment->work()));
        EXPECT_TRUE(std::isfinite(assignment->calcUnits()));
        EXPECT_TRUE(std::isfinite(assignment->cost()));
    }
}

TEST_F(AssignmentInTask, ResourceChangeOfAPartlyDoneAssignmentSplitsOffTheRest)
{
    setTaskDays(2);
    const auto ben = addResource(QStringLiteral("Ben"));
    const auto assignment = assignInProject(*resource, 1.0);
    assignment->saveValues();
    assignment->setPercentWorkComplete(40);
    assignment->percentWorkCompleteDidChange(false);
    // 384 of 960 minutes are done: Monday 08:00-12:00 and 13:00-15:24.
    ASSERT_DOUBLE_EQ(assignment->actualWork(), 384);
    const PLDateTime doneUntil = at(0, 15) + 24;
    ASSERT_EQ(assignment->completeThrough(), doneUntil);

    // The record is taken before the resource changes, since it has to hold the task's values from
    // before the edit.
    const auto undoRecord = assignment->undoDictionaryForResourceChange();
    ASSERT_EQ(undoRecord->task, task);
    ASSERT_NE(undoRecord->oldTaskValues, nullptr);
    EXPECT_EQ(undoRecord->oldTaskValues->finish(), task->finish());
    // The reaction adds the assignment it creates to this same record, which is how undo learns
    // what to remove.
    PLAssignmentsUndoRecord& record = *undoRecord;
    assignment->setOldResource(resource.get());
    assignment->setResource(ben.get());
    assignment->resourceDidChange(true, record);

    // The old resource keeps the work done, finished where it stopped.
    EXPECT_EQ(assignment->resource(), resource.get());
    EXPECT_DOUBLE_EQ(assignment->work(), 384);
    EXPECT_EQ(assignment->finish(), doneUntil);
    EXPECT_EQ(assignment->actualFinish(), doneUntil);
    EXPECT_EQ(assignment->percentWorkComplete(), 100);

    // The new resource takes the rest from there, and undo will remove that assignment.
    ASSERT_EQ(record.assignmentsToRemove.size(), 1);
    const auto rest = record.assignmentsToRemove.front();
    EXPECT_EQ(rest->resource(), ben.get());
    EXPECT_EQ(rest->task(), task.get());
    // The rest is 960 - 384 = 576 minutes: 96 on Monday from 15:24 to 17:00 and 480 on Tuesday,
    // which ends it at Tuesday 17:00.
    EXPECT_DOUBLE_EQ(rest->work(), 576);
    EXPECT_EQ(rest->start(), doneUntil);
    EXPECT_EQ(rest->finish(), at(1, 17));
    EXPECT_TRUE(project.assignments().contains(rest));
    EXPECT_TRUE(ben->assignments().contains(rest));
    EXPECT_EQ(task->assignments().size(), 2);
}

TEST_F(AssignmentInTask, ResourceDropIsTheTasksAnswer)
{
    create(*resource, 1.0);
    const auto assignment = task->assignments().front();
    const auto ben = addResource(QStringLiteral("Ben"));
    // The list starts with an entry on purpose: the call must replace its content, not append to
    // it. The resource already assigned is dropped, and the answer is false when no new one
    // remains.
    QList<std::shared_ptr<PLResource>> toAdd { resource };
    EXPECT_TRUE(assignment->acceptResourceDrop({ resource, ben }, &toAdd));
    EXPECT_EQ(toAdd, QList<std::shared_ptr<PLResource>> { ben });
    EXPECT_FALSE(assignment->acceptResourceDrop({ resource }, &toAdd));
    EXPECT_TRUE(toAdd.isEmpty());
}

TEST_F(AssignmentInTask, TaskDurationEditReachesItsAssignments)
{
    setTaskDays(2);
    task->setTaskType(PLTaskType::FixedWork);
    const auto assignment = assignInProject(*resource, 1.0);
    task->setDuration(480);
    // The edit is made on the task alone; this call passes it on to the assignment and then brings
    // the task's finish and work up to date.
    task->durationDidChange();
    // Fixed work: the work stays and the units double.
    EXPECT_EQ(assignment->duration(), 480);
    EXPECT_DOUBLE_EQ(assignment->work(), 960);
    EXPECT_DOUBLE_EQ(assignment->calcUnits(), 2.0);
    EXPECT_EQ(task->finish(), at(0, 17));
    EXPECT_DOUBLE_EQ(task->work(), 960);
}

TEST_F(AssignmentInTask, SplitMovesMaterialAssignmentsWithTheFinish)
{
    const auto worker = assignInProject(*resource, 1.0);
    const auto sand = assignInProject(*addTypedResource(QStringLiteral("Sand"), PLResourceType::Material), 3);
    ASSERT_EQ(sand->finish(), at(0, 17));
    // A gap from Monday 10:00 to Tuesday 08:00 pushes six hours of work into Tuesday.
    task->addSplitFromDate(at(0, 10), at(1, 8));
    // Two hours are done before the gap. The other six run on Tuesday from 08:00 to 12:00 and
    // 13:00 to 15:00.
    EXPECT_EQ(worker->finish(), at(1, 15));
    EXPECT_DOUBLE_EQ(worker->work(), 480);
    EXPECT_EQ(task->finish(), at(1, 15));
    EXPECT_EQ(sand->finish(), at(1, 15));
    // The sand only gets the later finish; its quantity of 3, kept as 180 of work, does not grow
    // with the longer span.
    EXPECT_DOUBLE_EQ(sand->work(), 180);
}

/// The assignment-change menu after a work or units edit of a two-day task (960 minutes at units 1).
TEST_F(AssignmentInTask, AssignmentChangesAreRememberedWithTheirDefaultOption)
{
    enum class Edit { WorkUp, WorkDown, Units };
    struct Case
    {
        const char* name;
        PLTaskType type;
        PLTaskMode mode;
        Edit edit;
        // The kind tells which edit was made: 10 for raised work, 9 for lowered work, 8 for units,
        // 0 for none. The option is the menu position of the rule applied by default.
        uint64_t kind, option;
    };
    const Case cases[] = {
        { "work raised, fixed units", PLTaskType::FixedUnits, PLTaskMode::Automatic, Edit::WorkUp, 10, 1 },
        { "work lowered, fixed duration", PLTaskType::FixedDuration, PLTaskMode::Automatic, Edit::WorkDown, 9, 2 },
        { "units, fixed work", PLTaskType::FixedWork, PLTaskMode::Automatic, Edit::Units, 8, 1 },
        { "units, fixed duration", PLTaskType::FixedDuration, PLTaskMode::Automatic, Edit::Units, 8, 2 },
        // Manually scheduled tasks offer no alternatives.
        { "work raised, manual task", PLTaskType::FixedUnits, PLTaskMode::Manual, Edit::WorkUp, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The remembered change belongs to the project that all cases share, so it is cleared
        // first; otherwise the manual case could find the entry of the case before it.
        project.resetLastAssignmentChange();
        document.setIsAssignmentChange(false);
        task = appendTask(project, QStringLiteral("Task"));
        setTaskDays(2);
        task->setTaskMode(c.mode);
        task->setTaskType(c.type);
        const auto assignment = assignInProject(*resource, 1.0);
        assignment->saveValues();
        switch (c.edit) {
        case Edit::WorkUp:
        case Edit::WorkDown:
            // Twice or half the 960 minutes, so the edit clearly raises or lowers the work.
            assignment->setWork(c.edit == Edit::WorkUp ? 1920 : 480);
            assignment->workDidChange(true);
            break;
        case Edit::Units:
            assignment->setUnits(0.5);
            assignment->unitsDidChange(true);
            break;
        }
        // The document is flagged in the manual case too; only the project's remembered change
        // stays empty there.
        EXPECT_TRUE(document.isAssignmentChange());
        EXPECT_EQ(project.lastAssignmentChangeType(), c.kind);
        EXPECT_EQ(project.lastAssignmentChangeOption(), c.option);
        if (c.kind == 0) {
            EXPECT_EQ(project.lastAssignmentChangeEntry(), nullptr);
            continue;
        }
        EXPECT_EQ(project.lastAssignmentChangeEntry(), assignment);
        const auto menu = project.lastAssignmentChangeMenu();
        ASSERT_NE(menu, nullptr);
        // A section title at position 0 and the two options at 1 and 2, so an option number serves
        // directly as an index.
        ASSERT_EQ(menu->count(), 3);
        EXPECT_TRUE(menu->itemAt(0).isSectionTitle());
        EXPECT_EQ(menu->itemAt(qsizetype(c.option)).state, Qt::Checked);
        // 3 minus the option gives the other one: 3 - 1 = 2 and 3 - 2 = 1.
        EXPECT_EQ(menu->itemAt(qsizetype(3 - c.option)).state, Qt::Unchecked);
    }

    // While changes are ignored nothing is remembered.
    project.setIgnoreAssignmentChange(true);
    // The last case left this task manual, which alone would suppress the change. Making it
    // automatic leaves the ignore setting as the reason that nothing is remembered.
    task->setTaskMode(PLTaskMode::Automatic);
    const auto assignment = task->assignments().front();
    assignment->saveValues();
    assignment->setWork(2000);
    assignment->workDidChange(true);
    EXPECT_EQ(project.lastAssignmentChangeType(), 0);
    EXPECT_EQ(project.lastAssignmentChangeEntry(), nullptr);
}

TEST_F(AssignmentInTask, AMenuChoiceAppliesTheWorkEditAgainUnderItsRule)
{
    setTaskDays(2);
    const auto assignment = assignInProject(*resource, 1.0);
    assignment->saveValues();
    assignment->setWork(1920);
    assignment->workDidChange(true);
    ASSERT_EQ(assignment->duration(), 1920);
    // The count after the edit itself, so that the menu choices can be counted on their own.
    const int64_t changes = document.changeCount();

    struct Step
    {
        uint64_t option;
        PLDuration duration;
        double calcUnits;
    };
    // Keep the duration (the units double), then back to keeping the units; each from the state before
    // the edit.
    for (const Step& step : { Step { 2, 960, 2.0 }, Step { 1, 1920, 1.0 }, Step { 2, 960, 2.0 } }) {
        SCOPED_TRACE(step.option);
        // Choosing an item runs the edit again with 1920 of work: option 2 keeps 960 minutes and
        // needs 1920 / 960 = 2.0 units, option 1 keeps 1.0 units and needs 1920 minutes.
        ASSERT_TRUE(project.lastAssignmentChangeMenu()->performActionForItemAtIndex(qsizetype(step.option)));
        EXPECT_EQ(project.lastAssignmentChangeOption(), step.option);
        EXPECT_EQ(project.lastAssignmentChangeMenu()->itemAt(qsizetype(step.option)).state, Qt::Checked);
        EXPECT_DOUBLE_EQ(assignment->work(), 1920);
        EXPECT_EQ(assignment->duration(), step.duration);
        EXPECT_DOUBLE_EQ(assignment->calcUnits(), step.calcUnits);
        // The finish must have been worked out again from the new duration, not left over from the
        // previous choice.
        EXPECT_EQ(assignment->finish(), assignment->finishForDate(assignment->start(), step.duration));
    }
    // Each choice counts as one change of the document, even when it returns to an option used
    // before.
    EXPECT_EQ(document.changeCount(), changes + 3);
}

TEST_F(AssignmentInTask, AMenuChoiceAppliesTheUnitsEditAgainUnderItsRule)
{
    setTaskDays(2);
    const auto assignment = assignInProject(*resource, 1.0);
    assignment->saveValues();
    assignment->setUnits(0.5);
    assignment->unitsDidChange(true);
    // Fixed units: the work stays and the assignment takes twice as long.
    ASSERT_DOUBLE_EQ(assignment->work(), 960);
    ASSERT_EQ(assignment->duration(), 1920);

    // Option 2 keeps the duration, so the work falls to 960 x 0.5 = 480.
    project.applyLastAssignmentChangeOption(2);
    EXPECT_DOUBLE_EQ(assignment->units(), 0.5);
    EXPECT_EQ(assignment->duration(), 960);
    EXPECT_DOUBLE_EQ(assignment->work(), 480);
    // Going back must start from the state before the edit. Starting from the 480 just reached
    // would give 480 / 0.5 = 960 minutes instead of 1920.
    project.applyLastAssignmentChangeOption(1);
    EXPECT_EQ(assignment->duration(), 1920);
    EXPECT_DOUBLE_EQ(assignment->work(), 960);
}

TEST_F(AssignmentInTask, UndoRecordPutsBackTheTaskAndEveryAssignment)
{
    setTaskDays(2);
    const auto first = assignInProject(*resource, 1.0);
    const auto second = assignInProject(*addResource(QStringLiteral("Ben")), 0.5);
    // Taken before the edits. For the work column the record covers the task and all its
    // assignments, even though only the first one is asked, because a work edit can reach them
    // all.
    const QVariantMap record = first->undoValuesForColumn(QStringLiteral("PLAssignmentWork")).toMap();
    const PLDateTime secondFinish = second->finish();
    // A single-value column keeps only its own old value.
    EXPECT_EQ(first->undoValuesForColumn(QStringLiteral("PLAssignmentNotes")).toMap().keys(),
        QStringList { QStringLiteral("PLAssignmentNotes") });
    const PLDateTime taskFinish = task->finish();

    for (const auto& assignment : { first, second }) {
        assignment->saveValues();
        assignment->setWork(100);
        assignment->workDidChange(false);
    }
    // Set directly to a date that does not follow from the assignments, so that only the record
    // can bring the old finish back.
    task->setFinish(at(5, 17));
    // Called on the first assignment, it restores the second as well, with its 960 x 0.5 = 480
    // minutes of work.
    first->setUndoDictionaryWithTaskAndAssignments(record);
    EXPECT_DOUBLE_EQ(first->work(), 960);
    EXPECT_EQ(first->duration(), 960);
    EXPECT_DOUBLE_EQ(second->work(), 480);
    EXPECT_EQ(second->finish(), secondFinish);
    // The timephased data has to be restored along with the total, or the two would disagree about
    // the work.
    EXPECT_DOUBLE_EQ(second->timephasedData()->work(), 480);
    EXPECT_EQ(task->finish(), taskFinish);
}

} // namespace
