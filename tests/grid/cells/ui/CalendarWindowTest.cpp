#include "controls/ui/PLCalendarWindow.h"
#include "controls/ui/PLMiniCalendar.h"
#include "grid/cells/PLDatePickerGridCell.h"
#include "grid/cells/ui/PopUpHostView.h"
#include "platform/PLNotificationCenter.h"
#include "support/TestImages.h"
#include "support/Waiting.h"

#include <QScreen>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QDateTime calUtc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

// Sends the expected date through dateTimeFromNSDate, so it can be compared directly with the
// calendar's selectedDay().
PLDateTime calMinutes(int y, int mo, int d, int h = 0, int mi = 0)
{
    return dateTimeFromNSDate(calUtc(y, mo, d, h, mi));
}

/// The host's cell as a date cell (day.month.year hours:minutes) being edited, its calendar open.
struct OpenCalendar
{
    // The order matters: the edit format is set before editingText() is read, the text is in the
    // editor before the edit begins, and the observer is registered before popUp(), or the "will
    // pop up" notice would be missed.
    explicit OpenCalendar(const QVariant& value, const QPoint& position = QPoint(100, 100))
        : host(position)
    {
        cell.setEditFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
        cell.setMinimumLineHeight(16);
        cell.setObjectValue(value);
        host.setText(cell.editingText(), {});
        cell.editWithFrame(host.cellRect, &host, false);
        observer = PLNotificationCenter::defaultCenter().observe(QString(), &host, [this](const PLNotification& note) {
            if (note.name == PLDateTimeBoxWillPopUp || note.name == PLDateTimeBoxWillDismiss)
                host.events.append(note.name);
        });
        cell.popUp();
        window = PLCalendarWindow::sharedWindow();
    }
    // Runs while host, cell and observer still exist, so the shared window lets go of them before
    // they are destroyed. It also covers tests that stop early at a failed ASSERT.
    ~OpenCalendar() { window->closePopup(); }

    void key(Qt::Key key) { QTest::keyClick(host.editorView, key); }
    PLDateTime shownDay() const { return window->calendar()->selectedDay(); }
    /// Clicks a day of the shown month.
    void clickDay(PLDateTime day)
    {
        // Searches the grid of days for the cell whose day equals the start of the wanted day, so
        // a time of day in the argument makes no difference. Cell rectangles are in the calendar
        // widget's coordinates, which is what mouseClick expects.
        const PLMiniCalendarModel& model = window->calendar()->model();
        for (int row = 0; row < PLMiniCalendarModel::kRows; ++row) {
            for (int column = 0; column < 7; ++column) {
                if (model.dayOfCell(row, column) == startOfDay(day)) {
                    const QPoint point = model.dayCellRect(row, column).center().toPoint();
                    QTest::mouseClick(window->calendar(), Qt::LeftButton, {}, point);
                    return;
                }
            }
        }
        // Reached only when no cell matched. ADD_FAILURE does not stop the test, so the checks
        // after the call still run and may fail as well.
        ADD_FAILURE() << "day not shown";
    }

    // Members are destroyed in reverse order: the observer goes first, since its callback appends
    // to host.events, and the host goes last because the cell is edited inside it.
    PopUpHostView host;
    PLDatePickerGridCell cell;
    PLCalendarWindow* window = nullptr;
    PLObserverToken observer;
};

TEST(CalendarWindow, OpensBelowTheTextLineOnTheCellsDate)
{
    OpenCalendar calendar(calUtc(2024, 6, 5, 17));
    ASSERT_TRUE(calendar.host.active);
    ASSERT_TRUE(calendar.window->isVisible());
    EXPECT_FALSE(calendar.window->isActiveWindow()) << "the keyboard stays in the cell's editor";
    EXPECT_EQ(calendar.cell.popup(), calendar.window);
    // The cell's top is at y 60 and its line is 16 high, so the line ends at 76. The pop-up starts
    // one pixel lower, at 77, and not below the whole cell, which ends at 80.
    const QPoint lineBottom = calendar.host.mapToGlobal(QPointF(40, 60 + 16)).toPoint();
    EXPECT_EQ(calendar.window->geometry().topLeft(), lineBottom + QPoint(0, 1));
    EXPECT_EQ(calendar.shownDay(), calMinutes(2024, 6, 5, 17));
    saveTestImage(calendar.window->grab().toImage(), QStringLiteral("calendar-popup-window"));
    EXPECT_EQ(calendar.host.events, QStringList { PLDateTimeBoxWillPopUp });
}

