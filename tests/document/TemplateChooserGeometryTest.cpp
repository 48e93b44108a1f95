#include "document/PLLeftAlignFlowLayout.h"
#include "document/PLTemplateCardRenderer.h"
#include "document/PLTwoLineCaptionLayout.h"
#include "support/PixelChecks.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

/// Every character 10 points wide, the ellipsis too: widths are easy to reckon.
double tenPointsPerCharacter(const QString& text)
{
    return 10.0 * double(text.size());
}

PLTwoLineCaptionLayout layOutCaption(double width, const QString& caption)
{
    PLTwoLineCaptionLayout layout(QRectF(0, 0, width, 34), 16, tenPointsPerCharacter);
    layout.setObjectValue(caption);
    return layout;
}

TEST(LeftAlignFlowLayout, RowsStartAtTheLeftInsetAndKeepTheirGap)
{
    const PLLeftAlignFlowLayout layout;
    struct Case
    {
        double width;
        int count;
        QList<QPointF> origins;
    };
    // Room for five cards in a row: 10 + 5 × 190 + 4 × 3 + 10.
    const double five = 982;
    const Case cases[] = {
        { five, 3, { { 10, 5 }, { 203, 5 }, { 396, 5 } } },
        { five, 1, { { 10, 5 } } },
        // One point short of a fifth card: it starts the next row at the left inset.
        { five - 1, 5, { { 10, 5 }, { 203, 5 }, { 396, 5 }, { 589, 5 }, { 10, 202 } } },
        // Narrower than one card: one card a row.
        { 100, 2, { { 10, 5 }, { 10, 202 } } },
    };
    for (const Case& c : cases) {
        const PLLeftAlignFlowLayout::Result result = layout.layout({ c.count }, c.width);
        ASSERT_EQ(result.frames.size(), 1);
        ASSERT_EQ(result.frames.at(0).size(), c.origins.size()) << c.width;
        for (qsizetype i = 0; i < c.origins.size(); ++i) {
            EXPECT_EQ(result.frames.at(0).at(i).topLeft(), c.origins.at(i)) << c.width << " item " << i;
            EXPECT_EQ(result.frames.at(0).at(i).size(), QSizeF(190, 187));
        }
    }
    EXPECT_EQ(layout.itemsPerRow(982), 5);
    EXPECT_EQ(layout.itemsPerRow(981), 4);
}

TEST(LeftAlignFlowLayout, SectionsStackAndHitTestsFindTheCard)
{
    const PLLeftAlignFlowLayout layout;
    const PLLeftAlignFlowLayout::Result result = layout.layout({ 6, 0, 2 }, 600);
    // Three a row: two rows, then an empty section (its insets only), then one row.
    ASSERT_EQ(result.frames.size(), 3);
    EXPECT_EQ(result.frames.at(0).at(3).topLeft(), QPointF(10, 202));
    const double firstEnd = 202 + 187 + 5;
    EXPECT_EQ(result.frames.at(2).at(0).topLeft(), QPointF(10, firstEnd + 10 + 5));
    EXPECT_EQ(result.contentSize, QSizeF(600, firstEnd + 10 + 5 + 187 + 5));
    const std::pair<int, int> nowhere { -1, -1 };
    EXPECT_EQ(PLLeftAlignFlowLayout::itemAt(result, QPointF(205, 210)), std::make_pair(0, 4));
    EXPECT_EQ(PLLeftAlignFlowLayout::itemAt(result, QPointF(201, 210)), nowhere) << "the gap between cards";
    EXPECT_EQ(PLLeftAlignFlowLayout::itemAt(result, QPointF(15, firstEnd + 20)), std::make_pair(2, 0));
}

