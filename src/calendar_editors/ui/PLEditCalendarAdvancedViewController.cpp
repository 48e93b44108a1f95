/*
 * Shows one calendar a month at a time as a day grid above a table that holds either its
 * exceptions or its work weeks. The month state and the two cached lists are the shared state: the
 * handlers change one of them first and then redraw what depends on it, in the order month, year
 * menu, grid, description. The table model keeps no rows and asks the pane for each cell. Grid and
 * table selections are kept in step, with a flag that silences the table's selection handler while
 * the pane itself changes the table. Calendar access may be answered on another thread, so that
 * result is queued back before a menu opens.
 */
#include "calendar_editors/ui/PLEditCalendarAdvancedViewController.h"

#include "calendar_editors/PLCalendarMonthGrid.h"
#include "calendar_editors/ui/PLCalendarWorkWeekController.h"
#include "calendar_editors/ui/PLDayOfMonthMatrix.h"
#include "calendar_editors/ui/PLEditCalendarExceptionController.h"
#include "calendar_editors/ui/PLWeekdayMatrix.h"
#include "calendar_editors/ui/PLWeekdayPatternsEditor.h"
#include "controls/ui/PLSmallControls.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "model/project/PLProject.h"
#include "platform/PLDateFormatter.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUserDefaults.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString advancedPaneText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLManageCalendars"), QString::fromLatin1(key));
}

const QString ShowAdvancedDefault = QStringLiteral("PLDefaultsShowAdvancedCalendarPropsView");

// The menu items are told apart by what they do.
enum class PaneAction {
    // Starts at 1 because an action without data converts to 0. Such an action matches none of
    // these values and takes the default branch in validateMenu.
    Add = 1,
    Edit,
    Remove,
};

PaneAction actionOf(const QAction* action)
{
    return PaneAction(action->data().toInt());
}

// The table shows the list the pane's segment chooses, in three columns: name, start, finish.
class ExceptionsWorkWeeksModel : public QAbstractTableModel
{
public:
    // The pane is both the QObject parent and the source of the rows, so the model is deleted with
    // the pane it reads from.
    explicit ExceptionsWorkWeeksModel(PLEditCalendarAdvancedViewController* pane)
        : QAbstractTableModel(pane)
        , m_pane(pane)
    { }

    // A table has no child rows, so a valid parent gets 0 here and in columnCount.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_pane->numberOfRows(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        // Builds the whole row for each cell asked for and returns one field of it. A row outside
        // the shown list gives an empty view, and so blank cells.
        const PLExceptionTableCellView view = m_pane->viewForRow(index.row());
        switch (index.column()) {
        case 0:
            return view.text;
        case 1:
            return view.lblStart;
        default:
            return view.lblFinish;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const keys[] = { "Name", "Start", "Finish" };
        // The clamp keeps the index inside the three keys, whatever section is asked for. Colons
        // are stripped from the localized text before it serves as a column title.
        return advancedPaneText(keys[std::clamp(section, 0, 2)]).remove(QLatin1Char(':'));
    }
    // The lists live in the pane, so the model cannot tell which rows changed and resets as a
    // whole. The view's selection is lost with the reset.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    PLEditCalendarAdvancedViewController* m_pane;
};

} // namespace

PLEditCalendarAdvancedViewController::PLEditCalendarAdvancedViewController(
    PLCalendarEditParentDelegate* parentController, QWidget* parent)
    : PLEditCalendarBaseViewController(parentController, parent)
{
    // No calendar is consulted yet, so this is simply the month of today. initControls later sets
    // it again from the project's span and fills the controls.
    m_month = monthStateForDate(todayDateTime(), editorWeekStartDay());
    buildControls();
    buildMenus();
}

PLEditCalendarAdvancedViewController::~PLEditCalendarAdvancedViewController() = default;

