#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>

class PLBarView;
class PLContentClientView;
class PLContentViewDisplayConfig;
class PLGridView;
class PLNetworkView;
class PLTimelineParentView;
class PLUsageDetailView;
class QPainter;

/// A picture of `points` drawn by `draw` (from the painter's origin, in points) at the scale onto white; null
/// with the reason when it is empty or larger than the export's pixel budget.
QImage exportPictureAtScale(
    const QSizeF& points, double scale, QString* error, const std::function<void(QPainter&)>& draw);
/// The same picture as a one-page PDF of its size, unlimited; empty when it is empty.
QByteArray exportPictureAsPdf(const QSizeF& points, const std::function<void(QPainter&)>& draw);

/// The picture of a whole view for export: the sheet with its header, corner and row strip, the Gantt chart
/// with its timescale beside it (or the usage grid with its corner, strip of line names and timescale), and
/// the summary areas under both when shown — or a network diagram alone —
/// painted unscrolled and complete through the views' own renderers with the export draw context (grid
/// lines 0.5 points, no selection). The live views are only read: their selection and scroll positions
/// stay as they are. Only one picture is composed at a time in the process.
class PLImageExportView
{
public:
    /// Either the network diagram alone, or the sheet with the chart or usage grid beside it or alone. A
    /// dimension of `maxSize` above 0 limits the picture; the sheet's part is cut with its header counted.
    PLImageExportView(
        PLGridView* tableView, PLContentClientView* timelineView, PLNetworkView* networkView, const QSizeF& maxSize);

    PLGridView* tableView() const { return m_tableView; }
    PLBarView* barView() const;
    PLUsageDetailView* usageView() const { return m_usageView; }
    PLNetworkView* networkView() const { return m_networkView; }
    /// The picture's frame, in points; empty when there is nothing to compose.
    QRectF frame() const { return m_frame; }
    bool drawSummaryGraph() const { return m_drawSummaryGraph; }

    /// Paints the composition with its top left corner at the painter's origin.
    void draw(QPainter& painter) const;
    /// The picture as a bitmap drawn at the scale (1: one pixel a point); null with the reason when it is
    /// empty or larger than the export's pixel budget (the PDF form has no such limit).
    QImage imageRepresentation(QString* error = nullptr, double scale = 1) const;
    /// The picture as a one-page PDF of its size; empty when there is nothing to compose.
    QByteArray pdfRepresentation() const;

private:
    void drawNetwork(QPainter& painter) const;
    void drawSheetAndChart(QPainter& painter) const;

    PLGridView* m_tableView;
    /// The chart or the usage grid.
    PLContentClientView* m_barView;
    PLUsageDetailView* m_usageView = nullptr;
    PLTimelineParentView* m_timelineParent = nullptr;
    const PLContentViewDisplayConfig* m_chartConfig = nullptr;
    PLNetworkView* m_networkView;
    QSizeF m_maxSize;
    QRectF m_frame;
    bool m_drawSummaryGraph = false;
    double m_headerHeight = 0;
    double m_indicatorWidth = 0;
    double m_sheetPartWidth = 0;
    double m_sheetPartHeight = 0;
    double m_summaryHeight = 0;
    /// The usage grid's strip of line names between the sheet and the grid.
    double m_stripWidth = 0;
};
