// The deepest outline a project may hold: native files nested deeper are refused with a message that says so,
// and no outline command nests a task deeper, so that every project the program holds opens again.

#include "NativeFileTestSupport.h"
#include "ProjectTestSupport.h"
#include "model/tasks/PLOutlineDepth.h"
#include "platform/PLUndoManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

/// A chain of `depth` tasks below `parent` (the project summary task when null), each the only subtask of
/// the one before, named or (as a fuzz finding was) blank rows; built row by row, past any bound. Answers
/// the deepest task.
PLTask* appendChain(PLProject& project, int64_t depth, bool named, PLTask* parent = nullptr)
{
    PLTask* above = parent ? parent : project.projectTask().get();
    for (int64_t level = 1; level <= depth; ++level) {
        auto task = named ? PLTask::taskWithProject(
                        &project, QStringLiteral("L%1").arg(level), project.startDate(), project.minutesPerDay())
                          : PLTask::taskWithProject(&project);
        project.appendTask(task);
        above->addChildTask(task);
        above = task.get();
    }
    return above;
}

} // namespace

TEST(OutlineDepthBound, NativeFilesDeeperThanAProjectMayBeAreRefusedWithTheReason)
{
    struct Case
    {
        int64_t depth;
        bool named;
        bool opens;
    };
    const QList<Case> cases {
        { PLMaximumOutlineLevel, true, true },
        { PLMaximumOutlineLevel + 1, true, false },
        // Blank rows have no numbers, but their outline is as deep: a fuzz finding of 50,000 such rows took
        // 26 s to open, walking up from every row to the top.
        { PLMaximumOutlineLevel, false, true },
        { 2000, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << (c.named ? " named" : " blank"));
        PLProject source;
        appendChain(source, c.depth, c.named);
        rebuildProject(source);
        PLError error;
        const auto opened = openNativeFile(source.exportPLPFileAsTemplate(false), &error);
        if (c.opens) {
            ASSERT_NE(opened, nullptr) << error.localizedFailureReason().toStdString();
            ASSERT_EQ(opened->numberOfTasks(), c.depth + 1);
            EXPECT_EQ(opened->tasks().last()->outlineLevel(), c.depth);
            if (c.named) {
                EXPECT_EQ(opened->tasks().last()->outlineNumber(),
                    QStringList(qsizetype(c.depth), QStringLiteral("1")).join(u'.'));
            }
            continue;
        }
        EXPECT_EQ(opened, nullptr);
        EXPECT_EQ(error.code(), PLFileRefusedErrorCode);
        EXPECT_EQ(error.localizedFailureReason(), outlineTooDeepError().localizedFailureReason());
        EXPECT_TRUE(error.localizedFailureReason().contains(QStringLiteral("256")))
            << error.localizedFailureReason().toStdString();
    }
}

namespace {

// 0 project, a chain L1 … L255, under L255 the tasks Deep and Deeper (level 256), then Top [Child] at level 1;
// rows in that order.
struct OutlineAtTheBound
{
    OutlineAtTheBound()
    {
        PLTask* bottom = appendChain(project, PLMaximumOutlineLevel - 1, true);
        deep = appendTask(project, QStringLiteral("Deep"), bottom);
        deeper = appendTask(project, QStringLiteral("Deeper"), bottom);
        top = appendTask(project, QStringLiteral("Top"));
        child = appendTask(project, QStringLiteral("Child"), top.get());
        rebuildProject(project);
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    uint64_t rowOf(const PLTask& task) const { return project.rowForTask(&task); }
    QStringList outline() const
    {
        QStringList lines;
        for (const auto& task : project.tasks())
            lines.append(QStringLiteral("%1:%2").arg(task->name()).arg(task->outlineLevel()));
        return lines;
    }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> deep, deeper, top, child;
};

} // namespace

TEST(OutlineDepthBound, NoCommandNestsATaskDeeperThanAProjectMayBe)
{
    struct Case
    {
        const char* name;
        std::function<void(OutlineAtTheBound&)> command;
    };
    const QList<Case> cases {
        { "indent a task of the deepest level",
            [](OutlineAtTheBound& t) { t.project.indentTasksAtRows(PLIndexSet(t.rowOf(*t.deeper))); } },
        { "move a summary under the deepest level",
            [](OutlineAtTheBound& t) {
                EXPECT_FALSE(t.project.moveTasksAtRowsToRow(PLIndexSet(t.rowOf(*t.top)), t.rowOf(*t.deeper)));
            } },
        { "paste a summary among the deepest tasks",
            [](OutlineAtTheBound& t) {
                EXPECT_FALSE(t.project.copiesFitAtRow({ t.top, t.child }, t.rowOf(*t.deeper)));
                t.project.copyTasks({ t.top, t.child }, t.rowOf(*t.deeper));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutlineAtTheBound t;
        const QStringList before = t.outline();
        c.command(t);
        EXPECT_EQ(t.outline(), before);
        EXPECT_FALSE(t.undo()->canUndo());
    }

    // Within the bound the same commands work: a task of no children fits under the deepest ones.
    OutlineAtTheBound t;
    EXPECT_TRUE(t.project.copiesFitAtRow({ t.top }, t.rowOf(*t.deeper)));
    EXPECT_TRUE(t.project.moveTasksAtRowsToRow(PLIndexSet(t.rowOf(*t.child)), t.rowOf(*t.deeper)));
    EXPECT_EQ(t.child->outlineLevel(), PLMaximumOutlineLevel);
}
