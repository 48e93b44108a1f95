#pragma once

#include "foundation/PLDrawContext.h"
#include "model/entries/PLModelTypes.h"

#include <QPainterPath>
#include <QRectF>

#include <cstdint>

class PLLink;
class PLProject;
class QPainter;

/// Where a link runs in one view: its two bars and the rows they lie in, and whether its route makes room for
/// the predecessor's right text and for a link coming into the predecessor.
struct PLLinkEnds
{
    QRectF predecessorBar;
    QRectF successorBar;
    QRectF predecessorRow;
    QRectF successorRow;
    bool predecessorHasRightText = false;
    bool predecessorHasAlsoIncomingLink = false;
};

/// The connector and the arrowhead of a link of the type between its ends; empty paths for layout 0 or a
/// type out of range.
void linkPathsForEnds(PLLinkType type, const PLLinkEnds& ends, double scaleFactor, int32_t layout, QPainterPath& line,
    QPainterPath& arrow);

/// A link as one view laid it out: its connector and arrowhead in the view's coordinates and how it stands
/// out. Each view (the chart on screen, a printed page) makes its own; the link keeps none.
struct PLLinkRoute
{
    QPainterPath line;
    QPainterPath arrow;
    /// The link closes a dependency cycle: drawn red and wide.
    bool inCycle = false;
    /// Drawn wide, with an outlined arrowhead.
    bool highlighted = false;
};

/// Whether the link is one of those the project's last cycle check found closing a cycle.
bool linkClosesCycle(const PLLink& link, const PLProject* project);

/// Strokes the connector and fills the arrowhead: red in a dependency cycle, white on the dark theme's screen
/// (paper and the print preview keep black), wider while highlighted.
void drawLink(QPainter& painter, const PLLinkRoute& linkLayout, const PLDrawContext& context);
