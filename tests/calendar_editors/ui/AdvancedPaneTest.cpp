/*
 * Drives the advanced calendar pane the way a user does and checks both what it shows and what it
 * writes to the calendar. A fixture puts the pane in a shown window over a project's calendar and
 * fills it for a chosen month; the tests then click day cells, call the pane's button handlers and
 * finish the sheets those handlers open. After OK or Cancel they run the event loop before reading
 * the calendar or the selected rows. Grid cells are addressed by index, row by row, so the
 * expected indexes rest on which date cell 0 holds.
 */
#include "calendar_editors/ui/CalendarEditorsTestSupport.h"
#include "calendar_editors/ui/PLCalendarEditParentDelegate.h"
#include "calendar_editors/ui/PLCalendarWorkWeekController.h"
#include "calendar_editors/ui/PLDayOfMonthMatrix.h"
#include "calendar_editors/ui/PLEditCalendarAdvancedViewController.h"
#include "calendar_editors/ui/PLEditCalendarExceptionController.h"
#include "calendar_editors/ui/PLWeekdayMatrix.h"
#include "controls/ui/PLErrorPopover.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "model/project/PLProject.h"
#include "platform/PLClock.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLMemoryCalendarStore.h"
#include "support/Waiting.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr PLDateTime paneDay(int64_t year, int64_t month, int64_t dayOfMonth)
{
    return dateTimeFromYearMonthDay(year, month, dayOfMonth);
}

// Stands in as the pane's parent and drops progress reports, so an import can run without a sheet
// around the pane.
class AdvancedPaneHost : public PLCalendarEditParentDelegate
{
public:
    void showProgress(bool, const QString&) override { }
};

/// The pane over a project's Standard calendar, showing June 2026 (which begins on a Monday) with Monday weeks.
struct AdvancedPaneFixture
{
    // Declared first so that the Monday week start is in force before the project and the pane are
    // built; members are destroyed in reverse order, so it is restored after them.
    EditorWeekStart weekStart { QLocale(QLocale::German, QLocale::Germany) };
    PLProject project;
    AdvancedPaneHost sheet;
    QWidget window;
    // Created with the window as parent and not deleted here. The window is declared after the
    // project and the delegate, so it is destroyed before them.
    PLEditCalendarAdvancedViewController* pane;

    AdvancedPaneFixture()
    {
        window.resize(560, 760);
        pane = new PLEditCalendarAdvancedViewController(&sheet, &window);
        pane->resize(540, 740);
        // Clicks are aimed at cell positions in a shown window, so the fixture waits for it to be
        // exposed. The result is dropped: a timeout does not fail a test by itself.
        window.show();
        (void)QTest::qWaitForWindowExposed(&window, TestWaitBoundMs);
    }
    ~AdvancedPaneFixture()
    {
        // The popover is shared by the whole process, so one left open here would still be shown
        // in the next test.
        PLErrorPopover::sharedPopover()->closePopover();
        // A test that stopped at a failed assertion can leave its editor open; ending it here
        // keeps it from outliving the calendar it edits.
        if (QDialog* editor = pane->openEditor())
            editor->done(0);
        // The destructor's body runs before the members go, so objects waiting for deletion are
        // destroyed while the window and the project still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PLCalendar& calendar() { return *project.projectCalendar(); }
    // The calendar and the month come first, because the year menu and the grid are filled from
    // them.
    void show(const std::shared_ptr<PLCalendar>& calendar, PLDateTime month = paneDay(2026, 6, 1))
    {
        pane->setCurCalendar(calendar);
        pane->setMonth(month);
        pane->buildYearMenu();
        pane->setupDayOfMonthMatrix();
    }
    // Adds a work-free exception that starts from the working pattern of its first day. The finish
    // is the last day off, not the day after it: 14 to 16 September covers three days.
    std::shared_ptr<PLCalendarException> addHoliday(
        PLCalendar& target, PLDateTime start, PLDateTime finish, const QString& name)
    {
        auto exception
            = PLCalendarException::createWithCalendarWeekDay(*target.calendarWeekDayForDate(start), start, finish);
        exception->setName(name);
        exception->setDayWorking(false);
        // A derived calendar holds its own exceptions apart from those of its base, and they are
        // added through a different call.
        if (target.isBaseCalendar())
            target.addException(exception);
        else
            target.addResourceException(exception, true);
        return exception;
    }
    PLDayOfMonthMatrix* grid() const { return pane->mxDayOfMonth(); }
};

} // namespace

