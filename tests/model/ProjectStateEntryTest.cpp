/*
 * Checks that a new state entry has its defaults, that each calculation replaces the project's
 * warnings and errors, and that a finding does not own the task it points to.
 */
#include "ProjectTestSupport.h"
#include "model/project/PLProjectStateEntry.h"

#include <gtest/gtest.h>

namespace {

/// A task that reports one warning in every calculation.
class WarningTask : public PLTask
{
public:
    void updateProjectState() override
    {
        // A task need not belong to a project, and then there is no list to add to.
        if (PLProject* owner = project())
            owner->warnings().append(std::make_shared<PLProjectStateEntry>(shared_from_this(), QStringLiteral("late")));
    }
};

} // namespace

TEST(ProjectStateEntry, NewEntryHasTheStandardRowHeightAndNoEntry)
{
    PLProjectStateEntry entry;
    EXPECT_DOUBLE_EQ(entry.rowHeight(), 35.0);
    EXPECT_EQ(entry.entry(), nullptr);
    EXPECT_TRUE(entry.message().isNull());
}

TEST(ProjectStateEntry, EveryCalculationRebuildsTheFindings)
{
    PLProject project;
    auto task = std::make_shared<WarningTask>();
    task->setProject(&project);
    task->setUid(int64_t(project.newTaskUID()));
    project.appendTask(task);
    project.projectTask()->addChildTask(task);
    project.errors().append(std::make_shared<PLProjectStateEntry>(nullptr, QStringLiteral("stale")));

    // The second pass must still find one warning, not two, so the list is emptied before the
    // tasks report again.
    for (int calculation = 0; calculation < 2; ++calculation) {
        project.setNeedsRecalc(true);
        project.recalcProject();
        ASSERT_EQ(project.warnings().size(), 1);
        EXPECT_TRUE(project.errors().isEmpty());
        EXPECT_EQ(project.warnings().first()->entry(), task);
    }

    // A finding does not keep its entry alive.
    const auto finding = project.warnings().first();
    // The list, the outline and the local pointer each hold the task, so all three must let go
    // before it is destroyed.
    project.removeTaskFromLists(task.get());
    project.projectTask()->removeChildTask(task.get());
    task.reset();
    EXPECT_EQ(finding->entry(), nullptr);
}
