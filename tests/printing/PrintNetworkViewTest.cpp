#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintNetworkView.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "styles/PLStyleTypes.h"
#include "support/PixelChecks.h"
#include "views/gantt/PLTaskBoxRenderer.h"
#include "views/network/NetworkTestSupport.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

struct GeometryCase
{
    const char* name;
    QSizeF unscaled;
    double scale;
    QSizeF box;
    QSizeF spacing;
};

TEST(NetworkPrintGeometry, BoxesAreOddAtLeastThreeTimesAsWideAsHighAndSpacedOddly)
{
    const GeometryCase cases[] = {
        { "scale 1", { 181, 61 }, 1.0, { 181, 61 }, { 21, 21 } },
        // 271.5 × 91.5 floored stay odd; 31.5 floored is odd.
        { "scale 1.5", { 181, 61 }, 1.5, { 271, 91 }, { 31, 31 } },
        // 90 and 30 are even and lose a point; the spacing 10 becomes 9.
        { "scale 0.5", { 181, 61 }, 0.5, { 89, 29 }, { 9, 9 } },
        // 3 × 10 / 3 = 10 is taken before the width loses its point, and raises it back.
        { "flat box widened to three times its height", { 10, 3 }, 1.0, { 10, 3 }, { 21, 21 } },
        // Height and spacing never drop below 3; the width has no bound of its own.
        { "tiny scale", { 181, 61 }, 0.1, { 17, 5 }, { 3, 3 } },
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PLNetworkPrintGeometry geometry = PLPrintNetworkView::geometryForScale(c.unscaled, c.scale);
        EXPECT_EQ(geometry.boxSize, c.box);
        EXPECT_EQ(geometry.cellSpacing, c.spacing);
        EXPECT_EQ(geometry.pageMargin, 10);
    }
}

TEST(NetworkPrintGeometry, MarksPageCountsAndFitScale)
{
    struct MarkCase
    {
        double scale;
        double closure;
    };
    const MarkCase marks[] = { { 1.0, 10 }, { 1.5, 16 }, { 0.5, 6 }, { 0.75, 8 }, { 2.0, 20 } };
    for (const MarkCase& c : marks)
        EXPECT_EQ(PLPrintNetworkView::summaryClosureSizeForScale(c.scale), QSizeF(c.closure, c.closure)) << c.scale;

    // Cells per page: (content − 20) / step, floored; pages: counted in signed numbers.
    EXPECT_EQ(PLPrintNetworkView::cellsPerPage(20 + 4 * 202, 202), 4);
    EXPECT_EQ(PLPrintNetworkView::cellsPerPage(20 + 4 * 202 - 1, 202), 3);
    EXPECT_EQ(PLPrintNetworkView::cellsPerPage(20 + 201, 202), 0);
    EXPECT_EQ(PLPrintNetworkView::cellsPerPage(10, 202), 0);
    struct PagesCase
    {
        int64_t cells;
        int64_t perPage;
        int64_t pages;
    };
    const PagesCase pages[] = { { 4, 4, 1 }, { 5, 4, 2 }, { 1, 4, 1 }, { 0, 4, 0 }, { -1, 4, 0 }, { 3, 0, 0 } };
    for (const PagesCase& c : pages)
        EXPECT_EQ(PLPrintNetworkView::pagesForCells(c.cells, c.perPage), c.pages) << c.cells << "/" << c.perPage;

    // Fit: 10 columns of 181 + 21 need 2040 points; 786 available would be 0.385, which stops at 0.5.
    const QSizeF box(181, 61);
    EXPECT_DOUBLE_EQ(PLPrintNetworkView::fitScale(box, 10, 1, { 786, 539 }, true, true), 0.5);
    EXPECT_DOUBLE_EQ(PLPrintNetworkView::fitScale(box, 5, 1, { 786, 539 }, true, true), 786.0 / 1030);
    EXPECT_DOUBLE_EQ(PLPrintNetworkView::fitScale(box, 2, 1, { 786, 539 }, true, true), 1.0);
    // Height is not fitted in the width mode; 8 rows of 82 + 20 = 676 in 539.
    EXPECT_DOUBLE_EQ(PLPrintNetworkView::fitScale(box, 2, 8, { 786, 539 }, true, false), 1.0);
    EXPECT_DOUBLE_EQ(PLPrintNetworkView::fitScale(box, 2, 8, { 786, 539.7 }, false, true), 539.0 / 676);
}

