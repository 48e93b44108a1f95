#include "model/PLUsageDetailValues.h"

#include "foundation/PLException.h"
#include "platform/PLLocalizedString.h"

#include <QDebug>

#include <algorithm>
#include <new>
#include <ostream>

namespace {

[[noreturn]] void raiseCannotAllocateMemory()
{
    throw PLException(QStringLiteral("PLCannotAllocateMemoryException"),
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLMemoryAllocationError")));
}

} // namespace

void PLUsageDetailValues::clear()
{
    m_days.clear();
    m_days.shrink_to_fit();
    m_firstDay = PLNoDate;
    m_peakUnits = 0;
    m_cumulativeWorkStale = false;
}

void PLUsageDetailValues::allocate(PLDateTime start, int64_t count)
{
    clear();
    // Callers size the array from real dates; without one there is no day to index from.
    if (isNoDate(start))
        return;
    if (count > MaxDays)
        raiseCannotAllocateMemory();
    // Every day's end must be a date, so that the callers can step through the days unchecked.
    const int64_t days = std::max<int64_t>(count, 1);
    if (startOfDay(start) > PLDistantFutureDateTime - (days + 1) * PLMinutesPerDay)
        return;
    try {
        m_days.assign(size_t(days), PLUsageDetailValue {});
    } catch (const std::bad_alloc&) {
        clear();
        raiseCannotAllocateMemory();
    }
    m_firstDay = startOfDay(start);
}

int64_t PLUsageDetailValues::indexOf(PLDateTime date) const
{
    if (m_days.empty() || date == PLNoDate || date == PLDistantFutureDateTime || date < m_firstDay)
        return -1;
    const int64_t index = (date - m_firstDay) / PLMinutesPerDay;
    return index < int64_t(m_days.size()) ? index : -1;
}

double PLUsageDetailValues::add(size_t index, const PLUsageDetailValue& value, bool withWork)
{
    PLUsageDetailValue& day = m_days[index];
    day.duration += value.duration;
    day.cost += value.cost;
    day.actualCost += value.actualCost;
    if (!withWork)
        return 0;
    day.availableMinutes = std::max(day.availableMinutes, value.work);
    day.work += value.work;
    day.overtimeWork += value.overtimeWork;
    day.actualWork += value.actualWork;
    day.actualOvertimeWork += value.actualOvertimeWork;
    day.cumulativeWork = index == 0 ? day.work : m_days[index - 1].cumulativeWork + day.work;
    m_cumulativeWorkStale = true;
    if (!(value.availableMinutes > 0))
        return 0;
    const double units = (day.work - day.overtimeWork) / value.availableMinutes;
    m_peakUnits = std::max(m_peakUnits, units);
    return units;
}

void PLUsageDetailValues::updateCumulativeWork()
{
    double cumulative = 0;
    for (PLUsageDetailValue& day : m_days) {
        cumulative += day.work;
        day.cumulativeWork = cumulative;
    }
    m_cumulativeWorkStale = false;
}

PLUsageDetailValue PLUsageDetailValues::valueForDate(PLDateTime date) const
{
    const int64_t index = indexOf(date);
    if (index < 0)
        return PLUsageDetailValue {};
    PLUsageDetailValue value = m_days[size_t(index)];
    if (m_cumulativeWorkStale) {
        double cumulative = 0;
        for (int64_t i = 0; i <= index; ++i)
            cumulative += m_days[size_t(i)].work;
        value.cumulativeWork = cumulative;
    }
    value.hasValue = value.duration != 0 || value.work > 0 || value.cost > 0;
    return value;
}

void PLUsageDetailValues::copyDays(const PLUsageDetailValues& other)
{
    const size_t count = std::min(m_days.size(), other.m_days.size());
    std::copy_n(other.m_days.begin(), count, m_days.begin());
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
