/*
 * Checks the arithmetic behind a token field without showing a widget: how tokens flow into rows,
 * which token lies under a point, how clicks change the selection, what a key does, and where the
 * parts of a single token go. The table tests feed one row at a time to a function and compare
 * with literal results. Hit testing works on the rectangles that flowLayout returns, so the index
 * it answers is the position of the size passed in.
 */
#include "controls/PLTokenFieldLayout.h"
#include "controls/PLTokenItem.h"
#include "platform/PLKeys.h"

#include <gtest/gtest.h>

namespace {

using namespace PLTokenFieldLayout;

TEST(TokenFieldLayout, FlowIntoRows)
{
    // Tokens stand 2 apart and the first row starts at y 2. With the regular height each further
    // row is 19 lower, while neededHeight counts 20 per row: three rows stand at 2, 21 and 40 and
    // need 60.
    struct Case
    {
        const char* name;
        QList<double> widths;
        double available;
        QList<QPointF> origins;
        double needed;
    };
    // A token wraps when its right end reaches the width: 102 + 97 = 199 fits in 200, 102 + 98 =
    // 200 does not. The first token is held to this too, so one of 250 goes to y 21 and is placed
    // there although it still does not fit.
    const Case cases[] = {
        { "three in a row", { 40, 50, 60 }, 200, { { 0, 2 }, { 42, 2 }, { 94, 2 } }, 20 },
        { "the fourth wraps", { 40, 50, 60, 80 }, 200, { { 0, 2 }, { 42, 2 }, { 94, 2 }, { 0, 21 } }, 40 },
        { "over-wide first token leaves the first row empty", { 250, 30 }, 200, { { 0, 21 }, { 0, 40 } }, 60 },
        { "over-wide first token, then a row beside it", { 250, 30 }, 300, { { 0, 2 }, { 252, 2 } }, 20 },
        { "a token exactly as wide as the field wraps", { 200 }, 200, { { 0, 21 } }, 40 },
        { "right end just inside fits", { 100, 97 }, 200, { { 0, 2 }, { 102, 2 } }, 20 },
        { "right end on the edge wraps", { 100, 98 }, 200, { { 0, 2 }, { 0, 21 } }, 40 },
        { "three rows", { 150, 150, 150 }, 200, { { 0, 2 }, { 0, 21 }, { 0, 40 } }, 60 },
        { "no tokens", {}, 200, {}, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QSizeF> sizes;
        for (const double width : c.widths)
            sizes.append(QSizeF(width, 18));
        const Flow flow = flowLayout(sizes, c.available, kRegularRowHeight);
        // Stops the test here because the loop indexes both lists with the same i.
        ASSERT_EQ(flow.rects.size(), c.origins.size());
        for (qsizetype i = 0; i < flow.rects.size(); ++i) {
            EXPECT_EQ(flow.rects[i].topLeft(), c.origins[i]) << i;
            EXPECT_EQ(flow.rects[i].size(), sizes[i]);
        }
        EXPECT_EQ(flow.neededHeight, c.needed);
    }
    // Small tokens: rows of 16 step by 15.
    const Flow small = flowLayout({ QSizeF(150, 14), QSizeF(150, 14) }, 200, kSmallRowHeight);
    // The second token would end at 152 + 150 = 302, so it wraps to 2 + 15 = 17.
    EXPECT_EQ(small.rects[1].topLeft(), QPointF(0, 17));
    EXPECT_EQ(small.neededHeight, 32);
    EXPECT_EQ(itemAtPoint(small.rects, QPointF(10, 20)), 1);
    // The first token ends at x 150, so a point at 180 hits nothing, which is reported as -1.
    EXPECT_EQ(itemAtPoint(small.rects, QPointF(180, 5)), -1);
}

TEST(TokenFieldLayout, ShiftAndCommandClicks)
{
    struct Case
    {
        const char* name;
        std::set<qsizetype> before;
        qsizetype clicked;
        bool shift;
        std::set<qsizetype> after;
    };
    // A shift click fills the range between the lowest selected index and the clicked one: { 1, 7
    // } with 3 adds 2 and 3 and leaves 7 alone. An empty selection counts from 0.
    const Case cases[] = {
        { "shift without selection from 0", {}, 3, true, { 0, 1, 2, 3 } },
        { "shift on the anchor adds nothing", { 2, 5 }, 2, true, { 2, 5 } },
        { "shift below the anchor", { 4 }, 1, true, { 1, 2, 3, 4 } },
        { "shift above keeps the rest", { 1, 7 }, 3, true, { 1, 2, 3, 7 } },
        { "command adds", { 1 }, 3, false, { 1, 3 } },
        { "command removes", { 1, 3 }, 3, false, { 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<qsizetype> selection = c.before;
        if (c.shift)
            shiftClick(selection, c.clicked);
        else
            commandClick(selection, c.clicked);
        EXPECT_EQ(selection, c.after);
    }
}

TEST(TokenFieldLayout, KeyTable)
{
    struct Case
    {
        QString characters;
        KeyAction action;
    };
    // In the rows with two characters the expected action is that of the last one.
    const Case cases[] = {
        { QString(QChar(PLKeys::Return)), KeyAction::AddToken },
        { QString(QChar(PLKeys::Enter)), KeyAction::AddToken },
        { QString(QChar(PLKeys::LineFeed)), KeyAction::AddToken },
        { QString(QChar(PLKeys::DownArrow)), KeyAction::AddToken },
        { QString(QChar(PLKeys::Backspace)), KeyAction::DeleteSelection },
        { QString(QChar(PLKeys::Delete)), KeyAction::DeleteSelection },
        { QString(QChar(PLKeys::ForwardDelete)), KeyAction::DeleteSelection },
        { QString(QChar(PLKeys::UpArrow)), KeyAction::Consume },
        { QString(QChar(PLKeys::PageDown)), KeyAction::Consume },
        { QString(QChar(PLKeys::Tab)), KeyAction::Standard },
        { QStringLiteral("a"), KeyAction::Standard },
        // Several characters: navigation wins unless an add, delete or tab follows it.
        { QString(QChar(PLKeys::UpArrow)) + QChar(PLKeys::Delete), KeyAction::DeleteSelection },
        { QString(QChar(PLKeys::Return)) + QChar(PLKeys::UpArrow), KeyAction::Consume },
        { QString(QChar(PLKeys::Return)) + QChar(PLKeys::Delete), KeyAction::DeleteSelection },
        { QString(QChar(PLKeys::UpArrow)) + QChar(PLKeys::Tab), KeyAction::Standard },
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyAction(c.characters), c.action) << int(c.characters.front().unicode());
}

TEST(TokenItem, SizesAndPartRectangles)
{
    PLTokenItem item;
    // The width is the title plus 8, rounded up: 30.4 + 8 = 38.4 gives 39.
    EXPECT_EQ(item.cellSizeForTitleSize(QSizeF(30.4, 15)), QSizeF(39, 16));
    item.setHasMenu(true);
    // The menu arrow adds 10: 30 + 8 + 10 = 48.
    EXPECT_EQ(item.cellSizeForTitleSize(QSizeF(30, 15)), QSizeF(48, 16));
    // The arrow ends 8 before the right edge: 44 + 6 = 50, with the token ending at 58.
    EXPECT_EQ(item.buttonRectForBounds(QRectF(10, 2, 48, 16)), QRectF(44, 7, 6, 5));
    EXPECT_EQ(item.titleRectForBounds(QRectF(10, 2, 48, 16)), QRectF(10, 1, 38, 16));
    EXPECT_TRUE(item.imageRectForBounds(QRectF(10, 2, 48, 16)).isNull());
    item.setImage(QImage(8, 8, QImage::Format_ARGB32));
    // An image adds a square as tall as the token.
    EXPECT_EQ(item.cellSizeForTitleSize(QSizeF(30, 15)), QSizeF(64, 16));
    EXPECT_EQ(item.imageRectForBounds(QRectF(10, 2, 64, 16)), QRectF(16, 3, 12, 12));
    // The title starts 17 in, after the image, and stops 10 before the right edge for the arrow:
    // from 27 to 64.
    EXPECT_EQ(item.titleRectForBounds(QRectF(10, 2, 64, 16)), QRectF(27, 1, 37, 16));
    item.setHasMenu(false);
    EXPECT_EQ(item.buttonRectForBounds(QRectF(10, 2, 64, 16)), QRectF());
    // Bounds narrower than the image still give a title width of at least 8, not a negative one.
    EXPECT_GE(item.titleRectForBounds(QRectF(0, 0, 4, 16)).width(), 8);
}

} // namespace
