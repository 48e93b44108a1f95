/*
 * Runs the application's one magnifier window from its creation through placement to hiding. Both
 * show functions hand the box to the view first, because the frame is computed from the size the
 * view reports for it. The placement functions are plain arithmetic in global coordinates and need
 * no window. Hiding and the visibility queries look at the existing window and never create one.
 */
#include "views/network/ui/PLBoxMagnifierWindow.h"

#include "views/network/ui/PLBoxMagnifierView.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

PLBoxMagnifierWindow::PLBoxMagnifierWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // Showing the window must not activate it, so the keyboard stays with the window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    resize(300, 70);
    auto* layout = new QVBoxLayout(this);
    // Without margins the view fills the window, so the 2 points added to the frame become the
    // space around the box.
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new PLBoxMagnifierView(this);
    layout->addWidget(m_view);
}

namespace {

/// The one window, made only once a diagram shows it; it goes with the application object.
PLBoxMagnifierWindow* magnifierWindow = nullptr;

void deleteMagnifierWindow()
{
    // The pointer is cleared before the deletion runs, so later queries find no window.
    delete std::exchange(magnifierWindow, nullptr);
}

} // namespace

PLBoxMagnifierWindow* PLBoxMagnifierWindow::sharedWindow()
{
    if (!magnifierWindow) {
        magnifierWindow = new PLBoxMagnifierWindow;
        // Qt runs the routine while the application object is being destroyed; a widget must not
        // outlive that object.
        qAddPostRoutine(deleteMagnifierWindow);
    }
    return magnifierWindow;
}

QRect PLBoxMagnifierWindow::keptOnScreen(QRect frame, const QRect& screen)
{
    // An empty rectangle stands for no known screen, and the frame is left where it is.
    if (screen.isEmpty())
        return frame;
    // The sum is used because QRect::right() lies one less than x plus width. With a screen 1000
    // wide, a frame 229 wide at 900 would end at 1129 and moves to 671.
    if (frame.x() + frame.width() > screen.x() + screen.width())
        frame.moveLeft(frame.x() - frame.width());
    if (frame.y() < screen.y())
        frame.moveTop(frame.y() + frame.height());
    return frame;
}

namespace {

QRect magnifierFrame(double x, double y, QSizeF boxSize)
{
    // Rounds outward, so fractions never crop the box: 225 by 75 at (105, 20) becomes 229 by 79 at
    // (103, 18).
    return QRectF(x, y, boxSize.width(), boxSize.height()).adjusted(-2, -2, 2, 2).toAlignedRect();
}

} // namespace

QRect PLBoxMagnifierWindow::frameForMouse(QPointF pointer, QSizeF boxSize, const QRect& screen)
{
    // With the pointer at (100, 200) and a box 75 high, the box starts at (105, 120) and ends at
    // 195, 5 above the pointer.
    return keptOnScreen(magnifierFrame(pointer.x() + 5, pointer.y() - 5 - boxSize.height(), boxSize), screen);
}

QRect PLBoxMagnifierWindow::frameForKeyboard(
    const QRectF& boxOnScreen, double offset, QSizeF boxSize, const QRect& screen)
{
    return keptOnScreen(
        magnifierFrame(boxOnScreen.right() - 20 - offset, boxOnScreen.top() - boxSize.height(), boxSize), screen);
}

namespace {

QRect availableScreenAt(QPoint point)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    // A point that lies on no screen falls back to the primary one; with no screen at all the
    // result is empty, which keptOnScreen takes as no limit.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void PLBoxMagnifierWindow::showWithFrame(const QRect& frame)
{
    // The geometry is set before showing so that the window does not first appear in its old
    // place.
    setGeometry(frame);
    if (!isVisible())
        show();
    raise();
    m_view->update();
}

void PLBoxMagnifierWindow::showPanelForMouseDownWithBox(const PLBox* box, QWidget* parentView, QPoint globalPointer)
{
    // Without a box or parent nothing changes: a panel already showing stays as it is.
    if (!box || !parentView)
        return;
    PLBoxMagnifierWindow* window = sharedWindow();
    window->m_view->setBox(box);
    window->m_forMouse = true;
    window->showWithFrame(frameForMouse(globalPointer, window->m_view->boxSize(), availableScreenAt(globalPointer)));
}

void PLBoxMagnifierWindow::showPanelForKeyDownWithBox(
    const PLBox* box, QWidget* parentView, const QRectF& boxOnView, double offset)
{
    if (!box || !parentView)
        return;
    PLBoxMagnifierWindow* window = sharedWindow();
    window->m_view->setBox(box);
    window->m_forMouse = false;
    // Only the corner is mapped to global coordinates; the size is carried over unchanged.
    const QPoint topLeft = parentView->mapToGlobal(boxOnView.topLeft().toPoint());
    const QRectF onScreen(topLeft, boxOnView.size());
    // The screen used as the limit is the one under the mouse pointer, also for the keyboard.
    window->showWithFrame(
        frameForKeyboard(onScreen, offset, window->m_view->boxSize(), availableScreenAt(QCursor::pos())));
}

void PLBoxMagnifierWindow::hidePanel()
{
    PLBoxMagnifierWindow* window = magnifierWindow;
    if (!window)
        return;
    // Dropping the box here keeps the hidden view from holding a pointer to a box the grid may
    // delete later.
    window->m_view->setBox(nullptr);
    window->m_forMouse = false;
    window->hide();
}

bool PLBoxMagnifierWindow::isPanelVisible()
{
    return magnifierWindow && magnifierWindow->isVisible();
}

bool PLBoxMagnifierWindow::isShownForMouse()
{
    return isPanelVisible() && magnifierWindow->m_forMouse;
}
