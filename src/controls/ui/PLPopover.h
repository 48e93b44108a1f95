#pragma once

#include "platform/PLNotificationCenter.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

class QPainter;
class QPropertyAnimation;
class QScreen;
class PLPopover;

/// What a popover tells its owner; every operation is optional.
class PLPopoverDelegate
{
public:
    virtual ~PLPopoverDelegate() = default;
    virtual void popoverWillShow(PLPopover*) { }
    virtual void popoverDidShow(PLPopover*) { }
    virtual bool popoverShouldClose(PLPopover*) { return true; }
    virtual void popoverWillClose(PLPopover*) { }
    virtual void popoverDidClose(PLPopover*) { }
    /// Escape was pressed in the popover: what was typed and not yet applied is to be dropped.
    virtual void popoverWillCancel(PLPopover*) { }
};

/// The rounded body with the arrow pointing at the positioning rectangle; the content view is its only
/// child. Its geometry is y-up (as the placement), converted to the widget's y-down coordinates when it
/// lays out and paints.
class PLPopoverBackgroundView : public QWidget
{
public:
    PLPopoverBackgroundView(
        const QSizeF& contentSize, int popoverEdge, const QRectF& screenOriginRect, QWidget* parent = nullptr);

    int popoverEdge() const { return m_popoverEdge; }
    /// The positioning rectangle in y-up screen coordinates; the arrow points at its middle.
    QRectF screenOriginRect() const { return m_screenOriginRect; }
    void setScreenOriginRect(const QRectF& rect);
    /// Where the view's bottom-left corner lies on the screen (y-up); the window sets it as it moves.
    void setScreenOrigin(const QPointF& origin);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color);
    int popoverAppearance() const { return m_popoverAppearance; }
    /// 0 the control colour, 1 dark (white 0.2 at alpha 0.95); other values leave the fill unchanged.
    void setPopoverAppearance(int appearance);

    /// The body path in widget (y-down) coordinates.
    QPainterPath bodyPath() const;
    /// Paints the body of a view of `size` into any painter (the renderer of the view).
    static void paintBody(QPainter& painter, const QSizeF& size, int popoverEdge, const QRectF& contentFrameYUp,
        const QPointF& tipYUp, const QColor& fill);

    /// Places the content view (the first child) for the current edge.
    void layoutContent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    QRectF contentFrameYUp() const;
    QPointF tipYUp() const;

    int m_popoverEdge;
    QRectF m_screenOriginRect;
    QPointF m_screenOrigin;
    QColor m_fillColor;
    int m_popoverAppearance = 0;
};

/// The program's own popover: a frameless tool window that follows its parent window and shows the content
/// view on a background with an arrow pointing at a rectangle of a view. It chooses its side (the preferred
/// one first), stays inside the screen's available area, fades in and out and can close itself on presses
/// outside it. Main thread only.
class PLPopover : public QObject
{
public:
    enum Behavior { ApplicationDefined = 0, Transient = 1, SemiTransient = 2 };

    /// Takes ownership of `contentView`.
    explicit PLPopover(QWidget* contentView, QObject* parent = nullptr);
    /// Closes a shown popover at once, without fading and without delegate messages.
    ~PLPopover() override;

    /// Shows the popover next to `rect` (in `view`'s coordinates; the null rectangle stands for the view's
    /// rectangle) at `preferredEdge` (0 left, 1 bottom, 2 right, 3 top of the rectangle on screen), or moves
    /// it when it is shown. A null view, or one in no shown window, is ignored.
    virtual void showRelativeToRect(const QRectF& rect, QWidget* view, int preferredEdge);
    /// Closes a shown popover; the delegate may refuse.
    void close();
    /// The close command; a popover that must not be closed by a key answers it with nothing.
    virtual void performClose() { close(); }
    /// Escape pressed in the popover's window (and not taken by a control in it): nothing by default.
    virtual void cancelOperation() { }
    bool isShown() const;

