/*
 * Small project files are built in several formats, read back, and each task is checked to sit in
 * the Kanban column that its percent complete calls for. One test opens the files as documents,
 * the other imports their tasks into a project that is already there. The helpers make the bytes
 * and save them in a temporary folder. After reading, the actual and the expected placements are
 * both turned into text, one line per task, and compared. Opening XML and MPP files goes through
 * readers that the fixture registers with PLDocument before each test and clears afterwards.
 */
#include "MppTaskFixtures.h"
#include "MppTestSupport.h"
#include "document/PLDocument.h"
#include "document/PLDocumentTypes.h"
#include "exchange/PLProjectImport.h"
#include "exchange/PLProjectMSPDI.h"
#include "exchange/PLProjectOPML.h"
#include "exchange/PLTextLineImport.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every way a project's tasks are read puts each task into the Kanban column its progress calls for: a
// file of another program holds no columns, and a native file may hold none for some of its tasks.

namespace {

/// The standard column the placement gives a task of this progress on a board without custom columns.
QString standardColumnFor(int64_t percent)
{
    // The limits take in values out of range as well: 120 counts as done and -5 as not started,
    // while 1 to 99 is in progress.
    if (percent >= 100)
        return PLKanbanStandardColumnDone;
    return percent <= 0 ? PLKanbanStandardColumnNotStarted : PLKanbanStandardColumnInProgress;
}

/// Each task's name with its percent complete and the column it sits in (or what is wrong with it).
std::string placements(const PLProject& project)
{
    QStringList lines;
    for (const auto& task : project.tasks()) {
        if (task->summary() || task->isNull())
            continue;
        const PLKanbanColumn* column = task->kanbanColumn();
        // The column is looked up by address, not by identifier, so a column left over from
        // another project is reported even when its identifier is the right one.
        const bool onBoard = std::any_of(project.kanbanColumns().begin(), project.kanbanColumns().end(),
            [column](const auto& candidate) { return candidate.get() == column; });
        // The percent sign before "in" has no digit after it, so arg() leaves it in the text as it
        // is.
        lines.append(QStringLiteral("%1 %2 % in %3")
                         .arg(task->name())
                         .arg(task->percentComplete())
                         .arg(!column      ? QStringLiteral("no column")
                                 : onBoard ? column->identifier()
                                           : QStringLiteral("a column of another project")));
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}

// Uses the same filter, order and line format as placements(), so the two texts match only if each
// listed task is in its column. With no tasks to list both are empty and match too, which is why
// the tests also compare percentages() where a case gives them.
std::string expectedPlacements(const PLProject& project)
{
    QStringList lines;
    for (const auto& task : project.tasks()) {
        if (!task->summary() && !task->isNull())
            lines.append(QStringLiteral("%1 %2 % in %3")
                             .arg(task->name())
                             .arg(task->percentComplete())
                             .arg(standardColumnFor(task->percentComplete())));
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}

/// The distinct percentages of the project's tasks, so that a case shows it read the progress it meant to.
QList<int64_t> percentages(const PLProject& project)
{
    QList<int64_t> found;
    for (const auto& task : project.tasks()) {
        if (!task->summary() && !task->isNull() && !found.contains(task->percentComplete()))
            found.append(task->percentComplete());
    }
    // The tasks come in file order, so sorting lets the cases list their percentages in ascending
    // order.
    std::sort(found.begin(), found.end());
    return found;
}

/// Tasks at 0, 25 and 100 % of four working days each.
void addProgressTasks(PLProject& project)
{
    const std::pair<const char*, int64_t> tasks[] = { { "Idle", 0 }, { "Quarter", 25 }, { "Finished", 100 } };
    for (const auto& [name, percent] : tasks) {
        auto task = PLTask::taskWithProject(&project, QString::fromLatin1(name), project.startDate(), 4 * 480);
        project.appendTask(task);
        project.projectTask()->addChildTask(task);
        task->setIsNull(false);
        // The project is recalculated with the new task in it before the task gets its percentage.
        project.setNeedsRebuild(true);
        project.setNeedsRecalc(true);
        project.recalcProject();
        task->setPercentCompleteInternal(percent);
    }
    // The percentage of the last task is set after the last recalculation in the loop, so one more
    // is needed to take it in.
    project.setNeedsRecalc(true);
    project.recalcProject();
    project.applyTaskFilter();
}

QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& data)
{
    const QString path = folder.filePath(name);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    // After a failed write the path is still returned, and the case goes on to its read.
    EXPECT_TRUE(writeFixtureFile(path, data)) << path.toStdString();
    return path;
}

/// A native file whose tasks hold no column, as files written before the board did.
QByteArray nativeFileWithoutColumns(bool asTemplate)
{
    PLProject project;
    addProgressTasks(project);
    // The columns are cleared after the last recalculation, directly before the export, so no
    // later step here can put the tasks back on the board.
    for (const auto& task : project.tasks())
        task->setKanbanColumn(nullptr);
    return project.exportPLPFileAsTemplate(asTemplate);
}

QByteArray exchangeFile()
{
    PLProject project;
    addProgressTasks(project);
    return exportXMLFileWithOptions(project);
}

QByteArray delimitedText()
{
    // There is no heading row, and the columns stand in the order of the field mappings in
    // delimitedTextOptions(); change both together.
    return "Idle,0%\r\nQuarter,25%\r\nFinished,100%\r\n";
}

QVariantMap delimitedTextOptions()
{
    return { { PLTextOptionDelimiter, QStringLiteral(",") }, { PLTextOptionQualifier, QStringLiteral("\"") },
        { PLTextOptionFieldMappings,
            QVariantList { QStringLiteral("PLTaskName"), QStringLiteral("PLTaskPercentComplete") } },
        { PLTextOptionDateOrder, 1 }, { PLTextOptionDateDelimiter, "." }, { PLTextOptionTimeDelimiter, ":" },
        { PLTextOptionTextEncoding, 4 } };
}

/// An MPP 14 file of three two-day tasks with 0, 0.5 and 2 days done: 0, 25 and 100 %.
QByteArray mppFileWithProgress()
{
    using namespace MppTaskFixture;
    // Joined with a field number to form the keys of the layout, whose second values are byte
    // offsets in the record.
    constexpr uint32_t task = 0x0B400000;
    // The fixture's layout and, in the tail of its records, the actual duration and the percent complete.
    const QByteArray layout
        = fieldMap({ { task | 86, 0 }, { task | 23, 4 }, { task | 160, 8 }, { task | 401, 12 }, { task | 35, 16 },
            { task | 36, 20 }, { task | 29, 24 }, { task | 85, 28 }, { task | 128, 30 }, { task | 17, 32 },
            { task | 200, 34 }, { task | 8, 40 }, { task | 28, 48 }, { task | 32, 52 }, { task | 14, 0xFFFF } });
    QList<TaskEntry> entries;
    // Durations are in tenths of a minute: 2400 is 240 minutes, half a day of 480, and 9600 is two
    // days. 2400 of 9600 gives the 25 %.
    const std::tuple<int32_t, const char*, uint32_t, uint16_t> tasks[]
        = { { 1, "Idle", 0, 0 }, { 2, "Quarter", 2400, 25 }, { 3, "Finished", 9600, 100 } };
    for (const auto& [id, name, actualTenths, percent] : tasks) {
        TaskEntry entry
            = taskEntry({ .uniqueId = id, .id = id, .name = QString::fromLatin1(name), .level = 1 }, Version::Mpp14);
        // Four bytes of duration and two of percent replace exactly six, so the record keeps its
        // length. Offsets 48 and 52 must agree with fields 28 and 32 in the layout above.
        entry.record.replace(48, 6, u32(actualTenths) + u16(percent));
        entries.append(entry);
    }
    MppFixtureWriter writer = MppFixtureWriter::projectFile(Version::Mpp14, { { 0x20014, layout } });
    writer.setTaskTable(Version::Mpp14, entries);
    return writer.write();
}

// Gives an empty path when there is no samples folder, and the tests then leave the case out.
QString assignmentsSample()
{
    const QString samples = mppSamplesFolder();
    return samples.isEmpty()
        ? QString()
        : samples + QStringLiteral("/generated/assignment-assignments/assignment-assignments-project2016-mpp14.mpp");
}

class KanbanPlacementOnRead : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no case tries to write into a
        // folder that does not exist.
        ASSERT_TRUE(folder.isValid());
        // The readers the application registers when it starts.
        PLDocument::setReaderForType(PLXMLType, [](PLProject& project, const QString& path, PLError* error) {
            QFile file(path);
            // The XML loader takes the bytes, so the file is read here first; the MPP loader takes
            // the path itself.
            return file.open(QIODevice::ReadOnly) && loadXMLFile(project, file.readAll(), error);
        });
        PLDocument::setReaderForType(PLMPPType,
            [](PLProject& project, const QString& path, PLError* error) { return loadMPPFile(project, path, error); });
    }
    void TearDown() override
    {
        // The readers are registered for the whole process, so they would otherwise stay in place
        // for later tests.
        PLDocument::setReaderForType(PLXMLType, {});
        PLDocument::setReaderForType(PLMPPType, {});
    }

