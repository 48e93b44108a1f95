/*
 * Fills a single row of weekday cells and tags each with its pattern index, so that callers find a
 * pattern by tag and not by column: with a Sunday start, column 0 carries tag 6.
 */
#include "calendar_editors/ui/PLWeekdayMatrix.h"

#include "calendar_editors/PLWeekdayPatternEditing.h"

PLWeekdayMatrix::PLWeekdayMatrix(QWidget* parent)
    : PLDayMatrix(1, 7, parent)
{ }

void PLWeekdayMatrix::fillWeekdays(int64_t weekStartDay, const QStringList& shortWeekdayNames)
{
    const std::array<PLWeekdayRowCell, 7> row = weekdayRow(weekStartDay);
    for (int column = 0; column < 7; ++column) {
        // value() yields an empty title when the list has too few names.
        PLDayCell dayCell(shortWeekdayNames.value(row[column].plainWeekday));
        dayCell.setTag(row[column].tag);
        putCell(dayCell, 0, column);
    }
    update();
}

int PLWeekdayMatrix::columnOfTag(int tag) const
{
    for (int column = 0; column < columns(); ++column) {
        if (cell(column).tag() == tag)
            return column;
    }
    return -1;
}
