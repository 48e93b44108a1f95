/*
 * Checks the box that shows a task with its text, progress marks and selection. One test reads the
 * composed text and its ranges directly. The other draws the same task again and again while its
 * progress changes, and compares pixels at a few fixed points. Expected colours are mostly taken
 * from another drawing of the box, not written down, so they follow the default style.
 */
#include "GanttTestSupport.h"
#include "styles/PLBoxStyle.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "views/gantt/PLBarRenderer.h"
#include "views/gantt/PLTaskBoxRenderer.h"

#include <QImage>
#include <QPainter>

namespace {

class TaskBoxRendererTest : public GanttFixture
{
protected:
    // The parent style is kept in the fixture's list, so it lives on while a test works with the
    // box style taken from it.
    std::shared_ptr<PLBoxStyle> boxStyle()
    {
        auto style = PLStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, interfaceFontFamily(), &project);
        styles.push_back(style);
        return style->boxStyle();
    }

    // Each call starts on a fresh white image, so marks from an earlier state cannot show through
    // in a later one.
    QImage draw(const PLTask& t, const PLBoxStyle& style, const PLDrawContext& context, bool selected)
    {
        QImage image(260, 110, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawTaskBox(painter, t, frame, style, context, selected);
        return image;
    }

    // Leaves a margin of 10 around the box within the 260 by 110 image.
    const QRectF frame { 10, 10, 240, 88 };
};

TEST_F(TaskBoxRendererTest, TheBoxTextHasFourLinesAndTheirRanges)
{
    auto style = boxStyle();
    auto t = task(ganttMonday + 480, ganttMonday + 1020);
    t->setName(QStringLiteral("Design"));
    const PLBoxText box = boxTextForTask(*t, *style);
    const QStringList lines = box.text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("(%1) Design").arg(t->ID()));
    EXPECT_EQ(box.titleRange.location, 0u);
    // The range takes in the line break after the title, hence the + 1: with an ID of 1, "(1)
    // Design" has 10 characters and the range 11.
    EXPECT_EQ(box.titleRange.length, uint64_t(lines[0].size() + 1));
    EXPECT_EQ(box.propertiesRange.location + box.propertiesRange.length, uint64_t(box.text.size()));
}

TEST_F(TaskBoxRendererTest, ProgressMarksSelectionAndSeparators)
{
    auto style = boxStyle();
    ASSERT_TRUE(style->strokeColor());
    auto t = task(ganttMonday + 480, ganttMonday + 1020);
    const QRectF text = boxTextArea(*style, frame);
    // A point on the text area's falling diagonal, between the text lines, and one on the rising diagonal.
    const QPoint falling = QPointF(text.left() + text.width() * 0.5, text.top() + text.height() * 0.5).toPoint();
    // The centre lies on both diagonals, but this point lies on the rising one only, so it can
    // tell a finished task from one merely begun.
    const QPoint rising = QPointF(text.left() + text.width() * 0.25, text.top() + text.height() * 0.75).toPoint();
    const QColor stroke = style->strokeColor()->color();

    const QImage notBegun = draw(*t, *style, PLDrawContext::screen(), false);
    t->setActualDuration(200);
    t->setPercentComplete(40);
    const QImage begun = draw(*t, *style, PLDrawContext::screen(), false);
    t->setPercentComplete(100);
    const QImage finished = draw(*t, *style, PLDrawContext::screen(), false);
    saveTestImage(finished, QStringLiteral("box-finished"));
    EXPECT_TRUE(pixelIsNot(notBegun, falling, stroke, 30, QStringLiteral("box-not-begun")));
    EXPECT_TRUE(pixelIsNot(begun, falling, notBegun.pixelColor(falling), 30, QStringLiteral("box-begun")));
    // A begun task gets the falling diagonal alone; the rising one is added at 100 percent, as the
    // next check shows.
    EXPECT_TRUE(pixelIs(begun, rising, notBegun.pixelColor(rising), 3, QStringLiteral("box-begun")));
    EXPECT_TRUE(pixelIsNot(finished, rising, notBegun.pixelColor(rising), 30, QStringLiteral("box-finished")));

    // Selected on screen the fill is tinted and its texts (black, or the attention colour of a critical box)
    // stay about as readable; in print the selection changes nothing.
    t->setActualDuration(0);
    const QPoint inside = QPointF(text.right() - 3, text.top() + 3).toPoint();
    const QImage plain = draw(*t, *style, PLDrawContext::screen(), false);
    const QImage selected = draw(*t, *style, PLDrawContext::screen(), true);
    // Without a fill there is nothing for the selection to tint, so these checks apply only to a
    // style that draws one.
    if (style->fillColor() && style->drawFill()) {
        EXPECT_TRUE(pixelIsNot(selected, inside, plain.pixelColor(inside), 8, QStringLiteral("box-selected")));
        for (const QColor& ink : { QColor(Qt::black), drawingAttentionColor(PLDrawContext::screen())->color() })
            EXPECT_TRUE(textStaysReadable(ink, plain.pixelColor(inside), selected.pixelColor(inside)));
        const QImage printed = draw(*t, *style, PLDrawContext::paper(), true);
        const QImage printedPlain = draw(*t, *style, PLDrawContext::paper(), false);
        EXPECT_EQ(printed.pixelColor(inside), printedPlain.pixelColor(inside));
    }
    // The text range of the name lies on the first line, inside the text area.
    t->setName(QStringLiteral("Design"));
    const PLBoxText box = boxTextForTask(*t, *style);
    // The name is searched for because the ID before it has no fixed length; 6 is the length of
    // "Design".
    const auto rects = boxStringRectsForCharacterRange(
        *t, { uint64_t(box.text.indexOf(QStringLiteral("Design"))), 6 }, frame, *style, 1);
    ASSERT_EQ(rects.size(), 1u);
    // Rounded down because the rectangle may begin on the whole pixel left of the text area.
    EXPECT_GE(rects[0].left(), std::floor(text.left()));
    // The area holds four lines, so the first one begins within its top quarter.
    EXPECT_LT(rects[0].top(), text.top() + text.height() / 4);
    EXPECT_GT(rects[0].width(), 10);
    // An empty range gives no rectangle at all, not one of zero width.
    EXPECT_TRUE(boxStringRectsForCharacterRange(*t, { 0, 0 }, frame, *style, 1).empty());
}

} // namespace
