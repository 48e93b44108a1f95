#pragma once

#include "viewconfig/PLGanttViewDisplayConfig.h"

/// The configuration of the tracking Gantt chart (standard view PLTaskGanttTracking): a Gantt chart with
/// baseline bars and critical tasks shown, the tracking table, and rows drawn with the tracking styles.
class PLTrackingViewDisplayConfig : public PLGanttViewDisplayConfig
{
public:
    QString viewClass() const override { return QStringLiteral("PLContentViewTrackingGantt"); }
    QStringList displayTypes() const override;
    QString displayTypeForEntryType(const QString& entryType) const override;
    QString entryTypeForDisplayType(const QString& displayType) const override;
    void resetOptions() override;

    /// The Gantt chart's archive; the tracking table is current again, as in a new chart (the stored current
    /// table is not read, and the first table is the entry table).
    bool initWithCoder(PLArchiveReader& coder) override;

    static QString className() { return QStringLiteral("PLTrackingViewDisplayConfig"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }

protected:
    void initWithName(const QString& name, PLProject* project) override;
};
