/*
 * Asks for a number of working days and has the project move the chosen rows by it. The field
 * holds the number that counts: typing passes it on to the stepper, a stepper click writes it
 * back, and both the check on OK and the move itself read the field's text. OK ends the sheet with
 * code 1, on which the callback given at opening does the move; another code changes nothing. A
 * sheet built directly still needs initSheet, since the constructor leaves the direction label and
 * the number blank.
 */
#include "dialogs/ui/PLMoveTaskSheetController.h"

#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLStepper.h"
#include "controls/ui/PLValidatingField.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString moveTaskText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLMoveTaskSheetStrings"), QString::fromLatin1(key));
}

/// The whole number a days text holds, blanks around it allowed.
bool moveTaskDays(const QString& text, int64_t* days)
{
    // `days` is written only on success and may be null when just the check is wanted. " 12 "
    // gives 12; "1.5" and an empty text give false.
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (ok && days)
        *days = value;
    return ok;
}

} // namespace

PLMoveTaskSheetController* PLMoveTaskSheetController::runModalSheetWithProject(
    PLProject* project, int32_t moveType, const PLIndexSet& selectedRows, QWidget* onWindow)
{
    if (!project || !onWindow)
        return nullptr;
    auto* sheet = new PLMoveTaskSheetController(project, moveType, selectedRows, onWindow);
    sheet->initSheet();
    sheet->beginSheet([sheet](int returnCode) {
        if (returnCode == 1)
            sheet->peformUpdates();
    });
    return sheet;
}

PLMoveTaskSheetController::PLMoveTaskSheetController(
    PLProject* project, int32_t moveType, const PLIndexSet& selectedRows, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
    , m_moveType(moveType)
    , m_selectedRows(selectedRows)
{
    buildControls();
}

void PLMoveTaskSheetController::buildControls()
{
    setWindowTitle(moveTaskText("SheetTitle"));
    auto* layout = new QVBoxLayout(this);
    m_lblSheetTitle = new QLabel(moveTaskText("SheetTitle"), this);
    QFont bold = m_lblSheetTitle->font();
    bold.setBold(true);
    m_lblSheetTitle->setFont(bold);
    layout->addWidget(m_lblSheetTitle);
    auto* row = new QHBoxLayout;
    m_lblMoveTasks = new QLabel(this);
    m_edtDays = new QLineEdit(this);
    m_edtDays->setAlignment(Qt::AlignRight);
    m_edtDays->setMaximumWidth(80);
    m_stDays = new PLStepper(this);
    // Far enough for any plan; the field takes any whole number.
    m_stDays->setRange(0, 99999);
    m_lblWorkingDays = new QLabel(moveTaskText("WorkingDays"), this);
    row->addWidget(m_lblMoveTasks);
    row->addWidget(m_edtDays);
    row->addWidget(m_stDays);
    row->addWidget(m_lblWorkingDays);
    row->addStretch(1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(moveTaskText("Cancel"), this);
    m_btnCancel->setAutoDefault(false);
    m_btnOk = new QPushButton(moveTaskText("OK"), this);
    m_btnOk->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    layout->addLayout(buttons);

    PLValidatingField* field = PLValidatingField::attach(m_edtDays);
    field->setTextShouldEndEditing([this](const QString& text) { return validateDays(text); });
    field->setAction([this] { onEditDaysChanged(); });
    m_stDays->setAction([this](double) { onStepperDaysClicked(); });
    connect(m_btnOk, &QPushButton::clicked, this, [this] { onBtnOkClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
}

void PLMoveTaskSheetController::initSheet()
{
    // A type other than 0 counts as back, the same split peformUpdates makes for the sign, so the
    // label and the direction of the move agree.
    m_lblMoveTasks->setText(moveTaskText(m_moveType == 0 ? "MoveForwardLabel" : "MoveBackLabel"));
    m_edtDays->setText(QStringLiteral("1"));
    m_stDays->setValue(1);
}

bool PLMoveTaskSheetController::validateDays(const QString& text)
{
    if (!moveTaskDays(text, nullptr)) {
        PLValidatingField::refuse(
            m_edtDays, PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotNumber")));
        return false;
    }
    PLValidatingField::accept();
    return true;
}

void PLMoveTaskSheetController::onEditDaysChanged()
{
    // While the text can't be read the stepper keeps its last value, so stepping goes on from the
    // last good number.
    int64_t days = 0;
    if (moveTaskDays(m_edtDays->text(), &days))
        m_stDays->setValue(double(days));
}

void PLMoveTaskSheetController::onStepperDaysClicked()
{
    // The stepper holds a double; the cast keeps a decimal point out of the text, which
    // moveTaskDays would refuse.
    m_edtDays->setText(QString::number(qlonglong(m_stDays->value())));
    if (PLValidatingField* field = PLValidatingField::of(m_edtDays))
        field->discardEditing();
}

void PLMoveTaskSheetController::onBtnOkClicked()
{
    if (!endEditing(this))
        return;
    // A text put in without typing (or left by a refusal) is checked here too.
    if (!validateDays(m_edtDays->text()))
        return;
    endSheet(1);
}

void PLMoveTaskSheetController::peformUpdates()
{
    int64_t days = 0;
    // validateDays also passes 0 and negative numbers, so they are stopped here. For a back move
    // the sign is turned: 3 with type 1 becomes -3. Letting a typed -3 through would turn a back
    // move into a forward one.
    if (!moveTaskDays(m_edtDays->text(), &days) || days <= 0)
        return;
    m_project->moveTasksAtRowsByDays(m_selectedRows, m_moveType == 0 ? days : -days);
}
