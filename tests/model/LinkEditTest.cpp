/*
 * Tests the editing of links between tasks: which links the project allows, how typed field values
 * are checked and applied, and what undo and redo restore. A small project with one summary, two
 * plain tasks, a hammock and a link from A to B is built anew for each test. Edits go in through
 * the link or the project, and the results are read back from the link, the link lists of the
 * tasks, the recorded notifications and the recorded scheduling messages. The undo stack is
 * emptied after the set-up, so a test can also assert that an edit left nothing to undo.
 */
#include "ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "model/tasks/PLLink.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestSchedulingMessages.h"

#include <gtest/gtest.h>

namespace {

// Looks the text up in the same string table under its key, so the comparisons do not depend on
// the wording or the language.
QString errorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
}

// QVariant keeps the exact type it was given, so the task is cast to a PLEntry pointer first; that
// is also the type in which the link hands out its predecessor.
QVariant taskValue(const std::shared_ptr<PLTask>& task)
{
    return QVariant::fromValue(std::static_pointer_cast<PLEntry>(task));
}

// 0 project, 1 S [2 S1, 3 S2], 4 A, 5 B, 6 H (hammock); a link A -> B. The project starts Monday 08:00.
class LinkEdits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Times are in minutes, and 480 minutes after midnight is 08:00.
        project.setStartDate(kMonday + 480);
        s = appendTask(project, QStringLiteral("S"));
        s1 = appendTask(project, QStringLiteral("S1"), s.get());
        s2 = appendTask(project, QStringLiteral("S2"), s.get());
        a = appendTask(project, QStringLiteral("A"));
        b = appendTask(project, QStringLiteral("B"));
        h = appendTask(project, QStringLiteral("H"));
        // The qualified call picks the PLEntry version of setTaskMode even if PLTask has its own,
        // whereas the hammock below goes through the ordinary call.
        for (const auto& task : { s1, s2, a, b })
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        h->setTaskMode(PLTaskMode::Hammock);
        rebuildProject(project);
        link = PLLink::linkWithProject(&project, a.get(), b.get(), PLLinkType::FinishToStart);
        project.addLink(link, false, false);
        // Several tests expect canUndo() to be false after an edit that does nothing, which holds
        // only if the set-up leaves no steps behind.
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }

    PLDocument document;
    // Refers into the document, so document has to stay declared before it: members are
    // initialised in order of declaration.
    PLProject& project = *document.project();
    // Stands in for the user: it records errors, messages and beeps, and its answer field is the
    // option chosen when a message asks a question.
    TestSchedulingMessages sheet;
    std::shared_ptr<PLTask> s, s1, s2, a, b, h;
    std::shared_ptr<PLLink> link;
};

} // namespace

TEST_F(LinkEdits, RulesOfTheProjectRefuseWithTheirReason)
{
    // One proposed link with the expected verdict. The end tasks may be null, as a missing end is
    // itself a case to be refused.
    struct Case
    {
        const char* name;
        PLTask* predecessor;
        PLTask* successor;
        PLLinkType type;
        // When false, a second link between the same two tasks is let through; when true, it is
        // refused with PLLinkAlreadyExists.
        bool checkExisting;
        const char* error; // null: allowed
    };
    // The project's own task at row 0, which may not be an end of a link.
    PLTask* summary = project.projectTask().get();
    const QList<Case> cases {
        { "no predecessor", nullptr, b.get(), PLLinkType::FinishToStart, true, "PLLinkNoPredecessor" },
        { "no successor", a.get(), nullptr, PLLinkType::FinishToStart, true, "PLLinkNoSuccessor" },
        { "project summary task", summary, b.get(), PLLinkType::FinishToStart, true, "PLLinkProjectTaskNotValid" },
        { "a task to itself", a.get(), a.get(), PLLinkType::FinishToStart, true, "PLLinkPredecessorEqualsSuccessor" },
        { "back along the link", b.get(), a.get(), PLLinkType::StartToStart, true, "PLLinkCircularReference" },
        { "a child into its summary", s1.get(), s.get(), PLLinkType::FinishToStart, true, "PLLinkCircularReference" },
        { "a hammock", a.get(), h.get(), PLLinkType::FinishToStart, true, "PLLinkHammockTaskNotValid" },
        { "the same link again", a.get(), b.get(), PLLinkType::FinishToStart, true, "PLLinkAlreadyExists" },
        { "the same tasks without the existing check", a.get(), b.get(), PLLinkType::StartToStart, false, nullptr },
        { "a summary to its child", s.get(), s2.get(), PLLinkType::FinishToStart, true,
            "PLLinkSummaryToChildNotValid" },
        { "finish-to-finish into a summary", a.get(), s.get(), PLLinkType::FinishToFinish, true,
            "PLLinkSummaryTypeNotValid" },
        { "start-to-finish into a summary", a.get(), s.get(), PLLinkType::StartToFinish, true,
            "PLLinkSummaryTypeNotValid" },
        { "finish-to-start into a summary", a.get(), s.get(), PLLinkType::FinishToStart, true, nullptr },
        { "a summary to a task outside it", s.get(), a.get(), PLLinkType::FinishToStart, true, nullptr },
        { "between siblings", s1.get(), s2.get(), PLLinkType::FinishToFinish, true, nullptr },
    };
    for (const Case& c : cases) {
        // The marker text shows that an allowed link leaves the caller's error string alone, while
        // a refusal overwrites it.
        QString error = QStringLiteral("untouched");
        const bool allowed
            = project.canCreateLinkFromTask(c.predecessor, c.successor, c.type, &error, c.checkExisting, nullptr);
        EXPECT_EQ(allowed, c.error == nullptr) << c.name;
        EXPECT_EQ(error, c.error ? errorText(c.error) : QStringLiteral("untouched")) << c.name;
    }
    // A changed copy of an existing link is judged without meeting that link itself.
    QString error;
    EXPECT_TRUE(project.canCreateLinkFromTask(a.get(), b.get(), PLLinkType::StartToStart, &error, link.get()));
}

