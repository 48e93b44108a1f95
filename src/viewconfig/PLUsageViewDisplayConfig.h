#pragma once

#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QStringList>

/// The configuration of the usage views: the detail lines shown per row (work by default) and whether
/// assignment rows are shown. Grid lines and the work-free indicator are on from the start, the today
/// line off.
class PLUsageViewDisplayConfig : public PLTimelineClientDisplayConfig
{
public:
    /// Identifiers of the detail lines, in display order.
    const QStringList& detailColumns() const { return m_detailColumns; }
    void setDetailColumns(const QStringList& columns);
    bool showAssignments() const { return m_showAssignments; }
    void setShowAssignments(bool show);

    /// Finds the column among the task, resource and assignment catalogues by the identifier's prefix.
    PLColumnDescriptionPtr columnDescriptionForColumnWithName(const QString& identifier) const override;

    void initResetUndoDict() override;
    void resetOptions() override;
    void undoResetOptions(const QVariantMap& snapshot) override;

    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

protected:
    void initWithName(const QString& name, PLProject* project) override;

private:
    void makeDefaultDetails();

    QStringList m_detailColumns;
    bool m_showAssignments = true;
};

/// The configuration of the task usage view (standard view PLTaskUsage): tasks with their assignments.
class PLTaskUsageViewDisplayConfig : public PLUsageViewDisplayConfig
{
public:
    bool isCustomSort() const override;
    int32_t filterType() const override { return 1; }
    QString viewClass() const override { return QStringLiteral("PLContentViewTaskUsage"); }
    QStringList displayTypes() const override;
    /// Task and assignment columns.
    bool canInsertColumnWithName(const QString& identifier) const override;
    const PLGridColumnClass& gridColumnsClass() const override;
    PLGridColumn* gridColumns() const override;

    static QString className() { return QStringLiteral("PLTaskUsageViewDisplayConfig"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
};

/// The configuration of the resource usage view (standard view PLResourceUsage): resources with their
/// assignments.
class PLResourceUsageDisplayConfig : public PLUsageViewDisplayConfig
{
public:
    bool isCustomSort() const override;
    int32_t filterType() const override { return 2; }
    QString viewClass() const override { return QStringLiteral("PLContentViewResourceUsage"); }
    QStringList displayTypes() const override;
    /// Resource and assignment columns.
    bool canInsertColumnWithName(const QString& identifier) const override;
    const PLGridColumnClass& gridColumnsClass() const override;
    PLGridColumn* gridColumns() const override;

    static QString className() { return QStringLiteral("PLResourceUsageDisplayConfig"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
};
