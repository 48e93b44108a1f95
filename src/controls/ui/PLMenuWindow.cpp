/*
 * Passes keys, pointer moves and the hiding of a frameless pop-up on to its controller. Keys come
 * in two ways, through eventFilter for a watched object and through keyPressEvent for the window
 * itself, and both end in the controller's keyDown.
 */
#include "controls/ui/PLMenuWindow.h"

#include "controls/ui/PLMenu.h"
#include "controls/ui/PLMenuWindowBackgroundView.h"

#include <QKeyEvent>
#include <QMouseEvent>

PLMenuWindow::PLMenuWindow(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_frameView(new PLMenuWindowBackgroundView(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The frame view covers the window, so it needs tracking too, or moves without a button would
    // stop at it.
    m_frameView->setMouseTracking(true);
    resize(100, 20);
}

bool PLMenuWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_controller != nullptr) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // True keeps the key from the watched object, false lets it through; keys not listed
            // here skip the controller.
            return m_controller->keyDown(key);
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PLMenuWindow::keyPressEvent(QKeyEvent* event)
{
    if (m_controller != nullptr && m_controller->keyDown(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PLMenuWindow::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (m_controller != nullptr)
        m_controller->mouseMoved(event->position().toPoint());
}

void PLMenuWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_controller != nullptr)
        m_controller->windowDidHide();
}

void PLMenuWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_frameView->setGeometry(rect());
}
