#pragma once

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

/// Where the cards of the template chooser go: rows like text, each row starting at the section's left
/// inset and the cards of a row a fixed gap apart (never spread over the row). Sections are stacked, each
/// with its header (zero high in the chooser) and its insets. Pure geometry.
class PLLeftAlignFlowLayout
{
public:
    QSizeF itemSize { 190, 187 };
    /// The chooser's delegate answers a zero header size, which wins over the layout's reference size.
    QSizeF headerSize { 0, 0 };
    double minimumInteritemSpacing = 3;
    double minimumLineSpacing = 10;
    /// left 10, top 5, right 10, bottom 5
    QMarginsF sectionInset { 10, 5, 10, 5 };

    struct Result
    {
        /// The frame of every item, per section, in item order.
        QList<QList<QRectF>> frames;
        /// The headers' frames, one per section.
        QList<QRectF> headers;
        /// The size of everything, as wide as the given width.
        QSizeF contentSize;
    };

    /// How many items fit in one row of the width (at least one).
    int itemsPerRow(double width) const;
    /// The frames of the sections' items for a collection of the width; one pass over the items.
    Result layout(const QList<int>& itemCounts, double width) const;
    /// The (section, item) under the point, or (-1, -1).
    static std::pair<int, int> itemAt(const Result& result, const QPointF& point);

    /// The keys that move the choice over the cards.
    enum class Move { Left, Right, Up, Down, First, Last };
    /// The item a key moves the choice to, in the frames of all items in their order (-1 for none): from no
    /// item every key goes to the first; Left and Right step to the item before or after; Up and Down go to the
    /// item of the row above or below whose middle is nearest, and stay on the first or last row; First and
    /// Last to the ends. -1 without items.
    static int itemAfterMove(const QList<QRectF>& frames, int current, Move move);
};
