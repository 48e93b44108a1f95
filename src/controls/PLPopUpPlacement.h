#pragma once

#include <QPointF>
#include <QSizeF>

/// Where a drop-down pop-up (a combo list, the calendar of a date cell) goes on a screen whose y grows
/// downwards: below a line of text, 1 point under it; above when it would leave the bottom of the screen; and
/// below again when above it would leave the top.
namespace PLPopUpPlacement {

struct Anchor
{
    /// Left edge of the text line, screen coordinates.
    double x = 0;
    /// The line's bottom edge: the pop-up's top goes 1 point below it.
    double lineBottom = 0;
    /// What the pop-up's bottom goes 1 point above when it flips: the line's top for the calendar, the
    /// line's bottom for the combo list (whose flipped list covers the line, as its users know it).
    double flipReference = 0;
};

/// The top-left corner of a pop-up of `size` on a screen spanning `screenTop` to `screenBottom`.
QPointF origin(const Anchor& anchor, const QSizeF& size, double screenTop, double screenBottom);

} // namespace PLPopUpPlacement
