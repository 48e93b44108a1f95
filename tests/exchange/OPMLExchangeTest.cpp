/*
 * Writes outlines of tasks as OPML, reads them back and checks names, nesting, expansion state and
 * refused documents. The parser hands its tasks back in a list, and a test that wants them in a
 * project copies them there afterwards. Rows of a project start with the project task at index 0,
 * while the list read from a document starts with its first outline, so the same task sits one
 * index higher once copied. The export is also checked against literal text and a Python XML
 * parser, so that a mistake shared by our writer and reader would still show.
 */
#include "ICalTestSupport.h"
#include "exchange/PLOPMLParser.h"
#include "exchange/PLProjectOPML.h"
#include "model/ProjectTestSupport.h"
#include "model/tasks/PLOutlineDepth.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The outcome of one parse: whether it succeeded, the error it filled in, and the tasks in
// document order.
struct ReadOutline
{
    bool read = false;
    PLError error;
    QList<std::shared_ptr<PLTask>> tasks;
};

// Parses into a separate list and leaves it to the caller to copy the tasks into the project.
ReadOutline readOPML(PLProject& project, const QByteArray& data)
{
    ReadOutline result;
    PLOPMLParser parser(&project);
    result.read = parser.parseData(data, result.tasks, &result.error);
    return result;
}

/// "level name" of each task.
QStringList outlineLines(const QList<std::shared_ptr<PLTask>>& tasks)
{
    // Top-level tasks have level 1, and a task without a name leaves the space after its level: "1
    // ".
    QStringList lines;
    for (const auto& task : tasks)
        lines.append(QStringLiteral("%1 %2").arg(task->outlineLevel()).arg(task->name()));
    return lines;
}

/// A project: Phase (summary: Design, Build (summary: Frame)), Release, ampersand task.
void fillOutline(PLProject& project)
{
    // The tests rely on this order of rows: Phase is at index 1, Design 2, Build 3, Frame 4,
    // Release 5 and the last task 6.
    auto phase = appendTask(project, QStringLiteral("Phase"));
    appendTask(project, QStringLiteral("Design"), phase.get());
    auto build = appendTask(project, QStringLiteral("Build"), phase.get());
    appendTask(project, QStringLiteral("Frame"), build.get());
    appendTask(project, QStringLiteral("Release"));
    // The name holds the characters that an XML attribute needs escaped, so both directions of the
    // escaping are exercised.
    appendTask(project, QStringLiteral("R&D <fast> \"x\""));
    rebuildProject(project);
}

} // namespace

TEST(OPMLExport, EmptyProjectWritesAnEmptyBody)
{
    // The title comes from the name of the project task, which is itself not written as an
    // outline. The whole text is compared, including the CRLF line ends and the lack of one after
    // the last tag.
    PLProject project;
    project.projectTask()->setName(QStringLiteral("Plan & more"));
    EXPECT_EQ(QString::fromUtf8(exportOPMLFileWithOptions(project)),
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<opml version=\"1.0\">\r\n  <head>\r\n"
            "    <title>Plan &amp; more</title>\r\n    <expansionState/>\r\n  </head>\r\n  <body/>\r\n</opml>"));
}

TEST(OPMLExport, WritesTheNestedOutlineAndTheExpandedSummaries)
{
    PLProject project;
    fillOutline(project);
    const auto& tasks = project.tasks();
    ASSERT_TRUE(tasks[1]->summary());
    ASSERT_TRUE(tasks[3]->summary());
    // Expansion numbers count the outlines from zero without the project task: Phase at row 1 is 0
    // and Build at row 3 is 2. With Build collapsed only 0 is left; expanding it again gives 0,2.
    project.collapseTasks({ tasks[3] });
    const QString text = QString::fromUtf8(exportOPMLFileWithOptions(project));
    EXPECT_TRUE(text.contains(QStringLiteral("    <expansionState>0</expansionState>\r\n"))) << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("  <body>\r\n    <outline text=\"Phase\">\r\n      <outline text=\"Design\"/>\r\n"
                                     "      <outline text=\"Build\">\r\n        <outline text=\"Frame\"/>\r\n"
                                     "      </outline>\r\n    </outline>\r\n    <outline text=\"Release\"/>\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<outline text=\"R&amp;D &lt;fast&gt; &quot;x&quot;\"/>")));
    project.expandTasks({ tasks[3] });
    EXPECT_TRUE(QString::fromUtf8(exportOPMLFileWithOptions(project))
                    .contains(QStringLiteral("<expansionState>0,2</expansionState>")));
}

