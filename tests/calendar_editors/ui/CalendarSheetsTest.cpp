/*
 * Checks the two sheets that edit a whole calendar: the one for a resource's calendar and the one
 * that makes a new calendar. The fixture builds a document with an extra base calendar and one
 * resource, clears the undo history and shows a window for the sheets to open on. The resource
 * sheet edits the live calendar, so its tests compare times before and after Cancel, OK, undo and
 * redo. The new calendar sheet reports through a callback, which stores the return code and the
 * calendar in the fixture.
 */
#include "calendar_editors/ui/CalendarEditorsTestSupport.h"
#include "calendar_editors/ui/PLCalendarTableCellView.h"
#include "calendar_editors/ui/PLEditCalendarAdvancedViewController.h"
#include "calendar_editors/ui/PLEditCalendarSimpleViewController.h"
#include "calendar_editors/ui/PLEditResourceCalendarController.h"
#include "calendar_editors/ui/PLNewCalendarSheetController.h"
#include "calendar_editors/ui/PLWeekdayMatrix.h"
#include "calendar_editors/ui/PLWeekdayPatternsEditor.h"
#include "calendar_editors/ui/PLWorkingTimesPickers.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLTimePicker.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"
#include "model/ProjectTestSupport.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

/// A project with the base calendar "Office" (Mondays from 7:00) and the work resource Ada, over a plain window.
class CalendarSheets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        office = PLCalendar::createWithProject(&project, QStringLiteral("Office"));
        // Times are minutes after midnight, so 420 is 7:00, and day 0 is Monday. The value differs
        // from the default 480, which lets a test tell a copy of Office from a fresh calendar.
        office->weekDays()[0]->setFromTime(420, 0);
        office->updateSummaries();
        QList<std::shared_ptr<PLCalendar>> list = project.calendars();
        list.append(office);
        project.setCalendars(list);
        ada = appendResource(project, QStringLiteral("Ada"), PLResourceType::Work);
        // Setting up changes the project as well. Pending events run first and the history is
        // cleared after them, so undoSteps() counts only what the test does.
        QCoreApplication::processEvents();
        undo()->removeAllActions();
        host = std::make_unique<QWidget>();
        host->resize(900, 700);
        host->show();
        (void)QTest::qWaitForWindowExposed(host.get(), 2000);
    }
    void TearDown() override
    {
        PLErrorPopover::sharedPopover()->closePopover();
        // The default belongs to the process and not to the fixture; left on, it would open the
        // next test's resource sheet on the advanced pane.
        PLUserDefaults::standardUserDefaults().setBool(
            false, QStringLiteral("PLDefaultsShowAdvancedCalendarPropsView"));
        // The window goes first and the deferred deletions run next, while the document, the
        // resource and the callback's targets still exist.
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PLUndoManager* undo() { return document.undoManager(); }
    // Runs pending events before counting, so that work a sheet leaves to the event loop is
    // included.
    int undoSteps()
    {
        QCoreApplication::processEvents();
        return undo()->undoGroupCount();
    }
    // Reads Ada's first Monday start through the resource each time, so it also sees a calendar
    // restored by Cancel or undo.
    int64_t adaMonday() const { return ada->calendarObject()->weekDays()[0]->fromTimeAtIndex(0); }
    // Clears the last outcome, so an empty result means that the callback has not run. The
    // callback captures the fixture, which must therefore outlive the sheet.
    PLNewCalendarSheetController* openNewCalendarSheet()
    {
        result.reset();
        returned.reset();
        return PLNewCalendarSheetController::newCalendarWithProject(
            &project, host.get(), [this](int returnCode, const std::shared_ptr<PLCalendar>& calendar) {
                result = returnCode;
                returned = calendar;
            });
    }

    EditorWeekStart weekStart { QLocale(QLocale::German, QLocale::Germany) };
    PLDocument document;
    // Bound to the document's own project, so the document has to be declared before it.
    PLProject& project = *document.project();
    std::shared_ptr<PLCalendar> office;
    std::shared_ptr<PLResource> ada;
    std::unique_ptr<QWidget> host;
    // Empty while the sheet is open, 0 after Cancel and 1 after OK.
    std::optional<int> result;
    std::shared_ptr<PLCalendar> returned;
};

