#pragma once

#include "model/undo/PLTaskUndoDictionary.h"
#include "model/undo/PLTaskUndoObject.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class PLAssignment;
class PLProject;
class PLTask;
class PLTimephasedData;

// Keys of the record of a task with its assignments, as an assignment edit keeps it for undo and for the
// assignment-change menu: the task's snapshot, one record per assignment of the task and, where the edit
// may change it, a copy of the resource.
inline const QString PLAssignmentUndoTaskKey = QStringLiteral("PLTask");
inline const QString PLAssignmentUndoAssignmentsKey = QStringLiteral("PLAssignments");
inline const QString PLAssignmentUndoResourceKey = QStringLiteral("PLResource");
/// A task edit's record also keeps a copy of the task's distribution under this key.
inline const QString PLTaskUndoTimephasedDataKey = QStringLiteral("PLTaskTimephasedData");

/// The key under which the remembered addition or removal of assignments keeps its undo record.
inline const QString PLAssignmentListChangeRecordKey = QStringLiteral("PLUndoAssignments");

/// The undo record of assignment changes of one task: the assignments that a replay adds back (at the
/// places they had), removes (found again by UID) and rewrites (value copies, found by UID), with a copy of
/// the task to put back.
struct PLAssignmentsUndoRecord
{
    /// Adds the assignments to assignmentsToAdd with their present places in the project's, their
    /// resource's and their task's lists. Call it before the first of them leaves a list: the places are
    /// those of one state, so that a replay gives back that state's order.
    void recordAssignmentsToAdd(const QList<std::shared_ptr<PLAssignment>>& assignments, const PLProject& project);

    std::shared_ptr<PLTask> task;
    /// A copy of the task as it was when the record was made.
    std::shared_ptr<PLTask> oldTaskValues;
    QList<std::shared_ptr<PLAssignment>> assignmentsToAdd;
    /// The place of each of assignmentsToAdd in the project's, its resource's and its task's list (-1: none
    /// recorded, it goes to the end).
    QList<qsizetype> projectPlaces;
    QList<qsizetype> resourcePlaces;
    QList<qsizetype> taskPlaces;
    QList<std::shared_ptr<PLAssignment>> assignmentsToRemove;
    QList<std::shared_ptr<PLAssignment>> assignmentsToUpdate;
    /// Kept by the assignment change operations: the assignments just added and the work assignments
    /// just removed.
    QList<std::shared_ptr<PLAssignment>> newAssignments;
    QList<std::shared_ptr<PLAssignment>> removedAssignments;
};

Q_DECLARE_METATYPE(PLTaskUndoObject)
Q_DECLARE_METATYPE(QList<PLAssignmentUndoRecord>)
Q_DECLARE_METATYPE(std::shared_ptr<PLAssignmentsUndoRecord>)
Q_DECLARE_METATYPE(std::shared_ptr<PLTimephasedData>)
