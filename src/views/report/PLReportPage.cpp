/*
 * Chooses the paper size a report is laid out on, scales it for the view and paints the page
 * background with its dashed right edge.
 */
#include "views/report/PLReportPage.h"

#include "model/project/PLProject.h"
#include "printing/PLPrintInfo.h"
#include "viewconfig/PLReportViewDisplayConfig.h"

#include <QPainter>
#include <QPen>

#include <cmath>

QSizeF reportPaperSize(PLProject* project, const PLReportViewDisplayConfig* config)
{
    std::shared_ptr<PLPrintInfo> info = config ? std::dynamic_pointer_cast<PLPrintInfo>(config->printInfo()) : nullptr;
    if (!info && project)
        info = project->printInfo();
    // Without print info this is a default QSizeF with sides of -1, which fails the test below and
    // ends as A4. The negated comparison there catches NaN as well.
    const QSizeF size = info ? info->paperSize() : QSizeF();
    // A size too small to lay a report out on is no paper: the page keeps its A4 size.
    if (!(size.width() >= 100 && size.height() >= 100) || !std::isfinite(size.width()) || !std::isfinite(size.height()))
        return reportA4PageSize;
    return size;
}

QSizeF reportScaledContentSize(double scaleFactor, const QSizeF& paperSize)
{
    // At scale 1.5 an A4 page of 595 x 842 becomes 892 x 1263.
    return { std::floor(paperSize.width() * scaleFactor), std::floor(paperSize.height() * scaleFactor) };
}

void drawReportPageBackground(
    QPainter& painter, const QRectF& rect, const QSizeF& scaledContentSize, const QColor& page)
{
    painter.fillRect(rect, page);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::darkGray, 1);
    pen.setDashPattern({ 2, 2 });
    pen.setDashOffset(0);
    painter.setPen(pen);
    // Measured from the painter's origin, not from the rectangle's left, so repainting a part of
    // the view draws the edge in the same place.
    const double x = scaledContentSize.width();
    painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    painter.restore();
}
