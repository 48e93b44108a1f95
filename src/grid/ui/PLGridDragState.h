#pragma once

#include "grid/ui/PLColumnDrag.h"

#include <QPointF>

#include <cstdint>
#include <variant>

/// The cursor a row resize shows: down-only at the row's minimum, up-only at its maximum.
enum class PLRowResizeCursor { None, UpDown, DownOnly, UpOnly };

/// The states of a grid's press/move/release machines: at most one runs at a time.
namespace PLGridDrag {

/// No button held over the grid, its header or its row strip, and no drag over them.
struct Idle
{
};

/// A row resized by dragging its lower edge in the row strip.
struct RowSizing
{
    uint64_t row = 0;
    uint64_t oldHeight = 0;
    double top = 0;
    double minY = 0;
    double maxY = 0;
    // The autoscroll edges: the pointer above `upper` or below `lower` scrolls while `armed`.
    double upper = 0;
    double lower = 0;
    double lastWidgetY = 0;
    bool armed = false;
    PLRowResizeCursor cursor = PLRowResizeCursor::None;
};

/// A column resized by dragging a header edge.
struct ColumnSizing
{
    uint64_t column = 0;
    uint64_t oldWidth = 0;
    double left = 0;
    double minX = 0;
    double maxX = 0;
    // The autoscroll edges: the pointer left of `leftMargin` or right of `rightMargin` scrolls while `armed`.
    double leftMargin = 0;
    double rightMargin = 0;
    double lastWidgetX = 0;
    bool armed = false;
    PLColumnDrag::ResizeCursor cursor = PLColumnDrag::ResizeCursor::Both;
};

/// Where a move of rows or columns stands: a press on the selection waiting for the pointer to pass the
/// drag threshold (a release instead may collapse the selection to the pressed row or column), or a drag
/// over the grid that shows its insertion mark.
enum class MovePhase { Pressed, OverGrid };

struct RowMove
{
    MovePhase phase = MovePhase::Pressed;
    bool collapseOnRelease = false;
    uint64_t row = 0;
    QPointF start;
};

struct ColumnMove
{
    MovePhase phase = MovePhase::Pressed;
    bool collapseOnRelease = false;
    uint64_t column = 0;
    QPointF start;
};

} // namespace PLGridDrag

using PLGridDragState = std::variant<PLGridDrag::Idle, PLGridDrag::RowSizing, PLGridDrag::ColumnSizing,
    PLGridDrag::RowMove, PLGridDrag::ColumnMove>;
