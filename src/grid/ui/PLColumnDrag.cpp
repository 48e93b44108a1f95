/*
 * Turns a set of grid columns into drag data and back, and computes where dropped columns go. The
 * index moveDestination returns is counted without the dragged run, which is how orderAfterMove
 * takes it; planColumnMoves then breaks the difference between two orders into single-column
 * moves. The remaining functions place the drag images, check column references and draw the
 * resize cursors. Nothing here keeps state between calls.
 */
#include "grid/ui/PLColumnDrag.h"

#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QCursor>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>

namespace PLColumnDrag {

QStringList columnMovingItems(const PLIndexSet& columns)
{
    QStringList items;
    for (uint64_t column : columns.indexes())
        items.append(QString::number(column));
    return items;
}

std::unique_ptr<QMimeData> mimeDataForColumns(const PLIndexSet& columns)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(ColumnMovingType, columnMovingItems(columns).join(QLatin1Char('\n')).toUtf8());
    return data;
}

std::vector<uint64_t> columnsFromMimeData(const QMimeData& data)
{
    std::vector<uint64_t> columns;
    const QString text = QString::fromUtf8(data.data(ColumnMovingType));
    for (const QString& item : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qulonglong column = item.toULongLong(&ok);
        if (ok)
            columns.push_back(uint64_t(column));
    }
    return columns;
}

DropKind dropKindForMimeData(const QMimeData* data)
{
    if (!data)
        return DropKind::None;
    // Data that carries both types counts as a move, because the moving type is tested first.
    if (data->hasFormat(ColumnMovingType))
        return DropKind::Move;
    if (data->hasFormat(ColumnType))
        return DropKind::Insert;
    return DropKind::None;
}

int64_t moveDestination(int64_t target, int64_t last, int64_t count)
{
    // With columns 1 and 2 selected (last 2, count 2), target 4 gives 4 - 2 + 1 = 3: A B C D E
    // without B C is A D E, and inserting at 3 yields A D E B C, right behind E. Target 0 lies
    // left of the selection and stays 0.
    return target < last ? target : target - count + 1;
}

QStringList orderAfterMove(const QStringList& order, int64_t first, int64_t count, int64_t destination)
{
    // A run that is empty or reaches outside the order leaves the order unchanged.
    if (first < 0 || count <= 0 || first + count > order.size())
        return order;
    QStringList rest = order;
    const QStringList run = order.mid(qsizetype(first), qsizetype(count));
    rest.remove(qsizetype(first), qsizetype(count));
    // The limit is the size without the run, so a destination too far right appends the run.
    const qsizetype at = qsizetype(std::clamp<int64_t>(destination, 0, rest.size()));
    for (qsizetype i = 0; i < run.size(); ++i)
        rest.insert(at + i, run.at(i));
    return rest;
}

std::vector<std::pair<int64_t, int64_t>> planColumnMoves(
    const QStringList& before, const QStringList& after, const QStringList& moved)
{
    // Placing each moved column at its final index works when the columns are placed from the far end of
    // their travel: right to left for a move to the right, left to right for a move to the left. Either
    // way the columns not yet placed never sit between a placed one and its final index.
    std::vector<std::pair<QString, int64_t>> targets;
    bool towardsRight = false;
    for (const QString& identifier : moved) {
        const int64_t from = before.indexOf(identifier);
        const int64_t to = after.indexOf(identifier);
        if (from < 0 || to < 0)
            continue;
        towardsRight = towardsRight || to > from;
        targets.emplace_back(identifier, to);
    }
    // Moving B and C of A B C D E to the end gives targets 3 and 4. C goes first (2 to 4, giving A
    // B D E C), then B (1 to 3, giving A D E B C).
    std::sort(targets.begin(), targets.end(),
        [&](const auto& a, const auto& b) { return towardsRight ? a.second > b.second : a.second < b.second; });
    std::vector<std::pair<int64_t, int64_t>> moves;
    QStringList current = before;
    for (const auto& [identifier, to] : targets) {
        // Looked up in the working list, not in `before`, since the moves already made may have
        // shifted the column.
        const int64_t from = current.indexOf(identifier);
        if (from == to)
            continue;
        current.removeAt(qsizetype(from));
        current.insert(qsizetype(to), identifier);
        moves.emplace_back(from, to);
    }
    return moves;
}

std::vector<QRectF> dragImageFrames(const std::vector<double>& widths, double startX, double height)
{
    std::vector<QRectF> frames;
    frames.reserve(widths.size());
    double x = startX;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (i >= size_t(MaxDragImages)) {
            // An empty frame is still added, so that frame i keeps belonging to width i.
            frames.emplace_back();
            continue;
        }
        frames.emplace_back(x, 0, widths[i], height);
        x += widths[i];
    }
    return frames;
}

QString acceptedColumnReference(
    const QString& reference, const QString& projectGuid, const PLGridViewDisplayConfig* config)
{
    // A position of -1 means no bar and 0 an empty GUID; both are refused. Only the first bar
    // separates, so an identifier may itself contain bars.
    const qsizetype bar = reference.indexOf(QLatin1Char('|'));
    if (!config || bar <= 0 || projectGuid.isEmpty())
        return {};
    if (reference.left(bar) != projectGuid)
        return {};
    const QString identifier = reference.mid(bar + 1);
    if (identifier.isEmpty() || !config->canInsertColumnWithName(identifier)
        || config->currentTableContainsColumnWithName(identifier))
        return {};
    return identifier;
}

namespace {

// A one-way resize cursor: a bar with one arrow pointing the way the size may still go.
QCursor oneWayResizeCursor(bool horizontal, bool positive)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double sign = positive ? 1 : -1;
    // The tip lies at x 15 for the positive direction and at x 1 for the negative one, with the
    // base at 10 or 6.
    QPolygonF arrow { QPointF(8 + sign * 7, 8), QPointF(8 + sign * 2, 3), QPointF(8 + sign * 2, 13) };
    QRectF bar(7, 1, 2, 14);
    if (!horizontal) {
        // This matrix swaps x and y, so the right arrow's tip (15, 8) becomes (8, 15) and points
        // down.
        QTransform flip(0, 1, 1, 0, 0, 0);
        arrow = flip.map(arrow);
        bar = flip.mapRect(bar);
    }
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    painter.drawRect(bar);
    painter.drawPolygon(arrow);
    painter.end();
    return QCursor(pixmap, 8, 8);
}

} // namespace

QCursor cursorForResize(ResizeCursor kind)
{
    switch (kind) {
    case ResizeCursor::Both:
        return QCursor(Qt::SizeHorCursor);
    case ResizeCursor::UpDown:
        return QCursor(Qt::SizeVerCursor);
    case ResizeCursor::RightOnly:
        return oneWayResizeCursor(true, true);
    case ResizeCursor::LeftOnly:
        return oneWayResizeCursor(true, false);
    case ResizeCursor::DownOnly:
        return oneWayResizeCursor(false, true);
    case ResizeCursor::UpOnly:
        return oneWayResizeCursor(false, false);
    case ResizeCursor::None:
        break;
    }
    return QCursor(Qt::ArrowCursor);
}

} // namespace PLColumnDrag
