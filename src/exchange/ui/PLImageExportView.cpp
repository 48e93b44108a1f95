/*
 * Composes a whole view into one picture and delivers it as a bitmap or a PDF page. The
 * constructor measures the views once and fixes the frame and the part sizes; drawing later relies
 * on those numbers, so the views must outlive the object and keep their layout until then. Both
 * output forms pass the same drawing function to a free helper that prepares the device, and that
 * function takes a process-wide lock before it asks the views to paint themselves part by part.
 */
#include "exchange/ui/PLImageExportView.h"

#include "document/ui/PLDocumentController.h"
#include "exchange/PLExportImageSize.h"
#include "foundation/PLDrawContext.h"
#include "grid/ui/PLGridView.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLColor.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"
#include "views/network/ui/PLNetworkView.h"
#include "views/usage/ui/PLUsageDetailView.h"

#include <QBuffer>
#include <QMutex>
#include <QMutexLocker>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

/// The one lock of the process: the document controller's, or this file's where there is none (tests).
QMutex& compositionLock()
{
    // The controller is looked up on each call, so callers share one lock only while the
    // controller's existence does not change between them.
    if (PLDocumentController* controller = PLDocumentController::sharedDocumentController())
        return controller->imageExportLock();
    static QMutex fallback;
    return fallback;
}

/// A limit above 0 that is smaller than the value replaces it.
double limited(double value, double limit)
{
    // A limit of 0 means none: limited(500, 0) gives 500, limited(500, 300) gives 300.
    return limit > 0 && limit < value ? limit : value;
}

/// Paints one part: the painter moved to `origin` and clipped to the part's size, the view's drawing in its
/// own coordinates from `from`.
template <class Paint> void paintPart(QPainter& painter, const QPointF& origin, const QSizeF& size, Paint&& paint)
{
    // An empty part is skipped before its callback runs, so callers may pass sizes that a limit
    // has reduced to 0.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    painter.save();
    painter.translate(origin);
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    paint(QRectF(QPointF(0, 0), size));
    painter.restore();
}

void drawLine(QPainter& painter, const QColor& color, double width, const QPointF& from, const QPointF& to)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, width));
    painter.drawLine(from, to);
    painter.restore();
}

} // namespace

// The initialisers test the parameter networkView because the member of that name is declared
// later and is not yet set. The usage view is cast from m_barView, which must therefore stay
// declared before it. A network diagram clears the other views, so the two kinds never mix.
PLImageExportView::PLImageExportView(
    PLGridView* tableView, PLContentClientView* timelineView, PLNetworkView* networkView, const QSizeF& maxSize)
    : m_tableView(networkView ? nullptr : tableView)
    , m_barView(networkView ? nullptr : timelineView)
    , m_usageView(dynamic_cast<PLUsageDetailView*>(m_barView))
    , m_networkView(networkView)
    , m_maxSize(maxSize)
{
    m_timelineParent = dynamic_cast<PLTimelineParentView*>(m_barView);
    if (auto* chart = dynamic_cast<PLBarView*>(m_barView))
        m_chartConfig = chart->displayConfig();
    else if (m_usageView)
        m_chartConfig = m_usageView->displayConfig();
    if (m_networkView) {
        const QRectF bounds = m_networkView->contentBounds();
        // The frame keeps the diagram's own origin, which need not be 0; drawNetwork shifts it
        // back to the painter's origin.
        m_frame = QRectF(bounds.topLeft(),
            QSizeF(limited(bounds.width(), maxSize.width()), limited(bounds.height(), maxSize.height())));
        return;
    }
    // Without a sheet the frame stays empty, and the output methods then return an empty result.
    if (!m_tableView)
        return;
    const PLGridPaintGeometry geometry = m_tableView->paintGeometry();
    m_headerHeight = geometry.headerHeight;
    m_indicatorWidth = geometry.indicatorWidth;
    const QRectF content = m_tableView->contentBounds();
    m_sheetPartWidth = m_indicatorWidth + content.width();
    // Only the height is limited here; a sheet wider than the limit is cut by the clip in draw.
    m_sheetPartHeight = limited(m_headerHeight + content.height(), maxSize.height());
    m_stripWidth = m_usageView ? m_usageView->indikatorWidth() : 0;
    double width = m_sheetPartWidth + m_stripWidth + (m_barView ? m_barView->contentBounds().width() : 0);
    // This total starts from the unlimited height so the summary area comes after all rows. With
    // header 40, rows 500, summary 100 and a limit of 600, the sheet part is 540 and the frame
    // 600, which leaves 60 for the summary. With a limit of 300 both are 300 and the summary gets
    // nothing.
    double height = m_headerHeight + content.height();
    const auto* config = dynamic_cast<const PLTimelineClientDisplayConfig*>(m_tableView->displayConfig());
    if (config && config->summaryGraphAreaVisible() && m_tableView->hasAuxView()) {
        m_summaryHeight = config->summaryGraphAreaHeight();
        height += m_summaryHeight;
        m_drawSummaryGraph = true;
    }
    m_frame = QRectF(0, 0, limited(width, maxSize.width()), limited(height, maxSize.height()));
}

