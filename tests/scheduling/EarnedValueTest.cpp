#include "foundation/PLTimescale.h"
#include "model/AssignmentTestSupport.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/resources/PLResourceCostRateTableItem.h"
#include "platform/PLLocalizedString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

// Earned value of assignments, tasks (summaries included) and resources against small projects worked out
// by hand: a four-day task (Monday to Thursday, 8 working hours a day) of one full-time person at 1 per
// minute, so that its planned cost is 1920 and every planned day is worth 480.

class EarnedValue : public AssignmentInTask
{
protected:
    void SetUp() override
    {
        AssignmentInTask::SetUp();
        resource->costRateTableA().clear();
        resource->addCostRateItems({ rateRow(PLDistantFutureDateTime, 1) }, 0);
        setTaskDays(4);
        assignment = assignInProject(*resource, 1.0);
        settleProject(project);
    }

    void saveAllBaselines()
    {
        for (const auto& each : project.tasks())
            each->saveBaseline(0);
        for (const auto& each : project.assignments())
            each->saveBaseline(0);
    }

    void setProgress(int64_t percent)
    {
        task->setPercentCompleteInternal(percent);
        settleProject(project);
    }

    std::shared_ptr<PLAssignment> assignment;
};

struct EarnedCase
{
    const char* name;
    bool baseline;
    int64_t percent;
    PLDateTime statusDate;
    double acwp;
    double bcwp;
    double bcws;
};

/// The case's name stands for it in the test's name and messages.
void PrintTo(const EarnedCase& c, std::ostream* out)
{
    *out << c.name;
}

class EarnedValueTable : public EarnedValue, public ::testing::WithParamInterface<EarnedCase>
{
};

const EarnedCase earnedCases[] = {
    // Before the start nothing is earned, spent or planned.
    { "before the start", true, 50, at(-3, 8), 0, 0, 0 },
    // Two planned days by Wednesday morning; half done is two days' worth.
    { "inside, half done", true, 50, at(2, 8), 960, 960, 960 },
    { "inside, not started", true, 0, at(2, 8), 0, 0, 960 },
    { "inside, one day done", true, 25, at(2, 8), 480, 480, 960 },
    // Complete: what was earned is the baseline up to the status date; spent is what was done by then.
    { "after the finish, complete", true, 100, at(7, 8), 1920, 1920, 1920 },
    { "inside, complete", true, 100, at(2, 8), 960, 960, 960 },
    // Without a saved baseline only the actual cost counts.
    { "no baseline", false, 50, at(2, 8), 960, 0, 0 },
};

TEST_P(EarnedValueTable, AssignmentTaskAndResourceAgainstHandWorkedFigures)
{
    const EarnedCase& c = GetParam();
    {
        SCOPED_TRACE(c.name);
        if (c.baseline)
            saveAllBaselines();
        project.setStatusDate(c.statusDate);
        setProgress(c.percent);
        ASSERT_EQ(assignment->percentWorkComplete(), c.percent);

        EXPECT_NEAR(assignment->acwp(), c.acwp, 1e-6);
        EXPECT_NEAR(assignment->bcwp(), c.bcwp, 1e-6);
        EXPECT_NEAR(assignment->bcws(), c.bcws, 1e-6);
        EXPECT_NEAR(task->acwp(), c.acwp, 1e-6);
        EXPECT_NEAR(task->bcwp(), c.bcwp, 1e-6);
        EXPECT_NEAR(task->bcws(), c.bcws, 1e-6);
        // The resource's sums are its assignments'; the summary adds its children's ACWP and BCWP.
        EXPECT_NEAR(resource->acwp(), c.acwp, 1e-6);
        EXPECT_NEAR(resource->bcwp(), c.bcwp, 1e-6);
        EXPECT_NEAR(project.projectTask()->acwp(), c.acwp, 1e-6);
        EXPECT_NEAR(project.projectTask()->bcwp(), c.bcwp, 1e-6);
        EXPECT_NEAR(project.projectTask()->bcws(), c.bcws, 1e-6);
    }
}

