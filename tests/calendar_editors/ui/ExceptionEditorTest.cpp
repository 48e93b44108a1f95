/*
 * Drives the calendar exception sheet through its widgets and handlers, then checks both the
 * exception being edited and what the sheet shows. A test builds the fixture, makes a definition,
 * opens the sheet on it and changes controls. The sheet writes into that definition while it is
 * open and reports its end through a callback, 1 for OK and 0 for Cancel. That report is read
 * after events have been processed. Where a control is set from code, the matching handler is
 * called by hand, so the order is always set first, handler second, check last.
 */
#include "calendar_editors/ui/CalendarEditorsTestSupport.h"
#include "calendar_editors/ui/PLEditCalendarExceptionController.h"
#include "calendar_editors/ui/PLWorkingTimesPickers.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLSmallControls.h"
#include "controls/ui/PLTimePicker.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "support/Waiting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

constexpr PLDateTime onDay(int64_t year, int64_t month, int64_t dayOfMonth)
{
    return dateTimeFromYearMonthDay(year, month, dayOfMonth);
}

// Member order matters here. The week start is constructed before the project and the window and
// destroyed after them, and the weekday checks rely on its Monday start.
struct ExceptionSheetFixture
{
    EditorWeekStart weekStart { QLocale(QLocale::German, QLocale::Germany) };
    PLProject project;
    // Initialised from project, so it has to stay declared below it.
    std::shared_ptr<PLCalendar> calendar = project.calendars().first();
    QWidget window;
    // Filled by the callback that openNew() hands to the sheet. An empty list means the sheet has
    // not ended.
    QList<int> codes;

    ExceptionSheetFixture()
    {
        window.resize(700, 600);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window, TestWaitBoundMs);
    }
    // The popover is shared by the whole process, so an error left open here would still be
    // showing in the next test.
    ~ExceptionSheetFixture() { PLErrorPopover::sharedPopover()->closePopover(); }

    // Start and finish are the same day, and the recurrence is derived only once the start is set
    // because it depends on it. The definition is not added to the calendar; a test that needs it
    // there calls addException().
    std::shared_ptr<PLCalendarException> newDefinition(PLDateTime start)
    {
        auto exception = PLCalendarException::createWithCalendar(calendar.get());
        exception->setName(QStringLiteral("Inventory"));
        exception->setStart(start);
        exception->setFinish(start);
        exception->deriveRecurrenceFromStart();
        return exception;
    }
    // The callback captures this fixture, so a sheet opened here must not report its end after the
    // fixture is gone.
    PLEditCalendarExceptionController* openNew(const std::shared_ptr<PLCalendarException>& exception)
    {
        return PLEditCalendarExceptionController::newException(
            exception, &window, [this](int code) { codes.append(code); });
    }
};

} // namespace

TEST(ExceptionEditor, RefusesAConflictAndKeepsTheSheetOpen)
{
    ExceptionSheetFixture f;
    // Five yearly occurrences from 24 December 2026 fall in 2026, 2027, 2028, 2029 and 2030, which
    // gives the finish below. The new definition starts on 24 December 2027, the second of them.
    auto existing = f.newDefinition(onDay(2026, 12, 24));
    existing->setName(QStringLiteral("Christmas Eve"));
    existing->setExceptionType(2);
    existing->setOccurrences(5);
    existing->setFinish(onDay(2030, 12, 24));
    f.calendar->addException(existing);

    auto exception = f.newDefinition(onDay(2027, 12, 24));
    QPointer<PLEditCalendarExceptionController> sheet = f.openNew(exception);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->isModal());
    // Yearly on a date.
    sheet->pbOccurence()->setCurrentIndex(3);
    // QComboBox does not emit activated when the index is set from code, so the handler is run
    // directly.
    sheet->onOccurenceChanged();
    EXPECT_EQ(exception->exceptionType(), 2);
    EXPECT_EQ(sheet->containerView()->currentWidget(), sheet->viewYearly());

    sheet->btnOK()->click();
    // Lets a delayed ending run first, so that an empty code list means a refusal and not just a
    // late report.
    QApplication::processEvents();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(f.codes.isEmpty());
    // The message names the exception already in the calendar, not the one being edited, which is
    // still called "Inventory".
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(),
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLCalendarExceptionConflict"))
            .arg(QStringLiteral("Christmas Eve")));

    // Daily instead: no conflict, the sheet ends with 1 and the calendar is untouched until the caller acts.
    sheet->pbOccurence()->setCurrentIndex(0);
    // Only the recurrence differs between the two OK clicks, so the refusal depends on it and not
    // on the start date alone.
    sheet->onOccurenceChanged();
    const qsizetype before = f.calendar->exceptionDefs().size();
    sheet->btnOK()->click();
    QApplication::processEvents();
    EXPECT_EQ(f.codes, QList<int>({ 1 }));
    EXPECT_EQ(f.calendar->exceptionDefs().size(), before);
    QApplication::processEvents();
}

