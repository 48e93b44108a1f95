/*
 * Drives the sheets for project options, task updates, project updates, baselines and moving the
 * project through their real widgets, then checks what reached the model and the undo stack. Each
 * test opens a sheet on a shared host window, fills in fields or presses buttons, and reads the
 * outcome from the project, its tasks and undoSteps(). Tests that depend on the keyboard call
 * activate() first, because focus and key handling need an active window. The error popover is one
 * shared object, so teardown closes it before the host and its sheets go away.
 */
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "dialogs/ui/PLMoveProjectSheetController.h"
#include "dialogs/ui/PLProjectOptionsController.h"
#include "dialogs/ui/PLSaveBaselineController.h"
#include "dialogs/ui/PLUpdateProjectController.h"
#include "dialogs/ui/PLUpdateTaskController.h"
#include "inspectors/InspectorTestSupport.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLProjectKeys.h"
#include "platform/PLLocalizedString.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <memory>

namespace {

/// A document of five tasks over a plain window that carries the sheets.
class ProjectSheets : public InspectorFixture
{
protected:
    // The host has to be on screen before a sheet opens over it. The result of the wait is dropped
    // on purpose: a platform that never exposes the window only costs up to two seconds here, and
    // tests that need the keyboard check activation themselves.
    void SetUp() override
    {
        makeTasks(5);
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        host->show();
        (void)QTest::qWaitForWindowExposed(host.get(), 2000);
    }
    // The popover outlives a single test, so it is closed while the widgets it may point at still
    // exist. Resetting the host then destroys its child sheets, and the last call runs deletions
    // that were only posted, which Qt would otherwise leave pending into the next test.
    void TearDown() override
    {
        PLErrorPopover::sharedPopover()->closePopover();
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    /// Shows the sheet and gives it the keyboard, as a sheet has it when it opens.
    static bool activate(QWidget* sheet)
    {
        // Activation is only a request to the window system, so the result has to be waited for. A
        // false return lets the caller skip or fail instead of sending keys to a window without
        // focus.
        sheet->activateWindow();
        return QTest::qWaitForWindowActive(sheet, TestWaitBoundMs);
    }
    // Replaces the field's text with key events instead of setText(), so the field goes through
    // the same editing path as with a user, and then commits it with Return.
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        // keyClicks() with an empty text sends no key at all and would leave the selected old text
        // in place, so Backspace deletes the selection.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
        // Return makes the field check its text at once. The tests for refused values look at the
        // focus and the popover right after this.
        QTest::keyClick(field, Qt::Key_Return);
    }
    /// The undo steps registered, once the event loop closed the last group.
    int undoSteps()
    {
        QCoreApplication::processEvents();
        return undo()->undoGroupCount();
    }
    // Translates task numbers into the rows the window shows them on, because the sheets take
    // their selection as row indexes and not as tasks.
    PLIndexSet rows(std::initializer_list<int> numbers)
    {
        PLIndexSet set;
        for (int number : numbers)
            set.add(window.rowOf(task(number)));
        return set;
    }

    // Owns the parent window; resetting it also destroys a sheet that is still its child.
    std::unique_ptr<QWidget> host;
};

// A null project or a null window gives a null result instead of a sheet. An empty row set is no
// such reason: other tests open sheets with {} and get one.
TEST_F(ProjectSheets, EveryEntryPointNeedsItsProjectAndWindow)
{
    EXPECT_EQ(PLProjectOptionsController::runModalSheetWithProject(nullptr, host.get()), nullptr);
    EXPECT_EQ(PLProjectOptionsController::runModalSheetWithProject(&project, nullptr), nullptr);
    EXPECT_EQ(PLUpdateTaskController::runModalSheetWithProject(&project, rows({ 1 }), nullptr), nullptr);
    EXPECT_EQ(PLUpdateProjectController::runModalSheetWithProject(nullptr, {}, host.get()), nullptr);
    EXPECT_EQ(PLSaveBaselineController::runModalSheetWithProject(&project, {}, nullptr), nullptr);
    EXPECT_EQ(PLMoveProjectSheetController::runModalSheetWithProject(nullptr, host.get()), nullptr);
    // A sheet is window-modal on the window and blocks nothing else.
    QPointer<PLMoveProjectSheetController> sheet
        = PLMoveProjectSheetController::runModalSheetWithProject(&project, host.get());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), host.get());
    EXPECT_TRUE(sheet->isVisible());
    // Cancel ends the sheet, but its deletion is only posted. The QPointer turns null once the
    // DeferredDelete events have been sent, which the next line does.
    sheet->cancelButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet) << "the sheet lives exactly as long as it is shown";
}

