#pragma once

#include "calendar_editors/PLDayCell.h"
#include "calendar_editors/PLDayMatrixGeometry.h"

#include <QList>

class QPainter;

/// What a day matrix paints: its cells in row order, which of them are selected, and whether the whole
/// matrix is enabled.
struct PLDayMatrixPaintState
{
    const QList<PLDayCell>* cells = nullptr;
    const QList<bool>* selected = nullptr;
    bool enabled = true;
};

/// Paints every cell of the matrix at its place in the layout: a selected cell highlighted, and every
/// cell drawn disabled while the matrix is.
void paintDayMatrix(QPainter& painter, const PLDayMatrixLayout& layout, const PLDayMatrixPaintState& state,
    const PLDayCellColors& colors);
