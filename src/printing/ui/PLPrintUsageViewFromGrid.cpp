/*
 * Reads the sheet into a table geometry and passes it on together with the usage source.
 */
#include "printing/ui/PLPrintUsageViewFromGrid.h"

#include "printing/ui/PLPrintTableGeometryFromGrid.h"

std::unique_ptr<PLPrintUsageView> printUsageViewForGrid(
    PLDocument* document, const PLGridView& sheet, PLUsagePrintSource source)
{
    return std::make_unique<PLPrintUsageView>(document, printTableGeometryForGridView(sheet), std::move(source));
}
