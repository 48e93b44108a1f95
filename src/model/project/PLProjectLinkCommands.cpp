/*
 * Creates and removes links for whole selections, so that many link changes end in one
 * recalculation, one undo step and one notification. Linking walks the selected rows pair by pair,
 * gathers the links that stay in a shared chain object and closes in finishRowLinkChain. A
 * question to the user suspends the walk, and the answer resumes it through continueRowLinkChain.
 * Removal first collects the links, records their places, then takes them out together. While a
 * batch runs, m_multipleLinks is set, which keeps the single link operations from recalculating
 * the project each time.
 */
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLDispatch.h"
#include "platform/PLLocalizedString.h"

#include <QScopedValueRollback>
#include <QSet>

#include <memory>

// The link commands of the sheets: linking selected rows as a chain, linking two tasks, unlinking rows and
// removing chosen links, each one undo step.

namespace {

/// The next selected row after the row, or PLNotFound.
uint64_t nextSelectedRow(const PLIndexSet& rows, uint64_t row)
{
    // Relies on the indexes coming in ascending order, since the first larger one is returned. For
    // rows 2, 5 and 7, row 5 gives 7 and row 7 gives PLNotFound. The row itself need not be in the
    // set, and an empty set gives PLNotFound.
    for (uint64_t candidate : rows.indexes()) {
        if (candidate > row)
            return candidate;
    }
    return PLNotFound;
}

} // namespace

// What one linking command carries from pair to pair. It is held by a shared pointer because the
// walk may return while a question is open; the answer's callback then keeps the chain and its
// record alive.
struct PLProject::RowLinkChain
{
    PLLinkType type = PLLinkType::FinishToStart;
    int64_t lag = 0;
    PLIndexSet rows;
    // Holds just the links that are to stay: a link dropped again is also taken out of here, so
    // undo never meets it.
    PLProjectLinksUndoRecord record;
};

void PLProject::linkTasksAtRows(const PLIndexSet& rows)
{
    linkTasksAtRows(rows, PLLinkType::FinishToStart);
}

void PLProject::linkFSTasksAtRows(const PLIndexSet& rows)
{
    linkTasksAtRows(rows, PLLinkType::FinishToStart);
}

void PLProject::linkFFTasksAtRows(const PLIndexSet& rows)
{
    linkTasksAtRows(rows, PLLinkType::FinishToFinish);
}

void PLProject::linkSFTasksAtRows(const PLIndexSet& rows)
{
    linkTasksAtRows(rows, PLLinkType::StartToFinish);
}

void PLProject::linkSSTasksAtRows(const PLIndexSet& rows)
{
    linkTasksAtRows(rows, PLLinkType::StartToStart);
}

// Links each selected task to the next one: rows 2, 5 and 7 give 2 to 5 and 5 to 7. Leading rows
// without a task are skipped, but a later one ends the chain. With row 5 empty nothing is linked,
// even though row 7 holds a task.
void PLProject::linkTasksAtRows(const PLIndexSet& rows, PLLinkType type)
{
    if (rows.count() < 2)
        return;
    // The first selected row that is a task begins the chain; the next selected row must be one too.
    uint64_t first = PLNotFound;
    std::shared_ptr<PLTask> predecessor;
    for (uint64_t row : rows.indexes()) {
        const auto task = taskAtRow(int64_t(row));
        if (task && !task->isNull()) {
            first = row;
            predecessor = task;
            break;
        }
    }
    if (!predecessor)
        return;
    const uint64_t second = nextSelectedRow(rows, first);
    const auto successor = second == PLNotFound ? nullptr : taskAtRow(int64_t(second));
    if (!successor || successor->isNull())
        return;
    auto chain = std::make_shared<RowLinkChain>();
    chain->type = type;
    chain->rows = rows;
    // Stays set until finishRowLinkChain clears it, even across an open question, so each way out
    // of the walk must end there.
    m_multipleLinks = true;
    runRowLinkChain(predecessor.get(), successor.get(), second, chain);
}

