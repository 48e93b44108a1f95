#include "ExchangeTestFiles.h"
#include "ICalTestSupport.h"
#include "exchange/PLProjectImport.h"
#include "exchange/PLProjectOPML.h"
#include "model/ProjectTestSupport.h"
#include "model/resources/PLResource.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ImportDispatch, TasksByTheLowerCasedExtension)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PLProject source;
    auto phase = appendTask(source, QStringLiteral("Phase"));
    appendTask(source, QStringLiteral("Design"), phase.get());
    rebuildProject(source);
    const QByteArray ics = icsEvents({ { "SUMMARY:Call", "DTSTART:20250303T090000", "DTEND:20250303T100000" } });
    struct DispatchCase
    {
        const char* file;
        QByteArray data;
        QStringList names;
    };
    const QList<DispatchCase> cases = {
        { "Outline.OPML", exportOPMLFileWithOptions(source), { "Phase", "Design" } },
        { "events.ICS", ics, { "Call" } },
        { "events.vcs", ics, { "Call" } },
        { "unknown.doc", ics, {} },
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.file);
        PLProject project;
        PLError error;
        EXPECT_TRUE(loadTasksFromUrl(project, writtenFile(folder, QString::fromLatin1(c.file), c.data), {},
            uint64_t(project.visibleTasks().size()), &error));
        rebuildProject(project);
        QStringList names;
        for (qsizetype i = 1; i < project.tasks().size(); ++i)
            names.append(project.tasks()[i]->name());
        EXPECT_EQ(names, c.names);
        EXPECT_FALSE(project.isMultipleTasks());
    }
}

TEST(ImportDispatch, RefusedFilesInsertNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray broken = icsEvents({ { "SUMMARY:One", "DTSTART:20250303T090000", "DTEND:20250303T100000" },
                                  { "SUMMARY:Two", "DTSTART:20250304T090000", "DTEND:20250304T100000" } })
        + "no colon\r\n";
    PLProject project;
    PLError error;
    EXPECT_FALSE(loadTasksFromUrl(project, writtenFile(folder, QStringLiteral("third.ics"), broken), {}, 1, &error));
    EXPECT_EQ(project.tasks().size(), 1);
    EXPECT_EQ(error.code(), 2);
    EXPECT_TRUE(error.localizedFailureReason().contains(QStringLiteral("line 14")))
        << error.localizedFailureReason().toStdString();
    EXPECT_FALSE(loadTasksFromUrl(project, folder.filePath(QStringLiteral("missing.opml")), {}, 1, &error));
}

TEST(ImportDispatch, NativeFilesAsTasksProjectsAndResources)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PLProject source;
    appendTask(source, QStringLiteral("Design"));
    appendTask(source, QStringLiteral("Build"));
    appendResource(source, QStringLiteral("Ann"), PLResourceType::Work);
    rebuildProject(source);
    const QByteArray file = source.exportPLPFileAsTemplate(false);
    const QString plan = writtenFile(folder, QStringLiteral("plan.plp6"), file);

    PLProject project;
    PLError error;
    ASSERT_TRUE(loadTasksFromUrl(project, plan, {}, 1, &error)) << error.localizedFailureReason().toStdString();
    rebuildProject(project);
    QStringList names;
    for (const auto& task : project.tasks())
        names.append(task->name());
    // The file's whole list goes to the insertion, its summary task first.
    EXPECT_EQ(names.size(), 4);
    EXPECT_EQ(names.mid(2), (QStringList { "Design", "Build" }));

    PLProject other;
    const auto whole = loadProjectFromUrl(other, plan, 1, &error);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->tasks().size(), 3);
    EXPECT_EQ(other.tasks().size(), 4);

    const auto resources = loadResourcesFromUrl(other, plan, {}, 0, &error);
    ASSERT_EQ(resources.resources.size(), 1);
    EXPECT_EQ(resources.resources[0]->name(), QStringLiteral("Ann"));
    EXPECT_TRUE(loadResourcesFromUrl(other, writtenFile(folder, QStringLiteral("tasks.opml"), "<opml/>"), {}, 0, &error)
                    .resources.isEmpty());
    EXPECT_TRUE(loadProjectFromUrl(other, writtenFile(folder, QStringLiteral("tasks.opml"), "<opml/>"), 1, &error)
                    ->tasks()
                    .size()
        <= 1);
}

TEST(ImportDispatch, TemplateSwitchesFollowTheExtensionAndTheKindOfImport)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PLProject source;
    appendTask(source, QStringLiteral("Design"));
    const auto ann = appendResource(source, QStringLiteral("Ann"), PLResourceType::Work);
    rebuildProject(source);
    const QByteArray file = source.exportPLPFileAsTemplate(true);
    // A template read as one gets new GUIDs: resources show it, as they are offered without a copy.
    struct Case
    {
        const char* name;
        bool readAsTemplate;
    };
    const Case cases[] = {
        { "t.plt6", true },
        { "t.plt", true }, // read as a template only when resources are imported
        { "t.plp6", false },
        { "t.PLP", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writtenFile(folder, QString::fromLatin1(c.name), file);
        PLProject project;
        PLError error;
        const auto resources = loadResourcesFromUrl(project, path, {}, 0, &error);
        ASSERT_EQ(resources.resources.size(), 1) << error.localizedFailureReason().toStdString();
        EXPECT_EQ(resources.resources[0]->name(), QStringLiteral("Ann"));
        EXPECT_EQ(resources.resources[0]->guid() != ann->guid(), c.readAsTemplate);
        // As tasks every one of them reads.
        ASSERT_TRUE(loadTasksFromUrl(project, path, {}, 1, &error));
        EXPECT_TRUE(std::any_of(project.tasks().begin(), project.tasks().end(),
            [](const auto& task) { return task->name() == QLatin1String("Design"); }));
    }
}
