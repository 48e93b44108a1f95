/*
 * Measures the label and icon first because their sizes decide the image's size, then fills the
 * badge, lays the whitened icon on it and writes the label last. A null icon counts as zero width
 * and height and its steps are skipped, which leaves a badge with text alone.
 */
#include "views/gantt/PLTaskDragImage.h"

#include "model/tasks/PLTask.h"
#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>

QImage taskDragImage(const PLTask& task, const QImage& icon)
{
    const QString label = task.name().isEmpty()
        ? PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("EmptyTask"))
        : task.name();
    const QFont font = systemFontOfSize(10);
    const QFontMetricsF metrics(font);
    const QSizeF labelSize(std::ceil(metrics.horizontalAdvance(label)), std::ceil(metrics.height()));
    const QSizeF iconSize = icon.isNull() ? QSizeF(0, 0) : icon.deviceIndependentSize();

    // The icon as a white silhouette.
    QImage silhouette = icon.isNull() ? QImage() : icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!silhouette.isNull()) {
        QPainter whitening(&silhouette);
        // Source-atop keeps the icon's own alpha, so the white fill takes the icon's shape instead
        // of becoming a solid rectangle.
        whitening.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        whitening.fillRect(QRectF(QPointF(0, 0), silhouette.deviceIndependentSize()), Qt::white);
    }

    // The 12 points of extra width are 7 before the label and 5 after it: a 50-point label beside
    // a 16-point icon gives 78.
    const QSize size(int(std::ceil(12 + labelSize.width() + iconSize.width())),
        int(std::ceil(std::max(iconSize.height(), labelSize.height()) + 2)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath badge;
    badge.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 8, 8);
    painter.fillPath(badge, QGuiApplication::palette().color(QPalette::Highlight));
    if (!silhouette.isNull()) {
        // Limits the icon to the pixels the badge covers, so nothing shows outside its rounded
        // corners.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.drawImage(QPointF(4, labelSize.height() - iconSize.height() - 1), silhouette);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(QPointF(iconSize.width() + 7, 1), labelSize), Qt::AlignLeft | Qt::AlignTop, label);
    return image;
}
