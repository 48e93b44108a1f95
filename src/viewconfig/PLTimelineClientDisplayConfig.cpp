/*
 * Keeps the display options of a view with a timeline: drawing switches, three timescale tiers,
 * the date range, and legend and graph styles for each theme. A setter ignores an unchanged value,
 * registers its inverse, stores the new value and then notifies. Changes that affect the extent of
 * the timeline also recompute the range and after it the summary graphs. A change of tier unit can
 * touch several fields and is undone as a whole from a snapshot. The theme, font, reset and import
 * overrides let the base class act first and then handle the switches and styles added here.
 */
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include "foundation/PLCalendar.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleTypes.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimescaleFormatRules.h"

namespace {

// Keys of the reset snapshot. The two style keys also serve the undo values of a font change, in a
// separate map.
const QString horizontalKey = QStringLiteral("PLDisplayConfigDrawsHorizontalGridLines");
const QString verticalKey = QStringLiteral("PLDisplayConfigDrawsVerticalGridLines");
const QString workfreeKey = QStringLiteral("PLDisplayConfigDrawsWorkfreeIndicator");
const QString todayKey = QStringLiteral("PLDisplayConfigDrawsTodayIndicator");
const QString legendStylesKey = QStringLiteral("PLDisplayConfigSummaryGraphLegendStyles");
const QString graphStylesKey = QStringLiteral("PLDisplayConfigSummaryGraphStyles");

// Rows index arrays of three, 0 being the top tier and 2 the bottom one. For any other row the
// getters answer a fixed default and the setters do nothing.
bool validRow(int row)
{
    return row >= 0 && row <= 2;
}

} // namespace

PLTimelineClientDisplayConfig::PLTimelineClientDisplayConfig() = default;

PLTimelineClientDisplayConfig::~PLTimelineClientDisplayConfig()
{
    // Switched off before the members and the base go, so that no step is registered for an object
    // being destroyed.
    setRegisterUndo(false);
}

void PLTimelineClientDisplayConfig::initWithName(const QString& name, PLProject* project)
{
    PLGridViewDisplayConfig::initWithName(name, project);
    // Lives until the method returns, so it also spans initLocales() and updateTimelineRange()
    // below.
    Silently silently(*this);
    m_drawsHorizontalGridLines = m_drawsVerticalGridLines = false;
    m_drawsWorkfreeIndicator = m_drawsTodayIndicator = m_drawsWorkfreeIndicatorInTimeline = true;
    m_detailColumnWidth = 0;
    m_summaryGraphs.clear();
    m_summaryGraphAreaVisible = false;
    m_summaryGraphCount = 0;
    m_autoResourceUsageGraphVisible = false;
    // Negative means no calendar: workfreeCalendar() then answers null.
    m_workfreeCalendarIndex = -1;
    // The project's own current date wins; today's date serves when there is no project or it has
    // no such date.
    const PLDateTime today = project && !isNoDate(project->currentDate()) ? project->currentDate() : todayDateTime();
    m_timelineStartDate = startOfDay(today);
    m_timelineFinishDate = m_timelineStartDate + 525600;
    m_customTimelineStartDate = m_customTimelineFinishDate = PLNoDate;
    m_timelineZoomLevel = 0;
    m_timelineScaleFactor = 100;
    m_timelineTileFactor = 1;
    m_timelinePrefix = 1;
    m_timelineSuffix = 7;
    m_timelineDisplayFormat = { 60, 44, 9 };
    m_timelineDisplayType = 3;
    // Taken from a default snapshot record, so that the default units are defined in one place.
    m_timelineUnitType = PLTimelineUndoData().timelineUnitType;
    m_timelineTextAlignment = { 0, 0, 2 };
    m_useCustomTimelineRange = false;
    // Must follow the display formats set above, since the flags are derived from them.
    recomputeAllFlags();
    // The project's font family is used if it names one, otherwise that of the interface.
    makeDefaultSummaryStyles(
        project && !project->fontFamily().isEmpty() ? project->fontFamily() : interfaceFontFamily());
    m_formats = { { QStringLiteral("Y"), QStringLiteral("yyyy") }, { QStringLiteral("M"), QStringLiteral("MMMM") },
        { QStringLiteral("D"), QStringLiteral("dd") } };
    m_timelineFormats = QStringList(formatCount, QString());
    m_compiledFormats.clear();
    initLocales();
    updateTimelineRange();
    // Taken last, when all timeline fields have their starting values.
    m_defaultData = getTimelineUndoData();
}

