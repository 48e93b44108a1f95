#pragma once

#include "calendar_editors/PLCalendarEditorLists.h"
#include "calendar_editors/ui/PLDayMatrixDelegate.h"
#include "calendar_editors/ui/PLEditCalendarBaseViewController.h"
#include "calendar_editors/ui/PLExceptionTableCellView.h"
#include "exchange/PLICalHolidayParser.h"
#include "foundation/PLDateTime.h"
#include "platform/PLCalendarStore.h"

#include <QFileDialog>
#include <QList>
#include <QPointer>

#include <memory>

class PLCalendarException;
class PLCalendarWorkWeek;
class PLDayOfMonthMatrix;
class PLSegmentedControl;
class PLWeekdayMatrix;
class QAbstractTableModel;
class QAction;
class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

/// The advanced calendar pane: the shown calendar one month at a time as a grid of 42 days that marks
/// work-free and defined days, a description of the selected day, and the calendar's exception definitions or
/// work weeks in one table, added, edited and removed through their editors. Every change goes into the
/// calendar at once (the sheets keep the snapshots). A derived calendar shows and edits its own definitions and
/// work weeks, while the grid's work-free colour follows the merged calendar. Nothing here can be invalid.
class PLEditCalendarAdvancedViewController : public PLEditCalendarBaseViewController,
                                             public PLDayMatrixDelegate,
                                             public PLICalHolidayParserDelegate
{
public:
    /// Which list the table shows.
    enum List {
        ExceptionList = 0,
        WorkWeekList = 1,
    };

    explicit PLEditCalendarAdvancedViewController(
        PLCalendarEditParentDelegate* parentController, QWidget* parent = nullptr);
    ~PLEditCalendarAdvancedViewController() override;

    /// The base's part, then the month of today (kept inside the project's span), the year menu, both
    /// matrices, both lists, the check box and the description.
    void initControls() override;
    /// The description of the first selected day.
    void updateProps() override;

    /// Shows the month holding the date (the grid is not redrawn).
    void setMonth(PLDateTime date);
    const PLEditorMonthState& month() const { return m_month; }
    void initWeekdDaysMatrix();
    void setupDayOfMonthMatrix();
    void buildYearMenu();
    void rebuildExeptions();
    void rebuildWorkWeeks();
    /// Moves the month to the definition when it is out of view and highlights the days it made.
    void showException(const std::shared_ptr<PLCalendarException>& exception);

    const QList<PLExceptionTableEntry>& exceptions() const { return m_exceptions; }
    const QList<PLWorkWeekTableEntry>& workWeeks() const { return m_workWeeks; }
    List shownList() const { return m_shownList; }
    /// What a row of the shown list displays.
    PLExceptionTableCellView viewForRow(int row) const;
    int numberOfRows() const;
    /// The selected rows of the table, ascending.
    QList<int> selectedRows() const;
    /// Selects exactly these rows of the table.
    void selectRows(const QList<int>& rows);

    // Actions
    void onBaseCalendarChanged();
    void onDateNavClicked(int segment);
    void onMonthYearChanged(int64_t year);
    void onMatrixDayOfMonthClicked();
    void onMatrixDayOfMonthDblClicked();
    void onTvExceptionsWorkWeeksDblClicked();
    void onButtonAddExceptionClicked();
    void onButtonRemoveExceptionClicked();
    void onButtonOptionsClicked();
    void onScExceptionsWorkWeeksChanged(int segment);
    void onAlwaysStartWithAdvancedViewClicked();
    /// Enables the items of one of the pane's menus for the table's selection.
    void validateMenu(QMenu* menu) const;
    /// The menu the table's context menu shows for a click on the row (-1: none): the row clicked becomes the
    /// only selected one unless it is the first selected or several are selected.
    QMenu* menuForRow(int row);

    bool shouldChangeSelection(PLDayMatrix* matrix, QMouseEvent* event) override;

    // Days off from outside: the user's calendars and iCalendar files

    /// The calendar store the import reads; made on first use over the user's calendar folder.
    PLCalendarStore* eventStore();
    void setEventStore(std::unique_ptr<PLCalendarStore> store);
    /// Fills the import submenu with the calendars (hidden, with one inactive item, when there are none),
    /// then pops up the exception menu at the options button.
    void popupExceptionMenu(const QList<PLCalendarStoreCalendar>& calendars);
    void prepareExceptionMenu(const QList<PLCalendarStoreCalendar>& calendars);
    /// Imports the events of one calendar of the store, from this year to ten years on: the store is asked for
    /// access and read where it answers; the calendar changes on this thread only.
    void importCalendar(const PLCalendarStoreCalendar& calendar);
    /// Reads the events of the calendar (on the store's thread) and hands their days to this thread.
    void generateCalendarMenu(const PLCalendarStoreCalendar& calendar);
    /// Opens the file panel for iCalendar files (several at once), without blocking.
    void loadICalFile();
    /// Imports the files: all are read first; a file that does not read shows its error and imports nothing.
    bool importICalFiles(const QStringList& paths);
    /// Adds every range as a work-free exception, expands the calendar once and refreshes the pane.
    void addImportedDays(const QList<PLICalHolidayParser::DayRange>& ranges);
    QAction* calendarsMenuItem() const { return m_calendarsMenuItem; }
    /// The file panel while it is open.
    QFileDialog* openPanel() const { return m_openPanel; }

    PLDateTime parserNeedsProjectStartDate(PLICalHolidayParser& parser) override;
    void parserHadEventFrom(
        PLICalHolidayParser& parser, PLDateTime firstDay, PLDateTime lastDay, const QString& hint) override;

    // Controls
    PLSegmentedControl* scDateNav() const { return m_scDateNav; }
    QToolButton* pbMonthYear() const { return m_pbMonthYear; }
    PLWeekdayMatrix* mxWeekDays() const { return m_mxWeekDays; }
    PLDayOfMonthMatrix* mxDayOfMonth() const { return m_mxDayOfMonth; }
    QLabel* lblDayDescription() const { return m_lblDayDescription; }
    PLSegmentedControl* scExceptionsWorkWeeks() const { return m_scExceptionsWorkWeeks; }
    QTableView* tvExceptionsWorkWeeks() const { return m_tvExceptionsWorkWeeks; }
    QFrame* footerLine() const { return m_footerLine; }
    QPushButton* btnAdd() const { return m_btnAdd; }
    QPushButton* btnRemove() const { return m_btnRemove; }
    QToolButton* btnOptions() const { return m_btnOptions; }
    QCheckBox* cbAlwaysStartWith() const { return m_cbAlwaysStartWith; }
    QMenu* exceptionsMenu() const { return m_exceptionsMenu; }
    QMenu* exceptionsPopupMenu() const { return m_exceptionsPopupMenu; }
    QMenu* workWeeksMenu() const { return m_workWeeksMenu; }
    /// The exception or work week editor this pane has open, if any.
    QDialog* openEditor() const { return m_openEditor; }

protected:
    void currentLocaleDidChange() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void reloadTable();
    void updateFooterLine();
    void deselectAll();
    void tableSelectionDidChange();
    /// The day of the date as the editors mark it, the dated day of a work week or definition included.
    std::shared_ptr<PLCalendarWorkWeek> ownWorkWeek(const PLCalendarWorkWeek* workWeek) const;
    void newExceptionFor(PLDateTime start, PLDateTime finish);
    void editException(const std::shared_ptr<PLCalendarException>& exception);
    void editWorkWeek(const std::shared_ptr<PLCalendarWorkWeek>& workWeek);
    void refreshAfterExceptionEdit(const std::shared_ptr<PLCalendarException>& exception);
    void refreshAfterWorkWeekEdit(const std::shared_ptr<PLCalendarWorkWeek>& workWeek);
    void showList(List list);
    QString shortDate(PLDateTime date) const;

    PLEditorMonthState m_month;
    QList<PLExceptionTableEntry> m_exceptions;
    QList<PLWorkWeekTableEntry> m_workWeeks;
    List m_shownList = ExceptionList;
    PLSegmentedControl* m_scDateNav = nullptr;
    QToolButton* m_pbMonthYear = nullptr;
    QMenu* m_yearMenu = nullptr;
    PLWeekdayMatrix* m_mxWeekDays = nullptr;
    PLDayOfMonthMatrix* m_mxDayOfMonth = nullptr;
    QLabel* m_lblDayDescription = nullptr;
    PLSegmentedControl* m_scExceptionsWorkWeeks = nullptr;
    QTableView* m_tvExceptionsWorkWeeks = nullptr;
    QAbstractTableModel* m_tableModel = nullptr;
    QFrame* m_footerLine = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnRemove = nullptr;
    QToolButton* m_btnOptions = nullptr;
    QCheckBox* m_cbAlwaysStartWith = nullptr;
    QMenu* m_exceptionsMenu = nullptr;
    QMenu* m_exceptionsPopupMenu = nullptr;
    QMenu* m_workWeeksMenu = nullptr;
    QPointer<QDialog> m_openEditor;
    std::unique_ptr<PLCalendarStore> m_sharedEventStore;
    QAction* m_calendarsMenuItem = nullptr;
    QPointer<QFileDialog> m_openPanel;
    bool m_inTableUpdate = false;
};
