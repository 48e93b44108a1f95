#include "ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineDepth.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLTaskOutlineWalk.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

std::shared_ptr<PLLink> link(PLProject& project, const std::shared_ptr<PLTask>& from, const std::shared_ptr<PLTask>& to,
    PLLinkType type = PLLinkType::FinishToStart)
{
    auto result = PLLink::linkWithProject(&project, from.get(), to.get(), type);
    project.addLink(result, false, false);
    return result;
}

QList<PLTask*> predecessorsOf(const QList<std::shared_ptr<PLLink>>& links)
{
    QList<PLTask*> tasks;
    for (const auto& element : links)
        tasks.append(element->predecessor());
    return tasks;
}

/// Records the field edits a task receives instead of applying them.
class RecordingTask : public PLTask
{
public:
    bool setValue(const QVariant& value, const QString& forColumn, bool notify, bool registerUndo,
        PLCompletion completionHandler) override
    {
        edits.append({ forColumn, value });
        EXPECT_FALSE(notify);
        EXPECT_TRUE(registerUndo);
        EXPECT_FALSE(completionHandler);
        return true;
    }
    QList<std::pair<QString, QVariant>> edits;
};

} // namespace

TEST(TaskOutline, RelationWalksEndOnCyclesAndStayLinearOnLattices)
{
    PLProject project;
    project.setMultipleLinks(true);
    // Fifty levels of two tasks, every task linked to both tasks of the next level: 2^50 paths.
    QList<std::shared_ptr<PLTask>> lattice;
    for (int index = 0; index < 100; ++index)
        lattice.append(appendTask(project, QStringLiteral("L%1").arg(index)));
    for (int level = 0; level + 1 < 50; ++level) {
        for (int from = 0; from < 2; ++from) {
            for (int to = 0; to < 2; ++to)
                link(project, lattice[2 * level + from], lattice[2 * (level + 1) + to]);
        }
    }
    const auto& first = lattice.first();
    const auto& last = lattice.last();
    EXPECT_TRUE(first->isPredecessorOfTask(last.get()));
    EXPECT_FALSE(last->isPredecessorOfTask(first.get()));
    EXPECT_TRUE(last->isSuccessorOfTask(first.get()));
    EXPECT_FALSE(first->isSuccessorOfTask(last.get()));
    EXPECT_FALSE(lattice[1]->isPredecessorOfTask(lattice[0].get())) << "tasks of one level are not linked";
    // Manual tasks that a link edit may move are snapshotted once each.
    for (const auto& task : lattice)
        task->PLEntry::setTaskMode(PLTaskMode::Manual);
    EXPECT_EQ(first->undoObjectsForManualSuccessorTasks().size(), 99);

    // A cycle A -> B -> C -> A, as damaged files may hold it, and a task outside it.
    const auto a = appendTask(project, QStringLiteral("A"));
    const auto b = appendTask(project, QStringLiteral("B"));
    const auto c = appendTask(project, QStringLiteral("C"));
    const auto outside = appendTask(project, QStringLiteral("D"));
    link(project, a, b);
    link(project, b, c);
    link(project, c, a);
    link(project, outside, outside);
    EXPECT_TRUE(a->isPredecessorOfTask(c.get()));
    EXPECT_TRUE(a->isPredecessorOfTask(a.get()));
    EXPECT_FALSE(a->isPredecessorOfTask(outside.get()));
    EXPECT_FALSE(outside->isSuccessorOfTask(b.get()));
    EXPECT_EQ(a->undoObjectsForManualSuccessorTasks().size(), 3);
}

namespace {

// 0 project, 1 S [2 S1, 3 S2 [4 S21, 5 S22]], 6 X, 7 Y
class TaskStructure : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s = appendTask(project, QStringLiteral("S"));
        s1 = appendTask(project, QStringLiteral("S1"), s.get());
        s2 = appendTask(project, QStringLiteral("S2"), s.get());
        s21 = appendTask(project, QStringLiteral("S21"), s2.get());
        s22 = appendTask(project, QStringLiteral("S22"), s2.get());
        x = appendTask(project, QStringLiteral("X"));
        y = appendTask(project, QStringLiteral("Y"));
        rebuildProject(project);
        project.setMultipleLinks(true);
    }

    PLProject project;
    std::shared_ptr<PLTask> s, s1, s2, s21, s22, x, y;
};

} // namespace

