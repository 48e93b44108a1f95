/*
 * Drives the simple calendar pane, with its weekday row, time pickers, work-free check box and
 * reset button, on base and derived calendars. A test hands the pane a calendar, selects days in
 * the row, feeds changes to the editor's handlers and reads back both the calendar and the
 * widgets. Times are minutes from midnight. Weekday tags and weekDays() indexes run from Monday as
 * 0 to Sunday as 6, whichever day the row starts with.
 */
#include "calendar_editors/ui/CalendarEditorsTestSupport.h"
#include "calendar_editors/ui/PLCalendarEditParentDelegate.h"
#include "calendar_editors/ui/PLEditCalendarSimpleViewController.h"
#include "calendar_editors/ui/PLWeekdayMatrix.h"
#include "calendar_editors/ui/PLWeekdayPatternsEditor.h"
#include "calendar_editors/ui/PLWorkfreeCheckBox.h"
#include "calendar_editors/ui/PLWorkingTimesPickers.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLTimePicker.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNotificationCenter.h"
#include "support/Waiting.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Records the progress requests of the pane without displaying them, so the pane can run without a
// real sheet.
class FakeCalendarSheet : public PLCalendarEditParentDelegate
{
public:
    QList<std::pair<bool, QString>> progress;
    void showProgress(bool show, const QString& text) override { progress.append({ show, text }); }
};

// The delegate is declared before the window that the pane is built into, so it is destroyed after
// that window. The window is shown and activated because some checks read the focus.
struct SimplePaneFixture
{
    EditorWeekStart weekStart { QLocale(QLocale::German, QLocale::Germany) };
    PLProject project;
    FakeCalendarSheet sheet;
    QWidget window;
    PLEditCalendarSimpleViewController* pane;

    SimplePaneFixture()
    {
        window.resize(500, 500);
        pane = new PLEditCalendarSimpleViewController(&sheet, &window);
        pane->resize(480, 480);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window, TestWaitBoundMs);
    }
    PLWeekdayPatternsEditor* editor() const { return pane->weekdaysEditor(); }
    PLWeekdayMatrix* matrix() const { return editor()->weekdaysMatrix(); }
    // Ranges count from 0, so picker(1, true) is the end of the day's second range.
    PLTimePicker* picker(int range, bool isEnd) const { return editor()->pickers()->picker(range, isEnd); }
};

QString errorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
}

} // namespace