void PLEditCalendarAdvancedViewController::buildControls()
{
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(0, 0, 0, 0);

    auto* navigation = new QHBoxLayout;
    m_pbMonthYear = new QToolButton(contentArea());
    m_pbMonthYear->setPopupMode(QToolButton::InstantPopup);
    m_yearMenu = new QMenu(m_pbMonthYear);
    m_pbMonthYear->setMenu(m_yearMenu);
    m_scDateNav = new PLSegmentedControl(contentArea());
    // The three segments act as push buttons and keep no selected state. Their indexes 0, 1 and 2
    // (back, today, forward) go unchanged to navigatedMonthDate.
    m_scDateNav->setTracking(PLSegmentedControl::Tracking::Momentary);
    m_scDateNav->setSegmentCount(3);
    m_scDateNav->setLabel(QStringLiteral("\u25C0"), 0);
    m_scDateNav->setLabel(QStringLiteral("\u25CF"), 1);
    m_scDateNav->setLabel(QStringLiteral("\u25B6"), 2);
    m_scDateNav->setToolTip(advancedPaneText("PLPreviousMonthTooltip"), 0);
    m_scDateNav->setToolTip(advancedPaneText("PLTodayTooltip"), 1);
    m_scDateNav->setToolTip(advancedPaneText("PLNextMonthTooltip"), 2);
    m_scDateNav->setFixedSize(90, 24);
    m_scDateNav->setAction([this](int segment) { onDateNavClicked(segment); });
    navigation->addWidget(m_pbMonthYear);
    navigation->addStretch(1);
    navigation->addWidget(m_scDateNav);
    layout->addLayout(navigation);

    m_mxWeekDays = new PLWeekdayMatrix(contentArea());
    m_mxWeekDays->setDelegate(this);
    m_mxDayOfMonth = new PLDayOfMonthMatrix(contentArea());
    m_mxDayOfMonth->setDelegate(this);
    // The grid has to accept having no selected day: deselectAll and a table selection of several
    // exceptions both leave it that way.
    m_mxDayOfMonth->setAllowsEmptySelection(true);
    m_mxDayOfMonth->setAction([this] { onMatrixDayOfMonthClicked(); });
    m_mxDayOfMonth->setDoubleAction([this] { onMatrixDayOfMonthDblClicked(); });
    layout->addWidget(m_mxWeekDays, 0, Qt::AlignHCenter);
    layout->addWidget(m_mxDayOfMonth, 0, Qt::AlignHCenter);

    m_lblDayDescription = new QLabel(contentArea());
    m_lblDayDescription->setWordWrap(true);
    m_lblDayDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reserves four lines of text, so the table below does not move when the description changes
    // between shorter texts.
    m_lblDayDescription->setMinimumHeight(m_lblDayDescription->fontMetrics().lineSpacing() * 4);
    layout->addWidget(m_lblDayDescription);

    m_scExceptionsWorkWeeks = new PLSegmentedControl(contentArea());
    m_scExceptionsWorkWeeks->setSegmentCount(2);
    m_scExceptionsWorkWeeks->setLabel(advancedPaneText("PLExceptionsLabel"), 0);
    m_scExceptionsWorkWeeks->setLabel(advancedPaneText("PLWorkWeeksLabel"), 1);
    // Must agree with the initial m_shownList, which is ExceptionList with the value 0.
    m_scExceptionsWorkWeeks->setSelected(true, 0);
    m_scExceptionsWorkWeeks->setFixedSize(220, 24);
    m_scExceptionsWorkWeeks->setAction([this](int segment) { onScExceptionsWorkWeeksChanged(segment); });
    layout->addWidget(m_scExceptionsWorkWeeks, 0, Qt::AlignHCenter);

    m_tvExceptionsWorkWeeks = new QTableView(contentArea());
    auto* model = new ExceptionsWorkWeeksModel(this);
    m_tableModel = model;
    // setModel gives the view its selection model, so the selectionChanged connection below has to
    // come after this call. Setting another model later would leave that connection on the old
    // selection model.
    m_tvExceptionsWorkWeeks->setModel(model);
    m_tvExceptionsWorkWeeks->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tvExceptionsWorkWeeks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tvExceptionsWorkWeeks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tvExceptionsWorkWeeks->verticalHeader()->hide();
    m_tvExceptionsWorkWeeks->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tvExceptionsWorkWeeks->setShowGrid(false);
    m_tvExceptionsWorkWeeks->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tvExceptionsWorkWeeks, &QTableView::doubleClicked, this,
        [this](const QModelIndex&) { onTvExceptionsWorkWeeksDblClicked(); });
    connect(m_tvExceptionsWorkWeeks, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // A click below the last row gives row -1, which menuForRow accepts. It may change the
        // selection, so it has to run before validateMenu, which enables the items from the
        // selected rows.
        QMenu* menu = menuForRow(m_tvExceptionsWorkWeeks->indexAt(position).row());
        validateMenu(menu);
        menu->popup(m_tvExceptionsWorkWeeks->viewport()->mapToGlobal(position));
    });
    connect(m_tvExceptionsWorkWeeks->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { tableSelectionDidChange(); });
    auto* deleteAction = new QAction(m_tvExceptionsWorkWeeks);
    deleteAction->setShortcuts({ QKeySequence::Delete, QKeySequence(Qt::Key_Backspace) });
    // Restricts Delete and Backspace to the moment the table itself has the focus. With a wider
    // context, the keys could remove rows while the user works in another control of the window.
    deleteAction->setShortcutContext(Qt::WidgetShortcut);
    connect(deleteAction, &QAction::triggered, this, [this] { onButtonRemoveExceptionClicked(); });
    m_tvExceptionsWorkWeeks->addAction(deleteAction);
    layout->addWidget(m_tvExceptionsWorkWeeks, 1);

    m_footerLine = new QFrame(contentArea());
    m_footerLine->setFrameShape(QFrame::HLine);
    m_footerLine->setFrameShadow(QFrame::Plain);
    m_footerLine->hide();
    layout->addWidget(m_footerLine);

    auto* buttons = new QHBoxLayout;
    m_btnAdd = new QPushButton(QStringLiteral("+"), contentArea());
    m_btnAdd->setToolTip(advancedPaneText("PLAddExceptionTooltip"));
    m_btnAdd->setFixedWidth(32);
    m_btnRemove = new QPushButton(QStringLiteral("\u2212"), contentArea());
    m_btnRemove->setToolTip(advancedPaneText("PLRemoveExceptionTooltip"));
    m_btnRemove->setFixedWidth(32);
    m_btnRemove->setEnabled(false);
    m_btnOptions = new QToolButton(contentArea());
    m_btnOptions->setText(QStringLiteral("\u2699"));
    m_btnOptions->setArrowType(Qt::NoArrow);
    // The button has no menu of its own: which menu opens depends on the shown list, and the
    // exception menu first needs the store's calendars. The click handler therefore opens it.
    m_btnOptions->setPopupMode(QToolButton::DelayedPopup);
    m_btnOptions->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_cbAlwaysStartWith = new QCheckBox(advancedPaneText("PLAlwaysStartWithAdvancedProps"), contentArea());
    connect(m_btnAdd, &QPushButton::clicked, this, [this] { onButtonAddExceptionClicked(); });
    connect(m_btnRemove, &QPushButton::clicked, this, [this] { onButtonRemoveExceptionClicked(); });
    connect(m_btnOptions, &QToolButton::clicked, this, [this] { onButtonOptionsClicked(); });
    // Uses clicked rather than toggled, so the setChecked call in initControls does not write the
    // preference back.
    connect(m_cbAlwaysStartWith, &QCheckBox::clicked, this, [this] { onAlwaysStartWithAdvancedViewClicked(); });
    buttons->addWidget(m_btnAdd);
    buttons->addWidget(m_btnRemove);
    buttons->addWidget(m_btnOptions);
    buttons->addStretch(1);
    buttons->addWidget(m_cbAlwaysStartWith);
    layout->addLayout(buttons);

    // activated is sent for a choice by the user only, so filling the combo box or setting its
    // index in code does not change the calendar's base.
    connect(pbBaseCalendar(), &QComboBox::activated, this, [this](int) { onBaseCalendarChanged(); });
}

