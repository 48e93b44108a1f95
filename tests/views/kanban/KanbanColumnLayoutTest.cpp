#include "KanbanTestSupport.h"
#include "views/kanban/PLKanbanColumnLayout.h"

#include <random>

namespace {

// Rows of heights 40, 60, 0, 50 from an estimate of 30.
PLKanbanColumnLayout fourRows()
{
    PLKanbanColumnLayout layout;
    layout.reset(4, 30);
    layout.setMeasuredHeight(0, 40);
    layout.setMeasuredHeight(1, 60);
    layout.setMeasuredHeight(2, 0);
    layout.setMeasuredHeight(3, 50);
    return layout;
}

TEST(KanbanColumnLayout, PrefixSumsAndHitTests)
{
    const PLKanbanColumnLayout layout = fourRows();
    EXPECT_DOUBLE_EQ(layout.totalHeight(), 150);
    const double tops[] = { 0, 40, 100, 100, 150 };
    for (int64_t row = 0; row <= 4; ++row)
        EXPECT_DOUBLE_EQ(layout.yOfRow(row), tops[row]) << row;
    EXPECT_EQ(layout.rectOfRow(1, 200), QRectF(0, 40, 200, 60));
    EXPECT_TRUE(layout.rectOfRow(4, 200).isNull());
    EXPECT_TRUE(layout.rectOfRow(-1, 200).isNull());

    // A row holds its top edge and not its bottom edge; the empty row 2 holds no y.
    const std::pair<double, int64_t> hits[] = { { -0.5, -1 }, { 0, 0 }, { 39.9, 0 }, { 40, 1 }, { 99.9, 1 }, { 100, 3 },
        { 149.9, 3 }, { 150, -1 }, { 1e9, -1 } };
    for (const auto& [y, row] : hits)
        EXPECT_EQ(layout.rowAtY(y), row) << y;

    using Range = std::pair<int64_t, int64_t>;
    EXPECT_EQ(layout.rowsInRange(0, 40), (Range { 0, 0 }));
    EXPECT_EQ(layout.rowsInRange(30, 41), (Range { 0, 1 }));
    EXPECT_EQ(layout.rowsInRange(-20, 500), (Range { 0, 3 }));
    EXPECT_EQ(layout.rowsInRange(120, 130), (Range { 3, 3 }));
    EXPECT_EQ(layout.rowsInRange(150, 200), (Range { 0, -1 }));
    EXPECT_EQ(layout.rowsInRange(50, 50), (Range { 0, -1 }));
    EXPECT_EQ(PLKanbanColumnLayout().rowAtY(0), -1);
    EXPECT_EQ(PLKanbanColumnLayout().rowsInRange(0, 100), (Range { 0, -1 }));
}

TEST(KanbanColumnLayout, EstimatesMeasurementsAndEdits)
{
    PLKanbanColumnLayout layout = fourRows();
    EXPECT_TRUE(layout.isMeasured(1));
    layout.invalidateRow(1);
    EXPECT_FALSE(layout.isMeasured(1));
    EXPECT_DOUBLE_EQ(layout.heightOfRow(1), 30);
    EXPECT_DOUBLE_EQ(layout.totalHeight(), 120);

    // Inserted rows come in estimated, between the measured ones; removals close the gap.
    layout.insertRows(1, 2);
    EXPECT_EQ(layout.rowCount(), 6);
    EXPECT_DOUBLE_EQ(layout.heightOfRow(0), 40);
    EXPECT_FALSE(layout.isMeasured(1));
    EXPECT_DOUBLE_EQ(layout.yOfRow(5), 40 + 30 + 30 + 30 + 0);
    layout.removeRows(1, 3);
    EXPECT_EQ(layout.rowCount(), 3);
    EXPECT_DOUBLE_EQ(layout.totalHeight(), 90);
    EXPECT_EQ(layout.rowAtY(45), 2);
    layout.removeRows(2, 10);
    EXPECT_EQ(layout.rowCount(), 2);
    layout.insertRows(99, 1);
    EXPECT_EQ(layout.rowCount(), 3);

    layout.invalidateAll(20);
    EXPECT_DOUBLE_EQ(layout.totalHeight(), 60);
    EXPECT_FALSE(layout.isMeasured(0));
    layout.setMeasuredHeight(7, 100);
    layout.setMeasuredHeight(0, -5);
    EXPECT_DOUBLE_EQ(layout.totalHeight(), 40);
}

TEST(KanbanColumnLayout, TheFirstVisibleCardStaysAnchored)
{
    PLKanbanColumnLayout layout;
    layout.reset(1000, 50);
    // The view's top is 10 points into row 200.
    const PLKanbanScrollAnchor anchor = layout.anchorForOffset(200 * 50 + 10);
    EXPECT_EQ(anchor.row, 200);
    EXPECT_DOUBLE_EQ(anchor.offsetInRow, 10);
    // Cards above it measure taller, those below shorter: the offset follows the anchored card.
    for (int64_t row = 0; row < 200; ++row)
        layout.setMeasuredHeight(row, 70);
    for (int64_t row = 200; row < 210; ++row)
        layout.setMeasuredHeight(row, 45);
    EXPECT_DOUBLE_EQ(layout.offsetForAnchor(anchor, 400), 200 * 70 + 10);
    // The offset stays within the scroll range, and an anchor in a shrunken row stays inside it.
    EXPECT_DOUBLE_EQ(layout.offsetForAnchor({ 999, 0 }, 400), layout.totalHeight() - 400);
    EXPECT_DOUBLE_EQ(layout.offsetForAnchor({ 205, 60 }, 400), layout.yOfRow(205) + 45);
    EXPECT_DOUBLE_EQ(layout.offsetForAnchor({}, 400), 0);
    PLKanbanColumnLayout small;
    small.reset(2, 50);
    EXPECT_DOUBLE_EQ(small.offsetForAnchor({ 1, 20 }, 400), 0);
}

TEST(KanbanColumnLayout, TreeAgreesWithPlainSums)
{
    // Random heights and edits against a plain list: prefix sums and the row at every row's middle.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> height(0, 90);
    PLKanbanColumnLayout layout;
    layout.reset(517, 33);
    std::vector<double> plain(517, 33);
    for (int i = 0; i < 2000; ++i) {
        const int64_t row = int64_t(random() % plain.size());
        const double h = height(random);
        layout.setMeasuredHeight(row, h);
        plain[size_t(row)] = h;
    }
    double y = 0;
    for (size_t row = 0; row < plain.size(); ++row) {
        ASSERT_DOUBLE_EQ(layout.yOfRow(int64_t(row)), y) << row;
        if (plain[row] > 0) {
            ASSERT_EQ(layout.rowAtY(y + plain[row] / 2), int64_t(row));
        }
        y += plain[row];
    }
    EXPECT_DOUBLE_EQ(layout.totalHeight(), y);
}

class KanbanInsertionOrder : public KanbanFixture
{
};

TEST_F(KanbanInsertionOrder, CardsGoInOrderOfIdThenUid)
{
    QList<std::shared_ptr<PLTask>> column;
    for (const int64_t id : { 2, 5, 5, 9 })
        column.append(task(id, QStringLiteral("T%1").arg(id)));
    ASSERT_LT(column[1]->uid(), column[2]->uid());
    EXPECT_TRUE(kanbanTasksAreOrdered(column));

    struct Case
    {
        int64_t id;
        int64_t expected;
    };
    for (const Case c : { Case { 1, 0 }, Case { 3, 1 }, Case { 5, 3 }, Case { 7, 3 }, Case { 12, 4 } }) {
        auto t = task(c.id, QStringLiteral("New"));
        EXPECT_EQ(kanbanInsertionIndex(column, *t), c.expected) << c.id;
    }
    // A later task of an equal ID (a larger UID) goes after those already there.
    auto early = task(5, QStringLiteral("Early"));
    EXPECT_EQ(kanbanInsertionIndex(column, *early), 3);
    std::swap(column[1], column[2]);
    EXPECT_FALSE(kanbanTasksAreOrdered(column));
    EXPECT_EQ(kanbanInsertionIndex({}, *early), 0);
}

} // namespace
