/*
 * Measures and draws the header rows of a timescale. The free functions turn the configuration's
 * fonts, dates and label widths into a PLTimelineSetup, while the renderer works from the geometry
 * it holds by reference, which has to outlive it. A paint fills the backgrounds, sets the clip,
 * draws the work-free stripes, then lets paintTiers() fetch the cells of each tier, fit a label to
 * each and collect the grid lines, which are stroked after the labels. Source, font and visible
 * left edge persist between paints, so they are set beforehand.
 */
#include "views/gantt/PLTimelineHeaderRenderer.h"

#include "foundation/PLCalendar.h"
#include "model/project/PLProject.h"
#include "platform/PLFontManager.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Codes other than 1 and 2 fall back to left, so there is always one horizontal flag for
// paintTiers() to combine with AlignTop.
int labelAlignment(int64_t alignment)
{
    switch (alignment) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

std::shared_ptr<PLCalendar> timelineWorkfreeCalendar(
    const PLTimelineClientDisplayConfig& config, const PLProject& project)
{
    if (auto calendar = config.workfreeCalendar())
        return calendar;
    return project.projectCalendar();
}

void paintTimelineClippingGradient(QPainter& painter, const PLTimelineClientDisplayConfig& config, const QRectF& strip,
    bool reversed, const QRectF& dirty)
{
    const QRectF area = strip.intersected(dirty);
    if (area.isEmpty())
        return;
    const PLClippingGradient& gradientColors = config.clippingGradient();
    // The gradient spans the whole strip, not only the dirty part of it, so a partial repaint
    // gives the same colour at the same x as a full one.
    QLinearGradient gradient(
        reversed ? strip.topRight() : strip.topLeft(), reversed ? strip.topLeft() : strip.topRight());
    gradient.setColorAt(0, colorOrFallback(gradientColors.startColor, Qt::transparent));
    gradient.setColorAt(1, colorOrFallback(gradientColors.endColor, Qt::transparent));
    painter.fillRect(area, gradient);
}

QFont timelineHeaderFont(const PLTimelineClientDisplayConfig& config, double scaleFactor)
{
    const auto style = config.headerStyle();
    QFont font = style && style->textAttributes().hasFont() ? style->textAttributes().font() : systemFontOfSize(8);
    if (scaleFactor != 1)
        font = convertFontToSize(font, fontSize(font) * scaleFactor);
    return font;
}

double timelineFontHeight(const QFont& font)
{
    const PLFontMetrics metrics = fontMetrics(font);
    // Each part is rounded up by itself: an ascender of 9.2 and a descender of -2.3 give 10 + 3 =
    // 13, though their sum of 11.5 would round up to 12.
    return std::ceil(metrics.ascender) + std::ceil(-metrics.descender);
}

double measureAutomaticColumnWidth(
    PLTimelineClientDisplayConfig& config, PLDateTime begin, PLTimelineUnitType unit, int64_t code, const QFont& font)
{
    int samples = 365;
    if (unit == PLTimelineUnitType::Day)
        samples = 35;
    else if (unit == PLTimelineUnitType::Hour || unit == PLTimelineUnitType::Minute)
        samples = 1;
    const QFontMetricsF metrics(font);
    double widest = 0;
    PLDateTime date = begin;
    // Stops early once a step answers no date. If the begin itself is no date, nothing is measured
    // and the width is the bare 7.
    for (int i = 0; i < samples && !isNoDate(date); ++i) {
        const QString text = config.formatTimelineValue(date, 525699, code);
        widest = std::max(widest, std::round(metrics.horizontalAdvance(text)));
        date = addTimescaleUnits(date, 1, unit);
    }
    return std::floor(widest + 7);
}

PLTimelineSetup timelineSetupFromConfig(
    PLTimelineClientDisplayConfig& config, const PLProject* project, double scaleFactor)
{
    PLTimelineSetup setup;
    for (int tier = 0; tier < 3; ++tier)
        setup.units[size_t(tier)] = config.timelineUnitType(tier);
    setup.tileFactor = std::max<uint64_t>(config.timelineTileFactor(), 1);
    setup.tiersShown = std::clamp(config.timelineDisplayType(), 1, 3);
    setup.rangeBegin = config.timelineStartDate();
    setup.rangeEnd = config.timelineFinishDate();
    // The begin is settled before the finish is compared with it; a missing or earlier finish then
    // shrinks the range to the begin.
    if (isNoDate(setup.rangeBegin))
        setup.rangeBegin = todayDateTime();
    if (isNoDate(setup.rangeEnd) || setup.rangeEnd < setup.rangeBegin)
        setup.rangeEnd = setup.rangeBegin;
    if (project && project->projectCalendar()) {
        setup.workingTimeStart = project->projectCalendar()->workingTimeStart();
        setup.workingTimeFinish = project->projectCalendar()->workingTimeFinish();
    }
    // Zero, negative and NaN scales all become 1. This comes before the scaled font is made, which
    // uses the corrected value.
    setup.scaleFactor = scaleFactor > 0 ? scaleFactor : 1;
    const QFont font = timelineHeaderFont(config, 1);
    setup.fontHeight = timelineFontHeight(font);
    const QFont scaled = timelineHeaderFont(config, setup.scaleFactor);
    setup.scaledFontHeight = timelineFontHeight(scaled);
    // Measured with the scaled font and from the begin settled above, for the bottom tier (index
    // 2) only.
    setup.automaticColumnWidth = measureAutomaticColumnWidth(
        config, setup.rangeBegin, setup.units[2], int64_t(config.timelineDisplayFormat(2)), scaled);
    setup.customColumnWidth = std::max<int64_t>(config.detailColumnWidth(), 0);
    return setup;
}

double timelineLabelLeftAtEdge(double cellX, double cellRight, double visibleLeft, double labelAdvance)
{
    if (cellX >= visibleLeft)
        return cellX;
    // For a cell from 0 to 100 and an advance of 30.2, need is 31 + 7 = 38. With the visible edge
    // at 40 the label starts at 40, since 62 lies right of it; with the edge at 70 it stays at 62
    // and scrolls out with its cell.
    const double need = std::ceil(labelAdvance) + 7;
    return cellRight - need <= visibleLeft ? cellRight - need : visibleLeft;
}

QPainterPath workFreePath(const std::vector<PLXInterval>& intervals)
{
    QPainterPath path;
    // QPainterPath fills by the odd-even rule unless told otherwise, so the intervals must not
    // overlap: where two did, the shared part would stay unfilled.
    for (const PLXInterval& interval : intervals)
        path.addRect(QRectF(interval.x, -100, interval.width, 1000000));
    return path;
}

void PLTimelineHeaderRenderer::setSource(PLTimelineClientDisplayConfig* config, PLProject* project)
{
    m_config = config;
    m_project = project;
    // The cache keys do not name the configuration, so labels formatted by the former one would
    // otherwise be found again.
    m_labels.clear();
}

void PLTimelineHeaderRenderer::setFont(const QFont& font)
{
    m_font = font;
    m_labels.clear();
}

const QString& PLTimelineHeaderRenderer::label(PLDateTime start, int64_t index, int64_t code)
{
    static const QString none;
    if (!m_config)
        return none;
    const LabelKey key { start, index, code };
    auto found = m_labels.constFind(key);
    if (found != m_labels.constEnd())
        return *found;
    // A long scroll would grow the cache without end; what is on screen is found again at once.
    if (m_labels.size() > 20000)
        m_labels.clear();
    // Inserted after any clearing, so the reference handed back belongs to an entry that is still
    // in the cache.
    return *m_labels.insert(key, m_config->formatTimelineValue(start, index, code));
}

QString timelineLabelFittingRoom(PLTimelineUnitType unit, int64_t code, double room, const QFontMetricsF& metrics,
    const std::function<QString(int64_t code)>& labelInFormat)
{
    QString text = labelInFormat(code);
    using Config = PLTimelineClientDisplayConfig;
    if (text.isEmpty() || Config::haveToUseColumnIndexForFormat(code) || Config::haveToUseFiscalYearForFormat(code))
        return text;
    double width = metrics.horizontalAdvance(text);
    if (width <= room)
        return text;
    // The unit's formats run from the longest to the shortest: the next ones first, then the ones before,
    // nearest first; the first that fits wins, else the narrowest of all.
    const auto [first, count] = Config::formatRangeForTimelineUnitType(unit);
    // With first 10, count 5 and code 12 the order becomes 13, 14, 11, 10.
    std::vector<int64_t> order;
    for (int64_t other = code + 1; other < first + count; ++other)
        order.push_back(other);
    for (int64_t other = code - 1; other >= first; --other)
        order.push_back(other);
    QString narrowest = text;
    for (const int64_t other : order) {
        if (Config::haveToUseColumnIndexForFormat(other) || Config::haveToUseFiscalYearForFormat(other))
            continue;
        const QString candidate = labelInFormat(other);
        // An empty candidate has no width and would pass as fitting, leaving the cell blank.
        if (candidate.isEmpty())
            continue;
        const double candidateWidth = metrics.horizontalAdvance(candidate);
        if (candidateWidth <= room)
            return candidate;
        // Strictly narrower, so the earlier candidate wins a tie. In a room of 20, widths of 50
        // for the wanted format and then 30, 40 and 25 end with the one of 25.
        if (candidateWidth < width) {
            narrowest = candidate;
            width = candidateWidth;
        }
    }
    return narrowest;
}

QString PLTimelineHeaderRenderer::labelForCell(int tier, const PLTimelineCell& cell)
{
    if (!m_config)
        return {};
    tier = std::clamp(tier, 0, 2);
    const int64_t code = int64_t(m_config->timelineDisplayFormat(tier));
    // A unit begun left of the visible edge shows its label right of the edge (labelRectForCell): the room
    // is what lies between the edge and the unit's end, so that a shorter form shows whole there.
    double room = cell.width - 7;
    // A cell at 0, 100 wide, with the edge at 60 leaves min(93, 33) = 33. Near the cell's end the
    // room turns negative, nothing fits and the narrowest form is taken. labelRectForCell() uses
    // the same condition, and the two must stay in step.
    if (tier != 2 && cell.x < m_visibleLeft)
        room = std::min(room, std::floor(cell.x + cell.width - m_visibleLeft - 7));
    // Copies, not references: each look-up may grow the cache and move its strings.
    return timelineLabelFittingRoom(m_geometry.unit(tier), code, room, QFontMetricsF(m_font),
        [&](int64_t format) { return QString(label(cell.start, cell.index, format)); });
}

QRectF PLTimelineHeaderRenderer::labelRectForCell(
    int tier, const PLTimelineCell& cell, double y, const QString& text) const
{
    const double right = cell.x + cell.width;
    double left = cell.x;
    if (tier != 2 && cell.x < m_visibleLeft)
        left = timelineLabelLeftAtEdge(cell.x, right, m_visibleLeft, QFontMetricsF(m_font).horizontalAdvance(text));
    // The insets of 4 and 3 are the 7 points subtracted in labelForCell() and added in
    // timelineLabelLeftAtEdge(); change them together. A cell at 100, 50 wide, gets a box from 104
    // to 147.
    return QRectF(left + 4, y + 2, right - 3 - (left + 4), m_geometry.rowHeight() - 2);
}

bool PLTimelineHeaderRenderer::customRange(double* x0, double* x1) const
{
    // x0 and x1 stay untouched when the answer is false, so a caller has to check it before using
    // them.
    if (!m_config || !m_config->useCustomTimelineRange())
        return false;
    *x0 = m_geometry.posForDate(m_config->customTimelineStartDateForCurrentUnit());
    *x1 = m_geometry.posForDate(m_config->customTimelineFinishDateForCurrentUnit());
    return true;
}

void PLTimelineHeaderRenderer::paint(QPainter& painter, const QRectF& dirty, double maxY, const PLDrawContext& context)
{
    if (!m_config || !m_project) {
        painter.fillRect(dirty, Qt::white);
        return;
    }
    painter.save();
    painter.fillRect(dirty, colorOrFallback(m_config->effectiveBackgroundColor(), Qt::white));
    const auto headerStyle = m_config->headerStyle();
    if (headerStyle && headerStyle->cellColor())
        painter.fillRect(dirty, headerStyle->cellColor()->color());

    double x0 = 0;
    double x1 = 0;
    const bool clipped = customRange(&x0, &x1);
    if (clipped) {
        // The overlay covers what lies outside the custom range, so it is painted before the clip
        // closes that area to the stripes, labels and lines.
        const QColor overlay = colorOrFallback(m_config->backgroundOverlayColor(), QColor(0, 0, 0, 20));
        const QRectF left = QRectF(QPointF(std::min(0.0, dirty.x()), dirty.y()), QPointF(x0, dirty.bottom()));
        const QRectF right = QRectF(QPointF(x1, dirty.y()), QPointF(dirty.right(), dirty.bottom()));
        painter.fillRect(left.intersected(dirty), overlay);
        painter.fillRect(right.intersected(dirty), overlay);
        painter.setClipRect(QRectF(x0, dirty.y(), x1 - x0, dirty.height()).intersected(dirty));
    } else {
        painter.setClipRect(dirty);
    }

    const double rowHeight = m_geometry.rowHeight();
    if (m_config->drawsWorkfreeIndicatorInTimeline()) {
        if (auto calendar = timelineWorkfreeCalendar(*m_config, *m_project)) {
            const QColor color = colorOrFallback(m_config->workfreeColor(), QColor(0, 0, 0, 20));
            const QRectF bottomRow(dirty.x(), maxY - rowHeight, dirty.width(), rowHeight);
            for (const PLXInterval& interval : m_geometry.workFreeIntervals(*calendar, dirty.left(), dirty.right())) {
                // An interval may reach past the dirty rectangle, so its stripe is cut to the
                // bottom row's dirty part.
                const QRectF stripe
                    = QRectF(interval.x, bottomRow.y(), interval.width, rowHeight).intersected(bottomRow);
                if (!stripe.isEmpty())
                    painter.fillRect(stripe, color);
            }
        }
    }

    QPainterPath lines;
    paintTiers(painter, dirty, maxY, lines);
    // The bounds are grown by a point because a lone straight line has bounds without width or
    // height, which QRectF counts as intersecting nothing.
    if (!lines.isEmpty() && lines.controlPointRect().adjusted(-1, -1, 1, 1).intersects(dirty)) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.strokePath(lines, QPen(colorOrFallback(m_config->gridColor(), Qt::gray), context.gridLineWidth));
    }

    if (clipped) {
        // The gradients lie over labels and lines and are cut to the dirty rectangle by their own
        // function. For a range from 100 to 300 they cover 100 to 110 and 290 to 300, with the end
        // colour at the outer edge of both.
        painter.setClipping(false);
        paintTimelineClippingGradient(painter, *m_config, QRectF(x0, dirty.y(), 10, dirty.height()), true, dirty);
        paintTimelineClippingGradient(painter, *m_config, QRectF(x1 - 10, dirty.y(), 10, dirty.height()), false, dirty);
    }
    painter.restore();
}

