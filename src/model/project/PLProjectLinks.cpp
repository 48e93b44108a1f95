/*
 * Keeps a project's links consistent in the three places that know them: the project's list, the
 * successor's predecessor links and the predecessor's successor links. insertLink and removeLink
 * change all three, then mark the project for rebuilding and recalculate unless m_multipleLinks is
 * set. An undo record pairs links with their places in the list, while the saved task states sit
 * on the links themselves. replayLinks applies such a record in either direction and registers the
 * opposite one. canCreateLinkFromTask is a separate check that the primitives don't run, so
 * callers must ask it first.
 */
#include "foundation/PLCollectionExtensions.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <limits>

// The project's list of links: the two primitives that hook a link in and out, their undo records and
// replays, and the rules that decide whether a link may exist.

std::shared_ptr<PLLink> PLProject::linkAtIndex(int64_t index) const
{
    if (index < 0 || index >= m_links.size())
        return nullptr;
    return m_links[index];
}

std::shared_ptr<PLLink> PLProject::linkWithGuid(const QString& guid) const
{
    for (const auto& link : m_links) {
        if (link->guid() == guid)
            return link;
    }
    return nullptr;
}

// Compares by isEqualToLink and not by address, so a different object with equal content also
// counts. Null entries are skipped.
bool PLProject::isLink(const PLLink& link, const QList<std::shared_ptr<PLLink>>& links)
{
    return std::any_of(
        links.begin(), links.end(), [&link](const auto& element) { return element && element->isEqualToLink(link); });
}

// Makes a finish-to-start link without checking the rules, registering undo or notifying. The
// project is recalculated at once unless a batch is running.
std::shared_ptr<PLLink> PLProject::createLinkWithPredecessor(PLTask* predecessor, PLTask* successor)
{
    auto link = PLLink::linkWithProject(this, predecessor, successor, PLLinkType::FinishToStart);
    addLink(link, false, false);
    return link;
}

bool PLProject::removeLinkAtIndex(int64_t index)
{
    const auto link = linkAtIndex(index);
    return link && removeLink(link, false, false);
}

// Goes through a position lookup kept beside m_links. Code that changes the list must tell the
// lookup, as insertLink does, or the places found here and stored in undo records would be stale.
qsizetype PLProject::indexOfLink(const PLLink* link) const
{
    return m_lookups->linkPositions.find(m_links, link);
}

// Undo records

QList<qsizetype> insertionOrderOfPlaces(const QList<qsizetype>& places, qsizetype count)
{
    QList<qsizetype> order;
    order.reserve(count);
    for (qsizetype position = 0; position < count; ++position)
        order.append(position);
    // A missing or negative place sorts last, which puts such links at the end of the list. Places
    // 4, -1 and 1 give the order 2, 0, 1.
    const auto place = [&places](qsizetype position) {
        const qsizetype index = position < places.size() ? places[position] : -1;
        return index < 0 ? std::numeric_limits<qsizetype>::max() : index;
    };
    // The stable sort keeps links without a known place in the order in which they were recorded.
    std::stable_sort(order.begin(), order.end(), [&place](qsizetype a, qsizetype b) { return place(a) < place(b); });
    return order;
}

QList<qsizetype> PLProjectLinksUndoRecord::insertionOrder() const
{
    return insertionOrderOfPlaces(indexes, links.size());
}

PLProjectLinksUndoRecord PLProject::undoDictionaryWithLink(const std::shared_ptr<PLLink>& link) const
{
    PLProjectLinksUndoRecord record;
    addLinkToUndoDictionary(link, record);
    return record;
}

PLProjectLinksUndoRecord PLProject::undoDictionaryWithLinks(const QList<std::shared_ptr<PLLink>>& links) const
{
    PLProjectLinksUndoRecord record;
    for (const auto& link : links)
        addLinkToUndoDictionary(link, record);
    return record;
}

// Call this while the link is still in the list, or its place is lost. The successor's task states
// are stored on the link, not in the record, so recording the same link again replaces the earlier
// ones.
void PLProject::addLinkToUndoDictionary(const std::shared_ptr<PLLink>& link, PLProjectLinksUndoRecord& record) const
{
    if (!link)
        return;
    PLTask* successor = link->successor();
    link->setTaskUndoObjects(successor ? successor->undoObjectsForManualSuccessorTasks() : QList<PLTaskUndoObject>());
    record.links.append(link);
    record.indexes.append(indexOfLink(link.get()));
}

void PLProject::removeLinkFromUndoDictionary(const PLLink* link, PLProjectLinksUndoRecord& record) const
{
    if (!link)
        return;
    // Walks backwards so that removing an entry doesn't shift those still to be visited.
    for (qsizetype position = record.links.size() - 1; position >= 0; --position) {
        if (record.links[position].get() != link)
            continue;
        record.links[position]->setTaskUndoObjects({});
        record.links.removeAt(position);
        // Links and places are matched by position, so both lists must lose the same entry.
        if (position < record.indexes.size())
            record.indexes.removeAt(position);
    }
}

