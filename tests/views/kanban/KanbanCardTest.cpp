/*
 * Checks how a task becomes a card on the board, first as numbers and then as pixels. The layout
 * function turns a task, the configuration, a width and a font set into rectangles, fonts and a
 * strip colour; the cell view holds a task and the configuration and paints the card. The painting
 * tests draw a cell into an image at its top left corner and use the layout's rectangles to find
 * the pixels to compare. Scale and switches are read from the shared configuration, so a test sets
 * them before it asks for a layout or a picture.
 */
#include "KanbanTestSupport.h"
#include "platform/PLFontManager.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "support/PixelChecks.h"
#include "views/kanban/PLKanbanTableCellView.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

class KanbanCardTest : public KanbanFixture
{
protected:
    // Builds a cell on the fixture's configuration, so a later change to config also concerns the
    // cells already made.
    PLKanbanTableCellView card(const std::shared_ptr<PLTask>& t)
    {
        PLKanbanTableCellView cell;
        cell.setDisplayConfig(config);
        cell.setTask(t);
        return cell;
    }

    // The card painted at the top left of a white image at scale s (points = pixels × 1 / s).
    QImage paint(const PLKanbanTableCellView& cell, double width, PLKanbanCardState state = {})
    {
        // The painting context gets the scale the configuration has at this moment. The width
        // passed in must already be scaled by it.
        const double s = config->scaleFactor();
        // The cell works out its own height for the width, and the image is rounded up so that a
        // last fraction of a point still has a pixel.
        const double height = cell.heightForWidth(width);
        QImage image(int(std::ceil(width)), int(std::ceil(height)), QImage::Format_ARGB32_Premultiplied);
        // Tests compare the area outside the card with white, so the ground has to be filled
        // before painting.
        image.fill(Qt::white);
        QPainter painter(&image);
        cell.draw(painter, QRectF(0, 0, width, height), PLDrawContext::screen(s), state);
        return image;
    }

    // A point of the card's fill: inside the outline, right of any text, in the bottom margin.
    static QPoint fillPoint(const PLKanbanCardLayout& layout)
    {
        // At scale 1 the outline ends at least 5 points below the last text, so a point 3 above
        // its lower edge is clear of text, and 4 from the right keeps it clear of the border.
        return QPointF(layout.outline.right() - 4 * layout.scale, layout.outline.bottom() - 3 * layout.scale).toPoint();
    }

    // The colour a plain card is expected to have: the box style's cell colour, or white when the
    // style or its colour is missing.
    QColor fill() const
    {
        const PLCellStylePtr box = config->boxStyle();
        return box && box->cellColor() ? box->cellColor()->color() : QColor(Qt::white);
    }
};

TEST_F(KanbanCardTest, LayoutValuesAtScalesOneAndTwo)
{
    struct Case
    {
        double scale;
        int32_t status;
        // Measured from the card frame's left edge: 8 × s, plus the strip's 5 × s where there is
        // one. That gives 13 and 8 at scale 1, and 26 and 16 at scale 2.
        double titleLeft;
        bool strip;
    };
    const Case cases[]
        = { { 1, 1, 13, true }, { 1, 3, 8, false }, { 2, 1, 26, true }, { 2, 0, 26, true }, { 2, 3, 16, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " status " << c.status);
        // Must come before the layout, which reads the scale from the configuration, while the
        // width of 250 is scaled by the caller.
        config->setScaleFactor(c.scale);
        auto t = task(4, QStringLiteral("Write the manual"), c.status);
        const PLKanbanCardLayout layout = kanbanCardLayout(*t, *config, 250 * c.scale, PLKanbanCardFontSet::Initial);
        const double s = c.scale;
        // The card's frame keeps 8 × s from each side of the row; the outline is inset 4 × s vertically.
        EXPECT_DOUBLE_EQ(layout.cardFrame.left(), 8 * s);
        EXPECT_DOUBLE_EQ(layout.cardFrame.right(), 250 * s - 8 * s);
        EXPECT_DOUBLE_EQ(layout.outline.top(), 4 * s);
        EXPECT_DOUBLE_EQ(layout.outline.bottom(), layout.height - 4 * s);
        EXPECT_DOUBLE_EQ(layout.outlineRadius, 3.3 * s);
        EXPECT_DOUBLE_EQ(layout.titleRect.left() - layout.cardFrame.left(), c.titleLeft);
        EXPECT_DOUBLE_EQ(layout.titleRect.top(), 8 * s);
        // The task's number stands in brackets before its name.
        EXPECT_EQ(layout.title, QStringLiteral("(4) Write the manual"));
        // Statuses 0 and 1 carry a strip here and status 3 does not; a missing colour is what
        // tells the two apart.
        EXPECT_EQ(layout.tagColor.has_value(), c.strip);
        if (c.strip) {
            EXPECT_DOUBLE_EQ(layout.tagStrip.left(), layout.outline.left());
            EXPECT_DOUBLE_EQ(layout.tagStrip.width(), 5 * s);
        }
        EXPECT_TRUE(layout.titleFont.bold());
        EXPECT_DOUBLE_EQ(fontSize(layout.titleFont), 8.5 * s);
        // Nothing below the title: the bottom margin of 10 × s − 1 follows it.
        EXPECT_DOUBLE_EQ(layout.height, std::ceil(layout.titleRect.bottom() + 10 * s - 1));
    }
}

