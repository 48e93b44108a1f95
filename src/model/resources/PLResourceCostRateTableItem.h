#pragma once

#include "foundation/PLDateTime.h"
#include "model/entries/PLModelTypes.h"
#include "platform/PLCoding.h"

#include <QList>
#include <QString>

#include <memory>

/// One row of a resource's cost-rate table: the standard rate, overtime rate and cost per use in effect up
/// to the end date. The rows of a table stand in ascending order of end date, and a row covers the time
/// from the previous row's end date to its own; the start date serves display and editing only.
class PLResourceCostRateTableItem : public PLCoding
{
public:
    /// A row in effect for all time with zero rates shown per hour.
    PLResourceCostRateTableItem() = default;

    static QString className() { return QStringLiteral("PLResourceCostRateTableItem"); }
    static void registerArchiveClass();

    /// A new row with the values of a new row.
    static std::shared_ptr<PLResourceCostRateTableItem> costRateTableItem();
    std::shared_ptr<PLResourceCostRateTableItem> copy() const;
    /// -1, 0 or 1 by end date alone.
    int compare(const PLResourceCostRateTableItem& other) const;

    PLDateTime startDate() const { return m_startDate; }
    void setStartDate(PLDateTime date) { m_startDate = date; }
    PLDateTime endDate() const { return m_endDate; }
    void setEndDate(PLDateTime date) { m_endDate = date; }
    /// Currency per minute of work (per quantity unit of a material).
    double standardRate() const { return m_standardRate; }
    void setStandardRate(double rate) { m_standardRate = rate; }
    double overtimeRate() const { return m_overtimeRate; }
    void setOvertimeRate(double rate) { m_overtimeRate = rate; }
    double costPerUse() const { return m_costPerUse; }
    void setCostPerUse(double cost) { m_costPerUse = cost; }
    PLRateFormat standardRateFormat() const { return m_standardRateFormat; }
    void setStandardRateFormat(PLRateFormat format) { m_standardRateFormat = format; }
    PLRateFormat overtimeRateFormat() const { return m_overtimeRateFormat; }
    void setOvertimeRateFormat(PLRateFormat format) { m_overtimeRateFormat = format; }

    QString archiveClassName() const override { return className(); }
    /// The rates go into the archive in single precision.
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    PLDateTime m_startDate = PLNoDate;
    PLDateTime m_endDate = PLDistantFutureDateTime;
    double m_standardRate = 0;
    double m_overtimeRate = 0;
    double m_costPerUse = 0;
    PLRateFormat m_standardRateFormat = PLRateFormat::PerHour;
    PLRateFormat m_overtimeRateFormat = PLRateFormat::PerHour;
};

using PLCostRateTable = QList<std::shared_ptr<PLResourceCostRateTableItem>>;

/// The row in effect at the date: the first whose end date is not before it (a row ending at the date is
/// still in effect). A binary search over the ascending end dates; null when every row ended before.
std::shared_ptr<PLResourceCostRateTableItem> costRateTableItemForDate(const PLCostRateTable& table, PLDateTime date);
/// A new table of copies of the rows.
PLCostRateTable copiedCostRateTable(const PLCostRateTable& table);

/// A rate format read from a file or a project option: a code outside 1 to 8 counts as no time unit.
PLRateFormat rateFormatFromStored(int64_t code);
