#include "grid/ui/PLColumnDrag.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QCursor>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace PLColumnDrag;

namespace {

QStringList letters(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QString(QChar('a' + i)));
    return list;
}

// Applies moves as the configuration makes them: take the column out, insert it at `to`.
QStringList applyMoves(QStringList order, const std::vector<std::pair<int64_t, int64_t>>& moves)
{
    for (const auto& [from, to] : moves) {
        const QString column = order.takeAt(qsizetype(from));
        order.insert(qsizetype(to), column);
    }
    return order;
}

// A configuration that allows and shows the columns it is told.
class ReferenceConfig : public PLGridViewDisplayConfig
{
public:
    bool currentTableContainsColumnWithName(const QString& identifier) const override
    {
        return shown.contains(identifier);
    }
    bool canInsertColumnWithName(const QString& identifier) const override { return allowed.contains(identifier); }
    QStringList shown;
    QStringList allowed;
};

} // namespace

TEST(ColumnDragRules, DroppedColumnsLandBeforeOrAfterTheTarget)
{
    // Five columns a..e; the selected run, the column dropped on, where the run then starts and the order.
    struct Case
    {
        int64_t first;
        int64_t count;
        int64_t target;
        int64_t destination;
        const char* order;
    };
    const Case cases[] = {
        { 1, 2, 4, 3, "adebc" }, // 1 and 2 onto 4: after it, at 3 and 4
        { 3, 2, 1, 1, "adebc" }, // 3 and 4 onto 1: before it, at 1 and 2
        { 0, 1, 4, 4, "bcdea" },
        { 4, 1, 0, 0, "eabcd" },
        { 2, 1, 3, 3, "abdce" },
        { 2, 1, 1, 1, "acbde" },
        { 0, 5, 0, 0, "abcde" },
    };
    for (const Case& c : cases) {
        const int64_t last = c.first + c.count - 1;
        const int64_t destination = moveDestination(c.target, last, c.count);
        EXPECT_EQ(destination, c.destination) << c.first << "+" << c.count << " onto " << c.target;
        EXPECT_EQ(
            orderAfterMove(letters(5), c.first, c.count, destination).join(QString()), QString::fromLatin1(c.order))
            << c.first << "+" << c.count << " onto " << c.target;
    }
}

TEST(ColumnDragRules, PlannedMovesReachTheOrderWithOneMovePerColumn)
{
    // Every run of every length dropped on every column outside it, in a table of seven columns.
    const QStringList before = letters(7);
    for (int64_t first = 0; first < 7; ++first) {
        for (int64_t count = 1; first + count <= 7; ++count) {
            for (int64_t target = 0; target < 7; ++target) {
                if (target >= first && target < first + count)
                    continue;
                const int64_t destination = moveDestination(target, first + count - 1, count);
                const QStringList after = orderAfterMove(before, first, count, destination);
                const QStringList moved = before.mid(qsizetype(first), qsizetype(count));
                const auto moves = planColumnMoves(before, after, moved);
                EXPECT_EQ(applyMoves(before, moves), after) << first << "+" << count << " onto " << target;
                EXPECT_EQ(int64_t(moves.size()), count) << first << "+" << count << " onto " << target;
                // The run starts at the destination, in its old order.
                EXPECT_EQ(after.mid(qsizetype(destination), qsizetype(count)), moved);
            }
        }
    }
}

TEST(ColumnDragRules, DragDataHasOneItemPerColumnAndTenImages)
{
    PLIndexSet columns;
    columns.addRange(3, 12);
    const QStringList items = columnMovingItems(columns);
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items.first(), QStringLiteral("3"));
    EXPECT_EQ(items.last(), QStringLiteral("14"));

    const std::unique_ptr<QMimeData> data = mimeDataForColumns(columns);
    EXPECT_TRUE(data->hasFormat(ColumnMovingType));
    EXPECT_TRUE(ColumnMovingType.startsWith(QStringLiteral("application/x-plenko.")));
    EXPECT_EQ(dropKindForMimeData(data.get()), DropKind::Move);
    std::vector<uint64_t> expected;
    for (uint64_t c = 3; c < 15; ++c)
        expected.push_back(c);
    EXPECT_EQ(columnsFromMimeData(*data), expected);

    QMimeData reference;
    reference.setData(ColumnType, "guid|PLTaskWork");
    EXPECT_EQ(dropKindForMimeData(&reference), DropKind::Insert);
    QMimeData text;
    text.setText(QStringLiteral("3"));
    EXPECT_EQ(dropKindForMimeData(&text), DropKind::None);
    EXPECT_EQ(dropKindForMimeData(nullptr), DropKind::None);

    // Twelve columns: ten images side by side from the first column's left edge, none for the others.
    const std::vector<double> widths(12, 30.0);
    const std::vector<QRectF> frames = dragImageFrames(widths, 100, 250);
    ASSERT_EQ(frames.size(), 12u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(frames[i], QRectF(100 + 30.0 * double(i), 0, 30, 250)) << i;
    EXPECT_TRUE(frames[10].isNull());
    EXPECT_TRUE(frames[11].isNull());
}

TEST(ColumnDragRules, ColumnReferencesFromElsewhere)
{
    ReferenceConfig config;
    config.allowed = { QStringLiteral("PLTaskWork"), QStringLiteral("PLTaskName") };
    config.shown = { QStringLiteral("PLTaskName") };
    const QString guid = QStringLiteral("7F3A-GUID");
    struct Case
    {
        QString reference;
        QString accepted;
    };
    const Case cases[] = {
        { guid + QStringLiteral("|PLTaskWork"), QStringLiteral("PLTaskWork") },
        { QStringLiteral("OTHER|PLTaskWork"), QString() }, // another project
        { guid + QStringLiteral("|PLResourceName"), QString() }, // a column the view does not allow
        { guid + QStringLiteral("|PLTaskName"), QString() }, // already in the table
        { guid + QStringLiteral("|"), QString() },
        { QStringLiteral("|PLTaskWork"), QString() },
        { QStringLiteral("PLTaskWork"), QString() },
        { QString(), QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(acceptedColumnReference(c.reference, guid, &config), c.accepted) << c.reference.toStdString();
    EXPECT_TRUE(acceptedColumnReference(guid + QStringLiteral("|PLTaskWork"), guid, nullptr).isEmpty());
}

TEST(ColumnDragRules, ResizeCursors)
{
    EXPECT_EQ(cursorForResize(ResizeCursor::Both).shape(), Qt::SizeHorCursor);
    EXPECT_EQ(cursorForResize(ResizeCursor::UpDown).shape(), Qt::SizeVerCursor);
    EXPECT_EQ(cursorForResize(ResizeCursor::None).shape(), Qt::ArrowCursor);
    // The one-way cursors are drawn: a bar and one arrow.
    for (ResizeCursor kind :
        { ResizeCursor::LeftOnly, ResizeCursor::RightOnly, ResizeCursor::UpOnly, ResizeCursor::DownOnly }) {
        const QCursor cursor = cursorForResize(kind);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_FALSE(cursor.pixmap().isNull());
    }
    EXPECT_NE(cursorForResize(ResizeCursor::LeftOnly).pixmap().toImage(),
        cursorForResize(ResizeCursor::RightOnly).pixmap().toImage());
}