    // Each test gets its own fixture object and so its own folder, which lets both use the same
    // file names. The folder is deleted along with the object.
    QTemporaryDir folder;
};

} // namespace

TEST_F(KanbanPlacementOnRead, ADocumentOpenedFromAnyFileHasItsTasksInTheColumnsOfTheirProgress)
{
    struct OpenCase
    {
        const char* label;
        QString path;
        QString type;
        // Left empty when a case checks only the placement, as the template does.
        QList<int64_t> percentages;
    };
    QList<OpenCase> cases = {
        { "native file without columns",
            writeFile(folder, QStringLiteral("plan.plp6"), nativeFileWithoutColumns(false)), PLProject6Type,
            { 0, 25, 100 } },
        { "template without columns", writeFile(folder, QStringLiteral("plan.plt6"), nativeFileWithoutColumns(true)),
            PLTemplate6Type, {} },
        { "exchange document", writeFile(folder, QStringLiteral("plan.xml"), exchangeFile()), PLXMLType,
            { 0, 25, 100 } },
        { "MPP file", writeFile(folder, QStringLiteral("plan.mpp"), mppFileWithProgress()), PLMPPType, { 0, 25, 100 } },
    };
    // The MPP case needs the sample files beside the checkout.
    if (!assignmentsSample().isEmpty())
        cases.append({ "MPP file of Microsoft Project", assignmentsSample(), PLMPPType, { 0, 25, 50 } });
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new document for each case, so no tasks or columns carry over from the file before.
        PLDocument document;
        PLError error;
        ASSERT_TRUE(document.readFromURL(c.path, c.type, &error)) << error.localizedFailureReason().toStdString();
        const PLProject& project = *document.project();
        if (!c.percentages.isEmpty()) {
            EXPECT_EQ(percentages(project), c.percentages);
        }
        EXPECT_EQ(placements(project), expectedPlacements(project));
    }
}

