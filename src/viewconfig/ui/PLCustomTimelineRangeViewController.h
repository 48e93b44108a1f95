#pragma once

#include "controls/ui/PLPopover.h"
#include "platform/PLNotificationCenter.h"

#include <QObject>
#include <QRectF>

#include <vector>

class PLDatePicker;
class PLTimelineClientDisplayConfig;
class QLabel;
class QPushButton;
class QToolButton;

/// The small popover in which the custom range of a view's timescale is set: a start and a finish picker,
/// each with a reset button, and Done. Every change goes straight to the configuration's range setter; the
/// popover refills from the configuration's format and range notifications, so undo shows at once.
class PLCustomTimelineRangeViewController : public QObject, public PLPopoverDelegate
{
public:
    static PLCustomTimelineRangeViewController* sharedController();

    /// Shows the popover beside the rectangle of the view (its lower edge preferred) for the configuration.
    void showRelativeToRect(const QRectF& rect, QWidget* view, PLTimelineClientDisplayConfig* config);
    void close();
    void initControls();
    PLTimelineClientDisplayConfig* displayConfig() const { return m_config; }
    PLNonVibrantPopover* popover() const { return m_popover; }

    void onRangeFromChanged();
    void onRangeToChanged();
    void onBtnResetStartClicked();
    void onBtnResetFinishClicked();

    void popoverDidClose(PLPopover*) override;

    QLabel* lblTitle = nullptr;
    PLDatePicker* dpRangeFrom = nullptr;
    PLDatePicker* dpRangeTo = nullptr;
    QToolButton* btnResetStart = nullptr;
    QToolButton* btnResetFinish = nullptr;
    QPushButton* btnDone = nullptr;

private:
    PLCustomTimelineRangeViewController();
    void stopObserving() { m_observers.clear(); }

    PLTimelineClientDisplayConfig* m_config = nullptr;
    PLNonVibrantPopover* m_popover = nullptr;
    std::vector<PLObserverToken> m_observers;
};
