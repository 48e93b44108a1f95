/*
 * Drives the sheets that create or edit a hammock task, split a task and move tasks, each opened
 * over a shown window through its static run method. The fixture types into fields and ends the
 * edit as a user would, which triggers the fields' checks; a refusal is read from the shared error
 * popover. OK must then give one undo step and Cancel none. The date rules of the split sheet are
 * static functions and are tested with plain numbers, without a document or a window.
 */
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLStepper.h"
#include "controls/ui/PLValidatingField.h"
#include "dialogs/ui/PLCreateHammockTaskSheetController.h"
#include "dialogs/ui/PLMoveTaskSheetController.h"
#include "dialogs/ui/PLSplitTaskSheetController.h"
#include "inspectors/InspectorTestSupport.h"
#include "inspectors/ui/PLTaskComboBox.h"
#include "platform/PLLocalizedString.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

/// Tasks T1 … Tn of a document over a plain window that carries the task sheets.
class TaskSheets : public InspectorFixture
{
protected:
    // Called first in each fixture test instead of a SetUp, because the tests need different
    // numbers of tasks.
    void open(int count)
    {
        makeTasks(count);
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        // Focus and popovers need a window on screen. The wait ends after two seconds at the
        // latest, and its result is ignored, so a slow display alone fails no test.
        host->show();
        (void)QTest::qWaitForWindowExposed(host.get(), 2000);
    }
    void TearDown() override
    {
        // The shared popover may still point at a field of a sheet, so it closes before the window
        // goes. The deferred deletes are sent last, to clear what both steps leave behind.
        PLErrorPopover::sharedPopover()->closePopover();
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int undoSteps()
    {
        // An undo group stays open until the event loop runs, so counting without this would miss
        // the latest step.
        QCoreApplication::processEvents();
        return undo()->undoGroupCount();
    }
    /// Types into a field as the user does and ends the edit as leaving the field does.
    static bool typeAndLeave(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::OtherFocusReason);
        // Typing replaces the selection, so the old text needs no separate delete. For an empty
        // text no key would be sent at all; Backspace on the selection makes it a real edit.
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
        // A field without a validator has nothing to refuse and counts as left. Otherwise false
        // means that the edit was refused and the error is showing.
        PLValidatingField* validating = PLValidatingField::of(field);
        return !validating || validating->endEditing();
    }
    // One popover serves all sheets, so the text belongs to the latest error; read it right after
    // the step that should be refused.
    static QString errorText() { return PLErrorPopover::sharedPopover()->errorView()->errorString(); }
    static QString errorString(const char* key)
    {
        // Looks the message up by its key, so the expectations hold in whatever language the tests
        // run.
        return PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
    }
    /// Makes T2 the summary of T3 and T4.
    void indentT3AndT4UnderT2()
    {
        // Both rows are collected before anything moves and are indented in one call, so T3 and T4
        // become siblings under T2, the row above them.
        PLIndexSet children;
        children.add(window.rowOf(task(3)));
        children.add(window.rowOf(task(4)));
        project.indentTasksAtRows(children);
    }
    /// Makes T(number) a hammock from T(start) to T(finish).
    PLTask* makeHammock(int number, int start, int finish)
    {
        PLTask* hammock = task(number);
        // The mode and both end tasks are set before the rebuild, so the schedule is worked out
        // once with the hammock complete. The undo steps of this set-up are dropped to keep later
        // counts at zero.
        hammock->PLEntry::setTaskMode(PLTaskMode::Hammock);
        hammock->setHammockTaskStart(task(start));
        hammock->setHammockTaskFinish(task(finish));
        rebuildProject(project);
        undo()->removeAllActions();
        return hammock;
    }

    // Parent window of the sheets; empty until open() has run.
    std::unique_ptr<QWidget> host;
};

