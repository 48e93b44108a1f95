/*
 * Computes the wash and the placement of the preview's faint pictures and paints them;
 * centredSquare yields the square that draw fills.
 */
#include "printing/ui/PLPrintPreviewPicture.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

QColor PLPrintPreviewPicture::emptyDim()
{
    return QColor::fromRgbF(0.7f, 0.7f, 0.7f, 0.3f);
}

QRectF PLPrintPreviewPicture::centredSquare(const QRectF& area)
{
    // An area of 300 by 600 gives a side of 200, placed at x 50 and y 200.
    const double side = std::min(area.width(), area.height()) * 2 / 3;
    return QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
}

void PLPrintPreviewPicture::draw(QPainter& painter, const QString& name, const QRectF& square)
{
    QSvgRenderer picture(QStringLiteral(":/images/%1.svg").arg(name));
    painter.save();
    painter.setOpacity(0.05);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    picture.render(&painter, square);
    painter.restore();
}
