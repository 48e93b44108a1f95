#include "controls/ui/PLPopover.h"

#include "controls/PLPopoverGeometry.h"
#include "controls/ui/PLViewAnimation.h"
#include "document/ui/PLDocumentController.h"

#include <QAnimationGroup>
#include <QApplication>
#include <QChildEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace Geo = PLPopoverGeometry;

// ---- background view ----

PLPopoverBackgroundView::PLPopoverBackgroundView(
    const QSizeF& contentSize, int popoverEdge, const QRectF& screenOriginRect, QWidget* parent)
    : QWidget(parent)
    , m_popoverEdge(popoverEdge)
    , m_screenOriginRect(screenOriginRect)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    const QSizeF size = Geo::backgroundSize(contentSize, popoverEdge);
    resize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    setPopoverAppearance(0);
}

void PLPopoverBackgroundView::setScreenOriginRect(const QRectF& rect)
{
    m_screenOriginRect = rect;
    update();
}

void PLPopoverBackgroundView::setScreenOrigin(const QPointF& origin)
{
    m_screenOrigin = origin;
    update();
}

void PLPopoverBackgroundView::setFillColor(const QColor& color)
{
    m_fillColor = color;
    update();
}

void PLPopoverBackgroundView::setPopoverAppearance(int appearance)
{
    m_popoverAppearance = appearance;
    if (appearance == 0)
        setFillColor(QApplication::palette().color(QPalette::Window));
    else if (appearance == 1)
        setFillColor(QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.95f));
}

QRectF PLPopoverBackgroundView::contentFrameYUp() const
{
    const QList<QWidget*> children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (children.isEmpty())
        return QRectF(0, 0, width(), height());
    const QWidget* content = children.first();
    // The content's frame, integral, turned into the view's y-up coordinates.
    const QRect frame = content->geometry();
    return QRectF(frame.x(), height() - frame.y() - frame.height(), frame.width(), frame.height());
}

QPointF PLPopoverBackgroundView::tipYUp() const
{
    return { m_screenOriginRect.x() - m_screenOrigin.x() + m_screenOriginRect.width() / 2,
        m_screenOriginRect.y() - m_screenOrigin.y() + m_screenOriginRect.height() / 2 };
}

QPainterPath PLPopoverBackgroundView::bodyPath() const
{
    QTransform flip(1, 0, 0, -1, 0, height());
    return flip.map(Geo::bodyPath(m_popoverEdge, contentFrameYUp(), tipYUp()));
}

void PLPopoverBackgroundView::paintBody(QPainter& painter, const QSizeF& size, int popoverEdge,
    const QRectF& contentFrameYUp, const QPointF& tipYUp, const QColor& fill)
{
    const QTransform flip(1, 0, 0, -1, 0, size.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(flip.map(Geo::bodyPath(popoverEdge, contentFrameYUp, tipYUp)));
    painter.restore();
}

void PLPopoverBackgroundView::layoutContent()
{
    const QList<QWidget*> children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (children.isEmpty())
        return;
    QWidget* content = children.first();
    const QRectF frame = Geo::contentFrame(content->size(), m_popoverEdge);
    content->move(int(frame.x()), int(height() - frame.y() - frame.height()));
}

void PLPopoverBackgroundView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBody(painter, size(), m_popoverEdge, contentFrameYUp(), tipYUp(), m_fillColor);
}

void PLPopoverBackgroundView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void PLPopoverBackgroundView::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->type() == QEvent::ChildPolished || event->type() == QEvent::ChildAdded)
        layoutContent();
}

// ---- popover window ----

/// The popover's own window: the keys that no control in it took end here. Escape is the popover's cancel
/// operation and Return presses its default button, as in a dialog.
class PLPopoverWindow : public QWidget
{
public:
    PLPopoverWindow(PLPopover* popover, Qt::WindowFlags flags)
        : QWidget(nullptr, flags)
        , m_popover(popover)
    { }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (m_popover && plain && event->key() == Qt::Key_Escape) {
            m_popover->cancelOperation();
            return;
        }
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (m_popover && plain && enter && m_popover->pressDefaultButton())
            return;
        QWidget::keyPressEvent(event);
    }

private:
    QPointer<PLPopover> m_popover;
};

namespace {

/// A control the keyboard can reach (a field, a stepper, a button): it takes focus by Tab and is enabled.
bool isKeyboardControl(const QWidget* widget, const QWidget* content)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled()
        && (widget == content || widget->isVisibleTo(content));
}

} // namespace

// ---- popover ----