void PLEditCalendarAdvancedViewController::buildMenus()
{
    // Puts the action in two places: the item's data, from which validateMenu decides what to
    // enable, and the lambda, which runs the handler. All menus therefore share the handlers of
    // the buttons and the double click.
    const auto addItem = [this](QMenu* menu, const char* key, PaneAction action) {
        QAction* item = menu->addAction(advancedPaneText(key));
        item->setData(int(action));
        connect(item, &QAction::triggered, this, [this, action] {
            switch (action) {
            case PaneAction::Add:
                onButtonAddExceptionClicked();
                break;
            case PaneAction::Edit:
                onTvExceptionsWorkWeeksDblClicked();
                break;
            case PaneAction::Remove:
                onButtonRemoveExceptionClicked();
                break;
            }
        });
    };
    // The import items join the exception menu with the calendar import.
    m_exceptionsMenu = new QMenu(advancedPaneText("Exceptions"), this);
    // The exceptions have two menus with the same first three items. This one belongs to the
    // table's context menu, while m_exceptionsMenu opens from the options button and alone gets
    // the import items below.
    m_exceptionsPopupMenu = new QMenu(advancedPaneText("Exceptions"), this);
    for (QMenu* menu : { m_exceptionsMenu, m_exceptionsPopupMenu }) {
        addItem(menu, "PLAddException", PaneAction::Add);
        addItem(menu, "PLEditException", PaneAction::Edit);
        addItem(menu, "PLRemoveException", PaneAction::Remove);
    }
    m_exceptionsMenu->addSeparator();
    // addMenu does not take ownership, so the submenu gets the exception menu as its parent. The
    // action returned is kept as the handle to the submenu.
    m_calendarsMenuItem = m_exceptionsMenu->addMenu(new QMenu(advancedPaneText("PLImportCalendar"), m_exceptionsMenu));
    QAction* loadFile = m_exceptionsMenu->addAction(advancedPaneText("PLLoadIcsFile"));
    connect(loadFile, &QAction::triggered, this, [this] { loadICalFile(); });
    m_workWeeksMenu = new QMenu(advancedPaneText("WorkWeeks"), this);
    addItem(m_workWeeksMenu, "PLAddWorkWeek", PaneAction::Add);
    addItem(m_workWeeksMenu, "PLEditWorkWeek", PaneAction::Edit);
    addItem(m_workWeeksMenu, "PLRemoveWorkWeek", PaneAction::Remove);
}

