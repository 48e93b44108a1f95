#include "NativeFileTestSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "platform/PLLocalizedString.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Archives whose entries do not make one project: the lists name an entry twice, an outline loops, or links
// and assignments reach tasks that are in no list (those belong only to the unarchiver, which frees them when
// the read ends). Each must be refused as corrupt, not opened as a project that crashes on its first save.
TEST_F(RichProject, ArchivesWhoseEntriesDoNotMakeOneProjectAreRefused)
{
    PLProject& p = *document.project();
    const auto tasksTwice = [&p] {
        QList<std::shared_ptr<PLTask>> tasks = p.tasks();
        tasks.append(tasks.last());
        return tasks;
    };
    struct Case
    {
        const char* name;
        std::function<void(PLKeyedArchiver&)> entries;
        // Entries that reach no listed task may instead be left out by their own reading (a link or an
        // assignment whose task does not read is dropped), and a link listed twice may be taken once; what
        // opens must then hold no entry outside its lists.
        bool mayOpenWithoutThem = false;
    };
    const Case cases[] = {
        { "links and assignments name tasks, but the task list is missing",
            [&](PLKeyedArchiver& a) {
                a.encodeObjects(p.tasks(), QStringLiteral("SomethingElse"));
                a.encodeObjects(p.links(), QStringLiteral("Links"));
                a.encodeObjects(p.resources(), QStringLiteral("Resources"));
                a.encodeObjects(p.assignments(), QStringLiteral("Assignments"));
            },
            true },
        { "assignments name resources, but the resource list is missing",
            [&](PLKeyedArchiver& a) {
                a.encodeObjects(p.tasks(), QStringLiteral("Tasks"));
                a.encodeObjects(p.resources(), QStringLiteral("SomethingElse"));
                a.encodeObjects(p.assignments(), QStringLiteral("Assignments"));
            },
            true },
        { "a task listed twice",
            [&](PLKeyedArchiver& a) {
                a.encodeObjects(tasksTwice(), QStringLiteral("Tasks"));
                a.encodeObjects(p.links(), QStringLiteral("Links"));
            } },
        { "a task listed 1,000 times",
            [&](PLKeyedArchiver& a) {
                QList<std::shared_ptr<PLTask>> tasks = p.tasks();
                for (int copy = 0; copy < 1000; ++copy)
                    tasks.append(p.tasks().last());
                a.encodeObjects(tasks, QStringLiteral("Tasks"));
            } },
        { "a resource listed twice",
            [&](PLKeyedArchiver& a) {
                a.encodeObjects(p.tasks(), QStringLiteral("Tasks"));
                a.encodeObjects(p.resources() + p.resources().mid(0, 1), QStringLiteral("Resources"));
            } },
        { "a link listed twice",
            [&](PLKeyedArchiver& a) {
                a.encodeObjects(p.tasks(), QStringLiteral("Tasks"));
                a.encodeObjects(p.links() + p.links().mid(0, 1), QStringLiteral("Links"));
            },
            true },
        { "an assignment listed twice",
            [&](PLKeyedArchiver& a) {
                a.encodeObjects(p.tasks(), QStringLiteral("Tasks"));
                a.encodeObjects(p.resources(), QStringLiteral("Resources"));
                a.encodeObjects(p.assignments() + p.assignments().mid(0, 1), QStringLiteral("Assignments"));
            } },
        { "a summary task that is in no list",
            [&](PLKeyedArchiver& a) {
                a.encodeObjects(p.tasks().mid(0, 1) + p.tasks().mid(2), QStringLiteral("Tasks"));
                a.encodeObject(codingVariant(phase), QStringLiteral("SomethingElse"));
            },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = nativeFileWithKeys(60, [&](PLKeyedArchiver& a) {
            a.encodeObjects(p.calendars(), QStringLiteral("Calendars"));
            c.entries(a);
        });
        PLError error;
        const auto opened = openNativeFile(file, &error);
        if (opened && c.mayOpenWithoutThem) {
            QSet<const PLTask*> tasks;
            for (const auto& task : opened->tasks())
                tasks.insert(task.get());
            for (const auto& link : opened->links())
                EXPECT_TRUE(tasks.contains(link->predecessor()) && tasks.contains(link->successor()));
            for (const auto& assignment : opened->assignments())
                EXPECT_TRUE(tasks.contains(assignment->task()));
            for (const auto& task : opened->tasks()) {
                EXPECT_TRUE(!task->summaryTask() || tasks.contains(task->summaryTask()));
                for (const auto& child : task->childTasks())
                    EXPECT_TRUE(tasks.contains(child.get()));
            }
            EXPECT_FALSE(opened->exportPLPFileAsTemplate(false).isEmpty());
            EXPECT_FALSE(exportXMLFileWithOptions(*opened).isEmpty());
            continue;
        }
        EXPECT_EQ(opened, nullptr);
        EXPECT_EQ(error.code(), 2);
        EXPECT_EQ(error.localizedFailureReason(),
            PLLocalizedString(
                QStringLiteral("LocalizableStrings"), QStringLiteral("File is corrupt or of the wrong format.")));
    }

    // The same lists written whole open, and save and export again.
    const QByteArray whole = nativeFileWithKeys(60, [&](PLKeyedArchiver& a) {
        a.encodeObjects(p.calendars(), QStringLiteral("Calendars"));
        a.encodeObjects(p.tasks(), QStringLiteral("Tasks"));
        a.encodeObjects(p.links(), QStringLiteral("Links"));
        a.encodeObjects(p.resources(), QStringLiteral("Resources"));
        a.encodeObjects(p.assignments(), QStringLiteral("Assignments"));
    });
    PLError error;
    const auto opened = openNativeFile(whole, &error);
    ASSERT_NE(opened, nullptr) << error.localizedFailureReason().toStdString();
    EXPECT_EQ(opened->tasks().size(), p.tasks().size());
    EXPECT_EQ(opened->assignments().size(), p.assignments().size());
    EXPECT_FALSE(opened->exportPLPFileAsTemplate(false).isEmpty());
    EXPECT_FALSE(exportXMLFileWithOptions(*opened).isEmpty());
}

TEST_F(RichProject, AnOutlineThatLoopsIsRefused)
{
    // The phase is written as a subtask of its own subtask: design -> phase -> design -> ...
    PLProject& p = *document.project();
    const QByteArray file = nativeFileWithKeys(60, [&](PLKeyedArchiver& a) {
        PLTask* parent = phase->summaryTask();
        phase->setSummaryTask(design.get());
        a.encodeObjects(p.calendars(), QStringLiteral("Calendars"));
        a.encodeObjects(p.tasks(), QStringLiteral("Tasks"));
        phase->setSummaryTask(parent);
    });
    PLError error;
    EXPECT_EQ(openNativeFile(file, &error), nullptr);
    EXPECT_EQ(error.code(), 2);
}

} // namespace
