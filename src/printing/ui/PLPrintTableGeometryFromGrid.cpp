/*
 * Gathers what a printed table needs from a live grid into one shared geometry: copied row records
 * and cells, then widths, heights and settings. A second function wraps that geometry in a print
 * view, provided that the grid belongs to a document that can be printed this way.
 */
#include "printing/ui/PLPrintTableGeometryFromGrid.h"

#include "document/PLDocument.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLGridView.h"
#include "styles/PLCellStyle.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

std::shared_ptr<PLPrintTableGeometry> printTableGeometryForGridView(const PLGridView& grid)
{
    auto geometry = std::make_shared<PLPrintTableGeometry>();
    const uint64_t entries = grid.entryCount();
    geometry->rows.reserve(size_t(entries));
    for (uint64_t row = 0; row < entries; ++row)
        geometry->rows.push_back(grid.rowInfos()[row].copy());
    // The cells keep a plain pointer to their style: the geometry keeps the header style alive.
    if (const PLGridViewDisplayConfig* config = grid.displayConfig())
        geometry->headerStyle = config->headerStyle();
    const auto& headers = grid.headerCells();
    const auto& cells = grid.dataCells();
    const PLColumnLayout& layout = grid.columnLayout();
    // Stops at the shorter list, so that each printed column has both a header and a data cell: 5
    // headers and 4 data cells give 4 columns.
    for (size_t column = 0; column < headers.size() && column < cells.size(); ++column) {
        PLPrintTableColumn printed;
        printed.identifier = cells[column]->identifier();
        printed.width = headers[column]->width();
        // The layout may hold fewer columns than there are cells; a column past its end gets 0
        // instead of a read out of range.
        printed.frameWidth = column < layout.count() ? layout.width(column) : 0;
        printed.headerCell = headers[column]->copy();
        printed.headerCell->setCellStyle(geometry->headerStyle.get());
        printed.dataCell = cells[column]->copy();
        geometry->columns.push_back(std::move(printed));
    }
    geometry->unscaledHeaderHeight = grid.unscaledHeaderHeight();
    geometry->unscaledIndikatorWidth = grid.indikatorWidth();
    geometry->horizontalLineWidth = grid.horizontalLineWidth();
    geometry->verticalLineWidth = grid.verticalLineWidth();
    geometry->greatestRowHeight = grid.greatestRowHeight();
    // A hidden grid hands over 0 rather than a width that nobody sees on screen.
    geometry->onScreenWidth = grid.isVisible() ? double(grid.width()) : 0.0;
    geometry->displayConfig = grid.displayConfig();
    geometry->useAttentionColor = grid.shouldUseAttentionColor();
    geometry->document = grid.document();
    return geometry;
}

std::unique_ptr<PLPrintView> printTableViewForGridView(const PLGridView* grid)
{
    // A null grid and a document of another class both end in null here, so the dereference below
    // needs no check of its own.
    auto* document = grid ? dynamic_cast<PLDocument*>(grid->document()) : nullptr;
    if (!document)
        return nullptr;
    return std::make_unique<PLPrintTableView>(document, printTableGeometryForGridView(*grid));
}
