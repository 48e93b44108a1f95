#include "MSPDITestSupport.h"
#include "model/ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"

#include <gtest/gtest.h>

// A task split by hand keeps its gap through Microsoft Project XML. A task without resources carries its
// distribution, gap included, only in the records of its progress assignment; a read once took them for an
// automatically scheduled task alone, so a manually scheduled one came back without its split, and its
// calculated finish left out the gap.

namespace {

struct SplitTask
{
    PLDateTime start;
    PLDateTime finish;
    PLDuration duration;
    PLDuration splitDuration;
    PLDateTime earlyFinish;
    PLDateTime manualStart;
    PLDateTime manualFinish;
    PLDuration manualDuration;

    bool operator==(const SplitTask&) const = default;
};

void PrintTo(const SplitTask& t, std::ostream* os)
{
    *os << t.start << ".." << t.finish << " (" << t.duration << ", split " << t.splitDuration << ") early finish "
        << t.earlyFinish << " manual " << t.manualStart << ".." << t.manualFinish << " (" << t.manualDuration << ")";
}

/// The manual values count for a manually scheduled task only.
SplitTask shown(const PLTask& task)
{
    const bool manual = task.taskMode() == PLTaskMode::Manual;
    return { task.start(), task.finish(), task.duration(), task.splitDuration(), task.earlyFinish(),
        manual ? task.manualStart() : PLNoDate, manual ? task.manualFinish() : PLNoDate,
        manual ? task.manualDuration() : 0 };
}

/// Build, three days from Monday with a day's gap on Tuesday, and Check after it; with a resource on Build
/// or without one, which leaves its distribution to its progress assignment.
std::unique_ptr<PLProject> splitPlan(PLTaskMode mode, bool withResource)
{
    auto project = std::make_unique<PLProject>();
    project->initValuesForStandardTemplate(PLTemplateStandard);
    project->setStartDate(at(0, 8));
    project->setCurrentDate(at(0, 8));
    const auto build = appendTask(*project, QStringLiteral("Build"));
    const auto check = appendTask(*project, QStringLiteral("Check"));
    for (const auto& task : { build, check }) {
        task->setTaskMode(mode);
        task->setValue(QStringLiteral("3d"), QStringLiteral("PLTaskDuration"), true, true, {});
    }
    project->addLink(
        PLLink::linkWithProject(project.get(), build.get(), check.get(), PLLinkType::FinishToStart), false, false);
    rebuildProject(*project);
    if (withResource) {
        const auto crew = appendResource(*project, QStringLiteral("Crew"), PLResourceType::Work);
        project->addAssignment(PLAssignment::assignmentWithProject(project.get(), build.get(), crew.get(), 1.0));
        rebuildProject(*project);
    }
    build->addSplitFromDate(at(1, 8), at(2, 8));
    rebuildProject(*project);
    return project;
}

TEST(ManualTaskSplit, AnExportReadBackKeepsTheGapOfATaskSplitByHand)
{
    struct Case
    {
        const char* name;
        PLTaskMode mode;
        bool withResource;
    };
    const Case cases[] = {
        { "manual, no resource", PLTaskMode::Manual, false },
        { "manual, a resource", PLTaskMode::Manual, true },
        { "automatic, no resource", PLTaskMode::Automatic, false },
        { "automatic, a resource", PLTaskMode::Automatic, true },
    };
    for (const Case& c : cases) {
        const auto project = splitPlan(c.mode, c.withResource);
        const auto build = taskNamed(*project, QStringLiteral("Build"));
        ASSERT_EQ(build->splitDuration(), 480) << c.name;
        ASSERT_EQ(build->finish(), at(3, 17)) << c.name;
        PLError error;
        const auto read = importMSPDI(exportMSPDI(*project).toUtf8(), &error);
        ASSERT_NE(read, nullptr) << c.name << ": " << error.localizedFailureReason().toStdString();
        // As the load leaves the values, then as the first calculation gives them.
        for (const bool calculated : { false, true }) {
            if (calculated) {
                read->setCurrentDate(project->currentDate());
                settleProject(*read);
            }
            for (const QString& name : { QStringLiteral("Build"), QStringLiteral("Check") }) {
                const auto after = taskNamed(*read, name);
                ASSERT_NE(after, nullptr) << c.name;
                EXPECT_EQ(shown(*after), shown(*taskNamed(*project, name)))
                    << c.name << ", " << name.toStdString() << (calculated ? ", calculated" : ", as loaded");
            }
        }
    }
}

} // namespace