// Primitives

void PLProject::linksDidChangeStructure()
{
    m_needsRebuild = true;
    m_needsRecalc = true;
    if (m_haveCircularReference)
        checkTasksForCircularReferences();
    // Inside a batch only the flags are set, and the batch recalculates once at its end. Otherwise
    // ten links would cost ten recalculations.
    if (!m_multipleLinks)
        recalcProject();
}

bool PLProject::addLink(const std::shared_ptr<PLLink>& link, bool registerUndo, bool notify)
{
    return insertLink(link, -1, registerUndo, notify);
}

// An index below zero or beyond the end appends the link. A null link is refused with false,
// whereas removeLink answers true for null.
bool PLProject::insertLink(const std::shared_ptr<PLLink>& link, qsizetype index, bool registerUndo, bool notify)
{
    if (!link)
        return false;
    // A file being read registers no undo: its links are not searched in the list and their successors'
    // states not recorded.
    const PLProjectLinksUndoRecord record = m_inFileLoad ? PLProjectLinksUndoRecord() : undoDictionaryWithLink(link);
    if (index < 0 || index > m_links.size())
        index = m_links.size();
    m_links.insert(index, link);
    // The lookup learns of the insertion right away, since links behind this place have moved up
    // by one.
    m_lookups->linkPositions.inserted(m_links, index);
    if (PLTask* successor = link->successor())
        successor->addPredecessorLink(link);
    if (PLTask* predecessor = link->predecessor())
        predecessor->addSuccessorLink(link);
    // During a file load the work ends once the link is hooked in: no manual dates move, no
    // recalculation follows, and registerUndo and notify have no effect.
    if (m_inFileLoad)
        return true;
    // A manually scheduled successor follows its new predecessor when the project moves manual tasks.
    if (PLTask* successor = link->successor();
        successor && successor->taskMode() == PLTaskMode::Manual && m_updateDatesOfManualTasks && link->predecessor())
        link->predecessor()->updateManualDatesOfSuccessors();
    linksDidChangeStructure();
    if (registerUndo)
        registerInverse([record](PLProject& project) { project.removeLinksForUndo(record); },
            QStringLiteral("PLUndoActionNewLink"));
    if (notify)
        postNotification(PLLinksDidChange);
    return true;
}

bool PLProject::removeLink(const std::shared_ptr<PLLink>& link, bool registerUndo, bool notify)
{
    if (!link)
        return true;
    if (PLTask* successor = link->successor())
        successor->removePredecessorLink(link.get());
    if (PLTask* predecessor = link->predecessor())
        predecessor->removeSuccessorLink(link.get());
    // Has to come before removeLinkFromList, since the link's place can be read only while it is
    // still listed.
    const PLProjectLinksUndoRecord record = undoDictionaryWithLink(link);
    removeLinkFromList(link.get());
    linksDidChangeStructure();
    if (registerUndo)
        registerInverse([record](PLProject& project) { project.addLinksForUndo(record); },
            QStringLiteral("PLUndoActionRemoveLink"));
    if (notify)
        postNotification(PLLinksDidChange);
    return true;
}

// Serves both undo and redo. While it applies one record it builds another, present, from the
// state just before each step, and registers that for the opposite direction.
void PLProject::replayLinks(const PLProjectLinksUndoRecord& record, bool add)
{
    QScopedValueRollback multipleLinks(m_multipleLinks, true);
    PLProjectLinksUndoRecord present;
    // Links go back in by ascending place and out by descending place, so that every place the inverse
    // records counts in the whole list.
    QList<qsizetype> order = record.insertionOrder();
    // Ascending order matters when adding. If b and d left places 1 and 3 of a b c d e, a c e
    // remains; b at 1 and then d at 3 restore the list. With d first the result would be a b c e
    // d.
    if (!add) {
        QList<qsizetype> currentIndex(record.links.size());
        for (qsizetype position = 0; position < record.links.size(); ++position)
            currentIndex[position] = indexOfLink(record.links[position].get());
        // Removal sorts by where the links are now, not by their recorded places. Taking out
        // places 3 and then 1 records 3 and 1; the other way round, the second link would already
        // have slid to 2.
        std::stable_sort(order.begin(), order.end(),
            [&currentIndex](qsizetype a, qsizetype b) { return currentIndex[a] > currentIndex[b]; });
    }
    for (const qsizetype position : std::as_const(order)) {
        const std::shared_ptr<PLLink>& link = record.links[position];
        // Copied first, because recording the link for the inverse on the next line overwrites the
        // states it carries.
        const QList<PLTaskUndoObject> saved = link->taskUndoObjects();
        addLinkToUndoDictionary(link, present);
        if (add)
            insertLink(link, position < record.indexes.size() ? record.indexes[position] : -1, false, false);
        else
            removeLink(link, false, false);
        // Restored after the link is changed, because insertLink can move the dates of manual
        // tasks and would otherwise override the saved states. Tasks that no longer exist are
        // passed over.
        for (const PLTaskUndoObject& object : saved) {
            if (const auto task = object.task.lock())
                task->setUndoObject(object);
        }
    }
    if (m_haveCircularReference)
        checkTasksForCircularReferences();
    m_needsRebuild = true;
    m_needsRecalc = true;
    // Called directly, since m_multipleLinks is still set here and the single steps have left the
    // recalculation out.
    recalcProject();
    if (add)
        registerInverse([present](PLProject& project) { project.removeLinksForUndo(present); });
    else
        registerInverse([present](PLProject& project) { project.addLinksForUndo(present); });
    postNotification(PLLinksDidChange, { { PLLinksKey, QVariant::fromValue(record.links) } });
}

