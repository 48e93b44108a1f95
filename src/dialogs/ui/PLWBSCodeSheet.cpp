/*
 * Shows the levels of a project's WBS code mask in a table and lets the user add, remove and
 * change them. The editing state lives in m_controller; widget events are passed to it, and
 * reloadTable or updatePreview then redraws from what it holds. Each row has pop-ups for sequence,
 * length and separator, and a refused choice is put back to the controller's value. OK closes the
 * sheet only when the controller agrees, while Cancel informs the controller and closes with 0.
 */
#include "dialogs/ui/PLWBSCodeSheet.h"

#include "controls/ui/PLDeleteingTableView.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLTableViewPopUpButton.h"
#include "controls/ui/PLValidatingField.h"
#include "model/project/PLProject.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

PLWBSCodeSheet* PLWBSCodeSheet::runModalSheetWithProject(PLProject* project, QWidget* onWindow)
{
    if (!project || !onWindow)
        return nullptr;
    auto* sheet = new PLWBSCodeSheet(project, onWindow);
    // OK gave the project its mask before the sheet ended.
    sheet->beginSheet(nullptr);
    return sheet;
}

PLWBSCodeSheet::PLWBSCodeSheet(PLProject* project, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_controller(project)
{
    // The order matters: the error presenter and initSheet both use the table built here, and the
    // presenter is in place before the controller loads anything.
    buildControls();
    m_controller.setErrorPresenter(
        [this](int64_t row, const QString&, const QString& message) { showSeparatorError(row, message); });
    initSheet();
}

PLWBSCodeSheet::~PLWBSCodeSheet()
{
    // The table is a child widget and is destroyed by the base class after this part of the object
    // is gone, so it must not keep the sheet as its delegate until then.
    m_tvCodeDefs->setDeletingDelegate(nullptr);
}

void PLWBSCodeSheet::buildControls()
{
    setWindowTitle(PLWBSCodeSheetController::sheetTitle());
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(PLWBSCodeSheetController::sheetTitle(), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto* fields = new QHBoxLayout;
    m_edtPrefix = new QLineEdit(this);
    m_edtPrefix->setPlaceholderText(PLWBSCodeSheetController::prefixPlaceholder());
    m_edtPreview = new QLineEdit(this);
    m_edtPreview->setPlaceholderText(PLWBSCodeSheetController::previewPlaceholder());
    // The preview is output only, filled by updatePreview; without focus it is also skipped when
    // tabbing.
    m_edtPreview->setReadOnly(true);
    m_edtPreview->setFocusPolicy(Qt::NoFocus);
    fields->addWidget(m_edtPrefix, 1);
    fields->addWidget(m_edtPreview, 2);
    layout->addLayout(fields);

    m_rows = new QStandardItemModel(0, 5, this);
    const QStringList identifiers = PLWBSCodeSheetController::columnIdentifiers();
    for (int column = 0; column < identifiers.size(); ++column)
        m_rows->setHeaderData(column, Qt::Horizontal, PLWBSCodeSheetController::columnTitle(identifiers.at(column)));
    m_tvCodeDefs = new PLDeleteingTableView(this);
    m_tvCodeDefs->setModel(m_rows);
    m_tvCodeDefs->setDeletingDelegate(this);
    m_tvCodeDefs->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are not edited in place; changes come through the pop-ups that reloadTable puts over
    // them.
    m_tvCodeDefs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tvCodeDefs->verticalHeader()->hide();
    m_tvCodeDefs->verticalHeader()->setDefaultSectionSize(28);
    // The text column has nothing to show.
    m_tvCodeDefs->setColumnHidden(TextColumn, true);
    m_tvCodeDefs->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The call above sets every column to stretch, so the exception for the level column has to
    // follow it.
    m_tvCodeDefs->horizontalHeader()->setSectionResizeMode(LevelColumn, QHeaderView::ResizeToContents);
    m_tvCodeDefs->setMinimumSize(480, 180);
    layout->addWidget(m_tvCodeDefs, 1);

    m_cbGenerateNewCodes = new QCheckBox(PLWBSCodeSheetController::generateNewCodesTitle(), this);
    m_cbVerfiyUinqueness = new QCheckBox(PLWBSCodeSheetController::verifyUniquenessTitle(), this);
    layout->addWidget(m_cbGenerateNewCodes);
    layout->addWidget(m_cbVerfiyUinqueness);

    auto* buttons = new QHBoxLayout;
    m_btnAdd = new QPushButton(QStringLiteral("+"), this);
    m_btnRemove = new QPushButton(QStringLiteral("\u2212"), this);
    m_btnCancel = new QPushButton(PLWBSCodeSheetController::cancelTitle(), this);
    m_btnOK = new QPushButton(PLWBSCodeSheetController::okTitle(), this);
    for (QPushButton* button : { m_btnAdd, m_btnRemove }) {
        button->setFixedWidth(32);
        button->setAutoDefault(false);
    }
    m_btnCancel->setAutoDefault(false);
    m_btnOK->setDefault(true);
    buttons->addWidget(m_btnAdd);
    buttons->addWidget(m_btnRemove);
    buttons->addStretch(1);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOK);
    layout->addLayout(buttons);

    // textEdited reports typing only, so the setText in initSheet does not come back to the
    // controller as a change of the prefix.
    connect(m_edtPrefix, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_controller.onPrefixDidChange(text);
        updatePreview();
    });
    // Unlike textEdited, toggled also fires for setChecked, so initSheet may hand the controller
    // back the value it has just read from it.
    connect(m_cbGenerateNewCodes, &QCheckBox::toggled, this,
        [this](bool checked) { m_controller.setGenerateNewCodes(checked); });
    connect(m_cbVerfiyUinqueness, &QCheckBox::toggled, this,
        [this](bool checked) { m_controller.setVerifyUniqueness(checked); });
    // setModel gives the view a new selection model, so this connection has to be made after it.
    connect(m_tvCodeDefs->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // reloadTable clears the selection on its way; without this guard that would store -1 in
        // the controller and lose the row about to be selected again.
        if (m_reloading)
            return;
        const QModelIndexList selected = m_tvCodeDefs->selectionModel()->selectedRows();
        m_controller.setSelectedRow(selected.isEmpty() ? -1 : selected.first().row());
        PLErrorPopover::sharedPopover()->closePopover();
        updatePreview();
    });
    connect(m_btnAdd, &QPushButton::clicked, this, [this] { addNew(); });
    connect(m_btnRemove, &QPushButton::clicked, this, [this] { deleteSelectedLevel(); });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { onBtnOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
}