// The lock is held for the whole painting and is not recursive, so nothing painted from here may
// call draw again on the same thread.
void PLImageExportView::draw(QPainter& painter) const
{
    if (m_frame.isEmpty())
        return;
    // One picture at a time in the whole program.
    QMutexLocker lock(&compositionLock());
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), m_frame.size()));
    if (m_networkView)
        drawNetwork(painter);
    else
        drawSheetAndChart(painter);
    painter.restore();
}

void PLImageExportView::drawNetwork(QPainter& painter) const
{
    const PLDrawContext context = PLDrawContext::exportImage(m_networkView->scaleFactor());
    const PLNetworkViewDisplayConfig* config = m_networkView->displayConfig();
    const QColor background = colorOrFallback(config ? config->effectiveBackgroundColor() : nullptr, Qt::white);
    painter.save();
    // Moves the frame's corner to the origin, so the fill and the diagram can use content
    // coordinates. The border below is drawn after the restore, in picture coordinates.
    painter.translate(-m_frame.topLeft());
    painter.fillRect(m_frame, background);
    m_networkView->drawContentInRect(painter, m_frame, context);
    painter.restore();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colorOrFallback(config ? config->gridColor() : nullptr, Qt::lightGray), 0.5));
    painter.setBrush(Qt::NoBrush);
    // The inset of 0.25 is half the pen, which keeps the border inside the clip: at width 200 it
    // runs from 0.25 to 199.75.
    painter.drawRect(QRectF(QPointF(0.25, 0.25), m_frame.size() - QSizeF(0.5, 0.5)));
    painter.restore();
}

// Order matters here: each area's background is filled before its parts are painted, and
// separating lines come after the content they border. The chart's fill would cover the picture's
// top edge, so that line is drawn last.
void PLImageExportView::drawSheetAndChart(QPainter& painter) const
{
    const PLDrawContext context = PLDrawContext::exportImage(m_tableView->scaleFactor());
    const PLContentViewDisplayConfig* sheetConfig = m_tableView->displayConfig();
    const QColor background
        = colorOrFallback(sheetConfig ? sheetConfig->effectiveBackgroundColor() : nullptr, Qt::white);
    const QColor grid = colorOrFallback(sheetConfig ? sheetConfig->gridColor() : nullptr, Qt::lightGray);
    const double contentWidth = m_sheetPartWidth - m_indicatorWidth;
    const double contentHeight = std::max(0.0, m_sheetPartHeight - m_headerHeight);

    painter.fillRect(QRectF(0, 0, m_sheetPartWidth, m_sheetPartHeight), background);
    paintPart(painter, QPointF(0, 0), QSizeF(m_indicatorWidth, m_headerHeight),
        [&](const QRectF& rect) { m_tableView->drawCornerInRect(painter, rect, context); });
    paintPart(painter, QPointF(m_indicatorWidth, 0), QSizeF(contentWidth, m_headerHeight),
        [&](const QRectF& rect) { m_tableView->drawHeaderInRect(painter, rect, context); });
    paintPart(painter, QPointF(0, m_headerHeight), QSizeF(m_indicatorWidth, contentHeight),
        [&](const QRectF& rect) { m_tableView->drawIndikatorInRect(painter, rect, context); });
    paintPart(painter, QPointF(m_indicatorWidth, m_headerHeight), QSizeF(contentWidth, contentHeight),
        [&](const QRectF& rect) { m_tableView->drawContentInRect(painter, rect, context); });
    drawLine(painter, grid, 0.5, QPointF(m_indicatorWidth, 0), QPointF(m_indicatorWidth, m_sheetPartHeight));
    drawLine(painter, grid, 0.5, QPointF(0, m_headerHeight - 0.5), QPointF(m_indicatorWidth, m_headerHeight - 0.5));

    const double summaryTop = m_sheetPartHeight;
    // The summary gets what the frame has left under the sheet, and 0 when the limit already cut
    // the rows.
    const double summaryHeight = std::max(0.0, std::min(m_summaryHeight, m_frame.height() - summaryTop));
    if (m_drawSummaryGraph) {
        if (PLContentClientView* legend = m_tableView->auxView()) {
            paintPart(painter, QPointF(0, summaryTop), QSizeF(m_sheetPartWidth, summaryHeight),
                [&](const QRectF& rect) { legend->drawContentInRect(painter, rect, context); });
        }
    }

    // The strip is shifted right by the full sheet width and uses the same header and row heights,
    // so its lines stay level with the sheet's rows.
    if (m_usageView && m_stripWidth > 0) {
        // The corner over the strip of line names, then the strip beside the rows.
        const QColor usageBackground
            = colorOrFallback(m_chartConfig ? m_chartConfig->effectiveBackgroundColor() : nullptr, background);
        painter.fillRect(QRectF(m_sheetPartWidth, 0, m_stripWidth, m_sheetPartHeight), usageBackground);
        paintPart(painter, QPointF(m_sheetPartWidth, 0), QSizeF(m_stripWidth, m_headerHeight),
            [&](const QRectF& rect) { m_usageView->drawCornerInRect(painter, rect, false, context); });
        paintPart(painter, QPointF(m_sheetPartWidth, m_headerHeight), QSizeF(m_stripWidth, contentHeight),
            [&](const QRectF& rect) { m_usageView->drawIndikatorInRect(painter, rect, context); });
    }
    if (m_barView) {
        const double left = m_sheetPartWidth + m_stripWidth;
        // The chart takes the remaining width. A sheet part of 300 in a frame limited to 250
        // leaves 0, and the chart's parts are then skipped.
        const double chartWidth = std::max(0.0, m_frame.width() - left);
        const PLContentViewDisplayConfig* chartConfig = m_chartConfig;
        const QColor chartBackground
            = colorOrFallback(chartConfig ? chartConfig->effectiveBackgroundColor() : nullptr, background);
        const QColor chartGrid = colorOrFallback(chartConfig ? chartConfig->gridColor() : nullptr, grid);
        painter.fillRect(QRectF(left, 0, chartWidth, m_sheetPartHeight), chartBackground);
        // The timescale is optional: without a timeline parent or its header view, the area above
        // the chart shows just the background.
        if (PLTimelineHeaderView* timeline = m_timelineParent ? m_timelineParent->timelineView() : nullptr) {
            paintPart(painter, QPointF(left, 0), QSizeF(chartWidth, m_headerHeight),
                [&](const QRectF& rect) { timeline->drawContentInRect(painter, rect, context); });
        }
        paintPart(painter, QPointF(left, m_headerHeight), QSizeF(chartWidth, contentHeight),
            [&](const QRectF& rect) { m_barView->drawContentInRect(painter, rect, context); });
        if (m_drawSummaryGraph && summaryHeight > 0) {
            if (PLContentClientView* graph = m_barView->auxView()) {
                paintPart(painter, QPointF(left, summaryTop), QSizeF(chartWidth, summaryHeight),
                    [&](const QRectF& rect) { graph->drawContentInRect(painter, rect, context); });
            }
            // The lines go over the graph's edges.
            drawLine(painter, chartGrid, 0.5, QPointF(left - 0.5, summaryTop),
                QPointF(left - 0.5, summaryTop + summaryHeight));
            drawLine(painter, chartGrid, 0.5, QPointF(left - 0.5, summaryTop + 0.25),
                QPointF(m_frame.width(), summaryTop + 0.25));
        }
    }
    // The picture's top edge.
    drawLine(painter, grid, 1.0, QPointF(0, 0.5), QPointF(m_frame.width(), 0.5));
}