// Month and grid

void PLEditCalendarAdvancedViewController::setMonth(PLDateTime date)
{
    // Changes the state only. The year menu, the month title and the grid still show the old month
    // until buildYearMenu and setupDayOfMonthMatrix run.
    m_month = monthStateForDate(date, editorWeekStartDay());
}

void PLEditCalendarAdvancedViewController::initControls()
{
    PLEditCalendarBaseViewController::initControls();
    const PLProject* project = curCalendar() ? curCalendar()->project() : nullptr;
    // The month has to be set before the next three calls, which all read m_month. Without a
    // calendar or project, the month of today is used as it is.
    setMonth(project ? clampedToday(todayDateTime(), project->startDate(), project->finishDate()) : todayDateTime());
    buildYearMenu();
    initWeekdDaysMatrix();
    setupDayOfMonthMatrix();
    rebuildExeptions();
    rebuildWorkWeeks();
    m_cbAlwaysStartWith->setChecked(PLUserDefaults::standardUserDefaults().boolForKey(ShowAdvancedDefault));
    updateProps();
}

// A new locale can start the week on another day, which moves the dates to other cells. Selected
// cells are held by index and would then stand for different days, so both selections are dropped
// before the grid is filled again. The month also returns to today within the project's span.
void PLEditCalendarAdvancedViewController::currentLocaleDidChange()
{
    const PLProject* project = curCalendar() ? curCalendar()->project() : nullptr;
    setMonth(project ? clampedToday(todayDateTime(), project->startDate(), project->finishDate()) : todayDateTime());
    m_mxWeekDays->deselectAllCells();
    m_mxDayOfMonth->deselectAllCells();
    buildYearMenu();
    initWeekdDaysMatrix();
    setupDayOfMonthMatrix();
    updateProps();
}

void PLEditCalendarAdvancedViewController::initWeekdDaysMatrix()
{
    // The names are laid out from the same start day as the grid, taken from m_month, so each
    // heading stands over its own column.
    m_mxWeekDays->fillWeekdays(m_month.weekStartDay, shortWeekdayNamesForCalendar(curCalendar().get()));
}

// Rebuilds the menu around the shown month, since the years offered depend on it. clear() also
// deletes the old actions, as the menu owns them. Call it after setMonth, or the check mark lands
// on the previous year.
void PLEditCalendarAdvancedViewController::buildYearMenu()
{
    m_yearMenu->clear();
    const int64_t shownYear = yearOfDateTime(m_month.beginOfCurrentMonth);
    for (const int64_t year : yearMenuYears(m_month.beginOfCurrentMonth)) {
        QAction* item = m_yearMenu->addAction(QString::number(year));
        item->setData(QVariant::fromValue<qlonglong>(year));
        item->setCheckable(true);
        item->setChecked(year == shownYear);
        connect(item, &QAction::triggered, this, [this, year] { onMonthYearChanged(year); });
    }
}

