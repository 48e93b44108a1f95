/*
 * Tests PLKanbanTableView with 400 cards in a view of 250 by 300 points: its scroll range,
 * scrolling to a row, painting, and selection with the mouse. The constructor gives the tasks to
 * view.cards() and then calls cardsDidChange, so that the view takes up the new column. Clicks go
 * straight to the viewport, at points worked out from the layout and the scroll bar.
 */
#include "../KanbanTestSupport.h"
#include "styles/PLColor.h"
#include "support/PixelChecks.h"
#include "views/kanban/ui/PLKanbanTableView.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

class KanbanTableViewTest : public KanbanFixture
{
protected:
    KanbanTableViewTest()
    {
        config->setScaleFactor(1);
        QList<std::shared_ptr<PLTask>> column;
        // Notes on every third task make the row heights differ, and every fourth task is late,
        // task 200 among them.
        for (int i = 1; i <= 400; ++i) {
            auto t = task(i, QStringLiteral("Task %1").arg(i), i % 4 == 0 ? 1 : 3);
            if (i % 3 == 0)
                t->setNotes(QString(QStringLiteral("note ")).repeated(25));
            column.append(t);
        }
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(250, 300);
        view.show();
        view.cards().setDisplayConfig(config);
        view.cards().setTasks(column);
        view.cardsDidChange();
    }

    void click(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), view.viewport()->mapToGlobal(QPointF(at)),
            Qt::LeftButton, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }

    QPoint centreOfRow(int64_t row) const
    {
        // The layout counts from the top of the column, so the scroll position is taken off to get
        // a point in the viewport.
        const QRectF rect = view.cards().layout().rectOfRow(row, view.viewport()->width());
        return QPointF(rect.center().x(), rect.center().y() - view.verticalScrollBar()->value()).toPoint();
    }

    PLKanbanTableView view;
};

TEST_F(KanbanTableViewTest, ScrollsOverMeasuredCardsAndPaintsThem)
{
    ASSERT_EQ(view.viewport()->size(), QSize(250, 300));
    // The scroll range covers the column's heights, estimates included.
    EXPECT_EQ(view.verticalScrollBar()->maximum(),
        int(std::ceil(view.cards().layout().totalHeight() - view.viewport()->height())));
    view.scrollRowToVisible(199);
    // Read after scrolling, because measuring cards on the way can move the row's top.
    const QRectF rect = view.cards().layout().rectOfRow(199, view.viewport()->width());
    const int offset = view.verticalScrollBar()->value();
    EXPECT_TRUE(view.cards().layout().isMeasured(199));
    // One point of slack on both edges, as the scroll bar holds whole numbers and card heights may
    // be fractions.
    EXPECT_LE(offset, rect.top() + 1);
    EXPECT_GE(offset + view.viewport()->height(), rect.bottom() - 1);

    const QImage image = view.viewport()->grab().toImage();
    // Task 200 (row 199) is late: its strip is red at the card's left edge.
    ASSERT_EQ(view.cards().taskAtRow(199)->status(), 1);
    const QPoint strip(8 + 2, int(rect.center().y()) - offset);
    EXPECT_TRUE(colorsMatch(image.pixelColor(strip), QColor(255, 59, 48), 40))
        << image.pixelColor(strip).name().toStdString();
}

TEST_F(KanbanTableViewTest, ClicksSelectAloneOrCollectWithModifiers)
{
    int changes = 0;
    view.setSelectionDidChange([&] { ++changes; });
    click(centreOfRow(1));
    EXPECT_EQ(view.selectedRows(), QSet<int64_t> { 1 });
    click(centreOfRow(2), Qt::ControlModifier);
    EXPECT_EQ(view.selectedRows(), (QSet<int64_t> { 1, 2 }));
    // A modifier click toggles: row 1 was selected, so it drops out of { 1, 2 } and row 2 stays.
    click(centreOfRow(1), Qt::ShiftModifier);
    EXPECT_EQ(view.selectedRows(), QSet<int64_t> { 2 });
    click(centreOfRow(0));
    EXPECT_EQ(view.selectedRows(), QSet<int64_t> { 0 });
    // Clicking the selected card alone again changes nothing.
    click(centreOfRow(0));
    // The four different selections { 1 }, { 1, 2 }, { 2 } and { 0 } each gave one call; the
    // repeated click gave none.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(view.rowAt(centreOfRow(3)), 3);
}

} // namespace
