/*
 * Keeps the project's flat lists of resources, assignments and links in step with what depends on
 * them: the look-ups in m_lookups, the lists that tasks and resources hold themselves, and the
 * queue of calendar identifiers to delete. A change edits the list first and tells the look-ups
 * afterwards, as an append when no other entry moved and by invalidate() when positions shifted.
 * For resources and assignments the indexed-by-project flag is set and cleared together with
 * membership. Undo comes back through the two restore methods, which put back only entries the
 * lists lack and find their places from the recorded indexes.
 */
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"

#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>

// Resources

void PLProject::insertResourceAtIndex(const std::shared_ptr<PLResource>& resource, int64_t index)
{
    if (!resource)
        return;
    // Decided before the insertion, because the list grows by one below. With 3 resources, index 7
    // is clamped to 3 and counts as an append; index -1 is clamped to 0, shifts the others and so
    // invalidates the look-up.
    const bool append = index >= m_resources.size();
    m_resources.insert(std::clamp<int64_t>(index, 0, m_resources.size()), resource);
    resource->setIndexedByProject(true);
    m_lookups->resourceNames.inserted(resource->name());
    if (append)
        m_lookups->resources.appended(m_resources);
    else
        m_lookups->resources.invalidate();
}

// Matches by address. The resource is still read after its entry has left the list, so another
// owner must keep it alive during the call.
void PLProject::removeResourceFromList(const PLResource* resource)
{
    const auto matches = [resource](const auto& element) { return element.get() == resource; };
    if (m_resources.removeIf(matches) > 0) {
        const_cast<PLResource*>(resource)->setIndexedByProject(false);
        m_lookups->resourceNames.removed(resource->name());
        m_lookups->resources.invalidate();
    }
    // Runs even when the full list did not hold the resource, so that no visible row outlives it.
    m_visibleResources.removeIf(matches);
}

std::shared_ptr<PLResource> PLProject::resourceWithUID(int64_t uid) const
{
    return m_lookups->resources.withUid(m_resources, uid);
}

std::shared_ptr<PLResource> PLProject::resourceWithGuid(const QString& guid) const
{
    return m_lookups->resources.withGuid(m_resources, guid);
}

// Assignments

std::shared_ptr<PLAssignment> PLProject::assignmentWithUID(int64_t uid) const
{
    return m_lookups->assignments.withUid(m_assignments, uid);
}

std::shared_ptr<PLAssignment> PLProject::assignmentWithGuid(const QString& guid) const
{
    return m_lookups->assignments.withGuid(m_assignments, guid);
}

// Translates the look-up's negative "absent" answer into PLNotFound; a plain cast to unsigned
// would give a huge index instead.
uint64_t PLProject::indexOfAssignment(const PLAssignment* assignment) const
{
    const qsizetype index = m_lookups->assignmentPositions.find(m_assignments, assignment);
    return index < 0 ? PLNotFound : uint64_t(index);
}

// Does not test for null or for a duplicate; callers have to. The list must already contain the
// new entry when the look-ups are told, since they are handed the list itself.
void PLProject::appendAssignmentToList(const std::shared_ptr<PLAssignment>& assignment)
{
    m_assignments.append(assignment);
    assignment->setIndexedByProject(true);
    m_lookups->assignments.appended(m_assignments);
    m_lookups->assignmentPositions.appended(m_assignments);
}

// Enters the assignment in the project's list, then with its task and its resource, either of
// which may be absent. A null pointer is refused, but an assignment that is already listed is not
// detected.
bool PLProject::addAssignment(const std::shared_ptr<PLAssignment>& assignment)
{
    if (!assignment)
        return false;
    appendAssignmentToList(assignment);
    // The assignment is in use again, so its calendar events must no longer wait for deletion;
    // removeAssignment queues them.
    removeICalIdentifiersOfEntry(*assignment);
    PLTask* task = assignment->task();
    if (task)
        task->addAssignment(assignment);
    if (PLResource* resource = assignment->resource())
        resource->addAssignment(assignment);
    m_needsRecalc = true;
    // While m_multipleAssignments is set the task is not told here; whoever opened the batch has
    // to call assignmentsDidChange once at the end.
    if (!m_multipleAssignments && task)
        task->assignmentsDidChange(true);
    return true;
}

