/*
 * Tests the popovers opened from the inspector: the one that creates and edits a link, and the
 * notes editor for one or several entries. The link tests put a text in the task field, call the
 * handler and compare the result with the project's link rules. The notes tests open the editor on
 * a list of entries, type or clear, and close it, which is the moment the text is written to the
 * model. Both kinds check that undo and notifications come once per user action, or not at all
 * when nothing changed.
 */
#include "InspectorUiTestSupport.h"
#include "controls/ui/PLErrorPopover.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "model/tasks/PLLink.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

class InspectorPopovers : public InspectorUiFixture
{
public:
    void SetUp() override
    {
        showInspector(5);
        // The anchor is a child of the host, so it can be created only after the inspector has
        // been shown, and the host deletes it.
        anchor = new QWidget(host.get());
        anchor->setGeometry(10, 10, 40, 20);
        anchor->show();
    }
    std::shared_ptr<PLLink> link(int from, int to, PLLinkType type = PLLinkType::FinishToStart)
    {
        auto made = PLLink::linkWithProject(&project, task(from), task(to), type);
        project.addLink(made, false, false);
        return made;
    }
    // Reads the flag from the item in the popup's model; this relies on the row of an item being
    // the number of its link type.
    static bool typeEnabled(PLLinkPropsViewController* popover, PLLinkType type)
    {
        auto* model = qobject_cast<QStandardItemModel*>(popover->typePopup()->model());
        return model->item(int(type))->isEnabled();
    }
    QWidget* anchor = nullptr;
};

} // namespace

TEST_F(InspectorPopovers, TheOwnTaskIsFoundByItsIdAndRefusedByTheLinkRules)
{
    auto* popover = PLLinkPropsViewController::sharedController();
    popover->newPredecessorForTask(task(2), QRectF(), anchor);
    ASSERT_TRUE(popover->popover()->isShown());
    // Four of the five tasks are offered, as the list leaves out T2 itself. The search by ID below
    // still finds it, so committing it must be refused by the rules.
    EXPECT_EQ(popover->tasks().size(), 4);
    popover->searchTasks(QStringLiteral("2"));
    ASSERT_EQ(popover->tasks().size(), 1);
    EXPECT_EQ(popover->tasks().first(), task(2));
    popover->taskField()->setEditText(QStringLiteral("2"));
    popover->onTaskChanged();
    // Still being new means that no link was made and the popover waits for another task.
    EXPECT_TRUE(popover->isNew());
    EXPECT_TRUE(task(2)->predecessorLinks().isEmpty());
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());
    EXPECT_FALSE(PLErrorPopover::sharedPopover()->errorView()->errorString().isEmpty());
    PLErrorPopover::sharedPopover()->closePopover();
}

TEST_F(InspectorPopovers, ATaskAlreadyJoinedInTheSameDirectionIsRefused)
{
    link(1, 2);
    auto* popover = PLLinkPropsViewController::sharedController();
    popover->newPredecessorForTask(task(2), QRectF(), anchor);
    popover->taskField()->setEditText(QStringLiteral("1"));
    popover->searchTasks(QStringLiteral("1"));
    popover->onTaskChanged();
    EXPECT_TRUE(popover->isNew());
    // The one link is that made at the start; the popover has not added a second.
    EXPECT_EQ(task(2)->predecessorLinks().size(), 1);
    PLErrorPopover::sharedPopover()->closePopover();
}

