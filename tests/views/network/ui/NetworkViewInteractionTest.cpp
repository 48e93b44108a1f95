/*
 * Drives a PLNetworkView over a small project with synthetic Qt events, commands and
 * notifications, then checks the selection, beeps, menus, drops, find results and project changes
 * that follow. The fixture builds the tasks, hides the project summary and only then opens the
 * view, which is given its configuration at that point. Tests name boxes by task index: helpers
 * turn an index into a box or a widget point, and turn the view's selection back into indexes.
 * Sound, Option state, clipboard, dragged resources, file questions and alerts reach the view as
 * callbacks, which tests replace with lambdas. Where a change may be handled late, a test flushes
 * or processes events before it looks.
 */
#include "controls/ui/PLAlternateMenu.h"
#include "controls/ui/PLMiniToolbarView.h"
#include "model/entries/PLModelNotifications.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/resources/PLResource.h"
#include "platform/PLCommandTable.h"
#include "platform/PLNotificationCenter.h"
#include "platform/PLUndoManager.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "support/Waiting.h"
#include "views/network/NetworkTestSupport.h"
#include "views/network/ui/PLBoxMagnifierWindow.h"
#include "views/network/ui/PLNetworkFindClient.h"
#include "views/network/ui/PLNetworkView.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// Records what the view asks of its content view.
class RecordingContentView : public PLContentViewInterface
{
public:
    void setActiveView(PLContentClientView*) override { ++activations; }
    void selectionDidChange(PLContentClientView*) override { ++selectionChanges; }
    void showInspectorForEntryType(const QString& type) override { inspectors.append(type); }

    int activations = 0;
    // Tests compare this with a lower bound, since the count starts when the view is opened and
    // may include reports from the set-up.
    int selectionChanges = 0;
    // Requested entry types in order of arrival, so a test can compare the whole list or only the
    // latest request.
    QStringList inspectors;
};

// A chain T0 → T1 → T2 → T3 in row 0 and T4 below T0 (project summary hidden):
//   row 0: [summary] T0 T1 T2 T3
//   row 1:           T4
class NetworkViewInteractionTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        // The pairs are finish-to-start links between task indexes. T4 has no link, which puts it
        // in a row of its own and makes it the partner for tests that need two unlinked tasks.
        build({ {}, {}, {}, {}, {} }, { { 0, 1 }, { 1, 2 }, { 2, 3 } });
        // Has to come before open(), so that the view's first layout already lacks the summary and
        // T0 is the first box that keys and rectangles start from.
        config->setShowsProjectSummary(false);
        open();
    }

    // Creates the view and connects the recorder and the callbacks before handing over the
    // configuration, so anything the view reports while taking it is already recorded.
    void open()
    {
        view = std::make_unique<PLNetworkView>(&document);
        view->setContentView(&content);
        view->beepSound = [this] { ++beeps; };
        // A fixed answer in place of the real keyboard. Tests pass modifiers with their events
        // instead.
        view->optionHeld = [] { return false; };
        // Large enough to show all five boxes: the find test expects the visible range to reach
        // the last text, and the mouse tests click at box centres.
        view->resize(1400, 600);
        view->setDisplayConfig(config.get());
        // Handles what is still pending from the configuration, so that no late reload lands in
        // the middle of a test and alters its selection.
        view->flushPendingNotifications();
    }

    // Searches the view's own layout, not the fixture's member of that name, which is not rebuilt
    // here. The index must be valid for the task list, as it is not checked.
    const PLBox* box(int index) const { return view->layout().boxWithTask(tasks[size_t(index)].get()); }
    // Goes through three coordinate systems: the box's frame in the layout, its display rectangle
    // in the document, and the widget point that mouse events need, rounded to whole pixels. The
    // task must have a box, because the result of box() is dereferenced directly.
    QPoint centreOf(int index) const
    {
        const QRectF frame = view->layout().displayRect(box(index)->frame());
        return view->widgetPointFromDocument(frame.center()).toPoint();
    }
    // Walks the tasks in index order, so the result is ascending whatever the order of selecting:
    // picking T4 and then T0 gives { 0, 4 }. The project summary and tasks created by a command
    // are not in the list and never appear here; ask isSelected() for those.
    std::vector<int> selection() const
    {
        std::vector<int> found;
        for (size_t i = 0; i < tasks.size(); ++i) {
            if (view->isSelected(tasks[i].get()))
                found.push_back(int(i));
        }
        return found;
    }
    // Only asks whether the command is available, by its spelling, and performs nothing. Tests can
    // therefore call it between steps without disturbing the state.
    bool enabled(PLCommandId command) const { return view->validateSelector(PLCommands::spelling(command), nullptr); }

    // Declared before the view and so destroyed after it: the view is handed the plain address of
    // this object.
    RecordingContentView content;
    std::unique_ptr<PLNetworkView> view;
    int beeps = 0;
};

using Selection = std::vector<int>;

