/*
 * Captures, rewrites and restores the stored baselines of the project's tasks, resources and
 * assignments. An operation snapshots the target index first, then writes the save date and the
 * entries, and ends in finishBaselineOperation, which refreshes the earned values, registers the
 * inverse and posts the change. The snapshot has to come before the first write, because it is
 * what the undo replays. The replays, updateBaseline and undoClearAllBaselines, snapshot the
 * present state in the same way before they write, so undo and redo are one function swapping two
 * states.
 */
#include "model/assignments/PLAssignment.h"
#include "model/assignments/PLAssignmentBaseline.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/resources/PLResourceBaseline.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskBaseline.h"
#include "model/undo/PLBaselineUndoRecord.h"

#include <utility>
#include <vector>

// The project's baseline operations: save (all entries or rows), copy, clear and clear all, each with its
// undo record of one baseline index.

namespace {

// Exclusive upper bound for the unsigned index of the public operations. They check against it
// before casting to int64_t, as the helpers below take the index unchecked.
constexpr uint64_t ProjectBaselineCount = uint64_t(PLEntry::NumberOfBaselines);

// Pairs each entry with a copy of its baseline, or with null when there is nothing worth copying.
// The null is kept as an item of its own, because writeSavedBaselines reads it as "reset this
// entry" and not as "leave it alone".
template <typename EntryList>
QList<PLBaselineUndoRecord::Saved> savedBaselinesOf(const EntryList& entries, uint64_t index)
{
    QList<PLBaselineUndoRecord::Saved> saved;
    saved.reserve(entries.size());
    for (const auto& entry : entries) {
        // An entry that never made its baselines, or whose baseline was never saved, needs no copy: it
        // holds a new baseline's values, which the replay gives back without one.
        const PLBaseline* baseline = entry->madeBaselineAtIndex(int64_t(index));
        saved.append({ entry, baseline && !baseline->holdsNewValues() ? baseline->copy() : nullptr });
    }
    return saved;
}

/// Makes the baseline of the index of every entry that has not made it yet, of the entries' kind, in one
/// allocation: saving a baseline of a large plan would otherwise allocate once per entry. Each baseline keeps
/// the whole block alive.
template <class Kind, typename EntryList> void makeBaselinesInOneBlock(const EntryList& entries, int64_t index)
{
    // Counted first so that the block gets its final size at once: pointers into the vector are
    // handed out below, and growing it later would move the elements they point to.
    qsizetype missing = 0;
    for (const auto& entry : entries) {
        if (!entry->madeBaselineAtIndex(index))
            ++missing;
    }
    // With none or one missing, a shared block saves no allocation.
    if (missing < 2)
        return;
    const auto block = std::make_shared<std::vector<Kind>>(size_t(missing));
    size_t next = 0;
    for (const auto& entry : entries) {
        // The same test as in the count, so the elements match the gaps: of five entries with two
        // baselines made, missing is 3 and elements 0 to 2 are handed out. The shared_ptr built
        // here points at one element but shares ownership of the block.
        if (!entry->madeBaselineAtIndex(index))
            entry->placeNewBaseline(index, std::shared_ptr<PLBaseline>(block, &(*block)[next++]));
    }
}

// Replays one list of savedBaselinesOf into the entries. It neither recalculates nor notifies.
void writeSavedBaselines(const QList<PLBaselineUndoRecord::Saved>& saved, uint64_t index)
{
    for (const PLBaselineUndoRecord::Saved& item : saved) {
        // The record does not keep its entries alive, so one that is gone by now is skipped.
        const std::shared_ptr<PLEntry> entry = item.entry.lock();
        if (!entry)
            continue;
        if (item.baseline) {
            // An entry without a saved copy takes the other branch: a baseline made since the
            // snapshot is reset in place, and if none was made there is nothing to undo.
            entry->setBaselineValues(*item.baseline, int64_t(index));
        } else if (PLBaseline* baseline = entry->madeBaselineAtIndex(int64_t(index))) {
            baseline->resetToNewValues();
        }
    }
}

} // namespace

// Takes the complete state of one index, save date included, without changing the project. The
// index is not checked here; callers pass one that is in range.
std::shared_ptr<PLBaselineUndoRecord> PLProject::getBaselineUndoDictionaryForIndex(uint64_t index) const
{
    auto record = std::make_shared<PLBaselineUndoRecord>();
    record->baselineIndex = index;
    record->baselineSaveDate = baselineSaveDate(int64_t(index));
    record->taskBaselines = savedBaselinesOf(m_tasks, index);
    record->resourceBaselines = savedBaselinesOf(m_resources, index);
    record->assignmentBaselines = savedBaselinesOf(m_assignments, index);
    return record;
}

