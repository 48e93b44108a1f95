/*
 * Assembles the rows of the resource library as one flat list. selectedTasksOfEntries reduces
 * selected rows to tasks, the form in which build takes them in its Input. build then works in two
 * passes: the first gathers the resources assigned to those tasks and remembers their GUIDs, the
 * second sorts the other resources into groups and uses the GUIDs to leave out what is already
 * listed, so the passes cannot be swapped. Both fill their resource rows through the same helper,
 * which keeps caption, image and tint alike.
 */
#include "inspectors/PLResourceListBuilder.h"

#include "foundation/PLImage.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QHash>

namespace {

QString resourceListBuilderText(const QString& key)
{
    return PLLocalizedString(QStringLiteral("PLLibrariesStrings"), key);
}

// A placeholder row for when there is nothing to list: below the header if the selected tasks have
// no resources, or if no task is selected and the project has no resources.
std::shared_ptr<PLResourceListItem> statusItem()
{
    auto item = std::make_shared<PLResourceListItem>();
    item->setItemType(PLResourceListItem::Status);
    item->setIdentifier(QStringLiteral("PLStatus"));
    return item;
}

void fillEntryItem(
    PLResourceListItem& item, const std::shared_ptr<PLResource>& resource, const PLResourceListBuilder::Input& input)
{
    item.setCaption(resource->name());
    item.setIdentifier(resource->guid());
    item.setResource(resource);
    if (const std::shared_ptr<PLImage> image = resource->libraryImage())
        item.setImage(image->image());
    // The tint is optional, and calling an unset std::function would throw.
    if (input.tint)
        item.setImageTintColor(input.tint(resource->type()));
}

} // namespace

QList<std::shared_ptr<PLTask>> PLResourceListBuilder::selectedTasksOfEntries(const QList<PLEntry*>& entries)
{
    QList<std::shared_ptr<PLTask>> tasks;
    // A hash set of the tasks taken: a thousand selected assignment rows must not search the list each.
    QSet<const PLTask*> taken;
    for (PLEntry* entry : entries) {
        if (!entry)
            continue;
        if (entry->entryType() == PLEntryType::Task) {
            auto* task = static_cast<PLTask*>(entry);
            // Selecting a task together with its assignment rows gives the task once, at the place
            // of whichever row came first.
            if (task->isNull() || taken.contains(task))
                continue;
            taken.insert(task);
            // The list shares ownership of the task; shared_from_this needs the entry to be owned
            // by a shared_ptr already.
            tasks.append(std::static_pointer_cast<PLTask>(task->shared_from_this()));
        } else if (entry->entryType() == PLEntryType::Assignment) {
            PLTask* task = static_cast<PLAssignment*>(entry)->task();
            if (!task || taken.contains(task))
                continue;
            taken.insert(task);
            tasks.append(std::static_pointer_cast<PLTask>(task->shared_from_this()));
        }
    }
    return tasks;
}

std::shared_ptr<PLResourceListItem> PLResourceListBuilder::itemForResource(
    const std::shared_ptr<PLResource>& resource, const Input& input)
{
    auto item = std::make_shared<PLResourceListItem>();
    item->setItemType(PLResourceListItem::Resource);
    fillEntryItem(*item, resource, input);
    return item;
}

