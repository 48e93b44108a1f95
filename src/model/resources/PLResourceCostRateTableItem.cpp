/*
 * Holds the archiving of a single cost-rate row and the operations on whole tables of rows.
 * Looking up a row by date relies on ascending end dates, which nothing here sorts or checks, so
 * whoever fills a table must keep that order. Decoding passes dates, amounts and formats through a
 * check before storing them, and therefore reports success even for damaged values.
 */
#include "model/resources/PLResourceCostRateTableItem.h"

#include "foundation/PLComparisons.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <algorithm>
#include <cmath>

namespace {

const QString StartDateKey = QStringLiteral("PLResourceCostRateTableItemStartDate");
const QString EndDateKey = QStringLiteral("PLResourceCostRateTableItemEndDate");
const QString StandardRateKey = QStringLiteral("PLResourceCostRateTableItemStandardRate");
const QString OvertimeRateKey = QStringLiteral("PLResourceCostRateTableItemOvertimeRate");
const QString CostPerUseKey = QStringLiteral("PLResourceCostRateTableItemCostPerUse");
const QString StandardRateFormatKey = QStringLiteral("PLResourceCostRateTableItemStandardRateFormat");
const QString OvertimeRateFormatKey = QStringLiteral("PLResourceCostRateTableItemOvertimeRateFormat");

/// A damaged amount reads as 0.
double storedAmount(double value)
{
    // Only NaN and infinities are replaced; a negative amount passes through unchanged.
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

PLRateFormat rateFormatFromStored(int64_t code)
{
    return enumFromStored<PLRateFormat>(code, PLRateFormat::WithoutTimeUnit);
}

std::shared_ptr<PLResourceCostRateTableItem> PLResourceCostRateTableItem::costRateTableItem()
{
    return std::make_shared<PLResourceCostRateTableItem>();
}

std::shared_ptr<PLResourceCostRateTableItem> PLResourceCostRateTableItem::copy() const
{
    return std::make_shared<PLResourceCostRateTableItem>(*this);
}

int PLResourceCostRateTableItem::compare(const PLResourceCostRateTableItem& other) const
{
    // Two rows with the same end date compare as equal even when their start dates or rates
    // differ.
    return compareLongValues(m_endDate, other.m_endDate);
}

std::shared_ptr<PLResourceCostRateTableItem> costRateTableItemForDate(const PLCostRateTable& table, PLDateTime date)
{
    // With end dates 10, 20 and 30, date 20 finds the second row, date 21 the third, and date 31
    // none. A null row makes the predicate false, so the search may stop on it and return null.
    const auto row = std::partition_point(
        table.begin(), table.end(), [date](const auto& item) { return item && item->endDate() < date; });
    return row == table.end() ? nullptr : *row;
}

PLCostRateTable copiedCostRateTable(const PLCostRateTable& table)
{
    PLCostRateTable copies;
    copies.reserve(table.size());
    // Null rows are dropped, so the result can be shorter than the source. Each remaining row is a
    // separate object, and editing a copy leaves the original table alone.
    for (const auto& row : table) {
        if (row)
            copies.append(row->copy());
    }
    return copies;
}

void PLResourceCostRateTableItem::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInt64(m_startDate, StartDateKey);
    coder.encodeInt64(m_endDate, EndDateKey);
    // Rates and prices keep their whole precision: a rate cut to single precision (33 per hour is 0.55 per
    // minute) would change every cost and earned value computed from it at the next opening. Files that hold
    // single-precision values read as before.
    coder.encodeDouble(m_standardRate, StandardRateKey);
    coder.encodeDouble(m_overtimeRate, OvertimeRateKey);
    coder.encodeDouble(m_costPerUse, CostPerUseKey);
    coder.encodeInt32(storedValue(m_standardRateFormat), StandardRateFormatKey);
    coder.encodeInt32(storedValue(m_overtimeRateFormat), OvertimeRateFormatKey);
}

bool PLResourceCostRateTableItem::initWithCoder(PLArchiveReader& coder)
{
    m_startDate = checkedFileDate(coder.decodeInt64(StartDateKey));
    m_endDate = checkedFileDate(coder.decodeInt64(EndDateKey));
    m_standardRate = storedAmount(coder.decodeDouble(StandardRateKey));
    m_overtimeRate = storedAmount(coder.decodeDouble(OvertimeRateKey));
    m_costPerUse = storedAmount(coder.decodeDouble(CostPerUseKey));
    // Formats are decoded as plain integers and mapped to the enum here, so an unknown code cannot
    // end up in the field.
    m_standardRateFormat = rateFormatFromStored(coder.decodeInt32(StandardRateFormatKey));
    m_overtimeRateFormat = rateFormatFromStored(coder.decodeInt32(OvertimeRateFormatKey));
    return true;
}

void PLResourceCostRateTableItem::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLResourceCostRateTableItem>(className());
}
