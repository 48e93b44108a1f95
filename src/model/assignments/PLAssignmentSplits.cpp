#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/timephased/PLTimephasedData.h"

// Splits that the task bar puts into an assignment's work, and their removal.

void PLAssignment::addSplitFromDate(PLDateTime fromDate, PLDateTime toDate)
{
    const QVariantMap undoDict = undoDictionaryWithTaskAndAssignments();
    saveValues();
    m_timephasedData->updateSummaries();
    m_timephasedData->addSplitFromDate(fromDate, toDate, m_calcCalendar.get());
    timephasedDataDidChange(true);
    if (PLProject* owner = project())
        owner->assignmentDidChange(this, true);
    if (registerUndo()) {
        registerUndoStep(
            [undoDict](PLEntry& entry) { static_cast<PLAssignment&>(entry).undoTimephasedDataChange(undoDict); },
            QStringLiteral("PLUndoActionAssignmentWorkContourChange"));
    }
    if (notify())
        postEntryNotification(PLAssignmentDidChange);
}

void PLAssignment::removeSplitFromDate(PLDateTime fromDate, PLDateTime toDate)
{
    saveValues();
    m_timephasedData->removeValuesFromDate(fromDate, toDate, m_calcCalendar.get());
    // The dates and durations follow the closed gap, so that the task taking its values back sees it.
    timephasedDataDidChange(false);
}
