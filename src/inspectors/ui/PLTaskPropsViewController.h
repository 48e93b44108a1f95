#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTimer>

class PLPopover;
class PLTask;
class QLabel;
class QWidget;

/// The dark information popover of a task bar: name, mode, dates, duration, work and progress. The chart
/// calls `showForTask` when the pointer moves onto a bar (with the bar's rectangle, which only the chart's
/// layout knows) and with null when it leaves; the popover shows after the pointer rested for the display
/// delay (1 second; each move onto another bar starts it again) and hides itself after the hide delay
/// (10 seconds, restarted when it moves to another bar while shown).
class PLTaskPropsViewController : public QObject
{
public:
    static PLTaskPropsViewController* sharedController();

    /// A task fills the labels and schedules the popover at the bar's rectangle in the view (clipped to the
    /// view's visible width), or moves it there at once when it is shown; null hides it.
    void showForTask(PLTask* task, QWidget* view, const QRectF& barRect);
    /// Stops both timers, closes the popover and forgets the anchor.
    void hideAnimated(bool animated);
    bool popoverVisible() const { return false; }
    /// The labels for the present task.
    void initControls();
    void onDisplayTooltip();
    void onHideTooltip();

    /// The anchor of a bar's rectangle in a view whose visible part is `visible`: the part of the bar inside
    /// it horizontally.
    static QRectF clippedAnchor(const QRectF& barRect, const QRectF& visible);

    PLPopover* popover() const { return m_popover; }
    PLTask* currentTask() const { return m_curTask; }
    QRectF currentDisplayRect() const { return m_currentDisplayRect; }
    QWidget* currentDisplayView() const { return m_currentDisplayView; }
    QTimer& displayTimer() { return m_displayTimer; }
    QTimer& hideTimer() { return m_hideTimer; }
    /// The delays in milliseconds (tests shorten them).
    void setDelays(int displayMs, int hideMs);

    QLabel* titleLabel() const { return m_lblTitle; }
    QLabel* modeValue() const { return m_lblModusValue; }
    QLabel* startValue() const { return m_lblStartValue; }
    QLabel* finishValue() const { return m_lblFinishValue; }
    QLabel* durationValue() const { return m_lblDurationValue; }
    QLabel* workValue() const { return m_lblWorkValue; }
    QLabel* completeThroughValue() const { return m_lblCompleteThroughValue; }
    QLabel* actualDurationValue() const { return m_lblActualDurationValue; }
    QLabel* actualWorkValue() const { return m_lblActualWorkValue; }

private:
    PLTaskPropsViewController();
    void showPopover();
    void emptyValues();

    PLPopover* m_popover = nullptr;
    PLTask* m_curTask = nullptr;
    QTimer m_displayTimer;
    QTimer m_hideTimer;
    QRectF m_currentDisplayRect;
    QPointer<QWidget> m_currentDisplayView;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblModusValue = nullptr;
    QLabel* m_lblStartValue = nullptr;
    QLabel* m_lblFinishValue = nullptr;
    QLabel* m_lblDurationValue = nullptr;
    QLabel* m_lblWorkValue = nullptr;
    QLabel* m_lblCompleteThroughValue = nullptr;
    QLabel* m_lblActualDurationValue = nullptr;
    QLabel* m_lblActualWorkValue = nullptr;
};
