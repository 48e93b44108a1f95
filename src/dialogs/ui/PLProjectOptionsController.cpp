/*
 * Shows a project's options on three pages and writes them back on OK. initSheet fills the
 * controls from a PLProjectOptionsForm and form() reads them back into one; the conversion to and
 * from the project lies in the projectOptions functions, not here. Number and rate fields are tied
 * to their steppers in pairs, and the field's text is what gets saved, never the stepper's value.
 * Until OK the project stays as it is: validateAndSaveValues ends the open edit, checks the six
 * text fields and only then writes, and a refusal keeps the sheet open.
 */
#include "dialogs/ui/PLProjectOptionsController.h"

#include "controls/ui/PLValidatingField.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumberFormatter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString optionsText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLProjectOptions"), QString::fromLatin1(key));
}

QComboBox* optionsPopup(QWidget* parent, const QStringList& items)
{
    auto* popup = new QComboBox(parent);
    popup->addItems(items);
    return popup;
}

// Adding the field to the row's layout makes the row its parent, so the page is the field's
// grandparent. validateAndSaveValues relies on this to find the page of a refused field.
QWidget* fieldWithStepper(QWidget* parent, QLineEdit* field, PLInspectorStepper* stepper, QLabel* unit = nullptr)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(stepper);
    if (unit)
        layout->addWidget(unit);
    return row;
}

} // namespace

PLProjectOptionsController* PLProjectOptionsController::runModalSheetWithProject(PLProject* project, QWidget* onWindow)
{
    if (!project || !onWindow)
        return nullptr;
    auto* sheet = new PLProjectOptionsController(project, onWindow);
    // The constructor only builds the controls; without this call they would show empty texts
    // instead of the project's options, and OK would read them like that.
    sheet->initSheet();
    // OK applied the options before the sheet ended; the end only lets the sheet go.
    sheet->beginSheet(nullptr);
    return sheet;
}