TEST_F(KanbanPlacementOnRead, TasksImportedFromAnyFileJoinTheColumnsOfTheirProgress)
{
    struct ImportCase
    {
        const char* label;
        QString path;
        QVariantMap options;
        QList<int64_t> percentages;
    };
    // This project has tasks at 25 and 100 %, yet the OPML case expects only 0: the progress does
    // not come through the outline, and the tasks belong in the column for work not started.
    PLProject outline;
    addProgressTasks(outline);
    QList<ImportCase> cases = {
        { "native file", writeFile(folder, QStringLiteral("plan.plp6"), nativeFileWithoutColumns(false)), {},
            { 0, 25, 100 } },
        { "exchange document", writeFile(folder, QStringLiteral("plan.xml"), exchangeFile()), {}, { 0, 25, 100 } },
        { "delimited text", writeFile(folder, QStringLiteral("plan.csv"), delimitedText()), delimitedTextOptions(),
            { 0, 25, 100 } },
        { "MPP file", writeFile(folder, QStringLiteral("plan.mpp"), mppFileWithProgress()), {}, { 0, 25, 100 } },
        { "OPML outline", writeFile(folder, QStringLiteral("plan.opml"), exportOPMLFileWithOptions(outline)), {},
            { 0 } },
        { "iCalendar events",
            writeFile(folder, QStringLiteral("plan.ics"),
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:Call\r\nDTSTART:20250303T090000\r\n"
                "DTEND:20250303T100000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"),
            {}, { 0 } },
    };
    // The sample reaches 50 % at most, so the column for finished tasks is covered by the
    // generated files.
    if (!assignmentsSample().isEmpty())
        cases.append({ "MPP file of Microsoft Project", assignmentsSample(), {}, { 0, 25, 50 } });
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.label);
        PLProject project;
        PLError error;
        ASSERT_TRUE(loadTasksFromUrl(project, c.path, c.options, 1, &error))
            << error.localizedFailureReason().toStdString();
        // Each import case names its percentages, so unlike in the test above this check runs
        // without a condition.
        EXPECT_EQ(percentages(project), c.percentages);
        EXPECT_EQ(placements(project), expectedPlacements(project));
    }
}