// Stepping a part rewrites the editor's text and moves the calendar, while the cell's own value
// stays as it was until the edit is finished.
TEST(CalendarWindow, UpAndDownStepThePartAndTheCalendarFollows)
{
    OpenCalendar calendar(calUtc(2024, 1, 31, 10));
    ASSERT_TRUE(calendar.host.active);
    // In "31.01.2024 10:00" the month is the two characters from index 3. Stepping it up from 31
    // January gives a month without a 31st, so the day is cut to 29, the last of February in the
    // leap year 2024.
    calendar.host.editor.setSelectedRange({ 3, 2 }); // the month
    calendar.key(Qt::Key_Up);
    EXPECT_EQ(calendar.host.text(), QStringLiteral("29.02.2024 10:00"));
    EXPECT_EQ(calendar.host.selectedText(), QStringLiteral("02"));
    EXPECT_EQ(calendar.shownDay(), calMinutes(2024, 2, 29, 10));
    // Left and right only move the part.
    calendar.key(Qt::Key_Left);
    EXPECT_EQ(calendar.host.selectedText(), QStringLiteral("29"));
    calendar.key(Qt::Key_Down);
    EXPECT_EQ(calendar.host.text(), QStringLiteral("28.02.2024 10:00"));
    EXPECT_EQ(calendar.shownDay(), calMinutes(2024, 2, 28, 10));
    // The day part is selected here, so the first Right goes to the month and the second to the
    // year.
    calendar.key(Qt::Key_Right);
    calendar.key(Qt::Key_Right);
    EXPECT_EQ(calendar.host.selectedText(), QStringLiteral("2024"));
    EXPECT_EQ(calendar.host.text(), QStringLiteral("28.02.2024 10:00"));
    EXPECT_TRUE(calendar.window->isVisible());
    EXPECT_FALSE(calendar.cell.objectValue().toDateTime() == calUtc(2024, 2, 28, 10)) << "the value waits for the end";
}

// The clicked cell stands for a whole day, so the hour has to come from the old value: 5 June
// 17:00 becomes 20 June 17:00. One click stores the value, rewrites the text, selects the day part
// and closes the window.
TEST(CalendarWindow, APickedDayKeepsTheTimeOfDay)
{
    OpenCalendar calendar(calUtc(2024, 6, 5, 17));
    ASSERT_TRUE(calendar.host.active);
    calendar.clickDay(calMinutes(2024, 6, 20));
    EXPECT_FALSE(calendar.window->isVisible());
    EXPECT_EQ(calendar.cell.objectValue(), QVariant(calUtc(2024, 6, 20, 17)));
    EXPECT_EQ(calendar.host.text(), QStringLiteral("20.06.2024 17:00"));
    EXPECT_EQ(calendar.host.selectedText(), QStringLiteral("20"));
    EXPECT_EQ(calendar.host.events, (QStringList { PLDateTimeBoxWillPopUp, PLDateTimeBoxWillDismiss }));
}

TEST(CalendarWindow, WithoutADateThePickedDayTakesTheDefaultDatesTime)
{
    PopUpHostView host;
    PLDatePickerGridCell cell;
    cell.setEditFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    // The cell gets no value, so the calendar starts on this date. Tab then stores it whole, with
    // its 08:00.
    cell.setDefaultDate(calMinutes(2024, 6, 3, 8));
    host.setText(cell.editingText(), {});
    cell.editWithFrame(host.cellRect, &host, false);
    cell.popUp();
    PLCalendarWindow* window = PLCalendarWindow::sharedWindow();
    EXPECT_EQ(window->calendar()->selectedDay(), calMinutes(2024, 6, 3, 8));
    QTest::keyClick(host.editorView, Qt::Key_Tab);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(cell.objectValue(), QVariant(calUtc(2024, 6, 3, 8)));
}

