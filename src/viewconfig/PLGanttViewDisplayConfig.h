#pragma once

#include "viewconfig/PLTimelineClientDisplayConfig.h"

/// The configuration of the Gantt chart (standard view PLTaskGantt and the custom views made from it):
/// task tables, a timescale, summary graphs and the options of the bar chart.
class PLGanttViewDisplayConfig : public PLTimelineClientDisplayConfig
{
public:
    /// Stored and archived; critical tasks are marked through indicateCriticalTasks.
    bool drawsCriticalPath() const { return m_drawsCriticalPath; }
    void setDrawsCriticalPath(bool draws);
    bool drawsProgress() const { return m_drawsProgress; }
    void setDrawsProgress(bool draws);
    bool drawsBaseline() const { return m_drawsBaseline; }
    void setDrawsBaseline(bool draws);
    /// 0: links hidden; 1 and 2: the two path layouts, 2 for new views.
    int32_t linkLayoutType() const { return m_linkLayoutType; }
    void setLinkLayoutType(int32_t type);
    /// The layout a reset restores: 2, or 1 for views read from before the layouts.
    int32_t defaultLinkLayoutType() const { return m_defaultLinkLayoutType; }

    QString viewClass() const override { return QStringLiteral("PLContentViewGantt"); }
    int32_t filterType() const override { return 1; }
    bool isCustomSort() const override;
    bool hasBars() const override { return true; }
    QStringList displayTypes() const override;
    const PLGridColumnClass& gridColumnsClass() const override;
    PLGridColumn* gridColumns() const override;

    void initResetUndoDict() override;
    void resetOptions() override;
    void undoResetOptions(const QVariantMap& snapshot) override;
    void importOptions(const PLContentViewDisplayConfig& source) override;

    static QString className() { return QStringLiteral("PLGanttViewDisplayConfig"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

protected:
    void initWithName(const QString& name, PLProject* project) override;

private:
    void setGanttOption(
        bool& field, bool value, void (PLGanttViewDisplayConfig::*setter)(bool), const QString& actionKey);

    bool m_drawsCriticalPath = false;
    bool m_drawsProgress = true;
    bool m_drawsBaseline = false;
    int32_t m_defaultLinkLayoutType = 2;
    int32_t m_linkLayoutType = 2;
};
