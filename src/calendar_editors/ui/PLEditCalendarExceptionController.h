#pragma once

#include "platform/PLNotificationCenter.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class PLCalendar;
class PLCalendarException;
class PLDatePicker;
class PLSegmentedControl;
class PLWorkingTimesPickers;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

/// The sheet in which the user creates or edits one calendar exception: its name, whether its days are
/// work-free or have working times of their own, and its recurrence (once or daily, weekly, monthly,
/// yearly), ending after a number of occurrences or on a date. Every control writes into the exception it
/// was handed at once (a new one, or the caller's working copy of a calendar's exception), and the finish
/// and the number of occurrences are kept consistent (calculateOccurences). OK refuses invalid working times
/// and an exception that conflicts with another of the same calendar; the caller applies the exception only
/// after OK, so Cancel leaves the calendar untouched.
///
/// It opens window-modal over a window with open(); the completion receives 1 for OK and 0 for Cancel.
class PLEditCalendarExceptionController : public QDialog
{
public:
    using Completion = std::function<void(int returnCode)>;

    /// Opens the sheet for a new exception (of its calendar, not yet added to it) over the window.
    static PLEditCalendarExceptionController* newException(
        const std::shared_ptr<PLCalendarException>& exception, QWidget* window, Completion completion);
    /// Opens the sheet for a working copy of `oldException`, the calendar's own definition (which the
    /// conflict check skips). The caller copies the values back after return code 1.
    static PLEditCalendarExceptionController* editException(const std::shared_ptr<PLCalendarException>& workingCopy,
        const std::shared_ptr<PLCalendarException>& oldException, QWidget* window, Completion completion);

    explicit PLEditCalendarExceptionController(QWidget* window = nullptr);
    ~PLEditCalendarExceptionController() override;

    const std::shared_ptr<PLCalendarException>& curException() const { return m_curException; }
    const std::shared_ptr<PLCalendarException>& oldException() const { return m_oldException; }
    bool isNew() const { return m_isNew; }
    bool useEndDate() const { return m_useEndDate; }
    int64_t weekStartDay() const { return m_weekStartDay; }
    /// The calendar the exception belongs to (the working copy's, else the old exception's).
    PLCalendar* calendar() const;

    /// Shows the exception in the controls.
    void initControls();
    /// Keeps finish and occurrences consistent for the end chosen, then initControls.
    void calculateOccurences();
    /// Ends the edit in progress and checks the working times; a refusal shows its message at the picker.
    bool validateWorkingTimes();
    /// validateWorkingTimes, then the conflict with the calendar's other exceptions.
    bool validateException();

    // Actions
    void onNameChanged();
    void onWorkfreeChanged();
    void onPickerChanged(int range, bool isEnd, int64_t minute);
    void onOccurenceChanged();
    void onBeginnChanged();
    void onFinishChanged();
    void onRadioFinishChanged();
    void onFinishOccurrencesChanged();
    void onDailyFrequencyChanged();
    void onWeeklyFrequencyChanged();
    void onWeeklyDaysChanged(int clickedSegment);
    void onMonthlyFrequencyChanged();
    void onRadioMonthlyChanged();
    void onMonthlyAbsoluteDayChanged();
    void onMonthlyRelativeOrdinalChanged();
    void onMonthlyRelativeDayChanged();
    void onYearlyRadioChanged();
    void onYearlyAbsoluteDayChanged();
    void onYearlyAbsoluteMonthChanged();
    void onYearlyRelativOrdinalChanged();
    void onYearlyRelativeDayChanged();
    void onYearlyRelativeMonthChanged();
    void onBtnOKClicked();
    void onBtnCancelClicked();
    void currentLocaleDidChange();

