/*
 * Works out the label choices of a tier and the custom range that follows from editing one of its
 * ends. The range functions only return a new pair of dates and store nothing, so the caller has
 * to apply the result.
 */
#include "viewconfig/PLTimescaleFormatRules.h"

#include "viewconfig/PLTimelineClientDisplayConfig.h"

namespace {

// Hours and minutes are the only units that keep the time of day of a custom date.
bool cutsToDays(PLTimelineUnitType unit)
{
    return unit != PLTimelineUnitType::Hour && unit != PLTimelineUnitType::Minute;
}

} // namespace

QList<PLTimelineLabelItem> timelineLabelItems(PLTimelineClientDisplayConfig& config, PLTimelineUnitType unit)
{
    QList<PLTimelineLabelItem> items;
    const auto [first, count] = PLTimelineClientDisplayConfig::formatRangeForTimelineUnitType(unit);
    QString lastSample;
    int repeat = 1;
    for (int64_t code = first; code < first + count; ++code) {
        const QString sample = config.displayValueForTimelineFormat(code);
        // Skipping leaves lastSample as it was, so equal samples on both sides of an empty one
        // still count as one run and the second gets "(2)".
        if (sample.isEmpty())
            continue;
        if (sample == lastSample) {
            ++repeat;
            items.append({ sample + QStringLiteral(" (%1)").arg(repeat), code });
            continue;
        }
        lastSample = sample;
        repeat = 1;
        items.append({ sample, code });
    }
    return items;
}

uint64_t largestTileFactorForUnit(PLTimelineUnitType unit)
{
    switch (unit) {
    case PLTimelineUnitType::Year:
        return 10;
    case PLTimelineUnitType::Quarter:
        return 4;
    case PLTimelineUnitType::Month:
        return 12;
    case PLTimelineUnitType::Week:
        return 10;
    case PLTimelineUnitType::Day:
        return 7;
    case PLTimelineUnitType::Hour:
        return 12;
    case PLTimelineUnitType::Minute:
        return 60;
    }
    // Reached only by a value outside the listed units. Without a default case, compilers can warn
    // when a new unit is not handled.
    return 1;
}

std::optional<std::pair<PLDateTime, PLDateTime>> customRangeForNewStart(
    PLDateTime value, PLDateTime start, PLDateTime finish, PLTimelineUnitType unit, uint64_t tileFactor)
{
    if (isNoDate(value) || value == start)
        return std::nullopt;
    if (cutsToDays(unit))
        value = startOfDay(value);
    // A factor of 0 counts as 1, so the finish below cannot land before the new start.
    const int64_t tile = int64_t(std::max<uint64_t>(tileFactor, 1));
    // With 3 days per column, a start of 10 March and a finish of 5 March, the finish becomes 12
    // March. A missing finish stays missing.
    if (!isNoDate(finish) && finish < value)
        finish = addTimescaleUnits(value, tile - 1, unit);
    return std::pair { value, finish };
}

std::optional<std::pair<PLDateTime, PLDateTime>> customRangeForNewFinish(
    PLDateTime value, PLDateTime start, PLDateTime finish, PLTimelineUnitType unit, uint64_t tileFactor)
{
    if (isNoDate(value) || value == finish)
        return std::nullopt;
    if (cutsToDays(unit))
        value = startOfDay(value);
    const int64_t tile = int64_t(std::max<uint64_t>(tileFactor, 1));
    // With 3 days per column, a finish of 10 March and a start of 15 March, the start moves back 4
    // days to 6 March.
    if (!isNoDate(start) && value < start)
        start = addTimescaleUnits(value, -(tile + 1), unit);
    return std::pair { start, value };
}
