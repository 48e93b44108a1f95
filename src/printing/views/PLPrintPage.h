#pragma once

#include "foundation/PLDateTime.h"

#include <QList>
#include <QRectF>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>

class PLEntry;

/// One page of a print view's page grid, filled by the print view while it counts its pages.
struct PLPrintPage
{
    /// The page shows table columns.
    bool isTable = false;
    /// The page shows the summary-graph area.
    bool haveGraphArea = false;
    /// The entries whose rows, bars or boxes fall on the page.
    QList<std::shared_ptr<PLEntry>> entries;
    /// The columns shown on the page (board columns).
    QVariantList columns;
    /// The page's content area in the plane of all pages.
    QRectF pageRect;

    /// Neither a table page nor a graph page, and no entries: an empty page may be skipped.
    bool isEmpty() const { return !isTable && !haveGraphArea && entries.isEmpty(); }
};

/// One column of the page grid of the table, usage and chart print views.
struct PLHorizontalPageDataItem
{
    QVariantList headerCells;
    QVariantList dataCells;
    /// For each of up to three timescale header tiers, the index of its first unit on this page.
    std::array<int64_t, 3> startColumnIndex { 0, 0, 0 };
    bool isEmpty = false;
    uint64_t firstColumn = 0;
    uint64_t lastColumn = 0;
    double tableWidth = 0;
    uint64_t firstTimelineIndex = 0;
    uint64_t lastTimelineIndex = 0;
    double timelineWidth = 0;
    double timelineColumnWidth = 0;
    PLDateTime timelineRangeStart = PLNoDate;
    PLDateTime timelineRangeFinish = PLNoDate;
    /// Points per calendar minute and per working minute of the page's timeline.
    double unitWidth = 0;
    double physicalUnitWidth = 0;
};

/// One row of the page grid of the table, usage and chart print views.
struct PLVerticalPageDataItem
{
    uint64_t firstRowIndex = 0;
    uint64_t lastRowIndex = 0;
    double tableHeight = 0;
    double graphHeight = 0;
};
