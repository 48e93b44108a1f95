/*
 * Exercises the popovers of the chart: choosing a hammock task's bounds, the hover information for
 * tasks and links, and the link editor. Most tests fill a field of a shared controller, call its
 * change handler directly, then check the model, the undo stack and the error popover. The
 * controllers are shared by all tests of the process, so the fixture switches their animation off
 * before each test and restores delays and closes popovers after it. The information popovers are
 * driven by timers, so their tests wait for states instead of assuming them. The clipping of an
 * anchor is pure geometry and is tested without the fixture.
 */
#include "../InspectorTestSupport.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLPopover.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "inspectors/ui/PLLinkPropsViewController2.h"
#include "inspectors/ui/PLLinkPropsViewController3.h"
#include "inspectors/ui/PLSelectTaskPopoverController.h"
#include "inspectors/ui/PLTaskComboBox.h"
#include "inspectors/ui/PLTaskPropsViewController.h"
#include "model/tasks/PLLink.h"
#include "platform/PLLocalizedString.h"
#include "support/Waiting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

/// Tasks T1 … T5 and a shown window with an anchor view for the chart's popovers.
class ChartPopovers : public InspectorFixture
{
protected:
    void SetUp() override
    {
        makeTasks(5);
        host = std::make_unique<QWidget>();
        host->resize(600, 400);
        anchor = new QWidget(host.get());
        anchor->setGeometry(50, 150, 400, 40);
        // The popovers attach to a widget in this window, so it is shown first. The result of the
        // wait is dropped: a slow platform does not fail a test here.
        host->show();
        (void)QTest::qWaitForWindowExposed(host.get(), 2000);
        // Tests read isShown() directly after a call that opens or closes a popover, so no
        // animation may lie between the call and the state.
        PLTaskPropsViewController::sharedController()->popover()->setAnimates(false);
        PLLinkPropsViewController3::sharedController()->popover()->setAnimates(false);
        PLLinkPropsViewController2::sharedController()->popover()->setAnimates(false);
        PLSelectTaskPopoverController::sharedController()->popover()->setAnimates(false);
    }
    void TearDown() override
    {
        // The delays live in the shared controller. Without this reset the 60 and 300 ms of the
        // timer test would carry over into later tests.
        PLTaskPropsViewController::sharedController()->setDelays(1000, 10000);
        PLTaskPropsViewController::sharedController()->hideAnimated(false);
        PLLinkPropsViewController3::sharedController()->hideAnimated(false);
        PLLinkPropsViewController2::sharedController()->popover()->close();
        PLSelectTaskPopoverController::sharedController()->popover()->close();
        PLErrorPopover::sharedPopover()->closePopover();
        // The host goes last, after the popovers that were anchored to its child have been closed.
        host.reset();
    }
    // Creates the link and adds it to the project. The addition can be undone, so tests that count
    // undo groups clear the stack after calling this. The returned pointer keeps the link alive
    // after the project has dropped it.
    std::shared_ptr<PLLink> link(int from, int to, PLLinkType type = PLLinkType::FinishToStart)
    {
        auto made = PLLink::linkWithProject(&project, task(from), task(to), type);
        project.addLink(made, true, true);
        return made;
    }
    // Looks expected texts up in the same string tables as the controllers, so the checks do not
    // depend on the language of the run.
    static QString text(const char* table, const char* key)
    {
        return PLLocalizedString(QString::fromLatin1(table), QString::fromLatin1(key));
    }

    std::unique_ptr<QWidget> host;
    // Owned by the host as its Qt parent, so it must not be deleted separately and is gone once
    // the host is reset.
    QWidget* anchor = nullptr;
};

