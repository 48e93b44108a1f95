/*
 * Connects one shared calendar window to whichever date cell is being edited. popUpForCell()
 * attaches, places and fills the window before showing it; keys then change the cell's date, and
 * the calendar is set from the cell again. Taking a day, closing, or a change of client all go
 * through finish(), which lets go of the cell and tells it.
 */
#include "controls/ui/PLCalendarWindow.h"

#include "controls/ui/PLMiniCalendar.h"
#include "foundation/PLLocaleDictionary.h"

namespace {

QPointer<PLCalendarWindow>& sharedCalendarWindow()
{
    // Becomes null when the window is destroyed, so the next sharedWindow() call makes a new one
    // instead of returning a dangling pointer.
    static QPointer<PLCalendarWindow> window;
    return window;
}

} // namespace

PLCalendarWindow* PLCalendarWindow::sharedWindow()
{
    QPointer<PLCalendarWindow>& window = sharedCalendarWindow();
    if (!window)
        window = new PLCalendarWindow;
    return window;
}

PLCalendarWindow::PLCalendarWindow()
{
    m_calendar = new PLMiniCalendar(this);
    // The keyboard stays with the cell's editor; keys reach the calendar through takesKey() and
    // takeKey().
    m_calendar->setFocusPolicy(Qt::NoFocus);
    m_calendar->sizeToFit();
    m_calendar->setDelegate(this);
    const auto dictionary = sharedLocaleDictionary();
    m_calendar->setWeekStartDay(dictionary->weekStartDay());
    m_calendar->setFirstWeekStarts(dictionary->firstWeekStart());
    setFixedSize(m_calendar->size());
}

void PLCalendarWindow::popUpForCell(PLCalendarPopUpClient* cell)
{
    if (!cell)
        return;
    // The previous cell must hear that its calendar closed before another takes its place.
    if (m_cell && m_cell != cell)
        finish();
    m_cell = cell;
    attachToControl(qobject_cast<QWidget*>(cell->controlViewObject()));
    // Read again at each opening, since the shared window outlives changes to these settings.
    const auto dictionary = sharedLocaleDictionary();
    m_calendar->setWeekStartDay(dictionary->weekStartDay());
    m_calendar->setFirstWeekStarts(dictionary->firstWeekStart());
    positionWithCell(cell);
    selectDate(cell->currentDate());
    showPopUpWindow();
}

void PLCalendarWindow::cellWillBeDestroyed(PLCalendarPopUpClient* cell)
{
    if (m_cell != cell)
        return;
    // Cleared before finish(), which then closes the window without calling into the cell that is
    // going away.
    m_cell = nullptr;
    finish();
}

void PLCalendarWindow::positionWithCell(PLCalendarPopUpClient* cell)
{
    const QSize size = this->size();
    if (size.isEmpty())
        return;
    const QRectF line = cell->textLineOnScreen();
    // Passes the line's left edge, bottom and top: a line at y 100 with height 17 gives 117 and
    // 100.
    placeAt({ line.x(), line.y() + line.height(), line.y() }, QSizeF(size));
}

void PLCalendarWindow::selectDate(PLDateTime date)
{
    m_curDate = date;
    if (isNoDate(m_curDate) && m_cell)
        m_curDate = m_cell->defaultDate();
    m_calendar->setSelectedDay(isNoDate(m_curDate) ? PLNoDate : m_curDate);
}

void PLCalendarWindow::moveUpSelection()
{
    if (!m_cell)
        return;
    // The cell does the stepping and the calendar reads the result back, so both show the same
    // date.
    m_cell->incDatePart();
    selectDate(m_cell->currentDate());
}

void PLCalendarWindow::moveDownSelection()
{
    if (!m_cell)
        return;
    m_cell->decDatePart();
    selectDate(m_cell->currentDate());
}

void PLCalendarWindow::nextDatePart()
{
    if (m_cell)
        m_cell->selectNextDatePart();
}

void PLCalendarWindow::prevDatePart()
{
    if (m_cell)
        m_cell->selectPriorDatePart();
}

void PLCalendarWindow::onDateSelected()
{
    if (!m_cell)
        return;
    // The day must be handed over before finish(), which clears m_cell.
    m_cell->takeCalendarDay(m_calendar->selectedDay());
    finish();
}

void PLCalendarWindow::finish()
{
    if (!beginClosing())
        return;
    // m_cell is cleared before the callbacks, so isOpen() is already false when the cell hears of
    // the closing.
    PLCalendarPopUpClient* cell = m_cell;
    m_cell = nullptr;
    if (cell) {
        // The editor keeps the keyboard throughout; it only needs restarting if the edit went away.
        cell->showEditor();
        cell->calendarPopUpDidClose();
    }
    endClosing();
}

bool PLCalendarWindow::takesKey(int key) const
{
    // Keep this list in step with takeKey(): a key accepted here without a case there falls to its
    // default and takes the selected day, as Return, Enter and Tab do.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

void PLCalendarWindow::takeKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        finish();
        break;
    case Qt::Key_Up:
        moveUpSelection();
        break;
    case Qt::Key_Down:
        moveDownSelection();
        break;
    case Qt::Key_Left:
        prevDatePart();
        break;
    case Qt::Key_Right:
        nextDatePart();
        break;
    default:
        validateSelection();
        break;
    }
}
