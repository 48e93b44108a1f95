#pragma once

#include <memory>

class PLDocument;
class PLGanttViewDisplayConfig;
class PLGridView;
class PLPrintGanttView;
class PLTimelineGeometry;

/// The printout of a Gantt chart, as the chart's content view hands it to the print preview: the sheet's
/// rows and columns (read once, the sheet keeps drawing the screen), the chart's configuration and a copy
/// of its timescale.
std::unique_ptr<PLPrintGanttView> printGanttViewForChart(PLDocument* document, const PLGridView& sheet,
    PLGanttViewDisplayConfig* config, const PLTimelineGeometry& timeline);