    // Controls
    QLineEdit* edtName() const { return m_edtName; }
    QCheckBox* cbWorkfree() const { return m_cbWorkfree; }
    QWidget* timePickerContainer() const { return m_timePickerContainer; }
    PLWorkingTimesPickers* pickers() const { return m_pickers; }
    QComboBox* pbOccurence() const { return m_pbOccurence; }
    PLDatePicker* edtBegin() const { return m_edtBegin; }
    PLDatePicker* edtFinish() const { return m_edtFinish; }
    QSpinBox* edtOccurences() const { return m_edtOccurences; }
    QRadioButton* rbFinishAfter() const { return m_rbFinishAfter; }
    QRadioButton* rbFinishOn() const { return m_rbFinishOn; }
    QStackedWidget* containerView() const { return m_containerView; }
    QWidget* viewDaily() const { return m_viewDaily; }
    QWidget* viewWeekly() const { return m_viewWeekly; }
    QWidget* viewMonthly() const { return m_viewMonthly; }
    QWidget* viewYearly() const { return m_viewYearly; }
    QSpinBox* edtDailyFrequency() const { return m_edtDailyFrequency; }
    QSpinBox* edtWeeklyFrequency() const { return m_edtWeeklyFrequency; }
    PLSegmentedControl* scWeeklyDays() const { return m_scWeeklyDays; }
    QSpinBox* edtMonthlyFrequency() const { return m_edtMonthlyFrequency; }
    QRadioButton* rbMonthlyOn() const { return m_rbMonthlyOn; }
    QRadioButton* rbMonthlyOnThe() const { return m_rbMonthlyOnThe; }
    QComboBox* pbMonthlyRealtiveOrdinal() const { return m_pbMonthlyRealtiveOrdinal; }
    QComboBox* pbMonthlyRealtiveDay() const { return m_pbMonthlyRealtiveDay; }
    QSpinBox* edtMonthlyAbsoluteDay() const { return m_edtMonthlyAbsoluteDay; }
    QRadioButton* rbYearlyOn() const { return m_rbYearlyOn; }
    QRadioButton* rbYearlyOnThe() const { return m_rbYearlyOnThe; }
    QSpinBox* edtYearlyAbsoluteDay() const { return m_edtYearlyAbsoluteDay; }
    QComboBox* pbYearlyAbsoluteMonth() const { return m_pbYearlyAbsoluteMonth; }
    QComboBox* pbYearlyRelativeOrdinal() const { return m_pbYearlyRelativeOrdinal; }
    QComboBox* pbYearlyRelativeDay() const { return m_pbYearlyRelativeDay; }
    QComboBox* pbYearlyRelativeMonth() const { return m_pbYearlyRelativeMonth; }
    QPushButton* btnOK() const { return m_btnOK; }
    QPushButton* btnCancel() const { return m_btnCancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static PLEditCalendarExceptionController* openSheet(const std::shared_ptr<PLCalendarException>& exception,
        const std::shared_ptr<PLCalendarException>& oldException, QWidget* window, Completion completion);
    void buildControls();
    void fillWeekdayControls();
    /// Whether the exception has a type the sheet knows (1...7); a damaged one gets none written.
    bool hasKnownType() const;
    void setTimeAreaCollapsed(bool collapsed);
    void showRecurrencePage(QWidget* page);
    bool dateTextReads(PLDatePicker* field, const QString& text) const;
    void showFieldError(QWidget* field, const QString& message);

    std::shared_ptr<PLCalendarException> m_curException;
    std::shared_ptr<PLCalendarException> m_oldException;
    bool m_isNew = false;
    bool m_useEndDate = false;
    bool m_inInit = false;
    int64_t m_weekStartDay = 0;
    double m_initialTimeContainerHeight = 0;
    Completion m_completion;
    PLObserverToken m_localeObserver;

    QLabel* m_lblTitle = nullptr;
    QLineEdit* m_edtName = nullptr;
    QCheckBox* m_cbWorkfree = nullptr;
    QWidget* m_timePickerContainer = nullptr;
    QPropertyAnimation* m_timeAreaAnimation = nullptr;
    PLWorkingTimesPickers* m_pickers = nullptr;
    QComboBox* m_pbOccurence = nullptr;
    PLDatePicker* m_edtBegin = nullptr;
    PLDatePicker* m_edtFinish = nullptr;
    QSpinBox* m_edtOccurences = nullptr;
    QRadioButton* m_rbFinishAfter = nullptr;
    QRadioButton* m_rbFinishOn = nullptr;
    QStackedWidget* m_containerView = nullptr;
    QWidget* m_viewDaily = nullptr;
    QWidget* m_viewWeekly = nullptr;
    QWidget* m_viewMonthly = nullptr;
    QWidget* m_viewYearly = nullptr;
    QSpinBox* m_edtDailyFrequency = nullptr;
    QSpinBox* m_edtWeeklyFrequency = nullptr;
    PLSegmentedControl* m_scWeeklyDays = nullptr;
    QSpinBox* m_edtMonthlyFrequency = nullptr;
    QRadioButton* m_rbMonthlyOn = nullptr;
    QRadioButton* m_rbMonthlyOnThe = nullptr;
    QComboBox* m_pbMonthlyRealtiveOrdinal = nullptr;
    QComboBox* m_pbMonthlyRealtiveDay = nullptr;
    QSpinBox* m_edtMonthlyAbsoluteDay = nullptr;
    QRadioButton* m_rbYearlyOn = nullptr;
    QRadioButton* m_rbYearlyOnThe = nullptr;
    QSpinBox* m_edtYearlyAbsoluteDay = nullptr;
    QComboBox* m_pbYearlyAbsoluteMonth = nullptr;
    QComboBox* m_pbYearlyRelativeOrdinal = nullptr;
    QComboBox* m_pbYearlyRelativeDay = nullptr;
    QComboBox* m_pbYearlyRelativeMonth = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
