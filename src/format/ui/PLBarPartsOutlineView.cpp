/*
 * Sets up a fixed, single-selection tree that never scrolls by wheel itself. The constructor puts
 * the view as an event filter on its own viewport, so eventFilter sees wheel events before the
 * tree handles them and passes a copy to the area found by wheelTarget.
 */
#include "format/ui/PLBarPartsOutlineView.h"

#include <QApplication>
#include <QHeaderView>
#include <QWheelEvent>

PLBarPartsOutlineView::PLBarPartsOutlineView(QWidget* parent)
    : QTreeView(parent)
{
    header()->hide();
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setIndentation(14);
    viewport()->installEventFilter(this);
}

// The search starts at the parent because this view is itself a QAbstractScrollArea and would
// otherwise find itself.
QAbstractScrollArea* PLBarPartsOutlineView::wheelTarget() const
{
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up))
            return area;
    }
    return nullptr;
}

bool PLBarPartsOutlineView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport() && event->type() == QEvent::Wheel) {
        // The list is short and fully shown: the wheel belongs to the page.
        if (QAbstractScrollArea* area = wheelTarget()) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            // The local position has to be recomputed for the receiving viewport, while the global
            // position stays the same.
            const QPointF position = area->viewport()->mapFromGlobal(wheel->globalPosition());
            QWheelEvent forwarded(position, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
            QApplication::sendEvent(area->viewport(), &forwarded);
        }
        // The original event is consumed even when no outer area exists, so the tree does not
        // scroll in that case either.
        return true;
    }
    return QTreeView::eventFilter(watched, event);
}

void PLBarPartsOutlineView::drawBranches(QPainter*, const QRect&, const QModelIndex&) const
{
    // No disclosure triangles: the tree is always open.
}