// Checks both directions: the project's values fill the controls when the sheet opens, and OK
// writes the edited controls back as one undo group.
TEST_F(ProjectSheets, OptionsSheetShowsTheOptionsAndAppliesThemInOneStep)
{
    // A popup index is not always the stored value: duration format 1 is shown at index 1, and so
    // is work format 2 in the popup next to it.
    project.setOptionsDurationFormat(1);
    project.setWorkFormat(2);
    auto* sheet = PLProjectOptionsController::runModalSheetWithProject(&project, host.get());
    EXPECT_EQ(sheet->durationFormatPopup()->currentIndex(), 1);
    EXPECT_EQ(sheet->workFormatPopup()->currentIndex(), 1);
    EXPECT_EQ(sheet->hoursPerDayField()->text(), QStringLiteral("8"));
    EXPECT_EQ(sheet->hoursPerDayStepper()->value(), 8);
    EXPECT_EQ(sheet->pages()->currentIndex(), 0);
    sheet->segments()->setCurrentIndex(2);
    EXPECT_EQ(sheet->pages()->currentIndex(), 2);
    // The popup counts from 0 and the months from 1, so index 3 ends up as start month 4.
    sheet->fiscalYearStartPopup()->setCurrentIndex(3);
    // setText() sends no Return, so OK has to read the pending text itself: 7.5 hours times 60
    // gives the 450 minutes expected below.
    sheet->hoursPerDayField()->setText(QStringLiteral("7.5"));
    sheet->okButton()->click();
    EXPECT_TRUE(sheet->isEnded());
    EXPECT_EQ(project.minutesPerDay(), 450);
    EXPECT_EQ(project.fiscalYearStartMonth(), 4);
    EXPECT_EQ(undoSteps(), 1);
    // One undo has to bring back both values, 480 minutes and month 1, since the two changes share
    // a group.
    undo()->undo();
    EXPECT_EQ(project.minutesPerDay(), 480);
    EXPECT_EQ(project.fiscalYearStartMonth(), 1);
}

// Neither way of closing the sheet may register an undo step: Cancel discards the edits, and OK
// finds nothing that differs from the project.
TEST_F(ProjectSheets, OptionsSheetCancelAndUnchangedOkLeaveNoUndoStep)
{
    auto* cancelled = PLProjectOptionsController::runModalSheetWithProject(&project, host.get());
    cancelled->hoursPerDayField()->setText(QStringLiteral("6"));
    // Taking the opposite of the project's value makes this a real change whatever the default is.
    cancelled->honorConstraintsBox()->setChecked(!project.honorConstraints());
    cancelled->cancelButton()->click();
    EXPECT_EQ(project.minutesPerDay(), 480);
    // Opened again, it shows the project's options, not what the cancelled one held.
    auto* again = PLProjectOptionsController::runModalSheetWithProject(&project, host.get());
    EXPECT_EQ(again->hoursPerDayField()->text(), QStringLiteral("8"));
    again->okButton()->click();
    // The count covers both sheets, so a step left by the cancelled one would show up here as
    // well.
    EXPECT_EQ(undoSteps(), 0);
}

