/*
 * Saves and restores a timescale configuration as keyed archive values. Writing and reading mirror
 * each other: the base class goes first, then chart options, working timescale, summary styles,
 * saved default timescale and summary graphs, with shared helpers handling the three tiers of both
 * timescales. Reading does more than copy values back. It branches on the stored version, replaces
 * out-of-range numbers with defaults, supplies styles for themes that lack them and drops the
 * automatic resource graph. Flags and the covered range are not stored, so they are recomputed
 * once the values they depend on are in place.
 */
#include "foundation/PLArchiveDecodingContext.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleTypes.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

namespace {

// Stored with each configuration. On reading, versions up to 1 have their label codes translated,
// versions before 3 get no work-free calendar, and versions before 4 derive the custom-range
// switch from the start date. A change in the meaning of a stored value needs a new number and a
// matching branch in initWithCoder.
constexpr int64_t timelineVersion = 4;
// Counts beyond these are damage: no view shows more units per column or more margin columns.
constexpr int64_t largestTileFactor = 1000;
constexpr int64_t largestMargin = 1000;

// These strings are the stored format, including their uneven prefixes. Renaming one means the
// values already saved under the old name are no longer found.
const QString versionKey = QStringLiteral("PLTimelineDisplayConfigClassVersion");
const QString workfreeCalendarKey = QStringLiteral("TimelineWorkfreeCalendar");
const QString horizontalKey = QStringLiteral("PLDisplayConfigDrawsHorizontalGridLines");
const QString verticalKey = QStringLiteral("PLDisplayConfigDrawsVerticalGridLines");
const QString workfreeInTimelineKey = QStringLiteral("PLDisplayConfigDrawsWorkfreeIndicatorInTimeline");
const QString workfreeKey = QStringLiteral("PLDisplayConfigDrawsWorkfreeIndicator");
const QString todayKey = QStringLiteral("PLDisplayConfigDrawsTodayIndicator");
const QString displayTypeKey = QStringLiteral("TimelineDisplayType");
const QString tileFactorKey = QStringLiteral("TimelineTileFactor");
const QString prefixKey = QStringLiteral("TimelinePrefix");
const QString suffixKey = QStringLiteral("TimelineSuffix");
const QString zoomLevelKey = QStringLiteral("PLTimelineZoomLevel");
const QString scaleFactorKey = QStringLiteral("TimelineScaleFactor");
const QString columnWidthKey = QStringLiteral("PLTimelineColumnWidth");
const QString startDateKey = QStringLiteral("PLTimelineStartDate");
const QString finishDateKey = QStringLiteral("PLTimelineFinishDate");
const QString useCustomKey = QStringLiteral("PLTimelineUseCustomTimelineRange");
const QString legendStylesKey = QStringLiteral("PLDisplayConfigSummaryGraphLegendStyles");
const QString graphStylesKey = QStringLiteral("PLDisplayConfigSummaryGraphStyles");
const QString defaultFiscalKey = QStringLiteral("PLTimelineDefaultUseFiscalYear");
const QString defaultWorkfreeKey = QStringLiteral("TimelineDefaultWorkfreeCalendarIndex");
const QString defaultDisplayTypeKey = QStringLiteral("TimelineDefaultDisplayType");
const QString defaultTileFactorKey = QStringLiteral("TimelineDefaultTileFactor");
const QString defaultPrefixKey = QStringLiteral("TimelineDefaultPrefix");
const QString defaultSuffixKey = QStringLiteral("TimelineDefaultSuffix");
const QString defaultZoomLevelKey = QStringLiteral("PLTimelineDefaultZoomLevel");
const QString defaultScaleFactorKey = QStringLiteral("TimelineDefaultScaleFactor");
const QString defaultStartKey = QStringLiteral("PLTimelineDefaultStartDate");
const QString defaultFinishKey = QStringLiteral("PLTimelineDefaultFinishDate");
const QString defaultUseCustomKey = QStringLiteral("PLTimelineDefaultUseCustomTimelineRange");
const QString graphCountKey = QStringLiteral("PLTimelineSummaryGraphsCount");
const QString graphsKey = QStringLiteral("PLTimelineSummaryGraphs");
const QString areaVisibleKey = QStringLiteral("PLTimelineSummaryGraphsAreaVisible");

QString rowKey(const char* name, int row)
{
    // Rows count from 0 in memory but from 1 in the archive: "TimelineUnits" with row 0 gives
    // "TimelineUnits1", and row 2 gives "TimelineUnits3".
    return QString::fromLatin1(name) + QString::number(row + 1);
}

// Sign-extended 32-bit counts: 0 takes the repair value, a negative or absurd count the default.
uint64_t readCount(PLArchiveReader& coder, const QString& key, uint64_t repair, int64_t largest)
{
    const int64_t value = coder.decodeInt32(key);
    if (value == 0)
        return repair;
    // The comparison happens while the value is still signed, because -1 cast to uint64_t would
    // become an enormous count. The limit itself is accepted: with a largest value of 1000, 1000
    // is kept and 1001 gives the repair value.
    return value < 0 || value > largest ? repair : uint64_t(value);
}

// The tiers of a record. Units outside the scale and alignments outside the system's five take the
// defaults; a label code outside its unit's codes becomes that unit's empty label.
void readTiers(PLArchiveReader& coder, PLTimelineUndoData& data, const char* units, const char* formats,
    const char* alignments, bool oldCodes)
{
    // A fresh record supplies the fallbacks: month, week and day for the units, and 0, 0 and 2 for
    // the alignments.
    const PLTimelineUndoData defaults;
    for (int row = 0; row < 3; ++row) {
        // The unit has to be settled before the label code, since the fallback for a bad code is
        // looked up from this tier's unit.
        data.timelineUnitType[row]
            = enumFromStored(coder.decodeInt32(rowKey(units, row)), defaults.timelineUnitType[row]);
        int64_t code = coder.decodeInt32(rowKey(formats, row));
        // Translation comes before the range test, so a translated code is checked as well.
        if (oldCodes)
            code = PLTimelineClientDisplayConfig::displayTypeForOldDisplayType(code);
        // The test is against the whole table, 0 to 139. A code that fails it takes the last code
        // of the tier's unit: a range starting at 20 with 5 codes would give 20 + 5 - 1 = 24.
        if (code < 0 || code >= PLTimelineClientDisplayConfig::formatCount) {
            const auto [first, count]
                = PLTimelineClientDisplayConfig::formatRangeForTimelineUnitType(data.timelineUnitType[row]);
            code = first + count - 1;
        }
        data.timelineDisplayFormat[row] = uint64_t(code);
        const int64_t alignment = coder.decodeInt32(rowKey(alignments, row));
        data.timelineTextAlignment[row]
            = alignment >= 0 && alignment <= 4 ? alignment : defaults.timelineTextAlignment[row];
    }
}

// Writes units, then formats, then alignments, whereas readTiers goes tier by tier. The two agree
// through their keys, not their order, so both must be called with the same three name stems.
void writeTiers(PLArchiveWriter& coder, const PLTimelineUndoData& data, const char* units, const char* formats,
    const char* alignments)
{
    for (int row = 0; row < 3; ++row)
        coder.encodeInteger(storedValue(data.timelineUnitType[row]), rowKey(units, row));
    for (int row = 0; row < 3; ++row)
        coder.encodeInteger(int64_t(data.timelineDisplayFormat[row]), rowKey(formats, row));
    for (int row = 0; row < 3; ++row)
        coder.encodeInteger(data.timelineTextAlignment[row], rowKey(alignments, row));
}

int64_t readCalendarIndex(PLArchiveReader& coder, const QString& key)
{
    const int64_t index = coder.decodeInteger(key);
    // Every negative index collapses to -1, the value for no calendar. There is no upper check
    // here because workfreeCalendar() gives null for an index that names no calendar.
    return index < 0 ? -1 : index;
}

int32_t readDisplayType(PLArchiveReader& coder, const QString& key)
{
    const int32_t type = coder.decodeInt32(key);
    // Types 1 to 3 are accepted; anything else, 0 included, becomes 3, which is also the initial
    // value of the field.
    return type >= 1 && type <= 3 ? type : 3;
}

} // namespace

