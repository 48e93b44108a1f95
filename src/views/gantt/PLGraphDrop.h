#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <vector>

class PLEntry;
class PLProject;
class PLTimelineClientDisplayConfig;

/// What a drag over the graph area carries.
enum class PLGraphDropKind : int32_t { None = 0, Tasks = 1, Resources = 2 };

/// What a drop at a point of the graph area would do: add graphs at an index (copy), change what the graph
/// of a row shows (link), or nothing; and the indicator drawn meanwhile.
struct PLGraphDropTarget
{
    enum class Action : int32_t { None = 0, Insert = 1, Retarget = 2 };
    Action action = Action::None;
    /// Where new graphs go (Insert) or the row retargeted (Retarget).
    uint64_t index = 0;
    /// The indicator: a 2-point line at an insertion, the row for a retarget; null for none.
    QRectF indicator;
    bool dragging = false;
};

/// The rules of drops on the graph area, shared by the legend and the graph view: the 5-point insertion
/// bands on a row's top and bottom edges while more graphs fit, the row's body for a graph of the right
/// type, and the refusals (leaf tasks, items of another project, material and cost resources on usage rows).
class PLGraphDrop
{
public:
    /// rows: the rows' rectangles (y and height matter), rowTypes their graphs' types.
    static PLGraphDropTarget targetAt(PLGraphDropKind kind, const QPointF& point, const std::vector<QRectF>& rows,
        const std::vector<int32_t>& rowTypes, bool canAddMoreGraphs, double boundsHeight,
        const QList<std::shared_ptr<PLEntry>>& items, const PLProject* project);

    /// Carries a drop out: new graphs (one undo step each) or the retargeted graph (undoable). A resource drag
    /// offering copy only adds resource summary graphs of every resource; otherwise only work resources are
    /// taken, as resource-usage graphs. Answers the number of graphs added or changed.
    static uint64_t perform(const PLGraphDropTarget& target, PLGraphDropKind kind,
        PLTimelineClientDisplayConfig& config, const QList<std::shared_ptr<PLEntry>>& items, const PLProject* project,
        bool copyOnly);
};