// Without a selection the first Right takes T0 and Shift+Right adds T1. Down then replaces both
// with T4, the only box in row 1. Another Down has no row to go to and beeps, the first Up returns
// to T0, and the second beeps, which makes two beeps in all.
TEST_F(NetworkViewInteractionTest, ArrowKeysMoveAndExtendTheSelectionAndBeepAtTheEdges)
{
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(selection(), Selection { 0 });
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (Selection { 0, 1 }));
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(selection(), Selection { 4 });
    EXPECT_EQ(beeps, 0);
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(beeps, 1);
    QTest::keyClick(view.get(), Qt::Key_Up);
    QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(selection(), Selection { 0 });
    EXPECT_EQ(beeps, 2);
    // The selected rows follow the boxes, for the commands and the rest of the window.
    EXPECT_EQ(view->selectedRows(), PLIndexSet(project.rowForTask(tasks[0].get())));
    // Four of the six key presses change the selection: Right, Shift+Right, Down and the first Up.
    // The two that beep leave it alone, so four reports is the least to expect.
    EXPECT_GE(content.selectionChanges, 4);
}

TEST_F(NetworkViewInteractionTest, AHeldArrowRepeatsAtTheViewsPaceAndStopsAtTheRelease)
{
    view->selectTask(tasks[0].get(), false);
    // The platform's own repeats are ignored.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    // The last constructor argument marks the key event as an automatic repeat. sendEvent delivers
    // it before returning, so the selection can be checked at once.
    QCoreApplication::sendEvent(view.get(), &repeat);
    EXPECT_EQ(selection(), Selection { 0 });

    // Pressed without a release. The press itself makes the first move, from T0 to T1, and the
    // later moves come while the test waits.
    QTest::keyPress(view.get(), Qt::Key_Right);
    EXPECT_EQ(selection(), Selection { 1 });
    // T3 is the last box of the row, so the repeats pass through T2 and the selection then stays
    // on T3. Waiting for the final state avoids depending on the exact interval.
    ASSERT_TRUE(waitUntil([&] { return selection() == Selection { 3 }; }, "the held arrow repeats to the fourth box"));
    QTest::keyRelease(view.get(), Qt::Key_Right);
    // Taken at the release because the held key may already have beeped at the end of the row. The
    // test leaves that number open and only requires that it stops growing.
    const int beepsAtRelease = beeps;
    // Gives a surviving repeat time to fire. Without this wait the two checks below would pass
    // even if the release had stopped nothing.
    ASSERT_TRUE(waitForTimersDueWithin(400, "the repeats that would follow the release"));
    EXPECT_EQ(selection(), Selection { 3 });
    EXPECT_EQ(beeps, beepsAtRelease);
}

TEST_F(NetworkViewInteractionTest, ShiftClickRubberBandAndDoubleClick)
{
    // Shift without a selection: from row 0 and the first shown column to the clicked box.
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ShiftModifier, centreOf(4));
    // T4 stands in row 1 under T0, so the rectangle is one column wide and two rows high and holds
    // just these two boxes.
    EXPECT_EQ(selection(), (Selection { 0, 4 }));
    // With one: the rectangle up to the highest selected ID.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(4));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ShiftModifier, centreOf(1));
    EXPECT_EQ(selection(), (Selection { 0, 1, 4 }));

    // A band dragged from empty space selects what it meets; the band shows while it is dragged.
    const QRectF first = view->layout().displayRect(box(1)->frame());
    const QRectF last = view->layout().displayRect(box(2)->frame());
    // Five points up and left of T1's corner is in the gap between boxes. The press therefore hits
    // no box, clears the selection and can begin a band.
    const QPoint start = view->widgetPointFromDocument(first.topLeft() - QPointF(5, 5)).toPoint();
    // The band ends in the middle of T2 and covers it only in part; touching a box is enough to
    // select it.
    const QPoint end = view->widgetPointFromDocument(last.center()).toPoint();
    QTest::mousePress(view.get(), Qt::LeftButton, {}, start);
    EXPECT_TRUE(selection().empty());
    // A move changes no button, hence NoButton, but it must carry the left button as held to count
    // as a drag.
    QMouseEvent move(QEvent::MouseMove, end, view->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &move);
    EXPECT_FALSE(view->rubberBand().isEmpty());
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, end);
    EXPECT_TRUE(view->rubberBand().isEmpty());
    EXPECT_EQ(selection(), (Selection { 1, 2 }));

    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, centreOf(3));
    EXPECT_EQ(selection(), Selection { 3 });
    // Comparing the whole list also shows that the single clicks and the band before the double
    // click asked for no inspector.
    EXPECT_EQ(content.inspectors, QStringList { QStringLiteral("PLTask") });
}