void PLTimelineClientDisplayConfig::encodeWithCoder(PLArchiveWriter& coder) const
{
    // The base class writes its part first, matching the order in which initWithCoder reads.
    PLGridViewDisplayConfig::encodeWithCoder(coder);
    coder.encodeInteger(timelineVersion, versionKey);
    coder.encodeInteger(m_workfreeCalendarIndex, workfreeCalendarKey);
    coder.encodeBool(m_drawsHorizontalGridLines, horizontalKey);
    coder.encodeBool(m_drawsVerticalGridLines, verticalKey);
    coder.encodeBool(m_drawsWorkfreeIndicatorInTimeline, workfreeInTimelineKey);
    coder.encodeBool(m_drawsWorkfreeIndicator, workfreeKey);
    coder.encodeBool(m_drawsTodayIndicator, todayKey);
    coder.encodeInteger(m_timelineDisplayType, displayTypeKey);
    coder.encodeInteger(int64_t(m_timelineTileFactor), tileFactorKey);
    coder.encodeInteger(int64_t(m_timelinePrefix), prefixKey);
    coder.encodeInteger(int64_t(m_timelineSuffix), suffixKey);
    // A counter that has wrapped below zero is stored as a small negative number: 2^64 - 1 is
    // written as -1, and the reader's sign extension turns it back into 2^64 - 1.
    coder.encodeInteger(int64_t(m_timelineZoomLevel), zoomLevelKey);
    coder.encodeInteger(int64_t(m_timelineScaleFactor), scaleFactorKey);
    coder.encodeInteger(m_detailColumnWidth, columnWidthKey);
    // Both dates are written even when there is no custom range, in which case they hold PLNoDate.
    // The reader therefore needs to look for the start key only.
    coder.encodeInt64(m_customTimelineStartDate, startDateKey);
    coder.encodeInt64(m_customTimelineFinishDate, finishDateKey);
    coder.encodeBool(m_useCustomTimelineRange, useCustomKey);
    // Only the three tier arrays of this snapshot are used; taking it lets the working timescale
    // and the saved default share writeTiers.
    writeTiers(coder, getTimelineUndoData(), "TimelineUnits", "TimelineFormats", "TimelineAlignments");
    // Each dictionary maps a theme name to its style, the same shape readSummaryStyles expects.
    QVariantMap legends, graphs;
    for (auto it = m_legendStyles.cbegin(); it != m_legendStyles.cend(); ++it)
        legends.insert(it.key(), codingVariant(it.value()));
    for (auto it = m_graphStyles.cbegin(); it != m_graphStyles.cend(); ++it)
        graphs.insert(it.key(), codingVariant(it.value()));
    coder.encodeObject(legends, legendStylesKey);
    coder.encodeObject(graphs, graphStylesKey);

    const PLTimelineUndoData& d = m_defaultData;
    // Written unconditionally, because the reader takes the presence of this key as the sign that
    // a whole default timescale was stored.
    coder.encodeBool(d.useFiscalYear, defaultFiscalKey);
    coder.encodeInteger(d.workfreeCalendarIndex, defaultWorkfreeKey);
    coder.encodeInteger(d.timelineDisplayType, defaultDisplayTypeKey);
    coder.encodeInteger(int64_t(d.timelineTileFactor), defaultTileFactorKey);
    coder.encodeInteger(int64_t(d.timelinePrefix), defaultPrefixKey);
    coder.encodeInteger(int64_t(d.timelineSuffix), defaultSuffixKey);
    coder.encodeInteger(int64_t(d.timelineZoomLevel), defaultZoomLevelKey);
    coder.encodeInteger(int64_t(d.timelineScaleFactor), defaultScaleFactorKey);
    coder.encodeInt64(d.customRangeStart, defaultStartKey);
    coder.encodeInt64(d.customRangeEnd, defaultFinishKey);
    coder.encodeBool(d.useCustomTimelineRange, defaultUseCustomKey);
    writeTiers(coder, d, "TimelineDefaultUnits", "TimelineDefaultFormats", "TimelineDefaultAlignments");

    coder.encodeInteger(int64_t(m_summaryGraphCount), graphCountKey);
    QVariantList list;
    // The automatic resource graph is not filtered out here. If it is in the list it is written
    // and counted, and initWithCoder removes it.
    for (const auto& graph : m_summaryGraphs)
        list.append(codingVariant(graph));
    coder.encodeObject(list, graphsKey);
    coder.encodeBool(m_summaryGraphAreaVisible, areaVisibleKey);
}

