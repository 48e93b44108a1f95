/*
 * Gives a tree view the mouse, keyboard and context menu behaviour of a library list. Keys become
 * named commands for a delegate, and what it does not take falls through to Qt's own handling. A
 * left press may only focus the list, select a row the delegate allows, or be remembered as the
 * possible start of a drag that the move handler completes. A context menu marks its row with a
 * ring, which lasts until the chosen action has run.
 */
#include "shell/ui/PLLibraryTableView.h"

#include "platform/PLKeys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace {

bool isLibraryDeleteKey(char16_t c)
{
    return c == PLKeys::Delete || c == PLKeys::Backspace || c == PLKeys::ForwardDelete || c == PLKeys::DeleteCharacter;
}

bool isLibraryReturnKey(char16_t c)
{
    return c == PLKeys::Return || c == PLKeys::Enter || c == PLKeys::LineFeed;
}

} // namespace

// PLLibraryRowView

QRectF PLLibraryRowView::ringRectForBounds(const QRectF& bounds)
{
    // The inset rectangle is widened to whole coordinates: bounds of 200 x 24 at the origin give
    // edges 11.5, 1.5, 188.5 and 22.5, so the ring is 178 x 22 at (11, 1). Bounds no wider than 23
    // or no higher than 3 give an empty ring.
    const QRectF inset = bounds.adjusted(11.5, 1.5, -11.5, -1.5);
    if (inset.width() <= 0 || inset.height() <= 0)
        return {};
    const double left = std::floor(inset.left());
    const double top = std::floor(inset.top());
    return { left, top, std::ceil(inset.right()) - left, std::ceil(inset.bottom()) - top };
}

void PLLibraryRowView::drawRing(QPainter& painter, const QRectF& bounds, const QColor& color)
{
    const QRectF ring = ringRectForBounds(bounds);
    if (ring.isEmpty())
        return;
    // The painter is the one the view draws its rows with, so its state must be handed back
    // unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 1.5));
    painter.drawRoundedRect(ring, 5, 5);
    painter.restore();
}

// PLLibraryTableView

PLLibraryTableView::PLLibraryTableView(QWidget* parent)
    : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setFrameShape(QFrame::NoFrame);
}

QModelIndex PLLibraryTableView::rowOf(const QModelIndex& index)
{
    // Reduces a cell to column 0, so that indexes of the same row compare equal whichever column
    // was hit.
    return index.isValid() ? index.siblingAtColumn(0) : QModelIndex();
}

bool PLLibraryTableView::isFirstResponder() const
{
    // The window's focused view, whether or not the window itself is active.
    const QWidget* window = this->window();
    return window && window->focusWidget() == this;
}

bool PLLibraryTableView::sendCommand(const QString& command)
{
    // False tells the caller that nobody took the command, and the key then goes to the view's own
    // handling.
    if (!m_commandDelegate || !m_commandDelegate->respondsToCommand(command))
        return false;
    m_commandDelegate->performCommand(command, this);
    return true;
}

void PLLibraryTableView::cancelOperation(QKeyEvent* event)
{
    if (m_plDelegate && m_plDelegate->respondsToCancelOperation())
        m_plDelegate->cancelOperation(this);
    // Escape reaches the view's own handling even when the delegate was told of it.
    QTreeView::keyPressEvent(event);
}