// Turns the marks computed for the month into cells and repaints. Without a calendar it returns
// early and leaves the title and cells as they were.
void PLEditCalendarAdvancedViewController::setupDayOfMonthMatrix()
{
    const std::shared_ptr<PLCalendar>& calendar = curCalendar();
    if (!calendar)
        return;
    const QDate first = nsDateFromDateTime(m_month.beginOfCurrentMonth).date();
    m_pbMonthYear->setText(QLocale().toString(first, QStringLiteral("MMM yyyy")));
    const std::array<PLMonthGridCell, PLMonthGridCellCount> marks = markMonthGrid(*calendar, m_month);
    for (int i = 0; i < PLMonthGridCellCount; ++i) {
        const PLMonthGridCell& mark = marks[i];
        PLDayCell cell(QString::number(mark.dayOfMonth));
        // The cell carries its full date because the day number alone is ambiguous: the grid also
        // has days of the neighbouring months. updateProps reads this date back for the
        // description.
        cell.setDate(mark.date);
        cell.setTag(int(mark.dayOfMonth));
        cell.setOutOfRange(mark.outOfRange);
        cell.setEdited(mark.edited);
        cell.setToolTip(mark.toolTip);
        if (mark.workfree)
            cell.setTextColor(QColor(Qt::red));
        // The marks run row by row, seven to a week: index 16 goes to row 2, column 2, and the
        // last index, 41, to row 5, column 6.
        m_mxDayOfMonth->putCell(cell, i / 7, i % 7);
    }
    m_mxWeekDays->update();
    m_mxDayOfMonth->update();
}

void PLEditCalendarAdvancedViewController::updateProps()
{
    PLEditCalendarBaseViewController::updateProps();
    const PLDayDescriptionTexts texts = PLDayDescriptionTexts::localized();
    const std::shared_ptr<PLCalendar>& calendar = curCalendar();
    const QList<int> selected = m_mxDayOfMonth->selectedIndexes();
    // No calendar and no selected day both end in the same placeholder text, so this can be called
    // after any deselection.
    if (!calendar || selected.isEmpty()) {
        m_lblDayDescription->setText(texts.noSelection);
        return;
    }
    const PLProject* project = calendar->project();
    const PLDateFormatter dateFormatter(PLDateFormatter::Style::Full, PLDateFormatter::Style::None);
    const PLDateTime today = startOfDay(todayDateTime());
    // Turns a minute of the day into a clock time by adding it to the midnight of today, so 510
    // reads as half past eight. The project's time format is used when there is one, otherwise the
    // short format of the locale.
    const auto timeText = [project, today](int64_t minute) {
        const QDateTime time = nsDateFromDateTime(today + minute);
        return project ? project->sharedTimeFormatter().stringFromDate(time)
                       : QLocale().toString(time.time(), QLocale::ShortFormat);
    };
    const auto dateText
        = [&dateFormatter](PLDateTime date) { return dateFormatter.stringFromDate(nsDateFromDateTime(date)); };
    m_lblDayDescription->setText(
        dayDescription(*calendar, m_mxDayOfMonth->cell(selected.first()).date(), texts, dateText, timeText));
}

// Drops the selection in both matrices and in the table. It does not refresh the description, so
// callers run updateProps once the new month is in place.
void PLEditCalendarAdvancedViewController::deselectAll()
{
    m_mxWeekDays->deselectAllCells();
    m_mxDayOfMonth->deselectAllCells();
    // clearSelection would otherwise call tableSelectionDidChange in the middle of this change. As
    // that handler is silenced, the remove button has to be disabled here by hand.
    m_inTableUpdate = true;
    m_tvExceptionsWorkWeeks->clearSelection();
    m_inTableUpdate = false;
    m_btnRemove->setEnabled(false);
}

// Navigation

