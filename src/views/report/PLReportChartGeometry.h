#pragma once

#include "views/report/PLReportContent.h"

#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <iosfwd>
#include <vector>

/// A value axis with round steps: from minimum to maximum in steps of step, zero always on it.
struct PLReportAxis
{
    double minimum = 0;
    double maximum = 1;
    double step = 1;

    /// The values of the tick marks, minimum to maximum.
    std::vector<double> ticks() const;
    bool operator==(const PLReportAxis& other) const = default;
};
void PrintTo(const PLReportAxis& axis, std::ostream* os);

/// The axis for values from low to high: zero included, at most about maxTicks steps of 1, 2, 2.5 or 5 times
/// a power of ten; an axis of 0 to 1 when there is nothing to show.
PLReportAxis reportNiceAxis(double low, double high, int maxTicks = 5);
/// The y of a value in the plot (the axis's minimum at the bottom).
double reportAxisY(const PLReportAxis& axis, const QRectF& plot, double value);

/// One slice of a pie, in degrees as QPainter counts them (0 at three o'clock, counter-clockwise): the
/// first slice starts at twelve o'clock and the slices run clockwise.
struct PLReportPieSlice
{
    double startAngle = 90;
    double spanAngle = 0;
    bool operator==(const PLReportPieSlice& other) const = default;
};
void PrintTo(const PLReportPieSlice& slice, std::ostream* os);
/// The slices of the values (negative values count as 0); no slices when they sum to 0.
std::vector<PLReportPieSlice> reportPieSlices(const std::vector<double>& values);

/// Where a chart's parts go inside its rectangle: the title on top, the plot, the legend (at the right of a
/// pie, under the other charts) and the strip of category labels under a bar or line plot.
struct PLReportChartFrame
{
    QRectF title;
    QRectF plot;
    QRectF categoryLabels;
    QRectF legend;
};
PLReportChartFrame reportChartFrame(const QRectF& rect, PLReportChartKind kind);

/// The slots of the legend entries: a column of rows for a pie, rows of up to four entries otherwise.
std::vector<QRectF> reportLegendSlots(const QRectF& legend, size_t count, PLReportChartKind kind);

/// The bar of a series in a category: the categories share the plot's width, and the series of one category
/// share its middle 70 %; from the axis's zero to the value.
QRectF reportBarRect(const QRectF& plot, const PLReportAxis& axis, size_t categories, size_t seriesCount,
    size_t category, size_t series, double value);
/// The point of a cumulative line at the end of category index (the line starts at zero at the left edge).
QPointF reportLinePoint(const QRectF& plot, const PLReportAxis& axis, size_t categories, size_t index, double value);
/// The x of a place along the categories, counted in categories from the left edge.
double reportCategoryX(const QRectF& plot, size_t categories, double position);
/// Which category labels are shown so that labels of the width do not run together: every k-th, from the first.
size_t reportCategoryLabelStep(const QRectF& plot, size_t categories, double labelWidth);
/// The axis a chart's series need (their values and where their lines start, and zero), in round steps of the
/// chart's axis unit.
PLReportAxis reportChartAxis(const PLReportChart& chart);
