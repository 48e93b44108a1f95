#include "ICalTestSupport.h"
#include "exchange/PLCSVParser.h"
#include "exchange/PLProjectImport.h"
#include "exchange/PLTextEncodings.h"
#include "exchange/PLTextLineImport.h"
#include "model/ProjectTestSupport.h"
#include "model/resources/PLResource.h"
#include "platform/PLUndoManager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QVariantMap textOptions(const QStringList& mapping, const QString& delimiter = QStringLiteral(","))
{
    QVariantList fields;
    for (const QString& column : mapping)
        fields.append(column.isEmpty() ? QVariant() : QVariant(column));
    return { { PLTextOptionDelimiter, delimiter }, { PLTextOptionQualifier, QStringLiteral("\"") },
        { PLTextOptionFieldMappings, fields }, { PLTextOptionDateOrder, 1 }, { PLTextOptionDateDelimiter, "." },
        { PLTextOptionTimeDelimiter, ":" }, { PLTextOptionTextEncoding, 4 } };
}

QStringList taskNames(const QList<std::shared_ptr<PLTask>>& tasks)
{
    QStringList names;
    for (const auto& task : tasks)
        names.append(task->name());
    return names;
}

} // namespace

TEST(DelimitedText, DateFormatFollowsTheOptions)
{
    EXPECT_EQ(textDateTimeFormat(textOptions({})), QStringLiteral("%d.%M.%Y %H:%m"));
    QVariantMap options = textOptions({});
    options.insert(PLTextOptionDateOrder, 2);
    options.insert(PLTextOptionDateDelimiter, "-");
    options.insert(PLTextOptionFourDigitYear, false);
    options.insert(PLTextOptionLeadingZeros, false);
    EXPECT_EQ(textDateTimeFormat(options), QStringLiteral("%y-%M-%e %H:%m"));
    options.insert(PLTextOptionDateOrder, 0);
    EXPECT_EQ(textDateTimeFormat(options), QStringLiteral("%M-%e-%y %H:%m"));
}

TEST(DelimitedText, RecordsBecomeTasks)
{
    struct ParseCase
    {
        const char* label;
        QByteArray data;
        bool header;
        QStringList names;
    };
    const QStringList mapping { "PLTaskName", "PLTaskDuration" };
    const QList<ParseCase> cases = {
        { "header skipped", "Name,Duration\r\nDesign,2\r\nBuild,3\r\n", true, { "Design", "Build" } },
        { "no header", "Design,2\r\nBuild,3\r\nTest,1\r\n", false, { "Design", "Build", "Test" } },
        { "empty first line as header", "\nDesign,2\n", true, { "Design" } },
        { "quoted delimiter and line break", "\"Design, phase 1\",2\n\"Build\nframe\",3", false,
            { "Design, phase 1", "Build\nframe" } },
        { "LF LF between records", "Design,2\n\nBuild,3\n", false, { "Design", "Build" } },
        { "three line feeds make an empty record, skipped", "Design,2\n\n\nBuild,3\n", false, { "Design", "Build" } },
        { "byte order mark",
            "\xef\xbb\xbf"
            "Design,2\n",
            false, { "Design" } },
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.label);
        PLProject project;
        QVariantMap options = textOptions(mapping);
        options.insert(PLTextOptionIncludeHeader, c.header);
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        PLCSVParser parser(&project);
        EXPECT_TRUE(parser.parseDataForTasks(c.data, tasks, options, &error))
            << error.localizedFailureReason().toStdString();
        EXPECT_EQ(taskNames(tasks), c.names);
        EXPECT_FALSE(project.isMultipleTasks());
    }
}

TEST(DelimitedText, FieldsReachTheSetters)
{
    PLProject project;
    QList<std::shared_ptr<PLTask>> tasks;
    PLError error;
    QVariantMap options = textOptions({ "PLTaskNameForDisclosure", QString(), "PLTaskStart", "PLTaskFinish" }, ";");
    options.insert(PLTextOptionDecimalSymbol, ",");
    ASSERT_TRUE(PLCSVParser(&project).parseDataForTasks(
        "Design;skipped;03.03.2025 08:00;04.03.2025 17:00\r\nLate;x;05.03.2025 08:00;04.03.2025 08:00\r\n", tasks,
        options, &error));
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0]->name(), QStringLiteral("Design"));
    EXPECT_FALSE(tasks[0]->isNull());
    // A start after the finish collapses to a zero duration at the start.
    const PLTask& late = *tasks[1];
    const PLDateTime lateStart = late.taskMode() == PLTaskMode::Manual ? late.manualStart() : late.start();
    const PLDateTime lateFinish = late.taskMode() == PLTaskMode::Manual ? late.manualFinish() : late.finish();
    EXPECT_EQ(icsShown(lateStart), QStringLiteral("2025-03-05 08:00"));
    EXPECT_EQ(lateFinish, lateStart);
}