// Writes the state and nothing else. Earned values, the inverse and the notification are left to
// the caller, so undoClearAllBaselines can write many records and calculate once.
void PLProject::writeBaselineRecord(const PLBaselineUndoRecord& record)
{
    setBaselineSaveDate(record.baselineSaveDate, int64_t(record.baselineIndex));
    writeSavedBaselines(record.taskBaselines, record.baselineIndex);
    writeSavedBaselines(record.resourceBaselines, record.baselineIndex);
    writeSavedBaselines(record.assignmentBaselines, record.baselineIndex);
}

void PLProject::recalculateEarnedValues()
{
    // Without a project task the resources are left untouched too, since nothing would add the
    // assignments' shares back to them.
    const auto& summary = projectTask();
    if (!summary)
        return;
    // As the calculation does: the resources start from nothing and their assignments add theirs.
    for (const auto& resource : std::as_const(m_resources))
        resource->calculateEVValues();
    // Has to follow the resource loop: resetting the resources afterwards would wipe out what
    // their assignments have just added.
    summary->calculateEVValues();
}

// Common end of the operations, to be called once the entries hold their new baselines. The earned
// values are refreshed in any case, while the undo step and the notification each need a document
// and their own switch.
void PLProject::finishBaselineOperation(std::function<void(PLProject&)> inverse, const QString& actionKey)
{
    recalculateEarnedValues();
    if (m_registerUndo && m_document)
        registerInverse(std::move(inverse), actionKey);
    if (m_notify && m_document)
        postNotification(PLProjectInfoDidChange);
}

void PLProject::saveBaseline(uint64_t index)
{
    if (index >= ProjectBaselineCount)
        return;
    // The snapshot covers the old save date as well, so it is taken before the date is
    // overwritten.
    const auto record = getBaselineUndoDictionaryForIndex(index);
    setBaselineSaveDate(currentDateTime(), int64_t(index));
    // The blocks are placed before the saves, so that the saves find the baselines already made.
    makeBaselinesInOneBlock<PLTaskBaseline>(m_tasks, int64_t(index));
    makeBaselinesInOneBlock<PLResourceBaseline>(m_resources, int64_t(index));
    makeBaselinesInOneBlock<PLAssignmentBaseline>(m_assignments, int64_t(index));
    for (const auto& task : std::as_const(m_tasks))
        task->saveBaseline(int64_t(index));
    for (const auto& resource : std::as_const(m_resources))
        resource->saveBaseline(int64_t(index));
    for (const auto& assignment : std::as_const(m_assignments))
        assignment->saveBaseline(int64_t(index));
    // The lambda shares ownership of the record, which keeps the snapshot alive for as long as the
    // undo step exists.
    finishBaselineOperation([record](PLProject& project) { project.updateBaseline(record); },
        QStringLiteral("PLUndoActionProjectSaveBaseline"));
}

// Saves a task together with its assignments and the resources behind them. A resource used by
// several assignments is saved once for each of them. The save date and the undo record are the
// caller's part.
void PLProject::saveBaselineOfTaskAndAssignments(PLTask& task, uint64_t index)
{
    task.saveBaseline(int64_t(index));
    for (const auto& assignment : task.assignments()) {
        assignment->saveBaseline(int64_t(index));
        if (PLResource* resource = assignment->resource())
            resource->saveBaseline(int64_t(index));
    }
}

void PLProject::saveBaseline(uint64_t index, const PLIndexSet& rows)
{
    if (index >= ProjectBaselineCount)
        return;
    // The snapshot takes in the whole project and not just the rows, because the saves also reach
    // summaries, assignments and resources outside the selection.
    const auto record = getBaselineUndoDictionaryForIndex(index);
    setBaselineSaveDate(currentDateTime(), int64_t(index));
    const PLTask* projectTask = this->projectTask().get();
    for (const PLIndexSet::Range& range : rows.ranges()) {
        // end() is exclusive: a range with location 3 and end 5 covers rows 3 and 4.
        for (uint64_t row = range.location; row < range.end(); ++row) {
            const std::shared_ptr<PLTask> task = taskAtRow(int64_t(row));
            if (!task)
                continue;
            saveBaselineOfTaskAndAssignments(*task, index);
            // The project task is saved when its own row is selected, but there is no summary
            // above it to climb to.
            if (task.get() == projectTask)
                continue;
            // The summaries above the row, but not the project summary task; a damaged outline cannot loop.
            qsizetype steps = m_tasks.size();
            // The climb takes at most as many steps as there are tasks, so a project of four tasks
            // visits four summaries at most. A summary shared by several selected rows is saved
            // again for each of them.
            for (PLTask* summary = task->summaryTask(); summary && summary != projectTask && steps-- > 0;
                 summary = summary->summaryTask())
                saveBaselineOfTaskAndAssignments(*summary, index);
        }
    }
    finishBaselineOperation([record](PLProject& project) { project.updateBaseline(record); },
        QStringLiteral("PLUndoActionProjectSaveBaseline"));
}