TEST_F(TaskStructure, SummaryRelationsOfTheLinkRules)
{
    link(project, x, s2);
    link(project, s21, y);
    // X leads into S2, an ancestor of S21 and S22.
    EXPECT_TRUE(s21->summaryIsSuccessorOfTask(x.get()));
    EXPECT_FALSE(s1->summaryIsSuccessorOfTask(x.get()));
    EXPECT_FALSE(s21->summaryIsSuccessorOfTask(y.get())) << "Y has no successors";
    EXPECT_FALSE(s->summaryIsSuccessorOfTask(x.get())) << "S2 is a child of S, not an ancestor";
    // X (or an ancestor of it) is the predecessor of a link into an ancestor of S22.
    EXPECT_TRUE(s22->summaryIsSuccessorOfSummary(x.get()));
    EXPECT_FALSE(s22->summaryIsSuccessorOfSummary(nullptr));
    EXPECT_FALSE(project.projectTask()->summaryIsSuccessorOfSummary(x.get())) << "no summary task";
    link(project, s, x);
    EXPECT_FALSE(x->summaryIsSuccessorOfSummary(s21.get())) << "X's own predecessors are not its summary chain";
    const auto z = appendTask(project, QStringLiteral("Z"));
    const auto z1 = appendTask(project, QStringLiteral("Z1"), z.get());
    rebuildProject(project);
    link(project, s, z);
    EXPECT_TRUE(z1->summaryIsSuccessorOfSummary(s21.get())) << "S21's ancestor S links into Z1's summary Z";
    // Y's predecessor S21 is a child of S2.
    EXPECT_TRUE(y->anyPredecessorIsDirectChildOfSummary(s2.get()));
    EXPECT_FALSE(y->anyPredecessorIsDirectChildOfSummary(s.get()));

    EXPECT_TRUE(s21->haveSuccessors());
    EXPECT_TRUE(s22->haveSuccessors()) << "its ancestor S has a successor";
    EXPECT_FALSE(y->haveSuccessors());

    EXPECT_EQ(s21->summaryTaskWithLevel(1), s.get());
    EXPECT_EQ(s21->summaryTaskWithLevel(2), s2.get());
    EXPECT_EQ(s2->summaryTaskWithLevel(2), s2.get()) << "a summary task starts with itself";
    EXPECT_EQ(s21->summaryTaskWithLevel(0), project.projectTask().get());
    EXPECT_EQ(s21->summaryTaskWithLevel(3), nullptr);
}

TEST_F(TaskStructure, CalculationLinksExpandSummariesAndInheritFromAncestors)
{
    link(project, x, s);
    // S21's only predecessor sits outside S2: it inherits S2's and, since S2 has none from a sibling, S's.
    link(project, y, s21);
    EXPECT_EQ(predecessorsOf(s21->predecessorLinksForCalc()), (QList<PLTask*> { y.get(), x.get() }));
    // A predecessor among its siblings stops the inheritance.
    link(project, s21, s22);
    link(project, y, s22);
    EXPECT_EQ(predecessorsOf(s22->predecessorLinksForCalc()), (QList<PLTask*> { s21.get(), y.get() }));
    // The list stays as computed until the calculation flags are reset.
    link(project, x, s1);
    EXPECT_EQ(s1->predecessorLinksForCalc().size(), 2);
    EXPECT_EQ(predecessorsOf(s21->predecessorLinksForCalc()), (QList<PLTask*> { y.get(), x.get() }));

    // A link from a summary task is followed from its leaf children that hand their work out of it.
    const auto fromSummary = link(project, s, y);
    EXPECT_EQ(predecessorsOf(y->predecessorLinksForCalc()), (QList<PLTask*> { s1.get(), s22.get() }));
    EXPECT_TRUE(y->predecessorLinks().contains(fromSummary)) << "the stored list keeps the summary link";
    EXPECT_TRUE(y->predecessorLinksForCalcValid());

    // The successor side mirrors it.
    // The successor side mirrors it: X -> S reaches the leaves of S that take work from outside, X -> S1 stays.
    EXPECT_EQ(x->successorLinksForCalc().size(), 4);
}

