#include "model/timephased/PLUsageDetailValues.h"

#include "foundation/PLException.h"
#include "model/timephased/PLUsageDetailSums.h"
#include "platform/PLLocalizedString.h"

#include <QDebug>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
#include <ostream>
#include <type_traits>

namespace {

[[noreturn]] void raiseCannotAllocateMemory()
{
    throw PLException(QStringLiteral("PLCannotAllocateMemoryException"),
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLMemoryAllocationError")));
}

} // namespace

namespace {

bool isZero(double value)
{
    // Bits, not value: a stored -0 reads back as -0.
    return std::bit_cast<uint64_t>(value) == 0;
}

bool hasNoExtraFigures(const PLUsageDetailValue& value)
{
    return isZero(value.overtimeWork) && isZero(value.actualWork) && isZero(value.actualOvertimeWork)
        && isZero(value.actualCost);
}

bool fitsInt32(PLDuration duration)
{
    return duration >= INT32_MIN && duration <= INT32_MAX;
}

} // namespace

void PLUsageDetailValues::clear()
{
    m_days = {};
    m_palette = {};
    m_codes = {};
    m_coded = false;
    m_count = 0;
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
    if (isNoDate(start) || count > MaxDays
        || startOfDay(start) > PLDistantFutureDateTime - (days + 1) * PLMinutesPerDay) {
        clear();
        if (!isNoDate(start) && count > MaxDays)
            raiseCannotAllocateMemory();
        return;
    }
    // An array rebuilt at about its old size keeps its memory; one that shrank a lot gives it back.
    if (std::max(m_days.capacity(), m_codes.capacity()) > 2 * size_t(days) + 64)
        clear();
    m_extras.clear();
    m_wideDurations.clear();
    m_cumulativeWork.clear();
    m_cumulativeWorkStale = true;
    m_runningSums.clear();
    m_peakUnits = 0;
    try {
        // Every day the zero record: a byte a day until the days are set. A build sets every day, so no
        // record is written twice.
        m_days.clear();
        m_palette.assign(1, Day {});
        m_codes.assign(size_t(days), 0);
    } catch (const std::bad_alloc&) {
        clear();
        raiseCannotAllocateMemory();
    }
    m_coded = true;
    m_count = size_t(days);
    m_firstDay = startOfDay(start);
}

int64_t PLUsageDetailValues::indexOf(PLDateTime date) const
{
    if (m_count == 0 || date == PLNoDate || date == PLDistantFutureDateTime || date < m_firstDay)
        return -1;
    const int64_t index = (date - m_firstDay) / PLMinutesPerDay;
    return index < int64_t(m_count) ? index : -1;
}

std::vector<PLUsageDetailValues::Extra>& PLUsageDetailValues::extras()
{
    if (m_extras.empty())
        m_extras.assign(m_count, Extra {});
    return m_extras;
}

void PLUsageDetailValues::layOutDays()
{
    // Sized before anything changes, so that an allocation failure leaves the coded days readable.
    if (m_palette.size() == 1) {
        m_days.assign(m_count, m_palette.front());
    } else {
        m_days.resize(m_count);
        for (size_t i = 0; i < m_count; ++i)
            m_days[i] = m_palette[m_codes[i]];
    }
    m_coded = false;
    m_palette.clear();
}

namespace {

/// The bits of a record as the coding compares and files them, taken straight from the caller's values
/// (a record put together in memory first would be read back wider than it was written).
struct DayBits
{
    uint64_t work;
    uint64_t availableMinutes;
    uint64_t cost;
    /// The duration and the over-allocation in one word.
    uint64_t tag;

    static uint64_t tagOf(int32_t duration, bool overAllocated)
    {
        return uint64_t(uint32_t(duration)) << 1 | uint64_t(overAllocated);
    }

