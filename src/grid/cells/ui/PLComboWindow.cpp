/*
 * Shows one shared drop-down list for whichever combo box cell is open and passes the user's
 * choice back to it. Opening attaches the cell to the model, places the window and selects the
 * cell's current row; after that, a selection change in the list goes straight into the cell. A
 * click or a confirming key also validates the choice. Closing runs through `finish`, which
 * detaches the cell before it clears the list. The cell is not owned, so `cellWillBeDestroyed` has
 * to come before it dies.
 */
#include "grid/cells/ui/PLComboWindow.h"

#include "grid/cells/PLComboPopUpLayout.h"
#include "grid/cells/PLGridCellControlView.h"
#include "platform/PLNotificationCenter.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QListView>
#include <QStyle>

#include <cmath>

namespace {

/// The items of the cell the list is open for, one row each.
class PLComboListModel : public QAbstractListModel
{
public:
    explicit PLComboListModel(QObject* parent)
        : QAbstractListModel(parent)
    { }

    void setCell(PLComboBoxGridCell* cell)
    {
        beginResetModel();
        m_cell = cell;
        endResetModel();
    }
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid() || !m_cell)
            return 0;
        return int(std::min<int64_t>(m_cell->numberOfItems(), INT32_MAX));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!m_cell || !index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return m_cell->stringValueAtIndex(index.row());
        case Qt::SizeHintRole: {
            // Rows follow each other at the item height plus the spacing.
            const double height = m_cell->itemHeight() + std::max(0.0, m_cell->intercellSpacing().height());
            // Rounded up to whole pixels: a height of 16.5 plus a spacing of 2 gives 18.5, so 19.
            // A negative spacing counts as 0.
            return QSize(-1, int(std::ceil(height)));
        }
        default:
            return {};
        }
    }

private:
    PLComboBoxGridCell* m_cell = nullptr;
};

// The QPointer turns null when the window is deleted, so `sharedWindow` then makes a new one
// instead of returning a dangling pointer.
QPointer<PLComboWindow>& sharedComboWindow()
{
    static QPointer<PLComboWindow> window;
    return window;
}

} // namespace

PLComboWindow* PLComboWindow::sharedWindow()
{
    QPointer<PLComboWindow>& window = sharedComboWindow();
    if (!window)
        window = new PLComboWindow;
    return window;
}

void PLComboWindow::registerAsDefaultPopUp()
{
    PLComboBoxGridCell::setDefaultPopUpProvider([]() -> PLComboPopUp* { return sharedWindow(); });
}

PLComboWindow::PLComboWindow()
{
    m_tableView = new QListView(this);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Holds because the model's size hint is the same for every row; rows of differing heights
    // would need this off.
    m_tableView->setUniformItemSizes(true);
    auto* model = new PLComboListModel(this);
    m_model = model;
    m_tableView->setModel(model);
    // Must follow `setModel`, which gives the view a new selection model.
    QObject::connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { tableSelectionDidChange(); });
    QObject::connect(m_tableView, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            clickItem(index.row());
    });
}

void PLComboWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The list fills the window, whatever size its rows give it.
    m_tableView->setGeometry(rect());
}