TEST_F(TaskStructure, LinkListsAreSortedOutsideFileLoading)
{
    const auto fromY = link(project, y, s1);
    const auto fromX = link(project, x, s1);
    const auto fromS2 = link(project, s21, s1);
    EXPECT_EQ(s1->predecessorLinks(), (QList<std::shared_ptr<PLLink>> { fromS2, fromX, fromY }));
    EXPECT_EQ(s1->allLinks().size(), 3);
    s1->addPredecessorLink(fromX);
    EXPECT_EQ(s1->predecessorLinks().size(), 3) << "the same link is held once";

    project.setInFileLoad(true);
    const auto late = PLLink::linkWithProject(&project, s22.get(), s1.get(), PLLinkType::FinishToStart);
    s1->addPredecessorLink(late);
    EXPECT_EQ(s1->predecessorLinks().last(), late) << "file order while loading";
    project.setInFileLoad(false);
    s1->sortPredecessorLinks();
    EXPECT_EQ(s1->predecessorLinks().at(1), late);

    // A new predecessor drops a manual task's free-text dates.
    x->PLEntry::setTaskMode(PLTaskMode::Manual);
    x->setManualStartText(QStringLiteral("soon"));
    link(project, y, x);
    EXPECT_TRUE(x->manualStartText().isNull());
    x->removeAllLinks();
    EXPECT_TRUE(x->allLinks().isEmpty());
}

TEST_F(TaskStructure, RollupListClimbsToTheTop)
{
    s21->setDrawRollup(true);
    EXPECT_EQ(s2->rollupTasks(), (QList<std::shared_ptr<PLTask>> { s21 }));
    EXPECT_EQ(s->rollupTasks(), (QList<std::shared_ptr<PLTask>> { s21 }));
    s1->setDrawRollup(true);
    EXPECT_EQ(s->rollupTasks(), (QList<std::shared_ptr<PLTask>> { s1, s21 }));
    s21->setDrawRollup(false);
    EXPECT_EQ(s->rollupTasks(), (QList<std::shared_ptr<PLTask>> { s1 }));
    // A recurring summary keeps its occurrences to itself.
    s22->setDrawRollup(true);
    s2->setRecurringSummary(true);
    s->rollupTasksDidChange();
    EXPECT_EQ(s->rollupTasks(), (QList<std::shared_ptr<PLTask>> { s1 }));
}

