// Indent and outdent on the large outlines of the fuzz findings: each outline the command makes, checked against
// what it must be, and its undo and redo, checked against the whole project before and after.

#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "exchange/PLOPMLParser.h"
#include "platform/PLError.h"
#include "platform/PLUndoManager.h"
#include "support/FuzzFindings.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

/// The tasks of the OPML finding as the project's only tasks, nothing to undo.
void importFinding(PLDocument& document, const char* name)
{
    PLProject& project = *document.project();
    QList<std::shared_ptr<PLTask>> tasks;
    PLError error;
    ASSERT_TRUE(PLOPMLParser(&project).parseData(fuzzFinding(QLatin1String(name)), tasks, &error))
        << error.localizedFailureReason().toStdString();
    project.copyTasks(tasks, 0);
    rebuildProject(project);
    document.undoManager()->removeAllActions();
}

QVariantMap settledState(PLProject& project)
{
    settleProject(project);
    return snapshotOfProjectWithoutEditScratch(project);
}

/// What every outline must be, or the first way in which it is not: each task one level below its summary task
/// and listed among its children, the children in list order, outline numbers and WBS codes (no two alike) as
/// the outline gives them, summaries exactly the tasks with children, and the rows in list order.
QString faultOfOutline(const PLProject& project)
{
    QHash<const PLTask*, qsizetype> positions;
    for (qsizetype index = 0; index < project.tasks().size(); ++index)
        positions.insert(project.tasks()[index].get(), index);
    const auto inListOrder
        = [&positions](const auto& a, const auto& b) { return positions.value(a.get()) < positions.value(b.get()); };
    QSet<QString> codes;
    for (qsizetype index = 1; index < project.tasks().size(); ++index) {
        const PLTask& task = *project.tasks()[index];
        const QString where = QStringLiteral("task %1: ").arg(index);
        const PLTask* parent = task.summaryTask();
        if (!parent)
            return where + QStringLiteral("no summary task");
        const qsizetype place = parent->childTasks().indexOf(project.tasks()[index]);
        if (place < 0)
            return where + QStringLiteral("not among its summary task's children");
        if (task.outlineLevel() != parent->outlineLevel() + 1)
            return where
                + QStringLiteral("level %1 below one of %2").arg(task.outlineLevel()).arg(parent->outlineLevel());
        const QString number = (parent->isProjectTask() ? QString() : parent->outlineNumber() + QLatin1Char('.'))
            + QString::number(place + 1);
        if (task.outlineNumber() != number)
            return where + QStringLiteral("number %1, not %2").arg(task.outlineNumber(), number);
        if (task.wbsCode().isEmpty() || codes.contains(task.wbsCode()))
            return where + QStringLiteral("WBS code \"%1\" empty or repeated").arg(task.wbsCode());
        codes.insert(task.wbsCode());
        const auto& children = task.childTasks();
        if (!std::is_sorted(children.begin(), children.end(), inListOrder))
            return where + QStringLiteral("children out of list order");
        if (task.summary() == children.isEmpty())
            return where + QStringLiteral("summary %1 with %2 children").arg(task.summary()).arg(children.size());
    }
    QList<std::shared_ptr<PLTask>> listed = project.tasks();
    listed.removeFirst();
    if (project.visibleTasks() != listed)
        return QStringLiteral("rows out of list order");
    return QString();
}

} // namespace

namespace {

/// A finding, the first row of the selection that is outdented, and where each task must be afterwards.
struct OutdentFinding
{
    const char* name;
    const char* finding;
    uint64_t firstRow;
    std::function<int64_t(int64_t)> levelAfter;
    /// Which tasks are summaries afterwards, by name and level before.
    std::function<bool(const QString&, int64_t)> summaryAfter;
};

class LargeOutlineCommands : public testing::TestWithParam<OutdentFinding>
{
};

} // namespace

// A summary with 5,100 children, the children outdented; a chain of 255 summaries with 4,880 leaves at its foot,
// and 255 levels of 19 leaves and a summary, each all selected and outdented. Where each task goes follows from
// its level before: the summary's children come up beside it; in the chain every second summary (with what
// follows it) goes up under the one two above it; in the levels every second level goes up, taking the next.
TEST_P(LargeOutlineCommands, TheOutdentFindingMakesItsOutlineAndUndoAndRedoGoBetweenWholeProjects)
{
    const OutdentFinding& c = GetParam();
    PLDocument document;
    PLProject& project = *document.project();
    importFinding(document, c.finding);
    ASSERT_GT(project.numberOfTasks(), 5000);
    ASSERT_EQ(project.visibleTasks().first(), project.tasks()[1]) << "the project summary row is hidden";
    ASSERT_EQ(faultOfOutline(project).toStdString(), "");
    QList<int64_t> levelsBefore;
    for (const auto& task : project.tasks())
        levelsBefore.append(task->outlineLevel());
    const QVariantMap before = settledState(project);

    PLIndexSet rows;
    rows.addRange(c.firstRow, uint64_t(project.visibleTasks().size()) - c.firstRow);
    project.outdentTasksAtRows(rows);
    for (qsizetype index = 1; index < project.tasks().size(); ++index) {
        const PLTask& task = *project.tasks()[index];
        ASSERT_EQ(task.outlineLevel(), c.levelAfter(levelsBefore[index])) << index;
        ASSERT_EQ(task.summary(), c.summaryAfter(task.name(), levelsBefore[index])) << index;
    }
    EXPECT_EQ(faultOfOutline(project).toStdString(), "");
    const QVariantMap after = settledState(project);

    PLUndoManager* undo = document.undoManager();
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    const QVariantMap undone = settledState(project);
    EXPECT_TRUE(undone == before) << describeSnapshotDifference(before, undone).left(2000).toStdString();
    undo->redo();
    const QVariantMap redone = settledState(project);
    EXPECT_TRUE(redone == after) << describeSnapshotDifference(after, redone).left(2000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Findings, LargeOutlineCommands,
    testing::Values(OutdentFinding { "OneSummaryWithManyChildren",
                        "opml/opml-1-summary-5100-children-97kB-outdent-children-0.9-2.1s.opml.gz", 1,
                        [](int64_t) { return 1; }, [](const QString&, int64_t) { return false; } },
        OutdentFinding { "DeepChain", "opml/opml-255-chain-4880-leaves-99kB-outdent-all-5s.opml.gz", 0,
            [](int64_t level) { return level / 2 + 1; },
            [](const QString& name, int64_t level) { return name == QLatin1String("c") && level % 2 == 1; } },
        OutdentFinding { "DeepLevelsWithSiblings", "opml/opml-255-levels-19-siblings-99kB-outdent-all-1.5s.opml.gz", 0,
            [](int64_t level) { return (level + 1) / 2; },
            [](const QString& name, int64_t level) {
                return name == QLatin1String("c") && level % 2 == 0 && level < 255;
            } }),
    [](const testing::TestParamInfo<OutdentFinding>& info) { return std::string(info.param.name); });
