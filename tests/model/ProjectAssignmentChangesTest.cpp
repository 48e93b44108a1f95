/*
 * Changes which resources work on one task, then checks how work, units and duration are shared
 * out and that the change can be taken back. The fixture builds the task with one assignment, and
 * tests compare a snapshot of the project from before a change with one from after its reversal.
 * Reversal takes two routes: the undo manager, or an assignment record handed straight to the
 * project. The project also remembers the last addition or removal with a numbered option, and
 * choosing another option applies that change again in a different way. Work and durations are in
 * minutes, units are fractions, so five days at 1.0 are 2400.
 */
#include "AssignmentTestSupport.h"
#include "ModelSnapshot.h"
#include "foundation/PLMenuDescription.h"
#include "model/entries/PLModelNotifications.h"
#include "model/undo/PLAssignmentUndoRecords.h"
#include "platform/PLUndoManager.h"
#include "styles/PLCellStyle.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

/// The effort-driven, automatically scheduled task Build of five days (40 hours) with Anna at 100 %.
class ProjectAssignmentChanges : public AssignmentInTask
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below use its task, resource and project.
        AssignmentInTask::SetUp();
        setTaskDays(5);
        task->setEffortDriven(true);
        ben = addResource(QStringLiteral("Ben"));
        anna = assignInProject(*resource, 1.0);
        rebuildProject(project);
        // Building the fixture may leave undo steps. They are dropped so that one undo in a test
        // reaches just the change under test, and canUndo() can show that nothing else was
        // registered.
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    // Captures the project as one comparable value, so a test can notice a side effect it has no
    // separate expectation for.
    QVariantMap state() { return snapshotOfProject(project); }
    void setTaskPercent(double fraction)
    {
        // The percentage is written straight to the task, so the project is then marked and
        // recalculated before a test reads values that depend on it.
        task->setValue(fraction, QStringLiteral("PLTaskPercentComplete"), false, false, {});
        project.setNeedsRecalc(true);
        project.recalcProject();
    }
    std::shared_ptr<PLAssignment> newAssignment(PLResource& to, double units)
    {
        // The tests pass the result to the call that is to enter it in the project. A fresh one is
        // made for each use, since an undone addition leaves the earlier object out of the lists.
        return PLAssignment::assignmentWithProject(&project, task.get(), &to, units);
    }

    // Ben starts without an assignment; each test that needs him on the task adds him itself.
    std::shared_ptr<PLResource> ben;
    std::shared_ptr<PLAssignment> anna;
};

// A macro rather than a function, so that a failure is reported at the line of the test. The
// arguments are evaluated a second time when a comparison fails, so they should have no side
// effects.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

/// The same task for the updates of its assignment list.
using ProjectAssignmentChangesUpdate = ProjectAssignmentChanges;

// Called through a lambda: a call through a pointer to member crashes the sanitizer build's type check.
using Alternative = std::function<bool(PLProject&, const QList<std::shared_ptr<PLAssignment>>&, PLTask&)>;

} // namespace