// The combo narrows its list while the user types and picks a task when the field is left. The two
// are checked apart: the cases compare the narrowed list and the task a text stands for, the end
// of the test leaves the field.
TEST_F(TaskSheets, HammockComboNarrowsByIdByNameAndByDescription)
{
    // Twelve tasks give IDs of two digits, and the two new names share the word "design" at
    // different places and in different case.
    open(12);
    task(3)->setName(QStringLiteral("Design review"));
    task(7)->setName(QStringLiteral("Code design"));
    auto* sheet = PLCreateHammockTaskSheetController::runModalSheetWithProject(&project, 12, host.get());
    ASSERT_TRUE(sheet);
    PLTaskComboBox* start = sheet->startField();
    EXPECT_EQ(start->tasks().size(), 12) << "every task but the project summary task";
    struct Case
    {
        const char* typed;
        QList<int> listed;
        int chosen; ///< 0: none
    };
    // A text may be an ID, an ID with an opening bracket, part of a name in any case, or the start
    // of a description such as "(7) code". With several hits the lowest row is chosen: "DESIGN"
    // lists 3 and 7 and stands for 3. An empty text lists all twelve but stands for none.
    const Case cases[] = {
        { "12", { 12 }, 12 },
        { "(12", { 12 }, 12 },
        { "DESIGN", { 3, 7 }, 3 },
        { "(7) code", { 7 }, 7 },
        { "zz", {}, 0 },
        { "", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }, 0 },
    };
    for (const Case& c : cases) {
        start->lineEdit()->clear();
        start->lineEdit()->setFocus();
        // An empty string sends no key and so no edit, which is why the narrowing is called
        // directly for that case.
        if (*c.typed)
            QTest::keyClicks(start->lineEdit(), QString::fromLatin1(c.typed));
        else
            start->narrow(QString());
        QList<int> listed;
        for (PLTask* each : start->tasks())
            listed.append(int(each->taskId()));
        EXPECT_EQ(listed, c.listed) << c.typed;
        // The text is resolved without leaving the field, so a case that finds nothing raises no
        // error here.
        EXPECT_EQ(start->taskForText(start->currentText()), c.chosen ? task(c.chosen) : nullptr) << c.typed;
    }
    // Leaving with a name part takes the first task it finds and shows its description.
    ASSERT_TRUE(typeAndLeave(start->lineEdit(), QStringLiteral("design")));
    EXPECT_EQ(start->currentText(), task(3)->description());
    EXPECT_EQ(sheet->startTask(), task(3));
    // A text that names nothing cannot be left.
    EXPECT_FALSE(typeAndLeave(sheet->finishField()->lineEdit(), QStringLiteral("nothing")));
    EXPECT_EQ(errorText(), errorString("ValueNotEmpty"));
    sheet->cancelSheet();
}

// Leaving a field checks only that field; a field never visited is caught by OK, which keeps the
// sheet open until both tasks are there.
TEST_F(TaskSheets, NewHammockIsOneUndoStepAndNeedsBothTasks)
{
    open(4);
    auto* sheet = PLCreateHammockTaskSheetController::runModalSheetWithProject(&project, 4, host.get());
    ASSERT_TRUE(typeAndLeave(sheet->startField()->lineEdit(), QStringLiteral("2")));
    // The typed ID is replaced by the full description once the field is left.
    EXPECT_EQ(sheet->startField()->currentText(), task(2)->description());
    sheet->okButton()->click();
    EXPECT_FALSE(sheet->isEnded()) << "the finish task is missing";
    EXPECT_EQ(errorText(), errorString("ValueNotEmpty"));
    ASSERT_TRUE(typeAndLeave(sheet->finishField()->lineEdit(), QStringLiteral("(4")));
    sheet->okButton()->click();
    ASSERT_TRUE(sheet->isEnded());
    // Counted after the insertion, so the hammock is the last task now and undo must bring the
    // number down by one.
    const qsizetype count = project.tasks().size();
    PLTask* hammock = project.tasks().at(count - 1).get();
    // The new task is inserted at row 4, after T4.
    EXPECT_EQ(hammock->taskMode(), PLTaskMode::Hammock);
    EXPECT_EQ(hammock->hammockTaskStart(), task(2));
    EXPECT_EQ(hammock->hammockTaskFinish(), task(4));
    EXPECT_EQ(undoSteps(), 1);
    undo()->undo();
    EXPECT_EQ(project.tasks().size(), count - 1);
}