void PLEditCalendarAdvancedViewController::onDateNavClicked(int segment)
{
    const int64_t monthBefore = monthOfDateTime(m_month.beginOfCurrentMonth);
    // The selection is dropped after the month changes but before the grid is redrawn, because the
    // same cell index would mean another date in the new month.
    setMonth(navigatedMonthDate(segment, m_month.beginOfCurrentMonth, todayDateTime()));
    deselectAll();
    if (monthOfDateTime(m_month.beginOfCurrentMonth) != monthBefore)
        buildYearMenu();
    setupDayOfMonthMatrix();
    updateProps();
}

void PLEditCalendarAdvancedViewController::onMonthYearChanged(int64_t year)
{
    setMonth(monthDateInYear(m_month.beginOfCurrentMonth, year));
    deselectAll();
    buildYearMenu();
    setupDayOfMonthMatrix();
    updateProps();
}

void PLEditCalendarAdvancedViewController::onBaseCalendarChanged()
{
    const std::shared_ptr<PLCalendar>& calendar = curCalendar();
    // Only a derived calendar inside a project has a base to choose, and the project is needed to
    // look up the chosen one.
    if (!calendar || calendar->isBaseCalendar() || !calendar->project())
        return;
    const int64_t uid = pbBaseCalendar()->currentData().toLongLong();
    const std::shared_ptr<PLCalendar> chosen = calendar->project()->calendarWithUID(uid);
    // Ignores an unknown id and a choice that changes nothing. The calendar itself is refused as
    // well, since it cannot be its own base.
    if (!chosen || chosen == calendar->baseCalendar() || chosen == calendar)
        return;
    calendar->setBaseCalendar(chosen);
    // The grid's colours depend on the base calendar, so the grid is redrawn although the
    // calendar's own definitions stay the same. The lists are then read again.
    deselectAll();
    setupDayOfMonthMatrix();
    updateProps();
    rebuildExeptions();
    rebuildWorkWeeks();
}

// Decides whether a click may change a matrix's selection. The weekday headings always refuse. In
// the day grid a plain click, or a null event, first clears the old selection and so leaves one
// day. With Shift, Alt or Meta the old days stay and the change is allowed, but Control refuses
// it, even together with Shift.
bool PLEditCalendarAdvancedViewController::shouldChangeSelection(PLDayMatrix* matrix, QMouseEvent* event)
{
    if (matrix != m_mxDayOfMonth)
        return false;
    const Qt::KeyboardModifiers modifiers = event ? event->modifiers() : Qt::NoModifier;
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return !(modifiers & Qt::ControlModifier);
    m_mxDayOfMonth->deselectAllCells();
    return true;
}

void PLEditCalendarAdvancedViewController::onMatrixDayOfMonthClicked()
{
    // Choosing a day takes over from the table: its rows are deselected silently, so the
    // description is updated once, for the day just clicked.
    m_mxWeekDays->deselectAllCells();
    m_inTableUpdate = true;
    m_tvExceptionsWorkWeeks->clearSelection();
    m_inTableUpdate = false;
    m_btnRemove->setEnabled(false);
    updateProps();
}

// The lists

void PLEditCalendarAdvancedViewController::rebuildExeptions()
{
    // The cache is refreshed even while the other list is shown, so switching the segment later
    // needs only a table reload. Without a calendar the list becomes empty.
    m_exceptions = curCalendar() ? exceptionTableEntries(*curCalendar()) : QList<PLExceptionTableEntry>();
    if (m_shownList == ExceptionList)
        reloadTable();
}

void PLEditCalendarAdvancedViewController::rebuildWorkWeeks()
{
    m_workWeeks = curCalendar() ? workWeekTableEntries(*curCalendar()) : QList<PLWorkWeekTableEntry>();
    if (m_shownList == WorkWeekList)
        reloadTable();
}

// Makes the table read the current list again. The selection is gone after the reset, so the
// remove button is disabled, and the footer line is computed last because it needs the new row
// count.
void PLEditCalendarAdvancedViewController::reloadTable()
{
    m_inTableUpdate = true;
    // The member has the base type because the model class is local to this source file. The cast
    // holds as long as buildControls installs this class and nothing else does.
    static_cast<ExceptionsWorkWeeksModel*>(m_tableModel)->reload();
    m_inTableUpdate = false;
    m_btnRemove->setEnabled(false);
    updateFooterLine();
}

