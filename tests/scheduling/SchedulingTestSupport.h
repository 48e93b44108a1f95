#pragma once

#include "model/ProjectTestSupport.h"
#include "model/tasks/PLLink.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

/// A document whose project starts Monday 2025-03-03 08:00; links are added in a batch, so nothing is
/// calculated until a test asks for it.
class SchedulingProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        project.setMultipleLinks(true);
    }

    /// An automatically scheduled task of one working day at the project start.
    std::shared_ptr<PLTask> task(const QString& name, PLTask* parent = nullptr)
    {
        auto added = appendTask(project, name, parent);
        added->setTaskMode(PLTaskMode::Automatic);
        return added;
    }

    std::shared_ptr<PLLink> link(PLTask& from, PLTask& to, PLLinkType type = PLLinkType::FinishToStart)
    {
        auto added = PLLink::linkWithProject(&project, &from, &to, type);
        project.addLink(added, false, false);
        return added;
    }

    PLDocument document;
    PLProject& project = *document.project();
};

/// The names along the calculation chain after the project summary task; stops after more tasks than the
/// project has, so that a broken chain fails instead of hanging.
inline QStringList chainNames(const PLProject& project)
{
    QStringList names;
    const PLTask* task = project.projectTask()->nextTask();
    for (int64_t steps = 0; task && steps <= project.numberOfTasks(); ++steps, task = task->nextTask())
        names.append(task->name());
    return names;
}
