#pragma once

#include "printing/views/PLPrintTableView.h"

#include <memory>

class PLGridView;

/// What a sheet hands to its printout, read from its grid: the entry rows (copies of their records), the
/// columns with print copies of their cells (the grid's own cells keep drawing the screen), the header
/// height, indicator width and line widths, and the grid's width on screen.
std::shared_ptr<PLPrintTableGeometry> printTableGeometryForGridView(const PLGridView& grid);

/// The printout of a sheet shown alone (the task and resource sheets): its rows and columns as a printed
/// table; null without a sheet or a document.
std::unique_ptr<PLPrintView> printTableViewForGridView(const PLGridView* grid);
