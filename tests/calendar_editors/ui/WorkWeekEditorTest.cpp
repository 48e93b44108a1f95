/*
 * Drives the work week sheet through its widgets: on a new week, on a copy of a stored week and on
 * the calendar's default week. Each test builds its own fixture, opens the sheet, edits through
 * the weekday editor or the date field, clicks OK or Cancel and lets the event loop run before it
 * reads the outcome. A closing sheet reports 1 after OK and 0 after Cancel, while a refused OK
 * reports nothing. Edits land in the week object that the sheet works on, and the calendar's own
 * data has to stay as it was.
 */
#include "calendar_editors/ui/CalendarEditorsTestSupport.h"
#include "calendar_editors/ui/PLCalendarWorkWeekController.h"
#include "calendar_editors/ui/PLWeekdayMatrix.h"
#include "calendar_editors/ui/PLWeekdayPatternsEditor.h"
#include "calendar_editors/ui/PLWorkfreeCheckBox.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "support/Waiting.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

constexpr PLDateTime juneOf2026(int64_t dayOfMonth)
{
    return dateTimeFromYearMonthDay(2026, 6, dayOfMonth);
}

// Stores one week, "Summer" from 1 to 14 June, as the range that others can collide with. The
// error popover is shared between tests, so the destructor closes it and a refusal in one test
// does not stay open into the next.
struct WorkWeekSheetFixture
{
    // Declared first, so the German week start is in force before the project and the window are
    // built and until they are gone. With Monday first, cell 5 of the matrix is Saturday, the same
    // day as index 5 of weekDays().
    EditorWeekStart weekStart { QLocale(QLocale::German, QLocale::Germany) };
    PLProject project;
    std::shared_ptr<PLCalendar> calendar = project.calendars().first();
    QWidget window;

    WorkWeekSheetFixture()
    {
        window.resize(700, 600);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window, TestWaitBoundMs);
        auto summer = PLCalendarWorkWeek::createWithCalendar(
            calendar.get(), calendar->defaultWeekDays(), juneOf2026(1), juneOf2026(14));
        summer->setName(QStringLiteral("Summer"));
        calendar->addWorkWeek(summer);
    }
    ~WorkWeekSheetFixture() { PLErrorPopover::sharedPopover()->closePopover(); }
};

} // namespace

TEST(WorkWeekEditor, RefusesAnOverlapAndHandsBackTheNewWeek)
{
    WorkWeekSheetFixture f;
    QList<int> codes;
    std::shared_ptr<PLCalendarWorkWeek> result;
    // Summer ends on the day this week begins, 14 June, and sharing that one date is enough for a
    // refusal.
    auto* sheet = PLCalendarWorkWeekController::newWorkWeek(f.calendar, juneOf2026(14), juneOf2026(20), &f.window,
        [&](int code, const std::shared_ptr<PLCalendarWorkWeek>& week) {
            codes.append(code);
            result = week;
        });
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isNew());
    EXPECT_EQ(sheet->edtName()->text(),
        PLLocalizedString(QStringLiteral("PLManageCalendars"), QStringLiteral("PLNewWorkWeekName")));
    sheet->btnOK()->click();
    QApplication::processEvents();
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(),
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLCalendarWorkWeeksOverlap"))
            .arg(QStringLiteral("Summer")));

    // The value is set from code and the handler is then called by hand, which carries the new
    // start into the week. From 15 June the range no longer touches Summer.
    sheet->edtStart()->setObjectValue(nsDateFromDateTime(juneOf2026(15)));
    sheet->onBeginChanged();
    // Saturday made working: marked and resettable; the calendar's patterns stay as they were.
    PLWeekdayPatternsEditor* editor = sheet->weekdaysEditor();
    // The check box acts on the day selected in the matrix, so the cell has to be clicked first.
    clickDayCell(editor->weekdaysMatrix(), 5);
    editor->workfreeCheckBox()->click();
    EXPECT_TRUE(sheet->curWorkWeek()->weekDays()[5]->isWorkingDay());
    EXPECT_TRUE(sheet->curWorkWeek()->weekDays()[5]->isEdited());
    EXPECT_TRUE(editor->weekdaysMatrix()->cell(5).edited());
    EXPECT_TRUE(editor->resetButton()->isEnabled());
    EXPECT_TRUE(f.calendar->weekDays()[5]->isWorkfree());

    // OK only hands the week to the callback. The calendar's count stays the same, so adding the
    // week is up to the caller.
    const qsizetype weeks = f.calendar->workWeeks().size();
    sheet->btnOK()->click();
    QApplication::processEvents();
    EXPECT_EQ(codes, QList<int>({ 1 }));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->start(), juneOf2026(15));
    EXPECT_EQ(f.calendar->workWeeks().size(), weeks);
}

