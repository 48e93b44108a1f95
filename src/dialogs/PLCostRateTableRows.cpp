/*
 * Edits the rows of a cost-rate table so that neighbouring periods stay joined: a row's end is
 * written together with the start of the row after it. addRow takes its date from newRowDate, and
 * setStartDate writes only what checkStartDate accepts.
 */
#include "dialogs/PLCostRateTableRows.h"

namespace PLCostRateTableRows {

PLDateTime newRowDate(const PLCostRateTable& table, PLDateTime currentDate)
{
    const PLDateTime lastStart = table.isEmpty() ? PLNoDate : table.last()->startDate();
    if (lastStart == PLNoDate)
        return startOfDay(currentDate);
    return lastStart + PLMinutesPerDay;
}

qsizetype addRow(PLCostRateTable& table, PLDateTime currentDate)
{
    // An empty table first gets its base row, so it ends up with two rows and the answer is 1.
    if (table.isEmpty())
        table.append(PLResourceCostRateTableItem::costRateTableItem());
    const PLDateTime date = newRowDate(table, currentDate);
    auto row = PLResourceCostRateTableItem::costRateTableItem();
    table.last()->setEndDate(date);
    row->setStartDate(date);
    row->setEndDate(PLDistantFutureDateTime);
    table.append(row);
    return table.size() - 1;
}

bool deleteRow(PLCostRateTable& table, qsizetype row)
{
    if (row <= 0 || row >= table.size())
        return false;
    // With starts of none, 10 and 20, deleting the row at 10 makes row 0 end at 20, so no gap
    // opens.
    table.at(row - 1)->setEndDate(table.at(row)->endDate());
    table.removeAt(row);
    // The last row stays open whatever the removed row claimed.
    table.last()->setEndDate(PLDistantFutureDateTime);
    return true;
}

DateRefusal checkStartDate(const PLCostRateTable& table, qsizetype row, PLDateTime date)
{
    // A row that cannot be edited gets no refusal here, which is why setStartDate tests the range
    // itself.
    if (row <= 0 || row >= table.size())
        return {};
    if (date == PLNoDate || date == PLDistantFutureDateTime)
        return { QStringLiteral("ValueNotEmpty"), PLNoDate };
    const PLDateTime previous = table.at(row - 1)->startDate();
    if (previous != PLNoDate && !(previous < date))
        return { QStringLiteral("DateValueGreaterThanPreviousValue"), PLNoDate };
    if (row + 1 < table.size()) {
        const PLDateTime next = table.at(row + 1)->startDate();
        if (!(date < next))
            return { QStringLiteral("ValueSmallerThanValue"), next };
    }
    return {};
}

bool setStartDate(PLCostRateTable& table, qsizetype row, PLDateTime date)
{
    if (row <= 0 || row >= table.size() || !checkStartDate(table, row, date).key.isEmpty())
        return false;
    if (table.at(row)->startDate() == date)
        return false;
    table.at(row - 1)->setEndDate(date);
    table.at(row)->setStartDate(date);
    return true;
}

} // namespace PLCostRateTableRows
