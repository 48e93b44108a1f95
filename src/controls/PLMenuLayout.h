#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

/// The pure side of the searchable menu: its layout from the items' heights and widths, the search over
/// the titles, the keyboard moves over the rows that may be highlighted, and the scroll arrows. All in
/// Qt's y-down screen coordinates; the screen's bottom limit is worked out once by `bottomLimit`.
namespace PLMenuLayout {

constexpr double menuMargin = 5.0;
constexpr double itemRowHeight = 18.0;
constexpr double separatorRowHeight = 10.0;
constexpr double minimumContentWidth = 150.0;
constexpr double extraWidth = 30.0;
constexpr double minimumListHeight = 20.0;
/// The least distance a menu keeps from the bottom of the primary screen.
constexpr double bottomScreenGap = 10.0;
constexpr double arrowHeight = 12.0;
/// Points scrolled by one step of a scroll arrow (every 10 ms while the pointer rests on it).
constexpr double scrollStep = 2.0;
constexpr int scrollIntervalMilliseconds = 10;
/// The search starts with this many characters.
constexpr int minimumSearchLength = 2;

struct Input
{
    /// The sum of the shown items' row heights.
    double totalRowHeight = 0;
    /// The widest shown item that is not a separator (text and image), unrounded.
    double widestItem = 0;
    /// The list's present size: an empty menu keeps it.
    QSizeF currentListSize { 100, 20 - 2 * menuMargin };
    /// 0 while the search strip is not shown.
    double headerHeight = 0;
    /// The window's present frame; its left and top edges stay.
    QRectF currentWindowFrame;
    /// The lowest y the window's bottom edge may reach (see `bottomLimit`).
    double bottomLimit = 1e9;
};

struct Result
{
    QRectF windowFrame;
    /// In the window: the search strip (empty when not shown) and the list's scroll view.
    QRectF headerFrame;
    QRectF scrollFrame;
    /// The window was shortened at the screen's bottom and the list scrolls.
    bool shortened = false;
};

Result tile(const Input& input);

/// The bottom limit of a menu window on a screen: 10 points above the primary screen's bottom or the
/// bottom of the screen's available area, whichever is higher. No available area: only the first.
double bottomLimit(const QRectF& primaryScreenGeometry, const QRectF& availableGeometry);

/// The title as the search compares it (case folded); a separator has none.
QString foldedTitle(const QString& title);
/// The indexes of the items the search shows: all of them below two characters; otherwise those whose
/// folded title contains the folded search text. Separators (null titles) never match.
QList<int> filter(const std::vector<QString>& foldedTitles, const QString& searchText);

/// The row the up arrow moves to from `current` (−1: none): the nearest selectable row above; −1 when
/// there is none or nothing was highlighted.
int rowAbove(const std::vector<bool>& selectable, int current);
/// The row the down arrow moves to: the nearest selectable row below (from the first row when nothing is
/// highlighted); −1 when there is none.
int rowBelow(const std::vector<bool>& selectable, int current);

/// Which scroll arrows show for a document of height `documentHeight` in a view of height
/// `visibleHeight` scrolled to `offset`.
struct Arrows
{
    bool up = false;
    bool down = false;
    bool operator==(const Arrows&) const = default;
};
Arrows arrowsFor(double documentHeight, double visibleHeight, double offset);
/// The bands of the arrows inside a scroll view of the given size.
QRectF upArrowRect(const QSizeF& scrollViewSize);
QRectF downArrowRect(const QSizeF& scrollViewSize);

/// The rounded corners of the menu body, as bits: 1 bottom-left, 2 top-left, 4 bottom-right, 8 top-right.
/// All four when `allCornersRounded`; otherwise the top two for a menu, and for a submenu all but the
/// bottom corner on the side it opened toward (side 1: all but bottom-left; side 0: all but bottom-right).
int cornerMask(bool allCornersRounded, bool isSubmenu, int submenuSide);
constexpr double cornerRadius = 5.0;

/// The scroll arrow's triangle (10 wide, 8 high, centred) in a strip of the given size: pointing up for
/// direction 0, down otherwise. Three points: the two ends of the base, then the tip.
std::vector<QPointF> arrowTriangle(const QSizeF& stripSize, int direction);

} // namespace PLMenuLayout