TEST(ExceptionEditor, CancelLeavesTheCalendarsExceptionAlone)
{
    ExceptionSheetFixture f;
    auto existing = f.newDefinition(onDay(2026, 8, 3));
    f.calendar->addException(existing);
    // The sheet edits the copy and gets the calendar's own object only as the second argument.
    // Writing to that object would break the last two checks.
    auto copy = existing->copy();
    auto* sheet = PLEditCalendarExceptionController::editException(
        copy, existing, &f.window, [&](int code) { f.codes.append(code); });
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->isNew());
    sheet->edtName()->setText(QStringLiteral("Changed"));
    sheet->onNameChanged();
    // The definition starts out work-free, so one click makes the copy a working day.
    sheet->cbWorkfree()->click();
    EXPECT_TRUE(copy->dayWorking());
    EXPECT_EQ(copy->name(), QStringLiteral("Changed"));
    sheet->btnCancel()->click();
    QApplication::processEvents();
    EXPECT_EQ(f.codes, QList<int>({ 0 }));
    EXPECT_EQ(existing->name(), QStringLiteral("Inventory"));
    EXPECT_FALSE(existing->dayWorking());
}

TEST(ExceptionEditor, RecurrenceControlsFollowTheTypeRules)
{
    // The blocks below share one exception and one sheet, and each starts from the state the
    // previous one left. Moving a block changes the dates and types that the later ones expect.
    ExceptionSheetFixture f;
    auto exception = f.newDefinition(onDay(2026, 3, 1));
    auto* sheet = f.openNew(exception);
    ASSERT_TRUE(sheet);

    // Daily with 3 in the frequency field is "every n days"; changing the frequency keeps the type.
    sheet->edtDailyFrequency()->setValue(3);
    // This handler picks the type from the frequency at that moment: 3 gives type 7 and 1 gives
    // type 1. Setting the field alone stores the frequency but leaves the type.
    sheet->onOccurenceChanged();
    EXPECT_EQ(exception->exceptionType(), 7);
    sheet->edtDailyFrequency()->setValue(1);
    EXPECT_EQ(exception->exceptionType(), 7);
    EXPECT_EQ(exception->dailyFrequency(), 1);
    sheet->onOccurenceChanged();
    EXPECT_EQ(exception->exceptionType(), 1);

    // Three occurrences every second day: the finish follows; ending on 10 March counts five.
    sheet->edtDailyFrequency()->setValue(2);
    sheet->edtOccurences()->setValue(3);
    // Every second day from 1 March gives 1, 3 and 5 March.
    EXPECT_EQ(exception->finish(), onDay(2026, 3, 5));
    // From here the finish is the input and the count is derived. The count stays 3 until a new
    // finish is reported.
    sheet->rbFinishOn()->click();
    EXPECT_TRUE(sheet->useEndDate());
    EXPECT_TRUE(sheet->edtFinish()->isEnabled());
    EXPECT_FALSE(sheet->edtOccurences()->isEnabled());
    EXPECT_EQ(exception->occurrences(), 3);
    sheet->edtFinish()->setObjectValue(nsDateFromDateTime(onDay(2026, 3, 10)));
    sheet->onFinishChanged();
    // 1, 3, 5, 7 and 9 March fit; the next would be 11 March, after the finish.
    EXPECT_EQ(exception->occurrences(), 5);
    EXPECT_EQ(sheet->edtOccurences()->value(), 5);
    // A start after the finish moves the finish along.
    sheet->edtBegin()->setObjectValue(nsDateFromDateTime(onDay(2026, 3, 20)));
    sheet->onBeginnChanged();
    EXPECT_EQ(exception->finish(), onDay(2026, 3, 20));
    EXPECT_EQ(exception->occurrences(), 1);

    // Monthly: on a day is 4, on the n-th weekday 5.
    sheet->pbOccurence()->setCurrentIndex(2);
    sheet->onOccurenceChanged();
    EXPECT_EQ(exception->exceptionType(), 4);
    sheet->rbMonthlyOnThe()->click();
    EXPECT_EQ(exception->exceptionType(), 5);
    // The two monthly forms exclude each other, so only the fields of the chosen one can be
    // edited.
    EXPECT_TRUE(sheet->pbMonthlyRealtiveDay()->isEnabled());
    EXPECT_FALSE(sheet->edtMonthlyAbsoluteDay()->isEnabled());

    // Weekly: the last selected weekday cannot be deselected.
    sheet->pbOccurence()->setCurrentIndex(1);
    sheet->onOccurenceChanged();
    EXPECT_EQ(exception->exceptionType(), 6);
    PLSegmentedControl* days = sheet->scWeeklyDays();
    // -1 means none found and 99 more than one, so the two assertions below require exactly one
    // selected day before it is used as an index.
    int selected = -1;
    for (int segment = 0; segment < 7; ++segment) {
        if (days->isSelected(segment))
            selected = selected < 0 ? segment : 99;
    }
    ASSERT_GE(selected, 0);
    ASSERT_NE(selected, 99);
    // The German week starts on Monday: segment 0 is Monday (tag 1).
    EXPECT_EQ(days->tag(0), 1);
    // Tags count from Sunday as 0, so the last segment of a Monday week has tag 0.
    EXPECT_EQ(days->tag(6), 0);
    QTest::mouseClick(days, Qt::LeftButton, Qt::NoModifier, days->segmentRect(selected).center());
    EXPECT_TRUE(days->isSelected(selected));
    EXPECT_TRUE(exception->isWeeklyDayFlagged(days->tag(selected)));
    // The modulo wraps the neighbour of the last segment round to segment 0.
    QTest::mouseClick(days, Qt::LeftButton, Qt::NoModifier, days->segmentRect((selected + 1) % 7).center());
    EXPECT_TRUE(exception->isWeeklyDayFlagged(days->tag((selected + 1) % 7)));

    // A work-free exception collapses its working times; a working one shows them.
    EXPECT_EQ(sheet->timePickerContainer()->maximumHeight(), 0);
    sheet->cbWorkfree()->click();
    EXPECT_TRUE(exception->dayWorking());
    // The height is polled because the container may not be open right after the click.
    EXPECT_TRUE(
        waitUntil([sheet] { return sheet->timePickerContainer()->maximumHeight() > 0; }, "the working times open"));
    // Times are minutes from midnight, so 480 is 8:00.
    EXPECT_EQ(sheet->pickers()->fromPicker(0)->intValue(), 480);
    // An invalid end blocks OK at that picker.
    sheet->onPickerChanged(0, true, 300);
    EXPECT_FALSE(sheet->validateException());
    EXPECT_EQ(sheet->focusWidget(), sheet->pickers()->toPicker(0));
    sheet->btnCancel()->click();
    QApplication::processEvents();
}

