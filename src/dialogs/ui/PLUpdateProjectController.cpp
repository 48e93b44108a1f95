/*
 * Lets the user pick a date, one of two actions and a scope in a modal sheet, then has the project
 * carry out the choice. The constructor builds the controls, initSheet fills them from the
 * project, and the sheet is shown after that. The widgets themselves hold the choices until OK
 * ends the sheet with 1, when the completion callback calls peformUpdates to read them.
 * validateDate decides whether a typed date may stand, and Cancel ends with 0, so peformUpdates is
 * not called.
 */
#include "dialogs/ui/PLUpdateProjectController.h"

#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLValidatingField.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString updateProjectText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLUpdateProjectSheetStrings"), QString::fromLatin1(key));
}

} // namespace

PLUpdateProjectController* PLUpdateProjectController::runModalSheetWithProject(
    PLProject* project, const PLIndexSet& selectedRows, QWidget* onWindow)
{
    if (!project || !onWindow)
        return nullptr;
    auto* sheet = new PLUpdateProjectController(project, selectedRows, onWindow);
    sheet->initSheet();
    // The callback reads the widgets through the raw pointer, so the sheet must still exist when
    // it runs.
    sheet->beginSheet([sheet](int returnCode) {
        if (returnCode == 1)
            sheet->peformUpdates();
    });
    return sheet;
}

PLUpdateProjectController::PLUpdateProjectController(
    PLProject* project, const PLIndexSet& selectedRows, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
    , m_selectedRows(selectedRows)
{
    buildControls();
}

void PLUpdateProjectController::buildControls()
{
    setWindowTitle(updateProjectText("SheetTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(updateProjectText("SheetTitle"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_dpDate = new PLDatePicker(this);
    m_dpDate->setShowsTime(true);
    form->addRow(updateProjectText("Date"), m_dpDate);
    // Each pair of radio buttons works by itself.
    auto* actions = new QWidget(this);
    auto* actionsLayout = new QVBoxLayout(actions);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    m_rbAction1 = new QRadioButton(updateProjectText("UpdateWorkAsCompleteThrough"), actions);
    m_rbAction2 = new QRadioButton(updateProjectText("RescheduleUncompletedWorkToStartAfter"), actions);
    actionsLayout->addWidget(m_rbAction1);
    actionsLayout->addWidget(m_rbAction2);
    auto* actionGroup = new QButtonGroup(this);
    actionGroup->addButton(m_rbAction1);
    actionGroup->addButton(m_rbAction2);
    form->addRow(updateProjectText("Action"), actions);
    auto* scope = new QWidget(this);
    auto* scopeLayout = new QVBoxLayout(scope);
    scopeLayout->setContentsMargins(0, 0, 0, 0);
    m_rbUpdateEntireProject = new QRadioButton(updateProjectText("EntireProject"), scope);
    m_rbUpdateSelectedTasks = new QRadioButton(updateProjectText("SelectedTasks"), scope);
    scopeLayout->addWidget(m_rbUpdateEntireProject);
    scopeLayout->addWidget(m_rbUpdateSelectedTasks);
    auto* scopeGroup = new QButtonGroup(this);
    scopeGroup->addButton(m_rbUpdateEntireProject);
    scopeGroup->addButton(m_rbUpdateSelectedTasks);
    form->addRow(updateProjectText("Update"), scope);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(updateProjectText("Cancel"), this);
    // An auto-default button takes over the Return key while it has focus; switching that off for
    // Cancel leaves Return with OK.
    m_btnCancel->setAutoDefault(false);
    m_btnOk = new QPushButton(updateProjectText("OK"), this);
    m_btnOk->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    layout->addLayout(buttons);
    connect(m_btnOk, &QPushButton::clicked, this, [this] { onButtonOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
    m_dpDate->setTextShouldEndEditing([this](const QString& text) { return validateDate(text); });
}

void PLUpdateProjectController::initSheet()
{
    // The status date wins when the project has one; the current date stands in when it is
    // PLNoDate.
    const PLDateTime base = m_project->statusDate() != PLNoDate ? m_project->statusDate() : m_project->currentDate();
    // The offset counts from the start of the day, so the time of day in the base date has no
    // influence on the proposal.
    const QDateTime date = nsDateFromDateTime(startOfDay(base) + 1020);
    m_dpDate->setObjectValue(date);
    m_dpDate->setDefaultDate(date);
    m_rbAction1->setChecked(true);
    m_rbUpdateEntireProject->setChecked(true);
    // An empty row set means the whole project in peformUpdates, so this choice is offered only
    // when there are rows to limit the update to.
    m_rbUpdateSelectedTasks->setEnabled(!m_selectedRows.isEmpty());
}

bool PLUpdateProjectController::validateDate(const QString& text)
{
    QDateTime date;
    QString message;
    // Unreadable text stops here with the message readSheetDate filled in, before any comparison
    // with the project's dates.
    if (!readSheetDate(m_dpDate, text, &date, &message)) {
        PLValidatingField::refuse(m_dpDate, message);
        return false;
    }
    // The proposed date is taken as it is; only a date the user changed is held against the project.
    if (date != m_dpDate->dateValue()) {
        const PLDateTime value = dateTimeFromNSDate(date);
        const QString table = QStringLiteral("PLErrorStrings");
        // Both limits are inclusive: a value equal to the project's start or finish passes.
        if (value < m_project->startDate()) {
            PLValidatingField::refuse(m_dpDate,
                PLLocalizedString(table, QStringLiteral("ValueGreaterThanOrEqualValue"))
                    .arg(m_project->longDateString(m_project->startDate())));
            return false;
        }
        // A project without a finish date has no upper limit; comparing against PLNoDate itself
        // would be meaningless.
        if (m_project->finishDate() != PLNoDate && value > m_project->finishDate()) {
            PLValidatingField::refuse(m_dpDate,
                PLLocalizedString(table, QStringLiteral("ValueSmallerThanOrEqualValue"))
                    .arg(m_project->longDateString(m_project->finishDate())));
            return false;
        }
    }
    PLValidatingField::accept();
    return true;
}

void PLUpdateProjectController::onButtonOKClicked()
{
    // A refused date makes endEditing return false; the sheet then stays open and nothing is
    // applied.
    if (endEditing(this))
        endSheet(1);
}

void PLUpdateProjectController::cancelSheet()
{
    PLValidatingField::accept();
    // Whatever was typed gives way to the current date before the sheet ends, and the code 0 keeps
    // the callback from applying it.
    m_dpDate->setObjectValue(nsDateFromDateTime(m_project->currentDate()));
    endSheet(0);
}

void PLUpdateProjectController::peformUpdates()
{
    // The empty set stands for the entire project, so the selected rows are passed only when the
    // other scope button is checked.
    const PLIndexSet rows = m_rbUpdateEntireProject->isChecked() ? PLIndexSet() : m_selectedRows;
    const PLDateTime date = dateTimeFromNSDate(m_dpDate->objectValue());
    // A picker without a date ends the update here, before either project operation is reached.
    if (date == PLNoDate)
        return;
    if (m_rbAction1->isChecked())
        m_project->updateCompleteThrough(date, rows);
    else
        m_project->moveUncompletedPartsToStartAfter(date, rows);
}