PLPopover::PLPopover(QWidget* contentView, QObject* parent)
    : QObject(parent)
    , m_contentView(contentView)
{ }

PLPopover::~PLPopover()
{
    removeEventMonitor();
    destroyWindow();
    delete m_contentView;
}

QRectF PLPopover::flipped(const QRectF& rect, const QScreen* screen)
{
    const QRect all = screen ? screen->virtualGeometry() : QRect();
    const double axis = 2.0 * all.y() + all.height();
    return { rect.x(), axis - rect.y() - rect.height(), rect.width(), rect.height() };
}

bool PLPopover::isShown() const
{
    return m_window && m_window->isVisible();
}

void PLPopover::showRelativeToRect(const QRectF& rect, QWidget* view, int preferredEdge)
{
    // A view that is in no shown window has nothing to point at.
    if (!view || !view->isVisible())
        return;
    const QRectF positioningRect = rect.isNull() ? QRectF(view->rect()) : rect;
    QScreen* screen = view->screen();
    m_screenVisibleRect = screen ? flipped(screen->availableGeometry(), screen) : QRectF();
    if (m_contentView) {
        // A content never given a size has the size its layout asks for, not the default size of a widget
        // never shown (640 x 480), which would make the window far bigger than what it shows.
        if (!m_contentView->testAttribute(Qt::WA_Resized))
            m_contentView->adjustSize();
        m_originalViewSize = m_contentView->size();
    }
    const QRectF global(view->mapToGlobal(positioningRect.topLeft()), positioningRect.size());
    const QRectF screenRect = flipped(global, screen);
    const QSizeF size = m_contentSize.isEmpty() && m_contentView ? QSizeF(m_contentView->size()) : m_contentSize;
    const Geo::Placement placement = Geo::place(m_screenVisibleRect, screenRect, size, preferredEdge);
    const QRect windowRect = flipped(placement.frame, screen).toAlignedRect();

    // The popover follows the view it points at, and goes when that view goes.
    if (m_positioningView != view) {
        disconnect(m_positioningViewGone);
        m_positioningView = view;
        m_positioningViewGone = connect(view, &QObject::destroyed, this, [this] { closeForGoneView(); });
    }

    if (isShown()) {
        if (m_closing) {
            // A showing during the fade-out keeps the popover: the pending close is dropped.
            stopFade();
            m_closing = false;
            m_window->setWindowOpacity(1.0);
            if (m_behavior != ApplicationDefined)
                installEventMonitors(m_parentWindow);
        }
        m_backgroundView->setScreenOriginRect(screenRect);
        m_backgroundView->setScreenOrigin(placement.frame.topLeft());
        m_window->setGeometry(windowRect);
        m_backgroundView->resize(windowRect.size());
        m_window->update();
        return;
    }

    if (m_delegate)
        m_delegate->popoverWillShow(this);
    QWidget* parentWindow = view->window();
    m_parentWindow = parentWindow;
    if (m_behavior != ApplicationDefined) {
        removeEventMonitor();
        installEventMonitors(parentWindow);
    }

    // Under a window manager a window refusing the focus never gets typed keys, not even after a click: a
    // popover with controls for the keyboard takes the focus, one that only informs leaves it where it is.
    const bool takesKeyboard = takesKeyboardFocus();
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    if (!takesKeyboard)
        flags |= Qt::WindowDoesNotAcceptFocus;
    // A window of its own (not a child of the parent window, which would destroy the content view with it)
    // that stays above the parent window.
    auto* window = new PLPopoverWindow(this, flags);
    window->setAttribute(Qt::WA_ShowWithoutActivating, !takesKeyboard);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->winId();
    if (window->windowHandle() && parentWindow->windowHandle())
        window->windowHandle()->setTransientParent(parentWindow->windowHandle());
    if (m_parentWindowGone)
        disconnect(m_parentWindowGone);
    m_parentWindowGone = connect(parentWindow, &QObject::destroyed, this, [this] { closeForGoneView(); });
    window->setObjectName(QStringLiteral("PLPopoverWindow"));
    auto* background = new PLPopoverBackgroundView(size, placement.edge, screenRect, window);
    background->setScreenOrigin(placement.frame.topLeft());
    background->setPopoverAppearance(m_popoverAppearance);
    if (m_contentView) {
        m_contentView->setParent(background);
        m_contentView->show();
    }
    background->resize(windowRect.size());
    background->layoutContent();
    window->setGeometry(windowRect);
    // Without a compositor the translucent corners would be black: the window is shaped by the body.
    window->setMask(QRegion(background->bodyPath().toFillPolygon().toPolygon()));
    m_window = window;
    m_backgroundView = background;
    window->setWindowOpacity(m_animates ? 0.0 : 1.0);
    window->show();
    window->raise();
    if (takesKeyboard)
        takeKeyboard(window);

    if (m_animates) {
        auto* fade = new QPropertyAnimation(window, "windowOpacity", window);
        m_fade = fade;
        PLViewAnimation::animate(
            [&](PLAnimationContext& context) {
                fade->setDuration(int(m_fadeDuration * 1000));
                fade->setEndValue(1.0);
                context.add(fade);
            },
            [self = QPointer<PLPopover>(this)] {
                if (self && self->m_delegate && !self->m_closing)
                    self->m_delegate->popoverDidShow(self);
            });
    } else if (m_delegate) {
        m_delegate->popoverDidShow(this);
    }
}