TEST_F(ChartPopovers, SelectTaskPopoverSetsABoundInOneStepAndRefusesTheHammockItself)
{
    PLTask* hammock = task(5);
    // The qualified name calls PLEntry's own setter and bypasses whatever PLTask declares under
    // that name.
    hammock->PLEntry::setTaskMode(PLTaskMode::Hammock);
    hammock->setHammockTaskStart(task(1));
    hammock->setHammockTaskFinish(task(2));
    rebuildProject(project);
    // Drops the steps the setup left, so that the group count below measures only the change made
    // through the popover.
    undo()->removeAllActions();
    auto* popover = PLSelectTaskPopoverController::sharedController();
    ASSERT_TRUE(popover->editTaskLink(1, hammock, QRectF(0, 0, 10, 10), anchor));
    EXPECT_EQ(popover->taskField()->currentText(), task(2)->description()) << "kind 1 shows the finish task";
    const QList<PLTask*> offered = popover->taskField()->search().candidates();
    // T5 is missing because a hammock task cannot bound itself, while its two current bounds stay
    // on offer.
    EXPECT_EQ(offered, QList<PLTask*>({ task(1), task(2), task(3), task(4) }));

    NotificationRecorder changes(PLTaskDidChange, nullptr);
    popover->taskField()->setEditText(QStringLiteral("4"));
    // Setting the text does not commit anything; this handler does. It resolves "4" as a task ID
    // and replaces the finish bound T2 by T4, leaving the start bound alone.
    popover->onTaskChanged();
    EXPECT_EQ(hammock->hammockTaskFinish(), task(4));
    EXPECT_EQ(hammock->hammockTaskStart(), task(1));
    EXPECT_GE(changes.count(), 1);
    QCoreApplication::processEvents();
    // The new bound and all that followed from it must form a single undo step.
    EXPECT_EQ(undo()->undoGroupCount(), 1);

    // Its own ID names a task that cannot bound it: refused, nothing written.
    popover->taskField()->setEditText(QStringLiteral("5"));
    popover->onTaskChanged();
    // The bound is still T4 from the accepted edit, and the error popover carries the reason for
    // the refusal.
    EXPECT_EQ(hammock->hammockTaskFinish(), task(4));
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(), text("PLErrorStrings", "ValueNotEmpty"));
    // A text that names no candidate clears the bound.
    popover->taskField()->setEditText(QStringLiteral("nothing like it"));
    popover->onTaskChanged();
    EXPECT_EQ(hammock->hammockTaskFinish(), nullptr);
    undo()->undo();
    // One undo takes back the clearing alone: the finish returns to T4, not to the T2 of the
    // beginning.
    EXPECT_EQ(hammock->hammockTaskFinish(), task(4));

    // Kind 0 edits the start task.
    popover->popover()->close();
    ASSERT_TRUE(popover->editTaskLink(0, hammock, QRectF(0, 0, 10, 10), anchor));
    EXPECT_EQ(popover->taskField()->currentText(), task(1)->description());
    // An unfinished text with an opening bracket and the ID is enough to find T3.
    popover->taskField()->setEditText(QStringLiteral("(3"));
    popover->onTaskChanged();
    EXPECT_EQ(hammock->hammockTaskStart(), task(3));
}

TEST_F(ChartPopovers, TaskInformationShowsTheValuesOfEachTaskMode)
{
    auto* info = PLTaskPropsViewController::sharedController();
    PLTask* automatic = task(1);
    PLTask* manual = task(2);
    manual->PLEntry::setTaskMode(PLTaskMode::Manual);
    // A manual task may carry a free text in place of a date, and the popover must show it word
    // for word.
    manual->setManualStartText(QStringLiteral("early May"));
    PLTask* hammock = task(3);
    hammock->PLEntry::setTaskMode(PLTaskMode::Hammock);
    // Only the start bound is set, so the finish has nothing to show and must read "-" below.
    hammock->setHammockTaskStart(task(4));
    const QString longStart = project.sharedLongDateFormatter().stringFromDate(nsDateFromDateTime(automatic->start()));
    const QRectF bar(10, 10, 100, 20);

    // The labels are filled within the call, before the display delay has passed, so the test
    // reads them without waiting for the popover.
    info->showForTask(automatic, anchor, bar);
    EXPECT_EQ(info->titleLabel()->text(), text("PLTaskPropsStrings", "TaskPropsTitle") + QStringLiteral("T1"));
    EXPECT_EQ(info->modeValue()->text(), text("LocalizableStrings", "PLTaskModeAutomaticallyScheduled"));
    EXPECT_EQ(info->startValue()->text(), longStart);
    // 480 is the length of one project day, written in the task's own duration format.
    EXPECT_EQ(info->durationValue()->text(), PLTask::durationStringValue(480, automatic->durationFormat(), &project));
    EXPECT_TRUE(info->actualDurationValue()->text().endsWith(QStringLiteral(" - 0%")));

    info->showForTask(manual, anchor, bar);
    EXPECT_EQ(info->modeValue()->text(), text("LocalizableStrings", "PLTaskModeManuallyScheduled"));
    EXPECT_EQ(info->startValue()->text(), QStringLiteral("early May"));

    info->showForTask(hammock, anchor, bar);
    EXPECT_EQ(info->modeValue()->text(), text("LocalizableStrings", "PLTaskModeHammock"));
    // The start of a hammock task names the bounding task, ID first, with more text after it.
    // Duration and work stay blank instead of showing figures.
    EXPECT_TRUE(info->startValue()->text().startsWith(QStringLiteral("(4) T4 ")));
    EXPECT_EQ(info->finishValue()->text(), QStringLiteral("-"));
    EXPECT_TRUE(info->durationValue()->text().isEmpty());
    EXPECT_TRUE(info->workValue()->text().isEmpty());

    // A mode a damaged file may carry leaves no values of the task shown before.
    info->showForTask(automatic, anchor, bar);
    task(5)->PLEntry::setTaskMode(static_cast<PLTaskMode>(7));
    info->showForTask(task(5), anchor, bar);
    // The title still follows the new task; only the value labels are emptied.
    EXPECT_EQ(info->titleLabel()->text(), text("PLTaskPropsStrings", "TaskPropsTitle") + QStringLiteral("T5"));
    for (QLabel* value : { info->modeValue(), info->startValue(), info->finishValue(), info->durationValue(),
             info->workValue(), info->actualDurationValue(), info->actualWorkValue() })
        EXPECT_TRUE(value->text().isEmpty()) << value->text().toStdString();
}

