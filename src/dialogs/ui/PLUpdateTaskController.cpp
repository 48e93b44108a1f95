/*
 * Collects up to five optional tracking values for the selected tasks and applies those that were
 * filled in through a single project call. Three text fields are each paired with a stepper:
 * leaving a field updates its stepper, and clicking a stepper rewrites its field. fieldValue turns
 * any control into a value, with an invalid QVariant meaning blank, and both checkControl and
 * trackingValues build on that. OK ends editing, checks the controls once more and ends the sheet
 * with 1; the completion callback then runs peformUpdates, which gathers the values by column.
 */
#include "dialogs/ui/PLUpdateTaskController.h"

#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLValidatingField.h"
#include "foundation/PLDurationFormat.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumberFormatter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString updateTaskText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLUpdateTaskSheetStrings"), QString::fromLatin1(key));
}

// These strings name the columns both to PLTask::isValidValue and as keys of the map given to the
// project, so they must stay the names the task model knows.
const QString kUpdatePercentComplete = QStringLiteral("PLTaskPercentComplete");
const QString kUpdateActualDuration = QStringLiteral("PLTaskActualDuration");
const QString kUpdateRemainingDuration = QStringLiteral("PLTaskRemainingDuration");
const QString kUpdateActualStart = QStringLiteral("PLTaskActualStart");
const QString kUpdateActualFinish = QStringLiteral("PLTaskActualFinish");

/// The minutes of one unit of the duration format: what a click of the stepper adds.
double minutesOfUnit(int32_t format, const PLProject& project)
{
    // Formats above 32 share the unit of the format 32 below them: 40 becomes 8 and gives 1440, 35
    // becomes 3 and gives 1.
    switch ((format > 32 ? format - 32 : format)) {
    case 3:
    case 4:
        return 1;
    case 5:
    case 6:
        return 60;
    // 1440, 10080 and 43200 are fixed spans of 1, 7 and 30 days of 24 hours. The cases between
    // them and the default follow the project's settings instead: with 480 minutes per day and 20
    // days per month, case 11 gives 9600.
    case 8:
        return 1440;
    case 9:
        return double(project.minutesPerWeek());
    case 10:
        return 10080;
    case 11:
        return double(project.minutesPerDay() * project.daysPerMonth());
    case 12:
        return 43200;
    default:
        return double(project.minutesPerDay());
    }
}

QWidget* updateTaskFieldRow(QWidget* parent, QLineEdit* field, PLInspectorStepper* stepper)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding to the layout moves the field and the stepper from the sheet to the row widget, which
    // owns them from then on. The stretch of 1 gives the field the spare width.
    layout->addWidget(field, 1);
    layout->addWidget(stepper);
    return row;
}

} // namespace

PLUpdateTaskController* PLUpdateTaskController::runModalSheetWithProject(
    PLProject* project, const PLIndexSet& selectedRows, QWidget* onWindow)
{
    if (!project || !onWindow)
        return nullptr;
    auto* sheet = new PLUpdateTaskController(project, selectedRows, onWindow);
    // The constructor only builds the controls; this call empties them and sets the steppers'
    // increments from the project, so it belongs before the sheet is shown.
    sheet->initSheet();
    sheet->beginSheet([sheet](int returnCode) {
        if (returnCode == 1)
            sheet->peformUpdates();
    });
    return sheet;
}

