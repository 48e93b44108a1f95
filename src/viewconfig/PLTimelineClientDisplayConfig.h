#pragma once

#include "foundation/PLDatePatternFormatter.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLTimescale.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class PLCalendar;
class PLCellStyle;
class PLResource;
class PLSummaryGraph;

// Notifications of the timescale (object: the project's document).
inline const QString PLTimelineFormatDidChanged = QStringLiteral("PLTimelineFormatDidChanged");
inline const QString PLTimelineRangeDidChanged = QStringLiteral("PLTimelineRangeDidChanged");
/// The userInfo key naming the value that changed.
inline const QString PLChangedValueKey = QStringLiteral("PLChangedValue");

/// The record of a whole timescale: the saved default of a configuration and the argument of its
/// whole-timescale undo.
struct PLTimelineUndoData
{
    bool useFiscalYear = false;
    uint64_t timelineZoomLevel = 0;
    uint64_t timelineScaleFactor = 100;
    uint64_t timelineTileFactor = 1;
    uint64_t timelinePrefix = 1;
    uint64_t timelineSuffix = 7;
    std::array<uint64_t, 3> timelineDisplayFormat { 60, 44, 9 };
    int64_t workfreeCalendarIndex = -1;
    PLDateTime customRangeStart = PLNoDate;
    PLDateTime customRangeEnd = PLNoDate;
    bool useCustomTimelineRange = false;
    int32_t timelineDisplayType = 3;
    std::array<PLTimelineUnitType, 3> timelineUnitType { PLTimelineUnitType::Month, PLTimelineUnitType::Week,
        PLTimelineUnitType::Day };
    std::array<int64_t, 3> timelineTextAlignment { 0, 0, 2 };

    bool operator==(const PLTimelineUndoData&) const = default;
};

/// The configuration of every view with a timescale (the Gantt charts and the usage views): three
/// timescale tiers (row 0 on top, row 2 the bottom tier whose unit times the tile factor is one
/// column), the range of time the timescale covers, grid lines, the today line, work-free shading,
/// the summary graphs below the chart with their cell styles per theme, and the saved default
/// timescale. Every change is undoable; whole-timescale changes are undone as one step through a
/// snapshot of the timescale.
class PLTimelineClientDisplayConfig : public PLGridViewDisplayConfig
{
public:
    static constexpr int formatCount = 140;

    PLTimelineClientDisplayConfig();
    ~PLTimelineClientDisplayConfig() override;

    bool hasTimeline() const override { return true; }
    void setProject(PLProject* project) override;

    // Chart options.
    bool drawsHorizontalGridLines() const { return m_drawsHorizontalGridLines; }
    void setDrawsHorizontalGridLines(bool draws);
    bool drawsVerticalGridLines() const { return m_drawsVerticalGridLines; }
    void setDrawsVerticalGridLines(bool draws);
    bool drawsWorkfreeIndicator() const { return m_drawsWorkfreeIndicator; }
    void setDrawsWorkfreeIndicator(bool draws);
    bool drawsWorkfreeIndicatorInTimeline() const { return m_drawsWorkfreeIndicatorInTimeline; }
    void setDrawsWorkfreeIndicatorInTimeline(bool draws);
    bool drawsTodayIndicator() const { return m_drawsTodayIndicator; }
    void setDrawsTodayIndicator(bool draws);
    /// Width in points of one timescale column set by resizing it; 0 for none.
    int64_t detailColumnWidth() const { return m_detailColumnWidth; }
    void setDetailColumnWidth(int64_t width);
    /// Null when no calendar is chosen or the index no longer names one.
    std::shared_ptr<PLCalendar> workfreeCalendar() const;
    int64_t workfreeCalendarIndex() const { return m_workfreeCalendarIndex; }
    void setWorkfreeCalendar(const std::shared_ptr<PLCalendar>& calendar);