TEST_F(ChartPopovers, TaskInformationWaitsForTheRestAndMovesAtOnceWhileShown)
{
    auto* info = PLTaskPropsViewController::sharedController();
    // The popover appears 60 ms after the pointer rests and hides 300 ms after it appeared.
    info->setDelays(60, 300);
    // Each step below comes from a timer due before or after the delay it tests ends: timers fire in the
    // order of their due times, however late a busy machine fires them.
    QObject steps;
    // The plain flags start with the value the test does not expect, so a step that never ran
    // fails the check. The optionals tell "not looked yet" from "looked and hidden", which is what
    // the waits below test for.
    bool shownAtTheMove = true;
    std::optional<bool> shownBeforeTheNewDelayEnds;
    bool shownAtTheSecondMove = false;
    QRectF secondMoveRect;
    std::optional<bool> shownAfterTheFirstHideDelay;
    // While shown, another bar moves it at once and restarts the hide delay: the second move comes 200 ms after
    // it shows, the look 400 ms after, past the end of the first hide delay and before that of the second.
    QObject::connect(
        &info->displayTimer(), &QTimer::timeout, &steps,
        [&] {
            // Both timers start at the timeout of the display timer, so their times count from the
            // showing. They use steps as context: if an assertion leaves the test early, its
            // destruction cancels callbacks that refer to local variables.
            QTimer::singleShot(200, Qt::PreciseTimer, &steps, [&] {
                info->showForTask(task(3), anchor, QRectF(200, 5, 50, 20));
                shownAtTheSecondMove = info->popover()->isShown();
                secondMoveRect = info->currentDisplayRect();
            });
            // The first hide delay would end at 300 ms, the restarted one ends at 200 + 300 = 500
            // ms. A look at 400 ms therefore finds the popover only if the move restarted the
            // delay.
            QTimer::singleShot(
                400, Qt::PreciseTimer, &steps, [&] { shownAfterTheFirstHideDelay = info->popover()->isShown(); });
        },
        Qt::SingleShotConnection);
    info->showForTask(task(1), anchor, QRectF(10, 5, 50, 20));
    EXPECT_FALSE(info->popover()->isShown()) << "shown only after the rest";
    // Onto another bar before the delay ends: the delay starts again.
    QTimer::singleShot(30, Qt::PreciseTimer, &steps, [&] {
        shownAtTheMove = info->popover()->isShown();
        info->showForTask(task(2), anchor, QRectF(100, 5, 50, 20));
        // The first delay would end at 60 ms. The move at 30 ms puts the end at 90 ms, and this
        // look comes at 30 + 40 = 70 ms, between the two.
        QTimer::singleShot(
            40, Qt::PreciseTimer, &steps, [&] { shownBeforeTheNewDelayEnds = info->popover()->isShown(); });
    });
    ASSERT_TRUE(waitUntil([&] { return shownBeforeTheNewDelayEnds.has_value(); }, "the move to the second bar"));
    EXPECT_FALSE(shownAtTheMove);
    EXPECT_FALSE(*shownBeforeTheNewDelayEnds);
    ASSERT_TRUE(waitUntil([info] { return info->popover()->isShown(); }, "the rest shows the information"));
    EXPECT_EQ(info->currentTask(), task(2));
    ASSERT_TRUE(waitUntil([&] { return shownAfterTheFirstHideDelay.has_value(); }, "the move to the third bar"));
    EXPECT_TRUE(shownAtTheSecondMove);
    EXPECT_EQ(secondMoveRect, QRectF(200, 5, 50, 20));
    EXPECT_TRUE(*shownAfterTheFirstHideDelay) << "the hide delay started again with the move";
    ASSERT_TRUE(waitUntil([info] { return !info->popover()->isShown(); }, "the countdown hides the information"));
    // Leaving the bars hides it and forgets the anchor.
    info->showForTask(task(1), anchor, QRectF(10, 5, 50, 20));
    // The popover is hidden here and only the display timer is pending. A null task must stop that
    // timer, or the information would appear after the pointer has left.
    info->showForTask(nullptr, anchor, {});
    EXPECT_FALSE(info->displayTimer().isActive());
    EXPECT_EQ(info->currentDisplayView(), nullptr);
}