    uint64_t hash() const
    {
        uint64_t hash = work * 0x9E3779B97F4A7C15ULL;
        hash = (hash ^ availableMinutes) * 0x9E3779B97F4A7C15ULL;
        hash = (hash ^ cost) * 0x9E3779B97F4A7C15ULL;
        return (hash ^ tag) * 0x9E3779B97F4A7C15ULL;
    }
};

} // namespace

bool PLUsageDetailValues::codeDays(const PLUsageDetailValue* values)
{
    // The records met so far, filed by their bits in a table of this thread; a slot is in use when it
    // carries this call's stamp, so the table is never cleared between arrays.
    struct Slot
    {
        uint32_t stamp = 0;
        uint8_t code = 0;
    };
    constexpr size_t slots = 1024;
    thread_local std::vector<Slot> table(slots);
    thread_local uint32_t stamp = 0;
    if (++stamp == 0) {
        std::fill(table.begin(), table.end(), Slot {});
        stamp = 1;
    }
    m_palette.clear();
    m_codes.resize(m_count);
    // The bits of each distinct record beside it, so that a day is compared with words already at hand.
    thread_local std::vector<DayBits> paletteBits;
    paletteBits.clear();
    const auto same = [](const DayBits& a, const DayBits& b) {
        return a.work == b.work && a.availableMinutes == b.availableMinutes && a.cost == b.cost && a.tag == b.tag;
    };
    // The record of the day before, and the one before it that differs: days mostly repeat one of the two
    // (a working week and its weekend).
    uint8_t previous = 0;
    uint8_t earlier = 0;
    DayBits previousBits {};
    uint8_t* codes = m_codes.data();
    for (size_t i = 0; i < m_count; ++i) {
        const PLUsageDetailValue& value = values[i];
        if (!fitsInt32(value.duration))
            return false;
        const DayBits bits { std::bit_cast<uint64_t>(value.work), std::bit_cast<uint64_t>(value.availableMinutes),
            std::bit_cast<uint64_t>(value.cost), DayBits::tagOf(int32_t(value.duration), value.overAllocated) };
        if (i > 0 && same(previousBits, bits)) {
            codes[i] = previous;
            continue;
        }
        previousBits = bits;
        if (i > 0 && same(paletteBits[earlier], bits)) {
            std::swap(previous, earlier);
            codes[i] = previous;
            continue;
        }
        size_t at = size_t(bits.hash() >> 54);
        while (table[at].stamp == stamp && !same(paletteBits[table[at].code], bits))
            at = (at + 1) % slots;
        if (table[at].stamp != stamp) {
            if (m_palette.size() > UINT8_MAX)
                return false;
            table[at] = { stamp, uint8_t(m_palette.size()) };
            m_palette.push_back(
                Day { value.work, value.availableMinutes, value.cost, int32_t(value.duration), value.overAllocated });
            paletteBits.push_back(bits);
        }
        earlier = previous;
        previous = table[at].code;
        codes[i] = previous;
    }
    return true;
}

void PLUsageDetailValues::setDuration(size_t index, PLDuration duration)
{
    if (m_wideDurations.empty()) {
        if (duration >= INT32_MIN && duration <= INT32_MAX) {
            m_days[index].duration = int32_t(duration);
            return;
        }
        m_wideDurations.reserve(m_count);
        for (const Day& day : m_days)
            m_wideDurations.push_back(day.duration);
    }
    m_wideDurations[index] = duration;
}

PLUsageDetailValue PLUsageDetailValues::at(size_t index) const
{
    const Day& day = dayRecord(index);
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
    updateCumulativeWork();
    value.cumulativeWork = m_cumulativeWork[index];
    return value;
}

void PLUsageDetailValues::set(size_t index, const PLUsageDetailValue& value)
{
    m_runningSums.clear();
    Day& day = plainDays()[index];
    day.overAllocated = value.overAllocated;
    setDuration(index, value.duration);
    day.availableMinutes = value.availableMinutes;
    // Only new work makes the running sums stale: setting other figures day by day stays linear.
    if (std::bit_cast<uint64_t>(day.work) != std::bit_cast<uint64_t>(value.work))
        m_cumulativeWorkStale = true;
    day.work = value.work;
    day.cost = value.cost;
    if (!m_extras.empty() || !isZero(value.overtimeWork) || !isZero(value.actualWork)
        || !isZero(value.actualOvertimeWork) || !isZero(value.actualCost)) {
        Extra& extra = extras()[index];
        extra.overtimeWork = value.overtimeWork;
        extra.actualWork = value.actualWork;
        extra.actualOvertimeWork = value.actualOvertimeWork;
        extra.actualCost = value.actualCost;
    }
}

void PLUsageDetailValues::setAll(const PLUsageDetailValue* values)
{
    m_runningSums.clear();
    m_cumulativeWorkStale = true;
    // Every day is overwritten: figures apart from the records start again from none.
    m_extras.clear();
    m_wideDurations.clear();
    if (codeDays(values)) {
        m_coded = true;
        for (size_t i = 0; i < m_count; ++i) {
            const PLUsageDetailValue& value = values[i];
            if (hasNoExtraFigures(value))
                continue;
            Extra& extra = extras()[i];
            extra.overtimeWork = value.overtimeWork;
            extra.actualWork = value.actualWork;
            extra.actualOvertimeWork = value.actualOvertimeWork;
            extra.actualCost = value.actualCost;
        }
        return;
    }
    // Too many distinct records, or a duration beyond 32 bits: a record per day.
    m_days.resize(m_count);
    m_coded = false;
    m_palette.clear();
    for (size_t i = 0; i < m_count; ++i)
        set(i, values[i]);
}

std::vector<PLUsageDetailValue> PLUsageDetailValues::days() const
{
    std::vector<PLUsageDetailValue> days;
    days.reserve(m_count);
    for (size_t i = 0; i < m_count; ++i)
        days.push_back(at(i));
    return days;
}

namespace {

/// The minutes a record's units are measured against: the calendar's working minutes of its day. A record
/// whose availability was raised to its own work (more work than the calendar has time, as an assignment
/// above 100 % does) would always come out at 100 % and never over-allocate its resource; it is measured
/// against the working minutes it spans instead.
double unitsDivisor(const PLUsageDetailValue& value)
{
    const bool raised = value.availableMinutes > 0 && value.availableMinutes == value.work;
    if (raised && value.duration > 0 && value.work > double(value.duration))
        return double(value.duration);
    return value.availableMinutes;
}

} // namespace

double PLUsageDetailValues::add(size_t index, const PLUsageDetailValue& value, bool withWork)
{
    m_runningSums.clear();
    Day& day = plainDays()[index];
    setDuration(index, durationAt(index) + value.duration);
    day.cost += value.cost;
    if (!m_extras.empty() || !isZero(value.actualCost))
        extras()[index].actualCost += value.actualCost;
    if (!withWork)
        return 0;
    day.availableMinutes = std::max(day.availableMinutes, value.work);
    day.work += value.work;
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
    const double available = unitsDivisor(value);
    if (!(available > 0))
        return 0;
    const double units = (day.work - overtime) / available;
    m_peakUnits = std::max(m_peakUnits, units);
    return units;
}

bool PLUsageDetailValues::addRun(
    size_t index, const PLUsageDetailValue* values, size_t count, bool withWork, const double* maxUnits)
{
    if (count == 0)
        return false;
    std::vector<Day>& days = plainDays();
    m_runningSums.clear();
    bool overAllocated = false;
    size_t k = 0;
    // The common days, while no figure is kept apart, are added here as add would, the peak units kept at
    // hand and the loop made for the run's kind; from the first other day on every day goes through add.
    if (m_extras.empty() && m_wideDurations.empty()) {
        Day* run = days.data() + index;
        double peakUnits = m_peakUnits;
        const double limit = maxUnits ? *maxUnits : 0;
        const auto addCommonDays = [&](auto withWorkKind, auto checkUnitsKind) {
            constexpr bool addsWork = decltype(withWorkKind)::value;
            constexpr bool checksUnits = decltype(checkUnitsKind)::value;
            for (; k < count; ++k) {
                const PLUsageDetailValue& value = values[k];
                Day& day = run[k];
                const uint64_t extraBits = std::bit_cast<uint64_t>(value.overtimeWork)
                    | std::bit_cast<uint64_t>(value.actualWork) | std::bit_cast<uint64_t>(value.actualOvertimeWork)
                    | std::bit_cast<uint64_t>(value.actualCost);
                if (extraBits != 0 || !fitsInt32(value.duration))
                    break;
                const PLDuration duration = PLDuration(day.duration) + value.duration;
                if (!fitsInt32(duration))
                    break;
                double units = 0;
                day.duration = int32_t(duration);
                day.cost += value.cost;
                if constexpr (addsWork) {
                    day.availableMinutes = std::max(day.availableMinutes, value.work);
                    day.work += value.work;
                    if (const double available = unitsDivisor(value); available > 0) {
                        // The overtime is 0 here.
                        units = day.work / available;
                        peakUnits = std::max(peakUnits, units);
                    }
                }
                if constexpr (checksUnits) {
                    day.overAllocated = unitsExceedMaximum(units, limit);
                    overAllocated = overAllocated || day.overAllocated;
                }
            }
        };
        if (withWork && maxUnits)
            addCommonDays(std::true_type {}, std::true_type {});
        else if (withWork)
            addCommonDays(std::true_type {}, std::false_type {});
        else if (maxUnits)
            addCommonDays(std::false_type {}, std::true_type {});
        else
            addCommonDays(std::false_type {}, std::false_type {});
        m_peakUnits = peakUnits;
        if (withWork && k > 0)
            m_cumulativeWorkStale = true;
    }
    // Days with overtime or actual figures (a started assignment's): once the extra figures are kept, which
    // add would begin at the first such day of work, every day adds into them as add does.
    if (k < count && m_wideDurations.empty()
        && (!m_extras.empty() || !isZero(values[k].actualCost) || (withWork && !hasNoExtraFigures(values[k])))) {
        Day* run = days.data() + index;
        Extra* extraRun = extras().data() + index;
        double peakUnits = m_peakUnits;
        const size_t from = k;
        for (; k < count; ++k) {
            const PLUsageDetailValue& value = values[k];
            Day& day = run[k];
            if (!fitsInt32(value.duration))
                break;
            const PLDuration duration = PLDuration(day.duration) + value.duration;
            if (!fitsInt32(duration))
                break;
            Extra& extra = extraRun[k];
            day.duration = int32_t(duration);
            day.cost += value.cost;
            extra.actualCost += value.actualCost;
            double units = 0;
            if (withWork) {
                day.availableMinutes = std::max(day.availableMinutes, value.work);
                day.work += value.work;
                extra.overtimeWork += value.overtimeWork;
                extra.actualWork += value.actualWork;
                extra.actualOvertimeWork += value.actualOvertimeWork;
                if (const double available = unitsDivisor(value); available > 0) {
                    units = (day.work - extra.overtimeWork) / available;
                    peakUnits = std::max(peakUnits, units);
                }
            }
            if (maxUnits) {
                day.overAllocated = unitsExceedMaximum(units, *maxUnits);
                overAllocated = overAllocated || day.overAllocated;
            }
        }
        m_peakUnits = peakUnits;
        if (withWork && k > from)
            m_cumulativeWorkStale = true;
    }
    for (; k < count; ++k) {
        const double units = add(index + k, values[k], withWork);
        if (maxUnits) {
            Day& day = days[index + k];
            day.overAllocated = unitsExceedMaximum(units, *maxUnits);
            overAllocated = overAllocated || day.overAllocated;
        }
    }
    return overAllocated;
}

void PLUsageDetailValues::updateCumulativeWork() const
{
    if (!m_cumulativeWorkStale && m_cumulativeWork.size() == m_count)
        return;
    m_cumulativeWork.resize(m_count);
    double cumulative = 0;
    for (size_t i = 0; i < m_count; ++i) {
        cumulative += dayRecord(i).work;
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
    settleHasValue(value);
    return value;
}

void PLUsageDetailValues::copyDays(const PLUsageDetailValues& other)
{
    const size_t count = std::min(m_count, other.m_count);
    for (size_t i = 0; i < count; ++i)
        set(i, other.at(i));
}

PLUsageDetailValue PLUsageDetailValues::sumOfDays(PLDateTime from, PLDateTime to) const
{
    PLUsageDetailValue sum;
    if (m_count == 0 || isNoDate(from) || isNoDate(to) || to <= from)
        return sum;
    // The days stepped through are consecutive elements, from the one that holds from on.
    const int64_t dayCount = (to - from + PLMinutesPerDay - 1) / PLMinutesPerDay;
    const int64_t firstIndex = from >= m_firstDay ? (from - m_firstDay) / PLMinutesPerDay
                                                  : -((m_firstDay - from + PLMinutesPerDay - 1) / PLMinutesPerDay);
    const int64_t begin = std::clamp<int64_t>(firstIndex, 0, int64_t(m_count));
    const int64_t end = std::clamp<int64_t>(firstIndex + dayCount, 0, int64_t(m_count));
    if (begin >= end)
        return sum;
    // A few days are added up directly: a recalculation asks most arrays once, and running sums would be
    // made and dropped again for each. So are the days from the first on (the earned value of every entry
    // asks for them once per recalculation): the running sums through a day are added up from the first day
    // in the same order, so the direct sum is the same to the bit.
    constexpr int64_t DirectDays = 31;
    if (m_runningSums.size() != m_count + 1 && (end - begin <= DirectDays || begin == 0)) {
        // From the first day on, the work summed is the cumulative work through the last day, added up in
        // the same order: the cumulative array need not be made for it.
        if (begin > 0)
            updateCumulativeWork();
        for (int64_t i = begin; i < end; ++i) {
            const Day& day = dayRecord(size_t(i));
            sum.duration += durationAt(size_t(i));
            sum.work += day.work;
            sum.cost += day.cost;
            sum.overAllocated = sum.overAllocated || day.overAllocated;
        }
        if (!m_extras.empty()) {
            for (int64_t i = begin; i < end; ++i) {
                const Extra& extra = m_extras[size_t(i)];
                sum.overtimeWork += extra.overtimeWork;
                sum.actualWork += extra.actualWork;
                sum.actualOvertimeWork += extra.actualOvertimeWork;
                sum.actualCost += extra.actualCost;
            }
        }
        sum.cumulativeWork = begin == 0 ? sum.work : m_cumulativeWork[size_t(end - 1)];
        settleHasValue(sum);
        return sum;
    }
    if (m_runningSums.size() != m_count + 1) {
        m_runningSums.assign(m_count + 1, RunningSum {});
        for (size_t i = 0; i < m_count; ++i) {
            const PLUsageDetailValue day = at(i);
            RunningSum next = m_runningSums[i];
            next.duration += double(day.duration);
            next.work += day.work;
            next.overtimeWork += day.overtimeWork;
            next.actualWork += day.actualWork;
            next.actualOvertimeWork += day.actualOvertimeWork;
            next.cost += day.cost;
            next.actualCost += day.actualCost;
            next.overAllocatedDays += day.overAllocated ? 1 : 0;
            m_runningSums[i + 1] = next;
        }
    }
    const RunningSum& low = m_runningSums[size_t(begin)];
    const RunningSum& high = m_runningSums[size_t(end)];
    sum.duration = PLDuration(high.duration - low.duration);
    sum.work = high.work - low.work;
    sum.overtimeWork = high.overtimeWork - low.overtimeWork;
    sum.actualWork = high.actualWork - low.actualWork;
    sum.actualOvertimeWork = high.actualOvertimeWork - low.actualOvertimeWork;
    sum.cost = high.cost - low.cost;
    sum.actualCost = high.actualCost - low.actualCost;
    sum.overAllocated = high.overAllocatedDays > low.overAllocatedDays;
    updateCumulativeWork();
    sum.cumulativeWork = m_cumulativeWork[size_t(end - 1)];
    settleHasValue(sum);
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
    QDebug(&text) << value;
    *os << text.toStdString();
}
