/*
 * Turns places the user picks in the filtered rows, m_visibleResources, into indexes of
 * m_resources, since the undo steps remove by index. Batches raise m_multipleResources while they
 * change the list, then bring ids or rows up to date, register one inverse and post their
 * notification. m_registerUndo and m_notify gate those last two steps; insertProject lowers both
 * around its inner calls and then reports the whole takeover once. A removal may have to wait for
 * answers, so its state lives in shared objects and not on the stack, and the work itself is done
 * by removeResourcesWithoutAsking.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLStringExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDeleteWarningPresenter.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/undo/PLResourceUndoDictionary.h"
#include "platform/PLLocalizedString.h"

#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>
#include <limits>
#include <memory>

// Creating resources, removing them with the user's confirmation, and taking over another project. Every addition is
// one undo step whose inverse is the removal by index, and every removal one whose inverse puts the same resources
// back.

namespace {

const QString PLUndoActionNewResource = QStringLiteral("PLUndoActionNewResource");
const QString PLUndoActionInsertResources = QStringLiteral("PLUndoActionInsertResources");
const QString PLUndoActionRemoveResources = QStringLiteral("PLUndoActionRemoveResources");

QString localizedResourceName()
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Resource"));
}

/// The first name "name-1", "name-2", ... that taken does not refuse.
template <class Taken> QString firstFreeNumberedName(const QString& name, Taken taken)
{
    // Counting starts at 1 on each call and has no upper end, so taken must accept some name
    // sooner or later. With "Crew-1" and "Crew-2" refused, "Crew" gives "Crew-3". The plain name
    // is not tried here; callers test it first.
    for (int64_t number = 1;; ++number) {
        const QString candidate = QStringLiteral("%1-%2").arg(name).arg(number);
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace

// Creating

std::shared_ptr<PLResource> PLProject::createResourceOfType(PLResourceType type)
{
    // The name is chosen before the resource enters the list, so that its own name cannot count as
    // taken. The other methods here that insert resources keep the same order.
    const auto resource = PLResource::resourceWithProject(this);
    resource->setName(validResourceNameWithName(localizedResourceName()));
    resource->setIsNull(false);
    resource->setType(type);
    // Ids are zero-based list places: with three resources present the new one gets 3. The size
    // has to be read before the insertion makes the list longer.
    resource->setResourceId(m_resources.size());
    insertResourceAtIndex(resource, m_resources.size());
    applyResourceFilter();
    // Taken as a plain number for the undo step, which removes by list index; the resource's id
    // may change with later insertions or moves, the captured value does not.
    const int64_t index = resource->resourceId();
    if (m_registerUndo) {
        registerInverse([index](PLProject& project) { project.removeResourcesAtIndexes(PLIndexSet(uint64_t(index))); },
            PLUndoActionNewResource);
    }
    if (m_notify) {
        postNotification(PLNumberOfResourcesDidChange,
            { { PLResourceKey, QVariant::fromValue(resource) }, { PLActionKey, QStringLiteral("add") } });
    }
    return resource;
}

std::shared_ptr<PLResource> PLProject::createResource()
{
    return createResourceOfType(PLResourceType::Work);
}

// Puts one resource before the one shown at the row, in the list and in the rows, and returns its
// list index. If B is filtered out of A, B, C, row 1 shows C and the new resource gets index 2. A
// row past the last one appends to both. Undo, notification and the ids of the resources behind it
// are left to the caller.
int64_t PLProject::insertResourceAtRow(const std::shared_ptr<PLResource>& resource, int64_t row)
{
    int64_t index = m_resources.size();
    if (row >= 0 && row < m_visibleResources.size()) {
        const uint64_t found = indexOfResource(m_visibleResources[row].get());
        if (found != PLNotFound)
            index = int64_t(found);
    }
    resource->setResourceId(index);
    insertResourceAtIndex(resource, index);
    // The row is added directly and not by applyResourceFilter, so the resource shows at the
    // requested place until the rows are next rebuilt. The clamp turns a row past the end into an
    // append.
    m_visibleResources.insert(std::clamp<int64_t>(row, 0, m_visibleResources.size()), resource);
    return index;
}

// Creates count resources as one block and one undo step; returns false, with nothing changed, for
// a count of 0. With A, B, C in the list, B filtered out, atRow 1 and count 2, the new resources
// get the indexes 2 and 3, C moves to 4, and the rows read A, new, new, C.
bool PLProject::createResources(uint64_t count, PLResourceType type, int64_t atRow)
{
    if (count == 0)
        return false;
    PLIndexSet indexes;
    {
        QScopedValueRollback multipleResources(m_multipleResources, true);
        // The block goes before the resource at the row: its place is found once, then each new resource follows the
        // one before it.
        const int64_t row = std::max<int64_t>(atRow, 0);
        // Minus one means that no resource of the block is in place yet. After the first insertion
        // the value stays fixed, because the row then shows a new resource and looking it up again
        // would give another anchor.
        int64_t first = -1;
        for (uint64_t i = 0; i < count; ++i) {
            const auto resource = PLResource::resourceWithProject(this);
            // Asked for in every turn, after the previous resource has entered the list, so that
            // the names within one block are checked against each other too.
            resource->setName(validResourceNameWithName(localizedResourceName()));
            resource->setIsNull(false);
            resource->setType(type);
            int64_t index = 0;
            if (first < 0) {
                index = insertResourceAtRow(resource, row);
                first = index;
            } else {
                index = first + int64_t(i);
                resource->setResourceId(index);
                insertResourceAtIndex(resource, index);
                m_visibleResources.insert(
                    std::clamp<int64_t>(row + int64_t(i), 0, m_visibleResources.size()), resource);
            }
            indexes.add(uint64_t(index));
        }
        // The resources behind the block have moved back by count places while their ids still
        // name the old ones; one call after the loop replaces an update per insertion.
        updateResourceIds();
    }
    if (m_registerUndo) {
        // The index set is captured by value, so one undo takes out the whole block, however many
        // resources it has.
        registerInverse(
            [indexes](PLProject& project) { project.removeResourcesAtIndexes(indexes); }, PLUndoActionInsertResources);
    }
    if (m_notify)
        postNotification(PLNumberOfResourcesDidChange);
    return true;
}

// Inserts existing resources as one block before the resource shown at the row. A negative row, or
// one that shows nothing, appends them. The entries must not be null, as each is used without a
// check.
void PLProject::insertResources(const QList<std::shared_ptr<PLResource>>& resources, int64_t atRow)
{
    if (resources.isEmpty())
        return;
    const int64_t row = std::min<int64_t>(atRow, m_resources.size());
    // The end of the list is the fallback; it is replaced when the row shows a resource that the
    // list holds. Rows and indexes differ as soon as a filter or a sort is active, so the row
    // itself cannot serve as the index.
    int64_t first = m_resources.size();
    if (row >= 0 && row < m_visibleResources.size()) {
        const uint64_t found = indexOfResource(m_visibleResources[row].get());
        if (found != PLNotFound)
            first = int64_t(found);
    }
    PLIndexSet indexes;
    {
        QScopedValueRollback multipleResources(m_multipleResources, true);
        for (qsizetype i = 0; i < resources.size(); ++i) {
            const std::shared_ptr<PLResource>& resource = resources[i];
            // A resource from another project needs an identity of this one. One that belongs here
            // already, such as a resource being put back, keeps its UID, GUID and calendar.
            if (resource->project() != this) {
                resource->setProject(this);
                resource->setUid(int64_t(newResourceUID()));
                // Two resources of one project never share a GUID.
                if (resourceWithGuid(resource->guid()))
                    resource->setGuid(newUUIDString());
                resource->rebuildCalendar();
            }
            resource->setName(validResourceNameWithName(resource->name()));
            // The first index stays fixed and i counts up, so the block keeps the order of the
            // given list and has no gaps: three resources from index 2 on take 2, 3 and 4.
            insertResourceAtIndex(resource, first + i);
            indexes.add(uint64_t(first + i));
        }
    }
    // The rollback has restored the flag by now, so this tests the caller's value: inside a larger
    // batch the filter and the recalculation are left to whoever runs that batch.
    if (!m_multipleResources) {
        applyResourceFilter();
        m_needsRecalc = true;
        recalcProject();
    }
    if (m_registerUndo) {
        registerInverse(
            [indexes](PLProject& project) { project.removeResourcesAtIndexes(indexes); }, PLUndoActionInsertResources);
    }
    if (m_notify)
        postNotification(PLNumberOfResourcesDidChange);
}

// Removing

namespace {

/// The resources of a deletion split into those with assignments, which are asked about, and the others.
struct PLResourceDeletion
{
    // Read by position while the questions run, so its order and size must not change before the
    // chain ends.
    QList<std::shared_ptr<PLResource>> asked;
    // Starts with the resources that need no question and grows with each confirmed one; it is
    // handed over for removal only when all questions are answered.
    QList<std::shared_ptr<PLResource>> taken;
};

} // namespace

// All rows are turned into resources before the first removal, because taking one out shifts the
// rows behind it. Rows outside the list are skipped.
void PLProject::removeResourcesAtRows(const PLIndexSet& rows)
{
    QList<std::shared_ptr<PLResource>> resources;
    for (const uint64_t row : rows.indexes()) {
        if (const auto resource = resourceAtRow(int64_t(row)))
            resources.append(resource);
    }
    removeResources(resources);
}

// Asks where assignments would be lost, then removes everything in one go and so in one undo step.
// It may return before anything is removed, so callers cannot rely on the list having changed. If
// A and B have assignments and C has none, confirming A and then B removes C, A and B together;
// declining B keeps all three.
void PLProject::removeResources(const QList<std::shared_ptr<PLResource>>& resources)
{
    if (resources.isEmpty())
        return;
    auto deletion = std::make_shared<PLResourceDeletion>();
    for (const auto& resource : resources)
        (resource->assignments().isEmpty() ? deletion->taken : deletion->asked).append(resource);
    if (deletion->asked.isEmpty()) {
        removeResourcesWithoutAsking(deletion->taken);
        return;
    }
    // One question per resource with assignments; the chain goes on in the answer's handler.
    auto ask = std::make_shared<std::function<void(qsizetype)>>();
    *ask = [this, deletion, weakAsk = std::weak_ptr(ask), alive = lifetimeToken()](qsizetype index) {
        // An answer after the project was closed changes nothing.
        if (alive.expired())
            return;
        // Every question is answered, or the rest was confirmed at once: this is the single place
        // in the chain that removes anything.
        if (index >= deletion->asked.size()) {
            if (!deletion->taken.isEmpty())
                removeResourcesWithoutAsking(deletion->taken);
            return;
        }
        const std::shared_ptr<PLResource>& resource = deletion->asked[index];
        // The id is zero-based and shown one higher, so the resource with id 0 appears as (1).
        const QString title
            = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLResourceDeleteWarningTitle"))
                  .arg(QStringLiteral("(%1) \"%2\"").arg(resource->resourceId() + 1).arg(resource->name()));
        const QString message
            = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLResourceDeleteWarningMessage"));
        // The function holds itself weakly, since a strong reference inside it would form a cycle
        // that is never freed. The strong one made here goes into the answer's handler and keeps
        // the chain alive while a question is open.
        const auto next = weakAsk.lock();
        showDeleteConfirmation(title, message, deletion->asked.size() > 1, [deletion, next, index](int64_t answer) {
            if (!next)
                return;
            switch (PLDeleteWarningAnswer(answer)) {
            case PLDeleteWarningAnswer::Delete:
                deletion->taken.append(deletion->asked[index]);
                (*next)(index + 1);
                break;
            case PLDeleteWarningAnswer::DeleteAll:
                // Resources confirmed one by one before are in taken already, so they are skipped
                // here. The call below passes the size of asked as the index, which ends the
                // questions.
                for (const auto& each : std::as_const(deletion->asked)) {
                    if (!deletion->taken.contains(each))
                        deletion->taken.append(each);
                }
                (*next)(deletion->asked.size());
                break;
            default:
                // Keeping one keeps all: nothing is removed.
                break;
            }
        });
    };
    // The chain holds itself until it ends.
    const auto start = ask;
    (*start)(0);
}

// Removes the resources together with their assignments and registers one step that can put them
// back. Resources that are not in the list and repeated entries are passed over; if none is left,
// there is no undo step and no notification.
void PLProject::removeResourcesWithoutAsking(const QList<std::shared_ptr<PLResource>>& resources)
{
    const std::shared_ptr<PLResourceUndoDictionary> removed = resourceUndoDictionary();
    PLIndexSet original;
    // Every place is read before anything is taken out.
    for (const auto& resource : resources) {
        const uint64_t index = indexOfResourceObject(resource.get());
        if (index == PLNotFound || original.contains(index))
            continue;
        // The place is stored on the resource itself, since its index is gone once it has left the
        // list; the sort below reads it again.
        resource->setPreDeleteIndexForUndo(int64_t(index));
        addResourceToUndoDictionary(resource, *removed, false);
        original.add(index);
    }
    if (removed->resources.isEmpty())
        return;
    // The resources may come in the order of the answers, not of the list. Sorted by their old
    // places, say 5, 1, 3 to 1, 3, 5, they agree with the ascending index set stored next.
    std::stable_sort(removed->resources.begin(), removed->resources.end(), [](const auto& left, const auto& right) {
        return left->preDeleteIndexForUndo() < right->preDeleteIndexForUndo();
    });
    removed->originalIndexes = original;
    {
        QScopedValueRollback multipleResources(m_multipleResources, true);
        QScopedValueRollback multipleTasks(m_multipleTasks, true);
        QScopedValueRollback multipleAssignments(m_multipleAssignments, true);
        // Collects the assignments that go with the resources, so that the project's assignment
        // list is gone through once after the loop and not once for each resource.
        QSet<const PLAssignment*> leaving;
        for (const auto& resource : std::as_const(removed->resources))
            takeResourceOut(resource, *removed, leaving);
        takeAssignmentsOutOfList(leaving);
    }
    // Filter and recalculation wait until the flags are back and all resources are out, so neither
    // works on a half-finished removal.
    applyResourceFilter();
    m_needsRecalc = true;
    recalcProject();
    if (m_registerUndo) {
        // The step shares ownership of the dictionary, which keeps the removed resources alive for
        // as long as the undo step exists.
        registerInverse([removed](PLProject& project) { project.insertResourcesWithUndoDict(removed); },
            PLUndoActionRemoveResources);
    }
    if (!removed->summaryGraphs.isEmpty() && showsSummaryGraphArea())
        postNotification(PLNumberOfSummaryGraphsDidChange);
    if (m_notify)
        postNotification(PLNumberOfResourcesDidChange, { { PLActionKey, QStringLiteral("delete") } });
}

// Inserting a project

void PLProject::insertProject(PLProject& source, int64_t atRow)
{
    // A project cannot be taken into itself. A source without tasks is left as it is, even if it
    // has resources or calendars.
    if (&source == this || source.m_tasks.isEmpty())
        return;
    // Both switches go down so that the inner calls neither register steps of their own nor
    // notify; the saved values return once everything is in.
    const bool registerUndo = m_registerUndo;
    const bool notify = m_notify;
    m_registerUndo = false;
    m_notify = false;
    // Leaving the source: its look-ups no longer hold them, ours take them in below.
    source.unindexEntries();

    // Calendars and resources whose names are taken get "name-1", "name-2", ...; every inserted object gets an identity
    // of this project, so that no UID (or GUID) is here twice.
    const QList<std::shared_ptr<PLCalendar>> calendars = source.m_calendars;
    // Each calendar is added before the next one is looked at, so a name is checked against those
    // that came in earlier as well.
    for (const auto& calendar : calendars) {
        calendar->setProject(this);
        if (calendarWithName(calendar->name()))
            calendar->setName(firstFreeNumberedName(
                calendar->name(), [this](const QString& name) { return bool(calendarWithName(name)); }));
        calendar->setUID(newCalendarUID());
        addCalendar(calendar);
    }
    // Start of the inserted block, needed for the undo. It has to be read before the loop and
    // relies on addResource appending at the end.
    const int64_t firstResource = m_resources.size();
    // The local list outlives the clearing of the source below; its size is read again for the
    // undo step.
    const QList<std::shared_ptr<PLResource>> resources = source.m_resources;
    for (const auto& resource : resources) {
        resource->setProject(this);
        resource->setUid(int64_t(newResourceUID()));
        if (resourceWithGuid(resource->guid()))
            resource->setGuid(newUUIDString());
        if (PLCalendar* calendar = resource->calendar())
            calendar->setProject(this);
        if (resourceWithName(resource->name()))
            resource->setName(firstFreeNumberedName(
                resource->name(), [this](const QString& name) { return bool(resourceWithName(name)); }));
        addResource(resource);
    }

    // The tasks go behind the task shown at the row, or behind the first shown one if the row is
    // out of range. A row showing the task with index 4 gives 5; the clamp keeps index 0 out of
    // reach.
    int64_t index = 1;
    if (atRow >= 0 && atRow < m_visibleTasks.size())
        index = int64_t(indexOfTask(m_visibleTasks[atRow].get())) + 1;
    else if (!m_visibleTasks.isEmpty())
        index = int64_t(indexOfTask(m_visibleTasks.first().get())) + 1;
    index = std::clamp<int64_t>(index, 1, numberOfTasks());
    const QList<std::shared_ptr<PLTask>> tasks = source.m_tasks;
    // GUIDs are compared with the project's own tasks, so this has to happen before importTasks
    // brings the new ones in.
    for (const auto& task : tasks) {
        if (taskWithGuid(task->guid()))
            task->setGuid(newUUIDString());
    }
    importTasks(tasks, index);
    projectTask()->rebuildOutlineNumbers();
    // Links and assignments follow after the tasks and resources they connect, when both ends are
    // part of this project.
    for (const auto& link : std::as_const(source.m_links)) {
        link->setProject(this);
        appendLink(link);
    }
    for (const auto& assignment : std::as_const(source.m_assignments)) {
        assignment->setProject(this);
        assignment->setUid(int64_t(newAssignmentUID()));
        if (assignmentWithGuid(assignment->guid()))
            assignment->setGuid(newUUIDString());
        appendAssignmentToList(assignment);
    }
    // The source hands everything over and keeps nothing that points here.
    source.m_calendars.clear();
    source.m_resources.clear();
    source.m_visibleResources.clear();
    source.m_tasks.clear();
    source.m_visibleTasks.clear();
    source.m_links.clear();
    source.m_assignments.clear();
    // Fresh, empty look-ups replace the old ones, so the emptied source cannot find an object that
    // now belongs here.
    source.m_lookups = std::make_unique<Lookups>();

    applyResourceFilter();
    // Restored before the undo step and the notifications below, which depend on the caller's
    // settings.
    m_registerUndo = registerUndo;
    m_notify = notify;
    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    // One step takes out exactly what came in: the tasks with their links and assignments, the resources, the
    // calendars; each removal registers its own putting back for the redo.
    if (m_registerUndo) {
        // With three resources present before and two inserted, the range starts at 3 and covers
        // the indexes 3 and 4.
        PLIndexSet resourceIndexes;
        resourceIndexes.addRange(uint64_t(firstResource), uint64_t(resources.size()));
        registerInverse(
            [index, resourceIndexes, calendars](PLProject& project) {
                project.removeTasksAtIndexes(PLIndexSet(uint64_t(index)));
                if (!resourceIndexes.isEmpty())
                    project.removeResourcesAtIndexes(resourceIndexes);
                // The calendars leave last, after the tasks and resources that may use them, and
                // in the reverse order of their arrival.
                for (auto it = calendars.crbegin(); it != calendars.crend(); ++it)
                    project.removeCalendar(*it);
            },
            QStringLiteral("PLUndoActionInsertProject"));
    }
    if (m_notify) {
        postNotification(PLNumberOfTasksDidChange);
        postNotification(PLNumberOfResourcesDidChange);
    }
}
