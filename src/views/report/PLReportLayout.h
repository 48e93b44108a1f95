#pragma once

#include "views/report/PLReportContent.h"

#include <QRectF>
#include <QSizeF>

#include <cstddef>
#include <vector>

/// The sizes a report is laid out with, in points at scale 1.
struct PLReportMetrics
{
    double margin = 36;
    double headingTitleHeight = 26;
    double headingLineHeight = 15;
    double tableTitleHeight = 20;
    double tableHeaderHeight = 18;
    double rowHeight = 16;
    double chartHeight = 210;
    double blockGap = 14;
};

/// A block, or the part of a table, placed on a page: the block's index in the content, its rectangle, and
/// for a table the rows it shows there (an empty table shows one row with its empty text) and whether
/// they continue the table from the page before.
struct PLReportPlacement
{
    size_t block = 0;
    QRectF rect;
    size_t firstRow = 0;
    size_t rowCount = 0;
    bool continued = false;
};

struct PLReportPageLayout
{
    std::vector<PLReportPlacement> placements;
};

/// Lays the report's blocks out top to bottom on pages of the size (points at scale 1): a block that does
/// not fit below the blocks of a page starts the next one; a table fills the page with as many rows as fit
/// and continues on the pages after, under its repeated title and header. At least one page.
std::vector<PLReportPageLayout> reportPageLayout(
    const PLReportContent& content, const QSizeF& pageSize, const PLReportMetrics& metrics = {});

/// The cells of a table row: the row's width shared out by the columns' weights.
std::vector<QRectF> reportColumnRects(const std::vector<PLReportColumn>& columns, const QRectF& row);

/// The height of a table's title and header row, and of its rows: the rows shown (one for an empty table).
size_t reportTableShownRows(const PLReportTable& table);