// A hammock takes its dates from its two end tasks. The hammock itself, or a summary whose dates
// include it, would make it depend on itself, so neither is offered.
TEST_F(TaskSheets, EditingAHammockOffersNoTaskThatContainsItAndChangesItsTasksInOneStep)
{
    open(6);
    // T2 is a summary of T3 and T4; T4 is the hammock from T1 to T5.
    indentT3AndT4UnderT2();
    PLTask* hammock = makeHammock(4, 1, 5);
    // Makes sure the indent took effect, as the check for the containing summary would otherwise
    // prove nothing.
    ASSERT_EQ(hammock->summaryTask(), task(2));
    // The guarded pointer turns null if the sheet is deleted after it has ended, so it can't
    // dangle.
    QPointer<PLCreateHammockTaskSheetController> sheet
        = PLCreateHammockTaskSheetController::runModalSheetWithTask(hammock, host.get());
    EXPECT_EQ(sheet->startField()->currentText(), task(1)->description());
    EXPECT_EQ(sheet->finishField()->currentText(), task(5)->description());
    QList<PLTask*> offered = sheet->startField()->search().candidates();
    EXPECT_FALSE(offered.contains(hammock));
    EXPECT_FALSE(offered.contains(task(2))) << "a summary that contains the hammock";
    EXPECT_FALSE(offered.contains(project.projectTask().get()));
    // T3 is a sibling under the same summary and doesn't contain the hammock, so it stays on
    // offer.
    EXPECT_TRUE(offered.contains(task(3)));
    // Its own ID finds nothing to choose.
    EXPECT_FALSE(typeAndLeave(sheet->startField()->lineEdit(), QStringLiteral("4")));
    // The refused text is still in the field and is replaced here; the sheet remains usable after
    // an error.
    ASSERT_TRUE(typeAndLeave(sheet->startField()->lineEdit(), QStringLiteral("3")));
    sheet->okButton()->click();
    EXPECT_EQ(hammock->hammockTaskStart(), task(3));
    EXPECT_EQ(undoSteps(), 1);
    undo()->undo();
    EXPECT_EQ(hammock->hammockTaskStart(), task(1));
    EXPECT_EQ(hammock->hammockTaskFinish(), task(5));

    // Cancel changes nothing and registers nothing.
    undo()->removeAllActions();
    // A second sheet on the same task. Its finish field is left with a valid choice, T6, so the
    // test shows that choices wait for OK before they reach the task.
    auto* again = PLCreateHammockTaskSheetController::runModalSheetWithTask(hammock, host.get());
    ASSERT_TRUE(typeAndLeave(again->finishField()->lineEdit(), QStringLiteral("6")));
    again->cancelButton()->click();
    EXPECT_EQ(hammock->hammockTaskFinish(), task(5));
    EXPECT_EQ(undoSteps(), 0);
}