void PLTimelineClientDisplayConfig::setProject(PLProject* project)
{
    PLGridViewDisplayConfig::setProject(project);
    // Detaching with a null project keeps the locales and range as they are.
    if (project) {
        initLocales();
        updateTimelineRange();
    }
}

void PLTimelineClientDisplayConfig::makeDefaultSummaryStyles(const QString& fontFamily)
{
    // Both maps are rebuilt from nothing, so edited styles are lost. A caller that wants them back
    // must take a snapshot first, as the reset does in initResetUndoDict().
    m_legendStyles.clear();
    m_graphStyles.clear();
    for (const QString& theme : themeNames()) {
        auto legend = PLCellStyle::defaultStyleForEntryType(PLSummaryTitleStyleType, theme, fontFamily);
        legend->setProject(project());
        m_legendStyles.insert(theme, legend);
        auto graph = PLCellStyle::defaultStyleForEntryType(PLSummaryLabelStyleType, theme, fontFamily);
        graph->setProject(project());
        m_graphStyles.insert(theme, graph);
    }
}

// Options.

template <class T>
bool PLTimelineClientDisplayConfig::setOption(
    T& field, T value, void (PLTimelineClientDisplayConfig::*setter)(T), const QString& actionKey)
{
    // The result tells the caller whether anything changed, so that it refreshes and notifies only
    // then. The type is deduced from the field, the value and the setter alike, so all three must
    // agree exactly.
    if (field == value)
        return false;
    // The field is a reference to the member itself, so the old value has to be copied before the
    // assignment below.
    const T old = field;
    // The step calls the public setter rather than writing the field, so an undo brings the same
    // refresh and notification as the change did.
    registerUndoStep(
        as<PLTimelineClientDisplayConfig>([setter, old](PLTimelineClientDisplayConfig& c) { (c.*setter)(old); }),
        actionKey);
    field = value;
    return true;
}

void PLTimelineClientDisplayConfig::setDrawsHorizontalGridLines(bool draws)
{
    // Affects drawing alone, so a notification is enough and neither range nor graphs are
    // recomputed. The other drawing switches work the same way.
    if (setOption(m_drawsHorizontalGridLines, draws, &PLTimelineClientDisplayConfig::setDrawsHorizontalGridLines,
            QStringLiteral("PLUndoActionSetRightDrawHorizontalGridLines")))
        postIfNotifying(PLDisplayConfigDidChanged);
}

void PLTimelineClientDisplayConfig::setDrawsVerticalGridLines(bool draws)
{
    if (setOption(m_drawsVerticalGridLines, draws, &PLTimelineClientDisplayConfig::setDrawsVerticalGridLines,
            QStringLiteral("PLUndoActionSetRightViewDrawVerticalGridLines")))
        postIfNotifying(PLDisplayConfigDidChanged);
}

void PLTimelineClientDisplayConfig::setDrawsWorkfreeIndicator(bool draws)
{
    if (setOption(m_drawsWorkfreeIndicator, draws, &PLTimelineClientDisplayConfig::setDrawsWorkfreeIndicator,
            QStringLiteral("PLUndoActionSetDrawWorkfreeIndicator")))
        postIfNotifying(PLDisplayConfigDidChanged);
}

