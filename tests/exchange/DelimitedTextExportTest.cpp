/*
 * Checks the delimited text export line by line, then sends its output back through the parser.
 * The helpers build the options and split the exported bytes into lines, while each test sets up a
 * small project and compares what is written for names, numbers, empty fields and unknown columns.
 * For tasks the project's own summary row comes out ahead of the appended ones, which shifts the
 * expected indexes by one.
 */
#include "ICalTestSupport.h"
#include "exchange/PLCSVParser.h"
#include "exchange/PLProjectTextExport.h"
#include "exchange/PLTextLineImport.h"
#include "model/ProjectTestSupport.h"
#include "model/resources/PLResource.h"
#include "platform/PLIndexSet.h"

#include <gtest/gtest.h>

namespace {

// Without a qualifier, fields are quoted only where their text needs it; with one, task fields are
// quoted throughout.
QVariantMap exportOptions(const QStringList& mapping, const QString& qualifier = QString())
{
    return { { PLTextOptionDelimiter, QStringLiteral(";") }, { PLTextOptionQualifier, qualifier },
        { PLTextOptionFieldMappings, mapping }, { PLTextOptionDateOrder, 1 }, { PLTextOptionDateDelimiter, "." },
        { PLTextOptionTimeDelimiter, ":" }, { PLTextOptionTextEncoding, 4 } };
}

QStringList exportedLines(PLProject& project, const QVariantMap& options)
{
    // The bytes are read as UTF-8, so this helper fits only options whose encoding produces that.
    const QString text = QString::fromUtf8(exportTextFileWithOptions(project, options));
    EXPECT_TRUE(text.isEmpty() || text.endsWith(QStringLiteral("\r\n")));
    // Splitting after the final line end leaves an empty last part, which is skipped here. A blank
    // line inside the export would be dropped as well and has to show in the line count.
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

TEST(DelimitedTextExport, LinesFollowTheFieldKinds)
{
    PLProject project;
    auto design = appendTask(project, QStringLiteral("Say \"hi\"; now"));
    design->setTaskMode(PLTaskMode::Automatic);
    design->setStart(dateTimeFromYearMonthDay(2024, 3, 5) + 510);
    design->setDuration(960);
    design->setFixedCost(1234.5);
    auto build = appendTask(project, QStringLiteral("Build"));
    build->setFixedCost(1235.5);
    build->setDuration(1440 * 3);
    QVariantMap options = exportOptions({ "PLTaskName", "PLTaskDuration", "PLTaskDeadline", "PLTaskFixedCost" });
    options.insert(PLTextOptionIncludeHeader, true);
    const QStringList lines = exportedLines(project, options);
    // The four lines are the header, the project's summary row, then the two tasks at indexes 2
    // and 3.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("PLTaskName;PLTaskDuration;PLTaskDeadline;PLTaskFixedCost"));
    // The name holds the delimiter and quotes, so it is quoted and its inner quotes are doubled.
    // The duration stays in minutes, the missing deadline leaves an empty field, and 1234.5 rounds
    // down to the even 1234.
    EXPECT_EQ(lines[2], QStringLiteral("\"Say \"\"hi\"\"; now\";960;;1234"));
    // Whole numbers have no grouping, and money rounds halves to even.
    EXPECT_EQ(lines[3], QStringLiteral("Build;4320;;1236"));
    options.insert(PLTextOptionQualifier, QStringLiteral("\""));
    EXPECT_EQ(exportedLines(project, options).value(3), QStringLiteral("\"Build\";\"4320\";\"\";\"1236\""));

    // The new map has no header option, so the single selected row is the only line expected.
    options = exportOptions({ "PLTaskName", "PLTaskStart" });
    options.insert(PLExportOptionExportType, 3);
    rebuildProject(project);
    const int64_t row = project.rowForTask(design.get());
    // A row that was not found would turn into a huge number in the unsigned cast below.
    ASSERT_GE(row, 0);
    options.insert(PLExportOptionSelectedEntries, QVariant::fromValue(PLIndexSet { uint64_t(row) }));
    EXPECT_EQ(exportedLines(project, options).size(), 1);
    EXPECT_TRUE(exportedLines(project, options).value(0).startsWith(QStringLiteral("\"Say")));
}

TEST(DelimitedTextExport, ResourcesWritePercentAndRatesBare)
{
    PLProject project;
    auto ann = appendResource(project, QStringLiteral("Ann"), PLResourceType::Work);
    ann->setMaxUnits(1.5);
    ann->setIsNull(false);
    QVariantMap options = exportOptions({ "PLResourceName", "PLResourceMaxUnits", "PLResourceUnknown" }, "\"");
    options.insert(QStringLiteral("EntryType"), 1);
    // Units of 1.5 are written as 150, without a percent sign and without quotes even though a
    // qualifier is set. A column the exporter does not know gives an empty, unquoted field.
    EXPECT_EQ(exportedLines(project, options).value(0), QStringLiteral("\"Ann\";150;"));
    options.insert(QStringLiteral("EntryType"), 2);
    EXPECT_TRUE(exportTextFileWithOptions(project, options).isEmpty());
}

TEST(DelimitedTextExport, ExportReadsBackThroughTheParser)
{
    for (const int64_t encoding : { int64_t(4), int64_t(10), int64_t(30) }) {
        SCOPED_TRACE(encoding);
        PLProject project;
        for (int i = 0; i < 3; ++i) {
            // The accented letter depends on the encoding, and the comma and quotes on the
            // quoting, so each round trip tests both.
            auto task = appendTask(project, QStringLiteral("T\u00e2che %1, \"q\"").arg(i));
            // The costs are whole numbers because the export rounds money to whole units; a
            // fraction would not read back equal.
            task->setFixedCost(100.0 * (i + 1));
            task->setCustomColumnValue(
                QStringLiteral("HQ-Sales.%1").arg(i), QStringLiteral("PLTaskCustomColumnOutlineCode1"));
        }
        rebuildProject(project);
        QVariantMap options = exportOptions(
            { "PLTaskName", "PLTaskStart", "PLTaskFinish", "PLTaskFixedCost", "PLTaskCustomColumnOutlineCode1" }, "\"");
        // The cast picks QVariant's 64-bit constructor. Where int64_t is a long, passing it
        // directly would be ambiguous.
        options.insert(PLTextOptionTextEncoding, qlonglong(encoding));
        options.insert(PLTextOptionIncludeHeader, true);
        const QByteArray file = exportTextFileWithOptions(project, options);
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        PLProject target;
        ASSERT_TRUE(PLCSVParser(&target).parseDataForTasks(file, tasks, options, &error))
            << error.localizedFailureReason().toStdString();
        // The summary row reads back as an ordinary task at index 0, so the three real tasks have
        // the same indexes on both sides and the loop starts at 1.
        ASSERT_EQ(tasks.size(), 4);
        for (int i = 1; i < 4; ++i) {
            const PLTask& original = *project.tasks()[i];
            EXPECT_EQ(tasks[i]->name(), original.name());
            EXPECT_EQ(icsShown(tasks[i]->start()), icsShown(original.start()));
            EXPECT_EQ(icsShown(tasks[i]->finish()), icsShown(original.finish()));
            EXPECT_EQ(tasks[i]->fixedCost(), original.fixedCost());
            EXPECT_EQ(tasks[i]->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnOutlineCode1")),
                original.customColumnValueForKey(QStringLiteral("PLTaskCustomColumnOutlineCode1")));
        }
    }
}
