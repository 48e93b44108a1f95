/*
 * Collects the values for a filter's constant rules and applies the filter when the user confirms.
 * The constructor first loads the stored values into the rules and then builds a row for each rule
 * without a value column; rows read their start value from the rule, so that order matters. OK
 * ends the open edit, copies the row values into the rules and ends the sheet with code 1. The
 * callback given to beginSheet() then stores those values under the current view's name and sets
 * the filter's name in the view's configuration.
 */
#include "dialogs/ui/PLFilterParamSheetController.h"

#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLValidatingField.h"
#include "dialogs/ui/PLFilterParamTableCellViewController.h"
#include "filters/PLFilterDescription.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString paramSheetText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLFilterEditSheetStrings"), QLatin1String(key));
}

} // namespace

PLFilterParamSheetController* PLFilterParamSheetController::runModalSheetWithProject(
    PLProject* project, const std::shared_ptr<PLFilterDescription>& filter, QWidget* onWindow)
{
    if (!project || !filter || !onWindow)
        return nullptr;
    auto* sheet = new PLFilterParamSheetController(project, filter, onWindow);
    // Closing comes before the test of the return code because the popover is shared: a message
    // about a refused value could otherwise stay up after Cancel.
    sheet->beginSheet([sheet](int returnCode) {
        PLErrorPopover::sharedPopover()->closePopover();
        if (returnCode == 1)
            sheet->applyValues();
    });
    sheet->beginEditingFirstRow();
    return sheet;
}

// Project and filter must not be null, since both are dereferenced here;
// runModalSheetWithProject() does that check.
PLFilterParamSheetController::PLFilterParamSheetController(
    PLProject* project, const std::shared_ptr<PLFilterDescription>& filter, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
    , m_filter(filter)
{
    buildControls();
    // The rows start with the values last confirmed in this view.
    const PLProject& owner = *project;
    // The const reference limits this read to a const filterValues(), while applyValues() calls it
    // on the non-const project to store.
    filter->loadParamData(owner.filterValues(), project->currentViewName());
    for (const auto& rule : filter->rules()) {
        // A rule that compares with another column takes its value from there, so it gets no row.
        if (!rule || rule->valueColumn())
            continue;
        auto* row = new PLFilterParamTableCellViewController(project, rule);
        m_params.append(row);
        // The header is at index 0 and the stretch comes last. The size after the append is
        // therefore the right index: the first row goes to 1 and moves the stretch to 2, the
        // second goes to 2.
        m_rowsLayout->insertWidget(int(m_params.size()), row);
    }
}

void PLFilterParamSheetController::buildControls()
{
    setWindowTitle(paramSheetText("ParamSheetTitle"));
    resize(560, 260);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(paramSheetText("ParamSheetTitle"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto* content = new QWidget(area);
    m_rowsLayout = new QVBoxLayout(content);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    auto* header = new QWidget(content);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(4, 2, 4, 2);
    headerLayout->addWidget(new QLabel(paramSheetText("LabelOfTheFollowingAreTrue"), header));
    m_lblFilterOption = new QLabel(paramSheetText(m_filter->filterOption() == 0 ? "All" : "Any"), header);
    headerLayout->addWidget(m_lblFilterOption);
    headerLayout->addStretch(1);
    m_rowsLayout->addWidget(header);
    m_rowsLayout->addStretch(1);
    area->setWidget(content);
    layout->addWidget(area, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(paramSheetText("Cancel"), this);
    m_btnCancel->setAutoDefault(false);
    m_btnOk = new QPushButton(paramSheetText("OK"), this);
    m_btnOk->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    layout->addLayout(buttons);
    connect(m_btnOk, &QPushButton::clicked, this, [this] { onBtnOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
}

void PLFilterParamSheetController::beginEditingFirstRow()
{
    // The list is empty when every rule compares with a column.
    if (m_params.isEmpty())
        return;
    QWidget* control = m_params.first()->valueControl();
    control->setFocus(Qt::OtherFocusReason);
    if (auto* field = qobject_cast<QLineEdit*>(control))
        field->selectAll();
}

bool PLFilterParamSheetController::validateRules()
{
    // The rules are shared with the filter, so this changes the filter itself. Texts are checked
    // by the rows' fields as editing ends, so nothing is refused here.
    for (PLFilterParamTableCellViewController* row : std::as_const(m_params))
        row->ruleItem()->setValue(row->value());
    return true;
}

void PLFilterParamSheetController::onBtnOKClicked()
{
    // A refused edit keeps the sheet open. This must precede validateRules(), which reads whatever
    // the controls hold.
    if (!endEditing(this))
        return;
    if (validateRules())
        endSheet(1);
}

void PLFilterParamSheetController::applyValues()
{
    // Without a current configuration the values are still stored, but no view gets the filter.
    m_filter->saveParamData(m_project->filterValues(), m_project->currentViewName());
    if (PLContentViewDisplayConfig* config = m_project->currentConfig())
        config->setCurrentFilterName(m_filter->name());
}