// The reverse of addAssignment. It returns true for any non-null assignment, even one the
// project's list did not hold, because the task, the resource and the identifier queue are handled
// regardless.
bool PLProject::removeAssignment(const std::shared_ptr<PLAssignment>& assignment)
{
    if (!assignment)
        return false;
    PLTask* task = assignment->task();
    if (task)
        task->removeAssignment(assignment.get());
    if (PLResource* resource = assignment->resource())
        resource->removeAssignment(assignment.get());
    // One that is not in the list (flagged so when it left it) needs no search through it.
    if (assignment->isIndexedByProject()
        && m_assignments.removeIf([&assignment](const auto& element) { return element == assignment; }) > 0) {
        assignment->setIndexedByProject(false);
        m_lookups->assignments.invalidate();
        m_lookups->assignmentPositions.invalidate();
    }
    addICalIdentifiersOfEntry(*assignment);
    m_needsRecalc = true;
    if (!m_multipleAssignments && task)
        task->assignmentsDidChange(true);
    return true;
}

bool PLProject::removeAssignmentsFromTask(PLTask& task)
{
    if (task.assignments().isEmpty())
        return false;
    {
        // Restores what it found: a removal inside a batch of assignments leaves the batch open.
        QScopedValueRollback multipleAssignments(m_multipleAssignments, true);
        // A copy is needed, since removeAssignment takes entries out of the task's own list while
        // this loop runs.
        const QList<std::shared_ptr<PLAssignment>> assignments = task.assignments();
        for (auto it = assignments.crbegin(); it != assignments.crend(); ++it)
            removeAssignment(*it);
    }
    // Stands after the scope that holds the batch flag and makes up for the calls skipped inside
    // it: removing three assignments tells the task once, not three times.
    task.assignmentsDidChange(true);
    return true;
}

void PLProject::restoreAssignmentsToLists(const PLTaskUndoDictionary& record)
{
    // Which ones the list lacks is asked before the first insertion, which invalidates the look-ups.
    const QList<std::shared_ptr<PLAssignment>>& assignments = record.assignments;
    QList<qsizetype> places(assignments.size(), -1);
    QList<bool> missing(assignments.size(), false);
    for (qsizetype position = 0; position < assignments.size(); ++position) {
        // Null entries count as not missing, so the loops below can dereference every position
        // that is marked missing.
        missing[position] = assignments[position] && indexOfAssignment(assignments[position].get()) == PLNotFound;
        if (missing[position])
            places[position] = record.assignmentIndexes.value(position, -1);
    }
    QList<qsizetype> order = insertionOrderOfPlaces(places, assignments.size());
    order.removeIf([&missing](qsizetype position) { return !missing[position]; });
    // Put back one by one at ascending places, each would move the rest of the list. With distinct places
    // one merge pass gives the same list: an assignment goes in once as many entries precede it as its
    // place, or at the end (after the whole list) when its place lies beyond the list or it has none.
    bool distinctPlaces = true;
    for (qsizetype step = 1; step < order.size(); ++step) {
        const qsizetype place = places[order[step]];
        // Equal places sit next to each other in ascending order, so comparing neighbours is
        // enough. They rule out the merge because single insertions reverse them: X then Y at
        // place 1 of [A, B] gives [A, Y, X, B], while the merge would give [A, X, Y, B]. Negative
        // places mean "at the end" and do not clash.
        distinctPlaces = distinctPlaces && (place < 0 || place != places[order[step - 1]]);
    }
    if (distinctPlaces && !order.isEmpty()) {
        const QList<std::shared_ptr<PLAssignment>> present = std::move(m_assignments);
        QList<std::shared_ptr<PLAssignment>> merged;
        merged.reserve(present.size() + order.size());
        qsizetype next = 0;
        for (const qsizetype position : std::as_const(order)) {
            const qsizetype place = places[position];
            // Example: present [A, B, C], X at place 1 and Y at place 3. A is copied, X goes in, B
            // is copied, Y goes in at size 3, and the loop after this one adds C: [A, X, B, Y, C].
            while (next < present.size() && (place < 0 || merged.size() < place))
                merged.append(present[next++]);
            merged.append(assignments[position]);
            assignments[position]->setIndexedByProject(true);
        }
        while (next < present.size())
            merged.append(present[next++]);
        m_assignments = std::move(merged);
        m_lookups->assignments.invalidate();
        m_lookups->assignmentPositions.invalidate();
        for (const qsizetype position : std::as_const(order))
            removeICalIdentifiersOfEntry(*assignments[position]);
    } else {
        // Reached with clashing places, or with nothing to restore, in which case the loop does
        // nothing.
        bool inserted = false;
        for (const qsizetype position : std::as_const(order)) {
            const std::shared_ptr<PLAssignment>& assignment = assignments[position];
            const qsizetype index = places[position];
            if (index < 0 || index >= m_assignments.size()) {
                appendAssignmentToList(assignment);
            } else {
                m_assignments.insert(index, assignment);
                assignment->setIndexedByProject(true);
                inserted = true;
            }
            removeICalIdentifiersOfEntry(*assignment);
        }
        if (inserted) {
            m_lookups->assignments.invalidate();
            m_lookups->assignmentPositions.invalidate();
        }
    }
    // A resource's list has places of its own, unrelated to those in the project's list, so a
    // second insertion order is worked out. The missing flags from before the restore still tell
    // which assignments to put back.
    QList<qsizetype> resourcePlaces(assignments.size(), -1);
    for (qsizetype position = 0; position < assignments.size(); ++position) {
        if (missing[position])
            resourcePlaces[position] = record.resourceAssignmentIndexes.value(position, -1);
    }
    for (const qsizetype position : insertionOrderOfPlaces(resourcePlaces, assignments.size())) {
        if (!missing[position])
            continue;
        if (PLResource* resource = assignments[position]->resource())
            resource->insertAssignment(assignments[position], resourcePlaces[position]);
    }
}

