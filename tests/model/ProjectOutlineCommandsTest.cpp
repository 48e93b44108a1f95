/*
 * Runs the outline commands (indent, outdent, collapse, expand) on sets of rows and checks the
 * resulting tree, links and undo steps. A fixture builds a small outline and empties the undo
 * stack, so whatever is on the stack afterwards comes from the command under test. Tests that
 * check undo take a snapshot first and hand it to a helper that undoes, redoes and compares the
 * settled project at each stage. Further tests build their own documents to check levels in a very
 * deep outline and the values a task shows again once it is no longer a summary.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "model/tasks/PLLink.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/TestSchedulingMessages.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// 0 project, 1 P [2 P1, 3 P2, 4 P3], 5 Q; rows P P1 P2 P3 Q = 0..4.
class ProjectOutlineCommands : public ::testing::Test
{
public:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        p = appendTask(project, QStringLiteral("P"));
        p1 = appendTask(project, QStringLiteral("P1"), p.get());
        p2 = appendTask(project, QStringLiteral("P2"), p.get());
        p3 = appendTask(project, QStringLiteral("P3"), p.get());
        q = appendTask(project, QStringLiteral("Q"));
        // The list includes the project task, so it becomes automatic as well. The qualified call
        // runs the PLEntry version of the setter, whatever PLTask declares under the same name.
        for (const auto& task : project.tasks())
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        rebuildProject(project);
        ASSERT_EQ(rowNames(project), QStringList({ "P", "P1", "P2", "P3", "Q" }));
        // Without this, steps left by the setup could make canUndo() true in tests that expect a
        // command to register nothing.
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    // Settles the project before the snapshot, so a calculation still pending does not show up as
    // a difference. Calling it can therefore change the project.
    QVariantMap state()
    {
        settleProject(project);
        return snapshotOfProjectWithoutEditScratch(project);
    }
    /// Each task as name:level under its parent, in list order.
    QStringList outline() const
    {
        QStringList lines;
        for (const auto& task : project.tasks()) {
            // Leaving out the project task makes entry n of the result the task at list index n +
            // 1. With everything expanded, that is also row n.
            if (task == project.projectTask())
                continue;
            // A top-level task has the project task as its summary and prints nothing after the
            // "<": P gives "P:1<", its child P1 gives "P1:2<P". A blank row prints "-" for its
            // name.
            lines.append(QStringLiteral("%1:%2<%3")
                             .arg(task->isNull() ? QStringLiteral("-") : task->name())
                             .arg(task->outlineLevel())
                             .arg(task->summaryTask() && task->summaryTask() != project.projectTask().get()
                                     ? task->summaryTask()->name()
                                     : QString()));
        }
        return lines;
    }
    // Expects the command to be the latest undo step and a single undo to take all of it back. It
    // ends after the redo, so the command is in force again on return; a test that needs the
    // earlier outline must undo once more. A failed ASSERT here leaves only this helper, not the
    // calling test.
    void expectUndoAndRedo(const QVariantMap& before, const char* actionKey)
    {
        const QVariantMap after = state();
        ASSERT_TRUE(undo()->canUndo());
        EXPECT_EQ(undo()->undoActionName(),
            PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QLatin1String(actionKey)));
        undo()->undo();
        EXPECT_TRUE(before == state()) << describeSnapshotDifference(before, state()).toStdString();
        undo()->redo();
        EXPECT_TRUE(after == state()) << describeSnapshotDifference(after, state()).toStdString();
    }
    // Adds the blank row at the end of the task list and as a child of the parent. The two orders
    // agree only if the parent's subtree is the last one in the list.
    std::shared_ptr<PLTask> blankAfter(PLTask& parent)
    {
        auto blank = PLTask::taskWithProject(&project);
        project.appendTask(blank);
        parent.addChildTask(blank);
        return blank;
    }

    // Members are built in this order and destroyed in reverse. The messages object therefore
    // exists before the document and outlives it, and the document is ready when the project
    // reference below is bound to it.
    TestSchedulingMessages messages;
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> p, p1, p2, p3, q;
};

} // namespace

TEST_F(ProjectOutlineCommands, CollapsingASummaryWithItsChildSummaryCollapsesTheOuterOne)
{
    // P2 goes under P1, which gives a summary inside a summary: P [P1 [P2], P3].
    ASSERT_TRUE(project.indentTasksAtRowsChanged(PLIndexSet { 2 }));
    ASSERT_TRUE(p1->summary());
    undo()->removeAllActions();
    const QVariantMap before = state();
    project.collapseTasksAtRows(PLIndexSet { 0, 1 });
    EXPECT_FALSE(p->isExpanded());
    // Only the outermost selected summary is closed. P1 keeps its own expanded state, although its
    // row is hidden along with P's other children.
    EXPECT_TRUE(p1->isExpanded());
    EXPECT_EQ(rowNames(project), QStringList({ "P", "Q" }));
    expectUndoAndRedo(before, "PLUndoActionTaskCollapse");
    undo()->undo();
    project.expandTasksAtRows(PLIndexSet { 0 });
    EXPECT_TRUE(undo()->canUndo() == false || undo()->undoActionName() != QString());
    // Rows that hold no summary change nothing.
    undo()->removeAllActions();
    // Row 4 is Q, which has no children, and row 30 lies past the end of the list.
    project.collapseTasksAtRows(PLIndexSet { 4, 30 });
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ProjectOutlineCommands, AllSummariesCollapseAndExpandAtOnce)
{
    const QVariantMap before = state();
    project.collapseAllTasks();
    EXPECT_FALSE(p->isExpanded());
    EXPECT_EQ(rowNames(project), QStringList({ "P", "Q" }));
    expectUndoAndRedo(before, "PLUndoActionTaskCollapse");
    // The helper ended with a redo, so the project is collapsed here and this snapshot is the
    // starting point for the expand step.
    const QVariantMap collapsed = state();
    project.expandAllTasks();
    EXPECT_EQ(rowNames(project).size(), 5);
    expectUndoAndRedo(collapsed, "PLUndoActionTaskExpand");
    // Everything expanded: nothing to do, nothing registered.
    undo()->removeAllActions();
    project.expandAllTasks();
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ProjectOutlineCommands, IndentingMakesTheEarlierSiblingTheParent)
{
    // The first child has no earlier sibling.
    EXPECT_FALSE(project.indentTasksAtRowsChanged(PLIndexSet { 1 }));
    EXPECT_FALSE(undo()->canUndo());
    const QVariantMap before = state();
    project.indentTasksAtRows(PLIndexSet { 2 });
    EXPECT_EQ(outline(), QStringList({ "P:1<", "P1:2<P", "P2:3<P1", "P3:2<P", "Q:1<" }));
    EXPECT_TRUE(p1->summary());
    // The new summary has to be open, or the row just indented would vanish from view.
    EXPECT_TRUE(p1->isExpanded());
    expectUndoAndRedo(before, "PLUndoActionTaskIndent");

    // Rows at different levels all go under the same new parent.
    undo()->undo();
    // P3 is at level 2 and Q at level 1. The parent is the earlier sibling of the first selected
    // row, P2, so both end at level 3 and Q moves down two levels at once.
    project.indentTasksAtRows(PLIndexSet { 3, 4 });
    EXPECT_EQ(outline(), QStringList({ "P:1<", "P1:2<P", "P2:2<P", "P3:3<P2", "Q:3<P2" }));
}

TEST_F(ProjectOutlineCommands, IndentingASummaryMovesItsSubtreeALevelDown)
{
    // Makes P1 a summary, so P's subtree is three levels deep before Q joins it. Those levels must
    // stay as they are when Q arrives at level 2.
    project.indentTasksAtRows(PLIndexSet { 2 });
    undo()->removeAllActions();
    const QVariantMap before = state();
    // Q under P: P's subtree stays, Q is its last child.
    project.indentTasksAtRows(PLIndexSet { 4 });
    EXPECT_EQ(outline(), QStringList({ "P:1<", "P1:2<P", "P2:3<P1", "P3:2<P", "Q:2<P" }));
    expectUndoAndRedo(before, "PLUndoActionTaskIndent");
}

TEST_F(ProjectOutlineCommands, BlankRowsBeforeTheSelectionGoAlong)
{
    // 0 project, P [...], blank, Q: indenting Q takes the blank row under P too.
    auto blank = PLTask::taskWithProject(&project);
    // List index 5 is where Q stands, so the blank takes row 4 and Q moves to row 5.
    project.insertTaskAtIndex(blank, 5);
    project.projectTask()->addChildTask(blank);
    // The blank joined the project's children after Q, but stands before it in the task list.
    // Sorting brings the children into list order before the rebuild.
    project.projectTask()->sortChildTasks();
    rebuildProject(project);
    ASSERT_EQ(outline(), QStringList({ "P:1<", "P1:2<P", "P2:2<P", "P3:2<P", "-:1<", "Q:1<" }));
    undo()->removeAllActions();
    const QVariantMap before = state();
    project.indentTasksAtRows(PLIndexSet { 5 });
    // The blank row is passed over as a parent, and P, the sibling before it, takes Q. Left at
    // level 1, the blank would stand in the middle of P's subtree.
    EXPECT_EQ(outline(), QStringList({ "P:1<", "P1:2<P", "P2:2<P", "P3:2<P", "-:2<P", "Q:2<P" }));
    expectUndoAndRedo(before, "PLUndoActionTaskIndent");
}

TEST_F(ProjectOutlineCommands, OutdentingTakesTheLaterSiblingsUntilASelectedOne)
{
    EXPECT_FALSE(project.outdentTasksAtRowsChanged(PLIndexSet {}));
    // Rows 0 and 4 are P and Q, already at the top level. Each of the two refused calls beeps
    // once.
    EXPECT_FALSE(project.outdentTasksAtRowsChanged(PLIndexSet { 0, 4 }));
    EXPECT_EQ(messages.beeps, 2);
    const QVariantMap before = state();
    project.outdentTasksAtRows(PLIndexSet { 1 });
    // P2 and P3 keep level 2 and their place in the list. With P1 now at level 1 above them, they
    // become its children, and P is left with none.
    EXPECT_EQ(outline(), QStringList({ "P:1<", "P1:1<", "P2:2<P1", "P3:2<P1", "Q:1<" }));
    EXPECT_FALSE(p->summary());
    expectUndoAndRedo(before, "PLUndoActionTaskOutdent");
    undo()->undo();

    // P2 and P3 selected: P2 does not take P3, which moves up itself.
    project.outdentTasksAtRows(PLIndexSet { 2, 3 });
    EXPECT_EQ(outline(), QStringList({ "P:1<", "P1:2<P", "P2:1<", "P3:1<", "Q:1<" }));
}

TEST_F(ProjectOutlineCommands, OutdentingTheLastRealChildTakesTheBlankRowsAlong)
{
    // R [R1, blank] after Q: R1 moves up and the blank row with it; R keeps no children.
    const auto r = appendTask(project, QStringLiteral("R"));
    const auto r1 = appendTask(project, QStringLiteral("R1"), r.get());
    blankAfter(*r);
    rebuildProject(project);
    undo()->removeAllActions();
    const QVariantMap before = state();
    // Rows are now P, P1, P2, P3, Q, R, R1, blank = 0..7, so row 6 is R1. The blank is a later
    // sibling of R1 but must not become its child, which would turn R1 into a summary.
    project.outdentTasksAtRows(PLIndexSet { 6 });
    EXPECT_EQ(outline().mid(5), QStringList({ "R:1<", "R1:1<", "-:1<" }));
    EXPECT_FALSE(r->summary());
    expectUndoAndRedo(before, "PLUndoActionTaskOutdent");
}

TEST_F(ProjectOutlineCommands, AnOutdentedMilestoneThatTakesChildrenStaysAMilestone)
{
    p1->setMilestone(true);
    settleProject(project);
    undo()->removeAllActions();
    const QVariantMap before = state();
    // P1 takes P2 and P3 as children here, so it becomes a summary while its milestone flag is
    // set.
    project.outdentTasksAtRows(PLIndexSet { 1 });
    EXPECT_TRUE(p1->summary());
    EXPECT_TRUE(p1->milestone());
    expectUndoAndRedo(before, "PLUndoActionTaskOutdent");
}

TEST_F(ProjectOutlineCommands, ALinkTheNewLevelForbidsIsRemovedAndComesBackWithUndo)
{
    // P1 > P2; indenting P2 under P1 would link a summary to its own child.
    project.addLink(PLLink::linkWithProject(&project, p1.get(), p2.get(), PLLinkType::FinishToStart), false, false);
    // This link touches neither P1 nor P2 and has to survive the indent, which shows that only the
    // forbidden link is removed.
    project.addLink(PLLink::linkWithProject(&project, p3.get(), q.get(), PLLinkType::FinishToStart), false, false);
    settleProject(project);
    undo()->removeAllActions();
    const QVariantMap before = state();
    project.indentTasksAtRows(PLIndexSet { 2 });
    ASSERT_EQ(project.links().size(), 1);
    EXPECT_EQ(project.links()[0]->predecessor(), p3.get());
    // The link must leave both of its tasks as well as the project's list.
    EXPECT_TRUE(p1->successorLinks().isEmpty());
    EXPECT_TRUE(p2->predecessorLinks().isEmpty());
    expectUndoAndRedo(before, "PLUndoActionTaskIndent");
    undo()->undo();
    ASSERT_EQ(project.links().size(), 2);
    // Undo also restores the order of the list: the link from P1 is first again, ahead of the one
    // from P3.
    EXPECT_EQ(project.links()[0]->predecessor(), p1.get());
    EXPECT_EQ(p2->predecessorLinks().size(), 1);
}

TEST(ProjectOutlineLevels, ChildLevelsFollowTheirParentIterativelyHoweverDeep)
{
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> top = appendTask(project, QStringLiteral("0"));
    // The loop keeps only raw pointers, so it relies on the project holding every appended task.
    PLTask* parent = top.get();
    for (int depth = 1; depth < 5000; ++depth)
        parent = appendTask(project, QString::number(depth), parent).get();
    top->setOutlineLevel(6);
    // The last task is 4999 levels below the top one: 6 + 4999 = 5005, written here as the first
    // child's level 7 plus 4998 more.
    EXPECT_EQ(project.tasks().last()->outlineLevel(), 7 + 4998);
}

namespace {

/// What the sheet shows of a task's own schedule, work and progress.
struct OwnValues
{
    PLTaskMode mode;
    // Duration and work are both in minutes, so two working days are 960. Percent complete reads
    // back as 0 to 100, while the column takes a fraction such as 0.25.
    PLDuration duration;
    double work;
    double actualWork;
    int64_t percentComplete;
    bool started;

    // Compares member by member, the two doubles exactly, with no tolerance.
    bool operator==(const OwnValues&) const = default;
};

// GoogleTest finds this by its argument's namespace and uses it in failure messages. Without it, a
// mismatch would be printed as raw bytes.
void PrintTo(const OwnValues& v, std::ostream* out)
{
    *out << "mode " << int(v.mode) << ", " << v.duration << " min, work " << v.work << " (actual " << v.actualWork
         << "), " << v.percentComplete << " %" << (v.started ? ", started" : "");
}

OwnValues ownValues(const PLTask& task)
{
    // The values are matched to the fields by position. A change in the order of the fields must
    // be repeated here and in the two constants of the test below.
    return { task.taskMode(), task.duration(), task.work(), task.actualWork(), task.percentComplete(),
        !isNoDate(task.actualStart()) };
}

} // namespace

// "Write report" takes "Completed Task" (100 % of 16 h by one resource) as its child and gives it back.
TEST(SummaryOwnValues, AFormerSummaryTakesBackWhatItHeldAsATaskOrNone)
{
    struct OwnCase
    {
        const char* label;
        // Runs on the settled project, before the expected values are read and before the task
        // gets its child.
        std::function<void(PLProject&, PLTask& writeReport)> make;
        /// Read from a file, a summary holds nothing but its children's sums: it takes back none.
        bool summaryFromFile;
    };
    const auto type = [](PLTask& task, const QString& column, const QVariant& value) {
        ASSERT_TRUE(task.setValue(value, column, true, true, {})) << column.toStdString();
    };
    // The lambdas hold the typing helper by reference, which works because it is declared before
    // this list and outlives it.
    const QList<OwnCase> cases = {
        { "a new task", [](PLProject&, PLTask&) {}, false },
        { "a manual task of three days, a quarter done",
            [&type](PLProject&, PLTask& task) {
                task.PLEntry::setTaskMode(PLTaskMode::Manual);
                type(task, QStringLiteral("PLTaskDuration"), QStringLiteral("3d"));
                type(task, QStringLiteral("PLTaskPercentComplete"), 0.25);
            },
            false },
        { "an automatic task of two days with 6 h of work",
            [&type](PLProject& project, PLTask& task) {
                type(task, QStringLiteral("PLTaskDuration"), QStringLiteral("2d"));
                appendResource(project, QStringLiteral("Ann"), PLResourceType::Work);
                project.assignResourcesToTasks(
                    { QStringLiteral("Ann[50%]") }, { std::static_pointer_cast<PLTask>(task.shared_from_this()) });
                // Two days at 50 % come to 8 h. Typing 6 h after the assignment gives the task a
                // work value of its own, not one that follows from that duration and the units.
                type(task, QStringLiteral("PLTaskWork"), QStringLiteral("6h"));
            },
            false },
        { "a summary read from a file", [](PLProject&, PLTask&) {}, true },
    };
    for (const OwnCase& c : cases) {
        SCOPED_TRACE(c.label);
        TestSchedulingMessages messages;
        PLDocument document;
        PLProject& project = *document.project();
        project.setStartDate(at(0, 8));
        project.setNewTaskMode(PLTaskMode::Automatic);
        const auto writeReport = appendTask(project, QStringLiteral("Write report"));
        const auto completed = appendTask(project, QStringLiteral("Completed Task"));
        for (const auto& task : { writeReport, completed })
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        rebuildProject(project);
        c.make(project, *writeReport);
        settleProject(project);
        // What a task without values of its own falls back to: automatic, one working day long, no
        // work, no progress, not started.
        const OwnValues none { PLTaskMode::Automatic, project.minutesPerDay(), 0, 0, 0, false };
        // Has to be read now, while the task is still a plain one. Once it has a child, the same
        // getters return summary values.
        const OwnValues expected = c.summaryFromFile ? none : ownValues(*writeReport);
        appendResource(project, QStringLiteral("Ben"), PLResourceType::Work);
        project.assignResourcesToTasks({ QStringLiteral("Ben") }, { completed });
        type(*completed, QStringLiteral("PLTaskDuration"), QStringLiteral("2d"));
        type(*completed, QStringLiteral("PLTaskPercentComplete"), 1.0);
        settleProject(project);
        // Two days of 480 minutes for one full-time resource: 960 minutes of duration and of work,
        // all of it done at 100 %.
        const OwnValues done { PLTaskMode::Automatic, 960, 960, 960, 100, true };
        ASSERT_EQ(ownValues(*completed), done);
        // The same row serves the indent and the outdent, since neither changes the order of the
        // list and the new summary stays open.
        const uint64_t completedRow = project.rowForTask(completed.get());
        PLIndexSet row;
        row.add(completedRow);
        if (c.summaryFromFile) {
            // The flag covers only the moment the child is added, so the task becomes a summary as
            // it would during loading, with no values of its own to take back. It is off again
            // before the rebuild and the outdent.
            project.setInFileLoad(true);
            writeReport->addChildTask(completed);
            project.setInFileLoad(false);
            rebuildProject(project);
        } else {
            project.indentTasksAtRows(row);
        }
        settleProject(project);
        ASSERT_TRUE(writeReport->summary());
        EXPECT_EQ(writeReport->percentComplete(), 100);
        // Only the child counts: in the case with 6 h (360 minutes) of own work, the summary still
        // shows 960.
        EXPECT_EQ(writeReport->work(), 960);

        // Leaves the outdent as the only step, so the undo below returns to the summary and not to
        // an earlier state.
        document.undoManager()->removeAllActions();
        project.outdentTasksAtRows(row);
        settleProject(project);
        ASSERT_FALSE(writeReport->summary());
        EXPECT_EQ(ownValues(*writeReport), expected);
        EXPECT_EQ(ownValues(*completed), done);

        // Undo makes it the summary again, redo the task it was.
        document.undoManager()->undo();
        settleProject(project);
        EXPECT_TRUE(writeReport->summary());
        EXPECT_EQ(writeReport->percentComplete(), 100);
        document.undoManager()->redo();
        settleProject(project);
        EXPECT_EQ(ownValues(*writeReport), expected);
    }
}

// A started task keeps the late finish of its last calculation before it started. Made the summary of its
// successor for a moment (an indent, which takes their link away, an outdent and the link put back) it once came
// back with the late finish it had rolled up from that child, and with another slack.
TEST(SummaryOwnValues, AStartedTaskMadeASummaryForAMomentKeepsItsLateFinish)
{
    TestSchedulingMessages messages;
    PLDocument document;
    PLProject& project = *document.project();
    project.setStartDate(at(0, 8));
    project.setNewTaskMode(PLTaskMode::Automatic);
    const auto started = appendTask(project, QStringLiteral("Started"));
    const auto successor = appendTask(project, QStringLiteral("Successor"));
    const auto longest = appendTask(project, QStringLiteral("Longest"));
    for (const auto& task : project.tasks())
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
    rebuildProject(project);
    const auto type = [](PLTask& task, const QString& column, const QVariant& value) {
        ASSERT_TRUE(task.setValue(value, column, true, true, {})) << column.toStdString();
    };
    type(*started, QStringLiteral("PLTaskDuration"), QStringLiteral("2d"));
    // Five days from Monday set the project's finish to Friday 17:00, which leaves the two linked
    // tasks slack to compare later.
    type(*longest, QStringLiteral("PLTaskDuration"), QStringLiteral("5d"));
    project.linkTask(started.get(), successor.get(), PLLinkType::FinishToStart);
    // This calculation must come before the progress is typed. It gives the task its late finish
    // while it has not started, and that is the value it keeps.
    settleProject(project);
    type(*started, QStringLiteral("PLTaskPercentComplete"), 0.5);
    settleProject(project);
    ASSERT_FALSE(isNoDate(started->actualStart()));
    // The successor may end with the project on Friday: the started task by Thursday.
    const PLDateTime lateFinish = started->lateFinish();
    const PLDuration slack = started->totalSlack();
    ASSERT_EQ(lateFinish, at(3, 17));

    // The copied list shares ownership of the link, so the object survives its removal by the
    // indent and the same one can be put back.
    const QList<std::shared_ptr<PLLink>> links = project.links();
    PLIndexSet row;
    row.add(project.rowForTask(successor.get()));
    project.indentTasksAtRows(row);
    // Settling while the task is a summary lets it roll up its child's late finish, the value that
    // must be gone after the outdent.
    settleProject(project);
    ASSERT_TRUE(started->summary());
    ASSERT_TRUE(project.links().isEmpty());
    project.outdentTasksAtRows(row);
    // The indent emptied the list of links, so index 0 is the only place the link can go.
    project.insertLink(links.first(), 0, false, false);
    settleProject(project);
    ASSERT_FALSE(started->summary());
    EXPECT_EQ(started->lateFinish(), lateFinish);
    EXPECT_EQ(started->realLateFinish(), lateFinish);
    EXPECT_EQ(started->totalSlack(), slack);
}
