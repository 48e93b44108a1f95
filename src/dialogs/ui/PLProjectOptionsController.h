#pragma once

#include "controls/ui/PLSheet.h"
#include "dialogs/PLProjectOptionsValues.h"

class PLInspectorStepper;
class PLProject;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

/// The project options sheet: the defaults of new tasks and resources, the entry formats, the calculation
/// and calendar options, on three pages. Nothing reaches the project before OK, which hands all options to
/// it in one step (one undo record, one recalculation); Cancel changes nothing.
class PLProjectOptionsController : public PLSheet
{
public:
    /// Opens the sheet over the window; nothing without a project or a window. Answers the sheet.
    static PLProjectOptionsController* runModalSheetWithProject(PLProject* project, QWidget* onWindow);

    PLProjectOptionsController(PLProject* project, QWidget* onWindow);

    PLProject* project() const { return m_project; }
    /// Fills every control from the project and shows the first page.
    void initSheet();
    /// The controls as a form.
    PLProjectOptionsForm form() const;
    /// Ends the edit, checks every typed field and applies the options; false (nothing applied) when a
    /// field refuses its text.
    bool validateAndSaveValues();

    void onSegmentChanged(int index);
    void onButtonOKClicked();
    void onButtonCancelClicked() { cancelSheet(); }

    // The field and stepper pairs.
    void defaultStandardRateChanged();
    void defaultOvertimeRateChanged();
    void onStepperStandardRateClicked();
    void onStepperOvertimeRateClicked();

    // Controls, for tests.
    QTabBar* segments() const { return m_tabView; }
    QStackedWidget* pages() const { return m_tvProps; }
    QComboBox* newTasksStartPopup() const { return m_pubNewTasksStart; }
    QComboBox* taskModePopup() const { return m_pubDefaultTaskMode; }
    QComboBox* taskTypePopup() const { return m_pubDefaultTaskType; }
    QComboBox* durationFormatPopup() const { return m_pubDurationFormat; }
    QComboBox* workFormatPopup() const { return m_pubWorkFormat; }
    QComboBox* costAccrualPopup() const { return m_pubCostAccrual; }
    QComboBox* fiscalYearStartPopup() const { return m_pubFiscalYearStart; }
    QCheckBox* effortDrivenBox() const { return m_cbNewTasksAreEffortDriven; }
    QCheckBox* honorConstraintsBox() const { return m_cbHonorConstraints; }
    QCheckBox* multipleCriticalPathsBox() const { return m_cbCalculateMultipleCriticalPaths; }
    QLineEdit* standardRateField() const { return m_edtDefaultStandardRate; }
    QLineEdit* overtimeRateField() const { return m_edtDefaultOvertimeRate; }
    PLInspectorStepper* standardRateStepper() const { return m_stDefaultStandardRate; }
    QLineEdit* criticalSlackLimitField() const { return m_edtCriticalSlackLimit; }
    QLineEdit* hoursPerDayField() const { return m_edtHoursPerDay; }
    PLInspectorStepper* hoursPerDayStepper() const { return m_stHoursPerDay; }
    QLineEdit* hoursPerWeekField() const { return m_edtHoursPerWeek; }
    QLineEdit* daysPerMonthField() const { return m_edtDaysPerMonth; }
    QPushButton* okButton() const { return m_btnOK; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    void buildControls();
    /// A typed field with its stepper: the field's check and the pair's actions.
    void connectNumberPair(QLineEdit* field, PLInspectorStepper* stepper, PLProjectOptionsField kind);
    void connectRatePair(QLineEdit* field, PLInspectorStepper* stepper, PLProjectOptionsField kind);
    bool checkField(QLineEdit* field, PLProjectOptionsField kind, bool showRefusal);
    void rateFieldChanged(QLineEdit* field, PLInspectorStepper* stepper);
    void rateStepperClicked(QLineEdit* field, PLInspectorStepper* stepper);

    PLProject* m_project;
    QTabBar* m_tabView = nullptr;
    QStackedWidget* m_tvProps = nullptr;
    QComboBox* m_pubNewTasksStart = nullptr;
    QComboBox* m_pubDefaultTaskMode = nullptr;
    QComboBox* m_pubDefaultTaskType = nullptr;
    QComboBox* m_pubDurationFormat = nullptr;
    QComboBox* m_pubWorkFormat = nullptr;
    QCheckBox* m_cbNewTasksAreEffortDriven = nullptr;
    QCheckBox* m_cbIndicateEstimatid = nullptr;
    QCheckBox* m_cbNewTaskAreEstimated = nullptr;
    QCheckBox* m_cbHonorConstraints = nullptr;
    QCheckBox* m_cbUpdateDatesOfManalTasks = nullptr;
    QCheckBox* m_cbKeepDatesWhenChangedTaskMode = nullptr;
    QComboBox* m_pubCostAccrual = nullptr;
    QLineEdit* m_edtDefaultStandardRate = nullptr;
    PLInspectorStepper* m_stDefaultStandardRate = nullptr;
    QLineEdit* m_edtDefaultOvertimeRate = nullptr;
    PLInspectorStepper* m_stDefaultOvertimeRate = nullptr;
    QLineEdit* m_edtCriticalSlackLimit = nullptr;
    PLInspectorStepper* m_stCriticalSlackLimit = nullptr;
    QCheckBox* m_cbCalculateMultipleCriticalPaths = nullptr;
    QLineEdit* m_edtHoursPerDay = nullptr;
    PLInspectorStepper* m_stHoursPerDay = nullptr;
    QLineEdit* m_edtHoursPerWeek = nullptr;
    PLInspectorStepper* m_stHoursPerWeek = nullptr;
    QLineEdit* m_edtDaysPerMonth = nullptr;
    PLInspectorStepper* m_stDaysPerMonth = nullptr;
    QComboBox* m_pubFiscalYearStart = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
