/*
 * Checks the values an assignment hands out for undo and how they are replayed. The first test
 * looks at the form of those values, which depends on the edited column. The second changes the
 * resource of a partly done assignment, then runs undo, redo and a repeated redo through records,
 * each replay filling the record for the opposite direction.
 */
#include "AssignmentTestSupport.h"
#include "model/undo/PLAssignmentUndoRecords.h"
#include "platform/PLNull.h"

#include <gtest/gtest.h>

namespace {

TEST_F(AssignmentInTask, UndoValuesOfSingleValueAndResourceColumns)
{
    const auto assignment = assignInProject(*resource, 1.0);
    // A single value: one entry under the column, the null object when the value is empty.
    const QVariantMap notes = assignment->undoValuesForColumn(QStringLiteral("PLAssignmentNotes")).toMap();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes.contains(QStringLiteral("PLAssignmentNotes")));
    EXPECT_TRUE(notes.value(QStringLiteral("PLAssignmentNotes")).isValid());

    // Changing the resource can add and remove assignments, so this column answers a shared record
    // with the task and its old values instead of a map.
    const QVariant resourceRecord = assignment->undoValuesForColumn(QStringLiteral("PLAssignmentResourceName"));
    const auto record = resourceRecord.value<std::shared_ptr<PLAssignmentsUndoRecord>>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->task, task);
    EXPECT_TRUE(record->oldTaskValues);

    // The map for work has separate entries for the task and for assignments.
    const QVariantMap work = assignment->undoValuesForColumn(QStringLiteral("PLAssignmentWork")).toMap();
    EXPECT_TRUE(work.contains(PLAssignmentUndoTaskKey));
    EXPECT_TRUE(work.contains(PLAssignmentUndoAssignmentsKey));
}

TEST_F(AssignmentInTask, ResourceChangeRecordReplaysBothWaysLeavingEachAssignmentOnce)
{
    // Two days of work, 40 percent of it done, make the resource change split the assignment in
    // two.
    setTaskDays(2);
    const auto ben = addResource(QStringLiteral("Ben"));
    const auto assignment = assignInProject(*resource, 1.0);
    assignment->saveValues();
    assignment->setPercentWorkComplete(40);
    assignment->percentWorkCompleteDidChange(false);
    const double workBefore = assignment->work();

    // The record the edit keeps: the task before, and the edited assignment as it was.
    const auto undoRecord = assignment->undoDictionaryForResourceChange();
    undoRecord->assignmentsToUpdate.append(assignment->copy());
    // The old resource is set before the new one replaces it, and resourceDidChange runs last,
    // adding the second assignment to the record's removal list.
    assignment->setOldResource(resource.get());
    assignment->setResource(ben.get());
    assignment->resourceDidChange(true, *undoRecord);
    ASSERT_EQ(project.assignments().size(), 2);
    const auto rest = undoRecord->assignmentsToRemove.front();
    const double workAfter = assignment->work();

    // The first argument is applied and the second is filled with what reverses it. Undo therefore
    // takes the added assignment out, restores the work, and leaves that same object in
    // redo.assignmentsToAdd.
    PLAssignmentsUndoRecord redo;
    assignment->setUndoDictionaryForResourceChange(*undoRecord, redo);
    EXPECT_EQ(project.assignments().size(), 1);
    EXPECT_FALSE(project.assignments().contains(rest));
    EXPECT_DOUBLE_EQ(assignment->work(), workBefore);
    EXPECT_EQ(redo.assignmentsToAdd, QList<std::shared_ptr<PLAssignment>> { rest });
    ASSERT_EQ(redo.assignmentsToUpdate.size(), 1);

    // Applying the redo record brings back the same object, not a new one, and the work from after
    // the change.
    PLAssignmentsUndoRecord again;
    assignment->setUndoDictionaryForResourceChange(redo, again);
    EXPECT_EQ(project.assignments().size(), 2);
    EXPECT_EQ(project.assignments().count(rest), 1);
    EXPECT_EQ(project.assignments().count(assignment), 1);
    EXPECT_DOUBLE_EQ(assignment->work(), workAfter);

    // Replaying the same addition twice never lists an assignment twice.
    PLAssignmentsUndoRecord twice;
    assignment->setUndoDictionaryForResourceChange(redo, twice);
    EXPECT_EQ(project.assignments().count(rest), 1);
}

} // namespace
