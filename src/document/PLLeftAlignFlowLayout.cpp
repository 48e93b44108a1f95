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
