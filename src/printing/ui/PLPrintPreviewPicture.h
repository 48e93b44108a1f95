#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

/// The faint pictures of the print preview's paper (the error and the empty page) and the dim wash over an
/// empty page, shared by the paper and the page's content view.
namespace PLPrintPreviewPicture {

/// The wash over a page that shows nothing.
QColor emptyDim();
/// The square, two thirds of the area's shorter side, centred in the area, that a picture fills.
QRectF centredSquare(const QRectF& area);
/// Paints the named interface image faintly into the square.
void draw(QPainter& painter, const QString& name, const QRectF& square);

} // namespace PLPrintPreviewPicture
