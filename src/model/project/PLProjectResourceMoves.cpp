// Moving resources within the resource list, copying resources into the project (within one project and
// from another document, calendars included), and the check of resources that come from another document
// against the project's own resources of the same name.

#include "foundation/PLCalendar.h"
#include "foundation/PLCollectionExtensions.h"
#include "foundation/PLStringExtensions.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/resources/PLResource.h"
#include "model/undo/PLResourceUndoDictionary.h"
#include "platform/PLLocalizedString.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <limits>

// Moves the resources before the one shown at the row, or to the end if the row lies past the last
// one. False means that the order is unchanged and no undo step was registered.
bool PLProject::moveResources(const QList<std::shared_ptr<PLResource>>& resources, uint64_t toRow)
{
    if (resources.isEmpty() || !resources.first())
        return false;
    const uint64_t row = std::min<uint64_t>(toRow, uint64_t(m_resources.size()));
    qsizetype target = m_resources.size();
    if (row < uint64_t(m_visibleResources.size())) {
        // The resource's own place and the one after it leave the order as it is.
        const uint64_t first = uint64_t(resources.first()->resourceId());
        if (row == first || row == first + 1)
            return false;
        const uint64_t index = indexOfResourceObject(m_visibleResources[qsizetype(row)].get());
        PL_ASSERT(index != PLNotFound, return false);
        target = qsizetype(index);
    }
    // Filled before the list is touched, because the undo needs the places the resources have now.
    // Null entries and resources that are not in this list are left out.
    const std::shared_ptr<PLResourceUndoDictionary> undoDictionary = resourceUndoDictionary();
    PLIndexSet moved;
    for (const auto& resource : resources) {
        const uint64_t index = resource ? indexOfResourceObject(resource.get()) : PLNotFound;
        if (index == PLNotFound)
            continue;
        resource->setPreDeleteIndexForUndo(int64_t(index));
        addResourceToUndoDictionary(resource, *undoDictionary, true);
        moved.add(index);
    }
    if (moved.isEmpty())
        return false;
    {
        QScopedValueRollback multipleResources(m_multipleResources, true);
        // The target is an index in the list as it stands before the move, with the moved
        // resources still in it.
        moveObjectsAtIndexes(m_resources, moved, target);
        // The list was reordered directly, so what the look-up knows about places no longer fits
        // and has to be dropped before anyone asks it again.
        m_lookups->resources.invalidate();
    }
    // Inside a larger batch the caller rebuilds the rows once at its end.
    if (!m_multipleResources)
        applyResourceFilter();
    if (m_registerUndo)
        registerInverse([undoDictionary](PLProject& project) { project.moveResourcesWithUndoDict(undoDictionary); },
            QStringLiteral("PLUndoActionMoveResources"));
    if (m_notify)
        postNotification(PLNumberOfResourcesDidChange);
    return true;
}

// Compares UIDs and not pointers, because the entries of an undo dictionary can be copies of the
// resources they stand for. Gives null if no candidate has the UID.
std::shared_ptr<PLResource> PLProject::findResource(
    const PLResource& resource, const QList<std::shared_ptr<PLResource>>& resources)
{
    for (const auto& candidate : resources) {
        if (candidate && candidate->uid() == resource.uid())
            return candidate;
    }
    return nullptr;
}

