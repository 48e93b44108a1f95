#pragma once

#include <QLatin1String>
#include <QString>

#include <algorithm>
#include <cstdint>

/// The deepest outline level an encoded outline name holds: its four digits carry the level + 1000.
inline constexpr int64_t PLMaximumOutlineNameLevel = 8999;

/// The value of the outline name columns: "PL", the state ('N' no arrow, 'O' expanded summary, 'C'
/// collapsed summary), the level + 1000 in four digits and the name. Levels past the four digits (only a
/// damaged or foreign file has them) are written as the deepest one, so the name is never read as digits.
inline QString PLEncodedOutlineName(QChar state, int64_t level, const QString& name)
{
    const int64_t stored = std::clamp<int64_t>(level, 0, PLMaximumOutlineNameLevel) + 1000;
    return QLatin1String("PL") + state + QString::number(stored) + (name.isNull() ? QLatin1String("") : name);
}
