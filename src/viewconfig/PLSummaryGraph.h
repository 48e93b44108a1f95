#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLTimescale.h"
#include "platform/PLCoding.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <limits>
#include <memory>

class PLProject;
class PLResource;
class PLTimelineClientDisplayConfig;

/// One graph of the summary-graph area below a timeline: its kind, its row heights, the resource an
/// automatic resource-usage graph follows and the period its slots cover. The series it draws are
/// archived with it and written back unchanged.
class PLSummaryGraph : public PLCoding
{
public:
    enum Type : int32_t { TaskSummary = 0, ResourceSummary = 1, ResourceUsage = 2, AutoResourceUsage = 100 };
    static constexpr double defaultLineHeight = 50;

    PLSummaryGraph() = default;
    PLSummaryGraph(PLProject* project, PLTimelineClientDisplayConfig* config, int32_t type);

    PLProject* project() const { return m_project; }
    int32_t summaryGraphType() const { return m_summaryGraphType; }
    PLTimelineClientDisplayConfig* displayConfig() const { return m_displayConfig; }
    void setDisplayConfig(PLTimelineClientDisplayConfig* config) { m_displayConfig = config; }
    double lineHeight() const { return m_lineHeight; }
    void setLineHeight(double height) { m_lineHeight = height; }
    double minimumLineHeight() const { return m_minimumLineHeight; }
    void setMinimumLineHeight(double height) { m_minimumLineHeight = height; }
    std::shared_ptr<PLResource> autoResource() const { return m_autoResource.lock(); }
    void setAutoResource(const std::shared_ptr<PLResource>& resource) { m_autoResource = resource; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    /// The period of the slots: INT64_MAX to INT64_MIN with no slots while there is nothing to show.
    PLDateTime startDate() const { return m_startDate; }
    PLDateTime finishDate() const { return m_finishDate; }
    uint64_t detailValuesCount() const { return m_detailValuesCount; }
    /// Lays the slots out over the configuration's summaries period; no period gives no slots.
    void updateSlots();

    static QString className() { return QStringLiteral("PLSummaryGraph"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    PLProject* m_project = nullptr;
    PLTimelineClientDisplayConfig* m_displayConfig = nullptr;
    QString m_title;
    int32_t m_summaryGraphType = TaskSummary;
    PLTimelineUnitType m_summaryUnit = PLTimelineUnitType::Day;
    bool m_limitDateRange = false;
    double m_minimumLineHeight = defaultLineHeight;
    double m_lineHeight = defaultLineHeight;
    std::weak_ptr<PLResource> m_autoResource;
    PLDateTime m_startDate = std::numeric_limits<int64_t>::max();
    PLDateTime m_finishDate = std::numeric_limits<int64_t>::min();
    uint64_t m_detailValuesCount = 0;
    // Kept as read so that saving loses nothing.
    QVariant m_titleStyle;
    QVariant m_task;
    QVariant m_resource;
    QVariant m_values;
};
