#pragma once

#include <QDateTime>

#include <cmath>
#include <optional>

/// Milliseconds from 1970-01-01 to 2001-01-01 00:00 UTC, the reference date of archived dates (`NS.time`).
inline constexpr qint64 PLArchiveReferenceDateMSecs = 978307200000LL;

/// The seconds after the reference date that an archived date stores.
inline double archivedTimeFromDate(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch() - PLArchiveReferenceDateMSecs) / 1000.0;
}

/// The date of archived seconds after the reference date, to the millisecond; nothing when the value is not
/// a number or lies beyond about 300,000 years either way (far beyond any plan, well inside QDateTime).
inline std::optional<QDateTime> dateFromArchivedTime(double seconds)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e13)
        return std::nullopt;
    const qint64 msecs = qint64(std::llround(seconds * 1000.0)) + PLArchiveReferenceDateMSecs;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}