// Replays a user's edit: select the weekday, let the editor load it, then report a new time. The
// handlers are called directly and in this order, because the time goes to the selected weekday.
// Picker 0 with false is the first start time, and 600 sets it to 10:00.
void editMonday(PLEditCalendarSimpleViewController* pane, int64_t minute)
{
    PLWeekdayPatternsEditor* editor = pane->weekdaysEditor();
    editor->weekdaysMatrix()->selectCell(0, 0);
    editor->onWeekdaySelected();
    editor->onPickerChanged(0, false, minute);
}

} // namespace

TEST_F(CalendarSheets, TheResourceSheetCancelsBackToTheBaseAndTimesItOpenedWith)
{
    // Without a resource or without a window to open on there is no sheet, only null.
    EXPECT_EQ(PLEditResourceCalendarController::runModalSheetWithResource(nullptr, host.get()), nullptr);
    EXPECT_EQ(PLEditResourceCalendarController::runModalSheetWithResource(ada.get(), nullptr), nullptr);
    const std::shared_ptr<PLCalendar> base = ada->calendarObject()->baseCalendar();
    const int64_t monday = adaMonday();
    // QPointer turns null if the sheet is deleted, so the test does not own it and is not left
    // with a dangling pointer.
    QPointer<PLEditResourceCalendarController> sheet
        = PLEditResourceCalendarController::runModalSheetWithResource(ada.get(), host.get());
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->lblTitle()->text().contains(QStringLiteral("(Ada)")));
    EXPECT_EQ(
        sheet->currentEditController(), static_cast<PLEditCalendarBaseViewController*>(sheet->simpleEditController()));

    // Both changes reach Ada's calendar while the sheet is open, so Cancel has to bring back the
    // base as well as the times, and must leave no undo step behind.
    ada->calendarObject()->setBaseCalendar(office);
    editMonday(sheet->simpleEditController(), 600);
    EXPECT_EQ(adaMonday(), 600);
    sheet->onButtonCancelClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(ada->calendarObject()->baseCalendar(), base);
    EXPECT_EQ(adaMonday(), monday);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(CalendarSheets, TheResourceSheetsOKIsOneUndoStepEvenWithoutAChange)
{
    const int64_t monday = adaMonday();
    QPointer<PLEditResourceCalendarController> sheet
        = PLEditResourceCalendarController::runModalSheetWithResource(ada.get(), host.get());
    editMonday(sheet->simpleEditController(), 600);
    sheet->onButtonOKClicked();
    QCoreApplication::processEvents();
    // The edit is one step under the sheet's own action name, and undo and redo move Monday
    // between its old time and 600.
    ASSERT_EQ(undoSteps(), 1);
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionResourceCalendar")));
    undo()->undo();
    EXPECT_EQ(adaMonday(), monday);
    undo()->redo();
    EXPECT_EQ(adaMonday(), 600);

    // With the history empty again, OK on an untouched sheet must still record a step.
    undo()->removeAllActions();
    sheet = PLEditResourceCalendarController::runModalSheetWithResource(ada.get(), host.get());
    sheet->onButtonOKClicked();
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(CalendarSheets, TheResourceSheetOpensOnTheAdvancedPaneWhenTheUserAskedSo)
{
    // Set before the sheet is made, because the sheet chooses its first pane on opening.
    PLUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("PLDefaultsShowAdvancedCalendarPropsView"));
    QPointer<PLEditResourceCalendarController> sheet
        = PLEditResourceCalendarController::runModalSheetWithResource(ada.get(), host.get());
    EXPECT_EQ(sheet->currentEditController(),
        static_cast<PLEditCalendarBaseViewController*>(sheet->advancedEditController()));
    EXPECT_EQ(sheet->advancedEditController()->curCalendar(), ada->calendarObject());
    // The pane's check box writes the same default.
    sheet->advancedEditController()->cbAlwaysStartWith()->setChecked(false);
    // setChecked() does not emit clicked(), so the handler is called by hand to write the default.
    sheet->advancedEditController()->onAlwaysStartWithAdvancedViewClicked();
    EXPECT_FALSE(
        PLUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PLDefaultsShowAdvancedCalendarPropsView")));
    sheet->onButtonCancelClicked();
}

TEST_F(CalendarSheets, TheNewCalendarSheetProposesAFreeNameAndNumbersATakenOne)
{
    const QString proposed
        = PLLocalizedString(QStringLiteral("PLManageCalendars"), QStringLiteral("PLNewCalendarName"));
    // With the proposed name already in the project, the sheet has to move on to the first free
    // number, 2.
    auto taken = PLCalendar::createWithProject(&project, proposed);
    QList<std::shared_ptr<PLCalendar>> list = project.calendars();
    list.append(taken);
    project.setCalendars(list);

    QPointer<PLNewCalendarSheetController> sheet = openNewCalendarSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->edtCalendarName()->text(), proposed + QStringLiteral(" 2"));
    // The sheet starts on making a new calendar, where there is nothing to copy from, so the list
    // of calendars is disabled until copying is chosen.
    EXPECT_EQ(sheet->pbCalendars()->currentIndex(), 0);
    EXPECT_FALSE(sheet->pbCalendars()->isEnabled());
    EXPECT_NE(
        sheet->pbCalendars()->findText(project.projectCalendar()->name() + PLCalendarTableCellView::projectMarker()),
        -1);

    sheet->edtCalendarName()->setText(QStringLiteral("Office"));
    sheet->onNameDidChange();
    // "Office" is taken, so the calendar gets a numbered name, while the field keeps what the user
    // typed.
    EXPECT_EQ(sheet->curCalendar()->name(), QStringLiteral("Office 2"));
    EXPECT_EQ(sheet->edtCalendarName()->text(), QStringLiteral("Office"));
    sheet->onBtnOKClicked();
    QCoreApplication::processEvents();
    ASSERT_EQ(result, 1);
    EXPECT_EQ(returned->name(), QStringLiteral("Office 2"));
    EXPECT_FALSE(project.calendars().contains(returned)) << "the caller adds it";
}

