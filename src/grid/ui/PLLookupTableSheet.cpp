/*
 * Lets the user edit the mask and the codes of an outline code field in widgets that mirror
 * m_editor. An action goes to the editor first; reloadMask and reloadCodes then build the widgets
 * again from what the editor holds. Rows are the common currency: m_items keeps the tree items in
 * the editor's row order, so a row number leads to an item and back. The project comes into play
 * only in onBtnOKClicked, which hands it to the editor once no problem row is left.
 */
#include "grid/ui/PLLookupTableSheet.h"

#include "controls/ui/PLErrorPopover.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString lookupSheetText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLColumnPropsStrings"), QString::fromLatin1(key));
}

// The kinds of a level in the order of their stored numbers.
constexpr const char* levelTypeKeys[]
    = { "LookupTableNumbers", "LookupTableUppercase", "LookupTableLowercase", "LookupTableCharacters" };
// The separators a mask offers.
const QStringList maskSeparators
    = { QStringLiteral("."), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("/") };
// The length popup offers "any" at index 0 and then 1 to 10, so up to this limit the index equals
// the length.
constexpr int maxLevelLength = 10;

} // namespace

PLLookupTableSheet* PLLookupTableSheet::runSheetForColumn(
    PLProject* project, const PLColumnDescriptionPtr& column, QWidget* onWindow)
{
    if (!project || !onWindow || !column || !column->isOutlineCodeColumn())
        return nullptr;
    auto* sheet = new PLLookupTableSheet(project, column, onWindow);
    sheet->beginSheet(nullptr);
    return sheet;
}