/// A diagram of chained tasks and a print view over it; paper without margins, header or footer.
class PrintNetworkTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        settings = std::make_shared<PLPrintInfo>(&document);
        quietly([&] {
            settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
            settings->setMarginLeft(0);
            settings->setMarginRight(0);
            settings->setMarginTop(0);
            settings->setMarginBottom(0);
            settings->setDrawsHeader(false);
            settings->setDrawsFooter(false);
            settings->setLegendPrintType(PLLegendPrintType::None);
            settings->setContentScaleType(PLPrintContentScaleType::Natural);
            settings->setContentScaling(1.0);
            settings->setFitTimeline(false);
        });
    }
    template <class F> void quietly(F change)
    {
        settings->setRegisterUndo(false);
        settings->setNotify(false);
        change();
        settings->setRegisterUndo(true);
        settings->setNotify(true);
        settings->undoManager()->removeAllActions();
    }
    /// `count` more tasks, each linked from the one before.
    void chain(int count)
    {
        const int first = int(tasks.size());
        std::vector<NetworkTaskSpec> specs(static_cast<size_t>(count));
        std::vector<std::pair<int, int>> links;
        for (int i = first + 1; i < first + count; ++i)
            links.emplace_back(i - 1, i);
        if (first > 0)
            links.emplace_back(first - 1, first);
        build(specs, links);
    }
    std::unique_ptr<PLPrintNetworkView> printView()
    {
        auto grid = std::make_shared<PLNetworkLayout>();
        grid->rebuild(&project, config.get());
        auto view = std::make_unique<PLPrintNetworkView>(&document, grid, config.get());
        view->setConfig(settings);
        return view;
    }
    /// The cell of the diagram at scale 1.
    PLNetworkPrintGeometry unscaledGeometry()
    {
        auto grid = std::make_shared<PLNetworkLayout>();
        grid->rebuild(&project, config.get());
        return PLPrintNetworkView::geometryForScale(grid->unscaledBoxSize(), 1.0);
    }
    static QImage pageImage(PLPrintView& view, uint64_t gridPage)
    {
        view.setCurPage(gridPage);
        QImage image(view.pageRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.drawPage(painter);
        return image;
    }
    /// Some pixel of the area is a clear tint of the colour: a quarter-point line covers a pixel only in part.
    static bool areaHasTintOf(const QImage& image, const QRect& area, const QColor& color)
    {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!image.rect().contains(x, y))
                    continue;
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.hsvSaturation() > 40 && std::abs(pixel.hsvHue() - color.hsvHue()) <= 10)
                    return true;
            }
        }
        return false;
    }

    std::shared_ptr<PLPrintInfo> settings;
};

