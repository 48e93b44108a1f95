#include "controls/ui/PLCalendarWindow.h"

#include "controls/PLPopUpPlacement.h"
#include "controls/ui/PLMiniCalendar.h"
#include "foundation/PLLocaleDictionary.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

QPointer<PLCalendarWindow>& sharedCalendarWindow()
{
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
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_calendar = new PLMiniCalendar(this);
    m_calendar->setFocusPolicy(Qt::NoFocus);
    m_calendar->sizeToFit();
    m_calendar->setDelegate(this);
    const auto dictionary = sharedLocaleDictionary();
    m_calendar->setWeekStartDay(dictionary->weekStartDay());
    m_calendar->setFirstWeekStarts(dictionary->firstWeekStart());
    setFixedSize(m_calendar->size());
}

PLCalendarWindow::~PLCalendarWindow()
{
    if (m_filterInstalled)
        qApp->removeEventFilter(this);
}

void PLCalendarWindow::popUpForCell(PLCalendarPopUpClient* cell)
{
    if (!cell)
        return;
    if (m_cell && m_cell != cell)
        finish();
    m_cell = cell;
    m_controlWidget = qobject_cast<QWidget*>(cell->controlViewObject());
    m_controlWindow = m_controlWidget ? m_controlWidget->window() : nullptr;
    const auto dictionary = sharedLocaleDictionary();
    m_calendar->setWeekStartDay(dictionary->weekStartDay());
    m_calendar->setFirstWeekStarts(dictionary->firstWeekStart());
    positionWithCell(cell);
    selectDate(cell->currentDate());
    if (!m_filterInstalled) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
    show();
    raise();
}

void PLCalendarWindow::cellWillBeDestroyed(PLCalendarPopUpClient* cell)
{
    if (m_cell != cell)
        return;
    m_cell = nullptr;
    finish();
}

void PLCalendarWindow::positionWithCell(PLCalendarPopUpClient* cell)
{
    const QSize size = this->size();
    if (size.isEmpty())
        return;
    const QRectF line = cell->textLineOnScreen();
    QScreen* screen = m_controlWidget ? m_controlWidget->screen() : QGuiApplication::primaryScreen();
    const QRectF screenRect = screen ? QRectF(screen->geometry()) : QRectF();
    const PLPopUpPlacement::Anchor anchor { line.x(), line.y() + line.height(), line.y() };
    move(PLPopUpPlacement::origin(anchor, QSizeF(size), screenRect.top(), screenRect.bottom()).toPoint());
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
    m_cell->takeCalendarDay(m_calendar->selectedDay());
    finish();
}

void PLCalendarWindow::finish()
{
    if (m_finishing || (!m_cell && !isVisible()))
        return;
    m_finishing = true;
    if (m_filterInstalled) {
        qApp->removeEventFilter(this);
        m_filterInstalled = false;
    }
    hide();
    PLCalendarPopUpClient* cell = m_cell;
    m_cell = nullptr;
    m_passMouseUntilRelease = false;
    m_controlWidget = nullptr;
    m_controlWindow = nullptr;
    if (cell) {
        // The editor keeps the keyboard throughout; it only needs restarting if the edit went away.
        cell->showEditor();
        cell->calendarPopUpDidClose();
    }
    m_finishing = false;
}

bool PLCalendarWindow::filterMouse(QWidget* target, QEvent* event)
{
    if (target->window() == this)
        return false;
    const auto* pointer = static_cast<const QSinglePointEvent*>(event);
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press) {
        const bool wanted = m_controlWindow && target->window() == m_controlWindow
            && m_cell->isWantedScreenPoint(pointer->globalPosition());
        if (wanted) {
            m_passMouseUntilRelease = true;
            return false;
        }
        const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
        if (button == Qt::LeftButton || button == Qt::RightButton)
            finish();
        return true;
    }
    if (m_passMouseUntilRelease) {
        if (event->type() == QEvent::MouseButtonRelease)
            m_passMouseUntilRelease = false;
        return false;
    }
    return true;
}

bool PLCalendarWindow::filterKey(QEvent* event)
{
    const int key = static_cast<const QKeyEvent*>(event)->key();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        break;
    default:
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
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
    return true;
}

bool PLCalendarWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_cell || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return filterMouse(widget, event);
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        return filterKey(event);
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Close:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        if (widget == m_controlWindow)
            finish();
        return false;
    default:
        return false;
    }
}