std::vector<PLTimelineCell> PLTimelineHeaderRenderer::cellsForTier(int tier, const QRectF& dirty) const
{
    std::vector<PLTimelineCell> cells;
    const PLTimelineGeometry& g = m_geometry;
    const double columnWidth = g.columnWidth();
    if (!m_config || !m_project || columnWidth <= 0 || tier < 0 || tier > 2)
        return cells;
    const uint32_t weekStart = m_project->localeDictionary().weekStartDay();
    const int64_t fiscalMonth = std::clamp<int64_t>(m_project->fiscalYearStartMonth(), 1, 12);
    const double left = std::floor(dirty.x());
    const double right = std::ceil(dirty.right());
    // Clamped while still a double, because converting a value outside the range of int64_t is
    // undefined.
    const int64_t firstColumn = int64_t(std::clamp(std::floor(left / columnWidth), -1.0e12, 1.0e12));
    const PLTimelineUnitType bottom = g.bottomUnit();
    // Every tier starts from this same bottom unit, so their boundaries line up; an upper tier
    // then goes back to the start of its own unit around it.
    const PLDateTime bottomStart
        = fiscalTimescaleUnitStart(g.dateForColumnSigned(firstColumn), bottom, weekStart, fiscalMonth);
    const PLDateTime projectStart = m_project->startDate();
    const PLTimelineUnitType unit = g.unit(tier);
    const bool upper = tier != 2;
    const int64_t step = upper ? 1 : g.unitsForColumns(1);
    PLDateTime start = bottomStart;
    int64_t index = 0;
    if (upper) {
        // A numbered tier ignores the fiscal year, so that its start and the project's start below
        // are cut to the same kind of unit before counting between them.
        const bool fiscal = m_config->timelineNeedFiscalYear(tier) && !m_config->timelineNeedColumnIndex(tier);
        start = fiscal ? fiscalTimescaleUnitStart(bottomStart, unit, weekStart, fiscalMonth)
                       : timescaleUnitStart(bottomStart, unit, weekStart);
        // Numbered tiers count their units from the one that holds the project's start.
        if (m_config->timelineNeedColumnIndex(tier) && !isNoDate(projectStart))
            index = timelineUnitsBetween(timescaleUnitStart(projectStart, unit, weekStart), start, unit);
    } else if (!isNoDate(projectStart)) {
        // The unsigned column is capped before the cast so that it cannot turn negative. A first
        // column of 8 with the project starting in column 10 asks for the units of -2 columns.
        index = g.unitsForColumns(firstColumn - int64_t(std::min<uint64_t>(g.columnForDate(projectStart), INT64_MAX)));
    }
    double x = g.tierSpanWidth(g.rangeBegin(), start, bottom) + (dirty.x() < 0 ? -1 : 0);
    // Each visible cell is at least a point wide, so no more cells than points are visited.
    const int64_t maximumCells = int64_t(right - left) + 4;
    for (int64_t cell = 0; x <= right && cell < maximumCells; ++cell) {
        const PLDateTime next = addTimescaleUnits(start, step, upper ? unit : bottom);
        const double width = upper ? g.tierSpanWidth(start, next, unit) : columnWidth;
        if (x + width > left)
            cells.push_back({ start, x, width, index });
        // A date that no longer advances would yield the same cell again and again up to the
        // limit; the one just added is kept.
        if (next == start)
            break;
        start = next;
        x += width;
        index += step;
    }
    return cells;
}