// Serves undo and redo alike: it records the present places, returns the resources to the recorded
// ones and registers itself with the new record. If C was moved to the front of A, B, C, D, its
// record says 2; taking it out leaves A, B, D, and inserting it at 2 restores the order.
void PLProject::moveResourcesWithUndoDict(const std::shared_ptr<PLResourceUndoDictionary>& undoDictionary)
{
    if (!undoDictionary)
        return;
    const std::shared_ptr<PLResourceUndoDictionary> present = resourceUndoDictionary();
    PLIndexSet indexes;
    for (const auto& copy : std::as_const(undoDictionary->resources)) {
        // A resource that is no longer in the project is passed over.
        const auto resource = resourceWithUID(copy->uid());
        const uint64_t index = resource ? indexOfResourceObject(resource.get()) : PLNotFound;
        if (index == PLNotFound)
            continue;
        indexes.add(index);
        addResourceToUndoDictionary(resource, *present, true);
    }
    if (!indexes.isEmpty()) {
        QList<std::shared_ptr<PLResource>> taken;
        const QList<uint64_t> positions = indexes.indexes();
        // Taken from the back, since each removal shifts everything behind it and would make the
        // higher positions wrong.
        for (auto it = positions.crbegin(); it != positions.crend(); ++it)
            taken.append(m_resources.takeAt(qsizetype(*it)));
        // Ascending order matters: each place counts the resources before it, so those must be in
        // already. With A, D, E left, B goes to 1 and C to 2, which gives A, B, C, D, E; C first
        // would end up behind D.
        QList<std::shared_ptr<PLResource>> copies = undoDictionary->resources;
        std::stable_sort(copies.begin(), copies.end(),
            [](const auto& left, const auto& right) { return left->resourceId() < right->resourceId(); });
        for (const auto& copy : std::as_const(copies)) {
            // The resource object itself returns to the list and the copy supplies just the place.
            // The clamp covers a list that has become shorter than the recorded place.
            if (const auto resource = findResource(*copy, taken))
                m_resources.insert(std::clamp<qsizetype>(copy->resourceId(), 0, m_resources.size()), resource);
        }
        m_lookups->resources.invalidate();
        applyResourceFilter();
    }
    registerInverse([present](PLProject& project) { project.moveResourcesWithUndoDict(present); });
    postNotification(PLNumberOfResourcesDidChange);
}

// Copying

void PLProject::adoptCalendarOfCopiedResource(PLResource& copy)
{
    // The resource's own calendar moves to this project in any case; the rest settles which base
    // calendar it builds on. The copy must have a calendar object, as it is used without a check.
    const std::shared_ptr<PLCalendar> resourceCalendar = copy.calendarObject();
    resourceCalendar->setProject(this);
    const std::shared_ptr<PLCalendar> base = resourceCalendar->baseCalendar();
    if (!base)
        return;
    // An equal calendar of the same name is shared. Without one of that name, the result of
    // calendarWithCalendar is used if there is one. Whatever is still open after that gets a new
    // calendar.
    std::shared_ptr<PLCalendar> used;
    const std::shared_ptr<PLCalendar> named = calendarWithName(base->name());
    if (named && named->isEqualToCalendar(*base)) {
        used = named;
    } else if (!named) {
        used = calendarWithCalendar(*base);
    }
    if (!used) {
        // A calendar of the same name with other working times keeps the project's; the copy takes a free name.
        used = PLCalendar::createWithCalendar(*base, named ? getValidCalendarName(base->name()) : base->identifier());
        // Project and UID are set before the calendar is added, so it enters the project's list
        // with its final identity.
        used->setProject(this);
        used->setUID(newCalendarUID());
        addCalendar(used);
    }
    copy.setBaseCalendar(used);
}

// True if at least one copy was made; a list of nothing but null entries gives false.
bool PLProject::copyResources(const QList<std::shared_ptr<PLResource>>& resources, uint64_t toIndex)
{
    return !plCopyResources(resources, toIndex).isEmpty();
}

// Copies the resources to a place in the list, not to a row, and returns the copies in the order
// of their sources. Null sources are skipped, so the result can be shorter than the input. An
// index past the end appends, which callers ask for with a very large value.
QList<std::shared_ptr<PLResource>> PLProject::plCopyResources(
    const QList<std::shared_ptr<PLResource>>& resources, uint64_t toIndex)
{
    QList<std::shared_ptr<PLResource>> copies;
    if (resources.isEmpty())
        return copies;
    const qsizetype start = toIndex >= uint64_t(std::numeric_limits<int64_t>::max())
        ? m_resources.size()
        : qsizetype(std::min<uint64_t>(toIndex, uint64_t(m_resources.size())));
    PLIndexSet indexes;
    {
        QScopedValueRollback multipleResources(m_multipleResources, true);
        for (const auto& source : resources) {
            if (!source)
                continue;
            const std::shared_ptr<PLResource> copy = source->copy();
            // The copy starts without assignments; the work stays with the source.
            copy->removeAllAssignments();
            // A unique name, and the initials the resource has: setting a name would make new ones of it.
            copy->setName(validResourceNameWithName(copy->name()));
            copy->setInitials(source->initials());
            if (source->project() != this) {
                copy->setProject(this);
                adoptCalendarOfCopiedResource(*copy);
            }
            copy->setUid(int64_t(newResourceUID()));
            // Undo records find resources by GUID as well: a copy is a resource of its own.
            copy->setGuid(newUUIDString());
            // Counted by the copies made and not by the loop, so a skipped null leaves no gap:
            // from 4 on, X, null, Y go to 4 and 5.
            const qsizetype index = start + copies.size();
            copy->setResourceId(index);
            insertResourceAtIndex(copy, index);
            copies.append(copy);
            indexes.add(uint64_t(index));
        }
    }
    if (copies.isEmpty())
        return copies;
    // The flag has its former value again, so this asks whether the caller runs a batch of its own
    // and will do this work itself.
    if (!m_multipleResources) {
        applyResourceFilter();
        m_needsRecalc = true;
        recalcProject();
    }
    if (m_registerUndo)
        registerInverse([indexes](PLProject& project) { project.removeResourcesAtIndexes(indexes); },
            QStringLiteral("PLUndoActionInsertResources"));
    if (m_notify)
        postNotification(PLNumberOfResourcesDidChange);
    return copies;
}