bool PLPopover::takesKeyboardFocus() const
{
    if (m_canBecomeKey)
        return true;
    if (!m_contentView)
        return false;
    if (isKeyboardControl(m_contentView, m_contentView))
        return true;
    const QList<QWidget*> children = m_contentView->findChildren<QWidget*>();
    return std::any_of(children.cbegin(), children.cend(),
        [this](const QWidget* child) { return isKeyboardControl(child, m_contentView); });
}

void PLPopover::takeKeyboard(QWidget* window)
{
    // The content's own choice (a field it focused) wins; otherwise the first control, as Tab would reach it.
    QWidget* first = m_contentView ? m_contentView->focusWidget() : nullptr;
    if (!first || !isKeyboardControl(first, m_contentView)) {
        first = nullptr;
        for (QWidget* next = m_contentView ? m_contentView->nextInFocusChain() : nullptr;
             next && next != m_contentView && m_contentView->isAncestorOf(next); next = next->nextInFocusChain()) {
            if (isKeyboardControl(next, m_contentView)) {
                first = next;
                break;
            }
        }
    }
    if (first) {
        first->setFocus(Qt::TabFocusReason);
        // The focus arrives with the window's activation, for a reason that selects nothing: what the user
        // types first replaces the field's text, as when tabbing into it.
        if (auto* line = qobject_cast<QLineEdit*>(first))
            line->selectAll();
    }
    window->activateWindow();
}

bool PLPopover::pressDefaultButton()
{
    if (!m_contentView || !isShown())
        return false;
    const QList<QPushButton*> buttons = m_contentView->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->isDefault() && button->isEnabled() && button->isVisibleTo(m_contentView)) {
            button->click();
            return true;
        }
    }
    return false;
}

void PLPopover::close()
{
    if (!isShown() || m_closing)
        return;
    if (m_delegate && !m_delegate->popoverShouldClose(this))
        return;
    removeEventMonitor();
    if (m_delegate)
        m_delegate->popoverWillClose(this);
    m_closing = true;
    if (m_animates) {
        stopFade();
        auto* fade = new QPropertyAnimation(m_window, "windowOpacity", m_window);
        m_fade = fade;
        PLViewAnimation::animate(
            [&](PLAnimationContext& context) {
                fade->setDuration(int(m_fadeDuration * 1000));
                fade->setEndValue(0.0);
                context.add(fade);
            },
            [self = QPointer<PLPopover>(this)] {
                if (self && self->m_closing)
                    self->finishClosing();
            });
    } else {
        finishClosing();
    }
}

void PLPopover::stopFade()
{
    if (!m_fade)
        return;
    // The fade runs in a group: a group still running would start its stopped fade again on its next step,
    // and that fade, animating the same opacity, would stop the one that replaced it (a close would never end).
    if (QAnimationGroup* group = m_fade->group())
        group->stop();
    else
        m_fade->stop();
}

void PLPopover::closeForGoneView()
{
    // The view or window the popover points at is gone: close at once, whatever the delegate would say.
    if (!m_window)
        return;
    removeEventMonitor();
    stopFade();
    if (m_delegate && !m_closing)
        m_delegate->popoverWillClose(this);
    finishClosing();
}

void PLPopover::finishClosing()
{
    destroyWindow();
    m_closing = false;
    if (m_delegate)
        m_delegate->popoverDidClose(this);
}

void PLPopover::destroyWindow()
{
    if (m_contentView && m_window && m_contentView->parent()) {
        m_contentView->hide();
        m_contentView->setParent(nullptr);
        m_contentView->resize(m_originalViewSize.toSize());
    }
    if (m_window) {
        QWidget* window = m_window;
        m_window = nullptr;
        m_backgroundView = nullptr;
        // The keyboard goes back to the window the popover belongs to, not to whatever the window manager
        // would choose; a popover closed by a click elsewhere leaves the focus where that click put it.
        const bool hadKeyboard = window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle();
        window->hide();
        delete window;
        if (hadKeyboard && m_parentWindow && m_parentWindow->isVisible())
            m_parentWindow->activateWindow();
    }
}

