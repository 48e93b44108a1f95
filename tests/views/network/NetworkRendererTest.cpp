#include "NetworkTestSupport.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLColor.h"
#include "support/PixelChecks.h"
#include "views/network/PLNetworkRenderer.h"

#include <QImage>
#include <QPainter>

namespace {

/// A to B and C (A critical), then a collapsed summary S with one child.
class NetworkRendererTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        build({ {}, {}, {}, { -1, true }, { 3 } }, { { 0, 1 }, { 0, 2 } });
        tasks[0]->setCritical(true);
        config->setIndicateCriticalTasks(true);
        config->setShowsProjectSummary(false);
        config->setScaleFactor(1.0);
    }

    QImage paint(const PLDrawContext& context = PLDrawContext::screen())
    {
        layout.rebuild(&project, config.get());
        QImage image(layout.frameSize().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.paint(painter, QRectF(QPointF(0, 0), layout.frameSize()), {}, context);
        return image;
    }

    QRectF shown(int index) const
    {
        return layout.displayRect(layout.boxWithTask(tasks[size_t(index)].get())->frame());
    }

    /// Some pixel of the area has the colour: aliased lines on half points fall on either neighbour.
    static ::testing::AssertionResult areaHasColor(const QImage& image, const QRect& area, const QColor& color)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (colorsMatch(image.pixelColor(x, y), color, 40))
                    return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no pixel of " << color.name().toStdString() << " in area";
    }

    PLNetworkRenderer renderer { layout };
};

TEST_F(NetworkRendererTest, BoxesOnTheirFramesOnAWhiteBackground)
{
    // Critical boxes take the attention colour (below); here every box has its own.
    config->setIndicateCriticalTasks(false);
    const QImage image = paint();
    EXPECT_EQ(renderer.lastPaintedBoxes(), 4u);
    const QRectF a = shown(0);
    const PLBox* box = layout.boxWithTask(tasks[0].get());
    ASSERT_TRUE(box->style());
    EXPECT_TRUE(areaHoldsDrawing(image, a.toRect(), Qt::white, 8, QStringLiteral("network-box")));
    // Above the first row and between two boxes of a row there is only background.
    EXPECT_TRUE(
        pixelIs(image, QPointF(a.center().x(), a.top() / 2).toPoint(), Qt::white, 8, QStringLiteral("network-box")));
    const QRectF b = shown(1);
    EXPECT_TRUE(pixelIs(image, QPointF((a.right() + b.left()) / 2, a.top() + 4).toPoint(), Qt::white, 8,
        QStringLiteral("network-box")));
    // The box's fill near its lower right corner, where no text stands.
    const PLColorPtr fill = box->style()->fillColor();
    if (fill && fill->color().alpha() == 255) {
        EXPECT_TRUE(pixelIs(
            image, QPointF(a.right() - 4, a.bottom() - 4).toPoint(), fill->color(), 12, QStringLiteral("network-box")));
    }
}

TEST_F(NetworkRendererTest, CriticalLinkBendsHalfASpacingRightInTheAttentionColour)
{
    const QImage image = paint();
    EXPECT_EQ(renderer.lastPaintedLinks(), 2u);
    const QColor attention = config->attentionColor()->color();
    const QRectF a = shown(0);
    const QRectF c = shown(2);
    const double bendX = a.right() + layout.cellSpacing().width() / 2 - 1;
    const double middleY = (a.center().y() + c.center().y()) / 2;
    EXPECT_TRUE(areaHasColor(image, QRect(int(bendX) - 1, int(middleY), 3, 1), attention));
    // The arrowhead, filled left of the successor's left edge.
    const QPoint arrow(int(c.left()) - 3, int(c.top() + layout.boxSize().height() / 2));
    EXPECT_TRUE(pixelIs(image, arrow, attention, 60, QStringLiteral("network-arrow")));

    // Not indicated: black.
    config->setIndicateCriticalTasks(false);
    const QImage plain = paint();
    EXPECT_TRUE(areaHasColor(plain, QRect(int(bendX) - 1, int(middleY), 3, 1), Qt::black));
    EXPECT_TRUE(pixelIs(plain, arrow, Qt::black, 60, QStringLiteral("network-arrow-plain")));
}

