#include "grid/cells/PLTextfinderFieldCell.h"
#include "styles/PLCellStyle.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

TEST(TextfinderFieldCell, RectsOfARangeLieOverItsOwnTextInTheFrame)
{
    PLTextfinderFieldCell cell(QStringLiteral("Hello world"));
    const QRectF frame(10, 20, 300, 20);
    ASSERT_TRUE(cell.displayAttributes().has_value());
    const QList<QRectF> word = cell.rectsForGlyphRange(6, 5, frame);
    ASSERT_EQ(word.size(), 1);
    EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1).contains(word[0]));
    const QFontMetricsF metrics(cell.displayAttributes()->font);
    // The word stands after "Hello " and is about as wide as the font draws it.
    EXPECT_NEAR(word[0].left(), frame.x() + 2 + metrics.horizontalAdvance(QStringLiteral("Hello ")), 2.0);
    EXPECT_NEAR(word[0].width(), metrics.horizontalAdvance(QStringLiteral("world")), 2.0);
    EXPECT_EQ(word[0], word[0].toAlignedRect()) << "integral rectangles";

    // The grid's text cell with the same style and text lays the text out alike.
    PLCellStyle style;
    PLTextGridCell gridCell;
    gridCell.setCellStyle(&style);
    gridCell.setStringValue(QStringLiteral("Hello world"));
    EXPECT_EQ(gridCell.rectsForGlyphRange(6, 5, frame), word);

    // Nothing to show, an empty range or one past the text: no rectangles.
    PLTextfinderFieldCell empty;
    EXPECT_TRUE(empty.rectsForGlyphRange(0, 3, frame).isEmpty());
    EXPECT_TRUE(cell.rectsForGlyphRange(2, 0, frame).isEmpty());
    EXPECT_TRUE(cell.rectsForGlyphRange(40, 3, frame).isEmpty());
}
