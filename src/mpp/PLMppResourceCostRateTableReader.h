#pragma once

#include "model/resources/PLResourceCostRateTableItem.h"
#include "mpp/PLMppUtility.h"

/// One cost-rate table block of a resource (MPP 9, 12 and 14): 16 unread bytes, then rows of 44 bytes
/// (standard rate and format, overtime rate and format, cost per use in hundredths, end date) as long as a
/// whole row lies inside the block.
class PLMppResourceCostRateTableReader
{
public:
    /// How the standard rates are read: in the format each row keeps, or as prices per unit whatever the row
    /// keeps (a material's).
    enum class StandardRates { AsStored, PerUnit };

    /// The rows sorted by end date (stable). Rates per hour become rates per minute for the per-time formats
    /// (minute to month, and year); a format outside 1 to 8 becomes per hour; a row without end date is
    /// open-ended, and each row starts where the row before it in the block ended.
    static PLCostRateTable costRateTableWithData(PLMppBytes bytes, StandardRates standard = StandardRates::AsStored);
};