// One renderer for the diagram and its printed pages: boxes, the critical link with its arrowhead and the
// closures painted for the screen and for paper stand in the same places; paper only draws finer lines.
TEST_F(NetworkRendererTest, ScreenAndPaperPaintTheSameRectangle)
{
    const QImage screen = paint();
    const QImage paper = paint(PLDrawContext::paper(layout.scaleFactor()));
    std::vector<QRect> areas;
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (const PLBox* box = layout.boxWithTask(tasks[i].get()))
            areas.push_back(layout.displayRect(box->frame()).toAlignedRect());
    }
    // The link from A: its horizontal run in the gap right of A.
    const QRectF a = shown(0);
    areas.push_back(QRect(int(a.right()) + 2, int(a.center().y()) - 2, 6, 5));
    EXPECT_TRUE(sameInkInAreas(screen, Qt::white, paper, Qt::white, areas, QStringLiteral("network-paired")));
    // A quarter-point line covers a pixel only in part: a clear tint of the attention colour.
    const QColor attention = config->attentionColor()->color();
    bool tinted = false;
    for (int x = int(a.right()) + 2; x < int(a.right()) + 8; ++x) {
        for (int y = int(a.center().y()) - 2; y <= int(a.center().y()) + 2; ++y) {
            const QColor pixel = paper.pixelColor(x, y);
            tinted = tinted || (pixel.hsvSaturation() > 40 && std::abs(pixel.hsvHue() - attention.hsvHue()) <= 10);
        }
    }
    EXPECT_TRUE(tinted) << "the critical link keeps the attention colour on paper";
}

TEST_F(NetworkRendererTest, ClosureShowsAPlusWhenCollapsedAndAMinusWhenExpanded)
{
    const QImage collapsed = paint();
    const QRectF closure = layout.closureRect(*layout.boxWithTask(tasks[3].get()));
    const QPointF o = closure.topLeft();
    // The vertical stroke of the plus sign, above the horizontal one.
    const QRect vertical(int(o.x()) + 4, int(o.y()) + 3, 3, 1);
    EXPECT_TRUE(areaHasColor(collapsed, vertical, Qt::black));
    EXPECT_TRUE(areaHasColor(collapsed, QRect(int(o.x()) + 3, int(o.y()) + 5, 1, 1), Qt::black));

    tasks[3]->setIsExpanded(true);
    const QImage expanded = paint();
    EXPECT_FALSE(areaHasColor(expanded, vertical, Qt::black));
    EXPECT_TRUE(areaHasColor(expanded, QRect(int(o.x()) + 3, int(o.y()) + 5, 1, 1), Qt::black));
    EXPECT_EQ(renderer.lastPaintedBoxes(), 5u);
}

TEST_F(NetworkRendererTest, TheProjectSummaryIsDrawnOnlyWhenShown)
{
    paint();
    EXPECT_EQ(renderer.lastPaintedBoxes(), 4u);
    config->setShowsProjectSummary(true);
    const QImage image = paint();
    EXPECT_EQ(renderer.lastPaintedBoxes(), 5u);
    const QRectF projectBox = layout.displayRect(layout.boxWithTask(project.projectTask().get())->frame());
    EXPECT_EQ(projectBox.left(), layout.cellSpacing().width());
    EXPECT_TRUE(areaHoldsDrawing(image, projectBox.toRect(), Qt::white, 8, QStringLiteral("network-summary")));
}

TEST_F(NetworkRendererTest, APartialRectangleDrawsOnlyWhatItMeets)
{
    layout.rebuild(&project, config.get());
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Only the box of S, in the third row, and nothing of the links of the first two rows.
    const QRectF s = shown(3);
    renderer.paint(painter, s, {}, PLDrawContext::screen());
    EXPECT_EQ(renderer.lastPaintedBoxes(), 1u);
    EXPECT_EQ(renderer.lastPaintedLinks(), 0u);
}

TEST_F(NetworkRendererTest, CriticalBoxesTakeTheAttentionColourAndTheRubberBandShows)
{
    tasks[1]->setCritical(false);
    layout.rebuild(&project, config.get());
    PLBoxStyle* style = layout.boxWithTask(tasks[0].get())->style();
    ASSERT_EQ(style, layout.boxWithTask(tasks[1].get())->style());
    style->setUseAttentionColor(true);
    const PLColorPtr attentionFill = style->fillColor();
    style->setUseAttentionColor(false);
    const PLColorPtr fill = style->fillColor();
    ASSERT_TRUE(attentionFill && fill);

    QImage image(layout.frameSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    PLNetworkRenderState state;
    // A band over the empty area right of C, below B.
    const QRectF c = shown(2);
    state.rubberBand = QRectF(c.right() + 4, c.top() + 4, 12, 12);
    renderer.paint(painter, QRectF(QPointF(0, 0), layout.frameSize()), state, PLDrawContext::screen());
    painter.end();
    const auto corner
        = [this](int index) { return QPointF(shown(index).right() - 4, shown(index).bottom() - 4).toPoint(); };
    EXPECT_TRUE(pixelIs(image, corner(0), attentionFill->color(), 12, QStringLiteral("network-critical")));
    EXPECT_TRUE(pixelIs(image, corner(1), fill->color(), 12, QStringLiteral("network-critical")));
    // The style is left as it was.
    EXPECT_EQ(style->fillColor(), fill);
    EXPECT_TRUE(pixelIs(image, state.rubberBand.topLeft().toPoint() + QPoint(0, 5), QColor(0x1d, 0x9b, 0xf6), 40,
        QStringLiteral("network-band")));
}

} // namespace
