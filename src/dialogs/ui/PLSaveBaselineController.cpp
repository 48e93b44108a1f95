/*
 * Builds the sheet that saves or copies baselines and runs the chosen project operation.
 * runModalSheetWithProject constructs the controls, has initSheet fill the pop-ups and then begins
 * the sheet. The two kind buttons decide which pop-ups are enabled and whether a scope can be
 * chosen, and onButtonOKClicked reads the same buttons to pick the operation. Separators and
 * left-out entries make pop-up rows differ from baseline indexes, so the index travels as item
 * data, not as a row number.
 */
#include "dialogs/ui/PLSaveBaselineController.h"

#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString saveBaselineText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLSaveBaseline"), QString::fromLatin1(key));
}

// The exclusive upper bound for fillPopup: indexes run from 0 to 10, however many baselines the
// project task holds.
constexpr int64_t kBaselineCount = 11;

} // namespace

PLSaveBaselineController* PLSaveBaselineController::runModalSheetWithProject(
    PLProject* project, const PLIndexSet& selectedRows, QWidget* onWindow)
{
    if (!project || !onWindow)
        return nullptr;
    auto* sheet = new PLSaveBaselineController(project, selectedRows, onWindow);
    // The constructor leaves the pop-ups empty, so they are filled before the sheet begins;
    // without this OK would read −1 from them and save nothing.
    sheet->initSheet();
    // OK did the work before the sheet ended.
    sheet->beginSheet(nullptr);
    return sheet;
}