void PLEditCalendarAdvancedViewController::updateFooterLine()
{
    const QTableView* table = m_tvExceptionsWorkWeeks;
    int contentHeight = 0;
    for (int row = 0; row < numberOfRows(); ++row)
        contentHeight += table->rowHeight(row);
    // The line marks rows hidden below the lower edge. Ten rows of 30 pixels need 300, so it shows
    // in a viewport of 240 and hides in one of 300 or more.
    m_footerLine->setVisible(contentHeight > table->viewport()->height());
}

void PLEditCalendarAdvancedViewController::resizeEvent(QResizeEvent* event)
{
    PLEditCalendarBaseViewController::resizeEvent(event);
    updateFooterLine();
}

int PLEditCalendarAdvancedViewController::numberOfRows() const
{
    return int(m_shownList == ExceptionList ? m_exceptions.size() : m_workWeeks.size());
}

QString PLEditCalendarAdvancedViewController::shortDate(PLDateTime date) const
{
    // An unset date and the distant future both give an empty cell, so an open start or finish
    // does not appear as a made-up date.
    if (date == PLNoDate || date == PLDistantFutureDateTime)
        return {};
    const PLProject* project = curCalendar() ? curCalendar()->project() : nullptr;
    const QDateTime value = nsDateFromDateTime(date);
    return project ? project->sharedShortDateFormatter().stringFromDate(value)
                   : QLocale().toString(value.date(), QLocale::ShortFormat);
}

PLExceptionTableCellView PLEditCalendarAdvancedViewController::viewForRow(int row) const
{
    if (row < 0 || row >= numberOfRows())
        return {};
    if (m_shownList == ExceptionList) {
        const PLExceptionTableEntry& entry = m_exceptions[row];
        // Some entries carry only a caption and no exception. They fill the name column alone, and
        // showException ignores them when they are selected.
        if (!entry.exception)
            return { entry.caption, {}, {} };
        return { entry.exception->name(), shortDate(entry.exception->start()), shortDate(entry.exception->finish()) };
    }
    const PLWorkWeekTableEntry& entry = m_workWeeks[row];
    if (!entry.workWeek)
        return { entry.caption, {}, {} };
    // A work week shows the entry's caption, whereas an exception above shows its own name.
    return { entry.caption, shortDate(entry.workWeek->start()), shortDate(entry.workWeek->finish()) };
}

QList<int> PLEditCalendarAdvancedViewController::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_tvExceptionsWorkWeeks->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model promises no order. Callers rely on the first element being the lowest
    // row, for example menuForRow and the row 0 test in validateMenu.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void PLEditCalendarAdvancedViewController::selectRows(const QList<int>& rows)
{
    // Collects all rows into one selection, so the table reports a single change. Each row spans
    // columns 0 to 2, because selectedRows counts only rows that are selected completely. Rows out
    // of range are skipped: {1, 9} in a table of five selects row 1, and an empty list clears the
    // selection.
    QItemSelection selection;
    for (const int row : rows) {
        if (row >= 0 && row < numberOfRows())
            selection.select(m_tableModel->index(row, 0), m_tableModel->index(row, 2));
    }
    m_tvExceptionsWorkWeeks->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty() && rows.first() >= 0 && rows.first() < numberOfRows())
        m_tvExceptionsWorkWeeks->scrollTo(m_tableModel->index(rows.first(), 0));
}

void PLEditCalendarAdvancedViewController::tableSelectionDidChange()
{
    // Set while the pane itself clears or reloads the table; the caller then updates the button
    // and the grid.
    if (m_inTableUpdate)
        return;
    const QList<int> rows = selectedRows();
    m_btnRemove->setEnabled(!rows.isEmpty());
    if (m_shownList != ExceptionList)
        return;
    // One selected exception highlights its days in the grid. Several clear the day selection, as
    // the description can cover only one day. Work weeks have already returned above and leave the
    // grid alone.
    if (rows.size() == 1)
        showException(m_exceptions.value(rows.first()).exception);
    else if (rows.size() > 1)
        m_mxDayOfMonth->deselectAllCells();
}