// The hour fields are conversion factors for durations, so a value of zero must never reach the
// project. The test tries refusal at the field on Return and refusal of the whole sheet on OK.
TEST_F(ProjectSheets, OptionsSheetRefusesFactorsThatWouldDivideByNothing)
{
    auto* sheet = PLProjectOptionsController::runModalSheetWithProject(&project, host.get());
    if (!activate(sheet))
        GTEST_SKIP() << "the platform does not activate windows";
    sheet->segments()->setCurrentIndex(2);
    // The four texts are a zero, an empty field, more hours than a day has, and a text that is no
    // number.
    for (const char* text : { "0", "", "25", "lots" }) {
        typeInto(sheet->hoursPerDayField(), QString::fromLatin1(text));
        // A refused value keeps the focus in its field, so the user can correct it where the
        // popover points.
        EXPECT_EQ(sheet->focusWidget(), sheet->hoursPerDayField()) << text;
        EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown()) << text;
        sheet->okButton()->click();
        EXPECT_FALSE(sheet->isEnded()) << text;
    }
    // A refused text left behind by a click elsewhere still stops OK.
    sheet->hoursPerWeekField()->setText(QStringLiteral("0"));
    // The 6 is valid by itself, but the 0 in the week field still blocks OK. The project staying
    // at 480 minutes shows that the valid field is not applied alone.
    typeInto(sheet->hoursPerDayField(), QStringLiteral("6"));
    sheet->okButton()->click();
    EXPECT_FALSE(sheet->isEnded());
    EXPECT_EQ(project.minutesPerDay(), 480);
    EXPECT_EQ(undoSteps(), 0);
    // With both fields valid OK goes through: 6 hours become 360 minutes a day and 30 hours become
    // 1800 minutes a week.
    typeInto(sheet->hoursPerWeekField(), QStringLiteral("30"));
    sheet->okButton()->click();
    EXPECT_TRUE(sheet->isEnded());
    EXPECT_EQ(project.minutesPerDay(), 360);
    EXPECT_EQ(project.minutesPerWeek(), 1800);
}

// The stepper has to count in the unit the field shows, not in the unit the project stores.
TEST_F(ProjectSheets, OptionsSheetRateStepperContinuesFromTheShownUnit)
{
    auto* sheet = PLProjectOptionsController::runModalSheetWithProject(&project, host.get());
    if (!activate(sheet))
        GTEST_SKIP() << "the platform does not activate windows";
    sheet->segments()->setCurrentIndex(1);
    // The "/d" suffix makes this a rate per day, and the stepper takes over 400 in that unit.
    typeInto(sheet->standardRateField(), QStringLiteral("400/d"));
    EXPECT_DOUBLE_EQ(sheet->standardRateStepper()->value(), 400);
    // One step adds 1 to the shown number, so 400 a day becomes 401 a day.
    sheet->standardRateStepper()->stepUp();
    sheet->okButton()->click();
    ASSERT_TRUE(sheet->isEnded());
    EXPECT_EQ(project.standardRateFormat(), int32_t(PLRateFormat::PerDay));
    // The project keeps the rate per minute. Multiplying by the minutes of a day brings back the
    // 401 that was shown.
    EXPECT_DOUBLE_EQ(project.defaultStandardRate() * double(project.minutesPerDay()), 401);
}