TEST(DelimitedText, RefusedRecordsImportNothing)
{
    struct RefusedCase
    {
        const char* label;
        QByteArray data;
        const char* reason;
    };
    const QList<RefusedCase> cases = {
        { "two fields for a mapping of three", "A,1,x\nB,2\n", "line 2" },
        { "250 fields", "A,1,x\n" + QByteArray(249, ',') + "\n", "line 2" },
        { "not UTF-8", "Caf\xe9,1,x\n", "encoding" },
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.label);
        PLProject project;
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        EXPECT_FALSE(PLCSVParser(&project).parseDataForTasks(
            c.data, tasks, textOptions({ "PLTaskName", "PLTaskDuration", "PLTaskNotes" }), &error));
        EXPECT_TRUE(tasks.isEmpty());
        EXPECT_EQ(error.code(), 2);
        EXPECT_TRUE(error.localizedFailureReason().contains(QString::fromLatin1(c.reason)))
            << error.localizedFailureReason().toStdString();
    }
}

TEST(DelimitedText, ResourcesWithoutNameAreImportedResources)
{
    PLProject project;
    appendResource(project, QStringLiteral("Imported Resource"), PLResourceType::Work);
    QList<std::shared_ptr<PLResource>> resources;
    PLError error;
    ASSERT_TRUE(PLCSVParser(&project).parseDataForResources("Ann,ann@example.org\n,bob@example.org\n", resources,
        textOptions({ "PLResourceName", "PLResourceEmailAddress" }), &error));
    ASSERT_EQ(resources.size(), 2);
    EXPECT_EQ(resources[0]->name(), QStringLiteral("Ann"));
    EXPECT_NE(resources[1]->name(), QStringLiteral("Imported Resource"));
    EXPECT_TRUE(resources[1]->name().startsWith(QStringLiteral("Imported Resource")));
    EXPECT_FALSE(resources[1]->isNull());
}

TEST(DelimitedText, EncodingsByTheirNumbers)
{
    const QString text = QStringLiteral("Caf\u00e9 \u00fcber");
    for (const int64_t encoding : { int64_t(4), int64_t(10), int64_t(30), int64_t(12), int64_t(0x94000100) }) {
        SCOPED_TRACE(encoding);
        EXPECT_EQ(decodedText(encodedText(text, encoding), encoding), text);
    }
    EXPECT_FALSE(decodedText("Caf\xe9", 4).has_value());
    EXPECT_FALSE(decodedText("x", 999).has_value());
    EXPECT_EQ(decodedText("\xef\xbb\xbfx", 4), QStringLiteral("x"));
}

TEST(DelimitedText, DispatchReadsCsvAndTxtFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Plan.CSV"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Design,2\nBuild,3\n");
    file.close();
    PLProject project;
    PLError error;
    ASSERT_TRUE(loadTasksFromUrl(project, path, textOptions({ "PLTaskName", "PLTaskDuration" }), 1, &error));
    rebuildProject(project);
    ASSERT_EQ(project.tasks().size(), 3);
    EXPECT_EQ(project.tasks()[1]->name(), QStringLiteral("Design"));
    const auto resources = loadResourcesFromUrl(project, path, textOptions({ "PLResourceName", QString() }), 0, &error);
    EXPECT_EQ(resources.resources.size(), 2);
}

TEST(DelimitedText, PastedRecordsAreUndoSteps)
{
    PLDocument document;
    PLProject& project = *document.project();
    auto task = appendTask(project, QStringLiteral("Before"));
    auto resource = appendResource(project, QStringLiteral("Ann"), PLResourceType::Work);
    rebuildProject(project);
    PLUndoManager* undoManager = project.undoManager();
    ASSERT_NE(undoManager, nullptr);
    undoManager->removeAllActions();
    QVariantMap options = textOptions({ "PLTaskName", QString() });
    options.insert(PLTextOptionIsPaste, true);
    const PLTextImportOptions taskOptions(options);
    undoManager->beginUndoGrouping();
    EXPECT_TRUE(loadTaskTextRepresentation(*task, QStringLiteral("After,x"), taskOptions).accepted);
    undoManager->endUndoGrouping();
    EXPECT_EQ(task->name(), QStringLiteral("After"));
    options.insert(PLTextOptionFieldMappings, QVariantList { QStringLiteral("PLResourceName"), QVariant() });
    const PLTextImportOptions resourceOptions(options);
    undoManager->beginUndoGrouping();
    EXPECT_TRUE(loadResourceTextRepresentation(*resource, QStringLiteral("Bea,x"), resourceOptions).accepted);
    undoManager->endUndoGrouping();
    EXPECT_EQ(resource->name(), QStringLiteral("Bea"));
    undoManager->undo();
    EXPECT_EQ(resource->name(), QStringLiteral("Ann"));
    undoManager->redo();
    EXPECT_EQ(resource->name(), QStringLiteral("Bea"));
    undoManager->undo();
    EXPECT_EQ(resource->name(), QStringLiteral("Ann"));
    undoManager->undo();
    EXPECT_EQ(project.tasks()[1]->name(), QStringLiteral("Before"));
}
