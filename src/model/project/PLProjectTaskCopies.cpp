// Copying tasks into the project at a row: within one project and from another document, with the
// calendars, custom styles, links and assignments of the copied tasks. Resources of another document go
// through the check of copied resources first, which may ask the user before the copy is finished.

#include "foundation/PLCalendar.h"
#include "foundation/PLStringExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineDepth.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLTask.h"
#include "platform/PLAssert.h"
#include "styles/PLStyleManager.h"

#include <QHash>
#include <QSet>

namespace {

/// A copied entry is an entry of its own: no calendar events of its source.
void forgetCalendarEvents(PLEntry& entry)
{
    entry.setICalIdentifier(QString());
    entry.setICalIdentifiers({});
}

} // namespace

std::shared_ptr<PLCalendar> PLProject::calendarForCopiedTask(const std::shared_ptr<PLCalendar>& source)
{
    const std::shared_ptr<PLCalendar> named = calendarWithName(source->name());
    if (named && named->isEqualToCalendar(*source))
        return named;
    QString name = source->identifier();
    if (calendarWithName(source->name())) {
        for (int64_t number = 2;; ++number) {
            name = QStringLiteral("%1 %2").arg(source->name()).arg(number);
            if (!calendarWithName(name))
                break;
        }
    }
    auto copy = PLCalendar::createWithCalendar(*source, name);
    copy->setProject(this);
    copy->setUID(newCalendarUID());
    addCalendar(copy);
    return copy;
}

void PLProject::importCustomStylesOfCopiedTask(const PLTask& copy, const PLProject& sourceProject)
{
    const std::shared_ptr<PLStyleManager>& ours = styleManager();
    const std::shared_ptr<PLStyleManager>& theirs = sourceProject.styleManager();
    if (!ours || !theirs)
        return;
    for (const QVariant& style : copy.customStyles()) {
        const QString key = style.toString();
        if (!key.isEmpty() && !ours->styleWithName(key))
            ours->importStyleWithName(key, *theirs);
    }
}

bool PLProject::copiesFitAtRow(const QList<std::shared_ptr<PLTask>>& tasks, uint64_t toRow) const
{
    if (m_tasks.isEmpty())
        return true;
    const int64_t rowLevel = taskDropPlace(toRow).parent->outlineLevel();
    // Each copy's level follows its summary's copy, which comes before it, or the row's summary task.
    QHash<const PLTask*, int64_t> levels;
    for (const auto& task : tasks) {
        if (!task)
            continue;
        const auto summary = levels.constFind(task->summaryTask());
        const int64_t level = (summary != levels.cend() ? *summary : rowLevel) + 1;
        if (!outlineLevelFits(level))
            return false;
        levels.insert(task.get(), level);
    }
    return true;
}