TEST_F(InspectorPopovers, TypeItemsThatTheRulesForbidAreDisabled)
{
    // A summary task and its child: only some types may join them.
    auto summary = appendTask(project, QStringLiteral("S"));
    auto child = appendTask(project, QStringLiteral("C"), summary.get());
    for (const auto& each : { summary, child }) {
        each->PLEntry::setTaskMode(PLTaskMode::Automatic);
        each->setIsNull(false);
    }
    rebuildProject(project);
    const auto made = link(1, 2);
    auto* popover = PLLinkPropsViewController::sharedController();
    ASSERT_TRUE(popover->editLink(made, task(1), QRectF(), anchor));
    for (int type = 0; type < 4; ++type) {
        EXPECT_EQ(typeEnabled(popover, PLLinkType(type)),
            project.canCreateLinkFromTask(task(1), task(2), PLLinkType(type), nullptr, false))
            << type;
    }
    // A fixed expectation beside the comparison above, which would also hold if everything were
    // disabled on both sides.
    EXPECT_TRUE(typeEnabled(popover, PLLinkType::FinishToStart));
}

TEST_F(InspectorPopovers, TheLagStepsByDaysAndNotInPercent)
{
    const auto made = link(1, 2);
    auto* popover = PLLinkPropsViewController::sharedController();
    ASSERT_TRUE(popover->editLink(made, task(2), QRectF(), anchor));
    EXPECT_EQ(popover->editType(), 0);
    const struct
    {
        int32_t format;
        int64_t expected;
    } cases[] = { { 7, 480 }, { 8, 480 }, { 19, 0 } };
    for (const auto& c : cases) {
        // Each case starts from zero, so the expected value is that of one step and not a sum.
        made->setLag(0);
        made->setLagFormat(*durationFormatFromStored(c.format));
        popover->lagStepper()->stepUp();
        EXPECT_EQ(made->lag(), c.expected) << "format " << c.format;
        // The stepper returns to 0 after each step. It serves as a direction only; the lag itself
        // is kept by the link.
        EXPECT_EQ(popover->lagStepper()->value(), 0);
    }
    // Negative lags are allowed.
    made->setLag(0);
    made->setLagFormat(PLDurationFormat::Days);
    popover->lagStepper()->stepDown();
    EXPECT_EQ(made->lag(), -480);
}

TEST_F(InspectorPopovers, ThePopoverClosesWhenItsLinkIsUndone)
{
    auto* popover = PLLinkPropsViewController::sharedController();
    popover->newSuccessorForTask(task(1), QRectF(), anchor);
    popover->taskField()->setEditText(QStringLiteral("3"));
    popover->searchTasks(QStringLiteral("3"));
    popover->onTaskChanged();
    ASSERT_EQ(task(1)->successorLinks().size(), 1);
    // Creating the link does not close the popover: it stays open and goes on to edit the new
    // link, which the undo then takes away.
    ASSERT_TRUE(popover->popover()->isShown());
    undo()->undo();
    EXPECT_TRUE(task(1)->successorLinks().isEmpty());
    EXPECT_FALSE(popover->popover()->isShown());
    EXPECT_EQ(popover->currentLink(), nullptr);
}

TEST_F(InspectorPopovers, ThePopoverClosesBeforeASchedulingQuestion)
{
    auto* popover = PLLinkPropsViewController::sharedController();
    ASSERT_TRUE(popover->editLink(link(1, 2), task(1), QRectF(), anchor));
    document.postNotification(SchedulingMessageWillShow);
    // Checked without running events first, so the popover must close while the notification is
    // being posted.
    EXPECT_FALSE(popover->popover()->isShown());
}