TEST(AdvancedPane, TheGridShowsSixWeeksWithVeilsAndMarkedDays)
{
    AdvancedPaneFixture f;
    f.project.setStartDate(paneDay(2030, 1, 7));
    f.project.setFinishDate(paneDay(2030, 3, 1));
    // No month is set here, so the pane picks one itself. With today before the project's start it
    // moves to that start, and 7 January 2030 gives the month beginning on 1 January.
    f.pane->setCurCalendar(f.project.projectCalendar());
    EXPECT_EQ(f.pane->month().beginOfCurrentMonth, paneDay(2030, 1, 1)) << "today is kept inside the project";

    f.addHoliday(f.calendar(), paneDay(2026, 6, 9), paneDay(2026, 6, 9), QStringLiteral("Founders' Day"));
    f.show(f.project.projectCalendar());
    EXPECT_EQ(f.pane->pbMonthYear()->text(), QLocale().toString(QDate(2026, 6, 1), QStringLiteral("MMM yyyy")));
    // Six rows of seven days make 42 cells. June fills cells 0 to 29, cell 30 is 1 July and is
    // veiled, and cell 41 is eleven days later, 12 July.
    EXPECT_EQ(f.grid()->cellCount(), 42);
    EXPECT_EQ(f.grid()->cell(0).date(), paneDay(2026, 6, 1));
    EXPECT_EQ(f.grid()->cell(0).title(), QStringLiteral("1"));
    EXPECT_FALSE(f.grid()->cell(29).outOfRange());
    EXPECT_TRUE(f.grid()->cell(30).outOfRange());
    EXPECT_EQ(f.grid()->cell(41).date(), paneDay(2026, 7, 12));
    // The Tuesday of the exception: red, underlined, named.
    const PLDayCell& holiday = f.grid()->cell(8);
    EXPECT_TRUE(holiday.edited());
    EXPECT_EQ(holiday.toolTip(), QStringLiteral("Founders' Day"));
    EXPECT_EQ(holiday.textColor(), QColor(Qt::red));
    // The day after the exception has an invalid colour, which means that the cell sets none of
    // its own.
    EXPECT_FALSE(f.grid()->cell(9).edited());
    EXPECT_FALSE(f.grid()->cell(9).textColor().isValid());
    // Red alone does not tell an exception: cell 5 is 6 June, a day the weekly pattern leaves
    // free, so it is red but not marked as edited.
    EXPECT_EQ(f.grid()->cell(5).textColor(), QColor(Qt::red)) << "Saturday is work-free";
    EXPECT_FALSE(f.grid()->cell(5).edited());
}

TEST(AdvancedPane, ADerivedCalendarMarksOnlyItsOwnDays)
{
    AdvancedPaneFixture f;
    f.addHoliday(f.calendar(), paneDay(2026, 6, 9), paneDay(2026, 6, 9), QStringLiteral("Founders' Day"));
    const auto derived = PLCalendar::createWithBaseCalendar(f.project.projectCalendar(), QStringLiteral("Ada"));
    f.addHoliday(*derived, paneDay(2026, 6, 17), paneDay(2026, 6, 17), QStringLiteral("Leave"));
    f.show(derived);
    // The base's day off is inherited, so 9 June is red in the derived calendar too, yet it is
    // neither marked nor listed there. Only the calendar's own 17 June, in cell 16, is.
    EXPECT_FALSE(f.grid()->cell(8).edited());
    EXPECT_EQ(f.grid()->cell(8).textColor(), QColor(Qt::red));
    EXPECT_TRUE(f.grid()->cell(16).edited());
    EXPECT_EQ(f.grid()->cell(16).toolTip(), QStringLiteral("Leave"));
    ASSERT_EQ(f.pane->exceptions().size(), 1);
    EXPECT_EQ(f.pane->exceptions().first().caption, QStringLiteral("Leave"));
}

