#pragma once

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QSizeF>

/// A one-page PDF document of the page size in points, white, with the rectangle (in points from the page's
/// top left) filled in the colour; written by Qt's own PDF writer.
QByteArray testPdfWithRectangle(QSizeF pageSize, const QRectF& rectangle, const QColor& color);
