#pragma once

#include "controls/ui/PLSheet.h"
#include "model/tasks/PLRecurringTaskData.h"

#include <QList>

#include <cstdint>
#include <functional>
#include <memory>

class PLCalendar;
class PLDatePicker;
class PLProject;
class PLSegmentedControl;
class PLStepper;
class PLTask;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QRadioButton;
class QStackedWidget;

/// The recurring-tasks sheet: several tasks from a pattern (none: equal tasks; daily, weekly, monthly,
/// yearly: a recurring summary task with one task per occurrence), or a new pattern for an existing
/// recurring task. It edits a copy of one definition, recomputes the occurrences after each change of a
/// control that moves them (once per turn of the event loop), asks what to do with occurrences on days
/// without working time, and hands the definition to the project as one undo step.
class PLCreateMultipleTasksController : public PLSheet
{
public:
    /// The answers to the question about occurrences on days without working time.
    enum class WorkfreeAnswer { BackToSheet = 0, MoveToWorkingTime = 1, Drop = 2 };

    /// Opens the sheet for new tasks at the row; nothing without a project or a window.
    static PLCreateMultipleTasksController* runModalSheetWithProject(
        PLProject* project, uint64_t rowIndex, QWidget* onWindow);
    /// Opens the sheet on a copy of a recurring summary task's definition; nothing without the task, its
    /// project, its definition or a window.
    static PLCreateMultipleTasksController* runModalSheetWithTask(PLTask* task, QWidget* onWindow);

    PLCreateMultipleTasksController(PLProject* project, QWidget* onWindow);

    /// Shows the definition in the controls.
    void initSheet();
    void setUpRecurringNone();
    void setUpRecurringDaily();
    void setUpRecurringWeekly();
    void setUpRecurringMonthly();
    void setUpRecurringYearly();
    /// Recomputes the occurrences with the sheet's calendar, refreshes the controls and reports none.
    void calculateOccurences();
    /// Asks for a calculation at the next turn of the event loop (several changes of one turn run one).
    void setNeedsCalculation();
    bool needsCalculation() const { return m_calculationPending; }
    /// The confirmation checks; ends the sheet with 1 when they pass.
    void checkStartDates();
    /// Asks about the occurrences at the indexes, which lie on days without working time.
    void runWorkfreeErrorSheetForErrorDates(const QList<qsizetype>& indexes);
    /// What the question's answer does (also called by tests in place of a click).
    void onWorkfreeAnswer(WorkfreeAnswer answer);
    /// The calendar of the definition: the project calendar for an index below 1, else calendar index - 1.
    PLCalendar* calendar() const;

    // The controls' actions.
    void onNameChanged();
    void onDurationChanged();
    void onStepperDurationClicked();
    void onStartChanged();
    void onPeriodicalChanged();
    void onRadioFinishChanged();
    void onFinishOccurrencesChanged();
    void onStepperOccurrencesClicked();
    void onFinishDateChanged();
    void onCalendarChanged();
    void onIgnoreResourceCalendarChanged();
    void onDailyEveryChanged();
    void onStepperDailyEveryClicked();
    void onRadioDailyDaysChanged();
    void onWeeklyEveryChanged();
    void onStepperWeeklyEveryClicked();
    /// A click on the weekday segment at the index.
    void onWeeklyWeekdaysChanged(int clickedSegment);
    void onMonthlyEveryChanged();
    void onStepperMonthlyEveryClicked();
    void onRadioMonthlyChanged();
    void onMonthlyDayOfMonthChanged();
    void onStepperMonthlyDayOfMonthChanged();
    void onMonthlyWhichWeekdayChanged();
    void onMonthlyWeekdayChanged();
    void onYearlyRadioChanged();
    void onYearlyDayChanged();
    void onStepperYearlyDayChanged();
    void onYearlyMonthChanged();
    void onYearlyWhichWeekdayChanged();
    void onYearlyWeekdayChanged();
    void onYearlyMonth2Changed();
    void onBtnOKClicked();
    void cancelSheet() override;
    /// The check when a text field's or date field's edit ends.
    bool textShouldEndEditing(QWidget* control, const QString& text);

    PLProject* project() const { return m_project; }
    PLTask* task() const { return m_task; }
    const std::shared_ptr<PLRecurringTaskData>& recurringData() const { return m_recurringData; }
    void setRecurringData(const std::shared_ptr<PLRecurringTaskData>& data) { m_recurringData = data; }
    bool durationEnumerated() const { return m_durationEnumerated; }

