#include "MppTestSupport.h"
#include "exchange/PLProjectImport.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// An MPP file imported as tasks through the dispatch, its extension in capitals: the tasks read by the MPP
// reader are inserted after the target's own.
TEST(MppImportDispatch, AnMPPFileImportsItsTasksThroughTheDispatch)
{
    PL_REQUIRE_MPP_SAMPLES();
    const QString samples = mppSamplesFolder();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Plan.MPP"));
    ASSERT_TRUE(QFile::copy(samples + QStringLiteral("/mpp9splittask.mpp"), path));

    PLProject read;
    PLError error;
    ASSERT_TRUE(loadMPPFile(read, path, &error)) << error.localizedFailureReason().toStdString();
    QStringList expected;
    for (const auto& task : read.tasks().mid(1))
        expected.append(task->name());
    ASSERT_FALSE(expected.isEmpty());

    PLProject project;
    ASSERT_TRUE(loadTasksFromUrl(project, path, {}, 1, &error)) << error.localizedFailureReason().toStdString();
    QStringList names;
    for (const auto& task : project.tasks())
        names.append(task->name());
    // The file's summary task comes first, then its tasks in outline order.
    EXPECT_EQ(names.mid(names.size() - expected.size()), expected);
    EXPECT_EQ(names.size(), 1 + 1 + expected.size());
}
