// Outlines nested deeper than a project may be: the fuzz findings of OPML documents thousands of levels deep
// are refused whole, with a message, and leave the open project as it was; an outline as deep as a project
// may be goes through every exchange format and comes back whole.

#include "ExchangeTestFiles.h"
#include "ICalTestSupport.h"
#include "MSPDITestSupport.h"
#include "exchange/PLOPMLParser.h"
#include "exchange/PLProjectImport.h"
#include "exchange/PLProjectOPML.h"
#include "model/ProjectTestSupport.h"
#include "model/tasks/PLOutlineDepth.h"
#include "platform/PLUndoManager.h"
#include "support/FuzzFindings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// An OPML document of one chain of named outlines, depth deep.
QByteArray outlineChain(int64_t depth)
{
    return "<opml><body>" + QByteArray("<outline text=\"x\">").repeated(depth)
        + QByteArray("</outline>").repeated(depth) + "</body></opml>";
}

QString tooDeepReason()
{
    return outlineTooDeepError().localizedFailureReason();
}

/// The plan a refused file must leave as it was: Phase with Design below it, nothing to undo.
void makePhaseAndDesign(PLDocument& opened)
{
    PLProject& project = *opened.project();
    const auto phase = appendTask(project, QStringLiteral("Phase"));
    appendTask(project, QStringLiteral("Design"), phase.get());
    rebuildProject(project);
    opened.undoManager()->removeAllActions();
}

} // namespace

TEST(HostileOutlines, TheDeepFuzzFindingsAreRefusedWholeAndTheProjectStaysAsItWas)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* finding : {
             "opml/opml-5200-nested-outlines-99kB-54MB-export.opml",
             "opml/opml-3570-named-levels-100kB-21MB-mspdi-export.opml",
             "opml/opml-10000-named-levels-280kB-20s-1.6GB.opml",
             "opml/opml-50000-named-levels-1.4MB-bad_alloc-9.7GB.opml.gz",
             "opml/opml-50000-blank-levels-950kB-native-reopen-26s.opml.gz",
         }) {
        SCOPED_TRACE(finding);
        const QByteArray document = fuzzFinding(QLatin1String(finding));
        ASSERT_FALSE(document.isEmpty());
        PLDocument opened;
        makePhaseAndDesign(opened);
        PLProject& project = *opened.project();

        PLError error;
        EXPECT_FALSE(loadTasksFromUrl(project, writtenFile(folder, QStringLiteral("finding.opml"), document), {},
            uint64_t(project.visibleTasks().size()), &error));
        EXPECT_EQ(error.code(), PLFileRefusedErrorCode);
        EXPECT_EQ(error.localizedFailureReason(), tooDeepReason());
        EXPECT_EQ(rowNames(project), (QStringList { "Phase", "Design" }));
        EXPECT_EQ(project.numberOfTasks(), 3);
        EXPECT_FALSE(opened.undoManager()->canUndo());
    }
    EXPECT_TRUE(tooDeepReason().contains(QStringLiteral("256"))) << tooDeepReason().toStdString();
}

TEST(HostileOutlines, AnOutlineAsDeepAsAProjectMayBeGoesAndComesBackWhole)
{
    PLProject project;
    QList<std::shared_ptr<PLTask>> tasks;
    PLError error;
    ASSERT_TRUE(PLOPMLParser(&project).parseData(outlineChain(PLMaximumOutlineLevel), tasks, &error));
    ASSERT_EQ(tasks.size(), PLMaximumOutlineLevel);
    project.copyTasks(tasks, uint64_t(project.visibleTasks().size()));
    ASSERT_EQ(project.numberOfTasks(), PLMaximumOutlineLevel + 1);
    const PLTask& deepest = *project.tasks().last();
    EXPECT_EQ(deepest.outlineLevel(), PLMaximumOutlineLevel);
    const QString number = QStringList(qsizetype(PLMaximumOutlineLevel), QStringLiteral("1")).join(u'.');
    EXPECT_EQ(deepest.outlineNumber(), number);
    EXPECT_EQ(deepest.wbsCode(), number);

    QList<std::shared_ptr<PLTask>> again;
    ASSERT_TRUE(PLOPMLParser(&project).parseData(exportOPMLFileWithOptions(project), again, &error));
    EXPECT_EQ(again.size(), PLMaximumOutlineLevel);

    // What an exchange document writes grows with the tasks: every task's numbers are bounded by the depth.
    const QByteArray exchange = exportXMLFileWithOptions(project);
    PLProject flat;
    for (int64_t i = 0; i < PLMaximumOutlineLevel; ++i)
        appendTask(flat, QStringLiteral("x"));
    rebuildProject(flat);
    EXPECT_LE(exchange.size(), 2 * exportXMLFileWithOptions(flat).size());
    const auto read = importMSPDI(exchange, &error);
    ASSERT_NE(read, nullptr) << error.localizedFailureReason().toStdString();
    EXPECT_EQ(read->tasks().last()->outlineLevel(), PLMaximumOutlineLevel);
    EXPECT_EQ(read->tasks().last()->outlineNumber(), number);

    // One level more is refused by every reader.
    QList<std::shared_ptr<PLTask>> refused;
    EXPECT_FALSE(PLOPMLParser(&project).parseData(outlineChain(PLMaximumOutlineLevel + 1), refused, &error));
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_EQ(error.localizedFailureReason(), tooDeepReason());
    appendTask(project, QStringLiteral("one more"), project.tasks().last().get());
    rebuildProject(project);
    error = PLError();
    EXPECT_EQ(importMSPDI(exportXMLFileWithOptions(project), &error), nullptr);
    EXPECT_EQ(error.localizedFailureReason(), tooDeepReason());
}

TEST(HostileOutlines, ImportedTasksGoNoDeeperThanAProjectMayBe)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = writtenFile(folder, QStringLiteral("deep.opml"), outlineChain(PLMaximumOutlineLevel));
    PLDocument opened;
    makePhaseAndDesign(opened);
    PLProject& project = *opened.project();

    // Below Phase the outline would be a level deeper than the file.
    PLError error;
    EXPECT_FALSE(loadTasksFromUrl(project, path, {}, 1, &error));
    EXPECT_EQ(error.localizedFailureReason(), tooDeepReason());
    EXPECT_EQ(rowNames(project), (QStringList { "Phase", "Design" }));
    EXPECT_FALSE(opened.undoManager()->canUndo());

    // At the top it fits.
    error = PLError();
    EXPECT_TRUE(loadTasksFromUrl(project, path, {}, 0, &error)) << error.localizedFailureReason().toStdString();
    EXPECT_EQ(project.numberOfTasks(), 3 + PLMaximumOutlineLevel);
}
