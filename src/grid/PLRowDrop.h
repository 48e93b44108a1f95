#pragma once

#include "model/exchange/PLPasteboardTypes.h"
#include "platform/PLIndexSet.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

/// The rules of dropping onto a sheet's rows: which kind of drop a drag carries, which row it targets, where
/// the insertion mark goes and how far the sheet scrolls near its edges. Plain values, no widgets.
///
/// The clipboard types of the drop kinds (in the order a drag carrying several is taken as):
/// tasks and resources the program's own types; people cards `text/vcard` or `text/x-vcard`; tabular text
/// `text/tab-separated-values` or `text/plain`; images any type the image reader reads (`image/png`,
/// `image/tiff`, `image/jpeg`, `application/x-qt-image`); addresses and files `text/uri-list`.
namespace PLRowDrop {

/// The kinds the sheets' hooks are told (the first two are the entry types themselves).
inline const QString CardsKind = QStringLiteral("text/vcard");
inline const QString TabularTextKind = QStringLiteral("text/tab-separated-values");
inline const QString ImageKind = QStringLiteral("ImagePBoardType");
inline const QString UrlKind = QStringLiteral("UrlPBoardType");

/// The drop kind of a drag's formats, empty when it carries none of them.
QString dropKindForFormats(const QStringList& formats);

/// The row a drop at y targets: the row under it; with no rows row 0; below the last row the row count.
/// `PLNotFound` when the rows are laid out but the point falls between them (refused).
uint64_t targetRow(uint64_t rowUnderPoint, double y, uint64_t rowCount, double rowsHeight);

/// The insertion mark in the grid's coordinates: kind 2 a 2-point line on the row's top edge (on the last
/// row's bottom past the rows), other kinds the row itself one point taller; always across the visible
/// width. `rowRect` is the target row's rectangle, `lastRowRect` the last row's.
QRectF insertionMark(
    int kind, uint64_t row, uint64_t rowCount, const QRectF& rowRect, const QRectF& lastRowRect, const QRectF& visible);

/// The vertical position to scroll to while the pointer is at y near an edge of the visible rectangle
/// (within 15 points): twice the overshoot, never above 0 nor below the bounds; the visible top when y is
/// not near an edge.
double autoscrollY(const QRectF& visible, double y, double boundsHeight);

} // namespace PLRowDrop

namespace PLRowDrop {

constexpr double AutoscrollBand = 15;

inline bool hasAny(const QStringList& formats, std::initializer_list<QString> types)
{
    return std::any_of(types.begin(), types.end(), [&formats](const QString& type) { return formats.contains(type); });
}

inline QString dropKindForFormats(const QStringList& formats)
{
    if (formats.contains(PLTaskPBoardType))
        return PLTaskPBoardType;
    if (formats.contains(PLResourcePBoardType))
        return PLResourcePBoardType;
    if (hasAny(formats, { QStringLiteral("text/vcard"), QStringLiteral("text/x-vcard") }))
        return CardsKind;
    // Other programs on Linux drag and copy tables as plain text with tabs.
    if (hasAny(formats, { QStringLiteral("text/tab-separated-values"), QStringLiteral("text/plain") }))
        return TabularTextKind;
    if (hasAny(formats,
            { QStringLiteral("image/png"), QStringLiteral("image/tiff"), QStringLiteral("image/jpeg"),
                QStringLiteral("application/x-qt-image") }))
        return ImageKind;
    if (formats.contains(QStringLiteral("text/uri-list")))
        return UrlKind;
    return {};
}

inline uint64_t targetRow(uint64_t rowUnderPoint, double y, uint64_t rowCount, double rowsHeight)
{
    if (rowUnderPoint != PLNotFound)
        return rowUnderPoint;
    if (rowCount == 0)
        return 0;
    // A negative y counts as below, as an unsigned whole number would.
    if (y < 0 || std::floor(y) >= rowsHeight)
        return rowCount;
    return PLNotFound;
}

inline QRectF insertionMark(
    int kind, uint64_t row, uint64_t rowCount, const QRectF& rowRect, const QRectF& lastRowRect, const QRectF& visible)
{
    QRectF mark;
    if (row >= rowCount) {
        mark = QRectF(visible.x(), lastRowRect.bottom() - 1, visible.width(), 2);
        if (kind != 2 && mark.y() <= 0)
            mark.moveTop(0.5);
        return mark;
    }
    if (kind == 2) {
        mark = QRectF(visible.x(), rowRect.top() - 1, visible.width(), 2);
        if (mark.y() < 0)
            mark.moveTop(0.5);
        return mark;
    }
    mark = QRectF(visible.x(), rowRect.top(), visible.width(), rowRect.height() + 1);
    if (row == 0)
        mark = QRectF(visible.x(), rowRect.top() + 1, visible.width(), rowRect.height());
    if (mark.y() <= 0)
        mark.moveTop(0.5);
    return mark;
}

inline double autoscrollY(const QRectF& visible, double y, double boundsHeight)
{
    double target = visible.y();
    if (y >= visible.bottom() - AutoscrollBand)
        target = std::min(visible.y() + 2 * (y - (visible.bottom() - AutoscrollBand)), boundsHeight - visible.height());
    if (y < visible.y() + AutoscrollBand)
        target = std::max(0.0, target - 2 * (visible.y() + AutoscrollBand - y));
    return target;
}

} // namespace PLRowDrop
