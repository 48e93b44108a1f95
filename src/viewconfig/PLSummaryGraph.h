#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLTimescale.h"
#include "platform/PLCoding.h"
#include "viewconfig/PLSummaryGraphValue.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

class PLCellStyle;
class PLDocumentInterface;
class PLProject;
class PLResource;
class PLTask;
class PLTimelineClientDisplayConfig;
class PLUndoManager;

// Notifications of the summary graphs (object: the project's document).
inline const QString PLSummaryGraphConfigDidChange = QStringLiteral("PLSummaryGraphConfigDidChange");
inline const QString PLSummaryGraphHeightDidChange = QStringLiteral("PLSummaryGraphHeightDidChange");
inline const QString PLNumberOfSummaryGraphValuesDidChange = QStringLiteral("PLNumberOfSummaryGraphValuesDidChange");
/// userInfo keys naming the graph or the series that changed.
inline const QString PLSummaryGraphKey = QStringLiteral("PLSummaryGraph");
inline const QString PLSummaryGraphValueKey = QStringLiteral("PLSummaryGraphValue");

/// One graph of the summary-graph area below a timeline: what it sums (the subtree of a task, the
/// assignments of a resource, or a resource's work against its availability), its series, the time slots
/// they fill after every recalculation, its row heights, and the extremes the views scale by.
class PLSummaryGraph : public PLCoding, public std::enable_shared_from_this<PLSummaryGraph>
{
public:
    enum Type : int32_t { TaskSummary = 0, ResourceSummary = 1, ResourceUsage = 2, AutoResourceUsage = 100 };
    static constexpr double defaultLineHeight = 50;
    /// Most slots a graph lays out: a minute scale over a year would need half a million slots a series.
    static constexpr uint64_t maximumSlotCount = 100000;

    PLSummaryGraph() = default;
    /// A graph with its defaults and one series; making it registers no undo and posts nothing.
    PLSummaryGraph(PLProject* project, PLTimelineClientDisplayConfig* config, int32_t type);
    ~PLSummaryGraph() override;

    PLProject* project() const { return m_project; }
    PLDocumentInterface* document() const;
    PLUndoManager* undoManager() const;
    PLTimelineClientDisplayConfig* displayConfig() const { return m_displayConfig; }
    void setDisplayConfig(PLTimelineClientDisplayConfig* config) { m_displayConfig = config; }
    bool registerUndo() const { return m_registerUndo; }
    void setRegisterUndo(bool registerUndo) { m_registerUndo = registerUndo; }
    bool notify() const { return m_notify; }
    void setNotify(bool notify) { m_notify = notify; }

    int32_t summaryGraphType() const { return m_summaryGraphType; }
    PLTimelineUnitType summaryUnit() const { return m_summaryUnit; }
    bool limitDateRange() const { return m_limitDateRange; }
    std::shared_ptr<PLTask> summaryTask() const { return m_summaryTask.lock(); }
    std::shared_ptr<PLResource> resource() const { return m_resource.lock(); }
    std::shared_ptr<PLResource> autoResource() const { return resource(); }
    /// Empty when the default title is shown.
    const QString& title() const { return m_title; }
    double lineHeight() const { return m_lineHeight; }
    double minimumLineHeight() const { return m_minimumLineHeight; }
    void setMinimumLineHeight(double height) { m_minimumLineHeight = height; }
    std::shared_ptr<PLCellStyle> titleStyle() const;
    std::shared_ptr<PLCellStyle> labelStyle() const;
    const std::shared_ptr<PLCellStyle>& storedTitleStyle() const { return m_titleStyle; }
    QString defaultTitle() const;
    /// The text shown for the graph: the title when set, else the default title (always for usage graphs).
    QString caption() const;
    bool drawsGroundline() const;

    // Undoable setters.
    /// Only task summary and resource summary are accepted; the task and resource start again.
    void setSummaryGraphType(int32_t type);
    void setSummaryUnit(PLTimelineUnitType unit);
    void setLimitDateRange(bool limit);
    void setSummaryTask(const std::shared_ptr<PLTask>& task);
    void setResource(const std::shared_ptr<PLResource>& resource);
    /// An empty title is stored as none.
    void setTitle(const QString& title);
    void setLineHeight(double height);
    /// The resource of the automatic graph, without undo; recomputes that graph.
    void setAutoResource(const std::shared_ptr<PLResource>& resource);