    // The tiers. Rows outside 0 to 2 are ignored.
    uint64_t timelineZoomLevel() const { return m_timelineZoomLevel; }
    uint64_t timelineScaleFactor() const { return m_timelineScaleFactor; }
    uint64_t timelineTileFactor() const { return m_timelineTileFactor; }
    void setTimelineTileFactor(uint64_t factor);
    uint64_t timelinePrefix() const { return m_timelinePrefix; }
    void setTimelinePrefix(uint64_t prefix);
    uint64_t timelineSuffix() const { return m_timelineSuffix; }
    void setTimelineSuffix(uint64_t suffix);
    int32_t timelineDisplayType() const { return m_timelineDisplayType; }
    void setTimelineDisplayType(int32_t type);
    uint64_t timelineDisplayFormat(int row) const;
    void setTimelineDisplayFormat(uint64_t format, int row);
    /// The unit of a tier; years for a row outside 0 to 2.
    PLTimelineUnitType timelineUnitType(int row) const;
    /// Sets a tier's unit with its standard code and keeps the tiers ordered from coarse to fine.
    void setTimelineUnitType(PLTimelineUnitType unit, int row);
    int64_t timelineTextAlignment(int row) const;
    void setTimelineTextAlignment(int64_t alignment, int row);
    bool timelineNeedFiscalYear(int row) const;
    bool timelineNeedColumnIndex(int row) const;
    PLTimelineUnitType bottomUnit() const { return m_timelineUnitType[2]; }

    // Snapshot of the whole timescale.
    PLTimelineUndoData getTimelineUndoData() const;
    /// Applies a snapshot without undo or notification.
    void setTimelineUndoData(const PLTimelineUndoData& data);
    const PLTimelineUndoData& defaultData() const { return m_defaultData; }
    void saveDefaults();
    /// The undo target of every whole-timescale change.
    void undoTimelineChange(const PLTimelineUndoData& data);

    // Presets and zoom.
    void formatTimelineYear();
    void formatTimelineQuarter();
    void formatTimelineMonth();
    void formatTimelineWeek();
    void formatTimelineDay();
    void formatTimelineHour();
    void formatTimelineMinute();
    /// The preset of a unit; any other value does nothing.
    void formatTimelineForUnitType(PLTimelineUnitType unit);
    /// The tiers (unit and label format, top to bottom) of a unit's preset at a tile factor; the day's
    /// preset for a value that is no unit.
    static std::array<std::pair<PLTimelineUnitType, uint64_t>, 3> presetTiersForUnitType(
        PLTimelineUnitType unit, uint64_t tileFactor);
    void zoomIn();
    void zoomOut();
    /// Back to the saved default.
    void zoomActual();
    void resetTimeline();

    // Range.
    void updateTimelineRange();
    void setTimelineRangeFromDate(PLDateTime start, PLDateTime finish);
    bool useCustomTimelineRange() const { return m_useCustomTimelineRange; }
    void setUseCustomTimelineRange(bool use);
    PLDateTime timelineStartDate() const { return m_timelineStartDate; }
    PLDateTime timelineFinishDate() const { return m_timelineFinishDate; }
    PLDateTime customTimelineStartDate() const { return m_customTimelineStartDate; }
    PLDateTime customTimelineFinishDate() const { return m_customTimelineFinishDate; }
    PLDateTime summariesStartDate() const { return m_summariesStartDate; }
    PLDateTime summariesFinishDate() const { return m_summariesFinishDate; }
    PLDateTime customTimelineStartDateForCurrentUnit() const;
    PLDateTime customTimelineFinishDateForCurrentUnit() const;
    QString timelineRangeCaption() const;

    // Label formats.
    void initLocales();
    void initTimelineFormats();
    /// The template of a code; empty outside 0 to 139.
    QString timelineFormat(int64_t code) const;
    const QString& dateTimeOrdering() const { return m_dateTimeOrdering; }
    /// The label of a column: `index` counts columns from the one that holds the project start.
    QString formatTimelineValue(PLDateTime date, int64_t index, int64_t format);
    static int64_t standardFormatForTimelineUnitType(PLTimelineUnitType unit);
    /// First code and number of codes of a unit.
    static std::pair<int64_t, int64_t> formatRangeForTimelineUnitType(PLTimelineUnitType unit);
    static bool haveToUseFiscalYearForFormat(int64_t format);
    static bool haveToUseColumnIndexForFormat(int64_t format);
    static int64_t displayTypeForOldDisplayType(int64_t oldType);
    static QString localizedUnitDescForFormat(int64_t format);
    static QString localizedEnumerationWithValues(const QList<int64_t>& values, const QString& prefix);
    bool needFiscalYear() const { return m_timelineNeedFiscalYear[2]; }
    QString displayValueForTimelineFormat(int64_t format);
    QString tooltipStringForDate(PLDateTime date, PLTimelineUnitType unit, uint64_t tileFactor, bool useFiscalYear);

