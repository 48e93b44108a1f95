/*
 * Checks the shapes, texts and caching behind the small preview images of styles. The drawing
 * helpers are called directly with a frame or a task. The fixture's tests go through
 * previewImage(), which draws for the project's current view, so the view name has to be set
 * first. A second request has to return the cached image until a part of the style or the painter
 * changes; the tests see this by QImage's cacheKey or by counting the painter's calls.
 */
#include "foundation/PLDateTime.h"
#include "foundation/PLLocaleDictionary.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStylePreviewDrawing.h"
#include "styles/PLStyleTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StylePreviewTest : public ::testing::Test
{
protected:
    // The painter is set through a static function and would stay in place for later tests.
    // TearDown also runs when an ASSERT has ended the test early.
    void TearDown() override { PLStyle::setPreviewPainter({}); }
    // Builds a new style on each call, so nothing is cached in it yet. It gets the project because
    // the preview depends on the current view.
    PLStylePtr style(const QString& type = PLTaskTypeNormal)
    {
        return PLStyle::defaultStyleForEntryType(type, PLThemeLight, interfaceFontFamily(), &project);
    }

    PLProject project;
};

TEST(StylePreviewDrawingTest, BarShapesFillTheirPartOfTheBar)
{
    const QRectF bar(10, 20, 100, 17);
    struct Case
    {
        int64_t shape;
        double scale;
        QRectF rect;
    };
    // The bar reaches from 20 to 37. Half of 17 is rounded down to 8, so shape 4 starts at 37 - 8
    // = 29. A centred band of 5 starts at 20 + (17 - 5) / 2 = 26, one of 9 at 24. Shape 0 gives no
    // rectangle, an unknown one such as 42 the whole bar.
    const Case cases[] = {
        { 0, 1, QRectF() },
        { 1, 1, bar },
        { 2, 1, QRectF(10, 20, 100, 8) },
        // Bands are odd and centred by whole points.
        { 3, 1, QRectF(10, 26, 100, 5) },
        { 3, 2, QRectF(10, 24, 100, 9) },
        { 4, 1, QRectF(10, 29, 100, 8) },
        { 5, 1, QRectF(10, 20, 100, 3) },
        { 5, 2, QRectF(10, 20, 100, 5) },
        { 6, 1, QRectF(10, 27, 100, 3) },
        { 7, 1, QRectF(10, 34, 100, 3) },
        // Too small a scale still leaves one line.
        { 5, 0.2, QRectF(10, 20, 100, 1) },
        { 42, 1, bar },
    };
    for (const Case& c : cases)
        EXPECT_EQ(previewBarRectForShape(c.shape, bar, c.scale), c.rect) << c.shape << " at " << c.scale;
    // A bar without width has to give an empty rectangle, even though the band would still have a
    // height.
    EXPECT_TRUE(previewBarRectForShape(3, QRectF(10, 20, 0, 17), 1).isEmpty());
}

TEST(StylePreviewDrawingTest, LineEndingsStayInTheirFrame)
{
    const QRectF frame(0, 0, 13, 13);
    // Shapes 1 to 20 have a path. 0 and 21, the values on either side of that range, are checked
    // below to give none.
    for (int64_t shape = 1; shape <= 20; ++shape) {
        for (int side : { 0, 1 }) {
            const QRectF bounds = previewLineEndingPath(shape, frame, side, 1).boundingRect();
            EXPECT_FALSE(bounds.isEmpty()) << shape;
            // An ending may reach past the frame by 7 points sideways, about half its width of 13,
            // but by only 1 point up or down.
            EXPECT_TRUE(frame.adjusted(-7, -1, 7, 1).contains(bounds)) << shape << " side " << side;
        }
    }
    EXPECT_TRUE(previewLineEndingPath(0, frame, 0, 1).isEmpty());
    EXPECT_TRUE(previewLineEndingPath(21, frame, 0, 1).isEmpty());
}

TEST(StylePreviewDrawingTest, BoxTextHasFourLines)
{
    const std::shared_ptr<PLTask> task = PLTask::taskWithDemoData();
    task->setID(12);
    task->setName(QStringLiteral("Design"));
    const QStringList lines = previewBoxString(*task, false).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(0), QStringLiteral("(12) Design"));
    // The qualified name calls PLEntry's own version and not one declared in PLTask. In manual
    // mode the start text has to appear in the second line.
    task->PLEntry::setTaskMode(PLTaskMode::Manual);
    task->setManualStartText(QStringLiteral("after the review"));
    EXPECT_TRUE(
        previewBoxString(*task, false).split(QLatin1Char('\n')).at(1).contains(QStringLiteral("after the review")));
}