void PLEditCalendarAdvancedViewController::showException(const std::shared_ptr<PLCalendarException>& exception)
{
    const std::shared_ptr<PLCalendar>& calendar = curCalendar();
    if (!exception || !calendar)
        return;
    m_mxDayOfMonth->deselectAllCells();
    // Moves to the month where the exception starts, so one from March to May opens in March when
    // it was out of view. This has to come before the cell indexes are computed, because they are
    // valid only for the month held in m_month.
    if (isOutOfView(exception->start(), exception->finish(), m_month)) {
        setMonth(exception->start());
        buildYearMenu();
        setupDayOfMonthMatrix();
    }
    for (const int index : monthGridCellsOfException(*calendar, m_month, exception.get()))
        m_mxDayOfMonth->setSelected(index, true);
    m_mxDayOfMonth->update();
    // Runs after the cells are selected, so the description is that of the first highlighted day.
    updateProps();
}

void PLEditCalendarAdvancedViewController::showList(List list)
{
    if (m_shownList == list)
        return;
    m_shownList = list;
    // The enum values are also the segment indexes, so the list converts directly. Renumbering
    // either side would select the wrong segment.
    m_scExceptionsWorkWeeks->setSelected(true, int(list));
    reloadTable();
}

void PLEditCalendarAdvancedViewController::onScExceptionsWorkWeeksChanged(int segment)
{
    // The control already shows the clicked segment, so only the list and the table follow. An
    // index other than 1 falls back to the exceptions.
    m_shownList = segment == 1 ? WorkWeekList : ExceptionList;
    reloadTable();
}

QMenu* PLEditCalendarAdvancedViewController::menuForRow(int row)
{
    const QList<int> selected = selectedRows();
    // With only row 2 selected, a click on row 5 selects row 5 instead. With rows 1 and 3
    // selected, a click keeps both, so Remove can act on the group. A click outside the rows (-1)
    // leaves the selection as it is.
    if (row >= 0 && (selected.isEmpty() || row != selected.first()) && selected.size() < 2)
        selectRows({ row });
    return m_shownList == WorkWeekList ? m_workWeeksMenu : m_exceptionsPopupMenu;
}

void PLEditCalendarAdvancedViewController::validateMenu(QMenu* menu) const
{
    if (!menu)
        return;
    const QList<int> rows = selectedRows();
    for (QAction* item : menu->actions()) {
        switch (actionOf(item)) {
        case PaneAction::Remove:
            // The first work week row cannot be removed from the menu. As the rows are ascending,
            // testing the first one is enough: {0, 2} disables the item, {1, 2} enables it.
            item->setEnabled(!rows.isEmpty() && (m_shownList != WorkWeekList || rows.first() != 0));
            break;
        case PaneAction::Edit:
            item->setEnabled(!rows.isEmpty());
            break;
        // Add needs no selection. Separators, the import submenu and the file item carry no action
        // data and also end here.
        default:
            item->setEnabled(true);
            break;
        }
    }
}

void PLEditCalendarAdvancedViewController::onButtonOptionsClicked()
{
    if (m_shownList == WorkWeekList) {
        validateMenu(m_workWeeksMenu);
        m_workWeeksMenu->popup(m_btnOptions->mapToGlobal(QPoint(0, m_btnOptions->height())));
        return;
    }
    // The store answers where it likes: its calendars are read there and the menu opens on this thread.
    const QPointer<PLEditCalendarAdvancedViewController> guard(this);
    PLCalendarStore* store = eventStore();
    // Refused access still leads to the menu, only with an empty calendar list, so adding, editing
    // and loading a file remain available.
    store->requestAccess([guard, store](bool granted, const QString&) {
        const QList<PLCalendarStoreCalendar> calendars
            = granted ? store->eventCalendars() : QList<PLCalendarStoreCalendar>();
        // The call is queued on the application object rather than the pane, because the pane may
        // be gone by the time the store answers. The guard is tested only inside the queued
        // function, on the thread where widgets live and are deleted. The calendars travel as a
        // copy.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, calendars] {
                if (guard)
                    guard->popupExceptionMenu(calendars);
            },
            Qt::QueuedConnection);
    });
}

void PLEditCalendarAdvancedViewController::onAlwaysStartWithAdvancedViewClicked()
{
    // Stored as soon as the box is clicked, under the same key that initControls reads to set the
    // box.
    PLUserDefaults::standardUserDefaults().setBool(m_cbAlwaysStartWith->isChecked(), ShowAdvancedDefault);
}
