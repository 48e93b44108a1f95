#pragma once

#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "views/network/PLNetworkLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

/// One task of a small project: its parent (an index of a task before it, or -1 for the project summary),
/// and whether it is a collapsed summary or hidden by the filter.
struct NetworkTaskSpec
{
    int parent = -1;
    bool collapsed = false;
    bool hidden = false;
};

/// A document with a network diagram configuration and a project built from task specs and links.
class NetworkFixture : public ::testing::Test
{
protected:
    void build(const std::vector<NetworkTaskSpec>& specs, const std::vector<std::pair<int, int>>& links)
    {
        project.setInFileLoad(true);
        for (size_t i = 0; i < specs.size(); ++i) {
            auto task = PLTask::taskWithProject(&project, QStringLiteral("T%1").arg(i), project.startDate(), 480);
            task->setTaskMode(PLTaskMode::Automatic);
            project.appendTask(task);
            PLTask* parent = specs[i].parent < 0 ? project.projectTask().get() : tasks[size_t(specs[i].parent)].get();
            parent->addChildTask(task);
            parent->setSummary(parent != project.projectTask().get() || parent->summary());
            tasks.push_back(task);
        }
        project.renumberTasksFromIndex(0);
        for (size_t i = 0; i < specs.size(); ++i)
            tasks[i]->setIsExpanded(!specs[i].collapsed);
        // The visible rows, for the views' selected rows; the specs' filter comes after.
        project.applyTaskFilter();
        for (size_t i = 0; i < specs.size(); ++i)
            tasks[i]->setIsVisible(!specs[i].hidden);
        for (const auto& [from, to] : links)
            project.addLink(PLLink::linkWithProject(&project, tasks[size_t(from)].get(), tasks[size_t(to)].get(),
                                PLLinkType::FinishToStart),
                false, false);
        project.setInFileLoad(false);
    }

    /// The cell of a task's box; (-1, -1) for none.
    std::pair<int64_t, int64_t> cell(int index) const
    {
        const PLBox* box = layout.boxWithTask(tasks[size_t(index)].get());
        return box ? std::make_pair(box->rowIndex(), box->colIndex()) : std::make_pair<int64_t, int64_t>(-1, -1);
    }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLNetworkViewDisplayConfig> config = PLContentViewDisplayConfig::create<PLNetworkViewDisplayConfig>(
        QStringLiteral("PLTaskNetworkDiagram"), &project);
    std::vector<std::shared_ptr<PLTask>> tasks;
    PLNetworkLayout layout;
};
