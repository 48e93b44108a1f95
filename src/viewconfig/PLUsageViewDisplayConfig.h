#pragma once

#include "platform/PLIndexSet.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QList>
#include <QStringList>

/// The configuration of the usage views: the detail lines shown per row (work by default) and whether
/// assignment rows are shown. Grid lines and the work-free indicator are on from the start, the today
/// line off.
class PLUsageViewDisplayConfig : public PLTimelineClientDisplayConfig
{
public:
    /// The detail lines, the shared descriptions of the detail catalogue, in catalogue order (never empty
    /// once made or read).
    const QList<PLColumnDescriptionPtr>& detailColumns() const { return m_detailColumns; }
    /// The identifiers of the detail lines, in order.
    QStringList detailColumnIdentifiers() const;
    /// Replaces the lines as a whole (the format window): unknown and repeated identifiers are dropped, the
    /// rest goes into catalogue order, and an empty result keeps Work. One undo step.
    void setDetailColumns(const QStringList& identifiers);
    /// Adds a line at its catalogue position; a line shown already is left alone. Undoable, notifying.
    void addDetailColumn(const PLColumnDescriptionPtr& column);
    /// Removes a line; the last line is never removed. Undoable, notifying.
    void removeDetailColumn(const PLColumnDescriptionPtr& column);
    /// The undo of an add (registers its redo, whatever the switches say).
    void undoAddDeatilColumn(const PLColumnDescriptionPtr& column);
    /// The undo of a remove (registers its redo, whatever the switches say).
    void undoRemoveDetailColumn(const PLColumnDescriptionPtr& column);

    bool showAssignments() const { return m_showAssignments; }
    void setShowAssignments(bool show);

    /// The usage grid's selection: linear cell indexes and rows of that grid, changed in place by the grid.
    PLIndexSet& selectedUsageCells() { return m_selectedUsageCells; }
    PLIndexSet& selectedUsageRows() { return m_selectedUsageRows; }
    const PLGridCoord& currentUsageCell() const { return m_currentUsageCell; }
    void setCurrentUsageCell(const PLGridCoord& cell) { m_currentUsageCell = cell; }
    const PLGridCoord& focusedUsageCell() const { return m_focusedUsageCell; }
    void setFocusedUsageCell(const PLGridCoord& cell) { m_focusedUsageCell = cell; }
    const PLGridCoord& clickedUsageCell() const { return m_clickedUsageCell; }
    void setClickedUsageCell(const PLGridCoord& cell) { m_clickedUsageCell = cell; }

    /// The descriptions of known identifiers, each once, in catalogue order; Work when none is left.
    static QList<PLColumnDescriptionPtr> detailColumnsForIdentifiers(const QStringList& identifiers);

    /// Finds the column among the task, resource and assignment catalogues by the identifier's prefix.
    PLColumnDescriptionPtr columnDescriptionForColumnWithName(const QString& identifier) const override;

    void initResetUndoDict() override;
    void resetOptions() override;
    void undoResetOptions(const QVariantMap& snapshot) override;
    void importOptions(const PLContentViewDisplayConfig& source) override;

    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

protected:
    void initWithName(const QString& name, PLProject* project) override;

private:
    /// Inserts a line before the first one that comes after it in the catalogue.
    void insertDetailColumn(const PLColumnDescriptionPtr& column);
    /// Removes the line of the description's identifier; answers whether one was there.
    bool takeDetailColumn(const PLColumnDescriptionPtr& column);
    void postDetailColumnsChange() const;

    QList<PLColumnDescriptionPtr> m_detailColumns;
    PLIndexSet m_selectedUsageCells;
    PLIndexSet m_selectedUsageRows;
    PLGridCoord m_currentUsageCell;
    PLGridCoord m_focusedUsageCell;
    PLGridCoord m_clickedUsageCell;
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