TEST_F(LinkEdits, FieldValuesAndTheirChecks)
{
    EXPECT_EQ(link->linkValueForKey(PLLinkGuidKey).toString(), link->guid());
    // Types and lag formats travel as numbers in field values: 1 is finish-to-start, and 7 is the
    // days format the link has from the start.
    EXPECT_EQ(link->linkValueForKey(PLLinkTypeKey).toInt(), 1);
    EXPECT_EQ(link->linkValueForKey(PLLinkLagFormatKey).toInt(), 7);
    EXPECT_EQ(link->linkValueForKey(PLLinkPredecessorKey).value<std::shared_ptr<PLEntry>>().get(), a.get());
    // A link without a layout type answers with an invalid QVariant, not with a default number.
    EXPECT_FALSE(link->linkValueForKey(PLLinkLayoutTypeKey).isValid());

    // A task that is created but neither named nor added to the project; as an end of a link it is
    // judged like an empty value.
    const auto blank = PLTask::taskWithProject(&project);
    struct Case
    {
        QString key;
        QVariant value;
        const char* error;
    };
    // The first rows are refused for the value itself, being empty, of the wrong kind or not a
    // number. The later ones hold a usable value and depend on the rules for the whole link, such
    // as B as predecessor of a link that already ends at B.
    const QList<Case> cases {
        { PLLinkPredecessorKey, QVariant(), "ValueNotEmpty" },
        { PLLinkPredecessorKey, PLNull::variant(), "ValueNotEmpty" },
        { PLLinkSuccessorKey, taskValue(blank), "ValueNotEmpty" },
        { PLLinkPredecessorKey, QStringLiteral("A"), "TaskNotFound" },
        { PLLinkTypeKey, QVariant(), "ValueNotEmpty" },
        { PLLinkLagKey, QStringLiteral("two days"), "ValueNotNumber" },
        { PLLinkLagFormatKey, QVariant(), "ValueNotEmpty" },
        // The project judges the changed copy.
        { PLLinkPredecessorKey, taskValue(b), "PLLinkPredecessorEqualsSuccessor" },
        { PLLinkSuccessorKey, taskValue(h), "PLLinkHammockTaskNotValid" },
        { PLLinkSuccessorKey, taskValue(s), nullptr },
        { PLLinkTypeKey, 3, nullptr },
        { PLLinkLagKey, 480, nullptr },
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(link->isValidValue(c.value, c.key, &error), c.error == nullptr) << c.key.toStdString();
        // The error text is compared for refused values alone, so nothing is required of it when
        // the value is accepted.
        if (c.error) {
            EXPECT_EQ(error, errorText(c.error)) << c.key.toStdString();
        }
    }
    // Judging never changes the link.
    EXPECT_EQ(link->successor(), b.get());
    EXPECT_EQ(link->type(), PLLinkType::FinishToStart);
}

