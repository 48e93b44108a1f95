#pragma once

#include "model/PLTaskUndoDictionary.h"
#include "model/PLTaskUndoObject.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class PLAssignment;
class PLTask;

// Keys of the record of a task with its assignments, as an assignment edit keeps it for undo and for the
// assignment-change menu: the task's snapshot, one record per assignment of the task and, where the edit
// may change it, a copy of the resource.
inline const QString PLAssignmentUndoTaskKey = QStringLiteral("PLTask");
inline const QString PLAssignmentUndoAssignmentsKey = QStringLiteral("PLAssignments");
inline const QString PLAssignmentUndoResourceKey = QStringLiteral("PLResource");

/// What a resource change of an assignment added, removed and updated, so that undo can reverse it; the
/// edit and its reactions fill the lists.
struct PLResourceChangeUndoRecord
{
    std::shared_ptr<PLTask> task;
    /// A copy of the task as it was before the change.
    std::shared_ptr<PLTask> oldTaskValues;
    QList<std::shared_ptr<PLAssignment>> assignmentsToAdd;
    QList<std::shared_ptr<PLAssignment>> assignmentsToRemove;
    QList<std::shared_ptr<PLAssignment>> assignmentsToUpdate;
};

Q_DECLARE_METATYPE(PLTaskUndoObject)
Q_DECLARE_METATYPE(QList<PLAssignmentUndoRecord>)
Q_DECLARE_METATYPE(std::shared_ptr<PLResourceChangeUndoRecord>)
