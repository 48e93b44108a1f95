#pragma once

#include "viewconfig/PLSummaryGraphValue.h"

#include <QString>

class PLProject;
class PLSummaryGraph;

/// The figure of a slot that a series of the summary type shows, markers included (0 for a type outside the
/// enumeration).
double graphSlotRawFigure(const PLSummaryGraphDetailValue& slot, PLSummaryType type);
/// Whether a figure is the marker of an empty minimum or maximum.
bool isGraphEmptyMarker(double figure);

/// The figure of a slot that a series of the summary type shows; the markers of an empty minimum or
/// maximum (and any type outside the enumeration) count as 0.
double graphSlotFigure(const PLSummaryGraphDetailValue& slot, PLSummaryType type);

/// The text of a graph value: work columns as work text (a task graph's in the project's work format, a
/// resource graph's in its resource's kind with its material label), cost columns through the project's
/// currency format, any other column as "". Shared by the graph area on screen, its value bubble and the
/// printed graph area.
QString graphValueText(
    double value, const QString& columnIdentifier, const PLSummaryGraph& graph, const PLProject* project);

/// Whether the column of a series holds a difference to the baseline, which can be negative.
bool isGraphVarianceColumn(const QString& columnIdentifier);