// Links

void PLProject::appendLink(const std::shared_ptr<PLLink>& link)
{
    // A null link, or one that is already listed, is ignored, so a link appears only once.
    if (!link || indexOfLink(link.get()) >= 0)
        return;
    m_links.append(link);
    m_lookups->linkPositions.inserted(m_links, m_links.size() - 1);
}

void PLProject::restoreLinksToList(const PLTaskUndoDictionary& record)
{
    const PLProjectLinksUndoRecord placed { record.links, record.linkIndexes };
    QSet<const PLLink*> present;
    present.reserve(m_links.size());
    for (const auto& link : std::as_const(m_links))
        present.insert(link.get());
    // The missing links in ascending order of their places, each place counted in the whole list: one
    // merge pass puts them all back, as inserting them one after the other would.
    QList<std::pair<qsizetype, std::shared_ptr<PLLink>>> missing;
    for (const qsizetype position : placed.insertionOrder()) {
        const std::shared_ptr<PLLink>& link = placed.links[position];
        if (!link || present.contains(link.get()))
            continue;
        // Also marks the link as handled, so one recorded twice is put back once.
        present.insert(link.get());
        // The record may hold fewer indexes than links; a link without one gets -1 and goes to the
        // end.
        const qsizetype index = position < placed.indexes.size() ? placed.indexes[position] : -1;
        missing.append({ index, link });
    }
    if (missing.isEmpty())
        return;
    QList<std::shared_ptr<PLLink>> merged;
    merged.reserve(m_links.size() + missing.size());
    QList<std::shared_ptr<PLLink>> appended;
    qsizetype from = 0;
    for (const auto& [index, link] : std::as_const(missing)) {
        // The length the list would have by now if the links were inserted one by one: placed so
        // far, not yet copied, and waiting for the end. With 2 links and places 1 and 5, the
        // second sees 3, and as 5 lies beyond that it is appended. Once one link waits for the
        // end, the later ones follow it.
        const qsizetype size = merged.size() + (m_links.size() - from) + appended.size();
        if (index < 0 || index > size || !appended.isEmpty()) {
            appended.append(link);
            continue;
        }
        while (merged.size() < index && from < m_links.size())
            merged.append(m_links[from++]);
        // Two links recorded at one place: the later one goes before the earlier, as an insertion would.
        merged.insert(std::min(index, merged.size()), link);
    }
    while (from < m_links.size())
        merged.append(m_links[from++]);
    merged.append(appended);
    m_links = std::move(merged);
    m_lookups->linkPositions.invalidate();
}

