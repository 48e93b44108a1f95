/*
 * Chooses the units, label formats and column width of the three timescale tiers, and works out
 * the dates the timeline spans. Row 2 is the bottom tier; its unit and m_timelineTileFactor, the
 * number of units per column, drive both the presets and the range. Zooming moves that pair one
 * step along a fixed scale and then applies the matching preset. The range comes from the custom
 * dates if they are in use and complete, otherwise from the project with margins, and is then
 * fitted to the bottom unit. Changes take their undo data before they touch the state.
 */
#include "foundation/PLDatePatternFormatter.h"
#include "model/project/PLProject.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

namespace {

using Tier = std::pair<PLTimelineUnitType, uint64_t>;
using Tiers = std::array<Tier, 3>;

constexpr auto year = PLTimelineUnitType::Year, quarter = PLTimelineUnitType::Quarter,
               month = PLTimelineUnitType::Month, week = PLTimelineUnitType::Week, day = PLTimelineUnitType::Day,
               hour = PLTimelineUnitType::Hour, minute = PLTimelineUnitType::Minute;

// One zoom step from the bottom unit u with t units per column; nullopt at the end of the scale.
std::optional<Tier> zoomStep(bool in, PLTimelineUnitType u, uint64_t t)
{
    // From one day per column, zooming in runs through 6, 3 and 1 hours, then 15 minutes and 1
    // minute, where the scale ends. Factors between the steps join the nearest branch: 5 days go
    // to 1 day, 2 days go to 6 hours.
    if (in) {
        switch (u) {
        case year:
            return std::pair { quarter, 1 };
        case quarter:
            return std::pair { month, 1 };
        case month:
            return std::pair { week, 1 };
        case week:
            return std::pair { day, 1 };
        case day:
            return t > 6 ? std::pair { day, 3 } : t >= 3 ? std::pair { day, 1 } : std::pair { hour, 6 };
        case hour:
            return t > 5 ? std::pair { hour, 3 } : t >= 3 ? std::pair { hour, 1 } : std::pair { minute, 15 };
        case minute:
            // The explicit optional gives both branches of the conditional a common type, which a
            // bare pair and nullopt do not have.
            return t != 1 ? std::optional(std::pair { minute, 1 }) : std::nullopt;
        default:
            return std::nullopt;
        }
    }
    // Zooming out from 1 day passes 3 and 7 days before it reaches 1 week, while zooming in from a
    // week goes straight to 1 day.
    switch (u) {
    case minute:
        return t < 15 ? std::pair { minute, 15 } : std::pair { hour, 1 };
    case hour:
        return t < 3 ? std::pair { hour, 3 } : t <= 5 ? std::pair { hour, 6 } : std::pair { day, 1 };
    case day:
        return t < 3 ? std::pair { day, 3 } : t <= 6 ? std::pair { day, 7 } : std::pair { week, 1 };
    case week:
        return std::pair { month, 1 };
    case month:
        return std::pair { quarter, 1 };
    case quarter:
        return std::pair { year, 1 };
    case year:
        return t != 1 ? std::optional(std::pair { year, 1 }) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// Counts the distant future as no date too, so an open-ended value falls through to the next
// fallback in updateTimelineRange.
bool isDate(PLDateTime t)
{
    return !isNoDate(t) && t != PLDistantFutureDateTime;
}

} // namespace

// Presets and zoom.

void PLTimelineClientDisplayConfig::applyPreset(const Tiers& tiers)
{
    // Must come before the loop, which overwrites the tiers the undo data has to hold.
    registerTimelineUndo(QStringLiteral("PLUndoActionChangeTimeline"));
    for (int row = 0; row < 3; ++row) {
        m_timelineUnitType[row] = tiers[row].first;
        m_timelineDisplayFormat[row] = tiers[row].second;
    }
    recomputeAllFlags();
    timescaleDidChange();
    postFormatChange(QStringLiteral("PLTimelineAllValues"));
}

// Gives the tiers from top to bottom, each as a unit and a label format code. The tile factor only
// selects among variants here; applying a preset leaves it unchanged.
Tiers PLTimelineClientDisplayConfig::presetTiersForUnitType(PLTimelineUnitType unit, uint64_t tileFactor)
{
    switch (unit) {
    case year:
        return Tiers { Tier { year, 102 }, Tier { year, 102 }, Tier { year, 100 } };
    case quarter:
        return Tiers { Tier { year, 102 }, Tier { year, 100 }, Tier { quarter, 82 } };
    case month:
        return Tiers { Tier { year, 100 }, Tier { quarter, 81 }, Tier { month, 63 } };
    case week:
        return Tiers { Tier { quarter, 80 }, Tier { month, 60 }, Tier { week, 44 } };
    case hour:
        // The day tier above the hours takes another label format once a column holds 6 hours or
        // more.
        return Tiers { Tier { week, 44 }, Tier { day, tileFactor >= 6 ? 2u : 0u }, Tier { hour, 132 } };
    case minute:
        return Tiers { Tier { day, 0 }, Tier { hour, 131 }, Tier { minute, 121 } };
    default:
        // Days, and any unit not listed above, depend on the column width: factor 1 gives month,
        // week and day, factor 7 gives quarter, month and day. Above 7 the bottom tier itself
        // becomes weeks.
        if (tileFactor <= 2)
            return Tiers { Tier { month, 60 }, Tier { week, 44 }, Tier { day, 9 } };
        if (tileFactor <= 7)
            return Tiers { Tier { quarter, 80 }, Tier { month, 60 }, Tier { day, 13 } };
        return Tiers { Tier { quarter, 80 }, Tier { month, 61 }, Tier { week, 13 } };
    }
}

void PLTimelineClientDisplayConfig::formatTimelineYear()
{
    applyPreset(presetTiersForUnitType(year, m_timelineTileFactor));
}

void PLTimelineClientDisplayConfig::formatTimelineQuarter()
{
    applyPreset(presetTiersForUnitType(quarter, m_timelineTileFactor));
}

void PLTimelineClientDisplayConfig::formatTimelineMonth()
{
    applyPreset(presetTiersForUnitType(month, m_timelineTileFactor));
}

void PLTimelineClientDisplayConfig::formatTimelineWeek()
{
    applyPreset(presetTiersForUnitType(week, m_timelineTileFactor));
}

void PLTimelineClientDisplayConfig::formatTimelineDay()
{
    applyPreset(presetTiersForUnitType(day, m_timelineTileFactor));
}

void PLTimelineClientDisplayConfig::formatTimelineHour()
{
    applyPreset(presetTiersForUnitType(hour, m_timelineTileFactor));
}

void PLTimelineClientDisplayConfig::formatTimelineMinute()
{
    applyPreset(presetTiersForUnitType(minute, m_timelineTileFactor));
}

void PLTimelineClientDisplayConfig::formatTimelineForUnitType(PLTimelineUnitType unit)
{
    switch (unit) {
    case year:
        return formatTimelineYear();
    case quarter:
        return formatTimelineQuarter();
    case month:
        return formatTimelineMonth();
    case week:
        return formatTimelineWeek();
    case day:
        return formatTimelineDay();
    case hour:
        return formatTimelineHour();
    case minute:
        return formatTimelineMinute();
    // An unknown unit leaves the timeline untouched and registers no undo step.
    default:
        return;
    }
}

void PLTimelineClientDisplayConfig::zoom(bool in)
{
    registerTimelineUndo(QStringLiteral("PLUndoActionChangeTimeline"));
    {
        // The inner block ends the life of this object before the zoom posts its own change below.
        Silently silently(*this);
        if (const auto next = zoomStep(in, m_timelineUnitType[2], m_timelineTileFactor);
            next && (next->first != m_timelineUnitType[2] || next->second != m_timelineTileFactor)) {
            // The counter runs below zero by wrapping, as stored files expect.
            m_timelineZoomLevel += in ? uint64_t(-1) : 1;
            // Unit and factor are stored before the preset is applied, because the preset reads
            // the factor. Zooming in from 1 day stores hour and 6, and so gets the day label meant
            // for wide hour columns.
            m_timelineUnitType[2] = next->first;
            m_timelineTileFactor = next->second;
            formatTimelineForUnitType(next->first);
        }
    }
    postFormatChange(QStringLiteral("PLTimelineZoomLevel"));
}

void PLTimelineClientDisplayConfig::zoomIn()
{
    zoom(true);
}

void PLTimelineClientDisplayConfig::zoomOut()
{
    zoom(false);
}

void PLTimelineClientDisplayConfig::restoreDefault()
{
    // Already at the default (the chart's Home after opening): nothing changes, and no undo step marks the
    // document as changed.
    if (getTimelineUndoData() == m_defaultData) {
        // Dependents of the timescale are still refreshed, although no value has changed.
        timescaleDidChange();
        return;
    }
    registerTimelineUndo(QStringLiteral("PLUndoActionChangeTimeline"));
    Silently silently(*this);
    setTimelineUndoData(m_defaultData);
    timescaleDidChange();
}

// Both changes are posted even if the timeline was already at its default. They follow
// restoreDefault, so its Silently object is gone by then.
void PLTimelineClientDisplayConfig::zoomActual()
{
    restoreDefault();
    postFormatChange(QStringLiteral("PLTimelineZoomLevel"));
    postFormatChange(QStringLiteral("TimelineDisplayType"));
}

void PLTimelineClientDisplayConfig::resetTimeline()
{
    restoreDefault();
    postFormatChange(QStringLiteral("ResetAll"));
}

// Range.

void PLTimelineClientDisplayConfig::updateTimelineRange()
{
    PLProject* project = this->project();
    const PLTimelineUnitType unit = bottomUnit();
    const bool dayOrCoarser = m_timelineUnitType[2] <= day;
    PLDateTime start = PLNoDate, finish = PLNoDate;
    // The margins stay zero for a custom range, which is shown exactly as chosen apart from
    // rounding to the bottom unit.
    int64_t before = 0, after = 0;
    // Both custom dates are needed; with one missing, the project range is used even though the
    // custom range is switched on.
    if (m_useCustomTimelineRange && !isNoDate(m_customTimelineStartDate) && !isNoDate(m_customTimelineFinishDate)) {
        if (dayOrCoarser) {
            // The cut is written back to the stored dates, so a time of day is lost for good once
            // a day or coarser unit has been shown.
            m_customTimelineStartDate = startOfDay(m_customTimelineStartDate);
            m_customTimelineFinishDate = startOfDay(m_customTimelineFinishDate);
        }
        start = m_customTimelineStartDate;
        finish = m_customTimelineFinishDate;
    } else {
        if (project) {
            start = project->effectivStartDate();
            finish = project->effectivFinishDate();
        }
        // Margins are counted in columns; a damaged count stays within what a view can show.
        before = int64_t(std::min<uint64_t>(m_timelinePrefix, 100000));
        after = int64_t(std::min<uint64_t>(m_timelineSuffix, 100000));
    }
    // Fallbacks for the start run from the range chosen above to the project's start date, then
    // its current date, then today. The finish comes afterwards because its last fallback is
    // counted from the start.
    if (!isDate(start) && project)
        start = project->startDate();
    if (!isDate(start))
        start = startOfDay(project && isDate(project->currentDate()) ? project->currentDate() : todayDateTime());
    if (!isDate(finish) && project)
        finish = project->finishDate();
    if (!isDate(finish))
        finish = start + 525600;

    const uint32_t fw = project ? project->weekStartDay() : 0;
    const double tile = double(std::min<uint64_t>(m_timelineTileFactor, 100000));
    // A fiscal start month counts only if the bottom tier asks for fiscal years; 1 stands for the
    // ordinary calendar and skips the special branch below.
    const int64_t fiscalMonth = project && m_timelineNeedFiscalYear[2] ? project->fiscalYearStartMonth() : 1;
    // A missing date passes through as PLNoDate instead of being rounded, which lets the summaries
    // period below stay empty.
    auto rangeStart = [&](PLDateTime t, int64_t margin) {
        if (!isDate(t))
            return PLNoDate;
        if (fiscalMonth != 1 && (unit == PLTimelineUnitType::Year || unit == PLTimelineUnitType::Quarter)) {
            // The margin is turned from columns into units: 2 columns of 3 quarters move the start
            // back by 6 quarters.
            const int64_t count = int64_t(double(margin) * tile);
            return addTimescaleUnits(fiscalTimescaleUnitStart(startOfDay(t), unit, fw, fiscalMonth), -count, unit);
        }
        return timescaleRangeStart(t, unit, fw, margin, tile);
    };
    auto rangeEnd = [&](PLDateTime t, int64_t margin) {
        return isDate(t) ? timescaleRangeEnd(t, unit, fw, margin, tile) : PLNoDate;
    };
    m_timelineStartDate = rangeStart(start, before);
    m_timelineFinishDate = rangeEnd(finish, after);
    // The summaries period has no fallbacks: a project without scheduled tasks has none.
    const PLDateTime effectiveStart = project ? project->effectivStartDate() : PLNoDate;
    const PLDateTime effectiveFinish = project ? project->effectivFinishDate() : PLNoDate;
    // Uses the same margins as the visible range, so these are zero while a complete custom range
    // is in use.
    m_summariesStartDate = rangeStart(effectiveStart, before);
    m_summariesFinishDate = rangeEnd(effectiveFinish, after);
}

void PLTimelineClientDisplayConfig::setTimelineRangeFromDate(PLDateTime start, PLDateTime finish)
{
    if (start == m_customTimelineStartDate && finish == m_customTimelineFinishDate)
        return;
    // Copied before the members are overwritten. Undo calls this same method with the old pair,
    // which in turn registers the way back.
    const PLDateTime oldStart = m_customTimelineStartDate, oldFinish = m_customTimelineFinishDate;
    registerUndoStep(as<PLTimelineClientDisplayConfig>([oldStart, oldFinish](PLTimelineClientDisplayConfig& c) {
        c.setTimelineRangeFromDate(oldStart, oldFinish);
    }),
        QStringLiteral("PLUndoActionChangeTimelineRange"));
    m_customTimelineStartDate = start;
    m_customTimelineFinishDate = finish;
    timescaleDidChange();
    postIfNotifying(PLTimelineRangeDidChanged);
}

void PLTimelineClientDisplayConfig::setUseCustomTimelineRange(bool use)
{
    if (use == m_useCustomTimelineRange)
        return;
    // Undo flips only the flag. Custom dates filled in below stay stored, so switching the range
    // on again reuses them.
    registerUndoStep(as<PLTimelineClientDisplayConfig>(
                         [use](PLTimelineClientDisplayConfig& c) { c.setUseCustomTimelineRange(!use); }),
        QStringLiteral("PLUndoActionChangeTimelineRange"));
    m_useCustomTimelineRange = use;
    if (use) {
        // The range shown so far becomes the custom range, so the picture does not jump.
        if (isNoDate(m_customTimelineStartDate))
            m_customTimelineStartDate = m_timelineStartDate;
        if (isNoDate(m_customTimelineFinishDate))
            m_customTimelineFinishDate = m_timelineFinishDate;
    }
    timescaleDidChange();
    postIfNotifying(PLTimelineRangeDidChanged);
}

// Cuts a copy and leaves the stored date alone, unlike updateTimelineRange.
PLDateTime PLTimelineClientDisplayConfig::customTimelineStartDateForCurrentUnit() const
{
    if (isNoDate(m_customTimelineStartDate))
        return PLNoDate;
    return m_timelineUnitType[2] <= day ? startOfDay(m_customTimelineStartDate) : m_customTimelineStartDate;
}

PLDateTime PLTimelineClientDisplayConfig::customTimelineFinishDateForCurrentUnit() const
{
    if (isNoDate(m_customTimelineFinishDate))
        return PLNoDate;
    // For day and coarser units the finish day belongs to the range, so its end is returned: a
    // finish on 10 March gives the start of 11 March. Hours and minutes use the stored moment as
    // it is.
    return m_timelineUnitType[2] <= day ? addMinutesToDate(startOfDay(m_customTimelineFinishDate), PLMinutesPerDay)
                                        : m_customTimelineFinishDate;
}

QString PLTimelineClientDisplayConfig::timelineRangeCaption() const
{
    // Without a custom start there is no caption, whatever the finish holds.
    if (isNoDate(m_customTimelineStartDate))
        return {};
    const PLLocaleDictionary locale = project() ? project()->localeDictionary() : *sharedLocaleDictionary();
    // The time of day is shown only for hour and minute columns, since coarser units cut the
    // custom dates to whole days.
    const bool withTime = m_timelineUnitType[2] >= hour;
    const QString pattern
        = withTime ? locale.shortDateFormatString() + u' ' + locale.timeFormatString() : locale.shortDateFormatString();
    const PLDatePatternFormatter formatter(pattern);
    // The two-argument form of arg fills both places in one pass, so a percent sign in the first
    // date text cannot be taken for a placeholder.
    return QStringLiteral("%1 - %2").arg(
        formatter.format(m_customTimelineStartDate, locale), formatter.format(m_customTimelineFinishDate, locale));
}