TEST_F(PrintNetworkTest, ColumnsFillPagesAcrossExactlyAtTheBoundaryAndTheNextColumnStartsPageTwo)
{
    chain(3);
    const PLNetworkPrintGeometry cell = unscaledGeometry();
    const double step = cell.boxSize.width() + cell.cellSpacing.width();
    quietly([&] { settings->setPaperSize(QSizeF(20 + 3 * step, 595)); });
    auto view = printView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    EXPECT_EQ(view->boxSize(), cell.boxSize);
    EXPECT_EQ(view->numberOfColumnsPerPage(), 3);
    EXPECT_EQ(view->pageCountHorizontal(), 1u);
    EXPECT_EQ(view->pageCountVertical(), 1u);
    ASSERT_EQ(view->pages().size(), 1u);
    // The project summary is hidden: grid column 1 is the first printed column.
    const QRectF content = view->contentRect();
    for (int i = 0; i < 3; ++i) {
        const auto* box = view->printedBoxForTask(tasks[size_t(i)].get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->rect,
            QRectF(content.x() + 10 + i * step, content.y() + 10, cell.boxSize.width(), cell.boxSize.height()));
    }
    EXPECT_EQ(view->printedBoxForTask(project.projectTask().get()), nullptr);

    chain(1);
    view = printView();
    EXPECT_EQ(view->pageCountHorizontal(), 2u);
    ASSERT_EQ(view->pages().size(), 2u);
    const auto* fourth = view->printedBoxForTask(tasks[3].get());
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->horizontalPage, 1u);
    EXPECT_EQ(fourth->rect.x(), content.x() + content.width() + 10);
    EXPECT_EQ(view->boxesOnPage(1).size(), 1u);

    // With the summary shown, grid column 0 prints and pushes the chain one column right.
    config->setShowsProjectSummary(true);
    view = printView();
    EXPECT_EQ(view->startIndex(), 0);
    EXPECT_EQ(view->pageCountHorizontal(), 2u);
    EXPECT_EQ(view->printedBoxForTask(project.projectTask().get())->rect.x(), content.x() + 10);
    EXPECT_EQ(view->printedBoxForTask(tasks[0].get())->rect.x(), content.x() + 10 + step);
    EXPECT_EQ(view->printedBoxForTask(tasks[3].get())->horizontalPage, 1u);

    // Fitting the timeline spreads a page's columns: 30 points to spare over three columns widen each gap by 10.
    config->setShowsProjectSummary(false);
    quietly([&] {
        settings->setPaperSize(QSizeF(20 + 3 * step + 30, 595));
        settings->setFitTimeline(true);
    });
    view = printView();
    EXPECT_EQ(view->cellSpacing().width(), cell.cellSpacing.width() + 10);
    EXPECT_EQ(view->printedBoxForTask(tasks[2].get())->rect.x(), view->contentRect().x() + 10 + 2 * (step + 10));
}

TEST_F(PrintNetworkTest, ContentTooSmallForOneCellIsAPaperSizeErrorWithoutPages)
{
    chain(2);
    const PLNetworkPrintGeometry cell = unscaledGeometry();
    // Across: narrower than 20 + one cell.
    quietly([&] { settings->setPaperSize(QSizeF(20 + cell.boxSize.width() + cell.cellSpacing.width() - 1, 595)); });
    auto view = printView();
    EXPECT_TRUE(view->hadError());
    EXPECT_TRUE(view->hadPaperSizeError());
    EXPECT_TRUE(view->pages().empty());
    EXPECT_FALSE(view->errorMsg().isEmpty());
    // Down: the page is tall enough, but a header leaves the content area short of one row.
    quietly([&] {
        settings->setPaperSize(QSizeF(842, 20 + cell.boxSize.height() + cell.cellSpacing.height() + 5));
        settings->setDrawsHeader(true);
        settings->setHeaderHeight(20);
    });
    view = printView();
    EXPECT_TRUE(view->hadPaperSizeError());
    EXPECT_TRUE(view->pages().empty());
    EXPECT_GT(view->neededSize().height(), settings->paperSize().height());
}

TEST_F(PrintNetworkTest, ADiagramOfOnlyTheHiddenSummaryHasNoPageAcross)
{
    auto view = printView();
    EXPECT_FALSE(view->hadError());
    EXPECT_EQ(view->pageCountHorizontal(), 0u);
    EXPECT_TRUE(view->pages().empty());
    EXPECT_EQ(view->pageCount(), 0u);
    // Nothing to draw, and nothing breaks when asked to.
    const QImage image = pageImage(*view, 0);
    EXPECT_FALSE(image.isNull());
    // Fit to page of an empty diagram keeps the full scale.
    quietly([&] { settings->setContentScaleType(PLPrintContentScaleType::FitBoth); });
    view = printView();
    EXPECT_FALSE(view->hadError());
    EXPECT_DOUBLE_EQ(settings->contentScaling(), 1.0);
}

