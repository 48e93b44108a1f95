#pragma once

#include "controls/ui/PLPopover.h"
#include "platform/PLNotificationCenter.h"

#include <QList>
#include <QPointer>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <vector>

class PLAssignment;
class PLDatePicker;
class PLInspectorStepper;
class PLResource;
class PLTask;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// The one assignment popover of the application: it edits one assignment in place (resource, dates,
/// units, work, overtime, contour, cost, cost-rate table, progress, actual work, style). Every edit goes
/// straight to the assignment with its own undo record; the popover follows the assignment's changes and
/// closes only when told (Done, hidePopover) or before a scheduling question shows. A field holding a
/// refused text keeps the popover with its assignment.
class PLAssignmentPropsViewController : public PLPopoverDelegate
{
public:
    /// The typing marks of the text controls.
    enum ChangeFlag : uint32_t {
        Resource = 1,
        Start = 2,
        Finish = 4,
        Units = 8,
        Work = 16,
        OvertimeWork = 32,
        Cost = 64,
        Complete = 128,
        ActualWork = 256,
    };

    static PLAssignmentPropsViewController* sharedController();

    /// Shows the popover for the assignment next to the rectangle of the view; false when the popover stays
    /// with its assignment because a field refuses to end its editing.
    bool showRelativeToRect(const QRectF& rect, QWidget* view, PLAssignment* assignment);
    void hidePopover();
    bool popoverVisible() const;
    PLNonVibrantPopover* popover() const { return m_popover; }
    PLAssignment* currentAssignment() const { return m_currentAssignment.get(); }
    QWidget* currentView() const { return m_currentView; }
    void setCurrentView(QWidget* view) { m_currentView = view; }

    /// The resources of the assignment's type whose budget flag fits its task, less those of the task's
    /// other assignments.
    void updateResourceList(const PLAssignment& assignment);
    void initControls();
    bool isValidValue(const QVariant& value, QWidget* control);
    /// Writes one field of the assignment with its own undo record.
    void setValue(const QVariant& value, const QString& column);

    void onAssignmentDidChange();
    void onNumberOfResourcesDidChange();
    void onWillShowShedulingMessage();
    /// A name equal to the current resource's (ignoring case) writes nothing; a refused one puts the current
    /// name back.
    void onResourceChange();
    void onWorkContourChange();
    void onCostRateTableChanged();
    void onEntryStyleChange();
    void onButtonDoneClicked();

    bool popoverShouldClose(PLPopover* popover) override;
    void popoverDidClose(PLPopover* popover) override;

    uint32_t didChangeFlags() const { return m_didChangeFlags; }
    const QList<PLResource*>& resources() const { return m_resources; }
    QWidget* view() const { return m_view; }
    QComboBox* resourceBox() const { return m_cbResource; }
    PLDatePicker* startPicker() const { return m_edtStart; }
    PLDatePicker* finishPicker() const { return m_edtFinish; }
    QLineEdit* unitsField() const { return m_edtUnits; }
    PLInspectorStepper* unitsStepper() const { return m_stUnits; }
    QLineEdit* workField() const { return m_edtWork; }
    QLineEdit* overtimeField() const { return m_edtOvertimeWork; }
    QLineEdit* costField() const { return m_edtCost; }
    PLInspectorStepper* costStepper() const { return m_stCost; }
    QLineEdit* percentField() const { return m_edtComplete; }
    QLineEdit* actualWorkField() const { return m_edtActualWork; }
    QComboBox* contourPopup() const { return m_pbWorkContour; }
    QComboBox* costRateTablePopup() const { return m_pbCostRateTable; }
    QComboBox* entryStylePopup() const { return m_pbEntryStyle; }
    QPushButton* doneButton() const { return m_btnDone; }

private:
    PLAssignmentPropsViewController();
    void buildControls();
    void observe();
    void stopObserving();
    bool endPopoverEditing();
    uint32_t flagOfControl(const QObject* control) const;
    QString columnOfControl(const QObject* control) const;
    QVariant valueOfControl(QWidget* control, const QString& text) const;
    void commitTextControl(QWidget* control);

    QWidget* m_view;
    PLNonVibrantPopover* m_popover = nullptr;
    std::shared_ptr<PLAssignment> m_currentAssignment;
    PLTask* m_currentTask = nullptr;
    PLResource* m_selectedResource = nullptr;
    QPointer<QWidget> m_currentView;
    QList<PLResource*> m_resources;
    bool m_closeing = false;
    bool m_filling = false;
    uint32_t m_didChangeFlags = 0;
    std::vector<PLObserverToken> m_observers;

    QLabel* m_lblTitle = nullptr;
    QComboBox* m_cbResource = nullptr;
    PLDatePicker* m_edtStart = nullptr;
    PLDatePicker* m_edtFinish = nullptr;
    QLineEdit* m_edtUnits = nullptr;
    PLInspectorStepper* m_stUnits = nullptr;
    QLineEdit* m_edtWork = nullptr;
    PLInspectorStepper* m_stWork = nullptr;
    QLineEdit* m_edtOvertimeWork = nullptr;
    PLInspectorStepper* m_stOvertimeWork = nullptr;
    QComboBox* m_pbWorkContour = nullptr;
    QLineEdit* m_edtCost = nullptr;
    PLInspectorStepper* m_stCost = nullptr;
    QComboBox* m_pbCostRateTable = nullptr;
    QLineEdit* m_edtComplete = nullptr;
    PLInspectorStepper* m_stComplete = nullptr;
    QLineEdit* m_edtActualWork = nullptr;
    PLInspectorStepper* m_stActualWork = nullptr;
    QComboBox* m_pbEntryStyle = nullptr;
    QPushButton* m_btnDone = nullptr;
};
