/*
 * Hands four title keys to the fixed-list cell and leaves the rest of the work to it.
 */
#pragma once

#include "grid/cells/PLFixedListGridCell.h"

/// The status of a task: on schedule, late, future, complete (0 to 3).
class PLTaskStatusGridCell : public PLFixedListGridCell
{
public:
    // The keys stand in the order of the status values, late being 1 for example, so a new key may
    // not be put between them.
    PLTaskStatusGridCell()
        : PLFixedListGridCell(QStringLiteral("LocalizableStrings"),
            {
                QStringLiteral("PLTaskStatusOnSchedule"),
                QStringLiteral("PLTaskStatusLate"),
                QStringLiteral("PLTaskStatusFuture"),
                QStringLiteral("PLTaskStatusComplete"),
            })
    { }
    QString className() const override { return QStringLiteral("PLTaskStatusGridCell"); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return newCellOfClass<PLTaskStatusGridCell>(); }
};
