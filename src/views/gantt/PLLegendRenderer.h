#pragma once

#include "foundation/PLDrawContext.h"
#include "platform/PLIndexSet.h"

#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <vector>

class PLProject;
class PLSummaryGraph;
class PLTimelineClientDisplayConfig;
class QPainter;

/// What the legend shows besides its rows: the selection and the drop indicator.
struct PLLegendPaintState
{
    PLIndexSet selectedRows;
    QPainterPath selectionPath;
    bool dragging = false;
    QRectF draggingRect;
};

/// Paints the legend of the graph area: per graph its caption right-aligned (cut with an ellipsis when
/// too long) and its kind embossed at the left when there is room, the empty texts, separators, and the
/// selection outline open towards the graphs or the drop indicator.
class PLLegendRenderer
{
public:
    /// The font size of the embossed kind labels.
    static constexpr double embossedFontSize = 16;

    static void paint(QPainter& painter, const QRectF& dirty, const QRectF& bounds,
        PLTimelineClientDisplayConfig* config, const PLProject* project, const std::vector<QRectF>& rows,
        const PLLegendPaintState& state, const PLDrawContext& context);

    /// The outline of the selected rows, open to the right: for each run of rows its top edge (a point
    /// lower for the first row), the left edge and its bottom edge (a point higher for the last row).
    static QPainterPath selectionPath(const PLIndexSet& selected, const std::vector<QRectF>& rows);

    /// The kind text of a graph type ("" for an unknown type).
    static QString kindLabel(int32_t graphType);
    /// The rectangle of a row's caption and whether the kind label is drawn beside it (it needs a caption
    /// rectangle wider than 100 points).
    static QRectF captionRect(const PLSummaryGraph& graph, const QRectF& row, double width, bool* drawKind);
};
