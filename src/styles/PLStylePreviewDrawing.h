#pragma once

#include "styles/PLColor.h"

#include <QPainterPath>
#include <QRectF>

#include <cstdint>

class PLBarStyle;
class PLBoxStyle;
class PLProject;
class PLTask;
class QPainter;

// The drawing of the demonstration task in style previews: its Gantt bar and its network box, in the
// same geometry the chart and the diagram use, drawn with QPainter from the style's parts.

/// The rectangle a bar shape style fills inside a bar rectangle: 0 none, 1 all, 2 and 4 the top and
/// bottom halves, 3 a centred band of 5 points, 5 to 7 bands of 3 points at the top, centre and bottom
/// (band heights odd, at least 1); other values fill the whole rectangle.
QRectF previewBarRectForShape(int64_t shape, const QRectF& rect, double scaleFactor);

/// The path of a line-ending shape (1 to 20) in its frame; side 0 is the start of the bar, 1 its end.
/// Printed shapes sit on whole coordinates where screen shapes are moved half a point to meet the pixel
/// grid. Empty for 0 and unknown shapes.
QPainterPath previewLineEndingPath(
    int64_t shape, const QRectF& frame, int side, double scaleFactor, bool printing = false);

/// The outline of a box shape type (0 parallelogram, 1 rectangle, 2 hexagon) in the frame.
QPainterPath previewBoxOutline(int32_t shapeType, const QRectF& frame);

/// The text area of a box shape type: the frame inset horizontally as the shape needs.
QRectF previewBoxTextArea(int32_t shapeType, const QRectF& frame);

/// The four lines of a task's network box: "(ID) name", start and duration, finish, resources. Dates are
/// in the long form of the project's locale (with the time of day) or in its short date form; the task's
/// own project serves when none is given.
QString previewBoxString(const PLTask& task, bool datesHaveTime, const PLProject* project = nullptr);

/// Draws the task's bar (normal bar, progress and line endings; no texts) in the bar rectangle, its progress
/// in the progress rectangle.
void drawPreviewBar(QPainter& painter, const PLTask& task, const QRectF& bar, const QRectF& progressRect,
    const PLBarStyle& style, const PLColorPtr& background, const PLColorPtr& documentColor);

/// Draws the task's network box in the frame, at scale 1, not selected, on screen.
void drawPreviewBox(QPainter& painter, const PLTask& task, const QRectF& frame, const PLBoxStyle& style);