PLProjectOptionsController::PLProjectOptionsController(PLProject* project, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
{
    buildControls();
}

void PLProjectOptionsController::buildControls()
{
    setWindowTitle(optionsText("PLSheetTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(optionsText("PLSheetTitle"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    m_tabView = new QTabBar(this);
    m_tabView->addTab(optionsText("PLSchedule"));
    m_tabView->addTab(optionsText("PLCalculation"));
    m_tabView->addTab(optionsText("PLCalendar"));
    m_tabView->setExpanding(false);
    layout->addWidget(m_tabView, 0, Qt::AlignHCenter);
    m_tvProps = new QStackedWidget(this);
    layout->addWidget(m_tvProps, 1);

    // One list serves both the duration and the work popup. The popups exchange plain indexes with
    // the form, so the order of the items is part of what gets saved: index 2 is days in both.
    const QString localizable = QStringLiteral("LocalizableStrings");
    const QStringList durationUnits { PLLocalizedString(localizable, QStringLiteral("PLLongDurationMinutesDesc")),
        PLLocalizedString(localizable, QStringLiteral("PLLongDurationHoursDesc")),
        PLLocalizedString(localizable, QStringLiteral("PLLongDurationDaysDesc")),
        PLLocalizedString(localizable, QStringLiteral("PLLongDurationWeeksDesc")),
        PLLocalizedString(localizable, QStringLiteral("PLLongDurationMonthsDesc")) };

    // Schedule
    auto* schedule = new QWidget(m_tvProps);
    auto* scheduleForm = new QFormLayout(schedule);
    // Here too the position of an item is its value in the form. A new item put in the middle
    // would shift the meaning of those after it.
    m_pubNewTasksStart
        = optionsPopup(schedule, { optionsText("PLTaskStartProjectStart"), optionsText("PLTaskStartCurrentDate") });
    scheduleForm->addRow(optionsText("PLNewTasks"), m_pubNewTasksStart);
    m_pubDefaultTaskMode = optionsPopup(
        schedule, { optionsText("PLTaskModeManuallyScheduled"), optionsText("PLTaskModeAutomaticallyScheduled") });
    scheduleForm->addRow(optionsText("PLDefaultTaskMode"), m_pubDefaultTaskMode);
    m_pubDefaultTaskType = optionsPopup(
        schedule, { optionsText("PLFixedUnits"), optionsText("PLFixedDuration"), optionsText("PLFixedWork") });
    scheduleForm->addRow(optionsText("PLDefaultTaskType"), m_pubDefaultTaskType);
    m_pubDurationFormat = optionsPopup(schedule, durationUnits);
    scheduleForm->addRow(optionsText("PLDurationFormat"), m_pubDurationFormat);
    m_pubWorkFormat = optionsPopup(schedule, durationUnits);
    scheduleForm->addRow(optionsText("PLWorkFormat"), m_pubWorkFormat);
    m_cbNewTasksAreEffortDriven = new QCheckBox(optionsText("PLNewTasksEffortDriven"), schedule);
    scheduleForm->addRow(QString(), m_cbNewTasksAreEffortDriven);
    m_cbIndicateEstimatid = new QCheckBox(optionsText("PLIndicateEstimated"), schedule);
    scheduleForm->addRow(QString(), m_cbIndicateEstimatid);
    m_cbNewTaskAreEstimated = new QCheckBox(optionsText("PLNewTasksEstimated"), schedule);
    scheduleForm->addRow(QString(), m_cbNewTaskAreEstimated);
    m_cbHonorConstraints = new QCheckBox(optionsText("PLHonorConstraints"), schedule);
    scheduleForm->addRow(QString(), m_cbHonorConstraints);
    m_cbUpdateDatesOfManalTasks = new QCheckBox(schedule);
    scheduleForm->addRow(optionsText("PLUpdateDates"), m_cbUpdateDatesOfManalTasks);
    m_cbKeepDatesWhenChangedTaskMode = new QCheckBox(schedule);
    scheduleForm->addRow(optionsText("PLKeepDates"), m_cbKeepDatesWhenChangedTaskMode);
    m_tvProps->addWidget(schedule);

    // Calculation
    auto* calculation = new QWidget(m_tvProps);
    auto* calculationForm = new QFormLayout(calculation);
    m_pubCostAccrual
        = optionsPopup(calculation, { optionsText("PLStart"), optionsText("PLProrated"), optionsText("PLEnd") });
    calculationForm->addRow(optionsText("PLFixedCostAccrual"), m_pubCostAccrual);
    m_edtDefaultStandardRate = new QLineEdit(calculation);
    m_stDefaultStandardRate = new PLInspectorStepper(calculation);
    m_stDefaultStandardRate->setRange(0, 1e12);
    calculationForm->addRow(optionsText("PLStandardRate"),
        fieldWithStepper(calculation, m_edtDefaultStandardRate, m_stDefaultStandardRate));
    m_edtDefaultOvertimeRate = new QLineEdit(calculation);
    m_stDefaultOvertimeRate = new PLInspectorStepper(calculation);
    m_stDefaultOvertimeRate->setRange(0, 1e12);
    calculationForm->addRow(optionsText("PLOvertimeRate"),
        fieldWithStepper(calculation, m_edtDefaultOvertimeRate, m_stDefaultOvertimeRate));
    m_edtCriticalSlackLimit = new QLineEdit(calculation);
    m_stCriticalSlackLimit = new PLInspectorStepper(calculation);
    // The limit may be negative, unlike the other numbers of this sheet, whose steppers start at 0
    // or 1.
    m_stCriticalSlackLimit->setRange(-999, 999);
    calculationForm->addRow(optionsText("PLCriticalSlackLimit"),
        fieldWithStepper(calculation, m_edtCriticalSlackLimit, m_stCriticalSlackLimit,
            new QLabel(optionsText("PLDaysUnit"), calculation)));
    m_cbCalculateMultipleCriticalPaths = new QCheckBox(calculation);
    calculationForm->addRow(optionsText("PLMultipleCritialPaths"), m_cbCalculateMultipleCriticalPaths);
    m_tvProps->addWidget(calculation);

    // Calendar
    auto* calendar = new QWidget(m_tvProps);
    auto* calendarForm = new QFormLayout(calendar);
    m_edtHoursPerDay = new QLineEdit(calendar);
    m_stHoursPerDay = new PLInspectorStepper(calendar);
    m_stHoursPerDay->setRange(1, 24);
    calendarForm->addRow(optionsText("PLHoursPerDay"), fieldWithStepper(calendar, m_edtHoursPerDay, m_stHoursPerDay));
    m_edtHoursPerWeek = new QLineEdit(calendar);
    m_stHoursPerWeek = new PLInspectorStepper(calendar);
    // 168 is the number of hours in a week, 7 times 24.
    m_stHoursPerWeek->setRange(1, 168);
    calendarForm->addRow(
        optionsText("PLHoursPerWeek"), fieldWithStepper(calendar, m_edtHoursPerWeek, m_stHoursPerWeek));
    m_edtDaysPerMonth = new QLineEdit(calendar);
    m_stDaysPerMonth = new PLInspectorStepper(calendar);
    m_stDaysPerMonth->setRange(1, 31);
    calendarForm->addRow(
        optionsText("PLDaysPerMonth"), fieldWithStepper(calendar, m_edtDaysPerMonth, m_stDaysPerMonth));
    // The popup stays empty here; initSheet fills it with the month names of the project's locale.
    m_pubFiscalYearStart = new QComboBox(calendar);
    calendarForm->addRow(optionsText("PLFiscalYearStartMonth"), m_pubFiscalYearStart);
    m_tvProps->addWidget(calendar);

    // The Reset button and the scheduling-messages box of earlier layouts did nothing; they are left out.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(optionsText("PLCancel"), this);
    m_btnCancel->setAutoDefault(false);
    m_btnOK = new QPushButton(optionsText("PLOK"), this);
    m_btnOK->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOK);
    layout->addLayout(buttons);

    // Connected after the tabs were added, so the first tab becoming current doesn't call
    // onSegmentChanged. initSheet makes that call itself.
    connect(m_tabView, &QTabBar::currentChanged, this, [this](int index) { onSegmentChanged(index); });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { onButtonOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { onButtonCancelClicked(); });
    // These calls need the fields and steppers created above. The kind passed on selects the check
    // that a field's text has to pass.
    connectRatePair(m_edtDefaultStandardRate, m_stDefaultStandardRate, PLProjectOptionsField::StandardRate);
    connectRatePair(m_edtDefaultOvertimeRate, m_stDefaultOvertimeRate, PLProjectOptionsField::OvertimeRate);
    connectNumberPair(m_edtCriticalSlackLimit, m_stCriticalSlackLimit, PLProjectOptionsField::CriticalSlackLimit);
    connectNumberPair(m_edtHoursPerDay, m_stHoursPerDay, PLProjectOptionsField::HoursPerDay);
    connectNumberPair(m_edtHoursPerWeek, m_stHoursPerWeek, PLProjectOptionsField::HoursPerWeek);
    connectNumberPair(m_edtDaysPerMonth, m_stDaysPerMonth, PLProjectOptionsField::DaysPerMonth);
}

// Returns whether the text passes; an empty error text means that it does. With showRefusal off it
// is a silent question that neither opens nor closes a message, which lets validateAndSaveValues
// look at fields on hidden pages.
bool PLProjectOptionsController::checkField(QLineEdit* field, PLProjectOptionsField kind, bool showRefusal)
{
    const QString error = projectOptionsFieldError(kind, field->text(), *m_project);
    if (error.isEmpty()) {
        if (showRefusal)
            PLValidatingField::accept();
        return true;
    }
    if (showRefusal)
        PLValidatingField::refuse(field, error);
    return false;
}

void PLProjectOptionsController::connectNumberPair(
    QLineEdit* field, PLInspectorStepper* stepper, PLProjectOptionsField kind)
{
    PLValidatingField* helper = PLValidatingField::attach(field);
    // The text handed in is ignored because checkField reads the field itself. That way the same
    // check serves the end of an edit and OK.
    helper->setTextShouldEndEditing([this, field, kind](const QString&) { return checkField(field, kind, true); });
    // The field gives the stepper its whole value; the stepper writes its own back.
    helper->setAction(
        [field, stepper] { stepper->setValue(std::trunc(projectOptionsNumber(field->text()).value_or(0))); });
    // The kind decides how a stepped value is written: the slack limit and the days per month with
    // the integer formatter, the hours with the decimal one.
    const bool wholeDays
        = kind == PLProjectOptionsField::CriticalSlackLimit || kind == PLProjectOptionsField::DaysPerMonth;
    stepper->setAction([field, stepper, wholeDays] {
        const PLNumberFormatter formatter
            = wholeDays ? PLNumberFormatter::integerFormatter() : PLNumberFormatter::decimalFormatter();
        field->setText(formatter.stringFromNumber(std::trunc(stepper->value())));
    });
}

// Like connectNumberPair, but a rate's text also carries its unit, so both directions go through
// functions that read the unit from the field.
void PLProjectOptionsController::connectRatePair(
    QLineEdit* field, PLInspectorStepper* stepper, PLProjectOptionsField kind)
{
    PLValidatingField* helper = PLValidatingField::attach(field);
    helper->setTextShouldEndEditing([this, field, kind](const QString&) { return checkField(field, kind, true); });
    helper->setAction([this, field, stepper] { rateFieldChanged(field, stepper); });
    stepper->setAction([this, field, stepper] { rateStepperClicked(field, stepper); });
}

void PLProjectOptionsController::rateFieldChanged(QLineEdit* field, PLInspectorStepper* stepper)
{
    // The stepper holds the rate in the unit the field shows, so that stepping goes on from what is shown.
    int32_t format = 0;
    // The parse yields the rate and, through `format`, the unit found in the text.
    // rateValueWithRate then turns the rate back into the number shown in that unit.
    const double rate = projectOptionsRate(field->text(), &format, *m_project);
    stepper->setValue(PLResource::rateValueWithRate(rate, PLRateFormat(format), m_project));
}

void PLProjectOptionsController::rateStepperClicked(QLineEdit* field, PLInspectorStepper* stepper)
{
    int32_t format = 0;
    // Only the unit is wanted here, so the returned rate is dropped. The stepper's number counts
    // in that unit, is converted into a rate and written out in the same unit again; a click
    // therefore changes the amount and keeps the unit the user typed.
    projectOptionsRate(field->text(), &format, *m_project);
    const double rate = PLResource::convertRate(stepper->value(), PLRateFormat(format), m_project);
    // The default rates have no resource of their own and are written the way a work resource's
    // rate is.
    field->setText(PLResource::rateStringValueWithRate(rate, PLRateFormat(format), PLResourceType::Work, m_project));
}

// Does the same as the action connected to the standard rate field. That action calls
// rateFieldChanged directly, so a change made just here doesn't affect it; the same holds for the
// three methods below and their actions.
void PLProjectOptionsController::defaultStandardRateChanged()
{
    rateFieldChanged(m_edtDefaultStandardRate, m_stDefaultStandardRate);
}

void PLProjectOptionsController::defaultOvertimeRateChanged()
{
    rateFieldChanged(m_edtDefaultOvertimeRate, m_stDefaultOvertimeRate);
}

void PLProjectOptionsController::onStepperStandardRateClicked()
{
    rateStepperClicked(m_edtDefaultStandardRate, m_stDefaultStandardRate);
}

void PLProjectOptionsController::onStepperOvertimeRateClicked()
{
    rateStepperClicked(m_edtDefaultOvertimeRate, m_stDefaultOvertimeRate);
}

void PLProjectOptionsController::initSheet()
{
    m_tabView->setCurrentIndex(0);
    // Setting the tab that is already current sends no signal, so the page is switched explicitly.
    onSegmentChanged(0);
    // The form is a snapshot with texts and popup indexes ready for display. The steppers hold
    // numbers and so take theirs from the project itself.
    const PLProjectOptionsForm form = projectOptionsForm(*m_project);
    m_pubNewTasksStart->setCurrentIndex(form.newTasksStartIndex);
    m_pubDefaultTaskMode->setCurrentIndex(form.taskModeIndex);
    m_pubDefaultTaskType->setCurrentIndex(form.taskTypeIndex);
    m_pubDurationFormat->setCurrentIndex(form.durationFormatIndex);
    m_pubWorkFormat->setCurrentIndex(form.workFormatIndex);
    m_cbNewTasksAreEffortDriven->setChecked(form.newTasksEffortDriven);
    m_cbIndicateEstimatid->setChecked(form.indicateEstimated);
    m_cbNewTaskAreEstimated->setChecked(form.newTasksEstimated);
    m_cbHonorConstraints->setChecked(form.honorConstraints);
    m_cbUpdateDatesOfManalTasks->setChecked(form.updateDatesOfManualTasks);
    m_cbKeepDatesWhenChangedTaskMode->setChecked(form.keepDatesWhenChangedTaskMode);
    m_pubCostAccrual->setCurrentIndex(form.costAccrualIndex);
    m_edtDefaultStandardRate->setText(form.standardRateText);
    // The stored rate is expressed in the project's own rate unit, so the stepper starts with the
    // number that belongs to that unit.
    m_stDefaultStandardRate->setValue(PLResource::rateValueWithRate(
        m_project->defaultStandardRate(), PLRateFormat(m_project->standardRateFormat()), m_project));
    m_edtDefaultOvertimeRate->setText(form.overtimeRateText);
    m_stDefaultOvertimeRate->setValue(PLResource::rateValueWithRate(
        m_project->defaultOvertimeRate(), PLRateFormat(m_project->overtimeRateFormat()), m_project));
    m_edtCriticalSlackLimit->setText(form.criticalSlackLimitText);
    m_stCriticalSlackLimit->setValue(double(m_project->criticalSlackLimit()));
    m_cbCalculateMultipleCriticalPaths->setChecked(form.multipleCriticalPaths);
    m_edtHoursPerDay->setText(form.hoursPerDayText);
    // The project counts in minutes and the sheet in hours: 480 minutes a day give 8, and 2400
    // minutes a week give 40 below.
    m_stHoursPerDay->setValue(double(m_project->minutesPerDay() / 60));
    m_edtHoursPerWeek->setText(form.hoursPerWeekText);
    m_stHoursPerWeek->setValue(double(m_project->minutesPerWeek() / 60));
    m_edtDaysPerMonth->setText(form.daysPerMonthText);
    m_stDaysPerMonth->setValue(double(m_project->daysPerMonth()));
    // Emptied first, so that a second call doesn't list the months twice. The list is cut to
    // twelve entries, and the index can be set only once they are there.
    m_pubFiscalYearStart->clear();
    m_pubFiscalYearStart->addItems(m_project->localeDictionary().monthNameArray().mid(0, 12));
    m_pubFiscalYearStart->setCurrentIndex(form.fiscalYearStartIndex);
}

// The counterpart of initSheet: an option added there has to be read here too, or the default of
// PLProjectOptionsForm would be saved in its place. The texts are taken unchecked, so
// validateAndSaveValues calls this after its field checks.
PLProjectOptionsForm PLProjectOptionsController::form() const
{
    PLProjectOptionsForm form;
    form.newTasksStartIndex = m_pubNewTasksStart->currentIndex();
    form.taskModeIndex = m_pubDefaultTaskMode->currentIndex();
    form.taskTypeIndex = m_pubDefaultTaskType->currentIndex();
    form.durationFormatIndex = m_pubDurationFormat->currentIndex();
    form.workFormatIndex = m_pubWorkFormat->currentIndex();
    form.newTasksEffortDriven = m_cbNewTasksAreEffortDriven->isChecked();
    form.indicateEstimated = m_cbIndicateEstimatid->isChecked();
    form.newTasksEstimated = m_cbNewTaskAreEstimated->isChecked();
    form.honorConstraints = m_cbHonorConstraints->isChecked();
    form.updateDatesOfManualTasks = m_cbUpdateDatesOfManalTasks->isChecked();
    form.keepDatesWhenChangedTaskMode = m_cbKeepDatesWhenChangedTaskMode->isChecked();
    form.costAccrualIndex = m_pubCostAccrual->currentIndex();
    form.standardRateText = m_edtDefaultStandardRate->text();
    form.overtimeRateText = m_edtDefaultOvertimeRate->text();
    form.criticalSlackLimitText = m_edtCriticalSlackLimit->text();
    form.multipleCriticalPaths = m_cbCalculateMultipleCriticalPaths->isChecked();
    form.hoursPerDayText = m_edtHoursPerDay->text();
    form.hoursPerWeekText = m_edtHoursPerWeek->text();
    form.daysPerMonthText = m_edtDaysPerMonth->text();
    // A popup without a current item reports -1; the first month is taken then.
    form.fiscalYearStartIndex = std::max(0, m_pubFiscalYearStart->currentIndex());
    return form;
}

void PLProjectOptionsController::onSegmentChanged(int index)
{
    // The tab bar reports -1 when it has no current tab. Tabs and pages are matched by position,
    // so they must be added in the same order.
    if (index >= 0 && index < m_tvProps->count())
        m_tvProps->setCurrentIndex(index);
}

// Returns true when the sheet may close, which includes the case that nothing changed. On false
// nothing was written, because the project is touched only after the last check.
bool PLProjectOptionsController::validateAndSaveValues()
{
    // The open edit ends first, so that its text gets its own check and its message at the field
    // before the others are looked at.
    if (!endEditing(this))
        return false;
    // A field left with a refused text (its edit lost the focus to another refusal) still stops OK.
    const std::pair<QLineEdit*, PLProjectOptionsField> fields[] = {
        { m_edtDefaultStandardRate, PLProjectOptionsField::StandardRate },
        { m_edtDefaultOvertimeRate, PLProjectOptionsField::OvertimeRate },
        { m_edtCriticalSlackLimit, PLProjectOptionsField::CriticalSlackLimit },
        { m_edtHoursPerDay, PLProjectOptionsField::HoursPerDay },
        { m_edtHoursPerWeek, PLProjectOptionsField::HoursPerWeek },
        { m_edtDaysPerMonth, PLProjectOptionsField::DaysPerMonth },
    };
    for (const auto& [field, kind] : fields) {
        // The silent check comes first because the field may lie on a hidden page. The search
        // stops at the first refused field, in the order of the list above.
        if (!checkField(field, kind, false)) {
            // From the field to its row and on to the page. The page has to be shown before the
            // field can take the focus and before the message opens at it.
            m_tvProps->setCurrentWidget(field->parentWidget()->parentWidget());
            // The tab follows the page. The signal this may send asks for the page that is already
            // shown, so it changes nothing.
            m_tabView->setCurrentIndex(m_tvProps->currentIndex());
            field->setFocus(Qt::OtherFocusReason);
            // The second check repeats the first one, this time with the message, now that the
            // field is visible.
            checkField(field, kind, true);
            return false;
        }
    }
    const QVariantMap options = projectOptionsDictionary(form(), *m_project);
    // Options equal to the project's are not written, so OK on an untouched sheet leaves the
    // project alone.
    if (projectOptionsChange(options, *m_project))
        m_project->setProjectOptionsDictionary(options);
    return true;
}

void PLProjectOptionsController::onButtonOKClicked()
{
    // The sheet ends only after a successful save; otherwise it stays open with the refused field
    // in focus.
    if (validateAndSaveValues())
        endSheet(1);
}