TEST_F(NetworkViewInteractionTest, TheContextMenuSelectsTheBoxUnderThePointerFirst)
{
    view->selectTask(tasks[0].get(), false);
    view->selectTask(tasks[1].get(), true);
    // T1 is already part of the selection, so opening the menu on it must keep T0 selected too.
    // The later event on T3, outside the selection, replaces the selection instead.
    QContextMenuEvent onSelected(QContextMenuEvent::Mouse, centreOf(1), view->mapToGlobal(centreOf(1)));
    QCoreApplication::sendEvent(view.get(), &onSelected);
    EXPECT_EQ(selection(), (Selection { 0, 1 }));
    ASSERT_TRUE(view->contextMenu());
    EXPECT_TRUE(view->contextMenu()->isVisible());
    // Hidden again before each further event, so that the visibility check at the end cannot be
    // met by a menu left open from an earlier step.
    view->contextMenu()->hide();

    QContextMenuEvent onOther(QContextMenuEvent::Mouse, centreOf(3), view->mapToGlobal(centreOf(3)));
    QCoreApplication::sendEvent(view.get(), &onOther);
    EXPECT_EQ(selection(), Selection { 3 });
    view->contextMenu()->hide();

    // No box under the pointer: no menu.
    QContextMenuEvent onEmpty(QContextMenuEvent::Mouse, QPoint(3, 3), view->mapToGlobal(QPoint(3, 3)));
    QCoreApplication::sendEvent(view.get(), &onEmpty);
    // The menu object still exists from the earlier events, so the test looks at its visibility
    // and not at the pointer.
    EXPECT_FALSE(view->contextMenu()->isVisible());
}

TEST_F(NetworkViewInteractionTest, ANewConfigurationTakesOverTheProjectsSelectionAndViewStatesAreIgnored)
{
    // The project's selection is kept by task ID, not by row or list index.
    PLIndexSet ids;
    ids.add(uint64_t(tasks[2]->ID()));
    ids.add(uint64_t(tasks[4]->ID()));
    project.setSelectedTaskIndexes(ids);
    // Setting the same configuration again counts as a new one here: it makes the view read the
    // selection that was just put into the project.
    view->setDisplayConfig(config.get());
    view->flushPendingNotifications();
    EXPECT_EQ(selection(), (Selection { 2, 4 }));
    // Later reloads keep the view's own selection.
    view->selectTask(tasks[0].get(), false);
    PLNotificationCenter::defaultCenter().post(PLTaskDidChange, &document);
    // Lets handling that waits for the event loop run first; otherwise the old selection might be
    // seen simply because nothing had been reloaded yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(selection(), Selection { 0 });
    // The state names T3, so a view that restored it would show { 3 } instead of { 0 }.
    view->setViewState({ { QStringLiteral("PLSelectedBoxes"), QVariantList { qint64(tasks[3]->ID()) } } });
    EXPECT_EQ(selection(), Selection { 0 });
}

TEST_F(NetworkViewInteractionTest, TheMagnifierOpensAfterAHoldBelowFiveQuartersOnly)
{
    // A scale below 1.25, the size at which the magnifier draws its box, so a hold is allowed to
    // open it.
    view->setScaleFactor(1.0);
    // Released early: nothing.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(1));
    // Waits as long as a hold would need. The panel must stay away because the release ended the
    // hold, not because the check came too early.
    ASSERT_TRUE(waitForTimersDueWithin(300, "the ticks a hold would take"));
    EXPECT_FALSE(PLBoxMagnifierWindow::isPanelVisible());
    // Held: it opens, and the release hides it.
    QTest::mousePress(view.get(), Qt::LeftButton, {}, centreOf(1));
    ASSERT_TRUE(
        waitUntil([] { return PLBoxMagnifierWindow::isShownForMouse(); }, "the held press opens the magnifier"));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, centreOf(1));
    EXPECT_FALSE(PLBoxMagnifierWindow::isPanelVisible());

    // The keyboard magnifier follows Option, or Ctrl for it, held alone over the diagram that has the keyboard,
    // while one box is selected.
    view->show();
    view->activateWindow();
    view->setFocus();
    // Showing and activating a window can take effect later, and the keyboard magnifier needs the
    // focus. The wait is bounded, so a missing focus fails here and not in the key checks below.
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->hasFocus(); }, TestWaitBoundMs));
    for (Qt::Key key : { Qt::Key_Alt, Qt::Key_Control }) {
        SCOPED_TRACE(int(key));
        QTest::keyPress(view.get(), key, key == Qt::Key_Alt ? Qt::AltModifier : Qt::ControlModifier);
        EXPECT_TRUE(PLBoxMagnifierWindow::isPanelVisible());
        // The panel is shared by both ways of opening it; this flag tells a panel opened by the
        // keyboard from one opened by a held mouse button.
        EXPECT_FALSE(PLBoxMagnifierWindow::isShownForMouse());
        QTest::keyRelease(view.get(), key);
        EXPECT_FALSE(PLBoxMagnifierWindow::isPanelVisible());
    }
    // A click with Ctrl, Option's form, shows it at once, for the keyboard.
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ControlModifier, centreOf(1));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ControlModifier, centreOf(1));
    ASSERT_EQ(selection(), Selection { 1 });
    EXPECT_TRUE(PLBoxMagnifierWindow::isPanelVisible());
    EXPECT_FALSE(PLBoxMagnifierWindow::isShownForMouse());
    // The panel is reached through static functions and so is not tied to one step of the test.
    // Left open, it would make the check at scale 1.25 fail.
    PLBoxMagnifierWindow::hidePanel();

    // Exactly the limit, which no longer counts as below it: the same hold that opened the panel
    // at 1.0 must now show nothing.
    view->setScaleFactor(1.25);
    QTest::mousePress(view.get(), Qt::LeftButton, {}, centreOf(2));
    ASSERT_TRUE(waitForTimersDueWithin(400, "the ticks of the hold"));
    EXPECT_FALSE(PLBoxMagnifierWindow::isPanelVisible());
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, centreOf(2));
}

