/*
 * Turns a chart's numbers and its rectangle into the rectangles, points and angles to draw it
 * with; nothing here paints or keeps state. reportChartAxis gathers the extremes of the series and
 * has reportNiceAxis round them, reportChartFrame divides the rectangle, and bars and line points
 * are then placed in the plot through reportAxisY. The y coordinate grows downwards, so larger
 * values get a smaller y.
 */
#include "views/report/PLReportChartGeometry.h"

#include <algorithm>
#include <cmath>
#include <ostream>

void PrintTo(const PLReportAxis& axis, std::ostream* os)
{
    *os << "axis " << axis.minimum << " to " << axis.maximum << " by " << axis.step;
}

void PrintTo(const PLReportPieSlice& slice, std::ostream* os)
{
    *os << "slice from " << slice.startAngle << " by " << slice.spanAngle;
}

std::vector<double> PLReportAxis::ticks() const
{
    std::vector<double> result;
    // Written as a negation so that a NaN step gives no ticks either.
    if (!(step > 0))
        return result;
    // Rounded, not truncated: 0.3 / 0.1 comes out just under 3 and would lose the last tick. An
    // axis of 0 to 50 by 10 has count 5 and so six ticks.
    const int64_t count = int64_t(std::llround((maximum - minimum) / step));
    // The cap bounds the list at 1001 ticks when the step is tiny against the span. Multiplying by
    // i keeps rounding errors from adding up.
    for (int64_t i = 0; i <= count && i <= 1000; ++i)
        result.push_back(minimum + double(i) * step);
    return result;
}

PLReportAxis reportNiceAxis(double low, double high, int maxTicks)
{
    // With the value as first argument, std::min and std::max hand a NaN on, so the finite check
    // below catches it.
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (!std::isfinite(low) || !std::isfinite(high) || high - low <= 0)
        return {};
    // The smallest step that covers the span in maxTicks steps, rounded up below to a round one: 0
    // to 47 gives rough 9.4, power 1, step 10 and an axis of 0 to 50.
    const double rough = (high - low) / std::max(1, maxTicks);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power * 10;
    for (const double factor : { 1.0, 2.0, 2.5, 5.0, 10.0 }) {
        if (power * factor >= rough * (1 - 1e-9)) {
            step = power * factor;
            break;
        }
    }
    // Both ends move outwards to whole steps, which can add a step beyond maxTicks: -1 to 49
    // becomes -10 to 50 by 10, six steps. The 1e-9 keeps a quotient such as 3.0000000000000004
    // from adding an empty step.
    const double minimum = std::floor(low / step + 1e-9) * step;
    const double maximum = std::ceil(high / step - 1e-9) * step;
    return { minimum, maximum, step };
}

double reportAxisY(const PLReportAxis& axis, const QRectF& plot, double value)
{
    const double span = axis.maximum - axis.minimum;
    if (!(span > 0))
        return plot.bottom();
    // Values outside the axis are not clamped and land outside the plot.
    return plot.bottom() - (value - axis.minimum) / span * plot.height();
}

std::vector<PLReportPieSlice> reportPieSlices(const std::vector<double>& values)
{
    double total = 0;
    for (const double value : values)
        total += std::max(0.0, value);
    std::vector<PLReportPieSlice> slices;
    if (!(total > 0))
        return slices;
    double start = 90;
    // A value of 0 or less still gets a slice, of span 0, so slice i belongs to value i. Spans are
    // negative because the slices run clockwise: values 1 and 3 give 90 by -90, then 0 by -270.
    for (const double value : values) {
        const double span = -std::max(0.0, value) / total * 360;
        slices.push_back({ start, span });
        start += span;
    }
    return slices;
}

PLReportChartFrame reportChartFrame(const QRectF& rect, PLReportChartKind kind)
{
    constexpr double titleHeight = 18;
    constexpr double axisWidth = 62;
    constexpr double labelHeight = 16;
    constexpr double legendHeight = 30;
    PLReportChartFrame frame;
    frame.title = QRectF(rect.left(), rect.top(), rect.width(), titleHeight);
    const QRectF body(rect.left(), rect.top() + titleHeight, rect.width(), std::max(0.0, rect.height() - titleHeight));
    if (kind == PLReportChartKind::Pie) {
        // The pie is square; limiting it to 55 % of the width leaves room for the legend at its
        // right.
        const double side = std::max(0.0, std::min(body.height() - 8, body.width() * 0.55));
        frame.plot = QRectF(body.left() + 4, body.top() + 4, side, side);
        const double legendLeft = frame.plot.right() + 14;
        frame.legend = QRectF(legendLeft, body.top() + 4, std::max(0.0, body.right() - legendLeft), side);
        return frame;
    }
    // Above the plot 6, between the plot and its labels 2, between the labels and the legend 4.
    const double plotHeight = std::max(0.0, body.height() - labelHeight - legendHeight - 12);
    frame.plot
        = QRectF(body.left() + axisWidth, body.top() + 6, std::max(0.0, body.width() - axisWidth - 8), plotHeight);
    frame.categoryLabels = QRectF(frame.plot.left(), frame.plot.bottom() + 2, frame.plot.width(), labelHeight);
    frame.legend = QRectF(body.left(), frame.categoryLabels.bottom() + 4, body.width(), legendHeight);
    return frame;
}

