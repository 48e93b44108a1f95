/*
 * Edits the sort order of the current view, translating between the stored list of
 * "identifier|direction" items and three rows of pop-ups. The constructor notes the view's filter
 * type, builds the controls and loads the stored order into them. OK merely ends the sheet with 1;
 * the completion callback then calls applyResult, which reads the pop-ups through orderBy. From
 * there the list either goes to the view's config by way of setOrderWithUndo or, with renumbering,
 * to the project's own sort.
 */
#include "dialogs/ui/PLSortGridSheetController.h"

#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLValidatingField.h"
#include "foundation/PLUndoSupport.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridColumn.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

QString sortSheetText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLSortGridSheetStrings"), QLatin1String(key));
}

// Texts such as "Reset" and "None" come from the general string table, not from the sheet's own.
QString sortSheetCommonText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key));
}

// The name column has two identifiers: the pop-ups list the first, the order list stores the
// second. initSheet and orderItem convert between them in opposite directions.
const QString NameForDisclosure = QStringLiteral("PLTaskNameForDisclosure");
const QString NameColumn = QStringLiteral("PLTaskName");

/// The order item of one field and direction; the name column is stored under the task's name field.
QString orderItem(const QComboBox* field, const QComboBox* order)
{
    QString identifier = field->currentData(PLSortGridSheetController::IdentifierRole).toString();
    if (identifier == NameForDisclosure)
        identifier = NameColumn;
    // Row 0 of the direction pop-up is ascending, as initSheet fills it. The name column with row
    // 1 selected gives "PLTaskName|desc".
    return QStringLiteral("%1|%2").arg(
        identifier, order->currentIndex() == 0 ? QStringLiteral("asc") : QStringLiteral("desc"));
}

/// Puts the view's order list in place with an undo step that swaps it back (and redo again).
void swapOrderList(const std::weak_ptr<PLContentViewDisplayConfig>& weak, PLProject* project, const QStringList& names,
    const QString& actionKey)
{
    // The undo step holds the config weakly, so a step run after the config is gone does nothing.
    auto config = weak.lock();
    if (!config)
        return;
    // Read before the new list is set, since this is what undo restores. Going from A to B
    // registers a step holding A; running it reads B, registers a step holding B and sets A, which
    // is how redo arises.
    const QStringList previous = config->orderByColumnNames();
    registerUndoAction(
        project->undoManager(), config.get(),
        [weak, project, previous, actionKey] { swapOrderList(weak, project, previous, actionKey); }, actionKey);
    config->setOrderByColumnNames(names);
}

} // namespace

PLSortGridSheetController* PLSortGridSheetController::runModalSheetWithProject(PLProject* project, QWidget* onWindow)
{
    if (!project || !onWindow || !project->currentConfig() || !project->currentConfig()->hasTables())
        return nullptr;
    auto* sheet = new PLSortGridSheetController(project, onWindow);
    // The callback reads the pop-ups through the sheet, so the sheet must still exist when it
    // runs. The error popover is closed on cancel as well as on OK.
    sheet->beginSheet([sheet](int returnCode) {
        PLErrorPopover::sharedPopover()->closePopover();
        if (returnCode == 1)
            sheet->applyResult();
    });
    return sheet;
}

