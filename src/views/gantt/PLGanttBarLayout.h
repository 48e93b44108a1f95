#pragma once

#include "foundation/PLDateTime.h"
#include "styles/PLColor.h"
#include "views/gantt/PLTimelineGeometry.h"

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class PLBarStyle;
class PLGanttViewDisplayConfig;
class PLLink;
class PLProject;
class PLTask;
struct PLRollupLayout;

/// Where one task's bar and everything around it lies in one view: the rectangles of the bar, its
/// progress, baseline, deadline and sections, the five texts and their places, what the bar covers and
/// the mouse zones of bar editing. Each view keeps its own, so that two windows or the screen and a print
/// preview never overwrite each other's layout.
struct PLBarLayout
{
    QRectF rowRect;
    QRectF barRect;
    QRectF progressRect;
    QRectF baseRect;
    QRectF deadlineRect;
    /// By PLBarTextPosition: left, right, top, bottom, inside; zero when the text is absent.
    std::array<QRectF, 5> textRects;
    std::array<QString, 5> texts;
    /// The scaled fonts of the texts, by position.
    std::array<QFont, 5> textFonts;
    QRectF displayRect;
    QRectF trackingRect;
    QRectF progressTrackingRect;
    QRectF moveAndLinkTrackingRect;
    QRectF durationTrackingRect;
    /// The rectangle of each of the task's sections and of its baseline's sections, in their order.
    std::vector<QRectF> sectionRects;
    std::vector<QRectF> baseSectionRects;
    /// The bar style of the layout (owned by the style manager).
    PLBarStyle* barStyle = nullptr;
    /// The drawing's attention colour stands in for the style's colours (a critical task).
    bool attention = false;
    /// Children of a collapsed summary laid out on its row.
    std::vector<PLRollupLayout> rollups;
};

struct PLRollupLayout
{
    const PLTask* task = nullptr;
    PLBarLayout layout;
};

/// A link to draw and the rectangle its path is laid out in.
struct PLLinkFrame
{
    PLLink* link = nullptr;
    QRectF frame;
};

/// The rows of a chart as its sheet has them: task, style, top and height of each row, and the search from
/// a y position to a row.
class PLGanttRowSource
{
public:
    virtual ~PLGanttRowSource() = default;
    virtual uint64_t rowCount() const = 0;
    /// Null for an empty row.
    virtual PLTask* taskAtRow(uint64_t row) const = 0;
    /// The bar style of the row's style; null without one.
    virtual PLBarStyle* barStyleAtRow(uint64_t row) const = 0;
    virtual double rowOriginY(uint64_t row) const = 0;
    virtual double rowHeight(uint64_t row) const = 0;
    /// The row at y (rowCount() below the last row); a binary search over the row origins.
    virtual uint64_t rowAtY(double y) const = 0;
    /// The row of a task shown, or UINT64_MAX.
    virtual uint64_t rowForTask(const PLTask* task) const = 0;
};

/// Measured text sizes by (text, font), shared by the bars of a view instead of one text object per task.
class PLTextSizeCache
{
public:
    QSizeF sizeFor(const QString& text, const QFont& font);
    void clear() { m_sizes.clear(); }

private:
    QHash<QString, QSizeF> m_sizes;
};

/// The text layout of a bar around its bar rectangle (which, with the progress rectangle, must be set):
/// the five texts from the style's formats, their rectangles, the covered rectangle and the mouse zones.
/// A demo task shows the formats' column captions where a text would be empty.
/// Moves the texts beside the bar that its deadline marker would cover past the marker (the marker keeps its date's
/// place), `gap` away, and widens the display rectangle to them.
void keepTextsClearOfDeadline(PLBarLayout& layout, double gap);
void layoutBarTexts(PLBarLayout& layout, const PLTask& task, PLBarStyle* style, double scaleFactor, bool isDemoTask,
    PLTextSizeCache& sizes);

/// The geometry of the bars of one Gantt chart: turns dates into bar rectangles through the timescale, lays
/// out the rows asked for on demand and keeps their layouts until a change makes them stale, lays out the
/// children a collapsed summary rolls up, lists the links to draw and maps x positions back to dates.
class PLGanttBarLayout
{
public:
    explicit PLGanttBarLayout(const PLTimelineGeometry& timeline)
        : m_timeline(timeline)
    { }

    /// The configuration (attention colour, critical marking, style names) and project; either may be null.
    void setSource(PLGanttViewDisplayConfig* config, PLProject* project);
    void setScaleFactor(double scaleFactor);
    double scaleFactor() const { return m_scaleFactor; }
    /// The view's left edge and width: the row rectangles span them.
    void setViewSpan(double x, double width);

    /// x and width from the timescale; y = row top + 4 and height = row height - 7, or with a style below the
    /// top-text line and as high as the bar line (made odd).
    QRectF barRectForStart(PLDateTime start, PLDateTime finish, const QRectF& rowRect, const PLBarStyle* style) const;
    /// A square as high as the bar at the date; zero without a date.
    QRectF deadlineRectForDate(PLDateTime date, const QRectF& barRect) const;

    /// Lays the task out in the row rectangle (children of a collapsed summary included) and keeps it.
    const PLBarLayout& updateRectsForTask(const PLTask& task, const QRectF& rowRect, PLBarStyle* style);
    /// Lays out the rows from first to last (inclusive, clipped to the rows) that have no layout yet.
    void updateBarRects(const PLGanttRowSource& rows, uint64_t firstRow, uint64_t lastRow);
    /// Lays out the rows that meet [top, bottom].
    void updateBarRectsForSpan(const PLGanttRowSource& rows, double top, double bottom);
    /// The kept layout of a task; null when it has none.
    const PLBarLayout* layoutForTask(const PLTask* task) const;
    /// Forgets every layout (timescale, scale, styles or calendars changed).
    void invalidate() { m_layouts.clear(); }
    /// Forgets one task's layout (the task or its row changed).
    void invalidateTask(const PLTask* task) { m_layouts.remove(task); }
    qsizetype layoutCount() const { return m_layouts.size(); }

    /// The links whose two tasks are shown with a bar, each with its frame (the two bars widened by 20 on
    /// either side), sorted by the frames' top.
    std::vector<PLLinkFrame> updateLinkRects(const PLGanttRowSource& rows) const;

    /// The date at x for mouse editing.
    PLDateTime dateTimeForPos(double x) const { return m_timeline.dateTimeForPos(x); }

    PLTextSizeCache& textSizes() { return m_textSizes; }

private:
    void layoutOne(PLBarLayout& layout, const PLTask& task, const QRectF& rowRect, PLBarStyle* style);
    void layoutRollups(PLBarLayout& layout, const PLTask& summary, const QRectF& rowRect);
    /// The bar style of a task's own style in this view, with the attention colour set.
    PLBarStyle* barStyleForTask(const PLTask& task) const;
    bool usesAttention(const PLTask& task) const;

    const PLTimelineGeometry& m_timeline;
    PLGanttViewDisplayConfig* m_config = nullptr;
    PLProject* m_project = nullptr;
    double m_scaleFactor = 1.0;
    double m_viewX = 0;
    double m_viewWidth = 0;
    QHash<const PLTask*, PLBarLayout> m_layouts;
    PLTextSizeCache m_textSizes;
};

/// The height of a bar from its style's bar line: whole points, made odd (12 becomes 13, 11 stays).
double oddBarHeight(double lineHeight);

/// Whether a summary shows its children's bars on its own row: collapsed (or with its own bar hidden),
/// drawing its roll-up, with tasks to roll up.
bool showsRollupOnRow(const PLTask& task);