// A filled field is applied to every row passed in, and an empty field leaves the tasks' own
// values alone.
TEST_F(ProjectSheets, UpdateTaskAppliesTheFilledFieldsToTheSelectedTasks)
{
    auto* sheet = PLUpdateTaskController::runModalSheetWithProject(&project, rows({ 1, 2 }), host.get());
    // The sheet starts empty: only what the user fills in is applied.
    EXPECT_TRUE(sheet->percentCompleteField()->text().isEmpty());
    EXPECT_TRUE(sheet->actualDurationField()->text().isEmpty());
    EXPECT_TRUE(sheet->remainingDurationField()->text().isEmpty());
    EXPECT_FALSE(sheet->actualStartPicker()->objectValue().isValid());
    EXPECT_FALSE(sheet->actualFinishPicker()->objectValue().isValid());
    // The pickers hold no value yet but propose one: the current date plus 480 minutes, 08:00, for
    // the start, and plus 1020 minutes, 17:00, for the finish.
    EXPECT_EQ(dateTimeFromNSDate(sheet->actualStartPicker()->defaultDate()), startOfDay(project.currentDate()) + 480);
    EXPECT_EQ(dateTimeFromNSDate(sheet->actualFinishPicker()->defaultDate()), startOfDay(project.currentDate()) + 1020);
    if (!activate(sheet))
        GTEST_SKIP() << "the platform does not activate windows";
    typeInto(sheet->percentCompleteField(), QStringLiteral("50%"));
    EXPECT_EQ(sheet->percentCompleteStepper()->value(), 50);
    typeInto(sheet->actualDurationField(), QStringLiteral("1"));
    // A bare number is days, and the field says so.
    EXPECT_EQ(sheet->actualDurationStepper()->value(), double(project.minutesPerDay()));
    EXPECT_EQ(sheet->actualDurationField()->text(),
        PLTask::durationStringValue(project.minutesPerDay(), PLDurationFormat::Days, &project));
    // Emptying the field withdraws the duration again, so that OK applies the percentage alone.
    sheet->actualDurationField()->clear();
    sheet->okButton()->click();
    ASSERT_TRUE(sheet->isEnded());
    EXPECT_EQ(task(1)->percentComplete(), 50);
    EXPECT_EQ(task(2)->percentComplete(), 50);
    // Task 3 was not among the rows given to the sheet and has to stay untouched.
    EXPECT_EQ(task(3)->percentComplete(), 0);
    // Two tasks changed, yet the sheet registers a single step for both.
    EXPECT_EQ(undoSteps(), 1);
    undo()->undo();
    EXPECT_EQ(task(1)->percentComplete(), 0);
}

// Covers a value refused on Return, a value found only by OK, and the sheet closed by Cancel after
// both.
TEST_F(ProjectSheets, UpdateTaskRefusesValuesNoTaskTakesAndCancelChangesNothing)
{
    auto* sheet = PLUpdateTaskController::runModalSheetWithProject(&project, rows({ 1 }), host.get());
    if (!activate(sheet))
        GTEST_SKIP() << "the platform does not activate windows";
    typeInto(sheet->percentCompleteField(), QStringLiteral("150%"));
    EXPECT_EQ(sheet->focusWidget(), sheet->percentCompleteField());
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());
    sheet->okButton()->click();
    EXPECT_FALSE(sheet->isEnded());
    // The 25% replaces the refused text and is valid, but -2 as remaining duration is not. Both
    // are set without key events, so it is OK that has to find the bad one.
    sheet->percentCompleteField()->setText(QStringLiteral("25%"));
    sheet->remainingDurationField()->setText(QStringLiteral("-2"));
    sheet->okButton()->click();
    EXPECT_FALSE(sheet->isEnded());
    // Still 0 and not 25: OK checks the fields before it applies any of them.
    EXPECT_EQ(task(1)->percentComplete(), 0);
    sheet->cancelButton()->click();
    EXPECT_TRUE(sheet->isEnded());
    EXPECT_EQ(task(1)->percentComplete(), 0);
    EXPECT_EQ(undoSteps(), 0);
    // Every field empty: OK calls no project operation.
    auto* empty = PLUpdateTaskController::runModalSheetWithProject(&project, rows({ 1 }), host.get());
    // trackingValues() holds just what was filled in, so for an untouched sheet there is nothing
    // to hand over.
    EXPECT_TRUE(empty->trackingValues().isEmpty());
    empty->okButton()->click();
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ProjectSheets, UpdateProjectProposesTheStatusDateAndChecksOnlyAnEditedDate)
{
    // With no status date set by the test yet, the current date supplies the day. The sheet
    // proposes 17:00 on it, so at(2, 9) turns into at(2, 17).
    project.setCurrentDate(at(2, 9));
    auto* sheet = PLUpdateProjectController::runModalSheetWithProject(&project, {}, host.get());
    EXPECT_EQ(dateTimeFromNSDate(sheet->datePicker()->objectValue()), at(2, 17));
    // An empty row set leaves nothing to update as a selection, so that choice is disabled and the
    // entire project stays checked.
    EXPECT_FALSE(sheet->selectedTasksButton()->isEnabled());
    EXPECT_TRUE(sheet->entireProjectButton()->isChecked());
    EXPECT_TRUE(sheet->action1Button()->isChecked());
    sheet->cancelButton()->click();
    // A status date wins over the current date, which is still on day 2. Its day is kept and its
    // hour replaced, so at(1, 10) is proposed as at(1, 17).
    project.setValue(nsDateFromDateTime(at(1, 10)), PLProjectStatusDateKey, false, false);
    auto* second = PLUpdateProjectController::runModalSheetWithProject(&project, rows({ 2 }), host.get());
    EXPECT_EQ(dateTimeFromNSDate(second->datePicker()->objectValue()), at(1, 17));
    EXPECT_TRUE(second->selectedTasksButton()->isEnabled());
    const QString table = QStringLiteral("PLErrorStrings");
    EXPECT_FALSE(second->validateDate(QString()));
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(),
        PLLocalizedString(table, QStringLiteral("ValueNotEmpty")));
    // validateDate() takes text, so the picker's own formatter writes the date in the form it can
    // read back. Two days before the project start lies below the lowest date allowed.
    const QString before = second->datePicker()->cell().formatter().editingStringForObjectValue(
        nsDateFromDateTime(project.startDate() - 2 * PLMinutesPerDay));
    // The message names the limit, the project's start date, and not the text that was refused.
    EXPECT_FALSE(second->validateDate(before));
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(),
        PLLocalizedString(table, QStringLiteral("ValueGreaterThanOrEqualValue"))
            .arg(project.longDateString(project.startDate())));
    // The proposed date passes as it is.
    EXPECT_TRUE(second->validateDate(
        second->datePicker()->cell().formatter().editingStringForObjectValue(second->datePicker()->objectValue())));
    // Task 2 is the only row passed in. It reaches 100 while task 1 stays at 0, which shows that
    // the update kept to the selection.
    second->selectedTasksButton()->setChecked(true);
    second->okButton()->click();
    ASSERT_TRUE(second->isEnded());
    EXPECT_EQ(task(2)->percentComplete(), 100);
    EXPECT_EQ(task(1)->percentComplete(), 0);
    EXPECT_EQ(undoSteps(), 1);
}

