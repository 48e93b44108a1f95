#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/undo/PLTaskUndoObject.h"
#include "platform/PLScopedSwitches.h"

// Splits drawn and changed by mouse on the task bar. While the mouse moves, the row shows a provisional
// split; when the drag ends, the edited section is applied to the assignments (or to the task's own
// distribution) and the task takes its duration back, as one undo step.

namespace {

/// Runs the change on the entry with its undo and notification switches lowered, so that the task's edit
/// stays one undo step and one notification.
template <typename Change> void withSwitchesLowered(PLEntry& entry, Change change)
{
    PLQuietScope quiet(entry);
    change();
}

} // namespace

void PLTask::addTemporarySplitFromDate(PLDateTime fromDate, PLDateTime toDate)
{
    PLDateData span;
    span.start = m_start;
    span.finish = fromDate;
    span.durationEnumerated = durationEnumerated();
    if (PLCalendar* own = calendar())
        own->calculateDuration(span);
    auto section = std::make_shared<PLTaskSection>();
    section->setTask(this);
    section->setOffset(uint64_t(std::max<PLDuration>(span.duration, 0)));
    section->setStart(fromDate);
    section->setFinish(toDate);
    section->setDuration(0);
    section->setIsSplit(true);
    addSection(section);
    fillHolesWithSplitsAndNormalizeSections();
}

bool PLTask::didChangeSectionAtIndex(uint64_t index, bool registerUndo, bool notify)
{
    if (index < 1 || index > uint64_t(m_taskSections.size()))
        return false;
    const std::shared_ptr<PLTaskSection> edited = m_taskSections.at(qsizetype(index - 1));
    PLTaskTimephasedUndoRecord record;
    if (this->registerUndo())
        record = timephasedUndoRecord();
    const QList<std::shared_ptr<PLTaskSection>>& saved = m_savedState.sections;
    PLProject* project = this->project();
    const bool hasWorkAssignments = m_workAssignmentsCount > 0;

    // The assignments take the change one by one; the project recalculates once, at the end.
    const auto forEachAssignment = [&](const std::function<void(PLAssignment&)>& change) {
        PLMultipleEntriesScope batch(project, PLMultipleEntries::Assignments);
        const QList<std::shared_ptr<PLAssignment>> assignments = m_assignments;
        for (const auto& assignment : assignments) {
            if (assignment)
                withSwitchesLowered(*assignment, [&] { change(*assignment); });
        }
    };
    // Without work assignments the task's own distribution holds the gap.
    const auto changeOwnDistribution = [&](const std::function<void(PLTimephasedData&)>& change) {
        withSwitchesLowered(*this, [&] {
            change(*m_timephasedData);
            m_splitDuration = m_timephasedData->splitDuration();
            if (taskMode() == PLTaskMode::Manual)
                manualDurationDidChange();
            else
                durationDidChange();
        });
    };

    if (m_taskSections.size() > saved.size()) {
        if (edited->duration() == 0)
            return false;
        const PLDateTime from = edited->start();
        const PLDateTime to = edited->finish();
        forEachAssignment([from, to](PLAssignment& assignment) { assignment.addSplitFromDate(from, to); });
        if (hasWorkAssignments)
            calculateAllValuesFromAssignments();
        else
            changeOwnDistribution(
                [this, from, to](PLTimephasedData& data) { data.addSplitFromDate(from, to, m_calcCalendar.get()); });
    } else {
        if (index > uint64_t(saved.size()) || !saved.at(qsizetype(index - 1)))
            return false;
        const PLTaskSection& old = *saved.at(qsizetype(index - 1));
        if (edited->duration() == old.duration())
            return false;
        const PLDateTime oldFrom = old.start();
        const PLDateTime oldTo = old.finish();
        const bool closed = edited->duration() == 0;
        const PLDateTime from = edited->start();
        const PLDateTime to = edited->finish();
        forEachAssignment([=](PLAssignment& assignment) {
            assignment.removeSplitFromDate(oldFrom, oldTo);
            if (!closed)
                assignment.addSplitFromDate(from, to);
        });
        if (hasWorkAssignments)
            calculateAllValuesFromAssignments();
        else
            changeOwnDistribution([=, this](PLTimephasedData& data) {
                data.removeValuesFromDate(oldFrom, oldTo, m_calcCalendar.get());
                if (!closed)
                    data.addSplitFromDate(from, to, m_calcCalendar.get());
            });
    }
    if (project)
        project->taskDidChange(this, true);
    if (registerUndo) {
        registerUndoStep([record](PLEntry& entry) { static_cast<PLTask&>(entry).undoTimephasedDataChange(record); },
            QStringLiteral("PLUndoActionTaskAddSplit"));
    }
    if (notify)
        postEntryNotification(PLTaskDidChange);
    return true;
}