void PLTimelineClientDisplayConfig::setDrawsWorkfreeIndicatorInTimeline(bool draws)
{
    // Shares its action key with setDrawsWorkfreeIndicator(), so the steps of both carry the same
    // name.
    if (setOption(m_drawsWorkfreeIndicatorInTimeline, draws,
            &PLTimelineClientDisplayConfig::setDrawsWorkfreeIndicatorInTimeline,
            QStringLiteral("PLUndoActionSetDrawWorkfreeIndicator")))
        postIfNotifying(PLDisplayConfigDidChanged);
}

void PLTimelineClientDisplayConfig::setDrawsTodayIndicator(bool draws)
{
    if (setOption(m_drawsTodayIndicator, draws, &PLTimelineClientDisplayConfig::setDrawsTodayIndicator,
            QStringLiteral("PLUndoActionSetDrawTodayIndicator")))
        postIfNotifying(PLDisplayConfigDidChanged);
}

void PLTimelineClientDisplayConfig::setDetailColumnWidth(int64_t width)
{
    // Announced as a format change that names the value, not as a general change of the
    // configuration.
    if (setOption(m_detailColumnWidth, width, &PLTimelineClientDisplayConfig::setDetailColumnWidth,
            QStringLiteral("PLUndoActionSetTimelineColumnWidth")))
        postFormatChange(QStringLiteral("PLTimelineColumnWidth"));
}

std::shared_ptr<PLCalendar> PLTimelineClientDisplayConfig::workfreeCalendar() const
{
    // Only the index is stored, and the calendar is looked up in the project on each call.
    if (m_workfreeCalendarIndex < 0 || !project())
        return nullptr;
    return project()->calendarAtIndex(m_workfreeCalendarIndex);
}

void PLTimelineClientDisplayConfig::setWorkfreeCalendar(const std::shared_ptr<PLCalendar>& calendar)
{
    // A null calendar or a missing project gives -1, which clears the setting.
    const int64_t index = calendar && project() ? project()->indexOfCalendar(calendar.get()) : -1;
    if (index == m_workfreeCalendarIndex)
        return;
    // The step keeps the calendar itself, not its index. If it stood at index 2 and has moved to 3
    // by the time of the undo, the index is looked up again and 3 is stored.
    const std::shared_ptr<PLCalendar> old = workfreeCalendar();
    registerUndoStep(
        as<PLTimelineClientDisplayConfig>([old](PLTimelineClientDisplayConfig& c) { c.setWorkfreeCalendar(old); }),
        QStringLiteral("PLUndoActionSetTimelineWorkfreeCalendar"));
    m_workfreeCalendarIndex = index;
    postFormatChange(QStringLiteral("TimelineWorkfreeCalendar"));
}

// Tiers.

void PLTimelineClientDisplayConfig::postFormatChange(const QString& changedValue) const
{
    postIfNotifying(PLTimelineFormatDidChanged, { { PLChangedValueKey, changedValue } });
}

void PLTimelineClientDisplayConfig::updateGraphs() const
{
    if (project())
        project()->updateSummaryGraphs();
}

void PLTimelineClientDisplayConfig::timescaleDidChange()
{
    // The range comes first, so that the graphs are recalculated against the new one.
    updateTimelineRange();
    updateGraphs();
}

void PLTimelineClientDisplayConfig::setTimelineTileFactor(uint64_t factor)
{
    if (setOption(m_timelineTileFactor, factor, &PLTimelineClientDisplayConfig::setTimelineTileFactor,
            QStringLiteral("PLUndoActionSetTimelineTileFactor"))) {
        // Range and graphs are brought up to date before listeners hear of the change, so they do
        // not read old figures.
        timescaleDidChange();
        postFormatChange(QStringLiteral("TimelineTileFactor"));
    }
}

void PLTimelineClientDisplayConfig::setTimelinePrefix(uint64_t prefix)
{
    // Bounded as the archive reader bounds it: a typed billion must not make a billion columns.
    prefix = std::min<uint64_t>(prefix, uint64_t(largestTimelineMargin));
    // The bound is applied before the comparison. Once the prefix is at the limit, any larger
    // number counts as unchanged and registers no step.
    if (setOption(m_timelinePrefix, prefix, &PLTimelineClientDisplayConfig::setTimelinePrefix,
            QStringLiteral("PLUndoActionChangeTimeline"))) {
        timescaleDidChange();
        postFormatChange(QStringLiteral("TimelinePrefix"));
    }
}

