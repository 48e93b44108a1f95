#include "MppTaskFixtures.h"
#include "MppTestSupport.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

#include <gtest/gtest.h>

using namespace MppFixture;
using namespace MppTaskFixture;

namespace {

struct LinkFileCase
{
    const char* name;
    Version version;
    QByteArray userType;
    bool layoutB;
};

/// Four tasks with UIDs 1 to 4 and the links of the table.
MppFixtureWriter linkFile(const LinkFileCase& file, const QList<LinkEntry>& links)
{
    QList<TaskEntry> tasks;
    for (int32_t uid = 1; uid <= 4; ++uid)
        tasks.append(taskEntry({ .uniqueId = uid, .id = uid, .name = QStringLiteral("T%1").arg(uid) }, file.version));
    MppFixtureWriter writer = taskFile(file.version, tasks, file.userType);
    writer.setLinkTable(file.version, links, file.layoutB);
    return writer;
}

/// "1>2 type lag format" per link, in the project's order.
QStringList linkDescriptions(const PLProject& project)
{
    QStringList descriptions;
    for (const auto& link : project.links()) {
        descriptions.append(QStringLiteral("%1>%2 %3 %4 %5")
                                .arg(link->predecessor()->uid())
                                .arg(link->successor()->uid())
                                .arg(int(link->type()))
                                .arg(link->lag())
                                .arg(storedValue(link->lagFormat())));
    }
    return descriptions;
}

class MppLinkFiles : public ::testing::TestWithParam<LinkFileCase>
{
};

TEST_P(MppLinkFiles, RecordsBecomeLinksWhileTheirIdsRise)
{
    const LinkFileCase file = GetParam();
    const QList<LinkEntry> links {
        // Ids 5, 3 and 7: 3 comes out of order.
        { .uniqueId = 5, .predecessor = 1, .successor = 2, .type = 1, .lagTenths = 4800, .lagFormat = 7 },
        { .uniqueId = 3, .predecessor = 2, .successor = 3, .type = 1 },
        { .uniqueId = 7, .predecessor = 2, .successor = 3, .type = 3, .lagTenths = -15, .lagFormat = 5 },
        // A repeated id, a self-link and a link to a task the file lacks: no link, but the last two still
        // raise the id that later records must pass.
        { .uniqueId = 7, .predecessor = 3, .successor = 4 },
        { .uniqueId = 9, .predecessor = 4, .successor = 4 },
        { .uniqueId = 8, .predecessor = 1, .successor = 4 },
        { .uniqueId = 10, .predecessor = 1, .successor = 99 },
        // Elapsed days and an estimated format stay as they are; 5 tenths are no whole minute.
        { .uniqueId = 11, .predecessor = 3, .successor = 4, .type = 0, .lagTenths = 5, .lagFormat = 8 },
        { .uniqueId = 12, .predecessor = 1, .successor = 3, .type = 2, .lagTenths = 28800, .lagFormat = 39 },
        // Two links between the same tasks are two links.
        { .uniqueId = 13, .predecessor = 1, .successor = 2, .type = 1 },
        // A meta item whose first value is not 0 is no link.
        { .uniqueId = 14, .predecessor = 2, .successor = 4, .metaFlag = 1 },
        // A type outside the four kinds leaves the link finish-to-start.
        { .uniqueId = 15, .predecessor = 2, .successor = 4, .type = 9, .lagTenths = -4800, .lagFormat = 7 },
    };
    PLProject project;
    PLError error;
    ASSERT_TRUE(loadMPPFile(project, linkFile(file, links).write(), &error))
        << qPrintable(error.localizedDescription());
    EXPECT_EQ(linkDescriptions(project).join(QLatin1String(", ")).toStdString(),
        "1>2 1 480 7, 2>3 3 -1 5, 3>4 0 0 8, 1>3 2 2880 39, 1>2 1 0 7, 2>4 1 -480 7")
        << file.name;
    EXPECT_FALSE(project.haveCircularReference());
}

TEST_P(MppLinkFiles, ShortRecordsAreNoLinks)
{
    const LinkFileCase file = GetParam();
    const QList<LinkEntry> links {
        { .uniqueId = 1, .predecessor = 1, .successor = 2, .lagTenths = 600 },
        // The stream ends 6 bytes into the lag of the last record: it is no link in any version.
        { .uniqueId = 2, .predecessor = 2, .successor = 3, .lagTenths = 600, .size = 14 },
    };
    MppFixtureWriter writer = linkFile(file, links);
    PLProject project;
    PLError error;
    ASSERT_TRUE(loadMPPFile(project, writer.write(), &error)) << qPrintable(error.localizedDescription());
    EXPECT_EQ(linkDescriptions(project).join(QLatin1String(", ")).toStdString(), "1>2 1 60 7") << file.name;
}

INSTANTIATE_TEST_SUITE_P(Layouts, MppLinkFiles,
    ::testing::Values(LinkFileCase { "Mpp9", Version::Mpp9, {}, false },
        LinkFileCase { "Mpp12", Version::Mpp12, {}, false },
        LinkFileCase { "Mpp14Project2010", Version::Mpp14, "Microsoft.Project 14.0", false },
        LinkFileCase { "Mpp14Later", Version::Mpp14, "Microsoft.Project 16.0", true }),
    [](const ::testing::TestParamInfo<LinkFileCase>& info) { return std::string(info.param.name); });

TEST(MppLinks, TheApplicationNameChoosesTheMpp14Layout)
{
    // Layout B bytes: lag 4800 (C0 12 00 00) at 14, format 7 at 18. A Project 2010 file reads the format
    // at 14 (0x12C0, which names no format, so the link keeps days) and the lag at 16 (00 00 07 00).
    const QList<LinkEntry> links {
        { .uniqueId = 1, .predecessor = 1, .successor = 2, .lagTenths = 4800, .lagFormat = 7 }
    };
    for (const auto& [userType, expected] : { std::pair { "Microsoft.Project 16.0", "1>2 1 480 7" },
             std::pair { "Microsoft.Project 14.0", "1>2 1 45875 7" } }) {
        const MppFixtureWriter writer = linkFile({ "", Version::Mpp14, userType, true }, links);
        PLProject project;
        ASSERT_TRUE(loadMPPFile(project, writer.write(), nullptr));
        EXPECT_EQ(linkDescriptions(project).join(QLatin1String(", ")).toStdString(), expected) << userType;
    }
}

TEST(MppLinks, ACycleOfFileLinksIsReportedByTheCycleCheck)
{
    const QList<LinkEntry> links {
        { .uniqueId = 1, .predecessor = 1, .successor = 2 },
        { .uniqueId = 2, .predecessor = 2, .successor = 3 },
        { .uniqueId = 3, .predecessor = 3, .successor = 1 },
    };
    PLProject project;
    PLError error;
    ASSERT_TRUE(loadMPPFile(project, linkFile({ "", Version::Mpp14, {}, false }, links).write(), &error))
        << qPrintable(error.localizedDescription());
    EXPECT_EQ(project.links().size(), 3);
    EXPECT_TRUE(project.haveCircularReference());
    ASSERT_FALSE(project.circularReferences().isEmpty());
}

TEST(MppLinks, AFileWithoutLinkTableIsRefused)
{
    MppFixtureWriter writer = linkFile({ "", Version::Mpp12, {}, false }, {});
    writer.removeStream("/   112/TBkndCons/FixedData");
    PLProject project;
    PLError error;
    EXPECT_FALSE(loadMPPFile(project, writer.write(), &error));
    EXPECT_TRUE(
        error.userInfo().value(PLLocalizedFailureReasonErrorKey).toString().contains(QLatin1String("TBkndCons")))
        << qPrintable(error.localizedDescription());
}

} // namespace