    QLabel* titleLabel() const { return m_lblTitle; }
    QLineEdit* nameField() const { return m_edtTaskName; }
    QLineEdit* durationField() const { return m_edtDuration; }
    PLStepper* durationStepper() const { return m_stDuration; }
    PLDatePicker* startPicker() const { return m_dpStart; }
    QComboBox* periodicalPopup() const { return m_pbPeriodical; }
    QRadioButton* finishAfterRadio() const { return m_rbFinishAfter; }
    QLineEdit* finishAfterField() const { return m_edtFinishAfter; }
    PLStepper* finishAfterStepper() const { return m_stFinishAfter; }
    QRadioButton* finishOnRadio() const { return m_rbFinishOn; }
    PLDatePicker* finishOnPicker() const { return m_dpFinishOn; }
    QComboBox* calendarPopup() const { return m_pbCalendar; }
    QCheckBox* ignoreResourceCalendarBox() const { return m_ignoreResourceCalendar; }
    QStackedWidget* periodicalViews() const { return m_periodicalPropsContainer; }
    QWidget* dailyView() const { return m_viewDaily; }
    QWidget* weeklyView() const { return m_viewWeekly; }
    QWidget* monthlyView() const { return m_viewMonthly; }
    QWidget* yearlyView() const { return m_viewYearly; }
    QLineEdit* dailyEveryField() const { return m_edtDailyEvery; }
    QRadioButton* dailyDaysRadio() const { return m_rbDailyDays; }
    QRadioButton* dailyWorkingDaysRadio() const { return m_rbDailyWorkingDays; }
    QLineEdit* weeklyEveryField() const { return m_edtWeeklyEvery; }
    PLSegmentedControl* weekdaysControl() const { return m_scWeeklyWeekdays; }
    QLineEdit* monthlyEveryField() const { return m_edtMonthlyEvery; }
    QRadioButton* monthlyOnRadio() const { return m_rbMonthlyOn; }
    QLineEdit* monthlyDayField() const { return m_edtMonthlyDay; }
    QRadioButton* monthlyOnTheRadio() const { return m_rbMonthlyOnThe; }
    QComboBox* monthlyWhichWeekdayPopup() const { return m_pbMonthlyWhichWeekday; }
    QComboBox* monthlyWeekdayPopup() const { return m_pbMonthlyWeekday; }
    QRadioButton* yearlyOnRadio() const { return m_rbYearlyOn; }
    QLineEdit* yearlyDayField() const { return m_edtYearlyDay; }
    QComboBox* yearlyMonthPopup() const { return m_pbYearlyMonth; }
    QRadioButton* yearlyOnTheRadio() const { return m_rbYearlyOnThe; }
    QComboBox* yearlyWhichWeekdayPopup() const { return m_pbYearlyWhichWeekday; }
    QComboBox* yearlyWeekdayPopup() const { return m_pbYearlyWeekday; }
    QComboBox* yearlyMonth2Popup() const { return m_pbYearlyMonth2; }
    QPushButton* okButton() const { return m_btnOK; }
    QPushButton* cancelButton() const { return m_btnCancel; }
    /// The question about days without working time while it is asked; null otherwise.
    QMessageBox* errorPanel() const { return m_errorPanel; }

private:
    void buildControls();
    QWidget* buildDailyView();
    QWidget* buildWeeklyView();
    QWidget* buildMonthlyView();
    QWidget* buildYearlyView();
    void fillPopups();
    /// A number field with its stepper: the field's accepted edit and the stepper's click run the actions.
    QLineEdit* numberField(PLStepper** stepper, std::function<void()> fieldAction, std::function<void()> stepperAction);
    void showPeriodicalView(QWidget* view);
    /// Shows a field's value unless the user is typing into it.
    void setFieldText(QLineEdit* field, const QString& text);
    void showError(QWidget* control, const char* key);
    /// The checks after the working-day question: empty fields and a pattern without occurrences (also
    /// when the answer dropped every date).
    bool checkFields(bool datesDropped);

    PLProject* m_project;
    PLTask* m_task = nullptr;
    std::shared_ptr<PLRecurringTaskData> m_recurringData;
    bool m_durationEnumerated = false;
    bool m_calculationPending = false;
    bool m_refreshing = false;
    /// The occurrences the question is about.
    QList<qsizetype> m_errorDates;

    QLabel* m_lblTitle = nullptr;
    QLineEdit* m_edtTaskName = nullptr;
    QLineEdit* m_edtDuration = nullptr;
    PLStepper* m_stDuration = nullptr;
    PLDatePicker* m_dpStart = nullptr;
    QComboBox* m_pbPeriodical = nullptr;
    QRadioButton* m_rbFinishAfter = nullptr;
    QLineEdit* m_edtFinishAfter = nullptr;
    PLStepper* m_stFinishAfter = nullptr;
    QRadioButton* m_rbFinishOn = nullptr;
    PLDatePicker* m_dpFinishOn = nullptr;
    QComboBox* m_pbCalendar = nullptr;
    QCheckBox* m_ignoreResourceCalendar = nullptr;
    QStackedWidget* m_periodicalPropsContainer = nullptr;
    QWidget* m_viewNone = nullptr;
    QWidget* m_viewDaily = nullptr;
    QLineEdit* m_edtDailyEvery = nullptr;
    PLStepper* m_stDailyEvery = nullptr;
    QRadioButton* m_rbDailyDays = nullptr;
    QRadioButton* m_rbDailyWorkingDays = nullptr;
    QWidget* m_viewWeekly = nullptr;
    QLineEdit* m_edtWeeklyEvery = nullptr;
    PLStepper* m_stWeeklyEvery = nullptr;
    PLSegmentedControl* m_scWeeklyWeekdays = nullptr;
    QWidget* m_viewMonthly = nullptr;
    QLineEdit* m_edtMonthlyEvery = nullptr;
    PLStepper* m_stMonthlyEvery = nullptr;
    QRadioButton* m_rbMonthlyOn = nullptr;
    QLineEdit* m_edtMonthlyDay = nullptr;
    PLStepper* m_stMonthlyDay = nullptr;
    QRadioButton* m_rbMonthlyOnThe = nullptr;
    QComboBox* m_pbMonthlyWhichWeekday = nullptr;
    QComboBox* m_pbMonthlyWeekday = nullptr;
    QWidget* m_viewYearly = nullptr;
    QRadioButton* m_rbYearlyOn = nullptr;
    QLineEdit* m_edtYearlyDay = nullptr;
    PLStepper* m_stYearlyDay = nullptr;
    QComboBox* m_pbYearlyMonth = nullptr;
    QRadioButton* m_rbYearlyOnThe = nullptr;
    QComboBox* m_pbYearlyWhichWeekday = nullptr;
    QComboBox* m_pbYearlyWeekday = nullptr;
    QComboBox* m_pbYearlyMonth2 = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QMessageBox* m_errorPanel = nullptr;
};
