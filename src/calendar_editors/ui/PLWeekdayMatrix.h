#pragma once

#include "calendar_editors/ui/PLDayMatrix.h"

/// A row of seven weekday cells: the weekday selector of the calendar editors.
class PLWeekdayMatrix : public PLDayMatrix
{
public:
    explicit PLWeekdayMatrix(QWidget* parent = nullptr);

    /// Fills the row for a week start (0 = Sunday) with the short weekday names (seven, Sunday first):
    /// column i shows weekday (w + i) mod 7 and is tagged with the index of its weekday pattern
    /// (0 = Monday). Keeps nothing of the cells before.
    void fillWeekdays(int64_t weekStartDay, const QStringList& shortWeekdayNames);
    /// The column of the cell tagged with a pattern index, -1 when none.
    int columnOfTag(int tag) const;
};