TEST(SimplePane, EditsTheSelectedWeekdaysOfABaseCalendar)
{
    SimplePaneFixture f;
    std::shared_ptr<PLCalendar> calendar = f.project.calendars().first();
    f.pane->setCurCalendar(calendar);
    EXPECT_EQ(f.pane->baseCalendarRowHeight(), 0);
    // A German week starts on Monday: Monday ... Sunday, tags 0 ... 6.
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(f.matrix()->cell(column).tag(), column);
    // Setting a calendar selects the first day cell, and the pickers show that day: 480 is 8:00
    // and 1020 is 17:00.
    EXPECT_EQ(f.matrix()->selectedIndexes(), QList<int>({ 0 }));
    EXPECT_EQ(f.picker(0, false)->intValue(), 480);
    EXPECT_EQ(f.picker(1, true)->intValue(), 1020);
    EXPECT_FALSE(f.editor()->resetButton()->isEnabled());

    // Monday and Tuesday, then Tuesday's second range ends at 18:00.
    clickDayCell(f.matrix(), 1);
    const int64_t weekBefore = calendar->workingTimePerWeek();
    f.editor()->onPickerChanged(1, true, 18 * 60);
    PLCalendarWeekday& tuesday = *calendar->weekDays()[1];
    EXPECT_EQ(tuesday.toTimeAtIndex(1), 1080);
    EXPECT_TRUE(tuesday.isEdited());
    // The end moved from 17:00 to 18:00 on one day, so the week gains 60 minutes. If Monday were
    // still selected as well, it would gain 120.
    EXPECT_EQ(calendar->workingTimePerWeek(), weekBefore + 60);
    EXPECT_TRUE(f.matrix()->cell(1).edited());
    EXPECT_FALSE(f.matrix()->cell(1).toolTip().isEmpty());
    EXPECT_TRUE(f.editor()->resetButton()->isEnabled());

    clickDayCell(f.matrix(), 0, Qt::ControlModifier);
    EXPECT_EQ(f.matrix()->selectedIndexes(), QList<int>({ 0, 1 }));
    // Monday ends at 17:00 and Tuesday at 18:00, so the end picker has no single value and reports
    // -1. Both second ranges start at 13:00, which the start picker can still show.
    EXPECT_TRUE(f.picker(1, true)->isMultiple());
    EXPECT_EQ(f.picker(1, true)->intValue(), -1);
    EXPECT_EQ(f.picker(1, false)->intValue(), 780);

    // A working and a work-free day: the check box shows mixed; a click makes both work-free, never mixed.
    clickDayCell(f.matrix(), 5, Qt::ControlModifier);
    // Monday and Tuesday are working days, while Saturday, index 5, is work-free.
    EXPECT_EQ(f.editor()->workfreeCheckBox()->checkState(), Qt::PartiallyChecked);
    f.editor()->workfreeCheckBox()->click();
    EXPECT_EQ(f.editor()->workfreeCheckBox()->checkState(), Qt::Checked);
    EXPECT_TRUE(calendar->weekDays()[0]->isWorkfree());
    EXPECT_TRUE(calendar->weekDays()[5]->isWorkfree());
    EXPECT_FALSE(f.picker(0, false)->isEnabled());
    EXPECT_EQ(f.picker(0, false)->intValue(), -1);

    // Reset brings the standard patterns back and clears the marks.
    f.editor()->onResetClicked();
    // Reset covers the three selected days. Saturday stays work-free because that is its standard
    // pattern, and Tuesday's end returns to 17:00.
    EXPECT_TRUE(calendar->weekDays()[0]->isWorkingDay());
    EXPECT_EQ(calendar->weekDays()[1]->toTimeAtIndex(1), 1020);
    EXPECT_FALSE(calendar->weekDays()[1]->isEdited());
    EXPECT_TRUE(calendar->weekDays()[5]->isWorkfree());
    EXPECT_EQ(calendar->workingTimePerWeek(), weekBefore);
    EXPECT_FALSE(f.matrix()->cell(1).edited());
}

TEST(SimplePane, KeepsTheSelectionWhileTheTimesAreInvalid)
{
    SimplePaneFixture f;
    f.pane->setCurCalendar(f.project.calendars().first());
    // Monday's second range now starts where the first ends.
    f.editor()->onPickerChanged(1, false, 720);
    // The first range ends at 720, so an equal start is already too early. The check itself opens
    // the popover with the reason.
    EXPECT_FALSE(f.pane->validateWorkingTimes());
    PLErrorPopover* popover = PLErrorPopover::sharedPopover();
    EXPECT_EQ(popover->errorView()->errorString(), errorText("PLShiftStartBeforeLastStart"));
    EXPECT_TRUE(popover->isShown());

    clickDayCell(f.matrix(), 2);
    EXPECT_EQ(f.matrix()->selectedIndexes(), QList<int>({ 0 }));
    // The refused click also puts the focus on the picker at fault, the start of the second range.
    EXPECT_EQ(f.window.focusWidget(), f.picker(1, false));

    f.editor()->onPickerChanged(1, false, 780);
    EXPECT_TRUE(f.pane->validateWorkingTimes());
    clickDayCell(f.matrix(), 2);
    EXPECT_EQ(f.matrix()->selectedIndexes(), QList<int>({ 2 }));
    // The popover is shared and this fixture does not close it, so the test has to.
    popover->closePopover();
}

