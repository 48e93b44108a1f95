/*
 * Writes small files under chosen names into a temporary folder, feeds them to the task, project
 * and resource loaders, and checks what reached the receiving project. The bytes come from the
 * project's own exporters or from text built here, so a test can keep the content fixed and vary
 * the name, or the other way round. Each test owns its folder, which is deleted with its contents
 * when the test ends. A receiving project already holds one task at index 0 before anything is
 * loaded, and the expected counts and name lists allow for it.
 */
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
    // The same calendar bytes stand under three names, so the empty result for unknown.doc can
    // come from its extension alone. That call must still return true: an extension no reader
    // claims adds no tasks but is not reported as a failure.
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
        // Index 0 is the project's own summary task, not an imported one, so the names are
        // collected from 1.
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
    // The faulty line follows two complete events, so a loader that inserted events while still
    // parsing would leave tasks behind and fail the size check below.
    const QByteArray broken = icsEvents({ { "SUMMARY:One", "DTSTART:20250303T090000", "DTEND:20250303T100000" },
                                  { "SUMMARY:Two", "DTSTART:20250304T090000", "DTEND:20250304T100000" } })
        + "no colon\r\n";
    PLProject project;
    PLError error;
    EXPECT_FALSE(loadTasksFromUrl(project, writtenFile(folder, QStringLiteral("third.ics"), broken), {}, 1, &error));
    // A fresh project has one task, its summary task, so a size of 1 means that nothing was
    // inserted.
    EXPECT_EQ(project.tasks().size(), 1);
    EXPECT_EQ(error.code(), 2);
    // The number counts lines in the whole text that icsEvents builds, so adding or removing a
    // property in either event moves it.
    EXPECT_TRUE(error.localizedFailureReason().contains(QStringLiteral("line 14")))
        << error.localizedFailureReason().toStdString();
    // This path is never written to the folder, so the failure comes from the absent file and not
    // from its content.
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
    // Index 0 is the receiving project's summary task and index 1 the file's, so the tasks proper
    // start at 2.
    EXPECT_EQ(names.mid(2), (QStringList { "Design", "Build" }));

    PLProject other;
    const auto whole = loadProjectFromUrl(other, plan, 1, &error);
    ASSERT_TRUE(whole);
    // The returned project is the file's own: its summary task, Design and Build. The receiver
    // gets these three besides its own summary task, which makes the 4 below.
    EXPECT_EQ(whole->tasks().size(), 3);
    EXPECT_EQ(other.tasks().size(), 4);

    const auto resources = loadResourcesFromUrl(other, plan, {}, 0, &error);
    ASSERT_EQ(resources.resources.size(), 1);
    EXPECT_EQ(resources.resources[0]->name(), QStringLiteral("Ann"));
    // An outline carries no resources, so the list comes back empty.
    EXPECT_TRUE(loadResourcesFromUrl(other, writtenFile(folder, QStringLiteral("tasks.opml"), "<opml/>"), {}, 0, &error)
                    .resources.isEmpty());
    // An outline with no body still gives a project, holding at most a summary task.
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
    // Kept so that the GUID Ann has in the source can be compared with the one read from each
    // file.
    const auto ann = appendResource(source, QStringLiteral("Ann"), PLResourceType::Work);
    rebuildProject(source);
    // One template export serves all four names, so a difference between the cases can come from
    // the name alone.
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
        // Read as a plain project, Ann keeps the GUID stored in the file; read as a template, she
        // must have another one.
        EXPECT_EQ(resources.resources[0]->guid() != ann->guid(), c.readAsTemplate);
        // As tasks every one of them reads.
        ASSERT_TRUE(loadTasksFromUrl(project, path, {}, 1, &error));
        // Searched by name because summary tasks stand in the list beside Design.
        EXPECT_TRUE(std::any_of(project.tasks().begin(), project.tasks().end(),
            [](const auto& task) { return task->name() == QLatin1String("Design"); }));
    }
}

namespace {

/// An exchange file of one task with a crew on it and a material no task uses, under the head lines given.
QByteArray siteFile(const QByteArray& head)
{
    // The head goes straight after the root's opening tag, where the project's own Name and Title
    // belong. The single assignment joins Pour to Crew, which leaves Concrete unused.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project xmlns=\"http://schemas.microsoft.com/project\">\n"
        + head
        + "<StartDate>2025-03-03T08:00:00</StartDate>\n"
          "<Tasks><Task><UID>0</UID><ID>0</ID><Name>Site</Name></Task>\n"
          "<Task><UID>1</UID><ID>1</ID><Name>Pour</Name><OutlineLevel>1</OutlineLevel>"
          "<Start>2025-03-03T08:00:00</Start><Finish>2025-03-04T17:00:00</Finish><Duration>PT16H0M0S</Duration>"
          "</Task></Tasks>\n"
          "<Resources><Resource><UID>1</UID><ID>1</ID><Name>Crew</Name><Type>1</Type></Resource>\n"
          "<Resource><UID>2</UID><ID>2</ID><Name>Concrete</Name><Type>0</Type><MaterialLabel>m3</MaterialLabel>"
          "</Resource></Resources>\n"
          "<Assignments><Assignment><UID>1</UID><TaskUID>1</TaskUID><ResourceUID>1</ResourceUID><Units>1</Units>"
          "</Assignment></Assignments>\n</Project>\n";
}

} // namespace

// A project imported into another comes with all its resources, those no task uses too, and its block is
// named as the file names its project: by its title, else its name, else the file's own name.
TEST(ImportDispatch, AProjectComesWithAllItsResourcesUnderItsOwnName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct NameCase
    {
        const char* head;
        const char* block;
    };
    // One case for each step of the fallback: the title wins over a name, a name serves where
    // there is no title, and an empty title without a name falls back to north-site.xml less its
    // extension.
    const NameCase cases[] = {
        { "<Name>site.xml</Name><Title>Bridge works</Title>\n", "Bridge works" },
        { "<Name>Site plan</Name>\n", "Site plan" },
        { "<Title></Title>\n", "north-site" },
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.head);
        // The file name is the same in every pass, since the last case expects it as the block's
        // name.
        const QString path = writtenFile(folder, QStringLiteral("north-site.xml"), siteFile(c.head));
        PLProject project;
        appendTask(project, QStringLiteral("Existing"));
        rebuildProject(project);
        PLError error;
        const auto read = loadProjectFromUrl(project, path, uint64_t(project.visibleTasks().size()), &error);
        ASSERT_TRUE(error.isNull()) << error.localizedFailureReason().toStdString();
        ASSERT_TRUE(read);
        QStringList names;
        for (const auto& task : project.tasks())
            names.append(task->name());
        // The leading summary task is dropped. The block follows Existing because the visible task
        // count was passed as the position, and the file's own task comes after its block.
        EXPECT_EQ(names.mid(1), (QStringList { "Existing", QString::fromLatin1(c.block), "Pour" }));
        QStringList resources;
        for (const auto& resource : project.resources())
            resources.append(resource->name());
        EXPECT_EQ(resources, (QStringList { "Crew", "Concrete" }));
        // Imported again, the resources it already has are not doubled.
        ASSERT_TRUE(loadProjectFromUrl(project, path, 1, &error));
        resources.clear();
        for (const auto& resource : project.resources())
            resources.append(resource->name());
        EXPECT_EQ(resources, (QStringList { "Crew", "Concrete" }));
    }
}