TEST(TaskInformationAnchor, ABarBeyondTheVisibleWidthAnchorsOnItsVisiblePart)
{
    const QRectF visible(0, 0, 400, 300);
    struct Case
    {
        QRectF bar;
        QRectF anchor;
    };
    // A bar inside the view stays as it is. One from 350 to 550 keeps 350 to 400, so 50 wide; one
    // from -100 to 200 keeps 0 to 200; one that sticks out on both sides becomes the full width of
    // 400.
    const Case cases[] = {
        { QRectF(50, 10, 100, 20), QRectF(50, 10, 100, 20) },
        { QRectF(350, 10, 200, 20), QRectF(350, 10, 50, 20) },
        { QRectF(-100, 10, 300, 20), QRectF(0, 10, 200, 20) },
        { QRectF(-100, 10, 700, 20), QRectF(0, 10, 400, 20) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLTaskPropsViewController::clippedAnchor(c.bar, visible), c.anchor);
}

TEST_F(ChartPopovers, LinkInformationShowsTheTypeWithItsLagAtOnce)
{
    auto plain = link(1, 2);
    auto lagged = link(2, 3);
    lagged->setLagFormat(PLDurationFormat::Days);
    lagged->setLag(2 * 480);
    auto* info = PLLinkPropsViewController3::sharedController();
    info->showForLink(lagged.get(), QPointF(30, 10), anchor);
    // Unlike the task information, this one has no display delay: it is shown when the call
    // returns, with its hide countdown already running.
    EXPECT_TRUE(info->popover()->isShown());
    EXPECT_TRUE(info->hideTimer().isActive());
    EXPECT_EQ(info->predecessorName()->text(), task(2)->description());
    EXPECT_EQ(info->successorName()->text(), task(3)->description());
    EXPECT_EQ(
        info->linkTypeDesc()->text(), lagged->shortLinkTypeString() + QStringLiteral(" +") + lagged->lagStringValue());
    info->showForLink(plain.get(), QPointF(30, 10), anchor);
    // A lag of zero adds nothing to the type, and nothing of the lagged link shown before may
    // remain.
    EXPECT_EQ(info->linkTypeDesc()->text(), plain->shortLinkTypeString());
    info->showForLink(nullptr, {}, anchor);
    ASSERT_TRUE(waitUntil([info] { return !info->popover()->isShown(); }, "leaving the link hides its information"));
    EXPECT_FALSE(info->hideTimer().isActive());
    EXPECT_TRUE(info->linkTypeDesc()->text().isEmpty());
}

TEST_F(ChartPopovers, LinkEditorEnablesTheAllowedTypesAndStepsTheLagByItsUnit)
{
    auto forward = link(1, 2);
    link(2, 3);
    auto back = link(3, 4);
    undo()->removeAllActions();
    auto* editor = PLLinkPropsViewController2::sharedController();
    ASSERT_TRUE(editor->editLink(forward, QPointF(20, 10), anchor));
    EXPECT_EQ(editor->predecessorName()->text(), task(1)->description());
    // The row of an item equals the number of its link type. The same model is read again after
    // the editor has moved to another link.
    auto* model = qobject_cast<QStandardItemModel*>(editor->typePopup()->model());
    for (int type = 0; type < 4; ++type)
        EXPECT_TRUE(model->item(type)->isEnabled()) << type;

    forward->setLagFormat(PLDurationFormat::Days);
    // The stepper's value gives only the direction, 1 or -1; the handler turns it into one unit of
    // the lag's format.
    editor->lagStepper()->setValue(1);
    editor->onStepperLinkLagClicked();
    EXPECT_EQ(forward->lag(), 480) << "a day of the project";
    forward->setLagFormat(PLDurationFormat::ElapsedDays);
    editor->lagStepper()->setValue(-1);
    editor->onStepperLinkLagClicked();
    // From 480 one step down gives 0. A step of a 24-hour day, 1440, would give 480 - 1440 = -960.
    EXPECT_EQ(forward->lag(), 0) << "elapsed days step by the project's day too";
    forward->setLagFormat(PLDurationFormat::Percent);
    editor->lagStepper()->setValue(1);
    editor->onStepperLinkLagClicked();
    // In percent there is no unit to step by, so the lag keeps its value.
    EXPECT_EQ(forward->lag(), 0);
    editor->lagField()->setText(QString());
    editor->onLinkLagChanged();
    EXPECT_EQ(forward->lag(), 0);
    editor->popover()->close();

    // A link from T3 to T4 may not become one that closes a circle through T1 → T2 → T3.
    ASSERT_TRUE(editor->editLink(back, QPointF(20, 10), anchor));
    for (int type = 0; type < 4; ++type) {
        // The expected state is asked of the project's own rule, so the popup is held to the same
        // answer that creating a link would get.
        const bool allowed = project.canCreateLinkFromTask(task(3), task(4), PLLinkType(type), nullptr, false);
        EXPECT_EQ(model->item(type)->isEnabled(), allowed) << type;
    }
}

TEST_F(ChartPopovers, LinkEditorClosesWhenItsLinkGoesAndKeepsARefusedLag)
{
    auto first = link(1, 2);
    auto second = link(3, 4);
    undo()->removeAllActions();
    auto* editor = PLLinkPropsViewController2::sharedController();
    ASSERT_TRUE(editor->editLink(first, QPointF(20, 10), anchor));
    // A lag text the link rules refuse (its successor became a hammock task) keeps the editor on its link.
    task(2)->PLEntry::setTaskMode(PLTaskMode::Hammock);
    editor->lagField()->setText(QStringLiteral("1"));
    // QLineEdit::setText() clears the modified flag, so it is set by hand to make the text count
    // as typed by the user.
    editor->lagField()->setModified(true);
    // Changing to another link first commits the pending lag. As that is refused, the call returns
    // false and the editor stays where it was.
    EXPECT_FALSE(editor->editLink(second, QPointF(20, 10), anchor));
    EXPECT_EQ(editor->currentLink(), first);
    task(2)->PLEntry::setTaskMode(PLTaskMode::Automatic);
    editor->lagField()->setText(first->lagStringValue());
    // With the old text back and the flag cleared, nothing is pending that could block the
    // deletion below.
    editor->lagField()->setModified(false);
    PLErrorPopover::sharedPopover()->closePopover();

    editor->deleteButton()->click();
    EXPECT_FALSE(editor->popover()->isShown());
    EXPECT_EQ(project.indexOfLink(first.get()), -1);
    QCoreApplication::processEvents();
    EXPECT_EQ(undo()->undoGroupCount(), 1);
    undo()->undo();
    EXPECT_GE(project.indexOfLink(first.get()), 0);
    EXPECT_FALSE(editor->popover()->isShown()) << "undoing the deletion does not open it again";

    // Undoing the creation of the link it shows closes it.
    undo()->removeAllActions();
    auto made = link(2, 5);
    QCoreApplication::processEvents();
    ASSERT_TRUE(editor->editLink(made, QPointF(20, 10), anchor));
    undo()->undo();
    // The link was the only thing on the stack, so this undo removed it, and the editor has to let
    // go of it as well as close.
    EXPECT_FALSE(editor->popover()->isShown());
    EXPECT_EQ(editor->currentLink(), nullptr);
}

} // namespace
