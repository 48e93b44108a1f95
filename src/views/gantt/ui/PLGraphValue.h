#pragma once

#include <QRectF>
#include <QString>

/// One line of the value bubble: a label and a value with the rectangles they are drawn in (the bubble's
/// coordinates, y down). The first line of a bubble is its title and has no value.
struct PLGraphValue
{
    QString label;
    QString value;
    QRectF labelRect;
    QRectF valueRect;
};
