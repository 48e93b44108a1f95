#pragma once

#include "controls/ui/PLPopover.h"
#include "platform/PLNotificationCenter.h"

#include <QPointer>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <vector>

class PLInspectorStepper;
class PLResource;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// The one resource popover of the application: it edits the main properties of one resource and shows its
/// totals. Every edit goes straight to the resource with its own undo step; the popover follows the
/// resource's changes and closes only when told (Done, hidePopover) or before a scheduling question shows.
/// A field holding a refused text keeps it where it is.
class PLResourcePropsViewController : public PLPopoverDelegate
{
public:
    /// The typing marks of the text fields.
    enum ChangeFlag : uint32_t {
        Name = 1,
        MaterialLabel = 2,
        MaxUnits = 4,
        StandardRate = 8,
        OvertimeRate = 16,
        CostPerUse = 32,
    };

    static PLResourcePropsViewController* sharedController();

    /// Shows the popover for the resource next to the rectangle of the view; false when the popover stays
    /// with its resource because a field refuses to end its editing.
    bool showRelativeToRect(const QRectF& rect, QWidget* view, PLResource* resource);
    /// Shows the popover with its present contents.
    void showRelativeToRect(const QRectF& rect, QWidget* view, int preferredEdge);
    void hidePopover();
    /// Shown and not being closed.
    bool popoverVisible() const;
    PLNonVibrantPopover* popover() const { return m_popover; }
    PLResource* currentResource() const { return m_curResource.get(); }
    void setCurrentResource(PLResource* resource);
    QWidget* currentView() const { return m_currentView; }
    void setCurrentView(QWidget* view) { m_currentView = view; }
    void focusInitialControl();

    /// Refreshes every control from the resource.
    void initControls();
    void updateCalendars();
    double floatValueForRate(const QString& text) const;
    bool isValidValue(const QVariant& value, QWidget* control);
    /// Writes one field of the resource with its own undo step.
    void setValue(const QVariant& value, const QString& column);

    void onResourceDidChange();
    void onWillShowShedulingMessage();
    void onStepperMaxUnitsClicked();
    void onCalendarChanged();
    void onBtnEditWorkingTimeCkicked();
    void onStepperStandardRateClicked();
    void onStepperOvertimeRateClicked();
    void onStepperCostPerUseClicked();
    void onCostAccrualChanged();
    void onCostRateTableClicked();
    void onBudgetChanged();
    void onEntryStyleChanged();
    void onBtnDoneClicked();

    bool popoverShouldClose(PLPopover* popover) override;
    void popoverDidClose(PLPopover* popover) override;

    uint32_t didChangeFlags() const { return m_didChangeFlags; }
    QWidget* view() const { return m_view; }
    QLineEdit* nameField() const { return m_edtName; }
    QLineEdit* materialLabelField() const { return m_edtMaterialLabel; }
    QLineEdit* maxUnitsField() const { return m_edtMaxUnits; }
    PLInspectorStepper* maxUnitsStepper() const { return m_stMaxUnits; }
    QComboBox* calendarPopup() const { return m_pbCalendar; }
    QPushButton* workingTimeButton() const { return m_btnEditWorkingTime; }
    QLineEdit* standardRateField() const { return m_edtStandardRate; }
    PLInspectorStepper* standardRateStepper() const { return m_stStandardRate; }
    QLineEdit* overtimeRateField() const { return m_edtOvertimeRate; }
    PLInspectorStepper* overtimeRateStepper() const { return m_stOvertimeRate; }
    QLineEdit* costPerUseField() const { return m_edtCostPerUse; }
    PLInspectorStepper* costPerUseStepper() const { return m_stCostPerUse; }
    QComboBox* accrualPopup() const { return m_pbCostAccrual; }
    QPushButton* costRateTableButton() const { return m_btnCostRateTable; }
    QCheckBox* budgetBox() const { return m_cbBudget; }
    QComboBox* entryStylePopup() const { return m_pbEntryStyle; }
    QLineEdit* typeField() const { return m_edtType; }
    QLineEdit* startField() const { return m_edtStart; }
    QLineEdit* finishField() const { return m_edtFinish; }
    QLineEdit* unitsField() const { return m_edtUnits; }
    QLineEdit* workField() const { return m_edtWork; }
    QLineEdit* overtimeWorkField() const { return m_edtOvertimeWork; }
    QLineEdit* costField() const { return m_edtCost; }
    QCheckBox* overallocatedBox() const { return m_cbOverallocated; }
    QPushButton* doneButton() const { return m_btnDone; }

private:
    PLResourcePropsViewController();
    void buildControls();
    void observe();
    void stopObserving();
    /// Ends the editing in the popover; false while a field refuses.
    bool endPopoverEditing();
    QString columnOfField(const QLineEdit* field) const;
    uint32_t flagOfField(const QLineEdit* field) const;
    QVariant valueOfField(const QLineEdit* field, const QString& text) const;
    bool textShouldEndEditing(QLineEdit* field, const QString& text);
    void onTextFieldChanged(QLineEdit* field);

    QWidget* m_view;
    PLNonVibrantPopover* m_popover = nullptr;
    std::shared_ptr<PLResource> m_curResource;
    QPointer<QWidget> m_currentView;
    bool m_closeing = false;
    bool m_filling = false;
    uint32_t m_didChangeFlags = 0;
    std::vector<PLObserverToken> m_observers;

    QLabel* m_lblTitle = nullptr;
    QLineEdit* m_edtName = nullptr;
    QLineEdit* m_edtMaterialLabel = nullptr;
    QLineEdit* m_edtMaxUnits = nullptr;
    PLInspectorStepper* m_stMaxUnits = nullptr;
    QComboBox* m_pbCalendar = nullptr;
    QPushButton* m_btnEditWorkingTime = nullptr;
    QLineEdit* m_edtStandardRate = nullptr;
    PLInspectorStepper* m_stStandardRate = nullptr;
    QLineEdit* m_edtOvertimeRate = nullptr;
    PLInspectorStepper* m_stOvertimeRate = nullptr;
    QLineEdit* m_edtCostPerUse = nullptr;
    PLInspectorStepper* m_stCostPerUse = nullptr;
    QComboBox* m_pbCostAccrual = nullptr;
    QPushButton* m_btnCostRateTable = nullptr;
    QCheckBox* m_cbBudget = nullptr;
    QComboBox* m_pbEntryStyle = nullptr;
    QLineEdit* m_edtType = nullptr;
    QLineEdit* m_edtStart = nullptr;
    QLineEdit* m_edtFinish = nullptr;
    QLineEdit* m_edtUnits = nullptr;
    QLineEdit* m_edtWork = nullptr;
    QLineEdit* m_edtOvertimeWork = nullptr;
    QLineEdit* m_edtCost = nullptr;
    QCheckBox* m_cbOverallocated = nullptr;
    QPushButton* m_btnDone = nullptr;
};
