/*
 * Lays out the project's issues as a tree that never scrolls: it reports the height that shows all
 * its rows and leaves scrolling to the page around it. The height comes from counting rows in the
 * model and multiplying by one fixed row height, the same one the delegate answers as its size
 * hint. Wheel events are passed on to the nearest scroll area above the view.
 */
#include "inspectors/ui/PLMessagesOutlineView.h"

#include "inspectors/ui/PLMessagesItemModel.h"
#include "inspectors/ui/PLMessagesTableCellView.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHeaderView>
#include <QWheelEvent>

PLMessagesOutlineView::PLMessagesOutlineView(QWidget* parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(true);
    // The tree measures one row and uses its height for the others, which holds only as long as
    // the delegate's size hint does not depend on the row.
    setUniformRowHeights(true);
    setIndentation(12);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // setItemDelegate takes no ownership, so the view is the delegate's parent and deletes it.
    setItemDelegate(new PLMessagesTableCellView(this));
    setFrameShape(QFrame::NoFrame);
}

// Null when no model is set or when it is of another class; visibleRowCount then counts 0 rows.
PLMessagesItemModel* PLMessagesOutlineView::messagesModel() const
{
    return dynamic_cast<PLMessagesItemModel*>(model());
}

int PLMessagesOutlineView::uniformRowHeight() const
{
    return PLMessagesTableCellView::viewHeight(font());
}

// With both groups open, 3 errors and no warnings make 2 + 3 + 1 = 6 rows, as an empty group still
// has its one line. With the errors closed the count is 3.
qsizetype PLMessagesOutlineView::visibleRowCount() const
{
    const PLMessagesItemModel* messages = messagesModel();
    if (!messages)
        return 0;
    qsizetype rows = 0;
    for (int group = 0; group < messages->rowCount(); ++group) {
        const QModelIndex index = messages->index(group, 0);
        ++rows;
        if (isExpanded(index))
            rows += messages->rowCount(index);
    }
    return rows;
}

int PLMessagesOutlineView::fittingHeight() const
{
    const int frame = 2 * frameWidth();
    // The product is capped while it is still a qsizetype: 500,000 rows of 40 pixels make
    // 20,000,000, above the 16,777,215 Qt allows for a widget.
    return int(std::min<qsizetype>(visibleRowCount() * uniformRowHeight() + frame, QWIDGETSIZE_MAX));
}

void PLMessagesOutlineView::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls the inspector page that holds the list.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(ancestor)) {
            QWheelEvent forwarded(area->viewport()->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                event->inverted());
            QCoreApplication::sendEvent(area->viewport(), &forwarded);
            event->accept();
            return;
        }
    }
    // With no scroll area above, the event is left to Qt's normal passing on to the parent.
    event->ignore();
}
