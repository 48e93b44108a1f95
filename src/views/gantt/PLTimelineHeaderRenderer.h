#pragma once

#include "foundation/PLDrawContext.h"
#include "views/gantt/PLTimelineGeometry.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class PLCalendar;
class PLProject;
class PLTimelineClientDisplayConfig;
class QFontMetricsF;
class QPainter;

/// The header font of a timescale configuration at a scale (sizes are logical pixels).
QFont timelineHeaderFont(const PLTimelineClientDisplayConfig& config, double scaleFactor);
/// ceil(ascender) + ceil(-descender) of a font.
double timelineFontHeight(const QFont& font);
/// The column width the bottom tier's labels need: floor(widest label + 7) over 365 samples (years to
/// weeks), 35 (days) or 1 (hours, minutes) from the begin, each measured rounded half away from zero, with
/// the running number 525699 so that numbered columns are measured with six digits.
double measureAutomaticColumnWidth(
    PLTimelineClientDisplayConfig& config, PLDateTime begin, PLTimelineUnitType unit, int64_t code, const QFont& font);
/// Everything the timescale's arithmetic needs, read from the configuration and its project, with the fonts
/// and label widths measured at the scale.
PLTimelineSetup timelineSetupFromConfig(
    PLTimelineClientDisplayConfig& config, const PLProject* project, double scaleFactor);

/// The calendar whose work-free time the timescale and the views under it show: the configuration's, else the
/// project calendar.
std::shared_ptr<PLCalendar> timelineWorkfreeCalendar(
    const PLTimelineClientDisplayConfig& config, const PLProject& project);
/// Fills the strip at an edge of a custom range with the configuration's fading gradient, reversed at the left
/// edge, where it meets the dirty rectangle.
void paintTimelineClippingGradient(QPainter& painter, const PLTimelineClientDisplayConfig& config, const QRectF& strip,
    bool reversed, const QRectF& dirty);

/// The work-free stretches as the path the chart, the usage grid and the graphs fill (each clipped to its
/// own area): one rectangle per stretch from y = -100, 1,000,000 points tall.
QPainterPath workFreePath(const std::vector<PLXInterval>& intervals);

/// The left edge of the label box of an upper tier's cell that begins left of the visible edge (a unit
/// continued from before the chart's or the page's left edge): at that edge while the label (its advance rounded
/// up, plus the 7 points the cell's insets take) fits before the cell's right edge, else that much left of the
/// right edge, so that the label leaves with its unit. A cell that begins at or right of the edge keeps its x.
double timelineLabelLeftAtEdge(double cellX, double cellRight, double visibleLeft, double labelAdvance);

/// The label of a unit's cell in `room` points: the label in format `code` when it fits, else the unit's next
/// shorter date format that fits ("Sep 2026", then "September", "Sep" for "September 2026"), then the longer ones
/// nearest first, else the narrowest of all. Running-number and fiscal-year formats keep their own label.
/// `labelInFormat` answers the cell's label in a format.
QString timelineLabelFittingRoom(PLTimelineUnitType unit, int64_t code, double room, const QFontMetricsF& metrics,
    const std::function<QString(int64_t code)>& labelInFormat);

/// One cell of a tier: the period's start, its x and width, and the running number index formats show.
struct PLTimelineCell
{
    PLDateTime start = 0;
    double x = 0;
    double width = 0;
    int64_t index = 0;
};

/// Paints any rectangle of a timescale header into any painter: background, the custom range's overlay and
/// clipping with its gradients, work-free stripes in the bottom tier, the tiers' labels and lines. Only the
/// cells that meet the rectangle are visited; their labels are cached by (cell start, index, format).
class PLTimelineHeaderRenderer
{
public:
    explicit PLTimelineHeaderRenderer(const PLTimelineGeometry& geometry)
        : m_geometry(geometry)
    { }

    /// The configuration and project to draw; null draws a white header.
    void setSource(PLTimelineClientDisplayConfig* config, PLProject* project);
    /// The scaled header font; clears the label cache.
    void setFont(const QFont& font);
    /// Forgets cached labels (formats, locale or fiscal year changed).
    void invalidateLabels() { m_labels.clear(); }

    /// The left edge of the visible part: an upper tier's unit that began before it shows its label there.
    /// Unset, no label moves.
    void setVisibleLeft(double x) { m_visibleLeft = x; }
    double visibleLeft() const { return m_visibleLeft; }

    /// Paints the part `dirty` of a header whose bottom edge is at maxY.
    void paint(QPainter& painter, const QRectF& dirty, double maxY, const PLDrawContext& context);

    /// The cells of a tier (0 top, 2 bottom) that meet the rectangle, left to right.
    std::vector<PLTimelineCell> cellsForTier(int tier, const QRectF& dirty) const;
    /// The label of a tier's cell, from the configuration's formatter through the cache. A date label wider
    /// than its cell (less the 7 points of its insets) takes the next shorter date format of its unit that
    /// fits ("Sep 2026", then "September", "Sep" for "September 2026"), or the narrowest when none does.
    QString labelForCell(int tier, const PLTimelineCell& cell);
    /// The box a cell's label is drawn in, in a tier row at y: the cell inset by 4 points left and 3 right, an
    /// upper tier's cell continued from before the visible left edge from where its label stays visible.
    QRectF labelRectForCell(int tier, const PLTimelineCell& cell, double y, const QString& text) const;

    /// The horizontal range the custom timeline range covers, when one is in use.
    bool customRange(double* x0, double* x1) const;

private:
    struct LabelKey
    {
        PLDateTime start;
        int64_t index;
        int64_t code;
        bool operator==(const LabelKey&) const = default;
    };
    friend size_t qHash(const LabelKey& key, size_t seed) { return qHashMulti(seed, key.start, key.index, key.code); }

    const QString& label(PLDateTime start, int64_t index, int64_t code);
    void paintTiers(QPainter& painter, const QRectF& dirty, double maxY, QPainterPath& lines);

    const PLTimelineGeometry& m_geometry;
    PLTimelineClientDisplayConfig* m_config = nullptr;
    PLProject* m_project = nullptr;
    QFont m_font;
    QHash<LabelKey, QString> m_labels;
    double m_visibleLeft = std::numeric_limits<double>::lowest();
};