// Each alternative holds two of three quantities. With 2400 minutes of work and a second resource
// at 1.0, keeping the work gives 1200 each over 1200 minutes; keeping the duration gives 2400
// each, 4800 in all; keeping both halves the units, and 2400 minutes at 0.5 are again 1200 each.
TEST_F(ProjectAssignmentChanges, TheThreeAdditionAlternativesShareWorkDurationOrUnits)
{
    // The expected values in the table are all worked out from this start: 5 days of 480 minutes
    // at 1.0.
    ASSERT_DOUBLE_EQ(anna->work(), 2400);
    struct Case
    {
        const char* name;
        Alternative alternative;
        double annaWork, annaUnits, newWork, newUnits;
        PLDuration newDuration;
    };
    const Case cases[] = {
        { "keep work",
            [](PLProject& p, const auto& a, PLTask& t) { return p.addAssignmentsDecreaseDurationAndKeepWork(a, t); },
            1200, 1.0, 1200, 1.0, 1200 },
        { "keep duration",
            [](PLProject& p, const auto& a, PLTask& t) { return p.addAssignmentsIncreaseWorkAndKeepDuration(a, t); },
            2400, 1.0, 2400, 1.0, 2400 },
        { "keep work and duration",
            [](PLProject& p, const auto& a, PLTask& t) {
                return p.addAssignmentsDecreaseUnitsAndKeepWorkAndDuration(a, t);
            },
            1200, 0.5, 1200, 0.5, 2400 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QVariantMap before = state();
        const auto added = newAssignment(*ben, 1.0);
        // Created after the new assignment, so it counts just what the alternative posts: one
        // notification for the whole change, although two assignments get values.
        NotificationRecorder recorder(PLNumberOfAssignmentsDidChange, &document);
        ASSERT_TRUE(test.alternative(project, { added }, *task));
        EXPECT_EQ(recorder.count(), 1);
        EXPECT_DOUBLE_EQ(anna->work(), test.annaWork);
        EXPECT_DOUBLE_EQ(anna->units(), test.annaUnits);
        EXPECT_DOUBLE_EQ(added->work(), test.newWork);
        EXPECT_DOUBLE_EQ(added->units(), test.newUnits);
        EXPECT_EQ(added->duration(), test.newDuration);
        EXPECT_EQ(added->start(), task->start());
        // Counting instead of asking for membership also catches an assignment entered twice, here
        // in the project's list and below in the task's.
        EXPECT_EQ(project.assignments().count(added), 1);
        EXPECT_EQ(task->assignments().count(added), 1);
        const QVariantMap after = state();

        undo()->undo();
        EXPECT_SAME_STATE(before, state());
        // The resource keeps its own list of assignments, which must be cleared along with those
        // of the project and the task.
        EXPECT_TRUE(ben->assignments().isEmpty());
        undo()->redo();
        EXPECT_SAME_STATE(after, state());
        // Takes the redone addition off again, so the next case starts from Anna alone at 2400
        // minutes, and then drops the redo step that this leaves behind.
        undo()->undo();
        undo()->removeAllActions();
    }
}

// A material runs over its task: an alternative that makes the task shorter or longer moves its finish, and Undo
// gives it back with the work assignments: the record keeps it, for the replay realigns nothing.
TEST_F(ProjectAssignmentChanges, UndoOfAnAdditionAlternativeGivesTheMaterialItsSpanBack)
{
    const auto material = addTypedResource(QStringLiteral("Sand"), PLResourceType::Material);
    const auto sand = assignInProject(*material, 2.0);
    rebuildProject(project);
    undo()->removeAllActions();
    // Kept apart from the snapshot so that a finish left at the changed span is named directly.
    // The first alternative, for example, cuts the task from 2400 to 1200 minutes.
    const PLDateTime sandFinish = sand->finish();
    const Alternative alternatives[] = {
        [](PLProject& p, const auto& a, PLTask& t) { return p.addAssignmentsDecreaseDurationAndKeepWork(a, t); },
        [](PLProject& p, const auto& a, PLTask& t) { return p.addAssignmentsIncreaseWorkAndKeepDuration(a, t); },
        [](PLProject& p, const auto& a, PLTask& t) {
            return p.addAssignmentsDecreaseUnitsAndKeepWorkAndDuration(a, t);
        },
    };
    for (const Alternative& alternative : alternatives) {
        const QVariantMap before = state();
        ASSERT_TRUE(alternative(project, { newAssignment(*ben, 1.0) }, *task));
        const QVariantMap after = state();
        undo()->undo();
        EXPECT_EQ(sand->finish(), sandFinish);
        EXPECT_SAME_STATE(before, state());
        undo()->redo();
        EXPECT_SAME_STATE(after, state());
        undo()->undo();
        undo()->removeAllActions();
    }
}

// Follows one removal through its options: 1 keeps the total work, 2 keeps the duration, 3 keeps
// the units. The option numbers are passed in turn to the same remembered change, so each choice
// must first put the task back to where it was before the removal.
TEST_F(ProjectAssignmentChanges, RemovingFromAnEffortDrivenTaskKeepsItsWorkAndOffersTheRemovalAlternatives)
{
    const auto bens = assignInProject(*ben, 1.0);
    rebuildProject(project);
    undo()->removeAllActions();
    const double annaWork = anna->work();
    const double bensWork = bens->work();
    // If Ben had no work, Anna's work would be the same with and without his share, and the checks
    // below could not tell the options apart.
    ASSERT_GT(bensWork, 0);
    const QVariantMap before = state();

    ASSERT_TRUE(project.removeAssignments({ bens }, *task));
    EXPECT_FALSE(project.assignments().contains(bens));
    // Because the task is effort-driven, the plain removal already hands Ben's work to Anna, which
    // is why option 1 is the one reported as current.
    EXPECT_DOUBLE_EQ(anna->work(), annaWork + bensWork);
    // Type 2 stands for a removal and type 1 for an addition; 0 means that nothing is remembered.
    EXPECT_EQ(project.lastAssignmentChangeType(), 2u);
    EXPECT_EQ(project.lastAssignmentChangeEntry(), task);
    EXPECT_EQ(project.lastAssignmentChangeOption(), 1u);
    ASSERT_NE(project.lastAssignmentChangeMenu(), nullptr);

    // Keep the duration: Anna keeps what she had.
    project.applyLastAssignmentChangeOption(2);
    EXPECT_FALSE(project.assignments().contains(bens));
    EXPECT_DOUBLE_EQ(anna->work(), annaWork);
    EXPECT_EQ(project.lastAssignmentChangeOption(), 2u);

    // Keep the units: Anna takes the work at her units, spread over a longer time.
    project.applyLastAssignmentChangeOption(3);
    EXPECT_FALSE(project.assignments().contains(bens));
    EXPECT_DOUBLE_EQ(anna->work(), annaWork + bensWork);
    EXPECT_DOUBLE_EQ(anna->units(), 1.0);

    // An option outside the three leaves the task as it was before the removal.
    project.applyLastAssignmentChangeOption(7);
    EXPECT_EQ(project.assignments().count(bens), 1);
    EXPECT_DOUBLE_EQ(anna->work(), annaWork);

    // Choosing registered no step of its own: one undo goes back to before the removal.
    project.applyLastAssignmentChangeOption(1);
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    // An empty stack after a single undo shows that the four choices above added no steps.
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ProjectAssignmentChanges, RemovalsAndTheAlternativesTheyOffer)
{
    const auto bens = assignInProject(*ben, 1.0);
    const auto material = addTypedResource(QStringLiteral("Sand"), PLResourceType::Material);
    const auto sand = assignInProject(*material, 2.0);
    rebuildProject(project);
    undo()->removeAllActions();
    const double annaWork = anna->work();

    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        std::shared_ptr<PLAssignment> removed;
        // In each case Anna keeps her own work: the removed assignment is a material, the task is
        // not effort-driven, or it is a hammock task.
        double annaWorkAfter;
        // The change type expected after the removal: 2 when alternatives are offered, 0 when
        // there are none and so no menu.
        uint64_t offered;
    };
    const Case cases[] = {
        { "material removed", [] {}, sand, annaWork, 0 },
        // The task loses work, and the alternatives may give it back.
        { "not effort-driven", [this] { task->setEffortDriven(false); }, bens, annaWork, 2 },
        // A finished task offers no other way (effort-driven, Anna would take work still to do).
        { "complete task",
            [this] {
                task->setEffortDriven(false);
                setTaskPercent(1.0);
            },
            bens, annaWork, 0 },
        // A hammock task's assignments are only taken off.
        { "hammock task", [this] { task->PLEntry::setTaskMode(PLTaskMode::Hammock); }, bens, annaWork, 0 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.prepare();
        // Cleared after the preparation, so the one undo below reverses the removal and not the
        // case's own settings.
        undo()->removeAllActions();
        // Without this, the type 2 remembered in the "not effort-driven" case could still be there
        // when "complete task" expects 0.
        project.resetLastAssignmentChange();
        const double workBefore = anna->work();
        ASSERT_TRUE(project.removeAssignments({ test.removed }, *task));
        EXPECT_EQ(project.lastAssignmentChangeType(), test.offered);
        EXPECT_EQ(project.lastAssignmentChangeMenu() != nullptr, test.offered != 0);
        EXPECT_FALSE(project.assignments().contains(test.removed));
        EXPECT_DOUBLE_EQ(anna->work(), test.annaWorkAfter);
        undo()->undo();
        EXPECT_EQ(project.assignments().count(test.removed), 1);
        EXPECT_DOUBLE_EQ(anna->work(), workBefore);
        // The preparation is no longer on the undo stack, so its settings are put back by hand for
        // the next case.
        task->setEffortDriven(true);
        setTaskPercent(0);
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
    }

    // An empty list is refused: each call returns false and leaves no undo step.
    EXPECT_FALSE(project.removeAssignments({}, *task));
    EXPECT_FALSE(project.removeAssignmentsAndKeepWork({}, *task));
    EXPECT_FALSE(project.addAssignments({}, PLTaskType::FixedUnits, true, *task));
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ProjectAssignmentChanges, ARememberedAdditionIsAppliedAgainUnderEachChoice)
{
    // An addition as the assignment update of a task remembers it: the record takes the new assignment off
    // again and keeps a copy of it as it was added.
    const QVariantMap before = state();
    const auto record = project.assignmentUndoDictionaryWithTask(task.get());
    // Anna is copied before the addition, since the record has to hold the values she goes back
    // to. Copied after it, her changed values would be restored instead.
    record->assignmentsToUpdate.append(anna->copy());
    const auto added = newAssignment(*ben, 1.0);
    project.addAssignment(added);
    record->assignmentsToRemove.append(added);
    record->newAssignments.append(added->copy());
    // Registering an addition (type 1) on this effort-driven task of fixed units makes option 1
    // the current choice.
    project.registerLastAssignmentChange(1, task, { { PLAssignmentListChangeRecordKey, QVariant::fromValue(record) } });
    EXPECT_EQ(project.lastAssignmentChangeOption(), 1u);

    project.applyLastAssignmentChangeOption(3);
    // The assignment is read through Ben's list because applying an option may enter another
    // object than the one first added. A size of 1 shows that the earlier one was taken off first.
    ASSERT_EQ(ben->assignments().size(), 1);
    EXPECT_DOUBLE_EQ(ben->assignments().first()->units(), 0.5);
    EXPECT_DOUBLE_EQ(anna->units(), 0.5);

    project.applyLastAssignmentChangeOption(1);
    ASSERT_EQ(ben->assignments().size(), 1);
    EXPECT_EQ(task->assignments().size(), 2);
    // Back from units of 0.5 to full units: the 2400 minutes are split evenly, 1200 each, so the
    // previous choice has left no trace.
    EXPECT_DOUBLE_EQ(ben->assignments().first()->work(), 1200);
    EXPECT_DOUBLE_EQ(anna->work(), 1200);
    EXPECT_DOUBLE_EQ(anna->units(), 1.0);

    // The same record still leads back to the start after two choices, without the undo manager.
    project.updateAssignmentsForUndo(record);
    EXPECT_TRUE(ben->assignments().isEmpty());
    EXPECT_SAME_STATE(before, state());
}

TEST_F(ProjectAssignmentChanges, AddingThroughTheDialogGivesThePresentAssignmentsTheirNewValues)
{
    const QVariantMap before = state();
    // These are the values entered for Anna but not yet applied; addAssignments takes them over as
    // they are. Half units over the unchanged 2400 minutes match the 1200 minutes of work.
    anna->dialogValues().newStart = anna->start();
    anna->dialogValues().newFinish = anna->finish();
    anna->dialogValues().newUnits = 0.5;
    anna->dialogValues().newWork = 1200;
    anna->dialogValues().newOvertimeWork = 0;
    const auto added = newAssignment(*ben, 0.5);
    ASSERT_TRUE(project.addAssignments({ added }, PLTaskType::FixedDuration, true, *task));
    EXPECT_EQ(task->taskType(), PLTaskType::FixedDuration);
    EXPECT_DOUBLE_EQ(anna->units(), 0.5);
    EXPECT_DOUBLE_EQ(anna->work(), 1200);
    EXPECT_EQ(project.assignments().count(added), 1);
    const QVariantMap after = state();
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
}

TEST_F(ProjectAssignmentChanges, CopyingValuesMergesTheCellStylesInPlace)
{
    auto styleWith = [](double red) {
        auto style = std::make_shared<PLCellStyle>();
        // Turned off before the colour is set, so that building a sample style registers no undo
        // step.
        style->setRegisterUndo(false);
        style->setCellColor(PLColor::colorWithRed(red, 0.5, 0.5, 1));
        return style;
    };
    // Cell styles are nested by view, table and column; this wraps a set of columns in one view
    // and one table.
    auto cells = [](const QVariantMap& columns) {
        return QVariantMap { { QStringLiteral("Sheet"), QVariantMap { { QStringLiteral("Table"), columns } } } };
    };
    const auto kept = styleWith(0.1);
    // Three outcomes are prepared: "Work" is on both sides, "Gone" just on Anna's, and "Cost" just
    // on the source's.
    anna->setCellStyles(cells({ { QStringLiteral("Work"), codingVariant(kept) },
        { QStringLiteral("Gone"), codingVariant(styleWith(0.2)) } }));
    // Starting from a copy of Anna leaves the cell styles as the difference between the two.
    const auto source = anna->copy();
    const auto added = styleWith(0.4);
    source->setCellStyles(cells({ { QStringLiteral("Work"), codingVariant(styleWith(0.3)) },
        { QStringLiteral("Cost"), codingVariant(added) } }));

    anna->updateValues(*source);
    const QVariantMap columns
        = anna->cellStyles().value(QStringLiteral("Sheet")).toMap().value(QStringLiteral("Table")).toMap();
    // "Gone" has been removed. The order is that of the map's sorted keys, not of insertion.
    EXPECT_EQ(columns.keys(), QStringList({ "Cost", "Work" }));
    // The style object the entry had stays, with the other's look.
    EXPECT_EQ(codingObject<PLCellStyle>(columns.value(QStringLiteral("Work"))), kept);
    EXPECT_TRUE(kept->cellColor()->isEqual(*PLColor::colorWithRed(0.3, 0.5, 0.5, 1)));
    // A style the entry lacked is its own copy, not shared with the other entry.
    const auto copied = codingObject<PLCellStyle>(columns.value(QStringLiteral("Cost")));
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, added);
    EXPECT_TRUE(copied->cellColor()->isEqual(*added->cellColor()));

    // Views and tables the other lacks go as well.
    source->setCellStyles({});
    anna->updateValues(*source);
    EXPECT_TRUE(anna->cellStyles().isEmpty());
}