PLSaveBaselineController::PLSaveBaselineController(
    PLProject* project, const PLIndexSet& selectedRows, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
    , m_selectedRows(selectedRows)
{
    // The row set is held by value, so later changes to the caller's set do not alter what OK
    // saves.
    buildControls();
}

void PLSaveBaselineController::buildControls()
{
    setWindowTitle(saveBaselineText("SheetTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(saveBaselineText("SheetTitle"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    m_rbBaseline = new QRadioButton(saveBaselineText("SaveBaseline"), this);
    m_rbInterimPlan = new QRadioButton(saveBaselineText("CopyBaseline"), this);
    auto* kind = new QButtonGroup(this);
    kind->addButton(m_rbBaseline);
    kind->addButton(m_rbInterimPlan);
    auto* form = new QFormLayout;
    m_pbSaveTo = new QComboBox(this);
    m_pbCopyFrom = new QComboBox(this);
    m_pbCopyTo = new QComboBox(this);
    layout->addWidget(m_rbBaseline);
    auto* saveForm = new QFormLayout;
    saveForm->addRow(saveBaselineText("SaveTo"), m_pbSaveTo);
    layout->addLayout(saveForm);
    layout->addWidget(m_rbInterimPlan);
    form->addRow(saveBaselineText("CopyFrom"), m_pbCopyFrom);
    form->addRow(saveBaselineText("CopyTo"), m_pbCopyTo);
    layout->addLayout(form);
    // The scope pair sits in its own widget and button group, so checking one of its buttons
    // leaves the choice between saving and copying alone.
    auto* scope = new QWidget(this);
    auto* scopeLayout = new QVBoxLayout(scope);
    scopeLayout->setContentsMargins(0, 0, 0, 0);
    m_rbEntireProject = new QRadioButton(saveBaselineText("EntireProject"), scope);
    m_rbSelectedTasks = new QRadioButton(saveBaselineText("SelectedTasks"), scope);
    scopeLayout->addWidget(m_rbEntireProject);
    scopeLayout->addWidget(m_rbSelectedTasks);
    auto* scopeGroup = new QButtonGroup(this);
    scopeGroup->addButton(m_rbEntireProject);
    scopeGroup->addButton(m_rbSelectedTasks);
    auto* scopeForm = new QFormLayout;
    scopeForm->addRow(saveBaselineText("SaveFor"), scope);
    layout->addLayout(scopeForm);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(saveBaselineText("Cancel"), this);
    // An auto-default button would take the Return key while it has the focus; without it Return
    // stays with OK.
    m_btnCancel->setAutoDefault(false);
    m_btnOk = new QPushButton(saveBaselineText("OK"), this);
    m_btnOk->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    layout->addLayout(buttons);

    connect(m_rbBaseline, &QRadioButton::clicked, this, [this] { onRadioBaselineClicked(); });
    connect(m_rbInterimPlan, &QRadioButton::clicked, this, [this] { onRadioInterimPlanClicked(); });
    // activated fires when the user picks an item, not on setCurrentIndex, so initSheet has to set
    // up a matching copy-to list itself.
    connect(m_pbCopyFrom, &QComboBox::activated, this, [this] { onCopyFromChanged(); });
    connect(m_btnOk, &QPushButton::clicked, this, [this] { onButtonOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
}

void PLSaveBaselineController::fillPopup(QComboBox* popup, int64_t first, int64_t excluded)
{
    popup->clear();
    const auto& baselines = m_project->projectTask()->baselines();
    for (int64_t index = first; index < kBaselineCount; ++index) {
        if (index == excluded)
            continue;
        // A baseline that is absent from the list or null still gets an entry, shown by its plain
        // number, so it can be chosen as a target.
        const QString name = index < baselines.size() && baselines.at(index) ? baselines.at(index)->localizedName()
                                                                             : QString::number(index);
        popup->addItem(name);
        // The data goes on the last row, so this must come before the separator is appended; a
        // separator carries no index and reads back as −1.
        popup->setItemData(popup->count() - 1, QVariant::fromValue(qlonglong(index)), BaselineIndexRole);
        if (index == 0)
            popup->insertSeparator(popup->count());
    }
}

void PLSaveBaselineController::initSheet()
{
    fillPopup(m_pbSaveTo, 0, -1);
    fillPopup(m_pbCopyFrom, 0, -1);
    // Copy-from starts on baseline 0, so the copy-to list begins at 1 to leave out the source.
    fillPopup(m_pbCopyTo, 1, -1);
    for (QComboBox* popup : { m_pbSaveTo, m_pbCopyFrom, m_pbCopyTo })
        popup->setCurrentIndex(0);
    onRadioBaselineClicked();
}

// Puts the scope back to the entire project on each call, so a disabled pair cannot keep "selected
// tasks" checked from before.
void PLSaveBaselineController::selectScope(bool enabled)
{
    m_rbEntireProject->setChecked(true);
    m_rbEntireProject->setEnabled(enabled);
    m_rbSelectedTasks->setEnabled(enabled);
}

void PLSaveBaselineController::onRadioBaselineClicked()
{
    // Set explicitly because initSheet calls this without a click; setChecked does not emit
    // clicked, so the handler is not entered again.
    m_rbBaseline->setChecked(true);
    m_pbSaveTo->setEnabled(true);
    m_pbCopyFrom->setEnabled(false);
    m_pbCopyTo->setEnabled(false);
    // Saving for selected tasks is offered when the sheet was opened with at least one row.
    selectScope(!m_selectedRows.isEmpty());
}

void PLSaveBaselineController::onRadioInterimPlanClicked()
{
    m_rbInterimPlan->setChecked(true);
    m_pbSaveTo->setEnabled(false);
    m_pbCopyFrom->setEnabled(true);
    m_pbCopyTo->setEnabled(true);
    // The copy takes no rows, so the scope is fixed to the entire project.
    selectScope(false);
}

void PLSaveBaselineController::onCopyFromChanged()
{
    // With source 3 the list becomes 0, separator, 1, 2, 4 to 10; with source 0 it starts at 1 and
    // has no separator. The previous copy-to choice is lost, and the first entry is selected.
    fillPopup(m_pbCopyTo, 0, selectedBaseline(m_pbCopyFrom));
    m_pbCopyTo->setCurrentIndex(0);
}

int64_t PLSaveBaselineController::selectedBaseline(const QComboBox* popup)
{
    const QVariant data = popup->currentData(BaselineIndexRole);
    // −1 also stands for a pop-up with no current item, which lets onButtonOKClicked test for a
    // usable choice with one comparison.
    return data.isValid() ? data.toLongLong() : -1;
}

QList<int64_t> PLSaveBaselineController::listedBaselines(const QComboBox* popup)
{
    QList<int64_t> listed;
    for (int item = 0; item < popup->count(); ++item) {
        const QVariant data = popup->itemData(item, BaselineIndexRole);
        listed.append(data.isValid() ? data.toLongLong() : -1);
    }
    return listed;
}

void PLSaveBaselineController::onButtonOKClicked()
{
    if (m_rbBaseline->isChecked()) {
        const int64_t index = selectedBaseline(m_pbSaveTo);
        if (index >= 0) {
            if (m_rbSelectedTasks->isChecked())
                m_project->saveBaseline(uint64_t(index), m_selectedRows);
            else
                m_project->saveBaseline(uint64_t(index));
        }
    } else {
        const int64_t from = selectedBaseline(m_pbCopyFrom);
        const int64_t to = selectedBaseline(m_pbCopyTo);
        // The check for −1 must precede the unsigned casts, which would turn it into a huge index;
        // equal indexes would copy a baseline onto itself.
        if (from >= 0 && to >= 0 && from != to)
            m_project->copyBaseline(uint64_t(from), uint64_t(to));
    }
    // The sheet ends with 1 even when the checks above skipped the operation.
    endSheet(1);
}
