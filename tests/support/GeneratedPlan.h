#pragma once

#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"

#include <algorithm>
#include <vector>

/// A project of `count` tasks under 100 summaries, each task after the first of its group linked to the one
/// before it, with 20 work resources and one assignment per task. `flat`: the same chains of tasks, all directly
/// below the project summary task (the first task of each chain a work task too), as an imported flat list.
inline void fillGeneratedPlan(PLProject& project, int64_t count, bool flat = false)
{
    QList<std::shared_ptr<PLResource>> resources;
    for (int64_t i = 0; i < 20; ++i) {
        auto resource = PLResource::resourceWithProject(&project);
        resource->setName(QStringLiteral("R%1").arg(i));
        project.insertResourceAtIndex(resource, i);
        resources.append(resource);
    }
    std::shared_ptr<PLTask> summary;
    std::shared_ptr<PLTask> previous;
    project.setInFileLoad(true);
    for (int64_t i = 0; i < count; ++i) {
        auto task = PLTask::taskWithProject(&project, QStringLiteral("T%1").arg(i), project.startDate(), 480);
        task->setTaskMode(PLTaskMode::Automatic);
        project.appendTask(task);
        const bool chainStart = i % std::max<int64_t>(count / 100, 1) == 0;
        if (chainStart)
            previous.reset();
        if (flat) {
            project.projectTask()->addChildTask(task);
        } else if (chainStart) {
            project.projectTask()->addChildTask(task);
            summary = task;
            continue;
        } else {
            summary->addChildTask(task);
        }
        if (previous)
            project.addLink(
                PLLink::linkWithProject(&project, previous.get(), task.get(), PLLinkType::FinishToStart), false, false);
        project.addAssignment(
            PLAssignment::assignmentWithProject(&project, task.get(), resources[i % resources.size()].get(), 1.0));
        previous = task;
    }
    project.setInFileLoad(false);
    project.setNeedsRebuild(true);
    project.setNeedsRecalc(true);
    project.recalcProject();
}

/// Adds about half a finish-to-start link per task to a generated plan: from every second task that is not a
/// summary to the task 2 to 41 leaf tasks after it, so that links also cross the groups (they only run
/// forward, so no cycle arises). With the links within the groups that makes about 1.5 links per task.
inline void addGeneratedCrossLinks(PLProject& project)
{
    std::vector<PLTask*> leaves;
    for (const auto& task : project.tasks()) {
        if (task && task != project.projectTask() && !task->summary())
            leaves.push_back(task.get());
    }
    project.setInFileLoad(true);
    for (size_t i = 0; i < leaves.size(); i += 2) {
        const size_t j = i + 2 + i % 40;
        if (j < leaves.size())
            project.addLink(
                PLLink::linkWithProject(&project, leaves[i], leaves[j], PLLinkType::FinishToStart), false, false);
    }
    project.setInFileLoad(false);
    project.setNeedsRebuild(true);
    project.setNeedsRecalc(true);
    project.recalcProject();
}

/// A plan of `count` automatic tasks of `minutes` working minutes each directly below the project summary task,
/// each linked finish-to-start to the one before it, so that the plan spans their durations one after another.
/// Answers the tasks in their order.
inline std::vector<std::shared_ptr<PLTask>> fillTaskChain(PLProject& project, int64_t count, int64_t minutes)
{
    std::vector<std::shared_ptr<PLTask>> tasks;
    project.setInFileLoad(true);
    for (int64_t i = 0; i < count; ++i) {
        auto task = PLTask::taskWithProject(&project, QStringLiteral("C%1").arg(i), project.startDate(), minutes);
        task->setTaskMode(PLTaskMode::Automatic);
        project.appendTask(task);
        project.projectTask()->addChildTask(task);
        if (!tasks.empty())
            project.addLink(
                PLLink::linkWithProject(&project, tasks.back().get(), task.get(), PLLinkType::FinishToStart), false,
                false);
        tasks.push_back(task);
    }
    project.setInFileLoad(false);
    project.setNeedsRebuild(true);
    project.setNeedsRecalc(true);
    project.recalcProject();
    return tasks;
}
