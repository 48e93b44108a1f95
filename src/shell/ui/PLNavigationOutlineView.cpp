/*
 * Handles the sidebar's mouse input itself and draws its rows. A press on a disclosure button goes
 * to QTreeView together with its release; any other left press on a row asks the controller what
 * to select and applies the answer to the selection model. Expanding, collapsing and resizing are
 * reported through `frameDidChange`, after which `contentHeight()` gives the new height.
 */
#include "shell/ui/PLNavigationOutlineView.h"

#include "shell/ui/PLNavigationTreeModel.h"

#include <QMouseEvent>
#include <QPainter>

PLNavigationOutlineView::PLNavigationOutlineView(QWidget* parent)
    : PLLibraryOutlineView(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new PLNavigationItemDelegate(this));
    setIconSize(QSize(16, 16));
    // The callback is tested when a signal arrives and not here, because it is still empty during
    // construction.
    const auto changed = [this] {
        if (frameDidChange)
            frameDidChange();
    };
    connect(this, &QTreeView::expanded, this, changed);
    connect(this, &QTreeView::collapsed, this, changed);
}

// The same object serves selection through `m_controller` and the menu and Escape through the base
// class, so both pointers must change together. The view does not own it.
void PLNavigationOutlineView::setController(PLNavigationOutlineController* controller)
{
    m_controller = controller;
    setPlDelegate(controller);
}

// Counts two levels, the sections and the rows of expanded ones. Three sections with one expanded
// to four rows give 7 rows, or 140 points.
int PLNavigationOutlineView::contentHeight() const
{
    if (!model())
        return 0;
    int rows = 0;
    for (int section = 0; section < model()->rowCount(); ++section) {
        const QModelIndex index = model()->index(section, 0);
        ++rows;
        if (isExpanded(index))
            rows += model()->rowCount(index);
    }
    return rows * rowHeight;
}

bool PLNavigationOutlineView::isOnDisclosureButton(const QModelIndex& index, const QPoint& position) const
{
    // The disclosure button sits in the indentation left of the row's item.
    return index.isValid() && model()->hasChildren(index) && position.x() < visualRect(index).left();
}

void PLNavigationOutlineView::mousePressEvent(QMouseEvent* event)
{
    // Cleared first, so that an earlier press whose release never arrived leaves no trace.
    m_pressOnDisclosure = false;
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    if (isOnDisclosureButton(index, position)) {
        m_pressOnDisclosure = true;
        // Calls the tree's handler directly, passing over the one of PLLibraryTableView with its
        // focus and drag handling.
        QTreeView::mousePressEvent(event);
        return;
    }
    event->accept();
    if (!index.isValid() || !selectionModel())
        return;
    if (!m_controller) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    bool keepSelection = false;
    const QModelIndex row = m_controller->selectionIndexForProposedSelection(rowOf(index), &keepSelection);
    // Checked before the row, since an invalid row would otherwise clear the selection.
    if (keepSelection)
        return;
    if (row.isValid())
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selectionModel()->clear();
}

void PLNavigationOutlineView::mouseReleaseEvent(QMouseEvent* event)
{
    // The tree gets a release only if it also got the press.
    if (m_pressOnDisclosure)
        QTreeView::mouseReleaseEvent(event);
    m_pressOnDisclosure = false;
    event->accept();
}

void PLNavigationOutlineView::mouseMoveEvent(QMouseEvent* event)
{
    // Rows are neither dragged nor swept over to extend a selection.
    event->accept();
}

void PLNavigationOutlineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a quick pair is treated like any other press.
    mousePressEvent(event);
}

void PLNavigationOutlineView::resizeEvent(QResizeEvent* event)
{
    PLLibraryOutlineView::resizeEvent(event);
    if (frameDidChange)
        frameDidChange();
}

// PLNavigationItemDelegate

void PLNavigationItemDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    using Type = PLNavigationTreeItem::ItemType;
    // A missing type reads as 0, which is StandardViewSection.
    const auto type = Type(index.data(PLNavigationTreeModel::itemTypeRole).toInt());
    if (type == Type::Separator) {
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Mid), 1));
        // The half point centres the one-point line on a row of pixels.
        const double y = option.rect.center().y() + 0.5;
        painter->drawLine(QPointF(option.rect.left() + 4, y), QPointF(option.rect.right() - 4, y));
        painter->restore();
        return;
    }
    QStyleOptionViewItem opt = option;
    if (type == Type::StandardViewSection || type == Type::CustomViewSection) {
        opt.font.setBold(true);
        opt.palette.setColor(QPalette::Text, option.palette.color(QPalette::PlaceholderText));
    }
    QStyledItemDelegate::paint(painter, opt, index);
}

QSize PLNavigationItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(PLNavigationOutlineView::rowHeight);
    return size;
}