TEST(AdvancedPane, ClicksSelectExtendAndRefuse)
{
    AdvancedPaneFixture f;
    f.show(f.project.projectCalendar());
    // The text shown with nothing selected, kept to prove that a selection replaces it.
    const QString idle = f.pane->lblDayDescription()->text();
    clickDayCell(f.grid(), 10);
    EXPECT_EQ(f.grid()->selectedIndexes(), QList<int>({ 10 }));
    EXPECT_NE(f.pane->lblDayDescription()->text(), idle);
    clickDayCell(f.grid(), 12, Qt::ShiftModifier);
    EXPECT_EQ(f.grid()->selectedIndexes(), QList<int>({ 10, 11, 12 }));
    // The matrix itself accepts Control clicks, so the refusal comes from the pane. Cell 20 would
    // leave a gap after 10 to 12, and the selection stays as it was.
    clickDayCell(f.grid(), 20, Qt::ControlModifier);
    EXPECT_EQ(f.grid()->selectedIndexes(), QList<int>({ 10, 11, 12 }));
    clickDayCell(f.grid(), 3);
    EXPECT_EQ(f.grid()->selectedIndexes(), QList<int>({ 3 }));
    // The row of weekday names is a day matrix as well, but in this pane a press on it selects
    // nothing.
    clickDayCell(f.pane->mxWeekDays(), 2);
    EXPECT_TRUE(f.pane->mxWeekDays()->selectedIndexes().isEmpty());
}

TEST(AdvancedPane, AddProposesTheSelectedDaysAndSelectsTheNewException)
{
    AdvancedPaneFixture f;
    f.show(f.project.projectCalendar());
    clickDayCell(f.grid(), 2);
    clickDayCell(f.grid(), 4, Qt::ShiftModifier);
    f.pane->onButtonAddExceptionClicked();
    // The cast also checks the kind of sheet: it gives null when no editor is open or when another
    // one is.
    auto* editor = dynamic_cast<PLEditCalendarExceptionController*>(f.pane->openEditor());
    ASSERT_TRUE(editor);
    // Cells 2 and 4 are 3 and 5 June; the Shift click took in the day between, and the proposal
    // runs from the first selected day to the last.
    EXPECT_EQ(editor->curException()->start(), paneDay(2026, 6, 3));
    EXPECT_EQ(editor->curException()->finish(), paneDay(2026, 6, 5));
    EXPECT_FALSE(editor->curException()->dayWorking());
    editor->onBtnOKClicked();
    // The new exception and its selected row are read only after the sheet's closing has been
    // through the event loop.
    QCoreApplication::processEvents();
    ASSERT_EQ(f.calendar().exceptionDefs().size(), 1);
    EXPECT_EQ(f.pane->selectedRows(), QList<int>({ 0 }));
    for (int index : { 2, 3, 4 })
        EXPECT_TRUE(f.grid()->cell(index).edited()) << index;

    // Without a selection: today alone; Cancel adds nothing.
    f.grid()->deselectAllCells();
    f.pane->onButtonAddExceptionClicked();
    editor = dynamic_cast<PLEditCalendarExceptionController*>(f.pane->openEditor());
    ASSERT_TRUE(editor);
    // Start and finish are both cut to the beginning of today, so the proposal covers one day.
    EXPECT_EQ(editor->curException()->start(), startOfDay(todayDateTime()));
    EXPECT_EQ(editor->curException()->finish(), startOfDay(todayDateTime()));
    editor->onBtnCancelClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.calendar().exceptionDefs().size(), 1);
}

