#pragma once

#include "printing/views/PLPrintUsageView.h"

#include <memory>

class PLDocument;
class PLGridView;

/// The printout of a task usage or resource usage view, as its content view hands it to the print preview:
/// the usage sheet's rows and columns (read once, the sheet keeps drawing the screen) and the usage side's
/// plain record (configuration, shown detail lines, a copy of the timescale).
std::unique_ptr<PLPrintUsageView> printUsageViewForGrid(
    PLDocument* document, const PLGridView& sheet, PLUsagePrintSource source);
