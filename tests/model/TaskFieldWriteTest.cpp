/*
 * Edits task fields by column name through setValue and checks the stored value, the undo record,
 * the change notification, the handler result and the request for recalculation. The fixture's
 * edit() wraps setValue, and whole-project snapshots taken around an edit show whether undo and
 * redo give back more than the one field. Other tests bypass setValue: they hand records to
 * setValueForUndo directly or look at the keys undoValuesForColumn collects. The tests share a
 * small project of Phase with Design beneath it, and Build, and begin with an empty undo stack and
 * no recorded statuses.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLImage.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/fields/PLTaskFieldValues.h"
#include "model/project/PLKanbanColumn.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"
#include "platform/PLUndoManager.h"
#include "styles/PLColor.h"
#include "support/NotificationRecorder.h"
#include "support/TestSchedulingMessages.h"
#include "support/TestWindowController.h"

#include <QDateTime>
#include <QImage>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Gives a date in the variant form that date columns both accept in setValue and return from
// valueForColumn, so one expression serves as input and expected value.
QVariant date(PLDateTime t)
{
    return nsDateFromDateTime(t);
}

// The arguments are evaluated once for the comparison and again for the message, but only when the
// comparison fails. An argument such as settledState() therefore settles the project a second time
// on failure.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

// 0 project, 1 Phase [2 Design], 3 Build.
class TaskFieldWrite : public ::testing::Test
{
protected:
    // The order matters: building the project leaves undo actions and statuses behind, so both are
    // cleared last. Without that, canUndo() and recalculated() would report the setup instead of
    // the edit under test.
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        document.setController(&controller);
        phase = appendTask(project, QStringLiteral("Phase"));
        design = appendTask(project, QStringLiteral("Design"), phase.get());
        build = appendTask(project, QStringLiteral("Build"));
        rebuildProject(project);
        // Build is made automatic explicitly; the tests that need a manual task switch the mode
        // themselves.
        build->PLEntry::setTaskMode(PLTaskMode::Automatic);
        undo()->removeAllActions();
        controller.statuses.clear();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    /// The project's state as undo must give it back.
    QVariantMap state() { return snapshotOfProjectWithoutEditScratch(project); }
    /// The state once the schedule has been brought up to date, as the window shows it.
    QVariantMap settledState()
    {
        // Settling writes calculated values into the project, so this call changes what a later
        // state() returns. Use it on both sides of a comparison when an edit leads to
        // recalculation.
        settleProject(project);
        return state();
    }
    // Infers a recalculation from the statuses the window controller received. They pile up until
    // cleared, so a test that has already edited or settled must clear them before the edit it
    // asks about.
    bool recalculated() const { return !controller.statuses.isEmpty(); }

    /// Sets the value with undo and notification and reports what the handler was told.
    bool edit(PLTask& task, const char* column, const QVariant& value, std::optional<bool>* handled = nullptr)
    {
        // The optional separates a handler that was not called from one that was called with
        // false.
        std::optional<bool> outcome;
        const bool result
            = task.setValue(value, QLatin1String(column), true, true, [&outcome](bool applied) { outcome = applied; });
        EXPECT_TRUE(outcome.has_value()) << column << ": the handler is called on every path";
        // If the handler stayed silent, value_or supplies the opposite of the result, so this
        // check fails too instead of passing by chance.
        EXPECT_EQ(outcome.value_or(!result), result) << column;
        if (handled)
            *handled = outcome;
        return result;
    }

    // Declaration order is also lifetime order. The controller is handed to the document by
    // pointer and so is declared before it, to be destroyed after it; project refers into the
    // document and must come after it. The task pointers are released first.
    TestSchedulingMessages messages;
    TestWindowController controller;
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> phase, design, build;
};

} // namespace

// The rows run one after another on the same task, and the closing redo leaves the new value in
// place. A row therefore starts from what the earlier rows wrote.
TEST_F(TaskFieldWrite, EachColumnStoresItsFieldAndUndoThenRedoRestoresTheWholeState)
{
    struct Case
    {
        const char* column;
        QVariant value;
        // What valueForColumn returns after the edit. It differs from the input where the column
        // converts or drops it: an int priority of 900 comes back as a qlonglong, and text that
        // clears a field comes back as an invalid variant.
        QVariant readBack;
        // Whether the edit by itself makes the project send a status. Names, notes and flags that
        // only affect drawing do not; the deadline, the costs and the inactive flag do.
        bool recalculates;
    };
    // The typed text "1.5h" is 1.5 times 60, so 90 minutes, and must read back as the project's
    // own text for 90.
    const QString workText = PLTask::workStringValue(90, &project);
    // The order of the notes rows is needed: "Bricks" and "Mortar" fill the field so that the
    // following EntryNotes row has something to clear. Both the empty string and the word "Empty"
    // clear it.
    const Case cases[] = {
        { "PLTaskName", QStringLiteral("Frame"), QStringLiteral("Frame"), false },
        { "PLTaskNameForDisclosure", QStringLiteral("Walls"), QStringLiteral("Walls"), false },
        { "PLTaskNotes", QStringLiteral("Bricks"), QStringLiteral("Bricks"), false },
        { "EntryNotes", QStringLiteral(""), QVariant(), false },
        { "PLTaskNotes", QStringLiteral("Mortar"), QStringLiteral("Mortar"), false },
        { "EntryNotes", QStringLiteral("Empty"), QVariant(), false },
        { "PLTaskContact", QStringLiteral("Bo"), QStringLiteral("Bo"), false },
        { "PLTaskPriority", 900, QVariant::fromValue<qlonglong>(900), false },
        { "PLTaskHideBar", true, true, false },
        { "PLTaskDrawRollup", true, true, false },
        { "PLTaskMilestone", true, true, false },
        { "PLTaskInactive", true, true, true },
        { "PLTaskType", 1, 1, true },
        { "PLTaskEffortDriven", true, true, false },
        { "PLTaskIgnoreResourceCalendar", true, true, true },
        { "PLTaskDeadline", date(at(9, 17)), date(at(9, 17)), true },
        { "PLTaskDurationFormat", 9, 9, false },
        { "PLTaskEstimated", true, true, true },
        { "PLTaskFixedCost", 30.0, 30.0, true },
        { "PLTaskCost", 75.0, 75.0, true },
        { "PLTaskFixedCostAccrual", 2, 2, true },
        { "PLTaskCustomColumnNumber4", 12.5, 12.5, false },
        { "PLTaskCustomColumnText1", QStringLiteral("red"), QStringLiteral("red"), false },
        { "PLAssignmentEditedWork", QStringLiteral("1.5h"), workText, false },
        { "PLAssignmentEditedUnits", QStringLiteral("50%"), QVariant(), false },
    };
    const QString readColumnOfName = QStringLiteral("PLTaskName");
    // These flags start as false so that the rows setting them to true are real changes. A flag
    // that was already true would make the edit return false and stop the test at the assertion.
    build->setEffortDriven(false);
    build->setMilestone(false);
    build->setIgnoreResourceCalendar(false);
    for (const Case& c : cases) {
        const QVariantMap before = state();
        // Undo and redo of the previous row may have sent statuses, which would otherwise count
        // for this one.
        controller.statuses.clear();
        NotificationRecorder recorder(PLTaskDidChange, &document);
        ASSERT_TRUE(edit(*build, c.column, c.value)) << c.column;
        // The disclosure column writes the plain name, so its result is read through PLTaskName.
        const QString readColumn
            = QLatin1String(c.column) == QLatin1String("PLTaskNameForDisclosure") ? readColumnOfName : c.column;
        EXPECT_EQ(build->valueForColumn(readColumn), c.readBack) << c.column;
        EXPECT_EQ(recalculated(), c.recalculates) << c.column;
        // One edit posts one notification. The count is taken before undo and redo, which may post
        // their own.
        EXPECT_EQ(recorder.count(), 1) << c.column;
        const QVariantMap after = state();

        undo()->undo();
        EXPECT_SAME_STATE(before, state());
        undo()->redo();
        EXPECT_SAME_STATE(after, state());
        EXPECT_EQ(build->valueForColumn(readColumn), c.readBack) << c.column;
    }
}

// An edit without effect must report false, post no notification and leave the undo stack empty,
// or the user would get an undo step that does nothing. The rows also cover a scheduled start that
// differs from a stored value and a column name that does not exist; both end the same way.
TEST_F(TaskFieldWrite, TheSameValueAgainChangesNothingAndRegistersNothing)
{
    const std::pair<const char*, QVariant> cases[] = {
        { "PLTaskName", QStringLiteral("Build") },
        { "PLTaskPriority", 500 },
        { "PLTaskHideBar", false },
        { "PLTaskInactive", false },
        { "PLTaskCustomColumnNumber1", QVariant() },
        { "PLTaskScheduledStart", date(at(3, 8)) },
        { "PLTaskNoSuchColumn", 1 },
    };
    for (const auto& [column, value] : cases) {
        NotificationRecorder recorder(PLTaskDidChange, &document);
        const QVariantMap before = state();
        EXPECT_FALSE(edit(*build, column, value)) << column;
        EXPECT_FALSE(undo()->canUndo()) << column;
        EXPECT_EQ(recorder.count(), 0) << column;
        EXPECT_SAME_STATE(before, state());
    }
    // The number is stored as the int 3 and offered again as the double 3.0. The two count as
    // equal, so the comparison goes by value and not by variant type.
    build->setCustomColumnValue(3, QStringLiteral("PLTaskCustomColumnNumber1"));
    EXPECT_FALSE(edit(*build, "PLTaskCustomColumnNumber1", 3.0));
}

// Unlike an edit that merely repeats the current value, a refused one must also sound exactly one
// beep. The rows mix values out of range, text that is no date, and fields that the project
// summary task does not let the user set.
TEST_F(TaskFieldWrite, RefusedValuesBeepAndLeaveEverythingAsItWas)
{
    const std::tuple<PLTask*, const char*, QVariant> cases[] = {
        { build.get(), "PLTaskPercentComplete", 101 },
        { build.get(), "PLTaskDuration", -5 },
        { build.get(), "PLTaskStart", QStringLiteral("someday") },
        { project.projectTask().get(), "PLTaskName", QString() },
        { project.projectTask().get(), "PLTaskDeadline", date(at(4, 8)) },
        { phase.get(), "PLTaskTags", QVariant() },
    };
    phase->PLEntry::setTaskMode(PLTaskMode::Manual);
    for (const auto& [task, column, value] : cases) {
        const QVariantMap before = state();
        // The counter runs on through the loop, so the check compares it with its value just
        // before the edit.
        const int beeps = messages.beeps;
        EXPECT_FALSE(edit(*task, column, value)) << column;
        EXPECT_EQ(messages.beeps, beeps + 1) << column;
        EXPECT_FALSE(undo()->canUndo()) << column;
        EXPECT_SAME_STATE(before, state());
    }
}

TEST_F(TaskFieldWrite, SwitchesDecideOnUndoAndNotificationButTheProjectIsToldAlways)
{
    NotificationRecorder recorder(PLTaskDidChange, &document);
    // The two flags switch undo registration and notification, in that order. With both off the
    // value is still stored and the schedule still recalculated, and an empty handler is accepted.
    EXPECT_TRUE(build->setValue(true, QStringLiteral("PLTaskInactive"), false, false, {}));
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_TRUE(recalculated());
    EXPECT_TRUE(build->inactive());
}

TEST_F(TaskFieldWrite, NamingABlankRowMakesItATaskAndUndoMakesItBlankAgain)
{
    const auto blank = PLTask::taskWithProject(&project);
    project.appendTask(blank);
    // The blank row joins Phase after Design, which is why it gets outline number 1.2 once it
    // becomes a task. While blank it has no outline number.
    phase->addChildTask(blank);
    project.applyTaskFilter();
    ASSERT_TRUE(blank->isNull());
    phase->setStart(at(2, 8));
    design->setStart(at(2, 8));
    // Naming the row brings a new task into the schedule and recalculates it, so the states before
    // and after are compared settled. Otherwise pending calculation would show up as a difference.
    const QVariantMap before = settledState();

    ASSERT_TRUE(edit(*blank, "PLTaskNameForDisclosure", QStringLiteral("Review")));
    EXPECT_FALSE(blank->isNull());
    EXPECT_EQ(blank->name(), QStringLiteral("Review"));
    EXPECT_EQ(blank->outlineNumber(), QStringLiteral("1.2"));
    // The new task takes its calculated start from its parent's earliest start, here set by moving
    // Phase and Design to day 2.
    EXPECT_EQ(blank->calcStart(), phase->calculateEarliestStart());
    EXPECT_TRUE(recalculated());
    const QVariantMap after = settledState();
    const QString actionName = undo()->undoActionName();
    // The edit came through the disclosure column, yet the action is labelled with the localized
    // name of PLTaskName, the field that was really changed.
    EXPECT_EQ(actionName,
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionTaskValueChange"))
            .arg(project.localizedNameForColumnWithName(QStringLiteral("PLTaskName"))));

    undo()->undo();
    EXPECT_TRUE(blank->isNull());
    EXPECT_TRUE(blank->outlineNumber().isEmpty());
    EXPECT_SAME_STATE(before, settledState());
    undo()->redo();
    EXPECT_FALSE(blank->isNull());
    EXPECT_EQ(blank->name(), QStringLiteral("Review"));
    EXPECT_EQ(blank->outlineNumber(), QStringLiteral("1.2"));
    EXPECT_SAME_STATE(after, settledState());
}

// Turning the row into a task is itself a change. The edit therefore succeeds even with an empty
// name, which the project summary task refuses.
TEST_F(TaskFieldWrite, AnEmptyNameStillMakesABlankRowATask)
{
    const auto blank = PLTask::taskWithProject(&project);
    project.appendTask(blank);
    project.projectTask()->addChildTask(blank);
    ASSERT_TRUE(edit(*blank, "PLTaskName", QStringLiteral("")));
    EXPECT_FALSE(blank->isNull());
}

TEST_F(TaskFieldWrite, UndoAppliesTheRecordWithoutValidation)
{
    // A record made by hand holds a value that validation would refuse: replay applies it all the same.
    const QVariantMap record { { PLValueKey,
                                   QVariantMap { { PLManualTasksKey, QVariant::fromValue(PLTaskUndoObjectList()) },
                                       { QStringLiteral("PLTaskCustomColumnNumber2"), -7 } } },
        { PLValueIdentifierKey, QStringLiteral("PLTaskCustomColumnNumber2") }, { PLTaskIsNullKey, false } };
    NotificationRecorder recorder(PLTaskDidChange, &document);
    // Called outside a running undo, the replay registers its inverse as an ordinary undo action.
    // It also posts one notification, as a normal edit does.
    build->setValueForUndo(record);
    EXPECT_EQ(build->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnNumber2")), -7);
    EXPECT_EQ(recorder.count(), 1);
    // The replay registered its inverse.
    EXPECT_TRUE(undo()->canUndo());
    // The undo flag must be off again after the replay; a flag left on would make later edits of
    // this task pass for replays.
    EXPECT_FALSE(build->isUndo());
}

// The summary task has no separate name of its own to keep in step: the edit reaches the project
// title.
TEST_F(TaskFieldWrite, ProjectSummaryNameRenamesTheProject)
{
    ASSERT_TRUE(edit(*project.projectTask(), "PLTaskName", QStringLiteral("House")));
    EXPECT_EQ(project.title(), QStringLiteral("House"));
}

TEST_F(TaskFieldWrite, RowHeightEntryStoresTheHeightOnlyWithTheValueAndUndoesBoth)
{
    const QString table = QStringLiteral("TaskTableEntryColumns");
    const QString view = QStringLiteral("PLGanttView");
    // The starting height differs from the 34 set below, so that undo has a recognizable height to
    // return to.
    build->setRowHeight(20, table, view, false, false);
    const QVariantMap before = state();
    NotificationRecorder recorder(PLTaskDidChange, &document);

    build->setValueRowHeight(
        QStringLiteral("Walls\nand roof"), 34, QStringLiteral("PLTaskNameForDisclosure"), table, view, true, true);
    EXPECT_EQ(build->name(), QStringLiteral("Walls\nand roof"));
    EXPECT_EQ(build->rowHeightForTable(table, view), 34);
    // Name and height change together but are announced once.
    EXPECT_EQ(recorder.count(), 1);
    const QVariantMap after = state();

    // A single undo call must restore both name and height, so the two have to share one undo
    // step.
    undo()->undo();
    EXPECT_EQ(build->name(), QStringLiteral("Build"));
    EXPECT_EQ(build->rowHeightForTable(table, view), 20);
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_EQ(build->rowHeightForTable(table, view), 34);
    EXPECT_SAME_STATE(after, state());

    // A value that changes nothing leaves the height alone.
    build->setValueRowHeight(
        QStringLiteral("Walls\nand roof"), 50, QStringLiteral("PLTaskName"), table, view, true, true);
    EXPECT_EQ(build->rowHeightForTable(table, view), 34);
}

TEST_F(TaskFieldWrite, UndoValuesHoldWhatTheEditMayChange)
{
    // Sorting makes the comparison depend on which keys are present and not on their order. The
    // expected lists below must be in sorted order too.
    const auto keysOf = [](const QVariant& values) {
        QStringList keys = values.toMap().keys();
        keys.sort();
        return keys;
    };
    const QString manualKey = PLManualTasksKey;
    EXPECT_EQ(keysOf(build->undoValuesForColumn(QStringLiteral("PLTaskNotes"))),
        (QStringList { manualKey, QStringLiteral("PLTaskNotes") }));
    // An empty field is kept as the null object, not left out.
    EXPECT_TRUE(
        PLNull::isNull(build->undoValuesForColumn(QStringLiteral("PLTaskDeadline")).toMap().value("PLTaskDeadline")));
    // Entering a start can also alter the constraint and the predecessor links, so their old
    // values are saved along with the start.
    EXPECT_EQ(keysOf(build->undoValuesForColumn(QStringLiteral("PLTaskStart"))),
        (QStringList {
            manualKey, "PLTaskConstraintDate", "PLTaskConstraintType", "PLTaskPredecessorLinks", "PLTaskStart" }));
    // Work reaches too many fields to list one by one, so the record holds the task's whole state
    // and its timephased data.
    EXPECT_EQ(keysOf(build->undoValuesForColumn(QStringLiteral("PLTaskWork"))),
        (QStringList { manualKey, "PLTask", "PLTaskTimephasedData" }));
    // The code appears in the record only when the task has one. Once it is cleared below, just
    // the level remains, in contrast to the deadline, which is kept as a null object.
    build->setWbsCode(QStringLiteral("2"));
    EXPECT_EQ(keysOf(build->undoValuesForColumn(QStringLiteral("PLTaskWBSCode"))),
        (QStringList { manualKey, "PLTaskWBSCode", "PLTaskWBSLevel" }));
    build->setWbsCode(QString());
    EXPECT_EQ(keysOf(build->undoValuesForColumn(QStringLiteral("PLTaskWBSCode"))),
        (QStringList { manualKey, "PLTaskWBSLevel" }));
    // The calendar column of the inspector stands for three fields that are edited together, so
    // its record is keyed by those fields and not by the column's own name.
    EXPECT_EQ(keysOf(build->undoValuesForColumn(QStringLiteral("PLTaskInspectorCalendar"))),
        (QStringList { manualKey, "PLTaskCalendar", "PLTaskDurationFormat", "PLTaskIgnoreResourceCalendar" }));
    // For Design, which lies under Phase, the record also holds the summary constraint date and
    // type.
    EXPECT_EQ(keysOf(design->undoValuesForColumn(QStringLiteral("PLTaskConstraintType"))),
        (QStringList { manualKey, "PLTaskConstraintDate", "PLTaskConstraintType", "PLTaskPredecessorLinks",
            "PLTaskStart", "PLTaskSummaryConstraintDate", "PLTaskSummaryConstraintType" }));

    // The same column now needs a far larger record: in manual mode a start edit saves the whole
    // task, its assignments and the links in both directions.
    build->PLEntry::setTaskMode(PLTaskMode::Manual);
    EXPECT_EQ(keysOf(build->undoValuesForColumn(QStringLiteral("PLTaskStart"))),
        (QStringList { "PLAssignments", manualKey, "PLTask", "PLTaskConstraintDate", "PLTaskConstraintType",
            "PLTaskPredecessorLinks", "PLTaskSuccessorLinks", "PLTaskTimephasedData" }));
    // A manual task keeps its own snapshot among the manual tasks.
    EXPECT_EQ(build->undoValuesForColumn(QStringLiteral("PLTaskNotes"))
                  .toMap()
                  .value(manualKey)
                  .value<PLTaskUndoObjectList>()
                  .size(),
        1);
}

TEST_F(TaskFieldWrite, UndoValuesOfABlankRowAreThoseOfARealTask)
{
    const auto blank = PLTask::taskWithProject(&project);
    project.appendTask(blank);
    project.projectTask()->addChildTask(blank);
    blank->setPriority(300);
    const QVariantMap values = blank->undoValuesForColumn(QStringLiteral("PLTaskPriority")).toMap();
    EXPECT_EQ(values.value(QStringLiteral("PLTaskPriority")), QVariant::fromValue<qlonglong>(300));
    // Collecting undo values must only read. A blank row has to stay blank, although its priority
    // of 300 is reported as for a real task.
    EXPECT_TRUE(blank->isNull());
}

// The rows try codes just past the valid range as well as far outside it. Accrual 2, for example,
// is stored by the column test above, while 3 and -1 leave the project untouched and the handler
// hears false.
TEST_F(TaskFieldWrite, CodesOutsideTheirEnumerationChangeNothing)
{
    const std::pair<const char*, QVariant> cases[] = {
        { "PLTaskFixedCostAccrual", 3 },
        { "PLTaskFixedCostAccrual", -1 },
        { "PLTaskType", 7 },
        { "PLTaskType", -1 },
        { "PLTaskDurationFormat", 0 },
        { "PLTaskDurationFormat", 99 },
    };
    for (const auto& [column, value] : cases) {
        const QVariantMap before = state();
        EXPECT_FALSE(edit(*build, column, value)) << column;
        EXPECT_SAME_STATE(before, state());
    }
}

TEST_F(TaskFieldWrite, TypedTotalCostSetsTheFixedCostToTheDifference)
{
    build->setCost(100);
    build->setFixedCost(20);
    // Of the cost of 100, the fixed part is 20 and the remaining 80 comes from elsewhere. Typing
    // 150 keeps those 80, so the fixed cost becomes 150 - 80 = 70.
    ASSERT_TRUE(edit(*build, "PLTaskCost", 150.0));
    EXPECT_DOUBLE_EQ(build->fixedCost(), 70);
}

TEST_F(TaskFieldWrite, WholeStateRecordsPutTheTaskBackAndRegisterTheRedo)
{
    // The record must be taken before the setters below run, because they change the task directly
    // and leave no undo values behind.
    const QVariant undoValues = build->undoValuesForColumn(QStringLiteral("PLTaskWork"));
    const QVariantMap before = state();
    build->setWork(2400);
    build->setDuration(2400);
    build->setPercentComplete(30);
    // The redo recalculates, so the changed state is compared as a recalculation leaves it.
    const QVariantMap changed = settledState();
    const QVariantMap record { { PLValueKey, undoValues }, { PLValueIdentifierKey, QStringLiteral("PLTaskWork") },
        { PLTaskIsNullKey, false } };
    build->setValueForUndo(record);
    EXPECT_SAME_STATE(before, state());
    ASSERT_TRUE(undo()->canUndo());
    // The replay was started by hand, so its inverse lies on the undo stack. Undoing it plays the
    // part of a redo and brings back the changed work, duration and progress.
    undo()->undo();
    EXPECT_SAME_STATE(changed, state());
}

TEST_F(TaskFieldWrite, CalendarRecordPutsCalendarFlagAndFormatBack)
{
    // The test assigns the calendar at index 1, so the project needs at least two.
    ASSERT_GE(project.calendars().size(), 2);
    const QVariant undoValues = build->undoValuesForColumn(QStringLiteral("PLTaskInspectorCalendar"));
    const QVariantMap before = state();
    build->setCalendar(project.calendarAtIndex(1));
    build->setIgnoreResourceCalendar(true);
    build->setDurationFormat(PLDurationFormat::ElapsedDays);
    // The column counts from one: the calendar at index 1 reads as 2. The value 0, checked after
    // the replay, stands for a task with no calendar of its own.
    ASSERT_EQ(build->valueForColumn(QStringLiteral("PLTaskCalendar")), QVariant::fromValue<qlonglong>(2));
    build->setValueForUndo({ { PLValueKey, undoValues },
        { PLValueIdentifierKey, QStringLiteral("PLTaskInspectorCalendar") }, { PLTaskIsNullKey, false } });
    EXPECT_EQ(build->valueForColumn(QStringLiteral("PLTaskCalendar")), QVariant::fromValue<qlonglong>(0));
    EXPECT_SAME_STATE(before, state());
}

TEST_F(TaskFieldWrite, ScheduleEditsAreUndoneThroughTheTasksWholeState)
{
    // The rows build on each other: the second edits Design in the state that the first one's redo
    // left, so swapping them changes what is tested.
    const std::tuple<PLTask*, const char*, QVariant> cases[] = {
        { design.get(), "PLTaskAutoScheduled", true },
        { design.get(), "PLTaskMode", 0 },
        { build.get(), "PLTaskActualFinish", date(at(0, 17)) },
    };
    for (const auto& [task, column, value] : cases) {
        // These edits move the schedule, so all snapshots here are taken settled. The states then
        // differ only by the edit and its consequences.
        const QVariantMap before = settledState();
        ASSERT_TRUE(edit(*task, column, value)) << column;
        EXPECT_EQ(task->valueForColumn(QLatin1String(column)), value) << column;
        const QVariantMap after = settledState();
        undo()->undo();
        EXPECT_SAME_STATE(before, settledState());
        undo()->redo();
        EXPECT_SAME_STATE(after, settledState());
    }
    EXPECT_FALSE(edit(*build, "PLTaskMode", 5));
}

// The record is keyed by the code column alone, yet code and level must return together: "B-7" and
// "7" give way to "2" and "2".
TEST_F(TaskFieldWrite, WbsRecordPutsCodeAndLevelBack)
{
    build->setWbsCode(QStringLiteral("2"));
    build->setWbsLevelString(QStringLiteral("2"));
    const QVariant undoValues = build->undoValuesForColumn(QStringLiteral("PLTaskWBSCode"));
    build->setWbsCode(QStringLiteral("B-7"));
    build->setWbsLevelString(QStringLiteral("7"));
    build->setValueForUndo({ { PLValueKey, undoValues }, { PLValueIdentifierKey, QStringLiteral("PLTaskWBSCode") },
        { PLTaskIsNullKey, false } });
    EXPECT_EQ(build->wbsCode(), QStringLiteral("2"));
    EXPECT_EQ(build->wbsLevelString(), QStringLiteral("2"));
    // The replay registered the code it replaced as the redo.
    undo()->undo();
    EXPECT_EQ(build->wbsCode(), QStringLiteral("B-7"));
}

TEST_F(TaskFieldWrite, KanbanColumnMovesTheCardAndAColumnWithAPercentageGivesItToTheTask)
{
    const auto half = project.addNewKanbanColumn();
    half->setPercentComplete(50);
    const auto mine = project.addNewKanbanColumn();
    // Adding the columns may register undo actions, which must not mix with those of the edits
    // below.
    undo()->removeAllActions();
    const char* column = "PLTaskKanbanColumnName";

    // A column without percentage leaves the progress alone and needs no recalculation.
    build->setPercentCompleteInternal(30);
    // The progress of 30 was written directly, so the schedule is settled first. The undo stack
    // and statuses that this may fill are cleared afterwards, so that recalculated() speaks for
    // the column edit alone.
    settledState();
    undo()->removeAllActions();
    controller.statuses.clear();
    ASSERT_TRUE(edit(*build, column, mine->identifier()));
    EXPECT_EQ(build->kanbanColumn(), mine.get());
    EXPECT_EQ(build->valueForColumn(QLatin1String(column)), QVariant(mine->identifier()));
    EXPECT_EQ(build->percentComplete(), 30);
    EXPECT_FALSE(recalculated());

    const PLDuration actualBefore = build->actualDuration();
    controller.statuses.clear();
    // This column carries 50 percent. Moving the card there changes the progress from 30 to 50
    // and, with it, the actual duration, which is why this move recalculates and the previous one
    // did not.
    ASSERT_TRUE(edit(*build, column, half->identifier()));
    EXPECT_EQ(build->kanbanColumn(), half.get());
    EXPECT_EQ(build->percentComplete(), 50);
    EXPECT_GT(build->actualDuration(), 0);
    EXPECT_TRUE(recalculated());
    const QVariantMap after = state();

    undo()->undo();
    EXPECT_EQ(build->percentComplete(), 30);
    // Undo must restore the actual duration as well as the percentage, since the move changed
    // both.
    EXPECT_EQ(build->actualDuration(), actualBefore);
    undo()->redo();
    EXPECT_EQ(build->kanbanColumn(), half.get());
    EXPECT_SAME_STATE(after, state());

    // An identifier of no column takes the card off the board.
    ASSERT_TRUE(edit(*build, column, QStringLiteral("PLKanbanCustomColumnGone")));
    EXPECT_EQ(build->kanbanColumn(), nullptr);
    EXPECT_EQ(build->valueForColumn(QLatin1String(column)), QVariant());
}

TEST_F(TaskFieldWrite, IgnoringResourceCalendarsRebuildsTheAssignmentsCalendarsToo)
{
    // A resource that works on Saturdays too; the project calendar does not.
    constexpr int Saturday = 5;
    auto sixDays = PLCalendar::createWithProject(&project, QStringLiteral("Six days"));
    sixDays->weekDays()[Saturday]->setIsWorkingDay(true);
    sixDays->updateSummaries();
    auto mason = PLResource::resourceWithProject(&project, sixDays);
    mason->setName(QStringLiteral("Mason"));
    project.insertResourceAtIndex(mason, int64_t(project.resources().size()));
    auto assignment = PLAssignment::assignmentWithProject(&project, build.get(), mason.get(), 1.0);
    project.addAssignment(assignment);
    assignment->rebuildCalcCalendar();
    build->setIgnoreResourceCalendar(false);
    settledState();
    undo()->removeAllActions();
    // Fetches the assignment's calendar at the time of the call, so it sees a calendar rebuilt by
    // an edit or an undo and does not hold on to the old one.
    const auto worksSaturday = [&] { return assignment->calcCalendar()->isWorkday(at(Saturday, 10)); };
    // Without this starting point, the later finding that Saturday is free would prove nothing
    // about the edit.
    ASSERT_TRUE(worksSaturday());

    ASSERT_TRUE(edit(*build, "PLTaskIgnoreResourceCalendar", true));
    EXPECT_FALSE(worksSaturday()) << "the assignment works on the task's calendar alone";
    undo()->undo();
    EXPECT_FALSE(build->ignoreResourceCalendar());
    EXPECT_TRUE(worksSaturday());
}

TEST_F(TaskFieldWrite, CostsAndTagsHaveNoSameTestAndApplyAnEqualValueAgain)
{
    const PLTagList tags { PLColor::colorWithRed(0.2, 0.4, 0.6, 1) };
    const std::pair<const char*, QVariant> cases[] = {
        { "PLTaskCost", 150.0 },
        { "PLTaskFixedCost", 30.0 },
        { "PLTaskFixedCostAccrual", 1 },
        { "PLTaskTags", QVariant::fromValue(tags) },
    };
    for (const auto& [column, value] : cases) {
        // The first edit only puts the value in place. Clearing the stack and the statuses
        // afterwards makes sure that what is counted below comes from the second, equal edit.
        ASSERT_TRUE(edit(*build, column, value)) << column;
        undo()->removeAllActions();
        controller.statuses.clear();
        NotificationRecorder recorder(PLTaskDidChange, &document);
        EXPECT_TRUE(edit(*build, column, value)) << column;
        EXPECT_TRUE(undo()->canUndo()) << column;
        EXPECT_EQ(recorder.count(), 1) << column;
    }
    // The typed total cost changed the fixed cost first, and the following row then set it to 30,
    // so 30 is what remains.
    EXPECT_DOUBLE_EQ(build->fixedCost(), 30);
    EXPECT_EQ(build->tags(), tags);
}

TEST_F(TaskFieldWrite, AnImageIsKeptUntilAnotherIsGiven)
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const auto image = PLImage::imageWithImage(picture);
    for (const char* column : { "PLTaskImage", "EntryImage" }) {
        ASSERT_TRUE(edit(*build, column, QVariant::fromValue(image))) << column;
        EXPECT_EQ(build->image(), image) << column;
        // Images do have a same test, so giving the stored one again is no change. It registers
        // nothing, and the single undo below goes straight back to no image.
        EXPECT_FALSE(edit(*build, column, QVariant::fromValue(image))) << column;
        undo()->undo();
        EXPECT_EQ(build->image(), nullptr) << column;
        // Drops the redo left by the undo, so the second column name starts with an empty stack as
        // well as an empty image.
        undo()->removeAllActions();
    }
}

TEST_F(TaskFieldWrite, AManualTaskKeepsItsTypeAndEffortDrivenFlag)
{
    design->PLEntry::setTaskMode(PLTaskMode::Manual);
    design->setEffortDriven(false);
    settledState();
    undo()->removeAllActions();
    const PLTaskType type = design->taskType();
    const QVariantMap before = state();
    // The code tried is 1 for a task of fixed units and 0 otherwise, so that the edit asks for a
    // different type and is turned down because the task is manual.
    EXPECT_FALSE(edit(*design, "PLTaskType", type == PLTaskType::FixedUnits ? 1 : 0));
    EXPECT_FALSE(edit(*design, "PLTaskEffortDriven", true));
    // Undo skips the check of the value; the branch itself keeps the fields of a manual task.
    const std::pair<const char*, QVariant> restores[] = {
        { "PLTaskType", type == PLTaskType::FixedUnits ? 1 : 0 },
        { "PLTaskEffortDriven", true },
    };
    for (const auto& [column, value] : restores) {
        const QVariantMap undoValues { { PLManualTasksKey, QVariantList() }, { QLatin1String(column), value } };
        design->setValueForUndo({ { PLValueKey, undoValues }, { PLValueIdentifierKey, QLatin1String(column) },
            { PLTaskIsNullKey, false } });
    }
    // A replay that ends up changing nothing must not register an inverse, or undo would offer an
    // empty step.
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_SAME_STATE(before, state());
}

TEST_F(TaskFieldWrite, UsageRowHoldersKeepWhatTheyAreGivenAndBlanksClearThem)
{
    const QDateTime monday(QDate(2027, 3, 1), QTime(8, 0));
    const QString spaces = QStringLiteral(" \t\n");
    for (const char* column : { "PLAssignmentEditedStart", "PLAssignmentEditedFinish" }) {
        ASSERT_TRUE(edit(*build, column, monday)) << column;
        // No same test: the same date is taken again.
        EXPECT_TRUE(edit(*build, column, monday)) << column;
    }
    EXPECT_EQ(build->editedValues().start, monday);
    EXPECT_EQ(build->editedValues().finish, monday);
    ASSERT_TRUE(edit(*build, "PLAssignmentEditedCost", QStringLiteral("12")));
    EXPECT_EQ(build->editedValues().cost, QVariant(QStringLiteral("12")));
    // Text that is no valid duration is kept exactly as typed; this field only holds the entry and
    // does not interpret it.
    ASSERT_TRUE(edit(*build, "PLAssignmentEditedDurationString", QStringLiteral("3 somethings")));
    EXPECT_EQ(build->editedValues().durationString, QStringLiteral("3 somethings"));
    // The statuses have not been cleared since the setup, so this covers all the edits above: none
    // of them touches the schedule.
    EXPECT_FALSE(recalculated());

    // Spaces, tabs and line breaks alone count as an empty entry. The three work fields were not
    // filled in this test, and clearing them still reports success, as these fields have no same
    // test.
    for (const char* column : { "PLAssignmentEditedStart", "PLAssignmentEditedFinish", "PLAssignmentEditedCost",
             "PLAssignmentEditedWork", "PLAssignmentEditedOvertimeWork", "PLAssignmentEditedRemainingWork" })
        EXPECT_TRUE(edit(*build, column, spaces)) << column;
    EXPECT_FALSE(build->editedValues().start.isValid());
    EXPECT_FALSE(build->editedValues().finish.isValid());
    EXPECT_FALSE(build->editedValues().cost.isValid());
    EXPECT_TRUE(build->editedValues().work.isNull());
    EXPECT_TRUE(build->editedValues().overtimeWork.isNull());
    EXPECT_TRUE(build->editedValues().remainingWork.isNull());
}
