/*
 * Paints the cells row by row, so a later cell draws over the line it shares with an earlier one.
 */
#include "calendar_editors/PLDayMatrixRenderer.h"

#include <QPainter>

void paintDayMatrix(QPainter& painter, const PLDayMatrixLayout& layout, const PLDayMatrixPaintState& state,
    const PLDayCellColors& colors)
{
    if (!state.cells)
        return;
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            const qsizetype index = qsizetype(row) * layout.columns + column;
            // Fewer cells than the layout has places end the painting; the remaining places stay
            // untouched.
            if (index >= state.cells->size())
                return;
            // A missing or shorter selection list means not selected.
            const bool selected = state.selected && index < state.selected->size() && state.selected->at(index);
            if (state.enabled || !state.cells->at(index).isEnabled()) {
                state.cells->at(index).draw(painter, layout.cellRect(row, column), colors, selected);
            } else {
                // The cells are only lent to the painter, so a copy is disabled and each cell
                // keeps its own enabled state for later.
                PLDayCell disabled = state.cells->at(index);
                disabled.setEnabled(false);
                disabled.draw(painter, layout.cellRect(row, column), colors, selected);
            }
        }
    }
}
