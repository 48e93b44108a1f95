/*
 * Draws laid-out task bars into small images and compares sampled pixels with the colours the bar
 * style gives. A task goes through updateRectsForTask into a PLBarLayout, which drawTaskBar and
 * drawDeadlineIndicator then paint. The fixture's draw() wraps these steps and keeps the layout,
 * so that tests can take sample points from its rectangles. The layout's scale has to match the
 * drawing context before the rectangles are worked out. The test of barSectionsPath needs no image
 * and checks the outline of split bars as plain geometry.
 */
#include "GanttTestSupport.h"
#include "model/tasks/PLTaskSection.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "views/gantt/PLBarRenderer.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// Drawn at scale 1 and 2 on screen, and at scale 1 for paper.
const PLDrawContext renderContexts[] = { PLDrawContext::screen(1), PLDrawContext::screen(2), PLDrawContext::paper(1) };

// Screen and paper are both drawn at scale 1, so the target has to be part of the name, or their
// saved images would share one.
QString contextName(const PLDrawContext& context)
{
    return QStringLiteral("%1x%2").arg(int(context.target)).arg(context.scale);
}

class BarRendererTest : public GanttFixture
{
protected:
    /// Lays out and draws the task on a white image of 400 × 120 points.
    QImage draw(const PLTask& t, PLBarStyle* style, const PLDrawContext& context, PLBarDrawOptions options = {})
    {
        // The scale must be set before the layout works out the rectangles. The row height of 24
        // grows by the same factor, so the row keeps pace with the scaled bar.
        layout.setScaleFactor(context.scale);
        const PLBarLayout& l = layout.updateRectsForTask(t, QRectF(0, 20, 400, 24 * context.scale), style);
        lastLayout = l;
        QImage image(400, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Set on top of the caller's options, so a test cannot turn text on through draw(). Glyphs
        // could otherwise fall on the sampled pixels.
        options.drawText = false;
        options.documentColor = PLColor::whiteColor();
        drawTaskBar(painter, t, l, context, options);
        drawDeadlineIndicator(painter, l, context);
        return image;
    }

    static QPoint centreOf(const QRectF& rect) { return rect.center().toPoint(); }

    // A copy, so it stays usable when the layout object works out other rectangles. It still
    // points to the style given to draw(), which therefore has to outlive its use.
    PLBarLayout lastLayout;
};

TEST_F(BarRendererTest, ANormalBarFillsItsRectangleAndNothingOutside)
{
    const PLBarStylePtr style = barStyle();
    auto t = task(ganttMonday + 480, ganttMonday + 3 * 1440 + 1020);
    for (const PLDrawContext& context : renderContexts) {
        const QImage image = draw(*t, style.get(), context);
        const QString name = QStringLiteral("bar-normal-") + contextName(context);
        // The shape style decides how much of barRect is painted, so the centre sample comes from
        // the rectangle that barRectForBarShape returns. The two white samples lie just below the
        // top of the row and 3 past the right edge of displayRect.
        const QRectF shaped
            = barRectForBarShape(style->barShapeStyleForBarType(PLBarTypeNormal), lastLayout.barRect, context.scale);
        const QColor fill = style->barFillColorForBarType(PLBarTypeNormal)->color();
        EXPECT_TRUE(pixelIs(image, centreOf(shaped), fill, 8, name));
        EXPECT_TRUE(
            pixelIs(image, QPoint(int(shaped.center().x()), int(lastLayout.rowRect.top()) + 1), Qt::white, 8, name));
        EXPECT_TRUE(pixelIs(
            image, QPoint(int(lastLayout.displayRect.right()) + 3, int(shaped.center().y())), Qt::white, 8, name));
        saveTestImage(image, name);
    }
}

TEST_F(BarRendererTest, AMilestoneShowsItsDiamondAtItsDate)
{
    const PLBarStylePtr style = barStyle(PLTaskTypeMilestone);
    auto t = task(ganttMonday + 2 * 1440 + 480, ganttMonday + 2 * 1440 + 480);
    t->setMilestone(true);
    for (const PLDrawContext& context : renderContexts) {
        const QImage image = draw(*t, style.get(), context);
        const QString name = QStringLiteral("bar-milestone-") + contextName(context);
        // Start equals finish, so the date alone fixes the place: the start of Wednesday's column
        // at 90. The sampled area spans both sides of it, and the image must be white again one
        // bar height plus 4 further right.
        const double x = timeline.posForDate(t->start());
        EXPECT_EQ(lastLayout.barRect.x(), x);
        const int y = int(lastLayout.barRect.center().y());
        EXPECT_TRUE(areaHoldsDrawing(image, QRect(int(x) - 2, y - 1, 4, 3), Qt::white, 40, name));
        EXPECT_TRUE(pixelIs(image, QPoint(int(x) + int(lastLayout.barRect.height()) + 4, y), Qt::white, 8, name));
        saveTestImage(image, name);
    }
}

TEST_F(BarRendererTest, ASplitBarLeavesItsGapAndProgressFollowsTheSections)
{
    const PLBarStylePtr style = barStyle();
    style->setBarShapeStyle(1, PLBarTypeNormal);
    style->setBarShapeStyle(1, PLBarTypeProgress);
    auto t = task(ganttMonday + 480, ganttMonday + 5 * 1440 + 1020);
    const auto section = [](PLDateTime start, PLDateTime finish, bool split) {
        auto s = std::make_shared<PLTaskSection>();
        s->setStart(start);
        s->setFinish(finish);
        s->setIsSplit(split);
        return s;
    };
    // Working Monday and Tuesday, a gap over Wednesday and Thursday, working Friday and Saturday.
    t->taskSections() = { section(ganttMonday + 480, ganttMonday + 1440 + 1020, false),
        section(ganttMonday + 1440 + 1020, ganttMonday + 4 * 1440 + 480, true),
        section(ganttMonday + 4 * 1440 + 480, ganttMonday + 5 * 1440 + 1020, false) };
    t->setActualDuration(540);
    t->setCompleteThrough(ganttMonday + 1020);
    for (const PLDrawContext& context : renderContexts) {
        const QImage image = draw(*t, style.get(), context);
        const QString name = QStringLiteral("bar-split-") + contextName(context);
        // The samples sit in the middle of columns 30 wide: 45 on Monday, 75 on Tuesday, 165 on
        // Friday. The gap runs from 90 to 150, so 120 is its centre, well away from both working
        // parts.
        const int y = int(lastLayout.barRect.center().y());
        const QColor fill = style->barFillColorForBarType(PLBarTypeNormal)->color();
        const QColor progress = style->barFillColorForBarType(PLBarTypeProgress)->color();
        // Progress up to Monday's end, the bar on Tuesday, nothing in the gap, the bar again on Friday.
        EXPECT_TRUE(pixelIs(image, QPoint(45, y), progress, 8, name));
        EXPECT_TRUE(pixelIs(image, QPoint(75, y), fill, 8, name));
        EXPECT_TRUE(pixelIs(image, QPoint(120, y), Qt::white, 8, name));
        EXPECT_TRUE(pixelIs(image, QPoint(165, y), fill, 8, name));
        saveTestImage(image, name);
    }
}

TEST_F(BarRendererTest, ProgressIsDrawnUpToTheCompleteThroughDate)
{
    const PLBarStylePtr style = barStyle();
    auto t = task(ganttMonday + 480, ganttMonday + 3 * 1440 + 1020);
    t->setActualDuration(1080);
    t->setCompleteThrough(ganttMonday + 1440 + 1020);
    const QColor progress = style->barFillColorForBarType(PLBarTypeProgress)->color();
    const QColor fill = style->barFillColorForBarType(PLBarTypeNormal)->color();
    for (const PLDrawContext& context : renderContexts) {
        const QImage image = draw(*t, style.get(), context);
        const QString name = QStringLiteral("bar-progress-") + contextName(context);
        const QRectF band = barRectForBarShape(
            style->barShapeStyleForBarType(PLBarTypeProgress), lastLayout.progressRect, context.scale);
        // Progress may be a thinner band than the bar, so y comes from the band's own rectangle,
        // and floor picks the pixel row that holds its centre.
        const int y = int(std::floor(band.center().y()));
        EXPECT_EQ(lastLayout.progressRect.right(), 90);
        // Tuesday 17:00 lies at 90, so samples 5 before and 5 after it show that the progress
        // colour stops there.
        EXPECT_TRUE(pixelIs(image, QPoint(85, y), progress, 8, name));
        EXPECT_TRUE(pixelIsNot(image, QPoint(95, y), progress, 8, name));
        const QRectF bar
            = barRectForBarShape(style->barShapeStyleForBarType(PLBarTypeNormal), lastLayout.barRect, context.scale);
        EXPECT_TRUE(pixelIs(image, QPoint(100, int(bar.top()) + 2), fill, 8, name));
        // Without progress drawing the bar's own colour shows there.
        PLBarDrawOptions off;
        off.drawProgress = false;
        const QImage plain = draw(*t, style.get(), context, off);
        EXPECT_TRUE(pixelIsNot(plain, QPoint(85, y), progress, 8, name + QStringLiteral("-off")));
        saveTestImage(image, name);
    }
}

TEST_F(BarRendererTest, TheDeadlineMarkerIsAmber)
{
    const PLBarStylePtr style = barStyle();
    auto t = task(ganttMonday + 480, ganttMonday + 1020);
    // Friday 00:00 lies at 150, well away from the bar, which ends at 60, so the marker is drawn
    // on white and not over the bar.
    t->setDeadline(ganttMonday + 4 * 1440);
    for (const PLDrawContext& context : renderContexts) {
        const QImage image = draw(*t, style.get(), context);
        const QString name = QStringLiteral("bar-deadline-") + contextName(context);
        const QRectF marker = lastLayout.deadlineRect;
        EXPECT_EQ(marker.height(), lastLayout.barRect.height());
        EXPECT_TRUE(
            pixelIs(image, QPoint(int(marker.x() + (marker.height() - 1) / 2), int(marker.y() + marker.height() * 0.4)),
                QColor(255, 227, 125), 12, name));
        saveTestImage(image, name);
    }
}

TEST_F(BarRendererTest, CriticalTasksShowTheAttentionColour)
{
    const PLBarStylePtr style = barStyle();
    style->setBarShapeStyle(1, PLBarTypeNormal);
    auto t = task(ganttMonday + 480, ganttMonday + 3 * 1440 + 1020);
    t->setCritical(true);
    config->setIndicateCriticalTasks(true);
    style->setAttentionColor(config->attentionColor());
    // The expected colours are read from the style by switching its flag on and off again. It has
    // to be off before draw(), because the colour must come from the layout's attention mark, and
    // the loop checks that drawing leaves the flag off.
    style->setUseAttentionColor(true);
    const QColor attention = style->barFillColorForBarType(PLBarTypeNormal)->color();
    style->setUseAttentionColor(false);
    const QColor normal = style->barFillColorForBarType(PLBarTypeNormal)->color();
    // If the two colours agreed within the 8 that the pixel checks use, those checks could pass
    // with the wrong one.
    ASSERT_FALSE(colorsMatch(attention, normal, 8));
    for (const PLDrawContext& context : renderContexts) {
        const QImage image = draw(*t, style.get(), context);
        const QString name = QStringLiteral("bar-critical-") + contextName(context);
        EXPECT_TRUE(pixelIs(image, centreOf(lastLayout.barRect), attention, 8, name));
        EXPECT_FALSE(style->useAttentionColor());
    }
}

TEST_F(BarRendererTest, BarTextsAndShadowsAreDrawn)
{
    const PLBarStylePtr style = barStyle();
    style->setRightTextFormat(QStringLiteral("%PLTaskNameForDisclosure"));
    // The height of -2 makes the shadow fall downwards in the image, which is why the sample lies
    // 2 below the bar.
    style->setBarShadow(PLShadow { QSizeF(2, -2), 3, QColor(0, 0, 0, 160) });
    style->setDrawBarShadow(true);
    auto t = task(ganttMonday + 480, ganttMonday + 1440 + 1020);
    t->setName(QStringLiteral("Design"));
    for (const PLDrawContext& context : renderContexts) {
        // Goes through the steps of draw() by hand, because draw() turns text off.
        layout.setScaleFactor(context.scale);
        const PLBarLayout& l = layout.updateRectsForTask(*t, QRectF(0, 20, 400, 24 * context.scale), style.get());
        QImage image(400, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawTaskBar(painter, *t, l, context, {});
        painter.end();
        const QString name = QStringLiteral("bar-text-") + contextName(context);
        const QRectF text = l.textRects[size_t(PLBarTextPosition::Right)];
        EXPECT_TRUE(areaHoldsDrawing(image, text.toAlignedRect(), Qt::white, 60, name));
        // The shadow falls below the bar on screen.
        if (context.target == PLDrawTarget::Screen) {
            EXPECT_TRUE(pixelIsNot(
                image, QPoint(int(l.barRect.center().x()), int(l.barRect.bottom()) + 2), Qt::white, 10, name));
        }
        saveTestImage(image, name);
    }
}

TEST_F(BarRendererTest, CollapsedSummariesDrawTheirChildrenOnTheirBarLine)
{
    const PLBarStylePtr style = barStyle(PLTaskTypeSummary);
    const PLBarStylePtr childStyle = barStyle();
    childStyle->setBarShapeStyle(1, PLBarTypeNormal);
    auto summary = task(ganttMonday + 480, ganttMonday + 5 * 1440 + 1020);
    auto child = task(ganttMonday + 2 * 1440 + 480, ganttMonday + 2 * 1440 + 1020);
    child->setDrawRollup(true);
    summary->setDrawRollup(true);
    summary->addChildTask(child);
    summary->setIsExpanded(false);
    // Taken by value so that the child's style can be exchanged before drawing. The layout holds a
    // raw pointer, so childStyle must live until drawRollupBars is done.
    PLBarLayout l = layout.updateRectsForTask(*summary, QRectF(0, 20, 400, 30), style.get());
    ASSERT_EQ(l.rollups.size(), 1u);
    l.rollups[0].layout.barStyle = childStyle.get();
    QImage image(400, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    PLBarDrawOptions options;
    options.drawText = false;
    // The summary's own bar is not drawn with drawTaskBar, so the colour at 105, the middle of
    // Wednesday's column, has to come from the child, placed on the summary's bar line.
    drawRollupBars(painter, l, PLDrawContext::screen(), options);
    painter.end();
    EXPECT_TRUE(pixelIs(image, QPoint(105, int(l.barRect.center().y())),
        childStyle->barFillColorForBarType(PLBarTypeNormal)->color(), 8, QStringLiteral("bar-rollup")));
}

TEST(BarSectionsPathTest, SectionsAreCutAndNudged)
{
    // Screen: half a point right and up; a replacing start ending gives up the inset of the first section.
    const std::vector<QRectF> sections = { QRectF(10, 10, 40, 11), QRectF(50, 10, 30, 11), QRectF(80, 10, 40, 11) };
    // Runs parallel to the sections: true marks the rectangle at the same index, here 50 to 80, as
    // a gap.
    const std::vector<bool> splits = { false, true, false };
    const QPainterPath screen = barSectionsPath(sections, splits, QRectF(10, 10, 100, 11), 7, 0, 6, false);
    // A rectangle adds five path elements, one move and four lines, so ten means two rectangles
    // and nothing for the split. The bounding rectangle could not show this, as it would be the
    // same with the gap filled.
    EXPECT_EQ(screen.elementCount(), 10);
    // The last section reaches 120 but is cut at the bar's right edge, 110, which the half point
    // shift turns into 110.5. The start moves in by 5, from 10.5 to 15.5.
    EXPECT_EQ(screen.boundingRect(), QRectF(10.5 + 5, 9.5, 100 - 5, 11));
    // Print: half a point left, one wider; the bar's right edge cuts the last section.
    const QPainterPath print = barSectionsPath(sections, splits, QRectF(10, 10, 100, 11), 0, 0, 6, true);
    EXPECT_EQ(print.boundingRect(), QRectF(9.5, 9.5, 101, 11));
    // No sections: the bar itself; endings that replace the ends only for a bar wide enough.
    EXPECT_EQ(
        barSectionsPath({}, {}, QRectF(10, 10, 100, 11), 8, 9, 6, false).boundingRect(), QRectF(15.5, 9.5, 90, 11));
    // Giving up 5 at both ends would leave nothing of a bar 10 wide, so it keeps its full width,
    // while the bar of 100 shrinks to 90.
    EXPECT_EQ(
        barSectionsPath({}, {}, QRectF(10, 10, 10, 11), 8, 9, 6, false).boundingRect(), QRectF(10.5, 9.5, 10, 11));
}

} // namespace
