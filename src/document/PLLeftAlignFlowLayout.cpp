#include "document/PLLeftAlignFlowLayout.h"

#include <algorithm>
#include <cmath>

int PLLeftAlignFlowLayout::itemsPerRow(double width) const
{
    const double room = width - sectionInset.left() - sectionInset.right();
    const double step = itemSize.width() + minimumInteritemSpacing;
    if (step <= 0)
        return 1;
    // The last card of a row needs no gap after it.
    return std::max(1, int(std::floor((room + minimumInteritemSpacing) / step)));
}

PLLeftAlignFlowLayout::Result PLLeftAlignFlowLayout::layout(const QList<int>& itemCounts, double width) const
{
    Result result;
    const int perRow = itemsPerRow(width);
    double y = 0;
    for (const int count : itemCounts) {
        result.headers.append(QRectF(0, y, width, headerSize.height()));
        y += headerSize.height() + sectionInset.top();
        QList<QRectF> frames;
        frames.reserve(std::max(0, count));
        // A row's first card sits at the left inset, every further one at the previous right edge plus the
        // gap: the same places a card-by-card look at the previous card gives, in one pass.
        double x = sectionInset.left();
        for (int item = 0; item < count; ++item) {
            const int column = item % perRow;
            if (column == 0) {
                x = sectionInset.left();
                if (item > 0)
                    y += itemSize.height() + minimumLineSpacing;
            }
            frames.append(QRectF(QPointF(x, y), itemSize));
            x += itemSize.width() + minimumInteritemSpacing;
        }
        if (count > 0)
            y += itemSize.height();
        y += sectionInset.bottom();
        result.frames.append(frames);
    }
    result.contentSize = QSizeF(width, y);
    return result;
}

std::pair<int, int> PLLeftAlignFlowLayout::itemAt(const Result& result, const QPointF& point)
{
    for (int section = 0; section < result.frames.size(); ++section) {
        const QList<QRectF>& frames = result.frames.at(section);
        if (frames.isEmpty() || point.y() < frames.constFirst().top() || point.y() >= frames.constLast().bottom())
            continue;
        // Rows go down in order: the first frame whose bottom is below the point starts the right row.
        const auto row = std::lower_bound(
            frames.begin(), frames.end(), point.y(), [](const QRectF& frame, double y) { return frame.bottom() <= y; });
        for (auto it = row; it != frames.end() && it->top() <= point.y(); ++it) {
            if (it->contains(point))
                return { section, int(it - frames.begin()) };
        }
    }
    return { -1, -1 };
}

int PLLeftAlignFlowLayout::itemAfterMove(const QList<QRectF>& frames, int current, Move move)
{
    const int count = int(frames.size());
    if (count == 0)
        return -1;
    if (current < 0 || current >= count)
        return 0;
    switch (move) {
    case Move::Left:
        return std::max(0, current - 1);
    case Move::Right:
        return std::min(count - 1, current + 1);
    case Move::First:
        return 0;
    case Move::Last:
        return count - 1;
    case Move::Up:
    case Move::Down:
        break;
    }
    // The nearest row above or below (rows are the items' tops), then the nearest middle in it.
    const QRectF& here = frames.at(current);
    const bool up = move == Move::Up;
    double rowTop = 0;
    bool found = false;
    for (const QRectF& frame : frames) {
        const bool beyond = up ? frame.top() < here.top() : frame.top() > here.top();
        if (beyond && (!found || (up ? frame.top() > rowTop : frame.top() < rowTop))) {
            rowTop = frame.top();
            found = true;
        }
    }
    if (!found)
        return current;
    int best = current;
    double bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        if (frames.at(i).top() != rowTop)
            continue;
        const double distance = std::abs(frames.at(i).center().x() - here.center().x());
        if (best == current || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
