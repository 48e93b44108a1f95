/*
 * Edits copies of a resource's cost rate tables in a sheet and gives them to the resource when the
 * sheet ends with code 1. The model presents the current table, and the delegate gives each cell a
 * field that stays open. A typed text goes through `isValidValueForCostRateTableCell` and then
 * `costRateTableCellChanged`, which writes the copied row. Switching tables, adding, deleting and
 * OK first end the open edit and stop if it is refused, while Cancel lets every text pass. Fields
 * remember their row number, so `reloadTable` must follow when rows are added or removed.
 */
#include "dialogs/ui/PLCostRateTableSheetController.h"

#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLValidatingField.h"
#include "dialogs/PLCostRateTableRows.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumberFormatter.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString costRateText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QString::fromLatin1(key));
}

QString costRateErrorText(const QString& key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), key);
}

// Names of the dynamic properties that tell which cell a field belongs to; the delegate's event
// filter reads the row from there.
constexpr char kCellRow[] = "costRateRow";
constexpr char kCellColumn[] = "costRateColumn";

// Indexed by the header section, 0 to 3; `headerData` refuses other sections before it reads the
// array.
const char* const kCostRateHeaders[] = { "CostRateTableEffectiveDate", "CostRateTableStandardRate",
    "CostRateTableOvertimeRate", "CostRateTablePerUseCost" };

} // namespace

/// The rows of the table the sheet shows, as texts; the cells are edited in their own fields.
class PLCostRateTableModel : public QAbstractTableModel
{
public:
    explicit PLCostRateTableModel(PLCostRateTableSheetController* sheet)
        : QAbstractTableModel(sheet)
        , m_sheet(sheet)
    { }
    int rowCount(const QModelIndex& parent) const override
    {
        // A valid parent is a cell, and cells of a flat table have no children. The count is read
        // live from the sheet, so after a change of the table the view has to be told through
        // `reload`.
        return parent.isValid() ? 0 : int(m_sheet->currentRateTable().size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Both roles give the same value, so `setEditorData`, which asks for the edit role, fills
        // a field with what the cell would display.
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const PLCostRateTable& table = m_sheet->currentRateTable();
        // The row is compared with the table as it is now, since an index may have been made
        // before the table changed.
        if (!index.isValid() || index.row() >= table.size())
            return {};
        return cellValue(*table.at(index.row()), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section > 3)
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return costRateText(kCostRateHeaders[section]);
        return {};
    }
    /// A cell's value: the start as a system date (none for the standard row), the rates as rate texts and
    /// the cost per use as the project's currency text.
    QVariant cellValue(const PLResourceCostRateTableItem& row, int column) const
    {
        // Without a resource the rates are written as for work and with a null project, and the
        // cost falls back to a plain number.
        const PLResource* resource = m_sheet->currentResource();
        const PLProject* project = resource ? resource->project() : nullptr;
        const PLResourceType type = resource ? resource->type() : PLResourceType::Work;
        switch (column) {
        case PLCostRateTableSheetController::StartDate:
            // An invalid variant, not a converted PLNoDate, tells the date field that there is no
            // date.
            return row.startDate() == PLNoDate ? QVariant() : QVariant(nsDateFromDateTime(row.startDate()));
        case PLCostRateTableSheetController::StandardRate:
            return PLResource::rateStringValueWithRate(row.standardRate(), row.standardRateFormat(), type, project);
        case PLCostRateTableSheetController::OvertimeRate:
            return PLResource::rateStringValueWithRate(row.overtimeRate(), row.overtimeRateFormat(), type, project);
        case PLCostRateTableSheetController::PerUseCost:
            return project ? project->sharedCurrencyFormatter().stringFromNumber(row.costPerUse())
                           : QString::number(row.costPerUse());
        default:
            return {};
        }
    }
    // A full reset makes the view drop its open editors too, which is why `reloadTable` opens them
    // again afterwards.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    PLCostRateTableSheetController* m_sheet;
};

namespace {

/// Makes the cells' fields: a date field for the start, plain fields for the rates and the cost. Each
/// field checks and applies its own text; the delegate only selects the row its field takes the focus in.
class PLCostRateTableDelegate : public QStyledItemDelegate
{
public:
    explicit PLCostRateTableDelegate(PLCostRateTableSheetController* sheet)
        : QStyledItemDelegate(sheet)
        , m_sheet(sheet)
    { }

