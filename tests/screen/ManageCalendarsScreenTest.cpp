/*
 * Opens the calendars sheet over a real document and checks that a one-day holiday, added to the
 * project calendar beforehand, shows red in the advanced pane's month grid. The holiday's date is
 * worked out from the month the pane is expected to open on, and the same date later gives the
 * grid cell to look at. One grab of the screen serves all the pixel checks, with widget rectangles
 * converted to its device pixels. Cancelling the sheet must then leave the holiday in the
 * calendar.
 */
#include "ScreenTestSupport.h"
#include "calendar_editors/PLCalendarMonthGrid.h"
#include "calendar_editors/ui/PLDayOfMonthMatrix.h"
#include "calendar_editors/ui/PLEditCalendarAdvancedViewController.h"
#include "calendar_editors/ui/PLManageCalendarsWindowController.h"
#include "controls/ui/PLSmallControls.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "model/project/PLProject.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QApplication>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Red must be strong and the other two channels weak: (200, 40, 40) counts, while white and a pale
// pink such as (230, 150, 150) do not. Every pixel is read, because the strokes of a digit are
// thin.
bool holdsRed(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor color = image.pixelColor(x, y);
            if (color.red() > 170 && color.green() < 90 && color.blue() < 90)
                return true;
        }
    }
    return false;
}

// Manage Calendars from the window's command over a real document: the list with its two groups and the
// project calendar selected, and in the advanced pane the day of a work-free exception drawn red.
TEST(ManageCalendarsScreen, TheSheetShowsTheCalendarsAndTheExceptionsDay)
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
    PLProject* project = document->project();

    // A holiday on the second Wednesday of the month the pane opens on.
    const PLDateTime shown
        = startOfMonth(startOfDay(clampedToday(todayDateTime(), project->startDate(), project->finishDate())));
    // Seven days after the 1st is the 8th, and the 8th to the 14th hold the second of each
    // weekday. In a month that begins on a Friday the loop starts on Friday the 8th and stops on
    // Wednesday the 13th. The day after is thus in the same month too.
    PLDateTime wednesday = shown + 7 * PLMinutesPerDay;
    while (weekdayOfDateTime(wednesday) != 3)
        wednesday += PLMinutesPerDay;
    std::shared_ptr<PLCalendar> calendar = project->projectCalendar();
    // The same Wednesday is both start and end, so the exception covers a single day.
    auto holiday = PLCalendarException::createWithCalendarWeekDay(
        *calendar->calendarWeekDayForDate(wednesday), wednesday, wednesday);
    holiday->setName(QStringLiteral("Founders' Day"));
    holiday->setDayWorking(false);
    calendar->addException(holiday);

    ASSERT_TRUE(window->controller()->performCommand(QStringLiteral("showManageProjectCalendarsSheet:")));
    // A QPointer turns null if the sheet is deleted, so the checks on it cannot pass on a dangling
    // pointer.
    QPointer<PLManageCalendarsWindowController> sheet = window->findChild<PLManageCalendarsWindowController*>();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitForWindowShown(sheet, "the calendars sheet shows"));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    sheet->onSegmentDidChange(1);
    PLEditCalendarAdvancedViewController* pane = sheet->advancedEditController();
    ASSERT_EQ(sheet->currentEditController(), static_cast<PLEditCalendarBaseViewController*>(pane));
    EXPECT_TRUE(sheet->tabView()->isSelected(1));
    // The cell index below counts from this pane's first day, so another month would put the
    // holiday in the wrong cell or outside the grid.
    ASSERT_EQ(pane->month().beginOfCurrentMonth, shown);
    ASSERT_TRUE(waitForDeferredWork("the advanced pane is drawn"));

    const QImage grabbed = window->screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-manage-calendars"));
    const qreal ratio = grabbed.devicePixelRatio();
    // Turns a rectangle in a widget's own coordinates into the grab's pixels: at ratio 2, 30 by 20
    // points at global (100, 50) become 60 by 40 pixels at (200, 100).
    const auto onScreen = [ratio](QWidget* widget, const QRect& rect) {
        return QRect(widget->mapToGlobal(rect.topLeft()) * ratio, rect.size() * ratio);
    };

    // The two group rows and the selected project calendar with its marker.
    QListView* list = sheet->calendarsTable();
    // Row 0 is the first group's heading and the project calendars follow it, so with two of them
    // in rows 1 and 2 the second heading is row 3.
    const int resourceGroup = int(project->calendars().size()) + 1;
    ASSERT_TRUE(sheet->calendars()[0].isGroup);
    ASSERT_TRUE(sheet->calendars()[resourceGroup].isGroup);
    EXPECT_EQ(sheet->calendars()[sheet->selectedRow()].calendar, calendar);
    for (const int row : { 0, resourceGroup, sheet->selectedRow() }) {
        // visualRect is relative to the list's viewport, not to the list, so the viewport does the
        // mapping. The row's own corner pixel gives the background, which also suits a highlighted
        // row.
        const QRect rect = onScreen(list->viewport(), list->visualRect(list->model()->index(row, 0)));
        EXPECT_TRUE(areaHoldsDrawing(grabbed, rect, grabbed.pixelColor(rect.topLeft() + QPoint(1, 1)), 40,
            QStringLiteral("screen-manage-calendars")))
            << row;
    }

    // The holiday's number is red in the grid; the day after it is not.
    PLDayOfMonthMatrix* grid = pane->mxDayOfMonth();
    // Dates count minutes, so dividing by a day's minutes gives whole cells. If the grid starts
    // four days before the 1st, the 13th has index 16: row 2, column 2 of seven.
    const int index = int((wednesday - pane->month().firstDay) / PLMinutesPerDay);
    ASSERT_TRUE(grid->cell(index).edited());
    // The inset of 2 on each side keeps the cell's border and its neighbours out of the search.
    const QRectF cell = grid->layout().cellRect(index / 7, index % 7);
    EXPECT_TRUE(holdsRed(grabbed, onScreen(grid, cell.toRect().adjusted(2, 2, -2, -2))))
        << "the exception's day is not red (image screen-manage-calendars)";
    // Taking row and column from index + 1 moves on to the next row after the last column.
    const QRectF next = grid->layout().cellRect((index + 1) / 7, (index + 1) % 7);
    EXPECT_FALSE(holdsRed(grabbed, onScreen(grid, next.toRect().adjusted(2, 2, -2, -2))));

    sheet->onButtonCancelClicked();
    ASSERT_TRUE(waitForDeferredWork("the sheet's cancel"));
    // The one exception is the holiday added before the sheet opened, so a size of 1 means that
    // Cancel neither dropped nor doubled it.
    ASSERT_EQ(calendar->exceptionDefs().size(), 1) << "Cancel keeps what stood before the sheet";
    EXPECT_EQ(calendar->exceptionDefs().first()->name(), QStringLiteral("Founders' Day"));
    document->updateChangeCount(PLDocumentChangeType::Cleared);
}

} // namespace
