/*
 * Opens the simple pane, the exception sheet and the work week sheet, runs their checks, and then
 * asks the string tables which keys were looked up in vain.
 */
#include "calendar_editors/ui/CalendarEditorsTestSupport.h"
#include "calendar_editors/ui/PLCalendarWorkWeekController.h"
#include "calendar_editors/ui/PLEditCalendarExceptionController.h"
#include "calendar_editors/ui/PLEditCalendarSimpleViewController.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QPushButton>

#include <gtest/gtest.h>

// Every text the panes and sheets look up is in the string tables: no key reaches the screen.
TEST(CalendarEditorTexts, EveryKeyIsInTheTables)
{
    // The record of missing keys is global, so keys left by earlier tests have to be cleared
    // first.
    PLLocalizedStringResetMissingKeys();
    PLProject project;
    std::shared_ptr<PLCalendar> base = project.calendars().first();
    auto derived = PLCalendar::createWithBaseCalendar(base, QStringLiteral("Anna"));
    QWidget window;
    window.resize(600, 600);
    window.show();

    auto* pane = new PLEditCalendarSimpleViewController(nullptr, &window);
    pane->setCurCalendar(derived);
    pane->validateWorkingTimes();

    auto exception = PLCalendarException::createWithCalendar(base.get());
    auto* exceptionSheet = PLEditCalendarExceptionController::newException(exception, &window, {});
    ASSERT_TRUE(exceptionSheet);
    // OK is pressed so that the texts looked up while checking and closing are covered too.
    exceptionSheet->onBtnOKClicked();
    auto* weekSheet = PLCalendarWorkWeekController::newWorkWeek(
        base, dateTimeFromYearMonthDay(2026, 6, 1), dateTimeFromYearMonthDay(2026, 6, 7), &window, {});
    ASSERT_TRUE(weekSheet);
    weekSheet->onBtnOKClicked();
    QApplication::processEvents();
    // Comparing with an empty list, and not just its size, makes a failure print the missing keys.
    EXPECT_EQ(PLLocalizedStringMissingKeys(), QStringList());
}
