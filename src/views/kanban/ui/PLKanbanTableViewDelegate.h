#pragma once

#include <QList>
#include <Qt>

#include <cstdint>

class PLKanbanTableView;
class QMenu;
class QMimeData;
class QObject;

/// What a column's card table asks of its column: the menu of a right click, the drag of cards out and the
/// drops onto it, and the focus and double clicks. Every operation is optional.
class PLKanbanTableViewDelegate
{
public:
    virtual ~PLKanbanTableViewDelegate() = default;
    /// The menu for a right click on the row (−1: beside the cards); none shows nothing.
    virtual QMenu* tableViewMenuForRow(PLKanbanTableView* /*table*/, int64_t /*row*/) { return nullptr; }
    virtual void tableViewDidBecomeFirstResponder(PLKanbanTableView* /*table*/) { }
    virtual void tableViewDoubleClicked(PLKanbanTableView* /*table*/, int64_t /*row*/) { }
    /// The data of a drag of the rows; none: the rows are not dragged.
    virtual QMimeData* tableViewMimeDataForRows(PLKanbanTableView* /*table*/, const QList<int64_t>& /*rows*/)
    {
        return nullptr;
    }
    virtual void tableViewDragDidBegin(PLKanbanTableView* /*table*/, const QList<int64_t>& /*rows*/) { }
    virtual void tableViewDragDidEnd(PLKanbanTableView* /*table*/) { }
    /// The operation a drop of the data over the row (−1: beside the cards) would do; IgnoreAction refuses.
    /// `source` is the table the drag started in, or null for a drag from elsewhere.
    virtual Qt::DropAction tableViewValidateDrop(
        PLKanbanTableView* /*table*/, const QMimeData* /*data*/, QObject* /*source*/, int64_t /*row*/)
    {
        return Qt::IgnoreAction;
    }
    virtual bool tableViewAcceptDrop(
        PLKanbanTableView* /*table*/, const QMimeData* /*data*/, QObject* /*source*/, int64_t /*row*/)
    {
        return false;
    }
};