void PLProject::linkTask(PLTask* predecessor, PLTask* successor, PLLinkType linkType)
{
    auto chain = std::make_shared<RowLinkChain>();
    chain->type = linkType;
    m_multipleLinks = true;
    // No rows: the chain ends after this one link.
    runRowLinkChain(predecessor, successor, 0, chain);
}

void PLProject::runRowLinkChain(
    PLTask* predecessor, PLTask* successor, uint64_t currentRow, const std::shared_ptr<RowLinkChain>& chain)
{
    // Iterative over the pairs; only a question to the user splits the walk, and its answer resumes it.
    while (true) {
        QString error;
        // A refused pair is reported but doesn't stop the chain. If 2 to 5 is refused, 5 to 7 is
        // still tried.
        if (!canCreateLinkFromTask(predecessor, successor, chain->type, &error, true)) {
            const QString title
                = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLLinkCreateErrorTitle"))
                      .arg(predecessor ? predecessor->taskId() : 0)
                      .arg(successor ? successor->taskId() : 0);
            showSchedulingError(this, title, error);
        } else {
            auto link = PLLink::linkWithProject(this, predecessor, successor, chain->type);
            link->setLag(chain->lag);
            // Recorded before addLink, because adding the link can move the dates of a manually
            // scheduled successor, and undo needs its state from before that.
            addLinkToUndoDictionary(link, chain->record);
            addLink(link, false, false);
            // Asked only after the link is hooked in, so that the new predecessor counts in the
            // result. PLNoDate means there is nothing to compare with the project start.
            const PLDateTime earlyStart = successor->calculateEarliestStart();
            if (earlyStart != PLNoDate && earlyStart < m_startDate) {
                schedulingBeep();
                const QString message = PLLocalizedString(
                    QStringLiteral("PLSchedulingMessages"), QStringLiteral("PLStartPreProjectBeginMessage"))
                                            .arg(successor->taskId())
                                            .arg(longDateString(earlyStart));
                // With messages off there is nobody to ask: the link goes out at once, the text is
                // kept as the last warning, and the walk continues with the next pair.
                if (!m_showSchedulingMessages) {
                    setLastWarningMessage(message);
                    removeLink(link, false, false);
                    removeLinkFromUndoDictionary(link.get(), chain->record);
                } else {
                    // The callback holds the successor weakly, so an open question doesn't keep a
                    // deleted task alive. If the task is gone by then, continueRowLinkChain
                    // receives null and closes the chain with the links made so far.
                    std::weak_ptr<PLTask> weakSuccessor
                        = std::static_pointer_cast<PLTask>(successor->shared_from_this());
                    showSchedulingMessage(PLSchedulingMessageKind::StartBeforeProjectStart, message, successor,
                        [this, link, chain, currentRow, weakSuccessor, alive = lifetimeToken()](
                            int64_t selectedOption) {
                            dispatchAsyncMain([this, link, chain, currentRow, weakSuccessor, selectedOption, alive] {
                                // The block runs later on the main queue and holds a plain pointer
                                // to the project, so it must check the lifetime token before
                                // touching any member.
                                if (alive.expired())
                                    return;
                                // The first option keeps the successor as it was: without the link.
                                if (selectedOption <= 0) {
                                    removeLink(link, false, false);
                                    removeLinkFromUndoDictionary(link.get(), chain->record);
                                }
                                const auto successor = weakSuccessor.lock();
                                continueRowLinkChain(successor.get(), currentRow, chain);
                            });
                        });
                    return;
                }
            }
        }
        // The next pair starts at this successor, whether or not this pair was linked.
        const uint64_t next = nextSelectedRow(chain->rows, currentRow);
        const auto nextTask = next == PLNotFound ? nullptr : taskAtRow(int64_t(next));
        if (!nextTask || nextTask->isNull() || !successor) {
            finishRowLinkChain(chain->record);
            return;
        }
        predecessor = successor;
        successor = nextTask.get();
        currentRow = next;
    }
}