    // Series.
    const QList<std::shared_ptr<PLSummaryGraphValue>>& values() const { return m_values; }
    std::shared_ptr<PLSummaryGraphValue> valueAtIndex(int64_t index) const;
    std::shared_ptr<PLSummaryGraphValue> addNewValue();
    void addValue(const std::shared_ptr<PLSummaryGraphValue>& value);
    void removeValue(const std::shared_ptr<PLSummaryGraphValue>& value);
    void removeValueAtIndex(int64_t index);

    // Slots.
    /// The period of the slots: INT64_MAX to INT64_MIN with no slots.
    PLDateTime startDate() const { return m_startDate; }
    PLDateTime finishDate() const { return m_finishDate; }
    uint64_t detailValuesCount() const { return m_detailValuesCount; }
    void clearDetailValues();
    /// Lays out fresh slots in every series from the day of start to the end of the day of finish, one per
    /// tile factor units (a factor of 0 counts as 1), at most maximumSlotCount; resets the extremes.
    /// Answers the count.
    uint64_t initDetailValuesWithStart(PLDateTime start, PLDateTime finish, PLTimelineUnitType unit, uint64_t tile);
    /// The slot count of that layout, computed without laying anything out.
    static uint64_t slotCount(PLDateTime start, PLDateTime finish, PLTimelineUnitType unit, uint64_t tile);
    /// The index of the slot that starts at fromDate, or INT64_MAX.
    uint64_t indexOfDetailValueWithFromDate(PLDateTime fromDate, PLDateTime toDate) const;
    /// The start of the task graph's slot whose column spans the point's x, or PLNoDate.
    PLDateTime dateAtPos(const QPointF& point) const;

    // Reactions.
    void numberOfValuesDidChange();
    void diplayTypeOfValueDidChange(const PLSummaryGraphValue* value);
    void titleOrLabelFontDidChange();

    // Figures of the last computation.
    double peakUnits = 0;
    double maxSummaryValue = 0;
    double maxCummulativeSummaryValue = 0;
    double maxMinimumValue = 0;
    double maxMaximumValue = 0;
    double maxAverageValue = 0;
    double maxStdDeviationValue = 0;
    double minSummaryValue = 0;
    double minCummulativeSummaryValue = 0;
    double minMinimumValue = 0;
    double minMaximumValue = 0;
    double minAverageValue = 0;
    double minStdDeviationValue = 0;
    /// Widens the extremes by a finished slot.
    void addToExtremes(const PLSummaryGraphDetailValue& slot);
    /// Maxima no slot raised become 0.
    void settleExtremes();

    static QString className() { return QStringLiteral("PLSummaryGraph"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

    // Undo targets.
    void undoSetSummaryGraphType(
        int32_t type, const std::shared_ptr<PLTask>& task, const std::shared_ptr<PLResource>& resource);
    void removeValueForUndo(const std::shared_ptr<PLSummaryGraphValue>& value);
    void addValueForUndo(const std::shared_ptr<PLSummaryGraphValue>& value, int64_t index);

private:
    void registerUndoStep(std::function<void(PLSummaryGraph&)> inverse, const QString& actionKey, bool always = false);
    void post(const QString& name) const;
    void postIfNotifying(const QString& name) const;
    void updateGraphs() const;
    void resetExtremes();
    /// The height the number-only rows need for the label and title fonts.
    double numericLineHeight() const;
    bool hasResourceAboveFullUnits() const;

    PLProject* m_project = nullptr;
    PLTimelineClientDisplayConfig* m_displayConfig = nullptr;
    QString m_title;
    std::shared_ptr<PLCellStyle> m_titleStyle;
    int32_t m_summaryGraphType = TaskSummary;
    PLTimelineUnitType m_summaryUnit = PLTimelineUnitType::Day;
    double m_minimumLineHeight = defaultLineHeight;
    double m_lineHeight = defaultLineHeight;
    bool m_limitDateRange = false;
    bool m_drawsGroundline = false;
    std::weak_ptr<PLTask> m_summaryTask;
    std::weak_ptr<PLResource> m_resource;
    PLDateTime m_startDate = std::numeric_limits<int64_t>::max();
    PLDateTime m_finishDate = std::numeric_limits<int64_t>::min();
    uint64_t m_detailValuesCount = 0;
    QList<std::shared_ptr<PLSummaryGraphValue>> m_values;
    bool m_registerUndo = true;
    bool m_notify = true;
};
