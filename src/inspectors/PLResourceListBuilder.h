#pragma once

#include "inspectors/PLResourceListItem.h"
#include "model/entries/PLModelTypes.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class PLEntry;
class PLProject;
class PLResource;
class PLTask;

/// What the resource library shows: the resources assigned to the selected tasks (one row per resource,
/// in the order found, under a header), then the other resources grouped as work, material and cost, in
/// name order, filtered by the search text. Pure: the page and the benchmark build the same rows.
class PLResourceListBuilder
{
public:
    struct Input
    {
        PLProject* project = nullptr;
        QList<std::shared_ptr<PLTask>> selectedTasks;
        QString searchText;
        /// The project's resources in name order; read from the project when null.
        const QList<std::shared_ptr<PLResource>>* sortedResources = nullptr;
        /// The tint of a resource type's image; none when not set.
        std::function<QColor(PLResourceType)> tint;
    };

    /// The tasks of the selected rows in row order: tasks that are no empty rows, and the task of an
    /// assignment row, each task once.
    static QList<std::shared_ptr<PLTask>> selectedTasksOfEntries(const QList<PLEntry*>& entries);
    /// The rows of the list, in display order.
    static QList<std::shared_ptr<PLResourceListItem>> build(const Input& input);
    /// A row of kind 5 for the resource.
    static std::shared_ptr<PLResourceListItem> itemForResource(
        const std::shared_ptr<PLResource>& resource, const Input& input);
};