    // The callbacks capture the row and column as plain numbers. These hold until rows are added
    // or removed; the reset in `reloadTable` then replaces the fields together with their
    // callbacks.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int row = index.row();
        const int column = index.column();
        PLCostRateTableSheetController* sheet = m_sheet;
        QLineEdit* field = nullptr;
        if (column == PLCostRateTableSheetController::StartDate) {
            auto* picker = new PLDatePicker(parent);
            // The first callback answers whether the text may stand, the second stores it. The
            // date field takes both itself; a plain line edit gets them through an attached
            // PLValidatingField, so all columns follow the same path.
            picker->setTextShouldEndEditing([sheet, row, picker](const QString& text) {
                return sheet->isValidValueForCostRateTableCell(
                    row, PLCostRateTableSheetController::StartDate, text, picker);
            });
            picker->setAction([sheet, row, picker] {
                sheet->costRateTableCellChanged(row, PLCostRateTableSheetController::StartDate, picker);
            });
            field = picker;
        } else {
            field = new QLineEdit(parent);
            PLValidatingField* helper = PLValidatingField::attach(field);
            helper->setTextShouldEndEditing([sheet, row, column, field](const QString& text) {
                return sheet->isValidValueForCostRateTableCell(row, column, text, field);
            });
            helper->setAction([sheet, row, column, field] { sheet->costRateTableCellChanged(row, column, field); });
        }
        // The event filter gets nothing but the watched object, so the row has to travel with the
        // field.
        field->setProperty(kCellRow, row);
        field->setProperty(kCellColumn, column);
        field->setFrame(false);
        return field;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QVariant value = index.data(Qt::EditRole);
        // A PLDatePicker is a QLineEdit as well, so it is tested first; the other order would put
        // the date's string form into it as plain text.
        if (auto* picker = dynamic_cast<PLDatePicker*>(editor)) {
            picker->setObjectValue(value);
            return;
        }
        if (auto* field = qobject_cast<QLineEdit*>(editor)) {
            field->setText(value.toString());
            // The text now comes from the model and is not typed input, so whatever edit the
            // helper still holds is discarded.
            if (PLValidatingField* helper = PLValidatingField::of(field))
                helper->discardEditing();
        }
    }

    // The fields take their texts themselves, after their own checks.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The view's own commit on Tab, Return and the loss of focus would bypass the checks of the fields.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Return ends the cell's edit; it is not the sheet's OK.
                if (auto* picker = dynamic_cast<PLDatePicker*>(watched))
                    picker->insertNewline();
                else if (PLValidatingField* helper = PLValidatingField::of(qobject_cast<QWidget*>(watched)))
                    helper->endEditing();
                // The key is consumed, so it does not travel on to the sheet's default button.
                return true;
            }
        }
        // Entering a field does not pass through the view's own selection, so the row is selected
        // from the field's property. Objects without that property are ignored, and a row already
        // selected is left alone.
        if (event->type() == QEvent::FocusIn) {
            const QVariant row = watched->property(kCellRow);
            if (row.isValid()) {
                QTableView* table = m_sheet->costRateTable();
                if (!table->selectionModel()->isRowSelected(row.toInt(), QModelIndex()))
                    table->selectRow(row.toInt());
            }
        }
        // False lets the field handle the event itself, Tab included, which then follows the focus
        // chain built in `reloadTable`.
        return false;
    }

private:
    PLCostRateTableSheetController* m_sheet;
};

} // namespace

// Returns the sheet after starting it, or null without a resource or window. The result is
// delivered later, through the callback given to `beginSheet`.
PLCostRateTableSheetController* PLCostRateTableSheetController::runModalSheetWithResource(
    PLResource* resource, QWidget* onWindow)
{
    if (!resource || !onWindow)
        return nullptr;
    auto* sheet = new PLCostRateTableSheetController(onWindow);
    sheet->setCurrentResource(resource);
    // The sheet keeps just a plain pointer, so the callback holds a shared one to keep the
    // resource alive until the sheet has ended. The resource must already be owned by a
    // shared_ptr, or shared_from_this throws.
    const auto kept = std::static_pointer_cast<PLResource>(resource->shared_from_this());
    sheet->beginSheet([sheet, kept](int returnCode) {
        if (returnCode != 1)
            return;
        // All tables are handed over in one call and in index order, changed or not. With any code
        // but 1 the copies are dropped unread.
        const auto& tables = sheet->rateTables();
        kept->setCostRateTables(QList<PLCostRateTable>(tables.begin(), tables.end()), true, true);
    });
    return sheet;
}