TEST(CalendarWindow, NoDateAndNoDefaultShowsTheCurrentMonthWithNothingSelected)
{
    PopUpHostView host;
    PLDatePickerGridCell cell;
    // Clears the default as well, leaving the calendar without a day to select; it falls back to
    // the month of the model's today().
    cell.setDefaultDate(PLNoDate);
    cell.editWithFrame(host.cellRect, &host, false);
    cell.popUp();
    PLCalendarWindow* window = PLCalendarWindow::sharedWindow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->calendar()->selectedDay(), PLNoDate);
    const PLMiniCalendarModel& model = window->calendar()->model();
    EXPECT_EQ(model.visibleMonth(), startOfDay(startOfMonth(model.today())));
    // There is no OpenCalendar here whose destructor would close the shared window.
    window->closePopup();
}

TEST(CalendarWindow, ReturnTakesTheDayEscapeChangesNothing)
{
    {
        // The inner scope ends the first calendar before the second opens, since both use the same
        // shared window.
        OpenCalendar calendar(calUtc(2024, 6, 5, 17));
        calendar.key(Qt::Key_Return);
        EXPECT_FALSE(calendar.window->isVisible());
        EXPECT_EQ(calendar.cell.objectValue(), QVariant(calUtc(2024, 6, 5, 17)));
    }
    OpenCalendar calendar(calUtc(2024, 6, 5, 17));
    // With editing off, the host reports no current field editor, so closing has to ask for it.
    // That request shows up as "showEditor", ahead of the dismiss notice.
    calendar.host.editing = false; // the calendar gives the editor back
    calendar.key(Qt::Key_Escape);
    EXPECT_FALSE(calendar.window->isVisible());
    EXPECT_EQ(calendar.cell.objectValue(), QVariant(calUtc(2024, 6, 5, 17)));
    EXPECT_EQ(calendar.host.events,
        (QStringList { PLDateTimeBoxWillPopUp, QStringLiteral("showEditor"), PLDateTimeBoxWillDismiss }));
}

TEST(CalendarWindow, PressesOutsideAndWindowMovesClose)
{
    {
        OpenCalendar calendar(calUtc(2024, 6, 5, 17));
        ASSERT_TRUE(calendar.host.active);
        // The point is in the coordinates of the editor's viewport, so this press lands in the
        // text being edited and must not count as outside.
        QTest::mouseClick(calendar.host.editorView->viewport(), Qt::LeftButton, {}, QPoint(10, 8));
        EXPECT_TRUE(calendar.window->isVisible()) << "a press in the cell's text keeps it";
        QTest::mouseClick(&calendar.host.other, Qt::LeftButton);
        EXPECT_FALSE(calendar.window->isVisible());
        EXPECT_EQ(calendar.host.otherClicks, 0) << "the press is swallowed";
        EXPECT_EQ(calendar.cell.objectValue(), QVariant(calUtc(2024, 6, 5, 17)));
    }
    OpenCalendar calendar(calUtc(2024, 6, 5, 17));
    calendar.host.resize(calendar.host.size() + QSize(20, 0));
    // The close is not expected straight after resize(); the posted work has to run before the
    // window is checked.
    ASSERT_TRUE(waitForPostedWork("the host window's resize"));
    EXPECT_FALSE(calendar.window->isVisible());
}

TEST(CalendarWindow, NearTheBottomItGoesAboveTheTextLine)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The host's top is 150 pixels above the screen's bottom and the text line ends 76 below that
    // top, which leaves about 74 pixels: too few for the calendar.
    OpenCalendar calendar(calUtc(2024, 6, 5, 17), QPoint(100, screen.bottom() - 150));
    ASSERT_TRUE(calendar.window->isVisible());
    const int lineTop = int(calendar.host.mapToGlobal(QPointF(40, 60)).y());
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the edge. One free
    // pixel row remains between the calendar and the top of the text line.
    EXPECT_EQ(calendar.window->geometry().bottom() + 1, lineTop - 1);
}

} // namespace
