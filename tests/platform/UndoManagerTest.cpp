/*
 * Drives an undo manager through its public calls and checks the stacks, names, notifications and
 * delegate hooks that result. Most tests change a Counter, whose every change registers its
 * inverse, so undoing a step registers the step that redoes it. Groups are opened and closed by
 * hand through inGroup(), or opened by a first registration and closed when the event loop is run
 * with processEvents(). The fixture gives each test a fresh manager with its own notification
 * center; the last test builds a manager on another thread instead.
 */
#include "platform/PLNotificationCenter.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUndoManagerDelegate.h"
#include "support/LogCapture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A model value whose every change registers its inverse, as the document's setters do.
struct Counter
{
    PLUndoManager& undo;
    int value = 0;

    void add(int delta, const QString& actionName = QString())
    {
        value += delta;
        // Undoing add(5) calls add(-5), which in turn registers add(5): that is where redo comes
        // from. The step holds this pointer, so the counter must stay alive and in place while the
        // steps may run.
        undo.registerUndo(this, [this, delta] { add(-delta); });
        if (!actionName.isEmpty())
            undo.setActionName(actionName);
    }
};

class UndoManagerTest : public ::testing::Test
{
protected:
    UndoManagerTest() { undo.setNotificationCenter(&center); }
    // Runs before the members are destroyed, so anything a test left queued in the event loop is
    // handled while the manager still exists.
    ~UndoManagerTest() override { QCoreApplication::processEvents(); }

    // One user action: a group of its own, closed now.
    void inGroup(const std::function<void()>& work)
    {
        undo.beginUndoGrouping();
        work();
        undo.endUndoGrouping();
    }

    // Declared before the manager, so it is destroyed after it and the manager never holds a
    // center that is gone.
    PLNotificationCenter center;
    PLUndoManager undo;
    std::vector<QString> log;
    // Only the addresses of these two are used, as two distinct targets for registered steps.
    int a = 0;
    int b = 0;
};

} // namespace

TEST_F(UndoManagerTest, RedoIsBuiltFromWhatUndoRegisters)
{
    Counter counter { undo };
    inGroup([&] { counter.add(5, "Add Five"); });
    inGroup([&] { counter.add(3, "Add Three"); });
    ASSERT_EQ(counter.value, 8);

    // Repeating the trip shows that the stacks neither lose nor gain steps. Each round goes 8, 5,
    // 0 and back 5, 8: the last addition is undone first and redone last.
    for (int round = 0; round < 3; ++round) {
        undo.undo();
        EXPECT_EQ(counter.value, 5);
        undo.undo();
        EXPECT_EQ(counter.value, 0);
        EXPECT_FALSE(undo.canUndo());
        EXPECT_TRUE(undo.canRedo());
        EXPECT_EQ(undo.redoGroupCount(), 2);

        undo.redo();
        EXPECT_EQ(counter.value, 5);
        undo.redo();
        EXPECT_EQ(counter.value, 8);
        EXPECT_FALSE(undo.canRedo());
        EXPECT_EQ(undo.undoGroupCount(), 2) << "round " << round;
    }
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_FALSE(undo.isRedoing());
    EXPECT_EQ(undo.groupingLevel(), 0);
}

TEST_F(UndoManagerTest, StateWhileUndoingAndRedoing)
{
    std::vector<std::pair<bool, bool>> seen;
    // The step registers itself again each time it runs, so one registration serves both the undo
    // and the redo. It is captured by reference, so the variable has to outlive both calls.
    std::function<void()> step = [&] {
        seen.emplace_back(undo.isUndoing(), undo.isRedoing());
        undo.registerUndo(&a, step);
    };
    inGroup([&] { undo.registerUndo(&a, step); });
    undo.undo();
    undo.redo();
    // The step was registered without being called, so the first entry comes from the undo and the
    // second from the redo.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>> { { true, false }, { false, true } }));
}

TEST_F(UndoManagerTest, NewActionClearsRedoButUndoAndRedoRegistrationsDoNot)
{
    Counter counter { undo };
    inGroup([&] { counter.add(1); });
    inGroup([&] { counter.add(2); });
    // Two undos and one redo leave one step on each stack, with the value at 1.
    undo.undo();
    undo.undo();
    undo.redo();
    EXPECT_TRUE(undo.canRedo()) << "registrations made while redoing must keep the remaining redo steps";

    inGroup([&] { counter.add(10); });
    EXPECT_FALSE(undo.canRedo());
    // The redone addition of 1 and the new one of 10 remain; the undone addition of 2 is gone for
    // good. Undoing both goes 11, 1, 0.
    EXPECT_EQ(undo.undoGroupCount(), 2);
    undo.undo();
    undo.undo();
    EXPECT_EQ(counter.value, 0);
}

