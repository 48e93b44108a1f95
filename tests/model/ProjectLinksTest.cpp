/*
 * Covers how links between tasks enter and leave a project, and what undo and redo give back. The
 * fixture supplies a small schedule with one link and an empty undo stack; the tests change the
 * project's links and compare either the list of links or snapshots of the whole project. A
 * snapshot taken before a command is the yardstick for undo and one taken after it the yardstick
 * for redo, so both have to be taken right around the command. Tests that run several commands
 * clear the undo stack in between, so that one undo takes back just the command being looked at.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "model/tasks/PLLink.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// 0 project, 1 A, 2 B, 3 C (manually scheduled); a link A -> B.
class ProjectLinks : public ::testing::Test
{
public:
    // The tasks are rebuilt before the link is made, and the link goes in with both flags false,
    // as plain set-up rather than as a user's command.
    void SetUp() override
    {
        project.setStartDate(kMonday + 480);
        a = appendTask(project, QStringLiteral("A"));
        b = appendTask(project, QStringLiteral("B"));
        c = appendTask(project, QStringLiteral("C"));
        // The qualified call names PLEntry's own setter, so no override in PLTask takes part while
        // the schedule is still being put together.
        a->PLEntry::setTaskMode(PLTaskMode::Automatic);
        b->PLEntry::setTaskMode(PLTaskMode::Automatic);
        c->PLEntry::setTaskMode(PLTaskMode::Manual);
        rebuildProject(project);
        link = PLLink::linkWithProject(&project, a.get(), b.get(), PLLinkType::FinishToStart);
        project.addLink(link, false, false);
        // Starting from an empty stack, the first undo() in a test takes back that test's own
        // command and not a step of the set-up.
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state() { return snapshotOfProject(project); }

    PLDocument document;
    // Bound to the document's project, so the document has to stay declared above it: members are
    // initialised in the order of their declaration.
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> a, b, c;
    std::shared_ptr<PLLink> link;
};

// A macro, so that a failure is reported at the line of the test. The arguments are evaluated
// again when the message is built, so they must not change the project.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

} // namespace

TEST_F(ProjectLinks, AdditionAndRemovalAreUndoneAndRedoneExactly)
{
    // The command gets the fixture as an argument and returns what addLink or removeLink returned.
    // The key is looked up in the table of undo action names, so the test holds in whatever
    // language the strings are.
    struct Case
    {
        const char* name;
        std::function<bool(ProjectLinks&)> command;
        const char* actionKey;
    };
    const Case cases[] = {
        { "add",
            [](ProjectLinks& t) {
                return t.project.addLink(
                    PLLink::linkWithProject(&t.project, t.b.get(), t.c.get(), PLLinkType::StartToStart, 120), true,
                    true);
            },
            "PLUndoActionNewLink" },
        { "remove", [](ProjectLinks& t) { return t.project.removeLink(t.link, true, true); },
            "PLUndoActionRemoveLink" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QVariantMap before = state();
        // Made anew for each case, after the snapshot, so the counts start from nothing: 1 after
        // the command, 2 after its undo.
        NotificationRecorder recorder(PLLinksDidChange, &document);
        ASSERT_TRUE(test.command(*this));
        const QVariantMap after = state();
        ASSERT_EQ(recorder.count(), 1);
        // The command's own notification carries nothing, while the one from undo names the links
        // it touched under PLLinksKey; here that is a list of one.
        EXPECT_TRUE(recorder.notifications[0].userInfo.isEmpty());
        EXPECT_EQ(undo()->undoActionName(),
            PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QString::fromLatin1(test.actionKey)));

        undo()->undo();
        EXPECT_SAME_STATE(before, state());
        ASSERT_EQ(recorder.count(), 2);
        EXPECT_EQ(recorder.notifications[1].userInfo.value(PLLinksKey).value<PLLinkPtrList>().size(), 1);
        undo()->redo();
        EXPECT_SAME_STATE(after, state());
        // Back to the fixture's state for the next case.
        undo()->undo();
        // The undo above leaves its redo step behind; dropping it gives the next case an empty
        // stack.
        undo()->removeAllActions();
    }
}

TEST_F(ProjectLinks, ALinkReadFromAFileIsOnlyHookedIn)
{
    // Both flags are lowered first, so one that is up afterwards could only come from the link
    // being read.
    project.setNeedsRebuild(false);
    project.setNeedsRecalc(false);
    project.setInFileLoad(true);
    NotificationRecorder recorder(QString(), &document);
    // One call makes the link and enters it in three places: the project's list, the successor's
    // predecessor links and the predecessor's successor links. All three are checked below, since
    // a link missing from one of them would be half hooked in.
    const auto read = project.createLinkWithPredecessor(b.get(), c.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->type(), PLLinkType::FinishToStart);
    EXPECT_EQ(read->lag(), 0);
    EXPECT_TRUE(project.links().contains(read));
    EXPECT_TRUE(c->predecessorLinks().contains(read));
    EXPECT_TRUE(b->successorLinks().contains(read));
    EXPECT_FALSE(project.needsRebuild());
    EXPECT_FALSE(project.needsRecalc());
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undo()->canUndo());
    project.setInFileLoad(false);

    EXPECT_EQ(project.linkWithGuid(QStringLiteral("no such link")), nullptr);
    EXPECT_FALSE(project.addLink(nullptr, true, true));
    // An index equal to the number of links is one past the end and gives null, like an unknown
    // GUID above.
    EXPECT_EQ(project.linkAtIndex(project.numberOfLinks()), nullptr);
    // The fixture's link stands at 0 and the one just read at 1, so this takes out the link that
    // was read, from its task as well as from the list.
    EXPECT_TRUE(project.removeLinkAtIndex(1));
    EXPECT_FALSE(project.links().contains(read));
    EXPECT_TRUE(c->predecessorLinks().isEmpty());
}

TEST_F(ProjectLinks, AChangeHookWithoutRecalculationOnlyChecksACycle)
{
    // B -> A closes a cycle with A -> B.
    project.setInFileLoad(true);
    // Made in file-load mode, which hooks a link in without asking for a rebuild, so the change
    // hook can be called by hand below.
    const auto back = project.createLinkWithPredecessor(b.get(), a.get());
    project.setInFileLoad(false);
    project.setHaveCircularReference(true);
    // Lowered after the link is in, so that either flag being up at the end would come from
    // linkDidChange alone.
    project.setNeedsRebuild(false);
    project.setNeedsRecalc(false);
    project.linkDidChange(back.get(), false);
    EXPECT_FALSE(project.circularReferences().isEmpty());
    EXPECT_FALSE(project.needsRecalc());
    EXPECT_FALSE(project.needsRebuild());
}

TEST_F(ProjectLinks, UndoGivesAManualSuccessorItsDatesBackAndRedoTheLaterOnes)
{
    // Read before the link exists, as this is the start that undo has to give back.
    const PLDateTime manualStart = c->manualStart();
    const auto added = PLLink::linkWithProject(&project, b.get(), c.get(), PLLinkType::FinishToStart);
    ASSERT_TRUE(project.addLink(added, true, true));
    // The schedule moves the manual successor after the new link.
    c->setManualStart(manualStart + 960);
    // The start was changed after the link's undo step was recorded. Undo goes back to the start
    // from before the link and must note the present one, 960 minutes later, because redo is
    // expected to return to that and not to the start at the time the link was added.
    undo()->undo();
    EXPECT_EQ(c->manualStart(), manualStart);
    EXPECT_FALSE(c->predecessorLinks().contains(added));
    undo()->redo();
    EXPECT_EQ(c->manualStart(), manualStart + 960);
    // The same object comes back, not an equal copy: the lookup by GUID has to give the very
    // pointer that was added.
    EXPECT_EQ(project.linkWithGuid(added->guid()), added);
    EXPECT_EQ(c->predecessorLinks(), PLLinkPtrList { added });
}

TEST_F(ProjectLinks, ANewLinkMovesAManualSuccessorOnlyWhenTheProjectMovesManualTasks)
{
    // The first two flags are the project's state when the link is added, the last is whether the
    // manual task should move. File loading wins over the option: with both on, the task stays.
    struct Case
    {
        const char* name;
        bool updateManualTasks;
        bool inFileLoad;
        bool moves;
    };
    const Case cases[] = {
        { "option on", true, false, true },
        { "option off", false, false, false },
        { "file being read", true, true, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case has a document of its own, hiding the fixture's project, so a task moved in
        // one case cannot affect the next.
        PLDocument document;
        PLProject& project = *document.project();
        project.setStartDate(kMonday + 480);
        const auto first = appendTask(project, QStringLiteral("First"));
        const auto manual = appendTask(project, QStringLiteral("Manual"));
        first->PLEntry::setTaskMode(PLTaskMode::Automatic);
        manual->PLEntry::setTaskMode(PLTaskMode::Manual);
        rebuildProject(project);
        document.undoManager()->removeAllActions();
        project.setUpdateDatesOfManualTasks(test.updateManualTasks);
        const PLDateTime start = manual->manualStart();
        const PLDateTime finish = manual->manualFinish();
        const PLDuration duration = manual->manualDuration();
        // The manual task has to start before its predecessor ends; otherwise the link would
        // demand no move and the first case would show nothing.
        ASSERT_LT(start, first->finish());

        project.setInFileLoad(test.inFileLoad);
        ASSERT_TRUE(
            project.addLink(PLLink::linkWithProject(&project, first.get(), manual.get(), PLLinkType::FinishToStart),
                !test.inFileLoad, !test.inFileLoad));
        project.setInFileLoad(false);
        if (!test.moves) {
            EXPECT_EQ(manual->manualStart(), start);
            EXPECT_EQ(manual->manualFinish(), finish);
            continue;
        }
        // The task moves as a whole: its start goes to the predecessor's finish or later while its
        // duration stays what it was.
        EXPECT_GE(manual->manualStart(), first->finish());
        EXPECT_EQ(manual->manualDuration(), duration);
        const PLDateTime movedStart = manual->manualStart();
        const QVariantMap moved = snapshotOfProject(project);

        document.undoManager()->undo();
        EXPECT_TRUE(manual->predecessorLinks().isEmpty());
        EXPECT_EQ(manual->manualStart(), start);
        EXPECT_EQ(manual->manualFinish(), finish);
        document.undoManager()->redo();
        EXPECT_EQ(manual->manualStart(), movedStart);
        EXPECT_SAME_STATE(moved, snapshotOfProject(project));
    }
}

TEST_F(ProjectLinks, UndoHooksRemovedLinksBackInAtTheirPlaces)
{
    // A -> B, B -> C, A -> C: undo must give the list back in its order, wherever a link stood.
    project.addLink(PLLink::linkWithProject(&project, b.get(), c.get(), PLLinkType::FinishToStart), false, false);
    // The list is now A -> B at 0, B -> C at 1 and A -> C at 2.
    project.addLink(PLLink::linkWithProject(&project, a.get(), c.get(), PLLinkType::StartToStart), false, false);
    undo()->removeAllActions();
    // A copy of the list, which also keeps each link alive while it is out of the project.
    const QList<std::shared_ptr<PLLink>> all = project.links();
    ASSERT_EQ(all.size(), 3);
    for (qsizetype index = 0; index < all.size(); ++index) {
        SCOPED_TRACE(index);
        const QVariantMap before = state();
        ASSERT_TRUE(project.removeLink(all[index], true, true));
        undo()->undo();
        EXPECT_EQ(project.links(), all);
        EXPECT_SAME_STATE(before, state());
        undo()->redo();
        EXPECT_FALSE(project.links().contains(all[index]));
        // This second undo works from what redo recorded, not from the first removal, so the place
        // has to survive that round as well.
        undo()->undo();
        EXPECT_EQ(project.links(), all);
        undo()->removeAllActions();
    }

    // Two removals in one group, undone together in reverse order.
    project.removeLink(all[0], true, false);
    // With A -> B gone, A -> C is taken from place 1, not 2. On undo it must go back to 1 first
    // and A -> B to 0 after it, which gives 0, 1, 2 again.
    project.removeLink(all[2], true, false);
    undo()->undo();
    EXPECT_EQ(project.links(), all);
    undo()->removeAllActions();

    // One record of several links, listed out of order, replayed at once; its inverse takes them out and
    // the redo of that puts them back at their places again.
    const PLProjectLinksUndoRecord record = project.undoDictionaryWithLinks({ all[2], all[0] });
    project.removeLink(all[0], false, false);
    project.removeLink(all[2], false, false);
    // Only B -> C is left, so place 2 does not exist until A -> B is back at 0. Working through
    // the record in its listed order would not do.
    project.addLinksForUndo(record);
    EXPECT_EQ(project.links(), all);
    undo()->undo();
    EXPECT_EQ(project.links(), QList<std::shared_ptr<PLLink>> { all[1] });
    undo()->redo();
    EXPECT_EQ(project.links(), all);
}

TEST_F(ProjectLinks, PlacesOfLinksFollowEveryChangeOfTheList)
{
    // Each check asks for every link twice over, so that the project's map of places is built before the
    // next change and the change has to keep it right or drop it.
    const auto expectPlaces = [this](const QList<std::shared_ptr<PLLink>>& gone) {
        const QList<std::shared_ptr<PLLink>> links = project.links();
        for (int round = 0; round < 2; ++round) {
            for (qsizetype index = 0; index < links.size(); ++index)
                EXPECT_EQ(project.indexOfLink(links[index].get()), index) << "link " << index;
        }
        // A removed link must answer -1; a map of places left over from before the change would
        // still give its old index.
        for (const auto& link : gone)
            EXPECT_EQ(project.indexOfLink(link.get()), -1);
    };
    // A -> B, then a chain T0 -> T1 -> ... -> T5.
    QList<std::shared_ptr<PLTask>> chain;
    for (int index = 0; index < 6; ++index) {
        chain.append(appendTask(project, QStringLiteral("T%1").arg(index)));
        chain.constLast()->PLEntry::setTaskMode(PLTaskMode::Automatic);
    }
    rebuildProject(project);
    for (qsizetype index = 1; index < chain.size(); ++index)
        project.addLink(
            PLLink::linkWithProject(&project, chain[index - 1].get(), chain[index].get(), PLLinkType::FinishToStart),
            false, false);
    undo()->removeAllActions();
    const QList<std::shared_ptr<PLLink>> all = project.links();
    // One link of the fixture and five of the chain: A -> B is at 0, and the link from T(k-1) to
    // Tk is at k.
    ASSERT_EQ(all.size(), 6);
    expectPlaces({});

    // Added at the end, taken off the end by undo, back by redo.
    const auto added = PLLink::linkWithProject(&project, b.get(), c.get(), PLLinkType::StartToStart);
    ASSERT_TRUE(project.addLink(added, true, false));
    expectPlaces({});
    undo()->undo();
    EXPECT_EQ(project.links(), all);
    expectPlaces({ added });
    undo()->redo();
    EXPECT_EQ(project.links().constLast(), added);
    expectPlaces({});
    undo()->undo();
    undo()->removeAllActions();

    // Taken out of the middle and put back there by undo: the links after it move.
    ASSERT_TRUE(project.removeLink(all[2], true, false));
    // Without T1 -> T2 at place 2, the three links behind it move from 3, 4, 5 to 2, 3, 4.
    expectPlaces({ all[2] });
    undo()->undo();
    EXPECT_EQ(project.links(), all);
    expectPlaces({});
    undo()->removeAllActions();

    // Rows T1 and T3 (rows 4 and 6) leave with their links, the middle ones of the list; undo merges them
    // back in the same order, also after a redo.
    const QVariantMap before = state();
    const QList<std::shared_ptr<PLLink>> left { all[0], all[5] };
    const QList<std::shared_ptr<PLLink>> gone { all[1], all[2], all[3], all[4] };
    // Rows do not count the project task: A is row 0, T0 row 3, T1 row 4 and T3 row 6. T1 takes
    // links 1 and 2 with it, T3 links 3 and 4, so just 0 and 5 stay.
    ASSERT_TRUE(project.removeTasksAtRows(PLIndexSet { 4, 6 }));
    EXPECT_EQ(project.links(), left);
    expectPlaces(gone);
    undo()->undo();
    EXPECT_EQ(project.links(), all);
    expectPlaces({});
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_EQ(project.links(), left);
    expectPlaces(gone);
    undo()->undo();
    EXPECT_EQ(project.links(), all);
    expectPlaces({});
}

TEST_F(ProjectLinks, UndoOfAnUnlinkGivesAManualSuccessorItsAssignmentsBack)
{
    // B -> C, then C typed back to B's start: a manual task stays where it is put, before the link allows.
    appendResource(project, QStringLiteral("R"), PLResourceType::Work);
    project.assignResourcesToTasks({ QStringLiteral("R") }, { c });
    project.setUpdateDatesOfManualTasks(true);
    project.addLink(PLLink::linkWithProject(&project, b.get(), c.get(), PLLinkType::FinishToStart), true, true);
    ASSERT_GE(c->start(), b->finish());
    // Goes through the value setter that edits use, so the start is changed as if typed in, with
    // the link to B still in place.
    ASSERT_TRUE(c->setValue(nsDateFromDateTime(b->start()), QStringLiteral("PLTaskStart"), true, true, {}));
    undo()->removeAllActions();
    ASSERT_EQ(c->assignments().size(), 1);
    // Undoing the unlink only puts dates at risk if C starts earlier than the link would allow, so
    // that is made sure of first.
    ASSERT_LT(c->start(), b->finish());
    // Checked by itself besides the snapshot, so that a failure names the assignment directly.
    const PLDateTime assignmentStart = c->assignments()[0]->start();
    const QVariantMap before = state();

    // Putting the link back moves C after B, and its assignment with it; the undo step gives both back.
    project.unlinkTasksAtRows(PLIndexSet(project.rowForTask(b.get())));
    const QVariantMap after = state();
    undo()->undo();
    EXPECT_EQ(c->assignments()[0]->start(), assignmentStart);
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
}