void PLLibraryTableView::keyPressEvent(QKeyEvent* event)
{
    const QString characters = PLKeys::charactersForKey(event->key(), event->text());
    const char16_t c = characters.isEmpty() ? 0 : characters.at(0).unicode();
    const bool hasSelection = selectionModel() && selectionModel()->hasSelection();
    if (c == PLKeys::Escape) {
        cancelOperation(event);
        return;
    }
    if (isLibraryDeleteKey(c)) {
        if (hasSelection && sendCommand(deleteCommand))
            return;
    } else if (isLibraryReturnKey(c)) {
        // Shift inserts before only when there is a selection to insert before; with none, Return
        // inserts after, with or without Shift. If the delegate lacks the "before" command, the
        // "after" one is not tried instead.
        if (hasSelection && event->modifiers().testFlag(Qt::ShiftModifier)) {
            if (sendCommand(insertBeforeCommand))
                return;
        } else if (sendCommand(insertAfterCommand)) {
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void PLLibraryTableView::mousePressEvent(QMouseEvent* event)
{
    // The application hands the focus over before the press arrives here: a focus that came with this very
    // press means the list was not focused before it.
    const bool focusedByThisPress = m_focusedByClick;
    // The flag counts for one press only, or the next click would be taken for a focusing click
    // too.
    m_focusedByClick = false;
    m_pressedRow = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton) {
        const QModelIndex row = rowOf(indexAt(event->position().toPoint()));
        // The press the list takes itself may still begin a drag of its row.
        if (dragEnabled() && row.isValid()) {
            // Kept as a persistent index, because the model may change between the press and the
            // move.
            m_pressedRow = row;
            m_pressPoint = event->position().toPoint();
        }
        // The first click into an unfocused list only focuses it.
        if (focusPolicy() != Qt::NoFocus && (focusedByThisPress || !isFirstResponder())) {
            setFocus(Qt::MouseFocusReason);
            event->accept();
            return;
        }
        // Only a plain click on an unselected row is decided here. Clicks with modifiers and
        // clicks on a selected row go to the view, which handles extending the selection and
        // dragging it.
        if (event->modifiers() == Qt::NoModifier && row.isValid() && selectionModel()
            && !selectionModel()->isRowSelected(row.row(), row.parent())) {
            // A row the delegate refuses is not selected by any click.
            if (!m_commandDelegate || m_commandDelegate->shouldSelectRow(this, row))
                selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            event->accept();
            return;
        }
    }
    // The view's own press handles its drags and selections.
    m_pressedRow = QPersistentModelIndex();
    QTreeView::mousePressEvent(event);
}

void PLLibraryTableView::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both axes: from (10, 10) to (16, 15) it is 11, which begins a
    // drag when the start distance is 10.
    const bool dragging = m_pressedRow.isValid() && event->buttons().testFlag(Qt::LeftButton)
        && (event->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance();
    if (!dragging) {
        // Until then the press that the list took moves nothing, and selects nothing by sweeping.
        if (m_pressedRow.isValid() && event->buttons().testFlag(Qt::LeftButton))
            event->accept();
        else
            QTreeView::mouseMoveEvent(event);
        return;
    }
    const QModelIndex row = m_pressedRow;
    // Cleared before the drag starts, so one press begins at most one drag.
    m_pressedRow = QPersistentModelIndex();
    // What is dragged is the selection: the pressed row joins it when the delegate lets it be selected.
    if (selectionModel() && !selectionModel()->isRowSelected(row.row(), row.parent())) {
        if (m_commandDelegate && !m_commandDelegate->shouldSelectRow(this, row))
            return;
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // startDrag takes the selected rows, which is why the pressed row had to be selected first.
    startDrag(model() ? model()->supportedDragActions() : Qt::CopyAction);
    event->accept();
}

void PLLibraryTableView::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressedRow = QPersistentModelIndex();
    QTreeView::mouseReleaseEvent(event);
}

void PLLibraryTableView::focusInEvent(QFocusEvent* event)
{
    // Remembers why the focus came, for the press that follows; focus gained by keyboard or by
    // code leaves the flag false.
    m_focusedByClick = event->reason() == Qt::MouseFocusReason;
    QTreeView::focusInEvent(event);
}

void PLLibraryTableView::focusOutEvent(QFocusEvent* event)
{
    m_focusedByClick = false;
    QTreeView::focusOutEvent(event);
}

bool PLLibraryTableView::popUpContextMenu(const QPoint& position)
{
    // False lets the caller use the default handling. True means the delegate was asked, even if
    // it gave no menu.
    if (!m_plDelegate || !m_plDelegate->respondsToMenuForEvent())
        return false;
    // The old mark goes first, so no ring stays behind when the delegate gives no menu.
    m_markedRow = QPersistentModelIndex();
    QMenu* menu = m_plDelegate->menuForEvent(this, position);
    if (!menu) {
        viewport()->update();
        return true;
    }
    // A position below the last row gives an invalid index, and then no row is marked.
    m_markedRow = rowOf(indexAt(position));
    viewport()->update();
    // The delegate may return the same menu each time, and its earlier connection would otherwise
    // run as well.
    disconnect(m_menuClosed);
    m_menuClosed = connect(menu, &QMenu::aboutToHide, this, [this] {
        // After this m_menuClosed tests false, and it tests true again only when another menu has
        // been opened. The timer relies on that.
        disconnect(m_menuClosed);
        // The chosen item's action runs just after the menu hid and still reads the marked row; a menu opened
        // again in between keeps its own mark.
        const QPersistentModelIndex closedRow = m_markedRow;
        // With this view as the context, the call is dropped if the view is destroyed first.
        QTimer::singleShot(0, this, [this, closedRow] {
            if (m_menuClosed || m_markedRow != closedRow)
                return;
            m_markedRow = QPersistentModelIndex();
            viewport()->update();
        });
    });
    // The popup call returns while the menu is still open, so the mark is set before it and
    // removed by the handler above.
    menu->popup(viewport()->mapToGlobal(position));
    return true;
}

void PLLibraryTableView::contextMenuEvent(QContextMenuEvent* event)
{
    if (popUpContextMenu(event->pos())) {
        event->accept();
        return;
    }
    QTreeView::contextMenuEvent(event);
}

void PLLibraryTableView::drawRow(QPainter* painter, const QStyleOptionViewItem& options, const QModelIndex& index) const
{
    // The row is painted first so that the ring lies on top of it.
    QTreeView::drawRow(painter, options, index);
    const QModelIndex row = rowOf(index);
    // The selected row shows its highlight instead of the ring.
    if (m_markedRow.isValid() && row == QModelIndex(m_markedRow) && selectionModel()
        && !selectionModel()->isRowSelected(row.row(), row.parent())) {
        QRectF bounds = options.rect;
        // The ring spans the visible width, whatever width the columns take.
        bounds.setLeft(0);
        bounds.setRight(viewport()->width());
        PLLibraryRowView::drawRing(*painter, bounds, palette().color(QPalette::Highlight));
    }
}

// PLLibraryOutlineView

PLLibraryOutlineView::PLLibraryOutlineView(QWidget* parent)
    : PLLibraryTableView(parent)
{
    // Turns back on the branch marks and the expanding that the base constructor switched off; all
    // other behaviour is inherited.
    setRootIsDecorated(true);
    setItemsExpandable(true);
}
