#pragma once

#include "foundation/PLDateTime.h"
#include "model/timephased/PLUsageDetailValue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

/// Whether a day's units exceed the maximum units: by more than the rounding of the sums of its work, which
/// leaves a day worked at exactly the maximum a hair above or below it.
inline bool unitsExceedMaximum(double units, double maxUnits)
{
    return units > maxUnits + 1e-9 * std::max(1.0, std::fabs(maxUnits));
}

/// The per-day usage records of one distribution, element 0 the day that contains the distribution's start
/// when the array was made, with the highest daily units met while days were added. A value: copies share
/// nothing.
///
/// A recalculation rebuilds the arrays of every task, resource and assignment, so a day is kept small: the
/// figures every day has (duration, available minutes, work, cost, over-allocation) in one 32-byte record,
/// the overtime and actual figures in a second array made only once one of them is not zero, and the
/// cumulative work derived from the days' work when it is read. An array set as a whole whose days repeat
/// a few records (an assignment's working days and days off) keeps each distinct record once and one byte
/// per day; changing a single day of it lays the records out day by day first. Rebuilding an array reuses
/// its memory.
class PLUsageDetailValues
{
public:
    /// Most days one array holds (about 270 years): dates come from files and must not size an allocation.
    static constexpr int64_t MaxDays = 100000;

    bool isEmpty() const { return m_count == 0; }
    uint64_t count() const { return m_count; }
    /// The record of the day at index, its cumulative work the work through that day (hasValue false).
    PLUsageDetailValue at(size_t index) const;
    /// Stores every figure of value but the cumulative work (derived) and hasValue.
    void set(size_t index, const PLUsageDetailValue& value);
    /// Stores every day at once, as set does for each: values holds count() records.
    void setAll(const PLUsageDetailValue* values);
    /// Every day's record, copied out.
    std::vector<PLUsageDetailValue> days() const;
    /// The first minute of the day of element index.
    PLDateTime dayAt(size_t index) const { return m_firstDay + PLDateTime(index) * PLMinutesPerDay; }

    /// Frees the days; peak units 0.
    void clear();
    /// count zeroed days (at least one) from the day that contains start; none without a start. Memory of
    /// an earlier array is reused. Raises PLCannotAllocateMemoryException for more than MaxDays or when
    /// memory runs out; the array is then empty.
    void allocate(PLDateTime start, int64_t count);
    /// The element of the day that contains date, or -1 when the array has none.
    int64_t indexOf(PLDateTime date) const;

    /// The highest daily units met while days were added.
    double peakUnits() const { return m_peakUnits; }

    /// Adds another entry's record of one day into the day at index: durations and costs always, work
    /// only when withWork. Answers the units of the day's regular work over the record's available minutes
    /// (0 when it has none), which also raise the peak units.
    double add(size_t index, const PLUsageDetailValue& value, bool withWork);
    /// Adds count records into the days from index on, as add does for each. With maxUnits, each day is
    /// marked over-allocated when its units exceed *maxUnits, or not; answers whether any day did.
    bool addRun(size_t index, const PLUsageDetailValue* values, size_t count, bool withWork, const double* maxUnits);
    /// Marks the day at index over-allocated or not.
    void setOverAllocated(size_t index, bool overAllocated) { plainDays()[index].overAllocated = overAllocated; }
    /// Brings each day's cumulative work (the sum of the work through it) up to date.
    void updateCumulativeWork() const;
    /// The record of the day that contains date with hasValue set; a zero record outside the array.
    PLUsageDetailValue valueForDate(PLDateTime date) const;
    /// Copies the other array's days into this one, as many as both hold.
    void copyDays(const PLUsageDetailValues& other);
    /// The days from the one that contains from, one per 1440 minutes before to, summed (days outside the
    /// array count nothing); the cumulative work is that of the last day summed, and the sum is
    /// over-allocated when any of its days is. Running sums are kept
    /// once asked for, so that a wide period costs no more than a narrow one.
    PLUsageDetailValue sumOfDays(PLDateTime from, PLDateTime to) const;

private:
    struct Day
    {
        double work = 0;
        double availableMinutes = 0;
        double cost = 0;
        /// The duration when it fits; see m_wideDurations.
        int32_t duration = 0;
        bool overAllocated = false;
    };
    struct Extra
    {
        double overtimeWork = 0;
        double actualWork = 0;
        double actualOvertimeWork = 0;
        double actualCost = 0;
    };

    /// The record of the day at index, in either layout.
    const Day& dayRecord(size_t index) const { return m_coded ? m_palette[m_codes[index]] : m_days[index]; }
    PLDuration durationAt(size_t index) const
    {
        return m_wideDurations.empty() ? dayRecord(index).duration : m_wideDurations[index];
    }
    /// The days one record each, laid out from the distinct records first when they are kept so.
    std::vector<Day>& plainDays()
    {
        if (m_coded)
            layOutDays();
        return m_days;
    }
    void layOutDays();
    /// Keeps values as distinct records and a code per day; false (nothing kept) when they do not fit.
    bool codeDays(const PLUsageDetailValue* values);
    void setDuration(size_t index, PLDuration duration);
    /// The extra figures of every day, made zeroed on first use.
    std::vector<Extra>& extras();

    /// One record per day, unless m_coded.
    std::vector<Day> m_days;
    /// While m_coded: the distinct records (at most 256), and for each day the element of its record.
    std::vector<Day> m_palette;
    std::vector<uint8_t> m_codes;
    bool m_coded = false;
    size_t m_count = 0;
    /// Empty while every overtime and actual figure is 0.
    std::vector<Extra> m_extras;
    /// Every day's duration, made once a duration does not fit 32 bits; empty until then.
    std::vector<PLDuration> m_wideDurations;
    /// The sum of the work through each day; rebuilt when read after the work changed.
    mutable std::vector<double> m_cumulativeWork;
    /// The sums of every figure through each day (element i: days before i), made by sumOfDays and
    /// dropped whenever a day changes.
    struct RunningSum
    {
        double duration = 0;
        double work = 0;
        double overtimeWork = 0;
        double actualWork = 0;
        double actualOvertimeWork = 0;
        double cost = 0;
        double actualCost = 0;
        /// Days marked over-allocated, so that a period knows whether any of its days is.
        int64_t overAllocatedDays = 0;
    };
    mutable std::vector<RunningSum> m_runningSums;
    mutable bool m_cumulativeWorkStale = false;
    PLDateTime m_firstDay = PLNoDate;
    double m_peakUnits = 0;
};
