#pragma once

#include <QList>
#include <QModelIndex>
#include <QPoint>

class QAbstractItemView;
class QMenu;

/// The delegate of the deleting tables and outlines. Every message is optional: the default bodies answer
/// "not handled" (false), "may select" (true) or "no menu" (null), and the view then does its own thing.
class PLDeletingTableViewDelegate
{
public:
    virtual ~PLDeletingTableViewDelegate() = default;

    /// Removes the rows (rows dragged out of a columns table); true when it removed them.
    virtual bool shouldDeleteItemsAtIndexes(QAbstractItemView* table, const QList<int>& rows)
    {
        Q_UNUSED(table);
        Q_UNUSED(rows);
        return false;
    }
    virtual bool insertBefore(QAbstractItemView* view)
    {
        Q_UNUSED(view);
        return false;
    }
    virtual bool insertAfter(QAbstractItemView* view)
    {
        Q_UNUSED(view);
        return false;
    }
    virtual bool performEnter(QAbstractItemView* view)
    {
        Q_UNUSED(view);
        return false;
    }
    /// The delete command for the selected rows.
    virtual bool deleteSelection(QAbstractItemView* view)
    {
        Q_UNUSED(view);
        return false;
    }
    /// Asked before a plain click selects a row (`index` is its column 0).
    virtual bool shouldSelectRow(QAbstractItemView* view, const QModelIndex& index)
    {
        Q_UNUSED(view);
        Q_UNUSED(index);
        return true;
    }
    /// The context menu for a click at `position` (viewport coordinates); null for the view's own.
    virtual QMenu* menuForEvent(QAbstractItemView* view, const QPoint& position)
    {
        Q_UNUSED(view);
        Q_UNUSED(position);
        return nullptr;
    }
};
