#pragma once

#include "platform/PLIndexSet.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class PLGridViewDisplayConfig;
class QCursor;
class QMimeData;

/// The pieces of moving and resizing grid columns that do not need a running drag: what a drag carries,
/// where dropped columns go, whether a column reference may be dropped, and the resize cursors.
namespace PLColumnDrag {

/// One item per moved column, its index in decimal.
inline const QString ColumnMovingType = QStringLiteral("application/x-plenko.columnMovingPBoardType");
/// A column reference: the project's GUID and the column identifier joined by "|".
inline const QString ColumnType = QStringLiteral("application/x-plenko.columnPBoardType");

/// Images are made for this many dragged columns; the others move without one.
constexpr int MaxDragImages = 10;

enum class DropKind { None, Move, Insert };

/// The items of a drag of these columns, ascending (one per column).
QStringList columnMovingItems(const PLIndexSet& columns);
/// The drag's data: the items one per line under the moving type.
std::unique_ptr<QMimeData> mimeDataForColumns(const PLIndexSet& columns);
/// The column indexes a moving drag carries; items that are not indexes are skipped.
std::vector<uint64_t> columnsFromMimeData(const QMimeData& data);
/// Which column drop the data asks for.
DropKind dropKindForMimeData(const QMimeData* data);

/// Where the first of `count` selected columns lands when dropped on column `target`, the last of them
/// being `last`: the target itself when it lies left of the last selected column, else the place that
/// puts the moved columns right after it.
int64_t moveDestination(int64_t target, int64_t last, int64_t count);
/// The order after moving the run [first, first + count) to `destination` (an index of the order
/// without the run).
QStringList orderAfterMove(const QStringList& order, int64_t first, int64_t count, int64_t destination);
/// The single-column moves (from, to; `to` counted without the moved column) that turn `before` into
/// `after`, moving only the named columns: one move per column.
std::vector<std::pair<int64_t, int64_t>> planColumnMoves(
    const QStringList& before, const QStringList& after, const QStringList& moved);

/// The dragging frames of the columns' images, side by side from `startX`, each as high as `height`;
/// from the 11th column on the zero rectangle (no image).
std::vector<QRectF> dragImageFrames(const std::vector<double>& widths, double startX, double height);

/// The column identifier of a reference that may be dropped on the view's current table: made for this
/// project, a column the view allows and the table lacks. Empty when it may not.
QString acceptedColumnReference(
    const QString& reference, const QString& projectGuid, const PLGridViewDisplayConfig* config);

enum class ResizeCursor { None, Both, LeftOnly, RightOnly, UpDown, DownOnly, UpOnly };
/// The cursor a resize shows: a two-way arrow, or a one-way arrow at a limit.
QCursor cursorForResize(ResizeCursor kind);

} // namespace PLColumnDrag
