#include "ScreenTestSupport.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLDatePicker2.h"
#include "controls/ui/PLMiniCalendar.h"
#include "controls/ui/PLPopover.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The date fields on a (virtual) X server: the calendar opens below the field while the field keeps the
// keyboard.
TEST(DateFieldScreen, TheCalendarOpensBelowTheFieldThatKeepsTheKeyboard)
{
    PL_REQUIRE_X_SERVER();
    QWidget window;
    window.setGeometry(100, 100, 420, 320);
    window.setStyleSheet(QStringLiteral("QWidget { background: white; }"));
    auto* field = new PLDatePicker(&window);
    field->setGeometry(30, 30, 220, 24);
    field->setObjectValue(QDateTime(QDate(2024, 5, 15), QTime(14, 30), QTimeZone::utc()));
    auto* field2 = new PLDatePicker2(&window);
    field2->setGeometry(30, 260, 220, 24);
    field2->setShowsTime(false);
    field2->setIsMultiple(true);
    window.show();
    ASSERT_TRUE(waitForWindowShown(&window));
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&window] { return window.isActiveWindow(); }, "the window is active"));
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitForDeferredWork("the field takes the focus"));

    PLDatePicker::sharedPopover()->setAnimates(false);
    QTest::mouseClick(field, Qt::LeftButton, {}, field->buttonRect().center().toPoint());
    ASSERT_TRUE(field->isPopoverShown());
    QWidget* bubble = PLDatePicker::sharedPopover()->popoverWindow();
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(waitForWindowShown(bubble, "the calendar shows"));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(window.isActiveWindow()) << "the calendar does not take the keyboard from the window";

    QScreen* screen = window.screen();
    const QImage grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-date-field-calendar"));
    const qreal ratio = grabbed.devicePixelRatio();
    // The calendar's day grid lies below the field: something is drawn there.
    PLMiniCalendar* calendar = PLDatePicker::sharedCalendar();
    const QRect grid(calendar->mapToGlobal(calendar->model().bodyRect().topLeft().toPoint()) * ratio,
        calendar->model().bodyRect().size().toSize() * ratio);
    EXPECT_GT(grid.top(), field->mapToGlobal(QPoint(0, field->height())).y() * ratio);
    EXPECT_TRUE(areaHoldsDrawing(grabbed, grid, Qt::white, 40, QStringLiteral("screen-date-field-calendar")));
    // The selected day (15 May) is marked in the selection colour, not white.
    const int row
        = int((dateTimeFromYearMonthDay(2024, 5, 15) - calendar->model().firstCellDay()) / PLMinutesPerDay) / 7;
    const int column
        = int((dateTimeFromYearMonthDay(2024, 5, 15) - calendar->model().firstCellDay()) / PLMinutesPerDay) % 7;
    const QPoint mark
        = calendar->mapToGlobal(calendar->model().dayCellRect(row, column).topLeft().toPoint() + QPoint(2, 0));
    EXPECT_TRUE(pixelIsNot(grabbed, mark * ratio, Qt::white, 40, QStringLiteral("screen-date-field-calendar")));

    // Typed digits still reach the field while the calendar is open, and the calendar follows them (the arrows
    // are the calendar's while it is open: the day's part is chosen by the field's own step).
    field->selectNextDatePart();
    QTest::keyClicks(field, QStringLiteral("20"));
    EXPECT_EQ(calendar->selectedDay(), dateTimeFromYearMonthDay(2024, 5, 20) + 14 * 60 + 30);

    field->closePopover();
    EXPECT_TRUE(waitForDeferredWork("the calendar closes"));
}

// A user's click in the middle of an empty field, then a date typed in order with real keys: typing starts at
// the field's first part wherever the caret landed, and Alt+Down (the key of a combo box's list) opens the
// calendar without stepping a part.
TEST(DateFieldScreen, AClickIntoAnEmptyFieldTypesFromItsFirstPartAndAltDownOpensTheCalendar)
{
    PL_REQUIRE_WINDOW_MANAGER();
    QWidget window;
    window.setGeometry(100, 100, 420, 200);
    auto* field = new PLDatePicker(&window);
    field->setGeometry(30, 30, 260, 24);
    auto* other = new QLineEdit(&window);
    other->setGeometry(30, 100, 260, 24);
    window.show();
    ASSERT_TRUE(waitForWindowShown(&window));
    window.activateWindow();
    ASSERT_TRUE(waitForKeyboard(&window));
    other->setFocus(Qt::OtherFocusReason);
    PLDatePicker::sharedPopover()->setAnimates(false);

    const QString placeholder = field->cell().formatter().placeHolderString();
    const int middle = field->fontMetrics().horizontalAdvance(placeholder) * 2 / 3;
    ASSERT_TRUE(clickOnDisplay(field, QPoint(middle, field->height() / 2)));
    ASSERT_TRUE(keyStepDone([field] { return field->hasFocus() && field->isEditing(); }));
    EXPECT_EQ(field->selectionStart(), 0) << "the click in an empty field selects its first part";
    ASSERT_TRUE(typeOnDisplay(QStringLiteral("9/8/06")));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Tab") }));
    ASSERT_TRUE(keyStepDone([field] { return !field->hasFocus(); }));
    EXPECT_EQ(field->dateValue().date(), QDate(2006, 9, 8)) << field->text().toStdString();

    // Back in the field, Alt+Down opens the calendar and leaves the text; Alt+Down again closes it.
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(keyStepDone([field] { return field->isEditing(); }));
    const QString text = field->text();
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("alt+Down") }));
    ASSERT_TRUE(keyStepDone([field] { return field->isPopoverShown(); })) << "Alt+Down opens the calendar";
    EXPECT_EQ(field->text(), text);
    EXPECT_TRUE(field->hasFocus());
    saveTestImage(window.screen()->grabWindow(0).toImage(), QStringLiteral("screen-date-field-alt-down"));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("alt+Down") }));
    ASSERT_TRUE(keyStepDone([field] { return !field->isPopoverShown(); }));
    EXPECT_EQ(field->text(), text);

    // The open calendar is driven as a list: the arrows move its day (a day sideways, a week up and down) and
    // leave the text, Return takes the day and closes it, Escape closes it and the taken date stays.
    PLMiniCalendar* calendar = PLDatePicker::sharedCalendar();
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("alt+Down") }));
    ASSERT_TRUE(keyStepDone([field] { return field->isPopoverShown(); }));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("Down"),
        QStringLiteral("Up"), QStringLiteral("Left"), QStringLiteral("Left") }));
    EXPECT_EQ(startOfDay(calendar->selectedDay()), dateTimeFromYearMonthDay(2006, 9, 14)) << "the arrows move the day";
    EXPECT_EQ(field->text(), text);
    EXPECT_TRUE(field->isPopoverShown());
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    ASSERT_TRUE(keyStepDone([field] { return !field->isPopoverShown(); })) << "Return closes the calendar";
    EXPECT_EQ(field->dateValue().date(), QDate(2006, 9, 14)) << field->text().toStdString();
    EXPECT_TRUE(field->hasFocus());
    const QString taken = field->text();
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("alt+Down") }));
    ASSERT_TRUE(keyStepDone([field] { return field->isPopoverShown(); }));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Down"), QStringLiteral("Escape") }));
    ASSERT_TRUE(keyStepDone([field] { return !field->isPopoverShown(); })) << "Escape closes the calendar";
    EXPECT_EQ(field->text(), taken);
    EXPECT_EQ(field->dateValue().date(), QDate(2006, 9, 14));
}

} // namespace