// Null when the usage grid or nothing stands beside the sheet, as well as for a network diagram.
PLBarView* PLImageExportView::barView() const
{
    return dynamic_cast<PLBarView*>(m_barView);
}

// The checks run from cheap to costly: empty size, pixel budget, then the allocation itself. On
// success the error string is left untouched, so callers must test the image for null and not the
// string.
QImage exportPictureAtScale(
    const QSizeF& points, double scale, QString* error, const std::function<void(QPainter&)>& draw)
{
    const auto refuse = [error](const QString& reason) {
        if (error)
            *error = reason;
        return QImage();
    };
    const auto text = [](const char* key) {
        return PLLocalizedString(QStringLiteral("PLExportPropsSheetStrings"), QLatin1String(key));
    };
    const QSize pixels = exportImagePixelSize(points, scale);
    if (pixels.isEmpty())
        return refuse(text("PLExportNoPicture"));
    if (const QString reason = exportImageRefusal(pixels, QString()); !reason.isEmpty())
        return refuse(reason);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A null image here means that the bitmap could not be created although its size passed the
    // budget.
    if (image.isNull())
        return refuse(text("PLExportPictureTooLarge"));
    // A new image holds uninitialised pixels, so it must be filled before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Lets the callback draw in points: at scale 2 the point (10, 5) lands on pixel (20, 10).
    painter.scale(scale, scale);
    draw(painter);
    // The painter has to finish before the image it paints on is handed out.
    painter.end();
    return image;
}

QByteArray exportPictureAsPdf(const QSizeF& points, const std::function<void(QPainter&)>& draw)
{
    if (points.isEmpty())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one device unit is one point, so the callback needs no scaling.
    // Resolution and page layout are set before the painter starts, because it opens the first
    // page.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(
        QPageSize(points, QPageSize::Point), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter(&writer);
    draw(painter);
    // Ending the painter completes the PDF; the bytes in data are not a whole document before
    // that.
    painter.end();
    return data;
}

QImage PLImageExportView::imageRepresentation(QString* error, double scale) const
{
    // Only the frame's size is passed on, since draw places the picture at the origin itself. The
    // lock is taken inside draw, so a refused size never waits for it.
    return exportPictureAtScale(m_frame.size(), scale, error, [this](QPainter& painter) { draw(painter); });
}

QByteArray PLImageExportView::pdfRepresentation() const
{
    return exportPictureAsPdf(m_frame.size(), [this](QPainter& painter) { draw(painter); });
}
