#pragma once

#include "controls/ui/PLPopover.h"
#include "foundation/PLTimescale.h"
#include "platform/PLNotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <array>
#include <vector>

class PLDatePicker;
class PLTimelineClientDisplayConfig;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

/// The popover in which the timescale of a view is formatted: tiers, their units, labels and alignment, the
/// column count, the range (automatic with columns before and after the project, or custom), the work-free
/// calendar and its shading, and the default. Every control writes through the configuration's setters (with
/// their undo); the popover refills from the configuration's notifications, so undo shows at once.
class PLFormatTimescaleViewController : public QObject, public PLPopoverDelegate
{
public:
    static PLFormatTimescaleViewController* sharedController();

    void showRelativeToRect(const QRectF& rect, QWidget* view, PLTimelineClientDisplayConfig* config);
    void close();
    void initControls();
    PLTimelineClientDisplayConfig* displayConfig() const { return m_config; }
    PLNonVibrantPopover* popover() const { return m_popover; }

    // The controls' actions.
    void onTimelineRangeChanged();
    void onDisplayTypeChanged();
    void onUnitsChanged(int row);
    void onLabelChanged(int row);
    void onAlignChanged(int row, int tag);
    void onCountChanged(int value);
    void onPrefixChanged(int value);
    void onSuffixChanged(int value);
    void onWorkfreeCalendarChanged();
    void onIndicateWorkfreeChanged();
    /// Shows the tier boxes of the chosen number of tiers (the others take no room) and fits the popover to them.
    void tile();
    /// The popover's content: the title, the controls and the buttons.
    QWidget* contentView() const { return m_content; }
    QLabel* titleLabel() const { return m_title; }

    void popoverDidClose(PLPopover*) override;

    QRadioButton* rbAutomaticRange = nullptr;
    QRadioButton* rbCustomRange = nullptr;
    PLDatePicker* dpCustomRangeFrom = nullptr;
    PLDatePicker* dpCustomRangeTo = nullptr;
    QComboBox* pbDisplayType = nullptr;
    /// By row: top, middle, bottom.
    std::array<QComboBox*, 3> pbUnitType {};
    std::array<QComboBox*, 3> pbLabel {};
    std::array<QButtonGroup*, 3> sgAlign {};
    std::array<QGroupBox*, 3> tierBoxes {};
    QSpinBox* edtCount = nullptr;
    QSpinBox* edtPrefix = nullptr;
    QSpinBox* edtSuffix = nullptr;
    QComboBox* pbWorkfreeCalendar = nullptr;
    QCheckBox* cbIndicateWorkfree = nullptr;
    QPushButton* btnSaveDefault = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnDone = nullptr;

private:
    PLFormatTimescaleViewController();
    void setupTimelineFormats(int row);
    void fillWorkfreeCalendars();
    void stopObserving() { m_observers.clear(); }

    PLTimelineClientDisplayConfig* m_config = nullptr;
    PLNonVibrantPopover* m_popover = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_title = nullptr;
    /// Where the popover was shown, to show it there again at its new size.
    QRectF m_anchorRect;
    QPointer<QWidget> m_anchorView;
    std::vector<PLObserverToken> m_observers;
    bool m_filling = false;
};