// Moves on one pair after an answer, by the same rules as the end of the loop in runRowLinkChain:
// the answered pair's successor becomes the next predecessor.
void PLProject::continueRowLinkChain(PLTask* successor, uint64_t currentRow, const std::shared_ptr<RowLinkChain>& chain)
{
    const uint64_t next = nextSelectedRow(chain->rows, currentRow);
    const auto nextTask = next == PLNotFound ? nullptr : taskAtRow(int64_t(next));
    if (!nextTask || nextTask->isNull() || !successor) {
        finishRowLinkChain(chain->record);
        return;
    }
    runRowLinkChain(successor, nextTask.get(), next, chain);
}

// Clears the batch flag before looking at the record, so that a chain in which no link survived
// also leaves the project recalculating normally. Such a chain registers no undo step and posts
// nothing.
void PLProject::finishRowLinkChain(const PLProjectLinksUndoRecord& record)
{
    m_multipleLinks = false;
    if (record.links.isEmpty())
        return;
    m_needsRebuild = true;
    m_needsRecalc = true;
    if (m_haveCircularReference)
        checkTasksForCircularReferences();
    recalcProject();
    registerInverse(
        [record](PLProject& project) { project.removeLinksForUndo(record); }, QStringLiteral("PLUndoActionTaskLink"));
    postNotification(PLLinksDidChange, { { PLLinksKey, QVariant::fromValue(record.links) } });
}

// Unlinking and removing

void PLProject::takeLinksOut(const QList<std::shared_ptr<PLLink>>& links)
{
    // Unhooks the links from both their tasks and from the project's list, but neither records,
    // recalculates nor notifies; that is left to the callers. Places must be recorded beforehand,
    // as they can't be found afterwards. The argument must not be a task's own live list, because
    // the loop removes entries from those lists.
    if (links.isEmpty())
        return;
    QSet<const PLLink*> out;
    out.reserve(links.size());
    for (const auto& link : links) {
        out.insert(link.get());
        if (PLTask* successor = link->successor())
            successor->removePredecessorLink(link.get());
        if (PLTask* predecessor = link->predecessor())
            predecessor->removeSuccessorLink(link.get());
    }
    // One pass over the list, however many links leave it.
    if (m_links.removeIf([&out](const auto& element) { return out.contains(element.get()); }) > 0)
        m_lookups->linkPositions.invalidate();
}

// The record is copied into the undo step, and its shared pointers keep the removed links alive
// until they are put back.
void PLProject::finishLinkRemoval(const PLProjectLinksUndoRecord& record, const QString& actionKey, bool withLinks)
{
    m_needsRebuild = true;
    m_needsRecalc = true;
    if (m_haveCircularReference)
        checkTasksForCircularReferences();
    recalcProject();
    registerInverse([record](PLProject& project) { project.addLinksForUndo(record); }, actionKey);
    if (withLinks)
        postNotification(PLLinksDidChange, { { PLLinksKey, QVariant::fromValue(record.links) } });
    else
        postNotification(PLLinksDidChange);
}

// Only links leaving the selected tasks are taken. With row 3 selected, a link from 3 to 8 goes,
// while one from 1 to 3 stays unless row 1 is selected too.
void PLProject::unlinkTasksAtRows(const PLIndexSet& rows)
{
    if (rows.isEmpty())
        return;
    QList<std::shared_ptr<PLLink>> removed;
    QSet<const PLLink*> seen;
    for (uint64_t row : rows.indexes()) {
        const auto task = taskAtRow(int64_t(row));
        if (!task)
            continue;
        for (const auto& link : task->successorLinks()) {
            if (!seen.contains(link.get())) {
                seen.insert(link.get());
                removed.append(link);
            }
        }
    }
    if (removed.isEmpty())
        return;
    // The places are taken while every link is still in the list: undo puts each back at its own.
    const PLProjectLinksUndoRecord record = undoDictionaryWithLinks(removed);
    {
        QScopedValueRollback multipleLinks(m_multipleLinks, true);
        takeLinksOut(removed);
    }
    m_multipleLinks = false;
    finishLinkRemoval(record, QStringLiteral("PLUndoActionTaskUnlink"), true);
}

void PLProject::removePredecessorLinks(const PLIndexSet& positions, PLTask* task)
{
    removeChosenLinks(positions, task, true);
}

