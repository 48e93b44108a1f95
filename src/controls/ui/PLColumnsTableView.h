#pragma once

#include "controls/ui/PLDeleteingTableView.h"

/// A deleting table whose rows are removed by dragging them out: a drag that ends outside the table asks
/// the delegate to delete the dragged rows. Outside the table the drag shows the disappearing-item cursor.
class PLColumnsTableView : public PLDeleteingTableView
{
public:
    explicit PLColumnsTableView(QWidget* parent = nullptr);

    /// The end of a drag of the selected rows at a point on the screen: outside the table the delegate is
    /// asked to delete them. True when it did.
    bool dragEnded(const QPoint& globalPoint);
    /// The selected rows, in order.
    QList<int> selectedRowIndexes() const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