TEST(AdvancedPane, WorkWeeksAreProposedByTheWeekAndTheDefaultOneStays)
{
    AdvancedPaneFixture f;
    f.show(f.project.projectCalendar());
    // Segment 1 switches the list to work weeks. Row 0 is then the default work week, which has no
    // start date to show, so a row number is one higher than the index in workWeeks().
    f.pane->onScExceptionsWorkWeeksChanged(1);
    ASSERT_EQ(f.pane->numberOfRows(), 1);
    EXPECT_TRUE(f.pane->viewForRow(0).lblStart.isEmpty());

    // One selected Wednesday stands for its week, Monday to Monday.
    clickDayCell(f.grid(), 9);
    f.pane->onButtonAddExceptionClicked();
    auto* editor = dynamic_cast<PLCalendarWorkWeekController*>(f.pane->openEditor());
    ASSERT_TRUE(editor);
    // Cell 9 is 10 June, whose week begins on the 8th. The finish is the next Monday, the 15th,
    // and not the Sunday before it.
    EXPECT_EQ(editor->curWorkWeek()->start(), paneDay(2026, 6, 8));
    EXPECT_EQ(editor->curWorkWeek()->finish(), paneDay(2026, 6, 15));
    editor->onBtnOKClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.pane->selectedRows(), QList<int>({ 1 }));

    // A second work week before the first: the list is in date order.
    f.grid()->deselectAllCells();
    clickDayCell(f.grid(), 0);
    clickDayCell(f.grid(), 2, Qt::ShiftModifier);
    f.pane->onButtonAddExceptionClicked();
    editor = dynamic_cast<PLCalendarWorkWeekController*>(f.pane->openEditor());
    ASSERT_TRUE(editor);
    // Several selected days are taken as they are and not widened to a week: cells 0 to 2 give 1
    // to 3 June.
    EXPECT_EQ(editor->curWorkWeek()->finish(), paneDay(2026, 6, 3));
    editor->curWorkWeek()->setName(QStringLiteral("Early"));
    editor->onBtnOKClicked();
    QCoreApplication::processEvents();
    ASSERT_EQ(f.calendar().workWeeks().size(), 2);
    EXPECT_EQ(f.calendar().workWeeks().first()->name(), QStringLiteral("Early"));
    // Starting on 1 June, the new work week sorts ahead of the one from 8 June. It takes row 1,
    // below the default, and the older one moves to row 2.
    EXPECT_EQ(f.pane->selectedRows(), QList<int>({ 1 }));
    // Holding the pointer keeps the object alive, so its absence from the list can be checked by
    // identity after the removal.
    const auto later = f.calendar().workWeeks().last();

    // Rows 0 and 2: the default work week stays, the menus' remove item is off.
    f.pane->selectRows({ 0, 2 });
    f.pane->validateMenu(f.pane->workWeeksMenu());
    const QString removeTitle
        = PLLocalizedString(QStringLiteral("PLManageCalendars"), QStringLiteral("PLRemoveWorkWeek"));
    for (QAction* item : f.pane->workWeeksMenu()->actions()) {
        if (item->text() == removeTitle) {
            EXPECT_FALSE(item->isEnabled());
        }
    }
    // The handler skips row 0 and still removes the other selected row. Row 2 is index 1 in
    // workWeeks(), so "Early" stays and the list shows it below the default.
    f.pane->onButtonRemoveExceptionClicked();
    ASSERT_EQ(f.calendar().workWeeks().size(), 1);
    EXPECT_EQ(f.calendar().workWeeks().first()->name(), QStringLiteral("Early"));
    EXPECT_FALSE(f.calendar().workWeeks().contains(later));
    EXPECT_EQ(f.pane->numberOfRows(), 2);
}

TEST(AdvancedPane, TheYearMenuAndTheNavigationMoveTheMonth)
{
    AdvancedPaneFixture f;
    f.show(f.project.projectCalendar(), paneDay(2026, 6, 1));
    QStringList years;
    QString checked;
    for (QAction* item : f.pane->pbMonthYear()->menu()->actions()) {
        years.append(item->text());
        if (item->isChecked())
            checked = item->text();
    }
    // Ten years are offered, five before the checked one and four after it.
    EXPECT_EQ(years, QStringList({ "2021", "2022", "2023", "2024", "2025", "2026", "2027", "2028", "2029", "2030" }));
    EXPECT_EQ(checked, QStringLiteral("2026"));
    // Entry 7 is 2021 + 7 = 2028. Choosing a year keeps the month, so June stays.
    f.pane->pbMonthYear()->menu()->actions().at(7)->trigger();
    EXPECT_EQ(f.pane->month().beginOfCurrentMonth, paneDay(2028, 6, 1));
    // The grid starts on the Monday on or before the first of the month, here 29 May, which puts 1
    // June three cells further on.
    EXPECT_EQ(mondayBasedWeekday(f.grid()->cell(0).date()), 0);
    EXPECT_EQ(f.grid()->cell(3).date(), paneDay(2028, 6, 1)) << "1 June 2028 is a Thursday";

    // Button 2 goes one month forward, 0 one month back and 1 to the current month: June to July,
    // then twice back to May.
    f.pane->onDateNavClicked(2);
    EXPECT_EQ(f.pane->month().beginOfCurrentMonth, paneDay(2028, 7, 1));
    f.pane->onDateNavClicked(0);
    f.pane->onDateNavClicked(0);
    EXPECT_EQ(f.pane->month().beginOfCurrentMonth, paneDay(2028, 5, 1));
    f.pane->onDateNavClicked(1);
    EXPECT_EQ(f.pane->month().beginOfCurrentMonth, startOfMonth(todayDateTime()));
}

