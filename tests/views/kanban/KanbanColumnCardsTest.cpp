/*
 * Exercises PLKanbanColumnCards without a view: a fixture fills one column with made-up tasks at a
 * width of 250, and the tests measure, edit and paint it. Each row starts with a common estimated
 * height and gets its real one when measureVisibleCards reaches it, so the layout's numbers are
 * compared with heightForWidth of the cards themselves. The offset that measureVisibleCards
 * returns is the one the tests go on to use for anchoring and painting.
 */
#include "KanbanTestSupport.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "support/PixelChecks.h"
#include "views/kanban/PLKanbanColumnCards.h"

#include <QImage>
#include <QPainter>

namespace {

class KanbanColumnCardsTest : public KanbanFixture
{
protected:
    // Tasks 1 ... n, every third with notes long enough to wrap, every fifth late.
    void fill(int n)
    {
        QList<std::shared_ptr<PLTask>> column;
        // Row n holds task n + 1. With fill(12), tasks 5 and 10 get status 1, and tasks 3, 6, 9
        // and 12 get notes.
        for (int i = 1; i <= n; ++i) {
            auto t = task(i, QStringLiteral("Task %1").arg(i), i % 5 == 0 ? 1 : 3);
            if (i % 3 == 0)
                t->setNotes(QString(QStringLiteral("note ")).repeated(30));
            column.append(t);
        }
        cards.setDisplayConfig(config);
        cards.setWidth(250);
        cards.setTasks(column);
    }

