/*
 * Runs two calendar sheets over a real document window and checks the model as well as the drawn
 * pixels. Each test opens a copied project file through a document controller, takes the project
 * calendar and shows a sheet with a callback that records the closing code. Mouse clicks then
 * drive the sheet, and a grab of the whole screen shows what was drawn. Widget positions are
 * mapped to global points and multiplied by the device pixel ratio to find them in that grab. One
 * sheet ends with Cancel and the other with OK, so the recorded codes 0 and 1 tell the two endings
 * apart.
 */
#include "ScreenTestSupport.h"
#include "calendar_editors/ui/PLCalendarWorkWeekController.h"
#include "calendar_editors/ui/PLEditCalendarExceptionController.h"
#include "calendar_editors/ui/PLWeekdayMatrix.h"
#include "calendar_editors/ui/PLWeekdayPatternsEditor.h"
#include "calendar_editors/ui/PLWorkfreeCheckBox.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The exception sheet over a real document window: an exception that conflicts with one of the project
// calendar's is refused at OK; the sheet stays open and the error bubble stands below the start field.
TEST(CalendarExceptionScreen, AConflictingExceptionIsRefusedAtTheStartField)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    // Declared after the folder, so it is destroyed first: the controller is gone before the
    // folder and the file in it are removed.
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    PLDocument* document = window->document();

    std::shared_ptr<PLCalendar> calendar = document->project()->projectCalendar();
    ASSERT_TRUE(calendar);
    // A yearly holiday on 14 September from 2026 to 2036. Both end years count, so 2036 - 2026 + 1
    // gives the 11 occurrences set below.
    auto holiday = PLCalendarException::createWithCalendar(calendar.get());
    holiday->setName(QStringLiteral("Founders' Day"));
    holiday->setStart(dateTimeFromYearMonthDay(2026, 9, 14));
    holiday->setFinish(dateTimeFromYearMonthDay(2036, 9, 14));
    holiday->deriveRecurrenceFromStart();
    holiday->setExceptionType(2);
    holiday->setOccurrences(11);
    calendar->addException(holiday);

    // 14 September 2028 is the third occurrence of the holiday, which makes the conflict. This
    // exception is only handed to the sheet; the test does not add it to the calendar itself.
    auto exception = PLCalendarException::createWithCalendar(calendar.get());
    exception->setName(QStringLiteral("Open day"));
    exception->setStart(dateTimeFromYearMonthDay(2028, 9, 14));
    exception->setFinish(dateTimeFromYearMonthDay(2028, 9, 14));
    exception->deriveRecurrenceFromStart();
    // Filled by the sheet's callback. As long as it is empty, the sheet has not reported any
    // ending.
    QList<int> codes;
    QPointer<PLEditCalendarExceptionController> sheet = PLEditCalendarExceptionController::newException(
        exception, window, [&codes](int code) { codes.append(code); });
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitForWindowShown(sheet, "the exception sheet shows"));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // Yearly on its date, through the popup as the user picks it.
    sheet->pbOccurence()->setCurrentIndex(3);
    // QComboBox emits activated() only for a user's pick, not for setCurrentIndex(), so the
    // handler is called directly. The check below shows that popup index 3 gives exception type 2.
    sheet->onOccurenceChanged();
    ASSERT_EQ(exception->exceptionType(), 2);

    // Without the animation the grab cannot catch the bubble halfway through appearing.
    PLErrorPopover::sharedPopover()->setAnimates(false);
    QTest::mouseClick(sheet->btnOK(), Qt::LeftButton);
    // The bubble closes itself after a while: here it stays for as long as the waits and the picture take.
    PLErrorPopover::sharedPopover()->closeTimer().stop();
    QWidget* bubble = PLErrorPopover::sharedPopover()->popoverWindow();
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(waitForWindowShown(bubble, "the error bubble shows"));
    EXPECT_TRUE(sheet->isVisible());
    // A refused OK must not reach the callback, otherwise the caller would take the exception as
    // accepted.
    EXPECT_TRUE(codes.isEmpty());
    // The message has to name the holiday already in the calendar, not the exception being
    // entered.
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(),
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLCalendarExceptionConflict"))
            .arg(QStringLiteral("Founders' Day")));

    // The bubble is a window of its own, so a grab of the sheet alone would miss it; window id 0
    // takes the whole screen.
    const QImage grabbed = window->screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-calendar-exception-conflict"));
    const qreal ratio = grabbed.devicePixelRatio();
    PLDatePicker* start = sheet->edtBegin();
    // The bubble's dark body stands just below the start field.
    const QPoint fieldBottom = start->mapToGlobal(QPoint(start->width() / 2, start->height()));
    // The strip is 80 by 24 points, centred on the middle of the field (40 to each side) and
    // starting 8 points below it. At a ratio of 2 it covers 160 by 48 pixels of the grab.
    const QRect belowStart(QPoint(fieldBottom.x() - 40, fieldBottom.y() + 8) * ratio, QSize(80, 24) * ratio);
    // One pixel close to the dark body colour is enough, and both loops stop at the first one
    // found.
    bool dark = false;
    for (int y = belowStart.top(); y <= belowStart.bottom() && !dark; ++y) {
        for (int x = belowStart.left(); x <= belowStart.right() && !dark; ++x)
            dark = colorsMatch(grabbed.pixelColor(x, y), QColor(51, 51, 51), 30);
    }
    EXPECT_TRUE(dark) << "no bubble below the start field (image screen-calendar-exception-conflict)";
    // The sheet itself is drawn: its OK button holds something.
    const QRect okPixels(sheet->btnOK()->mapToGlobal(QPoint(0, 0)) * ratio, sheet->btnOK()->size() * ratio);
    EXPECT_TRUE(areaHoldsDrawing(grabbed, okPixels, grabbed.pixelColor(okPixels.topLeft()), 30,
        QStringLiteral("screen-calendar-exception-conflict")));

    PLErrorPopover::sharedPopover()->closePopover();
    // The sheet is still usable after the refusal. Code 0 must be the only entry afterwards, which
    // also proves that the earlier OK reported nothing late.
    sheet->btnCancel()->click();
    ASSERT_TRUE(waitForDeferredWork("the sheet's cancel"));
    EXPECT_EQ(codes, QList<int>({ 0 }));
    // The holiday was added to the document's calendar, so the document is marked as unchanged
    // before the controller goes away.
    document->updateChangeCount(PLDocumentChangeType::Cleared);
}