PLLookupTableSheet::PLLookupTableSheet(PLProject* project, const PLColumnDescriptionPtr& column, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
    , m_editor(column)
{
    // The widgets must exist before either reload, as both write into them and reloadCodes ends in
    // updateButtons. An empty table passes -1, which selects nothing.
    buildControls();
    reloadMask();
    reloadCodes(m_editor.rowCount() > 0 ? 0 : -1);
}

void PLLookupTableSheet::buildControls()
{
    const QString caption = m_editor.column() ? m_editor.column()->caption() : QString();
    setWindowTitle(lookupSheetText("LookupTableSheetTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(lookupSheetText("LookupTableSheetTitleOf").arg(caption), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    // The code mask.
    layout->addWidget(new QLabel(lookupSheetText("LookupTableMask"), this));
    m_mask = new QTableWidget(0, 3, this);
    m_mask->setHorizontalHeaderLabels({ lookupSheetText("LookupTableSequence"), lookupSheetText("LookupTableLength"),
        lookupSheetText("LookupTableSeparator") });
    m_mask->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_mask->verticalHeader()->setDefaultSectionSize(28);
    m_mask->setSelectionMode(QAbstractItemView::NoSelection);
    m_mask->setMinimumHeight(120);
    layout->addWidget(m_mask);
    auto* levelButtons = new QHBoxLayout;
    m_btnAddLevel = new QPushButton(lookupSheetText("LookupTableAddLevel"), this);
    m_btnRemoveLevel = new QPushButton(lookupSheetText("LookupTableRemoveLevel"), this);
    levelButtons->addWidget(m_btnAddLevel);
    levelButtons->addWidget(m_btnRemoveLevel);
    levelButtons->addStretch(1);
    layout->addLayout(levelButtons);

    // The codes.
    m_codes = new QTreeWidget(this);
    m_codes->setColumnCount(2);
    m_codes->setHeaderLabels(
        { lookupSheetText("LookupTableCodeColumn"), lookupSheetText("LookupTableDescriptionColumn") });
    m_codes->setSelectionMode(QAbstractItemView::SingleSelection);
    m_codes->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // The user cannot fold entries away, so the tree stays open as expandAll in reloadCodes leaves
    // it.
    m_codes->setItemsExpandable(false);
    m_codes->setRootIsDecorated(true);
    m_codes->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_codes->setMinimumSize(460, 220);
    layout->addWidget(m_codes, 1);
    auto* rowButtons = new QHBoxLayout;
    m_btnAdd = new QPushButton(lookupSheetText("LookupTableAdd"), this);
    m_btnAddBelow = new QPushButton(lookupSheetText("LookupTableAddBelow"), this);
    m_btnRemove = new QPushButton(lookupSheetText("LookupTableRemove"), this);
    m_btnUp = new QPushButton(lookupSheetText("LookupTableMoveUp"), this);
    m_btnDown = new QPushButton(lookupSheetText("LookupTableMoveDown"), this);
    for (QPushButton* button : { m_btnAdd, m_btnAddBelow, m_btnRemove, m_btnUp, m_btnDown })
        rowButtons->addWidget(button);
    rowButtons->addStretch(1);
    layout->addLayout(rowButtons);

    m_cbOnlyTableCodes = new QCheckBox(lookupSheetText("LookupTableOnlyTableCodes"), this);
    m_cbOnlyTableCodes->setChecked(m_editor.table().onlyTableValuesAllowed());
    layout->addWidget(m_cbOnlyTableCodes);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(lookupSheetText("LookupTableCancel"), this);
    m_btnOK = new QPushButton(lookupSheetText("LookupTableOK"), this);
    m_btnOK->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOK);
    layout->addLayout(buttons);

    // A change of levels can affect both halves of the sheet, so both are rebuilt. selectedRow()
    // is evaluated before reloadCodes clears the tree, which lets the selection survive by its row
    // number.
    connect(m_btnAddLevel, &QPushButton::clicked, this, [this] {
        m_editor.addLevel();
        reloadMask();
        reloadCodes(selectedRow());
    });
    connect(m_btnRemoveLevel, &QPushButton::clicked, this, [this] {
        m_editor.removeLastLevel();
        reloadMask();
        reloadCodes(selectedRow());
    });
    connect(m_btnAdd, &QPushButton::clicked, this, [this] { addRow(false); });
    connect(m_btnAddBelow, &QPushButton::clicked, this, [this] { addRow(true); });
    connect(m_btnRemove, &QPushButton::clicked, this, [this] { removeSelectedRow(); });
    connect(m_btnUp, &QPushButton::clicked, this, [this] { moveSelectedRow(true); });
    connect(m_btnDown, &QPushButton::clicked, this, [this] { moveSelectedRow(false); });
    // itemChanged fires for texts set by code as well as for those typed in; the flag lets only
    // the user's edits through.
    connect(m_codes, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (!m_reloading)
            codeEdited(item, column);
    });
    connect(m_codes, &QTreeWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(m_cbOnlyTableCodes, &QCheckBox::toggled, this, [this](bool on) { m_editor.setOnlyTableValuesAllowed(on); });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { onBtnOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
}

void PLLookupTableSheet::reloadMask()
{
    m_reloading = true;
    const QList<PLOutlineCodeMaskLevel>& levels = m_editor.table().levels();
    m_mask->setRowCount(int(levels.size()));
    QStringList rowTitles;
    for (int row = 0; row < levels.size(); ++row) {
        const PLOutlineCodeMaskLevel& level = levels.at(row);
        rowTitles.append(QString::number(row + 1));
        auto* type = new QComboBox(m_mask);
        for (const char* key : levelTypeKeys)
            type->addItem(lookupSheetText(key));
        type->setCurrentIndex(int(level.type));
        auto* length = new QComboBox(m_mask);
        length->addItem(lookupSheetText("LookupTableLengthAny"));
        for (int n = 1; n <= maxLevelLength; ++n)
            length->addItem(QString::number(n));
        // A stored length above the limit gets an entry of its own: 12 is appended after "any" and
        // 1 to 10, at index 11. It is selected as the last entry because index 12 does not exist.
        if (level.length > maxLevelLength)
            length->addItem(QString::number(level.length));
        length->setCurrentIndex(level.length > maxLevelLength ? length->count() - 1 : int(level.length));
        auto* separator = new QComboBox(m_mask);
        separator->addItems(maskSeparators);
        // A separator outside the offered ones is added, so that the popup can show it and
        // maskLevelChanged reads it back unchanged.
        if (!maskSeparators.contains(level.separator))
            separator->addItem(level.separator);
        separator->setCurrentText(level.separator);
        m_mask->setCellWidget(row, SequenceColumn, type);
        m_mask->setCellWidget(row, LengthColumn, length);
        m_mask->setCellWidget(row, SeparatorColumn, separator);
        // The signal activated comes only from a choice by the user, so filling the popups above
        // does not call maskLevelChanged. The captured row stays right because adding or removing
        // a level builds the popups anew.
        for (QComboBox* popup : { type, length, separator })
            connect(popup, &QComboBox::activated, this, [this, row] { maskLevelChanged(row); });
    }
    m_mask->setVerticalHeaderLabels(rowTitles);
    m_btnRemoveLevel->setEnabled(!levels.isEmpty());
    m_reloading = false;
}

// Whichever popup changed, the level is read from all three popups of the row and replaced as a
// whole.
void PLLookupTableSheet::maskLevelChanged(int row)
{
    auto* type = qobject_cast<QComboBox*>(m_mask->cellWidget(row, SequenceColumn));
    auto* length = qobject_cast<QComboBox*>(m_mask->cellWidget(row, LengthColumn));
    auto* separator = qobject_cast<QComboBox*>(m_mask->cellWidget(row, SeparatorColumn));
    if (!type || !length || !separator)
        return;
    PLOutlineCodeMaskLevel level;
    level.type = enumFromStored(type->currentIndex(), PLOutlineCodeLevelType::Characters);
    // Index 0 means any length and is stored as 0. Other lengths come from the text, not the
    // index, since an added length such as 12 stands at index 11.
    level.length = length->currentIndex() == 0 ? 0 : length->currentText().toLongLong();
    level.separator = separator->currentText();
    // Only the codes are rebuilt. The popups already show the choice, and reloadMask would replace
    // the very popup whose signal is being handled.
    m_editor.setLevel(row, level);
    reloadCodes(selectedRow());
    // A code that no longer fits shows at once; OK refuses it until it is changed.
    QString message;
    const qsizetype problem = m_editor.firstProblemRow(&message);
    if (problem >= 0)
        showError(m_mask, message);
    else
        PLErrorPopover::sharedPopover()->closePopover();
}

// Builds the tree from the editor's flat rows. parents holds the chain of items leading to the
// current row; it is cut back until it is shorter than the row's level, and its last item becomes
// the parent. For levels 1, 2, 2, 1 the second and third rows become children of the first, and
// the fourth empties the chain and stands at the top again.
void PLLookupTableSheet::reloadCodes(qsizetype selectRow)
{
    m_reloading = true;
    m_codes->clear();
    // Clearing the tree deletes its items, so the pointers to them must go too.
    m_items.clear();
    QList<QTreeWidgetItem*> parents;
    for (qsizetype row = 0; row < m_editor.rowCount(); ++row) {
        const qsizetype level = m_editor.levelOfRow(row);
        // This relies on levels counting from 1: a top row then empties the chain and the loop
        // ends.
        while (parents.size() >= level)
            parents.removeLast();
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(m_codes) : new QTreeWidgetItem(parents.last());
        item->setText(CodeColumn, m_editor.partOfRow(row));
        item->setText(DescriptionColumn, m_editor.descriptionOfRow(row));
        item->setToolTip(CodeColumn, m_editor.codeOfRow(row));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // Appended once per row and in row order, which is what itemOfRow and selectedRow depend
        // on.
        m_items.append(item);
        parents.append(item);
    }
    m_codes->expandAll();
    if (selectRow >= 0 && selectRow < m_items.size())
        m_codes->setCurrentItem(m_items.at(selectRow));
    m_reloading = false;
    updateButtons();
}

QTreeWidgetItem* PLLookupTableSheet::itemOfRow(qsizetype row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

qsizetype PLLookupTableSheet::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = m_codes->selectedItems();
    return selected.isEmpty() ? -1 : m_items.indexOf(selected.first());
}

void PLLookupTableSheet::updateButtons()
{
    // The plain add button is left out because it works without a selection; addRow then passes -1
    // to the editor.
    const bool any = selectedRow() >= 0;
    for (QPushButton* button : { m_btnAddBelow, m_btnRemove, m_btnUp, m_btnDown })
        button->setEnabled(any);
}

void PLLookupTableSheet::codeEdited(QTreeWidgetItem* item, int column)
{
    const qsizetype row = m_items.indexOf(item);
    if (row < 0)
        return;
    // A description shows in its own row alone, so the tree needs no rebuild.
    if (column == DescriptionColumn) {
        m_editor.setDescriptionOfRow(row, item->text(DescriptionColumn));
        return;
    }
    QString message;
    if (!m_editor.renameRow(row, item->text(CodeColumn), &message)) {
        showError(m_codes, message);
        // The part the entry keeps shows again.
        m_reloading = true;
        // Without the flag this setText would return through itemChanged as another rename.
        item->setText(CodeColumn, m_editor.partOfRow(row));
        m_reloading = false;
        return;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    // The whole codes below it changed with it.
    reloadCodes(row);
}

void PLLookupTableSheet::addRow(bool below)
{
    const qsizetype row = m_editor.addRow(selectedRow(), below);
    reloadCodes(row);
    // The item is looked up after the rebuild, since the earlier ones are gone. A row outside the
    // list gives null and no editor opens.
    if (QTreeWidgetItem* item = itemOfRow(row)) {
        m_codes->setFocus(Qt::OtherFocusReason);
        m_codes->editItem(item, CodeColumn);
    }
}

void PLLookupTableSheet::removeSelectedRow()
{
    const qsizetype row = selectedRow();
    if (row < 0)
        return;
    m_editor.removeRow(row);
    // The same row number now names the entry that followed. Removing row 3, the last of 4, gives
    // min(3, 2) = 2; removing the only row gives -1 and no selection.
    reloadCodes(std::min(row, m_editor.rowCount() - 1));
}

void PLLookupTableSheet::moveSelectedRow(bool up)
{
    const qsizetype row = selectedRow();
    if (row < 0)
        return;
    // The selection goes to the row that moveRow returns, so repeated clicks act on that row.
    reloadCodes(m_editor.moveRow(row, up));
}

void PLLookupTableSheet::showError(QWidget* anchor, const QString& message)
{
    if (!message.isEmpty())
        PLErrorPopover::showRelativeToRect(QRectF(anchor->rect()), anchor, message);
    // The beep sounds even when there is no message to show.
    QApplication::beep();
}

void PLLookupTableSheet::onBtnOKClicked()
{
    QString message;
    const qsizetype problem = m_editor.firstProblemRow(&message);
    if (problem >= 0) {
        // The offending entry is selected before the message appears, and the sheet stays open for
        // the user to change it.
        if (QTreeWidgetItem* item = itemOfRow(problem))
            m_codes->setCurrentItem(item);
        showError(m_codes, message);
        return;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    // A refused apply also keeps the sheet open with its edits; endSheet is reached only past both
    // checks.
    if (m_project && !m_editor.apply(*m_project, &message)) {
        showError(m_codes, message);
        return;
    }
    endSheet(1);
}