PLCostRateTableSheetController::PLCostRateTableSheetController(QWidget* onWindow)
    : PLSheet(onWindow)
{
    buildControls();
}

PLCostRateTableSheetController::~PLCostRateTableSheetController()
{
    // The model and the view are children of the sheet and are deleted by the base destructor,
    // after the sheet's own members are gone. The view lets go of the model here, so that it no
    // longer asks for rows of those tables.
    m_costRateTable->setModel(nullptr);
}

void PLCostRateTableSheetController::buildControls()
{
    setWindowTitle(costRateText("CostRateTableTitle"));
    auto* layout = new QVBoxLayout(this);
    m_costRateTableTitleLable = new QLabel(costRateText("CostRateTableTitle"), this);
    QFont bold = m_costRateTableTitleLable->font();
    bold.setBold(true);
    m_costRateTableTitleLable->setFont(bold);
    layout->addWidget(m_costRateTableTitleLable);

    // The segments A to E; their ids are the tables' indexes.
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    segments->addStretch(1);
    m_costRateTableSelector = new QButtonGroup(this);
    m_costRateTableSelector->setExclusive(true);
    const char* labels[] = { "CostRateTableA", "CostRateTableB", "CostRateTableC", "CostRateTableD", "CostRateTableE" };
    for (int i = 0; i < TableCount; ++i) {
        auto* segment = new QPushButton(costRateText(labels[i]), this);
        segment->setCheckable(true);
        // A click leaves the keyboard in the cell, so the handler can end the edit itself and
        // restore the former segment if the text is refused.
        segment->setFocusPolicy(Qt::NoFocus);
        m_costRateTableSelector->addButton(segment, i);
        segments->addWidget(segment);
    }
    segments->addStretch(1);
    layout->addLayout(segments);
    // The signal comes from clicks and not from `setChecked`, so marking a segment in code does
    // not call the handler again.
    connect(m_costRateTableSelector, &QButtonGroup::idClicked, this,
        [this](int id) { onCostRateTableSelectorClicked(id); });

    m_model = new PLCostRateTableModel(this);
    m_costRateTable = new QTableView(this);
    // Has to come before the connection to the selection model below, because setModel gives the
    // view a new selection model.
    m_costRateTable->setModel(m_model);
    m_costRateTable->setItemDelegate(new PLCostRateTableDelegate(this));
    m_costRateTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_costRateTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells hold fields that are already open, so the view need not start an edit;
    // openPersistentEditor works regardless of the triggers.
    m_costRateTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Leaves Tab to the focus chain; the view's own handling would move its current cell instead.
    m_costRateTable->setTabKeyNavigation(false);
    m_costRateTable->verticalHeader()->hide();
    m_costRateTable->verticalHeader()->setDefaultSectionSize(26);
    m_costRateTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_costRateTable->setMinimumSize(560, 200);
    layout->addWidget(m_costRateTable, 1);
    // A popover refers to a cell or row, so it closes when another row is selected.
    connect(m_costRateTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [] { PLErrorPopover::sharedPopover()->closePopover(); });

    auto* buttons = new QHBoxLayout;
    m_costRateTableAddButton = new QPushButton(QStringLiteral("+"), this);
    m_costRateTableRemoveButton = new QPushButton(QStringLiteral("\u2212"), this);
    m_costRateTableCancelButton = new QPushButton(costRateText("CostRateTableCacel"), this);
    m_costRateTableOKButton = new QPushButton(costRateText("CostRateTableOK"), this);
    // The buttons leave the keyboard in the cell, so that ending its edit is asked of the cell itself.
    for (QPushButton* button :
        { m_costRateTableAddButton, m_costRateTableRemoveButton, m_costRateTableCancelButton, m_costRateTableOKButton })
        button->setFocusPolicy(Qt::NoFocus);
    m_costRateTableAddButton->setFixedWidth(32);
    m_costRateTableRemoveButton->setFixedWidth(32);
    m_costRateTableCancelButton->setAutoDefault(false);
    // Return means OK when the keyboard is outside the cells; inside one, the delegate's filter
    // takes the key.
    m_costRateTableOKButton->setDefault(true);
    buttons->addWidget(m_costRateTableAddButton);
    buttons->addWidget(m_costRateTableRemoveButton);
    buttons->addStretch(1);
    buttons->addWidget(m_costRateTableCancelButton);
    buttons->addWidget(m_costRateTableOKButton);
    layout->addLayout(buttons);
    connect(m_costRateTableAddButton, &QPushButton::clicked, this, [this] { onCostRateTableAddClicked(); });
    connect(m_costRateTableRemoveButton, &QPushButton::clicked, this, [this] { onCostRateTableDeleteClicked(); });
    connect(m_costRateTableCancelButton, &QPushButton::clicked, this, [this] { cancelSheet(); });
    connect(m_costRateTableOKButton, &QPushButton::clicked, this, [this] { onCostRateTableOKClicked(); });
}