// The work week sheet over a real document window, edited with the mouse: Saturday made working is
// underlined in the weekday row, and OK hands the work week back without touching the calendar.
TEST(CalendarExceptionScreen, AWorkWeekEditedWithTheMouse)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    PLDocument* document = window->document();

    std::shared_ptr<PLCalendar> calendar = document->project()->projectCalendar();
    ASSERT_TRUE(calendar);
    // Index 5 is Saturday. Its state is read first and the later checks compare with its opposite,
    // so they do not depend on what the file's calendar says.
    const bool saturdayWorked = calendar->weekDays()[5]->isWorkingDay();
    QList<int> codes;
    std::shared_ptr<PLCalendarWorkWeek> result;
    // The callback holds references to the two variables above, so they must outlive the sheet.
    // The shared pointer keeps the returned week usable after the sheet has closed.
    QPointer<PLCalendarWorkWeekController> sheet = PLCalendarWorkWeekController::newWorkWeek(calendar,
        dateTimeFromYearMonthDay(2026, 6, 8), dateTimeFromYearMonthDay(2026, 6, 15), window,
        [&](int code, const std::shared_ptr<PLCalendarWorkWeek>& week) {
            codes.append(code);
            result = week;
        });
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitForWindowShown(sheet, "the work week sheet shows"));

    PLWeekdayPatternsEditor* editor = sheet->weekdaysEditor();
    PLWeekdayMatrix* row = editor->weekdaysMatrix();
    // The column is looked up by the cell's tag, as the row need not start on Monday: with Sunday
    // first, Saturday would be in column 6 instead of 5. A value still at -1 means that no cell
    // has the tag.
    int saturday = -1;
    for (int column = 0; column < 7; ++column)
        saturday = row->cell(column).tag() == 5 ? column : saturday;
    ASSERT_GE(saturday, 0);
    // The day must be selected before the check box is clicked, because the box shows and changes
    // the selected day.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->layout().cellRect(0, saturday).center().toPoint());
    ASSERT_EQ(row->selectedIndexes(), QList<int>({ saturday }));
    PLWorkfreeCheckBox* workfree = editor->workfreeCheckBox();
    ASSERT_EQ(workfree->state(), saturdayWorked ? PLWorkfreeState::Working : PLWorkfreeState::Workfree);
    // The click aims close to the left edge, where a left-to-right check box has its indicator;
    // the middle of a wide one may be empty.
    QTest::mouseClick(workfree, Qt::LeftButton, {}, QPoint(8, workfree->height() / 2));
    ASSERT_TRUE(waitForDeferredWork("Saturday is made working"));
    // The edit shows at once in the sheet's own work week, before OK is pressed.
    EXPECT_EQ(sheet->curWorkWeek()->weekDays()[5]->isWorkingDay(), !saturdayWorked);
    EXPECT_TRUE(row->cell(saturday).edited());
    EXPECT_TRUE(editor->resetButton()->isEnabled());

    const QImage grabbed = window->screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-calendar-work-week"));
    const qreal ratio = grabbed.devicePixelRatio();
    // The selected Saturday is highlighted in the row.
    const QRectF cell = row->layout().cellRect(0, saturday);
    // Three points in from the corner the cell shows its background; at the centre the sample
    // could hit the weekday's text.
    const QPoint inCell = row->mapToGlobal(cell.topLeft().toPoint() + QPoint(3, 3)) * ratio;
    EXPECT_TRUE(pixelIs(grabbed, inCell, row->palette().color(QPalette::Active, QPalette::Highlight), 40,
        QStringLiteral("screen-calendar-work-week")));

    QTest::mouseClick(sheet->btnOK(), Qt::LeftButton);
    ASSERT_TRUE(waitForDeferredWork("the sheet's OK"));
    // OK reports 1, where Cancel reports 0 in the test above.
    EXPECT_EQ(codes, QList<int>({ 1 }));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->weekDays()[5]->isWorkingDay(), !saturdayWorked);
    // The calendar's own Saturday keeps its old state: the sheet only returns the week, and using
    // it is left to the caller.
    EXPECT_EQ(calendar->weekDays()[5]->isWorkingDay(), saturdayWorked);
    document->updateChangeCount(PLDocumentChangeType::Cleared);
}

} // namespace