void PLProject::copyTasks(const QList<std::shared_ptr<PLTask>>& tasks, uint64_t toRow, TaskEntry entry,
    const QList<std::shared_ptr<PLResource>>& withResources)
{
    if (tasks.isEmpty() || m_tasks.isEmpty() || (toRow == 0 && isIsProjectTaskVisible()))
        return;
    if (!copiesFitAtRow(tasks, toRow))
        return;
    QList<std::shared_ptr<PLTask>> sources;
    sources.reserve(tasks.size());
    for (const auto& task : tasks) {
        if (task)
            sources.append(task);
    }
    if (sources.isEmpty())
        return;
    const TaskDropPlace place = taskDropPlace(toRow);
    // Where each source stands in the list: its copy, and the ends of links and assignments, are found there.
    QHash<const PLTask*, qsizetype> positions;
    for (qsizetype position = 0; position < sources.size(); ++position)
        positions.insert(sources[position].get(), position);
    QList<std::shared_ptr<PLTask>> copies;
    QList<std::shared_ptr<PLLink>> links;
    QSet<const PLLink*> linkSet;
    QList<std::shared_ptr<PLAssignment>> assignments;
    QList<std::shared_ptr<PLResource>> resources;
    QHash<const PLResource*, qsizetype> resourcePositions;
    // One comparison per distinct source calendar.
    QHash<const PLCalendar*, std::shared_ptr<PLCalendar>> calendars;
    QList<PLTask*> parents;
    copies.reserve(sources.size());

    for (const auto& source : std::as_const(sources)) {
        for (const auto& assignment : source->assignments()) {
            assignments.append(assignment);
            PLResource* resource = assignment->resource();
            if (resource && !resourcePositions.contains(resource)) {
                resourcePositions.insert(resource, resources.size());
                resources.append(std::static_pointer_cast<PLResource>(resource->shared_from_this()));
            }
        }
        for (const auto* list : { &source->predecessorLinks(), &source->successorLinks() }) {
            for (const auto& link : *list) {
                if (!link || linkSet.contains(link.get()) || !positions.contains(link->predecessor())
                    || !positions.contains(link->successor()))
                    continue;
                linkSet.insert(link.get());
                links.append(link);
            }
        }
        // A blank task of the project with a UID of its own: every value of a new task's comes from the source.
        auto copy = std::make_shared<PLTask>();
        copy->setProject(this);
        copy->setUid(int64_t(newTaskUID()));
        const int64_t uid = copy->uid();
        const QString guid = copy->guid();
        copy->updateValues(*source);
        copy->setUid(uid);
        copy->setGuid(guid);
        copy->setProject(this);
        copy->releaseOutlineLists();
        copy->removeAllPredecessorLinks();
        copy->removeAllSuccessorLinks();
        copy->setAssignments({});
        forgetCalendarEvents(*copy);
        if (const std::shared_ptr<PLCalendar>& calendar = source->calendarObject()) {
            auto it = calendars.find(calendar.get());
            if (it == calendars.end())
                it = calendars.insert(calendar.get(), calendarForCopiedTask(calendar));
            copy->setCalendar(it.value());
        }
        copy->rebuildCalcCalendar();
        if (!copy->customStyles().isEmpty() && source->project() && source->project() != this)
            importCustomStylesOfCopiedTask(*copy, *source->project());
        const qsizetype summaryPosition = positions.value(source->summaryTask(), -1);
        PLTask* parent
            = summaryPosition >= 0 && summaryPosition < copies.size() ? copies[summaryPosition].get() : place.parent;
        parents.append(parent);
        copies.append(copy);
    }
    // A hammock task keeps its ends only when they were copied with it.
    for (qsizetype position = 0; position < copies.size(); ++position) {
        PLTask* copy = copies[position].get();
        const qsizetype startPosition = positions.value(copy->hammockTaskStart(), -1);
        const qsizetype finishPosition = positions.value(copy->hammockTaskFinish(), -1);
        copy->setHammockTaskStart(startPosition >= 0 ? copies[startPosition].get() : nullptr);
        copy->setHammockTaskFinish(finishPosition >= 0 ? copies[finishPosition].get() : nullptr);
    }

    for (const auto& resource : withResources) {
        if (resource && !resourcePositions.contains(resource.get())) {
            resourcePositions.insert(resource.get(), resources.size());
            resources.append(resource);
        }
    }

    // One block, numbered once; then every copy joins its parent.
    insertTasksAtIndex(copies, place.index);
    renumberTasksFromIndex(place.index);
    PLIndexSet indexes;
    indexes.addRange(uint64_t(place.index), uint64_t(copies.size()));
    const bool parentNeedsSort
        = !place.parent->childTasks().isEmpty() && place.parent->childTasks().last()->taskId() > uint64_t(place.index);
    {
        // One edit for the whole block: each list is numbered once, however many copies join it.
        PLOutlineEdit edit(this);
        for (qsizetype position = 0; position < copies.size(); ++position)
            edit.moveUnder(*parents[position], copies[position]);
        if (parentNeedsSort)
            edit.sortChildren(*place.parent);
    }
    for (const auto& link : std::as_const(links)) {
        auto copy = link->copy();
        copy->setProject(this);
        copy->setPredecessor(copies[positions.value(link->predecessor())].get());
        copy->setSuccessor(copies[positions.value(link->successor())].get());
        appendLink(copy);
        copy->predecessor()->addSuccessorLink(copy);
        copy->successor()->addPredecessorLink(copy);
    }
    enterTasks(copies, entry);
    m_multipleResources = true;
    auto finish = [this, indexes]() {
        m_multipleResources = false;
        m_needsRebuild = true;
        m_needsRecalc = true;
        recalcProject();
        applyTaskFilter();
        applyResourceFilter();
        if (m_registerUndo)
            registerInverse([indexes](PLProject& project) { project.removeTasksAtIndexes(indexes); },
                QStringLiteral("PLUndoActionInsertTasks"));
        if (m_notify)
            postNotification(PLNumberOfTasksDidChange);
    };
    if (resources.isEmpty()) {
        finish();
        return;
    }
    validateCopiedOrDraggedResources(resources,
        [this, copies, positions, assignments, resourcePositions, finish](
            bool, const QList<std::shared_ptr<PLResource>>& answered) {
            // Each resource takes its copies at once, as a list it keeps in order.
            QHash<PLResource*, QList<std::shared_ptr<PLAssignment>>> byResource;
            QList<PLResource*> receiving;
            for (const auto& assignment : assignments) {
                const qsizetype taskPosition = positions.value(assignment->task(), -1);
                const qsizetype resourcePosition = resourcePositions.value(assignment->resource(), -1);
                if (taskPosition < 0 || resourcePosition < 0 || resourcePosition >= answered.size())
                    continue;
                auto copy = assignment->copy();
                copy->setProject(this);
                copy->setTask(copies[taskPosition].get());
                copy->setResource(answered[resourcePosition].get());
                copy->setUid(int64_t(newAssignmentUID()));
                copy->setGuid(newUUIDString());
                forgetCalendarEvents(*copy);
                appendAssignmentToList(copy);
                copy->task()->addAssignment(copy);
                if (PLResource* resource = copy->resource()) {
                    auto list = byResource.find(resource);
                    if (list == byResource.end()) {
                        receiving.append(resource);
                        list = byResource.insert(resource, {});
                    }
                    list->append(copy);
                }
                // The copy works in this project's calendars: its resource's, and its task's with it (the
                // working time the task's duration is measured in).
                copy->rebuildCalcCalendar();
            }
            for (PLResource* resource : std::as_const(receiving))
                resource->addAssignments(byResource.value(resource));
            finish();
        });
}