void PLWBSCodeSheet::initSheet()
{
    // The controller loads first because the lines below copy its values into the widgets.
    m_controller.initSheet();
    m_edtPrefix->setText(m_controller.prefix());
    m_cbGenerateNewCodes->setChecked(m_controller.generateNewCodes());
    m_cbVerfiyUinqueness->setChecked(m_controller.verifyUniqueness());
    reloadTable();
}

void PLWBSCodeSheet::reloadTable()
{
    m_reloading = true;
    const int count = int(m_controller.numberOfRows());
    m_rows->setRowCount(count);
    const auto makePopUp = [this](int row, Column column, const QStringList& titles, int selected) {
        auto* popUp = new PLTableViewPopUpButton;
        for (const QString& title : titles)
            popUp->addItem(title);
        popUp->selectItemAtIndex(selected);
        // The row is captured by number. Adding or deleting a level shifts the rows, which is why
        // reloadTable builds all pop-ups anew and does not keep the old ones.
        popUp->setAction([this, row, column](int index) { popUpChosen(row, column, index); });
        m_tvCodeDefs->setIndexWidget(m_rows->index(row, column), popUp);
    };
    for (int row = 0; row < count; ++row) {
        const PLWBSCodeSheetController::Row values = m_controller.rowAt(row);
        auto* level = new QStandardItem(QString::number(values.level));
        level->setEditable(false);
        m_rows->setItem(row, LevelColumn, level);
        makePopUp(row, SequenceColumn, PLWBSCodeSheetController::sequenceTitles(), values.sequence);
        makePopUp(row, LengthColumn, PLWBSCodeSheetController::lengthTitles(), values.length);
        makePopUp(row, SeparatorColumn, PLWBSCodeSheetController::separatorTitles(), values.separator);
    }
    m_tvCodeDefs->clearSelection();
    // The controller's row is restored, not the view's; a negative number means no selection.
    const int64_t selected = m_controller.selectedRow();
    if (selected >= 0) {
        m_tvCodeDefs->selectRow(int(selected));
        m_tvCodeDefs->scrollTo(m_rows->index(int(selected), LevelColumn));
    }
    m_reloading = false;
    // The selection handler did nothing during the reload, so the preview and the remove button
    // are brought up to date here.
    updatePreview();
}