void PLCostRateTableSheetController::setCurrentResource(PLResource* resource)
{
    // A plain pointer: the resource must outlive the sheet's use of it, which
    // `runModalSheetWithResource` ensures with its shared pointer.
    m_currentResource = resource;
    for (int i = 0; i < TableCount; ++i) {
        const PLCostRateTable* table = resource ? resource->costRateTableAtIndex(i) : nullptr;
        // Copies only: the resource's rows change when OK hands the tables over, not before.
        m_rateTables[size_t(i)] = table ? copiedCostRateTable(*table) : PLCostRateTable();
        // Row 0 is treated as the standard row, with a fixed date and no deletion, so an empty or
        // absent table is given one.
        if (m_rateTables[size_t(i)].isEmpty())
            m_rateTables[size_t(i)].append(PLResourceCostRateTableItem::costRateTableItem());
    }
    // The index is reset before the reload, since the model reads whichever table is current.
    m_currentTable = 0;
    m_costRateTableSelector->button(0)->setChecked(true);
    reloadTable();
    selectRow(0);
}

// Works in three steps whose order matters: the reset discards the old fields, a field is then
// opened in each cell and set up for its row, and last the fields are chained for Tab.
void PLCostRateTableSheetController::reloadTable()
{
    m_model->reload();
    const bool workResource = m_currentResource && m_currentResource->type() == PLResourceType::Work;
    for (int row = 0; row < m_model->rowCount(QModelIndex()); ++row) {
        for (int column = 0; column < 4; ++column)
            m_costRateTable->openPersistentEditor(m_model->index(row, column));
        if (auto* picker = dynamic_cast<PLDatePicker*>(cellField(row, StartDate))) {
            // The standard row applies from the beginning: its date is no date and stays so.
            const bool standard = row == 0;
            picker->setDrawsImage(!standard);
            picker->setReadOnly(standard);
            picker->setEnabled(!standard);
            picker->setDefaultDate(nsDateFromDateTime(m_currentResource && m_currentResource->project()
                    ? m_currentResource->project()->currentDate()
                    : PLNoDate));
        }
        // For a resource that is not of the work type the overtime rate still shows, but its
        // disabled field takes neither focus nor text.
        if (QLineEdit* overtime = cellField(row, OvertimeRate))
            overtime->setEnabled(workResource);
    }
    // Tab goes through the cells row by row, as they show: the view puts the fields it makes into the focus
    // chain in an order of its own, which took the keyboard from a new row back into the rows above. The view
    // also selects each field's text as it makes the field, which then showed in every cell as selected.
    QWidget* previous = m_costRateTable;
    for (int row = 0; row < m_model->rowCount(QModelIndex()); ++row) {
        for (int column = 0; column < 4; ++column) {
            if (QLineEdit* field = cellField(row, column)) {
                field->deselect();
                // Each call puts a field directly behind the previous one, so the chain runs from
                // the view through the four fields of row 0, then row 1 and so on.
                QWidget::setTabOrder(previous, field);
                previous = field;
            }
        }
    }
}

QLineEdit* PLCostRateTableSheetController::cellField(int row, int column) const
{
    // A persistent editor counts as the cell's index widget. The result is null when the cell has
    // no open field or the index is out of range, so callers test it.
    return qobject_cast<QLineEdit*>(m_costRateTable->indexWidget(m_model->index(row, column)));
}

void PLCostRateTableSheetController::selectRow(int row)
{
    if (row >= 0 && row < m_model->rowCount(QModelIndex()))
        m_costRateTable->selectRow(row);
}