// Only statuses 0 to 2 have a colour. Others give an empty value instead of a default colour, and
// the card is then laid out without a strip.
TEST_F(KanbanCardTest, StatusColours)
{
    EXPECT_EQ(PLKanbanTableCellView::colorForStatus(0), QColor(52, 199, 89));
    EXPECT_EQ(PLKanbanTableCellView::colorForStatus(1), QColor(255, 59, 48));
    EXPECT_EQ(PLKanbanTableCellView::colorForStatus(2), QColor(255, 204, 0));
    EXPECT_FALSE(PLKanbanTableCellView::colorForStatus(3).has_value());
    EXPECT_FALSE(PLKanbanTableCellView::colorForStatus(-1).has_value());
}

TEST_F(KanbanCardTest, NotesOnlyWithTextAndTheSwitch)
{
    config->setScaleFactor(1);
    auto t = task(1, QStringLiteral("Plan"));
    // Lays the card out afresh on every call, so it sees the notes and switches as they are at
    // that moment.
    const auto shows = [&] { return kanbanCardLayout(*t, *config, 250, PLKanbanCardFontSet::Initial).showsNotes; };
    EXPECT_FALSE(shows());
    // Notes made only of spaces, tabs and line breaks count as no notes.
    t->setNotes(QStringLiteral(" \n\t "));
    EXPECT_FALSE(shows());
    t->setNotes(QStringLiteral("Ask the printer first"));
    const double withoutNotes = kanbanCardLayout(*t, *config, 250, PLKanbanCardFontSet::Initial).titleRect.bottom();
    const PLKanbanCardLayout layout = kanbanCardLayout(*t, *config, 250, PLKanbanCardFontSet::Initial);
    ASSERT_TRUE(layout.showsNotes);
    // The notes follow 2 points below the title.
    EXPECT_DOUBLE_EQ(layout.notesRect.top(), withoutNotes + 2);
    EXPECT_DOUBLE_EQ(fontSize(layout.notesFont), 7.5);
    EXPECT_FALSE(layout.notesFont.bold());
    EXPECT_GT(layout.height, layout.notesRect.bottom());
    // The switch wins over the text: the task still has its notes, but the card leaves them out.
    config->setShowNotes(false);
    EXPECT_FALSE(shows());
    // Long notes wrap and make the card taller, never wider.
    config->setShowNotes(true);
    // 300 characters are far more than one line of a 250 point card can hold, so the text has to
    // wrap.
    t->setNotes(QString(QStringLiteral("word ")).repeated(60));
    const PLKanbanCardLayout wrapped = kanbanCardLayout(*t, *config, 250, PLKanbanCardFontSet::Initial);
    EXPECT_GT(wrapped.notesRect.height(), 3 * layout.notesRect.height());
    // The frame ends at 250 - 8 = 242, and the text keeps another 8 from it, so it may reach 234
    // at most.
    EXPECT_LE(wrapped.notesRect.right(), wrapped.cardFrame.right() - 8);
}