    // Summary graphs.
    const QList<std::shared_ptr<PLSummaryGraph>>& summaryGraphs() const { return m_summaryGraphs; }
    std::shared_ptr<PLSummaryGraph> summaryGraphAtIndex(int64_t index) const;
    uint64_t numberOfSummaryGraphs() const { return m_summaryGraphCount; }
    double summaryGraphAreaHeight() const;
    double minimumSummaryGraphAreaHeight() const;
    bool summaryGraphAreaVisible() const { return m_summaryGraphAreaVisible; }
    void setSummaryGraphAreaVisible(bool visible);
    std::shared_ptr<PLSummaryGraph> addSummaryGraphOfType(int32_t type, int64_t index);
    void addSummaryGraph(const std::shared_ptr<PLSummaryGraph>& graph);
    void removeSummaryGraph(const std::shared_ptr<PLSummaryGraph>& graph);
    void removeSummaryGraphAtIndex(int64_t index);
    void moveSummaryGraphAtIndex(int64_t from, int64_t to);
    void numberOfSummaryGraphsDidChange();
    /// Takes the graphs out of the list without undo or notification: their task left the project.
    void takeSummaryGraphsOut(const QList<std::shared_ptr<PLSummaryGraph>>& graphs);
    /// Puts a graph taken out back at its index, without undo or notification.
    void putSummaryGraphBack(const std::shared_ptr<PLSummaryGraph>& graph, int64_t index);
    void showAutoResourceUsageGraph(const std::shared_ptr<PLResource>& resource);
    void hideAutoResourceUsageGraph();
    std::shared_ptr<PLSummaryGraph> autoResourceUsageGraph() const;
    bool autoResourceUsageGraphVisible() const { return m_autoResourceUsageGraphVisible; }
    void setAutoResourceUsageGraphVisible(bool visible) { m_autoResourceUsageGraphVisible = visible; }
    void setCurrentAutoResource(const std::shared_ptr<PLResource>& resource);
    std::shared_ptr<PLResource> currentAutoResource() const;
    // Undo targets of the list.
    void addSummaryGraphForUndo(const std::shared_ptr<PLSummaryGraph>& graph, int64_t index);
    void removeSummaryGraphForUndo(const std::shared_ptr<PLSummaryGraph>& graph);
    void undoMoveSummaryGraphAtIndex(int64_t from, int64_t to);
    void addAutoResourceUsageGraph(const std::shared_ptr<PLSummaryGraph>& graph, int64_t index);
    void removeAutoResourceUsageGraph(const std::shared_ptr<PLSummaryGraph>& graph);

    // Summary-graph styles.
    const QMap<QString, std::shared_ptr<PLCellStyle>>& summaryGraphsLegendStyles() const { return m_legendStyles; }
    const QMap<QString, std::shared_ptr<PLCellStyle>>& summaryGraphsStyles() const { return m_graphStyles; }
    std::shared_ptr<PLCellStyle> summaryGraphsLegendStyle() const { return m_legendStyles.value(currentTheme()); }
    std::shared_ptr<PLCellStyle> summaryGraphsStyle() const { return m_graphStyles.value(currentTheme()); }
    /// The same in a drawing's theme (the paper's on a printed page).
    std::shared_ptr<PLCellStyle> summaryGraphsLegendStyle(const PLDrawContext& context) const
    {
        return m_legendStyles.value(themeForDrawing(context), summaryGraphsLegendStyle());
    }
    std::shared_ptr<PLCellStyle> summaryGraphsStyle(const PLDrawContext& context) const
    {
        return m_graphStyles.value(themeForDrawing(context), summaryGraphsStyle());
    }

