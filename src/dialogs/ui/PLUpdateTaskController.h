#pragma once

#include "controls/ui/PLSheet.h"
#include "platform/PLIndexSet.h"

#include <QVariantMap>

class PLDatePicker;
class PLInspectorStepper;
class PLProject;
class QLineEdit;
class QPushButton;

/// The update-task sheet: percent complete, actual and remaining duration, actual start and finish for
/// the selected tasks. Every field starts empty; only the fields the user fills are applied, to every
/// selected task, in one step of the project.
class PLUpdateTaskController : public PLSheet
{
public:
    /// Opens the sheet for the rows over the window; nothing without a project or a window.
    static PLUpdateTaskController* runModalSheetWithProject(
        PLProject* project, const PLIndexSet& selectedRows, QWidget* onWindow);

    PLUpdateTaskController(PLProject* project, const PLIndexSet& selectedRows, QWidget* onWindow);

    PLProject* project() const { return m_project; }
    const PLIndexSet& selectedRows() const { return m_selectedRows; }
    void initSheet();
    /// The tracking values of the filled fields, by task column.
    QVariantMap trackingValues() const;
    /// Applies the filled fields to the selected tasks (nothing when every field is empty).
    void peformUpdates();

    void onEditPercentCompleteChanged();
    void onStepperPercentCompleteClicked();
    void onEditActualDurationChanged();
    void onEditRemainingDurationChanged();
    void onStepperActualDurationClicked();
    void onStepperRemainingDurationClicked();
    void onButtonOKClicked();

    QLineEdit* percentCompleteField() const { return m_edtPercentComplete; }
    PLInspectorStepper* percentCompleteStepper() const { return m_stPercentComplete; }
    QLineEdit* actualDurationField() const { return m_edtActualDuration; }
    PLInspectorStepper* actualDurationStepper() const { return m_stActualDuration; }
    QLineEdit* remainingDurationField() const { return m_edtRemainingDuration; }
    PLInspectorStepper* remainingDurationStepper() const { return m_stRemainingDuration; }
    PLDatePicker* actualStartPicker() const { return m_dpActualStart; }
    PLDatePicker* actualFinishPicker() const { return m_dpActualFinish; }
    QPushButton* okButton() const { return m_btnOk; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    void buildControls();
    /// The value a filled field stands for (a fraction, minutes, a date); none for an empty field.
    QVariant fieldValue(QWidget* control) const;
    QString columnOfControl(const QWidget* control) const;
    /// The task's check of the field's value; shows the refusal.
    bool checkControl(QWidget* control, const QVariant& value);
    void durationFieldChanged(QLineEdit* field, PLInspectorStepper* stepper);
    void durationStepperClicked(QLineEdit* field, PLInspectorStepper* stepper);
    /// Minutes of a duration text and the format it names (days for a bare number).
    int64_t durationOfText(const QString& text, int32_t* format) const;

    PLProject* m_project;
    PLIndexSet m_selectedRows;
    QLineEdit* m_edtPercentComplete = nullptr;
    PLInspectorStepper* m_stPercentComplete = nullptr;
    QLineEdit* m_edtActualDuration = nullptr;
    PLInspectorStepper* m_stActualDuration = nullptr;
    QLineEdit* m_edtRemainingDuration = nullptr;
    PLInspectorStepper* m_stRemainingDuration = nullptr;
    PLDatePicker* m_dpActualStart = nullptr;
    PLDatePicker* m_dpActualFinish = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