PLSortGridSheetController::PLSortGridSheetController(PLProject* project, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
{
    // The filter type is taken once here; idIdentifier and applyResult rely on it, with 2 meaning
    // resources and 1 tasks.
    if (const PLContentViewDisplayConfig* config = project ? project->currentConfig() : nullptr)
        m_filterType = config->filterType();
    buildControls();
    initSheet();
}

void PLSortGridSheetController::buildControls()
{
    setWindowTitle(sortSheetText("SheetTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(sortSheetText("SheetTitle"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto* grid = new QGridLayout;
    const char* labels[3] = { "FirstSortFieldLabel", "SecondSortFieldLabel", "ThirdSortFieldLabel" };
    for (int position = 0; position < 3; ++position) {
        m_fields[position] = new QComboBox(this);
        m_orders[position] = new QComboBox(this);
        grid->addWidget(new QLabel(sortSheetText(labels[position]), this), position, 0);
        grid->addWidget(m_fields[position], position, 1);
        grid->addWidget(m_orders[position], position, 2);
    }
    layout->addLayout(grid);
    m_btnRenumberEntries = new QCheckBox(sortSheetText("RenumberEntries"), this);
    layout->addWidget(m_btnRenumberEntries);

    auto* buttons = new QHBoxLayout;
    m_btnReset = new QPushButton(sortSheetCommonText("Reset"), this);
    m_btnReset->setAutoDefault(false);
    buttons->addWidget(m_btnReset);
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(sortSheetText("Cancel"), this);
    m_btnCancel->setAutoDefault(false);
    m_btnOk = new QPushButton(sortSheetText("OK"), this);
    m_btnOk->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    layout->addLayout(buttons);

    // The third field depends on the second, so a change there needs a handler; the first and
    // third need none.
    connect(m_fields[1], &QComboBox::activated, this, [this] { onFieldSecondChanged(); });
    connect(m_btnReset, &QPushButton::clicked, this, [this] { onButtonResetClicked(); });
    connect(m_btnOk, &QPushButton::clicked, this, [this] { onButtonOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
}

QString PLSortGridSheetController::idIdentifier() const
{
    return m_filterType == 2 ? QStringLiteral("PLResourceId") : QStringLiteral("PLTaskId");
}

void PLSortGridSheetController::initSheet()
{
    m_btnRenumberEntries->setChecked(false);
    for (int position = 0; position < 3; ++position) {
        m_fields[position]->clear();
        m_orders[position]->clear();
        m_orders[position]->addItems({ sortSheetText("Ascending"), sortSheetText("Descending") });
    }
    // The column catalogue comes from a grid config; for another kind of config the field pop-ups
    // get no columns.
    const auto* config = dynamic_cast<const PLGridViewDisplayConfig*>(m_project->currentConfig());
    const PLGridColumn* catalogue = config ? config->gridColumns() : nullptr;
    if (catalogue) {
        for (const PLColumnDescriptionPtr& column : catalogue->sortedColumns()) {
            // Columns without a filter data type are not offered for sorting.
            if (!column || column->filterDataType() == PLFilterDataType::None)
                continue;
            for (QComboBox* field : m_fields) {
                field->addItem(column->localizedTitle());
                field->setItemData(field->count() - 1, column->identifier(), IdentifierRole);
            }
        }
    }
    // "None" goes in front after the columns are added, so row 0 means no field in the second and
    // third pop-ups but a real column in the first. It carries no identifier.
    m_fields[1]->insertItem(0, sortSheetCommonText("None"));
    m_fields[2]->insertItem(0, sortSheetCommonText("None"));
    for (int position = 0; position < 3; ++position) {
        // Inserting "None" pushed the current row from 0 to 1, so the selection has to be set back
        // to the top.
        m_fields[position]->setCurrentIndex(0);
        m_orders[position]->setCurrentIndex(0);
    }

    QStringList orderList = m_project->currentConfig()->orderByColumnNames();
    if (orderList.isEmpty())
        orderList.append(idIdentifier() + QStringLiteral("|asc"));
    // Entries past the third have no pop-up and are not shown.
    for (int position = 0; position < 3 && position < orderList.size(); ++position) {
        const QString& item = orderList.at(position);
        const qsizetype bar = item.indexOf(QLatin1Char('|'));
        QString field = bar < 0 ? item : item.left(bar);
        if (field == NameColumn)
            field = NameForDisclosure;
        // The field ends at the first bar and the direction starts after the last one.
        // "PLTaskName|desc" selects the disclosure name column and row 1; an item without a bar
        // counts as ascending, and a direction other than "asc" as descending.
        const QString direction = bar < 0 ? QStringLiteral("asc") : item.mid(item.lastIndexOf(QLatin1Char('|')) + 1);
        selectField(field, m_fields[position]);
        m_orders[position]->setCurrentIndex(direction == QLatin1String("asc") ? 0 : 1);
    }
}

void PLSortGridSheetController::selectField(const QString& identifier, QComboBox* popup)
{
    if (identifier.isEmpty()) {
        popup->setCurrentIndex(0);
        return;
    }
    const int index = popup->findData(identifier, IdentifierRole);
    if (index >= 0)
        popup->setCurrentIndex(index);
}

QStringList PLSortGridSheetController::orderBy() const
{
    QStringList items;
    // An empty pop-up has row −1, so without columns the list stays empty.
    if (m_fields[0]->currentIndex() < 0)
        return items;
    items.append(orderItem(m_fields[0], m_orders[0]));
    // The list ends at the first "None": a third field is not used without a second one, which
    // keeps the items free of gaps.
    if (m_fields[1]->currentIndex() <= 0)
        return items;
    items.append(orderItem(m_fields[1], m_orders[1]));
    if (m_fields[2]->currentIndex() > 0)
        items.append(orderItem(m_fields[2], m_orders[2]));
    return items;
}

bool PLSortGridSheetController::renumber() const
{
    return m_btnRenumberEntries->isChecked();
}

void PLSortGridSheetController::onFieldSecondChanged()
{
    // Clears the third field along with the second, so the sheet shows the same order that orderBy
    // returns.
    if (m_fields[1]->currentIndex() == 0)
        m_fields[2]->setCurrentIndex(0);
}

// Puts the controls back to the id column, ascending, with no further fields. The view itself
// stays as it is until OK, and the renumber box is left alone.
void PLSortGridSheetController::onButtonResetClicked()
{
    m_fields[1]->setCurrentIndex(0);
    m_fields[2]->setCurrentIndex(0);
    for (QComboBox* order : m_orders)
        order->setCurrentIndex(0);
    selectField(idIdentifier(), m_fields[0]);
}

void PLSortGridSheetController::onButtonOKClicked()
{
    // If a field refuses to end editing, the sheet stays open.
    if (!endEditing(this))
        return;
    PLErrorPopover::sharedPopover()->closePopover();
    endSheet(1);
}

void PLSortGridSheetController::setOrderWithUndo(PLProject* project, const QStringList& orderBy)
{
    PLContentViewDisplayConfig* config = project ? project->currentConfig() : nullptr;
    // An unchanged list returns early, so pressing OK without a change adds no undo step.
    if (!config || config->orderByColumnNames() == orderBy)
        return;
    const QString actionKey = config->filterType() == 2 ? QStringLiteral("PLUndoActionSortResources")
                                                        : QStringLiteral("PLUndoActionSortTasks");
    // weak_from_this yields a usable pointer when a shared_ptr owns the config; otherwise
    // swapOrderList finds nothing to lock and returns.
    swapOrderList(config->weak_from_this(), project, orderBy, actionKey);
}

void PLSortGridSheetController::applyResult()
{
    const QStringList items = orderBy();
    // Without renumbering only the view's order list changes; the entries keep their places in the
    // project.
    if (!renumber()) {
        setOrderWithUndo(m_project, items);
        return;
    }
    if (m_filterType == 1)
        m_project->sortTasks(items);
    else if (m_filterType == 2)
        m_project->sortResources(items);
}
