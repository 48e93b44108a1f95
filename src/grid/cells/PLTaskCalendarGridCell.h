#pragma once

#include "grid/cells/PLCalendarGridCell.h"

/// The calendar of a task: first the automatic entry (the task has no calendar of its own and follows the
/// project calendar, whose name it shows), then the project's calendars, so that item k is the task's
/// calendar index k.
class PLTaskCalendarGridCell : public PLCalendarGridCell
{
public:
    QString className() const override { return QStringLiteral("PLTaskCalendarGridCell"); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override;
    QStringList calendarItems() const override;
};