void PLTimelineClientDisplayConfig::readSummaryStyles(PLArchiveReader& coder)
{
    // The family is used only for default styles built below; stored styles keep their own font.
    // The interface font stands in when there is no project or its font name is empty.
    const QString family
        = project() && !project()->fontFamily().isEmpty() ? project()->fontFamily() : interfaceFontFamily();
    // Fills one map in two passes: stored styles first, then defaults for the themes still
    // missing. Stored entries under names outside themeNames() are kept too.
    auto read = [&](QMap<QString, std::shared_ptr<PLCellStyle>>& styles, const QString& key, const QString& type) {
        styles.clear();
        const QVariantMap stored = coder.decodeDictionary(key);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            // An entry that does not decode to a cell style is skipped, which leaves its theme to
            // the default pass.
            if (auto style = codingObject<PLCellStyle>(it.value())) {
                style->setProject(project());
                styles.insert(it.key(), style);
            }
        }
        // Older views keep no summary styles: every theme missing one takes the defaults of its type.
        for (const QString& theme : themeNames()) {
            // A missing theme yields a null pointer here, so a style that was read is never
            // overwritten by a default.
            if (styles.value(theme))
                continue;
            auto style = PLCellStyle::defaultStyleForEntryType(type, theme, family);
            style->setProject(project());
            style->setParent(nullptr);
            styles.insert(theme, style);
        }
    };
    // Legends default to the summary title style and graphs to the summary label style; swapping
    // the types would change the look of archives without stored styles.
    read(m_legendStyles, legendStylesKey, PLSummaryTitleStyleType);
    read(m_graphStyles, graphStylesKey, PLSummaryLabelStyleType);
}

