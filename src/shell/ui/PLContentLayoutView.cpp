/*
 * Fills its whole area with one content view at a time and lays a centred progress indicator over
 * it while loading. A swap tells the old view it will hide before the new one is sized, told and
 * shown; progress merely hides and shows the current view without those notices. Zoom gestures
 * come in through an application-wide event filter, which turns pinches and Ctrl with the wheel
 * into one magnification value for the `magnify` callback, subject to `acceptsMagnify`.
 */
#include "shell/ui/PLContentLayoutView.h"

#include "controls/ui/PLSpinningProgressIndicator.h"
#include "shell/ui/PLContentView.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QNativeGestureEvent>
#include <QWheelEvent>

namespace {

Q_LOGGING_CATEGORY(lcContentLayout, "plenko.shell.contentlayout")

// One notch of the wheel (120 eighths of a degree) with Ctrl held zooms as a pinch of this magnification.
constexpr double kWheelNotchMagnification = 0.1;

} // namespace

PLContentLayoutView::PLContentLayoutView(QWidget* parent)
    : QWidget(parent)
{
    m_progressIndicator = new PLSpinningProgressIndicator(this);
    m_progressIndicator->setFixedSize(32, 32);
    m_progressIndicator->setDisplayedWhenStopped(false);
    m_progressIndicator->hide();
    // The gestures land on the deepest widget under the pointer (a clip view, a header): they are
    // watched for the whole application and taken when they happen over this area.
    qApp->installEventFilter(this);
}

// The view is destroyed here, not left to the QWidget destructor, so that it still hears
// `viewWillHide`.
PLContentLayoutView::~PLContentLayoutView()
{
    qApp->removeEventFilter(this);
    destroyContentView();
}

void PLContentLayoutView::setContentView(PLContentView* view)
{
    if (m_contentView == view)
        return;
    if (PLContentView* old = m_contentView) {
        old->viewWillHide();
        old->hide();
        m_contentView = nullptr;
        // Deferred deletion lets any call still running inside the old view return first; without
        // a parent it no longer counts as part of this area.
        old->deleteLater();
        old->setParent(nullptr);
    }
    m_contentView = view;
    if (!view)
        return;
    view->setParent(this);
    // Sized before `show()`, because the view's show event places its splitter from its width.
    view->setGeometry(rect());
    view->viewWillShow();
    view->show();
    view->viewDidShow();
}

void PLContentLayoutView::destroyContentView()
{
    if (PLContentView* old = m_contentView) {
        m_contentView = nullptr;
        old->viewWillHide();
        delete old;
    }
}

void PLContentLayoutView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_contentView)
        m_contentView->setGeometry(rect());
    m_progressIndicator->move(
        (width() - m_progressIndicator->width()) / 2, (height() - m_progressIndicator->height()) / 2);
}

void PLContentLayoutView::showProgress()
{
    if (m_contentView)
        m_contentView->hide();
    m_progressIndicator->show();
    // A content view set later is a younger sibling and would otherwise be stacked above the
    // indicator.
    m_progressIndicator->raise();
    m_progressIndicator->startAnimation();
}

void PLContentLayoutView::hideProgress()
{
    m_progressIndicator->stopAnimation();
    m_progressIndicator->hide();
    if (m_contentView)
        m_contentView->show();
}

void PLContentLayoutView::abortEditing()
{
    if (m_contentView)
        m_contentView->abortEditing();
}

QImage PLContentLayoutView::imageRepresentationOfVisibleArea()
{
    if (width() <= 0 || height() <= 0) {
        qCWarning(lcContentLayout) << "Plenko - Error, could not generate preview-image!";
        return {};
    }
    // Sized in device pixels: 800 x 600 at ratio 2 gives 1600 x 1200, and the ratio set on the
    // image keeps `render` in widget coordinates.
    QImage image(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatioF());
    image.fill(palette().color(QPalette::Window));
    render(&image);
    return image;
}

bool PLContentLayoutView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Wheel && type != QEvent::NativeGesture)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)) || !magnify)
        return false;
    double magnification = 0;
    if (type == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() != Qt::ZoomNativeGesture)
            return false;
        magnification = gesture->value();
    } else {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier) || wheel->angleDelta().y() == 0)
            return false;
        // An angle of 120 gives 0.1, -240 gives -0.2, and a fine step of 30 gives 0.025.
        magnification = wheel->angleDelta().y() / 120.0 * kWheelNotchMagnification;
    }
    // Taken here: accepted, so that the event does not travel on to the parents and zoom again.
    event->accept();
    // A refused gesture is still consumed, so the covered content does not scroll instead.
    if (!acceptsMagnify || acceptsMagnify())
        magnify(magnification);
    return true;
}