TEST_F(UndoManagerTest, GroupIsUndoneInReverseOrderAndNestedGroupsAsOne)
{
    auto step = [&](const QString& name) { return [this, name] { log.push_back(name); }; };
    undo.beginUndoGrouping();
    undo.registerUndo(&a, step("first"));
    undo.beginUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 2);
    undo.registerUndo(&a, step("nested"));
    // Closing the inner group hands its steps to the outer one, in their place between "first" and
    // "last". Only closing the outermost group adds to the count.
    undo.endUndoGrouping();
    undo.registerUndo(&a, step("last"));
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(undo.undoGroupCount(), 1);

    undo.undo();
    EXPECT_EQ(log, (std::vector<QString> { "last", "nested", "first" }));
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoManagerTest, EmptyGroupsAreNotKept)
{
    // Opening and closing a group without registering anything must not leave a step that the user
    // could undo with no effect.
    inGroup([] {});
    EXPECT_FALSE(undo.canUndo());
    undo.endUndoGrouping(); // unbalanced: ignored
    EXPECT_EQ(undo.groupingLevel(), 0);
}

TEST_F(UndoManagerTest, ActionNamesFollowTheStepIntoRedo)
{
    Counter counter { undo };
    inGroup([&] { counter.add(1, "Typing"); });
    inGroup([&] { counter.add(2, "Indent"); });
    EXPECT_EQ(undo.undoActionName(), "Indent");
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo Indent");
    EXPECT_EQ(undo.redoMenuItemTitle(), "Redo");

    // Undoing moves the name along with its group: "Indent" becomes the redo name and "Typing"
    // comes up as the next undo name.
    undo.undo();
    EXPECT_EQ(undo.undoActionName(), "Typing");
    EXPECT_EQ(undo.redoActionName(), "Indent");
    EXPECT_EQ(undo.redoMenuItemTitle(), "Redo Indent");

    undo.redo();
    EXPECT_EQ(undo.undoActionName(), "Indent");
    EXPECT_EQ(undo.redoActionName(), "");

    // A step that names itself differently while being undone keeps the name of the user's action.
    inGroup([&] {
        undo.registerUndo(&a, [&] {
            // Something has to be registered while undoing, or there would be no redo group to
            // carry a name.
            undo.registerUndo(&a, [] {});
            undo.setActionName("Inner");
        });
        undo.setActionName("Outdent");
    });
    undo.undo();
    EXPECT_EQ(undo.redoActionName(), "Outdent");

    // Without a name the last group keeps none, and setActionName names the last closed group.
    inGroup([&] { counter.add(1); });
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo");
    undo.setActionName("Later");
    EXPECT_EQ(undo.undoActionName(), "Later");
}

TEST_F(UndoManagerTest, RemovingATargetDropsItsStepsEverywhere)
{
    auto step = [&](const QString& name) { return [this, name] { log.push_back(name); }; };
    inGroup([&] { undo.registerUndo(&a, step("a only")); });
    inGroup([&] {
        undo.registerUndo(&a, step("a mixed"));
        undo.registerUndo(&b, step("b mixed"));
    });
    inGroup([&] { undo.registerUndo(&b, step("b only")); });
    undo.undo(); // registers nothing while undoing, so "b only" leaves no redo group
    inGroup([&] { undo.registerUndo(&b, step("b last")); });
    undo.beginUndoGrouping();
    undo.registerUndo(&a, step("a open"));
    undo.registerUndo(&b, step("b open"));

    // Four places are affected at once: the group of `a` alone disappears, the mixed group and the
    // open group keep their step for `b`, and the groups of `b` alone stay untouched.
    undo.removeAllActionsWithTarget(&a);
    EXPECT_EQ(undo.groupingLevel(), 1) << "the open group stays open";
    undo.endUndoGrouping();

    // The undo above has already logged "b only"; only what runs after the removal counts.
    log.clear();
    while (undo.canUndo())
        undo.undo();
    EXPECT_EQ(log, (std::vector<QString> { "b open", "b last", "b mixed" }));
}