void PLCostRateTableSheetController::onCostRateTableSelectorClicked(int index)
{
    // A click on the segment already shown changes nothing and leaves an open edit alone.
    if (index < 0 || index >= TableCount || index == m_currentTable)
        return;
    // The edit ends while `m_currentTable` still names the former table, so the text lands in the
    // table it was typed for.
    if (!endCellEditing()) {
        // The shown table keeps the refused cell.
        m_costRateTableSelector->button(m_currentTable)->setChecked(true);
        return;
    }
    m_currentTable = index;
    reloadTable();
    // The reset removed the field that had the keyboard, so the view takes it.
    m_costRateTable->setFocus(Qt::OtherFocusReason);
    selectRow(0);
}

bool PLCostRateTableSheetController::endCellEditing()
{
    // False means that an open field refused its text; the caller must then leave the table and
    // its fields as they are.
    return endEditing(this);
}

void PLCostRateTableSheetController::onCostRateTableAddClicked()
{
    if (!endCellEditing())
        return;
    PLErrorPopover::sharedPopover()->closePopover();
    const PLProject* project = m_currentResource ? m_currentResource->project() : nullptr;
    // `addRow` chooses the place of the new row and returns its index, which is used to find the
    // row again after the reload. Without a project the date passed is 0.
    const qsizetype row = PLCostRateTableRows::addRow(currentRateTable(), project ? project->currentDate() : 0);
    reloadTable();
    selectRow(int(row));
    // The date's text is selected so that typing replaces it; this comes after `reloadTable`,
    // which deselects the fields it makes.
    if (QLineEdit* date = cellField(int(row), StartDate)) {
        date->setFocus(Qt::OtherFocusReason);
        date->selectAll();
    }
}

void PLCostRateTableSheetController::onCostRateTableDeleteClicked()
{
    if (!endCellEditing())
        return;
    PLErrorPopover::sharedPopover()->closePopover();
    // Read after the edit has ended, because storing a cell's text selects that cell's row.
    const QModelIndexList selected = m_costRateTable->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    // Scrolling comes first, since the popover's rect below is taken from the row's position in
    // the viewport.
    m_costRateTable->scrollTo(m_model->index(row, 0));
    // The standard row stays; the popover points at the whole row, in viewport coordinates.
    if (row == 0) {
        const QRect rowRect(0, m_costRateTable->rowViewportPosition(0), m_costRateTable->viewport()->width(),
            m_costRateTable->rowHeight(0));
        PLErrorPopover::showRelativeToRect(
            QRectF(rowRect), m_costRateTable->viewport(), costRateText("CostRateTableCannotDeleteStandard"));
        return;
    }
    if (!PLCostRateTableRows::deleteRow(currentRateTable(), row))
        return;
    reloadTable();
    m_costRateTable->setFocus(Qt::OtherFocusReason);
    // Selects the row that moved up into the gap, or the last one: after deleting row 3 of rows 0
    // to 3, three rows remain and min(3, 2) gives 2.
    selectRow(std::min(row, int(currentRateTable().size()) - 1));
}

void PLCostRateTableSheetController::onCostRateTableOKClicked()
{
    if (!endCellEditing())
        return;
    PLErrorPopover::sharedPopover()->closePopover();
    // Code 1 is what the callback in `runModalSheetWithResource` waits for before it stores the
    // tables.
    endSheet(1);
}

// The flag is set before the sheet ends, because closing can take the focus from the open field
// and have its text checked once more; the check then answers true and shows no popover.
void PLCostRateTableSheetController::cancelSheet()
{
    // A refused text in a cell no longer matters: nothing of the sheet is kept.
    m_cancelCostRateTable = true;
    PLErrorPopover::sharedPopover()->closePopover();
    endSheet(0);
}

void PLCostRateTableSheetController::refuse(QWidget* field, const QString& message)
{
    // An empty message shows nothing, but the text is still refused, as the callers return false
    // themselves.
    if (!message.isEmpty())
        PLErrorPopover::showRelativeToRect(QRectF(field->rect()), field, message);
}

