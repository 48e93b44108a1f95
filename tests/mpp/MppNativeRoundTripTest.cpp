/*
 * Takes projects read from MPP files through the native file format and checks that nothing the
 * importers set gets lost. Each project is turned into a list of text lines by importedValues,
 * before the save and after the reopening, and the two lists are compared line by line. The
 * reopened project is then saved, opened and saved again, and those last two archives must be
 * identical. One test does this for a whole folder of samples, the other for a project that went
 * through the exchange XML first and also compares derived figures the lines leave out.
 */
#include "MppTestSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Gives the caller a project of its own, or null when loadPLPFile returns false; the caller's
// error object is handed to that load, so the tests print their failure reason from it.
std::unique_ptr<PLProject> openSavedMppImport(const QByteArray& data, PLError* error)
{
    auto project = std::make_unique<PLProject>();
    if (!project->loadPLPFile(data, false, error))
        return nullptr;
    return project;
}

/// The custom values of an entry by column, " custom Column=value …"; nothing without any.
QString customValuesOf(const PLEntry& entry)
{
    QString text;
    for (auto it = entry.customColumnValues().cbegin(); it != entry.customColumnValues().cend(); ++it)
        text += QLatin1Char(' ') + it.key() + QLatin1Char('=') + it.value().toString();
    // Each value brings its own leading space, so one value reads " custom A=1", and an entry
    // without values adds nothing to its line.
    return text.isEmpty() ? text : QStringLiteral(" custom") + text;
}

/// What an MPP file gave the project, one line per entry: the values the readers set and the recalculation
/// derives. Resource and assignment UIDs are handed out anew by every read, so entries go by task UID and name.
QStringList importedValues(const PLProject& project)
{
    QStringList lines;
    // Seventeen significant digits tell any two different doubles apart, so equal text means equal
    // numbers; 0.1 comes out as 0.10000000000000001.
    const auto number = [](double value) { return QString::number(value, 'g', 17); };
    for (const auto& task : project.tasks()) {
        QString line = QStringLiteral("task %1 %2 id %3 level %4 null %5 summary %6 %7-%8 dur %9 fmt %10")
                           .arg(task->uid())
                           .arg(task->name())
                           .arg(task->ID())
                           .arg(task->outlineLevel())
                           .arg(task->isNull())
                           .arg(task->summary())
                           .arg(task->calcStart())
                           .arg(task->calcFinish())
                           .arg(task->calcDuration())
                           .arg(storedValue(task->durationFormat()));
        // The call with four strings fills %1 to %4 in one pass, and the later calls fill %5 and
        // %6. Notes are trimmed, so white space around them does not count as a difference.
        line += QStringLiteral(" work %1/%2 cost %3 fixed %4 pct %5 notes %6")
                    .arg(number(task->work()), number(task->actualWork()), number(task->cost()),
                        number(task->fixedCost()))
                    .arg(task->percentComplete())
                    .arg(task->notes().trimmed());
        // Baselines 0 to 10 are asked for by index. One without a start date is left out like a
        // missing one, while one that exists on a single side makes the two lines differ.
        for (uint32_t k = 0; k <= 10; ++k) {
            if (const auto baseline = task->baselineAtIndex(k); baseline && baseline->start() != PLNoDate) {
                line += QStringLiteral(" b%1 %2-%3 %4 %5")
                            .arg(k)
                            .arg(baseline->start())
                            .arg(baseline->finish())
                            .arg(number(baseline->baselineWork()), number(baseline->cost()));
            }
        }
        // Only the text columns of a task are listed, Text 3 holding "x" as " t3=x". An empty text
        // that was set still prints " t3=", which keeps it apart from a column without a value.
        for (int k = 1; k <= 30; ++k) {
            const QVariant text = task->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnText%1").arg(k));
            if (text.isValid())
                line += QStringLiteral(" t%1=%2").arg(k).arg(text.toString());
        }
        lines.append(line);
    }
    for (const auto& resource : project.resources()) {
        // Resources and assignments list all of their custom values, unlike tasks, which list the
        // text columns alone.
        lines.append(QStringLiteral("resource %1 max %2 rate %3 notes %4")
                         .arg(resource->name(), number(resource->maxUnits()), number(resource->standardRate()),
                             resource->notes().trimmed())
            + customValuesOf(*resource));
    }
    for (const auto& assignment : project.assignments()) {
        // The task and the resource are both dereferenced here, so every assignment of the project
        // must have the two.
        QString line = QStringLiteral("assignment %1/%2 units %3 work %4/%5 contour %6 %7-%8 dur %9")
                           .arg(assignment->task()->uid())
                           .arg(assignment->resource()->name(), number(assignment->units()), number(assignment->work()),
                               number(assignment->actualWork()))
                           .arg(int(assignment->workContour()))
                           .arg(assignment->start())
                           .arg(assignment->finish())
                           .arg(assignment->duration());
        line
            += QStringLiteral(" cost %1 budget %2/%3")
                   .arg(number(assignment->cost()), number(assignment->workBudget()), number(assignment->costBudget()));
        // For assignments only baseline 0 is compared, under the same start date condition as for
        // tasks.
        if (const auto baseline = assignment->baselineAtIndex(0); baseline && baseline->start() != PLNoDate)
            line += QStringLiteral(" b0 %1 %2").arg(number(baseline->baselineWork()), number(baseline->cost()));
        lines.append(line + customValuesOf(*assignment));
    }
    return lines;
}