TEST_F(UndoManagerTest, RemovingATargetAlsoCleansRedo)
{
    // A redo step registered for `a` while undoing.
    inGroup([&] { undo.registerUndo(&a, [&] { undo.registerUndo(&a, [&] { log.push_back("redo a"); }); }); });
    inGroup([&] { undo.registerUndo(&b, [&] { undo.registerUndo(&b, [&] { log.push_back("redo b"); }); }); });
    // The group of `b` is undone first, so its redo step lies below that of `a`. Removing `a`
    // takes away the upper group, and the next redo reaches `b`.
    undo.undo();
    undo.undo();
    ASSERT_EQ(undo.redoGroupCount(), 2);
    undo.removeAllActionsWithTarget(&a);
    EXPECT_EQ(undo.redoGroupCount(), 1);
    undo.redo();
    EXPECT_EQ(log, (std::vector<QString> { "redo b" }));
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(UndoManagerTest, RemoveAllActionsKeepsTheOpenGroupBalanced)
{
    Counter counter { undo };
    inGroup([&] { counter.add(1); });
    undo.undo();
    inGroup([&] { counter.add(1); });
    undo.beginUndoGrouping();
    counter.add(2);
    // Drops the steps of the open group as well, but not the group itself: the caller who opened
    // it will still close it. With nothing left inside, closing it keeps no group.
    undo.removeAllActions();
    EXPECT_EQ(undo.groupingLevel(), 1);
    undo.endUndoGrouping();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(UndoManagerTest, RegistrationSwitchNests)
{
    Counter counter { undo };
    // Two disables need two enables. After the first enable registration is still off, so both
    // additions change the value but leave nothing to undo.
    undo.disableUndoRegistration();
    undo.disableUndoRegistration();
    inGroup([&] { counter.add(1); });
    undo.enableUndoRegistration();
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    inGroup([&] { counter.add(1); });
    EXPECT_FALSE(undo.canUndo());

    undo.enableUndoRegistration();
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    // An unbalanced enable must not bank credit against the next disable.
    undo.enableUndoRegistration();
    // Had the extra enable been counted, the depth would stand at -1 and this disable would only
    // bring it to 0, leaving registration on.
    undo.disableUndoRegistration();
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    undo.enableUndoRegistration();

    inGroup([&] { counter.add(1); });
    EXPECT_EQ(undo.undoGroupCount(), 1);
}

TEST_F(UndoManagerTest, UndoWithRegistrationOffLeavesNoRedo)
{
    Counter counter { undo };
    inGroup([&] { counter.add(4); });
    undo.disableUndoRegistration();
    // The step itself still runs and brings the value back to 0, but the inverse it registers is
    // dropped.
    undo.undo();
    undo.enableUndoRegistration();
    EXPECT_EQ(counter.value, 0);
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(UndoManagerTest, LevelsDropTheOldestGroups)
{
    Counter counter { undo };
    // Zero means no limit, as the fifty groups at the end of this test show.
    EXPECT_EQ(undo.levelsOfUndo(), 0);
    undo.setLevelsOfUndo(3);
    for (int i = 1; i <= 5; ++i)
        inGroup([&] { counter.add(i); });
    EXPECT_EQ(undo.undoGroupCount(), 3);
    while (undo.canUndo())
        undo.undo();
    // Additions 1 to 5 make 15. The limit of 3 has dropped the groups of 1 and 2, so undoing 5, 4
    // and 3 stops at 3.
    EXPECT_EQ(counter.value, 1 + 2) << "only the last three additions can be undone";

    // Lowering the limit trims the redo steps at once. They were undone in the order 5, 4, 3, so
    // the oldest are 5 and 4, and the one kept is the next to redo: 3 + 3 = 6.
    undo.setLevelsOfUndo(1);
    EXPECT_EQ(undo.redoGroupCount(), 1);
    undo.redo();
    EXPECT_EQ(counter.value, 3 + 3);

    undo.setLevelsOfUndo(0);
    for (int i = 0; i < 50; ++i)
        inGroup([&] { counter.add(1); });
    // The one redone group and the fifty new ones.
    EXPECT_EQ(undo.undoGroupCount(), 51);
}

TEST_F(UndoManagerTest, RegistrationsOfOneEventLoopTurnFormOneGroup)
{
    Counter counter { undo };
    // With no group open, the first registration opens one by itself and the second joins it. It
    // stays open until the event loop runs.
    counter.add(1);
    counter.add(2);
    EXPECT_EQ(undo.groupingLevel(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(undo.undoGroupCount(), 1);

    counter.add(4);
    QCoreApplication::processEvents();
    EXPECT_EQ(undo.undoGroupCount(), 2);

    // The turns are undone one by one: 7 goes to 3 without the addition of 4, then to 0 without
    // the 1 and 2 registered together.
    undo.undo();
    EXPECT_EQ(counter.value, 3);
    undo.undo();
    EXPECT_EQ(counter.value, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(undo.redoGroupCount(), 2);
}

TEST_F(UndoManagerTest, UndoClosesTheEventGroupAtOnce)
{
    Counter counter { undo };
    counter.add(1, "Edit");
    // The group of this turn is still open here, yet it already counts as undoable and gives its
    // name.
    EXPECT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), "Edit");
    undo.undo();
    EXPECT_EQ(counter.value, 0);
    EXPECT_EQ(undo.groupingLevel(), 0);
    // The end of the turn comes after undo() has already closed the group; it must find nothing
    // more to close and must not disturb the level or the redo step.
    QCoreApplication::processEvents();
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_TRUE(undo.canRedo());
}

TEST_F(UndoManagerTest, ExplicitGroupSpansEventLoopTurns)
{
    Counter counter { undo };
    // A chain of steps (a paste run through completion handlers) keeps one group across turns.
    undo.beginUndoGrouping();
    counter.add(1);
    QCoreApplication::processEvents();
    counter.add(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(undo.groupingLevel(), 1);
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoGroupCount(), 1);

    // The same chain started after a plain edit of the same turn: the event group waits for the chain.
    counter.add(10);
    undo.beginUndoGrouping();
    // The addition of 10 opened the event group at level 1 and the explicit group sits inside it
    // at level 2. Closing at the end of the turn would take away a group its caller still has to
    // end.
    counter.add(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(undo.groupingLevel(), 2);
    undo.endUndoGrouping();
    QCoreApplication::processEvents();
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(undo.undoGroupCount(), 2);
    // The 10 and the 20 are undone together: 33 goes back to 3, the value left by the first chain.
    undo.undo();
    EXPECT_EQ(counter.value, 3);
}

TEST_F(UndoManagerTest, WithoutEventGroupsAStrayRegistrationIsItsOwnGroup)
{
    Counter counter { undo };
    // Nothing would close a group at the end of a turn now, so each registration made outside a
    // group is closed on its own, and undo takes back only the 2.
    undo.setGroupsByEvent(false);
    counter.add(1);
    counter.add(2);
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(undo.undoGroupCount(), 2);
    undo.undo();
    EXPECT_EQ(counter.value, 1);
}

TEST_F(UndoManagerTest, UndoIsRefusedInsideNestedGroups)
{
    Counter counter { undo };
    inGroup([&] { counter.add(1); });
    // Hides the fixture's log of the same name: in this test it holds captured log messages.
    LogCapture log;
    undo.beginUndoGrouping();
    undo.beginUndoGrouping();
    counter.add(2);
    // At level 2 both kinds of undo are refused without touching the value or the open groups.
    undo.undo();
    undo.undoNestedGroup();
    EXPECT_EQ(counter.value, 3);
    EXPECT_EQ(undo.groupingLevel(), 2);
    undo.endUndoGrouping();
    undo.undoNestedGroup(); // one group is still open
    EXPECT_EQ(counter.value, 3);
    undo.endUndoGrouping();
    EXPECT_EQ(log.count(QStringLiteral("Soft assertion")), 3) << "each refusal is a caller's mistake, logged";

    // With every group closed it undoes the latest one, taking the value from 3 to 1.
    undo.undoNestedGroup();
    EXPECT_EQ(counter.value, 1);
    EXPECT_TRUE(undo.canRedo());

    // These two unbalanced calls add to the three refusals, which makes five messages. Neither may
    // push the level or the registration depth below zero.
    undo.endUndoGrouping(); // no group open
    undo.enableUndoRegistration(); // not disabled
    EXPECT_EQ(log.count(QStringLiteral("Soft assertion")), 5);
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
}

TEST_F(UndoManagerTest, AnObserverMayEmptyTheStacksBeforeTheStepRuns)
{
    Counter counter { undo };
    inGroup([&] { counter.add(1); });
    inGroup([&] { counter.add(2); });
    bool didUndo = false;
    // The empty name and null object set no filter, so the observer picks out the notifications by
    // name itself.
    PLObserverToken token = center.observe(QString(), nullptr, [&](const PLNotification& n) {
        if (n.name == PLUndoManagerWillUndoChangeNotification)
            undo.removeAllActions();
        didUndo = didUndo || n.name == PLUndoManagerDidUndoChangeNotification;
    });
    undo.undo();
    // The stacks are emptied between the announcement and the step, so undo() has to look again
    // before it runs anything. No step runs, the value stays at 3 and no completion is posted.
    EXPECT_EQ(counter.value, 3);
    EXPECT_FALSE(didUndo);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.isUndoing());
    undo.undo(); // nothing left: neither a step nor a notification
    EXPECT_EQ(counter.value, 3);
}

TEST_F(UndoManagerTest, FailingStepLeavesTheManagerUsable)
{
    Counter counter { undo };
    inGroup([&] { counter.add(1); });
    inGroup([&] { undo.registerUndo(&a, [] { throw std::runtime_error("step failed"); }); });
    // The exception reaches the caller, but the undoing state and the group level must be put
    // right on the way out, or later registrations would be filed as redo steps.
    EXPECT_THROW(undo.undo(), std::runtime_error);
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_EQ(undo.groupingLevel(), 0);
    // The failed step is not tried again: this undo reaches the addition below it.
    undo.undo();
    EXPECT_EQ(counter.value, 0);
}

TEST_F(UndoManagerTest, PostsNotificationsWithTheManagerAsObject)
{
    Counter counter { undo };
    std::vector<QString> names;
    QString nameSeenBeforeUndo;
    QVariantMap infoSeenBeforeUndo;
    PLObserverToken token = center.observe(QString(), nullptr, [&](const PLNotification& n) {
        EXPECT_EQ(n.object, &undo);
        names.push_back(n.name);
        if (n.name == PLUndoManagerWillUndoChangeNotification) {
            // Read during the announcement, when the group has to be on the undo stack still, so
            // an observer can see which step is about to run.
            nameSeenBeforeUndo = undo.undoActionName();
            infoSeenBeforeUndo = undo.undoGroupUserInfo();
        }
    });
    inGroup([&] {
        counter.add(1, "Edit");
        undo.setGroupUserInfo({ { QStringLiteral("PLViewName"), QStringLiteral("Gantt") } });
    });
    // An exact list: registering a step, naming the group and setting its user info post nothing
    // of their own.
    EXPECT_EQ(names,
        (std::vector<QString> { PLUndoManagerDidOpenUndoGroupNotification, PLUndoManagerCheckpointNotification,
            PLUndoManagerWillCloseUndoGroupNotification, PLUndoManagerDidCloseUndoGroupNotification }));

    names.clear();
    undo.undo();
    // Must stop the test here, since front() and back() are not allowed on an empty vector. Only
    // the ends are compared, because the redo group built meanwhile may post its own notifications
    // in between.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), PLUndoManagerWillUndoChangeNotification);
    EXPECT_EQ(names.back(), PLUndoManagerDidUndoChangeNotification);
    EXPECT_EQ(nameSeenBeforeUndo, "Edit");
    EXPECT_EQ(infoSeenBeforeUndo.value(QStringLiteral("PLViewName")), "Gantt");

    names.clear();
    undo.redo();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), PLUndoManagerWillRedoChangeNotification);
    EXPECT_EQ(names.back(), PLUndoManagerDidRedoChangeNotification);

    // Without a center the undo still works, only silently.
    undo.setNotificationCenter(nullptr);
    names.clear();
    undo.undo();
    EXPECT_TRUE(names.empty());
}

namespace {

// Keeps a view state with every group, as the document does.
struct ViewStateDelegate : PLUndoManagerDelegate
{
    QString currentView = "Gantt";
    int asked = 0;
    int added = 0;
    std::vector<QString> events;

    void undoManagerDidAddAction() override { ++added; }
    QVariantMap getUserInfoForUndoOperation() override
    {
        ++asked;
        // An empty map means no view state, and a group that has none is undone without the two
        // hooks below.
        if (currentView.isEmpty())
            return {};
        return { { QStringLiteral("PLViewName"), currentView } };
    }
    void undoManagerWillUndoWithUserInfo(const QVariantMap& info) override
    {
        events.push_back("will " + info.value(QStringLiteral("PLViewName")).toString());
    }
    void undoManagerDidUndoWithUserInfo(const QVariantMap& info) override
    {
        events.push_back("did " + info.value(QStringLiteral("PLViewName")).toString());
        // Takes the view back to where the change was made, so a test can see the effect of the
        // hook on later groups.
        currentView = info.value(QStringLiteral("PLViewName")).toString();
    }
};

} // namespace

TEST_F(UndoManagerTest, DelegateKeepsAViewStateWithEachGroup)
{
    ViewStateDelegate delegate;
    undo.setDelegate(&delegate);
    Counter counter { undo };

    inGroup([&] {
        counter.add(1);
        // Changing the view between two actions of one group shows when the state is taken: at the
        // first action, while it was still "Gantt".
        delegate.currentView = "Sheet";
        counter.add(1);
    });
    EXPECT_EQ(delegate.asked, 1) << "the view state is taken once per group";
    EXPECT_EQ(delegate.added, 2);
    EXPECT_EQ(undo.groupUserInfo().value(QStringLiteral("PLViewName")), "Gantt") << "where the gesture began";

    delegate.currentView = "Calendar";
    undo.undo();
    EXPECT_EQ(delegate.events, (std::vector<QString> { "will Gantt", "did Gantt" }));
    // Redo returns to where the change was made, not to where the user stood when undoing.
    EXPECT_EQ(undo.redoGroupUserInfo().value(QStringLiteral("PLViewName")), "Gantt");

    delegate.currentView = "Calendar";
    delegate.events.clear();
    undo.redo();
    // Redo goes through the same pair of hooks as undo; the delegate has no separate ones for it.
    EXPECT_EQ(delegate.events, (std::vector<QString> { "will Gantt", "did Gantt" }));

    // Groups without a view state are undone without the hooks.
    delegate.currentView.clear();
    inGroup([&] { counter.add(1); });
    delegate.events.clear();
    undo.undo();
    EXPECT_TRUE(delegate.events.empty());
    // The manager belongs to the fixture and outlives this local delegate, so it is detached
    // before the delegate goes out of scope.
    undo.setDelegate(nullptr);
}

TEST_F(UndoManagerTest, ManyActionsOfOneGroupTakeOneViewState)
{
    ViewStateDelegate delegate;
    undo.setDelegate(&delegate);
    Counter counter { undo };

    // A value filled into many rows: one group, one view state, every action told.
    inGroup([&] {
        for (int row = 0; row < 500; ++row)
            counter.add(1);
    });
    // One question for five hundred actions: asking per action would build a map for every row
    // filled.
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_EQ(delegate.added, 500);

    // A value set on the group before its first action is kept; the delegate is not asked.
    inGroup([&] {
        undo.setGroupUserInfo({ { QStringLiteral("PLViewName"), QStringLiteral("Kanban") } });
        counter.add(1);
    });
    // Still 1 from the group before, so the state set by hand was neither replaced nor asked for.
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_EQ(undo.groupUserInfo().value(QStringLiteral("PLViewName")), "Kanban");

    // Each new group asks again.
    counter.add(1);
    // The addition above opened a group by itself; running the event loop closes it, with the
    // second question asked on its behalf.
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate.asked, 2);
    undo.setDelegate(nullptr);
}

TEST(UndoManager, MadeOnAWorkerGroupsByTheMainEventLoop)
{
    // Print settings decoded while a document is read get their manager on the worker.
    std::unique_ptr<PLUndoManager> undo;
    // Created and switched off on the worker, then switched on and used on the main thread. The
    // join between them means the two threads never touch it at the same time.
    std::thread worker([&] {
        undo = std::make_unique<PLUndoManager>();
        undo->setNotificationCenter(nullptr);
        undo->disableUndoRegistration();
    });
    worker.join();
    undo->enableUndoRegistration();

    // Only the address serves as the target; the steps are never run.
    int value = 0;
    undo->registerUndo(&value, [&] { --value; });
    undo->registerUndo(&value, [&] { --value; });
    // This serves the main thread only. The worker ended without running an event loop, so a
    // manager that waited for that thread would keep its group open for good, and the level would
    // stay at 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(undo->groupingLevel(), 0);
    EXPECT_EQ(undo->undoGroupCount(), 1);
}