// The check of resources from another document

void PLProject::validateCopiedOrDraggedResources(
    const QList<std::shared_ptr<PLResource>>& resources, PLCopiedResourcesHandler completionHandler)
{
    // sameNamed, existing and names are filled together, so entry i of each belongs to the same
    // resource. The positions refer to the given list, which lets the answer keep its order and
    // size.
    QList<qsizetype> sameNamed;
    QList<qsizetype> toCopy;
    QList<std::shared_ptr<PLResource>> existing;
    QStringList names;
    for (qsizetype position = 0; position < resources.size(); ++position) {
        const std::shared_ptr<PLResource>& resource = resources[position];
        // Null entries and this project's own resources go into neither list and come back in the
        // answer unchanged.
        if (!resource || resource->project() == this)
            continue;
        const auto own = resourceWithName(resource->name());
        // Name and type must both match. A resource with a known name but another type is copied
        // without a question, and the copy gets a free name.
        if (own && own->type() == resource->type()) {
            sameNamed.append(position);
            existing.append(own);
            names.append(resource->name());
        } else {
            toCopy.append(position);
        }
    }
    // Runs with the user's option (1: take this project's resources, 2: copy them as well).
    auto finish = [this, resources, sameNamed, toCopy, existing, completionHandler](int64_t option) mutable {
        // For X, Y, Z from outside with Y known here, option 1 puts the project's Y at position 1
        // and copies X and Z to 0 and 2. Option 2 copies all three.
        QList<std::shared_ptr<PLResource>> answer = resources;
        if (option == 1) {
            for (qsizetype i = 0; i < sameNamed.size(); ++i)
                answer[sameNamed[i]] = existing[i];
        } else {
            // Appending gives 0, 2, 1 in that example; sorting makes it 0, 1, 2 again, so the
            // copies are inserted in the order of the given list.
            toCopy.append(sameNamed);
            std::sort(toCopy.begin(), toCopy.end());
        }
        if (!toCopy.isEmpty()) {
            QList<std::shared_ptr<PLResource>> sources;
            for (const qsizetype position : std::as_const(toCopy))
                sources.append(answer[position]);
            const QList<std::shared_ptr<PLResource>> copies
                = plCopyResources(sources, uint64_t(std::numeric_limits<int64_t>::max()));
            // Copies and positions match one to one, because toCopy holds no position of a null
            // entry and so plCopyResources skips nothing.
            for (qsizetype i = 0; i < copies.size() && i < toCopy.size(); ++i)
                answer[toCopy[i]] = copies[i];
        }
        if (completionHandler)
            completionHandler(true, answer);
    };
    // Without a clash there is nothing to choose; option 1 then just copies what is in toCopy, and
    // the handler is called before this method returns.
    if (sameNamed.isEmpty()) {
        finish(1);
        return;
    }
    const QString message
        = PLLocalizedString(QStringLiteral("PLSchedulingMessages"), QStringLiteral("PLExternalResourceMessage"))
              .arg(names.join(QStringLiteral(", ")));
    // With messages switched off, the text is kept for later reading and the project's own
    // resources are used, as if the first option had been chosen.
    if (!m_showSchedulingMessages) {
        m_lastWarningMessage = message;
        finish(1);
        return;
    }
    // The sheet may answer after the document closed: then nothing is left to finish.
    showSchedulingMessage(PLSchedulingMessageKind::ExternalResource, message, *this,
        [finish, alive = lifetimeToken()](int64_t selectedOption) mutable {
            // The presenter counts the options from 0 and finish from 1. If the project is gone,
            // the completion handler is not called at all.
            if (!alive.expired())
                finish(selectedOption + 1);
        });
}