TEST_F(PrintNetworkTest, FitToPageShrinksAWideDiagramAndReportsOneTooLargeForHalfSize)
{
    chain(5);
    quietly([&] { settings->setContentScaleType(PLPrintContentScaleType::FitWidth); });
    auto view = printView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    const PLNetworkPrintGeometry cell = unscaledGeometry();
    const double need = 5 * (cell.boxSize.width() + 21) + 20;
    EXPECT_DOUBLE_EQ(settings->contentScaling(), std::max(0.5, std::min(1.0, 842 / need)));
    EXPECT_EQ(view->pageCountHorizontal(), 1u);
    // The computed scale is neither undoable nor announced.
    EXPECT_FALSE(settings->undoManager()->canUndo());

    // Forty columns need more than the paper at the smallest fitted box.
    chain(35);
    view = printView();
    EXPECT_TRUE(view->hadPaperSizeError());
    EXPECT_EQ(view->neededSize(), view->minimumPageSizeForFitToPage());
    EXPECT_DOUBLE_EQ(settings->contentScaling(), 1.0);
}

// "On every page" puts the legend in a strip under the boxes of every page, not on a page of its own; the
// legend page, when chosen, shows its samples at their own size under the title.
TEST_F(PrintNetworkTest, ALegendOnEveryPageStandsInAStripOfEveryPageAndOnItsOwnPageWhenAskedSo)
{
    chain(2);
    quietly([&] {
        settings->setLegendPrintType(PLLegendPrintType::EveryPage);
        settings->setLegendHeight(80);
    });
    auto view = printView();
    ASSERT_FALSE(view->hadError());
    EXPECT_EQ(settings->legendPrintType(), PLLegendPrintType::EveryPage);
    EXPECT_EQ(view->effectiveLegendPrintType(), PLLegendPrintType::EveryPage);
    EXPECT_EQ(view->pageCount(), view->pages().size());
    EXPECT_DOUBLE_EQ(view->contentRect().height(), view->printableRect().height() - 80);
    ASSERT_FALSE(view->usedStyles().isEmpty());
    const QImage page = pageImage(*view, 0);
    const QRectF strip = view->legendRect();
    EXPECT_GE(strip.top(), view->contentRect().bottom() - 0.5);
    EXPECT_TRUE(
        areaHoldsDrawing(page, strip.adjusted(10, 2, 0, 0).toRect(), Qt::white, 40, QStringLiteral("network_strip")));
    EXPECT_TRUE(areaHoldsDrawing(page, view->contentRect().toRect(), Qt::white, 40, QStringLiteral("network_strip")));

    quietly([&] { settings->setLegendPrintType(PLLegendPrintType::OwnPage); });
    view = printView();
    EXPECT_EQ(view->pageCount(), view->pages().size() + 1);
    EXPECT_EQ(view->contentRect(), view->printableRect());
    // The legend page shows a sample box at the unscaled size below the title.
    const QImage legend = pageImage(*view, view->pages().size());
    const QRectF area = view->legendRect();
    const QSizeF box = view->unscaledBoxSize();
    const QRect sample(int(area.x() + 10), int(area.y() + 30), int(box.width()), int(box.height()));
    EXPECT_TRUE(areaHoldsDrawing(legend, sample, Qt::white, 40, QStringLiteral("network_legend")));
    // Nothing right of the only samples in the first row.
    const int samples = config->indicateCriticalTasks() ? 2 * int(view->usedStyles().size()) : 1;
    if (samples == 2) {
        const QRect beyond(int(area.x() + 10 + 2 * (box.width() + 20)), int(area.y() + 30), 20, 20);
        EXPECT_TRUE(areaIsFilledWith(legend, beyond, Qt::white, 10, QStringLiteral("network_legend_beyond")));
    }
}