    PLKanbanColumnCards cards;
};

TEST_F(KanbanColumnCardsTest, CardsInViewAreMeasuredAndTheTopCardStays)
{
    fill(300);
    const double estimate = cards.estimatedCardHeight();
    EXPECT_GT(estimate, 18);
    // No row is measured yet, so the total is the estimate times the row count.
    EXPECT_DOUBLE_EQ(cards.layout().totalHeight(), 300 * estimate);
    // A card without notes or resources is exactly as high as the estimate.
    EXPECT_DOUBLE_EQ(cards.cardAtRow(0)->heightForWidth(250), estimate);

    // Scrolled to row 150: the cards covering the view are measured, the others are not.
    const double offset = cards.layout().yOfRow(150) + 5;
    // The view's top lies inside row 150, and only heights above that row could shift it, so the
    // same offset is expected back.
    const double corrected = cards.measureVisibleCards(offset, 400);
    EXPECT_DOUBLE_EQ(corrected, offset);
    const auto [first, last] = cards.layout().rowsInRange(corrected, corrected + 400);
    EXPECT_EQ(first, 150);
    for (int64_t row = first; row <= last; ++row) {
        ASSERT_TRUE(cards.layout().isMeasured(row)) << row;
        EXPECT_DOUBLE_EQ(cards.layout().heightOfRow(row), cards.cardAtRow(row)->heightForWidth(250)) << row;
    }
    EXPECT_FALSE(cards.layout().isMeasured(0));
    // The probe sits 20 rows past the last visible one, so the test leaves open whether rows just
    // below the view are measured as well.
    EXPECT_FALSE(cards.layout().isMeasured(last + 20));
    // A card with notes (row 152 is task 153) measures taller than the estimate.
    EXPECT_GT(cards.layout().heightOfRow(152), estimate);

    // Measuring the cards above the view later keeps the top card where the view shows it.
    const PLKanbanScrollAnchor anchor = cards.layout().anchorForOffset(corrected);
    // This replaces estimates above row 150 by real heights, so the old offset no longer points at
    // the same card. The anchor holds the row and the 5 points inside it, which offsetForAnchor
    // turns into an offset again from the new heights.
    cards.measureVisibleCards(0, 4000);
    const double kept = cards.layout().offsetForAnchor(anchor, 400);
    EXPECT_EQ(cards.layout().rowAtY(kept), 150);
    EXPECT_DOUBLE_EQ(kept - cards.layout().yOfRow(150), 5);
}

TEST_F(KanbanColumnCardsTest, InsertRemoveAndInvalidate)
{
    fill(5);
    auto extra = task(3, QStringLiteral("Another three"));
    // The extra task shares ID 3 with the one in row 2 but was made later, so it goes behind it,
    // to row 3. Inserting the same task again returns its row and adds nothing.
    EXPECT_EQ(cards.insertTask(extra), 3);
    EXPECT_EQ(cards.insertTask(extra), 3);
    EXPECT_EQ(cards.rowCount(), 6);
    EXPECT_TRUE(kanbanTasksAreOrdered(cards.tasks()));
    for (int64_t row = 0; row < cards.rowCount(); ++row)
        EXPECT_EQ(cards.rowForTask(cards.taskAtRow(row).get()), row);
    EXPECT_EQ(cards.removeTask(tasks[0].get()), 0);
    // A task that is no longer in the column gives -1 and leaves the rows as they are.
    EXPECT_EQ(cards.removeTask(tasks[0].get()), -1);
    EXPECT_EQ(cards.rowForTask(extra.get()), 2);
    EXPECT_EQ(cards.layout().rowCount(), 5);

    // A changed task is measured again: its notes make it taller.
    cards.measureVisibleCards(0, 1000);
    // Task 1 is gone, so row 0 now shows task 2, which is tasks[1]: the fixture's list keeps the
    // order of creation and does not follow the column.
    const double before = cards.layout().heightOfRow(0);
    tasks[1]->setNotes(QString(QStringLiteral("more ")).repeated(40));
    cards.invalidateTask(tasks[1].get());
    EXPECT_FALSE(cards.layout().isMeasured(0));
    cards.measureVisibleCards(0, 1000);
    EXPECT_GT(cards.layout().heightOfRow(0), before);
    EXPECT_EQ(cards.taskAtRow(99), nullptr);
}

TEST_F(KanbanColumnCardsTest, PaintsTheCardsOfTheDirtyRectangle)
{
    fill(12);
    const double offset = cards.measureVisibleCards(cards.layout().yOfRow(4), 300);
    // Layout rectangles are in column coordinates; taking the offset away gives the place in the
    // image.
    const auto rowRect = [&](int64_t row) { return cards.layout().rectOfRow(row, 250).translated(0, -offset); };
    // Only the lower half is dirty; the first card wholly inside it is selected.
    const QRectF dirty(0, 150, 250, 150);
    int64_t selected = -1;
    for (int64_t row = 0; row < cards.rowCount() && selected < 0; ++row) {
        if (rowRect(row).top() >= dirty.top())
            selected = row;
    }
    ASSERT_GE(selected, 0);
    QImage image(250, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    cards.paint(painter, offset, dirty, { selected }, -1, PLDrawContext::screen());
    painter.end();

    const PLCellStylePtr box = config->boxStyle();
    // A box style without a cell colour counts as white.
    const PLColorPtr base = box && box->cellColor() ? box->cellColor() : PLColor::whiteColor();
    int checked = 0;
    for (int64_t row = 0; row < cards.rowCount(); ++row) {
        const QRectF rect = rowRect(row);
        const QPoint strip(8 + 2, int(rect.center().y()));
        const PLKanbanCardLayout& card = cards.cardAtRow(row)->layoutForWidth(250);
        // A point near the lower right corner of the outline, its insets scaled with the card,
        // where the plain fill is expected.
        const QPoint inside
            = QPointF(card.outline.right() - 4 * card.scale, rect.top() + card.outline.bottom() - 3 * card.scale)
                  .toPoint();
        // Cards wholly above the dirty area must still show the image's white. Cards that cross
        // its edge at y = 150 fall into neither branch.
        if (rect.bottom() <= dirty.top() && rect.top() >= 0) {
            EXPECT_TRUE(pixelIs(image, strip, Qt::white, 0, QStringLiteral("kanban-column"))) << row;
        } else if (rect.top() >= dirty.top() && rect.bottom() <= dirty.bottom()) {
            ++checked;
            if (cards.taskAtRow(row)->status() == 1) {
                EXPECT_TRUE(pixelIs(image, strip, QColor(255, 59, 48), 40, QStringLiteral("kanban-column"))) << row;
            }
            const QColor fill = row == selected ? selectedFillColor(base->color()) : base->color();
            EXPECT_TRUE(pixelIs(image, inside, fill, 3, QStringLiteral("kanban-column"))) << row;
        }
    }
    // Keeps the loop from passing without having looked at painted cards.
    EXPECT_GE(checked, 2);
}

} // namespace
