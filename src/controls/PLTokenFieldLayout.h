#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <set>

/// The pure parts of the token field: the flow of tokens into rows, hit testing, the selection rules of
/// clicks and what a key does.
namespace PLTokenFieldLayout {

/// Row heights by control size.
constexpr double kRegularRowHeight = 20.0;
constexpr double kSmallRowHeight = 16.0;
/// The least height a field with tokens needs.
constexpr double kMinimumNeededHeight = 16.0;

struct Flow
{
    QList<QRectF> rects;
    double neededHeight = 0.0;
};

/// Places tokens of the given sizes from left to right at y = 2, two points apart. A token fits the row when
/// its right end stays strictly left of `availableWidth`; otherwise it starts a new row one point less than a
/// row height further down (the needed height grows by a whole row). A token as wide as the field therefore
/// always starts a new row, even from an empty one.
Flow flowLayout(const QList<QSizeF>& sizes, double availableWidth, double rowHeight);

/// The index of the first rectangle that holds the point; -1 for none.
qsizetype itemAtPoint(const QList<QRectF>& rects, const QPointF& point);

/// Shift-click on token n: from the anchor (the first selected index, or 0) to n, adding only.
void shiftClick(std::set<qsizetype>& selection, qsizetype n);
/// Command-click on token n: toggles it.
void commandClick(std::set<qsizetype>& selection, qsizetype n);

/// What a key (as its characters) does in the field.
enum class KeyAction { Standard, AddToken, DeleteSelection, Consume };
KeyAction keyAction(const QString& characters);

} // namespace PLTokenFieldLayout
