/*
 * Paints a one-page PDF into memory and returns its bytes.
 */
#include "support/TestPdfDocuments.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

QByteArray testPdfWithRectangle(QSizeF pageSize, const QRectF& rectangle, const QColor& color)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        // Leaving this block destroys the painter, then the writer, which completes the PDF before
        // data is returned.
        QPdfWriter writer(&buffer);
        // At 72 dots per inch the painter's units are the page's points.
        writer.setResolution(72);
        // Zero margins put the painter's origin at the page's top left corner.
        writer.setPageLayout(QPageLayout(
            QPageSize(pageSize, QPageSize::Point), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter painter(&writer);
        painter.fillRect(QRectF(QPointF(0, 0), pageSize), Qt::white);
        painter.fillRect(rectangle, color);
    }
    return data;
}
