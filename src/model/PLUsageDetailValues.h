#pragma once

#include "foundation/PLDateTime.h"
#include "model/PLUsageDetailValue.h"

#include <cstdint>
#include <vector>

/// The per-day usage records of one distribution, element 0 the day that contains the distribution's start
/// when the array was made, with the highest daily units met while days were added and whether the running
/// sums of work are stale because days arrived out of order. A value: copies share nothing.
class PLUsageDetailValues
{
public:
    /// Most days one array holds (about 270 years): dates come from files and must not size an allocation.
    static constexpr int64_t MaxDays = 100000;

    bool isEmpty() const { return m_days.empty(); }
    uint64_t count() const { return m_days.size(); }
    const std::vector<PLUsageDetailValue>& days() const { return m_days; }
    PLUsageDetailValue& operator[](size_t index) { return m_days[index]; }
    const PLUsageDetailValue& operator[](size_t index) const { return m_days[index]; }
    /// The first minute of the day of element index.
    PLDateTime dayAt(size_t index) const { return m_firstDay + PLDateTime(index) * PLMinutesPerDay; }

    /// Frees the days; peak units 0.
    void clear();
    /// count zeroed days (at least one) from the day that contains start; none without a start. Raises
    /// PLCannotAllocateMemoryException for more than MaxDays or when memory runs out; the array is then empty.
    void allocate(PLDateTime start, int64_t count);
    /// The element of the day that contains date, or -1 when the array has none.
    int64_t indexOf(PLDateTime date) const;

    /// The highest daily units met while days were added.
    double peakUnits() const { return m_peakUnits; }

    /// Adds another entry's record of one day into the day at index: durations and costs always, work
    /// only when withWork. Answers the units of the day's regular work over the record's available minutes
    /// (0 when it has none), which also raise the peak units.
    double add(size_t index, const PLUsageDetailValue& value, bool withWork);
    /// Makes each day's cumulative work the sum of the work through it.
    void updateCumulativeWork();
    /// The record of the day that contains date, its cumulative work brought up to date and hasValue set;
    /// a zero record outside the array.
    PLUsageDetailValue valueForDate(PLDateTime date) const;
    /// Copies the other array's days into this one, as many as both hold.
    void copyDays(const PLUsageDetailValues& other);
    /// Marks the running sums as made (after the days were filled in order).
    void setCumulativeWorkCurrent() { m_cumulativeWorkStale = false; }

private:
    std::vector<PLUsageDetailValue> m_days;
    PLDateTime m_firstDay = PLNoDate;
    double m_peakUnits = 0;
    /// Days were added since the cumulative work was last recomputed.
    bool m_cumulativeWorkStale = false;
};