PLUpdateTaskController::PLUpdateTaskController(PLProject* project, const PLIndexSet& selectedRows, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
    , m_selectedRows(selectedRows)
{
    buildControls();
}

void PLUpdateTaskController::buildControls()
{
    setWindowTitle(updateTaskText("SheetTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(updateTaskText("SheetTitle"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_edtPercentComplete = new QLineEdit(this);
    m_stPercentComplete = new PLInspectorStepper(this);
    // This stepper counts percent from 0 to 100, while fieldValue gives the field's value as a
    // fraction: 45 here is 0.45 there.
    m_stPercentComplete->setRange(0, 100);
    form->addRow(
        updateTaskText("PercentComplete"), updateTaskFieldRow(this, m_edtPercentComplete, m_stPercentComplete));
    m_edtActualDuration = new QLineEdit(this);
    m_stActualDuration = new PLInspectorStepper(this);
    // The duration steppers count minutes, whatever unit the text beside them shows; the lower
    // bound rules out negative durations.
    m_stActualDuration->setRange(0, 1e12);
    form->addRow(updateTaskText("ActualDuration"), updateTaskFieldRow(this, m_edtActualDuration, m_stActualDuration));
    m_edtRemainingDuration = new QLineEdit(this);
    m_stRemainingDuration = new PLInspectorStepper(this);
    m_stRemainingDuration->setRange(0, 1e12);
    form->addRow(
        updateTaskText("RemainingDuration"), updateTaskFieldRow(this, m_edtRemainingDuration, m_stRemainingDuration));
    m_dpActualStart = new PLDatePicker(this);
    m_dpActualStart->setShowsTime(true);
    form->addRow(updateTaskText("ActualStart"), m_dpActualStart);
    m_dpActualFinish = new PLDatePicker(this);
    m_dpActualFinish->setShowsTime(true);
    form->addRow(updateTaskText("ActualFinish"), m_dpActualFinish);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(updateTaskText("Cancel"), this);
    m_btnCancel->setAutoDefault(false);
    m_btnOk = new QPushButton(updateTaskText("OK"), this);
    m_btnOk->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    layout->addLayout(buttons);

    connect(m_btnOk, &QPushButton::clicked, this, [this] { onButtonOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
    // The helpers attached here are the ones PLValidatingField::of looks up below to set the
    // actions, so this loop has to come first.
    for (QLineEdit* field : { m_edtPercentComplete, m_edtActualDuration, m_edtRemainingDuration }) {
        PLValidatingField* helper = PLValidatingField::attach(field);
        helper->setTextShouldEndEditing(
            [this, field](const QString&) { return checkControl(field, fieldValue(field)); });
    }
    PLValidatingField::of(m_edtPercentComplete)->setAction([this] { onEditPercentCompleteChanged(); });
    PLValidatingField::of(m_edtActualDuration)->setAction([this] { onEditActualDurationChanged(); });
    PLValidatingField::of(m_edtRemainingDuration)->setAction([this] { onEditRemainingDurationChanged(); });
    m_stPercentComplete->setAction([this] { onStepperPercentCompleteClicked(); });
    m_stActualDuration->setAction([this] { onStepperActualDurationClicked(); });
    m_stRemainingDuration->setAction([this] { onStepperRemainingDurationClicked(); });
    for (PLDatePicker* picker : { m_dpActualStart, m_dpActualFinish }) {
        picker->setTextShouldEndEditing([this, picker](const QString& text) {
            QVariant value;
            // Blank text and the placeholder both leave the value invalid, which passes without a
            // check because an empty date simply means no change.
            if (!text.trimmed().isEmpty() && text != picker->cell().formatter().placeHolderString()) {
                QString error;
                // The field's own reading refuses an unreadable text with its message.
                if (!picker->cell().formatter().getObjectValue(&value, text, &error))
                    return true;
            }
            return !value.isValid() || checkControl(picker, value);
        });
    }
}

void PLUpdateTaskController::initSheet()
{
    for (QLineEdit* field : { m_edtPercentComplete, m_edtActualDuration, m_edtRemainingDuration })
        field->clear();
    for (PLInspectorStepper* stepper : { m_stPercentComplete, m_stActualDuration, m_stRemainingDuration })
        stepper->setValue(0);
    // 7 has no case of its own in minutesOfUnit, so the default applies and a click adds one
    // project day, for example 480 minutes. durationFieldChanged replaces this increment once a
    // text names another unit.
    m_stActualDuration->setIncrement(minutesOfUnit(7, *m_project));
    m_stRemainingDuration->setIncrement(minutesOfUnit(7, *m_project));
    // The pickers start without a value, so an untouched date stays out of the update. The default
    // dates below are set separately and are not the object value that fieldValue reads.
    m_dpActualStart->setObjectValue(QVariant());
    m_dpActualFinish->setObjectValue(QVariant());
    const PLDateTime day = startOfDay(m_project->currentDate());
    m_dpActualStart->setDefaultDate(nsDateFromDateTime(day + 480));
    m_dpActualFinish->setDefaultDate(nsDateFromDateTime(day + 1020));
}

int64_t PLUpdateTaskController::durationOfText(const QString& text, int32_t* format) const
{
    // Days is set before the parser runs, so it remains the format if the parser does not write
    // another. Callers that need only the minutes pass a null format.
    auto durationFormat = PLDurationFormat::Days;
    const int64_t minutes = PLTask::durationFromStringValue(text, &durationFormat, m_project);
    if (format)
        *format = int32_t(durationFormat);
    return minutes;
}

QVariant PLUpdateTaskController::fieldValue(QWidget* control) const
{
    if (control == m_edtPercentComplete) {
        // Blank has to be told apart from zero: a blank field gives an invalid value and is
        // skipped, while a typed 0 is a real value to apply.
        if (m_edtPercentComplete->text().trimmed().isEmpty())
            return QVariant();
        const std::optional<double> fraction
            = PLNumberFormatter::percentFormatter().numberFromString(m_edtPercentComplete->text());
        // An unreadable percentage is no value the task accepts.
        return fraction ? QVariant(*fraction) : QVariant(-1.0);
    }
    if (control == m_edtActualDuration || control == m_edtRemainingDuration) {
        const QString text = static_cast<QLineEdit*>(control)->text();
        if (text.trimmed().isEmpty())
            return QVariant();
        // int64_t may be a plain long, for which QVariant has no exact constructor; the cast to
        // qlonglong picks one explicitly.
        return QVariant(qlonglong(durationOfText(text, nullptr)));
    }
    if (control == m_dpActualStart || control == m_dpActualFinish)
        return static_cast<PLDatePicker*>(control)->objectValue();
    return QVariant();
}

QString PLUpdateTaskController::columnOfControl(const QWidget* control) const
{
    if (control == m_edtPercentComplete)
        return kUpdatePercentComplete;
    if (control == m_edtActualDuration)
        return kUpdateActualDuration;
    if (control == m_edtRemainingDuration)
        return kUpdateRemainingDuration;
    if (control == m_dpActualStart)
        return kUpdateActualStart;
    // The finish column is also the fallback for any control not named above, so a new control
    // needs its own branch before this line.
    return kUpdateActualFinish;
}

bool PLUpdateTaskController::checkControl(QWidget* control, const QVariant& value)
{
    // A blank field is acceptable, which lets the user fill in just some of the fields.
    if (!value.isValid())
        return true;
    // The task judges the percentage it stores; the field holds the fraction.
    const QVariant checked = control == m_edtPercentComplete ? QVariant(value.toDouble() * 100.0) : value;
    QString message;
    if (!PLTask::isValidValue(checked, columnOfControl(control), &message, m_project)) {
        PLValidatingField::refuse(control, message);
        return false;
    }
    PLValidatingField::accept();
    return true;
}

void PLUpdateTaskController::onEditPercentCompleteChanged()
{
    const QVariant value = fieldValue(m_edtPercentComplete);
    // The decimals are cut off for the stepper, not rounded, and the field keeps its text: 12.5%
    // gives 0.125 and sets the stepper to 12. A blank field puts the stepper back to 0.
    m_stPercentComplete->setValue(value.isValid() ? std::trunc(value.toDouble() * 100.0) : 0);
}

void PLUpdateTaskController::onStepperPercentCompleteClicked()
{
    // The stepper's number replaces the field's text entirely: a value of 46 becomes 0.46, which
    // the percent formatter turns into text.
    m_edtPercentComplete->setText(
        PLNumberFormatter::percentFormatter().stringFromNumber(std::trunc(m_stPercentComplete->value()) / 100.0));
}

void PLUpdateTaskController::durationFieldChanged(QLineEdit* field, PLInspectorStepper* stepper)
{
    // A blank field resets the value but keeps the last increment, and the text stays blank so
    // that it still counts as not filled.
    if (field->text().trimmed().isEmpty()) {
        stepper->setValue(0);
        return;
    }
    int32_t format = 0;
    // One reading gives both the minutes and the unit. If the text reads as 960 minutes in a unit
    // of 480, the stepper is set to 960 and the next click moves it to 1440 or 480.
    const int64_t minutes = durationOfText(field->text(), &format);
    stepper->setValue(double(minutes));
    stepper->setIncrement(minutesOfUnit(format, *m_project));
    // The field always shows a unit: the one the text named, days for a bare number.
    field->setText(PLTask::durationStringValue(minutes, PLDurationFormat(format), m_project));
}

void PLUpdateTaskController::durationStepperClicked(QLineEdit* field, PLInspectorStepper* stepper)
{
    int32_t format = int32_t(PLDurationFormat::Days);
    // The text is read again just for its unit, and the minutes it holds are ignored; the new
    // amount comes from the stepper. A blank field is shown in days.
    if (!field->text().trimmed().isEmpty())
        durationOfText(field->text(), &format);
    field->setText(PLTask::durationStringValue(int64_t(stepper->value()), PLDurationFormat(format), m_project));
}

void PLUpdateTaskController::onEditActualDurationChanged()
{
    durationFieldChanged(m_edtActualDuration, m_stActualDuration);
}

void PLUpdateTaskController::onEditRemainingDurationChanged()
{
    durationFieldChanged(m_edtRemainingDuration, m_stRemainingDuration);
}

void PLUpdateTaskController::onStepperActualDurationClicked()
{
    durationStepperClicked(m_edtActualDuration, m_stActualDuration);
}

void PLUpdateTaskController::onStepperRemainingDurationClicked()
{
    durationStepperClicked(m_edtRemainingDuration, m_stRemainingDuration);
}

QVariantMap PLUpdateTaskController::trackingValues() const
{
    QVariantMap values;
    // The list type is spelled out because line edits and date pickers are different pointer
    // types, from which a bare braced list could not deduce one.
    for (QWidget* control : std::initializer_list<QWidget*> {
             m_edtPercentComplete, m_edtActualDuration, m_edtRemainingDuration, m_dpActualStart, m_dpActualFinish }) {
        const QVariant value = fieldValue(control);
        // A missing key tells the project nothing was entered for that column. QVariantMap sorts
        // by key, so the order of the controls here does not carry over to the update.
        if (value.isValid())
            values.insert(columnOfControl(control), value);
    }
    return values;
}

void PLUpdateTaskController::onButtonOKClicked()
{
    // Ending the edit comes first so that text still being typed is settled before the values are
    // read.
    if (!endEditing(this))
        return;
    // Every filled field is checked again: a text typed and left by a click elsewhere is judged here too.
    for (QWidget* control : std::initializer_list<QWidget*> {
             m_edtPercentComplete, m_edtActualDuration, m_edtRemainingDuration, m_dpActualStart, m_dpActualFinish }) {
        if (!checkControl(control, fieldValue(control))) {
            // The first control that fails takes the focus and the sheet stays open; the controls
            // after it are not checked on this click.
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    endSheet(1);
}

void PLUpdateTaskController::peformUpdates()
{
    const QVariantMap values = trackingValues();
    // The values go over in one call together with the rows kept since the sheet was created. With
    // no value filled in, the project is not called at all.
    if (!values.isEmpty())
        m_project->updateTaskTrackingValues(values, m_selectedRows);
}