TEST_F(EarnedValue, IndicesOfAnOverspentTask)
{
    saveAllBaselines();
    // After the baseline the rate doubles: the work done costs twice what was planned.
    resource->costRateTableA().clear();
    resource->addCostRateItems({ rateRow(PLDistantFutureDateTime, 2) }, 0);
    resource->costRateTableDidChange(false);
    project.setStatusDate(at(2, 8));
    setProgress(50);
    for (const PLEntry* entry :
        { static_cast<const PLEntry*>(assignment.get()), static_cast<const PLEntry*>(task.get()) }) {
        SCOPED_TRACE(entry->entryType() == PLEntryType::Task ? "task" : "assignment");
        ASSERT_NEAR(entry->acwp(), 1920, 1e-6);
        ASSERT_NEAR(entry->bcwp(), 960, 1e-6);
        EXPECT_NEAR(entry->cv(), -960, 1e-6);
        EXPECT_NEAR(entry->sv(), 0, 1e-6);
        EXPECT_DOUBLE_EQ(entry->cpi(), 0.5);
        EXPECT_DOUBLE_EQ(entry->spi(), 1.0);
        EXPECT_DOUBLE_EQ(entry->cvPercent(), -1.0);
        EXPECT_DOUBLE_EQ(entry->svPercent(), 0);
        // (1920 - 960 + 1920) / 0.5, and nothing of the budget is left for the rest.
        EXPECT_DOUBLE_EQ(entry->eac(), 5760);
        EXPECT_DOUBLE_EQ(entry->vac(), 1920 - 5760);
        EXPECT_DOUBLE_EQ(entry->tcpi(), 0);
    }
}

// A resource whose assignments are all taken off spends and earns nothing any more: it kept the sums of the
// assignments it had (mpp12task.mpp: Wade Golden showed 1,800.00 $ spent once his one assignment was gone).
TEST_F(EarnedValue, AResourceLeftWithoutAssignmentsHasNoEarnedValue)
{
    saveAllBaselines();
    project.setStatusDate(at(2, 8));
    setProgress(50);
    ASSERT_NEAR(resource->acwp(), 960, 1e-6);
    ASSERT_NEAR(resource->bcwp(), 960, 1e-6);
    project.removeAssignmentsFromTasks({ task });
    ASSERT_TRUE(resource->assignments().isEmpty());
    EXPECT_EQ(resource->acwp(), 0);
    EXPECT_EQ(resource->bcwp(), 0);
    EXPECT_EQ(resource->bcws(), 0);
    EXPECT_EQ(resource->cv(), 0);
}

TEST_F(EarnedValue, AFixedCostIsSpentAndEarnedOnce)
{
    task->setFixedCost(100);
    settleProject(project);
    saveAllBaselines();
    project.setStatusDate(at(7, 8));
    setProgress(100);
    EXPECT_NEAR(task->acwp(), 1920 + 100, 1e-6);
    EXPECT_NEAR(task->bcwp(), 1920 + 100, 1e-6);
    EXPECT_NEAR(task->bcws(), 1920 + 100, 1e-6);
    EXPECT_NEAR(project.projectTask()->acwp(), 1920 + 100, 1e-6);
}

TEST_F(EarnedValue, IndicesNeverDivideByZero)
{
    // No baseline, no progress: every index answers a finite figure.
    project.setStatusDate(at(2, 8));
    settleProject(project);
    for (const PLEntry* entry :
        { static_cast<const PLEntry*>(assignment.get()), static_cast<const PLEntry*>(task.get()) }) {
        EXPECT_EQ(entry->cpi(), 0);
        EXPECT_EQ(entry->spi(), 0);
        EXPECT_EQ(entry->svPercent(), 0);
        EXPECT_EQ(entry->cvPercent(), 0);
        EXPECT_EQ(entry->tcpi(), 0);
        for (double value : { entry->eac(), entry->vac(), entry->cv(), entry->sv() })
            EXPECT_TRUE(std::isfinite(value));
    }
    // Started with neither actual duration nor actual work: the estimate is the budget.
    saveAllBaselines();
    settleProject(project);
    EXPECT_DOUBLE_EQ(assignment->eac(), 1920);
    EXPECT_DOUBLE_EQ(task->eac(), 1920);
    // A task that starts after the status date is estimated at its cost.
    project.setStatusDate(at(-3, 8));
    settleProject(project);
    EXPECT_DOUBLE_EQ(task->eac(), task->cost());
    EXPECT_DOUBLE_EQ(assignment->eac(), assignment->cost());
}

TEST_F(EarnedValue, CostVariancePercentAgainstEarnedValue)
{
    // bcwp 100 and acwp 90 give a tenth; BCWP and ACWP both 0 give 1 once work is done.
    task->setPercentComplete(50);
    task->setAcwp(90);
    task->setBcwp(100);
    EXPECT_DOUBLE_EQ(task->cvPercent(), 0.1);
    task->setPercentComplete(0);
    EXPECT_DOUBLE_EQ(task->cvPercent(), 0);
    assignment->setPercentWorkComplete(10);
    assignment->setAcwp(0);
    assignment->setBcwp(0);
    EXPECT_DOUBLE_EQ(assignment->cvPercent(), 1.0);
}

