/*
 * Turns a raw block of fixed-size rows into rate items, one per whole row. A single pass settles
 * each row's formats, scales its rates to match and links its start to the end of the row stored
 * before it, so the list is sorted only after the pass.
 */
#include "mpp/PLMppResourceCostRateTableReader.h"

#include <algorithm>

namespace {

constexpr int64_t costRateFirstRow = 16;
constexpr int64_t costRateRowSize = 44;

PLRateFormat costRateRowFormat(uint16_t stored)
{
    // A stored 0 or 9 falls back to per hour, so its rate is divided by 60 as well.
    return stored >= 1 && stored <= 8 ? PLRateFormat(stored) : PLRateFormat::PerHour;
}

/// A rate per hour as the model holds it: per minute for the formats with a time unit, as it is otherwise
/// (a material's price per unit is no rate per hour).
double costRateRowRate(double stored, PLRateFormat format)
{
    switch (format) {
    case PLRateFormat::PerMinute:
    case PLRateFormat::PerHour:
    case PLRateFormat::PerDay:
    case PLRateFormat::PerWeek:
    case PLRateFormat::PerMonth:
    case PLRateFormat::PerYear:
        return stored / 60;
    default:
        return stored;
    }
}

} // namespace

PLCostRateTable PLMppResourceCostRateTableReader::costRateTableWithData(PLMppBytes bytes, StandardRates standard)
{
    PLCostRateTable rows;
    PLDateTime previousEnd = PLNoDate;
    for (int64_t row = costRateFirstRow; bytes.contains(row, costRateRowSize); row += costRateRowSize) {
        auto item = PLResourceCostRateTableItem::costRateTableItem();
        // The format comes first because it decides the scaling: a stored 120 becomes 2 per hour
        // format, but stays 120 as a price per unit.
        const PLRateFormat standardFormat = standard == StandardRates::PerUnit
            ? PLRateFormat::WithoutTimeUnit
            : costRateRowFormat(getShort(bytes, row + 8));
        const PLRateFormat overtimeFormat = costRateRowFormat(getShort(bytes, row + 24));
        item->setStandardRateFormat(standardFormat);
        item->setStandardRate(costRateRowRate(getDouble(bytes, row), standardFormat));
        item->setOvertimeRateFormat(overtimeFormat);
        item->setOvertimeRate(costRateRowRate(getDouble(bytes, row + 16), overtimeFormat));
        item->setCostPerUse(getDouble(bytes, row + 32) / 100);
        const PLDateTime end = getTenthsDateTime(bytes, row + 40);
        item->setEndDate(end == PLNoDate ? PLDistantFutureDateTime : end);
        // The first row has no predecessor and keeps the start date the new item came with.
        if (previousEnd != PLNoDate)
            item->setStartDate(previousEnd);
        previousEnd = item->endDate();
        rows.append(item);
    }
    // Start dates are already set and are not recomputed here; rows with equal end dates keep
    // their stored order.
    std::stable_sort(
        rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->endDate() < b->endDate(); });
    return rows;
}
