#pragma once

#include "platform/PLNotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

class PLBarView;
class PLPopover;
class QGridLayout;
class QLabel;
class QWidget;

/// What the three popovers beside a bar drag share: a dark popover that stays until closed, a content view of
/// caption and value labels, the chart it shows in, and the one notification it follows while shown.
class PLBarInfoPopover : public QObject
{
public:
    PLBarInfoPopover();
    ~PLBarInfoPopover() override;

    PLPopover* popover() const { return m_popover; }
    bool isShown() const;
    /// The chart the popover shows in (not owned); null when closed.
    PLBarView* onView() const { return m_onView; }
    /// Closes the popover and stops observing.
    void close();

protected:
    /// A caption and a value label in the next row of the content view; answers the value label.
    QLabel* addRow(const QString& caption, QLabel** captionLabel = nullptr);
    /// A label across the whole width in the next row.
    QLabel* addLine();
    /// Shows the popover at a rectangle of the chart in document points, preferring its left side.
    void showAt(PLBarView* chart, const QRectF& documentRect);
    /// Observes the notification from any sender while shown.
    void observe(const QString& name, PLNotificationCallback callback);
    /// The row's tracking rectangle with x raised to the chart's visible left edge, in document points.
    static QRectF taskRectInChart(PLBarView* chart, uint64_t row);

private:
    QWidget* m_content = nullptr;
    QGridLayout* m_grid = nullptr;
    PLPopover* m_popover = nullptr;
    QPointer<PLBarView> m_onView;
    PLObserverToken m_observer;
    int m_rows = 0;
};
