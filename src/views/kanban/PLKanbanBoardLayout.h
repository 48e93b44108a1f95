#pragma once

#include <cstdint>
#include <vector>

/// The strip after the last column that keeps the last divider clear of the board's edge.
inline constexpr double PLKanbanBoardFillerWidth = 10;

/// Where the board's columns lie side by side: each column's x and width on screen, the filler after them
/// and the board's width (the filler's right edge). Columns follow one another with a divider between
/// each column and the next (and between the last one and the filler).
struct PLKanbanBoardLayout
{
    std::vector<double> columnX;
    std::vector<double> columnWidths;
    double fillerX = 0;
    double boardWidth = PLKanbanBoardFillerWidth;

    int64_t columnCount() const { return int64_t(columnX.size()); }
    /// The column under x (its divider on the right counts as the column's); −1 beside every column.
    int64_t columnAtX(double x) const;
};

/// The board's layout for the columns' widths on screen.
PLKanbanBoardLayout kanbanBoardLayout(const std::vector<double>& scaledWidths, double dividerThickness);

/// A column's width on screen at the scale: the stored width (points at scale 1) scaled and rounded up.
double kanbanScaledColumnWidth(double width, double scale);

/// How narrow and how wide a column may be dragged at the scale: 160 and 400 points, scaled.
struct PLKanbanColumnWidthLimits
{
    double minimum = 160;
    double maximum = 400;
};
PLKanbanColumnWidthLimits kanbanColumnWidthLimits(double scale);

/// What a drag of the divider after a column makes of it: its width on screen and the width it stores.
struct PLKanbanColumnResize
{
    double scaledWidth = 0;
    double width = 0;
};
/// The column starting at `columnLeft` whose divider is dragged to `proposedPosition`: its new width on
/// screen, kept within the limits of the scale and rounded up, and the width at scale 1 it stores (the new
/// width ÷ scale, rounded up).
PLKanbanColumnResize kanbanResizeColumn(double proposedPosition, double columnLeft, double scale);

/// A card of the board: its column and its row in that column; −1 for none.
struct PLKanbanCardPlace
{
    int64_t column = -1;
    int64_t row = -1;
    bool operator==(const PLKanbanCardPlace&) const = default;
};

/// The keyboard's steps over the cards.
enum class PLKanbanCardStep { Up, Down, Left, Right, First, Last };

/// Where a step takes the keyboard from a card on a board whose columns hold cardCounts cards: up and down
/// within the column, stopping at its ends; left and right to the nearest column that has cards, at the same
/// row or its last card, staying put at the board's edge; First and Last to the column's first and last card.
/// From no card (or one that is gone) every step goes to the first card of the first column with cards; a
/// board without cards answers none.
PLKanbanCardPlace kanbanCardAfterStep(
    const std::vector<int64_t>& cardCounts, PLKanbanCardPlace from, PLKanbanCardStep step);