TEST_F(ProjectAssignmentChangesUpdate, OnlyAChangeInTheNumberOfWorkResourcesIsRemembered)
{
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        // A function rather than a list, so that it runs after the preparation and makes its new
        // assignment when the case needs it.
        std::function<QList<std::shared_ptr<PLAssignment>>()> wanted;
        bool changed;
        // The remembered type and the option preselected for it. For an addition the option
        // follows the task: 1 for effort-driven fixed units, 2 when not effort-driven, 3 for fixed
        // duration.
        uint64_t kind, option;
    };
    const Case cases[] = {
        { "the same list", [] {}, [this] { return QList { anna }; }, false, 0, 0 },
        { "a second resource, fixed units", [] {},
            [this] {
                return QList { anna, newAssignment(*ben, 1.0) };
            },
            true, 1, 1 },
        { "a second resource, fixed duration", [this] { task->setTaskType(PLTaskType::FixedDuration); },
            [this] {
                return QList { anna, newAssignment(*ben, 1.0) };
            },
            true, 1, 3 },
        { "a second resource, not effort-driven", [this] { task->setEffortDriven(false); },
            [this] {
                return QList { anna, newAssignment(*ben, 1.0) };
            },
            true, 1, 2 },
        // As many work resources as before: nothing to offer.
        { "the only resource replaced", [] {}, [this] { return QList { newAssignment(*ben, 1.0) }; }, true, 0, 0 },
        { "one of two taken off", [this] { assignInProject(*ben, 1.0); }, [this] { return QList { anna }; }, true, 2,
            1 },
        // The first work resource of a task: nothing to offer either.
        { "the first resource", [this] { project.removeAssignment(anna); },
            [this] { return QList { newAssignment(*ben, 1.0) }; }, true, 0, 0 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Every case starts from Anna alone on the effort-driven task of fixed units.
        for (const auto& assignment : QList(task->assignments())) {
            // The loop runs over a copy of the list, because removeAssignment changes the task's
            // own list.
            if (assignment != anna)
                project.removeAssignment(assignment);
        }
        // The record at the end of a case restores the state after its preparation, so a case that
        // removes Anna while preparing leaves her off.
        if (!task->assignments().contains(anna))
            project.addAssignment(anna);
        task->setTaskType(PLTaskType::FixedUnits);
        task->setEffortDriven(true);
        test.prepare();
        // The snapshot below has to hold recalculated values for the prepared task, since the
        // record is checked against it at the end.
        rebuildProject(project);
        project.resetLastAssignmentChange();
        const QVariantMap before = state();
        const qsizetype presentCount = task->assignments().size();
        std::shared_ptr<PLAssignmentsUndoRecord> record;
        EXPECT_EQ(project.updateAssignmentsOfTask(*task, test.wanted(), &record), test.changed);
        // The record is handed out even when the update reports no change.
        ASSERT_TRUE(record);
        EXPECT_EQ(project.lastAssignmentChangeType(), test.kind);
        EXPECT_EQ(project.lastAssignmentChangeOption(), test.option);
        if (test.kind != 0) {
            EXPECT_EQ(project.lastAssignmentChangeEntry(), task);
            ASSERT_NE(project.lastAssignmentChangeMenu(), nullptr);
            const auto& menu = *project.lastAssignmentChangeMenu();
            // Menu positions equal option numbers, so exactly the item at the current option may
            // be checked, and item 0 stays unchecked for options 1 to 3.
            for (qsizetype index = 0; index < menu.count(); ++index)
                EXPECT_EQ(menu.itemAt(index).state == Qt::Checked, uint64_t(index) == test.option) << index;
        }
        if (!test.changed) {
            // With an unchanged list the record still covers the assignments present, as entries
            // to update, but has none to add or remove.
            EXPECT_EQ(record->assignmentsToUpdate.size(), presentCount);
            EXPECT_TRUE(record->assignmentsToAdd.isEmpty());
            EXPECT_TRUE(record->assignmentsToRemove.isEmpty());
        }
        // The record puts everything back.
        project.updateAssignmentsForUndo(record);
        EXPECT_SAME_STATE(before, state());
    }
}

