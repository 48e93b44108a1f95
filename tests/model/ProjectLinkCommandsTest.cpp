/*
 * Runs a project's link commands against a small outline of seven tasks and checks which links
 * result, what is refused or asked, and what undo restores. Most tests put starting links in
 * place, clear the undo stack so that only the tested command can be on it, and take a snapshot.
 * They then run the command and read the outcome from the link names in list order, the recorded
 * notifications and the captured messages. The undo helper ends with the command redone, so a test
 * that needs its starting state again must undo once more.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "model/tasks/PLLink.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestSchedulingMessages.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString errorText(const char* key)
{
    // Looked up by key, so expectations follow the string table and a reworded message breaks no
    // test.
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
}

QString undoName(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QLatin1String(key));
}

// 0 project, 1 A, 2 B, 3 C, 4 S [5 S1, 6 S2], 7 D; rows (no project row): A B C S S1 S2 D = 0..6.
class ProjectLinkCommands : public ::testing::Test
{
public:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        a = appendTask(project, QStringLiteral("A"));
        b = appendTask(project, QStringLiteral("B"));
        c = appendTask(project, QStringLiteral("C"));
        s = appendTask(project, QStringLiteral("S"));
        s1 = appendTask(project, QStringLiteral("S1"), s.get());
        s2 = appendTask(project, QStringLiteral("S2"), s.get());
        d = appendTask(project, QStringLiteral("D"));
        // The qualified call runs the PLEntry version itself, even if PLTask overrides it.
        for (const auto& task : project.tasks())
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        rebuildProject(project);
        // The tests address tasks by these row numbers. A failure here is fatal in SetUp, so
        // googletest skips the test body instead of running it on wrong rows.
        ASSERT_EQ(rowNames(project), QStringList({ "A", "B", "C", "S", "S1", "S2", "D" }));
        // Drops whatever building the outline recorded, so canUndo() in a test speaks of that
        // test's own commands.
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state()
    {
        // Both sides of a comparison are settled first, so calling this also acts on the project
        // and is no plain read.
        settleProject(project);
        return snapshotOfProjectWithoutEditScratch(project);
    }
    std::shared_ptr<PLLink> link(PLTask& from, PLTask& to, PLLinkType type = PLLinkType::FinishToStart)
    {
        // Adds the link directly, without asking canCreateLinkFromTask here. The returned pointer
        // matters to tests that pass the very same link object on later.
        auto link = PLLink::linkWithProject(&project, &from, &to, type);
        project.addLink(link, false, false);
        return link;
    }
    /// Undo gives the state before back, redo the state after, as whole archived states.
    void expectUndoAndRedo(const QVariantMap& before, const char* actionKey)
    {
        // Taken on entry, so the helper must be called right after the command, before anything
        // else alters the project.
        const QVariantMap after = state();
        // A failed assertion returns from this helper only; the calling test carries on.
        ASSERT_TRUE(undo()->canUndo());
        EXPECT_EQ(undo()->undoActionName(), undoName(actionKey));
        undo()->undo();
        EXPECT_TRUE(before == state()) << describeSnapshotDifference(before, state()).toStdString();
        undo()->redo();
        EXPECT_TRUE(after == state()) << describeSnapshotDifference(after, state()).toStdString();
    }
    QStringList linkNames() const
    {
        // Names come in list order, so comparing them also checks the position of each link, for
        // example after an undo puts one back.
        QStringList names;
        for (const auto& link : project.links())
            names.append(link->predecessor()->name() + QStringLiteral(">") + link->successor()->name());
        return names;
    }

    // Members are built in this order and destroyed in reverse: messages is there before the
    // document and outlives it, and project refers into document, so it must follow it.
    TestSchedulingMessages messages;
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> a, b, c, s, s1, s2, d;
};

} // namespace

TEST_F(ProjectLinkCommands, TheRulesRefuseInTheirOrder)
{
    // This link gives the duplicate, reverse and ignored-link cases something to meet.
    const auto ab = link(*a, *b);
    const auto hammock = appendTask(project, QStringLiteral("H"));
    hammock->PLEntry::setTaskMode(PLTaskMode::Hammock);
    rebuildProject(project);
    struct Case
    {
        PLTask* predecessor;
        PLTask* successor;
        PLLinkType type;
        bool checkExisting;
        const PLLink* ignored;
        const char* key; // null: allowed
    };
    // Each key names the rule that must answer first. Into the summary S, only types that end at
    // its start pass: finish-to-start and start-to-start are allowed, finish-to-finish and
    // start-to-finish refused. A to B as start-to-start passes beside the existing A>B only
    // because checkExisting is false there.
    const Case cases[] = {
        { nullptr, b.get(), PLLinkType::FinishToStart, true, nullptr, "PLLinkNoPredecessor" },
        { a.get(), nullptr, PLLinkType::FinishToStart, true, nullptr, "PLLinkNoSuccessor" },
        { project.projectTask().get(), b.get(), PLLinkType::FinishToStart, true, nullptr, "PLLinkProjectTaskNotValid" },
        { a.get(), a.get(), PLLinkType::FinishToStart, true, nullptr, "PLLinkPredecessorEqualsSuccessor" },
        // The direct reverse link: the cycle rule answers before the rule of the link list.
        { b.get(), a.get(), PLLinkType::FinishToStart, true, nullptr, "PLLinkCircularReference" },
        { b.get(), a.get(), PLLinkType::FinishToStart, false, nullptr, "PLLinkCircularReference" },
        { s1.get(), s.get(), PLLinkType::FinishToStart, true, nullptr, "PLLinkCircularReference" },
        { a.get(), hammock.get(), PLLinkType::FinishToStart, true, nullptr, "PLLinkHammockTaskNotValid" },
        { a.get(), b.get(), PLLinkType::FinishToStart, true, nullptr, "PLLinkAlreadyExists" },
        { a.get(), b.get(), PLLinkType::StartToStart, false, nullptr, nullptr },
        // The edited link itself is never met.
        { a.get(), b.get(), PLLinkType::FinishToStart, true, ab.get(), nullptr },
        { s.get(), s1.get(), PLLinkType::FinishToStart, true, nullptr, "PLLinkSummaryToChildNotValid" },
        { s.get(), c.get(), PLLinkType::FinishToStart, true, nullptr, nullptr },
        { c.get(), s.get(), PLLinkType::FinishToFinish, true, nullptr, "PLLinkSummaryTypeNotValid" },
        { c.get(), s.get(), PLLinkType::StartToFinish, true, nullptr, "PLLinkSummaryTypeNotValid" },
        { c.get(), s.get(), PLLinkType::FinishToStart, true, nullptr, nullptr },
        { c.get(), s.get(), PLLinkType::StartToStart, true, nullptr, nullptr },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key ? test.key : "allowed");
        // A marker text shows that an allowed link leaves the caller's error string as it was,
        // rather than clearing it.
        QString error = QStringLiteral("untouched");
        const bool allowed = project.canCreateLinkFromTask(
            test.predecessor, test.successor, test.type, &error, test.checkExisting, test.ignored);
        EXPECT_EQ(allowed, test.key == nullptr);
        EXPECT_EQ(error, test.key ? errorText(test.key) : QStringLiteral("untouched"));
    }
}

TEST_F(ProjectLinkCommands, TheLinkListRuleAnswersFromTheTasksAsAWalkOfTheListWould)
{
    // Links among the tasks, and a pair hooked both ways past the cycle rules (as a damaged file gives).
    link(*a, *b);
    link(*b, *c, PLLinkType::StartToStart);
    link(*c, *d);
    link(*s1, *s2);
    const auto forward = link(*a, *d);
    const auto backward = PLLink::linkWithProject(&project, d.get(), a.get(), PLLinkType::FinishToStart);
    // The flag is on just for adding D>A, against the A>D already in the list, and off again
    // before any query is made.
    project.setMultipleLinks(true);
    project.addLink(backward, false, false);
    project.setMultipleLinks(false);
    const QList<PLTask*> tasks = { a.get(), b.get(), c.get(), s.get(), s1.get(), s2.get(), d.get() };
    // The leading null stands for ignoring nothing; after it, each link takes its turn as the one
    // being edited.
    QList<const PLLink*> ignored { nullptr };
    for (const auto& link : project.links())
        ignored.append(link.get());
    const QSet<QString> listRuleKeys { errorText("PLLinkAlreadyExists"),
        errorText("PLLinkTaskIsPredecessorAndSuccessor") };
    const QSet<QString> laterRuleKeys { errorText("PLLinkSummaryToChildNotValid"),
        errorText("PLLinkSummaryTypeNotValid") };
    // Counts the queries that reached the list rule. Seven tasks squared, two settings and seven
    // ignored choices (null and six links) make 7 x 7 x 2 x 7 = 686 queries.
    int compared = 0;
    for (PLTask* predecessor : tasks) {
        for (PLTask* successor : tasks) {
            for (const bool checkExisting : { true, false }) {
                for (const PLLink* oldLink : std::as_const(ignored)) {
                    // The answer of the list walk.
                    QString walked;
                    for (const auto& link : project.links()) {
                        // Compared by identity, so another link between the same two tasks would
                        // still count.
                        if (link.get() == oldLink)
                            continue;
                        // Only the same-direction match depends on checkExisting. The first match
                        // in list order ends the walk, so the order of the links decides which
                        // text is expected.
                        if (checkExisting && link->predecessor() == predecessor && link->successor() == successor) {
                            walked = errorText("PLLinkAlreadyExists");
                            break;
                        }
                        // Tested whatever checkExisting says. For A to D with it false, the walk
                        // passes over A>D and stops at D>A; with it true, A>D already answers.
                        if (link->predecessor() == successor && link->successor() == predecessor) {
                            walked = errorText("PLLinkTaskIsPredecessorAndSuccessor");
                            break;
                        }
                    }
                    // Starts empty for each query, so a text left by the previous one can't be
                    // taken for this answer.
                    QString error;
                    project.canCreateLinkFromTask(
                        predecessor, successor, PLLinkType::FinishToStart, &error, checkExisting, oldLink);
                    // A refusal by a later rule, or none, means the list rule found nothing; a refusal by
                    // an earlier rule says nothing about it.
                    if (error.isEmpty() || laterRuleKeys.contains(error))
                        EXPECT_TRUE(walked.isEmpty()) << walked.toStdString();
                    else if (listRuleKeys.contains(error))
                        EXPECT_EQ(error, walked);
                    else
                        continue;
                    ++compared;
                }
            }
        }
    }
    // Keeps the test from passing emptily if earlier rules refused nearly all pairs and left
    // nothing to compare.
    EXPECT_GT(compared, 100);
    // Both kinds between A and D: the link earlier in the list answers.
    QString error;
    EXPECT_FALSE(project.canCreateLinkFromTask(a.get(), d.get(), PLLinkType::FinishToStart, &error, true, nullptr));
    (void)forward;
}

TEST_F(ProjectLinkCommands, RowsAreLinkedAsAChainInOneUndoStep)
{
    for (const PLLinkType type : { PLLinkType::FinishToStart, PLLinkType::StartToStart, PLLinkType::FinishToFinish,
             PLLinkType::StartToFinish }) {
        SCOPED_TRACE(int(type));
        const QVariantMap before = state();
        NotificationRecorder recorder(PLLinksDidChange, &document);
        // Start-to-finish would start B before the project: the second option keeps the link.
        messages.answer = 1;
        // Rows 0, 1 and 6 are A, B and D. Each selected row is linked to the next selected one,
        // giving A>B and B>D but no A>D.
        project.linkTasksAtRows(PLIndexSet { 0, 1, 6 }, type);
        // Each answer goes on in its own turn of the event loop.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        EXPECT_EQ(linkNames(), QStringList({ "A>B", "B>D" }));
        for (const auto& link : project.links())
            EXPECT_EQ(link->type(), type);
        // The flag must be off again once the chain is done, also when a question interrupted it.
        EXPECT_FALSE(project.isMultipleLinks());
        // One notification covers the whole chain and carries both links, not one for each pair.
        ASSERT_EQ(recorder.count(), 1);
        EXPECT_EQ(
            recorder.notifications[0].userInfo.value(PLLinksKey).value<QList<std::shared_ptr<PLLink>>>().size(), 2);
        expectUndoAndRedo(before, "PLUndoActionTaskLink");
        // The helper left the links redone; this undo clears them so the next type starts from an
        // empty list.
        undo()->undo();
        EXPECT_TRUE(project.links().isEmpty());
        undo()->removeAllActions();
    }
    // The named commands give their types.
    project.linkSSTasksAtRows(PLIndexSet { 0, 1 });
    project.linkFFTasksAtRows(PLIndexSet { 1, 2 });
    project.linkSFTasksAtRows(PLIndexSet { 2, 6 });
    project.linkFSTasksAtRows(PLIndexSet { 4, 5 });
    // This test runs no event loop turn between the four commands, so each link has to be in the
    // list by now. Each command adds one link, and the list positions follow the order of the
    // calls.
    ASSERT_EQ(project.links().size(), 4);
    EXPECT_EQ(project.links()[0]->type(), PLLinkType::StartToStart);
    EXPECT_EQ(project.links()[1]->type(), PLLinkType::FinishToFinish);
    EXPECT_EQ(project.links()[2]->type(), PLLinkType::StartToFinish);
    EXPECT_EQ(project.links()[3]->type(), PLLinkType::FinishToStart);
}

TEST_F(ProjectLinkCommands, TooFewRowsBlankRowsAndRowsBeyondTheListLinkNothing)
{
    const auto blank = PLTask::taskWithProject(&project);
    project.appendTask(blank);
    project.projectTask()->addChildTask(blank);
    rebuildProject(project);
    // The test rests on this: the unnamed task at row 7, after D, has to count as blank.
    ASSERT_TRUE(blank->isNull());
    undo()->removeAllActions();
    const QVariantMap before = state();
    NotificationRecorder recorder(PLLinksDidChange, &document);
    // In turn: a single row, D with the blank row, rows past the end, and no rows. None has two
    // usable tasks to pair.
    for (const PLIndexSet& rows : { PLIndexSet { 0 }, PLIndexSet { 6, 7 }, PLIndexSet { 40, 41 }, PLIndexSet {} })
        project.linkTasksAtRows(rows);
    EXPECT_TRUE(project.links().isEmpty());
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_TRUE(before == state());
    // A blank row after linked rows ends the chain there.
    project.linkTasksAtRows(PLIndexSet { 0, 1, 7, 8 });
    // Row 7 is the blank one and row 8 is past the end, so only the pair of rows 0 and 1 is left.
    EXPECT_EQ(linkNames(), QStringList({ "A>B" }));
}

TEST_F(ProjectLinkCommands, ARefusedPairIsReportedAndTheChainGoesOn)
{
    // C > S finish-to-finish is refused (into a summary); S > D is linked.
    project.linkTasksAtRows(PLIndexSet { 2, 3, 6 }, PLLinkType::FinishToFinish);
    // The refusal gives one error and one beep but doesn't take S out of the chain: S is still the
    // predecessor of the next pair, which makes S>D.
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_EQ(messages.errors[0].message, errorText("PLLinkSummaryTypeNotValid"));
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(linkNames(), QStringList({ "S>D" }));
    EXPECT_EQ(undo()->undoActionName(), undoName("PLUndoActionTaskLink"));
}

TEST_F(ProjectLinkCommands, ALinkThatWouldStartItsSuccessorBeforeTheProjectAsks)
{
    // A must start a week before the project: B after it would start before the project too.
    a->setConstraintType(PLConstraintType::MustStartOn);
    a->setConstraintDate(at(-7, 8));
    // The early date has to take effect for A to lie before the project start; the assertion below
    // confirms that before the command is tried.
    project.setHonorConstraints(true);
    settleProject(project);
    ASSERT_LT(a->calcStart(), project.startDate());
    undo()->removeAllActions();

    // Messages off: dropped, with the last warning; the chain still links B > C.
    project.setShowSchedulingMessages(false);
    // Emptied first, so a warning found afterwards must come from this command.
    project.setLastWarningMessage(QString());
    project.linkTasksAtRows(PLIndexSet { 0, 1, 2 });
    EXPECT_EQ(linkNames(), QStringList({ "B>C" }));
    EXPECT_FALSE(project.lastWarningMessage().isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
    // The dropped pair has no step of its own; one undo takes back B>C and leaves the list empty.
    undo()->undo();
    EXPECT_TRUE(project.links().isEmpty());

    // Messages on: the first option drops the link, the second keeps it; the chain goes on afterwards.
    project.setShowSchedulingMessages(true);
    for (const int64_t answer : { 0, 1 }) {
        SCOPED_TRACE(answer);
        messages.answer = answer;
        // Captured messages pile up, so they are cleared for the count of one to hold in the
        // second round too.
        messages.messages.clear();
        undo()->removeAllActions();
        const QVariantMap before = state();
        project.linkTasksAtRows(PLIndexSet { 0, 1, 2 });
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].kind, PLSchedulingMessageKind::StartBeforeProjectStart);
        // The question concerns the successor B, which would move, not A, whose constraint causes
        // it.
        EXPECT_EQ(messages.messages[0].task, b.get());
        EXPECT_EQ(linkNames(), answer == 0 ? QStringList({ "B>C" }) : QStringList({ "A>B", "B>C" }));
        EXPECT_FALSE(project.isMultipleLinks());
        expectUndoAndRedo(before, "PLUndoActionTaskLink");
        // Takes the links away again, so the round with the other answer starts from the same
        // empty list.
        undo()->undo();
    }
}

TEST_F(ProjectLinkCommands, TwoTasksAreLinkedAsOneStep)
{
    const QVariantMap before = state();
    project.linkTask(c.get(), s.get(), PLLinkType::StartToStart);
    EXPECT_EQ(linkNames(), QStringList({ "C>S" }));
    expectUndoAndRedo(before, "PLUndoActionTaskLink");
    // A refused pair links nothing and leaves no step.
    undo()->removeAllActions();
    project.linkTask(s.get(), s1.get(), PLLinkType::FinishToStart);
    // The one link is C>S from above, which the helper left redone.
    EXPECT_EQ(project.links().size(), 1);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ProjectLinkCommands, UnlinkingRowsRemovesTheirOutgoingLinksOnly)
{
    link(*a, *b);
    link(*b, *c);
    link(*c, *d);
    link(*b, *d);
    undo()->removeAllActions();
    const QVariantMap before = state();
    NotificationRecorder recorder(PLLinksDidChange, &document);
    // Row 1 is B; row 40 is past the end and is passed over without spoiling the command.
    project.unlinkTasksAtRows(PLIndexSet { 1, 40 });
    // B's links to C and D go; A > B comes in from an unselected task and stays.
    EXPECT_EQ(linkNames(), QStringList({ "A>B", "C>D" }));
    EXPECT_EQ(recorder.count(), 1);
    expectUndoAndRedo(before, "PLUndoActionTaskUnlink");
    undo()->undo();
    // Undo puts B>C back at position 1 and B>D at position 3, instead of appending them at the
    // end.
    EXPECT_EQ(linkNames(), QStringList({ "A>B", "B>C", "C>D", "B>D" }));
}

TEST_F(ProjectLinkCommands, RemovingTheLinksOfRowsIsOneUndoStepWithItsNotification)
{
    link(*a, *b);
    link(*b, *c);
    link(*c, *d);
    undo()->removeAllActions();
    const QVariantMap before = state();
    NotificationRecorder recorder(PLLinksDidChange, &document);
    // Rows 1 and 2 are B and C. Their outgoing links B>C and C>D go, while A>B, which only comes
    // in, stays. B>C touches both selected rows yet is counted once, so the notification carries
    // two links.
    project.removeLinksFromTasksAtRows(PLIndexSet { 1, 2 });
    EXPECT_EQ(linkNames(), QStringList({ "A>B" }));
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.notifications[0].userInfo.value(PLLinksKey).value<QList<std::shared_ptr<PLLink>>>().size(), 2);
    expectUndoAndRedo(before, "PLUndoActionRemoveLink");
    undo()->undo();
    // Back at their places in the list.
    EXPECT_EQ(linkNames(), QStringList({ "A>B", "B>C", "C>D" }));
}

TEST_F(ProjectLinkCommands, ChosenPredecessorAndSuccessorLinksAreRemoved)
{
    link(*a, *d);
    link(*b, *d);
    link(*c, *d);
    link(*d, *s);
    undo()->removeAllActions();
    const QVariantMap before = state();
    // Positions 0 and 2 of D's predecessors; position 9 is beyond the list.
    project.removePredecessorLinks(PLIndexSet { 0, 2, 9 }, d.get());
    // Positions count within D's own predecessors A, B, C, not within the project's list, so 0 and
    // 2 mean A>D and C>D.
    EXPECT_EQ(linkNames(), QStringList({ "B>D", "D>S" }));
    expectUndoAndRedo(before, "PLUndoActionRemoveLink");
    undo()->undo();
    // D has a single successor link, D>S, at position 0.
    project.removeSuccessorLinks(PLIndexSet { 0 }, d.get());
    EXPECT_EQ(linkNames(), QStringList({ "A>D", "B>D", "C>D" }));
    undo()->removeAllActions();
    project.removeSuccessorLinks(PLIndexSet { 5 }, d.get());
    project.removePredecessorLinks(PLIndexSet { 0 }, nullptr);
    // Neither a position past the end nor a null task may leave an empty undo step behind.
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ProjectLinkCommands, ATasksSuccessorLinksAreUnhookedWithoutRecord)
{
    link(*a, *b);
    link(*b, *c);
    undo()->removeAllActions();
    project.removeLinksFromTask(*b, true);
    EXPECT_EQ(linkNames(), QStringList({ "A>B" }));
    // The link must vanish from the other end as well, not just from the project's list; B's
    // incoming link from A is untouched.
    EXPECT_TRUE(c->predecessorLinks().isEmpty());
    EXPECT_EQ(b->predecessorLinks().size(), 1);
    // Unlike the row commands, this call puts nothing on the undo stack, so undo can't bring B>C
    // back.
    EXPECT_FALSE(undo()->canUndo());
}
