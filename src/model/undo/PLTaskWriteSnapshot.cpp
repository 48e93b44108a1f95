/*
 * Hands the copies made for a write's undo record to code deeper in the same write. The
 * constructor unpacks them from the undo map and puts the scope on top of a stack linked through
 * m_outer; take() asks the top scope, and the destructor puts the outer one back. Scopes must
 * therefore close in the reverse order of opening.
 */
#include "model/undo/PLTaskWriteSnapshot.h"

#include "model/fields/PLTaskFieldValues.h"
#include "model/undo/PLAssignmentUndoRecords.h"

#include <utility>

namespace {

// The model is edited on one thread; writes nest (an edit may write another task), so scopes form a stack.
PLTaskWriteSnapshotScope* innermostWriteSnapshotScope = nullptr;

} // namespace

PLTaskWriteSnapshotScope::PLTaskWriteSnapshotScope(const PLTask& task, const QVariant& undoValues)
    : m_task(&task)
    , m_outer(innermostWriteSnapshotScope)
{
    const QVariantMap values = undoValues.toMap();
    const QVariant data = values.value(PLTaskTimephasedDataKey);
    const QVariant assignments = values.value(PLTaskAssignmentsKey);
    if (data.canConvert<std::shared_ptr<PLTimephasedData>>()
        && assignments.canConvert<QList<PLAssignmentUndoRecord>>()) {
        m_copies = Copies { data.value<std::shared_ptr<PLTimephasedData>>(),
            assignments.value<QList<PLAssignmentUndoRecord>>() };
        // A null distribution counts as no copies, so take() never returns a null one.
        if (!m_copies->timephasedData)
            m_copies.reset();
    }
    innermostWriteSnapshotScope = this;
}

PLTaskWriteSnapshotScope::~PLTaskWriteSnapshotScope()
{
    innermostWriteSnapshotScope = m_outer;
}

std::optional<PLTaskWriteSnapshotScope::Copies> PLTaskWriteSnapshotScope::take(const PLTask& task)
{
    PLTaskWriteSnapshotScope* scope = innermostWriteSnapshotScope;
    // Just the top scope is asked: during a nested write of another task, the outer task gets
    // nothing.
    if (!scope || scope->m_task != &task)
        return std::nullopt;
    return std::exchange(scope->m_copies, std::nullopt);
}
