/*
 * Turns keys, clicks and drags on the resource list into unit edits, selection moves and calls of
 * the page's hooks. A typed character and a click into the units both go through editUnitsOfRow,
 * which checks the model's flags and leaves the opened field with the delegate. Drag enter and
 * move ask validateDrop, and the drop itself asks acceptDrop; with the hook unset, the event is
 * ignored.
 */
#include "inspectors/ui/PLResourceListTableView.h"

#include "inspectors/ui/PLResourceListDelegate.h"
#include "inspectors/ui/PLResourceListModel.h"
#include "platform/PLKeys.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace {

bool isDeleteCharacter(char16_t c)
{
    return c == PLKeys::Backspace || c == PLKeys::Delete || c == PLKeys::ForwardDelete || c == PLKeys::DeleteCharacter;
}

bool isReturnCharacter(char16_t c)
{
    return c == PLKeys::Enter || c == PLKeys::LineFeed || c == PLKeys::Return;
}

} // namespace

PLResourceListTableView::PLResourceListTableView(
    PLResourceListModel* model, PLResourceListDelegate* delegate, QWidget* parent)
    : PLLibraryTableView(parent)
    , m_model(model)
    , m_delegate(delegate)
{
    // Rows of the kinds have their own heights.
    setUniformRowHeights(false);
    setModel(model);
    setItemDelegate(delegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    // acceptDrop gets no position, so a line between two rows would promise a place that the drop
    // does not have.
    setDropIndicatorShown(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

int PLResourceListTableView::selectedRow() const
{
    if (!selectionModel())
        return -1;
    QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    // selectedRows promises no order. With rows 7 and 3 selected, the result is 3.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return rows.constFirst().row();
}

bool PLResourceListTableView::editUnitsOfRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid() || !(m_model->flags(index) & Qt::ItemIsEditable))
        return false;
    setHadClick(true);
    // AllEditTriggers forces the editor open whatever triggers the view is set to. The click flag
    // is held just around this call and is cleared whether or not a field opened.
    const bool opened = QAbstractItemView::edit(index, QAbstractItemView::AllEditTriggers, nullptr);
    setHadClick(false);
    if (opened && m_delegate->currentEditor())
        m_delegate->currentEditor()->setFocus(Qt::OtherFocusReason);
    return opened;
}

// The made-up key goes straight to the base class, so the handling of keys in this class is not
// entered.
void PLResourceListTableView::moveUp()
{
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    PLLibraryTableView::keyPressEvent(&up);
}

void PLResourceListTableView::moveDown()
{
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    PLLibraryTableView::keyPressEvent(&down);
}

void PLResourceListTableView::keyPressEvent(QKeyEvent* event)
{
    const QString characters = PLKeys::charactersForKey(event->key(), event->text());
    // A key without a character gives 0, which fails the letter or digit test below and so leaves
    // the key to the base class.
    const char16_t c = characters.isEmpty() ? 0 : characters.at(0).unicode();
    const int row = selectedRow();
    if (isReturnCharacter(c)) {
        PLLibraryTableView::keyPressEvent(event);
        return;
    }
    if (isDeleteCharacter(c)) {
        // Without a selected row, or when the command delegate does not respond to the command,
        // the key falls back to the base class.
        if (row >= 0 && commandDelegate() && commandDelegate()->respondsToCommand(deleteCommand)) {
            commandDelegate()->performCommand(deleteCommand, this);
            return;
        }
        PLLibraryTableView::keyPressEvent(event);
        return;
    }
    // Caps Lock, Shift, Control, Option, Command or Function held: the key is a command, not text.
    const PLKeys::Modifiers modifiers = PLKeys::modifiersFromQt(event->modifiers());
    // The keypad flag counts as a held modifier, so a digit that carries it goes to the base class
    // instead of opening the field.
    const bool modified = modifiers.shift || modifiers.control || modifiers.option || modifiers.command
        || event->modifiers().testFlag(Qt::KeypadModifier);
    // editUnitsOfRow stands last because it has an effect: it must run only once the other tests
    // have passed. If it refuses, the key goes on to the base class.
    if (!modified && row >= 0 && QChar(c).isLetterOrNumber() && editUnitsOfRow(row)) {
        if (QLineEdit* field = m_delegate->currentEditor()) {
            // The key press reached the list before the field existed. It is sent again to the
            // field, so typing 5 on a row opens the field and enters the 5 rather than losing it.
            QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), event->text());
            QApplication::sendEvent(field, &typed);
        }
        return;
    }
    PLLibraryTableView::keyPressEvent(event);
}

void PLResourceListTableView::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    const PLResourceListItem* item = m_model->itemAt(index.row());
    // The row must already be the first selected one, so one click selects a row and a further
    // click into its units edits them. A click below the rows has no item and fails here.
    if (event->button() == Qt::LeftButton && item && item->isEntry() && event->modifiers() == Qt::NoModifier
        && index.row() == selectedRow() && !m_delegate->currentEditor() && isFirstResponder()
        && PLResourceListDelegate::unitsRectForRow(visualRect(index)).contains(position)) {
        // A click into the units of the selected row edits them.
        if (editUnitsOfRow(index.row())) {
            event->accept();
            return;
        }
    }
    PLLibraryTableView::mousePressEvent(event);
}

// The base class is not called: the hook runs the whole drag, and without a hook nothing is
// dragged.
void PLResourceListTableView::startDrag(Qt::DropActions)
{
    QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    if (startDragForRows)
        startDragForRows(rows);
}

void PLResourceListTableView::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends moves and the drop only after the enter event was accepted, so a refusal here ends
    // the matter for this visit of the drag.
    const Qt::DropAction action = validateDrop ? validateDrop(event->mimeData(), event->source()) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void PLResourceListTableView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action = validateDrop ? validateDrop(event->mimeData(), event->source()) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void PLResourceListTableView::dropEvent(QDropEvent* event)
{
    const bool accepted = acceptDrop && acceptDrop(event->mimeData());
    if (!accepted) {
        event->ignore();
        return;
    }
    // Reports a copy to the source of the drag, so that it does not treat its data as moved away.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