void PLPopover::installEventMonitors(QWidget* parentWindow)
{
    qApp->installEventFilter(this);
    m_monitorsInstalled = true;
    if (m_behavior == Transient) {
        m_monitorConnections.append(
            connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    appResignedActive();
            }));
    } else if (m_behavior == SemiTransient && parentWindow && parentWindow->windowHandle()) {
        m_monitorConnections.append(
            connect(parentWindow->windowHandle(), &QWindow::activeChanged, this, [this, parentWindow] {
                if (!parentWindow->windowHandle()->isActive())
                    parentWindowDidResignKey();
            }));
    }
}

void PLPopover::appResignedActive()
{
    if (m_behavior == Transient && m_monitorsInstalled)
        close();
}

void PLPopover::parentWindowDidResignKey()
{
    // Handing the keyboard to the popover itself is not the parent window going to the background.
    const QWindow* focus = QGuiApplication::focusWindow();
    if (focus && m_window && focus == m_window->windowHandle())
        return;
    if (m_behavior == SemiTransient && m_monitorsInstalled)
        m_parentWindowResignedKey = true;
}

void PLPopover::removeEventMonitor()
{
    if (m_monitorsInstalled && qApp)
        qApp->removeEventFilter(this);
    m_monitorsInstalled = false;
    for (const QMetaObject::Connection& connection : std::as_const(m_monitorConnections))
        disconnect(connection);
    m_monitorConnections.clear();
}

bool PLPopover::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress;
    const bool release = type == QEvent::MouseButtonRelease;
    if (m_monitorsInstalled && (press || release)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool wanted = m_behavior == Transient ? press : release;
        const bool button = mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton;
        // One press reaches the window and then each widget it propagates to: look at it once.
        const bool seen = mouse->timestamp() == m_lastMonitoredTimestamp && int(type) == m_lastMonitoredType
            && mouse->timestamp() != 0;
        if (wanted && button && !seen) {
            m_lastMonitoredTimestamp = mouse->timestamp();
            m_lastMonitoredType = int(type);
            checkTransientPress(mouse->globalPosition());
        }
    }
    return QObject::eventFilter(watched, event);
}

void PLPopover::checkTransientPress(const QPointF& globalPos)
{
    if (!m_window)
        return;
    const QPoint point = globalPos.toPoint();
    const bool outsidePopover = !m_window->frameGeometry().contains(point);
    if (m_behavior == Transient) {
        if (outsidePopover)
            close();
        return;
    }
    // A popover that holds the keyboard keeps it for its parent window: that window counts as the key one.
    const bool parentIsKey = m_parentWindow && (m_parentWindow->isActiveWindow() || m_window->isActiveWindow());
    const bool insideParent = m_parentWindow && m_parentWindow->frameGeometry().contains(point);
    const bool shouldClose = parentIsKey && insideParent && outsidePopover && !m_parentWindowResignedKey;
    if (parentIsKey)
        m_parentWindowResignedKey = false;
    if (shouldClose)
        close();
}

// ---- non-vibrant popover ----

PLNonVibrantPopover::PLNonVibrantPopover(QWidget* contentView, QObject* parent)
    : PLPopover(contentView, parent)
{ }

int PLNonVibrantPopover::appearanceForPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? 1 : 0;
}

void PLNonVibrantPopover::showRelativeToRect(const QRectF& rect, QWidget* view, int preferredEdge)
{
    if (view)
        setPopoverAppearance(appearanceForPalette(view->window()->palette()));
    PLPopover::showRelativeToRect(rect, view, preferredEdge);
    if (!m_appearanceObserver.isActive()) {
        m_appearanceObserver = PLNotificationCenter::defaultCenter().observe(
            PLAppearanceDidChange, nullptr, [this](const PLNotification&) { appearanceDidChange(); });
    }
}

void PLNonVibrantPopover::cancelOperation()
{
    if (!isShown())
        return;
    if (delegate())
        delegate()->popoverWillCancel(this);
    performClose();
}

void PLNonVibrantPopover::appearanceDidChange()
{
    setPopoverAppearance(appearanceForPalette(QApplication::palette()));
    if (backgroundView())
        backgroundView()->setPopoverAppearance(popoverAppearance());
}