TEST(MppNativeRoundTrip, EverySampleSurvivesTheNativeFile)
{
    PL_REQUIRE_MPP_SAMPLES();
    const QString folder = mppSamplesFolder();
    QStringList files = QDir(folder).entryList(
        { QStringLiteral("mpp9*.mpp"), QStringLiteral("mpp12*.mpp"), QStringLiteral("mpp14*.mpp") }, QDir::Files,
        QDir::Name);
    // With an empty list the loop below would pass without having tested a file. The generated
    // samples are appended after this check, so they cannot hide an empty listing.
    ASSERT_FALSE(files.isEmpty());
    // The files that hold custom fields of resources and assignments in every field of a kind.
    for (const char* family : { "resource-text", "resource-numbers", "assignment-text", "assignment-flags" })
        files.append(QStringLiteral("generated/%1/%1-project2019-mpp14.mpp").arg(QLatin1String(family)));
    for (const QString& file : files) {
        SCOPED_TRACE(qPrintable(file));
        PLProject imported;
        PLError error;
        // A failed load ends the whole test, so the files after it are not tried; differing values
        // further down are reported and the loop goes on.
        ASSERT_TRUE(loadMPPFile(imported, QDir(folder).filePath(file), &error))
            << qPrintable(error.localizedFailureReason());
        const QByteArray firstSave = imported.exportPLPFileAsTemplate(false);
        const std::unique_ptr<PLProject> opened = openSavedMppImport(firstSave, &error);
        ASSERT_TRUE(opened) << qPrintable(error.localizedFailureReason());
        const QStringList before = importedValues(imported);
        const QStringList after = importedValues(*opened);
        EXPECT_EQ(before.size(), after.size());
        // The shorter list bounds the loop, so when an entry is missing the size check reports it
        // and the lines both sides have are still compared.
        for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
            EXPECT_EQ(before[i].toStdString(), after[i].toStdString());
        // From the first reopen on, the archive is the same byte for byte.
        const QByteArray secondSave = opened->exportPLPFileAsTemplate(false);
        const std::unique_ptr<PLProject> reopened = openSavedMppImport(secondSave, &error);
        ASSERT_TRUE(reopened);
        // The second save is compared with the third, not with the first. Comparing inside
        // EXPECT_TRUE keeps the bytes of the archives out of the failure message.
        EXPECT_TRUE(reopened->exportPLPFileAsTemplate(false) == secondSave);
    }
}

TEST(MppNativeRoundTrip, AnExchangeImportOfBudgetRowsAndProgressSurvivesTheNativeFile)
{
    PL_REQUIRE_MPP_SAMPLES();
    const QString folder = mppSamplesFolder();
    // Budget rows on the project summary task, progress and overtime, as an exchange document holds them.
    PLProject read;
    PLError error;
    ASSERT_TRUE(loadMPPFile(read, QDir(folder).filePath(QStringLiteral("mpp14assignmentfields.mpp")), &error))
        << qPrintable(error.localizedFailureReason());
    PLProject imported;
    // From here on the project read from the XML is the reference. What the exchange format itself
    // does not carry over from the MPP file is not measured by this test.
    ASSERT_TRUE(loadXMLFile(imported, exportXMLFileWithOptions(read), &error))
        << qPrintable(error.localizedFailureReason());
    ASSERT_GE(imported.assignments().size(), 3);

    const std::unique_ptr<PLProject> opened = openSavedMppImport(imported.exportPLPFileAsTemplate(false), &error);
    ASSERT_TRUE(opened) << qPrintable(error.localizedFailureReason());
    const QStringList before = importedValues(imported);
    const QStringList after = importedValues(*opened);
    // The line loop below uses one index for both lists, so a differing number of lines has to
    // stop the test.
    ASSERT_EQ(before.size(), after.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i].toStdString(), after[i].toStdString());
    // The budget rows' spans and the earned value exactly: the rates behind the actual costs are the same
    // numbers in both.
    for (qsizetype i = 0; i < imported.tasks().size(); ++i) {
        // Entries are paired by position, which relies on the native file keeping their order. The
        // three earned value figures are not part of the importedValues lines.
        const auto& task = imported.tasks()[i];
        SCOPED_TRACE(qPrintable(task->name()));
        EXPECT_EQ(task->acwp(), opened->tasks()[i]->acwp());
        EXPECT_EQ(task->bcwp(), opened->tasks()[i]->bcwp());
        EXPECT_EQ(task->cv(), opened->tasks()[i]->cv());
    }
    for (qsizetype i = 0; i < imported.assignments().size(); ++i) {
        const auto& assignment = imported.assignments()[i];
        SCOPED_TRACE(qPrintable(assignment->resource()->name()));
        // Start, finish and duration are in the text lines too; the two cost figures after them
        // are compared only here.
        EXPECT_EQ(assignment->start(), opened->assignments()[i]->start());
        EXPECT_EQ(assignment->finish(), opened->assignments()[i]->finish());
        EXPECT_EQ(assignment->duration(), opened->assignments()[i]->duration());
        EXPECT_EQ(assignment->acwp(), opened->assignments()[i]->acwp());
        EXPECT_EQ(assignment->cv(), opened->assignments()[i]->cv());
    }
    for (qsizetype i = 0; i < imported.resources().size(); ++i) {
        // The finish of a resource does not appear in its importedValues line, so it needs a
        // comparison of its own.
        EXPECT_EQ(imported.resources()[i]->finish(), opened->resources()[i]->finish())
            << qPrintable(imported.resources()[i]->name());
    }
    const QByteArray secondSave = opened->exportPLPFileAsTemplate(false);
    const std::unique_ptr<PLProject> reopened = openSavedMppImport(secondSave, &error);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->exportPLPFileAsTemplate(false) == secondSave);
}

} // namespace
