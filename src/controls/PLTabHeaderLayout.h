#pragma once

#include <QColor>
#include <QList>
#include <QRectF>

#include <optional>

class QPainter;
class PLSeparatorGradient;

/// The pure parts of the tab header: the width of a tab, the centred row of the visible tabs, the selection
/// mark and the bottom separator.
namespace PLTabHeaderLayout {

/// A tab is as wide as its title in bold plus 20, and at least 40.
double buttonWidth(double boldTitleWidth);
/// The x of each tab: the visible ones side by side, the row centred at floor((width - sum) / 2); a hidden tab
/// keeps the x it is given in `previous` (or 0).
QList<double> tile(
    const QList<double>& widths, const QList<bool>& visible, double boundsWidth, const QList<double>& previous = {});
/// The rounded mark behind the selected tab: its frame inset by 5.
QRectF selectionMarkRect(const QRectF& buttonFrame);
constexpr double kSelectionMarkRadius = 4.0;

/// Draws the mark of the selected tab (when there is one) and the 1-point separator along the bottom of
/// `bounds`: the gradient radially from the middle, or a line in `lineColor`.
void drawDecorations(QPainter& painter, const QRectF& bounds, std::optional<QRectF> selectedFrame,
    const QColor& markColor, const PLSeparatorGradient* gradient, const QColor& lineColor);

} // namespace PLTabHeaderLayout
