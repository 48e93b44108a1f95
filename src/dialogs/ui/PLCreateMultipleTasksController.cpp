/*
 * Runs the sheet that defines a recurring task, for a new one or an existing one. The controls
 * edit one working definition, m_recurringData: an action writes its value there and, where the
 * dates depend on it, queues a calculation, after which initSheet shows the result in the fields
 * again. The definition must therefore be set before initSheet, and the controls built before
 * fillPopups. OK ends the open edit, runs a waiting calculation, asks about starts on work-free
 * days and checks the fields; the sheet then ends with code 1, on which the opener's handler
 * changes the project. Cancel ends it with 0.
 */
#include "dialogs/ui/PLCreateMultipleTasksController.h"

#include "calendar_editors/PLWeekdayPatternEditing.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLSmallControls.h"
#include "controls/ui/PLStepper.h"
#include "controls/ui/PLValidatingField.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLLocaleDictionary.h"
#include "inspectors/PLLinkInspectorRules.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString recurringText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLCreateMultipleTasks"), QString::fromLatin1(key));
}

/// The whole number of a field; a text without one counts 0, as the sheet does not check these numbers.
int64_t recurringInteger(const QString& text)
{
    // The whole trimmed text must be a number: " 12 " gives 12, while "12 days" and a number too
    // large for 64 bits both give 0.
    return text.trimmed().toLongLong();
}

QString recurringNumberText(int64_t value)
{
    return QString::number(qlonglong(value));
}

/// The first weekday of the sheet's rows, 0 = Sunday: the application's Gregorian calendar decides.
int64_t recurringWeekStart()
{
    return editorWeekStartDay();
}

void selectItemWithTag(QComboBox* popup, int64_t tag)
{
    // The item data are stored as int, so the tag is looked up as int. Without a match findData
    // gives -1, which becomes 0 and selects the first item.
    const int index = popup->findData(QVariant::fromValue(int(tag)));
    popup->setCurrentIndex(std::max(index, 0));
}

} // namespace

PLCreateMultipleTasksController* PLCreateMultipleTasksController::runModalSheetWithProject(
    PLProject* project, uint64_t rowIndex, QWidget* onWindow)
{
    if (!project || !onWindow)
        return nullptr;
    auto* sheet = new PLCreateMultipleTasksController(project, onWindow);
    // A new definition made from the project takes the place of a copied one; initSheet does
    // nothing without a definition.
    sheet->setRecurringData(std::make_shared<PLRecurringTaskData>(project));
    sheet->initSheet();
    sheet->beginSheet([sheet, project, rowIndex](int returnCode) {
        if (returnCode == 1)
            project->addRecurringTasks(sheet->recurringData(), rowIndex);
    });
    return sheet;
}

PLCreateMultipleTasksController* PLCreateMultipleTasksController::runModalSheetWithTask(PLTask* task, QWidget* onWindow)
{
    PLProject* project = task ? task->project() : nullptr;
    // A project was found only if the task exists, so the last test may use the task without
    // checking it again. A task without recurring data has nothing to edit and opens no sheet.
    if (!project || !onWindow || !task->recurringTaskData())
        return nullptr;
    auto* sheet = new PLCreateMultipleTasksController(project, onWindow);
    // Set before initSheet, which takes a task here as the sign to show the edit title.
    sheet->m_task = task;
    // A copy: cancelling leaves the task and its definition as they are.
    sheet->setRecurringData(task->recurringTaskData()->copy());
    sheet->initSheet();
    sheet->beginSheet([sheet, project, task](int returnCode) {
        if (returnCode == 1)
            project->updateRecurringTask(*task, sheet->recurringData());
    });
    return sheet;
}

