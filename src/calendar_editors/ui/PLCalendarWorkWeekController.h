#pragma once

#include "foundation/PLDateTime.h"

#include <QDialog>

#include <functional>
#include <memory>

class PLCalendar;
class PLCalendarWorkWeek;
class PLDatePicker;
class PLWeekdayPatternsEditor;
class QLabel;
class QLineEdit;
class QPushButton;

/// The sheet in which the user creates a work week of a calendar or edits one: its name, its start and
/// finish, and weekday by weekday whether the day is work-free and its working-time ranges. Every change goes
/// into the work week at once; the calendar itself is never touched (the caller applies the work week after
/// OK). OK refuses invalid working times and a date range that overlaps another work week of the calendar
/// (the one with the same UID is the edited week itself). The default work week keeps its name and has no
/// dates: those controls are disabled for it.
///
/// It opens window-modal over a window with open(); the completion receives 1 for OK and 0 for Cancel.
class PLCalendarWorkWeekController : public QDialog
{
public:
    using NewCompletion = std::function<void(int returnCode, const std::shared_ptr<PLCalendarWorkWeek>& workWeek)>;
    using EditCompletion = std::function<void(int returnCode)>;

    /// Opens the sheet for a new work week of the calendar over the two dates, made from copies of the
    /// calendar's default weekday patterns. The completion receives the work week also on Cancel (the caller
    /// then drops it).
    static PLCalendarWorkWeekController* newWorkWeek(const std::shared_ptr<PLCalendar>& calendar, PLDateTime start,
        PLDateTime finish, QWidget* window, NewCompletion completion);
    /// Opens the sheet for a work week (the caller's copy, which the sheet changes in place).
    static PLCalendarWorkWeekController* editWorkWeek(
        const std::shared_ptr<PLCalendarWorkWeek>& workWeek, QWidget* window, EditCompletion completion);

    explicit PLCalendarWorkWeekController(QWidget* window = nullptr);
    ~PLCalendarWorkWeekController() override;

    PLCalendar* curCalendar() const { return m_curCalendar; }
    const std::shared_ptr<PLCalendarWorkWeek>& curWorkWeek() const { return m_curWorkWeek; }
    bool isNew() const { return m_isNew; }

    /// Shows the work week: name and dates, the weekday row and the selected weekdays.
    void initControls();
    /// Ends the edit in progress and checks the pickers; a refusal shows its message at the picker.
    bool validateWorkingTimes();
    /// validateWorkingTimes, then the overlap with the calendar's other work weeks.
    bool validateWorkWeek();

    // Actions
    void onNameChanged();
    void onBeginChanged();
    void onEndChanged();
    void onBtnOKClicked();
    void onBtnCancelClicked();

    // Controls
    QLineEdit* edtName() const { return m_edtName; }
    PLDatePicker* edtStart() const { return m_edtStart; }
    PLDatePicker* edtFinish() const { return m_edtFinish; }
    PLWeekdayPatternsEditor* weekdaysEditor() const { return m_editor; }
    QPushButton* btnOK() const { return m_btnOK; }
    QPushButton* btnCancel() const { return m_btnCancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start(PLCalendar* calendar, const std::shared_ptr<PLCalendarWorkWeek>& workWeek, bool isNew);
    void showFieldError(QWidget* field, const QString& message);

    PLCalendar* m_curCalendar = nullptr;
    std::shared_ptr<PLCalendar> m_heldCalendar;
    std::shared_ptr<PLCalendarWorkWeek> m_curWorkWeek;
    bool m_isNew = false;
    QLabel* m_lblTitle = nullptr;
    QLineEdit* m_edtName = nullptr;
    PLDatePicker* m_edtStart = nullptr;
    PLDatePicker* m_edtFinish = nullptr;
    PLWeekdayPatternsEditor* m_editor = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
