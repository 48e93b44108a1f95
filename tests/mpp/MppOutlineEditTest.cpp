#include "MppTestSupport.h"
#include "document/PLDocument.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"
#include "support/TaskCommandsTable.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

// Outline and link commands on projects that Microsoft Project wrote.

namespace {

/// Work, actual work, percent complete and whether it started, as the sheet shows them.
std::string progressOf(const PLTask& task)
{
    return QStringLiteral("work %1 min, actual %2 min, %3 %%4, %5 assignments")
        .arg(task.work())
        .arg(task.actualWork())
        .arg(task.percentComplete())
        .arg(isNoDate(task.actualStart()) ? QString() : QStringLiteral(", started"))
        .arg(task.assignments().size())
        .toStdString();
}

/// The <Task> element of the MSPDI document with that name.
QString mspdiTask(const QString& document, const QString& name)
{
    const QRegularExpression task(QStringLiteral("<Task>(.*?)</Task>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = task.globalMatch(document); it.hasNext();) {
        const QString block = it.next().captured(1);
        if (block.contains(QStringLiteral("<Name>%1</Name>").arg(name)))
            return block;
    }
    return {};
}

std::string mspdiValue(const QString& block, const char* element)
{
    const QRegularExpression value(QStringLiteral("<%1>(.*?)</%1>").arg(QLatin1String(element)));
    return value.match(block).captured(1).toStdString();
}

} // namespace

// A new "Write report" above the finished "Completed Task" (16 h by one resource) becomes its summary by an
// indent and a task again by the outdent: with nothing of the child's work or progress, in the project, in
// the saved and reopened file and in the MSPDI export.
TEST(MppOutlineEdit, AnIndentAndOutdentLeaveTheNewTaskWithoutTheChildsProgress)
{
    const QString folder = mppSamplesFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "The MPP samples are not beside the checkout (../shared/mpp-samples); set PLENKO_MPP_SAMPLES.";
    for (const char* file : { "mpp9resource.mpp", "mpp14resource.mpp" }) {
        SCOPED_TRACE(file);
        PLDocument document;
        PLProject& project = *document.project();
        PLError error;
        ASSERT_TRUE(loadMPPFile(project, QDir(folder).filePath(QLatin1String(file)), &error))
            << error.localizedFailureReason().toStdString();
        const auto completed = taskNamed(project, QStringLiteral("Completed Task"));
        ASSERT_NE(completed, nullptr);
        const std::string finished = progressOf(*completed);
        ASSERT_EQ(finished, "work 960 min, actual 960 min, 100 %, started, 1 assignments");

        const uint64_t row = project.rowForTask(completed.get());
        ASSERT_TRUE(project.createTaskAtRow(row));
        const auto writeReport = project.taskAtRow(int64_t(row));
        ASSERT_NE(writeReport, completed);
        ASSERT_TRUE(
            writeReport->setValue(QStringLiteral("Write report"), QStringLiteral("PLTaskName"), true, true, {}));
        settleProject(project);
        const std::string fresh = progressOf(*writeReport);
        ASSERT_EQ(fresh, "work 0 min, actual 0 min, 0 %, 0 assignments");
        const PLDuration ownDuration = writeReport->duration();

        PLIndexSet completedRow;
        completedRow.add(project.rowForTask(completed.get()));
        project.indentTasksAtRows(completedRow);
        ASSERT_TRUE(writeReport->summary());
        EXPECT_EQ(writeReport->percentComplete(), 100) << "a summary rolls its child up";
        project.outdentTasksAtRows(completedRow);
        settleProject(project);
        ASSERT_FALSE(writeReport->summary());
        EXPECT_EQ(progressOf(*writeReport), fresh);
        EXPECT_EQ(writeReport->duration(), ownDuration);
        EXPECT_EQ(progressOf(*completed), finished);

        PLProject reopened;
        ASSERT_TRUE(reopened.loadPLPFile(project.exportPLPFileAsTemplate(false), false, &error));
        const auto reread = taskNamed(reopened, QStringLiteral("Write report"));
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(progressOf(*reread), fresh);

        const QString exported = QString::fromUtf8(exportXMLFileWithOptions(project));
        const QString element = mspdiTask(exported, QStringLiteral("Write report"));
        ASSERT_FALSE(element.isEmpty());
        EXPECT_EQ(mspdiValue(element, "PercentComplete"), "0");
        EXPECT_EQ(mspdiValue(element, "Work"), "PT0H0M0S");
        EXPECT_EQ(mspdiValue(element, "ActualWork"), "PT0H0M0S");
    }
}

// Microsoft Project's manually scheduled tasks (80 h by one resource each, two of them begun) keep their
// durations under the commands that moved imported manual tasks.
TEST(MppOutlineEdit, ManualTasksOfAFileKeepTheirDurations)
{
    const QString folder = mppSamplesFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "The MPP samples are not beside the checkout (../shared/mpp-samples); set PLENKO_MPP_SAMPLES.";
    const QString file = QDir(folder).filePath(
        QStringLiteral("generated/assignment-assignments/assignment-assignments-project2016-mpp14.mpp"));
    const QStringList names { "Task 1", "Task 2", "Task 3" };
    for (const TaskCommand& command : taskCommands()) {
        SCOPED_TRACE(command.label);
        PLDocument document;
        PLProject& project = *document.project();
        PLError error;
        ASSERT_TRUE(loadMPPFile(project, file, &error)) << error.localizedFailureReason().toStdString();
        const TaskDurations read = shownDurations(project, names);
        ASSERT_EQ(read, TaskDurations({ { "Task 1", 4800 }, { "Task 2", 4800 }, { "Task 3", 4800 } }));
        for (const QString& name : names)
            ASSERT_EQ(taskNamed(project, name)->taskMode(), PLTaskMode::Manual) << name.toStdString();
        command.run(project, names);
        settleProject(project);
        EXPECT_EQ(shownDurations(project, names), command.makesFirstASummary ? read.mid(1) : read);
    }
}
