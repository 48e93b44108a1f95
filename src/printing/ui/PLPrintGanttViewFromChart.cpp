/*
 * Builds the print view of a Gantt chart from the table geometry read off the sheet, passing
 * document, configuration and timescale along.
 */
#include "printing/ui/PLPrintGanttViewFromChart.h"

#include "printing/ui/PLPrintTableGeometryFromGrid.h"
#include "printing/views/PLPrintGanttView.h"
#include "views/gantt/PLTimelineGeometry.h"

std::unique_ptr<PLPrintGanttView> printGanttViewForChart(
    PLDocument* document, const PLGridView& sheet, PLGanttViewDisplayConfig* config, const PLTimelineGeometry& timeline)
{
    return std::make_unique<PLPrintGanttView>(document, printTableGeometryForGridView(sheet), config, timeline);
}
