#pragma once

#include "foundation/PLDateTime.h"
#include "printing/PLPrintTypes.h"

#include <cstdint>
#include <limits>

/// The entry range of a printout as the range sheet edits it: all entries, a date range or an ID range,
/// and whether the range also cuts the timeline. A new record holds zeros.
struct PLPrintEntriesRangeProps
{
    bool constrainTimeline = false;
    PLPrintEntryRangeType printRange = PLPrintEntryRangeType::AllEntries;
    PLDateTime dateFrom = 0;
    PLDateTime dateTo = 0;
    uint64_t idFrom = 0;
    uint64_t idTo = 0;

    /// The range of new print settings: all entries, no dates, the largest IDs, timeline constrained.
    static PLPrintEntriesRangeProps unlimited()
    {
        constexpr auto noId = uint64_t(std::numeric_limits<int64_t>::max());
        return { true, PLPrintEntryRangeType::AllEntries, PLNoDate, PLNoDate, noId, noId };
    }

    bool operator==(const PLPrintEntriesRangeProps& other) const = default;
};