TEST_F(LinkEdits, TypeEditIsCheckedUndoneAndRedone)
{
    // Counts the link notifications posted for this document from here on.
    NotificationRecorder recorder(PLLinksDidChange, &document);
    // The present type changes nothing and posts nothing.
    EXPECT_FALSE(link->setLinkValue(1, PLLinkTypeKey));
    // The false result, the silence and the empty undo stack belong together: an edit without
    // effect must not leave a step the user would have to undo.
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undo()->canUndo());

    // The number 3 is start-to-start, which the rules allow between two plain tasks.
    EXPECT_TRUE(link->setLinkValue(3, PLLinkTypeKey));
    EXPECT_EQ(link->type(), PLLinkType::StartToStart);
    EXPECT_EQ(recorder.count(), 1);
    // The notification names the changed link, so a listener can tell which one was edited.
    EXPECT_EQ(recorder.notifications.first().userInfo.value(PLLinksKey).value<PLLinkPtrList>(), PLLinkPtrList { link });
    undo()->undo();
    EXPECT_EQ(link->type(), PLLinkType::FinishToStart);
    undo()->redo();
    EXPECT_EQ(link->type(), PLLinkType::StartToStart);
}

TEST_F(LinkEdits, RefusedTypeShowsAnErrorAndKeepsTheType)
{
    // Finish-to-start into a summary is allowed, which makes this a valid link whose type can then
    // be changed to a forbidden one.
    const auto intoSummary = PLLink::linkWithProject(&project, a.get(), s.get(), PLLinkType::FinishToStart);
    project.addLink(intoSummary, false, false);
    intoSummary->setLinkTypeWithChecks(PLLinkType::FinishToFinish, intoSummary->undoDictionary(), true);
    EXPECT_EQ(intoSummary->type(), PLLinkType::FinishToStart);
    // ASSERT rather than EXPECT, because first() on an empty list would be invalid.
    ASSERT_EQ(sheet.errors.size(), 1);
    // The title names the two ends by their task ids, predecessor first, and the message below
    // carries the rule that was broken.
    EXPECT_EQ(sheet.errors.first().title, errorText("PLLinkCreateErrorTitle").arg(a->taskId()).arg(s->taskId()));
    EXPECT_EQ(sheet.errors.first().message, errorText("PLLinkSummaryTypeNotValid"));
    EXPECT_EQ(sheet.beeps, 1);
    // Covers both steps: neither the refused edit nor adding the link with its two flags false may
    // be undoable.
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(LinkEdits, LeadBeforeTheProjectStartAsksTheUser)
{
    // A lead of two days would start B before the project.
    NotificationRecorder recorder(PLLinksDidChange, &document);
    // Chooses the first option of the message, which gives up the change.
    sheet.answer = 0;
    // A negative lag is a lead, here 1920 minutes. The call returns true although the lag stays at
    // 0, so the result does not tell whether the user went along with the change.
    EXPECT_TRUE(link->setLinkValue(-960 * 2, PLLinkLagKey));
    EXPECT_EQ(link->lag(), 0) << "the first option keeps the link as it was";
    ASSERT_EQ(sheet.messages.size(), 1);
    EXPECT_EQ(sheet.messages.first().kind, PLSchedulingMessageKind::StartBeforeProjectStart);
    // The message concerns the successor, the task that would be moved, and its text contains that
    // task's id.
    EXPECT_EQ(sheet.messages.first().task, b.get());
    EXPECT_TRUE(sheet.messages.first().text.contains(QString::number(b->taskId())));
    // Even the declined edit posts once, unlike the same edit with messages switched off further
    // down.
    EXPECT_EQ(recorder.count(), 1);

    // The second option carries the change out, and a single undo then returns the lag to 0.
    sheet.answer = 1;
    EXPECT_TRUE(link->setLinkValue(-960 * 2, PLLinkLagKey));
    EXPECT_EQ(link->lag(), -1920);
    undo()->undo();
    EXPECT_EQ(link->lag(), 0);

    // Without scheduling messages the change is dropped and the message kept as the last warning; a lag
    // edit then posts nothing.
    project.setShowSchedulingMessages(false);
    // Forgets the notifications of the edits above, so the counts below start from zero.
    recorder.clear();
    link->setLinkLagWhithChecks(-1920, PLDurationFormat::Days, link->undoDictionary(), true);
    EXPECT_EQ(link->lag(), 0);
    // The text is the one the user was shown before, now stored on the project instead of being
    // displayed.
    EXPECT_EQ(project.lastWarningMessage(), sheet.messages.first().text);
    EXPECT_EQ(recorder.count(), 0);
    // A type edit with the same fate still posts.
    link->setLag(-1920);
    // With the lead of 1920 minutes set directly, start-to-start would put B that far before the
    // start of A, which is again before the project start, so the type stays as it was.
    link->setLinkTypeWithChecks(PLLinkType::StartToStart, std::nullopt, true);
    EXPECT_EQ(link->type(), PLLinkType::FinishToStart);
    EXPECT_EQ(recorder.count(), 1);
}

TEST_F(LinkEdits, LagTextAndFormatEdits)
{
    // The text sets both lag and format. Elapsed days count all 24 hours, so 2 ed is 2 * 1440 =
    // 2880 minutes, where two working days would be 960.
    EXPECT_TRUE(link->setLinkValue(QStringLiteral("2 ed"), PLLinkLagStringKey));
    EXPECT_EQ(link->lag(), 2880);
    EXPECT_EQ(link->lagFormat(), PLDurationFormat::ElapsedDays);
    // The same text again gives the same lag and format, which counts as no change.
    EXPECT_FALSE(link->setLinkValue(QStringLiteral("2 ed"), PLLinkLagStringKey));
    // An empty text clears the lag but keeps the format, so the link goes on showing elapsed days.
    EXPECT_TRUE(link->setLinkValue(QString(), PLLinkLagStringKey));
    EXPECT_EQ(link->lag(), 0);
    EXPECT_EQ(link->lagFormat(), PLDurationFormat::ElapsedDays);
    // Steps of one event share a group: start a fresh one for the format edit.
    undo()->removeAllActions();
    // The number 5 stands for the hours format, and reading the field below returns the same
    // number.
    EXPECT_TRUE(link->setLinkValue(5, PLLinkLagFormatKey));
    EXPECT_EQ(link->lagFormat(), PLDurationFormat::Hours);
    EXPECT_EQ(link->linkValueForKey(PLLinkLagFormatKey), QVariant(5));
    // A number that names no format is refused and leaves the lag as it is.
    for (const int refused : { 0, 13, 54, -7 }) {
        EXPECT_FALSE(link->setLinkValue(refused, PLLinkLagFormatKey)) << refused;
        EXPECT_EQ(link->lagFormat(), PLDurationFormat::Hours) << refused;
    }
    // One undo leads straight back to elapsed days: the refused numbers before it added no step of
    // their own to be undone first.
    undo()->undo();
    EXPECT_EQ(link->lagFormat(), PLDurationFormat::ElapsedDays);
}

TEST_F(LinkEdits, NewPredecessorMovesTheLinkBetweenTheTasks)
{
    // The predecessor's list of successor links has to follow the edit. The link must leave A and
    // appear on S1, or the two tasks and the link would disagree about who is connected.
    EXPECT_TRUE(link->setLinkValue(taskValue(s1), PLLinkPredecessorKey));
    EXPECT_EQ(link->predecessor(), s1.get());
    EXPECT_TRUE(a->successorLinks().isEmpty());
    EXPECT_EQ(s1->successorLinks(), QList<std::shared_ptr<PLLink>> { link });
    // S1 is already the predecessor, so nothing changes and the single undo below still reaches
    // the move itself.
    EXPECT_FALSE(link->setLinkValue(taskValue(s1), PLLinkPredecessorKey));
    undo()->undo();
    EXPECT_EQ(link->predecessor(), a.get());
    EXPECT_EQ(a->successorLinks(), QList<std::shared_ptr<PLLink>> { link });
    EXPECT_TRUE(s1->successorLinks().isEmpty());
}

TEST_F(LinkEdits, UndoGivesManualSuccessorsTheirDatesBack)
{
    b->PLEntry::setTaskMode(PLTaskMode::Manual);
    // Read before the edit, because the recalculation changes it and undo must bring back exactly
    // this value.
    const PLDateTime manualStart = b->manualStart();
    EXPECT_TRUE(link->setLinkValue(480, PLLinkLagKey));
    // The recalculation after the edit moved the manual task a working day on and used up the mark.
    EXPECT_FALSE(b->updateManualDates());
    // Two whole days and eight hours after Monday midnight is Wednesday 08:00.
    EXPECT_EQ(b->manualStart(), kMonday + 2 * PLMinutesPerDay + 480);
    undo()->undo();
    EXPECT_EQ(link->lag(), 0);
    // Restoring the lag alone would not be enough: the start of a manual task is a stored value,
    // so undo has to put it back as well.
    EXPECT_EQ(b->manualStart(), manualStart);
}

TEST_F(LinkEdits, AddedLinkIsUndoneAndRedoneAsTheSameObject)
{
    NotificationRecorder recorder(PLLinksDidChange, &document);
    const auto added = PLLink::linkWithProject(&project, s1.get(), s2.get(), PLLinkType::FinishToStart);
    // This link is added so that it can be undone, unlike the links added with both flags false
    // elsewhere in these tests.
    EXPECT_TRUE(project.addLink(added, true, true));
    // A null link is refused, and the count of one below shows that it posts nothing either.
    EXPECT_FALSE(project.addLink(nullptr, true, true));
    EXPECT_EQ(recorder.count(), 1);
    // Adding posts without naming the link, while the notification from undo further down does
    // carry it.
    EXPECT_FALSE(recorder.notifications.first().userInfo.contains(PLLinksKey));
    EXPECT_EQ(s2->predecessorLinks(), QList<std::shared_ptr<PLLink>> { added });

    undo()->undo();
    // Undo has to remove the link in three places: the project's list, the successor's predecessor
    // links and the predecessor's successor links.
    EXPECT_FALSE(project.links().contains(added));
    EXPECT_TRUE(s2->predecessorLinks().isEmpty());
    EXPECT_TRUE(s1->successorLinks().isEmpty());
    EXPECT_EQ(recorder.notifications.last().userInfo.value(PLLinksKey).value<PLLinkPtrList>(), PLLinkPtrList { added });
    undo()->redo();
    // Shared pointers compare by address, so this holds only if redo brings back the very same
    // object and not a copy with the same guid.
    EXPECT_EQ(project.linkWithGuid(added->guid()), added);
    EXPECT_EQ(s2->predecessorLinks(), QList<std::shared_ptr<PLLink>> { added });

    // While links are batched only the flags are set.
    project.setMultipleLinks(true);
    // Between the two setMultipleLinks calls the removal leaves both the recalculation and the
    // rebuild pending, which the flags below show.
    project.removeLink(added, false, false);
    EXPECT_TRUE(project.needsRecalc());
    EXPECT_TRUE(project.needsRebuild());
    project.setMultipleLinks(false);
    EXPECT_EQ(project.linkWithGuid(added->guid()), nullptr);
}

TEST_F(LinkEdits, LinksFromSummaryTasksExpandIntoTheirChildren)
{
    // S1 -> S2 inside S: only S2 hands its work out of S.
    project.addLink(PLLink::linkWithProject(&project, s1.get(), s2.get(), PLLinkType::FinishToStart), false, false);
    // Differs from the defaults in type and lag, so that the checks below can tell copied values
    // from newly made ones.
    const auto fromSummary = PLLink::linkWithProject(&project, s.get(), a.get(), PLLinkType::StartToStart, 60);
    const auto expanded = fromSummary->predecessorLinksForSummaryChildren();
    // S1 is left out because its successor S2 lies inside S, which leaves one link, from S2 to A.
    ASSERT_EQ(expanded.size(), 1);
    EXPECT_EQ(expanded.first()->predecessor(), s2.get());
    EXPECT_EQ(expanded.first()->successor(), a.get());
    EXPECT_EQ(expanded.first()->type(), PLLinkType::StartToStart);
    EXPECT_EQ(expanded.first()->lag(), 60);
    EXPECT_EQ(expanded.first()->lagFormat(), PLDurationFormat::Days);
    // The expanded links exist for the caller alone; if they were attached, A would list a
    // predecessor link the user never made.
    EXPECT_TRUE(a->predecessorLinks().isEmpty()) << "expanded links are not attached";

    // Into the summary: S1 has no predecessor, S2's comes from inside.
    const auto intoSummary = PLLink::linkWithProject(&project, a.get(), s.get(), PLLinkType::FinishToStart);
    // The mirror image of the case above: a child with a predecessor inside the summary is left
    // out, so the link into S becomes one from A to S1.
    const auto children = intoSummary->successorLinksForSummaryChildren();
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children.first()->successor(), s1.get());
    // The link from A to B starts at a plain task, so there are no children to expand and the
    // result is an empty list, not the link itself.
    EXPECT_TRUE(link->predecessorLinksForSummaryChildren().isEmpty()) << "not from a summary";
}