TEST_F(CalendarSheets, TheNewCalendarSheetCopiesOrStartsFresh)
{
    QPointer<PLNewCalendarSheetController> sheet = openNewCalendarSheet();
    sheet->edtCalendarName()->setText(QStringLiteral("Branch"));
    sheet->onNameDidChange();
    sheet->pbCalendars()->setCurrentIndex(sheet->pbCalendars()->findText(QStringLiteral("Office")));
    sheet->rbMakeCopy()->setChecked(true);
    sheet->onOptionsChanged();
    PLWeekdayPatternsEditor* editor = sheet->weekdaysEditor();
    // A copy takes its times from the chosen calendar, so the weekday editor is disabled, with no
    // day selected and no time shown, while the sheet's calendar already has Office's 420.
    EXPECT_FALSE(editor->isEnabled());
    EXPECT_TRUE(sheet->pbCalendars()->isEnabled());
    EXPECT_TRUE(editor->weekdaysMatrix()->selectedIndexes().isEmpty());
    EXPECT_FALSE(editor->pickers()->picker(0, false)->objectValue().isValid());
    EXPECT_EQ(sheet->curCalendar()->weekDays()[0]->fromTimeAtIndex(0), 420);

    // Back to a new calendar: the default patterns again, under the field's name.
    sheet->rbMakeNew()->setChecked(true);
    sheet->onOptionsChanged();
    EXPECT_TRUE(editor->isEnabled());
    // 480 is 8:00, the default start: nothing of the copied pattern is left after switching back.
    EXPECT_EQ(sheet->curCalendar()->weekDays()[0]->fromTimeAtIndex(0), 480);
    EXPECT_EQ(sheet->curCalendar()->name(), QStringLiteral("Branch"));

    sheet->rbMakeCopy()->setChecked(true);
    sheet->onOptionsChanged();
    sheet->onBtnOKClicked();
    QCoreApplication::processEvents();
    ASSERT_EQ(result, 1);
    EXPECT_EQ(returned->name(), QStringLiteral("Branch"));
    EXPECT_EQ(returned->weekDays()[0]->fromTimeAtIndex(0), 420);
    // The result has Office's times but is an object of its own, so later edits do not reach
    // Office.
    EXPECT_NE(returned, office);
}

TEST_F(CalendarSheets, TheNewCalendarSheetChecksTimesAndCancelsWithZero)
{
    QPointer<PLNewCalendarSheetController> sheet = openNewCalendarSheet();
    PLWeekdayPatternsEditor* editor = sheet->weekdaysEditor();
    editor->weekdaysMatrix()->selectCell(0, 0);
    editor->onWeekdaySelected();
    // Sets the second start time to 720, or 12:00, which the check on OK refuses: the sheet stays
    // open and the callback does not run.
    editor->onPickerChanged(1, false, 720);
    sheet->onBtnOKClicked();
    EXPECT_FALSE(sheet->isEnded());
    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(sheet->curCalendar()->weekDays()[0]->isEdited()) << "a new calendar marks no weekday";
    sheet->onBtnCancelClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(result, 0);
}
