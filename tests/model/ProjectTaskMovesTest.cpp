/*
 * Checks moving tasks by row and copying them, within a project and from another document. Moves
 * take a set of rows and a target row; copies take tasks, usually with their subtrees, and a
 * target row. The tests read the result as an outline of names with their summaries, then run Undo
 * and Redo against snapshots of the project. The copy tests also check what has to come along or
 * be replaced: links, calendars, resources and assignments.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/tasks/PLLink.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestSchedulingMessages.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <gtest/gtest.h>

namespace {

// 0 project, 1 A [2 A1, 3 A2], 4 B, 5 C [6 C1] with C collapsed; links A1 > A2 and A2 > B.
// Rows: A, A1, A2, B, C.
class ProjectTaskMoves : public ::testing::Test
{
public:
    // The links and the collapsed C are in place before the rebuild, and the undo stack is emptied
    // last, so the tests start from a rebuilt project with nothing to undo.
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        a = appendTask(project, QStringLiteral("A"));
        a1 = appendTask(project, QStringLiteral("A1"), a.get());
        a2 = appendTask(project, QStringLiteral("A2"), a.get());
        b = appendTask(project, QStringLiteral("B"));
        c = appendTask(project, QStringLiteral("C"));
        c1 = appendTask(project, QStringLiteral("C1"), c.get());
        for (const auto& task : project.tasks()) {
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
            task->setIsNull(false);
        }
        link(a1, a2);
        link(a2, b);
        c->setIsExpanded(false);
        rebuildProject(project);
        undo()->removeAllActions();
    }

    std::shared_ptr<PLLink> link(const std::shared_ptr<PLTask>& from, const std::shared_ptr<PLTask>& to)
    {
        auto link = PLLink::linkWithProject(&project, from.get(), to.get(), PLLinkType::FinishToStart);
        project.addLink(link, false, false);
        return link;
    }
    PLUndoManager* undo() { return document.undoManager(); }
    // Settles the project before taking the snapshot, so both sides of a comparison are taken at
    // the same stage. Calling it therefore acts on the project and does more than read it.
    QVariantMap state()
    {
        settleProject(project);
        return snapshotOfProjectWithoutEditScratch(project);
    }
    // Writes each task as its name, a slash and the name of its summary. A1 gives "A1/A", a task
    // at the top level gives "A/", and a task without any summary would give "A/-", so a lost
    // summary is not mistaken for the project. The project task at index 0 is left out.
    static QStringList outline(const PLProject& project)
    {
        QStringList names;
        for (const auto& task : project.tasks().mid(1)) {
            const PLTask* summary = task->summaryTask();
            names.append(QStringLiteral("%1/%2").arg(task->name(),
                !summary                       ? QStringLiteral("-")
                    : summary->isProjectTask() ? QString()
                                               : summary->name()));
        }
        return names;
    }
    QStringList outline() const { return outline(project); }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> a, a1, a2, b, c, c1;
};

#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

} // namespace

TEST_F(ProjectTaskMoves, ThePlaceOfARow)
{
    // The project task needs a name of its own here, because the cases tell the parents apart by
    // name.
    project.projectTask()->setName(QStringLiteral("P"));
    ASSERT_EQ(rowNames(project), QStringList({ "A", "A1", "A2", "B", "C" }));
    struct Case
    {
        uint64_t row;
        const char* parent;
        int64_t index;
    };
    for (const Case& test : {
             Case { 0, "P", 1 }, // before A
             Case { 1, "A", 2 }, // before A1: the summary above takes it
             Case { 2, "A", 3 },
             Case { 3, "A", 4 }, // before B, under the summary of A2 above
             Case { 4, "P", 5 }, // before C
             Case { 5, "P", 7 }, // below collapsed C: after its hidden child, as its sibling
             Case { 50, "P", 7 },
         }) {
        SCOPED_TRACE(test.row);
        const PLProject::TaskDropPlace place = project.taskDropPlace(test.row);
        ASSERT_NE(place.parent, nullptr);
        EXPECT_EQ(place.parent->name(), QString::fromLatin1(test.parent));
        EXPECT_EQ(place.index, test.index);
    }
    // With C expanded the end is after C1 under C.
    c->setIsExpanded(true);
    // The view now has six rows, so row 6 is the end. The row above it is C1, whose summary C
    // takes the task.
    project.applyTaskFilter();
    EXPECT_EQ(project.taskDropPlace(6).parent, c.get());
    EXPECT_EQ(project.taskDropPlace(6).index, 7);
}

TEST_F(ProjectTaskMoves, RefusedMovesChangeNothing)
{
    const QVariantMap before = state();
    // Five rows allow the targets 0 to 5, which is why 6 is refused. Rows 3 and 4 would both leave
    // B where it is.
    EXPECT_FALSE(project.moveTasksAtRowsToRow(PLIndexSet {}, 2));
    EXPECT_FALSE(project.moveTasksAtRowsToRow(PLIndexSet { 3 }, 3)); // its own row
    EXPECT_FALSE(project.moveTasksAtRowsToRow(PLIndexSet { 3 }, 4)); // the row below it
    EXPECT_FALSE(project.moveTasksAtRowsToRow(PLIndexSet { 3 }, 6)); // past the rows
    EXPECT_FALSE(project.moveTasksAtRowsToRow(PLIndexSet { 0 }, 2)); // A into its own subtree
    // One task that cannot go there stops the whole move: B stays in place together with A.
    EXPECT_FALSE(project.moveTasksAtRowsToRow(PLIndexSet { 3, 0 }, 2));
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_SAME_STATE(before, state());
}

TEST_F(ProjectTaskMoves, ASummaryMovesWithItsSubtreeAndComesBackOnUndo)
{
    const QVariantMap before = state();
    // A1 in row 1 is selected as well as its summary A. It already travels in A's subtree and must
    // not be moved a second time or lose its summary.
    ASSERT_TRUE(project.moveTasksAtRowsToRow(PLIndexSet { 0, 1 }, 5));
    EXPECT_EQ(outline(), QStringList({ "B/", "C/", "C1/C", "A/", "A1/A", "A2/A" }));
    // The task IDs are renumbered by the move itself, with A at 4 and A2 at 6.
    for (int64_t index = 0; index < project.numberOfTasks(); ++index)
        EXPECT_EQ(int64_t(project.taskAtIndex(index)->taskId()), index);
    EXPECT_EQ(a1->outlineLevel(), 2);
    EXPECT_EQ(project.links().size(), 2);
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionMoveTasks")));
    const QVariantMap after = state();

    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
    // The second undo shows that Redo has left a step that can be taken back in full again.
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
}

TEST_F(ProjectTaskMoves, TheLinkToTheNewSummaryGoesAndComesBack)
{
    const auto d = appendTask(project, QStringLiteral("D"));
    d->setIsNull(false);
    // Makes D a predecessor of A, the task that is about to become its summary.
    link(d, a);
    rebuildProject(project);
    undo()->removeAllActions();
    const QVariantMap before = state();
    // D dropped on A2's row lands under A, its own successor.
    ASSERT_TRUE(project.moveTasksAtRowsToRow(PLIndexSet { 5 }, 2));
    EXPECT_EQ(outline(), QStringList({ "A/", "A1/A", "D/A", "A2/A", "B/", "C/", "C1/C" }));
    // Of the three links the one from D to A is gone, and it has to be off the lists of both its
    // ends. Redo must remove it again, not just move D.
    EXPECT_EQ(project.links().size(), 2);
    EXPECT_TRUE(a->predecessorLinks().isEmpty());
    EXPECT_TRUE(d->successorLinks().isEmpty());
    const QVariantMap after = state();

    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    EXPECT_EQ(a->predecessorLinks().size(), 1);
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
    EXPECT_TRUE(a->predecessorLinks().isEmpty());
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
}

TEST_F(ProjectTaskMoves, ADropBelowACollapsedSummaryLandsAfterItsHiddenChildren)
{
    // Row 5 lies directly below C in the view, but C1 is hidden between them. B has to go behind
    // C1, or it would split C from its child.
    ASSERT_TRUE(project.moveTasksAtRowsToRow(PLIndexSet { 3 }, 5));
    EXPECT_EQ(outline(), QStringList({ "A/", "A1/A", "A2/A", "C/", "C1/C", "B/" }));
    EXPECT_EQ(b->outlineLevel(), 1);
}

TEST_F(ProjectTaskMoves, CopiesWithinTheProjectKeepTheOutlineAndTheLinksAmongThem)
{
    const QVariantMap before = state();
    NotificationRecorder recorder(PLNumberOfTasksDidChange, &document);
    // tasksForDraggedTasks() turns A into A, A1 and A2 in list order. Row 5 is the end of the
    // view, so the copies take indexes 7 to 9.
    project.copyTasks(project.tasksForDraggedTasks({ a }), 5);
    EXPECT_EQ(outline(), QStringList({ "A/", "A1/A", "A2/A", "B/", "C/", "C1/C", "A/", "A1/A", "A2/A" }));
    const auto copy = project.taskAtIndex(7);
    const auto copyA1 = project.taskAtIndex(8);
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->summaryTask(), project.projectTask().get());
    EXPECT_EQ(copyA1->summaryTask(), copy.get());
    // The copies need identities of their own, or a look-up by UID or GUID could no longer tell
    // them from the originals.
    EXPECT_NE(copy->uid(), a->uid());
    EXPECT_NE(copy->guid(), a->guid());
    // A1 > A2 is copied, A2 > B is not.
    EXPECT_EQ(project.links().size(), 3);
    // The copied link must join the two copies; a link leading back to the original A2 would tie
    // the copy to the old tasks.
    ASSERT_EQ(copyA1->successorLinks().size(), 1);
    const auto copiedLink = copyA1->successorLinks().first();
    EXPECT_EQ(copiedLink->successor(), project.taskAtIndex(9).get());
    EXPECT_NE(copiedLink->guid(), a1->successorLinks().first()->guid());
    EXPECT_TRUE(project.taskAtIndex(9)->successorLinks().isEmpty());
    EXPECT_EQ(recorder.count(), 1);
    const QVariantMap after = state();

    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_SAME_STATE(after, state());

    // Nothing to copy, or a copy above a shown project summary, does nothing.
    project.currentConfig()->setShowsProjectSummary(true);
    project.applyTaskFilter();
    undo()->removeAllActions();
    project.copyTasks({}, 1);
    // With the project summary shown, row 0 lies above it, where no task can go.
    project.copyTasks({ b }, 0);
    EXPECT_FALSE(undo()->canUndo());
}

// Tasks copied from another document.
class ProjectTaskCopiesBetweenDocuments : public ProjectTaskMoves
{
public:
    // Adds a calendar to the given project. The UID is drawn from that project before the calendar
    // is added. With mondayOff two calendars can have the same name but different working time,
    // which is the difference the matching has to notice.
    std::shared_ptr<PLCalendar> calendar(PLProject& owner, const QString& name, bool mondayOff)
    {
        auto calendar = PLCalendar::createWithProject(&owner, name);
        calendar->setUID(owner.newCalendarUID());
        if (mondayOff) {
            calendar->weekDays()[1]->setIsWorkingDay(false);
            calendar->updateSummaries();
        }
        owner.addCalendar(calendar);
        return calendar;
    }

    PLDocument otherDocument;
    PLProject& other = *otherDocument.project();
};

TEST_F(ProjectTaskCopiesBetweenDocuments, CalendarsAreMatchedByNameAndWorkingTime)
{
    const auto ours = calendar(project, QStringLiteral("Shop"), false);
    calendar(project, QStringLiteral("Yard"), false);
    // Takes the name that a copy of Yard would get first, so the copy has to count on to Yard 3.
    calendar(project, QStringLiteral("Yard 2"), false);
    const auto same = appendTask(other, QStringLiteral("Same"));
    same->setCalendar(calendar(other, QStringLiteral("Shop"), false));
    const auto differs = appendTask(other, QStringLiteral("Differs"));
    differs->setCalendar(calendar(other, QStringLiteral("Yard"), true));
    const auto plain = appendTask(other, QStringLiteral("Plain"));
    for (const auto& task : other.tasks())
        task->setIsNull(false);
    rebuildProject(other);
    // The calendars, tasks and the rebuild belong to the setup; from here on the stack records
    // only the copying.
    undo()->removeAllActions();
    const qsizetype calendarCount = project.calendars().size();
    const QVariantMap before = state();

    project.copyTasks({ same, differs, plain }, 5);
    const auto copies = project.tasks().mid(7);
    ASSERT_EQ(copies.size(), 3);
    // Shop has the same name and working time in both documents, so the copy uses the calendar
    // already here and no second one is added.
    EXPECT_EQ(copies[0]->calendarObject(), ours);
    ASSERT_EQ(project.calendars().size(), calendarCount + 1);
    // Their Yard has Monday off and ours has not. Using ours would change the task's working days,
    // so theirs is added under a free name.
    EXPECT_EQ(copies[1]->calendarObject(), project.calendars().last());
    EXPECT_EQ(project.calendars().last()->name(), QStringLiteral("Yard 3"));
    EXPECT_EQ(copies[2]->calendarObject(), nullptr);
    for (const auto& copy : copies) {
        EXPECT_EQ(copy->project(), &project);
        EXPECT_EQ(copy->summaryTask(), project.projectTask().get());
    }
    // The project task and the three originals are still there: the tasks were copied, not moved.
    EXPECT_EQ(other.numberOfTasks(), 4);

    undo()->undo();
    EXPECT_SAME_STATE(before, state());
}

TEST_F(ProjectTaskCopiesBetweenDocuments, AssignmentsPointAtTheAnsweredResources)
{
    TestSchedulingMessages sheet;
    // Only Anna exists in both documents. Zed is known to the other one alone and has to be
    // brought along.
    const auto anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
    project.applyResourceFilter();
    const auto theirAnna = appendResource(other, QStringLiteral("Anna"), PLResourceType::Work);
    const auto zed = appendResource(other, QStringLiteral("Zed"), PLResourceType::Work);
    const auto first = appendTask(other, QStringLiteral("First"));
    const auto second = appendTask(other, QStringLiteral("Second"));
    for (const auto& task : other.tasks())
        task->setIsNull(false);
    other.addAssignment(PLAssignment::assignmentWithProject(&other, first.get(), theirAnna.get(), 1.0));
    other.addAssignment(PLAssignment::assignmentWithProject(&other, second.get(), theirAnna.get(), 1.0));
    other.addAssignment(PLAssignment::assignmentWithProject(&other, second.get(), zed.get(), 1.0));
    // The identifier names an entry outside the model. A copy that kept it would lay claim to the
    // same entry as its original.
    other.assignments().first()->setICalIdentifier(QStringLiteral("event-1"));
    rebuildProject(other);
    undo()->removeAllActions();
    const QVariantMap before = state();

    project.copyTasks({ first, second }, 5);
    // Three assignments to two resources lead to one message, not one for each.
    ASSERT_EQ(sheet.messages.size(), 1);
    EXPECT_EQ(sheet.messages.first().kind, PLSchedulingMessageKind::ExternalResource);
    const auto copyOfFirst = project.taskAtIndex(7);
    const auto copyOfSecond = project.taskAtIndex(8);
    ASSERT_EQ(copyOfFirst->assignments().size(), 1);
    ASSERT_EQ(copyOfSecond->assignments().size(), 2);
    // Both copied assignments to Anna point at the resource of this project. Had they kept the
    // pointer to the other project's Anna, they would hang on a document that can be closed
    // separately.
    EXPECT_EQ(copyOfFirst->assignments().first()->resource(), anna.get());
    EXPECT_EQ(copyOfSecond->assignments().first()->resource(), anna.get());
    const PLResource* zedHere = copyOfSecond->assignments().last()->resource();
    ASSERT_NE(zedHere, nullptr);
    EXPECT_EQ(zedHere->project(), &project);
    EXPECT_EQ(zedHere->name(), QStringLiteral("Zed"));
    EXPECT_EQ(project.assignments().size(), 3);
    EXPECT_EQ(anna->assignments().size(), 2);
    for (const auto& assignment : project.assignments()) {
        EXPECT_EQ(assignment->project(), &project);
        EXPECT_TRUE(assignment->iCalIdentifier().isEmpty());
        // Each copy has a GUID of its own, so the other document does not find it among its
        // assignments.
        EXPECT_EQ(other.assignmentWithGuid(assignment->guid()), nullptr);
    }
    EXPECT_EQ(other.assignments().size(), 3);
    EXPECT_EQ(theirAnna->assignments().size(), 2);

    // The copied resource and the copied tasks go in one undo.
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    // Anna remains and the added Zed is gone again.
    EXPECT_EQ(project.resources().size(), 1);
}

namespace {

/// What a task and its assignments hold, a line per entry; dates count from its project's start.
std::string taskValues(const PLTask& task)
{
    const PLDateTime origin = task.project()->startDate();
    QStringList lines { QStringLiteral("%1: %2 min from %3 to %4, work %5")
                            .arg(task.name())
                            .arg(task.duration())
                            .arg(task.start() - origin)
                            .arg(task.finish() - origin)
                            .arg(task.work()) };
    for (const auto& assignment : task.assignments())
        lines.append(QStringLiteral("  %1: %2 at %3 from %4 to %5")
                         .arg(assignment->resource() ? assignment->resource()->name() : QString())
                         .arg(assignment->work())
                         .arg(assignment->units())
                         .arg(assignment->start() - origin)
                         .arg(assignment->finish() - origin));
    return lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST_F(ProjectTaskCopiesBetweenDocuments, PastedTasksKeepTheirDurationsAndAssignmentsAtOnce)
{
    TestSchedulingMessages sheet;
    // Six has a successor and three people on it; Cleo works the night shift, so the task's working time is
    // that of the three calendars together. The other document starts a week later.
    other.setStartDate(at(7, 8));
    const auto six = appendTask(other, QStringLiteral("Six"));
    const auto next = appendTask(other, QStringLiteral("Next"));
    for (const auto& task : { six, next }) {
        task->setIsNull(false);
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
    }
    other.addLink(PLLink::linkWithProject(&other, six.get(), next.get(), PLLinkType::FinishToStart), false, false);
    for (const char* name : { "Anna", "Ben", "Cleo" }) {
        const auto person = appendResource(other, QString::fromLatin1(name), PLResourceType::Work);
        person->setIsNull(false);
        other.addAssignment(PLAssignment::assignmentWithProject(&other, six.get(), person.get(), 1.0));
    }
    const auto cleo = other.resources().last();
    // The calendar has to be set and announced before the rebuild below, so that Cleo's night
    // hours are part of the working time when the duration is entered.
    cleo->setBaseCalendar(other.calendarWithName(QStringLiteral("Night Shift")));
    cleo->calendarDidChange(true);
    rebuildProject(other);
    ASSERT_TRUE(six->setValue(QStringLiteral("6d"), QStringLiteral("PLTaskDuration"), false, false, {}));
    rebuildProject(other);
    // The originals are written down after the second rebuild, when the new duration has reached
    // the dates of Six and of its successor.
    const std::string sixValues = taskValues(*six);
    const std::string nextValues = taskValues(*next);
    // Six days of work each, in the day and night hours of the three calendars together.
    ASSERT_EQ(six->duration(), 12 * 480) << sixValues;

    project.copyTasks({ six, next }, 5);
    ASSERT_EQ(project.numberOfTasks(), 9);
    // The first pass reads the copies right after pasting, with no rebuild by the test in between.
    // The undo and redo at its end prepare the second pass, which must find the same values again.
    for (const char* step : { "pasted", "undone and redone" }) {
        SCOPED_TRACE(step);
        EXPECT_EQ(taskValues(*project.taskAtIndex(7)), sixValues);
        EXPECT_EQ(taskValues(*project.taskAtIndex(8)), nextValues);
        undo()->undo();
        undo()->redo();
    }
}