    void setCurrentTheme(const QString& theme) override;
    void changeFontFamily(const QString& family) override;
    QVariantMap undoValuesForChangeFontFamily() const override;
    void setUndoValuesForChangeFontFamily(const QVariantMap& values) override;
    void initResetUndoDict() override;
    void resetOptions() override;
    void undoResetOptions(const QVariantMap& snapshot) override;
    void importOptions(const PLContentViewDisplayConfig& source) override;

    static QString className() { return QStringLiteral("PLTimelineClientDisplayConfig"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

protected:
    void initWithName(const QString& name, PLProject* project) override;

private:
    void recomputeFlags(int row);
    void recomputeAllFlags();
    /// Recomputes the range and has the project update its summary graphs.
    void timescaleDidChange();
    void postFormatChange(const QString& changedValue) const;
    void registerTimelineUndo(const QString& actionKey);
    void applyPreset(const std::array<std::pair<PLTimelineUnitType, uint64_t>, 3>& tiers);
    void zoom(bool in);
    void restoreDefault();
    void makeDefaultSummaryStyles(const QString& fontFamily);
    void readSummaryStyles(PLArchiveReader& coder);
    void postGraphListChange() const;
    void updateGraphs() const;
    std::shared_ptr<PLSummaryGraph> firstAutoGraph(int64_t* index = nullptr) const;
    template <class T>
    bool setOption(T& field, T value, void (PLTimelineClientDisplayConfig::*setter)(T), const QString& actionKey);
    QString formatDateWithPattern(PLDateTime date, const QString& pattern) const;
    QString fiscalLabel(PLDateTime date, int64_t format);

    bool m_drawsHorizontalGridLines = false;
    bool m_drawsVerticalGridLines = false;
    bool m_drawsWorkfreeIndicator = true;
    bool m_drawsTodayIndicator = true;
    bool m_drawsWorkfreeIndicatorInTimeline = true;
    int64_t m_detailColumnWidth = 0;
    QString m_dateTimeOrdering;
    std::optional<PLLocaleDictionary> m_localeDictionary;
    QMap<QString, QString> m_formats;
    QStringList m_timelineFormats;
    /// The templates compiled once per locale, by code.
    QList<std::optional<PLDatePatternFormatter>> m_compiledFormats;
    QList<std::shared_ptr<PLSummaryGraph>> m_summaryGraphs;
    bool m_summaryGraphAreaVisible = false;
    uint64_t m_summaryGraphCount = 0;
    bool m_autoResourceUsageGraphVisible = false;
    int64_t m_workfreeCalendarIndex = -1;
    PLTimelineUndoData m_defaultData;
    QMap<QString, std::shared_ptr<PLCellStyle>> m_legendStyles;
    QMap<QString, std::shared_ptr<PLCellStyle>> m_graphStyles;
    PLDateTime m_timelineStartDate = PLNoDate;
    PLDateTime m_timelineFinishDate = PLNoDate;
    PLDateTime m_customTimelineStartDate = PLNoDate;
    PLDateTime m_customTimelineFinishDate = PLNoDate;
    PLDateTime m_summariesStartDate = PLNoDate;
    PLDateTime m_summariesFinishDate = PLNoDate;
    uint64_t m_timelineZoomLevel = 0;
    uint64_t m_timelineScaleFactor = 100;
    uint64_t m_timelineTileFactor = 1;
    uint64_t m_timelinePrefix = 1;
    uint64_t m_timelineSuffix = 7;
    std::array<uint64_t, 3> m_timelineDisplayFormat { 60, 44, 9 };
    int32_t m_timelineDisplayType = 3;
    std::array<PLTimelineUnitType, 3> m_timelineUnitType { PLTimelineUnitType::Month, PLTimelineUnitType::Week,
        PLTimelineUnitType::Day };
    std::array<int64_t, 3> m_timelineTextAlignment { 0, 0, 2 };
    std::array<bool, 3> m_timelineNeedFiscalYear { false, false, false };
    std::array<bool, 3> m_timelineNeedColumnIndex { false, false, false };
    bool m_useCustomTimelineRange = false;
};
