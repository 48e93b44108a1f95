#pragma once

#include <QList>
#include <QRectF>

/// The arithmetic of mini toolbars and tab bars (y-down widget coordinates; the toolbar's item rows are
/// centred in its standard height of 30).
namespace PLToolbarGeometry {

inline constexpr double kToolbarHeight = 30;
inline constexpr double kButtonWidth = 28;
inline constexpr double kMenuButtonWidth = 35;
inline constexpr double kButtonHeight = 22;
inline constexpr double kSearchFieldReserve = 258;
inline constexpr double kFooterHeight = 29;

/// The top of an item of height `h` (its bottom-up origin is ceil((30 - h) / 2) - 1) in a toolbar `height`
/// high: 5 for a 22-point button in a 30-point toolbar, 9 for a 13-point separator.
double itemTop(double h, double height = kToolbarHeight);

/// The search field's frame: 250 wide, 4 in from the right end; the whole width less 4 on each side
/// when the bounds are narrower than 258.
QRectF searchFieldFrame(const QRectF& bounds);

/// The button area: the bounds, 258 narrower while the search field shows.
QRectF buttonArea(const QRectF& bounds, bool searchFieldShown);

/// Items laid out from the left without spacing: the x of each, and whether it lies wholly inside an area
/// `areaWidth` wide. Once one crosses the right end, so do all later ones.
struct ItemPlacement
{
    double x = 0;
    bool inside = false;
};
QList<ItemPlacement> layOutItems(const QList<double>& widths, double areaWidth);

/// Equal tabs centred in the bounds: width = bounds width / n rounded half away from zero, the row
/// starting at floor((width - n * tab width) / 2); each one point in from the top and bottom.
QList<QRectF> tabFrames(const QRectF& bounds, int count);

} // namespace PLToolbarGeometry
