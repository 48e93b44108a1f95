/*
 * Lets the user choose and order the columns of the current table in a popover with two lists.
 * m_available and m_assigned hold the columns, and reloadLists fills the models from them one to
 * one, so a list row is an index into its array. Actions edit the arrays and then hand m_assigned
 * to the display config through writeColumns; the observers refill the lists when the document
 * announces a change. The list views know nothing of this: they report keys, drags and drops
 * through callbacks, while m_dragColumns keeps the dragged columns until the drag ends.
 */
#include "grid/ui/PLManageColumnsPopoverController.h"

#include "controls/ui/PLMiniToolbarView.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridColumn.h"
#include "grid/ui/PLColumnPropsController.h"
#include "grid/ui/PLLookupTableSheet.h"
#include "model/project/PLDocumentInterface.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// The private type of dragged list rows: the columns' identifiers, one a line.
const QString manageColumnsType = QStringLiteral("application/x-plenko.manageColumnsPBoardType");

QString manageColumnsText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLManageColumnsStrings"), QLatin1String(key));
}

void sortByLocalizedTitle(PLManagedColumns& columns)
{
    // A stable sort, so that columns with equal titles keep the order in which they came.
    std::stable_sort(
        columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a->compareLocalizedTitle(*b) < 0; });
}

} // namespace

// The list

PLColumnsListView::PLColumnsListView(QWidget* parent)
    : QListView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With in-place editing off, Return and a double click are free for assigning and for showing
    // the properties.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // dragMoveEvent casts the item delegate to this class without a check, so no other kind of
    // delegate may be set on the list.
    setItemDelegate(new PLColumnsTableRowDelegate(this));
}

// Returns the row before which a drop inserts, or -1 where it is refused. For row 2 with top 40
// and height 20 the bottom is 59: a y below 45 gives 2, a y from 54 on gives 3, and the middle
// from 45 to 53 gives -1. Empty space gives the row count, so the drop appends.
int PLColumnsListView::dropRowAt(const QPoint& position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return model() ? model()->rowCount() : 0;
    const QRect rect = visualRect(index);
    // Near a row's edges the drop goes between rows; in its middle it would land on the row.
    if (position.y() < rect.top() + rect.height() / 4)
        return index.row();
    if (position.y() >= rect.bottom() - rect.height() / 4)
        return index.row() + 1;
    return -1;
}

void PLColumnsListView::keyPressEvent(QKeyEvent* event)
{
    // A key without a callback goes on to QListView. The controller sets onEnter for the available
    // list and onDelete for the assigned one, so Return in the assigned list keeps its usual
    // meaning.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
        onEnter();
        return;
    }
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && onDelete) {
        onDelete();
        return;
    }
    QListView::keyPressEvent(event);
}

// Replaces the drag of QListView altogether. The base class would remove the selected rows after a
// move; here the model is left alone, because the drop has already reordered the columns behind
// it.
void PLColumnsListView::startDrag(Qt::DropActions)
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows << index.row();
    // Selected indexes come in no promised order; sorting makes the columns travel in the order
    // they are listed.
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty())
        return;
    QStringList identifiers;
    for (int row : rows)
        identifiers << model()->index(row, 0).data(Qt::UserRole).toString();
    auto* data = new QMimeData;
    data->setData(manageColumnsType, identifiers.join(u'\n').toUtf8());
    // Must run before exec, which returns only after the drop. The drop takes its columns from
    // what this callback notes; the mime data serves to recognise the drag by its type.
    if (onDragStarted)
        onDragStarted(rows);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The one nested loop Qt imposes on a drag.
    const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // Dropped nowhere, and released outside every list of columns: the rows are dragged out.
    if (result == Qt::IgnoreAction && onDraggedOut) {
        // The widget under the pointer is null outside the application's windows, which counts as
        // outside the lists. A release over the available list is a refused drop too, but it lies
        // on a list and so removes nothing.
        const QWidget* under = QApplication::widgetAt(QCursor::pos());
        bool overList = false;
        // The pointer usually hits a list's viewport, not the list itself, hence the walk up
        // through the parents.
        for (const QWidget* widget = under; widget; widget = widget->parentWidget())
            overList = overList || dynamic_cast<const PLColumnsListView*>(widget) != nullptr;
        if (!overList)
            onDraggedOut();
    }
    // Comes after onDraggedOut, which still needs the columns that this callback clears.
    if (onDragEnded)
        onDragEnded();
}

void PLColumnsListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a list with acceptsColumnDrops set takes part, which the controller does for the
    // assigned list alone.
    if (acceptsColumnDrops && event->mimeData()->hasFormat(manageColumnsType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PLColumnsListView::dragMoveEvent(QDragMoveEvent* event)
{
    auto* delegate = static_cast<PLColumnsTableRowDelegate*>(itemDelegate());
    // The row is -1 both for a foreign drag and for the middle of a row, so one test below refuses
    // the two cases.
    const int row = acceptsColumnDrops && event->mimeData()->hasFormat(manageColumnsType)
        ? dropRowAt(event->position().toPoint())
        : -1;
    delegate->dropTargetRow = -1;
    viewport()->update();
    if (row < 0) {
        event->ignore();
        return;
    }
    // A reorder inside the list moves; a drag from the other list copies.
    event->setDropAction(event->source() == this ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void PLColumnsListView::dropEvent(QDropEvent* event)
{
    // onDrop runs only for a usable row and can still refuse by returning false.
    const int row = acceptsColumnDrops ? dropRowAt(event->position().toPoint()) : -1;
    if (row < 0 || !onDrop || !onDrop(row, event->source())) {
        event->ignore();
        return;
    }
    // The accepted action becomes the result of exec in startDrag. As it is not IgnoreAction, a
    // completed drop is never taken for a drag out of the list.
    event->setDropAction(event->source() == this ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void PLColumnsTableRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (index.row() != dropTargetRow)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5).toAlignedRect());
    painter->restore();
}

// The controller

PLManageColumnsPopoverController* PLManageColumnsPopoverController::sharedController()
{
    // Kept for the life of the process, with its popover.
    static PLManageColumnsPopoverController* shared = new PLManageColumnsPopoverController;
    return shared;
}

// The widgets and models are all created as children of m_view, so m_view has to be declared ahead
// of them in the class: members are initialized in the order of their declaration.
PLManageColumnsPopoverController::PLManageColumnsPopoverController()
    : m_view(new QWidget)
    , m_lblTitle(new QLabel(m_view))
    , m_searchField(new QLineEdit(m_view))
    , m_availableList(new PLColumnsListView(m_view))
    , m_assignedList(new PLColumnsListView(m_view))
    , m_availableModel(new QStandardItemModel(m_view))
    , m_assignedModel(new QStandardItemModel(m_view))
    , m_btnAssign(new QPushButton(QStringLiteral("→"), m_view))
    , m_btnRemove(new QPushButton(QStringLiteral("←"), m_view))
    , m_btnReset(new QPushButton(manageColumnsText("Reset"), m_view))
    , m_btnLookupTable(new QPushButton(
          PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("ColumnsMenuItemEditLookupTable")),
          m_view))
    , m_btnDone(
          new QPushButton(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Done")), m_view))
    , m_btnInfoAvailable(new QToolButton(m_view))
    , m_btnInfoAssigned(new QToolButton(m_view))
    , m_popover(nullptr)
{
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(12, 10, 12, 10);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(manageColumnsText("PLAvailableColumnsLabel"), m_view), 0, 0);
    grid->addWidget(new QLabel(manageColumnsText("PLAssignedColumnsLabel"), m_view), 0, 2);
    m_searchField->setPlaceholderText(manageColumnsText("PLSearchColumnsPlaceholder"));
    m_searchField->setClearButtonEnabled(true);
    grid->addWidget(m_searchField, 1, 0);
    grid->addWidget(m_availableList, 2, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    m_btnAssign->setToolTip(manageColumnsText("PLAssignColumnsTooltip"));
    m_btnRemove->setToolTip(manageColumnsText("PLRemoveColumnButtonTooltip"));
    middle->addWidget(m_btnAssign);
    middle->addWidget(m_btnRemove);
    middle->addStretch(1);
    grid->addLayout(middle, 2, 1);
    grid->addWidget(m_assignedList, 1, 2, 2, 1);
    auto* infoRow = new QHBoxLayout;
    m_btnInfoAvailable->setIcon(m_view->style()->standardIcon(QStyle::SP_FileDialogInfoView));
    m_btnInfoAvailable->setToolTip(manageColumnsText("PLShowColumnInfoTooltip"));
    infoRow->addWidget(m_btnInfoAvailable);
    infoRow->addStretch(1);
    grid->addLayout(infoRow, 3, 0);
    auto* infoRow2 = new QHBoxLayout;
    m_btnInfoAssigned->setIcon(m_view->style()->standardIcon(QStyle::SP_FileDialogInfoView));
    m_btnInfoAssigned->setToolTip(manageColumnsText("PLShowColumnInfoTooltip"));
    infoRow2->addWidget(m_btnInfoAssigned);
    infoRow2->addStretch(1);
    grid->addLayout(infoRow2, 3, 2);
    layout->addLayout(grid, 1);
    auto* buttons = new QHBoxLayout;
    m_btnReset->setToolTip(manageColumnsText("PLResetColumnsButtonTooltip"));
    buttons->addWidget(m_btnReset);
    buttons->addWidget(m_btnLookupTable);
    buttons->addStretch(1);
    buttons->addWidget(m_btnDone);
    layout->addLayout(buttons);
    // The models have to be set before the connections below. setModel gives a view a new
    // selection model, and a connection made to the earlier one would no longer hear of
    // selections.
    m_availableList->setModel(m_availableModel);
    m_assignedList->setModel(m_assignedModel);
    m_availableList->setMinimumSize(220, 260);
    m_assignedList->setMinimumSize(220, 260);
    m_assignedList->acceptsColumnDrops = true;
    m_view->resize(m_view->sizeHint());

    QObject::connect(m_btnAssign, &QPushButton::clicked, m_view, [this] { onBtnAssignColumnClicked(); });
    QObject::connect(m_btnRemove, &QPushButton::clicked, m_view, [this] { onBtnRemoveColumnClicked(); });
    QObject::connect(m_btnReset, &QPushButton::clicked, m_view, [this] { onBtnResetColumnsClicked(); });
    QObject::connect(m_btnDone, &QPushButton::clicked, m_view, [this] { onBtnDoneClicked(); });
    QObject::connect(m_btnLookupTable, &QPushButton::clicked, m_view, [this] { onBtnLookupTableClicked(); });
    QObject::connect(
        m_btnInfoAvailable, &QToolButton::clicked, m_view, [this] { showColumnPropsForList(m_availableList); });
    QObject::connect(
        m_btnInfoAssigned, &QToolButton::clicked, m_view, [this] { showColumnPropsForList(m_assignedList); });
    // Clearing the field by code also emits textChanged. The flag keeps that from filtering while
    // initControls or the reset loads the lists itself.
    QObject::connect(m_searchField, &QLineEdit::textChanged, m_view, [this] {
        if (!m_inInit)
            filterAvailableColumns();
    });
    m_availableList->onEnter = [this] { onBtnAssignColumnClicked(); };
    m_assignedList->onDelete = [this] { onBtnRemoveColumnClicked(); };
    for (PLColumnsListView* list : { m_availableList, m_assignedList }) {
        const bool assigned = list == m_assignedList;
        QObject::connect(list, &QListView::doubleClicked, m_view, [this, list] { showColumnPropsForList(list); });
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, m_view, [this, list] {
            if (selectedRows(list).isEmpty())
                return;
            // The properties popover follows the selection.
            if (PLColumnPropsController::sharedController()->popoverVisible())
                showColumnPropsForList(list);
            updateButtons();
        });
        // Notes the columns themselves, not their rows, so that a refill of the lists during the
        // drag cannot make the drop move the wrong ones.
        list->onDragStarted = [this, assigned](const QList<int>& rows) {
            m_dragColumns.clear();
            m_dragFromAssigned = assigned;
            const PLManagedColumns& source = assigned ? m_assigned : m_available;
            for (int row : rows) {
                if (row >= 0 && row < source.size())
                    m_dragColumns << source[row];
            }
        };
        list->onDragEnded = [this] { m_dragColumns.clear(); };
        // Only an assigned column can be dragged out; a drag from the available list that ends
        // nowhere changes nothing.
        if (assigned)
            list->onDraggedOut = [this] { removeDraggedColumns(m_dragColumns); };
    }
    // The source tells a reorder within the assigned list from a column brought over from the
    // other one. Returning true accepts the drop.
    m_assignedList->onDrop = [this](int row, QObject* source) {
        dropColumnsAtRow(m_dragColumns, source == m_assignedList, row);
        return true;
    };

    m_popover = new PLNonVibrantPopover(m_view);
    m_popover->setBehavior(PLPopover::Transient);
    m_popover->setCanBecomeKey(true);
    m_popover->setDelegate(this);
}

void PLManageColumnsPopoverController::showRelativeToRect(
    const QRectF& rect, QWidget* view, PLGridViewDisplayConfig* config)
{
    if (!config)
        return;
    // The config must be stored first, as initControls and observe both read it. The lists are
    // filled before the popover appears, and observing starts last.
    m_config = config;
    m_anchor = view;
    m_lblTitle->setText(manageColumnsText("PLManageColumnsSheetTitle")
        + QStringLiteral("%1 - %2").arg(
            config->localizedName().toUpper(), config->localizedNameForCurrentTableView().toUpper()));
    initControls();
    // Below the header (the popover's edges count y upwards).
    m_popover->showRelativeToRect(rect, view, 1);
    observe();
}

// Takes the properties popover down first, then ends the observation before the popover closes, so
// no notification refills lists that are going away.
void PLManageColumnsPopoverController::close()
{
    // The properties of a listed column go with the list.
    PLColumnPropsController::sharedController()->hidePopover();
    stopObserving();
    if (m_popover->isShown())
        m_popover->close();
    // From here on writeColumns, the reset and the properties do nothing until the next show.
    m_config = nullptr;
}

bool PLManageColumnsPopoverController::popoverVisible() const
{
    return m_popover && m_popover->isShown();
}

// Covers a popover that closes without a call of close(). The config is kept here, unlike there,
// and when both run the repeated steps have no further effect.
void PLManageColumnsPopoverController::popoverDidClose(PLPopover*)
{
    PLColumnPropsController::sharedController()->hidePopover();
    stopObserving();
}

// Without a config or a catalogue this is an empty list, so callers can sort and filter it without
// a check.
PLManagedColumns PLManageColumnsPopoverController::catalogueColumns() const
{
    PLGridColumn* catalogue = m_config ? m_config->gridColumns() : nullptr;
    return catalogue ? catalogue->sortedColumns() : PLManagedColumns();
}

void PLManageColumnsPopoverController::initControls()
{
    // Set while the search field is cleared, since its signal would otherwise filter with the
    // columns of the previous table.
    m_inInit = true;
    m_searchField->clear();
    m_available = catalogueColumns();
    sortByLocalizedTitle(m_available);
    m_assigned = m_config ? m_config->columnsForTableWithName(m_config->currentTableName()) : PLManagedColumns();
    // Takes the assigned columns out of the available ones, so m_assigned must be loaded by now.
    updateAvailableColumns();
    reloadLists();
    updateButtons();
    m_inInit = false;
}

void PLManageColumnsPopoverController::updateAvailableColumns()
{
    // Columns match as objects, not by title or identifier, so both arrays have to hold the same
    // column objects.
    m_available.erase(std::remove_if(m_available.begin(), m_available.end(),
                          [this](const auto& column) { return m_assigned.contains(column); }),
        m_available.end());
}

void PLManageColumnsPopoverController::filterAvailableColumns()
{
    const QString text = m_searchField->text();
    // Each change of the text starts from the whole catalogue and not from the columns still
    // shown; otherwise deleting a letter could not bring any back. The assigned ones are taken out
    // again afterwards.
    m_available.clear();
    for (const auto& column : catalogueColumns()) {
        // The caption or the localized name, ignoring case.
        if (text.isEmpty() || column->caption().contains(text, Qt::CaseInsensitive)
            || column->localizedName().contains(text, Qt::CaseInsensitive))
            m_available << column;
    }
    sortByLocalizedTitle(m_available);
    updateAvailableColumns();
    reloadLists();
}

void PLManageColumnsPopoverController::reloadLists()
{
    const QImage standard = PLMiniToolbarView::templateImage(QStringLiteral("LibraryColumnsStandardIconTemplate"));
    const QImage custom = PLMiniToolbarView::templateImage(QStringLiteral("LibraryColumnsCustomIconTemplate"));
    const auto fill = [&](QStandardItemModel* model, const PLManagedColumns& columns) {
        // Clearing the model drops the list's selection too. A caller that wants to keep one has
        // to read the rows before and select them afterwards.
        model->clear();
        for (const auto& column : columns) {
            auto* item = new QStandardItem(column->localizedTitle());
            // startDrag reads the identifier back from this role.
            item->setData(column->identifier(), Qt::UserRole);
            item->setIcon(QIcon(QPixmap::fromImage(column->isCustomColumn() ? custom : standard)));
            item->setEditable(false);
            model->appendRow(item);
        }
    };
    fill(m_availableModel, m_available);
    fill(m_assignedModel, m_assigned);
}

// Assigning and removing work on any number of rows, the info buttons on exactly one of their
// list. The lookup table needs a single selected outline code column.
void PLManageColumnsPopoverController::updateButtons()
{
    const qsizetype available = selectedRows(m_availableList).size();
    const qsizetype assigned = selectedRows(m_assignedList).size();
    m_btnAssign->setEnabled(available > 0);
    m_btnInfoAvailable->setEnabled(available == 1);
    m_btnRemove->setEnabled(assigned > 0);
    m_btnInfoAssigned->setEnabled(assigned == 1);
    const std::shared_ptr<PLColumnDescription> single = singleSelectedColumn();
    m_btnLookupTable->setEnabled(single && single->isOutlineCodeColumn());
}

// The assigned list is asked first and wins when both lists have one row selected. A list with two
// or more selected rows is passed over, so one row in the other list still counts.
std::shared_ptr<PLColumnDescription> PLManageColumnsPopoverController::singleSelectedColumn() const
{
    for (PLColumnsListView* list : { m_assignedList, m_availableList }) {
        const QList<int> rows = selectedRows(list);
        const PLManagedColumns& columns = list == m_availableList ? m_available : m_assigned;
        if (rows.size() == 1 && rows.first() < columns.size())
            return columns.at(rows.first());
    }
    return nullptr;
}

void PLManageColumnsPopoverController::onBtnLookupTableClicked()
{
    // Column, project and window are fetched before close(), which sets m_config to null. The
    // sheet then opens on the window of the view the popover was shown for.
    const std::shared_ptr<PLColumnDescription> column = singleSelectedColumn();
    PLDocumentInterface* document = m_config ? m_config->document() : nullptr;
    PLProject* project = document ? document->project() : nullptr;
    QWidget* window = m_anchor ? m_anchor->window() : nullptr;
    if (!column || !column->isOutlineCodeColumn() || !project || !window)
        return;
    close();
    PLLookupTableSheet::runSheetForColumn(project, column, window);
}

QList<int> PLManageColumnsPopoverController::selectedRows(PLColumnsListView* list) const
{
    QList<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
        rows << index.row();
    // Callers take the first entry for the topmost row, which holds only for a sorted list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the selection in one step. Rows the model does not have are skipped, and an empty list
// of rows clears the selection.
void PLManageColumnsPopoverController::selectRows(PLColumnsListView* list, const QList<int>& rows)
{
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.isValid())
            selection.select(index, index);
    }
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Hands over the complete assigned list, so its order is written along with its members.
void PLManageColumnsPopoverController::writeColumns()
{
    if (m_config)
        m_config->setColumns(m_assigned, m_config->currentTableName());
}

void PLManageColumnsPopoverController::onBtnAssignColumnClicked()
{
    // The columns are collected before any is removed, as a removal shifts the rows behind it:
    // with rows 1 and 2 chosen, taking out row 1 would leave the other column at row 1.
    PLManagedColumns chosen;
    for (int row : selectedRows(m_availableList)) {
        if (row < m_available.size())
            chosen << m_available[row];
    }
    for (const auto& column : chosen)
        m_available.removeOne(column);
    // New columns go to the end, in the order the available list shows them.
    m_assigned << chosen;
    writeColumns();
    m_availableList->clearSelection();
    m_assignedList->clearSelection();
    updateButtons();
}

void PLManageColumnsPopoverController::onBtnRemoveColumnClicked()
{
    const QList<int> rows = selectedRows(m_assignedList);
    if (rows.isEmpty())
        return;
    PLManagedColumns chosen;
    for (int row : rows) {
        if (row < m_assigned.size())
            chosen << m_assigned[row];
    }
    // Removed columns return to the available ones, which are sorted again because the append puts
    // them last.
    m_available << chosen;
    sortByLocalizedTitle(m_available);
    for (const auto& column : chosen)
        m_assigned.removeOne(column);
    writeColumns();
    // The refill drops the selection, so it has to come before selectRows. After rows 3 and 4 are
    // removed, max(0, 3 - 1) selects row 2.
    reloadLists();
    // The row above the removed ones; row 0 when the block started at the top.
    if (!m_assigned.isEmpty())
        selectRows(m_assignedList, { std::max(0, rows.first() - 1) });
    updateButtons();
}

void PLManageColumnsPopoverController::onBtnResetColumnsClicked()
{
    if (!m_config)
        return;
    // The field is emptied without filtering, because the arrays are built afresh right below.
    m_inInit = true;
    m_searchField->clear();
    m_inInit = false;
    // Starts from the whole catalogue, so columns hidden by a search or assigned until now are
    // available again unless they belong to the standard ones.
    m_available = catalogueColumns();
    sortByLocalizedTitle(m_available);
    m_assigned.clear();
    for (const QString& name : m_config->standardColumnNamesForTableWithName(m_config->currentTableName())) {
        // A name the catalogue does not hold is left out.
        if (auto column = m_config->columnDescriptionForColumnWithName(name))
            m_assigned << column;
    }
    // Runs after the loop, when m_assigned is complete; any earlier, standard columns would stay
    // in the available list as well.
    updateAvailableColumns();
    writeColumns();
    m_availableList->clearSelection();
    m_assignedList->clearSelection();
}

void PLManageColumnsPopoverController::onBtnDoneClicked()
{
    close();
}

void PLManageColumnsPopoverController::showColumnPropsForList(PLColumnsListView* list)
{
    const QList<int> rows = selectedRows(list);
    const PLManagedColumns& columns = list == m_availableList ? m_available : m_assigned;
    // Of several selected rows the first one counts. The row is checked against the array because
    // the list and its columns are separate.
    if (rows.isEmpty() || rows.first() >= columns.size() || !m_config)
        return;
    // visualRect answers in the viewport's coordinates, so the viewport and not the list is passed
    // as the view.
    const QRect rowRect = list->visualRect(list->model()->index(rows.first(), 0));
    PLColumnPropsController::sharedController()->showAsPopoverForLibrary(
        list->viewport(), QRectF(rowRect), columns[rows.first()], m_config->document());
}

// Inserts the dragged columns before the given row; within the assigned list they are taken out
// first and the target is corrected. With A B C D E, dragging B and D to row 4 finds two moved
// columns before it, so the target becomes 4 - 2 = 2. A C E remain, and the insert gives A C B D
// E.
void PLManageColumnsPopoverController::dropColumnsAtRow(const PLManagedColumns& dragged, bool fromAssigned, int row)
{
    if (dragged.isEmpty())
        return;
    int target = std::clamp(row, 0, int(m_assigned.size()));
    if (fromAssigned) {
        // The rows before the drop point that move leave the target that many rows earlier.
        QList<int> indexes;
        for (const auto& column : dragged)
            indexes << int(m_assigned.indexOf(column));
        // A column that is no longer assigned has index -1 and neither shifts the target nor gets
        // removed.
        target -= int(
            std::count_if(indexes.begin(), indexes.end(), [row](int index) { return index >= 0 && index < row; }));
        // Removed from the highest index down, so the lower ones stay valid.
        std::sort(indexes.begin(), indexes.end(), std::greater<>());
        for (int index : indexes) {
            if (index >= 0)
                m_assigned.removeAt(index);
        }
        m_assignedList->clearSelection();
    }
    // Limited again because the removals have shortened the array.
    target = std::clamp(target, 0, int(m_assigned.size()));
    // Counting the position up keeps the dragged columns together and in their order.
    for (qsizetype i = 0; i < dragged.size(); ++i)
        m_assigned.insert(target + i, dragged[i]);
    m_dragColumns.clear();
    writeColumns();
    if (fromAssigned) {
        QList<int> moved;
        for (qsizetype i = 0; i < dragged.size(); ++i)
            moved << target + int(i);
        selectRows(m_assignedList, moved);
    } else {
        m_availableList->clearSelection();
    }
}

void PLManageColumnsPopoverController::removeDraggedColumns(const PLManagedColumns& dragged)
{
    if (dragged.isEmpty())
        return;
    m_available << dragged;
    sortByLocalizedTitle(m_available);
    // removeOne finds each column by itself, so changed row numbers do not matter.
    for (const auto& column : dragged)
        m_assigned.removeOne(column);
    // The caller passes m_dragColumns itself as the argument, so it may be emptied only after its
    // last use above.
    m_dragColumns.clear();
    writeColumns();
    m_assignedList->clearSelection();
}

void PLManageColumnsPopoverController::observe()
{
    // The controller is shared and can be shown again for another document; the old observers go
    // first, so none is left on the earlier one.
    stopObserving();
    PLDocumentInterface* document = m_config ? m_config->document() : nullptr;
    if (!document)
        return;
    auto& center = PLNotificationCenter::defaultCenter();
    // The columns themselves changed, such as their titles, and not which ones are assigned: both
    // arrays stay and only the lists are filled anew.
    m_columnsObserver = center.observe(PLColumnsDidChange, document, [this](const PLNotification&) {
        reloadLists();
        updateButtons();
    });
    m_numberObserver = center.observe(PLNumberOfColumnsDidChange, document, [this](const PLNotification&) {
        // close() leaves no config, and without one there is no table to read from.
        if (!m_config)
            return;
        // The table's columns changed, here, by an undo or elsewhere.
        const QList<int> assignedSelection = selectedRows(m_assignedList);
        // The selection was read before the refill drops it and is restored by row number. It
        // therefore marks the same positions, which may hold other columns now, and positions past
        // the end are skipped.
        m_assigned = m_config->columnsForTableWithName(m_config->currentTableName());
        updateAvailableColumns();
        reloadLists();
        selectRows(m_assignedList, assignedSelection);
        updateButtons();
    });
}

// Can be called at any time, also twice for one closing: a second call only puts empty tokens over
// empty ones.
void PLManageColumnsPopoverController::stopObserving()
{
    m_columnsObserver = PLObserverToken();
    m_numberObserver = PLObserverToken();
}