TEST_F(KanbanCardTest, RefreshedCardsUseTheSmallerFonts)
{
    config->setScaleFactor(2);
    auto t = task(1, QStringLiteral("Plan"));
    t->setNotes(QStringLiteral("Some notes"));
    assign(t, QStringLiteral("Ann"));
    PLKanbanTableCellView cell = card(t);
    // The first fonts at scale 2: 8.5 × 2 = 17 for the title and 7.5 × 2 = 15 for the notes.
    EXPECT_DOUBLE_EQ(fontSize(cell.layoutForWidth(300).titleFont), 17);
    EXPECT_DOUBLE_EQ(fontSize(cell.layoutForWidth(300).notesFont), 15);
    // This call switches the cell to the second font set, although no setting has changed. Title
    // and notes lose half a point before scaling, so 17 becomes 16 and 15 becomes 14.
    cell.displayConfigDidChange();
    const PLKanbanCardLayout& refreshed = cell.layoutForWidth(300);
    EXPECT_DOUBLE_EQ(fontSize(refreshed.titleFont), 16);
    EXPECT_TRUE(refreshed.titleFont.bold());
    EXPECT_DOUBLE_EQ(fontSize(refreshed.notesFont), 14);
    EXPECT_DOUBLE_EQ(fontSize(refreshed.resourceFont), 16);
    EXPECT_FALSE(refreshed.resourceFont.bold());
    // A new task lays the reused card out with the first fonts again.
    cell.setTask(task(2, QStringLiteral("Build")));
    EXPECT_DOUBLE_EQ(fontSize(cell.layoutForWidth(300).titleFont), 17);
}

