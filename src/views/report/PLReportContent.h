#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

/// The kinds of chart a report draws.
enum class PLReportChartKind : int32_t { Pie = 0, Bar = 1, Line = 2 };

/// How a table column aligns its texts.
enum class PLReportAlignment : int32_t { Left = 0, Right = 1, Center = 2 };

/// One series of a chart: a name for the legend, a colour slot of the report palette, and a value per category
/// (per slice for a pie). A bar series may mark some of its bars (over-allocated periods).
struct PLReportSeries
{
    QString name;
    int32_t colorIndex = 0;
    std::vector<double> values;
    std::vector<bool> marked;
    /// Where a line starts, at the left edge of the first category (a cumulative line at 0, a burndown at all).
    double startValue = 0;
    /// Where a line's last point stands, in categories from the left edge; negative: at the end of its
    /// category, as the other points.
    double lastPosition = -1;
};

/// A chart: its categories along the x axis (periods, resources; slice names of a pie), its series, the
/// texts of its values (the project's currency or work), and for a line chart the place of the status date
/// (a category index and the fraction of that category passed; negative: none).
struct PLReportChart
{
    PLReportChartKind kind = PLReportChartKind::Bar;
    QString title;
    QStringList categories;
    std::vector<PLReportSeries> series;
    std::function<QString(double)> valueText;
    /// The unit the value axis takes round steps of (60: the hours of values in minutes).
    double axisUnit = 1;
    double markerPosition = -1;
    QString markerLabel;
    /// The colour slot of each slice of a pie (the series' slot counted on from slice to slice when empty).
    std::vector<int32_t> categoryColors;
    /// A pie with a hole, and the text in the hole.
    bool doughnut = false;
    QString centerText;
};

/// A table column: its caption, its share of the table's width and its alignment.
struct PLReportColumn
{
    QString caption;
    double weight = 1;
    PLReportAlignment alignment = PLReportAlignment::Left;
};

/// A table: title, columns and rows of texts as the sheets show them; a text for no rows. The texts of a row
/// are made when it is asked for (a row drawn on a page), so that a table of thousands of tasks costs only
/// the rows of the pages shown.
struct PLReportTable
{
    QString title;
    std::vector<PLReportColumn> columns;
    size_t rowCount = 0;
    std::function<QStringList(size_t)> rowTexts;
    QString emptyText;

    /// The texts of a row; none outside the table.
    QStringList row(size_t index) const { return rowTexts && index < rowCount ? rowTexts(index) : QStringList(); }
    /// Rows known beforehand.
    void setRows(std::vector<QStringList> rows)
    {
        rowCount = rows.size();
        rowTexts = [rows = std::move(rows)](size_t index) { return rows[index]; };
    }
};

/// The title of a report and the lines under it.
struct PLReportHeading
{
    QString title;
    QStringList lines;
};

/// One chart, or two side by side.
struct PLReportCharts
{
    std::vector<PLReportChart> charts;
};

using PLReportBlock = std::variant<PLReportHeading, PLReportTable, PLReportCharts>;

/// What one report shows, top to bottom; laid out on pages by reportPageLayout.
struct PLReportContent
{
    std::vector<PLReportBlock> blocks;
};

Q_DECLARE_METATYPE(PLReportChart)