// Asked before a field's edit ends. True lets it end, false keeps the field open; no row is
// changed here.
bool PLCostRateTableSheetController::isValidValueForCostRateTableCell(
    int row, int column, const QString& text, QWidget* field)
{
    if (m_cancelCostRateTable)
        return true;
    // A blank is refused in every column. The standard row has no date, but its date field is
    // disabled.
    if (text.trimmed().isEmpty()) {
        refuse(field, costRateErrorText(QStringLiteral("ValueNotEmpty")));
        return false;
    }
    const PLCostRateTable& table = currentRateTable();
    // A row that no longer exists has nothing to check, so the text passes;
    // `costRateTableCellChanged` ignores such a row as well.
    if (row < 0 || row >= table.size())
        return true;
    const PLProject* project = m_currentResource ? m_currentResource->project() : nullptr;
    if (column == StartDate) {
        auto* picker = dynamic_cast<PLDatePicker*>(field);
        QDateTime date;
        QString message;
        if (picker && !readSheetDate(picker, text, &date, &message)) {
            refuse(field, message);
            return false;
        }
        const PLCostRateTableRows::DateRefusal refusal
            = PLCostRateTableRows::checkStartDate(table, row, dateTimeFromNSDate(date));
        // An empty key means the date is acceptable. A limit other than PLNoDate is a date that
        // the message names, written in the project's long form.
        if (!refusal.key.isEmpty()) {
            QString shown = costRateErrorText(refusal.key);
            if (refusal.limit != PLNoDate && project)
                shown = shown.arg(project->sharedLongDateFormatter().stringFromDate(nsDateFromDateTime(refusal.limit)));
            refuse(field, shown);
            return false;
        }
    } else {
        // The cost per use goes through the rate reader too; just the sign of the result counts
        // here, and the format is dropped.
        PLRateFormat format = PLRateFormat::PerHour;
        const PLResourceType type = m_currentResource ? m_currentResource->type() : PLResourceType::Work;
        if (PLResource::rateFromStringValue(text, &format, type, project) < 0) {
            refuse(field, costRateErrorText(QStringLiteral("ValueGreaterOrEqualThanZero")));
            return false;
        }
    }
    // Closes what an earlier refusal may have left open.
    PLErrorPopover::sharedPopover()->closePopover();
    return true;
}

// Stores a checked text in the copied row. Cases that end in break go on to rewrite the field from
// the row, even if nothing changed; an early return leaves the field as it is.
void PLCostRateTableSheetController::costRateTableCellChanged(int row, int column, QWidget* field)
{
    PLCostRateTable& table = currentRateTable();
    if (row < 0 || row >= table.size() || !field)
        return;
    selectRow(row);
    PLResourceCostRateTableItem& item = *table.at(row);
    const PLProject* project = m_currentResource ? m_currentResource->project() : nullptr;
    const PLResourceType type = m_currentResource ? m_currentResource->type() : PLResourceType::Work;
    auto* text = qobject_cast<QLineEdit*>(field);
    switch (column) {
    case StartDate: {
        auto* picker = dynamic_cast<PLDatePicker*>(field);
        if (!picker || !picker->objectValue().isValid())
            return;
        PLCostRateTableRows::setStartDate(table, row, dateTimeFromNSDate(picker->objectValue()));
        break;
    }
    case StandardRate:
    case OvertimeRate: {
        if (!text || text->text().trimmed().isEmpty())
            return;
        const bool standard = column == StandardRate;
        // A rate without a unit stays in the unit the row shows.
        PLRateFormat format = standard ? item.standardRateFormat() : item.overtimeRateFormat();
        const double rate = PLResource::rateFromStringValue(text->text(), &format, type, project);
        // The unit is compared along with the rate, because the row stores both: the same rate
        // given in another unit is still a change.
        if (rate == (standard ? item.standardRate() : item.overtimeRate())
            && format == (standard ? item.standardRateFormat() : item.overtimeRateFormat()))
            break;
        if (standard) {
            item.setStandardRate(rate);
            item.setStandardRateFormat(format);
        } else {
            item.setOvertimeRate(rate);
            item.setOvertimeRateFormat(format);
        }
        break;
    }
    case PerUseCost: {
        if (!text || text->text().trimmed().isEmpty())
            return;
        // The currency reading comes first, since that is the form the field shows; a text it
        // cannot read is tried as a plain decimal number.
        std::optional<double> cost
            = project ? project->sharedCurrencyFormatter().numberFromString(text->text()) : std::nullopt;
        if (!cost)
            cost = PLNumberFormatter::decimalFormatter().numberFromString(text->text());
        // An unreadable or unchanged cost leaves the row alone, and the rewrite below brings the
        // stored cost back into the field.
        if (!cost || *cost == item.costPerUse())
            break;
        item.setCostPerUse(*cost);
        break;
    }
    default:
        return;
    }
    // The field shows the stored value in its own form ("50" becomes the rate text).
    m_costRateTable->itemDelegate()->setEditorData(field, m_model->index(row, column));
}
