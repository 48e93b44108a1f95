/*
 * Lays out small Kanban boards on fixed paper and checks the resulting column offsets, page
 * counts, card rectangles and rendered pixels. One test calls the static width, caption and colour
 * helpers directly; the others go through a fixture. There, addColumn() fills a shared board,
 * quietly() adjusts the shared print settings, and printView() builds a view over both. Geometry
 * is then read from the view, or pageImage() renders a page for pixel checks. Board and settings
 * have to be complete before printView(), so tests that change them later build a new view.
 */
#include "model/project/PLKanbanColumn.h"
#include "platform/PLLocalizedString.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintKanbanView.h"
#include "support/PixelChecks.h"
#include "views/kanban/KanbanTestSupport.h"
#include "views/kanban/PLKanbanCardLayout.h"
#include "views/kanban/PLKanbanTableCellView.h"

#include <QImage>
#include <QPainter>

namespace {

TEST(KanbanPrintTexts, CaptionsAndColumnWidths)
{
    const QString unit
        = PLLocalizedString(QStringLiteral("PLUpdateTaskSheetStrings"), QStringLiteral("PercentComplete"));
    // Zero and negative progress give an empty caption. Partial progress gets the ">= " prefix,
    // while exactly 100 stands without it.
    EXPECT_EQ(PLPrintKanbanView::percentCompleteCaption(0), QString());
    EXPECT_EQ(PLPrintKanbanView::percentCompleteCaption(-5), QString());
    EXPECT_EQ(PLPrintKanbanView::percentCompleteCaption(50), QStringLiteral(">= 50") + unit);
    EXPECT_EQ(PLPrintKanbanView::percentCompleteCaption(100), QStringLiteral("100") + unit);

    // The inset comes off before scaling and the fraction is dropped: (251 − 28) × 0.75 = 167.25
    // prints as 167. For a stored width of 20 the result would be −8, and for 28 it would be 0;
    // both are raised to 1.
    struct WidthCase
    {
        double stored;
        double scale;
        double printed;
    };
    // A column narrower than the 28-point inset still prints one point wide.
    const WidthCase widths[] = { { 250, 1, 222 }, { 250, 0.5, 111 }, { 251, 0.75, 167 }, { 20, 1, 1 }, { 28, 1, 1 } };
    for (const WidthCase& c : widths)
        EXPECT_EQ(PLPrintKanbanView::printedColumnWidth(c.stored, c.scale), c.printed) << c.stored << " at " << c.scale;

    // An empty optional means the status has no strip colour. The late-card test below
    // dereferences the colour of status 1, so that one must exist.
    EXPECT_FALSE(PLPrintKanbanView::colorForStatus(3).has_value());
    EXPECT_TRUE(PLPrintKanbanView::colorForStatus(1).has_value());
}

/// Board columns of 250 points with their cards, printed on A4 landscape without margins, header or footer.
class PrintKanbanTest : public KanbanFixture
{
protected:
    void SetUp() override
    {
        settings = std::make_shared<PLPrintInfo>(&document);
        quietly([&] {
            // The offsets expected below rest on this width of 842 points with zero margins.
            // Changing the paper or a margin shifts the column breaks and the spread and fit
            // figures.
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
            settings->setPrintEmptyPages(true);
            settings->setFitTimeline(false);
        });
        config->setShowResources(false);
    }
    // Runs a settings change without undo entries or notifications, then switches both back on and
    // clears the undo stack. The empty stack matters to the fit test, whose canUndo() check must
    // see only what the view itself registered.
    template <class F> void quietly(F change)
    {
        settings->setRegisterUndo(false);
        settings->setNotify(false);
        change();
        settings->setRegisterUndo(true);
        settings->setNotify(true);
        settings->undoManager()->removeAllActions();
    }
    /// A column with `cards` tasks named "Cn.m".
    PLPrintKanbanView::BoardColumn& addColumn(int cards, double width = 250)
    {
        // The number is taken before push_back, hence size() + 1. The card names below are built
        // after it, so plain size() gives the same column number.
        auto column = std::make_shared<PLKanbanColumn>(
            &project, PLKanbanCustomColumnPrefix + QString::number(board->size() + 1));
        column->setTitle(QStringLiteral("Column %1").arg(board->size() + 1));
        column->setWidth(width);
        board->push_back({ column, {} });
        // Ids continue across columns because they follow the fixture's task list. With one card
        // per column, tasks[1] is therefore the card of the second column.
        for (int i = 0; i < cards; ++i)
            board->back().tasks.append(
                task(int64_t(tasks.size() + 1), QStringLiteral("C%1.%2").arg(board->size()).arg(i + 1)));
        // The reference points into the board itself. Finish using it before adding another
        // column, since push_back may move the elements.
        return board->back();
    }
    // Tests read page counts and rectangles straight from the returned view, with no layout call
    // in between. The view shares the board and settings with the fixture rather than being handed
    // fresh ones.
    std::unique_ptr<PLPrintKanbanView> printView()
    {
        auto view = std::make_unique<PLPrintKanbanView>(&document, config, board);
        view->setConfig(settings);
        return view;
    }
    // Renders one page at one pixel per point, so a rectangle from the layout can be used directly
    // as pixel coordinates. The page is selected before its size is read and before drawing.
    static QImage pageImage(PLPrintView& view, uint64_t gridPage)
    {
        view.setCurPage(gridPage);
        QImage image(view.pageRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels; without the fill, the checks for white areas
        // would read garbage.
        image.fill(Qt::white);
        QPainter painter(&image);
        view.drawPage(painter);
        return image;
    }

    std::shared_ptr<PLPrintKanbanView::Board> board = std::make_shared<PLPrintKanbanView::Board>();
    std::shared_ptr<PLPrintInfo> settings;
};

TEST_F(PrintKanbanTest, ColumnsThatFitShareAPageAndTheFirstThatDoesNotStartsTheNextAtTheLeftSpacing)
{
    for (int i = 0; i < 3; ++i)
        addColumn(1);
    auto view = printView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    EXPECT_EQ(view->pageCountHorizontal(), 1u);
    ASSERT_EQ(view->horizontalPageData().size(), 1u);
    const auto& columns = view->horizontalPageData()[0].columns;
    ASSERT_EQ(columns.size(), 3u);
    // 222 wide each, 10 apart, starting 10 from the left.
    EXPECT_EQ(columns[0].offsetX, 10);
    EXPECT_EQ(columns[1].offsetX, 242);
    EXPECT_EQ(columns[2].offsetX, 474);
    // The sum of the printed widths alone, 3 × 222, without the gaps. The spreading below
    // subtracts it from the usable width.
    EXPECT_EQ(view->horizontalPageData()[0].columnsWidth, 666);
    const auto* card = view->cardForTask(tasks[1].get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->rect.x(), view->contentRect().x() + 242);
    EXPECT_EQ(card->rect.y(), view->contentRect().y() + view->headerHeight());

    // A fourth column would start at 10 + 3 × 232 = 706 and end at 928, beyond the 842 points of
    // the page.
    addColumn(1);
    view = printView();
    EXPECT_EQ(view->pageCountHorizontal(), 2u);
    ASSERT_EQ(view->horizontalPageData().size(), 2u);
    ASSERT_EQ(view->horizontalPageData()[1].columns.size(), 1u);
    EXPECT_EQ(view->horizontalPageData()[1].columns[0].offsetX, 10);
    EXPECT_EQ(view->cardForTask(tasks[3].get())->horizontalPage, 1u);
    EXPECT_EQ(view->pages().size(), 2u);

    // Spreading: the columns of every page fill its width once the last page holds two or more columns.
    addColumn(1);
    quietly([&] { settings->setFitTimeline(true); });
    view = printView();
    const auto& spread = view->horizontalPageData()[0];
    // (822 − 666) / 2 = 78 between the columns.
    EXPECT_EQ(spread.columnSpace, 78);
    EXPECT_EQ(spread.columns[1].offsetX, 10 + 222 + 78);
    // Page two holds two columns, so a single gap takes all the spare width: 822 − 2 × 222 = 378.
    // On both pages the last column then ends at 832, 10 points from the right edge.
    EXPECT_EQ(view->horizontalPageData()[1].columns[1].offsetX, 10 + 222 + 378);
}

TEST_F(PrintKanbanTest, AColumnWiderThanThePageStaysOnTheFirstPageRatherThanLeavingItEmpty)
{
    // Prints 2000 − 28 = 1972 points wide, more than twice the page width.
    addColumn(1, 2000);
    addColumn(1);
    auto view = printView();
    ASSERT_FALSE(view->hadError());
    // The wide column is cut at the page edge; the next one starts page 2.
    ASSERT_EQ(view->horizontalPageData().size(), 2u);
    EXPECT_EQ(view->horizontalPageData()[0].columns.size(), 1u);
    EXPECT_EQ(view->horizontalPageData()[0].columns[0].offsetX, 10);
    EXPECT_EQ(view->cardForTask(tasks[0].get())->horizontalPage, 0u);
    EXPECT_EQ(view->cardForTask(tasks[1].get())->horizontalPage, 1u);
    EXPECT_FALSE(view->pages()[0].isEmpty());
}

TEST_F(PrintKanbanTest, ALongColumnContinuesOnTheNextPageDownUnderItsRepeatedTitle)
{
    addColumn(60);
    addColumn(1);
    auto view = printView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    ASSERT_GE(view->pageCountVertical(), 2u);
    // Both columns fit side by side, so there is one page across and the number of page records
    // equals the number of pages down.
    EXPECT_EQ(view->pages().size(), view->pageCountVertical());
    const double bottom = view->contentRect().bottom();
    const double top = view->contentRect().y() + view->headerHeight();
    // Cards run down each page without leaving it, and the page after a full one starts under the title.
    uint64_t rowOfPrevious = 0;
    // Starting at the top position keeps the first card from counting as a page break, since its y
    // is not less than this value.
    double previousBottom = top;
    bool sawSecondPage = false;
    for (int i = 0; i < 60; ++i) {
        const auto* card = view->cardForTask(tasks[size_t(i)].get());
        ASSERT_NE(card, nullptr);
        EXPECT_LE(card->rect.bottom(), bottom + 0.001) << i;
        // Card rectangles are relative to their own page, so a card starting above the end of the
        // previous one has moved to the next page down.
        if (card->rect.y() < previousBottom) {
            EXPECT_EQ(card->rect.y(), top) << i;
            ++rowOfPrevious;
            sawSecondPage = true;
        }
        previousBottom = card->rect.bottom();
    }
    EXPECT_TRUE(sawSecondPage);
    // The loop counted page breaks, which are one fewer than the pages. This holds because the
    // 60-card column alone decides how many pages down there are.
    EXPECT_EQ(rowOfPrevious + 1, view->pageCountVertical());
    // The second page down lists the first column with its cards, and only that column.
    const auto& second = view->columnsOnPage(1);
    // Both columns stay in the list on the second page; the one-card column is present with an
    // empty task list, so index 0 is still the long column.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_FALSE(second[0].tasks.empty());
    EXPECT_TRUE(second[1].tasks.empty());

    // The title is drawn again at the top of the second page.
    const QImage page = pageImage(*view, 1);
    // The height stops a margin short of the header's end, so that ink from the first card cannot
    // pass for the title.
    const QRect title(int(view->contentRect().x() + second[0].offsetX - 2), int(view->contentRect().y()), 60,
        int(view->headerHeight() - view->margin()));
    EXPECT_TRUE(areaHoldsDrawing(page, title, Qt::white, 60, QStringLiteral("kanban_repeated_title")));
}

TEST_F(PrintKanbanTest, ACardTallerThanThePageGoesOnePageDownAndIsCut)
{
    auto& column = addColumn(1);
    QString notes;
    for (int i = 0; i < 900; ++i)
        notes += QStringLiteral("word ");
    column.tasks.front()->setNotes(notes);
    auto view = printView();
    ASSERT_FALSE(view->hadError());
    const auto* card = view->cardForTask(tasks[0].get());
    ASSERT_NE(card, nullptr);
    EXPECT_GT(card->rect.height(), view->contentRect().height() - view->headerHeight());
    // The card does not fit under the title on page one, so it moves down once. It is not
    // continued after that: the overflow adds no third page.
    EXPECT_EQ(view->pageCountVertical(), 2u);
    // The first page holds no card: empty, and drawn empty (no column title either).
    ASSERT_EQ(view->pages().size(), 2u);
    EXPECT_TRUE(view->pages()[0].isEmpty());
    EXPECT_FALSE(view->pages()[1].isEmpty());
    const QImage first = pageImage(*view, 0);
    EXPECT_TRUE(areaIsFilledWith(first, view->contentRect().toRect().adjusted(2, 2, -2, -2), Qt::white, 10,
        QStringLiteral("kanban_empty_page")));
}

TEST_F(PrintKanbanTest, ABoardWithoutTasksHasOnePageDownAndNoRecords)
{
    addColumn(0);
    addColumn(0);
    auto view = printView();
    ASSERT_FALSE(view->hadError());
    EXPECT_EQ(view->pageCountVertical(), 1u);
    EXPECT_EQ(view->pageCountHorizontal(), 1u);
    // No page record exists although pageCount() reports 1, so code walking pages() must not
    // expect pageCount() entries.
    EXPECT_TRUE(view->pages().empty());
    EXPECT_TRUE(view->cards().empty());
    EXPECT_EQ(view->pageCount(), 1u);
}

TEST_F(PrintKanbanTest, ALateCardShowsARedStripAndACompleteOneNone)
{
    auto& column = addColumn(0);
    // The third argument is the status: 1 is the one with a strip colour, 3 the one without.
    column.tasks.append(task(1, QStringLiteral("Late"), 1));
    column.tasks.append(task(2, QStringLiteral("Done"), 3));
    auto view = printView();
    ASSERT_FALSE(view->hadError());
    const QImage page = pageImage(*view, 0);
    const auto* late = view->cardForTask(tasks[0].get());
    const auto* done = view->cardForTask(tasks[1].get());
    ASSERT_TRUE(late && done);
    const QColor red = *PLPrintKanbanView::colorForStatus(1);
    const QPoint lateStrip(int(late->rect.x() + view->tagColorWidth() / 2), int(late->rect.center().y()));
    EXPECT_TRUE(pixelIs(page, lateStrip, red, 40, QStringLiteral("kanban_late_strip")));
    const QPoint doneStrip(int(done->rect.x() + view->tagColorWidth() / 2), int(done->rect.center().y()));
    // Samples the card's own fill near its right edge. The strip position of the complete card is
    // compared with this instead of a fixed colour, so the check survives a change of card
    // background.
    const QPoint doneFill(int(done->rect.right() - 8), int(done->rect.center().y()));
    EXPECT_TRUE(pixelIs(page, doneStrip, page.pixelColor(doneFill), 20, QStringLiteral("kanban_done_no_strip")));
}

// A printed card is the board's own card at the print scale: its outline is the page's card rectangle, and
// the page shows it as the board's card painter draws it there.
TEST_F(PrintKanbanTest, APrintedCardIsTheBoardsCard)
{
    config->setShowNotes(true);
    config->setShowResources(true);
    auto& column = addColumn(2);
    column.tasks.front()->setNotes(QStringLiteral("A note that wraps onto a second line of the card, it is long"));
    assign(column.tasks.front(), QStringLiteral("Ada"));
    auto view = printView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    const auto* printed = view->cardForTask(column.tasks.front().get());
    ASSERT_NE(printed, nullptr);
    const double cw = PLPrintKanbanView::printedColumnWidth(250, 1);
    // The layout takes the width of a whole board row, with a gutter on either side of the card.
    // Adding two gutters to the printed 222 points makes the outline itself come out 222 wide.
    const PLKanbanCardLayout layout
        = kanbanCardLayout(*printed->task, *config, cw + 2 * kanbanCardGutter(1), PLKanbanCardFontSet::Refreshed, 1);
    EXPECT_EQ(printed->rect.size(), QSizeF(cw, layout.outline.height()));

    const QImage page = pageImage(*view, 0);
    // This local image hides the fixture's board member for the rest of the test.
    QImage board(page.size(), QImage::Format_ARGB32_Premultiplied);
    board.fill(Qt::white);
    {
        QPainter painter(&board);
        // The outline sits at an offset inside its row. Subtracting that offset places the outline
        // exactly on the printed card's rectangle, so both images can be compared pixel by pixel.
        const QRectF row(printed->rect.x() - layout.outline.left(), printed->rect.y() - layout.outline.top(),
            cw + 2 * kanbanCardGutter(1), layout.height);
        drawKanbanCard(painter, layout, row, { printed->task.get(), config.get(), layout.tagColor, nullptr, {} },
            PLDrawContext::paper());
    }
    const QRect area = printed->rect.toAlignedRect().adjusted(-2, -2, 2, 2);
    EXPECT_TRUE(sameInkOnScreenAndPaper(
        board.copy(area), Qt::white, page.copy(area), Qt::white, 0.01, QStringLiteral("kanban-printed-card")));
}

// The smallest page comes from the settings, never from the layout before: a card taller than the page is cut
// on every layout alike, not refused once a first layout has measured it.
TEST_F(PrintKanbanTest, EveryLayoutOfTheSameBoardAndSettingsComesOutAlike)
{
    auto& column = addColumn(1);
    QString notes;
    for (int i = 0; i < 900; ++i)
        notes += QStringLiteral("word ");
    column.tasks.front()->setNotes(notes);
    config->setShowNotes(true);
    auto view = printView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    const uint64_t pages = view->pageCount();
    const QSizeF minimum = view->minimumPageSize();
    for (int i = 0; i < 2; ++i) {
        // Repeats the layout on the same view, where measurements left from the previous run could
        // leak into the next one.
        view->calculateLayout();
        EXPECT_FALSE(view->hadError()) << view->errorMsg().toStdString();
        EXPECT_EQ(view->pageCount(), pages);
        EXPECT_EQ(view->minimumPageSize(), minimum);
    }
    // The card is taller than the page, so a minimum below 100 points shows that its height did
    // not enter the figure.
    EXPECT_LT(minimum.height(), 100);
}

TEST_F(PrintKanbanTest, FitToPageScalesTheBoardAndReportsOneNeedingLessThanHalfSize)
{
    for (int i = 0; i < 5; ++i)
        addColumn(2);
    quietly([&] { settings->setContentScaleType(PLPrintContentScaleType::FitWidth); });
    auto view = printView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    // 10 + 5 × (222 + 10) = 1170 points on 842.
    EXPECT_NEAR(settings->contentScaling(), 842.0 / 1170, 1e-9);
    EXPECT_EQ(view->pageCountHorizontal(), 1u);
    // The view writes the computed scale into the settings, and that must not leave an undo step
    // for the user.
    EXPECT_FALSE(settings->undoManager()->canUndo());

    // Thirty columns need 10 + 30 × 232 = 6970 points, a scale of about 0.12 and well under one
    // half. The settings still hold about 0.72 from the first layout, so the last check shows that
    // a refused fit puts the scale back to 1.
    for (int i = 0; i < 25; ++i)
        addColumn(1);
    view = printView();
    EXPECT_TRUE(view->hadError());
    EXPECT_TRUE(view->hadPaperSizeError());
    EXPECT_GT(view->neededSize().width(), 842);
    EXPECT_DOUBLE_EQ(settings->contentScaling(), 1.0);
}

} // namespace
