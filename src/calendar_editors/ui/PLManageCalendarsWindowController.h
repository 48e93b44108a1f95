#pragma once

#include "calendar_editors/PLCalendarTableEntry.h"
#include "calendar_editors/ui/PLCalendarEditPanes.h"
#include "calendar_editors/ui/PLCalendarEditParentDelegate.h"
#include "controls/ui/PLSheet.h"

#include <QList>
#include <QPointer>

#include <memory>

class PLCalendar;
class PLEditCalendarAdvancedViewController;
class PLEditCalendarBaseViewController;
class PLEditCalendarSimpleViewController;
class PLProject;
class PLSegmentedControl;
class PLTask;
class PLCalendarListModel;
class QComboBox;
class QFrame;
class QLabel;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;

/// The sheet in which the user manages every calendar of a project at once: the base calendars and the
/// calendars of the work resources in one list, the selected one in the simple or the advanced pane. It adds
/// (new or copied), removes and renames base calendars and picks the project calendar. It edits the project's
/// live calendars and calendar list: every shown calendar keeps a snapshot that Cancel restores (with the list
/// as it was), while OK keeps everything as one undo step that hands back copies taken before the sheet opened.
class PLManageCalendarsWindowController : public PLSheet, public PLCalendarEditParentDelegate
{
public:
    /// Opens the sheet over the window; nothing without a project or a window.
    static PLManageCalendarsWindowController* runModalSheetWithProject(PLProject* project, QWidget* onWindow);

    PLManageCalendarsWindowController(PLProject* project, QWidget* onWindow);
    ~PLManageCalendarsWindowController() override;

    /// Fills the sheet from the project: the pane the user default chooses, the rows (each calendar keeps its
    /// snapshot), the project calendar's row selected.
    void initSheet();
    /// Shows a calendar in the current pane (a derived one merged with its base first); none keeps the pane.
    void setCurrentCalendar(const std::shared_ptr<PLCalendar>& calendar);
    bool validateWorkingTimes();
    /// Validates and gives the project the calendar chosen in the sheet, quietly (the completion recalculates).
    bool updateCalendars();

    // Actions; `fromMenu` acts on the row the context menu was opened on
    void onSegmentDidChange(int segment);
    void onButtonAddCalendarClicked();
    void onButtonRemoveCaledndarClicked(bool fromMenu = false);
    void onButtonRenameCalendarClicked(bool fromMenu = false);
    /// The name field's action when editing of a calendar row ends.
    void onCalendarNameChanged(const QString& text);
    void onMakeProjectCalendarClicked(bool fromMenu = false);
    void onBaseCalendarPanelOKClicked();
    void onBaseCalendarPanelCancelClicked();
    void onButtonOKClicked();
    void onButtonCancelClicked();
    void cancelSheet() override { onButtonCancelClicked(); }

    void showProgress(bool show, const QString& text) override;

    /// Whether the row may become selected: never a group row, and only while the pane's times are valid.
    bool shouldSelectRow(int row);
    /// Selects the row as a click does (the same refusals).
    void selectRow(int row);
    /// The first selected row, -1 when none.
    int selectedRow() const;
    /// Enables the context menu's items for a click on the row (-1: no row).
    void validateContextMenu(int clickedRow);

    const QList<PLCalendarTableEntry>& calendars() const { return m_calendars; }
    const std::shared_ptr<PLCalendar>& projectCalendar() const { return m_projectCalendar; }
    const std::shared_ptr<PLCalendar>& currentCalendar() const { return m_currentCalendar; }
    const QList<std::shared_ptr<PLCalendar>>& deletedCalendars() const { return m_deletedCalendars; }
    const QList<std::shared_ptr<PLCalendar>>& createdCalendars() const { return m_createdCalendars; }
    /// A task whose own calendar was removed in the sheet, and the calendar it takes at OK.
    struct TaskCalendar
    {
        std::shared_ptr<PLTask> task;
        std::shared_ptr<PLCalendar> calendar;
    };
    const QList<TaskCalendar>& taskCalendars() const { return m_taskCalendars; }
    /// The tasks whose own calendar (as the sheet will leave it) is the calendar.
    QList<std::shared_ptr<PLTask>> tasksUsingCalendar(const PLCalendar* calendar) const;
    PLEditCalendarSimpleViewController* simpleEditController() const { return m_panes->simpleEditController(); }
    PLEditCalendarAdvancedViewController* advancedEditController() const { return m_panes->advancedEditController(); }
    PLEditCalendarBaseViewController* currentEditController() const { return m_panes->currentEditController(); }

    // Controls
    QListView* calendarsTable() const { return m_calendarsTable; }
    QFrame* calendarsTableFooterLine() const { return m_calendarsTableFooterLine; }
    QPushButton* calendarsTableBtnAdd() const { return m_btnAdd; }
    QPushButton* calendarsTableBtnRemove() const { return m_btnRemove; }
    PLSegmentedControl* tabView() const { return m_panes->tabView(); }
    QStackedWidget* vcCalendarEdit() const { return m_panes->stack(); }
    QLabel* progressStatus() const { return m_progressStatus; }
    QProgressBar* progress() const { return m_progress; }
    QPushButton* btnOK() const { return m_btnOK; }
    QPushButton* btnCancel() const { return m_btnCancel; }
    QMenu* calendarTableContextMenu() const { return m_contextMenu; }
    /// The base-calendar panel while it is open.
    QDialog* baseCalendarPanel() const { return m_baseCalendarPanel; }
    QComboBox* baseCalendarPanelPopupButton() const { return m_baseCalendarPanelPopup; }
    QLabel* baseCalendarPanelTitle() const { return m_baseCalendarPanelTitle; }
    /// The new calendar sheet while it is open.
    QDialog* newCalendarSheet() const { return m_newCalendarSheet; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildContextMenu();
    void reloadList();
    void updateFooterLine();
    void tableViewSelectionDidChange();
    /// The row a command acts on: the clicked row of the context menu, else the first selected one.
    int chosenRow(bool fromMenu) const;
    void refuse(int row, const QString& key);
    void removeCalendarAtRow(int row);
    void openBaseCalendarPanel(int row);
    int rowOfCalendar(const PLCalendar* calendar) const;

    PLProject* m_project = nullptr;
    QList<PLCalendarTableEntry> m_calendars;
    QList<std::shared_ptr<PLCalendar>> m_deletedCalendars;
    QList<std::shared_ptr<PLCalendar>> m_createdCalendars;
    QList<TaskCalendar> m_taskCalendars;
    std::shared_ptr<PLCalendar> m_projectCalendar;
    std::shared_ptr<PLCalendar> m_currentCalendar;
    std::unique_ptr<PLCalendarEditPanes> m_panes;
    PLCalendarListModel* m_model = nullptr;
    QListView* m_calendarsTable = nullptr;
    QFrame* m_calendarsTableFooterLine = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnRemove = nullptr;
    QLabel* m_lblSheetTitle = nullptr;
    QLabel* m_progressStatus = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QMenu* m_contextMenu = nullptr;
    int m_clickedRow = -1;
    QPointer<QDialog> m_baseCalendarPanel;
    QComboBox* m_baseCalendarPanelPopup = nullptr;
    QLabel* m_baseCalendarPanelTitle = nullptr;
    std::shared_ptr<PLCalendar> m_calendarToRemove;
    QPointer<QDialog> m_newCalendarSheet;
};
