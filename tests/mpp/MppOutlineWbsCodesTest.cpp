// WBS codes of a file from Microsoft Project through the outline commands, as a user met them.

#include "MppTestSupport.h"
#include "document/PLDocument.h"
#include "model/ProjectTestSupport.h"
#include "model/entries/PLWBSMask.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

/// The codes that more than one task of the project holds, each with the names of its tasks.
QString repeatedCodes(const PLProject& project)
{
    QHash<QString, QStringList> names;
    for (const auto& task : project.tasks()) {
        if (!task->isNull() && !task->isProjectTask())
            names[task->wbsCode()].append(task->name());
    }
    QStringList repeated;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value().size() > 1)
            repeated.append(it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", ")));
    }
    repeated.sort();
    return repeated.join(QStringLiteral("; "));
}

uint64_t rowNamed(const PLProject& project, const QString& name)
{
    const auto& rows = project.visibleTasks();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (rows[row]->name() == name)
            return uint64_t(row);
    }
    return PLNotFound;
}

/// The plan of mpp14resource.mpp in the project.
void loadResourceSample(PLProject& project)
{
    PLError error;
    ASSERT_TRUE(loadMPPFile(project, QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp14resource.mpp")), &error))
        << error.localizedFailureReason().toStdString();
}

} // namespace

// A plan from Microsoft Project with two more tasks after "Completed Task", codes with a prefix made for new
// tasks: a task added above "Completed Task" and the codes renumbered (it got PRJ-3), "Completed Task"
// indented under the new task and outdented again took the code of the last task (PRJ-6 twice).
TEST(MppOutlineWbsCodes, IndentAndOutdentUnderANewTaskKeepTheCodesUnique)
{
    if (mppSamplesFolder().isEmpty())
        GTEST_SKIP() << "The MPP samples are not beside the checkout (../shared/mpp-samples); set PLENKO_MPP_SAMPLES.";
    PLDocument document;
    PLProject& project = *document.project();
    ASSERT_NO_FATAL_FAILURE(loadResourceSample(project));
    project.wbsMask()->setPrefix(QStringLiteral("PRJ-"));
    project.wbsMask()->setGenerateCodes(true);
    for (const char* name : { "Review", "Publish" }) {
        ASSERT_TRUE(project.createTaskAtRow(uint64_t(project.visibleTasks().size())));
        project.visibleTasks().last()->setName(QLatin1String(name));
    }
    const QString completed = QStringLiteral("Completed Task");
    const uint64_t row = rowNamed(project, completed);
    ASSERT_EQ(row, 2);

    ASSERT_TRUE(project.createTaskAtRow(row));
    project.visibleTasks()[qsizetype(row)]->setName(QStringLiteral("Write report"));
    project.rebuildWbsCodeOfTasksAtRows(PLIndexSet(), true);
    EXPECT_EQ(project.visibleTasks()[qsizetype(row)]->wbsCode(), QStringLiteral("PRJ-3"));
    EXPECT_EQ(project.visibleTasks().last()->wbsCode(), QStringLiteral("PRJ-6"));
    project.indentTasksAtRows(PLIndexSet(rowNamed(project, completed)));
    EXPECT_EQ(repeatedCodes(project).toStdString(), "");
    project.outdentTasksAtRows(PLIndexSet(rowNamed(project, completed)));
    EXPECT_EQ(repeatedCodes(project).toStdString(), "");
}

// The file's WBS definition was never changed: its mask makes no codes for new tasks. "Completed Task" indented
// under "Contoured Task" and outdented again keeps the code the file gave it (it was emptied).
TEST(MppOutlineWbsCodes, WithTheFilesDefaultDefinitionIndentAndOutdentKeepTheCode)
{
    if (mppSamplesFolder().isEmpty())
        GTEST_SKIP() << "The MPP samples are not beside the checkout (../shared/mpp-samples); set PLENKO_MPP_SAMPLES.";
    PLDocument document;
    PLProject& project = *document.project();
    ASSERT_NO_FATAL_FAILURE(loadResourceSample(project));
    ASSERT_FALSE(project.wbsMask()->generateCodes());
    const QString completed = QStringLiteral("Completed Task");
    const auto task = taskNamed(project, completed);
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->wbsCode(), QStringLiteral("3"));

    project.indentTasksAtRows(PLIndexSet(rowNamed(project, completed)));
    EXPECT_EQ(task->outlineLevel(), 2);
    EXPECT_EQ(task->wbsCode(), QStringLiteral("3"));
    project.outdentTasksAtRows(PLIndexSet(rowNamed(project, completed)));
    EXPECT_EQ(task->outlineLevel(), 1);
    EXPECT_EQ(task->wbsCode(), QStringLiteral("3"));
}
