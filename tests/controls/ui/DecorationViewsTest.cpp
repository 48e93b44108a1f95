/*
 * Tests small decoration widgets by their geometry after a resize and by the pixels they paint.
 * paintWidget() renders a widget into an image, and pixelIs() compares one point of it with an
 * expected colour within a tolerance. The divider colours come from processValues() or
 * PLSplitView, so these checks follow the configured colour.
 */
#include "controls/ui/PLFooterView.h"
#include "controls/ui/PLGradientHorizontalLine.h"
#include "controls/ui/PLListHeaderView.h"
#include "controls/ui/PLSplitView.h"
#include "controls/ui/PLTableFooterView.h"
#include "controls/ui/PLTitleInfoBgView.h"
#include "document/PLProcessValues.h"
#include "support/PixelChecks.h"

#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Passing DrawChildren alone leaves out Qt's window background, so pixels the widget does not
// paint keep the given background colour.
QImage paintWidget(QWidget& widget, const QColor& background = Qt::white)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// The button is right-aligned 4 from the edge: at the fitted width, button + 8, that gives x = 4,
// and at 300 it gives 300 − button − 4.
TEST(TitleInfoBgView, SizesItselfAroundItsButtonAndStays21High)
{
    PLTitleInfoBgView strip;
    strip.resize(200, 40);
    strip.show(); // resize events reach shown widgets
    EXPECT_EQ(strip.height(), 21);
    auto* button = new QPushButton(&strip);
    strip.setTitle("Details");
    EXPECT_EQ(strip.title(), "Details");
    EXPECT_EQ(button->text(), "Details");
    EXPECT_EQ(strip.width(), button->width() + 8);
    EXPECT_EQ(button->pos(), QPoint(4, 4));
    strip.resize(300, 40);
    EXPECT_EQ(strip.height(), 21);
    EXPECT_EQ(button->pos(), QPoint(300 - button->width() - 4, 4));
    int clicks = 0;
    strip.setAction([&] { ++clicks; });
    button->click();
    EXPECT_EQ(clicks, 1);
}

// With no button child the title is not kept for later, and the fitted width of the test above is
// not applied.
TEST(TitleInfoBgView, WithoutAButtonIgnoresEverything)
{
    PLTitleInfoBgView strip;
    strip.resize(120, 21);
    strip.setTitle("Ignored");
    strip.setButtonToolTip("tip");
    strip.setAction([] {});
    EXPECT_TRUE(strip.title().isEmpty());
    EXPECT_FALSE(strip.hasAction());
    EXPECT_EQ(strip.width(), 120);
}

// Opacity needs both the draw flag and a colour with full alpha; 128 of 255 is not enough.
TEST(ListHeaderView, OpaqueOnlyWithAnOpaqueBackgroundColour)
{
    PLListHeaderView header;
    EXPECT_TRUE(header.drawBorderLine());
    EXPECT_FALSE(header.isOpaque());
    header.setDrawBackground(true);
    EXPECT_FALSE(header.isOpaque()); // no colour
    header.setBackgroundColor(QColor(255, 0, 0, 128));
    EXPECT_FALSE(header.isOpaque());
    header.setBackgroundColor(QColor(255, 0, 0));
    EXPECT_TRUE(header.isOpaque());
}

// At height 20 the divider is row 19, drawn over the blue. Checking x = 0 shows that it has no
// indent.
TEST(ListHeaderView, PaintsItsBackgroundAndTheBottomDivider)
{
    PLListHeaderView header;
    header.resize(100, 20);
    header.setDrawBackground(true);
    header.setBackgroundColor(QColor(0, 0, 255));
    const QColor divider = processValues()->separatorLineColor;
    const QImage image = paintWidget(header);
    EXPECT_TRUE(pixelIs(image, { 50, 10 }, QColor(0, 0, 255), 2, "list-header"));
    EXPECT_TRUE(pixelIs(image, { 50, 19 }, divider, 2, "list-header"));
    EXPECT_TRUE(pixelIs(image, { 0, 19 }, divider, 2, "list-header"));
}

// At height 11 the line lies in the middle row, y = 5. The indent is 10 wide, so x = 5 stays white
// and x = 10 is already coloured.
TEST(GradientHorizontalLine, LeavesTheIndentOnTheLeft)
{
    PLGradientHorizontalLine line;
    line.resize(100, 11);
    const QColor divider = processValues()->separatorLineColor;
    const QImage image = paintWidget(line, Qt::white);
    EXPECT_TRUE(pixelIs(image, { 5, 5 }, Qt::white, 0, "gradient-line"));
    EXPECT_TRUE(pixelIs(image, { 10, 5 }, divider, 2, "gradient-line"));
    EXPECT_TRUE(pixelIs(image, { 99, 5 }, divider, 2, "gradient-line"));
    EXPECT_TRUE(pixelIs(image, { 50, 4 }, Qt::white, 0, "gradient-line"));
}

TEST(SplitView, DividerIsTheSharedSeparatorColour)
{
    PLSplitView split;
    split.addWidget(new QWidget);
    split.addWidget(new QWidget);
    split.resize(101, 40);
    split.show();
    // 50 + 50 in a width of 101 leaves one column for the divider.
    split.setSizes({ 50, 50 });
    const QImage image = paintWidget(split, Qt::black);
    const int x = split.handle(1)->geometry().center().x();
    EXPECT_TRUE(pixelIs(image, { x, 20 }, PLSplitView::dividerColor(), 2, "split-view"));
}

// The separator shows once the table is higher than the scroll area less the footer: 400 − 30 =
// 370, so 380 shows it and 100 hides it.
TEST(TableFooterView, SeparatorFollowsTheTableHeightAndMovesBetweenTables)
{
    PLFooterScrollView scroll;
    scroll.resize(200, 400);
    scroll.show();
    auto* table = new QWidget;
    table->resize(200, 300);
    scroll.setWidget(table);
    scroll.setWidgetResizable(false);

    auto* footer = new PLTableFooterView;
    footer->resize(200, 30);
    auto* separator = new QWidget(footer);
    footer->setTableSeparator(separator);
    // Only the table is passed in; the footer finds the scroll area around it and installs itself
    // there.
    footer->setTableView(table);
    EXPECT_EQ(scroll.footerView(), footer);
    EXPECT_TRUE(separator->isHidden()); // 300 ≤ 400 − 30
    table->resize(200, 380);
    EXPECT_FALSE(separator->isHidden());
    table->resize(200, 100);
    EXPECT_TRUE(separator->isHidden());

    // A second table: the footer leaves the first scroll area before it joins the new one.
    PLFooterScrollView other;
    other.resize(200, 100);
    other.show();
    auto* otherTable = new QWidget;
    otherTable->resize(200, 90);
    other.setWidget(otherTable);
    footer->setTableView(otherTable);
    EXPECT_EQ(scroll.footerView(), nullptr);
    EXPECT_EQ(other.footerView(), footer);
    EXPECT_FALSE(separator->isHidden()); // 90 > 100 − 30
    // A height of 10 is below both limits, 370 and 70, so a footer still measuring the old table
    // would hide the separator.
    table->resize(200, 10); // the old table no longer moves it
    EXPECT_FALSE(separator->isHidden());
}