    QWidget* contentView() const { return m_contentView; }
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF& size) { m_contentSize = size; }
    bool animates() const { return m_animates; }
    void setAnimates(bool animates) { m_animates = animates; }
    int behavior() const { return m_behavior; }
    void setBehavior(int behavior) { m_behavior = behavior; }
    int popoverAppearance() const { return m_popoverAppearance; }
    void setPopoverAppearance(int appearance) { m_popoverAppearance = appearance; }
    double fadeDuration() const { return m_fadeDuration; }
    void setFadeDuration(double seconds) { m_fadeDuration = seconds; }
    bool canBecomeKey() const { return m_canBecomeKey; }
    void setCanBecomeKey(bool canBecomeKey) { m_canBecomeKey = canBecomeKey; }
    /// Whether the popover takes the keyboard when it opens and gives it back to its parent window when it
    /// closes: it may become key, or its content holds a field, stepper or button that the keyboard can use.
    /// A popover that only shows information leaves the keyboard where it is.
    bool takesKeyboardFocus() const;
    /// Return pressed in the popover's window: the content's enabled default button is clicked. False when
    /// there is none.
    bool pressDefaultButton();
    PLPopoverDelegate* delegate() const { return m_delegate; }
    void setDelegate(PLPopoverDelegate* delegate) { m_delegate = delegate; }
    QWidget* popoverWindow() const { return m_window; }
    PLPopoverBackgroundView* backgroundView() const { return m_backgroundView; }
    QWidget* positioningView() const { return m_positioningView; }
    QRectF screenVisibleRect() const { return m_screenVisibleRect; }
    QSizeF originalViewSize() const { return m_originalViewSize; }
    bool parentWindowResignedKey() const { return m_parentWindowResignedKey; }
    bool hasEventMonitors() const { return m_monitorsInstalled; }
    void removeEventMonitor();
    /// The application became inactive: a transient popover closes.
    void appResignedActive();
    /// The parent window stopped being active: a semi-transient popover lets the next release pass.
    void parentWindowDidResignKey();

    /// y-up screen coordinates of a y-down rectangle on `screen` (and back: the flip is its own inverse).
    static QRectF flipped(const QRectF& rect, const QScreen* screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void installEventMonitors(QWidget* parentWindow);
    void checkTransientPress(const QPointF& globalPos);
    void finishClosing();
    void closeForGoneView();
    void destroyWindow();
    /// Stops a running fade in or out, with the animation group it runs in.
    void stopFade();
    /// Makes the new window the key window, with the focus in the first control of the content (or the one
    /// the content chose).
    void takeKeyboard(QWidget* window);

    QWidget* m_contentView;
    QSizeF m_contentSize;
    bool m_animates = true;
    int m_behavior = ApplicationDefined;
    int m_popoverAppearance = 0;
    double m_fadeDuration = 0.3;
    bool m_canBecomeKey = false;
    PLPopoverDelegate* m_delegate = nullptr;
    QRectF m_screenVisibleRect;
    QSizeF m_originalViewSize;
    bool m_parentWindowResignedKey = false;
    bool m_monitorsInstalled = false;
    QPointer<QWidget> m_window;
    QPointer<PLPopoverBackgroundView> m_backgroundView;
    QPointer<QWidget> m_parentWindow;
    QPointer<QWidget> m_positioningView;
    QPointer<QPropertyAnimation> m_fade;
    bool m_closing = false;
    QList<QMetaObject::Connection> m_monitorConnections;
    QMetaObject::Connection m_positioningViewGone;
    QMetaObject::Connection m_parentWindowGone;
    ulong m_lastMonitoredTimestamp = 0;
    int m_lastMonitoredType = 0;
};

/// A popover that takes the light or dark look of its anchor window's theme and follows
/// `PLAppearanceDidChange`.
class PLNonVibrantPopover : public PLPopover
{
public:
    explicit PLNonVibrantPopover(QWidget* contentView, QObject* parent = nullptr);
    void showRelativeToRect(const QRectF& rect, QWidget* view, int preferredEdge) override;
    /// Escape closes it, as the close command does, after the delegate dropped what was typed.
    void cancelOperation() override;
    /// 1 (dark) when the palette's window colour is dark, else 0.
    static int appearanceForPalette(const QPalette& palette);

private:
    void appearanceDidChange();
    PLObserverToken m_appearanceObserver;
};
