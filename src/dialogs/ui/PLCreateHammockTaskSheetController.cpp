/*
 * Runs the sheet that picks the two tasks bounding a hammock task, either for a new hammock or for
 * an existing one. Both static openers build the sheet, fill the two combo boxes through initSheet
 * and hand beginSheet a handler that changes the project when the sheet ends with code 1. OK ends
 * the open edit, checks both fields and gives that code; Cancel gives 0, so the handler does
 * nothing. The chosen tasks are not stored: startTask and finishTask look them up from the field
 * texts each time.
 */
#include "dialogs/ui/PLCreateHammockTaskSheetController.h"

#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLValidatingField.h"
#include "inspectors/ui/PLTaskComboBox.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLHammockBounds.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString hammockSheetText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLCreateHammockTaskSheet"), QString::fromLatin1(key));
}

QString hammockNotEmptyText()
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotEmpty"));
}

} // namespace

PLCreateHammockTaskSheetController* PLCreateHammockTaskSheetController::runModalSheetWithProject(
    PLProject* project, uint64_t rowIndex, QWidget* onWindow)
{
    if (!project || !onWindow)
        return nullptr;
    auto* sheet = new PLCreateHammockTaskSheetController(project, nullptr, onWindow);
    // Must be set before initSheet, because initTaskList copies the parent into the filter that
    // keeps the new row's summaries out of both lists.
    sheet->m_newTaskParent = project->parentForTaskAtRow(rowIndex);
    sheet->initSheet();
    sheet->beginSheet([sheet, project, rowIndex](int returnCode) {
        if (returnCode == 1)
            project->createHammockTaskWithStartTask(sheet->startTask(), sheet->finishTask(), rowIndex);
    });
    return sheet;
}

PLCreateHammockTaskSheetController* PLCreateHammockTaskSheetController::runModalSheetWithTask(
    PLTask* task, QWidget* onWindow)
{
    // A null task leaves the project null too, so one test covers a missing task and a task
    // without a project.
    PLProject* project = task ? task->project() : nullptr;
    if (!project || !onWindow)
        return nullptr;
    auto* sheet = new PLCreateHammockTaskSheetController(project, task, onWindow);
    sheet->initSheet();
    sheet->beginSheet([sheet, project, task](int returnCode) {
        // One undo step that recalculates and tells the views.
        if (returnCode == 1)
            setHammockTaskBounds(*project, *task, sheet->startTask(), sheet->finishTask());
    });
    return sheet;
}

PLCreateHammockTaskSheetController::PLCreateHammockTaskSheetController(
    PLProject* project, PLTask* task, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
    , m_task(task)
{
    buildControls();
}

void PLCreateHammockTaskSheetController::buildControls()
{
    setWindowTitle(hammockSheetText("SheetTitle"));
    auto* layout = new QVBoxLayout(this);
    m_lblTitle = new QLabel(hammockSheetText("SheetTitle"), this);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);
    auto* grid = new QGridLayout;
    m_lblTaskForStart = new QLabel(hammockSheetText("TaskForStartLabel"), this);
    m_lblTaskForFinish = new QLabel(hammockSheetText("TaskForFinishLabel"), this);
    m_cbTaskForStart = new PLTaskComboBox(this);
    m_cbTaskForFinish = new PLTaskComboBox(this);
    grid->addWidget(m_lblTaskForStart, 0, 0, Qt::AlignRight);
    grid->addWidget(m_cbTaskForStart, 0, 1);
    grid->addWidget(m_lblTaskForFinish, 1, 0, Qt::AlignRight);
    grid->addWidget(m_cbTaskForFinish, 1, 1);
    layout->addLayout(grid);
    for (PLTaskComboBox* combo : { m_cbTaskForStart, m_cbTaskForFinish }) {
        combo->setProposesFirstMatch(true);
        combo->lineEdit()->setPlaceholderText(hammockSheetText("SelectTaskPlaceholder"));
        combo->validatingField()->setTextShouldEndEditing(
            [this, combo](const QString& text) { return textShouldEndEditing(combo, text); });
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel
        = new QPushButton(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel")), this);
    // Keeps Cancel from becoming the default button when it has the focus, so Return stays with
    // OK.
    m_btnCancel->setAutoDefault(false);
    m_btnOK = new QPushButton(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("OK")), this);
    m_btnOK->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOK);
    layout->addLayout(buttons);
    connect(m_btnOK, &QPushButton::clicked, this, [this] { onBtnOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
}

void PLCreateHammockTaskSheetController::initSheet()
{
    // The lists come first, so that showTask below works on combo boxes that already hold their
    // tasks and filter.
    initTaskList();
    if (m_task) {
        m_lblTitle->setText(hammockSheetText("SheetTitleEdit"));
        m_cbTaskForStart->showTask(m_task->hammockTaskStart());
        m_cbTaskForFinish->showTask(m_task->hammockTaskFinish());
    }
}

void PLCreateHammockTaskSheetController::initTaskList()
{
    // The hammock itself and the summaries that contain it (or, for a new one, will) cannot bound it.
    PLTask* hammock = m_task;
    PLProject* project = m_project;
    const PLTask* parent = m_newTaskParent;
    // True means the task is left out. An existing hammock is tested against itself; a new one has
    // no task yet, so the test uses the parent its row will have.
    const auto excluded = [hammock, project, parent](const PLTask* task) {
        return hammock ? !canBeHammockBound(*project, *hammock, task) : !canBeHammockBoundUnder(*project, parent, task);
    };
    m_cbTaskForStart->reset(m_project, m_task, excluded);
    m_cbTaskForFinish->reset(m_project, m_task, excluded);
}

PLTask* PLCreateHammockTaskSheetController::startTask() const
{
    return m_cbTaskForStart->taskForText(m_cbTaskForStart->currentText());
}

PLTask* PLCreateHammockTaskSheetController::finishTask() const
{
    return m_cbTaskForFinish->taskForText(m_cbTaskForFinish->currentText());
}

bool PLCreateHammockTaskSheetController::textShouldEndEditing(PLTaskComboBox* control, const QString& text)
{
    // A text that names no task is refused and keeps the edit open. On a match, showTask puts the
    // found task into the field, so a partly typed name does not stay there.
    PLTask* task = control->taskForText(text);
    if (!task) {
        PLValidatingField::refuse(control, hammockNotEmptyText());
        return false;
    }
    control->showTask(task);
    PLValidatingField::accept();
    return true;
}

bool PLCreateHammockTaskSheetController::isValidValue(PLTask* value, PLTaskComboBox* control)
{
    if (!value) {
        PLErrorPopover::showRelativeToRect(QRectF(control->rect()), control, hammockNotEmptyText());
        return false;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    return true;
}

bool PLCreateHammockTaskSheetController::validateFields()
{
    // The start field is checked first, and a failure there skips the finish field, so the shown
    // popover belongs to the first wrong field and is not closed by a valid second one.
    return isValidValue(startTask(), m_cbTaskForStart) && isValidValue(finishTask(), m_cbTaskForFinish);
}

void PLCreateHammockTaskSheetController::onBtnOKClicked()
{
    // Ending the edit first puts text still being typed through textShouldEndEditing; if that
    // refuses, the sheet stays open.
    if (endEditing(this) && validateFields())
        endSheet(1);
}

void PLCreateHammockTaskSheetController::cancelSheet()
{
    PLErrorPopover::sharedPopover()->closePopover();
    endSheet(0);
}
