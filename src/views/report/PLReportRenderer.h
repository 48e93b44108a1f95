#pragma once

#include "foundation/PLDrawContext.h"
#include "views/report/PLReportContent.h"
#include "views/report/PLReportLayout.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <array>

class QPainter;

/// The colours of a report in one theme.
struct PLReportPalette
{
    QColor page;
    QColor text;
    QColor secondaryText;
    QColor title;
    QColor gridLine;
    QColor headerFill;
    QColor alternateRow;
    QColor marked;
    /// The colours of series and slices; the last one is the neutral grey of what remains.
    std::array<QColor, 7> series;

    /// The colour of a series or slice slot (any number).
    QColor seriesColor(int32_t slot) const;
};

/// Paints reports into any QPainter, in page points at scale 1 (the caller scales the painter): a whole page
/// of a laid-out report, or one of its parts (a table's header or rows, a pie, bar or line chart). The
/// screen, the print preview, paper and the image export all draw through it; the draw context says the
/// theme (printed pages are light) and the attention colour of marked bars.
class PLReportRenderer
{
public:
    explicit PLReportRenderer(const QString& fontFamily = {});

    static PLReportPalette palette(const PLDrawContext& context);

    /// Fills the page and draws the page's placements of the content.
    void paintPage(QPainter& painter, const QRectF& pageRect, const PLReportContent& content,
        const PLReportPageLayout& page, const PLDrawContext& context) const;

    void paintHeading(
        QPainter& painter, const PLReportHeading& heading, const QRectF& rect, const PLDrawContext& context) const;
    /// A table's part on a page: its title (marked when continued), header and rows.
    void paintTable(QPainter& painter, const PLReportTable& table, const PLReportPlacement& placement,
        const PLDrawContext& context) const;
    void paintTableHeader(QPainter& painter, const std::vector<PLReportColumn>& columns, const QRectF& rect,
        const PLDrawContext& context) const;
    void paintTableRow(QPainter& painter, const std::vector<PLReportColumn>& columns, const QStringList& texts,
        const QRectF& rect, bool alternate, const PLDrawContext& context) const;
    void paintChart(
        QPainter& painter, const PLReportChart& chart, const QRectF& rect, const PLDrawContext& context) const;

    QFont font(double size, bool bold = false) const;

private:
    void paintPie(
        QPainter& painter, const PLReportChart& chart, const QRectF& rect, const PLDrawContext& context) const;
    void paintAxes(QPainter& painter, const PLReportChart& chart, const QRectF& plot, const QRectF& labels,
        const PLDrawContext& context) const;
    void paintBars(
        QPainter& painter, const PLReportChart& chart, const QRectF& rect, const PLDrawContext& context) const;
    void paintLines(
        QPainter& painter, const PLReportChart& chart, const QRectF& rect, const PLDrawContext& context) const;
    void paintLegend(
        QPainter& painter, const PLReportChart& chart, const QRectF& legend, const PLDrawContext& context) const;
    void paintText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
        PLReportAlignment alignment) const;

    QString m_fontFamily;
};