TEST(AdvancedPane, ChoosingAnExceptionShowsItsMonthAndHighlightsItsDays)
{
    AdvancedPaneFixture f;
    // Added in reverse date order on purpose: the list sorts by date, so "Fair" in September
    // becomes row 1.
    f.addHoliday(f.calendar(), paneDay(2026, 9, 14), paneDay(2026, 9, 16), QStringLiteral("Fair"));
    f.addHoliday(f.calendar(), paneDay(2026, 6, 9), paneDay(2026, 6, 9), QStringLiteral("Founders' Day"));
    f.show(f.project.projectCalendar());
    ASSERT_EQ(f.pane->numberOfRows(), 2);
    EXPECT_EQ(f.pane->viewForRow(1).text, QStringLiteral("Fair"));
    EXPECT_FALSE(f.pane->viewForRow(1).lblStart.isEmpty());

    f.pane->selectRows({ 1 });
    EXPECT_EQ(f.pane->month().beginOfCurrentMonth, paneDay(2026, 9, 1));
    // The expected cells are worked out from the grid's own dates. September 2026 begins on a
    // Tuesday, so cell 0 is 31 August and the three days are cells 14 to 16.
    QList<int> expected;
    for (int i = 0; i < 42; ++i) {
        const PLDateTime date = f.grid()->cell(i).date();
        if (date >= paneDay(2026, 9, 14) && date <= paneDay(2026, 9, 16))
            expected.append(i);
    }
    EXPECT_EQ(f.grid()->selectedIndexes(), expected);
    EXPECT_TRUE(f.pane->btnRemove()->isEnabled());

    // Both rows: the grid is cleared; removing both leaves no definition.
    f.pane->selectRows({ 0, 1 });
    EXPECT_TRUE(f.grid()->selectedIndexes().isEmpty());
    f.pane->onButtonRemoveExceptionClicked();
    EXPECT_TRUE(f.calendar().exceptionDefs().isEmpty());
    EXPECT_FALSE(f.grid()->cell(8).edited());
}

