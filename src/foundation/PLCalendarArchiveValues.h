#pragma once

#include "foundation/PLDateTime.h"
#include "platform/PLArchiveReader.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

// Reading helpers shared by the calendar classes' archive code. A calendar archive is read leniently: a value
// that does not fit is replaced by a default instead of failing the whole project archive.

/// An integer key read as 32 bits; missing or out of range gives fallback.
inline int32_t decodeCalendarInt32(PLArchiveReader& coder, const QString& key, int32_t fallback = 0)
{
    if (!coder.containsValueForKey(key))
        return fallback;
    const int64_t value = coder.decodeInt64(key);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return fallback;
    return static_cast<int32_t>(value);
}

/// A date key; missing, or before the years a file may hold, gives PLNoDate. A date after them stands for
/// an open end ("until further notice"): it reads as the last minute a file may hold, so that the work week
/// or exception is kept and bounded like any far date.
inline PLDateTime decodeCalendarDate(PLArchiveReader& coder, const QString& key)
{
    if (!coder.containsValueForKey(key))
        return PLNoDate;
    const int64_t stored = coder.decodeInt64(key);
    if (!isNoDate(stored) && stored >= PLEndOfFileDates)
        return PLEndOfFileDates - 1;
    return checkedFileDate(stored);
}

/// A string key; a value of another type gives a null string instead of failing the archive.
inline QString decodeCalendarString(PLArchiveReader& coder, const QString& key)
{
    const QVariant value = coder.decodeObject(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

/// The key of a working-time slot field: "FromTime0", "ToTime3", "Duration4".
inline QString calendarSlotKey(const char* field, int index)
{
    return QLatin1String(field) + QString::number(index);
}

/// The last day a stretch of days starting at start may reach: far enough for any real calendar, near
/// enough that expanding it day by day stays cheap.
PLDateTime boundedCalendarFinish(PLDateTime start, PLDateTime finish);

/// Sorts work weeks or exception definitions by their compareDates order, keeping equal ones in place.
template <class T> void sortByDates(QList<std::shared_ptr<T>>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->compareDates(*b) < 0; });
}
