#pragma once

#include "model/undo/PLTaskUndoDictionary.h"

#include <QList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class PLTask;
class PLTimephasedData;

/// The copies of a task's distribution and assignments that a field write's undo record took before the
/// write changed anything. While the scope is open, the record the write keeps for the assignment-change
/// options (taken when the new duration reaches the assignments, before they or the distribution change)
/// shares these copies instead of making a second set: for a task with assignments those copies are most
/// of the cost of a write. Open the scope only around a write that changes neither before that point.
class PLTaskWriteSnapshotScope
{
public:
    /// undoValues: the write's undo values (a map holding the copies); without them the scope offers none.
    PLTaskWriteSnapshotScope(const PLTask& task, const QVariant& undoValues);
    ~PLTaskWriteSnapshotScope();
    PLTaskWriteSnapshotScope(const PLTaskWriteSnapshotScope&) = delete;
    PLTaskWriteSnapshotScope& operator=(const PLTaskWriteSnapshotScope&) = delete;

    /// The copies for the task, once: later calls within the same write get none (by then the write may
    /// have changed the distribution or the assignments).
    struct Copies
    {
        std::shared_ptr<PLTimephasedData> timephasedData;
        QList<PLAssignmentUndoRecord> assignments;
    };
    static std::optional<Copies> take(const PLTask& task);

private:
    const PLTask* m_task = nullptr;
    std::optional<Copies> m_copies;
    PLTaskWriteSnapshotScope* m_outer = nullptr;
};