// Box dates follow the box's choice of the time of day in the project's date forms, whatever the current
// view shows; a short date form with spaces in it stays whole.
TEST_F(StylePreviewTest, BoxDatesUseTheProjectsDateForms)
{
    // This is a copy, so the changed forms take effect only once it is set on the project again.
    PLLocaleDictionary locale = project.localeDictionary();
    locale.setShortDateFormatString(QStringLiteral("dd MM yyyy"));
    locale.setTimeFormatString(QStringLiteral("HH:mm"));
    project.setLocaleDictionary(locale);
    const std::shared_ptr<PLTask> task = PLTask::taskWithDemoData();
    task->setProject(&project);
    const QDateTime start = nsDateFromDateTime(task->start());
    const QDateTime finish = nsDateFromDateTime(task->finish());
    for (const char* view : { "PLTaskGantt", "PLTaskNetworkDiagram" }) {
        project.setCurrentViewName(QLatin1String(view));
        for (const bool withTime : { false, true }) {
            SCOPED_TRACE(std::string(view) + (withTime ? " with time" : " without time"));
            const QString format = withTime ? QStringLiteral("dd MM yyyy HH:mm") : QStringLiteral("dd MM yyyy");
            const QStringList lines = previewBoxString(*task, withTime).split(QLatin1Char('\n'));
            ASSERT_EQ(lines.size(), 4);
            EXPECT_TRUE(lines.at(1).contains(QStringLiteral(": %1 / ").arg(start.toString(format))))
                << lines.at(1).toStdString();
            EXPECT_TRUE(lines.at(2).endsWith(QStringLiteral(": ") + finish.toString(format)))
                << lines.at(2).toStdString();
            // A task without a project of its own takes the date forms of the project given.
            const std::shared_ptr<PLTask> loose = PLTask::taskWithDemoData();
            // Cut at the first " / ", the line leaves the start with its label, the only part that
            // is compared between the two tasks.
            const QString looseStart = previewBoxString(*loose, withTime, &project).split(QLatin1Char('\n')).at(1);
            EXPECT_EQ(
                looseStart.section(QStringLiteral(" / "), 0, 0), lines.at(1).section(QStringLiteral(" / "), 0, 0));
        }
    }
}

TEST_F(StylePreviewTest, BarPreviewShowsTheStyleAndIsRedrawnOnlyAfterAChange)
{
    project.setCurrentViewName(QStringLiteral("PLTaskGantt"));
    const PLStylePtr normal = style();
    const QImage first = normal->previewImage();
    ASSERT_EQ(first.size(), QSize(150, 21));
    // Right of the progress, in the middle of the bar.
    const QPoint inBar(125, 10);
    EXPECT_EQ(
        first.pixelColor(inBar).rgb(), normal->barStyle()->barFillColorForBarType(PLBarTypeNormal)->color().rgb());
    // Images with the same cacheKey share their data, so an equal key means that nothing was drawn
    // again.
    EXPECT_EQ(normal->previewImage().cacheKey(), first.cacheKey());

    normal->barStyle()->setBarFillColor(PLColor::colorWithRed(0, 0.5, 0, 1), PLBarTypeNormal);
    const QImage renewed = normal->previewImage();
    EXPECT_NE(renewed.cacheKey(), first.cacheKey());
    // Half of 255 is 127.5, which is rounded to 128.
    EXPECT_EQ(renewed.pixelColor(inBar).rgb(), QColor(0, 128, 0).rgb());

    // Values the style's equality leaves out still show in the preview.
    normal->barStyle()->setEndLineEndingShapeStyle(19);
    EXPECT_NE(normal->previewImage().cacheKey(), renewed.cacheKey());
}

TEST_F(StylePreviewTest, BoxPreviewFollowsTheBoxColours)
{
    project.setCurrentViewName(QStringLiteral("PLTaskNetworkDiagram"));
    const PLStylePtr normal = style();
    const QImage first = normal->previewImage();
    ASSERT_EQ(first.size(), QSize(80, 21));
    // Inside the box, left of its text area.
    const QPoint inBox(12, 10);
    EXPECT_EQ(first.pixelColor(inBox).rgb(), normal->boxStyle()->fillColor()->color().rgb());
    EXPECT_EQ(normal->previewImage().cacheKey(), first.cacheKey());

    // Only the stroke colour is set, yet the pixel inside the box has to change as well, because
    // fillColor() gives another colour after it.
    normal->boxStyle()->setStrokeColor(PLColor::redColor());
    const QImage renewed = normal->previewImage();
    EXPECT_NE(renewed.cacheKey(), first.cacheKey());
    EXPECT_EQ(renewed.pixelColor(inBox).rgb(), normal->boxStyle()->fillColor()->color().rgb());
    EXPECT_NE(renewed.pixelColor(inBox).rgb(), first.pixelColor(inBox).rgb());
}

TEST_F(StylePreviewTest, AnotherPainterReplacesTheDrawing)
{
    project.setCurrentViewName(QStringLiteral("PLTaskNetworkDiagram"));
    const PLStylePtr normal = style();
    const QImage drawn = normal->previewImage();
    int calls = 0;
    // The painter refers to the local counter, so it must not outlive this test; it is replaced
    // again further down. Setting it also has to make the image drawn above stale, or the blue
    // would not show.
    PLStyle::setPreviewPainter([&calls](const PLStyle&, const PLContentViewDisplayConfig&, QImage& image) {
        ++calls;
        image.fill(Qt::blue);
    });
    EXPECT_EQ(normal->previewImage().pixelColor(0, 0), QColor(Qt::blue));
    normal->previewImage();
    // Two requests since the painter was set, but only the first one painted.
    EXPECT_EQ(calls, 1);
    normal->boxStyle()->setDrawFill(false);
    normal->previewImage();
    EXPECT_EQ(calls, 2);

    PLStyle::setPreviewPainter({});
    EXPECT_NE(normal->previewImage().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(StylePreviewTest, NoPreviewWithoutBoxesOrTables)
{
    for (const char* view : { "PLKanbanView", "No such view" }) {
        project.setCurrentViewName(QLatin1String(view));
        // The answer is a null image and not a blank one. The style is built anew for each view,
        // so an image cached for another view cannot slip in.
        EXPECT_TRUE(style()->previewImage().isNull()) << view;
    }
}

} // namespace