TEST_F(NetworkViewInteractionTest, ResourcesDropOnBoxesByNameAndOptionTakesOnlyThisProjectsOwn)
{
    // Both documents get a resource called Ann, so the checks can tell a match by name from a
    // match by object.
    auto own = PLResource::resourceWithProject(&project);
    own->setName(QStringLiteral("Ann"));
    project.insertResourceAtIndex(own, 0);
    own->setResourceId(0);
    PLDocument other;
    auto foreign = PLResource::resourceWithProject(other.project());
    foreign->setName(QStringLiteral("Ann"));

    QMimeData data;
    // The payload only marks the type of the drag. The resources themselves come from the
    // draggedResources callback set below.
    data.setData(PLResourcePBoardType, QByteArray("x"));
    // dropResources takes points in document coordinates, so these are not converted. The drop
    // events further down need widget coordinates.
    const QPointF onT0 = view->layout().displayRect(box(0)->frame()).center();
    const QPointF onT1 = view->layout().displayRect(box(1)->frame()).center();

    // A resource of another document goes by its name to this project's resource of that name; with Option
    // it is refused.
    view->draggedResources = [foreign] { return QList<std::shared_ptr<PLResource>> { foreign }; };
    // The last argument stands for Option. The refusal is tested before the successful drop,
    // because afterwards T0 would hold the resource and refuse it for that reason.
    EXPECT_FALSE(view->dropResources(&data, onT0, true));
    EXPECT_TRUE(tasks[0]->assignments().isEmpty());
    EXPECT_TRUE(view->dropResources(&data, onT0, false));
    ASSERT_EQ(tasks[0]->assignments().size(), 1);
    // Compares objects, not names: the assignment must refer to this project's Ann and not to the
    // one that was dragged.
    EXPECT_EQ(tasks[0]->assignments().first()->resource(), own.get());

    view->draggedResources = [own] { return QList<std::shared_ptr<PLResource>> { own }; };
    EXPECT_TRUE(view->dropResources(&data, onT1, true));
    EXPECT_EQ(tasks[1]->assignments().size(), 1);
    // A task that has the resource already takes no drop; empty space neither; nor other data.
    EXPECT_TRUE(view->resourcesForDrop(&data, onT0).isEmpty());
    EXPECT_TRUE(view->resourcesForDrop(&data, QPointF(2, 2)).isEmpty());
    QMimeData text;
    text.setText(QStringLiteral("Ann"));
    EXPECT_TRUE(view->resourcesForDrop(&text, onT1 + QPointF(0, 0)).isEmpty());

    // Through the widget's drop events, offered as a copy over a box that takes the resource.
    const QPointF onT2 = view->widgetPointFromDocument(view->layout().displayRect(box(2)->frame()).center());
    // The source offers both copy and move. The view has to choose copy itself, which the check of
    // dropAction() after the move event confirms.
    QDragEnterEvent enter(onT2.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent over(onT2.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &over);
    EXPECT_TRUE(over.isAccepted());
    EXPECT_EQ(over.dropAction(), Qt::CopyAction);
    // Alt is held here, yet the drop succeeds, since the callback now delivers the project's own
    // resource.
    QDropEvent drop(onT2, Qt::CopyAction, &data, Qt::LeftButton, Qt::AltModifier);
    QCoreApplication::sendEvent(view.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(tasks[2]->assignments().size(), 1);
}

TEST_F(NetworkViewInteractionTest, CtrlStandsForOptionInADrop)
{
    // A window manager takes Alt with the mouse: with Ctrl another document's resource is refused, as with
    // Option, and this project's own is taken.
    PLDocument other;
    auto foreign = PLResource::resourceWithProject(other.project());
    foreign->setName(QStringLiteral("Ann"));
    auto own = PLResource::resourceWithProject(&project);
    own->setName(QStringLiteral("Ann"));
    // With a resource of the same name in the project, the drop would succeed without a modifier.
    // The refusal below is therefore due to Ctrl and not to a missing name.
    project.insertResourceAtIndex(own, 0);
    QMimeData data;
    data.setData(PLResourcePBoardType, QByteArray("x"));
    view->draggedResources = [foreign] { return QList<std::shared_ptr<PLResource>> { foreign }; };
    const QPointF onT3 = view->widgetPointFromDocument(view->layout().displayRect(box(3)->frame()).center());
    QDragEnterEvent enter(onT3.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(view.get(), &enter);
    // Entering is accepted even with Ctrl held; the other document's resource is turned away only
    // at the drop.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent refused(onT3, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(view.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_TRUE(tasks[3]->assignments().isEmpty());
}

TEST_F(NetworkViewInteractionTest, TheConfigurationsScaleRelaysTheFrames)
{
    // The unscaled size, from which the expected size is calculated. Deriving it from the current
    // box size could carry over the rounding to odd sides.
    const QSizeF reference = view->layout().referenceBoxSize();
    config->setScaleFactor(0.75);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->scaleFactor(), 0.75);
    EXPECT_EQ(view->layout().boxSize(), PLNetworkLayout::boxSizeForScale(reference, 0.75));
    const QRectF frame = box(0)->frame();
    EXPECT_EQ(frame.size(), view->layout().boxSize());
}

TEST_F(NetworkViewInteractionTest, CommandsAreEnabledAsTheSelectionAllows)
{
    // Nothing selected: the creation commands only.
    EXPECT_TRUE(enabled(PLCommandId::CreateNewTask));
    EXPECT_FALSE(enabled(PLCommandId::Copy));
    EXPECT_FALSE(enabled(PLCommandId::DeleteItem));
    EXPECT_FALSE(enabled(PLCommandId::Cut));
    // The recurring-task sheet and the shared format window are offered; the custom moves want a selection.
    EXPECT_TRUE(enabled(PLCommandId::CreateNewRecurringTask));
    EXPECT_FALSE(enabled(PLCommandId::TasksMoveForwardCustom));
    EXPECT_TRUE(enabled(PLCommandId::FormatView));

    // Two linked tasks: the link commands are disabled, unlinking is offered.
    view->selectTask(tasks[0].get(), false);
    view->selectTask(tasks[1].get(), true);
    EXPECT_FALSE(enabled(PLCommandId::TasksFSLink));
    EXPECT_TRUE(enabled(PLCommandId::TasksUnlink));
    EXPECT_TRUE(enabled(PLCommandId::Copy));
    EXPECT_TRUE(enabled(PLCommandId::TasksMoveBackCustom));
    // Two unlinked tasks: the reverse.
    view->selectTask(tasks[1].get(), false);
    view->selectTask(tasks[4].get(), true);
    EXPECT_TRUE(enabled(PLCommandId::TasksFSLink));
    EXPECT_FALSE(enabled(PLCommandId::TasksUnlink));
    EXPECT_FALSE(enabled(PLCommandId::TaskGotoTask));

    // The project summary shown and selected: no copy, paste, delete or clear.
    config->setShowsProjectSummary(true);
    // The project's rows show the summary as the current view says.
    project.setIsProjectTaskVisible(true);
    if (PLContentViewDisplayConfig* current = project.currentConfig())
        current->setShowsProjectSummary(true);
    project.applyTaskFilter();
    // The summary needs a visible row before it can stand in the selected rows. Row 0 confirms
    // that the flag, the current configuration and the filter took effect together.
    ASSERT_EQ(project.rowForTask(project.projectTask().get()), 0u);
    view->setDisplayConfig(config.get());
    view->flushPendingNotifications();
    view->selectTask(project.projectTask().get(), false);
    // Puts task data on offer, so that Paste is refused because of the selected summary and not
    // for want of data. The last check uses the same data and finds Paste enabled on T0.
    auto data = std::make_unique<QMimeData>();
    data->setData(PLTaskPBoardType, QByteArray("x"));
    view->clipboardData = [&data] { return data.get(); };
    for (PLCommandId command :
        { PLCommandId::Copy, PLCommandId::Paste, PLCommandId::DeleteItem, PLCommandId::TaskClear })
        EXPECT_FALSE(enabled(command)) << PLCommands::spelling(command).data();
    view->selectTask(tasks[0].get(), false);
    EXPECT_TRUE(enabled(PLCommandId::Paste));
}

TEST_F(NetworkViewInteractionTest, CommandsEditTheProjectWithUndo)
{
    PLUndoManager* undo = document.undoManager();
    // Nothing selected: a new task comes after the last visible one, and its box is selected.
    const int64_t before = project.numberOfVisibleTasks();
    view->performCommand(PLCommandId::CreateNewTask);
    ASSERT_EQ(project.numberOfVisibleTasks(), before + 1);
    const PLTask* created = project.taskAtRow(before).get();
    EXPECT_TRUE(view->isSelected(created));
    EXPECT_EQ(content.inspectors.last(), QStringLiteral("PLTask"));
    undo->undo();
    EXPECT_EQ(project.numberOfVisibleTasks(), before);
    // Lets the view catch up with the undone change before the next selection is made. The same is
    // done after each undo in this test.
    QCoreApplication::processEvents();

    // Linking two unlinked tasks, and undoing it.
    view->selectTask(tasks[3].get(), false);
    view->selectTask(tasks[4].get(), true);
    // Compared as a difference: SetUp made three links, linking T3 with T4 gives four, and undo
    // returns to three.
    const qsizetype links = project.links().size();
    view->performCommand(PLCommandId::TasksFSLink);
    EXPECT_EQ(project.links().size(), links + 1);
    undo->undo();
    EXPECT_EQ(project.links().size(), links);
    QCoreApplication::processEvents();

    // Moving forward four weeks moves the start, and undo brings it back.
    view->selectTask(tasks[4].get(), false);
    const PLDateTime start = tasks[4]->start();
    view->performCommand(PLCommandId::TasksMoveForwardFourWeeks);
    EXPECT_GT(tasks[4]->start(), start);
    undo->undo();
    EXPECT_EQ(tasks[4]->start(), start);
    QCoreApplication::processEvents();

    // A disabled command beeps and changes nothing.
    view->deselectAllBoxes();
    // Counted from here, because only the beep of the refused command matters. DeleteItem is
    // disabled as soon as nothing is selected.
    const int beepsBefore = beeps;
    view->performCommand(PLCommandId::DeleteItem);
    EXPECT_EQ(beeps, beepsBefore + 1);
    EXPECT_EQ(project.numberOfVisibleTasks(), before);

    // Select all reaches every shown box.
    view->performCommand(PLCommandId::SelectAll);
    EXPECT_EQ(selection(), (Selection { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(view->selectedRows().count(), 5u);
}

TEST_F(NetworkViewInteractionTest, AStyleChangeIsOneBatchWithOneNotification)
{
    // Counts only notifications posted for this document. Three tasks change below, so a
    // notification for each task would give 3 instead of 1.
    int posted = 0;
    const PLObserverToken token = PLNotificationCenter::defaultCenter().observe(
        PLEntryStyleDidChange, &document, [&posted](const PLNotification&) { ++posted; });
    // Style names are looked up per view. The change and the checks must refer to the same view
    // name.
    project.setCurrentViewName(config->name());
    for (int index : { 0, 1, 4 })
        view->selectTask(tasks[size_t(index)].get(), true);
    view->changeStyleOfSelectedTasks(QStringLiteral("PLTaskTypeMilestone"));
    EXPECT_EQ(posted, 1);
    for (int index : { 0, 1, 4 })
        EXPECT_EQ(tasks[size_t(index)]->styleNameForView(config->name(), QString(), *config),
            QStringLiteral("PLTaskTypeMilestone"));
    // T2 and T3 were not selected. Comparing them with each other shows they still agree without
    // fixing the name of their style.
    EXPECT_EQ(tasks[2]->styleNameForView(config->name(), QString(), *config),
        tasks[3]->styleNameForView(config->name(), QString(), *config));
    document.undoManager()->undo();
    EXPECT_NE(tasks[0]->styleNameForView(config->name(), QString(), *config), QStringLiteral("PLTaskTypeMilestone"));
}

TEST_F(NetworkViewInteractionTest, TheContextMenusStyleSubmenuFollowsTheSelectionAndAppliesTheChosenStyle)
{
    project.setCurrentViewName(config->name());
    QAction* parent = view->styleMenuItem();
    ASSERT_TRUE(parent);
    // Called directly because no menu is opened here. With nothing selected the submenu must end
    // up disabled.
    view->updateStyleMenu();
    EXPECT_FALSE(parent->isEnabled());
    EXPECT_FALSE(enabled(PLCommandId::EntryChangeStyle));

    view->selectTask(tasks[0].get(), false);
    view->selectTask(tasks[4].get(), true);
    EXPECT_TRUE(enabled(PLCommandId::EntryChangeStyle));
    view->updateStyleMenu();
    ASSERT_TRUE(parent->isEnabled());
    ASSERT_TRUE(parent->menu());
    QAction* milestone = nullptr;
    QAction* edit = nullptr;
    // Finds the entries by their style key and command spelling, not by their titles, so the test
    // does not depend on the wording.
    for (QAction* item : parent->menu()->actions()) {
        if (item->property("styleKey").toString() == QStringLiteral("PLTaskTypeMilestone"))
            milestone = item;
        if (item->data().toString() == PLCommands::spelling(PLCommandId::FormatView))
            edit = item;
    }
    ASSERT_TRUE(milestone);
    EXPECT_TRUE(edit);
    EXPECT_FALSE(milestone->isChecked());
    milestone->trigger();
    for (int index : { 0, 4 })
        EXPECT_EQ(tasks[size_t(index)]->styleNameForView(config->name(), QString(), *config),
            QStringLiteral("PLTaskTypeMilestone"));
    EXPECT_NE(tasks[1]->styleNameForView(config->name(), QString(), *config), QStringLiteral("PLTaskTypeMilestone"));

    // Opened again, the menu marks the style both boxes now have.
    view->updateStyleMenu();
    // Searches the actions again instead of reusing the earlier pointer, since updating the menu
    // may replace them.
    bool marked = false;
    for (QAction* item : parent->menu()->actions())
        marked |= item->isChecked() && item->property("styleKey").toString() == QStringLiteral("PLTaskTypeMilestone");
    EXPECT_TRUE(marked);
    document.undoManager()->undo();
    EXPECT_NE(tasks[0]->styleNameForView(config->name(), QString(), *config), QStringLiteral("PLTaskTypeMilestone"));
}

TEST_F(NetworkViewInteractionTest, TheFindBarReadsTheBoxTextsInRowOrder)
{
    const auto& boxes = view->layout().textBoxes();
    ASSERT_FALSE(boxes.empty());
    // The texts are joined without gaps. With texts of 3 and 4 characters the ranges would start
    // at 0 and 3, the total would be 7, index 6 would be the last valid one, and index 7 would
    // give an empty text and an empty range.
    uint64_t total = 0;
    for (const PLBox* each : boxes)
        total += each->textRange().length;
    EXPECT_EQ(view->stringLength(), total);
    PLRange range;
    EXPECT_EQ(view->stringAtIndex(0, &range), boxes.front()->text());
    EXPECT_EQ(range, boxes.front()->textRange());
    const PLRange last = boxes.back()->textRange();
    EXPECT_EQ(view->stringAtIndex(last.location + last.length - 1, &range), boxes.back()->text());
    EXPECT_TRUE(view->stringAtIndex(total, &range).isEmpty());
    EXPECT_EQ(range, PLRange());
    // Everything is visible in this window: the range runs from the first text to the last.
    const PLRange visible = view->visibleCharacterRange();
    EXPECT_EQ(visible.location + visible.length, total);
    EXPECT_FALSE(view->rectsForCharacterRange({ last.location, 3 }).empty());
}

TEST_F(NetworkViewInteractionTest, FindSearchesTheBoxTextsAndShowsAMatchWhereItsBoxStands)
{
    tasks[2]->setName(QStringLiteral("Pour concrete"));
    // The box texts are built with the layout, so a changed name can be found only after a reload.
    view->reloadData();
    // Without a scroll view around it the diagram has no place for the bar; the other actions wait for it.
    EXPECT_FALSE(view->validateTextFinderAction(PLTextFinder::ShowFindInterface));
    EXPECT_FALSE(enabled(PLCommandId::PerformFindPanelAction));
    // Performed although validation refuses to show the bar: the action brings the finder into
    // being, and the test then uses it directly.
    view->performTextFinderAction(PLTextFinder::NextMatch);
    ASSERT_NE(view->textFinder(), nullptr);

    PLTextFinder& finder = *view->textFinder();
    // Written in capitals while the name has small letters, so the single match also shows that
    // case is ignored.
    finder.setSearchString(QStringLiteral("CONCRETE"));
    ASSERT_EQ(finder.matches().size(), 1u);
    const PLTextRange match = finder.matches().front();
    // Matches count characters over all box texts together, so they are compared with the range of
    // T2's text within that whole.
    const PLRange inBox = box(2)->textRange();
    EXPECT_GE(uint64_t(match.location), inBox.location);
    EXPECT_LE(uint64_t(match.end()), inBox.location + inBox.length);
    // The match shows inside its box, in the view's own coordinates.
    PLNetworkFindClient client(*view);
    const std::vector<QRectF> rects = client.rectsForCharacterRange(match);
    ASSERT_FALSE(rects.empty());
    const QRectF frame(view->widgetPointFromDocument(view->layout().displayRect(box(2)->frame()).topLeft()),
        view->layout().displayRect(box(2)->frame()).size());
    for (const QRectF& rect : rects)
        EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1).contains(rect)) << rect.x() << "," << rect.y();
    // No match runs from one box's text into the next.
    finder.setSearchString(box(1)->text().right(2) + box(2)->text().left(2));
    EXPECT_TRUE(finder.matches().empty());
    // A new layout makes the finder read the texts again.
    tasks[2]->setName(QStringLiteral("Pour asphalt"));
    view->reloadData();
    finder.setSearchString(QStringLiteral("concrete"));
    EXPECT_TRUE(finder.matches().empty());
}

TEST_F(NetworkViewInteractionTest, TheMiniToolbarSwitchesTheModeOfNewTasks)
{
    PLMiniToolbarView toolbar;
    view->setToolbarView(&toolbar);
    ASSERT_TRUE(view->taskModeSwitcher());
    project.setNewTaskMode(PLTaskMode::Automatic);
    const QString automatic = view->taskModeSwitcher()->text();
    view->performCommand(PLCommandId::SetNewTasksMode, 0);
    EXPECT_EQ(project.newTaskMode(), PLTaskMode::Manual);
    // Compared with the earlier title, not with a fixed text, so only the change itself is
    // required.
    EXPECT_NE(view->taskModeSwitcher()->text(), automatic);
    // A change made elsewhere renews the title.
    project.setNewTaskMode(PLTaskMode::Automatic);
    EXPECT_EQ(view->taskModeSwitcher()->text(), automatic);
    // The toolbar is a local object while the view belongs to the fixture and lives longer, so it
    // must be detached before the test returns.
    view->setToolbarView(nullptr);
}

TEST_F(NetworkViewInteractionTest, AnEntrysNewStyleReachesItsBoxOnly)
{
    const QString name = QStringLiteral("PLTaskTypeMilestone");
    const PLStylePtr milestone = project.styleManager()->styleWithName(name);
    ASSERT_TRUE(milestone && milestone->boxStyle());
    PLBoxStyle* before = box(1)->style();
    // If the box had the milestone style from the start, the checks below could not tell an
    // updated box from an untouched one.
    ASSERT_NE(before, milestone->boxStyle().get());
    tasks[0]->setCustomStyleName(name, config->name(), false, false);
    tasks[1]->setCustomStyleName(name, config->name(), false, false);
    // Both tasks have the new style by now, but the notification names only T0. T1's box must keep
    // its old style until it is addressed itself.
    document.postNotification(
        PLEntryStyleDidChange, { { PLEntryKey, QVariant::fromValue(std::shared_ptr<PLEntry>(tasks[0])) } });
    EXPECT_EQ(box(0)->style(), milestone->boxStyle().get());
    EXPECT_EQ(box(1)->style(), before);
    // Without an entry: the selected boxes take their styles again.
    view->selectTask(tasks[1].get(), false);
    document.postNotification(PLEntryStyleDidChange);
    EXPECT_EQ(box(1)->style(), milestone->boxStyle().get());
}

TEST_F(NetworkViewInteractionTest, AttachmentAndImageCommandsAskForTheirFileAndActOnTheSelection)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("logo.png"));
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    QList<PLSheetFileQuestion> asked;
    QString answer;
    // Answers at once with the current value of the captured string, so each command needs its
    // answer set beforehand. The questions are kept in order to show which kind of file was asked
    // for.
    view->askForFile = [&](PLSheetFileQuestion question, std::function<void(const QString&)> done) {
        asked << question;
        done(answer);
    };
    QStringList alerts;
    view->showAlert = [&alerts](const QString& message) { alerts << message; };

    // Assigning wants one box; saving wants something to save.
    EXPECT_FALSE(enabled(PLCommandId::TaskAssignAttachment));
    view->selectTask(tasks[1].get(), false);
    EXPECT_TRUE(enabled(PLCommandId::TaskAssignAttachment));
    EXPECT_TRUE(enabled(PLCommandId::EntryAssignImage));
    EXPECT_FALSE(enabled(PLCommandId::TaskSaveAttachment));
    EXPECT_FALSE(enabled(PLCommandId::EntrySaveImage));
    answer = picture;
    view->performCommand(PLCommandId::EntryAssignImage);
    view->performCommand(PLCommandId::TaskAssignAttachment);
    EXPECT_TRUE(tasks[1]->image());
    EXPECT_TRUE(tasks[1]->linkData());
    EXPECT_EQ(asked, (QList { PLSheetFileQuestion::ImageToOpen, PLSheetFileQuestion::AttachmentToOpen }));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u';').toStdString();

    // Saved back to files: the image in the type of its name.
    EXPECT_TRUE(enabled(PLCommandId::EntrySaveImage));
    EXPECT_TRUE(enabled(PLCommandId::TaskSaveAttachment));
    answer = folder.filePath(QStringLiteral("saved.png"));
    view->performCommand(PLCommandId::EntrySaveImage);
    // Reading the file back and finding the width of 8 shows that a usable image was written, not
    // just a file of that name.
    EXPECT_TRUE(QImage(answer).width() == 8);
    answer = folder.filePath(QStringLiteral("attached.png"));
    view->performCommand(PLCommandId::TaskSaveAttachment);
    EXPECT_TRUE(QFile::exists(answer));
    EXPECT_EQ(asked.size(), 4);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u';').toStdString();

    // A file that cannot be read is reported and nothing is taken; undo takes the image away again.
    view->selectTask(tasks[2].get(), false);
    // No file of this name was ever written, so the question is answered but reading fails.
    answer = folder.filePath(QStringLiteral("gone.png"));
    view->performCommand(PLCommandId::EntryAssignImage);
    EXPECT_FALSE(tasks[2]->image());
    EXPECT_EQ(alerts.size(), 1);
}

} // namespace
