/*
 * Gives kanban tests a document, its project and a board configuration, with helpers that make
 * tasks and assignments in that project. The made objects are held in lists in order of creation,
 * so tests[0]-style access by index reaches the first task made, whatever column it was put in.
 */
#pragma once

#include "document/PLDocument.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

/// A document with the board's configuration, and tasks and resources kept alive by the fixture.
class KanbanFixture : public ::testing::Test
{
protected:
    std::shared_ptr<PLTask> task(int64_t id, const QString& name, int32_t status = 3)
    {
        auto t = PLTask::taskWithProject(&project);
        t->setID(id);
        t->setName(name);
        t->setStatus(status);
        tasks.push_back(t);
        return t;
    }

    void assign(const std::shared_ptr<PLTask>& t, const QString& resourceName)
    {
        auto resource = PLResource::resourceWithProject(&project);
        resource->setName(resourceName);
        resources.push_back(resource);
        auto assignment = PLAssignment::assignmentWithProject(&project, t.get(), resource.get());
        project.addAssignment(assignment);
    }

    PLDocument document;
    // Refers into document and is used by config, so these three must stay in this order: members
    // are built in the order of their declaration.
    PLProject& project = *document.project();
    std::shared_ptr<PLKanbanViewDisplayConfig> config
        = PLContentViewDisplayConfig::create<PLKanbanViewDisplayConfig>(QStringLiteral("PLKanbanView"), &project);
    std::vector<std::shared_ptr<PLTask>> tasks;
    std::vector<std::shared_ptr<PLResource>> resources;
};
