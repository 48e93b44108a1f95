#pragma once

#include "ResourceTestSupport.h"
#include "model/timephased/PLTimephasedData.h"

#include <gtest/gtest.h>

#include <memory>

/// A project with one task of days working days from Monday 08:00 on the standard calendar.
class AssignmentInTask : public ResourceInProject
{
protected:
    void SetUp() override
    {
        ResourceInProject::SetUp();
        task = appendTask(project, QStringLiteral("Build"));
        setTaskDays(1);
    }

    void setTaskDays(int64_t days)
    {
        task->setTaskMode(PLTaskMode::Automatic);
        task->setStart(at(0, 8));
        task->setDuration(days * 480);
        task->setFinish(at(days - 1, 17));
        task->setCompleteThrough(at(0, 8));
        // The task's distribution follows its new length, as after a task edit.
        task->timephasedData()->removeAllItems();
    }

    std::shared_ptr<PLResource> addTypedResource(const QString& name, PLResourceType type)
    {
        auto added = addResource(name);
        added->setType(type);
        return added;
    }

    std::shared_ptr<PLAssignment> create(PLResource& to, double units)
    {
        auto assignment = PLAssignment::assignmentWithProject(&project, task.get(), &to, units);
        task->addAssignment(assignment);
        return assignment;
    }

    /// A new assignment added to the project, its task's and its resource's lists.
    std::shared_ptr<PLAssignment> assignInProject(PLResource& to, double units)
    {
        auto assignment = PLAssignment::assignmentWithProject(&project, task.get(), &to, units);
        project.addAssignment(assignment);
        return assignment;
    }

    std::shared_ptr<PLTask> task;
};
