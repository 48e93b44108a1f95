#pragma once

#include "controls/ui/PLSheet.h"

#include <functional>
#include <memory>

class PLCalendar;
class PLProject;
class PLWeekdayPatternsEditor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

/// The sheet in which the user creates a base calendar: a new one whose weekday working times are defined
/// right here, or a copy of a base calendar of the project. Every switch between the two makes a fresh
/// calendar. The name is made unique with a number when another calendar bears it (the field keeps the typed
/// text). The sheet changes nothing in the project: the caller adds the calendar after OK.
class PLNewCalendarSheetController : public PLSheet
{
public:
    using Completion = std::function<void(int returnCode, const std::shared_ptr<PLCalendar>& calendar)>;

    /// Opens the sheet over the window. The completion (which may be empty) receives 1 and the new calendar
    /// after OK, 0 and the abandoned calendar after Cancel.
    static PLNewCalendarSheetController* newCalendarWithProject(
        PLProject* project, QWidget* onWindow, Completion completionHandler);

    PLNewCalendarSheetController(PLProject* project, QWidget* onWindow);

    const std::shared_ptr<PLCalendar>& curCalendar() const { return m_curCalendar; }

    /// Shows the selected weekdays of the calendar being defined.
    void initControls();
    /// Passes at once for a copy; otherwise the working-time check of the weekday controls.
    bool validateWorkingTimes();

    // Actions
    void onNameDidChange();
    void onOptionsChanged();
    void onBtnOKClicked();
    void onBtnCancelClicked();
    void cancelSheet() override { onBtnCancelClicked(); }

    // Controls
    QLineEdit* edtCalendarName() const { return m_edtCalendarName; }
    QRadioButton* rbMakeNew() const { return m_rbMakeNew; }
    QRadioButton* rbMakeCopy() const { return m_rbMakeCopy; }
    QComboBox* pbCalendars() const { return m_pbCalendars; }
    PLWeekdayPatternsEditor* weekdaysEditor() const { return m_editor; }
    QPushButton* btnOK() const { return m_btnOK; }
    QPushButton* btnCancel() const { return m_btnCancel; }

private:
    void buildControls();
    void fillCalendars();
    /// The name for the calendar: the typed text, made unique.
    QString calendarName() const;

    PLProject* m_project = nullptr;
    std::shared_ptr<PLCalendar> m_curCalendar;
    QLabel* m_lblTitle = nullptr;
    QLineEdit* m_edtCalendarName = nullptr;
    QRadioButton* m_rbMakeNew = nullptr;
    QRadioButton* m_rbMakeCopy = nullptr;
    QComboBox* m_pbCalendars = nullptr;
    PLWeekdayPatternsEditor* m_editor = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