TEST_F(KanbanCardTest, ThreeResourceLines)
{
    for (const double s : { 1.0, 2.0 }) {
        SCOPED_TRACE(s);
        config->setScaleFactor(s);
        auto t = task(7, QStringLiteral("Paint"));
        assign(t, QStringLiteral("Ann"));
        assign(t, QStringLiteral("Bob"));
        assign(t, QStringLiteral("Cyd"));
        // Asserted because the loop below reads three lines by index.
        ASSERT_EQ(t->assignments().size(), 3);
        const PLKanbanCardLayout layout = kanbanCardLayout(*t, *config, 250 * s, PLKanbanCardFontSet::Initial);
        ASSERT_TRUE(layout.showsResources);
        ASSERT_EQ(layout.resourceLines.size(), 3u);
        // The icon's side, rounded up to whole points: 11 at scale 1 and 22 at scale 2, where 21.2
        // is rounded up. One line with its gap of 2 × s takes 13 or 26, so three take 39 or 78.
        const double d = std::ceil(10.6 * s);
        EXPECT_DOUBLE_EQ(layout.resourcesRect.top(), layout.titleRect.bottom() + 2 * s);
        EXPECT_DOUBLE_EQ(layout.resourcesRect.height(), 3 * (d + 2 * s));
        QStringList names;
        for (size_t i = 0; i < 3; ++i) {
            const PLKanbanCardResourceLine& line = layout.resourceLines[i];
            names << line.name;
            // The first icon sits 1 point below the top, whatever the scale. At scale 1 the icons
            // start 1, 14 and 27 points down, at scale 2 they start 1, 27 and 53 down.
            EXPECT_DOUBLE_EQ(line.iconRect.top(), layout.resourcesRect.top() + 1 + double(i) * (d + 2 * s));
            EXPECT_EQ(line.iconRect.size(), QSizeF(d, d));
            // The gap between icon and name is 2 points at both scales, so the name starts 13 or
            // 24 to the right of the icon's left edge.
            EXPECT_DOUBLE_EQ(line.nameRect.left(), line.iconRect.left() + d + 2);
            EXPECT_DOUBLE_EQ(line.nameRect.top(), line.iconRect.top());
        }
        // The lines keep the order in which the resources were assigned.
        EXPECT_EQ(names, (QStringList { QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cyd") }));
        EXPECT_DOUBLE_EQ(layout.height, std::ceil(layout.resourcesRect.bottom() + 10 * s - 1));

        // Painted: every line holds its name's text beside its icon.
        PLKanbanTableCellView cell = card(t);
        // The cell is painted at the image's origin with the width used for the layout above, so
        // the layout's rectangles serve as pixel areas.
        const QImage image = paint(cell, 250 * s);
        for (const PLKanbanCardResourceLine& line : layout.resourceLines)
            EXPECT_TRUE(
                areaHoldsDrawing(image, line.nameRect.toAlignedRect(), fill(), 60, QStringLiteral("kanban-resources")));

        config->setShowResources(false);
        EXPECT_FALSE(kanbanCardLayout(*t, *config, 250 * s, PLKanbanCardFontSet::Initial).showsResources);
        // The configuration outlives this turn of the loop, and the next scale needs the resources
        // shown again.
        config->setShowResources(true);
    }
}

TEST_F(KanbanCardTest, StripOutlineAndFill)
{
    for (const double s : { 1.0, 2.0 }) {
        SCOPED_TRACE(s);
        config->setScaleFactor(s);
        const double width = 220 * s;
        auto late = task(1, QStringLiteral("Late"), 1);
        auto done = task(2, QStringLiteral("Done"), 3);
        PLKanbanTableCellView lateCard = card(late);
        PLKanbanTableCellView doneCard = card(done);
        // One layout serves both pictures: the cards have the same width and a short title each,
        // so their outlines coincide.
        const PLKanbanCardLayout& layout = lateCard.layoutForWidth(width);
        const QImage lateImage = paint(lateCard, width);
        const QImage doneImage = paint(doneCard, width);
        const int midY = int(layout.outline.center().y());
        // The red strip covers 5 × s from the outline's left edge (its outline stroke aside).
        const QColor red = QColor(255, 59, 48);
        // The middle of the strip, 2.5 × s into its 5 × s, away from the outline's stroke and from
        // the strip's right edge.
        const int stripInside = int(layout.outline.left() + 2.5 * s);
        EXPECT_TRUE(pixelIs(lateImage, { stripInside, midY }, red, 40, QStringLiteral("kanban-late")));
        // One pixel past the strip the card's fill has to begin.
        EXPECT_TRUE(pixelIs(
            lateImage, { int(layout.outline.left() + 5 * s + 1), midY }, fill(), 3, QStringLiteral("kanban-late")));
        // Status 3 has no strip, so the same place shows plain fill.
        EXPECT_TRUE(pixelIs(doneImage, { stripInside, midY }, fill(), 3, QStringLiteral("kanban-done")));
        // The border of the configuration (by default 29, 155, 246) and the card's fill.
        const QColor border = config->borderColor() ? config->borderColor()->color() : QColor(29, 155, 246);
        // Just inside the right edge, where the border's stroke lies.
        const QPoint edge(int(layout.outline.right()) - 1, midY);
        EXPECT_TRUE(pixelIs(doneImage, edge, border, 40, QStringLiteral("kanban-done")));
        EXPECT_TRUE(pixelIs(doneImage, fillPoint(layout), fill(), 3, QStringLiteral("kanban-done")));
        // Outside the outline the row stays clear.
        EXPECT_TRUE(
            pixelIs(doneImage, { int(layout.outline.left()) - 2, midY }, Qt::white, 0, QStringLiteral("kanban-done")));
    }
}

// One painter for the board and its printed pages: the same card, with notes, resources and its strip, painted
// for the screen and for paper puts the same ink in the same places; a selection shows on the screen only.
TEST_F(KanbanCardTest, ScreenAndPaperPaintTheSameCard)
{
    // Both switches are set here so that the comparison covers every part of the card, whatever
    // the configuration starts with.
    config->setShowNotes(true);
    config->setShowResources(true);
    auto t = task(7, QStringLiteral("Print me"), 1);
    t->setNotes(QStringLiteral("Notes on two words"));
    assign(t, QStringLiteral("Ada"));
    PLKanbanTableCellView cell = card(t);
    const double width = 220;
    const double height = cell.heightForWidth(width);
    // Differs from paint() in taking the whole context, so that screen and paper share size,
    // ground and cell, and nothing but the context and the state can make a difference.
    const auto painted = [&](const PLDrawContext& context, PLKanbanCardState state) {
        QImage image(int(width), int(std::ceil(height)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        cell.draw(painter, QRectF(0, 0, width, height), context, state);
        return image;
    };
    const QImage screen = painted(PLDrawContext::screen(), {});
    // The paper card is passed as selected and is still compared with an unselected screen card,
    // so a selection painted on paper would fail here.
    const QImage paper = painted(PLDrawContext::paper(), { true, false });
    EXPECT_TRUE(sameInkOnScreenAndPaper(screen, Qt::white, paper, Qt::white, 0.01, QStringLiteral("kanban-paired")));
    const PLKanbanCardLayout& layout = cell.layoutForWidth(width);
    EXPECT_TRUE(pixelIs(paper, fillPoint(layout), fill(), 3, QStringLiteral("kanban-paired-paper")));
}

TEST_F(KanbanCardTest, CriticalCardsUseTheAttentionColour)
{
    // Status 3 keeps the strip out of the picture, so the colours come from the critical mark
    // alone.
    auto t = task(3, QStringLiteral("Critical"), 3);
    t->setCritical(true);
    PLKanbanTableCellView cell = card(t);
    const PLKanbanCardLayout& layout = cell.layoutForWidth(220);
    // Worked out once and used for both pictures, so the switch may change colours but has to
    // leave the outline where it is.
    const QPoint edge(int(layout.outline.right()) - 1, int(layout.outline.center().y()));
    const QColor border = config->borderColor() ? config->borderColor()->color() : QColor(29, 155, 246);
    // A critical task alone changes nothing: until the configuration's switch is on, the card
    // keeps the ordinary border.
    EXPECT_TRUE(pixelIs(paint(cell, 220), edge, border, 40, QStringLiteral("kanban-critical-off")));

    config->setIndicateCriticalTasks(true);
    const PLColorPtr attention = config->attentionColor();
    ASSERT_TRUE(attention);
    const QImage image = paint(cell, 220);
    // With the switch on, the border takes the attention colour itself and the fill a colour
    // derived from it.
    EXPECT_TRUE(pixelIs(image, edge, attention->color(), 40, QStringLiteral("kanban-critical")));
    EXPECT_TRUE(
        pixelIs(image, fillPoint(layout), defaultFillColor(attention)->color(), 3, QStringLiteral("kanban-critical")));
}

// A selected card is tinted toward the selection's blue with a blue line round it; its texts (the box style's
// and the attention colour of a critical card) stay about as readable as on the plain card.
TEST_F(KanbanCardTest, SelectedCardsAreTintedWithAnOutlineKeepTheirTextReadableAndDragUnselected)
{
    auto t = task(3, QStringLiteral("Chosen"), 3);
    PLKanbanTableCellView cell = card(t);
    const PLKanbanCardLayout& layout = cell.layoutForWidth(220);
    const QImage plain = paint(cell, 220);
    // The first flag of the state is the selection, the second the context menu's mark.
    const QImage selected = paint(cell, 220, { true, false });
    const PLCellStylePtr box = config->boxStyle();
    const QColor text = box && box->fontColor() ? box->fontColor()->color() : QColor(Qt::black);
    const QColor tinted = selected.pixelColor(fillPoint(layout));
    EXPECT_TRUE(pixelIsNot(
        selected, fillPoint(layout), plain.pixelColor(fillPoint(layout)), 8, QStringLiteral("kanban-selected")))
        << "the selection shows";
    // Compares the text colour on the plain fill with the same colour on the tinted one, so a
    // stronger tint can fail here even though the selection shows.
    EXPECT_TRUE(textStaysReadable(text, plain.pixelColor(fillPoint(layout)), tinted));
    ASSERT_TRUE(config->attentionColor());
    EXPECT_TRUE(textStaysReadable(config->attentionColor()->color(), plain.pixelColor(fillPoint(layout)), tinted));
    // The outline is the selection's blue.
    const QPoint edge(int(layout.outline.right()) - 1, int(layout.outline.center().y()));
    EXPECT_TRUE(pixelIs(selected, edge, selectionHighlightColor(), 40, QStringLiteral("kanban-selected")));
    // The context menu's outline is wider, in the selection colour.
    const QImage menu = paint(cell, 220, { false, true });
    // One pixel further in than the border check above: a plain card shows its fill there, and
    // only a wider outline reaches it.
    EXPECT_TRUE(pixelIsNot(menu, QPoint(edge.x() - 1, edge.y()), plain.pixelColor(edge.x() - 1, edge.y()), 20,
        QStringLiteral("kanban-menu")));

    // The dragged image is the card unselected, on a transparent ground.
    const QImage drag = cell.dragImage(220);
    // The sizes must agree before the layout's points can be used on the dragged image as well.
    ASSERT_EQ(drag.size(), plain.size());
    EXPECT_TRUE(pixelIs(drag, fillPoint(layout), fill(), 3, QStringLiteral("kanban-drag")));
    // The corner lies outside the outline, which starts 4 points down, and must be left unpainted
    // instead of white.
    EXPECT_EQ(drag.pixelColor(1, 1).alpha(), 0);
}

} // namespace