// A summary's roll-up list holds the tasks below it that draw theirs on its bar, through the summaries between, in
// the order of the rows, however the outline was built: a reader adds a task to its summary before the task's own
// children, and Undo puts a task back in the middle of its siblings. The lists kept while adding and removing
// children once held summaries as if they drew themselves, kept the roll-ups of a summary taken out (and listed
// them twice when it came back), and the order in which children were added rather than the rows'.
TEST(TaskRollupList, FollowsTheOutlineHoweverItIsBuilt)
{
    struct Outline
    {
        PLProject project;
        QHash<QString, std::shared_ptr<PLTask>> tasks;

        std::shared_ptr<PLTask> add(const QString& name, const QString& parent, bool draws)
        {
            auto task = PLTask::taskWithProject(&project, name, project.startDate(), project.minutesPerDay());
            project.appendTask(task);
            task->setDrawRollup(draws);
            (parent.isEmpty() ? project.projectTask() : tasks.value(parent))->addChildTask(task);
            tasks.insert(name, task);
            return task;
        }
        QString rollups(const QString& name) const
        {
            QStringList names;
            const auto& task = name.isEmpty() ? project.projectTask() : tasks.value(name);
            for (const auto& rolled : task->rollupTasks())
                names.append(rolled->name());
            return names.join(u',');
        }
    };
    struct Case
    {
        const char* what;
        std::function<void(Outline&)> build;
        /// The summaries' lists, "summary: tasks" (the project summary task unnamed).
        std::vector<std::pair<const char*, const char*>> expected;
    };
    const Case cases[] = {
        { "a task drawn rolled up becomes a summary after it was adopted",
            [](Outline& o) {
                o.add(QStringLiteral("T"), {}, false);
                o.add(QStringLiteral("A"), QStringLiteral("T"), true);
                o.add(QStringLiteral("A1"), QStringLiteral("A"), false);
            },
            { { "", "" }, { "T", "" }, { "A", "" } } },
        { "a reader makes a task drawn rolled up a summary just before it adopts its first child",
            [](Outline& o) {
                o.add(QStringLiteral("T"), {}, false);
                o.add(QStringLiteral("A"), QStringLiteral("T"), true)->setSummary(true);
                o.add(QStringLiteral("A1"), QStringLiteral("A"), false);
            },
            { { "", "" }, { "T", "" }, { "A", "" } } },
        { "a summary whose child draws its roll-up is taken out and adopted again",
            [](Outline& o) {
                o.add(QStringLiteral("T"), {}, false);
                const auto a = o.add(QStringLiteral("A"), QStringLiteral("T"), false);
                o.add(QStringLiteral("A1"), QStringLiteral("A"), true);
                o.add(QStringLiteral("B"), QStringLiteral("T"), true);
                o.tasks.value(QStringLiteral("T"))->removeChildTask(a.get());
                a->setSummaryTask(nullptr);
                o.project.projectTask()->addChildTask(a);
                o.project.projectTask()->removeChildTask(a.get());
                a->setSummaryTask(nullptr);
            },
            { { "", "B" }, { "T", "B" }, { "A", "A1" } } },
        { "a child put back among its siblings",
            [](Outline& o) {
                const auto t = o.add(QStringLiteral("T"), {}, false);
                const auto b = o.add(QStringLiteral("B"), QStringLiteral("T"), true);
                o.add(QStringLiteral("C"), QStringLiteral("T"), true);
                o.project.setNeedsRebuild(true);
                o.project.recalcProject();
                t->removeChildTask(b.get());
                b->setSummaryTask(nullptr);
                t->addChildTask(b);
                t->sortChildTasks();
            },
            { { "", "B,C" }, { "T", "B,C" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outline outline;
        c.build(outline);
        for (const auto& [summary, rollups] : c.expected)
            EXPECT_EQ(outline.rollups(QLatin1String(summary)).toStdString(), rollups) << "summary " << summary;
    }
}

TEST_F(TaskStructure, OutlineNumbersAreRebuiltForTheWholeSubtree)
{
    s->removeChildTask(s1.get());
    s1->setSummaryTask(nullptr);
    s->rebuildOutlineNumbers();
    EXPECT_EQ(s2->outlineNumber(), QStringLiteral("1.1"));
    EXPECT_EQ(s22->outlineNumber(), QStringLiteral("1.1.2"));
    project.projectTask()->rebuildOutlineNumbers();
    EXPECT_EQ(x->outlineNumber(), QStringLiteral("2"));
}

TEST_F(TaskStructure, OutlineWalkVisitsEachTaskBelowOnceInOutlineOrder)
{
    const auto namesBelow = [](const PLTask& top, const PLTask* notInto) {
        QStringList names;
        walkOutlineBelow(top, [&](const std::shared_ptr<PLTask>& task) {
            names.append(task->name());
            return task.get() != notInto;
        });
        return names;
    };
    const QStringList all { QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S21"), QStringLiteral("S22") };
    EXPECT_EQ(namesBelow(*s, nullptr), all);
    EXPECT_EQ(namesBelow(*s, s2.get()), (QStringList { QStringLiteral("S1"), QStringLiteral("S2") }));
    // A damaged outline that loops back to the top ends there.
    s22->addChildTask(s);
    EXPECT_EQ(namesBelow(*s, nullptr), all);
    // The loop holds its tasks alive; undo it so the fixture's tasks are freed.
    s22->removeChildTask(s.get());
}

TEST_F(TaskStructure, CompleteThroughReachesEveryChild)
{
    PLProject other;
    const auto summary = appendTask(other, QStringLiteral("S"));
    auto nested = appendTask(other, QStringLiteral("N"), summary.get());
    auto leaf = std::make_shared<RecordingTask>();
    auto deep = std::make_shared<RecordingTask>();
    summary->addChildTask(leaf);
    nested->addChildTask(deep);
    const PLDateTime date = dateTimeFromYearMonthDay(2025, 3, 5) + 600;
    summary->setCompleteThrough(date);
    summary->updateCompleteThroughOfChildren();
    EXPECT_EQ(nested->completeThrough(), date) << "a summary child takes the date directly";
    ASSERT_EQ(leaf->edits.size(), 1);
    EXPECT_EQ(leaf->edits.first().first, QStringLiteral("PLTaskCompleteTrough"));
    EXPECT_EQ(leaf->edits.first().second.toDateTime(), nsDateFromDateTime(date));
    EXPECT_EQ(deep->edits.size(), 1);
}

TEST(TaskAssignments, ResourcesOfAnotherDocumentMatchByTypeAndName)
{
    PLProject project;
    PLProject other;
    const auto task = appendTask(project, QStringLiteral("T"));
    const auto resource = PLResource::resourceWithProject(&project);
    resource->setName(QStringLiteral("Crane"));
    project.insertResourceAtIndex(resource, 0);
    auto assignment = PLAssignment::assignmentWithProject(&project, task.get(), resource.get());
    task->addAssignment(assignment);
    task->addAssignment(assignment);
    EXPECT_EQ(task->assignments().size(), 1);

    const auto namesake = PLResource::resourceWithProject(&project);
    namesake->setName(QStringLiteral("Crane"));
    namesake->setUid(resource->uid() + 1);
    EXPECT_TRUE(task->hasAssignmentWithResource(resource.get()));
    EXPECT_FALSE(task->hasAssignmentWithResource(namesake.get())) << "in the same project the UID decides";

    const auto dragged = PLResource::resourceWithProject(&other);
    dragged->setName(QStringLiteral("Crane"));
    EXPECT_TRUE(task->hasAssignmentWithResource(dragged.get()));
    dragged->setType(PLResourceType::Material);
    EXPECT_FALSE(task->hasAssignmentWithResource(dragged.get()));
    dragged->setType(PLResourceType::Work);
    dragged->setName(QStringLiteral("crane"));
    EXPECT_FALSE(task->hasAssignmentWithResource(dragged.get()));

    EXPECT_FALSE(task->hasAssignmentCalendarError());
    assignment->setCalendarError(true);
    EXPECT_TRUE(task->hasAssignmentCalendarError());
    assignment->setOverAllocated(true);
    EXPECT_TRUE(task->overAllocated());
    task->setAssignments({});
    EXPECT_FALSE(task->overAllocated());
}

TEST(TaskOutlineEdit, RemovingEveryChildAtOnceEndsTheSummaryAndRenumbersOnce)
{
    // Undoing a paste takes many children out of one summary in one edit: the summary is a task again once
    // the last of them goes, and the siblings that stay are numbered as if they had never been apart.
    PLProject project;
    const auto summary = appendTask(project, QStringLiteral("S"));
    QList<std::shared_ptr<PLTask>> children;
    for (int index = 0; index < 4; ++index)
        children.append(appendTask(project, QStringLiteral("c%1").arg(index), summary.get()));
    const auto later = appendTask(project, QStringLiteral("T"));
    ASSERT_TRUE(summary->summary());
    ASSERT_EQ(children[3]->outlineNumber(), QStringLiteral("1.4"));
    {
        PLOutlineEdit edit(&project);
        edit.takeOut(*children[0]);
        edit.takeOut(*children[2]);
        // Taken out, the children keep their summary for the undo that puts them back.
        EXPECT_EQ(children[0]->summaryTask(), summary.get());
        EXPECT_TRUE(summary->summary());
    }
    EXPECT_EQ(summary->childTasks(), (QList<std::shared_ptr<PLTask>> { children[1], children[3] }));
    EXPECT_EQ(children[1]->outlineNumber(), QStringLiteral("1.1"));
    EXPECT_EQ(children[3]->outlineNumber(), QStringLiteral("1.2"));
    {
        PLOutlineEdit edit(&project);
        edit.takeOut(*children[1]);
        edit.takeOut(*children[3]);
    }
    EXPECT_FALSE(summary->summary());
    EXPECT_TRUE(summary->childTasks().isEmpty());
    EXPECT_EQ(later->outlineNumber(), QStringLiteral("2"));
    // Put back in task order, as the undo of a removal does.
    {
        PLOutlineEdit edit(&project, PLOutlineEdit::ChildOrder::TaskId);
        for (const auto& child : std::as_const(children))
            edit.moveUnder(*summary, child);
    }
    EXPECT_TRUE(summary->summary());
    EXPECT_EQ(summary->childTasks(), children);
    EXPECT_EQ(children[2]->outlineNumber(), QStringLiteral("1.3"));
    EXPECT_EQ(children[2]->outlineLevel(), 2);
}

TEST(TaskOutlineEdit, NoTaskBelowTheDeepestLevelIsNumbered)
{
    // The rule that keeps numbers from growing with the square of a hostile outline's depth holds for a
    // renumbering as for a move.
    PLProject project;
    PLTask* parent = project.projectTask().get();
    QList<std::shared_ptr<PLTask>> chain;
    for (int64_t level = 1; level <= PLMaximumOutlineLevel + 1; ++level) {
        chain.append(appendTask(project, QStringLiteral("t%1").arg(level), parent));
        parent = chain.last().get();
    }
    EXPECT_FALSE(chain[PLMaximumOutlineLevel - 1]->outlineNumber().isEmpty());
    EXPECT_TRUE(chain[PLMaximumOutlineLevel]->outlineNumber().isEmpty());
    project.projectTask()->rebuildOutlineNumbers();
    EXPECT_FALSE(chain[PLMaximumOutlineLevel - 1]->outlineNumber().isEmpty());
    EXPECT_TRUE(chain[PLMaximumOutlineLevel]->outlineNumber().isEmpty());
    EXPECT_FALSE(chain[0]->fitsInOutlineUnder(*chain[0]));
    EXPECT_TRUE(chain[1]->fitsInOutlineUnder(*project.projectTask()));
}

TEST(TaskStateCopies, TaskGainingAFieldIsNoticed)
{
    // Task state is copied by hand in a few places that must carry every field they are meant to: the place an
    // outline edit keeps (PLTaskOutlinePlace, outlinePlace and restoreOutlinePlace), the copy of updateValues
    // that undo snapshots and copies go through (PLTaskRecord.cpp), the trial calculation's PLTaskSavedState,
    // the values a summary keeps as a task (PLTaskValuesAsTask) and the tests' ModelSnapshot. A field added to
    // PLTask changes its size: look at each of them, then set the size here.
    EXPECT_EQ(sizeof(PLTask), 2336u) << "PLTask gained or lost a field: check the copies named in this test";
    EXPECT_EQ(sizeof(PLTaskOutlinePlace), 144u) << "PLTaskOutlinePlace changed: check outlinePlace()";
}

TEST(TaskStateCopies, EveryFieldOfATaskIsKnownToTheCopies)
{
    // The size above misses a field that fits where the compiler left room, or one that takes another's place.
    // Every field PLTask declares is named here: a new one fails this test until each copy named above was
    // looked at for it.
    QFile header(QStringLiteral(PLENKO_TEST_DATA_DIR "/../../src/model/tasks/PLTask.h"));
    if (!header.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the sources are not beside the tests";
    const QString text = QString::fromUtf8(header.readAll());
    const qsizetype begin = text.indexOf(QStringLiteral("class PLTask : public"));
    ASSERT_GE(begin, 0);
    const qsizetype end = text.indexOf(QStringLiteral("\n};"), begin);
    ASSERT_GT(end, begin);
    // A declaration of a data member: a type, the name, perhaps its first value; static ones are no state.
    static const QRegularExpression declaration(
        QStringLiteral(
            R"(^\s+(?!static\b)(?:mutable\s+)?[A-Za-z_][\w:<>, *&]*?[\s*&]+m_(\w+)\s*(?:=[^;]*|\{[^;]*\})?;)"),
        QRegularExpression::MultilineOption);
    QSet<QString> declared;
    for (auto match = declaration.globalMatch(QStringView(text).sliced(begin, end - begin)); match.hasNext();)
        declared.insert(match.next().captured(1));
    static const QStringList known { "name", "contact", "outlineNumber", "wbsCode", "wbsLevelString", "linkData",
        "tags", "createDate", "isNull", "nextTask", "priorTask", "lastTask", "predecessorLinksForCalcValid",
        "successorLinksForCalcValid", "calcedChildCount", "summaryTask", "hammockTaskStart", "hammockTaskFinish",
        "predecessorLinks", "successorLinks", "predecessorLinksForCalc", "successorLinksForCalc", "childTasks",
        "numberedChildCount", "highestChildWbsLevel", "outlineEditMark", "outlineEditPlace", "visibleChildTasks",
        "hammockChildTasksStart", "hammockChildTasksFinish", "rollupTasks", "assignments", "outlineLevel", "wbsLevel",
        "priority", "loadedId", "summaryTaskUID", "preDeleteIndexForUndo", "callCount", "childrenCalculated", "visited",
        "earliestDatesValid", "latestDatesValid", "allChildEarliestDatesValid", "allChildLatestDatesValid",
        "summaryLateConstraintOk", "summaryEarlyConstraintOk", "ignoreSummaryConstraint", "isSALAPBroken",
        "calcCalendarError", "needsTaskValuesCalculation", "calendar", "calcCalendar", "calendarIndex", "calendarUID",
        "ignoreResourceCalendar", "timephasedData", "taskSections", "baseSections", "curBaseline",
        "lastUsageDetailAddDate", "type", "status", "manualStartText", "manualFinishText", "manualDurationText",
        "start", "finish", "actualStart", "actualFinish", "oldStart", "oldFinish", "manualStart", "manualFinish",
        "scheduledStart", "scheduledFinish", "workAssignmentsFinish", "levelingDelay", "splitDuration", "duration",
        "actualDuration", "manualDuration", "scheduledDuration", "oldDuration", "oldActualDuration",
        "oldDurationFormat", "durationFormat", "levelingDelayFormat", "completeThrough", "resume", "resumeValid",
        "earlyStart", "earlyFinish", "lateStart", "lateFinish", "realEarlyStart", "realEarlyFinish", "realLateStart",
        "realLateFinish", "startSlack", "finishSlack", "totalSlack", "freeSlack", "constraintType", "constraintDate",
        "deadline", "summaryEarlyConstraintDate", "summaryLateConstraintDate", "updateManualDates",
        "hadMppTimephasedWork", "work", "actualWork", "summaryWork", "oldWork", "oldActualWork", "overtimeWork",
        "actualOvertimeWork", "summaryDuration", "summaryActualDuration", "assignmentsUnits", "assignmentsWork",
        "assignmentsActualWork", "assignmentsOvertimeWork", "assignmentsActualOvertimeWork", "assignmentsCost",
        "assignmentsActualCost", "assignmentsOvertimeCost", "assignmentsActualOvertimeCost", "assignmentStart",
        "assignmentFinish", "assignmentCompleteThrough", "assignmentActualDuration", "cost", "actualCost",
        "overtimeCost", "actualOvertimeCost", "fixedCost", "fixedCostAccrual", "costBudget", "workBudget",
        "workAssignmentsCount", "inactive", "effortDriven", "overAllocated", "milestone", "summary", "critical",
        "isExpanded", "isSplitTask", "isVisible", "recurringSummary", "recurring", "recurringTaskData",
        "oldPercentComplete", "percentComplete", "percentWorkComplete", "physicalPercentComplete", "hideBar",
        "drawRollup", "isSubProject", "isExternal", "kanbanColumn", "currentKanbanColumn", "editedValues", "isUndo",
        "undoWasNull", "savedState", "valuesAsTask", "ownAssignmentsFitted" };
    const QSet<QString> knownSet(known.cbegin(), known.cend());
    for (const QString& name : declared)
        EXPECT_TRUE(knownSet.contains(name))
            << "PLTask gained m_" << name.toStdString()
            << ": check the copies named in TaskGainingAFieldIsNoticed, then name it here";
    for (const QString& name : knownSet)
        EXPECT_TRUE(declared.contains(name)) << "PLTask lost m_" << name.toStdString() << ": take it out here";
}
