/*
 * Shows a sheet that moves a project to a new start date. The static entry point creates the
 * sheet, fills it from the project and begins it with a completion callback. OK ends it with code
 * 1, which makes the callback apply the move; Cancel ends it with 0 and leaves the project alone.
 * The project is held by pointer and read again when the sheet closes, so it must outlive the
 * sheet.
 */
#include "dialogs/ui/PLMoveProjectSheetController.h"

#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLValidatingField.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString moveProjectText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLMoveProjectSheetStrings"), QString::fromLatin1(key));
}

} // namespace

PLMoveProjectSheetController* PLMoveProjectSheetController::runModalSheetWithProject(
    PLProject* project, QWidget* onWindow)
{
    // Callers must be ready for null, which is returned when the project or the window is missing.
    if (!project || !onWindow)
        return nullptr;
    auto* sheet = new PLMoveProjectSheetController(project, onWindow);
    sheet->initSheet();
    sheet->beginSheet([sheet](int returnCode) {
        if (returnCode == 1)
            sheet->peformUpdates();
    });
    return sheet;
}

PLMoveProjectSheetController::PLMoveProjectSheetController(PLProject* project, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_formatter(PLDateFormatter::Style::Short, PLDateFormatter::Style::Short)
    , m_project(project)
{
    buildControls();
}

void PLMoveProjectSheetController::buildControls()
{
    setWindowTitle(moveProjectText("SheetTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(moveProjectText("SheetTitle"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_edtCurrentDate = new QLineEdit(this);
    m_edtCurrentDate->setReadOnly(true);
    m_edtCurrentDate->setFocusPolicy(Qt::NoFocus);
    form->addRow(moveProjectText("CurrentStartDate"), m_edtCurrentDate);
    m_dpNewStartDate = new PLDatePicker(this);
    m_dpNewStartDate->setShowsTime(true);
    form->addRow(moveProjectText("NewStartDate"), m_dpNewStartDate);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(moveProjectText("Cancel"), this);
    // Keeps Cancel from becoming the default button when it has the focus, so that Enter stays
    // with OK.
    m_btnCancel->setAutoDefault(false);
    m_btnOk = new QPushButton(moveProjectText("OK"), this);
    m_btnOk->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    layout->addLayout(buttons);
    connect(m_btnOk, &QPushButton::clicked, this, [this] { onBtnOkClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
    m_dpNewStartDate->setTextShouldEndEditing([this](const QString& text) { return validateDate(text); });
}

void PLMoveProjectSheetController::initSheet()
{
    const QDateTime start = nsDateFromDateTime(m_project->startDate());
    m_edtCurrentDate->setText(m_formatter.stringFromDate(start));
    m_dpNewStartDate->setObjectValue(start);
    // A project without a valid start leaves the picker empty, and the project's current date then
    // serves as its default.
    m_dpNewStartDate->setDefaultDate(start.isValid() ? start : nsDateFromDateTime(m_project->currentDate()));
}

bool PLMoveProjectSheetController::validateDate(const QString& text)
{
    QString message;
    if (!readSheetDate(m_dpNewStartDate, text, nullptr, &message)) {
        PLValidatingField::refuse(m_dpNewStartDate, message);
        return false;
    }
    PLValidatingField::accept();
    return true;
}

void PLMoveProjectSheetController::onBtnOkClicked()
{
    // A date still being edited has to be accepted first; if it is not, the sheet stays open and
    // nothing is moved.
    if (endEditing(this))
        endSheet(1);
}

void PLMoveProjectSheetController::cancelSheet()
{
    // Cancelling must not depend on a valid entry, so the validation state is accepted and the
    // picker gets the project's start back before the sheet ends.
    PLValidatingField::accept();
    m_dpNewStartDate->setObjectValue(nsDateFromDateTime(m_project->startDate()));
    endSheet(0);
}

void PLMoveProjectSheetController::peformUpdates()
{
    const PLDateTime start = dateTimeFromNSDate(m_dpNewStartDate->objectValue());
    // An empty picker or an unchanged date moves nothing, so pressing OK right away leaves the
    // project as it was.
    if (start != PLNoDate && start != m_project->startDate())
        m_project->moveProject(start);
}