PLCreateMultipleTasksController::PLCreateMultipleTasksController(PLProject* project, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
{
    // fillPopups adds items to popups and labels to segments, so these controls must exist first.
    buildControls();
    fillPopups();
}

// Building

QLineEdit* PLCreateMultipleTasksController::numberField(
    PLStepper** stepper, std::function<void()> fieldAction, std::function<void()> stepperAction)
{
    auto* field = new QLineEdit(this);
    field->setAlignment(Qt::AlignRight);
    field->setMaximumWidth(70);
    // The field's action runs for typed text, the stepper's for clicks. They stay separate because
    // one reads the text and the other the stepper's value; both write the same number of the
    // definition.
    PLValidatingField::attach(field)->setAction(std::move(fieldAction));
    *stepper = new PLStepper(this);
    (*stepper)->setRange(1, 9999);
    (*stepper)->setAction([stepperAction = std::move(stepperAction)](double) { stepperAction(); });
    return field;
}

void PLCreateMultipleTasksController::buildControls()
{
    setWindowTitle(recurringText("SheetTitle"));
    auto* layout = new QVBoxLayout(this);
    m_lblTitle = new QLabel(recurringText("SheetTitle"), this);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);

    auto* grid = new QGridLayout;
    int row = 0;
    // Captures the row counter by reference, so each call moves on to the next grid row. Content
    // added to the grid directly must raise the counter itself, as the pages and the check box do,
    // or the next row would land on top of it.
    const auto addRow = [&](const char* key, QLayout* content) {
        grid->addWidget(new QLabel(recurringText(key), this), row, 0, Qt::AlignRight);
        grid->addLayout(content, row, 1);
        ++row;
    };
    const auto hbox = [](std::initializer_list<QWidget*> widgets) {
        auto* box = new QHBoxLayout;
        for (QWidget* widget : widgets)
            box->addWidget(widget);
        box->addStretch(1);
        return box;
    };

    m_edtTaskName = new QLineEdit(this);
    m_edtTaskName->setMinimumWidth(220);
    auto* nameField = PLValidatingField::attach(m_edtTaskName);
    // The check decides whether the edit may end, and the action then takes the text into the
    // definition. Name, duration and both dates are wired this way; the number fields have an
    // action but no check.
    nameField->setTextShouldEndEditing(
        [this](const QString& text) { return textShouldEndEditing(m_edtTaskName, text); });
    nameField->setAction([this] { onNameChanged(); });
    auto* nameBox = new QHBoxLayout;
    nameBox->addWidget(m_edtTaskName, 1);
    addRow("Name", nameBox);

    m_edtDuration = new QLineEdit(this);
    m_edtDuration->setMaximumWidth(110);
    auto* durationField = PLValidatingField::attach(m_edtDuration);
    durationField->setTextShouldEndEditing(
        [this](const QString& text) { return textShouldEndEditing(m_edtDuration, text); });
    durationField->setAction([this] { onDurationChanged(); });
    m_stDuration = new PLStepper(this);
    // The stepper counts minutes, whatever unit the text field shows; initSheet sets its step to
    // the length of that unit.
    m_stDuration->setRange(0, 1e9);
    m_stDuration->setAction([this](double) { onStepperDurationClicked(); });
    addRow("Duration", hbox({ m_edtDuration, m_stDuration }));

    m_dpStart = new PLDatePicker(this);
    m_dpStart->setShowsTime(true);
    m_dpStart->setTextShouldEndEditing([this](const QString& text) { return textShouldEndEditing(m_dpStart, text); });
    m_dpStart->setAction([this] { onStartChanged(); });
    addRow("Start", hbox({ m_dpStart }));

    m_pbPeriodical = new QComboBox(this);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // initSheet can set the popup without starting this action again. The other popups rely on the
    // same.
    connect(m_pbPeriodical, &QComboBox::activated, this, [this] { onPeriodicalChanged(); });
    addRow("Periodical", hbox({ m_pbPeriodical }));

    m_periodicalPropsContainer = new QStackedWidget(this);
    m_viewNone = new QWidget(this);
    m_viewNone->setFixedHeight(0);
    m_viewDaily = buildDailyView();
    m_viewWeekly = buildWeeklyView();
    m_viewMonthly = buildMonthlyView();
    m_viewYearly = buildYearlyView();
    // One page for each kind of recurrence, plus an empty one of height 0 for none.
    // showPeriodicalView picks the page by its pointer, so the order of adding them does not
    // matter.
    for (QWidget* view : { m_viewNone, m_viewDaily, m_viewWeekly, m_viewMonthly, m_viewYearly })
        m_periodicalPropsContainer->addWidget(view);
    grid->addWidget(m_periodicalPropsContainer, row++, 1);

    m_rbFinishAfter = new QRadioButton(recurringText("after"), this);
    m_edtFinishAfter = numberField(
        &m_stFinishAfter, [this] { onFinishOccurrencesChanged(); }, [this] { onStepperOccurrencesClicked(); });
    // Replaces the range 1 to 9999 that numberField gave. Zero is allowed here, as it is in the
    // clamp of the typed number, and the upper end is the same limit.
    m_stFinishAfter->setRange(0, double(PLRecurringTaskMaxOccurrences));
    auto* occurrencesLabel = new QLabel(recurringText("occurrences"), this);
    m_rbFinishOn = new QRadioButton(recurringText("on"), this);
    m_dpFinishOn = new PLDatePicker(this);
    m_dpFinishOn->setShowsTime(true);
    m_dpFinishOn->setTextShouldEndEditing(
        [this](const QString& text) { return textShouldEndEditing(m_dpFinishOn, text); });
    m_dpFinishOn->setAction([this] { onFinishDateChanged(); });
    auto* finishGroup = new QButtonGroup(this);
    finishGroup->addButton(m_rbFinishAfter);
    finishGroup->addButton(m_rbFinishOn);
    // buttonClicked follows a click and not setChecked, so showing the definition does not run the
    // radio actions. The group also makes the two buttons exclude each other.
    connect(finishGroup, &QButtonGroup::buttonClicked, this, [this] { onRadioFinishChanged(); });
    auto* finishBox = new QVBoxLayout;
    finishBox->addLayout(hbox({ m_rbFinishAfter, m_edtFinishAfter, m_stFinishAfter, occurrencesLabel }));
    finishBox->addLayout(hbox({ m_rbFinishOn, m_dpFinishOn }));
    addRow("Finish", finishBox);

    m_pbCalendar = new QComboBox(this);
    connect(m_pbCalendar, &QComboBox::activated, this, [this] { onCalendarChanged(); });
    addRow("Calendar", hbox({ m_pbCalendar }));
    m_ignoreResourceCalendar = new QCheckBox(recurringText("IgnoreResourceCalendar"), this);
    connect(m_ignoreResourceCalendar, &QCheckBox::clicked, this, [this] { onIgnoreResourceCalendarChanged(); });
    grid->addWidget(m_ignoreResourceCalendar, row++, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(recurringText("Cancel"), this);
    m_btnCancel->setAutoDefault(false);
    m_btnOK = new QPushButton(recurringText("OK"), this);
    m_btnOK->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOK);
    layout->addLayout(buttons);
    connect(m_btnOK, &QPushButton::clicked, this, [this] { onBtnOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
}

QWidget* PLCreateMultipleTasksController::buildDailyView()
{
    auto* view = new QWidget(this);
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edtDailyEvery = numberField(
        &m_stDailyEvery, [this] { onDailyEveryChanged(); }, [this] { onStepperDailyEveryClicked(); });
    m_rbDailyDays = new QRadioButton(recurringText("days"), view);
    m_rbDailyWorkingDays = new QRadioButton(recurringText("workingDays"), view);
    // The group has the page as its parent, so these two buttons exclude each other without
    // touching the radio buttons of the finish rows or of the other pages.
    auto* group = new QButtonGroup(view);
    group->addButton(m_rbDailyDays);
    group->addButton(m_rbDailyWorkingDays);
    connect(group, &QButtonGroup::buttonClicked, this, [this] { onRadioDailyDaysChanged(); });
    layout->addWidget(new QLabel(recurringText("Every"), view));
    layout->addWidget(m_edtDailyEvery);
    layout->addWidget(m_stDailyEvery);
    layout->addWidget(m_rbDailyDays);
    layout->addWidget(m_rbDailyWorkingDays);
    layout->addStretch(1);
    return view;
}

QWidget* PLCreateMultipleTasksController::buildWeeklyView()
{
    auto* view = new QWidget(this);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    m_edtWeeklyEvery = numberField(
        &m_stWeeklyEvery, [this] { onWeeklyEveryChanged(); }, [this] { onStepperWeeklyEveryClicked(); });
    top->addWidget(new QLabel(recurringText("Every"), view));
    top->addWidget(m_edtWeeklyEvery);
    top->addWidget(m_stWeeklyEvery);
    top->addWidget(new QLabel(recurringText("weeks"), view));
    top->addStretch(1);
    layout->addLayout(top);
    m_scWeeklyWeekdays = new PLSegmentedControl(view);
    // Any number of weekdays may be on at once. The control itself would also allow none, which
    // onWeeklyWeekdaysChanged prevents.
    m_scWeeklyWeekdays->setTracking(PLSegmentedControl::Tracking::SelectAny);
    m_scWeeklyWeekdays->setSegmentCount(7);
    m_scWeeklyWeekdays->setMinimumWidth(7 * 30);
    m_scWeeklyWeekdays->setMinimumHeight(22);
    m_scWeeklyWeekdays->setAction([this](int segment) { onWeeklyWeekdaysChanged(segment); });
    layout->addWidget(m_scWeeklyWeekdays);
    return view;
}

QWidget* PLCreateMultipleTasksController::buildMonthlyView()
{
    auto* view = new QWidget(this);
    auto* layout = new QGridLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edtMonthlyEvery = numberField(
        &m_stMonthlyEvery, [this] { onMonthlyEveryChanged(); }, [this] { onStepperMonthlyEveryClicked(); });
    // Narrows the general range of numberField to the months of a year; the day stepper below is
    // narrowed to 1 to 31 in the same way.
    m_stMonthlyEvery->setRange(1, 12);
    auto* every = new QHBoxLayout;
    every->addWidget(new QLabel(recurringText("Every"), view));
    every->addWidget(m_edtMonthlyEvery);
    every->addWidget(m_stMonthlyEvery);
    every->addWidget(new QLabel(recurringText("months"), view));
    every->addStretch(1);
    layout->addLayout(every, 0, 0, 1, 2);
    m_rbMonthlyOn = new QRadioButton(recurringText("on"), view);
    m_edtMonthlyDay = numberField(
        &m_stMonthlyDay, [this] { onMonthlyDayOfMonthChanged(); }, [this] { onStepperMonthlyDayOfMonthChanged(); });
    m_stMonthlyDay->setRange(1, 31);
    auto* onDay = new QHBoxLayout;
    onDay->addWidget(m_edtMonthlyDay);
    onDay->addWidget(m_stMonthlyDay);
    onDay->addStretch(1);
    layout->addWidget(m_rbMonthlyOn, 1, 0);
    layout->addLayout(onDay, 1, 1);
    // The second way to name the day: an ordinal and a weekday, such as the third Tuesday, in
    // place of a day number. The frequency row above serves both ways.
    m_rbMonthlyOnThe = new QRadioButton(recurringText("onthe"), view);
    m_pbMonthlyWhichWeekday = new QComboBox(view);
    m_pbMonthlyWeekday = new QComboBox(view);
    auto* onThe = new QHBoxLayout;
    onThe->addWidget(m_pbMonthlyWhichWeekday);
    onThe->addWidget(m_pbMonthlyWeekday);
    onThe->addStretch(1);
    layout->addWidget(m_rbMonthlyOnThe, 2, 0);
    layout->addLayout(onThe, 2, 1);
    auto* group = new QButtonGroup(view);
    group->addButton(m_rbMonthlyOn);
    group->addButton(m_rbMonthlyOnThe);
    connect(group, &QButtonGroup::buttonClicked, this, [this] { onRadioMonthlyChanged(); });
    connect(m_pbMonthlyWhichWeekday, &QComboBox::activated, this, [this] { onMonthlyWhichWeekdayChanged(); });
    connect(m_pbMonthlyWeekday, &QComboBox::activated, this, [this] { onMonthlyWeekdayChanged(); });
    return view;
}

QWidget* PLCreateMultipleTasksController::buildYearlyView()
{
    auto* view = new QWidget(this);
    auto* layout = new QGridLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rbYearlyOn = new QRadioButton(recurringText("on"), view);
    m_edtYearlyDay = numberField(
        &m_stYearlyDay, [this] { onYearlyDayChanged(); }, [this] { onStepperYearlyDayChanged(); });
    m_stYearlyDay->setRange(1, 31);
    m_pbYearlyMonth = new QComboBox(view);
    auto* onDate = new QHBoxLayout;
    onDate->addWidget(m_edtYearlyDay);
    onDate->addWidget(m_stYearlyDay);
    onDate->addWidget(m_pbYearlyMonth);
    onDate->addStretch(1);
    layout->addWidget(m_rbYearlyOn, 0, 0);
    layout->addLayout(onDate, 0, 1);
    m_rbYearlyOnThe = new QRadioButton(recurringText("onthe"), view);
    m_pbYearlyWhichWeekday = new QComboBox(view);
    m_pbYearlyWeekday = new QComboBox(view);
    // Each of the two yearly rules has a month popup of its own, because the definition stores a
    // full date for the first rule and a separate month number for the second.
    m_pbYearlyMonth2 = new QComboBox(view);
    auto* onThe = new QHBoxLayout;
    onThe->addWidget(m_pbYearlyWhichWeekday);
    onThe->addWidget(m_pbYearlyWeekday);
    onThe->addWidget(m_pbYearlyMonth2);
    onThe->addStretch(1);
    layout->addWidget(m_rbYearlyOnThe, 1, 0);
    layout->addLayout(onThe, 1, 1);
    auto* group = new QButtonGroup(view);
    group->addButton(m_rbYearlyOn);
    group->addButton(m_rbYearlyOnThe);
    connect(group, &QButtonGroup::buttonClicked, this, [this] { onYearlyRadioChanged(); });
    connect(m_pbYearlyMonth, &QComboBox::activated, this, [this] { onYearlyMonthChanged(); });
    connect(m_pbYearlyWhichWeekday, &QComboBox::activated, this, [this] { onYearlyWhichWeekdayChanged(); });
    connect(m_pbYearlyWeekday, &QComboBox::activated, this, [this] { onYearlyWeekdayChanged(); });
    connect(m_pbYearlyMonth2, &QComboBox::activated, this, [this] { onYearlyMonth2Changed(); });
    return view;
}

void PLCreateMultipleTasksController::fillPopups()
{
    m_pbPeriodical->clear();
    // The position of an item is the numeric value of its PLRecurrenceType: initSheet sets the
    // index from the type and onPeriodicalChanged casts it back. Reordering these keys would
    // change what a choice means.
    for (const char* key :
        { "PeriodicalNo", "PeriodicalDaily", "PeriodicalWeekly", "PeriodicalMonthly", "PeriodicalYearly" })
        m_pbPeriodical->addItem(recurringText(key));
    for (QComboBox* popup : { m_pbMonthlyWhichWeekday, m_pbYearlyWhichWeekday }) {
        popup->clear();
        // The index, 0 for the first up to 4 for the last, is stored as the ordinal in the
        // definition, so this order must stay as well.
        for (const char* key : { "First", "Second", "Third", "Fourth", "Last" })
            popup->addItem(recurringText(key));
    }
    const PLLocaleDictionary& locale = m_project->localeDictionary();
    const QStringList names = locale.weekDayNameArray();
    const QStringList veryShort = locale.veryShortWeekDayNameArray();
    const int64_t first = recurringWeekStart();
    m_pbMonthlyWeekday->clear();
    m_pbYearlyWeekday->clear();
    // The names are indexed from Sunday, while the rows begin at the calendar's first weekday.
    // With first = 1, segment 0 shows weekday 1 and segment 6 shows (1 + 6) mod 7 = 0, Sunday.
    // Readers of these controls must use the tag or the item data, not the position.
    for (int i = 0; i < 7; ++i) {
        // Segment i shows weekday (first + i) mod 7, counted from Sunday; its tag is that weekday.
        const int day = int((first + i) % 7);
        m_scWeeklyWeekdays->setTag(day, i);
        m_scWeeklyWeekdays->setLabel(veryShort.value(day), i);
        m_scWeeklyWeekdays->setToolTip(names.value(day), i);
        m_pbMonthlyWeekday->addItem(names.value(day), day);
        m_pbYearlyWeekday->addItem(names.value(day), day);
    }
    const QStringList months = locale.monthNameArray();
    for (QComboBox* popup : { m_pbYearlyMonth, m_pbYearlyMonth2 }) {
        popup->clear();
        // The month popups hold no data, so index 0 is month 1; code that reads or sets them adds
        // or takes off one.
        for (int month = 0; month < 12; ++month)
            popup->addItem(months.value(month));
    }
    m_pbCalendar->clear();
    // The blank entry takes index 0 and stands for the project's own calendar, so the calendars
    // that follow sit one place later than in the project. calendar() takes that one off again.
    m_pbCalendar->addItem(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLBlankCalendar")));
    const PLCalendar* projectCalendar = m_project->projectCalendar().get();
    for (const auto& each : m_project->calendars()) {
        QString title = each->name();
        // Compared by identity, not by name, so a second calendar with the same name does not get
        // the suffix.
        if (each.get() == projectCalendar)
            title += PLLocalizedString(
                QStringLiteral("LocalizableStrings"), QStringLiteral("PLProjectStandartCalendarSuffix"));
        m_pbCalendar->addItem(title);
    }
}

// Showing the definition

void PLCreateMultipleTasksController::setFieldText(QLineEdit* field, const QString& text)
{
    // The field being typed into keeps what the user typed until the edit ends.
    if (const PLValidatingField* editing = PLValidatingField::of(field); editing && editing->isEditing())
        return;
    field->setText(text);
}

// Shows the definition in the controls. It runs at the opening and after each calculation,
// possibly while a field is being edited, so texts and dates under edit are left alone.
void PLCreateMultipleTasksController::initSheet()
{
    if (!m_recurringData)
        return;
    const PLRecurringTaskData& data = *m_recurringData;
    // While this is set, onStartChanged and onFinishDateChanged return at once, so a date written
    // by the sheet is not taken for an entry by the user and cannot queue another calculation.
    m_refreshing = true;
    // Remembered for checkStartDates, which does not ask about work-free days when the duration is
    // in elapsed time.
    m_durationEnumerated = isElapsed(data.durationFormat());
    setFieldText(m_edtTaskName, data.name());
    if (!m_dpStart->isEditing())
        m_dpStart->setObjectValue(nsDateFromDateTime(data.start()));
    if (!m_dpFinishOn->isEditing())
        m_dpFinishOn->setObjectValue(nsDateFromDateTime(data.finish()));
    setFieldText(m_edtDuration, PLTask::durationStringValue(data.duration(), data.durationFormat(), m_project));
    m_stDuration->setValue(double(data.duration()));
    // One click moves the duration by one unit of its format. If the unit has 480 minutes, a click
    // up turns 960 into 1440. The lower limit of 1 keeps the stepper moving if a unit comes out as
    // 0.
    m_stDuration->setIncrement(
        double(std::max<int64_t>(minutesOfDurationFormatUnit(data.durationFormat(), *m_project), 1)));
    setFieldText(m_edtFinishAfter, recurringNumberText(data.occurrences()));
    m_stFinishAfter->setValue(double(data.occurrences()));
    m_pbPeriodical->setCurrentIndex(int(data.recurrenceType()));
    // Both ways to end the series show their values, since a calculation may change either, but
    // just the controls of the chosen way can be edited.
    const bool useEndDate = data.useEndDate();
    m_rbFinishOn->setChecked(useEndDate);
    m_rbFinishAfter->setChecked(!useEndDate);
    m_dpFinishOn->setEnabled(useEndDate);
    m_edtFinishAfter->setEnabled(!useEndDate);
    m_stFinishAfter->setEnabled(!useEndDate);
    switch (data.recurrenceType()) {
    case PLRecurrenceType::Daily:
        setUpRecurringDaily();
        break;
    case PLRecurrenceType::Weekly:
        setUpRecurringWeekly();
        break;
    case PLRecurrenceType::Monthly:
        setUpRecurringMonthly();
        break;
    case PLRecurrenceType::Yearly:
        setUpRecurringYearly();
        break;
    default:
        setUpRecurringNone();
        break;
    }
    if (m_task)
        m_lblTitle->setText(recurringText("SheetTitleEdit"));
    m_refreshing = false;
}

// A stacked widget asks for the room of its largest page, so its height is fixed to the shown page
// here; otherwise a short page such as the daily one would leave a gap.
void PLCreateMultipleTasksController::showPeriodicalView(QWidget* view)
{
    m_periodicalPropsContainer->setCurrentWidget(view);
    m_periodicalPropsContainer->setFixedHeight(view == m_viewNone ? 0 : view->sizeHint().height());
}

void PLCreateMultipleTasksController::setUpRecurringNone()
{
    showPeriodicalView(m_viewNone);
}

void PLCreateMultipleTasksController::setUpRecurringDaily()
{
    const PLRecurringTaskData& data = *m_recurringData;
    setFieldText(m_edtDailyEvery, recurringNumberText(data.dailyFrequency()));
    m_stDailyEvery->setValue(double(data.dailyFrequency()));
    m_rbDailyDays->setChecked(!data.dailyWorkday());
    m_rbDailyWorkingDays->setChecked(data.dailyWorkday());
    showPeriodicalView(m_viewDaily);
}

// Unlike the other set-up methods, this one may change the definition: a pattern without a weekday
// gets one before the page is shown.
void PLCreateMultipleTasksController::setUpRecurringWeekly()
{
    PLRecurringTaskData& data = *m_recurringData;
    setFieldText(m_edtWeeklyEvery, recurringNumberText(data.weeklyFrequency()));
    m_stWeeklyEvery->setValue(double(data.weeklyFrequency()));
    bool any = false;
    for (int i = 0; i < 7; ++i) {
        const bool selected = data.weeklyDay(m_scWeeklyWeekdays->tag(i));
        m_scWeeklyWeekdays->setSelected(selected, i);
        any = any || selected;
    }
    if (!any) {
        // A pattern needs a weekday: the start's own.
        const int64_t weekday = weekdayOfDateTime(data.start());
        // Written to the definition as well as to the control, so that a later calculation finds
        // the same weekday the user sees.
        data.setWeeklyDay(weekday, true);
        for (int i = 0; i < 7; ++i) {
            // The segment is found by its tag, since its place depends on the first weekday: with
            // weeks from Monday, Wednesday (3) is segment 2, with weeks from Sunday it is segment
            // 3.
            if (m_scWeeklyWeekdays->tag(i) == weekday)
                m_scWeeklyWeekdays->setSelected(true, i);
        }
    }
    showPeriodicalView(m_viewWeekly);
}

void PLCreateMultipleTasksController::setUpRecurringMonthly()
{
    const PLRecurringTaskData& data = *m_recurringData;
    setFieldText(m_edtMonthlyDay, recurringNumberText(data.monthlyAbsoluteDay()));
    m_stMonthlyDay->setValue(double(data.monthlyAbsoluteDay()));
    // An ordinal outside 0 to 4 is moved to the nearest end, so the popup has a selection in each
    // case; the definition itself is not changed by this.
    m_pbMonthlyWhichWeekday->setCurrentIndex(int(std::clamp<int64_t>(data.monthlyRelativeOrdinal(), 0, 4)));
    selectItemWithTag(m_pbMonthlyWeekday, data.monthlyRelativeDay());
    // The definition keeps one frequency for each rule, but the page has one field, which shows
    // that of the active rule. onMonthlyEveryChanged and its stepper partner choose by the same
    // flag when they write.
    const int64_t every = data.monthlyRelative() ? data.monthlyRelativeFrequency() : data.monthlyAbsoluteFrequency();
    setFieldText(m_edtMonthlyEvery, recurringNumberText(every));
    m_stMonthlyEvery->setValue(double(every));
    const bool relative = data.monthlyRelative();
    m_rbMonthlyOnThe->setChecked(relative);
    m_rbMonthlyOn->setChecked(!relative);
    m_pbMonthlyWhichWeekday->setEnabled(relative);
    m_pbMonthlyWeekday->setEnabled(relative);
    m_edtMonthlyDay->setEnabled(!relative);
    m_stMonthlyDay->setEnabled(!relative);
    showPeriodicalView(m_viewMonthly);
}

void PLCreateMultipleTasksController::setUpRecurringYearly()
{
    const PLRecurringTaskData& data = *m_recurringData;
    // The first yearly rule is stored as a date of which this page uses the day and the month; the
    // year is not shown.
    const int64_t day = dayOfDateTime(data.yearlyAbsoluteDate());
    setFieldText(m_edtYearlyDay, recurringNumberText(day));
    m_stYearlyDay->setValue(double(day));
    // Months count from 1 in the definition and from 0 in the popup, so June goes from 6 to index
    // 5. The clamp keeps a number outside 1 to 12 on the first or last item.
    m_pbYearlyMonth->setCurrentIndex(int(std::clamp<int64_t>(monthOfDateTime(data.yearlyAbsoluteDate()) - 1, 0, 11)));
    m_pbYearlyWhichWeekday->setCurrentIndex(int(std::clamp<int64_t>(data.yearlyRelativeOrdinal(), 0, 4)));
    selectItemWithTag(m_pbYearlyWeekday, data.yearlyRelativeDay());
    m_pbYearlyMonth2->setCurrentIndex(int(std::clamp<int64_t>(data.yearlyRelativeMonth() - 1, 0, 11)));
    const bool absolute = data.yearlyAbsolute();
    m_rbYearlyOn->setChecked(absolute);
    m_rbYearlyOnThe->setChecked(!absolute);
    m_edtYearlyDay->setEnabled(absolute);
    m_stYearlyDay->setEnabled(absolute);
    m_pbYearlyMonth->setEnabled(absolute);
    m_pbYearlyWhichWeekday->setEnabled(!absolute);
    m_pbYearlyWeekday->setEnabled(!absolute);
    m_pbYearlyMonth2->setEnabled(!absolute);
    showPeriodicalView(m_viewYearly);
}

// The occurrences

PLCalendar* PLCreateMultipleTasksController::calendar() const
{
    // The index counts the blank entry of the popup: 0 means the project's calendar, and 3 means
    // calendarAtIndex(2).
    const int64_t index = m_recurringData ? m_recurringData->calendarIndex() : 0;
    std::shared_ptr<PLCalendar> chosen
        = index < 1 ? m_project->projectCalendar() : m_project->calendarAtIndex(index - 1);
    // If the index leads to no calendar, the project's own steps in. The result is a plain pointer
    // that keeps nothing alive, so it is fetched anew for each use and not stored.
    return chosen ? chosen.get() : m_project->projectCalendar().get();
}

void PLCreateMultipleTasksController::setNeedsCalculation()
{
    // Several changes in one pass of the event loop share a single calculation: the first one sets
    // the flag and the timer, the others find the flag set and return.
    if (m_calculationPending)
        return;
    m_calculationPending = true;
    // A delay of 0 runs the calculation once control is back in the event loop, after the current
    // action has finished. The sheet is the timer's context object, so nothing runs after the
    // sheet is destroyed. The flag is tested again because OK may have calculated already, or
    // Cancel cleared it.
    QTimer::singleShot(0, this, [this] {
        if (m_calculationPending)
            calculateOccurences();
    });
}

void PLCreateMultipleTasksController::calculateOccurences()
{
    // Cleared first, so that a timer still waiting finds nothing to do after a direct call from
    // onBtnOKClicked.
    m_calculationPending = false;
    if (!m_recurringData)
        return;
    PLErrorPopover::sharedPopover()->closePopover();
    m_recurringData->calculateOccurrences(calendar());
    // The calculation may have changed the finish date or the count, so the sheet is shown again.
    // The error comes after that, because the popover was closed above and must reflect the new
    // count.
    initSheet();
    if (m_recurringData->occurrences() == 0)
        showError(m_edtFinishAfter, "ValueGreaterThanZero");
}

// Actions

void PLCreateMultipleTasksController::onNameChanged()
{
    // The name has no part in the dates, so no calculation is queued, unlike in most actions
    // below.
    m_recurringData->setName(m_edtTaskName->text());
}

void PLCreateMultipleTasksController::onDurationChanged()
{
    // The format goes in as the current one and may come back changed by the text, so it is stored
    // together with the minutes. Storing one without the other would make the field show a
    // different duration than the one typed.
    PLDurationFormat format = m_recurringData->durationFormat();
    const int64_t minutes = PLTask::durationFromStringValue(m_edtDuration->text(), &format, m_project);
    m_recurringData->setDuration(minutes);
    m_recurringData->setDurationFormat(format);
    m_durationEnumerated = isElapsed(format);
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onStepperDurationClicked()
{
    m_recurringData->setDuration(int64_t(m_stDuration->value()));
    // The stepper delivers minutes, so showing the definition again turns them into text in the
    // unchanged format.
    initSheet();
}

void PLCreateMultipleTasksController::onStartChanged()
{
    if (m_refreshing)
        return;
    const PLDateTime start = dateTimeFromNSDate(m_dpStart->objectValue());
    // A picker without a readable date leaves the previous start in the definition and queues
    // nothing.
    if (isNoDate(start))
        return;
    m_recurringData->setStart(start);
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onPeriodicalChanged()
{
    // A popup without a selection has index -1, which counts as 0, the entry for no recurrence.
    m_recurringData->setRecurrenceType(PLRecurrenceType(uint64_t(std::max(m_pbPeriodical->currentIndex(), 0))));
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onRadioFinishChanged()
{
    m_recurringData->setUseEndDate(m_rbFinishOn->isChecked());
    // Showing the definition again enables the controls of the chosen way to end and disables the
    // others.
    initSheet();
}

void PLCreateMultipleTasksController::onFinishOccurrencesChanged()
{
    // Keeps typed numbers inside the range the stepper has: -5 becomes 0, and anything above the
    // limit becomes the limit.
    m_recurringData->setOccurrences(
        std::clamp<int64_t>(recurringInteger(m_edtFinishAfter->text()), 0, PLRecurringTaskMaxOccurrences));
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onStepperOccurrencesClicked()
{
    m_recurringData->setOccurrences(int64_t(m_stFinishAfter->value()));
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onFinishDateChanged()
{
    if (m_refreshing)
        return;
    const PLDateTime finish = dateTimeFromNSDate(m_dpFinishOn->objectValue());
    if (isNoDate(finish))
        return;
    m_recurringData->setFinish(finish);
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onCalendarChanged()
{
    // The popup index is stored as it is, with the blank entry at 0; the shift by one happens in
    // calendar().
    m_recurringData->setCalendarIndex(std::max(m_pbCalendar->currentIndex(), 0));
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onIgnoreResourceCalendarChanged()
{
    m_recurringData->setIgnoreResourceCalendar(m_ignoreResourceCalendar->isChecked());
}

void PLCreateMultipleTasksController::onDailyEveryChanged()
{
    m_recurringData->setDailyFrequency(recurringInteger(m_edtDailyEvery->text()));
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onStepperDailyEveryClicked()
{
    m_recurringData->setDailyFrequency(int64_t(m_stDailyEvery->value()));
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onRadioDailyDaysChanged()
{
    // The two buttons exclude each other, so reading one of them tells the state of both.
    m_recurringData->setDailyWorkday(m_rbDailyWorkingDays->isChecked());
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onWeeklyEveryChanged()
{
    m_recurringData->setWeeklyFrequency(recurringInteger(m_edtWeeklyEvery->text()));
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onStepperWeeklyEveryClicked()
{
    m_recurringData->setWeeklyFrequency(int64_t(m_stWeeklyEvery->value()));
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onWeeklyWeekdaysChanged(int clickedSegment)
{
    // The control has already switched the clicked segment when this runs, so a count of 0 means
    // that the last selected weekday has just been turned off.
    int selected = 0;
    for (int i = 0; i < 7; ++i)
        selected += m_scWeeklyWeekdays->isSelected(i) ? 1 : 0;
    if (selected == 0) {
        // The last weekday stays: a weekly pattern without one has no occurrence.
        m_scWeeklyWeekdays->setSelected(true, clickedSegment);
        // The segment is on again and the definition still holds that weekday, so there is nothing
        // to store or calculate.
        return;
    }
    // All seven flags are written, not just the clicked one, and each goes to the weekday in the
    // segment's tag rather than to the segment's position.
    for (int i = 0; i < 7; ++i)
        m_recurringData->setWeeklyDay(m_scWeeklyWeekdays->tag(i), m_scWeeklyWeekdays->isSelected(i));
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onMonthlyEveryChanged()
{
    const int64_t every = recurringInteger(m_edtMonthlyEvery->text());
    // Writes to the active rule alone. The other keeps its own frequency, which appears in the
    // field again when the user switches back.
    if (m_recurringData->monthlyRelative())
        m_recurringData->setMonthlyRelativeFrequency(every);
    else
        m_recurringData->setMonthlyAbsoluteFrequency(every);
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onStepperMonthlyEveryClicked()
{
    const auto every = int64_t(m_stMonthlyEvery->value());
    if (m_recurringData->monthlyRelative())
        m_recurringData->setMonthlyRelativeFrequency(every);
    else
        m_recurringData->setMonthlyAbsoluteFrequency(every);
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onRadioMonthlyChanged()
{
    m_recurringData->setMonthlyRelative(m_rbMonthlyOnThe->isChecked());
    // The calculation also shows the page again, which brings up the frequency of the newly chosen
    // rule and enables its controls.
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onMonthlyDayOfMonthChanged()
{
    m_recurringData->setMonthlyAbsoluteDay(recurringInteger(m_edtMonthlyDay->text()));
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onStepperMonthlyDayOfMonthChanged()
{
    m_recurringData->setMonthlyAbsoluteDay(int64_t(m_stMonthlyDay->value()));
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onMonthlyWhichWeekdayChanged()
{
    m_recurringData->setMonthlyRelativeOrdinal(m_pbMonthlyWhichWeekday->currentIndex());
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onMonthlyWeekdayChanged()
{
    // The weekday comes from the item's data, because the position depends on the first weekday:
    // with weeks from Monday, Sunday is at position 6 but has the value 0.
    m_recurringData->setMonthlyRelativeDay(m_pbMonthlyWeekday->currentData().toInt());
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onYearlyRadioChanged()
{
    m_recurringData->setYearlyAbsolute(m_rbYearlyOn->isChecked());
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onYearlyDayChanged()
{
    // Day and month need a full date to be stored, so the current year fills in. Popup index 1 and
    // the text 15 give 15 February of this year.
    m_recurringData->setYearlyAbsoluteDate(dateTimeFromYearMonthDay(yearOfDateTime(todayDateTime()),
        m_pbYearlyMonth->currentIndex() + 1, recurringInteger(m_edtYearlyDay->text())));
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onStepperYearlyDayChanged()
{
    m_recurringData->setYearlyAbsoluteDate(dateTimeFromYearMonthDay(
        yearOfDateTime(todayDateTime()), m_pbYearlyMonth->currentIndex() + 1, int64_t(m_stYearlyDay->value())));
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onYearlyMonthChanged()
{
    // The date is stored as a whole, so a new month is joined with the day in the text field
    // through the same path as a typed day.
    onYearlyDayChanged();
}

void PLCreateMultipleTasksController::onYearlyWhichWeekdayChanged()
{
    m_recurringData->setYearlyRelativeOrdinal(m_pbYearlyWhichWeekday->currentIndex());
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onYearlyWeekdayChanged()
{
    m_recurringData->setYearlyRelativeDay(m_pbYearlyWeekday->currentData().toInt());
    setNeedsCalculation();
}

void PLCreateMultipleTasksController::onYearlyMonth2Changed()
{
    m_recurringData->setYearlyRelativeMonth(m_pbYearlyMonth2->currentIndex() + 1);
    setNeedsCalculation();
}

// Checks

void PLCreateMultipleTasksController::showError(QWidget* control, const char* key)
{
    PLErrorPopover::showRelativeToRect(QRectF(control->rect()), control,
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key)));
}

bool PLCreateMultipleTasksController::textShouldEndEditing(QWidget* control, const QString& text)
{
    bool refused = false;
    // Name and duration may be anything but empty here; what a duration text means is settled
    // later, in onDurationChanged.
    if (control == m_edtTaskName || control == m_edtDuration) {
        refused = text.isEmpty();
    } else if (auto* picker = dynamic_cast<PLDatePicker*>(control)) {
        // Just the verdict matters here: no place for the date is passed, and the message that is
        // filled in gives way to the common "ValueNotEmpty" text below.
        QString message;
        refused = !readSheetDate(picker, text, nullptr, &message);
    }
    if (refused) {
        PLValidatingField::refuse(
            control, PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotEmpty")));
        return false;
    }
    PLValidatingField::accept();
    return true;
}

void PLCreateMultipleTasksController::onBtnOKClicked()
{
    // Text still being typed is checked and taken into the definition first. If the field refuses
    // it, the sheet stays open and the later checks do not run.
    if (!endEditing(this))
        return;
    // The last change's calculation runs before the checks read its dates.
    if (m_calculationPending)
        calculateOccurences();
    checkStartDates();
}

// Looks for starts on work-free days of the chosen calendar. If there are some, the question is
// opened and this method returns with the sheet still open; onWorkfreeAnswer then goes on with the
// field checks. Otherwise the checks follow at once.
void PLCreateMultipleTasksController::checkStartDates()
{
    PLCalendar* chosen = calendar();
    PLErrorPopover::sharedPopover()->closePopover();
    if (!m_durationEnumerated && chosen) {
        QList<qsizetype> workfree;
        const QList<PLDateTime>& dates = m_recurringData->startDates();
        for (qsizetype i = 0; i < dates.size(); ++i) {
            // Positions are collected, not dates, so that the answer can change the same list in
            // place. They come out in ascending order, on which the dropping in onWorkfreeAnswer
            // depends.
            if (!chosen->isWorkday(dates.at(i)))
                workfree.append(i);
        }
        if (!workfree.isEmpty()) {
            runWorkfreeErrorSheetForErrorDates(workfree);
            return;
        }
    }
    if (checkFields(false))
        endSheet(1);
}

// Checks from top to bottom and stops at the first problem, so one popover shows at a time. The
// flag tells whether dates were dropped just before, in which case an empty list of starts is
// refused as well.
bool PLCreateMultipleTasksController::checkFields(bool datesDropped)
{
    const auto refuseAt = [this](QWidget* control, const char* key) {
        // The focus moves before the popover appears, so that the user can correct the named field
        // right away.
        control->setFocus(Qt::OtherFocusReason);
        showError(control, key);
        return false;
    };
    if (m_edtTaskName->text().isEmpty())
        return refuseAt(m_edtTaskName, "ValueNotEmpty");
    if (m_edtDuration->text().isEmpty())
        return refuseAt(m_edtDuration, "ValueNotEmpty");
    if (!m_dpStart->dateValue().isValid())
        return refuseAt(m_dpStart, "ValueNotEmpty");
    if (!m_dpFinishOn->dateValue().isValid())
        return refuseAt(m_dpFinishOn, "ValueNotEmpty");
    // A pattern whose occurrences were all dropped would make a recurring task without tasks.
    const bool noDates = datesDropped && m_recurringData->recurrenceType() != PLRecurrenceType::None
        && m_recurringData->startDates().isEmpty();
    // The count alone does not tell, since dropping removes dates from the list without writing a
    // new count. A definition of type None is exempt from the test for an empty list.
    if (m_recurringData->occurrences() == 0 || noDates) {
        showError(m_edtFinishAfter, "ValueGreaterThanZero");
        return false;
    }
    return true;
}

void PLCreateMultipleTasksController::runWorkfreeErrorSheetForErrorDates(const QList<qsizetype>& indexes)
{
    // The panel does not block, so the positions wait here until onWorkfreeAnswer takes them.
    m_errorDates = indexes;
    auto* panel = new QMessageBox(this);
    m_errorPanel = panel;
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    panel->setIcon(QMessageBox::Critical);
    panel->setText(recurringText("ErrorSheetTitle"));
    // The first number is the count of work-free starts and the second that of all starts, for
    // instance 3 and 10.
    panel->setInformativeText(recurringText("ErrorSheetMessageFormat")
                                  .arg(qlonglong(indexes.size()))
                                  .arg(qlonglong(m_recurringData->startDates().size())));
    // Moving and dropping share the accept role, so the handler below tells the buttons apart by
    // their pointers and not by their role.
    QAbstractButton* move = panel->addButton(recurringText("ErrorOption2"), QMessageBox::AcceptRole);
    QAbstractButton* drop = panel->addButton(recurringText("ErrorOption3"), QMessageBox::AcceptRole);
    QAbstractButton* back = panel->addButton(recurringText("ErrorOption1"), QMessageBox::RejectRole);
    // Return and Escape both lead back to the sheet, so neither key changes the dates by accident.
    panel->setDefaultButton(static_cast<QPushButton*>(back));
    panel->setEscapeButton(back);
    connect(panel, &QMessageBox::buttonClicked, this, [this, move, drop](QAbstractButton* button) {
        if (button == move)
            onWorkfreeAnswer(WorkfreeAnswer::MoveToWorkingTime);
        else if (button == drop)
            onWorkfreeAnswer(WorkfreeAnswer::Drop);
        else
            onWorkfreeAnswer(WorkfreeAnswer::BackToSheet);
    });
    // The panel deletes itself when closed, so the pointer to it must go too. The comparison
    // leaves the pointer alone if it already refers to a newer panel.
    connect(panel, &QObject::destroyed, this, [this, panel] {
        if (m_errorPanel == panel)
            m_errorPanel = nullptr;
    });
    panel->open();
}

void PLCreateMultipleTasksController::onWorkfreeAnswer(WorkfreeAnswer answer)
{
    if (QMessageBox* panel = m_errorPanel) {
        // Cleared before the panel closes, so that nothing reached through the closing still finds
        // it as the open one.
        m_errorPanel = nullptr;
        panel->close();
    }
    // Takes the positions out and leaves the member empty, so a second answer would have no dates
    // to change.
    const QList<qsizetype> indexes = std::exchange(m_errorDates, {});
    if (answer == WorkfreeAnswer::BackToSheet)
        return;
    // A reference into the definition: moving and dropping change the very list that the opener's
    // handler passes to the project. No calculation is queued afterwards.
    QList<PLDateTime>& dates = m_recurringData->startDates();
    PLCalendar* chosen = calendar();
    if (answer == WorkfreeAnswer::MoveToWorkingTime && chosen) {
        // Moving replaces a date in its place, so the other positions stay valid and the order of
        // the loop does not matter.
        for (qsizetype index : indexes) {
            if (index < dates.size())
                dates[index] = chosen->startForDate(dates.at(index), 0, false, false).date;
        }
    } else if (answer == WorkfreeAnswer::Drop) {
        // Dropping runs from the last position to the first, because removing a date shifts those
        // behind it. For positions 1 and 3, removing 3 first leaves 1 correct; removing 1 first
        // would bring the date at 3 to 2, and the wrong one would go.
        for (auto it = indexes.crbegin(); it != indexes.crend(); ++it) {
            if (*it < dates.size())
                dates.removeAt(*it);
        }
    }
    // The fields are checked as without the question; the answer alone confirms nothing.
    if (checkFields(answer == WorkfreeAnswer::Drop))
        endSheet(1);
}

void PLCreateMultipleTasksController::cancelSheet()
{
    // A timer that is still waiting finds the flag cleared and does nothing, so no calculation or
    // error popover follows the closing. Changes to the definition stay in the sheet, because the
    // opener's handler acts on code 1 alone.
    m_calculationPending = false;
    PLErrorPopover::sharedPopover()->closePopover();
    endSheet(0);
}