void PLTimelineClientDisplayConfig::setTimelineSuffix(uint64_t suffix)
{
    // Held to the same bound as the prefix, and likewise before the comparison.
    suffix = std::min<uint64_t>(suffix, uint64_t(largestTimelineMargin));
    if (setOption(m_timelineSuffix, suffix, &PLTimelineClientDisplayConfig::setTimelineSuffix,
            QStringLiteral("PLUndoActionChangeTimeline"))) {
        timescaleDidChange();
        postFormatChange(QStringLiteral("TimelineSuffix"));
    }
}

void PLTimelineClientDisplayConfig::setTimelineDisplayType(int32_t type)
{
    // Leaves the range and the graphs alone; only the format change is posted.
    if (setOption(m_timelineDisplayType, type, &PLTimelineClientDisplayConfig::setTimelineDisplayType,
            QStringLiteral("PLUndoActionSetTimelineDisplayType")))
        postFormatChange(QStringLiteral("TimelineDisplayType"));
}

uint64_t PLTimelineClientDisplayConfig::timelineDisplayFormat(int row) const
{
    return validRow(row) ? m_timelineDisplayFormat[row] : 0;
}

PLTimelineUnitType PLTimelineClientDisplayConfig::timelineUnitType(int row) const
{
    return validRow(row) ? m_timelineUnitType[row] : PLTimelineUnitType::Year;
}

int64_t PLTimelineClientDisplayConfig::timelineTextAlignment(int row) const
{
    return validRow(row) ? m_timelineTextAlignment[row] : 0;
}

bool PLTimelineClientDisplayConfig::timelineNeedFiscalYear(int row) const
{
    return validRow(row) && m_timelineNeedFiscalYear[row];
}

bool PLTimelineClientDisplayConfig::timelineNeedColumnIndex(int row) const
{
    return validRow(row) && m_timelineNeedColumnIndex[row];
}

// Keeps two answers about the row's format at hand for the getters. It has to run after every
// write to m_timelineDisplayFormat, or they would describe the old format. The row is not checked
// here, so callers must pass 0 to 2.
void PLTimelineClientDisplayConfig::recomputeFlags(int row)
{
    m_timelineNeedFiscalYear[row] = haveToUseFiscalYearForFormat(int64_t(m_timelineDisplayFormat[row]));
    m_timelineNeedColumnIndex[row] = haveToUseColumnIndexForFormat(int64_t(m_timelineDisplayFormat[row]));
}

void PLTimelineClientDisplayConfig::recomputeAllFlags()
{
    for (int row = 0; row < 3; ++row)
        recomputeFlags(row);
}

void PLTimelineClientDisplayConfig::setTimelineDisplayFormat(uint64_t format, int row)
{
    // The row is tested first because the comparison after it already indexes the array.
    if (!validRow(row) || m_timelineDisplayFormat[row] == format)
        return;
    const uint64_t old = m_timelineDisplayFormat[row];
    // Registered by hand because the inverse needs the row as well as the old value, which
    // setOption() cannot pass on.
    registerUndoStep(as<PLTimelineClientDisplayConfig>(
                         [old, row](PLTimelineClientDisplayConfig& c) { c.setTimelineDisplayFormat(old, row); }),
        QStringLiteral("PLUndoActionSetTimelineFormat"));
    m_timelineDisplayFormat[row] = format;
    recomputeFlags(row);
    postFormatChange(QStringLiteral("TimelineFormats1"));
}

