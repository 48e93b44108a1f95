#pragma once

#include "mpp/PLMppUtility.h"

#include <QList>

#include <memory>

class PLResourceAvailabilityItem;

/// The availability block of a resource (MPP 9, 12 and 14): a 16-bit record count, then records of 20 bytes
/// from offset 12 (start date, units, 8 unread bytes); a period ends where the next record starts, the last at
/// the date after the records. Units are stored as the maximum units are, in hundredths of a percent.
class PLMppResourceAvailabilityReader
{
public:
    /// The rows of the block in block order; records with units of 0 or less (or not a number) give no row.
    /// Only records whose start, units and following date lie inside the block are read, whatever count the
    /// block announces.
    static QList<std::shared_ptr<PLResourceAvailabilityItem>> resourceAvailabilityWithData(PLMppBytes bytes);
};