// The keys move the choice over the cards as they lie: seven cards in rows of three.
TEST(LeftAlignFlowLayout, KeysMoveTheChoiceOverTheRows)
{
    PLLeftAlignFlowLayout layout;
    const QList<QRectF> frames = layout.layout({ 7 }, 10 + 3 * 190 + 2 * 3 + 10 + 50).frames.at(0);
    ASSERT_EQ(frames.size(), 7);
    using Move = PLLeftAlignFlowLayout::Move;
    struct Case
    {
        int from;
        Move move;
        int to;
    };
    const Case cases[] = {
        { -1, Move::Right, 0 },
        { -1, Move::Down, 0 },
        { -1, Move::Last, 0 }, // from no card to the first
        { 0, Move::Left, 0 },
        { 0, Move::Right, 1 },
        { 2, Move::Right, 3 },
        { 6, Move::Right, 6 },
        { 3, Move::Left, 2 },
        { 1, Move::Down, 4 },
        { 4, Move::Up, 1 },
        { 1, Move::Up, 1 },
        { 5, Move::Down, 6 }, // the last row has one card: the nearest
        { 6, Move::Down, 6 },
        { 6, Move::Up, 3 },
        { 4, Move::First, 0 },
        { 1, Move::Last, 6 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLLeftAlignFlowLayout::itemAfterMove(frames, c.from, c.move), c.to) << c.from << " " << int(c.move);
    EXPECT_EQ(PLLeftAlignFlowLayout::itemAfterMove({}, -1, Move::Right), -1);
}

TEST(TwoLineCaptionLayout, OneLineIsCentredWithOneRoundedSelection)
{
    const PLTwoLineCaptionLayout layout = layOutCaption(170, QStringLiteral("Budget"));
    EXPECT_EQ(layout.firstLine, QStringLiteral("Budget"));
    EXPECT_TRUE(layout.secondLine.isNull());
    EXPECT_EQ(layout.firstLineRect, QRectF(55, 0, 60, 17));
    EXPECT_TRUE(layout.secondLineRect.isNull());
    EXPECT_EQ(layout.selectionPath.boundingRect(), QRectF(55, 1, 60, 17));
    // The exact width still fits on one line.
    EXPECT_TRUE(layOutCaption(60, QStringLiteral("Budget")).secondLine.isNull());
}

TEST(TwoLineCaptionLayout, BreaksAfterTheLastNonAlphanumericThatFits)
{
    struct Case
    {
        double width;
        const char* caption;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        // "Marketing Pl" fits (120 < 130): the break follows the blank after Marketing, which is trimmed.
        { 130, "Marketing Plan 2025", "Marketing", "Plan 2025" },
        // One long word breaks at the longest prefix strictly narrower than the width (70 is not < 70).
        { 70, "Projectplan", "Projec", "tplan" },
        // A hyphen counts as a break character and stays on the first line.
        { 100, "Long-term goals", "Long-", "term goals" },
        // Nothing fits: everything goes to the second line, shortened there.
        { 5, "Abc", "", "Abc" },
    };
    for (const Case& c : cases) {
        const PLTwoLineCaptionLayout layout = layOutCaption(c.width, QString::fromUtf8(c.caption));
        EXPECT_EQ(layout.firstLine, QString::fromUtf8(c.first)) << c.caption;
        EXPECT_EQ(layout.secondLine, QString::fromUtf8(c.second)) << c.caption;
        // Both lines centred; the second drawn a point closer to the first.
        EXPECT_DOUBLE_EQ(layout.firstLineRect.center().x(), c.width / 2) << c.caption;
        EXPECT_DOUBLE_EQ(layout.secondLineRect.y(), 16 - 1) << c.caption;
    }
    EXPECT_EQ(
        PLTwoLineCaptionLayout::maximumLengthOfFirstLine(QStringLiteral("Projectplan"), 70, tenPointsPerCharacter), 6);
    EXPECT_EQ(PLTwoLineCaptionLayout::maximumLengthOfFirstLine(QStringLiteral("W"), 5, tenPointsPerCharacter), 0);
}

TEST(TwoLineCaptionLayout, AnOverlongSecondLineIsShortenedInTheMiddle)
{
    // First line "Plan " (the blank ends it), the second 14 characters in a width of 9.
    const PLTwoLineCaptionLayout layout = layOutCaption(90, QStringLiteral("Plan abcdefghijklmn"));
    EXPECT_EQ(layout.firstLine, QStringLiteral("Plan"));
    // L = 14, k = 6: p and s step out from the middle until 9 characters remain with the ellipsis.
    EXPECT_EQ(layout.secondLine, QStringLiteral("abc") + QChar(0x2026) + QStringLiteral("jklmn"));
    EXPECT_LE(layout.secondLineRect.width(), 90);
    // Two characters are never shortened, even when they do not fit.
    const PLTwoLineCaptionLayout shortLine = layOutCaption(15, QStringLiteral("-bc"));
    EXPECT_EQ(shortLine.firstLine, QStringLiteral("-"));
    EXPECT_EQ(shortLine.secondLine, QStringLiteral("bc"));
}

TEST(TwoLineCaptionLayout, SelectionFollowsTheTwoLines)
{
    // Widths within 12 points: one rounded rectangle over both lines.
    const PLTwoLineCaptionLayout even = layOutCaption(100, QStringLiteral("Weekly plans"));
    ASSERT_FALSE(even.secondLine.isEmpty());
    const QRectF evenBox = even.selectionPath.boundingRect();
    EXPECT_DOUBLE_EQ(evenBox.top(), 1);
    EXPECT_DOUBLE_EQ(evenBox.bottom(), 33);
    EXPECT_DOUBLE_EQ(evenBox.width(), std::max(even.firstLineRect.width(), even.secondLineRect.width()));

    // A wide first line over a short second one: the outline steps in under the first.
    const PLTwoLineCaptionLayout wideFirst = layOutCaption(100, QStringLiteral("Marketing 25"));
    EXPECT_EQ(wideFirst.firstLine, QStringLiteral("Marketing"));
    EXPECT_EQ(wideFirst.secondLine, QStringLiteral("25"));
    const QRectF r1 = wideFirst.firstLineRect.translated(0, 1);
    QRectF r2 = wideFirst.secondLineRect.translated(0, 2);
    EXPECT_EQ(wideFirst.selectionPath.boundingRect().left(), r1.left());
    EXPECT_EQ(wideFirst.selectionPath.boundingRect().right(), r1.right());
    EXPECT_DOUBLE_EQ(wideFirst.selectionPath.boundingRect().bottom(), r2.bottom());
    EXPECT_TRUE(wideFirst.selectionPath.contains(r2.center()));
    EXPECT_TRUE(wideFirst.selectionPath.contains(r1.center()));
    EXPECT_FALSE(wideFirst.selectionPath.contains(QPointF(r1.left() + 2, r2.center().y())))
        << "beside the short second line";

    // A short first line over a wide second one: the outline steps out under the first.
    const PLTwoLineCaptionLayout wideSecond = layOutCaption(100, QStringLiteral("Q3 Marketing"));
    EXPECT_EQ(wideSecond.firstLine, QStringLiteral("Q3"));
    const QRectF s1 = wideSecond.firstLineRect.translated(0, 1);
    const QRectF s2 = wideSecond.secondLineRect.translated(0, 2);
    EXPECT_EQ(wideSecond.selectionPath.boundingRect().left(), s2.left());
    EXPECT_EQ(wideSecond.selectionPath.boundingRect().right(), s2.right());
    EXPECT_DOUBLE_EQ(wideSecond.selectionPath.boundingRect().top(), s1.top());
    EXPECT_TRUE(wideSecond.selectionPath.contains(s1.center()));
    EXPECT_FALSE(wideSecond.selectionPath.contains(QPointF(s2.left() + 2, s1.center().y())))
        << "beside the short first line";
}

TEST(TwoLineCaptionLayout, AValueThatIsNoStringShowsNothing)
{
    PLTwoLineCaptionLayout layout(QRectF(0, 0, 170, 34), 16, tenPointsPerCharacter);
    layout.setObjectValue(QStringLiteral("Plan"));
    layout.setObjectValue(QVariant(42));
    EXPECT_TRUE(layout.firstLine.isEmpty());
    EXPECT_TRUE(layout.firstLineRect.isNull());
    EXPECT_TRUE(layout.selectionPath.isEmpty());
}

TEST(TemplateCardRenderer, PaintsTheCardItsShadowAndTheSelectionOutline)
{
    const QRectF frame(20, 20, 100, 80);
    QImage picture(50, 40, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0, 128, 0));
    const QColor background(200, 200, 255);
    const QColor highlight(0, 90, 220);
    const auto paint = [&](bool selected) {
        QImage image(160, 140, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        QPainter painter(&image);
        PLTemplateCardRenderer::paint(painter, frame, picture, selected, highlight);
        return image;
    };
    const QImage plain = paint(false);
    EXPECT_TRUE(pixelIs(plain, QPoint(70, 60), QColor(0, 128, 0), 2, QStringLiteral("card-plain")));
    // The white card 2.5 points around the picture.
    EXPECT_TRUE(pixelIs(plain, QPoint(60, 18), Qt::white, 2, QStringLiteral("card-plain")));
    // The shadow darkens below and right of the card, not above and left of it.
    EXPECT_TRUE(pixelIsNot(plain, QPoint(70, 104), background, 6, QStringLiteral("card-plain")));
    EXPECT_TRUE(pixelIsNot(plain, QPoint(124, 60), background, 6, QStringLiteral("card-plain")));
    EXPECT_TRUE(pixelIs(plain, QPoint(70, 14), background, 6, QStringLiteral("card-plain")));
    EXPECT_TRUE(pixelIs(plain, QPoint(5, 5), background, 0, QStringLiteral("card-plain")));

    const QImage selected = paint(true);
    // The outline runs 4 points around the picture, 4 points wide; no shadow beyond it.
    EXPECT_TRUE(pixelIs(selected, QPoint(70, 104), highlight, 20, QStringLiteral("card-selected")));
    EXPECT_TRUE(pixelIs(selected, QPoint(70, 15), highlight, 20, QStringLiteral("card-selected")));
    EXPECT_TRUE(pixelIs(selected, QPoint(70, 110), background, 2, QStringLiteral("card-selected")));
    EXPECT_TRUE(pixelIs(selected, QPoint(70, 60), QColor(0, 128, 0), 2, QStringLiteral("card-selected")));
}

} // namespace
