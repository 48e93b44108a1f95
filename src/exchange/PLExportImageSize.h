#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

// The size of an exported view picture: a picture is made whole or not at all, so its size is checked
// against what the chosen format holds and what memory allows before anything is drawn.

/// The largest bitmap an image export makes, in pixels (about 480 MB of picture in memory).
inline constexpr qint64 PLExportImagePixelBudget = 120'000'000;

/// The longest side a file of the extension holds, in pixels; 0 where the format's limit lies beyond the
/// pixel budget.
int exportImageMaxSide(const QString& extension);
/// The bitmap's size for a picture of `points` drawn at the scale (1: one pixel a point).
QSize exportImagePixelSize(const QSizeF& points, double scale);
/// Why a bitmap of the size cannot be exported with the extension; empty when it can.
QString exportImageRefusal(const QSize& pixels, const QString& extension);
/// The largest scale, in whole percent and at most 1, at which the picture of `points` can be exported with
/// the extension; 0 when even 1 % cannot.
double exportImageScaleThatFits(const QSizeF& points, const QString& extension);