TEST(WorkWeekEditor, AnEditNeverMeetsItselfAndCancelKeepsTheEditsInTheCopy)
{
    WorkWeekSheetFixture f;
    auto copy = f.calendar->workWeeks().first()->copy();
    QList<int> codes;
    auto* sheet = PLCalendarWorkWeekController::editWorkWeek(copy, &f.window, [&](int code) { codes.append(code); });
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->isNew());
    // The copy covers the same 1 to 14 June as the stored Summer, so a check that compared it with
    // every stored week would refuse it.
    EXPECT_TRUE(sheet->validateWorkWeek());

    PLWeekdayPatternsEditor* editor = sheet->weekdaysEditor();
    // Times are minutes from midnight: 9 * 60 is 540, and the reset brings back 480, which is
    // 08:00. The flag chooses the end of the interval, false for its start and true for its
    // finish.
    editor->onPickerChanged(0, false, 9 * 60);
    EXPECT_EQ(copy->weekDays()[0]->fromTimeAtIndex(0), 540);
    EXPECT_TRUE(copy->weekDays()[0]->isEdited());
    editor->onResetClicked();
    EXPECT_EQ(copy->weekDays()[0]->fromTimeAtIndex(0), 480);
    EXPECT_FALSE(editor->weekdaysMatrix()->cell(0).edited());
    // Midnight picked as a finish is kept as 1440, the end of the day. Kept as 0 it would lie
    // before the start at 480.
    editor->onPickerChanged(0, true, 0);
    EXPECT_EQ(copy->weekDays()[0]->toTimeAtIndex(0), 1440);

    sheet->btnCancel()->click();
    QApplication::processEvents();
    EXPECT_EQ(codes, QList<int>({ 0 }));
    // Cancel does not roll back the copy, so the caller has to discard it. The stored week still
    // finishes at 720, which is noon.
    EXPECT_EQ(copy->weekDays()[0]->toTimeAtIndex(0), 1440);
    EXPECT_EQ(f.calendar->workWeeks().first()->weekDays()[0]->toTimeAtIndex(0), 720);
}

TEST(WorkWeekEditor, TheDefaultWeekKeepsItsNameAndHasNoDates)
{
    WorkWeekSheetFixture f;
    auto standard = f.calendar->workWeek();
    // The callback is empty, so the Cancel click at the end also covers closing a sheet that has
    // nobody to report to.
    auto* sheet = PLCalendarWorkWeekController::editWorkWeek(standard, &f.window, {});
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->edtName()->isEnabled());
    EXPECT_FALSE(sheet->edtStart()->isEnabled());
    EXPECT_FALSE(sheet->edtFinish()->isEnabled());
    // A week without dates shows an invalid value in the start field, and validation must accept
    // that instead of asking for a range.
    EXPECT_FALSE(sheet->edtStart()->objectValue().isValid());
    EXPECT_TRUE(sheet->validateWorkWeek());
    sheet->btnCancel()->click();
    QApplication::processEvents();
}
