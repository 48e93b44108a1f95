/*
 * Asks whether to rebuild the WBS codes of all tasks or just the selected ones, and has the
 * project do it. The rows are stored first, initSheet sets the choices to match them, and the
 * sheet is then shown without a completion callback. The work is therefore done in onBtnOKClicked
 * itself, before the sheet ends. An empty row set is the agreed sign for all tasks.
 */
#include "dialogs/ui/PLWBSCodeRegenerateSheetController.h"

#include "controls/ui/PLValidatingField.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString wbsSheetText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLWBSCodeRegenerateSheetStrings"), QLatin1String(key));
}

} // namespace

PLWBSCodeRegenerateSheetController* PLWBSCodeRegenerateSheetController::runModalSheetWithProject(
    PLProject* project, const PLIndexSet& selectedRows, QWidget* onWindow)
{
    if (!project || !onWindow)
        return nullptr;
    auto* sheet = new PLWBSCodeRegenerateSheetController(project, onWindow);
    // The rows must be in place before initSheet, which looks at them to decide whether the
    // selected tasks can be chosen.
    sheet->setSelectedRows(selectedRows);
    sheet->initSheet();
    // OK did the work before the sheet ended.
    sheet->beginSheet(nullptr);
    return sheet;
}

PLWBSCodeRegenerateSheetController::PLWBSCodeRegenerateSheetController(PLProject* project, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
{
    buildControls();
}

void PLWBSCodeRegenerateSheetController::buildControls()
{
    setWindowTitle(wbsSheetText("SheetTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(wbsSheetText("SheetTitle"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    m_rbTargetAllTasks = new QRadioButton(wbsSheetText("AllTasks"), this);
    m_rbTargetSelectedTasks = new QRadioButton(wbsSheetText("SelectedTasks"), this);
    auto* target = new QButtonGroup(this);
    target->addButton(m_rbTargetAllTasks);
    target->addButton(m_rbTargetSelectedTasks);
    layout->addWidget(m_rbTargetAllTasks);
    layout->addWidget(m_rbTargetSelectedTasks);
    m_cbIncludeSubtasks = new QCheckBox(wbsSheetText("IncludeSubtasks"), this);
    auto* indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(m_cbIncludeSubtasks);
    layout->addLayout(indented);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(wbsSheetText("Cancel"), this);
    m_btnCancel->setAutoDefault(false);
    m_btnOK = new QPushButton(wbsSheetText("OK"), this);
    m_btnOK->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOK);
    layout->addLayout(buttons);

    // Both buttons report a switch, so the handler runs twice for one change of target. It reads
    // the buttons' present state and does not count on which of them called.
    connect(m_rbTargetAllTasks, &QRadioButton::toggled, this, [this] { onRbTargetDidChange(); });
    connect(m_rbTargetSelectedTasks, &QRadioButton::toggled, this, [this] { onRbTargetDidChange(); });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { onBtnOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
}

void PLWBSCodeRegenerateSheetController::initSheet()
{
    m_rbTargetAllTasks->setChecked(true);
    m_cbIncludeSubtasks->setChecked(true);
    // Set outright because toggled fires only on a change: if all tasks was already checked, the
    // line above would not have run the handler.
    m_cbIncludeSubtasks->setEnabled(false);
    // Without rows this choice would pass an empty set, which means all tasks.
    m_rbTargetSelectedTasks->setEnabled(!m_selectedRows.isEmpty());
}

void PLWBSCodeRegenerateSheetController::onRbTargetDidChange()
{
    m_cbIncludeSubtasks->setEnabled(m_rbTargetSelectedTasks->isChecked());
}

void PLWBSCodeRegenerateSheetController::onBtnOKClicked()
{
    if (!endEditing(this))
        return;
    // The stored rows are overwritten, so selectedRows returns an empty set after OK with this
    // target.
    if (m_rbTargetAllTasks->isChecked())
        m_selectedRows = PLIndexSet();
    // The box is read even while it is disabled; with the starting choices the project gets an
    // empty set and true. This has to precede endSheet, since nothing runs afterwards to do the
    // work.
    m_project->rebuildWbsCodeOfTasksAtRows(m_selectedRows, m_cbIncludeSubtasks->isChecked());
    endSheet(1);
}