void PLTimelineHeaderRenderer::paintTiers(QPainter& painter, const QRectF& dirty, double maxY, QPainterPath& lines)
{
    const PLTimelineGeometry& g = m_geometry;
    const double rowHeight = g.rowHeight();
    if (g.columnWidth() <= 0 || rowHeight <= 0)
        return;
    const double left = std::floor(dirty.x());
    const double right = std::ceil(dirty.right());
    const auto headerStyle = m_config->headerStyle();
    const QColor textColor = headerStyle && headerStyle->textAttributes().hasForegroundColor()
        ? headerStyle->textAttributes().foregroundColor()
        : QColor(Qt::black);
    painter.setFont(m_font);
    painter.setPen(textColor);
    // Showing fewer tiers drops the upper ones, so two tiers means 2 and 1. With maxY at 48 and
    // rows of 16, tier 2 starts at y 32, tier 1 at 16 and tier 0 at 0. The caller has already
    // checked m_config.
    for (int tier = 2; tier >= 3 - g.tiersShown(); --tier) {
        const double y = maxY - (3 - tier) * rowHeight;
        lines.moveTo(left, y + rowHeight - 0.5);
        lines.lineTo(right, y + rowHeight - 0.5);
        const int alignment = labelAlignment(m_config->timelineTextAlignment(tier)) | Qt::AlignTop;
        for (const PLTimelineCell& cell : cellsForTier(tier, dirty)) {
            lines.moveTo(cell.x + 0.5, y);
            lines.lineTo(cell.x + 0.5, y + rowHeight);
            if (tier != 2 && dirty.x() < 0) {
                lines.moveTo(cell.x + cell.width + 0.5, y);
                lines.lineTo(cell.x + cell.width + 0.5, y + rowHeight);
            }
            // The insets alone use up 7 points, so such a cell keeps its lines but skips
            // formatting and drawing a label.
            if (cell.width <= 7)
                continue;
            const QString text = labelForCell(tier, cell);
            if (!text.isEmpty())
                painter.drawText(labelRectForCell(tier, cell, y, text), alignment, text);
        }
    }
}
