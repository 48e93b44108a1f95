#pragma once

#include "foundation/PLDrawContext.h"
#include "model/tasks/PLTaskSection.h"

#include <QRectF>
#include <QString>

#include <vector>

class PLBoxStyle;
class PLTask;
class QPainter;

/// The four lines of a task's network box, with the range of the first line (its line break included)
/// and of the other three.
struct PLBoxText
{
    QString text;
    PLRange titleRange;
    PLRange propertiesRange;
};

/// "(ID) name", start with duration, finish and resources of the task as the box style shows dates.
PLBoxText boxTextForTask(const PLTask& task, const PLBoxStyle& style);

/// The area of a box the text lines and their separators take: the frame inset as the shape needs.
QRectF boxTextArea(const PLBoxStyle& style, const QRectF& frame);

/// Paints a task's network box: outline and fill (darker when selected on screen), progress marks (a
/// diagonal once begun, a cross when finished), the separators of the four lines and the text. A box that
/// calls for attention takes the context's attention colour for its outline, fill and text.
void drawTaskBox(QPainter& painter, const PLTask& task, const QRectF& frame, const PLBoxStyle& style,
    const PLDrawContext& context, bool selected, bool attention = false);

/// The rectangles that a character range of the box text covers in a box drawn in the frame (for
/// highlighting found text), rounded outwards to whole points; none for an empty text.
std::vector<QRectF> boxStringRectsForCharacterRange(
    const PLTask& task, PLRange range, const QRectF& frame, const PLBoxStyle& style, double scaleFactor);
