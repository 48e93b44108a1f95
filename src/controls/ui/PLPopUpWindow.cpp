/*
 * Runs a drop-down beside an edited cell by filtering the whole application's events and asking
 * the subclass's hooks what each one means. attachToControl comes before placeAt and
 * showPopUpWindow, which read the view and window it stores. Closing is in two steps, beginClosing
 * and endClosing, with the subclass releasing its cell in between.
 */
#include "controls/ui/PLPopUpWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

PLPopUpWindow::PLPopUpWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

PLPopUpWindow::~PLPopUpWindow()
{
    if (m_filterInstalled)
        qApp->removeEventFilter(this);
}

void PLPopUpWindow::attachToControl(QWidget* control)
{
    m_controlWidget = control;
    m_controlWindow = control ? control->window() : nullptr;
}

void PLPopUpWindow::showPopUpWindow()
{
    // The flag pairs one installation with one removal, so showing again while open does not
    // install the filter anew.
    if (!m_filterInstalled) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
    // Above the window of its control: a window manager keeps a window over the one it is transient for.
    winId();
    // The winId call has created the native window; before a first show windowHandle() would
    // otherwise be null and no transient parent could be set.
    if (windowHandle() && m_controlWindow && m_controlWindow->windowHandle())
        windowHandle()->setTransientParent(m_controlWindow->windowHandle());
    show();
    raise();
}

void PLPopUpWindow::placeAt(const PLPopUpPlacement::Anchor& anchor, const QSizeF& size)
{
    QScreen* screen = m_controlWidget ? m_controlWidget->screen() : QGuiApplication::primaryScreen();
    const QRectF screenRect = screen ? QRectF(screen->geometry()) : QRectF();
    // Only the screen's top and bottom are passed on, so its left and right edges do not affect
    // the position.
    move(PLPopUpPlacement::origin(anchor, size, screenRect.top(), screenRect.bottom()).toPoint());
}

bool PLPopUpWindow::beginClosing()
{
    // m_closing stays set until endClosing, so a close requested again while the subclass releases
    // its cell returns false.
    if (m_closing || (!servesCell() && !isVisible()))
        return false;
    m_closing = true;
    if (m_filterInstalled) {
        qApp->removeEventFilter(this);
        m_filterInstalled = false;
    }
    hide();
    m_passMouseUntilRelease = false;
    m_controlWidget = nullptr;
    m_controlWindow = nullptr;
    return true;
}

bool PLPopUpWindow::filterMouse(QWidget* target, QEvent* event)
{
    if (target->window() == this)
        return false;
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press) {
        const QPointF point = static_cast<const QSinglePointEvent*>(event)->globalPosition();
        // Both tests are needed: another window may cover the same screen point without the press
        // being meant for the cell.
        if (m_controlWindow && target->window() == m_controlWindow && isPressForCell(point)) {
            // A press in the cell's own text goes to the editor, and so does the rest of the click.
            m_passMouseUntilRelease = true;
            return false;
        }
        const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
        if (button == Qt::LeftButton || button == Qt::RightButton)
            pressedOutside();
        // The press is swallowed even if pressedOutside closes the pop-up, so it does not also act
        // on what lies beneath.
        return true;
    }
    if (m_passMouseUntilRelease) {
        if (event->type() == QEvent::MouseButtonRelease)
            m_passMouseUntilRelease = false;
        return false;
    }
    return true;
}

bool PLPopUpWindow::filterKey(QEvent* event)
{
    const int key = static_cast<const QKeyEvent*>(event)->key();
    if (!takesKey(key))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep the key from triggering a shortcut: it comes back as a key press for the pop-up.
        event->accept();
        return true;
    }
    takeKey(key);
    // This is asked after takeKey, so a subclass must still be able to answer if taking the key
    // closed the pop-up.
    return !passesTakenKeyOn(key);
}

bool PLPopUpWindow::eventFilter(QObject* watched, QEvent* event)
{
    // An application filter also sees events sent to native window objects; looking at widgets
    // only keeps one press from being handled at both levels.
    if (!servesCell() || !watched->isWidgetType())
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
        // These events are watched but never swallowed. After beginClosing the stored window is
        // null, so none matches.
        if (widget == m_controlWindow)
            controlWindowChanged();
        return false;
    default:
        return false;
    }
}