void PLProject::copyBaseline(uint64_t fromIndex, uint64_t toBaseline)
{
    if (fromIndex >= ProjectBaselineCount || toBaseline >= ProjectBaselineCount)
        return;
    // Only the target index is captured, as it is the one being written.
    const auto record = getBaselineUndoDictionaryForIndex(toBaseline);
    // The copy is saved now: it does not take the source's save date.
    setBaselineSaveDate(currentDateTime(), int64_t(toBaseline));
    for (const auto& task : std::as_const(m_tasks))
        task->copyBaseline(int64_t(fromIndex), int64_t(toBaseline));
    for (const auto& resource : std::as_const(m_resources))
        resource->copyBaseline(int64_t(fromIndex), int64_t(toBaseline));
    for (const auto& assignment : std::as_const(m_assignments))
        assignment->copyBaseline(int64_t(fromIndex), int64_t(toBaseline));
    finishBaselineOperation([record](PLProject& project) { project.updateBaseline(record); },
        QStringLiteral("PLUndoActionProjectCopyBaseline"));
}

void PLProject::clearBaseline(uint64_t index)
{
    if (index >= ProjectBaselineCount)
        return;
    const auto record = getBaselineUndoDictionaryForIndex(index);
    setBaselineSaveDate(PLNoDate, int64_t(index));
    for (const auto& task : std::as_const(m_tasks))
        task->clearBaseline(int64_t(index));
    for (const auto& resource : std::as_const(m_resources))
        resource->clearBaseline(int64_t(index));
    for (const auto& assignment : std::as_const(m_assignments))
        assignment->clearBaseline(int64_t(index));
    // Clearing asks for a rebuild and a full calculation, unlike saving and copying. It runs
    // before finishBaselineOperation, so that the earned values are worked out on the recalculated
    // project.
    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    finishBaselineOperation([record](PLProject& project) { project.updateBaseline(record); },
        QStringLiteral("PLUndoActionProjectClearBaseline"));
}

void PLProject::clearAllBaselines()
{
    QList<std::shared_ptr<PLBaselineUndoRecord>> records;
    records.reserve(qsizetype(ProjectBaselineCount));
    // Every index is captured before the loops below, because those clear all baselines of an
    // entry in one call. The records are appended in ascending order, and undoClearAllBaselines
    // relies on position being index.
    for (uint64_t index = 0; index < ProjectBaselineCount; ++index) {
        records.append(getBaselineUndoDictionaryForIndex(index));
        setBaselineSaveDate(PLNoDate, int64_t(index));
    }
    for (const auto& task : std::as_const(m_tasks))
        task->clearAllBaselines();
    for (const auto& resource : std::as_const(m_resources))
        resource->clearAllBaselines();
    for (const auto& assignment : std::as_const(m_assignments))
        assignment->clearAllBaselines();
    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    finishBaselineOperation([records](PLProject& project) { project.undoClearAllBaselines(records); },
        QStringLiteral("PLUndoActionProjectClearAllBaselines"));
}

// Undo and redo of saving, copying and clearing one baseline. It writes the record and registers
// itself with the state it replaced, so repeated undo and redo alternate between two records.
void PLProject::updateBaseline(const std::shared_ptr<PLBaselineUndoRecord>& record)
{
    if (!record || record->baselineIndex >= ProjectBaselineCount)
        return;
    const auto present = getBaselineUndoDictionaryForIndex(record->baselineIndex);
    writeBaselineRecord(*record);
    // No recalculation, also when a clearing is undone: only the earned values follow the baseline.
    recalculateEarnedValues();
    // Depends on the document alone: m_registerUndo and m_notify, which finishBaselineOperation
    // asks for, are not consulted in a replay.
    if (m_document) {
        registerInverse([present](PLProject& project) { project.updateBaseline(present); });
        postNotification(PLProjectInfoDidChange);
    }
}

void PLProject::undoClearAllBaselines(const QList<std::shared_ptr<PLBaselineUndoRecord>>& records)
{
    QList<std::shared_ptr<PLBaselineUndoRecord>> present;
    present.reserve(records.size());
    // Stops at the shorter of the list and the project's own baseline count.
    for (qsizetype index = 0; index < records.size() && uint64_t(index) < ProjectBaselineCount; ++index) {
        // Appended even when the record at this position is null, so that the positions in the new
        // list still equal the indexes.
        present.append(getBaselineUndoDictionaryForIndex(uint64_t(index)));
        if (const auto& record = records[index]) {
            // The list's position is the index, as the operation built it.
            PLBaselineUndoRecord atIndex = *record;
            // Set on a local copy, because the record itself is shared with the undo step.
            atIndex.baselineIndex = uint64_t(index);
            writeBaselineRecord(atIndex);
        }
    }
    // Calculates in full, where updateBaseline refreshes the earned values alone.
    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    if (m_document) {
        registerInverse([present](PLProject& project) { project.undoClearAllBaselines(present); });
        postNotification(PLProjectInfoDidChange);
    }
}
