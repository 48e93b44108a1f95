#pragma once

#include "platform/PLCommandId.h"
#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLContentClientView.h"
#include "views/gantt/PLTimelineGeometry.h"
#include "views/gantt/PLTimelineHeaderRenderer.h"

#include <QMenu>
#include <QPainterPath>
#include <QPointer>

#include <memory>
#include <vector>

class PLProject;
class PLStyleManager;
class PLTimelineClientDisplayConfig;
class PLTimelineHeaderView;

/// The view a timescale header belongs to: the chart or the usage grid, which lines its columns up with
/// the header.
class PLTimelineParentView
{
public:
    virtual ~PLTimelineParentView() = default;
    /// The columns or their widths changed.
    virtual void timescaleDidChange() { }
    /// The header's height changed.
    virtual void timelineHeightDidChange() { }
    virtual PLTimelineHeaderView* timelineView() = 0;
    /// A column-edge drag keeps its column still on screen by scrolling the view under the header to x.
    virtual void scrollTimelineToX(double /*x*/) { }
};

/// The timescale above the chart, the usage grid, the graphs and the printed chart: one to three tiers of
/// period labels over the columns of the bottom tier, and the one authority that turns dates into x
/// positions and back for every view lined up with it. The arithmetic is its PLTimelineGeometry and the
/// drawing its PLTimelineHeaderRenderer; the view follows its configuration's notifications and answers
/// the header's operations by forwarding. Its document is as wide as the timescale, which no widget could
/// be: the owner moves the document origin as it scrolls.
class PLTimelineHeaderView : public PLContentClientView
{
public:
    explicit PLTimelineHeaderView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLTimelineHeaderView() override;

    /// Adopts the document's current configuration when it has a timescale, with its zoom and column width.
    void setDocument(PLDocumentInterface* document) override;
    /// Shows a configuration of the project directly (print views and tests); null shows a white header.
    void setDisplayConfig(PLTimelineClientDisplayConfig* config, PLProject* project);
    PLTimelineClientDisplayConfig* displayConfig() const { return m_config; }
    PLStyleManager* styleManager() const;

    PLTimelineParentView* parentView() const { return m_parentView; }
    void setParentView(PLTimelineParentView* parentView) { m_parentView = parentView; }

    /// The arithmetic the chart, the usage grid, the graphs and printing share.
    const PLTimelineGeometry& timeline() const { return m_geometry; }
    /// What paints the header (its cells and labels).
    const PLTimelineHeaderRenderer& renderer() const { return m_renderer; }

    // The header's operations, answered by its geometry.
    double posForDate(PLDateTime date) const { return m_geometry.posForDate(date); }
    QRectF rectForStart(PLDateTime start, PLDateTime finish) const { return m_geometry.rectForStart(start, finish); }
    QRectF rectForColumn(uint64_t column) const
    {
        return m_geometry.rectForColumn(column, m_geometry.scaledHeaderHeight());
    }
    uint64_t columnAtPoint(const QPointF& point) const { return m_geometry.columnAtPoint(point.x()); }
    uint64_t columnForDate(PLDateTime date) const { return m_geometry.columnForDate(date); }
    /// PLNoDate without a configuration.
    PLDateTime dateForColumn(uint64_t column) const;
    PLDateTime dateAtPos(const QPointF& point) const { return dateForColumn(columnAtPoint(point)); }
    /// 0 without a configuration.
    int64_t minutesPerColumn() const;
    uint64_t columnCount() const { return m_geometry.columnCount(); }
    /// One more column past the range's end, for a drag that runs past it; the next rebuild drops it.
    void addColumnAtEnd();
    uint64_t customRangeColumnCount() const { return m_geometry.columnCount(); }
    double columnWidth() const { return m_geometry.columnWidth(); }
    double unitWidth() const { return m_geometry.unitWidth(); }
    double physicalUnitWidth() const { return m_geometry.physicalUnitWidth(); }
    PLDateTime rangeBegin() const { return m_geometry.rangeBegin(); }
    PLDateTime rangeEnd() const { return m_geometry.rangeEnd(); }
    double rowHeight() const { return m_geometry.rowHeight(); }
    double headerHeight() const { return m_geometry.headerHeight(); }
    double scaledHeaderHeight() const { return m_geometry.scaledHeaderHeight(); }
    int64_t customColumnWidth() const { return m_geometry.setup().customColumnWidth; }
    /// The rectangle limited to the custom range; unchanged without one.
    QRectF customRangeRectForRect(const QRectF& rect) const;
    QRectF projectRangeRect() const;
    /// The stripes of non-working time between x0 and x1, as the chart, the usage grid and the graphs fill
    /// them (each clipped to its own area).
    QPainterPath workFreePath(double x0, double x1) const;
    bool isCustomRangeActive() const;
    QString timelineRangeCaption() const;