// Return in the date field, which has the keyboard when the sheet opens, takes the date and presses OK, as
// Return does in the sheet's other fields.
TEST_F(ProjectSheets, ReturnInTheDateFieldTakesTheDateAndPressesOk)
{
    // The status date fixes the proposed date, so the outcome does not depend on the day the test
    // runs.
    project.setValue(nsDateFromDateTime(at(1, 10)), PLProjectStatusDateKey, false, false);
    QPointer<PLUpdateProjectController> sheet
        = PLUpdateProjectController::runModalSheetWithProject(&project, rows({ 2 }), host.get());
    // This test fails instead of skipping when the window cannot be activated.
    ASSERT_TRUE(activate(sheet));
    sheet->selectedTasksButton()->setChecked(true);
    sheet->datePicker()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sheet->datePicker(), Qt::Key_Return);
    // Ending the sheet may already have deleted it, so a null QPointer counts as ended too.
    EXPECT_TRUE(!sheet || sheet->isEnded());
    EXPECT_EQ(task(2)->percentComplete(), 100);
    EXPECT_EQ(undoSteps(), 1);
}

// Escape cancels the sheet whatever control has the keyboard, the date field with typing in it too; the date
// field's open calendar closes first, alone.
TEST_F(ProjectSheets, EscapeCancelsTheUpdateProjectSheetFromEveryControl)
{
    // One starting point for Escape, with the name of the control for the failure messages.
    struct Case
    {
        const char* control;
        // Returns the widget that is to get Escape and may prepare it first, as the typing case
        // does.
        std::function<QWidget*(PLUpdateProjectController*)> focus;
    };
    const Case cases[] = {
        { "date field", [](PLUpdateProjectController* sheet) { return sheet->datePicker(); } },
        { "date field with typing",
            [](PLUpdateProjectController* sheet) {
                // The focus has to come before the key, so that the digit lands in a field that is
                // being edited.
                sheet->datePicker()->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(sheet->datePicker(), QStringLiteral("7"));
                return sheet->datePicker();
            } },
        { "radio button", [](PLUpdateProjectController* sheet) { return sheet->action2Button(); } },
        { "OK button", [](PLUpdateProjectController* sheet) { return sheet->okButton(); } },
    };
    // Escape ends the sheet, so each round opens a new one.
    for (const Case& c : cases) {
        QPointer<PLUpdateProjectController> sheet
            = PLUpdateProjectController::runModalSheetWithProject(&project, {}, host.get());
        ASSERT_TRUE(activate(sheet)) << c.control;
        QWidget* control = c.focus(sheet);
        // In the typing case the field already has the focus, and Qt ignores a second setFocus()
        // on the same widget, so the typed digit stays in editing.
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(sheet->focusWidget(), control) << c.control;
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_TRUE(!sheet || sheet->isEnded()) << c.control;
        // Escape has to drop the half-typed date without checking it. A check could refuse the
        // text and leave the popover behind.
        EXPECT_FALSE(PLErrorPopover::sharedPopover()->isShown()) << c.control;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(task(1)->percentComplete(), 0);
    EXPECT_EQ(undoSteps(), 0);

    // The calendar of the date field first.
    QPointer<PLUpdateProjectController> sheet
        = PLUpdateProjectController::runModalSheetWithProject(&project, {}, host.get());
    ASSERT_TRUE(activate(sheet));
    sheet->datePicker()->setFocus(Qt::TabFocusReason);
    // The calendar is opened from code, and the assertion after it makes sure that the first
    // Escape really has something to close.
    sheet->datePicker()->showPopover();
    ASSERT_TRUE(sheet->datePicker()->isPopoverShown());
    QTest::keyClick(sheet->datePicker(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->datePicker()->isPopoverShown());
    EXPECT_FALSE(sheet->isEnded()) << "Escape closed the calendar only";
    // With the calendar gone, the same key on the same field now reaches the sheet.
    QTest::keyClick(sheet->datePicker(), Qt::Key_Escape);
    EXPECT_TRUE(sheet->isEnded());
}

// The list of copy targets is rebuilt from the chosen source, so the source itself is missing from
// it.
TEST_F(ProjectSheets, SaveBaselineListsNeverOfferACopyOntoItself)
{
    auto* sheet = PLSaveBaselineController::runModalSheetWithProject(&project, {}, host.get());
    // The lists are compared by position, so the order counts as well: 0, then -1, then 1 to 10.
    const QList<int64_t> all { 0, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    EXPECT_EQ(PLSaveBaselineController::listedBaselines(sheet->saveToPopup()), all);
    EXPECT_EQ(PLSaveBaselineController::listedBaselines(sheet->copyToPopup()),
        QList<int64_t>({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_EQ(PLSaveBaselineController::selectedBaseline(sheet->saveToPopup()), 0);
    EXPECT_TRUE(sheet->entireProjectButton()->isChecked());
    EXPECT_FALSE(sheet->selectedTasksButton()->isEnabled());
    // An interim plan uses the two copy popups, so the baseline popup and the choice of the entire
    // project are switched off.
    sheet->interimPlanButton()->click();
    EXPECT_FALSE(sheet->saveToPopup()->isEnabled());
    EXPECT_TRUE(sheet->copyFromPopup()->isEnabled());
    EXPECT_FALSE(sheet->entireProjectButton()->isEnabled());
    // The entry is looked up by its stored baseline index, which keeps the test independent of its
    // place in the popup.
    sheet->copyFromPopup()->setCurrentIndex(
        sheet->copyFromPopup()->findData(3, PLSaveBaselineController::BaselineIndexRole));
    // The handler is called directly, so the test does not rely on a signal from an index set in
    // code.
    sheet->onCopyFromChanged();
    // With 3 as the source only 3 is missing, while 0 and -1 are now offered.
    EXPECT_EQ(PLSaveBaselineController::listedBaselines(sheet->copyToPopup()),
        QList<int64_t>({ 0, -1, 1, 2, 4, 5, 6, 7, 8, 9, 10 }));
    // Back at the first entry, 0 and -1 disappear and 3 returns, the same list as when the sheet
    // opened.
    sheet->copyFromPopup()->setCurrentIndex(0);
    sheet->onCopyFromChanged();
    EXPECT_EQ(PLSaveBaselineController::listedBaselines(sheet->copyToPopup()),
        QList<int64_t>({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    sheet->cancelButton()->click();
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_TRUE(project.isEmptyBaseline(0));
}

TEST_F(ProjectSheets, SaveBaselineSavesForTheWholeProjectOrTheSelectedRows)
{
    // Left as it opens, the sheet saves baseline 0 for the entire project, so task 3 gets its
    // current start as baseline start.
    auto* whole = PLSaveBaselineController::runModalSheetWithProject(&project, {}, host.get());
    whole->okButton()->click();
    EXPECT_FALSE(project.isEmptyBaseline(0));
    EXPECT_EQ(task(3)->baseStart(), task(3)->start());
    EXPECT_EQ(undoSteps(), 1);
    auto* selected = PLSaveBaselineController::runModalSheetWithProject(&project, rows({ 2 }), host.get());
    EXPECT_TRUE(selected->selectedTasksButton()->isEnabled());
    selected->saveToPopup()->setCurrentIndex(
        selected->saveToPopup()->findData(2, PLSaveBaselineController::BaselineIndexRole));
    selected->selectedTasksButton()->setChecked(true);
    selected->okButton()->click();
    // Only the selected task (and the summary above it) gets baseline 2.
    ASSERT_NE(task(2)->madeBaselineAtIndex(2), nullptr);
    EXPECT_FALSE(task(2)->madeBaselineAtIndex(2)->isEmpty());
    // The project calls baseline 2 empty although task 2 has one, so isEmptyBaseline() does not
    // tell whether some task holds data at that index.
    EXPECT_TRUE(project.isEmptyBaseline(2)) << "the first task kept its empty baseline 2";
    // Nothing was undone in between, so the steps of both saves add up to two.
    EXPECT_EQ(undoSteps(), 2);
}

// OK compares the chosen date with the project's start and registers a step only if they differ.
TEST_F(ProjectSheets, MoveProjectMovesOnlyToADifferentDate)
{
    auto* unchanged = PLMoveProjectSheetController::runModalSheetWithProject(&project, host.get());
    EXPECT_FALSE(unchanged->currentDateField()->text().isEmpty());
    EXPECT_EQ(dateTimeFromNSDate(unchanged->newStartDatePicker()->objectValue()), project.startDate());
    unchanged->okButton()->click();
    EXPECT_EQ(undoSteps(), 0);
    // The start is kept before OK moves it, because the expected date is counted from the old
    // value.
    const PLDateTime start = project.startDate();
    auto* earlier = PLMoveProjectSheetController::runModalSheetWithProject(&project, host.get());
    EXPECT_FALSE(earlier->validateDate(QString()));
    // The placeholder stands for a date not yet entered and is refused like an empty text.
    EXPECT_FALSE(earlier->validateDate(earlier->newStartDatePicker()->cell().formatter().placeHolderString()));
    // Dates count in minutes, so seven times the minutes of a day is exactly one week earlier.
    earlier->newStartDatePicker()->setObjectValue(nsDateFromDateTime(start - 7 * PLMinutesPerDay));
    earlier->okButton()->click();
    ASSERT_TRUE(earlier->isEnded());
    EXPECT_EQ(project.startDate(), start - 7 * PLMinutesPerDay);
    EXPECT_EQ(undoSteps(), 1);
}

// A picker without a date must not count as unchanged, which would let OK close the sheet
// silently.
TEST_F(ProjectSheets, ClearedDateKeepsTheMoveSheetOpen)
{
    auto* sheet = PLMoveProjectSheetController::runModalSheetWithProject(&project, host.get());
    if (!activate(sheet))
        GTEST_SKIP() << "the platform does not activate windows";
    PLDatePicker* picker = sheet->newStartDatePicker();
    picker->setFocus(Qt::TabFocusReason);
    // Lets the focus change take effect before the date is deleted, because the deletion is meant
    // to happen in a field that is being edited.
    QApplication::processEvents();
    picker->deleteCommand();
    sheet->okButton()->click();
    EXPECT_FALSE(sheet->isEnded());
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());
    EXPECT_EQ(undoSteps(), 0);
}

} // namespace