TEST_F(EarnedValue, ASummaryAddsItsFixedCostAndTakesBCWSFromItsOwnBaseline)
{
    auto phase = appendTask(project, QStringLiteral("Phase"));
    auto child = appendTask(project, QStringLiteral("Child"), phase.get());
    project.addAssignment(PLAssignment::assignmentWithProject(&project, child.get(), resource.get(), 1.0));
    settleProject(project);
    saveAllBaselines();
    phase->setFixedCost(100);
    project.setStatusDate(at(0, 17));
    child->setPercentCompleteInternal(100);
    settleProject(project);
    ASSERT_TRUE(phase->summary());
    EXPECT_NEAR(child->acwp(), 480, 1e-6);
    EXPECT_NEAR(phase->acwp(), 480 + 100, 1e-6);
    EXPECT_NEAR(phase->bcwp(), child->bcwp(), 1e-6);
    // The summary's own baseline holds what the child's does (its fixed cost came later).
    EXPECT_NEAR(phase->bcws(), 480, 1e-6);
    // The project summary adds up both top-level tasks' actual costs and the phase's fixed cost.
    EXPECT_NEAR(project.projectTask()->acwp(), task->acwp() + phase->acwp(), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, EarnedValueTable, ::testing::ValuesIn(earnedCases),
    [](const ::testing::TestParamInfo<EarnedCase>& info) { return std::to_string(info.index); });

// Indicators and project findings of tasks and assignments

QList<int32_t> typesOf(const QList<std::shared_ptr<PLEntryStateInfoData>>& infos)
{
    QList<int32_t> types;
    for (const auto& info : infos)
        types.append(info->type());
    return types;
}

TEST_F(EarnedValue, TaskIndicatorsInOrder)
{
    task->setNotes(QStringLiteral("see plan"));
    task->setConstraintType(PLConstraintType::StartNoEarlierThan);
    task->setConstraintDate(at(0, 8));
    EXPECT_EQ(typesOf(task->entryStateInfos()),
        (QList<int32_t> {
            PLEntryStateInfoData::Constraint, PLEntryStateInfoData::Notes, PLEntryStateInfoData::Resources }));
    // A start-no-earlier-than constraint shows but is no warning; a must-start-on is both.
    project.errors().clear();
    project.warnings().clear();
    task->updateProjectState();
    EXPECT_TRUE(project.warnings().isEmpty());
    task->setConstraintType(PLConstraintType::MustStartOn);
    task->updateProjectState();
    ASSERT_EQ(project.warnings().size(), 1);
    EXPECT_TRUE(project.warnings().front()->message().contains(project.longDateString(at(0, 8))));

    // Complete: the check mark, no constraint item any more.
    task->setPercentComplete(100);
    task->setActualFinish(at(3, 17));
    const auto infos = task->entryStateInfos();
    EXPECT_EQ(typesOf(infos),
        (QList<int32_t> {
            PLEntryStateInfoData::CheckMark, PLEntryStateInfoData::Notes, PLEntryStateInfoData::Resources }));
    EXPECT_TRUE(infos.front()->infoString().contains(project.longDateString(at(3, 17))));
}

TEST_F(EarnedValue, ManualAndHammockTasksWithoutEnoughDates)
{
    struct Case
    {
        bool start;
        bool finish;
        bool duration;
        bool enough;
    };
    task->setTaskMode(PLTaskMode::Manual);
    for (const Case& c :
        { Case { false, false, false, true }, Case { false, false, true, true }, Case { true, false, false, true },
            Case { true, false, true, false }, Case { false, true, true, false }, Case { true, true, false, false } }) {
        task->setManualStartText(c.start ? QStringLiteral("soon") : QString());
        task->setManualFinishText(c.finish ? QStringLiteral("later") : QString());
        task->setManualDurationText(c.duration ? QStringLiteral("a while") : QString());
        EXPECT_EQ(task->haveEnoughDateInfo(), c.enough) << c.start << c.finish << c.duration;
    }
    // Free text in start and finish: the warning, and no deadline or late finding.
    task->setDeadline(at(0, 8));
    task->setStatus(1);
    project.errors().clear();
    project.warnings().clear();
    task->updateProjectState();
    ASSERT_EQ(project.warnings().size(), 1);
    EXPECT_EQ(project.warnings().front()->message(),
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLEntryInsufficientDateInfosMessage")));
    EXPECT_EQ(typesOf(task->entryStateInfos()).back(), PLEntryStateInfoData::QuestionMark);

    // A hammock task with one end missing: both indicators and an error.
    task->setManualStartText(QString());
    task->setManualFinishText(QString());
    task->setTaskMode(PLTaskMode::Hammock);
    auto other = appendTask(project, QStringLiteral("Other"));
    task->setHammockTaskStart(other.get());
    EXPECT_FALSE(task->haveEnoughHammockInfo());
    const QList<int32_t> types = typesOf(task->entryStateInfos());
    ASSERT_GE(types.size(), 2);
    EXPECT_EQ(types.mid(types.size() - 2),
        (QList<int32_t> { PLEntryStateInfoData::HammockTask, PLEntryStateInfoData::QuestionMark }));
    project.errors().clear();
    task->updateProjectState();
    EXPECT_EQ(project.errors().size(), 1);
    task->setHammockTaskFinish(other.get());
    EXPECT_TRUE(task->haveEnoughHammockInfo());
}

TEST_F(EarnedValue, ProjectBudgetsAreWarnedOnTheProjectSummaryTask)
{
    project.setCostBudget(1000);
    project.setWorkBudget(10000);
    project.errors().clear();
    project.warnings().clear();
    project.projectTask()->updateProjectState();
    ASSERT_EQ(project.warnings().size(), 1) << "the cost of 1920 exceeds 1000, the work stays within its budget";
    EXPECT_EQ(typesOf(project.projectTask()->entryStateInfos()).count(PLEntryStateInfoData::Warning), 1);
}

TEST_F(EarnedValue, AssignmentIndicatorsAndFindings)
{
    assignment->setOverAllocated(true);
    assignment->setNotes(QStringLiteral("n"));
    EXPECT_EQ(typesOf(assignment->entryStateInfos()),
        (QList<int32_t> { PLEntryStateInfoData::Warning, PLEntryStateInfoData::Notes }));
    project.errors().clear();
    project.warnings().clear();
    assignment->updateProjectState();
    EXPECT_EQ(project.warnings().size(), 1);
    EXPECT_TRUE(project.errors().isEmpty());

    // Complete and over-allocated: the check mark only; starting before the task is an error.
    assignment->setPercentWorkComplete(100);
    assignment->setStart(at(-1, 8));
    EXPECT_EQ(typesOf(assignment->entryStateInfos()),
        (QList<int32_t> { PLEntryStateInfoData::CheckMark, PLEntryStateInfoData::Notes }));
    project.warnings().clear();
    assignment->updateProjectState();
    EXPECT_TRUE(project.warnings().isEmpty());
    ASSERT_EQ(project.errors().size(), 1);
    EXPECT_EQ(project.errors().front()->message(),
        PLLocalizedString(
            QStringLiteral("LocalizableStrings"), QStringLiteral("PLAssignmentStartBeforeTaskStartMessage")));
}

} // namespace

// A rate that doubles on Wednesday: the baseline plans 480, 480, 960 and 960. Two days done by Wednesday
// morning earn the two days planned, as the schedule asks, not a share of the whole cost spread evenly
// over the four days (1440, which called a task on schedule ahead of it).
TEST_F(EarnedValue, WorkDoneEarnsThePlannedCostOfItsDaysAsTheyAccrued)
{
    resource->costRateTableA().clear();
    resource->addCostRateItems({ rateRow(at(2, 0), 1), rateRow(PLDistantFutureDateTime, 2) }, 0);
    resource->costRateTableDidChange(true);
    settleProject(project);
    ASSERT_NEAR(task->cost(), 2880, 1e-6);
    saveAllBaselines();
    project.setStatusDate(at(2, 8));
    setProgress(50);
    EXPECT_NEAR(task->bcws(), 960, 1e-6);
    EXPECT_NEAR(task->bcwp(), 960, 1e-6);
    EXPECT_NEAR(task->spi(), 1, 1e-6);
    EXPECT_NEAR(assignment->bcwp(), 960, 1e-6);
    // A baseline saved again takes the costs of the days it is saved with.
    resource->costRateTableA().clear();
    resource->addCostRateItems({ rateRow(PLDistantFutureDateTime, 1) }, 0);
    resource->costRateTableDidChange(true);
    settleProject(project);
    saveAllBaselines();
    settleProject(project);
    EXPECT_NEAR(task->bcwp(), 960, 1e-6);
    EXPECT_NEAR(task->madeBaselineAtIndex(0)->cost(), 1920, 1e-6);
}
