// PLTask: resources dropped on the task and added to its assignments.

#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "platform/PLUndoManager.h"

// Adds an assignment for each dropped resource the task does not have yet, and answers whether the
// assignments changed. Null resources and duplicates are skipped.
bool PLTask::assignNewResources(const QList<std::shared_ptr<PLResource>>& resources)
{
    PLProject* project = this->project();
    if (!project || resources.isEmpty())
        return false;
    QList<std::shared_ptr<PLAssignment>> assignments = this->assignments();
    // Entries from this position on are new. hasAssignmentWithResource() is asked of the task,
    // which does not have them yet, so the inner loop searches them: with 2 present, dropping A, A
    // and B gives 4.
    const qsizetype present = assignments.size();
    for (const auto& resource : resources) {
        if (!resource || hasAssignmentWithResource(resource.get()))
            continue;
        bool listed = false;
        for (qsizetype i = present; i < assignments.size() && !listed; ++i)
            listed = assignments.at(i)->resource() == resource.get();
        if (!listed) {
            if (auto assignment = PLAssignment::assignmentWithProject(project, this, resource.get()))
                assignments.append(assignment);
        }
    }
    if (assignments.size() == present)
        return false;

    PLUndoManager* manager = project->undoManager();
    // Opened before the update and closed after the recalculation, so that undo takes everything
    // back in one step. A return added in between would leave the group open.
    if (manager)
        manager->beginUndoGrouping();
    std::shared_ptr<PLAssignmentsUndoRecord> record;
    bool changed = false;
    {
        // The assignments go in as one batch; the project calculates once, after it.
        PLMultipleEntriesScope batch(project, PLMultipleEntries::Assignments);
        changed = project->updateAssignmentsOfTask(*this, assignments, &record);
    }
    if (changed && manager && record && manager->isUndoRegistrationEnabled()) {
        if (PLDocumentInterface* document = project->document())
            document->setIsAssignmentChange(true);
        // The action shares ownership of the record, which keeps it alive after this method
        // returns.
        manager->registerUndo(project, [project, record] { project->updateAssignmentsForUndo(record); });
        manager->setActionName(
            PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionAlterAssignments")));
    }
    if (changed) {
        project->setNeedsRecalc(true);
        project->recalcProject();
    }
    if (manager)
        manager->endUndoGrouping();
    if (changed) {
        // Sent last, when the recalculation is done and the undo group closed. shared_from_this()
        // requires the task to be owned by a shared pointer.
        const QList<std::shared_ptr<PLTask>> tasks { std::static_pointer_cast<PLTask>(shared_from_this()) };
        if (PLDocumentInterface* document = project->document())
            document->postNotification(
                PLNumberOfAssignmentsDidChange, { { PLTasksAssignmentsKey, QVariant::fromValue(tasks) } });
    }
    return changed;
}
