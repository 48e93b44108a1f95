#pragma once

#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"

#include <QString>

#include <memory>

/// Monday 2025-03-03; the standard calendar works Monday to Friday 8-12 and 13-17.
inline constexpr PLDateTime kMonday = dateTimeFromYearMonthDay(2025, 3, 3);

/// A date day days after Monday 2025-03-03 at hour o'clock.
constexpr PLDateTime at(int64_t day, int64_t hour)
{
    return kMonday + day * PLMinutesPerDay + hour * 60;
}

/// A named task of the project appended at the end of the task list as the last child of parent (the
/// project summary task when null). Build outlines in outline order.
/// A resource of the given type at the end of the project's resource list.
inline std::shared_ptr<PLResource> appendResource(PLProject& project, const QString& name, PLResourceType type)
{
    auto resource = PLResource::resourceWithProject(&project);
    resource->setName(name);
    resource->setType(type);
    project.insertResourceAtIndex(resource, int64_t(project.resources().size()));
    return resource;
}

inline std::shared_ptr<PLTask> appendTask(PLProject& project, const QString& name, PLTask* parent = nullptr)
{
    auto task = PLTask::taskWithProject(&project, name, project.startDate(), project.minutesPerDay());
    project.appendTask(task);
    (parent ? parent : project.projectTask().get())->addChildTask(task);
    return task;
}

/// Brings the schedule up to date, as the window does after an edit.
inline void settleProject(PLProject& project)
{
    project.setNeedsRecalc(true);
    project.recalcProject();
}

/// Renumbers and rebuilds the rows as every structural operation does at its end.
inline void rebuildProject(PLProject& project)
{
    project.setNeedsRebuild(true);
    project.setNeedsRecalc(true);
    project.recalcProject();
    project.applyTaskFilter();
}

/// The names of the tasks in the rows.
/// The first task of the project with the name, or null.
inline std::shared_ptr<PLTask> taskNamed(const PLProject& project, const QString& name)
{
    for (const auto& task : project.tasks()) {
        if (task->name() == name)
            return task;
    }
    return nullptr;
}

inline QStringList rowNames(const PLProject& project)
{
    QStringList names;
    for (const auto& task : project.visibleTasks())
        names.append(task->name());
    return names;
}

/// The names of the tasks, in their order.
inline QStringList taskNames(const QList<std::shared_ptr<PLTask>>& tasks)
{
    QStringList names;
    for (const auto& task : tasks)
        names.append(task->name());
    return names;
}