TEST(SimplePane, DerivedCalendarFollowsItsBaseAfterReset)
{
    SimplePaneFixture f;
    std::shared_ptr<PLCalendar> base = f.project.calendars().first();
    auto derived = PLCalendar::createWithBaseCalendar(base, QStringLiteral("Anna"));
    f.pane->setCurCalendar(derived);
    // The row for choosing a base calendar has height only for a derived calendar; for a base
    // calendar it is 0.
    EXPECT_GT(f.pane->baseCalendarRowHeight(), 0);
    QComboBox* popup = f.pane->pbBaseCalendar();
    EXPECT_EQ(popup->count(), f.project.calendars().size());
    // Popup entries carry the calendar's UID as data, which is also how another base is found
    // further down.
    EXPECT_EQ(popup->currentData().toLongLong(), base->UID());
    EXPECT_TRUE(popup->itemText(f.project.calendars().indexOf(f.project.projectCalendar()))
                    .endsWith(PLLocalizedString(
                        QStringLiteral("LocalizableStrings"), QStringLiteral("PLProjectStandartCalendarSuffix"))
                                  .trimmed()));

    // Monday of the derived calendar ends at 18:00: its own pattern and the merged one change, the base not.
    f.editor()->onPickerChanged(1, true, 18 * 60);
    EXPECT_TRUE(derived->resourceWeekDays()[0]->isEdited());
    EXPECT_EQ(derived->weekDays()[0]->toTimeAtIndex(1), 1080);
    EXPECT_EQ(base->weekDays()[0]->toTimeAtIndex(1), 1020);

    // The base's Monday changes; Reset makes the derived Monday follow it.
    base->weekDays()[0]->setToTime(16 * 60, 1);
    // The base's current and default patterns both get the 16:00 end, so the derived Monday reads
    // 960 whichever of them the reset uses.
    base->defaultWeekDays()[0]->setToTime(16 * 60, 1);
    f.editor()->onResetClicked();
    EXPECT_FALSE(derived->resourceWeekDays()[0]->isEdited());
    EXPECT_EQ(derived->weekDays()[0]->toTimeAtIndex(1), 960);

    // Choosing another base moves the calendar onto it.
    const std::shared_ptr<PLCalendar> other = f.project.calendars().at(1);
    popup->setCurrentIndex(popup->findData(QVariant::fromValue<qlonglong>(other->UID())));
    // Setting the index is followed by the handler that moves the calendar to the chosen base.
    f.pane->onBaseCalendarChanged();
    EXPECT_EQ(derived->baseCalendar(), other);
}

TEST(SimplePane, SundayWeeksShowSundayFirst)
{
    SimplePaneFixture f;
    // Set after the fixture's German week start but before the calendar is shown, so the row is
    // filled for a week that begins on Sunday.
    EditorWeekStart sunday { QLocale(QLocale::English, QLocale::UnitedStates) };
    f.pane->setCurCalendar(f.project.calendars().first());
    // A tag belongs to the day and not to the column: Sunday keeps 6 and only its place in the row
    // changes.
    EXPECT_EQ(f.matrix()->cell(0).tag(), 6);
    EXPECT_EQ(f.matrix()->cell(1).tag(), 0);
    // The first cell is Sunday: making it working edits the Sunday pattern.
    f.editor()->workfreeCheckBox()->click();
    // Sunday was work-free, so the click cleared the box. Index 6 shows that the edit went by the
    // tag and not by column 0.
    EXPECT_TRUE(f.project.calendars().first()->weekDays()[6]->isWorkingDay());
    EXPECT_TRUE(f.matrix()->cell(0).edited());
}

TEST(SimplePane, ALocaleChangeRebuildsTheRow)
{
    SimplePaneFixture f;
    f.pane->setCurCalendar(f.project.calendars().first());
    // Selects a day other than the first, so that the later selection of cell 0 can only come from
    // the rebuild.
    clickDayCell(f.matrix(), 3);
    EXPECT_EQ(f.matrix()->cell(0).tag(), 0);
    {
        // Lives in an inner scope, so it ends before the week start held by the fixture.
        EditorWeekStart sunday { QLocale(QLocale::English, QLocale::UnitedStates) };
        // The row that is already on screen is rebuilt in answer to this notification.
        PLNotificationCenter::defaultCenter().post(PLCurrentLocaleDidChanged, nullptr);
        EXPECT_EQ(f.matrix()->cell(0).tag(), 6);
        EXPECT_EQ(f.matrix()->selectedIndexes(), QList<int>({ 0 }));
        // The month view counts Sunday as 0, unlike the weekday row, where Sunday has tag 6.
        EXPECT_EQ(f.pane->monthState().weekStartDay, 0);
    }
}
