/*
 * Draws short messages as white wrapped text and presents them in two shared popovers, one for
 * errors and one for tooltips. Setting a text resizes the content view, and this happens before
 * the popover is shown. An error appears at once and a single timer closes it. A tooltip request
 * is stored first, then passes through a show timer and a hide timer, so the stored rectangle and
 * view carry it across the delay.
 */
#include "controls/ui/PLErrorPopover.h"

#include "controls/ui/PLApplicationLifetime.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
// Margin on each side of the text. Measuring and painting both use it and must agree, or the text
// would wrap differently from the size computed for it.
constexpr double kMessageInset = 5.0;
constexpr int kErrorCloseMs = 5000;
constexpr int kTooltipShowMs = 1000;
constexpr int kTooltipHideMs = 10000;
} // namespace

PLMessageDisplayView::PLMessageDisplayView(double widthLimit, QWidget* parent)
    : QWidget(parent)
    , m_widthLimit(widthLimit)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    tile();
}

void PLMessageDisplayView::setText(const QString& text)
{
    m_text = text;
    tile();
}

// A text measuring 100 by 16 gives 110 by 26; an empty one falls back to the minimums and gives 70
// by 23.
QSize PLMessageDisplayView::sizeForText(const QString& text, const QFont& font, double widthLimit)
{
    QSizeF measured;
    if (!text.isEmpty()) {
        const QFontMetricsF metrics(font);
        measured = metrics.size(0, text);
        if (measured.width() > widthLimit)
            measured = metrics.boundingRect(QRectF(0, 0, widthLimit, 1000), Qt::TextWordWrap, text).size();
    }
    return { int(std::ceil(std::max(60.0, measured.width()) + 2 * kMessageInset)),
        int(std::ceil(std::max(13.0, measured.height()) + 2 * kMessageInset)) };
}

void PLMessageDisplayView::tile()
{
    resize(sizeForText(m_text, font(), m_widthLimit));
    // A new text can need the same size as the old one, and the resize alone would then repaint
    // nothing.
    update();
}

void PLMessageDisplayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(QRectF(rect()).adjusted(kMessageInset, kMessageInset, -kMessageInset, -kMessageInset),
        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_text);
}

// ---- error popover ----

PLErrorPopover::PLErrorPopover()
    : PLPopover(new PLErrorDisplayView)
    , m_errorView(static_cast<PLErrorDisplayView*>(contentView()))
{
    setPopoverAppearance(1);
    setBehavior(ApplicationDefined);
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(kErrorCloseMs);
    m_closeTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_closeTimer, &QTimer::timeout, this, [this] { closePopover(); });
}

PLErrorPopover* PLErrorPopover::sharedPopover()
{
    // Kept for the life of the application; deleted as it ends, before its windows go.
    static QPointer<PLErrorPopover> shared;
    // The guarded pointer turns null when the popover is deleted, so a dangling pointer is never
    // returned.
    if (!shared) {
        shared = new PLErrorPopover;
        keepUntilApplicationEnds(shared);
    }
    return shared;
}

void PLErrorPopover::showRelativeToRect(const QRectF& rect, QWidget* view, const QString& message)
{
    PLErrorPopover* popover = sharedPopover();
    // Stopping first keeps the previous message's timeout from closing this one: with messages at
    // 0 s and 4 s, the popover closes at about 9 s, not at 5 s.
    popover->m_closeTimer.stop();
    popover->m_errorView->setErrorString(message);
    popover->PLPopover::showRelativeToRect(rect, view, 1);
    // The timer runs in the event loop of a window-modal dialog too, so the message also closes then.
    popover->m_closeTimer.start();
}

void PLErrorPopover::closePopover()
{
    m_closeTimer.stop();
    close();
}

// ---- tooltip popover ----

PLTooltipPopover::PLTooltipPopover()
    : PLPopover(new PLTooltipView)
    , m_tooltipView(static_cast<PLTooltipView*>(contentView()))
{
    setPopoverAppearance(1);
    setBehavior(ApplicationDefined);
    m_displayTimer.setSingleShot(true);
    m_displayTimer.setInterval(kTooltipShowMs);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kTooltipHideMs);
    QObject::connect(&m_displayTimer, &QTimer::timeout, this, [this] { onDisplayTooltip(); });
    QObject::connect(&m_hideTimer, &QTimer::timeout, this, [this] { onHideTooltip(); });
}

PLTooltipPopover* PLTooltipPopover::sharedPopover()
{
    static QPointer<PLTooltipPopover> shared;
    if (!shared) {
        shared = new PLTooltipPopover;
        keepUntilApplicationEnds(shared);
    }
    return shared;
}

void PLTooltipPopover::setCurrentTooltipString(
    const QString& text, const QPointF& mousePos, const QRectF& rect, QWidget* view)
{
    // Stopping both timers also cancels a tooltip still waiting out its delay, which would
    // otherwise appear after being cleared.
    if (text.isEmpty()) {
        m_hideTimer.stop();
        m_displayTimer.stop();
        if (isShown())
            close();
        m_startPoint = m_lastPoint = QPointF();
        m_currentDisplayRect = QRectF();
        m_currentDisplayView = nullptr;
        return;
    }
    m_tooltipView->setTooltipString(text);
    m_startPoint = m_lastPoint = mousePos;
    m_currentDisplayRect = rect;
    m_currentDisplayView = view;
    // A visible tooltip moves at once and gets a fresh 10 seconds. A hidden one restarts its
    // delay, so calls that keep coming less than a second apart keep postponing it.
    if (isShown()) {
        m_hideTimer.stop();
        PLPopover::showRelativeToRect(m_currentDisplayRect, m_currentDisplayView, 1);
        m_hideTimer.start();
    } else {
        m_displayTimer.start();
    }
}

void PLTooltipPopover::onDisplayTooltip()
{
    m_displayTimer.stop();
    m_hideTimer.stop();
    PLPopover::showRelativeToRect(m_currentDisplayRect, m_currentDisplayView, 1);
    // The hiding time counts from the moment of showing, not from the request.
    m_hideTimer.start();
}

void PLTooltipPopover::onHideTooltip()
{
    m_hideTimer.stop();
    if (isShown())
        close();
}