void PLWBSCodeSheet::updatePreview()
{
    m_edtPreview->setText(m_controller.preview());
    m_btnRemove->setEnabled(m_controller.isRemoveEnabled());
}

PLPopUpButton* PLWBSCodeSheet::popUpAt(int row, Column column) const
{
    // The other columns hold no pop-up. A null result is also possible for these three when the
    // cell has no such widget, so callers must test it.
    if (column != SequenceColumn && column != LengthColumn && column != SeparatorColumn)
        return nullptr;
    return dynamic_cast<PLPopUpButton*>(m_tvCodeDefs->indexWidget(m_rows->index(row, column)));
}

void PLWBSCodeSheet::popUpChosen(int row, Column column, int index)
{
    PLErrorPopover::sharedPopover()->closePopover();
    m_tvCodeDefs->selectRow(row);
    // Set directly as well, because selecting a row that is already selected sends no signal. The
    // change calls below take just an index and rely on this row.
    m_controller.setSelectedRow(row);
    bool changed = false;
    if (column == SequenceColumn)
        changed = m_controller.changeSequence(index);
    else if (column == LengthColumn)
        changed = m_controller.changeLength(index);
    else if (column == SeparatorColumn)
        changed = m_controller.changeSeparator(index);
    // The reload replaces the pop-ups, including the one whose action is running, so nothing may
    // touch it afterwards.
    if (changed) {
        reloadTable();
        return;
    }
    // A refused choice: the pop-up shows the row's value again.
    if (PLPopUpButton* popUp = popUpAt(row, column)) {
        const PLWBSCodeSheetController::Row values = m_controller.rowAt(row);
        popUp->selectItemAtIndex(column == SeparatorColumn ? values.separator
                : column == LengthColumn                   ? values.length
                                                           : values.sequence);
    }
}

void PLWBSCodeSheet::showSeparatorError(int64_t row, const QString& message)
{
    QWidget* viewport = m_tvCodeDefs->viewport();
    // visualRect answers in viewport coordinates, so the popover is placed relative to the
    // viewport and not to the table.
    const QRect cell = m_tvCodeDefs->visualRect(m_rows->index(int(row), SeparatorColumn));
    PLErrorPopover::showRelativeToRect(QRectF(cell), viewport, message);
}

void PLWBSCodeSheet::addNew()
{
    PLErrorPopover::sharedPopover()->closePopover();
    m_controller.addNew();
    reloadTable();
}

void PLWBSCodeSheet::deleteSelectedLevel()
{
    PLErrorPopover::sharedPopover()->closePopover();
    // The table is rebuilt only if the controller really removed a level.
    if (m_controller.deleteSelected())
        reloadTable();
}

bool PLWBSCodeSheet::deleteSelection(QAbstractItemView*)
{
    // The table's own delete request takes the same path as the minus button, and true is returned
    // whether or not a level was removed.
    deleteSelectedLevel();
    return true;
}

void PLWBSCodeSheet::onBtnOKClicked()
{
    // An edit that does not end keeps the sheet open.
    if (!endEditing(this))
        return;
    PLErrorPopover::sharedPopover()->closePopover();
    // When the controller returns false the sheet stays open, with the user's entries still in it.
    if (m_controller.onBtnOKClicked(true))
        endSheet(1);
}

void PLWBSCodeSheet::cancelSheet()
{
    // The popover is shared and not part of this sheet, so it is closed here and would otherwise
    // not go away with the sheet.
    PLErrorPopover::sharedPopover()->closePopover();
    m_controller.onBtnCancelClicked();
    endSheet(0);
}