int PLComboWindow::selectedRow() const
{
    const QModelIndexList rows = m_tableView->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void PLComboWindow::popUpForComboBoxCell(PLComboBoxGridCell* cell)
{
    if (!cell)
        return;
    // The list of another cell is closed first, without showing its editor, so that cell still
    // gets its `popUpDidClose`.
    if (m_cell && m_cell != cell)
        finish(false);
    m_cell = cell;
    attachToControl(dynamic_cast<QWidget*>(cell->controlView()));
    static_cast<PLComboListModel*>(m_model)->setCell(cell);
    positionWithComboBoxCell(cell);
    cell->selectCompleted();
    reloadData();
    selectItemAtIndex(cell->indexOfSelectedItem());
    showPopUpWindow();
}

void PLComboWindow::cellWillBeDestroyed(PLComboBoxGridCell* cell)
{
    if (m_cell != cell)
        return;
    // Cleared first so that `finish` skips `showEditor` and `popUpDidClose` on the dying cell.
    m_cell = nullptr;
    finish(false);
}

void PLComboWindow::reloadData()
{
    // A model reset clears the view's selection without emitting `selectionChanged`, so the cell
    // is not told of it and the row is selected again from the cell's index.
    static_cast<PLComboListModel*>(m_model)->reload();
    if (m_cell)
        selectItemAtIndex(m_cell->indexOfSelectedItem());
}

void PLComboWindow::selectItemAtIndex(int64_t index)
{
    if (index < 0 || index == selectedRow() || index >= m_model->rowCount())
        return;
    const QModelIndex item = m_model->index(int(index));
    m_tableView->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    m_tableView->scrollTo(item);
}

void PLComboWindow::deselectAll()
{
    m_tableView->selectionModel()->clearSelection();
}

void PLComboWindow::scrollItemAtIndexToTop(int64_t index)
{
    if (index >= 0 && index < m_model->rowCount())
        m_tableView->scrollTo(m_model->index(int(index)), QAbstractItemView::PositionAtTop);
}

void PLComboWindow::scrollItemAtIndexToVisible(int64_t index)
{
    if (index >= 0 && index < m_model->rowCount())
        m_tableView->scrollTo(m_model->index(int(index)));
}

void PLComboWindow::positionWithComboBoxCell(PLComboBoxGridCell* cell)
{
    PLComboPopUpLayout layout;
    layout.numberOfItems = cell->numberOfItems();
    layout.numberOfVisibleItems = cell->numberOfVisibleItems();
    layout.itemHeight = cell->itemHeight();
    layout.defaultRowHeight = QFontMetricsF(m_tableView->font()).height() + 2;
    layout.spacingHeight = cell->intercellSpacing().height();
    layout.textWidth = cell->textCellRect().width();
    layout.hasVerticalScroller = cell->hasVerticalScroller();
    layout.scrollerWidth = m_tableView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QFontMetricsF metrics(m_tableView->font());
    for (const QVariant& item : cell->objectValues())
        layout.itemTextWidths.append(metrics.horizontalAdvance(PLComboBoxGridCell::descriptionOfItem(item)));
    const QSizeF size = layout.size();
    if (size.width() <= 0 || size.height() <= 0)
        return;
    resize(int(std::ceil(size.width())), int(std::ceil(size.height())));

    const QRectF text = cell->textCellRect();
    PLGridCellControlView* view = cell->controlView();
    // The anchor lies one minimum line height below the top of the text, however tall the cell is:
    // a top of 100 and a line height of 17 give 117.
    const QPointF lineBottom(text.x(), text.y() + double(cell->minimumLineHeight()));
    const QPointF anchor = view ? view->mapDocumentPointToGlobal(lineBottom) : lineBottom;
    placeAt({ anchor.x(), anchor.y(), anchor.y() }, size);
}

void PLComboWindow::moveUpSelection()
{
    const int row = selectedRow();
    if (row < 1 || row > m_model->rowCount())
        return;
    selectItemAtIndex(row - 1);
}

void PLComboWindow::moveDownSelection()
{
    // With nothing highlighted the row is -1, so the step lands on row 0. With 5 rows, row 4 gives
    // 5 and the highlight stays.
    const int row = selectedRow();
    if (row + 1 >= m_model->rowCount())
        return;
    selectItemAtIndex(row + 1);
}

void PLComboWindow::validateSelection()
{
    if (!m_cell)
        return;
    m_cell->validateSelection();
    finish(true);
}

void PLComboWindow::clickItem(int row)
{
    if (!m_cell)
        return;
    // Set here as well, because clicking the row already highlighted causes no selection change.
    m_cell->setSelectedItem(row);
    validateSelection();
}

void PLComboWindow::tableSelectionDidChange()
{
    // Reached when `finish` clears the highlight after detaching the cell: the notification goes
    // out without a sender and no cell is changed.
    if (!m_cell) {
        PLNotificationCenter::defaultCenter().post(PLComboBoxSelectionDidChange);
        return;
    }
    m_cell->setSelectedItem(selectedRow());
    PLGridCellControlView* view = m_cell->controlView();
    PLNotificationCenter::defaultCenter().post(
        PLComboBoxSelectionDidChange, view ? view->notificationSender() : nullptr);
    m_cell->selectionDidChange();
}

void PLComboWindow::finish(bool showEdit)
{
    if (!beginClosing())
        return;
    PLComboBoxGridCell* cell = m_cell;
    // Detached before `deselectAll`, whose selection change would otherwise reach the cell as
    // `setSelectedItem(-1)` and replace the choice. The local copy serves the closing calls.
    m_cell = nullptr;
    deselectAll();
    static_cast<PLComboListModel*>(m_model)->setCell(nullptr);
    if (cell) {
        if (showEdit)
            cell->showEditor();
        cell->popUpDidClose();
    }
    endClosing();
}

// The cell tests document coordinates, so the screen point is converted through its control view;
// without a view the answer is false. `m_cell` must be set, so call this only while the list is
// open for a cell.
bool PLComboWindow::isPressForCell(const QPointF& screenPoint) const
{
    // A click in the cell's own text goes to the editor; the list stays open.
    PLGridCellControlView* view = m_cell->controlView();
    return view && m_cell->isWantedEvent(view->mapGlobalToDocumentPoint(screenPoint));
}

// Keep this set in step with `takeKey`, whose default branch confirms the highlighted row: a key
// added here without a case of its own there would act like Return.
bool PLComboWindow::takesKey(int key) const
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Escape:
    case Qt::Key_Down:
    case Qt::Key_Up:
        return true;
    default:
        return false;
    }
}

void PLComboWindow::takeKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        // Escape skips `validateSelection`, but it does not undo the rows already passed to the
        // cell while moving through the list.
        finish(true);
        break;
    case Qt::Key_Down:
        moveDownSelection();
        break;
    case Qt::Key_Up:
        moveUpSelection();
        break;
    default:
        // Return, Enter and Tab take the highlighted row.
        m_cell->setSelectedItem(selectedRow());
        validateSelection();
        break;
    }
}