// For a new hammock the candidates depend on the row where it will go, since that row decides its
// summary. The same T2 is refused for a row among its children and accepted after the last row.
TEST_F(TaskSheets, ANewHammockIsNotOfferedTheSummaryItsRowPutsItUnder)
{
    open(6);
    // T2 is a summary of T3 and T4. A hammock made at T4's row goes under T2: bounded by T2 its finish would
    // wait for itself and could end before its start.
    indentT3AndT4UnderT2();
    rebuildProject(project);
    undo()->removeAllActions();
    auto* inside = PLCreateHammockTaskSheetController::runModalSheetWithProject(
        &project, uint64_t(window.rowOf(task(4))), host.get());
    // Both ends are checked, because a containing summary is wrong at either one.
    for (PLTaskComboBox* field : { inside->startField(), inside->finishField() }) {
        EXPECT_FALSE(field->search().candidates().contains(task(2)));
        EXPECT_TRUE(field->search().candidates().contains(task(3)));
    }
    EXPECT_FALSE(typeAndLeave(inside->finishField()->lineEdit(), QStringLiteral("2")));
    inside->cancelSheet();
    EXPECT_EQ(undoSteps(), 0);

    // After the last row the hammock is no child of T2, which may bound it.
    auto* outside = PLCreateHammockTaskSheetController::runModalSheetWithProject(
        &project, uint64_t(window.rowOf(task(6))) + 1, host.get());
    EXPECT_TRUE(outside->finishField()->search().candidates().contains(task(2)));
    ASSERT_TRUE(typeAndLeave(outside->startField()->lineEdit(), QStringLiteral("1")));
    ASSERT_TRUE(typeAndLeave(outside->finishField()->lineEdit(), QStringLiteral("2")));
    outside->okButton()->click();
    ASSERT_TRUE(outside->isEnded());
    PLTask* hammock = project.tasks().last().get();
    ASSERT_EQ(hammock->taskMode(), PLTaskMode::Hammock);
    // The dates prove that T2 works as a bound: the hammock runs from the start of T1 to the
    // finish of the summary.
    EXPECT_EQ(hammock->start(), task(1)->start());
    EXPECT_EQ(hammock->finish(), task(2)->finish());
}

// Checks the dates the split sheet proposes. Times and durations are in minutes, so 1440 is a day
// and 480 past midnight is 08:00; durations count working time, so five days of 480 are 2400
// although the finish lies further from the start.
TEST(SplitTaskSheetRules, ProposalsFollowTheTaskLength)
{
    constexpr PLDateTime monday8 = dateTimeFromYearMonthDay(2025, 3, 3) + 480;
    struct Case
    {
        const char* name;
        PLDateTime finish;
        PLDuration duration;
        PLDateTime from;
        PLDateTime to;
    };
    // A short task is split one minute inside both ends, 240 minutes giving 1 to 239. The middle
    // case gets the second hour, 60 to 120. A long task gets its whole second day, 1440 to 1440 +
    // 540.
    const Case cases[] = {
        { "four hours", monday8 + 240, 240, monday8 + 1, monday8 + 239 },
        { "one and a half days", monday8 + 1440 + 300, 720, monday8 + 60, monday8 + 120 },
        // Monday 08:00 to Friday 17:00: Tuesday 08:00 to Tuesday 17:00.
        { "five days", monday8 + 4 * 1440 + 540, 2400, monday8 + 1440, monday8 + 1440 + 540 },
    };
    for (const Case& c : cases) {
        const auto proposal = PLSplitTaskSheetController::proposedDates(monday8, c.finish, c.duration, 480);
        EXPECT_EQ(proposal.from, c.from) << c.name;
        EXPECT_EQ(proposal.to, c.to) << c.name;
    }
}