TEST(AdvancedPane, TheExceptionMenuListsTheUsersCalendarsAndImportsOne)
{
    AdvancedPaneFixture f;
    auto store = std::make_unique<PLMemoryCalendarStore>();
    store->addCalendar({ QStringLiteral("h"), QStringLiteral("Holidays"), QStringLiteral("Local") });
    const int year = PLClock::wallClockNow().date().year();
    PLCalendarStoreEvent christmas;
    christmas.identifier = QStringLiteral("x");
    christmas.calendarIdentifier = QStringLiteral("h");
    christmas.title = QStringLiteral("Christmas");
    christmas.start = QDateTime(QDate(year, 12, 24), QTime(0, 0), Qt::UTC);
    // The end of an all-day event is exclusive: midnight on the 27th makes the 26th the last day
    // off, as the imported finish shows below.
    christmas.end = QDateTime(QDate(year, 12, 27), QTime(0, 0), Qt::UTC);
    christmas.allDay = true;
    store->addEvent(christmas);
    // Taken before the store is moved into the pane, so that the test can still withdraw access
    // later on.
    PLMemoryCalendarStore* memory = store.get();
    f.pane->setEventStore(std::move(store));
    const auto derived = PLCalendar::createWithBaseCalendar(f.project.projectCalendar(), QStringLiteral("Ada"));
    f.show(derived, paneDay(year, 12, 1));

    f.pane->onButtonOptionsClicked();
    // The menu and its list of calendars are read only after the event loop has run.
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.pane->calendarsMenuItem()->isVisible());
    const QList<QAction*> items = f.pane->calendarsMenuItem()->menu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first()->text(), QStringLiteral("Holidays"));
    f.pane->exceptionsMenu()->close();

    items.first()->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(derived->resourceExceptionDefs().size(), 1) << "into the resource's own definitions";
    const auto imported = derived->resourceExceptionDefs().first();
    EXPECT_EQ(imported->name(), QStringLiteral("Christmas"));
    EXPECT_EQ(imported->start(), paneDay(year, 12, 24));
    EXPECT_EQ(imported->finish(), paneDay(year, 12, 26));
    EXPECT_FALSE(imported->dayWorking());
    EXPECT_EQ(f.pane->exceptions().size(), 1);
    f.pane->setMonth(paneDay(year, 12, 1));
    f.pane->setupDayOfMonthMatrix();
    // Dates count in minutes, so the distance from the first cell divided by the minutes of a day
    // is the cell index. In 2026 the grid starts on 30 November, and 24 December is cell 24.
    const int index = int((paneDay(year, 12, 24) - f.pane->month().firstDay) / PLMinutesPerDay);
    EXPECT_TRUE(f.grid()->cell(index).edited());

    // Without calendars, or without access, the import item is hidden.
    memory->setAccessGranted(false);
    f.pane->onButtonOptionsClicked();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.pane->calendarsMenuItem()->isVisible());
    f.pane->exceptionsMenu()->close();
}

TEST(AdvancedPane, ICalendarFilesAreReadWholeBeforeAnythingIsImported)
{
    AdvancedPaneFixture f;
    QTemporaryDir folder;
    // Writes a file into the temporary folder and returns its path. The QFile closes as the lambda
    // returns, so the text is on disk before the pane reads it.
    const auto write = [&folder](const char* name, const QByteArray& text) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    // DTEND is exclusive for date values, so the 16th means that the fair's last day is the 15th.
    const QString good = write("good.ics",
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260914\r\nDTEND;VALUE=DATE:20260916\r\n"
        "SUMMARY:Fair\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // The second line has nothing before its colon, which is the name the parser asks for.
    const QString bad = write("bad.ics", "BEGIN:VCALENDAR\r\n:broken\r\nEND:VCALENDAR\r\n");
    f.show(f.project.projectCalendar(), paneDay(2026, 9, 1));

    // The good file comes first in the list and still adds nothing, because one unreadable file
    // refuses the whole import.
    EXPECT_FALSE(f.pane->importICalFiles({ good, bad }));
    EXPECT_TRUE(f.calendar().exceptionDefs().isEmpty());
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());
    // The user reads which file is refused, why and where.
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(),
        QStringLiteral("bad.ics: Content line must have name (line 2)"));

    EXPECT_TRUE(f.pane->importICalFiles({ good }));
    ASSERT_EQ(f.calendar().exceptionDefs().size(), 1);
    EXPECT_EQ(f.calendar().exceptionDefs().first()->name(), QStringLiteral("Fair"));
    EXPECT_EQ(f.calendar().exceptionDefs().first()->finish(), paneDay(2026, 9, 15));
    EXPECT_EQ(f.pane->exceptions().size(), 1);
    // The same file again adds its days off once only.
    EXPECT_TRUE(f.pane->importICalFiles({ good }));
    EXPECT_EQ(f.calendar().exceptionDefs().size(), 1);
    EXPECT_EQ(f.pane->exceptions().size(), 1);

    // The panel opens without blocking.
    f.pane->loadICalFile();
    // loadICalFile() has already returned while the panel is still open; rejecting the panel then
    // closes it without choosing a file.
    ASSERT_TRUE(f.pane->openPanel());
    EXPECT_TRUE(f.pane->openPanel()->isVisible());
    f.pane->openPanel()->reject();
}