void PLProject::removeSuccessorLinks(const PLIndexSet& positions, PLTask* task)
{
    removeChosenLinks(positions, task, false);
}

// Positions count in the task's own predecessor or successor list, not in the project's. For a
// list of three links, positions 0, 2 and 9 collect the links at 2 and 0, and 9 is ignored. The
// links are gathered first because taking them out changes the list being read.
void PLProject::removeChosenLinks(const PLIndexSet& positions, PLTask* task, bool predecessors)
{
    if (!task)
        return;
    const QList<std::shared_ptr<PLLink>>& list = predecessors ? task->predecessorLinks() : task->successorLinks();
    QList<std::shared_ptr<PLLink>> removed;
    const QList<uint64_t> indexes = positions.indexes();
    // From the highest position to the lowest; positions beyond the list are passed over.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        if (*it < uint64_t(list.size()))
            removed.append(list[qsizetype(*it)]);
    }
    if (removed.isEmpty())
        return;
    const PLProjectLinksUndoRecord record = undoDictionaryWithLinks(removed);
    {
        QScopedValueRollback multipleLinks(m_multipleLinks, true);
        takeLinksOut(removed);
    }
    finishLinkRemoval(record, QStringLiteral("PLUndoActionRemoveLink"), false);
}

void PLProject::removeLinksFromTask(PLTask& task, bool calc)
{
    // A copy on purpose: takeLinksOut removes each link from the task's own list while it walks
    // this one.
    const QList<std::shared_ptr<PLLink>> successors = task.successorLinks();
    if (successors.isEmpty()) {
        task.removeAllSuccessorLinks();
        return;
    }
    takeLinksOut(successors);
    task.removeAllSuccessorLinks();
    m_needsRebuild = true;
    m_needsRecalc = true;
    // With calc false the flags stay set and the caller does the recalculation, as
    // removeLinksFromTasksAtRows does once for all its rows.
    if (calc)
        recalcProject();
}

void PLProject::removeLinksFromTasksAtRows(const PLIndexSet& rows)
{
    QList<std::shared_ptr<PLLink>> removed;
    QSet<const PLLink*> seen;
    QList<std::shared_ptr<PLTask>> touched;
    for (uint64_t row : rows.indexes()) {
        const auto task = taskAtRow(int64_t(row));
        if (!task || (task->predecessorLinks().isEmpty() && task->successorLinks().isEmpty()))
            continue;
        touched.append(task);
        for (const auto& link : task->successorLinks()) {
            if (!seen.contains(link.get())) {
                seen.insert(link.get());
                removed.append(link);
            }
        }
    }
    if (touched.isEmpty())
        return;
    // Recorded before the links leave, so that undo puts them back at their places.
    const PLProjectLinksUndoRecord record = undoDictionaryWithLinks(removed);
    {
        // One recorded link can be reached from just one of the touched tasks, its predecessor, so
        // the calls below don't take the same link out twice.
        QScopedValueRollback multipleLinks(m_multipleLinks, true);
        for (const auto& task : std::as_const(touched))
            removeLinksFromTask(*task, false);
    }
    m_multipleLinks = false;
    if (m_haveCircularReference)
        checkTasksForCircularReferences();
    recalcProject();
    // Taking links away is a change the user can take back, and that views must draw.
    if (record.links.isEmpty())
        return;
    registerInverse(
        [record](PLProject& project) { project.addLinksForUndo(record); }, QStringLiteral("PLUndoActionRemoveLink"));
    postNotification(PLLinksDidChange, { { PLLinksKey, QVariant::fromValue(record.links) } });
}

// Leaves no undo record, marks nothing for rebuilding and posts nothing, so the caller has to see
// to whatever of that is needed.
void PLProject::removeLinkWithoutRecord(const std::shared_ptr<PLLink>& link)
{
    if (!link)
        return;
    if (PLTask* successor = link->successor())
        successor->removePredecessorLink(link.get());
    if (PLTask* predecessor = link->predecessor())
        predecessor->removeSuccessorLink(link.get());
    removeLinkFromList(link.get());
}