// The arguments are the new from date, the old from date and the old to date, then start, finish,
// duration and length of the day. When the new from date passes the to date, the old distance
// between the two is kept, but the result stays before the finish.
TEST(SplitTaskSheetRules, TheToDateFollowsAFromDateThatPassesIt)
{
    constexpr PLDateTime monday8 = dateTimeFromYearMonthDay(2025, 3, 3) + 480;
    const PLDateTime fiveDaysFinish = monday8 + 4 * 1440 + 540;
    // A five-day task: the from date moves to Thursday 08:00 past Tuesday 17:00; the to date goes to Thursday
    // 17:00. A later to date stays.
    EXPECT_EQ(PLSplitTaskSheetController::followingToDate(
                  monday8 + 3 * 1440, monday8 + 1440, monday8 + 1440 + 540, monday8, fiveDaysFinish, 2400, 480),
        monday8 + 3 * 1440 + 540);
    // The from date moves to Tuesday 09:00, still before the to date on Wednesday 08:00, so
    // nothing has to follow.
    EXPECT_EQ(PLSplitTaskSheetController::followingToDate(
                  monday8 + 1440 + 60, monday8 + 1440, monday8 + 2 * 1440, monday8, fiveDaysFinish, 2400, 480),
        monday8 + 2 * 1440);
    // A four-hour task split 08:01 to 09:00: a from date of 10:00 keeps the 59 minutes, one of 11:30 ends
    // the split a minute before the finish rather than after it.
    EXPECT_EQ(PLSplitTaskSheetController::followingToDate(
                  monday8 + 120, monday8 + 1, monday8 + 60, monday8, monday8 + 240, 240, 480),
        monday8 + 179);
    // 210 plus the old 59 minutes would be 269, past the finish at 240, so the result is cut to
    // 239.
    EXPECT_EQ(PLSplitTaskSheetController::followingToDate(
                  monday8 + 210, monday8 + 1, monday8 + 60, monday8, monday8 + 240, 240, 480),
        monday8 + 239);
    // A day-and-a-half task split 09:00 to 10:00: from 11:00 keeps the hour's length.
    EXPECT_EQ(PLSplitTaskSheetController::followingToDate(
                  monday8 + 180, monday8 + 60, monday8 + 120, monday8, monday8 + 1440 + 300, 720, 480),
        monday8 + 240);
}

// Both dates must lie strictly inside the task and in the right order. OK checks this and keeps
// the sheet open with a message, so the same sheet is used for all refusals and for the split at
// the end.
TEST_F(TaskSheets, SplitSheetRefusesDatesOutsideTheTaskAndSplitsInOneStep)
{
    open(2);
    PLTask* t1 = task(1);
    QPointer<PLSplitTaskSheetController> sheet = PLSplitTaskSheetController::runModalSheetWithTask(t1, host.get());
    ASSERT_TRUE(sheet);
    const PLDateTime start = t1->start();
    const PLDateTime finish = t1->finish();
    // One day of work: the second hour of the first day.
    EXPECT_EQ(dateTimeFromNSDate(sheet->fromDate()), start + 60);
    EXPECT_EQ(dateTimeFromNSDate(sheet->toDate()), start + 120);
    // The messages name the limit that was broken, so the expected text is built with the same
    // project formatter.
    const QString startText = project.sharedLongDateFormatter().stringFromDate(nsDateFromDateTime(start));
    const QString finishText = project.sharedLongDateFormatter().stringFromDate(nsDateFromDateTime(finish));
    struct Case
    {
        PLDateTime from;
        PLDateTime to;
        QString message;
    };
    // The limits themselves are refused: a from date equal to the start, and a to date equal to
    // the finish.
    const Case refusals[] = {
        { start, start + 120, errorString("ValueGreaterThanValue").arg(startText) },
        { start + 60, finish, errorString("ValueSmallerThanValue").arg(finishText) },
    };
    for (const Case& c : refusals) {
        // The to date is set second, so it holds the value of the case even if setting the from
        // date moved it along.
        sheet->fromPicker()->setObjectValue(nsDateFromDateTime(c.from));
        sheet->toPicker()->setObjectValue(nsDateFromDateTime(c.to));
        sheet->okButton()->click();
        EXPECT_FALSE(sheet->isEnded());
        EXPECT_EQ(errorText(), c.message);
    }
    // Both dates lie within the task here, so only their order can be the reason for the refusal.
    sheet->fromPicker()->setObjectValue(nsDateFromDateTime(start + 120));
    sheet->toPicker()->setObjectValue(nsDateFromDateTime(start + 60));
    sheet->okButton()->click();
    EXPECT_FALSE(sheet->isEnded()) << "the from date must lie before the to date";

    sheet->fromPicker()->setObjectValue(nsDateFromDateTime(start + 60));
    sheet->toPicker()->setObjectValue(nsDateFromDateTime(start + 120));
    sheet->okButton()->click();
    ASSERT_TRUE(sheet->isEnded());
    EXPECT_GT(t1->splitDuration(), 0);
    EXPECT_EQ(undoSteps(), 1);
    undo()->undo();
    EXPECT_EQ(t1->splitDuration(), 0);
    // The finish is compared as well, since a split pushes the rest of the work later and undo
    // must bring that back.
    EXPECT_EQ(t1->finish(), finish);

    auto* cancelled = PLSplitTaskSheetController::runModalSheetWithTask(t1, host.get());
    cancelled->cancelButton()->click();
    EXPECT_EQ(t1->splitDuration(), 0);
    undo()->removeAllActions();
    EXPECT_EQ(undoSteps(), 0);
}

