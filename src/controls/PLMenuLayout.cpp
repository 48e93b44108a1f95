/*
 * Works out from plain numbers and titles where a menu window and its list go, which items a
 * search shows and which row the keyboard reaches. `bottomLimit` supplies the limit for `tile`'s
 * input, and `tile` shortens the list where the window would pass it. Titles must have gone
 * through `foldedTitle` before `filter`, which folds only the search text. No state is kept
 * between calls.
 */
#include "controls/PLMenuLayout.h"

#include <algorithm>
#include <cmath>

namespace PLMenuLayout {

Result tile(const Input& input)
{
    double width = 0;
    double height = 0;
    if (input.totalRowHeight > 0) {
        // A widest item of 120.4 gives 150 + 30 = 180; one of 200.6 gives 201 + 30 = 231.
        width = std::max(std::round(input.widestItem), minimumContentWidth) + extraWidth;
        height = std::max(input.totalRowHeight, minimumListHeight);
    } else {
        width = input.currentListSize.width();
        height = input.currentListSize.height();
    }
    const double header = std::max(0.0, input.headerHeight);
    Result result;
    if (header > 0)
        result.headerFrame = QRectF(0, menuMargin, width, header);

    // The window keeps its left and top edges and grows or shrinks at its bottom.
    const double top = input.currentWindowFrame.top();
    double windowHeight = height + header + 2 * menuMargin;
    if (top + windowHeight > input.bottomLimit) {
        // With top 700, limit 900, a list of 300 and no header, the window shrinks from 310 to 200
        // and the list to 190. The maximum keeps the list's height from going negative when the
        // top is already too close to the limit; the window then passes the limit.
        windowHeight = std::max(header + 2 * menuMargin, input.bottomLimit - top);
        height = windowHeight - header - 2 * menuMargin;
        result.shortened = true;
    }
    result.scrollFrame = QRectF(0, menuMargin + header, width, height);
    result.windowFrame = QRectF(input.currentWindowFrame.left(), top, width, windowHeight);
    return result;
}

double bottomLimit(const QRectF& primaryScreenGeometry, const QRectF& availableGeometry)
{
    const double primaryLimit = primaryScreenGeometry.bottom() - bottomScreenGap;
    if (availableGeometry.isEmpty())
        return primaryLimit;
    return std::min(primaryLimit, availableGeometry.bottom());
}

QString foldedTitle(const QString& title)
{
    // A null title has to stay null, because `filter` knows separators by it; an empty title is
    // not null.
    return title.isNull() ? QString() : title.toCaseFolded();
}

QList<int> filter(const std::vector<QString>& foldedTitles, const QString& searchText)
{
    QList<int> shown;
    shown.reserve(qsizetype(foldedTitles.size()));
    // A short search shows every row, separators included.
    if (searchText.size() < minimumSearchLength) {
        for (int i = 0; i < int(foldedTitles.size()); ++i)
            shown << i;
        return shown;
    }
    const QString folded = searchText.toCaseFolded();
    for (int i = 0; i < int(foldedTitles.size()); ++i) {
        const QString& title = foldedTitles[size_t(i)];
        if (!title.isNull() && title.contains(folded))
            shown << i;
    }
    return shown;
}

int rowAbove(const std::vector<bool>& selectable, int current)
{
    // `current` may equal the number of rows, in which case the search starts at the last row.
    if (current <= 0 || current > int(selectable.size()))
        return -1;
    for (int row = current - 1; row >= 0; --row) {
        if (selectable[size_t(row)])
            return row;
    }
    return -1;
}

int rowBelow(const std::vector<bool>& selectable, int current)
{
    // −1 starts at row 0. From the last row the loop does not run, so the move does not wrap
    // round.
    for (int row = std::max(0, current < 0 ? 0 : current + 1); row < int(selectable.size()); ++row) {
        if (selectable[size_t(row)])
            return row;
    }
    return -1;
}

Arrows arrowsFor(double documentHeight, double visibleHeight, double offset)
{
    if (documentHeight <= visibleHeight)
        return {};
    // A document 300 high in a view of 100 scrolls up to 200: offset 0 shows only the down arrow,
    // 200 only the up arrow, and anything between shows both.
    return { offset > 0, offset < documentHeight - visibleHeight };
}

QRectF upArrowRect(const QSizeF& scrollViewSize)
{
    return { 0, 0, scrollViewSize.width(), arrowHeight };
}

QRectF downArrowRect(const QSizeF& scrollViewSize)
{
    return { 0, scrollViewSize.height() - arrowHeight, scrollViewSize.width(), arrowHeight };
}

int cornerMask(bool allCornersRounded, bool isSubmenu, int submenuSide)
{
    if (allCornersRounded)
        return 15;
    if (isSubmenu && submenuSide == 1)
        return 14;
    if (isSubmenu && submenuSide == 0)
        return 11;
    // Also reached by a submenu whose side is neither 0 nor 1.
    return 10;
}

std::vector<QPointF> arrowTriangle(const QSizeF& stripSize, int direction)
{
    const double left = stripSize.width() / 2 - 5;
    if (direction == 0)
        return { { left, 9 }, { left + 10, 9 }, { left + 5, 1 } };
    // The down arrow is measured from the strip's bottom: in a strip 12 high its base is at 3 and
    // its tip at 11.
    const double base = stripSize.height() - 9;
    return { { left, base }, { left + 10, base }, { left + 5, stripSize.height() - 1 } };
}

} // namespace PLMenuLayout
