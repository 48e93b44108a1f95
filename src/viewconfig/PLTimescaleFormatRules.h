#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLTimescale.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

class PLTimelineClientDisplayConfig;

// The rules of the timescale's format and custom-range popovers, apart from their controls: which label
// formats a tier offers, how many bottom units a column may hold, the bounds of the margins, and how a new
// end of the custom range moves the other end.

/// One item of a tier's label pop-up: the title shown and the format code it stands for.
struct PLTimelineLabelItem
{
    QString title;
    int64_t code = 0;
    bool operator==(const PLTimelineLabelItem&) const = default;
};

/// The label formats of a unit that have a sample text, in code order; a run of equal samples is told apart
/// by " (2)", " (3)" … after the first.
QList<PLTimelineLabelItem> timelineLabelItems(PLTimelineClientDisplayConfig& config, PLTimelineUnitType unit);

/// The most bottom units one column may hold: 10 years, 4 quarters, 12 months, 10 weeks, 7 days, 12 hours,
/// 60 minutes.
uint64_t largestTileFactorForUnit(PLTimelineUnitType unit);

/// Columns before and after the project are bounded as the archive bounds them.
inline constexpr int64_t largestTimelineMargin = 1000;

/// The custom range after a new start: nothing when the value is no date or the current start. Day and coarser
/// units cut it to the start of its day; a finish before it becomes the start moved by tile − 1 units.
std::optional<std::pair<PLDateTime, PLDateTime>> customRangeForNewStart(
    PLDateTime value, PLDateTime start, PLDateTime finish, PLTimelineUnitType unit, uint64_t tileFactor);
/// The custom range after a new finish: likewise; a start after it becomes the finish moved back by tile + 1
/// units.
std::optional<std::pair<PLDateTime, PLDateTime>> customRangeForNewFinish(
    PLDateTime value, PLDateTime start, PLDateTime finish, PLTimelineUnitType unit, uint64_t tileFactor);
