/*
 * Keeps usage figures per calendar day in parallel arrays: a compact record for each day, plus
 * arrays for 64-bit durations and for overtime and actual figures that appear once a value needs
 * them. allocate() fixes the first day and the number of days; set() and add() then change days by
 * index and invalidate the derived data. Cumulative work and the prefix sums behind sumOfDays()
 * are rebuilt by the next read that needs them, so const methods write to members and concurrent
 * reads of one object need a lock. Indexes are not range checked.
 */
#include "model/PLUsageDetailValues.h"

#include "foundation/PLException.h"
#include "platform/PLLocalizedString.h"

#include <QDebug>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
#include <ostream>

namespace {

[[noreturn]] void raiseCannotAllocateMemory()
{
    throw PLException(QStringLiteral("PLCannotAllocateMemoryException"),
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLMemoryAllocationError")));
}

} // namespace

namespace {

// A -0 has its sign bit set and so counts as non-zero here, which makes set() create the extras
// array to hold it.
bool isZero(double value)
{
    // Bits, not value: a stored -0 reads back as -0.
    return std::bit_cast<uint64_t>(value) == 0;
}

} // namespace

void PLUsageDetailValues::clear()
{
    m_days = {};
    m_extras = {};
    m_wideDurations = {};
    m_cumulativeWork = {};
    m_cumulativeWorkStale = false;
    m_runningSums = {};
    m_firstDay = PLNoDate;
    m_peakUnits = 0;
}

void PLUsageDetailValues::allocate(PLDateTime start, int64_t count)
{
    // Callers size the array from real dates; without one there is no day to index from. Every day's end
    // must be a date, so that the callers can step through the days unchecked.
    const int64_t days = std::max<int64_t>(count, 1);
    // The order of the tests matters: startOfDay() sees only a real date, and the MaxDays test
    // keeps the multiplication to at most 100001 days, so a huge count cannot overflow it.
    if (isNoDate(start) || count > MaxDays
        || startOfDay(start) > PLDistantFutureDateTime - (days + 1) * PLMinutesPerDay) {
        clear();
        // No start, or a start too close to PLDistantFutureDateTime, leaves the array empty
        // without an exception, so callers have to check isEmpty().
        if (!isNoDate(start) && count > MaxDays)
            raiseCannotAllocateMemory();
        return;
    }
    // An array rebuilt at about its old size keeps its memory; one that shrank a lot gives it back.
    if (m_days.capacity() > 2 * size_t(days) + 64)
        clear();
    m_extras.clear();
    m_wideDurations.clear();
    m_cumulativeWork.clear();
    m_cumulativeWorkStale = true;
    m_runningSums.clear();
    m_peakUnits = 0;
    try {
        m_days.assign(size_t(days), Day {});
    } catch (const std::bad_alloc&) {
        clear();
        raiseCannotAllocateMemory();
    }
    // Rounded down to the start of the day, so that a distribution starting at 10:30 still finds
    // 08:00 of the same day in element 0.
    m_firstDay = startOfDay(start);
}

// Element i covers the minutes from m_firstDay + i * PLMinutesPerDay up to, but not including, the
// next day: a date 2900 minutes after the first day is in element 2 (2900 / 1440). Earlier dates
// are refused before the division, which truncates toward zero and would put -100 minutes into
// element 0.
int64_t PLUsageDetailValues::indexOf(PLDateTime date) const
{
    if (m_days.empty() || date == PLNoDate || date == PLDistantFutureDateTime || date < m_firstDay)
        return -1;
    const int64_t index = (date - m_firstDay) / PLMinutesPerDay;
    return index < int64_t(m_days.size()) ? index : -1;
}

// The array is either empty, which at() reads as zeros, or has one entry per day. Calling this
// creates it, so callers first check that there is something non-zero to store.
std::vector<PLUsageDetailValues::Extra>& PLUsageDetailValues::extras()
{
    if (m_extras.empty())
        m_extras.assign(m_days.size(), Extra {});
    return m_extras;
}

// Durations stay in the 32-bit field of Day until one does not fit, such as 2147483648. Then all
// of them move to m_wideDurations, and from there on the fields in m_days are no longer updated,
// until allocate() or clear() empties the wide array.
void PLUsageDetailValues::setDuration(size_t index, PLDuration duration)
{
    if (m_wideDurations.empty()) {
        if (duration >= INT32_MIN && duration <= INT32_MAX) {
            m_days[index].duration = int32_t(duration);
            return;
        }
        m_wideDurations.reserve(m_days.size());
        for (const Day& day : m_days)
            m_wideDurations.push_back(day.duration);
    }
    m_wideDurations[index] = duration;
}

PLUsageDetailValue PLUsageDetailValues::at(size_t index) const
{
    const Day& day = m_days[index];
    PLUsageDetailValue value;
    value.overAllocated = day.overAllocated;
    value.duration = durationAt(index);
    value.availableMinutes = day.availableMinutes;
    value.work = day.work;
    value.cost = day.cost;
    if (!m_extras.empty()) {
        const Extra& extra = m_extras[index];
        value.overtimeWork = extra.overtimeWork;
        value.actualWork = extra.actualWork;
        value.actualOvertimeWork = extra.actualOvertimeWork;
        value.actualCost = extra.actualCost;
    }
    // The first read after a change of work walks all days; further reads are lookups. Alternating
    // add() and at() over a long array therefore costs a full pass each time.
    updateCumulativeWork();
    value.cumulativeWork = m_cumulativeWork[index];
    return value;
}

// Replaces the day's figures, but ignores value.cumulativeWork and value.hasValue, which are
// derived on reading. The peak units stay as add() left them.
void PLUsageDetailValues::set(size_t index, const PLUsageDetailValue& value)
{
    m_runningSums.clear();
    Day& day = m_days[index];
    day.overAllocated = value.overAllocated;
    setDuration(index, value.duration);
    day.availableMinutes = value.availableMinutes;
    // Only new work makes the running sums stale: setting other figures day by day stays linear.
    if (std::bit_cast<uint64_t>(day.work) != std::bit_cast<uint64_t>(value.work))
        m_cumulativeWorkStale = true;
    // Stored after the comparison above, which needs the old work.
    day.work = value.work;
    day.cost = value.cost;
    // Once the extras exist, zeros have to be written too, or the day would keep its former
    // overtime and actual figures.
    if (!m_extras.empty() || !isZero(value.overtimeWork) || !isZero(value.actualWork)
        || !isZero(value.actualOvertimeWork) || !isZero(value.actualCost)) {
        Extra& extra = extras()[index];
        extra.overtimeWork = value.overtimeWork;
        extra.actualWork = value.actualWork;
        extra.actualOvertimeWork = value.actualOvertimeWork;
        extra.actualCost = value.actualCost;
    }
}

std::vector<PLUsageDetailValue> PLUsageDetailValues::days() const
{
    std::vector<PLUsageDetailValue> days;
    days.reserve(m_days.size());
    for (size_t i = 0; i < m_days.size(); ++i)
        days.push_back(at(i));
    return days;
}

double PLUsageDetailValues::add(size_t index, const PLUsageDetailValue& value, bool withWork)
{
    m_runningSums.clear();
    Day& day = m_days[index];
    // Goes through setDuration() because the sum of two 32-bit durations may need the wide array.
    setDuration(index, durationAt(index) + value.duration);
    day.cost += value.cost;
    if (!m_extras.empty() || !isZero(value.actualCost))
        extras()[index].actualCost += value.actualCost;
    if (!withWork)
        return 0;
    day.availableMinutes = std::max(day.availableMinutes, value.work);
    day.work += value.work;
    // If the extras array stays absent, the overtime is zero, so the added value can stand for the
    // day's total.
    double overtime = value.overtimeWork;
    if (!m_extras.empty() || !isZero(value.overtimeWork) || !isZero(value.actualWork)
        || !isZero(value.actualOvertimeWork)) {
        Extra& extra = extras()[index];
        extra.overtimeWork += value.overtimeWork;
        extra.actualWork += value.actualWork;
        extra.actualOvertimeWork += value.actualOvertimeWork;
        overtime = extra.overtimeWork;
    }
    m_cumulativeWorkStale = true;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // minutes.
    if (!(value.availableMinutes > 0))
        return 0;
    // Uses the day's totals after the addition: 600 minutes of work with 120 of overtime over 480
    // available minutes give (600 - 120) / 480 = 1 unit.
    const double units = (day.work - overtime) / value.availableMinutes;
    m_peakUnits = std::max(m_peakUnits, units);
    return units;
}

// Work of 480, 0 and 240 becomes 480, 480 and 720. The size test catches an array that was emptied
// without the flag being set.
void PLUsageDetailValues::updateCumulativeWork() const
{
    if (!m_cumulativeWorkStale && m_cumulativeWork.size() == m_days.size())
        return;
    m_cumulativeWork.resize(m_days.size());
    double cumulative = 0;
    for (size_t i = 0; i < m_days.size(); ++i) {
        cumulative += m_days[i].work;
        m_cumulativeWork[i] = cumulative;
    }
    m_cumulativeWorkStale = false;
}

PLUsageDetailValue PLUsageDetailValues::valueForDate(PLDateTime date) const
{
    const int64_t index = indexOf(date);
    if (index < 0)
        return PLUsageDetailValue {};
    PLUsageDetailValue value = at(size_t(index));
    // Overtime and actual figures do not count here. A negative duration does, whereas negative
    // work or cost does not.
    value.hasValue = value.duration != 0 || value.work > 0 || value.cost > 0;
    return value;
}

// Pairs the days by index, not by date, so both arrays should begin on the same day for the
// figures to keep their dates. Days beyond the shorter array and the peak units stay untouched.
void PLUsageDetailValues::copyDays(const PLUsageDetailValues& other)
{
    const size_t count = std::min(m_days.size(), other.m_days.size());
    for (size_t i = 0; i < count; ++i)
        set(i, other.at(i));
}

// m_runningSums[i] holds the totals of the days before i, so a range of days is one subtraction of
// two entries. Available minutes and over-allocation are not summed.
PLUsageDetailValue PLUsageDetailValues::sumOfDays(PLDateTime from, PLDateTime to) const
{
    PLUsageDetailValue sum;
    if (m_days.empty() || isNoDate(from) || isNoDate(to) || to <= from)
        return sum;
    // An array of the wrong size is the sign that the sums are out of date; the methods that
    // change days clear it.
    if (m_runningSums.size() != m_days.size() + 1) {
        m_runningSums.assign(m_days.size() + 1, RunningSum {});
        for (size_t i = 0; i < m_days.size(); ++i) {
            const PLUsageDetailValue day = at(i);
            RunningSum next = m_runningSums[i];
            next.duration += double(day.duration);
            next.work += day.work;
            next.overtimeWork += day.overtimeWork;
            next.actualWork += day.actualWork;
            next.actualOvertimeWork += day.actualOvertimeWork;
            next.cost += day.cost;
            next.actualCost += day.actualCost;
            m_runningSums[i + 1] = next;
        }
    }
    // The days stepped through are consecutive elements, from the one that holds from on.
    const int64_t dayCount = (to - from + PLMinutesPerDay - 1) / PLMinutesPerDay;
    // The day count above steps in whole days from the start: 10:00 to 09:00 the next day is 1380
    // minutes, which rounds up to one day, so the second day is left out. The index rounds down on
    // both sides of the first day; one minute before it gives -1, where plain division would give
    // 0.
    const int64_t firstIndex = from >= m_firstDay ? (from - m_firstDay) / PLMinutesPerDay
                                                  : -((m_firstDay - from + PLMinutesPerDay - 1) / PLMinutesPerDay);
    const int64_t begin = std::clamp<int64_t>(firstIndex, 0, int64_t(m_days.size()));
    // Adds the count to the unclamped index, so days before the array use up part of the range:
    // index -2 with 5 days gives elements 0 to 2.
    const int64_t end = std::clamp<int64_t>(firstIndex + dayCount, 0, int64_t(m_days.size()));
    if (begin >= end)
        return sum;
    const RunningSum& low = m_runningSums[size_t(begin)];
    const RunningSum& high = m_runningSums[size_t(end)];
    sum.duration = PLDuration(high.duration - low.duration);
    sum.work = high.work - low.work;
    sum.overtimeWork = high.overtimeWork - low.overtimeWork;
    sum.actualWork = high.actualWork - low.actualWork;
    sum.actualOvertimeWork = high.actualOvertimeWork - low.actualOvertimeWork;
    sum.cost = high.cost - low.cost;
    sum.actualCost = high.actualCost - low.actualCost;
    updateCumulativeWork();
    // This is the work from the array's first day through the last day of the range, not the
    // range's own work.
    sum.cumulativeWork = m_cumulativeWork[size_t(end - 1)];
    sum.hasValue = sum.duration != 0 || sum.work > 0 || sum.cost > 0;
    return sum;
}

QDebug operator<<(QDebug debug, const PLUsageDetailValue& value)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "Usage(duration " << value.duration << ", available " << value.availableMinutes << ", work "
                    << value.work << ", overtime " << value.overtimeWork << ", actual " << value.actualWork
                    << ", actual overtime " << value.actualOvertimeWork << ", cumulative " << value.cumulativeWork
                    << ", cost " << value.cost << ", actual cost " << value.actualCost
                    << (value.overAllocated ? ", over-allocated" : "") << (value.hasValue ? "" : ", no value") << ')';
    return debug;
}

void PrintTo(const PLUsageDetailValue& value, std::ostream* os)
{
    QString text;
    // The temporary writes its buffer out to text when it is destroyed at the end of this
    // statement.
    QDebug(&text) << value;
    *os << text.toStdString();
}