// The preview's legend strip and the paper's show the same legend: the text column (the legend's text,
// "Legend" at first) and the samples beside it, at the same places.
TEST_F(PrintNetworkTest, ThePreviewAndThePaperShowTheSameLegendStrip)
{
    chain(2);
    quietly([&] {
        settings->setLegendPrintType(PLLegendPrintType::EveryPage);
        settings->setLegendHeight(80);
        settings->setLegendTextWidth(100);
    });
    ASSERT_FALSE(settings->legendText()->isEmpty());
    auto view = printView();
    ASSERT_FALSE(view->hadError());
    const QImage page = pageImage(*view, 0);
    const QRectF text = view->legendTextRect();
    const QRectF strip = view->legendRect();
    ASSERT_EQ(text.width(), 100);
    EXPECT_TRUE(areaHoldsDrawing(
        page, text.adjusted(2, 2, -2, -2).toRect(), Qt::white, 40, QStringLiteral("network_legend_text_paper")))
        << "the paper prints the legend's text as the preview's text column shows it";

    // The preview strip's legend view: the print view draws it in paper points at zoom 1.
    QImage preview(strip.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    preview.fill(Qt::white);
    {
        QPainter painter(&preview);
        view->drawPreviewLegendInRect(painter, QRectF(QPointF(0, 0), strip.size()));
    }
    const QImage paper = page.copy(strip.toRect());
    const QRect samples = QRect(10, 2, int(strip.width()) - 20, int(strip.height()) - 4);
    EXPECT_TRUE(areaHoldsDrawing(paper, samples, Qt::white, 40, QStringLiteral("network_legend_paper")));
    EXPECT_TRUE(areaHoldsDrawing(preview, samples, Qt::white, 40, QStringLiteral("network_legend_preview")))
        << "the preview draws the samples the paper shows";
    // Where the paper has ink, so has the preview.
    int inked = 0;
    int matched = 0;
    for (int y = samples.top(); y <= samples.bottom(); ++y) {
        for (int x = samples.left(); x <= samples.right(); ++x) {
            if (colorsMatch(paper.pixelColor(x, y), Qt::white, 60))
                continue;
            ++inked;
            if (!colorsMatch(preview.pixelColor(x, y), Qt::white, 60))
                ++matched;
        }
    }
    ASSERT_GT(inked, 0);
    EXPECT_GE(matched, inked * 9 / 10);
}

// The samples stand for a task not yet begun: no progress diagonal, no cross, and the duration written out.
TEST_F(PrintNetworkTest, LegendSamplesShowATaskNotYetBegunWithItsDuration)
{
    chain(2);
    auto view = printView();
    const auto demo = view->legendDemoTask();
    EXPECT_EQ(demo->percentComplete(), 0);
    EXPECT_EQ(demo->actualDuration(), 0);
    const PLStylePtr normal = project.styleManager()->standardStyleWithName(PLTaskTypeNormal);
    ASSERT_TRUE(normal && normal->boxStyle());
    const QString text = boxTextForTask(*demo, *normal->boxStyle()).text;
    const QString durationLine = text.section(QLatin1Char('\n'), 1, 1);
    EXPECT_FALSE(durationLine.section(QLatin1Char('/'), 1).trimmed().isEmpty()) << durationLine.toStdString();

    // Drawn on its own: the text area's diagonal (the progress mark) stays clear.
    QImage image(400, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QRectF frame(10, 10, view->unscaledBoxSize().width(), view->unscaledBoxSize().height());
    {
        QPainter painter(&image);
        drawTaskBox(painter, *demo, frame, *normal->boxStyle(), PLDrawContext::paper(), false);
    }
    const QRectF area = boxTextArea(*normal->boxStyle(), frame);
    // Low on the diagonal, in the last line's band right of its text.
    const QPointF middle(area.left() + 0.9 * area.width(), area.top() + 0.9 * area.height());
    EXPECT_TRUE(areaIsFilledWith(image, QRect(middle.toPoint() - QPoint(1, 1), QSize(3, 3)),
        normal->boxStyle()->fillColor()->color(), 30, QStringLiteral("network_legend_sample")));
}

// A critical link is drawn in the view's attention colour, as on the screen.
TEST_F(PrintNetworkTest, ALinkAcrossAPageEdgeIsDrawnOnBothPagesWithItsArrowOnTheSuccessorsPage)
{
    chain(2);
    tasks[0]->setCritical(true);
    const QColor attention(0, 160, 0);
    config->setAttentionColor(PLColor::colorWithColor(attention));
    const PLNetworkPrintGeometry cell = unscaledGeometry();
    const double step = cell.boxSize.width() + cell.cellSpacing.width();
    // One column per page: the successor stands on page 2.
    quietly([&] { settings->setPaperSize(QSizeF(20 + step + 40, 400)); });
    auto view = printView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    ASSERT_EQ(view->pageCountHorizontal(), 2u);
    ASSERT_EQ(view->printedLinks().size(), 1u);
    const auto first = view->linksOnPage(0, 0);
    const auto second = view->linksOnPage(1, 0);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    const auto& link = *first.front();
    EXPECT_EQ(link.successorHorizontalPage, 1u);
    EXPECT_EQ(link.printRect, link.predecessorRect.united(link.successorRect));
    EXPECT_TRUE(link.critical);

    const QRectF content = view->contentRect();
    const QRectF from = link.predecessorRect;
    const double midY = from.y() + cell.boxSize.height() / 2;
    // Page 1: the line in the attention colour leaves the predecessor's right edge.
    const QImage page1 = pageImage(*view, 0);
    const QRect leaving(int(from.right()) + 2, int(midY) - 1, 3, 3);
    EXPECT_TRUE(areaHasTintOf(page1, leaving, attention)) << "link start on page 1";
    // The box stands where its rectangle says and the page around it stays white.
    EXPECT_TRUE(areaHoldsDrawing(page1, from.toRect().adjusted(1, 1, -1, -1), Qt::white, 40, QStringLiteral("box")));
    EXPECT_TRUE(areaIsFilledWith(
        page1, QRect(int(from.right()) + 3, int(from.top()) + 2, 4, 4), Qt::white, 10, QStringLiteral("beside_box")));

    // Page 2: the arrow head just left of the successor, in the same colour; the plane moved one page left.
    const QImage page2 = pageImage(*view, 1);
    const QRectF to = link.successorRect.translated(-content.width(), 0);
    const QRect arrow(int(to.x()) - 4, int(to.y() + cell.boxSize.height() / 2) - 2, 3, 4);
    EXPECT_TRUE(areaHasTintOf(page2, arrow, attention)) << "arrow head on page 2";
}

TEST_F(PrintNetworkTest, ALinkWithAHiddenEndIsNotPrintedAndTheBendStandsHalfASpacingRight)
{
    // Task 1 sits below task 0 (a second successor of the project's first task goes one row down).
    build({ {}, {}, {}, { -1, false, false } }, { { 0, 1 }, { 0, 2 } });
    tasks[3]->setIsVisible(false);
    project.addLink(
        PLLink::linkWithProject(&project, tasks[2].get(), tasks[3].get(), PLLinkType::FinishToStart), false, false);
    auto view = printView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    // Links into the hidden task are not printed.
    for (const auto& link : view->printedLinks())
        EXPECT_NE(link.link->successor(), tasks[3].get());
    const auto* from = view->printedBoxForTask(tasks[0].get());
    const auto* to = view->printedBoxForTask(tasks[2].get());
    ASSERT_TRUE(from && to);
    ASSERT_NE(from->rect.y(), to->rect.y());
    const QImage page = pageImage(*view, 0);
    // The vertical part of the bent link: at x = start + spacing / 2 − 1, between the two rows.
    const double bendX = from->rect.right() + view->cellSpacing().width() / 2 - 1;
    const double between = (from->rect.bottom() + to->rect.top()) / 2;
    EXPECT_TRUE(areaHoldsDrawing(
        page, QRect(int(bendX) - 1, int(between), 3, 2), Qt::white, 60, QStringLiteral("network_bend")));
}

} // namespace
