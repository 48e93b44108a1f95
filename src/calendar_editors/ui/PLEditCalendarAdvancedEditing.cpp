// The advanced calendar pane's adding, editing and removing of exception definitions and work weeks: each goes
// through its editor on a copy (or a new object) and reaches the calendar only after the editor's OK.

#include "calendar_editors/PLCalendarEditorLists.h"
#include "calendar_editors/PLCalendarMonthGrid.h"
#include "calendar_editors/ui/PLCalendarWorkWeekController.h"
#include "calendar_editors/ui/PLDayOfMonthMatrix.h"
#include "calendar_editors/ui/PLEditCalendarAdvancedViewController.h"
#include "calendar_editors/ui/PLEditCalendarExceptionController.h"
#include "calendar_editors/ui/PLWeekdayMatrix.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"

#include <QApplication>

namespace {

// Relies on selectedIndexes() being in row order: the first index gives the earliest position in
// the grid and the last one the latest, whatever order the cells were pressed in. An empty
// selection gives PLNoDate, which the callers test for.
PLDateTime selectedDate(PLDayMatrix* grid, bool last)
{
    const QList<int> selected = grid->selectedIndexes();
    if (selected.isEmpty())
        return PLNoDate;
    return grid->cell(last ? selected.last() : selected.first()).date();
}

} // namespace

// Takes the dates for the new object from the month grid and lets the list on show decide its
// kind. For an exception, no selection means today, one day gives that day as both start and
// finish, and several give the first and last selected, including unselected days between them.
void PLEditCalendarAdvancedViewController::onButtonAddExceptionClicked()
{
    const std::shared_ptr<PLCalendar> calendar = curCalendar();
    if (!calendar)
        return;
    const PLDateTime first = selectedDate(m_mxDayOfMonth, false);
    if (m_shownList == ExceptionList) {
        const PLDateTime today = startOfDay(todayDateTime());
        newExceptionFor(
            first == PLNoDate ? today : first, first == PLNoDate ? today : selectedDate(m_mxDayOfMonth, true));
        return;
    }
    PLDateTime start = first;
    PLDateTime finish = selectedDate(m_mxDayOfMonth, true);
    // Two or more selected days are taken as they are; fewer are widened to a week.
    if (m_mxDayOfMonth->selectedIndexes().size() < 2) {
        // One day (or none) stands for its week: from the week start to the same weekday a week later.
        const PLDateTime day = first == PLNoDate ? startOfDay(todayDateTime()) : first;
        start = startOfWeek(day, uint32_t(editorWeekStartDay()));
        finish = start + PLMinutesPerWeek;
    }
    auto* editor = PLCalendarWorkWeekController::newWorkWeek(calendar, start, finish, window(),
        [this, calendar](int returnCode, const std::shared_ptr<PLCalendarWorkWeek>& workWeek) {
            // Runs when the sheet closes, possibly after the pane has moved to another calendar.
            // The captured pointer keeps the old calendar alive, and the comparison drops a result
            // that no longer belongs to the one being edited. On Cancel the new work week is
            // simply released.
            if (returnCode != 1 || !workWeek || curCalendar() != calendar)
                return;
            placeWorkWeek(*calendar, workWeek);
            refreshAfterWorkWeekEdit(workWeek);
        });
    m_openEditor = editor;
}

// Builds the exception from the calendar's own weekday at the start date, then makes it work-free
// before the editor opens. Without a calendar, or when the calendar gives no weekday for the date,
// nothing opens.
void PLEditCalendarAdvancedViewController::newExceptionFor(PLDateTime start, PLDateTime finish)
{
    const std::shared_ptr<PLCalendar> calendar = curCalendar();
    const PLCalendarWeekday* day = calendar ? calendar->calendarWeekDayForDate(start) : nullptr;
    if (!day)
        return;
    // A finish before the start is raised to the start, so the range covers at least that day.
    const std::shared_ptr<PLCalendarException> exception
        = PLCalendarException::createWithCalendarWeekDay(*day, start, std::max(start, finish));
    exception->setName(PLCalendarException::newExceptionName());
    exception->setDayWorking(false);
    // The exception knows its calendar while it is being edited, but it is placed there only after
    // OK.
    exception->setCalendar(calendar.get());
    auto* editor = PLEditCalendarExceptionController::newException(
        exception, window(), [this, calendar, exception](int returnCode) {
            if (returnCode != 1 || curCalendar() != calendar)
                return;
            placeExceptionDefinition(*calendar, exception);
            refreshAfterExceptionEdit(exception);
        });
    m_openEditor = editor;
}

void PLEditCalendarAdvancedViewController::onTvExceptionsWorkWeeksDblClicked()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // value() gives a default entry for a row outside the list; its null pointer makes
    // editException() or editWorkWeek() return at once.
    if (m_shownList == ExceptionList)
        editException(m_exceptions.value(rows.first()).exception);
    else
        editWorkWeek(m_workWeeks.value(rows.first()).workWeek);
}

void PLEditCalendarAdvancedViewController::editException(const std::shared_ptr<PLCalendarException>& exception)
{
    const std::shared_ptr<PLCalendar> calendar = curCalendar();
    if (!exception || !calendar)
        return;
    // The editor changes this copy, so Cancel needs no undo. After OK the values go back into the
    // original object, whose identity is kept: refreshAfterExceptionEdit() looks it up by pointer
    // to select its row.
    const std::shared_ptr<PLCalendarException> workingCopy = exception->copy();
    workingCopy->setCalendar(exception->calendar());
    auto* editor = PLEditCalendarExceptionController::editException(
        workingCopy, exception, window(), [this, calendar, exception, workingCopy](int returnCode) {
            if (returnCode != 1 || curCalendar() != calendar)
                return;
            exception->updateValues(*workingCopy);
            placeExceptionDefinition(*calendar, exception);
            refreshAfterExceptionEdit(exception);
        });
    m_openEditor = editor;
}