void PLTimelineClientDisplayConfig::setTimelineTextAlignment(int64_t alignment, int row)
{
    // Same sequence as for the display format, but no flags depend on the alignment.
    if (!validRow(row) || m_timelineTextAlignment[row] == alignment)
        return;
    const int64_t old = m_timelineTextAlignment[row];
    registerUndoStep(as<PLTimelineClientDisplayConfig>(
                         [old, row](PLTimelineClientDisplayConfig& c) { c.setTimelineTextAlignment(old, row); }),
        QStringLiteral("PLUndoActionSetTimelineTextAlignment"));
    m_timelineTextAlignment[row] = alignment;
    postFormatChange(QStringLiteral("TimelineAlignments1"));
}

void PLTimelineClientDisplayConfig::registerTimelineUndo(const QString& actionKey)
{
    // Captures the state at the time of the call, so it must be called before the first field
    // changes. One step then covers all the tiers that a single unit change may alter.
    const PLTimelineUndoData snapshot = getTimelineUndoData();
    registerUndoStep(as<PLTimelineClientDisplayConfig>(
                         [snapshot](PLTimelineClientDisplayConfig& c) { c.undoTimelineChange(snapshot); }),
        actionKey);
}

void PLTimelineClientDisplayConfig::setTimelineUnitType(PLTimelineUnitType unit, int row)
{
    // Units that are not meant for a timescale are refused like an invalid row, before any step is
    // registered.
    if (!validRow(row) || !isTimescaleUnit(unit) || m_timelineUnitType[row] == unit)
        return;
    registerTimelineUndo(QStringLiteral("PLUndoActionSetTimelineUnitType"));
    // Remembered because the range and the graphs are recomputed only if the unit of the bottom
    // tier ends up different.
    const PLTimelineUnitType oldBottom = m_timelineUnitType[2];
    // A new unit also replaces the tier's display format with the standard one of that unit, as
    // the old format belonged to the old unit. The snapshot registered above brings the old format
    // back on undo.
    auto setTier = [this](int r, PLTimelineUnitType u) {
        m_timelineUnitType[r] = u;
        m_timelineDisplayFormat[r] = uint64_t(standardFormatForTimelineUnitType(u));
        recomputeFlags(r);
    };
    setTier(row, unit);
    // The tiers above are never finer and the tiers below never coarser than the one set; the stored
    // numbers run from coarse to fine.
    PLTimelineUnitType c = unit;
    // Walks up from the row. Take stored units 3, 4, 5 and set row 2 to 3: row 1 holds 4, finer
    // than 3, and becomes 2; row 0 holds 3, finer than 2, and becomes 1. The result is 1, 2, 3. A
    // tier that is already coarse enough stays, and c is then not moved on.
    for (int r = row - 1; r >= 0; --r) {
        if (m_timelineUnitType[r] > c) {
            // One step coarser than the last tier set; Year is the fallback for a number that
            // names no unit.
            c = enumFromStored(storedValue(c) - 1, PLTimelineUnitType::Year);
            setTier(r, c);
        }
    }
    // Starts again from the unit set, since the walk up may have moved c.
    c = unit;
    // The mirror image going down. With units 1, 2, 3 and row 0 set to 3, row 1 holds 2 and
    // becomes 4, then row 2 holds 3 and becomes 5. Minute is the fallback at this end.
    for (int r = row + 1; r <= 2; ++r) {
        if (m_timelineUnitType[r] < c) {
            c = enumFromStored(storedValue(c) + 1, PLTimelineUnitType::Minute);
            setTier(r, c);
        }
    }
    // Changing an upper tier alone often leaves the bottom unit as it was; then only the
    // notification below follows.
    if (m_timelineUnitType[2] != oldBottom)
        timescaleDidChange();
    postFormatChange(QStringLiteral("PLTimelineAllValues"));
}

// Snapshot.

