#include "CommandInverses.h"
#include "document/PLDocument.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "mpp/MppTestSupport.h"
#include "platform/PLError.h"
#include "platform/PLUndoManager.h"
#include "support/FixedClock.h"
#include "support/TestSchedulingMessages.h"

#include <gtest/gtest.h>

// The budget rows of a project summary hold neither time nor work: whatever moves the summary, their periods
// keep the shape they had (none, or one period of nothing), and a native file gives them back as they were.

namespace {

/// The number of periods of each of the summary's assignments, by resource name.
QMap<QString, qsizetype> periodsOfSummaryRows(const PLProject& project)
{
    QMap<QString, qsizetype> periods;
    for (const auto& assignment : project.projectTask()->assignments())
        periods.insert(assignment->resource()->name(), assignment->timephasedData()->data().size());
    return periods;
}

class SummaryBudgetRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (mppSamplesFolder().isEmpty())
            GTEST_SKIP() << mppSamplesMissing();
        messages.answer = 1;
        document = openDocumentForCheck(mppSamplesFolder() + QStringLiteral("/mpp12assignmentfields.mpp"), nullptr);
        ASSERT_TRUE(document);
        project().setNeedsRecalc(true);
        project().recalcProject();
        document->undoManager()->removeAllActions();
        before = periodsOfSummaryRows(project());
        // The file's budget rows, the one of work and the one of cost.
        ASSERT_TRUE(before.contains(QStringLiteral("Budget Work Resource")));
        ASSERT_TRUE(before.contains(QStringLiteral("Budget Cost Resource")));
    }

    PLProject& project() { return *document->project(); }

    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    std::unique_ptr<PLDocument> document;
    QMap<QString, qsizetype> before;
};

TEST_F(SummaryBudgetRows, MovingTheProjectAndBackKeepsTheirPeriods)
{
    project().moveProject(project().startDate() + 7 * PLMinutesPerDay);
    EXPECT_EQ(periodsOfSummaryRows(project()), before);
    document->undoManager()->undo();
    EXPECT_EQ(periodsOfSummaryRows(project()), before);
}

TEST_F(SummaryBudgetRows, ANativeFileGivesBackTheirPeriods)
{
    PLDocument reopened;
    PLError error;
    ASSERT_TRUE(reopened.project()->loadPLPFile(project().exportPLPFileAsTemplate(false), false, &error));
    EXPECT_EQ(periodsOfSummaryRows(*reopened.project()), before);
}

} // namespace