void PLEditCalendarAdvancedViewController::editWorkWeek(const std::shared_ptr<PLCalendarWorkWeek>& workWeek)
{
    const std::shared_ptr<PLCalendar> calendar = curCalendar();
    if (!workWeek || !calendar)
        return;
    const std::shared_ptr<PLCalendarWorkWeek> workingCopy = workWeek->copy();
    auto* editor = PLCalendarWorkWeekController::editWorkWeek(
        workingCopy, window(), [this, calendar, workWeek, workingCopy](int returnCode) {
            if (returnCode != 1 || curCalendar() != calendar)
                return;
            // This case must return before the code below, which would place the week among the
            // dated ones. A base calendar and a resource calendar take their default week through
            // different setters, and row 0 is selected again because the default week is shown
            // there.
            if (workingCopy->isDefaultWorkWeek()) {
                // The default work week stands for the calendar's weekday patterns.
                if (calendar->isBaseCalendar())
                    calendar->setWorkWeek(*workingCopy);
                else
                    calendar->setResourceWorkWeek(*workingCopy);
                showList(WorkWeekList);
                rebuildWorkWeeks();
                initWeekdDaysMatrix();
                setupDayOfMonthMatrix();
                selectRows({ 0 });
                return;
            }
            workWeek->updateValues(*workingCopy);
            placeWorkWeek(*calendar, workWeek);
            refreshAfterWorkWeekEdit(workWeek);
        });
    m_openEditor = editor;
}

// Turns the bare pointer held by a calendar day into the shared pointer the calendar's list owns,
// which editWorkWeek() needs. A new shared pointer made from the bare one would delete the object
// a second time. A week that is not among the calendar's editable ones gives null, and the double
// click then does nothing.
std::shared_ptr<PLCalendarWorkWeek> PLEditCalendarAdvancedViewController::ownWorkWeek(
    const PLCalendarWorkWeek* workWeek) const
{
    if (!curCalendar() || !workWeek)
        return nullptr;
    for (const std::shared_ptr<PLCalendarWorkWeek>& candidate : editedWorkWeeks(*curCalendar())) {
        if (candidate.get() == workWeek)
            return candidate;
    }
    return nullptr;
}

void PLEditCalendarAdvancedViewController::onMatrixDayOfMonthDblClicked()
{
    const std::shared_ptr<PLCalendar> calendar = curCalendar();
    const PLDateTime date = selectedDate(m_mxDayOfMonth, false);
    if (!calendar || date == PLNoDate)
        return;
    const PLCalendarWeekday* day = calendar->calendarWeekDayForDate(date);
    if (!day)
        return;
    // A day with a nonzero type gets a new exception. Otherwise the exception is tried before the
    // work week, so a day that has both opens the exception.
    if (day->dayType() != 0) {
        newExceptionFor(date, date);
    } else if (const std::shared_ptr<PLCalendarException> exception = day->calendarException()) {
        editException(exception);
    } else if (const std::shared_ptr<PLCalendarWorkWeek> workWeek = ownWorkWeek(day->workWeek())) {
        editWorkWeek(workWeek);
    }
}

void PLEditCalendarAdvancedViewController::refreshAfterExceptionEdit(
    const std::shared_ptr<PLCalendarException>& exception)
{
    const qsizetype index = editedExceptionDefinitions(*curCalendar()).indexOf(exception);
    showList(ExceptionList);
    rebuildExeptions();
    initWeekdDaysMatrix();
    setupDayOfMonthMatrix();
    // Selected last, after the rows have been rebuilt. The position in the definitions list is
    // used directly as the row; an exception that is not found leaves the selection alone.
    if (index >= 0)
        selectRows({ int(index) });
}

void PLEditCalendarAdvancedViewController::refreshAfterWorkWeekEdit(const std::shared_ptr<PLCalendarWorkWeek>& workWeek)
{
    const qsizetype index = editedWorkWeeks(*curCalendar()).indexOf(workWeek);
    showList(WorkWeekList);
    rebuildWorkWeeks();
    initWeekdDaysMatrix();
    setupDayOfMonthMatrix();
    // The default work week occupies row 0.
    if (index >= 0)
        selectRows({ int(index) + 1 });
}

void PLEditCalendarAdvancedViewController::onButtonRemoveExceptionClicked()
{
    const std::shared_ptr<PLCalendar> calendar = curCalendar();
    QList<int> rows = selectedRows();
    if (!calendar || rows.isEmpty())
        return;
    // Goes from the bottom row up: a selection of 0, 2 and 4 removes 4, then 2, and beeps for 0.
    // The rows are looked up in m_workWeeks or m_exceptions, which this loop leaves as they are
    // until the rebuild at the end, so row numbers stay valid during the removal.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    if (m_shownList == WorkWeekList) {
        for (const int row : rows) {
            if (row == 0) {
                // The default work week is the calendar's weekday patterns: it cannot go.
                QApplication::beep();
                continue;
            }
            calendar->removeWorkWeek(m_workWeeks.value(row).workWeek);
        }
    } else {
        for (const int row : rows)
            calendar->removeException(m_exceptions.value(row).exception);
    }
    // Done once after all removals. The selection is cleared before the lists are rebuilt, as its
    // rows may no longer exist.
    calendar->updateSummaries();
    deselectAll();
    setupDayOfMonthMatrix();
    updateProps();
    rebuildExeptions();
    rebuildWorkWeeks();
}