std::vector<QRectF> reportLegendSlots(const QRectF& legend, size_t count, PLReportChartKind kind)
{
    constexpr double rowHeight = 14;
    std::vector<QRectF> slots;
    if (kind == PLReportChartKind::Pie) {
        for (size_t i = 0; i < count; ++i)
            slots.emplace_back(legend.left(), legend.top() + double(i) * rowHeight, legend.width(), rowHeight);
        return slots;
    }
    // At least 1, so that a count of 0 does not divide by zero. Five entries make a row of four
    // and one below it, at the left.
    const size_t perRow = std::max<size_t>(1, std::min<size_t>(count, 4));
    const double width = legend.width() / double(perRow);
    for (size_t i = 0; i < count; ++i)
        slots.emplace_back(legend.left() + double(i % perRow) * width, legend.top() + double(i / perRow) * rowHeight,
            width, rowHeight);
    return slots;
}

QRectF reportBarRect(const QRectF& plot, const PLReportAxis& axis, size_t categories, size_t seriesCount,
    size_t category, size_t series, double value)
{
    if (categories == 0 || seriesCount == 0)
        return {};
    // With a plot 400 wide, 4 categories and 2 series, a category is 100, its group 70 and a bar
    // 35 wide; series 1 of category 1 starts at 100 + 15 + 35 = 150 from the plot's left.
    const double categoryWidth = plot.width() / double(categories);
    const double groupWidth = categoryWidth * 0.7;
    const double barWidth = groupWidth / double(seriesCount);
    const double left
        = plot.left() + double(category) * categoryWidth + (categoryWidth - groupWidth) / 2 + double(series) * barWidth;
    const double zero = reportAxisY(axis, plot, 0);
    const double y = reportAxisY(axis, plot, value);
    // Ordering the two y values keeps the height from going negative: a negative value's bar hangs
    // down from the zero line.
    return QRectF(QPointF(left, std::min(zero, y)), QPointF(left + barWidth, std::max(zero, y)));
}

double reportCategoryX(const QRectF& plot, size_t categories, double position)
{
    if (categories == 0)
        return plot.left();
    return plot.left() + position * plot.width() / double(categories);
}

QPointF reportLinePoint(const QRectF& plot, const PLReportAxis& axis, size_t categories, size_t index, double value)
{
    return { reportCategoryX(plot, categories, double(index) + 1), reportAxisY(axis, plot, value) };
}

size_t reportCategoryLabelStep(const QRectF& plot, size_t categories, double labelWidth)
{
    if (categories == 0 || !(plot.width() > 0))
        return 1;
    const double categoryWidth = plot.width() / double(categories);
    // Never 0, so it can serve as a stride. Labels 40 wide over categories of 20 need 44 / 20,
    // rounded up: every third label is shown.
    return std::max<size_t>(1, size_t(std::ceil((labelWidth + 4) / categoryWidth)));
}

PLReportAxis reportChartAxis(const PLReportChart& chart)
{
    double low = 0;
    double high = 0;
    // NaN and infinite values are skipped, so one bad value does not reduce the whole axis to the
    // default.
    const auto take = [&](double value) {
        if (std::isfinite(value)) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    };
    for (const PLReportSeries& series : chart.series) {
        take(series.startValue);
        for (const double value : series.values)
            take(value);
    }
    const double unit = chart.axisUnit > 0 && std::isfinite(chart.axisUnit) ? chart.axisUnit : 1;
    // Rounding happens in units and is scaled back: 2820 minutes with unit 60 are 47 hours, giving
    // 0 to 3000 by 600, which is round in hours. Rounded in minutes the step would be 1000.
    const PLReportAxis axis = reportNiceAxis(low / unit, high / unit);
    return { axis.minimum * unit, axis.maximum * unit, axis.step * unit };
}