void PLProject::addLinksForUndo(const PLProjectLinksUndoRecord& record)
{
    replayLinks(record, true);
}

void PLProject::removeLinksForUndo(const PLProjectLinksUndoRecord& record)
{
    replayLinks(record, false);
}

// Rules

bool PLProject::canCreateLinkFromTask(const PLTask* predecessor, const PLTask* successor, PLLinkType type,
    QString* error, bool checkExisting, const PLLink* oldLink, bool knownOffCycles) const
{
    // The first rule broken decides the message, so the order of the checks below is visible to
    // the user. The error pointer may be null when only the answer matters.
    auto refuse = [error](const char* key) {
        if (error)
            *error = PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
        return false;
    };
    if (!predecessor)
        return refuse("PLLinkNoPredecessor");
    if (!successor)
        return refuse("PLLinkNoSuccessor");
    // An id of 0 is refused at either end of the link.
    if (predecessor->taskId() == 0 || successor->taskId() == 0)
        return refuse("PLLinkProjectTaskNotValid");
    if (predecessor == successor)
        return refuse("PLLinkPredecessorEqualsSuccessor");
    const bool successorIsSummary = successor->summary();
    // The new link would close a loop if the predecessor already depends on the successor.
    // knownOffCycles skips only this first test; the tests that involve summaries run regardless.
    const bool circular = (!knownOffCycles && predecessor->isSuccessorOfTask(successor))
        || predecessor->summaryIsSuccessorOfSummary(successor->summaryTask())
        || predecessor->summaryIsSuccessorOfTask(successor)
        || (successorIsSummary
            && (predecessor->summaryIsSuccessorOfTask(predecessor)
                || predecessor->anyPredecessorIsDirectChildOfSummary(successor)
                || predecessor->isChildOfSummary(successor)))
        || (successorIsSummary && predecessor->summary()
            && std::any_of(predecessor->childTasks().begin(), predecessor->childTasks().end(),
                [successor](const auto& child) { return child->anyPredecessorIsDirectChildOfSummary(successor); }));
    if (circular)
        return refuse("PLLinkCircularReference");
    if (predecessor->taskMode() == PLTaskMode::Hammock || successor->taskMode() == PLTaskMode::Hammock)
        return refuse("PLLinkHammockTaskNotValid");
    // A link between the two tasks is hooked into both of them: their own lists hold every candidate, so
    // the whole project's list is not walked. When both kinds are there, the one earlier in the project's
    // list answers, as a walk of that list would.
    const PLLink* existing = nullptr;
    // Leaving oldLink out of both searches lets a link that is being edited be checked without
    // colliding with itself. The search for a reverse link runs even when checkExisting is false.
    const PLLink* reverse = nullptr;
    if (checkExisting) {
        for (const auto& link : predecessor->successorLinks()) {
            if (link.get() != oldLink && link->predecessor() == predecessor && link->successor() == successor
                && (!existing || indexOfLink(link.get()) < indexOfLink(existing)))
                existing = link.get();
        }
    }
    for (const auto& link : predecessor->predecessorLinks()) {
        if (link.get() != oldLink && link->predecessor() == successor && link->successor() == predecessor
            && (!reverse || indexOfLink(link.get()) < indexOfLink(reverse)))
            reverse = link.get();
    }
    // With the existing link at place 3 and the reverse one at 7, the message is that the link
    // already exists; with the places swapped, it is the other one.
    if (existing && reverse)
        return refuse(indexOfLink(existing) < indexOfLink(reverse) ? "PLLinkAlreadyExists"
                                                                   : "PLLinkTaskIsPredecessorAndSuccessor");
    if (existing)
        return refuse("PLLinkAlreadyExists");
    if (reverse)
        return refuse("PLLinkTaskIsPredecessorAndSuccessor");
    if (predecessor->summary() && (successor->summaryTask() == predecessor || successor->isChildOfSummary(predecessor)))
        return refuse("PLLinkSummaryToChildNotValid");
    // Both refused types act on the successor's finish. Finish-to-start and start-to-start links
    // into a summary pass this check.
    if (successorIsSummary && (type == PLLinkType::FinishToFinish || type == PLLinkType::StartToFinish))
        return refuse("PLLinkSummaryTypeNotValid");
    return true;
}
