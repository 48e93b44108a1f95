#include "NativeFileTestSupport.h"
#include "ProjectTestSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/assignments/PLAssignment.h"
#include "model/timephased/PLTimePhasedDataItem.h"
#include "model/timephased/PLTimephasedData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// What a user changed of an assignment's work after progress comes back as it was from the exchange file and
// from the native file.

namespace {

/// A date as its day and minute from the plan's Monday.
QString shortDate(PLDateTime date)
{
    const PLDateTime minutes = date - kMonday;
    return QStringLiteral("d%1+%2").arg(minutes / PLMinutesPerDay).arg(minutes % PLMinutesPerDay);
}

/// The periods of a distribution: start, finish, working minutes, work and work done.
std::string periodsOf(const PLTimephasedData& data)
{
    QStringList periods;
    for (const PLTimePhasedDataItem& item : data.data())
        periods.append(QStringLiteral("%1..%2 %3m w%4 a%5")
                           .arg(shortDate(item.start()), shortDate(item.finish()))
                           .arg(item.duration())
                           .arg(item.work())
                           .arg(item.actualWork()));
    return periods.join(QStringLiteral(" | ")).toStdString();
}

/// What the user sees of the task and its assignment.
struct Seen
{
    PLDateTime start = PLNoDate;
    PLDateTime finish = PLNoDate;
    PLDuration duration = 0;
    double work = 0;
    double actualWork = 0;
    int64_t percentComplete = 0;
    PLDateTime assignmentFinish = PLNoDate;
    double assignmentWork = 0;
    double assignmentActualWork = 0;
    std::string periods;

    static Seen of(const PLTask& task)
    {
        const PLAssignment& assignment = *task.assignments().front();
        return { task.start(), task.finish(), task.duration(), task.work(), task.actualWork(), task.percentComplete(),
            assignment.finish(), assignment.work(), assignment.actualWork(), periodsOf(*assignment.timephasedData()) };
    }
};

void expectSame(const Seen& expected, const Seen& actual)
{
    EXPECT_EQ(actual.start, expected.start);
    EXPECT_EQ(actual.finish, expected.finish);
    EXPECT_EQ(actual.duration, expected.duration);
    EXPECT_DOUBLE_EQ(actual.work, expected.work);
    EXPECT_DOUBLE_EQ(actual.actualWork, expected.actualWork);
    EXPECT_EQ(actual.percentComplete, expected.percentComplete);
    EXPECT_EQ(actual.assignmentFinish, expected.assignmentFinish);
    EXPECT_DOUBLE_EQ(actual.assignmentWork, expected.assignmentWork);
    EXPECT_DOUBLE_EQ(actual.assignmentActualWork, expected.assignmentActualWork);
    EXPECT_EQ(actual.periods, expected.periods);
}

/// Anna works on an automatically scheduled task of ten days from Monday 8:00 (the standard calendar), done
/// on Monday and Tuesday.
class Plan
{
public:
    Plan()
    {
        project.setStartDate(at(0, 8));
        project.setCurrentDate(at(0, 8));
        appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
        task = PLTask::taskWithProject(&project, QStringLiteral("Write"), at(0, 8), 10 * 480);
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        project.appendTask(task);
        project.projectTask()->addChildTask(task);
        rebuildProject(project);
        project.assignResourcesToTasks({ QStringLiteral("Anna") }, { task });
        settleProject(project);
        EXPECT_TRUE(task->setValue(0.2, QStringLiteral("PLTaskPercentComplete"), false, false, {}));
        settleProject(project);
    }

    PLAssignment& assignment() { return *task->assignments().front(); }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> task;
};

} // namespace

TEST(TimephasedEditsReadBack, ExchangeAndNativeFilesGiveBackTheEditedWork)
{
    struct Case
    {
        const char* name;
        std::function<void(Plan&)> edit;
    };
    const auto setUnits = [](const QString& units) {
        return [units](Plan& plan) {
            EXPECT_TRUE(plan.assignment().setValue(units, QStringLiteral("PLAssignmentUnits"), true, true, {}));
            settleProject(plan.project);
        };
    };
    // The done days keep their working time at other units than the assignment has now.
    const Case cases[] = {
        { "units lowered after progress", setUnits(QStringLiteral("50%")) },
        { "units raised after progress", setUnits(QStringLiteral("200%")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        c.edit(plan);
        const Seen edited = Seen::of(*plan.task);
        PLError error;
        PLProject read;
        ASSERT_TRUE(loadXMLFile(read, exportXMLFileWithOptions(plan.project), &error))
            << error.localizedFailureReason().toStdString();
        settleProject(read);
        {
            SCOPED_TRACE("exchange file");
            expectSame(edited, Seen::of(*read.tasks().value(1)));
        }
        const auto reopened = openNativeFile(plan.project.exportPLPFileAsTemplate(false), &error);
        ASSERT_TRUE(reopened);
        settleProject(*reopened);
        {
            SCOPED_TRACE("native file");
            expectSame(edited, Seen::of(*reopened->tasks().value(1)));
        }
    }
}