PLTimelineUndoData PLTimelineClientDisplayConfig::getTimelineUndoData() const
{
    // Whatever is copied here must also be copied back in setTimelineUndoData(), or an undo would
    // leave that field at its newer value. The fiscal year switch is the exception: it is a
    // constant here and is not read back.
    PLTimelineUndoData data;
    data.useFiscalYear = false;
    data.timelineZoomLevel = m_timelineZoomLevel;
    data.timelineScaleFactor = m_timelineScaleFactor;
    data.timelineTileFactor = m_timelineTileFactor;
    data.timelinePrefix = m_timelinePrefix;
    data.timelineSuffix = m_timelineSuffix;
    data.timelineDisplayFormat = m_timelineDisplayFormat;
    data.workfreeCalendarIndex = m_workfreeCalendarIndex;
    data.customRangeStart = m_customTimelineStartDate;
    data.customRangeEnd = m_customTimelineFinishDate;
    data.useCustomTimelineRange = m_useCustomTimelineRange;
    data.timelineDisplayType = m_timelineDisplayType;
    data.timelineUnitType = m_timelineUnitType;
    data.timelineTextAlignment = m_timelineTextAlignment;
    return data;
}

void PLTimelineClientDisplayConfig::setTimelineUndoData(const PLTimelineUndoData& data)
{
    // Plain assignments without undo, range update or notification; undoTimelineChange() adds
    // those around this call.
    m_timelineZoomLevel = data.timelineZoomLevel;
    m_timelineScaleFactor = data.timelineScaleFactor;
    m_timelineTileFactor = data.timelineTileFactor;
    m_timelinePrefix = data.timelinePrefix;
    m_timelineSuffix = data.timelineSuffix;
    m_timelineDisplayFormat = data.timelineDisplayFormat;
    m_workfreeCalendarIndex = data.workfreeCalendarIndex;
    m_customTimelineStartDate = data.customRangeStart;
    m_customTimelineFinishDate = data.customRangeEnd;
    m_useCustomTimelineRange = data.useCustomTimelineRange;
    m_timelineDisplayType = data.timelineDisplayType;
    m_timelineUnitType = data.timelineUnitType;
    m_timelineTextAlignment = data.timelineTextAlignment;
    // The flags are not part of the snapshot and must be derived again from the restored formats.
    recomputeAllFlags();
}

void PLTimelineClientDisplayConfig::saveDefaults()
{
    // Covers the timeline fields of the snapshot only; drawing switches and styles are not in it.
    m_defaultData = getTimelineUndoData();
}

void PLTimelineClientDisplayConfig::undoTimelineChange(const PLTimelineUndoData& data)
{
    // Taken before the old state is written back. It becomes the step in the other direction, so
    // undo and redo alternate between two snapshots through this same method.
    const PLTimelineUndoData present = getTimelineUndoData();
    registerUndoStepAlways(as<PLTimelineClientDisplayConfig>(
                               [present](PLTimelineClientDisplayConfig& c) { c.undoTimelineChange(present); }),
        QString());
    setTimelineUndoData(data);
    // Done unconditionally, unlike in setTimelineUnitType(), because a snapshot can bring back
    // margins, tile factor and custom range as well as units.
    timescaleDidChange();
    postFormatChange(QStringLiteral("PLTimelineAllValues"));
}

// Hooks of the format reset and import.

void PLTimelineClientDisplayConfig::setCurrentTheme(const QString& theme)
{
    PLGridViewDisplayConfig::setCurrentTheme(theme);
    // Goes through the styles of every theme in the map, not just those of the new one.
    for (const auto& style : std::as_const(m_legendStyles))
        style->updateEffectiveBgColor();
    for (const auto& style : std::as_const(m_graphStyles))
        style->updateEffectiveBgColor();
}

void PLTimelineClientDisplayConfig::changeFontFamily(const QString& family)
{
    PLGridViewDisplayConfig::changeFontFamily(family);
    for (const auto& style : std::as_const(m_legendStyles))
        style->changeFontFamily(family);
    for (const auto& style : std::as_const(m_graphStyles))
        style->changeFontFamily(family);
}