// A number that can't be read is refused at the field. Zero or a negative number is accepted
// there, and OK then closes the sheet without moving anything or adding a step.
TEST_F(TaskSheets, MoveSheetMovesByWholeWorkingDaysOnlyForAPositiveNumber)
{
    open(3);
    PLIndexSet rows;
    rows.add(window.rowOf(task(2)));
    const PLDateTime start = task(2)->start();
    // The second argument picks the direction; with 0 the sheet shows the label for moving
    // forward.
    auto* sheet = PLMoveTaskSheetController::runModalSheetWithProject(&project, 0, rows, host.get());
    EXPECT_EQ(sheet->daysField()->text(), QStringLiteral("1"));
    EXPECT_EQ(sheet->daysStepper()->value(), 1);
    EXPECT_EQ(sheet->directionLabel()->text(),
        PLLocalizedString(QStringLiteral("PLMoveTaskSheetStrings"), QStringLiteral("MoveForwardLabel")));
    // Not a whole number: refused at the field, the sheet stays.
    EXPECT_FALSE(typeAndLeave(sheet->daysField(), QStringLiteral("2.5x")));
    EXPECT_EQ(errorText(), errorString("ValueNotNumber"));
    ASSERT_TRUE(typeAndLeave(sheet->daysField(), QStringLiteral("3")));
    // Field and stepper show the same number, so the stepper has to follow once the typed value is
    // accepted.
    EXPECT_EQ(sheet->daysStepper()->value(), 3);
    sheet->okButton()->click();
    ASSERT_TRUE(sheet->isEnded());
    // Monday 08:00 plus three working days.
    EXPECT_EQ(task(2)->start(), start + 3 * 1440);
    EXPECT_EQ(undoSteps(), 1);
    undo()->undo();
    EXPECT_EQ(task(2)->start(), start);
    undo()->removeAllActions();

    // Opened with 1 as direction, unlike above. The count of zero holds for both values because
    // the stack was cleared before the loop.
    for (const char* days : { "0", "-2" }) {
        auto* none = PLMoveTaskSheetController::runModalSheetWithProject(&project, 1, rows, host.get());
        ASSERT_TRUE(typeAndLeave(none->daysField(), QString::fromLatin1(days)));
        none->okButton()->click();
        EXPECT_TRUE(none->isEnded()) << days;
        EXPECT_EQ(task(2)->start(), start) << days;
        EXPECT_EQ(undoSteps(), 0) << days;
    }
    // The field holds its default of one day here, a number OK would act on, so the unchanged
    // start is due to Cancel.
    auto* cancelled = PLMoveTaskSheetController::runModalSheetWithProject(&project, 1, rows, host.get());
    cancelled->cancelButton()->click();
    EXPECT_EQ(task(2)->start(), start);
    EXPECT_EQ(undoSteps(), 0);
}

} // namespace