    void setScaleFactor(double scaleFactor) override;
    /// A column width dragged on screen; the configuration stores it unscaled (0 = automatic).
    void setScaledCustomColumnWidth(double width);
    /// Reads the range from the configuration and rebuilds the columns.
    void updateTimelineRange();
    /// Measures fonts and labels again and lays the columns out.
    void rebuildColumns();
    /// The number of tiers changed: only the height follows.
    void timelineDisplayTypeDidChange();

    QSize sizeHint() const override;
    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;

    // Commands. Each changes the configuration through its undoable setters; all are refused while the
    // header's window shows a sheet.
    void onTimelineDisplayOneLine() { setTimelineDisplayType(1); }
    void onTimelineDisplayTwoLines() { setTimelineDisplayType(2); }
    void onTimelineDisplayThreeLines() { setTimelineDisplayType(3); }
    /// The preset tier set of a unit (the menu items' tags).
    void switchTimescale(int64_t tag);
    void switchTimescaleToUnitType(PLTimelineUnitType unit);
    void zoomTimelineIn();
    void zoomTimelineOut();
    void zoomTimelineActual();
    /// Opens the format popover for the view's timescale, anchored to the header's visible rectangle.
    void formatTimescale();
    /// Switches the custom range on or off (without opening the range's popover).
    /// Turns the custom range on or off; turned on, its popover opens beside the sender (when given).
    void toggleCustomTimeRange(QWidget* sender = nullptr);
    void removeCustomTimelineRange();
    /// Opens the context menu at the sender's frame origin, 4 points higher.
    void onTimelineGearButtonClicked(QWidget* sender);
    /// Whether a command may run now.
    bool validateCommand(PLCommandId command, QObject* sender) const override;
    /// Whether the header's command may run now (no sheet of the window up, a configuration to act on).
    bool validateCommand(PLCommandId command) const;
    /// Whether the header's window shows a sheet (a window-modal dialog).
    bool windowShowsSheet() const;
    /// The timescale menu: tiers, unit presets, zoom and format; owned.
    QMenu* contextMenu() const { return m_contextMenu.get(); }

    // The pointer.
    /// Hides the period tooltip and forgets the column under the pointer.
    void hideTooltip();
    uint64_t currentColumnUnderMouse() const { return m_currentColumnUnderMouse; }
    const QString& currentTooltipString() const { return m_currentTooltipString; }
    QRectF currentTooltipRect() const { return m_currentTooltipRect; }
    /// A column-edge drag is running.
    bool inColSizing() const { return m_drag.active; }
    /// Hovering at a document point: the period tooltip of the column and the cursor.
    void hoverAtPoint(const QPointF& point);
    /// A press at a document point (window x given for the drag); answers whether a column resize began.
    bool pressAtPoint(const QPointF& point, double windowX);
    /// The pointer moved to window x during a resize.
    void dragToWindowX(double windowX);
    /// The button was released: a width other than the start width is stored as one undoable change.
    void releaseDrag();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    /// Placed by a scroll view, the header shows as much of the timescale as its clip view is wide; standing
    /// on its own, it is its own viewport and shows as much as it is wide.
    QSizeF visibleAreaSize() const override;
    /// The labels kept at the left edge stay there: the upper tiers are drawn again after a sideways move.
    void documentOriginDidMove(const QPointF& delta) override;

private:
    void observe();
    void applyFrame();
    /// Notifications of one event-loop turn lead to one rebuild (and one height change) after it.
    void scheduleRebuild(bool heightChanged);
    void runScheduledRebuild();
    void buildContextMenu();
    void validateMenuItems();
    void setTimelineDisplayType(int32_t type);
    /// Runs a command unless it is refused.
    bool commandAllowed(PLCommandId command) const;
    void showTooltipForColumn(uint64_t column, const QPointF& point);
    /// Applies a dragged width to the columns on screen only.
    void applyDraggedColumnWidth(double width);

    struct ColumnDrag
    {
        bool active = false;
        uint64_t anchor = 0;
        /// The scaled custom width when the drag began (0 while automatic) and the automatic width.
        double startWidth = 0;
        double minimumWidth = 0;
        double startWindowX = 0;
        double startOriginX = 0;
        double anchorStartX = 0;
    };

    PLTimelineGeometry m_geometry;
    PLTimelineHeaderRenderer m_renderer { m_geometry };
    PLTimelineClientDisplayConfig* m_config = nullptr;
    PLProject* m_project = nullptr;
    PLTimelineParentView* m_parentView = nullptr;
    std::vector<PLObserverToken> m_observers;
    bool m_initialized = false;
    bool m_rebuildScheduled = false;
    bool m_rangeChanged = false;
    bool m_heightChanged = false;
    std::unique_ptr<QMenu> m_contextMenu;
    uint64_t m_currentColumnUnderMouse = PLTimelineGeometry::notFound;
    QRectF m_currentTooltipRect;
    QString m_currentTooltipString;
    ColumnDrag m_drag;
};