QVariantMap PLTimelineClientDisplayConfig::undoValuesForChangeFontFamily() const
{
    // The base class supplies its values first, and the two style maps are added under their own
    // keys. setUndoValuesForChangeFontFamily() must read the same keys.
    QVariantMap values = PLGridViewDisplayConfig::undoValuesForChangeFontFamily();
    values.insert(legendStylesKey, fontFamilyUndoValues(m_legendStyles));
    values.insert(graphStylesKey, fontFamilyUndoValues(m_graphStyles));
    return values;
}

void PLTimelineClientDisplayConfig::setUndoValuesForChangeFontFamily(const QVariantMap& values)
{
    PLGridViewDisplayConfig::setUndoValuesForChangeFontFamily(values);
    setFontFamilyUndoValues(m_legendStyles, values.value(legendStylesKey).toMap());
    setFontFamilyUndoValues(m_graphStyles, values.value(graphStylesKey).toMap());
}

void PLTimelineClientDisplayConfig::initResetUndoDict()
{
    // The base class fills its part first. Anything that resetOptions() changes here has to be
    // recorded under a key that undoResetOptions() reads, or it would not come back.
    PLGridViewDisplayConfig::initResetUndoDict();
    m_resetUndoDict.insert(horizontalKey, m_drawsHorizontalGridLines);
    m_resetUndoDict.insert(verticalKey, m_drawsVerticalGridLines);
    m_resetUndoDict.insert(workfreeKey, m_drawsWorkfreeIndicator);
    m_resetUndoDict.insert(todayKey, m_drawsTodayIndicator);
    // Has to be taken before the reset, which throws the present style objects away.
    m_resetUndoDict.insert(legendStylesKey, stylesSnapshot(m_legendStyles));
    m_resetUndoDict.insert(graphStylesKey, stylesSnapshot(m_graphStyles));
}

void PLTimelineClientDisplayConfig::resetOptions()
{
    PLGridViewDisplayConfig::resetOptions();
    // The same defaults as in initWithName(). They are written directly, without a step for each
    // switch; the snapshot covers them together.
    m_drawsHorizontalGridLines = m_drawsVerticalGridLines = false;
    m_drawsWorkfreeIndicator = m_drawsTodayIndicator = true;
    makeDefaultSummaryStyles(interfaceFontFamily());
}

void PLTimelineClientDisplayConfig::undoResetOptions(const QVariantMap& snapshot)
{
    PLGridViewDisplayConfig::undoResetOptions(snapshot);
    // A key missing from the snapshot would read as false, so the map must come from
    // initResetUndoDict().
    m_drawsHorizontalGridLines = snapshot.value(horizontalKey).toBool();
    m_drawsVerticalGridLines = snapshot.value(verticalKey).toBool();
    m_drawsWorkfreeIndicator = snapshot.value(workfreeKey).toBool();
    m_drawsTodayIndicator = snapshot.value(todayKey).toBool();
    restoreStyles(m_legendStyles, snapshot.value(legendStylesKey).toMap());
    restoreStyles(m_graphStyles, snapshot.value(graphStylesKey).toMap());
}

void PLTimelineClientDisplayConfig::importOptions(const PLContentViewDisplayConfig& source)
{
    PLGridViewDisplayConfig::importOptions(source);
    // A source without a timeline gives null here; the options of the base class have been
    // imported by then, and the rest stays unchanged.
    const auto* timeline = dynamic_cast<const PLTimelineClientDisplayConfig*>(&source);
    if (!timeline)
        return;
    m_drawsHorizontalGridLines = timeline->m_drawsHorizontalGridLines;
    m_drawsVerticalGridLines = timeline->m_drawsVerticalGridLines;
    m_drawsWorkfreeIndicator = timeline->m_drawsWorkfreeIndicator;
    m_drawsTodayIndicator = timeline->m_drawsTodayIndicator;
    // Values are taken over style by style. Assigning the maps would make both configurations
    // share the same style objects, so that an edit in one would show in the other.
    takeStyleValues(m_legendStyles, timeline->m_legendStyles);
    takeStyleValues(m_graphStyles, timeline->m_graphStyles);
}