// A caller that passes no place for the record must still get a change whose options can be
// chosen, so the project has to keep the record itself.
TEST_F(ProjectAssignmentChangesUpdate, WithoutAnOutPointerTheRecordStillServesTheRememberedChange)
{
    const QVariantMap before = state();
    ASSERT_TRUE(project.updateAssignmentsOfTask(*task, { anna, newAssignment(*ben, 1.0) }, nullptr));
    ASSERT_EQ(project.lastAssignmentChangeType(), 1u);
    // Choosing another option puts the task back first and applies the addition again.
    project.applyLastAssignmentChangeOption(3);
    EXPECT_DOUBLE_EQ(anna->units(), 0.5);
    ASSERT_EQ(ben->assignments().size(), 1);
    EXPECT_DOUBLE_EQ(ben->assignments().first()->units(), 0.5);
    // The record is fetched from the remembered change, the one place where this test can reach
    // it, and must still lead back to the start after option 3 was applied.
    const auto record = project.lastAssignmentChangeUndoDictionary()
                            .value(PLAssignmentListChangeRecordKey)
                            .value<std::shared_ptr<PLAssignmentsUndoRecord>>();
    ASSERT_TRUE(record);
    project.updateAssignmentsForUndo(record);
    EXPECT_SAME_STATE(before, state());
}