TEST_F(InspectorPopovers, NotesOfOneOrSeveralTasks)
{
    for (int number : { 1, 2, 3 })
        task(number)->setNotes(QStringLiteral("Same"));
    auto* notes = PLNotesEditController::sharedController();
    const QList<std::shared_ptr<PLEntry>> three { tasks.at(0), tasks.at(1), tasks.at(2) };
    notes->showRelativeToRect(QRectF(), anchor, &project, three, 0);
    ASSERT_TRUE(notes->popoverVisible());
    EXPECT_EQ(notes->textView()->toPlainText(), QStringLiteral("Same"));
    notes->onBtnDoneClicked();
    EXPECT_FALSE(notes->popoverVisible());
    // The text was not touched, so finishing writes nothing and leaves no undo step.
    EXPECT_FALSE(undo()->canUndo());

    task(3)->setNotes(QStringLiteral("Other"));
    notes->showRelativeToRect(QRectF(), anchor, &project, three, 0);
    // The three texts differ, so none is shown. The placeholder says so without becoming part of
    // the text.
    EXPECT_TRUE(notes->textView()->toPlainText().isEmpty());
    EXPECT_EQ(notes->textView()->placeholderText(), QStringLiteral("Multiple"));
    EXPECT_TRUE(notes->titleLabel()->text().contains(QStringLiteral("Multiple")));
    // Closing without typing changes nothing.
    notes->popover()->close();
    // The empty view counts as untouched here and not as emptied, or the differing notes would all
    // be lost.
    EXPECT_EQ(task(3)->notes(), QStringLiteral("Other"));
    EXPECT_FALSE(undo()->canUndo());

    notes->showRelativeToRect(QRectF(), anchor, &project, three, 0);
    NotificationRecorder recorder(PLTaskDidChange, &document);
    QTest::keyClicks(notes->textView(), QStringLiteral("New"));
    // Typing is undone inside the popover, not in the document.
    EXPECT_FALSE(undo()->canUndo());
    // Closing the popover commits the typed text just as the Done button does.
    notes->popover()->close();
    for (int number : { 1, 2, 3 })
        EXPECT_EQ(task(number)->notes(), QStringLiteral("New")) << number;
    // Three tasks change with one notification, and its empty user info names no single entry.
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_TRUE(recorder.notifications.first().userInfo.isEmpty());
    settle();
    // One undo restores all three, each with its own earlier text.
    undo()->undo();
    EXPECT_EQ(task(1)->notes(), QStringLiteral("Same"));
    EXPECT_EQ(task(3)->notes(), QStringLiteral("Other"));
}

TEST_F(InspectorPopovers, EmptiedNotesAreClearedAndOneEntryIsNamed)
{
    task(4)->setNotes(QStringLiteral("Remove me"));
    auto* notes = PLNotesEditController::sharedController();
    NotificationRecorder recorder(PLTaskDidChange, &document);
    notes->showRelativeToRect(QRectF(), anchor, &project, { tasks.at(3) }, 0);
    // The view showed a text and the user removed it. That is a change, so the notes are cleared,
    // unlike an empty view that was never touched.
    notes->textView()->clear();
    notes->onBtnDoneClicked();
    EXPECT_TRUE(task(4)->notes().isEmpty());
    ASSERT_EQ(recorder.count(), 1);
    // With one entry the notification carries that entry under PLEntryKey, which the batch above
    // leaves out.
    EXPECT_EQ(recorder.notifications.first().userInfo.value(PLEntryKey).value<std::shared_ptr<PLEntry>>(),
        std::static_pointer_cast<PLEntry>(tasks.at(3)));
    // An empty selection shows nothing.
    notes->showRelativeToRect(QRectF(), anchor, &project, {}, 0);
    EXPECT_FALSE(notes->popoverVisible());
}

TEST_F(InspectorPopovers, NotesGoToTheEntriesOfTheOpeningEvenWhenTheRowsChange)
{
    PLTaskInspectorController* page = selectTasks({ 2 });
    ASSERT_TRUE(page);
    page->notesButton()->click();
    auto* notes = PLNotesEditController::sharedController();
    ASSERT_TRUE(notes->popoverVisible());
    // Another view order while the popover is open: row 1 now shows another task.
    window.rows = { task(5), task(4), task(3), task(2), task(1) };
    QTest::keyClicks(notes->textView(), QStringLiteral("For T2"));
    notes->onBtnDoneClicked();
    // The second row now belongs to T4. The text still goes to T2, because the editor holds on to
    // the entries it was opened with and does not look rows up again.
    EXPECT_EQ(task(2)->notes(), QStringLiteral("For T2"));
    EXPECT_TRUE(task(4)->notes().isEmpty());
}