void PLProject::removeLinkFromList(const PLLink* link)
{
    if (!m_links.isEmpty() && m_links.constLast().get() == link) {
        // Taking off the last link (the undo of an append) moves no other link: the map stays.
        const std::shared_ptr<PLLink> last = m_links.takeLast();
        m_lookups->linkPositions.removedLast(m_links, *last);
    }
    // Compares addresses only, so it is harmless if the link was already released above.
    if (m_links.removeIf([link](const auto& element) { return element.get() == link; }) > 0)
        m_lookups->linkPositions.invalidate();
}

// Each link is known to both of its tasks and to the project, so it is taken from the other task
// and the project's list one by one, then from this task in bulk. Without any links nothing is
// flagged and calc has no effect.
void PLProject::removeAllLinksFromTask(PLTask& task, bool calc)
{
    bool removedAny = false;
    // The copy owns the links until the loop is done, although their other holders drop them on
    // the way.
    const QList<std::shared_ptr<PLLink>> predecessors = task.predecessorLinks();
    for (const auto& link : predecessors) {
        if (PLTask* predecessor = link->predecessor())
            predecessor->removeSuccessorLink(link.get());
        removeLinkFromList(link.get());
        removedAny = true;
    }
    task.removeAllPredecessorLinks();
    const QList<std::shared_ptr<PLLink>> successors = task.successorLinks();
    for (const auto& link : successors) {
        if (PLTask* successor = link->successor())
            successor->removePredecessorLink(link.get());
        removeLinkFromList(link.get());
        removedAny = true;
    }
    task.removeAllSuccessorLinks();
    if (!removedAny)
        return;
    m_needsRebuild = true;
    m_needsRecalc = true;
    // Removing links can break a cycle but never create one, so the check is needed only when a
    // cycle was known.
    if (m_haveCircularReference)
        checkTasksForCircularReferences();
    if (calc)
        recalcProject();
}

// Calendar-event identifiers waiting to be deleted

void PLProject::addICalIdentifiersOfEntry(const PLEntry& entry)
{
    const QMap<QString, QStringList>& identifiers = entry.iCalIdentifiers();
    // Creates the calendar's list when it is absent and does not look for duplicates; the removal
    // below drops every matching copy.
    for (auto it = identifiers.constBegin(); it != identifiers.constEnd(); ++it)
        m_iCalIdentifiersToDelete[it.key()].append(*it);
}

void PLProject::removeICalIdentifiersOfEntry(const PLEntry& entry)
{
    const QMap<QString, QStringList>& identifiers = entry.iCalIdentifiers();
    for (auto it = identifiers.constBegin(); it != identifiers.constEnd(); ++it) {
        auto stored = m_iCalIdentifiersToDelete.find(it.key());
        if (stored == m_iCalIdentifiersToDelete.end())
            continue;
        stored->removeIf([&it](const QString& identifier) { return it->contains(identifier); });
        // A calendar with nothing left to delete loses its key. Removing [a] from [a, b] leaves
        // [b]; removing [b] as well erases the calendar. The loop walks the entry's own map, so
        // erasing here does not disturb it.
        if (stored->isEmpty())
            m_iCalIdentifiersToDelete.erase(stored);
    }
}

// Does the same for one calendar and an explicit list of identifiers; an unknown calendar is
// ignored.
void PLProject::removeICalIdentifiersToDelete(const QString& calendarIdentifier, const QStringList& identifiers)
{
    auto stored = m_iCalIdentifiersToDelete.find(calendarIdentifier);
    if (stored == m_iCalIdentifiersToDelete.end())
        return;
    stored->removeIf([&identifiers](const QString& identifier) { return identifiers.contains(identifier); });
    if (stored->isEmpty())
        m_iCalIdentifiersToDelete.erase(stored);
}