TEST(OPMLImport, OutlineElementsBecomeNestedTasks)
{
    PLProject project;
    // Covers an element name in capitals, an attribute besides the text, and an outline with no
    // attributes, which still takes a row.
    const auto read = readOPML(project,
        "<?xml version=\"1.0\"?><opml version=\"1.0\"><head><title>x</title></head><body>"
        "<outline text=\"One\"><OUTLINE text=\"One.a\"/><outline text=\"One.b\" _note=\"n\"/></outline>"
        "<outline text=\"Two\"/><outline/></body></opml>");
    ASSERT_TRUE(read.read);
    EXPECT_EQ(outlineLines(read.tasks), (QStringList { "1 One", "2 One.a", "2 One.b", "1 Two", "1 " }));
    EXPECT_EQ(read.tasks[1]->summaryTask(), read.tasks[0].get());
    EXPECT_EQ(read.tasks[2]->summaryTask(), read.tasks[0].get());
    EXPECT_FALSE(read.tasks[3]->isNull());
    // The outline without a text becomes a blank row, which isNull() tells from a named task.
    EXPECT_TRUE(read.tasks[4]->isNull());

    // The copies land under their parents' copies.
    project.copyTasks(read.tasks, uint64_t(project.visibleTasks().size()));
    rebuildProject(project);
    const auto& tasks = project.tasks();
    // Five tasks were read, and the project task makes six.
    ASSERT_EQ(tasks.size(), 6);
    EXPECT_EQ(tasks[2]->summaryTask(), tasks[1].get());
    EXPECT_EQ(tasks[3]->summaryTask(), tasks[1].get());
    EXPECT_EQ(tasks[4]->outlineLevel(), 1);
}

TEST(OPMLImport, MalformedDocumentsImportNothing)
{
    PLProject project;
    // The second outline is still open when the body closes on the fifth line, which is the line
    // the error must name. Task A was complete by then, yet the list has to stay empty.
    const auto read = readOPML(project, "<opml>\n<body>\n<outline text=\"A\"/>\n<outline text=\"B\">\n</body></opml>");
    EXPECT_FALSE(read.read);
    EXPECT_TRUE(read.tasks.isEmpty());
    EXPECT_EQ(read.error.code(), 2);
    EXPECT_TRUE(read.error.localizedFailureReason().contains(QStringLiteral("line 5")))
        << read.error.localizedFailureReason().toStdString();
    // A body without outlines is a successful read of no tasks, not an error.
    const auto empty = readOPML(project, "<opml><body/></opml>");
    EXPECT_TRUE(empty.read);
    EXPECT_TRUE(empty.tasks.isEmpty());
}

