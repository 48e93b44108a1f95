#pragma once

#include "model/resources/PLResourceCostRateTableItem.h"

#include <QString>

/// The row arithmetic of the cost-rate table editor on one table. Every operation keeps what the table
/// promises: row 0 has no start date, each row ends where the next one starts, and the last row never ends.
namespace PLCostRateTableRows {

/// The effective date of a row added at the end: one day after the last row's start, or the start of the
/// day of `currentDate` while only the row without a start stands.
PLDateTime newRowDate(const PLCostRateTable& table, PLDateTime currentDate);
/// Appends a new row at that date; answers its index.
qsizetype addRow(PLCostRateTable& table, PLDateTime currentDate);
/// Removes row `row`, giving its end to the row before it; false for row 0 or a row that is not there.
bool deleteRow(PLCostRateTable& table, qsizetype row);

/// Why a date cannot be row `row`'s start; empty when it can.
struct DateRefusal
{
    /// A key of PLErrorStrings, empty when accepted.
    QString key;
    /// The date the message names (the next row's start), or PLNoDate.
    PLDateTime limit = PLNoDate;
};
/// Row 0's date is never edited; a date must be after the previous row's start and before the next row's,
/// so that no row ends before it starts.
DateRefusal checkStartDate(const PLCostRateTable& table, qsizetype row, PLDateTime date);
/// Makes the date row `row`'s start and the previous row's end; false when the check refuses it or nothing
/// changes.
bool setStartDate(PLCostRateTable& table, qsizetype row, PLDateTime date);

} // namespace PLCostRateTableRows
