#pragma once

#include "controls/ui/PLPopover.h"

#include <QPointF>
#include <QTimer>

/// A short white text on a dark bubble, sized to the text within a width limit. Never takes the focus.
class PLMessageDisplayView : public QWidget
{
public:
    PLMessageDisplayView(double widthLimit, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    double widthLimit() const { return m_widthLimit; }
    /// Sizes the view: ceil(max(60, w) + 10) by ceil(max(13, h) + 10), the text measured on one line or,
    /// when wider than the limit, wrapped within it.
    void tile();
    static QSize sizeForText(const QString& text, const QFont& font, double widthLimit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    double m_widthLimit;
};

class PLErrorDisplayView : public PLMessageDisplayView
{
public:
    explicit PLErrorDisplayView(QWidget* parent = nullptr)
        : PLMessageDisplayView(200, parent)
    { }
    QString errorString() const { return text(); }
    void setErrorString(const QString& text) { setText(text); }
};

class PLTooltipView : public PLMessageDisplayView
{
public:
    explicit PLTooltipView(QWidget* parent = nullptr)
        : PLMessageDisplayView(220, parent)
    { }
    QString tooltipString() const { return text(); }
    void setTooltipString(const QString& text) { setText(text); }
};

/// The one shared popover in which editors, sheets and inspectors report a refused value. It shows the
/// message below the rectangle and closes 5 seconds after the last message, or when a caller closes it.
/// It never beeps: the callers do.
class PLErrorPopover : public PLPopover
{
public:
    static PLErrorPopover* sharedPopover();
    /// Shows `message` below `rect` (in `view`'s coordinates) and restarts the 5-second close.
    static void showRelativeToRect(const QRectF& rect, QWidget* view, const QString& message);
    using PLPopover::showRelativeToRect;
    /// Stops the timer and closes the popover.
    void closePopover();

    PLErrorDisplayView* errorView() const { return m_errorView; }
    QTimer& closeTimer() { return m_closeTimer; }

private:
    PLErrorPopover();
    PLErrorDisplayView* m_errorView;
    QTimer m_closeTimer;
};

/// The one shared delayed tooltip: shown after 1 second of rest, hidden 10 seconds later.
class PLTooltipPopover : public PLPopover
{
public:
    static PLTooltipPopover* sharedPopover();
    /// Sets, moves or (with an empty text) clears the tooltip.
    void setCurrentTooltipString(const QString& text, const QPointF& mousePos, const QRectF& rect, QWidget* view);
    void onDisplayTooltip();
    void onHideTooltip();

    PLTooltipView* tooltipView() const { return m_tooltipView; }
    QTimer& displayTimer() { return m_displayTimer; }
    QTimer& hideTimer() { return m_hideTimer; }
    QPointF startPoint() const { return m_startPoint; }
    QRectF currentDisplayRect() const { return m_currentDisplayRect; }
    QWidget* currentDisplayView() const { return m_currentDisplayView; }

private:
    PLTooltipPopover();
    PLTooltipView* m_tooltipView;
    QPointF m_startPoint;
    QPointF m_lastPoint;
    QRectF m_currentDisplayRect;
    QPointer<QWidget> m_currentDisplayView;
    QTimer m_displayTimer;
    QTimer m_hideTimer;
};