TEST(OPMLExchange, OurExportReadsBackAndAnIndependentParserSeesTheNesting)
{
    PLProject project;
    fillOutline(project);
    const QByteArray document = exportOPMLFileWithOptions(project);
    // Reading into a second project keeps the source's tasks out of the result.
    PLProject target;
    const auto read = readOPML(target, document);
    ASSERT_TRUE(read.read);
    EXPECT_EQ(outlineLines(read.tasks),
        (QStringList { "1 Phase", "2 Design", "2 Build", "3 Frame", "1 Release", "1 R&D <fast> \"x\"" }));

    // Looked up only after our own round trip has been checked, so that part runs even where
    // Python is missing and the rest is skipped.
    const QString python = pythonWithModule(QStringLiteral("xml.etree.ElementTree"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is missing";
    QProcess process;
    // findall() takes direct children only, so the depth printed is the real nesting. It starts at
    // 1 to give the same lines as outlineLines().
    process.start(python,
        { QStringLiteral("-c"),
            QStringLiteral("import sys, xml.etree.ElementTree as T\n"
                           "def walk(e, d):\n"
                           "    for c in e.findall('outline'):\n"
                           "        print(d, c.get('text'))\n"
                           "        walk(c, d + 1)\n"
                           "walk(T.fromstring(sys.stdin.buffer.read()).find('body'), 1)\n") });
    process.write(document);
    // The script reads its input to the end, so it would keep waiting if the channel stayed open.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
        (QStringList { "1 Phase", "2 Design", "2 Build", "3 Frame", "1 Release", "1 R&D <fast> \"x\"" }));
}

// An outline as deep as a project may be: inserting it walks no task's subtree and parent chain, and the
// writer stops indenting after a few dozen levels (the fuzz finding of 5,200 levels once wrote 54 MB), so the
// export stays within a small multiple of the document, and the outline comes back whole.
TEST(OPMLExchange, TheDeepestOutlineGoesAndComesBackWhole)
{
    // One outline per level, each inside the one before, at 28 bytes a level for both tags.
    const QByteArray source = "<opml><body>" + QByteArray("<outline text=\"x\">").repeated(PLMaximumOutlineLevel)
        + QByteArray("</outline>").repeated(PLMaximumOutlineLevel) + "</body></opml>";
    PLProject project;
    const auto read = readOPML(project, source);
    ASSERT_TRUE(read.read);
    ASSERT_EQ(read.tasks.size(), PLMaximumOutlineLevel);
    project.copyTasks(read.tasks, uint64_t(project.visibleTasks().size()));
    const auto& tasks = project.tasks();
    ASSERT_EQ(tasks.size(), PLMaximumOutlineLevel + 1);
    // With a single task on each level, the row index equals the outline level, and each task's
    // summary is the row just above it. This must hold right after the copy, before any rebuild.
    for (qsizetype i = 1; i < tasks.size(); ++i) {
        ASSERT_EQ(tasks[i]->outlineLevel(), i);
        ASSERT_EQ(tasks[i]->summaryTask(), tasks[i - 1].get());
    }

    const QByteArray exported = exportOPMLFileWithOptions(project);
    EXPECT_LE(exported.size(), 20 * source.size());
    qsizetype widest = 0;
    // Only outline lines are measured, because the line of the expansion state may list a number
    // for every expanded summary.
    for (const QByteArray& line : exported.split('\n')) {
        if (line.contains("outline"))
            widest = std::max(widest, line.size());
    }
    // At two more spaces a level, an opening tag on level 40 would take 82 spaces, 18 characters
    // and the carriage return, 101 in all. The limit therefore fails if the indentation goes on
    // growing.
    EXPECT_LE(widest, 100);
    PLProject again;
    const auto reread = readOPML(again, exported);
    ASSERT_TRUE(reread.read);
    // The greatest level allowed is itself still accepted, on the first read and on this one.
    ASSERT_EQ(reread.tasks.size(), PLMaximumOutlineLevel);
    EXPECT_EQ(reread.tasks.last()->outlineLevel(), PLMaximumOutlineLevel);
}

// A document that declares an entity is refused as a whole, with a reason that names entities,
// instead of being read with the references expanded. Here four references to 4,000 characters
// would have made a name of 16,000.
TEST(OPMLImport, DocumentsDeclaringEntitiesAreRefused)
{
    PLProject project;
    const QByteArray document = "<?xml version=\"1.0\"?><!DOCTYPE opml [<!ENTITY big \"" + QByteArray(4000, 'x')
        + "\">]><opml><body><outline text=\"&big;&big;&big;&big;\"/></body></opml>";
    const auto read = readOPML(project, document);
    EXPECT_FALSE(read.read);
    EXPECT_TRUE(read.tasks.isEmpty());
    EXPECT_TRUE(read.error.localizedFailureReason().contains(QStringLiteral("entities")))
        << read.error.localizedFailureReason().toStdString();
}