QList<std::shared_ptr<PLResourceListItem>> PLResourceListBuilder::build(const Input& input)
{
    QList<std::shared_ptr<PLResourceListItem>> rows;
    PLProject* project = input.project;
    if (!project)
        return rows;
    QHash<QString, std::shared_ptr<PLResourceListItem>> assignedByGuid;
    if (!input.selectedTasks.isEmpty()) {
        QList<std::shared_ptr<PLResourceListItem>> section;
        for (const auto& task : input.selectedTasks) {
            for (const auto& assignment : task->assignments()) {
                PLResource* resource = assignment->resource();
                if (!resource)
                    continue;
                // operator[] inserts a null pointer for a new GUID, and the reference lets the
                // lines below fill it in place. If two selected tasks use the same resource, the
                // first assignment creates the row and the second is only added to it, so the
                // resource appears once with two assignments.
                std::shared_ptr<PLResourceListItem>& item = assignedByGuid[resource->guid()];
                if (!item) {
                    item = std::make_shared<PLResourceListItem>();
                    item->setItemType(PLResourceListItem::AssignedResource);
                    fillEntryItem(*item, std::static_pointer_cast<PLResource>(resource->shared_from_this()), input);
                    section.append(item);
                }
                item->addAssignment(assignment);
            }
        }
        auto header = std::make_shared<PLResourceListItem>();
        header->setItemType(PLResourceListItem::Header);
        header->setCaption(resourceListBuilderText(QStringLiteral("AssignmentsOf")));
        header->setIdentifier(QStringLiteral("PLAssignedResources"));
        if (input.selectedTasks.size() == 1) {
            const PLTask& task = *input.selectedTasks.constFirst();
            // The name goes in last, so that a percent sign followed by a digit in it is not taken
            // for a placeholder. Task 3 named Design gives "(3) Design".
            header->setTaskName(QStringLiteral("(%1) %2").arg(task.taskId()).arg(task.name()));
        }
        if (!section.isEmpty()) {
            // The header carries the notice of the last assignment change only when the single
            // selected task is the one it refers to; the change type is set even if the image is
            // not found.
            if (input.selectedTasks.size() == 1 && project->lastAssignmentChangeType() != 0
                && project->lastAssignmentChangeEntry().get() == input.selectedTasks.constFirst().get()) {
                if (const auto attention = PLImage::imageNamed(QStringLiteral("PLInfoAttentionOrange")))
                    header->setImage(attention->image());
                header->setLastChangeType(project->lastAssignmentChangeType());
            }
            rows.append(header);
            rows.append(section);
            rows.append(PLResourceListItem::separatorItem());
        } else {
            rows.append(header);
            rows.append(statusItem());
        }
    } else if (project->resources().isEmpty()) {
        rows.append(statusItem());
    }

    QList<std::shared_ptr<PLResource>> own;
    const QList<std::shared_ptr<PLResource>>* sorted = input.sortedResources;
    // own is declared outside this block so that the list sorted points to outlives it.
    if (!sorted) {
        own = project->resourcesSortedByName();
        sorted = &own;
    }
    QList<std::shared_ptr<PLResourceListItem>> work;
    QList<std::shared_ptr<PLResourceListItem>> material;
    QList<std::shared_ptr<PLResourceListItem>> cost;
    for (const auto& resource : *sorted) {
        // Assigned resources already have a row above. The search text is applied only from here
        // on, so it does not hide them.
        if (!resource || assignedByGuid.contains(resource->guid()))
            continue;
        if (!input.searchText.isEmpty() && !resource->name().contains(input.searchText, Qt::CaseInsensitive))
            continue;
        switch (resource->type()) {
        case PLResourceType::Work:
            work.append(itemForResource(resource, input));
            break;
        case PLResourceType::Material:
            material.append(itemForResource(resource, input));
            break;
        case PLResourceType::Cost:
            cost.append(itemForResource(resource, input));
            break;
        // A resource of another type gets no row.
        default:
            break;
        }
    }
    const auto appendGroup
        = [&rows](const QList<std::shared_ptr<PLResourceListItem>>& items, const char* key, PLResourceType type) {
              // A group without rows gets no title either, for instance when the search matches
              // only materials.
              if (items.isEmpty())
                  return;
              auto group = std::make_shared<PLResourceListItem>();
              group->setItemType(PLResourceListItem::Group);
              group->setCaption(resourceListBuilderText(QString::fromLatin1(key)));
              group->setIdentifier(QString::fromLatin1(key));
              group->setResourceType(int32_t(type));
              rows.append(group);
              rows.append(items);
          };
    appendGroup(work, "WorkResources", PLResourceType::Work);
    appendGroup(material, "MaterialResources", PLResourceType::Material);
    appendGroup(cost, "CostResources", PLResourceType::Cost);
    return rows;
}
