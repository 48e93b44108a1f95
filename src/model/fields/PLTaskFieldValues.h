#pragma once

#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/undo/PLAssignmentUndoRecords.h"
#include "model/undo/PLTaskUndoObject.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class PLColor;
class PLEntryStateInfoData;
class PLImage;
class PLTimephasedData;

// Keys of a task's undo values (what restores a field after an edit by column identifier) and of the undo
// record a field edit registers. Stored in undo steps only, but spelled as peers expect them.

/// The snapshots of the manually scheduled tasks an edit may move (a QList<PLTaskUndoObject>); always there.
inline const QString PLManualTasksKey = QStringLiteral("PLManualTasks");
/// A PLTaskUndoObject of the task; for the resource names a full copy of the task (std::shared_ptr<PLTask>).
inline const QString PLTaskUndoTaskKey = QStringLiteral("PLTask");
/// A copy of the task's distribution (std::shared_ptr<PLTimephasedData>).
inline const QString PLTaskTimephasedDataKey = QStringLiteral("PLTaskTimephasedData");
/// Copies of the link lists: a PLProjectLinksUndoRecord holding the links themselves and their places in the
/// project's list (no snapshots of manual tasks, which the undo values keep under PLManualTasks).
inline const QString PLTaskPredecessorLinksKey = QStringLiteral("PLTaskPredecessorLinks");
inline const QString PLTaskSuccessorLinksKey = QStringLiteral("PLTaskSuccessorLinks");
/// The assignments' records (QList<PLAssignmentUndoRecord>).
inline const QString PLTaskAssignmentsKey = QStringLiteral("PLAssignments");
inline const QString PLTaskSummaryConstraintTypeKey = QStringLiteral("PLTaskSummaryConstraintType");
inline const QString PLTaskSummaryConstraintDateKey = QStringLiteral("PLTaskSummaryConstraintDate");
inline const QString PLTaskWBSLevelKey = QStringLiteral("PLTaskWBSLevel");

// The undo record of one field edit.
inline const QString PLValueKey = QStringLiteral("PLValue");
inline const QString PLValueIdentifierKey = QStringLiteral("PLValueIndentifier");
inline const QString PLTaskIsNullKey = QStringLiteral("PLTaskIsNull");
/// The snapshot of a blank row before the edit that made it a task (a PLTaskUndoObject).
inline const QString PLTaskBlankRowKey = QStringLiteral("PLTaskBlankRow");
// Added by the grid's row-height entry.
inline const QString PLColumnNameKey = QStringLiteral("PLColumnName");
inline const QString PLTableNameKey = QStringLiteral("PLTableName");
inline const QString PLViewNameKey = QStringLiteral("PLViewName");
inline const QString PLRowHeightKey = QStringLiteral("PLRowHeight");

using PLTaskUndoObjectList = QList<PLTaskUndoObject>;
using PLEntryStateInfoList = QList<std::shared_ptr<PLEntryStateInfoData>>;
using PLTagList = QList<std::shared_ptr<PLColor>>;

Q_DECLARE_METATYPE(PLTaskUndoObjectList)
Q_DECLARE_METATYPE(PLProjectLinksUndoRecord)
Q_DECLARE_METATYPE(std::shared_ptr<PLTask>)
Q_DECLARE_METATYPE(std::shared_ptr<PLImage>)
Q_DECLARE_METATYPE(PLEntryStateInfoList)
Q_DECLARE_METATYPE(PLTagList)