TEST(ExceptionEditor, ADamagedTypeShowsTheDailyPageAndWritesNothing)
{
    ExceptionSheetFixture f;
    auto exception = f.newDefinition(onDay(2026, 3, 1));
    // None of the types used in these tests has this number, and the frequency of 0 below is out
    // of range as well.
    exception->setExceptionType(12);
    exception->setOccurrences(4);
    exception->setFinish(onDay(2026, 5, 1));
    exception->setDailyFrequency(0);
    auto* sheet = f.openNew(exception);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->containerView()->currentWidget(), sheet->viewDaily());
    // The frequency field keeps 1 or more whatever the file held.
    EXPECT_EQ(sheet->edtDailyFrequency()->value(), 1);
    // While the type is unknown, editing a field must not rewrite the stored series. Only choosing
    // a recurrence, as further down, replaces the type.
    sheet->edtOccurences()->setValue(9);
    EXPECT_EQ(exception->exceptionType(), 12);
    EXPECT_EQ(exception->occurrences(), 4);
    EXPECT_EQ(exception->finish(), onDay(2026, 5, 1));
    sheet->pbOccurence()->setCurrentIndex(1);
    sheet->onOccurenceChanged();
    EXPECT_EQ(exception->exceptionType(), 6);
    sheet->btnCancel()->click();
    QApplication::processEvents();
}

TEST(ExceptionEditor, AnEmptyNameKeepsTheSheetOpen)
{
    ExceptionSheetFixture f;
    auto exception = f.newDefinition(onDay(2026, 3, 1));
    auto* sheet = f.openNew(exception);
    ASSERT_TRUE(sheet);
    sheet->edtName()->clear();
    sheet->onNameChanged();
    sheet->btnOK()->click();
    QApplication::processEvents();
    EXPECT_TRUE(f.codes.isEmpty());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(),
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotEmpty")));
    sheet->btnCancel()->click();
    QApplication::processEvents();
    // Exactly one code shows that the refused OK reported nothing, neither then nor later.
    EXPECT_EQ(f.codes, QList<int>({ 0 }));
}
