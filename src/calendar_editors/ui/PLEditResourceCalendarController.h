#pragma once

#include "calendar_editors/ui/PLCalendarEditPanes.h"
#include "calendar_editors/ui/PLCalendarEditParentDelegate.h"
#include "controls/ui/PLSheet.h"

#include <memory>

class PLCalendar;
class PLEditCalendarAdvancedViewController;
class PLEditCalendarBaseViewController;
class PLEditCalendarSimpleViewController;
class PLProject;
class PLResource;
class PLSegmentedControl;
class QLabel;
class QProgressBar;
class QPushButton;

/// The sheet in which the user edits one resource's calendar (derived from a base calendar of the project) in
/// the simple or the advanced pane. It edits the calendar in place from a snapshot that Cancel restores, base
/// calendar included; OK records one undo step that gives the resource back a copy taken before the sheet
/// opened.
class PLEditResourceCalendarController : public PLSheet, public PLCalendarEditParentDelegate
{
public:
    /// Opens the sheet over the window; nothing without a resource (of a project) or a window.
    static PLEditResourceCalendarController* runModalSheetWithResource(PLResource* resource, QWidget* onWindow);

    PLEditResourceCalendarController(PLResource* resource, QWidget* onWindow);
    ~PLEditResourceCalendarController() override;

    /// Keeps the calendar, takes its snapshot, merges it with its base and shows it in the current pane.
    void setCurrentCalendar(const std::shared_ptr<PLCalendar>& calendar);
    bool validateWorkingTimes();
    bool updateCalendars() { return validateWorkingTimes(); }

    void onSegmentDidChange(int segment);
    void onButtonOKClicked();
    void onButtonCancelClicked();
    void cancelSheet() override { onButtonCancelClicked(); }
    void showProgress(bool show, const QString& text) override;

    PLResource* resource() const { return m_resource; }
    const std::shared_ptr<PLCalendar>& currentCalendar() const { return m_currentCalendar; }
    PLEditCalendarSimpleViewController* simpleEditController() const { return m_panes->simpleEditController(); }
    PLEditCalendarAdvancedViewController* advancedEditController() const { return m_panes->advancedEditController(); }
    PLEditCalendarBaseViewController* currentEditController() const { return m_panes->currentEditController(); }
    QLabel* lblTitle() const { return m_lblTitle; }
    PLSegmentedControl* tabView() const { return m_panes->tabView(); }
    QLabel* advPropsProgressLabel() const { return m_progressLabel; }
    QPushButton* btnOK() const { return m_btnOK; }
    QPushButton* btnCancel() const { return m_btnCancel; }

private:
    void buildControls();

    PLResource* m_resource = nullptr;
    PLProject* m_project = nullptr;
    std::shared_ptr<PLCalendar> m_currentCalendar;
    std::unique_ptr<PLCalendarEditPanes> m_panes;
    QLabel* m_lblTitle = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressLabel = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
