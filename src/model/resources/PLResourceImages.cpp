/*
 * Supplies a resource's library icon, looked up by stored type and budget flag, and the picture
 * shown while it is dragged. The icons are loaded on the first request and shared from then on.
 * The drag picture takes its icon from the same lookup and is drawn anew on each call with the
 * application's font and palette.
 */
#include "foundation/PLImage.h"
#include "foundation/PLImageExtensions.h"
#include "model/resources/PLResource.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <array>

namespace {

/// The library icons by type (material, work, cost), plain and for budget resources, loaded once.
struct LibraryIcons
{
    std::array<std::shared_ptr<PLImage>, 3> plain;
    std::array<std::shared_ptr<PLImage>, 3> budget;
};

const LibraryIcons& libraryIcons()
{
    static const LibraryIcons icons = [] {
        LibraryIcons loaded;
        // The position here is the stored type value that libraryImage uses as its index, so
        // reordering would swap the icons. Position 1 gives "LibraryResourceWorkIconTemplate".
        const std::array<QString, 3> kinds { QStringLiteral("Material"), QStringLiteral("Work"),
            QStringLiteral("Cost") };
        for (size_t i = 0; i < kinds.size(); ++i) {
            loaded.plain[i] = PLImage::imageNamed(QStringLiteral("LibraryResource%1IconTemplate").arg(kinds[i]));
            loaded.budget[i] = PLImage::imageNamed(QStringLiteral("LibraryResource%1BudgetIconTemplate").arg(kinds[i]));
        }
        return loaded;
    }();
    return icons;
}

} // namespace

std::shared_ptr<PLImage> PLResource::libraryImage() const
{
    const int32_t type = storedValue(m_type);
    // Checked before the cast to size_t: -1 or 3 gives null instead of an index outside the
    // arrays.
    if (type < 0 || type > 2)
        return nullptr;
    const LibraryIcons& icons = libraryIcons();
    return m_budget ? icons.budget[size_t(type)] : icons.plain[size_t(type)];
}

QImage PLResource::dragImage() const
{
    QImage icon;
    if (const std::shared_ptr<PLImage> library = libraryImage()) {
        icon = library->image();
        setTemplateImage(icon, true);
        icon = tintedImageWithColor(icon, Qt::white);
    }
    const QFont font = QGuiApplication::font();
    const QFontMetricsF metrics(font);
    const QSizeF text(metrics.horizontalAdvance(m_name), metrics.height());
    // An icon of 16 by 16 and a text of 50 by 15 give 78 by 18: the icon sits at x 4 and the text
    // at 23, which leaves 5 on the right. Without an icon its width counts as 0 and the text moves
    // to 7.
    const QSizeF size(12 + icon.width() + text.width(), 2 + std::max<qreal>(icon.height(), text.height()));

    QImage picture(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(QPointF(0, 0), size), 8, 8);
    painter.fillPath(plate, QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight));
    if (!icon.isNull())
        painter.drawImage(QPointF(4, (size.height() - icon.height()) / 2), icon);
    painter.setFont(font);
    painter.setPen(QGuiApplication::palette().color(QPalette::Active, QPalette::HighlightedText));
    painter.drawText(QRectF(QPointF(icon.width() + 7, (size.height() - text.height()) / 2), text),
        Qt::AlignLeft | Qt::AlignVCenter, m_name);
    return picture;
}