bool PLTimelineClientDisplayConfig::initWithCoder(PLArchiveReader& coder)
{
    // If the base part cannot be read, nothing of this class is touched.
    if (!PLGridViewDisplayConfig::initWithCoder(coder))
        return false;
    Silently silently(*this);
    const int64_t version = coder.decodeInteger(versionKey);
    // There may be no decoding context; the archive then counts as an ordinary document, not a
    // template.
    const PLArchiveDecodingContext* unarchiver = PLArchiveDecodingContext::fromCoder(coder);
    const bool isTemplate = unarchiver && unarchiver->isTemplate();

    m_workfreeCalendarIndex = version >= 3 ? readCalendarIndex(coder, workfreeCalendarKey) : -1;
    m_drawsHorizontalGridLines = coder.decodeBool(horizontalKey);
    m_drawsVerticalGridLines = coder.decodeBool(verticalKey);
    m_drawsWorkfreeIndicatorInTimeline = coder.decodeBool(workfreeInTimelineKey);
    m_drawsWorkfreeIndicator = coder.decodeBool(workfreeKey);
    m_drawsTodayIndicator = coder.decodeBool(todayKey);

    m_timelineDisplayType = readDisplayType(coder, displayTypeKey);
    m_timelineTileFactor = readCount(coder, tileFactorKey, 1, largestTileFactor);
    m_timelinePrefix = readCount(coder, prefixKey, 1, largestMargin);
    m_timelineSuffix = readCount(coder, suffixKey, 7, largestMargin);
    // The zoom counter runs below zero by wrapping; the scale factor is kept as stored.
    m_timelineZoomLevel = uint64_t(int64_t(coder.decodeInt32(zoomLevelKey)));
    m_timelineScaleFactor = uint64_t(int64_t(coder.decodeInt32(scaleFactorKey)));
    // A negative width becomes 0, which means that no width was set by resizing.
    m_detailColumnWidth = std::max<int64_t>(coder.decodeInteger(columnWidthKey), 0);

    // A template's custom range belongs to the dates it was made with.
    if (!isTemplate && coder.containsValueForKey(startDateKey)) {
        m_customTimelineStartDate = coder.decodeInt64(startDateKey);
        m_customTimelineFinishDate = coder.decodeInt64(finishDateKey);
    } else {
        m_customTimelineStartDate = m_customTimelineFinishDate = PLNoDate;
    }
    // This must follow the dates above. Before version 4, having a start date meant using the
    // custom range, so a template of that age, whose dates were just cleared, ends up with the
    // switch off.
    m_useCustomTimelineRange = version >= 4 ? coder.decodeBool(useCustomKey) : !isNoDate(m_customTimelineStartDate);

    // A scratch record, because readTiers fills a whole record; only its three arrays are copied
    // into the fields.
    PLTimelineUndoData tiers;
    readTiers(coder, tiers, "TimelineUnits", "TimelineFormats", "TimelineAlignments", version <= 1);
    m_timelineUnitType = tiers.timelineUnitType;
    m_timelineDisplayFormat = tiers.timelineDisplayFormat;
    m_timelineTextAlignment = tiers.timelineTextAlignment;

    // Label formats start over with 140 empty templates, one slot per code. Compiled patterns and
    // the locale dictionary are dropped too, so nothing built before this read stays in use.
    m_timelineFormats = QStringList(formatCount, QString());
    m_compiledFormats.clear();
    m_localeDictionary.reset();
    readSummaryStyles(coder);

    m_summaryGraphs.clear();
    for (const QVariant& element : coder.decodeArray(graphsKey)) {
        if (auto graph = codingObject<PLSummaryGraph>(element))
            m_summaryGraphs.append(graph);
    }
    m_summaryGraphAreaVisible = coder.decodeBool(areaVisibleKey);
    m_autoResourceUsageGraphVisible = false;
    // The graphs hold no link to their configuration until this call. The const view keeps the
    // loop from detaching the shared list.
    for (const auto& graph : std::as_const(m_summaryGraphs))
        graph->setDisplayConfig(this);
    // The automatic graph follows the resource list's selection and is never kept.
    m_summaryGraphs.removeIf(
        [](const auto& graph) { return graph->summaryGraphType() == PLSummaryGraph::AutoResourceUsage; });
    // The stored count is not trusted: it is counted again from the graphs read.
    numberOfSummaryGraphsDidChange();

    // Patterns for the date parts: 5 March 2024 gives "2024", "March" and "05" in an English
    // locale.
    m_formats = { { QStringLiteral("Y"), QStringLiteral("yyyy") }, { QStringLiteral("M"), QStringLiteral("MMMM") },
        { QStringLiteral("D"), QStringLiteral("dd") } };
    // Tiers and custom dates are in place by now. Flags and range are brought up to date before
    // the default is handled, because an archive without one takes its default from the current
    // state.
    recomputeAllFlags();
    updateTimelineRange();

    if (coder.containsValueForKey(defaultFiscalKey)) {
        // Filled completely before it replaces m_defaultData, under the same limits and version
        // rules as the working timescale.
        PLTimelineUndoData d;
        d.useFiscalYear = coder.decodeBool(defaultFiscalKey);
        d.timelineDisplayType = readDisplayType(coder, defaultDisplayTypeKey);
        d.workfreeCalendarIndex = version >= 3 ? readCalendarIndex(coder, defaultWorkfreeKey) : -1;
        d.timelineTileFactor = readCount(coder, defaultTileFactorKey, 1, largestTileFactor);
        d.timelinePrefix = readCount(coder, defaultPrefixKey, 1, largestMargin);
        d.timelineSuffix = readCount(coder, defaultSuffixKey, 7, largestMargin);
        d.timelineZoomLevel = uint64_t(int64_t(coder.decodeInt32(defaultZoomLevelKey)));
        d.timelineScaleFactor = uint64_t(int64_t(coder.decodeInt32(defaultScaleFactorKey)));
        // Each default date is looked up by its own key, so either one can be PLNoDate without the
        // other.
        d.customRangeStart = coder.containsValueForKey(defaultStartKey) ? coder.decodeInt64(defaultStartKey) : PLNoDate;
        d.customRangeEnd = coder.containsValueForKey(defaultFinishKey) ? coder.decodeInt64(defaultFinishKey) : PLNoDate;
        d.useCustomTimelineRange = version >= 4 ? coder.decodeBool(defaultUseCustomKey) : !isNoDate(d.customRangeStart);
        readTiers(
            coder, d, "TimelineDefaultUnits", "TimelineDefaultFormats", "TimelineDefaultAlignments", version <= 1);
        m_defaultData = d;
    } else {
        // With no stored default, the timescale just read becomes the default, and zoomActual()
        // then returns to it.
        m_defaultData = getTimelineUndoData();
    }
    recomputeAllFlags();
    updateTimelineRange();
    // Decoding errors are reported only here, after the fields have been assigned, so on false the
    // object already holds a mixture of read and fallback values.
    return coder.isValid();
}

void PLTimelineClientDisplayConfig::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLTimelineClientDisplayConfig>(className());
    // Summary graphs are archived as objects inside this configuration, so their class is
    // registered along with it.
    PLSummaryGraph::registerArchiveClass();
}
